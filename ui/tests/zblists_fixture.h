// Shared set-up of the list-kind tests: the line-mode fixture with the
// list kinds entered, DefineLists filled by a test routine from a table
// of names, and helpers that type a line at one item the way the
// interpreter does (each accepted token's journal form goes to the
// command log), so that what the journal would replay can be read back.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/tests/zbline_fixture.h"
#include "ui/zbdeflist.h"
#include "ui/zblistbox.h"
#include "ui/zblistkinds.h"
#include "ui/zbmatrix.h"
#include "ui/zbmlist.h"
#include "ui/zbselect.h"

namespace liskavor {

// Names the fill routine FILL leaves under an Ident; an Ident missing here
// gets no vector at all.
inline std::map<std::string, std::vector<std::string>>& fillNames() {
  static std::map<std::string, std::vector<std::string>> names;  // NOLINT: plain callback
  return names;
}

// Real numbers FILL leaves under an Ident (lists of type Real).
inline std::map<std::string, std::vector<float>>& fillReals() {
  static std::map<std::string, std::vector<float>> reals;  // NOLINT
  return reals;
}

// The Idents FILL was called for, in call order.
inline std::vector<std::string>& fillCalls() {
  static std::vector<std::string> calls;  // NOLINT
  return calls;
}

// The action text of a root DefineList is its ActTxt (= its Ident in these
// tests) followed by "+Fil".
inline void fillRoutine(std::string* action, int& status) {
  std::string ident = action != nullptr ? *action : "";
  ident = ident.substr(0, ident.find('+'));
  fillCalls().push_back(ident);
  status = 0;
  if (const auto reals = fillReals().find(ident); reals != fillReals().end()) {
    ZbAiPutRvc(ident, reals->second, static_cast<int>(reals->second.size()));
    // And their second texts, where fillNames holds them.
    const auto seconds = fillNames().find(zbSecondTextsIdent(ident));
    if (seconds == fillNames().end()) return;
    LxTextArray texts(seconds->second.begin(), seconds->second.end());
    ZbAiPutTvc(zbSecondTextsIdent(ident), texts, static_cast<int>(texts.size()));
    return;
  }
  const auto found = fillNames().find(ident);
  if (found == fillNames().end()) return;
  LxTextArray texts(found->second.begin(), found->second.end());
  ZbAiPutTvc(ident, texts, static_cast<int>(texts.size()));
}

class ListKindTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    zbListKindsRegister();
    fillNames().clear();
    fillReals().clear();
    fillCalls().clear();
    IvRegister(ivRoutine(&fillRoutine), "FILL", kIvConventionC);
    ZbNumberFormats();
    root_ = ZbMenuItemInit(zbItemAlloc<ZbMenuItem>(), kZbRoot);
    dialog_ = ZbMenuItemNew(root_, kZbDialogBox, 0);
  }

  static LxTextList texts(std::initializer_list<const char*> items) {
    LxTextNode* head = nullptr;
    LxTextNode* last = nullptr;
    for (const char* t : items) last = last == nullptr ? (head = LxListNodeNewText(t)) : LxListInsertAfter(last, t);
    return LxTextList(head);
  }

  static void setList(ZbMenuItem* item, int attribute, std::initializer_list<const char*> items) {
    LxTextList l = texts(items);
    ZbAttrArg v;
    v.list = l.head();
    ASSERT_EQ(ZbMenuItemSetAttrib(item, attribute, v), 1) << "attribute " << attribute;
  }

  static void setNumber(ZbMenuItem* item, int attribute, int number) {
    ZbAttrArg v;
    v.number = number;
    ASSERT_EQ(ZbMenuItemSetAttrib(item, attribute, v), 1) << "attribute " << attribute;
  }

  ZbMenuItem* defineList(const char* ident, int type = kZbText) {
    ZbMenuItem* list = ZbMenuItemNew(root_, kZbDefineList, 0);
    list->ident.reset(LxListNodeNewText(ident));
    list->actTxt = std::string(ident);
    list->cbkFil = std::string("FILL");
    setNumber(list, kZbAttrType, type);
    return list;
  }

  ZbMenuItem* item(int kind, const char* ident, const char* label = "Objects") {
    ZbMenuItem* it = ZbMenuItemNew(dialog_, kind, 0);
    it->ident.reset(LxListNodeNewText(ident));
    it->label.reset(LxListNodeNewText(label));
    return it;
  }

  // Alternatives of a list item without DefineLists: the vector the
  // application leaves under the item's Ident.
  static void loadAlternatives(ZbMenuItem* it, std::initializer_list<const char*> names) {
    ZbAiClear();
    LxTextArray a;
    for (const char* n : names) a.push_back(std::string(n));
    const ZbListPart* part = it->kind == kZbMListBox ? ZbMListBoxList(it) : ZbListBoxList(it);
    const int type = part != nullptr ? part->type : kZbText;
    ZbAiPutVecFromText(zbFirstText(it->ident), type, static_cast<int>(a.size()), &a);
    it->ops.vecAiToItem(it);
    ZbAiClear();
  }

  static std::vector<ZbLineToken> tokens(const std::string& line) {
    std::vector<ZbLineToken> out;
    std::size_t position = 0;
    for (;;) {
      ZbLineToken t = ZbLineScan(line, position);
      if (t.type == kZbTokEnd) break;
      out.push_back(t);
    }
    return out;
  }

  // Types LINE at IT: each token's result; an accepted token's journal
  // form goes to the command log as the interpreter puts it there. The
  // messages of refusals are in err().
  static std::vector<int> type(ZbMenuItem* it, const std::string& line) {
    std::vector<int> results;
    for (ZbLineToken t : tokens(line)) {
      int status = 0;
      zbListKindInput(it, t, status);
      results.push_back(status);
      if (status != kZbInputRefused && status != 0 && t.type != kZbTokEnd)
        ZbJnlLog(t.type, t.typed.value_or(t.value.value_or(":")), it);
    }
    return results;
  }

  // The command log as one line of words (what the journal would write).
  static std::string logged() {
    std::string line;
    for (const ZbJnlNode& node : zbjnlcom().log) {
      if (!node.text || node.text->empty()) continue;
      if (!line.empty()) line += ' ';
      line += *node.text;
    }
    return line;
  }

  static std::string joined(const LxTextArray& texts) {
    std::string out;
    for (const MaybeText& t : texts) {
      if (!out.empty()) out += ',';
      out += t.value_or("<none>");
    }
    return out;
  }

  ZbMenuItem* dialog_ = nullptr;
};

}  // namespace liskavor
