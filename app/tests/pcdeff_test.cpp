// DEFINE on a real session: what each dialog shows when it opens, what its
// accept stores, and the refusals.
#include "app/pcdeff.h"

#include "app/tests/session_fixture.h"

namespace liskavor {
namespace {

// Runs the PCDEFF callback with its action texts in a started session. A test puts dialog items
// into the value buffer, sends an action ending in Acc, and compares the stored settings, or sends
// one ending in Upd and reads back the items the dialog would show. The buffer and the message
// text are shared by all steps of a test, so it is cleared between an accept and a following
// opening; otherwise a value the test itself put there could pass for one the opening filled in.
// SetUp gives each test a new model T1, whose default values several tests expect to find again
// after a refusal.
class PcDeffTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    ASSERT_EQ(start("T1", "New"), -1);
    // Reading the messages also empties them, so the start's own output is dropped here and a
    // later read shows just what the test's commands wrote.
    messages();
    ZbAiClear();
  }

  // The dialog's items as the user interface offers them to the update
  // action: present in the value buffer, without a value.
  static void dialog(std::initializer_list<const char*> idents) {
    for (const char* ident : idents) {
      int xs = 0;
      XSPUND(ident, xs);
    }
  }
  static void presentationDialog() {
    dialog({"SimBod", "AbsAxi", "OrdVal", "OrdUni", "SOFixed", "SOSumX", "SODifX", "ConLow", "ConHigh", "ConStep"});
  }

  // The result is the callback's status: 0 when the action was carried out, kPcDeffRefused when it
  // was refused.
  static int define(const char* action) { return callback(PCDEFF, action); }

  static std::vector<int> ints(const char* ident) {
    std::vector<int> v(10);
    int n = 0, status = 0;
    XSGIVC(ident, v, 10, n, status);
    // The count is used only when the read succeeded. A missing item therefore gives an empty
    // vector, the same as an item without values.
    v.resize(status == 0 ? static_cast<std::size_t>(n) : 0);
    return v;
  }

  static std::vector<float> reals(const char* ident) {
    std::vector<float> v(10);
    int n = 0, status = 0;
    XSGRVC(ident, v, 10, n, status);
    v.resize(status == 0 ? static_cast<std::size_t>(n) : 0);
    return v;
  }

  static bool defined(const char* ident) {
    int n = 0, length = 0, status = 0;
    XSGNVL(ident, n, length, status);
    // Both conditions are needed: an item that can be read but holds no values counts as not
    // defined.
    return status == 0 && n > 0;
  }
};

TEST_F(PcDeffTest, ThreeReturnPeriodsReopenAsThree) {
  int xs = 0, stored = 0;
  const std::vector<float> given = {2.0f, 20.0f, 200.0f};
  XSPRVC("Period", given, 3, stored, xs);
  ASSERT_EQ(define("Def+ReP+Acc"), 0);
  // The stored list has five places. The three given periods fill the first ones and the other two
  // become zero.
  EXPECT_EQ(realArray("RETURN PERIOD"), (std::vector<float>{2, 20, 200, 0, 0}));
  ZbAiClear();
  ASSERT_EQ(define("Def+ReP+Upd"), 0);
  // The two zeros that fill up the stored list are not offered as periods: three values come back,
  // not five.
  EXPECT_EQ(reals("Period"), given);
}

TEST_F(PcDeffTest, MoreThanFiveLevelsKeepTheFirstFiveWithAWarning) {
  struct Case {
    const char* action;
    const char* ident;
    const char* warning;
  };
  const std::vector<int> six = {1, 2, 3, 4, 5, 6};
  const std::vector<float> sixReals = {1, 2, 3, 4, 5, 6};
  int xs = 0, stored = 0;
  // Both lists are put in before the loop, since each accept reads just its own item, Prob or
  // Period.
  XSPIVC("Prob", six, 6, stored, xs);
  XSPRVC("Period", sixReals, 6, stored, xs);
  for (const Case& c : {Case{"Def+LTP+Acc", "Prob", "The user may only define 5 probability levels which"},
                        Case{"Def+ReP+Acc", "Period", "The user may only define 5 return periods which"}}) {
    SCOPED_TRACE(c.action);
    EXPECT_EQ(define(c.action), 0);
    const std::string shown = messages();
    EXPECT_NE(shown.find(c.warning), std::string::npos);
    // Said once, by the command: the value buffer does not report the list as cut as well.
    EXPECT_EQ(shown.find("truncated"), std::string::npos) << shown;
  }
  // The sixth value is dropped: 1 to 5 are stored, and the other five of the ten places are zero.
  EXPECT_EQ(intArray("L_T_PROBABILITY"), (std::vector<int>{1, 2, 3, 4, 5, 0, 0, 0, 0, 0}));
  EXPECT_EQ(realArray("RETURN PERIOD"), (std::vector<float>{1, 2, 3, 4, 5}));
}

TEST_F(PcDeffTest, ProbabilityListShownEndsAtTheFirstZero) {
  int status = 0;
  // The 7 stands behind a zero, so the opening must show 3 alone and not skip the zero to go on.
  const std::vector<int> levels = {3, 0, 7};
  RACHIA("L_T_PROBABILITY", 3, levels, 1, status);
  ASSERT_EQ(define("Def+LTP+Upd"), 0);
  EXPECT_EQ(ints("Prob"), (std::vector<int>{3}));

  const std::vector<int> none = {0};
  RACHIA("L_T_PROBABILITY", 1, none, 1, status);
  // The opening above left the level 3 in Prob. It has to go, or the check below could find that
  // old value.
  ZbAiClear();
  ASSERT_EQ(define("Def+LTP+Upd"), 0);
  // With a zero in the first place there is nothing to show, and Prob is left without a value
  // rather than given a zero.
  EXPECT_FALSE(defined("Prob"));
}

// A list given without a value (its values all excluded again) is refused
// with what is wrong, and the stored list stays.
TEST_F(PcDeffTest, AListWithoutAValueIsRefusedAndTheStoredOneKept) {
  int xs = 0, stored = 0;
  // A count of zero makes an item that holds no values, which differs from a list that is too
  // long: the limit of five must not be mentioned for it.
  XSPIVC("Prob", std::vector<int>{}, 0, stored, xs);
  XSPRVC("Period", std::vector<float>{}, 0, stored, xs);
  struct Case {
    const char* action;
    const char* first;
    const char* second;
  };
  for (const Case& c : {Case{"Def+LTP+Acc", "No probability level is given.", "The probability levels are not changed."},
                        Case{"Def+ReP+Acc", "No return period is given.", "The return periods are not changed."}}) {
    SCOPED_TRACE(c.action);
    EXPECT_EQ(define(c.action), kPcDeffRefused);
    const std::string shown = messages();
    EXPECT_NE(shown.find(c.first), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.second), std::string::npos) << shown;
    EXPECT_EQ(shown.find("The user may only define 5"), std::string::npos) << shown;
  }
  // These are the defaults of a new model, so finding them shows that neither refusal wrote
  // anything.
  EXPECT_EQ(intArray("L_T_PROBABILITY"), (std::vector<int>{2, 4, 6, 8, 10, 0, 0, 0, 0, 0}));
  EXPECT_EQ(realArray("RETURN PERIOD"), (std::vector<float>{1, 5, 10, 50, 100}));
}

// A probability level no long-term response can be computed at (past
// -log10 Q 307, the smallest power of ten a double holds) is refused
// naming the limit, the stored levels kept; the limit itself is taken.
TEST_F(PcDeffTest, ALevelPastTheLimitIsRefusedNamingIt) {
  struct Case {
    std::vector<int> given;
    int status;
    std::vector<int> stored;
  };
  // The order matters: the two refused cases expect the defaults still in place, and the accepted
  // one, which replaces them, comes last.
  const std::vector<Case> cases = {
      {{2, 308}, kPcDeffRefused, {2, 4, 6, 8, 10, 0, 0, 0, 0, 0}},
      {{400}, kPcDeffRefused, {2, 4, 6, 8, 10, 0, 0, 0, 0, 0}},
      {{20, 307}, 0, {20, 307, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given.back());
    int xs = 0, stored = 0;
    XSPIVC("Prob", c.given, static_cast<int>(c.given.size()), stored, xs);
    EXPECT_EQ(define("Def+LTP+Acc"), c.status);
    const std::string shown = messages();
    if (c.status != 0) {
      // The offending level is the last one given in each refused case, so for 2 and 308 the
      // message must name 308, not 2.
      const std::string line =
          "The probability level " + std::to_string(c.given.back()) + " cannot be computed: -LOG(Q) is at most 307.";
      EXPECT_NE(shown.find(line), std::string::npos) << shown;
      EXPECT_NE(shown.find("The probability levels are not changed."), std::string::npos) << shown;
    }
    EXPECT_EQ(intArray("L_T_PROBABILITY"), c.stored);
  }
}

TEST_F(PcDeffTest, FrequencyRangeBelongsToTheCurrentBody) {
  makeBody("BODA", 2);
  makeBody("BODB", 3);
  int status = 0;
  // The range is stored for the body whose directory is current, so directory 2 is chosen before
  // the accept.
  RSSETD(2, status);
  int xs = 0;
  XSPREA("Low", 0.25f, xs);
  XSPREA("Upp", 2.5f, xs);
  ASSERT_EQ(define("Def+Frq+Acc"), 0);
  EXPECT_EQ(currentDirectory(), 2);

  RSSETD(3, status);
  ZbAiClear();
  ASSERT_EQ(define("Def+Frq+Upd"), 0);
  float low = 0.0f, upp = 0.0f;
  XSGREA("Low", low, xs);
  XSGREA("Upp", upp, xs);
  // Directory 3 was never given a range and still shows the defaults 0.1 and 1.0, although 0.25
  // and 2.5 were just stored for directory 2.
  EXPECT_FLOAT_EQ(low, 0.1f);
  EXPECT_FLOAT_EQ(upp, 1.0f);

  RSSETD(2, status);
  ZbAiClear();
  ASSERT_EQ(define("Def+Frq+Upd"), 0);
  XSGREA("Low", low, xs);
  XSGREA("Upp", upp, xs);
  EXPECT_FLOAT_EQ(low, 0.25f);
  EXPECT_FLOAT_EQ(upp, 2.5f);
  // The limits lie in one array with a place for each directory, at the directory number less one:
  // index 1 belongs to directory 2 and holds 0.25, while its neighbours for directories 1 and 3
  // keep 0.1.
  const std::vector<float> lower = realArray("LOWER FREQ");
  ASSERT_EQ(lower.size(), 10u);
  EXPECT_FLOAT_EQ(lower[0], 0.1f);
  EXPECT_FLOAT_EQ(lower[1], 0.25f);
  EXPECT_FLOAT_EQ(lower[2], 0.1f);
}

// A range that is empty or upside down is refused and the stored range kept.
TEST_F(PcDeffTest, FrequencyRangeWithoutRoomIsRefused) {
  struct Case {
    float low, upp;
    bool accepted;
  };
  // Equal limits are refused too, as 0.5 and 0.5 show. The accepted case stands last because the
  // refused ones expect the defaults to be still stored.
  for (const Case c : {Case{2.5f, 0.05f, false}, Case{0.5f, 0.5f, false}, Case{0.05f, 2.5f, true}}) {
    SCOPED_TRACE(std::to_string(c.low) + " " + std::to_string(c.upp));
    int xs = 0;
    XSPREA("Low", c.low, xs);
    XSPREA("Upp", c.upp, xs);
    EXPECT_EQ(define("Def+Frq+Acc"), c.accepted ? 0 : kPcDeffRefused);
    const std::string shown = messages();
    // Compares two truth values: the message must be absent when the range is accepted and present
    // when it is refused.
    EXPECT_EQ(shown.find("The lower frequency must be less than the upper frequency.") == std::string::npos, c.accepted)
        << shown;
    // Index 0 is the place of directory 1, which is current after a new start.
    EXPECT_FLOAT_EQ(realArray("LOWER FREQ")[0], c.accepted ? c.low : 0.1f);
    EXPECT_FLOAT_EQ(realArray("UPPER FREQ")[0], c.accepted ? c.upp : 1.0f);
  }
}

TEST_F(PcDeffTest, SecondOrderIndexFollowsTheTextOfTheChoice) {
  presentationDialog();
  // The dialog is opened before the choices are put in, in the order a user goes through it; the
  // choices then replace what the opening showed.
  ASSERT_EQ(define("Def+Pre+Upd"), 0);
  int xs = 0;
  XSPALT("SimBod", "All", xs);
  XSPALT("SOFixed", "Sum", xs);
  XSPALT("SOSumX", "Difference", xs);
  XSPALT("SODifX", "Second Direction", xs);
  XSPALT("OrdUni", "Degrees", xs);
  XSPREA("ConStep", 0.5f, xs);
  ASSERT_EQ(define("Def+Pre+Acc"), 0);
  // The stored number comes from the chosen text: Sum is stored as 4 here, Difference as 3 for
  // SOSumX, and Second Direction as 2 for SODifX.
  EXPECT_EQ(intSetting("SECOND ORDER FIXED"), 4);
  EXPECT_EQ(intSetting("SECOND ORDER SUMX"), 3);
  EXPECT_EQ(intSetting("SECOND ORDER DIFX"), 2);
  EXPECT_EQ(intSetting("ORDINATE UNITS"), 2);
  EXPECT_EQ(intSetting("BODY ON PLOT"), 2);
  float step = 0.0f;
  RAGERC("RVAR CONTOUR STEP", step);
  EXPECT_FLOAT_EQ(step, 0.5f);

  // The next opening shows the stored choices.
  ZbAiClear();
  // Clearing the buffer removed the items as well as their values, so they are offered again
  // before the second opening.
  presentationDialog();
  ASSERT_EQ(define("Def+Pre+Upd"), 0);
  FixedText<20> chosen;
  XSGALT("SOFixed", chosen.span(), xs);
  EXPECT_EQ(chosen.trimmed(), "Sum");
  XSGALT("SimBod", chosen.span(), xs);
  EXPECT_EQ(chosen.trimmed(), "All");
}

TEST_F(PcDeffTest, PresentationOfAllBodiesSetsTheMultipleBodyState) {
  struct Case {
    const char* choice;
    const char* set;
    const char* cleared;
  };
  for (const Case& c : {Case{"Single", "SBody", "MBody"}, Case{"All", "MBody", "SBody"}}) {
    SCOPED_TRACE(c.choice);
    // Cleared for each case, so that the state names left by Single cannot be taken for the answer
    // to All.
    ZbAiClear();
    presentationDialog();
    ASSERT_EQ(define("Def+Pre+Upd"), 0);
    int xs = 0;
    XSPALT("SimBod", c.choice, xs);
    ASSERT_EQ(define("Def+Pre+Acc"), 0);
    FixedText<12> name;
    // The two names trade places between the cases: Single sets SBody and clears MBody, All does
    // the reverse.
    XSGTV1("SetAppState", 1, name.span(), xs);
    EXPECT_EQ(name.trimmed(), c.set);
    XSGTV1("ClrAppState", 1, name.span(), xs);
    EXPECT_EQ(name.trimmed(), c.cleared);
  }
}

TEST_F(PcDeffTest, SpeedReductionStoresOneForOn) {
  int status = 0;
  const std::vector<int> stored = {1};
  for (int on : {1, 0}) {
    SCOPED_TRACE(on);
    int xs = 0;
    XSPLOG("SpRed", on, xs);
    ASSERT_EQ(define("Def+SpR+Acc"), 0);
    EXPECT_EQ(intArray("SPEED_REDUCT"), (std::vector<int>{on}));
  }
  // Opening the dialog leaves its own last value alone.
  RACHIA("SPEED_REDUCT", 1, stored, 1, status);
  ZbAiClear();
  ASSERT_EQ(define("Def+SpR+Upd"), 0);
  EXPECT_FALSE(defined("SpRed"));
}

TEST_F(PcDeffTest, ConstantsAndOrientationRoundTrip) {
  dialog({"Grav", "Dens", "HsTol", "TzTol", "FrTol"});
  ASSERT_EQ(define("Def+Con+Upd"), 0);
  float gravity = 0.0f;
  int xs = 0;
  XSGREA("Grav", gravity, xs);
  // Checks that the opening filled in the default before the test replaces it with 9.80665.
  EXPECT_FLOAT_EQ(gravity, 9.81f);
  XSPREA("Grav", 9.80665f, xs);
  // StrOri belongs to another dialog than Grav. Each of the two accepts below takes its own item
  // from the same buffer.
  XSPREA("StrOri", 30.0f, xs);
  ASSERT_EQ(define("Def+Con+Acc"), 0);
  ASSERT_EQ(define("Def+SOr+Acc"), 0);
  float value = 0.0f;
  RAGERC("GRAVITY", value);
  EXPECT_FLOAT_EQ(value, 9.80665f);
  RAGERC("STRUCT ORIENT", value);
  EXPECT_FLOAT_EQ(value, 30.0f);
}

TEST_F(PcDeffTest, RefusalsGiveStatusOne) {
  EXPECT_EQ(define("Def+Xyz+Acc"), kPcDeffRefused);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Callback to S/R PCDEFF is illegal. Action code:"), std::string::npos);
  EXPECT_NE(shown.find("Def+Xyz+Acc"), std::string::npos);
  // A missing dialog value ends the request before anything is stored.
  ZbAiClear();
  // The action is legal, but the clear has removed StrOri, so the refusal is for the missing
  // value.
  EXPECT_EQ(define("Def+SOr+Acc"), kPcDeffRefused);
  // Starts at -1 so that the 0 expected below must come from the stored setting.
  float value = -1.0f;
  RAGERC("STRUCT ORIENT", value);
  EXPECT_FLOAT_EQ(value, 0.0f);
}

}  // namespace
}  // namespace liskavor
