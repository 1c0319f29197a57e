// The wave environment of the long-term computations (long-term response,
// long-term fatigue, workability): for each wave direction the user
// selected, its probability, the sea-state cells of the wave statistics
// assigned to it and, for each distinct (Tz, spectrum shape) pair among the
// cells, a wave spectrum of unit significant wave height written as a
// function row of the common directory. The short-term response is then
// computed once per pair and scaled by the Hs of every cell using it.
//
// The environment is one object per command (EnvWrk): nothing survives
// between commands, so a direction that a command skips (probability 0)
// carries nothing over from an earlier one. The unit-Hs spectra live in a
// name space of their own that no user can type: "#", the direction's
// position in two digits, "_" and the pair number in four digits ("#03_0012"
// is pair 12 of direction 3). A name already in use is refused rather than
// overwritten, and the object removes exactly the rows it wrote when it is
// destroyed, whether the command succeeded or not.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/rkfld.h"
#include "platform/ftext.h"

namespace liskavor {

// Capacities of the environment.
inline constexpr int kEnvMaxDirections = 36;
inline constexpr int kEnvMaxCells = 625;
inline constexpr int kEnvMaxPairs = 2500;
inline constexpr int kEnvMaxClasses = 25;   // Nordenstrom Tz classes and component records
inline constexpr int kEnvGridPoints = 201;  // frequencies of a unit-Hs spectrum

// Callers.
inline constexpr int kEnvLongTerm = 1;     // long-term response
inline constexpr int kEnvCellsOnly = 2;    // workability
inline constexpr int kEnvFatigue = 3;      // long-term fatigue: cells only, as workability

// WSMODE of a direction.
inline constexpr int kEnvNordenstrom = 1;
inline constexpr int kEnvCellList = 2;

// Status of ESTENV.
inline constexpr int kEnvDone = 0;
inline constexpr int kEnvRefused = -1;

// The environment of one wave direction. Index c of the cell vectors is a
// cell (0-based), index k of the pair vectors a pair (0-based).
struct EnvDirection {
  float dirprb = 0.0f;  // probability of the direction
  int wsmode = 0;       // kEnvCellList or kEnvNordenstrom
  float hsmax = 0.0f;   // largest cell Hs; Nordenstrom: upper limit of Hs
  int ncell = 0;
  int npair = 0;
  FixedText<8> sprnam = FixedText<8>("NONE");  // spreading function; NONE: long-crested sea
  // Distribution switches (1 for every statistics the program creates).
  int iswsea = 0, iswltd = 0, iswstd = 0;
  // Nordenstrom model.
  int ncomp = 0, nhscls = 0, ntzcls = 0;
  float hvscal = 0.0f, hvexpo = 0.0f;
  std::array<std::array<float, 4>, kEnvMaxClasses> ncmptb{};  // values 2..5 of each component record
  std::array<float, kEnvMaxClasses> norcls{};                 // height-limit factor of each Tz class
  // Probability of component k in Tz class m at (k-1) + 25 (m-1).
  std::array<float, kEnvMaxClasses * kEnvMaxClasses> norprb{};

  std::vector<int> celpai;    // pair of each cell, from 1
  std::vector<float> cellhs;  // Hs of each cell
  std::vector<float> cellpr;  // probability of each cell (cell lists)
  std::vector<FixedText<8>> shpnam;  // unit-Hs spectrum of each pair
  std::vector<float> pairTz;         // Tz of each pair (parameter 3 of its spectrum row)
  // Filled by the computations that use the environment: the normalised
  // significant response per unit Hs and the nondimensional zero-upcrossing
  // period of the response, per pair.
  std::vector<float> u, p;
};

class EnvWrk {
 public:
  EnvWrk() = default;
  ~EnvWrk();
  EnvWrk(const EnvWrk&) = delete;
  EnvWrk& operator=(const EnvWrk&) = delete;

  // Direction d, from 1.
  EnvDirection& dir(int d) { return dirs_[static_cast<std::size_t>(d - 1)]; }
  const EnvDirection& dir(int d) const { return dirs_[static_cast<std::size_t>(d - 1)]; }

  // 1 when the direction probabilities summed to 1 within 0.001 (long-term
  // response only), so that a combination over all directions is made.
  int alldir = 0;
  // The frequency grid of the unit-Hs spectra.
  std::array<float, kEnvGridPoints> grid{};

  // Removes the unit-Hs spectra written so far (also done on destruction).
  void dropSpectra();
  // Names of the spectrum rows this object wrote and still owns.
  const std::vector<std::string>& spectra() const { return spectra_; }
  void ownSpectrum(std::string name) { spectra_.push_back(std::move(name)); }

 private:
  std::array<EnvDirection, kEnvMaxDirections> dirs_{};
  std::vector<std::string> spectra_;
};

// The name of the unit-Hs spectrum of pair K (from 1) of direction D (from
// 1): "#", D in two digits, "_", K in four digits.
FixedText<8> envSpectrumName(int d, int k);

// Gathers the environment of NDIR directions DIRS (degrees) into ENV.
// MODE kEnvLongTerm, kEnvCellsOnly or kEnvFatigue; TOLTZ: TOLERANCE TZ; GRAV: GRAVITY;
// CHARL: CHAR LENGTH of the current body. WSTNAM receives the name of the
// wave statistics of each direction (elements of 8), WSTPR3 value 3 of
// their parameters. Status kEnvDone, or kEnvRefused after a message. The
// current directory is the one at entry on return.
void ESTENV(EnvWrk& env, int mode, int ndir, std::span<const float> dirs, float toltz, float grav, float charl,
            RkTexts wstnam, std::span<float> wstpr3, int& status);

}  // namespace liskavor
