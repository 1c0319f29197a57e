#include "app/import/hdcheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

#include "app/import/hdread.h"
#include "app/import/hdrecords.h"
#include "app/rsaccess.h"
#include "app/rsfwd.h"
#include "foundation/messag.h"
#include "interface_file/rif.h"
#include "platform/ftext.h"

namespace liskavor {

namespace {

constexpr int kRefusal = 2;

HdFileRecords gFileRecords;

std::string referencesText(const std::vector<std::int64_t>& refs) {
  std::string t;
  for (std::int64_t r : refs) t += (t.empty() ? "" : ", ") + std::to_string(r);
  return t;
}

// A number as the shortest text that reads back as it.
std::string numberText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  std::array<char, 32> buf{};
  const auto [end, ec] = std::abs(value) <= std::numeric_limits<float>::max()
                             ? std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<float>(value))
                             : std::to_chars(buf.data(), buf.data() + buf.size(), value);
  return ec == std::errc() ? std::string(buf.data(), end) : std::string("?");
}

// Why a value is none that a 4-byte word holds: the end of the line that
// names it, and a line after it (empty: none).
std::pair<std::string, std::string> beyondText(double value) {
  if (std::isnan(value)) return {", which is no number.", ""};
  if (std::isinf(value)) return {", which is no finite number.", ""};
  return {",", "past the largest 4-byte real, " + numberText(std::numeric_limits<float>::max()) + "."};
}

// Components of a result record as the transfer reads them: from word
// FIRST on, in pairs when the flag word FLAG (0: none) is not 0.
std::int64_t componentWords(std::span<const float> record, int nw, int flag, int first, int components) {
  const bool complex = flag > 0 && hdWord(record, nw, flag) != 0.0f;
  return first - 1 + static_cast<std::int64_t>(components) * (complex ? 2 : 1);
}

// Whether records of group NAME are text records (DATE, TEXT, or of kind 4).
bool textRecord(std::string_view name) {
  if (ftEqual(name, kHdDate) || ftEqual(name, kHdText)) return true;
  int ind = 0, nref = 0, irec = 0, status = 0;
  FDGI73(rifName8(name), ind, nref, irec, status);
  return irec == 4;
}

// The wave directions the transfer takes from a result reference of NW
// words, each with its word: the value of its first entry of the direction
// code, a heading of first order or a pair of directions of second order.
std::vector<std::pair<int, float>> referenceDirections(std::span<const float> record, int nw) {
  const int order = hdInt(hdWord(record, nw, HdResultReference::kOrder));
  if (order != 1 && order != 2) return {};
  const int per = order == 1 ? HdResultReference::kFirstOrderEntryWords : HdResultReference::kSecondOrderEntryWords;
  const int m = hdInt(hdWord(record, nw, HdResultReference::kEntries));
  for (int e = 0; e < m; ++e) {
    const int w = HdResultReference::kFirstEntry + per * e;
    if (w + per - 1 > nw) break;
    if (hdInt(hdWord(record, nw, w)) != HdResultReference::kDirectionCode) continue;
    if (order == 1) return {{w + 2, hdWord(record, nw, w + 2)}};
    return {{w + 2, hdWord(record, nw, w + 2)}, {w + 4, hdWord(record, nw, w + 4)}};
  }
  return {};
}

// A direction of RADIANS in degrees as the model keys it, to the
// hundredth ("90", "-90", "5.63").
std::string degreesText(float radians) {
  const int key = rsFwdKey(radians * kHdRadToDeg);
  const int hundredths = key - rsFwdKey(0.0f);
  std::string text = (hundredths < 0 ? "-" : "") + std::to_string(std::abs(hundredths) / 100);
  const int rest = std::abs(hundredths) % 100;
  if (rest != 0) text += (rest % 10 == 0 ? "." + std::to_string(rest / 10) : (rest < 10 ? ".0" : ".") + std::to_string(rest));
  return text;
}

// The words of a result record that its layout uses, other than its
// result reference (word SKIP), as one 64-bit digest (FNV-1a of the
// values, -0 taken as 0).
std::uint64_t resultDigest(std::span<const float> record, std::int64_t used, int skip) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::int64_t k = 2; k <= used && k <= static_cast<std::int64_t>(record.size()); ++k) {
    if (k == skip) continue;
    float v = record[static_cast<std::size_t>(k - 1)];
    if (v == 0.0f) v = 0.0f;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int b = 0; b < 4; ++b) {
      h ^= (bits >> (8 * b)) & 0xffu;
      h *= 1099511628211ull;
    }
  }
  return h;
}

// The reference numbers of the kinds that the transfer reads by a result
// reference: from word 2 on, as many as the kind has.
int resultReferences(std::string_view name) {
  for (const HdDeclaration& d : kHdDeclarations)
    if (ftEqual(d.name, name)) return d.nref;
  return 0;
}

}  // namespace

// The model keys a direction by its hundredths of a degree plus 36000
// (rsFwdKey), a key made for directions of one turn either way; it offers
// the direction in its lists to six digits, and
// finds a variable's results by the direction chosen, within TOLER DIR DEG
// (0.005 degrees unless set otherwise) of their own, which it holds as a
// 4-byte real of radians. A direction of 10000 degrees or more is offered
// to the tenth only, past that tolerance (a heading of 1000 radians,
// 57295.8 degrees, is listed, but its results are at no direction
// offered); from 65536 degrees on the 4-byte real no longer holds it
// within the tolerance; the key leaves the 4-byte integers past 21
// million degrees; and a heading of 5.9e36 radians or more has no degrees
// at all. Within a turn the real holds a direction to 3e-5 degrees, and no
// file holds one past it: a direction must lie within one turn, its key
// from 0 to 72000, -360 to 360 degrees to the hundredth.
bool hdDirectionFiled(float degrees) {
  constexpr float kTurn = 360.0f;
  constexpr int kHighestKey = 72000;
  if (!std::isfinite(degrees) || std::fabs(degrees) > 2.0f * kTurn) return false;
  const int key = rsFwdKey(degrees);
  return key >= 0 && key <= kHighestKey;
}

std::int64_t hdWordsNeeded(std::string_view name, std::span<const float> record, int nw, std::int64_t& entries,
                           std::int64_t& per) {
  entries = -1;
  per = 0;
  const auto is = [&](std::string_view type) { return ftEqual(name, type); };
  // A count of entries (word 4 of both) and the words of each.
  const auto counted = [&](std::int64_t words) {
    per = words;
    if (per == 0 || nw < HdBodyCondition::kEntries) return std::int64_t{HdBodyCondition::kEntries};
    entries = hdInt(hdWord(record, nw, HdBodyCondition::kEntries));
    return HdBodyCondition::kEntries + per * std::max<std::int64_t>(entries, 0);
  };
  if (is(kHdGlobalDefinitions)) {
    // The depth is read only when the flag before it says it is given.
    return hdWord(record, nw, HdGlobalDefinitions::kDepthFlag) != 0.0f ? HdGlobalDefinitions::kDepth
                                                                         : HdGlobalDefinitions::kDepthFlag;
  }
  if (is(kHdBodyCondition)) return counted(HdBodyCondition::kEntryWords);
  if (is(kHdResultReference)) {
    const int order = hdInt(hdWord(record, nw, HdResultReference::kOrder));
    return counted(order == 1   ? HdResultReference::kFirstOrderEntryWords
                   : order == 2 ? HdResultReference::kSecondOrderEntryWords
                                : 0);
  }
  if (is(kHdBody)) return HdBody::kWords;
  if (is(kHdSection)) return HdSection::kNumber;
  if (is(kHdSectionalForce))
    return componentWords(record, nw, HdSectionalForce::kComplexFlag, HdSectionalForce::kFirstValue,
                          HdSectionalForce::kComponents);
  if (is(kHdExcitationForce) || is(kHdMotion))
    return componentWords(record, nw, HdFirstOrderResult::kComplexFlag, HdFirstOrderResult::kFirstValue,
                          HdFirstOrderResult::kComponents);
  if (is(kHdHorizontalDrift)) return HdHorizontalDrift::kWords;
  if (is(kHdMeanDrift)) return HdMeanDrift::kWords;
  if (is(kHdFluidPoint)) return HdFluidPoint::kWords;
  if (is(kHdFluidKinematics))
    return componentWords(record, nw, HdFluidKinematics::kComplexFlag, HdFluidKinematics::kFirstValue,
                          HdFluidKinematics::kComponents);
  if (is(kHdGeneralResponse))
    return componentWords(record, nw, HdGeneralResponse::kComplexFlag, HdGeneralResponse::kValue, 1);
  if (is(kHdPanelPressure) || is(kHdPanelPressureOld)) return HdPanelPressure::kWords;
  if (is(kHdMatrix)) return HdMatrix::kWords;
  if (is(kHdScatter)) return HdScatter::kHeaderWords;
  if (is(kHdForceDifference) || is(kHdForceSum) || is(kHdMotionDifference) || is(kHdMotionSum))
    return HdSecondOrderResult::kWords;
  return 0;
}

bool HdRecordCheck::add(std::string_view name, std::span<const float> record, int nw, const HdPlace& place) {
  const std::string group(ftTrimmed(name));
  const auto refuse = [&](HdRecordFault::Kind kind) {
    fault_.kind = kind;
    fault_.place = place;
    fault_.name = group;
    return false;
  };
  if (nw <= 0) {
    fault_.given = nw;
    return refuse(HdRecordFault::Kind::Empty);
  }
  nw = std::min(nw, static_cast<int>(record.size()));
  // The words of a text record hold characters, whatever real their bits
  // would make.
  const int numbers = textRecord(name) ? 0 : nw;
  for (int k = 1; k <= numbers; ++k) {
    const float v = record[static_cast<std::size_t>(k - 1)];
    if (std::isfinite(v)) continue;
    fault_.value = v;
    fault_.word = k;
    return refuse(HdRecordFault::Kind::Value);
  }
  std::int64_t entries = 0;
  std::int64_t per = 0;
  const std::int64_t needed = hdWordsNeeded(name, record, nw, entries, per);
  if (entries < 0 && per > 0 && nw >= HdBodyCondition::kEntries) {
    fault_.given = entries;
    return refuse(HdRecordFault::Kind::Entries);
  }
  if (nw < needed) {
    fault_.held = nw;
    if (entries >= 0) {
      fault_.given = entries;
      fault_.per = per;
      return refuse(HdRecordFault::Kind::Entries);
    }
    fault_.given = nw;
    fault_.per = needed;
    return refuse(HdRecordFault::Kind::Words);
  }
  // The quantities that a speed is divided by (as a Froude number).
  const auto positive = [&](int word, std::string_view what) {
    const float v = hdWord(record, nw, word);
    if (v > 0.0f) return true;
    fault_.value = v;
    fault_.what = what;
    return refuse(HdRecordFault::Kind::NotPositive);
  };
  if (group == kHdGlobalDefinitions) {
    if (!positive(HdGlobalDefinitions::kGravity, "acceleration of gravity")) return false;
    if (!positive(HdGlobalDefinitions::kDensity, "water density")) return false;
    // The read takes the first record; another one must agree with it in
    // the words the layout uses (the depth only when its flag is set).
    std::vector<float> used(record.begin() + 1, record.begin() + needed);
    if (!globals_) {
      globals_.emplace(place, std::move(used));
    } else if (used != globals_->second) {
      fault_.earlier = globals_->first;
      return refuse(HdRecordFault::Kind::Repeated);
    }
  }
  if (group == kHdBody && !positive(HdBody::kFirstParameter, "characteristic length")) return false;
  if (group == kHdResultReference) {
    for (const auto& [word, radians] : referenceDirections(record, nw)) {
      if (hdDirectionFiled(radians * kHdRadToDeg)) continue;
      fault_.value = radians;
      fault_.word = word;
      return refuse(HdRecordFault::Kind::Direction);
    }
    float frequency = 0.0f;
    const std::int64_t ref = hdInt(hdWord(record, nw, HdResultReference::kReference));
    std::optional<float>& given = references_[ref];
    given.reset();
    if (hdEntryValue(record, nw, HdResultReference::kFrequencyCode, frequency)) given = frequency;
    // A reference of first order as the transfer takes its results: two
    // entries, a heading and a frequency, in either order.
    const int first = HdResultReference::kFirstEntry;
    const int second = first + HdResultReference::kFirstOrderEntryWords;
    if (hdInt(hdWord(record, nw, HdResultReference::kOrder)) == 1 &&
        hdInt(hdWord(record, nw, HdResultReference::kEntries)) == 2) {
      const int code = hdInt(hdWord(record, nw, first));
      const int other = hdInt(hdWord(record, nw, second));
      const bool headingFirst = code == HdResultReference::kDirectionCode && other == HdResultReference::kFrequencyCode;
      if (headingFirst || (code == HdResultReference::kFrequencyCode && other == HdResultReference::kDirectionCode)) {
        const int h = headingFirst ? first : second;
        const int f = headingFirst ? second : first;
        FirstOrder fo{place, ref, hdInt(hdWord(record, nw, h + 1)), hdWord(record, nw, h + 2),
                      hdInt(hdWord(record, nw, f + 1)), hdWord(record, nw, f + 2)};
        fo.place.name = group;
        firstOrder_.push_back(std::move(fo));
      }
    }
    return true;
  }
  if (group == kHdMatrix) {
    const int kind = hdInt(hdWord(record, nw, HdMatrix::kKind));
    if (std::find(kHdMatrixKinds.begin(), kHdMatrixKinds.end(), kind) == kHdMatrixKinds.end()) return true;
    Matrix m{place, hdInt(hdWord(record, nw, HdMatrix::kRowCondition)),
             hdInt(hdWord(record, nw, HdMatrix::kColumnCondition)), kind,
             hdInt(hdWord(record, nw, HdMatrix::kResultReference)),
             std::vector<float>(record.begin() + HdMatrix::kFirstTerm - 1,
                                record.begin() + HdMatrix::kFirstTerm - 1 + HdMatrix::kTerms)};
    m.place.name = group;
    // A running number repeated with other values is refused as such.
    matrices_.try_emplace(hdInt(hdWord(record, nw, HdMatrix::kRunning)), std::move(m));
    return true;
  }
  if (group == kHdScatter) {
    Diagram& d = diagrams_[hdInt(hdWord(record, nw, HdScatter::kDiagram))];
    const std::int64_t part = hdInt(hdWord(record, nw, HdScatter::kPart));
    Part& p = d.parts[part];
    p.place = place;
    p.place.name = group;
    p.values.assign(record.begin() + std::min(nw, HdScatter::kHeaderWords), record.begin() + nw);
    if (part == 1) {
      d.first = p.place;
      d.cells = hdInt(hdWord(record, nw, HdScatter::kCells));
      d.columns = hdInt(hdWord(record, nw, HdScatter::kColumns));
      d.kind = hdInt(hdWord(record, nw, HdScatter::kKind));
      // A diagram whose direction no result reference gives is read
      // without one, and named at the read's end.
    }
    return true;
  }
  for (std::size_t i = 0; i < kHdResultRecords.size(); ++i) {
    const HdResultRecordType& t = kHdResultRecords[i];
    if (group != t.name) continue;
    const std::int64_t ref = hdInt(hdWord(record, nw, t.referenceWord));
    if (!references_.contains(ref)) waiting_.push_back({place, group, ref});
    Result r{i, {}, place.at, resultDigest(record, needed, t.referenceWord)};
    const int nref = std::min(resultReferences(group), 3);
    for (int k = 0; k < nref; ++k) r.refs[static_cast<std::size_t>(k)] = hdInt(hdWord(record, nw, 2 + k));
    results_.push_back(r);
  }
  return true;
}

bool HdRecordCheck::finish() {
  for (const Waiting& w : waiting_) {
    if (references_.contains(w.ref)) continue;
    if (fault_.kind != HdRecordFault::Kind::None) {
      ++fault_.others;
      continue;
    }
    fault_.kind = HdRecordFault::Kind::NoResultReference;
    fault_.place = w.place;
    fault_.name = w.name;
    fault_.refs = {w.ref};
    fault_.what = "which no WDRESREF record of the file gives:";
  }
  if (fault_.kind != HdRecordFault::Kind::None) return false;
  // The transfer reads a diagram's cells from part 1 on, part after part,
  // until it has as many as part 1 gives or a part is missing: values
  // after them are passed over. One of other than three columns is
  // refused with its own message by the transfer.
  for (const auto& [number, d] : diagrams_) {
    if (d.first.name.empty() || d.columns != HdScatter::kCellValues) continue;
    std::int64_t held = 0;
    std::int64_t part = 1;
    for (auto it = d.parts.find(part); it != d.parts.end(); it = d.parts.find(++part))
      held += static_cast<std::int64_t>(it->second.values.size());
    if (held < d.cells * HdScatter::kCellValues) {
      fault_.kind = HdRecordFault::Kind::ScatterCells;
      fault_.place = d.first;
      fault_.name = std::string(kHdScatter);
      fault_.refs = {number};
      fault_.given = d.cells;
      fault_.per = HdScatter::kCellValues;
      fault_.held = held;
      fault_.gap = d.parts.rbegin()->first > part ? part : 0;
      return false;
    }
    if (negativeCell(number, d)) return false;
  }
  // Read once, for the three checks by frequency: each reading of a
  // setting is a visit to the common directory, which the model file
  // counts.
  const float tolerance = rsTolerances().frequency;
  return !contradictingReferences(tolerance) && !resultGivenTwice(tolerance) && !conflictingMatrices(tolerance);
}

// A diagram of numbers of occurrences makes each cell's probability its
// number over their total: a number below 0 would make probabilities below
// 0 or above 1. A diagram of probabilities gives them as they are: one
// below 0, which no command takes, would be stored and make every
// long-term response over it fail. The cells are read from part 1 on as
// the transfer reads them.
bool HdRecordCheck::negativeCell(std::int64_t number, const Diagram& d) {
  const std::int64_t values = d.cells * HdScatter::kCellValues;
  std::int64_t taken = 0;
  for (auto it = d.parts.find(1); it != d.parts.end() && taken < values; it = d.parts.find(it->first + 1)) {
    const std::vector<float>& v = it->second.values;
    for (std::size_t k = 0; k < v.size() && taken < values; ++k, ++taken) {
      if (taken % HdScatter::kCellValues != HdScatter::kCellValues - 1 || !(v[k] < 0.0f)) continue;
      fault_.kind = d.kind == HdScatter::kOccurrencesKind ? HdRecordFault::Kind::NegativeOccurrence
                                                          : HdRecordFault::Kind::NegativeProbability;
      fault_.place = it->second.place;
      fault_.name = std::string(kHdScatter);
      fault_.refs = {number};
      fault_.given = taken / HdScatter::kCellValues + 1;
      fault_.value = v[k];
      fault_.word = HdScatter::kFirstCell + static_cast<int>(k);
      return true;
    }
  }
  return false;
}

// The transfer files a body's results by heading, each heading's by its
// identifying number, and takes a frequency from each reference as it is
// given: two references that give one identifying number (of a heading,
// or of a frequency) values the model tells apart, or two numbers to one
// heading, contradict each other. The transfer would file the results of
// one heading under another, or one heading's results over another's,
// without a word. (Two numbers of headings that differ, however little,
// are two headings; the transfer folds those within TOLER DIR DEG into
// one as it always did.) References are taken in the order read, the
// first of two named with the second.
bool HdRecordCheck::contradictingReferences(float tolerance) {
  std::map<int, const FirstOrder*> headings;       // by number
  std::map<float, const FirstOrder*> headingValues;  // by value
  std::map<int, const FirstOrder*> frequencies;    // by number
  const auto refuse = [&](HdRecordFault::Kind kind, const FirstOrder& earlier, const FirstOrder& later,
                          std::string what) {
    fault_.kind = kind;
    fault_.place = later.place;
    fault_.earlier = earlier.place;
    fault_.name = std::string(kHdResultReference);
    fault_.what = std::move(what);
    return true;
  };
  for (const FirstOrder& r : firstOrder_) {
    const int key = rsFwdKey(r.heading * kHdRadToDeg);
    const auto [number, newNumber] = headings.try_emplace(r.headingNumber, &r);
    if (!newNumber && rsFwdKey(number->second->heading * kHdRadToDeg) != key)
      return refuse(HdRecordFault::Kind::ReferenceNumber, *number->second, r,
                    "heading number " + std::to_string(r.headingNumber) + " as " +
                        degreesText(number->second->heading) + " and as " + degreesText(r.heading) + " degrees");
    const auto [heading, newHeading] = headingValues.try_emplace(r.heading == 0.0f ? 0.0f : r.heading, &r);
    if (!newHeading && heading->second->headingNumber != r.headingNumber)
      return refuse(HdRecordFault::Kind::ReferenceNumbers, *heading->second, r,
                    "the heading of " + degreesText(r.heading) + " degrees the numbers " +
                        std::to_string(heading->second->headingNumber) + " and " + std::to_string(r.headingNumber));
    const auto [frequency, newFrequency] = frequencies.try_emplace(r.frequencyNumber, &r);
    if (!newFrequency && !(std::fabs(frequency->second->frequency - r.frequency) <= tolerance))
      return refuse(HdRecordFault::Kind::ReferenceNumber, *frequency->second, r,
                    "frequency number " + std::to_string(r.frequencyNumber) + " as " +
                        numberText(frequency->second->frequency) + " and as " + numberText(r.frequency) + " rad/s");
  }
  return false;
}

// Two references of one heading whose frequencies lie within TOLERANCE FR
// of each other give the transfer one frequency twice: the results of one
// kind at both (of one condition, section, point, response or panel) are
// listed as two values at that frequency, and a search by frequency finds
// the one or the other. Results that agree change nothing; two that hold
// other values are refused naming both, as a WAMIT file's two lines of
// one period and heading are.
bool HdRecordCheck::resultGivenTwice(float tolerance) {
  // The references of each heading by frequency; each one that another
  // lies within the tolerance of (from the lowest on) gets the first of
  // them as its group.
  std::map<int, std::vector<const FirstOrder*>> byHeading;
  for (const FirstOrder& r : firstOrder_) byHeading[r.headingNumber].push_back(&r);
  std::map<std::int64_t, const FirstOrder*> group;  // by reference
  for (auto& [number, refs] : byHeading) {
    std::stable_sort(refs.begin(), refs.end(),
                     [](const FirstOrder* a, const FirstOrder* b) { return a->frequency < b->frequency; });
    for (std::size_t i = 0; i < refs.size();) {
      std::size_t j = i + 1;
      while (j < refs.size() && refs[j]->frequency - refs[i]->frequency <= tolerance) ++j;
      if (j - i > 1)
        for (std::size_t k = i; k < j; ++k) group.emplace(refs[k]->ref, refs[i]);
      i = j;
    }
  }
  if (group.empty()) return false;
  std::map<std::tuple<std::size_t, std::array<std::int64_t, 3>, std::int64_t>, const Result*> seen;
  for (const Result& r : results_) {
    const int word = kHdResultRecords[r.type].referenceWord;
    const auto slot = static_cast<std::size_t>(word - 2);
    const auto it = group.find(r.refs[slot]);
    if (it == group.end()) continue;
    std::array<std::int64_t, 3> others = r.refs;
    others[slot] = 0;
    const auto [first, added] = seen.try_emplace({r.type, others, it->second->ref}, &r);
    if (added || first->second->digest == r.digest) continue;
    fault_.kind = HdRecordFault::Kind::ResultTwice;
    fault_.place = resultPlace(r);
    fault_.earlier = resultPlace(*first->second);
    fault_.name = std::string(kHdResultRecords[r.type].name);
    fault_.what = degreesText(it->second->heading) + " degrees and " + numberText(it->second->frequency) + " rad/s";
    return true;
  }
  return false;
}

HdPlace HdRecordCheck::resultPlace(const Result& r) const {
  const std::string name(kHdResultRecords[r.type].name);
  const int nref = std::clamp(resultReferences(name), 1, 3);
  return {r.at, name, std::vector<std::int64_t>(r.refs.begin(), r.refs.begin() + nref)};
}

// The read stores a matrix of a kind once for the two conditions of its
// rows and columns, and each frequency of a kind given by frequency: a
// record whose frequency lies within TOLERANCE FR of one stored earlier
// (in the order of running numbers) takes its place. Two such records
// with other terms give one matrix twice, and the earlier would be lost.
// Matrices after the first running number missing are not read.
bool HdRecordCheck::conflictingMatrices(float tolerance) {
  struct Stored {
    float frequency;
    const Matrix* matrix;
  };
  std::map<std::tuple<int, int, int>, std::vector<Stored>> stored;
  std::int64_t next = 1;
  for (const auto& [running, m] : matrices_) {
    if (running != next++) break;
    float frequency = 0.0f;
    if (hdMatrixByFrequency(m.kind)) {
      const auto given = references_.find(m.reference);
      if (given == references_.end() || !given->second) continue;  // passed over by the read
      frequency = *given->second;
    }
    std::vector<Stored>& kind = stored[{m.row, m.column, m.kind}];
    const auto same = std::find_if(kind.begin(), kind.end(),
                                   [&](const Stored& s) { return tolerance >= std::fabs(frequency - s.frequency); });
    if (same == kind.end()) {
      kind.push_back({frequency, &m});
      continue;
    }
    if (same->matrix->terms == m.terms) continue;
    fault_.kind = HdRecordFault::Kind::Conflicting;
    fault_.place = m.place;
    fault_.earlier = same->matrix->place;
    fault_.name = std::string(kHdMatrix);
    fault_.what = "of kind " + std::to_string(m.kind);
    if (hdMatrixByFrequency(m.kind))
      fault_.what += frequency == same->frequency
                         ? " at frequency " + numberText(frequency)
                         : " at frequencies " + numberText(same->frequency) + " and " + numberText(frequency);
    return true;
  }
  return false;
}

std::string hdPlaceText(const HdPlace& place, HdEncoding encoding, bool capital) {
  switch (encoding) {
    case HdEncoding::Formatted:
      return (capital ? "Line " : "line ") + std::to_string(place.at);
    case HdEncoding::Unformatted:
      return (capital ? "Record " : "record ") + std::to_string(place.at);
    case HdEncoding::DirectAccess:
      break;
  }
  return (capital ? "Record " : "") + place.name + (place.refs.empty() ? "" : " " + referencesText(place.refs));
}

void hdRefuseRecord(const std::string& file, const HdRecordFault& fault, HdEncoding encoding, int& status) {
  const bool direct = encoding == HdEncoding::DirectAccess;
  const std::string of = direct ? " of the Results Interface File" : " of the Result Interface File";
  const std::string at = hdPlaceText(fault.place, encoding, true);
  const std::string refs = fault.name + (fault.refs.empty() ? "" : " " + referencesText(fault.refs));
  const std::string its = "Its " + fault.name + " record ";
  const auto cannotRead = [&]() {
    MSGPUT(at + of + " cannot be read:");
    MSGPUT(file);
  };
  // Two records, the earlier first: by their group and references, or by
  // their lines (records) of a sequential file.
  const auto both = [&]() {
    return (direct ? "Records " + hdPlaceText(fault.earlier, encoding, false) + " and " +
                         hdPlaceText(fault.place, encoding, false)
                   : (encoding == HdEncoding::Formatted ? "Lines " : "Records ") + std::to_string(fault.earlier.at) +
                         " and " + std::to_string(fault.place.at)) +
           of;
  };
  const auto count = [](std::int64_t n, std::string_view one, std::string_view more) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : more);
  };
  switch (fault.kind) {
    case HdRecordFault::Kind::ZeroReference:
      cannotRead();
      MSGPUT("It gives " + fault.name + " the reference number" + (fault.refs.size() > 1 ? "s " : " ") +
             referencesText(fault.refs) + "; a reference number must be 1 or more.");
      break;
    case HdRecordFault::Kind::Repeated:
      if (direct && !fault.earlier.name.empty()) {
        MSGPUT("Records " + hdPlaceText(fault.earlier, encoding, false) + " and " +
               hdPlaceText(fault.place, encoding, false) + of);
        MSGPUT("hold other values:");
      } else if (fault.earlier.at > 0) {
        MSGPUT((encoding == HdEncoding::Formatted ? "Lines " : "Records ") + std::to_string(fault.earlier.at) +
               " and " + std::to_string(fault.place.at) + of + " hold other values for");
        MSGPUT(refs + ":");
      } else {
        MSGPUT(at + of + " holds other values for");
        MSGPUT(refs + " than an earlier record:");
      }
      MSGPUT(file);
      break;
    case HdRecordFault::Kind::NoResultReference:
      // A direct-access record is named by its group and references, which
      // leave no room for the rest on the line.
      if (direct) {
        MSGPUT(at + of);
        MSGPUT("holds " + fault.name + " for result reference " + referencesText(fault.refs) + ",");
      } else {
        MSGPUT(at + of + " holds " + fault.name + " for result reference " + referencesText(fault.refs) + ",");
      }
      MSGPUT(fault.what);
      MSGPUT(file);
      if (fault.others > 0)
        MSGPUT("So do " + std::to_string(fault.others) + " more of its records; none of them could be read.");
      break;
    case HdRecordFault::Kind::Conflicting:
      MSGPUT(both());
      MSGPUT("hold other values for one matrix " + fault.what + ":");
      MSGPUT(file);
      break;
    case HdRecordFault::Kind::TooLong:
      cannotRead();
      MSGPUT(its + "has " +
             (fault.given > kHdRecordWords ? std::to_string(fault.given)
                                           : "more than " + std::to_string(kHdRecordWords)) +
             " words; the limit is " + std::to_string(kHdRecordWords) + ".");
      break;
    case HdRecordFault::Kind::EndedBeforeCount:
      cannotRead();
      MSGPUT(its + "gives " + std::to_string(fault.given) + " words, but the next record");
      MSGPUT("begins after " + std::to_string(fault.held) + ": it is cut short.");
      break;
    case HdRecordFault::Kind::CutShort:
      cannotRead();
      MSGPUT(its + "gives " + std::to_string(fault.given) + " words; the file ends inside it:");
      MSGPUT("it is cut short.");
      break;
    case HdRecordFault::Kind::Entries:
      cannotRead();
      if (fault.given < 0) {
        MSGPUT(its + "gives " + std::to_string(fault.given) + " entries; a count must be 0 or more.");
        break;
      }
      MSGPUT(its + "gives " + count(fault.given, "entry", "entries") + " of " + std::to_string(fault.per) +
             " words, " + std::to_string(HdBodyCondition::kEntries + fault.per * fault.given) + " words in all,");
      MSGPUT("but holds " + std::to_string(fault.held) + ".");
      break;
    case HdRecordFault::Kind::Words:
      cannotRead();
      MSGPUT(its + "gives " + count(fault.given, "word", "words") + ",");
      MSGPUT("fewer than the " + std::to_string(fault.per) + " its layout needs.");
      break;
    case HdRecordFault::Kind::ScatterCells:
      cannotRead();
      MSGPUT(its + "gives scatter diagram " + referencesText(fault.refs) + " of " +
             count(fault.given, "cell", "cells") + " of " + std::to_string(fault.per) + " values,");
      MSGPUT(std::to_string(fault.per * fault.given) + " values in all, but " +
             (fault.gap > 0 ? "its parts 1 to " + std::to_string(fault.gap - 1) + " hold " + std::to_string(fault.held) +
                                  " and part " + std::to_string(fault.gap) + " is missing."
                            : "the diagram's parts hold " + std::to_string(fault.held) + "."));
      break;
    case HdRecordFault::Kind::Empty:
      cannotRead();
      MSGPUT(its + "gives " + std::to_string(fault.given) + " words;");
      MSGPUT("a record holds one word at least, its count.");
      break;
    case HdRecordFault::Kind::Value: {
      cannotRead();
      const auto [end, next] = beyondText(fault.value);
      MSGPUT((fault.word > 0 ? its + "holds " + numberText(fault.value) + " in word " + std::to_string(fault.word)
                             : "It holds " + numberText(fault.value) + " of a " + fault.name + " record") +
             end);
      if (!next.empty()) MSGPUT(next);
      break;
    }
    case HdRecordFault::Kind::NotPositive:
      cannotRead();
      MSGPUT(its + "gives the " + fault.what + " as " + numberText(fault.value) + ";");
      MSGPUT("it must be above 0.");
      break;
    case HdRecordFault::Kind::Direction:
      cannotRead();
      MSGPUT(its + "gives a wave direction of " + numberText(fault.value) + " radians;");
      MSGPUT("a direction must lie within one turn, from -360 to 360 degrees.");
      break;
    case HdRecordFault::Kind::NegativeOccurrence:
    case HdRecordFault::Kind::NegativeProbability: {
      const bool occurrences = fault.kind == HdRecordFault::Kind::NegativeOccurrence;
      cannotRead();
      MSGPUT(its + "gives " +
             (occurrences ? numberText(fault.value) + " occurrences" : "the probability " + numberText(fault.value)) +
             " in word " + std::to_string(fault.word) + ", for cell " + std::to_string(fault.given) + " of");
      MSGPUT("scatter diagram " + referencesText(fault.refs) + "; a " +
             (occurrences ? "number of occurrences" : "probability") + " must be 0 or more.");
      break;
    }
    case HdRecordFault::Kind::ReferenceNumber:
    case HdRecordFault::Kind::ReferenceNumbers:
      MSGPUT(both() + " give");
      MSGPUT(fault.what + ":");
      MSGPUT(file);
      break;
    case HdRecordFault::Kind::ResultTwice:
      if (direct) {
        MSGPUT(both());
        MSGPUT("hold other values for one heading and frequency, " + fault.what + ":");
      } else {
        MSGPUT(both() + " hold other values for");
        MSGPUT(fault.name + " at one heading and frequency, " + fault.what + ":");
      }
      MSGPUT(file);
      break;
    case HdRecordFault::Kind::GroupReferences:
      MSGPUT("Pointer table " + fault.name + of + " cannot be read:");
      MSGPUT(file);
      MSGPUT("Its header gives it " + count(fault.given, "reference number", "reference numbers") + "; a " +
             fault.name + " record has " + std::to_string(fault.per) + ".");
      break;
    case HdRecordFault::Kind::EntryPastUsed:
      cannotRead();
      MSGPUT("Its pointer-table entry lies past the " + fault.what + " entries in use that its table's");
      MSGPUT("header gives, where no read reaches it.");
      break;
    case HdRecordFault::Kind::RecordPastTable:
      cannotRead();
      MSGPUT("It lies at position " + std::to_string(fault.given) + ", which the word after its pointer table gives:");
      MSGPUT("the table is larger than the " + fault.what + " entries its header gives.");
      break;
    case HdRecordFault::Kind::EntryOutside:
      cannotRead();
      MSGPUT("Its pointer-table entry gives position " + std::to_string(fault.given) + ", outside the file.");
      break;
    case HdRecordFault::Kind::EntryBelowZero:
      cannotRead();
      MSGPUT("Its pointer-table entry holds " + std::to_string(fault.given) + ", which is no position in the file.");
      break;
    case HdRecordFault::Kind::OtherReferences:
      cannotRead();
      MSGPUT("Its pointer-table entry gives position " + std::to_string(fault.given) + ", but the record there");
      MSGPUT(fault.refs.empty()       ? "holds no reference numbers: it has " + count(fault.held, "word.", "words.")
             : fault.refs.size() == 1 ? "holds the reference number " + referencesText(fault.refs) + "."
                                      : "holds the reference numbers " + referencesText(fault.refs) + ".");
      break;
    case HdRecordFault::Kind::SharedPlace:
      MSGPUT("Records " + hdPlaceText(fault.earlier, encoding, false) + " and " +
             hdPlaceText(fault.place, encoding, false) + of);
      MSGPUT(fault.per == fault.given
                 ? "lie at one place, position " + std::to_string(fault.given) + ":"
                 : "lie one over the other, at positions " + std::to_string(fault.per) + " and " +
                       std::to_string(fault.given) + ":");
      MSGPUT(file);
      break;
    case HdRecordFault::Kind::None:
      break;
  }
  MSGUSE(kRefusal);
  status = -1;
}

HdFileRecords& hdfilerecords() { return gFileRecords; }

void hdFileRecordsReset() { gFileRecords = HdFileRecords{}; }

std::int64_t hdLineOf(std::string_view name, std::span<const std::int64_t> refs) {
  const HdFileRecords& f = hdfilerecords();
  const auto ref = [&](std::size_t k) { return k < refs.size() ? refs[k] : 0; };
  const auto it = f.lines.find({std::string(ftTrimmed(name)), ref(0), ref(1), ref(2)});
  return it == f.lines.end() ? 0 : it->second;
}

}  // namespace liskavor
