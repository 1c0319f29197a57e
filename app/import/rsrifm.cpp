/*
 * Copies 6 x 6 matrices from the numbered records of the interface file into the matrix tables and
 * derives total damping from them. One pass over the records keeps those of the wanted condition
 * pair and a known kind, puts a control row for the kind, then the matrix under its frequency. The
 * pass must be finished before the total is formed, because that step reads the viscous and
 * potential matrices back from the tables. The first non-zero status ends the transfer.
 */
#include "app/import/rsrifm.h"

#include <array>
#include <cstdio>
#include <map>
#include <string>

#include "app/import/hdread.h"
#include "app/import/hdrecords.h"
#include "app/rsmac.h"
#include "app/rswork.h"
#include "database/rkfld.h"
#include "foundation/messag.h"

namespace liskavor {

namespace {

constexpr int kLine = 72;
constexpr int kParameters = 8;
constexpr int kDim = 6;

// How one record code is stored: OWN keys both the control row and the matrices, and the two texts
// become the row's text lines. Kinds that do not depend on frequency are filed under frequency 0.
struct MatrixKind {
  int code;
  std::string_view own;
  std::string_view text1;
  std::string_view text2;
  bool frequencyDependent;
};

// The position of a kind here is also its index in the per-kind lists of RSRIFM.
constexpr std::array<MatrixKind, 6> kKinds{{
    {kHdMatrixBodyMass, "BODYMASS", "Body mass and inertia matrix", "Mass", false},
    {kHdMatrixAddedMass, "ADDMASS", "Added mass matrix", "Mass", true},
    {kHdMatrixPotentialDamping, "POTENTIA", "Potential damping matrix", "Damping", true},
    {kHdMatrixViscousDamping, "VISCOUS", "Viscous damping matrix", "Damping", false},
    {kHdMatrixRestoring, "RESTORIN", "Hydrostatic restoring matrix", "Force", false},
    {kHdMatrixAnchoring, "ANCHORIN", "Anchoring restoring matrix", "Force", false},
}};

// Null for a code not in the table; the caller then passes the record over.
const MatrixKind* kindOf(int code) {
  for (const MatrixKind& k : kKinds)
    if (k.code == code) return &k;
  return nullptr;
}

// The control row of a kind with its two text lines and parameters.
void putRow(const std::string& qualifier, std::string_view kind, std::string_view text1, std::string_view text2,
            float depth, bool bodyMass, int& status) {
  std::array<char, 2 * kLine> text{};
  text.fill(' ');
  ftAssign(FText(text.data(), kLine), text1);
  ftAssign(FText(text.data() + kLine, kLine), text2);
  std::array<float, kParameters> par{};
  // The depth goes into the first parameter; for body mass all eight stay 0.
  if (!bodyMass) par[0] = depth;
  int npar = kParameters;
  RSMACG("PUT", qualifier, kind, RkTexts{FText(text.data(), text.size()), kLine}, npar, par, status);
}


}  // namespace

void RSRIFM(int i, int j, std::span<const int> conditionsI, std::span<const int> conditionsJ, float depth,
            int& status) {
  status = 0;
  if (conditionsI.empty() || conditionsJ.empty()) return;
  int highest = 0;
  if (hdCount(kHdMatrix, &highest) == 0) return;
  std::string qualifier(8, ' ');
  // A body's own matrices keep a blank qualifier. Bodies 1 and 2 give " 1. 2", padded to 8
  // characters.
  if (i != j) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2d.%2d", i, j);
    qualifier = ftPadded(buf, 8);
  }
  const int rowCondition = conditionsI[0];
  const int columnCondition = conditionsJ[0];
  bool addedMassMade = false, potentialMade = false;
  bool potential = false, viscous = false;
  std::array<float, HdMatrix::kTerms> terms{};
  // Each kind's frequency and record lists are read once, not once per
  // frequency; the frequencies of the result references likewise, since
  // added mass and damping name the same ones.
  std::array<RsMatrixLists, kKinds.size()> lists;
  std::map<int, std::pair<bool, float>> referenceFrequencies;
  auto frequencyOf = [&](int ref, float& value) {
    // A failed look-up is remembered too, so the reference is not read again.
    auto [at, added] = referenceFrequencies.try_emplace(ref);
    if (added) at->second.first = hdReferenceValue(ref, HdResultReference::kFrequencyCode, at->second.second);
    value = at->second.second;
    return at->second.first;
  };
  for (int ref = 1; ref <= highest; ++ref) {
    const HdRecord rec = hdRead(kHdMatrix, std::array<int, 1>{ref});
    if (!rec.found) break;
    if (rec.integer(HdMatrix::kRowCondition) != rowCondition ||
        rec.integer(HdMatrix::kColumnCondition) != columnCondition)
      continue;
    const MatrixKind* kind = kindOf(rec.integer(HdMatrix::kKind));
    if (kind == nullptr) continue;
    float frequency = 0.0f;
    // Skipped before the control row is put, so a record without a frequency leaves no row behind.
    if (kind->frequencyDependent && !frequencyOf(rec.integer(HdMatrix::kResultReference), frequency)) continue;
    // For kinds without frequency this binds to the potential flag, which is then neither tested
    // nor set.
    bool& made = kind->code == kHdMatrixAddedMass ? addedMassMade : potentialMade;
    if (!kind->frequencyDependent || !made) {
      putRow(qualifier, kind->own, kind->text1, kind->text2, depth, kind->code == kHdMatrixBodyMass, status);
      if (status != 0) return;
      if (kind->frequencyDependent) made = true;
    }
    for (int t = 0; t < HdMatrix::kTerms; ++t)
      terms[static_cast<std::size_t>(t)] = rec.word(HdMatrix::kFirstTerm + t);
    // The pointer difference is the index of the kind in kKinds.
    rsMatrixPut(lists[static_cast<std::size_t>(kind - kKinds.data())], qualifier, kind->own, frequency, kDim, kDim,
                terms, status);
    if (status != 0) return;
    potential = potential || kind->code == kHdMatrixPotentialDamping;
    viscous = viscous || kind->code == kHdMatrixViscousDamping;
  }
  if (!potential || !viscous) return;

  putRow(qualifier, "DAMPING", "Total damping matrix", "Damping", depth, false, status);
  if (status != 0) return;
  std::array<float, HdMatrix::kTerms> vis{};
  int rows = kDim, cols = kDim;
  // Frequency 0 is the key under which the loop above filed the viscous matrix.
  RSMATG(qualifier, "VISCOUS", 0.0f, rows, cols, vis, status);
  if (status != 0) return;
  // One more than a matrix may hold, so that a longer list is seen.
  std::array<float, kRsMaxFrequencies + 1> freqs{};
  int nfrq = kRsMaxFrequencies + 1;
  RSMATE(qualifier, "POTENTIA", nfrq, freqs, status);
  if (status != 0) return;
  if (nfrq > kRsMaxFrequencies) {
    MSGPUT("Too many frequencies of the potential damping matrix.");
    MSGPUT("The limit is $$$$$");
    MSGPTI(kRsMaxFrequencies);
    MSGPUT("The FILE READ command is terminated");
    MSGUSE(2);
    status = -1;
    return;
  }
  // DAMPING is not in kKinds, so it needs a list of its own.
  RsMatrixLists damping;
  for (int f = 0; f < nfrq; ++f) {
    std::array<float, HdMatrix::kTerms> pot{};
    rows = kDim;
    cols = kDim;
    RSMATG(qualifier, "POTENTIA", freqs[static_cast<std::size_t>(f)], rows, cols, pot, status);
    if (status != 0) return;
    // The same viscous term is added at every frequency: with 5 viscous and potential terms of 2
    // and 3 at two frequencies, the totals are 7 and 8.
    for (std::size_t t = 0; t < pot.size(); ++t) pot[t] += vis[t];
    rsMatrixPut(damping, qualifier, "DAMPING", freqs[static_cast<std::size_t>(f)], kDim, kDim, pot, status);
    if (status != 0) return;
  }
}

}  // namespace liskavor
