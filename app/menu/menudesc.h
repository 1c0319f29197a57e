// The program's compiled-in menu description: every menu, dialog and list
// of Liskavor in the user interface's menu-description language.
//
// The text is kept in app/menu/liskavor.mnu and compiled in at build time.
// At start-up the application hands it to the user interface
// (ZbMenuSetDescription), which parses it unless MENUFILE names a file.
#pragma once

namespace liskavor {

// The description's lines in order, without line ends, followed by a null
// entry. The first line is "LISKAVOR:". The table is constant and lives for
// the whole process.
const char* const* ZbMenuDescription();

}  // namespace liskavor
