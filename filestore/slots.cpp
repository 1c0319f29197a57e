/*
 * Keeps open files as packets of seven words in the shared KAPLWORK array and moves whole sectors
 * between them and memory. ICAT00 checks its arguments, settles the file name, opens it through
 * the CIO layer and fills the packet last; the other routines then take handle, sector size and
 * length from there, so it has to come first. IOUT00 and IINP00 both run through transfer(), which
 * reports and records a failure, while slotTransferRun moves several pieces without a word. A
 * successful move on either path ends in counted(), which keeps the length word and the transfer
 * counter. Sequential requests end in an error report.
 */
#include "filestore/slots.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "filestore/cio.h"
#include "filestore/kaplctrl.h"
#include "filestore/kaplmsg.h"
#include "filestore/kaplstart.h"
#include "foundation/envlib.h"
#include "platform/ftext.h"
namespace liskavor {

namespace {

// Packet word positions relative to INDU.
constexpr std::int64_t kLength = 0;
constexpr std::int64_t kPosition = 1;
// The unit only labels reports; transfers go by kHandle.
constexpr std::int64_t kUnit = 2;
constexpr std::int64_t kSector = 3;
constexpr std::int64_t kOrg = 4;
// At 0 or above, counted() adds the words moved to it; below 0 it is idle and left alone.
constexpr std::int64_t kCounter = 5;
constexpr std::int64_t kHandle = 6;

// Bounds the search for a free scratch name, so that a folder full of taken names ends in a
// reported open failure and not in an endless loop.
constexpr int kScratchTries = 1000;

// Gives a reference into the shared work array, so an assignment changes the file table at once.
// No range test is made here: pass INDU through packetInside first.
std::int64_t& packet(std::int64_t INDU, std::int64_t pos) { return kaplState().word(INDU + pos); }

// The whole entry has to fit, not just the seven packet words. Were kEntryLength 20 and the work
// size 100, INDU 81 would be the last one accepted, as 81 + 20 - 1 = 100.
bool packetInside(std::int64_t INDU) {
  return INDU > 0 && INDU + kEntryLength - 1 <= kaplState().workSize();
}

std::string statusText(std::int64_t istat) {
  switch (istat) {
    case kStatusNew: return "NEW     ";
    case kStatusOld: return "OLD     ";
    case kStatusUnknown: return "UNKNOWN ";
    case kStatusScratch: return "SCRATCH ";
    case kStatusRead: return "READ    ";
    default: return "        ";
  }
}

// Pads but never cuts: 7 gives 0007 and 12345 stays 12345, so distinct units keep distinct names.
std::string fourDigits(std::int64_t v) {
  std::string d = std::to_string(v);
  if (d.size() < 4) d.insert(0, 4 - d.size(), '0');
  return d;
}

// Scratch-file name prefix of the run, from the program environment; empty
// when it was cut, since it would then name a file elsewhere. The field has
// room for one character more than the longest prefix, so that a prefix
// that is exactly as long as allowed still shows that it is whole.
std::string scratchPrefix() {
  FixedText<kEnScratchPrefixLength + 1> prefix;
  ENSCRN(prefix.span());
  if (prefix.view().back() != ' ') return "";
  return prefix.str();
}

void icatError(const std::string& detail) {
  kaplPrint("  ** ERROR **, ICAT00 has detected an error ");
  CMSG00(detail);
  kaplWrline(detail);
}

// Only reports. What kaplTakeTransferFailure hands out later is recorded by ICAT00 itself, and
// only for files in the scratch area.
void icatSystemError(const std::string& detail, const std::string& banner, const std::string& text) {
  kaplPrint(banner);
  CMSG00(detail);
  kaplWrline(detail);
  const std::string line = "     " + text;
  CMSG00(line);
  kaplWrline(line);
}

// Case and surrounding blanks do not matter. At least five characters are asked for, so a bare
// ".UIN" with no name before it does not count.
bool endsWithUin(std::string_view name) {
  const std::string upper = ftUpperCopy(ftTrimmed(name));
  return upper.size() >= 5 && upper.compare(upper.size() - 4, 4, ".UIN") == 0;
}

// The count of a packed keyword of 1 to 8 characters: words + 256 x
// characters, the words being the count and the character words.
bool keywordCount(std::uint32_t v) {
  // A keyword of 6 characters has (6 - 1) / 4 + 2 = 3 words and the count 3 + 256 * 6 = 1539;
  // going back, 1539 / 256 = 6 and 1539 % 256 = 3 agree.
  const std::uint32_t nchar = v / 256;
  return nchar >= 1 && nchar <= 8 && v % 256 == (nchar - 1) / 4 + 2;
}

// Files written in the other byte order. Files of the 8-byte-word
// machines carry the tag "KAPL" and four blanks in word 1, and word 0 (the
// first control value) reads as a number no native file would hold. Files
// of our own layout begin with the packed first keyword, four-byte values
// two to a word: there the first value is a keyword count only when read
// in the other byte order, and the characters (stored in memory order, so
// unchanged) spell the keyword a new file starts with.
bool detectSwapped(std::int64_t handle) {
  // Error and result of the read are not looked at: if nothing is read, the zeros set here match
  // neither layout and the file counts as native.
  std::int64_t head[2] = {0, 0};
  std::int64_t error = 0;
  std::int64_t result = 0;
  CIOXFR(handle, 0, 0, 2, std::span<std::int64_t>(head, 2), error, result);
  static constexpr char kTag[8] = {'K', 'A', 'P', 'L', ' ', ' ', ' ', ' '};
  if (std::memcmp(&head[1], kTag, 8) == 0 && head[0] > 65535) return true;
  unsigned char bytes[16];
  std::memcpy(bytes, head, sizeof bytes);
  std::uint32_t native = 0;
  std::memcpy(&native, bytes, 4);
  const std::uint32_t other = (native >> 24) | ((native >> 8) & 0xff00u) | ((native << 8) & 0xff0000u) | (native << 24);
  // Bytes that read natively as 50724864 (hex 03060000) give 1539 when reversed, the count of a
  // six-character keyword, so the text has to decide. A value that is already a count as it stands
  // means a native file.
  if (keywordCount(native) || !keywordCount(other)) return false;
  // The keyword is packed as an 8-character text, blank-padded.
  const std::string_view text(reinterpret_cast<const char*>(bytes) + 4, other / 256);
  // The text ends within the 16 bytes read, since keywordCount has limited it to 8 characters from
  // byte 4 on.
  for (std::string_view first : {"KAPLIN", "SCRATCH", "UNKNOWN", "EMPTY"})
    if (ftTrimmed(text) == first) return true;
  return false;
}

// For requests refused before the file is touched; they leave no failure for
// kaplTakeTransferFailure. The log line swaps the five leading blanks for stars, and the min keeps
// substr from throwing on a shorter text.
void earlyTransferError(bool write, const std::string& detail) {
  kaplPrint(write ? " ** ERROR ** : Error detected in IOUT00 "
                  : " ** ERROR ** : Error detected in IOUT00( module IINP00) ");
  CMSG00(detail);
  kaplWrline(" *** " + detail.substr(std::min<std::size_t>(5, detail.size())));
}

// The packet after m > 0 words were moved at A: the counting slot's counter
// and the length word.
std::int64_t counted(bool write, std::int64_t INDU, std::int64_t A, std::int64_t m, std::int64_t countSlot) {
  std::int64_t& L = packet(INDU, kLength);
  std::int64_t& counter = packet(countSlot, kCounter);
  // The counter may belong to another slot than the length, so that one slot can add up the
  // transfers of several.
  if (counter >= 0) counter += m;
  if (L < 0) {
    // A lower bound stays negative while it grows: with L = -1, 512 words moved at A = 0 give
    // -512. Reads raise it too, as they prove that the words exist.
    if (A + m > -L) L = -(A + m);
  } else if (write && A + m > L) {
    // An exact length grows by writes only; reads were already cut at it by the caller.
    L = A + m;
  }
  return m;
}

// Common path of IOUT00 and IINP00. Slot, address and count are checked before any file access,
// and the packet changes only after words have really moved.
std::int64_t transfer(bool write, std::int64_t INDU, std::int64_t n, std::span<std::int64_t> buffer,
                      std::int64_t A, std::int64_t countSlot) {
  if (INDU == 0) {
    earlyTransferError(write, "     INDU equal 0 " + rioEditInt(INDU, 10));
    return -1;
  }
  // The counting slot is tested as well, because counted() writes into its packet.
  if (!packetInside(INDU) || (countSlot != INDU && !packetInside(countSlot))) {
    earlyTransferError(write, "     INDU outside the file table " + rioEditInt(INDU, 10));
    return -1;
  }
  const std::int64_t nws = packet(INDU, kSector);
  // Has to precede the address test, which divides by the sector size.
  if (nws <= 0) {
    earlyTransferError(write, "     Slot not open, sector size " + rioEditInt(nws, 10));
    return -1;
  }
  if (A < 0 || A % nws != 0) {
    earlyTransferError(write, "     Transfer address not at start of sector : " + rioEditInt(A, 10));
    return -1;
  }
  // Zero words draw a warning but are no failure: the file is not touched and 0 is returned.
  if (n == 0) {
    earlyTransferError(write, "     Warning: Called with zero words");
    return 0;
  }
  if (n < 0) {
    earlyTransferError(write, "     Negative number of words " + rioEditInt(n, 10));
    return -1;
  }
  std::int64_t& L = packet(INDU, kLength);
  const std::int64_t handle = packet(INDU, kHandle);
  std::int64_t error = 0;
  std::int64_t result = 0;
  std::int64_t count = n;
  if (write) {
    // With sectors of 512 words, 700 words become (700 / 512 + 1) * 512 = 1024.
    if (count % nws != 0) count = (count / nws + 1) * nws;
    if (count > static_cast<std::int64_t>(buffer.size())) {
      // The whole sectors must come from the caller's array; never write
      // words from beyond it.
      earlyTransferError(write, "     Buffer shorter than whole sectors : " + rioEditInt(count, 10));
      return -1;
    }
    CIOXFR(handle, 1, A, count, buffer, error, result);
    // A write that moved nothing becomes a negative code, so that it falls into the error branch
    // below.
    if (result == 0) result = kNoWordsWritten;
  } else {
    // With L = 1000, A = 512 and n = 1024 only 488 words are read; at A = 1024 nothing is left and
    // the end of data is returned. A negative L is only a lower bound and cuts nothing, leaving
    // the file itself to show its end.
    if (L >= 0 && A + count > L) {
      count = L - A;
      if (count <= 0) return kEndOfData;
    }
    CIOXFR(handle, 0, A, count, buffer, error, result);
    // The end of data is an ordinary outcome here, with no report and no recorded failure.
    if (result == 0) return kEndOfData;
  }
  if (result <= 0) {
    KaplState& s = kaplState();
    const auto h = static_cast<std::size_t>(handle);
    // A handle without an entry, a negative one included since the cast makes it huge, gives an
    // empty name instead of a read outside the table.
    s.failedFile = h < s.handleNames.size() ? s.handleNames[h] : std::string();
    s.failedWrite = write;
    s.failedOpen = false;
    // Must not be 0, which kaplTakeTransferFailure takes as nothing recorded; hence EIO when the
    // system gave no number.
    s.failedErrno = error != 0 ? static_cast<int>(error) : EIO;
    const std::string detail =
        write ? "     Error status from direct access CIO write:" + rioEditInt(result, 5) + " File" + rioEditInt(handle, 10) +
                    " Pointer" + rioEditInt(A, 15) + " Length" + rioEditInt(count, 10) + " Errno:" + rioEditInt(error, 10)
              : "     Error status from direct access CIO read:" + rioEditInt(result, 5) + " File" + rioEditInt(handle, 5) +
                    " Pointer" + rioEditInt(A, 15) + " Length" + rioEditInt(count, 10) + " Errno:" + rioEditInt(error, 10);
    kaplPrint(write ? " *** ERROR ***  Error detected in IOUT00 "
                    : " *** ERROR ***  Error detected in IOUT00( module IINP00) ");
    CMSG00(detail);
    kaplWrline(" *** " + detail.substr(5));
    const std::string text = "     " + systemErrorText(static_cast<int>(error));
    CMSG00(text);
    kaplWrline(text);
    // A full disk also sets IERR of the control record; other failures leave it to the caller.
    if (error == ENOSPC) {
      kaplState().ctrl.IERR = kDiskFull;
      return kDiskFull;
    }
    return result;
  }
  // Counter and length follow the words really moved, which may be fewer than asked.
  return counted(write, INDU, A, result, countSlot);
}

// The detail has to begin with five blanks: the log line replaces them, and substr throws on a
// text shorter than that.
void sequentialError(const std::string& detail, const std::string& banner, std::int64_t status) {
  kaplPrint(banner);
  CMSG00(detail);
  kaplWrline(" *** " + detail.substr(5));
  const std::string text = "     RECORD I/O FACILITY NOT AVAILABLE, STATUS" + rioEditInt(status, 10);
  CMSG00(text);
  kaplWrline(text);
}

}  // namespace

// Division rounded up, entries being numbered from 1: with an entry length C of 20, INDU 1 to 20
// give slot 1 and INDU 21 gives 2. KAPLWORK[0] must already hold a positive length.
std::int64_t slotNumber(std::int64_t INDU) {
  const std::int64_t C = kaplState().ctrl.KAPLWORK[0];
  return (INDU + C - 1) / C;
}

// The packet is written only after a successful open, so a refused or failed call leaves the table
// entry as it was.
std::int64_t ICAT00(std::int64_t INDU, std::int64_t NWS, std::int64_t& MXPHYS, std::int64_t IU,
                    std::string_view CNAME, std::int64_t& ISTAT, std::int64_t IORG) {
  KaplState& s = kaplState();
  // Copied because ISTAT is overwritten with the outcome while the requested status is still
  // needed further down.
  const std::int64_t status = ISTAT;
  if (INDU <= 0) {
    icatError("     INDU less equal 0 " + rioEditInt(INDU, 10));
    return -1;
  }
  if (!packetInside(INDU)) {
    icatError("     INDU outside the file table " + rioEditInt(INDU, 10));
    return -1;
  }
  if (NWS <= 0) {
    icatError("     NWS less equal 0 " + rioEditInt(NWS, 10));
    return -2;
  }
  if (status != kStatusNew && status != kStatusOld && status != kStatusUnknown && status != kStatusScratch &&
      status != kStatusRead) {
    icatError("     Illegal ISTAT :" + rioEditInt(status, 10));
    return -3;
  }
  if (IORG != kOrgSequential && IORG != kOrgDirect) {
    icatError("     Illegal IORG : " + rioEditInt(IORG, 10));
    return -4;
  }
  if (IU < 0) {
    icatError("     Negative unit number :" + rioEditInt(IU, 10));
    return -5;
  }

  // The name buffer holds a name of the full length the file layer accepts.
  std::string name(ftTrimmed(CNAME));
  const bool generated = name.empty();
  // Unit 7 gives SCR0007 for a scratch file and REZ0007 for any other. IU is known not to be
  // negative here.
  if (generated) name = (status == kStatusScratch ? "SCR" : "REZ") + fourDigits(IU);
  const bool hasDirectory = !generated && (name.find_first_of("/\\:") != std::string::npos);
  // A scratch file named with a folder or drive of its own stays where the caller put it and gets
  // neither prefix nor serial.
  const bool inScratchArea = status == kStatusScratch && !hasDirectory;
  if (inScratchArea) {
    const std::string prefix = scratchPrefix();
    if (prefix.empty()) {
      icatSystemError("     Direct access CIO OPEN failed, IOSTAT = " + rioEditInt(-1, 10),
                      " *** ERROR ***, ICAT00 has detected CIO I/O  error:", systemErrorText(ENAMETOOLONG));
      return -1;
    }
    // When IRST00 is odd, the number from NSTA00 is added without its padding: prefix run_, name
    // SCR0007 and number 3 make run_SCR00073, otherwise run_SCR0007.
    if (IRST00() % 2 != 0)
      name = std::string(ftStripped(prefix)) + std::string(ftStripped(name)) +
             std::string(ftStripped(rioEditInt(NSTA00(), 10)));
    else
      name = prefix + name;
  }

  if (IORG == kOrgSequential) {
    // Sequential slots are files of unformatted records of the record-I/O
    // facility, which this program does not have.
    sequentialError("     Sequential open failed, IOSTAT = " + rioEditInt(kNoRecordIo, 10),
                    " *** ERROR ***, ICAT00 has detected I/O error:", kNoRecordIo);
    return -kNoRecordIo;
  }

  // Tested on the finished name, since the prefix and number may have made it too long.
  if (name.size() > kMaxFileName) {
    icatSystemError("     Direct access CIO OPEN failed, IOSTAT = " + rioEditInt(-1, 10),
                    " *** ERROR ***, ICAT00 has detected CIO I/O  error:", systemErrorText(ENAMETOOLONG));
    return -1;
  }

  std::int64_t error = 0;
  std::int64_t handle = 0;
  std::int64_t length = 0;
  std::string openName = name;
  CIOOPN(status, error, handle, length, openName);
  // A scratch name of our own that another process holds gets a serial.
  for (int tries = 0; inScratchArea && handle < 1 && error == EEXIST && tries < kScratchTries; ++tries) {
    // Built from name and not from the last openName, so that serials do not pile up: SCR0007.1 is
    // followed by SCR0007.2. The serial lives in the shared state and goes on from one open to the
    // next.
    openName = name + "." + std::to_string(++s.scratchSerial);
    CIOOPN(status, error, handle, length, openName);
  }
  if (handle < 1) {
    // A scratch file is ours to make: the command that needed it names it
    // and its folder, which the user may set right.
    if (inScratchArea) {
      s.failedFile = openName;
      s.failedWrite = true;
      s.failedOpen = true;
      s.failedErrno = error != 0 ? static_cast<int>(error) : EIO;
    }
    icatSystemError("     Direct access CIO OPEN failed, IOSTAT = " + rioEditInt(handle, 10),
                    " *** ERROR ***, ICAT00 has detected CIO I/O  error:", systemErrorText(static_cast<int>(error)));
    // A handle of 0 is turned into -1, because 0 from this function means success.
    return handle < 0 ? handle : -1;
  }
  // Has to come before detectSwapped, whose tests need the bytes as they lie in the file.
  CIOSWP(handle, 0);
  const auto h = static_cast<std::size_t>(handle);
  if (h >= s.handleNames.size()) s.handleNames.resize(h + 1);
  // Kept for transfer(), which knows only the handle when it has to name the failed file.
  s.handleNames[h] = openName;
  if (status != kStatusScratch) ISTAT = length > 0 ? kSlotHasData : kSlotEmpty;
  else ISTAT = kSlotScratch;
  // Replaces the kSlotEmpty just set. A length of -1 is a lower bound, so later reads are not cut
  // at 0 but go to the file.
  if ((status == kStatusOld || status == kStatusRead) && length <= 0) {
    ISTAT = kSlotEmptyOld;
    length = -1;
  }
  MXPHYS = kMaxDirectWords;

  if (s.ctrl.IPSWMD >= 0) {
    kaplPrint(" Direct file opened: " + openName);
    kaplPrint(" (IUINP,NWS,IUIDNT,MXPHYS,STATUS) :  " + rioEditInt(IU, 10) + rioEditInt(NWS, 10) + rioEditInt(handle, 6) +
              rioEditInt(length, 20) + "   " + statusText(status));
  }

  const std::int64_t slot = slotNumber(INDU);
  std::int64_t mode = ISWP00(0, slot);
  // Mode 2 is left over from a swapped file found earlier in this slot. Going back to -2 lets the
  // new file be tested on its own.
  if (mode == 2) mode = ISWP00(-2, slot);
  // detectSwapped stands last because it reads from the file; new, unknown and scratch files are
  // never tested.
  if ((status == kStatusRead || status == kStatusOld) && endsWithUin(openName) && mode == -2 &&
      detectSwapped(handle)) {
    mode = ISWP00(2, slot);
    CIOSWP(handle, 1);
    // The caller has to honour this through ISTAT, as the packet holds no mark for it. With
    // kStatusRead the caller asked for reading only, so ISTAT stays.
    if (status == kStatusOld) {
      ISTAT = kSlotSwappedReadOnly;
      kaplPrint(" File is swapped, only read access is allowed.");
    }
  }
  if (s.ctrl.IPSWMD >= 0) {
    if (mode == 1) kaplPrint(" File is swapped (forced)");
    else if (mode == 2) kaplPrint(" File is swapped (autodetect)");
    else if (mode < 0) kaplPrint(" File is native");
  }

  packet(INDU, kLength) = length;
  packet(INDU, kPosition) = 1;
  packet(INDU, kUnit) = IU;
  packet(INDU, kSector) = NWS;
  packet(INDU, kOrg) = IORG;
  // Idle until IBEG00 sets it to 0.
  packet(INDU, kCounter) = -1;
  packet(INDU, kHandle) = handle;
  return 0;
}

// The empty name makes ICAT00 build one from the unit; an IU of -7 asks for a sequential slot on
// unit 7. IU receives the INDU even when the open failed, so test the result first. NEXT is not
// moved here.
std::int64_t icat00Scratch(std::int64_t& IU, std::int64_t NWS, std::int64_t& MXPHYS) {
  std::int64_t org = kOrgDirect;
  if (IU < 0) {
    org = kOrgSequential;
    IU = -IU;
  }
  const std::int64_t indu = kaplState().ctrl.NEXT;
  std::int64_t istat = kStatusScratch;
  const std::int64_t r = ICAT00(indu, NWS, MXPHYS, IU, "", istat, org);
  IU = indu;
  return r;
}

// The result can exceed n, since it counts whole sectors.
std::int64_t IOUT00(std::int64_t INDU, std::int64_t n, std::span<const std::int64_t> buffer, std::int64_t A,
                    std::int64_t countSlot) {
  // The write path only reads the buffer.
  return transfer(true, INDU, n, std::span<std::int64_t>(const_cast<std::int64_t*>(buffer.data()), buffer.size()),
                  A, countSlot);
}

std::int64_t IINP00(std::int64_t INDU, std::int64_t n, std::span<std::int64_t> buffer, std::int64_t A,
                    std::int64_t countSlot) {
  // Tested here because transfer() compares the buffer size only for writes. The buffer must hold
  // all n words even if the file ends sooner.
  if (n > static_cast<std::int64_t>(buffer.size())) {
    earlyTransferError(false, "     Buffer shorter than the words asked : " + rioEditInt(n, 10));
    return -1;
  }
  return transfer(false, INDU, n, buffer, A, countSlot);
}

std::int64_t slotTransferRun(bool write, std::int64_t INDU, std::span<const std::span<std::int64_t>> pieces,
                             std::int64_t A, std::int64_t countSlot) {
  // Each refusal is a plain -1 without a report.
  if (INDU <= 0 || !packetInside(INDU) || (countSlot != INDU && !packetInside(countSlot))) return -1;
  const std::int64_t nws = packet(INDU, kSector);
  if (nws <= 0 || A < 0 || A % nws != 0 || pieces.empty()) return -1;
  std::int64_t n = 0;
  for (const std::span<std::int64_t> piece : pieces) {
    // Whole sectors in each piece make the next one start on a sector boundary too.
    if (piece.empty() || static_cast<std::int64_t>(piece.size()) % nws != 0) return -1;
    n += static_cast<std::int64_t>(piece.size());
  }
  const std::int64_t L = packet(INDU, kLength);
  // Copies of the spans, not of the words: the cut below must not alter the caller's list.
  std::vector<std::span<std::int64_t>> cut(pieces.begin(), pieces.end());
  if (!write && L >= 0 && A + n > L) {
    // Only the words up to the length word are read, as IINP00 does.
    std::int64_t keep = L - A;
    if (keep <= 0) return kEndOfData;
    std::size_t i = 0;
    for (; i < cut.size() && keep > 0; ++i) {
      const std::int64_t size = static_cast<std::int64_t>(cut[i].size());
      // With 700 words left and two pieces of 512, the first stays whole, the second is cut to
      // 188, and the resize drops any pieces after it.
      if (size > keep) cut[i] = cut[i].first(static_cast<std::size_t>(keep));
      keep -= std::min(size, keep);
    }
    cut.resize(i);
  }
  std::int64_t error = 0;
  std::int64_t result = 0;
  cioTransferPieces(packet(INDU, kHandle), write ? 1 : 0, A, cut, error, result);
  // Neither IERR nor the recorded failure is set; the single transfer does that when the caller
  // falls back on it.
  if (result < 0) return error == ENOSPC ? kDiskFull : -1;
  if (result == 0) return write ? kNoWordsWritten : kEndOfData;
  return counted(write, INDU, A, result, countSlot);
}

// There is one record, so a later failure overwrites an earlier one not yet taken. Clearing
// failedErrno is what empties it; failedWrite may keep its old value.
bool kaplTakeTransferFailure(KaplTransferFailure& failure) {
  KaplState& s = kaplState();
  if (s.failedErrno == 0) return false;
  failure = {s.failedFile, s.failedWrite, s.failedErrno, s.failedOpen};
  s.failedFile.clear();
  s.failedErrno = 0;
  s.failedOpen = false;
  return true;
}

// Nothing is waited for: the counter just goes back to idle.
std::int64_t IWAT00(std::int64_t INDU) {
  if (packetInside(INDU)) packet(INDU, kCounter) = -1;
  return 0;
}

// The sign of testedSlot is dropped. After IBEG00 and two transfers of 512 words a call returns
// 1024, and the next one 0, because reading the counter clears it. An idle tested slot gives 0 and
// leaves the counter alone.
std::int64_t ICHK00(std::int64_t testedSlot, std::int64_t countSlot) {
  const std::int64_t tested = testedSlot < 0 ? -testedSlot : testedSlot;
  if (!packetInside(tested) || packet(tested, kCounter) < 0) return 0;
  if (!packetInside(countSlot)) return 0;
  const std::int64_t counted = packet(countSlot, kCounter);
  packet(countSlot, kCounter) = 0;
  return counted;
}

// Starts the count; until then counted() skips this slot's counter.
std::int64_t IBEG00(std::int64_t INDU) {
  if (packetInside(INDU)) packet(INDU, kCounter) = 0;
  return 0;
}

// Returns 0 whatever the close reports, and leaves the packet words, the handle included, as they
// were.
std::int64_t ICLO00(std::int64_t INDU) {
  if (!packetInside(INDU)) return 0;
  if (packet(INDU, kOrg) == kOrgDirect && packet(INDU, kHandle) > 0) {
    std::int64_t error = 0;
    std::int64_t result = 0;
    CIOCLS(packet(INDU, kHandle), error, result);
  }
  return 0;
}

bool slotUnlinked(std::int64_t INDU) {
  // The range test stands first, since the packet may be read only for an INDU inside the table.
  return packetInside(INDU) && packet(INDU, kOrg) == kOrgDirect && packet(INDU, kHandle) > 0 &&
         cioUnlinked(packet(INDU, kHandle));
}

// Passes on the result of the commit; a slot that is not direct has nothing to commit and gives 0.
std::int64_t IFLU00(std::int64_t INDU) {
  if (!packetInside(INDU) || packet(INDU, kOrg) != kOrgDirect) return 0;
  std::int64_t error = 0;
  std::int64_t result = 0;
  CIOCMT(packet(INDU, kHandle), error, result);
  return result;
}

// More than a query: a running counter is set back to 0. A lower bound loses its sign, so an empty
// old file with length word -1 reports 1.
std::int64_t ILNG00(std::int64_t INDU) {
  if (!packetInside(INDU)) return 0;
  if (packet(INDU, kCounter) >= 0) packet(INDU, kCounter) = 0;
  const std::int64_t L = packet(INDU, kLength);
  return L < 0 ? -L : L;
}

std::int64_t IDAX00(std::int64_t operation, std::int64_t unit, std::int64_t record, std::span<std::int64_t>,
                    std::int64_t n) {
  // An unknown operation is refused without a report.
  if (operation != 1 && operation != 2) return -999;
  // Records of a direct-access unit belong to the record-I/O facility.
  sequentialError("     Direct record " + std::string(operation == 1 ? "write" : "read") + " on unit : " +
                      rioEditInt(unit, 10) + " record" + rioEditInt(record, 10) + " words" + rioEditInt(n, 10),
                  " *** ERROR ***  Error detected in IDAX00", kNoRecordIo);
  // Positive here, whereas the ITP routines below return it negated.
  return kNoRecordIo;
}

// The packet only supplies the unit for the report, 0 if INDU lies outside the table.
std::int64_t ITPO00(std::int64_t INDU, std::span<const std::int64_t>) {
  sequentialError("     Error writing on unit : " + rioEditInt(packetInside(INDU) ? packet(INDU, kUnit) : 0, 10) +
                      ". Status is :" + rioEditInt(kNoRecordIo, 10),
                  " *** ERROR ***  Error detected in ITPO00", kNoRecordIo);
  return -kNoRecordIo;
}

// The buffer stays unfilled, so test for the negative result before using it.
std::int64_t ITPI00(std::int64_t INDU, std::span<std::int64_t>) {
  sequentialError("     Error reading on unit:" + rioEditInt(packetInside(INDU) ? packet(INDU, kUnit) : 0, 10) +
                      ". Status is:" + rioEditInt(kNoRecordIo, 10),
                  " *** ERROR ***  Error detected in ITPI00", kNoRecordIo);
  return -kNoRecordIo;
}

// The position word of the packet is not changed.
std::int64_t ITPR00(std::int64_t INDU) {
  sequentialError("     Error rewinding unit:" + rioEditInt(packetInside(INDU) ? packet(INDU, kUnit) : 0, 10) +
                      ". Status is:" + rioEditInt(kNoRecordIo, 10),
                  "  ** ERROR **   Error detected in ITPR00", kNoRecordIo);
  return -kNoRecordIo;
}

std::int64_t ITPB00(std::int64_t INDU) {
  sequentialError("     Error backspaceing unit:" + rioEditInt(packetInside(INDU) ? packet(INDU, kUnit) : 0, 10) +
                      ". Status is:" + rioEditInt(kNoRecordIo, 10),
                  "  ** ERROR **  Error detected in ITPB00", kNoRecordIo);
  return -kNoRecordIo;
}

}  // namespace liskavor
