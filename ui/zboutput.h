// Zorbel's output queue and channels.
//
// Everything Zorbel and the application tell the user passes through one
// queue: pieces of text are appended, and a flush joins them and issues the
// text on a channel. In line mode a flush writes the text to the channel's
// standard stream; in every mode it copies the text into the message log
// (MSGLOG) and, while the message level is 0 or more, hands it to the
// listener (the journal's message comments).
//
// Record-I/O code reaches the queue through four bridges: AIMSGL (message
// lines; the message module is its only caller), AIOUTL (plain output
// lines), AIPRTL (print lines of the SCREEN destination) and AIPAGE (the
// end-of-page hook of the print modules). The foundation's modules cannot
// call up into the user interface: they write to the output sink
// (foundation/outsink.h), and setting up the output installs these bridges
// (and the window layer's AIMSGB) as that sink.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/lexlib.h"
#include "foundation/outsink.h"

namespace liskavor {

// ZbChannel.
inline constexpr int kZbChannelInformation = kOutChannelInformation;
inline constexpr int kZbChannelWarning = kOutChannelWarning;
inline constexpr int kZbChannelError = kOutChannelError;
inline constexpr int kZbChannelQuestion = kOutChannelQuestion;
inline constexpr int kZbChannelEcho = 200;

// Owner of a message box: a window, or one of these markers.
using ZbWindow = std::intptr_t;
inline constexpr ZbWindow kZbNoBox = 0;           // no box at all
inline constexpr ZbWindow kZbOwnerNoWindow = 1;   // a box without owner window

// Called after a flush while the message level is 0 or more.
using ZbOutListener = void (*)(int level, std::string_view text);

struct ZbOutputCom {
  std::vector<std::string> queue;
  ZbWindow owner = kZbNoBox;
  int level = -1;
  int previousLevel = -1;
  ZbOutListener listener = nullptr;
  bool streamsBound = false;
  std::FILE* outStream = nullptr;   // channels 100, 101, 110, 200
  std::FILE* errStream = nullptr;   // channel 102
  bool pageViewerStarted = false;
  // Texts flushed so far: a caller tells by it whether something was said
  // meanwhile.
  unsigned long flushes = 0;
};

ZbOutputCom& zboutcom();
// Empty queue, level -1, no listener, streams unbound (tests).
void zboutReset();
// Binds the channels' streams to other files than stdout and stderr, as if
// ZbOutputInit had bound them, the bridges included (tests capture output
// this way).
void zbOutBindStreams(std::FILE* out, std::FILE* err);

// ---- The queue -------------------------------------------------------------

// Appends a copy of the text; a missing text does nothing. 1, or 0 when the
// copy could not be made for want of memory.
int ZbOutAppend(NullableText text);
void ZbOutNewlines(int n);
void ZbOutDiscard();
// Joins and empties the queue and issues the text on CHANNEL. 1 when a text
// was issued, 0 for an empty queue.
int ZbOutFlush(int channel, ZbWindow owner);
// 0, 1, 2: flush on 100, 101, 102 without a box; 100, 101, 102, 110: on that
// channel with the current owner; anything else: nothing.
void ZbOutFlushChannel(int channel);
void ZbOutSetWindow(ZbWindow owner);
void ZbOutSetLevel(int level);
void ZbOutSetListener(ZbOutListener listener);
// Each text as a line: five blanks, the text, a newline.
void ZbOutNameList(const LxTextNode* list);
// The texts in as many columns as fit a line of 79 characters.
void ZbOutColumns(const LxTextNode* list);
// Binds the channels' streams (first call only) and installs the bridges as
// the output sink, then the window layer's output set-up.
void ZbOutputInit(NullableText programName, int mode);

// Writes a text on a channel's standard stream, bypassing the queue: for
// texts the window layer would show in a box of its own.
void zbOutWriteChannel(int channel, std::string_view text);
// A word the user gave, as a message that refuses it shows it: every byte
// from 0x80 up as \xHH (upper-case hex). The words of the menus are ASCII:
// a Latin-1 letter, bytes that are no UTF-8, or a character that looks
// like another (a non-breaking space, a typographic dash) show what they
// are, and never reach a terminal raw.
std::string zbShownWord(std::string_view word);

// ---- Bridges for record-I/O code -------------------------------------------

void AIMSGL(int channel, int level, std::string_view text);
void AIOUTL(int flag, std::string_view text);
void AIPRTL(std::string_view text);
// 2 (stop the listing) when the print window was stopped or an interrupt is
// pending, else 1.
int AIPAGE();

// ---- The print window ------------------------------------------------------

void ZbPageViewerInit(NullableText programName, ZbWindow window);
void ZbPageViewerReset();

}  // namespace liskavor
