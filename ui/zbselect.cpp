/*
 * Changes a set of selected objects through named operations, each carried by a push button child,
 * which line mode can enter singly or as a group in parentheses. ZbSelectionInput takes one token
 * at a time and keeps its place in the item: the operation being entered, the one that bare
 * objects fall back to, and whether a group is open. Objects are passed on to a child item.
 * ZbSelectionPerform then activates the matching button and either readies the group for its next
 * operation or clears the state. Input, help and listings first rebuild the action labels from the
 * children, so they follow what is available at that moment.
 */
#include "ui/zbselect.h"
#include "ui/wiviews.h"

#include <algorithm>
#include <array>
#include <string>

#include "ui/zbactivate.h"
#include "ui/zbhelpout.h"
#include "ui/zbjournal.h"
#include "ui/zbkinds.h"
#include "ui/zblistkinds.h"
#include "ui/zboutput.h"
#include "ui/zbstate.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

// One operation a Selection can offer. takesObjects decides the flow: after such a name
// ZbSelectionInput waits for objects, while the others are performed at once, and
// ZbSelectionJournal writes the objects only for these.
struct ActionEntry {
  const char* name;
  int code;
  bool takesObjects;
  const char* tip;
};

// Entries are found by searching for a name or code, not by index, so their order is free: List
// (6) stands after Only (7). The names double as button labels, and isActionButton and buttonFor
// depend on that.
constexpr std::array<ActionEntry, 8> kActions = {{
    {"Clear", kZbSelClear, false, "Clear the selection"},
    {"Complement", kZbSelComplement, false, "Turn selection into complement"},
    {"Exclude", kZbSelExclude, true, "Exclude the specified objects"},
    {"Include", kZbSelInclude, true, "Include the specified objects"},
    {"Intersect", kZbSelIntersect, true, "Intersect with the specified objects"},
    {"Only", kZbSelOnly, true, "Select only the specified objects"},
    {"List", kZbSelList, true, "List the specified objects"},
    {"Undo", kZbSelUndo, false, "Undo the last modification"},
}};

const ActionEntry* entryByCode(int code) {
  for (const ActionEntry& e : kActions)
    if (e.code == code) return &e;
  return nullptr;
}

// anyCase serves labels handed in by the program through addButton. Labels read back from buttons
// are compared exactly, since addButton stores the table's own spelling.
const ActionEntry* entryByName(NullableText name, bool anyCase) {
  if (name.null()) return nullptr;
  for (const ActionEntry& e : kActions)
    if (anyCase ? LxStrEqualNoCase(e.name, name) : name.view() == e.name) return &e;
  return nullptr;
}

// Gives null for a null item as well as for another kind, so one test of the result covers both
// before the Selection's own fields are touched.
ZbSelectionItem* asSelection(ZbMenuItem* item) {
  return item != nullptr && item->kind == kZbSelection ? zbKindPart<ZbSelectionItem>(item) : nullptr;
}
const ZbSelectionItem* asSelection(const ZbMenuItem* item) {
  return item != nullptr && item->kind == kZbSelection ? zbKindPart<ZbSelectionItem>(item) : nullptr;
}

std::string upper(NullableText text) { return LxStrUpper(text).value_or(""); }

ZbMenuItem* newSelection(ZbMenuItem* parent, int /*valueType*/) {
  auto* item = zbItemAlloc<ZbSelectionItem>();
  if (parent != nullptr) ZbMenuItemAddChild(parent, item);
  ZbMenuItemInit(item, kZbSelection);
  return WiSelectionView(item);
}

// Takes over the labels as a separate list and the state of a group in progress. The fields
// activated and modified are not set here, and the children are not handled here either.
ZbMenuItem* copySelection(const ZbMenuItem* model, ZbMenuItem* newParent) {
  const auto* m = asSelection(model);
  if (m == nullptr) return nullptr;
  auto* item = asSelection(newSelection(newParent, 0));
  ZbMenuItemCopyCommon(model, item);
  item->posInp = m->posInp;
  item->lineFlag = m->lineFlag;
  item->actionLabels.reset(LxListDup(m->actionLabels.head()));
  item->defaultAction = m->defaultAction;
  item->current = m->current;
  item->restartPending = m->restartPending;
  item->inParentheses = m->inParentheses;
  return item;
}

// Makes the push button for one operation and notes its label. A name already in the list counts
// as success and adds no second button; an unknown name is reported and gives false.
bool addButton(ZbSelectionItem* sel, NullableText name) {
  if (LxListFind(sel->actionLabels.head(), name, 0) != nullptr) return true;
  // The program may write INCLUDE or include; from here on e->name is used for label, ident and
  // action text, so that later exact comparisons find the button.
  const ActionEntry* e = entryByName(name, true);
  if (e == nullptr) {
    ZbOutAppend("Illegal Action label: " + std::string(name.null() ? "" : name.view()) + "   in Selection item\n");
    ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
    return false;
  }
  if (sel->actionLabels.head() == nullptr) sel->actionLabels.reset(LxListNodeNewText(e->name));
  else LxListInsertAfter(LxListLast(sel->actionLabels.head()), e->name);
  ZbMenuItem* button = ZbMenuItemNew(sel, kZbPushButton, 0);
  if (button == nullptr) return false;
  // The button starts with the Selection's conditions and callbacks as they are at this moment.
  // The lists are duplicated because each item owns its own.
  button->ifFlag.reset(LxListDup(sel->ifFlag.head()));
  button->ifState.reset(LxListDup(sel->ifState.head()));
  button->ifAppState.reset(LxListDup(sel->ifAppState.head()));
  button->actTxt = std::string("+") + e->name;
  button->ident.reset(LxListNodeNewText(e->name));
  button->label.reset(LxListNodeNewText(e->name));
  button->tip = std::string(e->tip);
  button->noLog = e->code == kZbSelList ? 1 : sel->noLog;
  button->validate = sel->validate;
  button->init = sel->init;
  button->cbkAcc = sel->cbkAcc;
  button->cbkUpd = sel->cbkUpd;
  return true;
}

int setSelection(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  auto* sel = asSelection(item);
  if (sel == nullptr) return 0;
  switch (attribute) {
    case kZbAttrAction: {
      bool all = true;
      // addButton stands before "&& all" so that it still runs after a failure: with one bad label
      // among three, the two good buttons are made and the result is 0.
      for (const LxTextNode* n = value.list; n != nullptr; n = n->next) all = addButton(sel, n->text) && all;
      return all ? 1 : 0;
    }
    case kZbAttrLine: sel->lineFlag = value.number; return 1;
    case kZbAttrPosInp:
      // Without a position the old one stays, and the call still reports success.
      if (value.pos) sel->posInp = *value.pos;
      return 1;
    case kZbAttrDefault: return 0;
    default: return ZbMenuItemSetCommon(item, attribute, value);
  }
}

int getSelection(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  auto* sel = asSelection(item);
  if (sel == nullptr || !zbKindAccepts(item->kind, attribute)) return 0;
  value = ZbAttrArg();
  switch (attribute) {
    // The list still belongs to the Selection: the pointer is good only until the labels are
    // rebuilt, which ZbSelectionActions does on every input, help or listing call.
    case kZbAttrAction: value.list = sel->actionLabels.head(); return 1;
    case kZbAttrLine: value.number = sel->lineFlag; return 1;
    case kZbAttrPosInp: value.pos = sel->posInp; return 1;
    case kZbAttrDefault: return 0;
    default: return ZbMenuItemGetCommon(item, attribute, value);
  }
}

// Ends a group or a single operation. Dropping the defaults also removes the ")" that an open
// group puts there; otherwise an empty answer to the next selection would be read as a closing
// parenthesis.
void resetState(ZbSelectionItem* sel) {
  sel->defaults.reset();
  sel->inParentheses = 0;
  sel->current = 0;
  sel->defaultAction = 0;
  sel->modified = 0;
  sel->restartPending = 0;
}

// The label must match the table exactly, so other push buttons may be children of a Selection
// without being taken for operations.
bool isActionButton(const ZbMenuItem* c) {
  return c->kind == kZbPushButton && entryByName(zbLabelText(c), false) != nullptr;
}

ZbMenuItem* buttonFor(ZbSelectionItem* sel, int code) {
  const ActionEntry* e = entryByCode(code);
  if (e == nullptr) return nullptr;
  for (ZbMenuItem* c = sel->firstChild; c != nullptr; c = c->nextSibling)
    if (c->kind == kZbPushButton && LxStrEqual(zbLabelText(c), e->name)) return c;
  return nullptr;
}

// Shows the values after a List operation, using the two application items ShowThese and
// ShowSelect. It prints nothing if either cannot be read or their counts differ, since marks and
// values belong together by index.
void showAvailable() {
  LxTextArray these;
  int count = 0;
  if (ZbAiGetTvc("ShowThese", these, count) != kXsOk) return;
  std::vector<int> marks;
  int selected = 0;
  if (ZbAiGetIvc("ShowSelect", marks, selected) != kXsOk || selected != count) return;
  // The reported count is cut to the real sizes of both arrays so that the loop cannot index past
  // either. Values A and B with marks 1 and 0 are then shown as (A) and B.
  count = std::min(count, static_cast<int>(std::min(these.size(), marks.size())));
  LxTextArray shown;
  for (int k = 0; k < count; ++k) {
    const std::string text = these[static_cast<std::size_t>(k)].value_or("");
    shown.push_back(marks[static_cast<std::size_t>(k)] != 0 ? "(" + text + ")" : text);
  }
  ZbOutAppend("Available values (selected values are shown ");
  ZbOutAppend("in parentheses):\n");
  ZbLineNoMatch(shown, nullptr);
  ZbOutFlush(kZbChannelInformation, kZbOwnerNoWindow);
}

// The action labels that a typed text names: exactly one, several
// (ambiguous) or none.
int matchLabel(ZbSelectionItem* sel, NullableText text, MaybeText& label) {
  const LxTextNode* labels = sel->actionLabels.head();
  // With a wildcard each label is tried and label keeps the last hit, so it is meaningful only
  // when the result is 1. The pattern *clude hits both Exclude and Include and gives 2.
  if (LxHasWildcard(text)) {
    int found = 0;
    for (const LxTextNode* n = labels; n != nullptr; n = n->next) {
      if (!LxWildMatch(text, n->text, 0)) continue;
      ++found;
      label = n->text;
    }
    return found;
  }
  const int k = LxListAbbrevMatch(labels, text);
  // The ambiguous code is tested before the negative check, so that it is not mistaken for "no
  // match". The 2 merely means more than one.
  if (k == kLxAmbiguous) return 2;
  if (k < 0) return 0;
  label = LxListNth(labels, k).copy();
  return 1;
}

}  // namespace

void zbSelectionRegister() {
  // The four functions are passed by position: create, copy, set attribute, get attribute.
  zbRegisterKind(kZbSelection, {newSelection, copySelection, setSelection, getSelection});
}

int ZbSelectionActionCode(NullableText name) {
  const ActionEntry* e = entryByName(name, false);
  return e != nullptr ? e->code : 0;
}

// Rebuilds the label list from the buttons that can be used now. If there are none the list
// becomes empty, and ZbSelectionInput then refuses typed words.
void ZbSelectionActions(ZbMenuItem* item) {
  auto* sel = asSelection(item);
  if (sel == nullptr) return;
  LxTextNode* head = nullptr;
  LxTextNode* last = nullptr;
  // The walk stops at the first child that is not an action button, so action buttons must come
  // before the objects child to be offered in line mode.
  for (ZbMenuItem* c = item->firstChild; c != nullptr && isActionButton(c); c = c->nextSibling) {
    if (!ZbMenuItemIsAvailable(c)) continue;
    last = last == nullptr ? (head = LxListNodeNewText(zbLabelText(c))) : LxListInsertAfter(last, zbLabelText(c));
  }
  sel->actionLabels.reset(head);
}

// Appends the lines for one action, padded so that the explanations start in the same column. An
// unknown code adds nothing.
void ZbSelectionActionHelp(bool upperForm, int code, int defaultCode, LxTextArray& lines) {
  switch (code) {
    case kZbSelClear:
      lines.push_back(std::string(upperForm ? "CLEAR" : "Clear") + "                Clear the current selection.");
      break;
    case kZbSelComplement:
      lines.push_back(std::string(upperForm ? "COMPLEMENT" : "Complement") +
                      "           Change the current selection to the complementary");
      lines.push_back(upperForm ? "                     set. This does not change the default action."
                                : "                     set.");
      break;
    case kZbSelExclude:
      lines.push_back(std::string(upperForm ? "EXCLUDE" : "Exclude") +
                      "   <objects>  Exclude <objects> from the current selection.");
      break;
    case kZbSelInclude:
      lines.push_back(std::string(upperForm ? "INCLUDE" : "Include") +
                      "   <objects>  Include <objects> in the current selection.");
      break;
    case kZbSelIntersect:
      lines.push_back(std::string(upperForm ? "INTERSECT" : "Intersect") +
                      " <objects>  Intersect the current selection with <objects>.");
      break;
    case kZbSelList:
      lines.push_back(std::string(upperForm ? "LIST" : "List") + "      <objects>  List the status of <objects>.");
      break;
    case kZbSelOnly:
      lines.push_back(std::string(upperForm ? "ONLY" : "Only") + "      <objects>  Set the current selection to <objects>.");
      break;
    case kZbSelUndo:
      lines.push_back(std::string(upperForm ? "UNDO" : "Undo") +
                      "                 Undo the last modification of the selection.");
      if (upperForm) lines.push_back("                     This does not change the default action.");
      break;
    default: return;
  }
  // The default action gets a second entry without its name, because bare objects select it. With
  // code and defaultCode both Include, the INCLUDE line is followed by one that starts with
  // <objects>. Clear, Complement and Undo take no objects and have no such entry.
  if (code != defaultCode) return;
  switch (code) {
    case kZbSelExclude: lines.push_back("<objects>            Exclude <objects> from the current selection."); break;
    case kZbSelInclude: lines.push_back("<objects>            Include <objects> in the current selection."); break;
    case kZbSelIntersect: lines.push_back("<objects>            Intersect the current selection with <objects>."); break;
    case kZbSelList: lines.push_back("<objects>            List the status of <objects>."); break;
    case kZbSelOnly: lines.push_back("<objects>            Set the current selection to <objects>."); break;
    default: break;
  }
}

ZbMenuItem* zbSelectionObjects(ZbMenuItem* item) {
  if (item == nullptr) return nullptr;
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling)
    if (!isActionButton(c) && ZbLineSelectable(c)) return c;
  return nullptr;
}

ZbMenuItem* ZbSelectionInput(ZbMenuItem* item, ZbLineToken& token, int& result) {
  result = kZbInputRefused;
  auto* sel = asSelection(item);
  if (sel == nullptr) return item;
  // Labels are rebuilt for each token, since an operation may have changed which buttons are
  // available. It also guarantees that every label below is spelled as in the table.
  ZbSelectionActions(item);
  // ZbSelectionPerform sets this flag when an operation inside a group has ended. The mark is
  // opened once, with the first token that follows.
  if (sel->restartPending != 0) {
    if (sel->defaultAction == kZbSelList) ZbJnlDrop(-1);
    // A group mark without text: it bounds what a later drop takes back
    // and is not written as a word of its own.
    ZbJnlLogOpen(item);
    sel->restartPending = 0;
  }
  const bool groupOpen = sel->inParentheses != 0;
  std::string text = token.value.value_or(token.typed.value_or(""));
  switch (token.type) {
    case kZbTokDefault:
    case kZbTokDefaults:
      // In an open group the default is ")", so the token is turned into a typed closing
      // parenthesis. Otherwise the text is emptied and the default is left to the objects child.
      if (LxStrEqual(zbFirstText(item->defaults), ")")) {
        token.typed = std::string(")");
        text = ")";
      } else {
        text.clear();
      }
      break;
    case kZbTokAbort:
      // The journal must not keep a half-entered group: an operation still waiting for objects is
      // taken back, then the group is closed and written. The result 0 leaves the abort itself to
      // the interpreter.
      if (groupOpen) {
        if (sel->current != 0) ZbJnlDrop(-1);
        ZbJnlLog(kZbTokClose, ")", item);
        ZbJnlWriteCommand(0, 0);
      }
      resetState(sel);
      result = 0;
      return item;
    case kZbTokLoopLevel:
      // Steps back one stage at a time: first an action still waiting for objects is given up and
      // the group stays open; with none waiting, the token itself is rewritten as ")" for the
      // caller. Outside a group the selection ends.
      if (groupOpen && sel->current != 0) {
        ZbJnlDrop(-1);
        sel->current = 0;
        result = kZbInputMore;
      } else if (groupOpen) {
        token.type = kZbTokClose;
        token.value = std::string(")");
        token.typed = std::string(")");
        result = kZbInputMore;
      } else {
        resetState(sel);
        result = kZbInputDone;
      }
      return item;
    default: break;
  }
  // A default token that became ")" above has text and is therefore not a default here, which lets
  // it reach the closing branch.
  const bool isDefault = zbIsDefaultToken(token) && text.empty();
  // A token of type kZbTokText is taken as data, so a parenthesis in it does not open a group. A
  // group can only be opened before the first action or object; a second "(" is reported and
  // ignored.
  if (!isDefault && token.type != kZbTokText && text == "(") {
    if (groupOpen) {
      ZbOutAppend("Repeated use of selection start: ( ignored.\n");
      ZbOutFlush(kZbChannelInformation, kZbOwnerNoWindow);
      result = kZbInputMore;
    } else if (sel->current != 0 || sel->defaultAction != 0) {
      ZbOutAppend("Selection start: ( cannot be set after first input.\n");
      ZbOutFlush(kZbChannelWarning, kZbOwnerNoWindow);
      result = kZbInputRefused;
    } else {
      sel->inParentheses = 1;
      // From now on an empty answer closes the group; ZbSelectionDefault shows the same ")".
      item->defaults.reset(LxListNodeNewText(")"));
      result = kZbInputMore;
    }
    return item;
  }
  if (!isDefault && token.type != kZbTokText && text == ")") {
    resetState(sel);
    result = kZbInputDone;
    return item;
  }
  // Actions are tried before objects, so a word that fits both an action and an object is read as
  // the action.
  if (!isDefault && sel->actionLabels.head() != nullptr) {
    MaybeText label;
    const int found = matchLabel(sel, text, label);
    if (found > 1) {
      ZbOutAppend("Ambiguous input: " + text + "\n");
      return item;
    }
    if (found == 1) {
      // The lookup cannot fail, because the labels come from buttons that isActionButton accepted.
      const ActionEntry* e = entryByName(label, false);
      sel->current = e->code;
      // An abbreviation or pattern is replaced by the full upper-case name, so the caller sees the
      // word that was meant.
      token.typed = upper(e->name);
      if (e->takesObjects) {
        sel->defaultAction = e->code;
        result = kZbInputMore;
        return item;
      }
      ZbSelectionPerform(item);
      // ZbSelectionPerform has already cleared the state outside a group, so the single operation
      // is finished. Inside one, bare objects may follow: after "( CLEAR" they are included.
      if (sel->inParentheses != 0) {
        if (sel->defaultAction == 0) sel->defaultAction = kZbSelInclude;
        result = kZbInputMore;
      } else {
        result = kZbInputDone;
      }
      return item;
    }
  }
  if (sel->actionLabels.head() == nullptr && !isDefault) {
    ZbOutAppend("Input: " + zbShownWord(token.typed.value_or(text)) + " does not match alternative list\n");
    return item;
  }
  ZbMenuItem* objects = zbSelectionObjects(item);
  if (objects == nullptr) {
    ZbOutAppend("Input: " + zbShownWord(token.typed.value_or(text)) + " does not match alternative list\n");
    return item;
  }
  int status = kZbInputRefused;
  // The objects child may take the token only partly; any status but refused or done is reported
  // as kZbInputChild, so that input goes on in the returned item. A refusal leaves current and
  // defaultAction as they were.
  ZbMenuItem* taken = zbListKindInput(objects, token, status);
  result = status;
  if (status == kZbInputRefused) return taken;
  if (status != kZbInputDone) result = kZbInputChild;
  // Bare objects as first input mean Include. Setting current tells ZbSelectionPerform which
  // button to activate once the objects are complete.
  if (sel->defaultAction == 0) sel->defaultAction = kZbSelInclude;
  sel->current = sel->defaultAction;
  return taken;
}

// Activates the button of the current operation and settles the state for what follows. Status 0
// means done and 1 refused; without a matching button nothing is activated and the result is 0.
int ZbSelectionPerform(ZbMenuItem* item) {
  auto* sel = asSelection(item);
  if (sel == nullptr) return 0;
  int status = 0;
  // Only must not stay the default: in "( ONLY A" followed by B, a second Only would replace A, so
  // the default goes from 7 to 4 and B is added. After a refused operation this is not called, and
  // the next objects still go to Only.
  auto forgetOnly = [sel] {
    if (sel->defaultAction == kZbSelOnly || sel->defaultAction == kZbSelClear) sel->defaultAction = kZbSelInclude;
  };
  if (ZbMenuItem* button = buttonFor(sel, sel->current)) {
    status = ZbMenuItemActivate(true, button);
    if (status == 0) {
      // Set after the activation, so while the first operation's callbacks run ZbSelectionFirst
      // still answers true. List changes nothing and does not count.
      if (sel->current != kZbSelList) sel->modified = 1;
      // List operations are never journalled: the button says so.
      sel->noLog = button->noLog;
      if (sel->current == kZbSelList) showAvailable();
      forgetOnly();
    } else if (status == 1) {
      if (sel->inParentheses != 0) {
        // The group goes on without the refused operation.
        ZbJnlDrop(-1);
        status = 0;
      }
    } else {
      forgetOnly();
    }
  }
  // The operation is used up whatever its outcome. In a group the default action and modified live
  // on for the next one; outside, everything is cleared, even after a failure.
  sel->current = 0;
  if (sel->inParentheses != 0) {
    sel->restartPending = 1;
  } else {
    resetState(sel);
  }
  // The callbacks just run may have changed which actions are available.
  ZbSelectionActions(item);
  return status;
}

// True until an operation other than List has succeeded in the current group. It turns true again
// when the group ends, because resetState clears modified.
bool ZbSelectionFirst(const ZbMenuItem* item) {
  const auto* sel = asSelection(item);
  return sel != nullptr && sel->modified == 0;
}

bool ZbSelectionInParentheses(const ZbMenuItem* item) {
  const auto* sel = asSelection(item);
  return sel != nullptr && sel->inParentheses != 0;
}

// Remembers the operation chosen by button until ZbSelectionJournal writes it. A label outside the
// table stores 0.
void ZbSelectionActionActivated(ZbMenuItem* button) {
  if (button == nullptr) return;
  auto* sel = asSelection(button->parent);
  if (sel == nullptr) return;
  sel->activated = ZbSelectionActionCode(zbLabelText(button));
}

// Writes the remembered operation in the form line mode reads: code 4 gives INCLUDE and then the
// objects, code 1 just CLEAR. With nothing remembered an empty group "( )" is written. The memory
// is cleared, so each activation is written once.
void ZbSelectionJournal(ZbMenuItem* item) {
  auto* sel = asSelection(item);
  if (sel == nullptr) return;
  const ActionEntry* e = entryByCode(sel->activated);
  if (e == nullptr) {
    ZbJnlLog(kZbTokWord, "( )", item);
  } else {
    ZbJnlLog(kZbTokName, upper(e->name), item);
    if (e->takesObjects) zbListKindJournal(zbSelectionObjects(item));
  }
  sel->activated = 0;
}

// Lists all available actions whatever the word is; the word is used for the objects, and for the
// message when there are no actions.
void ZbSelectionListing(ZbMenuItem* item, NullableText word) {
  auto* sel = asSelection(item);
  if (sel == nullptr) return;
  ZbSelectionActions(item);
  if (sel->actionLabels.head() == nullptr) {
    if (!word.null()) ZbHelpLine("There is no item matching or starting with: " + std::string(word.view()));
  } else {
    LxTextArray words;
    for (const LxTextNode* n = sel->actionLabels.head(); n != nullptr; n = n->next) words.push_back(upper(n->text));
    ZbLineNoMatch(words, nullptr);
  }
  if (ZbMenuItem* objects = zbSelectionObjects(item)) {
    ZbOutAppend("  or\n");
    zbListKindListing(objects, word);
  }
}

void ZbSelectionHelp(ZbMenuItem* item, NullableText word) {
  auto* sel = asSelection(item);
  if (sel == nullptr) return;
  ZbSelectionActions(item);
  // The same fallback as in ZbSelectionInput, so the help marks the action that bare objects would
  // really get.
  const int defaultCode = sel->defaultAction != 0 ? sel->defaultAction : kZbSelInclude;
  LxTextArray lines;
  if (word.null()) {
    ZbHelpHeader(zbLabelText(item));
    for (const char* line : {"A selection in line mode is composed of one or more operations. If",
                             "more than one operation is required, the selection must be enclosed",
                             "in parantheses: ( )", "",
                             "A single operation consists of an action, usually followed by a set",
                             "of objects. The action need not be specified. The default action is",
                             "the previous action used, and is initially set to: Include",
                             "The legal operations are:", ""})
      ZbHelpLine(line);
    for (const LxTextNode* n = sel->actionLabels.head(); n != nullptr; n = n->next)
      ZbSelectionActionHelp(true, ZbSelectionActionCode(n->text), defaultCode, lines);
    for (const MaybeText& line : lines) ZbHelpLine(line);
    zbHelpClosing();
    return;
  }
  // A word may fit actions and objects alike, so the matching actions are explained first and the
  // objects child is then asked as well.
  for (const LxTextNode* n = sel->actionLabels.head(); n != nullptr; n = n->next)
    if (LxNameMatch(n->text, word)) ZbSelectionActionHelp(true, ZbSelectionActionCode(n->text), defaultCode, lines);
  for (const MaybeText& line : lines) ZbHelpLine(line);
  if (ZbMenuItem* objects = zbSelectionObjects(item)) zbListKindHelp(objects, word);
}

// The words that may come next: the parenthesis that fits the group state, the available actions,
// then what the objects child offers.
LxTextArray ZbSelectionAlternatives(ZbMenuItem* item) {
  auto* sel = asSelection(item);
  if (sel == nullptr) return {};
  ZbSelectionActions(item);
  LxTextArray words{std::string(sel->inParentheses != 0 ? ")" : "(")};
  for (const LxTextNode* n = sel->actionLabels.head(); n != nullptr; n = n->next) words.push_back(upper(n->text));
  if (ZbMenuItem* objects = zbSelectionObjects(item))
    for (MaybeText& w : zbListKindAlternatives(objects)) words.push_back(std::move(w));
  return words;
}

// Inside a group the default closes it; outside, the objects child supplies its own.
MaybeText ZbSelectionDefault(ZbMenuItem* item) {
  auto* sel = asSelection(item);
  if (sel == nullptr) return std::nullopt;
  if (sel->inParentheses != 0) return std::string(")");
  return zbListKindDefault(zbSelectionObjects(item));
}

}  // namespace liskavor
