// mdprobe: drives the data handling system's MD-files from the shell.
//
//   mdprobe create FILE [UNIT]            NEW file (a positive UNIT also opens
//                                         an allocation account)
//   mdprobe write FILE i|s|d IPT V...     writes 8-byte integers, 4-byte reals
//                                         or 8-byte reals from pointer IPT
//   mdprobe read FILE i|s|d IPT N         prints N values from pointer IPT
//   mdprobe alloc FILE i|s|d NW           allocates NW values, prints the pointer
//   mdprobe dump FILE                     prints the status, MRC and the records
//                                         of the control information
//
// Files are opened OLD (create: NEW) as MD-file 1 and closed before the
// probe ends. Exit code 0 when every step succeeded, 1 otherwise; the data
// handling system's own error lines go to standard output.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "filestore/alacct.h"
#include "filestore/kaplctrl.h"
#include "filestore/kaplmsg.h"
#include "filestore/kaplstart.h"
#include "filestore/mdfile.h"
#include "filestore/mdxfer.h"
#include "platform/ftext.h"

namespace liskavor {
namespace {

// Prints to stderr, apart from the results on stdout, and returns 2 so that a caller can end with
// the call itself.
int usage() {
  std::fputs(
      "usage: mdprobe create FILE [UNIT] | write FILE i|s|d IPT V... | read FILE i|s|d IPT N |\n"
      "       alloc FILE i|s|d NW | dump FILE\n",
      stderr);
  return 2;
}

// Must succeed before a file is opened. Unlike the later checks, which fail only on a negative
// IERR, this one accepts nothing but 0.
bool startSystem() {
  KaplCtrl& c = kaplState().ctrl;
  c.IPSWCD = c.IPSWMD = c.IPSWAL = c.IPSWSA = -1;
  const std::array<std::int64_t, 1> mnws{1}, mmdfu{0};
  const std::array<std::int64_t, 2> mcdfu{10, 11};
  std::int64_t nsf = 0;
  std::int64_t nwr = 1024;
  OPEN00(30, 1, nsf, nwr, {}, mnws, mcdfu, mmdfu, {});
  return c.IERR == 0;
}

// Opens the file as MD-file 1. The status text works both ways: MAOP02 takes the request from an
// 8-character, blank-padded field and leaves its answer there, so asking for "NEW" can return
// "EMPTY".
std::string openFile(const std::string& name, const std::string& status, std::int64_t unit) {
  std::string cname = name;
  std::string st = status;
  st.resize(8, ' ');
  MAOP02(1, 1, unit, cname, st);
  return std::string(ftTrimmed(st));
}

// Accepts a number only when it fills the whole argument: "12" passes, while "12x" and an empty
// string are refused.
bool parseInt(const char* text, std::int64_t& value) {
  char* end = nullptr;
  value = std::strtoll(text, &end, 10);
  return end != text && *end == '\0';
}

bool parseReal(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0';
}

// Closes MD-file 1 and turns the outcome into the exit code. The earlier error is kept before IERR
// is cleared, so a clean close cannot hide it; a positive IERR still counts as success.
int finish(bool ok) {
  KaplCtrl& c = kaplState().ctrl;
  const std::int64_t before = c.IERR;
  if (c.IERR < 0) c.IERR = 0;  // the file is closed in any case
  MACL02(1);
  return ok && before >= 0 && c.IERR >= 0 ? 0 : 1;
}

int dump(const std::string& name) {
  const std::string status = openFile(name, "OLD", 0);
  KaplState& s = kaplState();
  std::printf("STATUS %s\n", status.c_str());
  std::printf("MRC %lld\n", static_cast<long long>(s.word(19)));
  std::printf("NIPREA %lld\n", static_cast<long long>(s.word(13)));
  if (s.ctrl.IERR < 0) return finish(false);
  std::int64_t P = 1;
  // The limit of 64 records ends the walk even when no IEND record turns up.
  for (int records = 0; records < 64; ++records) {
    std::array<std::int32_t, 6> head{};
    std::int64_t p = P;
    mdReadValues(1, p, 6, head);
    if (s.ctrl.IERR < 0) return finish(false);
    std::array<char, 8> text{};
    std::int64_t nchar = 0;
    std::int64_t nw = 0;
    TPAK73(text, nchar, head, nw, 2);
    // Here nw is the number of values the name takes up, and it also indexes the length in head;
    // the range 2 to 5 keeps that index inside the six values read.
    if (nchar == 0 || nw < 2 || nw > 5) {
      std::printf("END at value %lld\n", static_cast<long long>(P));
      break;
    }
    const std::int64_t length = head[static_cast<std::size_t>(nw)];
    std::printf("%lld %.8s:", static_cast<long long>(P), text.data());
    // A length below 1 could stop P from advancing, and the upper limit bounds the buffer
    // allocated next.
    if (length < 1 || length > 200) {
      std::printf(" length %lld\n", static_cast<long long>(length));
      break;
    }
    std::vector<std::int32_t> record(static_cast<std::size_t>(length));
    // Reading restarts at the length value, which is therefore the first number printed and counts
    // itself. With P = 1, nw = 2 and length = 5, values 3 to 7 are read and the next record starts
    // at 8.
    p = P + nw;
    mdReadValues(1, p, length, record);
    if (s.ctrl.IERR < 0) return finish(false);
    for (std::int32_t v : record) std::printf(" %d", v);
    std::printf("\n");
    if (std::string_view(text.data(), 4) == "IEND") break;
    P += nw + length;
  }
  return finish(true);
}

int run(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string command = argv[1];
  const std::string name = argv[2];
  if (!startSystem()) return 1;
  if (command == "create") {
    std::int64_t unit = 0;
    if (argc > 3 && !parseInt(argv[3], unit)) return usage();
    const std::string status = openFile(name, "NEW", unit);
    std::printf("STATUS %s\n", status.c_str());
    return finish(status == "EMPTY");
  }
  // Handled before the argument count is checked again, because dump needs only FILE.
  if (command == "dump") return dump(name);
  if (argc < 5) return usage();
  const char kind = argv[3][0];
  if (std::strlen(argv[3]) != 1 || (kind != 'i' && kind != 's' && kind != 'd')) return usage();
  std::int64_t first = 0;
  if (!parseInt(argv[4], first)) return usage();
  // For alloc the open passes unit 1, where the other commands pass 0.
  const std::string status = openFile(name, "OLD", command == "alloc" ? 1 : 0);
  if (kaplState().ctrl.IERR < 0 || status == "ERROR") return finish(false);
  std::int64_t ipt = first;
  if (command == "alloc") {
    std::int64_t f = 1;
    // For alloc, first holds the number of values wanted, not a pointer.
    const std::int64_t p = kind == 'i' ? IAMI03(f, first) : kind == 's' ? IAMS03(f, first) : IAMD03(f, first);
    std::printf("%lld\n", static_cast<long long>(p));
    return finish(p > 0);
  }
  if (command == "write") {
    const int n = argc - 5;
    std::vector<std::int64_t> ints;
    std::vector<double> reals;
    for (int i = 0; i < n; ++i) {
      std::int64_t iv = 0;
      double dv = 0;
      // Both lists grow together, but only the one matching kind gets real values; the other gets
      // zeros. All arguments are parsed before anything is written, so a bad one leaves the data
      // untouched. The file is already open, hence finish as well as usage, and the exit code is 1
      // + 2 = 3.
      if (kind == 'i' ? !parseInt(argv[5 + i], iv) : !parseReal(argv[5 + i], dv)) return finish(false) + usage();
      ints.push_back(iv);
      reals.push_back(dv);
    }
    if (kind == 'i') MAWI02(1, ipt, n, ints);
    if (kind == 'd') MAWT02(1, ipt, n, reals);
    if (kind == 's') {
      const std::vector<float> singles(reals.begin(), reals.end());
      MAWS02(1, ipt, n, singles);
    }
    std::printf("IPT %lld\n", static_cast<long long>(ipt));
    return finish(true);
  }
  if (command == "read") {
    std::int64_t n = 0;
    // The limit is checked before n sizes a buffer; 0 is allowed and prints nothing.
    if (argc != 6 || !parseInt(argv[5], n) || n < 0 || n > 1000000) return finish(false) + usage();
    const auto count = static_cast<std::size_t>(n);
    if (kind == 'i') {
      std::vector<std::int64_t> v(count);
      MARI02(1, ipt, n, v);
      // After a failed read the buffer may still hold its initial zeros, so nothing is printed.
      if (kaplState().ctrl.IERR >= 0)
        for (std::int64_t x : v) std::printf("%lld\n", static_cast<long long>(x));
    } else if (kind == 'd') {
      std::vector<double> v(count);
      MARD02(1, ipt, n, v);
      if (kaplState().ctrl.IERR >= 0)
        for (double x : v) std::printf("%.17g\n", x);
    } else {
      std::vector<float> v(count);
      MARS02(1, ipt, n, v);
      if (kaplState().ctrl.IERR >= 0)
        for (float x : v) std::printf("%.9g\n", static_cast<double>(x));
    }
    // A failed read still exits with 1, because finish looks at IERR itself.
    return finish(true);
  }
  return usage();
}

}  // namespace
}  // namespace liskavor

int main(int argc, char** argv) { return liskavor::run(argc, argv); }
