// Plinor, the plot composition library: drawings of named displays on the
// current device of the graphics package, or in plot files.
//
// A drawing is begun with PNBDRW, filled with displays (named rectangles of
// the drawing, each with its own window, viewport, 3-D transformation and
// character size) drawn one after the other between PNBDIS and PNEDIS, and
// ended with PNEDRW, which adds the frame and the identification strip.
// PNINIT starts the library once per process, PNEXIT closes its plot file
// and releases its devices.
//
// Every routine checks its preconditions against the twelve named state
// conditions (PNWCHK); a violated one is reported as a programming error and
// the routine returns its failure status without changing anything.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/vorp.h"
#include "platform/ftext.h"

namespace liskavor {

// ---------------------------------------------------------------------------
// Limits and codes
// ---------------------------------------------------------------------------

inline constexpr int kPnGraph = 1;
inline constexpr int kPn2D = 2;
inline constexpr int kPn3D = 3;
// Displays per type (GRAPH includes the reserved one).
inline constexpr std::array<int, 3> kPnMaxDisplays = {6, 4, 4};
inline constexpr int kPnMaxSlots = 6;
inline constexpr int kPnNameLength = 40;
inline constexpr int kPnMaxDevices = 10;
inline constexpr int kPnTitleLines = 8;
inline constexpr int kPnEyeSlots = 8;
inline constexpr std::size_t kPnPlotNameLength = 72;
inline constexpr int kPnScreenType = 72;
inline constexpr int kPnPrinterType = 6;
inline constexpr int kPnDefaultScale = 4;

// PNOFIL results.
inline constexpr int kPnFileNone = 1;
inline constexpr int kPnFileDone = 0;
inline constexpr int kPnFileBadOption = -1;
inline constexpr int kPnFileRecordOpen = -2;
inline constexpr int kPnFileCOpen = -3;
inline constexpr int kPnFileClose = -4;

// Look-up and display statuses.
inline constexpr int kPnNoSlot = 1;
inline constexpr int kPnNoSuchDisplay = 2;
inline constexpr int kPnOtherDrawn = 3;
inline constexpr int kPnBadType = 4;
inline constexpr int kPnBadViewport = 5;
inline constexpr int kPnDuplicate = 6;

// ---------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------
// Data vectors, curves and graph options
// ---------------------------------------------------------------------------

inline constexpr int kPnMaxVectors = 100;
inline constexpr int kPnRealPool = 20000;
inline constexpr int kPnLabelPool = 50000;
inline constexpr int kPnMaxCurves = 100;
inline constexpr int kPnMaxCurveSlots = 50;
inline constexpr int kPnLegendLength = 60;
inline constexpr int kPnMaxPointTexts = 20;
inline constexpr int kPnPointTextLength = 26;
inline constexpr int kPnMaxColours = 256;
inline constexpr int kPnColourNameLength = 20;
inline constexpr int kPnPolygonEdges = 10;
inline constexpr int kPnMaxPieSegments = 30;

// Vector kinds.
inline constexpr int kPnRealVector = 1;
inline constexpr int kPnLabelVector = 2;

// Curve types.
inline constexpr int kPnPoints = 1;
inline constexpr int kPnHistogram = 2;
inline constexpr int kPnBar2D = 3;
inline constexpr int kPnBar3D = 4;
inline constexpr int kPnPie2D = 5;
inline constexpr int kPnSurface = 11;
inline constexpr int kPnContour = 12;

// Line types, markers and fills of a curve slot.
inline constexpr int kPnDefault = -1;
inline constexpr int kPnLineBlank = 0;
inline constexpr int kPnLineSolid = 1;
inline constexpr int kPnFillHollow = 0;
inline constexpr int kPnFillHatched = 1;
inline constexpr int kPnFillSolid = 2;

struct PnVectorEntry {
  int id = 0;
  int kind = 0;
  int start = 0;  // 1-based, in the pool of its kind
  int length = 0;
  int width = 0;  // characters per label
};

// Every array a graph draws: reals and labels packed without gaps in table
// order, so deleting one vector moves the ones behind it down.
struct PnVectorPool {
  int nextId = 1;
  int count = 0;
  std::array<PnVectorEntry, kPnMaxVectors> table{};
  std::array<float, kPnRealPool> reals{};
  int realsUsed = 0;
  std::array<char, kPnLabelPool> labels{};
  int labelsUsed = 0;
};

struct PnCurve {
  int x = -1, y = -1, z = -1, label = -1, width = -1;
  FixedText<kPnLegendLength> legend;
};

struct PnCurveTable {
  int next = 1;
  int current = 0;
  std::array<PnCurve, kPnMaxCurves> curves{};
};

// A curve as one graph draws it.
struct PnCurveSlot {
  int curve = -1;
  int type = kPnPoints;
  int colour = kPnDefault;
  int lineType = kPnDefault;
  int marker = kPnDefault;
  int fill = kPnDefault;
  bool drawable = true;
  std::array<float, 3> levels{0.0f, 0.2f, 1.0f};  // contour Min, Max, Step
};

struct PnAxisOptions {
  FixedText<kPnLegendLength> title;
  bool locked = false;
  bool fixed = false;
  float min = 0, max = 0, step = 0;
  bool log = false;
  int format = 0;
};

// The graph part of a GRAPH display.
struct PnGraph {
  int adjust = 1;
  std::array<PnAxisOptions, 3> axes{};
  FixedText<kPnLegendLength> legendTitle;
  int pointTextCount = 0;
  std::array<FixedText<kPnPointTextLength>, kPnMaxPointTexts> pointTexts{};
  int grid = 3;
  bool markersOn = true;
  float markerSize = 2.0f;
  bool pieLabels = true;
  bool pieValues = false;
  int pieInside = 1;
  int pieRotate = 0;
  FixedText<kPnLegendLength> pieExplode;
  int slotCount = 0;
  std::array<PnCurveSlot, kPnMaxCurveSlots> slots{};
  std::array<float, 2> legendOrigin{};
};

// The colours a display keeps per object kind (-1 DEFAULT).
struct PnColours {
  int point = kPnDefault, line = kPnDefault, polygonSurface = kPnDefault;
  std::array<int, kPnPolygonEdges> polygonEdge{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int centroid = kPnDefault, node = kPnDefault, edge = kPnDefault;
  int text = kPnDefault;
};

// Named colours as hue (degrees), lightness and saturation (per cent).
struct PnColourTable {
  int count = 0;
  std::array<FixedText<kPnColourNameLength>, kPnMaxColours> names{};
  std::array<std::array<float, 3>, kPnMaxColours> hls{};
  int foreground = 1;
  int background = 0;
  std::array<int, 2> logo{-1, -1};
};

// One display: the named rectangle of a drawing and its view.
struct PnDisplay {
  FixedText<kPnNameLength> name;
  int type = 0;
  int index = 0;
  std::array<float, 4> viewport{0, 1, 0, 1};  // fractions of the usable drawing area
  std::array<float, 6> frame{0, 1, 0, 1, 0, 1};
  std::array<float, 6> temp{0, 1, 0, 1, 0, 1};
  std::array<float, 3> centre{0.5f, 0.5f, 0.5f};
  Mat4 transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float charFactor = 1.0f;
  int font = 0;
  int lineType = 1;
  PnColours colours;
  PnGraph graph;  // GRAPH displays only
};

// The centring box of the display being worked on, in its user coordinates.
struct PnCentring {
  int added = 0;
  int visible = 0;
  std::array<float, 6> world{};  // xlo, xhi, ylo, yhi, zlo, zhi
  std::array<float, 6> seen{};
};

struct PnCommon {
  // Library switches.
  bool initialised = false;
  int drawing = -1;       // -1 none, 0 drawing, 1-3 a display of that type
  int selType = 0;
  int selIndex = 0;
  std::array<int, 3> nextFree{1, 1, 1};
  int reserved = 1;
  bool vorpReset = false;  // the package's flags were reset once
  int shutdownStep = -1;

  // Display tables, by type.
  // Not value-initialised with {}: every member of a display has its own
  // initialiser, and clang 14 crashes on the constant evaluation of the
  // value-initialised nested array.
  std::array<std::array<PnDisplay, kPnMaxSlots>, 3> displays;

  // Devices and plot files.
  int device = 0;
  std::array<int, kPnMaxDevices> devices{};
  std::array<bool, kPnMaxDevices> deviceInit{};
  int deviceCount = 0;
  bool hardcopy = false;
  int unit = 0;
  int handle = 0;
  int plotScale = kPnDefaultScale;
  std::array<std::array<int, 2>, 6> pageSize{};  // long and short side, mm
  std::array<int, 4> wsWindow{50, 120, 30, 100};
  // Held whole: a name is checked against its field when the file is
  // opened, never cut.
  VarText plotPrefix;
  VarText plotName;
  VarText openName;  // empty: no plot file open
  int openDevice = 0;
  bool openIsFile = false;
  bool openRecordIo = false;
  char escape = '@';

  // Texts.
  FixedText<50> program;
  FixedText<50> version;
  FixedText<60> company;
  FixedText<60> plotId;
  std::array<FixedText<60>, kPnTitleLines> titles{};

  // Geometry of the current drawing (normalised device coordinates).
  std::array<float, 4> area{0, 1, 0, 1};
  float usable = 0.97f;
  std::array<float, 4> devViewport{0, 1, 0, 1};
  std::array<float, 6> window{0, 1, 0, 1, 0, 1};
  float charWidth = 0;
  float charHeight = 0;

  // Presentation switches.
  int screenColour = 1;
  int plotColour = 0;
  bool colourInUse = false;
  int softChars = 1;
  int fontMode = 2;
  float fontFactor = 1.0f;
  float fontMm = 2.0f;
  int histFill = -1;
  int barFill = -1;
  int pieFill = -1;

  // Eye points of the 2D (slots 0-3) and 3D (slots 4-7) displays.
  std::array<std::array<float, 3>, kPnEyeSlots> eyes{};
  std::array<bool, kPnEyeSlots> eyePending{};

  PnCentring box;

  PnColourTable colourTable;
  // The object whose colour each primitive takes (POINT, LINE,
  // POLYGON-SURFACE, POLYGON-EDGE, TEXT), per display number: shared by
  // the displays of every type with that number.
  std::array<std::array<int, 5>, kPnMaxSlots> attributeSets{};

  PnVectorPool vectors;
  PnCurveTable curves;
};

PnCommon& pncommon();
// Back to a fresh process (tests).
void pncommonReset();

// The display record of TYPE (1-3) and INDEX (1-6).
PnDisplay& pnDisplay(int type, int index);

// ---------------------------------------------------------------------------
// Library state and drawings
// ---------------------------------------------------------------------------

bool PNWCHK(std::string_view condition, bool errorValue, int report, std::string_view routine);
int PNWINI(int option);
int PNWGDV();
void PNINIT(std::string_view program, std::string_view version, std::string_view plotId, int unit, int& status);
void PNEXIT();
void PNBDRW(int& status);
void PNEDRW(int& status);

// ---------------------------------------------------------------------------
// Devices and plot files
// ---------------------------------------------------------------------------

void PNSDEV(int device, int& status);
// "PUTini" stores VALUE for the current device; "GETini" returns it.
bool PNWDEV(std::string_view option, bool value);
void PNOFIL(std::string_view option, int& status);
void PNOWWS(std::string_view option, std::span<int, 4> window, int& status);
void PNOPSC(std::string_view option, int& scale);
void PNOESC(std::string_view option, char& character);
void PNWDOP(int device, int capacity, std::span<int> options, int& count);
void PNWDAR(int device, std::span<float, 4> area);

// True when device type TYPE writes a plot file (the Windows printer
// included, which writes none but is handled as one).
bool pnHasPlotFile(int type);
// The extension of the plot file of DEVICE, empty when it has none.
std::string_view pnPlotExtension(int device);
// After a serious graphics error the package has released every device
// on its own, so the library's record of initialised devices and of its
// open plot file no longer holds. When that is so, the record is dropped
// (the plot file's descriptor closed without a word to the released
// driver), a drawing in progress is abandoned, and true is returned: the
// next drawing initialises its device and opens its plot file afresh.
bool pnRecoverReleasedDevices();

// ---------------------------------------------------------------------------
// Displays
// ---------------------------------------------------------------------------

void PNWFDI(std::string_view typeName, std::string_view name, int& type, int& index, int& status);
void PNNDIS(std::string_view typeName, std::string_view name, int& status);
void PNIDIS(std::string_view typeName, std::string_view name, int& status);
void PNSDIS(std::string_view typeName, std::string_view name, int& status);
void PNBDIS(std::string_view typeName, std::string_view name, int& status);
void PNEDIS(int& status);
void PNSVPT(std::string_view typeName, std::string_view name, std::span<const float, 4> viewport, int& status);
void PNSCHS(std::string_view option, float factor);
void PNWSWI(std::span<const float, 4> viewport, std::span<float, 6> window);

// ---------------------------------------------------------------------------
// Drawing primitives and logo
// ---------------------------------------------------------------------------

void PNDLIN(std::string_view tag, std::span<const float, 2> x, std::span<const float, 2> y,
            std::span<const float, 2> z, int lineType, int& status);
void PNDFRM();
void PN2TXT(std::string_view text, int length);
void PNWTXT(std::string_view tag, std::span<const float, 3> position, std::span<const std::string_view> texts,
            int count, int& status);
void PNDKEL(std::string_view corner, float x, float y, std::string_view sizeKind, float size,
            std::span<float, 4> box, int& status);
void KELSIZ(std::string_view corner, float x, float y, std::string_view sizeKind, float size,
            std::span<float, 4> box);
bool PNWOUT(int mode, int n, std::span<const float> x, std::span<const float> y, std::span<const float> z);
void PNWSEG(std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z, int colour,
            int lineType);

// The colour index of the foreground (and background) of the colour table.
int pnForeground();
int pnBackground();

// The logo outline: closed polygons in a frame of 376 by 588 units, each
// with its colour (0, 1 or 2), after the Bezier pieces are flattened with
// tolerance TOL (outline units).
struct PnLogoPolygon {
  int colour = 0;
  std::vector<std::array<float, 2>> points;
};
std::vector<PnLogoPolygon> pnLogoPolygons(float tol);

// ---------------------------------------------------------------------------
// Display view and centring
// ---------------------------------------------------------------------------

void PNWIND(std::string_view option, std::span<float, 6> window);
void PNSPOS(int option, std::span<const float, 3> values);
void PNWROT(int mode, std::span<const float, 3> angles);
void PNWCTR(std::string_view option, int count, std::span<float> x, std::span<float> y, std::span<float> z);
void PNWAXT(int type, float x, float y, float size);

// ---------------------------------------------------------------------------
// Data vectors and curves
// ---------------------------------------------------------------------------

void PNSVEC(int& id, int n, std::span<const float> values, int& status);
// Labels: N texts of WIDTH characters each (cut or blank-padded), stored
// as a new label vector (ID < 1) or in place of label vector ID. Status as
// PNSVEC, the label pool holding 50,000 characters.
void pnStoreLabels(int& id, int n, int width, std::span<const std::string_view> labels, int& status);
void PNKVEC(int id);
int PNWVLN(int id);
void PNWVRD(int id, int first, int& n, std::span<float> values, int& status);
void PNWLRD(int id, int first, int& n, std::span<FText> texts, int& status);
void PNWCRG(std::string_view axis, int curve, float& vmin, float& vmax, int& status);
void PNNCUR(int ix, int iy, int iz, int ilab, std::string_view legend, int& icur, int& status);
void PNWCUR(int& icur, int& status);
void PNOARR(std::string_view option, std::string_view array, int& id);
void PNOLEG(std::string_view option, FText legend);
void PNKCUR(int id);
void PNOCUR(std::string_view option, int icur, std::string_view ctype, int& status);
void PNOCTY(std::string_view option, int icur, FText ctype);
void PNAXYC(int n, std::span<const float> x, std::span<const float> y, std::string_view legend,
            std::string_view ctype, int& idx, int& idy, int& icur, int& status);

// The selected GRAPH display's graph part (the reserved one when none is).
PnGraph& pnGraph();
// The first slot of the selected graph that holds CURVE (0-based), -1.
int pnFindSlot(int curve);
// The table entry (0-based) of the vector ID, -1 when there is none.
int pnFindVector(int id);
// Resets the graph part of a display: options, pie options, curve slots.
void pnResetGraph(PnGraph& graph);

// ---------------------------------------------------------------------------
// Graph options
// ---------------------------------------------------------------------------

void PNOGAD(std::string_view option, FText cadj);
void PNOATI(std::string_view option, std::string_view axis, FText title);
void PNOLTI(std::string_view option, FText title);
void PNOTIT(std::string_view option, int n, FText title);
void PNOALM(std::string_view option, std::string_view axis, bool& fixed, float& min, float& max, float& step);
void PNOPTX(std::string_view option, int n, std::span<FText> texts);
void PNOCON(std::string_view option, float& min, float& max, float& step);
void PNOASP(std::string_view option, std::string_view axis, FText spacing);
void PNOTYP(std::string_view option, std::string_view object, int icur, FText type);

// ---------------------------------------------------------------------------
// Standard settings
// ---------------------------------------------------------------------------

void PNGSET(int& status);

// ---------------------------------------------------------------------------
// Colour table and attribute sets
// ---------------------------------------------------------------------------

void PNWCDF(std::string_view name, int n, std::span<const std::string_view> names,
            std::span<const std::array<float, 3>> hls);
void PNWCTB();
void PNOCOL(std::string_view option, std::string_view object, int number, FText colour);
void PNWCIN(std::string_view primitive, std::string_view object);
int PNWGCO(int object, int colour);
void PNWSCO(int object, int colour);
// The colour index a primitive (object 1, 2, 3, 4 or 8) of the display
// being drawn takes through its attribute set; EDGE picks the polygon edge.
int pnPrimitiveColour(int object, int edge = 1);

// ---------------------------------------------------------------------------
// Graph, curve and pie drawing
// ---------------------------------------------------------------------------

void PNWAXE(std::string_view axis, std::span<float, 2> limits, float& step, int& status);
void PNDGRA(int& status);
void PNDCUR(int icur, int& status);
void PNWDMK(int n, int& marker);
void PNWDLT(int n, int& ltype);
void PNWPIE(int icur, float left, float right, float top, float bottom, int& status);

}  // namespace liskavor
