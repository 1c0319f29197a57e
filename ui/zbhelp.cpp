/*
 * Finds, loads and displays help texts. Start-up keeps one file name, the first display request
 * reads that file into a list of entries, and later requests walk the same list, handing the lines
 * of matching entries to the layout routines and flushing the output entry by entry. All of it
 * works on one shared state, in which the current mode and section decide what gets through. A
 * name must be kept before reading can succeed, and entries once read stay until a reset.
 */
#include "ui/zbhelp.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <new>

#include "foundation/cmdline.h"
#include "ui/zbcbk.h"
#include "ui/zbhelpout.h"
#include "ui/zboutput.h"

namespace liskavor {

namespace {

ZbHelpCom gHelp;

// fgets with this buffer reads a line in pieces of at most 199 characters.
constexpr int kPieceSize = 200;
// Tried in this order: the empty prefix tests the name exactly as given, so a path the user
// spelled out wins over the installed copies.
constexpr const char* kSearchDirs[] = {"", "/ulvar/etc/", "/usr/users/ulvar/etc/"};

// MARKER must be in upper case, because only the characters of LINE are converted before the
// comparison.
bool startsNoCase(std::string_view line, std::string_view marker) {
  if (line.size() < marker.size()) return false;
  for (std::size_t i = 0; i < marker.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(line[i])) != marker[i]) return false;
  return true;
}

std::string_view trimWhite(std::string_view text) {
  const auto white = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && white(text.front())) text.remove_prefix(1);
  while (!text.empty() && white(text.back())) text.remove_suffix(1);
  return text;
}

bool isRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool sectionShown() {
  if (gHelp.section == kZbHelpSectionLine) return gHelp.mode == kZbHelpLineMode;
  if (gHelp.section == kZbHelpSectionGraphics) return gHelp.mode == kZbHelpWindowed;
  return true;
}

// A header or sub-header title: the rest of the marker line, none when
// nothing but blanks follows.
MaybeText markerTitle(std::string_view line, std::size_t markerLength) {
  // The callers have matched the marker already, so LINE is at least MARKERLENGTH long and substr
  // cannot throw.
  const std::string_view title = trimWhite(line.substr(markerLength));
  if (title.empty()) return std::nullopt;
  return std::string(title);
}

// Shows the lines of one entry; true when something was written.
bool showEntry(const ZbHelpEntry& entry) {
  // Lifts a restriction that an earlier entry left open, so a missing "..ONLYOFF.." does not hide
  // lines of the next entry.
  gHelp.section = kZbHelpSectionBoth;
  bool wrote = false;
  for (const std::string& line : entry.lines) {
    if (!line.empty() && line.front() == '%') continue;
    if (startsNoCase(line, "..ONLYLINE..")) {
      gHelp.section = kZbHelpSectionLine;
    } else if (startsNoCase(line, "..ONLYGRAPHICS..")) {
      gHelp.section = kZbHelpSectionGraphics;
    } else if (startsNoCase(line, "..ONLYOFF..")) {
      gHelp.section = kZbHelpSectionBoth;
    } else if (startsNoCase(line, "..NO MORE..")) {
      // Takes effect in a restricted section too, since sectionShown is not asked here.
      gHelp.noMore = true;
    } else if (startsNoCase(line, "..HEADER..")) {
      if (!sectionShown()) continue;
      // 10 is the length of "..HEADER.."; the sub-header marker below has 13 characters. Both must
      // follow the marker text.
      const MaybeText title = markerTitle(line, 10);
      ZbHelpHeader(title ? NullableText(*title) : NullableText(nullptr));
      wrote = true;
    } else if (startsNoCase(line, "..SUBHEADER..")) {
      if (!sectionShown()) continue;
      const MaybeText title = markerTitle(line, 13);
      ZbHelpSubheader(title ? NullableText(*title) : NullableText(""));
      wrote = true;
    } else if (line.size() >= 2 && line[0] == '.' && line[1] == '.') {
      // Drops the remaining dot lines, among them the "..KEY.." line stored first in the entry, so
      // the key itself is not displayed.
      continue;
    } else if (sectionShown()) {
      ZbHelpLine(line);
      wrote = true;
    }
  }
  return wrote;
}

bool keyListed(const std::string& key, const LxTextNode* keys) {
  for (const LxTextNode* k = keys; k != nullptr; k = k->next) {
    if (!k->text) continue;
    if (LxStrEqualNoCase(std::string(trimWhite(*k->text)), key)) return true;
  }
  return false;
}

int showItemHelp(int lineMode, ZbMenuItem* item) {
  if (item == nullptr) return 1;
  return ZbHelpShow(lineMode != 0 ? kZbHelpLineMode : kZbHelpWindowed, item->helpKey.head());
}

}  // namespace

ZbHelpCom& zbhelpcom() { return gHelp; }

void zbhelpReset() { gHelp = ZbHelpCom{}; }

int ZbHelpFileSet(NullableText name) {
  if (gHelp.fileName) return 2;
  if (name.null() || LxIsBlank(name)) return 0;
  for (const char* dir : kSearchDirs) {
    std::string candidate = std::string(dir) + std::string(name.view());
    if (!isRegularFile(candidate)) continue;
    gHelp.fileName = std::move(candidate);
    return 1;
  }
  return 0;
}

int ZbHelpFileRead() {
  if (gHelp.fileRead) return 0;
  if (!gHelp.fileName) return 1;
  std::FILE* file = std::fopen(gHelp.fileName->c_str(), "r");
  if (file == nullptr) return 1;
  int status = 0;
  try {
    std::vector<ZbHelpEntry> entries;
    char piece[kPieceSize];
    // A piece cut from a long line leaves its line end for the next read;
    // that bare line end is not a line of its own.
    bool cut = false;
    // A line of 250 characters arrives as pieces of 199 and 51 and is stored as two lines. With
    // exactly 199 characters, the second read brings just the line end, which would otherwise show
    // up as a blank line.
    while (std::fgets(piece, kPieceSize, file) != nullptr) {
      std::string line(piece);
      const bool ended = !line.empty() && line.back() == '\n';
      if (ended) line.pop_back();
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const bool bareEnd = cut && ended && line.empty();
      cut = !ended;
      if (bareEnd) continue;
      if (!line.empty() && line.front() == '%') continue;
      if (startsNoCase(line, "..KEY..")) {
        entries.push_back(ZbHelpEntry{std::string(trimWhite(std::string_view(line).substr(7))), {}});
      } else if (entries.empty()) {
        continue;
      }
      entries.back().lines.push_back(std::move(line));
    }
    // Entries are handed over after the whole file has been read. When memory runs out, the state
    // stays unread and a later call starts afresh.
    gHelp.entries = std::move(entries);
    gHelp.fileRead = true;
  } catch (const std::bad_alloc&) {
    status = 2;
  }
  std::fclose(file);
  return status;
}

int ZbHelpShow(int mode, const LxTextNode* keys) {
  if (!gHelp.fileRead && ZbHelpFileRead() != 0) return 1;
  gHelp.mode = mode;
  // Cleared once per request, not per entry: a "..NO MORE.." in one matching entry still lets
  // later matches be shown, but the result becomes -1.
  gHelp.noMore = false;
  bool matched = false;
  for (const ZbHelpEntry& entry : gHelp.entries) {
    if (!keyListed(entry.key, keys)) continue;
    matched = true;
    if (showEntry(entry)) ZbOutFlushChannel(kZbChannelInformation);
  }
  gHelp.section = kZbHelpSectionBoth;
  if (!matched) return 1;
  return gHelp.noMore ? -1 : 0;
}

void zbHelpInit(NullableText programPath) {
  // Installed before the search for a file, because the returns below would skip it; while no file
  // can be read the hook returns 1.
  zbcbkcom().helpText = showItemHelp;
  int status = 0;
  const MaybeText named = ArgGetText("HELPFILE", status);
  // A HELPFILE name that is not found falls through to the name built from the program path.
  if (named && status == 0 && ZbHelpFileSet(*named) != 0) return;
  if (programPath.null()) return;
  std::string path(programPath.view());
  // Names of other platforms carry ".exe"; the help file sits beside it.
  if (path.size() > 7) {
    const MaybeText upper = LxStrUpper(path);
    if (upper) {
      const std::size_t at = upper->find(".EXE");
      // For "/bin/prog.exe" the upper-case copy has ".EXE" at 9, so the path becomes "/bin/prog"
      // and the file looked for is "/bin/prog.hlp".
      if (at != std::string::npos) path.resize(at);
    }
  }
  ZbHelpFileSet(path + ".hlp");
}

}  // namespace liskavor
