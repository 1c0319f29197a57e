// Shared set-up of the WAMIT import tests: a session on a new model (so the
// settings and the interface-file toolkit exist), synthetic WAMIT sets
// written by the script beside the tests, and the records they must give.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/import/wamit.h"
#include "app/tests/session_fixture.h"
#include "interface_file/rif.h"
#include "interface_file/rifcom.h"

namespace liskavor {

// One record the import must have written: its name, references and words.
struct WamExpected {
  std::string name;
  std::vector<int> refs;
  std::vector<double> words;
};

class WamTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    wamcomReset();
    ASSERT_EQ(start("T1", "New"), -1);
    messages();
  }
  void TearDown() override {
    int ierr = 0;
    CLOS73(1, ierr);
    wamcomReset();
    SessionTest::TearDown();
  }

  // Writes the synthetic set NAME into folder DIR with the script's
  // options; returns the records it lists.
  static std::vector<WamExpected> writeSet(const std::string& dir, const std::string& name,
                                           const std::string& options = "") {
    std::filesystem::remove_all(dir);
    const std::string command = std::string("python3 ") + LISKAVOR_TEST_DATA_DIR + "/data/wamit_set.py " + dir +
                                " " + name + " " + options;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<WamExpected> out;
    std::ifstream in(dir + "/expected.txt");
    for (std::string line; std::getline(in, line);) {
      if (line.empty()) continue;
      std::istringstream s(line);
      WamExpected e;
      s >> e.name;
      for (std::string t; s >> t && t != ":";) e.refs.push_back(std::stoi(t));
      for (double w; s >> w;) e.words.push_back(w);
      out.push_back(e);
    }
    return out;
  }

  // A scratch interface file as the import makes it, with the groups the
  // readers write declared, current for input and output.
  static void openScratch() {
    std::array<char, 16> status;
    status.fill(' ');
    ftAssign(status, "SCRATCH");
    OPEN73(1, "", "", "UIN", status);
    int in = 1, out = 1, ierr = 0;
    SFIL73(in, "KAPLIN", out, "KAPLIN", -1, ierr);
    ASSERT_EQ(ierr, 0);
    const std::pair<const char*, int> groups[] = {{"WDRESREF", 1}, {"W1EXFORC", 2}, {"W1MOTION", 2},
                                                  {"W1MATRIX", 1}, {"W2HDRIFT", 2}, {"W2MDRIFT", 2},
                                                  {"WFKPOINT", 1}, {"WFLUIDKN", 2}, {"W1PANPRE", 3}};
    for (const auto& [name, nref] : groups) {
      const std::array<int, 3> extents{10, 12, 10};
      PTAB73(name, extents, nref, ierr);
      ASSERT_GE(ierr, 0) << name;
    }
  }

  // The record of the current input file, empty when it cannot be read.
  static std::vector<float> record(const std::string& name, const std::vector<int>& refs) {
    std::vector<float> rec(10000);
    int nw = 0, ierr = 0;
    GRES73(name, nw, refs, static_cast<int>(refs.size()), rec, 10000, ierr);
    if (ierr != 0) return {};
    rec.resize(static_cast<std::size_t>(nw));
    return rec;
  }

  static int recordCount(const std::string& name) {
    int nrec = 0, nref = 0, ierr = 0;
    std::array<int, 3> imax{};
    GNRC73(name, nrec, imax, nref, ierr);
    return ierr == 0 ? nrec : 0;
  }

  // Every expected record of the listed types is in the file with its
  // words (relative 2e-6, as the file keeps 4-byte reals).
  static void expectRecords(const std::vector<WamExpected>& expected, const std::vector<std::string>& types) {
    int checked = 0;
    for (const WamExpected& e : expected) {
      if (std::find(types.begin(), types.end(), e.name) == types.end()) continue;
      ++checked;
      const std::vector<float> got = record(e.name, e.refs);
      ASSERT_EQ(got.size(), e.words.size()) << e.name << " " << e.refs[0];
      for (std::size_t k = 0; k < got.size(); ++k)
        EXPECT_NEAR(got[k], e.words[k], 2e-6 * std::max(1.0, std::fabs(e.words[k])))
            << e.name << " refs " << e.refs[0] << (e.refs.size() > 1 ? "," + std::to_string(e.refs[1]) : "")
            << " word " << k + 1;
    }
    EXPECT_GT(checked, 0);
  }

  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

}  // namespace liskavor
