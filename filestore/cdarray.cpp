// Transfers, fill and stack-like allocation of CD-arrays by position.
#include <algorithm>
#include <string>
#include <vector>

#include "filestore/alacct.h"
#include "filestore/bufpool.h"
#include "filestore/cdstore.h"
#include "filestore/kaplctrl.h"
#include "filestore/kaplmsg.h"

namespace liskavor {

namespace {

// Returns a reference into the work area, so an assignment to w(k) changes the stored word itself.
std::int64_t& w(std::int64_t k) { return kaplState().word(k); }

// Piece length of CDAC01, which keeps its work vector at this size however large NW is.
constexpr std::int64_t kFillPiece = 300;

// Returns D, the last of the array's descriptor words: D holds the highest position written, D-1
// and D-2 the ring links. Descriptors follow the CD-FILE entry, so INDXC = 200 and LDESC = 4 put
// array 3 at 212. IA is not checked here; callers run badArray first.
std::int64_t descriptor(std::int64_t IA) {
  const KaplState& s = kaplState();
  return s.cd.INDXC + s.cd.LDESC * IA;
}

bool badArray(std::int64_t IA) {
  const KaplState& s = kaplState();
  return IA <= 0 || IA > s.ctrl.NCDA || IA > s.cd.NCDAC;
}

void blanks(int n) {
  for (int i = 0; i < n; ++i) kaplPrint("");
}

// Stamps a buffer on use: the access counter moves on only when the stamp
// differs from it, so repeated use of one buffer costs no counter step.
void stampUse(std::int64_t B) {
  KaplXfer& x = kaplState().xfer;
  if (w(B + kNodeStamp) != x.ICLOCK) {
    ++x.ICLOCK;
    w(B + kNodeStamp) = x.ICLOCK;
  }
}

// The buffer of the array's ring that holds position IP, moved to the most
// recently used end; IWRB01 brings the block in on a miss. Returns the node
// and the offset of IP in its block, or a negative IWRB01 code.
std::int64_t bufferFor(std::int64_t IA, std::int64_t IP, std::int64_t& offset) {
  const KaplState& s = kaplState();
  const std::int64_t D = descriptor(IA);
  const std::int64_t NWR = s.ctrl.NWR;
  std::int64_t count = 0;
  // Buffers lie behind the descriptors, so B > D holds in an intact ring. That test and the count
  // limit end the walk at a broken link, and the position is then treated as a miss.
  for (std::int64_t B = w(D + kNodeForward); B != D && B > D && count <= s.ctrl.NRBUF;
       B = w(B + kNodeForward), ++count) {
    const std::int64_t d = IP - w(B + kNodeData);
    // A block carries NWR - 3 values, so offsets run from 0 to NWR - 4. With NWR = 10 and first
    // position 8, IP = 14 gives 6 and hits, while IP = 15 gives 7 and belongs to the next block.
    if (d >= 0 && d <= NWR - 4) {
      poolUnlink(B);
      poolPushFront(D, B);
      offset = d;
      return B;
    }
  }
  if (s.ctrl.NCDF != 2) return -1;
  // IWRB01 returns the offset and leaves the node in xfer.buffer, so the node is picked up before
  // another call can replace it.
  const std::int64_t r = IWRB01(IA, IP, D);
  if (r < 0) return r;
  offset = r;
  return kaplState().xfer.buffer;
}

void entryLine(const char* name, std::int64_t IA, std::int64_t IP, std::int64_t NW, int ipWidth) {
  kaplPrint(std::string("     ENTERING ") + name + " : IA=" + rioEditInt(IA, 4) + " IP=" + rioEditInt(IP, ipWidth) +
            " NW=" + rioEditInt(NW, 6));
}

// The common body of NCDR01 and NCDW01.
void transfer(bool write, std::int64_t IA, std::int64_t& IP, std::int64_t NW, std::int64_t* out,
              const std::int64_t* in, std::int64_t capacity) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  const std::int64_t IP0 = IP;
  const std::int64_t NWR = c.NWR;
  // Writes report through here as well; NCDW01 then adds its own lines. IP0 is printed because the
  // trace shows the position at entry.
  auto fail = [&](std::int64_t code, const char* message) {
    c.IERR = code;
    if (message != nullptr) {
      kaplPrint("");
      kaplPrint(message);
    }
    kaplPrint(" *** ERROR RETURN FROM NCDR01 ***");
    kaplPrint("     ERROR FLAG =" + rioEditInt(code, 3));
    entryLine("NCDR01", IA, IP0, NW, 8);
    if (c.IPSWCD > 1) {
      kaplPrint("");
      kaplPrint("     LEAVING NCDR01 : IP=" + rioEditInt(IP, 8));
    }
    s.cdDirection = 2;
  };
  if (c.IERR > 0 || (c.IERR == 0 && c.IPSWCD > 1)) {
    kaplPrint("");
    entryLine("NCDR01", IA, IP, NW, 8);
  }
  // The array number must pass before descriptor(IA) is used to reach the work area, and the
  // capacity test keeps the copy inside the caller's span.
  if (badArray(IA) || IP <= 0 || NW < 0 || NW > capacity) return fail(-2, " *** Input argument in error.");
  const std::int64_t D = descriptor(IA);
  if (NW == 0) {
    s.cdDirection = 2;
    return;
  }
  // Word D is the last position written: if it is 120, IP = 111 with NW = 10 passes and NW = 11
  // gives -3. Writes skip the test because they may extend the array.
  if (!write && IP + NW - 1 > w(D)) return fail(-3, " *** Attempt to read outside written data.");
  // The loop advances p and leaves IP alone, so a failure halfway returns with IP unchanged even
  // though the words of earlier blocks have been copied.
  std::int64_t p = IP;
  std::int64_t done = 0;
  while (done < NW) {
    std::int64_t offset = 0;
    const std::int64_t B = bufferFor(IA, p, offset);
    if (B < 0) {
      if (B == -4) return fail(-4, " *** Attempt to write outside file limit.");
      return fail(-1, nullptr);
    }
    // Takes what is left of the block or of the request, whichever is less. With NWR = 10, IP = 6
    // and NW = 10 the turns copy 2, 7 and 1 words, and IP ends at 16.
    const std::int64_t n = std::min(NWR - 3 - offset, NW - done);
    // The values start behind the node header and the block's own three words: first position,
    // back link, forward link.
    std::int64_t* values = kaplState().words(B + kNodeData + 3 + offset, n);
    if (write) {
      std::copy_n(in + done, n, values);
      // A positive owner marks the buffer as changed, so the pool writes it back before reuse. The
      // owner is the CD-FILE even while the buffer hangs in an array's ring.
      w(B + kNodeOwner) = s.cd.INDXC;
    } else {
      std::copy_n(values, n, out + done);
    }
    stampUse(B);
    p += n;
    done += n;
  }
  IP = p;
  // The mark rises when a write ends beyond it; overwriting earlier positions leaves it alone.
  if (IP - 1 > w(D)) w(D) = IP - 1;
  s.cdDirection = 2;
  if (c.IPSWCD > 1) {
    kaplPrint("");
    kaplPrint("     LEAVING NCDR01 : IP=" + rioEditInt(IP, 8));
    if (c.IPSWCD > 2 && NW < 50) {
      const std::int64_t* v = write ? in : out;
      for (std::int64_t i = 0; i < NW; i += 10) {
        std::string line(25, ' ');
        for (std::int64_t k = i; k < std::min(NW, i + 10); ++k) line += rioEditInt(v[k], 8);
        kaplPrint(line);
      }
    }
  }
}

}  // namespace

void NCDR01(std::int64_t IA, std::int64_t& IP, std::int64_t NW, std::span<std::int64_t> BUF) {
  // An error left by an earlier call turns this one into a no-op, so a sequence of calls can be
  // tested once at its end.
  if (kaplState().ctrl.IERR < 0) return;
  transfer(false, IA, IP, NW, BUF.data(), nullptr, static_cast<std::int64_t>(BUF.size()));
}

void NCDW01(std::int64_t IA, std::int64_t& IP, std::int64_t NW, std::span<const std::int64_t> BUF) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  if (c.IERR < 0) return;
  const std::int64_t IP0 = IP;
  if (c.IPSWCD > 1) {
    kaplPrint("");
    kaplPrint("     ENTERING NCDW01 : IA=" + rioEditInt(IA, 4) + " IP=" + rioEditInt(IP, 7) + " NW=" + rioEditInt(NW, 6));
  }
  // Holds 1 for the duration of the write; transfer sets 2 again at each of its exits.
  s.cdDirection = 1;
  transfer(true, IA, IP, NW, nullptr, BUF.data(), static_cast<std::int64_t>(BUF.size()));
  if (c.IERR < 0) {
    blanks(3);
    kaplPrint(" *** ERROR RETURN FROM NCDW01 ***");
  }
  if (c.IPSWCD > 1 || c.IERR > 0) {
    kaplPrint("");
    kaplPrint("     LEAVING NCDW01 : IP=" + rioEditInt(c.IERR < 0 ? IP0 : IP, 7));
  }
}

// Reads one word by value. The 0 returned on failure may also be a stored value, so callers must
// look at IERR to tell the two apart.
std::int64_t ICDR00(std::int64_t IA, std::int64_t IP) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  if (c.IERR < 0) return 0;
  auto entry = [&]() { kaplPrint("     ENTERING ICDR00 : IA=" + rioEditInt(IA, 4) + " IP=" + rioEditInt(IP, 15)); };
  if (c.IPSWCD > 0) {
    kaplPrint("");
    entry();
  }
  auto fail = [&](std::int64_t code) {
    c.IERR = code;
    blanks(3);
    kaplPrint(" *** ERROR RETURN FROM ICDR00 ***");
    kaplPrint("");
    kaplPrint("     ERROR FLAG =" + rioEditInt(code, 3));
    entry();
    return std::int64_t{0};
  };
  if (badArray(IA) || IP <= 0) return fail(-2);
  if (IP > w(descriptor(IA))) return fail(-3);
  std::int64_t offset = 0;
  const std::int64_t B = bufferFor(IA, IP, offset);
  if (B < 0) return fail(-1);
  const std::int64_t value = w(B + kNodeData + 3 + offset);
  // Steps the counter at each read, even for the buffer used last, unlike stampUse.
  ++s.xfer.ICLOCK;
  w(B + kNodeStamp) = s.xfer.ICLOCK;
  if (c.IPSWCD > 0) {
    kaplPrint("");
    kaplPrint("     LEAVING ICDR00 : ICDR00=" + rioEditInt(value, 8));
  }
  return value;
}

// Fills NW positions with ICD through repeated NCDW01 calls. IP advances with each piece, so after
// a failure it stands behind the last complete one; NW = 0 writes nothing.
void CDAC01(std::int64_t IARR, std::int64_t& IP, std::int64_t NW, std::int64_t ICD) {
  KaplCtrl& c = kaplState().ctrl;
  if (c.IERR < 0) return;
  const std::int64_t IP0 = IP;
  auto entry = [&]() {
    kaplPrint("     ENTERING CDAC01 : IARR=" + rioEditInt(IARR, 6) + " IP=" + rioEditInt(IP0, 6) + " NW=" + rioEditInt(NW, 6) +
              " ICD=" + rioEditInt(ICD, 6));
  };
  if (c.IPSWCD > 0) {
    kaplPrint("");
    entry();
  }
  const std::vector<std::int64_t> work(static_cast<std::size_t>(kFillPiece), ICD);
  std::int64_t left = NW;
  // A negative NW would skip the loop unnoticed; handing it to NCDW01 raises the argument error,
  // which ends up as -1 below.
  if (NW < 0) NCDW01(IARR, IP, NW, work);
  while (left > 0 && c.IERR >= 0) {
    // NW = 700 is written as 300, 300 and 100 words.
    const std::int64_t n = std::min(left, kFillPiece);
    NCDW01(IARR, IP, n, work);
    left -= n;
  }
  if (c.IERR < 0) {
    c.IERR = -1;
    blanks(3);
    kaplPrint(" *** ERROR RETURN FROM CDAC01 ***");
    kaplPrint("");
    kaplPrint("     ERROR FLAG =" + rioEditInt(c.IERR, 3));
    entry();
    return;
  }
  if (c.IPSWCD > 0) {
    kaplPrint("");
    kaplPrint("     LEAVING CDAC01 : IP=" + rioEditInt(IP, 6));
  }
}

namespace {

void allocError(const char* name, std::int64_t code, const std::string& entry) {
  KaplCtrl& c = kaplState().ctrl;
  c.IERR = code;
  blanks(3);
  kaplPrint(std::string(" *** ERROR RETURN FROM ") + name + " ***");
  kaplPrint("");
  kaplPrint("     ERROR FLAG =" + rioEditInt(code, 3));
  kaplPrint(entry);
}

// Position in CD-array 10 of the next-free pointer of CD-array IARR.
std::int64_t pointerPosition(std::int64_t IARR) { return ICDR00(kAccountArray, 10) + IARR - 1; }

}  // namespace

// Takes NW positions from the top of array IARR. The next-free pointer P is returned and P + NW
// stored: P = 101 and NW = 50 return 101 and leave 151. On failure the result is 0 and IERR is
// negative.
std::int64_t IACD03(std::int64_t IARR, std::int64_t NW) {
  KaplState& s = kaplState();
  KaplCtrl& c = s.ctrl;
  if (c.IERR < 0) return 0;
  const std::string entry = "     ENTERING IACD03 : IARR=" + rioEditInt(IARR, 6) + " NW=" + rioEditInt(NW, 6);
  if (c.IPSWAL > 2) {
    kaplPrint("");
    kaplPrint(entry);
  }
  if (IARR > c.NCDA || IARR <= 0 || NW < 0) {
    allocError("IACD03", -2, entry);
    return 0;
  }
  // Word 10 of the account array tells where the pointers begin: if it holds 21, array 3 has its
  // pointer at 23. Should this read fail, the next one returns 0 at once, so one IERR test after
  // both is enough.
  const std::int64_t position = pointerPosition(IARR);
  std::int64_t P = ICDR00(kAccountArray, position);
  if (c.IERR < 0) {
    allocError("IACD03", -1, entry);
    return 0;
  }
  // Zero words make this a query: the pointer comes back as stored, even when it is zero or
  // negative.
  if (NW == 0) return P;
  if (P <= 0) {
    kaplPrint(entry);
    blanks(3);
    kaplPrint(" *** WARNING FROM IACD03 ***" + std::string(" FLAG =") + rioEditInt(2, 3) +
              " ALLOCATION POINTER IS NEGATIVE." +
              " IP=" + rioEditInt(P, 6));
    // A pointer of zero or below is repaired, not refused: allocation starts at position 1 and a
    // positive IERR is cleared.
    P = 1;
    c.IERR = 0;
    kaplPrint("");
    kaplPrint("     LEAVING IACD03 : IP=" + rioEditInt(1, 6));
  }
  // Tested before the pointer is written, so a refused request leaves it unchanged.
  if (NCDE03(IARR, P) < NW) {
    allocError("IACD03", -3, entry);
    return 0;
  }
  std::int64_t ip = position;
  const std::int64_t next[1] = {P + NW};
  NCDW01(kAccountArray, ip, 1, next);
  if (c.IERR < 0) {
    allocError("IACD03", -1, entry);
    return 0;
  }
  if (c.IPSWAL > 2) {
    kaplPrint("");
    kaplPrint("     LEAVING IACD03 : IP=" + rioEditInt(P, 6));
  }
  return P;
}

// Gives positions back in stack order, the counterpart of IACD03. Here NW = 0 is an argument
// error, not a query.
void RECD03(std::int64_t IARR, std::int64_t IP, std::int64_t NW) {
  KaplCtrl& c = kaplState().ctrl;
  if (c.IERR < 0) return;
  const std::string entry =
      "     ENTERING RECD03 : IARR=" + rioEditInt(IARR, 6) + " IP=" + rioEditInt(IP, 6) + " NW=" + rioEditInt(NW, 6);
  if (c.IPSWAL > 2) {
    kaplPrint("");
    kaplPrint(entry);
  }
  if (IARR > c.NCDA || IARR <= 0 || IP <= 0 || NW <= 0) return allocError("RECD03", -2, entry);
  const std::int64_t position = pointerPosition(IARR);
  const std::int64_t P = ICDR00(kAccountArray, position);
  if (c.IERR < 0) return allocError("RECD03", -1, entry);
  if (IP + NW > P) {
    allocError("RECD03", -3, entry);
    kaplPrint("");
    kaplPrint("     FIRST FREE ELEMENT IN CD-ARRAY:" + rioEditInt(P, 6));
    return;
  }
  // Only a release that ends at the top lowers the pointer. With P = 151, IP = 101 and NW = 50 set
  // it to 101; NW = 20 ends at 121 and changes nothing, without an error.
  if (IP + NW == P) {
    std::int64_t ip = position;
    const std::int64_t next[1] = {IP};
    NCDW01(kAccountArray, ip, 1, next);
    if (c.IERR < 0) return allocError("RECD03", -1, entry);
  }
  if (c.IPSWAL > 2) {
    kaplPrint("");
    kaplPrint("     LEAVING RECD03");
  }
}

}  // namespace liskavor
