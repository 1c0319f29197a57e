/*
 * Exercises the distribution catalogue through its numbered routines and through the tables that
 * discat() returns. The fixture empties the shared catalogue, builds it with DISINI and clears the
 * captured reports, so each test starts from the same built-in entries and may install more.
 * Numbers are split by kind: distributions from 1, input sequences from 51, parameters from 101
 * and constraints from 151, and a table index is the number less the first of its kind. Refusals
 * are checked through the status, the captured message lines and the counters, which must not
 * move.
 */
#include "numerics/problib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numerics/gamma.h"
#include "numerics/tests/capture.h"

namespace liskavor {
namespace {

class DistributionCatalogue : public testing::Test {
 protected:
  void SetUp() override {
    discatReset();
    // Starts at -1, a value no test expects, so that a DISINI that left the status alone would
    // fail the assertion. The tests below preset their outputs in the same way.
    int status = -1;
    DISINI(status);
    ASSERT_EQ(status, 0);
    // Tests compare the whole list of captured lines, so anything reported while the catalogue was
    // built must go first.
    capture_.messages.clear();
  }
  void TearDown() override { discatReset(); }

  // Returns the name with its trailing blanks, at the full fixed width. Expected names are
  // therefore written out to 12 characters.
  static std::string name(int number, int& status) {
    FixedText<kDisNameLength> text;
    status = -1;
    DISNAM(number, text.span(), status);
    return std::string(text.view());
  }
  // Sequence 51 is at index 0 and sequence 90 at index 39.
  static const DisInputSequence& sequence(int n) { return discat().sequences.at(static_cast<std::size_t>(n - 51)); }
  static const DisConstraint& constraint(int n) { return discat().constraints.at(static_cast<std::size_t>(n - 151)); }

  NmReportCapture capture_;
};

// Each counter is the next free number, one past the last entry: 35 parameters (101 to 135), 40
// sequences (51 to 90), 28 distributions (1 to 28) and 23 constraints (151 to 173).
TEST_F(DistributionCatalogue, CountersAfterStartUp) {
  const DisCatalogue& c = discat();
  EXPECT_EQ(c.nextParameter, 136);
  EXPECT_EQ(c.nextSequence, 91);
  EXPECT_EQ(c.nextDistribution, 29);
  EXPECT_EQ(c.nextConstraint, 174);
  EXPECT_TRUE(c.initialised);
  EXPECT_TRUE(capture_.messages.empty());

  // A second build is the same catalogue.
  int status = -1;
  DISINI(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(c.nextConstraint, 174);
  // A rebuild that appended to the old attachments instead of starting afresh would show more than
  // 9 here. The reference c stays usable across the rebuild.
  EXPECT_EQ(sequence(55).constraintCount, 9);
}

TEST_F(DistributionCatalogue, NamesByNumber) {
  struct Case {
    int number;
    const char* name;
    int status;
  };
  // The cases sit on the edges of the ranges: 28, 90 and 135 are the last numbers in use, while
  // 29, 91 and 136 are the first free ones. Constraint 151 exists but has no name, so it fails
  // like an unused number. A failure also blanks the text.
  const Case cases[] = {
      {25, "Triangle    ", 0}, {83, "Limits      ", 0}, {134, "Probability ", 0}, {1, "Beta        ", 0},
      {28, "Weibull     ", 0}, {90, "M-C-K-Low   ", 0}, {135, "M           ", 0}, {151, "            ", 1},
      {0, "            ", 1},  {50, "            ", 1}, {29, "            ", 1}, {91, "            ", 1},
      {136, "            ", 1}, {-4, "            ", 1},
  };
  for (const Case& c : cases) {
    int status = -1;
    EXPECT_EQ(name(c.number, status), c.name) << c.number;
    EXPECT_EQ(status, c.status) << c.number;
  }
}

TEST_F(DistributionCatalogue, LookupByName) {
  struct Case {
    const char* keyword;
    const char* name;
    int number;
    int status;
  };
  // The keyword chooses which kind is searched, so one name can give two numbers: "mean" is
  // parameter 104 and sequence 89, and no distribution. Case and trailing blanks do not count, but
  // the whole name must agree, so "Mean-Value" does not find "Mean". A failed search, or an
  // unknown keyword, sets the number to 0.
  const Case cases[] = {
      {"PARAM", "mean", 104, 0},       {"INPSEQ", "MEAN", 89, 0},    {"DISTRB", "Mean", 0, 1},
      {"DISTRB", "weibull", 28, 0},    {"INPSEQ", "mean-std", 51, 0}, {"PARAM", "Kurtosis    ", 119, 0},
      {"OTHER", "Mean", 0, 1},         {"PARAM", "Mean-Value", 0, 1},
  };
  for (const Case& c : cases) {
    int number = -1;
    int status = -1;
    DISFND(c.keyword, c.name, number, status);
    EXPECT_EQ(number, c.number) << c.keyword << " " << c.name;
    EXPECT_EQ(status, c.status) << c.keyword << " " << c.name;
  }
}

TEST_F(DistributionCatalogue, ParametersOfInputSequences) {
  int count = 0;
  std::vector<int> params(6, 0);
  int status = -1;
  DISPM(67, count, params, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count, 4);
  // Sequence 67 has four parameters; the two places after them keep the zeros they were given.
  EXPECT_EQ(params, (std::vector<int>{104, 105, 118, 119, 0, 0}));

  // Zeroed again so that the parameters of sequence 67 cannot be mistaken for output of the next
  // call.
  std::fill(params.begin(), params.end(), 0);
  DISPM(79, count, params, status);
  EXPECT_EQ(status, 0);
  // A count of -1 is a regular answer with status 0, not a failure. Code that loops up to the
  // count, or sizes an array by it, must allow for it.
  EXPECT_EQ(count, -1);
  EXPECT_EQ(params, std::vector<int>(6, 0));

  EXPECT_TRUE(capture_.messages.empty());
  // 91 is one past the last sequence. The refusal must give both a status and exactly one message,
  // hence the check just before that nothing was reported so far.
  DISPM(91, count, params, status);
  EXPECT_EQ(status, 1);
  ASSERT_EQ(capture_.messages.size(), 1u);
  EXPECT_EQ(capture_.messages[0].isev, kNmSevCatalogue);
  EXPECT_EQ(capture_.lines(),
            (std::vector<std::string>{"   ** Illegal input sequence number:         91 in DISPM"}));
}

TEST_F(DistributionCatalogue, ConstraintTexts) {
  struct Case {
    int number;
    const char* text;
  };
  // Parameter names appear inside these texts without the padding they have in the name table. The
  // two blanks after Kurtosis in 164 are part of the expected text.
  const Case cases[] = {
      {151, "Argument must be greater than Lower-Bound"},
      {156, "Most-Likely must be greater than or equal to Lower-Bound"},
      {160, "3Mean - 2Lower-Bound - Upper-Bound must be >= 0"},
      {162, "Scale - Mean + Argument must be >= 0"},
      {164, "8/9 Kurtosis  - Skewness**2 must be >= 1"},
      {171, "Parameter Sigma = Abs(Mean)*Cov >= Upp-Low"},
      {173, "Cannot compute probability content in interval"},
  };
  for (const Case& c : cases) EXPECT_EQ(constraint(c.number).text.trimmed(), c.text) << c.number;
  EXPECT_TRUE(constraint(151).involvesArgument);
  EXPECT_FALSE(constraint(153).involvesArgument);
  EXPECT_EQ(constraint(164).distributionCount, 2);
  // The second of the two distributions tied to constraint 164; the list is indexed from 0.
  EXPECT_EQ(constraint(164).distributions[1], 10);
  EXPECT_EQ(constraint(164).functionCode, 6);
}

TEST_F(DistributionCatalogue, ConstraintsAttachToSequencesHoldingTheirParameters) {
  const DisInputSequence& limits = sequence(55);
  ASSERT_EQ(limits.constraintCount, 9);
  // Only the first constraintCount entries are meaningful, so just those nine are copied for the
  // comparison, which also fixes their ascending order.
  const std::vector<int> attached(limits.constraints.begin(), limits.constraints.begin() + 9);
  EXPECT_EQ(attached, (std::vector<int>{151, 152, 153, 154, 157, 160, 161, 167, 170}));
  // 151 is (Argument, Lower-Bound): Lower-Bound is third in Mean-StD-Lim.
  EXPECT_EQ(limits.positions[0][0], -1);
  // Positions count from 1 within the sequence. The -1 above marks Argument, which is not one of
  // the sequence's parameters.
  EXPECT_EQ(limits.positions[0][1], 3);

  for (int q : {51, 66, 79, 80, 84, 86}) EXPECT_EQ(sequence(q).constraintCount, 0) << q;
  int most = 0;
  for (int q = 51; q <= 90; ++q) most = std::max(most, sequence(q).constraintCount);
  // No sequence has more constraints than 55, which reaches this maximum itself.
  EXPECT_EQ(most, 9);

  const DisInputSequence& moments = sequence(67);
  bool found = false;
  // Searches for 164 instead of relying on its place in the list. Sequence 67 holds 104, 105, 118,
  // 119, and the constraint names Kurtosis (119) before Skewness, so the positions are 4 and then
  // 3. Without the found flag the test would pass if 164 were not attached at all.
  for (int i = 0; i < moments.constraintCount; ++i) {
    if (moments.constraints[static_cast<std::size_t>(i)] != 164) continue;
    found = true;
    EXPECT_EQ(moments.positions[static_cast<std::size_t>(i)][0], 4);
    EXPECT_EQ(moments.positions[static_cast<std::size_t>(i)][1], 3);
  }
  EXPECT_TRUE(found);
}

TEST_F(DistributionCatalogue, StoredLimitsAndDistributions) {
  // Parameter 134 is at index 33, since parameters are stored from 101.
  const DisParameter& prob = discat().parameters.at(134 - 101);
  EXPECT_EQ(prob.limitKind, 3);
  EXPECT_EQ(prob.lowerCode, 1);
  EXPECT_EQ(prob.upperValue, 1.0);
  EXPECT_EQ(prob.upperCode, 3);
  const DisParameter& ksip = discat().parameters.at(124 - 101);
  EXPECT_EQ(ksip.limitKind, 4);
  EXPECT_EQ(ksip.lowerCode, 6);
  EXPECT_EQ(discat().parameters.at(133 - 101).lowerValue, 1.0);

  const DisDistribution& multi = discat().distributions.at(15 - 1);
  EXPECT_EQ(multi.dimension, 0);
  EXPECT_EQ(multi.sequenceCount, 2);
  EXPECT_EQ(multi.computationSequence, 84);
  // Index 3 is the fourth sequence of distribution 27.
  EXPECT_EQ(discat().distributions.at(27 - 1).sequences[3], 52);
}

TEST_F(DistributionCatalogue, InstallationRefusals) {
  int number = 0;
  int status = 0;
  // "MEAN" collides with the built-in "Mean": uniqueness ignores case, as the search by name does.
  DISIPA(number, "MEAN", "again", 0, 0, 0, 0, 0, status);
  EXPECT_EQ(status, kDisNameNotUnique);

  const int params[7] = {104, 105, 102, 103, 118, 119, 120};
  DISIIQ(number, "Seven", "", 7, params, status);
  EXPECT_EQ(status, kDisTooMany);
  // -2 is refused although -1 is a count the catalogue itself holds, as sequence 79 shows.
  DISIIQ(number, "Minus-two", "", -2, params, status);
  EXPECT_EQ(status, kDisIllegalValue);
  DISIDI(number, "Negative", "", -1, 1, params, 51, status);
  EXPECT_EQ(status, kDisIllegalValue);
  DISIDI(number, "WEIBULL", "", 1, 1, params, 51, status);
  EXPECT_EQ(status, kDisNameNotUnique);
  // The refused installations must not use up a number, or later entries would shift.
  EXPECT_EQ(discat().nextDistribution, 29);

  // 140 lies within the parameter numbers but beyond the last one installed, 135, so the
  // constraint cannot refer to it.
  const int unknown[2] = {104, 140};
  DISICO(number, "$ and $", 2, unknown, 1, 1, 0, {}, status);
  EXPECT_EQ(status, kDisIllegalValue);
  EXPECT_EQ(discat().nextConstraint, 174);
  // This is the whole list of captured lines: the earlier refusals in this test showed only in
  // their status, and this one also writes a message.
  EXPECT_EQ(capture_.lines(), (std::vector<std::string>{"   ** Illegal parameter number:        140 in DISICO"}));

  // Fill the parameter numbers up to 150; the next one is refused.
  for (int i = 136; i <= 150; ++i) {
    DISIPA(number, "P" + std::to_string(i), "", 0, 0, 0, 0, 0, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(number, i);
  }
  // Number 151 would be the first constraint number, so the parameters must stop at 150 for the
  // ranges to stay apart.
  DISIPA(number, "P151", "", 0, 0, 0, 0, 0, status);
  EXPECT_EQ(status, kDisFull);
}

TEST_F(DistributionCatalogue, InitialisationCheck) {
  EXPECT_EQ(DISCHK("CHECK"), 0);
  EXPECT_TRUE(capture_.messages.empty());

  // The text is compared with its case, unlike the names in the catalogue.
  EXPECT_EQ(DISCHK("check"), 1);
  ASSERT_EQ(capture_.messages.size(), 1u);
  EXPECT_TRUE(capture_.messages[0].systemError);
  EXPECT_EQ(capture_.lines(), (std::vector<std::string>{"***** SYSTEM ERROR IN ROUTINE: DISCHK *****",
                                                        "      Illegal input to routine DISCHK",
                                                        "      TEXT = check     not allowed", ""}));
  capture_.messages.clear();
  // With the catalogue emptied, even the accepted text must fail, and for a different reason. The
  // messages were cleared so that the earlier report cannot satisfy the check.
  discatReset();
  EXPECT_EQ(DISCHK("CHECK"), 1);
  EXPECT_TRUE(capture_.saw("Distribution library has not been initialized"));
}

TEST_F(DistributionCatalogue, MessageKeys) {
  // DISMSG prepares a message and disMessageIssue sends it, so each message is issued before the
  // next is prepared.
  DISMSG("2Params", 104, 105, 1.5, 2.0);
  disMessageIssue(0);
  DISMSG("MeanCannotBe0WithCOV", 0, 0, 0, 0);
  disMessageIssue(0);
  DISMSG("MustBePos", 95, 0, -3.0, 0);  // 95 names no parameter: twelve "?"
  disMessageIssue(0);
  DISMSG("NoSuchKey", 0, 0, 0, 0);
  disMessageIssue(0);
  DISMSG("IllDistNum", 60, 0, 0, 0);
  // Supplies the routine name that ends the message, and so must come between DISMSG and the
  // issue.
  disMessageText("DISXYZ");
  disMessageIssue(0);
  const std::vector<std::string> lines = capture_.lines();
  ASSERT_EQ(lines.size(), 5u);
  // A G field of 11 with 4 digits shows 1.5 as F7.3 and four blanks.
  EXPECT_EQ(lines[0], "      Mean        :   1.500                 Stand-Dev   :   2.000");
  // Both numbers passed were 0, so the two names here come from the key itself.
  EXPECT_EQ(lines[1], "      Mean         cannot be 0 when Coef-of-Var  is specified");
  // Six blanks, twelve question marks, a colon and a blank make 20 characters; the layout of the
  // value after them is left open.
  EXPECT_EQ(lines[2].substr(0, 20), "      ????????????: ");
  EXPECT_EQ(lines[3], "      DISMSG Called with illegal key: NoSuchKey");
  EXPECT_EQ(lines[4], "      Illegal distribution number:         60 in DISXYZ");
}

TEST_F(DistributionCatalogue, ComputationConstants) {
  const DisConstants& k = discat().constants;
  double xmin = 0, xmax = 0;
  D9GAML(xmin, xmax);
  // Compared exactly, because the stored limits must be the very numbers D9GAML returns.
  EXPECT_EQ(k.gammaLowerLimit, xmin);
  EXPECT_EQ(k.gammaUpperLimit, xmax);
  EXPECT_NEAR(k.invSqrt2Pi, 0.39894228040143267794, 1e-16);
  EXPECT_NEAR(k.piOverSqrt6, M_PI / std::sqrt(6.0), 1e-15);
  EXPECT_NEAR(k.sqrtPiOver2, std::sqrt(M_PI / 2.0), 1e-15);
  EXPECT_NEAR(k.normalLogConstant, -0.91893853320467274178, 1e-15);
  EXPECT_NEAR(k.logSmallPower, 0.95 * std::log(2.225073859e-308), 1e-12);
  // The factor is 0.95 rounded to single precision, unlike the 0.95 of the line above. The
  // difference of about 1.2e-8, times a logarithm near 710, is about 8e-6, far beyond the
  // tolerance, so the two factors cannot be swapped or unified.
  EXPECT_NEAR(k.logLargePower, 0.949999988079071 * std::log(1.797693134e308), 1e-12);
  EXPECT_NEAR(k.rootLargePower * k.rootLargePower, k.largePower, 1e-14 * k.largePower);
  EXPECT_NEAR(std::pow(k.cubeRootSpacing, 3), std::ldexp(1.0, -53), 1e-30);
  // The value is about 1.7e-13, so an absolute tolerance of 1e-14 would allow an error of several
  // percent; it is scaled by the value instead.
  EXPECT_NEAR(k.spacingPower08, std::pow(2.0, -53 * 0.8), 1e-14 * k.spacingPower08);
}

}  // namespace
}  // namespace liskavor
