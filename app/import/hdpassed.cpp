#include "app/import/hdpassed.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "app/import/hdcheck.h"
#include "app/import/hdread.h"
#include "app/import/hdrecords.h"
#include "foundation/messag.h"
#include "interface_file/rif.h"

namespace liskavor {

namespace {

constexpr int kWarning = 1;
constexpr std::size_t kListed = 10;

// The groups whose records belong to a condition (word 2), with the order
// of their result reference (0: none).
struct ConditionGroup {
  std::string_view name;
  int order;
};
constexpr std::array<ConditionGroup, 13> kConditionGroups{{
    {kHdBody, 0},
    {kHdSectionalForce, 1},
    {kHdExcitationForce, 1},
    {kHdMotion, 1},
    {kHdHorizontalDrift, 1},
    {kHdMeanDrift, 1},
    {kHdGeneralResponse, 1},
    {kHdPanelPressure, 1},
    {kHdPanelPressureOld, 1},
    {kHdForceDifference, 2},
    {kHdForceSum, 2},
    {kHdMotionDifference, 2},
    {kHdMotionSum, 2},
}};

// The word of a result record that holds its result reference.
int referenceWord(std::string_view name) {
  for (const HdResultRecordType& t : kHdResultRecords)
    if (t.name == name) return t.referenceWord;
  return 0;
}

// The matrix kinds the read takes.
constexpr std::array<int, 6> kMatrixKinds{kHdMatrixBodyMass,       kHdMatrixAddedMass, kHdMatrixPotentialDamping,
                                          kHdMatrixViscousDamping, kHdMatrixRestoring, kHdMatrixAnchoring};

struct Passed {
  std::int64_t line = 0;
  std::string record;  // its group and reference numbers
  std::string why;
};

// Whether result reference REF is a first-order one as the body transfer
// takes them: two entries, a direction and a frequency.
bool isFirstOrderReference(int ref) {
  const HdRecord r = hdRead(kHdResultReference, std::array<int, 1>{ref});
  if (!r.found || r.integer(HdResultReference::kOrder) != 1 || r.integer(HdResultReference::kEntries) != 2)
    return false;
  const int a = r.integer(HdResultReference::kFirstEntry);
  const int b = r.integer(HdResultReference::kFirstEntry + HdResultReference::kFirstOrderEntryWords);
  return std::min(a, b) == HdResultReference::kDirectionCode && std::max(a, b) == HdResultReference::kFrequencyCode;
}

}  // namespace

void hdSayPassedOver(std::span<const std::vector<int>> bodies) {
  const HdFileRecords& file = hdfilerecords();
  if (!file.interfaceFile) return;
  std::vector<int> filed;
  int ierr = 0;
  rifFiledReferences(kHdBodyCondition, filed, ierr);
  const std::set<int> given(filed.begin(), filed.end());
  std::set<int> read;
  std::set<int> first;
  for (const std::vector<int>& conditions : bodies) {
    read.insert(conditions.begin(), conditions.end());
    if (!conditions.empty()) first.insert(conditions.front());
  }

  std::map<int, bool> firstOrder;
  const auto firstOrderReference = [&](int r) {
    const auto [at, added] = firstOrder.try_emplace(r);
    if (added) at->second = isFirstOrderReference(r);
    return at->second;
  };
  std::vector<Passed> passed;
  std::int64_t count = 0;
  const auto pass = [&](std::string_view name, const std::vector<std::int64_t>& refs, std::string why) {
    ++count;
    std::string record(name);
    for (std::size_t k = 0; k < refs.size(); ++k) record += (k == 0 ? " " : ", ") + std::to_string(refs[k]);
    passed.push_back({hdLineOf(name, refs), std::move(record), std::move(why)});
  };
  // Why the records of condition C are passed over: none when they are
  // read (or the read names the condition itself).
  const auto conditionWhy = [&](int c, bool firstOnly) -> std::string {
    if (!given.contains(c)) return "its condition " + std::to_string(c) + " has no WBODCON record";
    if (firstOnly && read.contains(c) && !first.contains(c))
      return "its condition " + std::to_string(c) + " is not the first of its body";
    return {};
  };

  const auto noFirstOrder = [](int r) {
    return "its result reference " + std::to_string(r) + " gives no direction and frequency of the first order";
  };
  for (const ConditionGroup& g : kConditionGroups) {
    hdForEachRecord(g.name, [&](std::span<const float> record, int nw, const std::vector<std::int64_t>& refs, int) {
      const int c = hdInt(hdWord(record, nw, 2));
      std::string why = conditionWhy(c, g.name == kHdBody);
      if (why.empty() && g.order == 1 && read.contains(c)) {
        const int r = hdInt(hdWord(record, nw, referenceWord(g.name)));
        if (!firstOrderReference(r)) why = noFirstOrder(r);
      }
      if (!why.empty()) pass(g.name, refs, std::move(why));
      return true;
    });
  }
  hdForEachRecord(kHdFluidKinematics, [&](std::span<const float> record, int nw, const std::vector<std::int64_t>& refs,
                                          int) {
    const int r = hdInt(hdWord(record, nw, referenceWord(kHdFluidKinematics)));
    if (!firstOrderReference(r)) pass(kHdFluidKinematics, refs, noFirstOrder(r));
    return true;
  });

  // Matrices are read by their running numbers from 1 up to the first
  // without a record; those after it are not reached.
  std::int64_t next = 1;
  std::int64_t gap = 0;
  hdForEachRecord(kHdMatrix, [&](std::span<const float> record, int nw, const std::vector<std::int64_t>& refs, int) {
    const std::int64_t running = refs.front();
    if (gap == 0 && running != next) gap = next;
    next = running + 1;
    if (gap > 0) {
      pass(kHdMatrix, refs, "W1MATRIX " + std::to_string(gap) + " before it is not in the file");
      return true;
    }
    const int row = hdInt(hdWord(record, nw, HdMatrix::kRowCondition));
    const int column = hdInt(hdWord(record, nw, HdMatrix::kColumnCondition));
    std::string why = conditionWhy(row, true);
    if (why.empty()) why = conditionWhy(column, true);
    if (why.empty() && !(read.contains(row) && read.contains(column))) return true;
    const int kind = hdInt(hdWord(record, nw, HdMatrix::kKind));
    if (why.empty() && std::find(kMatrixKinds.begin(), kMatrixKinds.end(), kind) == kMatrixKinds.end())
      why = "its kind " + std::to_string(kind) + " is none that is read";
    if (why.empty() && (kind == kHdMatrixAddedMass || kind == kHdMatrixPotentialDamping)) {
      const int r = hdInt(hdWord(record, nw, HdMatrix::kResultReference));
      float frequency = 0.0f;
      if (!hdReferenceValue(r, HdResultReference::kFrequencyCode, frequency))
        why = "its result reference " + std::to_string(r) + " gives no frequency";
    }
    if (!why.empty()) pass(kHdMatrix, refs, std::move(why));
    return true;
  });

  // Scatter diagrams are read by their numbers from 1 up to the first
  // without its part 1.
  std::int64_t diagram = 1;
  while (hdRead(kHdScatter, std::array<int, 2>{static_cast<int>(diagram), 1}).found) ++diagram;
  hdForEachRecord(kHdScatter, [&](std::span<const float>, int, const std::vector<std::int64_t>& refs, int) {
    if (refs.front() == diagram) pass(kHdScatter, refs, "its diagram has no part 1");
    if (refs.front() > diagram)
      pass(kHdScatter, refs, "scatter diagram " + std::to_string(diagram) + " before it has no part 1");
    return true;
  });

  if (passed.empty()) return;
  if (file.encoding != HdEncoding::DirectAccess)
    std::stable_sort(passed.begin(), passed.end(), [](const Passed& a, const Passed& b) { return a.line < b.line; });
  MSGPUT("The read passed over " + std::to_string(count) + (count == 1 ? " record" : " records") +
         " of the Results Interface File:");
  for (std::size_t k = 0; k < passed.size() && k < kListed; ++k) {
    const Passed& p = passed[k];
    const std::string at =
        p.line > 0 ? hdPlaceText(HdPlace{p.line, {}, {}}, file.encoding, false) + ", " : std::string();
    MSGPUT("  " + at + p.record + ": " + p.why);
  }
  if (passed.size() > kListed) MSGPUT("  and " + std::to_string(passed.size() - kListed) + " more");
  MSGUSE(kWarning);
}

}  // namespace liskavor
