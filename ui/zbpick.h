// Graphics picks: an item of a dialog (an InputField or a ListBox with a
// pick routine) is armed; a click in a graphics window hands the position
// to the item's pick routine, whose hits (values and their descriptions)
// become the item's value, or in line mode are typed as input.
#pragma once

#include <functional>
#include <string>

#include "foundation/lexlib.h"
#include "ui/zbitem.h"
#include "ui/zboutput.h"

namespace liskavor {

inline constexpr int kZbPickGraphics = 0;
inline constexpr int kZbPickLine = 1;

struct ZbPickCom {
  ZbMenuItem* armed = nullptr;
  int mode = kZbPickGraphics;
  ZbMenuItem* remembered = nullptr;
  // The last pick: window, pixels (y from the bottom), button code (1 left,
  // 2 middle, 3 right) and keyboard code (1 none, 2 Shift, 3 Ctrl).
  ZbWindow window = 0;
  int x = 0;
  int y = 0;
  int button = 1;
  int keyboard = 1;
  LxTextArray hitValues;
  LxTextArray hitDescriptions;
  // Types a line into the main window's command field (entered by the
  // windowed layer).
  void (*lineInput)(const std::string& line) = nullptr;
};

ZbPickCom& zbpickcom();
void zbpickReset();

void ZbPickArm(ZbMenuItem* item, int mode);
void ZbPickRearm(int flag);
bool ZbPickPublish();
bool ZbPickReadHits();
int ZbCbkPick(int mode, ZbMenuItem* item);
void ZbGraPointPicked(ZbWindow window, int x, int y, int button, int keyboard);

}  // namespace liskavor
