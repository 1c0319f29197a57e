// The PRINT dialogs of the environment library, the object lookup SFCADR
// and the sorted selection of S-N curves.
#include "environment/commands/mopri.h"

#include <algorithm>
#include <array>

#include "database/rasett.h"
#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkfld.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "environment/commands/dmpspc.h"
#include "environment/commands/mocmd.h"
#include "environment/commands/mowst.h"
#include "environment/commands/prframe.h"
#include "environment/motab.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr std::size_t kShortName = 8;
constexpr std::size_t kLongName = 16;
constexpr std::size_t kAlternative = 30;
constexpr std::size_t kSociety = 20;
constexpr int kCommonDirectory = 1;
constexpr float kDefaultSpacing = 30.0f;

// Spectrum types of the statistics tables, in the order they are printed.
constexpr std::array<std::string_view, 7> kSpectrumTypes = {"WAV-SPC-PM",   "WAV-SPC-JONSWAP", "WAV-SPC-GAMMA",
                                                            "WAV-SPC-USER", "WAV-SPC-TH",      "WAV-SPC-OCHIHUBB",
                                                            "WAV-SPC-ISSC"};

// What the print settings were when the command began.
struct PrintSettings {
  int orientation = 0;
  int destination = 1;
  float gravity = 0.0f;
  float tolHs = 0.0f;
};

MopriCom gPri;  // the PRINT side's one state, reached through mopricom()

}  // namespace

// The names selected under IDENT, LENGTH characters each. False when the
// value buffer refused them; an item without values gives none.
bool moSelectedNames(std::string_view ident, std::size_t length, std::vector<std::string>& names) {
  names.clear();
  std::string chars(static_cast<std::size_t>(kMoListNames) * length, ' ');
  std::vector<FText> slots;
  slots.reserve(kMoListNames);
  for (int i = 0; i < kMoListNames; ++i)
    slots.emplace_back(chars.data() + static_cast<std::size_t>(i) * length, length);
  int count = 0;
  int xs = kXsOk;
  XSGTVC(ident, slots, kMoListNames, count, xs);
  if (xs == kXsNoEntry) return true;
  if (xs != kXsOk) return false;
  for (int i = 0; i < std::min(count, kMoListNames); ++i)
    names.emplace_back(slots[static_cast<std::size_t>(i)].data(), length);
  return true;
}

std::string moTextValue(std::string_view ident, std::size_t length, int& xs) {
  std::string value(length, ' ');
  XSGTXT(ident, FText(value.data(), value.size()), xs);
  return value;
}

static std::string alternativeOf(std::string_view ident, std::size_t length, int& xs) {
  std::string value(length, ' ');
  XSGALT(ident, FText(value.data(), value.size()), xs);
  return value;
}

// An empty selection: the message, an empty line, and a new try.
int moRefuseEmpty(std::string_view message) {
  MSGPUT(message);
  MSGPUT(" ");
  MSGUSE(kMoSevRefusal);
  XSNTRY(1);
  return kMoCbkRefused;
}

int moPutNames(std::string_view ident, const std::vector<std::string>& names) {
  std::vector<std::string_view> views(names.begin(), names.end());
  int stored = 0;
  int xs = kXsOk;
  XSPTVC(ident, views, static_cast<int>(views.size()), stored, xs);
  return xs == kXsOk ? kMoCbkDone : kMoCbkRefused;
}

// The names of the function (or wave statistics) rows of the type prefix.
std::vector<std::string> moTableNames(std::string_view keyField, std::string_view prefix) {
  std::string chars(static_cast<std::size_t>(kMoListNames) * kShortName, ' ');
  int count = 0;
  MOFLNA(keyField, prefix, kMoListNames, count,
         RkTexts{FText(chars.data(), chars.size()), static_cast<int>(kShortName)});
  std::vector<std::string> names;
  for (int i = 0; i < std::clamp(count, 0, kMoListNames); ++i)
    names.emplace_back(chars.data() + static_cast<std::size_t>(i) * kShortName, kShortName);
  return names;
}

// Every S-N curve name in key order, left-justified; at most 1000, with a
// message when there are more.
std::vector<std::string> moCurveNames() {
  std::vector<std::string> names;
  int idtab = 0;
  int idfld = 0;
  int kind = 0;
  int st = 0;
  RKIDFN("SNC.NAM", idtab, idfld, kind, st);
  if (st != 0) return names;
  int rows = 0;
  RKKYCT(idtab, rows);
  for (int i = 1; i <= std::min(rows, kMoListNames); ++i) {
    int iarec = JNOADR;
    RKADIX(idtab, idfld, JNONE, i, iarec);
    FixedText<kLongName> name;
    int nchr = static_cast<int>(kLongName);
    RKCV1(JGET, idtab, iarec, idfld, name.span(), nchr);
    LXTOPR(name.span(), "Left");
    names.emplace_back(name.view());
  }
  if (rows > kMoListNames) {
    MSGPUT("Maximum number of SN-curve names which");
    MSGPUT("may be transferred are ........: $$$$$");
    MSGPTI(kMoListNames);
    MSGPUT("Number of SN-curves stored are.: $$$$$");
    MSGPTI(rows);
    MSGUSE(kMoSevRefusal);
  }
  return names;
}

namespace {

// What a worker's status means for the objects still to print: true to go
// on. A stop of the printed output ends the printing as done; any other
// failure (the worker has said why) refuses the command.
bool goOn(int workerStatus, int& status) {
  if (workerStatus == 0) return true;
  if (!PrTable::stopped()) status = kMopFailed;
  return false;
}

int printCurves(const std::vector<std::string>& names) {
  if (names.empty()) return moRefuseEmpty("No SN-curves selected");
  int status = kMoCbkDone;
  int st = 0;
  MOPSNC(kMopBegin, names.front(), st);
  if (!goOn(st, status)) return status;
  for (const std::string& name : names) {
    int dir = 0;
    int record = JNOADR;
    SFCADR("SNC", name, dir, record, st);
    if (record <= 0) continue;
    MOPSNC(kMopRow, name, st);
    if (!goOn(st, status)) return status;
  }
  MOPSNC(kMopEnd, names.front(), st);
  return status;
}

int printSpectrumStatistics() {
  std::vector<std::string> names;
  if (!moSelectedNames("MName", kShortName, names)) return kMoCbkRefused;
  if (names.empty()) return moRefuseEmpty("No wave spectra selected");
  // Each name's type, read once; a name that has gone matches no type.
  std::vector<std::string> types;
  for (const std::string& name : names) {
    MoFunctionControl f;
    types.push_back(moFunctionControl(name, f) ? f.type : std::string());
  }
  int status = kMoCbkDone;
  for (std::string_view type : kSpectrumTypes) {
    bool begun = false;
    int st = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (types[i] != type) continue;
      if (!begun) {
        MOPWSP(kMopBegin, names[i], st);
        if (!goOn(st, status)) return status;
        begun = true;
      }
      MOPWSP(kMopRow, names[i], st);
      if (!goOn(st, status)) return status;
    }
    MOPWSP(kMopEnd, names.front(), st);
  }
  return status;
}

int printStatistics(const PrintSettings& s) {
  std::vector<std::string> names;
  if (!moSelectedNames("Name", kShortName, names)) return kMoCbkRefused;
  if (names.empty()) return moRefuseEmpty("No wave statistics selected");
  const MoWstIds w = moWstIds();
  int status = kMoCbkDone;
  for (const std::string& name : names) {
    const int iarec = moWstRow(w, name);
    if (iarec == JNOADR) continue;
    FixedText<72> type;
    int nchr = 72;
    RKCV1(JGET, w.tab, iarec, w.typ, type.span(), nchr);
    const std::string_view t = type.trimmed();
    int st = 0;
    if (t == "NORDENSTROM") {
      MOPNOR(name, s.gravity, st);
    } else if (t == "SCATTER") {
      MOPSCA(name, s.destination, s.tolHs, st);
    } else if (t == "ISSC-SCATTER") {
      MOPISS(name, s.destination, s.tolHs, st);
    } else {
      MOPWAP(name, s.destination, s.tolHs, st);
    }
    if (!goOn(st, status)) return status;
  }
  return status;
}

// The ordinates of each name (earthquake spectra, damping functions).
int printOrdinates(const std::vector<std::string>& names, const PrintSettings& s, bool damping) {
  int status = kMoCbkDone;
  for (const std::string& name : names) {
    int st = 0;
    if (damping) {
      MoFunctionControl f;
      if (!moFunctionControl(name, f)) return kMoCbkRefused;
      if (f.type == "EQU-DMP-CON") {
        MOPEQD(s.destination, name, f.description, f.par[0], st);
        if (!goOn(st, status)) return status;
        continue;
      }
    }
    DMPSPC(kDmpEarthquake, s.destination, name, st);
    if (!goOn(st, status)) return status;
  }
  return status;
}

int acceptSpreading(const PrintSettings& s) {
  int xs = kXsOk;
  const std::string name = moTextValue("Name", kShortName, xs);
  if (xs != kXsOk) return kMoCbkRefused;
  MoFunctionControl f;
  if (!moFunctionControl(name, f)) return kMoCbkRefused;
  if (f.type == "WAV-SPR-COS") {
    float spacing = 0.0f;
    XSGREA("Space", spacing, xs);
    if (xs != kXsOk) return kMoCbkRefused;
    gPri.spacing = spacing;
  }
  int st = 0;
  MOPWSF(name, s.orientation, gPri.spacing, st);
  int status = kMoCbkDone;
  goOn(st, status);
  return status;
}

int updateSpreading() {
  int xs = kXsOk;
  const std::string name = moTextValue("Name", kShortName, xs);
  if (xs != kXsOk) return kMoCbkRefused;
  MoFunctionControl f;
  if (!moFunctionControl(name, f)) return kMoCbkRefused;
  if (f.type == "WAV-SPR-COS") {
    XSPVLD("Space", -1, xs);
    if (xs == kXsOk) XSPREA("Space", kDefaultSpacing, xs);
  } else {
    XSPVLD("Space", 0, xs);
  }
  return xs == kXsOk ? kMoCbkDone : kMoCbkRefused;
}

}  // namespace

int moMarkUndefined(std::string_view ident) {
  int xs = kXsOk;
  XSPUND(ident, xs);
  return xs == kXsOk ? kMoCbkDone : kMoCbkRefused;
}

namespace {

int handle(std::string_view act, const PrintSettings& s, FText action) {
  int xs = kXsOk;
  if (act == "Pri+WSP+Upd") {
    XSPALT("Spec", "Spectrum Statistics", xs);
    if (xs != kXsOk) return kMoCbkRefused;
    return moMarkUndefined("MName");
  }
  if (act == "Pri+WSF+Upd") {
    XSPVLD("Space", 0, xs);
    return xs == kXsOk ? kMoCbkDone : kMoCbkRefused;
  }
  if (act == "Pri+WSF+Nam+Upd") return updateSpreading();
  if (act == "Pri+EqS+Upd" || act == "Pri+EqD+Upd" || act == "Pri+WST+Upd" || act == "Pri+SNC+Upd")
    return moMarkUndefined("Name");
  if (act == "Pri+SNG+Upd") return kMoCbkDone;
  if (act == "Pri+EqS+Nam+Fil") return moPutNames("Name", moTableNames("FUN.NAM", "EQU-SPC"));
  if (act == "Pri+EqD+Nam+Fil") return moPutNames("Name", moTableNames("FUN.NAM", "EQU-DMP"));
  if (act == "Pri+WSP+MNm+Fil" || act == "Pri+WSP+SNm+Fil")
    return moPutNames(act.substr(8, 3) == "MNm" ? "MName" : "SName", moTableNames("FUN.NAM", "WAV-SPC"));
  if (act == "Pri+WSF+Nam+Fil") return moPutNames("Name", moTableNames("FUN.NAM", "WAV-SPR"));
  if (act == "Pri+WST+Nam+Fil") return moPutNames("Name", moTableNames("WST.NAM", " "));
  if (act == "Pri+SNC+Nam+Fil") return moPutNames("Name", moCurveNames());

  if (act == "Pri+EqS+Acc" || act == "Pri+EqD+Acc") {
    std::vector<std::string> names;
    if (!moSelectedNames("Name", kShortName, names)) return kMoCbkRefused;
    if (names.empty()) return moRefuseEmpty("No earthquake spectra selected");
    return printOrdinates(names, s, act == "Pri+EqD+Acc");
  }
  if (act == "Pri+WSP+Acc") {
    const std::string listing = alternativeOf("Spec", kAlternative, xs);
    if (xs != kXsOk) return kMoCbkRefused;
    if (ftTrimmed(listing) == "Spectrum Statistics") return printSpectrumStatistics();
    const std::string name = moTextValue("SName", kShortName, xs);
    if (xs != kXsOk) return kMoCbkRefused;
    int st = 0;
    DMPSPC(kDmpWaveSpectrum, s.destination, name, st);
    int status = kMoCbkDone;
    goOn(st, status);
    return status;
  }
  if (act == "Pri+WSF+Acc") return acceptSpreading(s);
  if (act == "Pri+WST+Acc") return printStatistics(s);
  if (act == "Pri+SNC+Acc") {
    std::vector<std::string> names;
    if (!moSelectedNames("Name", kLongName, names)) return kMoCbkRefused;
    return printCurves(names);
  }
  if (act == "Pri+SNG+Acc") {
    std::vector<std::string> names;
    if (!moSortedSnSelection(names)) return kMoCbkRefused;
    return printCurves(names);
  }
  int status = kMoCbkDone;
  moIllegalAction("MOCPRI", action, status);
  return status;
}

}  // namespace

MopriCom& mopricom() { return gPri; }

void mopriReset() { gPri = MopriCom{}; }

void MOCPRI(FText action, int& status) {
  PrintSettings s;
  s.orientation = prInt("PRINT ORIENT");
  s.destination = prInt("PRINT DESTIN", 1);
  s.gravity = prReal("GRAVITY");
  s.tolHs = prReal("TOLERANCE HS");
  status = kMoCbkDone;
  int bracket = 0;
  MOSDIR("MO", bracket);
  status = handle(moAction(action), s, action);
  MOSDIR("RESET", bracket);
}

bool moSortedSnSelection(std::vector<std::string>& names) {
  int xs = kXsOk;
  std::string society(ftTrimmed(alternativeOf("SNSoc", kSociety, xs)));
  if (xs != kXsOk) return false;
  // The group is the one the dialog showed last: the stored one unless
  // the society is KEL.
  std::string group = prText("SN CURVE GROUP");
  if (society == "KEL") {
    group = ftTrimmed(alternativeOf("SNGrpKEL", kSociety, xs));
    if (xs != kXsOk) return false;
    if (group == "FR-M512-2010" || group == "TN-61.4-2010") society = group;
  }
  RACHTC("SN CURVE SOCIETY", society);
  RACHTC("SN CURVE GROUP", group);
  return moSelectedNames("Name" + society, kLongName, names);
}

void SFCADR(std::string_view cls, std::string_view name, int& dir, int& record, int& status) {
  int unit = 0;
  int current = 0;
  RKGETD(unit, current);
  dir = current;
  status = kSfFound;
  record = JNOADR;

  struct Class {
    std::string_view name;
    std::string_view keyField;
    bool common;       // searched in the common directory when not found
    bool commonOnly;   // SNC: the common directory only
    std::string_view visibility;
  };
  static constexpr std::array<Class, 6> kClasses{{
      {"MEM", "MEM.NAM", false, false, ""},
      {"JNT", "JNT.NAM", false, false, ""},
      {"TYP", "MEM.TYP", false, false, ""},
      {"SEC", "SEC.NAM", true, false, "SEC.VIS"},
      {"MAT", "MAT.NAM", true, false, "MAT.VIS"},
      {"SNC", "SNC.NAM", true, true, ""},
  }};
  const std::string_view key = ftTrimmed(cls);
  const auto c = std::find_if(kClasses.begin(), kClasses.end(), [&](const Class& k) { return k.name == key; });
  if (c == kClasses.end()) {
    MSGPUT("Programming error. Sorry!");
    MSGPUT("Program deliberately crashed for traceback");
    MSGPUT("Please contact your ULVAR representative");
    MSGUSE(0);
    MSGSYS("SFCADR");
  }
  const FixedText<kLongName> padded(name);
  int idtab = 0;
  auto find = [&] {
    int idfld = 0;
    int kind = 0;
    int st = 0;
    RKIDFN(c->keyField, idtab, idfld, kind, st);
    if (st != 0) return JNOADR;
    int position = 0;
    int iarec = JNOADR;
    RKKEYC(idtab, idfld, padded.view(), position, iarec);
    return iarec;
  };
  if (!c->commonOnly) record = find();
  if (record == JNOADR && c->common) {
    int st = 0;
    RKDIRC(unit, kCommonDirectory, st);
    if (st == 0) {
      record = find();
      if (record != JNOADR) dir = kCommonDirectory;
    }
  }
  if (record == JNOADR) {
    status = kSfAbsent;
  } else if (!c->visibility.empty()) {
    int vistab = 0;
    int visfld = 0;
    int kind = 0;
    int st = 0;
    RKIDFN(c->visibility, vistab, visfld, kind, st);
    int visible = 0;
    if (st == 0) RKIV1(JGET, vistab, record, visfld, visible);
    if (visible == 1) status = kSfHidden;
  }
  int nowUnit = 0;
  int now = 0;
  RKGETD(nowUnit, now);
  int st = 0;
  if (now != current || nowUnit != unit) RKDIRC(unit, current, st);
}

}  // namespace liskavor
