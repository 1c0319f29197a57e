// Opening of the allocation accounts, the start-up control information and
// the queries of the MD-file table that the accounts use.
#include "filestore/alacct.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "filestore/cdstore.h"
#include "filestore/cio.h"
#include "filestore/kaplctrl.h"
#include "filestore/kaplmsg.h"
#include "filestore/mdfile.h"
#include "filestore/kaplparm.h"
#include "filestore/mdxfer.h"
#include "filestore/slots.h"
#include "platform/ftext.h"

namespace liskavor {

namespace {

std::int64_t& w(std::int64_t k) { return kaplState().word(k); }
std::int64_t& entry(std::int64_t F, std::int64_t p) { return w(kEntryLength * F - kEntryLength + p); }

using Header = std::array<std::int64_t, 10>;

std::int64_t nspi() {
  std::int64_t v = 2;
  IDHS00("NSPI", v, kParmGet);
  return v;
}

std::int32_t low(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }
std::int32_t high(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint64_t>(v) >> 32); }

// Writes `values` into CD-array 10 from position `position`, in pieces of
// at most ten words.
void writeAccount(std::int64_t position, std::span<const std::int64_t> values) {
  std::int64_t ip = position;
  for (std::size_t i = 0; i < values.size() && kaplState().ctrl.IERR >= 0; i += 10) {
    const std::size_t n = std::min<std::size_t>(10, values.size() - i);
    NCDW01(kAccountArray, ip, static_cast<std::int64_t>(n), values.subspan(i, n));
  }
}

void writeZeros(std::int64_t from, std::int64_t to) {
  const std::array<std::int64_t, 10> zeros{};
  std::int64_t ip = from;
  while (ip <= to && kaplState().ctrl.IERR >= 0) {
    const std::int64_t n = std::min<std::int64_t>(10, to - ip + 1);
    NCDW01(kAccountArray, ip, n, std::span<const std::int64_t>(zeros.data(), static_cast<std::size_t>(n)));
  }
}

void errorLines(const char* routine) {
  const KaplCtrl& c = kaplState().ctrl;
  kaplPrint("");
  kaplPrint("");
  kaplPrint("");
  kaplPrint(std::string(" *** ERROR RETURN FROM ") + routine + " ***");
  kaplPrint("");
  kaplPrint("     ERROR FLAG =" + rioEditInt(c.IERR, 3));
  ERRH00();
}

// The header as ten 4-byte values per word of NSPI values.
std::vector<std::int32_t> headerValues(const Header& h, std::int64_t NSPI) {
  std::vector<std::int32_t> v;
  for (std::int64_t word : h) {
    v.push_back(low(word));
    if (NSPI >= 2) v.push_back(high(word));
    for (std::int64_t extra = 2; extra < NSPI; ++extra) v.push_back(0);
  }
  return v;
}

// The keyword at P of file F (P unchanged): text and value count; false
// when the read fails (IERR is then cleared, as a missing record is no
// error here).
bool keywordAt(std::int64_t F, std::int64_t P, std::string& text, std::int64_t& n) {
  KaplCtrl& c = kaplState().ctrl;
  std::array<std::int32_t, 6> v{};
  std::int64_t p = P;
  mdReadValues(F, p, 6, v);
  if (c.IERR < 0) {
    c.IERR = 0;
    return false;
  }
  mdRepairSwappedKeyword(F, v);
  std::array<char, 8> t{};
  std::int64_t nchar = 0;
  TPAK73(t, nchar, v, n, 2);
  text = std::string(ftTrimmed(std::string_view(t.data(), t.size())));
  return nchar > 0;
}

// Reads 10 x V values at P into a header; false (IERR cleared) on failure.
bool readHeader(std::int64_t F, std::int64_t& P, std::int64_t V, Header& h, std::vector<std::int32_t>& raw) {
  KaplCtrl& c = kaplState().ctrl;
  if (V < 1 || V > 2) return false;
  raw.assign(static_cast<std::size_t>(10 * V), 0);
  mdReadValues(F, P, 10 * V, raw);
  if (c.IERR < 0) {
    c.IERR = 0;
    return false;
  }
  for (std::size_t i = 0; i < 10; ++i) {
    if (V == 2)
      h[i] = static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(raw[2 * i + 1])) << 32) |
                                       static_cast<std::uint32_t>(raw[2 * i]));
    else
      h[i] = raw[i];
  }
  return true;
}

// The free-area and end words of a header restored from a file keep the
// account's invariants: 0 <= IPSL1 <= IPSL2 <= IPL1 <= IPL2 (no top area: both
// 0), a floor of at least 1, and every pointer far inside 64 bits.
bool consistentHeader(const Header& h) {
  constexpr std::int64_t kLimit = std::int64_t{1} << 60;
  const std::int64_t ipsl1 = h[2], ipsl2 = h[3], ipl1 = h[4], ipl2 = h[5], iplu = h[6];
  for (std::int64_t v : {ipsl1, ipsl2, ipl1, ipl2, iplu})
    if (v < 0 || v > kLimit) return false;
  if ((ipsl1 == 0) != (ipsl2 == 0) || ipsl1 > ipsl2 || ipsl2 > ipl1) return false;
  return iplu >= 1 && ipl1 >= 1 && ipl1 <= ipl2;
}

}  // namespace

void ALOP03(std::int64_t NWR, std::span<const std::int64_t> MMDFU, std::span<const std::int64_t> MXLEN) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  if (c.IERR < 0) return;
  const std::int64_t N = c.NMDFRQ;
  const std::int64_t LBLK = NWR - 3;
  const std::int64_t IPCDA = 10 * N + 11;
  const std::array<std::int64_t, 10> head{NWR, LBLK, 0, 0, 0, 0, 0, 0, 0, IPCDA};
  writeAccount(1, head);
  const std::int64_t T0 = ((c.NCDA + 10 * N + 9) / LBLK + 1) * LBLK + 1;
  std::int64_t T = T0;
  for (std::int64_t i = 1; i <= N; ++i) {
    const std::int64_t unit = i <= static_cast<std::int64_t>(MMDFU.size()) ? MMDFU[static_cast<std::size_t>(i - 1)] : 0;
    const std::int64_t mxlen =
        i <= static_cast<std::int64_t>(MXLEN.size()) ? MXLEN[static_cast<std::size_t>(i - 1)] : 0;
    Header h{};
    if (unit > 0) {
      h = {1, 0, 0, 0, NWR + 1, mxlen + 1, NWR + 1, T, 0, 0};
      T += LBLK;
    }
    writeAccount(10 * i + 1, h);
  }
  const std::vector<std::int64_t> ones(static_cast<std::size_t>(c.NCDA), 1);
  writeAccount(IPCDA, ones);
  writeZeros(T0, T - 1);
  const std::array<std::int64_t, 1> next{T};
  writeAccount(IPCDA + 9, next);
  if (c.IERR < 0) {
    c.IERR = -1;
    return errorLines("ALOP03");
  }
  if (c.IPSWAL >= 0) {
    kaplPrint("     ALLOCATION ACCOUNT OPENED FOR" + rioEditInt(c.NCDA, 4) + " CD-ARRAYS");
    for (std::int64_t i = 1; i <= N; ++i)
      if (i <= static_cast<std::int64_t>(MMDFU.size()) && MMDFU[static_cast<std::size_t>(i - 1)] > 0)
        kaplPrint("     ALLOCATION ACCOUNT OPENED FOR MD-FILE NO." + rioEditInt(i, 4));
  }
}

void ALRE03(std::int64_t, std::span<const std::int64_t> MMDFU, std::span<const std::int64_t> MXLEN) {
  KaplCtrl& c = kaplState().ctrl;
  if (c.IERR < 0 || c.NCDA < kAccountArray) return;
  const auto n = static_cast<std::int64_t>(std::min(MMDFU.size(), MXLEN.size()));
  for (std::int64_t j = 1; j <= std::min(n, c.NMDFRQ); ++j) {
    const std::int64_t mxlen = MXLEN[static_cast<std::size_t>(j - 1)];
    if (mxlen <= 0 || MMDFU[static_cast<std::size_t>(j - 1)] <= 0) continue;
    std::int64_t g = MDPR02(j);
    if (g == 0) g = 1;
    const std::array<std::int64_t, 1> ipl2{mxlen / g + 1};
    writeAccount(10 * j + 6, ipl2);
  }
  if (c.IERR < 0) {
    c.IERR = -1;
    return errorLines("ALRE03");
  }
  if (c.IPSWAL >= 0)
    for (std::int64_t j = 1; j <= n; ++j)
      if (MMDFU[static_cast<std::size_t>(j - 1)] > 0)
        kaplPrint("     ALLOCATION ACCOUNT MODIFIED FOR MD-FILE NO." + rioEditInt(j, 4));
}

void ALCI03(std::int64_t, std::span<const std::int64_t>, std::span<const std::int64_t>) {
  KaplCtrl& c = kaplState().ctrl;
  for (std::int64_t i = 1; i <= c.NMDFRQ && i <= c.NMDF && c.IERR >= 0; ++i) {
    if (entry(i, 15) == 0 || entry(i, 14) < 0) continue;
    std::int64_t P = 1;
    const std::int64_t NSPI = nspi();
    std::vector<std::int32_t> first = mdPackKeyword("SCRATCH");
    first.insert(first.end(), {6, low(entry(i, 19)), low(entry(i, 13)), low(NSPI), 0, 0});
    mdWriteValues(i, P, static_cast<std::int64_t>(first.size()), first);
    if (c.NCDF == 2 && ICDR00(kAccountArray, 10 * i + 1) > 0) {
      std::vector<std::int32_t> key = mdPackKeyword("ALLOCATE");
      key.push_back(low(10 * NSPI + 1));
      mdWriteValues(i, P, static_cast<std::int64_t>(key.size()), key);
      Header h{};
      std::int64_t ip = 10 * i + 1;
      NCDR01(kAccountArray, ip, 10, h);
      const std::vector<std::int32_t> values = headerValues(h, NSPI);
      mdWriteValues(i, P, static_cast<std::int64_t>(values.size()), values);
    }
    std::vector<std::int32_t> end = mdPackKeyword("IEND");
    end.insert(end.end(), {5, 0, 0, 0, 0});
    mdWriteValues(i, P, static_cast<std::int64_t>(end.size()), end);
  }
}

void ALMD03(std::int64_t IFILE, std::int64_t NWR, std::int64_t IU, std::int64_t& MXPHYS, std::string_view STATUS,
            std::int64_t& P) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  if (c.IERR < 0) return;
  const std::int64_t NSPI = nspi();
  const std::string status(ftTrimmed(STATUS));
  const std::int64_t LBLK = NWR - 3;
  const std::int64_t pointerPosition = 10 * c.NMDFRQ + 11 + 9;
  std::int64_t T = 0;
  if (status != "RESTART") {
    T = ICDR00(kAccountArray, pointerPosition);
    if (c.IERR < 0) {
      c.IERR = -1;
      return errorLines("ALMD03");
    }
  }
  const std::int64_t oldT = T;
  Header H{};
  const std::int64_t headerPos = 10 * IFILE + 1;
  auto opened = [&]() {
    if (c.IPSWAL >= 0) kaplPrint("     MD-FILE" + rioEditInt(IFILE, 5) + " ALLOCATION ACCOUNT OPENED");
  };
  auto store = [&]() {
    writeAccount(headerPos, H);
    if (T > oldT) writeZeros(oldT, T - 1);
    const std::array<std::int64_t, 1> next{T};
    writeAccount(pointerPosition, next);
    if (c.IERR < 0) {
      c.IERR = -1;
      return errorLines("ALMD03");
    }
    opened();
  };
  auto newAccount = [&](bool inFile) {
    if (IU > 0) {
      if (inFile && P == 1) {
        std::string text;
        std::int64_t n = 0;
        if (keywordAt(IFILE, 1, text, n) && (text == "KAPLIN" || text == "SCRATCH")) {
          std::array<std::int32_t, 1> length{};
          std::int64_t q = 1 + n;
          mdReadValues(IFILE, q, 1, length);
          if (c.IERR < 0) c.IERR = 0;
          else P = 1 + n + length[0];
        }
      }
      std::vector<std::int32_t> key = mdPackKeyword("ALLOCATE");
      key.push_back(low(10 * NSPI + 1));
      mdWriteValues(IFILE, P, static_cast<std::int64_t>(key.size()), key);
      H = {inFile ? kAccountInFile : kAccountInStore, inFile ? P : 0, 0, 0, NWR + 1, MXPHYS + 1, NWR + 1, 0, 0, 0};
      const std::vector<std::int32_t> values = headerValues(H, NSPI);
      mdWriteValues(IFILE, P, static_cast<std::int64_t>(values.size()), values);
      H[7] = T;
      T += LBLK;
    }
    store();
  };

  if (status == "SCRATCH" || status == "UNKNOWN" || status == "ANY") return newAccount(false);
  if (status == "NEW" || status == "EMPTY") return newAccount(true);
  if (status == "OLD" || status == "READ" || status == "RESTART") {
    std::string text;
    std::int64_t n = 0;
    const bool found = keywordAt(IFILE, P, text, n) && text == "ALLOCATE";
    const std::int64_t V = status == "RESTART" ? NSPI : MDIP02(IFILE);
    std::vector<std::int32_t> raw;
    std::int64_t q = P + n + 1;
    const bool read = found && readHeader(IFILE, q, V, H, raw);
    if (status == "RESTART") {
      if (!read) return;
      P = q;
      if (H[0] == kAccountInFile) {
        H[5] = std::abs(MXPHYS) + 1;
        if (!consistentHeader(H)) return;
        writeAccount(headerPos, H);
      } else if (H[0] == kAccountInStore) {
        const std::array<std::int64_t, 1> ipl2{MXPHYS + 1};
        writeAccount(headerPos + 5, ipl2);
        Header back{};
        std::int64_t ip = headerPos;
        NCDR01(kAccountArray, ip, 10, back);
        if (back[0] != kAccountInFile) entry(IFILE, 19) = back[4] - 1;
      } else {
        return;
      }
      if (c.IERR < 0) {
        c.IERR = -1;
        return errorLines("ALMD03");
      }
      if (c.IPSWAL >= 0) kaplPrint("     MD-FILE" + rioEditInt(IFILE, 5) + " ALLOCATION ACCOUNT MODIFIED");
      return;
    }
    if (!read) {
      if (status == "READ") return opened();
      H = {};
      return store();
    }
    P = q;
    if (V == 1 && NSPI == 2) {
      if (status == "OLD") {
        H = {raw[0], raw[1], raw[2] / NSPI + 1, (raw[3] + 1) / NSPI, raw[4] / NSPI + 1, raw[5], (raw[6] + 1) / NSPI,
             raw[7], raw[8], raw[9]};
        MXPHYS = (raw[5] - 1) / NSPI;
      } else {
        MXPHYS = static_cast<std::int64_t>(raw[5]) - 1;
      }
    }
    if (status == "READ") {
      H[0] = kAccountReadOnly;
      H[7] = 0;
      writeAccount(headerPos, H);
      if (c.IERR < 0) {
        c.IERR = -1;
        return errorLines("ALMD03");
      }
      return opened();
    }
    if (H[0] == kAccountInStore) return opened();
    if (H[0] == kAccountInFile) {
      H[1] = P - 10 * V;  // where the header stands, whatever the record says
      H[7] = T;
      T += LBLK;
      H[5] = std::abs(MXPHYS) + 1;
      // The allocation arithmetic trusts these words; a damaged record must
      // not hand out areas outside the file or overflow.
      if (!consistentHeader(H)) {
        kaplPrint("");
        kaplPrint("   * WARNING FROM ALMD03 * ALLOCATION ACCOUNT OF MD-FILE" + rioEditInt(IFILE, 5) +
                  " IS DAMAGED AND NOT USED.");
        H = {};
        T -= LBLK;
      }
    } else {
      H = {};
    }
    return store();
  }
  c.IERR = -2;
  kaplPrint("");
  kaplPrint("     UNKNOWN FILE STATUS KEYWORD:" + std::string(STATUS));
  errorLines("ALMD03");
}

namespace {

std::int64_t queryFile(const char* routine, std::int64_t IFILE) {
  KaplCtrl& c = kaplState().ctrl;
  if (c.IERR < 0) return 0;
  if (IFILE < 1 || IFILE > c.NMDF) {
    c.IERR = -1;
    kaplPrint("");
    kaplPrint("");
    kaplPrint("");
    kaplPrint(std::string(" *** ERROR RETURN FROM ") + routine + " ***");
    kaplPrint("");
    kaplPrint("     ERROR FLAG =" + rioEditInt(-1, 3));
    if (std::string_view(routine) == "NWSI02") {
      kaplPrint("");
      kaplPrint("      IFILE=" + rioEditInt(IFILE, 5));
    }
    return 0;
  }
  return IFILE;
}

}  // namespace

std::int64_t MDIP02(std::int64_t IFILE) {
  if (queryFile("MDIP02", IFILE) == 0) return 0;
  return entry(IFILE, 13) / 1000;
}

std::int64_t MDPR02(std::int64_t IFILE) {
  if (queryFile("MDPR02", IFILE) == 0) return 0;
  return entry(IFILE, 13) % 1000;
}

std::int64_t NWSI02(std::int64_t IFILE) {
  if (queryFile("NWSI02", IFILE) == 0) return 0;
  if (entry(IFILE, 15) == 0) return 0;
  std::int64_t pr = entry(IFILE, 13) % 1000;
  if (pr == 0) pr = 1;
  const std::int64_t g = entry(IFILE, 14) / pr;
  return g == 0 ? 1 : g;
}

std::int64_t NCDE03(std::int64_t IA, std::int64_t IP) {
  const KaplState& s = kaplState();
  const std::int64_t NWR = s.ctrl.NWR;
  const std::int64_t INDXC = s.cd.INDXC;
  if (INDXC <= 0 || NWR <= 3) return 0;
  const std::int64_t L = w(INDXC - 4);
  const std::int64_t M = w(INDXC);
  const std::int64_t D = w(INDXC + s.cd.LDESC * IA);
  return ((L - M - 1) / NWR) * (NWR - 3) + D - IP + 1;
}

}  // namespace liskavor
