// The HP-GL/2 plot-file driver (device type 93, "HPGL-2"): HP-GL/2 in a
// PCL5 job (the printer switches into HP-GL/2 at every page and back), or
// plain HP-GL/2. Coordinates are plotter units of 0.025 mm; relative
// positions go out polyline-encoded inside one open PE instruction;
// attributes are written only when they change.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/drvstream.h"

namespace liskavor {

inline constexpr int kHp2DeviceType = 93;
inline constexpr int kHp2BufferCapacity = 228;

struct Hp2State {
  DrvStream out{kHp2BufferCapacity};
  bool open = false;

  // Set at open from the options.
  bool pcl = true;
  bool portrait = false;
  int mode = 0;        // colour mode 0-3
  int pens = 1;        // highest pen number
  int maxShade = 255;  // highest colour index for shading
  int maxFill = 7;     // highest built-in colour fill
  int areaX = 11200;
  int areaY = 7800;
  int m = 7800;  // plotter units per normalised unit

  std::array<float, 4> viewport{1, 0.5f, 1, 0.5f};  // size x, centre x, size y, centre y
  std::array<float, 4> window{1, 0.5f, 1, 0.5f};
  float sx = 0, sy = 0, ox = 0, oy = 0;
  bool scaleValid = false;

  // Positions: the current point, the point of a pending move, the text
  // baseline end (arc end) P5 and the up point (arc centre) P9.
  std::array<float, 2> cur{};
  std::array<float, 2> pend{};
  std::array<float, 2> p5{}, p9{};
  std::array<long long, 2> last{};  // the last position written
  int movePending = 0;               // 0, 1 after text, 2 after a move
  bool absolute = true;              // the next position is written absolutely
  bool peOpen = false;               // a PE instruction awaits its ";"
  bool penDown = false;
  bool attrPending = true;

  // Requested and written attributes; -1 (or below 0) means not written.
  int pen = 1, writtenPen = -1;
  int shade = 1;
  int lineType = 1, writtenType = -1;
  float dash = 1.0f, writtenDash = -1.0f;
  float width = 0.2f, writtenWidth = -1.0f;
  int fillType = 0;
  int writtenFill = -1;  // fill type x 100 + parameter
  int savedPen = -1;     // the pen a colour fill replaced

  // Characters: proportions, national set, font slot and what was written.
  float widthFactor = 0.67f;
  float heightFactor = 0.5f;
  int national = 2;
  int fontSlot = 0;
  std::array<int, 4> writtenFont{-1, -1, -1, -1};  // symbol set, typeface, weight, posture
  float writtenCharW = -1.0f, writtenCharH = -1.0f;
  float writtenRun = 1e9f, writtenRise = 1e9f;
  float writtenSpace = 1e9f;
  float writtenSlant = 1e9f;

  float markerSize = 0;
  std::array<int, 256> shading{};  // percentage by colour index (mode 0)
  bool rasterDefining = false;
};

Hp2State& hp2com();
void hp2Reset();

void DRVHP2(int operation);

}  // namespace liskavor
