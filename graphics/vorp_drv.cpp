// The core's own drivers: the buffer device, the command-file driver and
// the common body of the stubs for drivers that are not present.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/utxlib.h"
#include "graphics/vorp.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

constexpr int kStagingWords = 50;
// One word holds the file mark, which leaves 279 words of each 1120-byte record for commands.
constexpr int kRecordWords = 280;
constexpr int kCommandUnit = 8;
// "NOVK" in this byte order in the file.
constexpr std::int32_t kNovk = 'N' | ('O' << 8) | ('V' << 16) | ('K' << 24);

// Output on its way to memory owned by the caller. start, end and next are indexes into that
// memory, and next already counts the staged words, so the words really stored end at next -
// staged. Output is ignored while mode or base is 0.
struct BufferDevice {
  int mode = 0;
  int base = 0;
  int start = 0;
  int end = 0;
  int next = 0;
  int resume = 0;  // words of the block already stored, when it did not fit
  // The coordinates stored last, against which the next point is packed.
  std::array<std::int32_t, 3> last{};
  std::array<std::int32_t, kStagingWords> staging{};
  int staged = 0;
  // Only a view: the caller must keep the memory alive while the device writes to it.
  std::span<std::int32_t> memory;
};

struct CommandFile {
  std::array<std::int32_t, kRecordWords> record{};
  // Next free word, from 1 to 279; word 0 keeps the file mark.
  int position = 1;
  bool twoD = true;
  // An error from the open waits here until the status call fetches it.
  int pending = 0;
  bool open = false;
};

struct DriverModule {
  BufferDevice buf;
  CommandFile cmd;
};
DriverModule gDrv;

void answerReals(std::span<const float> reals) {
  VorpDeviceState& d = vorpdev();
  // The caller states in ctl[3] how many reals it wants; no more than that, and no more than
  // exist, are written from out[82] on.
  const std::size_t n = std::min(reals.size(), static_cast<std::size_t>(std::clamp(d.ctl[3], 0, 40)));
  for (std::size_t i = 0; i < n; ++i) d.out[82 + i] = realWord(reals[i]);
}

// Moves the staged words into the attached memory (ending at `next`).
void flushStaging(BufferDevice& b) {
  // With next at 120 and 20 words staged, they go to places 100 to 119. A place outside the
  // attached memory is skipped.
  const int at = b.next - b.staged;
  for (int i = 0; i < b.staged; ++i) {
    const int pos = at + i;
    if (pos >= 0 && static_cast<std::size_t>(pos) < b.memory.size())
      b.memory[static_cast<std::size_t>(pos)] = b.staging[static_cast<std::size_t>(i)];
  }
  b.staged = 0;
}

// Stages WORDS from position b.resume on; false when the memory filled up
// (the block's status is then end of medium and b.resume remembers where).
bool storeWords(BufferDevice& b, std::span<const std::int32_t> words) {
  // If two words of a five-word block fit, resume becomes 2 and the result is false. The next call
  // starts at that word, so the caller must send the same block again once there is room.
  for (std::size_t i = static_cast<std::size_t>(b.resume); i < words.size(); ++i) {
    if (b.next >= b.end) {
      // The memory must be complete up to its limit before the caller is told that it is full.
      flushStaging(b);
      b.resume = static_cast<int>(i);
      return false;
    }
    b.staging[static_cast<std::size_t>(b.staged++)] = words[i];
    ++b.next;
    // Emptying at 50 keeps the next store inside the staging array.
    if (b.staged == kStagingWords) flushStaging(b);
  }
  b.resume = 0;
  return true;
}

void writeRecord(CommandFile& c, int& status) {
  // The full record is written however few words are new, so the records all have one length.
  std::array<std::byte, kRecordWords * 4> bytes{};
  std::memcpy(bytes.data(), c.record.data(), bytes.size());
  status = 0;
  rioWriteUnfBytes(kCommandUnit, bytes, status);
}

}  // namespace

void drvbufAttach(std::span<std::int32_t> memory) { gDrv.buf.memory = memory; }

// After the open, output is dropped until kCtlPictureState supplies a mode, a base and the memory
// range. From then on each output block is sorted by class, and a block that does not fit sets
// out[0] to 1.
void DRVBUF(int operation) {
  VorpDeviceState& d = vorpdev();
  BufferDevice& b = gDrv.buf;
  if (operation == kDrvControl) {
    switch (d.ctl[0] & 0x7F) {
      case kCtlOpen:
        b.mode = b.start = b.resume = b.staged = 0;
        d.ctl[4] = 1;
        d.ctl[5] = 0;
        d.ctl[6] = 1;
        break;
      case kCtlDeviceData: {
        if (d.ctl[1] >= 8) d.out[2 + 7] = 1;
        if (d.ctl[1] >= 16) d.out[2 + 15] = 5;
        const float reals[] = {1.0f, 1.0f, 10000.0f, 1.0f, 0.00001f, 1.0f};
        answerReals(reals);
        break;
      }
      case kCtlPictureState:
        b.mode = d.ctl[4] % 8;
        b.base = d.ctl[5];
        b.start = d.ctl[6];
        // The size and the used count are relative to start: start 10, size 1000 and 200 words
        // used give end 1010 and next 210.
        b.end = d.ctl[2] + b.start;
        b.next = d.ctl[3] + b.start;
        break;
      case kCtlEndPicture:
        // The count goes back relative to start again, staged words included.
        d.ctl[1] = b.next - b.start;
        break;
      default:
        break;
    }
    return;
  }
  if (operation != kDrvOutput || b.mode == 0 || b.base == 0) return;
  // The block begins at out[2], so two places fewer than the array size are usable.
  const int count = std::clamp(d.out[1], 0, kVorpBlockWords - 2);
  if (count == 0) return;
  const std::span<const std::int32_t> block(d.out.data() + 2, static_cast<std::size_t>(count));
  const std::int32_t w = block[0];
  const int cls = pcClass(w);
  const int sub = pcSub(w);
  bool store = false;
  switch (cls) {
    case 1: case 2: case 3: case 4: case 7: case 12:
      store = true;
      break;
    case 8:
      // Sub 10 is the attribute NITDEV sends when retain is set; it is not stored.
      store = sub != 10;
      break;
    case 11:
      // Definitions of patterns (2) and hatches (3) are kept, while the raster commands 6 and 8
      // from patternFill are dropped.
      store = sub == 0 || sub == 2 || sub == 3;
      break;
    case 10:
      // Nothing of class 10 is stored; it ends packing against the earlier point and brings the
      // memory up to date.
      b.last = {0, 0, 0};
      flushStaging(b);
      return;
    case 5:
      if (pcValue(w) == 0 && sub <= 11 && count >= 4) {
        // Each coordinate equal to the one stored last is left out and
        // flagged in the command word.
        std::array<std::int32_t, 4> packed{};
        std::uint32_t flags = 0;
        std::size_t n = 1;
        // With {1, 2, 0} stored last and the point {5, 2, 0}, y and z are left out: the flags are
        // 512 + 1024, and two words are stored, the command and 5.
        for (std::size_t k = 0; k < 3; ++k) {
          if (b.resume == 0 && block[1 + k] == b.last[k]) {
            flags |= 256u << k;
          } else {
            packed[n++] = block[1 + k];
            b.last[k] = block[1 + k];
          }
        }
        packed[0] = static_cast<std::int32_t>(static_cast<std::uint32_t>(w) | flags);
        if (!storeWords(b, std::span<const std::int32_t>(packed.data(), n))) d.out[0] = 1;
        return;
      }
      store = true;
      break;
    default:
      break;
  }
  if (!store) return;
  if (!storeWords(b, block)) {
    d.out[0] = 1;
    return;
  }
  if (cls == 1) flushStaging(b);
}

// kDrvOpen resets the record, the control call opens the file, output fills and writes records,
// and the release writes the last one and closes the file.
void DRVCMD(int operation) {
  VorpDeviceState& d = vorpdev();
  CommandFile& c = gDrv.cmd;
  switch (operation) {
    case kDrvOpen:
      c.record[0] = kNovk;
      c.position = 1;
      c.twoD = true;
      return;
    case kDrvControl:
      switch (d.ctl[0] & 0x3F) {
        case kCtlOpen & 0x3F: {
          d.ctl[4] = 0;
          d.ctl[5] = 0;
          d.ctl[6] = 9;
          if (d.ctl[9] == 1) c.twoD = false;  // integer option 3
          const std::string name(d.nameOpt[0].view().substr(0, static_cast<std::size_t>(std::clamp(d.nameLen[0], 0, kVorpNameLength))));
          // Standard input holds the session's own commands, so a missing
          // name is a failed open, never a question.
          int st = kIoFileNameError;
          if (!name.empty()) {
            struct stat info{};
            if (::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
              int ios = 0;
              UXRENM(name, name + ".bak", ios);
            }
            RioOpenSpec opening;
            opening.file = name;
            opening.status = RioStatus::Unknown;
            opening.form = RioForm::Unformatted;
            opening.access = RioAccess::Sequential;
            st = 0;
            rioOpen(kCommandUnit, opening, st);
          }
          c.open = st == 0;
          if (!c.open) {
            ERRLIN("Error when opening file", 0, 0);
            // NITDEV fetches this through the status call right after the open and gives the slot
            // up, because 133 ends in 3.
            c.pending = 133;
          }
          return;
        }
        case kCtlDeviceData & 0x3F: {
          const float reals[] = {1.0f, 1.0f, 1.0f, 1.0f, 0.0019565641f, 0.001f};
          answerReals(reals);
          return;
        }
        case kCtlStatus & 0x3F:
          // Handed out once; the next status call finds 0.
          d.ctl[1] = c.pending;
          c.pending = 0;
          return;
        default:
          return;
      }
    case kDrvOutput: {
      int count = std::clamp(d.out[1], 0, kVorpBlockWords - 2);
      if (count == 0) return;
      std::int32_t& w = d.out[2];
      // Plane drawings keep x and y only: the flag 1024 says z is left out.
      if (c.twoD && pcClass(w) == 5 && (pcValue(w) & 4u) == 0 && count >= 4) {
        w = static_cast<std::int32_t>(static_cast<std::uint32_t>(w) | 1024u);
        count = 3;
      }
      for (int i = 0; i < count; ++i) {
        c.record[static_cast<std::size_t>(c.position)] = d.out[static_cast<std::size_t>(2 + i)];
        // Starting at 278 with three words, two fill places 278 and 279, the record is written,
        // and the third goes to place 1, behind the mark.
        if (++c.position < kRecordWords) continue;
        int st = 0;
        writeRecord(c, st);
        if (st != 0) d.out[0] = -1;
        c.position = 1;
      }
      return;
    }
    case kDrvRelease: {
      // After a failed open there is no file, so nothing may be written or closed.
      if (!c.open) return;
      int st = 0;
      // Words gathered since the last full record reach the file only here.
      writeRecord(c, st);
      rioClose(kCommandUnit, RioDisposition::Keep, st);
      c.open = false;
      return;
    }
    default:
      return;
  }
}

// Stands in for an absent driver. Control calls, the status call included, answer 133, which makes
// NITDEV drop the device again.
void DRVSTB(int operation, std::string_view code) {
  VorpDeviceState& d = vorpdev();
  switch (operation) {
    case kDrvOpen:
      ERRLIN(std::string(code) + "-Driver not impl. or at least not loaded", 0, 0);
      d.ctl[1] = 133;
      return;
    case kDrvOutput:
      // The zero word is the question from INQDRV; other output is taken for a real command and
      // raises an error.
      if (d.out[2] == 0) {
        d.out[2] = -1;
        return;
      }
      d.ctl[1] = 133;
      ERRSIG(134, 0);
      return;
    default:
      d.ctl[1] = 133;
      return;
  }
}

}  // namespace liskavor
