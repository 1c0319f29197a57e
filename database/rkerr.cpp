// RK error reporting: the catalogue, the composition of the message lines,
// and the fatal end of the program.
#include "database/rkerr.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkfile.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "platform/recio.h"
#include "ui/wioutput.h"

namespace liskavor {

namespace {

// Placeholders in the catalogue: the caller's text (file name, unit text)
// and the I/O status text of the first value.
constexpr std::string_view kText = "\x01";
// A placeholder has to be a whole catalogue line by itself. RKERRO compares the complete line with
// it, so one set among other words would be printed as a raw control byte.
constexpr std::string_view kIoText = "\x02";

// One error number with its class, value count and text. Apart from the addressing errors, the
// class alone decides whether RKERRO returns or how it ends the program, so moving an entry to
// another class changes control flow as well as the headline.
struct RkErrEntry {
  int number;
  int cls;
  // Must equal the number of separate "$" runs in the lines; with a smaller count the last runs
  // stay visible as "$". Number -18 has two rows of six runs, hence 12.
  int nval;
  std::initializer_list<std::string_view> lines;
};

// Information entries start in line 1 after the banner; all others in
// line 2.
const RkErrEntry kCatalogue[] = {
    {-2, 5, 0, {"Incorrect computed goto branching or", "other error which should not occur"}},
    {-3, 5, 2, {"Addressing error  $$$$$$$$$$$$  $$$$$$$$$$$$"}},
    {-4, 5, 4,
     {"Illegal value of parameter JNALLO = $$$$", "JNALLO*JNBYIN is not divisible by JNBYRE and JNBYDP",
      "JNBYIN = $$$$    JNBYRE = $$$$    JNBYDP = $$$$"}},
    {-6, 5, 2, {"JLNPAG has to be dividable by JLNFRC", "JLNPAG = $$$$$$$$ and JLNFRC = $$$$$$$$"}},
    {-9, 1, 2,
     {"Failed to ALLOCATE space", "Requested RECORD size = $$$$$$$$$$$$ would exceed",
      "max. DIRECTORY size MSDIR = $$$$$$$$$$$$ integer words"}},
    {-10, 1, 1,
     {"Failed to ALLOCATE space", "Insufficient contiguous FREE PAGES in RK COMMON block",
      "Size of requested area = $$$$$$$$$$$$ integer words"}},
    {-11, 1, 0, {"Failed to OPEN DATABASE file", kText, kIoText}},
    {-12, 1, 0, {"Failed to ALLOCATE DISC SPACE for DATABASE file", kText, kIoText}},
    {-13, 1, 0, {"Failed to READ from DATABASE file", kText, kIoText}},
    {-14, 1, 0, {"Failed to WRITE to DATABASE file", kText, kIoText}},
    {-15, 1, 0, {"Failed to CLOSE DATABASE file", kText, kIoText}},
    {-16, 1, 0, {"Failed to OPEN DATABASE file", kText, "File is not a DATABASE file created by RK"}},
    {-17, 1, 2,
     {"Failed to OPEN DATABASE file", kText, "DATABASE file has to be converted",
      "DATABASE file version = $$$$$$  RK version = $$$$$$"}},
    {-18, 1, 12,
     {"Failed to OPEN DATABASE file", kText, "Illegal parameter value in DATABASE file",
      "Parameter:  NBYIN  NBYRE  NBYDP  NALLO  NGBTS  LNPAG",
      "DATABASE:   $$$$$  $$$$$  $$$$$  $$$$$  $$$$$  $$$$$",
      "Required:   $$$$$  $$$$$  $$$$$  $$$$$  $$$$$  $$$$$"}},
    {-19, 1, 2,
     {"DATABASE file", kText, "has previously NOT BEEN CLOSED properly",
      "DATABASE file may be incorrect or incomplete", "No. times opened = $$$$$$ and closed = $$$$$$"}},
    {-21, 4, 2,
     {"Number of bytes per INTEGER do not correspond", "Initialization value = $$$$ and compiled value = $$$$"}},
    {-22, 4, 2,
     {"Number of bytes per REAL do not correspond", "Initialization value = $$$$ and compiled value = $$$$"}},
    {-23, 4, 2,
     {"Number of bytes per DOUBLE PRECISION do not correspond",
      "Initialization value = $$$$ and compiled value = $$$$"}},
    {-24, 4, 1, {"MCDIR = $$$$$$$$ has to be positive"}},
    {-25, 4, 3,
     {"MCDIR = $$$$$$$$ is too large", "Size of RK COMMON block control table = $$$$$$$$$$$$",
      "would exceeds size of RK COMMON block = $$$$$$$$$$$$"}},
    {-26, 4, 1, {"MXDIR = $$$$$$$$ has to be positive"}},
    {-27, 4, 1, {"Illegal value of xxSTAT = $$$$"}},
    {-28, 4, 1, {"DBUNI = $$$$$$$$ has to be positive"}},
    {-29, 4, 1, {"DBUNI = $$$$$$$$ is already in use"}},
    {-30, 4, 1, {"Illegal value of PARAM = $$$$"}},
    {-31, 2, 2, {"IDTAB = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
    {-32, 2, 1, {"IDTAB = $$$$$$$$ has already been defined"}},
    {-33, 2, 1, {"IDTAB = $$$$$$$$ is undefined"}},
    {-34, 2, 2, {"Illegal value of INIST = $$$$$$$$", "IDTAB = $$$$$$$$"}},
    {-35, 2, 3, {"Illegal value of ", "New value $$$$$$$$ =/ $$$$$$$$ Old value", "IDTAB = $$$$$$$$"}},
    {-36, 4, 2, {"IDTAB = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
    {-37, 4, 1, {"IDTAB = $$$$$$$$ is undefined"}},
    {-38, 4, 1, {"Illegal value of JSORT = $$$$$$$$"}},
    {-39, 4, 3,
     {"Illegal value of MSDIR = $$$$$$$$$$$$", "is greater than 2**(8*JNBYIN-JNGBTS-1)",
      "JNBYIN = $$$$    JNGBTS = $$$$"}},
    {-40, 4, 2, {"Record $$$$$$$$$$ Page $$$$$$$$ is not available"}},
    {-41, 4, 2, {"IDFLD = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
    {-42, 4, 1, {"IDFLD = $$$$$$$$ is undefined"}},
    {-44, 3, 0, {"\"CALL RKTAB\" before \"CALL RKFLD\""}},
    {-45, 3, 2, {"Illegal value of KDFLD = $$$$$$$$", "IDFLD = $$$$$$$$"}},
    {-46, 3, 2, {"Illegal value of LBLCK = $$$$$$$$ < 2", "IDFLD = $$$$$$$$ is \"KEY\" or \"dynamic\" kind"}},
    {-47, 3, 2,
     {"Illegal value of IKTAB = $$$$$$$$ =/ JNONE", "IDFLD = $$$$$$$$ is not \"KEY\" or \"dynamic\" kind"}},
    {-48, 3, 2,
     {"Illegal value of LBLCK = $$$$$$$$ =/ JNONE", "IDFLD = $$$$$$$$ is not \"KEY\" or \"dynamic\" kind"}},
    {-49, 3, 2, {"Illegal value of LAFLD = $$$$$$$$ < 1", "IDFLD = $$$$$$$$ is \"fixed length array\" kind"}},
    {-50, 3, 2,
     {"Illegal value of LAFLD = $$$$$$$$ =/ JNONE", "IDFLD = $$$$$$$$ is not \"fixed length array\" kind"}},
    {-51, 3, 3,
     {"LSFLD = $$$$$$$$ is out of range 1 to $$$$$$$$", "IDFLD = $$$$$$$$ is \"character string KEY\" kind"}},
    {-52, 3, 2,
     {"Illegal value of LSFLD = $$$$$$$$ < 1", "IDFLD = $$$$$$$$ is \"fixed length character\" kind"}},
    {-53, 3, 2,
     {"Illegal value of LSFLD = $$$$$$$$ =/ JNONE", "IDFLD = $$$$$$$$ is not \"fixed length character\" kind"}},
    {-54, 3, 3, {"Illegal value of ", "New value $$$$$$$$ =/ $$$$$$$$ Old value", "IDFLD = $$$$$$$$"}},
    {-55, 3, 2, {"IDFLD = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
    {-56, 3, 1, {"IDFLD = $$$$$$$$ has already been defined"}},
    {-57, 3, 1, {"IDFLD = $$$$$$$$ is undefined"}},
    {-59, 3, 1, {"Variable length FIELD must be last in TABLE", "Detected at IDFLD = $$$$$$$$"}},
    {-60, 1, 3,
     {"$$$$$$ TABLE and FIELD description errors detected",
      "DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$ CLOSED"}},
    {-61, 4, 2, {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "DIRECTORY ALREADY defined on DATABASE file"}},
    {-62, 4, 4,
     {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "IDDIR = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
    {-63, 4, 2, {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "DIRECTORY NOT defined on DATABASE file"}},
    {-64, 4, 3,
     {"Creating DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$",
      "Too many DIRECTORIES in COMMON maximum is $$$$$$$$"}},
    {-65, 4, 1, {"No DIRECTORY to be processed", "on DATABASE file DBUNI = $$$$$$$$"}},
    {-66, 4, 2, {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "DIRECTORY is already OPEN"}},
    {-67, 4, 2, {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "DIRECTORY is NOT OPEN"}},
    {-69, 4, 0, {"Sorry - DIRECTORY copying not implemented"}},
    {-71, 4, 0, {"No current DIRECTORY", "Use \"CALL RKDIRO\" or \"CALL RKDIRC\" first"}},
    {-72, 4, 1, {"IAREC = $$$$$$$$$$$$$$$$ is out of range"}},
    {-74, 4, 2, {"Attempt to access deleted RECORD", "IDTAB = $$$$$$$$ and IAREC = $$$$$$$$$$$$"}},
    {-75, 4, 2, {"No RECORD with this address", "IDTAB = $$$$$$$$ and IAREC = $$$$$$$$$$$$"}},
    {-76, 4, 3,
     {"IDTAB = $$$$$$$$ and IAREC = $$$$$$$$$$$$ mismatch", "RECORD at given address has IDTAB = $$$$$$$$"}},
    {-81, 4, 1, {"Use \"CALL RKRECV\"", "IDTAB = $$$$$$$$ is \"variable length\" kind"}},
    {-82, 4, 1, {"Use \"CALL RKRECN\"", "IDTAB = $$$$$$$$ is \"fixed length\" kind"}},
    {-83, 4, 1, {"IDFLD = $$$$$$$$ is not \"variable length\" kind"}},
    {-84, 4, 2, {"IDFLD = $$$$$$$$ does not belong to IDTAB = $$$$$$"}},
    {-85, 4, 3, {"Illegal value of ASZFLD($$) = $$$$$$$$", "IDFLD = $$$$$$$$"}},
    {-86, 4, 2, {"$$$$ is incorrect value of NVFLD - should be $$$$"}},
    {-87, 4, 3, {"IDFLD = $$$$$$$$ is repeated", "in location $$ and $$ of AIDFLD array"}},
    {-89, 4, 1, {"Illegal value of JDIRCT = $$$$$$$$"}},
    {-90, 4, 1, {"Illegal value of JKSIGN = $$$$$$$$"}},
    {-91, 4, 3, {"IXKEY = $$$$$$$$ is out of range 1 to $$$$$$$$", "IDTAB = $$$$$$$$"}},
    {-92, 4, 1, {"IDFLD = $$$$$$$$ is not a KEY"}},
    {-93, 4, 1, {"IDFLD = $$$$$$$$ is not an integer KEY"}},
    {-94, 4, 1, {"IDFLD = $$$$$$$$ is not a character KEY"}},
    {-95, 4, 1, {"IDFLD = $$$$$$$$ is not an integer array KEY"}},
    {-96, 4, 4,
     {"Length of used character KEY variable = $$$$$$$$", "is less than declared character KEY length = $$$$$$$$",
      "IDTAB = $$$$$$$$ and IDFLD = $$$$$$$$"}},
    {-97, 4, 4,
     {"Length of used integer KEY array = $$$$$$$$ is", "less than declared integer KEY array length = $$$$$$$$",
      "IDTAB = $$$$$$$$ and IDFLD = $$$$$$$$"}},
    {-98, 4, 1, {"KEY IDFLD = $$$$$$$$ is not sorted"}},
    {-101, 4, 0, {"\"CALL RKXXXX\" is illegal"}},
    {-102, 4, 2, {"Entry point $$$$", "Illegal value of JXXX = $$$$$$$$"}},
    {-103, 4, 2, {"Argument of entry point = $$$$ is of wrong kind", "IDFLD = $$$$$$$$ cannot be accessed"}},
    {-104, 4, 5,
     {"Illegal array length", "Input length = $$$$$$$$ is out of range $ to $$$$$$$$",
      "IDTAB = $$$$$$$$ and IDFLD = $$$$$$$$"}},
    {-106, 4, 5,
     {"Illegal character string length", "Input length = $$$$$$$$ is out of range $ to $$$$$$$$",
      "IDTAB = $$$$$$$$ and IDFLD = $$$$$$$$"}},
    {-110, 4, 2, {"FIELD kind = $$$$$$$$ is not implemented", "IDFLD = $$$$$$$$ cannot be accessed"}},
};

// Used for a number the catalogue lacks. Class 5 makes such a number fatal and abandons the files.
// RKERRO recognises this entry by its address, so the 0 in it is not compared with anything.
const RkErrEntry kIllegalNumber{0, 5, 1, {"Illegal error number = $$$$"}};

// The first matching entry wins. The reference is to a constant that lives as long as the program,
// so callers may keep it and compare its address with that of kIllegalNumber.
const RkErrEntry& entryOf(int ierr) {
  for (const RkErrEntry& e : kCatalogue)
    if (e.number == ierr) return e;
  return kIllegalNumber;
}

// The record addressing errors: the address space that the failing call
// looked at may be damaged, so nothing of it is written on the way out.
bool isAddressingError(int ierr) {
  // Number -3 is of the internal class and abandons the files anyway; for the other five, which
  // are of the programming class, this test is what turns a closing end into an abandoning one.
  return ierr == -3 || ierr == -40 || ierr == -72 || ierr == -74 || ierr == -75 || ierr == -76;
}

// The system's error behind the I/O status IOS of a write, an allocation
// or a close that failed (file errors -12, -14, -15): that of the file
// operation that failed, the model's held pages going out through its
// rollback file included; 0 when none is known. The others keep the I/O
// status text.
int systemErrorOf(int ierr, int ios) {
  const bool writing = ierr == -12 || ierr == -14 || ierr == -15;
  return writing ? rioSystemErrorOf(ios) : 0;
}

// Line and column count from 1 and must lie inside the array. Text that would pass column 79 is
// cut, so 70 characters put at column 19 lose their last 9. Shorter text leaves the rest of the
// line as it was.
void putText(RkErrLines& lines, int line, int column, std::string_view text) {
  auto& l = lines[static_cast<std::size_t>(line - 1)];
  const std::size_t from = static_cast<std::size_t>(column - 1);
  const std::size_t n = std::min(text.size(), l.size() - from);
  std::copy_n(text.data(), n, l.begin() + static_cast<std::ptrdiff_t>(from));
}

// The view covers all 79 columns, trailing blanks included, and points into the caller's array, so
// it must not outlive it.
std::string_view lineView(const RkErrLines& lines, int line) {
  const auto& l = lines[static_cast<std::size_t>(line - 1)];
  return std::string_view(l.data(), l.size());
}

}  // namespace

int rkErrorClass(int ierr) { return entryOf(ierr).cls; }

// Ask for the name before closing the unit: once it is no longer open the answer is a blank. That
// is why closeCounting and RKDBFS keep the name in a string ahead of the close.
std::string rkUnitFileName(int unit) {
  if (!rioIsOpen(unit)) return " ";
  const RioUnitInfo info = rioInquire(unit);
  return info.file.empty() ? std::string(" ") : info.file;
}

void RKIIOE(int ios, FText text) { UXIOER(ios, text); }

void RKIWLK() { WALK(); }

// The position in line and col carries over from one value to the next, so each value takes the
// next run in reading order, across line ends. COUNT may not exceed the number of lines in the
// array.
void RKIDOL(RkErrLines& lines, int count, int nval, std::span<const int> values) {
  int line = 1;
  std::size_t col = 0;
  for (int v = 0; v < nval; ++v) {
    // Find the next run of "$".
    bool found = false;
    while (line <= count && !found) {
      auto& l = lines[static_cast<std::size_t>(line - 1)];
      while (col < l.size() && l[col] != '$') ++col;
      if (col < l.size()) {
        found = true;
      } else {
        ++line;
        col = 0;
      }
    }
    // More values than runs: the surplus values are dropped and the lines stay as filled so far.
    if (!found) return;
    auto& l = lines[static_cast<std::size_t>(line - 1)];
    std::size_t end = col;
    while (end < l.size() && l[end] == '$') ++end;
    const std::size_t width = end - col;
    const int value = static_cast<std::size_t>(v) < values.size() ? values[static_cast<std::size_t>(v)] : 0;
    const std::string digits = std::to_string(value);
    // A minus sign counts as a digit here. In a run of four, -12 becomes " -12", right-justified,
    // while 12345 needs five places and becomes "****", so that a number is not shown with digits
    // missing.
    if (digits.size() > width) {
      std::fill(l.begin() + static_cast<std::ptrdiff_t>(col), l.begin() + static_cast<std::ptrdiff_t>(end), '*');
    } else {
      std::fill(l.begin() + static_cast<std::ptrdiff_t>(col), l.begin() + static_cast<std::ptrdiff_t>(end), ' ');
      std::copy(digits.begin(), digits.end(), l.begin() + static_cast<std::ptrdiff_t>(end - digits.size()));
    }
    // Continue behind the run just filled. Starting again at its beginning would also work, but
    // would scan the same columns twice.
    col = end;
  }
}

void RKERRO(int ierr, std::string_view name, std::initializer_list<int> values, std::string_view text) {
  // A span cannot be built directly from a braced list, hence this overload. The list's array
  // lives until the call returns, which is long enough because the values are copied or read
  // within it.
  RKERRO(ierr, name, std::span<const int>(values.begin(), values.size()), text);
}

// The steps depend on their order: failure state is recorded first, then the lines are composed,
// then the ending is chosen. For a fatal ending a pending refusal gets its turn next, then the
// dump is written, and RKIMSG issues the lines and ends the program.
void RKERRO(int ierr, std::string_view name, std::span<const int> values, std::string_view text) {
  // Remembered beyond this report, since class 1 errors return and a failed page write may happen
  // deep inside another operation. rkWriteOpenDirectories turns it into its status and clears it;
  // RKDBFO clears it before an open.
  if (ierr == -12 || ierr == -14) rkcom().ioFailure = ierr;
  // The refusal is recorded whether or not a watch is open. The second value of -9 is the
  // directory's size limit, which becomes fullSize; the directory number comes from the current
  // directory, and unit is not used afterwards.
  if (ierr == -9) {
    RkCom& c = rkcom();
    ++c.fullRefusals;
    int unit = 0;
    RKGETD(unit, c.fullDirectory);
    c.fullSize = values.size() > 1 ? values[1] : 0;
    // Number -9 is of class 1, so leaving here skips the report lines and no fatal ending.
    if (c.fullWatches > 0) return;
  }
  // The array starts out uninitialised and putText writes no more than its own text, so every
  // column is blanked first.
  RkErrLines lines;
  for (auto& l : lines) l.fill(' ');

  const RkErrEntry& e = entryOf(ierr);
  const bool info = e.cls == kRkClassInfo;
  const int firstLine = info ? 1 : 2;
  const int count = firstLine + static_cast<int>(e.lines.size()) - 1;

  // Catalogue lines first, "$" fields filled, and only then the caller's
  // texts: a file name with a "$" in it must not swallow a value.
  int line = firstLine;
  for (std::string_view t : e.lines) {
    // Placeholder lines stay blank in this pass but are still counted, so the lines after them
    // land where the second pass expects them.
    if (t != kText && t != kIoText) putText(lines, line, 19, t);
    ++line;
  }
  std::vector<int> padded(values.begin(), values.end());
  // The caller's values belong to an unknown text, so the number itself is shown instead: -58,
  // which has no entry, gives "Illegal error number =  -58".
  if (&e == &kIllegalNumber) padded.assign(1, ierr);
  RKIDOL(lines, count, e.nval, padded);

  line = firstLine;
  for (std::string_view t : e.lines) {
    if (t == kText) {
      putText(lines, line, 19, text);
    } else if (t == kIoText) {
      // The entries with an I/O status line declare no "$" values, so RKIDOL has left the first
      // value alone and it can serve as the status.
      const int ios = padded.empty() ? 0 : padded[0];
      const int error = systemErrorOf(ierr, ios);
      // The file routines reduce both of their end-of-file codes to -1 before reporting -13.
      // RKDBFO also passes -1 itself when the last record named in the header cannot be read.
      if (ierr == -13 && ios == -1) {
        putText(lines, line, 19, "DATABASE file is empty or incomplete");
      } else if (error != 0) {
        // The reason in the system's words ("No space left on device").
        putText(lines, line, 19, std::strerror(error));
      } else {
        // 61 characters are what remains of a 79-column line from column 19 on.
        std::array<char, 61> ioText;
        RKIIOE(ios, FText(ioText));
        putText(lines, line, 19, std::string_view(ioText.data(), ioText.size()));
      }
    }
    ++line;
  }
  if ((ierr == -35 || ierr == -54) && &e != &kIllegalNumber) putText(lines, 2, 36, text);

  // Six characters keep the headline short: the longest prefix has 54, which makes 60 of the 79
  // columns.
  const std::string routine(name.substr(0, std::min<std::size_t>(name.size(), 6)));
  switch (e.cls) {
    case kRkClassInfo:
      putText(lines, 1, 1, "%RK--------INFO:  ");
      break;
    case kRkClassTable:
      lines[0].fill(' ');
      putText(lines, 1, 1, "%RK--------ERROR: TABLE description ERROR detected in " + routine);
      break;
    case kRkClassField:
      lines[0].fill(' ');
      putText(lines, 1, 1, "%RK--------ERROR: FIELD description ERROR detected in " + routine);
      break;
    case kRkClassProgramming:
      lines[0].fill(' ');
      putText(lines, 1, 1, "%RK--------FATAL: PROGRAMMING ERROR detected in " + routine);
      break;
    default:
      lines[0].fill(' ');
      putText(lines, 1, 1, "%RK--------FATAL: INTERNAL RK ERROR detected in " + routine);
      break;
  }

  // Information, table and field errors keep this value and return to the caller.
  int ending = kRkReturn;
  if (e.cls == kRkClassProgramming) ending = kRkEndClosing;
  if (e.cls == kRkClassInternal) ending = kRkEndAbandoning;
  // Example: -74 is a programming error and would close the files, but is changed to abandoning
  // here, while -71 of the same class keeps the closing end.
  if (ending == kRkEndClosing && isAddressingError(ierr)) ending = kRkEndAbandoning;

  // Gives a registered handler one chance to take over a fatal error before anything is dumped or
  // closed. Errors that return do not use it up. Should the handler come back, inFatal is already
  // set and RKIMSG takes its recursive branch, which exits without closing the files.
  if (ending != kRkReturn && rkcom().refuseFatal && !rkcom().inFatal) {
    // Once: whatever the refusal meets on its way out is fatal as usual.
    rkcom().inFatal = true;
    // Taken out and then cleared explicitly, because a moved-from object need not be empty. The
    // local copy also stays alive while it runs, even if a new handler is registered meanwhile.
    const auto refuse = std::move(rkcom().refuseFatal);
    rkcom().refuseFatal = nullptr;
    // The handler gets the first catalogue line without the 18 columns in front of the text and
    // without trailing blanks. For a line that is all blank the search finds nothing, and adding 1
    // to its result gives length 0.
    std::string_view what = lineView(lines, firstLine).substr(18);
    what = what.substr(0, what.find_last_not_of(' ') + 1);
    refuse(std::string(what));
  }

  if (ending != kRkReturn) {
    // The dump has to come before RKIMSG, which does not return from a fatal ending and whose
    // abandoning path clears the directory slots the dump is meant to show. An error raised while
    // a dump is in progress starts no second one.
    RkCom& c = rkcom();
    if (!c.inDump) {
      // The size test keeps the index inside the block when it has not been set up yet; 6 is used
      // then.
      const int unit = c.ia.size() > static_cast<std::size_t>(RkCtl::IDUNI) ? c.ia[RkCtl::IDUNI] : 6;
      RKIDMP(unit, 0);
    }
  }
  RKIMSG(ending, count, lines);
}

// Remembers the refusal count at the start, so full() reports just what happens from here on.
// Watches may be nested: each compares with its own start, and reporting resumes when the last one
// is gone.
RkFullDirectoryWatch::RkFullDirectoryWatch() : before_(rkcom().fullRefusals) { ++rkcom().fullWatches; }

RkFullDirectoryWatch::~RkFullDirectoryWatch() {
  // A test that resets the module's state inside a watch leaves none open.
  if (rkcom().fullWatches > 0) --rkcom().fullWatches;
}

// Example: with 3 refusals at the start and 5 now, the result is the directory of the fifth, since
// each refusal overwrites the one before.
int RkFullDirectoryWatch::full() const {
  const RkCom& c = rkcom();
  return c.fullRefusals != before_ ? c.fullDirectory : 0;
}

// Guarded by full(), because fullSize keeps its value from refusals before this watch.
int RkFullDirectoryWatch::size() const { return full() != 0 ? rkcom().fullSize : 0; }

void RKIMSG(int ending, int count, const RkErrLines& lines) {
  RkCom& c = rkcom();
  // Keeps the line numbers within the array whatever count is passed.
  count = std::clamp(count, 0, kRkErrLines);
  // A fatal error while another is being handled, for instance from closing the files. Its lines
  // are still issued, but the files are left alone, since a further attempt to close them could
  // fail again without end.
  if (ending != kRkReturn && c.inFatal) {
    MSGPUT("%RK--------FATAL: Recursive CALL RKERRO");
    MSGUSE(5);
    for (int i = 1; i <= count; ++i) {
      MSGPUT(lineView(lines, i));
      MSGUSE(0);
    }
    RKIWLK();
    // At once: the first fatal error is still closing the files.
    UxExit(1);
  }
  // Raised before any further step, so that a fatal error in the messages, the closing or the
  // walkback comes back into the branch above. Errors that return do not touch it.
  if (ending != kRkReturn) c.inFatal = true;
  for (int i = 1; i <= count; ++i) {
    MSGPUT(lineView(lines, i));
    MSGUSE(0);
  }
  if (ending == kRkReturn) return;

  // Before the start there are no directories to release, and both ways of ending read their
  // counts from the block.
  if (c.started) {
    if (ending == kRkEndAbandoning) {
      // The close count stays behind the open count, for example 5 opens and 4 closes, and the
      // next open sees the difference and reports it.
      rkAbandonFiles();
    } else {
      int status = 0;
      // Unit 0 with option 0 takes every directory and every open file and raises the close
      // counts. The status is not looked at, because the program ends either way and failures have
      // been reported on the way.
      RKDBFS(0, 0, status);
    }
  }
  RKIWLK();
  AIMSGB(102, "FATAL SYSTEM ERROR FROM RKERRO");
  UXEXIT(1);
}

// Composes its lines like an information report of RKERRO but has no catalogue number, so neither
// the failure state nor a refusal handler is involved, and it returns to the caller.
void rkReportRecoveredEnd(int opens, int closes, std::string_view file) {
  RkErrLines lines;
  for (auto& l : lines) l.fill(' ');
  const std::string_view texts[] = {"DATABASE file", kText, "The previous session ended without closing it.",
                                    "The file holds every command that session completed.",
                                    "No. times opened = $$$$$$ and closed = $$$$$$"};
  int line = 1;
  for (std::string_view t : texts) {
    if (t != kText) putText(lines, line, 19, t);
    ++line;
  }
  // The loop leaves line one past the last text, so this is 5.
  const int count = line - 1;
  // The counts first, then the file's name, which may hold a "$".
  RKIDOL(lines, count, 2, std::array<int, 2>{opens, closes});
  putText(lines, 2, 19, file);
  putText(lines, 1, 1, "%RK--------INFO:  ");
  RKIMSG(kRkReturn, count, lines);
}

void rkAddressFault(std::int64_t k) {
  const RkCom& c = rkcom();
  // One less than the length of the block's array. The test for empty avoids subtracting from an
  // unsigned 0.
  const int size = c.ia.empty() ? 0 : static_cast<int>(c.ia.size() - 1);
  // The word number is 64 bits wide and the report takes an int, so it is clipped at both ends. A
  // far larger k is shown as JMXINT and not as the unrelated number a plain cast could give.
  const int word = k > JMXINT ? JMXINT : (k < -JMXINT ? -JMXINT : static_cast<int>(k));
  RKERRO(-3, "RKWORD", {word, size}, " ");
  // Keeps the promise of the noreturn declaration for the compiler, which cannot see that RKERRO
  // does not come back for -3.
  UxExit(1);  // not reached: the error above is fatal
}

}  // namespace liskavor
