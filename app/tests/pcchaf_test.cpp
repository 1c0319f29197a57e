// CHANGE of matrices, specific points and response-variable displays, and
// RUN EQUATION-SOLVER without its worker registered.
#include "app/pcchaf.h"

#include <array>
#include <string>
#include <vector>

#include "app/pcrunf.h"
#include "app/rsmac.h"
#include "app/rstrc.h"
#include "app/rsworkers.h"
#include "app/tests/session_fixture.h"

namespace liskavor {
namespace {

class PcChafTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    pcchafReset();
    rsworkersReset();
    rsmacReset();
    rstrcReset();
    ASSERT_EQ(start("T1", "New"), -1);
    makeBody("BODY1", 2);
    int status = 0;
    RSSETD(2, status);
    messages();
  }

  // A 6 x 6 matrix of KIND at frequency 0 whose element (i, j) is 10 i + j.
  static void matrix(const char* kind) {
    std::array<char, 144> lines;
    lines.fill(' ');
    std::array<float, 8> par{};
    int npar = 0, status = 0;
    RSMACG("PUT", " ", kind, RkTexts{FText(lines), 72}, npar, par, status);
    std::array<float, 36> m{};
    for (int j = 1; j <= 6; ++j)
      for (int i = 1; i <= 6; ++i) m[static_cast<std::size_t>((j - 1) * 6 + i - 1)] = static_cast<float>(10 * i + j);
    RSMATP(" ", kind, 0.0f, 6, 6, m, status);
    ASSERT_EQ(status, 0);
  }

  static float element(const char* kind, int i, int j) {
    std::array<float, 36> m{};
    int rows = 6, cols = 6, status = 0;
    RSMATG(" ", kind, 0.0f, rows, cols, m, status);
    return m[static_cast<std::size_t>((j - 1) * 6 + i - 1)];
  }

  // The value the dialog shows for element CODE of the body mass ('B') or
  // restoring ('R') matrix, after the update that the element's choice
  // calls.
  static float shownElement(char which, int code) {
    const std::string element = std::string(1, which) + "Elem";
    int xs = 0;
    ZbAiDelete(element);
    XSPINT(element, code, xs);
    EXPECT_EQ(callback(PCCHAF, which == 'B' ? "Cha+Mat+BEl+Upd" : "Cha+Mat+REl+Upd"), 0);
    float shown = -1.0f;
    XSGREA(std::string(1, which) + "Val", shown, xs);
    return shown;
  }

  static void put(const char* ident, const char* text) {
    int xs = 0;
    ZbAiDelete(ident);
    XSPTXT(ident, text, xs);
  }
};

TEST_F(PcChafTest, OneMatrixElementChanges) {
  matrix("RESTORIN");
  matrix("BODYMASS");
  EXPECT_EQ(callback(PCCHAF, "Cha+Mat+Upd"), 0);
  EXPECT_EQ(ZbAiGetValidity("Body"), 0);  // MULTIPLE BODY is 0: the current body
  EXPECT_EQ(callback(PCCHAF, "Cha+Mat+REl+Fil"), 0);
  std::array<int, 40> codes{};
  int n = 0, xs = 0;
  XSGIVC("RElem", codes, 40, n, xs);
  ASSERT_EQ(n, 36);
  EXPECT_EQ(codes[0], 11);
  EXPECT_EQ(codes[7], 22);
  EXPECT_EQ(codes[35], 66);

  EXPECT_FLOAT_EQ(shownElement('R', 23), 23.0f);
  FixedText<20> type;
  XSGTXT("MatTyp", type.span(), xs);
  EXPECT_EQ(type.str(), "Restoring");

  XSPREA("RVal", -5.0f, xs);
  EXPECT_EQ(callback(PCCHAF, "Cha+Mat+Acc"), 0);
  EXPECT_FLOAT_EQ(element("RESTORIN", 2, 3), -5.0f);
  EXPECT_FLOAT_EQ(element("RESTORIN", 3, 2), 32.0f);
  EXPECT_FLOAT_EQ(element("BODYMASS", 2, 3), 23.0f);
  EXPECT_EQ(currentDirectory(), 2);
}

// A body read from results that hold no body mass or restoring matrix
// gets one from its first changed element: the others are 0. The dialog
// shows 0 for an element of a matrix not given yet, and says nothing.
TEST_F(PcChafTest, AMatrixNotGivenYetIsMadeByItsFirstElement) {
  EXPECT_EQ(shownElement('B', 33), 0.0f);
  EXPECT_EQ(messages(), "");
  int xs = 0;

  for (int code : {33, 34}) {
    put("MatTyp", "Body Matrix");
    ZbAiDelete("BElem");
    ZbAiDelete("BVal");
    XSPINT("BElem", code, xs);
    XSPREA("BVal", static_cast<float>(code) + 0.5f, xs);
    EXPECT_EQ(callback(PCCHAF, "Cha+Mat+Acc"), 0);
    EXPECT_EQ(messages().find("Body mass matrix created: its other elements are 0.") != std::string::npos,
              code == 33);
  }
  EXPECT_FLOAT_EQ(element("BODYMASS", 3, 3), 33.5f);
  EXPECT_FLOAT_EQ(element("BODYMASS", 3, 4), 34.5f);
  EXPECT_FLOAT_EQ(element("BODYMASS", 4, 3), 0.0f);
  EXPECT_FLOAT_EQ(element("BODYMASS", 1, 1), 0.0f);
  std::array<char, 144> text;
  std::array<float, 8> par{};
  int npar = 0, status = 0;
  RSMACG("GET", " ", "BODYMASS", RkTexts{FText(text), 72}, npar, par, status);
  EXPECT_EQ(ftTrimmed(std::string_view(text.data(), 72)), "Body mass and inertia matrix");
  EXPECT_EQ(currentDirectory(), 2);
}

// With several bodies the dialog's body is the one whose matrix changes,
// also when another body is the current one.
TEST_F(PcChafTest, TheChosenBodysMatrixChanges) {
  makeBody("BODY2", 3);
  int status = 0;
  RSSETD(3, status);
  matrix("RESTORIN");
  RSSETD(2, status);
  RACHIC("MULTIPLE BODY", 1);
  messages();
  int xs = 0;
  put("Body", "BODY2");
  EXPECT_FLOAT_EQ(shownElement('R', 23), 23.0f);
  put("MatTyp", "Restoring");
  ZbAiDelete("RVal");
  XSPREA("RVal", -5.0f, xs);
  EXPECT_EQ(callback(PCCHAF, "Cha+Mat+Acc"), 0);
  EXPECT_EQ(currentDirectory(), 2);
  std::array<float, 36> m{};
  int rows = 6, cols = 6;
  RSMATG(" ", "RESTORIN", 0.0f, rows, cols, m, status);
  EXPECT_NE(status, 0);  // BODY1 has none
  RSSETD(3, status);
  EXPECT_FLOAT_EQ(element("RESTORIN", 2, 3), -5.0f);
  EXPECT_FLOAT_EQ(element("RESTORIN", 3, 2), 32.0f);
  RSSETD(2, status);
}

TEST_F(PcChafTest, SpecificPointShownAndChanged) {
  EXPECT_EQ(callback(PCCHAF, "Cha+SPP+Upd"), 1);
  EXPECT_NE(messages().find("The CHANGE command is terminated"), std::string::npos);
  int status = 0;
  RSSETD(1, status);
  RSSPPP(1, "P1", "bow", std::array<float, 3>{1, 2, 3}, status);
  RSSETD(2, status);
  put("Name", "P1");
  EXPECT_EQ(callback(PCCHAF, "Cha+SPP+Nam+Upd"), 0);
  float y = 0.0f;
  int xs = 0;
  XSGREA("YCoor", y, xs);
  EXPECT_FLOAT_EQ(y, 2.0f);
  XSPREA("YCoor", 7.0f, xs);
  EXPECT_EQ(callback(PCCHAF, "Cha+SPP+Acc"), 0);
  RSSETD(1, status);
  FixedText<72> text;
  std::array<float, 3> xyz{};
  RSSPPG("P1", text.span(), xyz, status);
  EXPECT_EQ(text.str(), "bow");
  EXPECT_EQ(xyz, (std::array<float, 3>{1, 7, 3}));
  RSSETD(2, status);
  EXPECT_EQ(currentDirectory(), 2);
}

TEST_F(PcChafTest, ResponseVariableDisplayAndUnbuiltWorkers) {
  EXPECT_EQ(callback(PCCHAF, "Cha+RVa+Upd"), 1);
  EXPECT_NE(messages().find("No response variables exist"), std::string::npos);
  FixedText<16> type("RIGID-MOTION");
  std::array<char, 216> lines;
  lines.fill(' ');
  ftAssign(FText(lines.data(), 72), "heave motion");
  int cpx = 1, status = 0;
  float depth = 0.0f;
  RSTRCA("PUT", "HEAVE", type.span(), RkTexts{FText(lines), 72}, cpx, depth, status);
  RSTRDP("HEAVE", 30.0f, 0.0f, 2, std::vector<float>{0.5f, 1.0f}, std::vector<float>{0.1f, 0.2f},
         std::vector<float>{0.3f, 0.4f}, status);
  RSTRDP("HEAVE", 60.0f, 0.0f, 1, std::vector<float>{0.5f}, std::vector<float>{9.0f}, std::vector<float>{9.0f},
         status);
  EXPECT_EQ(callback(PCCHAF, "Cha+RVa+Upd"), 0);
  FixedText<72> descr;
  int xs = 0;
  XSGTXT("Descr", descr.span(), xs);
  EXPECT_EQ(descr.str(), "heave motion");
  EXPECT_EQ(ZbAiGetValidity("Froud"), 0);  // the single forward speed 0
  std::array<float, 10> values{};
  int n = 0;
  XSGRVC("RPart", values, 10, n, xs);
  ASSERT_EQ(n, 2);  // the first direction's values
  EXPECT_FLOAT_EQ(values[1], 0.2f);

  put("Type", "Edit");
  EXPECT_EQ(callback(PCCHAF, "Cha+RVa+Acc"), 1);
  EXPECT_NE(messages().find("Change of response variables is not available in this version."), std::string::npos);

  struct Case {
    const char* action;
    int status;
    const char* line;
  };
  for (const Case& c : {Case{"Run+Equ+Upd", 0, ""},
                        Case{"Run+Equ+Acc", 1, "Equation solver is not available in this version."},
                        Case{"Run+Equ+Xyz", 1, "Callback to S/R PCRUNF is illegal. Action code:"}}) {
    if (std::string(c.action) == "Run+Equ+Acc") {
      ZbAiDelete("WavDir");
      int stored = 0;
      XSPRVC("WavDir", std::vector<float>{0.0f}, 1, stored, xs);
      put("AltFrq", "Original Frequencies");
    }
    EXPECT_EQ(callback(PCRUNF, c.action), c.status) << c.action;
    const std::string shown = messages();
    if (*c.line != 0) {
      EXPECT_NE(shown.find(c.line), std::string::npos) << shown;
    }
    EXPECT_EQ(currentDirectory(), 2);
  }
}

// Opened again, Change Response Variable keeps the variable it showed
// chosen the last time while the model holds it, as every Change dialog
// keeps its choice, and shows its values; one deleted since gives way to
// the first.
TEST_F(PcChafTest, OpenedAgainTheChangeKeepsTheVariableChosenLast) {
  FixedText<16> type("RIGID-MOTION");
  for (const char* name : {"HEAVE", "PITCH"}) {
    std::array<char, 216> lines;
    lines.fill(' ');
    ftAssign(FText(lines.data(), 72), std::string(name) + " motion");
    int cpx = 1, status = 0;
    float depth = 0.0f;
    RSTRCA("PUT", name, type.span(), RkTexts{FText(lines), 72}, cpx, depth, status);
    RSTRDP(name, 0.0f, 0.0f, 1, std::vector<float>{0.5f}, std::vector<float>{0.1f}, std::vector<float>{0.3f}, status);
    ASSERT_EQ(status, 0);
  }
  struct Case {
    const char* shown;  // what the dialog shows chosen as it opens
    const char* chosen;
  };
  for (const Case& c : {Case{"PITCH", "PITCH"}, Case{"GONE", "HEAVE"}}) {
    SCOPED_TRACE(c.shown);
    put("Name", c.shown);
    EXPECT_EQ(callback(PCCHAF, "Cha+RVa+Upd"), 0);
    FixedText<8> name;
    FixedText<72> descr;
    int xs = 0;
    XSGTXT("Name", name.span(), xs);
    XSGTXT("Descr", descr.span(), xs);
    EXPECT_EQ(name.str(), c.chosen);
    EXPECT_EQ(descr.str(), std::string(c.chosen) + " motion");
  }
}

}  // namespace
}  // namespace liskavor
