// The second-order references of the WAMIT readers: every line of a
// second-order file (.12d, the diagonal terms of .9, .13d) finds or makes
// the WDRESREF record of its two directions and two frequencies. The
// records the readers make are checked against a walk down the records in
// file order (the numbering rule: the first record whose four values lie
// within 0.001, else a new one whose values keep the number of their first
// appearance in either position of their kind), and the cost of a line,
// counted in the interface file's buffer accesses and in the pointer-table
// entries read, must not grow with the file: a reader is linear in its
// lines.
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/import/tests/wam_fixture.h"
#include "filestore/kaplctrl.h"

namespace liskavor {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr float kMatch = 0.001f;

// One WDRESREF record of order 2: the numbers and values of its two
// directions (radians) and two frequencies.
struct Reference {
  std::array<int, 4> numbers{};
  std::array<float, 4> values{};
  // The numbers exactly, the values as the file keeps them (4-byte reals,
  // the directions converted to radians by the reader).
  bool operator==(const Reference& o) const {
    if (numbers != o.numbers) return false;
    for (std::size_t k = 0; k < 4; ++k)
      if (std::fabs(values[k] - o.values[k]) > 1e-6f * std::max(1.0f, std::fabs(values[k]))) return false;
    return true;
  }
};

std::ostream& operator<<(std::ostream& os, const Reference& r) {
  os << "(";
  for (std::size_t k = 0; k < 4; ++k) os << " " << r.numbers[k] << ":" << r.values[k];
  return os << " )";
}

// The references a reader must make for its lines, found by walking the
// list of those made so far.
class ReferenceWalk {
 public:
  // The reference (from 1) of two directions (degrees) and two frequencies.
  int find(float d1, float d2, float f1, float f2) {
    const std::array<float, 4> wanted{d1 * 0.017453292f, d2 * 0.017453292f, f1, f2};
    for (std::size_t r = 0; r < made_.size(); ++r) {
      bool all = true;
      for (std::size_t k = 0; k < 4; ++k) all = all && std::fabs(made_[r].values[k] - wanted[k]) <= kMatch;
      if (all) return static_cast<int>(r) + 1;
    }
    Reference ref{{}, wanted};
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t first = k < 2 ? 0 : 2;
      for (std::size_t r = 0; r < made_.size() && ref.numbers[k] == 0; ++r)
        for (std::size_t j = first; j < first + 2 && ref.numbers[k] == 0; ++j)
          if (std::fabs(made_[r].values[j] - wanted[k]) <= kMatch) ref.numbers[k] = made_[r].numbers[j];
    }
    for (std::size_t k = 0; k < 4; ++k) {
      if (ref.numbers[k] != 0) continue;
      if (k % 2 == 1 && std::fabs(wanted[k] - wanted[k - 1]) <= kMatch)
        ref.numbers[k] = ref.numbers[k - 1];
      else
        ref.numbers[k] = k < 2 ? ++directions_ : ++frequencies_;
    }
    made_.push_back(ref);
    return static_cast<int>(made_.size());
  }
  const std::vector<Reference>& made() const { return made_; }

 private:
  std::vector<Reference> made_;
  int directions_ = 0;
  int frequencies_ = 0;
};

// A second-order file of one kind: its extension, the reader, and how a
// unit of its lines is written (with the references a reader must make
// for them, walked in the reader's order).
struct SecondOrderKind {
  const char* what;
  const char* ext;
  std::function<void(int unit, int& status)> reader;
  // The lines of pair P of periods (T1, T2) and headings (B1, B2).
  std::function<std::string(double t1, double t2, double b1, double b2, ReferenceWalk& walk)> lines;
};

float omega(double period) { return static_cast<float>(2.0 * kPi / period); }

std::string line(std::initializer_list<double> values) {
  std::ostringstream s;
  s.precision(9);
  for (double v : values) s << " " << v;
  return s.str() + "\n";
}

const SecondOrderKind kKinds[] = {
    {"difference-frequency forces (.12d)", ".12d",
     [](int unit, int& status) { WAM2ND(unit, "W2EXFDIF", status); },
     [](double t1, double t2, double b1, double b2, ReferenceWalk& walk) {
       std::string text;
       for (int mode : {1, 5}) {
         text += line({t1, t2, b1, b2, double(mode), 0, 0, 2.0, 1.0});
         walk.find(float(b1), float(b2), omega(t1), omega(t2));
         if (std::fabs(omega(t1) - omega(t2)) > kMatch) walk.find(float(b1), float(b2), omega(t2), omega(t1));
       }
       return text;
     }},
    {"diagonal terms of the mean drift (.9)", ".9",
     [](int unit, int& status) { WAMDFF(unit, "W2EXFDIF", status); },
     [](double t1, double, double b1, double b2, ReferenceWalk& walk) {
       std::string text;
       for (int k = 1; k <= 6; ++k) text += line({t1, b1, b2, double(k), 0, 0, double(k), 0});
       walk.find(float(b1), float(b2), omega(t1), omega(t1));
       return text;
     }},
    {"second-order panel pressures (.13d)", ".13d",
     [](int unit, int& status) { WAMP2P(unit, "W2PANDIF", status); },
     [](double t1, double t2, double b1, double b2, ReferenceWalk& walk) {
       std::string text;
       for (int panel : {1, 2}) text += line({t1, t2, b1, b2, 1, double(panel), 0, 0, 2.0, 1.0});
       walk.find(float(b1), float(b2), omega(t1), omega(t2));
       if (std::fabs(omega(t1) - omega(t2)) > kMatch) walk.find(float(b1), float(b2), omega(t2), omega(t1));
       return text;
     }},
};

class WamSecondTest : public WamTest {
 protected:
  void SetUp() override {
    WamTest::SetUp();
    openScratch();
    RWDIMI(1000.0f, 10.0f, 1.0f, 10.0f, 0.0f);
  }

  // Writes the file of KIND with UNITS units of lines: period pairs of a
  // grid whose periods include one within the match of another (its
  // frequency 0.0005 from it), at two heading pairs (the periods of the
  // pressures' lines ascending, whose mirrors the reader makes in turn).
  // Returns its lines.
  static int writeKind(const SecondOrderKind& kind, int units, const std::string& path, ReferenceWalk& walk) {
    std::vector<double> periods;
    for (int k = 0; periods.size() * periods.size() * 2 < static_cast<std::size_t>(units) || k < 2; ++k)
      periods.push_back(4.0 + 0.25 * k);
    periods.insert(periods.begin() + 2, 2.0 * kPi / (2.0 * kPi / periods[1] + 0.0005));
    std::string text;
    int made = 0;
    for (double b : {0.0, 30.0})
      for (double t1 : periods)
        for (double t2 : periods)
          if (made < units && (t1 <= t2 || std::string(kind.ext) != ".13d")) {
            text += kind.lines(t1, t2, b, b / 2, walk);
            ++made;
          }
    std::ofstream(path) << text;
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }

  // What a line of a reader costs.
  struct Cost {
    double accesses = 0;  // interface-file buffer accesses
    double entries = 0;   // pointer-table entries read
  };

  // Reads the file of KIND; its cost per line.
  Cost readKind(const SecondOrderKind& kind, const std::string& path, int lines) {
    EXPECT_TRUE(wamOpen(kWamUnitMain, "", path, "")) << path;
    const std::int64_t accesses = kaplState().xfer.ICLOCK;
    const std::int64_t entries = rifcom().tableEntriesRead;
    int status = -9;
    kind.reader(kWamUnitMain, status);
    const Cost cost{static_cast<double>(kaplState().xfer.ICLOCK - accesses) / lines,
                    static_cast<double>(rifcom().tableEntriesRead - entries) / lines};
    wamClose(kWamUnitMain);
    EXPECT_EQ(status, kWamOk) << messages();
    return cost;
  }

  static std::vector<Reference> references() {
    std::vector<Reference> out;
    for (int r = 1; r <= recordCount("WDRESREF"); ++r) {
      const std::vector<float> rec = record("WDRESREF", {r});
      if (rec.size() != 14) {
        ADD_FAILURE() << "record " << r << " holds " << rec.size() << " words";
        continue;
      }
      out.push_back({{static_cast<int>(rec[5]), static_cast<int>(rec[7]), static_cast<int>(rec[10]),
                      static_cast<int>(rec[12])},
                     {rec[6], rec[8], rec[11], rec[13]}});
    }
    return out;
  }
};

TEST_F(WamSecondTest, ReferencesAreThoseOfTheWalk) {
  for (const SecondOrderKind& kind : kKinds) {
    SCOPED_TRACE(kind.what);
    ReferenceWalk walk;
    const std::string path = std::string("walk") + kind.ext;
    writeKind(kind, 60, path, walk);
    readKind(kind, path, 1);
    EXPECT_EQ(references(), walk.made());
    // A new scratch file for the next kind.
    int ierr = 0;
    CLOS73(1, ierr);
    wamcomReset();
    openScratch();
  }
}

TEST_F(WamSecondTest, ALineCostsTheSameInAFileEightTimesLonger) {
  for (const SecondOrderKind& kind : kKinds) {
    SCOPED_TRACE(kind.what);
    Cost perLine[2];
    for (int size = 0; size < 2; ++size) {
      ReferenceWalk walk;
      const std::string path = std::string("cost") + kind.ext;
      const int lines = writeKind(kind, size == 0 ? 40 : 320, path, walk);
      perLine[size] = readKind(kind, path, lines);
      int ierr = 0;
      CLOS73(1, ierr);
      wamcomReset();
      openScratch();
    }
    EXPECT_LT(perLine[1].accesses, 1.5 * perLine[0].accesses)
        << "buffer accesses per line: " << perLine[0].accesses << " for the short file, " << perLine[1].accesses
        << " for the long one";
    EXPECT_LT(perLine[1].entries, 1.5 * perLine[0].entries)
        << "pointer-table entries read per line: " << perLine[0].entries << " for the short file, "
        << perLine[1].entries << " for the long one";
  }
}

// Two readers at work on one scratch file at once (the sum and difference
// files of a run read in turn, or side by side): each finds the records
// the other made, and numbers its new ones on from them, as one walk down
// the records does.
TEST_F(WamSecondTest, TwoReadersOnOneFileFindEachOthersRecords) {
  WamSecondReferences first, second;
  ReferenceWalk walk;
  const struct {
    WamSecondReferences* reader;
    float d1, d2, t1, t2;
  } asked[] = {{&first, 0, 0, 10, 10},   {&second, 0, 0, 10, 10}, {&second, 0, 30, 10, 8},
               {&first, 0, 30, 10, 8},   {&first, 30, 30, 8, 12}, {&second, 0, 30, 12, 10},
               {&first, 0, 30, 12, 10},  {&second, 30, 0, 8, 12}};
  for (const auto& a : asked) {
    int ref = 0, status = -9;
    a.reader->find(a.d1, a.d2, omega(a.t1), omega(a.t2), ref, status);
    ASSERT_EQ(status, kWamOk) << messages();
    EXPECT_EQ(ref, walk.find(a.d1, a.d2, omega(a.t1), omega(a.t2)))
        << a.d1 << " " << a.d2 << " " << a.t1 << " " << a.t2;
  }
  EXPECT_EQ(references(), walk.made());
}

}  // namespace
}  // namespace liskavor
