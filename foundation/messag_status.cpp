// MESSAG: the last status reported by a routine, and the interface for the
// interface modules.
#include <string>

#include "foundation/messag.h"

namespace liskavor {

namespace {

// A record-I/O logical counts as true when its lowest bit is set.
bool statusPrintingOn() { return (msgcom().statusPrinting & 1) != 0; }

// " set by ROUTINE in MODULE", each part only when it is not blank.
void appendOrigin(std::string_view module, std::string_view routine) {
  if (!ftTrimmed(routine).empty()) {
    MSGAPT(1, "set by");
    MSGAPT(1, routine);
  }
  if (!ftTrimmed(module).empty()) {
    MSGAPT(1, "in");
    MSGAPT(1, module);
  }
}

// A null becomes one blank, which trims to nothing, so appendOrigin and MSGTRC leave that part
// out.
std::string_view orBlank(NullableText text) { return text.null() ? std::string_view(" ") : text.view(); }

}  // namespace

// With printing on, code 7 and severity 2 compose "ERROR (status 7) set by R in M". The text only
// joins the buffer and waits for a later MSGUSE or MSGSTU to issue it.
void MSGSTS(std::string_view module, std::string_view routine, int code, int severity) {
  if (statusPrintingOn()) {
    switch (severity) {
      case kMsgStatusError: MSGPUT("ERROR (status"); break;
      case kMsgStatusWarning: MSGPUT("WARNING(status"); break;
      case kMsgStatusOk: MSGPUT("OK (status"); break;
      default: MSGPUT("UNKNOWN (status"); break;
    }
    MSGAPI(1, code);
    MSGAPT(0, ")");
    appendOrigin(module, routine);
  }
  // The status is kept whether or not printing is on, and an unknown severity is stored unchanged.
  MsgCom& com = msgcom();
  com.statusCode = code;
  com.statusSeverity = severity;
  com.statusModule = module;
  com.statusRoutine = routine;
}

void MSGSTA(int& code, int& severity) {
  code = msgcom().statusCode;
  severity = msgcom().statusSeverity;
}

void MSGSTN(FText module, FText routine) {
  ftAssign(module, msgcom().statusModule.view());
  ftAssign(routine, msgcom().statusRoutine.view());
}

void MSGSTC() {
  MsgCom& com = msgcom();
  com.statusCode = 0;
  com.statusSeverity = kMsgStatusOk;
  com.statusModule = "";
  com.statusRoutine = "";
}

// Turns the status into an ISEV; adding 100 keeps the severity but raises the message class by
// 100. With IERR 4 and MSTARU at least 4, an error gives 104 (class 102) up to mode 2, and 4
// (class 2) from mode 3. A severity that is neither error nor warning is issued as OK.
void MSGSTU(int mode) {
  const MsgCom& com = msgcom();
  int isev = 0;
  if (com.statusSeverity == kMsgStatusError)
    isev = mode <= 2 ? com.ierr + 100 : com.ierr;
  else if (com.statusSeverity == kMsgStatusWarning)
    isev = mode <= 1 ? com.iwar + 100 : com.iwar;
  else
    isev = mode == 0 ? 100 : 0;
  // Mode -1 drops the composed lines unseen, but the status is still cleared below.
  if (mode == -1)
    MSGCLR();
  else
    MSGUSE(isev);
  // Must come last, since ISEV is derived from the status.
  MSGSTC();
}

bool MSGSER() { return msgcom().statusSeverity == kMsgStatusError; }

void MSGSTP(std::string_view option, int value) {
  const std::string_view opt = ftTrimmed(option);
  // Stored whole, though only the lowest bit counts: 3 switches printing on, 2 leaves it off.
  if (opt == "S" || opt == "s") msgcom().statusPrinting = value;
}

void MSGSTG(std::string_view option, int& value) {
  const std::string_view opt = ftTrimmed(option);
  // For other options VALUE keeps what the caller put there.
  if (opt == "S" || opt == "s") value = msgcom().statusPrinting;
}

void MSGTRC(std::string_view module, std::string_view routine, std::string_view text) {
  if (!statusPrintingOn()) return;
  MSGPUT("TRACE:");
  if (!ftTrimmed(text).empty()) MSGAPT(1, text);
  appendOrigin(module, routine);
}

// ---- Interface for the interface modules ---------------------------------

void MsgIssueStatus(int mode) { MSGSTU(mode); }

int MsgStatusSeverity() { return msgcom().statusSeverity; }

int MsgStatusCode() { return msgcom().statusCode; }

// Unknown severities count as not OK here, yet not as errors in MsgStatusIsError.
bool MsgStatusNotOk() { return msgcom().statusSeverity != kMsgStatusOk; }

bool MsgStatusIsError() { return msgcom().statusSeverity == kMsgStatusError; }

void MsgSetStatus(NullableText module, NullableText routine, int code, int severity) {
  MSGSTS(orBlank(module), orBlank(routine), code, severity);
}

void MsgTrace(NullableText module, NullableText routine, NullableText text) {
  MSGTRC(orBlank(module), orBlank(routine), orBlank(text));
}

void MsgAppendInt(int n, int value) { MSGAPI(n, value); }

void MsgAppendText(int n, NullableText text) {
  // Even an empty text would make MSGAPT start a line in an empty buffer.
  if (text.null() || text.view().empty()) return;
  MSGAPT(n, text.view());
}

void MsgPut(NullableText text) {
  // MSGPUT would add an empty line for an empty text; a text of blanks still adds one.
  if (text.null() || text.view().empty()) return;
  MSGPUT(text.view());
}

}  // namespace liskavor
