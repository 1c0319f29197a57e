// The programming-mode calculator: the text of a line-mode "$...$" token is
// one statement, compiled into a code list and run at once on a small stack
// machine.
//
// Pieces, in the order a statement meets them:
//  - the scanner (ZbYylex over ZbYylook) cuts the text into tokens; every
//    name it meets is looked up in the symbol table and installed as
//    undefined when new, so a name's token is its symbol's current kind;
//  - the parser (ZbYyparse) compiles one statement, emitting instruction
//    words into the code list as each rule is recognised, with the error
//    rules that turn typical mistakes into a precise report;
//  - the machine (ZbCalcExecute) runs the code list over a value stack;
//  - the symbol table holds the keyword "show", the constants, the builtin
//    functions and the procedure "setseed", the user's variables and every
//    other name seen, for the rest of the process.
//
// What a statement hands back to the line (a number token in place of the
// dollar token, or command words) is collected as feeds; zbCalcRunStatement
// is the one call the line-mode scanner needs.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/lexlib.h"

namespace liskavor {

// ZbCalcSymKind; also the parser's token numbers of names.
inline constexpr int kZbCalcKeyword = 257;
inline constexpr int kZbCalcConstant = 258;
inline constexpr int kZbCalcVariable = 259;
inline constexpr int kZbCalcProcedure = 260;
inline constexpr int kZbCalcFunction = 261;
inline constexpr int kZbCalcUndefined = 262;

// The other token numbers of the scanner.
inline constexpr int kZbCalcTokenEnd = 0;
inline constexpr int kZbCalcTokenShow = kZbCalcKeyword;
inline constexpr int kZbCalcTokenNumber = 263;
inline constexpr int kZbCalcTokenString = 265;
inline constexpr int kZbCalcTokenPower = 266;

// Error codes of the builtin routines.
inline constexpr int kZbCalcOk = 0;
inline constexpr int kZbCalcBadCount = 1000;
inline constexpr int kZbCalcBadArgument = 1001;
inline constexpr int kZbCalcCannotCalculate = 1002;

inline constexpr int kZbCalcMaxSymbols = 1000;
inline constexpr int kZbCalcCodeSize = 1000;
inline constexpr int kZbCalcStackSize = 1000;
inline constexpr int kZbCalcParseStackSize = 150;
// A call passes at most this many arguments.
inline constexpr int kZbCalcMaxArguments = 99;

// A builtin function: arguments in written order, their count, the name for
// messages. Sets the error code (zbcalccom().errorCode) and returns HUGE_VAL
// after an error.
using ZbCalcFunctionRoutine = double (*)(std::span<const double> args, int count, std::string_view name);
// A builtin procedure: returns its error code.
using ZbCalcProcedureRoutine = int (*)(std::span<const double> args, int count, std::string_view name);

// ZbCalcSymbol. A variable's or constant's value lives in `value`; a
// function's or procedure's routine in the matching pointer.
struct ZbCalcSymbol {
  MaybeText name;          // absent once DestroySymbol released it
  MaybeText description;
  int kind = kZbCalcUndefined;
  double value = 0.0;
  ZbCalcFunctionRoutine function = nullptr;
  ZbCalcProcedureRoutine procedure = nullptr;
};

// The machine's instructions.
enum class ZbCalcInstruction : std::uint8_t {
  Stop,
  ConstantPush,
  VariableReference,
  Evaluate,
  Assign,
  FunctionCall,
  ProcedureCall,
  Add,
  Subtract,
  Multiply,
  Divide,
  Power,
  Negate,
  Print,
  FeedValue,
  FeedText,
};

// One word of the code list: an instruction, or an operand of the
// instruction before it (a symbol number or count, a number, a text).
struct ZbCalcWord {
  enum class Kind : std::uint8_t { Instruction, Integer, Number, Text };
  Kind kind = Kind::Instruction;
  ZbCalcInstruction instruction = ZbCalcInstruction::Stop;
  int integer = 0;
  double number = 0.0;
  std::string text;
};

// One entry of the value stack: a number, or (for the one instruction that
// consumes it next) a reference to a symbol.
struct ZbCalcStackEntry {
  double value = 0.0;
  int symbol = -1;
};

// What a statement hands back to the line in place of its dollar token.
struct ZbCalcFeed {
  // 1 whole number, 2 real number (the line-mode token types), 0 a text of
  // command words to be tokenised in the token's place.
  int type = 0;
  int intValue = 0;
  double value = 0.0;
  // The number as a token text ("%d" or the tidy double form), or the
  // command words.
  std::string text;
};

// The calculator's state: symbol table, random generator, scanner, parser
// and machine.
struct ZbCalcCom {
  // Symbol table.
  std::vector<ZbCalcSymbol> symbols;
  bool symbolsInstalled = false;
  bool builtinsInstalled = false;
  double xmax = 0.0;
  double sqrt2pi = 0.0;
  int errorCode = kZbCalcOk;

  // Random generator: the calculator's three words, and the run-time
  // library's generator that seeds them.
  std::uint32_t randA = 0;
  std::uint32_t randB = 0;
  std::uint32_t randC = 0;
  std::uint32_t libraryState = 1;

  // Scanner.
  std::string text;
  std::size_t position = 0;
  std::string tokenText;
  double tokenNumber = 0.0;
  int tokenSymbol = -1;
  std::string tokenString;

  // Parser.
  int parseDepth = 0;
  int recovering = 0;
  int errorCount = 0;

  // Machine.
  std::vector<ZbCalcWord> code;
  std::vector<ZbCalcStackEntry> stack;
  std::size_t pc = 0;
  bool stopped = false;
  bool compiling = false;
  bool running = false;
  bool abandoned = false;     // a compile-time error gave the statement up
  std::vector<ZbCalcFeed> feeds;
};

ZbCalcCom& zbcalccom();
// Empty symbol table, generator and machine (tests).
void zbcalcReset();

// ---- Language and machine ---------------------------------------------------

void ZbCalcInitCode();
// Appends one word; its position, or -1 when the list is full ("Program too
// big" reported and the statement abandoned).
int ZbCalcCode(const ZbCalcWord& word);
int ZbCalcCode(ZbCalcInstruction instruction);
int ZbCalcCodeConstant(double value);
// The next token of the statement text; its value is left in the state.
int ZbYylex();
// 1: a statement is compiled and ready to run; 0: nothing to run.
int ZbYyparse();
// 1: ran to the stop word; 0: an execution error stopped it.
int ZbCalcExecute(std::size_t start);
// Reports "text detail" (or "text" alone when detail is absent) on the error
// channel; gives a statement being compiled up, stops one that runs.
void ZbCalcError(std::string_view text, NullableText detail);

// The whole work for one "$...$" token: TEXT is what stands between the
// dollar signs. Returns false when a report was issued and the rest of the
// command line is to be dropped; the feeds (in order) replace the token.
struct ZbCalcOutcome {
  bool completed = false;
  std::vector<ZbCalcFeed> feeds;
};
ZbCalcOutcome zbCalcRunStatement(std::string_view text);
// The token a fed value becomes: whole numbers within the 32-bit range are
// type 1, others type 2.
ZbCalcFeed zbCalcNumberFeed(double value);

// ---- Symbols ------------------------------------------------------------------

int ZbCalcSymLookup(std::string_view name);
int ZbCalcSymInstall(std::string_view name, NullableText description, int kind, double value);
int ZbCalcSetVariable(std::string_view name, NullableText description, double value);
// Null when the number is out of range (reported).
ZbCalcSymbol* ZbTtySymGet(int number);
void ZbTtySymShow(const ZbCalcSymbol& entry);
int ZbCalcSymCount(int kind);
void ZbCalcSymNames(int kind);
void ZbCalcHelpLine(std::string_view text);
void ZbCalcHelpList(int what);
void DestroySymbol(ZbCalcSymbol& entry);
void ZbCalcSymbolsInit();
void ZbCalcInstallBuiltins();

// ---- Builtins -------------------------------------------------------------------

double ZbCalcCheckFunction(double value, std::string_view name);
int ZbCalcCheckProcedure(int result, std::string_view name);
double ZbCalcPow(std::span<const double> pair, int count);
void ZbCalcSeed(std::int32_t seed);
double ZbCalcRandom();
int ZbCalcRandomInt(int n);
double ZbCalcGammaFn(double x);
double ZbCalcIngammaFn(double a, double x);
// Coefficient routine of a continued fraction: the n-th coefficient.
using ZbCalcCoefficient = double (*)(int n, const void* context);
double ZbCalcContFrac(ZbCalcCoefficient a, ZbCalcCoefficient b, const void* context, double tolerance,
                      int maxTerms);

// The builtin functions and the procedure (installed in the table).
double ZbCalcAbs(std::span<const double> args, int count, std::string_view name);
double ZbCalcAcos(std::span<const double> args, int count, std::string_view name);
double ZbCalcAsin(std::span<const double> args, int count, std::string_view name);
double ZbCalcAtan(std::span<const double> args, int count, std::string_view name);
double ZbCalcCos(std::span<const double> args, int count, std::string_view name);
double ZbCalcExp(std::span<const double> args, int count, std::string_view name);
double ZbCalcFrac(std::span<const double> args, int count, std::string_view name);
double ZbCalcGamma(std::span<const double> args, int count, std::string_view name);
double ZbCalcIngamma(std::span<const double> args, int count, std::string_view name);
double ZbCalcInt(std::span<const double> args, int count, std::string_view name);
double ZbCalcIrnd(std::span<const double> args, int count, std::string_view name);
double ZbCalcLog(std::span<const double> args, int count, std::string_view name);
double ZbCalcLog10(std::span<const double> args, int count, std::string_view name);
double ZbCalcMax(std::span<const double> args, int count, std::string_view name);
double ZbCalcMin(std::span<const double> args, int count, std::string_view name);
double ZbCalcMod(std::span<const double> args, int count, std::string_view name);
double ZbCalcNormaldens(std::span<const double> args, int count, std::string_view name);
double ZbCalcNormaldist(std::span<const double> args, int count, std::string_view name);
double ZbCalcNormalinv(std::span<const double> args, int count, std::string_view name);
double ZbCalcRand(std::span<const double> args, int count, std::string_view name);
double ZbCalcSin(std::span<const double> args, int count, std::string_view name);
double ZbCalcStdnormdens(std::span<const double> args, int count, std::string_view name);
double ZbCalcStdnormdist(std::span<const double> args, int count, std::string_view name);
double ZbCalcStdnorminv(std::span<const double> args, int count, std::string_view name);
double ZbCalcSqrt(std::span<const double> args, int count, std::string_view name);
double ZbCalcTan(std::span<const double> args, int count, std::string_view name);
int ZbCalcSetseed(std::span<const double> args, int count, std::string_view name);

}  // namespace liskavor
