// The output buffer of the character-stream plot-file drivers.
#include "graphics/drvstream.h"

#include <algorithm>
#include <cerrno>
#include <span>

#include "foundation/rtsup.h"

namespace liskavor {

namespace {

DrvWriteFailure gFailure;  // reached through drvWriteFailure()

}  // namespace

DrvWriteFailure& drvWriteFailure() { return gFailure; }
void drvWriteFailureReset() { gFailure = DrvWriteFailure{}; }

void drvNoteWriteFailure(int handle, bool recordUnit, int error) {
  if (gFailure.error != 0) return;
  gFailure = DrvWriteFailure{handle, recordUnit, error != 0 ? error : EIO};
}

DrvStream::DrvStream(int capacity, int fd) : capacity_(std::clamp(capacity, 1, kMaxCapacity)), fd_(fd) {}

void DrvStream::put(int code) {
  buf_[static_cast<std::size_t>(fill_++)] = code & 0xFF;
  if (fill_ >= capacity_) flush();
}

void DrvStream::flush() {
  if (fill_ <= 0) return;
  // After a failed write nothing more goes to the file: it is already
  // incomplete, and its failure has been (or will be) reported.
  errno = 0;
  if (!failed_ && SYSWRITE(fd_, std::span<const std::int32_t>(buf_.data(), static_cast<std::size_t>(fill_)), fill_) < 0) {
    failed_ = true;
    drvNoteWriteFailure(fd_, false, errno);
  }
  fill_ = 0;
}

void DrvStream::answerFailure(std::int32_t& status) {
  if (!failed_ || reported_) return;
  status = -1;
  reported_ = true;
}

}  // namespace liskavor
