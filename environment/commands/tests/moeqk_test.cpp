// Earthquake spectra and damping functions, their assignment to global
// directions, individual waves of deterministic directions and the
// thickness correction of S-N curves.
#include <cmath>

#include "environment/commands/tests/command_fixture.h"

namespace liskavor {
namespace {

// Creates earthquake functions through the dialog and reads the stored row and its table back
// through MOFNCD and MOFUNG, so a test compares what was typed with what is held in the model.
class MoeqkTest : public CommandTest {
 protected:
  struct Function {
    std::string type;
    std::vector<std::string> texts;
    float par = 0;
    std::vector<float> frq, amp;
  };
  // Gives nullopt when FUN.NAM has no row of that name, so a test must check the result, or know
  // that the row exists, before using it.
  static std::optional<Function> function(const char* name) {
    if (row("FUN.NAM", name) < 0) return std::nullopt;
    Function s;
    FixedText<16> typ;
    // Three texts of 72 characters lie back to back in one blank-filled buffer; text i starts at
    // 72 * i and is trimmed below.
    std::array<char, 3 * 72> txt;
    txt.fill(' ');
    std::array<int, 2> scl{};
    std::array<float, 1> par{};
    int npar = 1, status = 0;
    MOFNCD("GET", name, typ.span(), RkTexts{FText(txt.data(), txt.size()), 72}, scl, npar, par, status);
    s.type = typ.str();
    for (int i = 0; i < 3; ++i) s.texts.emplace_back(ftTrimmed(std::string_view(txt.data() + 72 * i, 72)));
    s.par = par[0];
    std::vector<float> x(201), y(201);
    int n = 0;
    MOFUNG(name, n, x, y, status);
    // The vectors have room for 201 points, and the count n returned by MOFUNG cuts them down. A
    // function without a table, such as constant damping, therefore comes back with empty vectors.
    s.frq.assign(x.begin(), x.begin() + n);
    s.amp.assign(y.begin(), y.begin() + n);
    return s;
  }
  // Returns the status of the create call, 0 when the function is stored and 1 when it is refused.
  // The routine becomes the middle of the action code, for example "EqS" gives "Cre+EqS+Acc".
  int create(const char* routine, const char* name, const char* type, std::vector<float> frq,
             std::vector<float> val, std::optional<float> coeff = std::nullopt) {
    ZbAiClear();
    putText("Name", name);
    putText("Descr", "quake");
    putText("Type", type);
    // An empty vector leaves the field unset instead of sending an empty list. The refusal tests
    // rely on this to leave out the frequencies.
    if (!frq.empty()) putReals("Freq", frq);
    if (!val.empty()) putReals("Value", val);
    if (coeff) putReal("Coeff", *coeff);
    return call(MOCCRE, std::string("Cre+") + routine + "+Acc");
  }
};

TEST_F(MoeqkTest, SpectraAndDampingAreStoredSortedByFrequency) {
  // The frequencies are given out of order, and each value must move with its own frequency: 0.5
  // keeps 5, 1 keeps 10 and 2 keeps 20.
  ASSERT_EQ(create("EqS", "EQ1", "Acceleration", {2.0f, 0.5f, 1.0f}, {20, 5, 10}), 0);
  auto s = function("EQ1");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->type, "EQU-SPC-ACC");
  EXPECT_EQ(s->texts, (std::vector<std::string>{"quake", "Angular frequency", "Density"}));
  EXPECT_EQ(s->par, 3.0f);
  EXPECT_EQ(s->frq, (std::vector<float>{0.5f, 1.0f, 2.0f}));
  EXPECT_EQ(s->amp, (std::vector<float>{5, 10, 20}));
  // The type may be shortened and written in lower case: "vel" is stored as the velocity spectrum
  // type.
  ASSERT_EQ(create("EqS", "EQ2", "vel", {1}, {7}), 0);
  EXPECT_EQ(function("EQ2")->type, "EQU-SPC-VEL");

  // Constant damping takes a coefficient and no frequencies. The coefficient ends up in the
  // function's parameter, and its table stays empty.
  ASSERT_EQ(create("EqD", "DC", "Constant", {}, {}, 0.05f), 0);
  s = function("DC");
  EXPECT_EQ(s->type, "EQU-DMP-CON");
  EXPECT_EQ(s->par, 0.05f);
  EXPECT_TRUE(s->frq.empty());
  ASSERT_EQ(create("EqD", "DF", "Frequency Dependent", {3, 1}, {0.3f, 0.1f}), 0);
  s = function("DF");
  EXPECT_EQ(s->type, "EQU-DMP-FRQ");
  EXPECT_EQ(s->frq, (std::vector<float>{1, 3}));
  EXPECT_EQ(s->amp, (std::vector<float>{0.1f, 0.3f}));

  // On update each dialog proposes its own default type and marks the table fields as undefined.
  // The fields are cleared first, so these values come from the update itself.
  for (auto [routine, type] : {std::pair{"EqS", "Displacement"}, std::pair{"EqD", "Constant"}}) {
    ZbAiClear();
    ASSERT_EQ(call(MOCCRE, std::string("Cre+") + routine + "+Upd"), 0);
    EXPECT_EQ(text("Type"), type);
    EXPECT_TRUE(undefinedMark("Freq"));
    EXPECT_TRUE(undefinedMark("Value"));
  }
}

TEST_F(MoeqkTest, EarthquakeRefusals) {
  addFunction("SPR1", "WAV-SPR-COS");
  struct Case {
    const char* what;
    const char* routine;
    const char* name;
    const char* type;
    std::vector<const char*> lines;
  };
  // An empty list of lines means that the refusal must come without a message. The last two cases
  // lack frequencies as well, yet must not report it, so the name and the type have to be tested
  // before the frequencies.
  const Case cases[] = {
      {"spectrum without frequencies", "EqS", "E1", "Displacement",
       {"No wave frequencies specified. The\n", "earthquake spectrum is not stored"}},
      {"damping without frequencies", "EqD", "E1", "Frequency Dependent",
       {"No wave frequencies specified. The\n", "earthquake damping function is not stored"}},
      {"existing name", "EqS", "SPR1", "Displacement", {}},
      {"unknown type", "EqD", "E1", "Sometimes", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The row count and the type of SPR1 are compared after each refusal, which shows that neither
    // a new row nor a changed one is left behind.
    const int rows = rowCount("FUN");
    EXPECT_EQ(create(c.routine, c.name, c.type, {}, {}), 1);
    const std::string shown = messages();
    for (const char* line : c.lines) EXPECT_NE(shown.find(line), std::string::npos) << shown;
    // Searching for no lines would pass whatever was shown, so silence is tested on its own.
    // Calling messages() also takes the texts away, which keeps one case from seeing those of the
    // case before.
    if (c.lines.empty()) {
      EXPECT_EQ(shown, "");
    }
    EXPECT_EQ(rowCount("FUN"), rows);
    EXPECT_EQ(function("SPR1")->type, "WAV-SPR-COS");
  }
  // The name action checks the name before the rest is filled in. A taken name is refused together
  // with the type of the function that holds it, even when that type is not an earthquake one, and
  // a free name is accepted.
  for (const char* routine : {"EqS", "EqD"}) {
    ZbAiClear();
    putText("Name", "SPR1");
    EXPECT_EQ(call(MOCCRE, std::string("Cre+") + routine + "+Nam+Acc"), 1);
    const std::string shown = messages();
    EXPECT_NE(shown.find("Function SPR1         already exists"), std::string::npos) << shown;
    EXPECT_NE(shown.find("as function type: WAV-SPR-COS"), std::string::npos) << shown;
    putText("Name", "FREE");
    EXPECT_EQ(call(MOCCRE, std::string("Cre+") + routine + "+Nam+Acc"), 0);
  }
  // The unknown last part gets past the command routing and is refused by MOCEQS, whose name
  // appears in the message.
  EXPECT_EQ(call(MOCCRE, "Cre+EqS+Zzz"), 1);
  EXPECT_NE(messages().find("Callback to S/R MOCEQS is illegal. Action code:"), std::string::npos);
}

TEST_F(MoeqkTest, AssignmentsWithoutTheirTablesAreRefused) {
  struct Case {
    const char* action;
    const char* table;
  };
  // Spectrum and damping assignments share the table EQD, so both ask for it. The individual waves
  // need DWD, for filling and updating the dialog as well as for accepting it.
  const Case cases[] = {
      {"Ass+EqD+Acc", "EQD"}, {"Ass+EqS+Acc", "EQD"}, {"Ass+EqS+Nam+Upd", "EQD"},
      {"Ass+IWa+Acc", "DWD"}, {"Ass+IWa+Dir+Fil", "DWD"}, {"Ass+IWa+Dir+Upd", "DWD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    ZbAiClear();
    // The inputs of all the tested dialogs are filled in for each case, so that a missing field
    // cannot be the reason for the refusal.
    putText("GloDir", "X");
    putText("DmpNam", "D");
    putText("SpcNam", "S");
    putReal("Scale", 2);
    putReal("WavDir", 0);
    putText("Distr", "Linear");
    putReal("Total", 10);
    const int funRows = rowCount("FUN");
    EXPECT_EQ(call(MOCASS, c.action), 1);
    EXPECT_NE(messages().find(std::string("The model has no table ") + c.table + ":"), std::string::npos);
    EXPECT_EQ(rowCount("FUN"), funRows);
  }
}

// A model that also holds the earthquake assignments (EQD) and the
// deterministic wave directions with their individual waves (DWD).
class PreparedModelTest : public MoeqkTest {
 protected:
  // The tables of the base model are defined first and the two extra ones are added to them, so
  // the function commands keep working in these tests.
  void defineTables() override {
    MoeqkTest::defineTables();
    // A key field passes 0 and 1000 where a plain field passes JNONE. RKFLD is given no table id,
    // so the fields of a table are defined right after its RKTAB, before the next table is
    // started.
    const auto field = [](const char* name, int kind, int lsfld, bool key = false) {
      int idfld = 0;
      int iktab = key ? 0 : JNONE;
      RKFLD(idfld, FixedText<16>(name).view(), kind, iktab, key ? 1000 : JNONE, JNONE, lsfld,
            FixedText<72>(name).view());
    };
    int idtab = 0;
    RKTAB(idtab, FixedText<16>("EQD").view(), JINIT, FixedText<72>("Earthquake assignments").view());
    field("EQD.NAM", JCKEY, 8, true);
    field("EQD.DMP", JCVAF, 8);
    field("EQD.SPC", JCVAF, 8);
    field("EQD.SCL", JRVAR, JNONE);
    idtab = 0;
    RKTAB(idtab, FixedText<16>("DWD").view(), JINIT, FixedText<72>("Deterministic wave directions").view());
    field("DWD.DIR", JIKEY, JNONE, true);
    field("DWD.ANG", JRVAR, JNONE);
    field("DWD.DIS", JCVAF, 72);
    field("DWD.HGT", JRARV, JNONE);
    field("DWD.OCC", JRARV, JNONE);
  }
  // Adds a direction with its wave heights but without occurrences. Both arrays get the same
  // length when the record is made, one occurrence for each height. The tests pass the heights in
  // descending order, as the first one is the reference height.
  static void addDirection(float degrees, std::vector<float> heights) {
    const auto [dwd, dir] = ids("DWD.DIR");
    const int n = static_cast<int>(heights.size());
    const int sizes[] = {n, n};
    const int fields[] = {ids("DWD.HGT").second, ids("DWD.OCC").second};
    int iarec = -1, status = 0;
    RKRECV(dwd, 2, sizes, fields, iarec, status);
    ASSERT_EQ(status, 0);
    // The key is the angle in hundredths of a degree plus 36000, which keeps it positive for
    // angles above -360: -30 degrees gives 33000 and 90 degrees gives 45000. The lookup in
    // occurrences() must use the same formula.
    int key = static_cast<int>(std::lround(degrees * 100.0)) + 36000;
    RKIV1(JPUT, dwd, iarec, dir, key);
    // The key counts in degrees, but the angle field holds radians.
    float angle = static_cast<float>(degrees * 3.14159265358979 / 180.0);
    RKRV1(JPUT, dwd, iarec, ids("DWD.ANG").second, angle);
    int m = n;
    RKRA1(JPUT, dwd, iarec, ids("DWD.HGT").second, heights, n, m);
  }
  static std::vector<float> occurrences(float degrees) {
    const auto [dwd, dir] = ids("DWD.DIR");
    int position = 0, iarec = -1;
    RKKEYI(dwd, dir, static_cast<int>(std::lround(degrees * 100.0)) + 36000, position, iarec);
    // Room for 10 values is offered to the read, and the vector is then cut to the n values that
    // were found. A test direction with more than 10 heights would need a larger buffer here.
    std::vector<float> v(10);
    int n = 0;
    RKRA1(JGET, dwd, iarec, ids("DWD.OCC").second, v, 10, n);
    v.resize(static_cast<std::size_t>(n));
    return v;
  }
  // The linear distribution is given by a total and the piecewise one by a vector of occurrences.
  // What is left out stays unset in the dialog.
  int assign(float degrees, const char* distr, std::optional<float> total, std::vector<float> occ = {}) {
    ZbAiClear();
    putReal("WavDir", degrees);
    putText("Distr", distr);
    if (total) putReal("Total", *total);
    if (!occ.empty()) putReals("OccVec", occ);
    return call(MOCASS, "Ass+IWa+Acc");
  }
};

TEST_F(PreparedModelTest, LinearAndPiecewiseDistributions) {
  addDirection(0.0f, {10, 5, 0});
  addDirection(90.0f, {4, 2});
  ASSERT_EQ(assign(0.0f, "Linear", 1000.0f), 0);
  // 1000 - 10^((1 - H/H1) log10 1000): 1000, 1000 - sqrt(1000), 0.
  const std::vector<float> linear = occurrences(0.0f);
  ASSERT_EQ(linear.size(), 3u);
  EXPECT_NEAR(linear[0], 1000.0f, 1e-3);
  // Height 5 is half the first height, so the exponent is 0.5 * 3 = 1.5 and the result 1000 -
  // 31.62 = 968.38.
  EXPECT_NEAR(linear[1], 1000.0 - std::sqrt(1000.0), 1e-3);
  EXPECT_NEAR(linear[2], 0.0f, 1e-3);
  EXPECT_NE(messages().find("updated"), std::string::npos);
  // With a total below 1 the formula goes negative, at half height 0.5 - 0.707 = -0.207. Zeros are
  // expected instead, and they replace the values stored before.
  ASSERT_EQ(assign(0.0f, "Linear", 0.5f), 0);
  EXPECT_EQ(occurrences(0.0f), (std::vector<float>{0, 0, 0}));

  ASSERT_EQ(assign(90.0f, "Piecewise", std::nullopt, {100, 40}), 0);
  EXPECT_EQ(occurrences(90.0f), (std::vector<float>{100, 40}));
  // Takes away the messages of the accepted assignments, so that the text searched below belongs
  // to the refused one.
  messages();
  // Equal neighbours are refused too: the cumulative occurrences must fall strictly from one
  // height to the next.
  EXPECT_EQ(assign(90.0f, "Piecewise", std::nullopt, {100, 100}), 1);
  const std::string shown = messages();
  EXPECT_NE(shown.find("is greater than"), std::string::npos) << shown;
  EXPECT_NE(shown.find("is NOT updated since occurrences not descending."), std::string::npos) << shown;
  EXPECT_NE(shown.find("Cumulative distribution must be specified."), std::string::npos) << shown;
  // The refused values have not touched the row, which still holds the earlier 100 and 40.
  EXPECT_EQ(occurrences(90.0f), (std::vector<float>{100, 40}));

  // The CHANGE side of the dialog shows what is stored.
  ZbAiClear();
  putReal("WavDir", 90.0f);
  ASSERT_EQ(call(MOCASS, "Ass+IWa+Dir+Upd"), 0);
  // The distribution comes back in capitals, not as it was typed.
  EXPECT_EQ(text("Distr"), "PIECEWISE");
  // No total was given for this direction. The 100 shown equals its first occurrence, the largest
  // one.
  EXPECT_EQ(real("Total"), 100.0f);
  EXPECT_EQ(reals("OccVec"), (std::vector<float>{100, 40}));
  EXPECT_EQ(validity("OccVec"), -1);
  ZbAiClear();
  putReal("WavDir", 90.0f);
  // This action fills OccVec with labels instead of numbers, one for each wave height, and the
  // first label names the first height, 4.
  ASSERT_EQ(call(MOCASS, "Ass+IWa+Occ+Fil"), 0);
  const auto labels = texts("OccVec", 36);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].substr(0, 26), "Number of waves with H <= ");
  EXPECT_NE(labels[0].find('4'), std::string::npos);

  // A first height of 0 has nothing to scale by.
  addDirection(45.0f, {0, 0});
  EXPECT_EQ(assign(45.0f, "Linear", 100.0f), 1);
  EXPECT_NE(messages().find("is not above 0"), std::string::npos);
  // No direction of 33 degrees was added, so its key finds no row.
  EXPECT_EQ(assign(33.0f, "Linear", 100.0f), 1);
  EXPECT_NE(messages().find("does not exist"), std::string::npos);
}

TEST_F(PreparedModelTest, DirectionsAreOfferedOnlyWhenThereAreSome) {
  ZbAiClear();
  EXPECT_EQ(call(MOCASS, "Ass+IWa+Dir+Fil"), 1);
  EXPECT_NE(messages().find("No deterministic wave directions exist"), std::string::npos);
  // The update is refused for the same reason as the fill, although a direction has been typed in.
  putReal("WavDir", 0.0f);
  EXPECT_EQ(call(MOCASS, "Ass+IWa+Dir+Upd"), 1);
  EXPECT_NE(messages().find("No deterministic wave directions exist"), std::string::npos);
  addDirection(90.0f, {4, 2});
  addDirection(-30.0f, {4, 2});
  ZbAiClear();
  ASSERT_EQ(call(MOCASS, "Ass+IWa+Dir+Fil"), 0);
  // The directions come in ascending order, although 90 was added before -30.
  EXPECT_EQ(reals("WavDir"), (std::vector<float>{-30.0f, 90.0f}));
  ASSERT_EQ(call(MOCASS, "Ass+IWa+Upd"), 0);
  EXPECT_EQ(validity("OccVec"), 0);
  // A direction without occurrences shows none.
  ZbAiClear();
  putReal("WavDir", -30.0f);
  ASSERT_EQ(call(MOCASS, "Ass+IWa+Dir+Upd"), 0);
  EXPECT_TRUE(undefinedMark("Total"));
  EXPECT_TRUE(undefinedMark("OccVec"));
}

// Damping and spectrum of a global direction share one row. Whichever is assigned first makes the
// row, and the other must then fill in its own part and keep the rest.
TEST_F(PreparedModelTest, EarthquakeAssignmentsMakeTheirRow) {
  ZbAiClear();
  putText("GloDir", "X");
  putText("DmpNam", "DAMP1");
  ASSERT_EQ(call(MOCASS, "Ass+EqD+Acc"), 0);
  const auto [eqd, nam] = ids("EQD.NAM");
  const int iarec = row("EQD.NAM", "X");
  ASSERT_GE(iarec, 0);
  // The binding by value: clang before 16 cannot capture a structured
  // binding.
  const auto fieldText = [&, eqd = eqd](const char* field) {
    FixedText<8> t;
    int nchr = 8;
    RKCV1(JGET, eqd, iarec, ids(field).second, t.span(), nchr);
    return t.str();
  };
  float scale = 0;
  RKRV1(JGET, eqd, iarec, ids("EQD.SCL").second, scale);
  EXPECT_EQ(fieldText("EQD.DMP"), "DAMP1");
  // The spectrum has not been assigned yet, so the new row holds a placeholder that fills the
  // eight characters of the field, and a scale of 1.
  EXPECT_EQ(fieldText("EQD.SPC"), "UNDEFINE");
  EXPECT_EQ(scale, 1.0f);
  ZbAiClear();
  putText("GloDir", "X");
  putText("SpcNam", "EQ1");
  putReal("Scale", 2.5f);
  ASSERT_EQ(call(MOCASS, "Ass+EqS+Acc"), 0);
  // The same record number shows that the second assignment found the row of X and made no second
  // one.
  EXPECT_EQ(row("EQD.NAM", "X"), iarec);
  EXPECT_EQ(fieldText("EQD.SPC"), "EQ1");
  EXPECT_EQ(fieldText("EQD.DMP"), "DAMP1");
  ZbAiClear();
  putText("GloDir", "X");
  ASSERT_EQ(call(MOCASS, "Ass+EqS+Nam+Upd"), 0);
  EXPECT_EQ(real("Scale"), 2.5f);
  // The fields are not cleared here, so the 2.5 of X is still in the dialog. Y has no row, and the
  // update must bring the scale back to 1.
  putText("GloDir", "Y");
  ASSERT_EQ(call(MOCASS, "Ass+EqS+Nam+Upd"), 0);
  EXPECT_EQ(real("Scale"), 1.0f);
}

// The curve stores three numbers, reference thickness, cut-off thickness and exponent, but not the
// class that was chosen. The class shown on reading back is derived from these numbers, so it can
// differ from the one given.
TEST_F(MoeqkTest, ThicknessCorrectionsReadBackByClass) {
  addCurve("T1", "USER");
  struct Case {
    const char* tcorr;
    std::array<float, 3> given;
    std::array<float, 3> stored;
    const char* shown;
    const char* message;
  };
  // Arbitrary values of 25, 25 and 0.25 read back as a standard T curve, while a cut-off of 24
  // keeps them arbitrary. The standard class uses just the reference: 32 is stored as 32, 32 and
  // 0.25, and 0 means no correction. None stores zeros whatever the other fields hold.
  const Case cases[] = {
      {"Arbitrary", {25, 25, 0.25f}, {25, 25, 0.25f}, "Standard T curve", "Thickness correction assigned to SN-curve T1"},
      {"Arbitrary", {25, 24, 0.25f}, {25, 24, 0.25f}, "Arbitrary", "Thickness correction"},
      {"Standard T curve", {32, 0, 0}, {32, 32, 0.25f}, "Standard T curve", "Thickness correction"},
      {"Standard T curve", {0, 0, 0}, {0, 0, 0}, "None", "Thickness correction"},
      {"None", {25, 25, 0.25f}, {0, 0, 0}, "None", "No thickness correction assigned to SN-curve T1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tcorr) + " " + std::to_string(c.given[1]));
    ZbAiClear();
    putText("Name", "T1");
    putText("Tcorr", c.tcorr);
    // The standard and the arbitrary class have separate fields for the reference thickness. Both
    // get the same number, so the case works with either class.
    putReal("ThickRefStdT", c.given[0]);
    putReal("ThickRef", c.given[0]);
    putReal("ThickCut", c.given[1]);
    putReal("Exponent", c.given[2]);
    ASSERT_EQ(call(MOCASS, "Ass+SNT+Acc"), 0);
    EXPECT_NE(messages().find(c.message), std::string::npos);
    EXPECT_EQ(storedCurve("T1")->thi, c.stored);
    ZbAiClear();
    putText("Name", "T1");
    ASSERT_EQ(call(MOCASS, "Ass+SNT+Upd"), 0);
    EXPECT_EQ(text("Tcorr"), c.shown);
    // A reference of 0 means no correction, and both thickness fields must then be marked
    // undefined instead of showing 0.
    if (c.stored[0] > 0) {
      EXPECT_EQ(real("ThickRef"), c.stored[0]);
      EXPECT_EQ(real("ThickRefStdT"), c.stored[0]);
    } else {
      EXPECT_TRUE(undefinedMark("ThickRef"));
      EXPECT_TRUE(undefinedMark("ThickRefStdT"));
    }
  }
  ZbAiClear();
  // Without a curve name the update still succeeds and offers None.
  ASSERT_EQ(call(MOCASS, "Ass+SNT+Upd"), 0);
  EXPECT_EQ(text("Tcorr"), "None");
  putText("Name", "NOCURVE");
  putText("Tcorr", "None");
  EXPECT_EQ(call(MOCASS, "Ass+SNT+Acc"), 1);
  std::string shown = messages();
  EXPECT_NE(shown.find("NOCURVE is not an SN curve"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Cannot access thickness correction for NOCURVE"), std::string::npos) << shown;
  // MOTSNC is called directly here, since an unknown action is a mistake in the calling code. It
  // answers with status -2 and names both the action and the curve in its message.
  std::array<float, 3> thi{};
  int status = 0;
  MOTSNC("MOVE", "T1", thi, status);
  EXPECT_EQ(status, -2);
  shown = messages();
  EXPECT_NE(shown.find("PROGRAMMING ERROR: Illegal ACTION in MOTSNC"), std::string::npos) << shown;
  EXPECT_NE(shown.find("MOTSNC called with ACTION: MOVE, SNCNAM: T1"), std::string::npos) << shown;
}

}  // namespace
}  // namespace liskavor
