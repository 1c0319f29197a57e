// UTXLIB: standard units, file names, open/close, page transfer, rename,
// status texts and the small text routines of the record-I/O modules.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/utxlib.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

// Status number and text of the status-number table.
struct IoErrorText {
  int number;
  std::string_view text;
};

// UXIOER takes the first entry whose number matches, so the order is free but a number should
// stand here once. Numbers left out, such as 58 or 604, get the operating system text.
constexpr IoErrorText kIoErrorTexts[] = {
    {21, "DUPLICATE FILE SPECIFICATIONS"},
    {22, "INPUT RECORD TOO LONG"},
    {23, "BACKSPACE ERROR"},
    {24, "END-OF-FILE DURING READ"},
    {25, "RECORD NUMBER OUTSIDE RANGE"},
    {26, "OPEN OR DEFINE FILE REQUIRED"},
    {27, "TOO MANY RECORDS IN I/O STATEMEMT"},
    {28, "CLOSE ERROR"},
    {29, "FILE NOT FOUND"},
    {30, "OPEN FAILURE"},
    {31, "MIXED FILE ACCESS MODE"},
    {32, "INVALID LOGICAL UNIT NUMBER"},
    {33, "ENDFILE ERROR"},
    {34, "UNIT ALREADY OPEN"},
    {35, "SEGMENTED RECORD FORMAT ERROR"},
    {36, "ATTEMPT TO ACCESS NON-EXISTENT RECORD"},
    {37, "INCONSISTENT RECORD LENGTH"},
    {38, "ERROR DURING WRITE"},
    {39, "ERROR DURING READ"},
    {40, "RECURSIVE I/O OPERATION"},
    {41, "INSUFFICIENT VIRTUAL MEMORY"},
    {42, "NO SUCH DEVICE"},
    {43, "FILE NAME SPECIFICATION ERROR"},
    {44, "INCONSISTENT RECORD TYPE"},
    {45, "KEYWORD VALUE ERROR IN OPEN STATEMENT"},
    {46, "INCONSISTENT OPEN/CLOSE PARAMETERS"},
    {47, "WRITE TO READONLY FILE"},
    {48, "INVALID ARGUMENT TO FORTRAN RUN-TIME LIBRARY"},
    {49, "INVALID KEY SPECIFICATION"},
    {50, "INCONSISTENT KEY CHANGE OR DUPLICATE KEY"},
    {51, "INCONSISTENT FILE ORGANIZATION"},
    {52, "SPECIFIED RECORD LOCKED"},
    {53, "NO CURRENT RECORD"},
    {54, "REWRITE ERROR"},
    {55, "DELETE ERROR"},
    {56, "UNLOCK ERROR"},
    {57, "FIND ERROR"},
    {59, "LIST-DIRECTED I/O SYNTAX ERROR"},
    {60, "INFINITE FORMAT LOOP"},
    {61, "FORMAT/VARIABLE-TYPE MISMATCH"},
    {62, "SYNTAX ERROR IN FORMAT"},
    {63, "OUTPUT CONVERSION ERROR"},
    {64, "INPUT CONVERSION ERROR"},
    {66, "OUTPUT STATEMENT OVERFLOWS RECORD"},
    {67, "INPUT STATEMENT REQUIRES TOO MUCH DATA"},
    {68, "VARIABLE FORMAT EXPRESSION VALUE ERROR"},
    {600, "ACCESS NOT ALLOWED"},
    {601, "FILE ALREADY EXISTS"},
    {602, "FILE NOT FOUND"},
    {603, "TOO MANY OPEN FILES"},
    {605, "ILLEGAL STRUCTURE FOR UNFORMATTED FILE"},
    {607, "FILE READ-ONLY OR LOCKED AGAINST WRITING"},
    {608, "NO SPACE LEFT ON DEVICE"},
    {609, "NOT A REGULAR FILE"},
    {610, "LINE TOO LONG OR NOT TEXT"},
    {611, "READ INTERRUPTED"},
    {612, "FILE NOT OPEN FOR READING OR FILE LOCKED"},
    {613, "END OF FILE ENCOUNTERED"},
    {614, "NOT A FILE TO READ LINES FROM"},
    {616, "INVALID NUMBER IN INPUT"},
};
static_assert(std::size(kIoErrorTexts) == 60);

// The seven open statuses.
enum class OpenKind { Old, Read, Append, New, Print, Scratch, Unknown };

// Case and trailing blanks do not matter, so "old  " gives Old. On false, kind is left unchanged.
bool openKindFromText(std::string_view text, OpenKind& kind) {
  static constexpr std::pair<std::string_view, OpenKind> kKinds[] = {
      {"OLD", OpenKind::Old},         {"READ", OpenKind::Read},   {"APPEND", OpenKind::Append},
      {"NEW", OpenKind::New},         {"PRINT", OpenKind::Print}, {"SCRATCH", OpenKind::Scratch},
      {"UNKNOWN", OpenKind::Unknown},
  };
  const std::string upper = ftUpperCopy(ftTrimmed(text));
  for (const auto& [name, k] : kKinds) {
    if (upper == name) {
      kind = k;
      return true;
    }
  }
  return false;
}

bool pathExists(const std::string& path) {
  // lstat looks at a link itself, so a link whose target is gone still counts as existing and can
  // be renamed.
  struct stat st{};
  return ::lstat(path.c_str(), &st) == 0;
}

void closeUnit(int lun, RioDisposition disposition, int& ios) {
  ios = 0;
  rioClose(lun, disposition, ios);
}

}  // namespace

void UXUNIT(int opt, int& lin, int& lout) {
  UtxCommon& c = utxcom();
  // 1 stores both units and 2 hands them back. Another value changes nothing, so the caller's
  // variables keep what they held.
  if (opt == 1) {
    c.stdInUnit = lin;
    c.stdOutUnit = lout;
  } else if (opt == 2) {
    lin = c.stdInUnit;
    lout = c.stdOutUnit;
  }
}

void UXCAT3(std::string_view prefix, std::string_view name, std::string_view ext, FText file,
            int& status) {
  // The target is blanked before the parts are read, so none of them may lie in file. Trailing
  // blanks of each part are dropped: "DIR/  ", "A " and ".DAT" give "DIR/A.DAT".
  ftBlank(file);
  status = 0;
  std::size_t pos = 0;
  for (std::string_view part : {prefix, name, ext}) {
    part = part.substr(0, static_cast<std::size_t>(UXLENT(part)));
    if (part.size() > file.size() - pos) {
      // A name cut at the end of its field would open some other file.
      ftBlank(file);
      status = kUxNameTooLong;
      return;
    }
    std::copy(part.begin(), part.end(), file.begin() + static_cast<std::ptrdiff_t>(pos));
    pos += part.size();
  }
}

namespace {

// Joins the name, reads form and status, makes way for a new file if needed, then opens and
// positions the unit. The texts are checked before the move, so a bad keyword moves no file aside.
// ios holds the first failure.
void openUnit(int lun, std::string_view prefix, std::string_view name, std::string_view ext,
              std::string_view status, std::string_view form, bool regularOnly, int& ios) {
  FixedText<kUxFileNameLength> file;
  UXCAT3(prefix, name, ext, file.span(), ios);
  if (ios != 0) return;

  // FORM may carry the record length after "=": "UNFORMATTED=1024".
  std::string formText(form.substr(0, 20));
  std::int64_t recl = 0;
  if (const std::size_t eq = formText.find('='); eq != std::string::npos) {
    const std::string_view digits = ftStripped(std::string_view(formText).substr(eq + 1));
    // At most nine digits are taken, so stoll stays in range; an empty length, as in "FORMATTED=",
    // or one with a sign is refused.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos ||
        digits.size() > 9) {
      ios = kIoKeywordValueError;
      return;
    }
    recl = std::stoll(std::string(digits));
    formText.resize(eq);
  }
  if (ftEqual(formText, "IEEE-UNFORMATTED")) formText = "UNFORMATTED";

  RioOpenSpec opening;
  rioFormFromText(formText, opening.form, ios);
  if (ios != 0) return;
  OpenKind kind{};
  if (!openKindFromText(status, kind)) {
    ios = kUxBadStatus;
    return;
  }
  opening.access = RioAccess::Sequential;
  opening.recl = recl;
  const std::string fileName = file.str();
  opening.file = fileName;
  switch (kind) {
    case OpenKind::Old:
      opening.status = RioStatus::Old;
      break;
    case OpenKind::Read:
      opening.status = RioStatus::Old;
      opening.readOnly = true;
      break;
    case OpenKind::Append:
      opening.status = RioStatus::Old;
      opening.append = true;
      break;
    case OpenKind::New:
    case OpenKind::Print:
      // Emptied first, so that text left from an earlier open is not taken for the cause of this
      // one's failure.
      utxcom().moveAsideFailure.clear();
      // A folder of the name is the user's, never moved aside: the file
      // is refused, saying so.
      if (struct stat st {}; !fileName.empty() && ::stat(fileName.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        utxcom().moveAsideFailure = fileName + " is a folder.";
        ios = kIoNotRegularFile;
        return;
      }
      if (!fileName.empty()) {
        int renameIos = 0;
        // A missing old file gives kUxRenameMissing, the plain case of nothing to move, and the
        // open goes on. An earlier .bak is replaced, so one former copy is kept.
        UXRENM(fileName, fileName + ".bak", renameIos);
        // Taken at once, because building the message below may change errno.
        const int moveError = errno;
        // The old file stays where it is, so the open would fail as "file
        // already exists", which hides the cause: the failure reported is
        // the move's.
        if (renameIos == -1) {
          utxcom().moveAsideFailure =
              fileName + " cannot be moved to " + fileName + ".bak: " + std::strerror(moveError);
          ios = rioStatusOfErrno(moveError, kIoOpenFailure);
          return;
        }
      }
      opening.status = RioStatus::New;
      break;
    case OpenKind::Scratch:
      opening.status = RioStatus::Scratch;
      opening.file = {};
      break;
    case OpenKind::Unknown:
      opening.status = RioStatus::Unknown;
      break;
  }
  opening.regularOnly = regularOnly;
  ios = 0;
  rioOpen(lun, opening, ios);
  // An appended file has to stay at its end; the others start at the first record, and a failing
  // rewind becomes the result.
  if (ios == 0 && kind != OpenKind::Append) rioRewind(lun, ios);
}

}  // namespace

void UXOPEN(int lun, std::string_view prefix, std::string_view name, std::string_view ext,
            std::string_view status, std::string_view form, int& ios) {
  openUnit(lun, prefix, name, ext, status, form, false, ios);
}

void uxOpenDataFile(int lun, std::string_view prefix, std::string_view name, std::string_view ext,
                    std::string_view form, int& ios) {
  // The READ status makes the file read-only and requires it to exist; unlike UXOPEN, this call
  // also sets regularOnly for the open.
  openUnit(lun, prefix, name, ext, "READ", form, true, ios);
}

// The three names do the same: close the unit and keep the file. closeUnit sets ios to 0 first, so
// an old status in the caller's variable does not survive.
void UXCLOS(int lun, int& ios) { closeUnit(lun, RioDisposition::Keep, ios); }
void UXCLSE(int lun, int& ios) { closeUnit(lun, RioDisposition::Keep, ios); }
void UXCLSD(int lun, int& ios) { closeUnit(lun, RioDisposition::Keep, ios); }

void UXCLSD(int lun, std::string_view disposition, int& ios) {
  if (ftEqualNoCase(disposition, "DELETE")) {
    closeUnit(lun, RioDisposition::Delete, ios);
  } else if (ftEqualNoCase(disposition, "KEEP")) {
    closeUnit(lun, RioDisposition::Keep, ios);
  } else {
    ios = kUxBadStatus;
  }
}

void UXPGIO(std::string_view op, int lun, int irec, std::span<std::int32_t> buf, int nwords,
            int& ios) {
  const bool write = ftEqual(op, "W");
  if (!write && !ftEqual(op, "R")) {
    ios = kUxBadPageOp;
    return;
  }
  // A count below 1 transfers no words; a count beyond the buffer is refused before the unit is
  // touched.
  const std::size_t n = nwords < 1 ? 0 : static_cast<std::size_t>(nwords);
  if (n > buf.size()) {
    ios = kUxBadArgument;
    return;
  }
  const std::int64_t rec = irec;
  ios = 0;
  if (write) {
    rioWriteRec(lun, rec, std::as_bytes(buf.first(n)), ios);
  } else {
    rioReadRec(lun, rec, std::as_writable_bytes(buf.first(n)), ios);
    // End of file gets the page routine's own status; other read statuses pass through as they
    // are.
    if (ios == kIoEndOfFile) ios = kUxPageEof;
  }
}

void UXRENM(std::string_view oldName, std::string_view newName, int& ios) {
  // Padding of a fixed-length field would otherwise become part of the file name. The lengths are
  // tested after it is gone, so a short name in a long field passes.
  oldName = oldName.substr(0, static_cast<std::size_t>(UXLENT(oldName)));
  newName = newName.substr(0, static_cast<std::size_t>(UXLENT(newName)));
  if (oldName.size() > kUxFileNameLength || newName.size() > kUxFileNameLength) {
    ios = kUxRenameTooLong;
    return;
  }
  UXCREN(oldName, newName, ios);
}

void UXCREN(std::string_view oldName, std::string_view newName, int& ios) {
  const std::string from(oldName);
  const std::string to(newName);
  // Separates a missing file from a rename that fails, which gives -1; openUnit treats the two
  // differently.
  if (!pathExists(from)) {
    ios = kUxRenameMissing;
    return;
  }
  // rename() replaces an existing target in one step.
  ios = std::rename(from.c_str(), to.c_str()) == 0 ? 0 : -1;
}

void UXIOER(int ios, FText text) {
  ftBlank(text);
  // Numbers are compared as six-character text, and the same text heads the message: 29 gives four
  // blanks and "29:FILE NOT FOUND". A number too wide for the field turns into asterisks and falls
  // through to the general text.
  const std::string key = rioEditInt(ios, 6);  // asterisks match no number
  for (const IoErrorText& e : kIoErrorTexts) {
    if (rioEditInt(e.number, 6) == key) {
      ftAssign(text, key + ":" + std::string(e.text));
      return;
    }
  }
  ftAssign(text, "OPERATING SYSTEM MESSAGE NO.:");
  // The number goes to columns 31 to 36, one blank after the 29-character text. A shorter target
  // gets the text without it.
  if (text.size() >= 36) {
    const std::string number = rioEditInt(ios, 6);
    std::copy(number.begin(), number.end(), text.begin() + 30);
  }
}

int UXLENT(std::string_view text) {
  // NUL counts as padding like a blank, so text from a C buffer measures the same as a
  // blank-filled field. A text of padding alone gives 0, which makes the substr calls above yield
  // an empty name.
  std::size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
  return static_cast<int>(n);
}

int UXNBLK(std::string_view text) {
  // The position counts from 1, so "  AB" gives 3, and a text that is empty or holds padding alone
  // gives -1.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] != ' ' && text[i] != '\0') return static_cast<int>(i + 1);
  return -1;
}

void UXUPCS(FText text) { ftUpper(text); }

void UXFLDI(FText text, int i1, int i2, int ival) {
  // Only a field that lies inside TEXT is written.
  if (i1 < 1 || i2 < i1 || static_cast<std::size_t>(i2) > text.size()) return;
  // i1 and i2 count from 1 and both belong to the field: 3 and 6 give width 4, and 42 is written
  // as two blanks and 42.
  const std::size_t width = static_cast<std::size_t>(i2 - i1 + 1);
  FText field = text.subspan(static_cast<std::size_t>(i1 - 1), width);
  const std::string value = rioEditInt(ival, static_cast<int>(width));
  std::copy(value.begin(), value.end(), field.begin());
}

void UXPACK(std::span<std::int32_t> iwords, std::string_view text, int nwords) {
  const std::size_t n = std::min(iwords.size(), nwords < 0 ? std::size_t{0} : static_cast<std::size_t>(nwords));
  for (std::size_t k = 0; k < n; ++k) {
    std::uint32_t word = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const std::size_t i = 4 * k + j;
      // Where the text runs out, blanks fill the word, and the first character ends up in the
      // highest byte: "AB" gives 0x41422020. The mask keeps seven bits of each character.
      const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
      word = (word << 8) | (c & 127u);
    }
    iwords[k] = static_cast<std::int32_t>(word);
  }
}

void UXUNPK(FText text, std::span<const std::int32_t> iwords, int nwords) {
  ftBlank(text);
  // Rounded up, so five characters take two words; the last is used in part, which the test on i
  // below allows for. Characters beyond the words given stay blank.
  const std::size_t groups = (text.size() + 3) / 4;
  std::size_t n = std::min(groups, nwords < 0 ? std::size_t{0} : static_cast<std::size_t>(nwords));
  n = std::min(n, iwords.size());
  for (std::size_t k = 0; k < n; ++k) {
    const auto word = static_cast<std::uint32_t>(iwords[k]);
    for (std::size_t j = 0; j < 4; ++j) {
      const std::size_t i = 4 * k + j;
      // Shifts of 24, 16, 8 and 0 take the characters out in the order UXPACK put them in,
      // whatever the byte order of the machine. All eight bits are kept.
      if (i < text.size()) text[i] = static_cast<char>((word >> (8 * (3 - j))) & 0xFFu);
    }
  }
}

}  // namespace liskavor
