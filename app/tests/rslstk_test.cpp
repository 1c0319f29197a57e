// Key-name lists: the capacity and the room of the caller's block bound
// the list, the type filter selects rows by the beginning of TYP, and the
// transfer functions are listed by groups.
#include "app/rslstk.h"

#include <algorithm>

#include "app/tests/session_fixture.h"
#include "database/dedyn.h"

namespace liskavor {
namespace {

class RsLstkTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    ASSERT_EQ(start("T1", "New"), -1);
    // Key order: E1 G10 G2 R1 R2 S1 V1 X1.
    for (auto [name, type] : {std::pair<const char*, const char*>{"R2", "RIGID-MOTION"}, {"R1", "RIGID-MOTION"},
                              {"E1", "EXCITATION-FORCE"}, {"G10", "GENERAL-RESPONSE"}, {"G2", "GENERAL-RESPONSE"},
                              {"S1", "SECTIONAL-FORCE"}, {"V1", "RES-VAR"}, {"X1", "OTHER"}})
      transferFunction(name, type);
  }

  static void transferFunction(const char* name, const char* type) {
    int idtab = 0, nam = 0, typ = 0, kind = 0, status = 0;
    RKIDFN("TRC.NAM", idtab, nam, kind, status);
    RKIDFN("TRC.TYP", idtab, typ, kind, status);
    int iarec = -1;
    RKDYRN(idtab, iarec, status);
    ASSERT_EQ(status, 0);
    FixedText<8> key(name);
    FixedText<16> kindText(type);
    int n8 = 8, n16 = 16;
    RKCV1(JPUT, idtab, iarec, nam, key.span(), n8);
    RKCV1(JPUT, idtab, iarec, typ, kindText.span(), n16);
  }

  // The messages as one line of words: where a line breaks does not count.
  static std::string flat(const std::string& text) {
    std::string out;
    for (char c : text) {
      const bool blank = c == ' ' || c == '\n';
      if (blank && (out.empty() || out.back() == ' ')) continue;
      out.push_back(blank ? ' ' : c);
    }
    return out;
  }

  // Lists into a block of ROOM slots of 8 characters followed by a guard.
  static std::vector<std::string> list(std::string_view filter, int capacity, int room, std::string* guard) {
    std::string block(static_cast<std::size_t>(room * 8) + 8, '#');
    int count = -1;
    RSLSTK("TRC.NAM", filter, capacity, count, FText(block.data(), static_cast<std::size_t>(room * 8)), 8);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.emplace_back(ftTrimmed(std::string_view(block).substr(i * 8, 8)));
    *guard = block.substr(static_cast<std::size_t>(room * 8));
    return names;
  }
};

TEST_F(RsLstkTest, ListsAreBoundedAndFiltered) {
  struct Case {
    const char* filter;
    int capacity;
    int room;
    std::vector<std::string> expected;
  };
  for (const Case& c : {// Groups in their order, the two first unsorted, the rest sorted together;
                        // a type outside the groups is not listed.
                        Case{" ", 10, 10, {"R1", "R2", "E1", "G2", "G10", "S1", "V1"}},
                        // Full within the first groups: nothing sorted.
                        Case{" ", 2, 10, {"R1", "R2"}},
                        // The last group listed gets only the room left.
                        Case{" ", 5, 10, {"R1", "R2", "E1", "G10", "S1"}},
                        Case{" ", 10, 4, {"R1", "R2", "E1", "S1"}},
                        Case{"BASIC", 10, 10, {"R1", "R2", "E1", "S1"}},
                        Case{"GENERAL  ", 10, 10, {"G10", "G2"}},
                        Case{"OTHER", 10, 10, {"X1"}},
                        Case{"WAVE", 10, 10, {}}}) {
    SCOPED_TRACE(std::string(c.filter) + " " + std::to_string(c.capacity) + " " + std::to_string(c.room));
    std::string guard;
    EXPECT_EQ(list(c.filter, c.capacity, c.room, &guard), c.expected);
    EXPECT_EQ(guard, "########");
  }
}

// A body of more transfer functions than a list holds: the lists keep
// their first 10000 (groups in order, each in key order) and say how many
// they leave out; the read's check names the limit and which are left
// out, by their range in character order.
TEST_F(RsLstkTest, NamesPastTheListsAreCountedAndNamed) {
  EXPECT_TRUE(rsSayUnlisted("HULL"));
  EXPECT_EQ(messages().find("list"), std::string::npos);
  std::vector<std::string> panels;
  for (int k = 1; k <= 9996; ++k) panels.push_back("PP" + std::to_string(k));
  for (const std::string& name : panels) transferFunction(name.c_str(), "PANEL-PRESSURE");
  // 7 of the other groups and 9996 panel pressures: the last 3 panel
  // pressures in character order find no room.
  std::sort(panels.begin(), panels.end());
  const std::vector<std::string> out(panels.end() - 3, panels.end());

  EXPECT_FALSE(rsSayUnlisted("HULL"));
  std::string m = flat(messages());
  EXPECT_NE(m.find("Body HULL has 10003 response variables, but a list holds at most 10000 names: no command can "
                   "choose the 3 that every list leaves out: 3 of type PANEL-PRESSURE, from " +
                   out.front() + " to " + out.back() + " in character order"),
            std::string::npos)
      << m;

  std::string guard;
  const std::vector<std::string> listed = list(" ", 10000, 10000, &guard);
  EXPECT_EQ(guard, "########");
  ASSERT_EQ(listed.size(), 10000u);
  for (const std::string& name : out) EXPECT_EQ(std::count(listed.begin(), listed.end(), name), 0) << name;
  EXPECT_EQ(std::count(listed.begin(), listed.end(), panels[panels.size() - 4]), 1);
  m = flat(messages());
  EXPECT_NE(m.find("A list holds at most 10000 names: 3 of the 10003 response variables of this body are left out, "
                   "and no command can choose them."),
            std::string::npos)
      << m;
}

TEST_F(RsLstkTest, UnknownKeyFieldListsNothing) {
  std::string guard;
  EXPECT_EQ(list(" ", 10, 10, &guard).size(), 7u);
  int count = -1;
  std::string block(80, ' ');
  RSLSTK("XYZ.NAM", " ", 10, count, FText(block.data(), block.size()), 8);
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace liskavor
