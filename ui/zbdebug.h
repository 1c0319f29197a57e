// The Debug menu: the application's menu description declares a "Debug"
// pull-down whose entries name these routines. One pair of entries shows or
// hides the pull-down; the "Callback" dialog shows and sets the switches
// that trace callbacks and the value and data buffers.
#pragma once

#include <string>

#include "ui/zbitem.h"

namespace liskavor {

struct ZbDebugCom {
  // The menu bar's "Debug" pull-down, or none.
  ZbMenuItem* debugMenu = nullptr;
};

ZbDebugCom& zbdebugcom();
void zbdebugReset();

// Remembers MENUBAR's child pull-down labelled "Debug" (any case). A child
// of that label of another kind leaves the previous choice; none gives
// none.
void ZbDebugMenuFind(ZbMenuItem* menuBar);
// Registers ZbDebugVisCbk and ZbDebugCbkCbk by name.
void ZbDebugCbkInstall();

// "Dbg+Vis+Acc" shows the Debug pull-down, "Dbg+Hid+Acc" hides it again.
void ZbDebugVisCbk(std::string* action, int& status);
// "Dbg+Cbk+Upd" puts the current switches into the dialog's fields Header,
// XSPr and Buffer; "Dbg+Cbk+Acc" sets the switches from them.
void ZbDebugCbkCbk(std::string* action, int& status);

}  // namespace liskavor
