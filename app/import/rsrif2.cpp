/*
 * Transfers second-order forces and motions of one condition from the interface file to response
 * variables. For each record type RSRIF2 has GT2WDR list the direction pairs, creates six
 * component variables, reads the group once more through recordsOfPairs and stores one frequency
 * table per pair and component. The group readers share one pattern: rewound sets the group to its
 * start, nextRecord steps to the next record of the condition, and secondOrderReference fetches
 * the result reference that holds the frequencies and directions. GT2DIR does the same reading for
 * a single pair, and rif2Ends works out at which record type each condition comes to an end.
 */
#include "app/import/rsrif2.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/import/hdread.h"
#include "app/import/hdrecords.h"
#include "app/rsaccess.h"
#include "app/rstrc.h"
#include "app/rswork.h"
#include "database/rasett.h"
#include "database/rkfld.h"
#include "foundation/messag.h"
#include "interface_file/rif.h"

namespace liskavor {

namespace {

constexpr int kRefusal = 2;
constexpr int kLine = 72;
constexpr int kComponents = HdSecondOrderResult::kComponents;
constexpr float kRadToDeg = 180.0f / 3.1415927f;

// The stem followed by 1 to 6 is the variable's name, such as FRCDIF1. The six texts stand in the
// order of the component values in a record, so the two orders must change together.
struct SecondOrderType {
  std::string_view record;
  std::string_view stem;
  std::string_view type;
  std::array<std::string_view, kComponents> text;
};

// The order counts: RSRIF2 leaves at the first failing type without reaching those after it, and
// rif2Ends walks the same table to list the types left.
const std::array<SecondOrderType, 4> kTypes{{
    {kHdForceDifference, "FRCDIF", "EXCIT-FOR-DIF",
     {"2nd order excit. force at diff. freq. in x-direc.", "2nd order excit. force at diff. freq. in y-direc.",
      "2nd order excit. force at diff. freq. in z-direc.", "2nd order excit. moment at diff.freq. about x-axis",
      "2nd order excit. moment at diff.freq. about y-axis", "2nd order excit. moment at diff.freq. about z-axis"}},
    {kHdForceSum, "FRCSUM", "EXCIT-FOR-SUM",
     {"2nd order excit. force at sum freq. in x-direc.", "2nd order excit. force at sum freq. in y-direc.",
      "2nd order excit. force at sum freq. in z-direc.", "2nd order excit. moment at sum freq. about x-axis",
      "2nd order excit. moment at sum freq. about y-axis", "2nd order excit. moment at sum freq. about z-axis"}},
    {kHdMotionDifference, "MOTDIF", "MOTION-DIF",
     {"2nd order motion at diff. freq. in x-direc.", "2nd order motion at diff. freq. in y-direc.",
      "2nd order motion at diff. freq. in z-direc.", "2nd order ang. motion at diff.freq. about x-axis",
      "2nd order ang. motion at diff.freq. about y-axis", "2nd order ang. motion at diff.freq. about z-axis"}},
    {kHdMotionSum, "MOTSUM", "MOTION-SUM",
     {"2nd order motion at sum freq. in x-direc.", "2nd order motion at sum freq. in y-direc.",
      "2nd order motion at sum freq. in z-direc.", "2nd order ang. motion at sum freq. about x-axis",
      "2nd order ang. motion at sum freq. about y-axis", "2nd order ang. motion at sum freq. about z-axis"}},
}};

// The next record of TYPE of CONDITION in the group's sequence; false at
// the group's end or on an error (STATUS -1).
bool nextRecord(std::string_view type, int condition, std::vector<float>& record, int& nw, int& status) {
  // Records of other conditions are passed over here; word 2 of a record holds its condition.
  for (;;) {
    FixedText<8> name(type);
    int ierr = 0;
    GREC73(name.span(), nw, record, kHdRecordWords, ierr);
    if (ierr == kRifEndOfGroup) return false;
    if (ierr < 0) {
      status = -1;
      return false;
    }
    if (ierr != 0 && ierr != kRifTruncated) return false;
    // A truncated record is still used, so the word count is kept within what the buffer holds.
    nw = std::min(nw, kHdRecordWords);
    if (hdInt(hdWord(record, nw, 2)) == condition) return true;
  }
}

}  // namespace

bool rif2Pair(const HdRecord& ref, int code, float& a, float& b) {
  // Each entry has its code in its first word and the two values 2 and 4 words further on. The
  // first entry with the wanted code wins, and a and b keep their old values when there is none.
  // Directions come out in radians; the callers turn them into degrees.
  const int m = ref.integer(HdResultReference::kEntries);
  for (int e = 0; e < m; ++e) {
    const int w = HdResultReference::kFirstEntry + HdResultReference::kSecondOrderEntryWords * e;
    // The number of entries comes from the record itself, so one that claims more than the words
    // read ends the search here.
    if (w + 4 > ref.nw) return false;
    if (ref.integer(w) != code) continue;
    a = ref.word(w + 2);
    b = ref.word(w + 4);
    return true;
  }
  return false;
}

namespace {

// The second-order result reference of a record, checked for its order.
bool secondOrderReference(std::string_view type, const std::vector<float>& record, int nw, HdRecord& ref,
                          int& status) {
  // Word 3 of the record is the number of its result reference. The two ways to return false
  // differ in status: a missing reference leaves it alone and the callers go on to the next
  // record, while a reference of another order sets -1 and ends the reading.
  ref = hdRead(kHdResultReference, std::array<int, 1>{hdInt(hdWord(record, nw, 3))});
  if (!ref.found) return false;
  if (ref.integer(HdResultReference::kOrder) != 2) {
    MSGPUT("UIN file error: First order WDRESREF card");
    MSGPUT("referenced from second order response");
    MSGPUT("variable card:");
    MSGAPT(1, ftTrimmed(type));
    MSGUSE(kRefusal);
    status = -1;
    return false;
  }
  return true;
}

// Puts the group at its start, which each pass needs before its first nextRecord. A group that
// ends at once gives status 2, which callers can treat as nothing to read; other failures give -1.
// On success the status is not touched, so it must be set beforehand.
bool rewound(std::string_view type, int& status) {
  int ierr = 0;
  RWND73(type, 0, ierr);
  if (ierr == kRifEndOfGroup) {
    status = 2;
    return false;
  }
  if (ierr != 0) {
    status = -1;
    return false;
  }
  return true;
}

// Only writes the message; the caller must set its own status and return.
void overLimit(std::string_view what, std::string_view stem, int limit) {
  MSGPUT(what);
  MSGAPT(1, stem);
  MSGPUT("exceeds the limit of $$$$$");
  MSGPTI(limit);
  MSGPUT("The FILE READ command is terminated");
  MSGUSE(kRefusal);
}

// Reads the records of TYPE of CONDITION from the start of the group. A
// record whose result reference is found widens LOW and HIGH by its
// frequency pair; when the reference has directions, VISIT(record, words,
// frequency 1, frequency 2, direction 1, direction 2 (degrees)) is called,
// and its false ends the reading. STATUS -1 on an error, 2 for a missing
// group, else as VISIT left it.
template <typename Visit>
void scanRecords(std::string_view type, int condition, float& low, float& high, int& status, Visit visit) {
  if (!rewound(type, status)) return;
  std::vector<float> record(static_cast<std::size_t>(kHdRecordWords));
  int nw = 0;
  while (nextRecord(type, condition, record, nw, status)) {
    HdRecord ref;
    if (!secondOrderReference(type, record, nw, ref, status)) {
      if (status < 0) return;
      continue;
    }
    // A reference without a frequency pair passes zeros on to visit, but does not draw low or high
    // towards 0.
    float f1 = 0.0f, f2 = 0.0f;
    if (rif2Pair(ref, HdResultReference::kFrequencyCode, f1, f2)) {
      low = std::min({low, f1, f2});
      high = std::max({high, f1, f2});
    }
    float a = 0.0f, b = 0.0f;
    if (!rif2Pair(ref, HdResultReference::kDirectionCode, a, b)) continue;
    if (!visit(record, nw, f1, f2, a * kRadToDeg, b * kRadToDeg)) return;
  }
}

// One record's frequency pair and component values (imaginary parts 0
// unless the record is complex).
struct PairEntry {
  float f1 = 0.0f;
  float f2 = 0.0f;
  std::array<float, kComponents> re{};
  std::array<float, kComponents> im{};
};

// The values lie as real and imaginary neighbours even when the record is not complex, so
// component index 2 has its real part 4 words after the first value and its imaginary part 5
// after.
PairEntry entryOf(const std::vector<float>& record, int nw, float f1, float f2) {
  PairEntry e;
  e.f1 = f1;
  e.f2 = f2;
  const bool complex = hdWord(record, nw, HdSecondOrderResult::kComplexFlag) != 0.0f;
  for (int c = 0; c < kComponents; ++c) {
    const auto cc = static_cast<std::size_t>(c);
    e.re[cc] = hdWord(record, nw, HdSecondOrderResult::kFirstValue + 2 * c);
    e.im[cc] = complex ? hdWord(record, nw, HdSecondOrderResult::kFirstValue + 2 * c + 1) : 0.0f;
  }
  return e;
}

// Entry N of the arrays of GT2DIR (components CAP apart).
void putEntry(const PairEntry& e, int ncomp, std::size_t cap, std::size_t n, std::span<float> fr1,
              std::span<float> fr2, std::span<float> rea, std::span<float> ima) {
  // Frequencies are stored once per entry and values in one block of cap per component: with cap
  // 100, entry 5 of component index 2 goes to 205. An n of cap or more would run into the next
  // component's block.
  fr1[n] = e.f1;
  fr2[n] = e.f2;
  for (int c = 0; c < ncomp; ++c) {
    const std::size_t at = static_cast<std::size_t>(c) * cap + n;
    rea[at] = e.re[static_cast<std::size_t>(c)];
    ima[at] = e.im[static_cast<std::size_t>(c)];
  }
}

// The records of every listed direction pair, read in one pass over the
// group instead of one pass per pair: for pair p, the entries of the
// records whose directions lie within TOL of it, in file order, at most
// ROOM + 1 of them (one more than fits tells that the pair is over its
// limit). As GT2DIR for the pairs in turn would stop at the first pair
// over its limit, the reading stops when the first pair goes over; STATUS
// as GT2DIR's for the first pair (1 for that), else 0 or -1.
struct PairRecords {
  // Each kept record is stored once in entries, and ofPair lists positions in it for each pair, so
  // a record within tolerance of several pairs is shared. Positions stay valid while entries
  // grows, which pointers would not.
  std::vector<PairEntry> entries;
  std::vector<std::vector<std::size_t>> ofPair;
};

PairRecords recordsOfPairs(std::string_view type, int condition, std::span<const float> d1,
                           std::span<const float> d2, float tol, std::size_t room, float& low, float& high,
                           int& status) {
  status = 0;
  PairRecords out;
  // Sized before the reading, so that each pair has a list, if an empty one, even when the group
  // is missing.
  out.ofPair.resize(d1.size());
  // The pairs by their first direction, to find those near a record's.
  std::vector<std::size_t> byFirst(d1.size());
  for (std::size_t p = 0; p < byFirst.size(); ++p) byFirst[p] = p;
  // NaN compares false with everything and would break the ordering that the sort and the binary
  // search rely on. Such a pair keeps an empty list.
  std::erase_if(byFirst, [&](std::size_t p) { return std::isnan(d1[p]); });
  std::stable_sort(byFirst.begin(), byFirst.end(), [&](std::size_t x, std::size_t y) { return d1[x] < d1[y]; });
  scanRecords(type, condition, low, high, status,
              [&](const std::vector<float>& record, int nw, float f1, float f2, float a, float b) {
                // The window only narrows the search on the first direction; rsWithin decides
                // below. It must not be narrower than what rsWithin accepts, or pairs would be
                // missed.
                const auto [from, to] = rsWindow(a, tol);
                auto it = std::lower_bound(byFirst.begin(), byFirst.end(), from,
                                           [&](std::size_t p, float v) { return d1[p] < v; });
                bool kept = false;
                for (; it != byFirst.end() && !(to < d1[*it]); ++it) {
                  const std::size_t p = *it;
                  if (!rsWithin(a, d1[p], tol) || !rsWithin(b, d2[p], tol)) continue;
                  // With room for 3, a list grows to 4 and then stops: the extra one is the sign
                  // of a pair over its limit.
                  if (out.ofPair[p].size() > room) continue;
                  // Stored when the first pair takes the record; further pairs then refer to this
                  // same last entry.
                  if (!kept) out.entries.push_back(entryOf(record, nw, f1, f2));
                  kept = true;
                  out.ofPair[p].push_back(out.entries.size() - 1);
                }
                // Only the first pair may stop the reading. When a later pair is over its limit,
                // the pairs before it still need the rest of their records, as RSRIF2 stores those
                // before it reports the limit.
                if (!out.ofPair.empty() && out.ofPair[0].size() > room) {
                  status = 1;
                  return false;
                }
                return true;
              });
  // A missing group is no error here: the lists are simply empty.
  if (status == 2) status = 0;
  return out;
}

}  // namespace

void GT2WDR(std::string_view type, int condition, int capacity, int& count, std::span<float> dir1,
            std::span<float> dir2, int& complexFlag, int& status) {
  count = 0;
  status = 0;
  complexFlag = 0;
  float tol = 0.0f;
  RAGERC("TOLER DIR DEG", tol);
  const int cap = std::min<int>({capacity, static_cast<int>(dir1.size()), static_cast<int>(dir2.size())});
  if (!rewound(type, status)) return;
  std::vector<float> record(static_cast<std::size_t>(kHdRecordWords));
  bool first = true;
  int nw = 0;
  while (nextRecord(type, condition, record, nw, status)) {
    // Taken from the condition's first record before its reference is looked up, so it is set even
    // if that record is then skipped. Later records do not change it; entryOf looks at the flag of
    // each record by itself.
    if (first) complexFlag = hdInt(hdWord(record, nw, HdSecondOrderResult::kComplexFlag));
    first = false;
    HdRecord ref;
    if (!secondOrderReference(type, record, nw, ref, status)) {
      if (status < 0) return;
      continue;
    }
    float a = 0.0f, b = 0.0f;
    if (!rif2Pair(ref, HdResultReference::kDirectionCode, a, b)) continue;
    a *= kRadToDeg;
    b *= kRadToDeg;
    bool known = false;
    // Both directions must match the same stored pair, in the same order. The first pair met
    // stands for all within tolerance of it, so the file's order can affect which values are
    // listed.
    for (int i = 0; i < count && !known; ++i)
      known = rsWithin(a, dir1[static_cast<std::size_t>(i)], tol) && rsWithin(b, dir2[static_cast<std::size_t>(i)], tol);
    if (known) continue;
    // Comes after the test for known pairs, so exactly cap pairs are accepted and status 1 needs
    // one more distinct pair. The pairs found so far stay in the arrays.
    if (count >= cap) {
      status = 1;
      return;
    }
    dir1[static_cast<std::size_t>(count)] = a;
    dir2[static_cast<std::size_t>(count)] = b;
    ++count;
  }
}

void GT2DIR(std::string_view type, int condition, float dir1, float dir2, int ncomp, int capacity, int& count,
            std::span<float> fr1, std::span<float> fr2, std::span<float> rea, std::span<float> ima, float& low,
            float& high, int& status) {
  count = 0;
  status = 0;
  float tol = 0.0f;
  RAGERC("TOLER DIR DEG", tol);
  ncomp = std::clamp(ncomp, 0, kComponents);
  const auto cap = static_cast<std::size_t>(std::max(capacity, 0));
  // The smallest array sets how many entries are taken. With ncomp 0 no values are written, so the
  // value arrays do not count and there is no division by 0.
  const std::size_t room =
      std::min({cap, fr1.size(), fr2.size(), ncomp > 0 ? rea.size() / static_cast<std::size_t>(ncomp) : cap,
                ncomp > 0 ? ima.size() / static_cast<std::size_t>(ncomp) : cap});
  scanRecords(type, condition, low, high, status,
              [&](const std::vector<float>& record, int nw, float f1, float f2, float a, float b) {
                // True means go on with the next record; false would end the reading.
                if (!rsWithin(a, dir1, tol) || !rsWithin(b, dir2, tol)) return true;
                if (static_cast<std::size_t>(count) >= room) {
                  status = 1;
                  return false;
                }
                putEntry(entryOf(record, nw, f1, f2), ncomp, cap, static_cast<std::size_t>(count), fr1, fr2, rea,
                         ima);
                ++count;
                return true;
              });
  if (status == 2) status = 0;
}

std::map<int, Rif2End> rif2Ends(const std::set<int>& conditions) {
  std::map<int, Rif2End> ends;
  for (const int c : conditions) ends.emplace(c, Rif2End{});
  // Kept across all four types, so a reference shared by many records is read once.
  std::map<int, bool> secondOrder;  // of each result reference read
  for (const SecondOrderType& t : kTypes) {
    // Done before this type is examined: a condition that ends at this type is added by the record
    // loop below and would otherwise be listed twice.
    for (auto& [c, end] : ends)
      if (!end.at.empty()) end.left.push_back(t.record);
    int ind = 0, nref = 0, irec = 0, ierr = 0;
    FDGI73(t.record, ind, nref, irec, ierr);
    if (ind == 0) {
      // Ends every condition still open at this type. Here the type itself is not put in left,
      // unlike when a record's reference ends it.
      for (auto& [c, end] : ends)
        if (end.at.empty()) end.at = t.record;
      continue;
    }
    hdForEachRecord(t.record, [&](std::span<const float> record, int nw, const std::vector<std::int64_t>& refs, int) {
      const auto of = ends.find(hdInt(hdWord(record, nw, 2)));
      // Only the first record that ends a condition is kept, so conditions already ended are
      // passed over.
      if (of == ends.end() || !of->second.at.empty()) return true;
      const int r = hdInt(hdWord(record, nw, 3));
      auto [known, added] = secondOrder.try_emplace(r, true);
      if (added) {
        const HdRecord ref = hdRead(kHdResultReference, std::array<int, 1>{r});
        // A missing reference counts as second order, because secondOrderReference skips its
        // record without an error.
        known->second = !ref.found || ref.integer(HdResultReference::kOrder) == 2;
      }
      if (known->second) return true;
      Rif2End& end = of->second;
      end.at = t.record;
      end.record = refs;
      end.reference = r;
      end.left.push_back(t.record);
      return true;
    });
  }
  return ends;
}

void RSRIF2(float froude, int condition, float depth, float& low, float& high, int& status) {
  status = kRif2Done;
  // Lives until the function returns, and so spans every RS2TCG and PUT2TD call below.
  const RsStoreBatch batch;
  std::array<float, kRif2MaxPairs> d1{}, d2{};
  const auto cap = static_cast<std::size_t>(kRs2MaxPairs);
  // Used again for each pair and type. Places from count on hold values of earlier pairs, so the
  // arrays mean nothing without their count.
  std::vector<float> fr1(cap), fr2(cap), rea(cap * kComponents), ima(cap * kComponents);
  for (const SecondOrderType& t : kTypes) {
    int npairs = 0, cpx = 0, st = 0;
    GT2WDR(t.record, condition, kRif2MaxPairs, npairs, d1, d2, cpx, st);
    if (st == 2) continue;  // declared but empty: nothing to transfer
    if (st == 1) {
      overLimit("The number of direction combinations for second order response variable", t.stem, kRif2MaxPairs);
      status = kRif2LimitExceeded;
      return;
    }
    if (st != 0) {
      status = kRif2Failed;
      return;
    }
    // No variables are created for a type that has no direction pair for this condition.
    if (npairs == 0) continue;
    for (int c = 0; c < kComponents; ++c) {
      const std::string name = std::string(t.stem) + std::to_string(c + 1);
      FixedText<16> type(t.type);
      // Three texts of 72 characters in one array: the description at 0, the first axis at 72 and
      // the amplitude at 144.
      std::array<char, 3 * kLine> text{};
      text.fill(' ');
      ftAssign(FText(text.data(), kLine), t.text[static_cast<std::size_t>(c)]);
      ftAssign(FText(text.data() + kLine, kLine), "Angular Frequency (rad/s)");
      ftAssign(FText(text.data() + 2 * kLine, kLine), "Amplitude");
      // Copies, so that cpx and depth are the same for each component whatever the call does with
      // its arguments.
      int flag = cpx;
      float dep = depth;
      RS2TCG("PUT", name, type.span(), RkTexts{FText(text.data(), text.size()), kLine}, flag, dep, st);
      if (st != 0) {
        status = kRif2Failed;
        return;
      }
    }
    // The records of every pair in one reading of the group: a reading
    // per pair (GT2DIR) would make the transfer grow with the square of
    // the pairs.
    float tol = 0.0f;
    // The same tolerance by which GT2WDR told the pairs apart, so each record it listed falls to a
    // pair again.
    RAGERC("TOLER DIR DEG", tol);
    int scan = 0;
    const auto n = static_cast<std::size_t>(npairs);
    // The reading that widens low and high; GT2WDR leaves them alone.
    const PairRecords records = recordsOfPairs(t.record, condition, std::span<const float>(d1.data(), n),
                                               std::span<const float>(d2.data(), n), tol, cap, low, high, scan);
    for (int p = 0; p < npairs; ++p) {
      const auto pp = static_cast<std::size_t>(p);
      const std::vector<std::size_t>& mine = records.ofPair[pp];
      // What GT2DIR would have said of this pair: the first one meets the
      // reading's error or limit.
      st = p == 0 && scan != 0 ? scan : mine.size() > cap ? 1 : 0;
      // The list may hold one more than cap, the mark of a pair over its limit, hence the bound.
      const int count = static_cast<int>(std::min(mine.size(), cap));
      // Runs only when st is 0, which means at most cap entries, so each one stays within its
      // component's block.
      for (std::size_t e = 0; st == 0 && e < mine.size(); ++e)
        putEntry(records.entries[mine[e]], kComponents, cap, e, fr1, fr2, rea, ima);
      if (st == 1) {
        overLimit("The number of frequency pairs for second order response variable", t.stem, kRs2MaxPairs);
        status = kRif2LimitExceeded;
        return;
      }
      if (st != 0) {
        status = kRif2Failed;
        return;
      }
      for (int c = 0; c < kComponents; ++c) {
        const std::string name = std::string(t.stem) + std::to_string(c + 1);
        const std::size_t at = static_cast<std::size_t>(c) * cap;
        // The name must be built as in the loop that created the variables, and the block starts
        // at c times cap, where putEntry laid the component down.
        PUT2TD(name, d1[pp], d2[pp], froude, count, fr1, fr2, std::span<const float>(rea).subspan(at, cap),
               std::span<const float>(ima).subspan(at, cap), st);
        if (st != 0) {
          status = kRif2Failed;
          return;
        }
      }
    }
  }
}

}  // namespace liskavor
