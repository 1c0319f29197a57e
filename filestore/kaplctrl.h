// State of the KAPLIN data handling system: the control record KAPLCTRL with
// its work array KAPLWORK, the parameter record KAPLPARM, the current-transfer
// words KAPLXFER, the CD control record and the few process-wide tables of the
// file layer. Everything lives in one KaplState reached through kaplState().
//
// Every integer of the system is an 8-byte signed integer; arrays and work
// array words are numbered as the routines number them (KAPLWORK from 0, word
// 0 holding the file entry length 19).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/largeblock.h"

namespace liskavor {

// Size of KAPLWORK (words 1 to this) when no other size is asked for.
inline constexpr std::int64_t kKaplWorkSize = 1000000;
// Length of one file entry (MDENTRY) of the file table.
inline constexpr std::int64_t kEntryLength = 19;
// Entries of the byte-swap mode table, one per file slot.
inline constexpr std::int64_t kSwapSlots = 100;

// The storage of the work array: a large block of fresh anonymous memory.
// It reads as zeros without a single page being written, and it is mapped in
// huge pages where the system allows: the pool layout writes a few words of
// every buffer across the whole 8 MB, which in base pages is a fault every
// other page. Clearing a range gives its whole pages back to the kernel,
// which hands out zero pages again on the next touch; only the partial pages
// at the ends are written. With huge pages only whole huge pages are given
// back: dropping part of one would split it into base pages again.
class WorkWords {
 public:
  explicit WorkWords(std::size_t count);
  ~WorkWords();
  WorkWords(const WorkWords&) = delete;
  WorkWords& operator=(const WorkWords&) = delete;

  std::size_t size() const { return count_; }
  std::int64_t* data() { return words_; }
  const std::int64_t* data() const { return words_; }
  std::int64_t& operator[](std::size_t k) { return words_[k]; }
  std::int64_t operator[](std::size_t k) const { return words_[k]; }
  std::int64_t* begin() { return words_; }
  std::int64_t* end() { return words_ + count_; }

  // Sets words first .. first + count - 1 to zero (cut to the array).
  void clear(std::size_t first, std::size_t count);

 private:
  std::int64_t* words_ = nullptr;
  std::size_t count_ = 0;
  LargeBlock block_;
};

// KAPLCTRL, the control record. Field order follows the record.
struct KaplCtrl {
  explicit KaplCtrl(std::int64_t workSize = kKaplWorkSize);

  std::int64_t IERR = 0;
  std::int64_t IW = 6;
  std::int64_t MAXSUB = 36;
  std::int64_t NWORK = 1000000;
  std::int64_t NCDA = 0;
  std::int64_t NMDFRQ = 0;
  std::int64_t NIWORK = 1000000;
  std::array<std::int64_t, 9> IPSW{};  // IPSW01 .. IPSW09
  std::int64_t IPSWCD = 0;
  std::int64_t IPSWMD = 0;
  std::int64_t IPSWAL = 0;
  std::int64_t IPSWSA = 0;
  std::int64_t LENGT;
  std::int64_t NEXT = 0;
  std::int64_t IXHASH = 0;  // index of the buffer pool's control packet
  std::int64_t NWR = 1024;
  std::int64_t NRBUF = 0;
  std::int64_t NMDF = 0;
  std::int64_t NSF = 0;
  std::int64_t NCDF = 0;
  WorkWords KAPLWORK;  // words 0 .. workSize
};

// KAPLPARM, the parameter record.
struct KaplParm {
  std::int64_t NWS = 64;
  std::int64_t DIRTRA = 16000;
  std::int64_t LENEXT = 0;
  std::int64_t NBYIN = 8;
  std::int64_t NIPRL = 1;
  bool LMASY = false;
  bool LASY = false;
  bool LZERO = true;
  std::int64_t IZERO = 0;
  std::int64_t FSAVE = 0;
  std::int64_t MEMA = 0;
  std::int64_t MEMH = 0;
  std::int64_t MEMR = 0;
  std::int64_t MEMP = 0;
  std::int64_t MEMV = 0;
  std::int64_t NSPI = 2;
};

// KAPLXFER, the words of the transfer in progress.
struct KaplXfer {
  std::int64_t INDX = 0;
  std::int64_t left = 0;      // words still to move
  std::int64_t pointer = 0;   // current 0-based word pointer
  std::int64_t position = 0;  // position in the caller's array, from 1
  std::int64_t buffer = 0;    // current buffer index
  std::int64_t status = 0;    // status of the last transfer check
  std::int64_t traceCode = 0; // 1 write, 2 read, 3 dump, ...
  std::int64_t ICLOCK = 0;    // access counter that stamps buffers
};

// CDCTRL, the control record of the CD storage. The CD storage itself is
// built on top of this state; the pool reads INDXC and NCDAC to find the
// buffer rings of the CD-FILE and the CD-arrays when it steals a buffer.
struct CdCtrl {
  std::int64_t NMBLK = 0;
  std::int64_t NCBLK = 0;
  std::int64_t INDXM = 0;
  std::int64_t INDXC = 0;
  std::int64_t LDESC = 4;
  std::int64_t NCDAC = 0;
};

// Where a line of the system goes: the print unit IW of the control record,
// or the print unit of the page module (WRLINE).
enum class KaplLineKind { PrintUnit, PageModule };

// Receives every line the system writes (tests install one to capture them).
using KaplLineSink = std::function<void(KaplLineKind kind, std::int64_t unit, std::string_view line)>;

struct KaplState {
  explicit KaplState(std::int64_t workSize = kKaplWorkSize);
  ~KaplState();
  KaplState(const KaplState&) = delete;
  KaplState& operator=(const KaplState&) = delete;

  KaplCtrl ctrl;
  KaplParm parm;
  KaplXfer xfer;
  CdCtrl cd;

  // Log unit of "KAPLIN.MLG"; nothing in the system sets it.
  std::int64_t IUMLG = 0;

  // Start counter and restart switch (4-byte integers).
  std::int32_t startCounter = 0;
  std::int32_t restartSwitch = 0;

  // Byte-swap mode per file slot 1..100 (index 0 unused), -2 = detect.
  std::array<std::int64_t, kSwapSlots + 1> swapMode;
  // Swap flag per CIO handle, grown as handles appear.
  std::vector<std::int32_t> swapFlags;
  // Per CIO handle: 1 while it holds a SCRATCH file, which was removed from
  // its directory at the open and so vanishes with the handle.
  std::vector<std::uint8_t> unlinkedHandles;

  // Extended buffer area: allocated (DYNALB) on the first pool layout of the
  // state only, then reused, and freed with the state. It is addressed as
  // words XF - 2 .. of the work array that lie beyond KAPLWORK (extFirstWord
  // is the word index of the block's first word, extWords its length).
  bool extendedTried = false;
  std::int64_t XF = 0;
  std::int64_t XL = -1;
  std::int64_t extFirstWord = 0;
  std::int64_t extWords = 0;
  std::ptrdiff_t extOffset = 0;  // DYNALB's offset from word 1; 0: none

  // Pool facts kept by the layout for the engines and IPAK02.
  std::int64_t firstNode = 0;    // node index of the first main buffer
  std::int64_t mainBuffers = 0;  // number of main-area buffers
  std::int64_t NWHASH = 0;

  // Count of transfer lines written by TRIO02 (for its headers).
  std::int64_t trioLines = 0;

  // Running number that makes scratch names unique within the process.
  std::int64_t scratchSerial = 0;

  // The name each direct slot's file was opened under, by CIO handle, and
  // the last transfer that failed (its file, whether it was a write or the
  // making of a scratch file, the system's error number; 0 when none is
  // pending). The failure is found deep below the command that caused it,
  // which tells the user about it by the file's name
  // (kaplTakeTransferFailure).
  std::vector<std::string> handleNames;
  std::string failedFile;
  bool failedWrite = false;
  bool failedOpen = false;
  int failedErrno = 0;

  KaplLineSink lineSink;  // empty: lines go to the print units

  // The real work area KAPLRWORK (NWORK words) with the memory store of
  // memory-resident MD-files four words before it: store word k is rwork[k-1],
  // KAPLRWORK word k is rwork[k+3]. Sized on first use.
  std::vector<std::int64_t> rwork;

  // Transfer direction word of the CD-array transfers: 1 while a write runs.
  std::int64_t cdDirection = 2;

  // Whether IAMI03, IAMS03 and IAMD03 have printed their "Remaining space"
  // warning in this run.
  std::array<bool, 3> allocWarned{};

  std::int64_t workSize() const { return static_cast<std::int64_t>(ctrl.KAPLWORK.size()) - 1; }

  // The first word of the extended area (nullptr when there is none).
  std::int64_t* extendedArea();

  // Word k of the work area, including an extended area beyond KAPLWORK.
  // An index outside both is an internal fault and stops the process.
  // Inline: the pool and the transfers reach every word through here.
  std::int64_t& word(std::int64_t k) {
    if (k >= 0 && k < static_cast<std::int64_t>(ctrl.KAPLWORK.size())) return ctrl.KAPLWORK.data()[k];
    return *words(k, 1);
  }
  // Pointer to n consecutive words starting at k, all inside one area.
  std::int64_t* words(std::int64_t k, std::int64_t n);
};

// The current state, made on first use. Inline, as every routine of the
// system reaches its words through it.
extern KaplState* gKaplCurrent;
KaplState& kaplStateMade();
inline KaplState& kaplState() { return gKaplCurrent != nullptr ? *gKaplCurrent : kaplStateMade(); }
// Drops the whole state and starts a fresh one with a work array of
// `workSize` words (tests use a tiny one).
void kaplReset(std::int64_t workSize = kKaplWorkSize);

}  // namespace liskavor
