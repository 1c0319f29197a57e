// Units over real files: opening, positioning, direct-access pages,
// formatted and list-directed records, unformatted records as gfortran
// writes them (data/unformatted.bin and data/subrecords.bin, written by the
// Fortran programs beside them).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ftext.h"
#include "platform/recio.h"
#include "platform/regularfile.h"

namespace liskavor {
namespace {

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void spit(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class RioUnits : public ::testing::Test {
 protected:
  void SetUp() override { rioReset(); }
  void TearDown() override { rioReset(); }

  // Opens `file` on `unit` and expects success.
  void open(int unit, const std::string& file, RioStatus status, RioForm form = RioForm::Formatted,
            RioAccess access = RioAccess::Sequential, std::int64_t recl = 0) {
    RioOpenSpec opening;
    opening.file = file;
    opening.status = status;
    opening.form = form;
    opening.access = access;
    opening.recl = recl;
    int ios = -99;
    rioOpen(unit, opening, ios);
    ASSERT_EQ(ios, 0) << file;
  }
};

// ---- Direct access -----------------------------------------------------------

constexpr std::size_t kPageWords = 4096;
constexpr std::int64_t kPageBytes = 4 * kPageWords;

std::vector<std::int32_t> page(std::uint32_t seed) {
  std::vector<std::int32_t> words(kPageWords);
  std::uint32_t x = seed;
  for (auto& w : words) {
    x = x * 1664525u + 1013904223u;
    w = static_cast<std::int32_t>(x);
  }
  words[0] = 0x7FC00001;  // a NaN pattern must survive untouched
  words[1] = static_cast<std::int32_t>(0x80000000u);
  return words;
}

TEST_F(RioUnits, ThreePagesWrittenOutOfOrderReadBackBitIdentical) {
  const std::string file = "pages.mod";
  ::unlink(file.c_str());
  open(30, file, RioStatus::New, RioForm::Unformatted, RioAccess::Direct, kPageBytes);
  int ios = -99;
  for (const std::int64_t rec : {3, 1, 2}) {
    const auto words = page(static_cast<std::uint32_t>(rec));
    rioWriteRec(30, rec, std::as_bytes(std::span(words)), ios);
    ASSERT_EQ(ios, 0);
  }
  rioClose(30, RioDisposition::Keep, ios);
  ASSERT_EQ(ios, 0);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 3 * kPageBytes);

  open(31, file, RioStatus::Old, RioForm::Unformatted, RioAccess::Direct, kPageBytes);
  for (const std::int64_t rec : {1, 2, 3}) {
    std::vector<std::int32_t> back(kPageWords, 0);
    rioReadRec(31, rec, std::as_writable_bytes(std::span(back)), ios);
    ASSERT_EQ(ios, 0);
    const auto words = page(static_cast<std::uint32_t>(rec));
    EXPECT_EQ(std::memcmp(back.data(), words.data(), kPageBytes), 0) << "page " << rec;
  }

  // Past the end: end of file, and the caller's buffer is left alone.
  std::vector<std::int32_t> back(kPageWords, 12345);
  rioReadRec(31, 4, std::as_writable_bytes(std::span(back)), ios);
  EXPECT_EQ(ios, kIoEndOfFile);
  EXPECT_EQ(back[0], 12345);
  EXPECT_EQ(back[kPageWords - 1], 12345);
  rioReadRec(31, std::int64_t{1} << 40, std::as_writable_bytes(std::span(back)), ios);
  EXPECT_EQ(ios, kIoEndOfFile);
}

// A unit remembers how long its file is, so that a read inside it needs no
// fstat; the file may still grow or shrink behind the unit's back (another
// unit, another program), and every read must see the file as it is.
TEST_F(RioUnits, DirectReadsFollowTheFileAsItGrowsAndShrinks) {
  const std::string file = "moving.mod";
  ::unlink(file.c_str());
  open(30, file, RioStatus::New, RioForm::Unformatted, RioAccess::Direct, kPageBytes);
  int ios = -99;
  for (const std::int64_t rec : {1, 2}) {
    const auto words = page(static_cast<std::uint32_t>(rec));
    rioWriteRec(30, rec, std::as_bytes(std::span(words)), ios);
    ASSERT_EQ(ios, 0);
  }
  open(31, file, RioStatus::Old, RioForm::Unformatted, RioAccess::Direct, kPageBytes);
  std::vector<std::int32_t> back(kPageWords, 0);

  struct Step {
    const char* what;
    int writer;           // unit that writes `written` first; 0: none
    std::int64_t written;
    off_t cutTo;          // the file is cut to this many pages first; -1: not
    std::int64_t read;    // record read through unit 31
    int ios;
  };
  const Step steps[] = {
      {"inside the file", 0, 0, -1, 2, 0},
      {"one past the end", 0, 0, -1, 3, kIoEndOfFile},
      {"written since by another unit", 30, 4, -1, 4, 0},
      {"the hole before it reads as zeros", 0, 0, -1, 3, 0},
      {"written by this unit past the end", 31, 6, -1, 6, 0},
      {"cut off behind the unit", 0, 0, 2, 3, kIoEndOfFile},
      {"cut off: the page after it", 0, 0, -1, 4, kIoEndOfFile},
      {"what is left", 0, 0, -1, 2, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.writer != 0) {
      const auto words = page(static_cast<std::uint32_t>(s.written));
      rioWriteRec(s.writer, s.written, std::as_bytes(std::span(words)), ios);
      ASSERT_EQ(ios, 0);
    }
    if (s.cutTo >= 0) {
      ASSERT_EQ(::truncate(file.c_str(), s.cutTo * kPageBytes), 0);
    }
    std::fill(back.begin(), back.end(), 777);
    rioReadRec(31, s.read, std::as_writable_bytes(std::span(back)), ios);
    EXPECT_EQ(ios, s.ios);
    if (s.ios != 0) continue;
    if (s.read == 3) {
      EXPECT_EQ(std::count(back.begin(), back.end(), 0), static_cast<std::ptrdiff_t>(kPageWords));
    } else {
      const auto words = page(static_cast<std::uint32_t>(s.read));
      EXPECT_EQ(std::memcmp(back.data(), words.data(), kPageBytes), 0);
    }
  }
}

TEST_F(RioUnits, DirectAccessChecksAndPadding) {
  const std::string file = "direct.dat";
  ::unlink(file.c_str());
  open(30, file, RioStatus::New, RioForm::Unformatted, RioAccess::Direct, 16);
  const std::array<std::byte, 4> four = {std::byte{1}, std::byte{2}, std::byte{3}, std::byte{4}};
  const std::array<std::byte, 20> twenty{};
  int ios = -99;

  // A short record is padded with zeros to the record length.
  rioWriteRec(30, 2, four, ios);
  ASSERT_EQ(ios, 0);
  EXPECT_EQ(slurp(file), std::string(16, '\0') + std::string("\1\2\3\4", 4) + std::string(12, '\0'));

  rioWriteRec(30, 0, four, ios);
  EXPECT_EQ(ios, kIoRecordOutOfRange);
  rioWriteRec(30, 1, twenty, ios);
  EXPECT_EQ(ios, kIoInconsistentRecordLength);
  std::array<std::byte, 20> big{};
  rioReadRec(30, 1, big, ios);
  EXPECT_EQ(ios, kIoInconsistentRecordLength);
  rioClose(30, RioDisposition::Keep, ios);

  // Page files that are opened sequentially with a record length still take
  // transfers by record number.
  open(31, file, RioStatus::Old, RioForm::Unformatted, RioAccess::Sequential, 16);
  std::array<std::byte, 4> got{};
  rioReadRec(31, 2, got, ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(got, four);

  // ... but a unit without one does not.
  open(32, "plain.txt", RioStatus::Unknown);
  rioReadRec(32, 1, got, ios);
  EXPECT_EQ(ios, kIoMixedAccess);

  RioOpenSpec opening;
  opening.file = file;
  opening.status = RioStatus::Old;
  opening.form = RioForm::Unformatted;
  opening.access = RioAccess::Direct;
  opening.recl = 16;
  opening.readOnly = true;
  rioOpen(33, opening, ios);
  ASSERT_EQ(ios, 0);
  rioWriteRec(33, 1, four, ios);
  EXPECT_EQ(ios, kIoWriteToReadOnly);
}

// ---- Opening ---------------------------------------------------------------

TEST_F(RioUnits, OpenFailuresLeaveTheUnitClosed) {
  spit("present.txt", "x\n");
  ::unlink("absent.txt");
  ::mkdir("adir", 0755);
  struct Case {
    int unit;
    const char* file;
    RioStatus status;
    RioAccess access;
    std::int64_t recl;
    int expected;
  };
  const Case cases[] = {
      {20, "absent.txt", RioStatus::Old, RioAccess::Sequential, 0, kIoFileNotFound},
      {20, "present.txt", RioStatus::New, RioAccess::Sequential, 0, kIoFileAlreadyExists},
      {20, "nodir/x.txt", RioStatus::New, RioAccess::Sequential, 0, kIoFileNotFound},
      {20, "   ", RioStatus::Unknown, RioAccess::Sequential, 0, kIoFileNameError},
      {20, "present.txt", RioStatus::Old, RioAccess::Direct, 0, kIoInconsistentOpen},
      {20, "present.txt", RioStatus::Scratch, RioAccess::Sequential, 0, kIoInconsistentOpen},
      {20, "present.txt", RioStatus::Old, RioAccess::Sequential, -4, kIoKeywordValueError},
      {20, "adir", RioStatus::Old, RioAccess::Sequential, 0, kIoOpenFailure},
      {-1, "present.txt", RioStatus::Old, RioAccess::Sequential, 0, kIoInvalidUnit},
      {kRioMaxUnit + 1, "present.txt", RioStatus::Old, RioAccess::Sequential, 0, kIoInvalidUnit},
  };
  for (const Case& c : cases) {
    RioOpenSpec opening;
    opening.file = c.file;
    opening.status = c.status;
    opening.access = c.access;
    opening.recl = c.recl;
    int ios = 0;
    rioOpen(c.unit, opening, ios);
    EXPECT_EQ(ios, c.expected) << c.file;
    EXPECT_FALSE(rioIsOpen(c.unit)) << c.file;
  }
  EXPECT_FALSE(exists("nodir"));
  EXPECT_FALSE(exists("absent.txt"));

  std::string line;
  int ios = 0;
  rioReadLine(21, line, ios);
  EXPECT_EQ(ios, kIoNotOpen);
  rioClose(21, RioDisposition::Keep, ios);
  EXPECT_EQ(ios, 0);  // closing an unconnected unit is no error
}

// A data file opened regular-only: a FIFO without a writer, a device and a
// directory are refused at once (a FIFO would otherwise hold the open or
// the first read for ever); a regular file, also through a link, opens.
TEST_F(RioUnits, RegularOnlyOpensRefuseFifosDevicesAndDirectories) {
  spit("data.txt", "1 2\n");
  ::unlink("data.fifo");
  ASSERT_EQ(::mkfifo("data.fifo", 0600), 0);
  ::mkdir("data.dir", 0755);
  ::unlink("data.link");
  ASSERT_EQ(::symlink("data.txt", "data.link"), 0);
  struct Case {
    const char* file;
    int expected;
  };
  for (const Case c : {Case{"data.fifo", kIoNotRegularFile}, Case{"/dev/zero", kIoNotRegularFile},
                       Case{"/dev/null", kIoNotRegularFile}, Case{"data.dir", kIoNotRegularFile},
                       Case{"data.txt", 0}, Case{"data.link", 0}, Case{"absent.txt", kIoFileNotFound}}) {
    RioOpenSpec opening;
    opening.file = c.file;
    opening.status = RioStatus::Old;
    opening.readOnly = true;
    opening.regularOnly = true;
    int ios = -99;
    rioOpen(20, opening, ios);
    EXPECT_EQ(ios, c.expected) << c.file;
    EXPECT_EQ(rioIsOpen(20), c.expected == 0) << c.file;
    if (c.expected != 0) continue;
    std::string line;
    rioReadLine(20, line, 80, ios);
    EXPECT_EQ(ios, 0);
    EXPECT_EQ(line, "1 2");
    rioClose(20, RioDisposition::Keep, ios);
  }
}

// The opens of files read by name at a start or in a recovery: whatever
// the access (a read, a write that a FIFO without a reader would wait for,
// an append that would create the file), a FIFO, a device or a directory
// is refused at once; a regular file, old or made by the open, opens and
// its descriptor blocks as usual.
TEST_F(RioUnits, RegularOpensRefuseWhatIsNoRegularFileWhateverTheAccess) {
  spit("plain.txt", "abc\n");
  ::unlink("plain.fifo");
  ::unlink("fresh.txt");
  ASSERT_EQ(::mkfifo("plain.fifo", 0600), 0);
  ::mkdir("plain.dir", 0755);
  struct Case {
    const char* path;
    int flags;
    int error;
  };
  const Case cases[] = {
      {"plain.fifo", O_RDONLY, kIoNotRegularFile},
      {"plain.fifo", O_WRONLY | O_NOFOLLOW, kIoNotRegularFile},
      {"plain.fifo", O_RDWR | O_CREAT | O_APPEND, kIoNotRegularFile},
      {"plain.dir", O_RDONLY, kIoNotRegularFile},
      {"plain.dir", O_RDWR | O_CREAT, kIoNotRegularFile},
      {"/dev/null", O_WRONLY, kIoNotRegularFile},
      {"/dev/zero", O_RDONLY, kIoNotRegularFile},
      {"absent/none.txt", O_RDONLY, ENOENT},
      {"plain.txt", O_RDONLY, 0},
      {"plain.txt", O_WRONLY | O_APPEND, 0},
      {"fresh.txt", O_RDWR | O_CREAT, 0},
  };
  for (const Case& c : cases) {
    int error = -1;
    const int fd = rioOpenRegular(c.path, c.flags | O_CLOEXEC, error);
    EXPECT_EQ(error, c.error) << c.path << " " << c.flags;
    EXPECT_EQ(fd >= 0, c.error == 0) << c.path << " " << c.flags;
    if (fd < 0) continue;
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << c.path;
    ::close(fd);
  }
  EXPECT_TRUE(exists("fresh.txt"));
  EXPECT_NE(rioOpenErrorText(kIoNotRegularFile).find("FIFO"), std::string::npos);
  EXPECT_EQ(rioOpenErrorText(ENOENT), std::strerror(ENOENT));

  // As streams: "a+" appends to the regular file, "r" reads it back; no
  // mode opens the FIFO or the directory.
  for (const char* mode : {"r", "a+", "w+"}) {
    for (const char* odd : {"plain.fifo", "plain.dir"}) {
      int error = 0;
      EXPECT_EQ(rioOpenRegularStream(odd, mode, error), nullptr) << odd << " " << mode;
      EXPECT_EQ(error, kIoNotRegularFile) << odd << " " << mode;
    }
  }
  int error = 0;
  std::FILE* out = rioOpenRegularStream("plain.txt", "a+", error);
  ASSERT_NE(out, nullptr);
  std::fputs("def\n", out);
  std::fclose(out);
  EXPECT_EQ(slurp("plain.txt"), "abc\ndef\n");
  std::FILE* in = rioOpenRegularStream("plain.txt", "r", error);
  ASSERT_NE(in, nullptr);
  char line[8] = {};
  EXPECT_NE(std::fgets(line, sizeof line, in), nullptr);
  EXPECT_STREQ(line, "abc\n");
  std::fclose(in);
  out = rioOpenRegularStream("plain.txt", "w+", error);
  ASSERT_NE(out, nullptr);
  std::fclose(out);
  EXPECT_EQ(slurp("plain.txt"), "");
}

// A bounded line read: the bound counts the characters of the line without
// its end ("\r\n" included); a longer line or a NUL byte is refused, and a
// read after it goes on past nothing of it.
TEST_F(RioUnits, BoundedLinesRefuseLongLinesAndNulBytes) {
  struct Case {
    std::string bytes;
    int status;
    std::string line;
  };
  const Case cases[] = {
      {"abcd\n", 0, "abcd"},
      {"abcd\r\n", 0, "abcd"},
      {"abcd", 0, "abcd"},
      {"abcde\n", kIoUnreadableRecord, ""},
      {"abcde", kIoUnreadableRecord, ""},
      {std::string("ab\0d\n", 5), kIoUnreadableRecord, ""},
      {std::string("abcd\n\0", 6), 0, "abcd"},  // the NUL is the next line's
      {"", kIoEndOfFile, ""},
  };
  for (const Case& c : cases) {
    spit("bounded.txt", c.bytes);
    open(20, "bounded.txt", RioStatus::Old);
    std::string line = "x";
    int ios = -99;
    rioReadLine(20, line, 4, ios);
    EXPECT_EQ(ios, c.status) << c.bytes;
    if (c.status == 0) {
      EXPECT_EQ(line, c.line) << c.bytes;
    }
    rioClose(20, RioDisposition::Keep, ios);
  }
}

namespace {
extern "C" void onTestAlarm(int) {}
bool alwaysStop() { return true; }
}  // namespace

// A read waiting on input that never comes gives up when a signal
// interrupts it and the installed check asks to stop; without a check it
// would wait again.
TEST_F(RioUnits, InterruptedWaitGivesUpWhenAStopIsRequested) {
  ::unlink("wait.fifo");
  ASSERT_EQ(::mkfifo("wait.fifo", 0600), 0);
  open(20, "wait.fifo", RioStatus::Old);  // read and write: the open does not wait
  struct sigaction action {};
  struct sigaction old {};
  action.sa_handler = onTestAlarm;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: the read returns EINTR
  ASSERT_EQ(::sigaction(SIGALRM, &action, &old), 0);
  rioSetStopCheck(alwaysStop);
  struct itimerval timer {};
  timer.it_value.tv_usec = 200000;
  ::setitimer(ITIMER_REAL, &timer, nullptr);
  std::string line;
  int ios = -99;
  rioReadLine(20, line, ios);
  EXPECT_EQ(ios, kIoReadInterrupted);
  rioSetStopCheck(nullptr);
  ::sigaction(SIGALRM, &old, nullptr);
  rioClose(20, RioDisposition::Keep, ios);
}

TEST_F(RioUnits, KeywordTexts) {
  RioStatus st = RioStatus::Old;
  RioForm form = RioForm::Formatted;
  RioAccess access = RioAccess::Sequential;
  int ios = -99;
  rioStatusFromText("SCRATCH   ", st, ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(st, RioStatus::Scratch);
  rioFormFromText("UNFORMATTED", form, ios);
  EXPECT_EQ(form, RioForm::Unformatted);
  rioAccessFromText("DIRECT", access, ios);
  EXPECT_EQ(access, RioAccess::Direct);
  rioStatusFromText("old", st, ios);
  EXPECT_EQ(ios, kIoKeywordValueError);
  rioFormFromText("IEEE-UNFORMATTED", form, ios);
  EXPECT_EQ(ios, kIoKeywordValueError);
}

TEST_F(RioUnits, ReopeningAConnectedUnitClosesItFirst) {
  ::unlink("first.txt");
  ::unlink("second.txt");
  open(20, "first.txt", RioStatus::New);
  int ios = -99;
  rioWriteLine(20, "kept", ios);
  open(20, "second.txt", RioStatus::New);
  EXPECT_EQ(slurp("first.txt"), "kept\n");
  const RioUnitInfo info = rioInquire(20);
  EXPECT_TRUE(info.open);
  EXPECT_EQ(info.file, "second.txt");
  rioClose(20, RioDisposition::Keep, ios);
  EXPECT_FALSE(rioIsOpen(20));
  EXPECT_FALSE(rioInquire(20).open);
}

TEST_F(RioUnits, AppendUnknownReadOnlyAndDelete) {
  spit("log.txt", "one\ntwo\n");
  RioOpenSpec opening;
  opening.file = "log.txt";
  opening.status = RioStatus::Old;
  opening.append = true;
  int ios = -99;
  rioOpen(20, opening, ios);
  ASSERT_EQ(ios, 0);
  rioWriteLine(20, "three", ios);
  EXPECT_EQ(slurp("log.txt"), "one\ntwo\nthree\n");
  rioRewind(20, ios);
  std::string line;
  rioReadLine(20, line, ios);
  EXPECT_EQ(line, "one");

  opening = {};
  opening.file = "log.txt";
  opening.status = RioStatus::Old;
  opening.readOnly = true;
  rioOpen(21, opening, ios);
  ASSERT_EQ(ios, 0);
  rioWriteLine(21, "no", ios);
  EXPECT_EQ(ios, kIoWriteToReadOnly);
  EXPECT_TRUE(rioInquire(21).readOnly);

  ::unlink("made.txt");
  open(22, "made.txt", RioStatus::Unknown);
  EXPECT_TRUE(exists("made.txt"));
  rioClose(22, RioDisposition::Delete, ios);
  EXPECT_EQ(ios, 0);
  EXPECT_FALSE(exists("made.txt"));
}

TEST_F(RioUnits, ScratchFileLivesInTmpdirUntilClosed) {
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  const std::string dir = std::string(cwd) + "/scratchdir";
  ::mkdir(dir.c_str(), 0755);
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old != nullptr ? old : "";
  ::setenv("TMPDIR", dir.c_str(), 1);

  RioOpenSpec opening;
  opening.status = RioStatus::Scratch;
  opening.form = RioForm::Unformatted;
  int ios = -99;
  rioOpen(40, opening, ios);
  ASSERT_EQ(ios, 0);
  rioOpen(41, opening, ios);
  ASSERT_EQ(ios, 0);
  const RioUnitInfo a = rioInquire(40);
  const RioUnitInfo b = rioInquire(41);
  EXPECT_TRUE(a.scratch);
  EXPECT_EQ(a.file.rfind(dir + "/", 0), 0u) << a.file;
  EXPECT_NE(a.file, b.file);
  EXPECT_TRUE(exists(a.file));

  rioWriteUnf(40, {1, 2.5f}, ios);
  rioRewind(40, ios);
  int i = 0;
  float x = 0;
  rioReadUnf(40, {i, x}, ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(x, 2.5f);

  rioClose(40, RioDisposition::Keep, ios);  // a scratch file goes whatever is asked
  EXPECT_FALSE(exists(a.file));
  rioCloseAll();
  EXPECT_FALSE(exists(b.file));

  if (old != nullptr) ::setenv("TMPDIR", saved.c_str(), 1);
  else ::unsetenv("TMPDIR");
}

TEST_F(RioUnits, StandardUnitsArePreconnected) {
  EXPECT_TRUE(rioIsOpen(kRioStdIn));
  EXPECT_TRUE(rioIsOpen(kRioStdOut));
  EXPECT_EQ(rioInquire(kRioStdOut).form, RioForm::Formatted);
  int ios = -99;
  std::string line;
  rioReadLine(kRioStdOut, line, ios);
  EXPECT_EQ(ios, kIoNotOpenForReading);
  rioWriteLine(kRioStdIn, "x", ios);
  EXPECT_EQ(ios, kIoWriteToReadOnly);

  // Unit 6 carries a file for a while (the message log) and then returns to
  // standard output when used again after its close.
  ::unlink("run.mlg");
  open(kRioStdOut, "run.mlg", RioStatus::New);
  rioWriteLine(kRioStdOut, "logged", ios);
  rioClose(kRioStdOut, RioDisposition::Keep, ios);
  EXPECT_FALSE(rioIsOpen(kRioStdOut));
  EXPECT_EQ(slurp("run.mlg"), "logged\n");
  rioFlush(kRioStdOut, ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(rioInquire(kRioStdOut).file, "stdout");
}

TEST_F(RioUnits, StandardInputIsReadAsAStream) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string text = "line one\n 3\n 4\nrest\n";
  ASSERT_EQ(::write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(fds[1]);
  const int saved = ::dup(0);
  ::dup2(fds[0], 0);
  ::close(fds[0]);
  rioReset();

  std::string line;
  int ios = -99;
  rioReadLine(kRioStdIn, line, ios);
  EXPECT_EQ(line, "line one");
  int a = 0;
  int b = 0;
  rioReadList(kRioStdIn, {a, b}, ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 4);
  rioBackspace(kRioStdIn, ios);
  EXPECT_EQ(ios, kIoBackspaceError);
  // Nothing was read ahead: what the units did not use is still there for
  // other readers of the descriptor.
  char rest[8] = {};
  EXPECT_EQ(::read(0, rest, sizeof rest), 5);
  EXPECT_STREQ(rest, "rest\n");
  rioReadLine(kRioStdIn, line, ios);
  EXPECT_EQ(ios, kIoEndOfFile);

  ::dup2(saved, 0);
  ::close(saved);
  rioReset();
}

// ---- Formatted sequential --------------------------------------------------

TEST_F(RioUnits, FormattedRecordsPositioning) {
  ::unlink("seq.txt");
  open(20, "seq.txt", RioStatus::New);
  int ios = -99;
  rioWriteLine(20, "a", ios);
  rioWriteFmt(20, "(I3/A)", {7, "bb"}, ios);
  rioWriteLine(20, "", ios);
  ASSERT_EQ(ios, 0);
  EXPECT_EQ(slurp("seq.txt"), "a\n  7\nbb\n\n");

  rioRewind(20, ios);
  std::string line;
  std::vector<std::string> got;
  for (;;) {
    rioReadLine(20, line, ios);
    if (ios != 0) break;
    got.push_back(line);
  }
  EXPECT_EQ(ios, kIoEndOfFile);
  EXPECT_EQ(got, (std::vector<std::string>{"a", "  7", "bb", ""}));
  rioReadLine(20, line, ios);
  EXPECT_EQ(ios, kIoEndOfFile);

  // After the end: one backspace steps back over the end only, the next
  // over the last record.
  rioBackspace(20, ios);
  EXPECT_EQ(ios, 0);
  rioReadLine(20, line, ios);
  EXPECT_EQ(ios, kIoEndOfFile);
  rioBackspace(20, ios);
  rioBackspace(20, ios);
  rioBackspace(20, ios);
  rioReadLine(20, line, ios);
  EXPECT_EQ(line, "bb");

  // Backspace in the middle re-reads the record; at the start it does nothing.
  rioRewind(20, ios);
  rioBackspace(20, ios);
  EXPECT_EQ(ios, 0);
  int n = 0;
  rioReadLine(20, line, ios);
  rioReadFmt(20, "(I3)", {n}, ios);
  EXPECT_EQ(n, 7);
  rioBackspace(20, ios);
  rioReadLine(20, line, ios);
  EXPECT_EQ(line, "  7");

  // A write after the second record makes it the last: the rest is gone.
  rioWriteLine(20, "z", ios);
  EXPECT_EQ(slurp("seq.txt"), "a\n  7\nz\n");

  // Endfile cuts the file at the current position.
  rioRewind(20, ios);
  rioReadLine(20, line, ios);
  rioEndfile(20, ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(slurp("seq.txt"), "a\n");
  rioReadLine(20, line, ios);
  EXPECT_EQ(ios, kIoEndOfFile);
}

TEST_F(RioUnits, FormattedReadsOfForeignLinesAndFields) {
  spit("dos.txt", "x\r\n1.5,2.5\nlast");
  open(20, "dos.txt", RioStatus::Old);
  int ios = -99;
  std::string line;
  rioReadLine(20, line, ios);
  EXPECT_EQ(line, "x");
  float a = 0;
  float b = 0;
  rioReadFmt(20, "(2F10.0)", {a, b}, ios);  // a comma ends a field in a file's record
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(a, 1.5f);
  EXPECT_EQ(b, 2.5f);
  rioReadLine(20, line, ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(line, "last");  // no line end after the last record
  rioReadLine(20, line, ios);
  EXPECT_EQ(ios, kIoEndOfFile);
}

TEST_F(RioUnits, ListDirectedReadsAcrossRecordsAsGfortran) {
  spit("ld.txt",
       "1.0\n,2.0\n5 6 7\n"
       "1.0,\n,2.0\n8\n"
       "2*1.5 2* 9\n10\n"
       "1.0 / 7.0\n11\n"
       "  1.256637E+02     1     1  1.234681E+04  8.817627E-01\n"
       "\n   \n1 2\n"
       "3\n");
  open(36, "ld.txt", RioStatus::Old);
  int ios = -99;
  float a = -1, b = -1, c = -1, d = -1;
  int i = 0, j = 0;

  // A record that ends early leaves the rest of the list to the next one;
  // a comma that opens the next record joins the line end as one separator.
  rioReadList(36, {a, b}, ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
  // The rest of the last record read is skipped: "6 7" is never seen.
  rioReadList(36, {i}, ios);
  EXPECT_EQ(i, 5);

  a = b = c = -1;
  rioReadList(36, {a, b, c}, ios);  // "1.0," then ",2.0": a null value between
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, -1.0f);
  EXPECT_EQ(c, 2.0f);
  rioReadList(36, {i}, ios);
  EXPECT_EQ(i, 8);

  a = b = c = d = -1;
  rioReadList(36, {a, b, c, d}, ios);
  EXPECT_EQ(a, 1.5f);
  EXPECT_EQ(b, 1.5f);
  EXPECT_EQ(c, -1.0f);
  EXPECT_EQ(d, -1.0f);
  rioReadList(36, {i}, ios);
  EXPECT_EQ(i, 10);

  a = b = c = -1;
  rioReadList(36, {a, b, c}, ios);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, -1.0f);
  rioReadList(36, {i}, ios);
  EXPECT_EQ(i, 11);

  rioReadList(36, {a, i, j, b, c}, ios);
  EXPECT_EQ(a, 125.6637f);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(j, 1);
  EXPECT_EQ(b, 12346.81f);
  EXPECT_EQ(c, 0.8817627f);

  rioReadList(36, {i, j}, ios);  // blank records are passed over
  EXPECT_EQ(i, 1);
  EXPECT_EQ(j, 2);

  rioReadList(36, {i, j}, ios);  // the data end before the list does
  EXPECT_EQ(ios, kIoEndOfFile);
  EXPECT_EQ(i, 3);
}

// ---- Unformatted sequential ------------------------------------------------

std::string fixturePath() { return std::string(LISKAVOR_TEST_DATA_DIR) + "/data/unformatted.bin"; }

TEST_F(RioUnits, ReadsGfortranUnformattedFileRecordByRecord) {
  RioOpenSpec opening;
  const std::string path = fixturePath();
  opening.file = path;
  opening.status = RioStatus::Old;
  opening.form = RioForm::Unformatted;
  opening.readOnly = true;
  int ios = -99;
  rioOpen(20, opening, ios);
  ASSERT_EQ(ios, 0);

  int i1 = 0, i2 = 0;
  rioReadUnf(20, {i1, i2}, ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(i1, 7);
  EXPECT_EQ(i2, -2);

  std::array<float, 5> r{};
  rioReadUnf(20, {std::span<float>(r)}, ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(r, (std::array<float, 5>{1.5f, -0.25f, 1.0e10f, 3.4028235e38f, 1.0e-40f}));

  double x = 0;
  FixedText<8> name;
  rioReadUnf(20, {x, name}, ios);
  EXPECT_EQ(x, 0.1);
  EXPECT_EQ(name.view(), "WAMIT   ");

  std::vector<std::byte> empty(3);
  rioReadUnfBytes(20, empty, ios);
  EXPECT_EQ(ios, 0);
  EXPECT_TRUE(empty.empty());

  long long big = 0;
  bool flag = false;
  rioReadUnf(20, {big, flag}, ios);
  EXPECT_EQ(big, -9223372036854775807LL);
  EXPECT_TRUE(flag);

  // Reading fewer items than the record holds skips the rest of it.
  std::array<float, 3> head{};
  rioReadUnf(20, {std::span<float>(head)}, ios);
  EXPECT_EQ(head, (std::array<float, 3>{0.25f, 0.5f, 0.75f}));
  rioReadUnf(20, {i1}, ios);
  EXPECT_EQ(ios, kIoEndOfFile);

  // Back over the last two records.
  rioBackspace(20, ios);  // over the end
  rioBackspace(20, ios);
  rioBackspace(20, ios);
  EXPECT_EQ(ios, 0);
  rioReadUnf(20, {big, flag}, ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(big, -9223372036854775807LL);
  std::vector<float> all(300);
  rioReadUnf(20, {std::span<float>(all)}, ios);
  EXPECT_EQ(all[299], 75.0f);
}

TEST_F(RioUnits, ReadsRecordsSplitIntoSubrecords) {
  spit("sub.bin", slurp(std::string(LISKAVOR_TEST_DATA_DIR) + "/data/subrecords.bin"));
  open(20, "sub.bin", RioStatus::Old, RioForm::Unformatted);
  std::array<int, 5> five{};
  int ios = -99;
  rioReadUnf(20, {std::span<int>(five)}, ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(five, (std::array<int, 5>{1, 2, 3, 4, 5}));
  int n = 0;
  rioReadUnf(20, {n}, ios);
  EXPECT_EQ(n, 42);
  double x = 0;
  rioReadUnf(20, {x, n}, ios);
  EXPECT_EQ(x, 2.5);
  EXPECT_EQ(n, -7);

  // Backspace steps over whole records, all their sub-records at once.
  rioBackspace(20, ios);
  rioBackspace(20, ios);
  rioBackspace(20, ios);
  EXPECT_EQ(ios, 0);
  five = {};
  rioReadUnf(20, {std::span<int>(five)}, ios);
  EXPECT_EQ(five[4], 5);
}

TEST_F(RioUnits, WritesTheSameBytesAsGfortran) {
  ::unlink("ours.bin");
  open(20, "ours.bin", RioStatus::New, RioForm::Unformatted);
  std::vector<float> r(300);
  for (int i = 0; i < 300; ++i) r[static_cast<std::size_t>(i)] = static_cast<float>(i + 1) / 4.0f;
  int ios = -99;
  rioWriteUnf(20, {7, -2}, ios);
  rioWriteUnf(20, {1.5f, -0.25f, 1.0e10f, 3.4028235e38f, 1.0e-40f}, ios);
  rioWriteUnf(20, {0.1, "WAMIT   "}, ios);
  rioWriteUnf(20, {}, ios);
  rioWriteUnf(20, {-9223372036854775807LL, true}, ios);
  rioWriteUnf(20, {std::span<const float>(r)}, ios);
  ASSERT_EQ(ios, 0);
  rioClose(20, RioDisposition::Keep, ios);
  EXPECT_EQ(slurp("ours.bin"), slurp(fixturePath()));
}

TEST_F(RioUnits, DamagedUnformattedRecordsAreReported) {
  const std::string good = slurp(fixturePath());
  struct Case {
    const char* name;
    std::string bytes;
    int expected;
  };
  std::string badTail = good;
  badTail[12] = 9;  // trailing marker of the first record
  const Case cases[] = {
      {"badtail.bin", badTail, kIoBadUnformattedStructure},
      {"cut.bin", good.substr(0, 10), kIoEndDuringRead},
      {"cutmark.bin", good.substr(0, 2), kIoEndDuringRead},
      {"huge.bin", std::string("\xff\xff\xff\x7f", 4) + "abc", kIoEndDuringRead},
  };
  for (const Case& c : cases) {
    spit(c.name, c.bytes);
    open(20, c.name, RioStatus::Old, RioForm::Unformatted);
    int a = 0, b = 0;
    int ios = 0;
    rioReadUnf(20, {a, b}, ios);
    EXPECT_EQ(ios, c.expected) << c.name;
  }

  // More items than the record holds.
  spit("copy.bin", good);
  open(20, "copy.bin", RioStatus::Old, RioForm::Unformatted);
  int a = 0, b = 0, cc = 0;
  int ios = 0;
  rioReadUnf(20, {a, b, cc}, ios);
  EXPECT_EQ(ios, kIoInputNeedsTooMuchData);
  EXPECT_EQ(a, 7);

  // Formatted transfers on an unformatted unit and the reverse.
  std::string line;
  rioReadLine(20, line, ios);
  EXPECT_EQ(ios, kIoMixedAccess);
  open(21, "text.txt", RioStatus::Unknown);
  rioWriteUnf(21, {1}, ios);
  EXPECT_EQ(ios, kIoMixedAccess);
}

}  // namespace
}  // namespace liskavor
