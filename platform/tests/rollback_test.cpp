// The rollback file of a guarded page file: a process that ends at any
// moment of a transaction leaves files that the next open brings back to
// the state before the transaction, or after it once it committed.
#include "platform/rollback.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/recio.h"

namespace liskavor {
namespace {

namespace fs = std::filesystem;

constexpr int kUnit = 31;
constexpr std::int64_t kRecl = 64;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void spill(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// The files of one moment of a session: model, journal, rollback file.
struct Moment {
  std::string model;
  std::string journal;
  std::string rollback;  // empty: none
  bool hasRollback = false;
};

class RollbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rioReset();
    rbkReset();
    dir_ = fs::current_path() / "rbk";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    model_ = (dir_ / "M.MOD").string();
    journal_ = (dir_ / "M.JNL").string();
    // Four records of the model before, a journal of one command.
    std::string before;
    for (char c : std::string("abcd")) before += std::string(kRecl, c);
    spill(model_, before);
    spill(journal_, "%% header\nFIRST COMMAND\n");
    before_ = {before, slurp(journal_), "", false};
  }
  void TearDown() override {
    int ios = 0;
    rioClose(kUnit, RioDisposition::Keep, ios);
    rbkReset();
  }

  void openGuarded() {
    RioOpenSpec request;
    request.file = model_;
    request.status = RioStatus::Old;
    request.form = RioForm::Unformatted;
    request.access = RioAccess::Direct;
    request.recl = kRecl;
    int ios = 0;
    rioOpen(kUnit, request, ios);
    ASSERT_EQ(ios, 0);
    rbkAttach(kUnit, model_);
    if (oneByOne_) rbkHoldLimit(0);
    journalFd_ = ::open(journal_.c_str(), O_WRONLY | O_APPEND);
    rbkSetJournal(journalFd_, journal_);
  }

  void writeRecord(std::int64_t rec, char fill) {
    const std::string data(kRecl, fill);
    int ios = 0;
    rioWriteRec(kUnit, rec, std::as_bytes(std::span(data.data(), data.size())), ios);
    ASSERT_EQ(ios, 0);
  }

  void appendJournal(const std::string& text) {
    ASSERT_EQ(rbkJournalAppendBegin(text), 0);
    ASSERT_EQ(::write(journalFd_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ASSERT_EQ(rbkJournalAppendEnd(), 0);
  }

  Moment now() const {
    const fs::path rollback = rbkRollbackPath(model_);
    const bool has = fs::exists(rollback);
    return {slurp(model_), slurp(journal_), has ? slurp(rollback) : "", has};
  }

  // Puts MOMENT's files in place and opens as a new session would.
  RbkRecovery recoverFrom(const Moment& moment) {
    spill(model_, moment.model);
    spill(journal_, moment.journal);
    fs::remove(rbkRollbackPath(model_));
    if (moment.hasRollback) spill(rbkRollbackPath(model_), moment.rollback);
    std::string detail;
    return rbkRecover(model_, detail);
  }

  // A command: record 2 and 4 overwritten (2 twice), two records appended;
  // MOMENTS gets the files after every step.
  void command(std::vector<Moment>& moments) {
    writeRecord(2, 'X');
    moments.push_back(now());
    writeRecord(5, 'N');
    moments.push_back(now());
    writeRecord(2, 'Y');
    moments.push_back(now());
    writeRecord(4, 'Z');
    moments.push_back(now());
    writeRecord(6, 'O');
    moments.push_back(now());
    int ios = 0;
    rioSync(kUnit, ios);
    ASSERT_EQ(ios, 0);
    moments.push_back(now());
  }

  bool oneByOne_ = true;  // each write goes to the file alone
  fs::path dir_;
  std::string model_;
  std::string journal_;
  int journalFd_ = -1;
  Moment before_;
};

// (With each write sent to the file alone, every step of a transaction is
// a moment the files can be seen at; batched writes pass through the same
// steps in fewer syncs.)
// Ended at any step before the commit, the files come back to where the
// command began, the model's length included; from the commit record on,
// they hold the command, the journal with its text once.
TEST_F(RollbackTest, EveryMomentRecoversToBeforeOrAfter) {
  openGuarded();
  std::vector<Moment> moments;
  command(moments);
  // The commit, seen from inside: the commit record is on disk before the
  // journal has the text, and the rollback file goes last.
  ASSERT_EQ(rbkJournalAppendBegin("SECOND COMMAND\n"), 0);
  const Moment committed = now();
  ASSERT_EQ(::write(journalFd_, "SECOND", 6), 6);
  const Moment torn = now();
  ASSERT_EQ(::write(journalFd_, " COMMAND\n", 9), 9);
  const Moment appended = now();
  ASSERT_EQ(rbkJournalAppendEnd(), 0);
  const Moment after = now();
  EXPECT_FALSE(after.hasRollback);
  EXPECT_EQ(after.journal, before_.journal + "SECOND COMMAND\n");
  EXPECT_EQ(after.model.size(), static_cast<std::size_t>(6 * kRecl));

  for (std::size_t k = 0; k < moments.size(); ++k) {
    SCOPED_TRACE("moment " + std::to_string(k));
    ASSERT_TRUE(moments[k].hasRollback);
    EXPECT_EQ(recoverFrom(moments[k]), RbkRecovery::Undone);
    EXPECT_EQ(slurp(model_), before_.model);
    EXPECT_EQ(slurp(journal_), before_.journal);
    EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
  }
  for (const Moment* m : {&committed, &torn, &appended}) {
    EXPECT_EQ(recoverFrom(*m), RbkRecovery::Completed);
    EXPECT_EQ(slurp(model_), after.model);
    EXPECT_EQ(slurp(journal_), after.journal);
    EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
  }
  // A recovery interrupted and run again gives the same files.
  spill(journal_, before_.journal + "SECOND COMMAND\nSECOND COM");
  spill(rbkRollbackPath(model_), committed.rollback);
  std::string detail;
  EXPECT_EQ(rbkRecover(model_, detail), RbkRecovery::Completed);
  EXPECT_EQ(slurp(journal_), after.journal);
}

// A rollback file cut at any byte (the process ended while writing it):
// what was cut was never acted upon, so the model is what the whole records
// restore. Cut inside the header, the model was never touched.
TEST_F(RollbackTest, ACutRollbackFileRestoresWhatItHoldsWhole) {
  openGuarded();
  std::vector<Moment> moments;
  command(moments);
  const Moment last = moments.back();
  // The images of records 2 and 4 are in the file; cut anywhere, the model
  // as it stood when the cut byte was being written is restored: before
  // the first image is whole, record 2 was not yet overwritten.
  const std::string whole = last.rollback;
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    Moment m = before_;
    m.hasRollback = true;
    m.rollback = whole.substr(0, cut);
    EXPECT_EQ(recoverFrom(m), RbkRecovery::Undone);
    EXPECT_EQ(slurp(model_), before_.model);
    EXPECT_EQ(slurp(journal_), before_.journal);
  }
}

// Nothing written, nothing to keep: no rollback file, no sync; an undo in
// the session after writes restores the file and ends the guard.
TEST_F(RollbackTest, UndoInTheSessionAndQuietCommits) {
  openGuarded();
  EXPECT_FALSE(rbkActive());
  EXPECT_EQ(rbkCommitQuiet(false), 0);
  EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
  std::vector<Moment> moments;
  command(moments);
  appendJournal("SECOND COMMAND\n");
  EXPECT_FALSE(rbkActive());
  const Moment after = now();

  // Written but not yet on disk: no quiet commit.
  writeRecord(1, 'Q');
  appendJournal("THIRD ");
  EXPECT_EQ(rbkCommitQuiet(false), 0);
  EXPECT_TRUE(rbkActive());
  std::string detail;
  EXPECT_EQ(rbkUndo(detail), RbkRecovery::Undone) << detail;
  EXPECT_EQ(slurp(model_), after.model);
  EXPECT_EQ(slurp(journal_), after.journal);
  EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
  // Sealed: the session's pages may not reach the restored file.
  const std::string data(kRecl, 'S');
  int ios = 0;
  rioWriteRec(kUnit, 1, std::as_bytes(std::span(data.data(), data.size())), ios);
  EXPECT_EQ(ios, kIoWriteError);
  EXPECT_EQ(slurp(model_), after.model);
}

// Batched: the writes of a command are held until the file is synced (reads
// see them); then the old bytes of every record they overwrite reach the
// rollback file with one sync, and a record rewritten with the bytes it
// holds is neither kept nor written. A command that changed no byte leaves
// no rollback file and nothing to commit.
TEST_F(RollbackTest, HeldWritesGoOutWithOneSyncAndUnchangedRecordsAreSkipped) {
  oneByOne_ = false;
  openGuarded();
  const RbkCounters start = rbkCounters();
  writeRecord(2, 'X');
  writeRecord(3, 'c');  // what the file holds already
  writeRecord(5, 'N');
  writeRecord(2, 'Y');
  EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
  EXPECT_EQ(slurp(model_), before_.model);
  std::string seen(kRecl, ' ');
  int ios = 0;
  rioReadRec(kUnit, 5, std::as_writable_bytes(std::span(seen.data(), seen.size())), ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(seen, std::string(kRecl, 'N'));

  rioSync(kUnit, ios);
  ASSERT_EQ(ios, 0);
  const Moment synced = now();
  const RbkCounters end = rbkCounters();
  EXPECT_EQ(end.syncs - start.syncs, 1);
  EXPECT_EQ(end.fileBytes - start.fileBytes, 2 * kRecl);
  // Header (32 bytes and the journal's path) and one image of record 2.
  ASSERT_TRUE(synced.hasRollback);
  EXPECT_EQ(synced.rollback.size(), 32 + journal_.size() + 17 + kRecl);
  EXPECT_EQ(synced.model, std::string(kRecl, 'a') + std::string(kRecl, 'Y') + std::string(kRecl, 'c') +
                              std::string(kRecl, 'd') + std::string(kRecl, 'N'));
  EXPECT_EQ(recoverFrom(synced), RbkRecovery::Undone);
  EXPECT_EQ(slurp(model_), before_.model);
  EXPECT_EQ(slurp(journal_), before_.journal);

  // The same bytes again: nothing is written, kept or synced.
  rioClose(kUnit, RioDisposition::Keep, ios);
  ::close(journalFd_);
  rbkReset();
  openGuarded();
  const RbkCounters again = rbkCounters();
  writeRecord(1, 'a');
  writeRecord(4, 'd');
  EXPECT_TRUE(rbkActive());
  rioSync(kUnit, ios);
  ASSERT_EQ(ios, 0);
  EXPECT_FALSE(rbkActive());
  EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
  EXPECT_EQ(rbkCounters().syncs, again.syncs);
  EXPECT_EQ(rbkCounters().fileBytes, again.fileBytes);
  EXPECT_EQ(slurp(model_), before_.model);
}

// A journal opened after the transaction's first write (as a session's
// start opens it after the reopened model's first records are held) is not
// part of the transaction: its text makes no rollback file while the
// records are held, the quiet commit does not wait for it, and an undo
// leaves it as it is. A journal opened before is cut back and synced.
TEST_F(RollbackTest, AJournalOpenedAfterTheBeginIsOutsideTheTransaction) {
  struct Case {
    const char* name;
    bool journalFirst;
  };
  for (const Case& c : {Case{"journal open before the first write", true},
                        Case{"journal opened after the first write", false}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    oneByOne_ = false;
    openGuarded();
    if (!c.journalFirst) rbkSetJournal(-1, "");
    writeRecord(2, 'X');
    if (!c.journalFirst) rbkSetJournal(journalFd_, journal_);
    appendJournal("%% opened\n");
    EXPECT_EQ(fs::exists(rbkRollbackPath(model_)), c.journalFirst);

    // The process ends here: the held record never reached the model; the
    // journal line is cut back only when the transaction covers it.
    const Moment ended = now();
    EXPECT_EQ(ended.model, before_.model);
    if (ended.hasRollback) {
      EXPECT_EQ(recoverFrom(ended), RbkRecovery::Undone);
      EXPECT_EQ(slurp(model_), before_.model);
    }
    EXPECT_EQ(slurp(journal_), c.journalFirst ? before_.journal : before_.journal + "%% opened\n");
    spill(model_, ended.model);
    spill(journal_, ended.journal);
    if (ended.hasRollback) spill(rbkRollbackPath(model_), ended.rollback);

    // Carried on: the record goes out and the quiet commit ends the
    // transaction, syncing the journal only when it is covered.
    int ios = 0;
    rioSync(kUnit, ios);
    ASSERT_EQ(ios, 0);
    const RbkCounters before = rbkCounters();
    EXPECT_EQ(rbkCommitQuiet(false), 0);
    EXPECT_FALSE(rbkActive());
    EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
    EXPECT_EQ(rbkCounters().journalSyncs - before.journalSyncs, c.journalFirst ? 1 : 0);
    EXPECT_EQ(slurp(model_).substr(kRecl, kRecl), std::string(kRecl, 'X'));
    EXPECT_EQ(slurp(journal_), before_.journal + "%% opened\n");
    TearDown();
    ::close(journalFd_);
  }
}

}  // namespace
}  // namespace liskavor
