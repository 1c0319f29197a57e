// The CGM plot-file driver: set-up from the device options, the metafile
// descriptor, pictures, the mapping into VDC and the elements of every
// picture-code command with their attribute memory.
#include "graphics/drivers/cgm/drvcgm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "graphics/drvblock.h"
#include "graphics/vorp.h"

namespace liskavor {

namespace {

// The one state of the driver. The element writers reach the same object through cgmcom(), so the
// buffer, the attribute memory and the open element are shared between both sides.
CgmState gCgm;

// Two sizes or widths that differ by no more than this count as equal, and the attribute element
// is left out.
constexpr float kRealChange = 0.00001f;
// A coarser limit for the relative text values: spacing, expansion and the components of the
// orientation vectors.
constexpr float kTextChange = 0.0001f;

// ---- Frame ---------------------------------------------------------------------

void computeMapping() {
  // Each pair holds an extent and an origin, x first, then y. The window origin lands on the
  // viewport origin, scaled by the shorter side. With a shorter side of 19, viewport (0.5, 0.25)
  // and window (2, 1), the scale is 0.5 / 2 * 19 = 4.75 and the offset 4.75 - 4.75 = 0, so x = 1
  // maps to 4.75, which is 0.25 * 19.
  CgmState& s = gCgm;
  // A window extent of 0 is taken as 1, which keeps the divisions below defined.
  const float wx = s.window[0] != 0.0f ? s.window[0] : 1.0f;
  const float wy = s.window[2] != 0.0f ? s.window[2] : 1.0f;
  s.xScale = s.viewport[0] / wx * s.shorter;
  s.yScale = s.viewport[2] / wy * s.shorter;
  s.xOffset = s.viewport[1] * s.shorter - s.window[1] * s.xScale;
  s.yOffset = s.viewport[3] * s.shorter - s.window[3] * s.yScale;
  s.mappingValid = true;
}

// ---- Attributes ----------------------------------------------------------------

void intElement(int cls, int id, int value) {
  // No length is set in advance, so in the binary encoding CGMEEL takes it from the bytes put
  // since CGMBEL, here 2.
  CGMBEL(cls, id);
  const int v[] = {value};
  CGMINT(v, 1);
  CGMEEL();
}

void realElement(int cls, int id, float value) {
  CGMBEL(cls, id);
  CGMREA(value);
  CGMEEL();
}

// Writes the attribute element of option NAME when VALUE (or, for the
// sizes, the driver's current value) differs from the one last written.
void CGMATT(std::string_view name, int value = 0) {
  // The memory mirrors what the metafile already holds, so it may change only together with a
  // written element. A caller with a polyline still gathered must write it first, since an
  // attribute affects the elements after it. A name that matches nothing is ignored.
  CgmState& s = gCgm;
  CgmAttributes& m = s.memory;
  struct IndexAttribute {
    std::string_view name;
    int CgmAttributes::*memory;
    int id;
  };
  // Ties an option name to its memory member and to its element id in class 5. An integer
  // attribute needs just a new row here.
  static constexpr IndexAttribute kIndexed[] = {
      {"IPLTYP", &CgmAttributes::lineType, 2},    {"IPLCOL", &CgmAttributes::lineColour, 4},
      {"IMKTYP", &CgmAttributes::markerType, 6},  {"IMKCOL", &CgmAttributes::markerColour, 8},
      {"IFONTC", &CgmAttributes::font, 10},       {"ILANGC", &CgmAttributes::charSet, 19},
      {"ITXCOL", &CgmAttributes::textColour, 14}, {"IFACI", &CgmAttributes::fillColour, 23},
      {"IHTCH", &CgmAttributes::hatch, 24},       {"IPATT", &CgmAttributes::pattern, 25},
  };
  for (const IndexAttribute& a : kIndexed) {
    if (a.name != name) continue;
    if (m.*a.memory == value) return;
    intElement(5, a.id, value);
    m.*a.memory = value;
    return;
  }
  if (name == "CLWIDT") {
    if (std::fabs(m.lineWidth - s.lineWidth) <= kRealChange) return;
    realElement(5, 3, s.lineWidth);
    m.lineWidth = s.lineWidth;
  } else if (name == "CMARSZ") {
    if (std::fabs(m.markerSize - s.markerSize) <= kRealChange) return;
    realElement(5, 7, s.markerSize);
    m.markerSize = s.markerSize;
  } else if (name == "IFAIS") {
    if (m.interior == value) return;
    static constexpr std::string_view kStyles[] = {"HOLLOW", "SOLID", "PAT", "HATCH", "EMPTY"};
    CGMBEL(5, 22);
    // The encodings with numbers count styles from 0 and the options from 1: style 4 goes out as
    // 3, or as the keyword HATCH in clear text.
    cgmEnum(value - 1, kStyles[static_cast<std::size_t>(std::clamp(value, 1, 5) - 1)]);
    CGMEEL();
    m.interior = value;
  } else if (name == "IPSIZ") {
    // Height vector (0, ny pixels) and width vector (nx pixels, 0).
    CGMBEL(5, 33);
    // This option is written without a comparison; fillBegin compares the sizes before it asks.
    // For 8 rows at a shorter side of 19 and 512 pixels, the height is 8 * 19 / 512, about 0.297.
    CGMREA(0.0f);
    CGMREA(static_cast<float>(s.patternSize[1]) * s.yPixel);
    CGMREA(static_cast<float>(s.patternSize[0]) * s.xPixel);
    CGMREA(0.0f);
    CGMEEL();
  }
}

// ---- Point lists -----------------------------------------------------------------

// Writes the gathered points as one POLYLINE, or as the POLYGON of the
// fill area in progress, and empties the list.
void CGMPTS() {
  CgmState& s = gCgm;
  const int n = s.pointCount;
  CGMBEL(4, s.fillMode ? 7 : 1);
  // A point takes 8 bytes in binary, two 32-bit reals. The length has to be set before the loop,
  // because the buffer checks between points may write the header out: 100 points declare 800
  // bytes.
  cgmSetLength(8 * n);
  for (int i = 0; i < n; ++i) {
    const auto& p = s.points[static_cast<std::size_t>(i)];
    if (i > 0) cgmCheck();
    if (s.encoding == kCgmCharacter && i > 0) {
      // Incremental: each point as its step from the one before.
      const auto& q = s.points[static_cast<std::size_t>(i - 1)];
      // The points (1,1), (3,2) are written as (1,1), (2,1).
      cgmPoint(p[0] - q[0], p[1] - q[1]);
    } else {
      cgmPoint(p[0], p[1]);
    }
  }
  CGMEEL();
  // With the list empty and the pen up, the next draw begins a new list at the current point, so a
  // line cut here goes on without a gap.
  s.pointCount = 0;
  s.penUp = 2;
}

// The polyline gathered so far, when it is one. The vertices of a fill
// area stay gathered until the fill ends: its POLYGON is written whole.
void writeList() {
  const CgmState& s = gCgm;
  // A single point makes no line, so it is left in the list and nothing is written.
  if (!s.fillMode && s.pointCount >= 2) CGMPTS();
}

void addPoint(float x, float y) {
  CgmState& s = gCgm;
  // There is no bounds check here: the caller must make sure that fewer than kCgmMaxPoints are
  // gathered.
  s.points[static_cast<std::size_t>(s.pointCount++)] = {x, y};
}

// ---- Metafile and pictures -------------------------------------------------------

void CGMCTB(int start, std::span<const int> entries, int count) {
  // Entries are red, green, blue triples for consecutive indices. The run is cut at index 255 and
  // at the last complete triple: start 250 with count 10 leaves 6 entries, if that many triples
  // were given.
  CgmState& s = gCgm;
  if (start < 0 || start > 255 || count < 1) return;
  const int last = std::min(255, start + count - 1);
  const int n = std::min(last - start + 1, static_cast<int>(entries.size() / 3));
  if (n < 1) return;
  // Inside the defaults replacement nothing may be written out, because the replacement's own
  // header still waits in the buffer for its length.
  if (!s.defaults) cgmFlush();
  CGMBEL(5, 34);
  // In binary, 2 bytes for the start index and 3 for each colour: the 8 default colours give 26.
  cgmSetLength(3 * n + 2);
  const int first[] = {start};
  CGMINT(first, 1);
  if (s.encoding == kCgmCharacter) {
    const int zero[] = {0};
    CGMINT(zero, 1);
  }
  for (int i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(3 * i);
    if (i > 0) cgmCheck();
    CGMRGB(entries[k], entries[k + 1], entries[k + 2]);
  }
  CGMEEL();
  if (!s.defaults) cgmFlush();
  // Entry 0 is also the background, which CGMPIC writes at the start of each later picture; the
  // clamping matches that of CGMRGB.
  if (start == 0)
    s.background = {std::clamp(entries[0], 0, 255), std::clamp(entries[1], 0, 255), std::clamp(entries[2], 0, 255)};
}

void CGMBMF(int backgroundChoice) {
  CgmState& s = gCgm;
  const std::array<int, 3> black{0, 0, 0};
  const std::array<int, 3> white{255, 255, 255};
  s.defaultColours = {{black, white, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 255, 255}, {255, 0, 255}, {255, 255, 0}}};
  // A choice other than 0 exchanges the first two colours, giving a white background and black as
  // colour 1.
  if (backgroundChoice != 0) {
    s.defaultColours[0] = white;
    s.defaultColours[1] = black;
  }
  const bool character = s.encoding == kCgmCharacter;
  const bool binary = s.encoding == kCgmBinary;
  const bool clear = s.encoding == kCgmClearText;
  auto ints = [](std::initializer_list<int> v) { CGMINT(std::span<const int>(v.begin(), v.size()), static_cast<int>(v.size())); };
  // Keeps begin, parameters and end in their required order; the parameters are written by the
  // callable in between.
  auto element = [](int c, int e, auto&& parameters) {
    CGMBEL(c, e);
    parameters();
    CGMEEL();
  };
  // Used for both the general and the VDC real precision. The declared formats must agree with
  // what CGMREA writes, for instance 16 whole and 16 fraction bits in binary, or readers would
  // misread every coordinate.
  auto realPrecision = [&] {
    if (clear) {
      CGMREA(-32767.0f);
      CGMREA(32767.0f);
      ints({5});
    } else if (binary) {
      ints({1, 16, 16});
    } else {
      ints({16, -16, -16, 1});
    }
  };

  const std::string name = ("CGM " + HDRTXT(5)).substr(0, 64);
  element(0, 1, [&] {
    // The character encoding closes a string before this one.
    if (character) cgmBytes("\x1B\x5C");
    cgmString(name);
  });
  element(1, 1, [&] { ints({1}); });
  element(1, 2, [&] { cgmString("VORP-F: CGM driver 1994-06"); });
  element(1, 3, [&] { cgmEnum(1, "REAL"); });
  element(1, 4, [&] {
    if (clear) ints({-32767, 32767});
    else ints({16});
  });
  element(1, 5, realPrecision);
  element(1, 6, [&] {
    if (clear) ints({-8191, 8191});
    else ints({binary ? 16 : 14});
  });
  element(1, 7, [&] { ints({clear ? 255 : 8}); });
  element(1, 8, [&] { ints({clear ? 32767 : 16}); });
  element(1, 9, [&] { ints({32767}); });
  element(1, 10, [&] {
    CGMRGB(0, 0, 0);
    CGMRGB(255, 255, 255);
  });
  element(1, 11, [&] {
    if (character) {
      cgmString("A");
    } else if (binary) {
      ints({1});
      ints({-1, 1});
    } else {
      cgmString("DRAWINGPLUS");
    }
  });
  element(1, 14, [&] {
    static constexpr char kDesignations[] = {0x42, 0x60, 0x47, 0x4B, 0x66, 0x41, 0x59, 0x5A, 0x4C, 0x60, 0x48};
    // The order of this list matters: a character set index selects an entry by its position,
    // counted from 1.
    for (const char d : kDesignations) {
      cgmEnum(0, "STD94");
      cgmString(std::string_view(&d, 1));
    }
  });

  // Opens the defaults replacement. It has no CGMEEL of its own: the elements up to the second
  // CGMBEL(1, 12) are nested in it, and the state flag defaults holds back the buffer checks
  // meanwhile. Whatever is added in between must still fit in the buffer.
  CGMBEL(1, 12);
  element(3, 2, realPrecision);
  element(2, 4, [&] { cgmEnum(0, "ABSOLUTE"); });
  if (s.vdcExtent) {
    element(2, 6, [&] {
      cgmPoint(0.0f, 0.0f);
      cgmPoint(s.width, s.height);
    });
  }
  element(5, 11, [&] { cgmEnum(2, "STROKE"); });
  // Set 1 is the standard's default, so the element is written only when the device asks for
  // another one.
  s.memory.charSet = 1;
  CGMATT("ILANGC", s.initialCharSet);
  std::vector<int> table;
  for (const auto& c : s.defaultColours) table.insert(table.end(), c.begin(), c.end());
  // Since the table starts at index 0, this call also sets the background that the first picture
  // uses.
  CGMCTB(0, table, 8);
  // Brings back the saved header position, so that the CGMEEL below sets the length over all
  // nested elements.
  CGMBEL(1, 12);
  CGMEEL();
}

void CGMPIC(int value) {
  CgmState& s = gCgm;
  // A new picture and the end of the metafile both need the open picture closed first.
  if (s.pictureOpen) {
    CGMBEL(0, 5);
    CGMEEL();
    s.pictureOpen = false;
  }
  // The value 255 ends the metafile; the buffer is emptied here because no further element
  // follows.
  if (value == 255) {
    CGMBEL(0, 2);
    CGMEEL();
    cgmFlush();
    return;
  }
  // A new picture starts from the metafile defaults, whatever the one before it had set. Resetting
  // the memory makes each attribute that differs from them go out again.
  s.memory = CgmAttributes{};
  s.memory.charSet = s.initialCharSet;
  ++s.pictures;
  char digits[8];
  // Keeps the number three characters wide: picture 7 is named 007, and numbers from 1000 on show
  // stars.
  if (s.pictures > 999) std::snprintf(digits, sizeof digits, "***");
  else std::snprintf(digits, sizeof digits, "%03d", s.pictures);
  CGMBEL(0, 3);
  cgmString(std::string("PICTURE ") + digits);
  CGMEEL();
  // Background and scaling belong to the picture descriptor, so they stand between the begin of
  // the picture and the begin of its body.
  CGMBEL(2, 7);
  CGMRGB(s.background[0], s.background[1], s.background[2]);
  CGMEEL();
  if (s.metric) {
    // One VDC unit is 10 mm: coordinates are in centimetres.
    CGMBEL(2, 1);
    cgmEnum(1, "METRIC");
    cgmScaleFactor(10.0f);
    CGMEEL();
  }
  CGMBEL(0, 4);
  CGMEEL();
  cgmFlush();
  s.pictureOpen = true;
}

// ---- Drawing ---------------------------------------------------------------------

void draw(float x, float y) {
  CgmState& s = gCgm;
  if (s.fillMode) {
    // A vertex beyond the capacity is dropped, but the current point still follows it. A fill
    // cannot be split like a polyline, as its POLYGON is one element.
    if (s.pointCount < kCgmMaxPoints) addPoint(x, y);
    s.cx = x;
    s.cy = y;
    return;
  }
  // Colour and width apply to a whole POLYLINE, so the part drawn with the old values is written
  // before the new ones.
  if (s.memory.lineColour != s.colourIndex || std::fabs(s.memory.lineWidth - s.lineWidth) > kRealChange) {
    writeList();
    CGMATT("IPLCOL", s.colourIndex);
    CGMATT("CLWIDT");
  }
  if (s.lineStyle == 2) {
    // Points only: each vertex becomes a POLYLINE of two equal points.
    writeList();
    CGMATT("IPLTYP", 1);
    s.pointCount = 0;
    addPoint(x, y);
    addPoint(x, y);
    CGMPTS();
    s.penUp = 0;
  } else {
    // Writing the full list also lifts the pen, so the test further down starts the next list with
    // the last point and the line stays joined.
    if (s.pointCount >= kCgmMaxPoints) CGMPTS();
    if (s.memory.lineType != s.lineType) {
      writeList();
      CGMATT("IPLTYP", s.lineType);
    }
    // The new list begins at the current point, and with the target added below it holds the two
    // points a line needs.
    if (s.penUp >= 1) {
      writeList();
      s.pointCount = 0;
      addPoint(s.cx, s.cy);
    }
    addPoint(x, y);
    s.penUp = 0;
  }
  s.cx = x;
  s.cy = y;
}

void marker(int t) {
  CgmState& s = gCgm;
  writeList();
  // Translates the package's marker numbers 0 to 8 into CGM marker types, where negative types are
  // private ones. Number 4 becomes 5 and number 7 becomes 4; a number outside the range becomes
  // type 1.
  static constexpr int kTypes[] = {1, -1, -2, 2, 5, -5, -6, 4, 3};
  const int type = t >= 0 && t <= 8 ? kTypes[t] : 1;
  CGMATT("IMKTYP", type);
  CGMATT("IMKCOL", s.colourIndex);
  CGMATT("CMARSZ");
  CGMBEL(4, 3);
  cgmPoint(s.cx, s.cy);
  CGMEEL();
  // Lifts the pen, so a line after the marker starts a new list at the current point.
  s.penUp = 2;
}

// The TEXT element of the characters CODES at the current point: at most
// 254, each by its low 7 bits (a string writer leaves out what its
// encoding cannot carry).
void CGMTEL(std::span<const int> codes) {
  CgmState& s = gCgm;
  const int length = std::min(static_cast<int>(codes.size()), kCgmMaxTextLength);
  std::string chars;
  for (int i = 0; i < length; ++i) chars += static_cast<char>(codes[static_cast<std::size_t>(i)] & 0x7F);
  // Makes room before the element begins: the binary length is known only at CGMEEL, so the header
  // should stay in the buffer together with the whole string.
  if (s.encoding != kCgmClearText) cgmCheck(kCgmFlushLimit - 12 - length);
  CGMBEL(4, 4);
  cgmPoint(s.cx, s.cy);
  cgmEnum(1, "FINAL");
  cgmString(chars);
  CGMEEL();
}

// TEXT with the character attributes that its geometry implies: the
// baseline from the current point to the text position point, the up
// vector to the text direction point.
void CGMTXT(std::span<const int> codes) {
  CgmState& s = gCgm;
  writeList();
  const int n = static_cast<int>(codes.size());
  const float bx = s.textEnd[0] - s.cx;
  const float by = s.textEnd[1] - s.cy;
  const float ux = s.textUp[0] - s.cx;
  const float uy = s.textUp[1] - s.cy;
  const float b = std::hypot(bx, by);
  const float u = std::hypot(ux, uy);
  if (n > 0) {
    const float h = u * s.proportions[1];
    // The advance of one character: the baseline length shared equally among all of them.
    const float w = b / static_cast<float>(n);
    CgmAttributes& m = s.memory;
    if (std::fabs(h - m.charHeight) > kRealChange) {
      realElement(5, 15, h);
      m.charHeight = h;
    }
    // Spacing and expansion are relative to the height: a text of no
    // height has neither (and writes no division by zero).
    if (h > 0.0f) {
      // Splits the advance between the character body and the gap, so that expansion and spacing
      // add up to w / h. With w = h = 0.5 and a proportion of 0.35, q is 0.5 and both come out as
      // 0.5; with 0.7, the expansion is 1 and the spacing 0.
      const float q = s.proportions[0] / 0.7f;
      const float spacing = (1.0f - q) * w / h;
      if (std::fabs(spacing - m.charSpacing) > kTextChange) {
        realElement(5, 13, spacing);
        m.charSpacing = spacing;
      }
      const float expansion = q * w / h;
      if (std::fabs(expansion - m.charExpansion) > kTextChange) {
        realElement(5, 12, expansion);
        m.charExpansion = expansion;
      }
    }
    // Both vectors are divided by their lengths, so with either of them zero the orientation last
    // written stays in force.
    if (u > 0.0f && b > 0.0f) {
      const std::array<float, 4> o{ux / u, uy / u, bx / b, by / b};
      bool differs = false;
      for (std::size_t k = 0; k < 4; ++k) differs |= std::fabs(o[k] - m.orientation[k]) > kTextChange;
      if (differs) {
        CGMBEL(5, 16);
        for (const float c : o) CGMREA(c);
        CGMEEL();
        m.orientation = o;
      }
    }
    CGMATT("ITXCOL", s.colourIndex);
    // Index 0 names no character set or font: nothing is chosen until the
    // package sends its first choice.
    if (s.textCharSet >= 1) CGMATT("ILANGC", s.textCharSet);
    if (s.fontValue >= 1) CGMATT("IFONTC", s.fontValue);
    CGMTEL(codes);
  }
  // The current point moves to the end of the baseline even when there were no characters.
  s.cx = s.textEnd[0];
  s.cy = s.textEnd[1];
  s.penUp = 1;
}

// A circle, or an arc from the current point to the text position point
// around the text direction point (clockwise for D = 1).
void CGMARC(int d) {
  CgmState& s = gCgm;
  const float ccx = s.textUp[0];
  const float ccy = s.textUp[1];
  const float r = std::hypot(s.cx - ccx, s.cy - ccy);
  writeList();
  // An arc whose start and end coincide is taken as a full circle.
  if (std::fabs(s.cx - s.textEnd[0]) <= kRealChange && std::fabs(s.cy - s.textEnd[1]) <= kRealChange) {
    CGMATT("IFACI", s.colourIndex);
    // The circle is a filled element in CGM. Style 1, hollow, leaves only its outline, which takes
    // the fill colour; that is why IFACI is set and not the line colour.
    CGMATT("IFAIS", 1);
    CGMBEL(4, 12);
    cgmPoint(ccx, ccy);
    CGMREA(r);
    CGMEEL();
  } else {
    CGMATT("IPLTYP", s.lineType);
    CGMATT("IPLCOL", s.colourIndex);
    CGMATT("CLWIDT");
    // CGM arcs run counter-clockwise: a clockwise arc swaps its ends.
    std::array<float, 2> from{s.cx - ccx, s.cy - ccy};
    std::array<float, 2> to{s.textEnd[0] - ccx, s.textEnd[1] - ccy};
    // From (1,0) clockwise to (0,-1) covers the same quarter as from (0,-1) counter-clockwise to
    // (1,0).
    if (d == 1) std::swap(from, to);
    CGMBEL(4, 15);
    cgmPoint(ccx, ccy);
    cgmPoint(from[0], from[1]);
    cgmPoint(to[0], to[1]);
    CGMREA(r);
    CGMEEL();
  }
  s.cx = s.textEnd[0];
  s.cy = s.textEnd[1];
  s.penUp = 2;
}

// ---- Fills and patterns -------------------------------------------------------------

constexpr std::array<std::array<int, 8>, 12> kBitmaps = {{
    {0x88, 0x50, 0x22, 0x50, 0x88, 0x00, 0x22, 0x00},
    {0xF8, 0x88, 0x88, 0x88, 0xF8, 0x00, 0x02, 0x00},
    {0x10, 0x28, 0x44, 0x92, 0x44, 0x28, 0x10, 0x01},
    {0x8F, 0x50, 0x20, 0x50, 0x8F, 0x88, 0x88, 0x88},
    {0x08, 0x08, 0x3E, 0x22, 0xE3, 0x22, 0x3E, 0x08},
    {0x1C, 0x22, 0x41, 0x80, 0x80, 0x80, 0x41, 0x22},
    {0x18, 0x24, 0x42, 0x81, 0x18, 0x24, 0x42, 0x81},
    {0x88, 0x44, 0x22, 0x11, 0x11, 0x22, 0x44, 0x88},
    {0x1F, 0x11, 0x11, 0x11, 0xF1, 0x11, 0x11, 0x11},
    {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},
    {0x88, 0x50, 0x20, 0x10, 0x08, 0x04, 0x02, 0x05},
    {0x11, 0x0A, 0x04, 0x08, 0x10, 0x20, 0x40, 0xA0},
}};

// The header of a PATTERN TABLE: index, cell counts, local precision 0.
void patternHeader(int index, int nx, int ny) {
  CGMBEL(5, 32);
  // In binary, four 16-bit integers make the 8 bytes and each cell takes 2 more: 8 by 8 cells give
  // 136. It is set now because writing the cells may send the header out. The caller adds exactly
  // nx * ny cells and then CGMEEL.
  cgmSetLength(2 * nx * ny + 8);
  const int p[] = {index, nx, ny, 0};
  CGMINT(p, 4);
  if (gCgm.encoding == kCgmCharacter) {
    const int zero[] = {0};
    CGMINT(zero, 1);
  }
}

void CGMPAT(int slot, int i, int j) {
  // Slots 13 to 24 reuse the bitmaps of 1 to 12 with the two colours exchanged. A set bit takes
  // colour j, the highest bit first, so the row 0x88 becomes j i i i j i i i.
  const int k = slot <= 12 ? slot : slot - 12;
  if (slot > 12) std::swap(i, j);
  std::array<int, 64> cells{};
  for (int row = 0; row < 8; ++row)
    for (int bit = 7; bit >= 0; --bit)
      cells[static_cast<std::size_t>(row * 8 + 7 - bit)] =
          (kBitmaps[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(row)] >> bit & 1) != 0 ? j : i;
  // Table entries 9 to 32 hold these patterns; 1 to 8 are left to the application's own, written
  // by CGMUPT.
  patternHeader(slot + 8, 8, 8);
  cgmIndexList(cells);
  CGMEEL();
}

void fillBegin(int v) {
  CgmState& s = gCgm;
  writeList();
  // Hollow remains the style when no case below applies.
  int style = 1;
  int index = 0;
  std::array<int, 2> cells{};
  if (v == 1 || v == 2) {
    // The package's 1 is solid, style 2, and its 2 is hollow, style 1.
    style = 3 - v;
  } else {
    // The bank extends the range of values above 127: value 130 with bank 2 becomes 386.
    if (v > 127) v += 128 * s.fillBank;
    if (s.fillSelector == 1) {
      if (v > 127) {
        style = 4;
        CGMATT("IHTCH", v - 127);
      }
    } else if (v > 127) {
      // There are 24 slots for each of the 28 pairs of 8 colours, so 671 is the last valid number;
      // larger ones fall back to the first pattern.
      int p = v - 128;
      if (p > 671) p = 0;
      const int slot = p % 24 + 1;
      // Pair number a: the pairs (i, j), i < j, counted with j rising.
      int a = p / 24 + 1;
      // For p = 50 the slot is 3 and a is 3. One round leaves a = 2 and j = 2, so i = 1 and the
      // pair is (1, 2). The last number, 671, gives the pair (6, 7).
      int j = 1;
      while (a > j) {
        a -= j;
        ++j;
      }
      const int i = a - 1;
      // Unique for each pair because j stays below 8, and not 0 because j is at least 1. The table
      // entry is written again only when its slot last held another pair.
      const int key = j + 8 * i;
      if (s.patternSlots[static_cast<std::size_t>(slot - 1)] != key) {
        s.patternSlots[static_cast<std::size_t>(slot - 1)] = key;
        CGMPAT(slot, i, j);
      }
      style = 3;
      index = slot + 8;
      cells = {8, 8};
    } else if (v >= 3 && v <= 10) {
      // The application's patterns 3 to 10 are table entries 1 to 8, the same shift by 2 that
      // CGMUPT uses.
      style = 3;
      index = v - 2;
      cells = s.userPatternSizes[static_cast<std::size_t>(v - 3)];
    }
  }
  if (style == 3) {
    if (cells != s.patternSize) {
      s.patternSize = cells;
      CGMATT("IPSIZ");
    }
    CGMATT("IPATT", index);
  }
  CGMATT("IFAIS", style);
  // Pattern cells carry their own colours, so the fill colour matters to the other styles alone.
  if (style != 3) CGMATT("IFACI", s.colourIndex);
  // From here on draw gathers vertices in the empty list, until fillEnd writes them as one
  // POLYGON.
  s.pointCount = 0;
  s.fillMode = true;
}

void fillEnd() {
  CgmState& s = gCgm;
  if (!s.fillMode) return;
  // Must run while fillMode is still set, since CGMPTS chooses between POLYGON and POLYLINE by it.
  CGMPTS();
  s.fillMode = false;
  s.penUp = 2;
}

// Largest application pattern whose PATTERN TABLE fits one partition.
constexpr int kMaxUserCells = (32767 - 8) / 2;

void CGMUPT(int first, int nx, int ny, std::span<const int> cells) {
  CgmState& s = gCgm;
  // The first operand packs the pattern number and a flag for more blocks: 261 is 256 + 5, so
  // pattern 5 with more to come, stored as table entry 3.
  const int k = first % 256;
  const bool more = first / 256 != 0;
  if (!s.userPatternOpen) {
    if (k < 3 || k > 10) return;
    s.userPatternSizes[static_cast<std::size_t>(k - 3)] = {nx, ny};
    s.userPatternOpen = true;
    s.userPatternWritten = 0;
    // A size the element cannot declare is not written at all.
    if (nx < 1 || ny < 1 || nx > kMaxUserCells / ny) {
      // Marks a rejected pattern. The blocks that continue it are still taken, but nothing is
      // written for them.
      s.userPatternCells = -1;
    } else {
      s.userPatternCells = nx * ny;
      writeList();
      patternHeader(k - 2, nx, ny);
    }
  }
  if (s.userPatternCells >= 0) {
    // Exactly the cells declared: surplus ones are dropped.
    const std::size_t room = static_cast<std::size_t>(s.userPatternCells - s.userPatternWritten);
    std::vector<int> indices;
    for (const int c : cells.first(std::min(room, cells.size()))) indices.push_back(c < 0 || c > 255 ? 1 : c);
    cgmIndexList(indices);
    s.userPatternWritten += static_cast<int>(indices.size());
  }
  // The element stays open between blocks and is ended with the last one, so no other element may
  // be written in between.
  if (more) return;
  if (s.userPatternCells >= 0) {
    // Missing cells take colour 0, so the element holds what it declared.
    const std::vector<int> rest(static_cast<std::size_t>(s.userPatternCells - s.userPatternWritten), 0);
    // The length was declared with the header: a 4 by 4 pattern that received 10 cells gets 6
    // zeros.
    cgmIndexList(rest);
    CGMEEL();
  }
  s.userPatternOpen = false;
}

void CGMCEL(int column, int row, std::span<const int> colours) {
  CgmState& s = gCgm;
  const int n = static_cast<int>(colours.size());
  if (n < 1) return;
  writeList();
  // The corners and counts are written before the length is set, so the header must not leave the
  // buffer until then.
  if (s.encoding != kCgmClearText) cgmCheck(kCgmFlushLimit - 34);
  const float x0 = static_cast<float>(column) * s.xPixel;
  const float y0 = static_cast<float>(row) * s.yPixel;
  const float x1 = x0 + static_cast<float>(n) * s.xPixel;
  CGMBEL(4, 9);
  // The array is one pixel row high. Its corners are the start, the diagonally opposite corner and
  // the end of the row, so cells run from left to right.
  cgmPoint(x0, y0);
  cgmPoint(x1, y0 - s.yPixel);
  cgmPoint(x1, y0);
  const int counts[] = {n, 1, 0};
  CGMINT(counts, 3);
  if (s.encoding == kCgmCharacter) {
    const int zero[] = {0};
    CGMINT(zero, 1);
  } else if (s.encoding == kCgmBinary) {
    // Announces that the cells follow as a plain packed list and not as run lengths.
    const int packed[] = {1};
    CGMINT(packed, 1);
  }
  // In binary, three points of 8 bytes and four 16-bit integers make 32, plus 2 for each cell: 10
  // cells declare 52. It precedes the list because that may write the buffer out.
  cgmSetLength(2 * n + 32);
  std::vector<int> indices;
  for (const int c : colours) indices.push_back(c < 0 || c > 255 ? 1 : c);
  cgmIndexList(indices);
  CGMEEL();
}

// ---- Commands --------------------------------------------------------------------------

void CGMBOD() {
  CgmState& s = gCgm;
  const DrvBlock b = drvBlock(vorpdev());
  // A block without content changes nothing.
  if (b.count < 1) return;
  const int cls = b.cls;
  const int sub = b.sub;
  const int v = b.value;
  auto op = [&](int k) { return b.op(k); };
  auto opReal = [&](int k) { return b.real(k); };
  // The operands from operand K on, as integers.
  auto from = [&](int k) {
    // When the block is shorter than K - 1 operands, the start is held at its end and the list
    // comes out empty.
    const std::span<const std::int32_t> rest = b.operands.subspan(std::min(static_cast<std::size_t>(k - 1), b.operands.size()));
    return std::vector<int>(rest.begin(), rest.end());
  };
  switch (cls) {
    case 4:
      if (sub == 6) {
        const float m = s.metric ? 0.3f : 0.003f;
        s.markerSize = opReal(1) * s.shorter;
        // A marker too small to be seen gets the standard size m. In metric mode with a shorter
        // side of 19, the operand 0.001 gives 0.019, below 0.3 / 3.1, so 0.3 is used.
        if (s.markerSize < m / 3.1f) s.markerSize = m;
      } else if (sub == 7) {
        s.proportions = {opReal(1), opReal(2)};
      } else if (sub == 8 || sub == 9) {
        s.viewport = {opReal(1), opReal(2), opReal(3), opReal(4)};
        // The new scale is not computed yet, since a window often follows; the next point or
        // picture begin catches up if none does.
        s.mappingValid = false;
      } else if (sub == 10 || sub == 11) {
        s.window = {opReal(1), opReal(2), opReal(3), opReal(4)};
        computeMapping();
      }
      return;
    case 5: {
      // A viewport sent after the last window or picture begin still
      // counts for the next point.
      if (!s.mappingValid) computeMapping();
      const float x = opReal(1) * s.xScale + s.xOffset;
      const float y = opReal(2) * s.yScale + s.yOffset;
      if (sub == 3) {
        draw(x, y);
      } else if (sub <= 2) {
        // A move only records the position. Nothing is written until draw starts a list from it.
        s.penUp = 2;
        s.cx = x;
        s.cy = y;
      } else if (sub == 5) {
        s.textEnd = {x, y};
      } else if (sub == 9) {
        s.textUp = {x, y};
      }
      return;
    }
    case 7:
      if (sub == 1) CGMTXT(b.textCodes());
      return;
    case 8:
      switch (sub) {
        case 0: marker(v); return;
        case 1:
          s.lineStyle = v;
          // Styles from 7 on become negative, private CGM line types: 9 gives -9. Below that the
          // table applies, so 4 gives type 2; values under 1 give type 1.
          s.lineType = v >= 7 ? -v : (v >= 1 ? std::array<int, 6>{1, 1, 3, 2, 4, 5}[static_cast<std::size_t>(v - 1)] : 1);
          return;
        case 2:
          // Up to 128 the width is a fraction of the nominal one, above it grows by sixteenths: 64
          // gives 0.5 and 144 gives 1 + 17/16 = 2.0625.
          s.lineWidth = v <= 128 ? static_cast<float>(v) / 128.0f : 1.0f + static_cast<float>(v - 127) / 16.0f;
          return;
        case 4: CGMPIC(v); return;
        case 8:
        case 9: CGMARC(v); return;
        case 11:
          if (v > 0) fillBegin(v);
          else fillEnd();
          return;
        case 12: s.textCharSet = v; return;
        // Shifted by one, so that 0 keeps the meaning of no font chosen and the first choice, 0,
        // becomes font 1.
        case 13: s.fontValue = v + 1; return;
        default: return;
      }
    case 10:
      // A non-zero upper part starts a drawing with the default line and colour; zero ends it and
      // writes out what is still gathered.
      if ((b.word >> 8) > 0) {
        if (!s.mappingValid) computeMapping();
        s.lineWidth = 1.0f;
        s.lineStyle = 1;
        s.lineType = 1;
        s.colourIndex = 1;
      } else {
        writeList();
        cgmFlush();
      }
      return;
    case 11:
      switch (sub) {
        case 0: s.colourIndex = op(1) > 255 || op(1) < 0 ? 1 : op(1); return;
        case 1: CGMCTB(op(1), from(2), (b.count - 2) / 3); return;
        case 2:
          // While a pattern is open, its continuation blocks are accepted whatever their number
          // is.
          if (s.userPatternOpen || op(1) % 256 <= 10) CGMUPT(op(1), op(2), op(3), from(4));
          return;
        case 6: CGMCEL(op(1), op(2), from(3)); return;
        default: return;
      }
    case 12:
      if (sub == 1) {
        // One value packs both: 9 gives bank 2 and selector 1, which selects hatches in fillBegin.
        s.fillBank = v / 4;
        s.fillSelector = v % 4;
      } else if (sub == 2) {
        // This form gives the width in tenths: 25 means 2.5, and nothing goes below 0.1.
        s.lineWidth = std::max(static_cast<float>(v) / 10.0f, 0.1f);
      }
      return;
    default:
      return;
  }
}

void setUp() {
  CgmState& s = gCgm;
  VorpDeviceState& d = vorpdev();
  // Option K is stored at index 6 + K, so the options start at 7 and are untouched by the results
  // written to 4, 5 and 6 below.
  const auto opt = [&](int k) { return d.ctl[static_cast<std::size_t>(6 + k)]; };
  // Everything from an earlier plot is dropped, including a recorded write failure, so this must
  // come before any setting below.
  s = CgmState{};
  s.initialCharSet = d.ctl[3] & 0xFF;
  d.ctl[4] = 0;
  d.ctl[5] = 0;
  d.ctl[6] = 1067;
  // The largest of the three wins, which keeps the output unit at 1 or above.
  s.output = std::max({opt(1), 1, d.ctl[1] & 0xFF});
  s.encoding = opt(3) >= 2 && opt(3) <= 4 ? opt(3) : kCgmCharacter;
  if (opt(2) > 0) {
    s.metric = true;
    s.width = opt(6) == 0 ? 27.0f : static_cast<float>(std::abs(opt(6)));
    s.height = opt(7) == 0 ? 19.0f : static_cast<float>(std::abs(opt(7)));
    // A negative size still sets the dimension through its absolute value, but keeps the VDC
    // extent out of the metafile.
    s.vdcExtent = opt(6) >= 0 && opt(7) >= 0;
  } else {
    // Without metric scaling the options are hundredths: 142 gives 1.42.
    s.width = opt(6) < 1 ? 1.42f : static_cast<float>(opt(6)) / 100.0f;
    s.height = opt(7) < 1 ? 1.0f : static_cast<float>(opt(7)) / 100.0f;
    s.vdcExtent = true;
  }
  // The shorter side is the unit of the normalized coordinates: computeMapping multiplies by it,
  // and the pixel sizes divide it.
  s.shorter = std::min(s.width, s.height);
  s.xBase = s.yBase = s.shorter;
  if (opt(4) == 0) {
    s.xRes = s.yRes = 512;
  } else {
    s.xRes = opt(4);
    s.yRes = opt(5) != 0 ? opt(5) : s.xRes;
  }
  s.xPixel = s.shorter / static_cast<float>(s.xRes);
  s.yPixel = s.shorter / static_cast<float>(s.yRes);
  s.memory.charSet = s.initialCharSet;
  // The descriptor comes first: it fixes the precisions and sets the background colour that the
  // first picture writes.
  CGMBMF(opt(8));
  CGMPIC(0);
}

void deviceData() {
  const CgmState& s = gCgm;
  VorpDeviceState& d = vorpdev();
  static constexpr int kInts[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 33, 1, 1, 4, 0, 255, 1, 2, 8, 0, 1, 0};
  // The caller states how many values it wants; the count is held between 0 and the size of the
  // table.
  const int ni = std::clamp(d.ctl[1], 0, 24);
  for (int i = 0; i < ni; ++i) d.out[static_cast<std::size_t>(2 + i)] = kInts[i];
  const float reals[] = {s.width / s.shorter,
                         s.height / s.shorter,
                         10000.0f,
                         s.metric ? s.shorter / 100.0f : s.shorter,
                         1.0f / (static_cast<float>(s.xRes) + 0.1f),
                         10.0f,
                         1.0f / (static_cast<float>(s.yRes) + 0.1f)};
  // A count below 1 asks for all seven values.
  int nr = std::min(d.ctl[3], 7);
  if (nr < 1) nr = 7;
  for (int i = 0; i < nr; ++i) d.out[static_cast<std::size_t>(82 + i)] = realWord(reals[i]);
}

}  // namespace

CgmState& cgmcom() { return gCgm; }
void cgmReset() { gCgm = CgmState{}; }

void DRVCGM(int operation) {
  CgmState& s = gCgm;
  VorpDeviceState& d = vorpdev();
  if (operation == kDrvOutput) {
    CGMBOD();
    // A metafile that could not be written is reported once, through the
    // block in progress or the next drawing one.
    if (s.failed && !s.reported && d.out[2] != 0) {
      d.out[0] = -1;
      s.reported = true;
    }
    return;
  }
  if (operation != kDrvControl) return;
  switch (d.ctl[0] & 0x7F) {
    case kCtlOpen:
      setUp();
      return;
    case kCtlDeviceData:
      deviceData();
      return;
    case kCtlStatus:
      d.ctl[1] = 0;
      return;
    case kCtlUpdate:
      // Moves the gathered polyline into the output as an element; the buffer itself is not forced
      // out here.
      writeList();
      return;
    default:
      return;
  }
}

void registerCgmDriver() {
  vorpInstallDriver(kCgmDeviceType, DRVCGM);
  vorpInstallDriverKeeper(kCgmDeviceType, vorpKeeperOf(cgmcom()));
}

}  // namespace liskavor
