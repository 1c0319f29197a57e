/*
 * Sends output lines either to an installed line sink or to the page module or a print unit, and
 * adds the message log and packed texts on top of that. CMSG00 and MSGA00 print through kaplPrint
 * and also append to the log file when IUMLG is positive; CMSGWD turns words into text and hands
 * it to CMSG00. TPAK73 and SWTX73 stand apart: they work only on the caller's arrays, whose first
 * word carries the word count in its low 8 bits.
 */
#include "filestore/kaplmsg.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "filestore/cio.h"
#include "foundation/envlib.h"
#include "platform/ftext.h"
#include "foundation/typlor.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

constexpr std::int64_t kPageModuleUnit = 6;
constexpr std::size_t kPageWidth = 132;
constexpr std::size_t kMaxPackedChars = 80;
constexpr std::size_t kPackWork = 132;  // work text of the packing
// 20 words of 4 characters are the 80 of kMaxPackedChars, so a text of full length can be unpacked
// again.
constexpr std::int64_t kMaxUnpackWords = 20;
constexpr const char* kLogFileName = "KAPLIN.MLG";

// Goes through kaplPrint and not CMSG00, so a log file that cannot be opened does not lead back
// into the log.
void logWarning(std::string_view what) {
  kaplPrint("");
  kaplPrint("");
  kaplPrint(std::string(" *** WARNING ***  \"CMSG00\"") + std::string(what) + "\"" + kLogFileName + "\".");
}

// Appends one line to the log file, opening and closing it for this line
// only, so the file is complete between calls. Returns false (after a
// warning) when the file could not be opened or closed.
bool appendToLog(const std::string& line) {
  const int fd = ::open(kLogFileName, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    logWarning(" WAS NOT ABLE TO OPEN THE MESSAGE FILE ");
    return false;
  }
  const std::string text = line + "\n";
  std::size_t done = 0;
  // A write may take only part of the text or be interrupted; the loop goes on from the first byte
  // not yet written.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) {
    logWarning(" WAS NOT ABLE TO CLOSE THE MESSAGE FILE ");
    return false;
  }
  return true;
}

}  // namespace

void kaplEmit(KaplLineKind kind, std::int64_t unit, std::string_view line) {
  KaplState& s = kaplState();
  // An installed sink replaces the output below: it gets the line uncut, with its kind and unit,
  // and nothing is written here.
  if (s.lineSink) {
    s.lineSink(kind, unit, line);
    return;
  }
  if (kind == KaplLineKind::PageModule) {
    // WRLINE blanks its argument after writing; it gets a copy.
    std::string text(line);
    WRLINE(FText(text.data(), text.size()));
    return;
  }
  // Unit 6 is connected to the message log, so the lines land there.
  int status = 0;
  rioWriteLine(static_cast<int>(unit), line, status);
  if (status != 0) {
    // A print unit that is not open must not swallow error reports.
    std::string text(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
}

void kaplPrint(std::string_view line) { kaplEmit(KaplLineKind::PrintUnit, kaplState().ctrl.IW, line); }

void kaplWrline(std::string_view line) {
  kaplEmit(KaplLineKind::PageModule, kPageModuleUnit, line.substr(0, std::min(line.size(), kPageWidth)));
}

std::string systemErrorText(int errorNumber, std::size_t maxLength) {
  std::string text(maxLength, ' ');
  ENSERR(errorNumber, FText(text.data(), text.size()));
  // A text shorter than the field ends with a zero byte.
  if (const std::size_t end = text.find('\0'); end != std::string::npos) text.resize(end);
  return text;
}

// Without a log unit the text is only printed, with no time stamp. Otherwise the stamped line is
// printed after it was appended; if the file fails, the warning appears in its place.
void CMSG00(std::string_view TEXT) {
  KaplState& s = kaplState();
  if (s.IUMLG <= 0) {
    kaplPrint(" ROUTINE CMSG00 CALLED:");
    kaplPrint(std::string(" ") + std::string(TEXT));
    return;
  }
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  // tm_mon counts from 0 and tm_year from 1900, so 2 and 124 stand for month 3 of 2024.
  std::string line = std::string(" ") + std::string(TEXT) + " DATE" + rioEditInt(t.tm_mday, 3) + "/" +
                     rioEditInt(t.tm_mon + 1, 2, 2) + "-" + rioEditInt(t.tm_year + 1900, 4) + " TIME" + rioEditInt(t.tm_hour, 3) +
                     ":" + rioEditInt(t.tm_min, 2, 2) + ":" + rioEditInt(t.tm_sec, 2, 2);
  if (appendToLog(line)) kaplPrint(line);
}

// Cuts or blank-fills the text to 120 characters. Unlike CMSG00 it prints first, so the line
// appears whatever happens to the log file.
std::int64_t MSGA00(std::string_view TEXT) {
  std::string text(TEXT.substr(0, std::min<std::size_t>(TEXT.size(), 120)));
  text.resize(120, ' ');
  kaplPrint(" " + text);
  if (kaplState().IUMLG <= 0) {
    kaplPrint(" ROUTINE MSGA00 CALLED:");
    return 0;
  }
  appendToLog(" " + text);
  return 0;
}

void CMSGWD(std::int64_t N, std::span<const std::int64_t> IARR) {
  std::string line(120, ' ');
  // The word count is (N - 1) / 4, held to 15 and to the size of IARR: N = 9 gives 2 words or 8
  // characters, N = 61 or more gives 15 words. At most 60 of the 120 columns are filled.
  std::int64_t k = N > 1 ? (N - 1) / 4 : 0;
  k = std::min<std::int64_t>({k, 15, static_cast<std::int64_t>(IARR.size())});
  for (std::int64_t i = 0; i < k; ++i) {
    char chars[8];
    std::memcpy(chars, &IARR[static_cast<std::size_t>(i)], 8);
    std::memcpy(line.data() + 4 * i, chars, 4);
  }
  CMSG00(line);
}

std::int64_t MSGW00() {
  kaplPrint(" DUMMY ROUTINE MSGW00 CALLED:");
  return 0;
}

void ERRH00() {}

// NCHAR and NW are results in both directions. An IOPT other than 1 or 2 leaves all arguments as
// they were.
void TPAK73(std::span<char> TEXT, std::int64_t& NCHAR, std::span<std::int32_t> IARR, std::int64_t& NW,
            std::int64_t IOPT) {
  if (IOPT == 1) {
    NCHAR = static_cast<std::int64_t>(std::min(TEXT.size(), kMaxPackedChars));
    // One header word plus the characters rounded up to whole words: 5 characters give 4 / 4 + 2 =
    // 3, and 80 give 21. An empty text still counts one blank word.
    NW = NCHAR > 0 ? (NCHAR - 1) / 4 + 2 : 2;
    // The caller's array must hold every word; a short one gets what fits.
    if (IARR.empty()) return;
    // For 5 characters in 3 words this is 3 + 1280 = 1283; unpacking gets 3 back as the remainder
    // by 256 and 5 as the quotient.
    IARR[0] = static_cast<std::int32_t>(NW + 256 * NCHAR);
    std::string work(kPackWork, ' ');
    std::copy_n(TEXT.data(), NCHAR, work.data());
    for (std::int64_t w = 2; w <= NW && w <= static_cast<std::int64_t>(IARR.size()); ++w)
      std::memcpy(&IARR[static_cast<std::size_t>(w - 1)], work.data() + 4 * (w - 2), 4);
    return;
  }
  if (IOPT != 2) return;
  const std::int64_t K = IARR.empty() ? 0 : IARR[0];
  NW = K % 256;
  NCHAR = K / 256;
  // The counts must agree: with NW = 3, NCHAR may be 2 to 8. A zero or negative header fails at NW
  // >= 2, and a packed empty text fails at NCHAR >= 1, so these unpack as blanks with NCHAR 0.
  const bool valid = NW >= 2 && NCHAR >= 1 && NCHAR >= NW - 1 && NCHAR <= 4 * (NW - 1);
  const bool fits = NW - 1 <= kMaxUnpackWords && NW <= static_cast<std::int64_t>(IARR.size());
  if (!valid || !fits) {
    ftBlank(TEXT);
    NCHAR = 0;
    return;
  }
  std::string work(kPackWork, ' ');
  for (std::int64_t w = 2; w <= NW; ++w)
    std::memcpy(work.data() + 4 * (w - 2), &IARR[static_cast<std::size_t>(w - 1)], 4);
  ftAssign(TEXT, work);
}

// The count in word 1 must already be readable, as only the words after it are reordered. The
// returned count is the one stored there, even if IARR is shorter.
std::int64_t SWTX73(std::int64_t ISLOT, std::span<std::int64_t> IARR) {
  if (ISWP00(0, ISLOT) <= 0) return 0;
  if (IARR.empty()) return 0;
  const std::int64_t NW = IARR[0] % 256;
  if (NW < 2) return NW;
  const std::int64_t last = std::min<std::int64_t>(NW, static_cast<std::int64_t>(IARR.size()));
  for (std::int64_t w = 2; w <= last; ++w) {
    unsigned char b[8];
    std::memcpy(b, &IARR[static_cast<std::size_t>(w - 1)], 8);
    // Reverses the first four bytes, so DCBA becomes ABCD; the upper four bytes are set to blanks.
    std::swap(b[0], b[3]);
    std::swap(b[1], b[2]);
    std::memset(b + 4, ' ', 4);
    std::memcpy(&IARR[static_cast<std::size_t>(w - 1)], b, 8);
  }
  return NW;
}

}  // namespace liskavor
