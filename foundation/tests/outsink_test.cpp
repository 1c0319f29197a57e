// The output sink: the plain sink's streams and pending text, and a sink
// installed in its place taking over only the entries it gives.
#include "foundation/outsink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/stream_capture.h"

namespace liskavor {
namespace {

// The sink outlives a single test, so it is reset on both sides of each one. The two temporary
// files stand in for the output and error streams, so that a test can read back what was issued.
class OutSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    outputSinkReset();
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    outputSinkBindStreams(out_, err_);
  }
  void TearDown() override {
    // Reset first: until then the sink is bound to the two streams closed below.
    outputSinkReset();
    std::fclose(out_);
    std::fclose(err_);
  }
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

TEST_F(OutSinkTest, PlainSinkWritesToTheStreamOfTheChannel) {
  const OutputSink& sink = outputSink();
  struct Case {
    const char* what;
    std::function<void()> run;
    std::string out;
    std::string err;
  };
  // The cases run in order against one sink, and text left pending by one is what the next starts
  // from: the first issues nothing, and its two lines come out in the second. Moving or removing a
  // case changes what later ones see.
  const std::vector<Case> cases = {
      {"message lines wait for their channel",
       [&] {
         // Blanks at the end are dropped and those in front kept, so this comes out as "  **
         // first".
         sink.messageLine(-1, -1, "  ** first   ");
         sink.messageLine(-1, -1, "second");
       },
       "", ""},
      {"information issues them", [&] { sink.messageLine(kOutChannelInformation, -1, " "); },
       "  ** first\nsecond\n", ""},
      {"nothing pending: nothing issued", [&] { sink.messageLine(kOutChannelWarning, -1, " "); }, "", ""},
      {"errors go to the error stream",
       [&] {
         sink.messageLine(-1, -1, "bad");
         sink.messageLine(kOutChannelError, -1, " ");
       },
       "", "bad\n"},
      {"class 2 is the error channel too",
       [&] {
         sink.messageLine(-1, -1, "worse");
         sink.messageLine(2, -1, " ");
       },
       "", "worse\n"},
      {"a channel that issues nothing keeps the text",
       [&] {
         sink.messageLine(-1, -1, "kept");
         sink.messageLine(5, -1, " ");
         // Text given with channel -2 does not join the pending lines: only "kept" comes out in
         // the next case.
         sink.messageLine(-2, -1, "ignored");
       },
       "", ""},
      {"and a later question issues it", [&] { sink.messageLine(kOutChannelQuestion, -1, " "); }, "kept\n", ""},
      {"output lines wait for a positive flag",
       [&] {
         sink.outputLine(0, "one  ");
         // A negative flag neither queues its text nor issues the line already waiting.
         sink.outputLine(-1, "not shown");
         sink.outputLine(0, "two");
       },
       "", ""},
      {"which issues them", [&] { sink.outputLine(1, " "); }, "one\ntwo\n", ""},
      {"print lines show at once", [&] { sink.printLine("  row 1   "); }, "  row 1\n", ""},
      {"boxes by code",
       [&] {
         sink.messageBox(kOutChannelInformation, "info ");
         sink.messageBox(kOutChannelWarning, "warn");
         sink.messageBox(kOutChannelError, "Error opening x");
         sink.messageBox(7, "odd code");
       },
       "info\nwarn\n", "Error opening x\nodd code\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the captured streams only; the sink's pending text carries over.
    clearStream(out_);
    clearStream(err_);
    c.run();
    EXPECT_EQ(readStream(out_), c.out);
    EXPECT_EQ(readStream(err_), c.err);
  }
  EXPECT_EQ(sink.pageEnd(), kOutPageGoOn);
}

TEST_F(OutSinkTest, InstalledSinkTakesOverOnlyWhatItGives) {
  // Static, so that the lambda below can reach it without a capture; cleared because it would keep
  // its lines if the test ran twice in one process.
  static std::vector<std::string> seen;
  seen.clear();
  outputSinkInstall({.printLine = [](std::string_view text) { seen.emplace_back(text); },
                     .pageEnd = [] { return kOutPageStop; }});
  outputSink().printLine("to the installed sink");
  EXPECT_EQ(outputSink().pageEnd(), kOutPageStop);
  // The installed sink gives no message entry, so this takes the plain path and reaches the
  // streams bound in SetUp.
  outputSink().messageLine(-1, -1, "still plain");
  outputSink().messageLine(kOutChannelInformation, -1, " ");
  EXPECT_EQ(seen, std::vector<std::string>{"to the installed sink"});
  EXPECT_EQ(readStream(out_), "still plain\n");

  // A reset brings the plain sink back (on the standard streams).
  outputSinkReset();
  outputSinkBindStreams(out_, err_);
  clearStream(out_);
  outputSink().printLine("plain again");
  EXPECT_EQ(outputSink().pageEnd(), kOutPageGoOn);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(readStream(out_), "plain again\n");
}

}  // namespace
}  // namespace liskavor
