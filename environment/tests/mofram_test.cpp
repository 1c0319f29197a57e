// The library's frame: its version record, the registration of its
// commands, the layout of its tables and its settings.
#include <gtest/gtest.h>

#include "environment/tests/molib_fixture.h"
#include "foundation/invokr.h"
#include "foundation/version.h"

namespace liskavor {
namespace {

TEST(MoframTest, VersionRecordFillsTheCallersTexts) {
  VERSREC r;
  FixedText<5> shortDate;
  // The last target holds five characters, so the date arrives cut to that length.
  VERSION_2(r.name.span(), r.subtitle.span(), r.version.span(), r.implUpdate.span(), r.remark.span(),
            shortDate.span());
  EXPECT_EQ(r.name.str(), "MOLIB");
  EXPECT_EQ(r.subtitle.str(), "Environment and Fatigue module");
  EXPECT_EQ(r.version.str(), "D3.5-12");
  EXPECT_TRUE(r.implUpdate.blank());
  EXPECT_TRUE(r.remark.blank());
  EXPECT_EQ(std::string(shortDate.view()), "15-FE");
}

TEST(MoframTest, CommandRoutinesAreRegisteredByName) {
  // Starting from an empty registry proves that the entries found below come from MOREGC; the
  // reset at the end keeps them from reaching later tests.
  ivRegistryReset();
  MOREGC();
  for (const char* name : {"MOCDIS", "MOCPRI"}) {
    const IvEntry* e = IvFind(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_EQ(e->convention, kIvConventionF77) << name;
  }
  ivRegistryReset();
}

TEST(MoframTest, UnregisteredHookLeavesTheCallersStatus) {
  ivRegistryReset();
  FixedText<8> name("KEL-NA");
  // An arbitrary value that must survive the call. The failed lookup is reported through the
  // registry's callStatus instead, so a caller has to preset its status and cannot read success
  // from it alone.
  int status = 42;
  IVCALT("WSSNEW", name.span(), status);
  EXPECT_EQ(status, 42);
  EXPECT_EQ(ivRegistry().callStatus, kIvNotRegistered);
  ivRegistryReset();
}

// Uses the shared set-up unchanged, so the library's settings are installed along with its tables.
class MoframTableTest : public MolibTest {};

TEST_F(MoframTableTest, TablesAndFieldsAreCataloguedWithTheirKinds) {
  struct Case {
    const char* name;
    int kind;  // the catalogue's logical kind: dynamic kinds, else -1
  };
  const Case cases[] = {
      {"FUN.NAM", -1}, {"FUN.FRQ", JRARD}, {"FUN.AMP", JRARD}, {"FWD.RES", -1},  {"SNC.SLK", -1},
      {"WST.SPC", JCARD}, {"WST.SPR", JCARD}, {"WST.INP", -1}, {"DWC.WFD", JIARD}, {"DWF.DNS", JRARD},
  };
  for (const Case& c : cases) {
    // Kind starts at 0, so the -1 expected for fields that are not dynamic has to be written by
    // the lookup.
    int idtab = 0, idfld = 0, kind = 0, status = 0;
    RKIDFN(c.name, idtab, idfld, kind, status);
    EXPECT_EQ(status, 0) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
  }
}

TEST_F(MoframTableTest, NewFunctionRowHasAnEmptyText) {
  // Rows are created cleared: a text never written reads as zero bytes.
  const auto [fun, par] = ids("FUN.PAR");
  // Sizes and fields run in parallel: the new row gets room for 2 values in its one dynamic field,
  // PAR.
  const int sizes[] = {2};
  const int fields[] = {par};
  int iarec = -1, status = 0;
  DEDYRV(fun, 1, sizes, fields, iarec, status);
  ASSERT_EQ(status, 0);
  // Filled with x so that the zero bytes compared below can only come from the read, which covers
  // three texts of 72 characters, 216 in all.
  std::string txt(3 * 72, 'x');
  int n = 3, nchr = 72;
  RKCA1(JGET, fun, iarec, ids("FUN.TXT").second, RkTexts{FText(txt.data(), txt.size()), 72}, 3, n, nchr);
  EXPECT_EQ(txt, std::string(3 * 72, '\0'));
}

class MoframSettingsTest : public MolibTest {
 protected:
  // Must happen in the constructor, since the test framework runs it before SetUp, where the flag
  // is read. With the flag off, a test can define settings of its own before calling MOSETD.
  MoframSettingsTest() { installSettings_ = false; }
};

TEST_F(MoframSettingsTest, SettingsAreDefinedWithTheirDefaultsAndTheFirstDefinitionWins) {
  // A file that holds GRAVITY already keeps its value.
  int status = 9;
  RADFRC("Gravity", 9.80665f, "     ", status);
  // Runs between two sets of competing definitions. GRAVITY, defined before it, stays 9.80665,
  // while the 0.1 for TOLER FROUDE and the 7 for ORDINATE VALUES come too late and leave 0.0005
  // and 1 in force.
  MOSETD(status);
  EXPECT_EQ(status, 0);
  // The application's own definitions after the library's change nothing.
  RADFRC("TOLER FROUDE", 0.1f, "RESET", status);
  RADFIC("ORDINATE VALUES", 7, "RESET", status);
  struct Text {
    const char* key;
    const char* value;
  };
  // The mixed case of the keys is deliberate, as a lookup must not depend on it.
  for (const Text& t : {Text{"DISPLAY ID Name", ""}, Text{"SN CURVE SOCIETY", "KEL"}, Text{"sn curve group", "Older"}}) {
    // The question mark tells an empty setting that was read from one that was never delivered.
    FixedText<80> v("?");
    EXPECT_TRUE(raGetText(t.key, v.span())) << t.key;
    EXPECT_EQ(v.str(), t.value) << t.key;
  }
  struct Integer {
    const char* key;
    int value;
  };
  // "RAINFLOW NOF STEPS TIME" shares its 16 significant characters with
  // "RAINFLOW NOF STEPS" and so names that setting.
  for (const Integer& i : {Integer{"ABSCISSA AXIS", 1}, Integer{"ORDINATE VALUES", 1}, Integer{"RAINFLOW OPTION", 0},
                           Integer{"RAINFLOW NOF STEPS", 14}, Integer{"RAINFLOW SEED", 123456},
                           Integer{"RAINFLOW NOF STEPS TIME", 14}, Integer{"TIME HISTORY LOAD CASES", 0}}) {
    int v = -1;
    EXPECT_TRUE(raGetInteger(i.key, v)) << i.key;
    EXPECT_EQ(v, i.value) << i.key;
  }
  struct Real {
    const char* key;
    float value;
  };
  for (const Real& r : {Real{"RAINFLOW TIME STEPS", 0.2f}, Real{"GRAVITY", 9.80665f}, Real{"WATER DENSITY", 1025.0f},
                        Real{"TOLERANCE HS", 0.01f}, Real{"TOLERANCE TZ", 0.01f}, Real{"TOLERANCE FR", 0.001f},
                        Real{"TOLER DIR DEG", 0.005f}, Real{"TOLER FROUDE", 0.0005f},
                        Real{"display id space", 1.0f}}) {
    float v = -1.0f;
    EXPECT_TRUE(raGetReal(r.key, v)) << r.key;
    // Exact comparison is right here, because the values are stored and returned as single
    // precision without arithmetic.
    EXPECT_EQ(v, r.value) << r.key;
  }
}

TEST_F(MoframSettingsTest, LibrarySettingsSurviveTheNextSession) {
  int status = 0;
  MOSETD(status);
  // Both values are changed before the model is reopened, so reading them back shows that the file
  // held them. The axis moves from its default of 1 to 3, which a fresh default could not imitate.
  RACHRC("GRAVITY", 9.7f);
  RACHIC("ABSCISSA AXIS", 3);
  reopenModel();
  float g = 0.0f;
  RAGERC("GRAVITY", g);
  EXPECT_EQ(g, 9.7f);
  int axis = 0;
  RAGEIC("ABSCISSA AXIS", axis);
  EXPECT_EQ(axis, 3);
}

}  // namespace
}  // namespace liskavor
