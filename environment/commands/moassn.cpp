// The ASSIGN workers of the wave environment: a probability or wave
// statistics to a wave direction, a spectrum shape or a spreading
// function to the sea states of a scatter diagram.
//
// A direction is found by its key, hundredths of a degree plus 36000; a
// direction that no row has is passed over without a word. Spectrum shape
// rows are shared: a Jonswap or General Gamma shape whose parameters match
// an existing row uses that row.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "database/rkcom.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "environment/commands/mocmd.h"
#include "environment/commands/mowst.h"
#include "environment/motab.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr std::size_t kLabelLength = 20;
constexpr std::array<std::string_view, 4> kShapes = {"Pierson Moskowitz", "Jonswap", "General Gamma", "ISSC"};
constexpr std::array<std::string_view, 2> kSeaStates = {"All", "Part"};
// An absolute tolerance, the same for all parameters whatever their size: 3.3 and 3.301 count as
// different.
constexpr float kSameParameter = 0.00001f;
// Offered after the spreading functions in the list; once chosen, it is stored in the cells like a
// function name.
constexpr std::string_view kNoSpreading = "NONE";

// Table and field numbers of FWD. A field number of -1 marks a field that could not be found, and
// the callers test for it before they touch a row.
struct FwdIds {
  int tab = -1;
  int dir = -1, ang = -1, prb = -1, sta = -1;
};

FwdIds fwdIds() {
  FwdIds f;
  int kind = 0;
  int status = 0;
  RKIDFN("FWD.DIR", f.tab, f.dir, kind, status);
  if (status != 0) f.dir = -1;
  // The later lookups put their table number here, so that f.tab comes from FWD.DIR alone. If that
  // lookup fails, dir is -1 and directionRow finds no row, so f.tab is not used.
  int other = 0;
  RKIDFN("FWD.ANG", other, f.ang, kind, status);
  if (status != 0) f.ang = -1;
  RKIDFN("FWD.PRB", other, f.prb, kind, status);
  if (status != 0) f.prb = -1;
  RKIDFN("FWD.STA", other, f.sta, kind, status);
  if (status != 0) f.sta = -1;
  return f;
}

// The FWD row of the dialog's direction: JNOADR when there is none; false
// when the direction cannot be read.
bool directionRow(const FwdIds& f, int& iarec) {
  iarec = JNOADR;
  float degrees = 0.0f;
  int xs = kXsOk;
  XSGREA("WavDir", degrees, xs);
  if (xs != kXsOk) return false;
  // Without the direction field the result is the same as for an unknown direction: true with
  // JNOADR, which the callers pass over.
  if (f.dir < 0) return true;
  iarec = moDirectionRow(f.tab, f.dir, f.ang, degrees);
  return true;
}

// Offers the stored directions in the dialog. The buffer limits them to kMoListNames, and count
// tells how many of its entries are filled. MOFWDS runs only after the values were accepted, and
// its own result then decides the status.
int putDirections() {
  std::vector<float> angles(static_cast<std::size_t>(kMoListNames));
  int count = 0;
  int overflow = 0;
  MOFWDA(kMoListNames, count, angles, overflow);
  int stored = 0;
  int xs = kXsOk;
  XSPRVC("WavDir", angles, count, stored, xs);
  if (xs == kXsOk) xs = MOFWDS("WavDir", count);
  return xs == kXsOk ? kMoCbkDone : kMoCbkRefused;
}

// Puts names of a table (type prefix) as a text vector, with extra names
// after them.
int putNames(std::string_view ident, std::string_view keyField, std::string_view prefix,
             std::vector<std::string_view> extra = {}) {
  // One block of blanks serves as kMoListNames slots of 8 characters, which MOFLNA fills from the
  // front.
  std::string chars(static_cast<std::size_t>(kMoListNames) * 8, ' ');
  int count = 0;
  MOFLNA(keyField, prefix, kMoListNames, count, RkTexts{FText(chars.data(), chars.size()), 8});
  std::vector<std::string_view> names;
  // Each entry is a view into chars, not a copy: name i = 2 starts at character 16. The block must
  // therefore stay alive and unchanged until XSPTVC has taken the names.
  for (int i = 0; i < count; ++i) names.emplace_back(chars.data() + 8 * static_cast<std::size_t>(i), 8);
  names.insert(names.end(), extra.begin(), extra.end());
  int stored = 0;
  int xs = kXsOk;
  XSPTVC(ident, names, static_cast<int>(names.size()), stored, xs);
  return xs == kXsOk ? kMoCbkDone : kMoCbkRefused;
}

// Issues the message and asks for a new try, but sets no status: each caller returns kMoCbkRefused
// itself.
void statisticsMissing(std::string_view name) {
  MSGPUT("Wave statistics $$$$$$$$$$$$ does not exist");
  MSGPTS(ftTrimmed(name));
  MSGPUT("It may have been deleted by another command");
  MSGUSE(kMoSevRefusal);
  XSNTRY(1);
}

// The cells a "Part" selection takes: bounds included.
struct Bounds {
  bool all = true;
  float lowHs = 0, uppHs = 0, lowTz = 0, uppTz = 0;
  // With Hs from 2 to 4 and Tz from 5 to 8, the cell (4, 5) is taken and (4.1, 6) is not. A lower
  // limit above its upper limit takes no cell. The limits have no effect while all is set.
  bool takes(float hs, float tz) const {
    return all || (lowHs <= hs && hs <= uppHs && lowTz <= tz && tz <= uppTz);
  }
};

bool readSeaStates(Bounds& bounds) {
  FixedText<kLabelLength> seaStates;
  int xs = kXsOk;
  XSGALT("SeaSta", seaStates.span(), xs);
  if (xs != kXsOk) return false;
  // The match counts from 1, so 1 is "All" and 2 is "Part"; any other result refuses the command.
  const int which = LXKWMT(seaStates.trimmed(), kSeaStates, 2);
  if (which != 1 && which != 2) return false;
  bounds.all = which == 1;
  // The four limits are read for "Part" only, so "All" works even when the dialog holds no limits.
  if (bounds.all) return true;
  // Each identifier is paired with the address of its limit. The first value that cannot be read
  // ends the loop and leaves the bounds partly filled, so a caller must not use them after false.
  for (auto [ident, value] : {std::pair<std::string_view, float*>{"LowHs", &bounds.lowHs},
                              {"UppHs", &bounds.uppHs}, {"LowTz", &bounds.lowTz}, {"UppTz", &bounds.uppTz}}) {
    XSGREA(ident, *value, xs);
    if (xs != kXsOk) return false;
  }
  return true;
}

// Writes the name into the chosen cells' entries of the shape or
// spreading list.
void assignCells(const MoWstIds& w, int iarec, bool shapes, std::string_view name, const Bounds& bounds) {
  // The whole list is read, changed and written back, so cells outside the bounds keep the names
  // they had.
  std::vector<std::string> entries = moWstNames(w, iarec, shapes);
  const MoWstRow row = moReadWst(w, iarec);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // A cell without coordinates cannot lie inside any bounds.
    const bool inside = bounds.all || (i < row.hs.size() && i < row.tz.size() && bounds.takes(row.hs[i], row.tz[i]));
    if (inside) entries[i] = std::string(name);
  }
  moWriteWstNames(w, iarec, shapes, entries);
}

// The shape row of a parametrised shape: an existing row of the type whose
// parameters 2 ... match, or a new one under the next free number.
int parametrisedShape(const MoFunIds& f, std::string_view type, std::string_view prefix,
                      const std::vector<float>& values, std::string& name) {
  std::string chars(static_cast<std::size_t>(kMoListNames) * 8, ' ');
  int count = 0;
  MOFLNA("FUN.NAM", type, kMoListNames, count, RkTexts{FText(chars.data(), chars.size()), 8});
  int largest = 0;
  for (int i = 0; i < count; ++i) {
    const std::string candidate(ftTrimmed(std::string_view(chars).substr(static_cast<std::size_t>(i) * 8, 8)));
    const int iarec = moFunRow(f, candidate);
    // A listed name without a row can neither match nor raise the largest number.
    if (iarec == JNOADR) continue;
    std::vector<float> par = moFunParameters(f, iarec);
    // The first parameter is the running number of the shape, held as a float and therefore
    // rounded. It only feeds the choice of a new number and takes no part in the match.
    if (!par.empty()) largest = std::max(largest, static_cast<int>(std::lround(par[0])));
    // The stored list needs one entry more than values because of the leading number. Values {3.3,
    // 0.07, 0.09} match a row holding {4, 3.3, 0.07, 0.09}; a shorter row never matches, and
    // stored parameters beyond these are not compared.
    bool same = par.size() >= values.size() + 1;
    for (std::size_t k = 0; same && k < values.size(); ++k) same = std::fabs(par[k + 1] - values[k]) < kSameParameter;
    if (same) {
      name = candidate;
      return kMoCbkDone;
    }
  }
  // Reached only after every listed row was examined, so largest covers them all. With numbers 1
  // and 4 in use, the search for a free number is given 5 as its start.
  const int number = moFreeFunctionNumber(f, prefix, largest + 1, {});
  if (number < 0) return kMoCbkRefused;
  std::vector<float> par = {static_cast<float>(number)};
  par.insert(par.end(), values.begin(), values.end());
  // The number stands both in the name and as the first parameter, and the two must agree: Jonswap
  // number 5 becomes PDJO5 with {5, 3.3, 0.07, 0.09}.
  name = std::string(prefix) + std::to_string(number);
  const int size = static_cast<int>(par.size());
  return moCreateFunction(f, name, type, size, par) == JNOADR ? kMoCbkRefused : kMoCbkDone;
}

// Builds one message from a fixed first line, the name and the given lines, and issues it with a
// single MSGUSE at the end. The caller still has to return the refusal.
void typeRefused(std::string_view name, std::initializer_list<std::string_view> lines) {
  MSGPUT("Wave statistics");
  MSGAPT(1, ftTrimmed(name));
  for (std::string_view line : lines) MSGAPT(1, line);
  MSGUSE(kMoSevNote);
}

// Reads and checks the whole dialog and the type of the statistics before it creates a shape or
// changes a cell, so a refusal on those grounds leaves the database as it was. The shape row comes
// next, because the cells refer to it by name, and the cells come last.
int assignShape() {
  FixedText<8> name;
  FixedText<kLabelLength> shapeLabel;
  int xs = kXsOk;
  XSGTXT("StaNam", name.span(), xs);
  if (xs != kXsOk) return kMoCbkRefused;
  XSGALT("SpcTyp", shapeLabel.span(), xs);
  if (xs != kXsOk) return kMoCbkRefused;
  const int shape = LXKWMT(shapeLabel.trimmed(), kShapes, 4);
  if (shape < 1 || shape > 4) return kMoCbkRefused;
  Bounds bounds;
  float gamma = 0, sigmaA = 0, sigmaB = 0, lFac = 0, nFac = 0;
  // All five parameters are read whichever shape is chosen, so an unreadable Gamma refuses even a
  // Pierson Moskowitz assignment. The defaults set by shapeDefaults cover all five.
  for (auto [ident, value] : {std::pair<std::string_view, float*>{"Gamma", &gamma}, {"SigmaA", &sigmaA},
                              {"SigmaB", &sigmaB}, {"LFac", &lFac}, {"NFac", &nFac}}) {
    XSGREA(ident, *value, xs);
    if (xs != kXsOk) return kMoCbkRefused;
  }
  if (!readSeaStates(bounds)) return kMoCbkRefused;
  const MoWstIds w = moWstIds();
  const int iarec = moWstRow(w, name.view());
  if (iarec == JNOADR) {
    statisticsMissing(name.view());
    return kMoCbkRefused;
  }
  const MoWstRow row = moReadWst(w, iarec);
  // At most 16 characters are compared, which is why the type ALL-PARAM-SCATTER appears below
  // without its last letter.
  const std::string type = row.type.substr(0, std::min<std::size_t>(row.type.size(), 16));
  if (type == "ALL-PARAM-SCATTE") {
    MSGPUT("Wave statistics $$$$$$$$ is of type ALL-PARAM-SCATTER,");
    MSGPTS(name.trimmed());
    MSGPUT("hence a spectrum shape cannot be assigned.");
    MSGUSE(kMoSevNote);
    return kMoCbkRefused;
  }
  // Indexed by shape - 1, so General Gamma, shape 3, takes the last entry. ISSC needs no text here
  // because the test below excludes shape 4.
  static constexpr std::array<std::string_view, 3> kIsscRefusal = {"assiged to Pierson Moskowitz spectrum.",
                                                                   "assiged to Jonswap spectrum.",
                                                                   "assiged to General Gamma spectrum."};
  if (shape != 4 && type == "ISSC-SCATTER") {
    typeRefused(name.view(), {"is of type ISSC-SCATTER and can not be", kIsscRefusal[static_cast<std::size_t>(shape - 1)]});
    return kMoCbkRefused;
  }
  // Together with the test above, this lets the ISSC shape go only with statistics of type
  // ISSC-SCATTER, and the other three shapes only with other types.
  if (shape == 4 && type != "ISSC-SCATTER") {
    typeRefused(name.view(), {"is not of type ISSC-SCATTER. Assign wave", "statistics of correct type for the ISSC",
                              "spectrum."});
    return kMoCbkRefused;
  }
  const MoFunIds f = moFunIds();
  std::string shapeName;
  // Pierson Moskowitz and ISSC take no parameters from the dialog, so one row under a fixed name
  // serves all statistics. The other two need a row for each distinct set of parameters.
  switch (shape) {
    case 1:
      shapeName = "PDPM1";
      moEnsureFunction(f, shapeName, "WAV-SHA-PM");
      break;
    case 4:
      shapeName = "PDIS";
      moEnsureFunction(f, shapeName, "WAV-SHA-ISSC");
      break;
    case 2:
      if (parametrisedShape(f, "WAV-SHA-JONSWAP", "PDJO", {gamma, sigmaA, sigmaB}, shapeName) != kMoCbkDone)
        return kMoCbkRefused;
      break;
    // The range check on shape leaves only 3, General Gamma, for this branch.
    default:
      if (parametrisedShape(f, "WAV-SHA-GAMMA", "PDGM", {lFac, nFac}, shapeName) != kMoCbkDone)
        return kMoCbkRefused;
      break;
  }
  assignCells(w, iarec, true, shapeName, bounds);
  return kMoCbkDone;
}

// Fills the dialog with the starting values that assignShape reads. The Hs and Tz limits get none,
// since "All" is preset and does not need them. After the first failure no further value is put.
int shapeDefaults() {
  int xs = kXsOk;
  XSPALT("SpcTyp", kShapes[0], xs);
  if (xs == kXsOk) XSPALT("SeaSta", kSeaStates[0], xs);
  for (auto [ident, value] : {std::pair<std::string_view, float>{"Gamma", 3.3f}, {"SigmaA", 0.07f},
                              {"SigmaB", 0.09f}, {"LFac", 5.0f}, {"NFac", 4.0f}})
    if (xs == kXsOk) XSPREA(ident, value, xs);
  return xs == kXsOk ? kMoCbkDone : kMoCbkRefused;
}

int spreadingShown() {
  FixedText<8> name;
  int xs = kXsOk;
  XSGTXT("StaNam", name.span(), xs);
  if (xs != kXsOk) return kMoCbkRefused;
  const MoWstIds w = moWstIds();
  const int iarec = moWstRow(w, name.view());
  if (iarec == JNOADR) {
    statisticsMissing(name.view());
    return kMoCbkRefused;
  }
  // The dialog has room for one name, so the first cell stands for the whole diagram, even where a
  // "Part" assignment has given other cells a different function.
  const std::vector<std::string> spreading = moWstNames(w, iarec, false);
  if (spreading.empty())
    XSPUND("SprNam", xs);
  else
    XSPTXT("SprNam", spreading[0], xs);
  return xs == kXsOk ? kMoCbkDone : kMoCbkRefused;
}

// Unlike a shape, a spreading function is not looked up or created here, and the type of the
// statistics does not matter. The chosen name goes into the cells as it is, which is what lets
// NONE be stored.
int assignSpreading() {
  FixedText<8> name;
  FixedText<8> spreading;
  int xs = kXsOk;
  XSGTXT("StaNam", name.span(), xs);
  if (xs == kXsOk) XSGTXT("SprNam", spreading.span(), xs);
  if (xs != kXsOk) return kMoCbkRefused;
  const MoWstIds w = moWstIds();
  const int iarec = moWstRow(w, name.view());
  if (iarec == JNOADR) {
    statisticsMissing(name.view());
    return kMoCbkRefused;
  }
  Bounds bounds;
  if (!readSeaStates(bounds)) return kMoCbkRefused;
  assignCells(w, iarec, false, spreading.trimmed(), bounds);
  return kMoCbkDone;
}

}  // namespace

// On the update and accept paths status is written only for a refusal; after success, or for a
// direction without a row, it keeps the value the caller gave it.
void MOAWDP(FText action, int& status) {
  const std::string_view act = moAction(action);
  if (act == "Ass+WDP+Dir+Fil") {
    status = putDirections();
    return;
  }
  if (act != "Ass+WDP+Dir+Upd" && act != "Ass+WDP+Acc") {
    moIllegalAction("MOAWDP", action, status);
    return;
  }
  const FwdIds f = fwdIds();
  int iarec = JNOADR;
  if (!directionRow(f, iarec)) {
    status = kMoCbkRefused;
    return;
  }
  if (iarec == JNOADR || f.prb < 0) return;
  int xs = kXsOk;
  float probability = 0.0f;
  // The update copies the probability from the row to the dialog, and the accept copies it back.
  if (act == "Ass+WDP+Dir+Upd") {
    RKRV1(JGET, f.tab, iarec, f.prb, probability);
    XSPREA("Prob", probability, xs);
  } else {
    XSGREA("Prob", probability, xs);
    // Written only after a good read, so a failed one cannot replace the stored probability with
    // the initial 0.
    if (xs == kXsOk) RKRV1(JPUT, f.tab, iarec, f.prb, probability);
  }
  if (xs != kXsOk) status = kMoCbkRefused;
}

// Works like MOAWDP, with the name of the wave statistics in place of the probability, and leaves
// status alone in the same cases.
void MOAWST(FText action, int& status) {
  const std::string_view act = moAction(action);
  if (act != "Ass+WSt+Dir+Upd" && act != "Ass+WSt+Acc") {
    moIllegalAction("MOAWST", action, status);
    return;
  }
  const FwdIds f = fwdIds();
  int iarec = JNOADR;
  if (!directionRow(f, iarec)) {
    status = kMoCbkRefused;
    return;
  }
  if (iarec == JNOADR || f.sta < 0) return;
  int xs = kXsOk;
  FixedText<8> name;
  int nchr = 8;
  if (act == "Ass+WSt+Dir+Upd") {
    RKCV1(JGET, f.tab, iarec, f.sta, name.span(), nchr);
    // Both texts mean that no statistics are assigned, so the dialog field is marked undefined
    // instead of showing them as a name.
    if (name.trimmed() == "UNDEFINE" || name.trimmed() == "$NONE")
      XSPUND("StaNam", xs);
    else
      XSPTXT("StaNam", name.view(), xs);
  } else {
    // Stored as chosen: the dialog offers the names of the statistics,
    // and whoever reads the direction reports a name that has gone.
    XSGTXT("StaNam", name.span(), xs);
    if (xs == kXsOk) RKCV1(JPUT, f.tab, iarec, f.sta, name.span(), nchr);
  }
  if (xs != kXsOk) status = kMoCbkRefused;
}

// Each known action sets status from its worker, so success is reported here as well as refusal.
void MOAWSS(FText action, int& status) {
  const std::string_view act = moAction(action);
  if (act == "Ass+WSS+Nam+Fil") {
    status = putNames("StaNam", "WST.NAM", " ");
  } else if (act == "Ass+WSS+Upd") {
    status = shapeDefaults();
  } else if (act == "Ass+WSS+Acc") {
    status = assignShape();
  } else {
    moIllegalAction("MOAWSS", action, status);
  }
}

void MOAWSF(FText action, int& status) {
  const std::string_view act = moAction(action);
  if (act == "Ass+WSF+Sta+Fil") {
    status = putNames("StaNam", "WST.NAM", " ");
  } else if (act == "Ass+WSF+Spr+Fil") {
    // The only list with an added entry: NONE follows the spreading functions, so that a spreading
    // can also be taken away from the sea states.
    status = putNames("SprNam", "FUN.NAM", "WAV-SPR", {kNoSpreading});
  } else if (act == "Ass+WSF+Sta+Upd") {
    status = spreadingShown();
  } else if (act == "Ass+WSF+Acc") {
    status = assignSpreading();
  } else {
    moIllegalAction("MOAWSF", action, status);
  }
}

}  // namespace liskavor
