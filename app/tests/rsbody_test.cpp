// Bodies and data sets on a real session: directory lookups by body name,
// selections of one body or of a pair, the dialogs' body lists, SELECT
// DATA-SET and the Froude list.
#include "app/rsbody.h"

#include "app/rslstk.h"
#include "app/tests/session_fixture.h"
#include "database/dedyn.h"
#include "database/rkkey.h"

#include <algorithm>
#include <cstring>

namespace liskavor {
namespace {

// Each test gets a freshly started session with directory 1, the COMMON one, current. A test adds
// bodies, makes its call and then checks three things that can change independently: the current
// directory, the BODY NAME setting and the message text.
class RsBodyTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    ASSERT_EQ(start("T1", "New"), -1);
    messages();
    ZbAiClear();
  }

  // Bodies named in order, in directories 2, 3 ...
  static void bodies(std::initializer_list<const char*> names) {
    // Directory 1 belongs to COMMON, so the first body named gets 2 and the second 3; the tests
    // rely on these numbers.
    int directory = 2;
    for (const char* name : names) makeBody(name, directory++);
  }

  // A rigid-motion transfer function of the current directory with one
  // record per Froude number.
  static void transferFunction(const char* name, std::vector<float> froude) {
    int idtab = 0, nam = 0, typ = 0, fws = 0, kind = 0, status = 0;
    RKIDFN("TRC.NAM", idtab, nam, kind, status);
    RKIDFN("TRC.TYP", idtab, typ, kind, status);
    RKIDFN("TRC.FWS", idtab, fws, kind, status);
    // The row number goes in as -1 and comes back from RKDYRN; the writes below all use it, so the
    // row must be made first.
    int iarec = -1;
    RKDYRN(idtab, iarec, status);
    // A failed assertion leaves only this helper; the calling test carries on.
    ASSERT_EQ(status, 0);
    FixedText<8> key(name);
    int nchr = 8;
    RKCV1(JPUT, idtab, iarec, nam, key.span(), nchr);
    FixedText<16> type("RIGID-MOTION");
    int n16 = 16;
    RKCV1(JPUT, idtab, iarec, typ, type.span(), n16);
    int n = static_cast<int>(froude.size());
    DEDYAR(JAPP, idtab, iarec, fws, 1, n, froude);
  }

  // A failed read gives an empty vector, the same result as a list with no entries.
  static std::vector<float> froudeList() {
    std::vector<float> v(20);
    int n = 0, status = 0;
    XSGRVC("FroudeList", v, 20, n, status);
    v.resize(status == 0 ? static_cast<std::size_t>(n) : 0);
    return v;
  }
};

TEST_F(RsBodyTest, BoddirFindsDirectoriesAndSetSwitchesToThem) {
  bodies({"BODA", "BODB"});
  int directory = 0, status = 0;
  // GET only looks up: it reports directory 3 while directory 1 stays current. SET below also
  // moves there and updates BODY NAME.
  BODDIR("GET", "BODB", directory, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(directory, 3);
  EXPECT_EQ(currentDirectory(), 1);

  BODDIR("SET", "BODA", directory, status);
  EXPECT_EQ(directory, 2);
  EXPECT_EQ(currentDirectory(), 2);
  EXPECT_EQ(textSetting("BODY NAME"), "BODA");

  // Unknown: message, the directory that was current stays current.
  BODDIR("SET", "NOSUCH", directory, status);
  EXPECT_EQ(status, kRsBodyNotFound);
  EXPECT_EQ(currentDirectory(), 2);
  EXPECT_EQ(textSetting("BODY NAME"), "BODA");
  EXPECT_NE(messages().find("Cannot Find body: NOSUCH"), std::string::npos);

  // An unsupported action ends in ProcessExit rather than a status. The code starts at -1, so the
  // check below fails if nothing is thrown.
  int code = -1;
  try {
    BODDIR("PUT", "BODA", directory, status);
  } catch (const ProcessExit& e) {
    code = e.code;
  }
  EXPECT_NE(code, -1);
  EXPECT_NE(messages().find("Routine BODDIR with a PUT argument."), std::string::npos);
}

TEST_F(RsBodyTest, RsboddSwitchesSilently) {
  bodies({"BODA"});
  int status = 0;
  RSBODD("BODA", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(currentDirectory(), 2);
  RSBODD("NOSUCH", status);
  EXPECT_EQ(status, kRsBodyNotFound);
  EXPECT_EQ(currentDirectory(), 2);
  // RSBODD moved to directory 2, yet the setting still reads COMMON: unlike BODDIR with SET, it
  // changes the directory alone.
  EXPECT_EQ(textSetting("BODY NAME"), "COMMON");
  EXPECT_EQ(messages().find("Cannot Find"), std::string::npos);
}

TEST_F(RsBodyTest, SelectionsNameWholeBodies) {
  // BODY1 is also the beginning of BODY10, so a match on part of a name would pick the wrong body.
  bodies({"BODY1", "BODY10", "BODY2"});
  // The positions of the bodies in SUP's key order, COMMON left out.
  std::vector<std::string> order;
  {
    RsWork& w = rswork();
    int count = 0;
    RSLSTK("SUP.NAM", " ", kRsMaxNames, count, w.nameSlots(), kRsNameSlotLength);
    for (int i = 1; i <= count; ++i) {
      std::string name(ftTrimmed(std::string_view(w.nameSlot(i).data(), 16)));
      if (name != "COMMON") order.push_back(name);
    }
  }
  ASSERT_EQ(order.size(), 3u);
  // Positions count from 1, as the pair qualifier does.
  auto position = [&](const std::string& name) {
    return static_cast<int>(std::find(order.begin(), order.end(), name) - order.begin()) + 1;
  };
  char pair[8];
  // A pair is qualified by two positions, each two characters wide: positions 2 and 3 give " 2.
  // 3". A single body is qualified by its own name.
  std::snprintf(pair, sizeof pair, "%2d.%2d", position("BODY10"), position("BODY2"));

  struct Case {
    const char* selection;
    int status;
    const char* first;
    const char* second;
    std::string qualifier;
  };
  // A refused selection leaves both names and the qualifier blank, whether the single body is
  // unknown, the second of a pair is unknown or a body is paired with itself.
  for (const Case& c : {Case{"BODY10", 0, "BODY10", "", "BODY10"}, Case{"BODY1", 0, "BODY1", "", "BODY1"},
                        Case{"BODY10-BODY2", 0, "BODY10", "BODY2", pair},
                        Case{"BODY3", kRsNoBody, "", "", ""}, Case{"BODY1-BODY3", kRsNoBody, "", "", ""},
                        Case{"BODY1-BODY1", kRsNoBody, "", "", ""}}) {
    SCOPED_TRACE(c.selection);
    FixedText<16> qualifier, first, second;
    int status = 99;
    RSBODS(c.selection, qualifier.span(), first.span(), second.span(), status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(first.trimmed(), c.first);
    EXPECT_EQ(second.trimmed(), c.second);
    EXPECT_EQ(qualifier.trimmed(), ftTrimmed(c.qualifier));
  }
  EXPECT_EQ(currentDirectory(), 1);
}

TEST_F(RsBodyTest, BodyListsDropCommonAndAddPairsAsFarAsThereIsRoom) {
  struct Case {
    int multiple;
    int capacity;
    std::vector<std::string> expected;
    int notFit;
  };
  // Single bodies come first, then ordered pairs grouped by their first body: 3 bodies and 3 x 2
  // pairs make 9 entries. With room for 4, one pair fits and 5 are reported as not fitting.
  const std::vector<std::string> all = {"A", "B", "C", "A-B", "A-C", "B-A", "B-C", "C-A", "C-B"};
  for (const Case& c : {Case{0, 10, {"A", "B", "C"}, 0}, Case{1, 10, all, 0},
                        Case{1, 4, {"A", "B", "C", "A-B"}, 5}}) {
    SCOPED_TRACE(c.capacity);
    RACHIC("MULTIPLE BODY", c.multiple);
    std::string block(static_cast<std::size_t>(10 * 16), ' ');
    const char* given[] = {"A", "COMMON", "B", "C"};
    for (int i = 0; i < 4; ++i) block.replace(static_cast<std::size_t>(i * 16), std::strlen(given[i]), given[i]);
    // The count is both input and output: 4 names go in with COMMON among them, and 3 come back
    // when pairs are off.
    int n = 4, notFit = -1;
    RSBODL(c.capacity, FText(block.data(), block.size()), 16, n, notFit);
    std::vector<std::string> got;
    for (int i = 0; i < n; ++i) got.emplace_back(ftTrimmed(std::string_view(block).substr(i * 16, 16)));
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(notFit, c.notFit);
  }
}

TEST_F(RsBodyTest, SelectDataSetShowsListsAndChangesTheCurrentBody) {
  bodies({"BODA", "BODB"});
  EXPECT_EQ(callback(PCSELF, "Sel+Dat+Upd"), 0);
  FixedText<16> name;
  int xs = 0;
  XSGTXT("Name", name.span(), xs);
  EXPECT_EQ(name.trimmed(), "COMMON");

  // The user interface marks a list's value undefined before its fill.
  XSPUND("Name", xs);
  EXPECT_EQ(callback(PCSELF, "Sel+Dat+Nam+Fil"), 0);
  int n = 0, length = 0;
  XSGNVL("Name", n, length, xs);
  // Unlike the lists from RSBODL, this one keeps COMMON beside the two bodies.
  EXPECT_EQ(n, 3);

  ZbAiClear();
  // Typed in lower case, the name still finds BODB.
  XSPTXT("Name", "bodb", xs);
  EXPECT_EQ(callback(PCSELF, "Sel+Dat+Acc"), 0);
  EXPECT_EQ(currentDirectory(), 3);
  EXPECT_EQ(textSetting("BODY NAME"), "BODB");
  EXPECT_NE(messages().find("COMMON            to  BODB"), std::string::npos);

  // In a body's directory the dialog opens on that body.
  ZbAiClear();
  EXPECT_EQ(callback(PCSELF, "Sel+Dat+Upd"), 0);
  XSGTXT("Name", name.span(), xs);
  EXPECT_EQ(name.trimmed(), "BODB");
}

TEST_F(RsBodyTest, SelectDataSetRefusesAnUnknownBody) {
  bodies({"BODY1"});
  int xs = 0;
  // Only BODY1 exists, so a name that merely starts with it must be refused, leaving directory and
  // setting as they were.
  XSPTXT("Name", "BODY10", xs);
  EXPECT_EQ(callback(PCSELF, "Sel+Dat+Acc"), kPcSelfRefused);
  EXPECT_NE(messages().find("Cannot Find body: BODY10"), std::string::npos);
  EXPECT_EQ(currentDirectory(), 1);
  EXPECT_EQ(textSetting("BODY NAME"), "COMMON");

  EXPECT_EQ(callback(PCSELF, "Sel+Dat+Pck"), kPcSelfRefused);
  EXPECT_NE(messages().find("Callback to S/R PCSELF is illegal. Action code:"), std::string::npos);
}

TEST_F(RsBodyTest, FroudeListCollectsDistinctSpeedsAscending) {
  struct Case {
    const char* title;
    std::vector<std::vector<float>> functions;
    std::vector<float> expected;
  };
  const std::vector<Case> cases = {
      {"zero speed only", {{0.0f, 0.0f}, {0.0f}}, {}},
      {"overlapping", {{0.2f, 0.0f, 0.1f}, {0.1f, 0.2f}}, {0.0f, 0.1f, 0.2f}},
      {"within tolerance", {{0.3f, 0.1f}, {0.1003f}}, {0.1f, 0.3f}},
  };
  int directory = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string body = "B" + std::to_string(directory);
    makeBody(body, directory);
    int status = 0;
    // Each case works in its own body's directory, so functions of earlier cases stay out of its
    // list. The increment happens here, hence the directory - 1 in the last check.
    RSSETD(directory++, status);
    int k = 0;
    for (const std::vector<float>& speeds : c.functions) transferFunction(("TF" + std::to_string(k++)).c_str(), speeds);
    // Clearing first keeps the previous case's list from being read as this one's result.
    ZbAiClear();
    EXPECT_EQ(callback(PCLSTF, "Froude+Fil"), 0);
    EXPECT_EQ(froudeList(), c.expected);
    EXPECT_EQ(currentDirectory(), directory - 1);
  }
  EXPECT_EQ(callback(PCLSTF, "Froude+Upd"), kPcSelfRefused);
}

}  // namespace
}  // namespace liskavor
