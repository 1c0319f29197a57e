// PRINT of the environment library's objects in a running session: S-N
// curves, wave spectra, spreading functions, damping functions and wave
// statistics, and the object lookup SFCADR. Printed numbers are compared
// with the texts gfortran writes for the same edit descriptors and with
// closed forms computed here.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/presentation/tests/print_fixture.h"
#include "database/dedyn.h"
#include "database/rkdir.h"
#include "database/rkfld.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "environment/commands/mocmd.h"
#include "environment/commands/mopri.h"
#include "environment/commands/prframe.h"
#include "environment/motab.h"
#include "foundation/typlex.h"
#include "ui/databuf.h"

namespace liskavor {
namespace {

// One numeric dialog field of a case table. real() stores the value under the identifier, so a
// case lists just the fields that its tail options use.
struct Value {
  const char* ident;
  float value;
};

// The tests share one path: objects are written in the common directory, the dialog values are put
// under their identifiers, pri() runs the print action, and the output is read back as lines.
// destination() decides where to read: 1 is the screen (screenLines), 2 the list file pt.LIS and 3
// the comma-separated pt.csv. Messages are read apart from the printed lines, through msgs().
class MolibPrintTest : public PrintTest {
 protected:
  // The closing msgs() call throws away what the set-up itself reported, so that a test's first
  // look at the messages finds its own.
  void SetUp() override {
    mopriReset();
    PrintTest::SetUp();
    msgs();
  }

  // The action is taken by value because FText is built on a writable character pointer. Status
  // starts at -99, so an action that left it unset could not pass for the 0 of a done print or the
  // 1 of a refused one.
  static int pri(std::string action) {
    int status = -99;
    MOCPRI(FText(action.data(), action.size()), status);
    return status;
  }

  // The old entry is deleted before the text is stored, so an identifier that held a list from
  // names() can be used for a single text. A failed ASSERT here returns from this helper alone: it
  // marks the test as failed, but the test body runs on.
  static void text(const char* ident, std::string_view value) {
    int xs = 0;
    BfDelete(ident);
    XSPTXT(ident, value, xs);
    ASSERT_EQ(xs, 0) << ident;
  }
  static void alternative(const char* ident, std::string_view value) {
    int xs = 0;
    XSPALT(ident, value, xs);
    ASSERT_EQ(xs, 0) << ident;
  }
  static void real(const char* ident, float value) {
    int xs = 0;
    XSPREA(ident, value, xs);
    ASSERT_EQ(xs, 0) << ident;
  }
  // A selection; whatever the ident held before goes.
  static void names(const char* ident, const std::vector<std::string>& values) {
    // The views point into the strings of the argument and hold no characters of their own, so the
    // vector has to live until XSPTVC returns.
    std::vector<std::string_view> views(values.begin(), values.end());
    int xs = 0, stored = 0;
    BfDelete(ident);
    XSPTVC(ident, views, static_cast<int>(views.size()), stored, xs);
    ASSERT_EQ(xs, 0) << ident;
  }
  // Reads a name list back through 1000 slots of 16 characters, all cut from one buffer that must
  // not be resized while the slots point into it. Names come back without trailing blanks. A
  // failed read gives an empty vector, the same as an empty list.
  static std::vector<std::string> namesOf(const char* ident) {
    std::string chars(1000 * 16, ' ');
    std::vector<FText> slots;
    for (std::size_t i = 0; i < 1000; ++i) slots.emplace_back(chars.data() + i * 16, 16);
    int n = 0, xs = 0;
    XSGTVC(ident, slots, 1000, n, xs);
    std::vector<std::string> out;
    for (int i = 0; xs == 0 && i < n; ++i) out.emplace_back(ftTrimmed(std::string_view(slots[i].data(), 16)));
    return out;
  }

  // The library's objects live in the common directory; the session works
  // in the body's.
  template <class F>
  static void inCommon(F f) {
    // Directory 1 is the common one and 2 the session's. The switch back to 2 also follows a
    // failed ASSERT inside f, since that returns from f alone. It goes to 2 whatever was current
    // before, so callers should be in directory 2 when they start.
    int st = 0;
    RSSETD(1, st);
    f();
    RSSETD(2, st);
  }

  // A user S-N curve through the CREATE dialog, and its thickness
  // correction.
  void userCurve(const char* name, std::array<float, 3> thi = {0, 0, 0}) {
    // The dialog is emptied first so that no field of an earlier curve is taken over. The first
    // segment follows from the fields: logA0 = logN0 + M0 log10(S0) = 7 + 3 x 2 = 13. The
    // thickness values are written afterwards by MOTSNC, in the order reference, cut and exponent,
    // and need the curve to exist by then. Three zeros print as no correction.
    ZbAiClear();
    text("Name", name);
    text("Curvtype", "User");
    text("Dir2segm", "Default tail");
    text("Dir3segm", "Aligned with second");
    real("M0", 3);
    real("S0", 100);
    real("logN0", 7);
    ASSERT_EQ(callback(MOCCRE, "Cre+SNC+Acc"), 0) << messages();
    int st = 0;
    inCommon([&] { MOTSNC("PUT", name, thi, st); });
    ASSERT_EQ(st, 0);
    msgs();
  }

  // A wave statistics row of the type with its parameters, cells and
  // per-cell names (stored straight into the table).
  static void statistics(const std::string& name, std::string_view type, std::string_view description,
                         std::vector<float> par, const std::vector<float>& hs = {}, const std::vector<float>& tz = {},
                         const std::vector<float>& prb = {}, const std::vector<std::string>& spc = {},
                         const std::vector<std::string>& spr = {}, std::string_view input = "") {
    inCommon([&] {
      // The name of one column is enough to find the table: RKIDFN gives the table number wst
      // along with the field, and the steps below use that number.
      int wst = 0, nam = 0, kind = 0, st = 0;
      RKIDFN("WST.NAM", wst, nam, kind, st);
      ASSERT_EQ(st, 0);
      // Looks a column name up as its field number. It checks with EXPECT because a function that
      // returns a value cannot use ASSERT, so an unknown column is reported and the number 0 goes
      // on to the caller.
      auto field = [&](std::string_view f) {
        int t = 0, id = 0, k = 0, s = 0;
        RKIDFN(f, t, id, k, s);
        EXPECT_EQ(s, 0) << f;
        return id;
      };
      // The row is reserved with the length of its parameter array before anything is written to
      // it. DEDYRV hands back the record number iarec, which each of the puts below needs, so this
      // step has to come first.
      const int sizes[] = {static_cast<int>(par.size())};
      const int fields[] = {field("WST.PAR")};
      int iarec = -1;
      DEDYRV(wst, 1, sizes, fields, iarec, st);
      ASSERT_EQ(st, 0);
      // Brings the value to the exact length of the column: a shorter text is filled with blanks
      // and a longer one is cut. An object name therefore keeps at most 8 characters.
      auto putText = [&](std::string_view f, std::string_view value, int length) {
        std::string chars(value);
        chars.resize(static_cast<std::size_t>(length), ' ');
        int nchr = length;
        RKCV1(JPUT, wst, iarec, field(f), FText(chars.data(), chars.size()), nchr);
      };
      putText("WST.NAM", name, 8);
      putText("WST.TYP", type, 72);
      putText("WST.TXT", description, 72);
      putText("WST.INP", input, 72);
      int n = static_cast<int>(par.size());
      RKRA1(JPUT, wst, iarec, field("WST.PAR"), par, n, n);
      // An empty vector writes nothing, so a statistics row without cells, such as a Nordenstrom
      // model, leaves these columns as the reservation made them.
      auto putReals = [&](std::string_view f, std::vector<float> v) {
        int count = static_cast<int>(v.size());
        if (count > 0) DEDYAR(JPUT, wst, iarec, field(f), 1, count, v);
      };
      putReals("WST.HSI", hs);
      putReals("WST.TZI", tz);
      putReals("WST.PRB", prb);
      // The names are laid end to end in fields of 8 characters, the stride given to RkTexts. Each
      // is padded by FixedText first; without that the second name would begin inside the first
      // field.
      auto putNames = [&](std::string_view f, const std::vector<std::string>& v) {
        std::string chars;
        for (const std::string& s : v) chars += std::string(FixedText<8>(s).view());
        int count = static_cast<int>(v.size());
        if (count > 0) DEDYAC(JPUT, wst, iarec, field(f), 1, count, RkTexts{FText(chars.data(), chars.size()), 8});
      };
      putNames("WST.SPC", spc);
      putNames("WST.SPR", spr);
    });
  }

  // Writes a spectrum, spreading, damping or shape function in the common directory. Where a type
  // can carry ordinates, the first parameter is their number: 20 for a spectrum given 20 points, 0
  // for one known by its parameters alone.
  static void function(const std::string& name, std::string_view type, std::string_view description,
                       std::vector<float> par, const std::vector<float>& frq = {}, const std::vector<float>& amp = {}) {
    inCommon([&] { functionRow(name, type, description, std::move(par), frq, amp); });
  }

  // Gives the first line that holds the text, or a null pointer when there is none. The pointer
  // goes into the caller's vector: it ends when that vector is assigned anew, and until then its
  // distance from lines.data() is the line's index, which the Nordenstrom test uses to step down
  // to the values under a heading.
  static const std::string* lineWith(const std::vector<std::string>& lines, std::string_view text) {
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return &l;
    return nullptr;
  }
  // Splitting at blanks compares the values of a row without its column positions. Tests that care
  // about columns use find or substr on the line itself.
  static std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
  }
  // Counts lines, not numbers: a row with several values in exponent form adds one. Exponents of
  // two digits count when the first digit is 0, which covers the magnitudes these tests print.
  static int exponentRows(const std::vector<std::string>& lines) {
    int rows = 0;
    for (const std::string& l : lines)
      if (l.find("E+0") != std::string::npos || l.find("E-0") != std::string::npos) ++rows;
    return rows;
  }
  static int currentDirectory() {
    int unit = 0, dir = 0;
    RKGETD(unit, dir);
    return dir;
  }
  static std::string trimmedRight(const std::string& s) { return std::string(ftTrimmed(s)); }
};

// ---- S-N curves ---------------------------------------------------------------

TEST_F(MolibPrintTest, SnCurveRowsAndThicknessLines) {
  userCurve("T1");
  // This curve and the next differ in the second value alone, 25 against 24. A cut equal to the
  // reference, with exponent 0.25, is named the standard T curve; the other counts as arbitrary
  // and shows all three values.
  userCurve("TSTD", {25, 25, 0.25f});
  userCurve("TARB", {25, 24, 0.25f});
  destination(2);
  names("Name", {"T1", "TSTD", "TARB"});
  ASSERT_EQ(pri("Pri+SNC+Acc"), 0) << msgs();
  const std::vector<std::string> lines = fileLines("pt.LIS");
  const std::string all = joined(lines);
  EXPECT_EQ(count(lines, "SN Curve"), 1) << all;

  // The rows of T1 (gfortran: F7.3 of 3, 7 and 13 "  3.000", "  7.000",
  // " 13.000"; the print module writes E columns with scale factor 1,
  // 1PE10.3 of 100 " 1.000E+02"). logK = logA0 + 2 x 0.
  std::vector<std::vector<std::string>> first, second;
  // Rows are gathered by their first word, one of each kind per curve in the order of the
  // selection, so index 0 belongs to T1.
  for (const std::string& l : lines) {
    const auto w = words(l);
    if (!w.empty() && w[0] == "First") first.push_back(w);
    if (!w.empty() && w[0] == "Second") second.push_back(w);
  }
  ASSERT_EQ(first.size(), 3u) << all;
  EXPECT_EQ(first[0], (std::vector<std::string>{"First", "3.000", "1.000E+02", "7.000", "13.000", "13.000", "None"}));
  ASSERT_EQ(second.size(), 3u);
  // The default tail has slope 5 and meets the first segment at S0: logA1 = 13 + (5 - 3) x 2 = 17.
  // Both segments then give log N = 7 at a stress of 100, as 13 - 3 x 2 and 17 - 5 x 2 show. A
  // third segment aligned with the second has no row of its own.
  EXPECT_EQ(second[0], (std::vector<std::string>{"Second", "5.000", "17.000"}));
  EXPECT_EQ(count(lines, "Third"), 0);
  // The first row's columns: 17.000 in the LogA column, as 13.000 above it.
  const std::string* f = lineWith(lines, "First");
  const std::string* s = lineWith(lines, "Second");
  ASSERT_TRUE(f && s);
  EXPECT_EQ(s->find("17.000"), f->find("13.000"));
  // The first None on the row must have a blank before it, so the last column does not run into
  // the logK value.
  EXPECT_EQ(f->find(" None") + 1, f->find("None"));

  // Thickness: none; the standard T curve; an arbitrary correction with
  // its three values from column 66 (counted from the line's margin).
  ASSERT_NE(lineWith(lines, "Thickness correction: None"), nullptr);
  EXPECT_EQ(trimmedRight(*lineWith(lines, "Thickness correction: None")).substr(
                lineWith(lines, "Thickness correction: None")->find("Thickness") - 17),
            "                 Thickness correction: None");
  const std::string* standard = lineWith(lines, "Standard T curve");
  ASSERT_NE(standard, nullptr) << all;
  // The thickness text starts 17 characters into the printed row, so taking 17 off its position
  // gives the left margin. The offsets below count from there and from 0: offset 65 is column 66.
  const std::size_t margin = standard->find("Thickness") - 17;
  EXPECT_EQ(standard->substr(margin + 39, 25), "Standard T curve ThickRef");
  EXPECT_EQ(std::stof(standard->substr(margin + 65)), 25.0f);
  // std::stof skips leading blanks, so the check above would accept a shifted number. This one
  // pins its first digit to the column.
  EXPECT_EQ(standard->substr(margin + 65, 2), "25");
  const std::string* arb = lineWith(lines, "Arbitrary");
  ASSERT_NE(arb, nullptr);
  EXPECT_EQ(arb->substr(margin + 39, 23), "Arbitrary      ThickRef");
  const std::string* cut = lineWith(lines, "ThickCut");
  const std::string* exp = lineWith(lines, "Exponent");
  ASSERT_TRUE(cut && exp);
  EXPECT_EQ(cut->find("ThickCut"), margin + 54);
  EXPECT_EQ(std::stof(cut->substr(margin + 65)), 24.0f);
  EXPECT_EQ(std::stof(exp->substr(margin + 65)), 0.25f);
  EXPECT_EQ(count(lines, "ThickCut"), 1);
}

TEST_F(MolibPrintTest, SnCurveBranchRowsFollowTheTailOptions) {
  // The closed forms of a three-segment curve M0 3, S0 100, logN0 7, M1 5,
  // logN1 8: S1 = 10^(2 - 1/5) = 63.0957 (gfortran 1PE10.3 " 6.310E+01"),
  // logA1 = 13 + 2 x 2 = 17.
  struct Case {
    const char* name;
    const char* second;
    const char* third;
    std::vector<Value> values;
    std::vector<std::string> secondRow, thirdRow;
  };
  // In THREE the third slope equals the second, so both rows show logA 17: 8 + 5 x 1.8 = 17, with
  // 1.8 the logarithm of S1. A flat third segment takes its start from logN1h in place of logN1.
  // An empty expected row means that the curve must print no such row.
  const std::vector<Case> cases = {
      {"FLAT", "Horisontal tail", "Aligned with second", {{"M0", 3}, {"S0", 100}, {"logN0", 7}},
       {"Second", "Horisontal", "tail"}, {}},
      {"THREE", "Arbitrary tail", "Arbitrary tail",
       {{"M0", 3}, {"S0", 100}, {"logN0", 7}, {"M1", 5}, {"logN1", 8}, {"M2", 5}},
       {"Second", "5.000", "6.310E+01", "8.000", "17.000"}, {"Third", "5.000", "17.000"}},
      {"THIRDFLAT", "Arbitrary tail", "Horisontal tail",
       {{"M0", 3}, {"S0", 100}, {"logN0", 7}, {"M1", 5}, {"logN1h", 8}},
       {"Second", "5.000", "6.310E+01", "8.000", "17.000"}, {"Third", "Horisontal", "tail"}},
  };
  std::vector<std::string> selection;
  for (const Case& c : cases) {
    // Each curve starts from an empty dialog. Otherwise the M1 and logN1 of one case would still
    // be there for the next, whose options may not ask for them.
    ZbAiClear();
    text("Name", c.name);
    text("Curvtype", "User");
    text("Dir2segm", c.second);
    text("Dir3segm", c.third);
    for (const Value& v : c.values) real(v.ident, v.value);
    ASSERT_EQ(callback(MOCCRE, "Cre+SNC+Acc"), 0) << c.name << msgs();
    selection.push_back(c.name);
  }
  msgs();
  destination(2);
  ZbAiClear();
  names("Name", selection);
  ASSERT_EQ(pri("Pri+SNC+Acc"), 0) << msgs();
  const std::vector<std::string> lines = fileLines("pt.LIS");
  // The rows of each curve, from its name line to the thickness line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first word is compared whole. A search for the text FLAT would also stop at THIRDFLAT.
    auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
      const auto w = words(l);
      return !w.empty() && w[0] == c.name;
    });
    ASSERT_NE(at, lines.end()) << joined(lines);
    std::vector<std::string> second, third;
    // The scan ends at the thickness line that closes each curve, so a curve without a third row
    // cannot pick up that of the next one.
    for (auto l = at; l != lines.end() && l->find("Thickness") == std::string::npos; ++l) {
      const auto w = words(*l);
      if (!w.empty() && w[0] == "Second") second = w;
      if (!w.empty() && w[0] == "Third") third = w;
    }
    EXPECT_EQ(second, c.secondRow);
    EXPECT_EQ(third, c.thirdRow);
  }
  // An option text stands from the third column, after two blanks.
  const std::string* flat = lineWith(lines, "Horisontal tail");
  const std::string* head = lineWith(lines, "Branch      m");
  ASSERT_TRUE(flat && head);
  EXPECT_EQ(flat->find("Horisontal"), head->find("Branch") + 9 + 2);
}

TEST_F(MolibPrintTest, SnSelectionsOfMissingCurvesAndBySociety) {
  // None of the names exists: the table still begins and ends.
  destination(2);
  names("Name", {"GONE-1", "GONE-2"});
  EXPECT_EQ(pri("Pri+SNC+Acc"), 0);
  std::vector<std::string> lines = fileLines("pt.LIS");
  EXPECT_EQ(count(lines, "SN Curve"), 1) << joined(lines);
  EXPECT_EQ(count(lines, "First"), 0);

  // The KEL group replaces the society and names the list read.
  destination(1);
  ZbAiClear();
  alternative("SNSoc", "KEL");
  alternative("SNGrpKEL", "FR-M512-2010");
  // The list is read from the identifier Name followed by the society. For KEL the chosen group
  // stands in for the society, which gives NameFR-M512-2010, while NORSOK below reads NameNORSOK.
  names("NameFR-M512-2010", {"KEL2010_B1-AIR"});
  EXPECT_EQ(pri("Pri+SNG+Acc"), 0) << msgs();
  EXPECT_EQ(prText("SN CURVE SOCIETY"), "FR-M512-2010");
  EXPECT_EQ(prText("SN CURVE GROUP"), "FR-M512-2010");
  lines = screenLines();
  EXPECT_EQ(count(lines, "KEL2010_B1-AIR"), 1) << joined(lines);

  // Another society keeps the group last chosen.
  ZbAiClear();
  alternative("SNSoc", "NORSOK");
  names("NameNORSOK", {"NO-B1-S", "NO-B2-S"});
  EXPECT_EQ(pri("Pri+SNG+Acc"), 0);
  EXPECT_EQ(prText("SN CURVE SOCIETY"), "NORSOK");
  EXPECT_EQ(prText("SN CURVE GROUP"), "FR-M512-2010");
  lines = screenLines();
  // The blank after the name keeps a longer name that begins the same way from being counted.
  EXPECT_EQ(count(lines, "NO-B1-S "), 1);
  EXPECT_EQ(count(lines, "NO-B2-S "), 1);
}

// ---- Empty selections, fills, illegal actions ------------------------------------

TEST_F(MolibPrintTest, EmptySelectionsAreRefused) {
  struct Case {
    const char* action;
    const char* message;
  };
  const Case cases[] = {
      {"Pri+WSP+Acc", "No wave spectra selected"},     {"Pri+WST+Acc", "No wave statistics selected"},
      {"Pri+SNC+Acc", "No SN-curves selected"},        {"Pri+EqS+Acc", "No earthquake spectra selected"},
      {"Pri+EqD+Acc", "No earthquake spectra selected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    ZbAiClear();
    alternative("Spec", "Spectrum Statistics");
    int xs = 0;
    // Both identifiers are cleared of a selection because the actions differ in where they look:
    // the spectrum statistics take their names from MName, the others here from Name.
    XSPUND("Name", xs);
    XSPUND("MName", xs);
    EXPECT_EQ(pri(c.action), 1);
    EXPECT_NE(msgs().find(c.message), std::string::npos);
    // A refusal also leaves 1 under kZbXsNewTryName. The variable starts at 0, so a read that
    // finds nothing fails the check.
    int retry = 0;
    ZbAiGetInt(kZbXsNewTryName, retry);
    EXPECT_EQ(retry, 1);
  }
  EXPECT_TRUE(screenLines().empty());
  ZbAiClear();
  EXPECT_EQ(pri("Pri+XYZ+Acc"), 1);
  const std::string m = msgs();
  EXPECT_NE(m.find("Callback to S/R MOCPRI is illegal. Action code:"), std::string::npos);
  EXPECT_NE(m.find("Pri+XYZ+Acc"), std::string::npos);
}

TEST_F(MolibPrintTest, FillsPutTheNamesOfTheirKind) {
  // The kinds are told apart by the start of the type text. The two WAV-SPC functions must fill
  // the spectrum lists and WAV-SPR the spreading list, with neither appearing in the other.
  function("JS1", "WAV-SPC-JONSWAP", "", {0, 4, 8, 0.7f, 0.01f, 3.3f, 0.07f, 0.09f});
  function("PM2", "WAV-SPC-PM", "", {0, 3, 7, 0.8f});
  function("SPR", "WAV-SPR-COS", "", {2});
  ZbAiClear();
  ASSERT_EQ(pri("Pri+WSP+SNm+Fil"), 0);
  ASSERT_EQ(pri("Pri+WSP+MNm+Fil"), 0);
  EXPECT_EQ(namesOf("SName"), (std::vector<std::string>{"JS1", "PM2"}));
  EXPECT_EQ(namesOf("MName"), namesOf("SName"));
  ASSERT_EQ(pri("Pri+WSF+Nam+Fil"), 0);
  EXPECT_EQ(namesOf("Name"), (std::vector<std::string>{"SPR"}));
  ASSERT_EQ(pri("Pri+WST+Nam+Fil"), 0);
  EXPECT_EQ(namesOf("Name"), (std::vector<std::string>{"KEL-NA", "KEL-WW"}));
  ASSERT_EQ(pri("Pri+SNC+Nam+Fil"), 0);
  const auto curves = namesOf("Name");
  EXPECT_GT(curves.size(), 100u);
  EXPECT_NE(std::find(curves.begin(), curves.end(), "KEL2010_B1-AIR"), curves.end());
  // The spacing is offered only for a cosine-power function.
  text("Name", "SPR");
  ASSERT_EQ(pri("Pri+WSF+Nam+Upd"), 0);
  // The update action sets the validity of Space: -1 when the field is offered, 0 when it is not.
  // The dialog was emptied above and the test stored no spacing, so the 30 degrees read next are
  // the action's own default.
  EXPECT_EQ(ZbAiGetValidity("Space"), -1);
  float space = 0;
  int xs = 0;
  XSGREA("Space", space, xs);
  EXPECT_EQ(space, 30.0f);
  text("Name", "JS1");
  ASSERT_EQ(pri("Pri+WSF+Nam+Upd"), 0);
  EXPECT_EQ(ZbAiGetValidity("Space"), 0);
  text("Name", "NOSUCH");
  EXPECT_EQ(pri("Pri+WSF+Nam+Upd"), 1);
  EXPECT_NE(msgs().find("does not exist"), std::string::npos);
}

// ---- Wave spectra -------------------------------------------------------------------

TEST_F(MolibPrintTest, SpectrumStatisticsPrintEachTypeInItsTable) {
  // The leading 0, the number of stored ordinates, is not printed. The table row holds the seven
  // values after it, and for US1 just the two that it has.
  function("JS1", "WAV-SPC-JONSWAP", "", {0, 4, 8, 0.7f, 0.01f, 3.3f, 0.07f, 0.09f});
  function("US1", "WAV-SPC-USER", "", {0, 2, 6});
  destination(2);
  names("MName", {"US1", "JS1"});
  alternative("Spec", "Spectrum Statistics");
  ASSERT_EQ(pri("Pri+WSP+Acc"), 0) << msgs();
  const std::vector<std::string> lines = fileLines("pt.LIS");
  const std::string all = joined(lines);
  // One table per type present, in the fixed order: JONSWAP before USER.
  EXPECT_EQ(count(lines, "Jonswap Wave Spectra"), 1) << all;
  EXPECT_EQ(count(lines, "User-Specified Wave Spectra"), 1);
  for (const char* other : {"Pierson-Moskowitz", "General Gamma", "Thorsethaugen", "Ochi-Hubble", "ISSC Wave"})
    EXPECT_EQ(count(lines, other), 0) << other;
  EXPECT_LT(all.find("Jonswap Wave Spectra"), all.find("User-Specified Wave Spectra"));
  EXPECT_EQ(count(lines, "Alhpa"), 2);  // heading and nomenclature
  // gfortran: E9.3 of 4 "4.000E+00", F7.3 of 8 "  8.000", F6.3 of 0.7
  // " 0.700", E9.3 of 0.01 "1.000E-02", F7.3 3.3, 0.07, 0.09.
  const std::string* js = lineWith(lines, "JS1 ");
  ASSERT_NE(js, nullptr);
  EXPECT_EQ(words(*js), (std::vector<std::string>{"JS1", "4.000E+00", "8.000", "0.700", "1.000E-02", "3.300", "0.070",
                                                  "0.090"}));
  const std::string* us = lineWith(lines, "US1 ");
  ASSERT_NE(us, nullptr);
  EXPECT_EQ(words(*us), (std::vector<std::string>{"US1", "2.000E+00", "6.000"}));
}

TEST_F(MolibPrintTest, SpectrumOrdinatesGoThroughTheFunctionPrint) {
  std::vector<float> frq, amp;
  // Frequencies 0.1 to 2.0 and ordinates 1 to 20 stay within exponents -01 to +01, so exponentRows
  // sees each printed row.
  for (int i = 1; i <= 20; ++i) {
    frq.push_back(0.1f * static_cast<float>(i));
    amp.push_back(static_cast<float>(i));
  }
  function("JS20", "WAV-SPC-JONSWAP", "twenty points", {20, 4, 8}, frq, amp);
  function("GG", "WAV-SPC-GAMMA", "", {0, 4, 8, 1, 5, 4});
  ZbAiClear();
  alternative("Spec", "Dump Spectrum");
  text("SName", "JS20");
  ASSERT_EQ(pri("Pri+WSP+Acc"), 0);
  std::vector<std::string> lines = screenLines();
  EXPECT_EQ(count(lines, "Print of wave spectrum: JS20"), 1) << joined(lines);
  // Twenty points on 7 rows is three points side by side, 6 x 3 + 2. The list file below gives
  // each point a line of its own, hence 20 rows there.
  EXPECT_EQ(exponentRows(lines), 7) << joined(lines);

  destination(2);
  text("SName", "JS20");
  ASSERT_EQ(pri("Pri+WSP+Acc"), 0);
  lines = fileLines("pt.LIS");
  EXPECT_EQ(count(lines, "Print of wave spectrum: JS20"), 1);
  EXPECT_EQ(exponentRows(lines), 20);

  destination(1);
  text("SName", "GG");
  // A spectrum type without ordinates is not refused. The status is 0 and the notice stands in the
  // printed output, where the table would have been, and not among the messages.
  ASSERT_EQ(pri("Pri+WSP+Acc"), 0);
  EXPECT_EQ(count(screenLines(), "No spectrum ordinates exist for a general gamma spectrum"), 1);
}

// ---- Spreading and damping functions ----------------------------------------------

// Sector integrals of cos^2 between the midpoints of neighbouring
// directions (clipped to +-90 degrees), normalised by their sum.
std::vector<double> cosineSquaredSectors(const std::vector<double>& degrees) {
  const double rad = std::numbers::pi / 180.0;
  // This is the antiderivative of cos^2 t with t in radians, so a sector's weight is the
  // difference of its values at the two edges.
  auto integral = [](double t) { return t / 2.0 + std::sin(2.0 * t) / 4.0; };
  std::vector<double> w;
  double total = 0.0;
  for (std::size_t k = 0; k < degrees.size(); ++k) {
    // The directions must be in ascending order. The outer sectors reach to -90 and 90 and the
    // inner edges are midpoints, so the sectors fill the half circle without overlap. With a
    // spacing of 30 the first runs from -90 to -75: 0.1309 - 0.1250 = 0.0059, which divided by the
    // sum pi / 2 gives 0.003756.
    const double lo = k == 0 ? -90.0 : (degrees[k - 1] + degrees[k]) / 2.0;
    const double hi = k + 1 == degrees.size() ? 90.0 : (degrees[k] + degrees[k + 1]) / 2.0;
    w.push_back(integral(hi * rad) - integral(lo * rad));
    total += w.back();
  }
  for (double& x : w) x /= total;
  return w;
}

// The rows of a spreading function print: a direction and a weight (the
// first row also the name and the description).
std::vector<std::vector<std::string>> directionRows(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& l : lines) {
    std::istringstream in(l);
    std::vector<std::string> w;
    for (std::string x; in >> x;) w.push_back(x);
    // Only the first row carries the name, and it is taken off so that the direction comes first
    // in each row. The name is fixed here, so a function called otherwise would lose its first row
    // to the filter below.
    if (w.size() >= 2 && w[0] == "COS2") w.erase(w.begin());
    // A data row has a decimal point in its first word and a nine-character number such as
    // 3.756E-03 in its second, with the E at index 5. Headings and nomenclature lines fail this.
    // Words after the weight are kept, so the description stays on the first row.
    if (w.size() >= 2 && w[0].find('.') != std::string::npos && w[1].size() == 9 && w[1][5] == 'E') rows.push_back(w);
  }
  return rows;
}

TEST_F(MolibPrintTest, CosinePowerSpreadingRowsAndWeights) {
  function("COS2", "WAV-SPR-COS", "cos squared", {2});
  destination(2);
  ZbAiClear();
  text("Name", "COS2");
  real("Space", 30);
  ASSERT_EQ(pri("Pri+WSF+Acc"), 0) << msgs();
  std::vector<std::string> lines = fileLines("pt.LIS");
  const std::vector<std::vector<std::string>> rows = directionRows(lines);
  ASSERT_EQ(rows.size(), 7u) << joined(lines);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"-90.000", "3.756E-03", "cos", "squared"}));
  EXPECT_NE(lineWith(lines, "COS2       -90.000"), nullptr) << joined(lines);
  // gfortran 1PE10.3 of the closed-form weights.
  const std::vector<std::string> expected = {"3.756E-03", "8.709E-02", "2.462E-01", "3.258E-01",
                                             "2.462E-01", "8.709E-02", "3.756E-03"};
  const std::vector<double> closed = cosineSquaredSectors({-90, -60, -30, 0, 30, 60, 90});
  EXPECT_NEAR(closed[0], 0.003756, 5e-7);
  EXPECT_NEAR(closed[3], 0.325822, 5e-7);
  for (std::size_t k = 1; k < 7; ++k) {
    EXPECT_EQ(rows[k][0], std::to_string(-90 + 30 * static_cast<int>(k)) + ".000");
    EXPECT_EQ(rows[k].size(), 2u);
    EXPECT_EQ(rows[k][1], expected[k]);
    // Four printed digits can be off by up to 5 parts in 10,000 of the value. The added 1e-6
    // leaves some room for the single-precision sum on the small weights.
    EXPECT_NEAR(std::stod(rows[k][1]), closed[k], 5e-4 * closed[k] + 1e-6);
  }

  // A spacing of 0.25 asks for 721 directions: 360 are printed, the last
  // at +90.
  destination(2);
  text("Name", "COS2");
  real("Space", 0.25f);
  ASSERT_EQ(pri("Pri+WSF+Acc"), 0);
  lines = fileLines("pt.LIS");
  const auto all = directionRows(lines);
  const int n = static_cast<int>(all.size());
  // The empty case is caught first because back() on an empty vector is undefined. A print without
  // rows then fails the two checks below instead of ending the test program. The 721 directions
  // asked for are 180 / 0.25 + 1.
  const std::string last = all.empty() ? "" : all.back()[0];
  EXPECT_EQ(n, 360);
  EXPECT_EQ(last, "90.000");

  // No spacing at all is refused.
  destination(1);
  text("Name", "COS2");
  real("Space", 0.0f);
  EXPECT_EQ(pri("Pri+WSF+Acc"), 1);
  EXPECT_NE(msgs().find("Spacing must be above 0"), std::string::npos);
}

TEST_F(MolibPrintTest, ConstantDampingAndEarthquakeOrdinates) {
  function("DMP", "EQU-DMP-CON", "five percent", {0.05f});
  function("EQ1", "EQU-SPC-USER", "", {3}, {1, 2, 3}, {0.5f, 0.25f, 0.125f});
  ZbAiClear();
  names("Name", {"DMP", "EQ1"});
  ASSERT_EQ(pri("Pri+EqD+Acc"), 0) << msgs();
  const std::vector<std::string> lines = screenLines();
  EXPECT_EQ(count(lines, "Print of constant damping function: DMP"), 1) << joined(lines);
  const std::string* d = lineWith(lines, "Damping as fraction of critical damping: ");
  ASSERT_NE(d, nullptr);
  const std::size_t at = d->find("Damping");
  // The label and its blank take 41 characters. One more blank follows, checked on the next line,
  // and the number begins at offset 42.
  EXPECT_EQ(std::stof(d->substr(at + 42)), 0.05f);
  EXPECT_EQ(d->substr(at + 41, 1), " ");
  EXPECT_EQ(count(lines, "Print of response spectrum/function: EQ1"), 1);
  EXPECT_EQ(count(lines, "1.250E-01"), 1);
}

// ---- Wave statistics ----------------------------------------------------------------

TEST_F(MolibPrintTest, ScatterDiagramsOfOccurrencesAndProbabilities) {
  // Three cells entered as occurrences 3, 1 and 4 (8 observations).
  statistics("OCC", "SCATTER", "three cells", {2, 2, 8}, {1, 2, 3}, {5, 6, 7}, {3.0f / 8, 1.0f / 8, 4.0f / 8},
             {"PDPM1", "PDPM1", "PDPM1"}, {"NONE", "NONE", "LONG"}, "Occurence");
  ZbAiClear();
  names("Name", {"OCC"});
  ASSERT_EQ(pri("Pri+WST+Acc"), 0) << msgs();
  std::vector<std::string> lines = screenLines();
  std::string all = joined(lines);
  EXPECT_NE(lineWith(lines, "Name:       OCC"), nullptr) << all;
  EXPECT_NE(lineWith(lines, "Decription: three cells"), nullptr);
  EXPECT_NE(lineWith(lines, "Occur"), nullptr);
  EXPECT_NE(lineWith(lines, "Total number of occurences: 8"), nullptr);
  EXPECT_NE(lineWith(lines, "Number of statistics points: 3"), nullptr);
  // gfortran: E9.3 of 1 "1.000E+00", F7.3 of 5 "  5.000", I8 of 3.
  const std::string* first = lineWith(lines, "1.000E+00");
  ASSERT_NE(first, nullptr);
  // The table stores probabilities, 3/8 for this cell, and the third parameter holds the 8
  // observations. Because the input form is Occurence the row shows 3/8 x 8 = 3 as a whole number.
  // The shape PDPM1 appears under its short form P-M.
  EXPECT_EQ(words(*first), (std::vector<std::string>{"1.000E+00", "5.000", "3", "P-M", "NONE"}));
  // The spectrum repeats: only the first row shows it; the spreading
  // function changes on the third.
  EXPECT_EQ(words(*lineWith(lines, "2.000E+00")), (std::vector<std::string>{"2.000E+00", "6.000", "1"}));
  EXPECT_EQ(words(*lineWith(lines, "3.000E+00")), (std::vector<std::string>{"3.000E+00", "7.000", "4", "LONG"}));

  // To a list file: no name and description lines.
  destination(2);
  names("Name", {"OCC"});
  ASSERT_EQ(pri("Pri+WST+Acc"), 0);
  lines = fileLines("pt.LIS");
  EXPECT_EQ(lineWith(lines, "Name:       "), nullptr);
  EXPECT_EQ(lineWith(lines, "Decription: "), nullptr);
  EXPECT_NE(lineWith(lines, "Print of scatter diagram: OCC"), nullptr);

  // Without an input form the total decides: 8 observations are too few
  // to be counts.
  statistics("NOINP", "SCATTER", "", {1, 1, 8}, {1}, {5}, {1.0f}, {"PDPM1"}, {"NONE"});
  destination(1);
  names("Name", {"NOINP"});
  ASSERT_EQ(pri("Pri+WST+Acc"), 0);
  lines = screenLines();
  // The same total of 8 without an input form leaves the values as probabilities: the cell prints
  // 1.000E+00 and the closing line gives their sum in place of a number of occurrences.
  EXPECT_NE(lineWith(lines, "Total probability: 1"), nullptr) << joined(lines);
  EXPECT_EQ(lineWith(lines, "Occur"), nullptr);
  EXPECT_EQ(words(*lineWith(lines, "1.000E+00")), (std::vector<std::string>{"1.000E+00", "5.000", "1.000E+00", "P-M",
                                                                           "NONE"}));

  // The North Atlantic diagram: 156 cells of probabilities.
  destination(2);
  names("Name", {"KEL-NA"});
  ASSERT_EQ(pri("Pri+WST+Acc"), 0);
  lines = fileLines("pt.LIS");
  EXPECT_NE(lineWith(lines, "Number of statistics points: 156"), nullptr) << joined(lines);
  EXPECT_NE(lineWith(lines, "Total probability: "), nullptr);
  int rows = 0;
  for (const std::string& l : lines) {
    const auto w = words(l);
    // A cell row has the height in exponent form first, the period second and the probability in
    // exponent form third. Asking for the first and the third keeps headings and totals out of the
    // count.
    if (w.size() >= 3 && w[0].find("E+") != std::string::npos && w[2].find("E") != std::string::npos) ++rows;
  }
  EXPECT_EQ(rows, 156);
}

TEST_F(MolibPrintTest, ADiagramTitleShowsItsWholeDirectionAtEveryWidthAndDestination) {
  // A diagram read from a results file without a text record has its
  // direction written from column 44; a title line holds 44 characters
  // on a page 79 wide.
  const std::string lead = "Scatter diagram for global wave direction: ";
  ASSERT_EQ(lead.size(), 43u);
  struct Case {
    std::string name, description, first, second;
  };
  // What matters is where a word lies against character 44. In T90 the number takes characters 44
  // and 45, so it moves whole to the second line; in T0 it ends on 44 and stays. In TCUT the word
  // title begins at 45 and is dropped. The 50 letters of TONE have no blank to break at and split
  // as 44 + 6, and its tail is dropped.
  const std::vector<Case> cases = {
      {"T0", lead + "0", lead + "0", ""},
      {"T90", lead + "90", "Scatter diagram for global wave direction:", "90"},
      {"T180", lead + "180", "Scatter diagram for global wave direction:", "180"},
      // Past the 44th character the text is not shown; a word that
      // character ends is not cut.
      {"TCUT", "A description that runs past the cut of the title", "A description that runs past the cut of the",
       ""},
      {"TEND", "A description of forty-four characters exact more", "A description of forty-four characters exact",
       ""},
      {"TONE", std::string(50, 'X') + " tail", std::string(44, 'X'), "XXXXXX"},
  };
  for (const Case& c : cases)
    statistics(c.name, "SCATTER", c.description, {1, 1, 8}, {1}, {5}, {1.0f}, {"PDPM1"}, {"NONE"});
  // What a title line shows: its text, without the sub-page count that a
  // file's last title line ends in.
  const auto shown = [](const std::string& line) {
    // When the line has no sub-page count, find gives npos and substr keeps the whole line. Blanks
    // and commas are stripped from both ends, so that one expected text serves all three
    // destinations.
    std::string text = line.substr(0, line.find("SUB PAGE:"));
    const std::size_t first = text.find_first_not_of(" ,");
    const std::size_t last = text.find_last_not_of(" ,");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  };
  // The screen (1), the list file (2) or the comma-separated file (3),
  // at WIDTH characters a line.
  const auto select = [](int d, int width) {
    static constexpr std::array<std::string_view, 3> kNames = {"SCREEN", "FILE", "CSVFILE"};
    destination(d);
    int index = 0;
    int st = 0;
    // The width belongs to a print file and is set by index, so the destination's name is first
    // turned into its index. It is set again for each case, after destination().
    PTFSEL(kNames[static_cast<std::size_t>(d - 1)], index, st);
    ASSERT_EQ(st, 0);
    PTFSIZ(index, 0, width, st);
    ASSERT_EQ(st, 0);
  };
  for (int d = 1; d <= 3; ++d) {
    for (int width : {79, 131}) {
      for (const Case& c : cases) {
        SCOPED_TRACE("destination " + std::to_string(d) + ", width " + std::to_string(width) + ", " + c.name);
        select(d, width);
        names("Name", {c.name});
        ASSERT_EQ(pri("Pri+WST+Acc"), 0) << msgs();
        const std::vector<std::string> lines = d == 1 ? screenLines() : fileLines(d == 2 ? "pt.LIS" : "pt.csv");
        auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
          return shown(l) == "Print of scatter diagram: " + c.name;
        });
        ASSERT_NE(at, lines.end()) << joined(lines);
        // Two lines must follow the title before at[1] and at[2] may be read.
        ASSERT_LT(at + 2, lines.end()) << joined(lines);
        EXPECT_EQ(shown(at[1]), c.first) << joined(lines);
        if (!c.second.empty()) {
          EXPECT_EQ(shown(at[2]), c.second) << joined(lines);
        } else {
          // Without a second title line the next one is either blank or, on the screen, the Name:
          // line that the files do not have.
          EXPECT_TRUE(shown(at[2]).empty() || shown(at[2]).starts_with("Name:")) << joined(lines);
        }
        for (const std::string& l : lines) EXPECT_LE(static_cast<int>(l.size()), width) << l;
      }
    }
  }
}

TEST_F(MolibPrintTest, IsscAndOchiHubbleDiagramsAndADeletedShape) {
  function("ISH", "WAV-SHA-ISSC", "", {0});
  function("OH1", "WAV-SHA-OCHIHUBB", "", {0, 2.5f, 1.5f, 3.0f, 12.0f});
  function("OH2", "WAV-SHA-OCHIHUBB", "", {0, 1.0f, 2.0f, 4.0f, 9.0f});
  statistics("ISS", "ISSC-SCATTER", "", {1, 1, 1}, {2}, {7.5f}, {1.0f}, {"ISH"}, {"NONE"}, "Probability");
  statistics("APS", "ALL-PARAM", "", {2, 2, 1}, {3, 4}, {10, 11}, {0.5f, 0.5f}, {"OH1", "OH2"}, {}, "Probability");
  statistics("BAD", "ALL-PARAM", "", {1, 1, 1}, {3}, {10}, {1.0f}, {"ISH"}, {}, "Probability");
  // The second cell names a shape that this test never writes, while the first names an existing
  // one. The diagram can therefore start and print one row before the lookup fails.
  statistics("GONE", "SCATTER", "", {2, 2, 1}, {1, 2}, {5, 6}, {0.5f, 0.5f}, {"PDPM1", "NOSHAPE"}, {"NONE", "NONE"},
             "Probability");
  destination(2);
  // ISS is chosen on both sides of GONE. Its second table shows that the print goes on after a
  // diagram that broke off, and this is why the ISS counts below are 2.
  names("Name", {"ISS", "APS", "GONE", "ISS"});
  ASSERT_EQ(pri("Pri+WST+Acc"), 0) << msgs();
  const std::vector<std::string> lines = fileLines("pt.LIS");
  const std::string all = joined(lines);
  // gfortran: F8.4 of 7.5 "  7.5000", 1PE10.3 of 1 " 1.000E+00".
  const std::string* issc = lineWith(lines, "ISSC");
  ASSERT_NE(issc, nullptr) << all;
  EXPECT_EQ(count(lines, "7.5000  1.000E+00 ISSC"), 2) << all;
  // Every Ochi-Hubble row shows its own spectrum.
  EXPECT_EQ(count(lines, "O-H"), 2);
  // Between the period and the probability stand the four parameters of OH1 after its leading 0:
  // 2.5, 1.5, 3 and 12. The spectrum printed is thus the one named by the cell.
  EXPECT_EQ(words(*lineWith(lines, "3.000E+00")),
            (std::vector<std::string>{"3.000E+00", "10.000", "2.500", "1.500E+00", "3.000", "12.000", "5.000E-01",
                                      "O-H"}));
  // APS and GONE both have two cells, so the missing line also shows that the broken-off diagram
  // got no closing count.
  EXPECT_EQ(lineWith(lines, "Number of statistics points: 2"), nullptr);  // not under an all-parameter diagram
  // The cell whose shape has gone ends that diagram after its first row;
  // the next object prints.
  EXPECT_NE(msgs().find("NOSHAPE"), std::string::npos);
  EXPECT_EQ(count(lines, "Print of scatter diagram: GONE"), 1);
  EXPECT_EQ(count(lines, "Print of scatter diagram: ISS"), 2);

  // A first cell without an Ochi-Hubble spectrum refuses the command.
  destination(1);
  // ISS comes second here and must not print either: the refusal covers the whole selection and
  // not just BAD.
  names("Name", {"BAD", "ISS"});
  EXPECT_EQ(pri("Pri+WST+Acc"), 1);
  EXPECT_NE(msgs().find("Scatter diagram BAD"), std::string::npos);
  EXPECT_EQ(count(screenLines(), "ISSC"), 0);
}

TEST_F(MolibPrintTest, AStopEndsThePrintAsDone) {
  names("Name", {"KEL-NA", "KEL-WW"});
  // The stop falls inside the first diagram: neither its closing count nor anything of the second
  // one is printed, and the status is still 0.
  stopAfterPages_ = 0;
  EXPECT_EQ(pri("Pri+WST+Acc"), 0);
  const std::vector<std::string> lines = screenLines();
  EXPECT_EQ(lineWith(lines, "Number of statistics points"), nullptr);
  EXPECT_EQ(lineWith(lines, "KEL-WW"), nullptr);
  stopAfterPages_ = -1;
}

// The Nordenstrom parameters: 2 visual periods, 5 Hs classes, 4 Tz
// classes, normal distribution, 2 standard deviations, max Hs 20,
// AH 1.1, BH 0.9, steepness 0.1, AT 0.8, BT 0.95, conditioning 0.1.
std::vector<float> nordenstrom(float probability, int ntz) {
  std::vector<float> par(215, 0.0f);
  // These 15 values fill indices 0 to 14. Index 3 holds the number of visual periods, 4 the number
  // of Hs classes and 5 the number of Tz classes, the one count that callers vary.
  const std::vector<float> head = {0, 0, 0, 2, 5, static_cast<float>(ntz), 0, 2, 20, 1.1f, 0.9f, 0.1f, 0.8f, 0.95f, 0.1f};
  std::copy(head.begin(), head.end(), par.begin());
  // From index 15 on each visual period takes five values: Tv, its probability, H0, HC-H0 and
  // Gamma. Two periods are given, to agree with the count of 2 in the head.
  const std::vector<float> rows = {5, probability, 1, 2, 3, 9, 0.5f, 1.5f, 2.5f, 3.5f};
  std::copy(rows.begin(), rows.end(), par.begin() + 15);
  return par;
}

TEST_F(MolibPrintTest, NordenstromModelColumnExact) {
  // A probability of 0.0005 would lose its digits in three decimals, so the first period prints it
  // as 5.000E-04. The second period's 0.5 prints as 0.500, and the two rows together cover both
  // forms.
  statistics("NOR", "NORDENSTROM", "model text", nordenstrom(0.0005f, 4));
  int st = 0;
  // The class table further down is printed only when a characteristic length is set. With a
  // length of 0 a message takes its place, as the next test shows.
  RACHRA("CHAR LENGTH", 1, std::vector<float>{100.0f}, 2, st);
  ASSERT_EQ(st, 0);
  destination(2);
  names("Name", {"NOR"});
  ASSERT_EQ(pri("Pri+WST+Acc"), 0) << msgs();
  const std::vector<std::string> lines = fileLines("pt.LIS");
  const std::string all = joined(lines);
  EXPECT_NE(lineWith(lines, "Nordenstroems model"), nullptr) << all;
  EXPECT_NE(lineWith(lines, "NOR     :  model text"), nullptr) << all;
  const std::string* head = lineWith(lines, "Parameters of Distributions of Visual Wave Heigths (Hv):");
  ASSERT_NE(head, nullptr);
  const std::size_t m = head->find("Parameters");
  // Columns: Tv F7.3 from 3, Prob(Tv) 1PE10.3 from 14 (gfortran
  // " 5.000E-04") or F7.3 from 15, H0 from 26, HC-H0 from 37, Gamma from 48.
  const std::string* row1 = lineWith(lines, "5.000E-04");
  ASSERT_NE(row1, nullptr) << all;
  EXPECT_EQ(trimmedRight(row1->substr(m)), "    5.000     5.000E-04    1.000      2.000      3.000");
  const std::string* row2 = lineWith(lines, "  9.000");
  ASSERT_NE(row2, nullptr);
  EXPECT_EQ(trimmedRight(row2->substr(m)), "    9.000       0.500      1.500      2.500      3.500");
  const std::string* tz = lineWith(lines, "NumbOf Tz");
  ASSERT_NE(tz, nullptr);
  // lineWith points into lines, so the subtraction gives the heading's index. The values stand two
  // lines below it.
  const std::string& tzValues = lines[static_cast<std::size_t>(tz - lines.data()) + 2];
  EXPECT_EQ(trimmedRight(tzValues.substr(m)), "    4          2         0.100      0.800     0.950");
  const std::string* hs = lineWith(lines, "NumbOf Hs");
  ASSERT_NE(hs, nullptr);
  EXPECT_EQ(trimmedRight(lines[static_cast<std::size_t>(hs - lines.data()) + 2].substr(m)),
            "    5        20.000      0.100     1.100     0.900");
  EXPECT_NE(lineWith(lines, "Probability Distribution of Tz is Normal"), nullptr);

  // The classes: Tz from AT Tv^BT (1 -+ cond nsd) at the ends, on a
  // geometric grid; the height limit is steepness g Tz^2 / (2 pi).
  const std::string* classes = lineWith(lines, "Period Tz    Limit Of Hs");
  ASSERT_NE(classes, nullptr);
  const std::size_t at = static_cast<std::size_t>(classes - lines.data()) + 2;
  const double g = prReal("GRAVITY");
  // The factor is 1 - 0.1 x 2 = 0.8 at the short end and 1.2 at the long end. With Tv 5 and 9 the
  // periods run from about 2.953 to 7.741. Four classes make three equal ratios, so k / 3 meets
  // both ends exactly.
  const double lo = 0.8 * std::pow(5.0, 0.95) * (1 - 0.2);
  const double hi = 0.8 * std::pow(9.0, 0.95) * (1 + 0.2);
  for (int k = 0; k < 4; ++k) {
    const double t = lo * std::pow(hi / lo, k / 3.0);
    const auto w = words(lines[at + static_cast<std::size_t>(k)]);
    ASSERT_EQ(w.size(), 2u) << all;
    EXPECT_NEAR(std::stod(w[0]), t, 1.5e-3);
    EXPECT_NEAR(std::stod(w[1]), 0.1 * g * t * t / (2 * std::numbers::pi), 2e-3);
  }
}

TEST_F(MolibPrintTest, NordenstromDescriptionsAndRefusals) {
  const std::string longText(66, 'x');
  statistics("BLANK", "NORDENSTROM", "", nordenstrom(0.2f, 4));
  statistics("LONG", "NORDENSTROM", longText, nordenstrom(0.2f, 4));
  // Thirty Tz classes are more than the print takes. The object itself can be stored, and it is
  // refused only when it is printed, before any output.
  statistics("MANY", "NORDENSTROM", "", nordenstrom(0.2f, 30));
  destination(2);
  names("Name", {"BLANK", "LONG"});
  ASSERT_EQ(pri("Pri+WST+Acc"), 0) << msgs();
  const std::vector<std::string> lines = fileLines("pt.LIS");
  const std::string* blank = lineWith(lines, "BLANK   :");
  ASSERT_NE(blank, nullptr) << joined(lines);
  EXPECT_EQ(trimmedRight(*blank), " BLANK   :");
  EXPECT_NE(lineWith(lines, "LONG    :  " + std::string(60, 'x')), nullptr);
  // Sixty letters found and sixty-one not found put the cut at exactly 60 of the 66 characters.
  // The message about it must come as well, while the print as a whole still ends with status 0.
  EXPECT_EQ(lineWith(lines, std::string(61, 'x')), nullptr);
  EXPECT_NE(msgs().find("first 60 characters"), std::string::npos);

  destination(1);
  names("Name", {"MANY"});
  EXPECT_EQ(pri("Pri+WST+Acc"), 1);
  EXPECT_NE(msgs().find("number of Tz classes is    30"), std::string::npos);
  EXPECT_TRUE(screenLines().empty());

  // Without a characteristic length the class block gives way to a message.
  int st = 0;
  RACHRA("CHAR LENGTH", 1, std::vector<float>{0.0f}, 2, st);
  names("Name", {"BLANK"});
  // A missing length is no refusal: the status is 0 and the parameter blocks still print. Only the
  // class table, which needs the length, is left out.
  EXPECT_EQ(pri("Pri+WST+Acc"), 0);
  const std::vector<std::string> screen = screenLines();
  EXPECT_NE(lineWith(screen, "NumbOf Hs"), nullptr);
  EXPECT_EQ(lineWith(screen, "Period Tz"), nullptr);
  EXPECT_NE(msgs().find("Characteristic length"), std::string::npos);
}

// ---- SFCADR --------------------------------------------------------------------------

TEST_F(MolibPrintTest, ObjectLookupFindsCurvesInTheCommonDirectoryOnly) {
  userCurve("T1");
  // The search starts in the session's directory, where the curve is not. It has to look in
  // directory 1, say so in dir, and leave directory 2 current again; the same holds when nothing
  // is found.
  ASSERT_EQ(currentDirectory(), 2);
  int dir = 0, record = 0, st = 9;
  SFCADR("SNC", "T1", dir, record, st);
  EXPECT_EQ(st, kSfFound);
  EXPECT_EQ(dir, 1);
  EXPECT_GT(record, 0);
  EXPECT_EQ(currentDirectory(), 2);
  for (const char* cls : {"SNC", "MEM", "JNT", "TYP", "SEC", "MAT"}) {
    SCOPED_TRACE(cls);
    // The record still holds the positive number of T1 on the first pass, so the -1 checked below
    // must have been written by the failed lookup.
    SFCADR(cls, "NOSUCH", dir, record, st);
    EXPECT_EQ(st, kSfAbsent);
    EXPECT_EQ(record, -1);
    EXPECT_EQ(currentDirectory(), 2);
  }
  // An unknown class is treated as a programming error and not as an absent object: the call ends
  // the process, which the test sees as a ProcessExit exception, and no status comes back.
  EXPECT_THROW(SFCADR("XYZ", "T1", dir, record, st), ProcessExit);
  EXPECT_NE(messages().find("Programming error. Sorry!"), std::string::npos);
}

}  // namespace
}  // namespace liskavor
