/*
 * Gathers pieces of text in one queue and, on a flush, joins them into a single text that goes to
 * a message box or a standard stream, then to the message log and possibly a listener. The bridges
 * at the end give record-I/O code the same path, except that print lines go straight to the print
 * window or standard output. The queue, streams, level, owner and listener are shared through one
 * static structure, so a level or owner must be set before the flush it is meant for.
 */
#include "ui/zboutput.h"

#include <algorithm>
#include <new>

#include "foundation/messag.h"
#include "ui/wioutput.h"
#include "ui/zbinterrupt.h"

namespace liskavor {

namespace {

ZbOutputCom gOutput;

// Texts from record-I/O code lose their trailing white space and NULs.
std::string_view bridgeTrimmed(std::string_view text) {
  // Scans back from the end, so inner blanks stay: "ab \n" shrinks from 4 to 2 characters, and an
  // all-blank text becomes empty. The result is a view into the caller's storage and lives no
  // longer than that.
  std::size_t n = text.size();
  while (n > 0) {
    const char c = text[n - 1];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r' && c != '\0') break;
    --n;
  }
  return text.substr(0, n);
}

void bindStreams() {
  // Streams already bound, by zbOutBindStreams for instance, must survive the later calls from
  // streamOf and ZbOutputInit.
  if (gOutput.streamsBound) return;
  gOutput.outStream = stdout;
  gOutput.errStream = stderr;
  gOutput.streamsBound = true;
}

std::FILE* streamOf(int channel) {
  // A text flushed before Zorbel's start-up bound the streams (a misuse
  // stop of the message module, a failed start) must still be seen.
  bindStreams();
  switch (channel) {
    case kZbChannelInformation:
    case kZbChannelWarning:
    case kZbChannelQuestion:
    case kZbChannelEcho:
      return gOutput.outStream;
    case kZbChannelError:
      return gOutput.errStream;
    // An unknown channel yields no stream, and writeTo then drops the text.
    default:
      return nullptr;
  }
}

void writeTo(std::FILE* stream, std::string_view text) {
  if (stream == nullptr || text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), stream);
  // Standard output and the record facility's unit 6 share one descriptor;
  // nothing may wait in a buffer while the other writes.
  std::fflush(stream);
}

// From here on the foundation's output lines pass through the queue.
void installBridges() { outputSinkInstall({AIMSGL, AIOUTL, AIPRTL, AIPAGE, AIMSGB}); }

}  // namespace

ZbOutputCom& zboutcom() { return gOutput; }

// The installed output sink is not touched; only the state behind it starts afresh.
void zboutReset() { gOutput = ZbOutputCom(); }

void zbOutBindStreams(std::FILE* out, std::FILE* err) {
  installBridges();
  gOutput.outStream = out;
  gOutput.errStream = err;
  gOutput.streamsBound = true;
}

// ---- The queue ---------------------------------------------------------------

int ZbOutAppend(NullableText text) {
  // A missing text counts as success, since 0 is kept for a failed allocation.
  if (text.null()) return 1;
  try {
    gOutput.queue.emplace_back(text.view());
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

void ZbOutNewlines(int n) {
  // Must come before the cast below, which would turn a negative count into a huge size.
  if (n < 1) return;
  ZbOutAppend(std::string(static_cast<std::size_t>(n), '\n'));
}

void ZbOutDiscard() { gOutput.queue.clear(); }

int ZbOutFlush(int channel, ZbWindow owner) {
  std::string text;
  for (const std::string& piece : gOutput.queue) text += piece;
  // Emptied before the text is issued, so anything the listener appends waits for the next flush
  // instead of being lost here.
  gOutput.queue.clear();
  if (text.empty()) return 0;
  ++gOutput.flushes;
  // The stream is written only when the box call returns 0; the log and the listener get the text
  // either way.
  if (WiMessageBox(channel, owner, text) == 0) writeTo(streamOf(channel), text);
  // The cap keeps the length within int before the cast.
  MSGLOG(text, static_cast<int>(std::min<std::size_t>(text.size(), 2147483647u)));
  if (gOutput.level >= 0 && gOutput.listener != nullptr) gOutput.listener(gOutput.level, text);
  return 1;
}

void ZbOutFlushChannel(int channel) {
  switch (channel) {
    case 0:
    case 1:
    case 2:
      // Relies on the three channel numbers being consecutive: 2 becomes 100 + 2, the error
      // channel.
      ZbOutFlush(kZbChannelInformation + channel, kZbNoBox);
      break;
    case kZbChannelInformation:
    case kZbChannelWarning:
    case kZbChannelError:
    case kZbChannelQuestion:
      ZbOutFlush(channel, gOutput.owner);
      break;
    // The queue is left as it is, so its text goes out with a later flush.
    default:
      break;
  }
}

void ZbOutSetWindow(ZbWindow owner) { gOutput.owner = owner; }

void ZbOutSetLevel(int level) {
  gOutput.previousLevel = gOutput.level;
  gOutput.level = level;
}

void ZbOutSetListener(ZbOutListener listener) { gOutput.listener = listener; }

void ZbOutNameList(const LxTextNode* list) {
  for (const LxTextNode* node = list; node != nullptr; node = node->next) {
    if (!node->text) continue;
    ZbOutAppend("     " + *node->text + "\n");
  }
}

void ZbOutColumns(const LxTextNode* list) {
  std::size_t width = 0;
  for (const LxTextNode* node = list; node != nullptr; node = node->next)
    if (node->text) width = std::max(width, node->text->size());
  // Covers an empty list as well as one whose texts are all missing or empty; nothing is queued.
  if (width == 0) return;
  // With a longest text of 10 this gives 71 / 13 = 5 columns, a row of 5 + 5 * 10 + 4 * 3 = 67
  // characters. A text wider than 68 makes the quotient 0, hence the minimum of 1.
  const std::size_t columns = std::max<std::size_t>(1, (79 - 3 - 5) / (width + 3));
  std::string out;
  std::size_t inRow = 0;
  for (const LxTextNode* node = list; node != nullptr; node = node->next) {
    if (!node->text) continue;
    if (inRow == 0) out += "     ";
    out += *node->text;
    out.append(width - node->text->size(), ' ');
    if (++inRow == columns) {
      out += '\n';
      inRow = 0;
    } else {
      out += "   ";
    }
  }
  // Ends a partly filled row; a full one already has its newline. Seven texts in five columns give
  // rows of five and two.
  if (inRow != 0) out += '\n';
  ZbOutAppend(out);
}

void ZbOutputInit(NullableText programName, int mode) {
  bindStreams();
  installBridges();
  WiOutputInit(programName, mode);
}

void zbOutWriteChannel(int channel, std::string_view text) { writeTo(streamOf(channel), text); }

std::string zbShownWord(std::string_view word) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(word.size());
  for (const char c : word) {
    // Where char is signed, a byte such as 0xE9 would be negative and pass the test below;
    // unsigned, it is split into E and 9.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
      continue;
    }
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
  }
  return out;
}

// ---- Bridges -----------------------------------------------------------------

void AIMSGL(int channel, int level, std::string_view text) {
  if (channel < -1) return;
  if (channel == -1) {
    std::string line(bridgeTrimmed(text));
    line += '\n';
    ZbOutAppend(line);
    return;
  }
  // The level given applies to this flush alone; it decides whether the listener is called and is
  // put back afterwards.
  const int before = gOutput.level;
  ZbOutSetLevel(level);
  ZbOutFlushChannel(channel);
  ZbOutSetLevel(before);
}

void AIOUTL(int flag, std::string_view text) {
  if (flag == 0) {
    std::string line(bridgeTrimmed(text));
    line += '\n';
    ZbOutAppend(line);
  } else if (flag > 0) {
    // A positive flag ignores the text and flushes the queue without a box; a negative one does
    // nothing.
    ZbOutFlushChannel(0);
  }
}

void AIPRTL(std::string_view text) {
  const std::string_view trimmed = bridgeTrimmed(text);
  if (WiPrintWindowAddLine(std::string(trimmed) + "\r\n") != 0) return;
  // No print window (line mode): the SCREEN destination is standard output.
  std::string line(trimmed);
  line += '\n';
  // Bypasses the queue, so the line can appear ahead of text still waiting there, and it reaches
  // neither the message log nor the listener.
  writeTo(streamOf(kZbChannelInformation), line);
}

// A stopped print window ends the listing at this page end, as an
// interrupt does.
int AIPAGE() {
  if (WiPrintWindowStopped() == 2) return 2;
  return ZbInterruptPending() ? 2 : 1;
}

// ---- The print window ----------------------------------------------------------

void ZbPageViewerInit(NullableText programName, ZbWindow window) {
  // Without a window, the call goes through only if a print window already exists, yet the viewer
  // counts as started in both cases.
  if (window != kZbNoBox || wiPrintWindowExists()) WiPrintWindowOpen(programName, window);
  gOutput.pageViewerStarted = true;
}

void ZbPageViewerReset() {
  if (gOutput.pageViewerStarted) WiPrintWindowReset();
}

}  // namespace liskavor
