// The session's start and end on a real model file: a new file with its
// common data set and defaults, a reopen that keeps the last run's values,
// the failure road, and EXIT.
#include "app/pcinit.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/pcoutfiles.h"
#include "app/tests/session_fixture.h"
#include "foundation/utxlock.h"
#include "graphics/grdvce.h"
#include "platform/fileid.h"
#include "platform/recio.h"
#include "ui/zbcbk.h"
#include "ui/zbline.h"
#include "ui/zbstartup.h"

namespace liskavor {
namespace {

// Every path below the working folder, sorted: what a refused start must
// leave as it found it.
std::vector<std::string> files() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(".")) names.push_back(e.path().string());
  std::sort(names.begin(), names.end());
  return names;
}

class PcInitTest : public SessionTest {
 protected:
  // The exit code with which File > Exit ends the process.
  static int exitCode() {
    try {
      callback(PCEXIT, "Fil+Exit");
    } catch (const ProcessExit& e) {
      return e.code;
    }
    return -1;
  }
  // The start with the answers set, as the dialog's OK gives it: its
  // status, or none after a failure when it ended the process.
  std::optional<int> initiate() {
    try {
      return callback(PCINIT, "Initiate+Acc");
    } catch (const ProcessExit& e) {
      ADD_FAILURE() << "the start ended the process, code " << e.code;
      resetModules();
      return std::nullopt;
    }
  }
};

TEST_F(PcInitTest, NewModelFileHoldsTheCommonDataSetAndTheDefaults) {
  ASSERT_EQ(start("T1", "New"), -1);
  const std::string shown = messages();
  EXPECT_NE(shown.find("| Initializing the LISKAVOR    model file  |"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Initialization completed correctly"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists("T1.MOD"));
  EXPECT_EQ(std::string(pcinitcom().modelFile.trimmed()), "T1.MOD");

  EXPECT_EQ(currentDirectory(), 1);
  EXPECT_EQ(textSetting("BODY NAME"), "COMMON");
  int directory = 0, status = 0;
  BODDIR("GET", "COMMON", directory, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(directory, 1);

  float toler = 0.0f;
  RAGERC("TOLER FROUDE", toler);
  EXPECT_FLOAT_EQ(toler, 0.0005f);
  EXPECT_EQ(intArray("FORWARD SPEED"), (std::vector<int>{-1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(intArray("L_T_PROBABILITY"), (std::vector<int>{2, 4, 6, 8, 10, 0, 0, 0, 0, 0}));
  EXPECT_EQ(realArray("RETURN PERIOD"), (std::vector<float>{1, 5, 10, 50, 100}));
  EXPECT_EQ(intSetting("SCRATCH RIF"), kPcScratchUnit);
  EXPECT_EQ(intSetting("VLD SET PRINT  "), -1);
  EXPECT_EQ(intSetting("PRINT DESTIN"), 1);
  EXPECT_EQ(textSetting("DISPLAY ID Absc"), "Wave Direction");
  EXPECT_EQ(rswork().databaseUnit, kPcDatabaseUnit);
}

TEST_F(PcInitTest, ReopenKeepsTheLastRunsValuesAndReportsTheCurrentBody) {
  ASSERT_EQ(start("T1", "New"), -1);
  makeBody("HULL", 2);
  int status = 0;
  int directory = 0;
  BODDIR("SET", "HULL", directory, status);
  ASSERT_EQ(status, 0);
  RACHIC("MULTIPLE BODY", 1);
  const std::vector<int> counts = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  RACHIA("MAX_CO_SPEC", 10, counts, 1, status);
  endRun();

  ASSERT_EQ(start("T1", "Old"), -1);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Accsessing an OLD database..... Please wait"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Your Current Body/Data Set is HULL"), std::string::npos) << shown;
  EXPECT_EQ(currentDirectory(), 2);
  EXPECT_EQ(intSetting("MULTIPLE BODY"), 1);
  EXPECT_EQ(intArray("MAX_CO_SPEC"), counts);
  // Both directories are open: switching needs no further open.
  RSSETD(1, status);
  EXPECT_EQ(status, 0);
}

TEST_F(PcInitTest, StatusUnknownOpensAnExistingFile) {
  ASSERT_EQ(start("T1", "New"), -1);
  endRun();
  // The alternative's label is cut to the three characters of the record.
  EXPECT_EQ(start("T1", "Unknown"), -1);
  EXPECT_NE(messages().find("Your Current Body/Data Set is COMMON"), std::string::npos);
}

TEST_F(PcInitTest, FailedStartReportsTheStepAndEndsWithCodeOne) {
  // "Unknown" takes the old road, which needs the file.
  EXPECT_EQ(start("T2", "Unk"), kPcExitFailed);
  const std::string shown = messages();
  EXPECT_NE(shown.find("An error occured during initialization"), std::string::npos) << shown;
  EXPECT_NE(shown.find("S/R PCINIT, Call to RKDBFO, Status ="), std::string::npos) << shown;
  EXPECT_NE(shown.find("Your LISKAVOR session is terminated"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("T2.MOD"));
}

// A message log on a full disk from the first line on: the start goes
// through and the session ends as it would have; the failure is said once,
// in the system's words, after the start's messages, not inside one.
TEST_F(PcInitTest, AMessageLogOnAFullDiskRefusesNothingAndIsSaidOnceAfterTheStart) {
  int ios = 0;
  rioClose(6, RioDisposition::Keep, ios);
  RioOpenSpec opening;
  opening.file = "/dev/full";
  opening.status = RioStatus::Old;
  rioOpen(6, opening, ios);
  ASSERT_EQ(ios, 0);
  ASSERT_EQ(start("T1", "New"), -1);
  EXPECT_TRUE(pcinitcom().sessionOpen);
  EXPECT_EQ(exitCode(), 0);
  const std::string shown = messages();
  const std::string report = "Cannot write the message log /dev/full: No space left on device\n";
  const std::size_t at = shown.find(report);
  ASSERT_NE(at, std::string::npos) << shown;
  EXPECT_EQ(shown.find("Cannot write the message log", at + 1), std::string::npos) << shown;
  for (const char* line : {"| Initializing the LISKAVOR    model file  |", "Initialization completed correctly",
                           "Current Graphics Device"}) {
    const std::size_t where = shown.find(line);
    EXPECT_TRUE(where != std::string::npos && where < at) << line << "\n" << shown;
  }
}

TEST_F(PcInitTest, MissingPrefixEntryIsABlankPrefix) {
  ASSERT_EQ(start("T1", "New", nullptr), -1);
  EXPECT_TRUE(std::filesystem::exists("T1.MOD"));
}

// Without a model name the start would make the hidden files ".MOD",
// ".JNL" and their lock: it is refused before it writes anything, whatever
// the prefix and status, and stays ready for a name.
TEST_F(PcInitTest, AMissingModelNameIsRefusedBeforeAnythingIsWritten) {
  enum class Model { Text, NoEntry, Undefined };
  struct Case {
    const char* what;
    const char* prefix;
    Model model;
    const char* text;
    const char* status;
  };
  const Case cases[] = {
      {"empty, New", "", Model::Text, "", "New"},
      {"blanks, New", "", Model::Text, "     ", "New"},
      {"empty, Old", "", Model::Text, "", "Old"},
      {"empty under a prefix", "sub/", Model::Text, "", "New"},
      {"no entry", "", Model::NoEntry, "", "New"},
      {"undefined", "", Model::Undefined, "", "New"},
  };
  std::filesystem::create_directory("sub");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> before = files();
    int xs = 0;
    ZbAiClear();
    XSPTXT("Prefix", c.prefix, xs);
    if (c.model == Model::Text) XSPTXT("Model", c.text, xs);
    if (c.model == Model::Undefined) XSPUND("Model", xs);
    XSPALT("Status", c.status, xs);
    XSPTXT("Device", " ", xs);
    const std::optional<int> started = initiate();
    if (!started) continue;
    const int status = *started;
    EXPECT_EQ(status, kPcInitNoModel);
    const std::string shown = messages();
    EXPECT_NE(shown.find("The model name is missing"), std::string::npos) << shown;
    EXPECT_EQ(files(), before);
    EXPECT_FALSE(rkcom().started);
    if (status == 0) endRun();
  }
  // The same start with a name goes on.
  ASSERT_EQ(start("T1", "New", "sub/"), -1);
  EXPECT_TRUE(std::filesystem::exists("sub/T1.MOD"));
}

// An Old start of a model that is not there (a new user's first OK on the
// start-up dialog's defaults) says so in plain words and is refused before
// it starts or writes anything, so that the dialog stays for another name
// or status New; the same name with status New then makes the model.
TEST_F(PcInitTest, AnOldModelThatIsNotThereIsRefusedPlainlyBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    const char* prefix;
    const char* model;
    const char* file;
  };
  // Left by an earlier run in this folder.
  std::filesystem::remove_all("fresh");
  for (const char* name : {"LISKAVOR.MOD", "NOPE.MOD"}) std::filesystem::remove(name);
  std::filesystem::create_directory("fresh");
  const Case cases[] = {
      {"the default name", "./", "LISKAVOR", "./LISKAVOR.MOD"},
      {"in a folder", "fresh/", "NOPE", "fresh/NOPE.MOD"},
      {"no prefix", "", "NOPE", "NOPE.MOD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> before = files();
    int xs = 0;
    ZbAiClear();
    XSPTXT("Prefix", c.prefix, xs);
    XSPTXT("Model", c.model, xs);
    XSPALT("Status", "Old", xs);
    XSPTXT("Device", " ", xs);
    const std::optional<int> started = initiate();
    if (!started) continue;
    const int status = *started;
    EXPECT_EQ(status, kPcInitNoFile);
    const std::string shown = messages();
    EXPECT_NE(shown.find(std::string("Model file ") + c.file + " does not exist."), std::string::npos) << shown;
    EXPECT_NE(shown.find("Give the name of an existing model, or status New to create it."), std::string::npos);
    for (const char* routine : {"RKDBFO", "S/R PCINIT", "representative", "FILE NOT FOUND", "terminated"})
      EXPECT_EQ(shown.find(routine), std::string::npos) << routine << " in\n" << shown;
    EXPECT_EQ(files(), before);
    EXPECT_FALSE(rkcom().started);
  }
  ASSERT_EQ(start("NOPE", "New", "fresh/"), -1);
  EXPECT_TRUE(std::filesystem::exists("fresh/NOPE.MOD"));
  endRun();
  // Once there, the same Old start opens it.
  EXPECT_EQ(start("NOPE", "Old", "fresh/"), -1);
  const std::string reopened = messages();
  EXPECT_NE(reopened.find("Accsessing an OLD database"), std::string::npos) << reopened;
}

// At the name of a model renamed after its session was killed inside a
// command, where that session left its rollback file and its lock file, a
// start takes nothing of them: Old says that the model is not there and
// names them, keeping the start-up dialog; New is refused, naming them
// (a new model would need the rollback file's name). No file changes, the
// lock file that the refused start held included.
TEST_F(PcInitTest, AStartAtARenamedModelsOldNameTakesNothingItsSessionLeft) {
  namespace fs = std::filesystem;
  const auto write = [](const char* path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; };
  fs::remove("GONE.MOD");
  const std::string rollback = "LSKRBK04C as a killed session left it";
  write("GONE.MOD-rollback", rollback);
  write("GONE.MOD.lock", "");
  const auto unchanged = [&] {
    std::ifstream in("GONE.MOD-rollback", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {}) == rollback && fs::exists("GONE.MOD.lock") &&
           fs::file_size("GONE.MOD.lock") == 0 && !fs::exists("GONE.MOD") && !fs::exists("GONE.JNL");
  };
  int xs = 0;
  ZbAiClear();
  XSPTXT("Prefix", "./", xs);
  XSPTXT("Model", "GONE", xs);
  XSPALT("Status", "Old", xs);
  XSPTXT("Device", " ", xs);
  // The messages, a line that the screen's width went on in the next one
  // made one again.
  const auto joined = [&] {
    std::string text = messages();
    for (std::size_t at = text.find(" &\n"); at != std::string::npos; at = text.find(" &\n", at)) {
      const std::size_t next = text.find_first_not_of(' ', at + 3);
      if (next == std::string::npos || text.compare(next, 2, "& ") != 0) break;
      text.erase(at, next + 2 - at);
    }
    return text;
  };
  const std::optional<int> started = initiate();
  ASSERT_TRUE(started.has_value());
  EXPECT_EQ(*started, kPcInitNoFile);
  std::string shown = joined();
  for (const char* line : {"Model file ./GONE.MOD does not exist.", "The rollback file ./GONE.MOD-rollback is left",
                           "The lock file ./GONE.MOD.lock is left", "open it by its new name first",
                           "Give the name of an existing model."})
    EXPECT_NE(shown.find(line), std::string::npos) << line << " not in\n" << shown;
  EXPECT_EQ(shown.find("status New"), std::string::npos) << shown;
  EXPECT_TRUE(unchanged());

  EXPECT_EQ(start("GONE", "New", "./"), kPcExitFailed);
  shown = joined();
  for (const char* line : {"Model file ./GONE.MOD cannot be created: files of another model are at its names.",
                           "The rollback file ./GONE.MOD-rollback is left", "The lock file ./GONE.MOD.lock is left",
                           "No file has been changed."})
    EXPECT_NE(shown.find(line), std::string::npos) << line << " not in\n" << shown;
  // The refused start's lock goes; the lock file stays.
  uxUnlockName("./GONE.MOD");
  EXPECT_TRUE(unchanged());
  resetModules();
  for (const char* name : {"GONE.MOD-rollback", "GONE.MOD.lock"}) fs::remove(name);
}

// A model killed inside a command and renamed (K to D), another model put
// at its old name: the start at K names D as the model the rollback file
// was written for, and its advice, followed word for word, keeps both
// models (the other one byte for byte) and undoes D's command. Where the
// file system keeps no birth time, D cannot be shown to be that model:
// both the start at K and D's own open say to move the file at K away
// before D takes the name back.
TEST_F(PcInitTest, AnotherModelAtARenamedModelsOldNameIsToldHowToKeepBoth) {
  namespace fs = std::filesystem;
  const auto content = [](const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const bool lacksBirthTime : {false, true}) {
    SCOPED_TRACE(lacksBirthTime ? "no birth time" : "birth times");
    for (const char* name : {"K.MOD", "K.MOD-rollback", "K.MOD.lock", "D.MOD", "X.MOD", "Y.MOD"}) fs::remove(name);
    // K holds a command its session did not complete.
    ASSERT_EQ(start("K", "New", "./"), -1);
    RACHIC("MULTIPLE BODY", 1);
    int status = 0;
    rkWriteOpenDirectories(status);
    ASSERT_EQ(status, 0);
    rkAbandonFiles();
    resetModules();
    ASSERT_TRUE(fs::exists("K.MOD-rollback"));
    ASSERT_EQ(start("X", "New", "./"), -1);
    endRun();
    fs::rename("K.MOD", "D.MOD");
    fs::rename("X.MOD", "K.MOD");
    const std::string other = content("K.MOD");
    const std::string rollback = content("K.MOD-rollback");
    rbkPretendLacking({.birthTime = lacksBirthTime});

    const std::string keepBoth = "To keep both model files, move ./K.MOD away to a name of its own first, then\n";
    const std::string giveBack = "give ./D.MOD back the name ./K.MOD and open it there: the rollback file is";
    EXPECT_EQ(start("K", "Old", "./"), kPcExitFailed);
    std::string shown = messages();
    EXPECT_NE(shown.find("The rollback file ./K.MOD-rollback was not written for the model file ./K.MOD:"),
              std::string::npos)
        << shown;
    const std::vector<std::string> advice =
        lacksBirthTime ? std::vector<std::string>{"It was written for the model file now at ./D.MOD, perhaps (renamed):",
                                                  keepBoth, giveBack}
                       : std::vector<std::string>{"It was written for the model file now at ./D.MOD (renamed).",
                                                  "Open ./D.MOD first: the rollback file is applied there"};
    for (const std::string& line : advice) EXPECT_NE(shown.find(line), std::string::npos) << line << " not in\n" << shown;
    uxUnlockName("./K.MOD");
    resetModules();
    EXPECT_EQ(content("K.MOD-rollback"), rollback);
    EXPECT_EQ(content("K.MOD"), other);

    if (lacksBirthTime) {
      // D's own open gives the same advice: the name it would take back
      // holds another file.
      EXPECT_EQ(start("D", "Old", "./"), kPcExitFailed);
      shown = messages();
      for (const std::string& line : {keepBoth, giveBack})
        EXPECT_NE(shown.find(line), std::string::npos) << line << " not in\n" << shown;
      EXPECT_EQ(shown.find("Give it back the name"), std::string::npos) << shown;
      uxUnlockName("./D.MOD");
      resetModules();
      fs::rename("K.MOD", "Y.MOD");
      fs::rename("D.MOD", "K.MOD");
    }
    const char* const undone = lacksBirthTime ? "K" : "D";
    ASSERT_EQ(start(undone, "Old", "./"), -1);
    shown = messages();
    EXPECT_NE(shown.find("was not completed: it has been undone."), std::string::npos) << shown;
    EXPECT_EQ(intSetting("MULTIPLE BODY"), 0);
    endRun();
    EXPECT_FALSE(fs::exists("K.MOD-rollback"));
    EXPECT_EQ(content(lacksBirthTime ? "Y.MOD" : "K.MOD"), other);
    rbkPretendLacking({});
    for (const char* name : {"K.MOD", "K.MOD.lock", "D.MOD", "Y.MOD"}) fs::remove(name);
  }
}

// The advice to give a model back its old name never names a name that
// another file holds without saying to move that file away first, and the
// model's journal goes with it, so that it still replays to the model.
TEST_F(PcInitTest, TheAdviceToGiveAModelItsNameBackIsSafeToFollowAsItStands) {
  namespace fs = std::filesystem;
  const std::string from = "names/D.MOD";
  const std::string to = "names/K.MOD";
  const std::string fromJournal = pcinitJournalOf(from);
  const std::string toJournal = pcinitJournalOf(to);
  ASSERT_EQ(fromJournal.substr(0, 8), "names/D.");
  ASSERT_EQ(toJournal.substr(0, 8), "names/K.");
  const std::string then = "the rollback file is applied then.";
  const std::string giveBack = "Give it back the name " + to + " and open it there: " + then;
  const std::vector<std::string> keepBoth = {
      "To keep both model files, move " + to + " away to a name of its own first, then",
      "give " + from + " back the name " + to + " and open it there: " + then};
  const std::string journalTo = "Its journal " + fromJournal + " goes with it, to the name " + toJournal + ".";
  const std::string journalAway = "Its journal " + fromJournal + " goes with it: move " + toJournal +
                                  " away first too, then give " + fromJournal + " the name " + toJournal + ".";
  const struct {
    const char* what;
    std::vector<std::string> files;  // besides FROM
    std::vector<std::string> said;
  } cases[] = {
      {"the name free", {}, {giveBack}},
      {"another model at the name", {to}, keepBoth},
      {"a folder at the name", {to + "/"}, keepBoth},
      {"the journal moved with the model", {fromJournal}, {giveBack, journalTo}},
      {"the journal left at the old name", {toJournal}, {giveBack}},
      {"both journals there", {fromJournal, toJournal}, {giveBack, journalAway}},
      {"another model at the name, both journals there", {to, fromJournal, toJournal},
       {keepBoth[0], keepBoth[1], journalAway}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("names");
    fs::create_directory("names");
    std::ofstream(from) << "model";
    for (const std::string& file : c.files) {
      if (file.back() == '/')
        fs::create_directory(file);
      else
        std::ofstream(file) << "x";
    }
    EXPECT_EQ(pcGiveNameBack(from, to, then), c.said);
  }
  fs::remove_all("names");
}

TEST_F(PcInitTest, IllegalActionTextIsRefused) {
  EXPECT_EQ(callback(PCINIT, "Initiate+Fil"), kPcInitIllegal);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Illegal action text in S/R PCINIT:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Initiate+Fil"), std::string::npos);
  EXPECT_FALSE(rkcom().started);
}

TEST_F(PcInitTest, ExitClosesTheFileAndEndsWithCodeZero) {
  ASSERT_EQ(start("T1", "New"), -1);
  messages();
  EXPECT_EQ(exitCode(), kPcExitNormal);
  EXPECT_NE(messages().find("Your LISKAVOR session is terminated"), std::string::npos);
  // Closed properly: the next open does not report an unclosed file.
  resetModules();
  ASSERT_EQ(start("T1", "Old"), -1);
  EXPECT_EQ(messages().find("NOT BEEN CLOSED"), std::string::npos);
}

TEST_F(PcInitTest, ExitAfterARefusedInputLineEndsWithCodeOne) {
  ASSERT_EQ(start("T1", "New"), -1);
  zblinecom().failed = true;
  EXPECT_EQ(exitCode(), kPcExitFailed);
  zblineReset();
}

// A command is accepted when the model holding it is on disk and (in a
// session with a journal) its journal line is written: the process dying
// after that keeps it. Pages written without an accepted command (written
// back to make room, say) are undone at the next open.
TEST_F(PcInitTest, AcceptedCommandSurvivesAnInterruptedRun) {
  for (const bool accepted : {true, false}) {
    SCOPED_TRACE(accepted ? "accepted" : "written only");
    ASSERT_EQ(start("T1", "New"), -1);
    RACHIC("MULTIPLE BODY", 1);
    if (accepted) {
      ASSERT_TRUE(zbcbkcom().afterAccept());
    } else {
      int status = 0;
      rkWriteOpenDirectories(status);
      ASSERT_EQ(status, 0);
    }
    // The process dies: nothing more is written, the file is left unclosed.
    rkAbandonFiles();
    resetModules();
    ASSERT_EQ(start("T1", "Old"), -1);
    const std::string shown = messages();
    // Killed between commands, nothing explains the unclean end; killed
    // inside one, the rollback file does, and once it is applied the model
    // is not said to be incomplete.
    EXPECT_EQ(shown.find("has previously NOT BEEN CLOSED properly") != std::string::npos, accepted) << shown;
    EXPECT_EQ(shown.find("may be incorrect or incomplete") != std::string::npos, accepted) << shown;
    EXPECT_EQ(shown.find("The previous session ended without closing it.") != std::string::npos, !accepted) << shown;
    EXPECT_EQ(shown.find("The file holds every command that session completed.") != std::string::npos, !accepted)
        << shown;
    EXPECT_NE(shown.find("No. times opened =      1 and closed =      0"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("was not completed: it has been undone") == std::string::npos, accepted) << shown;
    EXPECT_EQ(intSetting("MULTIPLE BODY"), accepted ? 1 : 0);
    rkAbandonFiles();
    resetModules();
  }
}

// The model file is brought up to date after every accepted command; a
// write that fails is reported at once instead of being taken for done.
TEST_F(PcInitTest, AFailedWriteAfterACommandIsReported) {
  ASSERT_EQ(start("T1", "New"), -1);
  messages();
  ASSERT_NE(zbcbkcom().afterAccept, nullptr);
  RACHIC("MULTIPLE BODY", 1);
  EXPECT_TRUE(zbcbkcom().afterAccept());
  EXPECT_EQ(messages().find("could not be brought up to date"), std::string::npos);

  // The file is taken from under the database: the next write fails.
  RACHIC("MULTIPLE BODY", 0);
  int ios = 0;
  rioClose(kPcDatabaseUnit, RioDisposition::Keep, ios);
  ASSERT_EQ(ios, 0);
  // The command is refused, not taken for done, and undone; the model
  // cannot be read back through the unit taken away, so the session ends
  // there, without writing more.
  int code = -1;
  try {
    zbcbkcom().afterAccept();
  } catch (const ProcessExit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, kPcExitFailed);
  const std::string shown = messages();
  EXPECT_NE(shown.find("The model file was not brought up to date: the command is refused."), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("The model file T1.MOD could not be brought up to date on disk."), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("The session ends."), std::string::npos) << shown;
  rkAbandonFiles();
  resetModules();
}

// A model that its last session left open (killed, between commands or
// inside one) is opened through another of its names, in another folder,
// only when that session left a trace beside the name: its lock file, or
// its journal's last part opened and never closed. Else the open is
// refused before it writes anything (the rollback file that may wait
// beside the name the session used would no longer fit the model). A
// model closed properly (since an unclean end too), or one with a single
// name, opens as ever.
TEST_F(PcInitTest, AModelLeftOpenIsOpenedOnlyByANameItsSessionLeftATraceBeside) {
  namespace fs = std::filesystem;
  enum class Beside { Nothing, LockFile, OpenJournal, ClosedJournal };
  enum class Last { Closed, LeftOpen, ClosedAfterOneLeftOpen };
  const struct {
    const char* name;
    Last last;       // how the model's last session ended
    bool otherName;  // T1.MOD is kept beside sub/K.MOD
    Beside beside;
    bool refused;
  } cases[] = {
      {"left open, two names, nothing beside", Last::LeftOpen, true, Beside::Nothing, true},
      {"left open, two names, a journal closed beside", Last::LeftOpen, true, Beside::ClosedJournal, true},
      {"left open, two names, a journal left open beside", Last::LeftOpen, true, Beside::OpenJournal, false},
      {"left open, two names, a lock file beside", Last::LeftOpen, true, Beside::LockFile, false},
      {"left open, one name", Last::LeftOpen, false, Beside::Nothing, false},
      {"closed, two names", Last::Closed, true, Beside::Nothing, false},
      {"closed after one left open, two names", Last::ClosedAfterOneLeftOpen, true, Beside::Nothing, false},
  };
  auto slurp = [](const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string journal = "sub/K" + ZbJnlExtension();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("sub");
    fs::create_directory("sub");
    ASSERT_EQ(start("T1", "New"), -1);
    endRun();
    if (c.last != Last::Closed) {
      ASSERT_EQ(start("T1", "Old"), -1);
      rkAbandonFiles();
      resetModules();
    }
    if (c.last == Last::ClosedAfterOneLeftOpen) {
      ASSERT_EQ(start("T1", "Old"), -1);
      endRun();
    }
    fs::create_hard_link("T1.MOD", "sub/K.MOD");
    if (!c.otherName) fs::remove("T1.MOD");
    const char* session = "%% \n%% Opened   : 13-DEC-2026  09:00:00\n%% \nPRINT DATA-SET\n";
    if (c.beside == Beside::LockFile) std::ofstream("sub/K.MOD.lock");
    if (c.beside == Beside::OpenJournal) std::ofstream(journal) << session;
    if (c.beside == Beside::ClosedJournal)
      std::ofstream(journal) << session << "%% \n%% Closed   : 13-DEC-2026  09:01:00\n%% \n" << session
                             << "%% \n%% Closed   : 13-DEC-2026  09:02:00\n%% \n";
    const std::string model = slurp("sub/K.MOD");
    const std::string journalBefore = slurp(journal.c_str());
    messages();

    const int code = start("K", "Old", "sub/");
    const std::string shown = messages();
    if (c.refused) {
      EXPECT_EQ(code, kPcExitFailed);
      EXPECT_NE(shown.find("The model file sub/K.MOD is not opened by this name:"), std::string::npos) << shown;
      EXPECT_NE(shown.find("Open it by the name it was used under"), std::string::npos) << shown;
      EXPECT_NE(shown.find("names (links) and open it again."), std::string::npos) << shown;
      // Compared whole but not printed: a model file is tens of kilobytes.
      EXPECT_TRUE(slurp("sub/K.MOD") == model) << "the refused open changed the model file";
      EXPECT_EQ(slurp(journal.c_str()), journalBefore);
      EXPECT_FALSE(fs::exists("sub/K.MOD.lock"));
      EXPECT_FALSE(fs::exists("sub/K.MOD-rollback"));
    } else {
      EXPECT_EQ(code, -1) << shown;
      EXPECT_EQ(shown.find("is not opened by this name"), std::string::npos) << shown;
      EXPECT_EQ(shown.find("has previously NOT BEEN CLOSED properly") != std::string::npos, c.last == Last::LeftOpen)
          << shown;
      endRun();
    }
    resetModules();
    for (const char* name : {"T1.MOD", "sub/K.MOD"}) {
      uxUnlockName(name);
      uxUnlockFile(name);
    }
    std::remove("T1.MOD");
  }
  fs::remove_all("sub");
}

TEST_F(PcInitTest, NewFileChoosesTheFirstXDisplayDevice) {
  devlstcom().display = {{"POSTSCRIPT", 1}, {"XWINDOW", 5}, {"XTERM", 6}};
  devlstcom().displayDefault = 1;
  int xs = 0;
  ZbAiClear();
  XSPTXT("Model", "T1", xs);
  XSPALT("Status", "New", xs);
  XSPTXT("Device", "X", xs);
  ASSERT_EQ(callback(PCINIT, "Initiate+Acc"), 0);
  EXPECT_EQ(intSetting("DISP DEVICE"), 5);
  EXPECT_NE(messages().find("Current Graphics Device : XWINDOW"), std::string::npos);
  endRun();

  // An old file keeps its device whatever the Device text says.
  devlstcom().display = {{"POSTSCRIPT", 1}, {"XWINDOW", 5}, {"XTERM", 6}};
  ASSERT_EQ(start("T1", "Old"), -1);
  EXPECT_EQ(intSetting("DISP DEVICE"), 5);
  EXPECT_NE(messages().find("Current Graphics Device : XWINDOW"), std::string::npos);
}

TEST_F(PcInitTest, UpdateStartsTheEnvironmentOnce) {
  std::remove("LISKAVOR.MLG");
  std::remove("LISKAVOR.MLG.bak");
  EXPECT_EQ(callback(PCINIT, "Initiate+Upd"), 0);
  EXPECT_TRUE(std::filesystem::exists("LISKAVOR.MLG"));
  EXPECT_EQ(callback(PCINIT, "Initiate+Upd"), 0);
  EXPECT_FALSE(std::filesystem::exists("LISKAVOR.MLG.bak"));
  int ignored = 0;
  UXCLSE(6, ignored);
}

}  // namespace
}  // namespace liskavor
