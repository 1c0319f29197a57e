// Toolkit start-up and the scratch-array slots.
#include <gtest/gtest.h>

#include "interface_file/rif.h"
#include "interface_file/rifversion.h"
#include "interface_file/tests/rif_fixture.h"

namespace liskavor {
namespace {

// These tests check the start of the toolkit through UIFTOL and the table of scratch slots that
// UNSGET takes from, UNSFRE frees and UNSFND searches. The fixture's automatic start is switched
// off, so a test either calls start itself or passes its own arguments to the first UIFTOL call.
// Slot numbers index the table directly, and the states seen here are 0 free, 1 taken, 2 internal
// to the toolkit and -2 not opened.
class UiftolTest : public RifTest {
 protected:
  UiftolTest() { startToolkit = false; }
  static int state(int k) { return rifcom().scratch[static_cast<std::size_t>(k)].state; }
  static std::string owner(int k) { return rifcom().scratch[static_cast<std::size_t>(k)].owner.str(); }
};

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

TEST_F(UiftolTest, TheBannerIsShownOnceAndASecondStartChangesNothing) {
  start();
  const int nmdf = static_cast<int>(kaplState().ctrl.NMDF);
  int ierr = 0;
  int slot = 0;
  int ncda = 10;
  const std::array<int, 2> cd{10, 11};
  const std::array<int, 1> md{12};
  // Takes slot 1 before the second start, so that a start which set up the table again would show
  // as a freed slot.
  UNSGET("TEST", "ONE", slot, ierr);
  UIFTOL(6, -1, ncda, cd, 1, md, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(ncda, 10) << "the second start returns before touching its arguments";
  EXPECT_EQ(state(1), 1) << "the slot taken before stays taken";
  EXPECT_EQ(kaplState().ctrl.NMDF, nmdf);
  const std::string out = shown();
  EXPECT_EQ(count(out, "Uiftool    version 8.3-07   15-FEB-2011"), 1u) << out;
}

TEST_F(UiftolTest, VersionRecord) {
  FixedText<20> name, version, update, date;
  FixedText<40> subtitle;
  FixedText<10> remark;
  VERSION_3(name.span(), subtitle.span(), version.span(), update.span(), remark.span(), date.span());
  EXPECT_EQ(name.str(), "UIFTOOL");
  EXPECT_EQ(subtitle.str(), "Ulvar Interface File Toolkit");
  EXPECT_EQ(version.str(), "8.3-07");
  EXPECT_TRUE(update.blank());
  EXPECT_TRUE(remark.blank());
  EXPECT_EQ(date.str(), "15-FEB-2011 14:19");
}

// There is no start() here: once the toolkit is running, UIFTOL returns before it looks at its
// arguments, and the limit of 99 would not be tested.
TEST_F(UiftolTest, TooManyMdFilesAreRefused) {
  int ncda = 10;
  const std::array<int, 2> cd{10, 11};
  std::vector<int> md(100, 12);
  int ierr = 0;
  UIFTOL(6, -1, ncda, cd, 100, md, ierr);
  EXPECT_EQ(ierr, kUiftolRefused);
  const std::string out = shown();
  EXPECT_NE(out.find("*****   TOO MANY MD-FILES SPECIFIED     *****"), std::string::npos) << out;
  EXPECT_NE(out.find("*****      NMD=     100, MAX=    99     *****"), std::string::npos) << out;
  EXPECT_NE(out.find("ERROR RETURN FROM UIFTOL, ERROR FLAG =     -1"), std::string::npos) << out;
}

TEST_F(UiftolTest, SlotTableAfterStartWithTenArrays) {
  start();
  for (int k = 1; k <= 99; ++k) {
    SCOPED_TRACE(k);
    // With ten arrays given, the toolkit keeps the last four of them, 7 to 10, for itself. Slots
    // up to 30 are open to users and the rest of the table is closed.
    if (k >= 7 && k <= 10) {
      EXPECT_EQ(state(k), 2);
      EXPECT_EQ(owner(k), "UIFTOL");
    } else if (k <= 30) {
      EXPECT_EQ(state(k), 0);
      EXPECT_EQ(owner(k), "<NONE>");
    } else {
      EXPECT_EQ(state(k), -2);
    }
  }
}

TEST_F(UiftolTest, FreeingSlots) {
  start();
  int slot = 0;
  int ierr = 0;
  UNSGET("PTAB73", "POINTER TABLE A", slot, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(slot, 1);
  struct Case {
    int slot;
    int status;
    int stateAfter;
  } cases[] = {
      {9, kUnsInternal, 2},      // internal: refused, stays internal
      {40, kUnsWasNotTaken, 0},  // not opened: set free
      {1, 0, 0},                 // taken: freed
      {2, kUnsWasNotTaken, 0},   // free already
      {0, kUnsNoSlot, -99},
      {100, kUnsNoSlot, -99},
  };
  // The cases run in order on one table. The mark -99 means there is no state to compare, which
  // also keeps 100 from being used as an index.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    UNSFRE(c.slot, ierr);
    EXPECT_EQ(ierr, c.status);
    if (c.stateAfter != -99) {
      EXPECT_EQ(state(c.slot), c.stateAfter);
    }
  }
  // Slots 1 and 2 are free again after the loop, and UNSGET hands out the lowest free slot, so
  // these two calls take them.
  UNSGET("A", "X", slot, ierr);
  UNSGET("B", "Y", slot, ierr);
  // Slot -1 frees all the taken slots at once but leaves the internal ones, such as 8, as they
  // are.
  UNSFRE(-1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(state(1), 0);
  EXPECT_EQ(state(2), 0);
  EXPECT_EQ(state(8), 2);
}

TEST_F(UiftolTest, TakingFromAFullTableFails) {
  start();
  int slot = 0;
  int ierr = 0;
  int taken = 0;
  // The loop ends only when UNSGET reports an error, so closed slots above 30 must not be handed
  // out.
  for (;;) {
    UNSGET("USER", "D", slot, ierr);
    if (ierr != 0) break;
    ++taken;
  }
  EXPECT_EQ(taken, 26);  // 30 arrays less the toolkit's four
  EXPECT_EQ(ierr, kUnsNoSlot);
}

TEST_F(UiftolTest, FindingWrapsAroundFromTheSlotFoundLast) {
  start();
  int slot = 0;
  int ierr = 0;
  // All users give the same description, so only the owner name tells slots 3, 16 and 24 from the
  // others.
  for (int k = 1; k <= 26; ++k) UNSGET(k == 3 || k == 12 || k == 20 ? "PTAB73" : "OTHER", "POINTER TABLE X", slot, ierr);
  // Slots taken: 1..6 then 11..30; the toolkit's own are 7..10. The third
  // PTAB73 user got slot 3, the twelfth slot 16, the twentieth slot 24.
  FixedText<50> desc("POINTER TABLE");
  int found = 16;
  // The text passed in need only be the beginning of the stored description; the full description
  // comes back in the same field.
  UNSFND("PTAB73", desc.span(), found, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(found, 16) << "a given slot is examined first";
  EXPECT_EQ(desc.str(), "POINTER TABLE X");
  struct Case {
    int expected;
  } cases[] = {{24}, {3}, {16}, {24}};
  for (const Case& c : cases) {
    // A start of 0 continues after the slot found last. From 16 the search goes to 24, wraps to 3,
    // then reaches 16 and 24 again. The slot and the text are both overwritten by the call, so
    // each pass sets them anew.
    int start = 0;
    FixedText<50> d("POINTER");
    UNSFND("PTAB73", d.span(), start, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(start, c.expected);
  }
  int none = 0;
  // The owner has slots, but none with this description, so a match on the owner alone is not
  // enough.
  FixedText<50> d("NOTHING");
  UNSFND("PTAB73", d.span(), none, ierr);
  EXPECT_EQ(ierr, kUnsNotFound);
}

}  // namespace
}  // namespace liskavor
