// DELETE of S-N curves, wave statistics, spreading functions and
// earthquake data: the rows that go, the host routines told first, the
// messages and the deletion marks.
#include "environment/commands/tests/command_fixture.h"

namespace liskavor {
namespace {

// What a host routine saw when it was called: the name, and whether the
// row was still there.
struct HostCall {
  std::string name;
  bool rowPresent;
  bool operator==(const HostCall&) const = default;
};
// Host routines receive only a name, so their calls are gathered in one static list that outlives
// the single test. SetUp must empty it, or calls from an earlier test would break the exact
// comparisons.
std::vector<HostCall>& hostCalls() {
  static std::vector<HostCall> calls;
  return calls;
}

// Width is the text length the host routine is due to receive, 16 for a curve and 8 for wave
// statistics; a name of another length fails the check but is still recorded. The row is looked up
// during the call itself, so rowPresent tells whether the deletion had already happened.
template <int Width>
void recordHost(const char* keyField, FText name) {
  std::string n(ftTrimmed(std::string_view(name.data(), name.size())));
  const int width = static_cast<int>(name.size());
  EXPECT_EQ(width, Width);
  int idtab = 0;
  hostCalls().push_back({n, moFindRow(keyField, n, idtab) != -1});
}
void curveDeleted(FText name) { recordHost<16>("SNC.NAM", name); }
void statisticsDeleted(FText name) { recordHost<8>("WST.NAM", name); }

class ModeleTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    hostCalls().clear();
  }
};

TEST_F(ModeleTest, CurvesAreDeletedOneByOneAfterTheHostIsTold) {
  for (const char* name : {"T1", "T2", "T3"}) addCurve(name, "USER");
  IvRegister(ivRoutine(&curveDeleted), "SNMDSN", kIvConventionF77);
  // GONE has no row and stands between two names that have one, so the work must go on past it. T2
  // is not selected and must survive.
  putTexts("Name", {"T1", "GONE", "T3"});
  ASSERT_EQ(call(MOCDEL, "Del+SNC+Acc"), 0);
  const std::string shown = messages();
  EXPECT_NE(shown.find("SN-curve T1 deleted\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("SN-curve T3 deleted\n"), std::string::npos) << shown;
  EXPECT_LT(shown.find("T1 deleted"), shown.find("T3 deleted"));
  EXPECT_EQ(shown.find("GONE"), std::string::npos) << "a name without a row is passed over";
  EXPECT_EQ(hostCalls(), (std::vector<HostCall>{{"T1", true}, {"T3", true}}));
  EXPECT_EQ(row("SNC.NAM", "T1"), -1);
  EXPECT_EQ(row("SNC.NAM", "T3"), -1);
  EXPECT_NE(row("SNC.NAM", "T2"), -1);
}

TEST_F(ModeleTest, LastStatisticsDeletedGiveOneSilentEmptyFill) {
  int status = 0;
  MOSTSC(status);
  ASSERT_EQ(status, 0);
  // Drops what MOSTSC reported, so that the empty text expected after the accept speaks for the
  // deletion alone.
  messages();
  IvRegister(ivRoutine(&statisticsDeleted), "WSSDEN", kIvConventionF77);
  ASSERT_EQ(call(MOCDEL, "Del+WaS+Nam+Fil"), 0);
  EXPECT_EQ(texts("Name", 8), (std::vector<std::string>{"KEL-NA", "KEL-WW"}));
  ZbAiClear();
  putTexts("Name", {"KEL-NA", "KEL-WW"});
  ASSERT_EQ(call(MOCDEL, "Del+WaS+Acc"), 0);
  EXPECT_EQ(messages(), "");
  EXPECT_EQ(hostCalls(), (std::vector<HostCall>{{"KEL-NA", true}, {"KEL-WW", true}}));
  EXPECT_EQ(rowCount("WST"), 0);

  // The table is now empty, yet the first fill after the deletion succeeds and leaves Name
  // undefined. That fill uses up the exception: the same call repeated is refused, so the order of
  // the two calls matters.
  ZbAiClear();
  EXPECT_EQ(call(MOCDEL, "Del+WaS+Nam+Fil"), 0);
  EXPECT_TRUE(undefinedMark("Name"));
  EXPECT_EQ(messages(), "");
  EXPECT_EQ(call(MOCDEL, "Del+WaS+Nam+Fil"), kMoCbkRefused);
  EXPECT_NE(messages().find("No wave statistics exist, thus none can be deleted."), std::string::npos);
}

TEST_F(ModeleTest, SpreadingFunctionsAndEarthquakeDataByTheirTypes) {
  addFunction("SPR1", "WAV-SPR-COS");
  addFunction("EQS1", "EQU-SPC-USER");
  addFunction("EQD1", "EQU-DMP-USER");
  // A type that none of the three lists covers. It shares the FUN table with the others and must
  // outlast their deletion.
  addFunction("PDPM1", "WAV-SHA-PM");
  struct Case {
    const char* fill;
    const char* accept;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"Del+Spr+Nam+Fil", "Del+Spr+Acc", {"SPR1"}},
      {"Del+EqS+Nam+Fil", "Del+EqS+Acc", {"EQS1"}},
      {"Del+EqD+Nam+Fil", "Del+EqD+Acc", {"EQD1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.accept);
    // The accept takes the names the fill has left, so clearing first keeps the selection of the
    // previous case out.
    ZbAiClear();
    ASSERT_EQ(call(MOCDEL, c.fill), 0);
    ASSERT_EQ(texts("Name", 8), c.names);
    ASSERT_EQ(call(MOCDEL, c.accept), 0);
    EXPECT_EQ(row("FUN.NAM", c.names.front()), -1);
    EXPECT_EQ(messages(), "");
  }
  EXPECT_NE(row("FUN.NAM", "PDPM1"), -1);
  // The earthquake lists have no empty-table message.
  ZbAiClear();
  EXPECT_EQ(call(MOCDEL, "Del+EqS+Nam+Fil"), 0);
  EXPECT_EQ(texts("Name", 8), std::vector<std::string>{});
  ZbAiClear();
  EXPECT_EQ(call(MOCDEL, "Del+Spr+Nam+Fil"), 0) << "the mark of the deletion";
  EXPECT_EQ(call(MOCDEL, "Del+Spr+Nam+Fil"), kMoCbkRefused);
  EXPECT_NE(messages().find("No wave spreading function exist, thus none can be deleted."), std::string::npos);
}

TEST_F(ModeleTest, UpdatesClearTheSelectionAndAcceptsNeedOne) {
  for (const char* action : {"Del+SNC+Upd", "Del+WaS+Upd", "Del+Spr+Upd"}) {
    SCOPED_TRACE(action);
    ZbAiClear();
    putTexts("Name", {"OLD"});
    ASSERT_EQ(call(MOCDEL, action), 0);
    EXPECT_TRUE(undefinedMark("Name"));
    EXPECT_EQ(texts("Name"), std::vector<std::string>{});
  }
  // With a row in the table, the refusal of Del+SNC+Acc comes from the missing selection and not
  // from an empty table.
  addCurve("T1", "USER");
  for (const char* action : {"Del+SNC+Acc", "Del+WaS+Acc", "Del+Spr+Acc", "Del+EqS+Acc", "Del+EqD+Acc"}) {
    SCOPED_TRACE(action);
    ZbAiClear();
    EXPECT_EQ(call(MOCDEL, action), kMoCbkRefused);
  }
  EXPECT_NE(row("SNC.NAM", "T1"), -1);
  // A refused accept deletes nothing, so this flag must stay unset.
  EXPECT_FALSE(mocmdcom().statisticsDeleted);
  EXPECT_EQ(call(MOCDEL, "Del+EqD+Upd"), kMoCbkRefused);
  EXPECT_NE(messages().find("Callback to S/R MODLQD is illegal. Action code:"), std::string::npos);
}

}  // namespace
}  // namespace liskavor
