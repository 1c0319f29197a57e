#include "filestore/kaplctrl.h"

#include <cstdio>
#include <memory>

#include "foundation/rtsup.h"
#include "foundation/utxlib.h"

namespace liskavor {

KaplCtrl::KaplCtrl(std::int64_t workSize)
    : LENGT(workSize), KAPLWORK(static_cast<std::size_t>(workSize + 1), 0) {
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

std::int64_t& KaplState::word(std::int64_t k) {
  return *words(k, 1);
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

namespace {
std::unique_ptr<KaplState> gKaplState;
}  // namespace

KaplState& kaplState() {
  if (!gKaplState) gKaplState = std::make_unique<KaplState>();
  return *gKaplState;
}

void kaplReset(std::int64_t workSize) { gKaplState = std::make_unique<KaplState>(workSize); }

}  // namespace liskavor
