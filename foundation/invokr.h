// INVOKR: the named-routine registry.
//
// One part of the program calls a routine of another part by a name known
// only at run time: the user interface calls the command routines named in
// the menu description, version records are read by the name of their
// version routine, and the wave library calls optional host routines that
// may or may not be registered.
//
// Two calling conventions are registered side by side:
//   1  texts are blank-padded fixed-length texts (FText; the span carries the
//      length that the Fortran-style convention passes after the other
//      arguments); names match ignoring case over their first 95 characters;
//   2  texts are zero-terminated texts (here: a nullable std::string that the
//      routine may change); names match exactly.
//
// The registry stores every routine type-erased as IvRoutine; the callers
// below cast it back to the shape of the call they make.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ftext.h"

namespace liskavor {

using IvRoutine = void (*)();

// Shapes of the registered routines.
using IvTextStatusF77 = void (*)(FText text, int& status);        // convention 1 callback
using IvTextStatusC = void (*)(std::string* text, int& status);   // convention 2 callback
using IvTextF77 = void (*)(FText text);
using IvTextC = void (*)(std::string* text);
using IvVersionRoutine = void (*)(FText name, FText subtitle, FText version, FText implUpdate,
                                  FText remark, FText date);
using IvPtrTextF77 = void (*)(void* value, FText text);
using IvTwoTextF77 = void (*)(FText text1, FText text2, void* value1, void* value2);
using IvThreeTextF77 = void (*)(FText text1, FText text2, FText text3);

// Type-erases a routine for registration (round trip through IvRoutine is
// well defined for function pointers).
template <class F>
IvRoutine ivRoutine(F routine) {
  return reinterpret_cast<IvRoutine>(routine);
}

inline constexpr int kIvConventionF77 = 1;
inline constexpr int kIvConventionC = 2;

// Call status of the last call by name, and the results of the registry.
inline constexpr int kIvOk = 0;
inline constexpr int kIvNotRegistered = 1;
inline constexpr int kIvNoMemory = -99;

struct IvEntry {
  std::string name;
  int convention = 0;
  IvRoutine routine = nullptr;
};

// The registry's state: entries in registration order (never removed, so a
// found entry stays valid for the run), the call status of the last call by
// name, and children started without waiting that are still to be reaped.
struct IvRegistry {
  std::deque<IvEntry> entries;
  int callStatus = kIvOk;
  std::vector<int> unreapedChildren;
};

IvRegistry& ivRegistry();
void ivRegistryReset();

// Zero-terminated convention.
int IvRegister(IvRoutine routine, const char* name, int convention);
IvEntry* IvFind(const char* name);
IvRoutine IvLookup(const char* name);
int IvConvention(IvRoutine routine);
int IvCall(IvRoutine routine, std::string* text, int& status);
int IvCallByName(const char* name, std::string* text, int& status);
std::optional<std::string> IvVersionField(const char* name, const char* field);
void IvRunCommand(const char* command, int noWait);
std::optional<std::string> IvStrDup(const char* text);
void IvStripTrailing(std::string& text, std::size_t length);
std::string CF77StrFromF77(std::string_view text);
int CF77StrToF77(const char* text, FText target);
std::optional<std::vector<std::string>> CF77StrVecFromF77(int count, std::string_view texts,
                                                          int length);
int CF77StrVecToF77(int count, const std::vector<std::string>& texts, int length, FText targets);

// Adapters for calling a convention-1 routine from interface modules: each
// text is handed over as a blank-padded field of the string's own length.
void IvCallPtrText(IvRoutine routine, void* value, std::string& text);
void IvCallText(IvRoutine routine, std::string& text);
void IvCallTextStatus(IvRoutine routine, std::string& text, int& status);
void IvCallTwoTextArgs(IvRoutine routine, std::string& text1, std::string& text2, void* value1,
                       void* value2);
void IvCallThreeText(IvRoutine routine, std::string& text1, std::string& text2,
                     std::string& text3);

// Record-I/O side.

// The registration entry of every library: registers ROUTINE under NAME
// without its trailing blanks with that convention. Want of memory is shown
// in a message box (outsink.h); the name then stays unregistered.
void AIRGCB(int convention, IvRoutine routine, std::string_view name);
void GETVRS(std::string_view name, std::string_view field, FText result);
void IVCALV(std::string_view name, FText name1, FText subtitle, FText version, FText implUpdate,
            FText remark, FText date);
void IVFIND(std::string_view name, IvEntry*& entry, int& status);
void IVINVK(IvEntry* entry, FText name1, FText subtitle, FText version, FText implUpdate,
            FText remark, FText date);
void IVSTAT(int op, int& status);
void IVCALT(std::string_view name, FText text, int& status);
void IVCALX(std::string_view name, FText text);
void IVDOTS(IvEntry* entry, FText text, int& status);
void IVDOTX(IvEntry* entry, FText text);

}  // namespace liskavor
