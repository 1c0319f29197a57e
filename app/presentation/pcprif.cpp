#include "app/presentation/pcprif.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/pccommon.h"
#include "app/presentation/prworkers.h"
#include "app/rsaccess.h"
#include "app/rsbody.h"
#include "app/rsdirkeep.h"
#include "app/rslstk.h"
#include "app/rsmac.h"
#include "app/rstrc.h"
#include "app/rsworkers.h"
#include "app/rswork.h"
#include "environment/commands/dmpspc.h"
#include "environment/commands/prframe.h"
#include "environment/mosort.h"
#include "environment/motab.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "ui/zbmain.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr int kRefused = 1;
constexpr int kCommonDirectory = 1;
constexpr int kCurrent = kPcCurrentDirectory;
constexpr int kListCapacity = kRsMaxNames;

// ---- Values read from the dialog ------------------------------------------------

std::vector<std::string> readNames(std::string_view ident) {
  RsWork& w = rswork();
  std::vector<FText> slots;
  slots.reserve(kListCapacity);
  for (int i = 1; i <= kListCapacity; ++i) slots.push_back(w.nameSlot(i));
  int n = 0;
  int xs = 0;
  XSGTVC(ident, slots, kListCapacity, n, xs);
  std::vector<std::string> names;
  if (xs != kXsOk) return names;
  for (int i = 0; i < std::min(n, kListCapacity); ++i) {
    const std::string_view slot(slots[static_cast<std::size_t>(i)].data(), kRsObjectNameLength);
    names.emplace_back(ftTrimmed(slot));
  }
  return names;
}

std::vector<int> readInts(std::string_view ident) {
  std::vector<int> values(kListCapacity);
  int n = 0;
  int xs = 0;
  XSGIVC(ident, values, kListCapacity, n, xs);
  values.resize(xs == kXsOk ? static_cast<std::size_t>(std::clamp(n, 0, kListCapacity)) : 0);
  return values;
}

std::vector<float> readReals(std::string_view ident) {
  std::vector<float> values(kListCapacity);
  int n = 0;
  int xs = 0;
  XSGRVC(ident, values, kListCapacity, n, xs);
  values.resize(xs == kXsOk ? static_cast<std::size_t>(std::clamp(n, 0, kListCapacity)) : 0);
  return values;
}

// The chosen alternative under IDENT; empty when the read fails.
std::string alternative(std::string_view ident) {
  FixedText<60> text;
  int xs = 0;
  XSGALT(ident, text.span(), xs);
  return xs == kXsOk ? std::string(text.trimmed()) : std::string();
}

// An empty choice: the message, a blank line, severity 2 and a new try at
// LEVEL.
void refuseEmpty(std::string_view message, int level, int& status) {
  MSGPUT(message);
  MSGPUT(" ");
  MSGUSE(2);
  XSNTRY(level);
  status = kRefused;
}

void illegal(std::string_view action, int& status) {
  std::string text(action);
  rsIllegalAction("PCPRIF", FText(text.data(), text.size()), status);
}

// ---- The worker protocol ---------------------------------------------------------

// A listing worker called as CALL(mode, object, status).
using Listing = std::function<void(int mode, int object, int& status)>;

// What a listing came to.
enum class Listed { kNoHeading, kNothing, kPrinted };

// Mode 1; mode 2 for objects 0 .. COUNT-1 (an object whose call does not
// end with 0 is not printed, and the next one follows); mode 3 when at
// least one was printed.
Listed listObjects(const Listing& call, int count) {
  int st = 0;
  call(1, 0, st);
  if (st != 0) return Listed::kNoHeading;
  int printed = 0;
  for (int i = 0; i < count; ++i) {
    st = kRefused;  // a worker that fails to read leaves it so
    call(2, i, st);
    if (st == 0) ++printed;
  }
  if (printed == 0) return Listed::kNothing;
  st = 0;
  call(3, 0, st);
  return Listed::kPrinted;
}

// Status 0 when something was printed, else 1.
int runListing(const Listing& call, int count) { return listObjects(call, count) == Listed::kPrinted ? 0 : kRefused; }

// ---- Dialog preparation ------------------------------------------------------------

struct Preparation {
  std::string_view action;
  std::array<std::string_view, 4> alternatives;  // pairs of ident and text
  std::array<std::string_view, 6> undefined;
};
constexpr std::array<Preparation, 15> kPreparations = {{
    // The durations start empty as in the short-term prints: typed
    // durations would otherwise add to those of the last print.
    {"Pri+LTF+Upd", {"LTFTyp", "Rayleigh"}, {"ResNam", "LrsNam", "DuratR", "Durat"}},
    {"Pri+LTR+Upd", {"LTRTyp", "Response Variable"}, {"ResNam"}},
    {"Pri+Mat+AdM+Bdy+Upd", {}, {}},
    {"Pri+Mat+Pot+Bdy+Upd", {}, {}},
    {"Pri+Mat+Tot+Bdy+Upd", {}, {}},
    {"Pri+RCS+Upd", {"Spec", "Spectrum Statistics"}, {"RefNum"}},
    {"Pri+RSp+Upd", {"Spec", "Spectrum Statistics"}, {"RefNum"}},
    {"Pri+RVa+Upd", {}, {"Name", "Nam2", "WavDir", "WavDi1", "WavDi2"}},
    {"Pri+2ST+Upd", {}, {"Prob"}},
    {"Pri+STF+Upd", {}, {"Durat", "RefD", "SncD"}},
    {"Pri+STR+Upd", {}, {"RefNum"}},
    {"Pri+STS+Upd", {"Dist", "Rayleigh", "Input", "Sea State Duration"}, {"Level", "RefR", "Prob", "RefP", "Durat", "RefD"}},
    {"Pri+SPC+Upd", {}, {"Name"}},
    {"Pri+SPP+Upd", {}, {"Name"}},
    {"Pri+Wor+Upd", {}, {"Name"}},
}};

bool prepare(const Preparation& p) {
  int xs = 0;
  for (std::size_t i = 0; i + 1 < p.alternatives.size(); i += 2) {
    if (p.alternatives[i].empty()) break;
    XSPALT(p.alternatives[i], p.alternatives[i + 1], xs);
    if (xs != kXsOk) return false;
  }
  for (std::string_view ident : p.undefined) {
    if (ident.empty()) break;
    XSPUND(ident, xs);
    if (xs != kXsOk) return false;
  }
  return true;
}

// The matrix dialogs: a body choice only with several bodies.
// The key under which the frequency list remembers a missing matrix.
std::string matrixKey(std::string_view kind, std::string_view qualifier) {
  return std::string(ftTrimmed(kind)) + '/' + std::string(ftTrimmed(qualifier));
}

bool prepareMatrix() {
  prcom().missingMatrix.clear();
  int xs = 0;
  if (prInt("MULTIPLE BODY") != 1) {
    XSPVLD("Body", 0, xs);
  } else {
    XSPVLD("Body", -1, xs);
    if (xs != kXsOk) return false;
    const std::vector<std::string> bodies = pcListNames("SUP.NAM", " ", kCommonDirectory, kRsBodyNameLength);
    XSPTXT("Body", bodies.empty() ? std::string_view(" ") : std::string_view(bodies.front()), xs);
  }
  if (xs != kXsOk) return false;
  XSPALT("PreMod", "Full Matrix", xs);
  if (xs != kXsOk) return false;
  XSPUND("Elem", xs);
  return xs == kXsOk;
}

// ---- List fills --------------------------------------------------------------------

enum class Fill { Names, Numbers, Directions, Elements, Frequencies, Bodies, Forces };

struct ListFill {
  std::string_view action;
  std::string_view ident;
  Fill fill;
  std::string_view keyField;
  std::string_view filter;
  int directory;
};
constexpr ListFill kListFills[] = {
    {"Pri+LTF+RNm+Fil", "ResNam", Fill::Names, "TRC.NAM", " ", kCurrent},
    {"Pri+LTF+LNm+Fil", "LrsNam", Fill::Names, "LTC.NAM", "RESPONSE", kCurrent},
    {"Pri+LTR+RNm+Fil", "ResNam", Fill::Names, "LTC.NAM", "RESPONSE", kCurrent},
    {"Pri+LTR+PNm+Fil", "PoiNam", Fill::Names, "LTC.NAM", "SLAMMING", kCurrent},
    {"Pri+Mat+AdM+Bdy+Fil", "Body", Fill::Bodies, "", "", kCommonDirectory},
    {"Pri+Mat+Pot+Bdy+Fil", "Body", Fill::Bodies, "", "", kCommonDirectory},
    {"Pri+Mat+Tot+Bdy+Fil", "Body", Fill::Bodies, "", "", kCommonDirectory},
    {"Pri+Mat+AdM+Ele+Fil", "Elem", Fill::Elements, "", "", kCurrent},
    {"Pri+Mat+Pot+Ele+Fil", "Elem", Fill::Elements, "", "", kCurrent},
    {"Pri+Mat+Tot+Ele+Fil", "Elem", Fill::Elements, "", "", kCurrent},
    {"Pri+Mat+AdM+Fre+Fil", "Freq", Fill::Frequencies, "", "ADDMASS", kCurrent},
    {"Pri+Mat+Pot+Fre+Fil", "Freq", Fill::Frequencies, "", "POTENTIA", kCurrent},
    {"Pri+Mat+Tot+Fre+Fil", "Freq", Fill::Frequencies, "", "DAMPING", kCurrent},
    {"Pri+RCS+MNm+Fil", "RefNum", Fill::Numbers, "FUN.NAM", "RES-SPC-CROSS", kCurrent},
    {"Pri+RCS+SNm+Fil", "SinNum", Fill::Numbers, "FUN.NAM", "RES-SPC-CROSS", kCurrent},
    {"Pri+RSp+MNm+Fil", "RefNum", Fill::Numbers, "FUN.NAM", "RES-SPC-AUTO", kCurrent},
    {"Pri+RSp+SNm+Fil", "SinNum", Fill::Numbers, "FUN.NAM", "RES-SPC-AUTO", kCurrent},
    {"Pri+RVa+Nam+Fil", "Name", Fill::Names, "TRC.NAM", " ", kCurrent},
    {"Pri+RVa+Na2+Fil", "Nam2", Fill::Names, "2TC.NAM", " ", kCurrent},
    {"Pri+RVa+Dir+Fil", "WavDir", Fill::Directions, "", "", kCommonDirectory},
    {"Pri+RVa+Di1+Fil", "WavDi1", Fill::Directions, "", "", kCommonDirectory},
    {"Pri+RVa+Di2+Fil", "WavDi2", Fill::Directions, "", "", kCommonDirectory},
    {"Pri+STR+Num+Fil", "RefNum", Fill::Numbers, "FUN.NAM", "SHO-TRM-RESP", kCurrent},
    {"Pri+2ST+For+Fil", "Forc", Fill::Forces, "", "", kCurrent},
    {"Pri+2ST+Spc+Fil", "WavSpc", Fill::Names, "FUN.NAM", "WAV-SPC", kCommonDirectory},
    {"Pri+2ST+Spr+Fil", "WavSpr", Fill::Names, "FUN.NAM", "WAV-SPR", kCommonDirectory},
    {"Pri+2ST+Dir+Fil", "Dir", Fill::Directions, "", "", kCommonDirectory},
    {"Pri+STF+RfD+Fil", "RefD", Fill::Numbers, "FUN.NAM", "RES-SPC-AUTO", kCurrent},
    {"Pri+STS+RfR+Fil", "RefR", Fill::Numbers, "FUN.NAM", "RES-SPC-AUTO", kCurrent},
    {"Pri+STS+RfP+Fil", "RefP", Fill::Numbers, "FUN.NAM", "RES-SPC-AUTO", kCurrent},
    {"Pri+STS+RfD+Fil", "RefD", Fill::Numbers, "FUN.NAM", "RES-SPC-AUTO", kCurrent},
    {"Pri+STS+RfDP+Fil", "RefDP", Fill::Numbers, "FUN.NAM", "RES-SPC-AUTO", kCurrent},
    {"Pri+SPC+Nam+Fil", "Name", Fill::Names, "SPD.NAM", " ", kCommonDirectory},
    {"Pri+SPP+Nam+Fil", "Name", Fill::Names, "SPP.NAM", " ", kCommonDirectory},
    {"Pri+Wor+Nam+Fil", "Name", Fill::Names, "WAC.NAM", " ", kCurrent},
};

// The qualifier of the body chosen under "Body"; false when it names no
// body.
bool chosenBody(FText qualifier, std::string& name) {
  FixedText<kRsNameSlotLength> body;
  int xs = 0;
  XSGTXT("Body", body.span(), xs);
  name = std::string(body.trimmed());
  if (xs != kXsOk) return false;
  FixedText<kRsBodyNameLength> first;
  FixedText<kRsBodyNameLength> second;
  int st = 0;
  RSBODS(body.view(), qualifier, first.span(), second.span(), st);
  return st == 0;
}

int fillList(const ListFill& f) {
  RsDirectoryKeeper keeper;
  switch (f.fill) {
    case Fill::Names:
      return pcPutTexts(f.ident, pcListNames(f.keyField, f.filter, f.directory));
    case Fill::Numbers:
      return pcPutInts(f.ident, pcResultNumbers(f.filter));
    case Fill::Directions: {
      keeper.enter(kCommonDirectory);
      RsWork& w = rswork();
      int count = 0;
      int overflow = 0;
      MOFWDA(kRsMaxRecords, count, w.realList, overflow);
      const int xs = pcPutReals(f.ident, std::span<const float>(w.realList.data(), static_cast<std::size_t>(count)));
      return xs == kXsOk ? MOFWDS(f.ident, count) : xs;
    }
    case Fill::Elements: {
      std::vector<int> elements;
      for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) elements.push_back(10 * i + j);
      return pcPutInts(f.ident, elements);
    }
    case Fill::Frequencies: {
      FixedText<8> qualifier;
      std::string name;
      int nfrq = 0;
      RsWork& w = rswork();
      // With one body at a time the dialog offers no body: its frequencies
      // are those of the current body, as the print itself takes it.
      bool found = true;
      if (prInt("MULTIPLE BODY") == 1)
        found = chosenBody(qualifier.span(), name);
      else
        ftAssign(qualifier.span(), prText("BODY NAME"));
      if (found) {
        nfrq = kRsMaxMatrixFreqs;
        int st = 0;
        RSMATE(qualifier.view(), f.filter, nfrq, w.matrixFrequencies, st);
        if (st != 0) nfrq = 0;
        prcom().missingMatrix = st == kRsMissing ? matrixKey(f.filter, qualifier.view()) : std::string();
      }
      return pcPutReals(f.ident, std::span<const float>(w.matrixFrequencies.data(), static_cast<std::size_t>(nfrq)));
    }
    case Fill::Bodies: {
      keeper.enter(kCommonDirectory);
      RsWork& w = rswork();
      int n = 0;
      RSLSTK("SUP.NAM", " ", kRsMaxNames, n, w.nameSlots(), kRsNameSlotLength);
      int notFit = 0;
      RSBODL(kRsMaxNames, w.nameSlots(), kRsNameSlotLength, n, notFit);
      std::vector<std::string> names;
      for (int i = 1; i <= n; ++i) names.emplace_back(ftTrimmed(std::string_view(w.nameSlot(i).data(), kRsNameSlotLength)));
      return pcPutTexts(f.ident, names);
    }
    case Fill::Forces: {
      std::vector<std::string> forces;
      for (std::string_view kind : {"EXCITATIONFORCE-", "MOTION-"})
        for (int k = 1; k <= 6; ++k) forces.push_back(std::string(kind) + std::to_string(k));
      return pcPutTexts(f.ident, forces);
    }
  }
  return kXsOk;
}

// ---- Accept ------------------------------------------------------------------------

// PRINT of the kinds whose computation the program does not offer yet.
struct Unavailable {
  std::string_view command;
  std::string_view worker;
  std::string_view kind;
};
constexpr std::array<Unavailable, 3> kUnavailable = {{
    {"Pri+LTF", "PRILTF", "Print of long term fatigue"},
    {"Pri+LTR", "PRILTR", "Print of long term response"},
    {"Pri+Wor", "PRIWOR", "Print of workability analysis"},
}};

void acceptMatrix(std::string_view action, int& status) {
  const std::string_view which = pcPart(action, 8, 3);
  struct Kind {
    std::string_view which;
    std::string_view kind;
    bool fixed;  // printed at one frequency without a dialog
  };
  static constexpr std::array<Kind, 6> kKinds = {{{"BMa", "BODYMASS", true},
                                                  {"Res", "RESTORIN", true},
                                                  {"Vis", "VISCOUS", true},
                                                  {"AdM", "ADDMASS", false},
                                                  {"Pot", "POTENTIA", false},
                                                  {"Tot", "DAMPING", false}}};
  for (const Kind& k : kKinds) {
    if (k.which != which) continue;
    if (k.fixed) {
      PRIMTX(prText("BODY NAME"), true, k.kind, 0.0f, 11, status);
    } else {
      FixedText<8> ident(prText("BODY NAME"));
      if (prInt("MULTIPLE BODY") == 1) {
        std::string name;
        if (!chosenBody(ident.span(), name)) {
          MSGPUT("Cannot find body specification: " + name);
          MSGUSE(2);
          status = kRefused;
          return;
        }
      }
      // The dialog's frequency list has said that the matrix does not
      // exist: the accept refuses without saying it again, unless the
      // matrix has come since.
      const bool said = prcom().missingMatrix == matrixKey(k.kind, ident.view());
      prcom().missingMatrix.clear();
      if (said && !rsMatrixFound(ident.view(), k.kind, std::nullopt)) {
        status = kRefused;
        return;
      }
      const bool full = alternative("PreMod") == "Full Matrix";
      float frequency = 0.0f;
      int element = 0;
      int xs = 0;
      if (full) {
        XSGREA("Freq", frequency, xs);
      } else {
        XSGINT("Elem", element, xs);
      }
      if (xs != kXsOk) {
        status = kRefused;
        return;
      }
      PRIMTX(ident.view(), full, k.kind, frequency, element, status);
    }
    if (status != 0) status = kRefused;
    return;
  }
  illegal(action, status);
}

void acceptSpectra(bool cross, int& status) {
  const int code = cross ? kMoNameCoSpectrum : kMoNameSpectrum;
  if (alternative("Spec") == "Spectrum Statistics") {
    const std::vector<int> numbers = readInts("RefNum");
    if (numbers.empty()) {
      refuseEmpty(cross ? "No response cross spectra selected" : "No response spectra selected", 1, status);
      return;
    }
    const int kind = cross ? 2 : 1;
    status = runListing(
        [&](int mode, int i, int& st) { PRIRSP(mode, kind, numbers[static_cast<std::size_t>(i)], st); },
        static_cast<int>(numbers.size()));
    return;
  }
  int number = 0;
  int xs = 0;
  XSGINT("SinNum", number, xs);
  if (xs != kXsOk) {
    refuseEmpty(cross ? "No response cross spectra selected" : "No response spectra selected", 1, status);
    return;
  }
  FixedText<8> name;
  int st = 0;
  MORNAM(code, number, name.span(), st);
  if (st != 0) {
    status = kRefused;
    return;
  }
  DMPSPC(code, prInt("PRINT DESTIN", 1), name.view(), st);
  if (st != 0) status = kRefused;
}

void acceptFirstOrder(const std::vector<std::string>& names, int& status) {
  const std::vector<float> chosen = readReals("WavDir");
  if (chosen.empty()) {
    refuseEmpty("No wave directions selected", 1, status);
    return;
  }
  const float tolerance = prReal("TOLER DIR DEG");
  // The listing reads one record at a time: the tolerances once.
  const RsToleranceScope tolerances;
  // The rows to print: name, direction and Froude number.
  struct Row {
    std::string name;
    float direction;
    float froude;
  };
  std::vector<Row> rows;
  for (const std::string& name : names) {
    std::array<float, kRsMaxDirections> dirs{};
    std::array<float, kRsMaxFroude> fns{};
    int ndir = 0;
    int nfn = 0;
    int st = 0;
    RSTRDF(name, ndir, dirs, nfn, fns, st);
    if (st != 0) continue;
    // The variable's directions by value, for the directions chosen.
    const MoValueIndex held(dirs, ndir);
    for (float d : chosen) {
      if (held.first(d, tolerance) == kIxtlNone) {
        MSGPUT("Wave direction $$$$G$$$ is not");
        MSGPTR(d);
        MSGPUT("available for response variable");
        MSGPUT("$$$$$$$$");
        MSGPTS(name);
        MSGPUT(" ");
        MSGUSE(1);
        continue;
      }
      for (int k = 0; k < nfn; ++k) rows.push_back(Row{name, d, fns[static_cast<std::size_t>(k)]});
    }
  }
  status = runListing(
      [&](int mode, int i, int& st) {
        if (mode != 2) {
          PRIRV1(mode, " ", 0.0f, 0.0f, st);
          return;
        }
        const Row& r = rows[static_cast<std::size_t>(i)];
        PRIRV1(mode, r.name, r.direction, r.froude, st);
      },
      static_cast<int>(rows.size()));
}

void acceptSecondOrder(const std::vector<std::string>& names, int& status) {
  const std::vector<float> first = readReals("WavDi1");
  if (first.empty()) {
    refuseEmpty("No wave directions selected", 2, status);
    return;
  }
  const std::vector<float> second = readReals("WavDi2");
  if (second.empty()) {
    refuseEmpty("No wave directions selected", 1, status);
    return;
  }
  int st = 0;
  PRIRV2(1, " ", 0.0f, 0.0f, 0.0f, st);
  if (st != 0) {
    status = kRefused;
    return;
  }
  for (const std::string& name : names)
    for (float d1 : first)
      for (float d2 : second) {
        st = kRefused;
        PRIRV2(2, name, d1, d2, 0.0f, st);
        if (st != 0) {
          status = kRefused;
          return;
        }
      }
  PRIRV2(3, " ", 0.0f, 0.0f, 0.0f, st);
}

void acceptResponseVariables(int& status) {
  constexpr std::array<std::string_view, 2> kOrders = {"First Order", "Second Order"};
  const std::string order = alternative("Order");
  const int k = LXKWMT(order, kOrders, 2);
  const bool secondOrder = k == 2;
  const std::vector<std::string> names = readNames(secondOrder ? "Nam2" : "Name");
  if (names.empty()) {
    refuseEmpty("No response variables selected", 1, status);
    return;
  }
  if (secondOrder) {
    acceptSecondOrder(names, status);
  } else {
    acceptFirstOrder(names, status);
  }
}

void acceptShortTermStatistics(int& status) {
  const int distribution = alternative("Dist") == "Rayleigh" ? 1 : 2;
  const std::string input = alternative("Input");
  int option = 4;
  std::vector<float> values;
  std::vector<float> second;
  std::vector<int> numbers;
  if (input == "Response Level") {
    option = 1;
    values = readReals("Level");
    numbers = readInts("RefR");
  } else if (input == "Probability of Exceedance") {
    option = 2;
    values = readReals("Prob");
    numbers = readInts("RefP");
  } else if (input == "Sea State Duration") {
    option = 3;
    values = readReals("Durat");
    numbers = readInts("RefD");
  } else {
    second = readReals("Dur");
    values = readReals("Probab");
    numbers = readInts("RefDP");
    // Both columns of one matrix: as many pairs as the shorter holds.
    const std::size_t n = std::min(values.size(), second.size());
    values.resize(n);
    second.resize(n);
  }
  if (values.empty()) {
    refuseEmpty("No levels specified", 1, status);
    return;
  }
  if (numbers.empty()) {
    refuseEmpty("No response spectra selected", 2, status);
    return;
  }
  const int count = static_cast<int>(values.size());
  status = runListing(
      [&](int mode, int i, int& st) {
        const int number = mode == 2 ? numbers[static_cast<std::size_t>(i)] : 0;
        PRISTS(mode, distribution, option, number, count, values, second, st);
      },
      static_cast<int>(numbers.size()));
}

void acceptShortTermFatigue(int& status) {
  const std::vector<float> durations = readReals("Durat");
  if (durations.empty()) {
    refuseEmpty("No durations specified", 1, status);
    return;
  }
  const std::vector<int> numbers = readInts("RefD");
  if (numbers.empty()) {
    refuseEmpty("No response spectra selected", 2, status);
    return;
  }
  FixedText<kRsNameSlotLength> curve;
  int xs = 0;
  XSGTXT("SncD", curve.span(), xs);
  if (xs != kXsOk) {
    status = kRefused;
    return;
  }
  const int count = static_cast<int>(durations.size());
  status = runListing(
      [&](int mode, int i, int& st) {
        const int number = mode == 2 ? numbers[static_cast<std::size_t>(i)] : 0;
        PRISTF(mode, curve.view(), number, count, durations, st);
      },
      static_cast<int>(numbers.size()));
}

// One call of the second-order statistics print; the probabilities may be
// missing.
void acceptSecondOrderStatistics(int& status) {
  FixedText<20> variable;
  FixedText<8> spectrum, spreading;
  float direction = 0.0f;
  int xs = 0;
  XSGTXT("Forc", variable.span(), xs);
  if (xs == kXsOk) XSGTXT("WavSpc", spectrum.span(), xs);
  if (xs == kXsOk) XSGTXT("WavSpr", spreading.span(), xs);
  if (xs == kXsOk) XSGREA("Dir", direction, xs);
  if (xs != kXsOk) {
    status = kRefused;
    return;
  }
  const std::vector<float> probabilities = readReals("Prob");
  int st = 0;
  PRI2ST(alternative("Freq"), alternative("Order"), variable.view(), spectrum.view(), spreading.view(), direction,
         static_cast<int>(probabilities.size()), probabilities, 0.0f, st);
  status = st == 0 ? 0 : kRefused;
}

using NamedWorker = void (*)(int, std::string_view, int&);

// The listing of the objects NAMES by WORKER.
Listed listNames(NamedWorker worker, const std::vector<std::string>& names) {
  return listObjects(
      [&](int mode, int i, int& st) { worker(mode, mode == 2 ? names[static_cast<std::size_t>(i)] : " ", st); },
      static_cast<int>(names.size()));
}

// The names chosen under IDENT in the common directory; none: the
// refusal EMPTY.
std::vector<std::string> commonNames(std::string_view ident, std::string_view empty, int& status) {
  const std::vector<std::string> names = readNames(ident);
  if (names.empty()) refuseEmpty(empty, 1, status);
  return names;
}

void acceptNamedListing(std::string_view ident, std::string_view empty, NamedWorker worker, int& status) {
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  const std::vector<std::string> names = commonNames(ident, empty, status);
  if (names.empty()) return;
  status = listNames(worker, names) == Listed::kPrinted ? 0 : kRefused;
}

// The wave directions of the curves, then their points. A curve assigned
// to no direction has no row in the first table; its points are listed
// all the same.
void acceptSpeedReduction(int& status) {
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  const std::vector<std::string> names = commonNames("Name", "No speed-curves selected", status);
  if (names.empty()) return;
  if (listNames(&PRISCC, names) == Listed::kNoHeading) {
    status = kRefused;
    return;
  }
  status = listNames(&PRISRC, names) == Listed::kPrinted ? 0 : kRefused;
}

void accept(std::string_view command, std::string_view action, int& status) {
  for (const Unavailable& u : kUnavailable) {
    if (command != u.command) continue;
    rsCallWorker(u.worker, u.kind, RsWorkerArgs{action, 0, 0}, status);
    return;
  }
  if (command == "Pri+Mat") {
    acceptMatrix(action, status);
  } else if (command == "Pri+RCS" || command == "Pri+RSp") {
    acceptSpectra(command == "Pri+RCS", status);
  } else if (command == "Pri+RVa") {
    acceptResponseVariables(status);
  } else if (command == "Pri+STR") {
    const std::vector<int> numbers = readInts("RefNum");
    if (numbers.empty()) {
      refuseEmpty("No short term responses selected", 1, status);
      return;
    }
    status = runListing([&](int mode, int i, int& st) { PRISTR(mode, numbers[static_cast<std::size_t>(i)], st); },
                        static_cast<int>(numbers.size()));
  } else if (command == "Pri+2ST") {
    acceptSecondOrderStatistics(status);
  } else if (command == "Pri+STF") {
    acceptShortTermFatigue(status);
  } else if (command == "Pri+STS") {
    acceptShortTermStatistics(status);
  } else if (command == "Pri+SPC") {
    acceptSpeedReduction(status);
  } else if (command == "Pri+SPP") {
    acceptNamedListing("Name", "No specific point selected", &PRISPP, status);
  } else {
    illegal(action, status);
  }
}

}  // namespace

void PCPRIF(FText actionText, int& status) {
  status = 0;
  RsDirectoryKeeper keeper;
  const std::string_view action = rsActionText(actionText);
  const std::string_view command = pcPart(action, 0, 7);

  // Menu entries without a dialog.
  if (command == "Pri+Ovv") {
    PRIOVV(pcPart(action, 8, 3), status);
    return;
  }
  if (command == "Pri+Dat" || command == "Pri+Sup") {
    PRIDAT(pcPart(action, 4, 3), status);
    return;
  }
  if (command == "Pri+Lim") {
    PRILIM(status);
    return;
  }

  for (const Preparation& p : kPreparations) {
    if (action != p.action) continue;
    if (!prepare(p)) status = kRefused;
    return;
  }
  if (action == "Pri+Mat+AdM+Upd" || action == "Pri+Mat+Pot+Upd" || action == "Pri+Mat+Tot+Upd") {
    if (!prepareMatrix()) status = kRefused;
    return;
  }
  for (const ListFill& f : kListFills) {
    if (action != f.action) continue;
    if (fillList(f) != kXsOk) status = kRefused;
    return;
  }
  const std::string_view tail = action.size() >= 4 ? action.substr(action.size() - 4) : std::string_view();
  if (tail == "+Acc" && pcPart(action, 0, 4) == "Pri+") {
    accept(command, action, status);
    return;
  }
  rsIllegalAction("PCPRIF", actionText, status);
}

void registerPresentationRoutines() {
  AIRGCB(kIvConventionF77, ivRoutine(&PCPRIF), "PCPRIF");
  registerFatigueAndWorkabilityPrints();
}

}  // namespace liskavor
