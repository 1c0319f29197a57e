// The common SET dialogs and their dispatcher.
#include "database/racset.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "database/ragraph.h"
#include "database/rasett.h"
#include "foundation/invokr.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "foundation/typlex.h"
#include "foundation/utxlib.h"
#include "foundation/utxoutfile.h"
#include "graphics/grdvce.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

RaCsetCom gRaCset;

// One transfer step of a dialog routine: a status above 0 refuses the
// command, -1 (the dialog has no such item) and 0 go on.
bool stepOk(int transfer, int& status) {
  if (transfer > 0) {
    status = kRaCbkRefused;
    return false;
  }
  return true;
}

bool hasItem(std::string_view ident) { return XSTEST("IDENT", ident) != 0; }

// The characters FIRST (from 1) to LAST of the action text; shorter texts
// give what there is.
std::string_view actionPart(std::string_view action, std::size_t first, std::size_t last) {
  if (action.size() < first) return {};
  return action.substr(first - 1, last - first + 1);
}

struct Validity {
  std::string_view ident;
  std::string_view key;
};

constexpr std::array<Validity, 7> kSetMenu = {{{"CmpNam", "VLD SET CMPNAM"},
                                                {"Disp", "VLD SET DISPLAY"},
                                                {"Draw", "VLD SET DRAWING"},
                                                {"Graph", "VLD SET GRAPH"},
                                                {"Plot", "VLD SET PLOT"},
                                                {"Print", "VLD SET PRINT"},
                                                {"Title", "VLD SET TITLE"}}};
constexpr std::array<Validity, 6> kGraphMenu = {{{"Hist", "VLD SET GRA HIS"},
                                                  {"Line", "VLD SET GRA LIN"},
                                                  {"Pie", "VLD SET GRA PIE"},
                                                  {"XAxis", "VLD SET GRA X"},
                                                  {"YAxis", "VLD SET GRA Y"},
                                                  {"ZAxis", "VLD SET GRA Z"}}};

// Publishes each menu item's validity setting as its validation result.
void publishValidity(std::span<const Validity> items, int& status) {
  for (const Validity& v : items) {
    if (!hasItem(v.ident)) continue;
    int value = 0;
    RAGEIC(v.key, value);
    int xs = 0;
    XSPVLD(v.ident, value, xs);
    if (xs != 0) {
      status = kRaCbkRefused;
      return;
    }
  }
}

// ---- Device lists ---------------------------------------------------------------

struct DeviceList {
  std::vector<FixedText<kDevNameLength>> names;
  std::vector<int> numbers;
  int count = 0;
  int status = 0;

  std::vector<std::string_view> views() const {
    std::vector<std::string_view> v;
    for (int i = 0; i < count; ++i) v.push_back(names[static_cast<std::size_t>(i)].view());
    return v;
  }
};

DeviceList askList(std::string_view keyword, int room) {
  DeviceList list;
  list.names.resize(static_cast<std::size_t>(room));
  list.numbers.resize(static_cast<std::size_t>(room));
  int capacity = room;
  DEVLST(keyword, list.names, list.numbers, capacity, list.count, list.status);
  return list;
}

FixedText<kDevNameLength> deviceName(int number) {
  std::array<FixedText<kDevNameLength>, 1> name;
  std::array<int, 1> numbers = {number};
  int count = 0;
  int status = 0;
  DEVLST("DEVICE-NAME", name, numbers, number, count, status);
  return name[0];
}

void makeDefault(std::string_view keyword, int number) {
  std::array<FixedText<kDevNameLength>, 1> name;
  std::array<int, 1> numbers = {number};
  int count = 0;
  int status = 0;
  DEVLST(keyword, name, numbers, number, count, status);
}

// Update: the name of the device that setting KEY holds, as the text of the
// list box IDENT.
bool putDeviceName(std::string_view ident, std::string_view key, int& status) {
  if (!hasItem(ident)) return true;
  int number = 0;
  RAGEIC(key, number);
  int xs = 0;
  XSPTXT(ident, deviceName(number).view(), xs);
  if (xs != 0) {
    status = kRaCbkRefused;
    return false;
  }
  return true;
}

// Fill: the names of LISTKEYWORD as the text vector of IDENT.
void fillDeviceList(std::string_view ident, std::string_view listKeyword, int room, std::string_view available,
                    std::string_view transferred, int& status) {
  const DeviceList list = askList(listKeyword, room);
  if (list.status < 0) {
    status = kRaCbkRefused;
    return;
  }
  const std::vector<std::string_view> names = list.views();
  int stored = 0;
  int xs = 0;
  XSPTVC(ident, names, list.count, stored, xs);
  if (xs == kXsBadIndex) {
    MSGPUT(available);
    MSGPTI(list.count);
    MSGPUT(transferred);
    MSGPTI(stored);
    MSGUSE(2);
  }
}

// Accept: the device named in IDENT becomes setting KEY and the default of
// the device list. Any failure refuses without a message.
template <std::size_t N>
bool getDevice(std::string_view ident, std::string_view key, std::string_view listKeyword,
               std::string_view defaultKeyword, int room, int& status) {
  if (!hasItem(ident)) return true;
  FixedText<N> chosen;
  int xs = 0;
  XSGTXT(ident, chosen.span(), xs);
  const DeviceList list = xs == 0 ? askList(listKeyword, room) : DeviceList{};
  const int at = xs == 0 && list.status >= 0 ? LXKWMT(chosen.view(), list.views(), list.count) : 0;
  if (at < 1) {
    // A refusal the user can act on says why: no device of that name (or
    // none at all) is available.
    MSGPUT("The graphics device $$$$$$$$$$$$$$$$$$$$ is not available.");
    MSGPTS(chosen.blank() ? std::string_view("(none)") : chosen.trimmed());
    MSGUSE(2);
    status = kRaCbkRefused;
    return false;
  }
  const int number = list.numbers[static_cast<std::size_t>(at - 1)];
  RACHIC(key, number);
  makeDefault(defaultKeyword, number);
  return true;
}

// ---- File texts ----------------------------------------------------------------

// Item IDENT into the text setting KEY. A text that does not fit the
// setting's 80 characters, or that the model file cannot keep, is refused
// with a message; cutting or damaging it would send the output to a file
// the user never named.
int getFileText(std::string_view ident, std::string_view key, std::string_view what) {
  if (!hasItem(ident)) return kRaNoItem;
  FixedText<kRaFileTextRoom> text;
  int xs = 0;
  XSGTXT(ident, text.span(), xs);
  if (xs == kXsNoEntry) return kRaNoValue;
  const std::string_view value = text.trimmed();
  if (xs == 0 && std::any_of(value.begin(), value.end(), [](char c) { return (c & 0x80) != 0; })) {
    // The model file keeps 7-bit texts only.
    MSGPUT("The " + std::string(what) + " holds characters that are not 7-bit ASCII.");
    MSGPUT("It is not accepted.");
    MSGUSE(2);
    return kRaBufferFailed;
  }
  if (xs == 0 && value.size() <= static_cast<std::size_t>(kRaTextLength)) {
    RACHTC(key, value);
    return 0;
  }
  if (xs == 0 || xs == kXsTextCut) {
    MSGPUT("The " + std::string(what) + " is longer than 80 characters.");
    MSGPUT("It is not accepted.");
    MSGUSE(2);
  }
  return kRaBufferFailed;
}

// ---- Print destinations --------------------------------------------------------

constexpr std::array<std::string_view, 3> kPrintDestinations = {"Screen", "File", "Csv File"};
constexpr std::array<std::string_view, 3> kOrientations = {"Landscape", "Portrait", "WideAndLong"};
constexpr std::array<std::string_view, 3> kDestinationNames = {"SCREEN", "FILE", "CSVFILE"};
constexpr int kScreenDestination = 1;
constexpr int kListFileDestination = 2;
constexpr int kCsvDestination = 3;
constexpr int kScreenUnit = 6;

int lineWidth(int orientation) {
  if (orientation == 1) return 131;
  if (orientation == 3) return 1310;
  return 79;
}

int destinationKind(int d) {
  if (d == kScreenDestination) return kPtScreen;
  return d == kCsvDestination ? kPtCsvFile : kPtListFile;
}

// The print modules' number of destination D, found by registering it
// again (an existing registration is kept).
int destinationNumber(int d) {
  // The screen prints on the standard output unit; the files on the unit
  // of the print file settings.
  int unit = kScreenUnit;
  if (d != kScreenDestination) RAGEIC("FIL PRT UNIT", unit);
  int index = 0;
  int status = 0;
  PTFREG(kDestinationNames[static_cast<std::size_t>(d - 1)], unit, destinationKind(d), index, status);
  return index;
}

// A print file that could never be opened is refused here, where the user
// can still put its folder right, rather than by every PRINT after it.
bool printFolderUsable(const std::string& file) {
  // A folder of the file's name is the user's: it is never moved aside.
  const std::string problem = uxIsFolder(file) ? file + " is a folder." : uxFolderProblem(file);
  if (problem.empty()) return true;
  MSGPUT("The print file " + file + " cannot be created:");
  MSGPUT(problem);
  MSGUSE(2);
  return false;
}

void sizeScreen(int screenHeight, int orientation) {
  int status = 0;
  PTFSIZ(destinationNumber(kScreenDestination), screenHeight, lineWidth(orientation), status);
}

}  // namespace

RaCsetCom& racsetcom() { return gRaCset; }
void racsetReset() { gRaCset = RaCsetCom{}; }

void raIllegalAction(std::string_view routine, std::string_view action) {
  MSGPUT("Callback to S/R " + std::string(routine) + " is illegal. Action code:");
  MSGPUT(action);
  MSGUSE(5);
}

void RAINCB() { AIRGCB(kIvConventionF77, ivRoutine(&RACSET), "RACSET"); }

void RACSET(FText actionText, int& status) {
  status = kRaCbkDone;
  const std::string_view action = ftTrimmed(std::string_view(actionText.data(), actionText.size()));
  if (action == "Set+Upd") {
    publishValidity(kSetMenu, status);
    return;
  }
  if (action == "Set+Gra+Upd") {
    publishValidity(kGraphMenu, status);
    return;
  }
  const std::string_view dialog = actionPart(action, 5, 7);
  const std::string_view graph = actionPart(action, 5, 11);
  if (dialog == "Dis") return RACSDI(action, status);
  if (dialog == "Dra") return RACSDR(action, status);
  if (graph == "Gra+His") return RACSGH(action, status);
  if (graph == "Gra+LOp") return RACSGL(action, status);
  if (graph == "Gra+Pie") return RACSGP(action, status);
  if (graph == "Gra+Xax") return RACSGX(action, status);
  if (graph == "Gra+Yax") return RACSGY(action, status);
  if (graph == "Gra+Zax") return RACSGZ(action, status);
  if (dialog == "Plo") return RACSPL(action, status);
  if (dialog == "Pri") return RACSPR(action, status);
  if (dialog == "Cmp" || dialog == "Tit") return RACSTX(action, status);
  raIllegalAction("RACSET", action);
  status = kRaCbkRefused;
}

void RACSTX(std::string_view actionText, int& status) {
  status = kRaCbkDone;
  const std::string_view action = ftTrimmed(actionText);
  constexpr std::array<std::string_view, 4> kLines = {"Line1", "Line2", "Line3", "Line4"};
  constexpr std::array<std::string_view, 4> kTitles = {"TITLE USER 1", "TITLE USER 2", "TITLE USER 3",
                                                       "TITLE USER 4"};
  int st = 0;
  FixedText<kRaTextLength> text;
  if (action == "Set+Cmp+Upd") {
    RAPTXT("Name", "COMPANY NAME", st);
    stepOk(st, status);
  } else if (action == "Set+Cmp+Acc") {
    RAGTXT("Name", "COMPANY NAME", text.span(), st);
    stepOk(st, status);
  } else if (action == "Set+Tit+Upd") {
    for (std::size_t i = 0; i < kLines.size(); ++i) {
      RAPTXT(kLines[i], kTitles[i], st);
      if (!stepOk(st, status)) return;
    }
  } else if (action == "Set+Tit+Acc") {
    for (std::size_t i = 0; i < kLines.size(); ++i) {
      RAGTXT(kLines[i], kTitles[i], text.span(), st);
      if (!stepOk(st, status)) return;
    }
  } else {
    raIllegalAction("RACSTX", action);
  }
}

void RACSDI(std::string_view actionText, int& status) {
  status = kRaCbkDone;
  const std::string_view action = ftTrimmed(actionText);
  constexpr std::array<std::string_view, 2> kDest = {"Screen", "File"};
  constexpr std::array<std::string_view, 4> kBorders = {"Left", "Right", "Bottom", "Top"};
  constexpr std::array<std::string_view, 4> kBorderKeys = {"DISP WI LEFT", "DISP WI RIGH", "DISP WI BOTT",
                                                           "DISP WI TOP"};
  int st = 0;
  if (action == "Set+Dis+Upd") {
    RAPLOG("Colour", "DISP COLOUR", st);
    if (!stepOk(st, status)) return;
    RAPALT("Dest", "DISP DESTINA", 0, 2, kDest, st);
    if (!stepOk(st, status)) return;
    if (!putDeviceName("Devic", "DISP DEVICE", status)) return;
    for (std::size_t i = 0; i < kBorders.size(); ++i) {
      RAPINT(kBorders[i], kBorderKeys[i], st);
      if (!stepOk(st, status)) return;
    }
  } else if (action == "Set+Dis+Dev+Fil") {
    fillDeviceList("Devic", "DISPLAY-LIST", kRaDisplayListRoom, "No. of screen devices available is  : $$$$$",
                   "No. of screen devices transferred is: $$$$$", status);
  } else if (action == "Set+Dis+Acc") {
    int position = 0;
    RAGLOG("Colour", "DISP COLOUR", position, st);
    if (!stepOk(st, status)) return;
    RAGALT("Dest", "DISP DESTINA", 0, 2, kDest, position, st);
    if (!stepOk(st, status)) return;
    if (!getDevice<kDevNameLength>("Devic", "DISP DEVICE", "DISPLAY-LIST", "DISPLAY-DEFAULT", kRaDisplayListRoom,
                                   status))
      return;
    for (std::size_t i = 0; i < kBorders.size(); ++i) {
      int value = 0;
      RAGINT(kBorders[i], kBorderKeys[i], value, st);
      if (!stepOk(st, status)) return;
    }
  } else {
    raIllegalAction("RACSDI", action);
  }
}

void RACSDR(std::string_view actionText, int& status) {
  status = kRaCbkDone;
  const std::string_view action = ftTrimmed(actionText);
  constexpr std::array<std::string_view, 2> kChar = {"Hardware", "Software"};
  constexpr std::array<std::string_view, 5> kFont = {"Simple", "Grotesque", "Roman Normal", "Roman Italic",
                                                     "Roman Bold"};
  constexpr std::array<std::string_view, 2> kSize = {"Absolute", "Relative"};
  int st = 0;
  if (action == "Set+Dra+Upd") {
    RAPLOG("Grid", "DRAW GRID", st);
    if (!stepOk(st, status)) return;
    RAPLOG("Frame", "DRAW FRAME", st);
    if (!stepOk(st, status)) return;
    RAPALT("Char", "DRAW CHARACT", 1, 2, kChar, st);
    if (!stepOk(st, status)) return;
    RAPALT("Font", "DRAW FONT", 1, 5, kFont, st);
    if (!stepOk(st, status)) return;
    RAPALT("Size", "DRAW FONT SZ", 0, 2, kSize, st);
    if (!stepOk(st, status)) return;
    RAPREA("Smm", "DRAW FONT MM", st);
    if (!stepOk(st, status)) return;
    RAPREA("Sfa", "DRAW FONT FA", st);
    stepOk(st, status);
  } else if (action == "Set+Dra+Acc") {
    int value = 0;
    RAGLOG("Grid", "DRAW GRID", value, st);
    if (!stepOk(st, status)) return;
    RAGLOG("Frame", "DRAW FRAME", value, st);
    if (!stepOk(st, status)) return;
    RAGALT("Char", "DRAW CHARACT", 1, 2, kChar, value, st);
    if (!stepOk(st, status)) return;
    RAGALT("Font", "DRAW FONT", 1, 5, kFont, value, st);
    if (!stepOk(st, status)) return;
    int size = 0;
    RAGALT("Size", "DRAW FONT SZ", 0, 2, kSize, size, st);
    if (!stepOk(st, status)) return;
    // Only the real of the chosen size kind is stored.
    float real = 0.0f;
    if (size == 1) {
      RAGREA("Smm", "DRAW FONT MM", real, st);
    } else {
      RAGREA("Sfa", "DRAW FONT FA", real, st);
    }
    stepOk(st, status);
  } else {
    raIllegalAction("RACSDR", action);
  }
}

void RACSPL(std::string_view actionText, int& status) {
  status = kRaCbkDone;
  const std::string_view action = ftTrimmed(actionText);
  constexpr std::array<std::string_view, 5> kPage = {"A1", "A2", "A3", "A4", "A5"};
  int st = 0;
  if (action == "Set+Plo+Upd") {
    RAPLOG("Colour", "PLOT COLOUR", st);
    if (!stepOk(st, status)) return;
    if (!putDeviceName("Form", "PLOT DEVICE", status)) return;
    RAPALT("Page", "PLOT PAGE-SI", 0, 5, kPage, st);
    if (!stepOk(st, status)) return;
    RAPTXT("Prfx", "FIL PLO PRFX", st);
    if (!stepOk(st, status)) return;
    RAPTXT("Name", "FIL PLO NAME", st);
    stepOk(st, status);
  } else if (action == "Set+Plo+For+Fil") {
    fillDeviceList("Form", "HARDCOPY-LIST", kRaPlotListRoom, "No. of plot formats available is  : $$$$$",
                   "No. of plot formats transferred is: $$$$$", status);
  } else if (action == "Set+Plo+Acc") {
    int value = 0;
    RAGLOG("Colour", "PLOT COLOUR", value, st);
    if (!stepOk(st, status)) return;
    if (!getDevice<kRaTextLength>("Form", "PLOT DEVICE", "HARDCOPY-LIST", "HARDCOPY-DEFAULT", kRaPlotListRoom,
                                  status))
      return;
    RAGALT("Page", "PLOT PAGE-SI", 0, 5, kPage, value, st);
    if (!stepOk(st, status)) return;
    if (!stepOk(getFileText("Prfx", "FIL PLO PRFX", "plot file prefix"), status)) return;
    if (!stepOk(getFileText("Name", "FIL PLO NAME", "plot file name"), status)) return;
    // Plot files that could never be made are refused here, where the
    // user can still put their folder right, not by the DISPLAY after it.
    FixedText<kRaTextLength> prefix;
    FixedText<kRaTextLength> name;
    RAGETC("FIL PLO PRFX", prefix.span());
    RAGETC("FIL PLO NAME", name.span());
    const std::string files = std::string(prefix.trimmed()) + std::string(name.trimmed());
    if (const std::string problem = uxFolderProblem(files); !problem.empty()) {
      MSGPUT("Plot files named " + files + " cannot be created:");
      MSGPUT(problem);
      MSGUSE(2);
      status = kRaCbkRefused;
    }
  } else {
    raIllegalAction("RACSPL", action);
  }
}

void RACSPR(std::string_view actionText, int& status) {
  status = kRaCbkDone;
  const std::string_view action = ftTrimmed(actionText);
  int st = 0;
  if (action == "Set+Pri+Upd") {
    RAPALT("Dest", "PRINT DESTIN", 0, 3, kPrintDestinations, st);
    if (!stepOk(st, status)) return;
    RAPALT("Page", "PRINT ORIENT", 0, 3, kOrientations, st);
    if (!stepOk(st, status)) return;
    RAPINT("Pline", "PRINT PAG-HE", st);
    if (!stepOk(st, status)) return;
    RAPINT("Nline", "PRINT SCR-HE", st);
    if (!stepOk(st, status)) return;
    RAPTXT("Prfx", "FIL PRT PRFX", st);
    if (!stepOk(st, status)) return;
    RAPTXT("Name", "FIL PRT NAME", st);
    stepOk(st, status);
    return;
  }
  if (action != "Set+Pri+Acc") {
    raIllegalAction("RACSPR", action);
    return;
  }

  // The new destination, orientation and heights. Each is read back from
  // its setting, so an item the dialog lacks means the current value.
  int oldDestination = 0;
  RAGEIC("PRINT DESTIN", oldDestination);
  int value = 0;
  RAGALT("Dest", "PRINT DESTIN", 0, 3, kPrintDestinations, value, st);
  if (!stepOk(st, status)) return;
  RAGALT("Page", "PRINT ORIENT", 0, 3, kOrientations, value, st);
  if (!stepOk(st, status)) return;
  RAGINT("Nline", "PRINT SCR-HE", value, st);
  if (!stepOk(st, status)) return;
  RAGINT("Pline", "PRINT PAG-HE", value, st);
  if (!stepOk(st, status)) return;
  int d = 0;
  int orientation = 0;
  int screenHeight = 0;
  int pageHeight = 0;
  RAGEIC("PRINT DESTIN", d);
  RAGEIC("PRINT ORIENT", orientation);
  RAGEIC("PRINT SCR-HE", screenHeight);
  RAGEIC("PRINT PAG-HE", pageHeight);
  if (d < kScreenDestination || d > kCsvDestination) {
    status = kRaCbkRefused;
    return;
  }

  // Staying on the same file destination counts as confirming it; the
  // screen takes its new size whatever the destination.
  RaCsetCom& s = gRaCset;
  if (d != kScreenDestination && d == oldDestination) s.lastFileDestination = d;
  if (d == kCsvDestination) destinationNumber(kCsvDestination);
  sizeScreen(screenHeight, orientation);

  // The file prefix and name.
  if (!stepOk(getFileText("Prfx", "FIL PRT PRFX", "print file prefix"), status)) return;
  if (!stepOk(getFileText("Name", "FIL PRT NAME", "print file name"), status)) return;
  FixedText<kRaTextLength> prefix;
  FixedText<kRaTextLength> name;
  RAGETC("FIL PRT PRFX", prefix.span());
  RAGETC("FIL PRT NAME", name.span());
  // "FIL PRT STAT" records the destination whose print file is open, but
  // that file is opened by the first PRINT after this dialog: the print
  // module knows which one is open now.
  int fileStatus = ptOpenFileDestination();

  const std::string_view destName = kDestinationNames[static_cast<std::size_t>(d - 1)];
  int selected = 0;
  // The screen.
  if (d == kScreenDestination) {
    PTFSEL(destName, selected, st);
    if (st != 0) {
      status = kRaCbkRefused;
      return;
    }
    RACHIC("PRINT DESTIN", d);
    sizeScreen(screenHeight, orientation);
    return;
  }

  // A file: keep the open one when the destination already prints to the
  // file named. The names are compared with the file the destination holds,
  // not with the settings, which a SET PRINT to the screen may have changed
  // meanwhile; and as they are, since case makes another file here.
  const std::string file = ptFilePath(prefix.view(), name.view(), destinationKind(d));
  const bool unchanged = ptDestinationFile(destName) == file;
  const bool keepOpen = unchanged && d == s.lastFileDestination && fileStatus != 0;
  if (!keepOpen && !printFolderUsable(file)) {
    status = kRaCbkRefused;
    return;
  }
  if (unchanged && d == s.lastFileDestination) {
    if (fileStatus == 0) {
      PTFFIL(destName, prefix.view(), name.view(), st);
      if (st != 0) {
        status = kRaCbkRefused;
        return;
      }
    }
  } else {
    if (fileStatus > 0) {
      PTFCLS(0, fileStatus, st);
      if (st != 0) {
        status = kRaCbkRefused;
        return;
      }
      fileStatus = 0;
    }
    PTFFIL(destName, prefix.view(), name.view(), st);
    if (st != 0) {
      status = kRaCbkRefused;
      return;
    }
  }
  PTFSEL(destName, selected, st);
  if (st != 0) {
    status = kRaCbkRefused;
    return;
  }
  RACHIC("FIL PRT STAT", fileStatus);
  RACHIC("PRINT DESTIN", d);
  PTFSIZ(destinationNumber(d), d == kCsvDestination ? kRaCsvPageLength : pageHeight, lineWidth(orientation), st);
  s.lastFileDestination = d;
}

}  // namespace liskavor
