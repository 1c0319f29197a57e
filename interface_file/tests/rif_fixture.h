// Shared fixture of the interface-file toolkit's tests: a fresh data
// handling system and toolkit per test in a folder of its own, the
// toolkit's diagnostic lines captured, the message module's output in a
// temporary stream.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "filestore/kaplctrl.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "interface_file/rif.h"
#include "platform/recio.h"
#include "tests/support/stream_capture.h"
#include "interface_file/tests/uinwriter.h"
#include "ui/zboutput.h"

namespace liskavor {

// Runs each test against toolkit state that is global to the process, so SetUp and TearDown must
// bracket every use of it. SetUp enters the test's folder, resets the modules, binds the output
// and line capture, and starts the toolkit last. A test then typically goes through writeAndOpen,
// calls toolkit routines on MD-file 1 and checks statuses, records or captured lines. TearDown
// closes that file before it restores the streams, exit hook and working folder.
class RifTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string folder = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterized tests have slashes in their names, which would nest folders: "A/B.c/0" becomes
    // "A_B.c_0".
    std::replace(folder.begin(), folder.end(), '/', '_');
    home_ = std::filesystem::current_path();
    std::filesystem::create_directories(home_ / folder);
    std::filesystem::current_path(home_ / folder);
    rioReset();
    msgcomReset();
    zboutReset();
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    zbOutBindStreams(out_, err_);
    setExitHook(throwProcessExit);
    int nstars = 5;
    int mstaru = 2;
    MESSAG(6, nstars, mstaru);
    kaplReset();
    rifReset();
    // Set before start() so that lines printed during start-up are captured too.
    kaplState().lineSink = [this](KaplLineKind, std::int64_t, std::string_view text) {
      lines.emplace_back(text);
    };
    if (startToolkit) start();
  }
  void TearDown() override {
    int ierr = 0;
    // The status is ignored because a test may already have closed the file itself.
    CLOS73(1, ierr);
    kaplReset();
    rifReset();
    // Rebinding comes before fclose, so the output module never holds a closed stream.
    zbOutBindStreams(stdout, stderr);
    std::fclose(out_);
    std::fclose(err_);
    setExitHook(nullptr);
    std::filesystem::current_path(home_);
  }

  void start() {
    int ncda = 10;
    const std::array<int, 2> cd{10, 11};
    const std::array<int, 1> md{12};
    int ierr = 0;
    UIFTOL(6, -1, ncda, cd, 1, md, ierr);
    ASSERT_EQ(ierr, 0);
  }

  std::string shown() { return readStream(out_) + readStream(err_); }

  // Matches a whole line, padding included: "IDGR:WRONG" needs its three trailing blanks.
  bool printed(std::string_view text) const {
    return std::find(lines.begin(), lines.end(), std::string(text)) != lines.end();
  }
  bool printedContaining(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }

  // Opens MD-file 1 with the keyword; returns the status text.
  static std::string open(const std::string& name, const std::string& keyword) {
    // Carries the keyword in and the status out, as when "READ" comes back as "RESULTS".
    std::array<char, 16> status{};
    status.fill(' ');
    ftAssign(status, keyword);
    OPEN73(1, "", name, "", status);
    return std::string(ftTrimmed(std::string_view(status.data(), status.size())));
  }

  // Writes a fixture and opens it for reading.
  static void writeAndOpen(const std::string& name, const std::string& layout, const std::string& keyword = "READ") {
    std::vector<UinSet> sets;
    std::string error;
    // A failed ASSERT leaves only this helper; the calling test continues.
    ASSERT_TRUE(readUinLayout(layout, sets, error)) << error;
    ASSERT_TRUE(writeUinFile(name, sets, error)) << error;
    ASSERT_EQ(open(name, keyword), "RESULTS");
  }

  static RifGroup& group(std::string_view name) {
    int IND = 0, NREF = 0, IREC = 0, IERR = 0;
    FDGO73(name, IND, NREF, IREC, IERR);
    if (IND == 0) FDGI73(name, IND, NREF, IREC, IERR);
    EXPECT_GT(IND, 0) << name;
    // Indices start at 1; after a miss, already recorded as a failure, group 1 stands in so that a
    // reference can be returned.
    return rifGroupAt(IND > 0 ? IND : 1);
  }

  // SetUp reads this, so a derived fixture must clear it beforehand, for instance in its
  // constructor.
  bool startToolkit = true;
  std::vector<std::string> lines;
  std::filesystem::path home_;
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

}  // namespace liskavor
