// The evaluation of the parametric wave spectra shared by CREATE and
// CHANGE: the grid of the current body's frequency range and one spectrum
// with its parameter record.
#pragma once

#include <array>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "app/rswork.h"

namespace liskavor {

enum class WspKind { PiersonMoskowitz, Issc, Torsethaugen, Jonswap, Gamma, OchiHubble };

// The input of one evaluation. T is the swept quantity: Tz (PM, JONSWAP
// forms 0 and 1, gamma), T1 (ISSC), Tp (Torsethaugen) or the peak
// frequency (JONSWAP form 2, with alpha given instead of Hs).
struct WspInput {
  WspKind kind = WspKind::PiersonMoskowitz;
  float hs = 1.0f;
  float t = 0.0f;
  float alpha = 1.0f;
  float gamma = 3.3f, sigmaA = 0.07f, sigmaB = 0.09f;
  int form = 1;
  // Evaluated from alpha and the peak frequency whatever the form says (a
  // scatter-diagram spectrum of form 0 changed through its alpha).
  bool alphaGiven = false;
  float l = 5.0f, n = 4.0f;  // general gamma
  // Ochi-Hubble: swell and wind sea.
  float hsSwell = 0.0f, tpSwell = 0.0f, shapeSwell = 0.0f;
  float hsWind = 0.0f, tpWind = 0.0f, shapeWind = 0.0f;
};

// The result: ordinates on the grid, the parameter record and the values
// the reports show.
struct WspResult {
  std::array<float, kRsMaxFrequencies> amp{};
  std::array<float, 9> par{};
  int npar = 0;
  float hs = 0.0f, tz = 0.0f, wp = 0.0f, alpha = 0.0f;
  bool ok = true;
};

// Reads the dialog's reals under the Idents in order; false at the first
// read that fails.
bool wspReadReals(std::initializer_list<std::pair<std::string_view, float*>> values);

// The 201 grid frequencies from the LOWER FREQ / UPPER FREQ elements of
// directory DIRECTORY.
void wspGrid(int directory, std::array<float, kRsMaxFrequencies>& frq);

// The FUN.TYP text of a kind.
std::string_view wspTypeText(WspKind kind);

// Evaluates one spectrum on the grid (GRAVITY read here).
WspResult wspEvaluate(const WspInput& in, const std::array<float, kRsMaxFrequencies>& frq);

// Stores a spectrum as the FUN row NAME of the current directory: type,
// the three text lines (line 1 the description), SCL (1, 1), the
// parameters, the grid and the ordinates.
void wspStore(std::string_view name, WspKind kind, std::string_view description, const WspResult& r,
              const std::array<float, kRsMaxFrequencies>& frq);

}  // namespace liskavor
