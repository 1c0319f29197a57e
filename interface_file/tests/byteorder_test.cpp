// Direct-access files in the other byte order: one the open recognises is
// read with this machine's values and never written; one whose byte order
// nothing recognises is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "filestore/mdxfer.h"
#include "interface_file/rif.h"
#include "interface_file/tests/rif_fixture.h"

namespace liskavor {
namespace {

class ByteOrderTest : public RifTest {
 protected:
  static void python(const std::string& script) {
    {
      std::ofstream f("fixture.py");
      f << script;
    }
    ASSERT_EQ(std::system("python3 fixture.py"), 0);
  }
};

TEST_F(ByteOrderTest, ARecognisedSwappedFileIsReadOnlyWithNativeValues) {
  // The tag form of the recognition: numbers with their four bytes
  // reversed, characters as they are, and a first keyword that puts "KAPL"
  // and four blanks into the file's second 8-byte word, so that the first
  // word reads here as a number above 65535.
  python(R"PY(
import struct
def be(v): return struct.pack('>i', v)
def bef(v): return struct.pack('>f', v)
out = be(4 + 256 * 12) + b'DATAKAPL    ' + be(3) + be(0) + be(0) + be(0)
out += b''.join(bef(v) for v in [1.5, -2.25, 1.0e30, 3.0])
out += bytes(4 * 2048 - len(out))
open('swapped.UIN', 'wb').write(out)
)PY");
  ASSERT_EQ(open("swapped.UIN", "OLD"), "RESULTS");
  EXPECT_TRUE(printed(" File is swapped, only read access is allowed."));
  std::vector<float> back(4);
  std::int64_t at = 9;
  MARS02(1, at, 4, back);
  EXPECT_EQ(back, (std::vector<float>{1.5f, -2.25f, 1.0e30f, 3.0f}));
  // Made the output file, it takes no record.
  int none = 0, out = 1, ierr = 0;
  SFIL73(none, "DEFAULT", out, "KAPLIN", 0, ierr);
  const std::vector<float> rec{5, 1, 0, 0.5f, 0};
  int ndim = 5;
  PRES73("WDRESREF", 5, rec, ndim, ierr);
  EXPECT_LT(ierr, 0);
}

// A packed text as record values: count, then four characters a value.
void pack(std::vector<double>& values, std::string text) {
  const auto nchar = static_cast<std::int32_t>(text.size());
  const std::int32_t nw = (nchar - 1) / 4 + 2;
  text.resize(static_cast<std::size_t>(4 * (nw - 1)), ' ');
  values.push_back(std::bit_cast<float>(nw + 256 * nchar));
  for (std::int32_t k = 0; k < nw - 1; ++k) {
    std::int32_t w = 0;
    std::memcpy(&w, text.data() + 4 * k, 4);
    values.push_back(std::bit_cast<float>(w));
  }
}

// Everything a reader takes from the selected set: counts, every record's
// values and the text records' names and lines.
std::string readAll() {
  std::ostringstream out;
  for (int set : {2, 1}) {
    int iref = set, ierr = 0;
    CSEL73(iref, ierr);
    out << "set " << set << " status " << ierr << '\n';
    for (const char* name : {"WDRESREF", "W1MOTION", "W2D"}) {
      int nrec = 0, nref = 0;
      std::array<int, 3> imax{};
      GNRC73(name, nrec, imax, nref, ierr);
      out << name << ' ' << nrec << ' ' << imax[0] << ' ' << imax[1] << ' ' << nref << ' ' << ierr << '\n';
      for (int i = 1; i <= imax[0]; ++i)
        for (int j = 1; j <= std::max(imax[1], 1); ++j) {
          std::vector<float> record(16);
          const std::array<int, 2> refs{i, j};
          int nw = 0;
          GRES73(name, nw, refs, nref, record, 16, ierr);
          out << ' ' << i << ',' << j << ':' << ierr;
          for (int k = 0; k < std::min(nw, 16); ++k) out << ' ' << record[static_cast<std::size_t>(k)];
        }
      out << '\n';
    }
    FixedText<8> tname;
    std::array<FixedText<72>, 3> lines;
    std::array<FText, 3> spans{lines[0].span(), lines[1].span(), lines[2].span()};
    int nname = 0, nlines = 0;
    const std::array<int, 1> seven{7};
    GTXT73("TDNODE", seven, 1, tname.span(), nname, 3, spans, nlines, ierr);
    out << "text " << ierr << ' ' << nname << " [" << tname.str() << "] " << nlines;
    for (int k = 0; k < nlines; ++k) out << " [" << lines[static_cast<std::size_t>(k)].str() << ']';
    out << '\n';
  }
  return out.str();
}

TEST_F(ByteOrderTest, AWholeResultsSetWrittenInTheOtherByteOrderReadsAsTheNativeOne) {
  auto set = [](int number, float scale) {
    UinSet s;
    s.number = number;
    s.groups.push_back({"WDRESREF", 1, {3, 0, 0}, {}});
    for (int i = 1; i <= 3; ++i)
      s.groups.back().records.push_back({{5, static_cast<double>(i), 0, scale * 0.25 * i, -1.0e-3 * i}});
    s.groups.push_back({"W1MOTION", 2, {2, 2, 0}, {}});
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j)
        s.groups.back().records.push_back({{6, static_cast<double>(i), static_cast<double>(j), scale * 1.5,
                                           -3.75 * j, 1.0e30}});
    s.groups.push_back({"W2D", 201, {1, 0, 0}, {{{6, 1, 2, 3, 4, 1.0e300 * scale}}}});
    UinRecord td{{0, 7, 108, 172}};
    for (const std::string line : {"NODE-A  ", "first text line", "second one text"}) pack(td.values, line);
    td.values[0] = static_cast<double>(td.values.size());
    s.groups.push_back({"TDNODE", 41, {7, 0, 0}, {td}});
    return s;
  };
  std::string error;
  ASSERT_TRUE(writeUinFile("native.uin", {set(1, 1.0f), set(2, 2.0f)}, error)) << error;
  ASSERT_TRUE(writeOtherByteOrderCopy("native.uin", "OTHER.UIN", error)) << error;
  ASSERT_EQ(open("native.uin", "READ"), "RESULTS");
  const std::string expected = readAll();
  int ierr = 0;
  CLOS73(1, ierr);
  // What the native file holds, against the values written.
  EXPECT_NE(expected.find("WDRESREF 3 3 0 1 0\n 1,1:0 5 1 0 0.5 -0.001"), std::string::npos) << expected;
  EXPECT_NE(expected.find("text 0 1 [NODE-A] 1 [first text line]"), std::string::npos)
      << expected;

  lines.clear();
  ASSERT_EQ(open("OTHER.UIN", "OLD"), "RESULTS") << ::testing::PrintToString(lines);
  EXPECT_TRUE(printed(" File is swapped, only read access is allowed."));
  EXPECT_EQ(readAll(), expected);
  // Made the output file, it takes no record.
  int none = 0, out = 1;
  SFIL73(none, "DEFAULT", out, "KAPLIN", 0, ierr);
  const std::vector<float> rec{5, 4, 0, 0.5f, 0};
  int ndim = 5;
  PRES73("WDRESREF", 5, rec, ndim, ierr);
  EXPECT_LT(ierr, 0);
}

TEST_F(ByteOrderTest, AFileInAnUnrecognisedByteOrderIsRefused) {
  std::vector<UinSet> sets;
  std::string error;
  ASSERT_TRUE(readUinLayout("SET 1\nGROUP WDRESREF 1 2 0 0\nRECORD 5 1 0 0.5 0\n", sets, error)) << error;
  ASSERT_TRUE(writeUinFile("native.uin", sets, error)) << error;
  // The same file with every group of four bytes reversed, which the open
  // does not recognise as the other byte order, and a file of noise.
  python(R"PY(
import random
b = open('native.uin', 'rb').read()
open('reversed.uin', 'wb').write(b''.join(b[i:i + 4][::-1] for i in range(0, len(b), 4)))
random.seed(7)
open('noise.uin', 'wb').write(bytes(random.randrange(256) for _ in range(8192)))
)PY");
  auto bytes = [](const char* name) {
    std::ifstream f(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  for (const char* name : {"reversed.uin", "noise.uin"})
    for (const char* request : {"READ", "OLD"}) {
      SCOPED_TRACE(std::string(name) + " " + request);
      lines.clear();
      const std::string before = bytes(name);
      EXPECT_EQ(open(name, request), "ERROR");
      EXPECT_TRUE(printed(" Error from OPEN73: Byte order of file not recognised."));
      EXPECT_TRUE(printed(std::string(" File name: ") + name));
      EXPECT_EQ(rifInputFile(), -1) << "nothing selected";
      EXPECT_TRUE(bytes(name) == before) << "the refused file is left as it was";
    }
  ASSERT_EQ(open("native.uin", "READ"), "RESULTS");
  int set = 0, nw = 0, ierr = 0;
  CSEL73(set, ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<float> record(10);
  const std::array<int, 1> one{1};
  GRES73("WDRESREF", nw, one, 1, record, 10, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(record[3], 0.5f);
}

}  // namespace
}  // namespace liskavor
