// The DISPLAY workers and the pieces they share.
//
// A worker is called inside a drawing begun by the DISPLAY command, with
// the graph display "LISKAVOR GRAPH" begun, selected and set to adjust its
// axes, and every curve and data vector of the plot library deleted. It
// turns the selected objects into curves, titles and draws the graph, and
// leaves the display being drawn so that the caller ends it. Status 0 when
// everything selected was drawn, plus 1 for every object it reported and
// left out, -1 when nothing was drawn (the command is then refused).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace liskavor {

inline constexpr int kDisNothingDrawn = -1;
inline constexpr std::string_view kDisGraph = "LISKAVOR GRAPH";

// First-order response variables over frequency, drawn as the setting
// ORDINATE VALUES says: 1 amplitudes, one curve per body, variable,
// direction (degrees) and Froude number; 2 amplitude and phase of the first
// combination with complex data in two graphs (the phase graph in the
// display "PHASE", left being drawn); 3 its real and imaginary parts. No
// bodies: once in the current directory. No Froude numbers: 0.0, and none
// in the legends.
void DISRV1(std::span<const std::string> bodies, std::span<const std::string> names,
            std::span<const float> directions, std::span<const float> froudes, int& status);

// Second-order variable NAME of BODY (blank: the current directory) over
// the frequency pairs of the directions DIR1 and DIR2 (degrees): "Surface"
// or "Contour" with the contour levels LOW to HIGH by STEP (0 for a
// surface).
void DISRVS(std::string_view type, std::string_view body, std::string_view name, float dir1, float dir2,
            float low, float high, float step, int& status);

// Second-order variables along the line of the (w1, w2) plane where the
// quantity IFIX (1 w1, 2 w2, 3 w1 - w2, 4 w1 + w2) is FIXED, against the
// frequency IABSC (1 w1, 2 w2, 4 the sum); at most 7 curves.
void DISRV2(std::span<const std::string> bodies, std::span<const std::string> names,
            std::span<const float> directions1, std::span<const float> directions2, int ifix, float fixed,
            int iabsc, int& status);

// Response spectra (co-spectra when CROSS) and short-term responses by
// running number; speed-reduction curves by name. At most 7 curves.
void DISRSP(bool cross, std::span<const std::string> bodies, std::span<const int> numbers, int& status);
void DISSTR(std::span<const std::string> bodies, std::span<const int> numbers, int& status);
void DISSPC(std::span<const std::string> bodies, std::span<const std::string> names, int& status);

// Long-term responses (slamming at specific points when SLAMMING): against
// -log10 of the probability per direction; against wave direction at the
// level PROBABILITY; and the sectional force diagram of degree of freedom
// DOF over the sections LOWER to UPPER.
void DISLTQ(bool slamming, std::span<const std::string> bodies, std::span<const std::string> names,
            std::span<const float> directions, std::span<const float> froudes, int& status);
void DISLTD(bool slamming, std::span<const std::string> bodies, std::span<const std::string> names,
            float probability, std::span<const float> froudes, int& status);
void DISLTS(std::span<const std::string> bodies, int dof, float probability, std::span<const float> directions,
            int lower, int upper, std::span<const float> froudes, int& status);

// Elements 10 i + j of a body's matrices of KIND ("ADDMASS", "POTENTIA",
// "DAMPING"); the sectional force diagram of transfer functions at
// FREQUENCIES for one DIRECTION; specific points in PLANE ("XY Plane",
// "XZ Plane", "YZ Plane").
void DISMAT(std::span<const std::string> bodies, std::string_view kind, std::span<const int> elements,
            int& status);
void DISSFD(std::span<const std::string> bodies, std::span<const float> frequencies, int dof, float direction,
            int lower, int upper, std::span<const float> froudes, int& status);
void DISSPP(std::span<const std::string> names, std::string_view plane, int& status);

// ---- Shared by the workers --------------------------------------------------

// The Froude numbers to loop over: the caller's, or 0.0 alone.
std::vector<float> disFroudes(std::span<const float> froudes);

// Makes BODY's directory current; false after "Cannot find a body named:"
// (severity 1) when no body has that name.
bool disEnterBody(std::string_view body);

// The first line of the message buffer, cut to LENGTH characters and
// without trailing blanks (legends and titles are composed there so that
// the module's rules for joining pieces apply).
std::string disPop(std::size_t length);

// VALUE with DECIMALS decimals in a field of WIDTH (asterisks when it does
// not fit), justified "Left" or "Right" in the field.
std::string disFixed(float value, int width, int decimals, std::string_view justification);
// The same left-justified and without the trailing blanks.
std::string disFixedLeft(float value, int width, int decimals);

// A curve of the first N values of X and Y with LEGEND, added to the
// selected graph as "Points" when ADD is set. The curve's id, 0 when a
// vector or the curve could not be made (the vectors then removed again).
int disCurve(std::span<const float> x, std::span<const float> y, int n, std::string_view legend, bool add);

// Title pieces of the selected graph and the drawing.
void disAxisTitle(std::string_view axis, std::string_view title);
void disDrawingTitle(int line, std::string_view title);

// Draws the selected graph; false when that fails.
bool disDraw();

// Fixes the limits of AXIS ("X", "Y", "Z") of the selected graph at LOW to
// HIGH by STEP unless the user has fixed them.
void disFixLimitsUnlessFixed(std::string_view axis, float low, float high, float step);

// Converts the angular frequencies X(1..N) to periods (ABSCISSA AXIS 2) or
// wave lengths at DEPTH (3) and reverses them together with COMPANION, so
// that the abscissa increases. Other settings change nothing. True when the
// order was reversed: further arrays of the same points are the caller's
// to reverse.
bool disPeriodsOrLengths(int axis, float depth, int n, std::span<float> x, std::span<float> companion);

// The name of the sectional force of degree of freedom DOF (1 to 6; blank
// for any other), and the name of the transfer function or long-term
// response of SECTION and DOF ("SECL" + section + dof, cut to 8).
std::string_view disSectionForceName(int dof);
std::string disSectionName(int section, int dof);

// Runs PASS once for every body whose directory could be made current,
// with the body's name, the others reported by disEnterBody; without bodies
// once in the current directory, with a blank name.
void disForEachBody(std::span<const std::string> bodies, const std::function<void(const std::string&)>& pass);

// Starts a legend in the emptied message buffer: "BODY:  OBJECT" when
// bodies were selected, else OBJECT.
void disLegendStart(bool withBodies, std::string_view body, std::string_view object);

}  // namespace liskavor
