// Number texts shared by the HP-GL/2 and the HP-GL pen-plotter drivers.
#pragma once

#include <string>
#include <string_view>

namespace liskavor {

// An integer in decimal, "-" first when negative. Values beyond eight
// digits are held to +-99999999, the most an HP-GL number field takes.
std::string hpglIntText(long long v);
// A real with up to three decimals: "-" when negative; rounded half up at
// the third decimal; the integer part only when it is not 0; ".", the first
// decimal always and the second and third only up to the last non-zero
// one (0.5 ".5", 12.0 "12.0", 1.25 "1.25", 0.005 ".005"). Values beyond
// eight integer digits are held there; not-a-number counts as 0.
std::string hpglRealText(double v);
// An instruction of two reals, such as "SI.19,.253".
std::string hpglRealPair(std::string_view mnemonic, double a, double b);
// An instruction of two integers, such as "PA100,200".
std::string hpglIntPair(std::string_view mnemonic, long long a, long long b);
// A number of an HP-GL/2 polyline-encoded instruction (PE, 7-bit form):
// 2n for n >= 0 and 2|n| + 1 otherwise, in base 32, least significant
// digit first, every digit but the last as 63 + digit and the last as
// 95 + digit.
std::string hp2PeText(long long n);

}  // namespace liskavor
