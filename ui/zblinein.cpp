/*
 * Feeds one token at a time to the current item of line mode, and tells what that item offers as
 * default, prompt text, alternatives and help. ZbTtyMenuItemInput sends list kinds to their own
 * routine, menu-like items to menuInput and the remaining kinds to their field, toggle or text
 * edit routine; the caller gets back an item and a status. Input, alternatives and listings also
 * look through the Transparent buttons of a choice box to the items behind them. Input and listing
 * count that nesting in gLineIn.depth, so that only the outermost call flushes the messages
 * gathered in the output buffer.
 */
#include "ui/zblinein.h"

#include "ui/zbactivate.h"
#include "ui/zbcbk.h"
#include "ui/zbhelp.h"
#include "ui/zbhelpout.h"
#include "ui/zbinput.h"
#include "ui/zbkinds.h"
#include "ui/zbline.h"
#include "ui/zblistkinds.h"
#include "ui/zboutput.h"
#include "ui/zbstate.h"

namespace liskavor {

namespace {

ZbLineInCom gLineIn;

bool isChoiceBox(const ZbMenuItem* item) { return item->kind == kZbRadioBox || item->kind == kZbOptionMenu; }

bool isTransparent(ZbMenuItem* item) {
  return (item->kind == kZbRadioButton || item->kind == kZbOptionButton) && ZbMenuItemGetTransparent(item) != 0;
}

// Tells ZbLineDefault whether a default is a word, to be put through ZbLineWord as menu labels
// are, or a free value that must stay as it was entered, as in an input field without select.
bool upperDefault(const ZbMenuItem* item) {
  switch (item->kind) {
    case kZbFixedmenu:
    case kZbMenuBar:
    case kZbOptionMenu:
    case kZbPullDown:
    case kZbRadioBox:
    case kZbToggleButton: return true;
    default: return item->select != 0 && item->kind != kZbPFListBox;
  }
}

// The child that stands for the menu's default.
MaybeText childDefault(ZbMenuItem* item, ZbMenuItem* child) {
  if (child == nullptr) return std::nullopt;
  // A push button whose line setting is 0 gives way to its first child. Selectability is tested
  // after this swap, so it is the child that has to be selectable, not the button.
  if (child->kind == kZbPushButton && ZbMenuItemGetLine(child) == 0 && child->firstChild != nullptr)
    child = child->firstChild;
  if (!ZbLineSelectable(child)) return std::nullopt;
  (void)item;
  return zbLabelText(child).copy();
}

ZbMenuItem* firstSelectable(ZbMenuItem* item) { return ZbLineFirstChild(item); }

bool isWordToken(const ZbLineToken& token) {
  return zbIsValueToken(token) || token.type == kZbTokWord;
}

// Appends without flushing: a refusal inside a Transparent button may still be discarded when
// another button takes the token.
void report(std::string text) { ZbOutAppend(text); }

// Whether a RadioBox or OptionMenu can hand a token on to a Transparent
// child: the lists inside such a child take patterns as their values.
bool hasTransparentChoice(ZbMenuItem* item) {
  if (!isChoiceBox(item)) return false;
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling)
    if (isTransparent(c) && ZbLineSelectable(c)) return true;
  return false;
}

// Works in two steps: the default or the typed word is looked up among the children, and if that
// gives no child, a choice box offers the token to the items behind its Transparent children. A
// refusal from the first step stands unless the second finds a taker.
ZbMenuItem* menuInput(ZbMenuItem* item, ZbLineToken& token, int& status) {
  if (token.type == kZbTokAbort || token.type == kZbTokLoopLevel) {
    status = kZbInputNotTaken;
    return item;
  }
  ZbMenuItem* chosen = nullptr;
  if (zbIsDefaultToken(token)) {
    const MaybeText def = ZbLineDefault(item);
    if (!def) {
      report("There is no default value at: " + std::string(zbLabelText(item).null() ? "" : zbLabelText(item).view()) + "\n");
      status = kZbInputRefused;
      return item;
    }
    // A default equal to the loop word names no child, so the token is accepted and the item
    // itself is returned.
    if (item->loop && LxStrEqualNoCase(*item->loop, *def)) {
      status = kZbInputAccepted;
      return item;
    }
    chosen = ZbMenuItemFindLabel(item, *def, true);
    if (chosen == nullptr) {
      report("Default value: " + *def + " is not valid at: " +
             std::string(zbLabelText(item).null() ? "" : zbLabelText(item).view()) + "\n");
      status = kZbInputRefused;
      return item;
    }
    // The token now carries the chosen label instead of a bare default, so whatever reads it
    // afterwards finds a word.
    token.typed = ZbLineWord(true, zbLabelText(chosen));
  } else if (isWordToken(token)) {
    const std::string word = token.value.value_or(token.typed.value_or(""));
    // The choice of an alternative is an abbreviation match, which a
    // pattern never is. A menu takes the one alternative a pattern names,
    // but where a Transparent child leads to lists, the pattern is theirs:
    // ( * EXCLUDE HEAVE ) selects variables, whatever keyword "*" or "S*"
    // might also name.
    const bool toLists = LxHasWildcard(word) && hasTransparentChoice(item);
    // An empty array leads into the refusal below, which the search of the Transparent children
    // can then overturn.
    const LxTextArray words = toLists ? LxTextArray() : ZbLineMenuAlternatives(item, word);
    const MaybeText* pick = nullptr;
    if (words.size() == 1) {
      pick = &words.front();
    } else {
      // Of several matches, one that equals the word apart from case wins: with EDGE and EDGE-SET
      // on offer, "edge" fits both as an abbreviation and picks EDGE.
      for (const MaybeText& w : words)
        if (LxStrEqualNoCase(w, word)) pick = pick == nullptr ? &w : pick;
    }
    if (words.empty()) {
      // A transparent button is not offered, but its word is what the
      // prompt shows as the default and what the journal writes when the
      // default chose it: written in full, it chooses the button.
      chosen = ZbMenuItemFindLabel(item, word, true);
      if (chosen == nullptr || !isTransparent(chosen)) {
        chosen = nullptr;
        report("Input: " + zbShownWord(token.typed.value_or(word)) + " does not match alternative list\n");
        status = kZbInputRefused;
      }
    } else if (pick == nullptr) {
      report("Ambiguous input: " + word + "\n");
      status = kZbInputRefused;
    } else {
      chosen = ZbMenuItemFindLabel(item, *pick, false);
      // A matching word that is no child's label is accepted without a child, and the item is
      // returned.
      if (chosen == nullptr) {
        status = kZbInputAccepted;
        return item;
      }
    }
  } else {
    report("Input: " + zbShownWord(token.typed.value_or("")) + " does not match alternative list\n");
    // An option list takes a single value, as a one-choice list box does.
    if (isChoiceBox(item) && (token.type == kZbTokOpen || token.type == kZbTokClose))
      report(kZbOneValueOnly);
    status = kZbInputRefused;
  }
  if (chosen != nullptr) {
    // These kinds remember which child was chosen, and ZbLineDefault can offer it again later; for
    // the other menu kinds the child is only returned.
    if (isChoiceBox(item) || item->kind == kZbPullDown) ZbMenuItemSetSelected(item, chosen);
    // A dialog that is already on the stack cannot be entered a second time.
    if (zbIsDialog(chosen) && ZbDialogOnStack(chosen)) {
      status = kZbInputRefused;
      return chosen;
    }
    status = kZbInputChild;
    return chosen;
  }
  // The first Transparent child whose item takes the token wins. The raised depth keeps the
  // messages of failed tries in the buffer; on success they are discarded together with the
  // refusal reported above, the button is selected, and the inner item and status are passed on as
  // the result.
  if (isChoiceBox(item)) {
    for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) {
      if (!isTransparent(c) || !ZbLineSelectable(c)) continue;
      ZbMenuItem* next = c->select != 0 ? c : ZbLineNextItem(c);
      if (next == nullptr || next == c) continue;
      ++gLineIn.depth;
      int inner = 0;
      ZbMenuItem* taken = ZbTtyMenuItemInput(next, token, inner);
      --gLineIn.depth;
      if (inner != kZbInputRefused && inner != kZbInputNotTaken) {
        ZbOutDiscard();
        ZbMenuItemSetSelected(item, c);
        status = inner;
        return taken;
      }
    }
  }
  return item;
}

}  // namespace

ZbLineInCom& zblineincom() { return gLineIn; }

void zblineinReset() { gLineIn = ZbLineInCom{}; }

// Tells whether an item is answered by choosing among its children. Dialogs and buttons count only
// with select set, and a label needs its line flag as well. Input, default, alternatives and help
// all branch on this, so a kind added here needs to work in each of them.
bool zbLineMenuLike(const ZbMenuItem* item) {
  if (item == nullptr) return false;
  switch (item->kind) {
    case kZbFixedmenu:
    case kZbMenuBar:
    case kZbOptionMenu:
    case kZbPullDown:
    case kZbRadioBox: return true;
    case kZbDialogBox:
    case kZbAttDialogBox:
    case kZbOptionButton:
    case kZbRadioButton: return item->select != 0;
    case kZbLabel: {
      const auto* label = zbKindPart<ZbLabelItem>(item);
      return item->select != 0 && label != nullptr && label->lineFlag != 0;
    }
    default: return false;
  }
}

// Null gives null with a refusal. List kinds leave before the common flushing and discarding at
// the end, so their messages are not handled here. Items behind Transparent buttons come through
// here again from menuInput, with depth above 0.
ZbMenuItem* ZbTtyMenuItemInput(ZbMenuItem* item, ZbLineToken& token, int& status) {
  status = kZbInputRefused;
  if (item == nullptr) return nullptr;
  if (zbIsListKind(item)) return zbListKindInput(item, token, status);
  // A default token at an item that has no default asks for more input instead of being refused.
  if (zbIsDefaultToken(token) && !ZbLineDefault(item)) {
    status = kZbInputMore;
    return item;
  }
  if (zbLineMenuLike(item)) {
    ZbMenuItem* result = menuInput(item, token, status);
    if (status == kZbInputRefused && gLineIn.depth == 0) ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
    return result;
  }
  switch (item->kind) {
    case kZbInputField: status = zbFieldInput(item, token); break;
    case kZbToggleButton: status = zbToggleInput(item, token); break;
    case kZbTextEdit: status = zbTextEditInput(item, token); break;
    default:
      ZbOutAppend("Illegal MenuItem type: " + std::to_string(item->kind) + " used in ZbTtyMenuItemInput\n");
      status = kZbInputRefused;
      break;
  }
  // Only a refusal shows its text; any other outcome drops what was appended on the way. Above
  // depth 0 a refusal stays in the buffer, because the outer menuInput may still find a taker.
  if (status == kZbInputRefused) {
    if (gLineIn.depth == 0) ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
  } else {
    ZbOutDiscard();
  }
  return item;
}

MaybeText ZbLineDefault(ZbMenuItem* item) {
  if (item == nullptr) return std::nullopt;
  if (zbIsListKind(item)) return zbListKindDefault(item);
  MaybeText text;
  if (zbLineMenuLike(item)) {
    ZbMenuItem* chosen = ZbMenuItemGetSelected(item);
    const NullableText def = zbFirstText(item->defaults);
    // With appDef only the selected child counts: neither the first alternative nor the Default
    // text stands in for it.
    if (item->appDef != 0) {
      text = childDefault(item, chosen);
    } else if (item->lastAsDef != 0) {
      // The first selectable child steps in only when no selectable child is selected, and the
      // Default text only when no child is selectable at all.
      if (chosen != nullptr && ZbLineSelectable(chosen)) text = childDefault(item, chosen);
      else if (ZbMenuItem* first = firstSelectable(item)) text = childDefault(item, first);
      else if (!def.null()) text = def.copy();
    } else if (!def.null()) {
      ZbMenuItem* named = ZbMenuItemFindLabel(item, def, true);
      // A Default that names a hidden alternative still counts: choosing it
      // then says that it is not valid here.
      text = named != nullptr ? childDefault(item, named) : def.copy();
    }
  } else {
    switch (item->kind) {
      case kZbToggleButton: return zbToggleDefault(item);
      case kZbTextEdit: return zbTextEditDefault(item);
      default: break;
    }
    // The current value is the default only under appDef or lastAsDef; without either flag, or
    // without a value, the Default text is used.
    const MaybeText value = ZbMenuItemGetValue(item);
    if ((item->appDef != 0 || item->lastAsDef != 0) && value) text = value;
    else if (!zbFirstText(item->defaults).null()) text = zbFirstText(item->defaults).copy();
  }
  if (text && upperDefault(item)) text = ZbLineWord(true, *text);
  return text;
}

MaybeText ZbLinePromptText(ZbMenuItem* item) {
  if (item == nullptr) return std::nullopt;
  const NullableText prompt = zbFirstText(item->prompt);
  if (!prompt.null()) return prompt.copy();
  return zbLabelText(item).copy();
}

// For a choice box the words of the items behind Transparent children follow its own, since
// menuInput takes them too. Repeated words are not removed. An input field has no fixed words and
// gives an empty array.
LxTextArray ZbLineItemAlternatives(ZbMenuItem* item) {
  if (item == nullptr) return {};
  if (item->kind == kZbToggleButton) return zbToggleAlternatives();
  if (item->kind == kZbTextEdit) return zbTextEditAlternatives(item);
  // A PFListBox answers through its row field, not with words of its own.
  if (zbIsListKind(item) && item->kind != kZbPFListBox) return zbListKindAlternatives(item);
  if (!zbLineMenuLike(item)) return {};
  LxTextArray words = ZbLineMenuAlternatives(item, nullptr);
  if (isChoiceBox(item)) {
    for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) {
      if (!isTransparent(c) || !ZbLineSelectable(c)) continue;
      ZbMenuItem* next = c->select != 0 ? c : ZbLineNextItem(c);
      if (next == nullptr || next == c) continue;
      for (MaybeText& w : ZbLineItemAlternatives(next)) words.push_back(std::move(w));
    }
  }
  return words;
}

// The outermost call opens with a blank line and flushes at the end; nested calls join their part
// with "or", so the user sees one listing.
void ZbLineHelpList(ZbMenuItem* item, NullableText word) {
  if (item == nullptr) return;
  if (gLineIn.depth == 0) ZbOutAppend("\n");
  else ZbOutAppend("  or\n");
  if (zbLineMenuLike(item)) {
    ZbLineNoMatch(ZbLineMenuAlternatives(item, word), word);
    if (isChoiceBox(item)) {
      for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) {
        if (!isTransparent(c) || !ZbLineSelectable(c)) continue;
        ZbMenuItem* next = ZbLineNextItem(c);
        if (next == nullptr || next == c) continue;
        ++gLineIn.depth;
        ZbLineHelpList(next, word);
        --gLineIn.depth;
      }
    }
  } else if (zbIsListKind(item)) {
    zbListKindListing(item, word);
  } else if (item->kind == kZbInputField) {
    // Behind a Transparent button a typed word asks for matching names, so the general line of a
    // field or toggle is left out there.
    if (word.null() || gLineIn.depth == 0) ZbHelpLine(zbFieldHelpLine(item));
  } else if (item->kind == kZbToggleButton) {
    if (word.null() || gLineIn.depth == 0) ZbHelpLine(zbToggleHelpLine());
  } else if (item->kind == kZbTextEdit) {
    ZbHelpLine(zbTextEditHelpLine(item));
  }
  if (item->loop) {
    ZbOutAppend("  or\n");
    ZbHelpLine("END");
  }
  if (gLineIn.depth == 0) {
    ZbOutAppend("\n");
    ZbOutFlush(kZbChannelInformation, kZbOwnerNoWindow);
  }
}

// With a word, help goes to what the word matches in a list or menu. Without one, the item's own
// help callback comes first and the general help of the kind follows, unless the callback returned
// -1. A field or toggle takes this second way even when a word was typed.
void ZbLineHelpFull(ZbMenuItem* item, NullableText word) {
  if (item == nullptr) return;
  // A word typed at a list asks about the names it matches: the kind's own
  // help calls the help routine with them, once.
  if (!word.null() && zbIsListKind(item)) {
    zbListKindHelp(item, word);
  } else if (!word.null() && item->kind == kZbTextEdit) {
    zbTextEditHelpFull();
  } else if (!word.null() && zbLineMenuLike(item)) {
    // Each selectable candidate that fits the word gets its help call, so a short word may bring
    // help on several alternatives.
    for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) {
      ZbMenuItem* candidate = zbLineCandidate(c);
      if (!ZbLineSelectable(candidate)) continue;
      if (!zbWordMatches(word, ZbLineWord(true, zbLabelText(candidate)))) continue;
      ZbCbkHelp(1, candidate);
    }
  } else if (ZbCbkHelp(1, item) != -1) {
    // A help text that ends with "..NO MORE.." replaces the general help.
    if (item->kind == kZbInputField) ZbFieldHelp(item, true, true);
    else if (zbIsListKind(item)) zbListKindHelp(item, word);
    else if (item->kind == kZbToggleButton) ZbHelpLine(zbToggleHelpLine());
    else if (item->kind == kZbTextEdit) zbTextEditHelpFull();
    else if (zbLineMenuLike(item)) {
      const LxTextArray alternatives = ZbLineMenuAlternatives(item, nullptr);
      ZbLineNoMatch(alternatives, nullptr);
      if (!alternatives.empty()) ZbLineSelectionHelp(false);
    }
  }
  ZbOutFlush(kZbChannelInformation, kZbOwnerNoWindow);
}

}  // namespace liskavor
