// The HP-GL pen-plotter driver: one body for the device types 4 (7475),
// 9 (7470), 18 (7580 and its kin), 80 (7550, "HPGL-7550") and 83 (7440).
// It always writes a plot file: it never waits for a plotter and never
// reads an answer, and takes the plotting area from its paper tables. The
// set-up escapes a plotter on a serial line expects are still written, so
// the file can be sent to one.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/drvstream.h"

namespace liskavor {

inline constexpr int kHplBufferCapacity = 228;

// How the next point is written.
enum class HplMode { Absolute, StartRelative, InRelative };

struct HplState {
  DrvStream out{kHplBufferCapacity};
  bool open = false;
  int type = 80;
  int model = 7550;
  int pens = 8;
  int paper = 4;         // integer option 4 as the model takes it
  bool fixedScale = false;  // integer option 6
  bool rollFeed = false;
  bool enhanced = false;  // 7440 with the graphics enhancement (arcs)

  // Plotting area: hard-clip limits, plotter units per NDC unit, offsets.
  std::array<long long, 4> limits{0, 0, 10, 10};  // x1, y1, x2, y2
  double g = 7649;
  double areaX0 = 0, areaY0 = 0;
  std::array<float, 6> deviceReals{1.424f, 1.0f, 10000.0f, 0.19125f, 0.0001307f, 0.6f};
  double basePattern = 1.623;

  std::array<float, 4> viewport{1, 0.5f, 1, 0.5f};
  std::array<float, 4> window{1, 0.5f, 1, 0.5f};
  double xs = 0, ys = 0, xo = 0, yo = 0;
  bool mappingValid = false;

  bool plotterOn = false;
  bool penDown = false;
  HplMode mode = HplMode::Absolute;
  std::array<long long, 2> last{};  // the last point written
  std::array<long long, 2> cur{};   // the current point
  bool movePending = false;
  std::array<long long, 2> textPos{}, dirPoint{};

  int pendingPen = 1;
  bool penChangePending = false;
  int currentPen = -1;  // -1: not known
  bool pageChangePending = false;
  int penCode = 1;
  int penCodeSent = -1;  // -1: not known
  float dash = 1.0f;
  float dashSent = 1.0f;  // the factor of the line type sent last

  // Characters.
  float propA = 0.7f, propB = 0.5f;
  int national = 2;
  int charSetSent = -1;
  bool alternate = false;
  float sizeSentW = -1.0f, sizeSentH = -1.0f;
  float runSent = 1e9f, riseSent = 1e9f;
  float spaceSentA = 1e9f, spaceSentB = 1e9f;
  float slantSent = 0.0f;
  float markerSize = 0;  // cm above the 7475, plotter units up to it
};

HplState& hplcom();
void hplReset();

void DRVH04(int operation);
void DRVH09(int operation);
void DRVH18(int operation);
void DRVH80(int operation);
void DRVH83(int operation);

// Installs the HP-GL/2 driver and the five pen-plotter drivers in the
// graphics package's driver table; the program calls it once at start.
void registerHpglDrivers();

}  // namespace liskavor
