#include "filestore/kaplctrl.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <memory>

#include "foundation/rtsup.h"
#include "foundation/utxlib.h"

namespace liskavor {

WorkWords::WorkWords(std::size_t count) : count_(count) {
  block_ = largeBlockAllocate(std::max<std::size_t>(count * sizeof(std::int64_t), 1));
  if (block_.data == nullptr) throw std::bad_alloc();
  words_ = static_cast<std::int64_t*>(block_.data);
}

WorkWords::~WorkWords() { largeBlockRelease(block_); }

void WorkWords::clear(std::size_t first, std::size_t count) {
  if (first >= count_) return;
  count = std::min(count, count_ - first);
  auto* from = reinterpret_cast<unsigned char*>(words_ + first);
  auto* to = reinterpret_cast<unsigned char*>(words_ + first + count);
  const std::size_t page = largeBlockGranule(block_);
  const auto pageUp = [page](unsigned char* q) {
    return reinterpret_cast<unsigned char*>((reinterpret_cast<std::uintptr_t>(q) + page - 1) / page * page);
  };
  const auto pageDown = [page](unsigned char* q) {
    return reinterpret_cast<unsigned char*>(reinterpret_cast<std::uintptr_t>(q) / page * page);
  };
  unsigned char* inner = pageUp(from);
  unsigned char* innerEnd = pageDown(to);
  // Whole pages go back to the kernel; should it refuse, they are written.
  if (inner < innerEnd && ::madvise(inner, static_cast<std::size_t>(innerEnd - inner), MADV_DONTNEED) == 0) {
    std::memset(from, 0, static_cast<std::size_t>(inner - from));
    std::memset(innerEnd, 0, static_cast<std::size_t>(to - innerEnd));
    return;
  }
  std::memset(from, 0, static_cast<std::size_t>(to - from));
}

KaplCtrl::KaplCtrl(std::int64_t workSize)
    : LENGT(workSize), KAPLWORK(static_cast<std::size_t>(workSize + 1)) {
  KAPLWORK[0] = kEntryLength;
}

KaplState::KaplState(std::int64_t workSize) : ctrl(workSize) { swapMode.fill(-2); }

KaplState::~KaplState() {
  if (extOffset != 0) DYNFRB(ctrl.KAPLWORK.data() + 1, extOffset);
}

std::int64_t* KaplState::extendedArea() {
  if (extOffset == 0) return nullptr;
  return reinterpret_cast<std::int64_t*>(dynElementAddress(ctrl.KAPLWORK.data() + 1, extOffset, 1, 1));
}

std::int64_t* KaplState::words(std::int64_t k, std::int64_t n) {
  const auto size = static_cast<std::int64_t>(ctrl.KAPLWORK.size());
  if (k >= 0 && n >= 0 && k + n <= size) return ctrl.KAPLWORK.data() + k;
  if (extWords > 0 && n >= 0 && k >= extFirstWord && k + n <= extFirstWord + extWords)
    return extendedArea() + (k - extFirstWord);
  // The indices come from the pool's own links and headers; one outside the
  // work area means the pool is corrupt, and writing on would damage memory.
  // The process ends as every fatal error does, with its shutdown steps; a
  // step that reaches the pool again ends it at once (UXEXIT runs its steps
  // once).
  std::fprintf(stderr, " *** KAPLIN: WORK ARRAY INDEX %lld (+%lld) OUT OF RANGE ***\n",
               static_cast<long long>(k), static_cast<long long>(n));
  UXEXIT(1);
}

KaplState* gKaplCurrent = nullptr;

namespace {
// The owner of the state; its end also ends the inline shortcut to it.
struct StateHolder {
  std::unique_ptr<KaplState> state;
  ~StateHolder() { gKaplCurrent = nullptr; }
};
StateHolder gKaplState;
}  // namespace

KaplState& kaplStateMade() {
  if (!gKaplState.state) gKaplState.state = std::make_unique<KaplState>();
  gKaplCurrent = gKaplState.state.get();
  return *gKaplCurrent;
}

void kaplReset(std::int64_t workSize) {
  gKaplCurrent = nullptr;
  gKaplState.state = std::make_unique<KaplState>(workSize);
  gKaplCurrent = gKaplState.state.get();
}

}  // namespace liskavor
