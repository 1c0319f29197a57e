// The package frame: picture code, pictures, devices, errors and stops, the
// command file and buffer device, and the segment store's control path.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "graphics/tests/recording_driver.h"

namespace liskavor {
namespace {

using Words = std::vector<std::int32_t>;

std::int32_t bits(float v) { return realWord(v); }

// Turns six reals into the words that follow a viewport or window command, for exact comparison.
Words sixReals(const std::array<float, 6>& r) {
  Words w;
  for (float v : r) w.push_back(bits(v));
  return w;
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a wrong
// content or size.
std::string readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Copies the four bytes in the machine's own byte order, which also works at an unaligned offset.
// The caller must keep offset + 4 within the string.
std::int32_t wordAt(const std::string& bytes, std::size_t offset) {
  std::int32_t w = 0;
  std::memcpy(&w, bytes.data() + offset, 4);
  return w;
}

class PictureCodeTest : public VorpTest {};

TEST_F(PictureCodeTest, EmittersBuildOneCommandPerBlock) {
  rec.install(90);
  NITDEV(90);
  ASSERT_FALSE(vorpStopped());
  rec.clear();
  const float six[] = {1, 2, 3, 4, 5, 6};
  const float xyz[] = {7, 8, 9};
  const int abc[] = {'A', 'B', 'C'};
  struct Case {
    const char* what;
    std::function<void()> emit;
    Words words;
  };
  // A command word has its class in the low four bits, the sub-code in the next four and a value
  // above: 0xFF48 is class 8, sub-code 4, value 255. Operands put their count there, so six give
  // 0x694, but a point leaves it 0. For text it counts characters, not words: three codes fill two
  // words, the last code in the high byte.
  const Case cases[] = {
      {"attribute", [] { PCATTR(8, 4, 255); }, {0xFF48}},
      {"operands", [&] { PCOPND(4, 9, six, 6); }, {0x694, bits(1), bits(2), bits(3), bits(4), bits(5), bits(6)}},
      {"point: no count in the value", [&] { PCOPND(5, 1, xyz, 3); }, {0x15, bits(7), bits(8), bits(9)}},
      {"text: two codes a word", [&] { PCTEXT(7, 1, abc, 3); }, {0x317, ('A' << 8) | 'B', 'C' << 8}},
      {"one word", [] { PCWORD(10, 5); }, {0x5A}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rec.clear();
    c.emit();
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].operation, kDrvOutput);
    EXPECT_EQ(rec.calls[0].words, c.words);
  }
  // A value field is read unsigned.
  EXPECT_EQ(pcValue(static_cast<std::int32_t>(0xFFFFFF48u)), 0xFFFFFFu);
}

TEST_F(PictureCodeTest, PictureBeginAndEnd) {
  rec.install(90);
  NITDEV(90);
  const float vp[] = {0.1f, 0.9f, 0.2f, 0.6f};
  const float win[] = {-2, 8, 0, 5};
  VPORT(vp);
  WINDW(win);
  rec.clear();
  BGNPIC(1);
  ASSERT_FALSE(vorpStopped());
  // Each axis is sent as size and centre: x from -2 to 8 gives 10 and 3, y from 0 to 5 gives 5 and
  // 2.5, and z is the unit range, 1 and 0.5.
  const Words winReals = sixReals({10, 3, 5, 2.5f, 1, 0.5f});
  // The order matters: viewport, window, the picture-state control, and only then the word that
  // begins the picture.
  ASSERT_EQ(rec.calls.size(), 4u);
  // Viewport x size 0.8 centre 0.5, y size 0.4 centre 0.4, z unit.
  const std::array<float, 6> vpWant = {0.8f, 0.5f, 0.4f, 0.4f, 1, 0.5f};
  ASSERT_EQ(rec.calls[0].words.size(), 7u);
  EXPECT_EQ(rec.calls[0].words[0], 0x694);
  // Compared with a tolerance, since differences such as 0.9f - 0.1f need not give exactly the
  // float nearest 0.8.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(wordReal(rec.calls[0].words[1 + i]), vpWant[i], 1e-6) << i;
  Words w = {0x6B4};
  w.insert(w.end(), winReals.begin(), winReals.end());
  EXPECT_EQ(rec.calls[1].words, w);
  EXPECT_EQ(rec.controls(), std::vector<int>{6 * 256 + 66});
  // The picture number sits in the sub-code field of class 10: picture 1 gives 0x1A, picture 3
  // further down 0x3A, and the end of a picture 0x0A.
  EXPECT_EQ(rec.calls[3].words, Words{0x1A});

  rec.clear();
  ENDPIC();
  ASSERT_EQ(rec.calls.size(), 2u);
  EXPECT_EQ(rec.calls[0].words, Words{0x0A});
  EXPECT_EQ(rec.controls(), std::vector<int>{6 * 256 + 66});
  // The segment store saw the picture end with nothing attached.
  EXPECT_EQ(segstore().lastUsable, -1);
  EXPECT_EQ(segstore().nextFree, -1);
  EXPECT_EQ(segstore().base, 0);
  EXPECT_EQ(segstore().mode, 0);
  // Calls the segment driver directly. ctl[1] is set to 77 first, so the 0 expected afterwards
  // must have been written by SEGDRV.
  vorpdev().ctl[0] = 256 + kCtlEndPicture;
  vorpdev().ctl[1] = 77;
  SEGDRV(kDrvControl);
  EXPECT_EQ(vorpdev().ctl[1], 0);

  // Ending a picture that is not open is reported once, then refused quietly.
  printed();
  rec.clear();
  // err[4] holds the number of the latest call, so the next one will be reported with one more.
  const int call = vorpcom().err[4] + 1;
  ENDPIC();
  EXPECT_EQ(printed(), shortReport(8, 2, call, 61, 0, 0));
  ENDPIC();
  EXPECT_EQ(printed(), "");
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_FALSE(vorpStopped());

  // A picture begun inside another ends that one first (error 7).
  BGNPIC(2);
  rec.clear();
  BGNPIC(3);
  EXPECT_NE(printed().find(" **VORP ERROR             7"), std::string::npos);
  // The old picture's end, then the new picture with its viewport and window.
  const Words again = rec.outputWords();
  // One end word, seven words each for viewport and window, and one begin word make 16.
  ASSERT_EQ(again.size(), 16u);
  EXPECT_EQ(again.front(), 0x0A);
  EXPECT_EQ(again[1], 0x694);
  EXPECT_EQ(again[8], 0x6B4);
  EXPECT_EQ(again.back(), 0x3A);
}

class DeviceTest : public VorpTest {};

TEST_F(DeviceTest, UnlinkedDriverStopsTheCallNotTheProcess) {
  NITDEV(55);
  EXPECT_TRUE(vorpStopped());
  // The driver's own message comes first, then the error report, both in the same output.
  EXPECT_EQ(printed(), " TD22-Driver not impl. or at least not loaded          0\n" + shortReport(13, 3, 1, 1, 1, 55));
  // The package starts again from scratch and the next device opens.
  rec.install(90);
  NITDEV(90);
  EXPECT_FALSE(vorpStopped());
  EXPECT_EQ(vorpdev().deviceNumber, 90);
  EXPECT_EQ(vorpcom().err[4], 1);
  // Only the type counts: 190 is device 90 again.
  NITDEV(190);
  EXPECT_TRUE(vorpStopped());
  // The device is recognised by its type, 90, but the report shows the whole number that was
  // passed, 190.
  EXPECT_EQ(printed(), shortReport(13, 3, 2, 1, 1, 190));
}

TEST_F(DeviceTest, ShutdownAndSeriousErrorsReleaseEveryDevice) {
  rec.install(90);
  rec.install(35, {0, 0, 0});
  NITDEV(90);
  // The last two digits are the type, so 335 opens the recorder installed for type 35.
  NITDEV(335);
  ASSERT_FALSE(vorpStopped());
  EXPECT_EQ(vorpdev().capability[1][3], 127);
  rec.clear();
  SHUTDN();
  // Devices are closed one after the other in the order of their slots. Each is first sent 0xFF48,
  // class 8, sub-code 4, value 255, and then released.
  const std::vector<std::pair<int, int>> order = {{90, kDrvOutput}, {90, kDrvRelease}, {35, kDrvOutput}, {35, kDrvRelease}};
  ASSERT_EQ(rec.calls.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(rec.calls[i].type, order[i].first) << i;
    EXPECT_EQ(rec.calls[i].operation, order[i].second) << i;
    if (order[i].second == kDrvOutput) {
      EXPECT_EQ(rec.calls[i].words, Words{0xFF48});
    }
  }
  EXPECT_EQ(vorpcom().currentDevice, 0);

  NITDEV(90);
  NITDEV(35);
  BGNPIC(4);
  rec.clear();
  printed();
  // An argument MODTRN refuses with severity 3, used here to force a stop while two devices and a
  // picture are open. It is call 4 because SHUTDN restarted the count.
  MODTRN(2);
  EXPECT_TRUE(vorpStopped());
  EXPECT_EQ(printed(), shortReport(11, 3, 4, 23, 1, 2));
  // Update (the picture was open), end of picture, then clear and release
  // of each device in slot order.
  EXPECT_EQ(rec.controls(), std::vector<int>{kCtlUpdate});
  EXPECT_EQ(rec.outputWords(), (Words{0x0A, 0xFF48, 0xFF48}));
  int releases = 0;
  for (const RecordedCall& c : rec.calls) releases += c.operation == kDrvRelease;
  EXPECT_EQ(releases, 2);
  // Nothing is open any more, and the next call works on a fresh package.
  EXPECT_EQ(vorpdev().deviceSlot, (std::array<int, 4>{}));
  int answer = 0;
  INQDRV(90, answer);
  EXPECT_FALSE(vorpStopped());
  // INQDRV itself is the first call counted after the stop.
  EXPECT_EQ(vorpcom().err[4], 1);
}

TEST_F(DeviceTest, ASavedDeviceComesBackAfterAStopWithItsDriverRecord) {
  rec.install(90);
  rec.install(35, {0, 0, 0});
  // Stands for the state a driver keeps outside the package. The keeper gives vorpSaveDevice and
  // vorpRestoreDevice access to it; without one, a device cannot be saved.
  struct Record {
    int pages = 0;
  } record;
  ASSERT_TRUE(vorpInstallDriverKeeper(90, vorpKeeperOf(record)));
  // The order fixes the slots: 35 takes index 0 and 90 index 1. That is why slot 1 is checked
  // after the restore, and why the current device, counted from 1, is then 2.
  NITDEV(35);
  NITDEV(90);
  ASSERT_FALSE(vorpStopped());
  record.pages = 2;
  // Differs from the identity, so a transformation that was really restored can be told from a
  // fresh one.
  const std::array<float, 16> turned = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  TRAN(turned);
  const VorpSaved saved = vorpSaveDevice(90);
  ASSERT_TRUE(saved.valid);
  EXPECT_FALSE(vorpSaveDevice(35).valid) << "a driver without a keeper";
  EXPECT_FALSE(vorpSaveDevice(87).valid) << "a device that is not open";

  // A drawing goes on, and a serious error releases both devices.
  record.pages = 3;
  // Record and matrix are both changed after the save, so the values found later can only come
  // from the saved copy.
  IDNMAT(vorpcom().ctm);
  MODTRN(2);
  ASSERT_TRUE(vorpStopped());
  ASSERT_EQ(vorpdev().deviceSlot, (std::array<int, 4>{}));

  // The restore also ends the stopped state: the device can be drawn on without a new NITDEV, as
  // the attribute sent below shows.
  ASSERT_TRUE(vorpRestoreDevice(saved));
  EXPECT_FALSE(vorpStopped());
  EXPECT_EQ(record.pages, 2);
  EXPECT_EQ(vorpcom().ctm, turned);
  // The device is open in its slot again and current; the other stays
  // released.
  EXPECT_EQ(vorpdev().deviceSlot[1], saved.device.deviceSlot[1]);
  EXPECT_EQ(vorpdev().deviceSlot[0], 0);
  EXPECT_EQ(vorpcom().currentDevice, 2);
  EXPECT_EQ(vorpdev().deviceNumber, 90);
  rec.clear();
  PCATTR(8, 4, 0);
  ASSERT_EQ(rec.calls.size(), 1U);
  EXPECT_EQ(rec.calls[0].type, 90);

  // Its slot taken by another device since: nothing is put back.
  SHUTDN();
  rec.install(93);
  // Opened first so that 93 lands at index 1, the slot the saved device needs.
  NITDEV(35);
  NITDEV(93);
  ASSERT_FALSE(vorpStopped());
  // A refused restore must leave everything alone, so 7 has to survive in the record as well as
  // the slots.
  record.pages = 7;
  const auto slots = vorpdev().deviceSlot;
  EXPECT_FALSE(vorpRestoreDevice(saved));
  EXPECT_EQ(record.pages, 7);
  EXPECT_EQ(vorpdev().deviceSlot, slots);
}

TEST_F(DeviceTest, DriverProbeAndDeviceLists) {
  struct Case {
    int type;
    int answer;
  };
  // Present: the core's own and installed drivers; -1 stubs (also a real
  // driver not installed); -2 no slot.
  rec.install(90);
  const Case cases[] = {{13, -1}, {7, -2}, {0, 1}, {1, 1}, {8, 1}, {90, 1}, {93, -1}, {72, -1}};
  for (const Case& c : cases) {
    int answer = 0;
    INQDRV(c.type, answer);
    EXPECT_EQ(answer, c.answer) << c.type;
  }
  EXPECT_EQ(printed(), "");
  // The recorder returns before storing a block whose first word is 0, the form of the probe. An
  // empty list therefore means that nothing else was sent.
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(DeviceTest, OptionsAndFileNames) {
  const int values[] = {5, 6, 7, 8};
  NITOPT(values, 0);  // the first call initialises the package
  // Fills the options with a marker value to show how far NITOPT reaches: it stores the three
  // given, clears the rest of the first ten and leaves index 10 at 9.
  vorpdev().intOpt.fill(9);
  NITOPT(values, 3);
  EXPECT_EQ(vorpdev().intOpt[2], 7);
  EXPECT_EQ(vorpdev().intOpt[3], 0);
  EXPECT_EQ(vorpdev().intOpt[9], 0);
  EXPECT_EQ(vorpdev().intOpt[10], 9);
  const int one[] = {42};
  const float none[] = {0};
  const std::string_view names[] = {"title   "};
  // A negative count addresses a single option: -14 sets the fourteenth, index 13, and the others
  // keep their values. The name is stored with length 5, without its trailing blanks.
  DEVOPT(one, -14, none, 0, names, 1);
  EXPECT_EQ(vorpdev().intOpt[13], 42);
  EXPECT_EQ(vorpdev().intOpt[0], 5);
  EXPECT_EQ(vorpdev().nameLen[0], 5);

  std::filesystem::create_directories("a b");
  std::remove("a b/c d.PS");
  std::remove("a b/c d.PS.bak");
  std::ofstream("a b/c d.PS") << "old";
  // Blanks inside a name are kept and trailing ones dropped. An existing file is moved to the same
  // name with .bak before the new one is created. The answer is an open descriptor that the caller
  // must close.
  const int fd = NITTTY(90, "a b/c d.PS   ");
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_TRUE(std::filesystem::exists("a b/c d.PS"));
  EXPECT_EQ(readFile("a b/c d.PS.bak"), "old");
  const std::string longName(120, 'n');
  const int fd2 = NITTTY(90, longName);
  ASSERT_GE(fd2, 0);
  ::close(fd2);
  EXPECT_TRUE(std::filesystem::exists(longName));
  std::remove(longName.c_str());
  // A name that starts with a blank is refused.
  EXPECT_EQ(NITTTY(90, " x.ps"), -1);
  // For type 8 the answer is 99 and not a descriptor, so there is nothing to close. The name is
  // only kept, for NITDEV to open later, and may have at most 40 characters; the type 90 name of
  // 120 above was accepted.
  EXPECT_EQ(NITTTY(8, "cmd.vk  "), 99);
  EXPECT_EQ(vorpdev().nameOpt[0].str(), "cmd.vk");
  printed();
  EXPECT_EQ(NITTTY(8, std::string(41, 'c')), -1);
  EXPECT_NE(printed().find("longer than 40"), std::string::npos);
  // A device node is opened but never moved aside.
  const int null = NITTTY(90, "/dev/null");
  EXPECT_GE(null, 0);
  ::close(null);
  EXPECT_TRUE(std::filesystem::exists("/dev/null"));
}

class CommandFileTest : public VorpTest {};

TEST_F(CommandFileTest, RecordsOfWordsFramedForReplay) {
  std::remove("pic.vk");
  ASSERT_EQ(NITTTY(8, "pic.vk"), 99);
  NITDEV(8);
  ASSERT_FALSE(vorpStopped());
  BGNPIC(1);
  const float xyz[] = {1.5f, 2.5f, 3.5f};
  // Sent with three coordinates, but the file gets 0x415 and only x and y, so this move takes
  // three words there instead of four.
  PCOPND(5, 1, xyz, 3);
  // 300 words after the header: begin (1), the move (3 in the file), a
  // move already flagged as plane (3), 291 pen words, end (1) and the final
  // clear (1).
  vorpdev().out[1] = 3;
  vorpdev().out[2] = 0x415;
  vorpdev().out[3] = bits(4.0f);
  vorpdev().out[4] = bits(5.0f);
  PCSEND();
  // The remainder keeps the pen value within 0..255. The number of calls is chosen so that the
  // words run over into a second record.
  for (int k = 0; k < 291; ++k) PCATTR(8, 1, k % 256);
  ENDPIC();
  RLSDEV(8);
  ASSERT_FALSE(vorpStopped());
  const std::string f = readFile("pic.vk");
  // A record is 280 words, 1120 bytes, with its length in four bytes before and after it, 1128 in
  // all. Its first word is the tag NOVK, which leaves 279 for picture code.
  ASSERT_EQ(f.size(), 2u * (1120 + 8));
  for (std::size_t rec0 : {0u, 1128u}) {
    EXPECT_EQ(wordAt(f, rec0), 1120);
    EXPECT_EQ(wordAt(f, rec0 + 1124), 1120);
    EXPECT_EQ(f.substr(rec0 + 4, 4), "NOVK");
  }
  auto word = [&](int record, int position) {  // position 1..280
    // Positions count from 1, as in the record: the added 4 skips the leading length, so position
    // 1 is the tag.
    return wordAt(f, static_cast<std::size_t>(record) * 1128 + 4 + static_cast<std::size_t>(position - 1) * 4);
  };
  EXPECT_EQ(word(0, 2), 0x1A);
  EXPECT_EQ(word(0, 3), 0x415);
  EXPECT_EQ(word(0, 4), bits(1.5f));
  EXPECT_EQ(word(0, 5), bits(2.5f));
  EXPECT_EQ(word(0, 6), 0x415);
  EXPECT_EQ(word(0, 7), bits(4.0f));
  EXPECT_EQ(word(0, 8), bits(5.0f));
  EXPECT_EQ(word(0, 9), 0x18);  // pen word, value 0
  // Words 2..280 of record 1 hold 279 words; record 2 holds the last 21.
  const int total = 300;
  const int inSecond = total - 279;
  // The last 21 words fill positions 2 to 22, so the end of the picture is at 21 and the final
  // clear at 22.
  EXPECT_EQ(word(1, 1 + inSecond - 1), 0x0A);
  EXPECT_EQ(word(1, 1 + inSecond), 0xFF48);
  // The record buffer is not cleared between records: behind the last word, the second record
  // still carries what the first had at the same positions.
  for (int p = 2 + inSecond; p <= 280; ++p) ASSERT_EQ(word(1, p), word(0, p)) << p;
}

TEST_F(CommandFileTest, OpenWithoutNameFails) {
  NITDEV(8);
  EXPECT_TRUE(vorpStopped());
  EXPECT_EQ(printed(), " Error when opening file          0\n" + shortReport(13, 3, 1, 1, 1, 8));
}

TEST(BufferDeviceTest, RepeatedCoordinatesAreFlaggedNotStored) {
  // This test does not use the VorpTest fixture, so it resets the package itself, here and at the
  // end.
  vorpReset();
  std::array<std::int32_t, 64> memory{};
  drvbufAttach(memory);
  VorpDeviceState& d = vorpdev();
  d.ctl[0] = kCtlOpen;
  DRVBUF(kDrvControl);
  EXPECT_EQ((std::array<int, 3>{d.ctl[4], d.ctl[5], d.ctl[6]}), (std::array<int, 3>{1, 0, 1}));
  d.ctl = {};
  d.ctl[0] = 6 * 256 + kCtlPictureState;
  d.ctl[2] = 64;  // room
  d.ctl[4] = 1;   // mode
  d.ctl[5] = 1;   // memory attached
  DRVBUF(kDrvControl);
  // Hands one block straight to the driver, past the package. The status word is set to 0 first,
  // and the driver must leave it so.
  auto send = [&](Words w) {
    d.out[0] = 0;
    d.out[1] = static_cast<std::int32_t>(w.size());
    std::copy(w.begin(), w.end(), d.out.begin() + 2);
    DRVBUF(kDrvOutput);
    EXPECT_EQ(d.out[0], 0);
  };
  send({0x15, bits(1), bits(2), bits(3)});
  send({0x15, bits(1), bits(2), bits(3)});
  send({0x35, bits(1), bits(7), bits(3)});
  send({0x0A});
  // The value field flags coordinates equal to the last position: 1 for x, 2 for y, 4 for z. The
  // repeated move becomes 0x715 with no coordinates. The draw changes only y, so it is 0x535
  // followed by the 7 alone. That makes 4 + 1 + 2 = 7 words, the count the driver answers at the
  // end; the 0x0A adds nothing to it.
  const Words want = {0x15, bits(1), bits(2), bits(3), 0x715, 0x535, bits(7)};
  EXPECT_EQ(Words(memory.begin(), memory.begin() + 7), want);
  d.ctl[0] = kCtlEndPicture;
  DRVBUF(kDrvControl);
  EXPECT_EQ(d.ctl[1], 7);
  // Detaches the array before it goes out of scope, so the driver is not left with memory that no
  // longer exists.
  drvbufAttach({});
  vorpReset();
}

TEST_F(DeviceTest, LongReportFromTheBuiltInTable) {
  EXPECT_EQ(vorpErrorTexts().size(), 127u);
  for (std::string_view r : vorpErrorTexts()) EXPECT_EQ(r.size(), 63u) << r;
  rec.install(90);
  NITDEV(90);
  // Selects the long report, which takes its text from the table and names the routine, in place
  // of the seven short lines.
  vorpcom().reportMode = 1;
  printed();
  // Opening a device that is already open is refused, which provides the error to report.
  NITDEV(90);
  const std::string want =
      " \n"
      "  ****************************\n"
      "  *** VORP-F Error message ***\n"
      "  ****************************\n"
      " \n"
      "  ** Illegal device number, unknown or not usable\n"
      " \n"
      "  * Routine giving error : NITDEV\n"
      "  * Severity code        :     3\n"
      "  * Call no.             :     2\n"
      "  * Argument no.         :     1\n"
      "  * Value of argument    :    90\n"
      "  * VORP-F version       :  9408\n"
      " \n";
  EXPECT_EQ(printed(), want);
}

}  // namespace
}  // namespace liskavor
