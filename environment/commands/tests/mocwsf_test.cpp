// CREATE and CHANGE WAVE-SPREADING-FUNCTION: what is stored for each type,
// what the CHANGE dialog shows, and the refusals.
#include <cmath>
#include <numbers>

#include "environment/commands/tests/command_fixture.h"

namespace liskavor {
namespace {

class MocwsfTest : public CommandTest {
 protected:
  // An absent power or an empty list leaves its item out altogether, which is how the refusal test
  // gives a user table without directions. The status is returned unchecked, so callers can expect
  // either outcome.
  int store(const char* action, const char* name, const char* type, std::optional<int> power,
            const std::vector<float>& dirs, const std::vector<float>& weights, const char* descr = "spread") {
    ZbAiClear();
    putText("Name", name);
    putText("Descr", descr);
    putText("Type", type);
    if (power) putInt("Power", *power);
    if (!dirs.empty()) putReals("Dir", dirs);
    if (!weights.empty()) putReals("Weight", weights);
    return call(MOCCRE, action);
  }

  // The dialog is opened before the name is put, so the opening defaults, Cosine Power with power
  // 2, are already there when the function is loaded. Loading must replace them and not only add
  // its own values.
  int load(const char* name) {
    ZbAiClear();
    EXPECT_EQ(call(MOCCRE, "Cha+WSF+Upd"), 0);
    putText("Name", name);
    return call(MOCCRE, "Cha+WSF+Nam+Upd");
  }

  struct Stored {
    std::string type;
    std::vector<std::string> texts;
    std::vector<int> scl;
    float par = 0;
    std::vector<float> frq, amp;
  };
  // Reads a function back past the dialog. MOFNCD gives the type, the parameter and three texts
  // packed in fields of 72 characters, which are cut apart and trimmed; MOFUNG gives the table.
  static Stored stored(const char* name) {
    Stored s;
    FixedText<16> typ;
    std::array<char, 3 * 72> txt;
    txt.fill(' ');
    std::array<int, 2> scl{};
    std::array<float, 1> par{};
    int npar = 1, status = 0;
    MOFNCD("GET", name, typ.span(), RkTexts{FText(txt.data(), txt.size()), 72}, scl, npar, par, status);
    EXPECT_EQ(status, 0) << name;
    s.type = typ.str();
    for (int i = 0; i < 3; ++i) s.texts.emplace_back(ftTrimmed(std::string_view(txt.data() + 72 * i, 72)));
    s.scl.assign(scl.begin(), scl.end());
    s.par = par[0];
    // The room matches the 201 directions that the dialog can take back. A longer table, such as
    // WIDE with 202, must not be read through here.
    std::vector<float> x(201), y(201);
    int n = 0;
    MOFUNG(name, n, x, y, status);
    s.frq.assign(x.begin(), x.begin() + n);
    s.amp.assign(y.begin(), y.begin() + n);
    return s;
  }

  static float radians(double degrees) { return static_cast<float>(degrees * std::numbers::pi / 180.0); }
};

TEST_F(MocwsfTest, BothDialogsOpenWithCosinePowerTwo) {
  for (const char* action : {"Cre+WSF+Upd", "Cha+WSF+Upd"}) {
    SCOPED_TRACE(action);
    ZbAiClear();
    ASSERT_EQ(call(MOCCRE, action), 0);
    EXPECT_EQ(text("Type"), "Cosine Power");
    EXPECT_EQ(integer("Power"), 2);
    for (const char* ident : {"Descr", "Dir", "Weight"}) EXPECT_TRUE(undefinedMark(ident)) << ident;
  }
}

// The directions go in as 30, -30, 0 with weights 1, 2, 3 and must come out as -30, 0, 30 with 2,
// 3, 1: sorting moves each weight along with its direction. The parameter of a user table is its
// number of directions.
TEST_F(MocwsfTest, UserTableIsStoredSortedInRadiansAndShownInDegrees) {
  ASSERT_EQ(store("Cre+WSF+Acc", "USR1", "User Defined", std::nullopt, {30, -30, 0}, {1, 2, 3}), 0);
  const Stored s = stored("USR1");
  EXPECT_EQ(s.type, "WAV-SPR-USER");
  EXPECT_EQ(s.texts, (std::vector<std::string>{"spread", "Wave direction", "Density"}));
  EXPECT_EQ(s.scl, (std::vector<int>{1, 1}));
  EXPECT_EQ(s.par, 3.0f);
  ASSERT_EQ(s.frq.size(), 3u);
  const std::vector<double> degrees = {-30, 0, 30};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(s.frq[i], radians(degrees[i]), 1e-6) << i;
  EXPECT_EQ(s.amp, (std::vector<float>{2, 3, 1}));

  ASSERT_EQ(load("USR1"), 0);
  EXPECT_EQ(text("Type"), "User Defined");
  // The opening of the dialog had put 2 here, so the mark shows that loading a table removes the
  // cosine default.
  EXPECT_TRUE(undefinedMark("Power"));
  EXPECT_EQ(text("Descr"), "spread");
  const std::vector<float> shown = reals("Dir");
  ASSERT_EQ(shown.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(shown[i], degrees[i], 1e-4) << i;
  EXPECT_EQ(reals("Weight"), (std::vector<float>{2, 3, 1}));
}

TEST_F(MocwsfTest, CosinePowerIsStoredAsARealAndShownAsAnInteger) {
  ASSERT_EQ(store("Cre+WSF+Acc", "COS4", "Cosine Power", 4, {}, {}), 0);
  const Stored s = stored("COS4");
  EXPECT_EQ(s.type, "WAV-SPR-COS");
  EXPECT_EQ(s.par, 4.0f);
  ASSERT_EQ(load("COS4"), 0);
  EXPECT_EQ(text("Type"), "Cosine Power");
  EXPECT_EQ(integer("Power"), 4);
  EXPECT_TRUE(undefinedMark("Dir"));
  // CHANGE to a table and back.
  ASSERT_EQ(store("Cha+WSF+Acc", "COS4", "User", std::nullopt, {10}, {1}), 0);
  EXPECT_EQ(stored("COS4").type, "WAV-SPR-USER");
  // The type is also accepted in a short form and in lower case, as "User" above and "cos" here.
  // The power replaces the direction count that the table kept in the same parameter.
  ASSERT_EQ(store("Cha+WSF+Acc", "COS4", "cos", 6, {}, {}), 0);
  EXPECT_EQ(stored("COS4").par, 6.0f);
}

TEST_F(MocwsfTest, RefusalsLeaveTheTableAsItWas) {
  ASSERT_EQ(store("Cre+WSF+Acc", "KEEP", "User Defined", std::nullopt, {-10, 10}, {1, 1}), 0);
  addFunction("PDPM1", "WAV-SHA-PM");
  messages();
  struct Case {
    const char* action;
    const char* name;
    const char* type;
    std::vector<float> dirs;
    std::vector<std::string> lines;  // empty: refused without a message
  };
  // A power of 2 goes with every row, so the cosine rows fail on the name alone. A CREATE on a
  // taken name is refused whatever type the function has. The last two rows, a CHANGE of a missing
  // function and an unknown type, are refused in silence. Names in the lines are padded with
  // blanks, hence the uneven gaps.
  const std::vector<Case> cases = {
      {"Cre+WSF+Acc",
       "NEW",
       "User Defined",
       {},
       {"No wave directions specified", "The wave spreading function is not stored"}},
      {"Cha+WSF+Acc",
       "KEEP",
       "User Defined",
       {},
       {"No wave directions specified", "The wave spreading function is not stored"}},
      {"Cre+WSF+Acc",
       "PDPM1",
       "Cosine Power",
       {},
       {"Function PDPM1        already exists", "as function type: WAV-SHA-PM"}},
      {"Cre+WSF+Acc",
       "KEEP",
       "Cosine Power",
       {},
       {"Function KEEP         already exists", "as function type: WAV-SPR-USER"}},
      {"Cha+WSF+Acc", "MISSING", "Cosine Power", {}, {}},
      {"Cre+WSF+Acc", "NEW", "Gaussian", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " " + c.name);
    EXPECT_EQ(store(c.action, c.name, c.type, 2, c.dirs, {}), kMoCbkRefused);
    const std::string shown = messages();
    if (c.lines.empty()) {
      EXPECT_EQ(shown, "");
    }
    for (const std::string& line : c.lines) EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
  }
  EXPECT_EQ(row("FUN.NAM", "NEW"), -1);
  EXPECT_EQ(row("FUN.NAM", "MISSING"), -1);
  EXPECT_EQ(stored("KEEP").frq.size(), 2u);
  EXPECT_EQ(stored("PDPM1").type, "WAV-SHA-PM");
}

TEST_F(MocwsfTest, NameAcceptAndLoadTellOtherFunctionsApart) {
  addFunction("PDPM1", "WAV-SHA-PM");
  struct Case {
    const char* action;
    const char* name;
    int status;
    std::vector<std::string> lines;
    int newTry;
  };
  // The name step only tests, so FRESH passes without a message. A function of another type asks
  // for a new try in both dialogs, while a missing function is reported with the flag left at 0.
  const std::vector<Case> cases = {
      {"Cre+WSF+Nam+Acc", "FRESH", 0, {}, 0},
      {"Cre+WSF+Nam+Acc", "PDPM1", 1, {"Function PDPM1        already exists", "as function type: WAV-SHA-PM"}, 1},
      {"Cha+WSF+Nam+Upd", "PDPM1", 1, {"Function PDPM1        already exists", "as function type: WAV-SHA-PM"}, 1},
      {"Cha+WSF+Nam+Upd", "GONE", 1, {"Wave spreading function GONE     does not exist"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " " + c.name);
    XSNTRY(0);
    ZbAiClear();
    putText("Name", c.name);
    EXPECT_EQ(call(MOCCRE, c.action), c.status);
    const std::string shown = messages();
    if (c.lines.empty()) {
      EXPECT_EQ(shown, "");
    }
    for (const std::string& line : c.lines) EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
    EXPECT_EQ(ZbXsNewTry(), c.newTry);
  }
}

TEST_F(MocwsfTest, ChangeListsSpreadingFunctionsAndRefusesTablesItCannotShow) {
  addFunction("PDPM1", "WAV-SHA-PM");
  addFunction("COS2", "WAV-SPR-COS", {2});
  // A stored table of 202 directions, more than the dialog can take back.
  addFunction("WIDE", "WAV-SPR-USER", {202});
  std::vector<float> x(202), y(202, 1.0f);
  // The directions run evenly from -90 degrees at i = 0 to +90 at i = 201, in steps of 180 / 201
  // degrees, and are stored in radians.
  for (int i = 0; i < 202; ++i) x[static_cast<std::size_t>(i)] = radians(-90.0 + 180.0 * i / 201.0);
  int status = 0;
  MOFUNP("WIDE", 202, x, y, status);
  ASSERT_EQ(status, 0);
  ZbAiClear();
  ASSERT_EQ(call(MOCCRE, "Cha+WSF+Nam+Fil"), 0);
  // PDPM1 is left out because it is a wave shape. WIDE is listed although choosing it is refused
  // just below.
  EXPECT_EQ(texts("Name", 8), (std::vector<std::string>{"COS2", "WIDE"}));
  EXPECT_EQ(load("WIDE"), kMoCbkRefused);
  EXPECT_NE(messages().find("at most 201 directions can be changed"), std::string::npos);
  EXPECT_EQ(call(MOCWSF, "Cha+WSF+Pck"), kMoCbkRefused);
  EXPECT_NE(messages().find("Callback to S/R MOCWSF is illegal. Action code:"), std::string::npos);
}

}  // namespace
}  // namespace liskavor
