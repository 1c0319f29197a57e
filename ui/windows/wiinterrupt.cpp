/*
 * Puts up a small dialog while a command runs and finds out which of its buttons was pressed
 * without dispatching events. The first show builds the dialog and keeps its items in gInterrupt;
 * later shows only change the label text. The expected order is an offer, a show, polls during the
 * command and a close after it. The flag offered decides whether a show does anything, and shown
 * decides the same for polls and closes.
 */
#include "ui/windows/wiinterrupt.h"

#include <optional>
#include <string>

#include "ui/windows/widialog.h"
#include "ui/windows/wievent.h"
#include "ui/windows/wihelpers.h"
#include "ui/zbinterrupt.h"
#include "ui/zbkinds.h"
#include "ui/zbmain.h"

namespace liskavor {

namespace {

WiInterruptCom gInterrupt;

// These numbers index both kButtons and WiInterruptCom::buttons, so the order of that table must
// stay in step with them.
constexpr int kAbort = 0;
constexpr int kClose = 1;
constexpr int kDismiss = 2;

struct ButtonPlace {
  const char* label;
  float x;
};
constexpr std::array<ButtonPlace, 3> kButtons = {{{" Abort ", 1.0F}, {" Close ", 11.0F}, {" Dismiss ", 21.0F}}};

ZbMenuItem* newItem(ZbMenuItem* parent, int kind, std::string_view label, std::optional<ZbPos> place) {
  ZbMenuItem* item = ZbMenuItemNew(parent, kind, 0);
  if (item == nullptr) return nullptr;
  item->label.reset(LxListNodeNewText(std::string(label).c_str()));
  item->posLab = place;
  return item;
}

WsHandle windowOf(const ZbMenuItem* item) {
  return item == nullptr ? kWsNone : static_cast<WsHandle>(item->controlWindow);
}

// Calling this with no dialog open is harmless, since WiDialogClose runs only while shown is set.
// Withdrawing also clears offered, so later shows return 0 until wiInterruptOffer(true). The built
// items are kept for reuse.
void closeDialog(bool withdraw) {
  if (gInterrupt.shown) WiDialogClose(gInterrupt.dialog);
  gInterrupt.shown = false;
  if (withdraw) gInterrupt.offered = false;
}

// A press that the poll saw is still queued and arrives here once the
// message loop runs again.
void onClick(ZbMenuItem* item) { closeDialog(item == gInterrupt.buttons[kDismiss]); }

// Returns false, with nothing stored, when there is no Root item or the dialog item cannot be
// made; the next show then tries again. The label and buttons are added before WiDialogCreate, and
// the click handlers registered after it.
bool build(std::string_view text) {
  ZbMenuItem* root = zbmaincom().root;
  if (root == nullptr) return false;
  ZbMenuItem* dialog = newItem(root, kZbDialogBox, "Interrupt", std::nullopt);
  if (dialog == nullptr) return false;
  dialog->noLog = 1;
  gInterrupt.dialog = dialog;
  gInterrupt.label = newItem(dialog, kZbLabel, text, ZbPos{1.0F, 1.0F});
  for (int i = 0; i < 3; ++i) {
    const auto u = static_cast<std::size_t>(i);
    ZbMenuItem* button = newItem(dialog, kZbPushButton, kButtons[u].label, ZbPos{kButtons[u].x, 3.0F});
    if (auto* part = zbKindPart<ZbPushButtonItem>(button); part != nullptr) part->del = 1;
    gInterrupt.buttons[u] = button;
  }
  WiDialogCreate(dialog);
  for (ZbMenuItem* button : gInterrupt.buttons) WiEventRegister(dialog, button, kWiEventClick, onClick);
  return true;
}

}  // namespace

WiInterruptCom& wiinterruptcom() { return gInterrupt; }

void wiInterruptReset() { gInterrupt = WiInterruptCom(); }

void wiInterruptOffer(bool on) { gInterrupt.offered = on; }

int wiInterruptShowWindowed(NullableText text) {
  if (text.null() || !gInterrupt.offered) return 0;
  // A null text has already returned 0 above, whereas a blank one still opens the dialog, with
  // this substitute.
  const std::string shownText = LxIsBlank(text) ? std::string("<No message>") : std::string(text.view());
  if (gInterrupt.dialog == nullptr) {
    if (!build(shownText)) return 0;
  } else {
    // The label item carries the text; its control shows it.
    gInterrupt.label->label.reset(LxListNodeNewText(shownText.c_str()));
    if (const WsHandle h = windowOf(gInterrupt.label); h != kWsNone) wsSetLabel(h, shownText);
  }
  if (gInterrupt.dialog->ops.updateAndShow == nullptr) return 0;
  gInterrupt.dialog->ops.updateAndShow(gInterrupt.dialog);
  gInterrupt.shown = true;
  // Clearing the record here keeps an interrupt left from earlier from counting against the
  // command about to run.
  ZbInterruptClear();
  return 1;
}

bool wiInterruptPollWindowed() {
  if (!gInterrupt.shown) return false;
  if (WiButtonPressPending(windowOf(gInterrupt.buttons[kAbort]))) {
    // The dialog stays up until the callback ends, so the user sees the
    // command wind down.
    ZbInterruptSet();
    return true;
  }
  if (WiButtonPressPending(windowOf(gInterrupt.buttons[kClose]))) {
    // Close and Dismiss take the dialog away but the poll still answers false, so the command goes
    // on.
    closeDialog(false);
  } else if (WiButtonPressPending(windowOf(gInterrupt.buttons[kDismiss]))) {
    closeDialog(true);
  }
  return false;
}

void wiInterruptCloseWindowed() { closeDialog(false); }

}  // namespace liskavor
