#include "foundation/outsink.h"

#include <algorithm>

#include "foundation/messag.h"

namespace liskavor {

namespace {

// The sink's one state: the installed sink, and the plain sink's streams and
// the text it has not issued yet (message and output lines share it, as they
// share one queue in the user interface).
struct OutSinkCom {
  OutputSink sink;
  std::FILE* out = nullptr;  // null: stdout
  std::FILE* err = nullptr;  // null: stderr
  std::string pending;
};

OutSinkCom gSink;

// Trailing blanks, line ends and NULs go; a line end is added by the caller.
std::string_view withoutTrailingSpace(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0) {
    const char c = text[n - 1];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r' && c != '\0') break;
    --n;
  }
  return text.substr(0, n);
}

std::FILE* streamOf(int channel) {
  const bool error = channel == 2 || channel == kOutChannelError;
  if (error) return gSink.err != nullptr ? gSink.err : stderr;
  return gSink.out != nullptr ? gSink.out : stdout;
}

void write(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

void appendLine(std::string_view text) {
  gSink.pending += withoutTrailingSpace(text);
  gSink.pending += '\n';
}

// Issued text is shown and, like everything shown, copied into the message
// log (which writes nothing until the log is open).
void issuePending(int channel) {
  if (gSink.pending.empty()) return;
  const std::string text = std::move(gSink.pending);
  gSink.pending.clear();
  write(streamOf(channel), text);
  MSGLOG(text, static_cast<int>(std::min<std::size_t>(text.size(), 2147483647u)));
}

bool issuingChannel(int channel) {
  return (channel >= 0 && channel <= 2) || channel == kOutChannelInformation || channel == kOutChannelWarning ||
         channel == kOutChannelError || channel == kOutChannelQuestion;
}

void plainMessageLine(int channel, int /*level*/, std::string_view text) {
  if (channel < -1) return;
  if (channel == -1) {
    appendLine(text);
    return;
  }
  if (issuingChannel(channel)) issuePending(channel);
}

void plainOutputLine(int flag, std::string_view text) {
  if (flag == 0) {
    appendLine(text);
  } else if (flag > 0) {
    issuePending(kOutChannelInformation);
  }
}

void plainPrintLine(std::string_view text) {
  std::string line(withoutTrailingSpace(text));
  line += '\n';
  write(streamOf(kOutChannelInformation), line);
}

int plainPageEnd() { return kOutPageGoOn; }

void plainMessageBox(int code, std::string_view text) {
  const bool known = code == kOutChannelInformation || code == kOutChannelWarning || code == kOutChannelQuestion;
  std::string line(withoutTrailingSpace(text));
  line += '\n';
  write(streamOf(known ? code : kOutChannelError), line);
}

constexpr OutputSink kPlainSink{plainMessageLine, plainOutputLine, plainPrintLine, plainPageEnd, plainMessageBox};

}  // namespace

const OutputSink& outputSink() {
  if (gSink.sink.messageLine == nullptr) gSink.sink = kPlainSink;
  return gSink.sink;
}

void outputSinkInstall(const OutputSink& sink) {
  gSink.sink = sink;
  if (gSink.sink.messageLine == nullptr) gSink.sink.messageLine = kPlainSink.messageLine;
  if (gSink.sink.outputLine == nullptr) gSink.sink.outputLine = kPlainSink.outputLine;
  if (gSink.sink.printLine == nullptr) gSink.sink.printLine = kPlainSink.printLine;
  if (gSink.sink.pageEnd == nullptr) gSink.sink.pageEnd = kPlainSink.pageEnd;
  if (gSink.sink.messageBox == nullptr) gSink.sink.messageBox = kPlainSink.messageBox;
}

void outputSinkReset() { gSink = OutSinkCom{}; }

void outputSinkBindStreams(std::FILE* out, std::FILE* err) {
  gSink.out = out;
  gSink.err = err;
}

}  // namespace liskavor
