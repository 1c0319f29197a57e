// The journal: values in replayable form, the layout of long commands,
// cutting the command log back, and the header and trailer lines.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "ui/tests/zbline_fixture.h"

namespace liskavor {
namespace {

class JournalTest : public LineTest {
 protected:
  ZbMenuItem* item(int noLog = 0) {
    ZbMenuItem* x = ZbMenuItemInit(zbItemAlloc<ZbMenuItem>(), kZbInputField);
    x->noLog = noLog;
    return x;
  }
  static std::string words(int n, const std::string& word) {
    std::string out;
    for (int k = 0; k < n; ++k) out += (k ? " " : "") + word;
    return out;
  }
  static void logWords(ZbMenuItem* owner, int n, const std::string& word) {
    for (int k = 0; k < n; ++k) ZbJnlLog(kZbTokName, word, owner);
  }
};

TEST_F(JournalTest, ValuesAreQuotedSoThatTheyReplayUnchanged) {
  struct Case {
    const char* text;
    const char* form;
  };
  const Case cases[] = {
      {"abc", "abc"},           {"12", "12"},         {"1.5", "1.5"},         {"a b", "'a b'"},
      {"it's", "'it''s'"},      {"'x'", "'''x'''"},   {"", "' '"},            {"a;b", "'a;b'"},
      {"a..b", "'a..b'"},       {"?x", "'?x'"},       {"LOOP", "'LOOP'"},     {"end", "'end'"},
      {"a+b", "'a+b'"},         {"x\n", "'x '"},      {"50%", "'50%'"},       {"c:\\dir", "'c:\\dir'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ZbJnlQuote(c.text), c.form);
    // What the journal holds scans back to the very text (a trailing line
    // end becomes a blank).
    ZbLineQueueClear();
    ZbLineTokenize(ZbJnlQuote(c.text));
    const ZbLineToken t = ZbLineQueueTake();
    std::string expected = c.text;
    if (!expected.empty() && expected.back() == '\n') expected.back() = ' ';
    if (expected.empty()) expected = " ";
    EXPECT_EQ(t.value.value_or(""), expected);
    EXPECT_TRUE(ZbLineQueueEmpty());
  }
}

TEST_F(JournalTest, LongCommandsContinueOnIndentedLines) {
  openJournal();
  logWords(item(), 20, "ABCDEFGH");
  ZbJnlWriteCommand(0, 1);
  // 8 words of 8 characters fill a line (71 characters; a ninth would make
  // 80); continuation lines are indented by four blanks.
  EXPECT_EQ(journal(), words(8, "ABCDEFGH") + "\n    " + words(8, "ABCDEFGH") + "\n    " + words(4, "ABCDEFGH") + "\n");
  EXPECT_FALSE(ZbJnlPending());
}

TEST_F(JournalTest, ACommandInsideAnOpenDialogLevelIndentsFourMore) {
  openJournal();
  ZbJnlLog(kZbTokTop, "#", nullptr);
  // A dialog level that an earlier write left open: the "#" is written and
  // every line indented four blanks more; continuations by six after "#".
  ZbJnlNode open;
  open.type = kZbTokOpen;
  open.text = "(";
  open.written = 1;
  zbjnlcom().log.push_back(open);
  logWords(item(), 10, "ABCDEFGH");
  ZbJnlWriteCommand(0, 0);
  const std::string text = journal();
  EXPECT_EQ(text, "    # " + words(8, "ABCDEFGH") + "\n          " + words(2, "ABCDEFGH") + "\n");
}

TEST_F(JournalTest, AWordLongerThanALineStandsAlone) {
  openJournal();
  const std::string longWord(90, 'W');
  ZbMenuItem* owner = item();
  ZbJnlLog(kZbTokName, longWord, owner);
  ZbJnlLog(kZbTokName, "next", owner);
  ZbJnlWriteCommand(0, 1);
  EXPECT_EQ(journal(), longWord + "\n    next\n");
}

TEST_F(JournalTest, NoLogItemWritesNothingButTheCommandIsCut) {
  openJournal();
  ZbJnlLog(kZbTokName, "SECRET", item(1));
  ZbJnlWriteCommand(0, 1);
  EXPECT_EQ(journal(), "");
  EXPECT_FALSE(ZbJnlPending());
}

TEST_F(JournalTest, DropCutsGroupsBackToTheLoopOrCommandStart) {
  ZbMenuItem* a = item();
  ZbMenuItem* b = item();
  ZbMenuItem* c = item();
  auto fill = [&] {
    zbjnlcom().log.clear();
    ZbJnlLog(kZbTokName, "A1", a);
    ZbJnlLog(kZbTokName, "A2", a);
    ZbJnlLog(kZbTokLoop, "LOOP", b);
    ZbJnlLog(kZbTokName, "B1", b);
    ZbJnlLog(kZbTokName, "C1", c);
    ZbJnlLog(kZbTokName, "C2", c);
  };
  struct Case {
    int n;
    std::size_t left;
  };
  // Groups: [C1 C2], [B1] (stops before its LOOP), [LOOP], [A1 A2].
  const Case cases[] = {{1, 4}, {2, 3}, {3, 0}, {0, 3}, {-2, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.n);
    fill();
    ZbJnlDrop(k.n);
    EXPECT_EQ(zbjnlcom().log.size(), k.left);
  }
}

TEST_F(JournalTest, HeaderAndTrailer) {
  zbmaincom().version = {{"Module", std::string("TESTPROG")}, {"Version ID", std::string("1.0")},
                         {"Computer", std::string("cpu")}};
  openJournal();
  ZbJnlClose();
  std::ifstream in("test.jnl");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::regex layout(
      "%% \n%% Opened   : \\d\\d-[A-Z]{3}-\\d{4}  \\d\\d:\\d\\d:\\d\\d\n"
      "%% Program  : TESTPROG  1\\.0\n%% Computer : cpu\n%% \n"
      "%% \n%% Closed   : \\d\\d-[A-Z]{3}-\\d{4}  \\d\\d:\\d\\d:\\d\\d\n%% \n");
  EXPECT_TRUE(std::regex_match(text, layout)) << text;
}

// A journal whose last session never ended (its process was killed) is
// told by the session's own opening and closing lines, whatever came
// before them; a journal that cannot be read tells nothing.
TEST_F(JournalTest, ASessionThatNeverEndedIsToldByItsOpeningAndClosingLines) {
  auto slurp = [](const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  openJournal();
  std::fflush(zbjnlcom().file);
  const std::string opening = slurp("test.jnl");
  ZbJnlClose();
  const std::string closing = slurp("test.jnl").substr(opening.size());
  ASSERT_FALSE(closing.empty());
  const struct {
    const char* name;
    std::string text;
    bool leftOpen;
  } cases[] = {
      {"empty", "", false},
      {"closed", opening + "PRINT DATA-SET\n" + closing, false},
      {"left open", opening + "PRINT DATA-SET\n", true},
      {"left open inside a command's line", opening + "PRINT DA", true},
      {"left open after a closed session", opening + closing + opening + "PRINT DATA-SET\n", true},
      {"closed after a session left open", opening + "PRINT DA\n" + opening + closing, false},
      {"closed, a note after it", opening + closing + "%% a note\n", false},
      {"an opening line's words inside a line", "PRINT 'x %% Opened   : y'\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream("left.jnl", std::ios::binary) << c.text;
    EXPECT_EQ(zbJnlLeftOpen("left.jnl"), c.leftOpen);
  }
  std::remove("left.jnl");
  EXPECT_FALSE(zbJnlLeftOpen("left.jnl"));
}

}  // namespace
}  // namespace liskavor
