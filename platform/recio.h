// The record-oriented file facility: numbered units over POSIX files.
//
// Every file of the program goes through here. A unit is a small integer
// chosen by its owner; 5 and 6 start connected to standard input and output.
// Every operation reports through its last argument `int& status`:
//   0 success, a positive error number (kIo... below), -1 end of file.
//
// Typical use:
//
//   int ios = 0;
//   RioOpenSpec opening;
//   opening.file = "run.lis";
//   opening.status = RioStatus::Unknown;            // form Formatted, Sequential
//   rioOpen(20, opening, ios);
//   rioWriteFmt(20, "(1X,A,I5,1P,E12.4)", {"count", n, x}, ios);
//   rioClose(20, RioDisposition::Keep, ios);
//
//   opening = {};                                   // a page file
//   opening.file = "model.mod";
//   opening.status = RioStatus::Old;
//   opening.form = RioForm::Unformatted;
//   opening.access = RioAccess::Direct;
//   opening.recl = 16384;                           // bytes
//   rioOpen(30, opening, ios);
//   rioReadRec(30, 3, std::as_writable_bytes(std::span(page)), ios);   // -1 past the end
//
//   rioReadList(36, {period, mode, body, amp, phase}, ios);   // list-directed
//
// Record numbers of direct access start at 1 and are 64-bit. A unit opened
// sequentially with a record length also takes record-number transfers:
// page files are opened that way by some owners.
//
// Formatted records are lines ended by "\n" (a "\r" before it is dropped on
// input). Unformatted sequential records are framed by a 4-byte little-endian
// byte count before and after the data, as gfortran writes them; a record
// above 2147483639 bytes is split into sub-records, the leading count negated
// on each sub-record that another follows, the trailing count on each one
// that follows another.
//
// Output is not buffered: every transfer has reached the operating system
// when it returns, so files are complete on disk at all times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ftext.h"

namespace liskavor {

// ---- Status numbers -------------------------------------------------------
// The numbers whose texts the utility module shows. Only those the facility
// actually reports are named here.
inline constexpr int kIoOk = 0;
inline constexpr int kIoEndOfFile = -1;
inline constexpr int kIoBackspaceError = 23;          // backspace impossible (pipe, terminal)
inline constexpr int kIoEndDuringRead = 24;           // unformatted record cut short by end of file
inline constexpr int kIoRecordOutOfRange = 25;        // record number below 1 or past 64-bit offsets
inline constexpr int kIoNotOpen = 26;                 // no file connected to the unit
inline constexpr int kIoCloseError = 28;
inline constexpr int kIoFileNotFound = 29;            // OLD file missing
inline constexpr int kIoOpenFailure = 30;             // any other failure of the open (e.g. a directory)
inline constexpr int kIoMixedAccess = 31;             // operation does not suit the unit's form/access
inline constexpr int kIoInvalidUnit = 32;             // unit number outside 0..kRioMaxUnit
inline constexpr int kIoEndfileError = 33;
inline constexpr int kIoInconsistentRecordLength = 37;  // direct record longer than the record length
inline constexpr int kIoWriteError = 38;
inline constexpr int kIoReadError = 39;
inline constexpr int kIoNoMemory = 41;
inline constexpr int kIoFileNameError = 43;           // blank name where one is needed, or a name too long
inline constexpr int kIoKeywordValueError = 45;       // unknown keyword text, or negative record length
inline constexpr int kIoInconsistentOpen = 46;        // direct access without a record length, scratch with a name ...
inline constexpr int kIoWriteToReadOnly = 47;
inline constexpr int kIoListSyntaxError = 59;         // list-directed item that is no number of its type
inline constexpr int kIoInfiniteFormatLoop = 60;      // format without data descriptors but items left
inline constexpr int kIoFormatTypeMismatch = 61;      // e.g. I with a real item, A with a number
inline constexpr int kIoFormatSyntaxError = 62;
inline constexpr int kIoInputConversionError = 64;    // formatted field that is no number
inline constexpr int kIoOutputOverflowsRecord = 66;   // internal write or record past its length
inline constexpr int kIoInputNeedsTooMuchData = 67;   // unformatted read past its record's data
inline constexpr int kIoAccessNotAllowed = 600;       // permission denied
inline constexpr int kIoFileAlreadyExists = 601;      // NEW of an existing file
inline constexpr int kIoTooManyOpenFiles = 603;
inline constexpr int kIoBadUnformattedStructure = 605;  // record markers that do not agree
inline constexpr int kIoFileReadOnly = 607;           // read-only file system or busy file
inline constexpr int kIoNoSpace = 608;
inline constexpr int kIoNotRegularFile = 609;         // a FIFO, device or directory where a data file must be
inline constexpr int kIoUnreadableRecord = 610;       // a line longer than the reader's bound, or holding a NUL
inline constexpr int kIoReadInterrupted = 611;        // a wait for input given up on a request to stop
inline constexpr int kIoNotOpenForReading = 612;      // read on a unit that cannot be read
inline constexpr int kIoNotStreamInput = 614;         // a directory, socket or block device where lines are read

// The status number of an errno of a file operation (EACCES gives
// kIoAccessNotAllowed, ENOENT kIoFileNotFound ...), FALLBACK for the others.
int rioStatusOfErrno(int error, int fallback);
// The system's error number (errno) behind the last failure of a file
// operation, when that failure gave STATUS; 0 when the last one gave
// another status or came of no system call. A report names the reason in
// the system's words with it.
int rioSystemErrorOf(int status);

// Largest unit number.
inline constexpr int kRioMaxUnit = 999;
// Units connected at start (and again after rioReset).
inline constexpr int kRioStdIn = 5;
inline constexpr int kRioStdOut = 6;

// ---- Opening and closing --------------------------------------------------

enum class RioStatus {
  Old,      // must exist
  New,      // must not exist (renaming an old one aside is the caller's matter)
  Scratch,  // no name: a unique file under $TMPDIR (else /tmp), removed at close
  Unknown,  // used when present, created otherwise
};
enum class RioForm { Formatted, Unformatted };
enum class RioAccess { Sequential, Direct };
enum class RioDisposition { Keep, Delete };

struct RioOpenSpec {
  std::string_view file;                 // trailing blanks ignored; blank for Scratch
  RioStatus status = RioStatus::Unknown;
  RioForm form = RioForm::Formatted;
  RioAccess access = RioAccess::Sequential;
  std::int64_t recl = 0;                 // bytes; required for Direct, 0 = none
  bool readOnly = false;                 // action read only
  bool append = false;                   // positioned at the end (else at the start)
  // Only a regular file is opened (else kIoNotRegularFile): a data file
  // named by the user may be a FIFO that would block the open for ever, or
  // a device that never ends. The test is made on the opened descriptor,
  // opened without waiting for a FIFO's writer.
  bool regularOnly = false;
  // Read once from start to end (readOnly, Old): a regular file, a FIFO or
  // a character device, else kIoNotStreamInput. A FIFO's reads wait for
  // its writer; the end is its writer closing it (platform/streaminput.h).
  bool streamInput = false;
};

// Opens a file on `unit`. A unit that is already connected is closed first
// (keeping its file). On failure the unit stays closed.
void rioOpen(int unit, const RioOpenSpec& opening, int& status);

// Keyword texts as owners pass them ("OLD", "NEW", "SCRATCH", "UNKNOWN";
// "FORMATTED", "UNFORMATTED"; "SEQUENTIAL", "DIRECT"), upper case, trailing
// blanks ignored. status kIoKeywordValueError for any other text.
void rioStatusFromText(std::string_view text, RioStatus& value, int& status);
void rioFormFromText(std::string_view text, RioForm& value, int& status);
void rioAccessFromText(std::string_view text, RioAccess& value, int& status);

// Closes the unit. A scratch file is always removed; Delete removes any
// other. Closing a unit that is not connected does nothing (status 0).
// Closing unit 5 or 6 leaves standard input/output open; a later transfer
// on such a unit while it is unconnected reconnects it to its standard
// stream (formatted, sequential).
void rioClose(int unit, RioDisposition disposition, int& status);

// Closes every unit (the end of the process calls it); output is flushed and
// scratch files removed.
void rioCloseAll();

// Inquire.
struct RioUnitInfo {
  bool open = false;
  std::string file;                      // the name as opened (scratch: its generated path)
  RioForm form = RioForm::Formatted;
  RioAccess access = RioAccess::Sequential;
  std::int64_t recl = 0;
  bool readOnly = false;
  bool scratch = false;
};
bool rioIsOpen(int unit);
RioUnitInfo rioInquire(int unit);
// The file open on UNIT has been given the name NAME (renamed while open):
// inquiries and reports name it so from now on.
void rioRenamed(int unit, const std::string& name);

// ---- Positioning ----------------------------------------------------------

void rioRewind(int unit, int& status);
// Steps back over the last record (formatted or unformatted sequential).
// At the start of the file it does nothing.
void rioBackspace(int unit, int& status);
// Writes an end of file: the file ends at the current position.
void rioEndfile(int unit, int& status);
// Output is never held back (every transfer reaches the operating system
// before it returns); this only checks the unit, for owners that flush.
void rioFlush(int unit, int& status);
// Forces what was written to the unit onto the disk (fdatasync), so that a
// power loss, not only an ended process, keeps it. A failure is
// kIoWriteError.
void rioSync(int unit, int& status);

// ---- Direct access --------------------------------------------------------
// Record `rec` (from 1) of a unit with a record length. A write shorter than
// the record length fills the rest of the record with zero bytes (blanks on
// a formatted unit); longer is
// kIoInconsistentRecordLength. A read transfers data.size() bytes (at most
// the record length, else kIoInconsistentRecordLength); when those bytes
// are not all in the file the read gives -1 and leaves `data` unchanged.
void rioReadRec(int unit, std::int64_t rec, std::span<std::byte> data, int& status);
void rioWriteRec(int unit, std::int64_t rec, std::span<const std::byte> data, int& status);

// ---- I/O list items -------------------------------------------------------
// One value written (RioOut) or read (RioIn). A span stands for its elements
// in order, as an array in a Fortran I/O list. Texts are character items:
// an RioIn text is a fixed-length field (FText) filled blank-padded.
class RioOut {
 public:
  enum class Kind { Int32, Int64, Float, Double, Text, Logical };
  RioOut(int v) : kind_(Kind::Int32), count_(1) { i32_ = v; }            // NOLINT: implicit by design
  RioOut(long v) : kind_(Kind::Int64), count_(1) { i64_ = v; }           // NOLINT
  RioOut(long long v) : kind_(Kind::Int64), count_(1) { i64_ = v; }      // NOLINT
  RioOut(unsigned v) : kind_(Kind::Int64), count_(1) { i64_ = v; }       // NOLINT
  RioOut(unsigned long v) : kind_(Kind::Int64), count_(1) { i64_ = static_cast<std::int64_t>(v); }  // NOLINT
  RioOut(float v) : kind_(Kind::Float), count_(1) { f32_ = v; }          // NOLINT
  RioOut(double v) : kind_(Kind::Double), count_(1) { f64_ = v; }        // NOLINT
  RioOut(bool v) : kind_(Kind::Logical), count_(1) { i32_ = v ? 1 : 0; } // NOLINT
  RioOut(std::string_view v) : kind_(Kind::Text), count_(1), text_(v) {} // NOLINT
  RioOut(const char* v) : RioOut(std::string_view(v)) {}                  // NOLINT
  RioOut(const std::string& v) : RioOut(std::string_view(v)) {}           // NOLINT
  template <std::size_t N>
  RioOut(const FixedText<N>& v) : RioOut(v.view()) {}                      // NOLINT
  RioOut(std::span<const int> v) : kind_(Kind::Int32), count_(v.size()), array_(v.data()) {}          // NOLINT
  RioOut(std::span<const float> v) : kind_(Kind::Float), count_(v.size()), array_(v.data()) {}        // NOLINT
  RioOut(std::span<const double> v) : kind_(Kind::Double), count_(v.size()), array_(v.data()) {}      // NOLINT
  RioOut(std::span<const std::int64_t> v) : kind_(Kind::Int64), count_(v.size()), array_(v.data()) {} // NOLINT

  Kind kind() const { return kind_; }
  std::size_t count() const { return count_; }  // elements
  // Element i (i < count()).
  std::int64_t intAt(std::size_t i) const;
  double realAt(std::size_t i) const;           // float elements widened exactly
  std::string_view text() const { return text_; }
  bool logical() const { return i32_ != 0; }

 private:
  Kind kind_;
  std::size_t count_;
  std::string_view text_;
  const void* array_ = nullptr;
  union {
    std::int32_t i32_ = 0;
    std::int64_t i64_;
    float f32_;
    double f64_;
  };
};

class RioIn {
 public:
  enum class Kind { Int32, Int64, Float, Double, Text, Logical };
  RioIn(int& v) : kind_(Kind::Int32), count_(1), target_(&v) {}                         // NOLINT
  RioIn(long& v) : kind_(Kind::Int64), count_(1), target_(&v) {}                        // NOLINT
  RioIn(long long& v) : kind_(Kind::Int64), count_(1), target_(&v) {}                   // NOLINT
  RioIn(float& v) : kind_(Kind::Float), count_(1), target_(&v) {}                       // NOLINT
  RioIn(double& v) : kind_(Kind::Double), count_(1), target_(&v) {}                     // NOLINT
  RioIn(bool& v) : kind_(Kind::Logical), count_(1), target_(&v) {}                      // NOLINT
  RioIn(FText v) : kind_(Kind::Text), count_(1), target_(v.data()), textLen_(v.size()) {} // NOLINT
  template <std::size_t N>
  RioIn(FixedText<N>& v) : RioIn(v.span()) {}                                           // NOLINT
  RioIn(std::span<int> v) : kind_(Kind::Int32), count_(v.size()), target_(v.data()) {}   // NOLINT
  RioIn(std::span<float> v) : kind_(Kind::Float), count_(v.size()), target_(v.data()) {} // NOLINT
  RioIn(std::span<double> v) : kind_(Kind::Double), count_(v.size()), target_(v.data()) {}  // NOLINT
  RioIn(std::span<std::int64_t> v) : kind_(Kind::Int64), count_(v.size()), target_(v.data()) {}  // NOLINT

  Kind kind() const { return kind_; }
  std::size_t count() const { return count_; }
  std::size_t textLength() const { return textLen_; }
  // Stores into element i (i < count()). Integer stores are range-checked
  // by the caller of these.
  void setInt(std::size_t i, std::int64_t v) const;
  void setReal(std::size_t i, double v) const;  // rounded to float for float items
  void setLogical(bool v) const;
  FText textField() const { return FText(static_cast<char*>(target_), textLen_); }

 private:
  Kind kind_;
  std::size_t count_;
  void* target_;
  std::size_t textLen_ = 0;
};

using RioOutList = std::initializer_list<RioOut>;
using RioInList = std::initializer_list<RioIn>;

// ---- Formatted sequential records ----------------------------------------

// One record as it stands (no format).
void rioWriteLine(int unit, std::string_view text, int& status);
// One record without its line end; -1 at end of file (text then empty).
void rioReadLine(int unit, std::string& text, int& status);
// The same within a bound: a record longer than maxLength characters, or
// one holding a NUL byte, gives kIoUnreadableRecord as soon as it is seen,
// without reading the rest of it (a file of zeros, a line of gigabytes).
void rioReadLine(int unit, std::string& text, std::size_t maxLength, int& status);
// Whether the last record read from the unit was the end of a file that
// does not end with a line end: a file cut inside its last line.
bool rioLastRecordUnended(int unit);

// Fortran edit formats "(...)": Iw[.m], Fw.d, Ew.d[Ee], Dw.d, Gw.d[Ee],
// Lw, A[w], nX, Tn, TLn, TRn, /, :, kP, S/SP/SS, BN/BZ, 'text', "text", nH,
// repeat counts and nested groups; when items remain at the end of the
// format, it continues from the group that the last top-level "(" opened
// (or from the start). A value that does not fit its width gives a field of
// asterisks. On input, a record shorter than the format reads as if padded
// with blanks.
void rioWriteFmt(int unit, std::string_view format, std::span<const RioOut> items, int& status);
void rioWriteFmt(int unit, std::string_view format, RioOutList items, int& status);
void rioReadFmt(int unit, std::string_view format, std::span<const RioIn> items, int& status);
void rioReadFmt(int unit, std::string_view format, RioInList items, int& status);

// List-directed input: values separated by blanks, commas or line ends;
// r*value repeats, r* and empty fields leave items unchanged, "/" ends the
// read. A record that ends before the list does continues on the next
// record; the rest of the last record read is skipped.
void rioReadList(int unit, std::span<const RioIn> items, int& status);
void rioReadList(int unit, RioInList items, int& status);

// ---- In-memory conversion -------------------------------------------------

// Formats into records (a "/" starts a new record).
void rioFormat(std::string_view format, std::span<const RioOut> items,
               std::vector<std::string>& records, int& status);
// Formats one record into a fixed-length field (blank-padded). More than
// the field holds, or a second record, gives kIoOutputOverflowsRecord; the
// field then holds what fitted.
void rioWriteInternal(FText field, std::string_view format, RioOutList items, int& status);
void rioWriteInternal(FText field, std::string_view format, std::span<const RioOut> items, int& status);
// Reads from a text as one record; a format that asks for a second record
// gives -1.
void rioReadInternal(std::string_view text, std::string_view format, RioInList items, int& status);
void rioReadInternal(std::string_view text, std::string_view format, std::span<const RioIn> items, int& status);
void rioReadListInternal(std::string_view text, RioInList items, int& status);
void rioReadListInternal(std::string_view text, std::span<const RioIn> items, int& status);

// ---- Single fields ---------------------------------------------------------
// The text one edit descriptor writes for one value, byte for byte as
// rioWriteFmt writes it (a field of asterisks when the value does not fit),
// for owners that build a line from pieces: message fields, dump columns.
// `scale` is the kP factor in force, `e` the exponent digits (0: none
// given), `m` the least digits of Iw.m (-1: none given).
std::string rioEditInt(std::int64_t value, int w, int m = -1);                 // Iw[.m]
std::string rioEditFixed(double value, int w, int d, int scale = 0);           // [kP]Fw.d
std::string rioEditExp(double value, int w, int d, int e = 0, int scale = 0);  // [kP]Ew.d[Ee]
std::string rioEditLogical(bool value, int w);                                   // Lw
// G editing chooses between its fixed and exponent forms in the item's own
// precision, so a real and a double item of one value may differ.
std::string rioEditGeneral(double value, int w, int d, int e = 0, int scale = 0);  // [kP]Gw.d[Ee]
std::string rioEditGeneral(float value, int w, int d, int e = 0, int scale = 0);

// ---- Unformatted sequential records ---------------------------------------
// The items' bytes in order: integers and reals in their own size, texts as
// their characters, logicals as 4-byte words.
void rioWriteUnf(int unit, RioOutList items, int& status);
void rioWriteUnf(int unit, std::span<const RioOut> items, int& status);
void rioWriteUnfBytes(int unit, std::span<const std::byte> record, int& status);
// Reads the next record into the items; a record shorter than the items
// gives kIoInputNeedsTooMuchData (the items it covered are filled), a
// longer one has its rest skipped.
void rioReadUnf(int unit, RioInList items, int& status);
void rioReadUnf(int unit, std::span<const RioIn> items, int& status);
// The whole next record, whatever its length.
void rioReadUnfBytes(int unit, std::vector<std::byte>& record, int& status);

// ---- Waiting for input --------------------------------------------------------
// A read that a signal interrupts asks `stop` whether to give up
// (kIoReadInterrupted) rather than wait again; the user interface installs
// it so that a request to end the session is not held up by input that
// never comes. None installed (nullptr): reads always wait again.
void rioSetStopCheck(bool (*stop)());

// ---- State ----------------------------------------------------------------
// Closes every unit without removing named files and reconnects 5 and 6.
// For tests.
void rioReset();

}  // namespace liskavor
