// MESSAG, the message module: the program's single way of telling the user
// something.
//
// Record-I/O code composes a message line by line in the module's buffer of
// 24 lines of 80 characters, fills numbers and texts into placeholder fields
// written as runs of "$", and issues the buffer with a severity:
//
//   MSGPUT("S/R PCINIT, Call to $$$$$$, Status = $$$$$");
//   MSGPTS("RKDBFO");
//   MSGPTI(status);
//   MSGUSE(2);                       //    ** S/R PCINIT, Call to RKDBFO, ...
//
// A field is a run of "$", optionally followed by a format letter ("."/"F"
// fixed, "E" scientific, "G" general) and a run of "$" giving the decimals;
// its width counts every character, the letter included. A value that does
// not fit fills the field with "*".
//
// The module hands the lines of an issued message to the output sink
// (outsink.h); the user interface's sink shows them and copies them into the
// message log through MSGLOG. It also keeps the last status reported by a routine,
// reports its own misuse with a banner (fatal unless repairable) and stops
// the program on a system error (MSGSYS).
#pragma once

#include <array>
#include <string_view>

#include "platform/ftext.h"
#include "foundation/lexlib.h"

namespace liskavor {

inline constexpr int kMsgLines = 24;
inline constexpr int kMsgColumns = 80;
inline constexpr int kMsgCapacity = kMsgLines * kMsgColumns;
// Highest severity the module accepts at all (MSTARU is clamped to it).
inline constexpr int kMsgMaxSeverity = 10;

// Severities of the last status.
inline constexpr int kMsgStatusOk = 0;
inline constexpr int kMsgStatusWarning = 1;
inline constexpr int kMsgStatusError = 2;

// ISEV that makes a message a question or help text (class 110).
inline constexpr int kMsgIsevQuestion = -100;

// MSGCOM, the module's state.
struct MsgCom {
  int messageUnit = 6;          // the message log's unit; MSGLOG writes there
  int lines = kMsgLines;
  int columns = kMsgColumns;
  int capacity = kMsgCapacity;
  int linesUsed = 0;            // 0..24
  int fieldScan = 1;            // 1..1921: where the next field search starts
  int nstars = 5;               // NSTARS: width of the star field
  int mstaru = 2;               // MSTARU: highest severity
  int lstaru = 2;               // LSTARU: default severity
  std::array<int, kMsgMaxSeverity + 1> suppression{};  // per severity 0..MSTARU
  int iwar = 2;                 // severity below IWAR: information
  int ierr = 4;                 // below IERR: warning, else error
  bool initialised = false;
  bool abortNext = true;        // next misuse report is fatal
  // The log could not be written: it is written no more, and the user was
  // told once. The log is a copy of the screen, which still shows every
  // message: its failure refuses no command and fails no session.
  bool logFailed = false;
  // Its report, until the output that the failure interrupted is complete
  // (msgTellLogFailure): said at once it would split a message in two.
  std::string logFailure;
  // The 24 lines one after the other: fields are searched through the lines
  // as one sequence, so the buffer is kept as one.
  std::array<char, kMsgCapacity> buffer;

  // The last status.
  int statusCode = 0;
  int statusSeverity = kMsgStatusOk;
  FixedText<40> statusModule;
  FixedText<40> statusRoutine;
  int statusPrinting = 0;       // logical switch; nothing in the program sets it

  MsgCom() { buffer.fill(' '); }
};

MsgCom& msgcom();
// Back to the state before MESSAG ran (tests).
void msgcomReset();

// ---- Setting up and controlling ------------------------------------------

// Initialises the module; NSTARS and MSTARU are corrected in place when they
// do not fit.
void MESSAG(int unit, int& nstars, int& mstaru);
// Default severity (clamped into 0..MSTARU with a report).
void MSGDSU(int lstaru);
// Class thresholds; ignored with a report unless IWAR < IERR.
void MSGSEV(int ierr, int iwar);
// "OFF", "ON" or "RESET" of the suppression counters of severities
// 0..LEVEL (a LEVEL above MSTARU counts as MSTARU).
void MSGLVL(std::string_view option, int level);
// 0 marks the module initialised; any other value checks that it is.
void MSGICK(int flag);
// Empties the buffer.
void MSGCLR();

// ---- Composing and issuing -----------------------------------------------

void MSGPUT(std::string_view text);
void MSGAPT(int n, std::string_view text);
void MSGAPI(int n, int value);
void MSGAPR(int n, float value, std::string_view format, int digits);
void MSGAPD(int n, double value, std::string_view format, int digits);
void MSGPTI(int value);
void MSGIFD(int value);
void MSGPTS(std::string_view text);
void MSGPTR(float value);
void MSGPTD(double value);
// The next field: its line and column (from 1), width, decimals and format
// letter ('I' without a letter, 'E', 'F' or 'G'; a blank when none is left).
void FINDLC(int& line, int& column, int& width, int& decimals, char& format);
// Appends the text of the record-I/O status IOS as a new line.
void MSGOPR(int ios);
// Takes the first line out of the buffer; LENGTH -1 when there is none.
void MSGPOP(FText text, int& length);
// Issues the buffer with the severity argument ISEV and empties it.
void MSGUSE(int isev);
// Copies a text the user interface has shown into the message log.
void MSGLOG(std::string_view text, int length);
// Says the failure of the message log that MSGLOG met, once, when it has
// not been said: the user interface calls this before it asks for the
// next input, and the end of the process before it ends.
void msgTellLogFailure();
// Reports a system error in the routine NAME and ends the process.
[[noreturn]] void MSGSYS(std::string_view name);
// The misuse report; NAME "NO ABORT" makes the next report not fatal.
void MSGERR(std::string_view name, std::string_view text, int value);

// ---- Last status ---------------------------------------------------------

void MSGSTS(std::string_view module, std::string_view routine, int code, int severity);
void MSGSTA(int& code, int& severity);
void MSGSTN(FText module, FText routine);
void MSGSTC();
void MSGSTU(int mode);
bool MSGSER();
void MSGSTP(std::string_view option, int value);
void MSGSTG(std::string_view option, int& value);
void MSGTRC(std::string_view module, std::string_view routine, std::string_view text);

// ---- Interface for the interface modules ---------------------------------

void MsgIssueStatus(int mode);
int MsgStatusSeverity();
int MsgStatusCode();
bool MsgStatusNotOk();
bool MsgStatusIsError();
void MsgSetStatus(NullableText module, NullableText routine, int code, int severity);
void MsgTrace(NullableText module, NullableText routine, NullableText text);
void MsgAppendInt(int n, int value);
void MsgAppendText(int n, NullableText text);
void MsgPut(NullableText text);

}  // namespace liskavor
