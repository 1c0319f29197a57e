// Text windows: top-level windows showing a growing read-only text in a
// fixed-pitch font with a row of push buttons along the bottom. The
// program makes one, the print window, where every line printed to the
// SCREEN destination ends up in windowed mode; its buttons clear it, stop
// the print that is running and make hardcopies of all or the selected text.
//
// The program has one thread and dispatches nothing while a command runs,
// so the Stop button's press is noticed by peeking at the input queue each
// time a line is added and each time the print modules ask at a page end.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/windows/wihelpers.h"

namespace liskavor {

struct WiTextWindow;
using WiTextWHandler = void (*)(WiTextWindow* record);

inline constexpr int kWiTextWMaxButtons = 10;
inline constexpr int kWiTextWMaxListed = 10;

struct WiTextWButtonEntry {
  WsHandle window = kWsNone;
  MaybeString label;
  MaybeString toolTip;
  int id = 0;
  WiTextWHandler handler = nullptr;
};

struct WiTextWindow {
  MaybeString name;
  MaybeString title;
  MaybeString iconName;
  WsHandle owner = kWsNone;
  WsHandle window = kWsNone;
  WsHandle edit = kWsNone;
  int editId = 900;
  int toolTip = 0;
  std::array<WiTextWButtonEntry, kWiTextWMaxButtons> buttons;
  std::int32_t textLimit = 10000;
  std::int16_t rows = 24;
  std::int16_t columns = 80;
  int mode = 0;
  bool trimArmed = false;
  bool shown = false;
  WiRect rectangle{10, 10, 10, 10};
};

struct WiTextWQueued {
  std::string label;
  MaybeString toolTip;
  WiTextWHandler handler = nullptr;
};

struct WiTextWCom {
  std::vector<std::unique_ptr<WiTextWindow>> records;  // every record made, never freed
  std::vector<WiTextWindow*> listed;                   // at most 10
  std::vector<WiTextWQueued> queue;                    // buttons for the next window
  void* instance = nullptr;
  WiTextWindow* printWindow = nullptr;
  bool stop = false;
  bool restoreOnNextLine = true;
  bool receivedText = false;
};

WiTextWCom& witextwcom();
void wiTextWReset();

// ---- Records ---------------------------------------------------------------

void WiTextWSetInstance(void* instance);
void WiTextWInit();
void WiTextWAddButton(const MaybeString& label, const MaybeString& tooltip, WiTextWHandler handler);
WiTextWindow* WiTextWNew(WsHandle owner, const MaybeString& name, const MaybeString& title,
                         const MaybeString& iconName, int columns, int rows, int textLimit);
void WiTextWCreate(WiTextWindow* record);
void WiTextWLayout(WiTextWindow* record);
void WiTextWSetText(WiTextWindow* record, const MaybeString& name, const MaybeString& title);
void WiTextWSetMode(WiTextWindow* record, int mode);
void WiTextWShowNext(WiTextWindow* record);
void WiTextWShow(WiTextWindow* record);
void WiTextWAddText(WiTextWindow* record, const MaybeString& text);
void WiTextWRestore(WiTextWindow* record);
void WiTextWTile();
WiTextWindow* WiTextWFind(WsHandle window);
WsHandle WiTextWButton(WiTextWindow* record, std::string_view label);
long WiTextWndProc(const WsMessage& message);

// Button handlers.
void WiTextWClear(WiTextWindow* record);
void WiPrintWindowStop(WiTextWindow* record);
void WiTextWPrintAll(WiTextWindow* record);
void WiTextWPrintSelected(WiTextWindow* record);

// ---- Hardcopy ----------------------------------------------------------------

// Prints TEXT (lines ended by CR LF) on the default printer as A4
// PostScript, Courier 10 pt on 12 pt lines, 64 lines a page: through
// `lp -d DEST -t JOB` for a CUPS destination, or into the next free
// DIR/hardcopy-NNN.ps for a "file:DIR" destination, which an information
// box over the record's window names. No printer set up, a file that
// cannot be written or a job the spooler refuses: nothing is printed, and
// a warning box over the record's window says why.
void WiTextWHardcopy(WiTextWindow* record, const MaybeString& text);
// Why no hardcopy was made: LINES in a warning box over the record's
// window and in the main window's message area.
void wiHardcopyRefused(const WiTextWindow* record, std::initializer_list<std::string> lines);
// The PostScript of a hardcopy (no file written).
std::string wiHardcopyPostScript(std::string_view job, std::string_view text);
inline constexpr int kWiHardcopyLinesPerPage = 64;

// ---- The print window --------------------------------------------------------

int wiPrintWindowOpenWindowed(const MaybeString& title, WsHandle owner);
int wiPrintWindowResetWindowed();
int wiPrintWindowAddLineWindowed(const MaybeString& text);
int wiPrintWindowStoppedWindowed();
// Reads and clears the received-text flag.
bool wiPrintWindowTakeReceived();

// Installs the print window and the message box by code into the line-mode
// output layer, so that AIPRTL, AIPAGE, AIMSGB and the page viewer reach
// them. A windowed start calls this once.
void wiWindowsInstall();

}  // namespace liskavor
