/*
 * Holds the helpers the window code shares: fonts and text measures, file, folder and printer
 * choice, rectangles, edit controls, lists, buttons and message boxes, mostly as thin calls into
 * the window-system layer (the ws functions). What that layer is not asked to remember is kept in
 * one state object, gLayer: cached fonts, font handles, control ids, default buttons and tool-tip
 * numbers. Absent text travels as an empty MaybeString, and many helpers turn empty results into
 * that form or ignore such input. Printer setup runs from the list of destinations through a
 * choice to wiIniPut, which rewrites the ini file that wiDefaultPrinterEntry reads through
 * UxIniGet.
 */
#include "ui/windows/wihelpers.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "foundation/utxlib.h"
#include "foundation/utxplace.h"
#include "platform/ftext.h"
#include "ui/zboutput.h"

// POSIX leaves this declaration to the program; posix_spawnp below needs it so that lpstat runs
// with our environment.
extern char** environ;

namespace liskavor {

namespace {

// One instance serves the whole process and is used here without a lock.
WiLayerCom gLayer;

constexpr int kCodeDialog = 'V';
constexpr int kCodeFixed = 'C';
constexpr int kCodeSystem = 'S';
constexpr int kCodeAnsi = 'A';
// Handles from wiFontHandle and the letter codes share one int parameter in the font setters. The
// largest letter code is 'V', 86, so numbers from 1000 up cannot be mistaken for one.
constexpr int kFirstFontHandle = 1000;  // above every letter code

// The system and ANSI fonts of the toolkit, in pixels.
constexpr int kSystemFontPixels = 16;
constexpr int kAnsiFontPixels = 12;

// Points to pixels on a screen of DPI, rounded as a multiply-divide.
int pointsToPixels(int points, int dpi) { return (points * dpi + 36) / 72; }

// Font for a code other than the ones each setter knows itself; nullopt sets
// nothing.
std::optional<WsFont> fontOfHandle(int code) {
  auto it = gLayer.fonts.find(code);
  if (it == gLayer.fonts.end()) return std::nullopt;
  return it->second;
}

// Cuts only the end and keeps leading blanks. NUL counts as white here because a string_view can
// carry such bytes inside its length, where a C string would have ended.
std::string_view trimWhiteAndNul(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0) {
    const char c = s[n - 1];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f' && c != '\0') break;
    --n;
  }
  return s.substr(0, n);
}

// The result is a view into the argument, so it must not outlive the string it was cut from;
// callers that keep it copy it.
std::string_view trimBlanks(std::string_view s) {
  const std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  const std::size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// stat follows symbolic links, so a link to a regular file counts as one. A path that cannot be
// examined gives false, just like a missing one.
bool isFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDir(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The destinations CUPS knows (`lpstat -e`, one a line); none when lpstat
// cannot run or no scheduler answers.
std::vector<std::string> lpstatDestinations() {
  int out[2];
  if (::pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child writes its standard output into the pipe, gives up the reading end, and has its
  // error messages discarded, so a missing scheduler prints nothing on our terminal.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // posix_spawnp takes an argv of non-const char pointers, hence arrays rather than string
  // literals.
  char program[] = "lpstat";
  char option[] = "-e";
  char* argv[] = {program, option, nullptr};
  pid_t pid = 0;
  // The return value itself is the error code, not errno. When it is not 0 there is no child, so
  // nothing is read or waited for and the list comes out empty.
  const int rc = ::posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  // The parent's writing end has to be closed before this reading starts: while it stays open,
  // read would wait for more instead of reporting the end of the data.
  std::string text;
  if (rc == 0) {
    char buf[4096];
    ssize_t n = 0;
    while ((n = ::read(out[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) text.append(buf, static_cast<std::size_t>(n));
    int st = 0;
    // Reaps the child so that it does not stay behind as a zombie. Its exit status is not used;
    // whatever it printed is taken as the list.
    while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
  }
  ::close(out[0]);
  std::vector<std::string> dests;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::string_view d = trimBlanks(line);
    if (!d.empty()) dests.emplace_back(d);
  }
  return dests;
}

// The user's ini directory for files we write.
std::optional<std::string> iniWriteDir() {
  // A variable that is set but empty counts as unset. ULVAR_INI_DIR wins over HOME, and with
  // neither there is no place to write, which wiIniPut reports as false.
  if (const char* dir = std::getenv("ULVAR_INI_DIR"); dir != nullptr && *dir != '\0') return std::string(dir);
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::string(home) + "/.config/ulvar";
  return std::nullopt;
}

// Creates each missing level in turn: "/home/u/.config" tries "/home", "/home/u" and then the
// whole path, when no further slash is found. Starting the search at 1 skips the root slash.
// EEXIST is accepted, so another process making the same directory in between does no harm.
bool makeDirs(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (!part.empty() && !isDir(part) && ::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

// Hands out the live object, not a copy: changes through the reference take effect at once, and it
// stays valid across wiLayerReset, which assigns new contents to the same object.
WiLayerCom& wilayercom() { return gLayer; }

// Drops cached fonts and registrations together, so font handles and tool-tip numbers handed out
// earlier no longer resolve and have to be obtained again.
void wiLayerReset() { gLayer = WiLayerCom{}; }

int wiNextControlId() { return ++gLayer.lastControlId; }

// The units go to the window-system layer as well, so its dumps use the same measures as the
// layout; writing gLayer.units directly would leave the two apart.
void wiSetLayoutUnits(const WiLayoutUnits& units) {
  gLayer.units = units;
  wsSetDumpUnits(units.charWidth, units.lineHeight, units.textFactor);
}

// ---- Fonts and measures ----------------------------------------------------

WsFont wiDialogFont() {
  // Worked out on first use and then kept, so a later change of resolution or desktop size has no
  // effect until the state is reset. At 96 dpi, 8 points give (8 * 96 + 36) / 72 = 11 pixels and 9
  // points give 12.
  if (!gLayer.dialogFont) {
    int dx = 96;
    int dy = 96;
    wsScreenDpi(dx, dy);
    const int points = WiDesktopRect().bottom - WiDesktopRect().top > 1024 ? 9 : 8;
    gLayer.dialogFont = WsFont{WsFace::Sans, pointsToPixels(points, dy)};
  }
  return *gLayer.dialogFont;
}

WsFont wiFixedFont() {
  if (!gLayer.fixedFont) {
    int dx = 96;
    int dy = 96;
    wsScreenDpi(dx, dy);
    const WiRect desk = WiDesktopRect();
    // The smaller size needs both a desktop higher than 1024 and exactly 120 dpi each way. There 7
    // points give (7 * 120 + 36) / 72 = 12 pixels, where 8 would give 13.
    const int points = desk.bottom - desk.top > 1024 && dx == 120 && dy == 120 ? 7 : 8;
    gLayer.fixedFont = WsFont{WsFace::Mono, pointsToPixels(points, dy)};
  }
  return *gLayer.fixedFont;
}

// Equal fonts share a handle, found by comparing the stored ones. New handles count up from the
// size of the map, 1000, then 1001, which stays unique only as long as no entry is removed singly.
int wiFontHandle(const WsFont& font) {
  for (const auto& [h, f] : gLayer.fonts)
    if (f == font) return h;
  const int h = kFirstFontHandle + static_cast<int>(gLayer.fonts.size());
  gLayer.fonts[h] = font;
  return h;
}

// Code 0 keeps the control's present font. The letters known here are V, S and A; any other code,
// C included, is looked up among the handles, and one not found there changes nothing.
void WiSetDialogFont(WsHandle control, int code) {
  std::optional<WsFont> font;
  if (code == 0) return;
  if (code == kCodeDialog) font = wiDialogFont();
  else if (code == kCodeSystem) font = WsFont{WsFace::SystemSans, kSystemFontPixels};
  else if (code == kCodeAnsi) font = WsFont{WsFace::SystemSans, kAnsiFontPixels};
  else font = fontOfHandle(code);
  if (font) wsSetFont(control, *font);
}

// Same scheme as WiSetDialogFont, but C takes the place of V, and S and A select the monospaced
// faces at the same pixel sizes.
void WiSetFixedFont(WsHandle control, int code) {
  std::optional<WsFont> font;
  if (code == 0) return;
  if (code == kCodeFixed) font = wiFixedFont();
  else if (code == kCodeSystem) font = WsFont{WsFace::SystemMono, kSystemFontPixels};
  else if (code == kCodeAnsi) font = WsFont{WsFace::SystemMono, kAnsiFontPixels};
  else font = fontOfHandle(code);
  if (font) wsSetFont(control, *font);
}

void WiFontCharSize(WsHandle control, int& charWidth, int& lineHeight) {
  int w = 0;
  int h = 0;
  // The sample has exactly 16 characters, half small and half capital letters, so its width
  // divided by 16 is an average character width, rounded down.
  wsTextSize(wsFontOf(control), "abcdefghIJKLMNOP", w, h);
  charWidth = w / 16;
  lineHeight = h;
}

int WiTextExtent(WsHandle window, const MaybeString& text) {
  if (!text || !wsExists(window)) return 0;
  int w = 0;
  int h = 0;
  wsTextSize(wsFontOf(window), *text, w, h);
  return w;
}

bool WiIsLargeFonts(WsHandle /*window*/) {
  int dx = 0;
  int dy = 0;
  wsScreenDpi(dx, dy);
  // 120 dpi is 125 percent of the usual 96. Only exactly 120 in both directions counts; higher
  // resolutions give false too.
  return dx == 120 && dy == 120;
}

// ---- Common dialogs --------------------------------------------------------

MaybeString WiFileOpenDialog(WsHandle /*owner*/, const MaybeString& title, const MaybeString& filter,
                             const MaybeString& initialDir, const MaybeString& initialFile,
                             const MaybeString& defaultExt, bool mustExist, bool pathMustExist, int& separatorPos,
                             int& extensionPos) {
  // Both positions are set before the dialog opens, so a cancelled or rejected choice leaves them
  // at 0 rather than undefined.
  separatorPos = 0;
  extensionPos = 0;
  std::vector<WsFileFilter> filters;
  if (filter) {
    std::vector<std::string> parts;
    std::string part;
    // The filter is a run of label and pattern pairs, such as "Text|*.txt|All files|*", which
    // becomes two filters. A last part without a partner is dropped by the pairing loop.
    for (char c : *filter) {
      if (c == '|') {
        parts.push_back(part);
        part.clear();
      } else {
        part += c;
      }
    }
    if (!part.empty()) parts.push_back(part);
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) filters.push_back({parts[i], parts[i + 1]});
  }
  const int filterIndex = filter ? 1 : 0;
  MaybeString chosen = wsChooseFile(title.value_or(""), filters, filterIndex, initialDir.value_or(""),
                                    initialFile.value_or(""), mustExist);
  if (!chosen || chosen->empty()) return std::nullopt;
  std::string path = *chosen;
  int sep = UxPathLastSep(path);
  // Searching from behind the last separator keeps dots in folder names out of it. The first dot
  // in the name counts, not the last: for "/tmp/b.tar.gz" the separator is at 4 and the extension
  // at 6.
  std::size_t dot = path.find('.', static_cast<std::size_t>(sep + 1));
  // The default extension completes a name typed without one; a file
  // chosen as it is (one without a dot in its name, listed by "All
  // files") is taken as it is.
  if (dot == std::string::npos && defaultExt && !defaultExt->empty() && !isFile(path)) {
    path += "." + *defaultExt;
    // The path has grown, so the dot is looked up again: "/tmp/notes" with "txt" becomes
    // "/tmp/notes.txt" and the dot is at 10.
    dot = path.find('.', static_cast<std::size_t>(sep + 1));
  }
  // What the dialog would not have let through.
  if (mustExist && !isFile(path)) return std::nullopt;
  if ((mustExist || pathMustExist) && sep >= 0 && !isDir(path.substr(0, static_cast<std::size_t>(sep) + 1)))
    return std::nullopt;
  separatorPos = sep;
  // Without a dot the position is that of the last character, 9 for "/tmp/notes", so callers
  // cannot take it as proof that a dot is there.
  extensionPos = dot == std::string::npos ? static_cast<int>(path.size()) - 1 : static_cast<int>(dot);
  return path;
}

std::string WiBrowseFolder(WsHandle /*owner*/, const MaybeString& title, const MaybeString& initialDir) {
  MaybeString chosen = wsChooseFolder(title.value_or(""), initialDir.value_or(""));
  if (!chosen || chosen->empty()) return std::string();
  std::string folder = *chosen;
  // The result ends in a slash so a file name can be appended directly; an empty string means that
  // no folder was chosen.
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string wiDefaultPrinterEntry() {
  return UxIniGet("windows", "device", "printer.ini").value_or(",,,");
}

// Sets one key and keeps the other lines in their order, comments included. Returns false when
// there is no directory, or the new file cannot be made, written or renamed into place.
bool wiIniPut(std::string_view section, std::string_view key, std::string_view value, std::string_view file) {
  const std::optional<std::string> dir = iniWriteDir();
  if (!dir || !makeDirs(*dir)) return false;
  const std::string path = *dir + "/" + std::string(file);
  std::vector<std::string> lines;
  {
    // A file that does not exist yet simply yields no lines, and the section and key are then
    // appended to an empty list.
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  const std::string entry = std::string(key) + "=" + std::string(value);
  bool inSection = false;
  bool done = false;
  // Stays at the end of the file while the section is the last one, and moves to the index of the
  // next header otherwise. With "[a]", "x=1", "[b]", a new key for a goes in at index 2, just
  // before "[b]".
  std::size_t sectionEnd = lines.size();  // where a missing key goes
  bool sectionFound = false;
  for (std::size_t i = 0; i < lines.size() && !done; ++i) {
    const std::string_view t = trimBlanks(lines[i]);
    if (!t.empty() && t.front() == '[') {
      const std::size_t close = t.find(']');
      const bool match = close != std::string_view::npos && ftEqualNoCase(trimBlanks(t.substr(1, close - 1)), section);
      if (inSection && !match) sectionEnd = i;
      inSection = match;
      if (match) {
        sectionFound = true;
        // A section name may occur more than once: the search goes on into the later block, and a
        // key found in neither goes to the end of the last one.
        sectionEnd = lines.size();
      }
      continue;
    }
    // Comment lines are passed over, so a commented-out key is not taken for the real one and
    // stays as it is.
    if (!inSection || t.empty() || t[0] == ';' || t[0] == '#') continue;
    const std::size_t eq = t.find('=');
    if (eq != std::string_view::npos && ftEqualNoCase(trimBlanks(t.substr(0, eq)), key)) {
      lines[i] = entry;
      done = true;
    }
  }
  if (!done) {
    if (sectionFound) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
    } else {
      lines.push_back("[" + std::string(section) + "]");
      lines.push_back(entry);
    }
  }
  std::string text;
  for (const std::string& l : lines) text += l + '\n';
  // Written under a name of its own, made exclusively, and renamed over the
  // file: a fixed name could hold a file of the user's, or a link to one,
  // that would be written over.
  std::string building;
  int fd = -1;
  for (int attempt = 0; attempt < 10 && fd < 0; ++attempt) {
    building = uxBuildingName(path);
    // O_EXCL makes the open fail if the name is taken, and the loop then asks for another name,
    // ten tries at most. Other errors would not go away with a new name, so they end the call at
    // once.
    fd = ::open(building.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool written = true;
  // write may take only part of the data, so the loop continues from the count written so far; an
  // interrupted call is repeated.
  for (std::size_t done = 0; written && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) done += static_cast<std::size_t>(n);
  }
  // close stands first in the condition so that the descriptor is released even after a failed
  // write; an error it reports also counts as a failed write.
  written = ::close(fd) == 0 && written;
  // rename replaces the old file in one step, so a reader finds either the old contents or the new
  // ones, never half a file. Until then the old file has not been touched.
  if (written && std::rename(building.c_str(), path.c_str()) == 0) return true;
  std::remove(building.c_str());
  return false;
}

void WiPrinterSetup(WsHandle owner) {
  // A destinations function set in gLayer replaces the lpstat call, so the list can be supplied
  // without running a program.
  std::vector<std::string> items =
      gLayer.destinations != nullptr ? gLayer.destinations() : lpstatDestinations();
  // The folder entry comes after the real destinations, so its index is their count. It is
  // recognised by position, not by text, and is offered even when there are no printers.
  const std::size_t folderIndex = items.size();
  items.emplace_back("Folder...");
  const int choice = wsChooseItem("Print Setup", "Printer:", items);
  // Leaving either chooser without a choice returns before anything is stored, so the present
  // printer stays set.
  if (choice < 0) return;
  std::string device;
  std::string driver;
  if (static_cast<std::size_t>(choice) == folderIndex) {
    const MaybeString folder = wsChooseFolder("Print Setup", "");
    if (!folder || folder->empty()) return;
    std::string dir = *folder;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // The chooser takes a name typed into it as it stands: a folder that
    // is not there would take no hardcopy, so it is no printer.
    if (!isDir(dir)) {
      struct stat st {};
      ZbOutAppend("No printer is set up: " +
                  (::stat(dir.c_str(), &st) == 0 ? dir + " is no folder." : "the folder " + dir + " does not exist.") +
                  "\n");
      ZbOutFlush(kZbChannelWarning, wsExists(owner) ? static_cast<ZbWindow>(owner) : kZbOwnerNoWindow);
      return;
    }
    device = "file:" + dir;
    driver = "file";
  } else {
    device = items[static_cast<std::size_t>(choice)];
    driver = "lp";
  }
  // The device stands in the first and third fields: a printer laser gives "laser,lp,laser", a
  // folder /tmp/out gives "file:/tmp/out,file,file:/tmp/out". The "file:" prefix is what tells a
  // folder from a printer.
  wiIniPut("windows", "device", device + "," + driver + "," + device, "printer.ini");
}

// ---- Dialog default button -------------------------------------------------

int WiDialogDefaultId(WsHandle dialog) {
  // 0 means that no default was recorded for the dialog; only the low 16 bits of a recorded id are
  // returned.
  auto it = gLayer.dialogDefault.find(dialog);
  return it == gLayer.dialogDefault.end() ? 0 : (it->second & 0xFFFF);
}

void WiDialogSetDefault(WsHandle dialog, WsHandle button) {
  const int id = wsControlId(button);
  const int before = WiDialogDefaultId(dialog);
  if (before == id) return;
  gLayer.dialogDefault[dialog] = id;
  if (before != 0 && wiButtonHasDefaultStyle(button)) wiButtonSetDefaultStyle(button, false);
}

// The default style is a mark in gLayer, not a property asked of the control, so only changes made
// through that set show up here.
bool wiButtonHasDefaultStyle(WsHandle button) { return gLayer.defaultStyle.count(button) != 0; }

void wiButtonSetDefaultStyle(WsHandle button, bool on) {
  if (on) gLayer.defaultStyle.insert(button);
  else gLayer.defaultStyle.erase(button);
}

// ---- Rectangles ------------------------------------------------------------

WiRect WiDesktopRect() {
  const WsRect s = wsScreenRect();
  // Stands in when the screen reports no usable size, so that centring and clamping still have a
  // real area to work with.
  if (s.w <= 0 || s.h <= 0) return WiRect{0, 0, 1024, 768};
  return WiRect{s.x, s.y, s.x + s.w, s.y + s.h};
}

void WiRectMoveTo(WiRect& rect, int x, int y) {
  // right and bottom have to be shifted first, while left and top still hold the old corner; the
  // other way round the shift would be 0 and the size would change. Moving 10..110 to x = 0 gives
  // right = 110 + (0 - 10) = 100.
  rect.right += x - rect.left;
  rect.bottom += y - rect.top;
  rect.left = x;
  rect.top = y;
}

void WiRectKeepOnScreen(WiRect& rect) {
  const WiRect desk = WiDesktopRect();
  const int w = rect.right - rect.left;
  const int h = rect.bottom - rect.top;
  // The outer max decides when the rectangle is larger than the desktop: its left edge stays
  // visible and the right one hangs over. On a desktop 0 to 1024, width 200 at 1000 moves to 824,
  // while width 1200 goes to 0 rather than -176.
  const int left = std::max(std::min(rect.left, desk.right - w), desk.left);
  const int top = std::max(std::min(rect.top, desk.bottom - h), desk.top);
  WiRectMoveTo(rect, left, top);
}

void WiRectCentre(WiRect& rect, const WiRect& other) {
  const int w = rect.right - rect.left;
  const int h = rect.bottom - rect.top;
  // A rectangle larger than the other gets a negative offset and sticks out on both sides; nothing
  // here keeps it on the screen, which is the work of WiRectKeepOnScreen.
  WiRectMoveTo(rect, other.left + ((other.right - other.left) - w) / 2,
               other.top + ((other.bottom - other.top) - h) / 2);
}

// ---- Tool tips -------------------------------------------------------------

// The toolkit shows a control's tip itself; a tool-tip "window" is only the
// number under which its controls are registered.
int WiToolTipCreate(void* /*instance*/, WsHandle owner, bool /*alwaysTip*/, const MaybeString& /*prefix*/) {
  const int number = static_cast<int>(gLayer.toolTips.size()) + 1;
  gLayer.toolTips[number] = owner;
  return number;
}

void WiToolTipAdd(int toolTip, WsHandle /*owner*/, WsHandle control, const MaybeString& text, bool /*centred*/) {
  // The number is only checked for being registered; the tip itself is attached straight to the
  // control.
  if (gLayer.toolTips.count(toolTip) == 0 || !text) return;
  wsSetTooltip(control, *text);
}

// ---- Edit controls ---------------------------------------------------------

MaybeString WiWindowText(WsHandle window) {
  // A window with an empty text and one without any give the same absent result.
  std::string text = wsText(window);
  if (text.empty()) return std::nullopt;
  return text;
}

MaybeString WiEditSelectedText(WsHandle edit) {
  std::size_t from = 0;
  std::size_t to = 0;
  wsTextSelection(edit, from, to);
  if (from >= to) return std::nullopt;
  return wsText(edit).substr(from, to - from);
}

MaybeString WiTextCrLf(const MaybeString& text) {
  if (!text) return std::nullopt;
  std::string out;
  out.reserve(text->size() + text->size() / 16);
  for (std::size_t i = 0; i < text->size(); ++i) {
    const char c = (*text)[i];
    // Only a line feed without a carriage return before it gets one, so text already converted
    // passes unchanged: "a\nb\r\nc" becomes "a\r\nb\r\nc". A carriage return on its own is left
    // alone.
    if (c == '\n' && (i == 0 || (*text)[i - 1] != '\r')) out += '\r';
    out += c;
  }
  return out;
}

int WiEditLineCount(WsHandle edit) { return wsTextLineCount(edit); }

// The window's own default font, not the control's, as the window system
// measures it for a device context that selected nothing.
int WiEditVisibleLines(WsHandle edit) {
  const int line = wsLineHeight(WsFont{WsFace::SystemSans, kSystemFontPixels});
  return line <= 0 ? 0 : wsRect(edit).h / line;
}

void WiEditScrollTo(WsHandle edit, int line) { wsTextScrollTo(edit, line); }

// Adds text at the end, shows the window if it is hidden and scrolls to the last lines. A limit of
// 0 or less means no limit.
void WiEditAppend(WsHandle edit, const MaybeString& text, int limit) {
  if (!text || !wsExists(edit)) return;
  const std::string add = *WiTextCrLf(text);
  // An empty text would otherwise fall into the replace-everything case
  // below and wipe the control.
  if (add.empty()) return;
  const std::size_t len = add.size();
  const std::size_t current = wsTextLength(edit);
  std::size_t effective = 0;
  // The limit, but at least the length of the new text. Equality with len below therefore means
  // that the new text alone reaches the limit, and it then replaces the old contents entirely.
  if (limit > 0) effective = static_cast<std::size_t>(limit) > len ? static_cast<std::size_t>(limit) : len;
  if (current < 1 || effective == len) {
    wsSetText(edit, add);
  } else {
    // Makes room by dropping the older half up to a line end. With limit 1000, 900 characters
    // present and 200 to add, the search starts at 450; a line feed at 470 removes the first 471
    // characters, so the remaining text begins with a whole line.
    if (limit > 0 && current + len > static_cast<std::size_t>(limit)) {
      const std::string old = wsText(edit);
      const std::size_t lf = old.find('\n', current / 2);
      // Without a line feed after the middle, the older half goes as it is.
      wsTextReplace(edit, 0, lf == std::string::npos ? current / 2 : lf + 1, "");
    }
    // Asked anew because the cut above may have shortened the text; the earlier length would point
    // past the end.
    const std::size_t end = wsTextLength(edit);
    wsTextReplace(edit, end, end, add);
  }
  const WsHandle parent = wsWindowOf(edit);
  if (!wsVisible(parent)) wsShow(parent, true);
  wiEditShowLast(edit);
}

void wiEditShowLast(WsHandle edit) {
  const int count = WiEditLineCount(edit);
  const int visible = WiEditVisibleLines(edit);
  if (count > visible) WiEditScrollTo(edit, count - visible);
}

// ---- Lists and combo boxes -------------------------------------------------

int WiListCount(WsHandle list) { return wsListCount(list); }

MaybeString WiListText(WsHandle list, int index) {
  // A negative index, as a list without a selection may report, gives absent text, and so does an
  // entry that is empty.
  if (index < 0) return std::nullopt;
  std::string t = wsListText(list, index);
  if (t.empty()) return std::nullopt;
  return t;
}

void WiListAdd(WsHandle list, const MaybeString& text) {
  if (text) wsListInsert(list, -1, *text);
}

int WiListInsert(WsHandle list, int index, const MaybeString& text) {
  const int count = wsListCount(list);
  if (!text) return count;
  // An index outside the list means the end, and the index used is returned. For absent text
  // nothing is inserted and the count comes back.
  const int at = index >= 0 && index < count ? index : count;
  wsListInsert(list, at, *text);
  return at;
}

void WiListReplace(WsHandle list, int index, const MaybeString& text) {
  wsListDelete(list, index);
  if (!text) return;
  // The old entry is already gone, so replacing the only one leaves an empty list, and the new
  // text is appended. Absent text makes the call a plain deletion.
  wsListInsert(list, wsListCount(list) == 0 ? -1 : index, *text);
}

void WiListDelete(WsHandle list, int index) { wsListDelete(list, index); }

void WiListClear(WsHandle list) {
  if (list != kWsNone) wsListClear(list);
}

void WiListShowRange(WsHandle list, int count, int first) {
  const int entries = wsListCount(list);
  if (first < 0 || count <= 0 || entries == 0) return;
  // Keeps the page full at the end of the list: with 10 entries and 4 to show from 8, the top
  // becomes 10 - 4 = 6. If the list is shorter than the page, the top is 0.
  wsListSetTop(list, first + count > entries ? std::max(entries - count, 0) : first);
}

int WiListCurSel(WsHandle list) { return wsListCurrent(list); }

void WiListSetCurSel(WsHandle list, int index) { wsListSetCurrent(list, index); }

int WiListSelCount(WsHandle list) {
  // Other kinds of list report 0 even when they have a current entry; WiListCurSel answers for
  // those.
  if (wsKindOf(list) != WsKind::MultiList) return 0;
  int n = 0;
  for (int i = 0; i < wsListCount(list); ++i) n += wsListSelected(list, i) ? 1 : 0;
  return n;
}

bool WiListIsSelected(WsHandle list, int index) { return wsListSelected(list, index); }

std::vector<std::string> WiListSelectedTexts(WsHandle list, int& count) {
  std::vector<std::string> out;
  for (int i = 0; i < wsListCount(list); ++i)
    if (wsListSelected(list, i)) out.push_back(wsListText(list, i));
  count = static_cast<int>(out.size());
  return out;
}

void WiListSetSel(WsHandle list, int index, bool on) { wsListSetSelected(list, index, on); }

int WiListNextSelected(WsHandle list, int from) {
  // The search includes from itself, so a walk over the selection has to continue at the last
  // result plus 1. A negative from starts at the top, and -1 reports the end.
  for (int i = std::max(from, 0); i < wsListCount(list); ++i)
    if (wsListSelected(list, i)) return i;
  return -1;
}

void WiListSelectText(WsHandle list, const MaybeString& text) {
  // The selection is cleared first, so text that is blank or matches no entry leaves the list
  // without a current one.
  wsListSetCurrent(list, -1);
  if (!text || trimBlanks(*text).empty()) return;
  for (int i = 0; i < wsListCount(list); ++i) {
    const std::string entry = wsListText(list, i);
    // Case is ignored but the length has to agree, so blanks around the text are not forgiven. The
    // first matching entry wins.
    if (entry.size() == text->size() && ftEqualNoCase(entry, *text)) {
      wsListSetCurrent(list, i);
      return;
    }
  }
}

int WiComboCount(WsHandle combo) { return wsListCount(combo); }

void WiComboAdd(WsHandle combo, const MaybeString& text) {
  if (text) wsListInsert(combo, -1, *text);
}

void WiComboClear(WsHandle combo) {
  if (combo != kWsNone) wsListClear(combo);
}

int WiComboCurSel(WsHandle combo) { return wsListCurrent(combo); }

void WiComboSetCurSel(WsHandle combo, int index) { wsListSetCurrent(combo, index); }

// ---- Buttons ---------------------------------------------------------------

void WiButtonSetCheck(WsHandle button, int on) { wsSetChecked(button, on != 0); }

bool WiButtonGetCheck(WsHandle button) { return wsChecked(button); }

bool WiButtonPressPending(WsHandle window) { return window != kWsNone && wsButtonPressPending(window); }

// ---- Bitmaps ----------------------------------------------------------------

void WiBitmapSize(int bitmap, int& width, int& height) { wsBitmapSize(bitmap, width, height); }

void WiBitmapBlt(WsHandle dc, int x, int y, int width, int height, int bitmap, int /*rasterOp*/) {
  wsDrawBitmap(dc, x, y, width, height, bitmap);
}

bool WiDrawBitmapButton(const WiDrawItem& item, int width, int height, int normalBitmap, int pressedBitmap) {
  // A focus change counts as handled without drawing. Actions other than focus, entire and select
  // return false, which leaves them to the caller.
  if (item.action == kWiDrawFocus) return true;
  if (item.action != kWiDrawEntire && item.action != kWiDrawSelect) return false;
  // A button without a pressed bitmap keeps its normal one while it is held down. With neither
  // bitmap nothing is drawn, yet the request still counts as handled.
  const int bitmap = item.selected && pressedBitmap != 0 ? pressedBitmap : normalBitmap;
  if (bitmap != 0) WiBitmapBlt(item.control, item.rect.left, item.rect.top, width, height, bitmap, 0);
  return true;
}

// ---- Message box for the record-I/O modules --------------------------------

void wiMessageBoxByCode(int code, std::string_view text) {
  std::string line(trimWhiteAndNul(text));
  line += "\r\n";
  std::string caption;
  // A code not listed below keeps these starting values: a box with an empty caption and the stop
  // icon, and without the beep that goes with 102.
  WsIcon icon = WsIcon::Stop;
  switch (code) {
    case 100: caption = "Information"; icon = WsIcon::Information; break;
    case 101: caption = "Warning"; icon = WsIcon::Exclamation; break;
    case 102: caption = "Error"; icon = WsIcon::Stop; break;
    case 110: caption = "Help"; icon = WsIcon::Question; break;
    default: break;
  }
  if (code == 102) wsBeep(440, 100);
  wsMessageBox(caption, line, icon);
}

}  // namespace liskavor
