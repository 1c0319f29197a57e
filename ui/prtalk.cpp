// The process-talk channel: peer processes, the framing of data buffer
// entries and events in 40-byte headers, and the console path of line mode.
#include "ui/prtalk.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <new>

#include "foundation/messag.h"
#include "ui/databuf.h"

namespace liskavor {

namespace {

// The program's transport: no peer is ever reached.
class ProgramTransport final : public PrTransport {
 public:
  // An ident of 0 means no connection: PrTlkOpen marks a process open only for an ident above 0,
  // so with this transport a connect attempt leaves it closed.
  int connect(std::string_view, int) override { return 0; }
  // Reading or writing 0 elements falls short of what the framing asks for, so each transfer
  // counts as failed.
  int read(int, char, void*, int) override { return 0; }
  int write(int, char, const void*, int) override { return 0; }
  // PrTlkClose takes an ident of 0 or below after this call as closed.
  void close(int& connection) override { connection = 0; }
};

// Stateless: holding it here shares nothing between callers.
ProgramTransport gProgramTransport;
PrTalkCom gPrTalk;

// Looked up again for each transfer, so a transport set by prTlkSetTransport takes effect at once,
// also for processes that already exist.
PrTransport& transport() { return gPrTalk.transport != nullptr ? *gPrTalk.transport : gProgramTransport; }


std::string str(std::string_view text) { return std::string(text); }

// The line is put before the status is set, the order in which the data-buffer module records its
// failures too.
void fail(std::string_view routine, int code, const std::string& line) {
  MsgPut(line);
  MsgSetStatus(kPrModule, routine, code, kMsgStatusError);
}

// Judged by the ident, not by the open flag: an ident set through the CALL-IDENT attribute counts
// without PrTlkOpen having run.
bool connected(const PrProcess* p) { return p != nullptr && p->callIdent > 0; }

// On the wire a data type is kPrDataBase plus the BfEntryType, so kPrDataBase + 7 is looked up as
// type 7, a text.
std::string typeTextOf(int dataType) { return BfTypeName(dataType - kPrDataBase).value_or("???"); }

// ---- Trace file --------------------------------------------------------------

void trace(const PrProcess& p, std::string_view line) {
  if (p.trace == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), p.trace);
  std::fputc('\n', p.trace);
  // Flushed line by line, so the trace shows the last step reached even while the next read
  // blocks.
  std::fflush(p.trace);
}

// A null header stands for a read that did not deliver a whole header.
void traceHeader(const PrProcess& p, bool sending, const PrTlkHeader* header) {
  if (p.trace == nullptr) return;
  std::fprintf(p.trace, "%10d ", static_cast<int>(std::time(nullptr)));
  std::fputs(sending ? "Sending:  " : "Received: ", p.trace);
  if (header == nullptr)
    std::fputs("Undefined header\n", p.trace);
  else
    std::fprintf(p.trace, "%8d with %8d values and key \"%s\"\n", header->type, header->count, header->key);
  std::fflush(p.trace);
}

void traceValues(const PrProcess& p, int count, char kind) {
  if (p.trace == nullptr) return;
  std::fprintf(p.trace, "%8d values of type %c\n", count, kind);
  std::fflush(p.trace);
}

// ---- Framing -------------------------------------------------------------------

PrTlkHeader makeHeader(int type, int count, std::string_view key = {}) {
  PrTlkHeader header;
  header.type = type;
  header.count = count;
  // The last byte of the key field is kept free for the terminator; a longer key travels cut.
  const std::size_t n = std::min<std::size_t>(key.size(), sizeof header.key - 1);
  // An empty view may have a null data pointer, which memcpy must not be given even for 0 bytes.
  if (n > 0) std::memcpy(header.key, key.data(), n);
  return header;
}

bool writeHeader(const PrProcess& p, const PrTlkHeader& header) {
  const int n = transport().write(p.callIdent, 'b', &header, static_cast<int>(sizeof header));
  // Traced whether or not the write succeeded; only the return value tells if the whole header
  // went out.
  traceHeader(p, true, &header);
  return n == static_cast<int>(sizeof header);
}

bool readHeader(const PrProcess& p, PrTlkHeader& header) {
  // Cleared first, so that a short read cannot leave parts of an earlier header behind.
  header = PrTlkHeader();
  const int n = transport().read(p.callIdent, 'b', &header, static_cast<int>(sizeof header));
  // The peer's key need not be terminated.
  header.key[sizeof header.key - 1] = '\0';
  const bool whole = n == static_cast<int>(sizeof header);
  traceHeader(p, false, whole ? &header : nullptr);
  return whole;
}

// The acknowledgement must repeat the count expected: 0 after a header, N after N values. After 5
// values, "complete" with 5 passes; "incomplete" with 3, or "complete" with 0, fails.
bool awaitAck(const PrProcess& p, int expected) {
  PrTlkHeader ack;
  return readHeader(p, ack) && ack.type == kPrAckComplete && ack.count == expected;
}

bool sendAck(const PrProcess& p, bool complete, int count) {
  return writeHeader(p, makeHeader(complete ? kPrAckComplete : kPrAckIncomplete, count));
}

// A header and the peer's acknowledgement of it.
bool sendHeader(const PrProcess& p, const PrTlkHeader& header) { return writeHeader(p, header) && awaitAck(p, 0); }

bool receiveHeader(const PrProcess& p, PrTlkHeader& header) {
  if (!readHeader(p, header)) {
    // A failed read is answered too, because the sender waits in awaitAck for a reply.
    sendAck(p, false, 0);
    return false;
  }
  // This confirms only that the header arrived. The caller checks type and count afterwards, so a
  // header it then rejects has already been acknowledged as complete.
  return sendAck(p, true, 0);
}

// N elements and the peer's acknowledgement of all of them.
bool sendValues(const PrProcess& p, char kind, const void* data, int n) {
  traceValues(p, n, kind);
  // The acknowledgement is awaited only when all N elements were written; after a short write the
  // function returns without reading.
  return transport().write(p.callIdent, kind, data, n) == n && awaitAck(p, n);
}

// Reads N elements and acknowledges what came; true when all came and the
// acknowledgement went out.
bool receiveValues(const PrProcess& p, char kind, void* data, int n) {
  const int got = transport().read(p.callIdent, kind, data, n);
  traceValues(p, got, kind);
  const bool all = got == n;
  // The acknowledgement stands before the test of "all" on purpose: the other way round, a short
  // read would send no reply and leave the peer waiting.
  return sendAck(p, all, all ? n : got) && all;
}

bool sendText(const PrProcess& p, const MaybeText& text) {
  // The terminator is counted, which keeps an absent text apart from an empty one: absent gives 0,
  // "" gives 1, "abc" gives 4.
  const int length = text ? static_cast<int>(text->size()) + 1 : 0;
  if (!sendHeader(p, makeHeader(kPrText, length))) return false;
  // For length 0 the header is the whole message, and receiveText likewise reads nothing more.
  return length == 0 || sendValues(p, 'b', text->c_str(), length);
}

// One text announced by a text header; false on any failure. Memory that
// cannot hold the text is recorded as -99 and flagged in NOMEMORY.
bool receiveText(const PrProcess& p, MaybeText& text, bool& noMemory) {
  text.reset();
  PrTlkHeader header;
  if (!receiveHeader(p, header) || header.type != kPrText) return false;
  const int length = header.count;
  if (length == 0) return true;
  // The length comes from the peer, so it is bounded before memory is allocated for it.
  if (length < 0 || length > kPrMaxReceiveCount) return false;
  std::string bytes;
  try {
    bytes.assign(static_cast<std::size_t>(length), '\0');
  } catch (const std::bad_alloc&) {
    fail("PrBufReceiveData", kPrNoMemory, "Cannot allocate character text");
    // The flag keeps PrBufReceiveData from recording its general receive failure over this more
    // exact one.
    noMemory = true;
    return false;
  }
  if (!receiveValues(p, 'b', bytes.data(), length)) return false;
  // Cuts at the first zero byte: "abc" arrives as 4 bytes, find gives 3, and 3 remain. Without any
  // zero byte find gives npos, and min keeps the full size.
  bytes.resize(std::min(bytes.size(), bytes.find('\0')));
  text = std::move(bytes);
  return true;
}

// A data-buffer failure is recorded again as the channel's own.
void recordAgain(std::string_view routine) {
  // Only a failure whose status names the DATABUF module is translated; one the channel recorded
  // itself stays as it is. The module field is trimmed before it is compared.
  if (!MsgStatusNotOk() || ftTrimmed(msgcom().statusModule.view()) != kBfModule) return;
  const int code = MsgStatusCode();
  // Memory failure keeps a code of its own instead of being shifted like the others.
  if (code == kBfNoMemory) {
    MsgPut("Out of memory in:");
    MsgAppendText(1, routine);
    MsgSetStatus(kPrModule, routine, kPrNoMemory, kMsgStatusError);
    return;
  }
  // The shift keeps the data buffer's codes apart: -1 (no entry) becomes -201, -11 (file error)
  // becomes -211.
  MsgSetStatus(kPrModule, routine, code - 200, kMsgStatusError);
}

// Names match without regard to case. The process is owned through a unique_ptr, so the pointer
// returned stays valid when the list grows, and until the process is deleted or the channel is
// reset.
PrProcess* findProcess(std::string_view name) {
  for (const auto& p : gPrTalk.processes)
    if (LxStrEqualNoCase(p->name, name)) return p.get();
  return nullptr;
}

template <class T>
bool sendNumbers(const PrProcess& p, std::string_view key, int n, char kind,
                 int (*get)(std::string_view, int, int, int&, std::vector<T>&)) {
  std::vector<T> values;
  int count = 0;
  // A maximum of 0 sets no limit, so the entry is fetched whole from index 0. Fewer than N values
  // must be refused, because sendValues reads N elements from the vector's memory.
  if (get(key, 0, 0, count, values) != kBfOk || count < n) return false;
  return sendValues(p, kind, values.data(), n);
}

template <class T>
bool receiveNumbers(const PrProcess& p, std::string_view key, int type, int count, char kind, const char* name,
                    int (*putOne)(std::string_view, T), int (*putVector)(std::string_view, int, std::span<const T>),
                    bool& noMemory) {
  std::vector<T> values;
  try {
    values.resize(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    fail("PrBufReceiveData", kPrNoMemory, bfFormatted("Cannot allocate %s vector of %d values", name, count));
    noMemory = true;
    return false;
  }
  // Nothing is stored unless all values came, so a broken transfer leaves the entry's earlier
  // value in place.
  if (!receiveValues(p, kind, values.data(), count)) return false;
  // Odd types are scalars (1, 3, 5), even ones vectors (2, 4, 6). The first element exists because
  // PrBufReceiveData returns early for a count of 0 or less.
  if (type % 2 == 1)
    putOne(key, values[0]);
  else
    putVector(key, count, values);
  return true;
}

}  // namespace

// Bytes per element for a transport, whose counts are in elements. The sizes must agree with the
// int, float and double arrays passed by sendNumbers and receiveNumbers; an unknown kind gives 0.
int prKindSize(char kind) {
  switch (kind) {
    case 'i': return 4;
    case 'r': return 4;
    case 'd': return 8;
    case 'b': return 1;
    default: return 0;
  }
}

// Deleting a process or resetting the channel closes its trace file this way.
PrProcess::~PrProcess() {
  if (trace != nullptr) std::fclose(trace);
}

PrTalkCom& prtalkcom() { return gPrTalk; }

// Destroys all processes, so pointers to them obtained earlier must not be used afterwards.
void prtalkReset() { gPrTalk = PrTalkCom(); }

// Only the pointer is kept, so the transport must outlive its use here; null returns to the
// program's own.
void prTlkSetTransport(PrTransport* t) { gPrTalk.transport = t; }

void prTlkSetConsole(std::FILE* console) { gPrTalk.console = console; }

// Tells whether redirected input has something left, without reading or waiting. A terminal, and a
// device that is neither file, pipe nor socket, answers false.
bool prTlkConsoleHoldsInput() {
  std::FILE* in = gPrTalk.console != nullptr ? gPrTalk.console : stdin;
  const int fd = ::fileno(in);
  struct stat info {};
  if (fd < 0 || ::isatty(fd) != 0 || ::fstat(fd, &info) != 0) return false;
  if (S_ISREG(info.st_mode)) {
    // The stream's position counts what its buffer holds as unread.
    const long at = std::ftell(in);
    // At position 120 of a 300-byte file input is left, at 300 none; ftell gives -1 when it fails.
    return at >= 0 && at < info.st_size;
  }
  if (!S_ISFIFO(info.st_mode) && !S_ISSOCK(info.st_mode)) return false;
#ifdef __GLIBC__
  // The stream may already have taken bytes out of the pipe into its own buffer, where poll cannot
  // see them, so the buffer is checked first. The two fields are glibc's, hence the condition.
  if (in->_IO_read_ptr < in->_IO_read_end) return true;
#endif
  pollfd wait{fd, POLLIN, 0};
  int waiting = 0;
  // At the end of its input a descriptor may also be reported readable, so the number of waiting
  // bytes decides.
  return ::poll(&wait, 1, 0) == 1 && (wait.revents & POLLIN) != 0 && ::ioctl(fd, FIONREAD, &waiting) == 0 &&
         waiting > 0;
}

// ---- Processes -----------------------------------------------------------------

void PrTlkSet(NullableText name) {
  if (name.null()) return;
  MSGSTC();
  PrProcess* p = findProcess(name.view());
  if (p == nullptr) {
    try {
      auto created = std::make_unique<PrProcess>();
      created->name = str(name.view());
      gPrTalk.processes.push_back(std::move(created));
      p = gPrTalk.processes.back().get();
    } catch (const std::bad_alloc&) {
      MsgPut("Cannot create process:");
      MsgAppendText(1, name);
      MsgSetStatus(kPrModule, "PrTlkSet", kPrNoMemory, kMsgStatusError);
      // The process selected before stays selected when the new one cannot be created.
      return;
    }
  }
  gPrTalk.selected = p;
  // The send and receive routines work on whichever buffer is current, so the process's buffer
  // must become current with it. Selecting another buffer later makes that one the source and
  // target of the transfers.
  BfSelectBuffer(name.view());
  recordAgain("PrTlkSelect");
}

void PrTlkDelete(NullableText name) {
  const std::string shown = name.null() ? std::string("NULL") : str(name.view());
  PrProcess* p = name.null() ? nullptr : findProcess(name.view());
  if (p == nullptr) {
    fail("PrTlkDelete", kPrNotFound, bfFormatted("Cannot delete process %s, it does not exist", shown.c_str()));
    return;
  }
  if (p->open) {
    fail("PrTlkDelete", kPrStillOpen, bfFormatted("Cannot delete process %s, it has an open connection", shown.c_str()));
    return;
  }
  // The selection must be dropped before the process is destroyed, or it would point to freed
  // memory. The data buffer of that name is not removed.
  if (gPrTalk.selected == p) gPrTalk.selected = nullptr;
  std::erase_if(gPrTalk.processes, [&](const std::unique_ptr<PrProcess>& q) { return q.get() == p; });
}

void PrTlkOpen() {
  PrProcess* p = gPrTalk.selected;
  if (p == nullptr) return;
  // No failure is recorded here; the caller sees it from the open flag. Without a positive net
  // address no connection is tried, and an ident set beforehand is enough to mark the process
  // open.
  if (p->netAddress > 0) p->callIdent = transport().connect(p->parentNode.value_or(""), p->netAddress);
  if (p->callIdent > 0) p->open = true;
}

void PrTlkClose() {
  PrProcess* p = gPrTalk.selected;
  if (p == nullptr) {
    fail("PrTlkClose", kPrNoProcess, "Cannot close process, no process is selected");
    return;
  }
  if (!p->open) {
    fail("PrTlkClose", kPrNotOpen, bfFormatted("Cannot close %s, process is not open", p->name.c_str()));
    return;
  }
  transport().close(p->callIdent);
  // The transport reports through the ident it was given. The attention and process connections
  // are closed only after the main one has gone; otherwise the process stays open and closing can
  // be tried again.
  if (p->callIdent <= 0) {
    if (p->attentionIdent != 0) transport().close(p->attentionIdent);
    if (p->processIdent != 0) transport().close(p->processIdent);
    p->open = false;
    return;
  }
  fail("PrTlkClose", kPrWontClose,
       bfFormatted("Cannot close %s, connection to %s will not close", p->name.c_str(),
                 p->program.value_or("").c_str()));
}

// ---- Attributes ------------------------------------------------------------------

namespace {
// In the order they are tried: the first that the attribute abbreviates wins.
constexpr const char* kTextAttributes[] = {"PROGRAM",      "NODE",       "PARENT-NODE",  "USER",
                                           "PASSWORD",     "MODEL-PREFIX", "MODEL-NAME", "MODEL-STATUS",
                                           "COMMAND-INPUT-FILE", "DEBUG-FILE", "ARG-ADD", "ARG-DELETE"};
// The position in this list is the case number in PrTlkSetInt, so the two must change together;
// the same holds for the text attributes and PrTlkSetText.
constexpr const char* kIntAttributes[] = {"NET-ADDRESS", "ATTENTION-IDENT", "PROCESS-IDENT", "CALL-IDENT"};
}  // namespace

void PrTlkSetText(NullableText attribute, NullableText value) {
  if (attribute.null()) {
    fail("PrTlkSetText", kPrBadAttribute, "Illegal attribute type: NULL");
    return;
  }
  PrProcess* p = gPrTalk.selected;
  if (p == nullptr) {
    fail("PrTlkSetText", kPrNoProcess,
         bfFormatted("Cannot set text attribute: %s, no process is selected", str(attribute.view()).c_str()));
    return;
  }
  int which = -1;
  for (int i = 0; i < static_cast<int>(std::size(kTextAttributes)) && which < 0; ++i)
    if (LxAbbrevMatch(kTextAttributes[i], attribute) != kLxNoMatch) which = i;
  if (which < 0) {
    fail("PrTlkSetText", kPrBadAttribute,
         bfFormatted("There is no text attribute named: %s", str(attribute.view()).c_str()));
    return;
  }
  MaybeText text = LxStrTrim(value);
  switch (which) {
    case 0:
      // The program name also becomes the first argument, starting the list when it is empty. This
      // copy must come before the text is moved away below; an absent value clears the program but
      // leaves the arguments alone.
      if (text) {
        if (p->arguments.empty())
          p->arguments.push_back(*text);
        else
          p->arguments.front() = *text;
      }
      p->program = std::move(text);
      break;
    case 1: p->node = std::move(text); break;
    case 2: p->parentNode = std::move(text); break;
    case 3: p->user = std::move(text); break;
    case 4: p->password = std::move(text); break;
    case 5: p->modelPrefix = std::move(text); break;
    case 6: p->modelName = std::move(text); break;
    case 7: p->modelStatus = std::move(text); break;
    case 8: p->commandInputFile = std::move(text); break;
    case 9:
      // The old trace is closed before the new file is opened, since the same path may be given
      // again and an existing file is renamed first. If opening fails the pointer is null, which
      // simply turns tracing off.
      if (p->trace != nullptr) std::fclose(p->trace);
      p->trace = text ? bfOpenOutputFile(*text, false) : nullptr;
      p->debugFile = std::move(text);
      break;
    case 10:
      // An argument already in the list is not added twice.
      if (text && std::find(p->arguments.begin(), p->arguments.end(), *text) == p->arguments.end())
        p->arguments.push_back(*text);
      break;
    default:
      if (text) std::erase(p->arguments, *text);
      break;
  }
}

void PrTlkSetInt(NullableText attribute, int value) {
  if (attribute.null()) {
    fail("PrTlkSetInt", kPrBadAttribute, "Illegal attribute type: NULL");
    return;
  }
  PrProcess* p = gPrTalk.selected;
  if (p == nullptr) {
    fail("PrTlkSetInt", kPrNoProcess,
         bfFormatted("Cannot get integer attribute: %s, no process is selected", str(attribute.view()).c_str()));
    return;
  }
  int which = -1;
  for (int i = 0; i < static_cast<int>(std::size(kIntAttributes)) && which < 0; ++i)
    if (LxAbbrevMatch(kIntAttributes[i], attribute) != kLxNoMatch) which = i;
  switch (which) {
    case 0: p->netAddress = value; break;
    case 1: p->attentionIdent = value; break;
    case 2: p->processIdent = value; break;
    // Takes effect at once for sending and receiving, since connected() looks only at this ident.
    case 3: p->callIdent = value; break;
    default:
      fail("PrTlkSetInt", kPrBadAttribute,
           bfFormatted("There is no integer attribute named: %s", str(attribute.view()).c_str()));
      break;
  }
}

// ---- Data ------------------------------------------------------------------------

void PrBufSendData(NullableText key, int dataType) {
  PrProcess* p = gPrTalk.selected;
  // A missing key, a missing connection or, below, an entry without values ends the call without
  // recording anything.
  if (key.null() || !connected(p)) return;
  const std::string k = str(key.view());
  const int n = BfNumValues(k);
  if (n <= 0) return;
  trace(*p, "PrBufSendData start");
  // The header announces type, count and key, and the values follow once it is acknowledged. For 3
  // integers: header, acknowledgement of 0, the 3 values, acknowledgement of 3.
  bool ok = sendHeader(*p, makeHeader(dataType, n, k));
  if (!ok) {
    trace(*p, "PrBufSendData error exit");
  } else {
    switch (dataType - kPrDataBase) {
      case kBfInt:
      case kBfIvc: ok = sendNumbers<int>(*p, k, n, 'i', BfGetIvc); break;
      case kBfRea:
      case kBfRvc: ok = sendNumbers<float>(*p, k, n, 'r', BfGetRvc); break;
      case kBfDbl:
      case kBfDvc: ok = sendNumbers<double>(*p, k, n, 'd', BfGetDvc); break;
      case kBfTxt: {
        MaybeText text;
        // An absent scalar text is sent as an empty one, whereas absent elements of a text vector
        // stay absent.
        ok = BfGetTxt(k, text) == kBfOk && sendText(*p, text.value_or(""));
        break;
      }
      case kBfTvc: {
        LxTextArray texts;
        int count = 0;
        ok = BfGetTvc(k, 0, 0, count, texts) == kBfOk && count >= n;
        // Each text has its own header and acknowledgements; the first failure stops the rest.
        for (int i = 0; ok && i < n; ++i) ok = sendText(*p, texts[static_cast<std::size_t>(i)]);
        break;
      }
      default: ok = false; break;
    }
  }
  if (!ok)
    fail("PrBufSendData", kPrSendFailed,
         bfFormatted("Failed to send %s data with key: %s to %s", typeTextOf(dataType).c_str(), k.c_str(),
                   p->name.c_str()));
  trace(*p, "PrBufSendData exit");
}

void PrBufReceiveData(NullableText key, int dataType, int count) {
  PrProcess* p = gPrTalk.selected;
  // The header must already have been read and acknowledged by the caller, as PrTlkReceiveEvent
  // does; only the values are read here.
  if (p == nullptr || key.null() || count <= 0) return;
  const std::string k = str(key.view());
  trace(*p, "PrBufReceiveData start");
  bool noMemory = false;
  // A peer's count is bounded before anything is allocated for it.
  bool ok = count <= kPrMaxReceiveCount;
  if (ok) {
    const int type = dataType - kPrDataBase;
    switch (type) {
      case kBfInt:
      case kBfIvc: ok = receiveNumbers<int>(*p, k, type, count, 'i', "int", BfPutInt, BfPutIvc, noMemory); break;
      case kBfRea:
      case kBfRvc:
        ok = receiveNumbers<float>(*p, k, type, count, 'r', "float", BfPutRea, BfPutRvc, noMemory);
        break;
      case kBfDbl:
      case kBfDvc:
        ok = receiveNumbers<double>(*p, k, type, count, 'd', "double", BfPutDbl, BfPutDvc, noMemory);
        break;
      case kBfTxt: {
        MaybeText text;
        // Exactly one text is read, whatever the count in the header.
        ok = receiveText(*p, text, noMemory);
        if (ok) BfPutTxt(k, text);
        break;
      }
      case kBfTvc: {
        LxTextArray texts;
        try {
          texts.resize(static_cast<std::size_t>(count));
        } catch (const std::bad_alloc&) {
          fail("PrBufReceiveData", kPrNoMemory, bfFormatted("Cannot allocate textvector of %d values", count));
          noMemory = true;
          ok = false;
          break;
        }
        for (int i = 0; ok && i < count; ++i) ok = receiveText(*p, texts[static_cast<std::size_t>(i)], noMemory);
        // The vector is stored only when every text has arrived.
        if (ok) BfPutTvc(k, count, texts);
        break;
      }
      default: ok = false; break;
    }
  }
  // A memory failure has been recorded already, with its own code and line.
  if (!ok && !noMemory)
    fail("PrBufReceiveData", kPrReceiveFailed,
         bfFormatted("Failed to receive %s data with key: %s to %s", typeTextOf(dataType).c_str(), k.c_str(),
                   p->name.c_str()));
  trace(*p, "PrBufReceiveData exit");
}

// ---- Events ----------------------------------------------------------------------

int PrTlkSendEvent(int event, int withData) {
  PrProcess* p = gPrTalk.selected;
  if (p == nullptr) {
    fail("PrTlkSendEvent", kPrSendFailed, bfFormatted("Cannot send event: %d, no process is selected", event));
    return 0;
  }
  trace(*p, "PrTlkSendEvent start");
  MSGSTC();
  if (withData != 0) {
    if (connected(p)) {
      MaybeText key;
      int type = 0;
      // The data goes out before the event, so the peer has the whole buffer when the event
      // reaches it.
      for (BfFirstEntry(key, type); key; BfNextEntry(key, type)) {
        PrBufSendData(*key, kPrDataBase + type);
        // One failed entry ends the sending, and the status check below then holds back the event
        // as well.
        if (MsgStatusIsError()) break;
      }
    } else {
      // Without a connection the buffer is dumped to standard output instead.
      BfBufDump(nullptr, 0);
      recordAgain("PrTlkSendEvent");
    }
  }
  if (MsgStatusNotOk()) {
    trace(*p, "PrTlkSendEvent error exit");
    return 0;
  }
  if (!connected(p)) {
    trace(*p, "PrTlkSendEvent exit, process not opened");
    return 0;
  }
  trace(*p, "PrTlkSendEvent continued");
  // Only an event the peer has acknowledged returns 1.
  if (sendHeader(*p, makeHeader(event, 0))) {
    trace(*p, "PrTlkSendEvent exit");
    return 1;
  }
  fail("PrTlkSendEvent", kPrSendFailed, bfFormatted("Failed to send event: %d to %s", event, p->name.c_str()));
  trace(*p, "PrTlkSendEvent error exit");
  return 0;
}

int PrTlkReceiveEvent(int awaited) {
  PrProcess* p = gPrTalk.selected;
  // kPrAnyEvent doubles as the result for "no event", here and on the failures below.
  if (p == nullptr) return kPrAnyEvent;
  trace(*p, "PrTlkReceiveEvent start");
  if (!connected(p)) {
    trace(*p, "PrTlkReceiveEvent exit, process not opened");
    return kPrAnyEvent;
  }
  MSGSTC();
  int result = kPrAnyEvent;
  for (;;) {
    PrTlkHeader header;
    if (!receiveHeader(*p, header)) {
      fail("PrTlkReceiveEvent", kPrReceiveFailed, bfFormatted("Failed to receive event from %s", p->name.c_str()));
      return kPrAnyEvent;
    }
    // Data types run from kPrDataBase + 1 to kPrDataBase + 8. Such headers fill the current buffer
    // while the loop goes on waiting for an event.
    if (header.type > kPrDataBase && header.type <= kPrDataBase + kBfTvc) {
      PrBufReceiveData(header.key, header.type, header.count);
      continue;
    }
    // An event other than the awaited one has been acknowledged by now and is passed over.
    if (awaited == kPrAnyEvent || awaited == header.type) {
      result = header.type;
      break;
    }
  }
  // A put that failed in the data buffer left its status under DATABUF; it is turned into the
  // channel's own here.
  recordAgain("PrTlkReceiveEvent");
  trace(*p, "PrTlkReceiveEvent exit");
  return result;
}

MaybeText PrTlkReceiveCommand(NullableText prompt) {
  PrProcess* p = gPrTalk.selected;
  // Stays 0 when the command comes from a peer or the console has no more input.
  gPrTalk.lastConsoleLine = 0;
  if (connected(p)) {
    trace(*p, "PrTlkReceiveCommand start");
    if (PrTlkReceiveEvent(kPrCommand) == kPrAnyEvent) return std::nullopt;
    MaybeText text;
    // The command text travels as an ordinary data entry, stored by PrTlkReceiveEvent while it
    // waited for the command event.
    if (BfGetTxt("Commandtext", text) == kBfOk) {
      trace(*p, "PrTlkReceiveCommand cmd: " + text.value_or(""));
      // An absent text counts as an empty command; nullopt is kept for failures.
      return text.value_or("");
    }
    fail("PrTlkReceiveCommand", kPrReceiveFailed,
         bfFormatted("Failed to receive command text from %s", p->name.c_str()));
    trace(*p, "PrTlkReceiveCommand exit");
    return std::nullopt;
  }
  if (!prompt.null()) {
    std::fwrite(prompt.view().data(), 1, prompt.view().size(), stdout);
    // The prompt has no line end of its own to push it out, so it is flushed before the read
    // waits.
    std::fflush(stdout);
  }
  std::FILE* in = gPrTalk.console != nullptr ? gPrTalk.console : stdin;
  // A line is read whole, never cut into pieces that would run as lines of
  // their own; past the longest line accepted only one more character is
  // kept, enough for the reader to see that the line is too long. A device
  // other than a terminal may never send a line end (/dev/zero): its
  // reading stops there, and the refusal of the line ends such input.
  struct stat info {};
  const bool endless = ::fstat(::fileno(in), &info) == 0 && S_ISCHR(info.st_mode) && ::isatty(::fileno(in)) == 0;
  std::string line;
  for (;;) {
    const int c = std::getc(in);
    if (c == EOF) break;
    // With a limit of 10, a line of 50 characters is kept as 11 plus its line end; the line end is
    // stored even past the limit.
    if (c == '\n' || line.size() <= static_cast<std::size_t>(kPrMaxConsoleLine)) line += static_cast<char>(c);
    if (c == '\n') break;
    if (endless && line.size() > static_cast<std::size_t>(kPrMaxConsoleLine)) break;
  }
  if (!line.empty()) gPrTalk.lastConsoleLine = ++gPrTalk.consoleLines;
  // End of input gives an empty text, an empty line gives just its line end, so the caller can
  // tell them apart.
  return line;
}

}  // namespace liskavor
