/*
 * Manages the buffers that hold file blocks, addressed as word indices of one work array and an
 * optional extended area. BUOP01 must run first: it places the hash table and links the buffers
 * into a free chain headed at IXHASH. IBTS02 then finds blocks through the table or a file's
 * chain, and IBGT02 supplies a buffer, writing back a changed block if it has to steal one. The
 * caller of IBGT02 fills in address and owner and enters the buffer in the table. An owner is
 * positive for a changed block, negative for an unchanged one and 0 for a free buffer.
 */
#include "filestore/bufpool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <span>
#include <string>

#include "filestore/kaplctrl.h"
#include "filestore/kaplmsg.h"
#include "filestore/slots.h"
#include "foundation/envlib.h"
#include "foundation/rtsup.h"

namespace liskavor {

namespace {

// Both buffer counts in BUOP01 subtract this reserve; IPAK02 later looks for room for second
// control packets above the buffers.
constexpr std::int64_t kReserveAbove = 199;  // words kept free above the last main buffer
constexpr std::int64_t kLinesPerHeader = 25;
// Names of the trace codes in the first column of a transfer line.
constexpr const char* kTraceNames[] = {"    ", "IBWT", "IBRD", "IERR", "MAWT", "MARD", "FLSH", "IAWT", "IARD", "ICHK"};

// Largest extended area asked for that we try to allocate (words).
constexpr std::int64_t kMaxExtendedWords = std::int64_t{1} << 40;

KaplState& st() { return kaplState(); }
std::int64_t& w(std::int64_t k) { return kaplState().word(k); }

// Word 0 holds the entry length, which is also the step between files: file j has its INDX at j *
// C().
std::int64_t C() { return kaplState().ctrl.KAPLWORK[0]; }
// The table size sits one word after IXHASH, and the slots themselves start at IXHASH + 3.
std::int64_t nwhash() { return w(kaplState().ctrl.IXHASH + 1); }

float fileSizeGb(std::int64_t address) {
  const KaplState& s = kaplState();
  // The size is counted in units of 1024 words plus one unit for the remainder, so the figure in
  // the messages is an approximation.
  const double bytes = static_cast<double>((address + s.ctrl.NWR) / 1024) * static_cast<double>(s.parm.NBYIN) +
                       static_cast<double>(s.parm.NBYIN);
  return static_cast<float>(bytes / 1048576.0);
}

void buop01Leaving() {
  if (st().ctrl.IPSWAL > 1) {
    kaplPrint("");
    kaplPrint("     LEAVING BUOP01");
  }
}

// Allocates the extended buffer area on the first layout of the state. The
// block comes from DYNALB; its buffers are numbered as work array words
// beyond KAPLWORK (a byte offset from word 1 that is a multiple of NBYIN),
// so that node indices stay positive and above every word of the work array
// wherever the allocator placed the block.
void layOutExtendedArea() {
  KaplState& s = st();
  if (s.extendedTried) return;
  // The flag is set before any attempt, so a refused or unsuitable area is not asked for again
  // when BUOP01 runs a second time.
  s.extendedTried = true;
  const std::int64_t nbyin = s.parm.NBYIN;
  if (nbyin <= 0) return;
  int R = 0;
  ENMSIZ("DHSBUF", R);
  // The environment value is in bytes and is divided into words; the larger of it and the
  // configured length wins. R = 8388608 with NBYIN = 8 asks for 1048576 words.
  if (R != 0) s.parm.LENEXT = s.parm.LENEXT <= 0 ? R / nbyin : std::max(s.parm.LENEXT, R / nbyin);
  const std::int64_t lenext = s.parm.LENEXT;
  if (lenext <= s.ctrl.NWR || lenext > kMaxExtendedWords) return;
  const std::int64_t offset = (s.workSize() + 8) * nbyin;
  // XF is the first node index. Two words before it belong to the area as well, for that node's
  // links. With a work size of 100000 and LENEXT = 50000, XF is 100011, XL is 150007, and the area
  // has 49999 words starting at 100009.
  const std::int64_t XF = offset / nbyin + 3;
  const std::int64_t XL = (offset + lenext * nbyin) / nbyin - 1;
  DYNOFFSET block = 0;
  // The block is addressed in whole words whatever NBYIN says.
  DYNALB(static_cast<std::ptrdiff_t>((XL - XF + 3) * 8), s.ctrl.KAPLWORK.data() + 1, block);
  if (block == 0) return;  // the allocator refused: no extended area, silently
  s.extOffset = block;
  s.extWords = XL - XF + 3;
  std::fill_n(s.extendedArea(), s.extWords, 0);
  s.extFirstWord = XF - 2;
  s.XF = XF;
  s.XL = XL;
  if ((XL - XF) / (s.ctrl.NWR + 5) <= 0) {
    kaplPrint("   * WARNING FROM BUOP01 * EXTENDED BUFFER AREA NOT ALLOCATED.");
    kaplPrint("     REQUESTED BYTES:" + rioEditInt(lenext * nbyin, 10) + "  GRANTED BYTES:" + rioEditInt(lenext * nbyin, 10));
  }
}

std::int64_t hitOn(std::int64_t INDX, std::int64_t E, std::int64_t& NW) {
  // If the buffer found is the one being written early, that write is finished first, so its links
  // and owner are in order before it moves.
  if (w(INDX - 7) == -E) {
    const std::int64_t status = poolEndPending(INDX);
    if (status < 0) {
      kaplPrint(" *** ERROR RETURN FROM IBTS02 ***");
      kaplPrint("     ERROR FLAG =" + rioEditInt(status, 3));
      kaplPrint(status == kDiskFull ? "     Unable to extend file size." : "     Wrong status from asynchronous IO ");
      kaplPrint("     Buffer index" + rioEditInt(E, 8) + " File address" + rioEditInt(w(E + kNodeLad), 12) + " MRC" +
                rioEditInt(w(INDX), 12));
      return -std::abs(status);
    }
  }
  // A buffer that is hit moves to the front of its chain. This keeps the chain ordered by use, so
  // stealCandidate needs to look only at the last buffer of each chain.
  poolUnlink(E);
  poolPushFront(INDX, E);
  NW = 0;
  return E;
}

// Borrows trace code 3, for which TRIO02 prints in full regardless of the switches, and then
// restores the transfer's own code.
void dumpTransfer(std::int64_t op) {
  KaplState& s = st();
  const std::int64_t code = s.xfer.traceCode;
  s.xfer.traceCode = 3;
  TRIO02(op);
  s.xfer.traceCode = code;
}

// Entry word p of the transfer's file, 0 when the transfer names no entry.
std::int64_t entryWord(std::int64_t INDX, std::int64_t p) {
  // Entry words count from 1, so p = kEntryLength is the word at INDX. The range test matters
  // because the engines trace a transfer before they have checked its INDX.
  const std::int64_t k = INDX - kEntryLength + p;
  if (INDX < kEntryLength || k < 1 || k > st().workSize()) return 0;
  return w(k);
}

// The least recently used buffer among the oldest of every chain; the
// first main buffer is always a candidate, and ties keep the earlier one.
std::int64_t stealCandidate() {
  KaplState& s = st();
  KaplCtrl& c = s.ctrl;
  // Starting from the first main buffer guarantees a candidate even if no chain offers one.
  std::int64_t E = c.NEXT;
  auto consider = [&](std::int64_t head) {
    const std::int64_t t = w(head + kNodeBack);
    // In an empty chain the back link is the head itself, which lies below NEXT and is skipped.
    // The strict comparison keeps the earlier buffer on a tie.
    if (t >= c.NEXT && w(t + kNodeStamp) < w(E + kNodeStamp)) E = t;
  };
  for (std::int64_t j = 1; j <= c.NMDF; ++j) {
    const std::int64_t indx = j * C();
    if (w(indx - 5) >= 0) consider(indx);
  }
  if (c.NCDF > 0) {
    consider(s.cd.INDXC);
    for (std::int64_t ia = 1; ia <= s.cd.NCDAC; ++ia) consider(s.cd.INDXC + s.cd.LDESC * ia);
  }
  return E;
}

// Writes changed buffer E of MD-file INDX together with the changed blocks
// of that file that follow it in the pool, as one transfer, and marks them
// all unchanged. Blocks written back in the order they were stolen lie one
// after the other on a file that grows at its end, so one call saves many.
// False when there is no run to write or its write failed: then nothing is
// marked, and the single write of E that follows reports the failure.
bool writeBackRun(std::int64_t INDX, std::int64_t E) {
  KaplState& s = st();
  KaplCtrl& c = s.ctrl;
  const std::int64_t NWR = c.NWR;
  if (INDX > c.NMDF * C()) return false;  // CD storage: block by block
  const std::int64_t LAD = w(E + kNodeLad);
  std::int64_t run[kPoolRunBlocks] = {E};
  std::int64_t n = 1;
  for (; n < kPoolRunBlocks; ++n) {
    // With LAD = 2048, NWR = 1024, changed blocks at 3072 and 4096 and an unchanged one at 5120,
    // the run is three blocks long and one transfer writes 3072 words.
    const std::int64_t next = poolFind(INDX, LAD + n * NWR);
    // Changed, and in its chain (not waiting for an early write-back).
    if (next <= 0 || w(next + kNodeOwner) != INDX || w(next + kNodeBack) <= 0) break;
    run[n] = next;
  }
  if (n < 2) return false;
  std::span<std::int64_t> pieces[kPoolRunBlocks];
  for (std::int64_t i = 0; i < n; ++i) pieces[i] = {s.words(run[i] + kNodeData, NWR), static_cast<std::size_t>(NWR)};
  if (c.IPSWMD != 0) TRIO02(1);
  const std::int64_t r = slotTransferRun(true, w(INDX - 3), std::span(pieces, static_cast<std::size_t>(n)), LAD,
                                         INDX - C() + 1);
  // A short transfer counts as a failure too. The owners stay positive, so no block passes for
  // written when it may not be.
  if (r != n * NWR) return false;
  for (std::int64_t i = 0; i < n; ++i) w(run[i] + kNodeOwner) = -INDX;
  return true;
}

}  // namespace

// Searches upward through odd numbers for a prime above T. T = 30 starts at 33, which 3 divides,
// then rejects 35 at divisor 5 and returns 37. Trial division goes one past the rounded square
// root, so rounding down cannot let a square through.
std::int64_t hashTableSize(std::int64_t T) {
  std::int64_t q = (T + 2) % 2 != 0 ? T + 2 : T + 3;
  for (;; q += 2) {
    const auto r = static_cast<std::int64_t>(std::lround(std::sqrt(static_cast<float>(q))));
    bool prime = true;
    for (std::int64_t d = 3; d <= r + 1; d += 2) {
      if (q % d == 0) {
        prime = false;
        break;
      }
    }
    if (prime) return q;
  }
}

void poolUnlink(std::int64_t node) {
  const std::int64_t back = w(node + kNodeBack);
  const std::int64_t forward = w(node + kNodeForward);
  // A buffer with an early write pending has negative links and no neighbours to join. Its links
  // are cleared all the same.
  if (back > 0 && forward > 0) {
    w(back + kNodeForward) = forward;
    w(forward + kNodeBack) = back;
  }
  w(node + kNodeBack) = 0;
  w(node + kNodeForward) = 0;
}

// The node must already be unlinked, because its old neighbours are not touched. In an empty chain
// the first node is the head, so the same four steps also set the head's back link.
void poolPushFront(std::int64_t head, std::int64_t node) {
  const std::int64_t first = w(head + kNodeForward);
  w(node + kNodeBack) = head;
  w(node + kNodeForward) = first;
  w(first + kNodeBack) = node;
  w(head + kNodeForward) = node;
}

// Takes an unlinked node, as poolPushFront does, but puts it where the oldest buffer of the chain
// belongs.
void poolPushBack(std::int64_t head, std::int64_t node) {
  const std::int64_t last = w(head + kNodeBack);
  w(node + kNodeBack) = last;
  w(node + kNodeForward) = head;
  w(last + kNodeForward) = node;
  w(head + kNodeBack) = node;
}

std::int64_t& poolSlot(std::int64_t INDX, std::int64_t LAD) {
  const std::int64_t n = nwhash();
  // With INDX = 38, LAD = 2048 and 37 slots, 2086 leaves remainder 14, so the slot is word IXHASH
  // + 17.
  const std::int64_t h = (INDX + LAD) % n;
  return w(st().ctrl.IXHASH + 3 + h);
}

// A slot is 0 when empty, a node index when one buffer uses it, and a negative count after a
// collision. A second buffer turns the index into -2 and a third into -3, so the single nodes can
// then be found only through their file's chain.
void poolHashInsert(std::int64_t node) {
  std::int64_t owner = w(node + kNodeOwner);
  if (owner < 0) owner = -owner;
  std::int64_t& slot = poolSlot(owner, w(node + kNodeLad));
  if (slot == 0) slot = node;
  else if (slot > 0) slot = -2;
  else slot -= 1;
}

// Undoes one insertion. A slot at -2 becomes -1, meaning one buffer remains but is not named, and
// then 0. The result is false when the slot is empty or names another buffer. Address and owner
// must still be those used for the insertion.
bool poolHashRemove(std::int64_t node) {
  std::int64_t owner = w(node + kNodeOwner);
  if (owner < 0) owner = -owner;
  std::int64_t& slot = poolSlot(owner, w(node + kNodeLad));
  if (slot == node) slot = 0;
  else if (slot < 0) slot += 1;
  else return false;
  return true;
}

// Separates node indices from error codes once a negative result has its sign turned. Before
// BUOP01 has set firstNode nothing passes as a node.
bool poolIsNode(std::int64_t value) {
  const KaplState& s = kaplState();
  return s.firstNode > 0 && value >= s.firstNode;
}

// Looks a block up without moving its buffer, ending a pending write or repairing a slot, unlike
// IBTS02. A buffer outside its chain can therefore be found only while its slot names it.
std::int64_t poolFind(std::int64_t INDX, std::int64_t LAD) {
  const KaplCtrl& c = st().ctrl;
  if (c.IXHASH <= 0 || nwhash() <= 0 || LAD < 0) return 0;
  const std::int64_t S = poolSlot(INDX, LAD);
  auto holds = [&](std::int64_t E) { return w(E + kNodeLad) == LAD && std::abs(w(E + kNodeOwner)) == INDX; };
  if (S == 0) return 0;
  // A positive slot has a single user, so a mismatch proves that the block is not in the pool.
  if (S > 0) return holds(S) ? S : 0;
  std::int64_t count = 0;
  for (std::int64_t E = w(INDX - 1); E > INDX && count < c.NRBUF; E = w(E + kNodeForward), ++count)
    if (holds(E)) return E;
  return 0;
}

// Makes the same first choice as IBGT02 with IBUF = 0 but changes nothing, so a caller can judge
// the buffer before taking it. IBGT02 may still switch to another buffer if the owner has a
// pending write.
std::int64_t poolNextVictim() {
  const std::int64_t IX = st().ctrl.IXHASH;
  if (w(IX - 1) > IX && w(IX - 2) > IX) return w(IX - 1);
  return stealCandidate();
}

std::int64_t poolEndPending(std::int64_t INDX) {
  const std::int64_t T = -w(INDX - 7);
  if (T <= 0) return 0;
  const std::int64_t slot = w(INDX - 3);
  const std::int64_t checked = ICHK00(slot, INDX - C() + 1);
  // Both calls are made before either status is tested. On failure the pending mark stays, and the
  // buffer keeps its changed owner.
  const std::int64_t waited = IWAT00(slot);
  st().xfer.status = checked;
  if (checked < 0) return checked;
  if (waited < 0) return waited;
  w(INDX - 7) = 0;
  // The block is now on the file, so the owner turns negative and the buffer can be reused without
  // another write.
  w(T + kNodeOwner) = -INDX;
  // The buffer was the file's least recently used one when it left the chain.
  if (w(T + kNodeBack) <= 0 || w(T + kNodeForward) <= 0) poolPushBack(INDX, T);
  return 0;
}

void BUOP01() {
  KaplState& s = st();
  KaplCtrl& c = s.ctrl;
  if (c.IPSWAL > 1) {
    kaplPrint("");
    kaplPrint("     ENTERING BUOP01");
  }
  s.xfer.ICLOCK = 1;
  if (c.NEXT <= 0) {
    // Nothing was laid out before the pool: start it on a cleared area, as
    // the other start-up steps do, so that word 0 keeps the entry length.
    c.KAPLWORK.clear(1, static_cast<std::size_t>(c.LENGT));
    c.NEXT = 1;
  }
  if (c.NWR <= 0) {
    c.IERR = kPoolTooSmall;
    kaplPrint(" *** ERROR NWR is wrong: " + rioEditInt(c.NWR, 8));
    buop01Leaving();
    return;
  }
  const std::int64_t NX = c.NEXT;
  const std::int64_t S = c.NWR + 5;

  layOutExtendedArea();
  const bool extended = s.extWords > 0;
  const std::int64_t NBX = extended ? (s.XL - s.XF + 1) / S : 0;

  // Each buffer costs NWR + 5 words plus about three hash slots, hence NWR + 8; extended buffers
  // need their slots here too. With LENGT = 100000, NX = 1000, NWR = 1024 and no extended area,
  // 98798 / 1032 gives 95.
  const std::int64_t NBM = (c.LENGT - 3 * std::max<std::int64_t>(NBX, 0) - (NX + 3) - kReserveAbove) / (c.NWR + 8);
  if (NBM < 3) {
    c.IERR = kPoolTooSmall;
    c.NRBUF = NBM;
    c.NEXT = NX + 3;
    kaplPrint("");
    kaplPrint("");
    kaplPrint("");
    kaplPrint(" *** ERROR RETURN FROM BUOP01 *** ERROR FLAG =" + rioEditInt(kPoolTooSmall, 3));
    kaplPrint("");
    kaplPrint("     Insufficient buffer area: LENGTH=" + rioEditInt(c.LENGT, 6) + " NEXT=" + rioEditInt(NX + 3, 5) +
              " LNGTBF=" + rioEditInt(S, 5));
    kaplPrint("     BUFFER AREA=" + rioEditInt(c.LENGT - NX - 3, 8) + " BUFFER SIZE=" + rioEditInt(c.NWR, 6) +
              " NUMBER OF BUFFERS=" + rioEditInt(NBM, 5));
    kaplPrint("");
    kaplPrint("     LEAVING BUOP01");
    return;
  }

  // About three slots per buffer keep collisions, and with them chain walks, rare. For 95 buffers
  // the search starts at 287 and ends at 293.
  const std::int64_t NWHASH = hashTableSize(3 * (std::max<std::int64_t>(NBX, 0) + NBM));
  c.IXHASH = NX + 2;
  const std::int64_t IX = c.IXHASH;
  // An empty chain is a head whose two links point to itself. The push routines rely on this and
  // have no special case for it.
  w(IX - 2) = IX;
  w(IX - 1) = IX;
  w(IX) = extended ? s.XF : 0;
  w(IX + 1) = NWHASH;
  std::fill_n(s.words(IX + 2, NWHASH + 1), NWHASH + 1, 0);
  s.NWHASH = NWHASH;
  if (c.IPSWAL >= 0)
    kaplPrint("     HASHING TABLE WITH " + rioEditInt(NWHASH, 6) + " ENTRIES AT INDEX" + rioEditInt(IX, 5));

  // The count is taken again with the real table size. Continuing the example, (100000 - 1298 -
  // 199) / 1029 is again 95.
  const std::int64_t NBMAIN = (c.LENGT - (NX + 5 + NWHASH) - kReserveAbove) / S;
  // The slots end at NX + 4 + NWHASH, and the next two words are the first buffer's links. In the
  // example the slots end at 1297 and the first node is 1300.
  c.NEXT = NX + 7 + NWHASH;
  s.firstNode = c.NEXT;
  s.mainBuffers = std::max<std::int64_t>(NBMAIN, 0);
  auto addBuffer = [&](std::int64_t node) {
    w(node + kNodeLad) = 0;
    w(node + kNodeOwner) = 0;
    w(node + kNodeStamp) = 0;
    poolPushBack(IX, node);
  };
  for (std::int64_t i = 1; i <= NBMAIN; ++i) addBuffer(c.NEXT + (i - 1) * S);
  c.NRBUF = s.mainBuffers;
  if (c.IPSWAL >= 0)
    kaplPrint("     BUFFER AREA=" + rioEditInt(c.LENGT - c.NEXT, 8) + " BUFFER SIZE=" + rioEditInt(c.NWR, 6) +
              " NUMBER OF BUFFERS=" + rioEditInt(NBMAIN, 5));

  // Extended buffers join the same free chain behind the main ones, so the main buffers are handed
  // out first. An area with fewer than three is left out.
  if (NBX >= 3) {
    for (std::int64_t i = 1; i <= NBX; ++i) addBuffer(s.XF + (i - 1) * S);
    c.NRBUF += NBX;
    if (c.IPSWAL >= 0) {
      kaplPrint("     EXTENDED BUFFER AREA=" + rioEditInt(s.XL - s.XF + 1, 12) + " BUFFER SIZE=" + rioEditInt(c.NWR, 6) +
                " NUMBER OF BUFFERS=" + rioEditInt(NBX, 5));
      kaplPrint("");
    }
  }
  buop01Leaving();
}

// Returns the buffer holding word IPM1 with NW = 0, or the negated index of the nearest held block
// ahead with NW cut to the words before it, or 0 if none is in range. Other negative values are
// errors, which callers tell apart with poolIsNode.
std::int64_t IBTS02(std::int64_t INDX, std::int64_t IPM1, std::int64_t /*unused*/, std::int64_t& NW) {
  KaplState& s = st();
  KaplCtrl& c = s.ctrl;
  const std::int64_t IX = c.IXHASH;
  const std::int64_t NWHASH = IX > 0 ? w(IX + 1) : 0;
  if (IX <= 0 || NWHASH <= 0 || c.NWR <= 0) {
    // The start-up guarantees both; without them no block can be found.
    if (IX <= 0 || NWHASH <= 0)
      kaplPrint(" *** ERROR Hashing table is corrupted. IXHASH:" + rioEditInt(IX, 8) + " NWHASH:" + rioEditInt(NWHASH, 8));
    if (c.NWR <= 0) kaplPrint(" *** ERROR NWR is wrong: " + rioEditInt(c.NWR, 8));
    return kHashCorrupt;
  }
  // Transfers complete before they return, so an early write-back still
  // marked pending is only collected here; its buffer is then back in the
  // file's chain, where the lookups below can find it.
  if (w(INDX - 7) < 0) {
    const std::int64_t status = poolEndPending(INDX);
    if (status < 0) return -std::abs(status);
  }
  const std::int64_t NWR = c.NWR;
  const std::int64_t OFF = IPM1 % NWR;
  const std::int64_t LAD0 = IPM1 - OFF;
  const std::int64_t h0 = (INDX + LAD0) % NWHASH;
  const std::int64_t S0 = w(IX + 3 + h0);

  auto holds = [&](std::int64_t E, std::int64_t lad) {
    return w(E + kNodeLad) == lad && std::abs(w(E + kNodeOwner)) == INDX;
  };

  // Needed when a slot holds only a collision count. It visits the file's buffers and keeps the
  // nearest one ahead, lowering NW each time so that a later buffer counts only if it is nearer
  // still.
  auto chainWalk = [&]() -> std::int64_t {
    std::int64_t count = 0;
    std::int64_t remembered = 0;
    std::int64_t E = w(INDX - 1);
    while (E > INDX) {
      // A chain cannot be longer than the pool, so a higher count means the links form a loop that
      // would otherwise not end.
      if (++count > c.NRBUF) {
        c.IERR = -2;
        kaplPrint("     ERROR RETURN FROM IBTS02 ERROR FLAG:" + rioEditInt(-2, 4));
        kaplPrint("     Chain of buffers is linked in loop. N:" + rioEditInt(count, 8));
        return 0;
      }
      const std::int64_t d = w(E + kNodeLad) - IPM1;
      if (d < NW && d + NWR > 0) {
        if (d <= 0) {
          // A slot at -1 has one remaining user. Naming it here lets the next lookup of this block
          // go straight to it.
          if (S0 == 0 || S0 == -1) w(IX + 3 + h0) = E;
          return hitOn(INDX, E, NW);
        }
        NW = d;
        remembered = -E;
      }
      E = w(E + kNodeForward);
    }
    if (E == INDX || E == 0) return remembered;
    c.IERR = -1;
    kaplPrint("     ERROR RETURN FROM IBTS02 ERROR FLAG:" + rioEditInt(-1, 4));
    kaplPrint("     A buffer in front of control packet. INDX:" + rioEditInt(INDX, 8) + " LAD:" + rioEditInt(E, 12));
    c.IPSWMD = 4;
    dumpTransfer(0);
    return 0;
  };

  if (S0 > 0 && holds(S0, LAD0)) return hitOn(INDX, S0, NW);
  if (S0 < 0) return chainWalk();
  // Checks the blocks ahead in ascending order. With NWR = 1024, IPM1 = 2148 and NW = 5000, OFF is
  // 100 and blocks 3072 to 6144 are tried; if 4096 is held, NW becomes 1948.
  for (std::int64_t k = 1; k * NWR < OFF + NW; ++k) {
    const std::int64_t LAD = LAD0 + k * NWR;
    const std::int64_t S = w(IX + 3 + (INDX + LAD) % NWHASH);
    if (S == 0) continue;
    if (S > 0) {
      if (!holds(S, LAD)) continue;
      NW = LAD - IPM1;
      return -S;
    }
    // A collision ahead does not show whose block is there, so the whole chain decides.
    return chainWalk();
  }
  return 0;
}

// LAD is the block the caller will put into the buffer; the caller sets it.
std::int64_t IBGT02(std::int64_t INDX, [[maybe_unused]] std::int64_t LAD, std::int64_t IBUF,
                    std::int64_t /*unused*/) {
  KaplState& s = st();
  KaplCtrl& c = s.ctrl;
  const std::int64_t IX = c.IXHASH;
  std::int64_t E = 0;
  if (IBUF > 0) {
    E = IBUF;
  } else if (w(IX - 1) > IX && w(IX - 2) > IX) {
    E = w(IX - 1);
    if (c.IPSWMD <= -4)
      kaplPrint(" IBGT02 FREE BUFFER: I=" + rioEditInt(INDX, 6) + " K=" + rioEditInt(w(E + kNodeOwner), 6) + " LAD=" +
                rioEditInt(E, 6) + rioEditInt(w(E + kNodeForward), 6) + rioEditInt(w(E + kNodeBack), 6));
  } else {
    E = stealCandidate();
    if (c.IPSWMD <= -4)
      kaplPrint(" IBGT02 STOLEN BUFFER: I=" + rioEditInt(INDX, 6) + " K=" + rioEditInt(w(E + kNodeOwner), 6) + " LAD=" +
                rioEditInt(E, 6) + rioEditInt(w(E + kNodeForward), 6) + rioEditInt(w(E + kNodeBack), 6));
  }

  std::int64_t owner = std::abs(w(E + kNodeOwner));
  // Ending the owner's early write puts buffer T back into its chain, already unchanged. If T is
  // no newer than E it is taken instead, which avoids a write of E.
  if (owner != 0 && w(owner - 7) != 0) {
    const std::int64_t T = -w(owner - 7);
    const std::int64_t status = poolEndPending(owner);
    if (status < 0) {
      kaplPrint(" *** ERROR RETURN FROM IBTS02 ***");
      kaplPrint("     ERROR FLAG =" + rioEditInt(status, 3));
      kaplPrint(status == kDiskFull ? "     Unable to extend file size." : "     Wrong status from asynchronous IO ");
      kaplPrint("     Buffer index" + rioEditInt(T, 8) + " File address" + rioEditInt(w(T + kNodeLad), 12) + " MRC" +
                rioEditInt(w(owner), 12));
      if (status == kDiskFull) {
        c.IERR = kDiskFull;
        kaplWrline(" *** Unable to extend file size to" + rioEditFixed(fileSizeGb(w(T + kNodeLad)), 8, 3) + "GB");
      }
      return -std::abs(status);
    }
    if (w(T + kNodeStamp) <= w(E + kNodeStamp)) E = T;
    owner = std::abs(w(E + kNodeOwner));
  }

  // Both words are saved first: poolUnlink clears the links, and writeBackRun turns the owner
  // negative.
  const std::int64_t ownerWord = w(E + kNodeOwner);
  const std::int64_t back = w(E + kNodeBack);
  poolUnlink(E);

  if (ownerWord > 0 && writeBackRun(owner, E)) {
    // Written with the changed blocks that follow it; the hashing slot
    // below still keys on the owner.
  } else if (ownerWord > 0) {
    if (c.IPSWMD != 0) TRIO02(1);
    const std::int64_t r =
        IOUT00(w(owner - 3), c.NWR, std::span<const std::int64_t>(s.words(E + kNodeData, c.NWR), c.NWR),
               w(E + kNodeLad), owner - C() + 1);
    // Only a full block counts as written; a short count is handled like an error, and the buffer
    // is not given away.
    if (r != c.NWR) {
      kaplPrint(" *** ERROR FROM IBGT02 *** ERROR WRITING BUFFER TO FILE" + rioEditInt(r, 10) + rioEditInt(w(E + kNodeLad), 10) +
                rioEditInt(c.NWR, 10));
      c.IPSWMD = 3;
      dumpTransfer(1);
      c.IPSWMD = 0;
      if (r == kDiskFull) c.IERR = kDiskFull;
      kaplWrline("     Error writing to file" + rioEditInt(owner / C(), 2) + " at pointer" + rioEditInt(w(E + kNodeLad), 20) +
                 " length" + rioEditInt(c.NWR, 10) + " file size" + rioEditFixed(fileSizeGb(w(E + kNodeLad)), 8, 3) + "GB");
      // The changed block stays with its file, so that nothing is lost and
      // the pool stays consistent for a later attempt.
      if (back > 0) poolPushBack(owner, E);
      return -std::abs(r);
    }
  }

  // The slot must be released while the old address and owner are still in the buffer. A free
  // buffer has owner 0 and was not in the table.
  if (ownerWord != 0 && !poolHashRemove(E)) {
    std::int64_t& slot = poolSlot(owner, w(E + kNodeLad));
    const std::int64_t h = (owner + w(E + kNodeLad)) % nwhash();
    kaplPrint(" IBGT02 Undetected error in hashing table." + rioEditInt(slot, 6) + rioEditInt(E, 6) + rioEditInt(h, 6) + rioEditInt(IX, 6));
    if (back > 0) poolPushBack(owner, E);
    HCHK02();
    return kHashCorrupt;
  }

  w(E + kNodeLad) = 0;
  w(E + kNodeOwner) = 0;
  w(E + kNodeStamp) = 0;
  // The buffer joins the new file's chain without an owner or a table entry. The caller must set
  // address and owner, call poolHashInsert, and release the buffer if filling it fails.
  poolPushFront(INDX, E);
  return E;
}

// Checks the pool in two passes: first that each slot naming a buffer matches that buffer's
// address and owner, then that each buffer in a checked chain is known to the table. It prints its
// findings and sets IERR for errors of the second pass.
void HCHK02() {
  KaplState& s = st();
  KaplCtrl& c = s.ctrl;
  const std::int64_t IX = c.IXHASH;
  const std::int64_t NWHASH = nwhash();
  std::int64_t active = 0;
  std::int64_t previous = 0;
  std::int64_t collisions = 0;
  std::int64_t unused = 0;
  bool failed = false;
  for (std::int64_t h = 0; h < NWHASH; ++h) {
    const std::int64_t E = w(IX + 3 + h);
    if (E == 0) {
      ++unused;
    } else if (E == -1) {
      ++previous;
    } else if (E < 0) {
      // A slot at -3 stands for three buffers. With 95 buffers, 60 active slots, one at -1 and one
      // at -3, the free count printed below is 31.
      collisions += -E;
    } else {
      ++active;
      const std::int64_t ic = (std::abs(w(E + kNodeOwner)) + w(E + kNodeLad)) % NWHASH;
      if (ic != h) {
        kaplPrint(" ERROR  HCHK02 Hash table entry is wrong.");
        kaplPrint("        IC =" + rioEditInt(ic, 6) + " is not equal to  IH =" + rioEditInt(h, 6));
        kaplPrint("        LAD=" + rioEditInt(E, 8) + " NRBUF=" + rioEditInt(w(E + kNodeOwner), 8) + " IBUF=" +
                  rioEditInt(w(E + kNodeLad), 12));
      }
    }
  }
  kaplPrint("     Hashing table size" + rioEditInt(NWHASH, 6));
  kaplPrint("     Active entries    " + rioEditInt(active, 6));
  kaplPrint("     Previous collision" + rioEditInt(previous, 6));
  kaplPrint("     Collision entries " + rioEditInt(collisions, 6));
  kaplPrint("     Unused entries    " + rioEditInt(unused, 6));
  kaplPrint("     Free Buffers      " + rioEditInt(c.NRBUF - (active + previous + collisions), 6));
  if (active + previous + collisions > c.NRBUF) kaplPrint(" ERROR  HCHK02 Number of Entries exceed Buffers.");

  if (c.IPSWMD > 2) {
    kaplPrint("");
    kaplPrint("     ENTERING HCHK02 : IFILE=" + rioEditInt(1, 5));
  }
  std::int64_t lastLength = 0;
  auto check = [&](std::int64_t INDX) {
    // Entries with both of these words 0, or with a negative word at INDX - 5, are skipped.
    if (w(INDX) == 0 && w(INDX - 4) == 0) return;
    if (w(INDX - 5) < 0) return;
    lastLength = w(INDX);
    if (w(INDX - 7) < 0) {
      const std::int64_t status = poolEndPending(INDX);
      if (status < 0) {
        c.IERR = -211;
        failed = true;
        kaplPrint(" *** Error from finish of asyncronous transfer. IST:" + rioEditInt(status, 6));
      }
    }
    std::int64_t count = 0;
    for (std::int64_t E = w(INDX - 1); E > INDX; E = w(E + kNodeForward)) {
      if (++count > c.NRBUF) {
        c.IERR = -204;
        failed = true;
        kaplPrint("     CHAIN OF BUFFERS IS LINKED IN LOOP. N:" + rioEditInt(count, 8));
        return;
      }
      std::int64_t& slot = poolSlot(INDX, w(E + kNodeLad));
      // A collided slot cannot name its buffers, so it is accepted as it is. A slot at -1 has just
      // one user left, and the chain shows which, so it is repaired.
      if (slot == E || slot < -1) continue;
      if (slot == -1) {
        slot = E;
        continue;
      }
      c.IERR = kHashCorrupt;
      failed = true;
      kaplPrint(" HCHK02 Undetected error in hashing table.");
      kaplPrint("        Hash value        " + rioEditInt((INDX + w(E + kNodeLad)) % NWHASH, 8));
      kaplPrint("        Hash table index  " + rioEditInt(IX, 8));
      kaplPrint("        Hash table entry L" + rioEditInt(slot, 8));
      kaplPrint("        Buffer index   LAD" + rioEditInt(E, 8));
      kaplPrint("        NRBUF             " + rioEditInt(w(E + kNodeOwner), 8));
      kaplPrint("        Record Address" + rioEditInt(w(E + kNodeLad), 12));
      dumpTransfer(0);
      kaplPrint("     Hashing table");
      std::string line = "     ";
      for (std::int64_t h = 0; h < NWHASH; ++h) {
        line += rioEditInt(w(IX + 3 + h), 10);
        // Ten slots go on a line, and the last slot flushes a shorter one.
        if (h % 10 == 9 || h == NWHASH - 1) {
          kaplPrint(line);
          line = "     ";
        }
      }
    }
  };
  for (std::int64_t j = 1; j <= c.NMDF; ++j) check(j * C());
  if (s.cd.INDXC > c.NMDF * C()) check(s.cd.INDXC);
  if (failed) {
    kaplPrint("");
    kaplPrint("");
    kaplPrint("");
    kaplPrint(" *** ERROR RETURN FROM HCHK02 ***");
    kaplPrint("");
    kaplPrint("     ERROR FLAG =" + rioEditInt(c.IERR, 5));
  }
  if (c.IPSWMD > 0) {
    kaplPrint("");
    kaplPrint("     LEAVING HCHK02 : NW=" + rioEditInt(lastLength, 8));
  }
}

void TRIO02(std::int64_t OP) {
  KaplState& s = st();
  KaplCtrl& c = s.ctrl;
  const KaplXfer& x = s.xfer;
  const std::int64_t K = x.traceCode;
  // Signs are dropped, so -3 and 3 trace alike here, while the buffer messages in IBGT02 need a
  // switch of -4 or lower.
  const std::int64_t S = std::max(std::abs(c.IPSWCD), std::abs(c.IPSWMD));
  bool layoutA = false;
  bool buffers = false;
  // Code 3 prints unconditionally. Codes 1 to 6 need a level of 3 from either switch, codes 7 to 9
  // need it from IPSWMD alone and use the other columns, and level 4 adds the buffers.
  if (K == 3) {
    buffers = true;
  } else if (K >= 1 && K <= 6) {
    if (S < 3) return;
    buffers = S >= 4;
  } else if (K >= 7 && K <= 9) {
    if (std::abs(c.IPSWMD) < 3) return;
    layoutA = true;
    buffers = std::abs(c.IPSWMD) >= 4;
  } else {
    return;
  }
  // The heading comes before the first line and again after every 25 transfer lines; buffer lines
  // do not count.
  if (s.trioLines % kLinesPerHeader == 0) {
    if (layoutA)
      kaplPrint(std::string(" TEXT OP UNIT INDX    N      IP   IA    INDI    IST ") + std::string(6, ' ') +
                "MRC     INDE    IPF    IPB     IPOS NWTR      NWSI");
    else
      kaplPrint(std::string(" TEXT OP UNIT INDX    N      IP   IA    LAD     IST ") + std::string(6, ' ') +
                "MRC     L       IRD    ISKR    IBUF NBUF" + "   IACCL LADASY");
  }
  const std::int64_t INDX = x.INDX;
  std::string line = std::string(" ") + kTraceNames[K] + rioEditInt(OP, 3) + rioEditInt(entryWord(INDX, 16), 5) + rioEditInt(INDX, 5) +
                     rioEditInt(x.left, 5) + rioEditInt(x.pointer, 8) + rioEditInt(x.position, 5) + rioEditInt(x.buffer, 7) +
                     rioEditInt(x.status, 8) + rioEditInt(entryWord(INDX, 19), 10);
  if (layoutA)
    line += std::string(8, ' ') + rioEditInt(entryWord(INDX, 17), 8) + rioEditInt(entryWord(INDX, 18), 8) +
            rioEditInt(entryWord(INDX, 10), 8) + rioEditInt(entryWord(INDX, 11), 5) + std::string(8, ' ') +
            rioEditInt(entryWord(INDX, 14), 8);
  else
    line += std::string(8, ' ') + rioEditInt(entryWord(INDX, 17), 8) + rioEditInt(entryWord(INDX, 18), 8) + std::string(21, ' ') +
            rioEditInt(entryWord(INDX, 12), 8);
  kaplPrint(line);
  ++s.trioLines;
  if (!buffers || s.firstNode <= 0) return;
  std::int64_t count = 0;
  // The walk ends at the chain's head, which lies below the first node, and the count stops it if
  // the links form a loop. An INDX outside the entries yields 0 and prints no buffers.
  for (std::int64_t E = entryWord(INDX, 18); E >= s.firstNode && count < c.NRBUF; E = w(E + kNodeForward), ++count) {
    std::string b = std::string(61, ' ') + rioEditInt(E, 8) + rioEditInt(w(E + kNodeBack), 8) + rioEditInt(w(E + kNodeForward), 8) +
                    rioEditInt(w(E + kNodeLad), 8) + rioEditInt(w(E + kNodeOwner), 5);
    if (!layoutA) {
      b += rioEditInt(w(E + kNodeStamp), 8);
      // Buffers owned by an entry beyond the NMDF files also show their first three data words.
      if (std::abs(w(E + kNodeOwner)) > c.NMDF * kEntryLength)
        for (std::int64_t i = 0; i < 3; ++i) b += rioEditInt(w(E + kNodeData + i), 8);
    }
    kaplPrint(b);
  }
}

}  // namespace liskavor
