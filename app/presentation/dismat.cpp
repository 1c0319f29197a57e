// Matrix, sectional force and specific point displays.
// Not drawn yet: the display is refused as one that draws nothing.
#include "app/presentation/disworkers.h"

namespace liskavor {

void DISMAT(std::span<const std::string>, std::string_view, std::span<const int>, int& status) {
  status = kDisNothingDrawn;
}

void DISSFD(std::span<const std::string>, std::span<const float>, int, float, int, int, std::span<const float>,
            int& status) {
  status = kDisNothingDrawn;
}

void DISSPP(std::span<const std::string>, std::string_view, int& status) { status = kDisNothingDrawn; }

}  // namespace liskavor
