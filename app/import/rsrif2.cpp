#include "app/import/rsrif2.h"

#include <array>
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

struct SecondOrderType {
  std::string_view record;
  std::string_view stem;
  std::string_view type;
  std::array<std::string_view, kComponents> text;
};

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
    nw = std::min(nw, kHdRecordWords);
    if (hdInt(hdWord(record, nw, 2)) == condition) return true;
  }
}

// The two values of the first entry of CODE of a second-order result
// reference; false when the reference is missing. ORDER returns its order.
bool pairOf(const HdRecord& ref, int code, float& a, float& b) {
  const int m = ref.integer(HdResultReference::kEntries);
  for (int e = 0; e < m; ++e) {
    const int w = HdResultReference::kFirstEntry + HdResultReference::kSecondOrderEntryWords * e;
    if (w + 4 > ref.nw) return false;
    if (ref.integer(w) != code) continue;
    a = ref.word(w + 2);
    b = ref.word(w + 4);
    return true;
  }
  return false;
}

// The second-order result reference of a record, checked for its order.
bool secondOrderReference(std::string_view type, const std::vector<float>& record, int nw, HdRecord& ref,
                          int& status) {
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

void overLimit(std::string_view what, std::string_view stem, int limit) {
  MSGPUT(what);
  MSGAPT(1, stem);
  MSGPUT("exceeds the limit of $$$$$. The FILE READ command is terminated");
  MSGPTI(limit);
  MSGUSE(kRefusal);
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
    if (first) complexFlag = hdInt(hdWord(record, nw, HdSecondOrderResult::kComplexFlag));
    first = false;
    HdRecord ref;
    if (!secondOrderReference(type, record, nw, ref, status)) {
      if (status < 0) return;
      continue;
    }
    float a = 0.0f, b = 0.0f;
    if (!pairOf(ref, HdResultReference::kDirectionCode, a, b)) continue;
    a *= kRadToDeg;
    b *= kRadToDeg;
    bool known = false;
    for (int i = 0; i < count && !known; ++i)
      known = rsWithin(a, dir1[static_cast<std::size_t>(i)], tol) && rsWithin(b, dir2[static_cast<std::size_t>(i)], tol);
    if (known) continue;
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
  const std::size_t room =
      std::min({cap, fr1.size(), fr2.size(), ncomp > 0 ? rea.size() / static_cast<std::size_t>(ncomp) : cap,
                ncomp > 0 ? ima.size() / static_cast<std::size_t>(ncomp) : cap});
  if (!rewound(type, status)) {
    if (status == 2) status = 0;
    return;
  }
  std::vector<float> record(static_cast<std::size_t>(kHdRecordWords));
  int nw = 0;
  while (nextRecord(type, condition, record, nw, status)) {
    HdRecord ref;
    if (!secondOrderReference(type, record, nw, ref, status)) {
      if (status < 0) return;
      continue;
    }
    float f1 = 0.0f, f2 = 0.0f;
    if (pairOf(ref, HdResultReference::kFrequencyCode, f1, f2)) {
      low = std::min({low, f1, f2});
      high = std::max({high, f1, f2});
    }
    float a = 0.0f, b = 0.0f;
    if (!pairOf(ref, HdResultReference::kDirectionCode, a, b)) continue;
    if (!rsWithin(a * kRadToDeg, dir1, tol) || !rsWithin(b * kRadToDeg, dir2, tol)) continue;
    if (static_cast<std::size_t>(count) >= room) {
      status = 1;
      return;
    }
    const auto n = static_cast<std::size_t>(count);
    fr1[n] = f1;
    fr2[n] = f2;
    const bool complex = hdWord(record, nw, HdSecondOrderResult::kComplexFlag) != 0.0f;
    for (int c = 0; c < ncomp; ++c) {
      const std::size_t at = static_cast<std::size_t>(c) * cap + n;
      rea[at] = hdWord(record, nw, HdSecondOrderResult::kFirstValue + 2 * c);
      ima[at] = complex ? hdWord(record, nw, HdSecondOrderResult::kFirstValue + 2 * c + 1) : 0.0f;
    }
    ++count;
  }
}

void RSRIF2(float froude, int condition, float depth, float& low, float& high, int& status) {
  status = kRif2Done;
  std::array<float, kRif2MaxPairs> d1{}, d2{};
  const auto cap = static_cast<std::size_t>(kRs2MaxPairs);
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
    if (npairs == 0) continue;
    for (int c = 0; c < kComponents; ++c) {
      const std::string name = std::string(t.stem) + std::to_string(c + 1);
      FixedText<16> type(t.type);
      std::array<char, 3 * kLine> text{};
      text.fill(' ');
      ftAssign(FText(text.data(), kLine), t.text[static_cast<std::size_t>(c)]);
      ftAssign(FText(text.data() + kLine, kLine), "Angular Frequency (rad/s)");
      ftAssign(FText(text.data() + 2 * kLine, kLine), "Amplitude");
      int flag = cpx;
      float dep = depth;
      RS2TCG("PUT", name, type.span(), RkTexts{FText(text.data(), text.size()), kLine}, flag, dep, st);
      if (st != 0) {
        status = kRif2Failed;
        return;
      }
    }
    for (int p = 0; p < npairs; ++p) {
      const auto pp = static_cast<std::size_t>(p);
      int count = 0;
      GT2DIR(t.record, condition, d1[pp], d2[pp], kComponents, kRs2MaxPairs, count, fr1, fr2, rea, ima, low, high,
             st);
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
