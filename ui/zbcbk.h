// Callback dispatch: every piece of application behaviour runs inside a
// routine registered by name that an item names as its accept, update,
// fill, pick or help routine. This module builds the action text that tells
// the routine which command and which event it serves, calls the routine by
// name, and runs the fixed sequence of steps around each kind of call.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "foundation/lexlib.h"
#include "ui/zbitem.h"

namespace liskavor {

// Callback kinds.
inline constexpr int kZbCbkHelp = 0;
inline constexpr int kZbCbkAccept = 1;
inline constexpr int kZbCbkUpdate = 2;
inline constexpr int kZbCbkFill = 3;
inline constexpr int kZbCbkPick = 4;

// ZbCbkStatus values.
inline constexpr int kZbCbkDone = 0;
inline constexpr int kZbCbkRefused = 1;
inline constexpr int kZbCbkStop = -1;

// ZbCbkDebugLevel values.
inline constexpr int kZbCbkDebugOff = 0;
inline constexpr int kZbCbkDebugError = 1;
inline constexpr int kZbCbkDebugAll = 2;

struct ZbCbkCom {
  int ZbCbkDebugLevel = kZbCbkDebugOff;
  bool inCallback = false;
  // Set when the values could not be published (a failed pick
  // publication); the sequence then refuses.
  bool abort = false;
  bool bufferFilled = false;
  // The application-defined lists' refresh after a sequence (entered by
  // their owner; none refreshes nothing).
  void (*listRefresh)(int lineMode, ZbMenuItem* item) = nullptr;
  // Shows the help texts of the item's HelpKeys for line mode (1) or the
  // main window (0); -1 when they say that no further help should follow
  // (entered by the help module).
  int (*helpText)(int lineMode, ZbMenuItem* item) = nullptr;
  // Runs after every accept sequence that ended done (entered by the
  // application, which brings its model file up to date there). False
  // when that failed: the command is then refused, not taken for done.
  bool (*afterAccept)() = nullptr;
  // Runs before the accept routine (entered by the application, which
  // makes its model file hold everything done before the command there).
  // False when that failed: the command is then refused before it runs.
  bool (*beforeAccept)() = nullptr;
  // Runs when the accept routine or a follow-up routine refused (entered by
  // the application, which takes back there what the command had changed
  // of its model before it refused).
  void (*afterRefusal)() = nullptr;
  // Set by afterAccept or afterRefusal when they took back what the command
  // had made: the lists filled from it are filled again.
  bool refillAfterRefusal = false;
  // Whether DIALOG changes an object of the model to the values it shows
  // of it (entered by the application; none: no dialog does). In such a
  // window an OK or Apply that finds every value as the program last put
  // it there does no command: nothing is stored again, not even the same
  // values through their texts, which keep fewer digits than the model.
  bool (*showsStoredValues)(const ZbMenuItem* dialog) = nullptr;
  // Per such dialog open in a window, its values as the program last put
  // them there (zbAiValuesOf of its items' Idents); the dialogs that show
  // an entry's values since they opened (a choice in a list whose update
  // loads them: OK with nothing chosen is the routine's to refuse); and
  // the values the last update found before its routine ran.
  std::map<const ZbMenuItem*, std::map<std::string, std::string>> shown;
  std::set<const ZbMenuItem*> entryShown;
  std::optional<std::map<std::string, std::string>> beforeUpdate;
};

ZbCbkCom& zbcbkcom();
void zbcbkReset();

// The action text of ITEM for the callback kind; none for an unknown kind.
MaybeText ZbCbkActionTxt(const ZbMenuItem* item, int kind);
int ZbCbkCall(NullableText routine, NullableText action);
// The window that the boxes of a callback sequence of ITEM belong to: the
// window of its nearest enclosing DialogBox (0, no box, while it has none),
// else the marker of a box without owner window.
ZbWindow zbMessageOwner(ZbMenuItem* item);
int ZbCbkUpdate(int lineMode, ZbMenuItem* item);
int ZbCbkAccept(int lineMode, ZbMenuItem* item);
int ZbCbkDialogOpen(int lineMode, ZbMenuItem* dialog);
int ZbCbkFill(int lineMode, ZbMenuItem* item);
int ZbCbkHelp(int lineMode, ZbMenuItem* item);
// The help call of a line-mode "word??" at a list: while the item's help
// routine runs, the ALTERNATIVES that WORD matches are published under
// "HelpItemList" as a vector of VALUETYPE, so that the routine can say
// something about each of them. Returns the help call's status.
int ZbCbkHelpItems(ZbMenuItem* item, NullableText word, const LxTextArray& alternatives, int valueType);
int ZbCbkStartApplication();
void ZbCbkInstallStock();

bool ZbMenuItemHasFill(const ZbMenuItem* item);
bool ZbMenuItemHasList(ZbMenuItem* item);
bool ZbMenuItemHasListRef(ZbMenuItem* item);

}  // namespace liskavor
