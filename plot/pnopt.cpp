// Graph options: how the selected GRAPH display is drawn (axes, titles,
// legend, point texts, layout, contour levels, line types, markers, fills
// and the text font), read and changed by option words.
#include <algorithm>

#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "plot/plinor.h"
#include "plot/pnlocal.h"

namespace liskavor {

namespace {

// The position in this table, counted from 1, is the font number that PNOTYP stores in the
// display, so a new name may only be added at the end. Font 0 has no entry.
constexpr std::array<std::string_view, 5> kFonts = {"STANDARD", "SIMPLEX-ROMAN", "COMPLEX-ROMAN", "COMPLEX-ITALIC",
                                                    "DUPLEX-ITALIC"};
// PNOTYP stores the position minus 2: DEFAULT is -1, BLANK 0, SOLID 1, up to DASH-DOT with 5.
// Changing the order changes the meaning of codes already stored.
constexpr std::array<std::string_view, 7> kLines = {"DEFAULT", "BLANK", "SOLID", "END-POINTS",
                                                    "DOTTED",  "DASHED", "DASH-DOT"};
constexpr std::array<std::string_view, 9> kMarkers = {"DEFAULT", "NONE",    "DELTA",  "NABLA", "PLUS",
                                                      "CROSS",   "SQUARE", "DIAMOND", "CIRCLE"};
// Gives HOLLOW 0, HATCHED 1 and SOLID 2 by the same rule. PNWPIE compares the stored code with the
// kPnFill constants, so this order and those constants must agree.
constexpr std::array<std::string_view, 4> kFills = {"DEFAULT", "HOLLOW", "HATCHED", "SOLID"};
constexpr std::array<std::string_view, 4> kTypObjects = {"TEXT", "CURVE-LINE", "CURVE-MARKER", "CURVE-FILL"};

// A true result means the check failed on behalf of ROUTINE; the callers then return at once,
// leaving their arguments and the options untouched.
bool notGraph(std::string_view routine) { return PNWCHK("Selected GRA", false, 1, routine); }

// Only a capital X or Y selects those axes; every other word, a blank one included, selects Z. The
// result is a reference into the selected display, so assigning to it changes the graph directly.
PnAxisOptions& axisOf(std::string_view axis) {
  const std::string_view a = ftTrimmed(axis);
  return pnGraph().axes[a == "X" ? 0 : a == "Y" ? 1 : 2];
}

// The view shares the caller's characters and keeps trailing blanks; it copies nothing.
std::string_view whole(FText text) { return {text.data(), text.size()}; }

}  // namespace

void PNOGAD(std::string_view option, FText cadj) {
  if (notGraph("PNOGAD")) return;
  PnGraph& g = pnGraph();
  if (pnOptionIs(option, 'G')) {
    ftAssign(cadj, g.adjust == 1 ? "Adjust" : "Fixed");
  } else if (pnOptionIs(option, 'P')) {
    // Only the first letter after blanks counts, in either case. A word starting with neither A
    // nor F is reported and leaves the old setting in place.
    if (pnOptionIs(whole(cadj), 'A')) {
      g.adjust = 1;
    } else if (pnOptionIs(whole(cadj), 'F')) {
      g.adjust = 0;
    } else {
      MSGPUT("PNOGAD called with illegal CADJ:");
      MSGAPT(1, whole(cadj));
      MSGUSE(2);
    }
  } else {
    pnUnimplemented("PNOGAD", option, 5);
  }
}

void PNOATI(std::string_view option, std::string_view axis, FText title) {
  if (notGraph("PNOATI")) return;
  PnAxisOptions& a = axisOf(axis);
  if (pnOptionIs(option, 'G')) {
    ftAssign(title, a.title.view());
  } else if (pnOptionIs(option, 'P')) {
    // A put on a locked axis is dropped without a message. PNGSET sets the lock for titles the
    // user chose, and displays that name their axes afterwards rely on this to leave them alone.
    if (!a.locked) a.title = whole(title);
  } else if (pnOptionIs(option, 'L')) {
    a.locked = true;
  } else if (pnOptionIs(option, 'U')) {
    a.locked = false;
  } else {
    pnUnimplemented("PNOATI", option, 5);
  }
}

void PNOLTI(std::string_view option, FText title) {
  if (notGraph("PNOLTI")) return;
  PnGraph& g = pnGraph();
  if (pnOptionIs(option, 'G')) {
    ftAssign(title, g.legendTitle.view());
  } else if (pnOptionIs(option, 'P')) {
    g.legendTitle = whole(title);
  } else {
    pnUnimplemented("PNOLTI", option, 2);
  }
}

// These titles live in the common state and not in a display, so no GRAPH display needs to be
// selected. For N out of range a get returns blanks and a put does nothing.
void PNOTIT(std::string_view option, int n, FText title) {
  auto& titles = pncommon().titles;
  const bool inRange = n >= 1 && n <= kPnTitleLines;
  if (pnOptionIs(option, 'G')) {
    ftBlank(title);
    if (inRange) ftAssign(title, titles[static_cast<std::size_t>(n - 1)].view());
  } else if (pnOptionIs(option, 'P')) {
    if (inRange) titles[static_cast<std::size_t>(n - 1)] = whole(title);
  } else {
    pnUnimplemented("PNOTIT", option, 5);
  }
}

void PNOALM(std::string_view option, std::string_view axis, bool& fixed, float& min, float& max, float& step) {
  if (notGraph("PNOALM")) return;
  PnAxisOptions& a = axisOf(axis);
  if (pnOptionIs(option, 'G')) {
    fixed = a.fixed;
    // A free axis has no limits to report: MIN, MAX and STEP of the caller keep what they held.
    if (!fixed) return;
    min = a.min;
    max = a.max;
    step = a.step;
  } else if (pnOptionIs(option, 'P')) {
    a.fixed = fixed;
    // Freeing an axis keeps its old limits stored; they count again only when FIXED is set, and
    // that put replaces them.
    if (!fixed) return;
    a.min = min;
    a.max = max;
    a.step = step;
  } else {
    pnUnimplemented("PNOALM", option, 5);
  }
}

void PNOPTX(std::string_view option, int n, std::span<FText> texts) {
  if (notGraph("PNOPTX")) return;
  PnGraph& g = pnGraph();
  // A negative N becomes 0 and an N beyond the span is cut to its size, so the loops below stay
  // inside TEXTS.
  const int room = std::max(0, std::min(n, static_cast<int>(texts.size())));
  if (pnOptionIs(option, 'G')) {
    // Elements beyond the stored count are not blanked, and the count itself is not handed back.
    for (int i = 0; i < std::min(g.pointTextCount, room); ++i)
      ftAssign(texts[static_cast<std::size_t>(i)], g.pointTexts[static_cast<std::size_t>(i)].view());
  } else if (pnOptionIs(option, 'P')) {
    // A put replaces the whole list: N = 0 clears it, and texts beyond kPnMaxPointTexts are
    // dropped silently.
    g.pointTextCount = std::min(room, kPnMaxPointTexts);
    for (int i = 0; i < g.pointTextCount; ++i)
      g.pointTexts[static_cast<std::size_t>(i)] = whole(texts[static_cast<std::size_t>(i)]);
  } else {
    pnUnimplemented("PNOPTX", option, 2);
  }
}

void PNOCON(std::string_view option, float& min, float& max, float& step) {
  if (notGraph("PNOCON")) return;
  PnGraph& g = pnGraph();
  const bool get = pnOptionIs(option, 'G');
  if (!get && !pnOptionIs(option, 'P')) {
    pnUnimplemented("PNOCON", option, 2);
    return;
  }
  // The levels belong to a curve slot, so with no slot the index slotCount - 1 below would be -1.
  if (g.slotCount == 0) {
    MSGPUT("PNOCON called while no curve is active.");
    MSGPUT("Setting of contour levels ignored.");
    MSGUSE(2);
    return;
  }
  // Both get and put work on the last slot in use, so levels must be set after their curve is
  // added and before the next one.
  auto& levels = g.slots[static_cast<std::size_t>(g.slotCount - 1)].levels;
  if (get) {
    min = levels[0];
    max = levels[1];
    step = levels[2];
    return;
  }
  // At least one step in the direction of STEP; a step that is no number
  // fails the second test.
  if (step != 0.0f && (max - min) * step > 0.0f) {
    // Falling levels pass too: 10, 0, -2 gives (0 - 10) * -2 = 20. With 0, 10, -2 the product is
    // -20 and the old levels stay.
    levels = {min, max, step};
    return;
  }
  MSGPUT("PNOCON called with unusable contour levels:");
  MSGPUT("Min:");
  MSGAPR(1, min, "Pretty", 5);
  MSGAPT(2, "Max:");
  MSGAPR(1, max, "Pretty", 5);
  MSGAPT(2, "Step:");
  MSGAPR(1, step, "Pretty", 5);
  MSGPUT("This setting is ignored.");
  MSGUSE(2);
}

void PNOASP(std::string_view option, std::string_view axis, FText spacing) {
  if (notGraph("PNOASP")) return;
  PnAxisOptions& a = axisOf(axis);
  if (pnOptionIs(option, 'G')) {
    ftAssign(spacing, a.log ? "LOG" : "LINEAR");
  } else if (pnOptionIs(option, 'P')) {
    const char second = spacing.size() > 1 ? spacing[1] : ' ';
    a.log = !(second == 'I' || second == 'i');
  } else {
    pnUnimplemented("PNOASP", option, 5);
  }
}

void PNOTYP(std::string_view option, std::string_view object, int icur, FText type) {
  if (PNWCHK("Drawing DIS", false, 1, "PNOTYP")) return;
  // Only the full word PUT, in either case, changes something; any other option reads, unlike the
  // one-letter test of the other routines.
  const bool put = ftEqualNoCase(ftStripped(option), "PUT");
  const int k = LXKWMT(ftStripped(object), kTypObjects, static_cast<int>(kTypObjects.size()));
  if (k < 1) {
    MSGPUT("PNOTYP called with illegal OBJECT:");
    MSGAPT(1, object);
    MSGUSE(2);
    return;
  }
  const auto illegal = [&] {
    MSGPUT("PNOTYP called with illegal TYPE:");
    MSGAPT(1, whole(type));
    MSGAPT(1, "when setting");
    MSGAPT(1, object);
    MSGUSE(2);
  };
  if (k == 1) {
    const PnCommon& p = pncommon();
    // The font belongs to the display and not to a curve, so TEXT is handled before the check for
    // a GRAPH display, and ICUR is not used.
    int& font = pnDisplay(p.selType, p.selIndex).font;
    if (!put) {
      // Font 0 is the package's own default, which has no name here.
      ftBlank(type);
      if (font >= 1 && font <= static_cast<int>(kFonts.size()))
        ftAssign(type.first(std::min<std::size_t>(type.size(), kPnColourNameLength)),
                 kFonts[static_cast<std::size_t>(font - 1)]);
      return;
    }
    const int m = LXKWMT(ftStripped(whole(type)), kFonts, static_cast<int>(kFonts.size()));
    if (m < 1) {
      illegal();
      return;
    }
    font = m;
    return;
  }
  if (notGraph("PNOTYP")) return;
  const int slot = pnFindSlot(icur);
  if (slot < 0) return;
  PnCurveSlot& s = pnGraph().slots[static_cast<std::size_t>(slot)];
  // Every table lists DEFAULT (-1) first, so the code is the position - 2.
  const std::span<const std::string_view> names = k == 2   ? std::span<const std::string_view>(kLines)
                                                  : k == 3 ? std::span<const std::string_view>(kMarkers)
                                                           : std::span<const std::string_view>(kFills);
  int& code = k == 2 ? s.lineType : k == 3 ? s.marker : s.fill;
  if (!put) {
    // Undoes the offset: code -1 gives place 1, DEFAULT. A code outside the table returns before
    // the blanking, so TYPE stays as it was.
    const int at = code + 2;
    if (at < 1 || at > static_cast<int>(names.size())) return;
    ftBlank(type);
    ftAssign(type.first(std::min<std::size_t>(type.size(), 10)), names[static_cast<std::size_t>(at - 1)]);
    return;
  }
  const int m = LXKWMT(ftStripped(whole(type)), names, static_cast<int>(names.size()));
  if (m < 1) {
    illegal();
    return;
  }
  // For example DASHED, sixth in kLines, is stored as 4. CODE refers to the slot's own field, so
  // this changes the curve.
  code = m - 2;
}

}  // namespace liskavor
