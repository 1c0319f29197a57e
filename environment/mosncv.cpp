/*
 * Builds the standard S-N curves from compact tables and stores them as rows of the SNC table.
 * Four entry points call install with their own enumerator, which picks both the curve list and a
 * slot of cached identifiers in gSncv. The group functions turn table entries into MoSnRow values
 * through one of three converters. install then takes the rows in order: look the name up, create
 * a record, write its fields. The first name already present, or record that cannot be created,
 * ends the run, so row order decides what gets stored.
 */
#include "environment/mosncv.h"

#include <cmath>
#include <string_view>

#include "database/rkfld.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "database/rkrec.h"
#include "foundation/messag.h"

namespace liskavor {

namespace {

MoSncvCom gSncv;  // the module's one state, reached through mosncvcom()

constexpr int kSevWarning = 2;
constexpr std::size_t kTextLength = 72;
constexpr float kMpa = 1.0e6f;

// These texts are stored as data. install puts two of them side by side in 20-character columns,
// so a text longer than 20 would lose its end; the longest here has 19.
constexpr std::string_view kAligned = "Aligned with first";
constexpr std::string_view kHorizontal = "Horisontal tail";
constexpr std::string_view kArbitrary = "Arbitrary tail";
constexpr std::string_view kAlignedSecond = "Aligned with second";

constexpr std::string_view kOld = "LIBRARY-KELOLD";
constexpr std::string_view kNs = "LIBRARY-NS";
constexpr std::string_view kApi = "LIBRARY-API";
constexpr std::string_view kNorsok = "LIBRARY-NORSOK";
constexpr std::string_view kHse = "LIBRARY-HSE";
constexpr std::string_view kDoe = "LIBRARY-DOE";
constexpr std::string_view kAbs = "LIBRARY-ABS";
constexpr std::string_view kTn = "LIBRARY-KELTN61.4-2010";
constexpr std::string_view kFrm = "LIBRARY-KELFRM512-2010";

using Thickness = std::array<float, 3>;
constexpr Thickness kNoThickness{0.0f, 0.0f, 0.0f};

// Gives exactly width characters: longer text is cut without notice, shorter text is filled with
// blanks. The column layouts below rely on both.
std::string padded(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}

// Description columns of each family of groups.
std::string standardText(std::string_view description) {
  // The description owns columns 1 to 45 and the unit starts at column 46, whatever the
  // description's length.
  return padded(padded(description, 45) + "(Units: N/m^2)", kTextLength);
}
std::string tnText(std::string_view description) {
  // The description has 37 columns, so the reference starts at column 38 and the unit at column
  // 54. The longest description used here has 36 characters, which leaves one blank before the
  // reference.
  return padded(padded(description, 37) + "TN-61.4-2010" + "    " + "(N/m^2)", kTextLength);
}
std::string frmText(std::string_view description) {
  // The reference is four characters longer than in tnText and is followed by one blank, so the
  // unit starts at column 55.
  return padded(padded(description, 37) + "KEL-FR-M512-2010" + " " + "(N/m^2)", kTextLength);
}

// ---- Intercept form: a0, a1 are intercepts for stresses in MPa ----------

struct Intercept {
  std::string_view name;
  std::string_view description;
  float m0, logN0, a0, m1, a1;
  int tail;  // 1 one slope, 2 a second segment
};

// Converts intercepts from MPa to N/m^2. A stress in N/m^2 is 10^6 times its MPa value, so log10 S
// grows by 6 and the intercept must grow by 6 times the slope to give the same N. KELC-I: 12.65 +
// 6 * 3 = 30.65.
MoSnRow fromIntercept(const Intercept& c, std::string_view group, std::string text) {
  MoSnRow row;
  row.name = std::string(c.name);
  row.text = std::move(text);
  row.type = std::string(group);
  const float logA0 = c.a0 + 6.0f * c.m0;
  // The knee stress is not tabulated: it is the first segment solved for S at 10^logN0 cycles.
  // KELC-I: 10^((30.65 - 7) / 3) is about 7.64e7 N/m^2, or 76.4 MPa. The slope m0 must not be
  // zero.
  const float s0 = std::pow(10.0f, (logA0 - c.logN0) / c.m0);
  const float logA1 = c.a1 + 6.0f * c.m1;
  // Entries 0 to 3 describe the first segment: slope, knee stress, log10 N at the knee, intercept.
  // Entry 4 is the second slope, and its intercept goes into both 6 and 7; the other two
  // converters leave entry 6 at zero.
  row.par = {c.m0, s0, c.logN0, logA0, c.m1, 0.0f, logA1, logA1, 0.0f, 0.0f};
  row.opt1 = std::string(c.tail == 1 ? kAligned : kArbitrary);
  row.opt2 = std::string(kAlignedSecond);
  return row;
}

// The 2010 rules form: no seventh parameter, a horizontal tail for M1 <= 0.
MoSnRow fromRules(std::string name, std::string_view description, float m0, float logN0, float a0, float m1,
                  float a1, const Thickness& thi) {
  MoSnRow row;
  row.name = std::move(name);
  row.text = frmText(description);
  row.type = std::string(kFrm);
  // Same conversion and knee as in fromIntercept. Class D in air: 12.164 + 18 = 30.164, and
  // 10^((30.164 - 7) / 3) is about 52.6 MPa.
  const float logA0 = a0 + 6.0f * m0;
  const float s0 = std::pow(10.0f, (logA0 - logN0) / m0);
  row.par = {m0, s0, logN0, logA0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  if (m1 <= 0.0f) {
    row.opt1 = std::string(kHorizontal);
  } else {
    // A curve whose second segment merely repeats the first also comes here and is stored as an
    // arbitrary tail with equal slopes and intercepts, where fromIntercept would mark it as
    // aligned.
    row.par[4] = m1;
    row.par[7] = a1 + 6.0f * m1;
    row.opt1 = std::string(kArbitrary);
  }
  row.opt2 = std::string(kAlignedSecond);
  row.thi = thi;
  return row;
}

// ---- Point form: stresses in MPa here, held in N/m^2 ---------------------

struct Point {
  // (s0, 10^logN0) is the knee and (s1, 10^logN1) a second point on the lower segment. m1 = 0 asks
  // for a horizontal tail; m1 > 0 with s1 and logN1 zero asks for the first line to continue.
  float m0, s0, logN0, m1, s1, logN1;
};

// Works the opposite way to the intercept forms: the knee is given and the intercept follows from
// log10 N + m log10 S. DOE-F: 7 + 3 * log10(39.62e6) is about 29.79, and its second point gives 8
// + 5 * log10(25e6), about 44.99. Both lines give log10 N = 7 at the knee.
MoSnRow fromPoint(std::string name, std::string text, std::string_view group, const Point& p, const Thickness& thi,
                  float slk) {
  MoSnRow row;
  row.name = std::move(name);
  row.text = std::move(text);
  row.type = std::string(group);
  const float s0 = p.s0 * kMpa;
  const float logA0 = p.logN0 + p.m0 * std::log10(s0);
  row.par = {p.m0, s0, p.logN0, logA0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  row.opt2 = std::string(kAlignedSecond);
  if (p.m1 <= 0.0f) {
    row.opt1 = std::string(kHorizontal);
  } else {
    row.par[4] = p.m1;
    // A real second point lies at more cycles than the knee, so a smaller logN1 can only be the
    // zero placeholder. Testing this first also keeps log10 from being taken of a zero stress in
    // the other branch.
    if (p.logN0 > p.logN1) {
      // Free corrosion: given without a second point, the line continues.
      row.opt1 = std::string(kAligned);
      // The first intercept is right for the tail only if m1 equals m0, so callers asking for a
      // continued line must pass the same slope twice.
      row.par[7] = logA0;
    } else {
      row.opt1 = std::string(kArbitrary);
      row.par[7] = p.logN1 + p.m1 * std::log10(p.s1 * kMpa);
    }
  }
  row.thi = thi;
  row.slk = slk;
  return row;
}

// Name of a standard curve: prefix, class letters and environment joined
// by hyphens. The second hyphen goes where the class has two letters, so
// that every member of a class family has the same form within 8 characters
// (HSE-F2IA, HSE-F2CP, ABS-F2A, ABS-F2FC).
std::string className(std::string_view prefix, std::string_view letters, std::string_view environment) {
  std::string name = std::string(prefix) + "-" + std::string(letters);
  // One-letter classes get the second hyphen and two-letter ones do not: T with IA gives HSE-T-IA,
  // F2 with IA gives HSE-F2IA, both 8 characters.
  if (letters.size() < 2) name += "-";
  return name + std::string(environment);
}

// The class letters of a class text: up to its first blank or parenthesis.
std::string_view classLetters(std::string_view classText) {
  // P(D) gives P and F2 (1.52P) gives F2. With neither character present, find_first_of returns
  // npos and the whole text is kept. The result is a view into the caller's text and must not
  // outlive it.
  const std::size_t end = classText.find_first_of(" (");
  return classText.substr(0, end);
}

// ---- The groups ----------------------------------------------------------

std::vector<MoSnRow> olderCurves() {
  // The last column must agree with the slopes and intercepts: 1 where the second pair repeats the
  // first, 2 where it differs, because fromIntercept takes the tail text from it alone.
  constexpr Intercept kCurves[] = {
      {"KELC-I", "KELC I-curve welded joint air or CP", 3, 7, 12.65f, 5, 16.42f, 2},
      {"KELC-Ib", "KELC Ib-curve welded joint air or CP", 3, 7, 12.76f, 3, 12.76f, 1},
      {"KELC-II", "KELC II-curve base material corrosive envir.", 3, 7, 12.38f, 3, 12.38f, 1},
      {"KELC-III", "KELC III-curve base material air or CP", 3, 7, 12.89f, 5, 16.81f, 2},
      {"KELCIIIb", "KELC IIIb-curve base material air or CP", 3, 7, 13.0f, 3, 13.0f, 1},
      {"KELC-IV", "KELC IV-curve base material corrosive envir.", 3, 7, 12.62f, 3, 12.62f, 1},
  };
  std::vector<MoSnRow> rows;
  for (const Intercept& c : kCurves) rows.push_back(fromIntercept(c, kOld, standardText(c.description)));
  return rows;
}

// The name KEL2010_KELC-III fills all 16 characters of the name field, so a longer suffix would
// not fit.
std::vector<MoSnRow> tnCurves() {
  constexpr Intercept kCurves[] = {
      {"KEL2010_KELC-I", "Welded joint air/cathodic protected", 3, 7, 12.164f, 5, 15.606f, 2},
      {"KEL2010_KELC-III", "Base material air/cathodic protected", 4, 7, 15.117f, 5, 17.146f, 2},
      {"KEL2010_KELC-IV", "Base material corrosive environment", 3, 7, 12.436f, 3, 12.436f, 1},
  };
  std::vector<MoSnRow> rows;
  for (const Intercept& c : kCurves) rows.push_back(fromIntercept(c, kTn, tnText(c.description)));
  return rows;
}

// Fifteen classes in three environments give 45 rows, and eight special curves follow, 53 in all.
// The rows go environment by environment, not class by class.
std::vector<MoSnRow> rulesCurves() {
  struct DetailClass {
    std::string_view name;
    // Intercepts for stresses in MPa. Air and cathodic protection share a1 because their first
    // segments meet the same lower line, at 10^7 and 10^6 cycles. Class D: 15.606 - 5 *
    // log10(52.6) is about 7, and 15.606 - 5 * log10(83.4) about 6.
    float m0, a0Air, a0Cp, a1, a0Fc;
    Thickness thi;
  };
  constexpr Thickness kC{0.025f, 0.025f, 0.15f};
  constexpr Thickness kD{0.025f, 0.025f, 0.20f};
  constexpr Thickness kF{0.025f, 0.025f, 0.25f};
  const DetailClass kClasses[] = {
      {"B1", 4, 15.117f, 14.917f, 17.146f, 12.436f, kNoThickness},
      {"B2", 4, 14.885f, 14.685f, 16.856f, 12.262f, kNoThickness},
      {"C", 3, 12.592f, 12.192f, 16.320f, 12.115f, kC},
      {"C1", 3, 12.449f, 12.049f, 16.081f, 11.972f, kC},
      {"C2", 3, 12.301f, 11.901f, 15.835f, 11.824f, kC},
      {"D", 3, 12.164f, 11.764f, 15.606f, 11.687f, kD},
      {"E", 3, 12.010f, 11.610f, 15.350f, 11.533f, kD},
      {"F", 3, 11.855f, 11.455f, 15.091f, 11.378f, kF},
      {"F1", 3, 11.699f, 11.299f, 14.832f, 11.222f, kF},
      {"F3", 3, 11.546f, 11.146f, 14.576f, 11.068f, kF},
      {"G", 3, 11.398f, 10.998f, 14.330f, 10.921f, kF},
      {"W1", 3, 11.261f, 10.861f, 14.101f, 10.784f, kF},
      {"W2", 3, 11.107f, 10.707f, 13.845f, 10.630f, kF},
      {"W3", 3, 10.970f, 10.570f, 13.617f, 10.493f, kF},
      {"T", 3, 12.164f, 11.764f, 15.606f, 11.687f, {0.032f, 0.032f, 0.25f}},
  };
  std::vector<MoSnRow> rows;
  for (const DetailClass& c : kClasses) {
    const std::string cls(c.name);
    const std::string description = cls == "T" ? "T-curve air tubular joint" : cls + "-curve air weld connection";
    rows.push_back(fromRules("KEL2010_" + cls + "-AIR", description, c.m0, 7, c.a0Air, 5, c.a1, c.thi));
  }
  for (const DetailClass& c : kClasses) {
    const std::string cls(c.name);
    rows.push_back(fromRules("KEL2010_" + cls + "-SEACP", cls + "-curve sea cathodic protection", c.m0, 6, c.a0Cp, 5,
                             c.a1, c.thi));
  }
  // Free corrosion uses slope 3 for all classes, also for B1 and B2, whose slope m0 is 4 in the
  // other environments. Passing a0Fc twice makes both segments one line.
  for (const DetailClass& c : kClasses) {
    const std::string cls(c.name);
    rows.push_back(fromRules("KEL2010_" + cls + "-SEAFC", cls + "-curve sea free corrosion", 3, 7, c.a0Fc, 3, c.a0Fc,
                             c.thi));
  }
  // The cast node curves below reuse the intercepts of class C and differ from it in these
  // thickness values.
  constexpr Thickness kCast{0.038f, 0.038f, 0.15f};
  // The knee is at 2e6 cycles, log10 of which is 6.30103, and the stress there comes out at about
  // 235 MPa. The zero slope makes this the one curve in the list with a horizontal tail.
  rows.push_back(fromRules("KEL2010_HS-BMAIR", "HS-curve Base Material Air HS steel", 4.7f, 6.30103f, 17.446f, 0, 0,
                           kNoThickness));
  rows.push_back(fromRules("KEL2010_HS-BMVAM", "BM HS steel. Variable Ampl. > 235MPa", 4.7f, 7, 17.770f, 4.7f,
                           17.770f, kNoThickness));
  rows.push_back(fromRules("KEL2010_HS-SEACP", "HS-curve Base Mater. HS steel Sea CP", 4.7f, 7, 17.446f, 4.7f,
                           17.446f, kNoThickness));
  // This curve and the next have the same segments; they differ in name, text and thickness
  // values.
  rows.push_back(fromRules("KEL2010_UM-TC", "Pipe umbilicals thickness correction", 4, 7, 15.301f, 5, 17.376f,
                           {0.001f, 0.001f, 0.25f}));
  rows.push_back(
      fromRules("KEL2010_UM-BM", "Pipe umbilicals base material", 4, 7, 15.301f, 5, 17.376f, kNoThickness));
  rows.push_back(fromRules("KEL2010_CN-AIR", "C-curve cast nodes air", 3, 7, 12.592f, 5, 16.320f, kCast));
  rows.push_back(fromRules("KEL2010_CN-SEACP", "C-curve cast nodes sea cath. protect", 3, 6, 12.192f, 5, 16.320f,
                           kCast));
  rows.push_back(fromRules("KEL2010_CN-SEAFC", "C-curve cast node sea free corrosion", 3, 7, 12.115f, 3, 12.115f,
                           kCast));
  return rows;
}

constexpr float kTwoHundredMillion = 8.30103f;  // log10 of 2e8 cycles

// Carries the group text of the older curves although it is installed with the standards, as their
// first row.
void addKelX(std::vector<MoSnRow>& rows) {
  rows.push_back(fromPoint("KEL-X", standardText("Kelvorum X-curve"), kOld,
                           {4.1f, 34.0f, kTwoHundredMillion, 0, 0, 0}, kNoThickness, 0.4f));
}

// Knee stresses in MPa at 2e8 cycles, with zeros after them to select the horizontal tail. Names
// are written out in full because F2 has to drop a letter (NS-F2-SE) to stay within 8 characters.
void addNs(std::vector<MoSnRow>& rows) {
  struct Ns {
    std::string_view name, cls;
    float m0, s0, slk;
  };
  constexpr Ns kCurves[] = {
      {"NS-B-SEA", "B", 4, 47.437f, 0.1821f},   {"NS-C-SEA", "C", 3.5f, 33.221f, 0.2041f},
      {"NS-D-SEA", "D", 3, 19.659f, 0.2095f},   {"NS-E-SEA", "E", 3, 17.299f, 0.2509f},
      {"NS-F-SEA", "F", 3, 14.671f, 0.2183f},   {"NS-F2-SE", "F2", 3, 12.914f, 0.2279f},
      {"NS-G-SEA", "G", 3, 10.738f, 0.1793f},   {"NS-T-SEA", "T", 3, 19.390f, 0.2484f},
      {"NS-W-SEA", "W", 3, 9.233f, 0.1846f},
  };
  for (const Ns& c : kCurves) {
    rows.push_back(fromPoint(std::string(c.name),
                             standardText("NS 3472 " + std::string(c.cls) + "-curve sea cathodic"), kNs,
                             {c.m0, c.s0, kTwoHundredMillion, 0, 0, 0}, kNoThickness, c.slk));
  }
}

void addApi(std::vector<MoSnRow>& rows) {
  rows.push_back(fromPoint("API-X", standardText("API X-curve"), kApi, {4.38f, 35.0f, kTwoHundredMillion, 0, 0, 0},
                           kNoThickness, 0.2838f));
  rows.push_back(fromPoint("API-XP", standardText("API XP-curve"), kApi,
                           {3.74f, 23.0f, kTwoHundredMillion, 0, 0, 0}, kNoThickness, 0.0f));
}

void addNorsok(std::vector<MoSnRow>& rows) {
  struct No {
    std::string_view name, cls;
    float s0, s1;
    Thickness thi;
  };
  constexpr Thickness kC{0.025f, 0.025f, 0.15f};
  constexpr Thickness kD{0.025f, 0.025f, 0.20f};
  constexpr Thickness kF{0.025f, 0.0249f, 0.25f};
  const No kCurves[] = {
      {"NO-B1-S", "B1", 148.3f, 59.04f, kNoThickness}, {"NO-B2-S", "B2", 129.76f, 51.66f, kNoThickness},
      {"NO-C-S", "C", 115.86f, 46.12f, kC},            {"NO-C1-S", "C1", 103.81f, 41.33f, kC},
      {"NO-C2-S", "C2", 92.68f, 36.90f, kC},           {"NO-D-S", "D", 83.41f, 33.21f, kD},
      {"NO-E-S", "E", 74.14f, 29.52f, kD},             {"NO-F-S", "F", 65.80f, 26.20f, kF},
      {"NO-F1-S", "F1", 58.39f, 23.24f, kF},           {"NO-F3-S", "F3", 51.91f, 20.66f, kF},
      {"NO-G-S", "G", 46.34f, 18.45f, kF},             {"NO-W1-S", "W1", 41.71f, 16.61f, kF},
      {"NO-W2-S", "W2", 37.07f, 14.76f, kF},           {"NO-W3-S", "W3", 33.36f, 13.28f, kF},
      {"NO-T-S", "T", 83.41f, 20.95f, {0.032f, 0.032f, 0.25f}},
  };
  for (const No& c : kCurves) {
    // T has its second point a decade further out than the other classes. From 83.41 MPa at 10^6
    // cycles, slope 5 gives 83.41 / 10^(3/5) = 20.95 MPa at 10^9; for D it gives 83.41 / 10^(2/5)
    // = 33.21 MPa at 10^8.
    const float logN1 = c.cls == "T" ? 9.0f : 8.0f;
    rows.push_back(fromPoint(std::string(c.name),
                             standardText("NORSOK curve " + std::string(c.cls) + " sea cathodic"), kNorsok,
                             {3, c.s0, 6, 5, c.s1, logN1}, c.thi, 0.0f));
  }
}

void addHse(std::vector<MoSnRow>& rows) {
  struct Hse {
    // Used twice: the full text goes into the description, while the letters before the blank or
    // parenthesis go into the name.
    std::string_view cls;
    float s0Air, s0Cp, s0Fc, s1;
  };
  constexpr Hse kT{"T", 67.0f, 95.0f, 21.54f, 42.21f};
  constexpr Hse kClasses[] = {
      {"P(D)", 53.0f, 84.0f, 17.18f, 33.68f},        {"E (1.14P)", 46.49f, 73.68f, 15.07f, 29.55f},
      {"F (1.34P)", 39.55f, 62.69f, 12.82f, 25.14f}, {"F2 (1.52P)", 34.87f, 55.26f, 11.30f, 22.16f},
      {"G (1.83P)", 28.96f, 45.90f, 9.39f, 18.41f},  {"W (2.54P)", 20.87f, 33.07f, 6.76f, 13.26f},
      {"C (0.76P)", 69.74f, 110.53f, 22.60f, 44.32f},
  };
  constexpr Thickness kThi{0.016f, 0.016f, 0.3f};
  auto description = [](const Hse& c, std::string_view environment) {
    return standardText("HSE curve " + std::string(c.cls) + std::string(environment));
  };
  auto name = [](const Hse& c, std::string_view environment) {
    return className("HSE", classLetters(c.cls), environment);
  };
  auto air = [&](const Hse& c) {
    rows.push_back(fromPoint(name(c, "IA"), description(c, " in Air"), kHse, {3, c.s0Air, 7, 5, c.s1, 8}, kThi, 0));
  };
  // The knee's cycle count is a parameter because T has 10^6.242 and the other classes 10^6.011.
  // The lower segment passes through the same point (s1, 10^8) as in air.
  auto cp = [&](const Hse& c, float logN0) {
    rows.push_back(
        fromPoint(name(c, "CP"), description(c, " sea CP"), kHse, {3, c.s0Cp, logN0, 5, c.s1, 8}, kThi, 0));
  };
  auto fc = [&](const Hse& c) {
    // The zero second point makes fromPoint continue the first line, so slope 3 is given twice.
    rows.push_back(fromPoint(name(c, "FC"), description(c, " sea FC"), kHse, {3, c.s0Fc, 8, 3, 0, 0}, kThi, 0));
  };
  // The sequence of these calls is the installation order: T in air, free corrosion and cathodic
  // protection, then the other classes in the reverse order of environments. Regrouping them
  // changes which curves are stored before a stop.
  air(kT);
  fc(kT);
  cp(kT, 6.242f);
  for (const Hse& c : kClasses) cp(c, 6.011f);
  for (const Hse& c : kClasses) fc(c);
  for (const Hse& c : kClasses) air(c);
}

void addDoe(std::vector<MoSnRow>& rows) {
  struct Doe {
    std::string_view cls;
    float s0, s1;
    Thickness thi;
  };
  constexpr Thickness kThi{0.022f, 0.022f, 0.25f};
  // Each knee S0 is where the second segment, through (S1, 10^8) with
  // inverse slope 5, reaches 10^7 cycles: S0 = S1 * 10^0.2. For DOE-F that is 39.62 MPa;
  // an S0 of 46.82 MPa would leave its segments 0.36 apart in log10 N.
  const Doe kCurves[] = {
      {"E", 46.96f, 29.63f, kThi},
      {"F", 39.62f, 25.00f, kThi},
      {"F2", 35.05f, 22.12f, kThi},
      {"T", 52.63f, 33.21f, {0.032f, 0.032f, 0.25f}},
  };
  for (const Doe& c : kCurves) {
    // The environment appears in the text but not in the name, so className is not used: F2
    // becomes DOE-F2.
    rows.push_back(fromPoint("DOE-" + std::string(c.cls), standardText("DOE curve " + std::string(c.cls) + " in Air"),
                             kDoe, {3, c.s0, 7, 5, c.s1, 8}, c.thi, 0.0f));
  }
}

void addAbs(std::vector<MoSnRow>& rows) {
  struct Abs {
    std::string_view cls;
    // Slopes vary by class here: B has 4 and 6, C has 3.5 and 5.5, the rest 3 and 5. The cathodic
    // knee therefore has its own cycle count per class.
    float m0, m1, s0Air, s0Cp, logN0Cp, s0Fc, s1;
  };
  constexpr Abs kT{"T", 3, 5, 52.7f, 74.5f, 6.248f, 16.95f, 33.23f};
  constexpr Abs kClasses[] = {
      {"B", 4, 6, 100.2f, 158.5f, 5.806f, 42.85f, 68.35f}, {"C", 3.5f, 5.5f, 78.2f, 123.7f, 5.908f, 29.59f, 51.46f},
      {"D", 3, 5, 53.4f, 84.4f, 6.004f, 17.18f, 33.67f},   {"E", 3, 5, 47.0f, 74.4f, 6.004f, 15.14f, 29.67f},
      {"F", 3, 5, 39.8f, 62.9f, 6.004f, 12.81f, 25.10f},   {"F2", 3, 5, 35.0f, 55.4f, 6.004f, 11.27f, 22.11f},
      {"G", 3, 5, 29.2f, 46.2f, 6.004f, 9.41f, 18.45f},    {"W", 3, 5, 25.2f, 39.8f, 6.004f, 8.11f, 15.91f},
  };
  constexpr Thickness kThiT{0.032f, 0.022f, 0.25f};
  constexpr Thickness kThi{0.022f, 0.0219f, 0.25f};
  auto air = [&](const Abs& c, std::string_view description, const Thickness& thi) {
    rows.push_back(fromPoint(className("ABS", c.cls, "A"), standardText(description), kAbs,
                             {c.m0, c.s0Air, 7, c.m1, c.s1, 8}, thi, 0));
  };
  auto cp = [&](const Abs& c, std::string_view description, const Thickness& thi) {
    rows.push_back(fromPoint(className("ABS", c.cls, "CP"), standardText(description), kAbs,
                             {c.m0, c.s0Cp, c.logN0Cp, c.m1, c.s1, 8}, thi, 0));
  };
  auto fc = [&](const Abs& c, std::string_view description, const Thickness& thi) {
    // m0 stands in for m1 as well, so that the continued line keeps the class's own slope, for
    // example 3.5 for C.
    rows.push_back(fromPoint(className("ABS", c.cls, "FC"), standardText(description), kAbs,
                             {c.m0, c.s0Fc, 8, c.m0, 0, 0}, thi, 0));
  };
  air(kT, "ABS curve T in Air", kThiT);
  fc(kT, "ABS curve T sea FC", kThiT);
  cp(kT, "ABS curve T sea CP", kThiT);
  for (const Abs& c : kClasses) air(c, "ABS curve " + std::string(c.cls) + " in Air", kThi);
  for (const Abs& c : kClasses) cp(c, "ABS curve " + std::string(c.cls) + ", sea Cathodic Protection", kThi);
  for (const Abs& c : kClasses) fc(c, "ABS curve " + std::string(c.cls) + ", sea Free Corrosion", kThi);
}

// Joins 1, 9, 2, 15, 24, 4 and 27 rows into 82. A name found in an early group keeps all later
// groups from being stored.
std::vector<MoSnRow> standardCurves() {
  std::vector<MoSnRow> rows;
  addKelX(rows);
  addNs(rows);
  addApi(rows);
  addNorsok(rows);
  addHse(rows);
  addDoe(rows);
  addAbs(rows);
  return rows;
}

// ---- Storing -------------------------------------------------------------

constexpr std::string_view kFieldNames[8] = {"SNC.NAM", "SNC.TXT", "SNC.TYP", "SNC.PAR",
                                             "SNC.OPT", "SNC.THI", "SNC.UTS", "SNC.SLK"};
// Indexes both kFieldNames and MoSnIds::fields, so the three must keep one order. kSlk has to stay
// last, because findFields derives hasSlk from the status of the final lookup.
enum Field { kNam, kTxt, kTyp, kPar, kOpt, kThi, kUts, kSlk };

// Identifiers are reused while the cache is current. A table that was not found leaves idtab at or
// below zero, which forces a new lookup at the next call.
void findFields(MoSnIds& ids) {
  if (ids.idtab > 0 && ids.cache.current()) return;
  int status = 0;
  int kind = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    // The lookup works on a copy, so a field that fails cannot disturb the table identifier gained
    // from an earlier one.
    int idtab = ids.idtab;
    RKIDFN(kFieldNames[i], idtab, ids.fields[i], kind, status);
    if (status == 0) ids.idtab = idtab;
  }
  // Only the status of the last lookup counts: it tells whether the table
  // has the scatter field.
  ids.hasSlk = status == 0;
  if (ids.idtab > 0) ids.cache.keep();
}

void reportExists(MoSnInstaller installer, const MoSnRow& row, std::string_view existingType) {
  // Eight characters hold the full name of any curve in the older and standards lists. The 2010
  // names all begin with the same eight, KEL2010_, so their messages use the whole name instead.
  const std::string_view name8 = std::string_view(row.name).substr(0, std::min<std::size_t>(8, row.name.size()));
  switch (installer) {
    case MoSnInstaller::Older:
      MSGPUT("SN-curve $$$$$$$$ already exists");
      MSGPTS(name8);
      MSGPUT("of type:");
      MSGAPT(1, existingType);
      break;
    case MoSnInstaller::Standards:
      MSGPUT("SN-curve $$$$$$$$$$$$ already exists");
      MSGPTS(name8);
      MSGPUT("of type: $$$$$$$$$$$$$$$$");
      MSGPTS(existingType);
      break;
    case MoSnInstaller::Tn2010:
    case MoSnInstaller::Frm2010:
      MSGPUT("SN-curve");
      MSGAPT(1, row.name);
      MSGAPT(1, "already exists of type:");
      MSGAPT(1, existingType);
      break;
  }
  MSGUSE(kSevWarning);
}

void reportNotCreated(MoSnInstaller installer, const MoSnRow& row, int status) {
  const std::string_view name8 = std::string_view(row.name).substr(0, std::min<std::size_t>(8, row.name.size()));
  switch (installer) {
    case MoSnInstaller::Older:
      MSGPUT("Cannot establish SN-curve $$$$$$$$");
      MSGPTS(name8);
      MSGAPT(1, "status");
      MSGAPI(1, status);
      break;
    case MoSnInstaller::Standards:
      MSGPUT("Cannot establish SN-curve $$$$$$$$$$$$$$$ status $$$$$$$$");
      MSGPTS(name8);
      MSGPTI(status);
      break;
    case MoSnInstaller::Tn2010:
    case MoSnInstaller::Frm2010:
      MSGPUT("Cannot establish SN-curve");
      MSGAPT(1, row.name);
      MSGAPT(1, "status");
      MSGAPI(1, status);
      break;
  }
  MSGUSE(kSevWarning);
}

void install(MoSnInstaller installer, int& status) {
  // The enumerator's value is the slot number, so a new installer also needs a larger installers
  // array.
  MoSnIds& ids = gSncv.installers[static_cast<std::size_t>(installer)];
  findFields(ids);
  const auto& f = ids.fields;
  for (MoSnRow& row : moSnCurves(installer)) {
    FixedText<16> name(row.name);
    int position = 0;
    // iarec starts at the no-record value, and any other value after the lookup means that the
    // name is taken. The check precedes the creation, so an existing curve is left as it is;
    // running MOSNSO twice on one file stops at KEL-X.
    int iarec = JNOADR;
    RKKEYC(ids.idtab, f[kNam], name.view(), position, iarec);
    if (iarec != JNOADR) {
      FixedText<72> type;
      int nchr = 72;
      // Reads the type held by the existing record for the message, since it may belong to another
      // group than the row being installed.
      RKCV1(JGET, ids.idtab, iarec, f[kTyp], type.span(), nchr);
      reportExists(installer, row, type.trimmed());
      status = kSnNotInstalled;
      return;
    }
    int created = 0;
    iarec = JNOADR;
    RKRECN(ids.idtab, iarec, created);
    if (created != 0) {
      reportNotCreated(installer, row, created);
      status = kSnNotInstalled;
      return;
    }
    FixedText<72> text(row.text);
    FixedText<72> type(row.type);
    // Two fixed columns of 20 characters make one 40-character text, which RkTexts hands over
    // below as two elements of width 20.
    FixedText<40> options(padded(row.opt1, 20) + padded(row.opt2, 20));
    int nName = 16, nText = 72, nType = 72;
    RKCV1(JPUT, ids.idtab, iarec, f[kNam], name.span(), nName);
    RKCV1(JPUT, ids.idtab, iarec, f[kTxt], text.span(), nText);
    RKCV1(JPUT, ids.idtab, iarec, f[kTyp], type.span(), nType);
    int nOpt = 2, nOptChars = 72;
    RKCA1(JPUT, ids.idtab, iarec, f[kOpt], RkTexts{options.span(), 20}, 2, nOpt, nOptChars);
    int nPar = 10, nThi = 3;
    RKRA1(JPUT, ids.idtab, iarec, f[kPar], row.par, 10, nPar);
    RKRA1(JPUT, ids.idtab, iarec, f[kThi], row.thi, 3, nThi);
    // A table without the scatter field still gets the curve; the value is then left out without a
    // message.
    if (ids.hasSlk) RKRV1(JPUT, ids.idtab, iarec, f[kSlk], row.slk);
  }
  // Reached only after the loop has passed all rows, since both failures return earlier with their
  // own status.
  status = kSnInstalled;
}

}  // namespace

MoSncvCom& mosncvcom() { return gSncv; }
// Puts the table identifiers back to -1, so the next installer looks its fields up again.
void mosncvReset() { gSncv = MoSncvCom{}; }

// Builds the rows afresh at each call and does not touch the database, so the lists can be
// examined without installing anything.
std::vector<MoSnRow> moSnCurves(MoSnInstaller installer) {
  switch (installer) {
    case MoSnInstaller::Older:
      return olderCurves();
    case MoSnInstaller::Standards:
      return standardCurves();
    case MoSnInstaller::Tn2010:
      return tnCurves();
    case MoSnInstaller::Frm2010:
      return rulesCurves();
  }
  // Reached only with a value that is none of the enumerators.
  return {};
}

void MOSNOL(int& status) { install(MoSnInstaller::Older, status); }
void MOSNSO(int& status) { install(MoSnInstaller::Standards, status); }
void MOSNCN(int& status) { install(MoSnInstaller::Tn2010, status); }
void MOSNRP(int& status) { install(MoSnInstaller::Frm2010, status); }

}  // namespace liskavor
