// Help texts: the help file that holds the texts of the items' HelpKeys,
// its display, and the Help menu's own pages.
//
// The help file is a text file of entries. A line beginning with "..KEY.."
// starts an entry whose key is the rest of the line; lines before the first
// key line are ignored and lines beginning with "%" are comments. Inside an
// entry, marker lines choose what is shown in which mode ("..ONLYLINE..",
// "..ONLYGRAPHICS..", "..ONLYOFF.."), draw headers ("..HEADER..",
// "..SUBHEADER..") or say that no further help should follow
// ("..NO MORE..").
#pragma once

#include <string>
#include <vector>

#include "foundation/lexlib.h"
#include "ui/zbitem.h"

namespace liskavor {

// Display modes of ZbHelpShow.
inline constexpr int kZbHelpWindowed = 0;
inline constexpr int kZbHelpLineMode = 1;

// Section restriction while an entry is shown.
inline constexpr int kZbHelpSectionBoth = 0;
inline constexpr int kZbHelpSectionLine = 1;
inline constexpr int kZbHelpSectionGraphics = 2;

struct ZbHelpEntry {
  std::string key;
  // The key line first, then every line up to the next key line.
  std::vector<std::string> lines;
};

struct ZbHelpCom {
  MaybeText fileName;  // the kept help file, set once
  bool fileRead = false;
  std::vector<ZbHelpEntry> entries;
  // Display state of the entry being shown.
  int mode = kZbHelpLineMode;
  int section = kZbHelpSectionBoth;
  bool noMore = false;
  // The Help menu: the menu bar (subject of the Overall page) and which
  // conditional entries it got.
  ZbMenuItem* menuBar = nullptr;
  bool overallAdded = false;
  bool statusProgramAdded = false;
  // Opens a web address in the user's browser without waiting; false when
  // no browser could be started. Tests put a recorder here.
  bool (*openBrowser)(const std::string& address) = nullptr;
};

ZbHelpCom& zbhelpcom();
void zbhelpReset();

// 2 when a name is already kept; else the name as given, then under
// "/ulvar/etc/" and "/usr/users/ulvar/etc/": the first that exists is kept
// (1); none: 0.
int ZbHelpFileSet(NullableText name);
// Reads the kept file once: 0 done or already read, 1 no name or the file
// cannot be opened, 2 out of memory.
int ZbHelpFileRead();
// Shows, in file order, every entry whose key equals one of KEYS (any
// case). 1 when the file cannot be read or no entry matched, -1 when a
// "..NO MORE.." line was met, else 0.
int ZbHelpShow(int mode, const LxTextNode* keys);

// The interface's start: installs the HelpKey hook of the callback
// sequences and offers the help file named by HELPFILE, else PROGRAMPATH
// (cut before ".exe") with ".hlp".
void zbHelpInit(NullableText programPath);
// Registers the Help menu's routines by name.
void zbHelpRegister();

// The "Line mode selection" text; WILDCARDS adds its wildcard part.
void ZbLineSelectionHelp(bool wildcards);

// The Help menu's routines.
void HelpUlvarCbk(std::string* action, int& status);
void HelpAboutCbk(std::string* action, int& status);
void HelpOverAllCbk(std::string* action, int& status);
void HelpSupportCbk(std::string* action, int& status);
void ZbHelpStatusCbk(std::string* action, int& status);
void HelpCIFCbk(std::string* action, int& status);
void HelpLineCommCbk(std::string* action, int& status);
void HelpLineDefCbk(std::string* action, int& status);
void HelpLineSelCbk(std::string* action, int& status);
void HelpLineOtherCbk(std::string* action, int& status);
void HelpProgOverCbk(std::string* action, int& status);
void HelpProgExprCbk(std::string* action, int& status);
void HelpProgBuiltinCbk(std::string* action, int& status);
void HelpProgVarCbk(std::string* action, int& status);

}  // namespace liskavor
