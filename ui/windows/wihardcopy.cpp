// Hardcopy of a text window: A4 PostScript of our own, handed to CUPS with
// `lp` (an argument vector, never a shell) or written into a folder when
// the default printer is "file:DIR".
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/ftext.h"
#include "ui/windows/witextw.h"

extern char** environ;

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
constexpr int kMaxNumberedFiles = 999;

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

// Creates the next free DIR/hardcopy-NNN.ps exclusively; -1 when none is
// free or the folder cannot be written.
int createNumbered(const std::string& dir, std::string& path) {
  for (int n = 1; n <= kMaxNumberedFiles; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/hardcopy-%03d.ps", n);
    path = dir + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// lp -d DEST -t JOB FILE; true when lp accepted the job.
bool runLp(const std::string& dest, const std::string& job, const std::string& file) {
  std::string program = "lp";
  std::string d = "-d";
  std::string t = "-t";
  std::string destArg = dest;
  std::string jobArg = job;
  std::string fileArg = file;
  char* argv[] = {program.data(), d.data(), destArg.data(), t.data(), jobArg.data(), fileArg.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int st = 0;
  while (::waitpid(pid, &st, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

}  // namespace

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
  const std::string entry = wiDefaultPrinterEntry();
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t comma = entry.find(',', start);
    fields.push_back(entry.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (fields.size() < 3) return;
  for (std::string& f : fields) f = std::string(ftStripped(f));
  if (fields[0].empty() || fields[1].empty() || fields[2].empty()) return;
  const std::string job = record != nullptr && record->name ? *record->name : std::string("Hardcopy");
  const std::string ps = wiHardcopyPostScript(job, *text);

  const std::string& device = fields[0];
  if (device.size() >= 5 && ftEqualNoCase(device.substr(0, 5), "file:")) {
    std::string path;
    const int fd = createNumbered(device.substr(5), path);
    if (fd < 0) return;
    const bool ok = writeAll(fd, ps);
    if (::close(fd) != 0 || !ok) std::remove(path.c_str());  // an abandoned job leaves nothing
    return;
  }
  const char* tmpdir = std::getenv("TMPDIR");
  std::string path = std::string(tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp") + "/liskavor-hardcopy-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd < 0) return;
  const bool ok = writeAll(fd, ps);
  if (::close(fd) == 0 && ok) runLp(device, job, path);
  std::remove(path.c_str());
}

}  // namespace liskavor
