// Reading hydrodynamic records from the current interface file: small
// wrappers over the toolkit's readers that the transfer routines share.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace liskavor {

// A record read by its reference numbers.
struct HdRecord {
  std::vector<float> words;
  int nw = 0;
  bool found = false;
  int status = 0;  // the toolkit's status (negative: a read error)

  float word(int k) const;  // word k (1-based), 0 beyond the record
  int integer(int k) const;  // the same read as an integer
};

// Reads record IDGR with the reference numbers REFS.
HdRecord hdRead(std::string_view type, std::span<const int> refs);
// The number of records of a type and its highest first reference number
// (0 and 0 when the file has no such group).
int hdCount(std::string_view type, int* highest = nullptr);

// Visits the records of group TYPE of the direct-access input file in
// the order of their reference numbers (the last fastest): VISIT(record,
// its words, its reference numbers (a group of none: its sequence number),
// the toolkit's status: 0, or 7304 for a record longer than
// kHdRecordWords, whose first words it holds). False from VISIT ends the
// walk. A record the toolkit cannot read is passed over, or with
// UNREADABLE visited as one of no words with the toolkit's status. False
// when VISIT ended it.
using HdVisit = std::function<bool(std::span<const float>, int, const std::vector<std::int64_t>&, int)>;
bool hdForEachRecord(std::string_view type, const HdVisit& visit, bool unreadable = false);

// The value of the first entry of CODE (direction 1, frequency 2) of the
// first-order result reference REF; false when the reference cannot be
// read or has no such entry.
bool hdReferenceValue(int ref, int code, float& value);
// The same of a result reference's words (NW of them).
bool hdEntryValue(std::span<const float> record, int nw, int code, float& value);

// The name line and first text line of a text record of one reference
// number; false when there is none.
bool hdText(std::string_view type, int ref, std::string& name, std::string& line);
// Up to MAXL lines of a text record without name lines (DATE, TEXT).
std::vector<std::string> hdLines(std::string_view type, int ref, int maxl);

}  // namespace liskavor
