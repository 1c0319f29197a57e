// dialog_geometry: every DialogBox and AttDialogBox of the program's own
// menu description, created on the X display the way the running program
// creates them, measured as the toolkit shows them, with the entries of
// every list they show. For dialog_geometry.sh.
//
//   dialog_geometry REPORT SHOTS PROGRAM-ARGUMENTS...
//
// The program starts as usual (the arguments name the model and perhaps a
// command file that fills it), then, instead of waiting for the user,
// opens each dialog in turn (an attached dialog inside its enclosing one),
// writes its geometry and lists to REPORT and leaves it by Escape, which
// must close it, as the Cancel or Close that it must show does. Some dialogs
// are also photographed into the folder SHOTS (ImageMagick's import; "-"
// takes no pictures), and last the main window after a DISPLAY.
//
// REPORT, tab-separated: per dialog a line
//   DIALOG name title 0 0 w h 0
// then per visible control
//   CONTROL kind label x y w h rows
// (kind: the item kind of the menu language, or Label for an item's label;
// pixels relative to the dialog's client area; rows: whole rows a list
// shows, else 0), per visible list of names
//   LIST name label entries...
// a line "FAULT dialog what" per broken rule, "UNREACHABLE name why" for a
// dialog that no state of the program lets open; then
// "MEASURED n of m" and last "VERDICT ok" or "VERDICT <n> faults". A
// dialog that is neither shown nor unreachable is a fault, and so is an
// empty list whose names come from the model (a DefineList or a fill
// routine of its own). The exit code is 0 only for ok.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/menu/menudesc.h"
#include "foundation/utxlib.h"
#include "platform/wsys/wsys.h"
#include "ui/windows/widialog.h"
#include "ui/windows/wihelpers.h"
#include "ui/windows/wilists.h"
#include "ui/windows/wimain.h"
#include "ui/zbdialog.h"
#include "ui/zbinput.h"
#include "ui/zbitem.h"
#include "ui/zblinein.h"
#include "ui/zbmain.h"
#include "ui/zbmenu.h"
#include "ui/zbstartup.h"
#include "ui/zbstate.h"

using namespace liskavor;

namespace {

std::string gReport;
std::string gShots;

// The dialogs photographed, by title, and the file each goes to.
const std::map<std::string, std::string> kShots = {
    {"Display Response Variable", "display_response_variable.png"},
    {"Display Sectional Force Diagram", "display_sectional_force_diagram.png"},
    {"Create Wave Spectrum", "create_wave_spectrum.png"},
    {"Change Wave Statistics", "change_wave_statistics.png"},
    {"Display Wave Spectrum", "display_wave_spectrum.png"},
    {"Read Hydrodynamic Response File", "file_read.png"},
};

std::string text(const MaybeText& t) { return t.value_or(""); }

std::string kindName(int kind) { return text(ZbItemKindName(kind)); }

// What a window shows, settled.
void settle() {
  for (int i = 0; i < 4; ++i) wsWait(0.02);
  wsFlush();
}

void photograph(const std::string& file) {
  settle();
  const std::string command = "import -window root '" + gShots + "/" + file + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "dialog_geometry: no picture %s\n", file.c_str());
}

struct Control {
  WsHandle handle = kWsNone;
  ZbMenuItem* item = nullptr;  // nullptr: a control the view made on its own
  bool isLabel = false;
  std::string kind;
  std::string label;
  WsRect rect;
  int rows = 0;
};

bool overlap(const WsRect& a, const WsRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Items of a dialog's subtree by the windows they own.
void mapWindows(ZbMenuItem* item, std::map<WsHandle, std::pair<ZbMenuItem*, bool>>& out) {
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) {
    if (c->kind == kZbDialogBox) continue;
    if (c->controlWindow != 0) out.emplace(static_cast<WsHandle>(c->controlWindow), std::make_pair(c, false));
    if (c->labelWindow != 0) out.emplace(static_cast<WsHandle>(c->labelWindow), std::make_pair(c, true));
    mapWindows(c, out);
  }
}

std::string wsKindName(WsKind k) {
  switch (k) {
    case WsKind::Button: return "PushButton";
    case WsKind::List: return "ListBox";
    case WsKind::MultiList: return "MListBox";
    case WsKind::Combo: return "OptionMenu";
    case WsKind::Check: return "ToggleButton";
    case WsKind::Radio: return "RadioButton";
    case WsKind::Label: return "Label";
    case WsKind::Input: return "InputField";
    case WsKind::TextArea: return "TextEdit";
    default: return "Other";
  }
}

std::string widestShown(WsHandle list, int& pixels) {
  std::string widest;
  pixels = 0;
  for (int i = 0; i < wsListCount(list); ++i) {
    int w = 0;
    int h = 0;
    const std::string t = wsListText(list, i);
    wsTextSize(wsFontOf(list), t, w, h);
    if (w > pixels) {
      pixels = w;
      widest = t;
    }
  }
  return widest;
}

struct Checker {
  std::ostringstream out;
  int faults = 0;

  void fault(const std::string& dialog, const std::string& what) {
    out << "FAULT\t" << dialog << '\t' << what << '\n';
    ++faults;
  }

  // Lists whose names the model supplies, but which are empty whatever the
  // model holds: the deterministic directions have no table, the settings'
  // S-N group list is shown by no dialog, and speed-reduction curves cannot
  // be deleted (the routine lists none).
  static bool emptyByDesign(const std::string& dialog, const ZbListPart* part) {
    if (dialog == "Delete Speed-reduction Data") return true;
    if (part == nullptr || part->list.head() == nullptr) return false;
    for (const LxTextNode* n = part->list.head(); n != nullptr; n = n->next)
      if (n->text != "WaveDirD" && n->text != "SNCurveNew") return false;
    return true;
  }

  void listEntries(const Control& c, const std::string& name) {
    const WsKind k = wsKindOf(c.handle);
    if ((k != WsKind::List && k != WsKind::MultiList) || c.item == nullptr || c.isLabel) return;
    if (c.item->kind != kZbListBox && c.item->kind != kZbMListBox) return;
    out << "LIST\t" << name << '\t' << c.label;
    for (int i = 0; i < wsListCount(c.handle); ++i) out << '\t' << wsListText(c.handle, i);
    out << '\n';
    const ZbListPart* part = wiListPartOf(c.item);
    const bool fromModel = c.item->cbkFil.has_value() || (part != nullptr && part->list.head() != nullptr);
    if (fromModel && wsListCount(c.handle) == 0 && !emptyByDesign(name, part))
      fault(name, c.kind + " \"" + c.label + "\" is empty");
  }

  void measure(ZbMenuItem* dialog, const std::string& name) {
    const auto window = static_cast<WsHandle>(dialog->controlWindow);
    const WsRect frame = wsRect(window);
    out << "DIALOG\t" << name << '\t' << wsLabel(window) << "\t0\t0\t" << frame.w << '\t' << frame.h << "\t0\n";
    std::map<WsHandle, std::pair<ZbMenuItem*, bool>> owners;
    mapWindows(dialog, owners);
    std::vector<Control> shown;
    for (WsHandle h : wsChildren(window)) {
      if (!wsVisible(h)) continue;
      Control c;
      c.handle = h;
      if (auto it = owners.find(h); it != owners.end()) {
        c.item = it->second.first;
        c.isLabel = it->second.second;
      }
      c.kind = c.isLabel ? "Label" : c.item != nullptr ? kindName(c.item->kind) : wsKindName(wsKindOf(h));
      c.label = c.item != nullptr ? text(zbLabelText(c.item).copy()) : wsLabel(h);
      c.rect = wsShownRect(h);
      if (wsKindOf(h) == WsKind::List || wsKindOf(h) == WsKind::MultiList) c.rows = wsListRowsShown(h);
      out << "CONTROL\t" << c.kind << '\t' << c.label << '\t' << c.rect.x << '\t' << c.rect.y << '\t' << c.rect.w
          << '\t' << c.rect.h << '\t' << c.rows << '\n';
      listEntries(c, name);
      shown.push_back(c);
    }
    const WiLayoutUnits& u = wilayercom().units;
    // The first row of a dialog is half a line down: controls hidden there
    // (a list of bodies, with one body) leave no empty band above the
    // first one shown.
    int top = frame.h;
    for (const Control& c : shown) top = std::min(top, c.rect.y);
    if (!shown.empty() && top > 2 * u.lineHeight)
      fault(name, "the first control shown is " + std::to_string(top) + " pixels down");
    // Nor at its bottom: the last row (the OK, Apply and Cancel buttons)
    // stands as close to the controls shown above it as rows stand (those
    // hidden there, a list of Froude numbers with one number, leave no
    // band), and the dialog ends a line below it (a drop-down list's
    // opened height is not the room it takes).
    int lastRow = 0;
    for (const Control& c : shown) lastRow = std::max(lastRow, c.rect.y);
    int endAbove = -1;
    int end = 0;
    for (const Control& c : shown) {
      end = std::max(end, c.rect.y + c.rect.h);
      if (c.rect.y < lastRow) endAbove = std::max(endAbove, c.rect.y + c.rect.h);
    }
    if (endAbove >= 0 && lastRow - endAbove > 2 * u.lineHeight)
      fault(name, "the last row is " + std::to_string(lastRow - endAbove) + " pixels below the controls shown above it");
    if (!shown.empty() && frame.h - end > 2 * u.lineHeight)
      fault(name, "the dialog ends " + std::to_string(frame.h - end) + " pixels below its last control");
    for (const Control& c : shown) {
      const std::string who = c.kind + " \"" + c.label + "\"";
      const WsRect& r = c.rect;
      if (r.x < 0 || r.y < 0 || r.x + r.w > frame.w || r.y + r.h > frame.h) fault(name, who + " lies outside the dialog");
      const WsKind k = wsKindOf(c.handle);
      if (k == WsKind::Combo && 2 * r.h > 3 * u.lineHeight)
        fault(name, who + " is " + std::to_string(r.h) + " pixels high closed");
      if ((k == WsKind::List || k == WsKind::MultiList) && c.item != nullptr && !c.isLabel) {
        if (const ZbListPart* part = wiListPartOf(c.item)) {
          if (c.rows < part->height)
            fault(name, who + " shows " + std::to_string(c.rows) + " rows of " + std::to_string(part->height));
          if (part->width == 0) {
            int text = 0;
            const std::string widest = widestShown(c.handle, text);
            // The browser draws an entry inside its frame of 2 pixels a
            // side, 3 pixels in from either edge, and cuts it there.
            const int need = text + 2 * 2 + 2 * 3 + (wsListCount(c.handle) > c.rows ? wsScrollbarSize() : 0);
            if (r.w < need)
              fault(name, who + " is " + std::to_string(r.w) + " pixels wide for \"" + widest + "\" (" +
                              std::to_string(need) + ")");
          }
        }
      }
      if (k == WsKind::Input && c.item != nullptr && !c.isLabel && c.item->kind == kZbInputField) {
        if (const auto* f = zbKindPart<ZbInputFieldItem>(c.item)) {
          int w = 0;
          int h = 0;
          wsTextSize(wsFontOf(c.handle), std::string(static_cast<std::size_t>(std::max<int>(f->width, 0)), '0'), w, h);
          if (r.w < w) fault(name, who + " is " + std::to_string(r.w) + " pixels wide for Width " + std::to_string(f->width));
        }
      }
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        const Control& a = shown[i];
        const Control& b = shown[j];
        // A label may end where its own control begins (rectangles that
        // share only an edge do not overlap), but one that runs under it
        // cannot be read to its end: the item's own control and a radio
        // box's buttons are no exception.
        if (!overlap(a.rect, b.rect)) continue;
        fault(name, a.kind + " \"" + a.label + "\" overlaps " + b.kind + " \"" + b.label + "\"");
      }
  }
};

// A shown dialog offers a way out, a Cancel or Close button it can be left
// by, and Escape leaves it as that button does; closed in any case.
void leaveByEscape(Checker& check, ZbMenuItem* dialog, const std::string& name) {
  const auto window = static_cast<WsHandle>(dialog->controlWindow);
  if (window == kWsNone || !wsVisible(window)) return;
  bool wayOut = false;
  for (WsHandle h : wsChildren(window)) {
    const std::string label = LxStrTrim(wsLabel(h)).value_or("");
    wayOut = wayOut || (wsKindOf(h) == WsKind::Button && wsVisible(h) && wsEnabled(h) &&
                        (label == "Cancel" || label == "Close"));
  }
  if (!wayOut) check.fault(name, "shows no Cancel or Close");
  wsSendMessage(WsMessage{kWsMsgKeyDown, window, kWsKeyEscape, window});
  settle();
  if (wsVisible(window)) {
    check.fault(name, "stays open after Escape");
    WiDialogClose(dialog);
  }
}

void collect(ZbMenuItem* item, std::vector<ZbMenuItem*>& out) {
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) {
    if (c->kind == kZbDialogBox || c->kind == kZbAttDialogBox) out.push_back(c);
    collect(c, out);
  }
}

std::string dialogTitle(ZbMenuItem* dialog) {
  if (const auto* d = zbKindPart<ZbDialogBoxItem>(dialog); d != nullptr && d->topLabel) return *d->topLabel;
  return text(zbLabelText(dialog).copy());
}

// The IfState texts that keep DIALOG from ever being available: those of
// the first item from it upward whose state the program never sets.
std::string unreachable(ZbMenuItem* dialog) {
  for (ZbMenuItem* p = dialog; p != nullptr; p = p->parent) {
    if (ZbMenuItemIfStateOk(p)) continue;
    std::string states;
    for (const LxTextNode* n = p->ifState.head(); n != nullptr; n = n->next)
      states += (states.empty() ? "" : " ") + n->text.value_or("");
    return "IfState " + states;
  }
  return "";
}

// What the main window's message area gained since it held BEFORE, on one
// line: why a dialog did not open.
std::string saidSince(const std::string& before) {
  std::string now = wsText(wimaincom().messageArea);
  std::string said = now.size() > before.size() ? now.substr(before.size()) : std::string();
  for (char& c : said)
    if (c == '\n' || c == '\r') c = ' ';
  return said;
}

[[noreturn]] void probeLoop() {
  wiMainStart();
  settle();
  std::vector<ZbMenuItem*> dialogs;
  collect(zbmaincom().root, dialogs);
  Checker check;
  std::map<std::string, bool> photographed;
  int total = 0;
  int measured = 0;
  for (ZbMenuItem* d : dialogs) {
    if (d == zbstartupcom().dialog) continue;  // it runs modal, before the session
    ZbMenuItem* outer = d->kind == kZbDialogBox ? d : ZbMenuItemDialog(d->parent);
    if (outer == nullptr) continue;
    ++total;
    std::string name = dialogTitle(outer);
    if (d != outer) name += " / " + text(zbLabelText(d).copy());
    if (const std::string why = unreachable(d); !why.empty()) {
      check.out << "UNREACHABLE\t" << name << '\t' << why << '\n';
      continue;
    }
    const std::string before = wsText(wimaincom().messageArea);
    WiDialogOpen(outer);
    if (d != outer) WiAttDialogOpen(d);
    settle();
    if (outer->controlWindow != 0 && wsVisible(static_cast<WsHandle>(outer->controlWindow))) {
      ++measured;
      check.measure(outer, name);
      const std::string title = dialogTitle(outer);
      if (auto it = kShots.find(title); gShots != "-" && d == outer && it != kShots.end() && !photographed[title]) {
        photographed[title] = true;
        photograph(it->second);
      }
    } else {
      check.fault(name, "not shown: " + saidSince(before));
    }
    if (d != outer) WiDialogClose(d->firstChild != nullptr ? d->firstChild : d);
    leaveByEscape(check, outer, name);
    settle();
  }
  check.out << "MEASURED\t" << measured << " of " << total << '\n';
  // The main window after a DISPLAY on the screen.
  if (gShots != "-") {
    WiLineInput(true, std::string("SET DISPLAY DESTINATION SCREEN"));
    WiLineInput(true, std::string("DISPLAY SN-CURVE ( NS-D-SEA )"));
    for (int i = 0; i < 20; ++i) wsWait(0.05);
    photograph("main_window_display.png");
  }
  check.out << (check.faults == 0 ? std::string("VERDICT ok") : "VERDICT " + std::to_string(check.faults) + " faults")
            << '\n';
  std::ofstream(gReport) << check.out.str();
  UXEXIT(check.faults == 0 ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: dialog_geometry REPORT SHOTS PROGRAM-ARGUMENTS...\n", stderr);
    return 2;
  }
  gReport = argv[1];
  gShots = argv[2];
  ZbMenuSetDescription(ZbMenuDescription());
  ZbWindowedProgram p;
  p.start = wiWindowedStart;
  p.mainLoop = probeLoop;
  zbInstallWindowedProgram(p);
  argv[2] = argv[0];
  const std::optional<std::string> tail = commandLineTail(argc - 2, argv + 2);
  return WinMain(nullptr, nullptr, tail ? tail->c_str() : nullptr, 0);
}
