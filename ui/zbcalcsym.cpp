// The calculator's symbol table, its listings, and the builtin functions
// with the random generator and the gamma routines behind them.
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <numbers>

#include "ui/zbcalc.h"
#include "ui/zboutput.h"

namespace liskavor {

namespace {

// Keeps the calculator's names and supplies the arithmetic behind its builtins. Installation fills
// the shared zbcalccom() state with the keyword, constants, routines, a random seed and the scale
// of the normal density, so ZbCalcSymbolsInit has to run before the distribution and random
// functions give meaningful results. Symbols are addressed by their index in a vector that only
// grows here. A builtin function that fails leaves a code in errorCode and returns infinity;
// ZbCalcCheckFunction later turns the code into a message and clears it. A procedure returns its
// code directly.
constexpr double kHuge = HUGE_VAL;

std::string nameOf(const ZbCalcSymbol& entry) { return entry.name.value_or(std::string()); }

void outLine(const std::string& text) { ZbOutAppend("  " + text + "\n"); }

// FORMAT must hold exactly one conversion for a double. Only the formatted number passes through
// the fixed buffer; the name is joined outside it, so a long name is not cut off.
std::string formatValue(const char* format, std::string_view name, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  std::string line(name);
  line += buffer;
  return line;
}

// Sets the error code and gives the value every failed builtin returns.
double failed(int code) {
  zbcalccom().errorCode = code;
  return kHuge;
}

// Truncation toward zero as a 32-bit integer; values beyond the range stick
// to its ends instead of wrapping (not-a-number reads as 0).
std::int32_t truncToInt32(double x) {
  // These tests have to come before the cast, because converting a double outside the integer's
  // range is undefined behaviour in C++. Within the range the fraction is dropped: -2.9 gives -2.
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return INT_MAX;
  if (x <= -2147483648.0) return INT_MIN;
  return static_cast<std::int32_t>(std::trunc(x));
}

// The run-time library's generator of this platform family: the classic
// linear congruential rand(), 15-bit results.
void librarySeed(std::uint32_t seed) { zbcalccom().libraryState = seed; }
// Advances the shared state, modulo 2^32, and returns bits 16 to 30 of it. From state 1 the new
// state is 2745024, and shifting that by 16 gives 41; the next result is 18467.
int libraryRand() {
  std::uint32_t& s = zbcalccom().libraryState;
  s = s * 214013u + 2531011u;
  return static_cast<int>((s >> 16) & 0x7fffu);
}

double standardDensity(double x) {
  const ZbCalcCom& com = zbcalccom();
  if (std::abs(x) > com.xmax) return 0.0;
  return std::exp(-x * x / 2.0) / com.sqrt2pi;
}

// A polynomial in t, times the density, approximates the tail area beyond |x|. That area is the
// answer itself for negative x and is subtracted from 1 for positive x: at x = 1 the tail is about
// 0.1587, so the result is 0.8413, and x = -1 gives 0.1587.
double standardDistribution(double x) {
  const ZbCalcCom& com = zbcalccom();
  if (x > com.xmax) return 1.0;
  if (x < -com.xmax) return 0.0;
  // The polynomial only comes very close to one half at 0, so the centre is returned exactly.
  if (x == 0.0) return 0.5;
  const double t = 1.0 / (1.0 + 0.2316419 * std::abs(x));
  const double q =
      standardDensity(x) * t *
      (0.31938153 + t * (-0.356563782 + t * (1.781477937 + t * (-1.821255978 + t * 1.330274429))));
  return x < 0.0 ? q : 1.0 - q;
}

// The caller has checked 0 < prob < 1.
double standardFractile(double prob) {
  if (prob == 0.5) return 0.0;
  // Works on the smaller tail and restores the side through the sign, which makes the result
  // symmetric around 0.5.
  const double r = prob > 0.5 ? 1.0 - prob : prob;
  const double sign = prob > 0.5 ? 1.0 : -1.0;
  // A rational approximation in t, good to about three decimals. For prob = 0.975, r is 0.025 and
  // t is 2.7162; the quotient is 0.7558, which leaves 1.9604. For prob = 0.025 the same numbers
  // give -1.9604.
  const double t = std::sqrt(-2.0 * std::log(r));
  return sign * (t - (2.515517 + t * (0.802853 + t * 0.010328)) /
                         (1.0 + t * (1.432788 + t * (0.189269 + t * 0.001308))));
}

// Written as a negated range test so that not-a-number counts as bad too; comparing with <= and >=
// would let it through.
bool badFractile(double prob) { return !(prob > 0.0 && prob < 1.0); }

// ---- Incomplete gamma ------------------------------------------------------------

struct IngammaTerms {
  double a;
  double x;
};

// Legendre's continued fraction of Gamma(a, x) e^x x^-a.
double legendreA(int n, const void* context) {
  const auto* p = static_cast<const IngammaTerms*>(context);
  // The partial numerators run 1, 1-a, 1, 2-a, 2, 3-a, 3 and so on. For a whole number a one of
  // them becomes 0 and the fraction ends there: with a = 1 it is just 1/x, which gives Gamma(1, x)
  // = e^-x.
  if (n == 1) return 1.0;
  const int k = n / 2;
  return n % 2 == 0 ? k - p->a : k;
}
// The partial denominators alternate x, 1, x, 1 after a leading 0. Both coefficient routines
// expect the context to point to an IngammaTerms.
double legendreB(int n, const void* context) {
  const auto* p = static_cast<const IngammaTerms*>(context);
  if (n == 0) return 0.0;
  return n % 2 == 1 ? p->x : 1.0;
}

constexpr double kEulerGamma = 0.57721566490153286061;

// Gamma(a) - gamma(a, x) with the lower function's power series, for
// a >= 1 and x below about a + 1, where the series converges fast and the
// difference keeps its digits.
double ingammaSeries(double a, double x) {
  // Gamma(a) overflows a double for a a little above 171, and then there is nothing to subtract
  // from.
  const double whole = std::tgamma(a);
  if (std::isinf(whole)) return kHuge;
  // The n-th term is x^n / (a (a+1) ... (a+n)), built from the one before. For a = 1 and x = 1 the
  // terms 1, 1/2, 1/6, ... add up to e - 1; times e^-1 that is 0.6321, and 1 - 0.6321 = 0.3679 is
  // Gamma(1, 1).
  double term = 1.0 / a;
  double sum = term;
  for (int n = 1; n < 10000; ++n) {
    term *= x / (a + n);
    sum += term;
    if (std::abs(term) < std::abs(sum) * 1e-17) break;
  }
  // x^a e^-x is formed in one exponent, so that a large x^a cannot overflow before the small e^-x
  // brings it down.
  return whole - sum * std::exp(a * std::log(x) - x);
}

// Gamma(a, x) for 0 <= a < 1 and x below 1 or so:
//   (Gamma(1+a) - 1)/a - (x^a - 1)/a - x^a sum_{n>=1} (-x)^n / (n! (a+n)),
// whose first two terms stay finite as a goes to 0 (Gamma(0, x) = E1(x)).
double ingammaSmallA(double a, double x) {
  const double logx = std::log(x);
  double gammaPart = 0.0;  // (Gamma(1+a) - 1) / a
  // Near a = 0 the quotient would turn into 0/0, so the first two terms of its expansion around 0
  // replace it. Elsewhere expm1 keeps the digits that subtracting 1 from a value close to 1 would
  // lose.
  if (a < 1e-6)
    gammaPart = -kEulerGamma + a * (kEulerGamma * kEulerGamma / 2.0 + std::numbers::pi * std::numbers::pi / 12.0);
  else
    gammaPart = std::expm1(std::lgamma(1.0 + a)) / a;
  // The limit of (x^a - 1)/a for a going to 0 is log x, hence the separate case. With a = 0 and x
  // = 0.5 the pieces are -0.5772 + 0.6931 + 0.4438 = 0.5598.
  const double powerPart = a == 0.0 ? logx : std::expm1(a * logx) / a;  // (x^a - 1) / a
  double term = 1.0;  // (-x)^n / n!
  double sum = 0.0;
  for (int n = 1; n < 200; ++n) {
    term *= -x / n;
    const double add = term / (a + n);
    sum += add;
    if (std::abs(add) < 1e-17 * std::abs(sum)) break;
  }
  return gammaPart - powerPart - std::exp(a * logx) * sum;
}

}  // namespace

// ---- Symbol table -------------------------------------------------------------------

int ZbCalcSymLookup(std::string_view name) {
  // Searches from the newest entry back, so of two entries with the same name the later one is
  // found. Entries whose name DestroySymbol released are skipped. The result is the symbol's
  // index, or -1.
  const auto& symbols = zbcalccom().symbols;
  for (std::size_t i = symbols.size(); i > 0; --i) {
    const ZbCalcSymbol& entry = symbols[i - 1];
    if (entry.name && LxStrEqualNoCase(*entry.name, name)) return static_cast<int>(i - 1);
  }
  return -1;
}

// Appends without looking for an existing entry of that name; a caller that wants names to be
// unique has to look first. Returns the new index, or -1 after reporting a full table. Appending
// may move the vector, so pointers and references to entries do not outlive this call.
int ZbCalcSymInstall(std::string_view name, NullableText description, int kind, double value) {
  auto& symbols = zbcalccom().symbols;
  if (symbols.size() >= static_cast<std::size_t>(kZbCalcMaxSymbols)) {
    ZbCalcError("Not enough room in symbol table for ", name);
    return -1;
  }
  ZbCalcSymbol entry;
  entry.name = std::string(name);
  entry.description = description.copy();
  entry.kind = kind;
  entry.value = value;
  symbols.push_back(std::move(entry));
  return static_cast<int>(symbols.size()) - 1;
}

// Returns 1 when the variable was created or updated, 0 when the table is full, and -1 when the
// name belongs to a symbol of another kind, undefined ones included. The room is tested here
// first, so a full table gives 0 without the report of ZbCalcSymInstall. An update replaces the
// description as well, even by an absent one.
int ZbCalcSetVariable(std::string_view name, NullableText description, double value) {
  auto& symbols = zbcalccom().symbols;
  const int number = ZbCalcSymLookup(name);
  if (number < 0) {
    if (symbols.size() > static_cast<std::size_t>(kZbCalcMaxSymbols - 1)) return 0;
    ZbCalcSymInstall(name, description, kZbCalcVariable, value);
    return 1;
  }
  ZbCalcSymbol& entry = symbols[static_cast<std::size_t>(number)];
  if (entry.kind != kZbCalcVariable) return -1;
  entry.value = value;
  entry.description = description.copy();
  return 1;
}

// The pointer leads into the symbol vector and holds only until the next symbol is installed; keep
// the number rather than the pointer.
ZbCalcSymbol* ZbTtySymGet(int number) {
  auto& symbols = zbcalccom().symbols;
  if (number < 0 || number >= static_cast<int>(symbols.size())) {
    ZbCalcError("ZbTtySymGet called with illegal number: ", LxIntToText(number));
    return nullptr;
  }
  return &symbols[static_cast<std::size_t>(number)];
}

// Constants and variables show their value to ten significant digits, while the keyword, functions
// and procedures show their description in place of a name line. An unknown kind is reported and
// returns before the flush.
void ZbTtySymShow(const ZbCalcSymbol& entry) {
  const std::string name = nameOf(entry);
  switch (entry.kind) {
    case kZbCalcConstant:
      outLine(formatValue(" = %.10g is a constant", name, entry.value));
      break;
    case kZbCalcVariable:
      outLine(formatValue(" = %.10g is a variable", name, entry.value));
      break;
    case kZbCalcUndefined:
      outLine(name + " is undefined");
      break;
    case kZbCalcKeyword:
    case kZbCalcProcedure:
    case kZbCalcFunction:
      outLine(entry.description.value_or(std::string()));
      break;
    default:
      ZbCalcError("ZbTtySymShow called with illegal type", nullptr);
      return;
  }
  ZbOutFlushChannel(kZbChannelInformation);
}

int ZbCalcSymCount(int kind) {
  int n = 0;
  for (const ZbCalcSymbol& entry : zbcalccom().symbols)
    if (entry.kind == kind) ++n;
  return n;
}

void ZbCalcSymNames(int kind) {
  LxTextList names;
  LxTextNode* last = nullptr;
  for (const ZbCalcSymbol& entry : zbcalccom().symbols) {
    if (entry.kind != kind || !entry.name) continue;
    last = last == nullptr ? LxListNodeNewText(*entry.name) : LxListInsertAfter(last, *entry.name);
    // The first node becomes the head of the list; later nodes are linked behind the last one,
    // which keeps table order. When nothing matches, the head stays null and is passed on like
    // that.
    if (names.head() == nullptr) names.reset(last);
  }
  ZbOutColumns(names.head());
}

void ZbCalcHelpLine(std::string_view text) {
  std::string line("  ");
  line += text;
  line += '\n';
  ZbOutAppend(line);
}

// WHAT selects the topic: 0 constants, 1 functions, 2 procedures, 3 variables. Other values print
// nothing.
void ZbCalcHelpList(int what) {
  switch (what) {
    case 0:
      ZbCalcHelpLine("Constants cannot be changed.");
      ZbCalcHelpLine("The following constants are available:");
      ZbCalcSymNames(kZbCalcConstant);
      break;
    case 1:
      ZbCalcHelpLine("The following builtin functions are available:");
      ZbCalcSymNames(kZbCalcFunction);
      break;
    case 2:
      ZbCalcHelpLine("The following builtin procedures are available:");
      ZbCalcSymNames(kZbCalcProcedure);
      break;
    case 3:
      ZbCalcHelpLine("Variables are assigned a value using the syntax:");
      ZbCalcHelpLine("      name = expression");
      ZbCalcHelpLine("The name of a variable must start with a-z or A-Z.  The following");
      ZbCalcHelpLine("letters can be a-z A-Z _ or 0-9.");
      if (ZbCalcSymCount(kZbCalcVariable) == 0) {
        ZbCalcHelpLine("No variables have been defined");
      } else {
        ZbCalcHelpLine("The following variables have been defined:");
        ZbCalcSymNames(kZbCalcVariable);
      }
      break;
    default:
      break;
  }
}

// Releases the texts but leaves the entry in its place, since removing it would shift the numbers
// of the symbols behind it. Only variables and undefined names can be released; the other kinds
// are reported and stay untouched, the keyword through the default case.
void DestroySymbol(ZbCalcSymbol& entry) {
  switch (entry.kind) {
    case kZbCalcVariable:
    case kZbCalcUndefined:
      entry.name.reset();
      entry.description.reset();
      return;
    case kZbCalcConstant:
      ZbCalcError("Cannot delete symbol for constant", nameOf(entry));
      return;
    case kZbCalcProcedure:
      ZbCalcError("Cannot delete symbol for builtin procedure", nameOf(entry));
      return;
    case kZbCalcFunction:
      ZbCalcError("Cannot delete symbol for builtin function", nameOf(entry));
      return;
    default:
      ZbCalcError("DestroySymbol called with illegal type", nullptr);
      return;
  }
}

void ZbCalcSymbolsInit() {
  ZbCalcCom& com = zbcalccom();
  // Makes repeated calls harmless: a second run would append every name again, because
  // ZbCalcSymInstall does not check for duplicates.
  if (com.symbolsInstalled) return;
  com.symbolsInstalled = true;
  ZbCalcSymInstall("show", "show  item    gives information on that item", kZbCalcKeyword, 0.0);
  ZbCalcInstallBuiltins();
}

namespace {

struct FunctionEntry {
  const char* name;
  ZbCalcFunctionRoutine routine;
  const char* description;
};

// One row per builtin function. ZbCalcInstallBuiltins copies the rows into the symbol table in
// this order, and ZbTtySymShow prints the description as it stands, so the text has to name the
// function and its arguments itself.
const FunctionEntry kFunctions[] = {
    {"abs", ZbCalcAbs, "abs(x) : absolute value of x"},
    {"acos", ZbCalcAcos, "acos(x) : arccosinus function for x in [-1,1], returning radians"},
    {"asin", ZbCalcAsin, "asin(x) : arcsinus function for x in [-1,1], returning radians"},
    {"atan", ZbCalcAtan, "atan(x) : arctangens function, returning radians"},
    {"cos", ZbCalcCos, "cos(x) : cosinus function at x radians"},
    {"exp", ZbCalcExp, "exp(x) : exponential function (or use e^x)"},
    {"frac", ZbCalcFrac, "frac(x) : decimal fraction"},
    {"gamma", ZbCalcGamma, "gamma(x) : Gamma function"},
    {"ingamma", ZbCalcIngamma, "ingamma(a,x) : Complem. incomplete gamma fct.. gamma(a) = ingamma(a,0)"},
    {"int", ZbCalcInt, "int(x) : integer part"},
    {"irnd", ZbCalcIrnd, "irnd(x) : random integer from 1 to (integer) x"},
    {"log", ZbCalcLog, "log(x) : natural logarithm"},
    {"log10", ZbCalcLog10, "log10(x) : logarithm with base 10"},
    {"max", ZbCalcMax, "max(x1,x2,...) : the maximum of one or more values"},
    {"min", ZbCalcMin, "min(x1,x2,...) : the minimum of one or more values"},
    {"mod", ZbCalcMod, "mod(x1,x2) : x1 modulus x2 = x1 - int(x1/x2) * x2"},
    {"normaldens", ZbCalcNormaldens, "normaldens(x,mean,stdv) : Density function for Normal distribution"},
    {"normaldist", ZbCalcNormaldist, "normaldist(x,mean,stdv) : Distribution function for Normal distribution"},
    {"normalinv", ZbCalcNormalinv, "normalinv(prob,mean,stdv) : Fractile in normal distribution"},
    {"rand", ZbCalcRand, "rand() : random number between 0 and 1"},
    {"sin", ZbCalcSin, "sin(x) : sinus function at x radians"},
    {"stdnormdens", ZbCalcStdnormdens, "stdnormdens(x) : Standard normal density function"},
    {"stdnormdist", ZbCalcStdnormdist, "stdnormdist(x) : Standard normal distribution function"},
    {"stdnorminv", ZbCalcStdnorminv, "stdnorminv(prob) : Fractile in standard normal distribution"},
    {"sqrt", ZbCalcSqrt, "sqrt(x) : square root"},
    {"tan", ZbCalcTan, "tan(x) : tangens function at x radians"},
};

}  // namespace

void ZbCalcInstallBuiltins() {
  ZbCalcCom& com = zbcalccom();
  // Has its own flag besides the one in ZbCalcSymbolsInit, so a direct call cannot install the
  // builtins twice either.
  if (com.builtinsInstalled) return;
  com.builtinsInstalled = true;
  ZbCalcSymInstall("pi", nullptr, kZbCalcConstant, 3.141592653589793);
  ZbCalcSymInstall("e", nullptr, kZbCalcConstant, 2.718281828459045);
  ZbCalcSymInstall("deg", "Radians*deg = Degrees", kZbCalcConstant, 57.29577951308232);
  ZbCalcSymInstall("goldr", "Golden ratio", kZbCalcConstant, 1.618033988749895);
  for (const FunctionEntry& f : kFunctions) {
    const int number = ZbCalcSymInstall(f.name, f.description, kZbCalcFunction, 0.0);
    // The routine is stored through the returned index after the install, as the entry may have
    // moved while the vector grew. With a full table the index is -1 and there is no entry to
    // complete.
    if (number >= 0) com.symbols[static_cast<std::size_t>(number)].function = f.routine;
  }
  const int number = ZbCalcSymInstall("setseed", "setseed(x) : set seed for random generator to x",
                                      kZbCalcProcedure, 0.0);
  if (number >= 0) com.symbols[static_cast<std::size_t>(number)].procedure = ZbCalcSetseed;
  // Seed 0 means the clock, so random numbers differ from run to run until setseed fixes the
  // sequence.
  ZbCalcSeed(0);
  com.xmax = std::sqrt(2.0 * std::log(0.1 * kHuge));
  // asin(1) is pi/2, so this is the square root of 2 pi, about 2.5066, by which the densities are
  // divided.
  com.sqrt2pi = std::sqrt(4.0 * std::asin(1.0));
}

// ---- Checks ------------------------------------------------------------------------------

namespace {

// The default case also serves kZbCalcCannotCalculate, so a code added later gets that message
// unless it has its own case.
void reportCode(int code, std::string_view name) {
  switch (code) {
    case kZbCalcOk:
      return;
    case kZbCalcBadCount:
      ZbCalcError("Illegal number of arguments: ", name);
      return;
    case kZbCalcBadArgument:
      ZbCalcError("Illegal argument value:", name);
      return;
    default:
      ZbCalcError("Cannot calculate function:", name);
      return;
  }
}

}  // namespace

// Meant to run right after a builtin function. The code is taken and cleared before the report, so
// an old error is not blamed on the next call. The value is passed through even after an error,
// when it is the infinity the builtin returned.
double ZbCalcCheckFunction(double value, std::string_view name) {
  const int code = zbcalccom().errorCode;
  zbcalccom().errorCode = kZbCalcOk;
  reportCode(code, name);
  return value;
}

// Here the code arrives as the procedure's result. The shared errorCode is only cleared, not read.
int ZbCalcCheckProcedure(int result, std::string_view name) {
  zbcalccom().errorCode = kZbCalcOk;
  reportCode(result, name);
  return result;
}

// ---- Builtin functions ---------------------------------------------------------------------

namespace {

// The one argument of a one-argument builtin, or false after setting the
// count error.
bool oneArgument(std::span<const double> args, int count, double& x) {
  if (count != 1 || args.size() < 1) {
    zbcalccom().errorCode = kZbCalcBadCount;
    return false;
  }
  x = args[0];
  return true;
}

// Guards the direct indexing in the callers: the count must match exactly and the span must really
// hold that many values. The error code is already set when this returns false.
bool countIs(std::span<const double> args, int count, int wanted) {
  if (count != wanted || static_cast<int>(args.size()) < wanted) {
    zbcalccom().errorCode = kZbCalcBadCount;
    return false;
  }
  return true;
}

}  // namespace

double ZbCalcAbs(std::span<const double> args, int count, std::string_view) {
  double x = 0.0;
  return oneArgument(args, count, x) ? std::abs(x) : kHuge;
}

double ZbCalcAcos(std::span<const double> args, int count, std::string_view) {
  double x = 0.0;
  if (!oneArgument(args, count, x)) return kHuge;
  if (x < -1.0 || x > 1.0) return failed(kZbCalcBadArgument);
  return std::acos(x);
}

double ZbCalcAsin(std::span<const double> args, int count, std::string_view) {
  double x = 0.0;
  if (!oneArgument(args, count, x)) return kHuge;
  if (x < -1.0 || x > 1.0) return failed(kZbCalcBadArgument);
  return std::asin(x);
}

double ZbCalcAtan(std::span<const double> args, int count, std::string_view) {
  double x = 0.0;
  return oneArgument(args, count, x) ? std::atan(x) : kHuge;
}

double ZbCalcCos(std::span<const double> args, int count, std::string_view) {
  double x = 0.0;
  return oneArgument(args, count, x) ? std::cos(x) : kHuge;
}

double ZbCalcExp(std::span<const double> args, int count, std::string_view) {
  double x = 0.0;
  return oneArgument(args, count, x) ? std::exp(x) : kHuge;
}

double ZbCalcFrac(std::span<const double> args, int count, std::string_view) {
  double x = 0.0;
  return oneArgument(args, count, x) ? x - std::floor(x) : kHuge;
}

double ZbCalcGamma(std::span<const double> args, int count, std::string_view) {
  double x = 0.0;
  if (!oneArgument(args, count, x)) return kHuge;
  if (x < 0.0) return failed(kZbCalcBadArgument);
  // An argument of 0 or one too large comes back as infinity and is reported as not calculable, in
  // contrast to a negative argument, which is a bad value.
  const double result = ZbCalcGammaFn(x);
  if (std::isinf(result)) return failed(kZbCalcCannotCalculate);
  return result;
}

// Only a negative first argument is a bad value here. A negative x, or a = 0 together with x = 0,
// comes back from ZbCalcIngammaFn as infinity and is reported as not calculable.
double ZbCalcIngamma(std::span<const double> args, int count, std::string_view) {
  if (!countIs(args, count, 2)) return kHuge;
  if (args[0] < 0.0) return failed(kZbCalcBadArgument);
  const double result = ZbCalcIngammaFn(args[0], args[1]);
  if (std::isinf(result)) return failed(kZbCalcCannotCalculate);
  return result;
}

double ZbCalcInt(std::span<const double> args, int count, std::string_view) {
  double x = 0.0;
  return oneArgument(args, count, x) ? std::trunc(x) : kHuge;
}

// The argument is cut to a whole number first, so irnd(6.9) draws from 1 to 6. An argument below 1
// gives -1 without setting an error code.
double ZbCalcIrnd(std::span<const double> args, int count, std::string_view) {
  double x = 0.0;
  if (!oneArgument(args, count, x)) return kHuge;
  return ZbCalcRandomInt(truncToInt32(x));
}

double ZbCalcLog(std::span<const double> args, int count, std::string_view) {
  double x = 0.0;
  if (!oneArgument(args, count, x)) return kHuge;
  if (x <= 0.0) return failed(kZbCalcBadArgument);
  return std::log(x);
}

double ZbCalcLog10(std::span<const double> args, int count, std::string_view) {
  double x = 0.0;
  if (!oneArgument(args, count, x)) return kHuge;
  if (x <= 0.0) return failed(kZbCalcBadArgument);
  return std::log10(x);
}

double ZbCalcMax(std::span<const double> args, int count, std::string_view) {
  // At least one value is required, because the first argument is the starting maximum.
  if (count < 1 || static_cast<int>(args.size()) < count) return failed(kZbCalcBadCount);
  double m = args[0];
  for (int i = 1; i < count; ++i)
    if (args[static_cast<std::size_t>(i)] > m) m = args[static_cast<std::size_t>(i)];
  return m;
}

double ZbCalcMin(std::span<const double> args, int count, std::string_view) {
  if (count < 1 || static_cast<int>(args.size()) < count) return failed(kZbCalcBadCount);
  double m = args[0];
  for (int i = 1; i < count; ++i)
    if (args[static_cast<std::size_t>(i)] < m) m = args[static_cast<std::size_t>(i)];
  return m;
}

// Division truncates toward zero, so the result takes the sign of the first argument: mod(-7,3) is
// -7 - (-2)*3 = -1.
double ZbCalcMod(std::span<const double> args, int count, std::string_view) {
  if (!countIs(args, count, 2)) return kHuge;
  if (args[1] == 0.0) return failed(kZbCalcBadArgument);
  return args[0] - std::trunc(args[0] / args[1]) * args[1];
}

double ZbCalcNormaldens(std::span<const double> args, int count, std::string_view) {
  if (!countIs(args, count, 3)) return kHuge;
  const double stdv = args[2];
  if (stdv <= 0.0) return failed(kZbCalcBadArgument);
  const double z = (args[0] - args[1]) / stdv;
  if (std::abs(z) > zbcalccom().xmax) return 0.0;
  // The extra division by stdv rescales the standard density, so that the area under the curve
  // stays 1.
  return std::exp(-z * z / 2.0) / zbcalccom().sqrt2pi / stdv;
}

double ZbCalcNormaldist(std::span<const double> args, int count, std::string_view) {
  if (!countIs(args, count, 3)) return kHuge;
  if (args[2] <= 0.0) return failed(kZbCalcBadArgument);
  return standardDistribution((args[0] - args[1]) / args[2]);
}

double ZbCalcNormalinv(std::span<const double> args, int count, std::string_view) {
  if (!countIs(args, count, 3)) return kHuge;
  if (args[2] <= 0.0 || badFractile(args[0])) return failed(kZbCalcBadArgument);
  // Stretches and shifts the standard fractile: normalinv(0.975,100,15) is 100 + 15 * 1.9604,
  // about 129.41.
  return args[1] + args[2] * standardFractile(args[0]);
}

double ZbCalcRand(std::span<const double>, int count, std::string_view) {
  if (count != 0) return failed(kZbCalcBadCount);
  return ZbCalcRandom();
}

double ZbCalcSin(std::span<const double> args, int count, std::string_view) {
  double x = 0.0;
  return oneArgument(args, count, x) ? std::sin(x) : kHuge;
}

double ZbCalcStdnormdens(std::span<const double> args, int count, std::string_view) {
  double x = 0.0;
  return oneArgument(args, count, x) ? standardDensity(x) : kHuge;
}

double ZbCalcStdnormdist(std::span<const double> args, int count, std::string_view) {
  double x = 0.0;
  return oneArgument(args, count, x) ? standardDistribution(x) : kHuge;
}

double ZbCalcStdnorminv(std::span<const double> args, int count, std::string_view) {
  double prob = 0.0;
  if (!oneArgument(args, count, prob)) return kHuge;
  if (badFractile(prob)) return failed(kZbCalcBadArgument);
  return standardFractile(prob);
}

double ZbCalcSqrt(std::span<const double> args, int count, std::string_view) {
  double x = 0.0;
  if (!oneArgument(args, count, x)) return kHuge;
  if (x < 0.0) return failed(kZbCalcBadArgument);
  return std::sqrt(x);
}

double ZbCalcTan(std::span<const double> args, int count, std::string_view) {
  double x = 0.0;
  return oneArgument(args, count, x) ? std::tan(x) : kHuge;
}

int ZbCalcSetseed(std::span<const double> args, int count, std::string_view) {
  if (count != 1 || args.size() < 1) return kZbCalcBadCount;
  // The seed loses its fraction, so setseed(0.5) means seed 0 and takes the clock.
  ZbCalcSeed(truncToInt32(args[0]));
  return kZbCalcOk;
}

// ---- Exponentiation ----------------------------------------------------------------------------

double ZbCalcPow(std::span<const double> pair, int count) {
  if (count != 2 || pair.size() < 2) return failed(kZbCalcBadCount);
  const double base = pair[0];
  const double exponent = pair[1];
  const double n = std::trunc(exponent);
  // A negative base has a real power only for a whole exponent. The power is taken of the positive
  // base and the sign follows from the exponent's parity: (-2)^3 has magnitude 8 and an odd
  // exponent, hence -8. The test against 0 rather than 1 matters, as fmod gives -1 for a negative
  // odd exponent.
  if (base < 0.0) {
    if (exponent != n) return failed(kZbCalcBadArgument);
    const double magnitude = std::pow(-base, n);
    return std::fmod(n, 2.0) != 0.0 ? -magnitude : magnitude;
  }
  if (base == 0.0 && exponent == 0.0) return 1.0;
  return std::pow(base, exponent);
}

// ---- Random generator ----------------------------------------------------------------------------

void ZbCalcSeed(std::int32_t seed) {
  std::uint32_t s = static_cast<std::uint32_t>(seed);
  // Seed 0 is replaced by the current time and therefore cannot be used for a repeatable sequence.
  if (seed == 0) s = static_cast<std::uint32_t>(std::time(nullptr));
  librarySeed(s);
  ZbCalcCom& com = zbcalccom();
  // The order of the three draws is part of the sequence a seed stands for. Seed 1 starts with
  // randA = 41 and randB = 18467.
  com.randA = static_cast<std::uint32_t>(libraryRand());
  com.randB = static_cast<std::uint32_t>(libraryRand());
  com.randC = static_cast<std::uint32_t>(libraryRand());
}

double ZbCalcRandom() {
  // Two 30-bit halves with two-bit carries: the additive step of a lagged
  // generator, kept in unsigned 32-bit words (every wrap below is meant).
  constexpr std::uint32_t kLow = 1u << 30;
  ZbCalcCom& com = zbcalccom();
  // A linear congruential step modulo 2^32, independent of the other two words; its result is
  // mixed in by the exclusive or at the end.
  com.randC = 129u * com.randC + 907633385u;
  std::uint32_t l = (com.randA % kLow) + (com.randB % kLow);
  std::uint32_t h = (com.randA / kLow) + (com.randB / kLow);
  if (l >= kLow) {
    l += com.randB % kLow;
    h += com.randB / kLow;
  }
  if (h >= 4) {
    h -= 4;
    l += 99;
  }
  if (l >= kLow) {
    h += 1;
    l -= kLow;
  }
  if (h >= 4) {
    h -= 4;
    l += 99;
  }
  const std::uint32_t next = h * kLow + l;
  // randA has to take the old randB before that is overwritten, since the next step needs the last
  // two values.
  com.randA = com.randB;
  com.randB = next;
  // The largest 32-bit value divided by 2^32 is still below 1, so the result lies in [0, 1).
  return static_cast<double>(next ^ com.randC) / 4294967296.0;
}

// As the random factor stays below 1, the rounded-down product is at most n - 1, and adding 1
// gives 1 to n. With n = 6 and a draw of 0.5 the result is 4. No number is drawn for n below 1.
int ZbCalcRandomInt(int n) {
  if (n < 1) return -1;
  return static_cast<int>(std::floor(n * ZbCalcRandom())) + 1;
}

// ---- Gamma ------------------------------------------------------------------------------------------

double ZbCalcGammaFn(double x) {
  if (x < 0.0) return kHuge;
  if (std::isnan(x)) return x;
  double factor = 1.0;
  if (x < 1.0) {
    factor = 1.0 / x;  // gamma(x) = gamma(x+1) / x; infinite at 0
    x += 1.0;
  }
  // Reduce into [1, 2] by a loop: the argument may be large. Once the
  // product overflows nothing more can change, so stop there (this also
  // ends the loop for an infinite argument).
  while (x > 2.0) {
    // x is lowered before it is multiplied in, following gamma(x) = (x-1) gamma(x-1). For x = 5
    // the factor goes 4, 12, 24 and x stops at 2, where the polynomial gives 1, so the result is
    // 24.
    x -= 1.0;
    factor *= x;
    if (std::isinf(factor)) return kHuge;
  }
  const double t = x - 1.0;
  // Approximates gamma(1+t) for t from 0 to 1, the range the reduction above leaves. It is a
  // fitted polynomial, so expect about seven correct digits, fewer than std::tgamma gives.
  const double poly =
      1.0 + t * (-0.577191652 +
                 t * (0.988205891 +
                      t * (-0.897056937 +
                           t * (0.918206857 + t * (-0.756704078 + t * (0.482199394 + t * (-0.193527818 + t * 0.035868343)))))));
  return factor * poly;
}

double ZbCalcContFrac(ZbCalcCoefficient a, ZbCalcCoefficient b, const void* context, double tolerance,
                      int maxTerms) {
  // Evaluates b0 + a1/(b1 + a2/(b2 + ...)) from the front, keeping the last two numerators and
  // denominators of its convergents. Infinity stands for no result: an infinite coefficient, a
  // zero denominator, or no settling within maxTerms.
  const double f0 = b(0, context);
  if (std::isinf(f0)) return kHuge;
  if (tolerance >= 1e10) return f0;
  double aPrev = 1.0;  // A(n-2)
  double aCur = f0;    // A(n-1)
  double bPrev = 0.0;
  double bCur = 1.0;
  double fPrev = f0;
  for (int n = 1; n <= maxTerms; ++n) {
    const double bn = b(n, context);
    const double an = a(n, context);
    if (std::isinf(bn) || std::isinf(an)) return kHuge;
    // Each new numerator and denominator combines the previous two. With the Legendre coefficients
    // the first step gives 1 over x, the first convergent.
    const double aNext = bn * aCur + an * aPrev;
    const double bNext = bn * bCur + an * bPrev;
    if (bNext == 0.0) return kHuge;
    const double f = aNext / bNext;
    // The change is relative to the new value, except when that is 0 and cannot be divided by.
    const double change = f == 0.0 ? std::abs(f - fPrev) : std::abs(f - fPrev) / std::abs(f);
    if (change <= tolerance) return f;
    aPrev = aCur;
    aCur = aNext;
    bPrev = bCur;
    bCur = bNext;
    fPrev = f;
  }
  return kHuge;
}

double ZbCalcIngammaFn(double a, double x) {
  // For x practically 0 the integral covers the whole range and equals Gamma(a), which is infinite
  // for a = 0.
  if (std::abs(x) < 1e-100) return ZbCalcGammaFn(a);
  // The integral from a negative x passes the pole at 0 (and x^a is not
  // real): no value to give.
  if (!(x > 0.0) || std::isnan(a)) return kHuge;
  // Below x = a + 1 Legendre's fraction settles slowly, stalls (for whole a
  // it ends after 2a terms with most digits lost to cancellation) or meets
  // a vanishing denominator (a = 2, x = 1); the series forms are exact
  // there.
  if (a >= 1.0 && x < a + 1.0) return ingammaSeries(a, x);
  if (a >= 0.0 && a < 1.0 && x < 1.0) return ingammaSmallA(a, x);
  const double e = std::exp(-x);
  const double p = std::pow(x, a);
  // x^a e^-x may be finite where either factor alone is not.
  double factor = p * e;
  // For a = 171 and x = 200, x^a overflows, but the combined exponent 171 log 200 - 200 is about
  // 706, which is still within a double's range.
  if (std::isinf(p) || std::isinf(e)) factor = std::exp(a * std::log(x) - x);
  if (std::isinf(factor)) return kHuge;
  const IngammaTerms terms{a, x};
  const double f = ZbCalcContFrac(legendreA, legendreB, &terms, 1e-8, 100);
  if (!std::isinf(f)) return f * factor;
  // When the fraction does not settle within its 100 terms, the series forms take over, divided at
  // a = 1 as above. A negative a has no such form and ends as infinity.
  if (a >= 1.0) return ingammaSeries(a, x);
  if (a >= 0.0) return ingammaSmallA(a, x);
  return kHuge;
}

}  // namespace liskavor
