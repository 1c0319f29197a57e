/*
 * Carries a point picked in a graphics window to the menu item armed for it. ZbGraPointPicked
 * stores the point, ZbCbkPick publishes it in the buffer and calls the application's routine, and
 * the hits read back supply the value for the item. The steps share one static structure, so an
 * item must be armed before a point has any effect.
 */
#include "ui/zbpick.h"

#include "ui/wiviews.h"
#include "ui/zbcbk.h"
#include "ui/zbdialog.h"
#include "ui/zbinput.h"
#include "ui/zblistbox.h"
#include "ui/zbmain.h"
#include "ui/zbreserved.h"
#include "ui/zbrun.h"
#include "ui/zbstate.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

ZbPickCom gPick;

bool windowed() { return zbmaincom().mode == kZbModeWindowed; }

}  // namespace

ZbPickCom& zbpickcom() { return gPick; }
void zbpickReset() { gPick = ZbPickCom{}; }

void ZbPickArm(ZbMenuItem* item, int mode) {
  gPick.armed = item;
  gPick.mode = mode;
  // Only a graphics pick is remembered; arming for a line pick leaves the earlier item for
  // ZbPickRearm to return to.
  if (mode == kZbPickGraphics) gPick.remembered = item;
}

void ZbPickRearm(int flag) {
  // Disarms whatever the flag; only flag 1 brings the remembered item back, and only while it is
  // active.
  gPick.armed = nullptr;
  if (flag == 1 && gPick.remembered != nullptr && ZbMenuItemIsActive(gPick.remembered))
    ZbPickArm(gPick.remembered, kZbPickGraphics);
}

bool ZbPickPublish() {
  if (gPick.armed == nullptr || gPick.window == 0) return false;
  const char* button = gPick.button == 2 ? "Middle" : gPick.button == 3 ? "Right" : "Left";
  const char* keyboard = gPick.keyboard == 2 ? "Shift" : gPick.keyboard == 3 ? "Ctrl" : "None";
  // The chain stops at the first entry that fails, so a false result can leave some entries
  // already in the buffer.
  return ZbAiPutTxt("PickIdent", zbFirstText(gPick.armed->ident)) == kXsOk &&
         ZbAiPutInt("PickWindow", static_cast<int>(gPick.window)) == kXsOk &&
         ZbAiPutTxt("PickButton", button) == kXsOk && ZbAiPutTxt("PickKeyboard", keyboard) == kXsOk &&
         ZbAiPutInt("PickX", gPick.x) == kXsOk && ZbAiPutInt("PickY", gPick.y) == kXsOk &&
         ZbAiPutTxt("PickMode", gPick.mode == kZbPickLine ? "Line" : "Graphics") == kXsOk;
}

bool ZbPickReadHits() {
  // Cleared before the checks, so a failed read cannot leave the hits of an earlier pick behind.
  gPick.hitValues.clear();
  gPick.hitDescriptions.clear();
  if (gPick.armed == nullptr || gPick.window == 0) return false;
  int count = 0;
  const int status = ZbAiGetTvc("PickHitValue", gPick.hitValues, count);
  if (status != kXsOk) {
    gPick.hitValues.clear();
    // No entry means that nothing was hit, which is a valid answer with empty lists; other errors
    // fail.
    if (status != kXsNoEntry) return false;
  }
  LxTextArray descriptions;
  int described = 0;
  // Descriptions must pair with the values: two for three values are dropped, and the values are
  // then shown themselves.
  if (ZbAiGetTvc("PickHitDesc", descriptions, described) == kXsOk &&
      !(described > 0 && static_cast<std::size_t>(described) != gPick.hitValues.size()))
    gPick.hitDescriptions = std::move(descriptions);
  return true;
}

int ZbCbkPick(int mode, ZbMenuItem* item) {
  if (item == nullptr) return 1;
  ZbOutSetWindow(zbMessageOwner(item));
  ZbCbkCom& cbk = zbcbkcom();
  if (cbk.inCallback) return 1;
  // The order matters: the buffer is cleared first, then takes the dialog's values, then the pick
  // entries.
  ZbAiClear();
  ZbDialogToBuffer(item);
  if (!ZbPickPublish()) cbk.abort = true;
  cbk.bufferFilled = true;
  if (cbk.abort) {
    // The request is used up here, so it does not also stop the next callback.
    cbk.abort = false;
    return 1;
  }
  const std::string routine = item->cbkPck.value_or("CBKPCK");
  const int status = ZbCbkCall(routine, ZbCbkActionTxt(item, kZbCbkPick));
  if (status == kZbCbkStop) ZbExit();
  // The dialog takes over the buffer even when the routine returns 1 and its hits are ignored.
  ZbBufferToDialog(item);
  if (status != 1 && ZbPickReadHits()) {
    if (cbk.listRefresh != nullptr) cbk.listRefresh(mode, item);
    return status;
  }
  return 1;
}

void ZbGraPointPicked(ZbWindow window, int x, int y, int button, int keyboard) {
  // Held locally, so the value still goes to this item if another is armed during the callback.
  ZbMenuItem* item = gPick.armed;
  if (item == nullptr || window == 0) return;
  gPick.window = window;
  gPick.x = x;
  gPick.y = y;
  gPick.button = button;
  gPick.keyboard = keyboard;
  // Any status but 0 ends the pick here, before hits are used or a requested dialog is opened.
  if (ZbCbkPick(gPick.mode, item) != 0) return;
  if (!gPick.hitValues.empty()) {
    // Only the first hit is used, however many the routine returned.
    const MaybeText& value = gPick.hitValues.front();
    const MaybeText shown = !gPick.hitDescriptions.empty() && gPick.hitDescriptions.front()
                                ? gPick.hitDescriptions.front()
                                : value;
    ZbOutAppend("Picked: " + shown.value_or("") + "\n");
    ZbOutFlush(kZbChannelInformation, kZbNoBox);
    if (gPick.mode == kZbPickGraphics) {
      if (item->kind == kZbInputField) {
        zbFieldSetFromPick(item, value);
      } else if (item->kind == kZbListBox) {
        ZbListBoxPicked(item, value);
      } else {
        ZbOutAppend("Node of type " + ZbItemKindName(item->kind).value_or("") + " has been armed ," +
                    "for pick, but not implemented " + "in ZbGraPointPicked" + "\n");
        return;
      }
      // Moves on to the next pickable item, so that successive picks can fill several items in
      // turn.
      if (windowed())
        if (ZbMenuItem* next = ZbMenuItemFindPickable(item)) ZbPickArmItem(next);
    } else if (windowed() && gPick.lineInput != nullptr) {
      gPick.lineInput(value.value_or(""));
    }
  }
  if (ZbMenuItem* dialog = ZbOpenDialogRequested()) wiRequestDialogOpen(dialog);
}

}  // namespace liskavor
