// rifdump: a developer's view of a direct-access interface file.
//
//   rifdump FILE [--set N]                  the groups of a results set
//   rifdump FILE [--set N] --find NAME...   what a reader's lookup finds
//   rifdump FILE [--set N] --records NAME   every record of a group
//
// Test-only; never installed.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "filestore/mdxfer.h"
#include "interface_file/rif.h"
#include "interface_file/rifrec.h"
#include "tests/tools/uinwriter.h"

namespace {

using namespace liskavor;

int usage() {
  std::fprintf(stderr,
               "usage: rifdump FILE [--set N] [--find NAME... | --records NAME]\n");
  return 2;
}

std::string name8(const std::string& n) {
  std::string s = n.substr(0, 8);
  s.resize(8, ' ');
  return s;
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
  FDGI73(name8(name), IND, NREF, IREC, IERR);
  std::printf("%s IND %4d NREF %d IREC %d STATUS %d\n", name8(name).c_str(), IND, NREF, IREC, IERR);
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
  std::printf("  (%lld,%lld,%lld)", static_cast<long long>(ref[0]), static_cast<long long>(ref[1]),
              static_cast<long long>(ref[2]));
  for (double x : v) std::printf(" %.8G", x);
  std::printf("\n");
  rifKaplClear();
}

void records(const std::string& name) {
  int IND = 0, NREF = 0, IREC = 0, IERR = 0;
  FDGI73(name8(name), IND, NREF, IREC, IERR);
  if (IND == 0) {
    std::printf("%s STATUS %d\n", name8(name).c_str(), IERR);
    return;
  }
  const RifGroup& g = rifGroupAt(IND);
  std::printf("%s\n", name8(name).c_str());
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

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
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
