// Response spectrum, short-term response and speed-reduction displays.
// Not drawn yet: the display is refused as one that draws nothing.
#include "app/presentation/disworkers.h"

namespace liskavor {

void DISRSP(bool, std::span<const std::string>, std::span<const int>, int& status) { status = kDisNothingDrawn; }

void DISSTR(std::span<const std::string>, std::span<const int>, int& status) { status = kDisNothingDrawn; }

void DISSPC(std::span<const std::string>, std::span<const std::string>, int& status) { status = kDisNothingDrawn; }

}  // namespace liskavor
