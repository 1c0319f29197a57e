#include "app/entry.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "app/pcchaf.h"
#include "app/pcdeff.h"
#include "app/pcexit.h"
#include "app/pcinit.h"
#include "app/pcread.h"
#include "app/pcself.h"
#include "app/presentation/pcdisf.h"
#include "app/presentation/pcprif.h"
#include "app/statistics/register.h"
#include "database/raversion.h"
#include "environment/commands/mocmd.h"
#include "environment/mofram.h"
#include "filestore/kaplversion.h"
#include "foundation/cmdline.h"
#include "foundation/invokr.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "foundation/version.h"
#include "graphics/drivers/cgm/drvcgm.h"
#include "graphics/drivers/hpgl/drvhpl.h"
#include "graphics/drivers/postscript/drvpsc.h"
#include "graphics/drivers/printer/drvprn.h"
#include "graphics/drivers/screen/drvwin.h"
#include "interface_file/rifversion.h"
#include "numerics/nmversion.h"
#include "ui/windows/witextw.h"
#include "ui/wioutput.h"
#include "ui/zbcbk.h"
#include "ui/zbmain.h"

namespace liskavor {

namespace {

EntryCom gEntry;  // the entry's one state, reached through entrycom()

constexpr int kMessageUnit = 6;
constexpr int kStarFieldWidth = 5;
constexpr int kHighestSeverity = 2;
constexpr int kDefaultSeverity = 2;

struct Installed {
  std::string_view name;
  IvRoutine routine;
};

void install(std::initializer_list<Installed> table) {
  for (const Installed& entry : table) AIRGCB(kIvConventionF77, entry.routine, entry.name);
}

// A value the parser would cut at a blank or "/", or read as quoted,
// travels in quotes (the one the value does not hold, else single quotes
// with those in it doubled). A value the user quoted ('my model', as the
// command language quotes a text) goes as it is: its quotes are no part
// of the name.
std::string quotedValue(std::string_view value) {
  const bool opensQuote = !value.empty() && (value[0] == '\'' || value[0] == '"');
  std::string unquoted;
  if (opensQuote && argUnquote(value, 0, unquoted) == value.size()) return std::string(value);
  if (!opensQuote && value.find_first_of(" \t/") == std::string_view::npos) return std::string(value);
  const char quote = value.find('"') == std::string_view::npos ? '"' : '\'';
  std::string out(1, quote);
  for (const char c : value) {
    out += c;
    if (c == quote) out += quote;
  }
  return out + quote;
}

// "/" and an option name, then "=" or nothing: "/STATUS=NEW", "/FORCED-EXIT";
// a path ("/tmp/x/") has a second "/" first.
bool looksLikeOption(std::string_view word) {
  if (word.size() < 2 || word[0] != '/') return false;
  std::size_t k = 1;
  while (k < word.size() && (std::isalnum(static_cast<unsigned char>(word[k])) || word[k] == '-' || word[k] == '_')) ++k;
  return k > 1 && (k == word.size() || word[k] == '=');
}

}  // namespace

EntryCom& entrycom() { return gEntry; }

void entryReset() { gEntry = EntryCom{}; }

void InstallRoutines() {
  int nstars = kStarFieldWidth;
  int mstaru = kHighestSeverity;
  MESSAG(kMessageUnit, nstars, mstaru);
  MSGDSU(kDefaultSeverity);

  // Bottom up; the order of registration does not matter to the callers,
  // who find every routine by its name.
  registerFoundationRoutines();
  registerUiRoutines();
  registerGraphicsDrivers();
  registerNumericsRoutines();
  registerFilestoreRoutines();
  registerDatabaseRoutines();
  registerInterfaceFileRoutines();
  registerEnvironmentRoutines();
  registerEnvironmentCommandRoutines();
  registerAppRoutines();
}

void registerGraphicsDrivers() {
  registerPostscriptDriver();
  registerCgmDriver();
  registerHpglDrivers();
  registerPrinterDriver();
  registerScreenDriver();
}

void registerAppRoutines() {
  install({{"VERSION_0", ivRoutine(&VERSION_0)}, {"VERSION_10", ivRoutine(&VERSION_10)}});
  // The application's command routines built so far. A command whose routine
  // is not registered yet is refused by the registry when it is called.
  install({{"PCDEFF", ivRoutine(&PCDEFF)},
           {"PCEXIT", ivRoutine(&PCEXIT)},
           {"PCINIT", ivRoutine(&PCINIT)},
           {"PCREAD", ivRoutine(&PCREAD)},
           {"PCSELF", ivRoutine(&PCSELF)},
           {"PCLSTF", ivRoutine(&PCLSTF)}});

  // CREATE, CHANGE, DELETE, RUN and the statistics workers.
  registerStatisticsRoutines();
  // PRINT.
  registerPresentationRoutines();
  // DISPLAY, PLOT and Refresh.
  registerDisplayRoutines();
  zbcbkcom().showsStoredValues = pcShowsStoredValues;
}

int WinMain(void* instance, void* /*previousInstance*/, const char* tail, int /*show*/) {
  InstallRoutines();

  EntryCom& entry = entrycom();
  const std::optional<std::string> program = IvVersionField("Version_0", "PROGRAM");
  entry.vector.assign(1, program.value_or(std::string()));
  entry.count = 1;
  if (tail != nullptr) {
    entry.vector.emplace_back(tail);
    entry.count = 2;
  }

  WiTextWSetInstance(instance);

  std::vector<const char*> texts;
  for (const std::string& t : entry.vector) texts.push_back(t.c_str());
  ParseCommandLine(nullptr, entry.count, texts.data());

  ZbInit(entry.count, entry.vector);
  ZbStart(entry.count, entry.vector);

  std::fputs("Illegal exit from Zorbel main program.\n", stdout);
  std::fflush(stdout);
  UXEXIT(1);
}

std::optional<std::string> commandLineTail(int argc, const char* const* argv) {
  if (argc <= 1 || argv == nullptr) return std::nullopt;
  std::string tail;
  bool valueFollows = false;  // the previous word ended in "=": this one is its value
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == nullptr) continue;
    const std::string_view word(argv[i]);
    if (i > 1) tail += ' ';
    // A word that reads as an option ("/STATUS=NEW") is the next option,
    // not the value of the one before it, which then has none.
    if (valueFollows && !looksLikeOption(word)) {
      tail += quotedValue(word);
    } else if (!word.empty() && word[0] == '/' && word.find('=') != std::string_view::npos) {
      const std::size_t eq = word.find('=');
      tail += word.substr(0, eq + 1);
      if (eq + 1 < word.size()) tail += quotedValue(word.substr(eq + 1));
    } else {
      tail += word;
    }
    valueFollows = !word.empty() && word.back() == '=';
  }
  return tail;
}

}  // namespace liskavor
