/*
 * Computes fatigue damage in closed form by integrating a Weibull stress-range distribution over
 * each S-N segment with gamma functions, then multiplying by the number of ranges per unit time.
 * The tail options choose which segments count. One predicate decides which option pairs have a
 * formula, so a caller can test a curve beforehand or act on the returned flag, then issue the
 * refusal message.
 */
#include "app/statistics/fatdmg.h"

#include <cmath>

#include "foundation/messag.h"
#include "numerics/gamma.h"
#include "platform/ftext.h"

namespace liskavor {

namespace {

constexpr double kLn10 = 2.3025851;

bool starts(std::string_view option, std::string_view head) { return option.substr(0, 3) == head; }

}  // namespace

void FATDMG(float q, float h, float n, std::span<const float> par, std::string_view option1,
            std::string_view option2, float& damage, int& flag) {
  flag = kFatDone;
  // A zero scale must leave before log(q) and s0 / q; it reports kFatDone whatever the tail
  // options are.
  if (q <= 0.0f) {
    damage = 0.0f;
    return;
  }
  // Parameters beyond the end of a short span read as 0.
  auto p = [&par](std::size_t i) { return i < par.size() ? static_cast<double>(par[i]) : 0.0; };
  const double m0 = p(0);
  const double s0 = p(1);
  const double logA0 = p(3);
  const double m1 = p(4);
  const double logA1 = p(7);
  const double a1 = m0 / h + 1.0;
  const double a2 = m1 / h + 1.0;
  const double lnq = std::log(static_cast<double>(q));
  // q^m0 / 10^logA0, formed in logarithms: q = 10, m0 = 3, logA0 = 12 gives 1E-9.
  const double t1 = std::exp(m0 * lnq - logA0 * kLn10);
  const double t2 = std::exp(m1 * lnq - logA1 * kLn10);
  // Above the bend the first segment counts, below it the second: the
  // damage splits at z = (S0 / q)^h of the Weibull variable.
  const double z = s0 > 0.0 ? std::pow(s0 / q, static_cast<double>(h)) : 0.0;
  if (!fatTailsHandled(option1, option2)) {
    flag = kFatTailsNotHandled;
    damage = 0.0f;
    return;
  }
  const bool aligned1 = starts(option1, "Ali");
  const bool aligned2 = starts(option2, "Ali");
  double d = 0.0;
  if (aligned1 && aligned2) {
    d = t1 * DGAMMA(a1);
  } else if (aligned1 || !starts(option1, "Hor")) {
    d = t1 * DGAMIC(a1, z) + t2 * (DGAMMA(a2) - DGAMIC(a2, z));
  } else {
    // Reached only with a horizontal second segment and an aligned third: ranges below the bend
    // add nothing.
    d = t1 * DGAMIC(a1, z);
  }
  damage = static_cast<float>(n * d);
}

bool fatTailsHandled(std::string_view option1, std::string_view option2) {
  return starts(option1, "Ali") || starts(option2, "Ali");
}

void fatTailsRefusal(std::string_view curve, std::string_view option1, std::string_view option2) {
  MSGPUT("S-N curve");
  MSGAPT(1, ftTrimmed(curve));
  MSGAPT(1, "has tail options without a fatigue damage formula:");
  MSGPUT(ftTrimmed(option1));
  MSGAPT(1, "(second segment) and");
  MSGAPT(1, ftTrimmed(option2));
  MSGAPT(1, "(third segment).");
  MSGPUT("No fatigue damage can be computed over it: the command is refused.");
  MSGUSE(2);
}

}  // namespace liskavor
