// Helpers shared by the library's own source files; not for its clients.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "plot/plinor.h"

namespace liskavor {

// True when the option word begins (after blanks) with LETTER, in either
// case.
bool pnOptionIs(std::string_view option, char letter);
// "ROUTINE called with unimplemented option:" and the option word.
void pnUnimplemented(std::string_view routine, std::string_view option, int severity);
// The closing line of a refused curve: LEAD ("Graph number", "Curve
// number", "Pie number") with the slot number (1-based), "with legend:"
// and the legend when it is not blank, "will not be drawn.".
void pnWillNotBeDrawn(std::string_view lead, int slot, std::string_view legend);
// The legend of a curve (blank for a curve number that names none).
std::string_view pnCurveLegend(int curve);

// The points (1-based) of a point curve of NX points that get markers:
// all of a short curve or of one without a line, five of a long one.
std::vector<int> pnMarkedPoints(int nx, int lineType);
// Centre and width of bar I (0-based) of a histogram with bin centres X
// and, when W is not empty, bin widths W (its last value for the bins
// beyond it).
void pnHistogramBar(std::span<const float> x, std::span<const float> w, int i, float& centre, float& width);
// Surfaces and contours: the grid of the data (X, Y, Z gridded when
// |Z| = |X| x |Y|, else scattered points) interpolated onto MX x MY
// values in GRID. 0 done, 1 the counts do not match, 2 no memory, 3 the
// X or Y values span nothing, 4 the grid would have more than 1000 points
// a side.
int pnSurfaceGrid(std::span<const float> x, std::span<const float> y, std::span<const float> z, int& mx, int& my,
                  std::vector<float>& grid);
// The number of contour levels of Min, Max, Step.
int pnContourLevels(std::span<const float, 3> levels);
// Draws axis A (1-3) of a surface graph; false when the graphics package
// stopped on an error (it has reported it).
bool pnSurfaceAxis(int a);
// Draws a surface or contour slot from its grid. Empty, or why the slot
// cannot be drawn.
std::string_view pnDrawSurfaceOrContour(const PnCurveSlot& slot, std::span<const float> x, std::span<const float> y,
                                        std::span<const float> z, std::span<const float> grid, int mx, int my,
                                        int lineType, int marker, bool markPoints);

// The centre, radius and cell bottom of the pie at place Q (from 0) of
// PIES pies over the pie area.
void pnPieCell(int pies, int q, float left, float right, float top, float bottom, float& xc, float& yc,
               float& radius, float& cellBottom);

// "GRAPH", "2D" or "3D".
std::string_view pnTypeName(int type);
// The two lines of a violated requirement, at severity 2: the first names
// ROUTINE when it is not blank.
void pnProgrammingError(std::string_view routine, std::string_view text);
// Closes the plot file and releases every device the library opened.
void pnCloseAll();
// True for the device types that draw on paper or into a plot file.
bool pnHardcopyType(int type);
// Drops the record of the open plot file after its device could not be
// opened: the file is closed without a drawing in it.
void pnForgetPlotFile();
// Sends the library's colour table to the current device.
void pnSendColourTable();
// Hands what the package and the plot file hold to the file.
void pnFlushPlotFile();
// The eye-point slot (0-7) of a 2D or 3D display, -1 for a GRAPH display.
int pnEyeSlot(int type, int index);

}  // namespace liskavor
