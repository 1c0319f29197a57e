// Page operations and the liveness check of a record address.
#include "database/rkpage.h"

#include "database/rkcom.h"
#include "database/rkerr.h"
#include "database/rkpool.h"

namespace liskavor {

namespace {

// The head frame of the run that frame F belongs to.
std::int64_t headOf(std::int64_t f) {
  while (f > 0 && rkFrame(RkCtl::TMPAG, f) < 0) --f;
  // Continuation frames have negative stamps, so the walk back ends at the first stamp of zero or
  // more, or at frame 0.
  return f;
}

}  // namespace

void RKPAGE(int code, int iarec) {
  if (code != kRkPin && code != kRkUnpin && code != kRkUnpinDirty && code != kRkDirty && code != kRkTouch) {
    RKERRO(-27, "RKPAGE", {code}, " ");
    code = kRkPin;
  }
  const std::int64_t slot = rkWord(RkCtl::CCDIR);
  if (slot <= 0) RKERRO(-71, "RKPAGE", {}, " ");
  const std::int64_t address = iarec < 0 ? -static_cast<std::int64_t>(iarec) : iarec;
  // An address is 8 times the word number plus a generation of 0 to 7. With pages of 4096 words,
  // 32793 gives word 4099, which is page 1 and offset 3.
  const std::int64_t w = address / 8;
  const std::int64_t p = w / kRkPageWords;
  if (p >= rkPagesOf(rkSlot(RkSlot::MSDIR, slot))) RKERRO(-72, "RKPAGE", {iarec}, " ");
  const std::int32_t map = rkPageMap(p);
  if (map == kRkUndefined) {
    // Below level 3 an absent page is not looked for; there is no frame to
    // work on either.
    if (rkWord(RkCtl::ICHCK) >= 3) RKERRO(-40, "RKPAGE", {iarec, static_cast<int>(p)}, " ");
    return;
  }
  const std::int64_t f = headOf(rkFrameOf(map + (w - p * kRkPageWords)));
  switch (code) {
    case kRkPin:
      // A pin leaves the age stamp alone; the other codes go on to rkTouch.
      rkFrame(RkCtl::FXPAG, f) += 1;
      return;
    case kRkUnpin:
      rkFrame(RkCtl::FXPAG, f) -= 1;
      break;
    case kRkUnpinDirty:
      rkFrame(RkCtl::FXPAG, f) -= 1;
      rkFrame(RkCtl::CDPAG, f) = RkFrameState::kDirty;
      break;
    case kRkDirty:
      rkFrame(RkCtl::CDPAG, f) = RkFrameState::kDirty;
      break;
    default:
      break;
  }
  rkTouch(f);
}

void RKICAD(int idtab, int iarec, int& status) {
  status = 0;
  const std::int64_t slot = rkWord(RkCtl::CCDIR);
  if (slot <= 0) RKERRO(-71, "RKICAD", {}, " ");
  // The range is tested first because RKAFRM reports -72 itself for a page past the end.
  if (iarec > 0 && iarec / 8 / kRkPageWords < rkPagesOf(rkSlot(RkSlot::MSDIR, slot))) {
    int address = iarec;
    const std::int64_t index = RKAFRM(address, 0, 0);
    if (index != kRkUndefined && rkInBlock(index)) {
      // A live block's first word is its own address, a free block's the negation. RKIDAL changes
      // the low three bits when it reuses a free block, so the address from just before the reuse
      // matches neither.
      const std::int32_t head = rkWord(index);
      if (head == iarec) return;
      if (head == -iarec) {
        RKERRO(-74, "RKICAD", {idtab, iarec}, " ");
        status = -74;
        return;
      }
    }
  }
  RKERRO(-75, "RKICAD", {idtab, iarec}, " ");
  status = -75;
}

}  // namespace liskavor
