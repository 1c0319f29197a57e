// The interrupt dialog on the fake window system: never shown unless
// offered; once offered, Abort seen by the poll records an interrupt and the
// dialog closes when the callback ends, Close closes it, Dismiss closes it
// and withdraws the offer, and a second show puts the new text into the
// dialog it built the first time.
#include <gtest/gtest.h>

#include <string>

#include "ui/windows/tests/wiwindows_fixture.h"
#include "ui/windows/wiinterrupt.h"
#include "ui/wioutput.h"
#include "ui/zbinterrupt.h"
#include "ui/zbmain.h"

namespace liskavor {
namespace {

class WiInterruptTest : public WiWindowsTest {
 protected:
  void SetUp() override {
    WiWindowsTest::SetUp();
    wiInterruptReset();
    zbInterruptReset();
    zbmaincom().root = root_;
    WiWindowHooks hooks;
    hooks.interruptShow = wiInterruptShowWindowed;
    hooks.interruptPoll = wiInterruptPollWindowed;
    hooks.interruptClose = wiInterruptCloseWindowed;
    wiInstallWindowHooks(hooks);
  }
  void TearDown() override {
    wiInstallWindowHooks(WiWindowHooks{});
    zbmaincom().root = nullptr;
    wiInterruptReset();
    zbInterruptReset();
    WiWindowsTest::TearDown();
  }
  static WsHandle h(const ZbMenuItem* item) { return static_cast<WsHandle>(item->controlWindow); }
  static bool dialogVisible() { return wsVisible(h(wiinterruptcom().dialog)); }
  static ZbMenuItem* button(int i) { return wiinterruptcom().buttons[static_cast<std::size_t>(i)]; }
};

TEST_F(WiInterruptTest, NothingIsShownUnlessOffered) {
  ZbInterruptSet();
  EXPECT_EQ(WiInterruptShow("Computing"), 0);
  EXPECT_EQ(wiinterruptcom().dialog, nullptr);
  // The request stands: only a shown dialog clears it.
  EXPECT_TRUE(zbinterruptcom().requested);
  ZbInterruptClear();
  EXPECT_FALSE(ZbInterruptPending());
}

TEST_F(WiInterruptTest, AbortRecordsAnInterruptAndTheDialogClosesAfterTheCallback) {
  wiInterruptOffer(true);
  ZbInterruptSet();
  EXPECT_EQ(WiInterruptShow("Computing"), 1);
  const WiInterruptCom& c = wiinterruptcom();
  ASSERT_NE(c.dialog, nullptr);
  EXPECT_EQ(c.dialog->parent, root_);
  EXPECT_TRUE(c.dialog->noLog);
  EXPECT_TRUE(c.shown);
  EXPECT_TRUE(dialogVisible());
  EXPECT_FALSE(zbinterruptcom().requested);
  EXPECT_EQ(wsLabel(h(c.label)), "Computing");
  EXPECT_EQ(wsLabel(h(button(0))), " Abort ");
  EXPECT_EQ(wsLabel(h(button(1))), " Close ");
  EXPECT_EQ(wsLabel(h(button(2))), " Dismiss ");
  // The three buttons stand in one row, left to right.
  EXPECT_EQ(wsRect(h(button(0))).y, wsRect(h(button(2))).y);
  EXPECT_LT(wsRect(h(button(0))).x, wsRect(h(button(1))).x);
  EXPECT_LT(wsRect(h(button(1))).x, wsRect(h(button(2))).x);

  EXPECT_FALSE(ZbInterruptPending());  // nothing pressed yet
  wsFakePress(h(button(0)));
  EXPECT_TRUE(ZbInterruptPending());
  EXPECT_TRUE(dialogVisible());
  // The callback ends.
  ZbInterruptHide();
  EXPECT_FALSE(c.shown);
  EXPECT_FALSE(dialogVisible());
  wsCheck();  // the press arrives as a click and changes nothing
  EXPECT_FALSE(dialogVisible());
  EXPECT_TRUE(c.offered);
}

TEST_F(WiInterruptTest, CloseThenDismissWithdrawsTheOffer) {
  wiInterruptOffer(true);
  ASSERT_EQ(WiInterruptShow("first"), 1);
  wsFakePress(h(button(1)));
  EXPECT_FALSE(ZbInterruptPending());
  EXPECT_FALSE(wiinterruptcom().shown);
  EXPECT_FALSE(dialogVisible());
  wsCheck();
  ZbInterruptHide();

  // Shown again: the same dialog with the new text; a blank text reads
  // "<No message>".
  ZbMenuItem* built = wiinterruptcom().dialog;
  ASSERT_EQ(WiInterruptShow("second"), 1);
  EXPECT_EQ(wiinterruptcom().dialog, built);
  EXPECT_EQ(wsLabel(h(wiinterruptcom().label)), "second");
  ZbInterruptHide();
  ASSERT_EQ(WiInterruptShow("  "), 1);
  EXPECT_EQ(wsLabel(h(wiinterruptcom().label)), "<No message>");

  wsFakePress(h(button(2)));
  EXPECT_FALSE(ZbInterruptPending());
  EXPECT_FALSE(dialogVisible());
  EXPECT_FALSE(wiinterruptcom().offered);
  wsCheck();
  ZbInterruptHide();
  EXPECT_EQ(WiInterruptShow("third"), 0);
  EXPECT_FALSE(dialogVisible());
}

}  // namespace
}  // namespace liskavor
