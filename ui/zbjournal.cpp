#include "ui/zbjournal.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/utxlib.h"
#include "platform/rollback.h"
#include "ui/zbline.h"
#include "ui/zbmain.h"
#include "ui/zboutput.h"
#include "ui/zbscan.h"
#include "ui/zbstartup.h"
#include "ui/zbtoken.h"

namespace liskavor {

namespace {

ZbJournalCom gJnl;

// A group: the newest node and the older nodes of the same item, up to a
// command start, a "(" that has a text or a LOOP.
void cutGroup() {
  if (gJnl.log.empty()) return;
  ZbMenuItem* item = gJnl.log.back().item;
  gJnl.log.pop_back();
  while (!gJnl.log.empty()) {
    const ZbJnlNode& node = gJnl.log.back();
    if (node.item != item) break;
    if (node.type == kZbTokTop || node.type == kZbTokLoop) break;
    if (node.type == kZbTokOpen && node.text) break;
    gJnl.log.pop_back();
  }
}

void endLine(bool evenEmpty) {
  if (gJnl.column > 0 || evenEmpty) gJnl.lines += '\n';
  gJnl.column = 0;
}

void putWord(const std::string& word, bool first) {
  if (word.empty()) return;
  const int length = static_cast<int>(word.size());
  if (gJnl.column + length + 1 > kZbJnlLineWidth) {
    endLine(false);
  } else if (gJnl.column > 0) {
    gJnl.lines += ' ';
    gJnl.lines += word;
    gJnl.column += length + 1;
    return;
  }
  const int blanks = 4 * gJnl.indent + (first ? 0 : 4) + (gJnl.afterStart ? 2 : 0);
  gJnl.lines.append(static_cast<std::size_t>(blanks), ' ');
  gJnl.lines += word;
  gJnl.column += blanks + length + 1;
}

void startLines() {
  gJnl.lines.clear();
  gJnl.column = 0;
  gJnl.indent = 0;
  gJnl.afterStart = false;
}

// A journal that cannot be written (a full disk, a file-size limit) is
// reported once and written no more: the command it should have kept is
// not taken for recorded, and input that is not typed at a terminal ends
// with a failure, since what it does next could not be replayed.
//
// The text goes straight to the descriptor, at the end of the file, so that it
// is in the file when this returns. A command that changed the model is
// committed here: its rollback file takes the text first, then the journal
// does, and the rollback file goes when both are on disk.
bool writeRaw(const std::string& text) {
  if (gJnl.file == nullptr || gJnl.failed) return false;
  errno = 0;
  int error = rbkJournalAppendBegin(text);
  const int fd = ::fileno(gJnl.file);
  // At the end as it is now: an undo may have cut the file back.
  if (error == 0 && ::lseek(fd, 0, SEEK_END) < 0) error = errno;
  std::size_t done = 0;
  while (error == 0 && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno != 0 ? errno : EIO;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (error == 0) error = rbkJournalAppendEnd();
  if (error == 0) return true;
  gJnl.failed = true;
  ZbOutAppend("Cannot write the journal file " + gJnl.fileName.value_or("") + ": " +
              (error != 0 ? std::strerror(error) : "write error") + "\nThe command is not journalled.\n");
  ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
  zblinecom().failed = true;
  return false;
}

bool writeHeader() {
  std::string header = "%% \n%% Opened   : " + ZbJnlDate();
  const MaybeText user = zbVersionText("User Name");
  if (user && !LxIsBlank(*user)) header += "  by user: " + *user;
  header += '\n';
  if (const MaybeText module = zbVersionText("Module")) {
    header += "%% Program  : " + *module;
    if (const MaybeText id = zbVersionText("Version ID")) header += "  " + *id;
    if (const MaybeText date = zbVersionText("Version Date")) header += "  " + *date;
    header += '\n';
  }
  const MaybeText installation = zbVersionText("Installation");
  const MaybeText computer = zbVersionText("Computer");
  if (!installation && !computer) {
    header += "%% \n";
    return writeRaw(header);
  }
  header += "%% Computer : " + (installation ? *installation : *computer);
  if (installation && computer) header += "  " + *computer;
  if (const MaybeText system = zbVersionText("Oper System")) header += "  " + *system;
  header += "\n%% \n";
  return writeRaw(header);
}

// A journal opened to be overwritten keeps the previous file as ".bak".
std::FILE* openJournal(const std::string& path, bool overwrite) {
  if (overwrite) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) std::rename(path.c_str(), (path + ".bak").c_str());
  }
  return std::fopen(path.c_str(), overwrite ? "w+" : "a+");
}

void registerShutdown() {
  if (gJnl.shutdownStep >= 0) return;
  gJnl.shutdownStep = addShutdownStep("journal trailer", [] { ZbJnlClose(); });
}

bool startsWithNew(const std::string& status) {
  return status.size() >= 3 && LxPrefixNoCase(status, "new", 3);
}

// Texts that would scan as something else than a single value token, or as
// another value, must be quoted.
bool readsBackAsItself(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c == '\'' || c == ' ' || c == '\t') return false;
  static constexpr std::string_view kSpecial = "()?#$!;:%@\\";
  if (text.find_first_of(kSpecial) != std::string::npos || text.find("..") != std::string::npos) return false;
  std::size_t position = 0;
  const ZbLineToken token = ZbLineScan(text, position);
  if (position != text.size()) return false;
  if (token.type != kZbTokInteger && token.type != kZbTokReal && token.type != kZbTokName) return false;
  return token.value == text;
}

}  // namespace

ZbJournalCom& zbjnlcom() { return gJnl; }

void zbjnlReset() {
  if (gJnl.file != nullptr) {
    rbkSetJournal(-1, "");
    std::fclose(gJnl.file);
  }
  if (gJnl.shutdownStep >= 0) removeShutdownStep(gJnl.shutdownStep);
  gJnl = ZbJournalCom{};
}

std::string ZbJnlDate() {
  static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  const std::string month = local.tm_mon >= 0 && local.tm_mon < 12 ? kMonths[local.tm_mon] : "???";
  return two(local.tm_mday) + "-" + month + "-" + std::to_string(local.tm_year + 1900) + "  " +
         two(local.tm_hour) + ":" + two(local.tm_min) + ":" + two(local.tm_sec);
}

int ZbJnlOpen(ZbMenuItem* owner) {
  if (gJnl.file != nullptr) return 1;  // opened already, as the session began
  const std::string name = ZbJnlDbsFilename(owner).value_or("") + ZbJnlExtension();
  const std::string status = ZbJnlDbsStatus(owner).value_or("New");
  ZbVersionInfo(0);
  std::FILE* file = openJournal(name, startsWithNew(status));
  if (file == nullptr) {
    ZbOutAppend("Cannot open journal file: " + name + " with status: " + status + "\n");
    ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
    return 0;
  }
  gJnl.file = file;
  gJnl.fileName = name;
  rbkSetJournal(::fileno(file), name);
  registerShutdown();
  return writeHeader() ? 1 : 0;
}

void ZbJnlReopen(NullableText path, int overwrite) {
  ZbJnlClose();
  if (path.null() || path.view().empty()) return;
  std::FILE* file = openJournal(std::string(path.view()), overwrite != 0);
  if (file == nullptr) return;
  gJnl.file = file;
  gJnl.fileName = path.copy();
  rbkSetJournal(::fileno(file), std::string(path.view()));
  registerShutdown();
  writeHeader();
}

void ZbJnlClose() {
  if (gJnl.file == nullptr) return;
  writeRaw("%% \n%% Closed   : " + ZbJnlDate() + "\n%% \n");
  rbkSetJournal(-1, "");
  std::fclose(gJnl.file);
  gJnl.file = nullptr;
  gJnl.fileName.reset();
}

void ZbJnlLog(int type, NullableText text, ZbMenuItem* item) {
  ZbJnlNode node;
  node.type = type;
  if ((type == kZbTokDefault || type == kZbTokDefaults) && !text.null()) {
    if (text.view() == ")") node.type = kZbTokClose;
    if (text.view() == "(") node.type = kZbTokOpen;
  }
  node.text = text.copy();
  node.item = item;
  gJnl.log.push_back(std::move(node));
}

void ZbJnlLogOpen(ZbMenuItem* item) { ZbJnlLog(kZbTokOpen, nullptr, item); }

void ZbJnlLogComment(NullableText text) {
  if (text.null()) return;
  std::string t(text.view());
  if (!t.empty() && t.back() == '\n') t.back() = ' ';
  ZbJnlLog(kZbTokComment, t, nullptr);
}

void ZbJnlLogValue(NullableText text, ZbMenuItem* item) {
  if (text.null()) return;
  std::string t(text.view());
  if (!t.empty() && t.back() == '\n') t.pop_back();
  ZbJnlLog(kZbTokText, ZbJnlQuote(t), item);
}

std::string ZbJnlQuote(NullableText text) {
  std::string t(text.null() ? std::string_view() : text.view());
  if (!t.empty() && t.back() == '\n') t.back() = ' ';
  if (readsBackAsItself(t)) return t;
  // Quoted in full, apostrophes doubled, even when the text already looks
  // enclosed: replaying must give back the very same text.
  if (t.empty()) return "' '";
  std::string out = "'";
  for (char c : t) {
    out += c;
    if (c == '\'') out += '\'';
  }
  out += '\'';
  return out;
}

bool ZbJnlPending() { return !gJnl.log.empty(); }

void ZbJnlDrop(int n) {
  auto& log = gJnl.log;
  if (log.empty()) return;
  if (n == -2) {
    while (!log.empty()) {
      const bool wasStart = log.back().type == kZbTokTop;
      cutGroup();
      if (wasStart) break;
    }
    return;
  }
  if (n == -1 || n == 0) {
    cutGroup();
    while (!log.empty()) {
      const ZbJnlNode& node = log.back();
      if (node.type == kZbTokLoop || (n == -1 && node.type == kZbTokOpen)) break;
      if (node.type == kZbTokTop) {
        log.pop_back();
        break;
      }
      cutGroup();
    }
    return;
  }
  int cut = 0;
  while (cut < n && !log.empty()) {
    const int type = log.back().type;
    cutGroup();
    if (type != kZbTokLoop && type != kZbTokOpen) ++cut;
  }
}

void ZbJnlWriteCommand(int suppress, int drop) {
  startLines();
  auto& log = gJnl.log;
  if (!log.empty()) {
    bool s = suppress != 0;
    int opened = 0;
    int closed = 0;
    int replaced = 0;
    std::size_t stop = log.size();
    for (std::size_t k = log.size(); k-- > 0;) {
      if (log[k].type == kZbTokTop) {
        stop = k;
        break;
      }
      const ZbJnlNode& node = log[k];
      if (node.item != nullptr && node.item->noLog != 0) s = true;
      if (node.written != 0 && node.type == kZbTokOpen && node.text) ++opened;
      if (node.written != 0 && node.type == kZbTokClose) ++closed;
      if (node.type == kZbJnlReplaceMark) ++replaced;
    }
    std::size_t start = 0;
    if (stop < log.size()) {
      if (opened == closed) {
        log[stop].written = 1;
        start = stop + 1;
      } else {
        gJnl.indent = 1;
        start = stop;
      }
    }
    const bool newestIsEnd = log.back().type == kZbTokEndLoop;
    bool first = true;
    for (std::size_t k = start; k < log.size(); ++k) {
      ZbJnlNode& node = log[k];
      const bool done = node.written != 0 && (closed < opened || newestIsEnd);
      const std::string text = node.text.value_or("");
      switch (node.type) {
        case kZbTokTop:
          if (!done && !s) putWord(text, first);
          gJnl.afterStart = true;
          first = false;
          break;
        case kZbTokComment:
        case kZbTokExpression:
          if (done && (node.type == kZbTokComment || replaced > 0)) break;
          endLine(false);
          putWord(text, first);
          endLine(false);
          node.written = 1;
          break;
        case kZbTokLoop:
        case kZbTokEndLoop: break;
        case kZbTokOpen:
          node.written = 1;
          if (node.text && !done && !s && replaced <= 0) putWord(text, first);
          break;
        case kZbTokClose:
          if (!done && !s && replaced <= 0) putWord(text, first);
          node.written = 1;
          break;
        case kZbJnlReplaceMark: --replaced; break;
        case kZbJnlNewlineMark:
          if (!done && !s && replaced <= 0) endLine(true);
          break;
        default:
          if (node.text) {
            if (replaced > 0) {
              node.written = 1;
              break;
            }
            if (!done && !s) putWord(text, first);
            first = false;
          }
          node.written = 1;
          break;
      }
    }
    endLine(false);
  }
  // The start-up item's answers are not commands of the session: the
  // journal, opened as the model is, does not keep them.
  const bool failed =
      !gJnl.lines.empty() && gJnl.file != nullptr && !zblinecom().startupStage && !writeRaw(gJnl.lines);
  if (drop != 0) ZbJnlDrop(0);
  if (failed && (!zblinecom().terminal || zblinecom().readingCommandFile)) ZbLineEndAfterRefusal();
}

void ZbJnlShowCommand() {
  startLines();
  bool first = true;
  for (const ZbJnlNode& node : gJnl.log) {
    const std::string text = node.text.value_or("");
    switch (node.type) {
      case kZbTokTop:
        gJnl.indent = 0;
        endLine(false);
        putWord(text, true);
        gJnl.afterStart = true;
        first = true;
        break;
      case kZbTokComment:
      case kZbTokExpression: break;
      case kZbTokLoop:
      case kZbTokOpen:
        if (node.text) putWord(text, first);
        break;
      case kZbTokEndLoop:
      case kZbTokClose: putWord(text, first); break;
      case kZbJnlNewlineMark: endLine(false); break;
      default:
        if (node.text) {
          putWord(text, first);
          first = false;
        }
        break;
    }
  }
  endLine(false);
  ZbOutAppend(gJnl.lines);
  ZbOutFlush(kZbChannelInformation, kZbOwnerNoWindow);
  startLines();
}

void ZbJnlOutputListener(int level, std::string_view text) {
  if (level < 0) return;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    const std::string line(text.substr(begin, end - begin));
    ZbJnlLog(kZbTokComment, level > 0 ? std::string(static_cast<std::size_t>(level), '%') + " " + line : line,
             nullptr);
    if (last) break;
    begin = end + 1;
  }
}

}  // namespace liskavor
