// Direct-access files in the other byte order: one the open recognises is
// read with this machine's values and never written; one whose byte order
// nothing recognises is refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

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
  // What a machine of the other byte order writes: every number with its
  // four bytes reversed, characters as they are. Its first keyword puts
  // "KAPL" and four blanks into the file's second 8-byte word, and the
  // first word reads here as a number above 65535: the open's sign of the
  // other byte order.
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
  for (const char* name : {"reversed.uin", "noise.uin"}) {
    SCOPED_TRACE(name);
    lines.clear();
    EXPECT_EQ(open(name, "READ"), "ERROR");
    EXPECT_TRUE(printed(" Error from OPEN73: Byte order of file not recognised."));
    EXPECT_TRUE(printed(std::string(" File name: ") + name));
    EXPECT_EQ(rifInputFile(), -1) << "nothing selected";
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
