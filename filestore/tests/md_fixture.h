// Fixture of the CD-array, MD-file, typed-transfer and allocation tests: a
// quiet start-up with the CD storage on two scratch files and reserved
// MD-file entries, plus helpers that open files the way the results
// interface file does.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "filestore/alacct.h"
#include "filestore/cdstore.h"
#include "filestore/mdfile.h"
#include "filestore/mdxfer.h"
#include "platform/ftext.h"
#include "kapl_fixture.h"

namespace liskavor {

class MdTest : public KaplTest {
 protected:
  // Starts quietly with `files` reserved MD-file entries and `ncda`
  // CD-arrays on units 10 and 11.
  static void start(std::int64_t files, std::int64_t nwr = 1024, std::int64_t ncda = 30) {
    quiet();
    std::vector<std::int64_t> mnws(static_cast<std::size_t>(files), 1);
    std::vector<std::int64_t> mmdfu(static_cast<std::size_t>(files), 0);
    const std::array<std::int64_t, 2> mcdfu{10, 11};
    std::int64_t nsf = 0;
    std::int64_t NWR = nwr;
    OPEN00(ncda, files, nsf, NWR, {}, mnws, mcdfu, mmdfu, {});
    ASSERT_EQ(kaplState().ctrl.IERR, 0);
  }

  // Opens MD-file `ifile`; returns the status text that came back.
  static std::string open(std::int64_t ifile, const std::string& name, const std::string& status,
                          std::int64_t iu = 0, std::int64_t nws = 1) {
    std::string cname = name;
    cname.resize(std::max<std::size_t>(name.size(), 64), ' ');
    std::string st = status;
    st.resize(8, ' ');
    MAOP02(ifile, nws, iu, cname, st);
    return std::string(ftTrimmed(st));
  }

  static std::int64_t ierr() { return kaplState().ctrl.IERR; }
  static std::int64_t& entryWord(std::int64_t ifile, std::int64_t p) {
    return kaplState().word(kEntryLength * ifile - kEntryLength + p);
  }

  // The 4-byte values of a file's bytes on disk, from value 1.
  static std::vector<std::int32_t> diskValues(const std::string& path) {
    const std::vector<std::int64_t> words = readWords(path);
    std::vector<std::int32_t> v(2 * words.size());
    if (!words.empty()) std::memcpy(v.data(), words.data(), 8 * words.size());
    return v;
  }

  // The packed form of an 8-character keyword, as a text of four-character
  // groups: what a reader of the file sees.
  static std::string chars(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
};

}  // namespace liskavor
