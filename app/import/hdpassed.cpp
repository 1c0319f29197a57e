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
#include "app/import/rsrif2.h"
#include "app/import/rsrifb.h"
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

using Key = std::vector<std::int64_t>;

// The reference numbers of the records of group NAME that can be read.
std::set<Key> recordsOf(std::string_view name) {
  std::set<Key> keys;
  hdForEachRecord(name, [&](std::span<const float>, int, const Key& refs, int) {
    keys.insert(refs);
    return true;
  });
  return keys;
}

std::string recordText(std::string_view name, const Key& refs) {
  std::string record(name);
  for (std::size_t k = 0; k < refs.size(); ++k) record += (k == 0 ? " " : ", ") + std::to_string(refs[k]);
  return record;
}

// The first index from 1 on that HAS says no record for: where a read by
// an inner index stops.
template <typename Has>
std::int64_t firstMissing(Has has) {
  std::int64_t k = 1;
  while (has(k)) ++k;
  return k;
}

// Why a result of the first order, or a record its transfer reads by an
// inner index, is passed over though its condition and result reference
// are read: the wave directions the transfer takes end before its
// reference's, or a record of its inner index before it is missing
// (sections of a body, points, general responses and panels of a
// direction, read from index 1 up to the first without its record), or it
// is a panel pressure of the older name where one of the newer name is
// read.
class InnerIndexes {
 public:
  InnerIndexes(const std::map<int, int>& bodyOf, bool bodies) : bodyOf_(bodyOf), bodies_(bodies) {
    if (!bodies_) return;
    int status = 0;
    headings_ = rsHeadings(status);
    for (const RsHeading& h : headings_) {
      if (h.status != 0) {
        failed_ = h.failed;
        break;
      }
      for (const int r : h.refs) firstOf_.emplace(r, h.refs.front());
    }
  }

  // A result of group NAME of reference numbers REFS, of condition C and
  // first-order result reference R.
  std::string why(std::string_view name, const Key& refs, int c, int r) {
    if (!bodies_) return {};
    const auto first = firstOf_.find(r);
    if (first == firstOf_.end()) return directionsEnd();
    const int r0 = first->second;
    const auto ref = [&](std::size_t k) { return k < refs.size() ? refs[k] : 0; };
    if (name == kHdSectionalForce) {
      const auto body = bodyOf_.find(c);
      if (body != bodyOf_.end()) return section(body->second, ref(1), false);
    } else if (name == kHdFluidKinematics) {
      return point(ref(1), false);
    } else if (name == kHdGeneralResponse) {
      const std::int64_t gap = responseGap(c, r0);
      if (ref(1) >= gap) return missing(recordText(kHdGeneralResponse, {c, gap, r0}));
    } else if (name == kHdPanelPressure || name == kHdPanelPressureOld) {
      const std::int64_t gap = panelGap(c, r0);
      // Neither name is in the file: the record's own is named.
      if (ref(2) >= gap) return missing(recordText(name, {c, r0, gap}));
      if (name == kHdPanelPressureOld && panels_().contains(refs))
        return recordText(kHdPanelPressure, refs) + " is read in its place";
    }
    return {};
  }

  // Section K of BODY, a record of its own (OWN) or a result for it.
  std::string section(std::int64_t body, std::int64_t k, bool own) {
    auto [at, added] = sectionGaps_.try_emplace(body);
    if (added) at->second = firstMissing([&](std::int64_t i) { return sections_().contains(Key{body, i}); });
    if (k < at->second + (own ? 1 : 0)) return {};
    return missing(recordText(kHdSection, {body, at->second}));
  }

  // Point K, a record of its own (OWN) or a result in it.
  std::string point(std::int64_t k, bool own) {
    if (pointGap_ == 0) pointGap_ = firstMissing([&](std::int64_t i) { return points_().contains(Key{i}); });
    if (k < pointGap_ + (own ? 1 : 0)) return {};
    return missing(recordText(kHdFluidPoint, {pointGap_}));
  }

  // The wave directions end before those of every reference left.
  std::string directionsEnd() const {
    if (failed_ == 0) return {};
    return "WDRESREF " + std::to_string(failed_) + " before it has no frequency entry";
  }
  bool noneRead() const { return !bodies_ || headings_.empty() || headings_.front().status != 0; }

 private:
  static std::string missing(const std::string& record) { return record + " before it is not in the file"; }
  std::int64_t responseGap(int c, int r0) {
    auto [at, added] = responseGaps_.try_emplace({c, r0});
    if (added) at->second = firstMissing([&](std::int64_t k) { return responses_().contains(Key{c, k, r0}); });
    return at->second;
  }
  std::int64_t panelGap(int c, int r0) {
    auto [at, added] = panelGaps_.try_emplace({c, r0});
    if (added)
      at->second = firstMissing([&](std::int64_t k) {
        return panels_().contains(Key{c, r0, k}) || oldPanels_().contains(Key{c, r0, k});
      });
    return at->second;
  }

  // The records of a group, read when first asked for.
  struct Lazy {
    std::string_view name;
    std::optional<std::set<Key>> keys;
    const std::set<Key>& operator()() {
      if (!keys) keys = recordsOf(name);
      return *keys;
    }
  };

  const std::map<int, int>& bodyOf_;
  bool bodies_;
  std::vector<RsHeading> headings_;
  std::map<int, int> firstOf_;  // the first reference of each reference's direction
  int failed_ = 0;
  Lazy sections_{kHdSection, {}};
  Lazy points_{kHdFluidPoint, {}};
  Lazy responses_{kHdGeneralResponse, {}};
  Lazy panels_{kHdPanelPressure, {}};
  Lazy oldPanels_{kHdPanelPressureOld, {}};
  std::map<std::int64_t, std::int64_t> sectionGaps_;
  std::int64_t pointGap_ = 0;
  std::map<std::pair<int, int>, std::int64_t> responseGaps_;
  std::map<std::pair<int, int>, std::int64_t> panelGaps_;
};

// Why a second-order result of group NAME of condition C is passed over:
// its condition's second-order transfer ends before its group, or its
// result reference R gives no pair of wave directions (DIRECTIONS: whether
// each reference looked at does).
std::string secondOrderWhy(std::string_view name, const Key& refs, int c, int r, const std::map<int, Rif2End>& ends,
                           std::map<int, bool>& directions) {
  const auto at = ends.find(c);
  if (at == ends.end()) return {};
  const Rif2End& end = at->second;
  if (std::find(end.left.begin(), end.left.end(), name) != end.left.end()) {
    if (end.record.empty()) return "the " + std::string(end.at) + " group before it is not in the file";
    if (name == end.at && refs == end.record)
      return "its result reference " + std::to_string(r) + " is not of the second order";
    return recordText(end.at, end.record) + " before it ends the second-order read";
  }
  auto [known, added] = directions.try_emplace(r, true);
  if (added) {
    const HdRecord ref = hdRead(kHdResultReference, std::array<int, 1>{r});
    float a = 0.0f, b = 0.0f;
    known->second = !ref.found || rif2Pair(ref, HdResultReference::kDirectionCode, a, b);
  }
  if (known->second) return {};
  return "its result reference " + std::to_string(r) + " gives no wave directions";
}

}  // namespace

void hdSayPassedOver(std::span<const std::vector<int>> bodies) {
  const HdFileRecords& file = hdfilerecords();
  if (!file.interfaceFile) return;
  // The body of every condition the file gives.
  std::map<int, int> bodyOf;
  hdForEachRecord(kHdBodyCondition, [&](std::span<const float> record, int nw, const Key& refs, int) {
    bodyOf.emplace(static_cast<int>(refs.front()), hdInt(hdWord(record, nw, HdBodyCondition::kBody)));
    return true;
  });
  std::set<int> read;
  std::set<int> first;
  std::set<int> readBodies;
  for (const std::vector<int>& conditions : bodies) {
    read.insert(conditions.begin(), conditions.end());
    if (!conditions.empty()) first.insert(conditions.front());
    for (const int c : conditions) readBodies.insert(bodyOf[c]);
  }

  std::map<int, bool> firstOrder;
  const auto firstOrderReference = [&](int r) {
    const auto [at, added] = firstOrder.try_emplace(r);
    if (added) at->second = isFirstOrderReference(r);
    return at->second;
  };
  std::vector<Passed> passed;
  const auto pass = [&](std::string_view name, const Key& refs, std::string why) {
    passed.push_back({hdLineOf(name, refs), recordText(name, refs), std::move(why)});
  };
  // Why the records of condition C are passed over: none when they are
  // read (or the read names the condition itself).
  const auto conditionWhy = [&](int c, bool firstOnly) -> std::string {
    if (!bodyOf.contains(c)) return "its condition " + std::to_string(c) + " has no WBODCON record";
    if (firstOnly && read.contains(c) && !first.contains(c))
      return "its condition " + std::to_string(c) + " is not the first of its body";
    return {};
  };

  const auto noFirstOrder = [](int r) {
    return "its result reference " + std::to_string(r) + " gives no direction and frequency of the first order";
  };
  InnerIndexes inner(bodyOf, !bodies.empty());
  const std::map<int, Rif2End> ends = rif2Ends(read);
  std::map<int, bool> directions;
  for (const ConditionGroup& g : kConditionGroups) {
    hdForEachRecord(g.name, [&](std::span<const float> record, int nw, const Key& refs, int) {
      const int c = hdInt(hdWord(record, nw, 2));
      std::string why = conditionWhy(c, g.name == kHdBody);
      if (why.empty() && g.order > 0 && read.contains(c)) {
        const int r = hdInt(hdWord(record, nw, referenceWord(g.name)));
        if (g.order == 2) {
          why = secondOrderWhy(g.name, refs, c, r, ends, directions);
        } else {
          why = firstOrderReference(r) ? inner.why(g.name, refs, c, r) : noFirstOrder(r);
        }
      }
      if (!why.empty()) pass(g.name, refs, std::move(why));
      return true;
    });
  }
  hdForEachRecord(kHdFluidKinematics, [&](std::span<const float> record, int nw, const Key& refs, int) {
    const int r = hdInt(hdWord(record, nw, referenceWord(kHdFluidKinematics)));
    const std::string why = firstOrderReference(r) ? inner.why(kHdFluidKinematics, refs, 0, r) : noFirstOrder(r);
    if (!why.empty()) pass(kHdFluidKinematics, refs, why);
    return true;
  });
  // The records of the inner indexes themselves: sections of the bodies
  // read, and points, up to the first missing; sections of a body that no
  // condition gives (those of the conditions the read does not reach it
  // names itself); points where the file has no fluid kinematics to
  // read at them, which are made only with those.
  hdForEachRecord(kHdSection, [&](std::span<const float>, int, const Key& refs, int) {
    const int body = static_cast<int>(refs.front());
    std::string why;
    if (readBodies.contains(body)) {
      why = inner.section(body, refs.back(), true);
    } else if (std::none_of(bodyOf.begin(), bodyOf.end(), [&](const auto& b) { return b.second == body; })) {
      why = "no WBODCON record gives its body " + std::to_string(body);
    }
    if (!why.empty()) pass(kHdSection, refs, why);
    return true;
  });
  if (!bodies.empty()) {
    const bool kinematics = hdCount(kHdFluidKinematics) > 0 || hdCount(kHdPanelPressureOld) > 0;
    hdForEachRecord(kHdFluidPoint, [&](std::span<const float>, int, const Key& refs, int) {
      const std::string why = !kinematics     ? "the file has no WFLUIDKN records"
                              : inner.noneRead() ? inner.directionsEnd()
                                                 : inner.point(refs.front(), true);
      if (!why.empty()) pass(kHdFluidPoint, refs, why);
      return true;
    });
  }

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
    if (why.empty() && std::find(kHdMatrixKinds.begin(), kHdMatrixKinds.end(), kind) == kHdMatrixKinds.end())
      why = "its kind " + std::to_string(kind) + " is none that is read";
    if (why.empty() && hdMatrixByFrequency(kind)) {
      const int r = hdInt(hdWord(record, nw, HdMatrix::kResultReference));
      float frequency = 0.0f;
      if (!hdReferenceValue(r, HdResultReference::kFrequencyCode, frequency))
        why = "its result reference " + std::to_string(r) + " gives no frequency";
    }
    if (!why.empty()) pass(kHdMatrix, refs, std::move(why));
    return true;
  });

  // Scatter diagrams are read by their numbers from 1 up to the first
  // without its part 1, and the parts of each from 1 on until they hold
  // its cells or one is missing. (A diagram of other than three columns,
  // or of a count of cells below 0, is passed over whole with a message of
  // its own.)
  std::int64_t diagram = 1;
  while (hdRead(kHdScatter, std::array<int, 2>{static_cast<int>(diagram), 1}).found) ++diagram;
  struct Reading {
    bool cells = false;        // read by its cells
    std::int64_t values = 0;   // still to read
    std::int64_t next = 2;     // the part read next
    std::string why;           // why the parts after the last read are not
  };
  std::map<std::int64_t, Reading> reading;
  hdForEachRecord(kHdScatter, [&](std::span<const float> record, int nw, const std::vector<std::int64_t>& refs, int) {
    const std::int64_t number = refs.front();
    const std::int64_t part = refs.back();
    if (number >= diagram) {
      pass(kHdScatter, refs,
           number == diagram ? "its diagram has no part 1"
                             : "scatter diagram " + std::to_string(diagram) + " before it has no part 1");
      return true;
    }
    Reading& d = reading[number];
    const std::int64_t held = std::max(nw - HdScatter::kHeaderWords, 0);
    const auto readPart = [&]() {
      d.values -= held;
      d.next = part + 1;
      if (d.values <= 0) d.why = "the cells of its diagram end in part " + std::to_string(part);
    };
    if (part == 1) {
      const std::int64_t cells = hdInt(hdWord(record, nw, HdScatter::kCells));
      if (hdInt(hdWord(record, nw, HdScatter::kColumns)) != HdScatter::kCellValues || cells < 0) return true;
      d.cells = true;
      d.values = cells * HdScatter::kCellValues;
      readPart();
      return true;
    }
    if (!d.cells) return true;
    if (d.why.empty() && part != d.next)
      d.why = "part " + std::to_string(d.next) + " of its diagram is not in the file";
    if (d.why.empty()) {
      readPart();
    } else {
      pass(kHdScatter, refs, d.why);
    }
    return true;
  });

  // Scatter diagrams stored for no direction, in the order read.
  std::vector<Passed> undirected;
  for (const HdUndirectedDiagram& d : file.undirected) {
    const Key refs{d.number, 1};
    undirected.push_back({hdLineOf(kHdScatter, refs), recordText(kHdScatter, refs) + " (" + d.name + ")",
                          "WDRESREF " + std::to_string(d.reference) +
                              (d.found ? " gives no wave direction" : " is not in the file")});
  }

  if (passed.empty() && undirected.empty()) return;
  const auto list = [&](const std::vector<Passed>& records) {
    for (std::size_t k = 0; k < records.size() && k < kListed; ++k) {
      const Passed& p = records[k];
      const std::string at =
          p.line > 0 ? hdPlaceText(HdPlace{p.line, {}, {}}, file.encoding, false) + ", " : std::string();
      MSGPUT("  " + at + p.record + ": " + p.why);
    }
    if (records.size() > kListed) MSGPUT("  and " + std::to_string(records.size() - kListed) + " more");
  };
  if (!passed.empty()) {
    if (file.encoding != HdEncoding::DirectAccess)
      std::stable_sort(passed.begin(), passed.end(), [](const Passed& a, const Passed& b) { return a.line < b.line; });
    MSGPUT("The read passed over " + std::to_string(passed.size()) + (passed.size() == 1 ? " record" : " records") +
           " of the Results Interface File:");
    list(passed);
  }
  if (!undirected.empty()) {
    const std::string diagrams =
        std::to_string(undirected.size()) + (undirected.size() == 1 ? " scatter diagram" : " scatter diagrams");
    if (passed.empty()) {
      MSGPUT("The read stored " + diagrams + " of the Results Interface File");
      MSGPUT("without a wave direction:");
    } else {
      MSGPUT("It stored " + diagrams + " without a wave direction:");
    }
    list(undirected);
  }
  MSGUSE(kWarning);
}

}  // namespace liskavor
