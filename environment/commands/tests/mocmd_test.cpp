// The command frame: the directory bracket, the dispatch of the three
// command routines, the message for an unknown action, the rainflow
// definition, the registration by name and the state of one model file.
#include "environment/commands/tests/command_fixture.h"

namespace liskavor {
namespace {

// Tests what the command routines MOCCRE, MOCDEL, MOCASS and MOCLST share around their workers.
// MOSDIR makes the library's directory current and later gives the caller's back; the tests use a
// second directory to see both moves. Other tests send action codes through the routines and read
// which one refuses them, follow the rainflow settings from dialog to model file, and call a
// routine by its registered name. The last test closes and reopens the model file to separate the
// state of a model from that of the run.
class MocmdTest : public CommandTest {
 protected:
  // A second directory, current afterwards, as a body's directory is.
  void addSecondDirectory() {
    // A failed assertion ends just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_EQ(newDirectory(2), 0);
    ASSERT_NO_FATAL_FAILURE(endDefinition(2));
    int status = 0;
    RKDIRC(kRkModelUnit, 2, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(currentDir(), 2);
  }
};

TEST_F(MocmdTest, BracketNestsAndTheFirstResetRestoresTheCaller) {
  struct Step {
    const char* option;
    int status;
    int dirAfter;
  };
  struct Case {
    const char* name;
    bool fromSecond;
    std::vector<Step> steps;
  };
  // In the first case the second MO does not overwrite the remembered directory: the first RESET
  // goes from 1 back to 2, and the next one has nothing left to restore. An unknown option reports
  // its status and moves nothing.
  const std::vector<Case> cases = {
      {"two MO then RESET", true, {{"MO", 0, 1}, {"MO", 0, 1}, {"RESET", 0, 2}, {"RESET", 0, 2}}},
      {"RESET without MO", true, {{"RESET", 0, 2}, {"MO", 0, 1}, {"RESET", 0, 2}}},
      {"already in the library's", false, {{"MO", 0, 1}, {"RESET", 0, 1}}},
      {"unknown option", true, {{"OPEN", kMoDirBadOption, 2}, {"INSTALL", 0, 2}}},
  };
  ASSERT_NO_FATAL_FAILURE(addSecondDirectory());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Closes any bracket left by the case before, so each one starts without a remembered
    // directory.
    mocmdReset();
    int status = 0;
    RKDIRC(kRkModelUnit, c.fromSecond ? 2 : 1, status);
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.option);
      // A value MOSDIR does not return in these steps, so a 0 afterwards must have been written by
      // it.
      status = 99;
      MOSDIR(s.option, status);
      EXPECT_EQ(status, s.status);
      EXPECT_EQ(currentDir(), s.dirAfter);
    }
  }
}

TEST_F(MocmdTest, CommandRoutinesWorkInTheLibraryDirectoryAndGiveTheCallersBack) {
  addFunction("SPR1", "WAV-SPR-COS");
  ASSERT_NO_FATAL_FAILURE(addSecondDirectory());
  // One known and one unknown action: the caller's directory must come back after a refusal too.
  for (const char* action : {"WaveSpr+Fil", "Nothing+Fil"}) {
    SCOPED_TRACE(action);
    call(MOCLST, action);
    EXPECT_EQ(currentDir(), 2);
  }
  // The list was made in directory 1, where the library's tables are.
  EXPECT_EQ(texts("WaveSpr", 8), (std::vector<std::string>{"SPR1"}));
  EXPECT_EQ(call(MOCCRE, "Cre+XYZ+Acc"), kMoCbkRefused);
  EXPECT_EQ(currentDir(), 2);
  // A bracket left open by the refused create would make the next RESET restore an outdated
  // directory.
  EXPECT_FALSE(mocmdcom().bracketOpen);
}

TEST_F(MocmdTest, UnknownActionsAreRefusedByTheRoutineThatMeetsThem) {
  struct Case {
    void (*routine)(FText, int&);
    const char* action;
    // The routine named in the message is the last one reached. "Ass+WSS+Pck" gets through MOCASS
    // to MOAWSS, which does not know Pck, while "Ass+RFC+Upd" stops in MOCASS, as the rainflow
    // dialog answers to "+RFC" and "Def+RFC".
    const char* refuser;
  };
  const std::vector<Case> cases = {
      {MOCCRE, "Cre+XYZ+Acc", "MOCCRE"},
      {MOCCRE, "Cre", "MOCCRE"},
      {MOCDEL, "Del+WSF+Acc", "MOCDEL"},
      {MOCASS, "Ass+XYZ+Acc", "MOCASS"},
      {MOCASS, "Ass+WSS+Pck", "MOAWSS"},
      {MOCASS, "Ass+RFC+Upd", "MOCASS"},
      // A known code under another dialog's first word reaches the worker.
      {MOCCRE, "Del+SNC+Acc", "MOCSNC"},
      {MOCDEL, "Cre+SNC+Upd", "MODLSN"},
      {MOCDEL, "Del+WaS+Pck", "MODLWS"},
      {MOCCRE, "Cre+WSF+Pck", "MOCWSF"},
      {MOCCRE, "Cre+WSt+Pck", "MOCWST"},
      {MOCLST, "SNCusers+Fil", "MOCLST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    EXPECT_EQ(call(c.routine, c.action), kMoCbkRefused);
    const std::string shown = messages();
    EXPECT_NE(shown.find("Callback to S/R " + std::string(c.refuser) + " is illegal. Action code:\n"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find(std::string(c.action) + "\n"), std::string::npos) << shown;
  }
}

TEST_F(MocmdTest, RainflowDialogShowsAndStoresTheSettings) {
  struct Case {
    const char* update;
    const char* accept;
    const char* option;
    // The values expected in the model file after the accept. With "Off" the typed 0.5, 20 and 42
    // are dropped and 0.2, 14 and 123456 remain.
    int storedOption;
    float step;
    int steps;
    int seed;
  };
  // "Off" keeps the three values; "On" stores them all.
  const std::vector<Case> cases = {
      {"+RFC+Upd", "+RFC+Acc", "Off", 0, 0.2f, 14, 123456},
      {"Def+RFC+Upd", "Def+RFC+Acc", "On", 1, 0.5f, 20, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.accept);
    ZbAiClear();
    ASSERT_EQ(call(MOCASS, c.update), 0);
    // These defaults hold in the second pass as well, because the first one, accepted with "Off",
    // changed nothing. The cases cannot be swapped.
    EXPECT_EQ(text("RFOpt"), "Off");
    EXPECT_EQ(real("TimStp"), 0.2f);
    EXPECT_EQ(integer("StpNum"), 14);
    EXPECT_EQ(integer("Seed"), 123456);
    putText("RFOpt", c.option);
    putReal("TimStp", 0.5f);
    putInt("StpNum", 20);
    putInt("Seed", 42);
    ASSERT_EQ(call(MOCASS, c.accept), 0);
    EXPECT_EQ(geti("RAINFLOW OPTION"), c.storedOption);
    EXPECT_EQ(getr("RAINFLOW TIME STEPS"), c.step);
    EXPECT_EQ(geti("RAINFLOW NOF STEPS"), c.steps);
    EXPECT_EQ(geti("RAINFLOW SEED"), c.seed);
  }
  ZbAiClear();
  ASSERT_EQ(call(MOCASS, "+RFC+Upd"), 0);
  EXPECT_EQ(text("RFOpt"), "On");
}

TEST_F(MocmdTest, RainflowWithoutItsValuesIsRefusedAndStoresNothing) {
  ZbAiClear();
  EXPECT_EQ(call(MOCASS, "+RFC+Acc"), kMoCbkRefused);
  putText("RFOpt", "On");
  // Here the option is given but the time step, the number of steps and the seed are still
  // missing; the option must not be stored alone.
  EXPECT_EQ(call(MOCASS, "+RFC+Acc"), kMoCbkRefused);
  EXPECT_EQ(geti("RAINFLOW OPTION"), 0);
}

TEST_F(MocmdTest, RoutinesAreRegisteredByNameAndHostRoutinesAreNot) {
  registerEnvironmentCommandRoutines();
  for (const char* name : {"MOCASS", "MOCCRE", "MOCDEL", "MOCLST", "MOCDIS", "MOCPLO"}) {
    const IvEntry* e = IvFind(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_EQ(e->convention, kIvConventionF77) << name;
  }
  for (const char* name : {"SNMDSN", "WSSDEN", "SNMCSN"}) EXPECT_EQ(IvFind(name), nullptr) << name;
  std::string action = "WaveSprN+Fil";
  // Starts at -1, so the 0 below shows that the routine ran and set its status through the call by
  // name.
  int status = -1;
  ASSERT_EQ(IvCallByName("MOCLST", &action, status), 0);
  EXPECT_EQ(status, 0);
  // Without any spreading function this list still offers NONE.
  EXPECT_EQ(texts("WaveSprN", 8), (std::vector<std::string>{"NONE"}));
}

TEST_F(MocmdTest, ModelFileOpenOrCloseDropsTheModelsState) {
  addStatistics("ONLY", "SCATTER");
  putTexts("Name", {"ONLY"});
  // Deleting the only statistics sets a mark in the common state, which must not outlive this
  // model file.
  ASSERT_EQ(call(MOCDEL, "Del+WaS+Acc"), 0);
  EXPECT_TRUE(mocmdcom().statisticsDeleted);
  EXPECT_EQ(mocmdcom().libDir, 1);
  int on = 0;
  MOSNSW("SET", on);
  // The file closed and opened again in the same run.
  int status = 0;
  RKDBFS(kRkModelUnit, 1, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(openModel(), 0);
  ASSERT_EQ(openDirectory(1), 0);
  DEDIDT(status);
  DEDYDT(status);
  int dir = 1;
  RASELD("INSTALL", dir);
  // The list is empty before and after reopening, so the refusal depends on the mark being gone.
  EXPECT_EQ(call(MOCDEL, "Del+WaS+Nam+Fil"), kMoCbkRefused) << "the mark went with the first opening";
  EXPECT_NE(messages().find("No wave statistics exist, thus none can be deleted."), std::string::npos);
  EXPECT_TRUE(mocmdcom().curve.form.blank());
  // Starts at 1, so the 0 read back must be the value set before the file was closed.
  int value = 1;
  MOSNSW("GET", value);
  EXPECT_EQ(value, 0) << "the switch lasts for the run";
}

}  // namespace
}  // namespace liskavor
