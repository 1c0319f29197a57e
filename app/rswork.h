// The application's scratch arrays: RSWORK and RS2WRK.
//
// Between two commands the application keeps no data outside the model
// database; inside a command its routines pass bulk data through these two
// records. Only the database unit word is relied on across commands (it is
// written once at start and read by every table user); any routine may
// overwrite any other array it uses. Users always pass a member together
// with its capacity below, so that a list routine never writes past the
// last slot.
#pragma once

#include <array>

#include "platform/ftext.h"

namespace liskavor {

// Program limits carried by the array sizes.
inline constexpr int kRsMaxRecords = 10000;     // record addresses, forward speeds, lists
// The directions of a control row run parallel to its Froude numbers and
// record addresses, one per pair: as many as those, not the distinct
// directions of an object.
inline constexpr int kRsMaxControlDirs = kRsMaxRecords;  // directions of a control row (radians)
inline constexpr int kRsMaxMatrixFreqs = 208;   // frequencies of a global matrix key
inline constexpr int kRsMaxDirections = 360;    // distinct wave directions (degrees)
inline constexpr int kRsMaxFroude = 10;         // distinct Froude numbers of an object
inline constexpr int kRsMaxFrequencies = 201;   // frequencies of a transfer function
inline constexpr int kRsMaxNames = 10000;       // name slots
inline constexpr int kRsNameSlotLength = 72;    // characters of a name slot
inline constexpr int kRs2MaxPairs = 2500;       // frequency pairs of a second-order function
inline constexpr int kRsMaxDirectories = 10;    // database directories, the common one included
inline constexpr int kRsBodyNameLength = 16;    // body and data-set names
inline constexpr int kRsObjectNameLength = 8;   // object names

struct RsWork {
  RsWork() { names.fill(' '); }

  std::array<int, kRsMaxRecords> recordAddresses{};
  std::array<float, kRsMaxRecords> forwardSpeeds{};
  std::array<float, kRsMaxControlDirs> controlDirections{};
  std::array<float, kRsMaxControlDirs> controlDirections2{};  // second directions of second-order pairs
  std::array<float, kRsMaxMatrixFreqs> matrixFrequencies{};
  int databaseUnit = 0;
  std::array<float, kRsMaxDirections> directions{};
  std::array<float, kRsMaxFroude> froudeNumbers{};
  std::array<float, kRsMaxFrequencies> frequencies{};
  std::array<float, kRsMaxFrequencies> realParts{};
  std::array<float, kRsMaxFrequencies> imaginaryParts{};
  std::array<float, kRsMaxFrequencies> ordinates1{};
  std::array<float, kRsMaxFrequencies> abscissae2{};
  std::array<float, kRsMaxFrequencies> ordinates2{};
  std::array<float, kRsMaxRecords> realList{};
  std::array<float, kRsMaxRecords> secondRealList{};
  std::array<int, kRsMaxRecords> integerList{};
  // The name slots as one block of 10000 texts of 72 characters, the form
  // the list routines and the text-vector transfers take.
  std::array<char, static_cast<std::size_t>(kRsMaxNames) * kRsNameSlotLength> names{};

  // Slot I (from 1) as a fixed-length text.
  FText nameSlot(int i) {
    return FText(names.data() + static_cast<std::size_t>(i - 1) * kRsNameSlotLength, kRsNameSlotLength);
  }
  // The first N slots as one text of N * 72 characters.
  FText nameSlots(int n = kRsMaxNames) {
    return FText(names.data(), static_cast<std::size_t>(n) * kRsNameSlotLength);
  }
};

struct Rs2Work {
  std::array<float, kRs2MaxPairs> frequency1{};
  std::array<float, kRs2MaxPairs> frequency2{};
  std::array<float, kRs2MaxPairs> realParts{};
  std::array<float, kRs2MaxPairs> imaginaryParts{};
  std::array<float, kRs2MaxPairs> contour{};
};

// The records are large (about a megabyte), so they live in static storage
// allocated once for the run rather than in any caller's frame.
RsWork& rswork();
Rs2Work& rs2wrk();
void rsworkReset();

}  // namespace liskavor
