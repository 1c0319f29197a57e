// Version records.
//
// Every library of the program, and the program itself, identifies itself by
// a version record returned by a small version routine registered by name
// (VERSION_0 ... VERSION_18). Readers ask the registry (GETVRS,
// IvVersionField), never call a routine directly, except the data handling
// system, which calls VERSION_4 itself. Each record lives beside the library
// it describes, and that library registers it.
//
// A version routine fills six texts, each blank-padded to or cut at the
// length its caller gives; a field the library does not use is blank.
#pragma once

#include <string_view>

#include "platform/ftext.h"

namespace liskavor {

// VERSREC with the widths its readers allocate.
struct VERSREC {
  FixedText<20> name;
  FixedText<255> subtitle;
  FixedText<20> version;
  FixedText<20> implUpdate;
  FixedText<100> remark;
  FixedText<20> date;
};

// The constant texts of one record, and the fill that every version routine
// performs with them.
struct VersionTexts {
  std::string_view name;
  std::string_view subtitle;
  std::string_view version;
  std::string_view implUpdate;
  std::string_view date;
};
void versionFill(const VersionTexts& texts, FText name, FText subtitle, FText version,
                 FText implUpdate, FText remark, FText date);

// Version routines of the libraries whose records live here: the
// foundation's own modules, and the plot-composition library until it is
// built.
void VERSION_7(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);
void VERSION_13(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);
void VERSION_14(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);
void VERSION_15(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);
void VERSION_16(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);
void VERSION_18(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);

// Registers the foundation's version routines by name (VERSION_7, 8, 9, 13
// to 18). Every library offers such a registration of its own routines; the
// program's install table calls them all at start.
void registerFoundationRoutines();

}  // namespace liskavor
