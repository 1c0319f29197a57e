// Earthquake spectra and damping functions (CREATE), their assignment to
// global directions, the distribution of individual wave heights of a
// deterministic wave direction, and the thickness correction of an S-N
// curve.
//
// The earthquake assignments and the individual waves live in tables EQD
// and DWD that only a model prepared for them holds; without the table
// such an assignment is refused with a message naming it.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "database/rkcom.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "database/rkrec.h"
#include "environment/commands/mocmd.h"
#include "environment/mosort.h"
#include "environment/motab.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

// Handles the callbacks of the dialogs that define earthquake functions and assign data to
// directions and S-N curves. A public routine compares the action text and hands over to a helper,
// which fills dialog fields or reads them and writes the database. Dialog calls report through xs,
// which is tested before the next call, so the first failure ends the chain as kMoCbkRefused. New
// functions become FUN rows, while assignments update fields of EQD, DWD or SNC rows. Field
// numbers are looked up again on each call, so nothing is kept here between two callbacks.
constexpr std::size_t kLabelLength = 20;
constexpr std::string_view kUndefined = "UNDEFINE";
constexpr int kMaxHeights = 10;
// Room for the 26 characters of "Number of waves with H <= " and a number of 10, 26 + 10 = 36.
constexpr std::size_t kOccLabel = 36;

// ---- CREATE EARTHQUAKE-SPECTRUM and EARTHQUAKE-DAMPING ------------------------

bool functionExists(std::string_view name, bool report) {
  // The name is brought to eight characters before the lookup, as the key field holds it. With
  // report set, the type of the existing function is fetched as well, because the message quotes
  // it.
  int idtab = 0;
  if (moFindRow("FUN.NAM", FixedText<8>(name).view(), idtab) == JNOADR) return false;
  if (report) {
    FixedText<16> type;
    std::array<char, 3 * 72> txt;
    txt.fill(' ');
    std::array<int, 2> scl{};
    std::array<float, 1> par{};
    int npar = 0;
    int status = 0;
    MOFNCD("GET", name, type.span(), RkTexts{FText(txt.data(), txt.size()), 72}, scl, npar, par, status);
    moFunctionExists(name, type.view());
  }
  return true;
}

// Checks the name as soon as it is entered and says why it is refused. readHead repeats the test
// without a message when the whole dialog is accepted.
int earthquakeNameAccepted() {
  FixedText<8> name;
  int xs = kXsOk;
  XSGTXT("Name", name.span(), xs);
  if (xs != kXsOk || name.blank()) return kMoCbkRefused;
  return functionExists(name.view(), true) ? kMoCbkRefused : kMoCbkDone;
}

// Reads the frequencies and values, sorted by frequency; false when the
// buffer refuses them. n 0 when there are none.
bool readTable(std::vector<float>& frq, std::vector<float>& val, int& n) {
  // Both vectors get full capacity because the dialog call fills them in place. They keep that
  // length on return, so a caller must go by n and not by their size.
  frq.assign(kMoFunctionValues, 0.0f);
  val.assign(kMoFunctionValues, 0.0f);
  int nf = 0;
  int nv = 0;
  int xs = kXsOk;
  XSGRVC("Freq", frq, kMoFunctionValues, nf, xs);
  // A field without an entry counts as an empty list and not as a failure, so the caller can give
  // its own message for n 0.
  if (xs == kXsNoEntry) nf = 0, xs = kXsOk;
  if (xs != kXsOk) return false;
  XSGRVC("Value", val, kMoFunctionValues, nv, xs);
  if (xs == kXsNoEntry) nv = 0, xs = kXsOk;
  if (xs != kXsOk) return false;
  // The shorter list decides: 5 frequencies with 4 values give n = 4, and the fifth frequency is
  // dropped as it was entered, before sorting.
  n = std::clamp(std::min(nf, nv), 0, kMoFunctionValues);
  if (n > 0) {
    // Sorting covers the first n places alone. The zeros that fill the rest would otherwise move
    // ahead of the positive frequencies.
    std::vector<int> order(static_cast<std::size_t>(n));
    MOSRTP(kSortAscending, n, frq, val, order);
  }
  return true;
}

// The argument completes the sentence begun by the first text, so it starts with the object's name
// and ends with "is not stored".
void noFrequencies(std::string_view what) {
  MSGPUT("No wave frequencies specified. The");
  MSGPUT(what);
  MSGUSE(kMoSevRefusal);
}

// Writes a new function row: texts, scale, type, the parameter and, when
// n > 0, the table.
int writeFunction(std::string_view name, const FixedText<72>& descr, std::string_view type, float parameter, int n,
                  std::span<const float> frq, std::span<const float> val) {
  // The three texts lie end to end in one block of 72 characters each: the description at 0, the
  // abscissa text at 72 and the ordinate text at 144.
  std::array<char, 3 * 72> txt;
  txt.fill(' ');
  std::copy_n(descr.view().data(), 72, txt.data());
  ftAssign(FText(txt.data() + 72, 72), "Angular frequency");
  ftAssign(FText(txt.data() + 144, 72), "Density");
  FixedText<16> typ(type);
  std::array<int, 2> scl = {1, 1};
  // The meaning of the parameter depends on the type: the coefficient for EQU-DMP-CON, the number
  // of table points for the spectra and for EQU-DMP-FRQ.
  std::array<float, 1> par = {parameter};
  int npar = 1;
  int status = 0;
  MOFNCD("PUT", name, typ.span(), RkTexts{FText(txt.data(), txt.size()), 72}, scl, npar, par, status);
  if (status != kMoOk) return kMoCbkRefused;
  // The table is written under the name of the row just made, so it comes second and is not tried
  // when the row was refused. A constant damping passes n 0 and has no table.
  if (n > 0) {
    MOFUNP(name, n, frq, val, status);
    if (status != kMoOk) return kMoCbkRefused;
  }
  return kMoCbkDone;
}

// Name, description and the type's position among the alternatives.
bool readHead(FixedText<8>& name, FixedText<72>& descr, std::span<const std::string_view> types, int& which) {
  // A blank name or one already in use ends the reading here, so the store routines do not
  // overwrite an existing function. The description may be left out and is then stored blank.
  int xs = kXsOk;
  XSGTXT("Name", name.span(), xs);
  if (xs != kXsOk || name.blank() || functionExists(name.view(), false)) return false;
  XSGTXT("Descr", descr.span(), xs);
  if (xs == kXsNoEntry) descr = FixedText<72>();
  else if (xs != kXsOk) return false;
  FixedText<kLabelLength> label;
  XSGALT("Type", label.span(), xs);
  if (xs != kXsOk) return false;
  // The position counts from 1, and a result outside 1 to the number of types is taken as no
  // match. Callers subtract 1 before they use it as an index.
  which = LXKWMT(label.trimmed(), types, static_cast<int>(types.size()));
  return which >= 1 && which <= static_cast<int>(types.size());
}

// Puts the dialog in its starting state: the default type chosen and both table columns without a
// value.
int opened(std::string_view type) {
  int xs = kXsOk;
  XSPALT("Type", type, xs);
  if (xs == kXsOk) XSPUND("Freq", xs);
  if (xs == kXsOk) XSPUND("Value", xs);
  return xs == kXsOk ? kMoCbkDone : kMoCbkRefused;
}

// kTypes and kFunTypes run in parallel and must keep the same order: "Displacement" is position 2
// and so takes kFunTypes[1], "EQU-SPC-DIS". The number of points is stored as the function's
// parameter.
int storeSpectrum() {
  static constexpr std::array<std::string_view, 3> kTypes = {"Acceleration", "Displacement", "Velocity"};
  static constexpr std::array<std::string_view, 3> kFunTypes = {"EQU-SPC-ACC", "EQU-SPC-DIS", "EQU-SPC-VEL"};
  FixedText<8> name;
  FixedText<72> descr;
  int which = 0;
  if (!readHead(name, descr, kTypes, which)) return kMoCbkRefused;
  std::vector<float> frq, val;
  int n = 0;
  if (!readTable(frq, val, n)) return kMoCbkRefused;
  if (n == 0) {
    noFrequencies("earthquake spectrum is not stored");
    return kMoCbkRefused;
  }
  return writeFunction(name.view(), descr, kFunTypes[static_cast<std::size_t>(which - 1)], static_cast<float>(n), n,
                       frq, val);
}

// Both types begin with EQU-DMP, the prefix by which MOAEQD lists damping functions for
// assignment. A new type has to keep that prefix to appear there.
int storeDamping() {
  static constexpr std::array<std::string_view, 2> kTypes = {"Constant", "Frequency Dependent"};
  FixedText<8> name;
  FixedText<72> descr;
  int which = 0;
  if (!readHead(name, descr, kTypes, which)) return kMoCbkRefused;
  // A constant damping reads one coefficient and leaves the table columns of the dialog unread.
  if (which == 1) {
    float coefficient = 0.0f;
    int xs = kXsOk;
    XSGREA("Coeff", coefficient, xs);
    if (xs != kXsOk) return kMoCbkRefused;
    return writeFunction(name.view(), descr, "EQU-DMP-CON", coefficient, 0, {}, {});
  }
  std::vector<float> frq, val;
  int n = 0;
  if (!readTable(frq, val, n)) return kMoCbkRefused;
  if (n == 0) {
    noFrequencies("earthquake damping function is not stored");
    return kMoCbkRefused;
  }
  return writeFunction(name.view(), descr, "EQU-DMP-FRQ", static_cast<float>(n), n, frq, val);
}

// ---- Tables a model may lack ---------------------------------------------------

int fieldOf(std::string_view name, int& idtab) {
  // Gives -1 for a field the model does not hold, which the ok() tests rely on. The table number
  // comes back through idtab.
  int idfld = 0;
  int kind = 0;
  int status = 0;
  RKIDFN(name, idtab, idfld, kind, status);
  return status == 0 ? idfld : -1;
}

void tableMissing(std::string_view table, std::string_view what) {
  MSGPUT("The model has no table");
  MSGAPT(1, table);
  MSGAPT(0, ":");
  MSGAPT(1, what);
  MSGAPT(1, "cannot be assigned");
  MSGUSE(kMoSevRefusal);
}

// Field numbers of EQD, -1 where a lookup failed. The rows may be used once ok() holds, which asks
// for all four fields.
struct EqdIds {
  int tab = -1;
  int nam = -1, dmp = -1, spc = -1, scl = -1;
  bool ok() const { return nam >= 0 && dmp >= 0 && spc >= 0 && scl >= 0; }
};

EqdIds eqdIds() {
  EqdIds e;
  e.nam = fieldOf("EQD.NAM", e.tab);
  // The table number is kept from the EQD.NAM lookup, and the later lookups write theirs to a
  // variable that is not used further.
  int other = 0;
  e.dmp = fieldOf("EQD.DMP", other);
  e.spc = fieldOf("EQD.SPC", other);
  e.scl = fieldOf("EQD.SCL", other);
  return e;
}

// The direction is the key of the table, so it has one assignment row shared by damping and
// spectrum. JNOADR tells the caller to make that row.
int eqdRow(const EqdIds& e, const FixedText<8>& direction) {
  int position = 0;
  int iarec = JNOADR;
  RKKEYC(e.tab, e.nam, direction.view(), position, iarec);
  return iarec;
}

// The record call takes a writable buffer for reading and writing alike, so the text is first
// copied into a local one of exactly eight characters.
void putText8(const EqdIds& e, int iarec, int idfld, std::string_view text) {
  FixedText<8> t(text);
  int nchr = 8;
  RKCV1(JPUT, e.tab, iarec, idfld, t.span(), nchr);
}

// A new EQD row of the direction with its other name field UNDEFINE.
int newEqdRow(const EqdIds& e, const FixedText<8>& direction, int otherField) {
  // otherField is the name the caller is not assigning: MOAEQD passes the spectrum field and
  // MOAEQS the damping field. It holds UNDEFINE until the other assignment fills it. The caller
  // still has to write its own name and the scale.
  int iarec = JNOADR;
  int status = 0;
  RKRECN(e.tab, iarec, status);
  if (status != 0) return JNOADR;
  putText8(e, iarec, e.nam, direction.view());
  putText8(e, iarec, otherField, kUndefined);
  return iarec;
}

int putFunctionNames(std::string_view ident, std::string_view prefix) {
  std::string chars(static_cast<std::size_t>(kMoListNames) * 8, ' ');
  int count = 0;
  MOFLNA("FUN.NAM", prefix, kMoListNames, count, RkTexts{FText(chars.data(), chars.size()), 8});
  // The views point into chars, eight characters apart, so the block must stay alive and unchanged
  // until XSPTVC has taken the names.
  std::vector<std::string_view> names;
  for (int i = 0; i < count; ++i) names.emplace_back(chars.data() + 8 * static_cast<std::size_t>(i), 8);
  int stored = 0;
  int xs = kXsOk;
  XSPTVC(ident, names, count, stored, xs);
  return xs == kXsOk ? kMoCbkDone : kMoCbkRefused;
}

// Field numbers of DWD, -1 where a lookup failed. ok() leaves ang out on purpose of the rule
// beside it, so a table without angles is still accepted. Heights and occurrences are arrays
// matched by index.
struct DwdIds {
  int tab = -1;
  int dir = -1, dis = -1, hgt = -1, occ = -1;
  int ang = -1;  // none in a table without angles: the key alone finds a row
  bool ok() const { return dir >= 0 && dis >= 0 && hgt >= 0 && occ >= 0; }
};

DwdIds dwdIds() {
  DwdIds d;
  d.dir = fieldOf("DWD.DIR", d.tab);
  int other = 0;
  d.dis = fieldOf("DWD.DIS", other);
  d.hgt = fieldOf("DWD.HGT", other);
  d.occ = fieldOf("DWD.OCC", other);
  d.ang = fieldOf("DWD.ANG", other);
  return d;
}

// Returns as many values as the record call reports, held within 0 to kMaxHeights, so an empty
// vector stands for a row without values.
std::vector<float> readArray(const DwdIds& d, int iarec, int idfld) {
  std::vector<float> values(kMaxHeights, 0.0f);
  int n = 0;
  RKRA1(JGET, d.tab, iarec, idfld, values, kMaxHeights, n);
  values.resize(static_cast<std::size_t>(std::clamp(n, 0, kMaxHeights)));
  return values;
}

// The DWD row of the dialog's direction, after the refusals of an empty
// table and of a direction it lacks.
int individualWaveRow(const DwdIds& d, float& degrees, int& status) {
  // JNOADR is the sign of failure, and a message has been given unless the dialog field itself
  // could not be read. On success status stays as the caller set it.
  int count = 0;
  if (RKKYCT(d.tab, count) <= 0) {
    MSGPUT("No deterministic wave directions exist");
    MSGUSE(kMoSevRefusal);
    status = kMoCbkRefused;
    return JNOADR;
  }
  int xs = kXsOk;
  XSGREA("WavDir", degrees, xs);
  if (xs != kXsOk) {
    status = kMoCbkRefused;
    return JNOADR;
  }
  const int iarec = moDirectionRow(d.tab, d.dir, d.ang, degrees);
  if (iarec == JNOADR) {
    MSGPUT("Wave direction $$$$$$$F$$$ does not exist");
    MSGPTR(degrees);
    MSGUSE(kMoSevRefusal);
    status = kMoCbkRefused;
  }
  return iarec;
}

// Fills the dialog from the stored row. The first occurrence serves as the total, because it
// belongs to the first height and the linear distribution stores the total there.
int showIndividualWaves(const DwdIds& d, int iarec) {
  int xs = kXsOk;
  XSPVLD("OccVec", -1, xs);
  FixedText<72> dis;
  int nchr = 72;
  RKCV1(JGET, d.tab, iarec, d.dis, dis.span(), nchr);
  if (xs == kXsOk) XSPALT("Distr", dis.trimmed(), xs);
  const std::vector<float> occ = readArray(d, iarec, d.occ);
  // Without a positive first occurrence both fields are shown as undefined. That is also how a
  // linear distribution with a total below 1 comes back, since it is stored as zeros.
  if (occ.empty() || occ[0] <= 0.0f) {
    if (xs == kXsOk) XSPUND("Total", xs);
    if (xs == kXsOk) XSPUND("OccVec", xs);
  } else {
    if (xs == kXsOk) XSPREA("Total", occ[0], xs);
    int stored = 0;
    if (xs == kXsOk) XSPRVC("OccVec", occ, static_cast<int>(occ.size()), stored, xs);
  }
  return xs == kXsOk ? kMoCbkDone : kMoCbkRefused;
}

// Makes one label for each stored height, in stored order, so that label i describes occurrence i
// of the same dialog field.
int labelIndividualWaves(const DwdIds& d, int iarec) {
  const std::vector<float> hgt = readArray(d, iarec, d.hgt);
  std::vector<std::string> labels;
  for (float h : hgt) {
    FixedText<10> number;
    int length = 0;
    LXRTXT(h, "Left", "Pretty", 3, number.span(), 10, length);
    labels.push_back(std::string(FixedText<kOccLabel>("Number of waves with H <= " + std::string(number.view())).view()));
  }
  // The views are taken after the last label has been added, because a growing vector may move its
  // strings and leave earlier views dangling.
  std::vector<std::string_view> views(labels.begin(), labels.end());
  int stored = 0;
  int xs = kXsOk;
  XSPTVC("OccVec", views, static_cast<int>(views.size()), stored, xs);
  return xs == kXsOk ? kMoCbkDone : kMoCbkRefused;
}

// Reads the chosen distribution, works out or checks the occurrences and writes them to the row.
// The row is written after the last check, so a refused entry leaves the stored values as they
// were.
int assignIndividualWaves(const DwdIds& d, int iarec, float degrees) {
  const std::vector<float> hgt = readArray(d, iarec, d.hgt);
  FixedText<72> distribution;
  int xs = kXsOk;
  XSGALT("Distr", distribution.span(), xs);
  if (xs != kXsOk) return kMoCbkRefused;
  // The comparisons below and the stored text both use upper case, whatever case the dialog gives.
  LXTOPR(distribution.span(), "Upper");
  std::vector<float> occ;
  bool descending = true;
  if (distribution.trimmed() == "LINEAR") {
    float total = 0.0f;
    XSGREA("Total", total, xs);
    if (xs != kXsOk) return kMoCbkRefused;
    if (!hgt.empty() && hgt[0] <= 0.0f) {
      // Every height is measured against the first.
      MSGPUT("The first wave height of direction $$$$$$$F$$ is not above 0.");
      MSGPTR(degrees);
      MSGPUT("The linear distribution is not stored");
      MSGUSE(kMoSevRefusal);
      return kMoCbkRefused;
    }
    // Number of waves not above each height when the logarithm of the number above it falls
    // linearly with height. With a total of 1000 and heights 30, 20 and 10, the exponents for the
    // last two are 1 and 2, which gives 1000, 990 and 900. The first height takes the total
    // itself, where the formula would give 999.
    for (std::size_t i = 0; i < hgt.size(); ++i) {
      // A total below 1 has a negative or undefined logarithm, so all occurrences become 0.
      if (total < 1.0f) {
        occ.push_back(0.0f);
      } else if (i == 0) {
        occ.push_back(total);
      } else {
        const double exponent = (1.0 - static_cast<double>(hgt[i]) / hgt[0]) * std::log10(static_cast<double>(total));
        occ.push_back(static_cast<float>(total - std::pow(10.0, exponent)));
      }
    }
  } else if (distribution.trimmed() == "PIECEWISE") {
    occ.assign(kMaxHeights, 0.0f);
    int n = 0;
    XSGRVC("OccVec", occ, kMaxHeights, n, xs);
    if (xs != kXsOk) return kMoCbkRefused;
    occ.resize(static_cast<std::size_t>(std::clamp(n, 0, kMaxHeights)));
    // Occurrences must fall strictly from one to the next, so an equal pair is refused too: 1000,
    // 990, 990 stops at the third value. The loop runs on after a bad pair, so one attempt reports
    // all of them.
    for (std::size_t i = 1; i < occ.size(); ++i) {
      if (occ[i - 1] > occ[i]) continue;
      // There may be more occurrences than stored heights. The message then shows 0 for a height
      // that does not exist.
      const float hi = i < hgt.size() ? hgt[i] : 0.0f;
      const float hp = i - 1 < hgt.size() ? hgt[i - 1] : 0.0f;
      MSGPUT("N (H <= $$$$$$$G$$$ ) = $$$$$$$G$$$ is greater than");
      MSGPTR(hi);
      MSGPTR(occ[i]);
      MSGPUT("N (H <= $$$$$$$G$$$ ) = $$$$$$$G$$$");
      MSGPTR(hp);
      MSGPTR(occ[i - 1]);
      MSGUSE(kMoSevRefusal);
      descending = false;
    }
  } else {
    return kMoCbkRefused;
  }
  if (!descending) {
    MSGPUT("Wave direction $$$$$F$$ is NOT updated since occurrences not descending.");
    MSGPTR(degrees);
    MSGPUT("Cumulative distribution must be specified.");
    MSGUSE(kMoSevNote);
    return kMoCbkRefused;
  }
  int nchr = 72;
  RKCV1(JPUT, d.tab, iarec, d.dis, distribution.span(), nchr);
  int n = static_cast<int>(occ.size());
  RKRA1(JPUT, d.tab, iarec, d.occ, occ, n, n);
  MSGPUT("Wave direction $$$$$$$F$$ updated");
  MSGPTR(degrees);
  MSGUSE(kMoSevInfo);
  return kMoCbkDone;
}

// ---- Thickness correction -------------------------------------------------------

constexpr std::array<std::string_view, 3> kCorrections = {"None", "Standard T curve", "Arbitrary"};

// Derives the dialog's choice from the three stored numbers, since the kind of correction is not
// stored itself. They are the reference thickness, the cut-off thickness and the exponent, in that
// order.
int showThickness() {
  FixedText<16> name;
  int xs = kXsOk;
  XSGTXT("Name", name.span(), xs);
  std::array<float, 3> thi{};
  std::size_t kind = 0;
  if (xs == kXsOk) {
    int status = kMoCbkDone;
    MOTSNC("GET", name.view(), thi, status);
    if (status != kMoCbkDone) return kMoCbkRefused;
    // An exponent of practically 0 means no correction. The standard curve needs exponent 0.25 and
    // thicknesses equal within 0.1 percent of the reference: 25 and 25.02 pass, as 0.02 is below
    // 0.025, while 25 and 30 count as arbitrary.
    if (std::fabs(thi[2]) < 0.001f)
      kind = 0;
    else if (std::fabs(thi[2] - 0.25f) < 0.001f && std::fabs(thi[0] - thi[1]) < 0.001f * thi[0])
      kind = 1;
    else
      kind = 2;
  }
  // A name that could not be read is no failure here: thi is still zero, so the dialog shows
  // "None" and undefined numbers.
  xs = kXsOk;
  XSPALT("Tcorr", kCorrections[kind], xs);
  // The reference thickness goes to two fields, one for the arbitrary and one for the standard
  // correction, so either choice starts from the stored value.
  for (auto [ident, value] : {std::pair<std::string_view, float>{"ThickRef", thi[0]}, {"ThickCut", thi[1]},
                              {"Exponent", thi[2]}, {"ThickRefStdT", thi[0]}}) {
    if (xs != kXsOk) break;
    if (value > 0.0f)
      XSPREA(ident, value, xs);
    else
      XSPUND(ident, xs);
  }
  return xs == kXsOk ? kMoCbkDone : kMoCbkRefused;
}

// Translates the choice back into the three numbers and stores them through MOTSNC. "None" is
// stored as three zeros, which showThickness recognises again by the exponent.
int assignThickness() {
  FixedText<16> name;
  FixedText<kLabelLength> label;
  int xs = kXsOk;
  XSGTXT("Name", name.span(), xs);
  if (xs == kXsOk) XSGALT("Tcorr", label.span(), xs);
  if (xs != kXsOk) return kMoCbkRefused;
  std::array<float, 3> thi{};
  const int kind = LXKWMT(label.trimmed(), kCorrections, 3);
  // Positions count from 1 in kCorrections: 2 is the standard curve, with one thickness for both
  // places and exponent 0.25. Position 1 reads nothing more, and any other result is read as
  // arbitrary.
  if (kind == 2) {
    XSGREA("ThickRefStdT", thi[0], xs);
    thi[1] = thi[0];
    thi[2] = 0.25f;
  } else if (kind != 1) {
    XSGREA("ThickRef", thi[0], xs);
    if (xs == kXsOk) XSGREA("ThickCut", thi[1], xs);
    if (xs == kXsOk) XSGREA("Exponent", thi[2], xs);
  }
  if (xs != kXsOk) return kMoCbkRefused;
  // MOTSNC sets a status on failure and leaves it alone on success, so it must start as
  // kMoCbkDone.
  int status = kMoCbkDone;
  MOTSNC("PUT", name.view(), thi, status);
  if (status != kMoCbkDone) return kMoCbkRefused;
  MSGPUT(kind == 1 ? "No thickness correction" : "Thickness correction");
  MSGAPT(1, "assigned to SN-curve");
  MSGAPT(1, name.trimmed());
  MSGUSE(kMoSevInfo);
  return kMoCbkDone;
}

}  // namespace

void moFunctionExists(std::string_view name, std::string_view type) {
  MSGPUT("Function $$$$$$$$$$$$ already exists");
  MSGPTS(ftTrimmed(name));
  MSGPUT("as function type: $$$$$$$$$$$$$$$$");
  MSGPTS(ftTrimmed(type));
  MSGUSE(kMoSevRefusal);
  XSNTRY(1);
}

// Dispatches the three steps of the spectrum dialog: its starting state, the check of the name and
// the storing. Storing reads the dialog fields afresh and takes nothing over from the earlier
// steps.
void MOCEQS(FText action, int& status) {
  const std::string_view act = moAction(action);
  if (act == "Cre+EqS+Upd") {
    status = opened("Displacement");
  } else if (act == "Cre+EqS+Nam+Acc") {
    status = earthquakeNameAccepted();
  } else if (act == "Cre+EqS+Acc") {
    status = storeSpectrum();
  } else {
    moIllegalAction("MOCEQS", action, status);
  }
}

void MOCEQD(FText action, int& status) {
  const std::string_view act = moAction(action);
  if (act == "Cre+EqD+Upd") {
    status = opened("Constant");
  } else if (act == "Cre+EqD+Nam+Acc") {
    status = earthquakeNameAccepted();
  } else if (act == "Cre+EqD+Acc") {
    status = storeDamping();
  } else {
    moIllegalAction("MOCEQD", action, status);
  }
}

// A damping assignment that succeeds does not write status, so the caller must set it beforehand.
// The refusals and the filling of the name list do write it.
void MOAEQD(FText action, int& status) {
  const std::string_view act = moAction(action);
  if (act == "Ass+EqD+Nam+Fil") {
    status = putFunctionNames("DmpNam", "EQU-DMP");
    return;
  }
  if (act != "Ass+EqD+Acc") {
    moIllegalAction("MOAEQD", action, status);
    return;
  }
  const EqdIds e = eqdIds();
  if (!e.ok()) {
    tableMissing("EQD", "earthquake damping");
    status = kMoCbkRefused;
    return;
  }
  FixedText<8> direction;
  FixedText<8> damping;
  int xs = kXsOk;
  XSGALT("GloDir", direction.span(), xs);
  if (xs == kXsOk) XSGTXT("DmpNam", damping.span(), xs);
  if (xs != kXsOk) {
    status = kMoCbkRefused;
    return;
  }
  // In a row that exists, the damping name alone changes and the spectrum and scale stay. A new
  // row gets scale 1, so that the number is defined before any spectrum is assigned.
  int iarec = eqdRow(e, direction);
  if (iarec == JNOADR) {
    iarec = newEqdRow(e, direction, e.spc);
    if (iarec == JNOADR) {
      status = kMoCbkRefused;
      return;
    }
    float scale = 1.0f;
    RKRV1(JPUT, e.tab, iarec, e.scl, scale);
  }
  putText8(e, iarec, e.dmp, damping.view());
}

// Serves the name list, the display of the scale and the storing. As in MOAEQD, a successful
// display or assignment leaves status as the caller set it.
void MOAEQS(FText action, int& status) {
  const std::string_view act = moAction(action);
  if (act == "Ass+EqS+Nam+Fil") {
    status = putFunctionNames("SpcNam", "EQU-SPC");
    return;
  }
  if (act != "Ass+EqS+Nam+Upd" && act != "Ass+EqS+Acc") {
    moIllegalAction("MOAEQS", action, status);
    return;
  }
  const EqdIds e = eqdIds();
  if (!e.ok()) {
    tableMissing("EQD", "earthquake spectra");
    status = kMoCbkRefused;
    return;
  }
  FixedText<8> direction;
  int xs = kXsOk;
  XSGALT("GloDir", direction.span(), xs);
  if (xs != kXsOk) {
    status = kMoCbkRefused;
    return;
  }
  int iarec = eqdRow(e, direction);
  float scale = 1.0f;
  // Choosing a name shows the scale stored for the direction, or 1 when it has no row yet. Nothing
  // is written to the database in this step.
  if (act == "Ass+EqS+Nam+Upd") {
    if (iarec != JNOADR) RKRV1(JGET, e.tab, iarec, e.scl, scale);
    XSPREA("Scale", scale, xs);
    if (xs != kXsOk) status = kMoCbkRefused;
    return;
  }
  FixedText<8> spectrum;
  XSGTXT("SpcNam", spectrum.span(), xs);
  if (xs == kXsOk) XSGREA("Scale", scale, xs);
  if (xs != kXsOk) {
    status = kMoCbkRefused;
    return;
  }
  // The row is made after all fields have been read, so a refused dialog leaves no half-filled row
  // behind.
  if (iarec == JNOADR) iarec = newEqdRow(e, direction, e.dmp);
  if (iarec == JNOADR) {
    status = kMoCbkRefused;
    return;
  }
  putText8(e, iarec, e.spc, spectrum.view());
  RKRV1(JPUT, e.tab, iarec, e.scl, scale);
}

void MOAINW(FText action, int& status) {
  const std::string_view act = moAction(action);
  // Handled ahead of the table lookup, so this step works in a model without DWD too.
  if (act == "Ass+IWa+Upd") {
    int xs = kXsOk;
    XSPVLD("OccVec", 0, xs);
    status = xs == kXsOk ? kMoCbkDone : kMoCbkRefused;
    return;
  }
  // Unknown actions are sorted out before the table is looked up. Otherwise they would be reported
  // as a missing table.
  const bool known = act == "Ass+IWa+Dir+Fil" || act == "Ass+IWa+Dir+Upd" || act == "Ass+IWa+Occ+Fil" ||
                     act == "Ass+IWa+Acc";
  if (!known) {
    moIllegalAction("MOAINW", action, status);
    return;
  }
  const DwdIds d = dwdIds();
  if (!d.ok()) {
    tableMissing("DWD", "individual waves");
    status = kMoCbkRefused;
    return;
  }
  if (act == "Ass+IWa+Dir+Fil") {
    int count = 0;
    if (RKKYCT(d.tab, count) <= 0) {
      MSGPUT("No deterministic wave directions exist");
      MSGUSE(kMoSevRefusal);
      status = kMoCbkRefused;
      return;
    }
    std::vector<float> directions(static_cast<std::size_t>(kMoLongNames));
    int overflow = 0;
    // count comes in as the number of rows and is replaced by the number of directions listed,
    // which is what the dialog call must be given.
    MODWDA(kMoLongNames, count, directions, overflow);
    int stored = 0;
    int xs = kXsOk;
    XSPRVC("WavDir", directions, count, stored, xs);
    if (xs != kXsOk) status = kMoCbkRefused;
    return;
  }
  float degrees = 0.0f;
  // On JNOADR status has been set and any message given, so there is nothing left to do but
  // return.
  const int iarec = individualWaveRow(d, degrees, status);
  if (iarec == JNOADR) return;
  if (act == "Ass+IWa+Dir+Upd")
    status = showIndividualWaves(d, iarec);
  else if (act == "Ass+IWa+Occ+Fil")
    status = labelIndividualWaves(d, iarec);
  else
    status = assignIndividualWaves(d, iarec, degrees);
}

void MOASNT(FText action, int& status) {
  const std::string_view act = moAction(action);
  if (act == "Ass+SNT+Upd") {
    status = showThickness();
  } else if (act == "Ass+SNT+Acc") {
    status = assignThickness();
  } else {
    moIllegalAction("MOASNT", action, status);
  }
}

// Reads or writes the three thickness numbers of one S-N curve, and thi must have room for three.
// Status is -1 for a name or table that cannot be used and -2 for an unknown action. It is
// untouched on success.
void MOTSNC(std::string_view action, std::string_view name, std::span<float> thi, int& status) {
  int idtab = 0;
  const int nam = fieldOf("SNC.NAM", idtab);
  const int thiField = fieldOf("SNC.THI", idtab);
  int iarec = JNOADR;
  if (nam >= 0) {
    int position = 0;
    RKKEYC(idtab, nam, FixedText<16>(name).view(), position, iarec);
  }
  const std::string_view op = ftTrimmed(action);
  if (iarec == JNOADR || !RKRECQ(iarec, idtab) || thiField < 0) {
    MSGPUT(ftTrimmed(name));
    MSGAPT(1, "is not an SN curve");
    status = -1;
  } else if (op == "GET") {
    int n = 0;
    RKRA1(JGET, idtab, iarec, thiField, thi, 3, n);
    return;
  } else if (op == "PUT") {
    std::array<float, 3> values = {0.0f, 0.0f, 0.0f};
    // The reference thickness decides for all three: without a positive one, zeros are stored. So
    // 0, 30 and 0.25 go in as 0, 0, 0, which showThickness displays as "None".
    if (thi[0] > 0.0f) std::copy_n(thi.begin(), 3, values.begin());
    int n = 3;
    RKRA1(JPUT, idtab, iarec, thiField, values, 3, n);
    return;
  } else {
    MSGPUT("PROGRAMMING ERROR: Illegal ACTION in MOTSNC");
    MSGPUT("MOTSNC called with ACTION:");
    MSGAPT(1, op);
    MSGAPT(0, ", SNCNAM:");
    MSGAPT(1, ftTrimmed(name));
    status = -2;
  }
  // Reached by the failing branches alone, since GET and PUT have returned. It completes the
  // message they began and issues it once.
  MSGPUT("Cannot access thickness correction for");
  MSGAPT(1, ftTrimmed(name));
  MSGUSE(kMoSevRefusal);
}

}  // namespace liskavor
