// Long-term response, workability and fatigue records.
#include "app/rsltc.h"

#include <array>
#include <vector>

#include "app/tests/session_fixture.h"
#include "database/rkkey.h"

namespace liskavor {
namespace {

// Exercises storing and reading back long-term responses, workability analyses and fatigue results
// in the directory of one body. Each test first stores a control record under a name, then adds
// data records that refer to that name, and finally reads both back, including keys that were
// never stored. The setup starts a session, makes a body in directory 2 and selects that
// directory, so the calls under test work on that body's tables. Storing again under the same key
// is a recurring theme: some values are replaced while others keep what was stored first.
class RsLtcTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    rsltcReset();
    ASSERT_EQ(start("T1", "New"), -1);
    makeBody("BODY1", 2);
    int status = 0;
    RSSETD(2, status);
    // Takes and drops what the setup has written, so that a later check for an empty message text
    // sees only what the test itself caused.
    messages();
  }

  // Stores the control record that the level calls look up by name; its three description lines of
  // 72 characters are left blank.
  static void longTerm(const char* name) {
    FixedText<16> type("RESPONSE");
    std::array<char, 216> lines;
    lines.fill(' ');
    // Starts at a value no check expects, so a call that never sets the status cannot pass as a
    // success.
    int status = -9;
    RSLTCG("PUT", name, type.span(), RkTexts{FText(lines), 72}, status);
    ASSERT_EQ(status, 0);
  }
};

TEST_F(RsLtcTest, LongTermLevelsAndReplacement) {
  longTerm("LTR1");
  const std::vector<float> levels{1e-2f, 1e-3f, 1e-4f, 1e-5f, 1e-6f};
  const std::vector<float> values{1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
  const std::vector<float> par{0.9f, 1.1f, 0.2f};
  int status = -9;
  RSLTDP("LTR1", 30.0f, 0.0f, 5, levels, values, 3, par, status);
  ASSERT_EQ(status, 0);

  struct Case {
    float level;
    int status;
    float value;
  };
  // A request matches a stored level within 0.0001: 1e-3 + 5e-5 is 5e-5 off and finds 2.0, while
  // 1e-3 + 2e-4 is 2e-4 off and finds nothing. 1e-6 lies 9.9e-5 from 1e-4, so it returns that
  // level's 3.0 and not its own 5.0.
  for (const Case& c : {Case{1e-3f + 5e-5f, 0, 2.0f}, Case{1e-3f + 2e-4f, -2, 0.0f}, Case{1e-2f, 0, 1.0f},
                        // within 0.0001 of 1e-4 as well: the first stored level wins
                        Case{1e-6f, 0, 3.0f}}) {
    float value = -1.0f;
    RSLTDQ("LTR1", 30.0f, 0.0f, c.level, value, status);
    EXPECT_EQ(status, c.status) << c.level;
    if (c.status == 0) {
      EXPECT_FLOAT_EQ(value, c.value);
    }
  }
  EXPECT_EQ(messages(), "");  // -2 comes without a message

  // The same name and direction again, with fewer levels and parameters: the read below must give
  // 3 and 1, with nothing left of the earlier 5 and 3.
  RSLTDP("LTR1", 30.0f, 0.0f, 3, std::vector<float>{0.1f, 0.2f, 0.3f}, std::vector<float>{7.0f, 8.0f, 9.0f}, 1,
         std::vector<float>{4.0f}, status);
  ASSERT_EQ(status, 0);
  std::array<float, 10> lv{}, vl{};
  std::array<float, 5> pr{};
  // The level count is only a result here, whereas the parameter count goes in as the size of the
  // receiving array.
  int nlev = -1, npar = 5;
  RSLTDG("LTR1", 30.0f, 0.0f, nlev, lv, vl, npar, pr, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(nlev, 3);
  EXPECT_EQ(npar, 1);
  EXPECT_FLOAT_EQ(vl[2], 9.0f);

  // A missing direction and a missing name both return -1; only the message tells them apart, so
  // the two texts are checked separately.
  RSLTDG("LTR1", 60.0f, 0.0f, nlev, lv, vl, npar, pr, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(nlev, 0);
  RSLTDG("NONE", 60.0f, 0.0f, nlev, lv, vl, npar, pr, status);
  EXPECT_EQ(status, -1);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Long term response LTR1    , for wave direction"), std::string::npos) << shown;
  EXPECT_NE(shown.find("long term response named NONE     does not exist"), std::string::npos) << shown;

  std::array<float, 10> dirs{}, fns{};
  int ndir = 0, nfn = 0;
  RSLTCD("LTR1", ndir, dirs, nfn, fns, status);
  // Both stores used 30 degrees, so the direction is listed once.
  EXPECT_EQ(ndir, 1);
  EXPECT_NEAR(dirs[0], 30.0f, 1e-4);
}

TEST_F(RsLtcTest, WorkabilityDirectionsAndResponses) {
  FixedText<72> text("analysis");
  std::array<float, 3> dirs{0.0f, 90.0f, 180.0f};
  std::array<char, 24> scatter;
  ftAssign(FText(scatter.data(), 8), "SC1");
  ftAssign(FText(scatter.data() + 8, 8), "SC2");
  ftAssign(FText(scatter.data() + 16, 8), "SC3");
  std::array<float, 3> occ{10.0f, 20.0f, 30.0f};
  int n = 3, status = -9;
  RSWACG("PUT", "WOR1", text.span(), n, dirs, RkTexts{FText(scatter), 8}, occ, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(n, 3);
  // The caller gets its degrees back.
  EXPECT_NEAR(dirs[1], 90.0f, 1e-4);
  EXPECT_NEAR(dirs[2], 180.0f, 1e-4);

  // Stored in radians.
  int idtab = 0, nam = 0, dir = 0, kind = 0, pos = 0, rec = -1;
  // Reads the row directly through the database calls, because RSWACG converts back to degrees and
  // would hide the stored unit: 90 degrees must be 1.5707964.
  RKIDFN("WAC.NAM", idtab, nam, kind, status);
  RKIDFN("WAC.DIR", idtab, dir, kind, status);
  RKKEYC(idtab, nam, "WOR1", pos, rec);
  std::array<float, 3> raw{};
  int three = 3;
  DEDYAR(JGET, idtab, rec, dir, 1, three, raw);
  EXPECT_FLOAT_EQ(raw[0], 0.0f);
  EXPECT_FLOAT_EQ(raw[1], 1.5707964f);
  EXPECT_FLOAT_EQ(raw[2], 3.1415927f);

  FixedText<72> gotText;
  std::array<float, 5> gotDirs{}, gotOcc{};
  std::array<char, 40> gotSca;
  gotSca.fill(' ');
  // The count goes in as the room in the arrays, 5, and comes back as the number stored, 3.
  n = 5;
  RSWACG("GET", "WOR1", gotText.span(), n, gotDirs, RkTexts{FText(gotSca), 8}, gotOcc, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(gotText.str(), "analysis");
  EXPECT_NEAR(gotDirs[2], 180.0f, 1e-4);
  EXPECT_EQ(std::string(gotSca.data() + 8, 8), "SC2     ");
  EXPECT_FLOAT_EQ(gotOcc[2], 30.0f);

  // A response stored again keeps its first allowable level.
  RSWADP("WOR1", "HEAVE", 1.5f, 2, std::vector<float>{0.1f, 0.2f}, status);
  RSWADP("WOR1", "ROLL", 3.0f, 1, std::vector<float>{0.7f}, status);
  // Storing HEAVE again replaces its two values by three, but the level stays 1.5 and does not
  // become 9.0.
  RSWADP("WOR1", "HEAVE", 9.0f, 3, std::vector<float>{0.4f, 0.5f, 0.6f}, status);
  ASSERT_EQ(status, 0);
  float level = 0.0f;
  std::array<float, 10> values{};
  int nval = 10;
  RSWADG("WOR1", "HEAVE", level, nval, values, status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(level, 1.5f);
  EXPECT_EQ(nval, 3);
  EXPECT_FLOAT_EQ(values[2], 0.6f);
  std::array<char, 80> names;
  int nrsp = 10;
  RSWACR("WOR1", nrsp, RkTexts{FText(names), 8}, status);
  // Two names, not three: the second HEAVE store reused its record, which also keeps its place
  // before ROLL.
  EXPECT_EQ(nrsp, 2);
  EXPECT_EQ(std::string(names.data(), 16), "HEAVE   ROLL    ");

  // The previous read left 3 here, so the room is set again before the call.
  nval = 10;
  RSWADG("WOR1", "PITCH", level, nval, values, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(nval, 0);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Workability analysis named WOR1     for response"), std::string::npos) << shown;
  EXPECT_NE(shown.find("variable PITCH    does not exist"), std::string::npos) << shown;
}

TEST_F(RsLtcTest, FatigueControlAndRecords) {
  FixedText<72> text;
  FixedText<16> curve;
  std::array<float, 4> damage{0.1f, 0.2f, 0.3f, 0.4f};
  int n = 4, status = -9;
  // TDM alone creates the record, with the damage values but blank text and curve.
  RSFACG("TDM", "FAT1", text.span(), curve.span(), n, damage, status);
  ASSERT_EQ(status, 0);
  // Filled beforehand so that the blanks found after the read must come from the call.
  text = "filled";
  curve = "filled";
  std::array<float, 10> got{};
  n = 10;
  RSFACG("GET", "FAT1", text.span(), curve.span(), n, got, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(text.blank()) << "[" << std::string(text.view()) << "]";
  EXPECT_TRUE(curve.blank());
  EXPECT_EQ(n, 4);
  EXPECT_FLOAT_EQ(got[3], 0.4f);

  text = "fatigue";
  curve = "LSK-C";
  // A count of zero goes in with the text and curve, and the four damage values stored by TDM must
  // survive it.
  n = 0;
  RSFACG("PUT", "FAT1", text.span(), curve.span(), n, got, status);
  text = "";
  curve = "";
  n = 10;
  RSFACG("GET", "FAT1", text.span(), curve.span(), n, got, status);
  EXPECT_EQ(curve.str(), "LSK-C");
  EXPECT_EQ(n, 4);  // PUT leaves the damage alone

  const std::vector<float> hs{1, 2, 3}, tz{4, 5, 6}, oc{7, 8, 9}, pd{0.1f, 0.2f, 0.3f};
  RSFADP("FAT1", 45.0f, 0.0f, "SCAT", 0.25f, 0.6f, 3, hs, tz, oc, pd, status);
  ASSERT_EQ(status, 0);
  // Same direction with another scatter name: the cells are replaced, three by two, while SCAT,
  // 0.25 and 0.6 remain from the first store.
  RSFADP("FAT1", 45.0f, 0.0f, "OTHER", 0.5f, 0.9f, 2, std::vector<float>{10, 20}, std::vector<float>{11, 21},
         std::vector<float>{12, 22}, std::vector<float>{13, 23}, status);
  ASSERT_EQ(status, 0);
  FixedText<8> sca;
  float prob = 0.0f, dmg = 0.0f;
  std::array<float, 625> a{}, b{}, c{}, d{};
  int ncell = 625;
  RSFADG("FAT1", 45.0f, 0.0f, sca.span(), prob, dmg, ncell, a, b, c, d, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(sca.str(), "SCAT");  // first stored per-record values stay
  EXPECT_FLOAT_EQ(prob, 0.25f);
  EXPECT_FLOAT_EQ(dmg, 0.6f);
  EXPECT_EQ(ncell, 2);
  EXPECT_FLOAT_EQ(d[1], 23.0f);
  ncell = 625;
  // One degree away from the stored 45 counts as another direction, and the cell count is set to
  // zero.
  RSFADG("FAT1", 46.0f, 0.0f, sca.span(), prob, dmg, ncell, a, b, c, d, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(ncell, 0);
  EXPECT_NE(messages().find("No long term fatigue data returned"), std::string::npos);
  n = 10;
  RSFACG("GET", "NONE", text.span(), curve.span(), n, got, status);
  EXPECT_EQ(status, -1);
  EXPECT_NE(messages().find("Long term fatigue named NONE     does not exist"), std::string::npos);
}

}  // namespace
}  // namespace liskavor
