// Single fields against gfortran: data/field_edit_table.txt was written by
// data/field_edit_table.f90 (see there how to regenerate it). The rows are
// the numbers the file system's reports, the environment and numerical
// library messages, the error package, the database dump and the I/O error
// texts put into their lines, each with the descriptor of its field.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/recio.h"

namespace liskavor {
namespace {

struct Row {
  std::string writer;
  char kind = ' ';
  std::uint64_t bits = 0;
  std::string format;
  std::string expected;
};

std::vector<Row> loadTable() {
  std::ifstream in(std::string(LISKAVOR_TEST_DATA_DIR) + "/data/field_edit_table.txt");
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t bar = line.find('|');
    if (bar == std::string::npos || line.back() != '|') continue;
    std::istringstream head(line.substr(0, bar));
    Row row;
    std::string hex;
    head >> row.writer >> row.kind >> hex >> row.format;
    row.bits = std::stoull(hex, nullptr, 16);
    row.expected = line.substr(bar + 1, line.size() - bar - 2);
    rows.push_back(row);
  }
  return rows;
}

// "(1PE10.3)" -> scale 1, letter E, w 10, d 3; "(I2.2)" -> d is the m of I.
struct Descriptor {
  int scale = 0;
  char letter = ' ';
  int w = 0;
  int d = -1;
};

Descriptor parse(const std::string& format) {
  Descriptor out;
  std::string body = format.substr(1, format.size() - 2);
  if (body.rfind("1P", 0) == 0) {
    out.scale = 1;
    body = body.substr(2);
  }
  out.letter = body[0];
  const std::size_t dot = body.find('.');
  out.w = std::stoi(body.substr(1, dot - 1));
  if (dot != std::string::npos) out.d = std::stoi(body.substr(dot + 1));
  return out;
}

std::string edit(const Row& row) {
  const Descriptor f = parse(row.format);
  const double value = std::bit_cast<double>(row.bits);
  switch (f.letter) {
    case 'I': return rioEditInt(static_cast<std::int64_t>(row.bits), f.w, f.d);
    case 'F': return rioEditFixed(value, f.w, f.d, f.scale);
    case 'E': return rioEditExp(value, f.w, f.d, 0, f.scale);
    case 'G': return rioEditGeneral(value, f.w, f.d, 0, f.scale);
    case 'L': return rioEditLogical(row.bits != 0, f.w);
    default: return "<unknown descriptor " + row.format + ">";
  }
}

TEST(RioEditField, AgreesWithGfortranForEveryWriter) {
  const std::vector<Row> rows = loadTable();
  std::set<std::string> writers;
  for (const Row& row : rows) {
    writers.insert(row.writer);
    EXPECT_EQ(edit(row), row.expected) << row.writer << " " << row.kind << " " << std::hex << row.bits
                                       << " " << row.format;
  }
  // The table must still hold every writer whose fields it stands for.
  for (const char* writer : {"kaplin", "molink", "nmerrout", "machine", "rkdump", "utx"})
    EXPECT_TRUE(writers.count(writer) == 1) << "no rows for " << writer;
}

// A field edited alone is the field a format writes.
TEST(RioEditField, SameTextAsTheFormattedWrite) {
  struct Case {
    const char* format;
    double value;
    std::string single;
  };
  const Case cases[] = {
      {"(F4.2)", -0.5, rioEditFixed(-0.5, 4, 2)},
      {"(1PE10.3)", -1.5e-5, rioEditExp(-1.5e-5, 10, 3, 0, 1)},
      {"(G10.3)", 999.6, rioEditGeneral(999.6, 10, 3)},
      {"(E12.4E3)", 6.5e-120, rioEditExp(6.5e-120, 12, 4, 3)},
  };
  for (const Case& c : cases) {
    std::vector<std::string> records;
    int status = -99;
    const RioOut item[] = {c.value};
    rioFormat(c.format, item, records, status);
    ASSERT_EQ(status, 0) << c.format;
    ASSERT_EQ(records.size(), 1u) << c.format;
    EXPECT_EQ(records[0], c.single) << c.format;
  }
}

}  // namespace
}  // namespace liskavor
