// The short-term response of one sea state, shared by every statistics
// command: the encounter frequency (ENCFRQ), the spreading weights of the
// stored wave directions (SPRWGT), the response-spectrum integrand (RSPINT)
// and the sea-state statistics (STRSEA), with the loaded forms of a
// transfer-function record and a wave spectrum that let a caller read each
// of them once and use it for many sea states.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "app/rswork.h"
#include "app/statistics/stkernel.h"
#include "platform/ftext.h"

namespace liskavor {

// Spectrum kinds: integrated on the spectrum's points, or exactly against
// the analytic gamma spectrum.
inline constexpr int kStNumerical = 1;
inline constexpr int kStGamma = 4;

// Converts N wave frequencies to encounter frequencies in place for the
// Froude number and the heading (radians), with GRAVITY and the CHAR
// LENGTH of the body of the current directory.
void ENCFRQ(int n, float froude, float heading, std::span<float> frq);
// U/g of the body of the current directory at a Froude number.
float encfrqFactor(float froude);

// Spreading tables of N stored directions (degrees) for the main direction
// MAINDIR (degrees) and the spreading function SPRNAM of directory 1. TYPE
// receives the function's type (16); INDEX (2n), FLAG (n) and W are filled
// as stFoldCandidates and the library's weight routine give them. Status 0,
// or the status of the failing read.
void SPRWGT(float mainDir, int n, std::span<const float> dirs, std::string_view sprName, FText type,
            std::span<int> index, std::span<int> flag, std::span<float> w, int& status);

// The same with the span up to which a half circle is folded (degrees).
void stSpreadingWeights(float mainDir, int n, std::span<const float> dirs, std::string_view sprName, float foldLimit,
                        FText type, std::span<int> index, std::span<int> flag, std::span<float> w, int& status);

// The integrand of a response spectrum at the NT transfer-function
// frequencies (OUT1: the real part with REALOPT 1, else the squared modulus
// for KIND 4 and the modulus otherwise) and, unless FIRSTONLY, the four
// arrays R1, I1, R2, I2 on the NS grid frequencies in the columns of OUT2
// (leading dimension LD), copied for KIND 4, else interpolated.
void RSPINT(int nt, int ns, int realOpt, int kind, bool firstOnly, std::span<const float> tfFrq,
            std::span<const float> grid, std::span<const float> r1, std::span<const float> i1,
            std::span<const float> r2, std::span<const float> i2, int ld, std::span<float> out1,
            std::span<float> out2);

// One transfer-function record: frequencies, real and imaginary parts.
struct StRecord {
  int n = 0;
  std::array<float, kRsMaxFrequencies> frq{}, re{}, im{};
};

// A wave spectrum as the kernel uses it: its type, parameters, kind, and
// (for the numerical kind) its grid and densities, a user spectrum already
// resampled to 201 equidistant points.
struct StSpectrum {
  FixedText<16> type;
  std::array<float, 10> par{};
  int npar = 0;
  int kind = kStNumerical;
  int n = 0;
  std::array<float, kRsMaxFrequencies> frq{}, dns{};
};

// Reads the wave spectrum NAME of directory 1 (the current directory is set
// back). A spectrum that cannot be read gives "Cannot find wavespectrum:"
// with its name (severity 1) and a non-zero status.
int stReadSpectrum(std::string_view name, StSpectrum& s);

// The user spectrum's points resampled: 201 equidistant frequencies from the
// first to the last, with the modulus of the linearly interpolated density.
void stResampleUser(int n, std::span<const float> frq, std::span<const float> dns, StSpectrum& s);

// Moments of one record in one spectrum: the numerical kind against the
// encounter frequencies of HEADING (radians) with the speed factor, the
// gamma kind exactly in wave frequency (m4 0). HS and TZ are the
// statistics of the numerical moments (with the drift option HS is 2 m0).
// Status 0 or the exact integration's status.
int stRecordMoments(const StRecord& tf, const StSpectrum& sp, float heading, float factor, bool drift,
                    StMoments& m, float& hs, float& tz);

// The short-term response of one sea state: see the routine's arguments.
void STRSEA(std::string_view tfName, float direction, float froude, int n, std::span<const float> dirs,
            std::string_view spcName, std::string_view sprName, std::string_view sprType,
            std::span<const float> w, std::span<const int> index, std::span<const int> flag, int drift,
            float& period, float& tz, float& value, int& status);

// STRSEA that also tells, in LOST, whether the sea state's moments were too
// small for the statistics (stBelowTiny): its VALUE and TZ are then 0
// although the response is not zero. Never with the drift option.
void stSeaStateByName(std::string_view tfName, float direction, float froude, int n, std::span<const float> dirs,
                      std::string_view spcName, std::string_view sprName, std::string_view sprType,
                      std::span<const float> w, std::span<const int> index, std::span<const int> flag, int drift,
                      float& period, float& tz, float& value, bool& lost, int& status);

// The same from loaded data: RECORDS holds the record of the given
// direction (long-crested, one record) or one per stored direction. FACTOR
// is encfrqFactor of the Froude number, which reads settings: a caller
// that forms many sea states at one Froude number reads it once.
void stSeaState(std::span<const StRecord> records, float direction, float factor, int n,
                std::span<const float> dirs, const StSpectrum& sp, bool shortCrested, std::string_view sprType,
                std::span<const float> w, std::span<const int> index, std::span<const int> flag, int drift,
                float& period, float& tz, float& value, bool& lost, int& status);

// The short-term response of one direction in many sea states, the
// unit-Hs spectra of a wave environment's pairs: VALUE and TZ receive for
// each spectrum what stSeaState gives (the drift option is not offered),
// and LOST, where it holds the spectrum's place, 1 for a sea state too
// small for the statistics, else 0 (an empty span: not asked). Where every
// spectrum is of the numerical kind on one common grid, the moments of all
// spectra and stored directions come from one batch of matrix products
// (stBatchMoments) instead of a grid transfer and a trapezoidal sum per
// spectrum and direction. Status 0 or the first failing status.
void stSeaStates(std::span<const StRecord> records, float direction, float froude, int n,
                 std::span<const float> dirs, std::span<const StSpectrum* const> spectra, bool shortCrested,
                 std::string_view sprType, std::span<const float> w, std::span<const int> index,
                 std::span<const int> flag, std::span<float> value, std::span<float> tz, std::span<char> lost,
                 int& status);

// STRSEA for many wave spectra SPCNAMES of directory 1 at once (no drift
// option): the transfer-function records are read once, every spectrum
// once, and stSeaStates gives VALUE, TZ and LOST of each. Status 0 or that
// of the first failing read (its message issued) or computation.
void stSeaStatesByName(std::string_view tfName, float direction, float froude, int n, std::span<const float> dirs,
                       std::span<const FixedText<8>> spcNames, std::string_view sprName, std::string_view sprType,
                       std::span<const float> w, std::span<const int> index, std::span<const int> flag,
                       std::span<float> value, std::span<float> tz, std::span<char> lost, int& status);

// Whether N stored directions (degrees) span at most LIMIT degrees.
bool stFolded(int n, std::span<const float> dirs, float limit);

// How a response variable behaves in the mirror image across the body's
// x-z plane, known by its name: +1 symmetric (values unchanged), -1
// antisymmetric (values negated), 0 no class.
int stMirrorClass(std::string_view name);

// Whether a short-crested sea of the spreading function SPRNAME of
// directory 1 folds N stored directions DIRS (degrees): a cosine spreading
// over stored directions that span at most LIMIT degrees takes the other
// half circle from the mirror image. "NONE" or a function that cannot be
// read does not fold.
bool stSpreadingFolds(int n, std::span<const float> dirs, std::string_view sprName, float limit);

// The sign with which the mirror image of the half circle of stored
// directions starting at FIRST (degrees) gives the product of the responses
// of two variables of mirror classes C1 and C2 (stMirrorClass; for one
// variable C2 = C1): C1 C2 when the half circle starts on the x-z plane
// (0 or 180 within TOL) and both classes are known, else +1.
float stMirrorSign(int c1, int c2, float first, float tol);

// A computation that takes the half circle not stored from the mirror image
// of variable TFNAME, whose stored directions start at FIRST (degrees):
// when its name gives no mirror class, or the half circle does not start on
// the x-z plane (within TOL), the mirrored responses are taken unchanged, as
// for a symmetric response, and a warning naming the variable says so.
// True when the warning was issued.
bool stMirrorCaution(std::string_view tfName, float first, float tol);

// stMirrorCaution for variable TFNAME when a short-crested sea of SPRNAME
// folds its N stored directions DIRS (stSpreadingFolds, half a circle).
// True when the sea folds them.
bool stFoldCaution(std::string_view tfName, int n, std::span<const float> dirs, std::string_view sprName);

// Whether a transfer-function type is a drift force.
bool stIsDrift(std::string_view type);

}  // namespace liskavor
