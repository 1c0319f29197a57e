/*
 * Exercises IDHS00, which reads or sets a control parameter by name, through its return value, the
 * lines it prints and the state it leaves behind. Each request passes one variable both ways: it
 * carries the new value in on a set and receives the current one on a get. The cases run from the
 * defaults through accepted, refused and ignored requests to the isolation of one state from the
 * next and the trace output.
 */
#include "filestore/kaplparm.h"

#include <gtest/gtest.h>

#include <tuple>

#include "kapl_fixture.h"

namespace liskavor {
namespace {

class NamedParameters : public KaplTest {
 protected:
  std::int64_t get(std::string_view name) {
    // The odd start value exposes a get that leaves its argument untouched, where 0 could pass for
    // a real default. The trace test also expects to see it in the entering line.
    std::int64_t v = -12345;
    IDHS00(name, v, kParmGet);
    return v;
  }
};

TEST_F(NamedParameters, DefaultsWithNothingSet) {
  const std::pair<std::string_view, std::int64_t> cases[] = {
      {"IERR", 0},       {"IW", 6},        {"MAXSUB", 36},   {"NWORK", 1000000}, {"NIWORK", 1000000},
      {"IPSW01", 0},     {"IPSW09", 0},    {"IPSWCD", 0},    {"IPSWMD", 0},      {"IPSWAL", 0},
      {"IPSWSA", 0},     {"LENGT", 1000000}, {"NWR", 1024},  {"NMDF", 0},        {"NSF", 0},
      {"NCDF", 0},       {"NCDA", 0},      {"NWS", 64},      {"NIPRL", 1},       {"LENEXT", 0},
      {"NBYIN", 8},      {"LMASY", 0},     {"LASY", 0},      {"LZERO", 1},       {"IZERO", 0},
      {"DIRTRA", 16000}, {"FSAVE", 0},     {"NSPI", 2},      {"MEMA", 0},        {"MEMH", 0},
      {"MEMR", 0},       {"MEMP", 0},      {"MEMV", 0},      {"NSPI    ", 2},
  };
  for (auto [name, value] : cases) EXPECT_EQ(get(name), value) << name;
  // Reading parameters prints nothing while the trace switch is 0; the last name in the table
  // shows that trailing blanks do not matter.
  EXPECT_TRUE(lines.empty());
}

TEST_F(NamedParameters, SettingWritesItsLine) {
  // The cases share one state and run in order. IW comes last because its line already goes to the
  // new unit 7, and the lines after it would follow. LENEXT is counted in 8-byte numbers:
  // 134217728 * 8 = 1073741824 bytes, printed as 1.00 GB.
  struct Case {
    std::string_view name;
    std::int64_t value;
    std::string line;
    std::int64_t unit;
  } cases[] = {
      {"IERR", 5, "     Error Flag:        IERR =  5", 6},
      {"MAXSUB", 40, "     Submatrix size:    MAXSUB =    40", 6},
      {"NWORK", 2000, "     Real work area:    NWORK  =    2000", 6},
      {"NIWORK", 3000, "     Integer work area: NIWORK =    3000", 6},
      {"LENGT", 500000, "     Buffer area:       LENGT  =      500000", 6},
      {"NWR", 512, "     Buffer size:       NWR    =   512", 6},
      {"LENEXT", 134217728, "     Extended buffer:   LENEXT =   134217728 Numbers    1.00 GB", 6},
      {"DIRTRA", 100, "     Direct transfer:   IDRTRA =   100", 6},
      {"LZERO", 0, "     Files Not cleared: LZERO  =       F", 6},
      {"LZERO", 1, "     Zeroing of files:  IZERO  =     0", 6},
      {"IW", 7, "     Print unit:        IW     =     7", 7},
  };
  for (const Case& c : cases) {
    lines.clear();
    std::int64_t v = c.value;
    IDHS00(c.name, v, kParmSet);
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines[0].text, c.line);
    EXPECT_EQ(lines[0].unit, c.unit) << c.name;
    if (c.name != "IERR") {
      EXPECT_EQ(get(c.name), c.value) << c.name;
    }
  }
  // Parameters without a line.
  lines.clear();
  std::int64_t v = 3;
  IDHS00("NSPI", v, kParmSet);
  IDHS00("IPSW05", v, kParmSet);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(get("NSPI"), 3);
  EXPECT_EQ(get("IPSW05"), 3);
}

TEST_F(NamedParameters, RefusedAndIgnoredRequests) {
  // Three outcomes are kept apart: a refusal with an error return, an unknown operation (3) that
  // prints its message without the error return line, and requests that are ignored silently. LASY
  // and IPSW10 belong to the last group, and a get of IPSW10 leaves the caller's 77 in place.
  struct Case {
    std::string_view name;
    std::int64_t value, op;
    std::vector<std::string> expected;
    std::int64_t after;  // IPAR afterwards
  } cases[] = {
      {"NCDA", 4, kParmSet,
       {"", "     Not allowed to change parameter: NCDA", "", "", " *** ERROR return from IDHS00 ***"}, 4},
      {"NOSUCH", 4, kParmSet,
       {"", "     Not allowed to change parameter: NOSUCH", "", "", " *** ERROR return from IDHS00 ***"}, 4},
      {"NOSUCH", 4, kParmGet,
       {"", "     Parameter name not recognized :NOSUCH", "", "", " *** ERROR return from IDHS00 ***"}, 4},
      {"NSPI", 4, 3, {"", "     Option value not recognized :         3"}, 4},
      {"LASY", 2, kParmSet, {}, 2},
      {"IPSW10", 77, kParmGet, {}, 77},
      {"IPSW10", 77, kParmSet, {}, 77},
  };
  for (const Case& c : cases) {
    lines.clear();
    std::int64_t v = c.value;
    IDHS00(c.name, v, c.op);
    std::vector<std::string> got;
    for (const Captured& l : lines) got.push_back(l.text);
    EXPECT_EQ(got, c.expected) << c.name;
    EXPECT_EQ(v, c.after) << c.name;
  }
  // NCDA can be read but not set, and LASY keeps its 0 although setting it gave no message.
  EXPECT_EQ(get("NCDA"), 0);
  EXPECT_EQ(get("LASY"), 0);
  // The refusals are only printed; the shared error flag stays 0.
  EXPECT_EQ(kaplState().ctrl.IERR, 0);
}

TEST_F(NamedParameters, BufferAreaCannotExceedTheWorkArray) {
  fresh(5000);
  std::int64_t v = 5001;
  // One word more than the work array holds is refused, and the old length of 5000 stays in force.
  IDHS00("LENGT", v, kParmSet);
  EXPECT_TRUE(printed(" *** ERROR return from IDHS00 ***"));
  EXPECT_EQ(get("LENGT"), 5000);
  v = 4000;
  IDHS00("LENGT", v, kParmSet);
  EXPECT_EQ(get("LENGT"), 4000);
}

// Each start of the system has a state of its own: what one state's
// parameters were set to must not be what the next one reads.
TEST_F(NamedParameters, AFreshStateReadsItsOwnParameters) {
  // Each value differs from its default, since a value carried over from the previous state would
  // otherwise go unnoticed.
  for (const auto& [name, value, fallback] : {std::tuple<std::string_view, std::int64_t, std::int64_t>{"NSPI", 1, 2},
                                              {"DIRTRA", 0, 16000}, {"IPSWMD", 4, 0}, {"LZERO", 0, 1}}) {
    setParm(name, value);
    EXPECT_EQ(get(name), value) << name;
    fresh(kKaplWorkSize);
    EXPECT_EQ(get(name), fallback) << name;
    setParm(name, value);
    // The second round changes the size of the work array too, so the defaults must return whether
    // or not the size stays the same.
    fresh(5000);
    EXPECT_EQ(get(name), fallback) << name;
  }
}

TEST_F(NamedParameters, TraceLinesFollowTheSwitchOnEntry) {
  std::int64_t v = 3;
  // The switch is still 0 on entry and 3 on leaving, so this call writes only its leaving line;
  // the next call writes both, after a blank line.
  IDHS00("IPSWAL", v, kParmSet);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "     Leaving IDHS00: CPAR=IPSWAL IPAR=         3 IOP=   1");
  lines.clear();
  get("NSPI");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "");
  EXPECT_EQ(lines[1].text, "     Entering IDHS00: CPAR=NSPI IPAR=    -12345 IOP=   2");
  EXPECT_EQ(lines[2].text, "     Leaving IDHS00: CPAR=NSPI IPAR=         2 IOP=   2");
}

}  // namespace
}  // namespace liskavor
