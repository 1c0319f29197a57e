// Constant fill of MD-file items and the sub-matrix copy.
#include <algorithm>
#include <string>
#include <vector>

#include "filestore/alacct.h"
#include "filestore/kaplctrl.h"
#include "filestore/kaplmsg.h"
#include "filestore/mdxfer.h"

namespace liskavor {

namespace {

// Largest number of items in one filling write when the work area is not borrowed.
constexpr std::int64_t kFillBuffer = 1024;

// KAPLRWORK, the real work area (NWORK words after the four words of the
// memory store that precede it).
std::span<std::int64_t> realWorkArea() {
  KaplState& s = kaplState();
  const std::int64_t nwork = std::max<std::int64_t>(s.ctrl.NWORK, 0);
  if (static_cast<std::int64_t>(s.rwork.size()) < nwork + 4) s.rwork.resize(static_cast<std::size_t>(nwork + 4), 0);
  return {s.rwork.data() + 4, static_cast<std::size_t>(nwork)};
}

}  // namespace

void MDCI02(std::int64_t IFILE, std::int64_t& IP, std::int64_t NW, std::int64_t I) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  if (c.IERR < 0) return;
  // The entry text is built before the first write, so an error report shows the starting pointer
  // even after some pieces have moved IP.
  const std::int64_t IP0 = IP;
  const std::string entry = "     ENTERING MDCI02 :" + std::string(" IFILE=") + rioEditInt(IFILE, 6) + " IP=" + rioEditInt(IP0, 6) +
                            " NW=" + rioEditInt(NW, 6) + " I =" + rioEditInt(I, 10);
  if (c.IPSWMD >= 3) {
    kaplPrint("");
    kaplPrint(entry);
  }
  auto leaving = [&]() {
    if (c.IPSWMD >= 3) {
      kaplPrint("");
      kaplPrint("     LEAVING MDCI02 :" + std::string(" IP=") + rioEditInt(IP, 6));
    }
  };
  auto report = [&]() {
    // The caller gets -1 whatever negative code the failing call had left.
    c.IERR = -1;
    kaplPrint("");
    kaplPrint("");
    kaplPrint("");
    kaplPrint(" *** ERROR RETURN FROM MDCI02 ***");
    kaplPrint("");
    kaplPrint("     ERROR FLAG =" + rioEditInt(c.IERR, 3));
    kaplPrint(entry);
    leaving();
  };
  const std::int64_t G = NWSI02(IFILE);
  if (c.IERR < 0) return report();
  if (NW <= 0) {
    // Nothing to write; a negative count is refused by the write itself.
    if (NW < 0) {
      const std::int64_t none[1] = {0};
      MAWI02(IFILE, IP, NW, none);
      if (c.IERR < 0) return report();
    }
    return leaving();
  }
  // A file that is not open has no granule; its writes are refused below.
  const std::int64_t g = std::max<std::int64_t>(G, 1);
  const std::int64_t LIM = 10 * c.NWORK;
  // Pieces are whole granules where possible: g = 300 gives 3 * 300 = 900 items, while g = 2000
  // gives the full 1024.
  const std::int64_t K = g <= kFillBuffer ? (kFillBuffer / g) * g : kFillBuffer;
  auto smallFill = [&]() {
    const std::vector<std::int64_t> fill(static_cast<std::size_t>(K), I);
    const std::int64_t Q = NW / K;
    const std::int64_t REM = NW - Q * K;
    for (std::int64_t q = 0; q < Q && c.IERR >= 0; ++q) MAWI02(IFILE, IP, K, fill);
    if (REM > 0 && c.IERR >= 0) MAWI02(IFILE, IP, REM, fill);
  };
  if (NW <= LIM || c.NWORK <= 0) {
    smallFill();
  } else {
    // Whole granules again: NWORK = 5000 with g = 512 gives 9 * 512 = 4608. The lower bound of 1
    // keeps the divisions below from dividing by zero when NWORK < g.
    const std::int64_t CL = std::max<std::int64_t>((c.NWORK / g) * g, 1);
    const std::int64_t Q = NW / CL;
    const std::int64_t REM = NW - Q * CL;
    std::int64_t F = -IFILE;
    const std::int64_t saved = c.IPSWAL;
    c.IPSWAL = -1;
    const std::int64_t P = IAMI03(F, c.NWORK);
    c.IPSWAL = saved;
    if (c.IERR == -1 || c.IERR == -2) return report();
    // Codes below -2 only rule out the borrowing. IERR must be cleared first, since MAWI02 returns
    // at once while it is negative.
    if (c.IERR < -2) {
      c.IERR = 0;
      smallFill();
    } else {
      const std::int64_t warning = c.IERR;  // 3 after the last-resort retry
      std::span<std::int64_t> work = realWorkArea();
      std::int64_t p = P;
      // The save must come before fill_n overwrites the area. The transfers advance p, so it is
      // set back to P before the reading and the release.
      MAWI02(F, p, c.NWORK, work);
      std::fill_n(work.begin(), CL, I);
      for (std::int64_t q = 0; q < Q && c.IERR >= 0; ++q) MAWI02(IFILE, IP, CL, work);
      if (REM > 0 && c.IERR >= 0) MAWI02(IFILE, IP, REM, work);
      p = P;
      if (c.IERR >= 0) MARI02(F, p, c.NWORK, work);
      p = P;
      if (c.IERR >= 0) REMI03(F, p, c.NWORK);
      if (c.IERR >= 0) c.IERR = warning;
    }
  }
  if (c.IERR < 0) return report();
  leaving();
}

// Copies the MB x NB block of A whose upper left corner is (IA, JA) into B. Both matrices are
// stored by columns without gaps. The result code goes to the argument IERR alone; the shared IERR
// is neither tested nor changed.
void EXTM11(std::span<const double> A, std::span<double> B, std::int64_t MA, std::int64_t NA, std::int64_t MB,
            std::int64_t NB, std::int64_t IA, std::int64_t JA, std::int64_t& IERR) {
  const KaplCtrl& c = kaplState().ctrl;
  IERR = 0;
  const std::string entry = std::string(" ENTERING KAPLIN ROUTINE EXTM11") + " WITH MA,NA,MB,NB,IA,JA=" + rioEditInt(MA, 5) +
                            rioEditInt(NA, 5) + rioEditInt(MB, 5) + rioEditInt(NB, 5) + rioEditInt(IA, 5) + rioEditInt(JA, 5);
  if (c.IPSW[0] > 0) {
    kaplPrint("");
    kaplPrint(entry);
    kaplPrint("");
  }
  // The arrays must also hold what the dimensions claim.
  const bool ok = MA > 0 && NA > 0 && MB > 0 && NB > 0 && IA > 0 && JA > 0 && IA + MB - 1 <= MA &&
                  JA + NB - 1 <= NA && MA * NA <= static_cast<std::int64_t>(A.size()) &&
                  MB * NB <= static_cast<std::int64_t>(B.size());
  if (!ok) {
    IERR = -1;
    kaplPrint("");
    kaplPrint(" *** ERROR RETURN FROM KAPLIN ROUTINE EXTM11 ***");
    kaplPrint("     ERROR FLAG IERR = " + rioEditInt(IERR, 4));
    kaplPrint("");
    kaplPrint(entry);
    kaplPrint("");
    return;
  }
  for (std::int64_t j = 1; j <= NB; ++j) {
    // Zero-based start of the block's column j in A: MA = 4, IA = 2, JA = 3, j = 1 gives 2 * 4 + 1
    // = 9.
    const std::int64_t from = (JA + j - 2) * MA + (IA - 1);
    std::copy_n(A.begin() + from, MB, B.begin() + (j - 1) * MB);
  }
  if (c.IPSW[0] > 0) {
    kaplPrint("");
    kaplPrint(" LEAVING KAPLIN ROUTINE EXTM11");
    kaplPrint("");
  }
}

}  // namespace liskavor
