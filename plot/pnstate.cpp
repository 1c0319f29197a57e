// The library as a whole: its state record, the state conditions, the
// start and end of the library and the begin and end of a drawing with its
// identification strip.
#include <algorithm>
#include <cmath>

#include "foundation/envlib.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "plot/plinor.h"
#include "plot/pnlocal.h"

namespace liskavor {

namespace {

// Constant initialisation makes the record valid before any constructor of a static object runs.
constinit PnCommon gPn;  // the library's one state, reached through pncommon()

struct Condition {
  std::string_view name;
  std::string_view whenFalse;
  std::string_view whenTrue;
};

// The messages of the last column keep the 16 leading blanks they are
// stored with.
constexpr std::array<Condition, 12> kConditions = {{
    {"Initialized", "Plinor has not been initialized", "                Plinor has already been initialized"},
    {"Drawing", "PNBDRW has not been called", "                PNBDRW has already been called"},
    {"Drawing DIS", "A display is not being drawn", "                A display is currently being drawn"},
    {"Drawing 2D", "Not drawing in a 2D display", "                A 2D display is currently being drawn"},
    {"Drawing 3D", "Not drawing in a 3D display", "                A 3D display is currently being drawn"},
    {"Drawing GRA", "Not drawing in a graph display", "                A graph display is currently being drawn"},
    {"Selected DIS", "No display is currently selected", "                A display is currently selected"},
    {"Selected 2D", "No 2D display is selected", "                A 2D display is currently selected"},
    {"Selected 3D", "No 3D display is selected", "                A 3D display is currently selected"},
    {"Selected GRA", "No graph display is selected", "                A graph display is currently selected"},
    {"Device Init", "No display device has been initialized", "                A display device has been initialized"},
    {"Colour Init", "The colour table has not been initialized",
     "                The colour table has been initialized"},
}};

// k counts from 1 and follows the order of kConditions, so a row added or moved there needs the
// same change here. `drawing` is -1 outside a drawing, 0 inside one with no display begun, and
// otherwise the type of the display being drawn.
bool conditionHolds(int k) {
  const PnCommon& p = gPn;
  switch (k) {
    case 1: return PNWINI(2) == 0;
    case 2: return p.drawing >= 0;
    case 3: return p.drawing > 0;
    case 4: return p.drawing == kPn2D;
    case 5: return p.drawing == kPn3D;
    case 6: return p.drawing == kPnGraph;
    case 7: return p.selType > 0;
    case 8: return p.selType == kPn2D;
    case 9: return p.selType == kPn3D;
    case 10: return p.selType == kPnGraph;
    case 11: return PNWDEV("GETini", false);
    default: return p.colourTable.count > 0;
  }
}

// The selected display, to be selected again after the reserved display
// was drawn.
struct Remembered {
  int type = 0;
  std::string name;
};

// The name is copied into a string, so it does not depend on the display record while the reserved
// display is in use. Type 0 means that nothing was selected.
Remembered rememberSelection() {
  const PnCommon& p = gPn;
  if (p.selType == 0) return {};
  return {p.selType, std::string(pnDisplay(p.selType, p.selIndex).name.trimmed())};
}

void restoreSelection(const Remembered& r) {
  if (r.type == 0) return;
  int status = 0;
  PNSDIS(pnTypeName(r.type), r.name, status);
}

// The identification line and the date-and-time text of the strip.
std::string identificationLine() {
  // The plot id is searched for keywords at any place, but the parts appear in a fixed order. With
  // "VERS PROG", program "DEMO" and version "2.1" the line is "DEMO 2.1".
  const PnCommon& p = gPn;
  const std::string_view id = p.plotId.view();
  std::string line;
  if (id.find("ULVAR") != std::string_view::npos) line = "ULVAR ";
  if (id.find("PROG") != std::string_view::npos) {
    line += std::string(p.program.trimmed());
    line = std::string(ftTrimmed(line)) + " ";
  }
  if (id.find("VERS") != std::string_view::npos) line += std::string(p.version.trimmed());
  return std::string(ftTrimmed(line.substr(0, 80)));
}

std::string dateAndTime() {
  const std::string_view id = gPn.plotId.view();
  const bool time = id.find("TIME") != std::string_view::npos;
  // Asking for TIME alone gives the date as well, since the clock is appended to it.
  if (id.find("DATE") == std::string_view::npos && !time) return {};
  FixedText<20> date;
  UXDATE(date.span());
  std::string text(date.trimmed());
  std::replace(text.begin(), text.end(), '-', ' ');
  if (time) {
    FixedText<8> clock;
    UXTIME(clock.span());
    // The first five characters of the clock text are kept.
    text += " " + std::string(clock.view().substr(0, 5));
  }
  return text.substr(0, 40);
}

void writeText(float x, float y, std::string_view text) {
  if (ftTrimmed(text).empty()) return;
  const std::array<float, 3> at{x, y, 0.0f};
  const std::string_view lines[] = {text};
  int status = 0;
  PNWTXT("STRIP", at, lines, 1, status);
}

}  // namespace

PnCommon& pncommon() { return gPn; }

void pncommonReset() {
  // The step must be removed while its number is still known; the assignment below overwrites it.
  if (gPn.shutdownStep >= 0) removeShutdownStep(gPn.shutdownStep);
  gPn = PnCommon{};
}

// Type and index count from 1 and are clamped, so a reference always comes back: type 0 with index
// 0 yields the first slot of type 1. Callers who need a real selection must test selType
// themselves.
PnDisplay& pnDisplay(int type, int index) {
  return gPn.displays[static_cast<std::size_t>(std::clamp(type, 1, 3) - 1)]
                     [static_cast<std::size_t>(std::clamp(index, 1, kPnMaxSlots) - 1)];
}

std::string_view pnTypeName(int type) {
  switch (type) {
    case kPnGraph: return "GRAPH";
    case kPn2D: return "2D";
    default: return "3D";
  }
}

// Compares the first letter alone. The option may be in either case, but the letter must be given
// as a capital.
bool pnOptionIs(std::string_view option, char letter) {
  const std::string_view t = ftStripped(option);
  return !t.empty() && ftUpperChar(t.front()) == letter;
}

void pnUnimplemented(std::string_view routine, std::string_view option, int severity) {
  MSGPUT(std::string(routine) + " called with unimplemented option:");
  MSGAPT(1, option);
  MSGUSE(severity);
}

void pnProgrammingError(std::string_view routine, std::string_view text) {
  MSGPUT("Programming error using Plinor");
  if (!ftTrimmed(routine).empty()) {
    MSGAPT(1, "routine:");
    MSGAPT(1, routine);
  }
  MSGPUT(text);
  MSGUSE(2);
}

// Returns true when the caller must stop. The errorValue is the truth value that counts as the
// error: PNEDRW passes false for "Drawing" to demand an open drawing, PNBDRW passes true to forbid
// one. A report of 0 silences the message, except for an unknown condition name, which also
// returns true.
bool PNWCHK(std::string_view condition, bool errorValue, int report, std::string_view routine) {
  std::array<std::string_view, 12> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kConditions[i].name;
  const int k = LXKWMT(ftTrimmed(condition), names, static_cast<int>(names.size()));
  if (k < 1 || k > 12) {
    MSGPUT("Illegal OPTION used in call to PNWCHK:");
    MSGAPT(1, condition);
    MSGUSE(2);
    return true;
  }
  const bool truth = conditionHolds(k);
  if (truth != errorValue) return false;
  if (report != 0) {
    const Condition& c = kConditions[static_cast<std::size_t>(k - 1)];
    pnProgrammingError(routine, truth ? c.whenTrue : c.whenFalse);
  }
  return true;
}

// Option 1 marks the library as initialised; any other option asks, with 0 for yes and -1 for no.
int PNWINI(int option) {
  if (option == 1) {
    gPn.initialised = true;
    return 0;
  }
  return gPn.initialised ? 0 : -1;
}

int PNWGDV() { return gPn.device; }

void PNINIT(std::string_view program, std::string_view version, std::string_view plotId, int unit, int& status) {
  PnCommon& p = gPn;
  PNWCDF("Default", 0, {}, {});
  if (!p.vorpReset) {
    VORP();
    p.vorpReset = true;
  }
  char escape = '@';
  PNOESC("PUT", escape);
  p.plotPrefix.clear();
  p.program = program;
  const std::string_view name = p.program.trimmed();
  // A program name serves as plot name when it is a single word: "DEMO" is kept, "MY DEMO" becomes
  // "PLINOR".
  p.plotName = (!name.empty() && name.find(' ') == std::string_view::npos) ? std::string(name) : "PLINOR";
  p.company = "";
  for (auto& t : p.titles) t = "";
  p.version = version;
  p.plotId = plotId;
  // A bad unit returns before PNWINI(1), so a first call that fails here leaves the library
  // uninitialised, although the program texts have already been stored.
  if (unit < 1 || unit > 99) {
    MSGPUT("Error in PNINIT: ");
    MSGPUT("Illegal plot file unit specified : $$$");
    MSGPTI(unit);
    MSGPUT("Unit should be in range [1,99].");
    MSGUSE(0);
    status = -1;
    return;
  }
  p.drawing = -1;
  p.selType = 0;
  p.selIndex = 0;
  p.nextFree = {1, 1, 1};
  p.unit = unit;
  PNKCUR(-1);
  PNKVEC(-1);
  p.wsWindow = {50, 120, 30, 100};
  for (auto& e : p.eyes) e = {0.6f, -1.0f, 0.5f};
  p.eyePending.fill(true);
  int scale = 0;
  PNOPSC("PUT", scale);
  p.pageSize = {{{1128, 780}, {780, 564}, {564, 390}, {390, 282}, {282, 195}, {195, 141}}};
  p.device = 21;
  p.devices.fill(0);
  p.deviceInit.fill(false);
  p.devices[0] = 21;
  p.deviceCount = 1;
  p.hardcopy = false;
  p.screenColour = 1;
  p.plotColour = 0;
  p.softChars = 1;
  p.fontMode = 2;
  p.fontFactor = 1.0f;
  p.fontMm = 2.0f;
  p.histFill = p.barFill = p.pieFill = -1;
  CLICTL(1);
  PNWINI(1);
  status = 0;
  // A provisional share of the height left below the strip; PNBDRW works out the real one from the
  // character height.
  p.usable = 0.97f;
  int st = 0;
  // PNBDRW and PNEDRW begin this display by the same name to measure and draw the strip. The
  // selection is cleared afterwards so that it does not pass for the user's choice.
  PNNDIS("GRAPH", "PLINOR RESERVED", st);
  p.reserved = 1;
  p.selType = 0;
  p.selIndex = 0;
  // Whatever way the process ends, the open plot file gets its end.
  if (p.shutdownStep < 0) p.shutdownStep = addShutdownStep("PNEXIT", [] { pnCloseAll(); });
}

// Shared by PNEXIT and the shutdown step. It makes each device current in turn, so p.device and
// p.hardcopy are left describing the last one in the list.
void pnCloseAll() {
  PnCommon& p = gPn;
  for (int i = 0; i < p.deviceCount; ++i) {
    p.device = p.devices[static_cast<std::size_t>(i)];
    // The last two digits of a device number are its type: 21 and 121 both give 21.
    p.hardcopy = pnHardcopyType(p.device % 100);
    if (!p.deviceInit[static_cast<std::size_t>(i)]) continue;
    int status = 0;
    PNOFIL("CLOSE", status);
    // A plot file left incomplete (its close said so) is no session that
    // ended as the user asked.
    if (status == kPnFileClose) utxcom().writeFailed = true;
    // Selecting, clearing and releasing below are for a device that has no plot file; any other
    // status ends the work on this device here.
    if (status != kPnFileNone) continue;
    SELDEV(p.device);
    CLRDEV(p.device, 0);
    RLSDEV(p.device);
    p.deviceInit[static_cast<std::size_t>(i)] = false;
  }
}

void PNEXIT() {
  if (PNWCHK("Initialized", false, 1, "PNEXIT")) return;
  pnCloseAll();
}

void PNBDRW(int& status) {
  PnCommon& p = gPn;
  status = 0;
  // The second check is skipped when the first one fails, so a single message appears.
  if (PNWCHK("Initialized", false, 1, "PNBDRW") || PNWCHK("Drawing", true, 1, "PNBDRW")) {
    status = -2;
    return;
  }
  int fileStatus = 0;
  PNOFIL("OPEN", fileStatus);
  if (fileStatus < 0) {
    status = -2;
    return;
  }
  const int type = p.device % 100;
  // On first use the device gets its options before NITDEV opens it, then the colour table, and is
  // marked as initialised last. Later drawings just select and clear it.
  if (!PNWDEV("GETini", false)) {
    std::array<int, 10> options{};
    int count = 0;
    PNWDOP(p.device, static_cast<int>(options.size()), options, count);
    NITOPT(options, count);
    if (type == kPnScreenType) {
      const std::string title = std::string(p.program.trimmed()) + " " + std::string(p.version.trimmed());
      const std::string first = ftPadded(title, 20).substr(0, 20);
      const std::string second = ftPadded(p.program.trimmed(), 20).substr(0, 20);
      const std::string_view names[] = {first, second};
      int hwnd = 0;
      int hinst = 0;
      int st = 0;
      ENPRMI("HWND", hwnd, st);
      ENPRMI("HINST", hinst, st);
      const int handles[] = {hwnd};
      const int instance[] = {hinst};
      const int one[] = {1};
      DEVOPT({}, 0, {}, 0, names, 2);
      DEVOPT(handles, -14, {}, 0, {}, 0);
      DEVOPT(instance, -15, {}, 0, {}, 0);
      DEVOPT(one, -16, {}, 0, {}, 0);
    }
    NITDEV(p.device);
    if (!vorpStopped()) SELDEV(p.device);
    // A device the package could not open is no drawing: the command that
    // asked for it is refused.
    if (vorpStopped()) {
      pnForgetPlotFile();
      status = -2;
      return;
    }
    pnSendColourTable();
    PNWDEV("PUTini", true);
  } else {
    SELDEV(p.device);
    CLRDEV(p.device, 0);
    if (vorpStopped()) {
      status = -2;
      return;
    }
  }
  // Screen and hardcopy have separate switches; PNINIT turns colour on for the screen and off for
  // hardcopy.
  p.colourInUse = p.hardcopy ? p.plotColour == 1 : p.screenColour == 1;
  PNWDAR(p.device, std::span<float, 4>(p.area));
  p.devViewport = p.area;
  VPORT(p.area);
  p.drawing = 0;
  SOFCHA(p.softChars);
  // With neither company nor plot id there is no strip, and displays may use the full height.
  if (p.company.blank() && p.plotId.blank()) {
    p.usable = 1.0f;
    return;
  }
  const Remembered selected = rememberSelection();
  int st = 0;
  // The reserved display is begun merely to learn its character height. In a window of height 1, h
  // = 0.02 leaves 1 - 0.03 = 0.97 of the height. The user's selection is put back afterwards.
  PNBDIS("GRAPH", "PLINOR RESERVED", st);
  const float h = p.charHeight;
  p.usable = 1.0f - 1.5f * h / (p.window[3] - p.window[2]);
  PNEDIS(st);
  restoreSelection(selected);
}

void PNEDRW(int& status) {
  PnCommon& p = gPn;
  // A display still being drawn gives -2 and leaves the drawing open; calling without a drawing
  // gives -1.
  if (PNWCHK("Drawing DIS", true, 1, "PNEDRW")) {
    status = -2;
    return;
  }
  if (PNWCHK("Drawing", false, 1, "PNEDRW")) {
    status = -1;
    return;
  }
  status = 0;
  const Remembered selected = rememberSelection();
  int st = 0;
  PNBDIS("GRAPH", "PLINOR RESERVED", st);
  PNDFRM();

  const std::string line = identificationLine();
  const std::string when = dateAndTime();
  const float w = p.charWidth;
  const float h = p.charHeight;
  float x = w;
  // Text is placed 1.1 character heights below the top edge, which keeps it above the rule at 1.5.
  const float y = 1.0f - 1.1f * h;
  if (p.plotId.view().find("KEL") != std::string_view::npos) {
    std::array<float, 4> box{};
    // The logo starts 0.1 h below the top and is 1.3 h high, so it ends at 1.4 h, just above the
    // rule. The line of text then moves to one character right of it.
    PNDKEL("UL", w, 1.0f - 0.1f * h, "H", 1.3f * h, box, st);
    x = box[1] + w;
  }
  writeText(x, y, line);
  // Counting one extra character leaves a margin at the right edge: 17 characters of width 0.01
  // start at 0.82.
  if (!when.empty()) writeText(1.0f - static_cast<float>(when.size() + 1) * w, y, when);
  const std::string_view company = p.company.trimmed();
  // Centred by its length: 20 characters of width 0.01 start at 0.4.
  if (!company.empty()) writeText((1.0f - static_cast<float>(company.size()) * w) / 2.0f, y, company);
  // The same test as in PNBDRW, so the rule is drawn exactly when room was set aside for it.
  if (!p.plotId.blank() || !p.company.blank()) {
    const float yl = 1.0f - 1.5f * h;
    const std::array<float, 2> xs{0.0f, 1.0f};
    const std::array<float, 2> ys{yl, yl};
    const std::array<float, 2> zs{0.0f, 0.0f};
    PNDLIN("STRIP", xs, ys, zs, 1, st);
  }
  PNEDIS(st);
  restoreSelection(selected);
  // The drawing is marked as ended after the strip, which is itself drawn as a display within it.
  p.drawing = -1;
  // The drawing is on disk before the next command: the file stays open
  // for the next drawing, but what it holds is readable if the process
  // ends here.
  pnFlushPlotFile();
}

}  // namespace liskavor
