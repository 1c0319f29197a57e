// Long-term response displays.
// Not drawn yet: the display is refused as one that draws nothing.
#include "app/presentation/disworkers.h"

namespace liskavor {

void DISLTQ(bool, std::span<const std::string>, std::span<const std::string>, std::span<const float>,
            std::span<const float>, int& status) {
  status = kDisNothingDrawn;
}

void DISLTD(bool, std::span<const std::string>, std::span<const std::string>, float, std::span<const float>,
            int& status) {
  status = kDisNothingDrawn;
}

void DISLTS(std::span<const std::string>, int, float, std::span<const float>, int, int, std::span<const float>,
            int& status) {
  status = kDisNothingDrawn;
}

}  // namespace liskavor
