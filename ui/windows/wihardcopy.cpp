// Hardcopy of a text window: A4 PostScript of our own, handed to CUPS with
// `lp` (an argument vector, never a shell) or written into a folder when
// the default printer is "file:DIR".
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <sstream>

#include "foundation/utxlib.h"
#include "platform/ftext.h"
#include "ui/windows/witextw.h"
#include "ui/zboutput.h"

namespace liskavor {

namespace {

// A4 in points, a 36-point margin, Courier 10 on 12-point lines: the
// printable height of 770 points holds 64 lines.
constexpr int kPageWidth = 595;
constexpr int kPageHeight = 842;
constexpr int kMargin = 36;
constexpr int kFontSize = 10;
constexpr int kLineStep = 12;
constexpr int kPrintableHeight = 770;
static_assert(kPrintableHeight / kLineStep == kWiHardcopyLinesPerPage);

std::string psString(std::string_view s) {
  std::string out = "(";
  for (unsigned char c : s) {
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c > 126) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + ")";
}

// The lines of a text: the pieces between carriage returns, the character
// after each carriage return (its line feed) skipped. The empty piece after
// a final line end is no line.
std::vector<std::string_view> hardcopyLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t cr = text.find('\r', start);
    if (cr == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, cr - start));
    start = cr + 2;
  }
  return lines;
}

bool writeAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// LINES in a box over the window whose button asked for the hardcopy (on
// CHANNEL: a warning when none was made, information when one was), and
// in the message area.
void hardcopySays(const WiTextWindow* record, int channel, std::initializer_list<std::string> lines) {
  for (const std::string& line : lines) ZbOutAppend(line + "\n");
  const WsHandle owner = record != nullptr && wsExists(record->window) ? record->window : kWsNone;
  ZbOutFlush(channel, owner != kWsNone ? static_cast<ZbWindow>(owner) : kZbOwnerNoWindow);
}

}  // namespace

void wiHardcopyRefused(const WiTextWindow* record, std::initializer_list<std::string> lines) {
  hardcopySays(record, kZbChannelWarning, lines);
}

std::string wiHardcopyPostScript(std::string_view job, std::string_view text) {
  const std::vector<std::string_view> lines = hardcopyLines(text);
  const std::size_t pages = (lines.size() + kWiHardcopyLinesPerPage - 1) / kWiHardcopyLinesPerPage;
  std::ostringstream ps;
  ps << "%!PS-Adobe-3.0\n"
     << "%%Title: " << job << "\n"
     << "%%Creator: Liskavor\n"
     << "%%Pages: " << pages << "\n"
     << "%%BoundingBox: 0 0 " << kPageWidth << ' ' << kPageHeight << "\n"
     << "%%DocumentMedia: A4 " << kPageWidth << ' ' << kPageHeight << " 0 () ()\n"
     << "%%EndComments\n"
     << "%%BeginProlog\n"
     << "/L { moveto show } bind def\n"
     << "%%EndProlog\n";
  const int firstBaseline = kPageHeight - kMargin - kFontSize;
  for (std::size_t p = 0; p < pages; ++p) {
    ps << "%%Page: " << p + 1 << ' ' << p + 1 << "\n"
       << "/Courier findfont " << kFontSize << " scalefont setfont\n";
    for (std::size_t i = 0; i < kWiHardcopyLinesPerPage; ++i) {
      const std::size_t n = p * kWiHardcopyLinesPerPage + i;
      if (n >= lines.size()) break;
      // An empty line only moves on.
      if (lines[n].empty()) continue;
      ps << psString(lines[n]) << ' ' << kMargin << ' ' << firstBaseline - static_cast<int>(i) * kLineStep
         << " L\n";
    }
    ps << "showpage\n";
  }
  ps << "%%EOF\n";
  return ps.str();
}

void WiTextWHardcopy(WiTextWindow* record, const MaybeString& text) {
  if (!text || text->empty()) return;
  // "device,driver,port"; any part missing: no printer, nothing printed.
  const std::optional<UxPrinterEntry> printer = uxDefaultPrinter();
  if (!printer) {
    wiHardcopyRefused(record, {"No hardcopy: no printer is set up.",
                               "Choose one with File > Select Printer... and press the button again."});
    return;
  }
  const std::string job = record != nullptr && record->name ? *record->name : std::string("Hardcopy");
  const std::string ps = wiHardcopyPostScript(job, *text);

  if (const std::optional<std::string> dir = uxPrintFolder(printer->device)) {
    std::string path;
    const int fd = uxCreateNumbered(*dir, "hardcopy", "ps", path);
    if (fd < 0) {
      const int error = errno;
      wiHardcopyRefused(record, {"No hardcopy: no file can be made in the folder " + *dir + ":",
                                 error == EEXIST ? std::string("it holds 999 hardcopies already.")
                                                 : std::string(std::strerror(error)) + "."});
      return;
    }
    const bool ok = writeAll(fd, ps);
    const int error = errno;
    if (::close(fd) != 0 || !ok) {
      std::remove(path.c_str());  // an abandoned job leaves nothing
      wiHardcopyRefused(record, {"No hardcopy: the file " + path + " cannot be written:",
                                 std::string(std::strerror(ok ? errno : error)) + "."});
      return;
    }
    // No printer takes it from there: the user has to know where it is.
    hardcopySays(record, kZbChannelInformation, {"Hardcopy written to the file " + path + "."});
    return;
  }
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string folder = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  std::string path = folder + "/liskavor-hardcopy-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd < 0) {
    wiHardcopyRefused(record, {"No hardcopy: no scratch file can be made in the folder " + folder + ":",
                               std::string(std::strerror(errno)) + "."});
    return;
  }
  const bool ok = writeAll(fd, ps);
  const int error = errno;
  if (::close(fd) != 0 || !ok) {
    wiHardcopyRefused(record, {"No hardcopy: the scratch file " + path + " cannot be written:",
                               std::string(std::strerror(ok ? errno : error)) + "."});
  } else if (const int code = uxSubmitPrintJob(printer->device, job, path); code != 0) {
    const std::string why = code < 0 ? "No hardcopy: the print command lp cannot be started."
                                     : "No hardcopy: the printer " + printer->device +
                                           " did not take it (lp ended with code " + std::to_string(code) + ").";
    wiHardcopyRefused(record, {why});
  }
  std::remove(path.c_str());
}

}  // namespace liskavor
