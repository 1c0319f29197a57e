// MESSAG: set-up, composing, fields and issuing of messages.
#include "foundation/messag.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "foundation/lexlib.h"
#include "foundation/outsink.h"
#include "foundation/utxlib.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

MsgCom gMsgCom;

MsgCom& state() { return gMsgCom; }

// Line I (from 1) of the buffer as a writable field of 80 characters.
FText line(int i) {
  MsgCom& com = state();
  return FText(com.buffer.data() + (i - 1) * kMsgColumns, kMsgColumns);
}

std::string_view lineView(int i) {
  const MsgCom& com = state();
  return std::string_view(com.buffer.data() + (i - 1) * kMsgColumns, kMsgColumns);
}

// Length without trailing blanks (only blanks: the composing routines that
// say "blanks" mean the blank alone).
std::size_t trimmedLength(std::string_view text) { return ftTrimmed(text).size(); }

// Length without trailing blanks and NUL characters.
std::size_t trimmedLengthNul(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
  return n;
}

// Integer right-aligned in WIDTH characters, asterisks when it does not fit.
std::string rightAligned(long long value, int width) {
  const std::string digits = std::to_string(value);
  if (width <= 0) return std::string();
  if (static_cast<int>(digits.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

// A repairable misuse: announced as not fatal, then reported.
void repairableReport(std::string_view name, std::string_view text, int value) {
  MSGERR("NO ABORT", "", 0);
  MSGERR(name, text, value);
}

void fatalReport(std::string_view name, std::string_view text, int value) {
  MSGERR(name, text, value);
}

// One record on the standard output unit, which is the message log once it
// is open. When that unit is not connected at all (after the log was
// closed), the report still reaches the user on standard error.
void writeStdOutRecord(std::string_view record) {
  int lin = 0;
  int lout = 0;
  UXUNIT(2, lin, lout);
  int ios = 0;
  rioWriteLine(lout, record, ios);
  if (ios != 0) {
    std::fwrite(record.data(), 1, record.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
  }
}

void flushStdOutUnit() {
  int lin = 0;
  int lout = 0;
  UXUNIT(2, lin, lout);
  int ios = 0;
  rioFlush(lout, ios);
}

// Step 1 of MSGPUT and MSGOPR: a full buffer is emptied with a report.
void makeRoomForLine(std::string_view routine) {
  MsgCom& com = state();
  if (com.linesUsed < kMsgLines) return;
  repairableReport(routine, "CLEARING BUFFER: TOO MANY LINES IN BUFFER:", com.linesUsed);
  MSGCLR();
}

// Adds TEXT as the next line; false when the buffer is full.
bool addLine(std::string_view text) {
  MsgCom& com = state();
  if (com.linesUsed >= kMsgLines) return false;
  ++com.linesUsed;
  ftAssign(line(com.linesUsed), text);
  return true;
}

// Writes TEXT into the buffer sequence from position FROM (1-based) over
// WIDTH characters: padded with blanks or cut.
void writeField(int from, int width, std::string_view text) {
  MsgCom& com = state();
  const int start = std::clamp(from, 1, kMsgCapacity + 1) - 1;
  const int end = std::min(start + std::max(width, 0), kMsgCapacity);
  if (end <= start) return;
  ftAssign(FText(com.buffer.data() + start, static_cast<std::size_t>(end - start)), text);
}

void fillAsterisks(int from, int width) { writeField(from, width, std::string(static_cast<std::size_t>(std::max(width, 0)), '*')); }

bool isFormatLetter(char c) { return c == '.' || c == 'E' || c == 'F' || c == 'G'; }

// The field FINDLC found, kept as a position in the sequence.
struct Field {
  bool found = false;
  int position = 0;  // 1-based in the sequence
  int width = 0;
  int decimals = 0;
  char format = ' ';
};

Field nextField() {
  Field field;
  int line = 0;
  int column = 0;
  FINDLC(line, column, field.width, field.decimals, field.format);
  if (field.format == ' ') return field;
  field.found = true;
  field.position = (line - 1) * kMsgColumns + column;
  return field;
}

// Formats a real or double value into a lettered field with the edit
// descriptor of its letter. Empty when it cannot be written so.
std::string formatReal(double value, bool isFloat, const Field& field) {
  std::string format;
  const std::string wd = std::to_string(field.width) + "." + std::to_string(field.decimals);
  switch (field.format) {
    case 'E': format = "(1PE" + wd + ")"; break;
    case 'F': format = "(F" + wd + ")"; break;
    case 'G': format = "(G" + wd + ")"; break;
    default: return std::string();
  }
  std::string out(static_cast<std::size_t>(field.width), ' ');
  int ios = 0;
  if (isFloat)
    rioWriteInternal(FText(out.data(), out.size()), format, {static_cast<float>(value)}, ios);
  else
    rioWriteInternal(FText(out.data(), out.size()), format, {value}, ios);
  if (ios != 0) return std::string();
  return out;
}

void putReal(double value, bool isFloat) {
  const Field field = nextField();
  if (!field.found) {
    if (isFloat)
      MSGAPR(1, static_cast<float>(value), "Pretty", 0);
    else
      MSGAPD(1, value, "Pretty", 0);
    return;
  }
  const std::string text = formatReal(value, isFloat, field);
  if (text.empty())
    fillAsterisks(field.position, field.width);
  else
    writeField(field.position, field.width, text);
}

// s of an ISEV, with the misuse report for an illegal negative value.
int severityOf(int isev) {
  const MsgCom& com = state();
  if (isev == kMsgIsevQuestion) return 0;
  if (isev == -1 || isev == 99) return com.lstaru;
  if (isev >= 0 && isev <= 98) return std::min(isev, com.mstaru);
  if (isev >= 100) return std::min(isev - 100, com.mstaru);
  repairableReport("MSGUSE", "ILLEGAL VALUE OF ISEV=", isev);
  return com.lstaru;
}

// MSGCLASS of an ISEV and its severity s.
int classOf(int isev, int s) {
  const MsgCom& com = state();
  if (isev == kMsgIsevQuestion) return kOutChannelQuestion;
  int cls = s < com.iwar ? 0 : (s < com.ierr ? 1 : 2);
  if (isev >= 99) cls += 100;
  return cls;
}

// Whether the message unit holds a file of our own. Units 5 and 6 start
// connected to the standard streams (the facility names them "stdin" and
// "stdout"); text flushed before the log is opened has already been shown
// there and must not appear twice.
bool logUnitIsFile(int unit) {
  const RioUnitInfo info = rioInquire(unit);
  return info.open && !info.file.empty() && info.file != "stdout" && info.file != "stdin";
}

// A log that cannot be written (a full disk, a file-size limit) is
// reported once, on the screen, and written no more: what it misses has
// been shown there. It is a copy of the screen, not the model's data, so
// the command in progress goes on and the session ends as it would have.
// The report waits for the end of the output it interrupted (the other
// lines of a message told in parts), and names the system's reason in the
// system's words, as every other failed write does.
void logWriteFailed(int ios) {
  MsgCom& com = state();
  com.logFailed = true;
  std::string why;
  if (const int error = rioSystemErrorOf(ios); error != 0) {
    why = std::strerror(error);
  } else {
    std::array<char, 80> reason;
    UXIOER(ios, FText(reason));
    why = ftTrimmed(std::string_view(reason.data(), reason.size()));
  }
  com.logFailure = "Cannot write the message log " + rioInquire(com.messageUnit).file + ": " + why;
}

[[noreturn]] void stopProgram() {
  UXCLRF();
  WINDUP();
  WALK();
  UXEXIT(1);
}

}  // namespace

MsgCom& msgcom() { return state(); }

void msgcomReset() { state() = MsgCom(); }

// ---- Setting up and controlling ------------------------------------------

void MESSAG(int unit, int& nstars, int& mstaru) {
  MsgCom& com = state();
  if (mstaru > kMsgMaxSeverity) {
    repairableReport("MESSAG", "MSTARU TOO LARGE. MAX VALUE USED:", kMsgMaxSeverity);
    mstaru = kMsgMaxSeverity;
  }
  // A negative highest severity would index the counters below their start.
  if (mstaru < 0) mstaru = 0;
  if (nstars < mstaru) {
    repairableReport("MESSAG", "NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:", mstaru);
    nstars = mstaru;
  }
  com.nstars = nstars;
  com.mstaru = mstaru;
  com.messageUnit = unit;
  com.lines = kMsgLines;
  com.columns = kMsgColumns;
  com.capacity = kMsgCapacity;
  MSGCLR();
  com.lstaru = 0;
  MSGLVL("RESET", 0);
  MSGSEV(4, 2);
  MSGICK(0);
}

void MSGDSU(int lstaru) {
  MsgCom& com = state();
  if (lstaru >= 0 && lstaru <= com.mstaru) {
    com.lstaru = lstaru;
    return;
  }
  com.lstaru = std::clamp(lstaru, 0, com.mstaru);
  repairableReport("MSGDSU", "ILLEGAL VALUE OF LSTARU. USING:", com.lstaru);
}

void MSGSEV(int ierr, int iwar) {
  MsgCom& com = state();
  if (iwar < ierr) {
    com.ierr = ierr;
    com.iwar = iwar;
    return;
  }
  repairableReport("MSGSEV", "CALL IGNORED: IWAR MUST BE < IERR. IERR:", ierr);
}

void MSGLVL(std::string_view option, int level) {
  MsgCom& com = state();
  const std::string_view opt = ftTrimmed(option);
  const int top = std::min(level, com.mstaru);
  if (opt == "OFF") {
    for (int s = 0; s <= top; ++s) ++com.suppression[static_cast<std::size_t>(s)];
  } else if (opt == "ON") {
    for (int s = 0; s <= top; ++s) {
      int& counter = com.suppression[static_cast<std::size_t>(s)];
      if (counter == 0) {
        repairableReport("MSGLVL", "ILLEGAL \"ON: CALL. LEVEL=", level);
        return;
      }
      --counter;
    }
  } else if (opt == "RESET") {
    com.suppression.fill(0);
  } else {
    fatalReport("MSGLVL", "ILLEGAL VALUE OF OPTION = " + std::string(option), 0);
  }
}

void MSGICK(int flag) {
  MsgCom& com = state();
  if (flag == 0) {
    com.initialised = true;
    return;
  }
  if (!com.initialised) fatalReport("MSGICK", "MESSAG HAS NOT BEEN INITIALISED", 0);
}

void MSGCLR() {
  MsgCom& com = state();
  com.linesUsed = 0;
  com.fieldScan = 1;
  // Lines beyond those used are searched for fields too; a field left over
  // from an earlier message would swallow a value meant for the next one.
  com.buffer.fill(' ');
}

// ---- Composing ---------------------------------------------------------------

void MSGPUT(std::string_view text) {
  MSGICK(1);
  makeRoomForLine("MSGPUT");
  const std::size_t length = trimmedLength(text);
  if (length <= static_cast<std::size_t>(kMsgColumns)) {
    addLine(text.substr(0, length));
    return;
  }
  // Continued lines: up to 78 characters and " &", then "& " with up to 76
  // and " &", until the rest fits behind "& ". A piece ends at its last
  // blank (kept, so that the lines joined give the text back), so that no
  // word is split; a word longer than the room is cut at its end.
  std::string_view rest = text.substr(0, length);
  const auto piece = [&rest](std::size_t room) {
    const std::size_t blank = rest.find_last_of(' ', room - 1);
    return blank != std::string_view::npos && blank > 0 ? blank + 1 : room;
  };
  std::size_t n = piece(78);
  if (!addLine(std::string(rest.substr(0, n)) + " &")) return;
  rest.remove_prefix(n);
  while (rest.size() > 78) {
    n = piece(76);
    if (!addLine("& " + std::string(rest.substr(0, n)) + " &")) return;
    rest.remove_prefix(n);
  }
  addLine("& " + std::string(rest));
}

void MSGAPT(int n, std::string_view text) {
  MSGICK(1);
  MsgCom& com = state();
  if (com.linesUsed == 0) {
    com.linesUsed = 1;
    ftBlank(line(1));
  }
  const int t = static_cast<int>(trimmedLengthNul(text));
  if (t == 0) return;
  const std::string_view current = lineView(com.linesUsed);
  const int begin = LXLENT(current) + std::max(n, 0) + 1;
  const int limit = 78 - com.nstars;  // the line must still fit behind the stars
  FText target = line(com.linesUsed);
  if (begin + t - 1 <= limit) {
    std::copy_n(text.data(), t, target.data() + (begin - 1));
    return;
  }
  if (begin <= limit) {
    for (int k = limit - begin + 1; k >= 1; --k) {
      if (text[static_cast<std::size_t>(k - 1)] != ' ') continue;
      std::copy_n(text.data(), k, target.data() + (begin - 1));
      MSGPUT(text.substr(static_cast<std::size_t>(k), static_cast<std::size_t>(t - k)));
      return;
    }
  }
  MSGPUT(text.substr(0, static_cast<std::size_t>(t)));
}

void MSGAPI(int n, int value) {
  MSGICK(1);
  MSGAPT(n, std::to_string(value));
}

void MSGAPR(int n, float value, std::string_view format, int digits) {
  MSGICK(1);
  std::array<char, 30> text;
  int length = 0;
  LXRTXT(value, "Left", format, digits, FText(text), static_cast<int>(text.size()), length);
  MSGAPT(n, std::string_view(text.data(), static_cast<std::size_t>(std::clamp(length, 0, 30))));
}

void MSGAPD(int n, double value, std::string_view format, int digits) {
  MSGICK(1);
  std::array<char, 30> text;
  int length = 0;
  LXDTXT(value, "Left", format, digits, FText(text), static_cast<int>(text.size()), length);
  MSGAPT(n, std::string_view(text.data(), static_cast<std::size_t>(std::clamp(length, 0, 30))));
}

void FINDLC(int& line, int& column, int& width, int& decimals, char& format) {
  MsgCom& com = state();
  const auto& seq = com.buffer;
  const auto at = [&seq](int j) { return seq[static_cast<std::size_t>(j - 1)]; };
  const int start = std::max(com.fieldScan, 1);
  int j = start;
  for (; j <= kMsgCapacity; ++j) {
    const char c = at(j);
    if (c == '$') break;
    if (isFormatLetter(c) && j < kMsgCapacity && at(j + 1) == '$') break;
  }
  if (j > kMsgCapacity) {
    repairableReport("FINDLC", "$$ FIELD NOT FOUND, J=", start);
    format = ' ';
    return;
  }
  line = (j - 1) / kMsgColumns + 1;
  column = (j - 1) % kMsgColumns + 1;
  int k = j;
  while (k <= kMsgCapacity && at(k) == '$') ++k;
  // k: the first character after the first run (the letter of a field that
  // begins with its letter).
  if (k <= kMsgCapacity && isFormatLetter(at(k))) {
    format = at(k) == '.' ? 'F' : at(k);
    int m = k + 1;
    while (m <= kMsgCapacity && at(m) == '$') ++m;
    decimals = m - k - 1;
    width = m - j;
    com.fieldScan = m;
    if (m <= kMsgCapacity && isFormatLetter(at(m)))
      fatalReport("FINDLC", "$$ FIELD MAY NOT END WITH . E F G", 0);
    return;
  }
  format = 'I';
  width = k - j;
  decimals = 0;
  com.fieldScan = k;
}

void MSGPTI(int value) {
  const int copy = value;
  MSGIFD(copy);
}

void MSGIFD(int value) {
  const Field field = nextField();
  if (!field.found) {
    MSGAPI(1, value);
    return;
  }
  writeField(field.position, field.width, rightAligned(value, field.width));
}

void MSGPTS(std::string_view text) {
  const Field field = nextField();
  if (!field.found) {
    MSGAPT(1, text);
    return;
  }
  const std::string_view trimmed = ftTrimmed(text);
  if (static_cast<int>(trimmed.size()) > field.width)
    fillAsterisks(field.position, field.width);
  else
    writeField(field.position, field.width, trimmed);
}

void MSGPTR(float value) { putReal(value, true); }

void MSGPTD(double value) { putReal(value, false); }

void MSGOPR(int ios) {
  makeRoomForLine("MSGOPR");
  std::array<char, kMsgColumns> text;
  UXIOER(ios, FText(text));
  addLine(std::string_view(text.data(), text.size()));
}

void MSGPOP(FText text, int& length) {
  MsgCom& com = state();
  if (com.linesUsed == 0) {
    ftBlank(text);
    length = -1;
    return;
  }
  ftAssign(text, lineView(1));
  length = static_cast<int>(trimmedLength(lineView(1)));
  std::copy(com.buffer.begin() + kMsgColumns, com.buffer.end(), com.buffer.begin());
  std::fill(com.buffer.end() - kMsgColumns, com.buffer.end(), ' ');
  --com.linesUsed;
  com.fieldScan = std::max(com.fieldScan - kMsgColumns, 1);
}

// ---- Issuing -----------------------------------------------------------------

void MSGUSE(int isev) {
  MsgCom& com = state();
  const int s = severityOf(isev);
  const int cls = classOf(isev, s);
  if (com.suppression[static_cast<std::size_t>(s)] > 0 || com.linesUsed == 0) {
    MSGCLR();
    return;
  }
  for (int i = 1; i <= com.linesUsed; ++i) {
    std::string out;
    const std::string_view text = ftTrimmed(lineView(i));
    if (i == 1) {
      out.assign(static_cast<std::size_t>(com.nstars - s), ' ');
      out.append(static_cast<std::size_t>(s), '*');
      out += ' ';
      out += text.empty() ? std::string_view(" ") : text;
    } else {
      out.assign(static_cast<std::size_t>(com.nstars + 1), ' ');
      out += text;
    }
    outputSink().messageLine(-1, -1, out);
  }
  outputSink().messageLine(cls, -1, " ");
  MSGCLR();
}

void MSGLOG(std::string_view text, int length) {
  const MsgCom& com = state();
  if (com.messageUnit < 1 || com.logFailed) return;
  if (!logUnitIsFile(com.messageUnit)) return;
  text = text.substr(0, static_cast<std::size_t>(std::clamp<long long>(length, 0, static_cast<long long>(text.size()))));
  text = text.substr(0, trimmedLengthNul(text));
  int ios = 0;
  while (!text.empty() && ios == 0) {
    const std::size_t nl = text.find('\n');
    const std::string_view record = text.substr(0, nl);
    rioWriteLine(com.messageUnit, record.empty() ? std::string_view(" ") : record, ios);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  // The log is what survives a crash: push every text out at once.
  if (ios == 0) rioFlush(com.messageUnit, ios);
  if (ios != 0) logWriteFailed(ios);
}

void msgTellLogFailure() {
  MsgCom& com = state();
  if (com.logFailure.empty()) return;
  const std::string report = std::exchange(com.logFailure, std::string());
  outputSink().messageLine(-1, -1, report);
  outputSink().messageLine(-1, -1, "The log is written no more; messages are shown on the screen only.");
  outputSink().messageLine(kOutChannelError, -1, " ");
}

void MSGSYS(std::string_view name) {
  MsgCom& com = state();
  const std::string stars(static_cast<std::size_t>(com.nstars), '*');
  outputSink().messageLine(-1, -1, stars + " SYSTEM ERROR IN ROUTINE: " + std::string(ftTrimmed(name)) + " " + stars);
  for (int i = 1; i <= com.linesUsed; ++i)
    outputSink().messageLine(-1, -1, std::string(static_cast<std::size_t>(com.nstars + 1), ' ') + std::string(ftTrimmed(lineView(i))));
  outputSink().messageLine(-1, -1, "");
  outputSink().messageLine(kOutChannelError, -1, " ");
  MSGCLR();
  stopProgram();
}

void MSGERR(std::string_view name, std::string_view text, int value) {
  MsgCom& com = state();
  if (ftTrimmed(name) == "NO ABORT") {
    com.abortNext = false;
    return;
  }
  writeStdOutRecord("***** ILLEGAL USE OF \"MESSAG\" MODULE *****");
  writeStdOutRecord("      SUBROUTINE: " + std::string(ftTrimmed(name)));
  writeStdOutRecord("      " + std::string(text) + " " + rightAligned(value, 8));
  if (com.linesUsed == 0) {
    writeStdOutRecord("      MESSAGE BUFFER IS EMPTY.");
  } else {
    writeStdOutRecord("      CONTENTS OF MESSAGE BUFFER:");
    for (int i = 1; i <= com.linesUsed; ++i) {
      const std::string_view l = ftTrimmed(lineView(i));
      writeStdOutRecord(l.empty() ? std::string(" ") : "      " + std::string(l));
    }
  }
  writeStdOutRecord(" ");
  flushStdOutUnit();
  const bool fatal = com.abortNext;
  com.abortNext = true;
  if (fatal) stopProgram();
}

}  // namespace liskavor
