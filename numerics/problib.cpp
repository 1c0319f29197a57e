// PROBLIB's distribution catalogue: installation, lookup and messages.
#include "numerics/problib.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "numerics/gamma.h"
#include "numerics/machine.h"
#include "numerics/nmutil.h"

namespace liskavor {

namespace {

// One row of the parameter table, its fields in the order in which DISIPA takes them. limitKind
// decides which limits are kept: 1 and 4 keep the lower pair, 2 the upper pair, 3 both and 0
// neither.
struct ParameterRow {
  const char* name;
  const char* description;
  int limitKind;
  double lowerValue;
  int lowerCode;
  double upperValue;
  int upperCode;
};

// A row's place fixes its number, since DISINI numbers the rows in table order from 101: "Mean" is
// fourth and so 104, "M" is 35th and so 135. kSequences, kConstraints, kMeanParameter and
// kCoefOfVarParameter hold these numbers as literals, so a row put in anywhere but at the end
// shifts their meaning.
constexpr ParameterRow kParameters[] = {
    {"Argument", "The argument", 0, 0, 0, 0, 0},
    {"Lower-Bound", "Lower bound", 0, 0, 0, 0, 0},
    {"Upper-Bound", "Upper bound", 0, 0, 0, 0, 0},
    {"Mean", "Mean", 0, 0, 0, 0, 0},
    {"Stand-Dev", "Standard deviation", 1, 0, 1, 0, 0},
    {"Coef-of-Var", "Coefficient of variation (Std.dev/Mean)", 1, 0, 1, 0, 0},
    {"R", "R-1 is the power on (x-low)", 1, 0, 1, 0, 0},
    {"T", "T-R-1 is the power on (up-x)", 1, 0, 2, 0, 0},
    {"S", "S-1 is the power on (up-x)", 1, 0, 1, 0, 0},
    {"Deg-of-Freed", "Degrees of freedom", 1, 0, 1, 0, 0},
    {"Rate", "Rate (reciprocal of mean)", 1, 0, 1, 0, 0},
    {"K", "K", 1, 0, 1, 0, 0},
    {"Lambda", "Lambda", 1, 0, 1, 0, 0},
    {"Alpha", "Alpha", 1, 0, 1, 0, 0},
    {"Beta", "Beta", 1, 0, 1, 0, 0},
    {"B", "B", 0, 0, 0, 0, 0},
    {"C", "C", 1, 0, 1, 0, 0},
    {"Skewness", "Skewness  (Third central moment)/(Std.dev**3)", 0, 0, 0, 0, 0},
    {"Kurtosis", "Kurtosis  (Fourth central moment)/(Std.dev**4)", 1, 0, 1, 0, 0},
    {"Variance", "Variance", 1, 0, 1, 0, 0},
    {"Third-C-Mom", "Third central moment", 0, 0, 0, 0, 0},
    {"Fourth-C-Mom", "Fourth central moment", 1, 0, 2, 0, 0},
    {"Ksi", "Ksi", 1, 0, 1, 0, 0},
    {"KsiP", "KsiP", 4, 0, 6, 0, 0},
    {"Mu", "Mean in corresponding normal dist.", 0, 0, 0, 0, 0},
    {"Sigma", "Standard deviation in corresponding normal dist.", 1, 0, 1, 0, 0},
    {"N-Cycles", "No. of cycles", 1, 0, 1, 0, 0},
    {"Theta", "Theta", 1, 0, 1, 0, 0},
    {"Scale", "Radius of oval along X-axis", 1, 0, 1, 0, 0},
    {"Most-Likely", "Most likely value (modus)", 0, 0, 0, 0, 0},
    {"Delta", "Delta", 1, 0, 1, 0, 0},
    {"Median", "Median  (50% fractile)", 0, 0, 0, 0, 0},
    {"Number", "Number of observations", 1, 1, 2, 0, 0},
    {"Probability", "Probability of occurrence", 3, 0, 1, 1, 3},
    {"M", "M", 1, 0, 1, 0, 0},
};

// A count of -1 marks a sequence whose parameters are not listed one by one, as with correlations
// or covariances. Otherwise count says how many entries are used, and the rest of the array is
// zero.
struct SequenceRow {
  const char* name;
  const char* description;
  int count;
  int parameters[kDisMaxSequenceParameters];
};

// Numbered in table order from 51, so "R-T-Lim", the tenth row, is the 60 that the Beta row below
// refers to. The order inside a list matters too, because DISICO records positions in it: in
// "Mean-StD-Lim" the lower bound 102 is third and the upper bound 103 fourth.
constexpr SequenceRow kSequences[] = {
    {"Mean-StD", "Mean and Standard deviation", 2, {104, 105}},
    {"Mean-CoV", "Mean and Coefficient of variation", 2, {104, 106}},
    {"Mean-StD-Low", "Mean, Standard deviation and Lower bound", 3, {104, 105, 102}},
    {"Mean-CoV-Low", "Mean, Coefficient of variation and Lower bound", 3, {104, 106, 102}},
    {"Mean-StD-Lim", "Mean, Standard deviation, Lower bound and Upper bound", 4, {104, 105, 102, 103}},
    {"Mean-Cov-Lim", "Mean, Coefficient of variation, Lower bound and Upper bound", 4,
     {104, 106, 102, 103}},
    {"Mean-Low", "Mean and Lower bound", 2, {104, 102}},
    {"Low-Mean-Upp", "Lower bound, Mean and Upper bound", 3, {102, 104, 103}},
    {"Low-MostL-Up", "Lower bound, Most likely value and Upper bound", 3, {102, 130, 103}},
    {"R-T-Lim", "R, T, Lower bound and Upper bound", 4, {107, 108, 102, 103}},
    {"R-S-Lim", "R, S, Lower bound and Upper bound", 4, {107, 109, 102, 103}},
    {"DoF-Low", "Degrees of freedom and Lower bound", 2, {110, 102}},
    {"Rate-Low", "Rate (Reciprocal of mean) and Lower bound", 2, {111, 102}},
    {"K-Lambda-Low", "K, Lambda and lower bound", 3, {112, 113, 102}},
    {"Al-B-C-Low", "Alpha, B, C and Lower bound", 4, {114, 116, 117, 102}},
    {"Central-Mom", "Mean, Variance, Third and fourth central moments", 4, {104, 120, 121, 122}},
    {"Moments", "Mean, Standard deviation, Skewness and Kurtosis", 4, {104, 105, 118, 119}},
    {"Alpha-B", "Alpha and B", 2, {114, 116}},
    {"Alp-Beta-Low", "Alpha, Beta and Lower bound", 3, {114, 115, 102}},
    {"Delt-Bet-Low", "Delta, Beta and Lower bound", 3, {131, 115, 102}},
    {"Sig-KsiP-Low", "Sigma, Ksi-Pareto, Lower bound", 3, {126, 124, 102}},
    {"Sigma-Mu-Low", "Standard deviation and Mean for Normal dist., Lower bound", 3, {126, 125, 102}},
    {"Mu-Sigma-Lim", "Mean and Stand. dev. for Normal dist., Lower and Upper bound", 4,
     {125, 126, 102, 103}},
    {"Mu-CoV-Lim", "Mean and Coef-of-Var for Normal dist., Lower and Upper bound", 4,
     {125, 106, 102, 103}},
    {"Sigma-Low", "Standard deviation for Normal dist., Lower bound", 2, {126, 102}},
    {"Ksi-Lamb-Low", "Ksi Lambda and Lower bound", 3, {123, 113, 102}},
    {"NCycle-Delta", "No. of cycles and Delta", 2, {127, 131}},
    {"Theta-Low", "Theta and Lower bound", 2, {128, 102}},
    {"Cor-StD-Mean", "Correlations (upper triangle), Standard deviations and Means", -1, {}},
    {"Covar-Mean", "Covariances (upper triangle) and Means", -1, {}},
    {"Mean-Scale", "Mean and Radius in oval along x-axis", 2, {104, 129}},
    {"DoF-Mean", "Degrees of freedom and mean", 2, {110, 104}},
    {"Limits", "Lower bound and Upper bound", 2, {102, 103}},
    {"Chol-Mean", "Cholesky factorization (upper triangle) and Means", -1, {}},
    {"Spline-1D", "Input used to fit one dimensional spline", 2, {102, 103}},
    {"Spline-C-1D", "Calculation parameters used for one dimensional spline", -1, {}},
    {"Med-Beta-Low", "Median, Beta and Lower bound", 3, {132, 115, 102}},
    {"N-Probab", "Number of obs and Probability", 2, {133, 134}},
    {"Mean", "Mean value", 1, {104}},
    {"M-C-K-Low", "M, C, K and Lower bound", 4, {135, 117, 112, 102}},
};

// The computation sequence need not be one of the listed input sequences: Multi-Normal lists 79
// and 80 but has 84, and Spline-1Dim lists 85 but has 86.
struct DistributionRow {
  const char* name;
  const char* description;
  int dimension;
  int count;
  int sequences[kDisMaxDistributionSequences];
  int computation;
};

// Numbered in table order from 1, which makes "Triangle" the 25 and the two Hermite rows the 9 and
// 10 named in kConstraints. Sequence numbers here are not looked up on installation, so they must
// follow the row order of kSequences by hand.
constexpr DistributionRow kDistributions[] = {
    {"Beta", "Beta distribution", 1, 5, {55, 56, 60, 61, 59}, 60},
    {"Binomial", "Binomial distribution", 1, 1, {88}, 88},
    {"Burr", "Burr distribution", 1, 1, {90}, 90},
    {"Chi-square", "Chi-square distribution", 1, 2, {57, 62}, 62},
    {"Exponential", "Exponential distribution", 1, 2, {57, 63}, 63},
    {"Gamma", "Gamma distribution", 1, 3, {53, 54, 64}, 64},
    {"Gen-Gamma", "Generalized gamma distribution", 1, 1, {65}, 65},
    {"Gumbel", "Gumbel distribution", 1, 3, {51, 52, 68}, 68},
    {"Hermit-trans", "Hermite transformation distribution, defined by four moments", 1, 2, {67, 66}, 67},
    {"Hermit-secon", "Second order Hermite transformation distribution", 1, 2, {67, 66}, 67},
    {"Inv-Gauss", "Inverse Gaussian distribution", 1, 3, {53, 54, 76}, 76},
    {"Lognormal", "Lognormal distribution", 1, 3, {53, 54, 72}, 72},
    {"Long-Higgins", "Longuet-Higgins distribution", 1, 1, {77}, 77},
    {"Maxwell", "Maxwell distribution", 1, 2, {57, 78}, 78},
    {"Multi-Normal", "Multidimensional normal distribution", 0, 2, {79, 80}, 84},
    {"Normal", "Normal distribution", 1, 2, {51, 52}, 51},
    {"Onesi-Normal", "Normal distribution, truncated at lower bound", 1, 2, {57, 75}, 75},
    {"Oval", "Oval distribution (density is a half oval)", 1, 1, {81}, 81},
    {"Gen-Pareto", "Generalized Pareto distribution", 1, 1, {71}, 71},
    {"POD-Distrib", "POD curve formulation", 1, 1, {87}, 87},
    {"Poisson", "Poisson distribution", 1, 1, {89}, 89},
    {"Rayleigh", "Rayleigh distribution", 1, 2, {57, 78}, 78},
    {"Spline-1Dim", "One dimensional splined distribution", 1, 1, {85}, 86},
    {"Student-t", "Student (t) distribution", 1, 1, {82}, 82},
    {"Triangle", "Triangular distribution (density is a triangle)", 1, 2, {59, 58}, 59},
    {"Trunc-Normal", "Normal distribution, truncated at lower and upper bound", 1, 2, {73, 74}, 73},
    {"Uniform", "Uniform (Rectangular) distribution", 1, 4, {83, 57, 51, 52}, 83},
    {"Weibull", "Weibull distribution", 1, 4, {53, 54, 70, 69}, 70},
};

// The parameters serve twice: DISICO puts their names into the "$" marks of the text from left to
// right, and looks for them in the input sequences to decide where the constraint is attached.
struct ConstraintRow {
  const char* text;
  int count;
  int parameters[kDisMaxSequenceParameters];
  int function;
  int op;
  int distributionCount;
  int distributions[kDisMaxConstraintDistributions];
};

// The order of the parameters has to fit the wording. With {104, 102, 103} the text "3$ - 2$ - $
// must be >= 0" becomes "3Mean - 2Lower-Bound - Upper-Bound must be >= 0". Texts without "$" still
// need their parameters for the attachment.
constexpr ConstraintRow kConstraints[] = {
    {"$ must be greater than $ ", 2, {101, 102}, 1, 1, 0, {}},
    {"$ must be greater than $", 2, {103, 101}, 1, 1, 0, {}},
    {"$ must be greater than $", 2, {103, 102}, 1, 1, 0, {}},
    {"$ must be greater than $", 2, {104, 102}, 1, 1, 0, {}},
    {"$ must be greater than $", 2, {123, 102}, 1, 1, 0, {}},
    {"$ must be greater than or equal to $", 2, {130, 102}, 1, 2, 0, {}},
    {"$ must be greater than $", 2, {103, 104}, 1, 1, 0, {}},
    {"$ must be greater than or equal to $", 2, {103, 130}, 1, 2, 0, {}},
    {"$ must be greater than or equal to $", 2, {108, 107}, 1, 2, 0, {}},
    {"3$ - 2$ - $ must be >= 0", 3, {104, 102, 103}, 4, 2, 1, {25}},
    {"$ + 2$ - 3$ must be >= 0", 3, {102, 103, 104}, 5, 2, 1, {25}},
    {"$ - $ + $ must be >= 0", 3, {129, 104, 101}, 2, 2, 0, {}},
    {"$ + $ - $ must be >= 0", 3, {129, 104, 101}, 3, 2, 0, {}},
    {"8/9 $  - $**2 must be >= 1", 2, {119, 118}, 6, 1, 2, {9, 10}},
    {"Transformation V <--> Z is not one-to-one", 2, {118, 119}, 7, 3, 1, {9}},
    {"Transformation V <--> Z is not one-to-one", 2, {118, 119}, 8, 3, 1, {10}},
    {"Parameter T will be negative", 4, {104, 105, 102, 103}, 10, 1, 1, {1}},
    {"Parameter T will be negative", 4, {104, 106, 102, 103}, 11, 1, 1, {1}},
    {"Parameter T will be negative", 3, {102, 130, 103}, 12, 1, 1, {1}},
    {"Parameter Sigma >= Upp-Low", 3, {105, 102, 103}, 13, 1, 1, {1}},
    {"Parameter Sigma = Abs(Mean)*Cov >= Upp-Low", 4, {104, 106, 102, 103}, 14, 1, 1, {1}},
    {"Parameter T <= R", 2, {107, 108}, 15, 1, 1, {1}},
    {"Cannot compute probability content in interval", 4, {125, 126, 103, 102}, 16, 1, 1, {26}},
};

// A message pattern in which every run of "$" is one field, filled from the message's field list
// in order.
struct MessageRow {
  const char* key;
  const char* text;
};

// The fields of a text must agree in number, order and type with what fillOf selects for its key;
// runs holding a "G" take doubles. The "Ill..." texts end in a field for a routine name that
// DISMSG does not supply: the caller adds it with disMessageText, as DISICO and DISPM do.
constexpr MessageRow kMessages[] = {
    {"1Param", "$$$$$$$$$$$$: $$$$$$G$$$$"},
    {"2Params", "$$$$$$$$$$$$: $$$$$$G$$$$             $$$$$$$$$$$$: $$$$$$G$$$$"},
    {"IllDistNum", "Illegal distribution number: $$$$$$$$$$ in $$$$$$"},
    {"IllInpSeqNum", "Illegal input sequence number: $$$$$$$$$$ in $$$$$$"},
    {"IllParamNum", "Illegal parameter number: $$$$$$$$$$ in $$$$$$"},
    {"IllConNum", "Illegal constraint number: $$$$$$$$$$ in $$$$$$"},
    {"IllFuNum", "Illegal function number: $$$$$$$$$$ in $$$$$$"},
    {"IllOpNum", "Illegal operator number: $$$$$$$$$$ in $$$$$$"},
    {"IllProb", "Illegal probability: $$$$G$$$$$$$ in $$$$$$"},
    {"MustBePos", "$$$$$$$$$$$$: $$$$$$G$$$$ must be positive"},
    {"MustBeLessThan", "$$$$$$$$$$$$: $$$$$$G$$$$ must be < $$$$$$G$$$$"},
    {"MustBeGreaterThan", "$$$$$$$$$$$$: $$$$$$G$$$$ must be > $$$$$$G$$$$"},
    {"CannotBeLessThan", "$$$$$$$$$$$$: $$$$$$G$$$$ cannot be < $$$$$$G$$$$"},
    {"CannotBeGreaterThan", "$$$$$$$$$$$$: $$$$$$G$$$$ cannot be > $$$$$$G$$$$"},
    {"MustBeEqualTo", "$$$$$$$$$$$$: $$$$$$G$$$$ must be = $$$$$$G$$$$"},
    {"CannotComputeGamma", "The Gamma function can not be computed at: $$$$$$$$G$$$$"},
    {"MeanCannotBe0WithCOV", "$$$$$$$$$$$$ cannot be 0 when $$$$$$$$$$$$ is specified"},
    {"CannotCalComPar", "$$$$$$$$$$$$: Cannot calculate computation parameters"},
    {"CannotCalDistF", "Cannot calculate $$$$$$$$$$$$ distr. function at $$$$$$G$$$$"},
    {"CannotCalZfromV", "Cannot calculate $$$$$$$$$$$$ fractile from V = $$$$$$$$G$$$$"},
    {"CannotCalZfromP", "Cannot calculate $$$$$$$$$$$$ fractile from P = $G$$$$$$$$$$"},
    {"CannotCalDens", "Cannot calculate $$$$$$$$$$$$ density at $$$$$$$$G$$$$"},
    {"CannotCalDist", "Cannot calculate $$$$$$$$$$$$ distribution at $$$$$$$$G$$$$"},
    {"CannotCalCDist", "Cannot calculate $$$$$$$$$$$$ 1 - distribution at $$$$$$$$G$$$$"},
    {"CannotCalDensDist", "Cannot calculate $$$$$$$$$$$$ density/distr. at $$$$$$$$G$$$$"},
    {"CannotCalDensCDist", "Cannot calculate $$$$$$$$$$$$ density/1-distr. at $$$$$$$$G$$$$"},
    {"CannotCalMEAN", "Cannot calculate mean of $$$$$$$$$$$$ distribution"},
    {"CannotCalSTDV", "Cannot calculate stand. deviation of $$$$$$$$$$$$ distribution"},
    {"CannotCalSKEW", "Cannot calculate skewness of $$$$$$$$$$$$ distribution"},
    {"CannotCalKURT", "Cannot calculate kurtosis of $$$$$$$$$$$$ distribution"},
    {"CannotCalMEDIAN", "Cannot calculate median of $$$$$$$$$$$$ distribution"},
    {"DDINotImplem", "DDI not implemented with $$$$$$$$$$$$ distribution"},
    {"DistNot1Dim", "$$$$$$$$$$$$ distribution is not 1-dimensional"},
};

// What each key puts into its fields, left to right.
enum class Fill {
  Name,            // name of the first number
  NameValue,       // name, first value
  TwoNamesValues,  // name, first value, name of the second number, second value
  NameTwoValues,   // name, first value, second value
  Number,          // first number
  Value,           // first value
  MeanAndCov,      // the names of "Mean" and "Coef-of-Var"
};

// Keys that are not singled out fall through to Fill::Name, so a new message with a value or a
// number in it must be added here as well as to kMessages.
Fill fillOf(std::string_view key) {
  if (key == "1Param" || key == "MustBePos" || key == "CannotCalDistF" || key == "CannotCalZfromV" ||
      key == "CannotCalZfromP" || key == "CannotCalDens" || key == "CannotCalDist" ||
      key == "CannotCalCDist" || key == "CannotCalDensDist" || key == "CannotCalDensCDist")
    return Fill::NameValue;
  if (key == "2Params") return Fill::TwoNamesValues;
  if (key == "MustBeLessThan" || key == "MustBeGreaterThan" || key == "CannotBeLessThan" ||
      key == "CannotBeGreaterThan" || key == "MustBeEqualTo")
    return Fill::NameTwoValues;
  // "IllProb" shares the prefix but reports a probability, which is a double; as an integer, 0.5
  // would lose its fraction.
  if (key.substr(0, 3) == "Ill" && key != "IllProb") return Fill::Number;
  if (key == "IllProb" || key == "CannotComputeGamma") return Fill::Value;
  if (key == "MeanCannotBe0WithCOV") return Fill::MeanAndCov;
  return Fill::Name;
}

// These two must stay equal to the places of "Mean" and "Coef-of-Var" in kParameters, the fourth
// and sixth rows counted from 101.
constexpr int kMeanParameter = 104;
constexpr int kCoefOfVarParameter = 106;

// Turns a catalogue number into an array index, so 104 is element 3. There is no range check here
// or in the three accessors below: the number must come from the installed range, as isParameter
// and its companions test it.
DisParameter& parameterAt(int number) {
  return discat().parameters[static_cast<std::size_t>(number - kDisFirstParameter)];
}
DisInputSequence& sequenceAt(int number) {
  return discat().sequences[static_cast<std::size_t>(number - kDisFirstSequence)];
}
DisDistribution& distributionAt(int number) {
  return discat().distributions[static_cast<std::size_t>(number - kDisFirstDistribution)];
}
DisConstraint& constraintAt(int number) {
  return discat().constraints[static_cast<std::size_t>(number - kDisFirstConstraint)];
}

// The next... counters are one past the last installed number, so these tests accept installed
// entries only, not the whole capacity of the arrays.
bool isParameter(int number) { return number >= kDisFirstParameter && number < discat().nextParameter; }
bool isSequence(int number) { return number >= kDisFirstSequence && number < discat().nextSequence; }
bool isDistribution(int number) {
  return number >= kDisFirstDistribution && number < discat().nextDistribution;
}

// Names compare in upper case over their 12 characters.
bool sameName(std::string_view stored, std::string_view name) {
  // Both sides go through the same fixed width, so a short table name and a caller's blank-padded
  // name compare alike. Names that differ only in letter case count as the same.
  FixedText<kDisNameLength> a(stored);
  FixedText<kDisNameLength> b(name);
  return ftEqualNoCase(a.view(), b.view());
}

// Works for distributions, sequences and parameters alike, since DISNAM tells them apart by
// number.
std::string nameOf(int number) {
  FixedText<kDisNameLength> name;
  int status = 0;
  DISNAM(number, name.span(), status);
  // An unknown number gives twelve question marks, which fill a name field of a message, so that
  // reporting one error does not raise another.
  if (status != 0) return std::string(kDisNameLength, '?');
  return std::string(name.view());
}

// Adds a line to the pending message in the catalogue. Lines and fields are kept in separate
// lists, so fields must be added in the order in which their "$" runs appear over all the lines.
void putLine(std::string_view text) { discat().message.lines.emplace_back(text); }

// The kind tells which member of the field holds the value, so the two are set together.
void putInteger(long long value) {
  NmMessageField f;
  f.kind = NmMessageField::Kind::Integer;
  f.integer = value;
  discat().message.fields.push_back(f);
}

void putDouble(double value) {
  NmMessageField f;
  f.kind = NmMessageField::Kind::Double;
  f.value = value;
  discat().message.fields.push_back(f);
}

// Issues the pending message as a system error. The routine name goes into the message's own
// routine member here, not into a "$" field, and the severity is fixed at kNmSevError.
void systemError(std::string_view routine) {
  NmMessage& m = discat().message;
  m.systemError = true;
  m.routine = std::string(routine);
  m.isev = kNmSevError;
  nmerrout(m);
  // m refers to the message inside the catalogue; emptying it keeps these lines and fields, and
  // the system error mark, out of the next message.
  m = NmMessage{};
}

// The phases of DISINI, for its failure report.
enum class Phase { Parameters, Sequences, Distributions, Constraints };

const char* phaseLine(Phase phase) {
  switch (phase) {
    case Phase::Parameters: return "Cannot install all parameters in distribution library";
    case Phase::Sequences: return "Cannot install all input sequences in distribution library";
    case Phase::Distributions: return "Cannot install all distributions in distribution library";
    case Phase::Constraints: return "Cannot install all constraints in distribution library";
  }
  // Reached only by a value outside the enumeration; the switch covers all four phases.
  return "";
}

// The lines DISINI issues when an installation fails; value is the count or
// the dimension that the status complains about.
void reportInstallFailure(Phase phase, int status, std::string_view name, int value) {
  // The phase line always comes first. A status that matches no branch below, such as
  // kDisTooManyDistributions, is then reported by this line alone.
  putLine(phaseLine(phase));
  if (status == kDisFull) {
    switch (phase) {
      case Phase::Parameters: putLine("PMMMMM must be increased in DISTRB"); break;
      case Phase::Sequences: putLine("IQMMMM must be increased in DISTRB"); break;
      case Phase::Distributions: putLine("DIMMMM must be increased in DISTRB"); break;
      case Phase::Constraints: putLine("COMMMM must be increased in DISTRB"); break;
    }
  } else if (status == kDisNameNotUnique && phase != Phase::Constraints) {
    // Constraints are left out by the condition, as they have no name and DISICO does not test for
    // duplicates.
    putLine(phase == Phase::Parameters  ? "Name of parameter: $$$$$$$$$$$$ is not unique."
            : phase == Phase::Sequences ? "Name of input sequence: $$$$$$$$$$$$ is not unique."
                                        : "Name of distribution: $$$$$$$$$$$$ is not unique.");
    disMessageText(name);
    putLine("Please change the name");
  } else if (status == kDisIllegalValue && phase == Phase::Sequences) {
    putLine("Illegal specification of number of parameters: $$$$$$$$$");
    putInteger(value);
    putLine("This value must be -1, 0 or positive");
  } else if (status == kDisIllegalValue && phase == Phase::Distributions) {
    putLine("Illegal specification of dimension: $$$$$$$$$");
    putInteger(value);
    putLine("This value must be 0 or positive");
  } else if (status == kDisTooMany && phase == Phase::Distributions) {
    putLine("Too many input sequences: $$$$$$$$$$$ in a distribution");
    putInteger(value);
    putLine("MDISIQ must be increased in DISTMX");
  } else if (status == kDisTooMany && phase != Phase::Parameters) {
    // Parameters cannot get here, since DISIPA takes no list and never returns kDisTooMany; the
    // choice is between sequences and constraints.
    putLine(phase == Phase::Sequences ? "Too many parameters: $$$$$$$$$$ in an input sequence"
                                      : "Too many parameters: $$$$$$$$$$ in a constraint");
    putInteger(value);
    putLine("MDISPM must be increased in DISTMX");
  }
  // Issues and empties the message, so the lines gathered above go out as one report.
  disMessageIssue(kNmSevCatalogue);
}

// Copies the first count entries and leaves zeros in the rest of the target, so no unused place
// holds an old number.
void copyCount(std::span<const int> source, int count, std::span<int> target) {
  std::fill(target.begin(), target.end(), 0);
  // A negative count is raised to 0 before the cast; -1 would otherwise turn into a huge unsigned
  // number and the whole source would be copied. The count is also held to both array sizes.
  const std::size_t n = std::min({static_cast<std::size_t>(std::max(count, 0)), source.size(), target.size()});
  std::copy_n(source.begin(), n, target.begin());
}

// Fills the constants kept with the catalogue. DISINI calls it only after all four tables have
// been installed.
void computeConstants() {
  DisConstants& k = discat().constants;
  D9GAML(k.gammaLowerLimit, k.gammaUpperLimit);
  k.pi = 3.141592653589793;
  k.sqrtPi = 1.7724538509055159;
  // About 0.39894, the density of the standard normal distribution at its mean.
  k.invSqrt2Pi = 1.0 / std::sqrt(6.283185307179586);
  k.piOverSqrt6 = 1.282549830161864;
  k.sqrtPiOver2 = 1.2533141373155001;
  k.euler = 0.5772156649015329;
  k.sqrt2 = 1.4142135623730951;
  // Raising the machine limit to the power 0.95 leaves a margin before underflow. For a smallest
  // double near 2.2e-308 the result is near 1e-292, and its logarithm near -673 can be compared
  // with an exponent before exp is called.
  k.smallPower = std::pow(D1MACH(1), 0.95);
  k.logSmallPower = std::log(k.smallPower);
  // The exponent is 0.95 as a single-precision number.
  k.largePower = std::pow(D1MACH(2), static_cast<double>(0.95f));
  k.logLargePower = std::log(k.largePower);
  // The square of this value is about largePower, so a number up to this size can be squared and
  // stay below the overflow limit.
  k.rootLargePower = std::sqrt(k.largePower);
  k.relativeSpacing = D1MACH(3);
  // With a relative spacing of 2^-53, about 1.1e-16, the cube root is about 4.8e-6.
  k.cubeRootSpacing = std::cbrt(D1MACH(3));
  k.spacingPower08 = std::pow(D1MACH(3), 0.8);
  // The logarithm of the factor 1/sqrt(2 pi), about -0.91894. It uses k.pi and so has to come
  // after that is set.
  k.normalLogConstant = -0.5 * std::log(2.0 * k.pi);
}

// The single catalogue behind discat(): tables, numbering counters, constants, pending message and
// initialised mark are shared by all routines here.
DisCatalogue gDiscat;

}  // namespace

DisCatalogue& discat() { return gDiscat; }

// Assigns in place, so references obtained from discat() stay valid but see an empty state. The
// initialised mark and any pending message go as well, and DISINI must run again before the
// catalogue is used.
void discatReset() { gDiscat = DisCatalogue{}; }

// Installs one parameter under the next free number. On failure only status is set: number keeps
// its old value and the catalogue is unchanged, because all the tests come before the first write.
void DISIPA(int& number, std::string_view name, std::string_view description, int limitKind,
            double lowerValue, int lowerCode, double upperValue, int upperCode, int& status) {
  DisCatalogue& c = discat();
  // nextParameter is the number about to be given out, so the last number can still be used and
  // the table is full only beyond it.
  if (c.nextParameter > kDisLastParameter) {
    status = kDisFull;
    return;
  }
  for (int i = kDisFirstParameter; i < c.nextParameter; ++i) {
    if (sameName(parameterAt(i).name.view(), name)) {
      status = kDisNameNotUnique;
      return;
    }
  }
  // The counter moves on together with the number handed out, which also makes isParameter true
  // for it.
  number = c.nextParameter++;
  DisParameter& p = parameterAt(number);
  // DISINI sets back the counters but not the arrays, so a second run finds old records here.
  // Clearing the record first removes limits that the new kind would not overwrite.
  p = DisParameter{};
  p.name = name;
  p.description = description;
  p.limitKind = limitKind;
  // Limits of the other kinds keep their defaults, whatever the caller passed. "Number" with kind
  // 1 stores the lower value 1 and code 2 and drops the upper pair; "Probability" with kind 3
  // stores both 0 and 1 with their codes.
  if (limitKind == 1 || limitKind == 3 || limitKind == 4) {
    p.lowerValue = lowerValue;
    p.lowerCode = lowerCode;
  }
  if (limitKind == 2 || limitKind == 3) {
    p.upperValue = upperValue;
    p.upperCode = upperCode;
  }
  status = kDisOk;
}

// Installs one input sequence. Capacity is tested first, then the count, then the name, and the
// first failing test sets the status; number and catalogue are untouched in that case.
void DISIIQ(int& number, std::string_view name, std::string_view description, int parameterCount,
            std::span<const int> parameters, int& status) {
  DisCatalogue& c = discat();
  if (c.nextSequence > kDisLastSequence) {
    status = kDisFull;
    return;
  }
  if (parameterCount > kDisMaxSequenceParameters) {
    status = kDisTooMany;
    return;
  }
  // -1 is allowed and stands for a sequence without a fixed parameter list; only values below it
  // are refused.
  if (parameterCount < -1) {
    status = kDisIllegalValue;
    return;
  }
  for (int i = kDisFirstSequence; i < c.nextSequence; ++i) {
    if (sameName(sequenceAt(i).name.view(), name)) {
      status = kDisNameNotUnique;
      return;
    }
  }
  number = c.nextSequence++;
  DisInputSequence& s = sequenceAt(number);
  // Clearing also sets back the attached constraints. Otherwise a second DISINI would add the same
  // constraints behind those of the first run.
  s = DisInputSequence{};
  s.name = name;
  s.description = description;
  // The count is stored as given, so -1 survives for DISPM to return, while copyCount treats it as
  // zero entries.
  s.parameterCount = parameterCount;
  copyCount(parameters, parameterCount, s.parameters);
  status = kDisOk;
}

// Installs one distribution, with the tests in the same order as DISIIQ and nothing written on
// failure. The sequence numbers are stored without being looked up.
void DISIDI(int& number, std::string_view name, std::string_view description, int dimension,
            int sequenceCount, std::span<const int> sequences, int computationSequence, int& status) {
  DisCatalogue& c = discat();
  if (c.nextDistribution >= kDisLastDistribution + 1) {
    status = kDisFull;
    return;
  }
  if (sequenceCount > kDisMaxDistributionSequences) {
    status = kDisTooMany;
    return;
  }
  // Dimension 0 is valid and is what the Multi-Normal row uses, so only negative values are
  // refused.
  if (dimension < 0) {
    status = kDisIllegalValue;
    return;
  }
  for (int i = kDisFirstDistribution; i < c.nextDistribution; ++i) {
    if (sameName(distributionAt(i).name.view(), name)) {
      status = kDisNameNotUnique;
      return;
    }
  }
  number = c.nextDistribution++;
  DisDistribution& d = distributionAt(number);
  d = DisDistribution{};
  d.name = name;
  d.description = description;
  d.dimension = dimension;
  // Unlike a sequence's parameter count, a negative count has no meaning here and is stored as 0.
  d.sequenceCount = std::max(sequenceCount, 0);
  copyCount(sequences, sequenceCount, d.sequences);
  d.computationSequence = computationSequence;
  status = kDisOk;
}

// Installs one constraint and attaches it to the input sequences that can supply its parameters.
// The parameters and sequences must be installed before it: unknown parameters are refused, and a
// sequence added later does not receive the constraint.
void DISICO(int& number, std::string_view text, int parameterCount, std::span<const int> parameters,
            int functionCode, int operatorCode, int distributionCount,
            std::span<const int> distributions, int& status) {
  DisCatalogue& c = discat();
  if (c.nextConstraint >= kDisLastConstraint + 1) {
    status = kDisFull;
    return;
  }
  if (parameterCount > kDisMaxSequenceParameters) {
    status = kDisTooMany;
    return;
  }
  if (distributionCount > kDisMaxConstraintDistributions) {
    status = kDisTooManyDistributions;
    return;
  }
  // A zero-filled copy of full width, so the loops below can index it up to count even when the
  // caller's span is shorter; a missing entry then reads as 0 and is refused as a parameter
  // number.
  std::array<int, kDisMaxSequenceParameters> own{};
  copyCount(parameters, parameterCount, own);
  const int count = std::max(parameterCount, 0);
  for (int i = 0; i < count; ++i) {
    const int p = own[static_cast<std::size_t>(i)];
    if (!isParameter(p)) {
      // The only failure that this routine reports itself, which is why DISINI treats
      // kDisIllegalValue apart. DISMSG supplies the number and the next call the routine name for
      // the second field.
      DISMSG("IllParamNum", p, 0, 0.0, 0.0);
      disMessageText("DISICO");
      disMessageIssue(kNmSevCatalogue);
      status = kDisIllegalValue;
      return;
    }
  }

  number = c.nextConstraint++;
  DisConstraint& k = constraintAt(number);
  k = DisConstraint{};

  // The text, with each "$" replaced by the next parameter's name.
  std::string built;
  // Counts the names already used, so the first "$" takes own[0], the second own[1] and so on.
  int nextName = 0;
  for (char ch : text) {
    // Tested before a character or name is added, so the last name can still run past the limit;
    // the cut after the loop takes care of that.
    if (built.size() >= kDisTextLength) break;
    // A "$" beyond the last parameter stays in the text as it is, which also keeps own from being
    // read past count.
    if (ch == '$' && nextName < count) {
      built += ftTrimmed(parameterAt(own[static_cast<std::size_t>(nextName++)]).name.view());
    } else {
      built += ch;
    }
  }
  k.text = std::string_view(built).substr(0, std::min<std::size_t>(built.size(), kDisTextLength));
  k.parameterCount = count;
  k.parameters = own;
  // Only the first count entries are searched; the zeros behind them are no parameters.
  k.involvesArgument = std::find(own.begin(), own.begin() + count, kDisArgument) != own.begin() + count;
  k.functionCode = functionCode;
  k.operatorCode = operatorCode;
  k.distributionCount = std::max(distributionCount, 0);
  copyCount(distributions, distributionCount, k.distributions);

  // Attach the constraint to every input sequence that holds all of its
  // parameters ("Argument" is everywhere, at position -1).
  for (int q = kDisFirstSequence; q < c.nextSequence; ++q) {
    // The distribution list plays no part in the attachment. The Triangle constraint on 104, 102
    // and 103 is therefore also attached to "Mean-StD-Lim", which Beta uses, and the stored list
    // has to be consulted to tell them apart.
    DisInputSequence& s = sequenceAt(q);
    std::array<int, kDisMaxSequenceParameters> positions{};
    // Stays true when every parameter is found. A constraint on "Argument" alone would thus fit
    // every sequence.
    bool all = true;
    for (int i = 0; i < count && all; ++i) {
      const int p = own[static_cast<std::size_t>(i)];
      if (p == kDisArgument) {
        positions[static_cast<std::size_t>(i)] = -1;
        continue;
      }
      // Assumed missing until the search below finds it; a miss ends the outer loop. With a
      // parameterCount of -1 the search makes no pass, so such sequences get no constraint that
      // needs a listed parameter.
      all = false;
      for (int j = 0; j < s.parameterCount; ++j) {
        if (s.parameters[static_cast<std::size_t>(j)] == p) {
          // Positions count from 1, which leaves 0 for unused places. For {103, 102} on
          // "Mean-StD-Lim", whose list is {104, 105, 102, 103}, they are 4 and 3; "Mean-StD" has
          // neither and is skipped.
          positions[static_cast<std::size_t>(i)] = j + 1;
          all = true;
          break;
        }
      }
    }
    // A sequence whose list is already full is passed over without a message, and the status
    // remains kDisOk.
    if (!all || s.constraintCount >= kDisMaxAttachedConstraints) continue;
    // The same index is used for the number and its positions, so the two arrays stay in step; the
    // count goes up only after both are stored.
    s.constraints[static_cast<std::size_t>(s.constraintCount)] = number;
    s.positions[static_cast<std::size_t>(s.constraintCount)] = positions;
    ++s.constraintCount;
  }
  status = kDisOk;
}

// Finds the number belonging to a name. The keyword is needed because a name is unique only within
// its kind: "Mean" is parameter 104 under "PARAM" and sequence 89 under "INPSEQ". The keyword must
// be in upper case, while the name may be in either.
void DISFND(std::string_view keyword, std::string_view name, int& number, int& status) {
  const std::string_view kw = ftTrimmed(keyword);
  // For an unknown keyword both ends stay 0, the loop makes no pass, and the result is the same as
  // for a name not found.
  int first = 0;
  int end = 0;
  const DisCatalogue& c = discat();
  if (kw == "DISTRB") {
    first = kDisFirstDistribution;
    end = c.nextDistribution;
  } else if (kw == "INPSEQ") {
    first = kDisFirstSequence;
    end = c.nextSequence;
  } else if (kw == "PARAM") {
    first = kDisFirstParameter;
    end = c.nextParameter;
  }
  for (int i = first; i < end; ++i) {
    FixedText<kDisNameLength> stored;
    int st = 0;
    DISNAM(i, stored.span(), st);
    if (st == 0 && sameName(stored.view(), name)) {
      number = i;
      status = 0;
      return;
    }
  }
  number = 0;
  status = 1;
}

// Serves three kinds of entry with one number, which works because their ranges lie apart: the
// tables here give 1 to 28, 51 to 90 and 101 to 135. An unknown number blanks the name and gives
// status 1.
void DISNAM(int number, FText name, int& status) {
  if (isDistribution(number)) {
    ftAssign(name, distributionAt(number).name.view());
  } else if (isSequence(number)) {
    ftAssign(name, sequenceAt(number).name.view());
  } else if (isParameter(number)) {
    ftAssign(name, parameterAt(number).name.view());
  } else {
    ftBlank(name);
    status = 1;
    return;
  }
  status = 0;
}

// Returns the parameter numbers of a sequence in input order. For an illegal sequence number the
// error is issued and count and parameters are left as they were.
void DISPM(int sequence, int& count, std::span<int> parameters, int& status) {
  if (!isSequence(sequence)) {
    DISMSG("IllInpSeqNum", sequence, 0, 0.0, 0.0);
    disMessageText("DISPM");
    disMessageIssue(kNmSevCatalogue);
    status = 1;
    return;
  }
  const DisInputSequence& s = sequenceAt(sequence);
  count = s.parameterCount;
  // Copies no more than the caller's array holds, but count still gives the full number. For a
  // count of -1 nothing is copied.
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 0)), parameters.size());
  std::copy_n(s.parameters.begin(), n, parameters.begin());
  status = 0;
}

// Adds one line and its fields to the pending message but does not issue it. The caller may add
// more and then has to call disMessageIssue, or the line would turn up in the next message.
// Arguments that the key does not need are ignored.
void DISMSG(std::string_view key, int first, int second, double firstValue, double secondValue) {
  const MessageRow* row = nullptr;
  for (const MessageRow& r : kMessages)
    if (key == r.key) row = &r;
  // An unknown key is itself made into a message, with the key as its text field, so the caller's
  // later disMessageIssue still has something to report.
  if (row == nullptr) {
    putLine("DISMSG Called with illegal key: $$$$$$$$$$$$$$$$$$$$$$$$$$");
    disMessageText(key);
    return;
  }
  putLine(row->text);
  // The order of the calls in a case is the order of the fields in the text. "2Params" takes name,
  // value, name, value, while "MustBeLessThan" takes one name and then two values.
  switch (fillOf(key)) {
    case Fill::Name:
      disMessageText(nameOf(first));
      break;
    case Fill::NameValue:
      disMessageText(nameOf(first));
      putDouble(firstValue);
      break;
    case Fill::TwoNamesValues:
      disMessageText(nameOf(first));
      putDouble(firstValue);
      disMessageText(nameOf(second));
      putDouble(secondValue);
      break;
    case Fill::NameTwoValues:
      disMessageText(nameOf(first));
      putDouble(firstValue);
      putDouble(secondValue);
      break;
    case Fill::Number:
      putInteger(first);
      break;
    case Fill::Value:
      putDouble(firstValue);
      break;
    case Fill::MeanAndCov:
      disMessageText(nameOf(kMeanParameter));
      disMessageText(nameOf(kCoefOfVarParameter));
      break;
  }
}

void disMessageText(std::string_view text) {
  NmMessageField f;
  f.kind = NmMessageField::Kind::Text;
  f.text = std::string(text);
  discat().message.fields.push_back(f);
}

// Sends the pending message with the given severity and empties it. Everything added since the
// last issue goes out together.
void disMessageIssue(int isev) {
  NmMessage& m = discat().message;
  m.isev = isev;
  nmerrout(m);
  m = NmMessage{};
}

// "WRITE" marks the library as initialised, and "CHECK" asks whether that has been done. The
// result is 0 when all is well and 1 after an error has been issued; the text must be in upper
// case.
int DISCHK(std::string_view text) {
  const std::string_view t = ftTrimmed(text);
  DisCatalogue& c = discat();
  if (t == "WRITE") {
    c.initialised = true;
    return 0;
  }
  if (t == "CHECK") {
    // The error is issued on every "CHECK" until the mark is set, not only on the first.
    if (c.initialised) return 0;
    putLine("Distribution library has not been initialized");
    systemError("DISCHK");
    return 1;
  }
  putLine("Illegal input to routine DISCHK");
  putLine("TEXT = $$$$$$$$$ not allowed");
  disMessageText(text);
  systemError("DISCHK");
  return 1;
}

// Builds the catalogue from the tables, in the order parameters, sequences, distributions,
// constraints. DISICO needs the first two in place. The first failure is reported and ends the
// routine with status 1, leaving the later tables uninstalled.
void DISINI(int& status) {
  DisCatalogue& c = discat();
  std::array<int, kDisMaxConstraintDistributions> work{};
  IVZERO(kDisMaxConstraintDistributions, work);

  int number = 0;
  int st = 0;
  // Numbering starts afresh on each run, so that the literal numbers in the tables hold. Without
  // this a second run would find "Argument" already installed and stop at its first row.
  c.nextParameter = kDisFirstParameter;
  for (const ParameterRow& r : kParameters) {
    DISIPA(number, r.name, r.description, r.limitKind, r.lowerValue, r.lowerCode, r.upperValue,
           r.upperCode, st);
    if (st != kDisOk) {
      reportInstallFailure(Phase::Parameters, st, r.name, 0);
      status = 1;
      return;
    }
  }

  c.nextSequence = kDisFirstSequence;
  for (const SequenceRow& r : kSequences) {
    DISIIQ(number, r.name, r.description, r.count, r.parameters, st);
    if (st != kDisOk) {
      reportInstallFailure(Phase::Sequences, st, r.name,
                           r.count);
      status = 1;
      return;
    }
  }

  c.nextDistribution = kDisFirstDistribution;
  for (const DistributionRow& r : kDistributions) {
    DISIDI(number, r.name, r.description, r.dimension, r.count, r.sequences, r.computation, st);
    if (st != kDisOk) {
      // The report shows the value that was refused: the dimension for kDisIllegalValue, otherwise
      // the number of sequences.
      reportInstallFailure(Phase::Distributions, st, r.name,
                           st == kDisIllegalValue ? r.dimension : r.count);
      status = 1;
      return;
    }
  }

  c.nextConstraint = kDisFirstConstraint;
  for (const ConstraintRow& r : kConstraints) {
    // The full width is copied for each row, zeros included, so no distribution of the row before
    // stays in work.
    std::copy_n(r.distributions, kDisMaxConstraintDistributions, work.begin());
    DISICO(number, r.text, r.count, r.parameters, r.function, r.op, r.distributionCount, work, st);
    if (st != kDisOk) {
      if (st == kDisIllegalValue) {
        // DISICO has reported the parameter; only the phase is added.
        putLine(phaseLine(Phase::Constraints));
        disMessageIssue(kNmSevCatalogue);
      } else {
        // Constraints have no name to report, and the name is only used for duplicates, which
        // cannot occur in this phase.
        reportInstallFailure(Phase::Constraints, st, "", r.count);
      }
      status = 1;
      return;
    }
  }

  status = 0;
  // Placed before the mark below, so that a "CHECK" that succeeds after a first run also means the
  // constants are set.
  computeConstants();
  // The last step on purpose: every failure above returns before it, so a first run that stops
  // early leaves the library marked as not initialised.
  DISCHK("WRITE");
}

}  // namespace liskavor
