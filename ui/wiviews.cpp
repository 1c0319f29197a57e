#include "ui/wiviews.h"

namespace liskavor {

namespace {

// Line mode has no item windows: the slots the layer would fill stay empty.
ZbMenuItem* noWindows(ZbMenuItem* item) {
  if (item == nullptr) return nullptr;
  item->ops.windowToItem = nullptr;
  item->ops.itemToWindow = nullptr;
  item->ops.createWindow = nullptr;
  item->ops.updateAndShow = nullptr;
  item->ops.hide = nullptr;
  return item;
}

}  // namespace

ZbMenuItem* WiDialogBoxView(ZbMenuItem* item) { return noWindows(item); }
ZbMenuItem* WiAttDialogBoxView(ZbMenuItem* item) { return noWindows(item); }
ZbMenuItem* WiFinalButtonsView(ZbMenuItem* item) { return noWindows(item); }
ZbMenuItem* WiInputFieldView(ZbMenuItem* item) { return noWindows(item); }
ZbMenuItem* WiLabelView(ZbMenuItem* item) { return noWindows(item); }
ZbMenuItem* WiListBoxView(ZbMenuItem* item) { return noWindows(item); }
ZbMenuItem* WiMatrixView(ZbMenuItem* item) { return noWindows(item); }
ZbMenuItem* WiMenuBarView(ZbMenuItem* item) { return noWindows(item); }
ZbMenuItem* WiMenuButtonView(ZbMenuItem* item) { return noWindows(item); }
ZbMenuItem* WiMListBoxView(ZbMenuItem* item) { return noWindows(item); }
ZbMenuItem* WiOptionButtonView(ZbMenuItem* item) { return noWindows(item); }
ZbMenuItem* WiOptionMenuView(ZbMenuItem* item) { return noWindows(item); }
ZbMenuItem* WiPFListBoxView(ZbMenuItem* item) { return noWindows(item); }
ZbMenuItem* WiPullDownView(ZbMenuItem* item) { return noWindows(item); }
ZbMenuItem* WiPushButtonView(ZbMenuItem* item) { return noWindows(item); }
ZbMenuItem* WiRadioBoxView(ZbMenuItem* item) { return noWindows(item); }
ZbMenuItem* WiRadioButtonView(ZbMenuItem* item) { return noWindows(item); }
ZbMenuItem* WiSelectionView(ZbMenuItem* item) { return noWindows(item); }
ZbMenuItem* WiSeparatorView(ZbMenuItem* item) { return noWindows(item); }
ZbMenuItem* WiTextEditView(ZbMenuItem* item) { return noWindows(item); }
ZbMenuItem* WiToggleButtonView(ZbMenuItem* item) { return noWindows(item); }
ZbMenuItem* WiToolBarView(ZbMenuItem* item) { return noWindows(item); }

void WiToolBarLayout() {}

WiLayoutMetrics wiLayoutMetrics() { return WiLayoutMetrics(); }

}  // namespace liskavor
