// Second-order response variable displays.
// Not drawn yet: the display is refused as one that draws nothing.
#include "app/presentation/disworkers.h"

namespace liskavor {

void DISRVS(std::string_view, std::string_view, std::string_view, float, float, float, float, float, int& status) {
  status = kDisNothingDrawn;
}

void DISRV2(std::span<const std::string>, std::span<const std::string>, std::span<const float>,
            std::span<const float>, int, float, int, int& status) {
  status = kDisNothingDrawn;
}

}  // namespace liskavor
