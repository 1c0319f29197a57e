// Hydrodynamic records of the results interface file: the data-type names,
// their reference numbers and the meaning of their words, shared by the
// FILE READ transfer (which reads them) and by converters that write them
// into a scratch interface file.
//
// Every record is an array of 4-byte reals. Word 1 holds the record's
// number of words (word 1 included); words 2 .. 1+n hold its n reference
// numbers. Word positions below are 1-based, as on file: word k of a record
// read into RECORD is RECORD[k - 1] (hdWord). Integers held as reals
// (references, counts, codes, numbers) are read by rounding to the nearest
// integer, halves away from zero (hdInt), so 2.9999 reads as 3.
//
// Directions are in radians, angular frequencies in rad/s, every other
// quantity in SI units. A complex flag word is nonzero for complex values;
// complex values are (real, imaginary) pairs of consecutive words.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace liskavor {

// ---------------------------------------------------------------------------
// Data-type names
// ---------------------------------------------------------------------------
inline constexpr std::string_view kHdIdent = "IDENT";
inline constexpr std::string_view kHdIend = "IEND";
inline constexpr std::string_view kHdGlobalDefinitions = "WGLOBDEF";
inline constexpr std::string_view kHdBodyCondition = "WBODCON";
inline constexpr std::string_view kHdBodyName = "TDBODNAM";
inline constexpr std::string_view kHdDate = "DATE";
inline constexpr std::string_view kHdText = "TEXT";
inline constexpr std::string_view kHdBody = "WBODY";
inline constexpr std::string_view kHdResultReference = "WDRESREF";
inline constexpr std::string_view kHdSection = "WSECTION";
inline constexpr std::string_view kHdSectionalForce = "W1SFORCE";
inline constexpr std::string_view kHdExcitationForce = "W1EXFORC";
inline constexpr std::string_view kHdMotion = "W1MOTION";
inline constexpr std::string_view kHdHorizontalDrift = "W2HDRIFT";
inline constexpr std::string_view kHdMeanDrift = "W2MDRIFT";
inline constexpr std::string_view kHdFluidPoint = "WFKPOINT";
inline constexpr std::string_view kHdFluidKinematics = "WFLUIDKN";
inline constexpr std::string_view kHdGeneralResponse = "WGRESPON";
inline constexpr std::string_view kHdPanelPressure = "W1PANPRE";
inline constexpr std::string_view kHdPanelPressureOld = "WPANPRE";
inline constexpr std::string_view kHdDiffractionPanelPressure = "W1DPANPR";
inline constexpr std::string_view kHdRadiationPanelPressure = "W1RPANPR";
inline constexpr std::string_view kHdMatrix = "W1MATRIX";
inline constexpr std::string_view kHdScatter = "WSCATTER";
inline constexpr std::string_view kHdScatterName = "TDSCATTE";
inline constexpr std::string_view kHdForceDifference = "W2EXFDIF";
inline constexpr std::string_view kHdForceSum = "W2EXFSUM";
inline constexpr std::string_view kHdMotionDifference = "W2MOTDIF";
inline constexpr std::string_view kHdMotionSum = "W2MOTSUM";
inline constexpr std::string_view kHdPanelPressureSum = "W2PANSUM";
inline constexpr std::string_view kHdPanelPressureDifference = "W2PANDIF";
inline constexpr std::string_view kHdDriftDamping = "W2WDDMAT";
inline constexpr std::string_view kHdSurfaceElevation = "WSURFACE";

// The largest record the transfer reads or writes (words).
inline constexpr int kHdRecordWords = 10000;

// ---------------------------------------------------------------------------
// Pointer tables of a new scratch interface file
// ---------------------------------------------------------------------------

struct HdDeclaration {
  std::string_view name;
  int nref;      // reference numbers of the type
  int typeCode;  // type code handed to PTAB73
};

// The data types declared in a new scratch interface file before records
// are copied or written into it, in declaration order. The types the
// readers look up beyond the hydrodynamic result groups (the two
// second-order motions and the two text types) are declared too, so a
// sequential file without declarations of its own still keeps them.
inline constexpr std::array<HdDeclaration, 24> kHdDeclarations{{
    {"WGLOBDEF", 0, 0}, {"WBODCON", 1, 1},  {"WDRESREF", 1, 1}, {"WFKPOINT", 1, 1}, {"WFLUIDKN", 2, 2},
    {"WBODY", 1, 1},    {"WSECTION", 2, 2}, {"W1SFORCE", 3, 3}, {"W1EXFORC", 2, 2}, {"W1MOTION", 2, 2},
    {"W2HDRIFT", 2, 2}, {"W2MDRIFT", 2, 2}, {"W1MATRIX", 1, 1}, {"WGRESPON", 3, 3}, {"WSCATTER", 2, 2},
    {"W2EXFDIF", 2, 2}, {"W2EXFSUM", 2, 2}, {"W1PANPRE", 3, 3}, {"WPANPRE", 3, 3},  {"IDENT", 0, 0},
    {"W2MOTDIF", 2, 2}, {"W2MOTSUM", 2, 2}, {"TDBODNAM", 1, 41}, {"TDSCATTE", 1, 41},
}};
// Initial highest reference numbers of every declared table (first,
// second, third reference); tables grow as records arrive.
inline constexpr std::array<int, 3> kHdInitialExtents{10, 12, 10};

// Declares the tables of kHdDeclarations, in that order, in the current
// output file. Stops at the first negative PTAB73 status and returns it;
// positive statuses (the table exists already) are no failure. 0 when all
// are declared.
void RSRIFD(int& status);

// ---------------------------------------------------------------------------
// Reading words
// ---------------------------------------------------------------------------

// Word K (1-based) of a record of NW words; 0 beyond the record.
inline float hdWord(std::span<const float> record, int nw, int k) {
  if (k < 1 || k > nw || static_cast<std::size_t>(k) > record.size()) return 0.0f;
  return record[static_cast<std::size_t>(k - 1)];
}
// An integer held as a real: nearest integer, halves away from zero,
// clamped to the int range.
int hdInt(double value);

// ---------------------------------------------------------------------------
// Layouts (word positions)
// ---------------------------------------------------------------------------

// IDENT and IEND as a converter writes them: 5, 1, 1, 0, 0 and 5, 2, 0, 0, 0.
inline constexpr std::array<float, 5> kHdIdentWords{5, 1, 1, 0, 0};
inline constexpr std::array<float, 5> kHdIendWords{5, 2, 0, 0, 0};

// WGLOBDEF, no references (read as reference 1).
struct HdGlobalDefinitions {
  static constexpr int kWords = 5;
  static constexpr int kGravity = 2;      // m/s2
  static constexpr int kDensity = 3;      // kg/m3
  static constexpr int kDepthFlag = 4;    // nonzero: finite depth given
  static constexpr int kDepth = 5;        // m, only with the flag; else 0 (infinite)
};

// WBODCON, reference: the condition (one body at one forward speed).
struct HdBodyCondition {
  static constexpr int kCondition = 2;
  static constexpr int kBody = 3;
  static constexpr int kEntries = 4;      // k entries of three words follow
  static constexpr int kFirstEntry = 5;   // code, number (not used), value
  static constexpr int kEntryWords = 3;
  static constexpr int kForwardSpeedCode = 1;  // value: forward speed, m/s
};

// TDBODNAM, reference: the body number. Text name = body name (first 16
// characters), first line = description. TDSCATTE (reference: diagram
// number): name = diagram name (8), first line = its description. DATE
// and TEXT (reference 1): at most 4 date lines kept; at most 15 text lines
// read, the first 4 kept.
inline constexpr int kHdBodyNameLength = 16;
inline constexpr int kHdScatterNameLength = 8;
inline constexpr int kHdDateLinesKept = 4;
inline constexpr int kHdTextLinesRead = 15;
inline constexpr int kHdTextLinesKept = 4;

// WBODY, reference: the condition. 32 words: the condition, then the thirty
// body parameters in the order of kHdBodyParameterNames[1 ..].
struct HdBody {
  static constexpr int kWords = 32;
  static constexpr int kCondition = 2;
  static constexpr int kFirstParameter = 3;  // CLENG
  static constexpr int kParameters = 30;
};
// The body parameters as a body row names them: the body number, then the
// thirty WBODY parameters (the 4 x 4 matrix column by column).
inline constexpr std::array<std::string_view, 31> kHdBodyParameterNames{
    "BODY NUM", "CLENG", "BMASS", "WSAREA", "WPAREA", "VOL", "XCG", "YCG", "ZCG", "XCB", "YCB",
    "ZCB",      "XRB",   "YRB",   "ZRB",    "T11",    "T21", "T31", "T41", "T12", "T22", "T32",
    "T42",      "T13",   "T23",   "T33",    "T43",    "T14", "T24", "T34", "T44"};

// WDRESREF, reference r: which wave direction(s) and frequency (ies) a
// result belongs to.
struct HdResultReference {
  static constexpr int kReference = 2;
  static constexpr int kOrder = 3;        // 1 first order, 2 second order
  static constexpr int kEntries = 4;      // m entries follow from word 5
  static constexpr int kFirstEntry = 5;
  // First order: code, identifying number, value.
  static constexpr int kFirstOrderEntryWords = 3;
  // Second order: code, number a, value a, number b, value b.
  static constexpr int kSecondOrderEntryWords = 5;
  static constexpr int kDirectionCode = 1;  // rad
  static constexpr int kFrequencyCode = 2;  // rad/s
  // As a converter writes them: 10, r, 1, 2, 1, direction number,
  // direction, 2, frequency number, frequency; and 14, r, 2, 2, 1, n1,
  // direction 1, n2, direction 2, 2, m1, frequency 1, m2, frequency 2.
  static constexpr int kFirstOrderWords = 10;
  static constexpr int kSecondOrderWords = 14;
};

// Degrees of a direction of a result reference, as the transfer converts
// its radians.
inline constexpr float kHdRadToDeg = 45.0f / 0.7853982f;

// WSECTION, references body number and section index: word 5 the
// section's number.
struct HdSection {
  static constexpr int kNumber = 5;
};

// W1SFORCE, references condition, section index, r: word 5 complex flag,
// six components from word 6 (forces in x, y, z, moments about x, y, z).
struct HdSectionalForce {
  static constexpr int kComplexFlag = 5;
  static constexpr int kFirstValue = 6;
  static constexpr int kComponents = 6;
};

// W1EXFORC and W1MOTION, references condition, r: word 4 complex flag, six
// components from word 5 (surge .. yaw). As a converter writes them: 16
// words: 16, body, r, 1, six (real, imaginary) pairs.
struct HdFirstOrderResult {
  static constexpr int kComplexFlag = 4;
  static constexpr int kFirstValue = 5;
  static constexpr int kComponents = 6;
  static constexpr int kWords = 16;
};

// W2HDRIFT, references condition, r: real values without a flag: force in
// x, force in y, moment about z from word 4. Written as 6, 1, r, values.
struct HdHorizontalDrift {
  static constexpr int kFirstValue = 4;
  static constexpr int kComponents = 3;
  static constexpr int kWords = 6;
};

// W2MDRIFT, references condition, r: six real values from word 4. Written
// as 9, body, r, six values.
struct HdMeanDrift {
  static constexpr int kFirstValue = 4;
  static constexpr int kComponents = 6;
  static constexpr int kWords = 9;
};

// WFKPOINT, reference: the point number; x, y, z (m) in words 3 to 5.
struct HdFluidPoint {
  static constexpr int kNumber = 2;
  static constexpr int kX = 3;
  static constexpr int kWords = 5;
};

// WFLUIDKN, references r, point number: word 4 complex flag, four
// components from word 5 (pressure, particle velocity in x, y, z).
// Written as 12, r, point, 1, four pairs.
struct HdFluidKinematics {
  static constexpr int kComplexFlag = 4;
  static constexpr int kFirstValue = 5;
  static constexpr int kComponents = 4;
  static constexpr int kWords = 12;
};

// WGRESPON, references condition, response index, r.
struct HdGeneralResponse {
  static constexpr int kComplexFlag = 5;
  static constexpr int kNode = 6;         // node or element number
  static constexpr int kResultType = 7;   // 1 .. 7
  static constexpr int kComponent = 8;
  static constexpr int kPoint = 9;        // strain-point or section number
  static constexpr int kValue = 10;       // (and 11 when complex)
};

// W1PANPRE / WPANPRE, references condition, r, panel index.
struct HdPanelPressure {
  static constexpr int kComplexFlag = 6;
  static constexpr int kValue = 7;        // real, imaginary in 7 and 8
  static constexpr int kPanel = 9;
  static constexpr int kSymmetryPart = 10;
  static constexpr int kWords = 10;
};

// W1MATRIX, reference: a running number. 42 words: the conditions of the
// row and column bodies, r of the frequency (for frequency-dependent
// kinds), the kind, then 36 terms column by column (first index fastest).
struct HdMatrix {
  static constexpr int kWords = 42;
  static constexpr int kRunning = 2;
  static constexpr int kRowCondition = 3;
  static constexpr int kColumnCondition = 4;
  static constexpr int kResultReference = 5;
  static constexpr int kKind = 6;
  static constexpr int kFirstTerm = 7;
  static constexpr int kTerms = 36;
};
inline constexpr int kHdMatrixBodyMass = 11;
inline constexpr int kHdMatrixAddedMass = 12;         // frequency dependent
inline constexpr int kHdMatrixPotentialDamping = 21;  // frequency dependent
inline constexpr int kHdMatrixViscousDamping = 22;
inline constexpr int kHdMatrixRestoring = 31;
inline constexpr int kHdMatrixAnchoring = 32;
// The kinds the read takes; those of added mass and potential damping are
// given at the frequency of their result reference, the others once.
inline constexpr std::array<int, 6> kHdMatrixKinds{kHdMatrixBodyMass,       kHdMatrixAddedMass, kHdMatrixPotentialDamping,
                                                   kHdMatrixViscousDamping, kHdMatrixRestoring, kHdMatrixAnchoring};
inline constexpr bool hdMatrixByFrequency(int kind) {
  return kind == kHdMatrixAddedMass || kind == kHdMatrixPotentialDamping;
}

// The result records that the transfer finds through their result
// reference (a WDRESREF record), and the word that holds it.
struct HdResultRecordType {
  std::string_view name;
  int referenceWord;
};
inline constexpr std::array<HdResultRecordType, 13> kHdResultRecords{{
    {kHdSectionalForce, 4},
    {kHdExcitationForce, 3},
    {kHdMotion, 3},
    {kHdHorizontalDrift, 3},
    {kHdMeanDrift, 3},
    {kHdFluidKinematics, 2},
    {kHdGeneralResponse, 4},
    {kHdPanelPressure, 3},
    {kHdPanelPressureOld, 3},
    {kHdForceDifference, 3},
    {kHdForceSum, 3},
    {kHdMotionDifference, 3},
    {kHdMotionSum, 3},
}};

// WSCATTER, references diagram number, part number. Every part has the
// same eight leading words; the cells (Hs, Tz, probability or number of
// occurrences) run on from word 9 of part 1 through word 9 of parts 2, 3 ...
struct HdScatter {
  static constexpr int kDiagram = 2;
  static constexpr int kPart = 3;
  static constexpr int kDirectionReference = 4;  // 0 or less: omnidirectional
  static constexpr int kKind = 5;                // 2: occurrences
  static constexpr int kCells = 6;
  static constexpr int kColumns = 7;             // must be kCellValues
  static constexpr int kHeaderWords = 8;
  static constexpr int kCellValues = 3;          // Hs, Tz, probability or occurrences
  static constexpr int kFirstCell = 9;
  static constexpr int kOccurrencesKind = 2;
};

// W2EXFDIF, W2EXFSUM, W2MOTDIF, W2MOTSUM, references condition, r of a
// second-order WDRESREF: word 4 complex flag, six components from word 5,
// always as (real, imaginary) pairs. Written as 16, body, r, 1, six pairs.
struct HdSecondOrderResult {
  static constexpr int kComplexFlag = 4;
  static constexpr int kFirstValue = 5;
  static constexpr int kComponents = 6;
  static constexpr int kWords = 16;
};

// W2PANSUM, W2PANDIF, references running number, r of a second-order
// WDRESREF, 1: second-order panel pressures in the layout of W1PANPRE. The
// running number is panel + ((n - 1) S + s - 1) P, n the running number of
// the directions and frequencies (WAMWRK), S and P the highest symmetry part
// and panel of the file.
struct HdSecondOrderPanelPressure {
  static constexpr int kRunning = 2;
  static constexpr int kResultReference = 3;
  static constexpr int kComplexFlag = 6;
  static constexpr int kValue = 7;        // real, imaginary in 7 and 8
  static constexpr int kPanel = 9;
  static constexpr int kSymmetryPart = 10;
  static constexpr int kWords = 10;
};

// WSURFACE, references r, part number: wave elevations in points on the
// free surface (m), as the fluid-pressure converter packs them: word 4
// complex flag, word 5 the number n of points of the part, then n triples
// (point number, real, imaginary) from word 6. A pair's points continue in
// parts 2, 3, ... in the order of the converted file.
struct HdSurfaceElevation {
  static constexpr int kReference = 2;
  static constexpr int kPart = 3;
  static constexpr int kComplexFlag = 4;
  static constexpr int kPoints = 5;
  static constexpr int kFirstPoint = 6;
  static constexpr int kPointWords = 3;
  static constexpr int kMaxPoints = 338;
};

// W2WDDMAT, references condition, r: 12 words: 12, 1, r, nine values.
struct HdDriftDamping {
  static constexpr int kWords = 12;
  static constexpr int kFirstValue = 4;
};

}  // namespace liskavor
