// The model file: its header, the open and close counts, the refusal of
// files that are not model files, the recovery after an unclean end, and
// the write after each command surviving a killed process.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "database/tests/rk_fixture.h"

namespace liskavor {
namespace {

using RkFileTest = RkTest;

TEST_F(RkFileTest, NewFileHeaderHasTheDescribedWordsAndWholeRecords) {
  createModel();
  const std::vector<char> bytes = fileBytes("model.mod");
  ASSERT_GE(bytes.size(), 112u);
  const std::int32_t expected[] = {-13579, 941101, 28, 23, 1, 0, 4096, 0, 0, 0, 4, 4, 8, 2,
                                   3,      4096,   30, 16, 72, 29, 16, 72, 31, 10, 5, 1, 10};
  for (std::size_t k = 0; k < std::size(expected); ++k) EXPECT_EQ(fileWord(bytes, k + 1), expected[k]) << "word " << k + 1;
  EXPECT_EQ(fileWord(bytes, 28), 1);  // the directory table of 10 entries fits record 1
  EXPECT_EQ(bytes.size() % 16384, 0u);
  EXPECT_EQ(bytes.size() / 16384, 1u);

  // A directory with the default capacities: a control area of
  // 6366 + 4096 words, three records appended.
  ASSERT_EQ(newDirectory(1), 0);
  int status = 0;
  RKDBFS(kRkModelUnit, 1, status);
  ASSERT_EQ(status, 0);
  const std::vector<char> closed = fileBytes("model.mod");
  EXPECT_EQ(closed.size() % 16384, 0u);
  EXPECT_EQ(fileWord(closed, 28), 4);
  EXPECT_EQ(static_cast<std::size_t>(fileWord(closed, 28)), closed.size() / 16384);
  EXPECT_EQ(fileWord(closed, 5), 1);
  EXPECT_EQ(fileWord(closed, 6), 1);
  // Directory entry 1 (words 29 to 51): first record, SZDDT, MSDIR, title.
  EXPECT_EQ(fileWord(closed, 29), 2);
  EXPECT_EQ(fileWord(closed, 30), 6366);
  EXPECT_EQ(fileWord(closed, 31), 16777216);
}

TEST_F(RkFileTest, CountsMoveByOnePerOpenAndClose) {
  createModel();
  ASSERT_EQ(newDirectory(1), 0);
  int status = 0;
  RKDBFS(kRkModelUnit, 1, status);
  ASSERT_EQ(status, 0);
  for (int cycle = 2; cycle <= 3; ++cycle) {
    ASSERT_EQ(openModel(), 0);
    std::vector<char> bytes = fileBytes("model.mod");
    EXPECT_EQ(fileWord(bytes, 5), cycle);
    EXPECT_EQ(fileWord(bytes, 6), cycle - 1);
    ASSERT_EQ(openDirectory(1), 0);
    RKDBFS(kRkModelUnit, 3, status);
    ASSERT_EQ(status, 0);
    bytes = fileBytes("model.mod");
    EXPECT_EQ(fileWord(bytes, 6), cycle);
  }
  EXPECT_EQ(messages().find("NOT BEEN CLOSED"), std::string::npos);

  // A second NEW of the same name keeps the old file as ".bak".
  createModel();
  EXPECT_EQ(fileBytes("model.mod.bak").size(), 4u * 16384);
  EXPECT_EQ(fileBytes("model.mod").size(), 16384u);
}

// Files that must be refused, each with the number and the text it is
// refused with; none of them leaves the unit connected.
TEST_F(RkFileTest, FilesThatAreNotModelFilesAreRefused) {
  struct Case {
    const char* what;
    void (*damage)();
    int status;
    const char* text;
  };
  const Case cases[] = {
      {"missing", [] { std::remove("model.mod"); }, -11, "Failed to OPEN DATABASE file"},
      {"empty", [] { std::ofstream("model.mod", std::ios::trunc); }, -13, "DATABASE file is empty or incomplete"},
      {"half a record",
       [] {
         std::ofstream out("model.mod", std::ios::binary | std::ios::trunc);
         out << std::string(8192, 'x');
       },
       -13, "DATABASE file is empty or incomplete"},
      {"text file",
       [] {
         std::ofstream out("model.mod", std::ios::binary | std::ios::trunc);
         for (int i = 0; i < 2048; ++i) out << "not a model file";
       },
       -16, "File is not a DATABASE file created by RK"},
      {"old version", [] { putFileWord("model.mod", 2, 870122); }, -17, "DATABASE file has to be converted"},
      {"8-byte integers", [] { putFileWord("model.mod", 11, 8); }, -18, "Illegal parameter value in DATABASE file"},
      {"no directory entries", [] { putFileWord("model.mod", 27, 0); }, -16, "File is not a DATABASE file"},
      {"last record past the end", [] { putFileWord("model.mod", 28, 50); }, -13,
       "DATABASE file is empty or incomplete"},
      {"directory table past the end", [] { putFileWord("model.mod", 27, 100000); }, -13,
       "DATABASE file is empty or incomplete"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    createModel();
    int status = 0;
    RKDBFS(0, 0, status);
    ASSERT_EQ(status, 0);
    messages();
    c.damage();
    EXPECT_EQ(openModel(), c.status);
    EXPECT_FALSE(rioIsOpen(kRkModelUnit));
    const std::string shown = messages();
    EXPECT_NE(shown.find("%RK--------INFO:"), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.text), std::string::npos) << shown;
  }
}

TEST_F(RkFileTest, IllegalParameterReportShowsFoundAndRequiredValues) {
  createModel();
  int status = 0;
  RKDBFS(0, 0, status);
  putFileWord("model.mod", 11, 8);
  putFileWord("model.mod", 16, 1024);
  messages();
  EXPECT_EQ(openModel(), -18);
  const std::string shown = messages();
  EXPECT_NE(shown.find("DATABASE:       8      4      8      2      3   1024"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Required:       4      4      8      2      3   4096"), std::string::npos) << shown;
}

TEST_F(RkFileTest, FileNotClosedIsReportedAndItsLastRecordRederived) {
  createModel();
  ASSERT_EQ(newDirectory(1), 0);
  int status = 0;
  rkWriteOpenDirectories(status);
  ASSERT_EQ(status, 0);
  // The header still names record 1 as the last: the directory's records
  // were counted in its slot only. The process "ends" here.
  rioReset();
  rkcomReset();
  RKINIT(10, 4, 4, 8, 5, 6, 6, 0);
  putFileWord("model.mod", 28, 1);
  messages();

  ASSERT_EQ(openModel(), 0);
  const std::string shown = messages();
  EXPECT_NE(shown.find("has previously NOT BEEN CLOSED properly"), std::string::npos) << shown;
  EXPECT_NE(shown.find("No. times opened =      1 and closed =      0"), std::string::npos) << shown;
  const std::vector<char> bytes = fileBytes("model.mod");
  EXPECT_EQ(fileWord(bytes, 28), 4);
  EXPECT_EQ(fileWord(bytes, 5), 2);
  // Reported once: the closes are counted up to the opens before this one.
  EXPECT_EQ(fileWord(bytes, 6), 1);
  EXPECT_TRUE(rkFileLeftOpen("model.mod"));
  EXPECT_EQ(openDirectory(1), 0);
  RKDBFS(0, 0, status);
  ASSERT_EQ(status, 0);
  // This session closed the file: the next open reports nothing.
  EXPECT_FALSE(rkFileLeftOpen("model.mod"));
  rkcomReset();
  RKINIT(10, 4, 4, 8, 5, 6, 6, 0);
  EXPECT_EQ(openModel(), 0);
  EXPECT_EQ(messages().find("NOT BEEN CLOSED"), std::string::npos);
}

// A child builds a model file, writes it as after an accepted command,
// defines one more table and is killed before anything else is written.
TEST_F(RkFileTest, KilledSessionLeavesEverythingBeforeTheLastWrite) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    int status = 0;
    int mxdir = 10;
    RKDBFO(kRkModelUnit, JNEW, "model.mod", mxdir, status);
    for (int id = 1; id <= 2 && status == 0; ++id) {
      FixedText<80> title(id == 1 ? "Directory 1 for Common Data" : "Body directory: HULL");
      int mxtab = 0, mxfld = 0, msdir = 0;
      RKDIRO(kRkModelUnit, id, JNEWRW, 0, JCOMON, title.span(), mxtab, mxfld, msdir, status);
      int idtab = 0, idfld = 0, iktab = 0;
      RKTAB(idtab, id == 1 ? "SES" : "FUN", JINIT, "first table");
      RKFLD(idfld, id == 1 ? "SES.NAME" : "FUN.NAME", JCKEY, iktab, 8, JNONE, 16, "name");
      idfld = 0;
      iktab = JNONE;
      RKFLD(idfld, id == 1 ? "SES.VAL" : "FUN.VAL", JDVAR, iktab, JNONE, JNONE, JNONE, "value");
      if (status == 0) RKDIRU(kRkModelUnit, id, 0, title.span(), status);
    }
    if (status == 0) rkWriteOpenDirectories(status);
    int idtab = 0;
    RKTAB(idtab, "LATE", JINIT, "defined after the write");
    const char byte = status == 0 ? 'y' : 'n';
    if (write(ready[1], &byte, 1) != 1) _exit(3);
    for (;;) pause();
  }
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  ASSERT_EQ(byte, 'y');
  kill(child, SIGKILL);
  int wstatus = 0;
  waitpid(child, &wstatus, 0);
  ASSERT_TRUE(WIFSIGNALED(wstatus));

  messages();
  ASSERT_EQ(openModel(), 0);
  EXPECT_NE(messages().find("has previously NOT BEEN CLOSED properly"), std::string::npos);
  for (int id = 1; id <= 2; ++id) {
    SCOPED_TRACE(id);
    FixedText<80> title;
    int mxtab = 0, mxfld = 0, msdir = 0, status = 0;
    RKDIRO(kRkModelUnit, id, JOLDRW, 0, JCOMON, title.span(), mxtab, mxfld, msdir, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(title.trimmed(), id == 1 ? "Directory 1 for Common Data" : "Body directory: HULL");
    const int table = tableNamed(id == 1 ? "SES" : "FUN");
    ASSERT_GT(table, 0);
    EXPECT_EQ(rkTab(table, RkTabW::ILTAB), 48);  // header 20, key 16, double from 40 on
    EXPECT_GT(tableNamed(id == 1 ? "SES.NAME" : "FUN.NAME"), 0);
    EXPECT_EQ(tableNamed("LATE"), 0);
  }
}


// A page that cannot be written keeps its directory open and dirty; the
// other directories are still written and closed, and the file is not
// counted as closed, so nothing is reported as done.
TEST_F(RkFileTest, FailedWriteIsReportedAndTheRestIsStillClosed) {
  createModel();
  ASSERT_EQ(newDirectory(1, 4096), 0);
  std::int32_t rec = 0;
  int status = 0;
  RKIADP(kRkModelUnit, 1, 1, rec, status);
  rkPageRecord(0) = rec;
  int a = 1;
  const std::int32_t index = RKAFRM(a, 1, 0);
  ASSERT_NE(index, kRkUndefined);
  rkFrame(RkCtl::CDPAG, rkFrameOf(index)) = RkFrameState::kDirty;
  rkPageRecord(0) = 0;  // no such record
  ASSERT_EQ(newDirectory(2, 4096), 0);
  int idtab = 0;
  RKTAB(idtab, "TWO", JINIT, "in directory 2");
  messages();

  rkWriteOpenDirectories(status);
  EXPECT_EQ(status, -14);
  EXPECT_NE(messages().find("Failed to WRITE to DATABASE file"), std::string::npos);

  RKDBFS(kRkModelUnit, 1, status);
  EXPECT_EQ(status, -14);
  EXPECT_EQ(rkWord(RkCtl::NODIR), 1);
  EXPECT_EQ(rkFrame(RkCtl::CDPAG, rkFrameOf(index)), RkFrameState::kDirty);
  EXPECT_TRUE(rioIsOpen(kRkModelUnit));
  EXPECT_EQ(fileWord(fileBytes("model.mod"), 6), 0);

  // Directory 2 reached the file whole.
  rioReset();
  rkcomReset();
  RKINIT(10, 4, 4, 8, 5, 6, 6, 0);
  ASSERT_EQ(openModel(), 0);
  ASSERT_EQ(openDirectory(2), 0);
  EXPECT_GT(tableNamed("TWO"), 0);
}

TEST_F(RkFileTest, ScratchFileWorksLikeAModelFileAndLeavesNothing) {
  int mxdir = 3;
  int status = 0;
  RKDBFO(12, JSCR, " ", mxdir, status);
  ASSERT_EQ(status, 0);
  const std::string path = rioInquire(12).file;
  FixedText<80> title("scratch");
  int mxtab = 0, mxfld = 0, msdir = 4096;
  RKDIRO(12, 3, JNEWRW, 0, JPARAM, title.span(), mxtab, mxfld, msdir, status);
  ASSERT_EQ(status, 0);
  int idtab = 4;
  RKTAB(idtab, "P4", JNONE, "by identifier");
  EXPECT_EQ(idtab, 4);
  EXPECT_EQ(rkSlot(RkSlot::NEDIR, 1), 0);
  RKDBFS(12, 5, status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(rioIsOpen(12));
  EXPECT_TRUE(fileBytes(path.c_str()).empty());
}

}  // namespace
}  // namespace liskavor
