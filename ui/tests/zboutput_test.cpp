// The output queue, its channels in line mode, the bridges for record-I/O
// code and the line-mode interrupt.
#include "tests/support/stream_capture.h"
#include "ui/zboutput.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "platform/recio.h"
#include "ui/wioutput.h"
#include "ui/zbinterrupt.h"
#include "tests/support/process_state.h"

namespace liskavor {
namespace {

// Runs text through the output queue and the bridges that feed it, then checks where it arrives:
// the two bound streams, the message log on unit 6 and a listener. Text is usually appended first
// and becomes visible only at a flush, which picks the stream by channel. The print and
// message-box bridges write without the queue. Each test starts from a reset process state with
// fresh temporary streams and a new log file, because queue, level, listener and interrupt flags
// are shared by the process. The last tests cover the interrupt request and its signal.
struct Heard {
  int level;
  std::string text;
};
std::vector<Heard> gHeard;  // what the test listener was given

// The text is copied into gHeard because a string_view does not own its characters. A plain
// function carries no state of its own, hence the global vector.
void listener(int level, std::string_view text) { gHeard.push_back({level, std::string(text)}); }

class ZbOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessState();
    gHeard.clear();
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    zbOutBindStreams(out_, err_);
    // The log is opened with status New below, so a file left by an earlier test has to go first.
    std::remove("out.mlg");
    RioOpenSpec opening;
    opening.file = "out.mlg";
    opening.status = RioStatus::New;
    int ios = 0;
    rioOpen(6, opening, ios);
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs without its
    // log.
    ASSERT_EQ(ios, 0);
    int nstars = 5;
    int mstaru = 2;
    // The message module gets the same unit 6, so its lines and the flushed queue can be compared
    // in one file.
    MESSAG(6, nstars, mstaru);
  }
  // The process state is reset before the streams are closed, as it was bound to them in SetUp.
  void TearDown() override {
    resetProcessState();
    std::fclose(out_);
    std::fclose(err_);
  }

  std::string out() { return readStream(out_); }
  std::string err() { return readStream(err_); }
  // The unit is flushed before the file is read through a second handle, since records still
  // buffered would be missing from the result.
  std::string log() {
    int ios = 0;
    rioFlush(6, ios);
    std::ifstream in("out.mlg");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

// A list of texts owned by the test.
class TextList {
 public:
  // Links the nodes by hand in the given order: the first goes into head_, each later one is tied
  // to last_ in both directions. A null text makes a node without text.
  explicit TextList(const std::vector<const char*>& texts) {
    for (const char* t : texts) {
      LxTextNode* node = LxListNodeNewText(t);
      if (head_.head() == nullptr)
        head_.head() = node;
      else {
        node->previous = last_;
        last_->next = node;
      }
      last_ = node;
    }
  }
  // Lends out the first node only; the TextList has to outlive any call that walks the chain.
  const LxTextNode* head() const { return head_.head(); }

 private:
  LxTextList head_;
  LxTextNode* last_ = nullptr;
};

// ---- Flushing ------------------------------------------------------------------

TEST_F(ZbOutputTest, ChannelsGoToTheirStreamsAndAlwaysToTheLog) {
  struct Case {
    int channel;
    bool toOut;
    bool toErr;
  };
  // Channel 300 belongs to neither stream, yet its text must still reach the log.
  const std::vector<Case> cases = {
      {kZbChannelInformation, true, false}, {kZbChannelWarning, true, false}, {kZbChannelError, false, true},
      {kZbChannelQuestion, true, false},    {kZbChannelEcho, true, false},    {300, false, false},
  };
  std::string expectedLog;
  for (const Case& c : cases) {
    // The streams are emptied for each channel, while the log keeps growing and is compared once
    // at the end.
    clearStream(out_);
    clearStream(err_);
    const std::string text = "channel " + std::to_string(c.channel) + "\n";
    // Three separate calls build one line, which shows that the flush joins the queued pieces
    // without adding anything.
    ZbOutAppend("channel ");
    ZbOutAppend(std::to_string(c.channel));
    ZbOutNewlines(1);
    EXPECT_EQ(ZbOutFlush(c.channel, kZbOwnerNoWindow), 1);
    EXPECT_EQ(out(), c.toOut ? text : "") << c.channel;
    EXPECT_EQ(err(), c.toErr ? text : "") << c.channel;
    expectedLog += text;
  }
  EXPECT_EQ(log(), expectedLog);
  EXPECT_TRUE(zboutcom().queue.empty());
}

TEST_F(ZbOutputTest, EmptyQueueShowsNothingAndCallsNobody) {
  // Listener and level are set so that a wrong call would leave a trace in gHeard; without them
  // its emptiness would prove nothing.
  ZbOutSetListener(listener);
  ZbOutSetLevel(3);
  // A null text and zero newlines add nothing, so the flush finds an empty queue and returns 0.
  ZbOutAppend(nullptr);
  ZbOutNewlines(0);
  EXPECT_EQ(ZbOutFlush(kZbChannelError, kZbNoBox), 0);
  ZbOutAppend("dropped");
  ZbOutDiscard();
  EXPECT_EQ(ZbOutFlush(kZbChannelError, kZbNoBox), 0);
  EXPECT_EQ(err(), "");
  EXPECT_TRUE(gHeard.empty());
  EXPECT_EQ(log(), "");
}

TEST_F(ZbOutputTest, FlushChannelMapsClassesAndIgnoresOthers) {
  for (int cls : {0, 1, 2, 100, 101, 102, 110, 3, 99, -1}) {
    ZbOutAppend(std::to_string(cls) + "\n");
    ZbOutFlushChannel(cls);
    // Gives each class an empty queue to start with, whatever the one before it did with its text.
    ZbOutDiscard();
  }
  EXPECT_EQ(out(), "0\n1\n100\n101\n110\n");
  EXPECT_EQ(err(), "2\n102\n");
}

// ---- Bridges -------------------------------------------------------------------

TEST_F(ZbOutputTest, MessageBridgeQueuesTrimmedLinesAndFlushesWithALevel) {
  ZbOutSetListener(listener);
  // A first argument of -1 queues a line with trailing blanks and tabs removed, so this blank text
  // becomes an empty line. -2 queues nothing.
  AIMSGL(-1, 0, "     ");
  AIMSGL(-1, 0, "text  \t");
  AIMSGL(-2, 0, "ignored");
  // Flushes what is queued to the error channel with level 2 and ignores its own text. The level
  // is back at -1 afterwards.
  AIMSGL(2, 2, "not queued");
  EXPECT_EQ(err(), "\ntext\n");
  ASSERT_EQ(gHeard.size(), 1u);
  EXPECT_EQ(gHeard[0].level, 2);
  EXPECT_EQ(gHeard[0].text, "\ntext\n");
  EXPECT_EQ(zboutcom().level, -1);

  AIMSGL(-1, 0, "quiet");
  // A flush at level -1 still writes "quiet" to the log but does not call the listener, so the
  // count stays at 1.
  AIMSGL(2, -1, "");
  EXPECT_EQ(gHeard.size(), 1u);
  EXPECT_EQ(log(), " \ntext\nquiet\n");  // an empty line is logged as a blank record
}

TEST_F(ZbOutputTest, OutputBridgeAppendsAndFlushesAsInformation) {
  // 0 appends a trimmed line, -1 does nothing and 1 flushes, so the stream stays empty until that
  // last call.
  AIOUTL(0, "banner line   ");
  AIOUTL(0, std::string(5, ' '));
  AIOUTL(-1, "nothing");
  EXPECT_EQ(out(), "");
  AIOUTL(1, "");
  EXPECT_EQ(out(), "banner line\n\n");
  EXPECT_EQ(log(), "banner line\n \n");
}

TEST_F(ZbOutputTest, PrintLinesGoToStandardOutputOnly) {
  ZbPageViewerInit("LISKAVOR", kZbNoBox);
  ZbPageViewerReset();
  // Printed lines keep their leading blanks, lose the trailing ones and appear without a flush.
  AIPRTL("  Table 1   ");
  AIPRTL("");
  EXPECT_EQ(out(), "  Table 1\n\n");
  EXPECT_EQ(log(), "");
}

TEST_F(ZbOutputTest, MessageBoxesBecomeChannelOutput) {
  // Stays queued throughout: message boxes write straight to the streams, with neither the queue
  // nor the log involved.
  ZbOutAppend("pending");
  AIMSGB(102, "Error opening LISKAVOR.MLG   ");
  AIMSGB(100, "Information");
  // A code outside the known classes is shown on the error stream instead of being dropped.
  AIMSGB(7, "odd code");
  EXPECT_EQ(err(), "Error opening LISKAVOR.MLG\nodd code\n");
  EXPECT_EQ(out(), "Information\n");
  EXPECT_EQ(log(), "");
  EXPECT_EQ(zboutcom().queue.size(), 1u);  // the queue is left alone
}

TEST_F(ZbOutputTest, MessageModuleReachesTheUserThroughTheQueue) {
  MSGDSU(2);
  MSGPUT("Value $$$$$");
  // Fills the five $ places right-aligned, so 12 becomes three blanks and two digits. The second
  // line is indented by six, the width of the stars prefix.
  MSGPTI(12);
  MSGPUT("second");
  MSGUSE(2);
  EXPECT_EQ(out(), "   ** Value    12\n      second\n");
  EXPECT_EQ(log(), "   ** Value    12\n      second\n");
}

// ---- Lists ---------------------------------------------------------------------

TEST_F(ZbOutputTest, NameListSkipsEmptyNodes) {
  TextList list({"ALPHA", nullptr, "BETA"});
  ZbOutNameList(list.head());
  ZbOutFlush(kZbChannelInformation, kZbNoBox);
  EXPECT_EQ(out(), "     ALPHA\n     BETA\n");
}

TEST_F(ZbOutputTest, ColumnsFitALineOf79) {
  // Three names of 10: (79 - 8) / 13 = 5 columns, one row.
  TextList three({"NAME-00001", "NAME-00002", "NAME-00003"});
  ZbOutColumns(three.head());
  ZbOutFlush(kZbChannelInformation, kZbNoBox);
  EXPECT_EQ(out(), "     NAME-00001   NAME-00002   NAME-00003   \n");

  // Forty names of 30: two columns per row, twenty full rows.
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    std::string n = "N" + std::to_string(i);
    names.push_back(n + std::string(30 - n.size(), 'x'));
  }
  // The pointers are taken only once names is complete, because a growing vector may move its
  // strings.
  std::vector<const char*> ptrs;
  for (const std::string& n : names) ptrs.push_back(n.c_str());
  TextList forty(ptrs);
  clearStream(out_);
  ZbOutColumns(forty.head());
  ZbOutFlush(kZbChannelInformation, kZbNoBox);
  std::string expected;
  // Rows fill from left to right. Width 30 plus a gap of 3 gives (79 - 8) / 33 = 2 columns. A full
  // row ends without the gap after its last column, while the partly filled row of three names
  // above keeps it.
  for (int i = 0; i < 40; i += 2) expected += "     " + names[i] + "   " + names[i + 1] + "\n";
  EXPECT_EQ(out(), expected);

  // Short texts are padded to the longest; a text wider than a line still
  // gets one column.
  TextList mixed({"A", "BBB"});
  clearStream(out_);
  ZbOutColumns(mixed.head());
  const std::string wide(90, 'w');
  // Width 90 would give 71 / 93 = 0 columns, so one is forced. The x is padded with 89 blanks to
  // the same width.
  TextList one({wide.c_str(), "x"});
  ZbOutColumns(one.head());
  TextList empty({""});
  ZbOutColumns(empty.head());
  ZbOutColumns(nullptr);
  ZbOutFlush(kZbChannelInformation, kZbNoBox);
  EXPECT_EQ(out(), "     A     BBB   \n     " + wide + "\n     x" + std::string(89, ' ') + "\n");
}

// ---- Interrupts ----------------------------------------------------------------

TEST_F(ZbOutputTest, EndOfPageStopsOnlyWhenAnInterruptIsPending) {
  // 1 means go on and 2 means stop. The request stays pending until it is cleared.
  EXPECT_EQ(AIPAGE(), 1);
  ZbInterruptSet();
  EXPECT_EQ(AIPAGE(), 2);
  ZbInterruptClear();
  EXPECT_EQ(AIPAGE(), 1);

  wiInterruptCatchSigint();
  // raise() returns only after the handler has run, so the next AIPAGE is sure to find the signal
  // and turn it into a request.
  std::raise(SIGINT);
  EXPECT_EQ(AIPAGE(), 2);
  EXPECT_TRUE(zbinterruptcom().requested);
  ZbInterruptClear();
  EXPECT_EQ(AIPAGE(), 1);  // the signal was taken once
  wiInterruptReleaseSigint();
}

TEST_F(ZbOutputTest, ShowingTheInterruptDialogClearsTheRequest) {
  ZbInterruptSet();
  // Showing the dialog drops the request made just before, so only an interrupt arriving while it
  // is open counts.
  ZbInterruptShow("Reading file");
  EXPECT_TRUE(zbinterruptcom().dialogShown);
  EXPECT_FALSE(ZbInterruptPending());
  ZbInterruptHide();
  EXPECT_FALSE(zbinterruptcom().dialogShown);
}

TEST(ZbOutputDeathTest, SecondCtrlCBeforeThePollEndsTheProcess) {
  // The threadsafe style runs the statement in a freshly started copy of the test program, so the
  // signal kills that child and not the test run. The exit(0) is reached only if the second signal
  // does not kill, and then the expectation fails.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        wiInterruptCatchSigint();
        std::raise(SIGINT);
        std::raise(SIGINT);
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGINT), "");
}

}  // namespace
}  // namespace liskavor
