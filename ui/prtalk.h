// PrTlk, the process-talk channel: a parent process drives the program in
// line mode. The parent sends each command line; the program answers with a
// status event after each command and an end event when it stops.
//
// The module keeps named peer processes with their attributes and carries
// the entries of the peer's data buffer (the data buffer of the same name)
// and events over a connection. Everything travels as 40-byte headers
// (PrTlkHeader) followed by values, and every header and value block is
// acknowledged by a header from the other side:
//
//   sender                              receiver
//   header {type, n, key}  ------->
//                          <-------     {0, 0} received, {1, 0} not
//   n values of the kind   ------->
//                          <-------     {0, n} all came, {1, got} not
//
// A TXT entry's text, and each text of a TVC entry, goes as a header
// {109, length + 1} (0 for an absent text) and then the bytes with their
// terminator.
//
// The connection is made by a transport (connect, read, write, close). The
// program's own transport connects nobody, so line mode reads its commands
// from the console through PrTlkReceiveCommand, and events are never sent.
//
// Failures are recorded as the message module's last status (module
// "DATABUF PROCESS", severity 2) with their lines composed, not issued.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/lexlib.h"

namespace liskavor {

struct PrTlkHeader {
  std::int32_t type = 0;
  std::int32_t count = 0;  // or a value
  char key[32] = {};       // zero-terminated, at most 31 characters
};
static_assert(sizeof(PrTlkHeader) == 40, "the wire header is 40 bytes");

// Header types.
inline constexpr int kPrAckComplete = 0;   // also the status event "succeeded"
inline constexpr int kPrAckIncomplete = 1; // also the status event "failed"
inline constexpr int kPrDataBase = 100;    // 101..108: data of BfEntryType 1..8
inline constexpr int kPrText = 109;
inline constexpr int kPrCommand = 201;
inline constexpr int kPrEnd = -1;
inline constexpr int kPrAnyEvent = 999;    // also: nothing was received

// Statuses recorded.
inline constexpr int kPrNotFound = -1;
inline constexpr int kPrStillOpen = -2;
inline constexpr int kPrNotOpen = -3;
inline constexpr int kPrNoProcess = -4;
inline constexpr int kPrWontClose = -8;
inline constexpr int kPrSendFailed = -9;
inline constexpr int kPrReceiveFailed = -10;
inline constexpr int kPrBadAttribute = -11;
inline constexpr int kPrNoMemory = -99;

inline constexpr std::string_view kPrModule = "DATABUF PROCESS";

// The most a peer may announce for one entry: values of a vector, bytes of
// a text, texts of a text vector. A larger count is refused before anything
// is allocated.
inline constexpr int kPrMaxReceiveCount = 1 << 20;

// Longest command line read from the console; a longer line arrives in
// pieces.
inline constexpr int kPrMaxConsoleLine = 999;

// The connection. Kinds: 'i' 32-bit integers, 'r' single-precision reals,
// 'd' doubles, 'b' bytes; counts are in elements. Read and write give the
// number of elements transferred.
class PrTransport {
 public:
  virtual ~PrTransport() = default;
  // A connection number above 0, or 0 when no peer was reached.
  virtual int connect(std::string_view node, int address) = 0;
  virtual int read(int connection, char kind, void* data, int n) = 0;
  virtual int write(int connection, char kind, const void* data, int n) = 0;
  // Sets CONNECTION to 0 or below when closed.
  virtual void close(int& connection) = 0;
};

// Bytes per element of a kind; 0 for an unknown kind.
int prKindSize(char kind);

struct PrProcess {
  std::string name;
  MaybeText program;
  MaybeText node;
  MaybeText parentNode;
  MaybeText user;
  MaybeText password;
  std::vector<std::string> arguments;  // the first is PROGRAM once set
  MaybeText modelPrefix;
  MaybeText modelName;
  MaybeText modelStatus;
  int netAddress = 0;
  int attentionIdent = 0;
  bool open = false;
  int processIdent = 0;
  int callIdent = 0;
  MaybeText debugFile;
  std::FILE* trace = nullptr;
  MaybeText commandInputFile;

  ~PrProcess();
};

struct PrTalkCom {
  std::vector<std::unique_ptr<PrProcess>> processes;  // in the order created
  PrProcess* selected = nullptr;
  // The transport in use; the program's own when none is installed.
  PrTransport* transport = nullptr;
  // Console input of line mode; standard input when none.
  std::FILE* console = nullptr;
  // Lines read from the console, counted as the lines of a command file
  // are (blank lines and comments too), and the number of the command line
  // last received when it came from the console (0 when it came from the
  // parent process, or the console ended): a refusal names it.
  int consoleLines = 0;
  int lastConsoleLine = 0;
};

PrTalkCom& prtalkcom();
// No processes, the program's transport, standard input (tests).
void prtalkReset();
// Installs a transport (tests); nullptr brings back the program's own.
void prTlkSetTransport(PrTransport* transport);
// Reads console lines from another stream (tests); nullptr is standard input.
void prTlkSetConsole(std::FILE* console);
// True when the console is no terminal and holds input not yet read: a
// regular file read short of its end, or a pipe or socket with bytes
// waiting (in it or already taken into the stream's buffer). A pipe whose
// writer has written nothing yet counts as empty.
bool prTlkConsoleHoldsInput();

void PrTlkSet(NullableText name);
void PrTlkDelete(NullableText name);
void PrTlkOpen();
void PrTlkClose();
// 1 when the event was sent and acknowledged, else 0.
int PrTlkSendEvent(int event, int withData);
// The event type received; 999 on failure.
int PrTlkReceiveEvent(int awaited);
// The next command line; none when the peer failed.
MaybeText PrTlkReceiveCommand(NullableText prompt);
void PrTlkSetText(NullableText attribute, NullableText value);
void PrTlkSetInt(NullableText attribute, int value);
void PrBufSendData(NullableText key, int dataType);
void PrBufReceiveData(NullableText key, int dataType, int count);

}  // namespace liskavor
