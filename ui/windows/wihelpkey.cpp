/*
 * Explains how to use a control and carries out cut, copy and paste on the edit control last
 * recorded as their target. For help, WiHelpKey settles which item is meant, runs ZbCbkHelp on it
 * and, unless that answers -1, goes on to WiKindHelp, which picks a text by the item's kind. The
 * functions for the kinds only put lines out; the flush at the end of WiKindHelp sends them
 * together. The clipboard part shares no step with this, only the state in gHelpKey, and judges
 * its stored window anew at each action.
 */
#include "ui/windows/wihelpkey.h"

#include <string>

#include "ui/windows/wilists.h"
#include "ui/zbcbk.h"
#include "ui/zbhelpout.h"
#include "ui/zbinput.h"
#include "ui/zblistbox.h"
#include "ui/zbmatrix.h"
#include "ui/zboutput.h"
#include "ui/zbselect.h"

namespace liskavor {

namespace {

WiHelpKeyCom gHelpKey;

constexpr int kHelpChannel = 110;

void lines(std::initializer_list<const char*> texts) {
  for (const char* t : texts) ZbHelpLine(t);
}

void closingLine() { ZbHelpHeader(nullptr); }

// An item without a parent gives false, so callers can ask about the parent's kind without testing
// for a parent first. The item itself must not be null.
bool parentIs(const ZbMenuItem* item, int kind) { return item->parent != nullptr && item->parent->kind == kind; }

void maskSection() {
  ZbHelpSubheader("Masking out values");
  lines({"The Mask field can be used to mask out some values in the box, by",
         "typing a mask followed by <Return>. Wildcards or abbreviation can be", "used to define the mask.", " ",
         "Values that are masked out will, if selected, remain so until a new", "selection is made."});
}

// Serves a field asked about on its own and, called from pfHelp, the row field described inside
// its list's text. For the row field of a PFListBox it ends with a newline instead of the closing
// line, because pfHelp writes the end itself.
void fieldSection(ZbMenuItem* item) {
  const bool pf = parentIs(item, kZbPFListBox);
  ZbFieldHelp(item, !pf, false);
  ZbOutNewlines(1);
  lines({"Click on the field to activate it, or navigate through the dialog box",
         "using the UpArrow, DownArrow, Tab and ShiftTab. When inside the field,",
         "edit the field using the keyboard and/or the mouse. "});
  // In these two list kinds Return in the field works on the rows (pfRowReturn and columnReturn in
  // wilists.cpp) and the dialog's default button is withdrawn while the field has the focus, so
  // the sentence would be untrue there.
  if (!pf && !parentIs(item, kZbMatrix)) ZbHelpLine("If you type <Return>, you will activate the default pushbutton.");
  if (pf)
    ZbOutNewlines(1);
  else
    closingLine();
}

// An item for which wiListPartOf finds no list part counts as having no mask, just like a list
// whose filterField is null.
bool hasMask(ZbMenuItem* item) {
  const ZbListPart* part = wiListPartOf(item);
  return part != nullptr && part->filterField != nullptr;
}

void listBoxHelp(ZbMenuItem* item) {
  ZbHelpHeader("Single selection in list of items - Point and Click");
  lines({"The selected item is highlighted. Click on the scrollbar or drag it",
         "with the mouse to see hidden parts of the list."});
  ZbOutNewlines(1);
  ZbHelpLine("Click on an item to select it and deselect all other items.");
  if (hasMask(item)) maskSection();
  closingLine();
}

void mlistHelp(ZbMenuItem* item) {
  ZbHelpHeader("Multiple selection in list of items - Point and Click");
  lines({"All selected items are highlighted. Click on the scrollbar or drag it",
         "with the mouse to see hidden parts of the list."});
  ZbHelpSubheader("Making an initial selection");
  lines({"To select a single item and deselect other items, click on the item.",
         "To select a series of items and deselect other items, click on an item",
         "drag the pointer through the list. When the mouse button is released,",
         "the highlighted items are selected and all other items are deselected."});
  ZbHelpSubheader("Modifying a selection");
  lines({"To add/remove individual items to/from the selection, press and hold",
         "the <Ctrl> key while clicking or clicking and dragging, as described", "above.", " ",
         "To add all items between the start point of the selection and another",
         "item, press and hold the <Shift> key while clicking on the last item.",
         "All items between the two are added to the selection."});
  if (hasMask(item)) maskSection();
  closingLine();
}

void pfHelp(ZbMenuItem* item) {
  ZbHelpHeader("Giving values to a list of items");
  lines({"The selected item is highlighted. Click on the scrollbar or drag it",
         "with the mouse to see hidden parts of the list. ", " ",
         "The first (left) part of the list is a prompt. The second part can be",
         "changed using the input field below the box. ", " ",
         "Click on an item to select it. Doubleclick on an item to transfer the",
         "value to the input field. Edit the value in the input field and",
         "transfer it to the highlighted entry in the box by typing: <Return>.",
         "The next value in the box will then be highlighted, wrapping around to",
         "the first item if necessary. Note that the default pushbutton will NOT",
         "be activated from this input field. "});
  // The field's own explanation is placed within the list's text. Without a row field that section
  // is left out and the text ends at once.
  if (ZbMenuItem* field = ZbPFListBoxRowField(item)) fieldSection(field);
  ZbHelpHeader("");
}

// The item must be a Matrix, as its kind part is used without a test.
void matrixHelp(ZbMenuItem* item) {
  auto* mx = zbKindPart<ZbMatrixItem>(item);
  // A column count of 0 means that the matrix has not been set up yet; the heading below needs the
  // real count.
  if (mx->columns == 0) ZbMatrixSetup(item);
  // matrixToItem in wilists.cpp reads the rows back from the box only while this flag is false, so
  // asking for help ends an editing state here as the matrix handlers there do.
  wilistscom().matrices[item].editing = false;
  if (mx->columns == 1) {
    ZbHelpHeader("Matrix with 1 column");
  } else {
    ZbHelpHeader("Matrix with " + std::to_string(mx->columns) + " columns");
  }
  lines({"A matrix has a fixed number of columns and any number of rows. You may",
         "include, insert, overwrite or exclude rows in the matrix by typing",
         "<Return> in the last input field or by pushing any of the buttons:"});
  ZbOutNewlines(1);
  lines({"   Exclude        Exclude the selected row(s). NOTE: You cannot get",
         "                  them back. There is no Undo facility here.",
         "   Include        Include the value in the input field(s) after the", "                  last row.",
         "   Insert before  Insert the value in the input field(s) before the", "                  first selected row.",
         "   Overwrite      Overwrite the selected row with the value in the", "                  input field(s).",
         "   Clear          Clear the contents of the matrix."});
  ZbOutNewlines(1);
  lines({"Click on the scrollbar or drag it with the mouse to see hidden parts", "of the list."});
  ZbOutNewlines(1);
  lines({"Click on a row to select it. Doubleclick on a row to transfer the row",
         "to the input field(s). Edit the value(s) in the input field(s) and",
         "transfer the value(s) to the highlighted row in the box by typing:",
         "<Return> in the bottom field, or by pushing a button. When typing",
         "<Return> in the bottom field, the last used of the Include, Insert",
         "before and Overwrite buttons will be used. Note that the default",
         "pushbutton in the dialogbox will NOT be activated from the input", "field(s) belonging to the matrix."});
  ZbOutNewlines(1);
  lines({"Several rows can be selected and excluded from the matrix at the same",
         "time. To select a series of rows and deselect all other rows, click on",
         "a row and drag the pointer through the list. When the mouse button is",
         "released, the highlighted rows are selected and all other rows are",
         "deselected. To add/remove individual rows to/from the selection, press",
         "and hold the <Ctrl> key while clicking or clicking and dragging, as",
         "described above. To add all rows between the start point of the selec-",
         "tion and another row, press and hold the <Shift> key while clicking on",
         "the last row. All rows between the two are added to the selection."});
  closingLine();
}

void selectionHelp(ZbMenuItem* item) {
  auto* sel = zbKindPart<ZbSelectionItem>(item);
  // This call comes first because the loop below walks actionLabels to find the actions to
  // explain.
  ZbSelectionActions(item);
  ZbHelpHeader(zbLabelText(item));
  lines({"Click on one of the action buttons to modify your selection or to get",
         "information about the status of the selection."});
  ZbOutNewlines(1);
  LxTextArray help;
  // Each label is turned into its action code, and the lines for that code are gathered in help.
  // They are put out afterwards in one pass, in the order of the labels.
  for (const LxTextNode* n = sel->actionLabels.head(); n != nullptr; n = n->next)
    ZbSelectionActionHelp(false, ZbSelectionActionCode(n->text), sel->defaultAction, help);
  for (const MaybeText& line : help) ZbHelpLine(line);
  // The Help button is made separately by selectionCreate in wilists.cpp, so its line is written
  // here by hand.
  ZbHelpLine("Help                 Show this text.");
  closingLine();
}

}  // namespace

WiHelpKeyCom& wihelpkeycom() { return gHelpKey; }
void wiHelpKeyReset() { gHelpKey = WiHelpKeyCom{}; }

// A push button inside a Matrix or a Selection stands for its owner, so F1 on Include and a press
// on Help both explain the whole Matrix. A null item gives 0. The -1 from ZbCbkHelp ends the work
// before any text on the kind is written; with any other answer the result is that of WiKindHelp.
int WiHelpKey(ZbMenuItem* item) {
  if (item == nullptr) return 0;
  ZbMenuItem* helped = item;
  if (item->kind == kZbPushButton && (parentIs(item, kZbMatrix) || parentIs(item, kZbSelection)))
    helped = item->parent;
  const int result = ZbCbkHelp(0, helped);
  if (result == -1) return result;
  return WiKindHelp(helped);
}

void wiHelpKeyEvent(ZbMenuItem* item) { WiHelpKey(item); }

int WiKindHelp(ZbMenuItem* item) {
  if (item == nullptr) return 0;
  ZbWindow owner = item->controlWindow;
  switch (item->kind) {
    case kZbInputField:
      // A field whose parent is a ListBox or MListBox is that list's mask, so it gets the mask
      // text in place of the general field text.
      if (parentIs(item, kZbListBox) || parentIs(item, kZbMListBox))
        maskSection();
      else
        fieldSection(item);
      break;
    case kZbListBox: listBoxHelp(item); break;
    case kZbMListBox: mlistHelp(item); break;
    case kZbPFListBox: pfHelp(item); break;
    case kZbMatrix: matrixHelp(item); break;
    case kZbSelection:
      selectionHelp(item);
      // The other kinds hand their own control window to the flush; a Selection replaces it with
      // kZbNoBox so that no box is opened for its text.
      owner = kZbNoBox;
      break;
    // This returns ahead of the flush, so for other kinds nothing is written or flushed here.
    default: return 0;
  }
  ZbOutFlush(kHelpChannel, owner);
  return 0;
}

// Stores the pair without looking at it; WiClipboardAction tests the window when it is used. The
// target stays until the next call or a reset, even when the focus has moved on.
void WiClipboardTarget(WsHandle window, ZbMenuItem* item) {
  gHelpKey.clipboardWindow = window;
  gHelpKey.clipboardItem = item;
}

void WiClipboardAction(int action) {
  const WsHandle target = gHelpKey.clipboardWindow;
  // The window may have been destroyed, hidden or disabled since it was recorded, so its state is
  // asked for at each action.
  if (!wsExists(target) || !wsVisible(target) || !wsEnabled(target)) return;
  switch (action) {
    case kWiClipboardCut: wsTextCut(target); break;
    case kWiClipboardCopy: wsTextCopy(target); break;
    case kWiClipboardPaste:
      if (wsClipboardHasText()) wsTextPaste(target);
      break;
    default: break;
  }
}

}  // namespace liskavor
