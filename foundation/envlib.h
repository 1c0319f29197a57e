// The program environment: what the rest of the program learns about, and
// prepares for, its run.
//
// The program's name, the message log (LISKAVOR.MLG, the old one kept as
// ".bak"), the optional input file, the start-up banner, date texts and day
// numbers, program parameters from the argument store, CPU and elapsed time,
// the scratch-name prefix, the memory size the site grants, environment
// variables, a small key/value store, file opens with fixed conventions and
// the stop. ENSTRT runs when the start-up item is first shown; ENSTOP when the
// user ends the program with EXIT.
#pragma once

#include <ctime>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/ftext.h"

namespace liskavor {

inline constexpr int kEnKvCapacity = 100;
inline constexpr int kEnBannerLines = 70;
inline constexpr int kEnBannerWidth = 131;
inline constexpr int kEnBlockRows = 7;
// The scratch-name prefix fills at most this many characters: a TMPDIR that
// would make it longer gives way to /tmp.
inline constexpr std::size_t kEnScratchPrefixLength = 80;

struct EnKeyValue {
  FixedText<90> key;
  FixedText<90> value;
};

// The module's state.
struct EnvCom {
  FixedText<20> programName;
  std::vector<EnKeyValue> kvtab;      // ENKVTAB, in the order first stored
  FixedText<90> logName;              // the file name of the last open of the log
  std::optional<bool> batch;          // run mode, asked once
  std::optional<FixedText<kEnScratchPrefixLength>> scratchPrefix;
  std::optional<std::time_t> elapsedOrigin;
};

EnvCom& envcom();
void envcomReset();

void ENSTRT(std::string_view program, std::string_view subtitle, std::string_view version,
            std::string_view implUpdate, std::string_view remark, std::string_view date,
            std::string_view option, int& status);
void ENSTOP(std::string_view program);
void ENPNAM(std::string_view option, FText name);
void ENOLOG(std::string_view name, int unit);
void ENOINP(int unit);
void ENBANR(int unit, std::string_view program, std::string_view subtitle, std::string_view version,
            std::string_view implUpdate, std::string_view remark, std::string_view date,
            std::string_view option);
// ROWS are the seven rows of the block letters; their common length is the
// row width.
void ENBLKL(std::string_view text, char ch, std::span<const FText> rows, int& width);
void ENUSER(FText user, FText account, bool& batch);
bool ENBTCH();
void ENKVST(std::string_view option, std::string_view key, FText value);
void ENPRMT(std::string_view name, FText value, int& status);
void ENPRMI(std::string_view name, int& value, int& status);
void ENCMDL(FText text);
void ENDTIM(FText text);
void ENDATE(std::string_view option, std::string_view date1, FText date2, int& result);
void ENCPUT(int& t);
void ENELAP(int& t);
void ENSCRN(FText name);
void ENMSIZ(std::string_view qualifier, int& size);
void ENGENV(std::string_view name, FText value);
void ENGPID(int& n);
void ENSERR(int number, FText text);
void ENINIV(std::string_view section, std::string_view key, std::string_view file, FText value);
void ENHOME(FText text);
void ENOPRD(int unit, std::string_view prefix, std::string_view name, std::string_view ext,
            std::string_view status, std::string_view form, int& ios);
void ENOPPR(int unit, std::string_view prefix, std::string_view name, std::string_view ext,
            std::string_view status, int& ios);
void ENOPDA(int unit, std::string_view prefix, std::string_view name, std::string_view ext,
            std::string_view status, int recl, std::string_view form, int& ios);
void ENNOOP();

// Texts handed over one character per integer word: the value of the
// environment variable NAME (under 80 characters) into VALUE, at most its
// room; returns the number of characters delivered, 0 when unset.
int ENGETE(std::span<const int> name, std::span<int> value);
void ENACCT(FText account);
char ENUPC1(char c);

// The day number of a date: the Julian day number for the Gregorian dates
// from 1 March 1900 to 28 February 2100.
int enDayNumber(int day, int month, int year);

}  // namespace liskavor
