/*
 * Turns a textual menu description, taken from the MENUFILE argument's file or from strings
 * compiled into the program, into a tree of menu items under a main window. Characters come from a
 * stack of open sources, a lexer groups them into tokens, and a recursive descent parser with one
 * token of lookahead creates items and hands their attributes to ZbAttrSet as it reads. Sources,
 * line numbers and variables live in one shared gMenu, so one parse runs at a time and ZbMenuParse
 * clears it before and after. Errors show a box and end the program, so parsing code after a check
 * can rely on its result.
 */
#include "ui/zbmenu.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "foundation/cmdline.h"
#include "foundation/utxlib.h"
#include "ui/wiviews.h"
#include "ui/zbmenuref.h"
#include "ui/zbstate.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

// Shared by the free functions, the lexer and the parser. The two pushback strings differ:
// pushback belongs to the source being read now, compiledPushback holds what was read ahead of the
// compiled description while an included file is on top of it.
ZbMenuCom gMenu;

// ---- Keywords --------------------------------------------------------------------------

enum class Role { ItemKind, FieldType, Top, Ref, TextAttr, ListAttr, NumberAttr, PosAttr, BoundsAttr, Routine, Switch };

// The role decides which grammar rule reads what follows the word, and the code says which member
// of that role it is. A new entry has to go in at its sorted place and the array size has to grow
// with it, or the binary search misses names.
struct Keyword {
  std::string_view name;
  Role role;
  // For the two Ref words the code tells them apart: 0 is RefCopy and 1 is RefJump, which
  // reference() tests.
  int code;  // kind, value type or attribute number; 0 for the others
};

// Sorted in ASCII order for the binary search.
constexpr std::array<Keyword, 88> kKeywords = {{
    {"Accel", Role::TextAttr, kZbAttrAccel},
    {"ActTxt", Role::TextAttr, kZbAttrActTxt},
    {"Action", Role::ListAttr, kZbAttrAction},
    {"AppDef", Role::Switch, kZbAttrAppDef},
    {"AttDialogBox", Role::ItemKind, kZbAttDialogBox},
    {"Bitmap", Role::ListAttr, kZbAttrBitmap},
    {"Bounds", Role::BoundsAttr, kZbAttrBounds},
    {"CbkAcc", Role::Routine, kZbAttrCbkAcc},
    {"CbkEch", Role::Routine, kZbAttrCbkEch},
    {"CbkFil", Role::Routine, kZbAttrCbkFil},
    {"CbkHlp", Role::Routine, kZbAttrCbkHlp},
    {"CbkPck", Role::Routine, kZbAttrCbkPck},
    {"CbkUpd", Role::Routine, kZbAttrCbkUpd},
    {"Default", Role::ListAttr, kZbAttrDefault},
    {"DefineList", Role::Top, kZbDefineList},
    {"Delete", Role::Switch, kZbAttrDelete},
    {"DialogBox", Role::ItemKind, kZbDialogBox},
    {"Dirname", Role::FieldType, kZbDirname},
    {"Double", Role::FieldType, kZbDouble},
    {"Exit", Role::Switch, kZbAttrExit},
    {"Filename", Role::FieldType, kZbFilename},
    {"Filter", Role::Switch, kZbAttrFilter},
    {"FinalButtons", Role::ItemKind, kZbFinalButtons},
    {"FixedMenu", Role::ItemKind, kZbFixedmenu},
    {"Graphics", Role::Switch, kZbAttrGraphics},
    {"Height", Role::NumberAttr, kZbAttrHeight},
    {"HelpKey", Role::ListAttr, kZbAttrHelpKey},
    {"Ident", Role::ListAttr, kZbAttrIdent},
    {"IfAppState", Role::ListAttr, kZbAttrIfAppState},
    {"IfFlag", Role::ListAttr, kZbAttrIfFlag},
    {"IfState", Role::ListAttr, kZbAttrIfState},
    {"Init", Role::Switch, kZbAttrInit},
    {"Integer", Role::FieldType, 1},
    {"Interrupt", Role::TextAttr, kZbAttrInterrupt},
    {"JnlNewline", Role::Switch, kZbAttrJnlNewline},
    {"JnlReplace", Role::ListAttr, kZbAttrJnlReplace},
    {"Label", Role::ItemKind, kZbLabel},
    {"LastAsDef", Role::Switch, kZbAttrLastAsDef},
    {"Length", Role::NumberAttr, kZbAttrLength},
    {"Line", Role::Switch, kZbAttrLine},
    {"List", Role::ListAttr, kZbAttrList},
    {"ListBox", Role::ItemKind, kZbListBox},
    {"Loop", Role::TextAttr, kZbAttrLoop},
    {"MListBox", Role::ItemKind, kZbMListBox},
    {"Matrix", Role::ItemKind, kZbMatrix},
    {"MenuBar", Role::Top, kZbMenuBar},
    {"MenuButton", Role::ItemKind, kZbMenuButton},
    {"Name", Role::FieldType, 4},
    {"NoLabel", Role::Switch, kZbAttrNoLabel},
    {"Nolog", Role::Switch, kZbAttrNoLog},
    {"NotFromList", Role::ListAttr, kZbAttrNotFromList},
    {"Obsolete", Role::Switch, kZbAttrObsolete},
    {"OptionButton", Role::ItemKind, kZbOptionButton},
    {"OptionMenu", Role::ItemKind, kZbOptionMenu},
    {"PFListBox", Role::ItemKind, kZbPFListBox},
    {"PopUp", Role::Top, -1},
    {"PosGlob", Role::PosAttr, kZbAttrPosGlob},
    {"PosInp", Role::PosAttr, kZbAttrPosInp},
    {"PosLab", Role::PosAttr, kZbAttrPosLab},
    {"Prompt", Role::ListAttr, kZbAttrPrompt},
    {"PullDownMenu", Role::ItemKind, kZbPullDown},
    {"PushButton", Role::ItemKind, kZbPushButton},
    {"RadioBox", Role::ItemKind, kZbRadioBox},
    {"RadioButton", Role::ItemKind, kZbRadioButton},
    {"Real", Role::FieldType, 2},
    {"RefCopy", Role::Ref, 0},
    {"RefJump", Role::Ref, 1},
    {"Return", Role::Switch, kZbAttrReturn},
    {"Select", Role::Switch, kZbAttrSelect},
    {"Selection", Role::ItemKind, kZbSelection},
    {"Separator", Role::ItemKind, kZbSeparator},
    {"SetState", Role::TextAttr, kZbAttrSetState},
    {"Slider", Role::ItemKind, kZbSlider},
    {"Text", Role::FieldType, 7},
    {"TextEdit", Role::ItemKind, kZbTextEdit},
    {"Tip", Role::TextAttr, kZbAttrTip},
    {"ToggleButton", Role::ItemKind, kZbToggleButton},
    {"ToolBar", Role::Top, kZbToolBar},
    {"TopLabel", Role::TextAttr, kZbAttrTopLabel},
    {"Transient", Role::Switch, kZbAttrTransient},
    {"Transparent", Role::Switch, kZbAttrTransparent},
    {"Type", Role::ListAttr, kZbAttrType},
    {"UlvarDbs", Role::Top, kZbUlvarDbs},
    {"UlvarJnl", Role::Top, kZbUlvarJnl},
    {"UpdateList", Role::ListAttr, kZbAttrUpdateList},
    {"UpperCase", Role::Switch, kZbAttrUpperCase},
    {"Validate", Role::Switch, kZbAttrValidate},
    {"Width", Role::NumberAttr, kZbAttrWidth},
}};

// ---- Tokens --------------------------------------------------------------------------------

enum class Tok { End, Text, Whole, Real, Name, Variable, Keyword, Include, Punct };

// The type tells which value field is filled. A Whole token fills both whole and real, so term()
// can read real for either sort of number.
struct Token {
  Tok type = Tok::End;
  char punct = 0;
  int whole = 0;
  double real = 0.0;
  int index = 0;  // keyword or variable
  std::string text;
};

// Plain ASCII ranges, independent of the locale, and EOF may be passed in since a negative value
// falls outside them.
bool isLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Characters given back are served last in, first out, before the source itself is asked for more.
int nextChar() {
  if (!gMenu.pushback.empty()) {
    const int c = static_cast<unsigned char>(gMenu.pushback.back());
    gMenu.pushback.pop_back();
    return c;
  }
  return ZbMenuNextChar();
}

// Several characters must be given back in reverse order of reading. EOF is not stored, since as a
// char it would come back as an ordinary character; the next read meets the end of the source
// again.
void giveBack(int c) {
  if (c != EOF) gMenu.pushback.push_back(static_cast<char>(c));
}

// Two counts are kept: gMenu.line serves messages and restarts in an included file, while the
// count in the include entry lets the number be restored when a nested file ends.
void countLine() {
  ++gMenu.line;
  if (!gMenu.includes.empty()) ++gMenu.includes.back().lines;
}

[[noreturn]] void emptyConstant() {
  zbOutWriteChannel(kZbChannelError, "SCAN:Character constant cannot be empty.Line " + std::to_string(gMenu.line) + "\n");
  UXEXIT(1);
}

// Called with the opening quote already consumed. A doubled quote stands for one quote character,
// so "say ""hi""" gives say "hi"; a quote followed by something else ends the constant, and that
// something is given back.
std::string readConstant() {
  std::string collected;
  for (;;) {
    const int c = nextChar();
    if (c == '"') {
      const int d = nextChar();
      if (d == '"') {
        collected += '"';
        continue;
      }
      giveBack(d);
      if (collected.empty()) emptyConstant();
      return collected;
    }
    if (c == '\n' || c == EOF) {
      // The constant ends at the last quote collected (one that came from
      // a doubled quote); what follows it is dropped.
      if (c == '\n') countLine();
      // For example, the unclosed line "ab""cd is collected as ab"cd and yields ab. With no inner
      // quote, or one at the very start, nothing would be left and it counts as empty.
      const std::size_t quote = collected.rfind('"');
      if (quote == std::string::npos || quote == 0) emptyConstant();
      return collected.substr(0, quote);
    }
    collected += static_cast<char>(c);
  }
}

// Digits already read into TEXT; reads the rest of a real number when one
// follows. Returns true for a real number.
bool readNumberTail(std::string& text, int c) {
  // C is the first character after the digits. 12.5 and 12e3 are real, while 12em stays whole: the
  // letters are given back and are read next as the name em.
  bool real = false;
  if (c == '.') {
    real = true;
    text += '.';
    c = nextChar();
    while (isDigit(c)) {
      text += static_cast<char>(c);
      c = nextChar();
    }
  }
  if (c == 'e' || c == 'E') {
    const int sign = nextChar();
    int digit = sign;
    if (sign == '+' || sign == '-') digit = nextChar();
    // The exponent is accepted once a digit has been seen after the e and its optional sign. Until
    // then nothing is added to TEXT, so a failed attempt leaves the number as it was.
    if (isDigit(digit)) {
      real = true;
      text += 'e';
      if (sign == '+' || sign == '-') text += static_cast<char>(sign);
      while (isDigit(digit)) {
        text += static_cast<char>(digit);
        digit = nextChar();
      }
      giveBack(digit);
      return real;
    }
    // Given back in reverse order: the character after the sign, then the sign, then the e itself
    // further down, so that they are read again as written.
    giveBack(digit);
    if (sign == '+' || sign == '-') giveBack(sign);
  }
  giveBack(c);
  return real;
}

void makeVariables();

// Keywords must match in case and win over variables, which match in any case. A word such as
// pushbutton becomes a plain name, but the note left by ZbMenuKeywordFind stays until another name
// is classified, so the syntax error that follows can mention the likely cause.
Token classifyName(const std::string& name) {
  Token t;
  makeVariables();
  gMenu.caseNote.clear();
  const int k = ZbMenuKeywordFind(name);
  if (k >= 0) {
    t.type = Tok::Keyword;
    t.index = k;
    t.text = name;
    return t;
  }
  const int v = ZbMenuVarFind(name);
  if (v >= 0) {
    t.type = Tok::Variable;
    t.index = v;
    t.text = name;
    return t;
  }
  t.type = Tok::Name;
  t.text = name;
  return t;
}

// Produces one token per call to next(), skipping blanks, comments and characters the language
// does not use. Its one piece of state is whether an interval is being read, because the same
// characters are treated differently there.
class Lexer {
 public:
  Token next() {
    for (;;) {
      int c = nextChar();
      if (c == EOF) return Token{};
      // Inside an interval numbers, signs, the colon and the closing marks count; the rest is
      // skipped, including letters, commas and parentheses. Variables therefore cannot be used as
      // bounds. [0:10] gives the punctuation [, the real 0, a colon, the real 10 and ].
      if (boundMode_) {
        if (c == '\n') {
          countLine();
          continue;
        }
        if (isDigit(c) || (c == '.' && peekDigit())) return number(c, true);
        if (c == ':' || c == '+' || c == '-') return punct(static_cast<char>(c));
        // A * met here is an upper bound and ends the interval without a bracket. In [1:*] the
        // final ] is then read in ordinary mode, where it is skipped, so [1:* and [1:*] mean the
        // same.
        if (c == ']' || c == '>' || c == '*') {
          boundMode_ = false;
          return punct(static_cast<char>(c));
        }
        continue;
      }
      if (c == ' ' || c == '\t') continue;
      if (c == '\n') {
        countLine();
        continue;
      }
      // A comment runs to the end of its line. The newline is swallowed with it, so it must be
      // counted here.
      if (c == '%') {
        do c = nextChar();
        while (c != '\n' && c != EOF);
        if (c == '\n') countLine();
        continue;
      }
      if (c == '"') {
        Token t;
        t.type = Tok::Text;
        t.text = readConstant();
        return t;
      }
      // A point starts a number if a digit follows, as in .5; a point alone is skipped.
      if (isDigit(c) || (c == '.' && peekDigit())) return number(c, false);
      // Names hold letters and digits. An underscore is not part of one: it is skipped as an
      // unused character, so a_b is read as the two names a and b.
      if (isLetter(c)) {
        std::string name(1, static_cast<char>(c));
        for (c = nextChar(); isLetter(c) || isDigit(c); c = nextChar()) name += static_cast<char>(c);
        giveBack(c);
        return classifyName(name);
      }
      // A # that does not begin an include directive is dropped by itself, and the characters
      // after it are read again as ordinary text.
      if (c == '#') {
        if (matchInclude()) {
          Token t;
          t.type = Tok::Include;
          return t;
        }
        continue;
      }
      if (std::string_view("{}(),:=+-").find(static_cast<char>(c)) != std::string_view::npos)
        return punct(static_cast<char>(c));
      // The mark is returned as punctuation as well, since interval() has to know whether the
      // lower end is closed, open or without limit.
      if (c == '[' || c == '<' || c == '*') {
        boundMode_ = true;
        return punct(static_cast<char>(c));
      }
      // Any other character is skipped.
    }
  }

 private:
  bool peekDigit() {
    const int d = nextChar();
    giveBack(d);
    return isDigit(d);
  }

  // A sign is not part of the number; it arrives as its own token and term() applies it. Inside an
  // interval even 10 becomes a Real token, outside it is a Whole one.
  Token number(int c, bool bound) {
    std::string text;
    while (isDigit(c)) {
      text += static_cast<char>(c);
      c = nextChar();
    }
    const bool real = readNumberTail(text, c);
    Token t;
    if (real || bound) {
      t.type = Tok::Real;
      t.real = std::strtod(text.c_str(), nullptr);
      return t;
    }
    t.type = Tok::Whole;
    // strtoll stops at the largest long long on overflow, so a digit string of whatever length
    // ends up as INT_MAX and does not wrap to a negative value.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    t.whole = v > INT_MAX ? INT_MAX : static_cast<int>(v);
    t.real = static_cast<double>(t.whole);
    return t;
  }

  static Token punct(char c) {
    Token t;
    t.type = Tok::Punct;
    t.punct = c;
    return t;
  }

  // Reads up to the seven letters of the directive, accepted in all lower or all upper case. On a
  // mismatch they go back in reverse order; a newline among them has not been counted yet, so it
  // is counted once, when it is read again.
  bool matchInclude() {
    std::string seen;
    for (int i = 0; i < 7; ++i) {
      const int c = nextChar();
      if (c == EOF) break;
      seen += static_cast<char>(c);
    }
    if (seen == "include" || seen == "INCLUDE") return true;
    for (auto it = seen.rbegin(); it != seen.rend(); ++it) giveBack(static_cast<unsigned char>(*it));
    return false;
  }

  // Kept between calls because an interval spans several tokens.
  bool boundMode_ = false;
};

// ---- Variables --------------------------------------------------------------------------------

void makeVariables() {
  // The predefined variables are made once per parse, when a name is first met or looked up.
  // clearParse drops them with the flag, so the next parse computes them from the layout metrics
  // of that time.
  if (gMenu.variablesMade) return;
  gMenu.variablesMade = true;
  const WiLayoutMetrics m = wiLayoutMetrics();
  const auto margin = static_cast<float>(m.margin);
  const auto height = static_cast<float>(m.lineHeight);
  const auto width = static_cast<float>(m.charWidth);
  const auto ratio = static_cast<float>(m.textToLine);
  // The ratios are computed in float. With a margin of 5, a line height of 20 and textToLine 1,
  // hlb is 0.5 + 6 + 1 = 7.5, which makes hpf 8.8 and hmx 10.7.
  const float hlb = 2.0F * margin / height + 6.0F * ratio + 1.0F;
  const std::array<std::pair<const char*, float>, 13> predefined = {{{"iop", 0.0F},
                                                                     {"hop", 1.1F},
                                                                     {"hpb", 1.1F},
                                                                     {"hlb", hlb},
                                                                     {"hpf", hlb + 1.3F},
                                                                     {"hmx", hlb + 1.0F + 2.2F},
                                                                     {"ytb", 0.5F},
                                                                     {"wtb", 26.02F / width},
                                                                     {"htb", 23.02F / height + 0.3F},
                                                                     {"btm", 0.5F},
                                                                     {"ybt", 0.2F},
                                                                     {"xAC", 26.0F},
                                                                     {"xOA", 40.0F}}};
  for (const auto& [name, value] : predefined) gMenu.variables.push_back({name, static_cast<double>(value)});
}

// ---- The parser ----------------------------------------------------------------------------------

struct BlockFrame {
  // The parent in force before the opening brace, put back at the closing one.
  ZbMenuItem* parent;
};

// Two pointers steer where things go: parent_ receives the items being declared, and item_ is the
// item last dealt with, which becomes the parent when a brace opens. Each grammar method starts at
// its first token and leaves the token after its construct unread or merely peeked at.
class Parser {
 public:
  explicit Parser(ZbMenuItem* mainWindow) : mainWindow_(mainWindow), parent_(mainWindow), item_(mainWindow) {
    // Without a main window there is no root either. kindOf() then reports the root kind, and the
    // legality check rejects what cannot stand there.
    root_ = mainWindow != nullptr ? mainWindow->parent : nullptr;
  }

  ZbMenuItem* run() {
    // The result stays null when the description has no MenuBar entry; ZbMenuParse ends the
    // program in that case.
    description();
    return menuBar_;
  }

 private:
  // ---- Tokens

  const Token& peek() {
    // Peeking has effects: it moves the source on and classifies a name at once, possibly before
    // the statement before it has been carried out. assignTo() allows for that.
    if (!havePeek_) {
      peek_ = lexer_.next();
      havePeek_ = true;
    }
    return peek_;
  }
  Token take() {
    // Moves the text out of peek_, so a reference obtained from peek() must not be used for its
    // text after this.
    peek();
    havePeek_ = false;
    return std::move(peek_);
  }
  bool isPunct(char c) { return peek().type == Tok::Punct && peek().punct == c; }
  // The pointer leads into the constant table, not into the token, so callers may go on using it
  // after take().
  const Keyword* keyword() {
    if (peek().type != Tok::Keyword) return nullptr;
    return &kKeywords[static_cast<std::size_t>(peek().index)];
  }
  bool isKeyword(std::string_view name) {
    const Keyword* k = keyword();
    return k != nullptr && k->name == name;
  }
  [[noreturn]] void syntaxError() { ZbMenuError("syntax error"); }
  void expectPunct(char c) {
    if (!isPunct(c)) syntaxError();
    take();
  }
  std::string expectText() {
    if (peek().type != Tok::Text) syntaxError();
    return take().text;
  }

  // Nesting guard: the grammar's stack holds at most 500 states.
  struct Depth {
    explicit Depth(Parser& p) : parser(p) {
      // Blocks and expression terms share this count, so braces within braces and parentheses
      // within parentheses are held to the same limit, and a runaway description ends in a message
      // and not in exhausted stack memory.
      if (++parser.depth_ > kZbMenuMaxDepth) ZbMenuError("yacc stack overflow");
    }
    ~Depth() { --parser.depth_; }
    Parser& parser;
  };

  // ---- Grammar

  void description() {
    // A description is a name and a colon, optionally a startup part, and then at least one entry;
    // an empty one is a syntax error.
    if (peek().type != Tok::Name) syntaxError();
    const Token name = take();
    expectPunct(':');
    if (root_ != nullptr) root_->rootName = name.text;
    if (isKeyword("UlvarDbs") || isKeyword("UlvarJnl")) startup();
    entry();
    while (peek().type != Tok::End) entry();
  }

  void startup() {
    const Keyword* k = keyword();
    take();
    const int dbs = k->code == kZbUlvarDbs ? 1 : 0;
    if (root_ != nullptr) root_->rootDbs = dbs;
    // Stays null when no hook is installed or the hook returns nothing. The attributes are read
    // all the same, and ZbAttrSet is given a null target.
    ZbMenuItem* startupItem = nullptr;
    if (zbitemcom().hooks.startupBuild != nullptr) startupItem = zbitemcom().hooks.startupBuild(root_, dbs);
    if (startupItem != nullptr) item_ = startupItem;
    optionalAttributes(k->code, startupItem);
  }

  void entry() {
    if (const Keyword* k = keyword()) {
      if (k->name == "MenuBar" || k->name == "PopUp") return menuBarEntry(k->name == "MenuBar");
      if (k->name == "ToolBar") return toolBarEntry();
      if (k->name == "DefineList") return defineListEntry();
      syntaxError();
    }
    if (peek().type == Tok::Include) return include();
    if (peek().type == Tok::Variable) return assignment();
    // A name followed by a colon opens the block that references point to, and one followed by =
    // makes a variable. Since words are classified first, a block cannot bear the name of a
    // variable: with hop: the colon would be refused where = is expected.
    if (peek().type == Tok::Name) {
      Token name = take();
      if (isPunct(':')) {
        take();
        return namedBlock(name.text);
      }
      if (isPunct('=')) {
        take();
        return assignTo(name.text, -1);
      }
    }
    syntaxError();
  }

  void menuBarEntry(bool isMenuBar) {
    take();
    if (!isMenuBar) {
      // PopUp makes no item: its label and attributes are read and dropped.
      if (peek().type == Tok::Text) take();
      dropAttributes();
      block();
      return;
    }
    // A second MenuBar entry adds to the bar made by the first, so a description may build it up
    // in several places, for example in included files.
    if (menuBar_ == nullptr) {
      if (!LegalMenuChild(kindOf(mainWindow_), kZbMenuBar)) ZbMenuError(nullptr);
      menuBar_ = ZbMenuItemNew(mainWindow_, kZbMenuBar, 0);
      if (menuBar_ == nullptr) ZbMenuError(nullptr);
    }
    item_ = menuBar_;
    // The bar becomes the parent when block() opens the brace; the main window is what block()
    // returns to afterwards.
    parent_ = menuBar_->parent;
    if (peek().type == Tok::Text) {
      menuBar_->label.reset(LxListNodeNewText(take().text));
      if (menuBar_->prompt.head() == nullptr) menuBar_->prompt.reset(LxListNodeNewText("# "));
    }
    optionalAttributes(kZbMenuBar, menuBar_);
    block();
  }

  void toolBarEntry() {
    take();
    const std::string label = expectText();
    ZbMenuItem* bar = nullptr;
    // Tool bars are told apart by label, ignoring case. A repeated entry with the same label
    // extends the existing bar, another label makes a new one.
    for (ZbMenuItem* c = mainWindow_ ? mainWindow_->firstChild : nullptr; c != nullptr && bar == nullptr;
         c = c->nextSibling)
      if (c->kind == kZbToolBar && LxStrEqualNoCase(zbLabelText(c), label)) bar = c;
    if (bar == nullptr) {
      if (!LegalMenuChild(kindOf(mainWindow_), kZbToolBar)) ZbMenuError(nullptr);
      bar = ZbMenuItemNew(mainWindow_, kZbToolBar, 0);
      if (bar == nullptr) ZbMenuError(nullptr);
      bar->label.reset(LxListNodeNewText(label));
    }
    item_ = bar;
    parent_ = mainWindow_;
    optionalAttributes(kZbToolBar, bar);
    block();
  }

  void defineListEntry() {
    take();
    const std::string label = expectText();
    // Made directly under the root without asking LegalMenuChild, which refuses this kind under
    // whatever parent.
    ZbMenuItem* list = ZbMenuItemNew(root_, kZbDefineList, 0);
    if (list == nullptr) ZbMenuError(nullptr);
    list->label.reset(LxListNodeNewText(label));
    item_ = list;
    // A list without attributes would say nothing, so at least one is required.
    if (!startsAttribute()) syntaxError();
    optionalAttributes(kZbDefineList, list);
  }

  void include() {
    take();
    const std::string path = expectText();
    // The path must be the last token read here. Had the next token been peeked already, it would
    // come from the including file and be placed before the contents of the included one.
    ZbMenuIncludeOpen(path);
  }

  void assignment() {
    const Token var = take();
    expectPunct('=');
    assignTo(var.text, var.index);
  }

  // A name classified one token early may have become a variable since:
  // it is looked up again, so no name is ever held twice.
  void assignTo(const std::string& name, int index) {
    // expression() looks one token ahead for + or -. In x = 1 x = 2 the second x is thus
    // classified before the first assignment is made, arrives as an unknown name, and is found by
    // the second lookup.
    const double value = expression();
    if (index < 0) index = ZbMenuVarFind(name);
    if (index >= 0) {
      ZbMenuVarSet(index, value);
      return;
    }
    if (ZbMenuVarNew(name, value) < 0) ZbMenuError("Too many variables. Cannot create " + name + "\n");
  }

  // Reads a braced group whose items belong to the item declared just before it. The group must
  // hold at least one element, so empty braces are a syntax error.
  void block() {
    Depth guard(*this);
    expectPunct('{');
    frames_.push_back({parent_});
    parent_ = item_ != nullptr ? item_ : parent_;
    element();
    while (!isPunct('}')) element();
    take();
    // parent_ goes back to the enclosing item so that siblings land beside the block's owner.
    // item_ is not put back: it still points at the item last dealt with inside.
    parent_ = frames_.back().parent;
    frames_.pop_back();
  }

  void element() {
    if (isPunct('{')) return block();
    if (peek().type == Tok::Include) return include();
    if (peek().type == Tok::Variable) return assignment();
    if (peek().type == Tok::Name) {
      // A plain name can only begin the assignment of a new variable here; named blocks are
      // recognised between entries, not inside braces.
      Token name = take();
      expectPunct('=');
      return assignTo(name.text, -1);
    }
    const Keyword* k = keyword();
    if (k == nullptr) syntaxError();
    if (k->role == Role::ItemKind || k->role == Role::FieldType) return itemDeclaration();
    if (k->role == Role::Ref) return reference();
    syntaxError();
  }

  // ---- Items

  struct Declared {
    int kind;
    int valueType;
    std::string word;  // the keyword, or the value type's name for fields
  };

  Declared declaredKind() {
    const Keyword* k = keyword();
    if (k == nullptr || (k->role != Role::ItemKind && k->role != Role::FieldType)) syntaxError();
    take();
    // A value type such as Integer declares an input field of that type. Its type name replaces
    // the kind's name in messages about labels.
    if (k->role == Role::FieldType) return {kZbInputField, k->code, *ZbValueTypeName(k->code)};
    return {k->code, 0, std::string(k->name)};
  }

  LxTextList labelList() {
    if (peek().type == Tok::Text) return LxTextList(LxListNodeNewText(take().text));
    expectPunct('(');
    LxTextList list(LxListNodeNewText(expectText()));
    LxTextNode* last = list.head();
    while (isPunct(',')) {
      take();
      // The insertion point moves along with the list, so the texts keep the order in which they
      // were written.
      last = LxListInsertAfter(last, expectText());
    }
    expectPunct(')');
    return list;
  }

  bool startsLabel() { return peek().type == Tok::Text || isPunct('('); }

  // The label is read before the kind is judged, so that messages can tell a forbidden label from
  // a missing one. A repeated PullDownMenu with a known label reuses the item; otherwise the
  // parent is checked, the item is made, and its attributes follow.
  void itemDeclaration() {
    const Keyword* keywordUsed = keyword();
    const Declared d = declaredKind();
    LxTextList label;
    const bool hasLabel = startsLabel();
    if (hasLabel) label = labelList();
    if (d.kind == kZbFixedmenu || d.kind == kZbSlider)
      ZbMenuError("The menu item " + std::string(keywordUsed->name) + " is not yet implemented");
    // These three kinds must come without a label and the other kinds must have one; there is no
    // kind for which it is optional.
    const bool labelless = d.kind == kZbAttDialogBox || d.kind == kZbFinalButtons || d.kind == kZbSeparator;
    const std::string kindName = d.kind == kZbInputField ? d.word : *ZbItemKindName(d.kind);
    if (labelless && hasLabel) ZbMenuError(kindName + " cannot have a label.\n");
    if (!labelless && !hasLabel) ZbMenuError(kindName + " must have a label.\n");
    ZbMenuItem* made = nullptr;
    if (d.kind == kZbPullDown) made = existingPullDown(label.head());
    if (made == nullptr) {
      if (!LegalMenuChild(kindOf(parent_), d.kind)) ZbMenuError(nullptr);
      // The dialog was checked against the parent as written. The button is put in between after
      // that, so the tree becomes parent, button, dialog.
      ZbMenuItem* outer = d.kind == kZbDialogBox ? openDialogButton() : nullptr;
      made = ZbMenuItemNew(parent_, d.kind, d.valueType);
      if (made == nullptr) ZbMenuError(nullptr);
      // Items declared after the dialog belong to the enclosing block
      // again, not to the dialog's opening button.
      if (outer != nullptr) parent_ = outer;
      made->label.reset(label.release());
      // Remembers the first item made in a named block, since that is what the references stand
      // for. Later items, such as those inside a dialog's braces, do not replace it.
      if (inNamedBlock_ && blockItem_ == nullptr) blockItem_ = made;
    }
    item_ = made;
    optionalAttributes(d.kind, made);
  }

  ZbMenuItem* existingPullDown(const LxTextNode* label) {
    if (parent_ == nullptr || label == nullptr) return nullptr;
    // The search covers direct children of the current parent, so equal labels in different menus
    // stay separate.
    for (ZbMenuItem* c = parent_->firstChild; c != nullptr; c = c->nextSibling)
      if (c->kind == kZbPullDown && LxStrEqualNoCase(zbLabelText(c), label->text)) return c;
    return nullptr;
  }

  // Gives a dialog its opening button unless the parent is one; returns
  // the parent the declaration had, or none when no button was made.
  ZbMenuItem* openDialogButton() {
    // For example, a dialog declared in a pull-down menu gets a push button, and one declared
    // directly on the menu bar gets a menu button.
    const int k = kindOf(parent_);
    if (k == kZbMenuButton || k == kZbOptionButton || k == kZbPushButton || k == kZbRadioButton) return nullptr;
    ZbMenuItem* button = ZbMenuItemNew(parent_, k == kZbMenuBar ? kZbMenuButton : kZbPushButton, 0);
    if (button == nullptr) ZbMenuError(nullptr);
    ZbMenuItem* previous = parent_;
    parent_ = button;
    item_ = button;
    return previous;
  }

  // ---- References

  void reference() {
    // RefCopy asks for the named block's item to be put at this place; RefJump makes the parent
    // lead to a dialog that exists elsewhere. Both are recorded with their line number, for the
    // message if no block ever comes.
    const bool copy = keyword()->code == 0;
    take();
    const Declared d = declaredKind();
    if (peek().type != Tok::Name) syntaxError();
    const std::string name = take().text;
    if (!copy) {
      if (!ZbMenuRefAdd(kZbRefJump, name, parent_, gMenu.line)) ZbMenuError(nullptr);
      return;
    }
    ZbMenuItem* receiver = parent_;
    if (d.kind == kZbDialogBox) {
      // A copied dialog needs a button to open it. One is made now unless the parent is an option,
      // push or radio button: a menu button on the menu bar, a push button elsewhere.
      const int k = kindOf(parent_);
      if (k == kZbMenuBar || !(k == kZbOptionButton || k == kZbPushButton || k == kZbRadioButton)) {
        receiver = ZbMenuItemNew(parent_, k == kZbMenuBar ? kZbMenuButton : kZbPushButton, 0);
        if (receiver == nullptr) ZbMenuError(nullptr);
      }
      item_ = receiver;
    }
    if (!ZbMenuRefAdd(kZbRefCopy, name, receiver, gMenu.line)) ZbMenuError(nullptr);
    // A RefCopy may carry attributes of its own. They are passed under kZbDeclaredRef, not under
    // the kind named in the reference. A RefJump has returned by now and takes none.
    optionalAttributes(kZbDeclaredRef, receiver);
  }

  void namedBlock(const std::string& name) {
    // The block has to come after a RefCopy to it, since its items are built under that
    // reference's item. A RefJump alone is not enough.
    const std::vector<ZbMenuRef*> copies = ZbMenuRefFind(kZbRefCopy, name);
    if (copies.empty()) ZbMenuError("There is no RefCopy to: " + name + "\n");
    const std::vector<ZbMenuRef*> jumps = ZbMenuRefFind(kZbRefJump, name);
    parent_ = copies.front()->item;
    item_ = copies.front()->item;
    // Emptied before the block is read and taken over after it, so that an item of an earlier
    // block is not mistaken for this one's. It is still null if the block held nothing but
    // assignments or includes.
    blockItem_ = nullptr;
    inNamedBlock_ = true;
    block();
    inNamedBlock_ = false;
    ZbMenuItem* blockItem = blockItem_;
    if (blockItem == nullptr) ZbMenuError("The block " + name + " declares no menu item\n");
    // The further references get their copies first, while the block's item is as declared; then
    // the first reference is placed and applied to that item itself.
    for (std::size_t i = 1; i < copies.size(); ++i)
      if (!ZbMenuRefCopy(blockItem, copies[i])) ZbMenuError(nullptr);
    ZbMenuRefPlace(copies.front(), blockItem);
    if (!ZbMenuRefApply(copies.front(), blockItem)) ZbMenuError(nullptr);
    if (!jumps.empty() && blockItem->kind != kZbDialogBox) ZbMenuError("RefJump can only refer to a DialogBox");
    // A jump shares the one dialog and makes no copy, so many buttons can lead to the same item.
    for (ZbMenuRef* jump : jumps) {
      ZbMenuItemSetJumpTarget(jump->item, blockItem);
      jump->resolved = true;
    }
  }

  // ---- Attributes

  bool startsAttribute() {
    const Keyword* k = keyword();
    if (k == nullptr) return false;
    switch (k->role) {
      case Role::TextAttr:
      case Role::ListAttr:
      case Role::NumberAttr:
      case Role::PosAttr:
      case Role::BoundsAttr:
      case Role::Routine:
      case Role::Switch: return true;
      default: return false;
    }
  }

  // Reads one attribute and its value in the form its role demands, without judging whether the
  // attribute suits an item. That is left to ZbAttrSet, which the caller runs.
  ZbAttrValue attribute() {
    const Keyword* k = keyword();
    take();
    ZbAttrValue v;
    v.attribute = k->code;
    switch (k->role) {
      case Role::TextAttr:
        v.form = kZbFormText;
        v.text = expectText();
        break;
      case Role::ListAttr:
        v.form = kZbFormList;
        v.list = labelList();
        break;
      case Role::NumberAttr:
        v.form = kZbFormNumber;
        // Expressions are not accepted here: Width 12 is read, while Width 12.0, Width -12 or a
        // variable is a syntax error.
        if (peek().type != Tok::Whole) syntaxError();
        v.number = take().whole;
        break;
      case Role::PosAttr: {
        v.form = kZbFormPos;
        // Both coordinates are full expressions, so layout variables can be used, as in PosLab
        // (iop, hop + 1).
        expectPunct('(');
        const double x = expression();
        expectPunct(',');
        const double y = expression();
        expectPunct(')');
        v.pos = ZbPos{static_cast<float>(x), static_cast<float>(y)};
        break;
      }
      case Role::BoundsAttr:
        v.form = kZbFormBounds;
        // One interval may stand alone; several need parentheses and commas, as in Bounds ([0:1],
        // <5:10>). The comma is seen because the lexer leaves interval mode at each closing mark.
        if (isPunct('(')) {
          take();
          v.bounds.push_back(interval());
          while (isPunct(',')) {
            take();
            v.bounds.push_back(interval());
          }
          expectPunct(')');
        } else {
          v.bounds.push_back(interval());
        }
        break;
      case Role::Routine:
        v.form = kZbFormRoutine;
        if (peek().type != Tok::Name) syntaxError();
        v.text = take().text;
        break;
      // A switch has no value after it, so nothing more is read and its presence is the whole
      // message.
      default: v.form = kZbFormRoutine; break;
    }
    return v;
  }

  ZbBoundsInterval interval() {
    ZbBoundsInterval b;
    if (isPunct('*')) {
      take();
      b.lower = 2.2250738585072014e-308;
    } else if (isPunct('[') || isPunct('<')) {
      // A square bracket includes the end and an angle bracket excludes it, and both ends are free
      // of each other: [0:10> takes 0 and values below 10.
      b.lowerKind = take().punct == '[' ? kZbLowerClosed : kZbLowerOpen;
      b.lower = expression();
    } else {
      syntaxError();
    }
    expectPunct(':');
    if (isPunct('*')) {
      take();
      b.upper = 1.7976931348623157e308;
      // Returns without looking for a closing mark, as the lexer has left interval mode at the *.
      return b;
    }
    b.upper = expression();
    if (isPunct(']')) b.upperKind = kZbUpperClosed;
    else if (isPunct('>')) b.upperKind = kZbUpperOpen;
    else syntaxError();
    take();
    return b;
  }

  // Attributes are applied one by one in the order written, while the item already exists, so a
  // later one is handed over after the effects of the earlier ones.
  void optionalAttributes(int declaredKind, ZbMenuItem* target) {
    while (startsAttribute()) {
      const ZbAttrValue v = attribute();
      if (!ZbAttrSet(v, declaredKind, target)) ZbMenuError(nullptr);
    }
  }

  // The values are still read by the grammar, so a malformed attribute is reported here as it
  // would be elsewhere.
  void dropAttributes() {
    while (startsAttribute()) (void)attribute();
  }

  // ---- Expressions

  double expression() {
    // Works from left to right, so 10 - 3 - 2 gives 5. The language has no other operators.
    double value = term();
    while (isPunct('+') || isPunct('-')) {
      const char op = take().punct;
      const double right = term();
      value = op == '+' ? value + right : value - right;
    }
    return value;
  }

  // A sign binds to the one term after it: -2 + 5 gives 3, and -(2 + 5) gives -7. The depth guard
  // also covers long runs of signs, because each one recurses.
  double term() {
    Depth guard(*this);
    const Token& t = peek();
    if (t.type == Tok::Whole || t.type == Tok::Real) return take().real;
    if (t.type == Tok::Variable) return ZbMenuVarGet(take().index);
    if (isPunct('(')) {
      take();
      const double value = expression();
      expectPunct(')');
      return value;
    }
    if (isPunct('-')) {
      take();
      return -term();
    }
    if (isPunct('+')) {
      take();
      return term();
    }
    syntaxError();
  }

  static int kindOf(const ZbMenuItem* item) { return item != nullptr ? item->kind : kZbRoot; }

  Lexer lexer_;
  Token peek_;
  bool havePeek_ = false;
  int depth_ = 0;
  ZbMenuItem* mainWindow_;
  ZbMenuItem* root_ = nullptr;
  ZbMenuItem* parent_;
  ZbMenuItem* item_;
  ZbMenuItem* menuBar_ = nullptr;
  // Filled while inNamedBlock_ is set, and null as long as the current named block has made no
  // item.
  ZbMenuItem* blockItem_ = nullptr;
  bool inNamedBlock_ = false;
  std::vector<BlockFrame> frames_;
};

bool inKinds(int kind, std::initializer_list<int> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Closes the included files by dropping their entries and forgets variables and positions. The
// description pointer is left alone, because ZbMenuParse calls this just before reading from it.
void clearParse() {
  gMenu.includes.clear();
  gMenu.pushback.clear();
  gMenu.compiledPushback.clear();
  gMenu.readingCompiled = false;
  gMenu.compiledLine = 0;
  gMenu.compiledPos = 0;
  gMenu.line = 1;
  gMenu.caseNote.clear();
  gMenu.variablesMade = false;
  gMenu.variables.clear();
}

}  // namespace

ZbMenuCom& zbmenucom() { return gMenu; }

void zbmenuReset() {
  const char* const* description = gMenu.description;
  clearParse();
  gMenu.description = description;
}

// The pointer is kept and the lines are not copied, so the array must stay alive until the parse
// has ended. It must finish with a null pointer, which is how the reader finds the end.
void ZbMenuSetDescription(const char* const* lines) { gMenu.description = lines; }

std::string zbMenuSourceName() { return gMenu.includes.empty() ? std::string() : gMenu.includes.back().path; }

// Gives the next character of the innermost source. When an included file ends it is closed and
// reading goes on in the file that included it, so the lexer sees one continuous stream and
// notices no border.
int ZbMenuNextChar() {
  while (!gMenu.includes.empty()) {
    ZbMenuInclude& top = gMenu.includes.back();
    const int c = std::fgetc(top.file.get());
    if (c != EOF) return c;
    gMenu.includes.pop_back();
    // The last open file was the MENUFILE itself, with no compiled description beneath it, so this
    // is the real end.
    if (gMenu.includes.empty() && !gMenu.readingCompiled) return EOF;
    std::string& saved = gMenu.includes.empty() ? gMenu.compiledPushback : gMenu.includes.back().pushback;
    // gMenu.line was restarted for the included file and is worked out again from the position of
    // the source being resumed.
    gMenu.line = gMenu.includes.empty() ? static_cast<int>(gMenu.compiledLine) + 1 : gMenu.includes.back().lines + 1;
    // Characters read ahead of the directive's end come back before the file is read further.
    // nextChar() calls here with an empty pushback, so nothing is overwritten.
    if (!saved.empty()) {
      gMenu.pushback = std::move(saved);
      saved.clear();
      const int c = static_cast<unsigned char>(gMenu.pushback.back());
      gMenu.pushback.pop_back();
      return c;
    }
  }
  if (!gMenu.readingCompiled || gMenu.description == nullptr) return EOF;
  const char* line = gMenu.description[gMenu.compiledLine];
  if (line == nullptr) return EOF;
  const char c = line[gMenu.compiledPos];
  if (c != '\0') {
    ++gMenu.compiledPos;
    return static_cast<unsigned char>(c);
  }
  // The end of a string counts as the end of a line, so a string without a newline of its own
  // still advances the line count and ends a % comment.
  ++gMenu.compiledLine;
  gMenu.compiledPos = 0;
  return '\n';
}

// Looks under ULVAR_WRK, then in the inc directories under ULVAR_MAIN and ULVAR_OFF, and takes the
// first file that opens. With ULVAR_WRK set to /w, the path a/b is tried as /w/a/b, so a file
// there hides one of the same name in the other places.
void ZbMenuIncludeOpen(NullableText path) {
  const std::string written(path.view());
  std::string candidate;
  bool found = false;
  // An unset variable gives no candidate at all: a path is never formed
  // from the root of the file system.
  for (const auto& [variable, middle] : {std::pair<const char*, const char*>{"ULVAR_WRK", "/"},
                                         {"ULVAR_MAIN", "/inc/"},
                                         {"ULVAR_OFF", "/inc/"}}) {
    const char* value = std::getenv(variable);
    if (value == nullptr) continue;
    candidate = std::string(value) + middle + written;
    if (std::FILE* probe = std::fopen(candidate.c_str(), "r")) {
      std::fclose(probe);
      found = true;
      break;
    }
  }
  // A file that is still being read, included again, would be read from
  // its start to the same directive without end (the language has no
  // conditions), opening it again each time until no descriptor is left.
  if (found) {
    for (const ZbMenuInclude& entry : gMenu.includes) {
      std::error_code ignored;
      // Compares the files and not their names, so a link or another spelling is recognised too.
      // Including a file again after it has ended is allowed, since closed files are no longer on
      // the stack.
      if (std::filesystem::equivalent(entry.path, candidate, ignored))
        ZbMenuError("Menu file includes itself: " + written);
    }
  }
  std::FILE* file = found ? std::fopen(candidate.c_str(), "r") : nullptr;
  if (file == nullptr) ZbMenuError("Cannot open menu file: " + written);
  // What was read ahead belongs to the including source.
  std::string& saved = gMenu.includes.empty() ? gMenu.compiledPushback : gMenu.includes.back().pushback;
  // Must happen before the new entry is pushed, as the place to save to is chosen by what is on
  // top of the stack.
  saved = std::move(gMenu.pushback);
  gMenu.pushback.clear();
  ZbMenuInclude entry;
  entry.path = candidate;
  entry.file.reset(file);
  gMenu.includes.push_back(std::move(entry));
  gMenu.line = 1;
}

// Builds the message from the case note, the given text if there is one, and the chain of files
// from the innermost outwards, then ends the program. Callers pass null when there is no text to
// add to the position.
void ZbMenuError(NullableText message) {
  std::string text = gMenu.caseNote;
  if (!message.null()) text += std::string(message.view()) + "\n";
  text += "Error near line " + std::to_string(gMenu.line);
  if (gMenu.includes.empty()) {
    text += " in menu description (C source)\n";
  } else {
    text += " in " + gMenu.includes.back().path + "\n";
    // The innermost path is in the text by now; the loop below continues with the files that
    // include it and names the line of each directive.
    gMenu.includes.pop_back();
    // The including file's count is the number of lines before its
    // #include line, so the line of the directive is one more.
    while (!gMenu.includes.empty()) {
      const ZbMenuInclude& entry = gMenu.includes.back();
      text += "Included at line " + std::to_string(entry.lines + 1) + " in " + entry.path + "\n";
      gMenu.includes.pop_back();
    }
  }
  zbMenuErrorBox(text);
  clearParse();
  zbmenurefReset();
  UXEXIT(1);
}

// Says whether an item of one kind may stand directly under another. A refusal is shown here with
// both kind names, so callers add no text of their own and let ZbMenuError report the place.
bool LegalMenuChild(int parentKind, int childKind) {
  bool legal = false;
  // The parents accepted for kinds without a case of their own, such as labels, input fields and
  // list boxes.
  const std::initializer_list<int> dialogParts = {kZbLabel, kZbRadioButton, kZbOptionButton, kZbAttDialogBox,
                                                  kZbDialogBox, kZbSelection};
  std::string unknown;
  switch (childKind) {
    case kZbAttDialogBox: legal = inKinds(parentKind, {kZbPushButton, kZbOptionButton}); break;
    case kZbDialogBox:
      legal = inKinds(parentKind,
                      {kZbPushButton, kZbOptionButton, kZbFixedmenu, kZbMenuButton, kZbMenuBar, kZbPullDown});
      break;
    case kZbFixedmenu:
    case kZbMenuButton:
    case kZbPullDown: legal = inKinds(parentKind, {kZbMenuBar, kZbFixedmenu, kZbPullDown}); break;
    case kZbMenuBar:
    case kZbToolBar: legal = parentKind == kZbMainWindow; break;
    case kZbOptionButton: legal = parentKind == kZbOptionMenu; break;
    case kZbPushButton:
      legal = inKinds(parentKind, {kZbLabel, kZbRadioButton, kZbOptionButton, kZbAttDialogBox, kZbDialogBox,
                                   kZbPullDown, kZbSelection, kZbToolBar});
      break;
    case kZbRadioButton: legal = parentKind == kZbRadioBox; break;
    case kZbSeparator:
      legal = inKinds(parentKind, {kZbLabel, kZbRadioButton, kZbOptionButton, kZbAttDialogBox, kZbDialogBox,
                                   kZbSelection, kZbFixedmenu, kZbPullDown});
      break;
    case kZbUlvarDbs:
    case kZbUlvarJnl: legal = parentKind == kZbRoot; break;
    case kZbDefineList:
    case kZbGraphicsType:
    case kZbMainWindow:
    case kZbRoot:
      unknown = "Unknown menuitem: " + *ZbItemKindName(childKind) + "  Number: " + std::to_string(childKind) +
                "\nidentified in routine: LegalMenuChild\n";
      break;
    default: legal = inKinds(parentKind, dialogParts); break;
  }
  if (legal) return true;
  zbMenuErrorBox(unknown + *ZbItemKindName(childKind) + " cannot be a child of: " + *ZbItemKindName(parentKind) +
                 "\n");
  return false;
}

// Returns the place in kKeywords, or -1. The match is exact; a word differing in case alone is not
// accepted but leaves a note, so menubar is unknown and the note names MenuBar.
int ZbMenuKeywordFind(NullableText name) {
  if (name.null()) return -1;
  gMenu.caseNote.clear();
  const std::string_view n = name.view();
  const auto it = std::lower_bound(kKeywords.begin(), kKeywords.end(), n,
                                   [](const Keyword& k, std::string_view v) { return k.name < v; });
  if (it != kKeywords.end() && it->name == n) return static_cast<int>(it - kKeywords.begin());
  // Every plain name of the description comes here: the lengths first, so
  // that the comparison ignoring case runs only where it can match.
  for (const Keyword& k : kKeywords) {
    if (k.name.size() == n.size() && LxStrEqualNoCase(k.name, n)) {
      gMenu.caseNote =
          "NOTE: " + std::string(n) + " looks like " + std::string(k.name) + ", but uses different case.\n";
      break;
    }
  }
  return -1;
}

// Does not look for an existing variable of that name, so the caller must do that first, as
// assignTo() does. The limit includes the predefined variables, and -1 means there is no room or
// no name.
int ZbMenuVarNew(NullableText name, double value) {
  makeVariables();
  if (name.null() || static_cast<int>(gMenu.variables.size()) >= kZbMenuMaxVariables) return -1;
  gMenu.variables.push_back({std::string(name.view()), value});
  return static_cast<int>(gMenu.variables.size()) - 1;
}

// Case is ignored, so HOP finds hop. The index stays valid until the parse state is cleared, since
// variables are appended and not removed one by one.
int ZbMenuVarFind(NullableText name) {
  makeVariables();
  if (name.null()) return -1;
  const std::string_view n = name.view();
  for (std::size_t i = 0; i < gMenu.variables.size(); ++i) {
    const std::string& v = gMenu.variables[i].name;
    if (v.size() == n.size() && LxStrEqualNoCase(v, n)) return static_cast<int>(i);
  }
  return -1;
}

void ZbMenuVarSet(int index, double value) {
  if (index >= 0 && index < static_cast<int>(gMenu.variables.size()))
    gMenu.variables[static_cast<std::size_t>(index)].value = value;
}

double ZbMenuVarGet(int index) {
  // An index out of range reads as zero, and ZbMenuVarSet ignores one, so the -1 of a failed
  // lookup does no harm in either.
  if (index < 0 || index >= static_cast<int>(gMenu.variables.size())) return 0.0;
  return gMenu.variables[static_cast<std::size_t>(index)].value;
}

ZbMenuItem* ZbMenuParse(ZbMenuItem* mainWindow) {
  clearParse();
  zbmenurefReset();
  int status = 0;
  const MaybeText menuFile = ArgGetText("MENUFILE", status);
  std::FILE* file = nullptr;
  // A MENUFILE that is missing, blank or cannot be opened is not an error: the compiled
  // description is read in its place.
  if (status == 0 && menuFile && !LxIsBlank(*menuFile)) file = std::fopen(menuFile->c_str(), "r");
  if (file != nullptr) {
    ZbMenuInclude entry;
    entry.path = *menuFile;
    entry.file.reset(file);
    // The menu file becomes the bottom entry of the include stack, so messages name it and the
    // check for files including themselves covers it as well.
    gMenu.includes.push_back(std::move(entry));
  } else {
    gMenu.readingCompiled = true;
  }
  Parser parser(mainWindow);
  ZbMenuItem* menuBar = parser.run();
  // References whose block never came would leave their stand-ins in the
  // tree: the description is wrong.
  for (const auto& ref : zbmenurefcom().refs) {
    if (ref->resolved) continue;
    // The line and file come from the reference itself, because by now the sources have been read
    // to their end and gMenu no longer tells where it stood.
    std::string text = std::string(ref->kind == kZbRefCopy ? "There is no block for RefCopy: " : "There is no block for RefJump: ") +
                       ref->name + "\n\nError near line " + std::to_string(ref->line) + " in " +
                       (ref->file.empty() ? std::string("menu description (C source)") : ref->file) + "\n";
    zbMenuErrorBox(text);
    clearParse();
    zbmenurefReset();
    UXEXIT(1);
  }
  zbmenurefReset();
  // Variables and sources end with the parse; what remains is the item tree.
  clearParse();
  if (menuBar == nullptr) UXEXIT(1);
  return menuBar;
}

// Gathers the state names used by the menu bar and the tool bars, so it has to run once the tree
// has been built. Names already in toolAppStates are kept behind two fixed ones.
void ZbMenuCollectStates(ZbMenuItem* mainWindow) {
  ZbAppState& s = zbappstate();
  LxTextList noLinemode(LxListNodeNewText("NoLinemodeToolbar"));
  LxListInsertAfter(noLinemode.head(), "NoClipboardToolbar");
  LxTextList toolAppStates(LxListDup(noLinemode.head()));
  for (const LxTextNode* n = s.toolAppStates.head(); n != nullptr; n = n->next) {
    int added = 0;
    // Names already present are not added again, so repeated calls do not make the fixed names
    // pile up.
    toolAppStates.head() = LxListAddUnique(toolAppStates.head(), n->text, 0, added);
  }
  s.toolAppStates = std::move(toolAppStates);
  // The fixed names are in place by now, even when there is no window to search.
  if (mainWindow == nullptr) return;
  for (ZbMenuItem* c = mainWindow->firstChild; c != nullptr; c = c->nextSibling) {
    if (c->kind == kZbMenuBar) ZbStateNamesCollect(c);
    if (c->kind != kZbToolBar) continue;
    ZbToolBarStateNamesCollect(c);
    // For tool bars the bar and its direct children are visited one by one, whereas the menu bar
    // is handed over once as a whole.
    for (ZbMenuItem* b = c->firstChild; b != nullptr; b = b->nextSibling) ZbToolBarStateNamesCollect(b);
  }
}

}  // namespace liskavor
