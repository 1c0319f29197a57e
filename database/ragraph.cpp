// The SET GRAPH dialogs.
#include "database/ragraph.h"

#include <array>
#include <string>

#include "database/racset.h"
#include "database/rasett.h"
#include "foundation/lexlib.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

// Moves graph settings between the settings dictionary and the dialog items, one routine per
// dialog. An action text ending in Upd fills the items from the settings, one ending in Acc stores
// the items back, and any other text goes to raIllegalAction. The transfers run in sequence and
// stop at the first refusal, with status set to kRaCbkRefused and the earlier transfers left in
// place. The three axis routines share axisDialog, which builds its keys and item names from the
// axis letter. The line-options routine also keeps line numbers and chosen types in gRaGraph, so a
// call sees what an earlier one left.
RaGraphCom gRaGraph;

// One transfer step: a status above 0 refuses, -1 (no such item) and 0 go
// on.
bool stepOk(int transfer, int& status) {
  if (transfer > 0) {
    status = kRaCbkRefused;
    return false;
  }
  return true;
}

// A value-buffer step of the line-options dialog: any failure refuses.
bool bufferOk(int xs, int& status) {
  // Stricter than stepOk: -1 refuses as well, so callers ask hasItem first and skip an item the
  // dialog lacks.
  if (xs != 0) {
    status = kRaCbkRefused;
    return false;
  }
  return true;
}

bool hasItem(std::string_view ident) { return XSTEST("IDENT", ident) != 0; }

// Code below compares 1-based positions in these lists, such as 2 for "Fixed", "Specified" and
// "Segment Name", so the order of the texts matters.
constexpr std::array<std::string_view, 2> kLimits = {"Free", "Fixed"};
constexpr std::array<std::string_view, 2> kSpacings = {"Linear", "Logarithmic"};
constexpr std::array<std::string_view, 2> kTitleKinds = {"Default", "Specified"};
constexpr std::array<std::string_view, 4> kFormats = {"General", "Integer", "Fixed", "Exponential"};
constexpr std::array<std::string_view, 3> kFills = {"Hollow", "Solid", "Hatched"};
constexpr std::array<std::string_view, 2> kExplode = {"Off", "Segment Name"};
constexpr std::array<std::string_view, 2> kLabelVisibility = {"Hide", "Show"};
constexpr std::array<std::string_view, 2> kLabelOrientation = {"Horizontal", "Rotated"};
constexpr std::array<std::string_view, 2> kLabelValue = {"Off", "On"};
constexpr std::array<std::string_view, 3> kLabelPosition = {"Outside", "Automatic", "Inside"};
// The position in this list determines the stored code. A new type means changing the list,
// lineTypeCode, lineTypePosition and, for a longer text, kLineTypeLength together. "Default" at
// position 1 is code -1, "Blank" is 0 and "Dash Dot" at position 7 is 5.
constexpr std::array<std::string_view, 7> kLineTypes = {"Default", "Blank",  "Solid",   "End Point",
                                                        "Dotted",  "Dashed", "Dash Dot"};
constexpr std::array<std::string_view, 8> kMarkerTypes = {"Default", "Delta",  "Nabla",   "Plus",
                                                          "Cross",   "Square", "Diamond", "Star"};
// Lengths of the texts the chosen line and marker types are read into.
constexpr int kLineTypeLength = 9;
// Long enough for "Default" and "Diamond"; the 9 above is the length of "End Point".
constexpr int kMarkerTypeLength = 7;

// Codes stored for the line and marker types, by position in their lists.
int lineTypeCode(int position) { return position - 2; }
// Positions 2 to 7, "Delta" to "Diamond", give codes 1 to 6. "Star" at position 8 gives 8, so the
// codes 0 and 7 belong to no marker.
int markerCode(int position) {
  if (position == 1) return -1;
  return position == 8 ? 8 : position - 1;
}
// Positions of stored codes; 0 for a code no alternative has.
int lineTypePosition(int code) { return code >= -1 && code <= 5 ? code + 2 : 0; }
// Inverse of markerCode: code 3 gives position 4, "Plus". Codes 0 and 7 give 0, which makes
// shownPosition fall back to the remembered position.
int markerPosition(int code) {
  if (code == -1) return 1;
  if (code == 8) return 8;
  return code >= 1 && code <= 6 ? code + 1 : 0;
}

// Element NUMBER of the integer array setting KEY, when it has one.
bool storedElement(std::string_view key, int number, int& value) {
  if (number < 1) return false;
  std::array<int, 1> element{};
  int count = 1;
  int status = 0;
  RAGEIA(key, 1, number, count, element, status);
  // RAGEIA answers a position past the end of the array with status 0 and count 0, so the status
  // alone does not prove that an element was read.
  if (status != 0 || count != 1) return false;
  value = element[0];
  return true;
}

// The alternative the dialog shows for line NUMBER: the stored one, so that
// OK without a new choice keeps it; the last chosen position when the line
// has none stored.
int shownPosition(std::string_view key, int number, int remembered, int (*positionOf)(int)) {
  int code = 0;
  if (storedElement(key, number, code)) {
    if (const int position = positionOf(code); position > 0) return position;
  }
  return remembered;
}

// Double item IDENT into the double setting KEY and, rounded, into the real
// setting of that key.
bool getDoubleAndReal(std::string_view ident, std::string_view key, int& status) {
  double value = 0.0;
  int st = 0;
  RAGDBL(ident, key, value, st);
  // The real copy follows only a successful transfer. With -1 the item is absent, the real setting
  // stays as it was and the step still counts as passed.
  if (st == 0) RACHRC(key, static_cast<float>(value));
  return stepOk(st, status);
}

// For 'X' the actions are "Set+Gra+Xax+Upd" and "Set+Gra+Xax+Acc", the keys start with "GRA X "
// and the limit items are "Xmin" and "Xmax". status starts as kRaCbkDone and is changed here only
// by a refusal, so an unknown action returns with kRaCbkDone.
void axisDialog(std::string_view routine, char axis, std::string_view actionText, int& status) {
  status = kRaCbkDone;
  const std::string_view action = ftTrimmed(actionText);
  const std::string a(1, axis);
  const std::string prefix = "Set+Gra+" + a + "ax+";
  const std::string fixFree = "GRA " + a + " FIX/FR";
  const std::string minKey = "GRA " + a + " MIN";
  const std::string maxKey = "GRA " + a + " MAX";
  const std::string logLin = "GRA " + a + " LOGLIN";
  const std::string title = "GRA " + a + " TITLE";
  const std::string decimals = "GRA " + a + " DEC-FO";
  const std::string minIdent = a + "min";
  const std::string maxIdent = a + "max";
  int st = 0;
  if (action == prefix + "Upd") {
    // The two numbers and the list must be the same here and in the matching RAGALT call of the
    // accept branch, so that a value is read back as it was shown. The second number is the length
    // of the list.
    RAPALT("Limit", fixFree, 1, 2, kLimits, st);
    if (!stepOk(st, status)) return;
    RAPDBL(minIdent, minKey, st);
    if (!stepOk(st, status)) return;
    RAPDBL(maxIdent, maxKey, st);
    if (!stepOk(st, status)) return;
    RAPALT("Spac", logLin, 0, 2, kSpacings, st);
    if (!stepOk(st, status)) return;
    RAPALT("TitTyp", title, 0, 2, kTitleKinds, st);
    if (!stepOk(st, status)) return;
    RAPTXT("Title", title, st);
    if (!stepOk(st, status)) return;
    RAPALT("Format", decimals, 1, 4, kFormats, st);
    // Nothing follows this step, so only the status that stepOk may set matters, not its result.
    stepOk(st, status);
    return;
  }
  if (action == prefix + "Acc") {
    int position = 0;
    RAGALT("Limit", fixFree, 1, 2, kLimits, position, st);
    if (!stepOk(st, status)) return;
    // The limits count only when they are fixed.
    if (st == 0 && position == 2) {
      if (!getDoubleAndReal(minIdent, minKey, status)) return;
      if (!getDoubleAndReal(maxIdent, maxKey, status)) return;
    }
    RAGALT("Spac", logLin, 0, 2, kSpacings, position, st);
    if (!stepOk(st, status)) return;
    RAGALT("TitTyp", title, 0, 2, kTitleKinds, position, st);
    if (!stepOk(st, status)) return;
    // position is shared by these transfers. Without the test of st, a 2 left by the spacing
    // answer could pass for "Specified" when the dialog has no title item. With "Default" chosen,
    // the stored title text is not touched.
    if (st == 0 && position == 2) {
      FixedText<kRaTextLength> text;
      RAGTXT("Title", title, text.span(), st);
      if (!stepOk(st, status)) return;
    }
    RAGALT("Format", decimals, 1, 4, kFormats, position, st);
    stepOk(st, status);
    return;
  }
  raIllegalAction(routine, action);
}

}  // namespace

RaGraphCom& ragraphcom() { return gRaGraph; }
void ragraphReset() { gRaGraph = RaGraphCom{}; }

void RACSGX(std::string_view action, int& status) { axisDialog("RACSGX", 'X', action, status); }
void RACSGY(std::string_view action, int& status) { axisDialog("RACSGY", 'Y', action, status); }
void RACSGZ(std::string_view action, int& status) { axisDialog("RACSGZ", 'Z', action, status); }

void RACSGP(std::string_view actionText, int& status) {
  status = kRaCbkDone;
  const std::string_view action = ftTrimmed(actionText);
  int st = 0;
  if (action == "Set+Gra+Pie+Upd") {
    RAPALT("Fill", "GRA PIE FILL", 2, 3, kFills, st);
    if (!stepOk(st, status)) return;
    RAPALT("Expl", "GRA PIE EXPL", 0, 2, kExplode, st);
    if (!stepOk(st, status)) return;
    RAPTXT("SegNam", "GRA PIE SEGM", st);
    if (!stepOk(st, status)) return;
    RAPINT("SegNum", "GRA PIE SEGM", st);
    if (!stepOk(st, status)) return;
    RAPALT("LabVis", "GRA PIE LAB VIS", 0, 2, kLabelVisibility, st);
    if (!stepOk(st, status)) return;
    RAPALT("LabOri", "GRA PIE LAB ORI", 0, 2, kLabelOrientation, st);
    if (!stepOk(st, status)) return;
    RAPALT("LabVal", "GRA PIE LAB VAL", 0, 2, kLabelValue, st);
    if (!stepOk(st, status)) return;
    RAPALT("LabPos", "GRA PIE LAB POS", 0, 3, kLabelPosition, st);
    stepOk(st, status);
    return;
  }
  if (action == "Set+Gra+Pie+Acc") {
    int position = 0;
    RAGALT("Fill", "GRA PIE FILL", 2, 3, kFills, position, st);
    if (!stepOk(st, status)) return;
    RAGALT("Expl", "GRA PIE EXPL", 0, 2, kExplode, position, st);
    if (!stepOk(st, status)) return;
    // The segment name is taken over only when "Segment Name" is chosen, so turning the option off
    // keeps the name stored before.
    if (st == 0 && position == 2) {
      FixedText<kRaTextLength> text;
      RAGTXT("SegNam", "GRA PIE SEGM", text.span(), st);
      if (!stepOk(st, status)) return;
    }
    RAGALT("LabVis", "GRA PIE LAB VIS", 0, 2, kLabelVisibility, position, st);
    if (!stepOk(st, status)) return;
    RAGALT("LabOri", "GRA PIE LAB ORI", 0, 2, kLabelOrientation, position, st);
    if (!stepOk(st, status)) return;
    RAGALT("LabVal", "GRA PIE LAB VAL", 0, 2, kLabelValue, position, st);
    if (!stepOk(st, status)) return;
    RAGALT("LabPos", "GRA PIE LAB POS", 0, 3, kLabelPosition, position, st);
    stepOk(st, status);
    return;
  }
  raIllegalAction("RACSGP", action);
}

void RACSGL(std::string_view actionText, int& status) {
  status = kRaCbkDone;
  const std::string_view action = ftTrimmed(actionText);
  RaGraphCom& s = gRaGraph;
  int st = 0;
  if (action == "Set+Gra+LOp+Upd") {
    RAPLOG("Marker", "GRA LIN MARK", st);
    if (!stepOk(st, status)) return;
    RAPDBL("MSiz", "GRA LIN M-SI", st);
    if (!stepOk(st, status)) return;
    // The line items may be missing from the dialog. Each is tested first because bufferOk would
    // refuse the whole update for an absent one.
    if (hasItem("LLiNo")) {
      XSPINT("LLiNo", s.lineNumber, st);
      if (!bufferOk(st, status)) return;
    }
    if (hasItem("LType")) {
      // Uses the same s.lineNumber that was put into "LLiNo", so the type shown belongs to the
      // line number shown. The result is at least 1 as long as the remembered position is, which
      // keeps the index below in range.
      const int position = shownPosition("GRA LIN L-TY", s.lineNumber, s.lineTypePosition, lineTypePosition);
      XSPALT("LType", kLineTypes[static_cast<std::size_t>(position - 1)], st);
      if (!bufferOk(st, status)) return;
    }
    if (hasItem("MLiNo")) {
      XSPINT("MLiNo", s.markerLineNumber, st);
      if (!bufferOk(st, status)) return;
    }
    if (hasItem("MType")) {
      const int position = shownPosition("GRA LIN M-TY", s.markerLineNumber, s.markerTypePosition, markerPosition);
      XSPALT("MType", kMarkerTypes[static_cast<std::size_t>(position - 1)], st);
      if (!bufferOk(st, status)) return;
    }
    return;
  }
  if (action == "Set+Gra+LOp+Acc") {
    int value = 0;
    RAGLOG("Marker", "GRA LIN MARK", value, st);
    if (!stepOk(st, status)) return;
    if (!getDoubleAndReal("MSiz", "GRA LIN M-SI", status)) return;
    // The number has to be taken over before the type, because RACHIA below writes into element
    // s.lineNumber. With 3 in "LLiNo" and "Dashed" in "LType", position 6 gives code 4 for element
    // 3. In a dialog without this item the remembered line is used.
    if (hasItem("LLiNo")) {
      XSGINT("LLiNo", value, st);
      if (!bufferOk(st, status)) return;
      s.lineNumber = value;
    }
    if (hasItem("LType")) {
      FixedText<kLineTypeLength> chosen;
      XSGALT("LType", chosen.span(), st);
      if (!bufferOk(st, status)) return;
      const int position = LXKWMT(chosen.view(), kLineTypes, static_cast<int>(kLineTypes.size()));
      // A text that matches no alternative refuses the accept. The marker setting, the size and
      // the line number taken over above stay changed.
      if (position <= 0) {
        status = kRaCbkRefused;
        return;
      }
      s.lineTypePosition = position;
      const std::array<int, 1> code = {lineTypeCode(position)};
      RACHIA("GRA LIN L-TY", 1, code, s.lineNumber, st);
    }
    // Markers have a line number of their own, so the marker type can go to another line than the
    // line type. As above, the number must be known before the type is stored.
    if (hasItem("MLiNo")) {
      XSGINT("MLiNo", value, st);
      if (!bufferOk(st, status)) return;
      s.markerLineNumber = value;
    }
    if (hasItem("MType")) {
      FixedText<kMarkerTypeLength> chosen;
      XSGALT("MType", chosen.span(), st);
      if (!bufferOk(st, status)) return;
      const int position = LXKWMT(chosen.view(), kMarkerTypes, static_cast<int>(kMarkerTypes.size()));
      if (position <= 0) {
        status = kRaCbkRefused;
        return;
      }
      // Remembered so that the next update can show this choice for a line that has no marker type
      // stored.
      s.markerTypePosition = position;
      const std::array<int, 1> code = {markerCode(position)};
      RACHIA("GRA LIN M-TY", 1, code, s.markerLineNumber, st);
    }
    return;
  }
  raIllegalAction("RACSGL", action);
}

void RACSGH(std::string_view actionText, int& status) {
  status = kRaCbkDone;
  const std::string_view action = ftTrimmed(actionText);
  int st = 0;
  if (action == "Set+Gra+His+Upd") {
    RAPINT("Col", "GRA HIS COLU", st);
    if (!stepOk(st, status)) return;
    RAPALT("Fill", "GRA HIS FILL", 2, 3, kFills, st);
    stepOk(st, status);
    return;
  }
  if (action == "Set+Gra+His+Acc") {
    // Receives first the colour number and then the fill position. Neither is needed afterwards,
    // since the transfers get the key and store the setting themselves.
    int value = 0;
    RAGINT("Col", "GRA HIS COLU", value, st);
    if (!stepOk(st, status)) return;
    RAGALT("Fill", "GRA HIS FILL", 2, 3, kFills, value, st);
    stepOk(st, status);
    return;
  }
  raIllegalAction("RACSGH", action);
}

}  // namespace liskavor
