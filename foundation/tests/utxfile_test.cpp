/*
 * Checks the file and text helpers against real files in a scratch folder. UXOPEN connects a unit
 * according to a status and form text, record calls or UXPGIO move the data, and a close comes
 * before the file is read back through ordinary streams. Outcomes return in an integer argument,
 * and utxcom().moveAsideFailure adds the words when an old file could not be moved aside. The text
 * helpers work on fixed-length buffers, which the tests fill with a marker character to show what
 * was written.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/utxlib.h"
#include "platform/recio.h"
#include "tests/support/process_state.h"

namespace liskavor {
namespace {

namespace fs = std::filesystem;

class UtxFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessState();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Named after the running test so that tests do not meet each other's files. The slash belongs
    // to the name because UXOPEN joins prefix, name and extension as they are.
    dir_ = std::string("utxfile_") + info->name() + "/";
    // Clears what an interrupted earlier run may have left behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    resetProcessState();
    fs::remove_all(dir_);
  }
  // The temporary stream is destroyed at the end of the statement, so the text is on disk when
  // this returns.
  static void put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  // A missing file also reads as empty text, so tests that must tell the two apart use fs::exists.
  static std::string get(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::string dir_;
};

TEST_F(UtxFileTest, NewMovesAnExistingFileToBak) {
  const std::string run = dir_ + "RUN.MLG";
  // A backup is already there, so the test shows that the move replaces it instead of failing.
  put(run + ".bak", "oldest");
  put(run, "first session\n");
  int ios = -1;
  UXOPEN(10, dir_, "RUN", ".MLG", "NEW", "FORMATTED", ios);
  ASSERT_EQ(ios, 0);
  rioWriteLine(10, "second session", ios);
  UXCLOS(10, ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(get(run + ".bak"), "first session\n");  // the older .bak is gone
  EXPECT_EQ(get(run), "second session\n");

  // PRINT moves aside the same way; the status text is read in upper case.
  UXOPEN(10, dir_, "RUN", ".MLG", "print", "FORMATTED", ios);
  ASSERT_EQ(ios, 0);
  UXCLSE(10, ios);
  EXPECT_EQ(get(run + ".bak"), "second session\n");
  // PRINT opened a new file and nothing was written to it, while the former content went to the
  // backup.
  EXPECT_EQ(get(run), "");
}

// An old file that cannot be moved aside (here its ".bak" name is a
// folder with files in it, which even root cannot replace) stays as it
// was, nothing is opened, and the status and the words say why: not the
// "already exists" of an open after a move that did not happen.
TEST_F(UtxFileTest, AnOldFileThatCannotBeMovedAsideIsTheReasonGiven) {
  const std::string run = dir_ + "RUN.MLG";
  put(run, "old log\n");
  fs::create_directories(run + ".bak");
  put(run + ".bak/kept", "x");
  for (const char* status : {"NEW", "PRINT"}) {
    SCOPED_TRACE(status);
    int ios = 0;
    UXOPEN(10, dir_, "RUN", ".MLG", status, "FORMATTED", ios);
    EXPECT_EQ(ios, kIoOpenFailure);
    EXPECT_FALSE(rioIsOpen(10));
    EXPECT_EQ(utxcom().moveAsideFailure, run + " cannot be moved to " + run + ".bak: Is a directory");
    EXPECT_EQ(get(run), "old log\n");
  }
  fs::remove_all(run + ".bak");
  int ios = 0;
  UXOPEN(10, dir_, "RUN", ".MLG", "NEW", "FORMATTED", ios);
  EXPECT_EQ(ios, 0);
  // A successful open clears the words of the failure before it, so they describe the latest open
  // only.
  EXPECT_EQ(utxcom().moveAsideFailure, "");
  UXCLOS(10, ios);
  EXPECT_EQ(get(run + ".bak"), "old log\n");
}

// A folder of the file's name, or a link to one, is the user's: NEW and
// PRINT never move it aside (to be lost at the next move) but refuse the
// file, saying so; the folder and what it holds stay where they are.
TEST_F(UtxFileTest, AFolderOfTheNameIsNeverMoved) {
  const std::string out = dir_ + "out.LIS";
  fs::create_directories(out);
  put(out + "/kept", "x");
  fs::create_directories(dir_ + "target");
  // The target must be absolute: a relative link is resolved from the folder that holds it, so
  // dir_ would be applied twice.
  fs::create_symlink(fs::absolute(dir_ + "target"), dir_ + "link.LIS");
  for (const char* name : {"out", "link"}) {
    for (const char* status : {"NEW", "PRINT"}) {
      SCOPED_TRACE(std::string(name) + " " + status);
      int ios = 0;
      UXOPEN(10, dir_, name, ".LIS", status, "FORMATTED", ios);
      EXPECT_EQ(ios, kIoNotRegularFile);
      EXPECT_FALSE(rioIsOpen(10));
      EXPECT_EQ(utxcom().moveAsideFailure, dir_ + name + ".LIS is a folder.");
      EXPECT_FALSE(fs::exists(dir_ + name + ".LIS.bak"));
    }
  }
  EXPECT_EQ(get(out + "/kept"), "x");
  // The link itself is still in place, neither renamed nor replaced by a new file.
  EXPECT_TRUE(fs::is_symlink(dir_ + "link.LIS"));
}

TEST_F(UtxFileTest, OpenPositionsByStatus) {
  const std::string log = dir_ + "log.txt";
  put(log, "one\ntwo\n");
  int ios = -1;
  std::string line;

  // OLD starts at the first record, so the read gives "one"; APPEND below starts after the last,
  // so "three" follows "two".
  UXOPEN(11, dir_, "log", ".txt", "OLD", "FORMATTED", ios);
  ASSERT_EQ(ios, 0);
  rioReadLine(11, line, ios);
  EXPECT_EQ(line, "one");
  UXCLOS(11, ios);

  UXOPEN(11, dir_, "log", ".txt", "APPEND", "FORMATTED", ios);
  ASSERT_EQ(ios, 0);
  rioWriteLine(11, "three", ios);
  UXCLOS(11, ios);
  EXPECT_EQ(get(log), "one\ntwo\nthree\n");

  UXOPEN(11, dir_, "log", ".txt", "READ", "FORMATTED", ios);
  ASSERT_EQ(ios, 0);
  // READ connects the unit for reading only: the write fails with a status, and the file keeps its
  // three lines.
  EXPECT_TRUE(rioInquire(11).readOnly);
  rioWriteLine(11, "refused", ios);
  EXPECT_NE(ios, 0);
  UXCLOS(11, ios);
  EXPECT_EQ(get(log), "one\ntwo\nthree\n");

  UXOPEN(11, dir_, "fresh", ".txt", "UNKNOWN", "FORMATTED", ios);
  EXPECT_EQ(ios, 0);
  UXCLOS(11, ios);
  EXPECT_TRUE(fs::exists(dir_ + "fresh.txt"));

  UXOPEN(11, dir_, "", "", "SCRATCH", "UNFORMATTED", ios);
  EXPECT_EQ(ios, 0);
  // A scratch file gets its name from the library and vanishes at the close, so the name has to be
  // asked for while the unit is open.
  const std::string scratch = rioInquire(11).file;
  EXPECT_TRUE(fs::exists(scratch));
  UXCLOS(11, ios);
  EXPECT_FALSE(fs::exists(scratch));
}

TEST_F(UtxFileTest, OpenFailuresLeaveTheUnitClosed) {
  struct Case {
    const char* what;
    std::string name;
    const char* status;
    const char* form;
    int ios;
  } cases[] = {
      {"APPEND of a missing file", "missing", "APPEND", "FORMATTED", kIoFileNotFound},
      {"OLD of a missing file", "missing", "OLD", "FORMATTED", kIoFileNotFound},
      {"unknown status", "x", "REPLACE", "FORMATTED", kUxBadStatus},
      {"name longer than its field", std::string(300, 'n'), "UNKNOWN", "FORMATTED", kUxNameTooLong},
      {"record length that is no number", "x", "UNKNOWN", "UNFORMATTED=12a", kIoKeywordValueError},
  };
  for (const Case& c : cases) {
    // Starts at 0, so a call that failed to set the status would not pass for a refusal.
    int ios = 0;
    UXOPEN(12, dir_, c.name, "", c.status, c.form, ios);
    EXPECT_EQ(ios, c.ios) << c.what;
    EXPECT_FALSE(rioIsOpen(12)) << c.what;
  }
  // The name of 300 characters is refused, not shortened: no file with the first 250 of them has
  // appeared.
  EXPECT_FALSE(fs::exists(dir_ + std::string(250, 'n')));
}

// The number after the equals sign becomes the record length, and 0 stands for none given. Access
// stays sequential even with a length.
TEST_F(UtxFileTest, FormCarriesTheRecordLength) {
  struct Case {
    const char* form;
    RioForm expectedForm;
    std::int64_t recl;
  } cases[] = {
      {"UNFORMATTED=1024", RioForm::Unformatted, 1024},
      {"UNFORMATTED=16384", RioForm::Unformatted, 16384},
      {"IEEE-UNFORMATTED", RioForm::Unformatted, 0},
      {"FORMATTED", RioForm::Formatted, 0},
  };
  for (const Case& c : cases) {
    int ios = -1;
    UXOPEN(13, dir_, "form", ".dat", "UNKNOWN", c.form, ios);
    ASSERT_EQ(ios, 0) << c.form;
    const RioUnitInfo info = rioInquire(13);
    EXPECT_EQ(info.form, c.expectedForm) << c.form;
    EXPECT_EQ(info.recl, c.recl) << c.form;
    EXPECT_EQ(info.access, RioAccess::Sequential) << c.form;
    // Closing with DELETE removes the file, so each case creates it anew with its own form.
    UXCLSD(13, "DELETE", ios);
    EXPECT_EQ(ios, 0);
    EXPECT_FALSE(fs::exists(dir_ + "form.dat"));
  }
}

TEST_F(UtxFileTest, PagesOfFourThousandWordsReadBackBitIdentical) {
  constexpr int kWords = 4096;
  int ios = -1;
  // The record length is in bytes: 4 * 4096 = 16384, one page for each record. The reopening below
  // has to name the same length.
  UXOPEN(14, dir_, "model", ".MOD", "NEW", "UNFORMATTED=" + std::to_string(4 * kWords), ios);
  ASSERT_EQ(ios, 0);
  std::vector<std::int32_t> pages[3];
  for (int p = 0; p < 3; ++p) {
    pages[p].resize(kWords);
    // The factor is odd, so multiplying modulo 2 to the power 32 gives a different value for each
    // of the 12288 words, and a misplaced word or page cannot go unnoticed.
    for (int i = 0; i < kWords; ++i)
      pages[p][i] = static_cast<std::int32_t>(0x9E3779B9u * static_cast<unsigned>(p * kWords + i + 1));
  }
  // Written out of order: record numbers address the file directly.
  for (int p : {2, 0, 1}) {
    UXPGIO("W", 14, p + 1, pages[p], kWords, ios);
    ASSERT_EQ(ios, 0);
  }
  UXCLOS(14, ios);
  // Exactly 3 * 16384 = 49152 bytes: the pages lie end to end with no record marks between them.
  EXPECT_EQ(fs::file_size(dir_ + "model.MOD"), 3u * 4 * kWords);

  UXOPEN(14, dir_, "model", ".MOD", "OLD", "UNFORMATTED=16384", ios);
  ASSERT_EQ(ios, 0);
  std::vector<std::int32_t> back(kWords);
  for (int p = 0; p < 3; ++p) {
    UXPGIO("R", 14, p + 1, back, kWords, ios);
    ASSERT_EQ(ios, 0);
    EXPECT_EQ(back, pages[p]) << "page " << p + 1;
  }
  // The bytes on disk are the words in little-endian order.
  std::ifstream raw(dir_ + "model.MOD", std::ios::binary);
  unsigned char first[4];
  raw.read(reinterpret_cast<char*>(first), 4);
  const auto w = static_cast<std::uint32_t>(pages[0][0]);
  // The lowest byte of the word comes first and the highest last.
  EXPECT_EQ(first[0], w & 0xFF);
  EXPECT_EQ(first[3], w >> 24);

  struct Case {
    const char* op;
    int rec;
    int nwords;
    int ios;
  } cases[] = {
      {"R", 4, kWords, kUxPageEof},       // past the end
      {"r", 1, kWords, kUxBadPageOp},     // lower case is no operation
      {"X", 1, kWords, kUxBadPageOp},
      {"R", 1, kWords + 1, kUxBadArgument},  // more words than the buffer holds
      {"R", 1, 0, 0},
  };
  for (const Case& c : cases) {
    // Filled with 7 to show that a refused call, a read past the end and a read of zero words
    // leave the first word untouched.
    std::vector<std::int32_t> buf(kWords, 7);
    UXPGIO(c.op, 14, c.rec, buf, c.nwords, ios);
    EXPECT_EQ(ios, c.ios) << c.op << " " << c.rec << " " << c.nwords;
    EXPECT_EQ(buf[0], 7) << c.op << " " << c.rec;
  }
  UXCLOS(14, ios);
}

TEST_F(UtxFileTest, RenameReplacesTheTargetAndReportsMissingOrLong) {
  put(dir_ + "a", "A");
  put(dir_ + "b", "B");
  int ios = -1;
  // Blanks at the end of a name are dropped, and the existing target is overwritten.
  UXRENM(dir_ + "a   ", dir_ + "b", ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(get(dir_ + "b"), "A");
  EXPECT_FALSE(fs::exists(dir_ + "a"));

  UXRENM(dir_ + "a", dir_ + "c", ios);
  EXPECT_EQ(ios, kUxRenameMissing);
  // The length is refused before anything moves, so the source is still there afterwards.
  UXRENM(dir_ + "b", dir_ + std::string(256, 'x'), ios);
  EXPECT_EQ(ios, kUxRenameTooLong);
  EXPECT_TRUE(fs::exists(dir_ + "b"));
  // A failure without a status of its own, here a missing target folder, gives -1.
  UXRENM(dir_ + "b", dir_ + "nodir/c", ios);
  EXPECT_EQ(ios, -1);
}

// A known number is right-justified in six columns, then a colon and its words. Others get the
// general message, whose number is written whole or not at all: it needs 36 columns, so a text of
// 35 ends after the words. Seven digits do not fit six columns and become asterisks.
TEST_F(UtxFileTest, IoErrorTexts) {
  struct Case {
    int ios;
    std::size_t length;
    std::string expected;
  } cases[] = {
      {29, 40, "    29:FILE NOT FOUND"},
      {21, 72, "    21:DUPLICATE FILE SPECIFICATIONS"},
      {27, 72, "    27:TOO MANY RECORDS IN I/O STATEMEMT"},
      {68, 72, "    68:VARIABLE FORMAT EXPRESSION VALUE ERROR"},
      {600, 72, "   600:ACCESS NOT ALLOWED"},
      {616, 72, "   616:INVALID NUMBER IN INPUT"},
      {29, 10, "    29:FIL"},  // cut at the text's length
      // The words fill columns 1 to 29, column 30 stays blank, the number
      // takes columns 31 to 36.
      {58, 40, "OPERATING SYSTEM MESSAGE NO.:     58"},
      {65, 36, "OPERATING SYSTEM MESSAGE NO.:     65"},
      {-1, 40, "OPERATING SYSTEM MESSAGE NO.:     -1"},
      {-999, 40, "OPERATING SYSTEM MESSAGE NO.:   -999"},
      {58, 30, "OPERATING SYSTEM MESSAGE NO.:"},
      {58, 35, "OPERATING SYSTEM MESSAGE NO.:"},
      {1234567, 40, "OPERATING SYSTEM MESSAGE NO.: ******"},
  };
  for (const Case& c : cases) {
    // Any # left over would show up in the comparison, so the rest of the text must have been
    // blanked.
    std::string text(c.length, '#');
    UXIOER(c.ios, FText(text.data(), text.size()));
    EXPECT_EQ(std::string(ftTrimmed(text)), c.expected) << c.ios << " in " << c.length;
  }
}

// Blanks and null characters at the end of each part are dropped before joining. Ten characters
// just fit a field of 10; with eleven the field is blanked and the status tells why, so a cut name
// is never used.
TEST_F(UtxFileTest, FileNameIsJoinedWholeOrRefused) {
  struct Case {
    std::string_view prefix;
    std::string_view name;
    std::string_view ext;
    std::size_t length;
    std::string expected;
    int status;
  } cases[] = {
      {"run/  ", "model ", ".MOD", 20, "run/model.MOD", 0},
      {"", std::string_view("name\0\0", 6), ".x", 10, "name.x", 0},
      {"   ", "   ", "   ", 5, "", 0},
      {"abc", "def", ".ghi", 10, "abcdef.ghi", 0},
      {"abc", "def", ".ghij", 10, "", kUxNameTooLong},
  };
  for (const Case& c : cases) {
    std::string file(c.length, '#');
    int status = -1;
    UXCAT3(c.prefix, c.name, c.ext, FText(file.data(), file.size()), status);
    EXPECT_EQ(std::string(ftTrimmed(file)), c.expected) << c.prefix << c.name << c.ext;
    EXPECT_EQ(status, c.status) << c.prefix << c.name << c.ext;
  }
}

// Columns count from 1 and both ends belong to the field. The value is right-justified, and one
// that is too wide fills the field with asterisks: 12345 in columns 3 to 5 gives three. A field
// that ends beyond the text or before its own start writes nothing.
TEST_F(UtxFileTest, IntegerIntoAField) {
  struct Case {
    int i1, i2, value;
    std::string expected;  // the whole 8-character text, starting as dots
  } cases[] = {
      {1, 5, 42, "   42..."},
      {3, 5, 12345, "..***..."},
      {3, 5, -12, "..-12..."},
      {3, 4, -12, "..**...."},
      {8, 8, 7, ".......7"},
      {6, 9, 1, "........"},  // beyond the text: nothing written
      {5, 4, 1, "........"},
  };
  for (const Case& c : cases) {
    std::string text(8, '.');
    UXFLDI(FText(text.data(), text.size()), c.i1, c.i2, c.value);
    EXPECT_EQ(text, c.expected) << c.i1 << ".." << c.i2 << " " << c.value;
  }
}

TEST_F(UtxFileTest, PackedNameWords) {
  std::array<std::int32_t, 2> words{};
  UXPACK(words, "AB", 1);
  // Four characters go into a word, and a shorter text is filled up with blanks (code 32).
  EXPECT_EQ(words[0], 65 * (1 << 24) + 66 * (1 << 16) + 32 * (1 << 8) + 32);
  std::string two(2, '#');
  UXUNPK(FText(two.data(), 2), words, 1);
  EXPECT_EQ(two, "AB");

  // The eighth bit is dropped; the first character is the highest byte.
  UXPACK(words, "\xC1xyzWXYZ", 2);
  // 0xC1 without its eighth bit is 0x41, the letter A.
  EXPECT_EQ(words[0], (0x41 << 24) | ('x' << 16) | ('y' << 8) | 'z');
  std::string six(6, '#');
  // Five words are asked for but the array has two. Six characters begin only two groups of four,
  // so two words are read and the second gives just "WX".
  UXUNPK(FText(six.data(), 6), words, 5);  // only the groups the text begins
  EXPECT_EQ(six, "AxyzWX");
}

TEST_F(UtxFileTest, TrimmedLengthFirstNonBlankAndUpperCase) {
  // The length is given explicitly because a view built from the literal alone would end at the
  // first null character.
  const std::string_view blanks("  \0 \0", 5);
  EXPECT_EQ(UXLENT(blanks), 0);
  EXPECT_EQ(UXNBLK(blanks), -1);
  EXPECT_EQ(UXNBLK(""), -1);
  const std::string_view text(" \0ab c \0", 8);
  // Null characters count as blanks. In columns, a is 3 and c is 6, so the trimmed length is 6 and
  // the first non-blank position, counted from 1, is 3.
  EXPECT_EQ(UXLENT(text), 6);
  EXPECT_EQ(UXNBLK(text), 3);
  // The brace directly follows z in the character code, so it checks the upper end of the
  // converted range.
  std::string mixed = "abc-XyZ_9{";
  UXUPCS(FText(mixed.data(), mixed.size()));
  EXPECT_EQ(mixed, "ABC-XYZ_9{");
}

}  // namespace
}  // namespace liskavor
