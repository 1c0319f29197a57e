/*
 * Evaluates parametric wave spectra on a fixed frequency grid and stores the outcome as a FUN row.
 * wspGrid fills the grid, and the same grid must then go to wspEvaluate and to wspStore, because a
 * WspResult holds ordinates but no frequencies. wspEvaluate picks the routine for the kind and
 * packs count, Hs, period and shape values into a parameter record whose layout depends on that
 * kind.
 */
#include "app/statistics/wspceval.h"

#include <algorithm>
#include <array>

#include "database/rasett.h"
#include "environment/motab.h"
#include "environment/mowspc.h"
#include "platform/ftext.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr float kTwoPi = 6.2831855f;

}  // namespace

bool wspReadReals(std::initializer_list<std::pair<std::string_view, float*>> values) {
  // Stops at the first failed read; values before it have already been written to their targets.
  for (const auto& [ident, value] : values) {
    int xs = 0;
    XSGREA(ident, *value, xs);
    if (xs != kXsOk) return false;
  }
  return true;
}

void wspGrid(int directory, std::array<float, kRsMaxFrequencies>& frq) {
  std::array<float, kRsMaxDirectories> lower{};
  std::array<float, kRsMaxDirectories> upper{};
  int n = 0;
  int st = 0;
  RAGERA("LOWER FREQ", kRsMaxDirectories, 1, n, lower, st);
  RAGERA("UPPER FREQ", kRsMaxDirectories, 1, n, upper, st);
  // Directory numbers start at 1 and are clamped, so 0 takes the first directory and too high a
  // number the last one.
  const auto d = static_cast<std::size_t>(std::clamp(directory, 1, kRsMaxDirectories) - 1);
  frq.fill(0.0f);
  MOLINS(upper[d], lower[d], frq, kRsMaxFrequencies);
}

std::string_view wspTypeText(WspKind kind) {
  switch (kind) {
    case WspKind::PiersonMoskowitz: return "WAV-SPC-PM";
    case WspKind::Issc: return "WAV-SPC-ISSC";
    case WspKind::Torsethaugen: return "WAV-SPC-TH";
    case WspKind::Jonswap: return "WAV-SPC-JONSWAP";
    case WspKind::Gamma: return "WAV-SPC-GAMMA";
    case WspKind::OchiHubble: return "WAV-SPC-OCHIHUBB";
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return "";
}

WspResult wspEvaluate(const WspInput& in, const std::array<float, kRsMaxFrequencies>& frq) {
  WspResult r;
  float g = 9.81f;
  RAGERC("GRAVITY", g);
  constexpr int n = kRsMaxFrequencies;
  constexpr float kCount = static_cast<float>(kRsMaxFrequencies);
  // Working copies: the calls below may change them, and the record is built from what they hold
  // afterwards.
  float hs = in.hs;
  float t = in.t;
  float alpha = in.alpha;
  float wp = 0.0f;
  int st = 0;
  switch (in.kind) {
    case WspKind::PiersonMoskowitz:
    case WspKind::Issc:
      MOWSPC(in.kind == WspKind::Issc ? kWspcIssc : kWspcPiersonMoskowitz, n, frq, r.amp, hs, t, alpha, wp, 0.0f,
             0.0f, 0.0f, 0.0f, g, st);
      r.par = {kCount, hs, t, wp};
      r.npar = 4;
      break;
    case WspKind::Torsethaugen: {
      const float tp = in.t;
      // The peak period gives the peak frequency: 10 s becomes 0.628 rad/s. tp is kept apart from
      // t so that the record carries the given value even if the call changes t.
      wp = kTwoPi / tp;
      t = tp;
      MOWSPC(kWspcTorsethaugen, n, frq, r.amp, hs, t, alpha, wp, 0.0f, 0.0f, 0.0f, 0.0f, g, st);
      r.par = {kCount, hs, t, wp, tp};
      r.npar = 5;
      break;
    }
    case WspKind::Jonswap:
      if (in.form == 2 || in.alphaGiven) {
        // Here in.t is a peak frequency, not a period, so it goes in as wp.
        wp = in.t;
        MOWSPC(kWspcJonswapAlpha, n, frq, r.amp, hs, t, alpha, wp, 0.0f, in.gamma, in.sigmaA, in.sigmaB, g, st);
      } else {
        MOWSPC(kWspcJonswap, n, frq, r.amp, hs, t, alpha, wp, 0.0f, in.gamma, in.sigmaA, in.sigmaB, g, st);
      }
      r.par = {kCount, hs, t, wp, alpha, in.gamma, in.sigmaA, in.sigmaB, static_cast<float>(in.form)};
      r.npar = 9;
      break;
    case WspKind::Gamma:
      MOGGAM(n, frq, hs, t, in.l, in.n, r.amp);
      // No count and no peak frequency in this record: positions 1 and 4 are 0.
      r.par = {0.0f, hs, t, 0.0f, in.l, in.n};
      r.npar = 6;
      break;
    case WspKind::OchiHubble:
      MOOCHI(n, frq, in.hsSwell, in.tpSwell, in.shapeSwell, in.hsWind, in.tpWind, in.shapeWind, hs, t, r.amp);
      r.par = {kCount, hs, t, in.hsSwell, in.tpSwell, in.shapeSwell, in.hsWind, in.tpWind, in.shapeWind};
      r.npar = 9;
      break;
  }
  // The gamma and Ochi-Hubble calls take no st, so for them it still has its initial 0.
  r.ok = st == kWspcOk;
  r.hs = hs;
  r.tz = t;
  r.wp = wp;
  r.alpha = alpha;
  return r;
}

void wspStore(std::string_view name, WspKind kind, std::string_view description, const WspResult& r,
              const std::array<float, kRsMaxFrequencies>& frq) {
  FixedText<16> type(wspTypeText(kind));
  std::array<char, 3 * 72> lines;
  lines.fill(' ');
  ftAssign(FText(lines.data(), 72), description);
  ftAssign(FText(lines.data() + 72, 72), "Angular Frequency (rad/s)");
  ftAssign(FText(lines.data() + 144, 72), "Energy density ((l**2)*s)");
  std::array<int, 2> scl = {1, 1};
  // A copy, because r is const and the call takes a span of mutable floats; only the first npar
  // values are passed.
  std::array<float, 9> par = r.par;
  int npar = r.npar;
  int st = 0;
  MOFNCD("PUT", name, type.span(), RkTexts{FText(lines), 72}, scl, npar, std::span<float>(par.data(), r.npar), st);
  MOFUNP(name, kRsMaxFrequencies, frq, r.amp, st);
}

}  // namespace liskavor
