/*
 * Turns the command line and an optional argument file into named entries in one shared store, and
 * answers later questions about them. ParseCommandLine stores the executable name and joins the
 * rest of the vector; ParseArgString cuts that text into options, positionals and line-mode
 * tokens. SetArg matches a name against the table, and SetKnownArg checks the value before
 * StoreArg writes the entry. The argument file takes the same path but comes second, with
 * replacing switched off, so its values just fill gaps. Problems travel through a single pending
 * message, which the parser prints and also uses as its sign that an argument failed.
 */
#include "foundation/cmdline.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "foundation/utxlib.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

// The order inside a keyword list matters: the position found becomes the entry's intValue, and
// the first word is what a "/NO" form stores. /HEADER=SHORT gives 1, while /NOHEADER gives NONE
// with 0.
constexpr std::string_view kKwHeader[] = {"NONE", "SHORT"};
constexpr std::string_view kKwStatus[] = {"OLD", "NEW", "UNKNOWN"};
constexpr std::string_view kKwInterface[] = {"LINE", "WINDOWS", "PICK", "COMMAND"};
constexpr std::string_view kKwDisplayDevice[] = {
    "3279",     "APOLLO",          "CDC-721", "DUMMY",          "EGA",
    "SVGA-600x800", "SVGA-1024x768", "TDV-2200", "TPAZ-MONO", "TPAZ-COLOUR",
    "TX4014-15-16-54", "TX4105", "TX4107-09-13-15", "VT125", "VT240",
    "VT340",    "VGA",             "WESTWARD-3219", "WESTWARD-3220", "X-WINDOW"};
constexpr std::string_view kKwOnOff[] = {"ON", "OFF"};
constexpr std::string_view kKwPlotColour[] = {"ON", "OFF", "GREYSCALE"};
constexpr std::string_view kKwPlotFormat[] = {"CGM-BINARY", "HPGL-2",     "HPGL-7470",     "HPGL-7550",
                                              "LN03-PLUS",  "POSTSCRIPT", "ULVAR-NEUTRAL", "WINDOWS-PRINTER"};
constexpr std::string_view kKwPageSize[] = {"A0", "A1", "A2", "A3", "A4", "A5"};
constexpr std::string_view kKwOrientation[] = {"PORTRAIT", "LANDSCAPE"};
// These positions must stay equal to kArgInfoNone, kArgInfoError and kArgInfoAll (0, 1, 2),
// because SetKnownArg copies the stored position straight into the report level.
constexpr std::string_view kKwArgInfo[] = {"NONE", "ERROR", "ALL"};
constexpr std::string_view kKwFormFeed[] = {"ASCII", "FORTRAN"};

constexpr std::span<const std::string_view> kNone;

// The row whose value sets the report level.
constexpr int kRowArgInfo = 20;

// The argument file is read on a unit of its own for the short time it is
// open.
constexpr int kArgFileUnit = 91;

// Lines of the argument file arrive in pieces of at most this many
// characters, line end included.
constexpr std::size_t kArgFilePiece = 255;
// A longer line, or one holding a NUL, is no text of arguments: the file
// is not read past it (a device such as /dev/zero never ends a line).
constexpr std::size_t kArgFileLineLimit = 65536;

ArgStore gArgStore;  // the module's one state, reached through argStore()

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

void writeOut(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// The store has room for one message, so a second call before FlushArgError overwrites the first.
// The text must bring its own line end.
void setPending(std::string text) { argStore().pending = std::move(text); }

// The argument file FILE cannot be opened or read on (IOS).
void reportUnreadable(const std::string& file, int ios) {
  // UXIOER puts the wording for the status into a fixed field of 80 characters, which is stripped
  // before it joins the message.
  FixedText<80> reason;
  UXIOER(ios, reason.span());
  setPending("Cannot read arg. file " + file + ": " + std::string(ftStripped(reason.view())) + "\n");
  // Flushed at once, so that the message is not left pending and counted against the next argument
  // parsed.
  FlushArgError();
}

// Builds the list that FindKnownArg searches. The plain names come first, so their position equals
// their table row; the "NO" names follow from position 34 on. NOHEADER is the first of them, at 34
// with row 1, and NOARGFILE the next, at 35 with row 5.
void buildLists() {
  ArgStore& store = argStore();
  if (store.listsBuilt) return;
  store.matchNames.clear();
  store.matchRows.clear();
  for (int row = 0; row < kKnownArgCount; ++row) {
    store.matchNames.emplace_back(std::string(KnownArgTable[static_cast<std::size_t>(row)].name));
    store.matchRows.push_back(row);
  }
  for (int row = 0; row < kKnownArgCount; ++row) {
    const KnownArg& arg = KnownArgTable[static_cast<std::size_t>(row)];
    if (!arg.negatable) continue;
    store.matchNames.emplace_back("NO" + std::string(arg.name));
    store.matchRows.push_back(row);
  }
  // The flag lives in the store, so argStoreReset clears it together with the lists and the next
  // search builds them again.
  store.listsBuilt = true;
}

int abbrevIndex(std::span<const MaybeText> names, std::string_view word) {
  return LxArrayAbbrevMatch(names, static_cast<int>(names.size()), NullableText(word));
}

// The matcher takes a list of MaybeText, so the fixed keywords are copied into one for the call.
// The index returned is the position in the keyword list.
int keywordIndex(std::span<const std::string_view> keywords, std::string_view word) {
  LxTextArray list;
  list.reserve(keywords.size());
  for (std::string_view k : keywords) list.emplace_back(std::string(k));
  return abbrevIndex(list, word);
}

// Index in the store of the entry that the asked name selects by unique
// abbreviation (the asked name plays the typed word): -1 ambiguous, -2 none.
int lookupEntry(const char* name) {
  // A null name reads as "no such argument", the same answer as a name that matches nothing.
  if (name == nullptr) return kArgUnknown;
  const ArgStore& store = argStore();
  LxTextArray names;
  names.reserve(store.entries.size());
  for (const ArgEntry& e : store.entries) names.emplace_back(e.name);
  return abbrevIndex(names, name);
}

// The piece of text from `pos` that ends before white space, "/" or the end.
std::size_t tokenEnd(std::string_view text, std::size_t pos) {
  while (pos < text.size() && !isWhite(text[pos]) && text[pos] != '/') ++pos;
  return pos;
}

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ftUpperChar(a[i]) != ftUpperChar(b[i])) return false;
  return true;
}

// Just the text is folded to upper case, so the prefix must be given in capitals.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (ftUpperChar(text[i]) != prefix[i]) return false;
  return true;
}

}  // namespace

// The row number is the identity of an argument: FindKnownArg returns it and kRowArgInfo names
// one, so a row inserted above ARGINFO means changing that constant too. A keyword row needs a
// list with at least one word, because the negated form reads the first. The array size must agree
// with kKnownArgCount, which also marks where the negated names begin.
const std::array<KnownArg, kKnownArgCount> KnownArgTable = {{
    {"EXECUTABLE", kArgFileName, false, kNone},
    {"HEADER", kArgKeyword, true, kKwHeader},
    {"PREFIX", kArgFileName, false, kNone},
    {"NAME", kArgFileName, false, kNone},
    {"STATUS", kArgKeyword, false, kKwStatus},
    {"ARGFILE", kArgFileName, true, kNone},
    {"INTERFACE", kArgKeyword, false, kKwInterface},
    {"COMPANY-NAME", kArgText, true, kNone},
    {"DISPLAY-DEVICE", kArgKeyword, false, kKwDisplayDevice},
    {"DISPLAY-COLOUR", kArgKeyword, false, kKwOnOff},
    {"PLOT-COLOUR", kArgKeyword, false, kKwPlotColour},
    {"PLOT-FORMAT", kArgKeyword, false, kKwPlotFormat},
    {"PLOT-PAGE-SIZE", kArgKeyword, false, kKwPageSize},
    {"PLOT-ORIENTATION", kArgKeyword, false, kKwOrientation},
    {"READ-SUPERELEMENT", kArgInteger, true, kNone},
    {"WRITE-SUPERELEMENT", kArgInteger, true, kNone},
    {"COMMAND-FILE", kArgFileName, true, kNone},
    {"FORCED-EXIT", kArgSwitch, true, kNone},
    {"MENUFILE", kArgFileName, true, kNone},
    {"HELPFILE", kArgFileName, true, kNone},
    {"ARGINFO", kArgKeyword, true, kKwArgInfo},
    {"STRUCTURE-TYPE", kArgText, false, kNone},
    {"EYEDIR-X", kArgReal, false, kNone},
    {"EYEDIR-Y", kArgReal, false, kNone},
    {"EYEDIR-Z", kArgReal, false, kNone},
    {"PROGRAM", kArgText, true, kNone},
    {"VERSION", kArgText, true, kNone},
    {"MODE", kArgText, true, kNone},
    {"PARENT-NETADDR", kArgInteger, false, kNone},
    {"PARENT-NODE", kArgText, false, kNone},
    {"NETDEBUG", kArgSwitch, true, kNone},
    {"WINDOW-SIZE", kArgInteger, false, kNone},
    {"PRINT-FORMFEED", kArgKeyword, false, kKwFormFeed},
    {"INPUT-FILE", kArgFileName, true, kNone},
}};

ArgStore& argStore() { return gArgStore; }

// Puts back the defaults as well as dropping the entries: report level ERROR, replacing allowed,
// positional count 0.
void argStoreReset() { gArgStore = ArgStore{}; }

// Clears the message even when the level forbids printing it. The parser takes a message that is
// still pending as an error of the argument at hand, so a silenced one must not linger.
void FlushArgError() {
  ArgStore& store = argStore();
  if (!store.pending) return;
  if (store.reportLevel == kArgInfoError || store.reportLevel == kArgInfoAll)
    writeOut("Cmd.Line: " + *store.pending);
  store.pending.reset();
}

// Writes one entry and returns its position, or a negative number when nothing could be stored.
// The name is compared whole and without regard to case; abbreviations have been resolved by the
// caller before this point.
int StoreArg(int type, int intValue, double realValue, const char* name, const char* text) {
  if (name == nullptr) return kArgUnknown;
  ArgStore& store = argStore();
  int position = -1;
  for (std::size_t i = 0; i < store.entries.size(); ++i)
    if (equalNoCase(store.entries[i].name, name)) {
      position = static_cast<int>(i);
      break;
    }
  if (position < 0) {
    // The limit applies to new names. With 100 entries held, a name that is already there can
    // still be given a new value.
    if (store.entries.size() >= static_cast<std::size_t>(kArgStoreCapacity)) {
      setPending("Too many command line arguments. Max " + std::to_string(kArgStoreCapacity) +
                 " allowed.\n");
      return kArgStoreFull;
    }
    // A bare entry is enough here, as the assignments below fill it the same way as one that is
    // being replaced.
    store.entries.push_back(ArgEntry{name, type, 0, 0.0, std::nullopt});
    position = static_cast<int>(store.entries.size()) - 1;
  } else if (!store.replace) {
    // While the argument file is read, what is stored already wins: the
    // command line over the file, and a first value in the file over later ones.
    return position;
  }
  ArgEntry& entry = store.entries[static_cast<std::size_t>(position)];
  entry.type = type;
  entry.intValue = intValue;
  entry.realValue = realValue;
  // A null text is kept as absent, which differs from an empty text: ArgGetText answers status 1
  // for the first and 0 for the second.
  entry.text = text ? MaybeText(std::string(text)) : std::nullopt;
  if (store.reportLevel == kArgInfoAll)
    writeOut("     /" + entry.name + " = " + (entry.text ? *entry.text : std::string("(Not specified)")) +
             "\n");
  return position;
}

// Finds the table row for a typed name and tells whether the "NO" form was used. Both forms are
// searched in one list, so an abbreviation has to be unique among all of them.
int FindKnownArg(const char* name, bool& negated) {
  negated = false;
  if (name == nullptr) return kArgUnknown;
  buildLists();
  const ArgStore& store = argStore();
  const int index = abbrevIndex(store.matchNames, name);
  if (index == -1) return kArgAmbiguous;
  if (index < 0) return kArgUnknown;
  // Positions 0 to 33 are the plain names, so 34 or more means the negated form; matchRows then
  // leads back to the row.
  negated = index >= kKnownArgCount;
  return store.matchRows[static_cast<std::size_t>(index)];
}

// Checks and converts the value by the row's type, then stores it. Returns 0, or -1 with nothing
// stored. Its error messages stay pending for the caller to report, which is how ParseArgString
// comes to count them.
int SetKnownArg(int row, bool negated, const char* value) {
  if (row < 0 || row >= kKnownArgCount) return -1;
  const KnownArg& arg = KnownArgTable[static_cast<std::size_t>(row)];
  const std::string name(arg.name);
  int intValue = 0;
  double realValue = 0.0;
  MaybeText text;
  switch (arg.type) {
    case kArgSwitch:
      // A value given with a switch is ignored. "/FORCED-EXIT=OFF" reads as
      // switching it off, so the user is told (no error); "=ON" says what
      // happens and passes in silence.
      text = negated ? "OFF" : "ON";
      intValue = negated ? 0 : 1;
      if (value != nullptr && !equalNoCase(value, *text)) {
        const std::string given = (negated ? "/NO" : "/") + name + "=" + value;
        // For /FORCED-EXIT=OFF this reads: the value is ignored, the switch is on, and
        // /NOFORCED-EXIT switches it off.
        setPending("The value of " + given + " is ignored: the switch is " + (negated ? "off. /" : "on. /NO") +
                   name + " switches it " + (negated ? "on" : "off") + ".\n");
        // Printed here and not left pending, since ParseArgString would otherwise count this
        // notice as an error.
        FlushArgError();
      }
      break;
    case kArgKeyword:
      if (negated) {
        text = std::string(arg.keywords[0]);
        intValue = 0;
        break;
      }
      if (value == nullptr) {
        setPending("/" + name + " must have a value.\n");
        return -1;
      } else {
        const int k = keywordIndex(arg.keywords, value);
        if (k == -1) return -1;  // ambiguous keyword: refused without a message
        if (k >= 0) {
          text = std::string(arg.keywords[static_cast<std::size_t>(k)]);
          intValue = k;
        } else {
          // An entry with intValue -1 is still stored and the call succeeds, so a reader of the
          // text has to expect words outside the list.
          text = std::string(value);  // no keyword of the list: kept as typed
          intValue = -1;
        }
      }
      break;
    case kArgFileName:
    case kArgText:
      // A negated name is stored without text, and a value given with it is dropped. After
      // /NOCOMMAND-FILE the argument counts as given, but ArgGetText answers status 1.
      if (!negated && value != nullptr) text = std::string(value);
      break;
    case kArgInteger:
      // A negated integer is stored as 0 without text, so ArgGetInt returns 0 with status 0 while
      // ArgGetText finds nothing.
      if (negated) break;
      if (value == nullptr) {
        setPending("/" + name + " must have an integer value.\n");
        return -1;
      }
      if (!LxTextToInt(value, intValue)) {
        setPending("/" + name + "(=" + value + ") must have an integer value.\n");
        return -1;
      }
      // The typed text is kept beside the number, so the argument can be read back in either form.
      text = std::string(value);
      break;
    case kArgReal:
      if (negated) break;
      if (value == nullptr) {
        setPending("/" + name + " must have a numerical value.\n");
        return -1;
      }
      if (!LxTextToDouble(value, realValue)) {
        setPending("/" + name + "(=" + value + ") must have a numerical value.\n");
        return -1;
      }
      text = std::string(value);
      break;
    default:
      return -1;
  }
  // The table name is stored, not the typed abbreviation, so different short forms of one argument
  // share one entry.
  const int position = StoreArg(arg.type, intValue, realValue, name.c_str(), text ? text->c_str() : nullptr);
  if (position < 0) return -1;
  if (row == kRowArgInfo) {
    // The level follows the value the store holds: an ARGINFO of the argument
    // file does not override one given on the command line.
    const int held = argStore().entries[static_cast<std::size_t>(position)].intValue;
    // A held value outside 0 to 2 gives level -1, which matches no reporting level, and
    // FlushArgError then prints nothing.
    argStore().reportLevel = held >= kArgInfoNone && held <= kArgInfoAll ? held : -1;
  }
  return 0;
}

// Entry point for one name and value pair, with null for no value. Known names go on to
// SetKnownArg; an ambiguous one is refused with a pending message.
int SetArg(const char* value, const char* name) {
  bool negated = false;
  const int row = FindKnownArg(name, negated);
  if (row == kArgNoMemory) return kArgNoMemory;
  if (row == kArgAmbiguous) {
    setPending(std::string("Ambiguous match: /") + name + " has been ignored.\n");
    return -1;
  }
  if (row == kArgUnknown) {
    // An unknown name is kept as text under the name as typed. A number in it is converted when
    // ArgGetInt asks for it.
    const int position = StoreArg(kArgText, 0, 0.0, name, value);
    return position < 0 ? position : 0;
  }
  return SetKnownArg(row, negated, value);
}

// Scans the text from left to right and returns the number of errors, or -1 for a null or blank
// text. An error ends the scan just when a value is missing after "="; in the other cases the scan
// goes on behind the bad piece.
int ParseArgString(const char* textArg) {
  if (textArg == nullptr) return -1;
  const std::string_view text(textArg);
  std::size_t pos = 0;
  while (pos < text.size() && isWhite(text[pos])) ++pos;
  if (pos == text.size()) return -1;

  ArgStore& store = argStore();
  int errors = 0;
  auto reportError = [&] {
    FlushArgError();
    ++errors;
  };
  pos = 0;
  while (true) {
    while (pos < text.size() && isWhite(text[pos])) ++pos;
    if (pos >= text.size()) return errors;

    // "-L" and "-LINE" choose line mode, but only as whole tokens.
    if (text[pos] == '-' && startsWithNoCase(text.substr(pos), "-L")) {
      // This token runs to the next white space, and "/" does not end it, so "-L/HEADER" is one
      // token and is refused as a whole.
      std::size_t end = pos;
      while (end < text.size() && !isWhite(text[end])) ++end;
      const std::string_view token = text.substr(pos, end - pos);
      if (token.size() == 2 || (token.size() == 5 && startsWithNoCase(token, "-LINE"))) {
        SetArg("LINE", "INTERFACE");
        if (store.pending) reportError();
      } else {
        // The message names the form that was recognised: "-LINEX" is reported as -LINE, while
        // "-LX" and "-LIN" are reported as -L.
        const std::size_t shown = startsWithNoCase(token, "-LINE") ? 5 : 2;
        setPending(std::string(token.substr(0, shown)) + " must stand by itself.\n");
        reportError();
      }
      pos = end;
      continue;
    }

    // A positional argument.
    if (text[pos] != '/') {
      // A "/" ends a positional as well: "a/b" gives the positional "a" and then the option "/b".
      const std::size_t end = tokenEnd(text, pos);
      // The count is kept in the store and so runs on across calls. The first three become ARG1 to
      // ARG3; later ones are passed over without a message.
      ++store.positionalCount;
      if (store.positionalCount <= 3) {
        const std::string name = "ARG" + std::to_string(store.positionalCount);
        const std::string value(text.substr(pos, end - pos));
        StoreArg(kArgText, 0, 0.0, name.c_str(), value.c_str());
        if (store.pending) reportError();
      }
      pos = end;
      continue;
    }

    // "/NAME", "/NAME=VALUE".
    const std::size_t nameStart = pos + 1;
    std::size_t nameEnd = nameStart;
    while (nameEnd < text.size() && !isWhite(text[nameEnd]) && text[nameEnd] != '=' && text[nameEnd] != '/')
      ++nameEnd;
    // Reached for "/" followed by white space, "=", another "/" or the end of the text. The scan
    // resumes right behind the slash, so in "/ HEADER" the word becomes a positional.
    if (nameEnd == nameStart) {
      setPending("Missing command line argument after / \n");
      reportError();
      pos = nameStart;
      continue;
    }
    const std::string name(text.substr(nameStart, nameEnd - nameStart));
    // Blanks are allowed on both sides of "=", so "/NAME = X" equals "/NAME=X". When no "="
    // follows, the scan resumes at the end of the name.
    std::size_t after = nameEnd;
    while (after < text.size() && isWhite(text[after])) ++after;
    MaybeText value;
    std::size_t next = nameEnd;
    if (after < text.size() && text[after] == '=') {
      std::size_t v = after + 1;
      while (v < text.size() && isWhite(text[v])) ++v;
      // An unquoted value cannot begin with "/", because that would start the next option:
      // "/PREFIX=/tmp" ends here, while "/PREFIX='/tmp'" is accepted.
      if (v >= text.size() || text[v] == '/') {
        setPending("Missing value after /" + name + "= \n");
        reportError();
        return errors;  // the rest of the text is not read
      }
      if (text[v] == '\'' || text[v] == '"') {
        std::string unquoted;
        const std::size_t close = argUnquote(text, v, unquoted);
        value = std::move(unquoted);
        // Without a closing quote the value takes the whole rest of the text, so the scan ends
        // after this argument.
        next = close == std::string_view::npos ? text.size() : close;
      } else {
        const std::size_t end = tokenEnd(text, v);
        value = std::string(text.substr(v, end - v));
        next = end;
      }
    }
    SetArg(value ? value->c_str() : nullptr, name.c_str());
    if (store.pending) reportError();
    pos = next;
  }
}

// The character at the opening position decides which quote closes, so the other kind can stand
// inside unchanged. Reading 'it''s' yields it's: the doubled quote adds one character and the
// index skips its partner.
std::size_t argUnquote(std::string_view text, std::size_t open, std::string& value) {
  value.clear();
  const char quote = text[open];
  for (std::size_t k = open + 1; k < text.size(); ++k) {
    if (text[k] != quote) {
      value += text[k];
    } else if (k + 1 < text.size() && text[k + 1] == quote) {
      value += quote;
      ++k;
    } else {
      return k + 1;
    }
  }
  return std::string_view::npos;
}

// Joins the elements with blanks and parses them as one text. The borders between elements are
// lost, so an element holding a blank splits unless its value is quoted.
int ParseArgv(int count, const char* const* vector) {
  std::string joined;
  try {
    joined.assign(1, ' ');
    for (int i = 0; i < count; ++i) {
      if (vector == nullptr || vector[i] == nullptr) continue;
      joined += vector[i];
      joined += ' ';
    }
  } catch (const std::bad_alloc&) {
    writeOut("OUT OF MEMORY\n");
    return kArgNoMemory;
  }
  // A tail of nothing but blanks is no error.
  const int errors = std::max(0, ParseArgString(joined.c_str()));
  if (errors > 0) {
    // The closing count goes through the pending message too, so the ARGINFO level governs it as
    // it does the single errors.
    setPending(errors == 1 ? std::string("1 error in parsing of command line arguments.\n")
                           : std::to_string(errors) + " errors in parsing of command line arguments.\n");
    FlushArgError();
  }
  return errors;
}

// Runs the whole start-up reading and returns the number of errors, or kArgNoMemory. A null
// section means that no argument file is read.
int ParseCommandLine(const char* section, int count, const char* const* vector) {
  try {
    ArgStore& store = argStore();
    store.commandLine.assign(1, ' ');
    for (int i = 0; i < count; ++i) {
      store.commandLine += ' ';
      if (vector && vector[i]) store.commandLine += vector[i];
    }
    if (count >= 1 && vector && vector[0]) {
      // Element 0 is stored directly and kept out of the parsed text, where the slashes of a path
      // would be read as options.
      SetArg(vector[0], "EXECUTABLE");
      FlushArgError();
    }
    int errors = ParseArgv(count > 1 ? count - 1 : 0, count > 1 ? vector + 1 : nullptr);
    if (errors < 0) return errors;
    if (section != nullptr) {
      // Must follow the command line, which supplies ARGFILE and whose values have precedence. A
      // result of -1, for no file named or one that could not be opened, adds nothing to the error
      // count.
      const int fileErrors = ReadArgFile(section);
      if (fileErrors == kArgNoMemory) return kArgNoMemory;
      if (fileErrors > 0) errors += fileErrors;
    }
    return errors;
  } catch (const std::bad_alloc&) {
    return kArgNoMemory;
  }
}

int ReadArgFile(const char* section) {
  int status = 0;
  const MaybeText file = ArgGetText("ARGFILE", status);
  // Both a missing ARGFILE and /NOARGFILE end here, since neither leaves a text in the store.
  if (!file) return -1;
  ArgStore& store = argStore();

  RioOpenSpec opening;
  opening.file = *file;
  opening.status = RioStatus::Old;
  opening.readOnly = true;
  // Read once to its end: a FIFO that another program writes the
  // arguments into is waited for, as the user who named it means.
  opening.streamInput = true;
  int ios = 0;
  rioOpen(kArgFileUnit, opening, ios);
  if (ios != kIoOk) {
    if (store.reportLevel == kArgInfoAll && ios == kIoFileNotFound)
      writeOut("Arg. file :  " + *file + " not found\n");
    // A named argument file that is not read leaves the session without
    // what the user put there: never in silence.
    reportUnreadable(*file, ios);
    return -1;
  }
  if (store.reportLevel == kArgInfoAll) writeOut("Reading arg. file:  " + *file + " \n");

  // From here until the unit is closed, StoreArg leaves existing entries as they are. It has to be
  // set back at the end, or later calls such as ArgSetInt could no longer change a value.
  store.replace = false;
  bool reading = false;
  int errors = 0;
  auto handlePiece = [&](const std::string& piece) {
    std::size_t p = 0;
    while (p < piece.size() && isWhite(piece[p])) ++p;
    if (p >= piece.size()) return;
    if (piece[p] == '[') {
      std::size_t close = piece.find(']', p + 1);
      // A header without "]" is accepted: its name then runs to the end of the piece, less the
      // line end.
      std::size_t end = close == std::string::npos ? piece.size() : close;
      while (close == std::string::npos && end > p + 1 && (piece[end - 1] == '\n' || piece[end - 1] == '\r'))
        --end;
      const std::string_view name = std::string_view(piece).substr(p + 1, end - p - 1);
      // A header switches reading on or off for the lines below it, so text before the first
      // header is skipped. The ULVAR section is read for any caller, in addition to the one asked
      // for.
      reading = (section != nullptr && equalNoCase(name, section)) || equalNoCase(name, "ULVAR");
      return;
    }
    if (!reading) return;
    std::string line(piece.substr(p));
    // The leading slash may be left out in the file: "HEADER=SHORT" is parsed as "/HEADER=SHORT".
    if (line[0] != '/') line.insert(line.begin(), '/');
    const int lineErrors = ParseArgString(line.c_str());
    if (lineErrors > 0) {
      std::string shown = piece;
      if (shown.back() != '\n') shown += '\n';
      setPending("Cannot interpret: " + shown);
      FlushArgError();
      errors += lineErrors;
    }
  };

  std::string line;
  while (true) {
    rioReadLine(kArgFileUnit, line, kArgFileLineLimit, ios);
    if (ios != kIoOk) {
      if (ios != kIoEndOfFile) {
        // A failure in the middle of the file counts as one error, and the arguments read before
        // it stay stored.
        reportUnreadable(*file, ios);
        ++errors;
      }
      break;
    }
    // The line arrives as pieces that a 256-character buffer holds, the line
    // end in the last one (or alone, when the line fills the last piece).
    line += '\n';
    // A line of 300 characters plus its line end makes pieces of 255 and 46, and the second is
    // handled as a line of its own. With exactly 255 characters the line end is left alone in the
    // last piece, which handlePiece skips as blank.
    for (std::size_t start = 0; start < line.size(); start += kArgFilePiece)
      handlePiece(line.substr(start, kArgFilePiece));
  }
  int closeStatus = 0;
  rioClose(kArgFileUnit, RioDisposition::Keep, closeStatus);
  store.replace = true;
  return errors;
}

// An ambiguous name counts as not given.
int ArgGiven(const char* name) { return lookupEntry(name) >= 0 ? 1 : 0; }

// The status is 0 for a value, 1 for an absent argument or one without text, 2 for an ambiguous
// name and -1 for text that is no integer. The result is 0 whenever the status is not.
int ArgGetInt(const char* name, int& status) {
  const int index = lookupEntry(name);
  if (index == -1) {
    status = 2;
    return 0;
  }
  if (index < 0) {
    status = 1;
    return 0;
  }
  const ArgEntry& entry = argStore().entries[static_cast<std::size_t>(index)];
  if (entry.type == kArgInteger) {
    status = 0;
    return entry.intValue;
  }
  if (!entry.text) {
    status = 1;
    return 0;
  }
  int value = 0;
  // Keywords and switches come this way too: their text is converted, and the keyword position
  // held in intValue is not what is returned.
  if (!LxTextToInt(*entry.text, value)) {
    status = -1;
    return 0;
  }
  status = 0;
  return value;
}

MaybeText ArgGetText(const char* name, int& status) {
  const int index = lookupEntry(name);
  if (index == -1) {
    status = 2;
    return std::nullopt;
  }
  if (index < 0) {
    status = 1;
    return std::nullopt;
  }
  const ArgEntry& entry = argStore().entries[static_cast<std::size_t>(index)];
  if (!entry.text) {
    status = 1;
    return std::nullopt;
  }
  status = 0;
  return entry.text;
}

// Stores a number without text, so the value can be read with ArgGetInt but not with ArgGetText.
void ArgSetInt(const char* name, int value) { StoreArg(kArgInteger, value, 0.0, name, nullptr); }

std::string ArgCommandLine() { return argStore().commandLine; }

}  // namespace liskavor
