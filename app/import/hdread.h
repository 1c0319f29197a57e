// Reading hydrodynamic records from the current interface file: small
// wrappers over the toolkit's readers that the transfer routines share.
#pragma once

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

// The name line and first text line of a text record of one reference
// number; false when there is none.
bool hdText(std::string_view type, int ref, std::string& name, std::string& line);
// Up to MAXL lines of a text record without name lines (DATE, TEXT).
std::vector<std::string> hdLines(std::string_view type, int ref, int maxl);

}  // namespace liskavor
