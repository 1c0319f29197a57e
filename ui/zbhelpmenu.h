// The Help menu the user interface adds to the menu bar after the
// description has been read.
#pragma once

#include <string>

#include "foundation/lexlib.h"
#include "ui/zbitem.h"

namespace liskavor {

// Adds the Help menu to MENUBAR: appended to a "Help" pull-down of the
// description, or a new one as the last entry. The "Overall" entry is
// added when HELPFILEKEPT and the menu bar has a HelpKey, or when it has a
// help routine; the status-list entries depend on PROGRAMNAME. Registers
// the routines the entries name and keeps the menu bar as the subject of
// the Overall page.
void ZbHelpMenuBuild(ZbMenuItem* menuBar, bool helpFileKept, NullableText programName);

}  // namespace liskavor
