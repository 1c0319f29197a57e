// The command line and the argument file.
//
// The program takes its start-up options from the command line and, when
// ARGFILE names one, from an argument file. Both are read into the argument
// store: the 34 known arguments are matched by unique abbreviation (each
// hyphen-separated part may be shortened), switches and some others may be
// negated with "/NO", keyword values are completed from their lists, and any
// other named argument is kept as a plain text under its own name.
//
// Problems are reported on standard output as "Cmd.Line: " lines, as far as
// the argument ARGINFO allows (NONE, ERROR - the level before any ARGINFO -
// or ALL, which also echoes every stored argument). Nothing here stops the
// program.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/lexlib.h"

namespace liskavor {

// Argument types.
inline constexpr int kArgSwitch = 1;
inline constexpr int kArgKeyword = 2;
inline constexpr int kArgFileName = 3;
inline constexpr int kArgText = 4;
inline constexpr int kArgInteger = 5;
inline constexpr int kArgReal = 6;

// Report levels of ARGINFO.
inline constexpr int kArgInfoNone = 0;
inline constexpr int kArgInfoError = 1;
inline constexpr int kArgInfoAll = 2;

inline constexpr int kArgStoreCapacity = 100;
inline constexpr int kArgNoMemory = -99;

// Results of FindKnownArg.
inline constexpr int kArgAmbiguous = -1;
inline constexpr int kArgUnknown = -2;
// Result of StoreArg when the store is full.
inline constexpr int kArgStoreFull = -2;

struct KnownArg {
  std::string_view name;
  int type;
  bool negatable;
  std::span<const std::string_view> keywords;
};

inline constexpr int kKnownArgCount = 34;
extern const std::array<KnownArg, kKnownArgCount> KnownArgTable;

struct ArgEntry {
  std::string name;  // the table name of a known argument, else the name as typed
  int type = kArgText;
  int intValue = 0;
  double realValue = 0.0;
  MaybeText text;    // absent when no value was given
};

// ArgStore, with the lists derived from the table on first use.
struct ArgStore {
  std::vector<ArgEntry> entries;
  int positionalCount = 0;
  std::string commandLine;
  MaybeText pending;             // at most one message waiting to be reported
  int reportLevel = kArgInfoError;
  bool replace = true;           // clear only while an argument file is read

  bool listsBuilt = false;
  LxTextArray matchNames;        // the 34 names, then "NO" + each negatable name
  std::vector<int> matchRows;    // table row of each match name
};

ArgStore& argStore();
void argStoreReset();

int ParseCommandLine(const char* section, int count, const char* const* vector);
int ParseArgv(int count, const char* const* vector);
int ParseArgString(const char* text);
int ReadArgFile(const char* section);
int SetArg(const char* value, const char* name);
int SetKnownArg(int row, bool negated, const char* value);
int StoreArg(int type, int intValue, double realValue, const char* name, const char* text);
int FindKnownArg(const char* name, bool& negated);
int ArgGiven(const char* name);
int ArgGetInt(const char* name, int& status);
MaybeText ArgGetText(const char* name, int& status);
void ArgSetInt(const char* name, int value);
std::string ArgCommandLine();
void FlushArgError();

// The quoted value that opens at TEXT[OPEN] (' or "), read as the command
// language reads a quoted text: up to the next quote of the same kind, two
// in a row standing for one. VALUE receives the text between the quotes.
// Returns the position after the closing quote, or npos when no quote
// closes it (VALUE then holds the rest of TEXT).
std::size_t argUnquote(std::string_view text, std::size_t open, std::string& value);

}  // namespace liskavor
