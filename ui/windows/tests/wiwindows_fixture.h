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
