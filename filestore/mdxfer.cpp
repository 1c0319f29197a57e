/*
 * Moves items and 4-byte values between caller arrays and MD-files. The public routines hand raw
 * bytes to itemRoutine or halfRoutine, which check the call in commonStart, turn item or value
 * pointers into word pointers and stage the words in a zeroed array. The sign of the block size
 * then picks the road: buffered, memory store or direct sectors. The file table, IERR and the
 * transfer state are shared by all of them, and a negative IERR makes each routine return at once
 * until it is cleared. Failures end in fail, which leaves the caller's pointer as it was.
 */
#include "filestore/mdxfer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "filestore/bufio.h"
#include "filestore/bufpool.h"
#include "filestore/kaplctrl.h"
#include "filestore/kaplmsg.h"
#include "filestore/kaplparm.h"
#include "filestore/slots.h"

namespace liskavor {

namespace {

// Gives a reference into the file table, so assigning through it changes the file's entry itself.
std::int64_t& w(std::int64_t k) { return kaplState().word(k); }

// Entry words relative to INDX (word p is INDX - 19 + p).
constexpr std::int64_t kExtension = -10;  // word 9
// Word count of a direct transfer still to be accounted for; 0 when none is.
constexpr std::int64_t kNwtr = -8;        // word 11
// The remainder by 1000 is the number of words per item, the quotient tells whether integers are
// kept as 4-byte values.
constexpr std::int64_t kPrecision = -6;   // word 13
// Positive: buffered road. Zero: memory store. Negative: direct road, with the sector length as
// its absolute value.
constexpr std::int64_t kBlockSize = -5;   // word 14
constexpr std::int64_t kKmax = -4;        // word 15
constexpr std::int64_t kIndf = -3;        // word 16
// For a file in the memory store this is the store position of its word 1.
constexpr std::int64_t kBase = -2;        // word 17
// word 19, MRC, is INDX itself

constexpr std::int64_t kConversionSize = 1024;
// Largest word pointer and count accepted: far beyond any file, and small
// enough that no word or byte arithmetic on them can overflow.
constexpr std::int64_t kMaxPointer = std::int64_t{1} << 56;

// The routine a call came in by. It selects direction and value width, and also the layout of the
// reports and the code given for some failures.
enum class Routine { MARI02, MARS02, MARD02, MAWI02, MAWS02, MAWT02 };

const char* nameOf(Routine r) {
  switch (r) {
    case Routine::MARI02: return "MARI02";
    case Routine::MARS02: return "MARS02";
    case Routine::MARD02: return "MARD02";
    case Routine::MAWI02: return "MAWI02";
    case Routine::MAWS02: return "MAWS02";
    case Routine::MAWT02: return "MAWT02";
  }
  return "";
}

bool isWrite(Routine r) { return r == Routine::MAWI02 || r == Routine::MAWS02 || r == Routine::MAWT02; }
bool isHalf(Routine r) { return r == Routine::MARS02 || r == Routine::MAWS02; }

// One call: the arguments as they came in and what the report needs.
struct Call {
  Routine routine;
  std::int64_t IFILE;
  // Stays at the incoming value, so reports show where the call began.
  std::int64_t IPT;
  std::int64_t NW;
  // Table index of the file's MRC word; 0 while no valid file is known, which keeps the error
  // report from reading the table.
  std::int64_t INDX = 0;
  std::int64_t failingStatus = 0;  // the sector transfer's result for -6 / -7
  std::int64_t IPV = 0;            // store position after a memory-road write
  bool memoryWrite = false;
};

void empty() { kaplPrint(""); }

std::string entryLine(const Call& c) {
  const std::string name = nameOf(c.routine);
  switch (c.routine) {
    case Routine::MAWI02:
    case Routine::MAWT02:
      return "     ENTERING " + name + ": IFILE=" + rioEditInt(c.IFILE, 4) + "  IPT=" + rioEditInt(c.IPT, 12) + "  NW=" +
             rioEditInt(c.NW, 10) + (c.routine == Routine::MAWT02 ? "  MRC=" : "");
    case Routine::MAWS02:
      return "     ENTERING MAWS02 : IFILE=" + rioEditInt(c.IFILE, 4) + " IPT=" + rioEditInt(c.IPT, 15) + " NW=" + rioEditInt(c.NW, 10);
    default:
      return "     ENTERING " + name + " : IFILE=" + rioEditInt(c.IFILE, 4) + " IPT=" + rioEditInt(c.IPT, 15) + " NW=" +
             rioEditInt(c.NW, 8);
  }
}

// Reports also run for a bad file number, so the range is tested before the table is read.
std::int64_t mrcOf(std::int64_t IFILE) {
  const KaplState& s = kaplState();
  if (IFILE <= 0 || IFILE > s.ctrl.NMDF) return 0;
  return w(kEntryLength * IFILE);
}

// MAWI02 and MAWT02 trace their entry from level 2 on, the others from level 1. In exchange the
// two announce transfers of 10000 items or more already at level 1.
void enterTrace(const Call& c) {
  const KaplCtrl& k = kaplState().ctrl;
  if (c.routine == Routine::MAWI02 || c.routine == Routine::MAWT02) {
    if (k.IPSWMD >= 2) {
      empty();
      kaplPrint(entryLine(c));
    }
    if (k.IPSWMD >= 1 && c.NW >= 10000) {
      empty();
      kaplPrint("     Large MD transfer:  IFILE=" + rioEditInt(c.IFILE, 4) + "  IPT=" + rioEditInt(c.IPT, 12) + "  NW=" +
                rioEditInt(c.NW, 10));
    }
    return;
  }
  if (k.IPSWMD > 0) {
    empty();
    kaplPrint(entryLine(c));
  }
}

// After most errors MAWI02 and MAWT02 write their leaving line at every trace level; the other
// routines go by the level alone.
void leaveTrace(const Call& c, std::int64_t IPT, bool afterError) {
  const KaplCtrl& k = kaplState().ctrl;
  const std::string name = nameOf(c.routine);
  if (c.routine == Routine::MAWI02 || c.routine == Routine::MAWT02) {
    if (k.IPSWMD >= 2 || afterError) {
      std::string line = "     LEAVING " + name + " : IPT=" + rioEditInt(IPT, 12);
      if (c.memoryWrite) line += " IPV=" + rioEditInt(c.IPV, 10);
      kaplPrint(line);
    }
    return;
  }
  if (k.IPSWMD <= 0) return;
  empty();
  if (c.routine == Routine::MAWS02)
    kaplPrint("     LEAVING MAWS02 : IPT=" + rioEditInt(IPT, 15) + " IPV=" + rioEditInt(c.IPV, 15));
  else
    kaplPrint("     LEAVING " + name + " : IPT=" + rioEditInt(IPT, 15));
}

// Codes without a text of their own, such as one taken over from the engine's IERR, give an empty
// string, and the report then omits the message line.
std::string messageOf(std::int64_t code, const Call& c) {
  switch (code) {
    case kMdBadArgument: return "Error in input argument.";
    case kMdReadOutside: return "Attempt to read outside written data.";
    case kMdWriteOutside: return "Attempt to write outside file limit.";
    case kMdNotSectorStart: return "Pointer is not a sector boundary on direct transfer.";
    case kMdDirectFailed: return "Error status from direct transfer routine." + rioEditInt(c.failingStatus, 8);
    case kMdNoSpace:
      if (c.routine == Routine::MAWI02 || c.routine == Routine::MAWT02) return "Unable to increase file size. ";
      return "Error status from direct transfer routine." + rioEditInt(c.failingStatus, 8);
    case kMdBadControl: return "Error in file control information.";
    case kMdCannotConvert: return "Unable to convert integer data.";
    case kMdFileNotOpen: return "File is not open. IFILE" + rioEditInt(c.IFILE, 4);
    case kMdWriteProtected: return "File is protected against writing. IFILE=" + rioEditInt(c.IFILE, 4);
    default: return "";
  }
}

// Sets IERR and writes the routine's error report, the dump and the leaving
// trace. An engine failure that already made IERR negative keeps its code
// where the routine says so.
void fail(Call& c, std::int64_t code) {
  KaplState& s = kaplState();
  KaplCtrl& k = s.ctrl;
  // Set before anything is printed; from here on further transfer calls return without doing
  // anything until IERR is cleared.
  k.IERR = code;
  const std::string name = nameOf(c.routine);
  const std::string message = messageOf(code, c);
  const std::string banner = " *** ERROR RETURN FROM " + name + " ***";
  auto messageLine = [&](bool withEmpty) {
    if (message.empty()) return;
    if (withEmpty) empty();
    kaplPrint("     " + message);
  };
  auto inputArguments = [&]() {
    kaplPrint("     Input arguments: IFILE=" + rioEditInt(c.IFILE, 4) + "  IPT=" + rioEditInt(c.IPT, 12) + "  NW=" +
              rioEditInt(c.NW, 10) + "  MRC=" + rioEditInt(mrcOf(c.IFILE), 12));
  };
  // The dump normally follows the trace level. MAWS02 asks for it on its errors at any level, but
  // a write-protection refusal by MAWS02 or MAWT02 turns it off.
  bool dump = k.IPSWMD > 0;
  switch (c.routine) {
    case Routine::MARI02:
    case Routine::MARS02:
      messageLine(true);
      empty();
      empty();
      empty();
      kaplPrint(banner);
      empty();
      kaplPrint("     ERROR FLAG =" + rioEditInt(code, 3));
      kaplPrint(entryLine(c));
      break;
    case Routine::MARD02:
      empty();
      empty();
      empty();
      kaplPrint(banner);
      messageLine(true);
      empty();
      kaplPrint("     ERROR FLAG =" + rioEditInt(code, 3));
      kaplPrint(entryLine(c));
      break;
    case Routine::MAWI02:
    case Routine::MAWT02:
      if (code == kMdCannotConvert) {
        messageLine(true);
        kaplPrint("     ERROR FLAG =" + rioEditInt(code, 3));
        inputArguments();
        break;
      }
      empty();
      empty();
      kaplPrint(banner);
      if (code == kMdNoSpace) {
        kaplPrint("     ERROR FLAG =" + rioEditInt(code, 3));
        const std::int64_t INDX = c.INDX;
        kaplPrint("     Unable to increase file size. IST=" + rioEditInt(c.failingStatus, 8) + " INDF=" +
                  rioEditInt(INDX > 0 ? w(INDX + kIndf) : 0, 5) + " MRC=" + rioEditInt(INDX > 0 ? w(INDX) : 0, 12) +
                  "KMAX=" + rioEditInt(INDX > 0 ? w(INDX + kKmax) : 0, 12));
        inputArguments();
      } else if (code == kMdWriteProtected && c.routine == Routine::MAWT02) {
        kaplPrint("     ERROR FLAG =" + rioEditInt(code, 3));
        messageLine(true);
        dump = false;
      } else {
        messageLine(code == kMdFileNotOpen || code == kMdWriteProtected);
        kaplPrint("     ERROR FLAG =" + rioEditInt(code, 3));
        inputArguments();
      }
      break;
    case Routine::MAWS02:
      empty();
      empty();
      empty();
      kaplPrint(banner);
      if (code == kMdWriteProtected) {
        empty();
        kaplPrint("     ERROR FLAG =" + rioEditInt(code, 5));
        messageLine(true);
        dump = false;
        break;
      }
      messageLine(true);
      empty();
      kaplPrint("     ERROR FLAG =" + rioEditInt(code, 5));
      kaplPrint(entryLine(c) + rioEditInt(mrcOf(c.IFILE), 15));
      dump = true;
      break;
  }
  ERRH00();
  if (dump) {
    s.xfer.traceCode = 3;
    TRIO02(0);
  }
  // The incoming pointer is printed because a failed call does not move it.
  leaveTrace(c, c.IPT, code != kMdWriteProtected);
}

// ---- Word moves ------------------------------------------------------------

std::int64_t nwr() { return kaplState().ctrl.NWR; }

// The memory store of memory-resident files: store word k (from 1).
std::int64_t* storeWords(std::int64_t k, std::int64_t n) {
  KaplState& s = kaplState();
  // NWORK words plus the four that precede the work area, the same length realWorkArea asks for,
  // so neither resizes what the other has already made.
  const std::int64_t need = std::max<std::int64_t>(s.ctrl.NWORK, 0) + 4;
  if (static_cast<std::int64_t>(s.rwork.size()) < need) s.rwork.resize(static_cast<std::size_t>(need), 0);
  // A range that does not lie wholly in the store gives a null pointer. With 104 words, k = 104
  // and n = 1 is the last single word accepted.
  if (k < 1 || n < 0 || k - 1 + n > static_cast<std::int64_t>(s.rwork.size())) return nullptr;
  return s.rwork.data() + (k - 1);
}

// The three-way test of a write past KMAX.
std::int64_t writeLimitCode(std::int64_t INDX) {
  // Positive KMAX means a real limit was passed, 0 a file that is not open, negative one that is
  // read only.
  const std::int64_t kmax = w(INDX + kKmax);
  if (kmax > 0) return kMdWriteOutside;
  return kmax == 0 ? kMdFileNotOpen : kMdWriteProtected;
}

// Buffered road with the extension loop: moves n words between `words` and
// the chain of files that starts at INDX, from word pointer JPT (1-based).
// Returns 0 or an error code; JPT is the pointer after the last word moved,
// in the file where the move ended.
std::int64_t bufferedMove(Call& c, std::int64_t INDX, std::int64_t& JPT, std::int64_t n, std::int64_t* words) {
  KaplCtrl& k = kaplState().ctrl;
  // Only reads and MAWS02 can run on into extension files. The 8-byte writes leave after one
  // engine call, itemTransfer having checked their end against KMAX.
  const bool write = isWrite(c.routine);
  // 0 when the words moved, else the error code. A piece of no words (a
  // read-only file's KMAX is negative, so its 8-byte pieces past MRC are
  // empty) moves nothing and fails nothing: the loop goes on to the
  // extension file or ends in "outside written data". Taken for a failure,
  // it would set IERR to 1, which no caller takes for one: the caller would
  // read the zeros of its own array as the file's words.
  const auto engine = [&](std::int64_t indx, std::int64_t count, std::int64_t* at, std::int64_t& jpt) {
    if (count <= 0) return std::int64_t{0};
    const std::int64_t r = write ? IBWT02(indx, count, std::span<const std::int64_t>(at, count), jpt)
                                 : IBRD02(indx, count, std::span<std::int64_t>(at, count), jpt);
    if (r > 0) return std::int64_t{0};
    c.failingStatus = r;
    // A full disk may show in the result or only in the transfer status, so both are looked at.
    if (write && (r == kXferDiskFull || kaplState().xfer.status == kXferDiskFull)) return kMdNoSpace;
    // The 8-byte routines keep a negative IERR set by the engine; the 4-byte ones report a plain
    // -1.
    if (!isHalf(c.routine) && k.IERR < 0) return k.IERR;
    return std::int64_t{-1};
  };
  // Words 8-byte writes: one engine call within the one file.
  if (c.routine == Routine::MAWI02 || c.routine == Routine::MAWT02) return engine(INDX, n, words, JPT);
  // Reads stay in a file up to its last written word MRC, 4-byte writes up to its limit KMAX.
  const auto limit = [&](std::int64_t indx) { return c.routine == Routine::MAWS02 ? w(indx + kKmax) : w(indx); };
  // The number of words counted as lying in this file when the pointer is carried over to its
  // extension.
  const auto shift = [&](std::int64_t indx) {
    switch (c.routine) {
      case Routine::MARS02: return w(indx);
      case Routine::MAWS02: return w(indx + kKmax);
      default: return w(indx + kKmax) - 1;
    }
  };
  const auto pieceEnd = [&](std::int64_t indx) {
    switch (c.routine) {
      case Routine::MARS02: return w(indx);
      case Routine::MAWS02: return w(indx + kKmax);
      case Routine::MARD02: return std::min(w(indx + kKmax) - 1, w(indx));
      default: return w(indx + kKmax) - 1;
    }
  };
  std::int64_t done = 0;
  std::int64_t indx = INDX;
  // The bound on the hops ends the search even if the extension links form a circle.
  for (int hops = 0; hops <= kaplState().ctrl.NMDF + 1; ++hops) {
    const std::int64_t L = limit(indx);
    if (JPT <= L) {
      if (JPT + (n - done) - 1 <= L) return engine(indx, n - done, words + done, JPT);
      // The part that still lies in this file. For MARS02 with MRC = 100, JPT = 91 and 30 words
      // left, m = 10; the engine leaves JPT at 101 and 20 words go on to the extension.
      std::int64_t m = pieceEnd(indx) - JPT + 1;
      if (c.routine != Routine::MARS02 && c.routine != Routine::MAWS02 && JPT > w(indx + kKmax) + 1) m = 0;
      // The integer read's piece runs to KMAX - 1 whatever was asked for;
      // the engine refuses such a piece when it reaches past MRC + 1. The
      // refusal is kept, the piece itself is never longer than the request.
      if (c.routine == Routine::MARI02 && m > n - done && JPT - 1 + m > w(indx) + 1) {
        c.failingStatus = kXferBeyondEnd;
        return std::int64_t{-1};
      }
      m = std::clamp<std::int64_t>(m, 0, n - done);
      if (const std::int64_t r = engine(indx, m, words + done, JPT); r != 0) return r;
      done += m;
      if (done == n) return 0;
    }
    const std::int64_t link = w(indx + kExtension);
    if (link <= 0) return write ? writeLimitCode(indx) : kMdReadOutside;
    // Data in an extension begins after its first NWR words. In a 4-byte write with KMAX = 1000
    // and NWR = 50, word 1001 becomes 1001 + 50 - 1000 = 51.
    JPT += nwr() - shift(indx);
    indx = link;
  }
  return write ? writeLimitCode(indx) : kMdReadOutside;
}

// Where word JPT of a chain of files lies when writing 4-byte values.
bool mapForWrite(std::int64_t& indx, std::int64_t& jpt) {
  // Follows the chain with the same shift as a MAWS02 move, so that a word looked up here is the
  // one the write will reach. Both arguments are changed in place; false means that no file of the
  // chain has room for the word.
  for (int hops = 0; hops <= kaplState().ctrl.NMDF + 1; ++hops) {
    const std::int64_t kmax = w(indx + kKmax);
    if (jpt <= kmax) return true;
    const std::int64_t link = w(indx + kExtension);
    if (link <= 0) return false;
    jpt += nwr() - kmax;
    indx = link;
  }
  return false;
}

// Direct road: sector transfers of the n words from word pointer JPT.
std::int64_t directMove(Call& c, std::int64_t INDX, std::int64_t& JPT, std::int64_t n, std::int64_t* words,
                        std::int64_t capacity) {
  KaplState& s = kaplState();
  KaplCtrl& k = s.ctrl;
  KaplXfer& x = s.xfer;
  const bool write = isWrite(c.routine);
  const std::int64_t S = -w(INDX + kBlockSize);
  // Only a word that begins a sector is accepted: with S = 512 these are 1, 513, 1025 and so on.
  if ((JPT - 1) % S != 0) return kMdNotSectorStart;
  // Index of word 1 of the entry, where the slot's I/O packet begins.
  std::int64_t FID = INDX - 18;
  // The shared transfer state follows the move: pointer counts words from 0, position counts from
  // 1 in the array.
  x.INDX = INDX;
  x.left = n;
  x.pointer = JPT - 1;
  x.position = 1;
  std::int64_t pos = 0;
  std::int64_t left = n;
  // Writes move whole sectors from the array; the last one is padded here
  // so that no word beyond the caller's array is read.
  std::vector<std::int64_t> padded;
  if (write && (n % S != 0 || n > capacity)) {
    // The length is rounded up to whole sectors: 700 words with S = 512 become 1024, the last 324
    // of them zero.
    padded.assign(static_cast<std::size_t>((n + S - 1) / S * S), 0);
    std::copy_n(words, std::min(n, capacity), padded.begin());
    words = padded.data();
  }
  // A transfer may move fewer words than asked for; the loop then asks for the rest.
  while (left > 0) {
    std::int64_t& NWTR = w(INDX + kNwtr);
    if (NWTR == 0) {
      NWTR = left;
    } else if (NWTR > 0) {
      // An earlier transfer is still open, so its result is collected before a new one starts. A
      // negative result ends the call, while a count that differs from NWTR only gives a warning.
      const std::int64_t moved = ICHK00(w(INDX + kIndf), FID);
      if (moved < 0) {
        c.failingStatus = moved;
        return kMdDirectFailed;
      }
      if (moved != NWTR) {
        empty();
        kaplPrint(" *** WARNING FROM " + std::string(nameOf(c.routine)) + " ***");
        kaplPrint(std::string(c.routine == Routine::MAWS02 ? "     " : "      ") +
                  "Incomplete asynchronous transfer from MD-file" + rioEditInt(c.IFILE, 3) + " FILE IDENTIFIER" +
                  rioEditInt(FID, 8) + " STATUS=" + rioEditInt(moved, 8) + " NWTR=" + rioEditInt(NWTR, 8));
      }
      NWTR = left;
    }
    const std::int64_t address = JPT - 1;
    if (!write && address + left - 1 > w(INDX)) return kMdReadOutside;
    if (write && address + left - 1 > w(INDX + kKmax)) return writeLimitCode(INDX);
    x.traceCode = write ? 4 : 5;
    if (k.IPSWMD != 0) TRIO02(5);
    std::int64_t m = 0;
    if (write) {
      const std::int64_t span = (left + S - 1) / S * S;
      m = IOUT00(w(INDX + kIndf), left, std::span<const std::int64_t>(words + pos, span), address, FID);
    } else {
      m = IINP00(w(INDX + kIndf), left, std::span<std::int64_t>(words + pos, left), address, FID);
    }
    if (m <= 0) {
      c.failingStatus = m;
      // Only the 8-byte routines turn a full disk into the no-space code; the 4-byte ones report
      // it as a failed direct transfer.
      const bool full = m == kDiskFull && !isHalf(c.routine);
      return full ? kMdNoSpace : kMdDirectFailed;
    }
    // A count that includes the padding is cut to the words asked for, so padding never enters JPT
    // or MRC.
    m = std::min(m, left);
    JPT += m;
    left -= m;
    pos += m;
    x.left = left;
    x.pointer = JPT - 1;
    x.position = pos + 1;
    // MRC only grows: writing again inside the written part leaves it alone.
    if (JPT - 1 > w(INDX)) w(INDX) = JPT - 1;
    NWTR = 0;
  }
  // The pointer goes on to the next sector start, ready for another direct call. With S = 512, JPT
  // = 701 becomes 1025, while 513 is a start already and stays.
  JPT = ((JPT - 2) / S) * S + S + 1;
  return 0;
}

// Memory road.
std::int64_t memoryMove(Call& c, std::int64_t INDX, std::int64_t JPT, std::int64_t n, std::int64_t* words) {
  const bool write = isWrite(c.routine);
  // Store position of word JPT: with word 1 at store position 5, word 3 is at 7.
  const std::int64_t first = JPT + w(INDX + kBase) - 1;
  if (!write && JPT + n - 1 > w(INDX)) return kMdReadOutside;
  if (write && JPT + n - 1 > w(INDX + kKmax)) return writeLimitCode(INDX);
  std::int64_t* store = storeWords(first, n);
  if (store == nullptr) return write ? writeLimitCode(INDX) : kMdReadOutside;
  if (write) {
    std::copy_n(words, n, store);
    if (JPT + n - 1 > w(INDX)) w(INDX) = JPT + n - 1;
    c.memoryWrite = true;
    // Store position just after the last word written, for the leaving trace.
    c.IPV = first + n;
  } else {
    std::copy_n(store, n, words);
  }
  return 0;
}

// Common checks of every routine; returns false after a failure report or
// for NW = 0.
bool commonStart(Call& c, std::int64_t& NSPI) {
  KaplCtrl& k = kaplState().ctrl;
  enterTrace(c);
  // IFILE counts from 1, so this is the last word of its entry. The index is used only once IFILE
  // has been checked.
  c.INDX = kEntryLength * c.IFILE;
  if (c.IFILE <= 0 || c.IFILE > k.NMDF) {
    c.INDX = 0;
    fail(c, kMdBadArgument);
    return false;
  }
  if (c.NW < 0) {
    fail(c, kMdBadArgument);
    return false;
  }
  // A transfer of nothing is no error: IERR and the pointer stay as they are, and no leaving line
  // is written.
  if (c.NW == 0) return false;
  if (c.IPT <= 0 || c.IPT > kMaxPointer || c.NW > kMaxPointer) {
    fail(c, kMdBadArgument);
    return false;
  }
  // Only MAWS02 tests the protection this early; the 8-byte writes meet it in the KMAX test of
  // itemTransfer.
  if (c.routine == Routine::MAWS02 && w(c.INDX + kKmax) < 0) {
    fail(c, kMdWriteProtected);
    return false;
  }
  // Number of 4-byte values per word, 2 unless the parameter says otherwise. A value other than 1
  // or 2 stops only the 4-byte routines.
  NSPI = 2;
  IDHS00("NSPI", NSPI, kParmGet);
  if (isHalf(c.routine) && NSPI != 1 && NSPI != 2) {
    fail(c, kMdBadArgument);
    return false;
  }
  return true;
}

// The words of one transfer, zeroed. Most transfers move a record's few
// words: those stay on the stack instead of costing an allocation each.
class TransferWords {
 public:
  // Up to 64 words use the member array, 65 or more the vector. Either way they start as zeros, so
  // a word the transfer did not fill holds no stray data.
  explicit TransferWords(std::int64_t n) {
    const auto count = static_cast<std::size_t>(std::max<std::int64_t>(n, 0));
    if (count <= small_.size()) {
      std::fill_n(small_.begin(), count, 0);
      data_ = small_.data();
    } else {
      large_.assign(count, 0);
      data_ = large_.data();
    }
  }
  // data_ may point into the object's own small_, so a copy would point into the array of another
  // object.
  TransferWords(const TransferWords&) = delete;
  TransferWords& operator=(const TransferWords&) = delete;
  std::int64_t* data() { return data_; }

 private:
  std::array<std::int64_t, 64> small_;
  std::vector<std::int64_t> large_;
  std::int64_t* data_ = nullptr;
};

// 8-byte items: MARI02, MARD02, MAWI02, MAWT02 on `bytes` (NW x R words).
void itemTransfer(Call& c, std::int64_t& IPT, unsigned char* bytes, std::int64_t capacityWords) {
  const std::int64_t INDX = c.INDX;
  // Words per item; every pointer and count of the caller is multiplied by it.
  const std::int64_t R = w(INDX + kPrecision) % 1000;
  if (R <= 0) return fail(c, kMdBadControl);
  // Dividing the limit instead of multiplying the arguments makes the test itself free of
  // overflow.
  if (IPT - 1 > kMaxPointer / R || c.NW > kMaxPointer / R) return fail(c, kMdBadArgument);
  // With R = 2, IPT = 5 and NW = 3 the words 9 to 14 are moved, and JPT = 15 afterwards gives the
  // new IPT = 14 / 2 + 1 = 8.
  const std::int64_t JPT0 = (IPT - 1) * R + 1;
  const std::int64_t NWT = c.NW * R;
  if (NWT > capacityWords) return fail(c, kMdBadArgument);
  const bool write = isWrite(c.routine);
  // Tested before a word moves, so a write that does not fit leaves the file unchanged. MAWI02
  // gives one code for all cases, MAWT02 tells a full, closed and protected file apart.
  if (write && JPT0 + NWT - 1 > w(INDX + kKmax)) {
    return fail(c, c.routine == Routine::MAWI02 ? kMdWriteOutside : writeLimitCode(INDX));
  }
  TransferWords words(NWT);
  if (write) std::memcpy(words.data(), bytes, static_cast<std::size_t>(8 * NWT));
  const std::int64_t blockSize = w(INDX + kBlockSize);
  std::int64_t JPT = JPT0;
  std::int64_t r = 0;
  std::int64_t newIPT = 0;
  if (blockSize > 0) {
    r = bufferedMove(c, INDX, JPT, NWT, words.data());
    newIPT = (JPT - 1) / R + 1;
  } else if (blockSize == 0) {
    r = memoryMove(c, INDX, JPT, NWT, words.data());
    // memoryMove takes JPT by value, so the words moved are added here; the other two roads
    // advance JPT themselves.
    newIPT = (JPT + NWT - 1) / R + 1;
  } else {
    r = directMove(c, INDX, JPT, NWT, words.data(), NWT);
    newIPT = (JPT - 1) / R + 1;
  }
  // The caller's array and IPT are touched only past this point, so a failed read changes neither.
  if (r != 0) return fail(c, r);
  if (!write) std::memcpy(bytes, words.data(), static_cast<std::size_t>(8 * NWT));
  IPT = newIPT;
  leaveTrace(c, IPT, false);
}

// 4-byte values: MARS02, MAWS02 on `bytes` (NW x 4 bytes).
void halfTransfer(Call& c, std::int64_t& IPT, unsigned char* bytes, std::int64_t NSPI) {
  const std::int64_t INDX = c.INDX;
  const std::int64_t NW = c.NW;
  const bool write = isWrite(c.routine);
  const std::int64_t JPT0 = (IPT - 1) / NSPI + 1;
  // The words that hold the values: NSPI = 2, IPT = 4 and NW = 3 mean values 4 to 6, hence JPT0 =
  // 2 and NWW = 7 / 2 - 2 + 1 = 2.
  const std::int64_t NWW = NSPI != 1 ? (IPT + NW) / NSPI - JPT0 + 1 : NW;
  const std::int64_t blockSize = w(INDX + kBlockSize);
  // Offset in bytes of the first value within the first word. The direct
  // road moves whole words and begins at the first half of word JPT.
  const std::int64_t skip = (blockSize < 0 || NSPI == 1) ? 0 : 4 * ((IPT - 1) % NSPI);
  const auto valueBytes = static_cast<std::size_t>(4 * NW);
  TransferWords words(NWW);
  auto* raw = reinterpret_cast<unsigned char*>(words.data());
  const std::size_t room = static_cast<std::size_t>(8 * NWW) - static_cast<std::size_t>(skip);
  if (write) {
    // Half-filled first and last words keep their other half.
    const std::int64_t lastJpt = JPT0 + NWW - 1;
    const bool firstHalf = skip > 0;
    // With two values per word, the last word is half filled when the last value has an odd
    // number: IPT = 4 and NW = 2 end at value 5, so value 6 must be kept.
    const bool lastHalf = NSPI != 1 && blockSize >= 0 && (IPT + NW) % NSPI == 0;
    // Reads the present contents of one word. A word past MRC, or one that cannot be read, counts
    // as zero.
    auto fetch = [&](std::int64_t jpt, std::int64_t& into) {
      into = 0;
      if (blockSize == 0) {
        if (jpt <= w(INDX))
          if (const std::int64_t* p = storeWords(jpt + w(INDX + kBase) - 1, 1)) into = *p;
        return;
      }
      std::int64_t indx = INDX;
      std::int64_t j = jpt;
      if (!mapForWrite(indx, j) || j > w(indx)) return;
      std::int64_t v = 0;
      if (IBRD02(indx, 1, std::span<std::int64_t>(&v, 1), j) == 1) into = v;
    };
    // The old words must be in place before the new values are copied over them; the other way
    // round the fetch would wipe out new values.
    if (firstHalf) fetch(JPT0, words.data()[0]);
    if (lastHalf && (!firstHalf || NWW > 1)) fetch(lastJpt, words.data()[NWW - 1]);
    if (NSPI == 1) {
      // With one value per word each value takes the first 4 bytes of its word, and the other 4
      // stay zero.
      for (std::int64_t i = 0; i < NW; ++i) std::memcpy(raw + 8 * i, bytes + 4 * i, 4);
    } else {
      std::memcpy(raw + skip, bytes, std::min(valueBytes, room));
    }
  }
  std::int64_t JPT = JPT0;
  std::int64_t r = 0;
  if (blockSize > 0) {
    // A file whose KMAX is not positive is refused here, before its extension link could be
    // followed.
    if (write && JPT0 + NWW - 1 > w(INDX + kKmax) && w(INDX + kKmax) <= 0) r = writeLimitCode(INDX);
    else r = bufferedMove(c, INDX, JPT, NWW, words.data());
  } else if (blockSize == 0) {
    r = memoryMove(c, INDX, JPT, NWW, words.data());
  } else {
    r = directMove(c, INDX, JPT, NWW, words.data(), NWW);
  }
  if (r != 0) return fail(c, r);
  if (!write && NSPI == 1) {
    for (std::int64_t i = 0; i < NW; ++i) std::memcpy(bytes + 4 * i, raw + 8 * i, 4);
  } else if (!write) {
    std::memcpy(bytes, raw + skip, std::min(valueBytes, room));
  }
  // The direct road ends on a sector start, which gives the first value of that word: JPT = 513
  // becomes 1025 with two values per word. Otherwise the pointer stays counted from the first
  // file, even when the move ended in an extension.
  IPT = blockSize < 0 ? (JPT - 1) * NSPI + 1 : IPT + NW;
  leaveTrace(c, IPT, false);
}

// Common body of the 4-byte routines; capacity is the caller's array length in values. A positive
// IERR is only a warning and does not stop the call.
void halfRoutine(Routine routine, std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, unsigned char* bytes,
                    std::int64_t capacity) {
  KaplState& s = kaplState();
  if (s.ctrl.IERR < 0) return;
  Call c{routine, IFILE, IPT, NW};
  std::int64_t NSPI = 2;
  if (commonStart(c, NSPI)) {
    if (NW > capacity) fail(c, kMdBadArgument);
    else halfTransfer(c, IPT, bytes, NSPI);
  }
  s.cdDirection = 2;
}

// Integer conversion for files that keep their integers as 4-byte values.
bool convertsIntegers(std::int64_t INDX, std::int64_t NSPI) { return w(INDX + kPrecision) / 1000 == 1 && NSPI != 1; }

// Common body of the 8-byte routines. Integer calls on files with 4-byte integers go through
// halfRoutine and a converted copy, all others straight to itemTransfer.
void itemRoutine(Routine routine, std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, unsigned char* bytes,
                 std::int64_t capacity) {
  KaplState& s = kaplState();
  KaplCtrl& k = s.ctrl;
  if (k.IERR < 0) return;
  Call c{routine, IFILE, IPT, NW};
  std::int64_t NSPI = 2;
  if (!commonStart(c, NSPI)) {
    s.cdDirection = 2;
    return;
  }
  // A precision word of 1001 asks for conversion, 2001 does not; MARD02 and MAWT02 never convert.
  if ((routine == Routine::MARI02 || routine == Routine::MAWI02) && convertsIntegers(c.INDX, NSPI)) {
    if (NW > kConversionSize) {
      fail(c, kMdCannotConvert);
      s.cdDirection = 2;
      return;
    }
    if (NW > capacity) {
      fail(c, kMdBadArgument);
      s.cdDirection = 2;
      return;
    }
    std::vector<std::int32_t> values(static_cast<std::size_t>(NW));
    // The half routine works on a copy of the pointer, so IPT moves only when the whole conversion
    // has succeeded.
    std::int64_t ip = IPT;
    if (routine == Routine::MARI02) {
      halfRoutine(Routine::MARS02, IFILE, ip, NW, reinterpret_cast<unsigned char*>(values.data()), NW);
      if (k.IERR == 0)
        for (std::int64_t i = 0; i < NW; ++i) {
          // Widening keeps the sign: a stored -1 is read as -1.
          const std::int64_t v = values[static_cast<std::size_t>(i)];
          std::memcpy(bytes + 8 * i, &v, 8);
        }
    } else {
      for (std::int64_t i = 0; i < NW; ++i) {
        std::int64_t v = 0;
        std::memcpy(&v, bytes + 8 * i, 8);
        // Only the low 32 bits are stored: 2^32 + 5 is written as 5.
        values[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
      }
      halfRoutine(Routine::MAWS02, IFILE, ip, NW, reinterpret_cast<unsigned char*>(values.data()), NW);
    }
    if (k.IERR == 0) {
      IPT = ip;
      leaveTrace(c, IPT, false);
    } else {
      // The inner call has already reported under its own name; this adds the report of the
      // routine the caller used, with the same code.
      fail(c, k.IERR);
    }
    s.cdDirection = 2;
    return;
  }
  itemTransfer(c, IPT, bytes, capacity);
  s.cdDirection = 2;
}

}  // namespace

// Reads NW integer items from item IPT on and moves IPT past them. A call that fails leaves A and
// IPT unchanged.
void MARI02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<std::int64_t> A) {
  itemRoutine(Routine::MARI02, IFILE, IPT, NW, reinterpret_cast<unsigned char*>(A.data()),
              static_cast<std::int64_t>(A.size()));
}

void MARD02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<double> A) {
  itemRoutine(Routine::MARD02, IFILE, IPT, NW, reinterpret_cast<unsigned char*>(A.data()),
              static_cast<std::int64_t>(A.size()));
}

void MAWI02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<const std::int64_t> A) {
  // The bytes are only read on a write.
  itemRoutine(Routine::MAWI02, IFILE, IPT, NW,
              const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(A.data())),
              static_cast<std::int64_t>(A.size()));
}

// Writes doubles bit for bit. Unlike MAWI02 it ignores the file's 4-byte integer setting.
void MAWT02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<const double> A) {
  itemRoutine(Routine::MAWT02, IFILE, IPT, NW,
              const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(A.data())),
              static_cast<std::int64_t>(A.size()));
}

void MARS02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<float> A) {
  halfRoutine(Routine::MARS02, IFILE, IPT, NW, reinterpret_cast<unsigned char*>(A.data()),
                 static_cast<std::int64_t>(A.size()));
}

void MAWS02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<const float> A) {
  halfRoutine(Routine::MAWS02, IFILE, IPT, NW,
                 const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(A.data())),
                 static_cast<std::int64_t>(A.size()));
}

// Integer twin of MARS02: the same 4 bytes per value are moved without conversion, and traces and
// error reports carry the name MARS02.
void mdReadValues(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<std::int32_t> A) {
  halfRoutine(Routine::MARS02, IFILE, IPT, NW, reinterpret_cast<unsigned char*>(A.data()),
                 static_cast<std::int64_t>(A.size()));
}

// Integer twin of MAWS02, under whose name it reports. Neighbouring values that share a first or
// last word with the written ones are kept, except on the direct road, which writes whole words.
void mdWriteValues(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<const std::int32_t> A) {
  halfRoutine(Routine::MAWS02, IFILE, IPT, NW,
                 const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(A.data())),
                 static_cast<std::int64_t>(A.size()));
}

}  // namespace liskavor
