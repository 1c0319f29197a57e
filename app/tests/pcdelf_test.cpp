// DELETE: objects by name and by number, their data records, the refusals
// and the quiet refill after the last object went.
#include "app/pcdelf.h"

#include <array>
#include <string>
#include <vector>

#include "app/rsmac.h"
#include "app/rstrc.h"
#include "app/tests/session_fixture.h"
#include "database/rkkey.h"

namespace liskavor {
namespace {

// Runs the PCDELF callback on a new model with one body, BODY1, in directory 2. A test creates
// objects through the database routines, puts the chosen names or numbers into the value buffer,
// sends a delete action, and then checks the messages and looks the objects up again. The helpers
// switch to the directory an object lives in and return to directory 2, which the tests expect to
// be current after each command as well.
class PcDelfTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    pcdelfReset();
    rstrcReset();
    ASSERT_EQ(start("T1", "New"), -1);
    makeBody("BODY1", 2, true);
    int status = 0;
    RSSETD(2, status);
    messages();
  }

  // A FUN row of TYPE in DIRECTORY.
  static void function(const char* name, const char* type, int directory) {
    int status = 0;
    RSSETD(directory, status);
    FixedText<16> t(type);
    // The blank text holds three lines of 72 characters, 216 in all, matching the length of 72
    // passed with it.
    std::array<char, 216> lines;
    lines.fill(' ');
    std::array<int, 2> scl{1, 1};
    std::array<float, 1> par{1.0f};
    int npar = 1;
    MOFNCD("PUT", name, t.span(), RkTexts{FText(lines), 72}, scl, npar, par, status);
    ASSERT_EQ(status, 0);
    RSSETD(2, status);
  }

  static bool exists(const char* keyField, const char* name, int directory) {
    int status = 0;
    RSSETD(directory, status);
    const bool found = MOKEYX(keyField, " ", name);
    // The directory is set back whether or not the name was found, so a lookup does not disturb
    // the checks of the current directory.
    RSSETD(2, status);
    return found;
  }

  static int records(const char* table) {
    int idtab = 0, idfld = 0, kind = 0, status = 0, count = 0;
    // RKKYCT takes the table's number, so the name is turned into that first.
    RKIDFN(table, idtab, idfld, kind, status);
    return RKKYCT(idtab, count);
  }

  static void choose(const std::vector<std::string_view>& names) {
    int stored = 0, xs = 0;
    XSPTVC("Name", names, static_cast<int>(names.size()), stored, xs);
  }
};

TEST_F(PcDelfTest, DeletesByNameWithDataRecords) {
  // Both spectra lie in directory 1 while directory 2 is current: the delete has to reach them
  // there and come back.
  function("WS1", "WAV-SPC-PM", 1);
  function("WS2", "WAV-SPC-PM", 1);
  FixedText<16> type("RES-VAR");
  std::array<char, 216> lines;
  lines.fill(' ');
  int cpx = 1, status = 0;
  float depth = 0.0f;
  RSTRCA("PUT", "RV1", type.span(), RkTexts{FText(lines), 72}, cpx, depth, status);
  // One call for each of the two directions, 0 and 90, makes the two TRD records counted below.
  for (float dir : {0.0f, 90.0f}) RSTRDP("RV1", dir, 0.0f, 1, std::vector<float>{1}, std::vector<float>{2},
                                         std::vector<float>{3}, status);
  ASSERT_EQ(records("TRD"), 2);

  choose({"WS1"});
  EXPECT_EQ(callback(PCDELF, "Del+WSP+Acc"), 0);
  EXPECT_NE(messages().find("Deleted Wave Spectrum: WS1"), std::string::npos);
  EXPECT_FALSE(exists("FUN.NAM", "WS1", 1));
  EXPECT_TRUE(exists("FUN.NAM", "WS2", 1));
  EXPECT_EQ(currentDirectory(), 2);

  // The earlier choice is removed so that WS1 does not stay in the list for the next delete.
  ZbAiDelete("Name");
  // One name exists and one does not. The missing one gets its own message, while RV1 is still
  // deleted and the status stays 0.
  choose({"RV1", "GONE"});
  EXPECT_EQ(callback(PCDELF, "Del+RVa+Acc"), 0);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Deleted Response Variable: RV1"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Cannot delete Response Variable: GONE"), std::string::npos) << shown;
  EXPECT_FALSE(exists("TRC.NAM", "RV1", 2));
  // Deleting the response variable takes its data records along: the count goes from 2 to 0.
  EXPECT_EQ(records("TRD"), 0);
}

TEST_F(PcDelfTest, DeletesNumberedResultsByNumber) {
  // The number stands right-aligned in four places after INRS, so 3 has three blanks before it and
  // 12 has two.
  for (const char* name : {"INRS   3", "INRS  12", "INRS   4"}) function(name, "RES-SPC-AUTO", 2);
  int stored = 0, xs = 0;
  // The numbered list is filled with the running numbers.
  EXPECT_EQ(callback(PCDELF, "Del+RSp+Fil"), 0);
  std::array<int, 10> listed{};
  int n = 0;
  XSGIVC("Numb", listed, 10, n, xs);
  ASSERT_EQ(n, 3);
  // The objects were made in the order 3, 12, 4 but are listed as 3, 4, 12.
  EXPECT_EQ(std::vector<int>(listed.begin(), listed.begin() + 3), (std::vector<int>{3, 4, 12}));

  // The fill left all three numbers in the item. It is removed so that just 3 and 12 are chosen
  // and 4 must survive.
  ZbAiDelete("Numb");
  XSPIVC("Numb", std::vector<int>{3, 12}, 2, stored, xs);
  EXPECT_EQ(callback(PCDELF, "Del+RSp+Acc"), 0);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Deleted Response Spectrum:        3"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Deleted Response Spectrum:       12"), std::string::npos) << shown;
  EXPECT_FALSE(exists("FUN.NAM", "INRS   3", 2));
  EXPECT_FALSE(exists("FUN.NAM", "INRS  12", 2));
  EXPECT_TRUE(exists("FUN.NAM", "INRS   4", 2));
}

TEST_F(PcDelfTest, RefusalsAndTheQuietRefill) {
  // The dialog's list item, shown with no choice made.
  int xs = 0;
  XSPUND("Name", xs);
  struct Case {
    const char* action;
    int status;
    const char* line;
  };
  // The status does not follow from there being a message: the action that is not implemented
  // gives 0, the other three give 1.
  for (const Case& c : {Case{"Del+Wor+Fil", 1, "No Workability Analysis exist, thus none can be deleted."},
                        Case{"Del+SPD+Acc", 0, "The delete action: Del+SPD+Acc is not implemented."},
                        Case{"Del+SPP+Acc", 1, "No Specific Point has been selected"},
                        Case{"Del+RVa+Xyz", 1, "Callback to S/R PCDELF is illegal. Action code:"}}) {
    EXPECT_EQ(callback(PCDELF, c.action), c.status) << c.action;
    const std::string shown = messages();
    if (*c.line != 0) {
      EXPECT_NE(shown.find(c.line), std::string::npos) << c.action;
    }
    EXPECT_EQ(currentDirectory(), 2);
  }
  EXPECT_EQ(ZbXsNewTry(), 1);

  // The last specific point deleted: the refill says nothing once.
  int status = 0;
  // The point is created in directory 1, where the lookup after the delete searches for it too.
  RSSETD(1, status);
  RSSPPP(1, "P1", "point", std::array<float, 3>{1, 2, 3}, status);
  RSSETD(2, status);
  ZbAiDelete("Name");
  choose({"P1"});
  EXPECT_EQ(callback(PCDELF, "Del+SPP+Acc"), 0);
  EXPECT_FALSE(exists("SPP.NAM", "P1", 1));
  // Drops the delete's own message, so that the empty text expected next speaks for the refill
  // alone.
  messages();
  EXPECT_EQ(callback(PCDELF, "Del+SPP+Fil"), 0);
  EXPECT_EQ(messages(), "");
  // The silence holds for one refill only. The same action sent again finds the list still empty
  // and now refuses with the message.
  EXPECT_EQ(callback(PCDELF, "Del+SPP+Fil"), 1);
  EXPECT_NE(messages().find("No Specific Point exist, thus none can be deleted."), std::string::npos);

  // Called directly, not through the callback, to reach the check of the type name; an unknown
  // type gives status -1.
  RSDELF("X", "NOT-A-TYPE", status);
  EXPECT_EQ(status, -1);
  EXPECT_NE(messages().find("RSDELF called with illegal type: NOT-A-TYPE"), std::string::npos);
}

}  // namespace
}  // namespace liskavor
