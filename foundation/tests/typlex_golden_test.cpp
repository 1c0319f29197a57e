// One fixed table printed to the list file, the comma-separated file and
// the screen, compared with committed golden files after the host-dependent
// parts are masked: the banner page (host, user, date) becomes one marker
// record, and the date and time of each page head are masked.
//
// The table has text, integer and real columns (fixed and exponent form),
// is wider than its 79-character destinations so that every row wraps over
// two print lines, holds values that do not fit their fields, and has more
// rows than a page of 24 lines holds. The cell texts of the golden files
// agree with gfortran's editing of the same values
// (typlex_cells_reference.f90 beside this file).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/tests/typlex_fixture.h"

namespace liskavor {
namespace {

struct Row {
  const char* name;
  int count;
  float height;
  float energy;
  const char* remark;
  float direction;
};

const Row kRows[] = {
    {"NORTH", 12, 3.25f, 1234.5f, "calm", 0.0f},
    {"NORTH-EAST", 1234567, 11.5f, 0.000123f, "count too large for its field", 45.0f},
    {"EAST", -7, 123456.7f, -98765.4f, "height too large", 90.0f},
    {"SOUTH-EAST", 0, 0.05f, 1.0e30f, "", 135.0f},
    {"SOUTH", 99999, 99999.5f, 5.0f, "largest fitting values", 180.0f},
    {"SOUTH-WEST", -9999, -9999.99f, -0.5f, "smallest fitting values", 225.0f},
    {"WEST", 42, 7.125f, 31.4159f, "", 270.0f},
    {"NORTH-WEST", 1, 1.0f, 2.0f, "the last row of the first set", 315.0f},
    {"CALM", 2, 0.0f, 0.0f, "zeros", 0.0f},
    {"STORM", 3, 15.75f, 9.9e9f, "", 359.9f},
};

class TyplexGoldenTest : public TyplexFixture {
 protected:
  // The application's print sequence for one table on the current
  // destination.
  void printTable() {
    int st = 0;
    int index = 0;
    bool exists = false;
    PTLAYO();
    PTDEFT("WAVES", 3, index, exists, st);
    if (exists) {
      PTDELT("WAVES", st);
      PTDEFT("WAVES", 3, index, exists, st);
    }
    ASSERT_EQ(st, 0);
    PTTITL(index, "Response statistics per direction", st);
    PTTITL(index, "Golden table", st);
    PTBEGC(index, st);
    const ColumnSpec columns[] = {
        {"Direction name", "Name of the wave direction sector", "A", 10, 0},
        {"Count", "Number of sea states.BR.Counted over the whole scatter diagram", "I", 6, 0},
        {"Hs [m]", "Significant wave height", "F", 8, 2},
        {"Energy [J]", "Energy of the response spectrum.SP.Zeroth moment times the density", "E", 11, 4},
        {"Remark", "", "A", 30, 0},
        {"Dir [deg]", "", "F", 7, 1},
    };
    int col = 0;
    for (const ColumnSpec& c : columns) {
      ++col;
      PTDCOL(index, 1, col, c.heading, c.description, c.type, st);
      ASSERT_EQ(st, 0);
      PTCFMT(index, 1, col, c.width, c.decimals, st);
      ASSERT_EQ(st, 0);
    }
    PTENDC(index, st);
    ASSERT_EQ(st, 0);
    PTENDD(index, st);
    ASSERT_EQ(st, 0);

    PTSTRT("WAVES", index, st);
    ASSERT_EQ(st, 0);
    PTNOMC(index, st);
    ASSERT_EQ(st, 0);
    PTTEXT(index, " ", st);
    PTTEXT(index, " ", st);
    int mode = 2;
    PTHEAD(index, mode, st);
    ASSERT_FALSE(PTSTOP());
    for (const Row& r : kRows) {
      PTPTXT(index, 1, 1, r.name, st);
      PTPINT(index, 1, 2, r.count, st);
      PTPVAL(index, 1, 3, r.height, st);
      PTPVAL(index, 1, 4, r.energy, st);
      PTPTXT(index, 1, 5, r.remark, st);
      PTPVAL(index, 1, 6, r.direction, st);
      PTPROW(index, st);
      ASSERT_EQ(st, 0);
      ASSERT_FALSE(PTSTOP());
    }
    PTDELT("WAVES", st);
    ASSERT_EQ(st, 0);
  }

  void useFile(const char* destination, const char* name) {
    int st = 0;
    int index = 0;
    PTFFIL(destination, "[]", name, st);
    ASSERT_EQ(st, 0);
    PTFSEL(destination, index, st);
    ASSERT_EQ(st, 0);
    PTFSIZ(index, 24, 79, st);
    ASSERT_EQ(st, 0);
  }

  // The file's records with the banner page replaced by one marker and the
  // date and time of each page head masked.
  static std::vector<std::string> masked(const std::string& path) {
    const std::vector<std::string> records = readRecords(path);
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < records.size() && records[i] != "\f") ++i;
    if (i > 0) out.push_back("<banner page>");
    for (; i < records.size(); ++i) {
      std::string r = records[i];
      if (i > 0 && records[i - 1] == "\f" && r.size() >= 18) {
        r.replace(1, 11, "DD-MMM-YYYY");
        r.replace(13, 5, "HH:MM");
      }
      out.push_back(r);
    }
    return out;
  }

  static std::string joined(const std::vector<std::string>& records) {
    std::string text;
    for (const std::string& r : records) text += r + "\n";
    return text;
  }

  static std::string readGolden(const std::string& name) {
    std::ifstream in(std::string(LISKAVOR_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Compares with the golden file; the text produced is left in the
  // working directory under the golden file's name for inspection.
  static void expectGolden(const std::string& text, const std::string& golden) {
    std::ofstream(golden, std::ios::binary) << text;
    EXPECT_EQ(text, readGolden(golden)) << "compare " << golden << " in the test's working directory";
  }
};

TEST_F(TyplexGoldenTest, TableOnListFileCsvFileAndScreen) {
  std::remove("GOLDEN.LIS");
  std::remove("GOLDEN.csv");
  useFile("FILE", "GOLDEN");
  printTable();
  // A second table on the same file continues its page numbers.
  printTable();
  useFile("CSVFILE", "GOLDEN");
  printTable();
  select("SCREEN");
  screenText();
  printTable();
  const std::string screen = screenText();
  int st = 0;
  PTFCLS(1, 0, st);
  ASSERT_EQ(st, 0);

  const std::vector<std::string> lis = masked("GOLDEN.LIS");
  const std::vector<std::string> csv = masked("GOLDEN.csv");
  for (const std::vector<std::string>* records : {&lis, &csv}) {
    ASSERT_GT(records->size(), 2u);
    EXPECT_EQ((*records)[0], "<banner page>");
    EXPECT_EQ((*records)[1], "\f");
    for (std::size_t i = 1; i < records->size(); ++i) {
      const std::string& r = (*records)[i];
      EXPECT_TRUE(r == "\f" || (!r.empty() && r[0] == ' ')) << "record " << i << ": " << r;
    }
  }
  expectGolden(joined(lis), "typlex_golden.LIS");
  expectGolden(joined(csv), "typlex_golden.csv");
  expectGolden(screen, "typlex_golden_screen.txt");
}

}  // namespace
}  // namespace liskavor
