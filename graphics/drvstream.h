// The output buffer of the character-stream plot-file drivers (PostScript,
// HP-GL/2, HP-GL): one character code a word, written to the plot file's
// descriptor with SYSWRITE whenever it fills up and when the driver says
// so. A failed write is remembered: nothing more goes to that file, and
// the failure is answered once, as status -1 of an output block, so the
// package refuses the command with its driver error.
#pragma once

#include <array>
#include <cstdint>

namespace liskavor {

// The first write of a plot file that failed since the record was last
// cleared: the file's descriptor (or, for a record unit, its unit) and the
// system's error. The plot library, which owns the plot file, names it in
// the refusal of the command that met the failure.
struct DrvWriteFailure {
  int handle = 0;
  bool recordUnit = false;
  int error = 0;  // 0: no write failed
};
DrvWriteFailure& drvWriteFailure();
void drvWriteFailureReset();
// Records a failed write of HANDLE with ERROR (EIO when 0) unless one is
// recorded already.
void drvNoteWriteFailure(int handle, bool recordUnit, int error);

class DrvStream {
 public:
  // The buffer holds up to kMaxCapacity codes; a driver chooses how many it
  // collects before a write.
  static constexpr int kMaxCapacity = 512;

  explicit DrvStream(int capacity = kMaxCapacity, int fd = 1);

  // Appends the low byte of CODE; a full buffer is written out.
  void put(int code);
  // Writes a non-empty buffer and empties it.
  void flush();

  int fd() const { return fd_; }
  int fill() const { return fill_; }
  int capacity() const { return capacity_; }
  bool failed() const { return failed_; }
  // Sets STATUS (the output block's status word) to -1 the first time it
  // is asked after a failed write; later calls leave it alone.
  void answerFailure(std::int32_t& status);

 private:
  std::array<std::int32_t, kMaxCapacity> buf_{};
  int capacity_ = kMaxCapacity;
  int fill_ = 0;
  int fd_ = 1;
  bool failed_ = false;    // a write failed on this file
  bool reported_ = false;  // and the failure was answered once
};

}  // namespace liskavor
