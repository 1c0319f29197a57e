/*
 * Stores numbered arrays in fixed-size blocks over two files and brings the block for a given
 * position into the buffer pool. CDOP00 must come first: it lays out both file entries and one
 * descriptor per array, then works out how many buffers fit behind them. The MASTER-FILE holds a
 * chain of index blocks per array with the addresses of its CD-FILE blocks, which are also linked
 * to their neighbours. IWRB01 lends an array's ring of buffers to the CD-FILE entry, lets
 * findBlock search, follow links or extend the files, and takes the ring back.
 */
#include "filestore/cdstore.h"

#include <algorithm>
#include <string>
#include <vector>

#include "filestore/bufio.h"
#include "filestore/bufpool.h"
#include "filestore/kaplctrl.h"
#include "filestore/kaplmsg.h"
#include "filestore/slots.h"

namespace liskavor {

namespace {

std::int64_t& w(std::int64_t k) { return kaplState().word(k); }

// Records and reports the failure but undoes nothing: NEXT and entries already filled stay as they
// are.
void cdop00Fail(std::int64_t code, std::int64_t u1, std::int64_t u2, std::int64_t NCDA, std::int64_t NWR) {
  kaplState().ctrl.IERR = code;
  kaplPrint("");
  kaplPrint("");
  kaplPrint("");
  kaplPrint(" *** ERROR RETURN FROM CDOP00 ***");
  kaplPrint("     ERROR FLAG =" + rioEditInt(code, 3));
  kaplPrint("     MASTER-FILE AND CD-FILE OPENED ON UNITS" + rioEditInt(u1, 4) + " AND" + rioEditInt(u2, 4) + " FOR" +
            rioEditInt(NCDA, 5) + " CD-ARRAYS" + " WITH BLOCKSIZE " + rioEditInt(NWR, 6));
}

// Opens one of the two files through the scratch entry at NEXT and fills its
// entry; returns the entry's INDX, or 0 when the open failed.
std::int64_t openCdFile(std::int64_t unit, std::int64_t NWR) {
  KaplState& s = kaplState();
  std::int64_t iu = unit;
  std::int64_t mxphys = 0;
  if (icat00Scratch(iu, NWR, mxphys) < 0) return 0;
  // icat00Scratch has replaced the unit in iu by the entry's first word; INDX is its last word,
  // from which the other words are addressed backwards.
  const std::int64_t INDX = iu + kEntryLength - 1;
  auto entry = [&](std::int64_t p) -> std::int64_t& { return w(INDX - kEntryLength + p); };
  for (std::int64_t p = 8; p <= 13; ++p) entry(p) = 0;
  entry(14) = NWR;
  entry(15) = mxphys;
  entry(16) = iu;
  // Both ring links point at INDX itself, which is an empty ring.
  entry(17) = INDX;
  entry(18) = INDX;
  entry(19) = 0;
  // Moves on only after a successful open, so the second file's entry lands right behind the
  // first.
  s.ctrl.NEXT += kEntryLength;
  return INDX;
}

// Moves every buffer of the ring at `from` to the (empty) ring at `to`,
// keeping their order.
void moveRing(std::int64_t from, std::int64_t to) {
  // Just the two end buffers and the two heads are relinked, so the cost does not grow with the
  // ring. The old links of `to` are overwritten, and buffers still hanging there would be lost.
  const std::int64_t first = w(from + kNodeForward);
  const std::int64_t last = w(from + kNodeBack);
  if (first == from) {
    w(to + kNodeForward) = to;
    w(to + kNodeBack) = to;
    return;
  }
  w(to + kNodeForward) = first;
  w(to + kNodeBack) = last;
  w(first + kNodeBack) = to;
  w(last + kNodeForward) = to;
  w(from + kNodeForward) = from;
  w(from + kNodeBack) = from;
}

// Data words of a CD-FILE buffer: word 1 is the block's first position,
// words 2 and 3 its links.
std::int64_t firstPosition(std::int64_t B) { return w(B + kNodeData); }
// Links are 1-based word addresses in the CD-FILE, with 0 where there is no neighbour.
std::int64_t backLink(std::int64_t B) { return w(B + kNodeData + 1); }
std::int64_t forwardLink(std::int64_t B) { return w(B + kNodeData + 2); }

struct BlockFailure {
  std::int64_t code = 0;
};

// One word of the MASTER-FILE or CD-FILE through the buffered engines
// (1-based word address).
bool readWord(std::int64_t INDX, std::int64_t address, std::int64_t& value, std::int64_t& status) {
  std::int64_t ip = address;
  std::int64_t v = 0;
  // Reading one word also brings its block into the pool. findBlock relies on that and looks for
  // the block at the front of the file's ring, ignoring the value.
  status = IBRD02(INDX, 1, std::span<std::int64_t>(&v, 1), ip);
  value = v;
  return status == 1;
}

bool writeWords(std::int64_t INDX, std::int64_t address, std::span<const std::int64_t> values, std::int64_t& status) {
  std::int64_t ip = address;
  const auto n = static_cast<std::int64_t>(values.size());
  status = IBWT02(INDX, n, values, ip);
  // A short count is a failure too; status then tells the caller why.
  return status == n;
}

}  // namespace

// Opens the array store. A negative NCDA means a restart: the caller's variable is made positive
// and the index blocks already in the MASTER-FILE are kept. NRBUF is set at the end, from the room
// left behind the descriptors.
void CDOP00(std::int64_t& NCDA, std::int64_t NWR, std::span<const std::int64_t> MCDFU) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  if (c.IERR < 0) return;
  const bool restart = NCDA < 0;
  if (restart) NCDA = -NCDA;
  const std::int64_t u1 = MCDFU.size() > 0 ? MCDFU[0] : 0;
  const std::int64_t u2 = MCDFU.size() > 1 ? MCDFU[1] : 0;
  s.cd.NMBLK = NCDA;
  s.cd.NCBLK = 0;
  s.cd.LDESC = 4;
  s.cd.NCDAC = NCDA;
  if (c.NEXT < 0) return cdop00Fail(-1, u1, u2, NCDA, NWR);
  const std::int64_t start = kEntryLength * (c.NMDF + c.NSF) + 1;
  if (c.NEXT == 0) c.KAPLWORK.clear(1, static_cast<std::size_t>(c.LENGT));
  c.NEXT = start;
  // The room for both entries and every descriptor must fit the work area.
  if (start + 2 * kEntryLength + s.cd.LDESC * NCDA > c.LENGT) return cdop00Fail(-2, u1, u2, NCDA, NWR);
  // Without both units the room is reserved and no file is opened; NCDF = 0 then makes a buffer
  // miss fail in the array routines.
  if (u1 == 0 || u2 == 0) {
    c.NCDF = 0;
    c.NEXT = start + 2 * kEntryLength + s.cd.LDESC * NCDA;
    return;
  }
  c.NCDF = 2;
  // The CD-FILE has to be opened second: descriptors are addressed as INDXC + LDESC * IA and so
  // must start right behind its entry.
  s.cd.INDXM = openCdFile(u1, NWR);
  if (s.cd.INDXM == 0) return cdop00Fail(-1, u1, u2, NCDA, NWR);
  s.cd.INDXC = openCdFile(u2, NWR);
  if (s.cd.INDXC == 0) return cdop00Fail(-1, u1, u2, NCDA, NWR);
  const std::int64_t INDXC = s.cd.INDXC;
  for (std::int64_t ia = 1; ia <= NCDA; ++ia) {
    const std::int64_t D = INDXC + s.cd.LDESC * ia;
    // Each descriptor starts as an empty ring with no position written. With INDXC = 200, array 1
    // uses words 201 to 204.
    w(D - 3) = w(INDXC - 3);
    w(D - 2) = D;
    w(D - 1) = D;
    w(D) = 0;
    c.NEXT += s.cd.LDESC;
    if (c.IPSWCD > 0) kaplPrint("     CD-ARRAY" + std::string(" INDX=") + rioEditInt(D, 8));
  }
  const std::int64_t INDXM = s.cd.INDXM;
  // Each array owns one fixed index block at the start of the MASTER-FILE, so the file must have
  // room for NCDA blocks.
  if (w(INDXM - 4) < NCDA * NWR) return cdop00Fail(-3, u1, u2, NCDA, NWR);
  // A zero index entry means that the data block does not exist, and a zero link ends the chain.
  // Old contents would be taken for addresses, hence the clearing on a fresh start.
  if (!restart) {
    const std::vector<std::int64_t> zeros(static_cast<std::size_t>(NWR), 0);
    for (std::int64_t b = 0; b < NCDA; ++b) {
      if (IOUT00(w(INDXM - 3), NWR, zeros, b * NWR, INDXM - kEntryLength + 1) != NWR)
        return cdop00Fail(-7, u1, u2, NCDA, NWR);
    }
  }
  w(INDXM) = NCDA * NWR;
  // A buffer takes NWR + 5 words with its links and header. LENGT = 10000, NEXT = 1001 and NWR =
  // 95 give 9000 / 100 = 90 buffers.
  c.NRBUF = (c.LENGT - c.NEXT + 1) / (NWR + 5);
  if (c.NRBUF <= 2) return cdop00Fail(-2, u1, u2, NCDA, NWR);
  if (c.IPSWCD >= 0) {
    kaplPrint("     MASTER-FILE AND CD-FILE OPENED ON UNITS" + rioEditInt(u1, 4) + " AND" + rioEditInt(u2, 4) + " FOR" +
              rioEditInt(NCDA, 5) + " CD-ARRAYS" + " WITH BLOCKSIZE " + rioEditInt(NWR, 6));
    kaplPrint("");
    kaplPrint("");
  }
}

namespace {

// The part of IWRB01 that runs while the array's buffers hang in the
// CD-FILE entry's ring. Returns the buffer that holds JJ, or a negative code.
std::int64_t findBlock(std::int64_t IA, std::int64_t JJ, std::int64_t INDI) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  const std::int64_t NWR = c.NWR;
  // Values per data block and also addresses per index block, since both keep three words for
  // themselves.
  const std::int64_t per = NWR - 3;
  const std::int64_t INDXC = s.cd.INDXC;
  const std::int64_t INDXM = s.cd.INDXM;
  std::int64_t status = 0;

  // Step 2 and 3: the moved buffers, most recently used first.
  std::int64_t neighbour = 0;
  std::int64_t count = 0;
  for (std::int64_t B = w(INDXC + kNodeForward); B != INDXC; B = w(B + kNodeForward)) {
    // Buffers lie behind the descriptor and number at most NRBUF; anything else means a damaged
    // ring, which could otherwise be walked forever.
    if (B < INDI || ++count > c.NRBUF) {
      kaplPrint("     A buffer pointer has an impossible value.");
      kaplPrint(std::string(25, ' ') + " INDX=" + rioEditInt(INDXC, 6) + " INDI=" + rioEditInt(INDI, 6) + " LAD =" + rioEditInt(B, 6) +
                rioEditInt(w(INDI - 1), 6) + rioEditInt(w(INDI - 2), 6));
      return -1;
    }
    const std::int64_t d = JJ - firstPosition(B);
    if (d >= 0 && d <= NWR - 4) return B;
    // The first neighbour found is kept, but the walk goes on because a later buffer may hold JJ
    // itself.
    if (neighbour != 0) continue;
    // JJ lies in the block right after this one. With NWR = 100, a block starting at 98 and JJ =
    // 200 give d = 102, between 97 and 193. A zero link means no next block yet, which is left to
    // the index.
    if (d >= per && d < 2 * per) {
      if (forwardLink(B) < 0) {
        kaplPrint("     Error reading from CD-file. ISTUS=" + rioEditInt(forwardLink(B), 6));
        return -2;
      }
      if (forwardLink(B) > 0) neighbour = forwardLink(B);
    } else if (d < 0 && d >= -per) {
      // Only the block at position 1 may lack a predecessor, so a missing back link elsewhere is
      // an error.
      if (backLink(B) <= 0 && firstPosition(B) > 1) {
        kaplPrint("     Error reading from CD-file. ISTUS=" + rioEditInt(backLink(B), 6));
        return -2;
      }
      if (backLink(B) > 0) neighbour = backLink(B);
    }
  }
  auto front = [&]() { return w(INDXC + kNodeForward); };
  std::int64_t warnings = 0;
  // A read beyond the end is a warning: 0 lets the caller go on to the index or try again. Each
  // one lowers the count by 20, so 50 are tolerated and the 51st gives -2. Other statuses fail at
  // once.
  auto readFailed = [&](std::int64_t st) -> std::int64_t {
    if (st == kXferBeyondEnd) {
      warnings -= 20;
      if (warnings < -1000) {
        kaplPrint("     Error reading from CD-file. ISTUS=" + rioEditInt(st, 6));
        return -2;
      }
      kaplPrint("");
      kaplPrint("");
      kaplPrint("");
      kaplPrint(" *** WARNING FROM IWRB01 ***");
      kaplPrint("");
      kaplPrint("     FLAG =" + rioEditInt(warnings, 3));
      kaplPrint("     INPUT ARGUMENTS : IA=" + rioEditInt(IA, 4) + " JJ=" + rioEditInt(JJ, 8) + " INDI=" + rioEditInt(INDI, 5));
      if (c.IERR > 0) c.IERR = 0;
      return 0;
    }
    kaplPrint("     Error reading from CD-file. ISTUS=" + rioEditInt(st, 6));
    return -2;
  };
  if (neighbour > 0) {
    std::int64_t v = 0;
    if (readWord(INDXC, neighbour, v, status)) {
      const std::int64_t B = front();
      // The link is a shortcut and is not taken on trust: if the block read does not cover JJ, the
      // index decides.
      const std::int64_t d = JJ - firstPosition(B);
      if (d >= 0 && d <= NWR - 4) return B;
    } else if (const std::int64_t r = readFailed(status); r < 0) {
      return r;
    }
  }

  // Step 4: through the MASTER-FILE index. The chain of index blocks is
  // collected first (1-based first words), appending blocks where it ends.
  const std::int64_t q = (JJ - 1) / per;
  const std::int64_t needBlocks = q / per + 1;
  std::vector<std::int64_t> chain{(IA - 1) * NWR + 1};
  auto masterFail = [&](std::int64_t st) {
    kaplPrint("     Error reading from Master-file. ISTUS=" + rioEditInt(st, 6));
    return -3;
  };
  while (static_cast<std::int64_t>(chain.size()) < needBlocks) {
    std::int64_t next = 0;
    if (!readWord(INDXM, chain.back() + 2, next, status)) return masterFail(status);
    if (next == 0) {
      // New index blocks go to the end of the MASTER-FILE, whichever array needs them. The block
      // is written before the link to it, so a failed write leaves no link to a missing block.
      next = s.cd.NMBLK * NWR + 1;
      ++s.cd.NMBLK;
      std::vector<std::int64_t> block(static_cast<std::size_t>(NWR), 0);
      block[1] = chain.back();
      if (!writeWords(INDXM, next, block, status)) return masterFail(status);
      const std::int64_t link[1] = {next};
      if (!writeWords(INDXM, chain.back() + 2, link, status)) return masterFail(status);
    }
    chain.push_back(next);
  }
  auto entryAddress = [&](std::int64_t k) { return chain[static_cast<std::size_t>(k / per)] + 3 + k % per; };
  for (int attempt = 0;; ++attempt) {
    std::int64_t address = 0;
    if (!readWord(INDXM, entryAddress(q), address, status)) return masterFail(status);
    if (address == 0) {
      // Find the array's last existing block, then append every missing
      // block up to q in position order.
      std::int64_t last = q - 1;
      // Stays 0 when the array has no block at all; the loop below then starts at k = 0.
      std::int64_t lastAddress = 0;
      for (; last >= 0; --last) {
        if (!readWord(INDXM, entryAddress(last), lastAddress, status)) return masterFail(status);
        if (lastAddress != 0) break;
      }
      for (std::int64_t k = last + 1; k <= q; ++k) {
        // Blocks of all arrays share one sequence in the CD-FILE. NCBLK rises after the header is
        // written, so a failed write does not use up the address.
        const std::int64_t blockAddress = s.cd.NCBLK * NWR + 1;
        const std::int64_t header[3] = {k * per + 1, k > 0 ? lastAddress : 0, 0};
        if (!writeWords(INDXC, blockAddress, header, status)) {
          // Kept apart from other write failures because transfer reports -4 as the file limit.
          if (status == kXferDiskFull) {
            kaplPrint("     Unable to extend file size.");
            return -4;
          }
          kaplPrint("     Error reading from CD-file. ISTUS=" + rioEditInt(status, 6));
          return -2;
        }
        ++s.cd.NCBLK;
        if (k > 0) {
          const std::int64_t link[1] = {blockAddress};
          if (!writeWords(INDXC, lastAddress + 2, link, status)) {
            kaplPrint("     Error reading from CD-file. ISTUS=" + rioEditInt(status, 6));
            return -2;
          }
        }
        // The index entry comes last: once it is nonzero, the block and the link from its
        // predecessor are in place.
        const std::int64_t entry[1] = {blockAddress};
        if (!writeWords(INDXM, entryAddress(k), entry, status)) return masterFail(status);
        lastAddress = blockAddress;
      }
      address = lastAddress;
    }
    std::int64_t v = 0;
    if (readWord(INDXC, address, v, status)) {
      const std::int64_t B = front();
      // Confirms that the block at the front covers JJ; a wrong index entry thus ends in -2 and
      // not in a foreign block.
      if (JJ - firstPosition(B) >= 0 && JJ - firstPosition(B) <= NWR - 4) return B;
      kaplPrint("     Error reading from CD-file. ISTUS=" + rioEditInt(0, 6));
      return -2;
    }
    if (const std::int64_t r = readFailed(status); r < 0) return r;
    if (attempt > 60) return -2;
  }
}

}  // namespace

std::int64_t IWRB01(std::int64_t IA, std::int64_t JJ, std::int64_t INDI) {
  KaplState& s = kaplState();
  const std::int64_t INDXC = s.cd.INDXC;
  // The engines called by findBlock work on the ring of INDXC, so the array's buffers must hang
  // there meanwhile. That ring has to be empty between calls.
  moveRing(INDI, INDXC);
  const std::int64_t B = findBlock(IA, JJ, INDI);
  // Runs before B is tested, so a failed search returns the ring as well. Blocks read in meanwhile
  // join the array's ring this way.
  moveRing(INDXC, INDI);
  if (B < 0) {
    kaplPrint("");
    kaplPrint("");
    kaplPrint("");
    kaplPrint(" *** ERROR RETURN FROM IWRB01 ***");
    kaplPrint("");
    kaplPrint("     ERROR FLAG =" + rioEditInt(B, 3));
    kaplPrint("");
    kaplPrint("     INPUT ARGUMENTS : IA=" + rioEditInt(IA, 4) + " JJ=" + rioEditInt(JJ, 8) + " INDI=" + rioEditInt(INDI, 5));
    return B;
  }
  // Set on success only; after a negative return xfer.buffer must not be taken as the result.
  s.xfer.buffer = B;
  return JJ - firstPosition(B);
}

}  // namespace liskavor
