// The CGM plot-file driver (device type 35): one Computer Graphics Metafile
// (ISO/IEC 8632) a file, in the character (2), binary (3) or clear-text (4)
// encoding; every clear of the device starts a new picture and a clear with
// value 255 completes the metafile.
//
// The element writers of the three encodings (cgmenc.cpp) and the driver
// (drvcgm.cpp) share the one state record below: the driver serves one
// open CGM device at a time.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace liskavor {

inline constexpr int kCgmDeviceType = 35;
inline constexpr int kCgmCharacter = 2;
inline constexpr int kCgmBinary = 3;
inline constexpr int kCgmClearText = 4;
// The byte buffer of the binary and character encodings and the count
// above which it is written out at the checkpoints.
inline constexpr int kCgmBufferCapacity = 320;
inline constexpr int kCgmFlushLimit = 288;
inline constexpr int kCgmMaxPoints = 128;
inline constexpr int kCgmMaxTextLength = 254;

// The attribute memory: the value of each attribute element last written
// in the current picture.
struct CgmAttributes {
  int lineType = 1;
  float lineWidth = 1.0f;
  int lineColour = 1;
  int markerType = 3;
  float markerSize = -1.0f;
  int markerColour = 1;
  int font = 1;
  int charSet = 2;
  int textColour = 1;
  int interior = 1;
  int fillColour = 1;
  int hatch = 1;
  int pattern = 1;
  // Text attributes derived from the text geometry.
  float charHeight = -1.0f;
  float charSpacing = 0.0f;
  float charExpansion = 1.0f;
  std::array<float, 4> orientation{0.0f, 1.0f, 1.0f, 0.0f};
};

struct CgmState {
  // ---- Output ----
  int encoding = kCgmCharacter;
  int output = 1;           // descriptor (2, 3) or record unit (4)
  bool failed = false;      // a write on this file failed
  bool reported = false;    // and the failure has been answered once
  std::array<std::int32_t, kCgmBufferCapacity> buf{};
  int count = 0;            // bytes in the buffer
  long long written = 0;    // bytes handed to the file so far
  int headerPos = 0;        // binary: the open element's header
  int paramStart = 0;       // binary: where its parameters begin
  bool headerDone = false;  // binary: its length is set
  bool defaults = false;    // inside METAFILE DEFAULTS REPLACEMENT
  int savedHeaderPos = 0;
  int savedParamStart = 0;

  // ---- Frame ----
  bool metric = false;
  float width = 1.42f, height = 1.0f;
  bool vdcExtent = true;
  float shorter = 1.0f;
  float xBase = 1.0f, yBase = 1.0f;
  int xRes = 512, yRes = 512;
  float xPixel = 1.0f / 512, yPixel = 1.0f / 512;
  std::array<float, 4> window{1.0f, 0.5f, 1.0f, 0.5f};
  std::array<float, 4> viewport{1.0f, 0.5f, 1.0f, 0.5f};
  float xScale = 1, yScale = 1, xOffset = 0, yOffset = 0;
  bool mappingValid = false;
  int initialCharSet = 2;
  int pictures = 0;
  bool pictureOpen = false;
  std::array<int, 3> background{};
  std::array<std::array<int, 3>, 8> defaultColours{};

  // ---- Elements ----
  float cx = 0, cy = 0;                 // current point
  std::array<float, 2> textEnd{};       // text position point (sub-code 5)
  std::array<float, 2> textUp{};        // text direction point (sub-code 9)
  int penUp = 2;
  std::array<std::array<float, 2>, kCgmMaxPoints> points{};
  int pointCount = 0;
  bool fillMode = false;
  int colourIndex = 1;
  int lineStyle = 1;
  int lineType = 1;
  float lineWidth = 1.0f;
  float markerSize = 0.0f;
  std::array<float, 2> proportions{};
  int textCharSet = 0;
  int fontValue = 0;
  int fillBank = 0, fillSelector = 0;
  std::array<int, 24> patternSlots{};
  std::array<std::array<int, 2>, 8> userPatternSizes{};
  std::array<int, 2> patternSize{-1, -1};
  bool userPatternOpen = false;
  int userPatternCells = 0;    // cells the open PATTERN TABLE declared
  int userPatternWritten = 0;  // and those written so far
  CgmAttributes memory;
};

CgmState& cgmcom();
void cgmReset();

void DRVCGM(int operation);
// Installs DRVCGM in the graphics package's driver table; the program
// calls it once at start.
void registerCgmDriver();

// ---- Element writers of the three encodings (cgmenc.cpp) ----
// Every element is written as begin, parameters, end.
void CGMBEL(int cls, int id);
void CGMEEL();
void CGMINT(std::span<const int> values, int n);
void CGMREA(float x);
void CGMRGB(int red, int green, int blue);
// A string parameter (binary strings are at most 254 characters).
void cgmString(std::string_view text);
// An enumerated parameter: its keyword in clear text, else the value.
void cgmEnum(int value, std::string_view keyword);
// A point (or vector) of two VDC reals.
void cgmPoint(float x, float y);
// Raw bytes into the buffer (binary and character encodings).
void cgmBytes(std::string_view bytes);
// Binary: fixes the open element's parameter length now, for elements that
// may be written out before their end.
void cgmSetLength(int length);
// A list of colour indices: eight to a clear-text record, with a buffer
// check before every group of eight.
void cgmIndexList(std::span<const int> indices);
// The SCALING MODE factor: an IEEE single in the binary encoding.
void cgmScaleFactor(float factor);
// Writes the buffer out when it holds more than LIMIT bytes (never inside
// the defaults replacement, whose length is only known at its end).
void cgmCheck(int limit = kCgmFlushLimit);
// Hands the whole buffer to the file.
void cgmFlush();

// Texts of the writers, exposed for tests: the clear-text real field and
// the character-encoding integer and real bytes.
std::string cgmClearReal(float x);
std::string cgmCharInteger(int v);
std::string cgmCharReal(float x);

}  // namespace liskavor
