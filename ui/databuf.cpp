// DATABUF: named buffers of typed values, their record-I/O face, the debug
// dump and the readable text form.
#include "ui/databuf.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>
#include <utility>

#include "foundation/invokr.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"

namespace liskavor {

namespace {

// The module's one shared state. It owns the buffers through unique pointers, while current and
// defaultBuffer point into that list, so a BfBuffer keeps its address when more buffers are
// appended. Puts, gets and the entry walk take no buffer argument: they work on whichever buffer
// is current, so selecting another one changes what each later call sees.
DataBufCom gDataBuf;

// printf into a std::string, for the module's fixed message forms.

std::string str(std::string_view text) { return std::string(text); }

void record(std::string_view routine, int code) { MsgSetStatus(kBfModule, routine, code, kMsgStatusError); }

// Reports the failure in the message log and as the module's status. The return code is left to
// the caller, since some callers return a null pointer or nothing at all.
void outOfMemory(std::string_view routine) {
  MsgPut("Out of memory in:");
  MsgAppendText(1, routine);
  record(routine, kBfNoMemory);
}

// Runs an operation; memory running out anywhere inside is the module's -99.
template <class Op>
int guarded(std::string_view routine, Op op) {
  // Turns an exception into a return code, so a put or get running inside op answers with an int
  // even when a string or vector copy cannot be allocated. Op must leave the buffer consistent at
  // each point where it may throw.
  try {
    return op();
  } catch (const std::bad_alloc&) {
    outOfMemory(routine);
    return kBfNoMemory;
  }
}

// Indexed by type code minus one, so the order must follow the codes. Scalars and vectors
// alternate, each vector type directly after its scalar; getVector depends on that when it
// subtracts 1 to find the scalar type.
constexpr std::string_view kTypeNames[] = {"INT", "IVC", "REA", "RVC", "DBL", "DVC", "TXT", "TVC"};

std::string_view typeText(int type) {
  return type >= kBfInt && type <= kBfTvc ? kTypeNames[type - 1] : std::string_view("???");
}

// Like the two helpers after it, returns the same code it records, so a caller can report and
// leave in one return statement.
int noEntry(std::string_view routine, std::string_view key) {
  MsgPut("Cannot find any data with key:");
  MsgAppendText(1, key);
  record(routine, kBfNoEntry);
  return kBfNoEntry;
}

int wrongType(std::string_view routine, std::string_view key, int held, std::string_view asked) {
  // The views are copied into strings first because %s needs a terminated text, which a
  // string_view does not promise. The temporaries live until the whole call has ended.
  MsgPut(bfFormatted("Key: %s contains %s data, not %s data", str(key).c_str(), str(typeText(held)).c_str(),
                   str(asked).c_str()));
  record(routine, kBfWrongType);
  return kBfWrongType;
}

int badIndex(std::string_view routine, std::string_view key, int index, std::string_view type) {
  MsgPut(bfFormatted("Illegal index: %d for %s Key: %s", index, str(type).c_str(), str(key).c_str()));
  record(routine, kBfBadIndex);
  return kBfBadIndex;
}

// The buffer's own flag decides, so "Hs" and "HS" are one key in a buffer with the flag at 0 and
// two keys in a buffer with it set.
bool keysEqual(const BfBuffer& buffer, std::string_view a, std::string_view b) {
  return buffer.exactKeys != 0 ? a == b : LxStrEqualNoCase(a, b);
}

// Never returns null. When even the default buffer could not be allocated, entries go to
// lastResort, which is part of the static state and needs no allocation of its own. BfBufDump and
// BfBufWrite look at gDataBuf.current directly instead and report that there is no buffer.
BfBuffer* current() {
  BfDefaultBuffer();
  return gDataBuf.current != nullptr ? gDataBuf.current : &gDataBuf.lastResort;
}

// A linear search in order of insertion; the first match wins if keys have come to be equal under
// a relaxed comparison.
int findIndex(const BfBuffer& buffer, std::string_view key) {
  for (std::size_t i = 0; i < buffer.entries.size(); ++i)
    if (keysEqual(buffer, buffer.entries[i].key, key)) return static_cast<int>(i);
  return -1;
}

// The entry of KEY, appended with TYPE when absent; -1 when it could not be
// appended (the failure is recorded, and the put's trace line written).
int entryForPut(std::string_view routine, BfBuffer& buffer, std::string_view key, int type,
                const std::string& trace) {
  // An entry found here may hold another type. The caller has to compare types before it stores
  // anything.
  const int i = findIndex(buffer, key);
  if (i >= 0) return i;
  if (BfAppendEntry(key, type) == nullptr) {
    MsgTrace(kBfModule, routine, trace);
    return -1;
  }
  // BfAppendEntry adds to the current buffer, so this index is right only because the callers pass
  // in *current() as the buffer.
  return static_cast<int>(buffer.entries.size()) - 1;
}

template <class Store>
int putScalar(std::string_view routine, std::string_view key, int type, const std::string& trace, Store store) {
  // Shared path of the four scalar puts: find or append the entry, refuse a type change, then let
  // store fill the one field that belongs to the type. An entry keeps its type until it is
  // deleted, so putting a REA under a key that holds an INT fails and leaves the INT as it was.
  return guarded(routine, [&] {
    BfBuffer& buffer = *current();
    const int i = entryForPut(routine, buffer, key, type, trace);
    if (i < 0) return kBfNoMemory;
    BfEntry& entry = buffer.entries[static_cast<std::size_t>(i)];
    if (entry.type != type) return wrongType(routine, key, entry.type, typeText(type));
    store(entry);
    // Set after store, because copying a text can run out of memory. A newly appended entry then
    // remains without a value instead of claiming one it did not get.
    entry.count = 1;
    return kBfOk;
  });
}

template <class T>
int putVector(std::string_view routine, std::string_view key, int type, int count, std::span<const T> values,
              std::vector<T> BfEntry::*member, const char* elementName) {
  // Replaces the whole vector of an entry. A count of zero or less empties an existing entry but
  // keeps its key and type, and creates nothing when the key is absent. The invariant to keep is
  // that count equals the size of the vector that belongs to the type.
  return guarded(routine, [&] {
    // Tested before the entry is touched, so a count larger than the caller's array leaves the
    // stored values intact.
    if (count > static_cast<int>(values.size())) return badIndex(routine, key, count, typeText(type));
    BfBuffer& buffer = *current();
    int i = findIndex(buffer, key);
    if (i >= 0) {
      BfEntry& entry = buffer.entries[static_cast<std::size_t>(i)];
      if (entry.type != type) return wrongType(routine, key, entry.type, typeText(type));
      // Swapping with an empty vector gives the old memory back before the new copy is allocated,
      // which clear() would not do. The values passed in must therefore not be a view of this
      // entry's own vector.
      std::vector<T>().swap(entry.*member);
      entry.count = 0;
    } else {
      if (count <= 0) return kBfOk;
      i = entryForPut(routine, buffer, key, type, bfFormatted("key = %s, nval = %d", str(key).c_str(), count));
      if (i < 0) return kBfNoMemory;
    }
    if (count <= 0) return kBfOk;
    BfEntry& entry = buffer.entries[static_cast<std::size_t>(i)];
    // Caught here and not left to guarded, so that the message can name the element type and the
    // count. The old values are already released, so the entry stays behind empty, with count 0.
    try {
      std::vector<T> copy(values.begin(), values.begin() + count);
      entry.*member = std::move(copy);
    } catch (const std::bad_alloc&) {
      MsgPut(bfFormatted("Cannot allocate %s vector of %d values", elementName, count));
      record(routine, kBfNoMemory);
      return kBfNoMemory;
    }
    entry.count = count;
    return kBfOk;
  });
}

// Look-up for the scalar gets, which convert nothing: asking for a DBL under a key that holds an
// INT is a type error. Null comes back together with the reason in code, and a found entry with
// kBfOk.
const BfEntry* findForGet(std::string_view routine, std::string_view key, int type, int& code) {
  const BfEntry* entry = BfFindEntry(key);
  if (entry == nullptr) {
    code = noEntry(routine, key);
    return nullptr;
  }
  if (entry->type != type) {
    code = wrongType(routine, key, entry->type, typeText(type));
    return nullptr;
  }
  code = kBfOk;
  return entry;
}

// A vector get also accepts the entry of the matching scalar type.
template <class T, class Scalar>
int getVector(std::string_view routine, std::string_view key, int vectorType, int maxCount, int first, int& count,
              std::vector<T>& values, std::vector<T> BfEntry::*member, Scalar scalar) {
  // Cleared before anything can fail, so each failing path hands back an empty result and not the
  // caller's earlier values.
  count = 0;
  values.clear();
  return guarded(routine, [&] {
    const int scalarType = vectorType - 1;
    const BfEntry* entry = BfFindEntry(key);
    if (entry == nullptr) return noEntry(routine, key);
    if (entry->type != vectorType && entry->type != scalarType)
      return wrongType(routine, key, entry->type,
                       str(typeText(vectorType)) + " or " + str(typeText(scalarType)));
    // A negative first index would read before the stored values.
    if (first < 0) return badIndex(routine, key, first, typeText(entry->type));
    // First counts from 0 and a maxCount of zero or less means no limit. With 10 values, first 7
    // and maxCount 5, n is 3 and stays 3; with first 2 it is 8, cut to 5. Starting at or beyond
    // the end is no error: the get returns kBfOk with no values.
    int n = entry->count - first;
    if (maxCount > 0) n = std::min(n, maxCount);
    if (n <= 0) return kBfOk;
    if (entry->type == scalarType) {
      if (first != 0) return kBfOk;
      values.push_back(scalar(*entry));
    } else {
      const auto& stored = entry->*member;
      // Both ends lie inside the vector because first is not negative and first + n is at most
      // count, which equals the vector's size.
      values.assign(stored.begin() + first, stored.begin() + first + n);
    }
    count = n;
    return kBfOk;
  });
}

// ---- Output of the dump and the text form ----------------------------------

struct OutFile {
  // The output target, closed on each way out of a function. Standard output is not owned: it is
  // flushed but left open for the rest of the program. The object must not be copied, as two
  // owners would close the same file twice.
  std::FILE* file = nullptr;
  bool owned = false;
  ~OutFile() {
    if (owned && file != nullptr) std::fclose(file);
    if (!owned && file != nullptr) std::fflush(file);
  }
  void line(const std::string& text) {
    // Needs an open file; the callers return on a failed open before they write their first line.
    std::fputs(text.c_str(), file);
    std::fputc('\n', file);
  }
};

std::string intText(int v) { return bfFormatted("%d", v); }
// Ten significant digits are more than the nine that bring a float back exactly when read. The
// price is visible rounding: 0.1 stored as a float prints as 0.1000000015.
std::string realText(float v) { return bfFormatted("%.10g", static_cast<double>(v)); }
std::string doubleText(double v) { return bfFormatted("%.15g", v); }

// Encloses a text in double quotes, doubling any quote inside, so that a
// reader that knows the convention gets back exactly what was stored; a
// newline inside the quotes stays part of the text.
std::string quoted(std::string_view text) {
  // For example a"b becomes "a""b".
  std::string out = "\"";
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  out += '"';
  return out;
}

// A blank or a tab would end the field early for a reader that splits at white space, a line break
// would end the line, and a quote would look like the start of a quoted text.
bool needsQuotes(std::string_view text) {
  return text.find_first_of(" \"\n\r\t") != std::string_view::npos;
}

// An empty key is quoted too, or its field would vanish and the value behind it would be taken for
// the key.
std::string keyField(std::string_view key) { return key.empty() || needsQuotes(key) ? quoted(key) : str(key); }

// Keeps a null text apart from an empty one: null gives two quotes with nothing between, empty
// gives two quotes around a blank.
std::string scalarTextField(const MaybeText& text) {
  if (!text) return "\"\"";
  if (text->empty()) return "\" \"";
  return needsQuotes(*text) ? quoted(*text) : *text;
}

// Vector texts are quoted even when they are plain, one per line. Null and empty look the same
// here, unlike in a scalar field.
std::string vectorTextField(const MaybeText& text) { return text ? quoted(*text) : std::string("\"\""); }

std::string stdoutOrPath(NullableText path) { return path.null() ? std::string() : str(path.view()); }

}  // namespace

// Formats twice: once without a buffer to learn the length, then into a string of just that size.
// A format error or an empty result gives an empty string. The arguments pass through an ellipsis,
// so texts must be given as C strings and not as std::string or string_view.
std::string bfFormatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf uses up args, so the second pass needs a copy taken before it.
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  // The extra 1 is room for the terminating zero, which lands on the string's own terminator.
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, again);
  va_end(again);
  return out;
}

std::FILE* bfOpenOutputFile(const std::string& path, bool append) {
  if (!append) {
    // A file written anew keeps its predecessor as name.bak.
    int ios = 0;
    // The outcome in ios is not looked at, so a first write, with no older file to rename, carries
    // on to the open.
    UXRENM(path, path + ".bak", ios);
  }
  // Returns null when the file cannot be opened; reporting that is up to the caller, who also has
  // to close the file. Appending creates the file when it does not exist.
  return std::fopen(path.c_str(), append ? "a+" : "w");
}

namespace {

}  // namespace

// Gives out the state itself, not a copy, so a change made through the reference takes effect at
// once.
DataBufCom& databufcom() { return gDataBuf; }

// Destroys each buffer with its entries. Pointers obtained earlier from the find and append
// functions are invalid afterwards.
void databufReset() { gDataBuf = DataBufCom(); }

// ---- Buffers -------------------------------------------------------------------

BfBuffer* BfAppendBuffer(std::string_view name) {
  // Does not check whether the name is taken; BfSelectBuffer searches first. The new buffer takes
  // over the default key comparison in force now, and a later change of that default does not
  // reach it. It does not become the current buffer here.
  try {
    auto buffer = std::make_unique<BfBuffer>();
    buffer->name = str(name);
    buffer->exactKeys = gDataBuf.defaultExactKeys;
    gDataBuf.buffers.push_back(std::move(buffer));
    return gDataBuf.buffers.back().get();
  } catch (const std::bad_alloc&) {
    MsgPut("Cannot append buffer with name:");
    MsgAppendText(1, name);
    record("BfAppendBuffer", kBfNoMemory);
    return nullptr;
  }
}

void BfDefaultBuffer() {
  // Creates the buffer on first need and tries again on the next call if that failed. A buffer
  // already selected stays current.
  if (gDataBuf.defaultBuffer == nullptr) gDataBuf.defaultBuffer = BfAppendBuffer("DEFAULT");
  if (gDataBuf.current == nullptr) gDataBuf.current = gDataBuf.defaultBuffer;
}

BfBuffer* BfFindBuffer(std::string_view name) {
  // Names are compared without regard to case, whatever the buffers' exactKeys flags say.
  for (const auto& buffer : gDataBuf.buffers)
    if (LxStrEqualNoCase(buffer->name, name)) return buffer.get();
  return nullptr;
}

int BfSelectBuffer(std::string_view name) {
  return guarded("BfSelectBuffer", [&] {
    // Comes before the search so that selecting "default" on a fresh state finds the default
    // buffer and does not create a second one of that name.
    BfDefaultBuffer();
    BfBuffer* buffer = BfFindBuffer(name);
    if (buffer == nullptr) buffer = BfAppendBuffer(name);
    if (buffer == nullptr) {
      MsgPut("Cannot select buffer named:");
      MsgAppendText(1, name);
      return kBfNoMemory;
    }
    // Reached only with a buffer in hand, so a failed selection leaves the earlier buffer current.
    gDataBuf.current = buffer;
    return kBfOk;
  });
}

void BfClearBuffer() {
  BfBuffer* buffer = current();
  buffer->entries.clear();
  // The cursor pointed into the entries just removed. At -1 BfNextEntry reports nothing until
  // BfFirstEntry starts a new walk. The buffer's name and key comparison remain.
  buffer->cursor = -1;
}

// Affects the current buffer only, and entries already stored are not compared again. If "Hs" and
// "HS" were both put with exact keys, switching to 0 makes look-ups find just the earlier of the
// two.
void BfSetExactKeys(int flag) { current()->exactKeys = flag != 0 ? 1 : 0; }

int BfBufDump(NullableText path, int append) {
  // Does not go through current(), so a dump creates no default buffer; with nothing selected or
  // put before, it is an error.
  const BfBuffer* buffer = gDataBuf.current;
  if (buffer == nullptr) {
    MsgPut("Cannot dump buffer contents. No current buffer.");
    record("BfBufDump", kBfFileError);
    return kBfFileError;
  }
  OutFile out;
  if (path.null()) {
    out.file = stdout;
  } else {
    // Ownership may be set before the test for null, as the destructor closes only a file that was
    // opened.
    out.file = bfOpenOutputFile(stdoutOrPath(path), append != 0);
    out.owned = true;
    if (out.file == nullptr) {
      MsgPut("Cannot dump buffer contents.");
      MsgPut(bfFormatted("Cannot open %s for write access.", stdoutOrPath(path).c_str()));
      record("BfBufDump", kBfFileError);
      return kBfFileError;
    }
  }
  const std::string six(6, ' ');
  for (const BfEntry& e : buffer->entries) {
    out.line("  " + e.key + " :");
    switch (e.type) {
      // A scalar entry can lack its value when memory ran out while storing it; then only its key
      // line appears.
      case kBfInt: if (e.count > 0) out.line(six + intText(e.ival)); break;
      case kBfRea: if (e.count > 0) out.line(six + realText(e.rval)); break;
      case kBfDbl: if (e.count > 0) out.line(six + doubleText(e.dval)); break;
      case kBfTxt: if (e.count > 0) out.line(six + e.tval.value_or("")); break;
      case kBfIvc: for (int v : e.ivec) out.line(six + intText(v)); break;
      case kBfRvc: for (float v : e.rvec) out.line(six + realText(v)); break;
      case kBfDvc: for (double v : e.dvec) out.line(six + doubleText(v)); break;
      case kBfTvc: for (const MaybeText& v : e.tvec) out.line(six + v.value_or("")); break;
      default: break;
    }
  }
  return kBfOk;
}

int BfBufWrite(NullableText path) {
  const BfBuffer* buffer = gDataBuf.current;
  if (buffer == nullptr) {
    MsgPut("Cannot write buffer contents. No current buffer.");
    record("BfBufWrite", kBfFileError);
    return kBfFileError;
  }
  OutFile out;
  if (path.null()) {
    out.file = stdout;
  } else {
    out.file = bfOpenOutputFile(stdoutOrPath(path), false);
    out.owned = true;
    if (out.file == nullptr) {
      MsgPut(bfFormatted("Cannot open %s for write access.", stdoutOrPath(path).c_str()));
      MsgPut("Cannot write buffer contents.");
      record("BfBufWrite", kBfFileError);
      return kBfFileError;
    }
  }
  // The sizes are those of the two fields that UXDATE and UXTIME fill; their spans write straight
  // into these objects.
  FixedText<11> date;
  FixedText<8> time;
  UXDATE(date.span());
  UXTIME(time.span());
  out.line("% Format:  TYP key value            for INT DBL REA TXT");
  out.line("%     or:  TYP key nval");
  out.line("%          one value per line       for IVC DVC RVC TVC");
  out.line("%     or:  % Comment text, not allowed within xVC data");
  out.line("%");
  std::string written = "% Written " + date.str() + " " + time.str();
  if (!path.null()) written += " to: " + str(path.view());
  out.line(written);
  out.line("%");
  const std::string indent(5, ' ');
  for (const BfEntry& e : buffer->entries) {
    std::string head = bfFormatted("%4s", str(typeText(e.type)).c_str()) + " " + keyField(e.key);
    // A scalar without a value is written as type and key alone, which keeps the entry in the file
    // without inventing a value for it.
    const bool hasValue = e.count > 0;
    switch (e.type) {
      case kBfInt: out.line(hasValue ? head + " " + intText(e.ival) : head); break;
      case kBfRea: out.line(hasValue ? head + " " + realText(e.rval) : head); break;
      case kBfDbl: out.line(hasValue ? head + " " + doubleText(e.dval) : head); break;
      case kBfTxt: out.line(hasValue ? head + " " + scalarTextField(e.tval) : head); break;
      default: {
        // The count tells a reader how many values follow, so it must equal the vector's size. An
        // IVC entry K with 3 and 4 gives " IVC K     2" and then two indented lines. A text with a
        // newline inside its quotes takes more than one line.
        out.line(head + bfFormatted("%6d", e.count));
        if (e.type == kBfIvc)
          for (int v : e.ivec) out.line(indent + intText(v));
        else if (e.type == kBfRvc)
          for (float v : e.rvec) out.line(indent + realText(v));
        else if (e.type == kBfDvc)
          for (double v : e.dvec) out.line(indent + doubleText(v));
        else if (e.type == kBfTvc)
          for (const MaybeText& v : e.tvec) out.line(indent + vectorTextField(v));
        break;
      }
    }
  }
  out.line("% End of data");
  return kBfOk;
}

// ---- Entries -------------------------------------------------------------------

BfEntry* BfAppendEntry(std::string_view key, int type) {
  // Appends without looking for the key, so a direct call can store a duplicate that look-ups will
  // not reach; the puts search first. The pointer returned is good only until the buffer's entries
  // change.
  BfBuffer* buffer = current();
  try {
    BfEntry entry;
    entry.key = str(key);
    entry.type = type;
    buffer->entries.push_back(std::move(entry));
    return &buffer->entries.back();
  } catch (const std::bad_alloc&) {
    MsgPut("Cannot append key: ");
    MsgAppendText(0, key);
    MsgAppendText(0, " of type:");
    MsgAppendInt(1, type);
    record("BfAppendEntry", kBfNoMemory);
    return nullptr;
  }
}

// Says nothing when the key is missing; the gets add the message and status themselves. Do not
// keep the pointer across a put of a new key, a delete or a clear.
BfEntry* BfFindEntry(std::string_view key) {
  BfBuffer* buffer = current();
  const int i = findIndex(*buffer, key);
  return i < 0 ? nullptr : &buffer->entries[static_cast<std::size_t>(i)];
}

void BfDelete(std::string_view key) {
  BfBuffer* buffer = current();
  const int i = findIndex(*buffer, key);
  if (i < 0) return;
  buffer->entries.erase(buffer->entries.begin() + i);
  // Later entries have moved down one place, so the cursor would point at the wrong one. Deleting
  // during a walk therefore ends it, and the caller must begin again with BfFirstEntry.
  buffer->cursor = -1;
}

int BfNumValues(std::string_view key) {
  const BfEntry* entry = BfFindEntry(key);
  // Zero stands both for a missing key and for an entry without values, and neither records an
  // error.
  return entry == nullptr ? 0 : entry->count;
}

int BfTextLength(std::string_view key) {
  const BfEntry* entry = BfFindEntry(key);
  if (entry == nullptr) return 0;
  // A null text has length 0, as have numeric entries and missing keys. None of these is reported
  // as an error.
  if (entry->type == kBfTxt) return entry->count > 0 && entry->tval ? static_cast<int>(entry->tval->size()) : 0;
  if (entry->type == kBfTvc) return LxArrayMaxLen(entry->count, entry->tvec);
  return 0;
}

MaybeText BfEntryTypeText(std::string_view key) {
  const BfEntry* entry = BfFindEntry(key);
  return entry == nullptr ? std::nullopt : BfTypeName(entry->type);
}

MaybeText BfTypeName(int type) {
  if (type < kBfInt || type > kBfTvc) return std::nullopt;
  return str(typeText(type));
}

namespace {
// Marks the end of a walk with no key and type 0. Callers should test for the missing key, not for
// an empty one, as an empty text is a possible key.
void reportCursor(const BfBuffer& buffer, MaybeText& key, int& type) {
  key.reset();
  type = 0;
  if (buffer.cursor < 0 || buffer.cursor >= static_cast<int>(buffer.entries.size())) return;
  const BfEntry& entry = buffer.entries[static_cast<std::size_t>(buffer.cursor)];
  key = entry.key;
  type = entry.type;
}
}  // namespace

void BfFirstEntry(MaybeText& key, int& type) {
  BfBuffer* buffer = current();
  buffer->cursor = buffer->entries.empty() ? -1 : 0;
  reportCursor(*buffer, key, type);
}

void BfNextEntry(MaybeText& key, int& type) {
  BfBuffer* buffer = current();
  // Stops one past the last entry. With two entries the cursor goes 0, 1, 2 and stays at 2, so
  // further calls keep reporting the end.
  if (buffer->cursor >= 0 && buffer->cursor < static_cast<int>(buffer->entries.size())) ++buffer->cursor;
  reportCursor(*buffer, key, type);
}

// ---- Scalars -----------------------------------------------------------------

int BfPutInt(std::string_view key, int value) {
  return putScalar("BfPutInt", key, kBfInt, bfFormatted("key = %s, ival = %d", str(key).c_str(), value),
                   [&](BfEntry& e) { e.ival = value; });
}

int BfPutRea(std::string_view key, float value) {
  return putScalar("BfPutRea", key, kBfRea,
                   bfFormatted("key = %s, rval = %g", str(key).c_str(), static_cast<double>(value)),
                   [&](BfEntry& e) { e.rval = value; });
}

int BfPutDbl(std::string_view key, double value) {
  return putScalar("BfPutDbl", key, kBfDbl, bfFormatted("key = %s, dval = %g", str(key).c_str(), value),
                   [&](BfEntry& e) { e.dval = value; });
}

int BfPutTxt(std::string_view key, NullableText value) {
  // Only the trace line shows the word NULL; the entry itself stores a null text, which the text
  // form writes differently from an empty one.
  const std::string shown = value.null() ? std::string("NULL") : str(value.view());
  return putScalar("BfPutTxt", key, kBfTxt, bfFormatted("key = %s, tval = %s", str(key).c_str(), shown.c_str()),
                   [&](BfEntry& e) { e.tval = value.copy(); });
}

int BfGetInt(std::string_view key, int& value) {
  // Set first, so a failing get leaves 0 and not the caller's old value. The other scalar gets do
  // the same with their own null value.
  value = 0;
  int code = kBfOk;
  if (const BfEntry* e = findForGet("BfGetInt", key, kBfInt, code)) value = e->ival;
  return code;
}

int BfGetRea(std::string_view key, float& value) {
  value = 0.0F;
  int code = kBfOk;
  if (const BfEntry* e = findForGet("BfGetRea", key, kBfRea, code)) value = e->rval;
  return code;
}

int BfGetDbl(std::string_view key, double& value) {
  value = 0.0;
  int code = kBfOk;
  if (const BfEntry* e = findForGet("BfGetDbl", key, kBfDbl, code)) value = e->dval;
  return code;
}

int BfGetTxt(std::string_view key, MaybeText& value) {
  value.reset();
  // Guarded, unlike the numeric gets, because copying the stored text out may need memory.
  return guarded("BfGetTxt", [&] {
    int code = kBfOk;
    if (const BfEntry* e = findForGet("BfGetTxt", key, kBfTxt, code)) value = e->tval;
    return code;
  });
}

// ---- Vectors -----------------------------------------------------------------

int BfPutIvc(std::string_view key, int count, std::span<const int> values) {
  return putVector("BfPutIvc", key, kBfIvc, count, values, &BfEntry::ivec, "int");
}

int BfPutRvc(std::string_view key, int count, std::span<const float> values) {
  return putVector("BfPutRvc", key, kBfRvc, count, values, &BfEntry::rvec, "float");
}

int BfPutDvc(std::string_view key, int count, std::span<const double> values) {
  return putVector("BfPutDvc", key, kBfDvc, count, values, &BfEntry::dvec, "double");
}

int BfPutTvc(std::string_view key, int count, std::span<const MaybeText> values) {
  return putVector("BfPutTvc", key, kBfTvc, count, values, &BfEntry::tvec, "text");
}

int BfGetIvc(std::string_view key, int maxCount, int first, int& count, std::vector<int>& values) {
  return getVector("BfGetIvc", key, kBfIvc, maxCount, first, count, values, &BfEntry::ivec,
                   [](const BfEntry& e) { return e.ival; });
}

int BfGetRvc(std::string_view key, int maxCount, int first, int& count, std::vector<float>& values) {
  return getVector("BfGetRvc", key, kBfRvc, maxCount, first, count, values, &BfEntry::rvec,
                   [](const BfEntry& e) { return e.rval; });
}

int BfGetDvc(std::string_view key, int maxCount, int first, int& count, std::vector<double>& values) {
  return getVector("BfGetDvc", key, kBfDvc, maxCount, first, count, values, &BfEntry::dvec,
                   [](const BfEntry& e) { return e.dval; });
}

int BfGetTvc(std::string_view key, int maxCount, int first, int& count, LxTextArray& values) {
  return getVector("BfGetTvc", key, kBfTvc, maxCount, first, count, values, &BfEntry::tvec,
                   [](const BfEntry& e) { return e.tval; });
}

int BfGetTv1(std::string_view key, int index, MaybeText& value) {
  value.reset();
  return guarded("BfGetTv1", [&] {
    const BfEntry* entry = BfFindEntry(key);
    if (entry == nullptr) return noEntry("BfGetTv1", key);
    if (entry->type != kBfTvc && entry->type != kBfTxt) return wrongType("BfGetTv1", key, entry->type, "TVC or TXT");
    // Index counts from 0. A TXT entry holds at most one value, so only index 0 can pass for it.
    if (index < 0 || index >= entry->count) return badIndex("BfGetTv1", key, index, typeText(entry->type));
    value = entry->type == kBfTxt ? entry->tval : entry->tvec[static_cast<std::size_t>(index)];
    return kBfOk;
  });
}

// ---- Record-I/O routines -----------------------------------------------------

namespace {

// The key (or a put's text) without its trailing blanks; false when the
// conversion ran out of memory (recorded under the routine's name).
bool fromField(std::string_view routine, std::string_view field, std::string& out) {
  try {
    out = CF77StrFromF77(field);
    return true;
  } catch (const std::bad_alloc&) {
    MsgPut("CF77StrFromF77 failed");
    record(routine, kBfNoMemory);
    return false;
  }
}

// Copies a text into a field; true when it had to be cut.
bool toField(const MaybeText& text, FText field) {
  // A null text becomes blanks and never counts as cut, so callers may dereference the text
  // whenever the answer is true.
  if (!text) {
    ftBlank(field);
    return false;
  }
  return !ftAssign(field, *text);
}

void textCut(std::string_view routine, std::string_view key, const std::string& text, std::size_t length) {
  MsgPut(bfFormatted("%s: \"%s\" truncated to %d characters", str(key).c_str(), text.c_str(),
                   static_cast<int>(length)));
  record(routine, kBfTextCut);
}

// The number of values a record-I/O vector get may deliver: the caller's
// NMAX when positive, never more than its array holds.
int fetchLimit(int nmax, std::size_t capacity) {
  // Limits the size to the largest int before the cast, so a huge array cannot turn into a
  // negative room.
  const int room = static_cast<int>(std::min<std::size_t>(capacity, 0x7fffffff));
  return nmax > 0 ? std::min(nmax, room) : room;
}

template <class T, class Get>
void getNumbers(std::string_view routine, std::string_view key, int nmax, int ifirst, int& n, std::span<T> out,
                Get get) {
  // Shared path of the numeric vector gets. Ifirst counts from 1 here and from 0 in the buffer, so
  // ifirst 3 skips two values and ifirst 0 ends as an illegal index. The return code of get is
  // dropped: on failure count stays 0, the caller sees n = 0, and the cause is in the recorded
  // status.
  n = 0;
  std::string k;
  if (!fromField(routine, key, k)) return;
  const int limit = fetchLimit(nmax, out.size());
  std::vector<T> values;
  int count = 0;
  // An array without room still learns whether the entry is there and of
  // the right type; a limit of 0 would mean "all" to the buffer.
  get(k, limit > 0 ? limit : 1, ifirst - 1, count, values);
  if (limit <= 0) return;
  // Count cannot exceed the limit, which is no larger than out, so the copy stays inside the
  // caller's array. Elements beyond n keep their old contents.
  std::copy_n(values.begin(), count, out.begin());
  n = count;
}

}  // namespace

void BFGNVL(std::string_view key, int& n) {
  n = 0;
  std::string k;
  if (fromField("BFGNVL", key, k)) n = BfNumValues(k);
}

void BFGTLN(std::string_view key, int& n) {
  n = 0;
  std::string k;
  if (fromField("BFGTLN", key, k)) n = BfTextLength(k);
}

void BFPTXT(std::string_view key, std::string_view text) {
  std::string k;
  std::string t;
  if (!fromField("BFPTXT", key, k) || !fromField("BFPTXT", text, t)) return;
  BfPutTxt(k, t);
}

void BFGTXT(std::string_view key, FText text) {
  // Blanked first so that a missing key or a wrong type leaves blanks, not the previous text.
  ftBlank(text);
  std::string k;
  if (!fromField("BFGTXT", key, k)) return;
  MaybeText value;
  if (BfGetTxt(k, value) != kBfOk) return;
  if (toField(value, text)) textCut("BFGTXT", k, *value, text.size());
}

void BFPTVC(std::string_view key, int n, std::span<const std::string_view> texts) {
  // Leaves an existing entry as it is, whereas the numeric vector puts pass such a count on and
  // thereby empty the entry.
  if (n <= 0) return;
  std::string k;
  if (!fromField("BFPTVC", key, k)) return;
  // Has to come before the conversion loop, which reads n elements of texts.
  if (n > static_cast<int>(texts.size())) {
    badIndex("BFPTVC", k, n, "TVC");
    return;
  }
  LxTextArray values;
  try {
    values.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) values.emplace_back(CF77StrFromF77(texts[static_cast<std::size_t>(i)]));
  } catch (const std::bad_alloc&) {
    MsgPut("CF77StrVecFromF77 failed conversion of");
    MsgAppendInt(1, n);
    MsgAppendText(1, "texts");
    record("BFPTVC", kBfNoMemory);
    return;
  }
  BfPutTvc(k, n, values);
}

void BFGTVC(std::string_view key, int nmax, int ifirst, int& n, std::span<const FText> texts) {
  n = 0;
  std::string k;
  if (!fromField("BFGTVC", key, k)) return;
  const int limit = fetchLimit(nmax, texts.size());
  LxTextArray values;
  int count = 0;
  if (BfGetTvc(k, limit > 0 ? limit : 1, ifirst - 1, count, values) != kBfOk || limit <= 0) return;
  int cut = 0;
  for (int i = 0; i < count; ++i)
    if (toField(values[static_cast<std::size_t>(i)], texts[static_cast<std::size_t>(i)])) ++cut;
  // Cut texts are delivered and counted like the others; the shortening shows only in the message
  // and the status.
  n = count;
  if (cut > 0) {
    // The length is taken from the first field, on the premise that all fields are equally long. A
    // cut can only have happened with at least one field, so texts[0] exists.
    MsgPut(bfFormatted("%s: %d entries truncated to %d characters", k.c_str(), cut,
                     static_cast<int>(texts[0].size())));
    record("BFGTVC", kBfTextsCut);
  }
}

void BFGTV1(std::string_view key, int index, FText text) {
  ftBlank(text);
  std::string k;
  if (!fromField("BFGTV1", key, k)) return;
  MaybeText value;
  // Index counts from 1 for this caller and from 0 in BfGetTv1, so an index of 0 becomes -1 and is
  // refused there.
  if (BfGetTv1(k, index - 1, value) != kBfOk) return;
  if (toField(value, text)) textCut("BFGTV1", k, *value, text.size());
}

void BFPINT(std::string_view key, int i) {
  std::string k;
  if (fromField("BFPINT", key, k)) BfPutInt(k, i);
}

void BFGINT(std::string_view key, int& i) {
  i = 0;
  std::string k;
  if (fromField("BFGINT", key, k)) BfGetInt(k, i);
}

void BFPIVC(std::string_view key, int n, std::span<const int> ivals) {
  std::string k;
  // A count of zero or less empties an existing entry and creates no new one, as BfPutIvc does.
  if (fromField("BFPIVC", key, k)) BfPutIvc(k, n, ivals);
}

void BFGIVC(std::string_view key, int nmax, int ifirst, int& n, std::span<int> ivals) {
  getNumbers("BFGIVC", key, nmax, ifirst, n, ivals,
             [](const std::string& k, int m, int f, int& c, std::vector<int>& v) { BfGetIvc(k, m, f, c, v); });
}

void BFPREA(std::string_view key, float r) {
  std::string k;
  if (fromField("BFPREA", key, k)) BfPutRea(k, r);
}

void BFGREA(std::string_view key, float& r) {
  r = 0.0F;
  std::string k;
  if (fromField("BFGREA", key, k)) BfGetRea(k, r);
}

void BFPRVC(std::string_view key, int n, std::span<const float> rvals) {
  std::string k;
  if (fromField("BFPRVC", key, k)) BfPutRvc(k, n, rvals);
}

void BFGRVC(std::string_view key, int nmax, int ifirst, int& n, std::span<float> rvals) {
  getNumbers("BFGRVC", key, nmax, ifirst, n, rvals,
             [](const std::string& k, int m, int f, int& c, std::vector<float>& v) { BfGetRvc(k, m, f, c, v); });
}

void BFPDBL(std::string_view key, double d) {
  std::string k;
  if (fromField("BFPDBL", key, k)) BfPutDbl(k, d);
}

void BFGDBL(std::string_view key, double& d) {
  d = 0.0;
  std::string k;
  if (fromField("BFGDBL", key, k)) BfGetDbl(k, d);
}

}  // namespace liskavor
