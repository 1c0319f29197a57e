// The rollback file of a guarded page file: a process that ends at any
// moment of a transaction leaves files that the next open brings back to
// the state before the transaction, or after it once it committed.
#include "platform/rollback.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/fileid.h"
#include "platform/plotnote.h"
#include "platform/recio.h"
#include "platform/recio_outfile.h"

namespace liskavor {
namespace {

namespace fs = std::filesystem;

constexpr int kUnit = 31;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void spill(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// CRC-32 (IEEE 802.3, reflected), bit by bit.
std::uint32_t referenceCrc(const std::string& text) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : text) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string littleEndian(std::uint64_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out;
}

// The journal a session writes beside MODEL.
std::string besideJournal(const std::string& model) {
  return model.substr(0, model.size() - std::string(".MOD").size()) + ".JNL";
}

// An image record of the rollback file: the old BYTES at OFFSET.
std::string imageOf(std::int64_t offset, const std::string& bytes) {
  const std::string head = "I" + littleEndian(static_cast<std::uint64_t>(offset), 8) + littleEndian(bytes.size(), 4);
  return head + littleEndian(referenceCrc(head + bytes), 4) + bytes;
}

// REST, the records of a rollback file from its byte FROM on, moved to
// begin at byte TO: each mark holds its own offset.
std::string movedMarks(std::string rest, std::size_t from, std::size_t to) {
  for (std::size_t k = 0; k + 13 <= rest.size(); ++k) {
    const std::string mark = "M" + littleEndian(from + k, 8);
    if (rest.compare(k, 9, mark) != 0 || rest.compare(k + 9, 4, littleEndian(referenceCrc(mark), 4)) != 0) continue;
    const std::string moved = "M" + littleEndian(to + k, 8);
    rest.replace(k, 13, moved + littleEndian(referenceCrc(moved), 4));
  }
  return rest;
}

// LOG, a rollback file of this version, in the layout before it, whose
// header does not record the file: its tag, then the header without the
// identity (its last 28 bytes before the checksum), with its own checksum.
std::string withoutIdentity(const std::string& log) {
  std::uint64_t words = 0;
  for (int i = 3; i >= 0; --i) words = (words << 8) | static_cast<unsigned char>(log[25 + i]);
  const std::size_t header = 29 + 8 * words + 16 + 28 + 4;
  const std::string head = "LSKRBK03" + log.substr(8, header - 8 - 28 - 4);
  const std::string older = head + littleEndian(referenceCrc(head), 4);
  return older + movedMarks(log.substr(header), header, older.size());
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
  // Small records, so that a rollback file can be cut at every byte.
  virtual std::int64_t recordLength() const { return 64; }

  void SetUp() override {
    recl_ = recordLength();
    rioReset();
    rbkReset();
    rbkPretendLacking({});
    dir_ = fs::current_path() / "rbk";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    model_ = (dir_ / "M.MOD").string();
    journal_ = (dir_ / "M.JNL").string();
    // Four records of the model before, a journal of one command.
    std::string before;
    for (char c : std::string("abcd")) before += std::string(recl_, c);
    spill(model_, before);
    spill(journal_, "%% header\nFIRST COMMAND\n");
    before_ = {before, slurp(journal_), "", false};
  }
  void TearDown() override {
    int ios = 0;
    rioClose(kUnit, RioDisposition::Keep, ios);
    rbkReset();
    rbkPretendLacking({});
  }

  void openGuarded(const std::string& journalName = std::string()) {
    RioOpenSpec request;
    request.file = model_;
    request.status = RioStatus::Old;
    request.form = RioForm::Unformatted;
    request.access = RioAccess::Direct;
    request.recl = recl_;
    int ios = 0;
    rioOpen(kUnit, request, ios);
    ASSERT_EQ(ios, 0);
    rbkAttach(kUnit, model_, binding());
    if (oneByOne_) rbkHoldLimit(0);
    journalFd_ = ::open(journal_.c_str(), O_WRONLY | O_APPEND);
    rbkSetJournal(journalFd_, journalName.empty() ? journal_ : journalName);
  }

  void writeRecord(std::int64_t rec, char fill) {
    const std::string data(recl_, fill);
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

  // Record 1 is the head, its second word changes from session to session.
  RbkBinding binding() const { return {static_cast<std::size_t>(recl_), {4}}; }

  // Puts MOMENT's files in place (the journal keeps its inode).
  void place(const Moment& moment) {
    spill(model_, moment.model);
    spill(journal_, moment.journal);
    fs::remove(rbkRollbackPath(model_));
    if (moment.hasRollback) spill(rbkRollbackPath(model_), moment.rollback);
  }

  // Puts MOMENT's files in place and opens as a new session would.
  RbkRecovery recoverFrom(const Moment& moment) {
    place(moment);
    return rbkRecover(model_, besideJournal, report_);
  }

  // The files now, for a check that nothing was changed.
  Moment unchanged() const { return now(); }

  // The moments of one command up to its commit: AFTERSYNC when its file
  // is on disk, COMMITTED once the commit record is; AFTER is the end.
  void commandToCommit(Moment& afterSync, Moment& committed, Moment& after) {
    std::vector<Moment> moments;
    command(moments);
    afterSync = moments.back();
    ASSERT_EQ(rbkJournalAppendBegin("SECOND COMMAND\n"), 0);
    committed = now();
    ASSERT_EQ(::write(journalFd_, "SECOND COMMAND\n", 15), 15);
    ASSERT_EQ(rbkJournalAppendEnd(), 0);
    after = now();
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

  // A session killed once its command's pages are on disk: its guard and
  // unit are gone, its files stay as they were then.
  Moment killedInCommand() {
    openGuarded();
    std::vector<Moment> moments;
    command(moments);
    rbkReset();
    int ios = 0;
    rioClose(kUnit, RioDisposition::Keep, ios);
    return now();
  }

  // A command that writes journal text while its record is still held
  // (a loop's first pass): WRITTEN is the files once the record is on disk.
  void loopPassWritten(Moment& written) {
    oneByOne_ = false;
    openGuarded();
    writeRecord(2, 'X');
    appendJournal("  LOOP PASS 1\n");
    int ios = 0;
    rioSync(kUnit, ios);
    ASSERT_EQ(ios, 0);
    written = now();
  }

  std::int64_t recl_ = 0;
  RbkReport report_;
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
  EXPECT_EQ(after.model.size(), static_cast<std::size_t>(6 * recl_));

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
  // A recovery interrupted before it removed the rollback file, and run
  // again, gives the same files.
  for (const Moment* m : {static_cast<const Moment*>(&moments.back()), &torn}) {
    recoverFrom(*m);
    spill(rbkRollbackPath(model_), m->rollback);
    RbkReport report;
    EXPECT_EQ(rbkRecover(model_, besideJournal, report), m == &torn ? RbkRecovery::Completed : RbkRecovery::Undone);
    EXPECT_EQ(slurp(model_), m == &torn ? after.model : before_.model);
    EXPECT_EQ(slurp(journal_), m == &torn ? after.journal : before_.journal);
    EXPECT_EQ(report.journalPath, "");
  }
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
  RbkReport report;
  EXPECT_EQ(rbkUndo(report), RbkRecovery::Undone) << report.detail;
  EXPECT_EQ(slurp(model_), after.model);
  EXPECT_EQ(slurp(journal_), after.journal);
  EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
  // Sealed: the session's pages may not reach the restored file.
  const std::string data(recl_, 'S');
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
  std::string seen(recl_, ' ');
  int ios = 0;
  rioReadRec(kUnit, 5, std::as_writable_bytes(std::span(seen.data(), seen.size())), ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(seen, std::string(recl_, 'N'));

  rioSync(kUnit, ios);
  ASSERT_EQ(ios, 0);
  const Moment synced = now();
  const RbkCounters end = rbkCounters();
  EXPECT_EQ(end.syncs - start.syncs, 1);
  EXPECT_EQ(end.fileBytes - start.fileBytes, 2 * recl_);
  // Header (85 bytes with one word of the head), one image of record 2,
  // the checksum of its new sector, and the mark of the one sync.
  ASSERT_TRUE(synced.hasRollback);
  EXPECT_EQ(synced.rollback.size(), 85 + (17 + recl_) + (17 + 4) + 13);
  EXPECT_EQ(synced.model, std::string(recl_, 'a') + std::string(recl_, 'Y') + std::string(recl_, 'c') +
                              std::string(recl_, 'd') + std::string(recl_, 'N'));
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
    EXPECT_EQ(slurp(model_).substr(recl_, recl_), std::string(recl_, 'X'));
    EXPECT_EQ(slurp(journal_), before_.journal + "%% opened\n");
    TearDown();
    ::close(journalFd_);
  }
}

// The journal repaired is the one beside the model being opened, known by
// its last bytes up to its length at the begin, and only the transaction's
// own text after them is cut back or completed. Run from another folder
// that holds a journal of the same name, with the journal replaced, cut
// short, grown by other lines or removed, recovery changes no other file
// and no other line; the model is still brought back or kept, and the
// report names the journal that was left alone and why.
TEST_F(RollbackTest, OnlyTheCommandsOwnJournalIsRepaired) {
  struct Return {
    fs::path home = fs::current_path();
    ~Return() { fs::current_path(home); }
  } back;
  // The session names its journal from its own folder.
  fs::current_path(dir_);
  openGuarded("./M.JNL");
  Moment afterSync, committed, after;
  commandToCommit(afterSync, committed, after);
  const fs::path elsewhere = dir_ / "elsewhere";
  fs::create_directories(elsewhere);
  const std::string unrelated = "%% another model's journal\nA LINE OF ITS OWN\n";
  spill(elsewhere / "M.JNL", unrelated);
  fs::current_path(elsewhere);
  const std::string began = before_.journal;

  struct Case {
    const char* name;
    // The journal as the recovery meets it (nullptr: removed).
    std::string (*journal)(const std::string& began, bool committed);
    const char* reason;  // nullptr: the journal is repaired
  };
  const Case cases[] = {
      {"as the process left it", [](const std::string& j, bool c) { return c ? j + "SECOND COMMAND\n" : j; }, nullptr},
      {"the command's line torn", [](const std::string& j, bool c) { return c ? j + "SECOND COM" : j; }, nullptr},
      {"cut short", [](const std::string& j, bool) { return j.substr(0, 3); },
       "it is shorter than when the command began"},
      {"replaced by another journal", [](const std::string& j, bool) { return "%% a new journal" + j; },
       "it is not the journal that the command was written to"},
      {"grown by another session's lines",
       [](const std::string& j, bool) { return j + "%% Opened   : again\nTHIRD COMMAND\n"; },
       "it holds lines that the command did not write"},
      {"removed", nullptr, "it does not exist"},
  };
  for (const Case& c : cases) {
    for (const Moment* m : {&afterSync, &committed}) {
      const bool isCommitted = m == &committed;
      SCOPED_TRACE(std::string(c.name) + (isCommitted ? ", committed" : ", not committed"));
      place(*m);
      if (c.journal == nullptr) {
        fs::remove(journal_);
      } else {
        spill(journal_, c.journal(began, isCommitted));
      }
      const bool journalThere = fs::exists(journal_);
      const std::string met = journalThere ? slurp(journal_) : "";
      RbkReport report;
      EXPECT_EQ(rbkRecover(model_, besideJournal, report), isCommitted ? RbkRecovery::Completed : RbkRecovery::Undone)
          << report.detail;
      EXPECT_EQ(slurp(model_), isCommitted ? after.model : before_.model);
      EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
      EXPECT_EQ(slurp(elsewhere / "M.JNL"), unrelated);
      if (c.reason == nullptr) {
        EXPECT_EQ(slurp(journal_), isCommitted ? after.journal : before_.journal);
        EXPECT_EQ(report.journalPath, "");
      } else {
        EXPECT_EQ(fs::exists(journal_), journalThere);
        if (journalThere) {
          EXPECT_EQ(slurp(journal_), met);
        }
        EXPECT_EQ(report.journalPath, journal_);
        EXPECT_EQ(report.journalReason, c.reason);
      }
    }
  }
}

// A line of the journal edited by hand while the model waited for its
// recovery: the command's text after the length at the begin is still
// known as its own, and completed or cut back, whatever the text before
// holds. With nothing of it there, or with more than it (a journal that
// went on), the journal is known by its last bytes alone, which the edit
// changed: it is left as it is, and with nothing there the report says
// what was found (a committed command is then in the model alone). A
// committed command's text whole with more after it is the command's
// journal gone on: nothing is to be done to it, nor said.
TEST_F(RollbackTest, AnEditedJournalIsRepairedByTheCommandsOwnText) {
  Moment written;
  loopPassWritten(written);
  ASSERT_EQ(rbkJournalAppendBegin("  LOOP END\n"), 0);
  const Moment committed = now();
  ASSERT_TRUE(committed.hasRollback);
  ASSERT_EQ(::write(journalFd_, "  LOOP END\n", 11), 11);
  ASSERT_EQ(rbkJournalAppendEnd(), 0);
  const std::string model = slurp(model_);
  const std::string own = "  LOOP PASS 1\n  LOOP END\n";
  // The first line edited, its length kept.
  const std::string edited = "%% HEADER\nFIRST COMMAND\n";
  ASSERT_EQ(edited.size(), before_.journal.size());
  const std::string longer = "%% my header\nFIRST COMMAND\n";
  const struct {
    const char* name;
    const Moment* moment;
    std::string journal;
    std::string repaired;  // the journal after the recovery
    const char* reason;    // nullptr: repaired
  } cases[] = {
      {"committed, its text torn in the first line", &committed, edited + "  LOOP PA", edited + own, nullptr},
      {"committed, its text torn in the second line", &committed, edited + own.substr(0, 20), edited + own, nullptr},
      {"committed, its text whole", &committed, edited + own, edited + own, nullptr},
      {"not committed, its text torn", &written, edited + "  LOOP", edited, nullptr},
      {"not committed, its line whole", &written, edited + "  LOOP PASS 1\n", edited, nullptr},
      {"committed, nothing of its text", &committed, edited, edited,
       "its text before the command changed after the command began; the command is in the model file and not in "
       "the journal"},
      {"not committed, nothing of its text", &written, edited, edited,
       "its text before the command changed after the command began"},
      {"committed, the journal went on", &committed, edited + own + "%% Opened   : again\n",
       edited + own + "%% Opened   : again\n", nullptr},
      {"committed, the edit changed the length", &committed, longer + "  LOOP PA", longer + "  LOOP PA",
       "it is not the journal that the command was written to"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Moment m = *c.moment;
    m.journal = c.journal;
    EXPECT_EQ(recoverFrom(m), c.moment == &committed ? RbkRecovery::Completed : RbkRecovery::Undone)
        << report_.detail;
    EXPECT_EQ(slurp(model_), c.moment == &committed ? model : before_.model);
    EXPECT_EQ(slurp(journal_), c.repaired);
    EXPECT_EQ(report_.journalReason, c.reason == nullptr ? "" : c.reason);
    EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
  }
}

// The removal of the rollback file is all that fails (here a folder stands
// at its name, so that the unlink cannot remove it), once the transaction
// is complete: after the command's commit with its journal text, or after
// a quiet commit (a session's start or close). The commit is complete all
// the same, and what is left is told once; the next open, which meets the
// file with the journal gone on (the session's closing lines), changes
// nothing: the command stays in the model, its line once in the journal.
TEST_F(RollbackTest, ARollbackFileThatCannotBeRemovedLeavesItsTransactionComplete) {
  for (const bool journalled : {true, false}) {
    SCOPED_TRACE(journalled ? "the command's commit" : "a quiet commit");
    SetUp();
    openGuarded();
    std::vector<Moment> moments;
    command(moments);
    const fs::path rollback = rbkRollbackPath(model_);
    const fs::path aside = dir_ / "aside";
    auto blockRemoval = [&] {
      fs::rename(rollback, aside);
      fs::create_directory(rollback);
    };
    if (journalled) {
      ASSERT_EQ(rbkJournalAppendBegin("SECOND COMMAND\n"), 0);
      ASSERT_EQ(::write(journalFd_, "SECOND COMMAND\n", 15), 15);
      blockRemoval();
      EXPECT_EQ(rbkJournalAppendEnd(), 0);
      EXPECT_FALSE(rbkCommitPending());
    } else {
      blockRemoval();
      EXPECT_EQ(rbkCommitQuiet(false), 0);
    }
    EXPECT_FALSE(rbkActive());
    const RbkLeftover left = rbkTakeLeftover();
    EXPECT_EQ(left.error, EISDIR);
    EXPECT_FALSE(left.removed);
    EXPECT_EQ(left.file, rollback.string());
    EXPECT_EQ(rbkTakeLeftover().error, 0);
    const std::string model = slurp(model_);
    EXPECT_EQ(slurp(journal_), before_.journal + (journalled ? "SECOND COMMAND\n" : ""));
    ASSERT_EQ(::write(journalFd_, "%% Closed\n", 10), 10);
    const std::string journal = slurp(journal_);
    TearDown();
    ::close(journalFd_);

    // The next open meets the file as the failed unlink left it.
    fs::remove(rollback);
    fs::rename(aside, rollback);
    EXPECT_EQ(rbkRecover(model_, besideJournal, report_), RbkRecovery::Completed) << report_.detail;
    EXPECT_FALSE(report_.changed);
    EXPECT_EQ(report_.journalPath, "") << report_.journalReason;
    EXPECT_EQ(slurp(model_), model);
    EXPECT_EQ(slurp(journal_), journal);
    EXPECT_FALSE(fs::exists(rollback));
  }
}

// A backup copy of a crashed model's folder (model, rollback file and
// journal) repairs its own journal when it is opened, and never the
// original's, which has gone on since: its undo took its own journal back,
// and a later session added lines.
TEST_F(RollbackTest, ACopyRepairsItsOwnJournalNeverTheOriginals) {
  openGuarded();
  Moment afterSync, committed, after;
  commandToCommit(afterSync, committed, after);
  const fs::path copy = dir_ / "copy";
  fs::create_directories(copy);
  const std::string copied = (copy / "M.MOD").string();
  for (const Moment* m : {&afterSync, &committed}) {
    const bool isCommitted = m == &committed;
    SCOPED_TRACE(isCommitted ? "committed" : "not committed");
    // The crash left a torn line of the command in the journal.
    Moment crashed = *m;
    if (isCommitted) crashed.journal += "SECOND COM";
    spill(copied, crashed.model);
    spill(rbkRollbackPath(copied), crashed.rollback);
    spill(besideJournal(copied), crashed.journal);
    // The original went on: recovered, and a later session's lines.
    place(crashed);
    RbkReport report;
    ASSERT_EQ(rbkRecover(model_, besideJournal, report), isCommitted ? RbkRecovery::Completed : RbkRecovery::Undone);
    spill(journal_, slurp(journal_) + "%% Opened   : later\nCREATE WAVE-SPECTRUM JS7\n");
    const Moment original = now();

    EXPECT_EQ(rbkRecover(copied, besideJournal, report), isCommitted ? RbkRecovery::Completed : RbkRecovery::Undone)
        << report.detail;
    EXPECT_EQ(report.journalPath, "");
    EXPECT_EQ(slurp(copied), isCommitted ? after.model : before_.model);
    EXPECT_EQ(slurp(besideJournal(copied)), isCommitted ? after.journal : before_.journal);
    EXPECT_FALSE(fs::exists(rbkRollbackPath(copied)));
    const Moment untouched = now();
    EXPECT_EQ(untouched.model, original.model);
    EXPECT_EQ(untouched.journal, original.journal);
    EXPECT_FALSE(untouched.hasRollback);
  }
}

// Journal text written while the command's records are still held (before
// its commit) is recorded first: the undo cuts back that text, whole or
// torn, and nothing else.
TEST_F(RollbackTest, TextWrittenBeforeTheCommitIsCutBackAsItsOwn) {
  Moment written;
  loopPassWritten(written);
  ASSERT_TRUE(written.hasRollback);
  const struct {
    const char* name;
    std::string journal;
    std::string repaired;
  } cases[] = {
      {"its line whole", before_.journal + "  LOOP PASS 1\n", before_.journal},
      {"its line torn", before_.journal + "  LOOP", before_.journal},
      {"another line after it", before_.journal + "  LOOP PASS 1\nOTHER\n", before_.journal + "  LOOP PASS 1\nOTHER\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Moment m = written;
    m.journal = c.journal;
    EXPECT_EQ(recoverFrom(m), RbkRecovery::Undone) << report_.detail;
    EXPECT_EQ(slurp(model_), before_.model);
    EXPECT_EQ(slurp(journal_), c.repaired);
  }
}

// A rollback file is found whatever name reaches its file: a symbolic
// link's is the real file's; a hard link, or the name a renamed file had,
// finds the one written under the other name in the folder.
TEST_F(RollbackTest, ARollbackFileIsFoundThroughEveryNameOfItsFile) {
  openGuarded();
  std::vector<Moment> moments;
  command(moments);
  const Moment written = moments.back();
  ASSERT_TRUE(written.hasRollback);
  const std::string other = (dir_ / "H.MOD").string();
  const struct {
    const char* name;
    void (*make)(const std::string& model, const std::string& other);
  } cases[] = {
      {"symbolic link", [](const std::string& m, const std::string& o) { fs::create_symlink(m, o); }},
      {"hard link", [](const std::string& m, const std::string& o) { fs::create_hard_link(m, o); }},
      {"renamed", [](const std::string& m, const std::string& o) { fs::rename(m, o); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    place(written);
    fs::remove(other);
    c.make(model_, other);
    RbkReport report;
    EXPECT_EQ(rbkRecover(other, besideJournal, report), RbkRecovery::Undone) << report.detail;
    EXPECT_EQ(fs::weakly_canonical(report.rollbackPath), fs::weakly_canonical(rbkRollbackPath(model_)));
    EXPECT_EQ(slurp(other), before_.model);
    EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
    EXPECT_EQ(slurp(journal_), before_.journal);
    fs::remove(other);
  }
}

// A rollback file belongs to the model at the name it was written under
// while that model is there and is the file it was written for (the
// header records its identity): a copy of the model beside it, made before
// the command or of the model as the command left it, opens without it,
// also while the command runs, and the model takes it at its next open.
// Where the model at that name is gone (removed, or renamed: the rollback
// file is the renamed model's) or is another file, the copy is refused and
// no file changes. Where the file system keeps no birth time, a model at
// that name with the recorded device and inode is taken to be it: the
// copy, another file, opens. A rollback file of the layout that records
// no file is taken as ever: refused beside a model of its name, applied to
// the copy when none is there.
TEST_F(RollbackTest, ACopyBesideItsModelOpensWithoutTheModelsRollbackFile) {
  enum class After { Nothing, Removed, Renamed, Replaced };
  const struct {
    const char* what;
    bool copyOfKilled;  // the copy is of the model as the kill left it (else as it was before)
    After after;        // done to the model after the kill
    bool lacksBirthTime;
    bool olderLayout;
    RbkRecovery result;
    bool ownerGone;
  } cases[] = {
      {"the model there", false, After::Nothing, false, false, RbkRecovery::None, false},
      {"a copy of the killed model, the model there", true, After::Nothing, false, false, RbkRecovery::None, false},
      {"the model removed", false, After::Removed, false, false, RbkRecovery::Refused, true},
      {"the model renamed", true, After::Renamed, false, false, RbkRecovery::Refused, true},
      {"another file at the model's name", false, After::Replaced, false, false, RbkRecovery::Refused, false},
      {"no birth times", false, After::Nothing, true, false, RbkRecovery::None, false},
      {"no birth times, a copy of the killed model", true, After::Nothing, true, false, RbkRecovery::None, false},
      {"no birth times, the model removed", false, After::Removed, true, false, RbkRecovery::Refused, true},
      {"the older layout, the model there", false, After::Nothing, false, true, RbkRecovery::Refused, false},
      {"the older layout, the model removed", true, After::Removed, false, true, RbkRecovery::Undone, false},
  };
  const std::string copy = (dir_ / "C.MOD").string();
  const std::string renamed = (dir_ / "R.MOD").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const Moment killed = killedInCommand();
    ASSERT_TRUE(killed.hasRollback);
    const std::string rollback = c.olderLayout ? withoutIdentity(killed.rollback) : killed.rollback;
    spill(rbkRollbackPath(model_), rollback);
    spill(copy, c.copyOfKilled ? killed.model : before_.model);
    const std::string copied = slurp(copy);
    switch (c.after) {
      case After::Nothing: break;
      case After::Removed: fs::remove(model_); break;
      case After::Renamed: fs::rename(model_, renamed); break;
      case After::Replaced:
        fs::copy_file(model_, renamed);
        fs::rename(renamed, model_);
        break;
    }
    rbkPretendLacking({.birthTime = c.lacksBirthTime});
    RbkReport report;
    EXPECT_EQ(rbkRecover(copy, besideJournal, report), c.result) << report.detail;
    EXPECT_EQ(slurp(journal_), before_.journal);
    if (c.result == RbkRecovery::Undone) {
      EXPECT_EQ(slurp(copy), before_.model);
      EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
      continue;
    }
    EXPECT_EQ(slurp(copy), copied);
    EXPECT_EQ(slurp(rbkRollbackPath(model_)), rollback);
    EXPECT_EQ(report.refusal, c.result == RbkRecovery::Refused ? RbkRefusal::Elsewhere : RbkRefusal::None);
    if (c.result == RbkRecovery::Refused) {
      EXPECT_EQ(fs::path(report.owner).filename(), "M.MOD");
      EXPECT_EQ(report.ownerGone, c.ownerGone);
      EXPECT_FALSE(report.unshown);
      // The model renamed is found by its identity, and named.
      EXPECT_EQ(report.recordedAt, c.after == After::Renamed ? renamed : "");
    }
    // The rollback file waits for its model, wherever it is now.
    rbkPretendLacking({});
    const std::string model = c.after == After::Renamed ? renamed : model_;
    if (c.after == After::Removed || c.after == After::Replaced) continue;
    EXPECT_EQ(slurp(model), killed.model);
    EXPECT_EQ(rbkRecover(model, besideJournal, report), RbkRecovery::Undone) << report.detail;
    EXPECT_EQ(slurp(model), before_.model);
    EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
  }

  // In the session, while the command is open: the copy opens, and the
  // command then commits as ever.
  SetUp();
  openGuarded();
  std::vector<Moment> moments;
  command(moments);
  spill(copy, before_.model);
  RbkReport report;
  EXPECT_EQ(rbkRecover(copy, besideJournal, report), RbkRecovery::None) << report.detail;
  EXPECT_EQ(slurp(copy), before_.model);
  EXPECT_EQ(now().rollback, moments.back().rollback);
  appendJournal("SECOND COMMAND\n");
  EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
  EXPECT_EQ(slurp(model_), moments.back().model);
  EXPECT_EQ(slurp(journal_), before_.journal + "SECOND COMMAND\n");
}

// A model renamed after a kill takes its rollback file by the identity the
// header records. Where the file system keeps no birth time, nothing shows
// the renamed file to be the recorded one: the open is refused, saying so
// (not as another file with the same content), nothing changes, and the
// model given back its recorded name takes the rollback file by that name.
TEST_F(RollbackTest, ARenamedModelNotShownToBeTheRecordedOneIsToldToTakeItsNameBack) {
  const std::string renamed = (dir_ / "D.MOD").string();
  for (const bool lacksBirthTime : {false, true}) {
    SCOPED_TRACE(lacksBirthTime ? "no birth time" : "birth times");
    SetUp();
    const Moment killed = killedInCommand();
    ASSERT_TRUE(killed.hasRollback);
    fs::rename(model_, renamed);
    rbkPretendLacking({.birthTime = lacksBirthTime});
    RbkReport report;
    if (!lacksBirthTime) {
      EXPECT_EQ(rbkRecover(renamed, besideJournal, report), RbkRecovery::Undone) << report.detail;
      EXPECT_EQ(slurp(renamed), before_.model);
      continue;
    }
    EXPECT_EQ(rbkRecover(renamed, besideJournal, report), RbkRecovery::Refused);
    EXPECT_EQ(report.refusal, RbkRefusal::Elsewhere);
    EXPECT_TRUE(report.unshown);
    EXPECT_TRUE(report.ownerGone);
    EXPECT_EQ(fs::path(report.owner).filename(), "M.MOD");
    EXPECT_EQ(slurp(renamed), killed.model);
    EXPECT_EQ(slurp(rbkRollbackPath(model_)), killed.rollback);
    fs::rename(renamed, model_);
    EXPECT_EQ(rbkRecover(model_, besideJournal, report), RbkRecovery::Undone) << report.detail;
    EXPECT_EQ(slurp(model_), before_.model);
    EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
  }
}

// A model renamed after a kill keeps its undo, whatever an open at its old
// name meets there. With no file at that name, the rollback file (whole,
// or with its header cut short) is left as it is and refused (Gone), and
// is named as another model's file at the name, with the renamed model it
// was written for. With a copy of the renamed model put at the name, it is
// refused as the renamed model's (Renamed: UNSHOWN where the file system
// keeps no birth time, the renamed model having the recorded device and
// inode); with another model put there, as not written for that one
// (Foreign), naming the renamed model all the same. Nothing changes; the
// renamed model takes the rollback file (without birth times, by its
// recorded name given back, the file there moved away first), and the
// name opens afterwards.
TEST_F(RollbackTest, ARollbackFileWaitsForItsModelRenamedWhateverIsAtItsOldName) {
  // Other: another model, written after the rollback file, or (OtherOlder)
  // last written before it.
  enum class AtName { Nothing, Copy, Other, OtherOlder };
  const struct {
    const char* what;
    AtName atName;
    bool headerCut;
    bool lacksBirthTime;
    RbkRefusal refusal;
  } cases[] = {
      {"nothing at the name", AtName::Nothing, false, false, RbkRefusal::Gone},
      {"nothing at the name, the header cut short", AtName::Nothing, true, false, RbkRefusal::Gone},
      {"nothing at the name, no birth time", AtName::Nothing, false, true, RbkRefusal::Gone},
      {"a copy at the name", AtName::Copy, false, false, RbkRefusal::Renamed},
      {"a copy at the name, no birth time", AtName::Copy, false, true, RbkRefusal::Renamed},
      {"another model at the name", AtName::Other, false, false, RbkRefusal::Foreign},
      {"another model at the name, no birth time", AtName::Other, false, true, RbkRefusal::Foreign},
      {"an older model at the name", AtName::OtherOlder, false, false, RbkRefusal::Foreign},
  };
  const std::string renamed = (dir_ / "D.MOD").string();
  const std::string away = (dir_ / "X.MOD").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const Moment killed = killedInCommand();
    ASSERT_TRUE(killed.hasRollback);
    const std::string rollback = c.headerCut ? killed.rollback.substr(0, 20) : killed.rollback;
    spill(rbkRollbackPath(model_), rollback);
    fs::rename(model_, renamed);
    if (c.atName == AtName::Copy) fs::copy_file(renamed, model_);
    const std::string other(killed.model.size(), 'x');
    const bool another = c.atName == AtName::Other || c.atName == AtName::OtherOlder;
    if (another) spill(model_, other);
    if (c.atName == AtName::OtherOlder)
      fs::last_write_time(model_, fs::last_write_time(rbkRollbackPath(model_)) - std::chrono::hours(1));
    rbkPretendLacking({.birthTime = c.lacksBirthTime});
    RbkReport report;
    EXPECT_EQ(rbkRecover(model_, besideJournal, report), RbkRecovery::Refused) << report.detail;
    EXPECT_EQ(report.refusal, c.refusal);
    EXPECT_EQ(slurp(rbkRollbackPath(model_)), rollback);
    EXPECT_EQ(slurp(renamed), killed.model);
    EXPECT_EQ(slurp(journal_), before_.journal);
    const std::vector<RbkFileLeft> left = rbkFilesLeftAt(model_);
    if (c.atName == AtName::Nothing) {
      EXPECT_EQ(report.headerCut, c.headerCut);
      ASSERT_EQ(left.size(), 1u);
      EXPECT_EQ(left[0].kind, RbkFileLeft::Kind::Rollback);
      EXPECT_EQ(left[0].file, rbkRollbackPath(model_));
      EXPECT_EQ(left[0].model, model_);
      EXPECT_EQ(left[0].headerCut, c.headerCut);
      // A header cut short records no file.
      EXPECT_EQ(left[0].owner, c.headerCut ? "" : renamed);
      EXPECT_EQ(left[0].ownerUnshown, c.lacksBirthTime && !c.headerCut);
    } else {
      EXPECT_EQ(slurp(model_), c.atName == AtName::Copy ? killed.model : other);
      EXPECT_EQ(report.owner, renamed);
      EXPECT_EQ(report.unshown, c.lacksBirthTime);
      EXPECT_TRUE(left.empty());
    }
    if (c.headerCut) continue;
    // The renamed model takes it, and the name opens then.
    if (c.lacksBirthTime) {
      // Opened by its new name it cannot be shown to be the recorded file:
      // refused, whatever is at its old name.
      EXPECT_EQ(rbkRecover(renamed, besideJournal, report), RbkRecovery::Refused);
      EXPECT_EQ(report.refusal, RbkRefusal::Elsewhere);
      EXPECT_TRUE(report.unshown);
      EXPECT_EQ(report.ownerGone, c.atName == AtName::Nothing);
      EXPECT_EQ(slurp(renamed), killed.model);
      if (c.atName != AtName::Nothing) fs::rename(model_, away);
      fs::rename(renamed, model_);
      EXPECT_EQ(rbkRecover(model_, besideJournal, report), RbkRecovery::Undone) << report.detail;
      EXPECT_EQ(slurp(model_), before_.model);
      if (another) {
        EXPECT_EQ(slurp(away), other);
      }
    } else {
      EXPECT_EQ(rbkRecover(renamed, besideJournal, report), RbkRecovery::Undone) << report.detail;
      EXPECT_EQ(slurp(renamed), before_.model);
      if (c.atName != AtName::Nothing) {
        EXPECT_EQ(rbkRecover(model_, besideJournal, report), RbkRecovery::None);
        EXPECT_EQ(slurp(model_), c.atName == AtName::Copy ? killed.model : other);
      }
    }
    EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
    EXPECT_EQ(slurp(journal_), before_.journal);
    fs::remove(renamed);
    fs::remove(away);
  }
}

// Records of two sectors: a write torn by a power loss keeps whole sectors.
class RollbackSectorTest : public RollbackTest {
 protected:
  std::int64_t recordLength() const override { return 1024; }
};

// A rollback file is applied only to the file it was written for, known by
// what survives copying both together: beside another model (of the same
// length, its head differing in one record or in the words a session
// changes) it is refused whatever it holds, and neither file is touched;
// copied together to another folder, the two still go together.
TEST_F(RollbackSectorTest, ARollbackFileBelongsToItsOwnFile) {
  oneByOne_ = false;
  openGuarded();
  // Two commands: the first leaves the head record alone, the second
  // rewrites it, so that its image alone would restore any head.
  Moment afterSync, committed, after;
  commandToCommit(afterSync, committed, after);
  writeRecord(1, 'H');
  writeRecord(3, 'Q');
  int ios = 0;
  rioSync(kUnit, ios);
  ASSERT_EQ(ios, 0);
  const Moment headWritten = now();
  ASSERT_EQ(rbkJournalAppendBegin("THIRD\n"), 0);
  const Moment headCommitted = now();
  ASSERT_EQ(::write(journalFd_, "THIRD\n", 6), 6);
  ASSERT_EQ(rbkJournalAppendEnd(), 0);
  const Moment third = now();

  auto withModel = [](const Moment& m, const std::string& model) {
    Moment other = m;
    other.model = model;
    return other;
  };
  std::string otherHead = after.model;
  otherHead[4] = 'w';  // a word that a session changes
  // A model made by the same commands and one more: its head is the same,
  // the record that the command overwrote is not.
  std::string sameHead = afterSync.model;
  sameHead.replace(3 * recl_ + 700, 10, "another 10");
  const struct {
    const char* name;
    Moment moment;
  } foreign[] = {
      {"another model, written", withModel(afterSync, std::string(6 * recl_, 'm'))},
      {"another model, committed", withModel(committed, std::string(6 * recl_, 'm'))},
      {"another head, head imaged", withModel(headWritten, otherHead)},
      {"another head, head imaged, committed", withModel(headCommitted, otherHead)},
      {"a shorter model", withModel(afterSync, before_.model.substr(0, 3 * recl_))},
      {"the same head, another overwritten record", withModel(afterSync, sameHead)},
      {"the same head, another overwritten record, committed", withModel(committed, sameHead)},
  };
  for (const auto& c : foreign) {
    SCOPED_TRACE(c.name);
    place(c.moment);
    const Moment was = unchanged();
    RbkReport report;
    EXPECT_EQ(rbkRecover(model_, besideJournal, report), RbkRecovery::Refused);
    EXPECT_EQ(report.refusal, RbkRefusal::Foreign);
    EXPECT_NE(report.detail, "");
    const Moment is = unchanged();
    EXPECT_EQ(is.model, was.model);
    EXPECT_EQ(is.journal, was.journal);
    EXPECT_TRUE(is.hasRollback);
    EXPECT_EQ(is.rollback, was.rollback);
  }

  // The same model written after its rollback file was (by a session that
  // reached it through a name in another folder): told as changed since.
  {
    place(withModel(afterSync, sameHead));
    fs::last_write_time(model_, fs::last_write_time(rbkRollbackPath(model_)) + std::chrono::seconds(2));
    const Moment was = unchanged();
    RbkReport report;
    EXPECT_EQ(rbkRecover(model_, besideJournal, report), RbkRecovery::Refused);
    EXPECT_EQ(report.refusal, RbkRefusal::Changed);
    const Moment is = unchanged();
    EXPECT_EQ(is.model, was.model);
    EXPECT_EQ(is.rollback, was.rollback);
  }

  // Torn between the sectors of the head, the model is still its own.
  std::string torn = headWritten.model;
  torn.replace(recl_ / 2, recl_ / 2, after.model.substr(recl_ / 2, recl_ / 2));
  EXPECT_EQ(recoverFrom(withModel(headWritten, torn)), RbkRecovery::Undone) << report_.detail;
  EXPECT_EQ(slurp(model_), after.model);

  // Both files copied to another folder.
  const fs::path copy = dir_ / "copy";
  fs::create_directories(copy);
  const std::string copied = (copy / "M.MOD").string();
  for (const Moment* m : {&headWritten, &headCommitted}) {
    spill(copied, m->model);
    spill(rbkRollbackPath(copied), m->rollback);
    spill(besideJournal(copied), m->journal);
    RbkReport report;
    const RbkRecovery expected = m == &headWritten ? RbkRecovery::Undone : RbkRecovery::Completed;
    EXPECT_EQ(rbkRecover(copied, besideJournal, report), expected) << report.detail;
    EXPECT_EQ(slurp(copied), m == &headWritten ? after.model : third.model);
    EXPECT_FALSE(fs::exists(rbkRollbackPath(copied)));
  }
}

// After a crash the tail of the rollback file may be torn, with whole
// records after a torn one (appended together, never synced, never acted
// upon): they are dropped. A record that fails its checksum before a mark
// of a completed sync was on disk whole and was damaged since: the rollback
// file is refused and nothing is changed. So are a rollback file of the
// earlier layout, which did not bind it to its model, and a file that is
// none of ours; one whose header was cut while being written is removed.
TEST_F(RollbackTest, DamageIsToldFromTheTornTailOfACrash) {
  oneByOne_ = false;
  openGuarded();
  writeRecord(2, 'X');
  writeRecord(4, 'Z');
  int ios = 0;
  rioSync(kUnit, ios);
  ASSERT_EQ(ios, 0);
  writeRecord(3, 'Y');
  rioSync(kUnit, ios);
  ASSERT_EQ(ios, 0);
  const Moment written = now();
  const std::string& log = written.rollback;
  // The header (85 bytes) ends where the first image begins.
  const std::size_t firstImage = 85;
  ASSERT_EQ(log.substr(firstImage, 9), "I" + littleEndian(recl_, 8));

  auto flipped = [&](std::size_t at) {
    std::string damaged = log;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
    return damaged;
  };
  // An image of record 1 cut in half, and a whole one after it that would
  // make record 1 'w' if it were taken.
  const std::string whole = imageOf(0, std::string(recl_, 'w'));
  const std::string cut = imageOf(0, std::string(recl_, 'v')).substr(0, 17 + recl_ / 2);
  const struct {
    const char* name;
    std::string rollback;
    RbkRecovery result;
    RbkRefusal refusal;
    bool modelUntouched;  // the process ended before the model's first write
  } cases[] = {
      {"header damaged", flipped(20), RbkRecovery::Refused, RbkRefusal::Damaged, false},
      {"first image damaged", flipped(firstImage + 30), RbkRecovery::Refused, RbkRefusal::Damaged, false},
      {"last mark damaged", flipped(log.size() - 5), RbkRecovery::Undone, RbkRefusal::None, false},
      {"torn tail with a whole record after it", log + cut + whole, RbkRecovery::Undone, RbkRefusal::None, false},
      {"the first layout", "LSKRBK01" + log.substr(8), RbkRecovery::Refused, RbkRefusal::Older, false},
      {"the layout that did not bind pages", "LSKRBK02" + log.substr(8), RbkRecovery::Refused, RbkRefusal::Older,
       false},
      {"the layout that did not record its file", withoutIdentity(log), RbkRecovery::Undone, RbkRefusal::None, false},
      {"that layout's header cut", withoutIdentity(log).substr(0, 30), RbkRecovery::Undone, RbkRefusal::None, true},
      {"none of ours", "#!/bin/sh\necho this is no rollback file\n", RbkRecovery::Refused, RbkRefusal::Unknown,
       false},
      {"header cut", log.substr(0, 30), RbkRecovery::Undone, RbkRefusal::None, true},
      {"allocated, never written", std::string(40, '\0'), RbkRecovery::Undone, RbkRefusal::None, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Moment m = written;
    m.rollback = c.rollback;
    if (c.modelUntouched) m.model = before_.model;
    place(m);
    RbkReport report;
    EXPECT_EQ(rbkRecover(model_, besideJournal, report), c.result) << report.detail;
    EXPECT_EQ(report.refusal, c.refusal);
    if (c.result == RbkRecovery::Refused) {
      EXPECT_EQ(slurp(model_), written.model);
      EXPECT_EQ(slurp(rbkRollbackPath(model_)), c.rollback);
    } else {
      EXPECT_EQ(slurp(model_), before_.model);
      EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
    }
    EXPECT_EQ(slurp(journal_), before_.journal);
  }
}

// A commit that fails is taken back before the undo in the session, which
// then brings model and journal back to where the command began: whether
// its journal text failed after the commit record was on disk, or the
// commit record itself could not be appended (a file-size limit at the
// rollback file's length stands for a full disk there). Journal text that
// a command writes before its commit (its records still held) and that
// the journal cannot take undoes the command as well.
TEST_F(RollbackTest, ACommitThatFailedIsUndone) {
  struct Case {
    const char* name;
    bool recordFails;
    bool beforeCommit;
  };
  for (const Case& c : {Case{"journal text failed", false, false}, Case{"commit record failed", true, false},
                        Case{"text before the commit failed", false, true}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.beforeCommit) {
      oneByOne_ = false;
      openGuarded();
      writeRecord(2, 'X');
      ASSERT_EQ(rbkJournalAppendBegin("  LOOP PASS 1\n"), 0);
      ASSERT_EQ(::write(journalFd_, "  LOOP", 6), 6);  // the disk filled here
      EXPECT_TRUE(rbkCommitPending());
      RbkReport report;
      EXPECT_EQ(rbkUndo(report), RbkRecovery::Undone) << report.detail;
      EXPECT_EQ(slurp(model_), before_.model);
      EXPECT_EQ(slurp(journal_), before_.journal);
      EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
      TearDown();
      ::close(journalFd_);
      oneByOne_ = true;
      continue;
    }
    openGuarded();
    std::vector<Moment> moments;
    command(moments);
    rlimit unlimited{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (c.recordFails) {
      rlimit full = unlimited;
      full.rlim_cur = static_cast<rlim_t>(fs::file_size(rbkRollbackPath(model_)));
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
      EXPECT_NE(rbkJournalAppendBegin("SECOND COMMAND\n"), 0);
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &unlimited), 0);
    } else {
      ASSERT_EQ(rbkJournalAppendBegin("SECOND COMMAND\n"), 0);
      ASSERT_EQ(::write(journalFd_, "SECO", 4), 4);  // the disk filled here
    }
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(rbkCommitPending());
    RbkReport report;
    EXPECT_EQ(rbkUndo(report), RbkRecovery::Undone) << report.detail;
    EXPECT_TRUE(report.changed);
    EXPECT_FALSE(rbkCommitPending());
    EXPECT_EQ(slurp(model_), before_.model);
    EXPECT_EQ(slurp(journal_), before_.journal);
    EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
    TearDown();
    ::close(journalFd_);
  }
}

// A commit taken back by an undo in the session that could not finish (no
// byte of the model could be written back: a file-size limit of 0 stands
// for a disk on which nothing more goes) leaves the rest to the next open,
// which cuts the journal back to its length at the begin whatever part of
// the command's text it got: none, a part, or all of it (its sync failed).
TEST_F(RollbackTest, AnUndoLeftToTheNextOpenCutsBackTheCommandsText) {
  for (const std::string got : {"", "SECO", "SECOND COMMAND\n"}) {
    SCOPED_TRACE("the journal got '" + got + "'");
    SetUp();
    openGuarded();
    std::vector<Moment> moments;
    command(moments);
    ASSERT_EQ(rbkJournalAppendBegin("SECOND COMMAND\n"), 0);
    ASSERT_EQ(::write(journalFd_, got.data(), got.size()), static_cast<ssize_t>(got.size()));
    rlimit unlimited{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = unlimited;
    full.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    RbkReport report;
    const RbkRecovery undo = rbkUndo(report);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &unlimited), 0);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(undo, RbkRecovery::Failed) << report.detail;
    EXPECT_EQ(slurp(journal_), before_.journal + got);
    ASSERT_TRUE(fs::exists(rbkRollbackPath(model_)));

    // The next open.
    TearDown();
    ::close(journalFd_);
    EXPECT_EQ(rbkRecover(model_, besideJournal, report_), RbkRecovery::Undone) << report_.detail;
    EXPECT_EQ(slurp(model_), before_.model);
    EXPECT_EQ(slurp(journal_), before_.journal);
    EXPECT_EQ(report_.journalPath, "");
    EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
  }
}

// What an undo tells: whether it changed any byte back (not when the
// process ended before the file's first write), and what the transaction
// was (a session's start, a command, its close).
TEST_F(RollbackTest, AnUndoSaysWhetherItChangedAnythingAndWhatItWas) {
  openGuarded();
  rbkNextKind(RbkKind::Close);
  writeRecord(2, 'X');
  const Moment written = now();
  ASSERT_TRUE(written.hasRollback);
  const Moment notYet = [&] {
    Moment m = written;
    m.model = before_.model;
    return m;
  }();
  for (const Moment* m : {&written, &notYet}) {
    SCOPED_TRACE(m == &written ? "record written" : "record not yet written");
    EXPECT_EQ(recoverFrom(*m), RbkRecovery::Undone) << report_.detail;
    EXPECT_EQ(report_.kind, RbkKind::Close);
    EXPECT_EQ(report_.changed, m == &written);
    EXPECT_EQ(slurp(model_), before_.model);
  }
}

// A release that fails (a full disk: here a file-size limit, at the model
// file's length or below the rollback file's header) keeps every record
// held: each reads back as written, however many follow, and nothing
// more reaches either file; the failure, with its file and error, comes
// out at the next sync, and the undo brings the model back.
TEST_F(RollbackTest, AFailedReleaseKeepsItsRecordsReadableUntilTheUndo) {
  struct Case {
    const char* what;
    std::int64_t limit;  // bytes a file may reach
    bool rollbackFails;
  };
  const std::int64_t modelLength = 4 * recordLength();
  for (const Case& c : {Case{"the model file cannot grow", modelLength, false},
                        Case{"the rollback file cannot be written", 0, true}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    openGuarded();
    rlimit unlimited{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = unlimited;
    full.rlim_cur = static_cast<rlim_t>(c.limit);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    // Record 2 in place, then records appended past the limit, and more
    // after the failure.
    const std::vector<std::pair<std::int64_t, char>> writes{{2, 'X'}, {5, 'N'}, {3, 'Y'}, {6, 'O'}, {2, 'Z'}};
    std::vector<int> statuses;
    for (const auto& [rec, fill] : writes) {
      const std::string data(recl_, fill);
      int ios = 0;
      rioWriteRec(kUnit, rec, std::as_bytes(std::span(data.data(), data.size())), ios);
      statuses.push_back(ios);
    }
    const std::string onDisk = slurp(model_);
    int synced = 0;
    rioSync(kUnit, synced);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &unlimited), 0);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(statuses, std::vector<int>(writes.size(), 0));
    for (const auto& [rec, fill] : {std::pair<std::int64_t, char>{2, 'Z'}, {3, 'Y'}, {5, 'N'}, {6, 'O'}}) {
      std::string data(recl_, '?');
      int ios = 0;
      rioReadRec(kUnit, rec, std::as_writable_bytes(std::span(data.data(), data.size())), ios);
      EXPECT_EQ(ios, 0) << "record " << rec;
      EXPECT_EQ(data, std::string(recl_, fill)) << "record " << rec;
    }
    EXPECT_EQ(synced, kIoNoSpace);
    const RbkFailure failure = rbkFailure();
    EXPECT_EQ(failure.error, EFBIG);
    EXPECT_EQ(failure.file, c.rollbackFails ? rbkRollbackPath(model_) : model_);
    // Nothing went to the files after the failure: at most the record
    // written in place before it.
    EXPECT_EQ(slurp(model_), onDisk);
    EXPECT_EQ(onDisk.size(), static_cast<std::size_t>(modelLength));
    if (c.rollbackFails) {
      EXPECT_EQ(onDisk, before_.model);
    }

    RbkReport report;
    EXPECT_EQ(rbkUndo(report), RbkRecovery::Undone) << report.detail;
    EXPECT_EQ(slurp(model_), before_.model);
    EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
    EXPECT_EQ(rbkFailure().error, 0);
    TearDown();
    ::close(journalFd_);
  }
}

// Print files of a command killed in its output, and what is at their
// names and in their folder when the model is opened again.
class RollbackOutputTest : public RollbackTest {
 protected:
  static constexpr int kOut = 32;
  static constexpr const char* kUsers = "the user's own file\n";
  static constexpr const char* kOlder = "an older backup\n";
  static constexpr const char* kEarlier = "the print of an earlier command\n";
  // Longer than the file it replaces, which a cut would shorten.
  static constexpr const char* kTheirs = "the user's file written after the crash, in place of the print\n";

  void TearDown() override {
    int ios = 0;
    rioClose(kOut, RioDisposition::Keep, ios);
    RollbackTest::TearDown();
    ::close(journalFd_);
  }

  std::string out() const { return (dir_ / "out.LIS").string(); }

  // A command that writes record 2 of the model and a line to out.LIS,
  // killed after both reached the disk. BEGUN: it makes out.LIS anew (the
  // user's file moved to out.LIS.bak as the print's open does, the older
  // backup kept aside); else it goes on in out.LIS.
  void killedPrint(bool begun) {
    openGuarded();
    int ios = 0;
    if (begun) {
      spill(out(), kUsers);
      spill(out() + ".bak", kOlder);
      ASSERT_EQ(rbkOutputBegins(out(), RbkOutputKind::Print), 0);
      ASSERT_EQ(::rename(out().c_str(), (out() + ".bak").c_str()), 0);
    } else {
      spill(out(), kEarlier);
    }
    const std::string file = out();
    RioOpenSpec opening;
    opening.file = file;
    opening.status = begun ? RioStatus::New : RioStatus::Old;
    opening.append = !begun;
    rioOpen(kOut, opening, ios);
    ASSERT_EQ(ios, 0);
    rbkOutputWatch(rioDescriptor(kOut), out(), RbkOutputKind::Print);
    writeRecord(2, 'X');
    rioSync(kUnit, ios);
    ASSERT_EQ(ios, 0);
    rioWriteLine(kOut, "partial output", ios);
    ASSERT_EQ(ios, 0);
    rioFlush(kOut, ios);
    ASSERT_EQ(ios, 0);
    // The process ends here: only what is on disk stays.
    rioClose(kOut, RioDisposition::Keep, ios);
    rbkReset();
    rioClose(kUnit, RioDisposition::Keep, ios);
  }

  // The user removes what is at out.LIS and writes a file of their own
  // there: whether it took the inode number of the one removed.
  bool replacedByTheirs() const {
    struct stat removed {};
    EXPECT_EQ(::stat(out().c_str(), &removed), 0);
    fs::remove(out());
    spill(out(), kTheirs);
    struct stat theirs {};
    EXPECT_EQ(::stat(out().c_str(), &theirs), 0);
    return theirs.st_ino == removed.st_ino;
  }

  // The files of FOLDER by name.
  static std::map<std::string, std::string> filesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename().string()] = slurp(entry.path());
    return files;
  }

  // The print files of FOLDER: out.LIS and every file whose name begins so.
  static std::map<std::string, std::string> printFiles(const fs::path& folder) {
    std::map<std::string, std::string> files = filesIn(folder);
    std::erase_if(files, [](const auto& file) { return !file.first.starts_with("out.LIS"); });
    return files;
  }
};

// After the kill, the folder left as it was, the user's own file put at
// the name (on ext4 it takes the inode number of the file it replaces),
// the folder moved, or copied and the copy opened: the files that the
// command began or wrote to are set back where they are the recorded
// ones, every other file is left as it is (nothing of the user's is
// lost), and the open says where the older files are.
TEST_F(RollbackOutputTest, OnlyTheCommandsOwnFilesAreSetBack) {
  enum class After { Left, Replaced, Moved, Copied, HalfUndone };
  struct Case {
    const char* what;
    bool begun;
    After after;
    std::map<std::string, std::string> files;  // the print files after the open (Copied: as the kill left them)
    bool left;
    bool toldAside;  // where the older files are
  };
  const std::string partial = "partial output\n";
  const std::string earlier = kEarlier;
  const Case cases[] = {
      {"begun, left", true, After::Left, {{"out.LIS", kUsers}, {"out.LIS.bak", kOlder}}, false, false},
      {"begun, the user's file put at the name", true, After::Replaced,
       {{"out.LIS", kTheirs}, {"out.LIS.bak", kUsers}, {"out.LIS.bak.kept", kOlder}}, true, true},
      {"begun, the folder moved", true, After::Moved, {{"out.LIS", kUsers}, {"out.LIS.bak", kOlder}}, false, false},
      {"begun, the folder copied", true, After::Copied,
       {{"out.LIS", partial}, {"out.LIS.bak", kUsers}, {"out.LIS.bak.kept", kOlder}}, true, true},
      {"begun, an open killed after it removed the file", true, After::HalfUndone,
       {{"out.LIS", kUsers}, {"out.LIS.bak", kOlder}}, false, false},
      {"continued, left", false, After::Left, {{"out.LIS", earlier}}, false, false},
      {"continued, the user's file put at the name", false, After::Replaced, {{"out.LIS", kTheirs}}, true, false},
      {"continued, the folder moved", false, After::Moved, {{"out.LIS", earlier}}, false, false},
      {"continued, the folder copied", false, After::Copied, {{"out.LIS", earlier + partial}}, true, false},
  };
  const fs::path elsewhere = dir_.string() + "-elsewhere";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    fs::remove_all(elsewhere);
    killedPrint(c.begun);
    fs::path opened = dir_;
    std::map<std::string, std::string> original;
    switch (c.after) {
      case After::Left: break;
      case After::Replaced:
        RecordProperty(std::string(c.what) + ": inode number passed on", replacedByTheirs() ? "yes" : "no");
        break;
      case After::Moved:
        fs::rename(dir_, elsewhere);
        opened = elsewhere;
        break;
      case After::Copied:
        fs::copy(dir_, elsewhere, fs::copy_options::recursive);
        original = filesIn(dir_);
        opened = elsewhere;
        break;
      case After::HalfUndone: fs::remove(out()); break;
    }
    RbkReport report;
    EXPECT_EQ(rbkRecover((opened / "M.MOD").string(), besideJournal, report), RbkRecovery::Undone) << report.detail;
    EXPECT_EQ(slurp(opened / "M.MOD"), before_.model);
    EXPECT_EQ(printFiles(opened), c.files);
    if (c.after == After::Copied) {
      EXPECT_EQ(filesIn(dir_), original) << "the original folder was changed";
    }
    const bool left = std::ranges::any_of(report.outputs, [](const RbkOutputUndone& f) { return f.left; });
    EXPECT_EQ(left, c.left);
    const bool aside = std::ranges::any_of(report.outputs, [&](const RbkOutputUndone& f) {
      return f.movedTo == (opened / "out.LIS.bak").string() && f.keptAt == (opened / "out.LIS.bak.kept").string();
    });
    EXPECT_EQ(aside, c.toldAside);
    if (!c.begun && c.left) {
      ASSERT_EQ(report.outputs.size(), 1u);
      EXPECT_EQ(report.outputs[0].length, static_cast<std::int64_t>(earlier.size()));
    }
  }
  fs::remove_all(elsewhere);
}

// Where the file system keeps no birth time, a file is known by device
// and inode alone, which ext4 gives to the next file made once a file is
// removed: after a kill the open cannot tell the command's files from the
// user's, so it takes none for the command's. Each is left as it is and
// named, the older files where the command put them, and the model is set
// back as ever. In the session the files are held open, which shows them:
// a command that commits lets the older backup go as it does elsewhere.
TEST_F(RollbackOutputTest, WithoutABirthTimeNoFileIsTakenForTheCommands) {
  struct Case {
    const char* what;
    bool begun;
    bool replaced;  // the user removed what the kill left and wrote a file there
    std::map<std::string, std::string> files;
  };
  const std::string partial = "partial output\n";
  const Case cases[] = {
      {"begun, left", true, false, {{"out.LIS", partial}, {"out.LIS.bak", kUsers}, {"out.LIS.bak.kept", kOlder}}},
      {"begun, the user's file put at the name", true, true,
       {{"out.LIS", kTheirs}, {"out.LIS.bak", kUsers}, {"out.LIS.bak.kept", kOlder}}},
      {"continued, left", false, false, {{"out.LIS", kEarlier + partial}}},
      {"continued, the user's file put at the name", false, true, {{"out.LIS", kTheirs}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    rbkPretendLacking({.birthTime = true});
    killedPrint(c.begun);
    const bool sameNumber = !c.replaced || replacedByTheirs();
    RbkReport report;
    EXPECT_EQ(rbkRecover(model_, besideJournal, report), RbkRecovery::Undone) << report.detail;
    EXPECT_EQ(slurp(model_), before_.model);
    EXPECT_EQ(printFiles(dir_), c.files);
    ASSERT_EQ(report.outputs.size(), 1u);
    const RbkOutputUndone& f = report.outputs[0];
    EXPECT_TRUE(f.left);
    EXPECT_EQ(f.unshown, sameNumber);
    EXPECT_FALSE(f.removed || f.cutBack || f.restored);
    EXPECT_EQ(f.movedTo, c.begun ? out() + ".bak" : "");
    EXPECT_EQ(f.keptAt, c.begun ? out() + ".bak.kept" : "");
    EXPECT_EQ(f.length, c.begun ? -1 : static_cast<std::int64_t>(std::string(kEarlier).size()));
  }

  SetUp();
  rbkPretendLacking({.birthTime = true});
  openGuarded();
  spill(out(), kUsers);
  spill(out() + ".bak", kOlder);
  ASSERT_EQ(rbkOutputBegins(out(), RbkOutputKind::Print), 0);
  ASSERT_EQ(::rename(out().c_str(), (out() + ".bak").c_str()), 0);
  int ios = 0;
  const std::string file = out();
  RioOpenSpec opening;
  opening.file = file;
  opening.status = RioStatus::New;
  rioOpen(kOut, opening, ios);
  ASSERT_EQ(ios, 0);
  rioWriteLine(kOut, "the print", ios);
  rioClose(kOut, RioDisposition::Keep, ios);
  writeRecord(2, 'X');
  rioSync(kUnit, ios);
  appendJournal("PRINT\n");
  EXPECT_FALSE(fs::exists(rbkRollbackPath(model_)));
  EXPECT_EQ(printFiles(dir_), (std::map<std::string, std::string>{{"out.LIS", "the print\n"}, {"out.LIS.bak", kUsers}}));
}

// The file a command begins is made, and recorded, on every road the
// system leaves: without a name and named through /proc; without /proc,
// named by its descriptor; without either, or where no file is made
// without a name, under a name of its own that the rollback file holds
// before the file has it. The print goes through, and a kill in its
// output is undone as ever. A kill just after the file took that name,
// before its record was on disk, leaves it there: the open cannot show it
// to be the file made, so it names it and leaves it, and nothing else is
// touched.
TEST_F(RollbackOutputTest, TheFileBegunIsRecordedBeforeItHasAName) {
  struct Road {
    const char* what;
    RbkLacking lacking;
    bool ownName;  // made under a name of its own first
    bool known;    // recorded by its identity before it took that name
  };
  const Road roads[] = {
      {"named through /proc", {}, false, true},
      {"without /proc, named by its descriptor", {.procLinks = true}, true, true},
      {"without /proc nor naming by descriptor", {.procLinks = true, .emptyPathLink = true}, true, false},
      {"no files without a name", {.unnamedFiles = true}, true, false},
      {"no files without a name nor /proc", {.unnamedFiles = true, .procLinks = true, .emptyPathLink = true}, true,
       false},
  };
  const std::map<std::string, std::string> before{{"out.LIS", kUsers}, {"out.LIS.bak", kOlder}};
  // The name of its own that a kill left, by what the open says of it.
  auto leftUnder = [](const RbkReport& report) {
    for (const RbkOutputUndone& f : report.outputs)
      if (!f.madeAt.empty()) return fs::path(f.madeAt).filename().string();
    return std::string();
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    SetUp();
    rbkPretendLacking(road.lacking);
    killedPrint(true);
    std::map<std::string, std::string> killed = printFiles(dir_);
    EXPECT_EQ(killed, (std::map<std::string, std::string>{{"out.LIS", "partial output\n"},
                                                          {"out.LIS.bak", kUsers},
                                                          {"out.LIS.bak.kept", kOlder}}));
    RbkReport report;
    EXPECT_EQ(rbkRecover(model_, besideJournal, report), RbkRecovery::Undone) << report.detail;
    EXPECT_EQ(printFiles(dir_), before);

    // Killed as the file took its name of its own: the rollback file has
    // not got the record that completes the file's.
    SetUp();
    rbkPretendLacking(road.lacking);
    openGuarded();
    spill(out(), kUsers);
    spill(out() + ".bak", kOlder);
    ASSERT_EQ(rbkOutputBegins(out(), RbkOutputKind::Print), 0);
    std::string own;
    for (const auto& [name, bytes] : printFiles(dir_))
      if (name.starts_with("out.LIS.new-")) own = name;
    EXPECT_EQ(own.empty(), !road.ownName);
    if (own.empty()) continue;
    const fs::path rollback = rbkRollbackPath(model_);
    const std::string content = slurp(rollback);
    // The last record of the file begun: its type, kind, begun, a length
    // of -1.
    const std::size_t last = content.rfind(std::string("FP\x01", 3) + littleEndian(~0ull, 8));
    ASSERT_NE(last, std::string::npos);
    rbkReset();
    int ios = 0;
    rioClose(kUnit, RioDisposition::Keep, ios);
    spill(rollback, content.substr(0, last));
    fs::remove(out() + ".bak.kept");
    std::map<std::string, std::string> expected = before;
    if (!road.known) expected[own] = "";
    EXPECT_EQ(rbkRecover(model_, besideJournal, report), RbkRecovery::Undone) << report.detail;
    EXPECT_EQ(printFiles(dir_), expected);
    EXPECT_EQ(leftUnder(report), road.known ? "" : own);
  }
}

// Without /proc the journal is still read and repaired through its name,
// where that reaches the file the session holds: a command killed while
// its text went to the journal is cut back out of it.
TEST_F(RollbackTest, WithoutProcTheJournalIsStillTheCommands) {
  rbkPretendLacking({.procLinks = true});
  Moment written;
  loopPassWritten(written);
  ASSERT_EQ(written.journal, before_.journal + "  LOOP PASS 1\n");
  ::close(journalFd_);
  TearDown();
  rbkPretendLacking({.procLinks = true});
  EXPECT_EQ(recoverFrom(written), RbkRecovery::Undone) << report_.detail;
  EXPECT_EQ(slurp(model_), before_.model);
  EXPECT_EQ(slurp(journal_), before_.journal);
  EXPECT_EQ(report_.journalPath, "");
}

// The output record of an earlier version knew every file by device and
// inode alone, and a file begun by the file it replaced: the rest of its
// rollback file is applied (the model and journal set back), and its
// print files, which nothing shows to be the command's, are left as they
// are and named, the older files where the command put them.
TEST_F(RollbackOutputTest, AnEarlierOutputRecordLeavesItsFilesNamed) {
  const std::string partial = "partial output\n";
  for (const bool begun : {true, false}) {
    SCOPED_TRACE(begun ? "begun" : "continued");
    SetUp();
    killedPrint(begun);
    const fs::path rollback = rbkRollbackPath(model_);
    const std::string content = slurp(rollback);
    // The record of this version: its type, kind and begun, then its
    // length, three identities of 28 bytes, three name lengths, the
    // checksum and the names.
    const std::size_t at = content.find(std::string("FP", 2) + (begun ? '\1' : '\0'));
    ASSERT_NE(at, std::string::npos);
    auto word = [&](std::size_t offset) {
      std::uint64_t v = 0;
      for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(content[offset + i]);
      return v;
    };
    const std::size_t names = at + 111;
    const std::size_t end = names + word(at + 95) + word(at + 99) + word(at + 103);
    // The earlier record: the file of its name then (begun) or the file
    // written (continued), and the older backup, device and inode only;
    // the names whole.
    const std::size_t named = at + 11 + (begun ? 28 : 0);
    const std::string kept = begun ? out() + ".bak.kept" : "";
    std::string head = "OP" + std::string(1, begun ? '\1' : '\0') + content.substr(at + 3, 8) +
                       content.substr(named, 16) + content.substr(at + 11 + 56, 16) +
                       littleEndian(out().size(), 4) + littleEndian(kept.size(), 4);
    const std::string earlier = head + littleEndian(referenceCrc(head + out() + kept), 4) + out() + kept;
    // The marks after it hold their own offsets, which move with it.
    spill(rollback, content.substr(0, at) + earlier + movedMarks(content.substr(end), end, at + earlier.size()));

    RbkReport report;
    EXPECT_EQ(rbkRecover(model_, besideJournal, report), RbkRecovery::Undone) << report.detail;
    EXPECT_EQ(slurp(model_), before_.model);
    EXPECT_EQ(slurp(journal_), before_.journal);
    EXPECT_FALSE(fs::exists(rollback));
    EXPECT_EQ(printFiles(dir_),
              begun ? (std::map<std::string, std::string>{
                          {"out.LIS", partial}, {"out.LIS.bak", kUsers}, {"out.LIS.bak.kept", kOlder}})
                    : (std::map<std::string, std::string>{{"out.LIS", kEarlier + partial}}));
    ASSERT_EQ(report.outputs.size(), 1u);
    const RbkOutputUndone& f = report.outputs[0];
    EXPECT_TRUE(f.left && f.unshown);
    EXPECT_EQ(f.file, out());
    EXPECT_EQ(f.movedTo, begun ? out() + ".bak" : "");
    EXPECT_EQ(f.keptAt, kept);
  }
}

// A file begun whose every name of its own is taken: where no file can be
// made without a name, the names it is made under first; with an older
// backup to keep aside, the names that is kept under. Nothing is begun or
// moved, and the names are said, from the name as the caller gave it.
TEST_F(RollbackOutputTest, EveryNameOfItsOwnTakenIsNamed) {
  const std::string pid = std::to_string(::getpid());
  const struct {
    const char* what;
    bool backup;  // out.LIS and out.LIS.bak are there: the older backup is kept aside
    std::string (*name)(const std::string& pid, int k);
    const char* said;
  } cases[] = {
      {"the names the file is made under", false,
       [](const std::string& p, int k) { return "out.LIS.new-" + p + "-" + std::to_string(k); },
       "Every name a new file is made under first is taken: ./out.LIS.new-PID-0 to ./out.LIS.new-PID-99."},
      {"the names the older backup is kept under", true,
       [](const std::string&, int k) { return "out.LIS.bak.kept" + (k == 0 ? std::string() : std::to_string(k)); },
       "Every name the older backup is kept under is taken: ./out.LIS.bak.kept, ./out.LIS.bak.kept1 to "
       "./out.LIS.bak.kept99."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    rbkPretendLacking({.unnamedFiles = true});
    openGuarded();
    if (c.backup) {
      spill(out(), kUsers);
      spill(out() + ".bak", kOlder);
    }
    for (int k = 0; k < 100; ++k) spill(dir_ / c.name(pid, k), "taken\n");
    const std::map<std::string, std::string> before = printFiles(dir_);
    const fs::path here = fs::current_path();
    fs::current_path(dir_);
    EXPECT_EQ(rbkOutputBegins("./out.LIS", RbkOutputKind::Print), EEXIST);
    std::string said = c.said;
    for (std::size_t at = said.find("PID"); at != std::string::npos; at = said.find("PID")) said.replace(at, 3, pid);
    EXPECT_EQ(rbkOutputNamesTaken(), said);
    fs::current_path(here);
    EXPECT_EQ(printFiles(dir_), before);
    // A begin that goes through says nothing of it.
    fs::remove(dir_ / c.name(pid, 99));
    EXPECT_EQ(rbkOutputBegins(out(), RbkOutputKind::Print), 0);
    EXPECT_EQ(rbkOutputNamesTaken(), "");
    TearDown();
  }
}

// A plot file held open across commands gets its end at its close only: a
// session killed between two commands leaves it without it, and the note
// kept beside the model lets the next open write it. The file is ended
// only when it is shown to be the noted file and holds the noted bytes
// (the end its close writes after them, or a part of that end: an ending
// that was itself cut short); at whichever of the noted lengths it is (a
// command that drew notes the file as it began and as it drew). Every
// other file at the name is left as it is and told of; one that has its
// end already is left without a word. The note goes.
class PlotNoteTest : public RollbackOutputTest {
 protected:
  static constexpr const char* kDrawn = "%!PS drawings so far\n";
  static constexpr const char* kMore = "and one more drawing\n";
  static constexpr const char* kEnd = "PgEnd\n%%Trailer\n%%Pages: 1\n";
  static constexpr const char* kEndAfterMore = "PgEnd\n%%Trailer\n%%Pages: 2\n";

  std::string plot(const fs::path& dir) const { return (dir / "pl.PS").string(); }
  std::string note() const { return rbkPlotNotePath(model_); }

  // A session that holds pl.PS open with DRAWN in it, notes it (and, with
  // MORE, the file as a command drew into it: both states), and is killed.
  void killedWithNote(bool more) {
    openGuarded();
    spill(plot(dir_), more ? std::string(kDrawn) + kMore : kDrawn);
    const int fd = ::open(plot(dir_).c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    std::vector<RbkOpenPlot> noted{{fd, plot(dir_), static_cast<std::int64_t>(std::string(kDrawn).size()), kEnd}};
    if (more)
      noted.push_back({fd, plot(dir_), static_cast<std::int64_t>(std::string(kDrawn).size() + std::string(kMore).size()),
                       kEndAfterMore});
    ASSERT_EQ(rbkNotePlots(noted), 0);
    EXPECT_TRUE(fs::exists(note()));
    EXPECT_EQ(rbkNotedPlots(), noted);
    ::close(fd);
    // (Stands for the end of the process: nothing is removed.)
    rbkReset();
  }
};

TEST_F(PlotNoteTest, TheNextOpenEndsTheFileLeftOpenWhereItIsShownToBeIt) {
  enum class After { Left, PartOfEnd, WholeEnd, Undone, Moved, Copied, Theirs, Changed, Removed, NoBirthTime };
  struct Case {
    const char* what;
    After after;
    bool more;  // noted as a command drew into it too
    std::string file;  // pl.PS after the open
    bool told;
    bool ended;
    bool unshown;
    bool changed;
    bool unended;
  };
  const std::string drawn = kDrawn;
  const std::string theirs = "the user's own file\n";
  const Case cases[] = {
      {"left as the kill left it", After::Left, false, drawn + kEnd, true, true, false, false, false},
      {"the command that drew kept", After::Left, true, drawn + kMore + kEndAfterMore, true, true, false, false, false},
      {"the command that drew undone", After::Undone, true, drawn + kEnd, true, true, false, false, false},
      {"a part of its end written", After::PartOfEnd, false, drawn + kEnd, true, true, false, false, false},
      {"its whole end written", After::WholeEnd, false, drawn + kEnd, false, false, false, false, false},
      {"the folder moved", After::Moved, false, drawn + kEnd, true, true, false, false, false},
      {"the folder copied", After::Copied, false, drawn, true, false, false, false, true},
      {"the user's file put at the name", After::Theirs, false, theirs, true, false, false, false, false},
      {"written since", After::Changed, false, drawn + "more\n", true, false, false, true, false},
      {"removed", After::Removed, false, "", false, false, false, false, false},
      {"no birth time", After::NoBirthTime, false, drawn, true, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.after == After::NoBirthTime) rbkPretendLacking({.birthTime = true});
    killedWithNote(c.more);
    fs::path opened = dir_;
    if (c.after == After::PartOfEnd) spill(plot(dir_), drawn + std::string(kEnd).substr(0, 9));
    if (c.after == After::WholeEnd) spill(plot(dir_), drawn + kEnd);
    if (c.after == After::Undone) {
      ASSERT_EQ(::truncate(plot(dir_).c_str(), static_cast<off_t>(drawn.size())), 0);
    }
    if (c.after == After::Changed) spill(plot(dir_), drawn + "more\n");
    if (c.after == After::Removed) fs::remove(plot(dir_));
    if (c.after == After::Theirs) {
      fs::remove(plot(dir_));
      // Made later than the kill by more than a tick of the file system's
      // clock, as any file of the user's is: the birth time tells it from
      // the file removed, whose inode number it may take.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      spill(plot(dir_), theirs);
    }
    const fs::path moved = dir_.string() + "-moved";
    fs::remove_all(moved);
    if (c.after == After::Moved) {
      fs::rename(dir_, moved);
      opened = moved;
    }
    if (c.after == After::Copied) {
      fs::copy(dir_, moved);
      opened = moved;
    }
    const std::map<std::string, std::string> original =
        c.after == After::Copied ? filesIn(dir_) : std::map<std::string, std::string>{};
    const std::vector<RbkPlotNote> notes = rbkEndPlots((opened / "M.MOD").string());
    ASSERT_EQ(notes.size(), 1u);
    const RbkPlotNote& found = notes[0];
    EXPECT_EQ(found.note, (opened / "M.MOD-plot").string());
    EXPECT_FALSE(found.foreign);
    EXPECT_FALSE(fs::exists(opened / "M.MOD-plot"));
    EXPECT_EQ(fs::exists(plot(opened)) ? slurp(plot(opened)) : "", c.file);
    if (c.after == After::Copied) {
      EXPECT_EQ(filesIn(dir_), original) << "the original folder was changed";
    }
    ASSERT_EQ(found.files.size(), c.told ? 1u : 0u);
    if (!c.told) continue;
    const RbkPlotLeft& f = found.files[0];
    EXPECT_EQ(f.file, plot(opened));
    EXPECT_EQ(f.ended, c.ended);
    EXPECT_EQ(f.left, !c.ended);
    EXPECT_EQ(f.unshown, c.unshown);
    EXPECT_EQ(f.changed, c.changed);
    EXPECT_EQ(f.unended, c.unended);
    EXPECT_EQ(f.error, 0);
  }
  fs::remove_all(dir_.string() + "-moved");
}

// The note is the program's only when the session placed it: a file of
// another's at its name (an empty file, say, that an earlier version left
// when killed as it began its note) is left, told of, never written: each
// try to note a plot file says so (EEXIST) until it is gone, and the
// session notes again then. A file put in place of the note placed is not
// written over either. A session that closes its plot files removes its
// note, never a file put at its name meanwhile.
TEST_F(PlotNoteTest, AFileOfAnothersAtTheNotesNameIsLeftAndNotingGoesOnOnceItIsGone) {
  for (const std::string& theirs : {std::string(), std::string("not a note\n")}) {
    SCOPED_TRACE(theirs.empty() ? "an empty file" : "a file of text");
    SetUp();
    spill(note(), theirs);
    const std::vector<RbkPlotNote> found = rbkEndPlots(model_);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].foreign);
    EXPECT_EQ(slurp(note()), theirs);
    openGuarded();
    spill(plot(dir_), kDrawn);
    const int fd = ::open(plot(dir_).c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    const std::vector<RbkOpenPlot> noted{{fd, plot(dir_), 4, kEnd}};
    EXPECT_EQ(rbkNotePlots(noted), EEXIST);
    EXPECT_EQ(rbkNotePlots(noted), EEXIST);
    EXPECT_TRUE(rbkNotesPlots());
    EXPECT_TRUE(rbkNotedPlots().empty());
    EXPECT_EQ(slurp(note()), theirs);
    // Gone: the next drawing is noted.
    fs::remove(note());
    EXPECT_EQ(rbkNotePlots(noted), 0);
    EXPECT_EQ(rbkNotedPlots(), noted);
    // Put in place of the note placed: left as it is.
    fs::remove(note());
    spill(note(), theirs);
    const std::vector<RbkOpenPlot> more{{fd, plot(dir_), 6, kEnd}};
    EXPECT_EQ(rbkNotePlots(more), EEXIST);
    EXPECT_EQ(slurp(note()), theirs);
    EXPECT_EQ(rbkNotePlots({}), 0);
    EXPECT_EQ(slurp(note()), theirs);
    ::close(fd);
  }
}

// Each note is written whole before it has the note's name: whatever the
// file system offers (files made without a name, or not), a note read at
// any moment is a whole one, and no other name is left beside it once the
// note is placed. A note of the layout before (no model recorded) is read
// as ever.
TEST_F(PlotNoteTest, EveryNoteIsWholeAndNothingIsLeftBesideIt) {
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "files made without a name" : "none made without a name");
    SetUp();
    rbkPretendLacking({.unnamedFiles = !unnamed});
    openGuarded();
    spill(plot(dir_), std::string(kDrawn) + kMore);
    const int fd = ::open(plot(dir_).c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    const std::int64_t drawn = static_cast<std::int64_t>(std::string(kDrawn).size());
    const std::int64_t more = drawn + static_cast<std::int64_t>(std::string(kMore).size());
    // A longer note, then a shorter one: nothing of the longer is left.
    ASSERT_EQ(rbkNotePlots({{fd, plot(dir_), drawn, kEnd}, {fd, plot(dir_), more, kEndAfterMore}}), 0);
    const std::string longer = slurp(note());
    ASSERT_EQ(rbkNotePlots({{fd, plot(dir_), more, kEndAfterMore}}), 0);
    const std::string shorter = slurp(note());
    EXPECT_LT(shorter.size(), longer.size());
    EXPECT_EQ(shorter.substr(0, 8), "LSKPLT02");
    EXPECT_EQ(shorter.substr(shorter.size() - 4), littleEndian(referenceCrc(shorter.substr(0, shorter.size() - 4)), 4));
    std::map<std::string, std::string> expected = {{"M.MOD", ""}, {"M.JNL", ""}, {"M.MOD-plot", ""}, {"pl.PS", ""}};
    std::map<std::string, std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names[entry.path().filename().string()] = "";
    EXPECT_EQ(names, expected);
    ::close(fd);
    rbkReset();
    // The layout before: no model recorded, a tail left over from a longer
    // note after its checksum.
    const std::string older = "LSKPLT01" + shorter.substr(36, shorter.size() - 36 - 4);
    spill(note(), older + littleEndian(referenceCrc(older), 4) + "left over");
    const std::vector<RbkPlotNote> notes = rbkEndPlots(model_);
    ASSERT_EQ(notes.size(), 1u);
    ASSERT_EQ(notes[0].files.size(), 1u);
    EXPECT_TRUE(notes[0].files[0].ended);
    EXPECT_EQ(slurp(plot(dir_)), std::string(kDrawn) + kMore + kEndAfterMore);
  }
}

// A note belongs to the model it was written for, as its rollback file
// does: a model renamed after the kill, or reached by another name of it,
// takes the note left beside the name it had; a copy of the model beside
// it does not, and the model does at its own name. Where nothing shows the
// renamed file to be the recorded one (no birth time), the note is left
// for the name it was written under, and named so. A note of the layout
// before, which records no model, goes with the rollback file that the
// open applied from beside the same name.
TEST_F(PlotNoteTest, TheNoteFollowsItsModelRenamed) {
  enum class After { Renamed, Linked, Copied, Removed };
  const struct {
    const char* what;
    After after;
    bool lacksBirthTime;
    bool olderLayout;
    bool applied;  // the open applied the rollback file of M.MOD
    bool ended;    // the open of the other name ended pl.PS
    RbkFileLeft::Kind left;
    bool named;  // the note left is named (as what LEFT says)
    bool unshown;
  } cases[] = {
      {"renamed", After::Renamed, false, false, false, true, {}, false, false},
      {"another name of it", After::Linked, false, false, false, true, {}, false, false},
      {"a copy beside the model", After::Copied, false, false, false, false, {}, false, false},
      {"a copy, the model removed", After::Removed, false, false, false, false, RbkFileLeft::Kind::Note, true, false},
      {"renamed, no birth time", After::Renamed, true, false, false, false, RbkFileLeft::Kind::Note, true, true},
      {"renamed, the layout before, its rollback file applied", After::Renamed, false, true, true, true, {}, false, false},
      {"renamed, the layout before", After::Renamed, false, true, false, false, RbkFileLeft::Kind::Note, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.lacksBirthTime) rbkPretendLacking({.birthTime = true});
    killedWithNote(false);
    if (c.olderLayout) {
      const std::string text = slurp(note());
      const std::string older = "LSKPLT01" + text.substr(36, text.size() - 36 - 4);
      spill(note(), older + littleEndian(referenceCrc(older), 4));
    }
    const std::string other = (dir_ / (c.after == After::Renamed ? "D.MOD" : "C.MOD")).string();
    switch (c.after) {
      case After::Renamed: fs::rename(model_, other); break;
      case After::Linked: fs::create_hard_link(model_, other); break;
      case After::Copied: fs::copy_file(model_, other); break;
      case After::Removed:
        fs::copy_file(model_, other);
        fs::remove(model_);
        break;
    }
    const std::string drawn = slurp(plot(dir_));
    const std::vector<RbkPlotNote> notes =
        rbkEndPlots(other, c.applied ? (dir_ / "M.MOD-rollback").string() : std::string());
    EXPECT_EQ(slurp(plot(dir_)), c.ended ? drawn + kEnd : drawn);
    EXPECT_EQ(fs::exists(note()), !c.ended);
    if (c.ended) {
      ASSERT_EQ(notes.size(), 1u);
      EXPECT_EQ(notes[0].note, note());
      ASSERT_EQ(notes[0].files.size(), 1u);
      EXPECT_TRUE(notes[0].files[0].ended);
    } else {
      EXPECT_TRUE(notes.empty());
    }
    const std::vector<RbkFileLeft> left = rbkFilesLeft(other, [](const std::string&) { return false; });
    ASSERT_EQ(left.size(), c.named ? 1u : 0u);
    if (c.named) {
      EXPECT_EQ(left[0].kind, c.left);
      EXPECT_EQ(left[0].file, note());
      EXPECT_EQ(left[0].model, model_);
      EXPECT_EQ(left[0].unshown, c.unshown);
    }
    // Beside a copy, the model takes its note at its own name.
    if (c.after == After::Copied) {
      const std::vector<RbkPlotNote> own = rbkEndPlots(model_);
      ASSERT_EQ(own.size(), 1u);
      EXPECT_EQ(slurp(plot(dir_)), drawn + kEnd);
    }
  }
}

// A note at a model's own name is that model's only while the model there
// is not shown to be another file than the one it was written for: with
// no file at the name (the model renamed after the kill) or a copy of the
// renamed model there, an open at the name leaves it (ANOTHER), with the
// plot file, and a start at the empty name finds it as another model's
// file. The renamed model ends the plot file and removes the note.
TEST_F(PlotNoteTest, ANoteAtItsNameWaitsForItsModelRenamed) {
  for (const bool copyAtName : {false, true}) {
    for (const bool lacksBirthTime : {false, true}) {
      SCOPED_TRACE(std::string(copyAtName ? "a copy at the name" : "nothing at the name") +
                   (lacksBirthTime ? ", no birth time" : ""));
      SetUp();
      if (lacksBirthTime) rbkPretendLacking({.birthTime = true});
      killedWithNote(false);
      const std::string renamed = (dir_ / "D.MOD").string();
      fs::rename(model_, renamed);
      if (copyAtName) fs::copy_file(renamed, model_);
      const std::string drawn = slurp(plot(dir_));
      const std::string noted = slurp(note());
      const std::vector<RbkPlotNote> notes = rbkEndPlots(model_);
      ASSERT_EQ(notes.size(), 1u);
      EXPECT_EQ(notes[0].note, note());
      EXPECT_TRUE(notes[0].another);
      EXPECT_FALSE(notes[0].foreign);
      EXPECT_TRUE(notes[0].files.empty());
      EXPECT_EQ(slurp(note()), noted);
      EXPECT_EQ(slurp(plot(dir_)), drawn);
      const std::vector<RbkFileLeft> left = rbkFilesLeftAt(model_);
      if (copyAtName) {
        EXPECT_TRUE(left.empty());
      } else {
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0].kind, RbkFileLeft::Kind::Note);
        EXPECT_EQ(left[0].file, note());
      }
      if (lacksBirthTime) continue;
      rbkEndPlots(renamed);
      EXPECT_EQ(slurp(plot(dir_)), drawn + kEnd);
      EXPECT_FALSE(fs::exists(note()));
      fs::remove(renamed);
    }
  }
}

// What an open passes over of the program's files is named: beside a name
// whose model is no longer there, its rollback file (whole, or with its
// header cut short), its note, a file at its note's name that is no note,
// and a note begun under a name of its own and never placed (also the
// opened model's own). Files of a model that is there, or of a name that a
// session holds, are not the open's to name.
TEST_F(PlotNoteTest, WhatAnOpenPassesOverIsNamed) {
  openGuarded();
  std::vector<Moment> moments;
  command(moments);
  const std::string rollback = now().rollback;
  spill(plot(dir_), kDrawn);
  const int fd = ::open(plot(dir_).c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(rbkNotePlots({{fd, plot(dir_), 4, kEnd}}), 0);
  // A note of another model: the model it records (after the layout's tag)
  // is none of these.
  std::string noteText = slurp(note());
  noteText.replace(8, 16, std::string(16, '\x5a'));
  noteText.replace(noteText.size() - 4, 4, littleEndian(referenceCrc(noteText.substr(0, noteText.size() - 4)), 4));
  ::close(fd);
  rbkReset();
  int ios = 0;
  rioClose(kUnit, RioDisposition::Keep, ios);
  fs::remove(note());
  fs::remove(rbkRollbackPath(model_));
  auto at = [&](const std::string& name) { return (dir_ / name).string(); };
  spill(at("A.MOD-rollback"), rollback.substr(0, 20));
  spill(at("B.MOD-rollback"), rollback);
  spill(at("E.MOD-plot"), noteText);
  spill(at("F.MOD-plot"), "");
  spill(at("G.MOD"), before_.model);
  spill(at("G.MOD-plot"), noteText);
  spill(at("G.MOD-rollback"), rollback);
  spill(at("G.MOD-plot.new-7-0"), "");
  spill(at("H.MOD-plot"), noteText);
  spill(at("H.MOD-rollback"), rollback);
  spill(at("M.MOD-plot.new-7-0"), noteText.substr(0, 9));
  spill(at("X.MOD-plot.new-7-1"), "");
  const std::vector<RbkFileLeft> left =
      rbkFilesLeft(model_, [&](const std::string& model) { return model == at("H.MOD"); });
  using Kind = RbkFileLeft::Kind;
  const struct {
    Kind kind;
    const char* file;
    const char* model;
    bool headerCut;
  } expected[] = {
      {Kind::Rollback, "A.MOD-rollback", "A.MOD", true},
      {Kind::Rollback, "B.MOD-rollback", "B.MOD", false},
      {Kind::Note, "E.MOD-plot", "E.MOD", false},
      {Kind::NotANote, "F.MOD-plot", "F.MOD", false},
      {Kind::UnplacedNote, "M.MOD-plot.new-7-0", "M.MOD", false},
      {Kind::UnplacedNote, "X.MOD-plot.new-7-1", "X.MOD", false},
  };
  ASSERT_EQ(left.size(), std::size(expected));
  for (std::size_t k = 0; k < left.size(); ++k) {
    SCOPED_TRACE(expected[k].file);
    EXPECT_EQ(left[k].kind, expected[k].kind);
    EXPECT_EQ(left[k].file, at(expected[k].file));
    EXPECT_EQ(left[k].model, at(expected[k].model));
    EXPECT_EQ(left[k].headerCut, expected[k].headerCut);
    EXPECT_FALSE(left[k].unshown);
  }
  // Named, never changed.
  EXPECT_EQ(slurp(at("A.MOD-rollback")), rollback.substr(0, 20));
  EXPECT_EQ(slurp(at("E.MOD-plot")), noteText);
}

}  // namespace
}  // namespace liskavor
