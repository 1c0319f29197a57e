// The windowed layer's tests on the fake window system: a 1280 x 1024
// desktop at 96 dpi, the layer's modules reset, the control views
// installed and a main window that owns the dialogs.
#pragma once

#include <gtest/gtest.h>

#include "ui/tests/zbtree_fixture.h"
#include "ui/windows/wicontrols.h"
#include "ui/windows/widialog.h"
#include "ui/windows/wievent.h"
#include "ui/windows/wihelpers.h"
#include "ui/wiviews.h"

namespace liskavor {

// The fake desktop with the layer's modules reset and the control views
// installed; the main window that owns the dialogs.
inline WsHandle wiFakeWindowsStart() {
  wsUseFake();
  wsFakeSetScreen({0, 0, 1280, 1024}, 96, 96);
  wiLayerReset();
  wiEventReset();
  wiDialogReset();
  wiControlsReset();
  wiInstallControlViews();
  const WsHandle main = wsCreateWindow("Main", {0, 0, 900, 700}, nullptr);
  wiSetMainWindow(main);
  return main;
}

// Every item below X, depth first, handed to F.
template <class F>
void wiVisitItems(ZbMenuItem* x, F f) {
  for (ZbMenuItem* c = x->firstChild; c != nullptr; c = c->nextSibling) {
    f(c);
    wiVisitItems(c, f);
  }
}

// The first item below ROOT of KIND labelled LABEL (a failure when none).
inline ZbMenuItem* wiFindItem(ZbMenuItem* root, const char* label, int kind) {
  ZbMenuItem* found = nullptr;
  wiVisitItems(root, [&](ZbMenuItem* x) {
    if (found == nullptr && x->kind == kind && LxStrEqual(zbLabelText(x), label)) found = x;
  });
  EXPECT_NE(found, nullptr) << label;
  return found;
}

// The push button of DIALOG labelled LABEL (standard buttons are padded),
// nullptr when none.
inline ZbMenuItem* wiButtonOf(ZbMenuItem* dialog, const char* label) {
  ZbMenuItem* found = nullptr;
  wiVisitItems(dialog, [&](ZbMenuItem* x) {
    if (found == nullptr && x->kind == kZbPushButton && LxStrEqual(LxStrTrim(zbLabelText(x)), label)) found = x;
  });
  return found;
}

class WiWindowsTest : public ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    main_ = wiFakeWindowsStart();
  }
  void TearDown() override {
    wiClearViewTable();
    ItemTest::TearDown();
  }

  WsHandle main_ = kWsNone;
};

}  // namespace liskavor
