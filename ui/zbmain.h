// Zorbel's start: ZbInit decides the interface mode, prepares output,
// version information and number formats and builds the item tree from the
// menu description (adding the File menu); ZbStart hands control for good to
// the line-mode read loop. Also Zorbel's own version routine and the
// registration of the user interface's routines. (The registration entry
// AIRGCB lives with the registry in foundation/invokr.h, so that every
// library can register its own routines.)
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ftext.h"
#include "foundation/invokr.h"
#include "foundation/lexlib.h"
#include "ui/zbitem.h"

namespace liskavor {

inline constexpr int kZbModeWindowed = 0;
inline constexpr int kZbModeLine = 1;

// The windowed program, installed by the window layer: START opens the
// display and creates the main window (false: none, line mode follows);
// MAINLOOP runs the window and ends the process.
struct ZbWindowedProgram {
  bool (*start)(const std::string& programName) = nullptr;
  void (*mainLoop)() = nullptr;
};

struct ZbMainCom {
  int mode = kZbModeWindowed;
  std::string programName;
  std::string title;
  bool talkingToParent = false;
  bool initialised = false;
  ZbMenuItem* root = nullptr;
  // Module, Version ID, Version Date, Subtitle, Impl Update, Access Time,
  // Computer, Oper System, Installation, User Name.
  std::vector<std::pair<std::string, MaybeText>> version;
  int cpuId = 0;
  ZbWindowedProgram windowed;
};

ZbMainCom& zbmaincom();
void zbInstallWindowedProgram(const ZbWindowedProgram& program);
void zbmainReset();
// Resets the state of every module of the user interface, closing the
// journal and the command files (tests that start the program more than
// once in a process).
void zbReset();

void VERSION_1(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);
// Registers VERSION_1 by name (the program's install table calls it).
void registerUiRoutines();
void ZbInit(int count, std::vector<std::string>& vector);
[[noreturn]] void ZbStart(int count, std::vector<std::string>& vector);
ZbMenuItem* ZbTreeBuild();
void ZbFileMenuBuild(ZbMenuItem* menuBar);
void FileMenuCbk(std::string* action, int& status);
void ZbVersionInfo(int stopAfterVersion);
void ZbVersionToBuffer(int stop, IvRoutine routine);
// A kept version field, or none when it is not known.
MaybeText zbVersionText(std::string_view name);

// The compiled-in menu description: the start-up item and an empty menu
// bar, to which the File menu is added.
const char* const* zbDefaultMenuDescription();

}  // namespace liskavor
