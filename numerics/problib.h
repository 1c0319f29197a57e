// PROBLIB: the catalogue of probability distributions (DISCAT) and the
// Hermite transformation.
//
// The catalogue names every entry by a number: distributions 1-49, input
// sequences 51-99, parameters 101-150, constraints 151-199. DISINI builds
// it once at start; afterwards it is only looked up. Names are 12-character
// blank-padded texts, descriptions 60 characters. Messages go through
// nmerrout (nmerrout.h); nothing here ends the process.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/ftext.h"
#include "numerics/nmerrout.h"

namespace liskavor {

inline constexpr int kDisNameLength = 12;
inline constexpr int kDisTextLength = 60;
inline constexpr int kDisMaxSequenceParameters = 6;   // parameters of a sequence or constraint
inline constexpr int kDisMaxDistributionSequences = 6;
inline constexpr int kDisMaxAttachedConstraints = 10;
inline constexpr int kDisMaxConstraintDistributions = 10;

inline constexpr int kDisFirstDistribution = 1;
inline constexpr int kDisLastDistribution = 49;
inline constexpr int kDisFirstSequence = 51;
inline constexpr int kDisLastSequence = 99;
inline constexpr int kDisFirstParameter = 101;
inline constexpr int kDisLastParameter = 150;
inline constexpr int kDisFirstConstraint = 151;
inline constexpr int kDisLastConstraint = 199;

inline constexpr int kDisArgument = 101;  // the parameter "Argument"

// Installation statuses.
inline constexpr int kDisOk = 0;
inline constexpr int kDisFull = -1;
inline constexpr int kDisIllegalValue = -2;
inline constexpr int kDisNameNotUnique = -3;
inline constexpr int kDisTooMany = 6;
inline constexpr int kDisTooManyDistributions = 7;  // a constraint restricted to more than 10

struct DisParameter {
  FixedText<kDisNameLength> name;
  FixedText<kDisTextLength> description;
  int limitKind = 0;
  double lowerValue = 0.0;
  int lowerCode = 0;
  double upperValue = 0.0;
  int upperCode = 0;
};

struct DisInputSequence {
  FixedText<kDisNameLength> name;
  FixedText<kDisTextLength> description;
  int parameterCount = 0;  // -1: a variable number of values, no list
  std::array<int, kDisMaxSequenceParameters> parameters{};
  int constraintCount = 0;
  std::array<int, kDisMaxAttachedConstraints> constraints{};
  // Per attached constraint, per constraint parameter: its position (1-6)
  // in this sequence, or -1 for "Argument".
  std::array<std::array<int, kDisMaxSequenceParameters>, kDisMaxAttachedConstraints> positions{};
};

struct DisDistribution {
  FixedText<kDisNameLength> name;
  FixedText<kDisTextLength> description;
  int dimension = 1;  // 1 one-dimensional, 0 multidimensional
  int sequenceCount = 0;
  std::array<int, kDisMaxDistributionSequences> sequences{};
  int computationSequence = 0;
};

struct DisConstraint {
  FixedText<kDisTextLength> text;
  int parameterCount = 0;
  std::array<int, kDisMaxSequenceParameters> parameters{};
  bool involvesArgument = false;
  int functionCode = 0;
  int operatorCode = 0;
  int distributionCount = 0;  // 0: applies to every distribution
  std::array<int, kDisMaxConstraintDistributions> distributions{};
};

// The computation constants (DISCON), in this order.
struct DisConstants {
  double gammaLowerLimit = 0.0;
  double gammaUpperLimit = 0.0;
  double pi = 0.0;
  double sqrtPi = 0.0;
  double invSqrt2Pi = 0.0;
  double piOverSqrt6 = 0.0;
  double sqrtPiOver2 = 0.0;
  double euler = 0.0;
  double sqrt2 = 0.0;
  double smallPower = 0.0;
  double logSmallPower = 0.0;
  double largePower = 0.0;
  double logLargePower = 0.0;
  double rootLargePower = 0.0;
  double relativeSpacing = 0.0;
  double cubeRootSpacing = 0.0;
  double spacingPower08 = 0.0;
  double normalLogConstant = 0.0;
};

// DISCAT and the rest of the library's common data.
struct DisCatalogue {
  int nextDistribution = kDisFirstDistribution;
  int nextSequence = kDisFirstSequence;
  int nextParameter = kDisFirstParameter;
  int nextConstraint = kDisFirstConstraint;
  std::array<DisDistribution, kDisLastDistribution - kDisFirstDistribution + 1> distributions{};
  std::array<DisInputSequence, kDisLastSequence - kDisFirstSequence + 1> sequences{};
  std::array<DisParameter, kDisLastParameter - kDisFirstParameter + 1> parameters{};
  std::array<DisConstraint, kDisLastConstraint - kDisFirstConstraint + 1> constraints{};
  DisConstants constants;
  bool initialised = false;
  // Left by DISHTR: the coefficients and the root of the last hardening cubic.
  double h3 = 0.0;
  double h4 = 0.0;
  double cubicRoot = 0.0;
  // The message being composed by DISMSG and its callers.
  NmMessage message;
};

DisCatalogue& discat();
void discatReset();

// Builds the whole catalogue and the constants; status 0, or 1 after a
// reported failure.
void DISINI(int& status);

void DISIPA(int& number, std::string_view name, std::string_view description, int limitKind,
            double lowerValue, int lowerCode, double upperValue, int upperCode, int& status);

void DISIIQ(int& number, std::string_view name, std::string_view description, int parameterCount,
            std::span<const int> parameters, int& status);

void DISIDI(int& number, std::string_view name, std::string_view description, int dimension,
            int sequenceCount, std::span<const int> sequences, int computationSequence, int& status);

void DISICO(int& number, std::string_view text, int parameterCount, std::span<const int> parameters,
            int functionCode, int operatorCode, int distributionCount,
            std::span<const int> distributions, int& status);

// Looks a name up among "DISTRB", "INPSEQ" or "PARAM" ignoring case; status
// 0 with the first match, else 1 with number 0.
void DISFND(std::string_view keyword, std::string_view name, int& number, int& status);

// The name of an installed distribution, input sequence or parameter;
// otherwise a blank name and status 1.
void DISNAM(int number, FText name, int& status);

// The parameter count and numbers of an installed input sequence; another
// number is reported and gives status 1.
void DISPM(int sequence, int& count, std::span<int> parameters, int& status);

// Puts the message of a key into the message being composed, without
// issuing it; the caller fills the trailing "in $$$$$$" and issues it.
void DISMSG(std::string_view key, int first, int second, double firstValue, double secondValue);

// Puts a text into the next field of the message being composed.
void disMessageText(std::string_view text);

// Issues the message being composed and empties it.
void disMessageIssue(int isev);

// "WRITE" marks the catalogue initialised; "CHECK" verifies that it is.
// A failed check or another text is reported as a system error in DISCHK;
// the return is then 1 (0 otherwise), and the caller refuses its work.
int DISCHK(std::string_view text);

// Hermite transformation models.
inline constexpr int kHermiteModel1 = 1;
inline constexpr int kHermiteModel2 = 2;

// Sets flag to 1 when the transformation is not valid for these moments;
// leaves it as it was otherwise.
void DISHCK(double sigma, double skewness, double kurtosis, int model, int& flag);

// x for the standard normal value u; status 0, or 1 when not possible (x
// unchanged).
void DISHTR(double mean, double sigma, double skewness, double kurtosis, int model, double u,
            double& x, int& status);

// The one real root of a y^3 + b y^2 + c y + d = 0; status := 1 when there
// is no single real root, left as it was otherwise.
void DISCUB(double a, double b, double c, double d, double& root, int& status);

}  // namespace liskavor
