// DISPLAY of the library's objects and its replay.
//
// A display that was drawn is remembered as named settings (the replay
// record) so that PLOT and Refresh can draw it again: the action text,
// the origin "MOLIB", and the values the action reads from its dialog.
// Spectra keep their 8-character names; S-N curves keep their 16-character
// names, and the sorted display also the society and group it was chosen
// by, so that the replay reads them under the same idents.
#include "environment/commands/mocdis.h"

#include <algorithm>
#include <string>
#include <vector>

#include "database/rasett.h"
#include "database/rkfld.h"
#include "environment/commands/mocmd.h"
#include "environment/commands/modis.h"
#include "environment/commands/mopri.h"
#include "foundation/messag.h"
#include "plot/plinor.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr std::size_t kShortName = 8;
constexpr std::size_t kLongName = 16;
constexpr std::size_t kGroupText = 20;
constexpr std::size_t kActionText = 60;
constexpr int kPlotFile = 2;
constexpr float kDefaultSpacing = 30.0f;

constexpr std::string_view kReplayNames = "DISPLAY ID Mname";
constexpr std::string_view kReplayCurves = "DISPLAY ID SNName";
constexpr std::string_view kReplaySociety = "DISPLAY ID SNSoc";
constexpr std::string_view kReplayGroup = "DISPLAY ID SNGrp";

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Stores NAMES (LENGTH characters each) as the text-array setting KEY in
// place of what it held.
void storeNames(std::string_view key, const std::vector<std::string>& names, std::size_t length) {
  RARSTA(key);
  if (names.empty()) return;
  std::string chars(names.size() * length, ' ');
  for (std::size_t i = 0; i < names.size(); ++i) ftAssign(FText(chars.data() + i * length, length), names[i]);
  int st = 0;
  RACHTA(key, static_cast<int>(names.size()), RkTexts{FText(chars.data(), chars.size()), static_cast<int>(length)}, 1,
         st);
}

// The names of the text-array setting KEY, LENGTH characters each.
std::vector<std::string> storedNames(std::string_view key, std::size_t length) {
  std::string chars(static_cast<std::size_t>(kMoListNames) * length, ' ');
  int count = 0;
  int st = 0;
  RAGETA(key, kMoListNames, 1, count, RkTexts{FText(chars.data(), chars.size()), static_cast<int>(length)}, st);
  std::vector<std::string> names;
  if (st < 0) return names;
  for (int i = 0; i < std::clamp(count, 0, kMoListNames); ++i)
    names.emplace_back(chars.data() + static_cast<std::size_t>(i) * length, length);
  return names;
}

// A text setting that older model files may lack: made on first use.
void storeText(std::string_view key, std::string_view value) {
  if (!RAKEYX("TC", key)) {
    int st = 0;
    RADFTC(key, value, " ", st);
  }
  RACHTC(key, value);
}

std::string storedText(std::string_view key, std::size_t length) {
  std::string value(length, ' ');
  if (RAKEYX("TC", key)) RAGETC(key, FText(value.data(), value.size()));
  return value;
}

int putNamesOrUndefined(std::string_view ident, const std::vector<std::string>& names) {
  return names.empty() ? moMarkUndefined(ident) : moPutNames(ident, names);
}

// "There is no Wave Spreading Function called" NAME: a new try.
int noSpreadingFunction(std::string_view name) {
  MSGPUT("There is no Wave Spreading Function called");
  MSGAPT(1, ftTrimmed(name));
  MSGPUT(" ");
  MSGUSE(kMoSevRefusal);
  XSNTRY(1);
  return kMoCbkRefused;
}

// The type of the spreading function NAME; false (after the refusal) when
// there is none.
bool spreadingType(std::string_view name, FixedText<16>& type) {
  int st = 0;
  MOOTYP("FUN", name, type.span(), st);
  return st == kMoTypeFound;
}

int spreadingNameUpdate() {
  int xs = kXsOk;
  const std::string name = moTextValue("Name", kShortName, xs);
  if (xs != kXsOk) return kMoCbkRefused;
  FixedText<16> type;
  if (!spreadingType(name, type)) return noSpreadingFunction(name);
  if (type.trimmed() == "WAV-SPR-COS") {
    XSPVLD("Space", -1, xs);
    if (xs == kXsOk) XSPREA("Space", kDefaultSpacing, xs);
  } else {
    XSPVLD("Space", 0, xs);
  }
  return xs == kXsOk ? kMoCbkDone : kMoCbkRefused;
}

int displaySpectra(bool earthquake) {
  std::vector<std::string> names;
  if (!moSelectedNames("MName", kShortName, names)) return kMoCbkRefused;
  if (names.empty()) return moRefuseEmpty("No wave spectra are selected");
  int st = 0;
  if (earthquake) {
    MODISQ(static_cast<int>(names.size()), names, st);
  } else {
    MODISW(static_cast<int>(names.size()), names, st);
  }
  if (st < 0) return kMoCbkRefused;
  storeNames(kReplayNames, names, kShortName);
  return kMoCbkDone;
}

int displaySpreading() {
  int xs = kXsOk;
  const std::string name = moTextValue("Name", kShortName, xs);
  if (xs != kXsOk) return kMoCbkRefused;
  FixedText<16> type;
  if (!spreadingType(name, type)) return noSpreadingFunction(name);
  const bool cosine = type.trimmed() == "WAV-SPR-COS";
  if (cosine) {
    float spacing = 0.0f;
    XSGREA("Space", spacing, xs);
    if (xs != kXsOk) return kMoCbkRefused;
    mocmdcom().displaySpacing = spacing;
  }
  int st = 0;
  MODISF(name, mocmdcom().displaySpacing, st);
  if (st != 0) return kMoCbkRefused;
  storeText("DISPLAY ID Name", name);
  if (cosine) RACHRC("DISPLAY ID Space", mocmdcom().displaySpacing);
  return kMoCbkDone;
}

// The S-N curves of NAMES that still exist, drawn; on success their names
// are the replay's.
int displayCurves(const std::vector<std::string>& names) {
  if (names.empty()) return moRefuseEmpty("No SN curves are selected");
  std::vector<std::string> kept;
  for (const std::string& name : names) {
    int dir = 0;
    int record = JNOADR;
    int st = 0;
    SFCADR("SNC", name, dir, record, st);
    if (record > 0) kept.push_back(name);
  }
  int st = 0;
  MODISN(static_cast<int>(kept.size()), kept, st);
  if (st < 0) return kMoCbkRefused;
  storeNames(kReplayCurves, kept, kLongName);
  return kMoCbkDone;
}

int displaySortedCurves() {
  std::vector<std::string> names;
  if (!moSortedSnSelection(names)) return kMoCbkRefused;
  const int status = displayCurves(names);
  if (status != kMoCbkDone) return status;
  // The society as chosen (a KEL group stands in the group), so that the
  // replay reads the list under the same ident.
  FixedText<kGroupText> society;
  int xs = kXsOk;
  XSGALT("SNSoc", society.span(), xs);
  storeText(kReplaySociety, society.trimmed());
  storeText(kReplayGroup, ftTrimmed(storedText("SN CURVE GROUP", kGroupText)));
  return kMoCbkDone;
}

int handle(std::string_view act, FText action) {
  if (act == "Dis+WSP+Upd" || act == "Dis+EqS+Upd" || act == "Dis+WST+Upd" || act == "Dis+SNC+Upd")
    return moMarkUndefined("MName");
  if (act == "Dis+WSF+Upd") {
    int xs = kXsOk;
    XSPVLD("Space", 0, xs);
    return xs == kXsOk ? kMoCbkDone : kMoCbkRefused;
  }
  if (act == "Dis+WSF+Nam+Upd") return spreadingNameUpdate();
  if (act == "Dis+SNG+Upd") return kMoCbkDone;
  if (act == "Dis+WSP+MNm+Fil") return moPutNames("MName", moTableNames("FUN.NAM", "WAV-SPC"));
  if (act == "Dis+EqS+MNm+Fil") return moPutNames("MName", moTableNames("FUN.NAM", "EQU-SPC"));
  if (act == "Dis+WSF+Nam+Fil") return moPutNames("Name", moTableNames("FUN.NAM", "WAV-SPR"));
  if (act == "Dis+WST+Nam+Fil") return moPutNames("MName", moTableNames("WST.NAM", " "));
  if (act == "Dis+SNC+MNm+Fil") return moPutNames("MName", moCurveNames());
  if (act == "Dis+WSP+Acc" || act == "Dis+EqS+Acc") return displaySpectra(act == "Dis+EqS+Acc");
  if (act == "Dis+WSF+Acc") return displaySpreading();
  if (act == "Dis+WST+Acc") {
    // Nothing is drawn: the command is refused, so that neither PLOT nor
    // the journal repeats it.
    MSGPUT("Sorry, display of wave statistics not programmed");
    MSGUSE(kMoSevInfo);
    return kMoCbkRefused;
  }
  if (act == "Dis+SNC+Acc") {
    std::vector<std::string> names;
    if (!moSelectedNames("MName", kLongName, names)) return kMoCbkRefused;
    return displayCurves(names);
  }
  if (act == "Dis+SNG+Acc") return displaySortedCurves();
  int status = kMoCbkDone;
  moIllegalAction("MOCDIS", action, status);
  return status;
}

// Puts the dialog values of the recorded display ACT back into the empty
// value buffer; false when the buffer refused one.
bool restoreDialog(std::string_view act) {
  int xs = kXsOk;
  XSPTXT("Name", storedText("DISPLAY ID Name", kShortName), xs);
  if (xs != kXsOk) return false;
  float spacing = kDefaultSpacing;
  RAGERC("DISPLAY ID Space", spacing);
  XSPREA("Space", spacing, xs);
  if (xs != kXsOk) return false;
  if (act.starts_with("Dis+SNG")) {
    const std::string society(ftTrimmed(storedText(kReplaySociety, kGroupText)));
    const std::string group(ftTrimmed(storedText(kReplayGroup, kGroupText)));
    XSPALT("SNSoc", society, xs);
    if (xs == kXsOk && !group.empty()) XSPALT("SNGrpKEL", group, xs);
    if (xs != kXsOk) return false;
    const bool kelGroup = society == "KEL" && (group == "FR-M512-2010" || group == "TN-61.4-2010");
    return putNamesOrUndefined("Name" + (kelGroup ? group : society), storedNames(kReplayCurves, kLongName)) ==
           kMoCbkDone;
  }
  if (act.starts_with("Dis+SNC"))
    return putNamesOrUndefined("MName", storedNames(kReplayCurves, kLongName)) == kMoCbkDone;
  return putNamesOrUndefined("MName", storedNames(kReplayNames, kShortName)) == kMoCbkDone;
}

}  // namespace

void MOCDIS(FText action, int& status) {
  status = kMoCbkDone;
  int bracket = 0;
  MOSDIR("MO", bracket);
  const std::string_view act = moAction(action);
  const bool accept = endsWith(act, "Acc");
  bool drawing = false;
  if (accept) {
    int st = 0;
    MODISB(st);
    if (st != 0) status = kMoCbkRefused;
    drawing = st == 0;
  }
  if (!accept || drawing) status = handle(act, action);
  if (status == kMoCbkDone && accept) {
    RACHTC("DISPLAY ACTION", act.substr(0, std::min(act.size(), kActionText)));
    RACHTC("DISPLAY ORIGIN", "MOLIB");
    const std::vector<std::string_view> flags = {"AllowPlot   ", "Plot        "};
    int stored = 0;
    int xs = kXsOk;
    XSPTVC("SetAppFlag", flags, static_cast<int>(flags.size()), stored, xs);
  }
  if (drawing) {
    int st = 0;
    PNEDIS(st);
    PNEDRW(st);
  }
  MOSDIR("RESET", bracket);
}

void MOCPLO(FText action, int& status) {
  int destination = 1;
  RAGEIC("DISP DESTINA", destination);
  status = kMoCbkDone;
  const std::string_view act = moAction(action);
  if (act != "Plo+Acc" && act != "Fil+Plo+Acc" && act != "Dis+Ref+Acc") {
    moIllegalAction("MOCPLO", action, status);
    return;
  }
  std::string recorded(kActionText, ' ');
  RAGETC("DISPLAY ACTION", FText(recorded.data(), recorded.size()));
  if (ftTrimmed(recorded).empty()) {
    MSGPUT("No display has been performed");
    MSGUSE(kMoSevRefusal);
    status = kMoCbkRefused;
    return;
  }
  if (act.find("Plo+Acc") != std::string_view::npos) RACHIC("DISP DESTINA", kPlotFile);
  ZbAiClear();
  if (restoreDialog(ftTrimmed(recorded))) {
    MOCDIS(FText(recorded.data(), recorded.size()), status);
  } else {
    status = kMoCbkRefused;
  }
  RACHIC("DISP DESTINA", destination);
}

}  // namespace liskavor
