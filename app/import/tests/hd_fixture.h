// Hydrodynamic results files for the import tests: one list of records
// written as a formatted (UIF) or unformatted (UIU) sequential file by the
// card rules of those encodings, or as a direct-access file (UIN) by the
// test-only writer; and a model session to read them into.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/rsbody.h"
#include "app/rsfwd.h"
#include "app/rsmac.h"
#include "app/rstrc.h"
#include "app/tests/session_fixture.h"
#include "interface_file/rif.h"
#include "interface_file/tests/uinwriter.h"
#include "ui/zbvalue.h"

namespace liskavor {

// One record: its type, its words from word 1 (the count) on; a text
// record (kind 4, one reference) has NAME and LINE instead of words.
struct HdFixtureRecord {
  std::string type;
  std::vector<double> words;
  bool text = false;
  int ref = 0;
  std::string name;
  std::string line;
  std::vector<std::string> lines;  // DATE and TEXT records
};
using HdFixture = std::vector<HdFixtureRecord>;

inline constexpr double kPi = 3.14159265358979;

// What the import's modules keep for the rest of a run, forgotten before a
// test starts a new model, as a new run would.
inline void resetImportModules() {
  rifReset();
  rstrcReset();
  rsmacReset();
  rsfwdReset();
}

inline HdFixtureRecord rec(std::string type, std::vector<double> rest) {
  rest.insert(rest.begin(), static_cast<double>(rest.size() + 1));
  HdFixtureRecord r;
  r.type = std::move(type);
  r.words = std::move(rest);
  return r;
}
inline HdFixtureRecord linesRec(std::string type, std::vector<std::string> lines) {
  HdFixtureRecord r;
  r.type = std::move(type);
  r.text = true;
  r.lines = std::move(lines);
  return r;
}
inline HdFixtureRecord textRec(std::string type, int ref, std::string name, std::string line) {
  HdFixtureRecord r;
  r.type = std::move(type);
  r.text = true;
  r.ref = ref;
  r.name = std::move(name);
  r.line = std::move(line);
  return r;
}

// A first-order result reference: direction (id, radians) and frequency
// (id, rad/s); FREQFIRST puts the frequency entry first.
inline HdFixtureRecord firstOrderRef(int r, int did, double dir, int fid, double freq, bool freqFirst = false) {
  if (freqFirst) return rec("WDRESREF", {double(r), 1, 2, 2, double(fid), freq, 1, double(did), dir});
  return rec("WDRESREF", {double(r), 1, 2, 1, double(did), dir, 2, double(fid), freq});
}
inline HdFixtureRecord secondOrderRef(int r, double d1, double d2, double f1, double f2) {
  return rec("WDRESREF", {double(r), 2, 2, 1, 1, d1, 2, d2, 2, 1, f1, 2, f2});
}

// Values of the fixture's first-order results: component c (1-based) of
// reference r, real and imaginary part, different for every record type.
inline double reValue(int type, int c, int r) { return type * 100.0 + c * 10.0 + r; }
inline double imValue(int type, int c, int r) { return -(type + c * 0.5 + r * 0.25); }

// A 6 x 6 matrix whose terms encode kind and reference.
inline std::vector<double> matrixTerms(int kind, int r) {
  std::vector<double> t;
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) t.push_back(kind * 1000.0 + r * 100.0 + i * 10.0 + j);
  return t;
}

// The body of the file: condition COND of body BODY with the given
// headings (radians) at 0.5, 1.0 and 1.5 rad/s, results of W1MOTION,
// W1EXFORC, W2HDRIFT, the matrices 11, 12, 21, 22, 31; references from
// FIRSTREF on.
inline void addBody(HdFixture& f, int cond, int body, double speed, int firstRef, int& matrixRef,
                    const std::vector<double>& headings, double cleng) {
  f.push_back(rec("WBODCON", {double(cond), double(body), 1, 1, 1, speed}));
  std::vector<double> wbody{double(cond), cleng, 5.0e6};
  for (int k = 3; k <= 30; ++k) wbody.push_back(k);
  f.push_back(rec("WBODY", wbody));
  const double freqs[] = {0.5, 1.0, 1.5};
  int r = firstRef;
  std::vector<int> refsOfFirstHeading;
  for (std::size_t h = 0; h < headings.size(); ++h) {
    for (int k = 0; k < 3; ++k, ++r) {
      // One reference lists its frequency first.
      f.push_back(firstOrderRef(r, int(h) + 1, headings[h], k + 1, freqs[k], r == firstRef + 1));
      if (h == 0) refsOfFirstHeading.push_back(r);
      std::vector<double> motion{double(cond), double(r), 1}, force{double(cond), double(r), 1};
      for (int c = 1; c <= 6; ++c) {
        motion.push_back(reValue(1, c, r));
        motion.push_back(imValue(1, c, r));
        force.push_back(reValue(2, c, r));
        force.push_back(imValue(2, c, r));
      }
      f.push_back(rec("W1MOTION", motion));
      f.push_back(rec("W1EXFORC", force));
      f.push_back(rec("W2HDRIFT", {double(cond), double(r), reValue(3, 1, r), reValue(3, 2, r), reValue(3, 3, r)}));
    }
  }
  auto matrix = [&](int kind, int ref) {
    std::vector<double> m{double(matrixRef++), double(cond), double(cond), double(ref), double(kind)};
    for (double t : matrixTerms(kind, ref)) m.push_back(t);
    f.push_back(rec("W1MATRIX", m));
  };
  matrix(11, 0);
  for (int ref : refsOfFirstHeading) matrix(12, ref);
  for (int ref : refsOfFirstHeading) matrix(21, ref);
  matrix(22, 0);
  matrix(31, 0);
}

// The one-body file of the import tests.
inline HdFixture oneBodyFile() {
  HdFixture f;
  f.push_back(rec("WGLOBDEF", {9.80665, 1025.0, 0, 0}));
  int matrixRef = 1;
  addBody(f, 1, 1, 0.0, 1, matrixRef, {0.0, kPi / 2}, 100.0);
  // Second order, heading pair (0, 0): frequency pairs (0.5, 0.4),
  // (0.3, 0.4), (0.4, 0.3).
  const double pairs[3][2] = {{0.5, 0.4}, {0.3, 0.4}, {0.4, 0.3}};
  for (int k = 0; k < 3; ++k) {
    const int r = 7 + k;
    f.push_back(secondOrderRef(r, 0.0, 0.0, pairs[k][0], pairs[k][1]));
    for (const char* type : {"W2EXFDIF", "W2EXFSUM"}) {
      std::vector<double> v{1, double(r), 1};
      for (int c = 1; c <= 6; ++c) {
        v.push_back(reValue(std::string(type) == "W2EXFDIF" ? 4 : 5, c, r));
        v.push_back(imValue(4, c, r));
      }
      f.push_back(rec(type, v));
    }
  }
  // Scatter diagrams: omnidirectional occurrences 3, 1.9 and 5; one at
  // the heading of 90 degrees (its reference 4) with probabilities.
  f.push_back(rec("WSCATTER", {1, 1, 0, 2, 3, 3, 0, 1, 4, 3, 2, 5, 1.9, 3, 6, 5}));
  f.push_back(rec("WSCATTER", {2, 1, 4, 1, 2, 3, 0, 1, 4, 0.25, 2, 5, 0.75}));
  return f;
}

// Card images of the file (16-wide number fields).
inline std::string field(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%16.8E", v);
  return buf;
}

inline void writeUif(const std::string& path, const HdFixture& f) {
  std::ofstream out(path);
  for (const HdFixtureRecord& r : f) {
    if (r.text && !r.lines.empty()) {
      std::string name8 = r.type;
      name8.resize(8, ' ');
      out << name8 << field(1) << field(0) << field(double(r.lines.size())) << field(72) << "\n";
      for (const std::string& l : r.lines) out << l << "\n";
      continue;
    }
    if (r.text) {
      std::string name8 = r.type;
      name8.resize(8, ' ');
      out << name8 << field(4) << field(r.ref) << field(100 + double(r.name.size()))
          << field(100 + double(r.line.size())) << "\n";
      out << "        " << r.name << "\n";
      out << "        " << r.line << "\n";
      continue;
    }
    std::string name8 = r.type;
    name8.resize(8, ' ');
    out << name8;
    for (std::size_t k = 0; k < 4; ++k) out << field(k < r.words.size() ? r.words[k] : 0.0);
    out << "\n";
    for (std::size_t k = 4; k < r.words.size(); k += 4) {
      out << "        ";
      for (std::size_t j = k; j < k + 4; ++j) out << field(j < r.words.size() ? r.words[j] : 0.0);
      out << "\n";
    }
  }
  out << "IEND    " << field(0) << field(0) << field(0) << field(0) << "\n";
}

// One unformatted record framed by its byte count.
inline void uiuRecord(std::ofstream& out, const std::string& name, const std::vector<float>& values) {
  std::string bytes = name;
  bytes.resize(8, ' ');
  for (float v : values) {
    char b[4];
    std::memcpy(b, &v, 4);
    bytes.append(b, 4);
  }
  const auto n = static_cast<std::uint32_t>(bytes.size());
  out.write(reinterpret_cast<const char*>(&n), 4);
  out.write(bytes.data(), n);
  out.write(reinterpret_cast<const char*>(&n), 4);
}

inline void writeUiu(const std::string& path, const HdFixture& f) {
  std::ofstream out(path, std::ios::binary);
  for (const HdFixtureRecord& r : f) {
    std::vector<float> w(r.words.begin(), r.words.end());
    while (w.size() % 4 != 0 || w.size() < 4) w.push_back(0.0f);
    uiuRecord(out, r.type, std::vector<float>(w.begin(), w.begin() + 4));
    for (std::size_t k = 4; k < w.size(); k += 4)
      uiuRecord(out, " ", std::vector<float>(w.begin() + std::ptrdiff_t(k), w.begin() + std::ptrdiff_t(k) + 4));
  }
  uiuRecord(out, "IEND", {0, 0, 0, 0});
}

// The direct-access form (records of the hydrodynamic types only): the
// results set that holds the records, each group declared as large as its
// records need.
inline std::vector<UinSet> uinSetsOf(const HdFixture& f) {
  static const std::map<std::string, int> kRefs{
      {"WGLOBDEF", 0}, {"WBODCON", 1},  {"WDRESREF", 1}, {"WBODY", 1},    {"W1MOTION", 2}, {"W1EXFORC", 2},
      {"W2HDRIFT", 2}, {"W1MATRIX", 1}, {"W2EXFDIF", 2}, {"W2EXFSUM", 2}, {"WSCATTER", 2}, {"WSECTION", 2},
      {"W1SFORCE", 3}, {"WFKPOINT", 1}, {"WFLUIDKN", 2}, {"WGRESPON", 3}, {"W1PANPRE", 3}, {"WPANPRE", 3}};
  std::vector<UinSet> sets(1);
  std::map<std::string, std::size_t> at;
  for (const HdFixtureRecord& r : f) {
    if (r.text) {
      ADD_FAILURE() << "text records are written to sequential fixtures only";
      continue;
    }
    const int nref = kRefs.at(r.type);
    if (at.count(r.type) == 0) {
      at[r.type] = sets[0].groups.size();
      UinGroup g;
      g.name = r.type;
      g.code = nref;
      g.extents = {nref == 0 ? 1 : 0, 0, 0};
      sets[0].groups.push_back(g);
    }
    UinGroup& g = sets[0].groups[at[r.type]];
    if (nref == 0) g.extents[0] = static_cast<int>(g.records.size()) + 1;
    for (int k = 0; k < nref; ++k)
      g.extents[std::size_t(k)] = std::max(g.extents[std::size_t(k)], int(std::lround(r.words[std::size_t(k) + 1])));
    g.records.push_back(UinRecord{r.words});
  }
  return sets;
}

inline void writeUinSets(const std::string& path, const std::vector<UinSet>& sets) {
  std::string error;
  ASSERT_TRUE(writeUinFile(path, sets, error)) << error;
}

inline void writeUin(const std::string& path, const HdFixture& f) { writeUinSets(path, uinSetsOf(f)); }

}  // namespace liskavor
