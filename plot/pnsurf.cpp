// Surfaces and contours of a graph. The graph layer's surface drawing,
// surface grids, 3-D axes and contour lines are not part of this build
// yet: until they are, both kinds of curve are refused with a message
// instead of being left out silently.
#include "plot/pnlocal.h"

namespace liskavor {

bool pnSurfaceAxis(int /*a*/) { return false; }

bool pnDrawSurfaceOrContour(const PnCurveSlot& /*slot*/, std::span<const float> /*x*/, std::span<const float> /*y*/,
                            std::span<const float> /*z*/, std::span<const float> /*grid*/, int /*mx*/, int /*my*/,
                            int /*lineType*/, int /*marker*/, bool /*markPoints*/) {
  return false;
}

}  // namespace liskavor
