// The Help menu's pages: about texts, support information with the version
// table of every registered library, the web entries and the pages on
// command input files, line mode and programming mode.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/invokr.h"
#include "foundation/utxlib.h"
#include "ui/zbcalc.h"
#include "ui/zbcbk.h"
#include "ui/zbhelp.h"
#include "ui/zbhelpout.h"
#include "ui/zbmain.h"
#include "ui/zboutput.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

// The maker's addresses. The reserved domain keeps them from ever reaching
// a real site.
constexpr const char* kSupportMail = "support@example.invalid";
constexpr const char* kHomeAddress = "https://www.example.invalid";
constexpr const char* kStatusAddress = "https://www.example.invalid/status";
// Ends in a slash, unlike the status address; the paths built in ZbHelpStatusCbk rely on that
// difference.
constexpr const char* kManualsAddress = "https://www.example.invalid/manuals/";
constexpr const char* kDownloadAddress = "https://download.example.invalid";

void empty() { ZbOutAppend("\n"); }

void lines(std::initializer_list<const char*> texts) {
  for (const char* text : texts) ZbHelpLine(text);
}

// The common end of a page: adds the closing rule, then flushes what the page has queued and
// reports success. Page text is merely appended before this point, so a page that returned without
// flushing would leave it waiting in the queue.
void finish(int& status) {
  zbHelpClosing();
  ZbOutFlush(kZbChannelInformation, kZbOwnerNoWindow);
  status = 0;
}

bool windowed() { return zbmaincom().mode == kZbModeWindowed; }

std::string programName() { return zbmaincom().programName; }

// PART must be given in upper case, as TEXT alone is converted. When no upper-case copy is
// returned the answer is false.
bool containsNoCase(const std::string& text, const char* part) {
  const MaybeText upper = LxStrUpper(text);
  return upper && upper->find(part) != std::string::npos;
}

// A kept value-buffer text, none when it is missing, undefined or blank.
MaybeText known(const char* name) {
  // A failing status and an empty optional are treated alike, so callers test one result to decide
  // whether a line can be printed.
  MaybeText text;
  if (ZbAiGetTxt(name, text) != 0 || !text) return std::nullopt;
  const MaybeText trimmed = LxStrTrim(*text);
  if (!trimmed || trimmed->empty()) return std::nullopt;
  return trimmed;
}

// The search of PATH that a shell would do, without a shell.
std::optional<std::string> findOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  std::string dirs(path);
  std::size_t start = 0;
  // The bound includes the size itself so that the last element is visited even when it is empty,
  // as after a trailing colon. The last pass sets end to the size and start to one past it, which
  // stops the loop.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    // An empty element of PATH means the current directory: "/usr/bin::/opt/bin" tries "/usr/bin",
    // then ".", then "/opt/bin".
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

bool openWithDesktop(const std::string& address) {
  const std::optional<std::string> opener = findOnPath("xdg-open");
  if (!opener) return false;
  // The address is passed as an argument of its own next to the program path, and a positive
  // result counts as started. Whether the page really opens is not known here.
  return UxSpawn(*opener, address, true) > 0;
}

void openPage(const std::string& address, int& status) {
  // A routine set in the shared state takes the place of the desktop opener, so both must accept
  // the address and return whether a browser was started.
  const auto open = zbhelpcom().openBrowser != nullptr ? zbhelpcom().openBrowser : openWithDesktop;
  if (open(address)) {
    status = 0;
    return;
  }
  // The failure goes to the error channel, separate from the "Starting web browser" message that
  // the caller has already flushed as information.
  ZbOutAppend("Cannot start web browser\n");
  ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
  status = 1;
}

void selectLine(const char* label, const char* first, const char* second = nullptr) {
  // Holds 79 characters and the terminator; snprintf cuts a longer line. With 29 columns used
  // before the text, FIRST can have 50 characters.
  char line[80];
  std::snprintf(line, sizeof line, "Select: %-21s%s", label, first);
  ZbHelpLine(line);
  // 29 is the 8 characters of "Select: " plus the label field of 21, so the second line starts
  // right under the first text. Changing the label width means changing this number too.
  if (second != nullptr) ZbHelpLine(std::string(29, ' ') + second);
}

// Walks the registered version routines, letting each fill the value buffer and then reading the
// fields back by name. Number 0 is printed as the block about the program, the others as rows of
// the library table.
void versionTable() {
  bool first = true;
  bool libraryHeading = false;
  for (int n = 0;; ++n) {
    const std::string name = "VERSION_" + std::to_string(n);
    const IvRoutine routine = IvLookup(name.c_str());
    // The first missing number ends the search, so routines must be registered without gaps: with
    // VERSION_0, VERSION_1 and VERSION_3, the last one would not be listed.
    if (routine == nullptr) break;
    // Empties the buffer before the next routine fills it; otherwise a field that this module does
    // not set could show the previous module's value.
    ZbAiClear();
    ZbVersionToBuffer(n == 0 ? 0 : 1, routine);
    const MaybeText module = known("Module");
    const MaybeText version = known("Version ID");
    const MaybeText date = known("Version Date");
    const MaybeText update = known("Impl Update");
    // Written inside the loop so that the request to enclose information appears just when at
    // least one version routine exists.
    if (first) {
      empty();
      ZbHelpLine("Please enclose the following information with a support request:");
      empty();
      first = false;
    }
    if (n == 0) {
      // The block needs a name and a version. The texts below are optional, and a missing one
      // drops its whole line instead of leaving a label without a value.
      if (!module || !version) continue;
      const MaybeText access = known("Access Time");
      const MaybeText computer = known("Computer");
      const MaybeText system = known("Oper System");
      const MaybeText installation = known("Installation");
      int cpu = 0;
      ZbAiGetInt("CPU Id", cpu);
      ZbHelpLine("Program          :  " + *module + "  " + *version);
      if (update) ZbHelpLine("Impl. update     :  " + *update);
      if (date) ZbHelpLine("Program date     :  " + *date);
      if (access) ZbHelpLine("Access time      :  " + *access);
      if (installation) ZbHelpLine("Installation     :  " + *installation);
      if (system) ZbHelpLine("Operating system :  " + *system);
      if (computer) ZbHelpLine("Computer         :  " + *computer);
      ZbHelpLine("CPU id           :  " + std::to_string(cpu));
      continue;
    }
    // A library row also needs its date, because the date is a fixed column of the table.
    if (!module || !version || !date) continue;
    // The heading waits for the first row that will be printed, so a program without usable
    // library data shows no empty table.
    if (!libraryHeading) {
      empty();
      ZbHelpLine("Library      Version      Date               Implementation update");
      libraryHeading = true;
    }
    char row[160];
    // The columns take 12 + 1 + 12 + 1 + 17 = 43 characters. The two blanks put before the update
    // text place it at offset 45, where "Implementation update" starts in the heading, so widths
    // and heading must change together.
    std::snprintf(row, sizeof row, "%-12s %-12s %-17s", module->c_str(), version->c_str(), date->c_str());
    std::string line(row);
    // An update text of "NONE" is treated like a missing one and leaves the last column empty.
    if (update && *update != "NONE") line += "  " + *update;
    ZbHelpLine(line);
  }
}

}  // namespace

// Appends the text and its closing rule but does not flush, which leaves the choice of channel and
// moment to the caller.
void ZbLineSelectionHelp(bool wildcards) {
  ZbHelpHeader("Line mode selection");
  if (wildcards) {
    lines({"Wildcards can be used to select one or more values. Abbreviation",
           "can be used to select a single value, but it cannot be mixed with",
           "wildcards. Comparison between alternatives is case independent."});
    ZbHelpSubheader("Wildcards:");
    // In the example * may stand for nothing, which is why xy111 matches. The two & need exactly
    // two characters between y and the final 1, and xaby11 has just one there.
    lines({"   *   Substitutes for any number of characters.", "   &   Substitutes for any one character.",
           "For example, x*y&&1 matches xabycc1 and xy111 but not xaby11 ."});
  }
  ZbHelpSubheader("Abbreviation:");
  lines({"Alternatives can be abbreviated up to each hyphen (-). For example,",
         "COMMAND-INPUT-FILE can be abbreviated: C-I-F or COM or C-IN .",
         "An abbreviation must be unique. An exact match is always preferred."});
  ZbHelpSubheader("Help:");
  lines({"Typing: text?   will list all alternatives matching: text .",
         "Typing: text??  may give specific info on all items matching: text ."});
  zbHelpClosing();
}

void HelpUlvarCbk(std::string* /*action*/, int& status) {
  ZbHelpHeader("About Ulvar");
  lines({"ULVAR is a suite of programs for structural analysis and for",
         "wave-load and response analysis, made for the offshore and maritime",
         "industries."});
  ZbHelpSubheader("Contact:");
  ZbHelpLine(std::string("E-mail:  ") + kSupportMail);
  ZbHelpLine(std::string("Web:     ") + kHomeAddress);
  ZbHelpSubheader("Programs of the suite:");
  lines({"LISKAVOR    Statistical post-processor of wave responses",
         "STATUS      Status lists of the programs"});
  finish(status);
}

// The list repeats the labels that ZbHelpMenuBuild gives its buttons, so a button that is added,
// renamed or removed there needs the same change here.
void HelpAboutCbk(std::string* /*action*/, int& status) {
  const ZbHelpCom& help = zbhelpcom();
  ZbHelpHeader("About Help");
  ZbHelpSubheader("The Help Menu:");
  selectLine("About ULVAR", "to get general information about ULVAR.");
  selectLine("About Help", "to get this information.");
  // The flag was set when the menu was built, so the page does not offer a button that the user
  // cannot find. The status list program is handled the same way below.
  if (help.overallAdded) selectLine("Overall", "to get general information about this", "program.");
  selectLine("Support", "to get information about support and the", "versions of this program.");
  selectLine("User Manuals on web", "to read the user manual of this program", "in your web browser.");
  selectLine("Status Lists on web", "to read the status list of this program", "in your web browser.");
  if (help.statusProgramAdded) selectLine("Status List program", "to start the status list program.");
  selectLine("Command Input File", "to get information about using", "command input files.");
  // The F1 advice makes sense with windows alone; the question-mark help that follows is described
  // in both modes.
  if (windowed()) {
    ZbHelpSubheader("Context sensitive help using the mouse:");
    lines({"Help may be accessed on the currently selected item by pressing", "the Help key: (F1)"});
  }
  ZbHelpSubheader("Context sensitive help in line mode:");
  lines({"Type: ?    to get basic information about the type of input expected.",
         "Type: ??   to get more specific information."});
  finish(status);
}

// Shows the help of the menu bar that ZbHelpMenuBuild kept, so the menu must have been built
// first. It goes through the general help sequence, where a help routine or a HelpKey may supply
// the text.
void HelpOverAllCbk(std::string* /*action*/, int& status) {
  // The first argument is the line-mode flag, 0 for windows and 1 otherwise, in the same sense as
  // in showItemHelp. The kZbHelp mode constants happen to have the same values.
  const int shown = ZbCbkHelp(windowed() ? 0 : 1, zbhelpcom().menuBar);
  zbHelpClosing();
  ZbOutFlush(kZbChannelInformation, kZbOwnerNoWindow);
  // -1 means that help was shown and no more should follow, which is a success for a menu button.
  // Other results are passed on unchanged.
  status = shown == -1 ? 0 : shown;
}

void HelpSupportCbk(std::string* /*action*/, int& status) {
  ZbHelpHeader("Support");
  lines({"Questions, problems and suggestions are welcome by e-mail to:"});
  ZbHelpLine(std::string("   ") + kSupportMail);
  lines({"Please describe what you did and what happened, and enclose the",
         "command input file or journal file that shows it, the messages of",
         "the program and the version information below."});
  // Queued between the request text and the addresses; it clears and refills the shared value
  // buffer, so values kept there before this page are gone afterwards.
  versionTable();
  ZbHelpSubheader("Program updates:");
  lines({"New versions and corrections of the programs can be downloaded from:"});
  ZbHelpLine(std::string("   ") + kDownloadAddress);
  ZbHelpSubheader("Documentation:");
  lines({"The user manuals and the status lists of the programs are found at:"});
  ZbHelpLine(std::string("   ") + kManualsAddress);
  finish(status);
}

// Serves three buttons and picks the task from the action text. The searches accept a match at any
// position, so the menu path in front of the button's own part does not matter. A null or
// unmatched action returns with the status unchanged.
void ZbHelpStatusCbk(std::string* action, int& status) {
  if (action == nullptr) return;
  const std::string program = programName();
  // Programs with STATUS or MANAGER in their names are sent to the general pages, as opposed to
  // pages named after the program.
  const bool general = containsNoCase(program, "STATUS") || containsNoCase(program, "MANAGER");
  if (action->find("+Sta+Run+Acc") != std::string::npos) {
    ZbOutAppend("Starting status list program...\n");
    // Flushed before the start is attempted, so the user sees the message first and a possible
    // error after it.
    ZbOutFlush(kZbChannelInformation, kZbOwnerNoWindow);
    status = 0;
    if (UxStartStatusList() != 0) {
      ZbOutAppend("Cannot find status list program\n");
      ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
      status = 1;
    }
  } else if (action->find("+Sta+Web+Acc") != std::string::npos) {
    ZbOutAppend("Starting web browser to read status list ...\n");
    ZbOutFlush(kZbChannelInformation, kZbOwnerNoWindow);
    // The base has no final slash, so both alternatives begin with one. A program named PROG gets
    // "/PROG/PROG.html"; the name is used in the case in which it is kept.
    openPage(std::string(kStatusAddress) + (general ? "/status.html" : "/" + program + "/" + program + ".html"),
             status);
  } else if (action->find("+Man+Web+Acc") != std::string::npos) {
    ZbOutAppend("Starting web browser to locate user manual ...\n");
    ZbOutFlush(kZbChannelInformation, kZbOwnerNoWindow);
    // Here the base already ends in a slash: PROG leads to "PROG_UM.pdf" directly below it.
    openPage(std::string(kManualsAddress) + (general ? "manuals.html" : program + "_UM.pdf"), status);
  }
}

void HelpCIFCbk(std::string* /*action*/, int& status) {
  ZbHelpHeader("Command Input Files");
  lines({"A command input file holds lines exactly as they would be typed in",
         "line mode: commands, comments and programming-mode expressions.",
         "Several command input files may be open at the same time: a file",
         "may open and read another one. Reading stops at the end of the",
         "file, after the given number of lines, when a line is refused, or",
         "when the interrupt key is pressed."});
  empty();
  lines({"Type: @filename      to open the named file and read it.",
         "Type: @filename <n>  to open the named file and read <n> lines.",
         "Type: @   or: @ <n>  to continue reading the open input file(s).",
         "                     Note however that the character: @  alone on a ",
         "                     line in a file will halt reading of the file.",
         "Type: @..            to close the last opened input file.",
         "Type: @?             to show name(s) of open command input file(s)."});
  empty();
  lines({"Lines read from a command input file are echoed and written to the",
         "journal file. Programming-mode expressions are logged as comments,",
         "and their values as part of the command."});
  finish(status);
}

void HelpLineCommCbk(std::string* /*action*/, int& status) {
  ZbHelpHeader("Line mode - Manipulation of commands");
  lines({"Type: #      to start a new command from the top of the menus.",
         "Type: -?     to show the command typed so far.",
         "Type: LOOP   to repeat the rest of the command for several values.",
         "Type: END    to end the values of a loop.",
         "Type: ..     to abort the current command.",
         "Type: <<<    to go back to the level where the loop started.",
         "Press the interrupt key (Ctrl-C) to stop the reading of command",
         "input files and abort the current command."});
  finish(status);
}

void HelpLineDefCbk(std::string* /*action*/, int& status) {
  ZbHelpHeader("Line mode - Default values");
  lines({"Defaults are always presented after the prompt like this: /Default/",
         "Type: :         to accept one default, if it exists.",
         "Type: <Return>  (an empty line) to accept one default, if it exists.",
         "Type: ;         to accept several defaults, until no default exists",
         "                or until the command is completed.",
         "A numerical default can be accessed in programming mode as a variable", "named: default"});
  finish(status);
}

// Flushes by itself instead of calling finish, because ZbLineSelectionHelp has already added the
// closing rule and finish would add a second one.
void HelpLineSelCbk(std::string* /*action*/, int& status) {
  ZbLineSelectionHelp(true);
  ZbOutFlush(kZbChannelInformation, kZbOwnerNoWindow);
  status = 0;
}

void HelpLineOtherCbk(std::string* /*action*/, int& status) {
  ZbHelpHeader("Line mode - Special facilities");
  // The doubled backslash in the last text is C++ escaping; the user sees a single one.
  lines({"Type: !command   to run an operating system command.",
         "Type: % text     to write a comment; the rest of the line is ignored.",
         "Type: $ ... $    to enter programming mode (see the Help menu).",
         "A backslash (\\) at the end of a line joins it with the next line."});
  finish(status);
}

void HelpProgOverCbk(std::string* /*action*/, int& status) {
  ZbHelpHeader("Programming mode");
  // The sample values belong together: after h = 2.5 the expression h*1.2 puts 3 into the command.
  lines({"Programming mode lets you compute values while typing commands:",
         "an expression is evaluated at once and its value takes its place",
         "in the command, and values can be kept in variables.",
         "A $ preceded by a blank, a tab or the start of the line starts",
         "programming mode; another $ or the end of the line ends it.",
         "For example:   $ h = 2.5 $   and later   $ h*1.2 $",
         "See Expressions, Built In and Variables in this menu for more."});
  finish(status);
}

void HelpProgExprCbk(std::string* /*action*/, int& status) {
  ZbHelpHeader("Programming mode - Expressions");
  lines({"Expressions are built from numbers, variables, constants and", "function calls with the operators:",
         "   +   -   /   *   ** (exponentiation)", "and parentheses ( ) for grouping.",
         "A value is kept in a variable by an assignment:", "   name = expression",
         "A value is shown by:", "   ? expression     or:   show expression"});
  ZbHelpSubheader("Examples:");
  // Powers group from the right: 3**2 is 9 and 2**9 is 512, whereas grouping from the left would
  // give 64. The last example depends on the second, where r becomes 0.5, so that 2*r is 1.
  lines({"$ ? 2**3**2 $          shows 512", "$ r = 0.5 $            assigns 0.5 to r",
         "$ ? pi*r**2 $          shows the area of a circle of radius r",
         "$ 2*r $                puts the value 1 into the command"});
  finish(status);
}

void HelpProgBuiltinCbk(std::string* /*action*/, int& status) {
  ZbHelpHeader("Programming mode - Builtin facilities");
  ZbHelpLine("show <name>    or: ? <name>   gives a description of <name>.");
  ZbHelpSubheader("Constants:");
  // The argument selects the list: 0 for constants, 1 for functions, 2 for procedures and, in
  // HelpProgVarCbk, 3 for variables. Each call must stay directly after its own heading.
  ZbCalcHelpList(0);
  ZbHelpSubheader("Functions:");
  ZbCalcHelpList(1);
  ZbHelpSubheader("Procedures:");
  ZbCalcHelpList(2);
  finish(status);
}

void HelpProgVarCbk(std::string* /*action*/, int& status) {
  ZbHelpHeader("Programming mode - Variables");
  ZbCalcHelpList(3);
  finish(status);
}

namespace {

// Pairs a page routine with the name under which menu items refer to it. The common signature lets
// a single table hold all of them.
struct HelpRoutine {
  void (*routine)(std::string*, int&);
  const char* name;
};

// The names must be spelled exactly as in the accept texts that ZbHelpMenuBuild gives its buttons,
// since the text is the sole link between a button and its page. A new page needs an entry here as
// well as a button there.
constexpr HelpRoutine kHelpRoutines[] = {
    {HelpUlvarCbk, "HelpUlvarCbk"},         {HelpAboutCbk, "HelpAboutCbk"},
    {HelpOverAllCbk, "HelpOverAllCbk"},     {HelpSupportCbk, "HelpSupportCbk"},
    {ZbHelpStatusCbk, "ZbHelpStatusCbk"},   {HelpCIFCbk, "HelpCIFCbk"},
    {HelpLineCommCbk, "HelpLineCommCbk"},   {HelpLineDefCbk, "HelpLineDefCbk"},
    {HelpLineSelCbk, "HelpLineSelCbk"},     {HelpLineOtherCbk, "HelpLineOtherCbk"},
    {HelpProgOverCbk, "HelpProgOverCbk"},   {HelpProgExprCbk, "HelpProgExprCbk"},
    {HelpProgBuiltinCbk, "HelpProgBuiltinCbk"}, {HelpProgVarCbk, "HelpProgVarCbk"},
};

}  // namespace

// Called by ZbHelpMenuBuild before it adds entries, so the names are known by the time a button
// can be pressed. It runs again whenever a menu is built.
void zbHelpRegister() {
  for (const HelpRoutine& entry : kHelpRoutines) IvRegister(ivRoutine(entry.routine), entry.name, kIvConventionC);
}

}  // namespace liskavor
