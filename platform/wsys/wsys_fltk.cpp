// The FLTK 1.3 backend on an X display.
//
// FLTK reads X events only while it waits (Fl::wait, Fl::check); while a
// command runs only Fl::flush() is called, so a click stays in the X queue.
// pressPending() looks through that queue with XCheckIfEvent and a
// predicate that notes a matching press but never accepts one, so nothing
// is taken out and the button still gets its click at the next dispatch.
//
// Keys and focus: FLTK keeps focus changes and most keys inside its
// widgets. Every event passes through one dispatch hook, which sends F1 and
// Return pressed at one of the layer's controls to the window procedure as
// a key press (before the widget sees them; not while an open menu holds
// the keyboard) and, after FLTK has handled the
// event, reports a focus that moved to another of the layer's widgets as a
// kill-focus and a set-focus message. Focus moving to a widget the layer
// does not own (a message box, a chooser) is not reported. Escape, which
// no control takes, reaches the window procedure as a key press too
// (through the window's callback, which FLTK calls for it). In the
// toolkit's own windows (choosers, their prompts, the printer list) the
// hook presses a push button that has the keyboard on Return itself: FLTK
// would press the window's default button wherever the focus is. The
// hook also takes the keys of a one-choice list (the program's, the
// printer list, a chooser's file list) that the toolkit leaves out
// (chooseByKey), and every list that has the keyboard shows a mark; a
// multi-choice list keeps its keyboard's row itself (FlList). Without a
// window manager the backend gives the keyboard to a window that opens,
// and to one pressed, as a manager would (Keyboard).
//
// Menus: a menu bar's entries are an Fl_Menu_Item array the backend owns.
// FLTK has no event for a menu about to open, so a press on a title of
// the bar first sends the popup message for that title, and the handler's
// changes to the entries are in place before FLTK opens the menu. The
// keyboard opens a menu the same way: Alt with a title's underlined letter
// (wsMenuAccessKeys, marked by '&' in the title's text) that menu, F10
// that no widget took the bar's first.
//
// This file is the module liskavor_wsys_fltk.so, loaded by wsys_module.cpp
// when a display is first opened.
//
// When LISKAVOR_WIDGET_DUMP names a file, the widget tree is written there
// (atomically) each time FLTK is about to wait and something has changed,
// and while a command runs whenever it looks into the input queue (at most
// ten times a second).
#include "platform/wsys/wsys_internal.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Light_Button.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Multi_Browser.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Xlib's None would clash with the layer's own names.
#undef None

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace liskavor {

namespace {

constexpr Fl_Font kSansFont = FL_FREE_FONT;
constexpr Fl_Font kMonoFont = FL_FREE_FONT + 1;

Fl_Font flFont(WsFace face) {
  switch (face) {
    case WsFace::Sans: return kSansFont;
    case WsFace::Mono: return kMonoFont;
    case WsFace::SystemSans: return FL_HELVETICA;
    case WsFace::SystemMono: return FL_COURIER;
  }
  return FL_HELVETICA;
}

// The toolkit's shape for each of the layer's: FLTK has no up arrow (its
// upward resize arrow stands in), no no-entry sign (the arrow) and no arrow
// with an hourglass (the hourglass).
Fl_Cursor flCursor(WsCursor c) {
  switch (c) {
    case WsCursor::Arrow: return FL_CURSOR_DEFAULT;
    case WsCursor::Cross: return FL_CURSOR_CROSS;
    case WsCursor::UpArrow: return FL_CURSOR_N;
    case WsCursor::Wait: return FL_CURSOR_WAIT;
    case WsCursor::NoEntry: return FL_CURSOR_DEFAULT;
    case WsCursor::SizeNESW: return FL_CURSOR_NESW;
    case WsCursor::IBeam: return FL_CURSOR_INSERT;
    case WsCursor::Help: return FL_CURSOR_HELP;
    case WsCursor::ArrowWait: return FL_CURSOR_WAIT;
    case WsCursor::SizeNWSE: return FL_CURSOR_NWSE;
    case WsCursor::SizeAll: return FL_CURSOR_MOVE;
    case WsCursor::SizeNS: return FL_CURSOR_NS;
    case WsCursor::SizeWE: return FL_CURSOR_WE;
  }
  return FL_CURSOR_DEFAULT;
}

// The key flags of the event being handled: mouse buttons, Shift, Ctrl,
// Caps Lock and Alt.
std::intptr_t eventKeyFlags() {
  const int state = Fl::event_state();
  std::intptr_t keys = 0;
  if ((state & FL_BUTTON1) != 0) keys |= kWsKeyFlagLButton;
  if ((state & FL_BUTTON3) != 0) keys |= kWsKeyFlagRButton;
  if ((state & FL_SHIFT) != 0) keys |= kWsKeyFlagShift;
  if ((state & FL_CTRL) != 0) keys |= kWsKeyFlagControl;
  if ((state & FL_CAPS_LOCK) != 0) keys |= kWsKeyFlagCapsLock;
  if ((state & FL_ALT) != 0) keys |= kWsKeyFlagAlt;
  return keys;
}

WsHandle handleOf(void* data) { return static_cast<WsHandle>(reinterpret_cast<std::intptr_t>(data)); }
void* dataOf(WsHandle h) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(h)); }

// FLTK draws '@' as a symbol prefix and '&' as a shortcut mark in labels;
// doubled they stand for themselves.
std::string flLabel(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '@' || c == '&') out += c;
    if (c != '\r') out += c;
  }
  return out;
}

// LABEL as the toolkit shows it with the byte at KEY underlined (the
// letter that opens its menu with Alt).
std::string flLabelWithKey(std::string_view label, std::size_t key) {
  if (key >= label.size()) return flLabel(label);
  return flLabel(label.substr(0, key)) + '&' + flLabel(label.substr(key));
}

// The underlined letter of a label as the toolkit holds it, in lower case;
// 0 for none. A doubled '&' stands for itself.
int flAccessKey(const char* text) {
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c != '&') continue;
    if (c[1] != '&') return std::tolower(static_cast<unsigned char>(c[1]));
    ++c;
  }
  return 0;
}

// Menu paths additionally treat '/' and '_' specially.
std::string flMenuText(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '/' || c == '\\' || c == '_') out += '\\';
    if (c == '&') out += '&';
    out += c;
  }
  return out;
}

// What the text area shows.
std::string shown(std::string_view text) { return wsWithoutCrOfCrLf(text); }

// Position in the shown text of stored position POS.
int shownPos(std::string_view text, std::size_t pos) {
  return static_cast<int>(shown(text.substr(0, std::min(pos, text.size()))).size());
}

// Stored position of shown position POS.
std::size_t storedPos(std::string_view text, int pos) {
  int seen = 0;
  std::size_t i = 0;
  for (; i < text.size() && seen < pos; ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) ++seen;
  // A hidden CR right at the position belongs before it.
  return i;
}

// A filter's pattern as the toolkit's file list matches it. The program's
// file dialogs name their files as a system does whose names ignore case,
// where "*.*" names every file, one without a dot too: "*.*" becomes "*",
// and each letter matches either case (the toolkit's matching promises no
// more than an exact match of other characters).
std::string flFilePattern(std::string_view pattern) {
  if (pattern == "*.*") return "*";
  std::string out;
  for (const char c : pattern) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u) != 0) {
      out += '[';
      out += static_cast<char>(std::toupper(u));
      out += static_cast<char>(std::tolower(u));
      out += ']';
      continue;
    }
    // The toolkit's own pattern characters stand for themselves.
    if (c == '[' || c == ']' || c == '{' || c == '}' || c == '|' || c == ',' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

bool labelled(const Fl_Widget* widget, const char* text) {
  return widget->label() != nullptr && text != nullptr && std::strcmp(widget->label(), text) == 0;
}

// The first widget of type W in GROUP and the groups inside it (the first
// that WANTED takes).
template <class W>
W* findWidget(Fl_Group* group, bool (*wanted)(const W*) = nullptr) {
  for (int i = 0; i < group->children(); ++i) {
    Fl_Widget* child = group->child(i);
    if (auto* found = dynamic_cast<W*>(child); found != nullptr && (wanted == nullptr || wanted(found))) return found;
    if (auto* inner = child->as_group()) {
      if (W* found = findWidget<W>(inner, wanted)) return found;
    }
  }
  return nullptr;
}

class FlText final : public Fl_Text_Display {
 public:
  FlText(int x, int y, int w, int h) : Fl_Text_Display(x, y, w, h) {}
  int topLine() const { return mTopLineNum; }
};

// Something the dump shows changed outside the program's own calls.
void noteOutsideChange();

// Whether the key being handled opens a menu of WINDOW's menu bar: F10,
// or Alt with a title's underlined letter.
bool opensMenuOf(Fl_Window* window);

class FlWindow final : public Fl_Double_Window {
 public:
  FlWindow(int x, int y, int w, int h, WsHandle handle) : Fl_Double_Window(x, y, w, h), handle_(handle) {}
  bool applying = false;  // the layer itself is moving the window

  void resize(int x, int y, int w, int h) override {
    Fl_Double_Window::resize(x, y, w, h);
    if (!applying) {
      noteOutsideChange();
      wsUserRect(handle_, WsRect{x, y, w, h});
    }
  }

 private:
  WsHandle handle_;
};

// A Graphics control. Its owner keeps the pixels; drawing asks the
// control's procedure to bring them up to date (the paint message) and
// copies them 1:1 to the top-left corner, erasing nothing first. Mouse
// and key events become the control's own messages; while the pointer
// rests over it, its tool tip shows the text its procedure answers.
class FlCanvas final : public Fl_Widget {
 public:
  FlCanvas(int x, int y, int w, int h, WsHandle handle) : Fl_Widget(x, y, w, h), handle_(handle) {
    // Like a child window of its own, it is no stop of the Tab key's round
    // through the window's controls.
    clear_visible_focus();
  }

  void draw() override {
    wsSend(WsMessage{kWsMsgPaint, handle_, 0, 0});
    const WsWidget* w = wsWidget(handle_);
    Row row;
    if (w == nullptr || w->pixels == nullptr || !w->pixels(handle_, row.data, row.width, row.height, row.stride)) {
      fl_rectf(x(), y(), this->w(), h(), FL_WHITE);
      return;
    }
    const int cw = std::min(row.width, this->w());
    const int ch = std::min(row.height, h());
    if (cw > 0 && ch > 0) fl_draw_image(convertRow, &row, x(), y(), cw, ch, 3);
  }

  int handle(int event) override {
    switch (event) {
      case FL_ENTER:
      case FL_MOVE:
        showCursor();
        send(kWsMsgMouseMove);
        showTip();
        return 1;
      case FL_DRAG:
        send(kWsMsgMouseMove);
        return 1;
      case FL_LEAVE:
        Fl_Tooltip::enter_area(this, 0, 0, 0, 0, nullptr);
        // The window's own shape again outside the control.
        if (Fl_Window* win = window()) {
          const WsWidget* w = wsWidget(handle_);
          const WsWidget* top = w != nullptr ? wsWidget(w->parent) : nullptr;
          win->cursor(flCursor(top != nullptr ? top->cursor : WsCursor::Arrow));
        }
        return 1;
      case FL_PUSH:
      case FL_RELEASE: {
        Fl_Tooltip::enter_area(this, 0, 0, 0, 0, nullptr);
        const bool down = event == FL_PUSH;
        const int button = Fl::event_button();
        if (button == FL_LEFT_MOUSE) send(down ? kWsMsgLButtonDown : kWsMsgLButtonUp);
        else if (button == FL_RIGHT_MOUSE) send(down ? kWsMsgRButtonDown : kWsMsgRButtonUp);
        return 1;
      }
      case FL_FOCUS:
      case FL_UNFOCUS:
        return 1;
      case FL_PASTE: {
        // The clipboard's text, handed over for wsTextPaste: typed byte by
        // byte, as if each had been a key.
        const std::string text(Fl::event_text() != nullptr ? Fl::event_text() : "",
                               static_cast<std::size_t>(std::max(Fl::event_length(), 0)));
        for (const char c : text) {
          if (!wsExists(handle_)) break;
          wsSend(WsMessage{kWsMsgChar, handle_, static_cast<unsigned char>(c), 0});
        }
        return 1;
      }
      case FL_SHORTCUT:
        // A key that no control with the keyboard took is offered to the
        // widget under the pointer: so a graphics window of its own, which
        // has no control that takes the keyboard, hears its keys. The
        // toolkit offers it there even when the keyboard is in another
        // window (a dialog over the main window's pane): such a key is
        // that window's (its Escape, its Cancel), never the control's.
        if (!Fl::event_inside(this) || !keyboardHere()) return 0;
        [[fallthrough]];
      case FL_KEYDOWN: {
        // The keys of the window's menu bar open its menus wherever the
        // pointer rests, over the pane too.
        if (opensMenuOf(window())) return 0;
        // A key's message carries the key flags as its second parameter.
        const std::intptr_t keys = eventKeyFlags();
        if (const int vk = virtualKey(Fl::event_key()); vk != 0) wsSend(WsMessage{kWsMsgKeyDown, handle_, vk, keys});
        const char* text = Fl::event_text();
        for (int i = 0; text != nullptr && i < Fl::event_length(); ++i)
          wsSend(WsMessage{kWsMsgChar, handle_, static_cast<unsigned char>(text[i]), keys});
        return 1;
      }
      default:
        return Fl_Widget::handle(event);
    }
  }

 private:
  struct Row {
    const unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
  };

  // FLTK asks for W pixels of image row Y from column X as RGB bytes.
  static void convertRow(void* data, int x, int y, int w, uchar* buf) {
    const auto* row = static_cast<const Row*>(data);
    const unsigned char* from = row->data + static_cast<std::ptrdiff_t>(y) * row->stride + 4 * x;
    for (int i = 0; i < w; ++i) {
      std::uint32_t v = 0;
      std::memcpy(&v, from + 4 * i, 4);
      buf[3 * i] = static_cast<uchar>((v >> 16) & 0xFF);
      buf[3 * i + 1] = static_cast<uchar>((v >> 8) & 0xFF);
      buf[3 * i + 2] = static_cast<uchar>(v & 0xFF);
    }
  }

  // Function keys and the navigation keys by their classic key codes.
  static int virtualKey(int key) {
    if (key >= FL_F + 1 && key <= FL_F + 16) return 0x70 + key - (FL_F + 1);
    switch (key) {
      case FL_Page_Up: return 0x21;
      case FL_Page_Down: return 0x22;
      case FL_End: return 0x23;
      case FL_Home: return 0x24;
      case FL_Left: return 0x25;
      case FL_Up: return 0x26;
      case FL_Right: return 0x27;
      case FL_Down: return 0x28;
      case FL_Print: return 0x2C;
      case FL_Insert: return 0x2D;
      case FL_Delete: return 0x2E;
      case FL_Help: return 0x2F;
      default: return 0;
    }
  }

  // Whether the keyboard is in the control's own window: the widget that
  // has it (the window itself when none of its widgets takes keys) lies
  // there.
  bool keyboardHere() const {
    const Fl_Widget* f = Fl::focus();
    return f == nullptr || f->top_window() == top_window();
  }

  void send(int code) {
    const int mx = Fl::event_x() - x();
    const int my = Fl::event_y() - y();
    wsSend(WsMessage{code, handle_, eventKeyFlags(), wsMakeLong(mx, my)});
  }

  void showCursor() {
    const WsWidget* w = wsWidget(handle_);
    if (Fl_Window* win = window(); win != nullptr && w != nullptr) win->cursor(flCursor(w->cursor));
  }

 public:
  // The control's shape changed: shown at once while the pointer is over it.
  void cursorChanged() {
    if (Fl::belowmouse() == this) showCursor();
  }

 private:
  void showTip() {
    std::string text;
    wsSend(WsMessage{kWsMsgTipText, handle_, 0, reinterpret_cast<std::intptr_t>(&text)});
    if (!wsExists(handle_)) return;
    // FLTK keeps the pointer: the text stays here while the tip shows it.
    if (text != tip_) tip_ = text;
    Fl_Tooltip::enter_area(this, 0, 0, w(), h(), tip_.empty() ? nullptr : tip_.c_str());
  }

  WsHandle handle_;
  std::string tip_;
};

// A menu bar that wraps its titles onto more rows where the bar is too
// narrow for them (the layer gives it the height, wsMenuBarHeight), and
// says which of its titles is pressed before that title's menu opens.
class FlMenuBar final : public Fl_Menu_Bar {
 public:
  FlMenuBar(int x, int y, int w, int h, WsHandle handle) : Fl_Menu_Bar(x, y, w, h), handle_(handle) {}

  void draw() override {
    draw_box();
    if (menu() == nullptr) return;
    const std::vector<WsRect> rects = wsMenuBarTitleRects(handle_, w());
    std::size_t i = 0;
    for (const Fl_Menu_Item* m = menu()->first(); m != nullptr && m->text != nullptr && i < rects.size();
         m = m->next(), ++i) {
      const WsRect& r = rects[i];
      m->draw(x() + r.x, y() + r.y, r.w, r.h, this);
    }
  }

  int handle(int event) override {
    if (menu() == nullptr) return Fl_Menu_Bar::handle(event);
    if (event == FL_SHORTCUT) {
      // Alt with the underlined letter of a title opens its menu.
      const int index = accessKeyTitle();
      if (index < 0) return Fl_Menu_Bar::handle(event);
      openTitle(index, true);
      return 1;
    }
    if (event != FL_PUSH) return Fl_Menu_Bar::handle(event);
    const int index = titleAt(Fl::event_x() - x(), Fl::event_y() - y());
    if (index >= 0) openTitle(index, false);
    return 1;
  }

  // Opens the menu of title INDEX, pressed (the press is the event being
  // handled) or from the keyboard, after the popup message has let the
  // handler bring its entries up to date; a title without a menu is
  // chosen.
  void openTitle(int index, bool fromKeyboard) {
    if (const WsWidget* bar = wsWidget(handle_)) {
      const Fl_Menu_Item* title = nthTitle(index);
      if (title != nullptr && title->submenu() != 0) {
        const auto id = reinterpret_cast<std::intptr_t>(title->user_data());
        wsSend(WsMessage{kWsMsgMenuPopup, bar->parent, id, handle_});
      }
    }
    // The handler may have replaced the entries: look the title up again.
    const Fl_Menu_Item* title = wsExists(handle_) ? nthTitle(index) : nullptr;
    const std::vector<WsRect> rects = wsMenuBarTitleRects(handle_, w());
    if (title == nullptr || !title->activevisible() || static_cast<std::size_t>(index) >= rects.size()) return;
    if (title->submenu() == 0 && (fromKeyboard || rects.back().y != rects.front().y)) {
      picked(title);
      return;
    }
    // On one row the toolkit's own bar opens the menu, so the arrow keys go
    // on from title to title; the rows are ours only where the bar wraps.
    if (rects.back().y == rects.front().y) {
      if (fromKeyboard) picked(menu()->pulldown(x(), y(), w(), h(), title, this, nullptr, 1));
      else Fl_Menu_Bar::handle(FL_PUSH);
      return;
    }
    const WsRect& r = rects[static_cast<std::size_t>(index)];
    picked((title + 1)->pulldown(x() + r.x, y() + r.y, r.w, r.h, nullptr, this, title, 0));
  }

  // Whether the key being handled opens one of the bar's menus: F10
  // alone, or Alt with a title's underlined letter.
  bool menuKey() const {
    if (menu() == nullptr || !visible_r() || !active_r()) return false;
    const bool f10 = Fl::event_key() == FL_F + 10 && (Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META)) == 0;
    return f10 || accessKeyTitle() >= 0;
  }

 private:
  const Fl_Menu_Item* nthTitle(int index) const {
    int i = 0;
    for (const Fl_Menu_Item* m = menu() != nullptr ? menu()->first() : nullptr; m != nullptr && m->text != nullptr;
         m = m->next(), ++i)
      if (i == index) return m;
    return nullptr;
  }

  // The title whose underlined letter is the key pressed with Alt (alone
  // of the modifiers), or -1.
  int accessKeyTitle() const {
    const int state = Fl::event_state();
    if ((state & FL_ALT) == 0 || (state & (FL_CTRL | FL_META)) != 0) return -1;
    const int key = Fl::event_key();
    if (key <= 0 || key > 0x7F || std::isalnum(key) == 0) return -1;
    int i = 0;
    for (const Fl_Menu_Item* m = menu()->first(); m != nullptr && m->text != nullptr; m = m->next(), ++i)
      if (flAccessKey(m->text) == std::tolower(key)) return i;
    return -1;
  }

  int titleAt(int mx, int my) const {
    const std::vector<WsRect> rects = wsMenuBarTitleRects(handle_, w());
    for (std::size_t i = 0; i < rects.size(); ++i) {
      const WsRect& r = rects[i];
      if (mx >= r.x && mx < r.x + r.w && my >= r.y && my < r.y + r.h) return static_cast<int>(i);
    }
    return -1;
  }

  WsHandle handle_;
};

bool opensMenuOf(Fl_Window* window) {
  if (window == nullptr || Fl::modal() != nullptr) return false;
  const FlMenuBar* bar = findWidget<FlMenuBar>(window, [](const FlMenuBar* m) { return m->visible_r() && m->active_r(); });
  return bar != nullptr && bar->menuKey();
}

// The mark of a list that has the keyboard: a dotted frame just inside its
// border, around its rows. The toolkit marks only the entry chosen (a
// one-choice list) or the one last clicked (a multi-choice list), so a
// list without such an entry showed no sign of having the keyboard.
void drawListFocusMark(Fl_Browser_& b) {
  const Fl_Boxtype frame = b.box() != FL_NO_BOX ? b.box() : FL_DOWN_BOX;
  const int x = b.x() + Fl::box_dx(frame);
  const int y = b.y() + Fl::box_dy(frame);
  int w = b.w() - Fl::box_dw(frame);
  int h = b.h() - Fl::box_dh(frame);
  const int bar = b.scrollbar_size() != 0 ? b.scrollbar_size() : Fl::scrollbar_size();
  if (b.scrollbar.visible()) w -= bar;
  if (b.hscrollbar.visible()) h -= bar;
  if (w < 3 || h < 3) return;
  fl_push_clip(x, y, w, h);
  fl_color(fl_contrast(FL_BLACK, b.color()));
  fl_line_style(FL_DOT);
  fl_rect(x, y, w, h);
  fl_line_style(FL_SOLID);
  fl_pop_clip();
}

// The rows of browser B that its height shows from its top row on, whole
// or in part.
int rowsOnScreen(const Fl_Browser& b) {
  int n = 0;
  for (int line = std::max(1, b.topline()); line <= b.size() && b.displayed(line) != 0; ++line) ++n;
  return n;
}

// A list that says how many whole rows its height shows. It never shows a
// horizontal scroll bar, so the rows are its height inside its frame (the
// browser's own bounding box counts a horizontal bar until it first draws).
//
// Its keyboard's row (wsListCaret) is always among the rows shown. In a
// multi-choice list that row is the toolkit's "selection" item (the one
// its space bar toggles), which the toolkit leaves wherever its last mark
// was set, below the rows shown as often as not, and which its Home, End
// and page keys do not move (its scroll bar takes them and scrolls away
// from the row): the list takes those keys itself, and a row scrolled out
// of view is brought to the nearest row shown before a key acts on it and
// before the list is drawn. In a one-choice list a click or a drag below
// the last entry leaves the choice as it is, as desktop lists do: the
// toolkit would clear it on the screen while the program still held it.
template <class Browser>
class FlList : public Browser {
 public:
  FlList(int x, int y, int w, int h) : Browser(x, y, w, h) {}
  void draw() override {
    if (multiple()) keepCaretShown();
    Browser::draw();
    if (Fl::focus() == this) drawListFocusMark(*this);
    // The keys and the scroll bar move the row and scroll without the
    // layer's calls: the dump shows where they are.
    if (caretRow() != drawnCaret_ || topRow() != drawnTop_) noteOutsideChange();
    drawnCaret_ = caretRow();
    drawnTop_ = topRow();
  }
  int handle(int event) override {
    if (event == FL_KEYBOARD && multiple() && caretKey()) return 1;
    // The toolkit brings its top row up to date only when it draws the
    // list, and takes a press while it has none for a press on no row: a
    // press on a list filled since it was last drawn (a busy display)
    // gave it the keyboard and marked nothing. Finding the row under the
    // press brings the top row up to date first.
    if (event == FL_PUSH) this->find_item(Fl::event_y());
    if ((event == FL_PUSH || event == FL_DRAG) && !multiple() && belowEntries(event)) {
      if (event == FL_PUSH && Fl::visible_focus() != 0) this->take_focus();
      return 1;
    }
    return Browser::handle(event);
  }
  int rowsShown() const {
    const int bh = this->h() - Fl::box_dh(this->box());
    int row = 0;
    if (void* first = this->item_first()) {
      row = this->item_height(first);
    } else {
      fl_font(this->textfont(), this->textsize());
      row = fl_height();
    }
    return row > 0 ? bh / row : 0;
  }
  // The rows (from 0) shown whole, FIRST to LAST, from the scroll position
  // the list was given: the toolkit's own top row is brought up to date
  // only when the list is drawn next, which a busy display may not have
  // done yet. False when no row is shown whole.
  bool wholeRows(int& first, int& last) const {
    const int top = this->position();
    const int bottom = top + this->h() - Fl::box_dh(this->box());
    first = -1;
    last = -1;
    int y = 0;
    int row = 0;
    for (void* item = this->item_first(); item != nullptr; item = this->item_next(item), ++row) {
      const int height = this->item_height(item);
      if (y >= top && y + height <= bottom) {
        if (first < 0) first = row;
        last = row;
      }
      y += height;
    }
    return first >= 0;
  }
  // The first row shown whole (from 0); the first row shown in part where
  // none is shown whole.
  int topRow() const {
    int first = 0;
    int last = 0;
    if (wholeRows(first, last)) return first;
    int y = 0;
    int row = 0;
    for (void* item = this->item_first(); item != nullptr; item = this->item_next(item), ++row) {
      y += this->item_height(item);
      if (y > this->position()) return row;
    }
    return std::max(0, row - 1);
  }
  // The keyboard's row (from 0), -1 for none.
  int caretRow() const {
    if (!multiple()) return this->value() - 1;
    void* const caret = this->selection();
    int row = 0;
    for (void* item = this->item_first(); item != nullptr; item = this->item_next(item), ++row)
      if (item == caret) return row;
    return -1;
  }
  // Scrolls as little as shows ROW (from 0) whole: a row above the rows
  // shown comes to the top, one below them to the bottom. (The toolkit
  // puts a row far off in the middle, past the last row near the end.)
  void showRow(int row) {
    int first = 0;
    int last = 0;
    if (row < 0 || row >= this->size() || (wholeRows(first, last) && row >= first && row <= last)) return;
    if (row < first || first < 0) this->topline(row + 1);
    else this->bottomline(row + 1);
  }
  // Puts a multi-choice list's keyboard row at ROW (from 0), its mark as
  // it is.
  void setCaretRow(int row) {
    void* const item = itemAt(row);
    if (item != nullptr && multiple()) this->Fl_Browser_::select(item, this->item_selected(item), 0);
  }

 private:
  bool multiple() const { return this->type() == FL_MULTI_BROWSER; }

  int drawnCaret_ = -1;
  int drawnTop_ = 0;

  void* itemAt(int row) const {
    if (row < 0) return nullptr;
    void* item = this->item_first();
    for (int i = 0; item != nullptr && i < row; ++i) item = this->item_next(item);
    return item;
  }

  // Brings the keyboard's row of a multi-choice list among the rows shown:
  // to the nearest of them, to the top row when it has none.
  void keepCaretShown() {
    int first = 0;
    int last = 0;
    if (this->size() < 1 || !wholeRows(first, last)) return;
    const int at = caretRow();
    const int to = at < 0 ? first : std::clamp(at, first, last);
    if (to != at) setCaretRow(to);
  }

  // The keys of a multi-choice list: the arrows move its keyboard's row a
  // row, Page Up and Page Down a page, Home and End (also with Ctrl) to
  // the first and the last row, each showing it; the space bar marks the
  // row or clears it. Shift or Ctrl with the arrows are the toolkit's
  // (they extend the marks from the row). False: the key is not the list's.
  bool caretKey() {
    if (this->size() < 1) return false;
    const int key = Fl::event_key();
    const int mods = Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META);
    keepCaretShown();
    if (mods != 0 && !(mods == FL_CTRL && (key == FL_Home || key == FL_End))) return false;
    const int at = std::max(caretRow(), 0);
    const int page = std::max(1, rowsShown() - 1);
    int to = at;
    switch (key) {
      case FL_Up: to = at - 1; break;
      case FL_Down: to = at + 1; break;
      case FL_Page_Up: to = at - page; break;
      case FL_Page_Down: to = at + page; break;
      case FL_Home: to = 0; break;
      case FL_End: to = this->size() - 1; break;
      case ' ': {
        void* const item = itemAt(at);
        this->Fl_Browser_::select(item, this->item_selected(item) == 0 ? 1 : 0, this->when() != FL_WHEN_NEVER ? 1 : 0);
        showRow(at);
        return true;
      }
      default: return false;
    }
    to = std::clamp(to, 0, this->size() - 1);
    setCaretRow(to);
    showRow(to);
    return true;
  }

  // Whether the pointer of a press or a drag in a one-choice list is below
  // its last entry, inside the list (not on its scroll bar).
  bool belowEntries(int event) {
    if (this->size() < 1) return false;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    this->bbox(x, y, w, h);
    const bool across = Fl::event_x() >= x && Fl::event_x() < x + w;
    if (!across || (event == FL_PUSH && !Fl::event_inside(x, y, w, h))) return false;
    return this->find_item(Fl::event_y()) == nullptr;
  }
};

// The list of a window of the toolkit's own that has a default button:
// Return in it presses that button.
class FlItemList final : public FlList<Fl_Hold_Browser> {
 public:
  FlItemList(int x, int y, int w, int h) : FlList<Fl_Hold_Browser>(x, y, w, h) {}
  Fl_Button* defaultButton = nullptr;

  int handle(int event) override {
    if (event == FL_KEYBOARD && defaultButton != nullptr && defaultButton->active_r() &&
        (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
      defaultButton->do_callback();
      return 1;
    }
    return FlList<Fl_Hold_Browser>::handle(event);
  }
};

// The mark of the file list of the toolkit's chooser, which draws that list
// itself: a widget over the list, after it in the chooser's window, that
// draws nothing but the mark while the list has the keyboard, and draws
// it again after the list was drawn. It takes no events.
class FlListMark final : public Fl_Widget {
 public:
  explicit FlListMark(Fl_Browser_* list) : Fl_Widget(list->x(), list->y(), list->w(), list->h()), list_(list) {
    set_output();
    clear_visible_focus();
  }

  void draw() override {
    shown_ = Fl::focus() == list_ && list_->visible_r();
    if (shown_) drawListFocusMark(*list_);
  }
  int handle(int) override { return 0; }

  // Called before the display is brought up to date: follows the list's
  // place and size, and asks to be drawn again when the list will be (it
  // would cover the mark) or the keyboard came or went (the list is
  // drawn again without the mark).
  void follow() {
    if (x() != list_->x() || y() != list_->y() || w() != list_->w() || h() != list_->h())
      resize(list_->x(), list_->y(), list_->w(), list_->h());
    const bool focused = Fl::focus() == list_;
    if (list_->damage() == 0 && focused == shown_) return;
    if (shown_ && !focused) list_->redraw();
    redraw();
  }

 private:
  Fl_Browser_* list_;
  bool shown_ = false;
};

// Keys that the toolkit's one-choice lists leave out. With nothing chosen,
// the first of Down, Home, Page Down and Space chooses the first entry and
// Up, End and Page Up the last (the toolkit would go on from the top row
// shown, so that in a list of one entry no key chose anything); Home and
// End (also with Ctrl) choose the first and the last entry in any case,
// Page Up and Page Down the entry a page before or after the one chosen.
// The choice is shown and reported as the toolkit reports one made by the
// arrow keys. False: the key is the toolkit's.
bool chooseByKey(int key) {
  auto* b = dynamic_cast<Fl_Browser*>(Fl::focus());
  if (b == nullptr || b->type() != FL_HOLD_BROWSER || b->size() < 1 || !b->active_r() || !b->visible_r())
    return false;
  const int mods = Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META);
  if (mods != 0 && !(mods == FL_CTRL && (key == FL_Home || key == FL_End))) return false;
  const int at = b->value();  // 0: nothing chosen
  const int last = b->size();
  const int page = std::max(1, rowsOnScreen(*b) - 1);
  int line = 0;
  switch (key) {
    case FL_Home: line = 1; break;
    case FL_End: line = last; break;
    case FL_Down:
    case ' ': line = at == 0 ? 1 : 0; break;
    case FL_Up: line = at == 0 ? last : 0; break;
    case FL_Page_Down: line = at == 0 ? 1 : std::min(last, at + page); break;
    case FL_Page_Up: line = at == 0 ? last : std::max(1, at - page); break;
    default: break;
  }
  if (line == 0) return false;
  auto* list = dynamic_cast<FlList<Fl_Hold_Browser>*>(b);
  if (b->value() != line) {
    // The toolkit scrolls a choice its own way: the list is scrolled
    // from where it was.
    const int position = b->position();
    b->select(line);
    if (list != nullptr) b->position(position);
    if (b->when() != FL_WHEN_NEVER) b->do_callback();
  }
  if (list != nullptr) list->showRow(line - 1);
  else b->make_visible(line);
  return true;
}

int listRows(Fl_Widget* w) {
  if (auto* hold = dynamic_cast<FlList<Fl_Hold_Browser>*>(w)) return hold->rowsShown();
  if (auto* multi = dynamic_cast<FlList<Fl_Multi_Browser>*>(w)) return multi->rowsShown();
  return 0;
}

int listTop(Fl_Widget* w) {
  if (auto* hold = dynamic_cast<FlList<Fl_Hold_Browser>*>(w)) return hold->topRow();
  if (auto* multi = dynamic_cast<FlList<Fl_Multi_Browser>*>(w)) return multi->topRow();
  return std::max(0, static_cast<Fl_Browser*>(w)->topline() - 1);
}

int listCaret(Fl_Widget* w) {
  if (auto* multi = dynamic_cast<FlList<Fl_Multi_Browser>*>(w)) return multi->caretRow();
  return static_cast<Fl_Browser*>(w)->value() - 1;
}

// A menu tree built from the layer's flat entries.
struct MenuNode {
  const WsMenuEntry* entry = nullptr;  // nullptr: a title the entries only imply
  std::string label;
  bool popup = false;
  std::vector<MenuNode> children;
};

struct Native {
  Fl_Widget* widget = nullptr;
  Fl_Text_Buffer* buffer = nullptr;  // text areas
  std::shared_ptr<Fl_Image> image;   // a drawn bitmap, scaled to its rectangle
  // Menu bars: the array FLTK shows and the label texts it points at.
  std::shared_ptr<std::vector<Fl_Menu_Item>> menuItems;
  std::shared_ptr<std::deque<std::string>> menuTexts;
};

class FltkBackend final : public WsBackend {
 public:
  std::map<WsHandle, Native> natives;
  std::string dumpPath;
  unsigned long generation = 1;
  unsigned long dumped = 0;

  WsHandle lastFocus = kWsNone;
  bool noticingFocus = false;
  int wakeFd = -1;
  int inMenuCallback = 0;
  // The event that the dispatch hook is handling (0: none).
  int eventInHand = 0;

  // The toolkit's message box while it is open.
  struct OpenBox {
    std::string caption;
    std::string text;
    WsIcon icon = WsIcon::None;
  };
  std::optional<OpenBox> openBox;
  // The toolkit's file chooser, or the printer list, while it is open: its
  // window, its list of filters and its file list, the pattern each of the program's filters
  // lists by (the file list keeps a pointer to it), and the list's own
  // handler of a choice.
  struct OpenChooser {
    Fl_File_Chooser* chooser = nullptr;
    Fl_Window* window = nullptr;
    Fl_Choice* filters = nullptr;
    Fl_File_Browser* files = nullptr;
    // The field of the file's name (a file chooser), the list of entries
    // (the printer list).
    Fl_Input* name = nullptr;
    Fl_Browser* items = nullptr;
    // The focus mark over the file list.
    FlListMark* filesMark = nullptr;
    // Its buttons that end it, for a script to press.
    Fl_Button* ok = nullptr;
    Fl_Button* cancel = nullptr;
    std::vector<std::string> patterns;
    Fl_Callback* toolkitChoice = nullptr;
  };
  std::optional<OpenChooser> openChooser;
  std::string dumpedToolkitWindows;
  std::chrono::steady_clock::time_point busyDumped;

  // The keyboard without a window manager. The X server gives it to the
  // window under the pointer, so a window that opened where the pointer
  // is not (a dialog chosen from the menus by the keyboard) never had it.
  // The layer then does what a manager does: a window that opens takes
  // the keyboard (keyboardTo), a press in a window gives it that window,
  // a window hidden while it has it gives it to the window it belongs to,
  // and a box or chooser of the toolkit gives it back to the window that
  // had it before.
  struct Keyboard {
    Window wanted = 0;  // to take it once it is on the screen
    std::chrono::steady_clock::time_point wantedUntil;
    Fl_Window* modal = nullptr;  // the toolkit's modal window that was given it
  };
  Keyboard keyboard;

  FltkBackend() {
    XSetIOErrorHandler(onDisplayLost);
    Fl::event_dispatch(dispatchHook);
    Fl::add_check(onListMarks, this);
    Fl::set_font(kSansFont, " Liberation Sans");
    Fl::set_font(kMonoFont, " Liberation Mono");
    Fl::visual(FL_DOUBLE | FL_RGB);
    if (const char* path = std::getenv("LISKAVOR_WIDGET_DUMP"); path != nullptr && *path != '\0') {
      dumpPath = path;
      Fl::add_check(onCheck, this);
    }
  }
  ~FltkBackend() override {
    Fl::event_dispatch(nullptr);
    Fl::remove_check(onListMarks, this);
    Fl::remove_timeout(onMenuRebuild);
    Fl::remove_timeout(endModal);
    if (!dumpPath.empty()) Fl::remove_check(onCheck, this);
    if (wakeFd >= 0) Fl::remove_fd(wakeFd);
  }

  void watchWake(int fd) override {
    if (wakeFd >= 0) Fl::remove_fd(wakeFd);
    wakeFd = fd;
    Fl::add_fd(fd, FL_READ, onWake, this);
  }

  std::string name() const override { return "fltk"; }

  void created(WsWidget& w) override {
    ++generation;
    Fl_Group::current(nullptr);
    Native n;
    const WsRect r = w.rect;
    switch (w.kind) {
      case WsKind::Window: {
        auto* win = new FlWindow(r.x, r.y, std::max(r.w, 1), std::max(r.h, 1), w.handle);
        win->end();
        win->copy_label(flLabel(w.label).c_str());
        win->callback(onWindowCallback, dataOf(w.handle));
        win->resizable(win);
        win->size_range(40, 40);
        n.widget = win;
        break;
      }
      case WsKind::Button: n.widget = new Fl_Button(r.x, r.y, r.w, r.h); break;
      case WsKind::TextArea: {
        auto* t = new FlText(r.x, r.y, r.w, r.h);
        n.buffer = new Fl_Text_Buffer();
        t->buffer(n.buffer);
        n.widget = t;
        break;
      }
      case WsKind::List: {
        auto* b = new FlList<Fl_Hold_Browser>(r.x, r.y, r.w, r.h);
        b->format_char(0);
        b->has_scrollbar(Fl_Browser_::VERTICAL);
        n.widget = b;
        break;
      }
      case WsKind::MultiList: {
        auto* b = new FlList<Fl_Multi_Browser>(r.x, r.y, r.w, r.h);
        b->format_char(0);
        b->has_scrollbar(Fl_Browser_::VERTICAL);
        n.widget = b;
        break;
      }
      case WsKind::Combo: n.widget = new Fl_Choice(r.x, r.y, r.w, r.h); break;
      case WsKind::Check: n.widget = new Fl_Check_Button(r.x, r.y, r.w, r.h); break;
      case WsKind::Radio: n.widget = new Fl_Round_Button(r.x, r.y, r.w, r.h); break;
      case WsKind::Label: {
        auto* b = new Fl_Box(r.x, r.y, r.w, r.h);
        b->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
        n.widget = b;
        break;
      }
      case WsKind::Input: n.widget = new Fl_Input(r.x, r.y, r.w, r.h); break;
      case WsKind::MenuBar: n.widget = new FlMenuBar(r.x, r.y, r.w, r.h, w.handle); break;
      case WsKind::Graphics: n.widget = new FlCanvas(r.x, r.y, r.w, r.h, w.handle); break;
    }
    if (w.kind != WsKind::Window) {
      n.widget->user_data(dataOf(w.handle));
      n.widget->callback(onControlCallback, dataOf(w.handle));
      if (w.kind != WsKind::TextArea && w.kind != WsKind::Input && w.kind != WsKind::List &&
          w.kind != WsKind::MultiList && w.kind != WsKind::Combo && w.kind != WsKind::MenuBar &&
          w.kind != WsKind::Graphics)
        n.widget->copy_label(flLabel(w.label).c_str());
      if (w.kind == WsKind::List || w.kind == WsKind::MultiList) n.widget->when(FL_WHEN_CHANGED);
      if (w.kind == WsKind::Input) n.widget->when(FL_WHEN_CHANGED);
      if (Native* p = native(w.parent)) static_cast<Fl_Group*>(p->widget)->add(n.widget);
    }
    natives[w.handle] = n;
    applyFont(w);
  }

  void destroyed(WsWidget& w) override {
    ++generation;
    auto it = natives.find(w.handle);
    if (it == natives.end()) return;
    Native n = it->second;
    natives.erase(it);
    if (lastFocus == w.handle) lastFocus = kWsNone;
    if (w.kind == WsKind::MenuBar) static_cast<Fl_Menu_Bar*>(n.widget)->menu(nullptr);
    if (n.buffer != nullptr) {
      static_cast<Fl_Text_Display*>(n.widget)->buffer(nullptr);
      delete n.buffer;
    }
    n.widget->image(nullptr);
    if (w.kind == WsKind::Window) {
      n.widget->hide();
    } else if (Fl_Group* g = n.widget->parent()) {
      g->remove(n.widget);
    }
    Fl::delete_widget(n.widget);
  }

  void changed(WsWidget& w, WsChange what) override {
    ++generation;
    Native* n = native(w.handle);
    if (n == nullptr) return;
    Fl_Widget* fw = n->widget;
    switch (what) {
      case WsChange::Geometry:
        if (w.kind == WsKind::Window) {
          auto* win = static_cast<FlWindow*>(fw);
          win->applying = true;
          // A size the program sets keeps the controls where the program
          // put them; only the user's resizing stretches them.
          Fl_Widget* stretch = win->resizable();
          win->resizable(nullptr);
          win->resize(w.rect.x, w.rect.y, std::max(w.rect.w, 1), std::max(w.rect.h, 1));
          win->resizable(stretch);
          // FLTK fixes the size range of a window resized while it has
          // nothing to stretch, and a window manager then lets the user
          // resize it no more: the range is opened again, unless the
          // window is of fixed size.
          applySizeRange(w, win);
          win->applying = false;
        } else {
          const WsRect r = wsControlShownRect(w);
          fw->resize(r.x, r.y, r.w, r.h);
        }
        if (fw->window() != nullptr) fw->window()->redraw();
        fw->redraw();
        break;
      case WsChange::Visible:
        if (w.kind == WsKind::Window && w.visible) {
          showWindow(w, static_cast<Fl_Window*>(fw));
        } else if (w.visible) {
          fw->show();
        } else if (w.kind == WsKind::Window) {
          hideWindow(w, static_cast<Fl_Window*>(fw));
        } else {
          fw->hide();
        }
        break;
      case WsChange::Cursor:
        if (w.kind == WsKind::Graphics) {
          static_cast<FlCanvas*>(fw)->cursorChanged();
        } else if (w.kind == WsKind::Window) {
          auto* win = static_cast<Fl_Window*>(fw);
          if (win->shown()) win->cursor(flCursor(w.cursor));
        }
        break;
      case WsChange::Owner:
        if (w.kind == WsKind::Window) applyOwner(w, static_cast<Fl_Window*>(fw));
        break;
      case WsChange::FixedSize:
        if (w.kind == WsKind::Window) {
          auto* win = static_cast<Fl_Window*>(fw);
          // Nothing to stretch: a size forced on the window from outside
          // leaves every control where the program put it.
          win->resizable(w.fixedSize ? nullptr : win);
          applySizeRange(w, win);
        }
        break;
      case WsChange::Enabled:
        if (w.enabled) fw->activate();
        else fw->deactivate();
        break;
      case WsChange::Label:
        if (w.kind == WsKind::Input) static_cast<Fl_Input*>(fw)->value(w.label.c_str());
        else fw->copy_label(flLabel(w.label).c_str());
        fw->redraw();
        break;
      case WsChange::Tooltip:
        if (w.tooltip.empty()) fw->tooltip(nullptr);
        else fw->copy_tooltip(w.tooltip.c_str());
        break;
      case WsChange::Font: applyFont(w); break;
      case WsChange::Items: fillItems(w, *n); break;
      case WsChange::Selection: applySelection(w, *n); break;
      case WsChange::Top:
        if (w.kind == WsKind::TextArea) static_cast<FlText*>(fw)->scroll(w.firstLine + 1, 0);
        else if (w.kind == WsKind::List || w.kind == WsKind::MultiList)
          static_cast<Fl_Browser*>(fw)->topline(w.top + 1);
        break;
      case WsChange::Checked:
        if (w.kind == WsKind::Check || w.kind == WsKind::Radio || w.kind == WsKind::Button)
          static_cast<Fl_Button*>(fw)->value(w.checked ? 1 : 0);
        break;
      case WsChange::Minimised: {
        auto* win = static_cast<Fl_Window*>(fw);
        if (w.minimised) win->iconize();
        else if (win->shown()) win->show();
        break;
      }
      case WsChange::Focus:
        fw->take_focus();
        noticeFocus();
        break;
      case WsChange::Text: break;  // texts follow through textReplaced
      case WsChange::Image: {
        if (w.kind == WsKind::Graphics) {
          fw->redraw();
          break;
        }
        const WsBitmap& bm = wsyscom().bitmaps.at(w.image);
        std::vector<unsigned char> rgb;
        rgb.reserve(bm.pixels.size() * 3);
        for (std::uint32_t p : bm.pixels) {
          rgb.push_back(static_cast<unsigned char>((p >> 16) & 0xFF));
          rgb.push_back(static_cast<unsigned char>((p >> 8) & 0xFF));
          rgb.push_back(static_cast<unsigned char>(p & 0xFF));
        }
        Fl_RGB_Image full(rgb.data(), bm.width, bm.height, 3);
        n->image.reset(full.copy(std::max(w.imageRect.w, 1), std::max(w.imageRect.h, 1)));
        fw->image(n->image.get());
        fw->align(FL_ALIGN_IMAGE_BACKDROP | FL_ALIGN_INSIDE);
        fw->redraw();
        break;
      }
      case WsChange::Menu:
        n->widget->user_data(dataOf(w.handle));
        // FLTK still holds the chosen entry while its callback runs: the
        // entries are replaced once it has returned.
        if (inMenuCallback > 0) Fl::add_timeout(0.0, onMenuRebuild, dataOf(w.handle));
        else rebuildMenu(w, *n);
        break;
    }
  }

  void textReplaced(WsWidget& w, std::size_t from, std::string_view removed, std::string_view inserted) override {
    ++generation;
    Native* n = native(w.handle);
    if (n == nullptr) return;
    if (w.kind == WsKind::Input) {
      static_cast<Fl_Input*>(n->widget)->value(w.text.c_str());
      return;
    }
    Fl_Text_Buffer* b = n->buffer;
    const bool loneCrBefore = from > 0 && w.text[from - 1] == '\r';
    const bool loneCrAfter = !removed.empty() && removed.back() == '\r';
    if (removed.empty() && from + inserted.size() == w.text.size() && !loneCrBefore) {
      // Appending, the program's common case.
      b->append(shown(inserted).c_str());
    } else if (inserted.empty() && from == 0 && !loneCrAfter) {
      b->remove(0, static_cast<int>(shown(removed).size()));
    } else {
      b->text(shown(w.text).c_str());
    }
  }

  void pull(WsWidget& w) override {
    Native* n = native(w.handle);
    if (n == nullptr) return;
    Fl_Widget* fw = n->widget;
    switch (w.kind) {
      case WsKind::Window: {
        auto* win = static_cast<Fl_Window*>(fw);
        w.rect = WsRect{win->x(), win->y(), win->w(), win->h()};
        w.minimised = win->shown() && !win->visible() && w.visible;
        break;
      }
      case WsKind::TextArea: {
        int s = 0;
        int e = 0;
        if (n->buffer->selection_position(&s, &e) != 0) {
          w.selFrom = storedPos(w.text, s);
          w.selTo = storedPos(w.text, e);
        } else {
          w.selFrom = w.selTo = w.text.size();
        }
        w.firstLine = static_cast<FlText*>(fw)->topLine() - 1;
        break;
      }
      case WsKind::Input: w.text = static_cast<Fl_Input*>(fw)->value(); break;
      case WsKind::List:
      case WsKind::MultiList: {
        auto* b = static_cast<Fl_Browser*>(fw);
        w.top = listTop(fw);
        for (std::size_t i = 0; i < w.selected.size(); ++i) w.selected[i] = b->selected(static_cast<int>(i) + 1);
        w.current = b->value() - 1;
        w.caret = listCaret(fw);
        break;
      }
      case WsKind::Combo: w.current = static_cast<Fl_Choice*>(fw)->value(); break;
      case WsKind::Check:
      case WsKind::Radio: w.checked = static_cast<Fl_Button*>(fw)->value() != 0; break;
      default: break;
    }
  }

  bool pressPending(const WsWidget& button) override {
    const WsWidget* win = wsWidget(button.parent);
    Native* n = native(button.parent);
    if (win == nullptr || n == nullptr) return false;
    auto* fw = static_cast<Fl_Window*>(n->widget);
    if (!fw->shown()) return false;
    Probe probe;
    probe.window = fl_xid(fw);
    probe.rect = button.rect;
    XEvent event;
    XCheckIfEvent(fl_display, &event, notePress, reinterpret_cast<XPointer>(&probe));
    dumpWhileBusy();
    return probe.found;
  }

  WsRect shownRect(const WsWidget& w) override {
    Native* n = native(w.handle);
    if (n == nullptr || w.kind == WsKind::Window) return w.rect;
    const Fl_Widget* fw = n->widget;
    return WsRect{fw->x(), fw->y(), fw->w(), fw->h()};
  }

  int listRowsShown(const WsWidget& w) override {
    Native* n = native(w.handle);
    return n == nullptr ? 0 : listRows(n->widget);
  }

  std::string shownText(const WsWidget& w) override {
    auto it = natives.find(w.handle);
    if (it == natives.end()) return {};
    if (it->second.buffer != nullptr) {
      char* t = it->second.buffer->text();
      std::string out(t);
      std::free(t);
      return out;
    }
    if (w.kind == WsKind::Input) return static_cast<Fl_Input*>(it->second.widget)->value();
    return wsWithoutCrOfCrLf(w.text);
  }

  std::vector<std::string> shownMenu(const WsWidget& w) override {
    std::vector<std::string> out;
    Native* n = native(w.handle);
    if (n == nullptr) return out;
    const Fl_Menu_Item* m = static_cast<Fl_Menu_Bar*>(n->widget)->menu();
    std::vector<std::string> titles;
    // A flat walk: a submenu's items follow it up to its terminator.
    for (int depth = 0; m != nullptr; ++m) {
      if (m->text == nullptr) {
        if (depth == 0) break;
        --depth;
        titles.pop_back();
        continue;
      }
      std::string path;
      for (const std::string& t : titles) path += t + "/";
      std::string label;
      // Undo the doubling; a single '&' marks the underlined letter.
      for (const char* c = m->text; *c != '\0'; ++c) {
        if ((*c == '&' || *c == '@') && c[1] == *c) ++c;
        else if (*c == '&') continue;
        label += *c;
      }
      path += label;
      out.push_back(path + (m->active() ? "" : " (gray)") + (m->checkbox() && m->value() ? " [x]" : ""));
      if ((m->flags & FL_MENU_DIVIDER) != 0) out.push_back("-");
      if (m->submenu() != 0) {
        ++depth;
        titles.push_back(label);
      }
    }
    return out;
  }

  void flush() override { Fl::flush(); }
  void check() override { Fl::check(); }
  void wait(double seconds) override { Fl::wait(seconds); }

  WsRect screen() override {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    Fl::screen_xywh(x, y, w, h, 0);
    return WsRect{x, y, w, h};
  }

  void dpi(int& x, int& y) override {
    float h = 96.0f;
    float v = 96.0f;
    Fl::screen_dpi(h, v, 0);
    x = static_cast<int>(h + 0.5f);
    y = static_cast<int>(v + 0.5f);
  }

  // The bell's pitch and length are settings of the whole display: they
  // are put back once the bell has been asked for, so the user's own stay.
  void beep(int hz, int ms) override {
    XKeyboardState before;
    XGetKeyboardControl(fl_display, &before);
    XKeyboardControl control;
    control.bell_pitch = hz;
    control.bell_duration = ms;
    XChangeKeyboardControl(fl_display, KBBellPitch | KBBellDuration, &control);
    XBell(fl_display, 0);
    control.bell_pitch = static_cast<int>(before.bell_pitch);
    control.bell_duration = static_cast<int>(before.bell_duration);
    XChangeKeyboardControl(fl_display, KBBellPitch | KBBellDuration, &control);
    XFlush(fl_display);
  }

  void bell() override {
    XBell(fl_display, 0);
    XFlush(fl_display);
  }

  int scrollbarSize() override { return Fl::scrollbar_size(); }
  // The title in the toolkit's bold sans face at 11 pixels.
  int titleTextWidth(std::string_view title) override {
    fl_font(FL_HELVETICA_BOLD, 11);
    return static_cast<int>(fl_width(title.data(), static_cast<int>(title.size())) + 0.5);
  }
  // The browser's frame (a sunken one where it has no box of its own), and
  // the 3 pixels it leaves before and after the text of an entry (which it
  // clips there).
  int listTextMargin() override {
    Fl_Group* const current = Fl_Group::current();
    Fl_Group::current(nullptr);
    const Fl_Hold_Browser probe(0, 0, 10, 10);
    Fl_Group::current(current);
    const Fl_Boxtype frame = probe.box() != FL_NO_BOX ? probe.box() : FL_DOWN_BOX;
    return Fl::box_dw(frame) + 6;
  }

  void busyCursor(bool busy) override {
    for (auto& [h, n] : natives) {
      if (n.widget->type() < FL_WINDOW) continue;
      auto* win = static_cast<Fl_Window*>(n.widget);
      if (win->shown()) win->cursor(busy ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT);
    }
    Fl::flush();
  }

  void measure(const WsFont& font, std::string_view text, int& width, int& height) override {
    fl_font(flFont(font.face), font.pixels);
    width = static_cast<int>(fl_width(text.data(), static_cast<int>(text.size())) + 0.5);
    height = fl_height();
  }

  int lineHeight(const WsFont& font) override {
    fl_font(flFont(font.face), font.pixels);
    return fl_height();
  }

  void messageBox(std::string_view caption, std::string_view text, WsIcon icon, WsHandle owner) override {
    // The toolkit makes its box transient for its first window: the owner,
    // when it is on the screen, so the window manager keeps the box above
    // it and gives the owner the keyboard back afterwards.
    if (Fl_Window* o = shownWindow(owner); o != nullptr && o->visible()) Fl::first_window(o);
    const char* mark = "";
    switch (icon) {
      case WsIcon::None: mark = ""; break;
      case WsIcon::Information: mark = "i"; break;
      case WsIcon::Exclamation: mark = "!"; break;
      case WsIcon::Stop: mark = "X"; break;
      case WsIcon::Question: mark = "?"; break;
    }
    const ToolkitWindowOpen open(*this);
    fl_message_icon()->label(mark);
    fl_message_title(std::string(caption).c_str());
    openBox = OpenBox{std::string(caption), shown(text), icon};
    fl_message("%s", openBox->text.c_str());
    openBox.reset();
  }

  // The toolkit's chooser takes each filter's pattern from the part of its
  // text in parentheses: the program's descriptions carry their patterns
  // that way already ("Database files (*.MOD)"), so they are given as they
  // stand, and the file list is then told the pattern the program meant
  // whenever one of its filters is chosen. A filter that lists every file
  // stands in for the toolkit's own.
  std::optional<std::string> chooseFile(std::string_view title, const std::vector<WsFileFilter>& filters,
                                        int filterIndex, std::string_view initialDir, std::string_view initialFile,
                                        bool mustExist) override {
    std::string entries;
    OpenChooser open;
    bool listsAll = false;
    for (const WsFileFilter& f : filters) {
      if (!entries.empty()) entries += '\t';
      entries += f.description;
      open.patterns.push_back(flFilePattern(f.pattern));
      listsAll = listsAll || open.patterns.back() == "*";
    }
    const std::string dir(initialDir.empty() ? "." : initialDir);
    const std::string ttl(title);
    Fl_File_Chooser chooser(dir.c_str(), entries.empty() ? "*" : entries.c_str(),
                            mustExist ? Fl_File_Chooser::SINGLE : Fl_File_Chooser::CREATE, ttl.c_str());
    findChooserParts(chooser, open);
    if (open.filters != nullptr && open.files != nullptr && !filters.empty()) {
      const int added = static_cast<int>(filters.size());
      if (listsAll && added < open.filters->size() && open.filters->text(added) != nullptr &&
          std::strcmp(open.filters->text(added), Fl_File_Chooser::all_files_label) == 0)
        open.filters->remove(added);
      open.toolkitChoice = open.filters->callback();
      open.filters->callback(onFilterChosen, open.filters->user_data());
    } else {
      open.patterns.clear();
    }
    openChooser = std::move(open);
    ++generation;
    if (filterIndex > 0 && filterIndex <= static_cast<int>(filters.size())) chooser.filter_value(filterIndex - 1);
    applyChosenFilter();
    // The toolkit takes a file's name from the current folder: the initial
    // file is named in its own.
    if (!initialFile.empty()) {
      std::string file(initialFile);
      if (file.front() != '/') file = dir + (dir.back() == '/' ? "" : "/") + file;
      chooser.value(file.c_str());
    }
    return runChooser(chooser);
  }

  // The chooser's window and the parts of it that the dump shows.
  static void findChooserParts(Fl_File_Chooser& chooser, OpenChooser& open) {
    open.chooser = &chooser;
    open.window = chooser.newButton->window();
    if (open.window == nullptr) return;
    open.filters = findWidget<Fl_Choice>(open.window);
    open.files = findWidget<Fl_File_Browser>(open.window);
    if (open.files != nullptr) {
      Fl_Group* const current = Fl_Group::current();
      Fl_Group::current(nullptr);
      open.filesMark = new FlListMark(open.files);
      Fl_Group::current(current);
      // Last in the window: drawn after the list. The window deletes it.
      open.window->add(open.filesMark);
    }
    open.name = findWidget<Fl_File_Input>(open.window);
    open.ok = findWidget<Fl_Button>(open.window, [](const Fl_Button* b) { return labelled(b, fl_ok); });
    open.cancel = findWidget<Fl_Button>(open.window, [](const Fl_Button* b) { return labelled(b, fl_cancel); });
  }

  // Shows CHOOSER (openChooser describes it) until the user ends it: the
  // path chosen, nullopt when cancelled.
  std::optional<std::string> runChooser(Fl_File_Chooser& chooser) {
    const ToolkitWindowOpen open(*this);
    chooser.show();
    while (chooser.shown()) Fl::wait();
    openChooser.reset();
    ++generation;
    if (chooser.count() < 1 || chooser.value() == nullptr) return std::nullopt;
    return std::string(chooser.value());
  }

  // The toolkit's chooser in its folder mode (as its fl_dir_chooser shows
  // it), kept in openChooser so that the dump lists it.
  std::optional<std::string> chooseFolder(std::string_view title, std::string_view initialDir) override {
    const std::string ttl(title);
    const std::string dir(initialDir.empty() ? "." : initialDir);
    Fl_File_Chooser chooser(dir.c_str(), "*", Fl_File_Chooser::CREATE | Fl_File_Chooser::DIRECTORY, ttl.c_str());
    OpenChooser open;
    findChooserParts(chooser, open);
    openChooser = std::move(open);
    ++generation;
    return runChooser(chooser);
  }

  // A list to choose from, OK and Cancel. Keys as in the program's
  // dialogs: Return on a focused button presses it (the dispatch hook),
  // anywhere else OK, the default; Escape cancels.
  int chooseItem(std::string_view title, std::string_view prompt, const std::vector<std::string>& items) override {
    Fl_Group::current(nullptr);
    const std::string ttl(title);
    const std::string text(prompt);
    Fl_Double_Window dialog(360, 300, ttl.c_str());
    Fl_Box label(10, 10, 340, 24, text.c_str());
    label.align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    FlItemList list(10, 40, 340, 210);
    list.format_char(0);
    for (const std::string& i : items) list.add(i.c_str());
    Fl_Return_Button ok(170, 260, 95, 28, "OK");
    Fl_Button cancel(275, 260, 75, 28, "Cancel");
    dialog.end();
    dialog.set_modal();
    int answer = -1;
    bool done = false;
    struct Ctx {
      int* answer;
      bool* done;
      Fl_Hold_Browser* list;
    } ctx{&answer, &done, &list};
    ok.callback([](Fl_Widget*, void* d) {
      auto* c = static_cast<Ctx*>(d);
      *c->answer = c->list->value() - 1;
      *c->done = true;
    }, &ctx);
    cancel.callback([](Fl_Widget*, void* d) { *static_cast<Ctx*>(d)->done = true; }, &ctx);
    dialog.callback([](Fl_Widget*, void* d) { *static_cast<Ctx*>(d)->done = true; }, &ctx);
    list.defaultButton = &ok;
    OpenChooser open;
    open.window = &dialog;
    open.items = &list;
    open.ok = &ok;
    open.cancel = &cancel;
    openChooser = open;
    ++generation;
    const ToolkitWindowOpen keyboardOpen(*this);
    dialog.show();
    while (!done && dialog.shown()) Fl::wait();
    openChooser.reset();
    ++generation;
    dialog.hide();
    return answer;
  }

  // The display's clipboard, so that texts travel to and from other
  // programs; pasting is the toolkit's own (the input inserts the text when
  // the display hands it over).
  void clipboardPut(const std::string& text) override {
    WsBackend::clipboardPut(text);
    Fl::copy(text.data(), static_cast<int>(text.size()), 1, Fl::clipboard_plain_text);
  }
  bool clipboardHasText() override { return Fl::clipboard_contains(Fl::clipboard_plain_text) != 0; }
  void paste(WsWidget& w) override {
    auto it = natives.find(w.handle);
    if (it == natives.end() || it->second.widget == nullptr) return;
    Fl::paste(*it->second.widget, 1, Fl::clipboard_plain_text);
  }

  // A window manager that follows the desktop conventions (EWMH) says
  // how wide it frames a window in the window's _NET_FRAME_EXTENTS, once it
  // has framed it, a moment after it is mapped: that moment is waited for,
  // half a second at most. A manager that does not say, or none: no frame.
  bool frame(const WsWidget& w, WsFrame& f) override {
    f = WsFrame{};
    if (!managerTellsFrames()) return true;
    Fl_Window* win = shownWindow(w.handle);
    if (win == nullptr) return false;
    const Window xid = fl_xid(win);
    const Atom extents = XInternAtom(fl_display, "_NET_FRAME_EXTENTS", False);
    for (int tries = 0; tries < 50; ++tries) {
      XSync(fl_display, False);
      Atom type = 0;
      int format = 0;
      unsigned long count = 0;
      unsigned long after = 0;
      unsigned char* data = nullptr;
      const bool read = XGetWindowProperty(fl_display, xid, extents, 0, 4, False, XA_CARDINAL, &type, &format,
                                           &count, &after, &data) == Success;
      bool found = false;
      if (read && data != nullptr && type == XA_CARDINAL && format == 32 && count == 4) {
        // Format 32 comes as longs, whatever their size.
        const auto* v = reinterpret_cast<const long*>(data);
        f = WsFrame{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
        found = true;
      }
      if (data != nullptr) XFree(data);
      if (found) return true;
      usleep(10000);
    }
    return false;
  }

  // The window takes the toolkit's keyboard: the control that had it last,
  // else its first. A window manager is asked by the toolkit (it sends the
  // desktop's request to activate the window); without one the layer
  // gives the window the X keyboard itself.
  void activate(const WsWidget& w) override {
    Fl_Window* win = shownWindow(w.handle);
    if (win == nullptr) return;
    if (!win->contains(Fl::focus())) win->take_focus();
    noticeFocus();
    if (!managerRuns()) keyboardTo(fl_xid(win));
  }

  WsHandle focused() override {
    Fl_Widget* f = Fl::focus();
    if (f == nullptr) return kWsNone;
    for (const auto& [h, n] : natives)
      if (n.widget == f) return h;
    return kWsNone;
  }

 private:
  struct Probe {
    Window window = 0;
    WsRect rect;
    bool found = false;
  };

  // Notes a left-button press inside the button and accepts nothing, so
  // XCheckIfEvent leaves the queue as it was.
  static Bool notePress(Display*, XEvent* event, XPointer arg) {
    auto* p = reinterpret_cast<Probe*>(arg);
    if (event->type == ButtonPress && event->xbutton.button == Button1 && event->xbutton.window == p->window) {
      const int x = event->xbutton.x;
      const int y = event->xbutton.y;
      if (x >= p->rect.x && x < p->rect.x + p->rect.w && y >= p->rect.y && y < p->rect.y + p->rect.h)
        p->found = true;
    }
    return False;
  }

  static void addMenuNode(MenuNode& parent, const WsMenuEntry& e) {
    MenuNode* at = &parent;
    for (std::size_t i = 0; i + 1 < e.levels.size(); ++i) {
      MenuNode* next = nullptr;
      for (auto it = at->children.rbegin(); it != at->children.rend() && next == nullptr; ++it)
        if (it->popup && it->label == e.levels[i]) next = &*it;
      if (next == nullptr) {
        at->children.push_back(MenuNode{nullptr, e.levels[i], true, {}});
        next = &at->children.back();
      }
      at = next;
    }
    at->children.push_back(MenuNode{&e, e.levels.empty() ? std::string() : e.levels.back(), e.popup, {}});
  }

  // KEYS: the underlined letter of each of NODE's children (the bar's
  // titles), none for the entries below them.
  static void flattenMenu(const MenuNode& node, std::vector<Fl_Menu_Item>& out, std::deque<std::string>& texts,
                          const std::vector<std::size_t>& keys = {}) {
    for (std::size_t i = 0; i < node.children.size(); ++i) {
      const MenuNode& c = node.children[i];
      texts.push_back(i < keys.size() ? flLabelWithKey(c.label, keys[i]) : flLabel(c.label));
      Fl_Menu_Item item{};
      item.text = texts.back().c_str();
      int flags = 0;
      if (c.entry != nullptr) {
        item.user_data_ = reinterpret_cast<void*>(static_cast<std::intptr_t>(c.entry->id));
        if (!c.entry->enabled) flags |= FL_MENU_INACTIVE;
        if (c.entry->toggle) flags |= FL_MENU_TOGGLE | (c.entry->checked ? FL_MENU_VALUE : 0);
        if (c.entry->divider) flags |= FL_MENU_DIVIDER;
      }
      if (c.popup) {
        item.flags = flags | FL_SUBMENU;
        out.push_back(item);
        flattenMenu(c, out, texts);
        out.push_back(Fl_Menu_Item{});
      } else {
        item.callback_ = onMenuCallback;
        item.flags = flags;
        out.push_back(item);
      }
    }
  }

  void rebuildMenu(WsWidget& w, Native& n) {
    MenuNode root;
    for (const WsMenuEntry& e : w.menu) addMenuNode(root, e);
    auto items = std::make_shared<std::vector<Fl_Menu_Item>>();
    auto texts = std::make_shared<std::deque<std::string>>();
    // The titles are the root's children, in the order of the bar's own.
    std::vector<std::size_t> keys = wsMenuAccessKeys(w.handle);
    if (keys.size() != root.children.size()) keys.clear();
    flattenMenu(root, *items, *texts, keys);
    items->push_back(Fl_Menu_Item{});
    auto* bar = static_cast<Fl_Menu_Bar*>(n.widget);
    bar->menu(items->data());
    // The old array goes only now that the bar no longer points at it.
    n.menuItems = std::move(items);
    n.menuTexts = std::move(texts);
    bar->redraw();
  }

  static void onMenuRebuild(void* data) {
    auto* self = dynamic_cast<FltkBackend*>(&wsBackend());
    WsWidget* w = wsWidget(handleOf(data));
    if (self == nullptr || w == nullptr) return;
    if (Native* n = self->native(w->handle)) self->rebuildMenu(*w, *n);
  }

  // Reports a focus that moved to another of the layer's widgets. Handlers
  // may move it again; that is reported by the same loop, never from inside
  // a handler.
  void noticeFocus() {
    if (noticingFocus) return;
    noticingFocus = true;
    for (int round = 0; round < 8; ++round) {
      const WsHandle now = focused();
      if (now == kWsNone || now == lastFocus) break;
      const WsHandle before = lastFocus;
      lastFocus = now;
      wsSendFocusChange(before, now);
    }
    noticingFocus = false;
  }

  // Whether a window manager runs: one that follows the desktop
  // conventions names its own window on the root window.
  static bool managerRuns() { return rootProperty("_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1).size() == 1; }

  // Whether X window XID is on the screen; false for a window that is gone.
  static bool viewable(Window xid) {
    if (xid == 0) return false;
    XSync(fl_display, False);
    XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XWindowAttributes a;
    const bool known = XGetWindowAttributes(fl_display, xid, &a) != 0;
    XSync(fl_display, False);
    XSetErrorHandler(before);
    return known && a.map_state == IsViewable;
  }

  // The X window that has the keyboard (0: the pointer's, or none).
  static Window keyboardWindow() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(fl_display, &focus, &revert);
    return focus == PointerRoot ? 0 : focus;
  }

  // X window XID takes the keyboard now that it is on the screen, or once
  // it is (within 2 s: a window the server has not mapped yet).
  void keyboardTo(Window xid) {
    keyboard.wanted = xid;
    keyboard.wantedUntil = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    keyboardWhenShown();
  }

  void keyboardWhenShown() {
    if (keyboard.wanted == 0) return;
    if (std::chrono::steady_clock::now() > keyboard.wantedUntil) {
      keyboard.wanted = 0;
      return;
    }
    // An open menu holds the keyboard; the window takes it after.
    if (Fl::grab() != nullptr || !viewable(keyboard.wanted)) return;
    XSetInputFocus(fl_display, keyboard.wanted, RevertToPointerRoot, CurrentTime);
    keyboard.wanted = 0;
    XFlush(fl_display);
  }

  // A press in WINDOW (without a window manager, once a window of the
  // program has been given the keyboard): the window takes it.
  void pressIn(Fl_Window* window) {
    if (window == nullptr || Fl::grab() != nullptr) return;
    Fl_Window* top = window->top_window();
    if (top == nullptr || top->override() || !top->shown()) return;
    // While a box or chooser is open, a press elsewhere does nothing; a
    // window that is opening takes the keyboard when it is on the screen
    // (the press went to what lay where it is coming).
    if ((Fl::modal() != nullptr && Fl::modal() != top) || keyboard.wanted != 0) return;
    const Window held = keyboardWindow();
    if (held == 0 || held == fl_xid(top) || managerRuns()) return;
    XSetInputFocus(fl_display, fl_xid(top), RevertToPointerRoot, CurrentTime);
    XFlush(fl_display);
  }

  // A top-level window of the layer is hidden: when it had the keyboard,
  // the window it belongs to takes it.
  void hideWindow(const WsWidget& w, Fl_Window* win) {
    const bool had = win->shown() && keyboardWindow() == fl_xid(win) && !managerRuns();
    win->hide();
    if (!had) return;
    if (Fl_Window* owner = shownWindow(w.owner); owner != nullptr && owner->visible()) {
      if (!owner->contains(Fl::focus())) owner->take_focus();
      keyboardTo(fl_xid(owner));
    }
  }

  // While a box or chooser of the toolkit is open (without a window
  // manager): it takes the keyboard once it is on the screen
  // (keyboardToModal), and when it closes, the window that had the
  // keyboard before takes it back.
  class ToolkitWindowOpen {
   public:
    explicit ToolkitWindowOpen(FltkBackend& backend) : b_(backend) {
      if (managerRuns()) return;
      watching_ = true;
      before_ = keyboardWindow();
    }
    ~ToolkitWindowOpen() {
      if (!watching_) return;
      b_.keyboard.modal = nullptr;
      if (before_ != 0 && viewable(before_)) b_.keyboardTo(before_);
    }
    ToolkitWindowOpen(const ToolkitWindowOpen&) = delete;
    ToolkitWindowOpen& operator=(const ToolkitWindowOpen&) = delete;

   private:
    FltkBackend& b_;
    bool watching_ = false;
    Window before_ = 0;
  };

  static int dispatchHook(int event, Fl_Window* window) {
    auto* self = dynamic_cast<FltkBackend*>(&wsBackend());
    if (self == nullptr) return Fl::handle_(event, window);
    // The toolkit says which event it handles only once it hands it on:
    // the keys this hook handles itself would read the one before.
    const int outer = self->eventInHand;
    self->eventInHand = event;
    const int handled = dispatchEvent(self, event, window);
    if (dynamic_cast<FltkBackend*>(&wsBackend()) == self) self->eventInHand = outer;
    return handled;
  }

  static int dispatchEvent(FltkBackend* self, int event, Fl_Window* window) {
    if (event == FL_PUSH) self->pressIn(window);
    // While a menu or an option menu's list is open it holds the keyboard
    // (FLTK's grab): its Return chooses the entry under the highlight.
    if (event == FL_KEYDOWN && Fl::grab() == nullptr) {
      const int key = Fl::event_key();
      const int code = key == FL_F + 1 ? kWsKeyF1 : isReturn(key) ? kWsKeyReturn : 0;
      const WsHandle control = code != 0 ? self->focused() : kWsNone;
      // A Graphics control takes its keys itself.
      if (const WsWidget* c = wsWidget(control); c != nullptr && c->kind != WsKind::Graphics) {
        self->noticeFocus();
        const WsHandle top = c->kind == WsKind::Window ? c->handle : c->parent;
        wsSend(WsMessage{kWsMsgKeyDown, top, code, control});
        self->noticeFocus();
        return 1;
      }
    }
    if (event == FL_KEYDOWN && Fl::grab() == nullptr && chooseByKey(Fl::event_key())) {
      self->noticeFocus();
      return 1;
    }
    // Return on a push button of the toolkit's own windows (a chooser, its
    // prompts, the printer list) presses that button, as on the program's
    // own: the toolkit itself would press the window's default button.
    if (event == FL_KEYDOWN && Fl::grab() == nullptr && isReturn(Fl::event_key())) {
      if (Fl_Button* b = focusedPushButton(); b != nullptr && self->focused() == kWsNone) {
        b->do_callback();
        return 1;
      }
    }
    const bool f10 = event == FL_KEYDOWN && Fl::grab() == nullptr && Fl::event_key() == FL_F + 10 &&
                     (Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META)) == 0;
    const int handled = Fl::handle_(event, window);
    if (dynamic_cast<FltkBackend*>(&wsBackend()) != self) return handled;
    self->noticeFocus();
    // F10 that nothing in the window took (a graphics pane under the
    // pointer reports it as a function key) opens the first menu of the
    // window's menu bar.
    if (f10 && handled == 0 && window != nullptr && Fl::modal() == nullptr) {
      FlMenuBar* bar = findWidget<FlMenuBar>(window, [](const FlMenuBar* m) { return m->visible_r() && m->active_r(); });
      if (bar != nullptr) {
        bar->openTitle(0, true);
        if (dynamic_cast<FltkBackend*>(&wsBackend()) == self) self->noticeFocus();
        return 1;
      }
    }
    return handled;
  }

  static bool isReturn(int key) { return key == FL_Enter || key == FL_KP_Enter; }

  // The toolkit's push button that has the keyboard, while it can be
  // pressed; null for any other widget (a check button takes Return as a
  // window's other controls do).
  static Fl_Button* focusedPushButton() {
    auto* b = dynamic_cast<Fl_Button*>(Fl::focus());
    if (b == nullptr || dynamic_cast<Fl_Light_Button*>(b) != nullptr || b->type() != FL_NORMAL_BUTTON) return nullptr;
    return b->visible_r() && b->active_r() ? b : nullptr;
  }

  Native* native(WsHandle h) {
    auto it = natives.find(h);
    return it == natives.end() ? nullptr : &it->second;
  }

  // The 32-bit items (at most ITEMS) of property NAME of the root window,
  // of type TYPE; none when it is missing or of another type.
  static std::vector<unsigned long> rootProperty(const char* name, Atom type, long items) {
    const Window root = RootWindow(fl_display, fl_screen);
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    if (XGetWindowProperty(fl_display, root, XInternAtom(fl_display, name, False), 0, items, False, type, &actual,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && actual == type && format == 32) {
      // Format 32 comes as longs, whatever their size.
      const auto* v = reinterpret_cast<const unsigned long*>(data);
      out.assign(v, v + count);
    }
    if (data != nullptr) XFree(data);
    return out;
  }

  // Whether a window manager runs that lists _NET_FRAME_EXTENTS among
  // what it supports.
  static bool managerTellsFrames() {
    const std::vector<unsigned long> supported = rootProperty("_NET_SUPPORTED", XA_ATOM, 4096);
    const Atom extents = XInternAtom(fl_display, "_NET_FRAME_EXTENTS", False);
    return std::find(supported.begin(), supported.end(), extents) != supported.end();
  }

  // What a window manager lets the user do with the window's size: any
  // size from 40 x 40 on, or none but the one it has.
  static void applySizeRange(const WsWidget& w, Fl_Window* win) {
    if (w.fixedSize) win->size_range(win->w(), win->h(), win->w(), win->h());
    else win->size_range(40, 40);
  }

  // The toolkit's window of top-level window H while it is on the display.
  Fl_Window* shownWindow(WsHandle h) {
    const WsWidget* w = wsWidget(h);
    Native* n = native(h);
    if (w == nullptr || n == nullptr || w->kind != WsKind::Window) return nullptr;
    auto* win = static_cast<Fl_Window*>(n->widget);
    return win->shown() ? win : nullptr;
  }

  // Window manager hints of W: transient for its owner (ICCCM's
  // WM_TRANSIENT_FOR), or for none.
  void applyOwner(const WsWidget& w, Fl_Window* win) {
    if (!win->shown()) return;
    if (Fl_Window* owner = shownWindow(w.owner)) XSetTransientForHint(fl_display, fl_xid(win), fl_xid(owner));
    else XDeleteProperty(fl_display, fl_xid(win), XA_WM_TRANSIENT_FOR);
    XFlush(fl_display);
  }

  // A window that belongs to another is made transient for it before it is
  // first mapped, as window managers expect: FLTK does that for a
  // non-modal window, taking its first window as the owner. The hint is
  // set again afterwards in case FLTK found another first window.
  void showWindow(const WsWidget& w, Fl_Window* win) {
    Fl_Window* owner = shownWindow(w.owner);
    if (!win->shown() && owner != nullptr && owner->visible()) {
      win->set_non_modal();
      Fl::first_window(owner);
    }
    win->show();
    if (owner != nullptr) applyOwner(w, win);
    if (w.cursor != WsCursor::Arrow) win->cursor(flCursor(w.cursor));
  }

  void applyFont(WsWidget& w) {
    Native* n = native(w.handle);
    if (n == nullptr) return;
    const Fl_Font f = flFont(w.font.face);
    const int size = w.font.pixels;
    Fl_Widget* fw = n->widget;
    fw->labelfont(f);
    fw->labelsize(size);
    switch (w.kind) {
      case WsKind::TextArea:
        static_cast<Fl_Text_Display*>(fw)->textfont(f);
        static_cast<Fl_Text_Display*>(fw)->textsize(size);
        break;
      case WsKind::List:
      case WsKind::MultiList:
        static_cast<Fl_Browser*>(fw)->textfont(f);
        static_cast<Fl_Browser*>(fw)->textsize(size);
        break;
      case WsKind::Combo:
        static_cast<Fl_Choice*>(fw)->textfont(f);
        static_cast<Fl_Choice*>(fw)->textsize(size);
        break;
      case WsKind::MenuBar:
        static_cast<Fl_Menu_Bar*>(fw)->textfont(f);
        static_cast<Fl_Menu_Bar*>(fw)->textsize(size);
        break;
      case WsKind::Input:
        static_cast<Fl_Input*>(fw)->textfont(f);
        static_cast<Fl_Input*>(fw)->textsize(size);
        break;
      default: break;
    }
    if (w.kind != WsKind::Window) {
      const WsRect r = wsControlShownRect(w);
      fw->resize(r.x, r.y, r.w, r.h);
    }
    fw->redraw();
  }

  void fillItems(WsWidget& w, Native& n) {
    if (w.kind == WsKind::Combo) {
      auto* c = static_cast<Fl_Choice*>(n.widget);
      c->clear();
      for (const std::string& i : w.items) c->add(flMenuText(i).c_str());
      c->value(w.current);
    } else if (w.kind == WsKind::List || w.kind == WsKind::MultiList) {
      auto* b = static_cast<Fl_Browser*>(n.widget);
      b->clear();
      for (const std::string& i : w.items) b->add(i.c_str());
      applySelection(w, n);
    }
    n.widget->redraw();
  }

  void applySelection(WsWidget& w, Native& n) {
    switch (w.kind) {
      case WsKind::TextArea:
        if (w.selFrom == w.selTo) n.buffer->unselect();
        else n.buffer->select(shownPos(w.text, w.selFrom), shownPos(w.text, w.selTo));
        break;
      case WsKind::List:
        static_cast<Fl_Browser*>(n.widget)->value(w.current + 1);
        break;
      case WsKind::MultiList: {
        auto* b = static_cast<FlList<Fl_Multi_Browser>*>(n.widget);
        for (std::size_t i = 0; i < w.selected.size(); ++i) b->select(static_cast<int>(i) + 1, w.selected[i] ? 1 : 0);
        // Each mark set moved the keyboard's row to it: the row is the one
        // the layer keeps (wsListCaret).
        b->setCaretRow(w.caret);
        break;
      }
      case WsKind::Combo: static_cast<Fl_Choice*>(n.widget)->value(w.current); break;
      default: break;
    }
  }

  // Xlib ends the process when this returns.
  static int onDisplayLost(Display*) {
    if (wsyscom().displayLost != nullptr) wsyscom().displayLost();
    std::_Exit(1);
  }

  // A command that runs does not wait, so the dump would not follow it; it
  // looks into the input queue now and then (pressPending, for a listing at
  // every line), and the dump is brought up to date there, at most ten
  // times a second.
  void dumpWhileBusy() {
    if (dumpPath.empty()) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - busyDumped < std::chrono::milliseconds(100)) return;
    busyDumped = now;
    onCheck(this);
  }

  // Each time the toolkit is about to wait, and so to bring the display up
  // to date: the mark over an open chooser's file list follows the list.
  static void onListMarks(void* data) {
    auto* self = static_cast<FltkBackend*>(data);
    if (self->openChooser && self->openChooser->filesMark != nullptr) self->openChooser->filesMark->follow();
    self->keyboardToModal();
    self->keyboardWhenShown();
  }

  // A box or chooser of the toolkit that has just opened takes the
  // keyboard (without a window manager; ToolkitWindowOpen watches).
  void keyboardToModal() {
    Fl_Window* modal = Fl::modal();
    if (modal == nullptr || modal == keyboard.modal || !modal->shown()) return;
    bool layers = false;
    for (const auto& [h, n] : natives) layers = layers || n.widget == modal;
    if (layers || managerRuns()) return;
    keyboard.modal = modal;
    keyboardTo(fl_xid(modal));
  }

  // The toolkit's own windows change without the layer's calls (a chosen
  // filter fills the file list anew): their rows are compared too.
  static void onCheck(void* data) {
    auto* self = static_cast<FltkBackend*>(data);
    std::string toolkit = self->toolkitWindowsDump();
    if (self->dumped == self->generation && toolkit == self->dumpedToolkitWindows) return;
    self->dumped = self->generation;
    self->dumpedToolkitWindows = std::move(toolkit);
    wsWriteDump(self->dumpPath);
  }

  std::string toolkitWindowsDump() override {
    std::string out;
    auto row = [&out](int depth, std::string_view kind, std::string_view label, const Fl_Widget* at) {
      int x = 0;
      int y = 0;
      if (at != nullptr && at->window() != nullptr) {
        x = at->window()->x_root() + at->x();
        y = at->window()->y_root() + at->y();
      } else if (at != nullptr) {
        x = at->x();
        y = at->y();
      }
      out += std::to_string(depth) + "\t0\t" + std::string(kind) + '\t' + wsDumpField(label) + '\t' +
             std::to_string(x) + '\t' + std::to_string(y) + '\t' + std::to_string(at != nullptr ? at->w() : 0) +
             '\t' + std::to_string(at != nullptr ? at->h() : 0) + "\t1\t1";
    };
    if (openBox) {
      // The box is the modal window while it is shown.
      row(0, "messagebox", openBox->caption, Fl::modal());
      const char* icons[] = {"none", "information", "exclamation", "stop", "question"};
      out += '\t' + std::string(icons[static_cast<int>(openBox->icon)]) + '\n';
      std::size_t begin = 0;
      while (begin <= openBox->text.size()) {
        std::size_t end = openBox->text.find('\n', begin);
        if (end == std::string::npos) end = openBox->text.size();
        if (end > begin || end < openBox->text.size()) {
          row(1, "line", std::string_view(openBox->text).substr(begin, end - begin), Fl::modal());
          out += '\n';
        }
        begin = end + 1;
      }
    }
    if (openChooser && openChooser->window != nullptr && openChooser->window->shown()) {
      const OpenChooser& c = *openChooser;
      row(0, "chooser", c.window->label() != nullptr ? c.window->label() : "", c.window);
      out += '\n';
      if (c.filters != nullptr) {
        for (int i = 0; i < c.filters->size(); ++i) {
          if (c.filters->text(i) == nullptr) continue;
          row(1, "filter", c.filters->text(i), c.filters);
          out += std::string("\t") + (i == c.filters->value() ? "1" : "0") + '\n';
        }
      }
      if (c.files != nullptr) {
        for (int i = 1; i <= c.files->size(); ++i) {
          if (c.files->text(i) == nullptr) continue;
          row(1, "file", c.files->text(i), c.files);
          out += '\n';
        }
      }
      if (c.items != nullptr) {
        for (int i = 1; i <= c.items->size(); ++i) {
          row(1, "item", c.items->text(i) != nullptr ? c.items->text(i) : "", c.items);
          out += std::string("\t") + (c.items->selected(i) != 0 ? "1" : "0") + '\n';
        }
      }
      if (c.name != nullptr) {
        row(1, "name", "", c.name);
        out += '\t' + wsDumpField(c.name->value() != nullptr ? c.name->value() : "") + '\n';
      }
      for (const Fl_Button* b : {c.ok, c.cancel}) {
        if (b == nullptr) continue;
        row(1, "button", b->label(), b);
        out += std::string("\t") + (Fl::focus() == b ? "1" : "0") + '\n';
      }
    }
    return out;
  }

  // The file list of the open chooser lists by the pattern of the
  // program's filter that is chosen; the toolkit's own entries (its
  // "All Files" and "Custom Filter") keep what the toolkit gave it.
  void applyChosenFilter() {
    if (!openChooser || openChooser->filters == nullptr || openChooser->files == nullptr) return;
    OpenChooser& c = *openChooser;
    const int chosen = c.filters->value();
    if (chosen < 0 || chosen >= static_cast<int>(c.patterns.size())) return;
    c.files->filter(c.patterns[static_cast<std::size_t>(chosen)].c_str());
    c.chooser->rescan_keep_filename();
  }

  static void onFilterChosen(Fl_Widget* widget, void* data) {
    auto* self = dynamic_cast<FltkBackend*>(&wsBackend());
    if (self == nullptr || !self->openChooser) return;
    if (self->openChooser->toolkitChoice != nullptr) self->openChooser->toolkitChoice(widget, data);
    self->applyChosenFilter();
  }

  // The layer's wake pipe became readable (a signal asked the session to
  // end): emptied, and the modal windows that are open are ended; the
  // wait then returns.
  static void onWake(int fd, void*) {
    char bytes[64];
    while (::read(fd, bytes, sizeof bytes) > 0) {
    }
    if (wsGivingUp()) endModal(nullptr);
  }

  // The toolkit's modal window that is open (a message box, a chooser, the
  // chooser's own prompt) is closed as its frame's close button closes it,
  // which ends its loop as cancelled; one below it, whose loop then runs
  // again, is ended a moment later, and so on.
  static void endModal(void*) {
    Fl_Window* modal = Fl::modal();
    if (modal == nullptr) return;
    modal->do_callback();
    Fl::add_timeout(0.05, endModal);
  }

  static void onWindowCallback(Fl_Widget*, void* data) {
    // Escape also calls a window's callback: the window's procedure hears
    // it as the key, from the control that has the keyboard, and decides
    // what it does (a dialog takes its Cancel). Only the close button asks
    // the window to close.
    const WsHandle window = handleOf(data);
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
      auto* self = dynamic_cast<FltkBackend*>(&wsBackend());
      const WsHandle control = self != nullptr ? self->focused() : kWsNone;
      const WsWidget* c = wsWidget(control);
      wsSend(WsMessage{kWsMsgKeyDown, window, kWsKeyEscape, c != nullptr && c->parent == window ? control : window});
      return;
    }
    WsMessage m{kWsMsgClose, window, 0, 0};
    wsSend(m);
  }

  // Whether the event being handled is the second click of a double
  // click. The toolkit keeps counting clicks until the next press: after
  // two quick clicks on a list's scroll arrow, a key's callback would
  // still read as a double click, and the dialog would do its command on
  // the space bar.
  static bool clickedTwice() {
    auto* self = dynamic_cast<FltkBackend*>(&wsBackend());
    const int event = self != nullptr && self->eventInHand != 0 ? self->eventInHand : Fl::event();
    return (event == FL_PUSH || event == FL_RELEASE || event == FL_DRAG) && Fl::event_clicks() != 0;
  }

  static void onControlCallback(Fl_Widget*, void* data) {
    WsWidget* w = wsWidget(handleOf(data));
    if (w == nullptr) return;
    if (auto* self = dynamic_cast<FltkBackend*>(&wsBackend())) {
      ++self->generation;
      self->pull(*w);
    }
    int code = kWsNotifyClicked;
    if (w->kind == WsKind::List || w->kind == WsKind::MultiList || w->kind == WsKind::Combo)
      code = clickedTwice() ? kWsNotifyDblClk : kWsNotifySelChange;
    if (w->kind == WsKind::Input) code = kWsNotifyChange;
    // A choice reports its pick as a confirmed selection.
    if (w->kind == WsKind::Combo) code = kWsNotifySelEndOk;
    wsSendCommand(*w, code);
  }

  static void onMenuCallback(Fl_Widget* widget, void* data) {
    WsWidget* bar = wsWidget(handleOf(widget->user_data()));
    if (bar == nullptr) return;
    WsMessage m;
    m.code = kWsMsgCommand;
    m.window = bar->parent;
    m.wParam = static_cast<std::intptr_t>(reinterpret_cast<std::intptr_t>(data) & 0xFFFF);
    m.lParam = bar->handle;
    auto* self = dynamic_cast<FltkBackend*>(&wsBackend());
    if (self != nullptr) ++self->inMenuCallback;
    wsSend(m);
    if (self != nullptr && dynamic_cast<FltkBackend*>(&wsBackend()) == self) --self->inMenuCallback;
  }
};

void noteOutsideChange() {
  if (auto* self = dynamic_cast<FltkBackend*>(&wsBackend())) ++self->generation;
}

}  // namespace

}  // namespace liskavor

// The module's one entry (wsys_module.cpp): a new backend on the display
// that DISPLAY names, or null when there is none.
extern "C" liskavor::WsBackend* liskavorWsysMakeFltkBackend() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return nullptr;
  // fl_open_display() ends the process when the display cannot be opened,
  // so the display is tried first. The trial connection stays open until
  // FLTK has its own: a server that resets when its last client leaves
  // would otherwise be gone in between.
  Display* d = XOpenDisplay(name);
  if (d == nullptr) return nullptr;
  fl_open_display();
  XCloseDisplay(d);
  return new liskavor::FltkBackend();
}
