// The compiled-in menu description: the table matches liskavor.mnu byte for
// byte, and the user interface's reader builds from it the tree the program
// relies on (top-level order, lists, menu bar, dialogs, action texts, the
// callback routines named, the conditions that switch entries off).
#include "app/menu/menudesc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ui/tests/zbtree_fixture.h"

#ifndef LISKAVOR_TEST_DATA_DIR
#error "LISKAVOR_TEST_DATA_DIR must name the tests folder"
#endif

namespace liskavor {
namespace {

std::vector<std::string> fileLines() {
  std::ifstream in(std::string(LISKAVOR_TEST_DATA_DIR) + "/../liskavor.mnu", std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

TEST(MenuDescriptionTable, HoldsEveryLineOfTheFileAndEndsWithNull) {
  const std::vector<std::string> lines = fileLines();
  ASSERT_GT(lines.size(), 2000u);
  const char* const* table = ZbMenuDescription();
  std::size_t n = 0;
  for (; table[n] != nullptr; ++n) {
    ASSERT_LT(n, lines.size()) << "table longer than the file";
    ASSERT_EQ(table[n], lines[n]) << "line " << n + 1;
  }
  EXPECT_EQ(n, lines.size());
  EXPECT_STREQ(table[0], "LISKAVOR:");
}

// ---- parsing ----------------------------------------------------------------

// Stand-ins for the list kinds that a later part of the user interface
// builds: unlike the permissive ones of the item tests, they refuse every
// attribute that the kind does not take, so a misplaced attribute in the
// description fails the parse here as it will with the real kinds. They
// keep the List names for the checks below.
struct StrictListItem : ZbMenuItem {
  std::vector<std::string> lists;
};

template <int Kind>
ZbMenuItem* strictConstruct(ZbMenuItem* parent, int) {
  auto* item = zbItemAlloc<StrictListItem>();
  ZbMenuItemAddChild(parent, item);
  return ZbMenuItemInit(item, Kind);
}

ZbMenuItem* strictCopy(const ZbMenuItem* model, ZbMenuItem* parent) {
  auto* item = zbItemAlloc<StrictListItem>();
  ZbMenuItemAddChild(parent, item);
  ZbMenuItemInit(item, model->kind);
  ZbMenuItemCopyCommon(model, item);
  if (const auto* m = dynamic_cast<const StrictListItem*>(model)) item->lists = m->lists;
  return item;
}

int strictSet(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  if (!zbKindAccepts(item->kind, attribute)) return 0;
  if (attribute == kZbAttrList) {
    auto* s = dynamic_cast<StrictListItem*>(item);
    s->lists.clear();
    for (const LxTextNode* n = value.list; n != nullptr; n = n->next) s->lists.push_back(n->text.value_or(""));
    return 1;
  }
  ZbMenuItemSetCommon(item, attribute, value);
  return 1;  // kind attributes other than List are taken and dropped
}

int strictGet(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  if (!zbKindAccepts(item->kind, attribute)) return 0;
  return ZbMenuItemGetCommon(item, attribute, value);
}

std::vector<std::string> gStartupAttributes;
// UpperCase reaches the start-up item under its number's message name,
// which is "??????" (spelt out here: "??=" would be a trigraph).
const std::string kUpperCaseSeen = std::string("??????") + "=";
ZbMenuItem* startupStandIn(ZbMenuItem* root, int) {
  ZbMenuItem* dialog = ZbMenuItemNew(root, kZbDialogBox, 0);
  dialog->label.reset(LxListNodeNewText("start-up"));
  return dialog;
}
int startupAttribute(int attribute, const ZbAttrArg& value) {
  gStartupAttributes.push_back(*ZbAttrName(attribute) + "=" + value.text.value_or(""));
  return 1;
}

std::string first(const LxTextList& list) {
  return list.head() != nullptr ? list.head()->text.value_or("") : std::string();
}

std::vector<std::string> texts(const LxTextList& list) {
  std::vector<std::string> out;
  for (const LxTextNode* n = list.head(); n != nullptr; n = n->next) out.push_back(n->text.value_or(""));
  return out;
}

std::string label(const ZbMenuItem* item) { return first(item->label); }

std::vector<ZbMenuItem*> children(ZbMenuItem* item) {
  std::vector<ZbMenuItem*> out;
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) out.push_back(c);
  return out;
}

// The action text a routine receives (without the event suffix): the ActTxt
// pieces of the item and its ancestors, from the top.
std::string actionText(const ZbMenuItem* item) {
  std::string text;
  for (; item != nullptr; item = item->parent)
    if (item->actTxt) text = *item->actTxt + text;
  return text;
}

class MenuDescriptionTest : public ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    for (int kind : {kZbDefineList, kZbListBox, kZbPFListBox, kZbMListBox, kZbMatrix, kZbSelection}) {
      ZbKindOps ops{nullptr, strictCopy, strictSet, strictGet};
      switch (kind) {
        case kZbDefineList: ops.construct = strictConstruct<kZbDefineList>; break;
        case kZbListBox: ops.construct = strictConstruct<kZbListBox>; break;
        case kZbPFListBox: ops.construct = strictConstruct<kZbPFListBox>; break;
        case kZbMListBox: ops.construct = strictConstruct<kZbMListBox>; break;
        case kZbMatrix: ops.construct = strictConstruct<kZbMatrix>; break;
        default: ops.construct = strictConstruct<kZbSelection>; break;
      }
      zbRegisterKind(kind, ops);
    }
    zbitemcom().hooks.startupBuild = startupStandIn;
    zbitemcom().hooks.startupAttrib = startupAttribute;
    gStartupAttributes.clear();
    ZbNumberFormats();
    ZbMenuSetDescription(ZbMenuDescription());
    try {
      bar_ = ZbMenuParse(mainWindow_);
    } catch (const ProcessExit& e) {
      exitCode_ = e.code;
    }
  }

  // The dialog that the named block placed.
  ZbMenuItem* dialog(const std::string& name) {
    ZbMenuItem* d = ZbDialogByName(name);
    EXPECT_NE(d, nullptr) << name;
    return d;
  }

  // Follows labels down from ITEM; "<FinalButtons>" stands for the first
  // FinalButtons child.
  static ZbMenuItem* find(ZbMenuItem* item, const std::vector<std::string>& path) {
    for (const std::string& step : path) {
      ZbMenuItem* next = nullptr;
      for (ZbMenuItem* c : children(item)) {
        const bool hit = step == "<FinalButtons>" ? c->kind == kZbFinalButtons : label(c) == step;
        if (hit) {
          next = c;
          break;
        }
      }
      if (next == nullptr) return nullptr;
      item = next;
    }
    return item;
  }

  ZbMenuItem* menu(const std::vector<std::string>& path) { return find(bar_, path); }

  // Whether the user can reach ITEM: it and everything above it up to the
  // menu bar exist in the current states and are not greyed.
  static bool reachable(const ZbMenuItem* item) {
    for (; item != nullptr && item->kind != kZbMenuBar; item = item->parent)
      if (!ZbMenuItemIsAvailable(item)) return false;
    return item != nullptr;
  }

  static void setAppStates(std::initializer_list<const char*> names) {
    std::vector<MaybeText> v;
    for (const char* n : names) v.emplace_back(n);
    ZbSetAppStates(static_cast<int>(v.size()), v, nullptr);
  }

  ZbMenuItem* bar_ = nullptr;
  std::optional<int> exitCode_;
};

TEST_F(MenuDescriptionTest, StartUpItemListsAndBarsComeInOrder) {
  ASSERT_EQ(exitCode_, std::nullopt) << err() << out();
  ASSERT_NE(bar_, nullptr);
  EXPECT_EQ(root_->rootName, "LISKAVOR");
  EXPECT_EQ(root_->rootDbs, 1);
  EXPECT_EQ(gStartupAttributes,
            (std::vector<std::string>{"ActTxt=Initiate", "CbkUpd=PCINIT", "CbkAcc=PCINIT", kUpperCaseSeen}));

  // Root: the main window, the start-up item, then the 21 lists.
  std::vector<ZbMenuItem*> top = children(root_);
  ASSERT_EQ(top.size(), 2u + 21u);
  EXPECT_EQ(top[0], mainWindow_);
  EXPECT_EQ(label(top[1]), "start-up");
  const std::vector<std::string> idents = {
      "WaveSpec", "WaveStat", "WaveScat", "WaveSpr", "WaveSprN", "WaveDirec", "WaveDirD",
      "SNCurve", "SNCuser", "SNCrvABS", "SNCrvAPI", "SNCrvKELOld", "SNCrvKEL2010M512", "SNCrvKEL2010N614",
      "SNCrvDOE", "SNCrvHSE", "SNCrvNO", "SNCrvNS", "SNCrvAll", "SNCurveNew", "FroudeList"};
  for (std::size_t i = 0; i < idents.size(); ++i) {
    const ZbMenuItem* list = top[2 + i];
    SCOPED_TRACE(idents[i]);
    EXPECT_EQ(list->kind, kZbDefineList);
    EXPECT_EQ(first(list->ident), idents[i]);
    const bool froude = idents[i] == "FroudeList";
    EXPECT_EQ(list->actTxt, froude ? "Froude" : idents[i]);
    EXPECT_EQ(list->cbkFil, froude ? "PCLSTF" : "MOCLST");
  }

  // One menu bar: the Debug menu of the first MenuBar entry, then the main
  // bar's entries, which continue the same bar.
  std::vector<std::string> entries;
  for (ZbMenuItem* c : children(bar_)) entries.push_back(label(c));
  EXPECT_EQ(entries, (std::vector<std::string>{"Debug", "File", "Assign", "Change", "Create", "Define", "Delete",
                                               "Display", "Plot", "Print", "Run", "Select", "Set", "Exit"}));
  EXPECT_EQ(texts(bar_->prompt), std::vector<std::string>{"# "});
  EXPECT_EQ(bar_->setState, "Freq");
  EXPECT_EQ(menu({"Debug"})->obsolete, 1);
  EXPECT_EQ(menu({"Plot"})->line, 1);
  EXPECT_EQ(menu({"Exit"})->line, 1);
  EXPECT_EQ(menu({"File", "Plot"})->line, 0);
  EXPECT_EQ(texts(menu({"File", "Plot"})->jnlReplace), std::vector<std::string>{"PLOT"});
}

TEST_F(MenuDescriptionTest, TemplatesFollowTheBarsAndEachPlacesItsDialog) {
  ASSERT_EQ(exitCode_, std::nullopt) << err();
  // The text's own order: DebugCbk between the two MenuBar entries, the
  // 105 further templates after the main bar.
  const std::vector<std::string> lines = fileLines();
  std::vector<std::string> blocks;
  std::vector<std::size_t> blockLines, barLines;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.rfind("MenuBar", 0) == 0) barLines.push_back(i);
    if (!l.empty() && l.back() == ':' && l.find(' ') == std::string::npos) {
      blocks.push_back(l.substr(0, l.size() - 1));
      blockLines.push_back(i);
    }
  }
  ASSERT_EQ(barLines.size(), 2u);
  ASSERT_EQ(blocks.size(), 106u);
  EXPECT_EQ(blocks[0], "DebugCbk");
  EXPECT_GT(blockLines[0], barLines[0]);
  EXPECT_LT(blockLines[0], barLines[1]);
  EXPECT_GT(blockLines[1], barLines[1]);
  EXPECT_EQ(std::set<std::string>(blocks.begin(), blocks.end()).size(), blocks.size()) << "a name used twice";
  for (const std::string& name : blocks) {
    ZbMenuItem* d = dialog(name);
    if (d != nullptr) {
      EXPECT_EQ(d->kind, kZbDialogBox) << name;
    }
  }
}

TEST_F(MenuDescriptionTest, ItemsSendTheirActionTextsToTheirRoutines) {
  ASSERT_EQ(exitCode_, std::nullopt) << err();
  enum Slot { kAcc, kFil, kUpd };
  struct Case {
    const char* dialog;  // a template, or null for a path from the menu bar
    std::vector<std::string> path;
    const char* action;
    Slot slot;
    const char* routine;
  };
  const std::vector<Case> cases = {
      {"RSCreLTF", {"Response Variable"}, "Cre+LTF+RNm", kFil, "PCCREF"},
      {"RSChaLTF", {"Response Variable"}, "Cha+LTF+RNm", kFil, "PCCREF"},
      {"RSCreLTR", {"Type of Long term Response", "No Weibull-fit", "Response Variable"}, "Cre+LTR+RNW", kFil,
       "PCCREF"},
      {"RSCreLTR", {}, "Cre+LTR", kUpd, "PCCREF"},
      {"RSCreLTR", {"<FinalButtons>"}, "Cre+LTR", kAcc, "PCCREF"},
      {"RSCreRVar", {"Name"}, "Cre+RVa+Nam", kAcc, "PCCREF"},
      {"RSChaMat", {"Matrix Type", "Restoring", "Element (ij)"}, "Cha+Mat+REl", kFil, "PCCHAF"},
      {"RSAssSpcDir", {"Wave Direction"}, "Ass+SPC+Dir", kUpd, "PCASSC"},
      {"RSDefPres", {"<FinalButtons>"}, "Def+Pre", kAcc, "PCDEFF"},
      {"RSDelRCS", {"Response Co Spectrum"}, "Del+RCS+Num", kFil, "PCDELF"},
      {"RSDelLTRRVar", {"<FinalButtons>"}, "Del+LTR+RVa", kAcc, "PCDELF"},
      {"Read", {}, "Fil+Rea", kUpd, "PCREAD"},
      {"RSRunEqu", {"<FinalButtons>"}, "Run+Equ", kAcc, "PCRUNF"},
      {"RSSelDat", {"Data Set or Body Name"}, "Sel+Dat+Nam", kFil, "PCSELF"},
      {"RSDisLTRRVar", {"Body"}, "Dis+LTR+RVa+Bdy", kFil, "PCDISF"},
      {"RSDisLTRSlam", {"Specific Point"}, "Dis+LTR+Sla+SPL", kFil, "PCDISF"},
      {"RSDisMatTotD", {"Element (ij)"}, "Dis+Mat+Tot+Ele", kFil, "PCDISF"},
      {"RSPriSTS", {"Input type", "Sea State Duration and Probability of Exceedance", "Response Spectrum"},
       "Pri+STS+RfDP", kFil, "PCPRIF"},
      {"RSPriRSpc", {"Auto Spectrum", "Dump Spectrum", "Reference Number"}, "Pri+RSp+SNm", kFil, "PCPRIF"},
      {"MOCreWavSta", {"Type", "ISSC Scatter Diagram", "<FinalButtons>"}, "Cre+WSt+ISS", kAcc, "MOCCRE"},
      {"MOPriSNcrvLt", {"Select", "KEL", "Select", "Older", "<FinalButtons>"}, "Pri+SNG", kAcc, "MOCPRI"},
      {"MODisSNcrvLt", {"Select", "ALL", "<FinalButtons>"}, "Dis+SNG", kAcc, "MOCDIS"},
      {"MOAssWavSpr", {"Wave Statistics"}, "Ass+WSF+Sta", kUpd, "MOCASS"},
      {"MODelWavSpr", {"<FinalButtons>"}, "Del+Spr", kAcc, "MOCDEL"},
      {"SetDisp", {"Device"}, "Set+Dis+Dev", kFil, "RACSET"},
      {"SetGHist", {}, "Set+Gra+His", kUpd, "RACSET"},
      {"SetGZAxis", {"<FinalButtons>"}, "Set+Gra+Zax", kAcc, "RACSET"},
      {"DebugCbk", {}, "Dbg+Cbk", kUpd, "ZbDebugCbkCbk"},
      {nullptr, {"Set"}, "Set", kUpd, "RACSET"},
      {nullptr, {"Set", "Graph"}, "Set+Gra", kUpd, "RACSET"},
      {nullptr, {"File", "Exit"}, "Fil+Exit", kAcc, "PCEXIT"},
      {nullptr, {"Exit"}, "Fil+Exit", kAcc, "PCEXIT"},
      {nullptr, {"Plot"}, "Plo", kAcc, "PCPLOT"},
      {nullptr, {"Display", "Refresh"}, "Dis+Ref", kAcc, "PCPLOT"},
      {nullptr, {"Print", "Overview", "Workability Analysis"}, "Pri+Ovv+Wor", kAcc, "PCPRIF"},
      {nullptr, {"Print", "Matrix", "Viscous Damping"}, "Pri+Mat+Vis", kAcc, "PCPRIF"},
      {nullptr, {"Debug", "Hidden"}, "Dbg+Hid", kAcc, "ZbDebugVisCbk"},
  };
  for (const Case& c : cases) {
    const std::string where = (c.dialog ? std::string(c.dialog) : std::string("menu bar")) + " " +
                              (c.path.empty() ? std::string() : c.path.back());
    SCOPED_TRACE(where);
    ZbMenuItem* item = c.dialog ? find(dialog(c.dialog), c.path) : menu(c.path);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(actionText(item), c.action);
    const MaybeText& routine = c.slot == kAcc ? item->cbkAcc : c.slot == kFil ? item->cbkFil : item->cbkUpd;
    EXPECT_EQ(routine, c.routine);
  }
}

TEST_F(MenuDescriptionTest, EveryCallbackNamesARoutineOfTheProgram) {
  ASSERT_EQ(exitCode_, std::nullopt) << err();
  std::set<std::string> used = {"PCINIT"};  // the start-up item's, kept by the start-up dialog
  std::vector<ZbMenuItem*> todo = {root_};
  while (!todo.empty()) {
    ZbMenuItem* item = todo.back();
    todo.pop_back();
    for (const MaybeText* cbk : {&item->cbkAcc, &item->cbkFil, &item->cbkUpd, &item->cbkHlp, &item->cbkPck,
                                 &item->cbkEch})
      if (*cbk) used.insert(**cbk);
    for (ZbMenuItem* c : children(item)) todo.push_back(c);
  }
  const std::set<std::string> routines = {"PCINIT", "PCEXIT", "PCREAD", "PCPLOT", "PCCREF", "PCCHAF",
                                          "PCDEFF", "PCDELF", "PCDISF", "PCPRIF", "PCRUNF", "PCSELF",
                                          "PCLSTF", "PCASSC", "RACSET", "MOCASS", "MOCCRE", "MOCDEL",
                                          "MOCDIS", "MOCPRI", "MOCLST", "ZbDebugVisCbk", "ZbDebugCbkCbk"};
  EXPECT_EQ(used, routines);
}

TEST_F(MenuDescriptionTest, ToolButtonsOpenTheSetDialogsThemselves) {
  ASSERT_EQ(exitCode_, std::nullopt) << err();
  const std::vector<std::pair<std::string, std::string>> display = {
      {"Company", "SetCmpNam"}, {"Title", "SetTitle"},     {"Plot", "SetPlot"},      {"Display", "SetDisp"},
      {"Drawing", "SetDraw"},   {"Lines", "SetGLineOp"},   {"X axis", "SetGXAxis"}, {"Y axis", "SetGYAxis"}};
  for (const char* name : {"MODisSNcurv", "MODisWSpc", "MODisWSpr"}) {
    std::vector<ZbMenuItem*> items = children(dialog(name));
    ASSERT_GT(items.size(), display.size()) << name;
    for (std::size_t i = 0; i < display.size(); ++i) {
      SCOPED_TRACE(std::string(name) + " " + display[i].first);
      EXPECT_EQ(items[i]->kind, kZbPushButton);
      EXPECT_EQ(label(items[i]), display[i].first);
      EXPECT_EQ(ZbMenuItemGetJumpTarget(items[i]), dialog(display[i].second));
    }
  }
  for (const char* name : {"MOPriSNcurv", "MOPriSNcrvLt", "MOPriWSta", "MOPriWSpc", "MOPriWSpr"}) {
    ZbMenuItem* button = dialog(name)->firstChild;
    SCOPED_TRACE(name);
    EXPECT_EQ(label(button), "Print");
    EXPECT_EQ(ZbMenuItemGetJumpTarget(button), dialog("SetPrint"));
  }
}

TEST_F(MenuDescriptionTest, ListItemsTakeTheirEntriesFromTheNamedLists) {
  ASSERT_EQ(exitCode_, std::nullopt) << err();
  struct Case {
    const char* dialog;
    std::vector<std::string> path;
    const char* list;
  };
  const std::vector<Case> cases = {
      {"RSCreLTF", {"SN curve"}, "SNCurve"},
      {"RSCreWSpec", {"Spectrum Type", "General Gamma", "Single or Full Range", "Scatter Diagram",
                      "Wave Scatter Diagram"}, "WaveScat"},
      {"RSChaRVar", {"Type of change", "Data", "Froude Number"}, "FroudeList"},
      {"MOChaSNcurv", {"SN curve name"}, "SNCuser"},
      {"MODisSNcrvLt", {"Select", "KEL", "Select", "TN-61.4-2010", "SN curve name"}, "SNCrvKEL2010N614"},
      {"MOAssIndWav", {"Wave Direction"}, "WaveDirD"},
      {"RSDisSFD", {"Froude number"}, "FroudeList"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + " " + c.path.back());
    const auto* item = dynamic_cast<const StrictListItem*>(find(dialog(c.dialog), c.path));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->lists, std::vector<std::string>{c.list});
  }
  // The three other scatter-diagram lists of the spectrum dialog name none.
  for (const char* type : {"JONSWAP", "Pierson Moskowitz"}) {
    const auto* item = dynamic_cast<const StrictListItem*>(find(
        dialog("RSCreWSpec"), {"Spectrum Type", type, "Single or Full Range", "Scatter Diagram", "Wave Scatter Diagram"}));
    ASSERT_NE(item, nullptr) << type;
    EXPECT_TRUE(item->lists.empty()) << type;
  }
}

TEST_F(MenuDescriptionTest, ListsOfSpreadingFunctionsStartAtNone) {
  // "NONE", a long-crested sea, is chosen when a dialog that offers the
  // spreading functions opens: the create dialogs' update routine puts it,
  // these two dialogs have it as the list's default (the list sorts its
  // names, so its first one is not always NONE).
  for (const char* name : {"RSPri2ST", "MOAssWavSpr"}) {
    SCOPED_TRACE(name);
    const auto* item = dynamic_cast<const StrictListItem*>(find(dialog(name), {"Wave Spreading"}));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->lists, std::vector<std::string>{"WaveSprN"});
    EXPECT_EQ(first(item->defaults), "NONE");
  }
}

TEST_F(MenuDescriptionTest, InputFieldsCarryTheirLimits) {
  ASSERT_EQ(exitCode_, std::nullopt) << err();
  struct Case {
    const char* dialog;
    std::vector<std::string> path;
    int lowerKind;
    double lower;
    int upperKind;
    double upper;  // unused without an upper bound
    int length;    // 0: not given
    int width;
  };
  constexpr int kNone = kZbBoundNone;
  const std::vector<Case> cases = {
      {"RSCreSTR", {"Minimum Sequence No"}, kZbLowerClosed, 1, kNone, 0, 4, 4},
      {"RSCreSTR", {"Wave spectrum Prefix"}, kNone, 0, kNone, 0, 4, 4},
      {"RSDisSFD", {"Degree of freedom"}, kZbLowerClosed, 1, kZbUpperClosed, 6, 1, 1},
      {"RSDisLTRSFD", {"Probability Level"}, kZbLowerOpen, 0, kNone, 0, 0, 0},
      {"MODisWSpr", {"Space"}, kZbLowerOpen, 0, kZbUpperClosed, 90, 0, 0},
      {"MOPriWSpr", {"Space"}, kZbLowerOpen, 0, kZbUpperClosed, 90, 0, 0},
      {"MOAssWavDiP", {"Probability"}, kZbLowerClosed, 0, kZbUpperClosed, 1, 0, 0},
      {"MOAssSNTcorr", {"Thickness correction", "Arbitrary", "Exponent"}, kZbLowerOpen, 0, kZbUpperOpen, 1, 0, 14},
      {"MOCreSNcurv", {"SN curve name"}, kNone, 0, kNone, 0, 16, 16},
      {"MOCreSNcurv", {"Type of curve", "User", "Log cycles at end first segment (logN0)"}, kZbLowerClosed, 1,
       kZbUpperClosed, 20, 0, 12},
      {"SetDisp", {"Workstation Window", "Right Border"}, kZbLowerClosed, 1, kZbUpperClosed, 120, 5, 5},
      {"SetDisp", {"Workstation Window", "Top Border"}, kZbLowerClosed, 1, kZbUpperClosed, 100, 5, 5},
      {"SetGLineOp", {"Marker Type", "Line Number"}, kZbLowerClosed, 1, kZbUpperClosed, 20, 2, 2},
      {"SetPrint", {"Screen Height"}, kZbLowerClosed, 5, kNone, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + " " + c.path.back());
    ZbMenuItem* item = find(dialog(c.dialog), c.path);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->kind, kZbInputField);
    ZbAttrArg bounds;
    const bool hasBounds = ZbMenuItemGetAttrib(item, kZbAttrBounds, bounds) == 1 && bounds.bounds != nullptr &&
                           !bounds.bounds->empty();
    if (c.lowerKind == kNone && c.upperKind == kNone) {
      EXPECT_FALSE(hasBounds);
    } else {
      ASSERT_TRUE(hasBounds);
      ASSERT_EQ(bounds.bounds->size(), 1u);
      const ZbBoundsInterval& b = bounds.bounds->front();
      EXPECT_EQ(b.lowerKind, c.lowerKind);
      EXPECT_EQ(b.lower, c.lower);
      EXPECT_EQ(b.upperKind, c.upperKind);
      if (c.upperKind != kNone) {
        EXPECT_EQ(b.upper, c.upper);
      }
    }
    for (const auto& [attribute, expected] : {std::pair{kZbAttrLength, c.length}, std::pair{kZbAttrWidth, c.width}}) {
      if (expected == 0) continue;
      ZbAttrArg v;
      ASSERT_EQ(ZbMenuItemGetAttrib(item, attribute, v), 1);
      EXPECT_EQ(v.number, expected) << *ZbAttrName(attribute);
    }
  }
}

// Each form of an S-N curve keeps its description under an ident of its
// own, so that accepting one form never takes another form's text.
TEST_F(MenuDescriptionTest, SnCurveFormsHaveDescriptionsOfTheirOwn) {
  ASSERT_EQ(exitCode_, std::nullopt) << err();
  struct Case {
    const char* form;
    const char* ident;
  };
  for (const char* name : {"MOCreSNcurv", "MOChaSNcurv"}) {
    for (const Case& c : {Case{"User", "Descr"}, Case{"LogA", "SDescrL"}, Case{"Stochastic", "SDescr"}}) {
      SCOPED_TRACE(std::string(name) + " " + c.form);
      ZbMenuItem* item = find(dialog(name), {"Type of curve", c.form, "Description"});
      ASSERT_NE(item, nullptr);
      const NullableText ident = zbFirstText(item->ident);
      ASSERT_FALSE(ident.null());
      EXPECT_EQ(ident.view(), c.ident);
    }
  }
}

TEST_F(MenuDescriptionTest, EntriesNeedTheirStatesAndFlags) {
  ASSERT_EQ(exitCode_, std::nullopt) << err();
  // As after start-up: state "Freq", the three states the program always sets.
  ZbSetState("Freq", nullptr);
  setAppStates({"EquSolv", "SecStat", "Fatigue"});
  struct Case {
    const char* dialog;  // or null for a menu path
    std::vector<std::string> path;
    bool reachable;
  };
  const std::vector<Case> atStart = {
      {nullptr, {"File", "Open"}, false},
      {nullptr, {"Create", "Time Series Combination"}, false},
      {nullptr, {"Display", "Refresh"}, true},
      {"Read", {}, true},
      {"MOAssIndWav", {}, false},
      {"MOAssSNTcorr", {}, false},
      {"RSChaWSpecOld", {}, false},
      {"MODefRFpar", {}, false},
      {"RSDelLTRSlam", {}, false},
      {"RSDisLTRSlam", {}, false},
      {"MODisWSta", {}, false},
      {"RSCreLTF", {}, true},
      {"RSChaLTF", {}, true},
      {"RSDelLTF", {}, true},
      {"RSPriLTF", {}, true},
      {"RSPriSTF", {}, true},
      {"RSPri2ST", {}, true},
      {"RSRunEqu", {}, true},
      {"MOCreSNcurv", {}, true},
      {"MOChaSNcurv", {}, false},  // no S-N curve yet
      {"MODelSNcurv", {}, false},
      {"MODisSNcurv", {}, false},
      {"MOPriSNcrvLt", {}, false},
      {"RSCreLTR", {"Type of Long term Response", "Slamming"}, false},
      {"RSDisRVar", {"Order", "Second Order", "Type of display", "Contour"}, false},
      {"MODisSNcrvLt", {"Select", "KEL", "Select", "TN-61.4-2010"}, false},  // "Liskavor" not set yet
  };
  auto check = [&](const std::vector<Case>& cases, const char* when) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(when) + ": " + (c.dialog ? c.dialog : "menu") + " " +
                   (c.path.empty() ? std::string() : c.path.back()));
      ZbMenuItem* item = c.dialog ? find(dialog(c.dialog), c.path) : menu(c.path);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(reachable(item), c.reachable);
    }
  };
  check(atStart, "at start");

  std::vector<MaybeText> flag = {MaybeText("SNCurve")};
  ZbSetAppFlags(1, flag, nullptr);
  setAppStates({"Liskavor"});
  std::vector<MaybeText> fatigue = {MaybeText("Fatigue"), MaybeText("EquSolv")};
  ZbClrAppStates(2, fatigue, nullptr);
  check({{"MOChaSNcurv", {}, true},
         {"MODelSNcurv", {}, true},
         {"MODisSNcurv", {}, true},
         {"MOPriSNcrvLt", {}, true},
         {"MOAssSNTcorr", {}, false},
         {"MODisSNcrvLt", {"Select", "KEL", "Select", "TN-61.4-2010"}, true},
         {"RSCreLTF", {}, false},
         {"RSPriSTF", {}, false},
         {"RSRunEqu", {}, false},
         {"RSPri2ST", {}, true}},
        "with S-N curves, without fatigue");
}

}  // namespace
}  // namespace liskavor
