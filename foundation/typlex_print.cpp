// The extended print module: starting a table, page breaks, rows, cells,
// the comma-separated form and the nomenclature block.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "foundation/envlib.h"
#include "foundation/messag.h"
#include "foundation/outsink.h"
#include "foundation/ptfiles.h"
#include "foundation/typlex.h"
#include "foundation/typlex_internal.h"
#include "foundation/typlor.h"
#include "foundation/utxlib.h"
#include "platform/recio.h"
#include "platform/recio_outfile.h"
#include "platform/rollback.h"

namespace liskavor {

namespace {

constexpr int kRuleCentred = 2;
constexpr int kSubHeadingCut = 132;
// The line-break and spacing controls of a nomenclature text, sought in
// this order of spellings.
constexpr const char* kBreak[4] = {".BR.", ".Br.", ".bR.", ".br."};
constexpr const char* kSpace[4] = {".SP.", ".Sp.", ".sP.", ".sp."};

PTCOM& com() { return ptcom(); }
PtContext& ctx() { return ptcom().context; }

PtDestination& contextDestination() {
  return com().destinations[static_cast<std::size_t>(ctx().destination - 1)];
}

PtTable& contextTable() { return com().tables[static_cast<std::size_t>(ctx().table - 1)]; }

bool isFile(const PtDestination& d) { return d.kind != kPtScreen; }

int fieldOf(const PtTable& t, int column) { return t.columnField[static_cast<std::size_t>(column - 1)]; }

std::string_view lineText(const std::array<char, kPtLineRoom>& line) {
  return std::string_view(line.data(), line.size());
}

// Writes TEXT into LINE from 1-based column POSITION; what falls outside
// the line is dropped.
void putText(std::array<char, kPtLineRoom>& line, int position, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const long long c = static_cast<long long>(position) + static_cast<long long>(i);
    if (c >= 1 && c <= kPtLineRoom) line[static_cast<std::size_t>(c - 1)] = text[i];
  }
}

void putChar(std::array<char, kPtLineRoom>& line, int position, char ch) {
  if (position >= 1 && position <= kPtLineRoom) line[static_cast<std::size_t>(position - 1)] = ch;
}

// The started table INDEX, or status 101.
bool isStarted(int index, int& status) {
  if (index < 1 || index != ctx().table) {
    status = kPtNotStarted;
    return false;
  }
  status = kPtOk;
  return true;
}

// A file destination marked open whose unit has been closed under it, or
// holds another destination's file now.
bool fileLost(const PtDestination& d) { return isFile(d) && d.open && !ptFileOpen(d); }

// PTWRLN: one line without its trailing blanks, one blank when empty.
void writeLine(const PtDestination& d, std::string_view line) {
  std::string text(ftTrimmed(line));
  if (text.empty()) text = " ";
  if (d.kind == kPtScreen) {
    WRSCR(FText(text.data(), text.size()));
  } else {
    WRLINE(FText(text.data(), text.size()));
  }
}

// PTNEWP: room for N lines, column headings by MODE.
void newPage(int n, int mode, int& status) {
  const PtDestination& d = contextDestination();
  if (isFile(d)) {
    NEWPAG(n, mode);
    return;
  }
  if (n > 0 && static_cast<long long>(n) + GETLIN() < GETPAG()) {
    if (mode == kPagTableHeadingAlways) NEWSCR(n, kPagTableHeadingAlways);
    return;
  }
  // PTPAGE: the end-of-page hook decides whether the listing goes on.
  const int answer = outputSink().pageEnd();
  if (answer == 1) {
    NEWSCR(0, mode);
  } else if (answer == 2) {
    com().stopRequest = true;
  } else {
    status = kPtBadPageAnswer;
  }
}

void textLine(std::string_view text, int mode, int& status);

// The first output of a started table begins its first page: on a file
// with the page heads, on a screen with the table's titles and a blank
// line. False when the titles met a stop or a failure.
bool firstOutput(int mode, int& status) {
  PtContext& x = ctx();
  if (x.pageStarted) return true;
  x.pageStarted = true;
  if (isFile(contextDestination())) {
    NEWPAG(0, mode);
    return true;
  }
  const std::vector<std::string> titles = std::move(x.screenTitles);
  x.screenTitles.clear();
  if (titles.empty()) return true;
  for (const std::string& title : titles) {
    textLine(title, kPagNoTableHeading, status);
    if (status != kPtOk || com().stopRequest) return false;
  }
  textLine(" ", kPagNoTableHeading, status);
  return status == kPtOk && !com().stopRequest;
}

// Common entry of the output routines: the started table, a destination
// that can still be written, no stop request. False when the routine has
// nothing more to do (STATUS tells whether that is a refusal).
bool outputAllowed(int index, int& status) {
  if (!isStarted(index, status)) return false;
  if (fileLost(contextDestination())) {
    status = kPtOpenFailed;
    return false;
  }
  return !com().stopRequest;
}

// One line as by PTTEXT, after the page handling.
void textLine(std::string_view text, int mode, int& status) {
  newPage(1, mode, status);
  if (status != kPtOk || com().stopRequest) return;
  const PtDestination& d = contextDestination();
  writeLine(d, text.substr(0, std::min(text.size(), static_cast<std::size_t>(std::max(d.width, 0)))));
}

// The print line and cell of COLUMN in the started table.
PtCell* findCell(int column, PtPrintLine** line) {
  PtContext& c = ctx();
  for (int i = 0; i < c.lineCount; ++i) {
    PtPrintLine& l = c.lines[static_cast<std::size_t>(i)];
    for (int j = 0; j < l.cellCount; ++j)
      if (l.cells[static_cast<std::size_t>(j)].column == column) {
        if (line != nullptr) *line = &l;
        return &l.cells[static_cast<std::size_t>(j)];
      }
  }
  return nullptr;
}

std::array<char, kPtLineRoom>& rowOf(const PtPrintLine* line) {
  const auto i = static_cast<std::size_t>(line - ctx().lines.data());
  return ctx().row[i];
}

// Checks shared by the cell routines: 101, 39, 45. The column's field.
int cellField(int index, int block, int column, int& status) {
  if (!isStarted(index, status)) return 0;
  if (block != 1) {
    status = kPtBadBlock;
    return 0;
  }
  const PtTable& t = contextTable();
  if (column < 1 || column > t.columnCount) {
    status = kPtColumnUndefined;
    return 0;
  }
  return fieldOf(t, column);
}

void semicolons(std::array<char, kPtLineRoom>& line, const PtPrintLine& cells) {
  if (cells.cellCount == 0) return;
  // No semicolon after the last cell. What stood there before comes back:
  // in a row that is a blank, in a heading line it may be the end of a
  // heading that reaches beyond its cell.
  const PtCell& last = cells.cells[static_cast<std::size_t>(cells.cellCount - 1)];
  const int after = last.position + last.width;
  const char kept = after >= 1 && after <= kPtLineRoom ? line[static_cast<std::size_t>(after - 1)] : ' ';
  for (int j = 0; j < cells.cellCount; ++j) {
    const PtCell& cell = cells.cells[static_cast<std::size_t>(j)];
    putChar(line, cell.position + cell.width, ';');
  }
  putChar(line, after, kept);
}

// Distributes the table's columns over the print lines of a row for a
// destination WIDTH characters wide.
void formPrintLines(int table, int width, int& status) {
  PtContext& c = ctx();
  const PtTable& t = com().tables[static_cast<std::size_t>(table - 1)];
  c.lineCount = 0;
  for (PtPrintLine& l : c.lines) l = PtPrintLine{};
  if (t.width <= width) {
    c.lineCount = 1;
    PtPrintLine& l = c.lines[0];
    for (int col = 1; col <= t.columnCount; ++col) {
      const int field = fieldOf(t, col);
      l.cells[static_cast<std::size_t>(l.cellCount++)] = {col, field, PTGFPR(table, field, kPtPropWidth),
                                                          PTGFPR(table, field, kPtPropValuePos)};
    }
  } else {
    int offset = 0;
    c.lineCount = 1;
    for (int col = 1; col <= t.columnCount; ++col) {
      const int field = fieldOf(t, col);
      const int valueWidth = PTGFPR(table, field, kPtPropWidth);
      const int printWidth = std::max(valueWidth, static_cast<int>(ptColumnHeading(field).size()));
      const int printStart = PTGFPR(table, field, kPtPropValuePos) - (printWidth - valueWidth) / 2;
      if (printWidth > width) {
        status = kPtColumnTooWide;
        return;
      }
      PtPrintLine* l = &c.lines[static_cast<std::size_t>(c.lineCount - 1)];
      int position = printStart - offset;
      if (printStart - 1 + printWidth - offset > width) {
        // A row that would need more print lines than a row holds does
        // not fit this destination either.
        if (c.lineCount == kPtMaxPrintLines) {
          status = kPtColumnTooWide;
          return;
        }
        l = &c.lines[static_cast<std::size_t>(c.lineCount++)];
        position = 1;
        offset = printStart - 1;
      }
      l->cells[static_cast<std::size_t>(l->cellCount++)] = {col, field, printWidth, position};
    }
  }
  // PTRALN: right-align the print lines of the wrapped block.
  int largestEnd = 0;
  for (int i = 0; i < c.lineCount; ++i) {
    PtPrintLine& l = c.lines[static_cast<std::size_t>(i)];
    const PtCell& last = l.cells[static_cast<std::size_t>(l.cellCount - 1)];
    l.end = last.position + last.width - 1;
    largestEnd = std::max(largestEnd, l.end);
  }
  for (int i = 0; i < c.lineCount; ++i) {
    PtPrintLine& l = c.lines[static_cast<std::size_t>(i)];
    const int shift = largestEnd - l.end;
    for (int j = 0; j < l.cellCount; ++j) l.cells[static_cast<std::size_t>(j)].position += shift;
  }
  // Each value to its place inside a cell wider than the value.
  for (int i = 0; i < c.lineCount; ++i) {
    PtPrintLine& l = c.lines[static_cast<std::size_t>(i)];
    for (int j = 0; j < l.cellCount; ++j) {
      PtCell& cell = l.cells[static_cast<std::size_t>(j)];
      const int valueWidth = PTGFPR(table, cell.field, kPtPropWidth);
      if (valueWidth >= cell.width) continue;
      const int spare = cell.width - valueWidth;
      cell.position += PTGFPR(table, cell.field, kPtPropRule) == kRuleCentred ? spare / 2 : spare;
      cell.width = valueWidth;
    }
  }
  status = kPtOk;
}

// PTHBLD: one heading line per print line and the dash line.
void buildHeadingLines(int table, bool csv) {
  PtContext& c = ctx();
  const PtTable& t = com().tables[static_cast<std::size_t>(table - 1)];
  for (auto& line : c.heading) line.fill(' ');
  int longest = 0;
  for (int i = 0; i < c.lineCount; ++i) {
    const PtPrintLine& l = c.lines[static_cast<std::size_t>(i)];
    auto& line = c.heading[static_cast<std::size_t>(i)];
    for (int j = 0; j < l.cellCount; ++j) {
      const PtCell& cell = l.cells[static_cast<std::size_t>(j)];
      const std::string_view heading = ptColumnHeading(cell.field);
      if (heading.empty()) continue;
      const int h = static_cast<int>(heading.size());
      const int kind = PTGFPR(table, cell.field, kPtPropKind);
      int start = cell.position;
      if (kind == kPtInteger) {
        start = cell.position + cell.width - h;
      } else if (kind == kPtReal || kind == kPtDouble) {
        start = cell.position + (cell.width - h) / 2;
      }
      // A heading longer than the cell of a column at the start of a line
      // would begin before the line does.
      start = std::max(start, 1);
      putText(line, start, heading);
    }
    longest = std::max(longest, static_cast<int>(ftTrimmed(lineText(line)).size()));
    longest = std::max(longest, l.end);
  }
  int first = 1;
  if (t.layoutKind == 1) {
    first = kPtLineRoom;
    for (int i = 0; i < c.lineCount; ++i) first = std::min(first, c.lines[static_cast<std::size_t>(i)].cells[0].position);
  }
  auto& dash = c.heading[static_cast<std::size_t>(c.lineCount)];
  for (int col = first; col <= std::min(longest, kPtLineRoom); ++col) putChar(dash, col, '-');
  c.headingCount = c.lineCount + 1;
  if (!csv) return;
  for (int i = 0; i < c.headingCount; ++i) {
    const int cells = i < c.lineCount ? i : 0;
    semicolons(c.heading[static_cast<std::size_t>(i)], c.lines[static_cast<std::size_t>(cells)]);
  }
}

std::string cutTo(std::string_view text, int room) {
  return std::string(ftTrimmed(text.substr(0, std::min(text.size(), static_cast<std::size_t>(std::max(room, 0))))));
}

// Sets up the low-level module for the started table. The page heads are
// cut to the room their lines have, and a page too short for its heads is
// lengthened for this table, so that no width, page length or title a user
// chose can stop the program.
void setUpPages(const PtDestination& d, const PtTable& t) {
  PTCOM& c = com();
  const bool screen = d.kind == kPtScreen;
  INIUNI(d.unit);
  PAGCOM& p = pagcom();
  if (d.width > kPagHeadingWidth) p.widthClass = kPagClassWide;
  // The heads of the previous table must not count against this page.
  TABHDG({}, 0);
  SUBHDG({}, 0, false);
  MAIHDG({}, 0, false);

  const int mainCount = screen ? 0 : std::min(c.identCount, kPagMainLines);
  const int titleCount = std::min(t.titleCount, kPagSubLines);
  const int subCount = screen ? 0 : titleCount;
  const int tableCount = std::min(ctx().headingCount, kPagTableLines);
  const int needed = mainCount + (mainCount > 0 ? 1 : 0) + subCount + (subCount > 0 ? 1 : 0) + tableCount +
                     ctx().lineCount + 1;
  int pageLength = d.pageLength;
  if (pageLength < needed) {
    MSGPUT("Page length " + std::to_string(pageLength) + " of print destination " + d.name.str() +
           " is too short for the page headings;");
    MSGPUT("pages of " + std::to_string(needed) + " lines are printed.");
    MSGUSE(2);
    pageLength = needed;
  }
  INIPAG(pageLength, d.width, 1, false);

  const int headWidth = p.widthClass == kPagClassWide ? 131 : d.width;
  std::array<std::string, kPagMainLines> mainText;
  std::array<std::string_view, kPagMainLines> mainLines;
  const int mainRoom = headWidth == 79 ? 48 : headWidth - 50;
  for (int i = 0; i < mainCount; ++i) {
    const auto u = static_cast<std::size_t>(i);
    mainText[u] = cutTo(c.ident[u].view(), mainRoom);
    mainLines[u] = mainText[u];
  }
  MAIHDG(mainLines, mainCount, isFile(d) && !d.open);

  std::array<std::string, kPagSubLines> subText;
  std::array<std::string_view, kPagSubLines> subLines;
  const int subRoom = headWidth == 79 ? kPagSubHeadingRoom79 : headWidth - 54;
  for (int i = 0; i < titleCount; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const std::string title = ptJoinedText(t.titleFirst[u]);
    subText[u] = cutTo(cutTo(title, kSubHeadingCut), subRoom);
    subLines[u] = subText[u];
  }
  SUBHDG(subLines, subCount, screen || c.subPageReset);
  c.subPageReset = false;
  // The screen shows the titles once, where a file's page heads put them.
  PtContext& x = ctx();
  x.screenTitles.clear();
  const int titleColumn = headWidth == 79 ? kPagHeadingColumn79 : kPagHeadingColumn;
  for (int i = 0; screen && i < titleCount; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const std::string indent(static_cast<std::size_t>(titleColumn - 1), ' ');
    x.screenTitles.push_back(subText[u].empty() ? std::string() : indent + subText[u]);
  }

  std::array<std::string, kPagTableLines> tableText;
  std::array<std::string_view, kPagTableLines> tableLines;
  for (int i = 0; i < tableCount; ++i) {
    const auto u = static_cast<std::size_t>(i);
    tableText[u] = cutTo(lineText(ctx().heading[u]), d.width);
    tableLines[u] = tableText[u];
  }
  TABHDG(tableLines, tableCount);
}

// Whether PATH names a print file this session created. Files of the
// session's removed from every name are let go first: no name can reach
// them again, and holding them would keep their space.
bool sessionMade(const std::string& path) {
  std::vector<PtSessionFile>& files = com().sessionFiles;
  std::erase_if(files, [](const PtSessionFile& f) { return !f.file.linked(); });
  return std::ranges::any_of(files, [&path](const PtSessionFile& f) { return f.file.reachedBy(path); });
}

// FD, the file just created for a print, is one of the session's own from
// now on.
void rememberSessionFile(int fd) {
  PTCOM& c = com();
  RioHeldFile file = RioHeldFile::ofDescriptor(fd);
  if (!file.held()) return;
  if (c.sessionFiles.size() >= kPtMaxSessionFiles) c.sessionFiles.erase(c.sessionFiles.begin());
  c.sessionFiles.push_back({std::move(file), c.sessionFilesMade++});
}

// The print file of a destination, opened on its first table: a new file
// (an old one of that name kept as a backup), or, when this session created
// it, the same file again to go on at its end.
bool openFile(PtDestination& d) {
  PTCOM& c = com();
  const std::string path = ptFilePath(d.prefix.view(), d.fileName.view(), d.kind);
  struct stat there {};
  const bool existing = ::stat(path.c_str(), &there) == 0;
  const bool ours = sessionMade(path);
  // "[]" is the current directory.
  const std::string_view prefix = ftTrimmed(d.prefix.view()) == "[]" ? std::string_view() : d.prefix.view();
  const int destination = static_cast<int>(&d - c.destinations.data()) + 1;
  int ios = 0;
  errno = 0;
  // A file made anew is in the command's transaction before the file of
  // its name is moved aside: an undo names that back, and its backup.
  c.openFailedNamesTaken = false;
  if (const int error = ours ? 0 : rbkOutputBegins(path, RbkOutputKind::Print); error != 0) {
    c.openFailedNamesTaken = !rbkOutputNamesTaken().empty();
    errno = error;
    ios = rioStatusOfErrno(error, kIoOpenFailure);
  } else {
    ENOPPR(d.unit, prefix, d.fileName.view(), d.extension.view(), ours ? "APPEND" : "NEW", ios);
  }
  if (ios != 0) {
    c.openFailedDestination = destination;
    c.openFailedIos = ios;
    c.openFailedError = errno;
    return false;
  }
  rbkOutputWatch(rioDescriptor(d.unit), path, RbkOutputKind::Print);
  if (PtCommandMark& mark = ptcommandmark(); mark.active) {
    // A command taken back takes back this open too.
    PtOpenedFile opened{destination, d.unit, path, ours, 0, existing && !ours};
    if (ours) rioTell(d.unit, opened.lengthBefore, ios);
    mark.opened.push_back(opened);
  }
  if (!ours) rememberSessionFile(rioDescriptor(d.unit));
  d.open = true;
  ENBANR(d.unit, c.programName.view(), c.subtitle.view(), c.version.view(), c.implUpdate.view(), c.remark.view(),
         c.date.view(), d.width == 79 ? "NARROW" : "LONG  ");
  return true;
}

// A print file held open whose name was removed, or now names another
// file or a folder, is let go: what it took from now on no name would
// show. Its destination then opens its name as it opens any print file:
// begun anew, another file there moved aside (or, one the session made
// itself, gone on with), a folder refusing the print. What happened, for
// the message of a file begun anew (Same: nothing to say).
RioNameReach letGoUnreachedFile(PtDestination& d) {
  if (!ptFileOpen(d)) return RioNameReach::Same;
  const std::string path = ptFilePath(d.prefix.view(), d.fileName.view(), d.kind);
  const RioNameReach reach = rioUnitNameReaches(d.unit, path);
  if (reach == RioNameReach::Same) return reach;
  int ios = 0;
  UXCLOS(d.unit, ios);
  d.open = false;
  return reach == RioNameReach::Other && sessionMade(path) ? RioNameReach::Same : reach;
}

void sayBegunAnew(const PtDestination& d, RioNameReach reach) {
  const std::string path = ptFilePath(d.prefix.view(), d.fileName.view(), d.kind);
  if (reach == RioNameReach::Gone) {
    MSGPUT("The print file " + path + " was removed while it was open:");
    MSGPUT("it is begun anew.");
  } else {
    MSGPUT("The print file " + path + " was replaced while it was open:");
    MSGPUT("it is begun anew, and the file put in its place is " + path + ".bak.");
  }
  MSGUSE(1);
}

// PTPARA: a name and its text in hanging-indent form.
void paragraph(std::string_view name, std::string_view text, int& indentation, int textColumn, int mode,
               int& status) {
  const PtDestination& d = contextDestination();
  const int width = d.width;
  name = ftTrimmed(name);
  text = ftTrimmed(text);
  const int e = static_cast<int>(name.size());
  const int f = static_cast<int>(text.size());
  if (e == 0 && f == 0) return;
  if (e > width) {
    status = kPtNomNameTooWide;
    return;
  }
  if (indentation < 0) indentation = 0;
  if (indentation > width / 2) {
    status = kPtNomIndentTooLarge;
    return;
  }
  const int room = width - indentation;  // W'
  const int h = textColumn < 1 ? 1 : std::min(textColumn, room / 2);
  const int r = room - h;
  const int firstRoom = e < h ? r + 1 : room - e - 1;
  // Positions below are 1-based into TEXT, as the pieces are counted.
  int s = 1;
  int m = std::min(f, firstRoom);
  bool firstLine = true;
  auto findControl = [&text](int from, int to, const char* const spellings[4]) {
    if (to < from) return to;
    const std::string_view piece = text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
    for (int k = 0; k < 4; ++k) {
      const std::size_t at = piece.find(spellings[k]);
      if (at != std::string_view::npos) return from + static_cast<int>(at);
    }
    return to;
  };
  while (true) {
    const int b = findControl(s, m, kBreak);
    const int p = findControl(s, m, kSpace);
    int end = m;
    bool spaced = false;
    bool controlled = false;
    if (p < b) {
      end = p - 1;
      spaced = true;
      controlled = true;
    } else if (b < m) {
      end = b - 1;
      controlled = true;
    }
    if (!controlled && end < f) {
      int cut = end;
      while (cut >= s && text[static_cast<std::size_t>(cut - 1)] != ' ' && text[static_cast<std::size_t>(cut - 1)] != '-')
        --cut;
      if (cut < s) {
        status = kPtNomNoBreak;
        return;
      }
      end = cut;
    }
    newPage(1, mode, status);
    if (status != kPtOk || com().stopRequest) return;

    std::array<char, kPtLineRoom> line;
    line.fill(' ');
    const std::string_view piece =
        end >= s ? text.substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(end - s + 1)) : std::string_view();
    if (firstLine) {
      putText(line, indentation + 1, name);
      putText(line, e < h ? h + indentation : indentation + e + 2, piece);
    } else {
      putText(line, h + indentation, piece);
    }
    writeLine(d, lineText(line).substr(0, static_cast<std::size_t>(std::clamp(width, 0, kPtLineRoom))));
    if (spaced) writeLine(d, " ");
    firstLine = false;

    if (end >= f) return;
    s = end + 1 + (controlled ? 4 : 0);
    while (s <= f && text[static_cast<std::size_t>(s - 1)] == ' ') ++s;
    if (s > f) return;
    m = std::min(f, s + r);
  }
}

}  // namespace

// ---- Starting a table ---------------------------------------------------------------------

void PTSTRT(std::string_view name, int& index, int& status) {
  PTCOM& c = com();
  c.openFailedDestination = 0;
  if (c.defining) {
    status = kPtDefinitionOpen;
    return;
  }
  const int length = ptLength(name);
  if (length == 0 || length > 10) {
    status = kPtBadTableNameLength;
    return;
  }
  const int table = ptFindTable(name);
  if (table == 0) {
    status = kPtNoSuchTable;
    return;
  }
  index = table;
  if (c.current < 1 || c.current > c.destinationCount) {
    status = kPtNoDestination;
    return;
  }
  switch (c.pageBreakOption) {
    case 1:
      ctx().pageStarted = true;
      break;
    case 2:
      ctx().pageStarted = false;
      c.pageBreakOption = 1;
      break;
    case 3:
      ctx().pageStarted = true;
      c.pageBreakOption = 0;
      break;
    default:
      ctx().pageStarted = false;
      break;
  }
  PtContext& x = ctx();
  x.table = table;
  x.destination = c.current;
  PtDestination& d = contextDestination();
  const PtTable& t = contextTable();

  formPrintLines(table, d.width, status);
  if (status != kPtOk) {
    x.table = 0;
    return;
  }
  buildHeadingLines(table, d.kind == kPtCsvFile);
  const RioNameReach reach = letGoUnreachedFile(d);
  setUpPages(d, t);
  if (isFile(d) && !d.open) {
    if (!openFile(d)) {
      x.table = 0;
      status = kPtOpenFailed;
      return;
    }
    if (reach != RioNameReach::Same) sayBegunAnew(d, reach);
  } else if (fileLost(d)) {
    // The file was closed while the destination still counts as open:
    // writing on would go nowhere.
    x.table = 0;
    status = kPtOpenFailed;
    return;
  }
  c.stopRequest = false;
  for (auto& row : x.row) row.fill(' ');
  status = kPtOk;
}

PtOpenFailure ptOpenFailure() {
  const PTCOM& c = com();
  if (c.openFailedDestination < 1 || c.openFailedDestination > c.destinationCount) return {};
  const PtDestination& d = c.destinations[static_cast<std::size_t>(c.openFailedDestination - 1)];
  PtOpenFailure failure{ptFilePath(d.prefix.view(), d.fileName.view(), d.kind), {}};
  failure.reason = uxFolderProblem(failure.file);
  if (failure.reason.empty()) failure.reason = utxcom().moveAsideFailure;
  if (failure.reason.empty() && c.openFailedNamesTaken) failure.reason = rbkOutputNamesTaken();
  if (failure.reason.empty() && c.openFailedError != 0)
    failure.reason = std::string(std::strerror(c.openFailedError)) + ".";
  if (failure.reason.empty()) {
    FixedText<80> text;
    UXIOER(c.openFailedIos, text.span());
    failure.reason = text.trimmed();
  }
  return failure;
}

// ---- Output ---------------------------------------------------------------------------------

void PTTEXT(int index, std::string_view text, int& status) {
  if (!outputAllowed(index, status)) return;
  if (!firstOutput(kPagNoTableHeading, status)) return;
  textLine(text, kPagNoTableHeading, status);
}

void PTNOMC(int index, int& status) {
  if (!isStarted(index, status)) return;
  if (contextDestination().kind == kPtScreen) return;
  if (!outputAllowed(index, status)) return;
  if (!firstOutput(kPagNoTableHeading, status)) return;
  newPage(5, kPagNoTableHeading, status);
  if (status != kPtOk || com().stopRequest) return;
  for (std::string_view line : {" ", " ", "NOMENCLATURE:", " "}) {
    textLine(line, kPagNoTableHeading, status);
    if (status != kPtOk || com().stopRequest) return;
  }
  const PtTable& t = contextTable();
  int longest = 0;
  for (int col = 1; col <= t.columnCount; ++col)
    longest = std::max(longest, static_cast<int>(ptColumnHeading(fieldOf(t, col)).size()));
  if (longest == 0) return;
  const int textColumn = longest + 5;
  for (int col = 1; col <= t.columnCount; ++col) {
    const int field = fieldOf(t, col);
    const std::string_view heading = ptColumnHeading(field);
    const int first = com().itfld[static_cast<std::size_t>(field)][kPtPropDescription];
    const std::string description = first != 0 ? ptJoinedText(first) : std::string();
    int indentation = 0;
    if (!heading.empty() && !description.empty()) {
      paragraph(heading, description, indentation, textColumn, kPagNoTableHeading, status);
    } else if (!heading.empty()) {
      paragraph("", heading, indentation, 1, kPagNoTableHeading, status);
    } else if (!description.empty()) {
      paragraph("", description, indentation, textColumn, kPagNoTableHeading, status);
    }
    if (status != kPtOk || com().stopRequest) return;
  }
}

bool PTSTOP() { return com().stopRequest; }

void PTHEAD(int index, int& mode, int& status) {
  if (!isStarted(index, status)) return;
  if (mode < 0 || mode > 2) mode = 1;
  if (!outputAllowed(index, status)) return;
  const int headingLines = pagcom().tableLines;
  if (contextTable().headingRepeat) {
    if (mode == 0) {
      newPage(headingLines, kPagNoTableHeading, status);
    } else if (mode == 1) {
      newPage(0, kPagTableHeadingOnNewPage, status);
    } else {
      newPage(headingLines, kPagTableHeadingAlways, status);
    }
  } else if (mode == 1) {
    newPage(0, kPagNoTableHeading, status);
  }
}

void PTNEED(int index, int n, int mode, int& status) {
  if (!outputAllowed(index, status)) return;
  if (mode != 0) mode = 1;
  if (!firstOutput(mode, status)) return;
  newPage(n, mode, status);
}

void PTPROW(int index, int& status) {
  if (!outputAllowed(index, status)) return;
  PtContext& x = ctx();
  const int mode = contextTable().headingRepeat ? kPagTableHeadingOnNewPage : kPagNoTableHeading;
  if (!firstOutput(mode, status)) return;
  newPage(x.lineCount, mode, status);
  if (status != kPtOk || com().stopRequest) return;
  const PtDestination& d = contextDestination();
  for (int i = 0; i < x.lineCount; ++i) {
    auto& row = x.row[static_cast<std::size_t>(i)];
    if (d.kind == kPtCsvFile) semicolons(row, x.lines[static_cast<std::size_t>(i)]);
    writeLine(d, lineText(row));
    row.fill(' ');
  }
}

void PTHOPT(int option, int /*unused*/) { com().pageBreakOption = option >= 0 && option <= 3 ? option : 0; }

// ---- Cells ----------------------------------------------------------------------------------

void PTPINT(int index, int block, int column, int value, int& status) {
  const int field = cellField(index, block, column, status);
  if (status != kPtOk) return;
  const int table = ctx().table;
  if (PTGFPR(table, field, kPtPropKind) != kPtInteger) {
    status = kPtNotInteger;
    return;
  }
  PtPrintLine* line = nullptr;
  const PtCell* cell = findCell(column, &line);
  const int width = PTGFPR(table, field, kPtPropWidth);
  if (cell == nullptr || width < 1) {
    status = kPtIntegerNotPlaced;
    return;
  }
  const double magnitude = std::fabs(static_cast<double>(value));
  int needed = value == 0 ? 1 : static_cast<int>(std::floor(std::log10(magnitude + 0.5))) + 1;
  if (value < 0) ++needed;
  std::string text(static_cast<std::size_t>(width), '*');
  if (needed <= width) {
    int ios = 0;
    rioWriteInternal(FText(text.data(), text.size()), "(I" + std::to_string(width) + ")", {value}, ios);
    if (ios != 0) {
      status = kPtIntegerNotPlaced;
      return;
    }
  }
  putText(rowOf(line), cell->position, text);
}

bool ptFixedOverflows(float value, int width, int decimals) {
  // The limits are those of the single-precision comparison.
  const float scale = std::pow(10.0f, static_cast<float>(decimals));
  const float upper = (std::pow(10.0f, static_cast<float>(width - 1)) - 1.0f) / scale;
  const float lower = (1.0f - std::pow(10.0f, static_cast<float>(width - 2))) / scale;
  return value >= 0.0f ? value > upper : value < lower;
}

PtValueField ptValueField(int index, int column) {
  int status = kPtOk;
  const int field = cellField(index, 1, column, status);
  if (status != kPtOk) return {};
  const int table = ctx().table;
  PtValueField f;
  f.kind = PTGFPR(table, field, kPtPropKind);
  f.width = PTGFPR(table, field, kPtPropWidth);
  if (f.kind == kPtReal) {
    f.form = PTGFPR(table, field, kPtPropForm);
    f.decimals = PTGFPR(table, field, kPtPropDecimals);
  }
  return f;
}

void PTPVAL(int index, int block, int column, float value, int& status) {
  const int field = cellField(index, block, column, status);
  if (status != kPtOk) return;
  const int table = ctx().table;
  if (PTGFPR(table, field, kPtPropKind) != kPtReal) {
    status = kPtNotReal;
    return;
  }
  PtPrintLine* line = nullptr;
  const PtCell* cell = findCell(column, &line);
  const int width = PTGFPR(table, field, kPtPropWidth);
  const int decimals = PTGFPR(table, field, kPtPropDecimals);
  if (cell == nullptr || width < 1 || decimals < 0) {
    status = kPtRealNotPlaced;
    return;
  }
  std::string text(static_cast<std::size_t>(width), '*');
  bool overflow = false;
  std::string format;
  if (PTGFPR(table, field, kPtPropForm) == kPtFixed) {
    overflow = ptFixedOverflows(value, width, decimals);
    format = "(F" + std::to_string(width) + "." + std::to_string(decimals) + ")";
  } else {
    const int scaleFactor = PTGFPR(table, field, kPtPropScale);
    const int expDigits = PTGFPR(table, field, kPtPropExpDigits);
    if (expDigits < 1) {
      status = kPtRealNotPlaced;
      return;
    }
    overflow = expDigits == 1 && std::fabs(static_cast<double>(value)) > std::pow(10.0, scaleFactor + 9);
    format = "(" + std::to_string(scaleFactor) + "P,E" + std::to_string(width) + "." + std::to_string(decimals) +
             "E" + std::to_string(expDigits) + ")";
  }
  if (!overflow) {
    int ios = 0;
    rioWriteInternal(FText(text.data(), text.size()), format, {value}, ios);
    if (ios != 0) {
      status = kPtRealNotPlaced;
      return;
    }
  }
  putText(rowOf(line), cell->position, text);
}

void PTPTXT(int index, int block, int column, std::string_view text, int& status) {
  const int field = cellField(index, block, column, status);
  if (status != kPtOk) return;
  if (PTGFPR(ctx().table, field, kPtPropKind) != kPtText) {
    status = kPtNotText;
    return;
  }
  PtPrintLine* line = nullptr;
  const PtCell* cell = findCell(column, &line);
  if (cell == nullptr) {
    status = kPtTextNotPlaced;
    return;
  }
  text = ftTrimmed(text);
  if (text.empty()) return;
  auto& row = rowOf(line);
  const int width = std::max(cell->width, 0);
  putText(row, cell->position, std::string(static_cast<std::size_t>(width), ' '));
  putText(row, cell->position, text.substr(0, std::min(text.size(), static_cast<std::size_t>(width))));
}

void PTPCTX(int index, int block, int column, std::string_view text, int& mode, int& status) {
  cellField(index, block, column, status);
  if (status != kPtOk) return;
  if (mode != 1 && mode != 2) mode = 1;
  text = ftTrimmed(text);
  if (text.empty()) return;
  PtPrintLine* line = nullptr;
  const PtCell* cell = findCell(column, &line);
  if (cell == nullptr) {
    status = kPtColumnNotPlaced;
    return;
  }
  const int room = std::max(mode == 1 ? cell->width : line->end - cell->position + 1, 0);
  putText(rowOf(line), cell->position, text.substr(0, std::min(text.size(), static_cast<std::size_t>(room))));
}

}  // namespace liskavor
