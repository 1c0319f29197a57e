// The fake backend: no screen at all. It logs what it is asked to do,
// measures fonts by a fixed rule and delivers injected input only when the
// program dispatches (wsCheck, wsWait), as a real display would.
//
// Font rule: a character is (6 x pixels + 5) / 10 pixels wide, a line
// (3 x pixels) / 2 pixels high, whatever the face. A list row is one line.
#include <deque>
#include <sstream>

#include "platform/wsys/wsys_internal.h"

namespace liskavor {

namespace {

const char* faceName(WsFace face) {
  switch (face) {
    case WsFace::Sans: return "sans";
    case WsFace::Mono: return "mono";
    case WsFace::SystemSans: return "system-sans";
    case WsFace::SystemMono: return "system-mono";
  }
  // The switch has no default case, so a compiler that checks enum switches can point out a newly
  // added face. A value outside the enum ends up here and is logged as a question mark.
  return "?";
}

const char* iconName(WsIcon icon) {
  switch (icon) {
    case WsIcon::None: return "none";
    case WsIcon::Information: return "information";
    case WsIcon::Exclamation: return "exclamation";
    case WsIcon::Stop: return "stop";
    case WsIcon::Question: return "question";
  }
  return "?";
}

const char* cursorName(WsCursor c) {
  switch (c) {
    case WsCursor::Arrow: return "arrow";
    case WsCursor::Cross: return "cross";
    case WsCursor::UpArrow: return "up-arrow";
    case WsCursor::Wait: return "wait";
    case WsCursor::NoEntry: return "no-entry";
    case WsCursor::SizeNESW: return "size-ne-sw";
    case WsCursor::IBeam: return "i-beam";
    case WsCursor::Help: return "help";
    case WsCursor::ArrowWait: return "arrow-wait";
    case WsCursor::SizeNWSE: return "size-nw-se";
    case WsCursor::SizeAll: return "size-all";
    case WsCursor::SizeNS: return "size-ns";
    case WsCursor::SizeWE: return "size-we";
  }
  return "?";
}

std::string rectText(const WsRect& r) {
  std::ostringstream s;
  s << r.x << ',' << r.y << ',' << r.w << ',' << r.h;
  return s.str();
}

// One queued input event. The wsFake functions fill it by position, so the order of the fields
// matters: kind, handle, key, text, message, position. For Mouse, key carries the state of the
// keys and position the packed coordinates.
struct Injected {
  enum Kind { Press, Key, Text, Focus, Mouse } kind = Press;
  WsHandle handle = kWsNone;
  int key = 0;
  std::string text;
  int message = 0;
  std::intptr_t position = 0;
};

class FakeBackend final : public WsBackend {
 public:
  std::vector<std::string> log;
  std::deque<Injected> queue;
  // Replies for the file, folder and item choosers, used up oldest first. An entry that is nullopt
  // stands for a dialog that was cancelled.
  std::deque<std::optional<std::string>> answers;
  WsRect screenRect{0, 0, 1280, 1024};
  int dpiX = 96;
  int dpiY = 96;
  WsHandle focus = kWsNone;
  WsFrame managerFrame;

  void note(const std::string& line) { log.push_back(line); }

  std::string name() const override { return "fake"; }

  // Gives, for example, "create 7 2 'OK' 10,10,80,24": handle, kind as a number, label, then x, y,
  // width and height.
  void created(WsWidget& w) override {
    std::ostringstream s;
    s << "create " << w.handle << ' ' << static_cast<int>(w.kind) << " '" << w.label << "' " << rectText(w.rect);
    note(s.str());
  }
  void destroyed(WsWidget& w) override {
    note("destroy " + std::to_string(w.handle));
    // Focus falls back to kWsNone without a focus change being sent, as the widget that would lose
    // it is going away.
    if (focus == w.handle) focus = kWsNone;
    // Input still waiting for this widget goes with it, so pressPending and deliver no longer find
    // it in the queue.
    std::erase_if(queue, [&](const Injected& i) { return i.handle == w.handle; });
  }
  void changed(WsWidget& w, WsChange what) override {
    const std::string h = std::to_string(w.handle);
    switch (what) {
      case WsChange::Geometry: note("rect " + h + ' ' + rectText(w.rect)); break;
      case WsChange::Visible: note("show " + h + ' ' + (w.visible ? "1" : "0")); break;
      case WsChange::Enabled: note("enable " + h + ' ' + (w.enabled ? "1" : "0")); break;
      case WsChange::Label: note("label " + h + " '" + w.label + "'"); break;
      case WsChange::Tooltip: note("tooltip " + h + " '" + w.tooltip + "'"); break;
      case WsChange::Font:
        note("font " + h + ' ' + faceName(w.font.face) + ' ' + std::to_string(w.font.pixels));
        break;
      case WsChange::Minimised: note((w.minimised ? "minimise " : "restore ") + h); break;
      case WsChange::Focus: {
        // The old handle is kept and focus updated before the change is sent, so a handler that
        // calls focused() already gets the new widget. Focusing the widget that has focus is
        // logged but sends nothing.
        const WsHandle before = focus;
        focus = w.handle;
        note("focus " + h);
        if (before != w.handle) wsSendFocusChange(before, w.handle);
        break;
      }
      case WsChange::Top: note("top " + h); break;
      case WsChange::Menu: note("menu " + h + ' ' + std::to_string(w.menu.size())); break;
      case WsChange::Image: note("bitmap " + h + ' ' + std::to_string(w.image) + ' ' + rectText(w.imageRect)); break;
      case WsChange::Cursor: note("cursor " + h + ' ' + cursorName(w.cursor)); break;
      case WsChange::Owner: note("owner " + h + ' ' + std::to_string(w.owner)); break;
      case WsChange::FixedSize: note("fixed " + h + ' ' + (w.fixedSize ? "1" : "0")); break;
      // Changes not listed above leave no line in the log.
      default: break;
    }
  }
  // Logs the replaced range as start and end offsets, then only the length of the new text.
  // Replacing 3 bytes at offset 5 with 2 bytes in widget 7 gives "text 7 5,8 +2".
  void textReplaced(WsWidget& w, std::size_t from, std::string_view removed, std::string_view inserted) override {
    std::ostringstream s;
    s << "text " << w.handle << ' ' << from << ',' << from + removed.size() << " +" << inserted.size();
    note(s.str());
  }
  void pull(WsWidget&) override {}
  // Looks ahead in the queue without taking anything out; the press is still delivered at the next
  // check or wait.
  bool pressPending(const WsWidget& button) override {
    for (const Injected& i : queue)
      if (i.kind == Injected::Press && i.handle == button.handle) return true;
    return false;
  }
  std::string shownText(const WsWidget& w) override { return wsWithoutCrOfCrLf(w.text); }
  WsRect shownRect(const WsWidget& w) override { return wsControlShownRect(w); }
  // A row is one line of the list's font; the frame takes 2 pixels a side.
  int listRowsShown(const WsWidget& w) override { return std::max(0, w.rect.h - 4) / lineHeight(w.font); }
  // Flattens each entry to one string: the levels File and Open, disabled and checked, become
  // "File/Open (gray) [x]". The check mark needs both toggle and checked. A divider is a separate
  // "-" after its entry, so positions here can differ from those in w.menu.
  std::vector<std::string> shownMenu(const WsWidget& w) override {
    std::vector<std::string> out;
    for (const WsMenuEntry& e : w.menu) {
      std::string path;
      for (const std::string& l : e.levels) path += (path.empty() ? "" : "/") + l;
      out.push_back(path + (e.enabled ? "" : " (gray)") + (e.toggle && e.checked ? " [x]" : ""));
      if (e.divider) out.push_back("-");
    }
    return out;
  }
  void flush() override {}
  void check() override { deliver(); }
  // The timeout is ignored: what is queued gets delivered and the call returns, even if there was
  // nothing. A program under test is therefore not held up by real time.
  void wait(double) override { deliver(); }
  WsRect screen() override { return screenRect; }
  void dpi(int& x, int& y) override {
    x = dpiX;
    y = dpiY;
  }
  void beep(int hz, int ms) override { note("beep " + std::to_string(hz) + ' ' + std::to_string(ms)); }
  void bell() override { note("bell"); }
  int scrollbarSize() override { return 16; }
  void busyCursor(bool busy) override { note(busy ? "cursor wait" : "cursor arrow"); }
  // The character width is rounded to a whole pixel before multiplying. At 12 pixels it is 77 / 10
  // = 7, so "abc" measures 21 by 18. Length is counted in bytes, and line breaks in the text add
  // no height.
  void measure(const WsFont& font, std::string_view text, int& width, int& height) override {
    width = static_cast<int>(text.size()) * ((6 * font.pixels + 5) / 10);
    height = lineHeight(font);
  }
  int lineHeight(const WsFont& font) override { return 3 * font.pixels / 2; }
  void messageBox(std::string_view caption, std::string_view text, WsIcon icon, WsHandle owner) override {
    note("box '" + std::string(caption) + "' '" + std::string(text) + "' " + iconName(icon) +
         (owner != kWsNone ? " owner " + std::to_string(owner) : std::string()));
  }
  std::optional<std::string> chooseFile(std::string_view title, const std::vector<WsFileFilter>& filters,
                                        int filterIndex, std::string_view initialDir, std::string_view initialFile,
                                        bool mustExist) override {
    std::ostringstream s;
    s << "choose-file '" << title << "' filters " << filters.size() << " index " << filterIndex << " dir '"
      << initialDir << "' file '" << initialFile << "' must " << (mustExist ? 1 : 0);
    note(s.str());
    return nextAnswer();
  }
  std::optional<std::string> chooseFolder(std::string_view title, std::string_view initialDir) override {
    note("choose-folder '" + std::string(title) + "' '" + std::string(initialDir) + "'");
    return nextAnswer();
  }
  // The queued answer is the index of the item as decimal text. With three items "2" picks the
  // last one, while "3", a negative number or no answer gives -1.
  int chooseItem(std::string_view title, std::string_view prompt, const std::vector<std::string>& items) override {
    std::string line = "choose-item '" + std::string(title) + "' '" + std::string(prompt) + "'";
    for (const std::string& i : items) line += " '" + i + "'";
    note(line);
    const std::optional<std::string> a = nextAnswer();
    if (!a) return -1;
    const int index = std::atoi(a->c_str());
    return index >= 0 && index < static_cast<int>(items.size()) ? index : -1;
  }
  WsHandle focused() override { return focus; }
  void activate(const WsWidget& w) override { note("activate " + std::to_string(w.handle)); }
  // No manager (no frame) is known at once; a manager's frame once the
  // window is shown.
  bool frame(const WsWidget& w, WsFrame& f) override {
    // The frame is filled in even when the result is false. False means that a manager frame is
    // set but the window is not visible yet.
    f = managerFrame;
    return managerFrame == WsFrame{} || w.visible;
  }

 private:
  // Takes the next reply. An empty queue gives the same result as a queued nullopt, so a chooser
  // nobody prepared for behaves as cancelled instead of blocking.
  std::optional<std::string> nextAnswer() {
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> a = std::move(answers.front());
    answers.pop_front();
    return a;
  }

  // Runs until the queue is empty, so input that a handler injects is delivered in the same call,
  // after what was already waiting.
  void deliver() {
    while (!queue.empty()) {
      // The event is moved out and popped before any handler runs. A handler may destroy widgets,
      // which erases from the queue, or call check again, which must not see this event a second
      // time.
      Injected i = std::move(queue.front());
      queue.pop_front();
      // The handle is looked up only now, at delivery, and an event whose widget does not exist is
      // dropped without a log line.
      WsWidget* w = wsWidget(i.handle);
      if (w == nullptr) continue;
      switch (i.kind) {
        case Injected::Press:
          note("click " + std::to_string(w->handle));
          // The state changes before the command is sent, so the handler reads the new value. A
          // check box flips; a radio button is only switched on, and its neighbours are not
          // touched here.
          if (w->kind == WsKind::Check) w->checked = !w->checked;
          if (w->kind == WsKind::Radio) w->checked = true;
          if (w->kind != WsKind::Window) wsSendCommand(*w, kWsNotifyClicked);
          break;
        case Injected::Key: {
          // The message is addressed to the window: the widget itself if it is one, otherwise its
          // parent. The last field still names the widget that had the key press.
          WsMessage m{kWsMsgKeyDown, w->kind == WsKind::Window ? w->handle : w->parent, i.key, w->handle};
          wsSend(m);
          break;
        }
        case Injected::Text:
          // Typed text replaces the whole content and puts the caret at the end, then reports the
          // change. For other kinds of widget the event is dropped.
          if (w->kind == WsKind::Input || w->kind == WsKind::TextArea) {
            w->text = i.text;
            w->selFrom = w->selTo = w->text.size();
            wsSendCommand(*w, kWsNotifyChange);
          }
          break;
        case Injected::Focus:
          wsFocus(w->handle);
          break;
        case Injected::Mouse:
          if (w->kind == WsKind::Graphics) wsSend(WsMessage{i.message, w->handle, i.key, i.position});
          break;
      }
    }
  }
};

// wsFakeLog returns a reference, so it needs an object that outlives the call when there is no
// fake log to refer to.
const std::vector<std::string> kNoLog;  // the log of a backend that is not the fake

// Null when another backend is active. The wsFake functions rely on this to do nothing in that
// case.
FakeBackend* fake() { return dynamic_cast<FakeBackend*>(&wsBackend()); }

void inject(Injected i) {
  if (FakeBackend* f = fake()) f->queue.push_back(std::move(i));
}

}  // namespace

std::unique_ptr<WsBackend> wsMakeFakeBackend() { return std::make_unique<FakeBackend>(); }

// The reference is to the live log: it grows with later actions and is emptied by wsFakeClearLog.
// Copy it to compare states.
const std::vector<std::string>& wsFakeLog() {
  FakeBackend* f = fake();
  return f == nullptr ? kNoLog : f->log;
}

void wsFakeClearLog() {
  if (FakeBackend* f = fake()) f->log.clear();
}

void wsFakePress(WsHandle button) { inject({Injected::Press, button, 0, {}}); }
void wsFakeKey(WsHandle control, int key) { inject({Injected::Key, control, key, {}}); }
void wsFakeText(WsHandle control, std::string_view text) {
  inject({Injected::Text, control, 0, std::string(text)});
}
void wsFakeFocus(WsHandle control) { inject({Injected::Focus, control, 0, {}}); }
void wsFakeMouse(WsHandle control, int message, int keys, int x, int y) {
  inject({Injected::Mouse, control, keys, {}, message, wsMakeLong(x, y)});
}

// Takes effect at once, without passing through the queue, as do the menu, close and selection
// functions below.
void wsFakeUserRect(WsHandle window, WsRect rect) {
  if (fake() != nullptr) wsUserRect(window, rect);
}

// Plays a user opening the title at index and then choosing the entry with this id. An id of 0
// only opens the menu.
void wsFakeMenuPick(WsHandle menuBar, int index, int id) {
  const WsWidget* bar = wsWidget(menuBar);
  if (fake() == nullptr || bar == nullptr || bar->kind != WsKind::MenuBar) return;
  const WsHandle window = bar->parent;
  int title = -1;
  for (const WsMenuEntry& e : bar->menu) {
    // Only entries with a single level are titles and count towards index. With File, File/Open
    // and Edit, index 1 is Edit. The counter starts at -1 because it is raised before the
    // comparison.
    if (e.levels.size() != 1) continue;
    if (++title != index) continue;
    fake()->note("menu-open " + std::to_string(menuBar) + ' ' + std::to_string(index));
    wsSend(WsMessage{kWsMsgMenuPopup, window, e.id, menuBar});
    // Leaving the loop right after the send matters, because the handler may have replaced the
    // entries being walked.
    break;
  }
  if (id == 0) return;
  bar = wsWidget(menuBar);  // the popup's handler may have changed the entries
  if (bar == nullptr) return;
  for (const WsMenuEntry& e : bar->menu) {
    // Popups and disabled entries cannot be chosen, so nothing is logged or sent for them.
    if (e.id != id || e.popup || !e.enabled) continue;
    fake()->note("menu-choose " + std::to_string(menuBar) + ' ' + std::to_string(id));
    // The command carries only the low 16 bits of the id: 70000 arrives as 4464.
    wsSend(WsMessage{kWsMsgCommand, window, id & 0xFFFF, menuBar});
    return;
  }
}

void wsFakeUserClose(WsHandle window) {
  if (fake() == nullptr || !wsExists(window)) return;
  WsMessage m{kWsMsgClose, window, 0, 0};
  wsSend(m);
}

// Both ends are cut to the text length: with 5 bytes of text, 2 to 99 becomes 2 to 5. Nothing is
// logged or sent.
void wsFakeUserSelect(WsHandle h, std::size_t from, std::size_t to) {
  if (fake() == nullptr) return;
  if (WsWidget* w = wsWidget(h)) {
    w->selFrom = std::min(from, w->text.size());
    w->selTo = std::min(to, w->text.size());
  }
}

void wsFakeAnswer(std::optional<std::string> answer) {
  if (FakeBackend* f = fake()) f->answers.push_back(std::move(answer));
}

// Changes only what screen and dpi report from now on; no widget is told.
void wsFakeSetScreen(WsRect screen, int dpiX, int dpiY) {
  if (FakeBackend* f = fake()) {
    f->screenRect = screen;
    f->dpiX = dpiX;
    f->dpiY = dpiY;
  }
}

void wsFakeSetFrame(WsFrame frame) {
  if (FakeBackend* f = fake()) f->managerFrame = frame;
}

}  // namespace liskavor
