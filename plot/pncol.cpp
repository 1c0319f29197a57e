// The colour table and the attribute sets: named colours sent to the
// graphics package, the colour each display keeps per object kind, and
// the rules that turn a stored colour into the index actually drawn with.
#include <algorithm>
#include <vector>

#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "plot/plinor.h"
#include "plot/pnlocal.h"

namespace liskavor {

namespace {

// Hue is in degrees, lightness and saturation in per cent. A row's position counts in the default
// table: row i becomes colour index i, and both the curve cycle and the element defaults in PNWGCO
// name colours by that index, so new rows belong at the end.
struct NamedColour {
  std::string_view name;
  float h, l, s;
};

// Hues in the table's own convention: 120 degrees ahead of the package's.
constexpr std::array<NamedColour, 34> kDefaultTable = {{
    {"BACKGROUND", 0, 0, 0},        {"ANTI-BACKGROUND", 0, 100, 0},  {"RED", 120, 50, 100},
    {"GREEN", 240, 50, 100},        {"BLUE", 0, 50, 100},            {"CYAN", 300, 50, 100},
    {"MAGENTA", 60, 50, 100},       {"YELLOW", 180, 50, 100},        {"ORANGE", 150, 50, 100},
    {"YELLOW-GREEN", 210, 50, 100}, {"TURQUOISE", 270, 50, 100},     {"CYAN-BLUE", 330, 50, 100},
    {"VIOLET", 30, 50, 100},        {"PURPLE", 90, 50, 100},         {"DARK-GREY", 0, 33, 0},
    {"LIGHT-GREY", 0, 66, 0},       {"REDDISH-BROWN", 120, 50, 50},  {"ABSINTHE", 180, 50, 50},
    {"GREYISH-GREEN", 240, 50, 50}, {"STEEL-GREY", 300, 50, 50},     {"LAVENDER", 0, 50, 50},
    {"GREYISH-MAGENTA", 60, 50, 50}, {"DARK-RED", 120, 25, 100},     {"DARK-GREEN", 240, 25, 100},
    {"DARK-BLUE", 0, 25, 100},      {"DIM-RED", 120, 75, 100},       {"DIM-GREEN", 240, 75, 100},
    {"DIM-BLUE", 0, 75, 100},       {"VERY-DARK-GREY", 0, 14, 0},    {"MEDIUM-DARK-GREY", 0, 44, 0},
    {"MEDIUM-LIGHT-GREY", 0, 56, 0}, {"VERY-LIGHT-GREY", 0, 86, 0},  {"BLACK", 0, 0, 0},
    {"WHITE", 0, 100, 0},
}};

// Colours of a curve or pie segment without one of its own, by (n - 1)
// mod 13: YELLOW, CYAN, GREEN, ANTI-BACKGROUND, MAGENTA, RED, BLUE, ORANGE,
// YELLOW-GREEN, TURQUOISE, CYAN-BLUE, VIOLET, PURPLE.
constexpr std::array<int, 13> kCurveCycle = {7, 5, 3, 1, 6, 2, 4, 8, 9, 10, 11, 12, 13};

// The two colours of our mark, red, green and blue fractions: a deep sea
// blue and a lighter sea green.
constexpr std::array<std::array<float, 3>, 2> kLogoRgb = {{{0.0f, 0.25f, 0.55f}, {0.1f, 0.6f, 0.55f}}};

// The order is a contract: the 1-based position of a word is the object number that objectColour
// and PNWGCO switch on. CURVE, position 9, has no field in PnColours and is handled apart in
// PNOCOL.
constexpr std::array<std::string_view, 9> kObjects = {"POINT",          "LINE",         "POLYGON-SURFACE",
                                                      "POLYGON-EDGE",   "ELEMENT-CENTROID", "ELEMENT-NODE",
                                                      "ELEMENT-EDGE",   "TEXT",         "CURVE"};
constexpr std::array<std::string_view, 5> kPrimitives = {"POINT", "LINE", "POLYGON-SURFACE", "POLYGON-EDGE", "TEXT"};
// Runs parallel to kPrimitives and gives the object number of each primitive. The two numberings
// part at TEXT, the fifth primitive but object 8.
constexpr std::array<int, 5> kPrimitiveObjects = {1, 2, 3, 4, 8};
// PNWCIN turns positions 2 to 4 into object numbers 5 to 7 by adding 3, so this order must follow
// that of the element objects in kObjects.
constexpr std::array<std::string_view, 4> kHighLevel = {"DEFAULT", "ELEMENT-CENTROID", "ELEMENT-NODE", "ELEMENT-EDGE"};

PnColourTable& table() { return pncommon().colourTable; }

// ENTRY is 1-based, one more than the colour index used for drawing. There is no range check and
// the count is left alone: callers keep ENTRY within 1 to kPnMaxColours and set the count
// themselves.
void setEntry(int entry, std::string_view name, float h, float l, float s) {
  PnColourTable& t = table();
  t.names[static_cast<std::size_t>(entry - 1)] = name;
  t.hls[static_cast<std::size_t>(entry - 1)] = {h, l, s};
}

// Where the display keeps the colour of OBJECT (1-8); null where it keeps
// none (element objects of a GRAPH display, a polygon edge out of range).
int* objectColour(PnDisplay& d, int object, int edge) {
  PnColours& c = d.colours;
  const bool elements = d.type == kPn2D || d.type == kPn3D;
  switch (object) {
    case 1: return &c.point;
    case 2: return &c.line;
    case 3: return &c.polygonSurface;
    // The edge number comes straight from the caller of PNOCOL, so it is checked before it becomes
    // an array index.
    case 4: return edge >= 1 && edge <= kPnPolygonEdges ? &c.polygonEdge[static_cast<std::size_t>(edge - 1)] : nullptr;
    case 5: return elements ? &c.centroid : nullptr;
    case 6: return elements ? &c.node : nullptr;
    case 7: return elements ? &c.edge : nullptr;
    default: return &c.text;
  }
}

std::string_view whole(FText text) { return {text.data(), text.size()}; }

// The entry (1-based) whose name the word matches, 0 for none.
int matchColourName(std::string_view word) {
  const PnColourTable& t = table();
  std::vector<std::string_view> names;
  for (int i = 0; i < t.count; ++i) names.push_back(t.names[static_cast<std::size_t>(i)].trimmed());
  const std::string_view w = ftStripped(word);
  int k = LXKWMT(w, names, static_cast<int>(names.size()));
  // A negative result gets a second try. Names shorter than the word are blanked in place rather
  // than removed, so the positions still equal the table entries: for YELLOW-G, YELLOW drops out
  // and YELLOW-GREEN is still found as entry 10.
  if (k < 0) {
    // The matcher also takes a name that is a beginning of the word
    // (YELLOW for YELLOW-G); a longer name that the word abbreviates is
    // what the user meant.
    for (std::string_view& n : names)
      if (n.size() < w.size()) n = {};
    k = LXKWMT(w, names, static_cast<int>(names.size()));
  }
  return std::max(0, k);
}

void readBack(int value, FText colour) {
  ftBlank(colour);
  if (value == kPnDefault) {
    ftAssign(colour, "DEFAULT");
    return;
  }
  // A stored index can outlive the table it was chosen from, since PNWCDF may define a smaller
  // one. Such an index reads back as blanks.
  if (value < 0 || value >= table().count) return;
  FixedText<kPnColourNameLength> name;
  // Upper-casing works on a copy, so the name in the table keeps its spelling.
  name = table().names[static_cast<std::size_t>(value)].view();
  LXTOPR(name.span(), "Upper");
  ftAssign(colour.first(std::min<std::size_t>(colour.size(), kPnColourNameLength)), name.view());
}

}  // namespace

int pnForeground() { return table().foreground; }
int pnBackground() { return table().background; }

void pnSendColourTable() { PNWCTB(); }

// Replaces the whole table but sends nothing to the graphics package; that is left to PNWCTB. The
// table names are matched with exact case, and an unknown one leaves an empty table without logo
// colours.
void PNWCDF(std::string_view name, int n, std::span<const std::string_view> names,
            std::span<const std::array<float, 3>> hls) {
  PnColourTable& t = table();
  t = PnColourTable{};
  const std::string_view word = ftTrimmed(name);
  const auto base = [] {
    setEntry(1, "BACKGROUND", 0, 0, 0);
    setEntry(2, "ANTI-BACKGROUND", 0, 100, 0);
  };
  if (word == "Default") {
    for (std::size_t i = 0; i < kDefaultTable.size(); ++i) {
      const NamedColour& c = kDefaultTable[i];
      setEntry(static_cast<int>(i) + 1, c.name, c.h, c.l, c.s);
    }
    t.count = static_cast<int>(kDefaultTable.size());
  } else if (word.substr(0, 4) == "Mono") {
    const int shades = std::clamp(n, 0, kPnMaxColours - 2);
    // Skips "Mono" and one separator, so a word such as Mono-Red yields Red. Without a known kind
    // the saturation stays 0 and the shades are grey.
    const std::string_view kind = word.size() > 5 ? word.substr(5) : std::string_view{};
    float hue = 0.0f, sat = 0.0f;
    if (kind == "Red") hue = 120.0f, sat = 100.0f;
    if (kind == "Green") hue = 240.0f, sat = 100.0f;
    if (kind == "Blue") hue = 0.0f, sat = 100.0f;
    base();
    // With three shades the numerators are -172, -100 and -28 over -2, giving lightness 86, 50 and
    // 14. A single shade is treated apart because the divisor would be zero.
    for (int j = 1; j <= shades; ++j) {
      // Equal steps from 86 down to 14; a single shade sits midway.
      const float l = shades == 1 ? 50.0f
                                  : static_cast<float>(72 * (j + 2) + 42 - 86 * (shades + 2)) /
                                        static_cast<float>(1 - shades);
      setEntry(j + 2, "", hue, l, sat);
    }
    t.count = shades + 2;
  } else if (word == "Specified") {
    // The shortest of N and the two lists decides, so neither list is read past its end. Two
    // places stay reserved for the base entries.
    const int given = std::clamp(std::min({n, static_cast<int>(names.size()), static_cast<int>(hls.size())}), 0,
                                 kPnMaxColours - 2);
    base();
    for (int j = 0; j < given; ++j) {
      const auto& c = hls[static_cast<std::size_t>(j)];
      setEntry(j + 3, names[static_cast<std::size_t>(j)], c[0], c[1], c[2]);
    }
    t.count = given + 2;
  }
  t.background = 0;
  t.foreground = 1;
  // The logo takes two indices behind the table, 35 and 36 for the 34 default colours. From 254
  // entries on they would pass index 255, so the logo keeps -1 and PNWCTB sends no colours for it.
  if (t.count > 0 && t.count + 2 < kPnMaxColours) t.logo = {t.count + 1, t.count + 2};
}

void PNWCTB() {
  if (PNWCHK("Colour Init", false, 1, "PNWCTB")) return;
  const PnColourTable& t = table();
  // Entries 1 and 2 stay the device's own background and foreground.
  const int n = t.count - 2;
  if (n > 0) {
    std::vector<float> h(static_cast<std::size_t>(n)), l(h.size()), s(h.size());
    for (std::size_t i = 0; i < h.size(); ++i) {
      const auto& c = t.hls[i + 2];
      // Turns the hue back to the package's convention and wraps it into 0 to 360: RED goes from
      // 120 to 0, BLUE from 0 through -120 to 240.
      h[i] = c[0] - 120.0f;
      if (h[i] < 0.0f) h[i] += 360.0f;
      l[i] = c[1] / 100.0f;
      s[i] = c[2] / 100.0f;
    }
    // Starting at index 2 keeps package indices equal to 0-based table positions, on which all
    // stored colours rely.
    COTHLS(2, h, l, s, n);
  }
  if (t.logo[0] < 0 || t.logo[1] < 0) return;
  for (std::size_t k = 0; k < 2; ++k) {
    const auto& c = kLogoRgb[k];
    COTRGB(t.logo[k], std::span<const float>(&c[0], 1), std::span<const float>(&c[1], 1),
           std::span<const float>(&c[2], 1), 1);
  }
}

// Any OPTION other than GET sets. COLOUR is input when setting and output for GET. NUMBER is the
// edge for POLYGON-EDGE and the curve for CURVE; other objects ignore it.
void PNOCOL(std::string_view option, std::string_view object, int number, FText colour) {
  if (PNWCHK("Selected DIS", false, 1, "PNOCOL")) return;
  const bool get = ftEqualNoCase(ftStripped(option), "GET");
  const int k = LXKWMT(ftStripped(object), kObjects, static_cast<int>(kObjects.size()));
  if (k < 1) {
    MSGPUT("PNOCOL called with illegal OBJECT:");
    MSGAPT(1, object);
    MSGUSE(2);
    return;
  }
  int value = kPnDefault;
  if (!get) {
    // The colour is resolved before any field is touched, so an illegal word changes nothing.
    // Table names are tried before DEFAULT, and the 1-based entry is stored as an index: RED,
    // entry 3, becomes 2.
    const int entry = matchColourName(whole(colour));
    if (entry > 0) {
      value = entry - 1;
    } else if (LXKWMT(ftStripped(whole(colour)), std::array<std::string_view, 1>{"DEFAULT"}, 1) != 1) {
      MSGPUT("PNOCOL called with illegal COLOUR:");
      MSGAPT(1, whole(colour));
      MSGUSE(2);
      return;
    }
  }
  const PnCommon& p = pncommon();
  PnDisplay& d = pnDisplay(p.selType, p.selIndex);
  if (k == 9) {
    if (PNWCHK("Selected GRA", false, 1, "PNOCOL")) return;
    // A curve's colour belongs to its slot in this graph, not to the curve itself. If the graph
    // does not hold the curve, GET returns blanks and a set is silently ignored.
    const int slot = pnFindSlot(number);
    if (get) {
      ftBlank(colour);
      if (slot >= 0) readBack(d.graph.slots[static_cast<std::size_t>(slot)].colour, colour);
    } else if (slot >= 0) {
      d.graph.slots[static_cast<std::size_t>(slot)].colour = value;
    }
    return;
  }
  if (k == 4 && get && (number < 1 || number > kPnPolygonEdges)) {
    MSGPUT("PNOCOL called with GET and illegal polygon");
    MSGAPT(1, "edge number:");
    MSGAPI(1, number);
    MSGUSE(2);
    ftBlank(colour);
    return;
  }
  // Setting with a number below 1 colours all ten edges at once. GET has no such form, as the
  // edges may differ.
  if (k == 4 && !get && number < 1) {
    d.colours.polygonEdge.fill(value);
    return;
  }
  // Null here means an element object on a GRAPH display or, when setting, an edge above 10. GET
  // then returns blanks and a set does nothing.
  int* field = objectColour(d, k, number);
  if (get) {
    ftBlank(colour);
    if (field != nullptr) readBack(*field, colour);
  } else if (field != nullptr) {
    *field = value;
  }
}

void PNWCIN(std::string_view primitive, std::string_view object) {
  if (PNWCHK("Selected DIS", false, 1, "PNWCIN")) return;
  const int k = LXKWMT(ftStripped(primitive), kPrimitives, static_cast<int>(kPrimitives.size()));
  if (k < 1) {
    MSGPUT("PNWCIN called with illegal primitive:");
    MSGAPT(1, primitive);
    MSGUSE(2);
    return;
  }
  const int m = LXKWMT(ftStripped(object), kHighLevel, static_cast<int>(kHighLevel.size()));
  if (m < 1) {
    MSGPUT("PNWCIN called with illegal high-level object:");
    MSGAPT(1, object);
    MSGUSE(2);
    return;
  }
  PnCommon& p = pncommon();
  // Indexed by display number alone, so the choice also affects displays of the other types with
  // that number. ELEMENT-NODE, position 3, is stored as object 6.
  p.attributeSets[static_cast<std::size_t>(p.selIndex - 1)][static_cast<std::size_t>(k - 1)] =
      m == 1 ? kPnDefault : m + 3;
}

int PNWGCO(int object, int colour) {
  const PnCommon& p = pncommon();
  const PnColourTable& t = p.colourTable;
  // Without colour everything is drawn in the foreground, explicit colours included. The
  // background index is let through, so that drawing in the background colour does not turn
  // visible.
  if (!p.colourInUse && colour != t.background) return t.foreground;
  if (colour >= 0) return colour;
  // A negative object stands for curve or pie segment number -OBJECT. Segments 1 and 14 both give
  // position 0, colour 7.
  if (object < 0) return kCurveCycle[static_cast<std::size_t>((-object - 1) % 13)];
  switch (object) {
    case 1: case 2: case 3: case 4: case 8: return 1;
    case 5: return 7;
    case 6: return 5;
    case 7: return 2;
    default: break;
  }
  MSGPUT("Illegal use of PNWGCO: Trying to get a");
  MSGAPT(1, "default colour for an unknown object");
  MSGAPT(1, "number:");
  MSGAPI(1, object);
  MSGUSE(2);
  return t.foreground;
}

void PNWSCO(int object, int colour) { COTIND(PNWGCO(object, colour)); }

int pnPrimitiveColour(int object, int edge) {
  PnCommon& p = pncommon();
  PnDisplay& d = pnDisplay(p.selType, p.selIndex);
  // An object that is not a primitive leaves k at the array size, so the attribute set is not
  // consulted.
  const auto at = std::find(kPrimitiveObjects.begin(), kPrimitiveObjects.end(), object);
  const std::size_t k = static_cast<std::size_t>(at - kPrimitiveObjects.begin());
  const int chosen = k < kPrimitiveObjects.size() ? p.attributeSets[static_cast<std::size_t>(p.selIndex - 1)][k] : -1;
  const int* field = nullptr;
  // Both 0, the initial value of a set, and -1 fail this test and mean the primitive's own colour.
  // So does an element object on a GRAPH display, where objectColour returns null.
  if (chosen >= 5 && chosen <= 7) field = objectColour(d, chosen, edge);
  // The clamp matters for polygon edges: it keeps the pointer from being null when it is
  // dereferenced below.
  if (field == nullptr) field = objectColour(d, object, std::clamp(edge, 1, kPnPolygonEdges));
  // The primitive's object number is passed even when the colour came from an element object. A
  // DEFAULT there thus resolves to the primitive's default, index 1, not to the element's.
  return PNWGCO(object, *field);
}

}  // namespace liskavor
