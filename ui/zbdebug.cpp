/*
 * Moves the trace switches between the variables that hold them and the text fields of a dialog,
 * and shows or hides one pull-down of the menu bar. Both jobs run as routines registered by name,
 * which tell by the action text what to do. One table of switches serves putting and reading, so a
 * field keeps the same texts both ways. Showing and hiding work on the pull-down remembered by an
 * earlier search of the menu bar; without it they end with status 1.
 */
#include "ui/zbdebug.h"

#include <array>
#include <span>

#include "foundation/invokr.h"
#include "ui/zbcbk.h"
#include "ui/zboutput.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

ZbDebugCom gDebug;

// The position of a text is the value of its switch: "Error" at 1 is kZbCbkDebugError. A change of
// order here changes what a chosen text sets.
constexpr const char* kLevelTexts[] = {"Off", "Error", "All"};
constexpr const char* kDumpTexts[] = {"Off", "From Zorbel", "To Zorbel", "All"};

// One switch of the Callback dialog: its field, the texts of its values
// and the messages that concern it.
struct Switch {
  const char* field;
  std::span<const char* const> texts;
  int* value;
  const char* putFailure;
  const char* getFailure;
  const char* announce;
};

std::array<Switch, 3> switches() {
  return {{
      {"Header", kLevelTexts, &zbcbkcom().ZbCbkDebugLevel, "Cannot set default Header value\n",
       "Cannot get Header value\n", "Setting Callback Header Debug option to: "},
      {"XSPr", kLevelTexts, &zbvaluecom().ZbXsPrintLevel, "Cannot set default XS print switch\n",
       "Cannot get XS print switch\n", "Setting XS print switch to: "},
      {"Buffer", kDumpTexts, &zbvaluecom().ZbBufferDumpSwitch, "Cannot set default data buffer dump switch\n",
       "Cannot get data buffer dump switch\n", "Setting data buffer dump switch to: "},
  }};
}

void say(const std::string& text, int channel) {
  ZbOutAppend(text);
  ZbOutFlush(channel, kZbOwnerNoWindow);
}

void putSwitch(const Switch& s) {
  const int value = *s.value;
  // The sign is tested before the cast, and the range before the index: 3 fits the four dump texts
  // but not the three level texts, where it ends in the warning with nothing put.
  const bool inRange = value >= 0 && static_cast<std::size_t>(value) < s.texts.size();
  if (!inRange || ZbAiPutTxt(s.field, s.texts[static_cast<std::size_t>(value)]) != 0)
    say(s.putFailure, kZbChannelWarning);
}

void getSwitch(const Switch& s) {
  MaybeText text;
  if (ZbAiGetTxt(s.field, text) != 0 || !text) {
    say(s.getFailure, kZbChannelError);
    return;
  }
  const MaybeText word = LxStrTrim(*text);
  for (std::size_t i = 0; i < s.texts.size(); ++i) {
    if (!LxStrEqualNoCase(word, s.texts[i])) continue;
    // Only a real change is written and announced, so accepting an untouched dialog prints
    // nothing.
    if (*s.value != static_cast<int>(i)) {
      *s.value = static_cast<int>(i);
      say(std::string(s.announce) + s.texts[i] + "\n", kZbChannelInformation);
    }
    return;
  }
  // A text outside the table cannot come from the dialog's option menus;
  // the switch is left as it is.
}

}  // namespace

ZbDebugCom& zbdebugcom() { return gDebug; }

void zbdebugReset() { gDebug = ZbDebugCom{}; }

void ZbDebugMenuFind(ZbMenuItem* menuBar) {
  if (menuBar == nullptr) {
    gDebug.debugMenu = nullptr;
    return;
  }
  for (ZbMenuItem* c = menuBar->firstChild; c != nullptr; c = c->nextSibling) {
    if (!LxStrEqualNoCase(zbLabelText(c), "Debug")) continue;
    if (c->kind == kZbPullDown) gDebug.debugMenu = c;
    // The first child with this label ends the search whatever its kind.
    return;
  }
  gDebug.debugMenu = nullptr;
}

void ZbDebugCbkInstall() {
  IvRegister(ivRoutine(&ZbDebugVisCbk), "ZbDebugVisCbk", kIvConventionC);
  IvRegister(ivRoutine(&ZbDebugCbkCbk), "ZbDebugCbkCbk", kIvConventionC);
}

void ZbDebugVisCbk(std::string* action, int& status) {
  ZbMenuItem* menu = gDebug.debugMenu;
  if (menu == nullptr || action == nullptr) {
    status = 1;
    return;
  }
  if (*action == "Dbg+Vis+Acc") menu->obsolete = 0;
  else if (*action == "Dbg+Hid+Acc") menu->obsolete = 1;
  else {
    status = 1;
    return;
  }
  // Line mode draws no menus: the next listing simply shows the pull-down
  // or leaves it out.
  status = 0;
}

void ZbDebugCbkCbk(std::string* action, int& status) {
  if (action != nullptr && *action == "Dbg+Cbk+Upd") {
    for (const Switch& s : switches()) putSwitch(s);
    status = 0;
    return;
  }
  if (action != nullptr && *action == "Dbg+Cbk+Acc") {
    // A field that cannot be read gives its own message and leaves its switch alone; the others
    // are still handled and the status stays 0.
    for (const Switch& s : switches()) getSwitch(s);
    status = 0;
    return;
  }
  ZbOutAppend("ZbDebugCbkCbk called with ");
  ZbOutAppend(action != nullptr ? "illegal Action: " + *action : std::string("NULL Action text"));
  ZbOutAppend("\n");
  ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
  status = 1;
}

}  // namespace liskavor
