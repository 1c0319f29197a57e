/*
 * Decides which menu and dialog items can be used at the moment, walks the item tree to find them,
 * and checks typed values by type. One shared ZbAppState holds the current state, the sets of
 * application states and flags, and the names that menus and tool bar watch; the setters change it
 * and the availability tests read it. The watch lists must be collected from the items first,
 * because a change of application states or flags refreshes a display only when a changed name is
 * watched there. Several of the walks build on the availability tests.
 */
#include "ui/zbstate.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "ui/wiviews.h"
#include "ui/zbkinds.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

ZbAppState gState;

bool stateInForce() { return gState.state.has_value() && !LxStrEqualNoCase(*gState.state, "None"); }

bool inList(const LxTextList& list, NullableText name) {
  return !name.null() && LxListFind(const_cast<LxTextNode*>(list.head()), name, 0) != nullptr;
}

// Any name of NAMES in SET (both ignoring case).
bool anyIn(const LxTextList& names, const LxTextList& set) {
  for (const LxTextNode* n = names.head(); n != nullptr; n = n->next)
    if (inList(set, n->text)) return true;
  return false;
}

void addNames(LxTextList& to, const LxTextList& from) {
  for (const LxTextNode* n = from.head(); n != nullptr; n = n->next) {
    int added = 0;
    to.head() = LxListAddUnique(to.head(), n->text, 0, added);
  }
}

// Refreshes only the displays that watch a name which was really new: LxListAddUnique reports
// through added whether the list grew, so setting a name twice redraws nothing. The two flags
// gather the result of the whole loop, so five new watched names cause one menu update and one
// tool bar layout, not five. The smaller of count and the span's size limits the loop.
void addToSet(LxTextList& set, const LxTextList& menuWatch, const LxTextList& toolWatch, int count,
              std::span<const MaybeText> names, ZbMenuItem* item) {
  bool menus = false;
  bool tools = false;
  const int n = std::min<int>(count, static_cast<int>(names.size()));
  for (int i = 0; i < n; ++i) {
    const MaybeText& name = names[static_cast<std::size_t>(i)];
    if (!name) continue;
    int added = 0;
    set.head() = LxListAddUnique(set.head(), *name, 0, added);
    if (added == 0) continue;
    if (inList(menuWatch, *name)) menus = true;
    if (inList(toolWatch, *name)) tools = true;
  }
  if (menus && item != nullptr) ZbMenuBarUpdate(item);
  if (tools) WiToolBarLayout();
}

// The mirror of addToSet: a name that was not in the set leaves both displays alone. An empty set
// has nothing to lose, so it returns before the names are looked at.
void removeFromSet(LxTextList& set, const LxTextList& menuWatch, const LxTextList& toolWatch, int count,
                   std::span<const MaybeText> names, ZbMenuItem* item) {
  if (set.head() == nullptr || count < 1) return;
  bool menus = false;
  bool tools = false;
  const int n = std::min<int>(count, static_cast<int>(names.size()));
  for (int i = 0; i < n; ++i) {
    const MaybeText& name = names[static_cast<std::size_t>(i)];
    if (!name) continue;
    int removed = 0;
    set.head() = LxListRemove(set.head(), *name, 0, removed);
    if (removed == 0) continue;
    if (inList(menuWatch, *name)) menus = true;
    if (inList(toolWatch, *name)) tools = true;
  }
  if (menus && item != nullptr) ZbMenuBarUpdate(item);
  if (tools) WiToolBarLayout();
}

bool isChoiceBox(const ZbMenuItem* item) {
  return item != nullptr && (item->kind == kZbOptionMenu || item->kind == kZbRadioBox);
}

ZbMenuItem* chosenChild(ZbMenuItem* box) {
  if (auto* rb = zbKindPart<ZbRadioBoxItem>(box)) return rb->chosen;
  if (auto* om = zbKindPart<ZbOptionMenuItem>(box)) return om->chosen;
  return nullptr;
}

bool isMenuParent(const ZbMenuItem* parent) {
  return parent != nullptr && (parent->kind == kZbFixedmenu || parent->kind == kZbMenuBar ||
                               parent->kind == kZbPullDown || parent->select != 0);
}

bool parseNumber(NullableText text, double& value) { return LxTextToDouble(text, value); }

}  // namespace

ZbAppState& zbappstate() { return gState; }

void zbstateReset() { gState = ZbAppState(); }

// ---- States and flags ------------------------------------------------------------------

int ZbSetState(NullableText name, ZbMenuItem* item) {
  if (name.null()) return 0;
  // Setting the state already in force, in any letter case, returns 0 and redraws nothing. A real
  // change refreshes both displays without asking the watch lists, unlike the application states
  // and flags. Null is refused above, so a state is lifted by setting "None".
  if (gState.state && LxStrEqualNoCase(*gState.state, name)) return 0;
  gState.state = name.copy();
  if (item != nullptr) ZbMenuBarUpdate(item);
  WiToolBarLayout();
  return 1;
}

void ZbSetAppStates(int count, std::span<const MaybeText> names, ZbMenuItem* item) {
  addToSet(gState.appStates, gState.menuAppStates, gState.toolAppStates, count, names, item);
}
void ZbClrAppStates(int count, std::span<const MaybeText> names, ZbMenuItem* item) {
  removeFromSet(gState.appStates, gState.menuAppStates, gState.toolAppStates, count, names, item);
}
void ZbSetAppFlags(int count, std::span<const MaybeText> names, ZbMenuItem* item) {
  addToSet(gState.appFlags, gState.menuFlags, gState.toolFlags, count, names, item);
}
void ZbClrAppFlags(int count, std::span<const MaybeText> names, ZbMenuItem* item) {
  removeFromSet(gState.appFlags, gState.menuFlags, gState.toolFlags, count, names, item);
}

bool ZbMenuItemIfStateOk(const ZbMenuItem* item) {
  if (item == nullptr || item->ifState.head() == nullptr || !stateInForce()) return true;
  return inList(item->ifState, *gState.state);
}

// Unlike the state test there is no exception for "nothing in force": an item that lists
// application states fails while the set is empty. One name in common is enough. The flag test
// below follows the same rule.
bool ZbMenuItemIfAppStateOk(const ZbMenuItem* item) {
  if (item == nullptr || item->ifAppState.head() == nullptr) return true;
  return anyIn(item->ifAppState, gState.appStates);
}

bool ZbMenuItemIfFlagOk(const ZbMenuItem* item) {
  if (item == nullptr || item->ifFlag.head() == nullptr) return true;
  return anyIn(item->ifFlag, gState.appFlags);
}

bool ZbMenuItemIsAvailable(const ZbMenuItem* item) {
  if (item == nullptr) return false;
  if (item->obsolete != 0 && !gState.cmdFileActive) return false;
  if (!ZbMenuItemIfStateOk(item) || !ZbMenuItemIfAppStateOk(item) || !ZbMenuItemIfFlagOk(item)) return false;
  // An item that asks for validation is available only when validState is exactly -1, the true
  // value that ZbAiPutValidity stores. 0 or another number makes it unavailable.
  return item->validate == 0 || item->validState == -1;
}

void ZbStateNamesCollect(const ZbMenuItem* item) {
  if (item == nullptr) return;
  addNames(gState.menuStates, item->ifState);
  addNames(gState.menuAppStates, item->ifAppState);
  addNames(gState.menuFlags, item->ifFlag);
  // The button's own names have been taken above, but the walk does not go below it. A name found
  // only under such a button therefore stays out of the menu watch lists and causes no menu bar
  // update by itself.
  if (item->kind == kZbPushButton || item->kind == kZbMenuButton) return;
  for (const ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) ZbStateNamesCollect(c);
}

void ZbToolBarStateNamesCollect(const ZbMenuItem* item) {
  if (item == nullptr) return;
  addNames(gState.toolStates, item->ifState);
  addNames(gState.toolAppStates, item->ifAppState);
  addNames(gState.toolFlags, item->ifFlag);
}

// The item serves only as a go-ahead: null suppresses the update, while the bar to refresh comes
// from gState.menuBar. A missing bar or a missing updateAndShow is passed over silently.
void ZbMenuBarUpdate(ZbMenuItem* item) {
  if (item == nullptr) return;
  ZbMenuItem* bar = gState.menuBar;
  if (bar != nullptr && bar->ops.updateAndShow != nullptr) bar->ops.updateAndShow(bar);
}

// ---- Tree walks ----------------------------------------------------------------------------

ZbMenuItem* ZbMenuItemTop(ZbMenuItem* item) {
  if (item == nullptr) return nullptr;
  while (item->parent != nullptr) item = item->parent;
  return item;
}

ZbMenuItem* ZbMenuItemDialog(ZbMenuItem* item) {
  for (; item != nullptr; item = item->parent)
    if (item->kind == kZbDialogBox) return item;
  return nullptr;
}

ZbMenuItem* ZbMenuItemAnyDialog(ZbMenuItem* item) {
  for (; item != nullptr; item = item->parent)
    if (zbIsDialog(item)) return item;
  return nullptr;
}

bool ZbMenuItemIsBelow(const ZbMenuItem* item, const ZbMenuItem* other) {
  if (item == nullptr || other == nullptr) return false;
  for (const ZbMenuItem* p = item->parent; p != nullptr; p = p->parent)
    if (p == other) return true;
  return false;
}

ZbMenuItem* ZbMenuItemRadioOwner(ZbMenuItem* item) {
  if (item == nullptr) return nullptr;
  for (ZbMenuItem* p = item->parent; p != nullptr && !zbIsDialog(p); p = p->parent) {
    auto* button = zbKindPart<ZbRadioButtonItem>(p);
    if (button != nullptr && button->transparent != 0) return p;
  }
  return nullptr;
}

ZbMenuItem* ZbMenuItemSelection(ZbMenuItem* item) {
  for (; item != nullptr; item = item->parent)
    if (item->kind == kZbSelection) return item;
  return nullptr;
}

bool ZbMenuItemInSelection(ZbMenuItem* item) { return ZbMenuItemSelection(item) != nullptr; }

// Compares command words, not raw labels: both sides go through ZbLineWord, so "file open" finds
// the label " File Open " as FILE-OPEN. The first match in sibling order wins. The result is the
// candidate, which can be the child of a button rather than the button itself.
ZbMenuItem* ZbMenuItemFindLabel(ZbMenuItem* parent, NullableText word, bool withTransparent) {
  if (parent == nullptr || word.null()) return nullptr;
  const MaybeText wanted = ZbLineWord(true, word);
  const bool outside = ZbMenuItemAnyDialog(parent) == nullptr;
  for (ZbMenuItem* child = parent->firstChild; child != nullptr; child = child->nextSibling) {
    ZbMenuItem* candidate = child;
    // Outside a dialog a button is represented by its first child. A push button without a child
    // is skipped, while a menu button without one stays its own candidate and can match by its own
    // label.
    if (outside && child->kind == kZbPushButton) {
      if (child->firstChild == nullptr) continue;
      candidate = child->firstChild;
    } else if (outside && child->kind == kZbMenuButton && child->firstChild != nullptr) {
      candidate = child->firstChild;
    }
    if (!ZbLineSelectable(candidate)) continue;
    auto* button = zbKindPart<ZbRadioButtonItem>(candidate);
    if (button != nullptr && button->transparent != 0 && !withTransparent) continue;
    const NullableText label = zbLabelText(candidate);
    if (label.null()) continue;
    if (ZbLineWord(true, label) == wanted) return candidate;
  }
  return nullptr;
}

// The label as shown, with "..." added when the item opens a dialog or has a jump target. An item
// without its own text borrows the label of the dialog that is its first child; if that is missing
// too, the result stays unset.
MaybeText ZbMenuItemLabel(const ZbMenuItem* item) {
  if (item == nullptr) return std::nullopt;
  const bool opensDialog = item->firstChild != nullptr && item->firstChild->kind == kZbDialogBox;
  MaybeText text = zbLabelText(item).copy();
  if (opensDialog && !text) text = zbLabelText(item->firstChild).copy();
  bool opensTarget = false;
  if (auto* b = zbKindPart<ZbPushButtonItem>(item)) opensTarget = b->jumpTarget != nullptr;
  if (auto* b = zbKindPart<ZbOptionButtonItem>(item)) opensTarget = b->jumpTarget != nullptr;
  if (auto* b = zbKindPart<ZbRadioButtonItem>(item)) opensTarget = b->jumpTarget != nullptr;
  if (!text || !(opensDialog || opensTarget)) return text;
  if (text->find("...") != std::string::npos) return text;
  std::size_t end = text->size();
  while (end > 0 && (*text)[end - 1] == ' ') --end;
  // The dots go in front of trailing blanks so that padding is kept: "Print  " has size 7 and end
  // 5, which gives "Print...  ".
  return text->substr(0, end) + "..." + text->substr(end);
}

ZbMenuItem* ZbMenuItemFirstAvailable(ZbMenuItem* item) {
  if (item == nullptr) return nullptr;
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling)
    if (ZbMenuItemIsAvailable(c)) return c;
  return nullptr;
}

ZbMenuItem* ZbMenuItemNextAvailableSibling(ZbMenuItem* item) {
  if (item == nullptr) return nullptr;
  for (ZbMenuItem* s = item->nextSibling; s != nullptr; s = s->nextSibling)
    if (ZbMenuItemIsAvailable(s)) return s;
  return nullptr;
}

// Depth-first order: the first available child, else the next available sibling of the item or of
// the nearest ancestor that has one. A dialog found as the first available child is not entered,
// and the climb ends at the enclosing dialog, so its own siblings are not reached.
ZbMenuItem* ZbMenuItemNextAvailable(ZbMenuItem* item) {
  if (item == nullptr) return nullptr;
  ZbMenuItem* child = ZbMenuItemFirstAvailable(item);
  if (child != nullptr && !zbIsDialog(child)) return child;
  for (ZbMenuItem* p = item; p != nullptr && !zbIsDialog(p); p = p->parent)
    if (ZbMenuItem* s = ZbMenuItemNextAvailableSibling(p)) return s;
  return nullptr;
}

ZbMenuItem* ZbMenuItemNextInDialog(ZbMenuItem* item) { return zbDialogOrderNext(item); }

// The children of an option menu or radio box are alternatives, so stepping from one to its
// neighbour would leave the chosen one. The null makes ZbMenuItemNextSelectable climb to the
// siblings of the box instead.
ZbMenuItem* ZbMenuItemNextChoiceSibling(ZbMenuItem* item) {
  if (item == nullptr || isChoiceBox(item->parent)) return nullptr;
  return ZbMenuItemNextAvailableSibling(item);
}

// Works like ZbMenuItemNextAvailable, but enters a choice box by its chosen child alone, which is
// returned without an availability test. A box with nothing chosen is stepped over.
ZbMenuItem* ZbMenuItemNextSelectable(ZbMenuItem* item) {
  if (item == nullptr) return nullptr;
  if (isChoiceBox(item)) {
    if (ZbMenuItem* chosen = chosenChild(item)) return chosen;
  } else {
    ZbMenuItem* child = ZbMenuItemFirstAvailable(item);
    if (child != nullptr && !zbIsDialog(child)) return child;
  }
  for (ZbMenuItem* p = item; p != nullptr && !zbIsDialog(p); p = p->parent)
    if (ZbMenuItem* s = ZbMenuItemNextChoiceSibling(p)) return s;
  return nullptr;
}

// Visits items depth-first whether or not they are available. The climb ends at the menu bar, so a
// walk started inside it does not run on into the bar's siblings.
ZbMenuItem* ZbMenuWalkNext(ZbMenuItem* item) {
  if (item == nullptr) return nullptr;
  if (item->firstChild != nullptr) return item->firstChild;
  for (ZbMenuItem* p = item; p != nullptr && p->kind != kZbMenuBar; p = p->parent)
    if (p->nextSibling != nullptr) return p->nextSibling;
  return nullptr;
}

ZbMenuItem* ZbMenuItemSearch(ZbMenuItem* start, ZbItemTest test, ZbItemStep step) {
  if (test == nullptr || step == nullptr) return nullptr;
  for (ZbMenuItem* p = start; p != nullptr; p = step(p))
    if (test(p)) return p;
  return nullptr;
}

bool ZbMenuItemIsReachable(ZbMenuItem* item) {
  if (!ZbMenuItemIsAvailable(item)) return false;
  ZbMenuItem* dialog = ZbMenuItemAnyDialog(item);
  if (dialog == nullptr) return false;
  // An item in a choice box can be reached only if its branch is the chosen one, and this is
  // tested at each level up to the dialog. The dialog is the item itself or one of its ancestors,
  // so the climb meets it before the parents run out.
  for (ZbMenuItem* p = item; p != dialog; p = p->parent)
    if (isChoiceBox(p->parent) && chosenChild(p->parent) != p) return false;
  return true;
}

bool ZbLineSelectable(const ZbMenuItem* item) {
  if (item == nullptr) return false;
  if (item->kind == kZbSeparator || item->kind == kZbFinalButtons) return false;
  if (item->obsolete != 0 && !gState.cmdFileActive) return false;
  if (!ZbMenuItemIfStateOk(item) || !ZbMenuItemIfAppStateOk(item) || !ZbMenuItemIfFlagOk(item)) return false;
  if (item->validate != 0 && item->validState != -1) return false;
  const bool menuParent = isMenuParent(item->parent);
  switch (item->kind) {
    case kZbDialogBox: return item->graphics == 0;
    case kZbLabel: {
      const auto* label = zbKindPart<ZbLabelItem>(item);
      if (label == nullptr || label->lineFlag == 0) return false;
      return item->select != 0 || menuParent;
    }
    case kZbPushButton:
      if (ZbMenuItemAnyDialog(const_cast<ZbMenuItem*>(item)) != nullptr) {
        const MaybeText word = LxStrTrim(zbLabelText(item));
        // Inside a dialog, OK and Apply are recognised by their trimmed label in any case and are
        // not offered as commands. A button with another label still needs a menu-like parent.
        if (word && (LxStrEqualNoCase(*word, "OK") || LxStrEqualNoCase(*word, "Apply"))) return false;
        if (item->graphics != 0 && item->line == 0) return false;
        return menuParent;
      }
      [[fallthrough]];
    case kZbMenuButton:
    case kZbPullDown:
      if (item->graphics != 0) return false;
      return menuParent;
    default: return true;
  }
}

// For example "  Save as " becomes "SAVE-AS" when upper is set. Two inner blanks give two hyphens,
// an inner tab stays as it is, and a blank label gives an empty word rather than an unset one.
MaybeText ZbLineWord(bool upper, NullableText label) {
  if (label.null()) return std::nullopt;
  std::string_view text = label.view();
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  std::string word(text.substr(b, e - b));
  for (char& c : word) {
    if (c == ' ') c = '-';
    if (upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return word;
}

// ---- Value checks ---------------------------------------------------------------------------

int zbCheckBounds(double value, const ZbBounds* bounds) {
  if (bounds == nullptr || bounds->empty()) return kZbCheckValid;
  // The lower end is tested first. With an open lower end at 0 the value 0 is below; with a closed
  // one 0 is valid and -0.5 is below. A kind that is neither open nor closed sets no limit on its
  // side.
  const ZbBoundsInterval& b = bounds->front();
  if ((b.lowerKind == kZbLowerOpen && value <= b.lower) || (b.lowerKind == kZbLowerClosed && value < b.lower))
    return kZbCheckBelow;
  if ((b.upperKind == kZbUpperOpen && value >= b.upper) || (b.upperKind == kZbUpperClosed && value > b.upper))
    return kZbCheckAbove;
  return kZbCheckValid;
}

int ZbCheckInteger(NullableText text, const ZbBounds* bounds) {
  double value = 0.0;
  if (!parseNumber(text, value)) return kZbCheckWrongForm;
  // The form is judged by value, not by spelling: "1e3" passes as 1000 and "2.5" fails. The range
  // leaves out -2147483648, as readWhole does when the text is stored, so the check and the store
  // agree.
  if (value != std::floor(value) || value < -2147483647.0 || value > 2147483647.0) return kZbCheckWrongForm;
  return zbCheckBounds(value, bounds);
}

int ZbCheckReal(NullableText text, const ZbBounds* bounds) {
  double value = 0.0;
  if (!parseNumber(text, value)) return kZbCheckWrongForm;
  if (value > 3.4028235e38 || value < -3.4028235e38) return kZbCheckWrongForm;
  // A value other than 0 below the smallest normal single-precision number
  // would be stored as 0 or as a denormal that loses its digits: a wave
  // height of 1e-300 would become 0 and every quantity divided by it
  // infinite. So would 1e-400, which reads as 0 already.
  double exact = 0.0;
  if (zbNumberRange(kZbReal, text, exact) == kZbNumberTooSmall) return kZbCheckBelow;
  return zbCheckBounds(value, bounds);
}

int ZbCheckDouble(NullableText text, const ZbBounds* bounds) {
  double value = 0.0;
  if (!parseNumber(text, value)) return kZbCheckWrongForm;
  // Likewise below the smallest normal double.
  double exact = 0.0;
  if (zbNumberRange(kZbDouble, text, exact) == kZbNumberTooSmall) return kZbCheckBelow;
  return zbCheckBounds(value, bounds);
}

int ZbCheckName(NullableText text) {
  if (text.null() || text.view().empty()) return kZbCheckWrongForm;
  const std::string_view t = text.view();
  if (!std::isalnum(static_cast<unsigned char>(t[0]))) return kZbCheckWrongForm;
  for (char c : t.substr(1))
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return kZbCheckWrongForm;
  return kZbCheckValid;
}

int ZbCheckText(NullableText text) {
  (void)text;
  return kZbCheckValid;
}

// ---- Positions and bounds ----------------------------------------------------------------

ZbPos ZbPosNew(double x, double y) { return ZbPos{static_cast<float>(x), static_cast<float>(y)}; }

std::optional<ZbPos> ZbPosCopy(const std::optional<ZbPos>& pos) { return pos; }

int ZbPosToPixelsX(const ZbPos& pos) {
  const double pixels = static_cast<double>(pos.x) * wiLayoutMetrics().charWidth;
  // Converting a double beyond the int range is undefined, so large products are capped before the
  // cast. The fraction is cut off and the result is at least 1: with a charWidth of 8, x = 2.5
  // gives 20 pixels and x = 0 gives 1.
  const int n = pixels >= 2147483647.0 ? 2147483647 : static_cast<int>(pixels);
  return std::max(n, 1);
}

int ZbPosToPixelsY(const ZbPos& pos) {
  const double pixels = static_cast<double>(pos.y) * wiLayoutMetrics().lineHeight;
  const int n = pixels >= 2147483647.0 ? 2147483647 : static_cast<int>(pixels);
  return std::max(n, 1);
}

ZbBounds ZbBoundsCopy(const ZbBounds& bounds) { return bounds; }

void ZbBoundsFree(ZbBounds& bounds) { bounds.clear(); }

// ---- Number formats -------------------------------------------------------------------------

namespace {

// Counts, from -1, the steps x = x * 0.1 for which 1 + x still differs
// from 1 once it has been through STORE.
template <class T, class Store>
int precisionSteps(Store store) {
  // Starting at -1 leaves the failing step out of the count. For an IEEE float 1e-7 still changes
  // 1 and 1e-8 does not, so the loop ends in its eighth step with count 7. The guard ends it if
  // STORE does not give 1 back.
  int count = -1;
  T x = 1;
  for (int guard = 0; guard < 64; ++guard) {
    x = static_cast<T>(x * static_cast<T>(0.1));
    ++count;
    if (store(static_cast<T>(1 + x)) == static_cast<T>(1)) break;
  }
  return count;
}

}  // namespace

// Measures how many digits survive both in the plain types and on a trip through the value buffer,
// and takes the smaller. ZbAiClear empties the whole buffer, so this has to run before values
// worth keeping are stored there.
void ZbNumberFormats() {
  // Volatile keeps the compiler from widening the sums beyond the type.
  const int a = precisionSteps<float>([](float v) {
    volatile float s = v;
    return static_cast<float>(s);
  });
  ZbAiClear();
  int c = precisionSteps<float>([](float v) {
    ZbAiPutRea("Dummy", v);
    float back = 0.0F;
    ZbAiGetRea("Dummy", back);
    return back;
  });
  c = std::min(a, c);
  const int d = precisionSteps<double>([](double v) {
    volatile double s = v;
    return static_cast<double>(s);
  });
  ZbAiClear();
  int e = precisionSteps<double>([](double v) {
    ZbAiPutDbl("Dummy", v);
    double back = 0.0;
    ZbAiGetDbl("Dummy", back);
    return back;
  });
  e = std::min(d, e);
  if (e > 1) e -= 1;
  char single[16];
  char dbl[16];
  // With IEEE types and a buffer that returns numbers unchanged, c is 7 and e is 15, lowered to 14
  // above. The formats are then "%.6g" for single and "%.14g" for double precision.
  std::snprintf(single, sizeof single, "%%.%dg", std::min(e, c) - 1);
  std::snprintf(dbl, sizeof dbl, "%%.%dg", e);
  LxSetFloatFormat(single);
  LxSetDoubleFormat(dbl);
}

}  // namespace liskavor
