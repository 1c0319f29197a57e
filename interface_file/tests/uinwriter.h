// Test-only writer of direct-access interface files: one or more results
// sets, each a "RESULTS" block in the file's control information and a
// "PTAB" directory of data groups with their pointer tables and records.
// The program itself never writes such a file; tests and the developer
// tools use these files as fixtures for every reading path.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace liskavor {

struct UinRecord {
  UinRecord() = default;
  // A record of these values, undamaged.
  UinRecord(std::vector<double> v) : values(std::move(v)) {}

  std::vector<double> values;  // value 1 is the count, as on file
  // Damage for tests: the record is filed under the reference numbers
  // `filedAs` instead of those its values hold; its pointer-table entry
  // holds its position moved by `shift`, or `entry` itself (a position
  // outside the file, one below 0), or the position of record `sameAs` of
  // the set (its group's name and its index in that group's records, from
  // 0).
  std::optional<std::array<std::int64_t, 3>> filedAs;
  std::int64_t shift = 0;
  std::optional<std::int64_t> entry;
  std::optional<std::pair<std::string, std::size_t>> sameAs;
};

struct UinGroup {
  std::string name;
  int code = 0;                    // type code NRTAB
  std::array<int, 3> extents{};    // allocated extents
  std::vector<UinRecord> records;  // reference numbers taken from the values
};

struct UinSet {
  int number = 1;
  std::vector<UinGroup> groups;
  // Damage for tests: a directory entry whose header has a blank name, and
  // a bias added to the directory's entry count (8192 leaves it unchanged).
  bool blankHeaderEntry = false;
  long directoryBias = 0;
};

// Writes the file (replacing one of that name). The data handling system
// and the toolkit must be started; MD-file 1 is used and closed again.
// Returns false with a reason when any step fails.
bool writeUinFile(const std::string& path, const std::vector<UinSet>& sets, std::string& error);

// Reads a fixture description: lines "SET n", "GROUP name code e1 e2 e3",
// "RECORD v1 v2 ..." (values, v1 the count), "BLANKHEADER", "BIAS n";
// the damage of the record before: "FILEDAS r1 r2 r3", "SHIFT n", "ENTRY v",
// "SAMEAS name k";
// "#" starts a comment.
bool readUinLayout(const std::string& text, std::vector<UinSet>& sets, std::string& error);

// Copies a direct-access file as a machine of the other byte order writes
// it: every four-byte number reversed, characters in memory order as they
// are. A group of four printable characters is taken as text, which holds
// for these fixtures (their numbers all have a byte outside that range).
bool writeOtherByteOrderCopy(const std::string& from, const std::string& to, std::string& error);

// Starts the toolkit quietly for a tool (one MD-file on unit 12).
bool startToolkitForTool();

}  // namespace liskavor
