/*
 * Implements the multiple-selection list: its creation and attributes, its line-mode selection
 * language, listing, help and journal, and the exchange of the selection with the application's
 * data. Input works on marks, one number per alternative, and a commit turns the marks into the
 * selected names. ZbMListBoxInput takes one token at a time and answers refused, more or done,
 * while the action, the group stage and the parenthesis state wait in the box between tokens.
 * Outside parentheses one completed operation ends the input; inside, operations add up until the
 * selection is closed. Before an action is in force, the marks are rebuilt from the selected
 * names, which discards what an aborted input left behind.
 */
#include "ui/zbmlist.h"
#include "ui/wiviews.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <unordered_set>

#include "ui/zbactivate.h"
#include "ui/zbcbk.h"
#include "ui/zbhelpout.h"
#include "ui/zbjournal.h"
#include "ui/zboutput.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

// nameInput uses the index as its keyword number and reserves 3 for GROUP. The first letters
// differ, so a word can match no more than one of these.
constexpr const char* kActionKeywords[] = {"ONLY", "INCLUDE", "EXCLUDE"};

ZbMListBoxItem* asMList(ZbMenuItem* item) {
  return item != nullptr && item->kind == kZbMListBox ? zbKindPart<ZbMListBoxItem>(item) : nullptr;
}

bool xsWarn() { return zbvaluecom().ZbXsPrintLevel > 0; }

void warn(ZbMenuItem* item, const char* text) {
  ZbOutAppend(text);
  ZbOutNewlines(1);
  ZbOutFlush(kZbChannelWarning, item->controlWindow);
}

// Expects one of the full words in kActionKeywords; whatever is not ONLY or INCLUDE becomes
// EXCLUDE.
int keywordAction(std::string_view keyword) {
  if (keyword == "ONLY") return kZbMlOnly;
  if (keyword == "INCLUDE") return kZbMlInclude;
  return kZbMlExclude;
}

ZbMenuItem* newMList(ZbMenuItem* parent, int /*valueType*/) {
  auto* item = zbItemAlloc<ZbMListBoxItem>();
  if (parent != nullptr) ZbMenuItemAddChild(parent, item);
  ZbMenuItemInit(item, kZbMListBox);
  // Set after ZbMenuItemInit, so these three stand whatever the general initialisation puts there.
  item->ops.itemToAi = MListBoxItemToAi;
  item->ops.aiToItem = MListBoxAiToItem;
  item->ops.vecAiToItem = MListBoxVecAiToItem;
  WiMListBoxView(item);
  return item;
}

// Copies the settings, the selection and the current action, but not the marks or the group and
// parenthesis state. ZbMListBoxInput sizes the marks itself when it finds them different from the
// list.
ZbMenuItem* copyMList(const ZbMenuItem* model, ZbMenuItem* newParent) {
  const auto* m = zbKindPart<ZbMListBoxItem>(model);
  if (m == nullptr) return nullptr;
  auto* item = zbKindPart<ZbMListBoxItem>(newMList(newParent, 0));
  ZbMenuItemCopyCommon(model, item);
  ZbListPartCopy(const_cast<ZbMenuItem*>(model), m->part, item, item->part);
  item->selected = m->selected;
  item->current = m->current;
  item->defaultAction = m->defaultAction;
  item->required = m->required;
  return item;
}

// Words are applied in order and a later action replaces an earlier one: (ONLY, REQUIRED) makes
// ONLY the default but still demands an action. NONE leaves no default and demands one too. An
// unknown word gives 0, with the words before it already applied.
int setAction(ZbMListBoxItem* box, const LxTextNode* words) {
  for (const LxTextNode* n = words; n != nullptr; n = n->next) {
    if (LxAbbrevMatch("ONLY", n->text) != kLxNoMatch) {
      box->defaultAction = kZbMlOnly;
    } else if (LxAbbrevMatch("INCLUDE", n->text) != kLxNoMatch) {
      box->defaultAction = kZbMlInclude;
    } else if (LxAbbrevMatch("EXCLUDE", n->text) != kLxNoMatch) {
      box->defaultAction = kZbMlExclude;
    } else if (LxAbbrevMatch("REQUIRED", n->text) != kLxNoMatch) {
      box->required = 1;
    } else if (LxAbbrevMatch("NONE", n->text) != kLxNoMatch) {
      box->defaultAction = kZbMlInitial;
      box->required = 1;
    } else {
      return 0;
    }
  }
  return 1;
}

int setMList(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  auto* box = asMList(item);
  if (box == nullptr) return 0;
  // Action is handled here first; other attributes are offered to the list part and then to the
  // common code, and the first to accept ends the search.
  if (attribute == kZbAttrAction) return setAction(box, value.list);
  if (ZbListSetAttrib(item, box->part, attribute, value) != 0) return 1;
  return ZbMenuItemSetCommon(item, attribute, value);
}

int getMList(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  auto* box = asMList(item);
  if (box == nullptr || !zbKindAccepts(item->kind, attribute)) return 0;
  if (attribute == kZbAttrAction || attribute == kZbAttrCbkUpd || attribute == kZbAttrInit) return 0;
  if (ZbListGetAttrib(item, box->part, attribute, value) != 0) return 1;
  return ZbMenuItemGetCommon(item, attribute, value);
}

// Returns to the state before the first word, leaving marks and selection untouched. To keep what
// was marked, a caller must commit first; without that the next input rebuilds the marks from the
// old selection.
void resetSelection(ZbMListBoxItem* box) {
  box->current = kZbMlInitial;
  box->begun = 0;
  box->group = 0;
  box->outside = 1;
}

// The newline mark is written late: finishOperation sets the flag and the next input writes the
// mark ahead of its own word. The flag is cleared first, so one operation gives one mark.
void logMark(ZbMListBoxItem* box) {
  if (box->logMark == 0) return;
  box->logMark = 0;
  ZbJnlLog(kZbJnlNewlineMark, nullptr, box);
}

// Lets a number stand for a name when it is spelled like one: "12" passes, "-3" fails on its first
// character. The casts matter because isalnum is undefined for negative char values.
bool validName(std::string_view text) {
  if (text.empty() || std::isalnum(static_cast<unsigned char>(text.front())) == 0) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
  });
}

// Names count as whole numbers here because a GROUP on a list of names runs over names such as 1,
// 2, 3.
bool wholeNumberList(int type) { return type == kZbInteger || type == kZbName; }

// As the refusing messages show it.
std::string typedText(const ZbLineToken& token) { return zbShownWord(token.typed.value_or(token.value.value_or(""))); }

// The text is queued, not flushed, so it is still pending when the refusal reaches the caller.
int refuse(const std::string& text) {
  ZbOutAppend(text);
  return kZbInputRefused;
}

// The queued "Cannot match" text as information.
void issueNoMatch() { ZbOutFlush(kZbChannelInformation, kZbOwnerNoWindow); }

// Everything an operation found is in the marks; outside parentheses the
// operation is the whole input.
int finishOperation(ZbMListBoxItem* box, bool found, int effective) {
  // EXCLUDE succeeds even when it matches nothing, since those objects are then not selected
  // anyway.
  if (box->outside != 0) {
    int result = kZbInputRefused;
    if (found || effective == kZbMlExclude) {
      if (!found) issueNoMatch();
      ZbMListBoxCommit(box);
      result = kZbInputDone;
    }
    // Done on refusal as well: outside parentheses an action word typed earlier is dropped along
    // with its objects, and the next word starts afresh.
    box->current = kZbMlInitial;
    box->begun = 0;
    return result;
  }
  // Inside parentheses as outside: objects to select that name nothing
  // refuse the word, or a command would go on with the others (or with none)
  // as if the selection had been given whole. The selection, the action and
  // the parentheses stay as they were before the word. An EXCLUDE that finds
  // nothing leaves the selection as asked.
  if (!found && effective != kZbMlExclude) return kZbInputRefused;
  if (!found) issueNoMatch();
  // Clearing begun lets the next operation record its own starting point in the journal log.
  box->begun = 0;
  box->logMark = 1;
  return kZbInputMore;
}

// What a number names: every alternative of equal value, or the one
// alternative equal to it at the fewer decimals (Typed); a value that a
// group computes has no precision of its own and names only its equal
// (Equal).
enum class NumberRule { Equal, Typed };
bool matchWord(ZbMListBoxItem* box, NullableText text, NumberRule rule, ZbLineToken* token);

// Runs once the three numbers are in. The range is expanded to values and each is matched like a
// word, so objects are chosen by value, not by position in the list.
int groupValuesSpec(ZbMListBoxItem* box, int effective) {
  std::vector<double> values;
  const long limit = std::max(box->part.count(), 1);
  // A range longer than the list is refused before any matching: 1 to 100 by 1 on a list of 20.
  // The stage goes back to 3, so another step can be typed without repeating the first two
  // numbers.
  if (!zbGroupValues(box->groupFirst, box->groupLast, box->groupStep, limit, values)) {
    box->group = 3;
    return refuse("The group FROM " + LxDoubleToText(box->groupFirst) + " TO " + LxDoubleToText(box->groupLast) +
                  " STEP " + LxDoubleToText(box->groupStep) + " gives more values than the " +
                  std::to_string(box->part.count()) + " of the list.\n");
  }
  bool found = false;
  // With alternatives 10, 20 and 30, GROUP 10 30 5 also tries 15 and 25, whose messages are
  // dropped. Under ONLY the first hit clears the list and switches to INCLUDE, so later hits add
  // to it.
  for (double v : values) {
    // Computed values may fall just short of a whole number; rounding makes 2.9999999 the
    // alternative 3, where a plain cast would give 2.
    const std::string text = wholeNumberList(box->part.type) ? LxIntToText(static_cast<int>(std::lround(v)))
                                                             : LxDoubleToText(v);
    // Values that name nothing are expected in a range: only a range that
    // names nothing at all is reported.
    if (matchWord(box, text, NumberRule::Equal, nullptr)) found = true;
    else ZbOutDiscard();
  }
  // A range refused inside parentheses waits for its step again, as before
  // the step was typed; its first words are in the journal's command log.
  box->group = !found && box->outside == 0 && effective != kZbMlExclude ? 3 : 0;
  if (!found) {
    const NullableText prompt = zbFirstText(box->prompt);
    const NullableText name = prompt.null() ? zbLabelText(box) : prompt;
    ZbOutAppend(std::string(name.null() ? "" : name.view()) + ": Cannot match: GROUP " +
                LxDoubleToText(box->groupFirst) + " " + LxDoubleToText(box->groupLast) + " " +
                LxDoubleToText(box->groupStep) + "\n");
  }
  return finishOperation(box, found, effective);
}

// An object specification (or a parenthesis) as the selection language
// reads it.
int objectSpec(ZbMListBoxItem* box, ZbLineToken& token, const std::string& text, int effective) {
  // A quoted "(" arrives as a text token and is treated as an object name; the same character in
  // other token types is the parenthesis.
  const bool open = token.type == kZbTokOpen || (token.type != kZbTokText && text == "(");
  const bool close = token.type == kZbTokClose || (token.type != kZbTokText && text == ")");
  if (open) {
    // A parenthesis counts only as the first thing typed. After an action word, or inside an open
    // selection, it is reported and skipped, and input goes on.
    if (box->outside != 0 && box->begun == 0) {
      box->outside = 0;
    } else {
      if (box->outside == 0) ZbOutAppend("Repeated use of selection start ignored: (\n");
      else ZbOutAppend("A start paranthesis cannot be entered after the selection has begun.\n");
      ZbOutFlush(kZbChannelInformation, kZbOwnerNoWindow);
    }
    return kZbInputMore;
  }
  if (close) {
    // The commit comes before the reset. An action word still waiting for its objects has changed
    // no marks and is simply forgotten.
    ZbMListBoxCommit(box);
    resetSelection(box);
    return kZbInputDone;
  }
  // Stage 4 is set by numberInput just before this call. The text is then merely the step, and the
  // stored numbers are what counts.
  if (box->group == 4) return groupValuesSpec(box, effective);
  bool found = false;
  // Tested before the token type, so that an unquoted pattern such as A*1 is accepted where a
  // plain word token would be refused.
  if (LxHasWildcard(text)) {
    found = ZbMListBoxMatchWild(box, text);
  } else if (token.type == kZbTokWord && box->part.type != kZbText) {
    return refuse("Cannot understand: " + typedText(token) + ".\n");
  } else if ((token.type == kZbTokInteger || token.type == kZbTokReal) && zbListOfNumbers(box->part)) {
    // A number is read at the precision it was typed with: 0.410 is not 0.41.
    found = matchWord(box, text, NumberRule::Typed, &token);
  } else {
    found = ZbMListBoxMatchWord(box, text);
  }
  return finishOperation(box, found, effective);
}

// Group stages: 0 none, 1 waits for the first value, 2 for the last, 3 for the step, 4 complete.
// GROUP 1 9 2 stores 1, 9 and 2 in turn, and the last number runs the whole range.
int numberInput(ZbMListBoxItem* box, ZbLineToken& token, const std::string& text, double value, int effective) {
  switch (box->group) {
    case 0: return objectSpec(box, token, text, effective);
    case 1:
      box->groupFirst = value;
      box->group = 2;
      return kZbInputMore;
    case 2:
      box->groupLast = value;
      box->group = 3;
      return kZbInputMore;
    default:
      // A zero step would not advance through the range. The stage stays at 3, so a new step can
      // follow.
      if (value == 0.0) return refuse("The step cannot be 0\n");
      box->groupStep = value;
      box->group = 4;
      return objectSpec(box, token, text, effective);
  }
}

void cutOperation(ZbMListBoxItem* box) {
  auto& log = zbjnlcom().log;
  // Removes the journal entries made since the operation began. A log that is already shorter is
  // left as it is.
  if (box->operationLog < log.size()) log.resize(box->operationLog);
}

void beginOperation(ZbMListBoxItem* box) {
  // Recorded at the operation's first keyword only, so GROUP after INCLUDE does not move the
  // starting point.
  if (box->begun == 0) {
    box->operationLog = zbjnlcom().log.size();
    box->operationAction = box->current;
  }
  box->begun = 1;
}

int nameInput(ZbMListBoxItem* box, ZbLineToken& token, int effective) {
  const std::string word = token.value.value_or("");
  // A started group takes numbers only. The stage is kept, so the missing number can still be
  // given.
  if (box->group != 0)
    return refuse("Cannot understand: " + typedText(token) + ". Please finish the group specification.\n");
  const LxIndexedArray& alts = box->part.alternatives;
  const int exact = alts.indexNoCase(word);
  int keyword = -1;  // 0..2 the actions, 3 GROUP
  bool full = false;
  for (int k = 0; k < 3; ++k) {
    const int m = LxAbbrevMatch(kActionKeywords[k], word);
    if (m == kLxNoMatch) continue;
    keyword = k;
    full = m == kLxFullMatch;
  }
  if (keyword < 0 && LxAbbrevMatch("GROUP", word) != kLxNoMatch) keyword = 3;
  // A keyword typed in full is always the keyword; an alternative typed in
  // full is always the alternative; a mere abbreviation of a keyword is
  // the keyword only when it names no alternative.
  if (keyword >= 0 && !full && exact >= 0) keyword = -1;
  if (keyword >= 0 && !full && alts.abbrevMatch(word) != kLxNoneMatched)
    return refuse("Ambiguous input: " + word + "\n");
  if (keyword >= 0) {
    // Called before the action changes, so that the action recorded is the one to return to if the
    // operation is cut.
    beginOperation(box);
    if (keyword == 3) {
      // The abbreviation is replaced by the full word, so the token's typed text does not depend
      // on which alternatives exist.
      token.typed = std::string("GROUP");
      box->group = 1;
      // GROUP typed without an action adopts the default and logs it, so the journal states the
      // action that was in force.
      if (box->current == kZbMlInitial) {
        box->current = box->defaultAction;
        ZbJnlLog(kZbTokWord, ZbMListBoxActionName(box->current), box);
      }
      return kZbInputMore;
    }
    token.typed = std::string(kActionKeywords[keyword]);
    box->current = keywordAction(kActionKeywords[keyword]);
    return kZbInputMore;
  }
  // Lists of numbers have no use for a name once the keywords are ruled out.
  if (box->part.type == kZbName || box->part.type == kZbText) return objectSpec(box, token, word, effective);
  return refuse("Cannot understand: " + typedText(token) + ". Please give a name.\n");
}

}  // namespace

void zbMListBoxRegister() { zbRegisterKind(kZbMListBox, {newMList, copyMList, setMList, getMList}); }

// Gives a text for unknown codes too, so callers may dereference the result without a test.
MaybeText ZbMListBoxActionName(int action) {
  switch (action) {
    case kZbMlInitial: return std::string("INITIAL");
    case kZbMlInclude: return std::string("INCLUDE");
    case kZbMlExclude: return std::string("EXCLUDE");
    case kZbMlOnly: return std::string("ONLY");
    default: return std::string("???????");
  }
}

ZbListPart* ZbMListBoxList(ZbMenuItem* item) {
  auto* box = asMList(item);
  return box != nullptr ? &box->part : nullptr;
}

void ZbMListBoxMarkSelected(ZbMenuItem* item) {
  auto* box = asMList(item);
  // The marks must already have the list's length; with none there is nothing to set.
  if (box == nullptr || box->marks.empty()) return;
  // A selection may hold every one of hundreds of alternatives.
  std::unordered_set<std::string_view> selected;
  for (const MaybeText& name : box->selected)
    if (name) selected.insert(*name);
  // Selected names that are no longer among the alternatives get no mark and so vanish at the next
  // commit: A and Z selected, with A and B in the list, leaves just A.
  for (std::size_t i = 0; i < box->marks.size() && i < box->part.alternatives.size(); ++i) {
    const MaybeText& alt = box->part.alternatives[i];
    box->marks[i] = alt && selected.count(*alt) != 0 ? 1 : 0;
  }
}

// True until an action is chosen. Choosing one changes current, and resetSelection brings the
// demand back.
bool ZbMListBoxActionRequired(ZbMenuItem* item) {
  auto* box = asMList(item);
  return box != nullptr && box->current == kZbMlInitial && box->required == 1;
}

// The selection comes out in list order, not in the order of typing: C and then A gives A, C.
void ZbMListBoxCommit(ZbMenuItem* item) {
  auto* box = asMList(item);
  if (box == nullptr) return;
  ZbListFillOnce(1, item, box->part);
  box->selected.clear();
  for (std::size_t i = 0; i < box->marks.size() && i < box->part.alternatives.size(); ++i)
    if (box->marks[i] != 0) box->selected.push_back(box->part.alternatives[i]);
}

void zbMListBoxRestart(ZbMenuItem* item, const LxTextArray& names) {
  auto* box = asMList(item);
  if (box == nullptr) return;
  // Takes the names as given, even those not in the list. The reset precedes the marking so that a
  // half-finished operation leaves nothing behind.
  box->selected = names;
  resetSelection(box);
  box->logMark = 0;
  ZbMListBoxMarkSelected(item);
}

// Applies the current action to one alternative, changing its mark but not the selected names. An
// index outside the marks is ignored.
void ZbMListBoxSelect(ZbMenuItem* item, int index) {
  auto* box = asMList(item);
  if (box == nullptr) return;
  ZbListFillOnce(1, item, box->part);
  if (index < 0 || static_cast<std::size_t>(index) >= box->marks.size()) return;
  // The first object typed without an action fixes the default action for the rest of the
  // selection and logs it.
  if (box->current == kZbMlInitial) {
    box->current = box->defaultAction;
    ZbJnlLog(kZbTokWord, ZbMListBoxActionName(box->current), item);
  }
  switch (box->current) {
    case kZbMlExclude: box->marks[static_cast<std::size_t>(index)] = 0; break;
    case kZbMlOnly:
      // ONLY clears the list for its first object and then becomes INCLUDE. For ONLY A* matching
      // A1 and A2, the first call leaves A1 alone and the second adds A2; without the switch A2
      // alone would remain.
      std::fill(box->marks.begin(), box->marks.end(), 0);
      box->marks[static_cast<std::size_t>(index)] = 1;
      box->current = kZbMlInclude;
      break;
    default: box->marks[static_cast<std::size_t>(index)] = 1; break;
  }
}

namespace {

// FOUND: the alternatives the text names, in list order.
bool applyFound(ZbMListBoxItem* box, const std::vector<int>& found, NullableText text) {
  // When nothing is found the message is merely queued. The caller decides whether it is shown,
  // dropped as in a group, or left for the refusal.
  for (int index : found) ZbMListBoxSelect(box, index);
  const bool any = !found.empty();
  if (!any) {
    const NullableText prompt = zbFirstText(box->prompt);
    const NullableText name = prompt.null() ? zbLabelText(box) : prompt;
    ZbOutAppend(std::string(name.null() ? "" : name.view()) + ": Cannot match: " +
                std::string(text.null() ? "" : text.view()) + "\n");
  }
  return any;
}

void warnAmbiguous(const std::string& text) {
  ZbOutAppend(text);
  ZbOutFlush(kZbChannelWarning, kZbOwnerNoWindow);
}

// TEXT (shown in messages) names alternatives. A number token's own text
// is what it names by, and the one alternative it names at the fewer
// decimals becomes its journal text, so that a replay names that
// alternative whatever else the list then holds.
bool matchWord(ZbMListBoxItem* box, NullableText text, NumberRule rule, ZbLineToken* token) {
  ZbListFillOnce(1, box, box->part);
  std::vector<int> found;
  if (zbListOfNumbers(box->part)) {
    // The token's own text is preferred because the normalised number has lost its trailing zeros,
    // and 0.410 is to be read at three decimals.
    const NullableText typed = token != nullptr && token->typed ? NullableText(token->typed) : text;
    ZbNumberNamed named = zbListNumberMatches(box->part, typed);
    // Typed as 0.33, a number may name 0.333 at two decimals; a group value computed as 0.33 may
    // not.
    if (named.rounded && rule == NumberRule::Equal) named.found.clear();
    // An ambiguous number selects nothing: the warning goes out at once, and the emptied result
    // then counts as no match.
    if (named.ambiguous()) {
      warnAmbiguous(zbAmbiguousNumber(zbShownWord(typed.view()), box->part, named.found));
      named.found.clear();
    } else if (named.rounded && !named.found.empty() && token != nullptr) {
      // After 0.33 has named 0.333, the token carries 0.333.
      token->typed = box->part.alternatives[static_cast<std::size_t>(named.found.front())];
    }
    found = std::move(named.found);
  } else {
    // A result of 0 or more is the index of the one alternative matched; negative results select
    // nothing.
    const int k = box->part.alternatives.abbrevMatch(text);
    if (k == kLxAmbiguous) warnAmbiguous("Ambiguous input: " + std::string(text.null() ? "" : text.view()) + "\n");
    else if (k >= 0) found.push_back(k);
  }
  return applyFound(box, found, text);
}

}  // namespace

// Reads numbers by the precision of the text, as for typed input, but has no token whose journal
// text could be replaced.
bool ZbMListBoxMatchWord(ZbMenuItem* item, NullableText text) {
  auto* box = asMList(item);
  if (box == nullptr) return false;
  return matchWord(box, text, NumberRule::Typed, nullptr);
}

bool ZbMListBoxMatchWild(ZbMenuItem* item, NullableText pattern) {
  auto* box = asMList(item);
  if (box == nullptr) return false;
  ZbListFillOnce(1, item, box->part);
  // Patterns are compared as text even in a list of numbers, so 1* fits 1, 10 and 15.
  return applyFound(box, box->part.alternatives.wildMatch(pattern), pattern);
}

// Handles one token in a fixed order: bring list and marks up to date, write a pending journal
// mark, insist on an action if one is required, then branch on the token type. A refused token
// leaves its message queued.
int ZbMListBoxInput(ZbMenuItem* item, ZbLineToken& token) {
  auto* box = asMList(item);
  if (box == nullptr) return kZbInputRefused;
  ZbListFillOnce(1, item, box->part);
  // Has to precede ZbMListBoxMarkSelected, which does nothing while the marks are empty.
  if (box->marks.size() != box->part.alternatives.size()) box->marks.assign(box->part.alternatives.size(), 0);
  int effective = box->current;
  if (box->current == kZbMlInitial) {
    ZbMListBoxMarkSelected(item);
    // The default is used without being stored in the box. It becomes the current action once an
    // object is actually selected or GROUP is typed.
    effective = box->defaultAction;
  }
  logMark(box);
  const bool isDefault = zbIsDefaultToken(token);
  // Parentheses, abort and loop level pass without an action. So does a default token when no
  // default action exists, and it is then handled in the switch below.
  if (ZbMListBoxActionRequired(item) && !(isDefault && box->defaultAction == kZbMlInitial) &&
      token.type != kZbTokAbort && token.type != kZbTokLoopLevel && token.type != kZbTokOpen &&
      token.type != kZbTokClose) {
    // An empty answer chooses the default action but not yet any object, so more input is asked
    // for.
    if (isDefault) {
      box->current = box->defaultAction;
      token.typed = ZbMListBoxActionName(box->current);
      beginOperation(box);
      return kZbInputMore;
    }
    if (token.type == kZbTokName || token.type == kZbTokText) {
      const std::string word = token.value.value_or("");
      // Abbreviations are taken without looking at the alternatives, since objects cannot come
      // first while an action is required.
      for (const char* keyword : kActionKeywords) {
        if (LxAbbrevMatch(keyword, word) == kLxNoMatch) continue;
        box->current = keywordAction(keyword);
        beginOperation(box);
        if (token.type == kZbTokName) {
          token.typed = std::string(keyword);
          return kZbInputMore;
        }
        // A quoted action word is also its own object specification.
        return objectSpec(box, token, word, box->current);
      }
    }
    return refuse("Cannot understand: " + typedText(token) + ". Please select an action.\n");
  }
  switch (token.type) {
    case kZbTokInteger: {
      const std::string text = LxIntToText(token.intValue);
      // Inside a group a number is a bound or a step and need not look like a name, hence the test
      // on the stage.
      if (box->part.type == kZbName && box->group == 0 && !validName(text))
        return refuse("Cannot understand: " + typedText(token) + ". Please give a name.\n");
      return numberInput(box, token, text, token.intValue, effective);
    }
    case kZbTokReal:
      // A whole number written as a real (15.0, 1.5e1) is that whole number.
      if (int whole = 0; box->part.type == kZbInteger && LxTextToInt(token.typed, whole))
        return numberInput(box, token, LxIntToText(whole), whole, effective);
      // Reached for numbers with a fraction or beyond the integer range. A list of names is
      // included while a group is open, because its bounds are whole numbers too.
      if (box->part.type == kZbInteger || (box->part.type == kZbName && box->group != 0)) {
        // A whole number too large to be read as one is no fraction.
        double value = 0.0;
        if (zbNumberRange(kZbInteger, typedText(token), value) == kZbNumberTooLarge)
          return refuse(typedText(token) + " is out of range: the largest accepted magnitude is " +
                        std::string(zbNumberLargest(kZbInteger)) + ".\n");
        return refuse("Cannot understand: " + typedText(token) + ". Please give a whole number.\n");
      }
      if (box->part.type == kZbName) return refuse("Cannot understand: " + typedText(token) + ". Please give a name.\n");
      return numberInput(box, token, LxDoubleToText(token.realValue), token.realValue, effective);
    case kZbTokName: return nameInput(box, token, effective);
    case kZbTokText:
    case kZbTokWord:
    case kZbTokOpen:
    case kZbTokClose:
      if (box->group != 0)
        return refuse("Cannot understand: " + typedText(token) + ". Please finish the group specification.\n");
      return objectSpec(box, token, token.value.value_or(token.typed.value_or("")), effective);
    case kZbTokDefault:
    case kZbTokDefaults: {
      const bool anyMarked = std::any_of(box->marks.begin(), box->marks.end(), [](int m) { return m != 0; });
      // Inside parentheses an empty answer closes the selection; outside it confirms the objects
      // already marked. With nothing marked outside there is nothing to confirm.
      if (box->outside == 0 || anyMarked) {
        ZbMListBoxCommit(item);
        // The text depends on the parenthesis state, so it is chosen before resetSelection sets
        // outside back to 1.
        token.typed = std::string(box->outside != 0 ? "( )" : ")");
        resetSelection(box);
        return kZbInputDone;
      }
      return refuse("There is no default.\n");
    }
    // Ends the input without a commit, so the names selected earlier remain.
    case kZbTokAbort: resetSelection(box); return kZbInputDone;
    case kZbTokLoopLevel:
      // In the middle of an operation inside parentheses only that operation is withdrawn. Its
      // marks need no undoing, because begun is cleared as soon as objects have matched. In other
      // states the selection is left without a commit.
      if (box->outside == 0 && box->begun != 0) {
        cutOperation(box);
        // The journal no longer holds the operation's action word: the
        // action must go with it, or a replay would differ.
        box->current = box->operationAction;
        box->group = 0;
        box->begun = 0;
        token.type = kZbTokEnd;
        return kZbInputMore;
      }
      resetSelection(box);
      return kZbInputDone;
    default: return refuse("Cannot understand: " + typedText(token) + ".\n");
  }
}

// Shows what may be typed next: the actions while one is required, the awaited number of a group,
// or the alternatives that fit the word.
void ZbMListBoxListing(ZbMenuItem* item, NullableText word) {
  auto* box = asMList(item);
  if (box == nullptr) return;
  ZbListFillOnce(1, item, box->part);
  // The marks are passed on below as a bare pointer, so their length must match the alternatives.
  if (box->marks.size() != box->part.alternatives.size()) box->marks.assign(box->part.alternatives.size(), 0);
  if (box->current == kZbMlInitial) ZbMListBoxMarkSelected(item);
  if (ZbMListBoxActionRequired(item)) {
    ZbOutAppend(box->outside != 0 ? "Please type ( or select between the actions:\n"
                                  : "Please select between the actions:\n");
    ZbOutAppend("     INCLUDE  EXCLUDE  ONLY\n");
    return;
  }
  const bool whole = wholeNumberList(box->part.type);
  // The bound being waited for is in capitals: after GROUP 1 the text shows <TO>. With a word
  // before the question mark the matching alternatives are listed instead.
  if (word.null() && box->group >= 1 && box->group <= 3) {
    if (box->group == 1)
      ZbOutAppend(std::string("Please specify the starting ") + (whole ? "whole number " : "numerical value ") +
                  "in the group (<FROM> <to> <step>).\n");
    else if (box->group == 2)
      ZbOutAppend(std::string("Please specify the last ") + (whole ? "whole number " : "numerical value ") +
                  "in the group (<from> <TO> <step>).\n");
    else
      ZbOutAppend(std::string("Please specify the ") + (whole ? "whole number " : "numerical ") +
                  "step in the group (<from> <to> <STEP>).\n");
    return;
  }
  const LxTextArray matched =
      ZbMatchAlternative(word, box->part.alternatives, box->part.count(), box->marks.data(), true);
  if (!matched.empty()) ZbOutAppend("Available values (selected values are shown in parentheses):\n");
  ZbLineNoMatch(matched, word);
}

void ZbMListBoxHelp(ZbMenuItem* item, NullableText word) {
  auto* box = asMList(item);
  if (box == nullptr) return;
  ZbListFillOnce(1, item, box->part);
  // With a word, help covers the matching items; without one, the selection language itself is
  // explained.
  if (!word.null()) {
    ZbCbkHelpItems(item, word, box->part.alternatives, box->part.type);
    return;
  }
  ZbHelpHeader("Multiple selection in list of items - Line mode");
  for (const char* line : {"A selection in line mode is composed of one or more operations. If",
                           "more than one operation is required, the selection must be enclosed",
                           "in parantheses: ( )", "", "A single operation consists of an action, usually followed by a",
                           "specification of objects."})
    ZbHelpLine(line);
  if (box->required == 0) {
    ZbHelpLine("The action need not be given. The default action is the previous");
    ZbHelpLine("action used, and is initially set to: " + *ZbMListBoxActionName(box->defaultAction));
  }
  ZbHelpLine("The legal operations are:");
  ZbHelpLine("");
  // The line for bare <objects> appears beside the action now in force, so the text changes during
  // a selection: after ONLY has found its first object it moves to INCLUDE.
  const int action = box->current != kZbMlInitial ? box->current : box->defaultAction;
  if (action == kZbMlOnly) ZbHelpLine("<objects>            Set the current selection to <objects>.");
  ZbHelpLine("ONLY      <objects>  Set the current selection to <objects>.");
  ZbHelpLine("                     This sets the default action to: INCLUDE");
  if (action == kZbMlInclude) ZbHelpLine("<objects>            Include <objects> in the current selection.");
  ZbHelpLine("INCLUDE   <objects>  Include <objects> in the current selection.");
  ZbHelpLine("EXCLUDE   <objects>  Exclude <objects> from the current selection.");
  if (action == kZbMlExclude) ZbHelpLine("<objects>            Exclude <objects> in the current selection.");
  ZbHelpLine("");
  for (const char* line : {"The specification of <objects> may include a wildcard specification",
                           "or an abbreviation, but not both. The input case is not significant.",
                           "It may also be an interval of numerical values, specified as:",
                           "GROUP <from> <to> <step> .", ""})
    ZbHelpLine(line);
  ZbHelpSubheader("Help");
  for (const char* line : {"A single question mark will produce a list of all available items with",
                           "selected items shown in paranthesis. If the question mark is prefixed",
                           "with a text, only those items matching the text are listed.",
                           "Thus, typing:  *?  is equivalent to typing:  ?", "",
                           "A double question mark:  ??  produces this text and some more specific",
                           "help if this is available. The ?? may be prefixed by a text to get",
                           "information on only those items matching the text. Such information",
                           "may not always be available."})
    ZbHelpLine(line);
  ZbHelpSubheader("Examples");
  for (const char* line : {"SELECT OBJECT *                     % Select all objects",
                           "SELECT OBJECT ONLY A*1              % Disregard previous selection",
                           "SELECT OBJECT ( B* A123 C45 )       % Note the necessary ( )",
                           "SELECT OBJECT ( AB* EXCL AB&C* )    % INCLUDE is the default"})
    ZbHelpLine(line);
  zbHelpClosing();
}

MaybeText ZbMListBoxDefault(ZbMenuItem* item) {
  auto* box = asMList(item);
  if (box == nullptr) return std::nullopt;
  // While an action is required the default is that action's name, matching what ZbMListBoxInput
  // does with an empty answer.
  if (ZbMListBoxActionRequired(item)) {
    if (box->defaultAction == kZbMlInitial) return std::nullopt;
    return ZbMListBoxActionName(box->defaultAction);
  }
  const bool anyMarked = std::any_of(box->marks.begin(), box->marks.end(), [](int m) { return m != 0; });
  // No default is offered while a group still lacks numbers.
  if ((box->outside == 0 || anyMarked) && box->group == 0) return std::string(")");
  return std::nullopt;
}

LxTextArray ZbMListBoxAlternatives(ZbMenuItem* item) {
  auto* box = asMList(item);
  if (box == nullptr) return {};
  ZbListFillOnce(1, item, box->part);
  LxTextArray words;
  // The loop word and the opening parenthesis are offered only before anything is typed, the
  // closing one only inside parentheses. After an action word outside them, neither fits.
  if (box->outside != 0 && box->begun == 0 && box->group == 0) {
    words.push_back(std::string(item->loop ? "END" : "LOOP"));
    words.push_back(std::string("("));
  } else if (box->outside == 0) {
    words.push_back(std::string(")"));
  }
  for (const char* w : {"EXCLUDE", "INCLUDE", "ONLY"}) words.push_back(std::string(w));
  // GROUP specifies objects, so it is left out until an action has been given.
  if (!ZbMListBoxActionRequired(item)) words.push_back(std::string("GROUP"));
  words.insert(words.end(), box->part.alternatives.begin(), box->part.alternatives.end());
  return words;
}

// Writes the selection as one complete parenthesised input. On replay ONLY makes the first name
// clear the earlier marks, and the names after it are added.
void ZbMListBoxJournal(ZbMenuItem* item) {
  auto* box = asMList(item);
  if (box == nullptr) return;
  ZbJnlLog(kZbTokOpen, "(", item);
  ZbJnlLog(kZbTokWord, "ONLY", item);
  for (const MaybeText& name : box->selected) ZbJnlLog(kZbTokText, ZbJnlQuote(name), item);
  ZbJnlLog(kZbTokClose, ")", item);
}

void MListBoxItemToAi(ZbMenuItem* item) {
  auto* box = asMList(item);
  if (box == nullptr) return;
  const NullableText ident = zbFirstText(item->ident);
  // An empty selection is stored as undefined rather than as a vector without elements.
  if (box->selected.empty()) {
    ZbAiSetUndefined(ident);
  } else if (ZbAiPutVecFromText(ident, box->part.type, static_cast<int>(box->selected.size()), &box->selected) !=
                 kXsOk &&
             xsWarn()) {
    warn(item, "Error from MListBoxItemToAi");
  }
  ZbListFilterItemToAi(item, box->part);
}

void MListBoxAiToItem(ZbMenuItem* item) {
  auto* box = asMList(item);
  if (box == nullptr) return;
  // Cleared first, so a missing entry or a failed read leaves an empty selection. A missing entry
  // is normal and gives no warning.
  box->selected.clear();
  if (item->appDef == 0) return;
  int count = 0;
  int status = kXsOk;
  LxTextArray names = ZbAiGetVecAsText(zbFirstText(item->ident), kZbText, &count, &status);
  if (status == kXsOk) {
    // The reported count is held between 0 and the number of names received: a count of 5 with 3
    // names keeps 3, so no empty names are padded on.
    names.resize(static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(names.size()))));
    box->selected = std::move(names);
  } else if (status != kXsNoEntry && xsWarn()) {
    warn(item, "Error from MListBoxAiToItem");
  }
  ZbListFilterAiToItem(item, box->part);
}

void MListBoxVecAiToItem(ZbMenuItem* item) {
  auto* box = asMList(item);
  if (box == nullptr) return;
  // Declared defaults apply only to items without AppDef; for the others MListBoxAiToItem reads
  // the selection.
  if (item->defaults.head() != nullptr && item->appDef == 0) {
    box->selected.clear();
    for (const LxTextNode* n = item->defaults.head(); n != nullptr; n = n->next) box->selected.push_back(n->text);
  }
  const int status = ZbListLoad(item, box->part);
  // Marks go by position, so after a reload the old ones could point at other alternatives. They
  // start at zero, and the next input sets them from the selected names.
  box->marks.assign(box->part.alternatives.size(), 0);
  if (status != kXsOk && status != kXsNoEntry && xsWarn()) warn(item, "Error from MListBoxVecAiToItem");
}

}  // namespace liskavor
