// The schema defined on a real model file: both table sets pass the
// database's own definition checks, come back in their order after a
// reopen, and a body's directory holds only the per-body set.
#include "app/rsschema.h"

#include <string>
#include <vector>

#include "database/dedyn.h"
#include "database/rkid.h"
#include "database/rkrec.h"
#include "database/tests/rk_fixture.h"

namespace liskavor {
namespace {

class RsSchemaTest : public RkTest {
 protected:
  void SetUp() override {
    RkTest::SetUp();
    createModel();
  }

  // Opens directory ID new with the application's capacities, defines the
  // catalogue tables, runs DEFINE, ends the definition and registers the
  // catalogue; returns the RKDIRU status.
  template <typename Define>
  int defineDirectory(int id, Define define) {
    FixedText<80> title("Directory " + std::to_string(id));
    int mxtab = 96, mxfld = 288, msdir = 0, status = 0;
    RKDIRO(kRkModelUnit, id, JNEWRW, 0, JCOMON, title.span(), mxtab, mxfld, msdir, status);
    EXPECT_EQ(status, 0);
    DEDIDT(status);
    DEDYDT(status);
    define(status);
    EXPECT_EQ(status, 0);
    RKDIRU(kRkModelUnit, id, 0, title.span(), status);
    if (status != 0) return status;
    DEDCID(status);
    EXPECT_EQ(status, 0);
    return status;
  }

  // The table identifier of NAME.KEYFIELD through the catalogue, -1 when
  // unknown; KIND returns the field's catalogued kind.
  static int lookup(std::string_view name, int* kind = nullptr) {
    int idtab = 0, idfld = 0, k = 0, status = 0;
    RKIDFN(name, idtab, idfld, k, status);
    if (kind != nullptr) *kind = k;
    return status == 0 ? idtab : -1;
  }
};

const std::vector<std::string> kPerBody = {"BOD.NAM", "LTC.NAM", "LTD.PAR", "MAC.NAM", "MAD.DIM", "SPP.NAM",
                                           "TIC.NAM", "TRC.NAM", "TRD.FRQ", "2TC.NAM", "2TD.FR1", "WAC.NAM",
                                           "WAD.WAM", "FAC.NAM", "FAD.HSV", "SPD.NAM", "SPC.NAM"};

TEST_F(RsSchemaTest, CommonSetIsAcceptedAndKeepsItsOrderAcrossAReopen) {
  ASSERT_EQ(defineDirectory(1, RSINTB), 0);
  EXPECT_EQ(messages().find("***"), std::string::npos);
  int status = 0;
  RKDBFS(kRkModelUnit, 1, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(openModel(), 0);
  ASSERT_EQ(openDirectory(1), 0);
  DEDIDT(status);
  DEDYDT(status);

  std::vector<std::string> order = {"SUP.NAM", "RIF.IDX"};
  order.insert(order.end(), kPerBody.begin(), kPerBody.end());
  order.insert(order.end(), {"FUN.NAM", "FWD.DIR", "SNC.NAM", "WST.NAM", "DWC.NAM"});
  int previous = 0;
  for (const std::string& name : order) {
    const int idtab = lookup(name);
    EXPECT_GT(idtab, previous) << name;
    previous = idtab;
  }
}

TEST_F(RsSchemaTest, DynamicFieldsReportTheirLogicalKinds) {
  ASSERT_EQ(defineDirectory(1, RSINTB), 0);
  struct Case {
    const char* name;
    int kind;
  };
  // Dynamic fields report their logical kind although each is stored as a
  // descriptor of six integers.
  for (const Case& c : {Case{"TRC.DIR", JRARD}, Case{"TRC.TFD", JIARD}, Case{"WAC.SCA", JCARD},
                        Case{"FAC.TDM", JRARD}, Case{"SPD.HS", JRARD}, Case{"2TC.TFD", JIARD},
                        Case{"MAD.MAT", JRARD}, Case{"FAC.SCA", JCARD}}) {
    int kind = 0;
    ASSERT_GT(lookup(c.name, &kind), 0) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
  }
}

TEST_F(RsSchemaTest, BodyDirectoryHoldsOnlyThePerBodySet) {
  ASSERT_EQ(defineDirectory(1, RSINTB), 0);
  ASSERT_EQ(defineDirectory(2, RSINBD), 0);
  for (const std::string& name : kPerBody) EXPECT_GT(lookup(name), 0) << name;
  for (const char* name : {"SUP.NAM", "RIF.IDX", "FWD.DIR", "SNC.NAM", "WST.NAM", "DWC.NAM"})
    EXPECT_EQ(lookup(name), -1) << name;
}

TEST_F(RsSchemaTest, TextKeysHaveTheWidthOfTheirNames) {
  ASSERT_EQ(defineDirectory(1, RSINTB), 0);
  int status = 0;
  int idtab = lookup("SUP.NAM");
  int iarec = -1;
  RKRECN(idtab, iarec, status);
  ASSERT_EQ(status, 0);
  int idtab2 = 0, nam = 0, kind = 0;
  RKIDFN("SUP.NAM", idtab2, nam, kind, status);
  int la = 0, la2 = 0, ls = 0, ls2 = 0;
  RKFLDL(idtab, iarec, nam, la, la2, ls, ls2);
  EXPECT_EQ(ls, 16);
  RKIDFN("TRC.NAM", idtab, nam, kind, status);
  RKRECN(idtab, iarec, status);
  RKFLDL(idtab, iarec, nam, la, la2, ls, ls2);
  EXPECT_EQ(ls, 8);
}

}  // namespace
}  // namespace liskavor
