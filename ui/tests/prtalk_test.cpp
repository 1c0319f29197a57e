// The process-talk channel: framing of entries and events over an
// in-memory transport, the console path, attributes and process lifetime.
#include "ui/prtalk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/messag.h"
#include "ui/databuf.h"
#include "tests/support/process_state.h"

namespace liskavor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A peer whose side is scripted: what it will send is queued in INBOUND,
// what the program wrote is collected in OUTBOUND.
class MemoryTransport : public PrTransport {
 public:
  // Hands out 7, the only connection number that read and write accept, so any call made with
  // another handle transfers nothing. The node and address are joined as text, which lets the
  // fixture see exactly what PrTlkOpen passed on.
  int connect(std::string_view node, int address) override {
    connectedTo = std::string(node) + ":" + std::to_string(address);
    return 7;
  }
  // Here n counts items of the given kind, not bytes, and the result is the number of whole items
  // delivered. With 8 bytes queued and 3 four-byte items asked for, it copies 2 and moves position
  // on by 8. An empty queue gives 0 at once instead of waiting, and that is how the tests show a
  // peer that has fallen silent.
  int read(int connection, char kind, void* data, int n) override {
    if (connection != 7) return 0;
    const std::size_t size = static_cast<std::size_t>(prKindSize(kind));
    const std::size_t available = (inbound.size() - position) / size;
    const std::size_t count = std::min(available, static_cast<std::size_t>(n));
    std::memcpy(data, inbound.data() + position, count * size);
    position += count * size;
    return static_cast<int>(count);
  }
  // Counts in items as read does, and accepts everything on connection 7, so a short write never
  // occurs in these tests. Bytes are appended in call order, which makes outbound a full record of
  // the conversation as the program wrote it.
  int write(int connection, char kind, const void* data, int n) override {
    if (connection != 7) return 0;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    outbound.insert(outbound.end(), bytes, bytes + static_cast<std::size_t>(n * prKindSize(kind)));
    return n;
  }
  // A handle set to 0 means closed. Leaving it unchanged plays a peer that refuses, which
  // PrTlkClose is expected to report as status -8.
  void close(int& connection) override { connection = refuseClose ? connection : 0; }

  Bytes inbound;
  // Index of the next unread byte of inbound. Tests compare it with inbound.size() to prove that
  // the program read all it was sent, so it must go back to 0 whenever inbound is replaced.
  std::size_t position = 0;
  Bytes outbound;
  std::string connectedTo;
  bool refuseClose = false;
};

// Wire pieces written out by hand, in this machine's byte order.
void header(Bytes& out, std::int32_t type, std::int32_t count, const char* key = "") {
  // A header is 40 bytes: the type at offset 0, the count at 4 and the key in the 32 bytes from 8.
  // Starting from zeros and copying at most 31 characters keeps the key's last byte zero whatever
  // its length.
  std::uint8_t h[40] = {};
  std::memcpy(h, &type, 4);
  std::memcpy(h + 4, &count, 4);
  std::memcpy(h + 8, key, std::min<std::size_t>(std::strlen(key), 31));
  out.insert(out.end(), h, h + 40);
}
// An acknowledgement is a header of type 0 without a key. Its count is 0 in answer to a header and
// the number of items taken in answer to values.
void ack(Bytes& out, std::int32_t count = 0) { header(out, 0, count); }
template <class T>
void values(Bytes& out, std::initializer_list<T> list) {
  for (T v : list) {
    std::uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.insert(out.end(), b, b + sizeof(T));
  }
}
// The length is given apart from the text so that the closing zero can be sent too: "ab" with 3
// sends a, b and 0.
void bytes(Bytes& out, const char* text, std::size_t n) { out.insert(out.end(), text, text + n); }

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Joins the module, routine and code of the recorded status into one string, so a single
// comparison checks all three.
std::string statusOrigin() {
  FixedText<40> module;
  FixedText<40> routine;
  MSGSTN(module.span(), routine.span());
  return module.str() + "/" + routine.str() + "/" + std::to_string(MsgStatusCode());
}

// Takes the message lines out until MSGPOP reports a negative length. A length of 0 is an empty
// line and is kept. The lines are gone afterwards, so a test has to collect them in one call.
std::vector<std::string> composedLines() {
  std::vector<std::string> lines;
  FixedText<80> line;
  for (;;) {
    int length = 0;
    MSGPOP(line.span(), length);
    if (length < 0) break;
    lines.push_back(line.str());
  }
  return lines;
}

class PrTalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessState();
    int nstars = 5;
    int mstaru = 2;
    MESSAG(6, nstars, mstaru);
  }
  void TearDown() override { resetProcessState(); }
  // A connected "Parent" over the in-memory transport.
  void connect() {
    // The transport has to be in place before PrTlkOpen, which calls it, and the attributes go to
    // the process PrTlkSet selected. The blanks around the node name are deliberate: connectedTo
    // must come out as "host:4711", without them.
    prTlkSetTransport(&peer_);
    PrTlkSet("Parent");
    PrTlkSetInt("net-address", 4711);
    PrTlkSetText("parent-node", "  host  ");
    PrTlkOpen();
    ASSERT_TRUE(prtalkcom().selected->open);
    ASSERT_EQ(peer_.connectedTo, "host:4711");
  }
  MemoryTransport peer_;
};

TEST_F(PrTalkTest, EntriesAndTheEventTravelAsAcknowledgedHeadersAndValues) {
  connect();
  BfPutInt("Count", 3);
  BfPutTxt("Cmd", "ab");
  const LxTextArray texts = {"x", std::nullopt, ""};
  BfPutTvc("L", 3, texts);
  const double d[] = {0.5, -2.0};
  BfPutDvc("D", 2, d);

  // The transport cannot wait for an answer, so every acknowledgement is queued before the send
  // starts, in the order the program will ask for them.
  Bytes& in = peer_.inbound;
  // A number entry takes two answers: 0 for its header, then the count of values, here 1.
  ack(in), ack(in, 1);                                   // Count
  // A text entry has one level more: its entry header, the header of the text itself, then the
  // bytes. The last answer counts 3 because the closing zero travels with "ab".
  ack(in), ack(in), ack(in, 3);                          // Cmd
  // After the answer to the entry header, "x" takes two answers (0, then 2 bytes), the absent text
  // only one since no bytes follow its header, and the empty text two (0, then 1 byte for its
  // closing zero).
  ack(in), ack(in), ack(in, 2), ack(in), ack(in), ack(in, 1);  // L
  ack(in), ack(in, 2);                                   // D
  ack(in);                                               // the event
  // The entries of the buffer go out first and the event's own header last, so the peer holds the
  // data by the time it learns of the event.
  EXPECT_EQ(PrTlkSendEvent(1, 1), 1);
  EXPECT_EQ(peer_.position, in.size());

  Bytes expected;
  header(expected, 101, 1, "Count");
  values<std::int32_t>(expected, {3});
  header(expected, 107, 1, "Cmd");
  header(expected, 109, 3);
  bytes(expected, "ab", 3);
  header(expected, 108, 3, "L");
  header(expected, 109, 2);
  bytes(expected, "x", 2);
  header(expected, 109, 0);  // an absent text sends no bytes
  header(expected, 109, 1);
  bytes(expected, "", 1);
  header(expected, 106, 2, "D");
  values<double>(expected, {0.5, -2.0});
  // The event is a bare header whose type is the event number and whose count is 0.
  header(expected, 1, 0);
  EXPECT_EQ(peer_.outbound, expected);
}

TEST_F(PrTalkTest, ACommandArrivesWithItsDataAndEachPieceIsAcknowledged) {
  connect();
  Bytes& in = peer_.inbound;
  // The data entries come ahead of the command and are stored while PrTlkReceiveCommand waits for
  // type 201. The text under the key Commandtext is what the call returns.
  header(in, 102, 3, "Ids");
  values<std::int32_t>(in, {4, 5, 6});
  header(in, 103, 1, "Speed");
  values<float>(in, {1.25F});
  header(in, 0, 0);  // a stray status header is not the awaited command
  header(in, 107, 1, "Commandtext");
  // Six bytes are five letters and the closing zero, which is not part of the returned "print".
  header(in, 109, 6);
  bytes(in, "print", 6);
  header(in, 201, 0);

  EXPECT_EQ(PrTlkReceiveCommand("ignored> "), "print");
  EXPECT_EQ(peer_.position, in.size());
  int n = 0;
  std::vector<int> ids;
  BfGetIvc("Ids", 0, 0, n, ids);
  EXPECT_EQ(ids, (std::vector<int>{4, 5, 6}));
  float speed = 0;
  BfGetRea("Speed", speed);
  EXPECT_EQ(speed, 1.25F);
  // Received entries land in the buffer named after the selected process, and that buffer is
  // current afterwards.
  EXPECT_EQ(databufcom().current->name, "Parent");

  Bytes expected;
  // Each header is answered with count 0 and each block of values with the number read, so Ids
  // gives 0 and then 3. The stray header is answered like the others but does not end the wait.
  ack(expected), ack(expected, 3);  // Ids
  ack(expected), ack(expected, 1);  // Speed
  ack(expected);                    // the stray header
  ack(expected), ack(expected), ack(expected, 6);  // Commandtext
  ack(expected);                    // the command
  EXPECT_EQ(peer_.outbound, expected);
}

TEST_F(PrTalkTest, FailedTransfersStoreNothingAndAreRecorded) {
  connect();
  struct Case {
    const char* what;
    Bytes inbound;
    Bytes acks;  // what the program must answer
    const char* status;
  };
  std::vector<Case> cases;
  {
    Case c{"values cut short", {}, {}, "DATABUF PROCESS/PrBufReceiveData/-10"};
    // Three values are announced and only two follow.
    header(c.inbound, 102, 3, "Ids");
    values<std::int32_t>(c.inbound, {4, 5});
    ack(c.acks);
    // A type 1 header in place of an acknowledgement tells the peer that the transfer failed, and
    // its count gives how many values did arrive: 2 of the 3.
    header(c.acks, 1, 2);
    cases.push_back(c);
  }
  {
    // The count a peer announces is bounded before anything is allocated.
    Case c{"count beyond the limit", {}, {}, "DATABUF PROCESS/PrBufReceiveData/-10"};
    // 0x40000000 four-byte values would take 2^32 bytes, a product that wraps to 0 in 32 bits. The
    // header is acknowledged, but no values are asked for and no failure answer for them is sent.
    header(c.inbound, 102, 0x40000000, "Ids");
    ack(c.acks);
    cases.push_back(c);
  }
  {
    Case c{"text without its text header", {}, {}, "DATABUF PROCESS/PrBufReceiveData/-10"};
    header(c.inbound, 107, 1, "Ids");
    // A 107 entry must be followed by a 109 header. The 101 that comes instead is still
    // acknowledged as a header, hence two answers, but the entry is dropped.
    header(c.inbound, 101, 1, "Other");
    ack(c.acks), ack(c.acks);
    cases.push_back(c);
  }
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case may have left, so that a missing "Ids" is the result of this
    // case alone. The connection stays open; only the buffers and the script start afresh.
    databufReset();
    PrTlkSet("Parent");
    peer_.inbound = c.inbound;
    peer_.position = 0;
    peer_.outbound.clear();
    // The peer falls silent after the broken entry.
    EXPECT_EQ(PrTlkReceiveEvent(kPrAnyEvent), kPrAnyEvent);
    EXPECT_EQ(BfFindEntry("Ids"), nullptr);
    // After the broken entry the program goes on to read the next header and finds none. It
    // answers that with a type 1 header of count 0, which follows the case's own answers.
    Bytes acks = c.acks;
    header(acks, 1, 0);  // the header that never came
    EXPECT_EQ(peer_.outbound, acks);
    // The status names PrTlkReceiveEvent, the outer call, as it is recorded after the failure of
    // the entry itself.
    EXPECT_EQ(statusOrigin(), "DATABUF PROCESS/PrTlkReceiveEvent/-10");
    const std::vector<std::string> lines = composedLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Failed to receive event from Parent");
  }
}

TEST_F(PrTalkTest, ADataBufferFailureIsRecordedAgainAsTheChannels) {
  connect();
  // The key already holds an integer, so the text that arrives under the same name cannot be
  // stored. The transfer itself is complete, which is why the event behind it is still received
  // and 0 returned.
  BfPutInt("Name", 1);
  Bytes& in = peer_.inbound;
  header(in, 107, 1, "Name");
  header(in, 109, 2);
  bytes(in, "a", 2);
  header(in, 0, 0);
  EXPECT_EQ(PrTlkReceiveEvent(kPrAnyEvent), 0);
  // The code -202 is kept from the data buffer, while module and routine become those of the
  // channel.
  EXPECT_EQ(statusOrigin(), "DATABUF PROCESS/PrTlkReceiveEvent/-202");
  EXPECT_EQ(composedLines(), (std::vector<std::string>{"Key: Name contains INT data, not TXT data"}));
}

TEST_F(PrTalkTest, AKeyTravelsAsItsFirst31Characters) {
  connect();
  const std::string key40 = "K123456789012345678901234567890123456789";
  BfPutInt(key40, 1);
  ack(peer_.inbound), ack(peer_.inbound, 1);
  PrBufSendData(key40, 101);
  // The checks below read as far as byte 39, so the test must stop here if no full header was
  // written.
  ASSERT_GE(peer_.outbound.size(), 40u);
  // The key starts at offset 8 and can be read as a C string because byte 39, the last of its
  // field, is zero: 40 characters go in and 31 come out.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(peer_.outbound.data() + 8)), key40.substr(0, 31));
  EXPECT_EQ(peer_.outbound[39], 0);
}

TEST_F(PrTalkTest, WithoutAConnectionEventsGoNowhereAndTheBufferIsDumped) {
  PrTlkSet("Parent");
  BfPutInt("Status", 0);
  BfPutTxt("Prompt", "Liskavor>");
  testing::internal::CaptureStdout();
  // The second argument asks for the buffer as well. Without a connection it is printed on
  // standard output and the call returns 0; with that argument 0, as below, nothing is printed.
  EXPECT_EQ(PrTlkSendEvent(0, 1), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "  Status :\n      0\n  Prompt :\n      Liskavor>\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(PrTlkSendEvent(-1, 0), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(MsgStatusCode(), 0);
  // A failed receive gives back the event number that was asked for, so the caller cannot tell it
  // from the result alone.
  EXPECT_EQ(PrTlkReceiveEvent(kPrAnyEvent), kPrAnyEvent);

  // Having no connection leaves the status at 0, whereas having no process selected is an error,
  // -9.
  prtalkReset();
  EXPECT_EQ(PrTlkSendEvent(0, 0), 0);
  EXPECT_EQ(statusOrigin(), "DATABUF PROCESS/PrTlkSendEvent/-9");
  EXPECT_EQ(composedLines(), (std::vector<std::string>{"Cannot send event: 0, no process is selected"}));
}

// A line is never cut into pieces that would run as lines of their own: an
// overlong one comes back as one line, kept to one character past the
// longest accepted, so that the reader can refuse it.
TEST_F(PrTalkTest, ConsoleCommandsComeAsWholeLines) {
  std::FILE* console = std::tmpfile();
  const std::string longLine(1200, 'x');
  std::fputs(("first\n" + longLine + "\nlast").c_str(), console);
  // The same stream is written and then read, and C requires a repositioning between the two.
  std::rewind(console);
  prTlkSetConsole(console);
  PrTlkSet("Parent");

  testing::internal::CaptureStdout();
  // The line end belongs to the returned text. A blank line therefore comes back as a newline and
  // can be told from the end of input, which gives an empty string.
  EXPECT_EQ(PrTlkReceiveCommand("Liskavor> "), "first\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Liskavor> ");
  // Of the 1200 characters 1000 are kept and a newline is added. The other 200 are read and
  // dropped, as the next call shows by returning "last" and not the remaining x's.
  EXPECT_EQ(PrTlkReceiveCommand(""), std::string(1000, 'x') + "\n");
  EXPECT_EQ(PrTlkReceiveCommand(""), "last");
  EXPECT_EQ(PrTlkReceiveCommand(""), "");  // end of input
  std::fclose(console);
}

// Console lines are numbered as a command file's lines are: a blank line
// is a line, and so is a last line without its line end; the end of input
// is none. A refusal names the line last received.
TEST_F(PrTalkTest, ConsoleLinesAreNumbered) {
  std::FILE* console = std::tmpfile();
  std::fputs("first\n\n% comment\nlast", console);
  std::rewind(console);
  prTlkSetConsole(console);
  PrTlkSet("Parent");
  testing::internal::CaptureStdout();
  std::vector<int> numbers;
  // Five calls on four lines: the fifth meets the end of input and sets lastConsoleLine to 0,
  // while consoleLines stays at 4.
  for (int k = 0; k < 5; ++k) {
    PrTlkReceiveCommand("");
    numbers.push_back(prtalkcom().lastConsoleLine);
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 0}));
  EXPECT_EQ(prtalkcom().consoleLines, 4);
  std::fclose(console);
}

TEST_F(PrTalkTest, AttributesMatchByAbbreviationInTheirOrder) {
  PrTlkSet("Parent");
  // "P" also begins parent-node and password. The first match in the attribute order wins, which
  // is program, so the other two must still be absent below.
  PrTlkSetText("P", "  liskavor  ");
  PrTlkSetText("deb", "talk.dbg");
  // Adding "-L" twice, in either case of the attribute name, leaves it once in the list. "arg-a"
  // is short for arg-add, so "x" is added and then taken out again by arg-del. The program name
  // stays first in the list.
  PrTlkSetText("arg-add", "-L");
  PrTlkSetText("ARG-ADD", "-L");
  PrTlkSetText("arg-a", "x");
  PrTlkSetText("arg-del", "x");
  // A text of blanks only leaves the attribute absent, not set to an empty text.
  PrTlkSetText("user", "   ");
  const PrProcess& p = *prtalkcom().selected;
  EXPECT_EQ(p.program, "liskavor");
  EXPECT_FALSE(p.parentNode.has_value());
  EXPECT_FALSE(p.password.has_value());
  EXPECT_FALSE(p.user.has_value());
  EXPECT_EQ(p.debugFile, "talk.dbg");
  // Setting the debug file opens the trace at once, without waiting for the first transfer.
  EXPECT_NE(p.trace, nullptr);
  EXPECT_EQ(p.arguments, (std::vector<std::string>{"liskavor", "-L"}));

  struct Case {
    std::function<void()> op;
    const char* status;
    const char* line;
  };
  const Case cases[] = {
      {[] { PrTlkSetText("colour", "red"); }, "DATABUF PROCESS/PrTlkSetText/-11",
       "There is no text attribute named: colour"},
      {[] { PrTlkSetText(nullptr, "red"); }, "DATABUF PROCESS/PrTlkSetText/-11", "Illegal attribute type: NULL"},
      {[] { PrTlkSetInt("size", 1); }, "DATABUF PROCESS/PrTlkSetInt/-11", "There is no integer attribute named: size"},
  };
  for (const Case& c : cases) {
    MSGSTC();
    c.op();
    EXPECT_EQ(statusOrigin(), c.status);
    EXPECT_EQ(composedLines(), (std::vector<std::string>{c.line}));
  }
}

TEST_F(PrTalkTest, TheTraceFileLogsHeadersAndValues) {
  connect();
  PrTlkSetText("debug-file", "trace.dbg");
  BfPutInt("N", 5);
  // Three answers for one integer and the event: the entry header, its value, the event header.
  ack(peer_.inbound), ack(peer_.inbound, 1), ack(peer_.inbound);
  EXPECT_EQ(PrTlkSendEvent(0, 1), 1);
  PrTlkSetText("debug-file", "");  // closes the trace
  std::string trace = readFile("trace.dbg");
  // Only the lines for headers carry a time, which differs from run to run. Their first ten
  // characters are replaced by a fixed mark and the rest is compared exactly. The line "values of
  // type i" has no "and key" and passes unchanged.
  std::string withoutTimes;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);)
    withoutTimes += (line.size() > 11 && line[10] == ' ' && line.find("values and key") != std::string::npos
                         ? "<t>" + line.substr(10)
                         : line) +
                    "\n";
  EXPECT_EQ(withoutTimes,
            "PrTlkSendEvent start\n"
            "PrBufSendData start\n"
            "<t> Sending:       101 with        1 values and key \"N\"\n"
            "<t> Received:        0 with        0 values and key \"\"\n"
            "       1 values of type i\n"
            "<t> Received:        0 with        1 values and key \"\"\n"
            "PrBufSendData exit\n"
            "PrTlkSendEvent continued\n"
            "<t> Sending:         0 with        0 values and key \"\"\n"
            "<t> Received:        0 with        0 values and key \"\"\n"
            "PrTlkSendEvent exit\n");
}

TEST_F(PrTalkTest, AProcessWithAnOpenConnectionIsNotDeleted) {
  connect();
  // Status -2 and not -1 shows that the process was found in spite of the capitals and kept
  // because it is open.
  PrTlkDelete("PARENT");
  EXPECT_EQ(statusOrigin(), "DATABUF PROCESS/PrTlkDelete/-2");
  EXPECT_EQ(prtalkcom().processes.size(), 1u);

  // A refused close leaves the process open, so the second call can still succeed. Closing it once
  // more then gives -3, for there is no connection left.
  peer_.refuseClose = true;
  PrTlkClose();
  EXPECT_EQ(statusOrigin(), "DATABUF PROCESS/PrTlkClose/-8");
  peer_.refuseClose = false;
  PrTlkClose();
  EXPECT_FALSE(prtalkcom().selected->open);
  PrTlkClose();
  EXPECT_EQ(statusOrigin(), "DATABUF PROCESS/PrTlkClose/-3");

  PrTlkDelete("Parent");
  EXPECT_TRUE(prtalkcom().processes.empty());
  EXPECT_EQ(prtalkcom().selected, nullptr);
  PrTlkDelete("Parent");
  EXPECT_EQ(statusOrigin(), "DATABUF PROCESS/PrTlkDelete/-1");
  // The process's data buffer outlives it.
  EXPECT_NE(BfFindBuffer("Parent"), nullptr);
}

TEST_F(PrTalkTest, TheProgramsOwnTransportReachesNobody) {
  // No transport is set here, so PrTlkOpen uses the program's own. It yields no connection, and
  // closing afterwards gives the same -3 as closing twice.
  PrTlkSet("Parent");
  PrTlkSetInt("NET", 5);
  PrTlkOpen();
  EXPECT_FALSE(prtalkcom().selected->open);
  EXPECT_EQ(prtalkcom().selected->callIdent, 0);
  PrTlkClose();
  EXPECT_EQ(statusOrigin(), "DATABUF PROCESS/PrTlkClose/-3");
}

}  // namespace
}  // namespace liskavor
