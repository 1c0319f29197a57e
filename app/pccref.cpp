/*
 * Serves the Create dialogs and the Change dialogs of long-term response and fatigue, whose values
 * pass through the value buffer. PCCREF sorts an action into a name check, a list or direction
 * fill, the preparation of an opening dialog, or an accept. Constant tables hold most of the
 * differences between dialogs, so a new list or plain worker call is mainly a new row. Apart from
 * the accept of a specific point, which is stored directly, the accepts hand over to workers that
 * get the action text. No state is kept here between calls.
 */
#include "app/pccref.h"

#include <array>
#include <string>
#include <vector>

#include "app/pccommon.h"
#include "app/rsdirkeep.h"
#include "app/rsltc.h"
#include "app/rslstk.h"
#include "app/rsmac.h"
#include "app/rsworkers.h"
#include "app/rswork.h"
#include "environment/motab.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr int kCommonDirectory = 1;
constexpr int kCurrent = kPcCurrentDirectory;
constexpr int kListCapacity = kRsMaxNames;

// With a blank name the key test asks whether the table has a row that passes FILTER at all;
// nameCheck gives the same routine a name to ask for one key. The keeper sets the directory back
// on return.
bool anyRow(std::string_view keyField, std::string_view filter, int directory) {
  RsDirectoryKeeper keeper;
  if (directory != kCurrent) keeper.enter(directory);
  return MOKEYX(keyField, filter, " ");
}

// ---- Name checks ---------------------------------------------------------------

struct NameCheck {
  // One row per object whose name must be new: the accept action, the key table and directory to
  // search, and the refusal. The run of $ in the message holds the place of the name.
  std::string_view action;
  std::string_view keyField;
  int directory;
  std::string_view message;
};
// The directory has to be the one the object is stored in, or a name in use would pass as free.
constexpr std::array<NameCheck, 5> kNameChecks = {{
    {"Cre+RVa+Nam+Acc", "TRC.NAM", kCurrent, "Response variable $$$$$$$$ already exists"},
    {"Cre+SPP+Nam+Acc", "SPP.NAM", kCommonDirectory, "Specific point $$$$$$$$ already exists"},
    {"Cre+SPR+Nam+Acc", "SPD.NAM", kCommonDirectory, "Curve $$$$$$$$ already exists"},
    {"Cre+WSP+Nam+Acc", "FUN.NAM", kCommonDirectory, "The name $$$$$$$$ is already in use"},
    {"Cre+Wor+Nam+Acc", "WAC.NAM", kCurrent, "Workability analysis named $$$$$$$$ already exists"},
}};

// Leaves the status at 0 when the name is free, and also when the action has no row in the table,
// since then there is nothing to check against.
void nameCheck(std::string_view action, int& status) {
  FixedText<8> name;
  int xs = 0;
  XSGTXT("Name", name.span(), xs);
  if (xs != kXsOk) {
    status = kPcRefused;
    return;
  }
  for (const NameCheck& c : kNameChecks) {
    if (action != c.action) continue;
    RsDirectoryKeeper keeper;
    if (c.directory != kCurrent) keeper.enter(c.directory);
    // The filter is blank, so any row of the table with this name counts. A new wave spectrum is
    // therefore refused when some other kind of function in FUN.NAM has the name.
    if (!MOKEYX(c.keyField, " ", name.view())) return;
    MSGPUT(c.message);
    // Supplies the name for the place kept in the message, so it must come between putting the
    // message and using it.
    MSGPTS(name.view());
    MSGUSE(2);
    XSNTRY(1);
    status = kPcRefused;
    return;
  }
}

// ---- List fills ----------------------------------------------------------------

struct ListFill {
  // One row per name list: the action, the item filled, the key table with its filter and
  // directory, and the refusal when the list is empty.
  std::string_view action;
  std::string_view ident;
  std::string_view keyField;
  std::string_view filter;
  int directory;
  std::string_view empty;  // blank: "NONE" is appended, never empty
};
constexpr std::array<ListFill, 20> kListFills = {{
    {"Cha+LTF+RNm+Fil", "ResNam", "TRC.NAM", " ", kCurrent, "No Fatigue-computation is created"},
    {"Cre+LTF+RNm+Fil", "ResNam", "TRC.NAM", " ", kCurrent, "No Fatigue-computation is created"},
    {"Cha+LTR+RNm+Fil", "ResNam", "TRC.NAM", " ", kCurrent, "No response variables exist"},
    {"Cre+LTR+RNm+Fil", "ResNam", "TRC.NAM", " ", kCurrent, "No response variables exist"},
    {"Cre+LTR+RNW+Fil", "ResNamNW", "TRC.NAM", " ", kCurrent, "No response variables exist"},
    {"Cha+LTR+PNm+Fil", "PoiNam", "SPP.NAM", " ", kCommonDirectory, "No specific points exist"},
    {"Cre+LTR+PNm+Fil", "PoiNam", "SPP.NAM", " ", kCommonDirectory, "No specific points exist"},
    {"Cre+RCS+R1N+Fil", "Resp1", "TRC.NAM", " ", kCurrent, "No response variables exist"},
    {"Cre+RCS+R2N+Fil", "Resp2", "TRC.NAM", " ", kCurrent, "No response variables exist"},
    {"Cre+RCS+Spc+Fil", "WavSpc", "FUN.NAM", "WAV-SPC", kCommonDirectory, "No wave spectra exist"},
    {"Cre+RSp+Spc+Fil", "WavSpc", "FUN.NAM", "WAV-SPC", kCommonDirectory, "No wave spectra exist"},
    {"Cre+RCS+Spr+Fil", "WavSpr", "FUN.NAM", "WAV-SPR", kCommonDirectory, ""},
    {"Cre+RSp+Spr+Fil", "WavSpr", "FUN.NAM", "WAV-SPR", kCommonDirectory, ""},
    {"Cre+STR+Spr+Fil", "WavSpr", "FUN.NAM", "WAV-SPR", kCommonDirectory, ""},
    {"Cre+RSp+RNm+Fil", "ResNam", "TRC.NAM", " ", kCurrent, "No response variables exist"},
    {"Cre+STR+RNm+Fil", "ResNam", "TRC.NAM", " ", kCurrent, "No response variables exist"},
    {"Cre+RVa+PNm+Fil", "PoiNam", "SPP.NAM", " ", kCommonDirectory, "No specfic points exist"},
    {"Cre+RVa+RCN+Fil", "ResNam", "TRC.NAM", "RIGID-MOTION", kCurrent, "No motion response variables exist"},
    {"Cre+RVa+RFN+Fil", "FirNam", "TRC.NAM", " ", kCurrent, "No response variables exist"},
    {"Cre+RVa+RSN+Fil", "SecNam", "TRC.NAM", " ", kCurrent, "No response variables exist"},
}};

// Actions that list wave directions, which are numbers and not key names, and so go to
// directionFill.
constexpr std::array<std::string_view, 10> kDirectionFills = {
    "Cha+LTR+Di1+Fil", "Cha+LTR+Di2+Fil", "Cha+LTF+Di1+Fil", "Cre+LTF+Di1+Fil", "Cre+LTR+Di1+Fil",
    "Cre+LTR+Di2+Fil", "Cre+RCS+Dir+Fil", "Cre+RSp+Dir+Fil", "Cre+STR+Dir+Fil", "Cre+Wor+Dir+Fil"};

void listFill(const ListFill& f, int& status) {
  std::vector<std::string> names = pcListNames(f.keyField, f.filter, f.directory);
  // The spreading function may be left out, so its list ends with "NONE". This is also the text
  // prepare sets for "WavSpr" when the dialog opens, so the two must stay the same.
  if (pcPart(f.action, 8, 3) == "Spr") names.emplace_back("NONE");
  if (names.empty()) {
    pcRefuseAgain(f.empty, "", status);
    return;
  }
  if (pcPutTexts(f.ident, names) != kXsOk) status = kPcRefused;
}

void directionFill(std::string_view action, int& status) {
  const std::string_view item = pcPart(action, 8, 3);
  // The item tells which field is filled: "Di1" gives "WavDi1", "Di2" gives "WavDi2", and the
  // rest, all "Dir" in the table, give "WavDir".
  const std::string_view ident = item == "Di1" ? "WavDi1" : item == "Di2" ? "WavDi2" : "WavDir";
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  RsWork& w = rswork();
  int count = 0;
  int overflow = 0;
  // Reads the directions kept in the common directory into the shared work list, with room for
  // kRsMaxRecords of them.
  MOFWDA(kRsMaxRecords, count, w.realList, overflow);
  int stored = 0;
  int xs = 0;
  // The list is cut to COUNT, because the rest of the work array may hold values from earlier use.
  XSPRVC(ident, std::span<const float>(w.realList.data(), static_cast<std::size_t>(count)), count, stored, xs);
  // Runs only after the values are in place, as it works on the same item with the same count.
  if (xs == kXsOk) xs = MOFWDS(ident, count);
  if (xs != kXsOk) status = kPcRefused;
}

// ---- Dialog preparation --------------------------------------------------------

// Runs value-buffer steps in order until the first fails.
class Steps {
 public:
  // Each step returns whether all has gone well so far, so steps can be joined with && or tested
  // one by one.
  bool undefined(std::string_view ident) { return run([&](int& xs) { XSPUND(ident, xs); }); }
  bool alternative(std::string_view ident, std::string_view text) {
    return run([&](int& xs) { XSPALT(ident, text, xs); });
  }
  bool real(std::string_view ident, float value) { return run([&](int& xs) { XSPREA(ident, value, xs); }); }
  bool valid(std::string_view ident, int value) { return run([&](int& xs) { XSPVLD(ident, value, xs); }); }
  // An item made available (-1) or not. The value buffer keeps validation
  // values as logicals whose lowest bit decides, so "not available" is
  // written as 0: a 1 would read back as true.
  bool available(std::string_view ident, bool yes) { return valid(ident, yes ? -1 : 0); }
  // What prepare asks at the end; this is how a failure deep in a chain reaches the status.
  bool ok() const { return ok_; }
  template <typename F>
  bool run(F f) {
    // Once a step has failed the later ones are skipped, and the object stays failed. A new
    // sequence needs a new Steps.
    if (!ok_) return false;
    int xs = 0;
    f(xs);
    ok_ = xs == kXsOk;
    return ok_;
  }

 private:
  bool ok_ = true;
};

void prepareLongTermFatigue(std::string_view command, Steps& s, int& status) {
  // Long-term fatigue is worked out from response variables, so without one the dialog is refused
  // before any field is touched.
  if (!anyRow("TRC.NAM", " ", kCurrent)) {
    MSGPUT("No response variable exist.");
    MSGPUT("Cannot create long term fatigue.");
    MSGUSE(2);
    status = kPcRefused;
    return;
  }
  // The result of the chain is not needed here, since S remembers a failure for prepare to report.
  s.undefined("ResNam") && s.undefined("WavDi1");
  // A change shows the curve of the fatigue chosen: none before one is.
  if (command == "Cha+LTF") s.undefined("SncD");
}

// The S-N curve that the long-term fatigues of the variables chosen in
// "ResNam" hold, shown as the change's curve, so that OK keeps it unless
// the user chooses another; none where they hold different curves or no
// variable chosen has a fatigue.
void showFatigueCurve(int& status) {
  int n = 0;
  int length = 0;
  int xs = 0;
  XSGNVL("ResNam", n, length, xs);
  // When the count cannot be read, it is taken as no variable chosen, which clears the curve field
  // below and is no refusal.
  if (xs != kXsOk) n = 0;
  std::string curve;
  bool several = false;
  // One place more than kRsMaxRecords. The damage values themselves are not used, but the read
  // needs room for them.
  std::vector<float> damage(kRsMaxRecords + 1);
  for (int i = 1; i <= n && !several; ++i) {
    FixedText<8> name;
    XSGTV1("ResNam", i, name.span(), xs);
    // Variables without a stored fatigue have no say in the curve and are passed over.
    if (xs != kXsOk || name.blank() || !MOKEYX("FAC.NAM", " ", name.view())) continue;
    FixedText<72> text;
    FixedText<16> held;
    // Set anew for each variable, since the read gets the count by reference and may change it.
    int ndmg = static_cast<int>(damage.size());
    int st = 0;
    RSFACG("GET", name.view(), text.span(), held.span(), ndmg, damage, st);
    if (st != 0) continue;
    // The first fatigue found sets the curve and each later one must agree. With curves A, A, B
    // the third sets SEVERAL, the loop ends and the field is cleared; with A, A it shows A.
    if (curve.empty()) curve = held.trimmed();
    else several = curve != held.trimmed();
  }
  Steps s;
  if (curve.empty() || several) s.undefined("SncD");
  else s.run([&](int& put) { XSPTXT("SncD", curve, put); });
  if (!s.ok()) status = kPcRefused;
}

// Needs a response variable or a specific point, and refuses only when both are missing. With
// points alone the two response buttons are closed and the slamming button is open.
void prepareLongTermResponse(Steps& s, int& status) {
  const bool points = anyRow("SPP.NAM", " ", kCommonDirectory);
  const bool responses = anyRow("TRC.NAM", " ", kCurrent);
  if (!points && !responses) {
    MSGPUT("No response variable or specific point exist.");
    MSGPUT("Cannot create long term response.");
    MSGUSE(2);
    status = kPcRefused;
    return;
  }
  // The buttons are set first, then the starting type, the cleared choices and the starting
  // numbers. A failure anywhere skips the rest of the chain.
  s.available("RVarBtn", responses) && s.available("RVNWBtn", responses) && s.available("SlamBtn", points) &&
      s.alternative("LTRTyp", "Response Variable") && s.undefined("ResNam") && s.undefined("ResNamNW") &&
      s.undefined("WavDi1") && s.undefined("WavDi1NW") && s.real("Slam", 1.0f) && s.real("Thres", 0.15f) &&
      s.undefined("WavDi2");
}

// Opens only the kinds of variable that can be built from what exists. Combined motion needs a
// specific point and a rigid-motion variable together; derivatives and general combinations need
// any response variable; a user-specified one needs nothing.
void prepareResponseVariable(Steps& s) {
  const bool p = anyRow("SPP.NAM", " ", kCommonDirectory);
  const bool r = anyRow("TRC.NAM", " ", kCurrent);
  const bool m = anyRow("TRC.NAM", "RIGID-MOTION", kCurrent);
  const bool pm = p && m;
  // The starting type is the first of the three that is possible. With a point but no rigid motion
  // it is "General Combination" if some variable exists, else "User Specified".
  const std::string_view type = pm ? "Combined Motion" : r ? "General Combination" : "User Specified";
  if (!s.alternative("RType", type) || !s.available("CombMot", pm)) return;
  for (std::string_view ident : {"FirstDer", "GenComb", "SecondDer"})
    if (!s.available(ident, r)) return;
  if (!s.available("PoiNam", pm) || !s.available("ResNam", pm)) return;
  // Cleared only when the field is open; otherwise it was just closed and its content is left
  // alone.
  if (pm && !s.undefined("ResNam")) return;
  if (!s.alternative("MType", "Displacement") || !s.alternative("RelAbs", "Absolute") ||
      !s.alternative("RMode", "Z") || !s.alternative("AMode", "Z") || !s.available("FirNam", r))
    return;
  for (std::string_view ident : {"GResp", "Fact"}) {
    if (!s.available(ident, r)) return;
    if (r && !s.undefined(ident)) return;
  }
  if (!s.available("SecNam", r)) return;
  // Both tables of a user-specified variable start empty: rows typed for
  // the last variable would otherwise be taken into this one.
  for (std::string_view ident : {"UDir", "UFreq", "Real", "Imag", "SFronu", "SUDir", "SUFreq", "SReal", "SImag"})
    if (!s.undefined(ident)) return;
}

// Gives every group of spectrum fields its starting values, whichever type is chosen later, so
// that changing the type in the dialog needs no new preparation. Each return leaves the failure in
// S for prepare to report.
void prepareWaveSpectrum(Steps& s) {
  struct Real {
    std::string_view ident;
    float value;
  };
  if (!s.alternative("SpcTyp", "Pierson Moskowitz") || !s.alternative("GSFR", "Single")) return;
  for (const Real& r : {Real{"GFL", 5.0f}, Real{"GFN", 4.0f}, Real{"GSDL", 5.0f}, Real{"GSDN", 4.0f},
                        Real{"GSL", 5.0f}, Real{"GSN", 4.0f}})
    if (!s.real(r.ident, r.value)) return;
  if (!s.alternative("JSFR", "Single") || !s.alternative("FHsAl", "Hs Tz")) return;
  // The JONSWAP fields repeat the same three shape values, 3.3, 0.07 and 0.09, for each range and
  // parameter form, so every form starts alike. A change to one set belongs in the others too, the
  // scatter set below included.
  for (const Real& r : {Real{"JFHGam", 3.3f}, Real{"JFHSiA", 0.07f}, Real{"JFHSiB", 0.09f}, Real{"JFAGam", 3.3f},
                        Real{"JFASiA", 0.07f}, Real{"JFASiB", 0.09f}})
    if (!s.real(r.ident, r.value)) return;
  // The scatter choices are open only when the common directory holds a scatter diagram, and their
  // shape values are set only then.
  const bool scatter = anyRow("WST.NAM", "SCATTER", kCommonDirectory);
  for (std::string_view ident : {"GSDVal", "JSDVal", "PSDVal"})
    if (!s.available(ident, scatter)) return;
  if (scatter && !(s.real("JSDGam", 3.3f) && s.real("JSDSiA", 0.07f) && s.real("JSDSiB", 0.09f))) return;
  if (!s.alternative("SHsAl", "Hs Tz")) return;
  for (const Real& r : {Real{"JSHGam", 3.3f}, Real{"JSHSiA", 0.07f}, Real{"JSHSiB", 0.09f}, Real{"JSAGam", 3.3f},
                        Real{"JSASiA", 0.07f}, Real{"JSASiB", 0.09f}})
    if (!s.real(r.ident, r.value)) return;
  for (std::string_view ident : {"PSFR", "TSFR", "ISFR"})
    if (!s.alternative(ident, "Single")) return;
  for (std::string_view ident : {"Freq", "Dens", "Head-2D", "Freq-2D", "Dens-2D"})
    if (!s.undefined(ident)) return;
}

// Prepares a dialog as it opens. A command without a branch here needs no preparation and leaves
// the status as it was.
void prepare(std::string_view command, int& status) {
  Steps s;
  if (command == "Cha+LTF" || command == "Cre+LTF") {
    prepareLongTermFatigue(command, s, status);
  } else if (command == "Cha+LTR" || command == "Cre+LTR") {
    prepareLongTermResponse(s, status);
  } else if (command == "Cre+RCS") {
    s.undefined("WavDir") && s.undefined("WavSpc") && s.alternative("WavSpr", "NONE");
  } else if (command == "Cre+RSp") {
    s.undefined("ResNam") && s.undefined("WavDir") && s.undefined("WavSpc") && s.alternative("WavSpr", "NONE");
  } else if (command == "Cre+STR") {
    s.undefined("ResNam") && s.undefined("WavDir") && s.alternative("WavSpr", "NONE");
  } else if (command == "Cre+RVa") {
    prepareResponseVariable(s);
  } else if (command == "Cre+WSP") {
    prepareWaveSpectrum(s);
  } else if (command == "Cre+Wor") {
    s.undefined("Resp") && s.undefined("Allow") && s.undefined("WavDir");
  } else if (command == "Cre+SPR") {
    // A new curve starts without the points of the last one.
    s.undefined("UHs") && s.undefined("UFro");
  }
  // The one place where a failed step becomes a refusal. The long-term branches may have set the
  // status already, when nothing they need exists.
  if (!s.ok()) status = kPcRefused;
}

// ---- Accept ----------------------------------------------------------------------

// The eight spectrum types in the order of the type menu, with the range
// menu, the worker and its kind text.
struct SpectrumType {
  // Menu text of the type, the item that holds its range choice, and the worker with its kind
  // text.
  std::string_view name;
  std::string_view range;  // blank: no range menu
  std::string_view worker;
  std::string_view kind;
};
// The order counts: acceptWaveSpectrum finds a type by its position among these names and uses the
// same position to pick the row.
constexpr std::array<SpectrumType, 8> kSpectrumTypes = {{
    {"General Gamma", "GSFR", "CRWGAM", "General gamma wave spectrum"},
    {"JONSWAP", "JSFR", "CRWJON", "JONSWAP wave spectrum"},
    {"Pierson Moskowitz", "PSFR", "CRWPMS", "Pierson-Moskowitz wave spectrum"},
    {"User Specified", "", "CRWUSR", "User specified wave spectrum"},
    {"Torsethaugen", "TSFR", "CRWTOR", "Torsethaugen wave spectrum"},
    {"Ochi Hubble", "OHFR", "CRWOCH", "Ochi-Hubble wave spectrum"},
    {"2D User Specified", "", "CRWU2D", "2D user specified wave spectrum"},
    {"ISSC", "ISFR", "CRWISS", "ISSC wave spectrum"},
}};

// Index (from 1) of the alternative read under IDENT among KEYWORDS; 0
// when the read fails or nothing matches.
int chosen(std::string_view ident, std::span<const std::string_view> keywords) {
  FixedText<20> text;
  int xs = 0;
  XSGALT(ident, text.span(), xs);
  if (xs != kXsOk) return 0;
  // This text stands for "Scatter Diagram" under another name, so it gives 2, the place of that
  // entry in the range list. The range list must keep it there.
  if (text.trimmed() == "ISSC Scatter Diagram") return 2;
  const int k = LXKWMT(text.trimmed(), keywords, static_cast<int>(keywords.size()));
  // Results of 0 or below from the keyword match all become 0, which callers take as a refusal.
  return k > 0 ? k : 0;
}

// Turns the menu texts into numbers for the worker. JONSWAP with range "Single" and form "Alpha
// OmegaP" gives type 2, mode 3 and form 2, and calls CRWJON.
void acceptWaveSpectrum(std::string_view action, int& status) {
  std::array<std::string_view, kSpectrumTypes.size()> names{};
  for (std::size_t i = 0; i < kSpectrumTypes.size(); ++i) names[i] = kSpectrumTypes[i].name;
  const int type = chosen("SpcTyp", names);
  if (type == 0) {
    status = kPcRefused;
    return;
  }
  const SpectrumType& t = kSpectrumTypes[static_cast<std::size_t>(type - 1)];
  // Mode and form start at 0 and stay so for types without a range menu, such as the
  // user-specified ones.
  RsWorkerArgs args{action, 0, 0};
  if (!t.range.empty()) {
    constexpr std::array<std::string_view, 3> kRanges = {"Full Range", "Scatter Diagram", "Single"};
    args.mode = chosen(t.range, kRanges);
    if (args.mode == 0) {
      status = kPcRefused;
      return;
    }
  }
  // Only JONSWAP has two parameter forms, and with a scatter diagram (mode 2) there is no form to
  // choose, so neither form item is read.
  if (t.worker == "CRWJON" && args.mode != 2) {
    constexpr std::array<std::string_view, 2> kForms = {"Hs Tz", "Alpha OmegaP"};
    // Each range has its own form item: "FHsAl" for the full range (mode 1), "SHsAl" for a single
    // spectrum (mode 3).
    args.form = chosen(args.mode == 1 ? "FHsAl" : "SHsAl", kForms);
    if (args.form == 0) {
      status = kPcRefused;
      return;
    }
  }
  rsCallWorker(t.worker, t.kind, args, status);
}

// Reads the name, text and coordinates first and stores them only when all are there, so a missing
// field creates no partial point.
void acceptSpecificPoint(int& status) {
  FixedText<8> name;
  FixedText<72> description;
  std::array<float, 3> xyz{};
  int xs = 0;
  XSGTXT("Name", name.span(), xs);
  if (xs == kXsOk) XSGTXT("Descr", description.span(), xs);
  if (xs == kXsOk) XSGREA("XCoor", xyz[0], xs);
  if (xs == kXsOk) XSGREA("YCoor", xyz[1], xs);
  if (xs == kXsOk) XSGREA("ZCoor", xyz[2], xs);
  if (xs != kXsOk) {
    status = kPcRefused;
    return;
  }
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  int st = 0;
  RSSPPP(1, name.view(), description.view(), xyz, st);
  status = st == 0 ? 0 : kPcRefused;
}

void accept(std::string_view command, std::string_view action, int& status) {
  struct Dispatch {
    std::string_view command;
    std::string_view worker;
    std::string_view kind;
  };
  // Commands whose accept is one worker call. Some share a worker, as "Cre+RCS" and "Cre+RSp" do,
  // and the action passed along is what tells them apart.
  static constexpr std::array<Dispatch, 9> kDispatch = {{
      {"Cha+LTF", "CRLTFA", "Long term fatigue"},
      {"Cre+LTF", "CRLTFA", "Long term fatigue"},
      {"Cha+LTR", "CRLTRS", "Long term response"},
      {"Cre+LTR", "CRLTRS", "Long term response"},
      {"Cre+RCS", "CRRSPC", "Response co-spectrum"},
      {"Cre+RSp", "CRRSPC", "Response spectrum"},
      {"Cre+RVa", "CRERVA", "Response variable"},
      {"Cre+STR", "CRSTRS", "Short term response"},
      {"Cre+Wor", "CRWORK", "Workability analysis"},
  }};
  for (const Dispatch& d : kDispatch) {
    if (command != d.command) continue;
    rsCallWorker(d.worker, d.kind, RsWorkerArgs{action, 0, 0}, status);
    return;
  }
  // The remaining commands need a store of their own, another worker or a choice of worker. One
  // that is not named returns with the status unchanged.
  if (command == "Cre+SPP") {
    acceptSpecificPoint(status);
  } else if (command == "Cre+SPR") {
    // The worker reads the curve's name, description and points.
    rsCallWorker("CRSPDC", "Speed-reduction curve", RsWorkerArgs{action, 0, 0}, status);
  } else if (command == "Cre+WSP") {
    acceptWaveSpectrum(action, status);
  }
}

}  // namespace

void PCCREF(FText actionText, int& status) {
  status = 0;
  RsDirectoryKeeper keeper;
  const std::string_view action = rsActionText(actionText);
  const std::string_view command = pcPart(action, 0, 7);
  const std::string_view item = pcPart(action, 8, 3);
  // Comes first and looks at the item alone, so any action with "Nam" in that place is a name
  // check and cannot reach the tables below.
  if (item == "Nam") {
    nameCheck(action, status);
    return;
  }
  for (const ListFill& f : kListFills) {
    if (action != f.action) continue;
    listFill(f, status);
    return;
  }
  for (std::string_view d : kDirectionFills) {
    if (action != d) continue;
    directionFill(action, status);
    return;
  }
  // Holds for actions like "Cre+RVa+Upd", where the update is of the dialog as a whole.
  if (item == "Upd") {
    prepare(command, status);
    return;
  }
  // Tested on the full text, because its item is "RNm" and the test above does not catch it.
  if (action == "Cha+LTF+RNm+Upd") {
    showFatigueCurve(status);
    return;
  }
  if (item == "Acc") {
    accept(command, action, status);
    return;
  }
  // Whatever no step above has taken is reported as an unknown action.
  rsIllegalAction("PCCREF", actionText, status);
}

}  // namespace liskavor
