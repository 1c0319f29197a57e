// First-fit allocation and merging release of MD-file areas through the
// file's allocation account, and the account dump.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "filestore/alacct.h"
#include "filestore/cdstore.h"
#include "filestore/kaplctrl.h"
#include "filestore/kaplmsg.h"
#include "filestore/kaplparm.h"

namespace liskavor {

namespace {

// Header words of an account (offsets from 10 F).
constexpr std::int64_t kIastat = 1;
constexpr std::int64_t kIsav = 2;
constexpr std::int64_t kIpsl1 = 3;
constexpr std::int64_t kIpsl2 = 4;
constexpr std::int64_t kIpl1 = 5;
constexpr std::int64_t kIpl2 = 6;
constexpr std::int64_t kIplu = 7;
constexpr std::int64_t kIprfi = 8;

// Longest walk of a block chain before it is taken as linked in a loop.
constexpr int kMaxBlocks = 1000000;

// The enumerator values index allocWarned in allocate, so their order is tied to that array.
enum class Kind { Integer, Single, Double };

struct Names {
  const char* alloc;
  const char* release;
  const char* warning;
  const char* sizeEnd;
  const char* pointerEnd;
};

Names namesOf(Kind k) {
  switch (k) {
    case Kind::Integer:
      return {"IAMI03", "REMI03", "   * WARNING from IAMI03 * ", "GB file size.", " on the current processor."};
    case Kind::Single:
      return {"IAMS03", "REMS03", "   * WARNING from IAMS03 *", "GByte file size.", " on the current version."};
    case Kind::Double:
      return {"IAMD03", "REMD03", "   * WARNING from IAMD03 * ", "GB file size.", " on the current processor."};
  }
  return {};
}

// A failed read shows only in IERR, so callers test failed() after a group of reads.
std::int64_t get(std::int64_t position) { return ICDR00(kAccountArray, position); }
void put(std::int64_t position, std::int64_t value) {
  // NCDW01 takes its pointer by reference, so it gets a copy.
  std::int64_t ip = position;
  const std::array<std::int64_t, 1> v{value};
  NCDW01(kAccountArray, ip, 1, v);
}
// Word k of file F sits at 10 F + k: IPL1 of file 2 is at position 25.
std::int64_t head(std::int64_t F, std::int64_t k) { return get(10 * F + k); }
void setHead(std::int64_t F, std::int64_t k, std::int64_t v) { put(10 * F + k, v); }

std::int64_t nspi() {
  // 2 is the result if IDHS00 leaves v as it is.
  std::int64_t v = 2;
  IDHS00("NSPI", v, kParmGet);
  return v;
}

// Positive IERR values are warnings (1 from a release, 3 from an allocation) and do not count as
// failure.
bool failed() { return kaplState().ctrl.IERR < 0; }

// Sets N of block b to the last entry whose word (0 START, 1 END) is
// positive or non-zero, after entry i was cleared.
void shrinkCount(std::int64_t b, std::int64_t i, bool byEnd) {
  const std::int64_t N = get(b + 1);
  // An entry cleared before the last one stays as a hole, which ALFR03 fills again, so N changes
  // only when the last entry goes.
  if (i != N) return;
  std::int64_t n = N - 1;
  // Holes left earlier just below the cleared entry go with it: with N = 5 and entries 3 and 4
  // empty, clearing 5 brings N down to 2.
  for (; n >= 1; --n) {
    const std::int64_t v = get(b + 2 * n + (byEnd ? 1 : 0));
    if (byEnd ? v != 0 : v > 0) break;
    if (failed()) return;
  }
  put(b + 1, std::max<std::int64_t>(n, 0));
}

// Visits the entries of file F's block chain in chain order; the visitor
// returns true to stop.
template <typename Visit>
void walkEntries(std::int64_t F, Visit visit) {
  std::int64_t b = head(F, kIprfi);
  // The block limit ends the walk if a damaged link makes the chain circular.
  for (int blocks = 0; b > 0 && blocks < kMaxBlocks && !failed(); ++blocks) {
    // N is read before the visits, so a visitor may clear entries and shrink the stored count; the
    // walk then still meets the cleared entries, with START 0.
    const std::int64_t N = get(b + 1);
    for (std::int64_t i = 1; i <= N && !failed(); ++i)
      if (visit(b, i)) return;
    b = get(b);
  }
}

}  // namespace

// Files the free area [S, E): as the top area if there is none, else in the first hole, behind the
// last entry of a block with room, or in a new block. S is not compared with the top area, so the
// caller must pass an area below it, or set a higher top area in the header straight afterwards.
void ALFR03(std::int64_t IFILE, std::int64_t S, std::int64_t E) {
  KaplCtrl& c = kaplState().ctrl;
  const std::int64_t LBLK = get(2);
  if (head(IFILE, kIpsl1) <= 0) {
    setHead(IFILE, kIpsl1, S);
    setHead(IFILE, kIpsl2, E);
    return;
  }
  std::int64_t b = head(IFILE, kIprfi);
  std::int64_t last = 0;
  for (int blocks = 0; b > 0 && blocks < kMaxBlocks && c.IERR >= 0; ++blocks) {
    const std::int64_t N = get(b + 1);
    for (std::int64_t i = 1; i <= N; ++i) {
      if (get(b + 2 * i) <= 0) {
        put(b + 2 * i, S);
        put(b + 2 * i + 1, E);
        return;
      }
    }
    // Entry N + 1 takes offsets 2N + 2 and 2N + 3, so the block needs 2N + 4 positions. With LBLK
    // = 13, N = 4 still gives 12 and fits, while N = 5 gives 14 and moves on to the next block.
    if (2 * N + 4 <= LBLK) {
      put(b + 1, N + 1);
      put(b + 2 * (N + 1), S);
      put(b + 2 * (N + 1) + 1, E);
      return;
    }
    last = b;
    b = get(b);
  }
  // An error also ends the loop above and must not be taken for a full chain.
  if (c.IERR < 0) return;
  // A new block at the end of CD-array 10; a read-only account, which has
  // no chain, gets its first block this way.
  const std::int64_t nb = IACD03(kAccountArray, LBLK);
  if (c.IERR < 0) return;
  // CDAC01 gets a copy of the pointer, because nb is still needed for the link and the first
  // entry.
  std::int64_t ip = nb;
  CDAC01(kAccountArray, ip, LBLK, 0);
  if (last > 0) put(last, nb);
  else setHead(IFILE, kIprfi, nb);
  put(nb, 0);
  put(nb + 1, 1);
  put(nb + 2, S);
  put(nb + 3, E);
}

// Moves the chain entry with the highest START into the header as the new top area. The old header
// pair is overwritten without being filed, so call this only when that area is used up or has gone
// back to the end of the file. An empty chain leaves 0, 0, which ALFR03 reads as no top area.
void ALTP03(std::int64_t IFILE) {
  std::int64_t bestS = 0;
  std::int64_t bestE = 0;
  std::int64_t bestBlock = 0;
  std::int64_t bestEntry = 0;
  // Entries are in no order of START, so the visitor never stops the walk early.
  walkEntries(IFILE, [&](std::int64_t b, std::int64_t i) {
    const std::int64_t s = get(b + 2 * i);
    if (s > 0 && s > bestS) {
      bestS = s;
      bestE = get(b + 2 * i + 1);
      bestBlock = b;
      bestEntry = i;
    }
    return false;
  });
  if (bestBlock > 0) {
    // The area now belongs to the header; left in the chain as well, it could be handed out twice.
    put(bestBlock + 2 * bestEntry, 0);
    put(bestBlock + 2 * bestEntry + 1, 0);
    shrinkCount(bestBlock, bestEntry, false);
  }
  setHead(IFILE, kIpsl1, bestS);
  setHead(IFILE, kIpsl2, bestE);
}

// Prints the header, the top area and then the chain. It refuses to run under a negative IERR,
// which is why dumpAttempt clears the flag around it.
void ALDU03(std::int64_t IFILE) {
  KaplCtrl& c = kaplState().ctrl;
  kaplPrint("");
  kaplPrint(" Dump of allocation account of file" + rioEditInt(IFILE, 3));
  if (c.IERR < 0) {
    kaplPrint("");
    kaplPrint("     Dump is prohibited by the error flag");
    return;
  }
  // The account state is read last, once IFILE is known to be in range and the array to be there.
  if (IFILE < 1 || IFILE > c.NMDFRQ || c.NCDF != 2 || head(IFILE, kIastat) <= 0) {
    // A failed read of the state is treated like a missing account and leaves no error behind.
    if (c.IERR < 0) c.IERR = 0;
    kaplPrint("");
    kaplPrint("     This is a Non-Allocation file");
    return;
  }
  // Header word k lands in h[k - 1], so h[2] and h[3] are the top area and h[7] is the first
  // block.
  std::array<std::int64_t, 10> h{};
  std::int64_t ip = 10 * IFILE + 1;
  NCDR01(kAccountArray, ip, 10, h);
  kaplPrint("     Main parameters:" + std::string(" ISAV=") + rioEditInt(h[1], 6) + " IPSL1=" + rioEditInt(h[2], 15) +
            " IPSL2=" + rioEditInt(h[3], 15));
  kaplPrint(std::string(33, ' ') + " IPL1 =" + rioEditInt(h[4], 15) + " IPL2 =" + rioEditInt(h[5], 15));
  kaplPrint(std::string(21, ' ') + " IPLU=" + rioEditInt(h[6], 6) + " IPRFI=" + rioEditInt(h[7], 12));
  kaplPrint("");
  kaplPrint("     Internal free areas:   START      LENGTH    DISTANCE");
  std::int64_t total = 0;
  if (h[3] - h[2] > 0) {
    kaplPrint(std::string(21, ' ') + rioEditInt(h[2], 12) + rioEditInt(h[3] - h[2], 12));
    total = h[3] - h[2];
  }
  std::int64_t areas = 0;
  std::int64_t emptyEntries = 0;
  std::int64_t entries = 0;
  std::int64_t previousEnd = 0;
  std::int64_t b = h[7];
  for (int blocks = 0; b > 0 && blocks < kMaxBlocks && c.IERR >= 0; ++blocks) {
    const std::int64_t N = get(b + 1);
    // Entries are read at most five at a time: N = 12 gives pieces of 5, 5 and 2.
    for (std::int64_t first = 1; first <= N && c.IERR >= 0; first += 5) {
      const std::int64_t n = std::min<std::int64_t>(5, N - first + 1);
      std::vector<std::int64_t> piece(static_cast<std::size_t>(2 * n));
      std::int64_t p = b + 2 * first;
      NCDR01(kAccountArray, p, 2 * n, piece);
      for (std::int64_t i = 0; i < n; ++i) {
        ++entries;
        const std::int64_t S = piece[static_cast<std::size_t>(2 * i)];
        const std::int64_t E = piece[static_cast<std::size_t>(2 * i + 1)];
        if (E - S <= 0) {
          ++emptyEntries;
          continue;
        }
        ++areas;
        total += E - S;
        // Beyond 999 areas the lines are printed only at a high IPSWAL, but the counts and the
        // total go on.
        if (areas <= 999 || c.IPSWAL > 2)
          kaplPrint(std::string(21, ' ') + rioEditInt(S, 12) + rioEditInt(E - S, 12) +
                    rioEditInt(previousEnd == 0 ? 0 : S - previousEnd, 12));
        previousEnd = E;
      }
    }
    b = get(b);
  }
  if (entries == 0) {
    kaplPrint(std::string(26, ' ') + "None");
    return;
  }
  kaplPrint("");
  kaplPrint("     Internal free areas total length:" + rioEditInt(total, 10) + "   Number of empty entries" +
            rioEditInt(emptyEntries, 6));
}

namespace {

struct Request {
  Kind kind;
  std::int64_t NSPI;
  std::int64_t PR;
};

// Storage words needed for NW values. Single packs NSPI values in a word and rounds up: 5 values
// at NSPI = 2 take 3 words. Double takes PR words for each value, so 5 values at PR = 2 take 10.
std::int64_t wordsOf(const Request& r, std::int64_t NW) {
  switch (r.kind) {
    case Kind::Integer: return NW;
    case Kind::Single: return r.NSPI == 1 ? NW : (NW - 1) / r.NSPI + 1;
    case Kind::Double: return NW * std::max<std::int64_t>(r.PR, 1);
  }
  return NW;
}

// Turns a first word into a pointer counted in values of the kind: word 5 is pointer 9 for Single
// at NSPI = 2 and pointer 3 for Double at PR = 2.
std::int64_t pointerOf(const Request& r, std::int64_t w) {
  switch (r.kind) {
    case Kind::Integer: return w;
    case Kind::Single: return (w - 1) * r.NSPI + 1;
    case Kind::Double: return (w - 1) / std::max<std::int64_t>(r.PR, 1) + 1;
  }
  return w;
}

// Inverse of pointerOf for pointers that allocate returned: Single pointer 9 at NSPI = 2 gives 9 /
// 2 + 1 = 5.
std::int64_t firstWordOf(const Request& r, std::int64_t IP) {
  switch (r.kind) {
    case Kind::Integer: return IP;
    // NSPI = 1 needs its own case, as IP / 1 + 1 would be one word too far.
    case Kind::Single: return r.NSPI == 1 ? IP : IP / r.NSPI + 1;
    case Kind::Double: return (IP - 1) * std::max<std::int64_t>(r.PR, 1) + 1;
  }
  return IP;
}

// Rounds W up to whole granules: G = 4 turns 9 into 12 and leaves 8 alone. G must be positive and
// W at least 1.
std::int64_t lengthOf(std::int64_t G, std::int64_t W) { return G * ((W - 1) / G + 1); }

void twoErrorLines(const Names& n, std::int64_t code) {
  kaplPrint("");
  kaplPrint("");
  kaplPrint(std::string(" *** ERROR RETURN FROM ") + n.alloc + " ***");
  (void)code;
}

// Clears IERR so that ALDU03 will run, then restores it, so the code being reported survives
// whatever the dump does to the flag.
void dumpAttempt(std::int64_t F, int width, const char* before, const char* after) {
  KaplCtrl& c = kaplState().ctrl;
  kaplPrint(std::string(before) + rioEditInt(F, width) + after);
  const std::int64_t saved = c.IERR;
  c.IERR = 0;
  ALDU03(F);
  c.IERR = saved;
}

std::int64_t allocate(Kind kind, std::int64_t& IFILE, std::int64_t NW);

// Sets IERR to code, prints the matching text and calls ERRH00. Codes: -2 bad argument, -1 failure
// while working on the account, -319 read-only file, -3 no room. Only the -3 text depends on
// IPSWAL.
std::int64_t allocationError(const Names& n, std::int64_t code, std::int64_t IFILE, std::int64_t F, std::int64_t NW,
                             std::int64_t A) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  c.IERR = code;
  if (code == -2) {
    twoErrorLines(n, code);
    kaplPrint("     ERROR FLAG =" + rioEditInt(code, 3) + "  IFILE=" + rioEditInt(IFILE, 5) + "  NW=" + rioEditInt(NW, 8));
  } else if (code == -1) {
    twoErrorLines(n, code);
    kaplPrint("     ERROR FLAG =" + rioEditInt(code, 3) + "  IFILE=" + rioEditInt(IFILE, 5) + "  NW=" + rioEditInt(NW, 8));
    dumpAttempt(F, 5, "     Dump of allocation account of file", " is attempted");
  } else if (code == -319) {
    twoErrorLines(n, code);
    const std::string line = "     File is protected against writing. IFILE=" + rioEditInt(IFILE, 5);
    kaplPrint(line);
    kaplWrline(line);
  } else if (c.IPSWAL >= 0) {
    twoErrorLines(n, code);
    const std::string line = "     Allocation not possible or space not available in file" + rioEditInt(IFILE, 5);
    kaplPrint("     ERROR FLAG =" + rioEditInt(code, 3));
    kaplPrint(line);
    kaplWrline("");
    kaplWrline(" *** Error in REZ file area allocation.");
    kaplWrline(line);
    // The limit lines describe an account; a file without one has none.
    if (c.NCDA >= kAccountArray && c.NCDF == 2 && F >= 1 && F <= c.NMDFRQ) {
      c.IERR = 0;
      const std::int64_t IPL2 = head(F, kIpl2);
      const std::int64_t IPL1 = head(F, kIpl1);
      const std::int64_t IPLU = head(F, kIplu);
      c.IERR = code;
      if (head(F, kIastat) > 0 && (IPLU > IPL2 - A || IPL1 > IPL2 - A)) {
        // Whole units of 2^30 words times NBYIN. The + 1 lifts a limit just short of a unit: 2^31
        // - 1 counts as 2, where plain division would give 1.
        const std::int64_t size = ((IPL2 / 1024 + 1) / 1024) / 1024 * s.parm.NBYIN;
        kaplWrline("     Previous allocation plus the present request will exceed");
        kaplWrline("     allocation limit" + rioEditInt(IPL2, 20) + " corresponding to" + rioEditInt(size, 10) + n.sizeEnd);
        kaplWrline("     Largest integer pointer is" + rioEditInt(std::numeric_limits<std::int64_t>::max(), 20) +
                   n.pointerEnd);
      }
      dumpAttempt(F, 5, "     Dump of allocation account of file", " is attempted");
    }
  }
  ERRH00();
  return 0;
}

// Tries file F and, for a negative IFILE, later files of the same granule and precision, holding
// back part of each limit. If none has room, it returns to the first file and uses its full limit.
// Once past the IERR test, it sets IFILE to the positive number of the last file tried, so a
// caller that wants the search again must negate it.
std::int64_t allocate(Kind kind, std::int64_t& IFILE, std::int64_t NW) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  // A pending error blocks the request, while an old warning is dropped so that a 3 afterwards
  // belongs to this call.
  if (c.IERR < 0) return 0;
  if (c.IERR > 0) c.IERR = 0;
  const Names n = namesOf(kind);
  if (c.IPSWAL > 2) {
    kaplPrint("");
    kaplPrint(std::string("     ENTERING ") + n.alloc + " : IFILE=" + rioEditInt(IFILE, 5) + " NW=" + rioEditInt(NW, 8));
  }
  // Keeps the sign, which decides below whether other files may be tried.
  const std::int64_t caller = IFILE;
  std::int64_t F = std::abs(IFILE);
  std::int64_t result = 0;
  auto leave = [&](std::int64_t r) {
    IFILE = F;
    if (c.IPSWAL > 2) {
      kaplPrint("");
      kaplPrint(std::string("     LEAVING ") + n.alloc + " : " + n.alloc + "=" + rioEditInt(r, 15) + " IFILE=" + rioEditInt(F, 4));
    }
    return r;
  };
  if (F == 0 || F > c.NMDFRQ || F > c.NMDF || NW <= 0 || NW > (std::int64_t{1} << 48)) {
    allocationError(n, -2, caller, F, NW, 0);
    return leave(0);
  }
  const std::int64_t NSPI = nspi();
  // Such a file is served through the Single path, so the pointer returned counts in Single units;
  // release takes the same detour.
  if (kind == Kind::Integer && MDIP02(F) == 1 && NSPI != 1) {
    std::int64_t f = IFILE;
    result = allocate(Kind::Single, f, NW);
    F = f;
    if (c.IERR < 0) {
      allocationError(n, -1, caller, F, NW, 0);
      return leave(0);
    }
    return leave(result);
  }
  Request r{kind, NSPI, MDPR02(F)};
  std::int64_t G = std::abs(NWSI02(F));
  const std::int64_t W = wordsOf(r, NW);
  // Without a granule there is nothing to round to; A stays 0 and place reports no room before
  // using it.
  std::int64_t A = G > 0 ? lengthOf(G, W) : 0;
  bool retried = false;
  std::int64_t w = 0;
  for (int files = 0; files <= c.NMDFRQ + 1; ++files) {
    // Steps 6 to 10 on file F; 0 when an area was found.
    auto place = [&](bool cut) -> int {
      // Results of place: 0 area found, 1 no room in this file, -1 account could not be read or
      // written.
      if (c.NCDA < kAccountArray || c.NCDF != 2 || G <= 0) return 1;
      const std::int64_t IASTAT = head(F, kIastat);
      if (failed()) return -1;
      if (IASTAT <= 0 || IASTAT == kAccountReadOnly) return 1;
      if (c.IPSWAL > 3) ALDU03(F);
      const std::int64_t IPLU = head(F, kIplu);
      std::int64_t IPL2 = head(F, kIpl2);
      // Holds back about a fifth of the limit: 1001 becomes 800. This restrains only growth at the
      // end of the file; free areas are still used wherever they lie.
      if (cut) IPL2 = (IPL2 / 10) * 8;
      // The retry goes back to the first file, whose free areas were already searched in vain, so
      // only the end of the file is left to try.
      if (!retried) {
        const std::int64_t T1 = head(F, kIpsl1);
        const std::int64_t T2 = head(F, kIpsl2);
        if (failed()) return -1;
        bool fromTop = false;
        if (T2 - T1 >= A) {
          if (T1 >= IPLU) {
            // The whole area clears the floor, so its low end is used: [101, 201) with A = 40
            // gives 101 and leaves [141, 201).
            w = T1;
            setHead(F, kIpsl1, T1 + A);
            fromTop = true;
          } else if (T2 - A >= IPLU) {
            // The floor cuts into the area, so its high end is used: [101, 201) with IPLU = 150
            // and A = 40 gives 161 and leaves [101, 161).
            w = T2 - A;
            setHead(F, kIpsl2, w);
            fromTop = true;
          }
          if (fromTop) {
            // A used-up top area must be replaced at once by the next highest one.
            if (head(F, kIpsl2) <= head(F, kIpsl1)) ALTP03(F);
            return failed() ? -1 : 0;
          }
        } else if (T1 > IPLU) {
          // Chain areas all lie below T1, so searching them makes sense only when the floor is
          // lower than T1.
          bool found = false;
          walkEntries(F, [&](std::int64_t b, std::int64_t i) {
            const std::int64_t S = get(b + 2 * i);
            const std::int64_t E = get(b + 2 * i + 1);
            if (E - S < A) return false;
            if (S >= IPLU) {
              w = S;
              put(b + 2 * i, S + A);
            } else if (E - A >= IPLU) {
              w = E - A;
              put(b + 2 * i + 1, w);
            } else {
              return false;
            }
            if (get(b + 2 * i + 1) <= get(b + 2 * i)) {
              put(b + 2 * i, 0);
              put(b + 2 * i + 1, 0);
              shrinkCount(b, i, true);
            }
            found = true;
            return true;
          });
          if (failed()) return -1;
          if (found) return 0;
        }
      }
      // Step 10: at the end of the file.
      const std::int64_t IPL1 = head(F, kIpl1);
      if (failed()) return -1;
      // IPL2 is one past the last word, so an area from IPL1 may end exactly there: IPL1 = 961, A
      // = 40 and IPL2 = 1001 still fit.
      if (IPL2 - A < IPL1) return 1;
      if (IPL1 >= IPLU) {
        w = IPL1;
      } else {
        // The floor lies above the end pointer. The skipped words [IPL1, IPLU) become the top free
        // area, being the highest, and the old top area must be filed before its header words are
        // overwritten.
        const std::int64_t T1 = head(F, kIpsl1);
        if (T1 > 0) ALFR03(F, T1, head(F, kIpsl2));
        setHead(F, kIpsl1, IPL1);
        setHead(F, kIpsl2, IPLU);
        w = IPLU;
      }
      setHead(F, kIpl1, w + A);
      return failed() ? -1 : 0;
    };
    const int outcome = place(caller < 0 && !retried);
    if (outcome < 0) {
      allocationError(n, -1, caller, F, NW, A);
      return leave(0);
    }
    if (outcome == 0) {
      if (c.IPSWAL > 3) ALDU03(F);
      // Warning 3 tells the caller that the area was found only by using the held-back part of the
      // limit.
      if (retried) c.IERR = 3;
      return leave(pointerOf(r, w));
    }
    // No room in F.
    if (caller > 0 || retried) {
      // Cleared for the header reads that tell a read-only file from a full one; allocationError
      // then sets the final code.
      c.IERR = 0;
      const bool readOnly = c.NCDF == 2 && c.NCDA >= kAccountArray &&
                            (head(F, kIastat) == kAccountReadOnly || head(F, kIpl2) < 0);
      allocationError(n, readOnly ? -319 : -3, caller, F, NW, A);
      return leave(0);
    }
    std::int64_t next = 0;
    for (std::int64_t f = F + 1; f <= c.NMDFRQ && f <= c.NMDF; ++f) {
      const std::int64_t g = NWSI02(f);
      // g keeps its sign while G is absolute, so a later file with a negative or zero granule is
      // never chosen.
      if (g != 0 && g == G && MDPR02(f) == r.PR) {
        next = f;
        break;
      }
    }
    if (next > 0) {
      F = next;
      r.PR = MDPR02(F);
      A = lengthOf(G, W);
      continue;
    }
    const std::size_t index = static_cast<std::size_t>(kind);
    // The flag limits this text to the first time for each kind.
    if (!s.allocWarned[index]) {
      s.allocWarned[index] = true;
      kaplPrint("");
      kaplPrint("");
      kaplPrint(n.warning);
      kaplPrint("     Remaining space in MD-file" + rioEditInt(caller, 5) + " is small.");
      kaplPrint("");
    }
    // Back to the file first asked for. W stays valid, since the files tried all had the same PR.
    F = std::abs(caller);
    G = std::abs(NWSI02(F));
    r.PR = MDPR02(F);
    A = G > 0 ? lengthOf(G, W) : 0;
    retried = true;
  }
  allocationError(n, -3, caller, F, NW, A);
  return leave(0);
}

// A positive code prints a warning and returns; a negative one also dumps the account and calls
// ERRH00.
void releaseMessage(const Names& n, Kind kind, std::int64_t code, std::int64_t IFILE, std::int64_t IP,
                    std::int64_t NW) {
  KaplCtrl& c = kaplState().ctrl;
  const bool shortForm = kind == Kind::Integer;
  const int ipWidth = shortForm ? 5 : 15;
  const int nwWidth = shortForm ? 5 : 10;
  const int emptyBefore = kind == Kind::Double ? 2 : 3;
  const bool emptyLines = kind != Kind::Double;
  auto blanks = [&](int k) {
    for (int i = 0; i < k; ++i) kaplPrint("");
  };
  const std::string flag = "     ERROR FLAG =" + rioEditInt(code, 3) + " IFILE=" + rioEditInt(IFILE, 5) + " IP=" +
                           rioEditInt(IP, ipWidth) + " NW=" + rioEditInt(NW, nwWidth);
  if (code > 0) {
    if (c.IPSWAL < 0 && code == 1) return;
    blanks(emptyBefore);
    kaplPrint(std::string(" *** WARNING FROM ") + n.release + " ***");
    kaplPrint("     Attempt to release area that was not allocated.");
    if (emptyLines) kaplPrint("");
    kaplPrint(flag);
    return;
  }
  blanks(emptyBefore);
  kaplPrint(std::string(" *** ERROR RETURN FROM ") + n.release + " ***");
  if (emptyLines) kaplPrint("");
  kaplPrint(flag);
  if (emptyLines) kaplPrint("");
  dumpAttempt(IFILE, 5, "     DUMP OF ALLOCATION ACCOUNT OF FILE", " IS ATTEMPTED");
  ERRH00();
}

// Turns IP and NW into the word range [S, E), compares it with the top area [T1, T2) and the end
// pointer L, and joins it to free neighbours, so that free areas never touch one another or the
// end pointer.
void release(Kind kind, std::int64_t IFILE, std::int64_t IP, std::int64_t NW) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  if (c.IERR < 0) return;
  c.IERR = 0;
  const Names n = namesOf(kind);
  const bool shortForm = kind == Kind::Integer;
  if (c.IPSWAL > 2) {
    kaplPrint("");
    kaplPrint(std::string("     ENTERING ") + n.release + " : IFILE=" + rioEditInt(IFILE, 5) + " IP=" +
              rioEditInt(IP, shortForm ? 5 : 15) + " NW=" + rioEditInt(NW, shortForm ? 5 : 10));
  }
  auto leave = [&]() {
    if (c.IPSWAL > 3 && IFILE >= 1 && IFILE <= c.NMDFRQ) ALDU03(IFILE);
    if (c.IPSWAL > 2) {
      if (kind != Kind::Double) kaplPrint("");
      kaplPrint(std::string("     LEAVING ") + n.release);
    }
  };
  auto error = [&](std::int64_t code) {
    c.IERR = code;
    releaseMessage(n, kind, code, IFILE, IP, NW);
    leave();
  };
  // Releasing something that is not allocated is only a warning: IERR becomes 1 and later calls
  // still run.
  auto notAllocated = [&]() {
    c.IERR = 1;
    releaseMessage(n, kind, 1, IFILE, IP, NW);
    if (c.IPSWAL > 3) ALDU03(IFILE);
    leave();
  };
  auto doubleWarning = [&](const char* text, std::int64_t status) {
    kaplPrint("");
    kaplPrint("");
    kaplPrint(" *** WARNING FROM REMD03 ***");
    kaplPrint(std::string("     ") + text);
    kaplPrint("     STATUS FLAG =" + rioEditInt(status, 3) + " IFILE=" + rioEditInt(IFILE, 5) + " IP=" + rioEditInt(IP, 15) + " NW=" +
              rioEditInt(NW, 10));
  };
  if (IFILE <= 0 || IFILE > c.NMDFRQ || IFILE > c.NMDF || IP > (std::int64_t{1} << 56) ||
      NW > (std::int64_t{1} << 48))
    return error(-2);
  const std::int64_t NSPI = nspi();
  const std::int64_t G = std::abs(NWSI02(IFILE));
  if (kind == Kind::Double && G == 0) return doubleWarning("Attempt to release area on file that was not open.", 0);
  if (kind == Kind::Integer && MDIP02(IFILE) == 1 && NSPI != 1) {
    release(Kind::Single, IFILE, IP, NW);
    if (c.IERR < 0) return error(-1);
    if (c.IERR > 0) releaseMessage(n, kind, c.IERR, IFILE, IP, NW);
    return leave();
  }
  // A file that is not open has no granule, so no area of it can be named.
  if (G <= 0) return error(-2);
  const Request r{kind, NSPI, MDPR02(IFILE)};
  const std::int64_t W1 = firstWordOf(r, IP);
  // Areas start one past a multiple of G. S is W1 rounded up to such a start: with G = 4, W1 = 5
  // stays 5, but 6 becomes 9 and is rejected below.
  std::int64_t S = ((W1 + G - 2) / G) * G + 1;
  if (S != W1 || W1 <= 0 || NW <= 0) return error(-2);
  // Same rounding as in allocate, so NW has to be the size that was requested, or one that rounds
  // to the same length.
  std::int64_t E = S + lengthOf(G, wordsOf(r, NW));
  if (c.IPSWAL > 3) ALDU03(IFILE);
  if (c.NCDF != 2 || c.NCDA < kAccountArray) return error(-2);
  const std::int64_t IASTAT = head(IFILE, kIastat);
  if (failed()) return error(-1);
  if (kind == Kind::Double && IASTAT == 0)
    return doubleWarning("Attempt to release area on file without allocation.", 2);
  // A read-only account hands nothing out, so nothing can come back to it.
  if (IASTAT <= 0 || IASTAT == kAccountReadOnly) return error(-2);
  const std::int64_t T1 = head(IFILE, kIpsl1);
  const std::int64_t T2 = head(IFILE, kIpsl2);
  const std::int64_t L = head(IFILE, kIpl1);
  if (failed()) return error(-1);
  // Also the way taken when there is no top area, as T2 is then 0.
  if (S > T2) {
    if (S >= L || E > L) return notAllocated();
    if (E == L) {
      // The last area before the end pointer is given back by lowering that pointer and needs no
      // entry.
      setHead(IFILE, kIpl1, S);
    } else {
      // The released area lies above the top area and replaces it, so the old one goes to the
      // chain first.
      if (T1 > 0) ALFR03(IFILE, T1, T2);
      setHead(IFILE, kIpsl1, S);
      setHead(IFILE, kIpsl2, E);
    }
  } else if (T1 < S && S < T2) {
    return notAllocated();
  } else if (S == T2) {
    if (E > L) return notAllocated();
    if (E == L) {
      // The top area and the released one together reach the end: top [101, 141) and release [141,
      // 181) with L = 181 bring IPL1 down to 101. The chain then supplies the next top area.
      setHead(IFILE, kIpl1, T1);
      ALTP03(IFILE);
    } else {
      setHead(IFILE, kIpsl2, E);
    }
  } else if (S == T1) {
    return notAllocated();
  } else {
    if (E > T1) return notAllocated();
    const bool top = E == T1;
    // The area touches the top area from below, so both are treated as one from here on.
    if (top) E = T2;
    bool clash = false;
    walkEntries(IFILE, [&](std::int64_t b, std::int64_t i) {
      const std::int64_t START = get(b + 2 * i);
      const std::int64_t END = get(b + 2 * i + 1);
      if (START <= 0) return false;
      // Ends are exclusive, so areas that merely touch do not clash; they are joined below.
      if (S == START || (S < START && START < E) || (START < S && S < END)) {
        clash = true;
        return true;
      }
      // S and E grow during the walk, so both neighbours are absorbed in whatever order they come:
      // releasing [21, 31) between [11, 21) and [31, 41) ends as [11, 41).
      if (E == START || S == END) {
        if (E == START) E = END;
        else S = START;
        // The entry is now covered by [S, E) and must go, or its words would be listed as free
        // twice.
        put(b + 2 * i, 0);
        put(b + 2 * i + 1, 0);
        shrinkCount(b, i, true);
      }
      return false;
    });
    if (failed()) return error(-1);
    if (clash) return notAllocated();
    if (top) {
      setHead(IFILE, kIpsl1, S);
      setHead(IFILE, kIpsl2, E);
    } else {
      // The area lies below the existing top area, so it belongs in the chain.
      ALFR03(IFILE, S, E);
    }
  }
  if (failed()) return error(-1);
  leave();
}

}  // namespace

std::int64_t IAMI03(std::int64_t& IFILE, std::int64_t NW) { return allocate(Kind::Integer, IFILE, NW); }
std::int64_t IAMS03(std::int64_t& IFILE, std::int64_t NW) { return allocate(Kind::Single, IFILE, NW); }
std::int64_t IAMD03(std::int64_t& IFILE, std::int64_t NW) { return allocate(Kind::Double, IFILE, NW); }
// Release with the routine of the kind that allocated, since each kind converts IP and NW to words
// in its own way.
void REMI03(std::int64_t IFILE, std::int64_t IP, std::int64_t NW) { release(Kind::Integer, IFILE, IP, NW); }
void REMS03(std::int64_t IFILE, std::int64_t IP, std::int64_t NW) { release(Kind::Single, IFILE, IP, NW); }
void REMD03(std::int64_t IFILE, std::int64_t IP, std::int64_t NW) { release(Kind::Double, IFILE, IP, NW); }

}  // namespace liskavor
