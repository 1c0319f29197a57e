/*
 * Keeps a process-wide table of routines under run-time names and calls them in the text
 * convention they were registered with. Registration goes through AIRGCB or IvRegister, and
 * lookups by name end in IvFind. The calls by name on fixed-length texts run IVFIND first, then
 * IVINVK, IVDOTS or IVDOTX, which cast the stored pointer back to the shape of the call. Those
 * paths report through the shared callStatus, which a caller reads with IVSTAT afterwards, while
 * the Iv functions return their results directly. The remaining code converts between padded
 * fields and strings and runs shell commands.
 */
#include "foundation/invokr.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "foundation/outsink.h"

extern char** environ;

namespace liskavor {

namespace {

// Names of convention-1 entries are compared over this many characters.
constexpr std::size_t kIvMatchLength = 95;

// Widths of the version record's fields as the readers allocate them.
constexpr std::size_t kVersNameWidth = 20;
// The widest of the six fields; IvVersionField sizes its buffer by it so that whichever field is
// asked for fits.
constexpr std::size_t kVersSubtitleWidth = 255;
constexpr std::size_t kVersVersionWidth = 20;
constexpr std::size_t kVersImplWidth = 20;
constexpr std::size_t kVersRemarkWidth = 100;
constexpr std::size_t kVersDateWidth = 20;

IvRegistry gIvRegistry;  // the module's one state, reached through ivRegistry()

// Both names are cut before their sizes are compared, so names of 100 and 120 characters match
// when their first 95 agree, while one of 94 never matches one of 95.
bool sameIgnoringCase95(std::string_view a, std::string_view b) {
  a = a.substr(0, std::min(a.size(), kIvMatchLength));
  b = b.substr(0, std::min(b.size(), kIvMatchLength));
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ftUpperChar(a[i]) != ftUpperChar(b[i])) return false;
  return true;
}

// Children started without waiting are reaped at the next command, so that
// none of them stays a zombie for the rest of the run.
void reapFinishedChildren() {
  auto& pids = ivRegistry().unreapedChildren;
  std::erase_if(pids, [](int pid) {
    int wstatus = 0;
    const pid_t r = waitpid(static_cast<pid_t>(pid), &wstatus, WNOHANG);
    // With WNOHANG, waitpid gives 0 while the child still runs, its pid once reaped and -1 on an
    // error; only a 0 keeps the pid in the list.
    return r != 0;  // finished, or no longer our child
  });
}

}  // namespace

IvRegistry& ivRegistry() { return gIvRegistry; }

// Destroys the entries, so an IvEntry pointer obtained earlier must not be used after this.
void ivRegistryReset() { gIvRegistry = IvRegistry{}; }

// Scans in registration order and the first match wins. The convention of the stored entry, not of
// the asker, decides whether case counts: "show" finds a convention-1 "SHOW" but not a
// convention-2 "SHOW".
IvEntry* IvFind(const char* name) {
  if (name == nullptr) return nullptr;
  const std::string_view asked(name);
  for (IvEntry& entry : ivRegistry().entries) {
    if (entry.name == asked) return &entry;
    if (entry.convention == kIvConventionF77 && sameIgnoringCase95(entry.name, asked)) return &entry;
  }
  return nullptr;
}

// A name of blanks only trims to nothing; IvRegister then answers 1, and nothing is registered or
// shown.
void AIRGCB(int convention, IvRoutine routine, std::string_view name) {
  std::string bare;
  try {
    bare = std::string(ftTrimmed(name));
  } catch (const std::bad_alloc&) {
    outputSink().messageBox(kOutChannelError, "OUT OF MEMORY in AIRGCB");
    return;
  }
  if (IvRegister(routine, bare.c_str(), convention) == kIvNoMemory)
    outputSink().messageBox(kOutChannelError, "OUT OF MEMORY when attempting to install " + bare);
}

// Registering a name that IvFind already matches replaces routine and convention in place, keeping
// the entry's position, stored spelling and address. Returns 0 on success, 1 for a null or empty
// name, kIvNoMemory when the table cannot grow.
int IvRegister(IvRoutine routine, const char* name, int convention) {
  if (name == nullptr || *name == '\0') return 1;
  if (IvEntry* existing = IvFind(name)) {
    existing->routine = routine;
    existing->convention = convention;
    return 0;
  }
  try {
    // Appending to a deque leaves existing elements where they are, so pointers handed out by
    // IvFind survive later registrations; a vector would break them.
    ivRegistry().entries.push_back(IvEntry{std::string(name), convention, routine});
  } catch (const std::bad_alloc&) {
    return kIvNoMemory;
  }
  return 0;
}

IvRoutine IvLookup(const char* name) {
  const IvEntry* entry = IvFind(name);
  return entry ? entry->routine : nullptr;
}

// Searches by address, so a routine registered under several names gets the convention of its
// earliest entry. 0 means not registered, which makes IvCall refuse the call.
int IvConvention(IvRoutine routine) {
  if (routine == nullptr) return 0;
  for (const IvEntry& entry : ivRegistry().entries)
    if (entry.routine == routine) return entry.convention;
  return 0;
}

int IvCall(IvRoutine routine, std::string* text, int& status) {
  if (routine == nullptr) return 1;
  switch (IvConvention(routine)) {
    case kIvConventionF77: {
      // A convention-1 routine needs a real field, so an absent text becomes a single blank, and
      // what the routine writes there is dropped. Convention 2 receives the null pointer itself.
      std::string blank(" ");
      std::string& passed = text ? *text : blank;
      // The routine writes straight into the string's characters; it can change them but not the
      // string's length.
      reinterpret_cast<IvTextStatusF77>(routine)(FText(passed.data(), passed.size()), status);
      return 0;
    }
    case kIvConventionC:
      reinterpret_cast<IvTextStatusC>(routine)(text, status);
      return 0;
    default:
      return 1;
  }
}

int IvCallByName(const char* name, std::string* text, int& status) {
  IvRoutine routine = IvLookup(name);
  if (routine == nullptr) return 1;
  return IvCall(routine, text, status);
}

std::optional<std::string> IvVersionField(const char* name, const char* field) {
  if (name == nullptr || field == nullptr) return std::nullopt;
  // Without this check an unknown name would come back as a blank field from GETVRS instead of as
  // no value.
  if (IvFind(name) == nullptr) return std::nullopt;
  std::array<char, kVersSubtitleWidth> result;
  GETVRS(name, field, FText(result.data(), result.size()));
  return CF77StrFromF77(std::string_view(result.data(), result.size()));
}

void IvRunCommand(const char* command, int noWait) {
  if (command == nullptr) return;
  reapFinishedChildren();
  // What we wrote so far must reach the terminal before the child's output.
  std::fflush(stdout);
  std::fflush(stderr);
  // The command text itself is the user's: it goes to the shell as one
  // argument, never pasted into a line that we compose.
  char shell[] = "/bin/sh";
  char dashC[] = "-c";
  // argv takes pointers to writable characters, hence the local copy, which has to live until
  // posix_spawn returns.
  std::string commandText(command);
  char* argv[] = {shell, dashC, commandText.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, shell, nullptr, nullptr, argv, environ) != 0) return;  // silent
  if (noWait != 0) {
    ivRegistry().unreapedChildren.push_back(static_cast<int>(pid));
    return;
  }
  int wstatus = 0;
  // A signal can interrupt the wait before the child ends, so EINTR retries; any other error ends
  // the loop. The child's exit status is not passed on.
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
}

std::optional<std::string> IvStrDup(const char* text) {
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

// Cuts to the given length first, then drops white space from the new end: "ab  cd" with length 4
// becomes "ab  " and then "ab". A length beyond the text cuts nothing.
void IvStripTrailing(std::string& text, std::size_t length) {
  if (length < text.size()) text.resize(length);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
}

std::string CF77StrFromF77(std::string_view text) {
  if (text.empty()) return std::string();
  // A NUL ends the field early, and blanks before it are trimmed as well, so "AB", two blanks, NUL
  // and "xx" read as "AB".
  const std::size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  std::string_view trimmed = ftTrimmed(text);
  // A field that holds only blanks still reads as a blank, not as nothing.
  if (trimmed.empty()) return std::string(" ");
  return std::string(trimmed);
}

int CF77StrToF77(const char* text, FText target) {
  // Blanking the whole target first supplies the padding behind a short text, and leaves a blank
  // field for a null one.
  ftBlank(target);
  if (text == nullptr) return 0;
  const std::string_view source(text);
  const std::size_t n = std::min(source.size(), target.size());
  std::copy_n(source.data(), n, target.data());
  // 1 tells that the text was cut: "ABCDE" into a field of 3 leaves "ABC" and returns 1. No
  // terminator is written.
  return source.size() > target.size() ? 1 : 0;
}

std::optional<std::vector<std::string>> CF77StrVecFromF77(int count, std::string_view texts,
                                                          int length) {
  if (count <= 0 || length <= 0) return std::nullopt;
  const auto len = static_cast<std::size_t>(length);
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::size_t start = static_cast<std::size_t>(i) * len;
    // Elements beyond the caller's array read as blank fields.
    std::string_view element = start < texts.size() ? texts.substr(start, len) : std::string_view();
    out.push_back(element.empty() ? std::string(" ") : CF77StrFromF77(element));
  }
  return out;
}

// Returns how many texts were cut. Targets without a matching text keep their old contents.
int CF77StrVecToF77(int count, const std::vector<std::string>& texts, int length, FText targets) {
  if (count <= 0 || length <= 0) return 0;
  const auto len = static_cast<std::size_t>(length);
  int cut = 0;
  for (int i = 0; i < count && static_cast<std::size_t>(i) < texts.size(); ++i) {
    const std::size_t start = static_cast<std::size_t>(i) * len;
    // Only whole fields are written: with 10 characters and length 4, the third field would end at
    // 12, so the loop stops after two.
    if (start + len > targets.size()) break;  // never past the caller's targets
    cut += CF77StrToF77(texts[static_cast<std::size_t>(i)].c_str(), targets.subspan(start, len));
  }
  return cut;
}

// Like the adapters after it, this casts without asking the registry, so the caller must pass a
// convention-1 routine of exactly this shape. A null routine is skipped silently.
void IvCallPtrText(IvRoutine routine, void* value, std::string& text) {
  if (routine == nullptr) return;
  reinterpret_cast<IvPtrTextF77>(routine)(value, FText(text.data(), text.size()));
}

void IvCallText(IvRoutine routine, std::string& text) {
  if (routine == nullptr) return;
  reinterpret_cast<IvTextF77>(routine)(FText(text.data(), text.size()));
}

void IvCallTextStatus(IvRoutine routine, std::string& text, int& status) {
  if (routine == nullptr) return;
  reinterpret_cast<IvTextStatusF77>(routine)(FText(text.data(), text.size()), status);
}

void IvCallTwoTextArgs(IvRoutine routine, std::string& text1, std::string& text2, void* value1,
                       void* value2) {
  if (routine == nullptr) return;
  reinterpret_cast<IvTwoTextF77>(routine)(FText(text1.data(), text1.size()),
                                          FText(text2.data(), text2.size()), value1, value2);
}

void IvCallThreeText(IvRoutine routine, std::string& text1, std::string& text2,
                     std::string& text3) {
  if (routine == nullptr) return;
  reinterpret_cast<IvThreeTextF77>(routine)(FText(text1.data(), text1.size()),
                                            FText(text2.data(), text2.size()),
                                            FText(text3.data(), text3.size()));
}

void GETVRS(std::string_view name, std::string_view field, FText result) {
  FixedText<kVersNameWidth> program;
  FixedText<kVersSubtitleWidth> subtitle;
  FixedText<kVersVersionWidth> version;
  FixedText<kVersImplWidth> implUpdate;
  FixedText<kVersRemarkWidth> remark;
  FixedText<kVersDateWidth> date;
  IVCALV(name, program.span(), subtitle.span(), version.span(), implUpdate.span(), remark.span(),
         date.span());
  // Only the first character selects, and case counts: "Date" and "D" both give the date, "date"
  // the error text.
  const char letter = field.empty() ? ' ' : field[0];
  switch (letter) {
    case 'D': ftAssign(result, date.view()); break;
    case 'I': ftAssign(result, implUpdate.view()); break;
    case 'P': ftAssign(result, program.view()); break;
    case 'R': ftAssign(result, remark.view()); break;
    case 'S': ftAssign(result, subtitle.view()); break;
    case 'V': ftAssign(result, version.view()); break;
    default: ftAssign(result, "Error in GETVRS"); break;
  }
}

// Reports through its own status argument and leaves callStatus to the callers.
void IVFIND(std::string_view name, IvEntry*& entry, int& status) {
  entry = nullptr;
  try {
    const std::string key(ftTrimmed(name));
    entry = IvFind(key.c_str());
  } catch (const std::bad_alloc&) {
    status = kIvNoMemory;
    return;
  }
  status = entry ? kIvOk : kIvNotRegistered;
}

void IVINVK(IvEntry* entry, FText name1, FText subtitle, FText version, FText implUpdate,
            FText remark, FText date) {
  if (entry == nullptr || entry->routine == nullptr) {
    ivRegistry().callStatus = kIvNotRegistered;
    return;
  }
  // The entry's convention is not consulted; the name must belong to a routine with the
  // version-record shape.
  reinterpret_cast<IvVersionRoutine>(entry->routine)(name1, subtitle, version, implUpdate, remark,
                                                     date);
  // Set after the routine returns, so calls by name made inside it do not determine the final
  // status.
  ivRegistry().callStatus = kIvOk;
}

void IVCALV(std::string_view name, FText name1, FText subtitle, FText version, FText implUpdate,
            FText remark, FText date) {
  IvEntry* entry = nullptr;
  int status = 0;
  IVFIND(name, entry, status);
  if (status != kIvOk) {
    // The caller's fields are blanked so that GETVRS, which does not look at the status, reads
    // blanks for an unknown name.
    for (FText t : {name1, subtitle, version, implUpdate, remark, date}) ftBlank(t);
    ivRegistry().callStatus = status == kIvNoMemory ? kIvNoMemory : kIvNotRegistered;
    return;
  }
  IVINVK(entry, name1, subtitle, version, implUpdate, remark, date);
}

// Operation 1 reads the shared call status, 2 overwrites it, and other values do nothing.
void IVSTAT(int op, int& status) {
  if (op == 1) status = ivRegistry().callStatus;
  else if (op == 2) ivRegistry().callStatus = status;
}

// The status argument belongs to the called routine; failure to make the call shows only in
// callStatus, with status left as it was.
void IVDOTS(IvEntry* entry, FText text, int& status) {
  if (entry == nullptr || entry->routine == nullptr) {
    ivRegistry().callStatus = kIvNotRegistered;
    return;
  }
  switch (entry->convention) {
    case kIvConventionF77:
      reinterpret_cast<IvTextStatusF77>(entry->routine)(text, status);
      break;
    case kIvConventionC: {
      // A convention-2 routine expects a string without padding and may resize it, so it works on
      // a trimmed copy: a 7-character field holding "SHOW" is passed as 4 characters.
      std::string copy;
      try {
        copy.assign(ftTrimmed(std::string_view(text.data(), text.size())));
      } catch (const std::bad_alloc&) {
        ivRegistry().callStatus = kIvNoMemory;
        return;
      }
      reinterpret_cast<IvTextStatusC>(entry->routine)(&copy, status);
      ftAssign(text, copy);  // what the routine left, cut to the caller's field
      break;
    }
    // IvRegister stores any convention number, so one that is neither 1 nor 2 is turned away here.
    default:
      ivRegistry().callStatus = kIvNotRegistered;
      return;
  }
  ivRegistry().callStatus = kIvOk;
}

// Follows IVDOTS for routines that take no status; the registered routine must have that shorter
// shape, as nothing here can check it.
void IVDOTX(IvEntry* entry, FText text) {
  if (entry == nullptr || entry->routine == nullptr) {
    ivRegistry().callStatus = kIvNotRegistered;
    return;
  }
  switch (entry->convention) {
    case kIvConventionF77:
      reinterpret_cast<IvTextF77>(entry->routine)(text);
      break;
    case kIvConventionC: {
      std::string copy;
      try {
        copy.assign(ftTrimmed(std::string_view(text.data(), text.size())));
      } catch (const std::bad_alloc&) {
        ivRegistry().callStatus = kIvNoMemory;
        return;
      }
      reinterpret_cast<IvTextC>(entry->routine)(&copy);
      ftAssign(text, copy);
      break;
    }
    default:
      ivRegistry().callStatus = kIvNotRegistered;
      return;
  }
  ivRegistry().callStatus = kIvOk;
}

void IVCALT(std::string_view name, FText text, int& status) {
  IvEntry* entry = nullptr;
  int found = 0;
  IVFIND(name, entry, found);
  // The routine has not run here, so text and status still hold the caller's values; only IVSTAT
  // tells this from a completed call.
  if (found != kIvOk) {
    ivRegistry().callStatus = found == kIvNoMemory ? kIvNoMemory : kIvNotRegistered;
    return;
  }
  IVDOTS(entry, text, status);
}

void IVCALX(std::string_view name, FText text) {
  IvEntry* entry = nullptr;
  int found = 0;
  IVFIND(name, entry, found);
  if (found != kIvOk) {
    ivRegistry().callStatus = found == kIvNoMemory ? kIvNoMemory : kIvNotRegistered;
    return;
  }
  IVDOTX(entry, text);
}

}  // namespace liskavor
