#include "app/import/rsrifo.h"

#include <sys/stat.h>

#include <array>
#include <string>
#include <vector>

#include "app/import/hdrecords.h"
#include "database/rasett.h"
#include "filestore/kaplmsg.h"
#include "filestore/slots.h"
#include "foundation/envlib.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "interface_file/rif.h"

namespace liskavor {

namespace {

constexpr int kRefusal = 2;
constexpr std::size_t kJoinedNameLength = 90;
constexpr int kPrintSwitch = 0;

std::string joinedName(std::string_view prefix, std::string_view name, std::string_view ext) {
  std::string joined(kJoinedNameLength, ' ');
  int status = 0;
  UXCAT3(prefix, name, ext, FText(joined.data(), joined.size()), status);
  return std::string(ftTrimmed(joined));
}

// Whether a path names something that is there but is no regular file (a
// FIFO, a device, a directory), for the refusal's explanation.
bool notRegular(const std::string& file) {
  struct stat st {};
  return !file.empty() && ::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

void refuse(std::string_view line, const std::string& file, int& status) {
  MSGPUT(line);
  if (!file.empty()) MSGPUT(file);
  if (notRegular(file)) MSGPUT("It is not a regular file and cannot be read.");
  MSGUSE(kRefusal);
  status = -1;
}

void scratchRefusal() {
  MSGPUT("Cannot open scratch uin file");
  MSGUSE(kRefusal);
}

// Both sides of the toolkit on the interface file.
bool selectInterfaceFile() {
  int in = kRsRifFile;
  int out = kRsRifFile;
  int ierr = 0;
  SFIL73(in, kKindKaplin, out, kKindKaplin, kPrintSwitch, ierr);
  return ierr >= 0;
}

void openDirectAccess(std::string_view prefix, std::string_view name, std::string_view ext, int& status) {
  const std::string file = joinedName(prefix, name, ext);
  std::array<char, 16> word{};
  // Read only: the results file is never written by reading it.
  ftAssign(word, "READ");
  OPEN73(kRsRifFile, prefix, name, ext, word);
  const std::string_view answer = ftTrimmed(std::string_view(word.data(), word.size()));
  if (answer == "EMPTY" || answer == "ERROR") return refuse("Cannot open Results Interface File", file, status);
  int iref = 0;
  int ierr = 0;
  CSEL73(iref, ierr);
  if (ierr != 0) {
    int ignored = 0;
    CLOS73(0, ignored);
    return refuse("Cannot set current Result Interface File", file, status);
  }
  if (!selectInterfaceFile()) {
    int ignored = 0;
    CLOS73(0, ignored);
    return refuse("Cannot set current Result Interface File", file, status);
  }
}

// Copies the records of the selected sequential input into the output
// file up to IEND. False on a read or write error.
bool copyRecords() {
  std::vector<float> record(static_cast<std::size_t>(kHdRecordWords));
  for (;;) {
    FixedText<8> name;
    int nw = 0;
    int ierr = 0;
    GREC73(name.span(), nw, record, kHdRecordWords, ierr);
    if (name.trimmed() == kHdIend && ierr >= 0) return true;
    if (ierr < 0) return false;
    if (ierr > 0) continue;  // a notice such as a width change: nothing to copy
    int ndim = kHdRecordWords;
    int werr = 0;
    PRES73(name.view(), nw, record, ndim, werr);
    if (werr < 0) return false;
  }
}

void openSequential(std::string_view prefix, std::string_view name, std::string_view code, std::string_view ext,
                    int& status) {
  int unit = 0;
  RAGEIC("SCRATCH RIF", unit);
  const bool formatted = code == "UIF";
  const std::string file = joinedName(prefix, name, ext);
  int ios = 0;
  ENOPRD(unit, prefix, name, ext, "OLD", formatted ? "FORMATTED" : "UNFORMATTED", ios);
  if (ios != 0) return refuse("Cannot open Result Interface File", file, status);

  std::array<char, 16> word{};
  ftAssign(word, "SCRATCH");
  OPEN73(kRsRifFile, " ", " ", "UIN", word);
  const bool scratchOpened = ftTrimmed(std::string_view(word.data(), word.size())) != "ERROR";
  if (!scratchOpened) scratchRefusal();

  bool done = false;
  int in = unit;
  int out = kRsRifFile;
  int ierr = 0;
  SFIL73(in, formatted ? kKindFormatted : kKindUnformatted, out, kKindKaplin, kPrintSwitch, ierr);
  if (ierr >= 0) {
    int declared = 0;
    RSRIFD(declared);
    done = declared >= 0 && copyRecords();
  }
  // The sequential file has served its purpose once copied.
  int closed = 0;
  UXCLOS(unit, closed);
  if (!done || !selectInterfaceFile()) {
    int ignored = 0;
    CLOS73(0, ignored);
    // A scratch file that failed (it could not be made, or the disk filled
    // under the copy) is no fault of the results file, which is not named.
    if (!scratchOpened) {
      status = -1;
    } else if (rsReportTransferFailure()) {
      scratchRefusal();
      status = -1;
    } else {
      refuse("Cannot open Result Interface File", file, status);
    }
  }
}

}  // namespace

bool rsReportTransferFailure() {
  KaplTransferFailure failure;
  if (!kaplTakeTransferFailure(failure)) return false;
  MSGPUT("File " + failure.file + (failure.write ? " could not be written:" : " could not be read:"));
  MSGPUT(systemErrorText(failure.error));
  MSGUSE(kRefusal);
  return true;
}

void RSRIFO(std::string_view prefix, std::string_view name, std::string_view format, int& file, int& status) {
  status = 0;
  file = kRsRifFile;
  const std::string code(format.substr(0, std::min<std::size_t>(3, format.size())));
  const std::string ext = "." + code;
  if (code == "UIN") {
    openDirectAccess(prefix, name, ext, status);
  } else if (code == "UIF" || code == "UIU") {
    openSequential(prefix, name, code, ext, status);
  } else {
    MSGPUT("Result file $$$ type does not exist");
    MSGPTS(code);
    MSGUSE(kRefusal);
    status = -1;
  }
}

}  // namespace liskavor
