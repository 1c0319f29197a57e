// The start-up item: the fixed dialog "JnlDbs" that asks for the journal's
// (and the model database's) prefix, name and status before anything else.
// A start-up declaration in the menu description builds it from a template
// under the Root; its defaults come from the command line; the journal's
// file name, extension and status are read from its answers.
#pragma once

#include "foundation/lexlib.h"
#include "ui/zbitem.h"

namespace liskavor {

struct ZbStartupCom {
  ZbMenuItem* dialog = nullptr;
  ZbMenuItem* prefix = nullptr;
  ZbMenuItem* name = nullptr;
  ZbMenuItem* status = nullptr;
  ZbMenuItem* okButton = nullptr;
  ZbMenuItem* cancelButton = nullptr;
  ZbMenuItem* owner = nullptr;
  bool database = false;
  bool upperCase = false;
  bool prompting = false;
  // The windowed start is not available: the Device field says line mode.
  bool lineMode = true;
};

ZbStartupCom& zbstartupcom();
void zbstartupReset();

// Enters the start-up routines in the item hooks the menu reader calls.
void zbStartupInstallHooks();

ZbMenuItem* ZbStartupBuild(ZbMenuItem* owner, int database);
int ZbSetUlvarJnlDbsAttrib(int attribute, const ZbAttrArg& value);
void ZbJnlDbsSetStatus(NullableText status);
MaybeText ZbJnlDbsFilename(ZbMenuItem* owner);
MaybeText ZbJnlDbsStatus(ZbMenuItem* owner);
std::string ZbJnlExtension();
int ZbLineJnlDbsPrompt();

}  // namespace liskavor
