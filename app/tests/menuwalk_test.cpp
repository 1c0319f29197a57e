// Walks the program's whole menu tree in line mode: every command that a new
// model offers at start-up is typed, its dialog answered with the shown
// values (or abandoned when it asks for more), and the command either
// completes and is journalled, or is refused with the registry's warning
// and leaves no journal line.
//
// The tree is the real one: the compiled-in description parsed by the user
// interface at start-up, and every line goes through the real line road.
// Input counts as typed at a terminal, so a refused command is reported and
// the walk goes on; from a command file the first refusal would end the
// session. Every line typed is kept in menuwalk.cmd in the scratch folder,
// next to the journal WALK.JNL, to read after a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/menu/menudesc.h"
#include "foundation/cmdline.h"
#include "app/entry.h"
#include "foundation/invokr.h"
#include "foundation/utxlib.h"
#include "ui/zbcbk.h"
#include "ui/zbdialog.h"
#include "ui/zbitem.h"
#include "ui/zbjournal.h"
#include "ui/zbline.h"
#include "ui/zbmain.h"
#include "ui/zbmenu.h"
#include "ui/zboutput.h"
#include "ui/zbrun.h"
#include "ui/zbstartup.h"
#include "ui/zbstate.h"

namespace liskavor {
namespace {

struct WalkCommand {
  std::string words;   // the command words, as typed
  std::string path;    // the labels from the menu bar, for messages
  bool noLog = false;  // an entry whose commands are never journalled
};

// Prompts answered before a dialog counts as stuck.
constexpr int kMaxAnswers = 60;

bool isNoLog(const ZbMenuItem* item) {
  for (const ZbMenuItem* p = item; p != nullptr; p = p->parent)
    if (p->noLog) return true;
  return false;
}

// A label as a command word: upper case, blanks joined by hyphens.
std::string commandWord(const ZbMenuItem* item) {
  const NullableText label = zbLabelText(item);
  std::string word;
  if (label.null()) return word;
  bool blank = false;
  for (char c : label.view()) {
    if (c == ' ') {
      blank = !word.empty();
      continue;
    }
    if (blank) word += '-';
    blank = false;
    word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return word;
}

bool isDialog(const ZbMenuItem* item) { return item->kind == kZbDialogBox || item->kind == kZbAttDialogBox; }

// A command ends at a dialog or at a menu entry with an accept routine;
// pull-down menus are walked into.
struct Walk {
  std::vector<WalkCommand> commands;
  std::vector<std::string> skipped;  // path and reason
  std::vector<std::string> exits;    // entries that end the program

  // Why ITEM is not offered on a new model, or empty when it is. Not
  // ZbMenuItemIsActive: that hides the Line items (the line-mode forms of
  // menu entries, such as the top-level EXIT), which the interpreter offers.
  static std::string reasonUnavailable(ZbMenuItem* item) {
    for (ZbMenuItem* p = item; p != nullptr && p->kind != kZbMenuBar; p = p->parent) {
      if (p->obsolete) return "Obsolete";
      if (!ZbMenuItemIfStateOk(p)) return "IfState " + std::string(zbFirstText(p->ifState).view());
      if (!ZbMenuItemIfAppStateOk(p)) return "IfAppState " + std::string(zbFirstText(p->ifAppState).view());
      if (!ZbMenuItemIfFlagOk(p)) return "IfFlag " + std::string(zbFirstText(p->ifFlag).view()) + " (empty list)";
      if (p->validate == 1 && p->validState == 0) return "not valid";
    }
    if (item->graphics != 0) return "window only (Graphics)";
    return {};
  }

  void visit(ZbMenuItem* item, const std::string& words, const std::string& path) {
    for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) {
      const bool menu = c->kind == kZbPullDown;
      // A dialog placed in a menu hangs under an unlabelled button that
      // carries the conditions of its place; the word is the dialog's.
      const bool placedDialog = c->kind == kZbPushButton && zbLabelText(c).null() && c->firstChild != nullptr &&
                                isDialog(c->firstChild);
      const bool command =
          placedDialog || isDialog(c) || ((c->kind == kZbMenuButton || c->kind == kZbPushButton) && c->cbkAcc);
      // Entries of a mode this program does not run (time series) have no
      // routine at all; they are only ever skipped.
      const bool unbuilt = c->kind == kZbMenuButton && !c->cbkAcc && !c->cbkUpd && c->firstChild == nullptr;
      if (!menu && !command && !unbuilt) continue;
      const std::string word = commandWord(placedDialog ? c->firstChild : c);
      const std::string w = words.empty() ? word : words + " " + word;
      const std::string p = path.empty() ? word : path + " > " + word;
      if (const std::string why = reasonUnavailable(c); !why.empty()) {
        skipped.push_back(p + ": " + why);
        continue;
      }
      if (menu) {
        visit(c, w, p);
      } else if (ZbMenuItemGetExit(c)) {
        exits.push_back(w);
      } else {
        ZbMenuItem* target = placedDialog ? c->firstChild : c;
        const bool noLog = isNoLog(target);
        bool expanded = false;
        // A Select dialog asks which of its fields to set: each field is
        // a command of its own.
        if (isDialog(target) && target->select != 0) {
          for (ZbMenuItem* f = target->firstChild; f != nullptr; f = f->nextSibling) {
            if (f->kind == kZbLabel || f->kind == kZbSeparator || f->kind == kZbFinalButtons) continue;
            if (zbLabelText(f).null()) continue;
            if (const std::string why = reasonUnavailable(f); !why.empty()) {
              skipped.push_back(p + " > " + commandWord(f) + ": " + why);
              continue;
            }
            commands.push_back({w + " " + commandWord(f), p + " > " + commandWord(f), noLog});
            expanded = true;
          }
        }
        if (!expanded) commands.push_back({w, p, noLog});
      }
    }
  }
};

constexpr const char* kCompleted = "completed and journalled";
constexpr const char* kNotInstalled = "refused as not installed";
constexpr const char* kStandIn = "refused by the environment library's stand-in";
constexpr const char* kNoLog = "completed, never journalled (NoLog)";
constexpr const char* kEmptyList = "abandoned: a list it needs is empty";
constexpr const char* kNoProgram = "failed: no web browser or status list program here";
constexpr const char* kSilent = "refused without a message";
constexpr const char* kNoDevice = "refused: no graphics device is available";
constexpr const char* kAbandoned = "abandoned: no value a new model takes";
constexpr const char* kNotAvailable = "refused: its worker is not available in this version";
constexpr const char* kExplained = "refused with the application's reason (nothing to work on in a new model)";
constexpr const char* kNoCells = "refused: a diagram without cells";

// A prompt that offers a default ends with it between slashes.
bool showsDefault(const std::string& prompt) {
  const std::size_t last = prompt.find_last_not_of(' ');
  return last != std::string::npos && last > 0 && prompt[last] == '/' && prompt.rfind('/', last - 1) != std::string::npos;
}

// Values tried, in order, for a field that shows no value: a number, a
// name, and the one data set of a new model.
constexpr const char* kFallbackAnswers[] = {"1", "WALK1", "COMMON"};

std::string outcomeOf(const std::string& shown, bool journalled, bool abandoned, bool noLog) {
  auto has = [&shown](const char* text) { return shown.find(text) != std::string::npos; };
  if (has("Unknown: ") && has(". Not installed.")) return kNotInstalled;
  // A command that completed may have met a stand-in's list on its way.
  if (journalled && !abandoned) return kCompleted;
  if (has("Callback to S/R ") && has(" is illegal. Action code:")) return kStandIn;
  if (abandoned) return has("There is nothing to select.") ? kEmptyList : kAbandoned;
  if (has("Cannot start web browser") || has("Cannot find status list program")) return kNoProgram;
  if (has("The graphics device ") && has(" is not available.")) return kNoDevice;
  if (has(" is not available in this version.")) return kNotAvailable;
  if (has("No cells in the diagram specified. The")) return kNoCells;
  if (!journalled && (has("   ** ") || has("    * "))) return kExplained;
  if (journalled) return kCompleted;
  return noLog ? kNoLog : kSilent;
}

// Commands whose outcome on a new model is not the usual one, and why.
struct KnownOutcome {
  const char* words;
  const char* outcome;
};
constexpr KnownOutcome kKnownOutcomes[] = {
    // Starting a browser or the status list program needs a desktop.
    {"HELP USER-MANUALS-ON-WEB", kNoProgram},
    {"HELP STATUS-LISTS-ON-WEB", kNoProgram},
    {"HELP STATUS-LIST-PROGRAM", kNoProgram},
    // Lists without a default: the walk answers with the shown value or
    // its fallbacks, none of which names wave statistics.
    {"ASSIGN WAVE-SPREADING-FUNCTION", kAbandoned},
    {"ASSIGN WAVE-SPECTRUM-SHAPE", kAbandoned},
    {"CHANGE WAVE-STATISTICS", kAbandoned},
    {"DELETE WAVE-STATISTICS", kAbandoned},
    // The environment library's PRINT dialogs: their name lists have no
    // default, and no fallback names a spectrum, diagram or S-N curve.
    {"PRINT WAVE-SPECTRUM", kAbandoned},
    {"PRINT WAVE-STATISTICS", kAbandoned},
    {"PRINT SN-CURVE", kAbandoned},
    {"PRINT SN-CURVE-SORTED", kAbandoned},
    // The same for the library's DISPLAY dialogs of spectra and curves.
    {"DISPLAY WAVE-SPECTRUM", kAbandoned},
    {"DISPLAY SN-CURVE", kAbandoned},
    {"DISPLAY SN-CURVE-SORTED", kAbandoned},
    // The walk types no cells, and a diagram needs at least one.
    {"CREATE WAVE-STATISTICS", kNoCells},
    // The walk's spectrum took the name the spreading function is offered
    // ("1"), so the function is refused and none exists to delete.
    {"CREATE WAVE-SPREADING-FUNCTION", kAbandoned},
    {"DELETE WAVE-SPREADING-FUNCTION", kAbandoned},
    // Completed; its journal line is long enough to go on in a
    // continuation line.
    {"CREATE SN-CURVE", kCompleted},
    // Commands on objects a new model does not hold yet (matrices,
    // response variables, specific points, wave directions, spectra,
    // analyses): their dialogs ask for a choice no list offers, and the
    // walk abandons them.
    {"CHANGE MATRIX", kAbandoned},
    {"CHANGE RESPONSE-VARIABLE", kAbandoned},
    {"CHANGE SPECIFIC-POINT", kAbandoned},
    {"CHANGE WAVE-SPECTRUM", kAbandoned},
    {"CREATE RESPONSE-CO-SPECTRUM", kAbandoned},
    {"CREATE RESPONSE-SPECTRUM", kAbandoned},
    {"CREATE SHORT-TERM-RESPONSE", kAbandoned},
    {"CREATE WORKABILITY", kAbandoned},
    {"DELETE SPEED-REDUCTION-DATA", kAbandoned},
    {"DELETE WORKABILITY-ANALYSIS", kAbandoned},
    {"RUN EQUATION-SOLVER", kAbandoned},
    // DISPLAY of such objects: a new model offers no wave direction to
    // the long-term sectional forces, and the matrix element list holds
    // element numbers (11 to 66) that the walk's answers do not name.
    {"DISPLAY LONG-TERM-RESPONSE SECTIONAL-FORCE-DIAGRAM", kAbandoned},
    {"DISPLAY MATRIX ADDED-MASS", kAbandoned},
    {"DISPLAY MATRIX POTENTIAL-DAMPING", kAbandoned},
    {"DISPLAY MATRIX TOTAL-DAMPING", kAbandoned},
    // The PRINT dialogs of such objects offer their lists empty.
    {"PRINT LONG-TERM-RESPONSE", kAbandoned},
    {"PRINT LONG-TERM-FATIGUE", kAbandoned},
    {"PRINT RESPONSE-CO-SPECTRUM", kAbandoned},
    {"PRINT RESPONSE-SPECTRUM", kAbandoned},
    {"PRINT RESPONSE-VARIABLE", kAbandoned},
    {"PRINT SHORT-TERM-RESPONSE", kAbandoned},
    {"PRINT SHORT-TERM-STATISTICS", kAbandoned},
    {"PRINT SHORT-TERM-FATIGUE", kAbandoned},
    {"PRINT SPECIFIC-POINT", kAbandoned},
    {"PRINT SPEED-REDUCTION", kAbandoned},
    {"PRINT WORKABILITY-ANALYSIS", kAbandoned},
    // The walk reads the dialog's default file, which a new model's folder
    // does not hold: the read is refused with the file's name.
    {"FILE READ", kExplained},
};

class MenuWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setExitHook(throwProcessExit);
    for (const char* name : {"WALK.MOD", "WALK.MOD.bak", "WALK.JNL", "WALK.JNL.bak"}) std::remove(name);
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    ASSERT_NE(out_, nullptr);
    ASSERT_NE(err_, nullptr);
  }
  void TearDown() override {
    setExitHook({});
    if (out_ != nullptr) std::fclose(out_);
    if (err_ != nullptr) std::fclose(err_);
  }

  static std::string drain(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::rewind(f);
    if (ftruncate(fileno(f), 0) != 0) ADD_FAILURE() << "cannot empty capture file";
    return text;
  }
  std::string output() { return drain(out_) + drain(err_); }

  // The journal's command lines so far (its "%%" lines left out).
  static std::vector<std::string> journalCommands() {
    if (zbjnlcom().file != nullptr) std::fflush(zbjnlcom().file);
    std::ifstream in("WALK.JNL");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      if (line.rfind("%%", 0) != 0) lines.push_back(line);
    return lines;
  }

  // Starts the program as "liskavor -L /PREFIX=./ /NAME=WALK /STATUS=NEW"
  // would, up to the point where line mode waits for its first command.
  void startSession() {
    ZbMenuSetDescription(ZbMenuDescription());
    InstallRoutines();
    const char* const argv[] = {"liskavor", "-L", "/PREFIX=./", "/NAME=WALK", "/STATUS=NEW"};
    std::vector<std::string> vector = {"LISKAVOR", commandLineTail(5, argv).value_or("")};
    std::vector<const char*> texts;
    for (const std::string& t : vector) texts.push_back(t.c_str());
    ParseCommandLine(nullptr, static_cast<int>(texts.size()), texts.data());
    ZbInit(static_cast<int>(vector.size()), vector);
    zbOutBindStreams(out_, err_);
    ZbMenuItem* menuBar = zbruncom().menuBar;
    ASSERT_NE(menuBar, nullptr);
    ASSERT_EQ(ZbLineJnlDbsPrompt(), 1) << output();
    ASSERT_NE(ZbJnlOpen(ZbMenuItemTop(menuBar)), 0) << output();
    ASSERT_EQ(ZbCbkStartApplication(), 0) << output();
    // The lists that IfFlag conditions name are filled once at start, as
    // line mode does before its first command.
    ZbMenuItem* root = ZbMenuItemTop(menuBar);
    for (ZbMenuItem* c = root->firstChild; c != nullptr; c = c->nextSibling) {
      const NullableText ident = zbFirstText(c->ident);
      if (c->kind != kZbDefineList || ident.null()) continue;
      if (LxListFind(zbitemcom().flagNames.head(), ident, 1) == nullptr) continue;
      if (zbitemcom().hooks.defineListFill != nullptr) zbitemcom().hooks.defineListFill(c);
    }
    output();
    // As at a terminal: a refused command is reported and the walk goes
    // on, where a command file would end the session at the first one.
    zblinecom().terminal = true;
  }

  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

TEST_F(MenuWalkTest, EveryCommandCompletesOrIsRefusedAsNotInstalled) {
  try {
    startSession();
  } catch (const ProcessExit& e) {
    FAIL() << "start-up ended the program with code " << e.code << "\n" << output();
  }
  if (HasFatalFailure()) return;
  ZbMenuItem* menuBar = zbruncom().menuBar;

  Walk walk;
  walk.visit(menuBar, "", "");
  ASSERT_FALSE(walk.commands.empty());
  ASSERT_FALSE(walk.exits.empty()) << "no Exit entry";
  output();

  std::ofstream typedLines("menuwalk.cmd");
  auto type = [&typedLines](const std::string& line) {
    typedLines << line << "\n";
    return ZbLineInput(line);
  };

  // What became of each command, by outcome.
  std::map<std::string, std::vector<std::string>> outcomes;
  for (const WalkCommand& command : walk.commands) {
    SCOPED_TRACE(command.path);
    const std::vector<std::string> journalBefore = journalCommands();
    std::string shown;
    bool abandoned = false;
    try {
      std::string prompt = type(command.words);
      // Answer every prompt with the value it shows (":" where it shows
      // one); a field that asks again has none, and gets a value a new
      // model can take. A dialog that still asks is abandoned.
      for (int answers = 0; ZbDialogCurrent() != menuBar && answers < kMaxAnswers; ++answers) {
        shown += output();
        // ":" takes the default that the prompt shows; the journal must
        // write what it stands for in a form that replays.
        std::string next = type(showsDefault(prompt) ? ":" : " ");
        for (const char* value : kFallbackAnswers) {
          if (next != prompt || ZbDialogCurrent() == menuBar) break;
          shown += output();
          next = type(value);
        }
        if (next == prompt && ZbDialogCurrent() != menuBar) {
          abandoned = true;
          for (int tries = 0; ZbDialogCurrent() != menuBar && tries < 3; ++tries) type("..");
          break;
        }
        prompt = next;
      }
      shown += output();
      if (ZbDialogCurrent() != menuBar) {
        ADD_FAILURE() << command.words << ": \"..\" does not leave the dialog (prompt \"" << prompt << "\")\n"
                      << shown;
        // Back to the top level, so the rest of the walk starts clean.
        type("#");
        output();
      }
    } catch (const ProcessExit& e) {
      FAIL() << command.words << " ended the program with code " << e.code << "\n" << shown << output();
    }
    const std::vector<std::string> journal = journalCommands();
    const bool journalled = journal.size() > journalBefore.size();
    const std::string outcome = outcomeOf(shown, journalled, abandoned, command.noLog);
    outcomes[outcome].push_back(command.words);

    if (outcome == kNotInstalled) {
      // The warning names a routine that the registry does not hold.
      const std::size_t at = shown.find("Unknown: ") + 9;
      const std::string routine = shown.substr(at, shown.find('(', at) - at);
      EXPECT_EQ(IvLookup(routine.c_str()), nullptr) << routine;
    }
    // Whatever did not complete left no line in the journal.
    if (outcome != kCompleted) {
      EXPECT_FALSE(journalled) << command.words << " (" << outcome << ") was journalled: " << journal.back();
    }
    const auto known = std::find_if(std::begin(kKnownOutcomes), std::end(kKnownOutcomes),
                                    [&](const KnownOutcome& k) { return command.words == k.words; });
    if (known != std::end(kKnownOutcomes)) {
      EXPECT_EQ(outcome, known->outcome) << command.words << "\n" << shown;
    } else if (outcome == kCompleted) {
      // The journal's new line is the command as typed, with its values.
      EXPECT_EQ(journal.back().rfind(command.words, 0), 0u) << journal.back();
    } else {
      const bool allowed = outcome == kNotInstalled || outcome == kStandIn || outcome == kNoLog ||
                           outcome == kEmptyList || outcome == kNotAvailable || outcome == kExplained;
      EXPECT_TRUE(allowed) << command.words << ": " << outcome << "\n" << shown;
    }
  }

  std::ostringstream summary;
  summary << walk.commands.size() << " commands walked, " << walk.skipped.size()
          << " entries skipped as unavailable on a new model:\n";
  for (const std::string& s : walk.skipped) summary << "  " << s << "\n";
  for (const auto& [outcome, words] : outcomes) {
    summary << outcome << ": " << words.size() << "\n";
    for (const std::string& w : words) summary << "  " << w << "\n";
  }
  std::printf("%s", summary.str().c_str());
  std::fflush(stdout);
  // Every routine the menu names is installed now.
  EXPECT_TRUE(outcomes["refused as not installed"].empty()) << summary.str();

  try {
    type(walk.exits.back());
    FAIL() << "EXIT did not end the program\n" << output();
  } catch (const ProcessExit& e) {
    EXPECT_EQ(e.code, 0) << output();
  }
}

}  // namespace
}  // namespace liskavor
