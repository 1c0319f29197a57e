// Import of WAMIT output: the output files of a WAMIT run are converted into
// the hydrodynamic records of a scratch interface file, which FILE READ then
// reads as any other interface file.
//
// WAMIT writes its results non-dimensionally (period, heading in degrees,
// mode numbers, then modulus, phase, real and imaginary parts). Every
// reader here turns one file into records: headings into radians, periods
// into angular frequencies, values into dimensional SI values with the
// factors of RWDIMF. The wave directions and frequencies found in the force
// or motion file make the list of direction-frequency pairs; every other
// record refers to a pair by its position in that list (the reference of its
// WDRESREF record).
//
// Files are read line by line: a reader takes the fields of its kind of
// line, blank lines are skipped, and a line that cannot be read as numbers
// or holds more numbers than its kind fails the reader with the file name
// and line number, as does a file that is empty or ends inside a line. Lines
// with a period of 0 (infinite frequency) or -1 (zero frequency), which
// WAMIT writes for the limits of the added mass, carry no wave frequency:
// they are skipped and counted; a period below 0 that is not -1, a mode
// below 1, and a line that gives a pair and mode other values than an
// earlier line gave them fail the reader, naming the line.
//
// Statuses: 0 done, -1 failed after a message; WAMCNV also -10 when the
// reader of a file that was found failed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace liskavor {

// One direction-frequency pair: wave direction (rad) and angular frequency
// (rad/s).
struct WamPair {
  float direction = 0.0f;
  float frequency = 0.0f;
};

// Limits of the conversion. Every combination of the direction and
// frequency limits may occur as a pair.
inline constexpr int kWamMaxDirections = 360;
inline constexpr int kWamMaxFrequencies = 201;
inline constexpr int kWamMaxPairs = kWamMaxDirections * kWamMaxFrequencies;
// Modes of the first-order value buffer (10 bodies) and of the matrix
// reader (15 bodies).
inline constexpr int kWamMaxModes = 60;
inline constexpr int kWamMaxMatrixModes = 90;
// Entries of WAMWRK's map of direction and frequency combinations.
inline constexpr long long kWamMaxWorkEntries = 50000000LL;
// Points of the fluid-pressure reader.
inline constexpr int kWamMaxPoints = 100000;

// Units of the WAMIT files: the main file, a companion (.4U, .fpt) and a
// third file (.6U).
inline constexpr int kWamUnitMain = 36;
inline constexpr int kWamUnitCompanion = 37;
inline constexpr int kWamUnitThird = 38;

inline constexpr int kWamOk = 0;
inline constexpr int kWamFailed = -1;
inline constexpr int kWamConversionFailed = -10;
// Entries of WAMCNV's option array.
inline constexpr int kWamOptionCount = 16;

// The factor RWDIMF returns for an unknown quantity or before RWDIMI.
inline constexpr float kWamNoFactor = -999999.0f;

// ---------------------------------------------------------------------------
// The import and the conversion
// ---------------------------------------------------------------------------

// Converts the WAMIT files PREFIX + NAME + extension into a scratch
// interface file (file 1), left open as the current input and output file.
void RSWAMI(std::string_view PREFIX, std::string_view NAME, int& IFILE, int& status);

// Runs the readers that the option array IOP (NOPT entries, at least 16)
// asks for. REPORT "R" announces every file read. PAIRS holds the NPAIR
// pairs built from the force or motion file; DIRTOL (degrees) and FRQTOL
// (rad/s) are the matching tolerances; RHO, GRAV, CLEN and VOLUME the
// scaling values. NSYM returns the highest symmetry-part number of the
// panel pressures. NFSP free-surface points, ISUM/IDIF the second-order sum
// and difference flags, ICUR/UCUR the current flag and speed.
void WAMCNV(std::string_view REPORT, std::string_view PREFIX, std::string_view NAME, int NOPT,
            std::span<const int> IOP, int NPAIR, std::span<const WamPair> PAIRS, float DIRTOL, float FRQTOL,
            float RHO, float GRAV, float CLEN, float VOLUME, int& NSYM, int NFSP, int ISUM, int IDIF, int ICUR,
            float UCUR, int& status);

// Builds the first-order WDRESREF records from the force or motion file open
// on UNIT: NPAIR pairs into PAIRS (capacity PAIRS.size()), and the number of
// each pair's direction into the module's state.
void WAMWDR(int UNIT, float DIRTOL, float FRQTOL, int& NPAIR, std::span<WamPair> PAIRS, int& status);

// The first pair (from 1) whose direction and/or frequency lie within the
// tolerances: MODE 0 both, 1 direction only, 2 frequency only. No match:
// INDEX 0, status -1 after a message.
void WAMMCH(int MODE, float DIRECTION, float FREQUENCY, int NPAIR, std::span<const WamPair> PAIRS, int& INDEX,
            float DIRTOL, float FRQTOL, int& status);
// The index WAMMCH finds, without a message: 0 when no pair matches.
int wamMatch(int MODE, float DIRECTION, float FREQUENCY, int NPAIR, std::span<const WamPair> PAIRS, float DIRTOL,
             float FRQTOL);

// The scaling state and the conversion factors.
void RWDIMI(float RHO, float CLEN, float AMPLITUDE, float GRAV, float VOLUME);
// FACTORS[0..2] for the conversion CONVERSION of QUANTITY at the angular
// frequency OMEGA.
void RWDIMF(std::string_view CONVERSION, std::string_view QUANTITY, float OMEGA, std::span<float> FACTORS);
// "R2D" radians to degrees, "D2R" degrees to radians; anything else 0.
float WAMANG(std::string_view CODE, float ANGLE);

// ---------------------------------------------------------------------------
// The quantity readers: UNIT(s) open, CNAME the record name, the pairs and
// the tolerances; status 0 or -1 after the reader's failure message.
// ---------------------------------------------------------------------------

// Excitation forces (.2/.3) into W1EXFORC.
void WAMEXF(int UNIT, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS, float DIRTOL,
            float FRQTOL, int& status);
// Motions (.4) into W1MOTION.
void WAMMOT(int UNIT, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS, float DIRTOL,
            float FRQTOL, int& status);
// Motions with current (.4 with .4U on UNIT2).
void WAMMOC(int UNIT, int UNIT2, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS,
            float DIRTOL, float FRQTOL, float UCUR, float GRAV, int& status);
// Added mass and damping (.1) into W1MATRIX.
void WAMMTX(int UNIT, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS, float DIRTOL,
            float FRQTOL, int& status);
// Panel pressures (.5p, .5pd) into W1PANPRE (W1DPANPR); NSYM returns the
// highest symmetry part.
void WAMPNP(int UNIT, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS, float DIRTOL,
            float FRQTOL, int& NSYM, int& status);
// Radiation panel pressures (.5pr) into W1RPANPR.
void WAMRPP(int UNIT, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS, float DIRTOL,
            float FRQTOL, int& status);
// Fluid pressures in field points (.6 with the coordinates of .fpt on
// UNITP) into WFLUIDKN and WFKPOINT; NFSP free-surface points.
void WAMFPR(int UNIT, int UNITP, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS,
            float DIRTOL, float FRQTOL, int NFSP, int& status);
// The same with current (.6U on UNIT2).
void WAMFPC(int UNIT, int UNIT2, int UNITP, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS,
            float DIRTOL, float FRQTOL, int NFSP, float UCUR, float GRAV, int& status);
// Fluid velocities (.7x, .7y, .7z on UNITS[0..2]) into the WFLUIDKN records.
void WAMFVL(std::span<const int> UNITS, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS,
            float DIRTOL, float FRQTOL, int& status);
// Horizontal drift (.8) into W2HDRIFT.
void WAMHDR(int UNIT, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS, float DIRTOL,
            float FRQTOL, int& status);
// Wave drift damping (.8BD) into W2WDDMAT.
void WAMWDD(int UNIT, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS, float DIRTOL,
            float FRQTOL, int& status);
// Mean drift in six degrees of freedom (.9) into W2MDRIFT.
void WAMMDR(int UNIT, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS, float DIRTOL,
            float FRQTOL, int& status);

// Second-order forces or motions (.11s/.11d, .12s/.12d, .16s/.16d) into
// CNAME (W2EXFSUM, W2EXFDIF, W2MOTSUM, W2MOTDIF).
void WAM2ND(int UNIT, std::string_view CNAME, int& status);
// The diagonal terms of the difference-frequency forces (WAMDFF) and
// motions (WAMDFM, written as 0) from the mean drift file (.9).
void WAMDFF(int UNIT, std::string_view CNAME, int& status);
void WAMDFM(int UNIT, std::string_view CNAME, int& status);
// Second-order panel pressures (.13s, .13d) into CNAME (W2PANSUM,
// W2PANDIF).
void WAMP2P(int UNIT, std::string_view CNAME, int& status);
// The second-order WDRESREF record of two directions (degrees) and two
// angular frequencies: found, or written with the next reference.
void WAM2WR(float DIR1, float DIR2, float FRQ1, float FRQ2, int& IREF, int& status);

// The second-order WDRESREF records of the scratch file held by their
// values, for a reader that looks one up for every line: find() gives
// WAM2WR's answer, but reads each record of the file once (those written
// since its last call, by anyone, when next asked) instead of every
// record for every line, so a reader's cost grows with its lines, not
// with their square.
class WamSecondReferences {
 public:
  void find(float DIR1, float DIR2, float FRQ1, float FRQ2, int& IREF, int& status);
  // Records of the group read from the file so far.
  std::int64_t recordsRead() const { return recordsRead_; }

 private:
  void catchUp();
  void forget();
  void add(int r, const std::array<int, 4>& numbers, const std::array<float, 4>& values);

  // The first appearance of a value in a group (directions, frequencies):
  // ORDER is 2 r plus its position in the group, NUMBER the number it has.
  struct First {
    int order = 0;
    int number = 0;
  };
  std::array<std::map<float, First>, 2> byValue_;
  // The first record of each set of four values: second frequency under
  // first frequency under ... (FRQ1, FRQ2, DIR1, DIR2).
  std::map<float, std::map<float, std::map<float, std::map<float, int>>>> byValues_;
  int highest_ = 0;  // the highest record read or written
  int highestDirection_ = 0;
  int highestFrequency_ = 0;
  std::int64_t recordsRead_ = 0;
};
// Writes a second-order record (word 1 set to its length); the first call
// declares the four second-order pointer tables.
void WAM2NM(std::string_view CNAME, std::span<const float> RECORD, int& status);
// Running numbers of index quadruples: with no indices, a new map of
// N x N x M x M entries; with (i1, i2, j1, j2), the quadruple's running
// number, given on first use.
void WAMWRK(int N, int M, std::span<const int> INDICES, int& IRUN, int& status);

// ---------------------------------------------------------------------------
// Internals shared by the readers (tests use them too)
// ---------------------------------------------------------------------------

// Opens PREFIX + NAME + EXT on UNIT (formatted, read only), trying the
// extension as given, then in lower and in upper case. True when a file
// opened; the name used is kept for the unit's messages. A name that is
// there but is no regular file (a FIFO, a device, a directory) is refused
// with a message naming it and marks the conversion refused.
bool wamOpen(int unit, std::string_view prefix, std::string_view name, std::string_view ext);
// Longest line of a WAMIT file read; a longer one is unreadable.
inline constexpr std::size_t kWamMaxLine = 4096;
void wamClose(int unit);
// The name of the file open on the unit (as opened) and the number of its
// last line read.
std::string wamFileName(int unit);
int wamLineNumber(int unit);

inline constexpr int kWamLineOk = 0;
inline constexpr int kWamLineEnd = -1;
inline constexpr int kWamLineBad = 1;
// The next non-blank line of the unit: its values and their number;
// values.size() is the most that a line of the file's kind holds, and text
// after them is passed over. kWamLineBad when a field among them is no
// finite number (NaN, Infinity) or none that a single-precision real holds
// (the records are single precision), when the line holds more numbers
// than values.size() (a NaN after them is one more), when it is longer
// than kWamMaxLine or holds a NUL byte, and when it is the end of a file
// cut inside its last line (no line end after it); kWamLineEnd at the end
// of the file, or kWamLineBad there when the file held no line that is not
// blank.
int wamReadLine(int unit, std::span<double> values, int& count);
// Reads past the unit's next line, whatever it holds (a title): the same
// answers as wamReadLine, blank lines included.
int wamSkipLine(int unit);
// Issues the message that the unit's last line cannot be read, and why.
void wamBadLine(int unit);
// Rewinds the unit and its line count.
void wamRewind(int unit);

// Why wamReadLine refused a line, for the message of wamBadLine: a field
// that is no number; the end of a file cut inside its last line; a file
// without a line; more numbers than the line's kind holds (a decimal comma
// makes two numbers of one); a number beyond single precision.
enum class WamLineFault { kNone, kUnreadable, kUnended, kEmpty, kSurplus, kOutOfRange };

// The scaling state of RWDIMI.
struct WamScaling {
  bool initialised = false;
  float rho = 0.0f;
  float length = 0.0f;
  float amplitude = 1.0f;
  float gravity = 0.0f;
  float volume = 0.0f;
};

// One line of the closing summary: the quantity, the file and what became
// of it.
struct WamSummaryLine {
  std::string quantity;
  std::string file;
  std::string outcome;
};

// The pairs of one frequency value: their first in list order and all of
// them sorted by direction.
struct WamFrequencyGroup {
  float frequency = 0.0f;
  int first = 0;
  std::vector<int> byDirection;
};

// The sorted orders of a pair list (WAMMCH's lookup).
struct WamPairIndex {
  const WamPair* data = nullptr;
  std::size_t count = 0;
  WamPair first;
  WamPair last;
  std::vector<int> byFrequency;
  std::vector<int> byDirection;
  std::vector<WamFrequencyGroup> groups;  // ascending frequency
};

// The module's state.
struct WamCom {
  WamScaling scaling;
  struct UnitFile {
    int unit = 0;
    std::string file;
    int line = 0;
    // A line that is not blank was read since the file was opened or
    // rewound: at its end the file is not empty.
    bool text = false;
    // Why the last line read could not be taken (wamBadLine says it).
    WamLineFault fault = WamLineFault::kNone;
    int fields = 0;         // kSurplus: the numbers of the line's kind
    std::string value;      // kOutOfRange: the number as written
  };
  std::vector<UnitFile> files;
  std::vector<WamSummaryLine> summary;
  // Lines with a period of 0 or below skipped by the last reader.
  int skippedLimits = 0;
  WamPairIndex pairIndex;
  // WAM2NM has declared the second-order tables.
  bool secondOrderDeclared = false;
  // A file of the run was no regular file: the conversion is refused.
  bool refusedFile = false;
  // The number WAMWDR gave the direction of each pair (the direction's
  // number in the WDRESREF records), by pair.
  std::vector<int> pairDirections;
  // What the pressure files converted so far take at the least in the
  // body's directory of the model (words).
  std::int64_t directoryWords = 0;
  // WAMWRK's map.
  int workN = 0;
  int workM = 0;
  int workNext = 0;
  std::vector<int> workMap;
};
WamCom& wamcom();
void wamcomReset();

}  // namespace liskavor
