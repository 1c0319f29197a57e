// The output sink: where the foundation's modules send the lines they show.
//
// The message module, the program environment and the print modules write
// message lines, plain output lines, print lines of the SCREEN destination
// and message boxes, and ask at the end of every screen page whether the
// listing goes on. They do not know the user interface that shows these:
// the interface installs its own sink when it starts (outputSinkInstall).
// Before that, and in programs without it, a plain sink writes the lines to
// the standard streams (errors to standard error, everything else to
// standard output) and copies issued messages into the message log.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace liskavor {

// Channels of message lines and codes of message boxes.
inline constexpr int kOutChannelInformation = 100;
inline constexpr int kOutChannelWarning = 101;
inline constexpr int kOutChannelError = 102;
inline constexpr int kOutChannelQuestion = 110;

// The end-of-page answer that stops a listing.
inline constexpr int kOutPageGoOn = 1;
inline constexpr int kOutPageStop = 2;

struct OutputSink {
  // A message line: channel -1 appends TEXT (trailing blanks removed) as one
  // line to the pending text; any other channel issues the pending text on
  // it (0, 1, 2 or 100, 101, 102, 110), with the message level LEVEL.
  void (*messageLine)(int channel, int level, std::string_view text) = nullptr;
  // A plain output line: flag 0 appends TEXT as one line, a positive flag
  // issues the pending lines, a negative flag does nothing.
  void (*outputLine)(int flag, std::string_view text) = nullptr;
  // A print line of the SCREEN destination.
  void (*printLine)(std::string_view text) = nullptr;
  // The end of a screen page: kOutPageGoOn or kOutPageStop.
  int (*pageEnd)() = nullptr;
  // A message box without owner; CODE is a channel of information, warning,
  // error or question (any other code shows as an error).
  void (*messageBox)(int code, std::string_view text) = nullptr;
};

// The sink in use.
const OutputSink& outputSink();
// Replaces the sink; an entry left null keeps the plain sink's.
void outputSinkInstall(const OutputSink& sink);
// Back to the plain sink on the standard streams, nothing pending (tests).
void outputSinkReset();
// Binds the plain sink to other files than stdout and stderr (tests capture
// output this way).
void outputSinkBindStreams(std::FILE* out, std::FILE* err);

}  // namespace liskavor
