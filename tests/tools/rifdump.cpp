// rifdump: a developer's view of a direct-access interface file.
//
//   rifdump FILE [--set N]                  the groups of a results set
//   rifdump FILE [--set N] --find NAME...   what a reader's lookup finds
//   rifdump FILE [--set N] --records NAME   every record of a group
//   rifdump --copy IN OUT                   IN copied to OUT, each a direct-
//                                           access (.uin), formatted (.uif)
//                                           or unformatted (.uiu) file
//
// A copy is written in one canonical form: for every group in the order of
// the table of groups, its declaration (and for eight-byte groups the
// "FORMAT24" record that follows it), then its records in their sequential
// order; an unformatted copy starts with an IRECSIZE record of 1024; the
// file ends with an IEND record. Every record read is kept, also those of
// types that were never declared.
//
// Test-only; never installed.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "filestore/mdxfer.h"
#include "platform/recio.h"
#include "interface_file/rif.h"
#include "interface_file/rifrec.h"
#include "interface_file/tests/uinwriter.h"

namespace {

using namespace liskavor;

int usage() {
  std::fprintf(stderr,
               "usage: rifdump FILE [--set N] [--find NAME... | --records NAME]\n");
  return 2;
}

void listGroups(int set) {
  const RifCom& r = rifcom();
  std::printf("Results set %d\n", set);
  std::printf("Group     Code NREF IREC      Used extents         Allocated extents\n");
  for (int g = 1; g <= r.groupCount; ++g) {
    const RifGroup& grp = r.groups[static_cast<std::size_t>(g - 1)];
    if (r.names[static_cast<std::size_t>(g - 1)].blank()) continue;
    std::printf("%s %5lld %4lld %4lld %8lld %8lld %8lld %8lld %8lld %8lld\n",
                std::string(r.names[static_cast<std::size_t>(g - 1)].view()).c_str(),
                static_cast<long long>(grp.NRTAB), static_cast<long long>(grp.nref()),
                static_cast<long long>(grp.irec()), static_cast<long long>(grp.NWTAB),
                static_cast<long long>(grp.NWTAB2), static_cast<long long>(grp.NWTAB3),
                static_cast<long long>(grp.NWALL), static_cast<long long>(grp.NWALL2),
                static_cast<long long>(grp.NWALL3));
  }
}

void find(const std::string& name) {
  int IND = 0, NREF = 0, IREC = 0, IERR = 0;
  FDGI73(rifName8(name), IND, NREF, IREC, IERR);
  std::printf("%s IND %4d NREF %d IREC %d STATUS %d\n", rifName8(name).c_str(), IND, NREF, IREC, IERR);
}

void printRecord(const RifGroup& g, std::int64_t address, const std::array<std::int64_t, 3>& ref) {
  std::array<double, 1> first{};
  std::int64_t q = address;
  if (g.ntab() == 2) {
    MARD02(g.IFTAB, q, 1, first);
  } else {
    std::array<float, 1> f{};
    MARS02(g.IFTAB, q, 1, f);
    first[0] = f[0];
  }
  const std::int64_t n = rifNearest(first[0]);
  if (rifKaplFailed() || n <= 0 || n > 1000000) {
    rifKaplClear();
    std::printf("  (%lld,%lld,%lld) record at %lld destroyed\n", static_cast<long long>(ref[0]),
                static_cast<long long>(ref[1]), static_cast<long long>(ref[2]), static_cast<long long>(address));
    return;
  }
  std::vector<double> v(static_cast<std::size_t>(n));
  q = address;
  if (g.ntab() == 2) {
    MARD02(g.IFTAB, q, n, v);
  } else {
    std::vector<float> f(static_cast<std::size_t>(n));
    MARS02(g.IFTAB, q, n, f);
    std::copy(f.begin(), f.end(), v.begin());
  }
  if (rifKaplFailed()) {
    // Values the file does not hold are not shown as zeros.
    rifKaplClear();
    std::printf("  (%lld,%lld,%lld) record at %lld of %lld values cut short\n", static_cast<long long>(ref[0]),
                static_cast<long long>(ref[1]), static_cast<long long>(ref[2]), static_cast<long long>(address),
                static_cast<long long>(n));
    return;
  }
  std::printf("  (%lld,%lld,%lld)", static_cast<long long>(ref[0]), static_cast<long long>(ref[1]),
              static_cast<long long>(ref[2]));
  for (double x : v) std::printf(" %.8G", x);
  std::printf("\n");
  rifKaplClear();
}

void records(const std::string& name) {
  int IND = 0, NREF = 0, IREC = 0, IERR = 0;
  FDGI73(rifName8(name), IND, NREF, IREC, IERR);
  if (IND == 0) {
    std::printf("%s STATUS %d\n", rifName8(name).c_str(), IERR);
    return;
  }
  const RifGroup& g = rifGroupAt(IND);
  std::printf("%s\n", rifName8(name).c_str());
  const std::int64_t n1 = g.nref() == 2 || g.nref() == 3 ? g.NWTAB : g.NWTAB;
  const std::int64_t n2 = g.nref() >= 2 ? g.NWTAB2 : 1;
  const std::int64_t n3 = g.nref() == 3 ? g.NWTAB3 : 1;
  for (std::int64_t a = 1; a <= n1; ++a)
    for (std::int64_t b = 1; b <= n2; ++b)
      for (std::int64_t c = 1; c <= n3; ++c) {
        std::int64_t entry = g.IPTAB + a;
        if (g.nref() == 2) entry = g.IPTAB + (a - 1) * g.NWALL2 + b;
        if (g.nref() == 3) entry = g.IPTAB + ((a - 1) * g.NWALL2 + (b - 1)) * g.NWALL3 + c;
        std::array<std::int64_t, 1> p{};
        if (!rifReadIntegers(g.IFTAB, entry, p)) {
          rifKaplClear();
          std::printf("  table not readable at %lld\n", static_cast<long long>(entry));
          return;
        }
        std::int64_t at = p[0];
        for (std::int64_t k = 0; at > 0 && k < kRifMaxChain; ++k) {
          printRecord(g, at, {a, g.nref() >= 2 ? b : 0, g.nref() == 3 ? c : 0});
          if (g.irec() != 5) break;
          std::int64_t next = 0;
          if (!rifReadChainWord(g.IFTAB, g.ntab(), at, next)) break;
          at = next;
        }
      }
}

enum class Encoding { Direct, Formatted, Unformatted };

Encoding encodingOf(const std::string& path) {
  const std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : "";
  if (ext == ".uif" || ext == ".UIF") return Encoding::Formatted;
  if (ext == ".uiu" || ext == ".UIU") return Encoding::Unformatted;
  return Encoding::Direct;
}

constexpr int kInUnit = 20;
constexpr int kOutUnit = 21;
constexpr int kMaxWords = 10000;

bool openUnit(int unit, const std::string& path, Encoding e, bool output) {
  RioOpenSpec opening;
  opening.file = path;
  opening.status = output ? RioStatus::Unknown : RioStatus::Old;
  opening.form = e == Encoding::Formatted ? RioForm::Formatted : RioForm::Unformatted;
  int ios = 0;
  rioOpen(unit, opening, ios);
  if (ios == 0 && output) rioEndfile(unit, ios);
  return ios == 0;
}

int copy(const std::string& in, const std::string& out) {
  const Encoding ein = encodingOf(in);
  const Encoding eout = encodingOf(out);
  if (eout == Encoding::Direct) {
    std::fprintf(stderr, "rifdump: the copy is written formatted (.uif) or unformatted (.uiu)\n");
    return 2;
  }
  std::vector<float> record(kMaxWords);
  int ierr = 0;
  std::array<char, 16> status{};
  const std::string scratch = out + ".copy.uin";
  if (ein == Encoding::Direct) {
    ftAssign(status, "READ");
    OPEN73(1, "", in, "", status);
    if (ftTrimmed(std::string_view(status.data(), status.size())) != "RESULTS") return 1;
    int set = 0;
    CSEL73(set, ierr);
    if (ierr < 0) return 1;
  } else {
    // Sequential input goes record by record into a scratch direct file.
    ftAssign(status, "NEW");
    OPEN73(1, "", scratch, "", status);
    if (!openUnit(kInUnit, in, ein, false)) return 1;
    int unit = kInUnit, none = 0;
    SFIL73(unit, ein == Encoding::Formatted ? "FORMATTED" : "UNFORMATTED", none, "DEFAULT", 0, ierr);
    for (;;) {
      FixedText<8> name;
      int nw = 0;
      GREC73(name.span(), nw, record, kMaxWords, ierr);
      if (ierr == kRifEndOfFile || ierr == kRifEndOfData || ierr == kRifEndOfSuperelement) break;
      if (ierr < 0) return 1;
      if (ierr == kRifFormat24) continue;
      int ndim = kMaxWords;
      PRES73(name.view(), nw, record, ndim, ierr);
      if (ierr < 0) return 1;
    }
    int unitIn = -kInUnit;
    int none2 = 0;
    SFIL73(unitIn, ein == Encoding::Formatted ? "FORMATTED" : "UNFORMATTED", none2, "DEFAULT", 0, ierr);
    int file = 1;
    SFIL73(file, "KAPLIN", none2, "DEFAULT", 0, ierr);
  }
  if (!openUnit(kOutUnit, out, eout, true)) return 1;
  int none = 0, unit = kOutUnit;
  SFIL73(none, "DEFAULT", unit, eout == Encoding::Formatted ? "FORMATTED" : "UNFORMATTED", 0, ierr);
  if (eout == Encoding::Unformatted) {
    const std::array<float, 4> size{4, 1024, 0, 0};
    int ndim = 4;
    PRES73("IRECSIZE", 4, size, ndim, ierr);
  }
  const RifCom& r = rifcom();
  for (int g = 1; g <= r.groupCount; ++g) {
    const RifGroup grp = r.groups[static_cast<std::size_t>(g - 1)];
    const std::string name(r.names[static_cast<std::size_t>(g - 1)].view());
    if (ftTrimmed(name).empty() || ftEqual(name, "PTAB")) continue;
    const std::array<int, 3> itab{static_cast<int>(grp.NWALL), static_cast<int>(grp.NWALL2),
                                  static_cast<int>(grp.NWALL3)};
    PTAB73(name, itab, static_cast<int>(grp.NRTAB), ierr);
    if (ierr < 0) return 1;
    RWND73(name, 1, ierr);
    for (;;) {
      FixedText<8> n(name);
      int nw = 0;
      GREC73(n.span(), nw, record, kMaxWords, ierr);
      if (ierr == kRifEndOfGroup || ierr == kRifNoGroup) break;
      if (ierr < 0) return 1;
      int ndim = kMaxWords;
      PRES73(name, nw, record, ndim, ierr);
      if (ierr < 0) return 1;
    }
  }
  const std::array<float, 4> end{0, 0, 0, 0};
  int ndim = 4;
  PRES73("IEND", 4, end, ndim, ierr);
  int ios = 0;
  rioClose(kOutUnit, RioDisposition::Keep, ios);
  CLOS73(1, ierr);
  std::remove(scratch.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  if (args[0] == "--copy") {
    if (args.size() != 3) return usage();
    if (!startToolkitForTool()) return 1;
    return copy(args[1], args[2]);
  }
  const std::string file = args[0];
  int set = 0;
  std::size_t i = 1;
  if (i + 1 < args.size() + 1 && i < args.size() && args[i] == "--set") {
    if (i + 1 >= args.size()) return usage();
    set = std::atoi(args[i + 1].c_str());
    i += 2;
  }
  if (!startToolkitForTool()) {
    std::fprintf(stderr, "rifdump: the toolkit did not start\n");
    return 1;
  }
  std::array<char, 16> status{};
  status.fill(' ');
  ftAssign(status, "READ");
  OPEN73(1, "", file, "", status);
  if (ftTrimmed(std::string_view(status.data(), status.size())) != "RESULTS") {
    std::fprintf(stderr, "rifdump: cannot open %s\n", file.c_str());
    return 1;
  }
  int ierr = 0;
  CSEL73(set, ierr);
  std::printf("CSEL73 status %d\n", ierr);
  if (ierr < 0) return 1;
  if (i >= args.size()) {
    listGroups(set);
  } else if (args[i] == "--find") {
    for (++i; i < args.size(); ++i) find(args[i]);
  } else if (args[i] == "--records" && i + 1 < args.size()) {
    records(args[i + 1]);
  } else {
    return usage();
  }
  CLOS73(1, ierr);
  return 0;
}
