// The WAMIT fluid-velocity reader (.7x, .7y, .7z).
#include "app/import/wamit.h"
#include "foundation/messag.h"

namespace liskavor {

void WAMFVL(std::span<const int>, std::string_view, int, std::span<const WamPair>, float, float, int& status) {
  status = kWamFailed;
}

}  // namespace liskavor
