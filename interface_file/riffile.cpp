// The file table of the toolkit: opening a direct-access interface file,
// selecting the input and output files, positioning a group and closing.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "filestore/kaplctrl.h"
#include "filestore/kaplmsg.h"
#include "filestore/mdfile.h"
#include "filestore/mdxfer.h"
#include "foundation/envlib.h"
#include "foundation/utxlib.h"
#include "interface_file/rif.h"
#include "interface_file/rifchain.h"
#include "interface_file/rifversion.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

constexpr std::size_t kFileNameLength = 512;
// Block size of a scratch interface file, in words (see OPEN73).
constexpr std::int64_t kScratchBlockWords = 8;

RifFileSlot& slotAt(int k) { return rifcom().slots[static_cast<std::size_t>(k)]; }

void takeSlot(int k, std::int64_t number, std::string_view kind) {
  RifFileSlot& s = slotAt(k);
  const int width = s.width;  // the number width survives a new selection
  s = RifFileSlot{};
  s.width = width;
  s.number = number;
  s.kind = kind;
}

void freeSlot(int k) {
  if (k < 1 || k > kRifFileSlots) return;
  RifFileSlot& s = slotAt(k);
  const int width = s.width;
  s = RifFileSlot{};
  s.width = width;
}

bool isFileKind(std::string_view kind) {
  return ftEqual(kind, kKindFormatted) || ftEqual(kind, kKindUnformatted) || ftEqual(kind, kKindKaplin);
}

std::string unitLabel(std::string_view kind, std::int64_t number) {
  if (ftEqual(kind, kKindKaplin)) return " MD-file" + rioEditInt(number, 4);
  return " Unit" + rioEditInt(number, 4);
}

std::string kindText(std::string_view kind) {
  std::string k(kind.substr(0, std::min<std::size_t>(kind.size(), 11)));
  k.resize(11, ' ');
  return k;
}

// Set up once per run at the first selection of a direct-access file.
void setUpKaplin() {
  RifCom& r = rifcom();
  if (r.kaplinSetUp) return;
  r.kaplinSetUp = true;
  for (int g = r.groupCount; g >= 1; --g) rifClearGroup(g);
  r.groupCount = 0;
  r.defaultOrder = 1;
  if (kaplState().ctrl.NCDA < 50) {
    r.kind1Array = 7;
    r.spareArrays = {8, 9};
  } else {
    r.kind1Array = 45;
    r.spareArrays = {46, 47, 48, 49, 50};
  }
}

// Examines the block chain of a direct-access file just selected.
void examineChain(std::int64_t F, bool input, int& IERR) {
  const RifCom& r = rifcom();
  auto emptyLine = [&]() {
    if (r.printSwitch >= 1) rifPrint("     MD-file:" + rioEditInt(F, 5) + " is empty.");
  };
  RifChainWalk walk(F);
  for (int blocks = 0; blocks < kRifMaxBlocks; ++blocks) {
    RifBlock b;
    if (!walk.read(b)) {
      rifKaplClear();
      if (input) {
        emptyLine();
        IERR = kRifEmptyFile;
      }
      return;
    }
    if (input && (b.length <= 0 || b.length > 100)) {
      // A block of no plausible length ends the walk: nothing after it can
      // be found.
      emptyLine();
      IERR = kRifEmptyFile;
      rifKaplClear();
      return;
    }
    if (b.name == "KAPLIN" || b.name == "SCRATCH" || b.name == "ALLOCATE") {
      walk.next(b);
      continue;
    }
    if (b.name == "IEXT") {
      if (!walk.follow(b)) break;
      continue;
    }
    if (b.name == "RESULTS") {
      if (r.printSwitch >= 1) rifPrint("     MD-file:" + rioEditInt(F, 5) + " is direct access Results file.");
      return;
    }
    if (input && (b.name == "FILENAME" || b.name == "EXTEND")) {
      walk.next(b);
      continue;
    }
    break;
  }
  rifKaplClear();
  if (input) {
    emptyLine();
    IERR = kRifEmptyFile;
  }
}

// Completes every temporary table of the groups of file F.
void completeTables(std::int64_t F) {
  RifCom& r = rifcom();
  for (int g = 1; g <= r.groupCount; ++g) {
    const RifGroup& grp = r.groups[static_cast<std::size_t>(g - 1)];
    if (grp.IFTAB != F || !grp.temporary()) continue;
    int status = 0;
    PTCL73(r.names[static_cast<std::size_t>(g - 1)].view(), status);
  }
}

// One side of the selection. Returns false when the selection must end
// (no free slot).
bool selectSide(bool input, int& number, std::string_view kind, int& IERR) {
  RifCom& r = rifcom();
  int& current = input ? r.inputSlot : r.outputSlot;
  const std::string_view label = input ? "     Input  result file is " : "     Output result file is ";
  if (ftEqual(kind, "DEFAULT")) return true;
  if (ftEqual(kind, "CURRENT")) {
    number = current > 0 ? static_cast<int>(slotAt(current).number) : 0;
    return true;
  }
  if (!isFileKind(kind)) {
    current = 0;
    return true;
  }
  const std::int64_t wanted = std::abs(static_cast<std::int64_t>(number));
  if (current > 0 && ftEqual(slotAt(current).kind.view(), kind) && slotAt(current).number == number) return true;
  int found = 0;
  int freeOne = 0;
  for (int k = 1; k <= kRifFileSlots; ++k) {
    const RifFileSlot& s = slotAt(k);
    if (s.free()) {
      if (freeOne == 0) freeOne = k;
      continue;
    }
    if (found == 0 && ftEqual(s.kind.view(), kind) && s.number == wanted) found = k;
  }
  if (found > 0) {
    if (number >= 0) {
      current = found;
    } else {
      freeSlot(found);
      if (r.inputSlot == found) r.inputSlot = 0;
      if (r.outputSlot == found) r.outputSlot = 0;
    }
    return true;
  }
  if (number <= 0) return true;  // nothing to free, no file to take
  if (freeOne == 0) {
    IERR = kRifNoFileSlot;
    r.fault = "All " + std::to_string(kRifFileSlots) + " slots of the table of result files are taken.";
    return false;
  }
  takeSlot(freeOne, number, kind);
  if (input) slotAt(freeOne).selectedSet = -1;
  if (!input && ftEqual(kind, kKindUnformatted)) slotAt(freeOne).recordSize = 1024;
  current = freeOne;
  if (r.printSwitch >= 1) rifPrint(std::string(label) + kindText(kind) + unitLabel(kind, number));
  if (ftEqual(kind, kKindKaplin)) {
    setUpKaplin();
    int status = 0;
    examineChain(number, input, status);
    if (status != 0) IERR = status;
  }
  return true;
}

}  // namespace

namespace {

// The first value of an MD-file is the count of its first keyword, a packed
// text (words + 256 x characters). Read in the byte order the open settled
// on (it recognises a file of the other byte order and reads it swapped),
// it must be such a count; otherwise the file is in a byte order nothing
// recognised, or no MD-file at all, and whatever it holds would be read as
// wrong numbers.
bool knownByteOrder(std::int64_t F) {
  std::array<std::int32_t, 1> v{};
  std::int64_t p = 1;
  mdReadValues(F, p, 1, v);
  if (rifKaplFailed()) {
    rifKaplClear();
    return false;
  }
  const std::int32_t nchar = v[0] / 256;
  const std::int32_t nw = v[0] % 256;
  return v[0] > 0 && nchar >= 1 && nchar <= 80 && nw == (nchar - 1) / 4 + 2;
}

}  // namespace

void OPEN73(int IFILE, std::string_view PREFIX, std::string_view NAME, std::string_view EXT, FText STATUS) {
  RifCom& r = rifcom();
  r.fault.clear();
  KaplCtrl& c = kaplState().ctrl;
  std::string name(kFileNameLength, ' ');
  int catStatus = 0;
  UXCAT3(PREFIX, NAME, EXT, FText(name.data(), name.size()), catStatus);
  const std::string shown(ftTrimmed(name));
  auto errorLines = [&]() {
    rifPrint(" Error from OPEN73: Could not open file.");
    rifPrint(" File name: " + shown);
  };
  if (IFILE < 1 || IFILE > r.mdFileCount || catStatus != 0) {
    errorLines();
    rifPrint(" Illegal MD-file number=" + rioEditInt(IFILE, 5));
    ftAssign(STATUS, "ERROR");
    return;
  }
  MACL02(IFILE);
  if (c.IERR > 0) c.IERR = 0;
  const std::string request(ftTrimmed(std::string_view(STATUS.data(), std::min<std::size_t>(STATUS.size(), 7))));
  std::array<char, 16> status{};
  status.fill(' ');
  ftAssign(status, request);
  const std::int64_t unit = r.mdUnits[static_cast<std::size_t>(IFILE - 1)];
  // The block size is also the granule in which the file's areas are handed
  // out. A file that others read keeps the pool's block (1 = NWR words). A
  // scratch file lives only for the import that fills it: with a granule of
  // a few words its many short records pack densely, so that it stays small
  // enough for the buffer pool instead of taking a whole block per record.
  const std::int64_t blockSize = request == "SCRATCH" ? kScratchBlockWords : 1;
  MAOP02(IFILE, blockSize, unit, FText(name.data(), name.size()), status);
  if (c.IERR < 0) {
    ftAssign(STATUS, "ERROR");
    errorLines();
    c.IERR = 0;
    return;
  }
  const std::string_view result = ftTrimmed(std::string_view(status.data(), status.size()));
  const bool reading = request == "OLD" || request == "READ";
  std::string warning;
  if (reading && result == "EMPTY") {
    warning = "Old file is empty.";
    rifPrint(" Warning from OPEN73: " + warning);
    rifPrint(" File name: " + shown);
  }
  if (reading && result != "EMPTY" && !knownByteOrder(IFILE)) {
    r.fault = "Byte order of file not recognised.";
    rifPrint(" Error from OPEN73: " + r.fault);
    rifPrint(" File name: " + shown);
    // Opened OLD the file is writable; the close must not write our
    // control information into a file we cannot read.
    mdProtect(IFILE);
    MACL02(IFILE);
    c.IERR = 0;
    ftAssign(STATUS, "ERROR");
    return;
  }
  int in = IFILE;
  int out = IFILE;
  int ierr = 0;
  if (reading) {
    int none = 0;
    SFIL73(in, kKindKaplin, none, "DEFAULT", 0, ierr);
    ftAssign(STATUS, "RESULTS");
  } else {
    int none = 0;
    SFIL73(none, "DEFAULT", out, kKindKaplin, 0, ierr);
    ftAssign(STATUS, result);
  }
  if (ierr < 0) {
    ftAssign(STATUS, "ERROR");
    errorLines();
  }
  // The selection says why it failed; else the warning stands.
  if (r.fault.empty()) r.fault = warning;
}

void SFIL73(int& IIN, std::string_view CINKIND, int& IOUT, std::string_view COUTKIND, int IPRINT, int& IERR) {
  RifCom& r = rifcom();
  r.printSwitch = IPRINT;
  r.fault.clear();
  IERR = 0;
  if (r.printSwitch >= 3) {
    rifPrint(" Maintenance unit" + rioEditInt(kaplState().ctrl.IW, 4) + " Printswitch" + rioEditInt(r.printSwitch, 4));
    rifPrint("     Input  result file is " + kindText(CINKIND) + unitLabel(CINKIND, IIN));
    rifPrint("     Output result file is " + kindText(COUTKIND) + unitLabel(COUTKIND, IOUT));
  }
  if (!selectSide(true, IIN, CINKIND, IERR)) return;
  // The file just written is to be read: its tables must be complete.
  if (r.inputSlot > 0 && r.inputSlot == r.outputSlot && ftEqual(slotAt(r.inputSlot).kind.view(), kKindKaplin))
    completeTables(slotAt(r.inputSlot).number);
  if (r.inputSlot > 0 && r.outputSlot > 0 && r.inputSlot != r.outputSlot &&
      ftEqual(slotAt(r.inputSlot).kind.view(), slotAt(r.outputSlot).kind.view()) &&
      slotAt(r.inputSlot).number == slotAt(r.outputSlot).number)
    completeTables(slotAt(r.inputSlot).number);
  int outStatus = 0;
  selectSide(false, IOUT, COUTKIND, outStatus);
  // The output side's chain walk is a check only; its statuses stay there.
  if (outStatus == kRifNoFileSlot) IERR = outStatus;
}

void RWND73(std::string_view IDGR, int ISQ, int& IERR) {
  RifCom& r = rifcom();
  IERR = 0;
  if (rifInputKind() != kKindKaplin) return;
  if (ISQ != 0) r.defaultOrder = ISQ;
  int IND = 0, NREF = 0, IREC = 0, status = 0;
  FDGI73(IDGR, IND, NREF, IREC, status);
  if (IND == 0) {
    IERR = kRifNoGroup;
    if (r.printSwitch >= 1) rifPrint("     Pointer table does not exist, IDGR:" + std::string(IDGR));
    return;
  }
  RifGroup& g = rifGroupAt(IND);
  if (ISQ != 0) g.ISQORD = ISQ;
  if (g.NWTAB == 0) {
    IERR = kRifEndOfGroup;
    if (r.printSwitch >= 1) rifPrint("     End of data group type." + std::string(IDGR));
    return;
  }
  g.IDSEQ = 0;
  g.IPSEQ = 0;
  if (g.nref() >= 2) g.IDSEQ2 = 0;
  if (g.nref() == 3) g.IDSEQ3 = 0;
}

void CLOS73(int IOPT, int& IERR) {
  RifCom& r = rifcom();
  KaplCtrl& c = kaplState().ctrl;
  IERR = 0;
  const bool inKaplin = rifInputKind() == kKindKaplin;
  const bool outKaplin = rifOutputKind() == kKindKaplin;
  if (inKaplin || outKaplin) {
    std::int64_t ip = 0;
    int status = 0;
    CHNK73("", {}, 0, 0, ip, 0, status);
    for (int g = r.groupCount; g >= 1; --g) {
      RifGroup& grp = r.groups[static_cast<std::size_t>(g - 1)];
      if (r.printSwitch >= 3)
        rifPrint("     CLOS73, Release of data group, IDGR: " +
                 std::string(r.names[static_cast<std::size_t>(g - 1)].view()) + rioEditInt(grp.nref(), 8) +
                 rioEditInt(rifIndOf(g), 8) + rioEditInt(grp.NWALL, 8));
      if (grp.IATAB > 0 && grp.temporary()) {
        int ierr = 0;
        UNSFRE(static_cast<int>(grp.IATAB), ierr);
        if (ierr != 0) {
          IERR = kRifNoScratchArray;
          rifPrint(" *** ERROR CLOS73, FLAG=" + rioEditInt(IERR, 6) + " Scratch array not located.");
          return;
        }
      }
      rifClearGroup(g);
    }
    r.groupCount = 0;
    r.lastInput = r.lastOutput = 0;
  }
  const int in = r.inputSlot;
  const int out = r.outputSlot;
  if (inKaplin && outKaplin && slotAt(in).number == slotAt(out).number) {
    MACL02(slotAt(in).number);
    freeSlot(in);
    freeSlot(out);
    r.inputSlot = r.outputSlot = 0;
  } else {
    if (outKaplin) {
      MACL02(slotAt(out).number);
      freeSlot(out);
      r.outputSlot = 0;
    }
    if (inKaplin) {
      MACL02(slotAt(in).number);
      freeSlot(in);
      r.inputSlot = 0;
    }
  }
  if (c.IERR < 0) {
    IERR = kRifCloseFailed;
    rifPrint(" *** ERROR CLOS73, FLAG=" + rioEditInt(IERR, 6) + " Error closing result file.");
    return;
  }
  if (c.IERR > 0) c.IERR = 0;
  for (const bool output : {true, false}) {
    const int k = output ? r.outputSlot : r.inputSlot;
    if (k > 0 && slotAt(k).kind.trimmed() == kKindFormatted) {
      int ios = 0;
      UXCLOS(static_cast<int>(slotAt(k).number), ios);
      freeSlot(k);
      if (r.inputSlot == k) r.inputSlot = 0;
      if (r.outputSlot == k) r.outputSlot = 0;
    }
  }
  if (IOPT < 0) {
    FixedText<20> name, version, update, date;
    FixedText<255> subtitle;
    FixedText<100> remark;
    VERSION_3(name.span(), subtitle.span(), version.span(), update.span(), remark.span(), date.span());
    ENSTOP(name.trimmed());
  }
}

}  // namespace liskavor
