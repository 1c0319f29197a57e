// Package state, entry check, error reports and pictures.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "foundation/utxlib.h"
#include "graphics/vorp.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

// Holds the package-wide state, checks the conditions at the start of a routine, turns numeric
// error codes into printed reports, and opens and closes pictures. A routine first calls ENTCHK,
// which initialises the package when needed and clears the stop flag. Errors go to ERRSIG, which
// fills the shared error record, prints it through ERRHOK and ERRSHT, and at severity 3 or more
// releases the devices through SHUTDN. A stop throws nothing: it sets a flag that callers must
// test after a call that can raise an error. The state sits in one global object, so these
// functions depend on the order in which they are called.
struct CoreModule {
  VorpState state;
  VorpDeviceState device;
  // The first stop since the last vorpTakeStop; the package's own
  // re-initialisation after a stop leaves it.
  bool stopHeld = false;
  // Copy of the error record of that first stop. Taking the stop clears only stopHeld, so the old
  // numbers remain here until another stop overwrites them or vorpReset clears them.
  std::array<int, 7> stopRecord{};
};
CoreModule gCore;

// Error record fields.
constexpr int kErrNumber = 0;
// ENTCHK writes the routine number at each entry, so a report names the last routine that passed
// through it.
constexpr int kErrRoutine = 1;
// ENTCHK sets this to 0. A routine must store the argument's position before it checks the
// argument, as BGNPIC does, or the report shows 0.
constexpr int kErrArgument = 2;
constexpr int kErrSeverity = 3;
// Counts calls of ENTCHK, including the one that reports the error. INITPK replaces the whole
// record, so the count starts again there.
constexpr int kErrCall = 4;
constexpr int kErrValue = 5;
// INITPK must fill this in again after it resets the state, because the record is part of that
// state.
constexpr int kErrVersion = 6;

// Records of 63 characters: the number (first record of a text only), '+'
// when the next record continues the text, then the text.
constexpr std::string_view kErrorTexts[] = {
    "001 End of medium - buffer limit exceeded.                     ",
    "002 Buffer not initialized or buffer already initialized.      ",
    "003 No current buffer.                                         ",
    "004+No device.                                                 ",
    "    Graphical output generated but no device is \"current\".     ",
    "005+Undefined device facility requested.                       ",
    "    Driver cannot fulfil request.                              ",
    "006 Segment reference not allowed for this device.             ",
    "007+Picture segment open.                                      ",
    "    The previous picture segment should be closed.             ",
    "008+No picture segment open.                                   ",
    "    Graphical output generated but no picture segment is open. ",
    "009+Picture segment does not exist.                            ",
    "    This is not a pseudo or retained segment.                  ",
    "010+Picture segment already exist.                             ",
    "    Identifier is used before.                                 ",
    "011+Illegal value of argument.                                 ",
    "    Argument outside allowable range.                          ",
    "012 Illegal area - argument indicates illegal area.            ",
    "013 Illegal device number, unknown or not usable               ",
    "014 No background device has been selected.                    ",
    "015+Undefined arithmetic operation.                            ",
    "    Error in floating data.                                    ",
    "016 Stack error - too many nested levels or unmatched calls.   ",
    "017 String error - illegal character or control command.       ",
    "018 Too large array.                                           ",
    "019 System error. Contact system people.                       ",
    "020 Illegal routine call. NITBUF and ALOBUF may not be mixed.  ",
    "021 System resources exceeded - some table has overflowed.     ",
    "022 Recursive picture segment reference in pseudo picture.     ",
    "023 Driver error. Contact system people.                       ",
    "024 Unmatched calls - end before begin.                        ",
    "025+Illegal command. Something is rotten in device independant ",
    "    picture code.                                              ",
    "026+Inconsistend end of picture segment. Error when fetching   ",
    "   +picture segment from buffer or file. May be buffer crash   ",
    "    or overwritten buffer. Contact system people.              ",
    "027+Buffer inconsistency.                                      ",
    "    Buffer area crashed, overwritten etc.                      ",
    "030+Library not initialized.                                   ",
    "    Attempt to use library file without NITLIB.                ",
    "031+Library already initialized.                               ",
    "    Attempt to NITLIB a library twice.                         ",
    "032+Too many libraries open                                    ",
    "    Max 4 library files allowed open.                          ",
    "033 No current library.                                        ",
    "034+File access error.                                         ",
    "   +I/O on file that is not opened, or illegal access          ",
    "    (read/write not permitted).                                ",
    "035 Unexpected I/O error - contact system people.              ",
    "036+Library not properly closed.                               ",
    "   +May be inconsistency in the library file because it was not",
    "    closed in last run.                                        ",
    "037 Segment table full, cannot store more segments.            ",
    "038 Writing past end-of-file.                                  ",
    "039 Library file not compatible with current VORP-F version.   ",
    "040 No tool active - infinite wait.                            ",
    "041 Illegal class number - input tool does not exist.          ",
    "042 Too many tools enabled for event input.                    ",
    "044+Tool enabled for event input.                              ",
    "   +Tool used in request or sample mode, or tool to be enabled ",
    "    is already set to event mode.                              ",
    "045+Tool not enabled for event input.                          ",
    "    Tool to be disabled from event mode was not enabled.       ",
    "046+Current event report is of illegal type.                   ",
    "    Data in current event report is not of the requested type. ",
    "047+No current event.                                          ",
    "    Event report data requested, but no current event.         ",
    "050+Singular transformation matrix.                            ",
    "    Cannot invert the matrix.                                  ",
    "051+Too many vertices in hatched or patterned polygon.         ",
    "    Too 'large' polygon, polygon is closed.                    ",
    "052+Degenerate polygon.                                        ",
    "    Cannot compute the polygon plane normal.                   ",
    "053+Too complex polygon.                                       ",
    "   +Cannot hold all intersections between line through the     ",
    "    polygon and vertices. Internal table overflow.             ",
    "054 Internal error when scanconverting the polygon.            ",
    "061+Missing definition of axis.                                ",
    "   +Both axes must be defined before drawing the axis          ",
    "    or plotting data.                                          ",
    "062+Illegal area dimensioning.                                 ",
    "    Illegal length of axis, page etc.                          ",
    "063+No current axis.                                           ",
    "    Drawing axis, title, ticks, grids etc. without SELAX.      ",
    "064+No previous axis defined when drawing axis                 ",
    "    \"next to previous\".                                        ",
    "065+Illegal angle for axis title. Axis title must be either    ",
    "    parallel or perpendicular (normal) to the axis.            ",
    "066+Pie chart not defined. PIEDEF must be called before using  ",
    "    the HACSEG and FILSEG routines.                            ",
    "067+Too many blanked areas.                                    ",
    "   +Internal storage in the blanking system has overflowed.    ",
    "    Either too many points or too many areas added.            ",
    "068+Illegal option name.                                       ",
    "   +The text string given to select an option did not match    ",
    "    any of the legal choises.                                  ",
    "069+One axis must be discrete.                                 ",
    "    Some of the bar plotting routines requires a discrete axis.",
    "071+Too small working array.                                   ",
    "    Working array supplied to KORVANDEL must be extended.      ",
    "072 No viewing transformation present.                         ",
    "073 Illegal subarea - area or subarea have min length 2.       ",
    "074+No 3-D surface present.                                    ",
    "    Adding features without drawing a surface.                 ",
    "075+Singular matrix for inversion.                             ",
    "    Transformation matrix (VORP-F + KORVANDEL) is singular.    ",
    "076+Undefined points mismatch.                                 ",
    "    The same points must be undefined in two surfaces.         ",
    "090 HLHS module has not been initiated.                        ",
    "091 Too many polygons added to HLHS module.                    ",
    "092 Too many vertices added to HLHS module.                    ",
    "093 Too many vertices in polygon  added to HLHS module.        ",
    "094+Too complex polygon in HLHS module.                        ",
    "    Cannot hold all intersections between two polygons.        ",
    "095 Internal error when splitting HLHS polygon.                ",
    "096 Too many lines added to HLHS module.                       ",
    "100 Device Window does not exist.                              ",
    "101 Device Window already exists.                              ",
    "102+Illegal Device Window. Attempt to close Device Window 1,   ",
    "    or a window not created by VORP-F.                         ",
    "103 Parent Device Window does not exist.                       ",
    "104+Illegal reparent command.                                  ",
    "    A top-level window may not be reparented.                  ",
    "105 Illegal Device Window identifier.                          ",
    "106 Illegal operation for this type of Device Window.          ",
    "107 Referenced Device Window does not exist.                   ",
};

struct RoutineName {
  int number;
  std::string_view name;
};
// Names are right-aligned to six characters and printed with their leading blanks. A routine
// number that is absent here makes ERRLNG give up, so the error appears in the short form instead.
constexpr RoutineName kRoutineNames[] = {
    {1, "NITDEV"},
    {2, "RLSDEV"},
    {3, "SELDEV"},
    {4, "CLRDEV"},
    {5, "INQDRV"},
    {7, "RLSBUF"},
    {14, "NITOPT"},
    {17, "  VORP"},
    {19, "DEVOPT"},
    {20, " WINDW"},
    {21, "WINDW3"},
    {22, "CLICTL"},
    {23, "MODTRN"},
    {24, "  TRAN"},
    {25, "  COMP"},
    {26, "  IDEN"},
    {28, " XLAT3"},
    {30, "  SCAL"},
    {33, " ROTAD"},
    {34, "SAVTRN"},
    {35, "BGNTRN"},
    {36, "ENDTRN"},
    {37, "  PERS"},
    {38, "  AXON"},
    {40, " VPORT"},
    {60, "BGNPIC"},
    {61, "ENDPIC"},
    {90, "SOFCHA"},
    {91, "CESCAP"},
    {104, " LINE3"},
    {106, "  LINE"},
    {107, " LINER"},
    {132, " POLY3"},
    {134, "  POLY"},
    {145, " CHARC"},
    {146, "MARKER"},
    {166, "RETAIN"},
    {190, "CSIZES"},
    {193, " CROTA"},
    {194, "CROTAD"},
    {195, " CJUST"},
    {196, " CFONT"},
    {198, " MSIZE"},
    {200, "COTIND"},
    {201, "COTRGB"},
    {202, "COTHLS"},
    {247, "NDCWIN"},
    {248, "WINNDC"},
    {249, "WINUSR"},
    {250, "USRWIN"},
    {300, "DATDEV"},
    {306, "DATWIN"},
    {310, "DATATR"},
    {311, "DATCIR"},
    {313, "DATCHR"},
    {316, "DATCXC"},
    {318, "DATMAR"},
    {320, "DATUSR"},
    {403, "SELDWI"},
    {600, "DEFPAG"},
    {601, " DEFAX"},
    {603, " SELAX"},
    {605, "AXANOT"},
    {610, "  AXIS"},
    {611, " AXLAB"},
    {613, "AXGLAB"},
    {614, " AXTIT"},
    {617, " AXGRD"},
    {618, "AXGGRD"},
    {621, "PLOTAB"},
    {624, "PLOMAR"},
    {626, "PLOBAR"},
    {627, "HACBAR"},
    {631, "TABLEG"},
    {632, "BARLEG"},
    {635, "FILLEG"},
    {640, "MIMATB"},
    {642, "NICLAB"},
    {643, "NIGLAB"},
    {644, "NICFMT"},
    {645, "NIGFMT"},
    {646, " UNDEF"},
    {650, "PLOPAG"},
    {651, "PAGPLO"},
    {658, "BLACIR"},
    {659, "BLAARC"},
    {660, "DEFPIE"},
    {665, "PIEDEF"},
    {666, "PIESET"},
    {667, "HACSEG"},
    {668, "FILSEG"},
    {670, "DEFAXA"},
    {671, "DEFAXX"},
    {672, "AXALAB"},
    {673, "AXXLAB"},
    {676, "PLOREC"},
    {682, "FILBAR"},
    {689, "HACREP"},
    {694, "PLARRW"},
    {699, "MMLENG"},
    {700, "PLOMA3"},
    {706, " M3TRN"},
    {708, " M3LIN"},
    {710, " AXIS3"},
    {713, "M3GRID"},
    {723, " VUANG"},
    {724, " VUAND"},
    {725, " VUSCA"},
    {730, "PTSMAT"},
    {731, "IRRMAT"},
    {740, "PLOCON"},
};

// Errors whose long report names the argument and its value.
constexpr int kArgumentErrors[] = {9, 10, 11, 13, 22, 30, 31, 41, 44, 45};

int standardOutputUnit() {
  int in = 0;
  int out = 0;
  UXUNIT(2, in, out);
  return out;
}

// One long-report line to the units the report unit setting chooses; the
// "fixed unit" of the report is the program's standard output unit.
void writeReportLine(const std::string& line) {
  // The sign of reportUnit selects the targets: 0 writes to standard output only, 7 writes to
  // standard output and unit 7, and -7 writes to unit 7 only.
  VorpState& s = gCore.state;
  int st = 0;
  if (s.reportUnit >= 0) rioWriteLine(standardOutputUnit(), line, st);
  if (s.reportUnit != 0) {
    // Drops the status of the standard output write, so that the test below sees only the result
    // for the user's unit.
    st = 0;
    rioWriteLine(s.reportUnit < 0 ? -s.reportUnit : s.reportUnit, line, st);
    if (st != 0) {
      rioWriteLine(standardOutputUnit(), " Error when writing to user specified file", st);
      // From the next line on, output goes to standard output alone, so a bad unit is complained
      // about once and not for every line of the report.
      s.reportUnit = 0;
    }
  }
}

// The text lines (characters 5-63) of error NUMBER from the user's error
// message file, or an empty list when the built-in table is to be used.
std::vector<std::string> fileTexts(int number) {
  // The file is opened and searched afresh for each error. Problems are written as plain report
  // lines, not raised through ERRSIG, because this already runs inside an error report and would
  // otherwise re-enter it.
  VorpState& s = gCore.state;
  std::vector<std::string> lines;
  RioOpenSpec opening;
  opening.file = s.msgFile;
  opening.status = RioStatus::Old;
  opening.readOnly = true;
  int st = 0;
  rioOpen(s.msgUnit, opening, st);
  if (st != 0) {
    writeReportLine(" Could not open user supplied error message file");
    return lines;
  }
  // Three digits and the terminator, so error 11 is looked up as "011". The special number -1
  // becomes "-01".
  char key[4];
  std::snprintf(key, sizeof key, "%03d", number);
  bool found = false;
  bool more = true;
  std::string rec;
  while (more) {
    rioReadLine(s.msgUnit, rec, st);
    if (st == kIoEndOfFile) break;
    if (st != 0) {
      writeReportLine(" Error when reading from user supplied error message file");
      break;
    }
    // Short records are padded to 80 characters so that the key comparison, the '+' test and the
    // cut of 59 characters below stay within the string.
    rec.resize(std::max<std::size_t>(rec.size(), 80), ' ');
    // Only the first record has to match the number. Once it is found, the following records are
    // taken as they come, because continuation records need not repeat the number.
    if (!found && rec.compare(0, 3, key) != 0) continue;
    found = true;
    lines.push_back(rec.substr(4, 59));
    more = rec[3] == '+';
  }
  // Reached after end of file and after a read error too, so the unit is free for the next error.
  // Lines gathered before a read error are still returned.
  rioClose(s.msgUnit, RioDisposition::Keep, st);
  return lines;
}

// Finds the record that starts with the number, then takes records up to and including the first
// without '+'. Error 36 gives three lines: "036+", then "   +", then the blank-prefixed last one.
// An unknown number gives an empty list.
std::vector<std::string> tableTexts(int number) {
  std::vector<std::string> lines;
  char key[4];
  std::snprintf(key, sizeof key, "%03d", number);
  const std::size_t n = std::size(kErrorTexts);
  for (std::size_t i = 0; i < n; ++i) {
    if (kErrorTexts[i].substr(0, 3) != key) continue;
    for (std::size_t j = i; j < n; ++j) {
      lines.emplace_back(kErrorTexts[j].substr(4, 59));
      if (kErrorTexts[j][3] != '+') break;
    }
    break;
  }
  return lines;
}

}  // namespace

VorpState& vorpcom() { return gCore.state; }
VorpDeviceState& vorpdev() { return gCore.device; }
bool vorpStopped() { return gCore.state.stopped; }

// Returns true once per held stop and re-arms the capture for the next one. The record is
// overwritten even when the result is false, so callers must look at the result before using it.
bool vorpTakeStop(std::array<int, 7>& record) {
  record = gCore.stopRecord;
  return std::exchange(gCore.stopHeld, false);
}

// Joins the built-in lines into one string with single blanks between them, dropping the padding
// at the end of each. The user's message file is not consulted, and an unknown number gives an
// empty string.
std::string vorpErrorText(int number) {
  std::string text;
  for (const std::string& line : tableTexts(number)) {
    const std::size_t end = line.find_last_not_of(' ');
    if (end == std::string::npos) continue;
    if (!text.empty()) text += ' ';
    text += line.substr(0, end + 1);
  }
  return text;
}

// Forgets everything, including a held stop and the segment store. It calls no driver; releasing
// devices is the work of SHUTDN, which needs the device slots that are wiped here.
void vorpReset() {
  gCore = CoreModule{};
  segstore() = SegStore{};
}

std::span<const std::string_view> vorpErrorTexts() { return kErrorTexts; }

// An empty result means the number is not in the table; ERRLNG relies on that to detect an unnamed
// routine.
std::string_view vorpRoutineName(int number) {
  for (const RoutineName& r : kRoutineNames)
    if (r.number == number) return r.name;
  return {};
}

// A negative state asks for nothing, 0 needs an open picture, 1 needs a current device, 2 needs a
// device and closes a picture left open, and 3 closes such a picture but does not insist on a
// device. On false the caller must return without doing its work.
bool ENTCHK(int routine, int state) {
  VorpState& s = gCore.state;
  VorpDeviceState& d = gCore.device;
  // SHUTDN clears this flag, so the first entry after a stop initialises the package again. It is
  // set before INITPK runs, which saves the flags and puts them back.
  if (d.initFlags[0] == 0) {
    d.initFlags[0] = 1;
    INITPK();
  }
  // Ends the effect of an earlier stop. It has to follow INITPK, which carries the flag over
  // unchanged.
  s.stopped = false;
  s.err[kErrRoutine] = routine;
  ++s.err[kErrCall];
  s.err[kErrArgument] = 0;
  s.err[kErrNumber] = 0;
  if (state < 0) return true;
  if (state == 0) {
    if (s.picture > 0) return true;
    // Code 82 is error 8 with severity 2. pictureReport holds 1 once it has been reported, so a
    // run of drawing calls without a picture gives one report; BGNPIC and PICEND re-arm it.
    if (s.pictureReport != 1) ERRSIG(82, 0);
    s.pictureReport = 1;
    return false;
  }
  if (s.currentDevice > 0 || state == 3) {
    if (state >= 2 && s.picture > 0) {
      // Code 72 is error 7 with severity 2, a report without a stop. The forgotten picture is then
      // closed here so that the routine can go on.
      ERRSIG(72, s.picture);
      PICEND();
    }
    // Closing the picture can itself raise a stop, so success is not taken for granted.
    return !s.stopped;
  }
  if (s.currentDevice == 0) ERRSIG(43, 0);
  // Set after ERRSIG because SHUTDN, run by that severity 3 error, leaves 0 here. While the value
  // is -1 the test for exactly 0 fails and the report is not repeated.
  s.currentDevice = -1;
  return false;
}

// The code packs two fields: the last digit is the severity and the rest is the error number, so
// 113 is error 11 with severity 3. Control returns to the caller even after a stop, so the caller
// must test the stopped flag before it continues.
void ERRSIG(int code, int value) {
  VorpState& s = gCore.state;
  VorpDeviceState& d = gCore.device;
  s.err[kErrValue] = value;
  s.err[kErrNumber] = code / 10;
  s.err[kErrSeverity] = code % 10;
  // Kept apart from the record, because another error raised during the steps below would
  // overwrite s.err and could hide the severity of this one.
  const int raised = code % 10;
  if (s.picture > 0 && s.currentDevice > 0) {
    d.ctl[0] = kCtlUpdate;
    DRVDSP(kDrvControl);
  }
  ERRHOK(s.err);
  if (std::max(raised, s.err[kErrSeverity]) < 3) return;
  // The report hook never lowers a severity, so this is the stop: release
  // every device and let the callers return. An error raised while the
  // devices are being released is reported but starts no second release.
  if (!gCore.stopHeld) {
    gCore.stopHeld = true;
    // Copied before SHUTDN, since an error raised during the release would overwrite s.err with
    // its own fields.
    gCore.stopRecord = s.err;
  }
  if (!s.shuttingDown) {
    s.shuttingDown = true;
    SHUTDN();
    s.shuttingDown = false;
  }
  // Stays set until the next ENTCHK, so every caller on the way out can see the stop.
  s.stopped = true;
}

// Raises error 11 with severity 3 when the value is outside low to high, both ends included. The
// value comes back unchanged even then, so the stopped flag, not the result, tells whether it may
// be used.
int RNGCHK(int value, int low, int high) {
  if (value < low || value > high) ERRSIG(113, value);
  return value;
}

// Unlike RNGCHK this limits the result: with a range of 0 to 1, 1.5 comes back as 1. A NaN fails
// both comparisons, is reported and gives the upper limit.
float RNGCHR(float value, float low, float high) {
  if (value >= low && value <= high) return value;
  // The record holds integers, so a fixed number is passed in place of the real value.
  ERRSIG(113, -9999);
  return value < low ? low : high;
}

void ERRHOK(const std::array<int, 7>& record) { ERRSHT(record); }

void ERRSHT(const std::array<int, 7>& record) {
  VorpState& s = gCore.state;
  // Mode 1 asks for the long report, 0 for the short one, and other values print nothing.
  if (s.reportMode == 1) {
    int failed = 0;
    ERRLNG(record, failed);
    if (failed == 0) return;
    // The long form wrote nothing, so this error falls through to the short one. The mode is not
    // put back, so later errors use the short form as well.
    s.reportMode = 0;
  }
  if (s.reportMode != 0) return;
  ERRLIN("**VORP ERROR   ", record[kErrNumber], 3);
  ERRLIN("* SEVERITY     ", record[kErrSeverity], 1);
  ERRLIN("* CALL NO.     ", record[kErrCall], 6);
  ERRLIN("* ROUTINE NO.  ", record[kErrRoutine], 3);
  ERRLIN("* ARGUMENT NO. ", record[kErrArgument], 3);
  ERRLIN("* VALUE        ", record[kErrValue], 6);
  ERRLIN("**VORP VERSION ", record[kErrVersion], 4);
}

// The short report goes to standard output only, whatever reportUnit says. The digit count is
// ignored and the number is printed ten wide.
void ERRLIN(std::string_view label, int value, int /*digits*/) {
  char number[16];
  std::snprintf(number, sizeof number, "%10d", value);
  std::string line = " ";
  line += label;
  line += ' ';
  line += number;
  int st = 0;
  rioWriteLine(standardOutputUnit(), line, st);
}

// With digits at 0 only the text is written and the value is ignored. Otherwise the number is
// right-aligned in that width: with 6 digits, 42 gets four leading blanks and 1234567 prints as
// "234567".
void ERRPUT(std::string_view text, int value, int digits) {
  std::string line(text.substr(0, 80));
  if (digits > 0) {
    std::string number = std::to_string(value);
    // Digits that do not fit are lost from the left.
    if (number.size() > static_cast<std::size_t>(digits)) number = number.substr(number.size() - static_cast<std::size_t>(digits));
    line += std::string(static_cast<std::size_t>(digits) - number.size(), ' ') + number;
  }
  if (line.size() > 80) line.resize(80);
  writeReportLine(" " + line);
}

// Both lookups that can fail come before the first line is written, so a failure leaves no partial
// report ahead of the short one.
void ERRLNG(const std::array<int, 7>& record, int& failed) {
  VorpState& s = gCore.state;
  const int number = record[kErrNumber];
  std::vector<std::string> lines;
  if (s.msgSwitch == 1) lines = fileTexts(number);
  // Covers a message file that could not be opened as well as one that lacks this number.
  if (lines.empty()) lines = tableTexts(number);
  // Number -1 is let through without text; it produces only a line naming the calling routine, not
  // the severity and call details.
  if (lines.empty() && number != -1) {
    failed = -1;
    return;
  }
  const std::string_view name = vorpRoutineName(record[kErrRoutine]);
  if (name.empty()) {
    failed = -1;
    return;
  }
  failed = 0;
  ERRPUT("", 0, 0);
  ERRPUT(" ****************************", 0, 0);
  ERRPUT(" *** VORP-F Error message ***", 0, 0);
  ERRPUT(" ****************************", 0, 0);
  ERRPUT("", 0, 0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string text = std::string(ftTrimmed(lines[i]));
    ERRPUT((i == 0 ? " ** " : "    ") + text, 0, 0);
  }
  ERRPUT("", 0, 0);
  if (number == -1) {
    ERRPUT(" * Called by routine    : " + std::string(name), 0, 0);
    return;
  }
  ERRPUT(" * Routine giving error : " + std::string(name), 0, 0);
  ERRPUT(" * Severity code        :", record[kErrSeverity], 6);
  ERRPUT(" * Call no.             :", record[kErrCall], 6);
  // For other errors the argument fields are left out, since they would not describe a faulty
  // argument. Error 11 from the range checks is listed, so its report does show them.
  if (std::find(std::begin(kArgumentErrors), std::end(kArgumentErrors), number) != std::end(kArgumentErrors)) {
    ERRPUT(" * Argument no.         :", record[kErrArgument], 6);
    ERRPUT(" * Value of argument    :", record[kErrValue], 6);
  }
  ERRPUT(" * VORP-F version       :", record[kErrVersion], 6);
  ERRPUT("", 0, 0);
}

// Returns state and device data to their defaults, except for the few values saved first. stopHeld
// and stopRecord lie outside both structures and are untouched.
void INITPK() {
  VorpState& s = gCore.state;
  VorpDeviceState& d = gCore.device;
  const bool stopped = s.stopped;
  const bool shutting = s.shuttingDown;
  const Mat4 inverse = s.inverse;
  const std::array<float, 4> previous = s.previous;
  // ENTCHK has already marked the package as initialised in these flags. Putting them back keeps
  // that mark, which the device reset would otherwise replace.
  const std::array<int, 10> flags = d.initFlags;
  s = VorpState{};
  s.stopped = stopped;
  s.shuttingDown = shutting;
  // The inverse cache and the pipeline's previous point outlive a
  // re-initialisation.
  s.inverse = inverse;
  s.previous = previous;
  s.err[kErrVersion] = kVorpVersion;
  IDNMAT(s.ctm);
  d = VorpDeviceState{};
  d.initFlags = flags;
  // Starts with an identity mapping: each code from 0 to 127 stands for itself.
  for (int i = 0; i < 128; ++i) d.charCode[static_cast<std::size_t>(i)] = i;
  // Has to follow the device reset, which would wipe anything stored in the device state earlier.
  DRVTAB();
}

// Clearing the flags forces ENTCHK to run INITPK even when the package is already initialised.
// State -1 asks for neither a device nor a picture.
void VORP() {
  gCore.device.initFlags.fill(0);
  ENTCHK(17, -1);
}

// Ends an open picture on the current device first, then releases each occupied slot. A second
// call does nothing, because the first one clears the initialisation flag.
void SHUTDN() {
  VorpState& s = gCore.state;
  VorpDeviceState& d = gCore.device;
  if (d.initFlags[0] == 0) return;
  if (s.picture > 0 && s.currentDevice > 0) {
    PCWORD(10, 0);
  }
  s.picture = 0;
  // Slots count from 1 while the arrays count from 0. The loop does not test the stopped flag, so
  // an error on one device does not keep the others from being released.
  for (int slot = 1; slot <= kVorpDeviceSlots; ++slot) {
    const std::size_t i = static_cast<std::size_t>(slot - 1);
    if (d.deviceSlot[i] == 0) continue;
    // Each device is made current before the calls that release it, so that they run with its slot
    // and driver selected.
    s.currentDevice = slot;
    d.driverSlot = d.deviceSlot[i];
    PCATTR(8, 4, 255);
    DRVDSP(kDrvRelease);
    d.deviceSlot[i] = 0;
  }
  s.currentDevice = 0;
  d.deviceNumber = -1;
  d.driverSlot = 0;
  s.libraryCount = 0;
  // Makes the next ENTCHK initialise everything again, which is how the package becomes usable
  // after a stop.
  d.initFlags[0] = 0;
  s.bufferAnchor = 0;
}

void BGNPIC(int identifier) {
  VorpState& s = gCore.state;
  VorpDeviceState& d = gCore.device;
  if (!ENTCHK(60, 2)) return;
  // Stored before the check, so that a bad identifier is reported as argument 1.
  s.err[kErrArgument] = 1;
  RNGCHK(identifier, 1, kVorpMaxPicture);
  if (s.stopped) return;
  // Set before any output, so that SHUTDN treats the picture as open if a later step stops. SHUTDN
  // sets it back to 0.
  s.picture = identifier;
  if (s.vpDim > 0) PCOPND(4, 9, std::span<const float>(s.vp), 6);
  if (s.stopped) return;
  if (s.winDim > 0) PCOPND(4, 11, std::span<const float>(s.win), 6);
  if (s.stopped) return;
  // Clears entries 1 to 6, the ones this routine and PICEND use for control data; entry 0 is left
  // alone.
  std::fill(d.ctl.begin() + 1, d.ctl.begin() + 7, 0);
  const std::size_t slot = static_cast<std::size_t>(s.currentDevice - 1);
  const int buffering = d.capability[slot][0];
  if (buffering == 1 || (buffering >= 3 && s.retain == 1)) {
    // This system attaches no picture buffer, so such a device cannot draw.
    if (s.bufferMode == 0) {
      // Code 53 is error 5 with severity 3, so the devices are released and the picture does not
      // open.
      ERRSIG(53, 0);
      return;
    }
  } else if (buffering == 2 && s.retain == 1) {
    // Must come after the clearing above and before the control call below, or the driver would
    // not get this value.
    d.ctl[4] = 2;
  }
  DRVCTL(6, kCtlPictureState);
  if (s.stopped) return;
  PCWORD(10, identifier);
  if (s.stopped) return;
  if (buffering == 2 && s.retain == 1) {
    // Zeroed first, so that a value other than 0 after the call can only be the driver's answer.
    // It is passed on as an ERRSIG code, and a severity below 3 lets the picture continue.
    d.ctl[1] = 0;
    DRVCTL(1, kCtlStatus);
    if (s.stopped) return;
    if (d.ctl[1] != 0) {
      ERRSIG(d.ctl[1], identifier);
      if (s.stopped) return;
    }
  }
  // Lets ENTCHK report a missing picture again after this one has ended.
  s.pictureReport = 0;
  s.penSent = 1;
  s.lineWidth = 10;
  s.movePending = 1;
  s.fontChanged = 1;
  s.spacingChanged = 1;
  s.justChanged = 1;
  s.markerChanged = 1;
  // Colour 1 becomes current below. When its map entry is not 0 and the lowest capability bit is
  // clear, the mapped value is sent first, so that device and state agree.
  if ((d.capability[slot][2] & 1) == 0 && d.colourMap[slot][1] != 0) {
    PCATTR(8, 3, d.colourMap[slot][1]);
    if (s.stopped) return;
  }
  s.colour = 1;
  s.userPoint = {0, 0, 0};
  // Runs the origin through the current matrix, so that the previous point is the transformed form
  // of the user point just set to 0, 0, 0.
  VECMAT(s.ctm, {0, 0, 0, 1}, s.previous);
}

// Without an open picture ENTCHK reports error 8, unless it has already done so, and nothing is
// closed.
void ENDPIC() {
  if (!ENTCHK(61, 0)) return;
  PICEND();
}

// Also called from ENTCHK for a forgotten picture, so it makes no entry check of its own; that
// would replace the routine number and count an extra call.
void PICEND() {
  VorpState& s = gCore.state;
  VorpDeviceState& d = gCore.device;
  if (s.markLevel > 0) {
    // Code 161 is error 16 with severity 1, which reports but does not stop. The loop then writes
    // one closing word per open level, so a level of 2 gives two words.
    ERRSIG(161, s.markLevel);
    for (int i = 0; i < s.markLevel && !s.stopped; ++i) PCWORD(3, 0);
    s.markLevel = 0;
    if (s.stopped) return;
  }
  PCWORD(10, 0);
  if (s.stopped) return;
  if (s.currentDevice > 0) {
    const int buffering = d.capability[static_cast<std::size_t>(s.currentDevice - 1)][0];
    // The end-of-picture control goes out only for these combinations of buffering and retain; a
    // device with buffering 2 also needs a background that is not negative.
    if (buffering == 1 || (buffering >= 3 && s.retain == 1) || (buffering == 2 && s.retain == 1 && d.background >= 0)) {
      d.ctl[1] = 0;
      DRVCTL(1, kCtlEndPicture);
      if (s.stopped) return;
    }
  }
  s.outAttr = {0, 0, 0, 1};
  s.outReal = 0.5f;
  s.bufferPicture = 0;
  // Differs from 1, so the next drawing call outside a picture is reported again.
  s.pictureReport = -1;
  // Cleared before the last control call, so an error raised there does not send an update control
  // for a picture that has ended.
  s.picture = 0;
  s.markPending = 0;
  // Removes values such as the 2 that BGNPIC may have put in entry 4, so the driver receives a
  // cleared picture state.
  std::fill(d.ctl.begin() + 1, d.ctl.begin() + 7, 0);
  DRVCTL(6, kCtlPictureState);
}

}  // namespace liskavor
