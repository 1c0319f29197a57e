// The session table and the standard settings of a new model file, and
// what a later session finds in it.
#include "database/rasess.h"

#include <regex>
#include <tuple>

#include "database/tests/ra_fixture.h"

namespace liskavor {
namespace {

// Trailing blanks are cut from apn, apv, usr and ttl, but dta and dte keep their full 24
// characters, so expected dates must be written with their padding.
struct SessionRecord {
  int inx = 0;
  int dbv = 0;
  std::string apn, apv, usr, dta, dte, ttl;
};

// Every session record of the current directory in storage order.
std::vector<SessionRecord> sessions() {
  std::vector<SessionRecord> out;
  // Turns a table or field name into its table and field numbers. The status is dropped, so a
  // misspelt name is not reported here.
  auto id = [](std::string_view name) {
    int idtab = 0, idfld = 0, kind = 0, status = 0;
    RKIDFN(name, idtab, idfld, kind, status);
    return std::pair(idtab, idfld);
  };
  const int tab = id("ADM").first;
  // -1 serves twice: it starts the walk through the table, and RKADAD hands it back when no record
  // follows. The test for it must therefore come before the first field is read.
  int iarec = -1;
  for (;;) {
    RKADAD(tab, JALLNX, iarec);
    if (iarec == -1) break;
    SessionRecord s;
    RKIV1(JGET, tab, iarec, id("ADM.INX").second, s.inx);
    RKIV1(JGET, tab, iarec, id("ADM.DBV").second, s.dbv);
    auto text = [&](std::string_view field, int length) {
      std::string buffer(static_cast<std::size_t>(length), ' ');
      int nchr = length;
      RKCV1(JGET, tab, iarec, id(field).second, FText(buffer.data(), buffer.size()), nchr);
      return buffer;
    };
    s.apn = std::string(ftTrimmed(text("ADM.APN", 16)));
    s.apv = std::string(ftTrimmed(text("ADM.APV", 16)));
    s.usr = std::string(ftTrimmed(text("ADM.USR", 72)));
    s.dta = text("ADM.DTA", 24);
    s.dte = text("ADM.DTE", 24);
    s.ttl = std::string(ftTrimmed(text("ADM.TTL", 72)));
    out.push_back(s);
  }
  return out;
}

class RaSessTest : public RaTest {};

TEST_F(RaSessTest, NewModelHoldsOneSessionAndEveryStandardSetting) {
  ASSERT_NO_FATAL_FAILURE(newModel());
  const std::vector<SessionRecord> s = sessions();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(std::tuple(s[0].inx, s[0].dbv, s[0].apn, s[0].apv, s[0].ttl),
            std::tuple(1, 3, std::string("LISKAVOR"), std::string("1.0"), std::string("NONE")));
  EXPECT_EQ(s[0].dte, "*** NOT CLOSED ***      ");
  // regex_match must cover the whole string: 20 characters of date and time plus four blanks make
  // the 24 of the field, so a wrong length fails too.
  EXPECT_TRUE(std::regex_match(s[0].dta, std::regex(R"(\d\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d {4})"))) << s[0].dta;
  EXPECT_FALSE(s[0].usr.empty());

  // Counted from the list of standard settings.
  EXPECT_EQ(recordsOf("DIC"), 66);
  EXPECT_EQ(recordsOf("DRC"), 13);
  EXPECT_EQ(recordsOf("DDC"), 8);
  EXPECT_EQ(recordsOf("DCC"), 33);
  EXPECT_EQ(recordsOf("DIA"), 2);
  EXPECT_EQ(recordsOf("DRA"), 0);

  struct IntCase {
    const char* key;
    int value;
  };
  for (const IntCase& c : {IntCase{"PRINT SCR-HE", 24}, IntCase{"PRINT PAG-HE", 60}, IntCase{"FIL DMP UNIT", 7},
                           IntCase{"FIL DBS UNIT", 9}, IntCase{"GRA BAR FILL", -1}, IntCase{"DISP WI RIGH", 120},
                           IntCase{"GRA PIE LAB VIS", 2}, IntCase{"GRA Z LOGLIN", 1}, IntCase{"VLD SET DISPLAY", -1},
                           IntCase{"VLD SET GRA BAR", 0}, IntCase{"VLD SET TITLE", -1}, IntCase{"DISP DEVICE", 0},
                           IntCase{"PLOT DEVICE", 0}}) {
    EXPECT_EQ(geti(c.key), c.value) << c.key;
  }
  struct TextCase {
    const char* key;
    const char* value;
  };
  for (const TextCase& c : {TextCase{"SYSTEM NAME", "ULVAR"}, TextCase{"DISPLAY GRAPHNAM", "GRAPH COMMON"},
                            TextCase{"FIL PRT PRFX", "/data/"}, TextCase{"FIL THD NAME", "hull"},
                            TextCase{"FIL RIF NAME", "R1"}, TextCase{"FIL THD EXT1", "UIN Direct Access"},
                            TextCase{"VERSION DATE", "01-JAN-2026"}, TextCase{"TITLE PROG 4", ""}}) {
    EXPECT_EQ(gett(c.key), c.value) << c.key;
  }
  EXPECT_EQ(getr("DRAW EYE X"), 0.6f);
  EXPECT_EQ(getr("DRAW EYE Y"), -1.0f);
  // The key holds a double and a real setting. 0.8 has no exact binary form, so 0.8 and 0.8f
  // differ and each reading is compared in its own precision.
  EXPECT_EQ(getd("GRA BAR WIDT"), 0.8);
  EXPECT_EQ(getr("GRA BAR WIDT"), 0.8f);
  EXPECT_EQ(getd("GRA Y MAX"), 1.0);
  // Parentheses matter: they build twenty elements of -1, where braces would build the two
  // elements 20 and -1.
  EXPECT_EQ(getia("GRA LIN M-TY"), std::vector<int>(20, -1));
  // The validity settings were changed, their defaults stay 0.
  RARSIC("VLD SET DISPLAY");
  EXPECT_EQ(geti("VLD SET DISPLAY"), 0);
  // Reading a missing scalar key leaves a warning, so empty output also shows that the scalar
  // reads above found their keys.
  EXPECT_EQ(messages(), "");
}

// The flagged numbers set before the first reopening differ from their defaults, so a reset is
// visible: DISP DESTINA goes from 2 back to 1, PRINT SCR-HE from 50 to 24.
TEST_F(RaSessTest, ReopeningAddsASessionAndResetsFlaggedSettings) {
  ASSERT_NO_FATAL_FAILURE(newModel());
  RACHIC("DISP DESTINA", 2);   // flagged
  RACHIC("DISP COLOUR", 3);    // kept
  RACHIC("PRINT SCR-HE", 50);  // flagged
  RACHTC("TITLE PROG 2", "Program title");
  RACHTC("TITLE USER 2", "User title");
  RACHDC("GRA X MAX", 7.5);

  // The result describes the session before this one: the program opens as 2.0 but gets back 1.0,
  // which newModel() recorded.
  const Previous p = reopenModel(JOLDRW, "LISKAVOR", "2.0");
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(std::tuple(p.name, p.version, p.dbv, p.title),
            std::tuple(std::string("LISKAVOR"), std::string("1.0"), 3, std::string("NONE")));
  EXPECT_EQ(geti("DISP DESTINA"), 1);
  EXPECT_EQ(geti("DISP COLOUR"), 3);
  EXPECT_EQ(geti("PRINT SCR-HE"), 24);
  EXPECT_EQ(gett("TITLE PROG 2"), "");
  EXPECT_EQ(gett("TITLE USER 2"), "User title");
  EXPECT_EQ(getd("GRA X MAX"), 7.5);

  // Now 2.0 is reported, so the answer comes from the newest record in the file, the one added by
  // the first reopening, and not from the one written at creation.
  const Previous q = reopenModel(JOLDRW, "OTHER", "3.1");
  EXPECT_EQ(std::tuple(q.name, q.version), std::tuple(std::string("LISKAVOR"), std::string("2.0")));
  const std::vector<SessionRecord> s = sessions();
  ASSERT_EQ(s.size(), 3u);
  // Each record names the program that opened the file, and keeps the
  // file's data structure version and title.
  EXPECT_EQ(std::tuple(s[1].inx, s[1].apn, s[1].apv, s[1].dbv, s[1].ttl),
            std::tuple(2, std::string("LISKAVOR"), std::string("2.0"), 3, std::string("NONE")));
  EXPECT_EQ(std::tuple(s[2].inx, s[2].apn, s[2].apv), std::tuple(3, std::string("OTHER"), std::string("3.1")));
  EXPECT_EQ(s[2].dte, "*** NOT CLOSED ***      ");
  EXPECT_EQ(geti("DISP COLOUR"), 3);
  EXPECT_EQ(messages().find("**"), std::string::npos);
}

// The flagged value shows whether an open has written: it stays 2 after JOLDR, and goes back to 1
// with the JOLDRW open that also adds the second record.
TEST_F(RaSessTest, ReadOnlyOpenWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(newModel());
  RACHIC("DISP DESTINA", 2);
  const Previous p = reopenModel(JOLDR);
  EXPECT_EQ(std::tuple(p.status, p.version), std::tuple(0, std::string("1.0")));
  EXPECT_EQ(sessions().size(), 1u);
  EXPECT_EQ(geti("DISP DESTINA"), 2);
  reopenModel(JOLDRW);
  EXPECT_EQ(sessions().size(), 2u);
  EXPECT_EQ(geti("DISP DESTINA"), 1);
}

TEST_F(RaSessTest, SessionOperationsAndTheirStatuses) {
  ASSERT_NO_FATAL_FAILURE(newModel());
  FixedText<16> name("X");
  FixedText<16> version("Y");
  FixedText<72> title("Z");
  int dbv = 0;
  int status = 0;
  RACADM("INIT", name.span(), version.span(), dbv, title.span(), status);
  EXPECT_EQ(status, kRaSessionsExist);
  EXPECT_EQ(sessions().size(), 1u);
  RACADM("BOGUS", name.span(), version.span(), dbv, title.span(), status);
  EXPECT_EQ(status, kRaUnknownSessionOperation);

  RACADM("LAST  ", name.span(), version.span(), dbv, title.span(), status);
  EXPECT_EQ(std::tuple(status, name.str(), version.str(), dbv, title.str()),
            std::tuple(0, std::string("LISKAVOR"), std::string("1.0"), 3, std::string("NONE")));

  name = "NEWAPP";
  title = "Renamed";
  dbv = 4;
  // CHANGE appends a record with the next index instead of rewriting the first. The version passed
  // is still "1.0", as LAST left it.
  RACADM("CHANGE", name.span(), version.span(), dbv, title.span(), status);
  EXPECT_EQ(status, 0);
  std::vector<SessionRecord> s = sessions();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(std::tuple(s[1].inx, s[1].apn, s[1].dbv, s[1].ttl),
            std::tuple(2, std::string("NEWAPP"), 4, std::string("Renamed")));

  // The closing time goes into the newest record; the first one, which CHANGE left open, keeps its
  // mark.
  RACADM("EXIT", name.span(), version.span(), dbv, title.span(), status);
  EXPECT_EQ(status, 0);
  s = sessions();
  EXPECT_TRUE(std::regex_match(s[1].dte, std::regex(R"(\d\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d {4})"))) << s[1].dte;
  EXPECT_EQ(s[0].dte, "*** NOT CLOSED ***      ");

  // A directory without the table, and one whose table is empty.
  ASSERT_EQ(newDirectory(2), 0);
  DEDIDT(status);
  ASSERT_NO_FATAL_FAILURE(endDefinition(2));
  DEDCID(status);
  RACADM("ENTER", name.span(), version.span(), dbv, title.span(), status);
  EXPECT_EQ(status, kRaNoSessionTable);
  ASSERT_EQ(newDirectory(3), 0);
  DEDIDT(status);
  // This call is what sets directory 3 apart from directory 2: it defines the session table but
  // adds no record, so the status changes from kRaNoSessionTable to kRaNoSessions.
  RADADM(status);
  ASSERT_NO_FATAL_FAILURE(endDefinition(3));
  DEDCID(status);
  for (const char* op : {"ENTER", "CHANGE", "LAST", "EXIT"}) {
    RACADM(op, name.span(), version.span(), dbv, title.span(), status);
    EXPECT_EQ(status, kRaNoSessions) << op;
  }
}

TEST_F(RaSessTest, DevicesComeFromTheDeviceLists) {
  struct Case {
    std::vector<std::pair<std::string, int>> display;
    int displayDefault;
    int hardcopyDefault;
    int dispDevice;
    int plotDevice;
  };
  // In the first row WINDOWS with 72 is taken although the default is 30; with X11 alone the
  // default 30 is used. The hardcopy list holds PS with 11 in all three rows, yet a hardcopy
  // default of 0 gives 0.
  const Case cases[] = {
      {{{"X11", 30}, {"WINDOWS", 72}}, 30, 11, 72, 11},
      {{{"X11", 30}}, 30, 0, 30, 0},
      {{}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The lists must be filled before newModel(), because the device settings are fixed when the
    // standard settings are installed.
    devlstReset();
    devlstcom().display = c.display;
    devlstcom().displayDefault = c.displayDefault;
    devlstcom().hardcopy = {{"PS", 11}};
    devlstcom().hardcopyDefault = c.hardcopyDefault;
    ASSERT_NO_FATAL_FAILURE(newModel());
    EXPECT_EQ(std::tuple(geti("DISP DEVICE"), geti("PLOT DEVICE")), std::tuple(c.dispDevice, c.plotDevice));
    // A later installation does not ask again.
    devlstcom().displayDefault = 99;
    int status = 0;
    RAINCD(" ", " ", " ", " ", " ", " ", 9, status);
    EXPECT_EQ(geti("DISP DEVICE"), c.dispDevice);
    // Closes the model file and sets the record layer up afresh, so that newModel() in the next
    // row does not meet the state of this one.
    RKDBFS(kRkModelUnit, 1, status);
    rkcomReset();
    resetLayers();
    RKINIT(10, 4, 4, 8, 5, 6, 6, 0);
  }
}

}  // namespace
}  // namespace liskavor
