/*
 * Starts the data handling system: OPEN00 checks its arguments and then runs the opening steps in
 * a fixed order. MDOP00 and SAOP00 lay out one entry of kEntryLength words per file at the front
 * of the work array, moving NEXT forward; the steps for the CD arrays, the buffers and the
 * allocation follow. The steps share the control record and report failure by a negative IERR,
 * which OPEN00 tests after each one before going on. The short routines at the end keep a start
 * counter and a restart switch and build the version text.
 */
#include "filestore/kaplstart.h"

#include <algorithm>
#include <string>
#include <vector>

#include "filestore/bufpool.h"
#include "filestore/cdstore.h"
#include "filestore/kaplctrl.h"
#include "filestore/kaplmsg.h"
#include "filestore/kaplparm.h"
#include "filestore/kaplversion.h"
#include "filestore/slots.h"
#include "platform/ftext.h"
#include "foundation/version.h"

namespace liskavor {

namespace {

// The page-eject carriage control that starts the start-up header.
constexpr std::string_view kNewPage = "\f";

constexpr std::int64_t kMaxCdArrays = 200;
constexpr std::int64_t kMaxFiles = 25;

// Reads with Fortran numbering from 1; a position outside the array gives 0 instead of reading
// beyond it.
std::int64_t at(std::span<const std::int64_t> a, std::int64_t i) {
  return i >= 1 && i <= static_cast<std::int64_t>(a.size()) ? a[static_cast<std::size_t>(i - 1)] : 0;
}

// Prints 20 values to a line. The count is cut to the array's size, as the trace also runs for
// arguments that were refused for being too short; with no values only the label appears.
void printArray(std::string_view label, std::span<const std::int64_t> values, std::int64_t count) {
  kaplPrint("");
  kaplPrint("     " + std::string(label));
  count = std::min<std::int64_t>(count, static_cast<std::int64_t>(values.size()));
  std::string line = "     ";
  for (std::int64_t i = 0; i < count; ++i) {
    if (i > 0 && i % 20 == 0) {
      kaplPrint(line);
      line.clear();
    }
    line += rioEditInt(values[static_cast<std::size_t>(i)], 6);
  }
  if (count > 0) kaplPrint(line);
}

void openTrace(std::int64_t NCDA, std::int64_t NMDF, std::int64_t NSF, std::int64_t NWR,
               std::span<const std::int64_t> MNWSR, std::span<const std::int64_t> MNWS,
               std::span<const std::int64_t> MCDFU, std::span<const std::int64_t> MMDFU,
               std::span<const std::int64_t> MSFU) {
  kaplPrint("");
  kaplPrint("     ENTERING OPEN00 : NCDA=" + rioEditInt(NCDA, 4) + " NMDF=" + rioEditInt(NMDF, 4) + " NSF=" + rioEditInt(NSF, 4) +
            " NWR=" + rioEditInt(NWR, 5));
  if (NSF > 0) printArray("MNWSR=", MNWSR, NSF);
  if (NMDF > 0) printArray("MNWS=", MNWS, NMDF);
  if (NCDA > 0) printArray("MCDFU=", MCDFU, 2);
  if (NMDF > 0) printArray("MMDFU=", MMDFU, NMDF);
  if (NSF > 0) printArray("MSFU=", MSFU, NSF);
}

// Prints IERR from the control record, so the caller has to store its code there first.
void errorReturn(std::string_view routine) {
  kaplPrint("");
  kaplPrint("");
  kaplPrint("");
  kaplPrint(" *** ERROR RETURN FROM " + std::string(routine) + " ***");
  kaplPrint("");
  kaplPrint("     ERROR FLAG =" + rioEditInt(kaplState().ctrl.IERR, 3));
}

// Clears the work area and starts the layout at word 1.
void clearWorkArea() {
  KaplCtrl& c = kaplState().ctrl;
  c.KAPLWORK.clear(1, static_cast<std::size_t>(c.LENGT));
  c.NEXT = 1;
}

}  // namespace

// A negative NSF asks for a restart and is turned positive in the caller's variable too. NWR above
// 1 replaces the stored buffer size; otherwise the caller gets the stored size back.
void OPEN00(std::int64_t NCDA, std::int64_t NMDF, std::int64_t& NSF, std::int64_t& NWR,
            std::span<const std::int64_t> MNWSR, std::span<const std::int64_t> MNWS,
            std::span<const std::int64_t> MCDFU, std::span<const std::int64_t> MMDFU,
            std::span<const std::int64_t> MSFU) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  // Must be cleared before the steps run, because MDOP00 and SAOP00 return at once when they find
  // a negative IERR.
  c.IERR = 0;
  char version[30];
  LVER00(version);
  const bool restart = NSF < 0;
  if (restart) NSF = -NSF;

  if (c.IPSWAL >= 0) {
    kaplPrint(std::string(kNewPage) + "    CONTROL INFORMATION FROM KAPLIN DATA HANDLING SYSTEM.");
    kaplPrint("     " + std::string(53, '*'));
    kaplPrint("");
    kaplPrint("     Subroutine library version : " + std::string(version, 30));
  }
  if (c.IPSWAL > 2) openTrace(NCDA, NMDF, NSF, NWR, MNWSR, MNWS, MCDFU, MMDFU, MSFU);

  c.NCDA = NCDA;
  c.NMDFRQ = NMDF;
  // Zero means that no layout has begun. If there are no MD files, SAOP00 sees it and clears the
  // work area itself.
  c.NEXT = 0;
  c.NMDF = 0;
  c.NSF = 0;
  c.NCDF = 0;
  if (NWR > 1) c.NWR = NWR;
  else NWR = c.NWR;
  if (c.IPSWAL >= 0) kaplPrint("     ");

  // Prints the arguments whatever the trace level, so a refused start shows what it was called
  // with.
  auto fail = [&](std::int64_t code) {
    c.IERR = code;
    errorReturn("OPEN00");
    openTrace(NCDA, NMDF, NSF, NWR, MNWSR, MNWS, MCDFU, MMDFU, MSFU);
    if (c.IPSWAL > 2) {
      kaplPrint("");
      kaplPrint("     LEAVING OPEN00");
    }
  };

  // The argument arrays must hold the counts they are read with.
  const auto size = [](std::span<const std::int64_t> a) { return static_cast<std::int64_t>(a.size()); };
  // These range checks come before any use of the counts: NMDF sizes MXLEN and the first() views
  // below, which need a count that is not negative and not beyond the array.
  if (NCDA < 0 || NCDA > kMaxCdArrays) return fail(kOpenBadNcda);
  if (NMDF < 0 || NMDF > kMaxFiles || size(MNWS) < NMDF || size(MMDFU) < NMDF) return fail(kOpenBadNmdf);
  if (NSF < 0 || NSF > kMaxFiles || size(MNWSR) < NSF || size(MSFU) < NSF) return fail(kOpenBadNsf);
  bool sectorFromNwr = false;
  for (std::int64_t i = 1; i <= NMDF; ++i) sectorFromNwr = sectorFromNwr || at(MNWS, i) > 0;
  // NWR matters here only if there are CD arrays or some MNWS is positive; a negative MNWS brings
  // its own sector length. NWR must then be positive and smaller than the whole buffer area.
  if ((NCDA > 0 || sectorFromNwr) && !(c.NWR > 0 && c.NWR < c.LENGT)) return fail(kOpenBadNwr);
  // Two records and 111 further words must fit into the integer work area: with NIWORK = 10111 the
  // longest record allowed is 5000.
  for (std::int64_t i = 1; i <= NSF; ++i)
    if (at(MNWSR, i) <= 0 || 2 * at(MNWSR, i) + 111 > c.NIWORK) return fail(kOpenBadRecordLength);
  if (NCDA > 0 && (size(MCDFU) < 2 || MCDFU[0] < 0 || MCDFU[1] < 0)) return fail(kOpenBadCdUnits);
  bool unitsGiven = false;
  for (std::int64_t i = 1; i <= NMDF; ++i) unitsGiven = unitsGiven || at(MMDFU, i) > 0;
  if (unitsGiven && NCDA < kAccountArray) return fail(kOpenBadNcda);

  // Replaces the step's own code by kOpenStepFailed. Only a negative IERR counts as failure; zero
  // and positive values let the start go on.
  auto stepFailed = [&]() {
    if (c.IERR >= 0) return false;
    fail(kOpenStepFailed);
    return true;
  };

  // MDOP00 enters the length of each file it opens, for the allocation steps below; reserved
  // places keep 0.
  std::vector<std::int64_t> MXLEN(static_cast<std::size_t>(NMDF), 0);
  if (NMDF > 0) {
    MDOP00(NMDF, c.NWR, MNWS, MMDFU, MXLEN);
    NWR = c.NWR;
    if (stepFailed()) return;
    if (c.IPSWAL >= 0) kaplPrint("     ");
  }
  if (NSF > 0) {
    SAOP00(NSF, MNWSR, MSFU);
    if (stepFailed()) return;
    if (c.IPSWAL >= 0) kaplPrint("     ");
  }
  if (NCDA > 0) {
    // The restart is passed on as a negative count, in a variable of its own so that NCDA stays
    // positive for the tests below.
    std::int64_t n = restart ? -NCDA : NCDA;
    CDOP00(n, c.NWR, MCDFU);
    if (stepFailed()) return;
  }
  BUOP01();
  if (stepFailed()) return;
  // Needs both CD units. A restart calls ALRE03 where a new start calls ALOP03, and ALCI03 below
  // runs for new starts only.
  if (NCDA > 0 && MCDFU[0] > 0 && MCDFU[1] > 0) {
    if (restart) ALRE03(c.NWR, MMDFU.first(static_cast<std::size_t>(NMDF)), MXLEN);
    else ALOP03(c.NWR, MMDFU.first(static_cast<std::size_t>(NMDF)), MXLEN);
    if (stepFailed()) return;
    if (c.IPSWAL >= 0) kaplPrint("     ");
  }
  if (NCDA > 0 && !restart) {
    ALCI03(c.NWR, MMDFU.first(static_cast<std::size_t>(NMDF)), MXLEN);
    if (stepFailed()) return;
  }
  if (NCDA > 0 && c.IPSWAL >= 0) kaplPrint("     ");
  if (c.IPSWAL > 2) {
    kaplPrint("");
    kaplPrint("     LEAVING OPEN00");
  }
}

// Begins the layout anew at word 1, so it has to run before SAOP00, whose entries follow its own.
void MDOP00(std::int64_t NMDF, std::int64_t NWR, std::span<const std::int64_t> MNWS,
            std::span<const std::int64_t> MMDFU, std::span<std::int64_t> MXLEN) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  if (c.IERR < 0) return;
  clearWorkArea();
  s.xfer.ICLOCK = 1;
  c.NMDF = NMDF;
  std::int64_t nspi = 0;
  IDHS00("NSPI", nspi, 2);
  auto fail = [&](std::int64_t code, const std::string& message) {
    c.IERR = code;
    kaplPrint(message);
    errorReturn("MDOP00");
  };
  for (std::int64_t i = 1; i <= NMDF; ++i) {
    // INDX is the last word of entry i, and entry(p) is its word p counted from 1. For i = 2, p =
    // 1 that is word kEntryLength + 1, right behind the first entry.
    const std::int64_t INDX = kEntryLength * i;
    auto entry = [&](std::int64_t p) -> std::int64_t& { return s.word(INDX - kEntryLength + p); };
    std::int64_t u = at(MMDFU, i);
    if (u < 0) u = -u;
    const std::int64_t mnws = at(MNWS, i);
    // Unit 0 reserves the entry without opening a file: word 11 is -1 instead of 0, and length and
    // unit index are 0. NEXT still advances, so later entries keep their places.
    if (u == 0) {
      entry(11) = -1;
      entry(13) = s.parm.NIPRL;
      entry(14) = mnws;
      entry(15) = 0;
      entry(16) = 0;
      entry(17) = INDX;
      entry(18) = INDX;
      entry(19) = 0;
      if (c.IPSWMD >= 0)
        kaplPrint("     MD-FILE" + rioEditInt(i, 5) + " RESERVED IO PACKET" + " WITH INDEX" + rioEditInt(c.NEXT, 4));
      c.NEXT += kEntryLength;
      continue;
    }
    if (mnws == 0)
      return fail(-6, "     *** MNWS(I)=0 I=" + rioEditInt(i, 8) + " ILLEGAL FOR STANDARD VERSION ***");
    // With NWR = 512, an MNWS of 1 gives 512, 1024 gives 1024 and -256 gives 256.
    const std::int64_t sector = mnws == 1 ? NWR : (mnws > 1 ? mnws : -mnws);
    std::int64_t iu = u;
    std::int64_t mxphys = 0;
    const std::int64_t status = icat00Scratch(iu, sector, mxphys);
    if (status < 0) return fail(-1, "     *** FILE NOT ESTABLISHED. STATUS:" + rioEditInt(status, 8) + " WORDS ***");
    if (i <= static_cast<std::int64_t>(MXLEN.size())) MXLEN[static_cast<std::size_t>(i - 1)] = mxphys;
    entry(11) = 0;
    // Holds two values in one word: nspi 2 and NIPRL 5 give 2005. The remainder keeps NIPRL from
    // running into the thousands.
    entry(13) = 1000 * nspi + s.parm.NIPRL % 1000;
    entry(14) = mnws;
    entry(15) = mxphys;
    entry(16) = iu;
    entry(17) = INDX;
    entry(18) = INDX;
    entry(19) = 0;
    if (c.IPSWMD >= 0)
      kaplPrint("     MD-FILE" + rioEditInt(i, 5) + " OPENED ON UNIT" + rioEditInt(u, 4) + " WITH INDEX" + rioEditInt(iu, 4) +
                " MAX LENGTH=" + rioEditInt(mxphys, 12) + " WORDS" + " AND BLOCKSIZE=" + rioEditInt(sector, 6));
    c.NEXT += kEntryLength;
  }
  // The words from NEXT to LENGT are shared out in pieces of NWR + 5: 9900 free words with NWR =
  // 512 give 9900 / 517 = 19 buffers. Fewer than 3 is an error.
  c.NRBUF = (c.LENGT - c.NEXT + 1) / (c.NWR + 5);
  if (c.NRBUF <= 2)
    fail(-2, "     *** BUFFER AREA" + rioEditInt(c.LENGT - c.NEXT + 1, 8) + " WORDS TOO SMALL FOR" + " BUFFER SIZE" +
                 rioEditInt(c.NWR + 5, 5) + " WORDS ***");
}

void SAOP00(std::int64_t NSF, std::span<const std::int64_t> MNWSR, std::span<const std::int64_t> MSFU) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  if (c.IERR < 0) return;
  c.NSF = NSF;
  auto fail = [&](std::int64_t code) {
    c.IERR = code;
    errorReturn("SAOP00");
  };
  if (c.NEXT < 0) return fail(-4);
  // A positive NEXT is left by MDOP00 and must be kept, as clearing now would wipe the MD entries.
  if (c.NEXT == 0) clearWorkArea();
  for (std::int64_t j = 1; j <= NSF; ++j) {
    // Save files are numbered on after the NMDF entries of the MD files, so c.NMDF has to be final
    // by now.
    const std::int64_t INDX = kEntryLength * (c.NMDF + j);
    auto entry = [&](std::int64_t p) -> std::int64_t& { return s.word(INDX - kEntryLength + p); };
    const std::int64_t msfu = at(MSFU, j);
    const std::int64_t record = at(MNWSR, j);
    if (msfu == 0) {
      if (c.IPSWSA >= 0)
        kaplPrint("     SAVE-FILE" + rioEditInt(j, 3) + " RESERVED IO PACKET" + " WITH INDEX" + rioEditInt(c.NEXT, 4));
      entry(14) = record;
      entry(15) = 0;
      entry(16) = 0;
      c.NEXT += kEntryLength;
      continue;
    }
    // Hence a positive MSFU opens a sequential file, reported as tape below, and a negative one a
    // file whose maximum length is reported.
    std::int64_t iu = -msfu;  // the scratch entry takes a negative unit as sequential
    std::int64_t mxphys = 0;
    if (icat00Scratch(iu, record, mxphys) < 0) return fail(-1);
    if (c.IPSWSA >= 0) {
      if (msfu > 0)
        kaplPrint("     SAVE-FILE" + rioEditInt(j, 3) + " OPENED ON UNIT" + rioEditInt(msfu, 4) + " WITH INDEX" + rioEditInt(iu, 4) +
                  " ON MAGNETIC TAPE" + " WITH BLOCKSIZE=" + rioEditInt(record, 6) + " WORDS");
      else
        kaplPrint("     SAVE-FILE" + rioEditInt(j, 3) + " OPENED ON UNIT" + rioEditInt(-msfu, 4) + " WITH INDEX" + rioEditInt(iu, 4) +
                  " MAX LENGTH=" + rioEditInt(mxphys, 10) + " WORDS" + " AND BLOCKSIZE=" + rioEditInt(record, 6) + " WORDS");
    }
    entry(14) = record;
    entry(15) = mxphys;
    entry(16) = iu;
    c.NEXT += kEntryLength;
    IBEG00(iu);
  }
}

// The counter and the switch are only stored here for callers. OPEN00 uses neither: it takes a
// restart from the sign of NSF.
void ISTA00() { ++kaplState().startCounter; }
std::int32_t NSTA00() { return kaplState().startCounter; }
void SRST00(std::int32_t IVAL) { kaplState().restartSwitch = IVAL; }
std::int32_t IRST00() { return kaplState().restartSwitch; }

// The text has at most 7 + 7 + 1 + 11 + 3 = 29 characters, which fits the 30 that OPEN00 provides.
void LVER00(std::span<char> TEXT) {
  FixedText<20> name;
  FixedText<255> subtitle;
  FixedText<20> version;
  FixedText<20> update;
  FixedText<100> remark;
  FixedText<20> date;
  VERSION_4(name.span(), subtitle.span(), version.span(), update.span(), remark.span(), date.span());
  std::string text = "KAPLIN ";
  text += std::string(version.view().substr(0, 7)) + "/" + std::string(date.view().substr(0, 11)) + "/DP";
  ftAssign(TEXT, text);
}

}  // namespace liskavor
