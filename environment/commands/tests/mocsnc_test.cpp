// CREATE and CHANGE SN-CURVE. Stored parameters are checked against the
// closed forms of a segmented log-log curve, log10 N = logA - M log10 S,
// computed here in double precision.
#include <cmath>

#include "environment/commands/tests/command_fixture.h"

namespace liskavor {
namespace {

struct Value {
  const char* ident;
  float value;
};

struct Expected {
  double m0, s0, logN0, logA0, m1, s1, logN1, logA1, m2, logA2;
  // The order is that of the stored PAR array, since expectPar compares index by index: index 3 is
  // logA0, 5 is S1, 7 is logA1 and 9 is logA2. S0 and S1 are plain values, not logarithms.
  std::array<double, 10> par() const { return {m0, s0, logN0, logA0, m1, s1, logN1, logA1, m2, logA2}; }
};

// The closed forms of the segments: logA0 from (S0, N0); logA1 through the
// end of the first segment; S1 where the second reaches logN1; logA2
// through (S1, N1).
Expected closedForm(double m0, double s0, double logN0, double m1, double logN1, double m2) {
  // Zero stands for a part the curve does not have, and the lines below test for it. For (3, 100,
  // 7, 5, 8, 5): logA0 = 3 * 2 + 7 = 13, logA1 = 13 + (5 - 3) * 2 = 17, log S1 = 2 - (8 - 7) / 5 =
  // 1.8, so S1 = 63.0957, and logA2 = 17 + (5 - 5) * 1.8 = 17.
  Expected e{m0, s0, logN0, m0 * std::log10(s0) + logN0, m1, 0, logN1, 0, m2, 0};
  if (m1 > 0) e.logA1 = e.logA0 + (m1 - m0) * std::log10(s0);
  // Testing m1 also guards the division. A logN1 of 0 means that the second segment has no end, so
  // S1 stays 0, as in the SECONDLINE case.
  if (logN1 > 0 && m1 > 0) e.s1 = std::pow(10.0, std::log10(s0) - (logN1 - logN0) / m1);
  // This must come after s1 is set, because it takes the logarithm of s1. Without an S1 there is
  // no point to pass through, and logA2 stays 0 even when m2 is given.
  if (m2 > 0 && e.s1 > 0) e.logA2 = e.logA1 + (m2 - m1) * std::log10(e.s1);
  return e;
}

class MocsncTest : public CommandTest {
 protected:
  // A dialog accepted with the form and its values.
  using Texts = std::vector<std::pair<const char*, const char*>>;

  // Serves both CREATE and CHANGE and hands back the status, so that refusals can be tested too.
  // The identifiers must belong to the form: M0 and S0 for User, AM0 and AlogA0 for LogA, SM0 and
  // SlogK0 for Stochastic.
  int accept(const char* action, const char* name, const char* form, const std::vector<Value>& values,
             const Texts& texts = {}) {
    ZbAiClear();
    putText("Name", name);
    putText("Curvtype", form);
    for (const Value& v : values) putReal(v.ident, v.value);
    for (const auto& [ident, value] : texts) putText(ident, value);
    return call(MOCCRE, action);
  }

  int create(const char* name, const char* form, const std::vector<Value>& values, const Texts& texts = {}) {
    // The dialog is opened first, but accept clears the items again before it puts its own. EXPECT
    // is used because the ASSERT macros return without a value and do not compile in a function
    // that returns int.
    ZbAiClear();
    EXPECT_EQ(call(MOCCRE, "Cre+SNC+Upd"), 0);
    return accept("Cre+SNC+Acc", name, form, values, texts);
  }

  // The CHANGE dialog after choosing the curve.
  int load(const char* name) {
    ZbAiClear();
    dialog({"Curvtype", "Descr", "SDescr", "SDescrL", "M0", "S0",  "logN0",  "AM0",     "AlogA0",     "AlogN0",
            "M1",       "AM1",   "logN1",  "AlogN1",  "M2", "AM2", "logN1h", "AlogN1h", "Stochastic", "Uncertainty"});
    putText("Name", name);
    return call(MOCCRE, "Cha+SNC+Nam+Upd");
  }

  static void expectPar(const StoredCurve& c, const Expected& e) {
    const auto want = e.par();
    // The tolerance is relative above 1 and absolute below it: 2.6e-5 for an intercept of 13, 2e-6
    // for a parameter that must be 0. The index in the failure text counts from 1, as in Fortran.
    for (std::size_t i = 0; i < 10; ++i)
      EXPECT_NEAR(c.par[i], want[i], 2e-6 * std::max(1.0, std::fabs(want[i]))) << "PAR(" << i + 1 << ")";
  }
};

TEST_F(MocsncTest, CreatedCurvesHoldTheirClosedForms) {
  struct Case {
    const char* name;
    const char* form;
    std::vector<std::pair<const char*, const char*>> choices;
    std::vector<Value> values;
    const char* type;
    Expected expected;
    float slk;
  };
  // The log-linear form gives logA0 instead of S0, so S0 comes from logA0 = M0 log10 S0 + logN0
  // solved for S0: 10^(5.164 / 3) = 52.642.
  const double s0LogA = std::pow(10.0, (12.164 - 7.0) / 3.0);
  // The stored intercept of the stochastic curve is 12.5 less twice the deviation of 0.2, which is
  // 12.1, and S0 follows from that: 10^(5.1 / 3) = 50.12.
  const double s0Stoch = std::pow(10.0, (12.1 - 7.0) / 3.0);
  // DEFAULT and FLAT spell out their parameters, so these two rows do not depend on closedForm. A
  // default tail after slope 3 is expected to have slope 5 and logA1 = 13 + 2 * 2 = 17. The end of
  // the second segment is given in logN1 before an arbitrary third segment, but in logN1h before a
  // horizontal one.
  const std::vector<Case> cases = {
      {"DEFAULT",
       "User",
       {{"Dir2segm", "Default tail"}},
       {{"M0", 3}, {"S0", 100}, {"logN0", 7}},
       "USER",
       Expected{3, 100, 7, 13, 5, 0, 0, 17, 0, 0},
       0},
      {"ALIGNED",
       "User",
       {{"Dir2segm", "Aligned with first"}},
       {{"M0", 3}, {"S0", 100}, {"logN0", 7}},
       "USER",
       closedForm(3, 100, 7, 3, 0, 0),
       0},
      {"FLAT",
       "User",
       {{"Dir2segm", "Horisontal tail"}},
       {{"M0", 3}, {"S0", 100}, {"logN0", 7}},
       "USER",
       Expected{3, 100, 7, 13, 0, 0, 0, 0, 0, 0},
       0},
      {"THREE",
       "User",
       {{"Dir2segm", "Arbitrary tail"}, {"Dir3segm", "Arbitrary tail"}},
       {{"M0", 3}, {"S0", 100}, {"logN0", 7}, {"M1", 5}, {"logN1", 8}, {"M2", 5}},
       "USER",
       closedForm(3, 100, 7, 5, 8, 5),
       0},
      {"THIRDFLAT",
       "User",
       {{"Dir2segm", "Arbitrary tail"}, {"Dir3segm", "Horisontal tail"}},
       {{"M0", 3}, {"S0", 100}, {"logN0", 7}, {"M1", 5}, {"logN1h", 8}},
       "USER",
       closedForm(3, 100, 7, 5, 8, 0),
       0},
      {"SECONDLINE",
       "User",
       {{"Dir2segm", "Arbitrary tail"}, {"Dir3segm", "Aligned with second"}},
       {{"M0", 3}, {"S0", 100}, {"logN0", 7}, {"M1", 4}},
       "USER",
       closedForm(3, 100, 7, 4, 0, 4),
       0},
      {"LOGLIN",
       "LogA",
       {{"ADir2segm", "Default tail"}},
       {{"AM0", 3}, {"AlogA0", 12.164f}, {"AlogN0", 7}},
       "LOGA",
       closedForm(3, s0LogA, 7, 5, 0, 0),
       0},
      {"STOCH",
       "Stochastic",
       {{"SDir2segm", "Default tail"}},
       {{"SM0", 3}, {"SlogK0", 12.5f}, {"SSdlK0", 0.2f}, {"SlogN0", 7}},
       "STOCHASTIC",
       closedForm(3, s0Stoch, 7, 5, 0, 0),
       0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(create(c.name, c.form, c.values, c.choices), 0);
    EXPECT_NE(messages().find("SN-curve " + std::string(c.name) + " created"), std::string::npos);
    const auto stored = storedCurve(c.name);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->type, c.type);
    expectPar(*stored, c.expected);
    EXPECT_NEAR(stored->slk, c.slk, 1e-7);
    EXPECT_EQ(stored->thi, (std::array<float, 3>{0, 0, 0}));
  }
  // The figures the closed forms give.
  EXPECT_NEAR(closedForm(3, 100, 7, 5, 8, 5).s1, 63.0957, 1e-4);
  EXPECT_NEAR(closedForm(3, 100, 7, 5, 8, 5).logA2, 17.0, 1e-9);
  EXPECT_NEAR(s0LogA, 52.642, 1e-3);
  EXPECT_NEAR(storedCurve("STOCH")->par[3], 12.1f, 1e-5);
  // THREE has M1 = M2 = 5, so its slopes alone do not tell an arbitrary third segment from one
  // aligned with the second. The choices must therefore be stored as texts of their own.
  EXPECT_EQ(storedCurve("THREE")->choice2, "Arbitrary tail");
  EXPECT_EQ(storedCurve("THREE")->choice3, "Arbitrary tail");
}

// The values in the lines are Fortran G10.3 fields (gfortran writes 2.9 as
// "  2.90    ").
TEST_F(MocsncTest, InconsistentCurvesAreRefusedWithOneMessage) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> choices;
    std::vector<Value> values;
    std::vector<std::string> lines;
  };
  // T1 has 2.9 below M0 = 3. T2 has logN1 equal to logN0, which is already refused, and its line
  // says logN1 although the item is logN1h. T3 breaks four rules at once and must report all of
  // them, so the checking may not stop at the first.
  const std::vector<Case> cases = {
      {"T1",
       {{"Dir2segm", "Arbitrary tail"}, {"Dir3segm", "Arbitrary tail"}},
       {{"M0", 3}, {"S0", 100}, {"logN0", 7}, {"M1", 2.9f}, {"logN1", 8}, {"M2", 5}},
       {"Non-consistent value of M1       =   2.90     <= m0", "SN-curve T1 is NOT created"}},
      {"T2",
       {{"Dir2segm", "Arbitrary tail"}, {"Dir3segm", "Horisontal tail"}},
       {{"M0", 3}, {"S0", 100}, {"logN0", 7}, {"M1", 5}, {"logN1h", 7}},
       {"Non-consistent value of logN1    =   7.00     <= logN0", "SN-curve T2 is NOT created"}},
      {"T3",
       {{"Dir2segm", "Arbitrary tail"}, {"Dir3segm", "Arbitrary tail"}},
       {{"M0", 3}, {"S0", -1}, {"logN0", 7}, {"M1", 2}, {"logN1", 6}, {"M2", 1}},
       {"Non-consistent value of S0       =  -1.00", "Non-consistent value of logN1    =   6.00     <= logN0",
        "Non-consistent value of M1       =   2.00     <= m0", "Non-consistent value of M2       =   1.00     <= m1",
        "SN-curve T3 is NOT created"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(create(c.name, "User", c.values, c.choices), kMoCbkRefused);
    const std::string shown = messages();
    for (const std::string& line : c.lines) EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
    // One message: one severity mark for all its lines.
    EXPECT_EQ(shown.find("**"), shown.rfind("**")) << shown;
    EXPECT_FALSE(storedCurve(c.name).has_value());
  }
}

// M1 = M0 = 3 is the limit that must still pass, unlike logN1 = logN0. The stochastic slope of 0
// is given in SM0 but reported as M0.
TEST_F(MocsncTest, EqualSlopesPassAndStochasticNeedsAPositiveSlope) {
  EXPECT_EQ(create("EQUAL", "User", {{"M0", 3}, {"S0", 100}, {"logN0", 7}, {"M1", 3}},
                   {{"Dir2segm", "Arbitrary tail"}, {"Dir3segm", "Aligned with second"}}),
            0);
  messages();
  EXPECT_EQ(
      create("NOSLOPE", "Stochastic", {{"SM0", 0}, {"SlogK0", 12}, {"SlogN0", 7}}, {{"SDir2segm", "Default tail"}}),
      kMoCbkRefused);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Non-consistent value of M0       =   0.00"), std::string::npos) << shown;
  EXPECT_FALSE(storedCurve("NOSLOPE").has_value());
}

TEST_F(MocsncTest, NamesAndFormsThatCannotBeCreated) {
  addCurve("KEL-I", "LIBRARY-KELOLD");
  ASSERT_EQ(create("T1", "User", {{"M0", 3}, {"S0", 100}, {"logN0", 7}}, {{"Dir2segm", "Default tail"}}), 0);
  messages();
  struct Case {
    const char* name;
    const char* form;
    bool switchOn;
    const char* message;  // null: refused without a message
    int newTry;
  };
  const std::vector<Case> cases = {
      {"T1", "User", true, "SN curve T1 exists. Names must be unique. SN curve is NOT created.", 0},
      {"KEL-I", "User", true, nullptr, 0},
      {"T9", "Stochastic", false, "Stochastic curves are currently not allowed", 1},
      {"T9", "LIBRARY-ABS", true, "Library curves may not be created by the user", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.form);
    int on = c.switchOn ? 1 : 0;
    MOSNSW("SET", on);
    // The flag is reset for each case, or the 1 left by one refusal could pass for the result of
    // the next. Refusals of the form set it; refusals of an existing name leave it at 0.
    XSNTRY(0);
    // These are the values with which T1 was created above, so a refusal comes from the name or
    // the form and not from the numbers.
    EXPECT_EQ(create(c.name, c.form, {{"M0", 3}, {"S0", 100}, {"logN0", 7}}, {{"Dir2segm", "Default tail"}}),
              kMoCbkRefused);
    const std::string shown = messages();
    if (c.message == nullptr) {
      EXPECT_EQ(shown, "");
    } else {
      EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    }
    EXPECT_EQ(ZbXsNewTry(), c.newTry);
  }
  EXPECT_FALSE(storedCurve("T9").has_value());
}

TEST_F(MocsncTest, CreateDialogOpensWithTheDefaults) {
  struct Case {
    bool switchOn;
    const char* form;
    int validity;
  };
  // The switch decides the opening form, the validity of the Stochastic item and whether SlogN0
  // gets a value at all. The other defaults must be the same either way.
  for (const Case& c : {Case{true, "Stochastic", -1}, Case{false, "User", 0}}) {
    SCOPED_TRACE(c.form);
    int on = c.switchOn ? 1 : 0;
    MOSNSW("SET", on);
    ZbAiClear();
    dialog({"Stochastic", "M0", "S0", "logN0", "M1", "logN1", "M2", "logN1h", "AM0", "AlogA0"});
    ASSERT_EQ(call(MOCCRE, "Cre+SNC+Upd"), 0);
    EXPECT_EQ(text("Curvtype"), c.form);
    EXPECT_EQ(text("Descr"), "NONE");
    EXPECT_EQ(text("Dir2segm"), "Arbitrary tail");
    EXPECT_EQ(text("Dir3segm"), "Aligned with second");
    EXPECT_EQ(real("M0"), 3.0f);
    EXPECT_EQ(real("logN0"), 7.0f);
    EXPECT_EQ(real("M1"), 5.0f);
    EXPECT_EQ(real("AM0"), 3.0f);
    for (const char* ident : {"S0", "logN1", "M2", "logN1h", "AlogA0"}) EXPECT_TRUE(undefinedMark(ident)) << ident;
    EXPECT_EQ(validity("Stochastic"), c.validity);
    EXPECT_EQ(real("SlogN0").has_value(), c.switchOn);
  }
}

TEST_F(MocsncTest, ChangeShowsTheStoredCurveAndKeepsWhatTheDialogDoesNotGive) {
  ASSERT_EQ(create("S1", "Stochastic", {{"SM0", 3}, {"SlogK0", 12.5f}, {"SSdlK0", 0.2f}, {"SlogN0", 7}},
                   {{"SDir2segm", "Default tail"}, {"SDescr", "stochastic one"}}),
            0);
  ASSERT_EQ(create("L1", "LogA", {{"AM0", 3}, {"AlogA0", 12.164f}, {"AlogN0", 7}},
                   {{"ADir2segm", "Horisontal tail"}, {"SDescrL", "log-linear one"}, {"SDescr", "not this"}}),
            0);
  EXPECT_EQ(storedCurve("L1")->text, "log-linear one");
  ASSERT_EQ(load("S1"), 0);
  EXPECT_EQ(text("Curvtype"), "Stochastic");
  // The dialog shows 12.5 as it was entered, although the stored intercept is 12.1. Loading has to
  // add twice the deviation back, or an accept without edits would lower the curve again.
  EXPECT_NEAR(*real("SlogK0"), 12.5f, 1e-5);
  EXPECT_NEAR(*real("SSdlK0"), 0.2f, 1e-7);
  EXPECT_EQ(text("SDescr"), "stochastic one");
  // Values that are zero show as empty items.
  EXPECT_TRUE(undefinedMark("logN1h"));
  EXPECT_TRUE(undefinedMark("M2"));
  ASSERT_EQ(load("L1"), 0);
  EXPECT_EQ(text("Curvtype"), "Loga");
  EXPECT_EQ(text("SDescrL"), "log-linear one");
  EXPECT_EQ(text("ADir2segm"), "Horisontal tail");
  EXPECT_TRUE(undefinedMark("AM1"));
  EXPECT_EQ(load("NONE"), kMoCbkRefused);
  // A dialog that opens on a deleted curve's name still opens.
  ZbAiClear();
  dialog({"Stochastic"});
  putText("Name", "DELETED");
  EXPECT_EQ(call(MOCCRE, "Cha+SNC+Upd"), 0);
  EXPECT_EQ(validity("Stochastic"), -1);
  EXPECT_FALSE(text("Curvtype").has_value());
  // Without a name the dialog opens, but a choice must name a curve.
  ZbAiClear();
  dialog({"Name", "Stochastic"});
  EXPECT_EQ(call(MOCCRE, "Cha+SNC+Upd"), 0);
  EXPECT_EQ(validity("Stochastic"), -1);
  EXPECT_EQ(call(MOCCRE, "Cha+SNC+Nam+Upd"), kMoCbkRefused);
}

TEST_F(MocsncTest, ChangeStartsFromTheCurveOfTheAcceptedName) {
  // Two curves with their own thickness correction and deviation.
  ASSERT_EQ(create("A", "Stochastic", {{"SM0", 3}, {"SlogK0", 12.5f}, {"SSdlK0", 0.2f}, {"SlogN0", 7}},
                   {{"SDir2segm", "Default tail"}}),
            0);
  ASSERT_EQ(create("B", "User", {{"M0", 4}, {"S0", 80}, {"logN0", 6}}, {{"Dir2segm", "Default tail"}}), 0);
  // The thickness values are written straight into the row of A, since creation leaves them at
  // zero and the test needs values that differ between A and B.
  const auto [snc, nam] = ids("SNC.NAM");
  std::array<float, 3> thi = {1, 2, 3};
  int n = 3;
  RKRA1(JPUT, snc, row("SNC.NAM", "A"), ids("SNC.THI").second, thi, 3, n);
  // Loading B makes the curve last shown differ from the one accepted next. If CHANGE started from
  // the loaded curve, A would lose its 1, 2, 3 and take the zeros of B.
  ASSERT_EQ(load("B"), 0);
  // A journal replays an accept of A right after the update of B.
  ASSERT_EQ(accept("Cha+SNC+Acc", "A", "User", {{"M0", 3}, {"S0", 100}, {"logN0", 7}}, {{"Dir2segm", "Default tail"}}),
            0);
  EXPECT_EQ(storedCurve("A")->thi, (std::array<float, 3>{1, 2, 3}));
  EXPECT_EQ(storedCurve("A")->type, "USER");
  EXPECT_EQ(storedCurve("B")->thi, (std::array<float, 3>{0, 0, 0}));
  EXPECT_NE(messages().find("SN-curve A modified"), std::string::npos);
  EXPECT_EQ(
      accept("Cha+SNC+Acc", "MISSING", "User", {{"M0", 3}, {"S0", 100}, {"logN0", 7}}, {{"Dir2segm", "Default tail"}}),
      kMoCbkRefused);
}

// A registered routine is a plain function without a captured state, so it shares this static list
// with the test. The list outlives a single test and has to be cleared before use.
std::vector<std::string>& changedCurves() {
  static std::vector<std::string> names;
  return names;
}
// The name arrives as a character field with a length, so it is trimmed and copied into a string
// before the call returns.
void recordChange(FText name) { changedCurves().emplace_back(ftTrimmed(std::string_view(name.data(), name.size()))); }

TEST_F(MocsncTest, UncertaintyMakesAUserCurveStochasticAndKeepsItsParameters) {
  ASSERT_EQ(create("U1", "User", {{"M0", 3}, {"S0", 100}, {"logN0", 7}}, {{"Dir2segm", "Default tail"}}), 0);
  const auto before = storedCurve("U1");
  changedCurves().clear();
  IvRegister(ivRoutine(&recordChange), "SNMCSN", kIvConventionF77);
  ASSERT_EQ(load("U1"), 0);
  ASSERT_EQ(accept("Cha+SNC+Acc", "U1", "Uncertainty", {{"USdlK0", 0.3f}}), 0);
  const auto after = storedCurve("U1");
  EXPECT_EQ(after->type, "STOCHASTIC");
  EXPECT_NEAR(after->slk, 0.3f, 1e-7);
  // The comparison is exact on purpose. The Uncertainty form sets only the type and the deviation;
  // unlike the Stochastic form it does not lower logA0 by twice the deviation.
  EXPECT_EQ(after->par, before->par);
  EXPECT_NE(messages().find("SN-curve U1 modified"), std::string::npos);
  EXPECT_EQ(changedCurves(), (std::vector<std::string>{"U1"}));
}

TEST_F(MocsncTest, UnknownActionIsRefused) {
  EXPECT_EQ(call(MOCSNC, "Cre+SNC+Pck"), kMoCbkRefused);
  EXPECT_NE(messages().find("Callback to S/R MOCSNC is illegal. Action code:"), std::string::npos);
}

}  // namespace
}  // namespace liskavor
