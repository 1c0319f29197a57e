// Edit-descriptor output against gfortran: data/edit_table.txt was written
// by data/edit_table.f90 (see there how to regenerate it). Each line holds a
// value as its bits, a format and the field gfortran wrote.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/recio.h"

namespace liskavor {
namespace {

struct Row {
  char kind;
  std::uint64_t bits;
  std::string format;
  std::string expected;
};

// Lines without two bars' worth of structure are dropped silently, so a damaged table shows up
// only through the row count that the test demands.
std::vector<Row> loadTable() {
  std::ifstream in(std::string(LISKAVOR_TEST_DATA_DIR) + "/data/edit_table.txt");
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t bar = line.find('|');
    if (line.size() < 4 || bar == std::string::npos || line.back() != '|') continue;
    std::istringstream head(line.substr(0, bar));
    Row row;
    std::string hex;
    // The three parts are split at blanks, so a format in the table must not contain one.
    head >> row.kind >> hex >> row.format;
    row.bits = std::stoull(hex, nullptr, 16);
    // The field lies between the first bar and the closing one, and its blanks count. For "R
    // 3FC00000 (F6.1)|   1.5|" the bar is at 17 and the size is 25, so 25 - 17 - 2 = 6 characters
    // are kept.
    row.expected = line.substr(bar + 1, line.size() - bar - 2);
    rows.push_back(row);
  }
  return rows;
}

std::string formatRow(const Row& row, int& status) {
  std::vector<std::string> records;
  switch (row.kind) {
    case 'R': {
      // The low 32 bits are reinterpreted, not converted: 3FC00000 becomes 1.5f.
      const float v = std::bit_cast<float>(static_cast<std::uint32_t>(row.bits));
      const RioOut item[] = {v};
      rioFormat(row.format, item, records, status);
      break;
    }
    case 'D': {
      const RioOut item[] = {std::bit_cast<double>(row.bits)};
      rioFormat(row.format, item, records, status);
      break;
    }
    case 'I': {
      // Narrowing to 32 bits first restores the sign: FFFFFFFE becomes -2.
      const RioOut item[] = {static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(row.bits)))};
      rioFormat(row.format, item, records, status);
      break;
    }
    // Every other kind letter is taken as a 64-bit integer.
    default: {
      const RioOut item[] = {static_cast<long long>(row.bits)};
      rioFormat(row.format, item, records, status);
      break;
    }
  }
  return records.empty() ? std::string("<no record>") : records.front();
}

TEST(RioEditTable, AgreesWithGfortranByteForByte) {
  const std::vector<Row> rows = loadTable();
  ASSERT_GE(rows.size(), 300u) << "reference table missing or short";
  int mismatches = 0;
  for (const Row& row : rows) {
    // A start value other than 0 makes a call that never sets the status count as a mismatch.
    int status = -99;
    const std::string got = formatRow(row, status);
    if (status != 0 || got != row.expected) {
      ++mismatches;
      ADD_FAILURE() << row.kind << " " << std::hex << row.bits << " " << row.format << ": expected |"
                    << row.expected << "| got |" << got << "| status " << std::dec << status;
    }
    // The loop ends at the 41st mismatch, which keeps the output of a general failure readable.
    if (mismatches > 40) break;
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace liskavor
