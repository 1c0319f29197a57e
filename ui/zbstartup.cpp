/*
 * Builds the dialog that asks for the journal or database file at program start and answers
 * questions about what was entered. ZbStartupBuild creates the fields, fills them from
 * command-line arguments and keeps pointers to them in the one shared gStartup. ZbLineJnlDbsPrompt
 * runs the dialog in line mode, and ZbJnlDbsFilename and ZbJnlDbsStatus read the fields
 * afterwards. The build must come first: the functions that need a certain field end the program
 * or fall back to a fixed answer when it is not there.
 */
#include "ui/zbstartup.h"

#include "foundation/cmdline.h"
#include "ui/zbinput.h"
#include "ui/zbkinds.h"
#include "ui/zbline.h"
#include "ui/zboutput.h"
#include "ui/zbrun.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

ZbStartupCom gStartup;

// Builds the list in the given order by keeping its last node. The caller owns the result, which
// is null for no texts.
LxTextNode* textList(std::initializer_list<const char*> texts) {
  LxTextNode* head = nullptr;
  LxTextNode* last = nullptr;
  for (const char* t : texts) last = last == nullptr ? (head = LxListNodeNewText(t)) : LxListInsertAfter(last, t);
  return head;
}

void setText(ZbMenuItem* item, int attribute, NullableText text) {
  ZbAttrArg arg;
  arg.text = text.copy();
  ZbMenuItemSetAttrib(item, attribute, arg);
}

// The local list keeps ownership and arg merely points into it for the length of the call.
void setList(ZbMenuItem* item, int attribute, std::initializer_list<const char*> texts) {
  LxTextList list(textList(texts));
  ZbAttrArg arg;
  arg.list = list.head();
  ZbMenuItemSetAttrib(item, attribute, arg);
}

void setNumber(ZbMenuItem* item, int attribute, int number) {
  ZbAttrArg arg;
  arg.number = number;
  ZbMenuItemSetAttrib(item, attribute, arg);
}

// Either the new item or the label may be null; a label is set only when both are there.
ZbMenuItem* newChild(ZbMenuItem* parent, int kind, int valueType, const char* label) {
  ZbMenuItem* item = ZbMenuItemNew(parent, kind, valueType);
  if (item != nullptr && label != nullptr) item->label.reset(LxListNodeNewText(label));
  return item;
}

// An argument given without a usable value counts as not given.
MaybeText argument(const char* name) {
  int status = 0;
  MaybeText value = ArgGetText(name, status);
  if (status != 0) return std::nullopt;
  return value;
}

// Sets the file pattern and its description as a pair, chosen by file kind and letter case. It
// reads gStartup.name and gStartup.database, so both must be set before; without a name field it
// does nothing.
void setTypes(bool upper) {
  if (gStartup.name == nullptr) return;
  if (gStartup.database) {
    if (upper) setList(gStartup.name, kZbAttrType, {"*.MOD", "Database files (*.MOD)"});
    else setList(gStartup.name, kZbAttrType, {"*.mod", "Database files (*.mod)"});
  } else {
    if (upper) setList(gStartup.name, kZbAttrType, {"*.JNL", "Journal files (*.JNL)"});
    else setList(gStartup.name, kZbAttrType, {"*.jnl", "Journal files (*.jnl)"});
  }
}

// Reports a dialog that lacks a needed item and ends the program. Callers use the pointer they
// tested right after this call, so it must not return.
[[noreturn]] void templateFault(const std::string& lines) {
  zblinecom().failed = true;
  ZbOutAppend(lines);
  ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
  ZbExit();
}

}  // namespace

ZbStartupCom& zbstartupcom() { return gStartup; }

// Forgets the pointers but does not delete the items. Unlike ZbStartupBuild it also puts the
// upper-case and line-mode settings back to their initial values.
void zbstartupReset() { gStartup = ZbStartupCom{}; }

// Makes the build and attribute functions reachable through the shared hooks, so it has to run
// before those hooks are used.
void zbStartupInstallHooks() {
  zbitemcom().hooks.startupBuild = ZbStartupBuild;
  zbitemcom().hooks.startupAttrib = ZbSetUlvarJnlDbsAttrib;
}

ZbMenuItem* ZbStartupBuild(ZbMenuItem* owner, int database) {
  const bool db = database != 0;
  // Both settings may be made before the dialog exists, so they are carried over the reset below,
  // while pointers to an earlier dialog are dropped.
  const bool upper = gStartup.upperCase;
  const bool lineMode = gStartup.lineMode;
  gStartup = ZbStartupCom{};
  gStartup.upperCase = upper;
  gStartup.lineMode = lineMode;
  gStartup.owner = owner;
  gStartup.database = db;
  const std::string rootName = owner != nullptr ? owner->rootName.value_or("") : std::string();

  ZbMenuItem* dialog = newChild(owner, kZbDialogBox, 0, "JnlDbs");
  if (dialog == nullptr) return nullptr;
  gStartup.dialog = dialog;

  ZbMenuItem* label =
      newChild(dialog, kZbLabel, 0, db ? "Please specify the Database File" : "Please specify the Journal File");
  ZbMenuItemSetPos(label, kZbAttrPosLab, 1, 1);

  ZbMenuItem* prefix = newChild(dialog, kZbInputField, kZbFilename, "Prefix");
  setList(prefix, kZbAttrPrompt, {db ? "Database File Prefix" : "Journal File Prefix"});
  setList(prefix, kZbAttrIdent, {"Prefix"});
  const MaybeText prefixArg = argument("PREFIX");
  {
    // A single blank stands for "no prefix"; ZbJnlDbsFilename leaves a blank prefix out of the
    // file name.
    LxTextList def(LxListNodeNewText(prefixArg ? NullableText(*prefixArg) : NullableText(" ")));
    ZbAttrArg arg;
    arg.list = def.head();
    ZbMenuItemSetAttrib(prefix, kZbAttrDefault, arg);
  }
  ZbMenuItemSetValue(prefix, prefixArg ? NullableText(*prefixArg) : NullableText(" "));
  setNumber(prefix, kZbAttrAppDef, 1);
  ZbMenuItemSetPos(prefix, kZbAttrPosLab, 1, 3);
  ZbMenuItemSetPos(prefix, kZbAttrPosInp, 10, 3);
  gStartup.prefix = prefix;

  ZbMenuItem* name = newChild(dialog, kZbInputField, kZbFilename, "Name");
  setList(name, kZbAttrPrompt, {db ? "Database File Name" : "Journal File Name"});
  setList(name, kZbAttrIdent, {"Model", "Prefix"});
  const MaybeText nameArg = argument("NAME");
  // The NAME argument wins over the owner's root name, and the result serves as both default and
  // starting value.
  const std::string nameValue = nameArg ? *nameArg : rootName;
  {
    LxTextList def(LxListNodeNewText(nameValue));
    ZbAttrArg arg;
    arg.list = def.head();
    ZbMenuItemSetAttrib(name, kZbAttrDefault, arg);
  }
  ZbMenuItemSetValue(name, nameValue);
  setNumber(name, kZbAttrAppDef, 1);
  setNumber(name, kZbAttrSelect, 1);
  setText(name, kZbAttrTopLabel, rootName + (db ? " Model file" : " Journal file"));
  // Must be stored before setTypes, which finds the field through gStartup and would otherwise
  // return without setting the pattern.
  gStartup.name = name;
  setTypes(upper);
  ZbMenuItemSetPos(name, kZbAttrPosLab, 1, 4.5);
  ZbMenuItemSetPos(name, kZbAttrPosInp, 10, 4.5);

  ZbMenuItem* device = newChild(dialog, kZbInputField, kZbText, "Device");
  setList(device, kZbAttrIdent, {"Device"});
  const char* deviceText = lineMode ? "Unknown" : "X Window System";
  {
    LxTextList def(LxListNodeNewText(deviceText));
    ZbAttrArg arg;
    arg.list = def.head();
    ZbMenuItemSetAttrib(device, kZbAttrDefault, arg);
  }
  ZbMenuItemSetValue(device, deviceText);
  if (device != nullptr) {
    device->validate = 1;
    device->validState = 0;
  }

  ZbMenuItem* status = newChild(dialog, kZbRadioBox, 0, "Status");
  setList(status, kZbAttrPrompt, {db ? "Database File Status" : "Journal File Status"});
  setList(status, kZbAttrIdent, {"Status"});
  setList(status, kZbAttrDefault, {"Old"});
  setNumber(status, kZbAttrAppDef, 1);
  setNumber(status, kZbAttrNoLog, 1);
  ZbMenuItemSetPos(status, kZbAttrPosLab, 1, 6.5);
  ZbMenuItemSetPos(status, kZbAttrPosInp, 10, 6.5);
  // The buttons are made before the value is set, since the value of the radio box names one of
  // them.
  newChild(status, kZbRadioButton, 0, "New");
  newChild(status, kZbRadioButton, 0, "Old");
  ZbMenuItemSetValue(status, "Old");
  gStartup.status = status;
  // STATUS changes the value but not the default, which stays Old; PREFIX and NAME change both.
  if (const MaybeText statusArg = argument("STATUS")) ZbMenuItemSetValue(status, *statusArg);

  ZbMenuItem* buttons = ZbMenuItemNew(dialog, kZbFinalButtons, 0);
  if (buttons != nullptr) {
    setNumber(buttons, kZbAttrNoLog, 1);
    setList(buttons, kZbAttrAction, {"OK", "Cancel"});
    ZbMenuItemSetPos(buttons, kZbAttrPosLab, 1, 9.5);
    // Cancel is taken to be the sibling after OK, so the order in the action list above matters.
    // If no label reads OK, both pointers stay null and ZbSetUlvarJnlDbsAttrib ends the program.
    for (ZbMenuItem* c = buttons->firstChild; c != nullptr; c = c->nextSibling) {
      if (LxStrEqual(LxStrTrim(zbLabelText(c)), "OK")) {
        gStartup.okButton = c;
        gStartup.cancelButton = c->nextSibling;
      }
    }
  }
  return dialog;
}

int ZbSetUlvarJnlDbsAttrib(int attribute, const ZbAttrArg& value) {
  // Tested before the attribute is looked at, so any call made before the dialog is built ends the
  // program.
  if (gStartup.okButton == nullptr) {
    templateFault(
        "FATAL ERROR found in ZbSetUlvarJnlDbsAttrib\nCannot find OK button in UlvarJnl/Dbs dialog box\n");
  }
  // The action text and update callback belong to the dialog, the accept callback to its OK
  // button. The result is 0 for an attribute not handled here.
  switch (attribute) {
    case kZbAttrActTxt:
    case kZbAttrCbkUpd: return ZbMenuItemSetAttrib(gStartup.dialog, attribute, value);
    case kZbAttrCbkAcc: return ZbMenuItemSetAttrib(gStartup.okButton, attribute, value);
    case kZbAttrUpperCase:
      // Goes one way: the value passed is not looked at, and a repeated call changes nothing.
      if (!gStartup.upperCase) {
        setTypes(true);
        gStartup.upperCase = true;
      }
      return 1;
    default: return 0;
  }
}

void ZbJnlDbsSetStatus(NullableText status) {
  // Has an effect only while ZbLineJnlDbsPrompt is running the dialog; at other times the call is
  // silently ignored.
  if (!gStartup.prompting || gStartup.status == nullptr || status.null()) return;
  if (ZbMenuItemSetValue(gStartup.status, status) == 0) {
    ZbOutAppend("Attempt to set illegal file status using");
    ZbOutAppend("ZbJnlDbsSetStatus:");
    ZbOutAppend(status);
    ZbOutAppend("\nSetting ignored.\n");
    ZbOutFlush(kZbChannelWarning, gStartup.status->controlWindow);
    return;
  }
  // The dialog's OK reads the status from its buttons: they show it now.
  if (gStartup.status->ops.itemToWindow != nullptr) gStartup.status->ops.itemToWindow(gStartup.status);
}

MaybeText ZbJnlDbsFilename(ZbMenuItem* owner) {
  if (owner == nullptr) return std::nullopt;
  ZbMenuItem* second = owner->firstChild != nullptr ? owner->firstChild->nextSibling : nullptr;
  // The dialog is expected as the owner's second child. If something else stands there, no file
  // was asked for and the root name is the answer.
  if (second == nullptr || second->kind != kZbDialogBox) return owner->rootName;
  if (gStartup.prefix == nullptr || gStartup.name == nullptr) {
    templateFault(std::string("FATAL ERROR found in ZbJnlDbsFilename\n") +
                  (gStartup.prefix == nullptr ? "Cannot find Prefix MenuItem" : "Cannot find Name MenuItem") +
                  " in UlvarJnl/Dbs dialog box\n");
  }
  const MaybeText prefix = ZbMenuItemGetValue(gStartup.prefix);
  const MaybeText name = ZbMenuItemGetValue(gStartup.name);
  // Prefix and name are joined without a separator: "work/" and "part" give "work/part", and a
  // blank prefix gives "part".
  if (!prefix || prefix->empty() || LxIsBlank(*prefix)) return name.value_or("");
  return *prefix + name.value_or("");
}

MaybeText ZbJnlDbsStatus(ZbMenuItem* /*owner*/) {
  // Without a dialog, or without a value in it, the file counts as New, although the dialog itself
  // starts with Old.
  if (gStartup.dialog == nullptr) return std::string("New");
  if (gStartup.status == nullptr) {
    templateFault("FATAL ERROR found in ZbJnlDbsStatus\nCannot find Status MenuItem in UlvarJnl/Dbs dialog box\n");
  }
  MaybeText value = ZbMenuItemGetValue(gStartup.status);
  if (!value) return std::string("New");
  return value;
}

std::string ZbJnlExtension() { return gStartup.upperCase ? ".JNL" : ".jnl"; }

// Gives -1 when there is no dialog, 1 when the prompt succeeded and 0 when it did not. The flag is
// raised just for the prompt, which is when ZbJnlDbsSetStatus may change the status.
int ZbLineJnlDbsPrompt() {
  if (gStartup.dialog == nullptr) return -1;
  gStartup.prompting = true;
  const bool ok = ZbLineStartupPrompt(gStartup.dialog);
  gStartup.prompting = false;
  return ok ? 1 : 0;
}

}  // namespace liskavor
