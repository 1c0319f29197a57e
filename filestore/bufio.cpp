/*
 * Moves runs of words between a caller's array and a file, block by block, through the shared
 * buffer pool or directly. Each engine loops over the words still left: it asks IBTS02 whether a
 * buffer holds the current block, copies if so, and otherwise chooses a direct transfer or a
 * buffer from IBGT02. Position and remaining count live in the shared transfer record, so tracing
 * can show progress. A buffer gets its address and owner before it enters the hash table, and a
 * positive owner marks it as changed. After the last word an engine may start one early
 * write-back, which a later pool call collects.
 */
#include "filestore/bufio.h"

#include <algorithm>
#include <string>
#include <vector>

#include "filestore/bufpool.h"
#include "filestore/kaplctrl.h"
#include "filestore/kaplmsg.h"
#include "filestore/slots.h"

namespace liskavor {

namespace {

// Words of a file's entry, relative to its INDX.
constexpr std::int64_t kPending = -7;
constexpr std::int64_t kBlockSize = -5;
constexpr std::int64_t kSlot = -3;

KaplState& st() { return kaplState(); }
std::int64_t& w(std::int64_t k) { return kaplState().word(k); }
// Word 0 of the work array holds the entry length. INDX is the last word of an entry, so INDX -
// C() + 1 is its first.
std::int64_t C() { return kaplState().ctrl.KAPLWORK[0]; }

std::span<std::int64_t> blockData(std::int64_t node) {
  const std::int64_t nwr = st().ctrl.NWR;
  return {st().words(node + kNodeData, nwr), static_cast<std::size_t>(nwr)};
}

// A valid INDX is a multiple of the entry length and lies below the hash table. The test keeps a
// bad argument from treating table slots or buffers as a file entry.
bool validEntry(std::int64_t INDX) {
  const KaplState& s = kaplState();
  return INDX >= kEntryLength && INDX % kEntryLength == 0 && INDX < s.ctrl.IXHASH && s.ctrl.IXHASH > 0;
}

// Whether a direct transfer may start at word pointer p of the file.
bool permittedStart(std::int64_t INDX, std::int64_t p) {
  // A block size of 1 or less falls back to the pool's own block length. With a block size of 512,
  // p = 1024 passes and p = 1100 does not.
  const std::int64_t bs = w(INDX + kBlockSize);
  if (bs <= 1) return p % st().ctrl.NWR == 0;
  return p % bs == 0;
}

float fileSizeGb(std::int64_t address) {
  const KaplState& s = kaplState();
  // Integer division turns words into units of 1024 words, and one more unit covers the remainder.
  // With NWR = 1024 and NBYIN = 8, address 134216704 gives 131072 units, or 1048584 after the
  // extra 8, which prints as 1.000.
  const double bytes = static_cast<double>((address + s.ctrl.NWR) / 1024) * static_cast<double>(s.parm.NBYIN) +
                       static_cast<double>(s.parm.NBYIN);
  return static_cast<float>(bytes / 1048576.0);
}

void errorWritingLine(std::int64_t INDX, std::int64_t address, std::int64_t length) {
  kaplWrline(" *** Error writing to file" + rioEditInt(INDX / C(), 2) + " at pointer" + rioEditInt(address, 20) + " length" +
             rioEditInt(length, 10) + " file size" + rioEditFixed(fileSizeGb(address), 8, 3) + "GB");
}

// Returns a buffer that was set up for a block which could not be read to
// the free chain, so that the pool never serves a block it does not hold.
void releaseBuffer(std::int64_t node) {
  // The hash slot is computed from the owner and the address, so the removal must come before both
  // are cleared.
  poolHashRemove(node);
  w(node + kNodeLad) = 0;
  w(node + kNodeOwner) = 0;
  w(node + kNodeStamp) = 0;
  poolUnlink(node);
  poolPushBack(st().ctrl.IXHASH, node);
}

// The counter rises by one per use, so a smaller stamp means a buffer left untouched for longer.
// The choice of a buffer to steal rests on this comparison.
void stamp(std::int64_t node) {
  KaplXfer& x = st().xfer;
  w(node + kNodeStamp) = x.ICLOCK;
  ++x.ICLOCK;
}

// Reads block LAD of the file into buffer E: whole, partly (the rest IZERO)
// or not at all (end of data). Returns false on a read error.
bool readBlock(std::int64_t INDX, std::int64_t E, std::int64_t LAD) {
  const std::int64_t nwr = st().ctrl.NWR;
  std::span<std::int64_t> data = blockData(E);
  // A count below NWR is accepted as the end of the data. With NWR = 1024 and m = 300, words 300
  // to 1023 of the buffer become IZERO, so old contents of the buffer cannot show through.
  std::int64_t m = IINP00(w(INDX + kSlot), nwr, data, LAD, INDX - C() + 1);
  if (m == kEndOfData) m = 0;
  if (m < 0 || m > nwr) return false;
  std::fill(data.begin() + m, data.end(), st().parm.IZERO);
  return true;
}

// Brings the blocks that follow block LAD of file INDX into buffers with one
// transfer, when the file is being read front to back (the block before LAD
// is in the pool too). Only buffers that can be taken without writing
// anything are used, so that a failure of the disk is met, and reported, by
// the transfer that needs the block; a read that fails here leaves the
// buffers free and the blocks to be read when asked for.
void readAhead(std::int64_t INDX, std::int64_t LAD, std::int64_t current) {
  KaplState& s = st();
  KaplCtrl& c = s.ctrl;
  const std::int64_t NWR = c.NWR;
  // Block 0 has no predecessor and is not extended. A pending write also stops the read-ahead,
  // because taking a buffer could then have to finish that write first.
  if (INDX > c.NMDF * C() || LAD < NWR || w(INDX + kPending) != 0 || poolFind(INDX, LAD - NWR) == 0) return;
  const std::int64_t slot = w(INDX + kSlot);
  // Words on disk: the slot's length word, when it is known.
  const std::int64_t onDisk = w(slot);
  const std::int64_t limit = std::min(w(INDX), onDisk);
  // At most a quarter of the pool goes to one read-ahead, so that a long sequential read does not
  // push out everything else.
  const std::int64_t most = std::min<std::int64_t>(kPoolRunBlocks, c.NRBUF / 4);
  std::int64_t nodes[kPoolRunBlocks];
  std::int64_t n = 0;
  for (std::int64_t b = LAD + NWR; n < most && b < limit; b += NWR) {
    // The run must stay contiguous for a single transfer, so it ends at the first block the pool
    // already holds.
    if (poolFind(INDX, b) != 0) break;
    // The victim is inspected before IBGT02 takes it. The run ends if it is the buffer just
    // filled, holds a changed block, or belongs to a file with a pending write.
    const std::int64_t V = poolNextVictim();
    const std::int64_t owner = std::abs(w(V + kNodeOwner));
    if (V == current || w(V + kNodeOwner) > 0 || (owner != 0 && w(owner - 7) != 0)) break;
    // In a small pool the oldest buffer may be one this run has already claimed; taking it again
    // would put two blocks into one buffer.
    if (std::find(nodes, nodes + n, V) != nodes + n) break;
    const std::int64_t E = IBGT02(INDX, b, 0, 0);
    if (E < 0) break;
    w(E + kNodeLad) = b;
    w(E + kNodeOwner) = -INDX;
    poolHashInsert(E);
    stamp(E);
    nodes[n++] = E;
  }
  if (n == 0) return;
  std::span<std::int64_t> pieces[kPoolRunBlocks];
  for (std::int64_t i = 0; i < n; ++i) pieces[i] = blockData(nodes[i]);
  const std::int64_t m = slotTransferRun(false, slot, std::span(pieces, static_cast<std::size_t>(n)), LAD + NWR,
                                         INDX - C() + 1);
  for (std::int64_t i = 0; i < n; ++i) {
    if (m < 0) {
      releaseBuffer(nodes[i]);
      continue;
    }
    // The total is split over the pieces in order. With NWR = 1024 and m = 2500, three buffers get
    // 1024, 1024 and 452 words, and the rest of the third becomes IZERO.
    const std::int64_t got = std::clamp<std::int64_t>(m - i * NWR, 0, NWR);
    std::fill(pieces[i].begin() + got, pieces[i].end(), s.parm.IZERO);
  }
}

// The early write-back of the option LASY: the file's least recently used
// changed buffer leaves the chain and is written; the write stays pending
// until a pool routine ends it.
std::int64_t earlyWriteBack(std::int64_t INDX) {
  KaplState& s = st();
  if (!s.parm.LASY || INDX > s.ctrl.NMDF * C() || w(INDX + kPending) != 0) return 0;
  const std::int64_t first = w(INDX - 1);
  const std::int64_t T = w(INDX - 2);
  // Nothing is written when the chain is empty, holds a single buffer, or ends in an unchanged
  // one. An empty chain links back to INDX itself, which the comparisons with INDX catch.
  if (first <= INDX || T <= INDX || first == T || w(T + kNodeOwner) <= 0) return 0;
  poolUnlink(T);
  // Negative links show that the buffer is outside its chain; poolEndPending tests for this before
  // it links the buffer in again.
  w(T + kNodeBack) = -INDX;
  w(T + kNodeForward) = -INDX;
  w(INDX + kPending) = -T;
  const std::int64_t slot = w(INDX + kSlot);
  IBEG00(slot);
  const std::int64_t m = IOUT00(slot, s.ctrl.NWR, blockData(T), w(T + kNodeLad), INDX - C() + 1);
  if (m == s.ctrl.NWR) return 0;
  kaplPrint("     Error from finish of asyncronous transfer. IST=" + rioEditInt(m, 8) + rioEditInt(slot, 5) +
            rioEditInt(w(T + kNodeLad), 12));
  errorWritingLine(INDX, w(T + kNodeLad), s.ctrl.NWR);
  if (m == kDiskFull) {
    s.ctrl.IERR = kDiskFull;
    return kXferDiskFull;
  }
  return kXferEarlyWriteFailed;
}

void readFailure(std::int64_t INDX, std::int64_t NW, std::int64_t IP, std::int64_t status,
                 const std::vector<std::string>& further) {
  kaplPrint("");
  kaplPrint("");
  kaplPrint("");
  kaplPrint(" *** ERROR RETURN FROM IBRD02 ***");
  kaplPrint("");
  kaplPrint("     ERROR FLAG =" + rioEditInt(status, 3));
  for (const std::string& line : further) kaplPrint(line);
  kaplPrint("");
  kaplPrint("     INPUT ARGUMENTS : INDX=" + rioEditInt(INDX, 4) + " NW=" + rioEditInt(NW, 5) + " IP=" + rioEditInt(IP, 15));
}

void writeFailure(std::int64_t INDX, std::int64_t NW, std::int64_t IP, std::int64_t status,
                  const std::vector<std::string>& further) {
  kaplPrint("");
  kaplPrint("");
  kaplPrint(" *** ERROR RETURN FROM IBWT02 ***");
  kaplPrint("     ERROR FLAG =" + rioEditInt(status, 3));
  for (const std::string& line : further) kaplPrint(line);
  kaplPrint("     Input arguments: INDX=" + rioEditInt(INDX, 4) + " NW=" + rioEditInt(NW, 8) + " IP=" + rioEditInt(IP, 12));
}

// Trace code 3 makes TRIO02 print the transfer and its buffers whatever the trace switches say.
// The real code is put back afterwards.
void dump() {
  KaplXfer& x = st().xfer;
  const std::int64_t code = x.traceCode;
  x.traceCode = 3;
  TRIO02(3);
  x.traceCode = code;
}

// Applies to negative results of IBTS02 that are not node indices: a corrupt table keeps its own
// status, and the others come from ending a pending write.
std::int64_t lookupStatus(std::int64_t r) { return r == kHashCorrupt ? kXferHashCorrupt : kXferPendingFailed; }

}  // namespace

std::int64_t IBRD02(std::int64_t INDX, std::int64_t NW, std::span<std::int64_t> BUF, std::int64_t& IP) {
  KaplState& s = st();
  KaplCtrl& c = s.ctrl;
  KaplXfer& x = s.xfer;
  // The clock is carried over into the new record. Restarting it would make old buffers look newer
  // than those used from now on.
  x = KaplXfer{INDX, NW, IP - 1, 1, 0, 0, 2, x.ICLOCK};
  if (c.IPSWMD != 0) TRIO02(1);
  const auto fail = [&](std::int64_t status, std::vector<std::string> further = {}) {
    readFailure(INDX, NW, IP, status, further);
    return status;
  };
  if (NW < 0 || IP < 1 || NW > static_cast<std::int64_t>(BUF.size()) || !validEntry(INDX))
    return fail(kXferBadArguments);
  // With a length of 100 words, IP = 101 and NW = 1 still pass, while IP = 102 fails.
  if (IP - 1 + NW > w(INDX) + 1) return fail(kXferBeyondEnd);
  if (NW == 0) return 0;

  const std::int64_t NWR = c.NWR;
  const std::int64_t slot = w(INDX + kSlot);
  const std::int64_t countSlot = INDX - C() + 1;
  std::int64_t p = IP - 1;
  std::int64_t pos = 0;
  std::int64_t left = NW;
  auto copyFrom = [&](std::int64_t E, std::int64_t OFF) {
    const std::int64_t n = std::min(NWR - OFF, left);
    std::copy_n(s.words(E + kNodeData + OFF, n), n, BUF.begin() + pos);
    pos += n;
    p += n;
    left -= n;
    stamp(E);
    x.buffer = E;
    x.pointer = p;
    x.position = pos + 1;
    x.left = left;
    if (c.IPSWMD != 0) TRIO02(2);
  };

  while (left > 0) {
    const std::int64_t OFF = p % NWR;
    std::int64_t CNT = left;
    // A positive result is the buffer holding p. A negative node index means a later block is
    // held, and CNT has been cut to the words before it.
    const std::int64_t r = IBTS02(INDX, p, 0, CNT);
    if (r < 0 && !poolIsNode(-r)) return fail(lookupStatus(r));
    if (r > 0) {
      copyFrom(r, OFF);
      continue;
    }
    if (w(INDX + kPending) != 0) {
      if (poolEndPending(INDX) < 0) return fail(kXferPendingFailed);
      continue;
    }
    const std::int64_t dirtra = s.parm.DIRTRA;
    if (CNT >= dirtra && dirtra >= 0 && CNT >= NWR && permittedStart(INDX, p)) {
      // The direct part ends on a block boundary. With NWR = 1024, OFF = 512 and CNT = 3000, D is
      // 3072 - 512 = 2560, and the last 440 words are left for another pass.
      const std::int64_t D = (OFF + CNT) / NWR * NWR - OFF;
      std::int64_t done = 0;
      bool endOfData = false;
      while (done < D) {
        const std::int64_t m = IINP00(slot, D - done, BUF.subspan(static_cast<std::size_t>(pos + done)), p + done,
                                      countSlot);
        if (m == kEndOfData) {
          endOfData = true;
          break;
        }
        if (m <= 0) return fail(kXferDirectFailed);
        done += m;
        if (done < D) {  // a short read: the data on disk ends here
          endOfData = true;
          break;
        }
      }
      // A block among the words just read that the pool holds is newer than
      // the disk's copy.
      std::int64_t count = 0;
      for (std::int64_t E = w(INDX - 1); E > INDX && count < c.NRBUF; E = w(E + kNodeForward), ++count) {
        const std::int64_t lad = w(E + kNodeLad);
        // Only the overlap is copied. With p = 2048, done = 2048, NWR = 1024 and a buffer at 3072,
        // words 3072 to 4095 go to BUF from pos + 1024.
        const std::int64_t from = std::max(lad, p);
        const std::int64_t to = std::min(lad + NWR, p + done);
        if (from < to) std::copy_n(s.words(E + kNodeData + (from - lad), to - from), to - from,
                                   BUF.begin() + pos + (from - p));
      }
      pos += done;
      p += done;
      left -= done;
      x.pointer = p;
      x.position = pos + 1;
      x.left = left;
      // At the end of the data the block at p must go through a buffer, which supplies IZERO
      // words. Looping back instead would repeat the same direct read without moving p.
      if (!endOfData) continue;
      if (left == 0) break;
    }
    // Bring the current block into a buffer.
    const std::int64_t off = p % NWR;
    const std::int64_t LAD = p - off;
    const std::int64_t E = IBGT02(INDX, LAD, 0, 0);
    if (E < 0) {
      // A read can meet a full disk, since taking a buffer may first write another file's changed
      // block.
      if (E == kDiskFull)
        return fail(kXferDiskFull, {"     Unable to extend file size.", "     Buffer index" + rioEditInt(E, 8) +
                                                                           " File address" + rioEditInt(LAD, 12) +
                                                                           " MRC" + rioEditInt(w(INDX), 12)});
      return fail(kXferNoBuffer);
    }
    w(E + kNodeLad) = LAD;
    w(E + kNodeOwner) = -INDX;
    poolHashInsert(E);
    if (!readBlock(INDX, E, LAD)) {
      releaseBuffer(E);
      return fail(kXferBlockReadFailed);
    }
    copyFrom(E, off);
    readAhead(INDX, LAD, E);
  }
  // IP moves only after the whole loop has succeeded, but before the early write-back. A failure
  // there returns a negative status with IP already advanced.
  IP = p + 1;
  const std::int64_t early = earlyWriteBack(INDX);
  if (early < 0) return fail(early);
  return NW;
}

std::int64_t IBWT02(std::int64_t INDX, std::int64_t NW, std::span<const std::int64_t> BUF, std::int64_t& IP) {
  KaplState& s = st();
  KaplCtrl& c = s.ctrl;
  KaplXfer& x = s.xfer;
  x = KaplXfer{INDX, NW, IP - 1, 1, 0, 0, 1, x.ICLOCK};
  if (c.IPSWMD != 0) TRIO02(1);
  const auto fail = [&](std::int64_t status, std::vector<std::string> further = {}) {
    writeFailure(INDX, NW, IP, status, further);
    return status;
  };
  if (NW < 0 || IP < 1 || NW > static_cast<std::int64_t>(BUF.size()) || !validEntry(INDX))
    return fail(kXferBadArguments);
  if (NW == 0) return 0;

  const std::int64_t NWR = c.NWR;
  const std::int64_t slot = w(INDX + kSlot);
  const std::int64_t countSlot = INDX - C() + 1;
  std::int64_t p = IP - 1;
  std::int64_t pos = 0;
  std::int64_t left = NW;
  auto advance = [&](std::int64_t n) {
    pos += n;
    p += n;
    left -= n;
    // The file length only grows here; rewriting words inside the file leaves it as it was.
    w(INDX) = std::max(w(INDX), p);
    x.pointer = p;
    x.position = pos + 1;
    x.left = left;
  };
  auto copyInto = [&](std::int64_t E, std::int64_t OFF) {
    // The positive owner marks the block as changed, so that IBGT02 writes it back before giving
    // the buffer away.
    w(E + kNodeOwner) = INDX;
    const std::int64_t n = std::min(NWR - OFF, left);
    std::copy_n(BUF.begin() + pos, n, s.words(E + kNodeData + OFF, n));
    stamp(E);
    x.buffer = E;
    advance(n);
    if (c.IPSWMD != 0) TRIO02(2);
  };

  while (left > 0) {
    const std::int64_t OFF = p % NWR;
    const std::int64_t LAD = p - OFF;
    // The lookup starts at the block boundary, so OFF is added here and taken off again below.
    // With NWR = 1024, p = 1536, left = 4000 and a buffer at 4096, asked becomes 3072 and CNT
    // 2560.
    std::int64_t asked = OFF + left;
    const std::int64_t r = IBTS02(INDX, LAD, 0, asked);
    if (r < 0 && !poolIsNode(-r)) return fail(lookupStatus(r));
    if (r > 0) {
      copyInto(r, OFF);
      continue;
    }
    const std::int64_t CNT = asked - OFF;
    if (w(INDX + kPending) != 0) {
      if (poolEndPending(INDX) < 0) return fail(kXferPendingFailed);
      continue;
    }
    const std::int64_t L = w(INDX);
    if (L < 0) return fail(kXferNegativeLength);
    // L0 is the first block boundary at or above the old end: with NWR = 1024, lengths 0, 1, 1024
    // and 1025 give 0, 1024, 1024 and 2048.
    const std::int64_t L0 = L == 0 ? 0 : (L - 1) / NWR * NWR + NWR;
    const bool clearSkipped = s.parm.LZERO && LAD > L0;
    const std::int64_t dirtra = s.parm.DIRTRA;
    if (!clearSkipped && CNT >= dirtra && dirtra >= 0 && CNT >= NWR && permittedStart(INDX, p)) {
      const std::int64_t D = (OFF + CNT) / NWR * NWR - OFF;
      // Buffers of blocks that the direct write overwrites are dropped
      // unwritten.
      std::int64_t first = 0;
      for (;;) {
        // IBTS02 shortens the count it is given, so each pass starts again from the full D.
        std::int64_t n = D;
        const std::int64_t r2 = IBTS02(INDX, p, 0, n);
        if (r2 >= 0) {
          first = r2;
          break;
        }
        if (!poolIsNode(-r2)) return fail(lookupStatus(r2));
        const std::int64_t E = -r2;
        if (!poolHashRemove(E)) {
          return fail(kXferHashCorrupt, {"     Undetected error in hashing table." + rioEditInt(E, 8) +
                                             rioEditInt(w(E + kNodeLad), 12) + rioEditInt(w(E + kNodeOwner), 8) +
                                             rioEditInt(c.IXHASH, 8)});
        }
        w(E + kNodeLad) = 0;
        w(E + kNodeOwner) = 0;
        w(E + kNodeStamp) = 0;
        poolUnlink(E);
        poolPushBack(c.IXHASH, E);
      }
      if (first > 0) {
        copyInto(first, OFF);
        continue;
      }
      std::int64_t done = 0;
      while (done < D) {
        const std::int64_t m = IOUT00(slot, D - done, BUF.subspan(static_cast<std::size_t>(pos + done)), p + done,
                                      countSlot);
        if (m <= 0) {
          errorWritingLine(INDX, p + done, D - done);
          return fail(m == kDiskFull ? kXferDiskFull : kXferDirectFailed,
                      {"     Error from direct transfer. IST=" + rioEditInt(m, 8) + " INDF=" + rioEditInt(slot, 5) + " IP=" +
                       rioEditInt(p + done, 12) + " NO=" + rioEditInt(D - done, 8)});
        }
        done += m;
      }
      // The length and position move only when all D words are on the file; a failure in the loop
      // above leaves both unchanged.
      advance(D);
      continue;
    }
    // Through a buffer.
    const std::int64_t E = IBGT02(INDX, LAD, 0, 0);
    if (E < 0) return fail(E == kDiskFull ? kXferDiskFull : kXferNoBuffer);
    w(E + kNodeLad) = LAD;
    w(E + kNodeOwner) = -INDX;
    poolHashInsert(E);
    // A block that exists and is only partly overwritten is read first, or its other words would
    // be lost. A fully overwritten block, or one beyond the end, starts as IZERO without a read.
    if (LAD < L && (OFF > 0 || left < NWR)) {
      if (!readBlock(INDX, E, LAD)) {
        releaseBuffer(E);
        dump();
        return fail(kXferBlockReadFailed);
      }
    } else {
      std::span<std::int64_t> data = blockData(E);
      std::fill(data.begin(), data.end(), s.parm.IZERO);
    }
    w(E + kNodeOwner) = INDX;
    if (clearSkipped) {
      // The buffer holds IZERO words only; it clears every block skipped
      // between the old end of the file and this block.
      for (std::int64_t b = L0; b <= LAD - NWR; b += NWR) {
        const std::int64_t m = IOUT00(slot, NWR, blockData(E), b, countSlot);
        if (m == NWR) continue;
        releaseBuffer(E);
        if (m == kDiskFull) {
          c.IERR = kDiskFull;
          return fail(kXferDiskFull, {"     Unable to extend file. IST=" + rioEditInt(m, 8) + " INDF=" + rioEditInt(slot, 5) +
                                      " MRC=" + rioEditInt(w(INDX), 12) + " KMAX=" + rioEditInt(w(INDX - 4), 12)});
        }
        dump();
        errorWritingLine(INDX, b, NWR);
        return fail(kXferClearFailed, {"     Error clearing a block on file. IST=" + rioEditInt(m, 8) + " INDF=" +
                                       rioEditInt(slot, 5) + " L=" + rioEditInt(b, 10) + " NWR=" + rioEditInt(NWR, 8)});
      }
    }
    // The caller's words go in only now, because the clearing loop needs the buffer to be all
    // IZERO.
    copyInto(E, OFF);
  }
  IP = p + 1;
  const std::int64_t early = earlyWriteBack(INDX);
  if (early < 0) return fail(early);
  return NW;
}

void WCPY02(std::span<const std::int64_t> source, std::span<std::int64_t> target, std::int64_t N) {
  if (N <= 0) return;
  // The count is cut to the shorter of the two spans, so a too large N copies less and does not
  // run past either.
  const auto n = static_cast<std::size_t>(std::min<std::int64_t>(
      {N, static_cast<std::int64_t>(source.size()), static_cast<std::int64_t>(target.size())}));
  std::copy_n(source.begin(), n, target.begin());
}

std::int64_t IPAK02(std::int64_t INDX) {
  KaplState& s = st();
  KaplCtrl& c = s.ctrl;
  const std::int64_t C19 = C();
  // Only the reserve above the last main buffer may hold packets; the
  // buffers below it must never pass for free positions.
  const std::int64_t S = c.NWR + 5;
  // This is the last data word of the last main buffer. With firstNode = 1000, three buffers and
  // NWR = 100, the last node is 1210 and the word is 1312.
  const std::int64_t lastWord =
      s.mainBuffers > 0 ? s.firstNode + (s.mainBuffers - 1) * S + c.NWR + 2 : c.NEXT - 1;
  for (std::int64_t v = c.LENGT; v - C19 + 1 > lastWord; v -= C19) {
    if (w(v - 8) != 0 || w(v - 2) != 0 || w(v - 1) != 0) continue;
    // The copy comes before the links are set, since it overwrites the link words of the new
    // packet with those of the old one.
    if (v != INDX) std::copy_n(s.words(INDX - C19 + 1, C19), C19, s.words(v - C19 + 1, C19));
    // The new packet goes in directly behind the head. If the chain was empty, oldFirst is INDX
    // itself and both links of the head end up at v.
    const std::int64_t oldFirst = w(INDX - 1);
    w(v - 2) = INDX;
    w(v - 1) = oldFirst;
    w(oldFirst - 2) = v;
    w(INDX - 1) = v;
    w(v - 8) = 0;
    return v;
  }
  kaplPrint(" *** ERROR FROM IPAK02 *** NO ROOM FOR A CONTROL PACKET ABOVE THE BUFFERS. INDX=" + rioEditInt(INDX, 8));
  return -1;
}

}  // namespace liskavor
