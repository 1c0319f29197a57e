// The menu-description reader: the tree it builds, its language (variables,
// expressions, bounds, includes, references) and its fatal reports.
#include "ui/zbmenu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "ui/tests/zbtree_fixture.h"
#include "ui/zbinput.h"
#include "ui/zbkinds.h"

#ifndef LISKAVOR_TEST_DATA_DIR
#error "LISKAVOR_TEST_DATA_DIR must name the tests folder"
#endif

namespace liskavor {
namespace {

// %g leaves six significant digits, so the position 4.8857145 appears as 4.88571 in the expected
// tree.
std::string fmt(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
  return b;
}

// A null list gives "()", so a test can compare an empty list like a full one. A node without text
// adds an empty entry.
std::string listText(const LxTextNode* n) {
  std::string s = "(";
  for (; n != nullptr; n = n->next) s += n->text.value_or("") + (n->next != nullptr ? "," : "");
  return s + ")";
}

std::string itemName(const ZbMenuItem* item) {
  std::string s = *ZbItemKindName(item->kind);
  if (!zbLabelText(item).null()) s += " \"" + std::string(zbLabelText(item).view()) + "\"";
  return s;
}

// One line per item: kind, labels, and every attribute the kind answers
// with a value other than its start value.
void dump(ZbMenuItem* item, int depth, std::string& out) {
  out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + *ZbItemKindName(item->kind);
  for (const LxTextNode* n = item->label.head(); n != nullptr; n = n->next) out += " \"" + n->text.value_or("") + "\"";
  const bool hasOps = item->kind >= 0 && item->kind < kZbItemKindCount &&
                      zbitemcom().kinds[static_cast<std::size_t>(item->kind)].getAttrib != nullptr;
  // Attributes are asked for by number, and a kind that does not know one answers 0. The argument
  // is new in every round, so an earlier value cannot show up under a later name. The first member
  // found set decides the form; a plain 0, and -1 for kZbAttrValidState, give no text and the
  // attribute is left out.
  for (int a = 0; hasOps && a < kZbAttributeCount; ++a) {
    ZbAttrArg v;
    if (ZbMenuItemGetAttrib(item, a, v) == 0) continue;
    std::string value;
    if (v.text) value = "\"" + *v.text + "\"";
    else if (v.list != nullptr) value = listText(v.list);
    else if (v.pos) value = "(" + fmt(v.pos->x) + "," + fmt(v.pos->y) + ")";
    else if (v.item != nullptr) value = "<" + itemName(v.item) + ">";
    else if (v.bounds != nullptr && !v.bounds->empty()) {
      // An interval prints as kind and limit of the lower end, a colon, then the same for the
      // upper end, as in [2 1.0:4 10.0].
      for (const ZbBoundsInterval& b : *v.bounds)
        value += "[" + std::to_string(b.lowerKind) + " " + LxDoubleToText(b.lower) + ":" + std::to_string(b.upperKind) +
                 " " + LxDoubleToText(b.upper) + "]";
    } else if (v.number != 0 && !(a == kZbAttrValidState && v.number == -1)) value = std::to_string(v.number);
    std::string name = *ZbAttrName(a);
    if (name == "??????") name = "#" + std::to_string(a);
    if (!value.empty()) out += " " + name + "=" + value;
  }
  out += "\n";
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) dump(c, depth + 1, out);
}

std::string dumpTree(ZbMenuItem* item) {
  std::string out;
  dump(item, 0, out);
  return out;
}

// The start-up dialog is built elsewhere: a stand-in records what reaches it.
std::vector<std::string> gStartupSeen;
ZbMenuItem* stubStartup(ZbMenuItem* root, int dbs) {
  ZbMenuItem* dialog = ZbMenuItemNew(root, kZbDialogBox, 0);
  dialog->label.reset(LxListNodeNewText(dbs ? "JnlDbs db" : "JnlDbs"));
  return dialog;
}
int stubStartupAttrib(int attribute, const ZbAttrArg& value) {
  gStartupSeen.push_back(*ZbAttrName(attribute) + "=" + value.text.value_or(""));
  return 1;
}

// Parses descriptions from files, with stubbed kinds and start-up hooks. Tests work on root_ and
// mainWindow_ from the base fixture and read reports through err() and out(). The include search
// depends on environment variables, so SetUp gives them a fixed state before a test parses
// anything.
class MenuTest : public ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    registerStubKinds();
    zbitemcom().hooks.startupBuild = stubStartup;
    zbitemcom().hooks.startupAttrib = stubStartupAttrib;
    // The record is global and would otherwise carry over from the test before.
    gStartupSeen.clear();
    ZbNumberFormats();
    // The value is copied into a string at once, because the setenv below may invalidate the
    // pointer that getenv returns.
    savedWrk_ = std::getenv("ULVAR_WRK") ? std::optional<std::string>(std::getenv("ULVAR_WRK")) : std::nullopt;
    // Includes are then found in the working folder, which is why the reports name them as
    // ./a.inc.
    setenv("ULVAR_WRK", ".", 1);
    unsetenv("ULVAR_MAIN");
    unsetenv("ULVAR_OFF");
  }
  void TearDown() override {
    if (savedWrk_) setenv("ULVAR_WRK", savedWrk_->c_str(), 1);
    else unsetenv("ULVAR_WRK");
    ItemTest::TearDown();
  }

  static void write(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
  }

  // Parses FILE (MENUFILE); the exit code when the parse ended the process.
  std::optional<int> parse(const std::string& file, ZbMenuItem** menuBar = nullptr) {
    // The reader is not handed a file name; it takes the name from the argument MENUFILE, which
    // must be stored before the call.
    StoreArg(kArgFileName, 0, 0.0, "MENUFILE", file.c_str());
    // A fatal report arrives here as ProcessExit instead of ending the test program. menuBar is
    // then left as it was, so use it after a std::nullopt result only.
    try {
      ZbMenuItem* bar = ZbMenuParse(mainWindow_);
      if (menuBar != nullptr) *menuBar = bar;
    } catch (const ProcessExit& e) {
      return e.code;
    }
    return std::nullopt;
  }
  // Each test writes its own file: ctest may run the tests side by side in
  // one folder.
  std::optional<int> parseText(const std::string& text, ZbMenuItem** menuBar = nullptr,
                               const std::string& file = "") {
    const std::string name =
        file.empty() ? std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".mnu" : file;
    write(name, text);
    return parse(name, menuBar);
  }

  std::optional<std::string> savedWrk_;
};

const std::string kData = std::string(LISKAVOR_TEST_DATA_DIR) + "/menus";

TEST_F(MenuTest, FullDescriptionBuildsTheTree) {
  setenv("ULVAR_WRK", kData.c_str(), 1);
  ZbMenuItem* bar = nullptr;
  ASSERT_EQ(parse(kData + "/full.mnu", &bar), std::nullopt) << err();
  ASSERT_NE(bar, nullptr);
  // The root takes its name from the word before the colon that opens a description.
  EXPECT_EQ(root_->rootName, "TESTMENU");
  EXPECT_EQ(root_->rootDbs, 0);
  EXPECT_EQ(gStartupSeen, (std::vector<std::string>{"CbkAcc=StartAcc"}));

  // Contents of the Settings dialog, kept apart because the tree has them twice, under two idents.
  // The dialog lies at depth 5, so its children start after 6 * 2 = 12 blanks. FinalButtons holds
  // one button for each name in Action; both have Delete=1, but OK alone has Return=1.
  const std::string settings =
      "            Label \"Header\" Line=1\n"
      "            InputField \"Count\" Bounds=[2 1.0:4 10.0] Ident=(count) Length=80 PosInp=(12.5,4.88571) Width=20\n"
      "            InputField \"Case\" Ident=(case) Length=8 NotFromList=(Models) Width=20\n"
      "            InputField \"File\" Ident=(file) Length=80 Type=(*.dat,Data files) Width=20\n"
      "            InputField \"Dir\" Ident=(dir) Length=80 Width=20\n"
      "            InputField \"Scale\" Bounds=[2 0.0:4 1.0] Ident=(scale) Length=80 Width=20\n"
      "            RadioBox \"Mode\" Default=(Fast) Ident=(mode) PosInp=(12.5,2)\n"
      "              RadioButton \"Fast\"\n"
      "              RadioButton \"Exact\" Transparent=1\n"
      "                InputField \"Tolerance\" Bounds=[1 0.0:0 1.7976931348623e+308] Ident=(tol) Length=80 Width=20\n"
      "            OptionMenu \"Unit\" Ident=(unit) PosLab=(1,1)\n"
      "              OptionButton \"Metre\"\n"
      "              OptionButton \"Foot\"\n"
      "            ToggleButton \"Verbose\" Ident=(verbose) #54=\"Off\"\n"
      "            TextEdit \"Notes\" Height=5 Ident=(notes) Length=132 #51=1 Width=40\n"
      "            Selection \"Which\" Ident=(which)\n"
      "            ListBox \"Model\" Ident=(model)\n"
      "            PFListBox \"Rows\" Ident=(rows)\n"
      "            MListBox \"Picks\" Ident=(picks)\n"
      "            Matrix \"Table\" Ident=(c1,c2)\n"
      "            PushButton \"More\"\n"
      "              AttDialogBox\n"
      "                InputField \"Comment\" Ident=(comment) Length=40 Width=20\n"
      "            FinalButtons Action=(OK,Cancel) CbkAcc=\"SetAcc\"\n"
      "              PushButton \"  OK  \" Delete=1 Return=1 Tip=\"Accept input data and close dialog\"\n"
      "              PushButton \" Cancel \" Delete=1 Tip=\"Cancel input data and close dialog\"\n";
  // A dialog in a menu hangs under a PushButton without a label, one level deeper than one might
  // expect. The start-up dialog and the DefineList are children of the root, not of the main
  // window.
  const std::string expected =
      "Root\n"
      "  MainWindow\n"
      "    ToolBar \"Tools\"\n"
      "      PushButton \"Open\" #27=<DialogBox \"Settings\">\n"
      "    MenuBar \"Main\" Prompt=(# )\n"
      "      PullDown \"File\" ActTxt=\"Fil\"\n"
      "        MenuButton \"Quit\" CbkAcc=\"Quit\" Exit=1\n"
      "        Separator\n"
      "      PullDown \"Edit\" IfState=(A,B)\n"
      "        PushButton Validate=1\n"
      "          DialogBox \"Settings\" Ident=(set) PosGlob=(5,3.88571) Validate=1\n" +
      settings +
      "        PushButton \"Direct\" Line=1\n"
      "        PushButton IfState=(B)\n"
      "          DialogBox \"Settings\" Ident=(second) IfState=(B) PosGlob=(100,100) Validate=1\n" +
      settings +
      "  DialogBox \"JnlDbs\" PosGlob=(100,100)\n"
      "  DefineList \"model\" Ident=(Models)\n";
  EXPECT_EQ(dumpTree(root_), expected);
  // The tool bar's button opens the block's dialog itself, not a copy.
  ZbMenuItem* edit = bar->firstChild->nextSibling;
  // Pointers are compared because the dump prints a jump target by name and would look the same
  // for a copy. One path leads to the Open button of the tool bar, the other from the Edit menu
  // through the unlabelled PushButton to the dialog.
  EXPECT_EQ(ZbMenuItemGetJumpTarget(mainWindow_->firstChild->firstChild), edit->firstChild->firstChild);
}


// Each broken description ends the process with exit code 1 and the report
// on the error stream (line mode shows message boxes there).
TEST_F(MenuTest, ErrorsEndTheParseWithTheirReport) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  // One Ident and 20 Defaults make 21 attributes, one more than a Ref may have.
  const std::string attrs20 = " Ident \"a\"" + [] {
    std::string s;
    for (int i = 0; i < 20; ++i) s += " Default \"d\"";
    return s;
  }();
  const Case cases[] = {
      {"predefined variable as name", "hop:\nMenuBar { PullDownMenu \"P\" }\n",
       "syntax error\nError near line 1 in menu.mnu\n"},
      {"case note", "T:\nMenuBar {\n  PullDownMenu \"P\" nolog\n}\n",
       "NOTE: nolog looks like Nolog, but uses different case.\nsyntax error\nError near line 4 in menu.mnu\n"},
      {"label on separator", "T:\nMenuBar {\n  PullDownMenu \"P\" {\n    Separator \"s\"\n  }\n}\n",
       "Separator cannot have a label.\n\nError near line 4 in menu.mnu\n"},
      {"label missing", "T:\nMenuBar {\n  PullDownMenu\n}\n", "PullDown must have a label.\n\nError near line 4 in menu.mnu\n"},
      {"field label missing", "T:\nMenuBar { PullDownMenu \"P\" { DialogBox \"D\" { Integer } } }\n",
       "Integer must have a label.\n\nError near line 2 in menu.mnu\n"},
      {"illegal child",
       "T:\nMenuBar { PullDownMenu \"P\" {\n  DialogBox \"D\" {\n    ListBox \"L\" { PushButton \"B\" }\n  } } }\n",
       "PushButton cannot be a child of: ListBox\nError near line 4 in menu.mnu\n"},
      {"fixed menu", "T:\nMenuBar { FixedMenu \"F\" }\n",
       "The menu item FixedMenu is not yet implemented\nError near line 2 in menu.mnu\n"},
      {"attribute of another kind", "T:\nMenuBar { PullDownMenu \"P\" { Separator Ident \"x\" } }\n",
       "The Ident attribute cannot be used with Separator\nError near line 2 in menu.mnu\n"},
      {"attribute without keyword name", "T:\nMenuBar { PullDownMenu \"P\" UpperCase }\n",
       "The ?????? attribute cannot be used with PullDown\nError near line 2 in menu.mnu\n"},
      {"illegal type", "T:\nMenuBar { PullDownMenu \"P\" { DialogBox \"D\" {\n Integer \"I\" Type (\"integer\", \"Bogus\") } } }\n",
       "Illegal type specification: Bogus\nError in the argument for the Type attribute in Integer declaration\n"
       "Error near line 3 in menu.mnu\n"},
      {"missing list", "T:\nMenuBar { PullDownMenu \"P\" { DialogBox \"D\" {\n ListBox \"L\" List \"Nope\" } } }\n",
       "There is no List with Ident: Nope\nError in the argument for the List attribute in ListBox declaration\n"
       "Error near line 3 in menu.mnu\n"},
      {"block without RefCopy", "T:\nMenuBar { PullDownMenu \"P\" }\nX:\n{ DialogBox \"D\" { Label \"L\" } }\n",
       "There is no RefCopy to: X\n\nError near line 3 in menu.mnu\n"},
      {"RefJump to a label",
       "T:\nMenuBar { PullDownMenu \"P\" { DialogBox \"D\" {\n"
       "  PushButton \"B\" { RefJump DialogBox X } RefCopy Label X } } }\nX:\n{ Label \"L\" }\n",
       "RefJump can only refer to a DialogBox\nError near line 5 in menu.mnu\n"},
      {"RefJump in a menu", "T:\nMenuBar { PullDownMenu \"P\" {\n  RefJump DialogBox X\n} }\n",
       "Error near line 3 in menu.mnu\n"},
      {"too many Ref attributes", "T:\nMenuBar { PullDownMenu \"P\" {\n  RefCopy DialogBox X" + attrs20 + "\n} }\n",
       "Too many attributes on Ref: X\nOnly 20 attributes allowed.\nError near line 3 in menu.mnu\n"},
      {"RefCopy without its block", "T:\nMenuBar { PullDownMenu \"P\" {\n  RefCopy DialogBox Lost\n} }\n",
       "There is no block for RefCopy: Lost\n\nError near line 3 in menu.mnu\n"},
      {"empty constant", "T:\nMenuBar {\n  PullDownMenu \"\"\n}\n", "SCAN:Character constant cannot be empty.Line 3\n"},
      {"missing include", "T:\n#include \"nothere.inc\"\nMenuBar { PullDownMenu \"P\" }\n",
       "Cannot open menu file: nothere.inc\nError near line 2 in menu.mnu\n"},
      {"line after an include", "T:\n#include \"ok.inc\"\nMenuBar { PullDownMenu \"P\" }\n}\n",
       "syntax error\nError near line 4 in menu.mnu\n"},
      {"error inside nested includes", "T:\nMenuBar { PullDownMenu \"P\" }\n#include \"a.inc\"\n",
       "syntax error\nError near line 2 in ./b.inc\nIncluded at line 2 in ./a.inc\nIncluded at line 3 in menu.mnu\n"},
      // Without end otherwise: the same text read again and again, until
      // no descriptor is left.
      {"include of itself", "T:\nMenuBar { PullDownMenu \"P\" {\n#include \"self.inc\"\n} }\n",
       "Menu file includes itself: self.inc\nError near line 3 in ./self.inc\nIncluded at line 3 in menu.mnu\n"},
      {"include of a file being read", "T:\nMenuBar { PullDownMenu \"P\" }\n#include \"c1.inc\"\n",
       "Menu file includes itself: ./c1.inc\nError near line 1 in ./c2.inc\nIncluded at line 1 in ./c1.inc\n"
       "Included at line 3 in menu.mnu\n"},
      {"no menu bar", "T:\nx = 1\n", ""},
  };
  write("ok.inc", "v = 1\n");
  write("a.inc", "% includes b\n#include \"b.inc\"\n");
  write("b.inc", "w = 2\n= 3\n");
  // The leading brace closes one block and the MenuButton line opens another, so the nesting stays
  // level on each pass and the parser's depth limit would not end the reading.
  write("self.inc", "}\nMenuButton \"M\" {\n#include \"self.inc\"\n");
  write("c1.inc", "#include \"c2.inc\"\n");
  write("c2.inc", "#include \"./c1.inc\"\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A parse that was cut short leaves a partial tree behind, so each case starts again with a
    // new root and main window.
    zbitemReset();
    registerStubKinds();
    root_ = ZbMenuItemInit(zbItemAlloc<ZbMenuItem>(), kZbRoot);
    mainWindow_ = ZbMenuItemInit(zbItemAlloc<ZbMenuItem>(), kZbMainWindow);
    ZbMenuItemAddChild(root_, mainWindow_);
    // The file name is fixed here, because the expected reports contain it.
    EXPECT_EQ(parseText(c.text, nullptr, "menu.mnu"), 1);
    EXPECT_EQ(err(), c.expected);
  }
  // The RefJump refusal itself goes to standard output.
  EXPECT_NE(out().find("Cannot set a RefJump on a menuitem of type: PullDown\n"), std::string::npos);
}

// Bounds intervals as the reader delivers them, caught by a stand-in Matrix.
std::vector<ZbBounds> gBoundsSeen;
// Copies the intervals at each call, because a second Bounds on the same item may replace the
// first. The value still goes on to stubSet, so the item is filled as with the plain stub.
int captureBounds(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  if (attribute == kZbAttrBounds && value.bounds != nullptr) gBoundsSeen.push_back(*value.bounds);
  return stubSet(item, attribute, value);
}

TEST_F(MenuTest, ExpressionsVariablesAndBounds) {
  gBoundsSeen.clear();
  zbRegisterKind(kZbMatrix, {stubConstruct<kZbMatrix>, stubCopy, captureBounds, stubGet});
  ZbMenuItem* bar = nullptr;
  // Differences are taken from the left, so a = 1 - 2 - 3 is -4 and not 2. In b the sign binds to
  // the 1, which gives -3 and not 1. The second line for y reads the old value before replacing
  // it, 1 + 1.4 = 2.4, and Y in PosGlob finds y, so variable names ignore case.
  ASSERT_EQ(parseText("T:\n"
                      "y = 1\n"
                      "y = y + 1.4\n"
                      "a = 1 - 2 - 3\n"
                      "b = -1 - 2\n"
                      "c = (1 - (2 - 3)) + .5e1 - 2E-1\n"
                      "MenuBar { PullDownMenu \"P\" { DialogBox \"D\" PosGlob (Y, a) {\n"
                      "  Label \"L\" PosLab (b, c)\n"
                      "  Label \"a\"\"b\" PosLab (hlb, wtb)\n"
                      "  Matrix \"M\" Bounds [1:* Bounds <0:* Bounds [1:20] Bounds ([0:1], [2 + 1 : 4>)\n"
                      "  Matrix \"N\" Bounds *:-5]\n"
                      "} } }\n",
                      &bar),
            std::nullopt)
      << err();
  ZbMenuItem* dialog = bar->firstChild->firstChild->firstChild;
  ASSERT_EQ(dialog->kind, kZbDialogBox);
  const auto pos = ZbMenuItemGetAttr(dialog, kZbAttrPosGlob).pos;
  EXPECT_FLOAT_EQ(pos->x, 2.4F);
  EXPECT_FLOAT_EQ(pos->y, -4.0F);
  ZbMenuItem* label = dialog->firstChild;
  EXPECT_FLOAT_EQ(label->posLab->x, -3.0F);
  EXPECT_FLOAT_EQ(label->posLab->y, 6.8F);  // 2 + 5 - 0.2
  ZbMenuItem* quoted = label->nextSibling;
  // A doubled quote inside a text stands for one quote.
  EXPECT_EQ(*quoted->label.head()->text, "a\"b");
  // The layout variables: 2*3/21 + 6*0.6 + 1 and 26.02/7 in single precision.
  EXPECT_FLOAT_EQ(quoted->posLab->x, 4.8857145F);
  EXPECT_FLOAT_EQ(quoted->posLab->y, 3.7171428F);
  // Matrix M has four Bounds and N has one, and the handler is called for each. The list in
  // parentheses arrives as one call with two intervals.
  ASSERT_EQ(gBoundsSeen.size(), 5U);
  const auto is = [](const ZbBoundsInterval& b, int lk, double lo, int uk, double hi) {
    return b.lowerKind == lk && b.upperKind == uk && b.lower == lo && b.upper == hi;
  };
  EXPECT_TRUE(is(gBoundsSeen[0][0], kZbLowerClosed, 1.0, kZbBoundNone, 1.7976931348623157e308));
  EXPECT_TRUE(is(gBoundsSeen[1][0], kZbLowerOpen, 0.0, kZbBoundNone, 1.7976931348623157e308));
  EXPECT_TRUE(is(gBoundsSeen[2][0], kZbLowerClosed, 1.0, kZbUpperClosed, 20.0));
  ASSERT_EQ(gBoundsSeen[3].size(), 2U);
  EXPECT_TRUE(is(gBoundsSeen[3][0], kZbLowerClosed, 0.0, kZbUpperClosed, 1.0));
  EXPECT_TRUE(is(gBoundsSeen[3][1], kZbLowerClosed, 3.0, kZbUpperOpen, 4.0));
  // A star as lower limit leaves the smallest positive normal double, not a large negative number.
  // Here it even lies above the upper limit of -5, so code that reads an interval must go by
  // kZbBoundNone and ignore the number.
  EXPECT_TRUE(is(gBoundsSeen[4][0], kZbBoundNone, 2.2250738585072014e-308, kZbUpperClosed, -5.0));
}

TEST_F(MenuTest, IncludesContinueBlocksAndMissingMenuFileFallsBack) {
  write("open.inc", "PullDownMenu \"Inner\" {\n  MenuButton \"X\"\n");
  ZbMenuItem* bar = nullptr;
  // The block opened in open.inc is closed by the brace after Y in the outer file, so the end of
  // an include does not end a block. X and Y become siblings under Inner.
  ASSERT_EQ(parseText("T:\nMenuBar {\n#include \"open.inc\"\n  MenuButton \"Y\" }\n}\n", &bar), std::nullopt) << err();
  ZbMenuItem* inner = bar->firstChild;
  EXPECT_EQ(itemName(inner), "PullDown \"Inner\"");
  EXPECT_EQ(itemName(inner->firstChild->nextSibling), "MenuButton \"Y\"");

  // The lines are passed without a count, so the closing nullptr is what ends the description.
  static const char* const kCompiled[] = {"COMPILED:", "MenuBar \"Built in\"", "{ PullDownMenu \"Z\" }", nullptr};
  ZbMenuSetDescription(kCompiled);
  zbitemReset();
  root_ = ZbMenuItemInit(zbItemAlloc<ZbMenuItem>(), kZbRoot);
  mainWindow_ = ZbMenuItemInit(zbItemAlloc<ZbMenuItem>(), kZbMainWindow);
  ZbMenuItemAddChild(root_, mainWindow_);
  ASSERT_EQ(parse("no-such-menu.mnu", &bar), std::nullopt) << err();
  EXPECT_EQ(root_->rootName, "COMPILED");
  EXPECT_EQ(itemName(bar), "MenuBar \"Built in\"");
  // Errors in the compiled-in text name it.
  static const char* const kBroken[] = {"B:", "MenuBar {", "}", nullptr};
  ZbMenuSetDescription(kBroken);
  EXPECT_EQ(parse("no-such-menu.mnu"), 1);
  EXPECT_EQ(err(), "syntax error\nError near line 3 in menu description (C source)\n");
  // The description outlives the test, so it is taken back; a later test with a missing file would
  // otherwise read it.
  ZbMenuSetDescription(nullptr);
}

TEST_F(MenuTest, DeeplyNestedInputIsRefusedNotCrashed) {
  std::string deep = "T:\nx = ";
  // Each open parenthesis waits on the parser's stack for its partner, so 2000 of them reach the
  // limit before the 1 is read.
  for (int i = 0; i < 2000; ++i) deep += "(";
  EXPECT_EQ(parseText(deep + "1\n", nullptr, "deep.mnu"), 1);
  EXPECT_EQ(err(), "yacc stack overflow\nError near line 2 in deep.mnu\n");
}

TEST_F(MenuTest, StatesOfMenusAndToolBarsAreCollected) {
  ASSERT_EQ(parseText("T:\nToolBar \"TB\" IfFlag \"F0\" { PushButton \"B\" IfAppState \"S1\" }\n"
                      "MenuBar { PullDownMenu \"P\" IfState \"A\" {\n"
                      "  PushButton \"Q\" IfFlag \"F1\" { DialogBox \"D\" { Label \"L\" IfAppState \"Hidden\" } } } }\n"),
            std::nullopt)
      << err();
  ZbMenuCollectStates(mainWindow_);
  const ZbAppState& s = zbappstate();
  EXPECT_EQ(listText(s.menuStates.head()), "(A)");
  EXPECT_EQ(listText(s.menuFlags.head()), "(F1)");
  // The collection goes down through menus and their buttons but not into a dialog, so Hidden is
  // missing here.
  EXPECT_EQ(listText(s.menuAppStates.head()), "()");
  // The two names ahead of S1 are not in the description; the collection supplies them itself.
  EXPECT_EQ(listText(s.toolAppStates.head()), "(NoLinemodeToolbar,NoClipboardToolbar,S1)");
  EXPECT_EQ(listText(s.toolFlags.head()), "(F0)");
}

TEST_F(MenuTest, ReferencesInsideCopiedBlocksFollowTheirCopies) {
  ZbMenuItem* bar = nullptr;
  // Both references to A come before its block, and A refers to B further down, so they cannot be
  // resolved until the blocks have been read. The extra Ident is given to the second copy of A.
  ASSERT_EQ(parseText("T:\n"
                      "MenuBar { PullDownMenu \"P\" {\n"
                      "  RefCopy DialogBox A\n"
                      "  RefCopy DialogBox A Ident \"copy\"\n"
                      "} }\n"
                      "A:\n"
                      "{ DialogBox \"A\" {\n"
                      "    PushButton \"Jump\" { RefJump DialogBox B }\n"
                      "    RefCopy DialogBox B\n"
                      "} }\n"
                      "B:\n"
                      "{ DialogBox \"B\" { Label \"L\" } }\n",
                      &bar),
            std::nullopt)
      << err();
  ZbMenuItem* menu = bar->firstChild;
  ZbMenuItem* a = menu->firstChild->firstChild;
  ZbMenuItem* aCopy = menu->firstChild->nextSibling->firstChild;
  ASSERT_EQ(itemName(a), "DialogBox \"A\"");
  ASSERT_EQ(itemName(aCopy), "DialogBox \"A\"");
  EXPECT_EQ(*aCopy->ident.head()->text, "copy");
  // The first child of A is the Jump button; its sibling is the unlabelled button that holds B.
  ZbMenuItem* b = a->firstChild->nextSibling->firstChild;
  ZbMenuItem* bCopy = aCopy->firstChild->nextSibling->firstChild;
  ASSERT_NE(b, nullptr);
  ASSERT_NE(bCopy, nullptr);
  EXPECT_NE(b, bCopy);
  EXPECT_EQ(itemName(bCopy), "DialogBox \"B\"");
  EXPECT_EQ(itemName(bCopy->firstChild), "Label \"L\"");
  // Both jump buttons open the block's own dialog.
  EXPECT_EQ(ZbMenuItemGetJumpTarget(a->firstChild), b);
  // The jump in the second copy leads to the B inside the first, not to bCopy beside it.
  EXPECT_EQ(ZbMenuItemGetJumpTarget(aCopy->firstChild), b);
  // No stand-in is left anywhere in the tree.
  for (ZbMenuItem* p = bar; p != nullptr; p = ZbMenuWalkNext(p)) EXPECT_NE(p->kind, kZbPlaceholder);
}

TEST_F(MenuTest, IncludeSearchSkipsUnsetVariables) {
  ASSERT_EQ(system("mkdir -p inc"), 0);
  // The file exists under inc alone, so it is found through the inc folder below ULVAR_MAIN and
  // not from the working folder itself.
  write("inc/part.inc", "MenuBar { PullDownMenu \"FromMain\" }\n");
  // An unset variable must be passed over without ending the search. TearDown puts the old value
  // back.
  unsetenv("ULVAR_WRK");
  setenv("ULVAR_MAIN", ".", 1);
  ZbMenuItem* bar = nullptr;
  ASSERT_EQ(parseText("T:\n#include \"part.inc\"\n", &bar), std::nullopt) << err();
  EXPECT_EQ(itemName(bar->firstChild), "PullDown \"FromMain\"");
  unsetenv("ULVAR_MAIN");
  // With neither variable set the same include is no longer found, although the file still exists.
  EXPECT_EQ(parseText("T:\n#include \"part.inc\"\n", nullptr, "unset.mnu"), 1);
  EXPECT_EQ(err(), "Cannot open menu file: part.inc\nError near line 2 in unset.mnu\n");
}

}  // namespace
}  // namespace liskavor
