// The DISPLAY dialogs of the environment library and the replay of their
// last display by PLOT and Refresh: the dialogs' updates and list fills,
// the accepts with their refusals, the replay record they leave, and the
// redrawing from it.
#include <cstdio>

#include "environment/commands/mocdis.h"
#include "environment/commands/tests/display_fixture.h"
#include "ui/zbvalue.h"

namespace liskavor {
namespace {

// Drives the display dialogs of MOCDIS and their replay by MOCPLO, with kT1 as the parameters of
// the SN curves that are drawn. An accepted display leaves its action code, origin and chosen
// names among the settings of the model file, and a replay draws from these instead of from the
// dialog. The tests therefore check the drawn curves and the stored settings together, and spoil
// the dialog and the plot library between a display and its replay. A refused display must leave
// the record as it was.
const std::array<float, 10> kT1 = {3, 100, 7, 13, 5, 0, 0, 17, 0, 0};

class MocdisTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    registerEnvironmentCommandRoutines();
    // PLOT writes PostScript files here.
    RACHIC("PLOT DEVICE", kPscDeviceType);
    RACHTC("FIL PLO PRFX", "pl_");
    // Prefix and name together give pl_replay.PS, the file that the plot test reads and TearDown
    // removes.
    RACHTC("FIL PLO NAME", "replay");
    RACHIC("DRAW CHARACT", 0);
  }
  void TearDown() override {
    // Most tests write no plot file; removing a file that is not there merely returns an error,
    // which is ignored.
    for (const char* f : {"pl_replay.PS", "pl_replay.PS.bak"}) std::remove(f);
    DisplayTest::TearDown();
  }

  // A key without a stored text is expected to read as empty, which the tests of refused displays
  // rely on.
  static std::string setting(std::string_view key) {
    FixedText<80> value;
    RAGETC(key, value.span());
    return value.str();
  }
  static int destination() {
    int value = 0;
    RAGEIC("DISP DESTINA", value);
    return value;
  }
  // The texts come back in one block of fixed-width pieces, at most 50 of them. With a width of 8,
  // the second name is cut from characters 8 to 15 and its trailing blanks are dropped. A negative
  // status gives an empty list.
  static std::vector<std::string> stored(std::string_view key, int width) {
    std::string chars(static_cast<std::size_t>(width) * 50, ' ');
    int count = 0, status = 0;
    RAGETA(key, 50, 1, count, RkTexts{FText(chars.data(), chars.size()), width}, status);
    std::vector<std::string> out;
    for (int i = 0; status >= 0 && i < count; ++i)
      out.emplace_back(ftTrimmed(std::string_view(chars).substr(static_cast<std::size_t>(i * width),
                                                                static_cast<std::size_t>(width))));
    return out;
  }
  // Keeps the order in which the curves were drawn, so a test can see the order of the chosen
  // names as well.
  static std::vector<std::string> legends() {
    std::vector<std::string> out;
    for (const Curve& c : curves()) out.push_back(c.legend);
    return out;
  }
  // A successful display's trace: no drawing left open.
  static bool drawingEnded() { return pncommon().drawing == -1; }
  // The dialog of an accept: only what the user chose.
  static void fresh() { ZbAiClear(); }
};

TEST_F(MocdisTest, UpdatesPrepareTheDialogs) {
  for (const char* act : {"Dis+WSP+Upd", "Dis+EqS+Upd", "Dis+WST+Upd", "Dis+SNC+Upd"}) {
    fresh();
    // An old name is put in first, so the undefined mark afterwards shows that the update itself
    // cleared it.
    putTexts("MName", {"OLD"});
    EXPECT_EQ(call(MOCDIS, act), 0) << act;
    EXPECT_TRUE(undefinedMark("MName")) << act;
  }
  fresh();
  EXPECT_EQ(call(MOCDIS, "Dis+WSF+Upd"), 0);
  EXPECT_EQ(validity("Space"), 0);
  EXPECT_EQ(call(MOCDIS, "Dis+SNG+Upd"), 0);

  addFunction("CP2", "WAV-SPR-COS", {2.0f});
  addFunction("U1", "WAV-SPR-USER", {3.0f});
  // The cosine function makes the spacing valid with -1 and sets it to 30; the user-defined one
  // gives 0.
  struct Case {
    const char* name;
    int status;
    int validity;
  };
  // An unknown name leaves the spacing as it was.
  for (const Case& c : {Case{"CP2", 0, -1}, Case{"U1", 0, 0}, Case{"NOPE", 1, 0}}) {
    fresh();
    // Resets the mark for a new try, so that a 1 read below was set by this call and not by an
    // earlier one.
    XSNTRY(0);
    putText("Name", c.name);
    // 12 differs from the 30 expected for CP2, so the update must have replaced it.
    putReal("Space", 12.0f);
    EXPECT_EQ(call(MOCDIS, "Dis+WSF+Nam+Upd"), c.status) << c.name;
    const std::string shown = messages();
    if (c.status == 0) {
      EXPECT_EQ(validity("Space"), c.validity) << c.name;
      EXPECT_EQ(ZbXsNewTry(), 0);
      if (c.validity == -1) {
        EXPECT_EQ(real("Space"), 30.0f);
      }
    } else {
      EXPECT_EQ(ZbXsNewTry(), 1);
      EXPECT_NE(shown.find("There is no Wave Spreading Function called NOPE"), std::string::npos) << shown;
    }
  }
}

TEST_F(MocdisTest, ListFillsTakeTheirObjectsOnly) {
  addFunction("S1", "WAV-SPC-PM");
  addFunction("EQ1", "EQU-SPC-USER");
  addFunction("CP2", "WAV-SPR-COS", {2.0f});
  addCurve("T1", "USER");
  // This name uses all 16 characters of an SN curve name; cutting it to the 8 of the other lists
  // would show at once.
  addCurve("SNLONGNAME-16CHR", "USER");
  addStatistics("W1", "SCATTER");
  addStatistics("W2", "NORDENSTROM");
  struct Case {
    const char* act;
    const char* ident;
    std::size_t width;
    std::vector<std::string> names;
  };
  // The model holds objects of all the kinds at once, so a fill that did not select by type would
  // list too many. The SN names come out sorted, not in the order they were added.
  const std::vector<Case> cases = {
      {"Dis+WSP+MNm+Fil", "MName", 8, {"S1"}},
      {"Dis+EqS+MNm+Fil", "MName", 8, {"EQ1"}},
      {"Dis+WSF+Nam+Fil", "Name", 8, {"CP2"}},
      {"Dis+WST+Nam+Fil", "MName", 8, {"W1", "W2"}},
      {"Dis+SNC+MNm+Fil", "MName", 16, {"SNLONGNAME-16CHR", "T1"}},
  };
  for (const Case& c : cases) {
    fresh();
    EXPECT_EQ(call(MOCDIS, c.act), 0) << c.act;
    EXPECT_EQ(texts(c.ident, c.width), c.names) << c.act;
  }
}

TEST_F(MocdisTest, AcceptedDisplaysLeaveTheirReplayRecord) {
  addFunctionRow("S1", "WAV-SPC-PM", {1, 3, 8}, {0.5f, 1.0f}, {1.0f, 2.0f});
  addFunctionRow("S2", "WAV-SPC-PM", {1, 4, 8}, {0.5f, 1.0f}, {1.0f, 2.0f});
  addFunctionRow("EQ1", "EQU-SPC-USER", {1}, {0.5f, 1.0f}, {1.0f, 2.0f});
  addFunctionRow("CP2", "WAV-SPR-COS", {2.0f});
  addFunctionRow("U1", "WAV-SPR-USER", {3}, {-0.5f, 0.5f}, {0.5f, 0.5f});

  fresh();
  // S2 is chosen before S1 on purpose: record and legends must follow the choice, not the alphabet
  // or the order of the rows.
  putTexts("MName", {"S2", "S1"});
  EXPECT_EQ(call(MOCDIS, "Dis+WSP+Acc"), 0) << messages();
  EXPECT_TRUE(drawingEnded());
  EXPECT_EQ(setting("DISPLAY ACTION"), "Dis+WSP+Acc");
  EXPECT_EQ(setting("DISPLAY ORIGIN"), "MOLIB");
  EXPECT_EQ(stored("DISPLAY ID Mname", 8), (std::vector<std::string>{"S2", "S1"}));
  EXPECT_EQ(legends(), (std::vector<std::string>{"S2", "S1"}));

  fresh();
  putTexts("MName", {"EQ1"});
  EXPECT_EQ(call(MOCDIS, "Dis+EqS+Acc"), 0) << messages();
  EXPECT_EQ(setting("DISPLAY ACTION"), "Dis+EqS+Acc");
  // One name replaces two, so the stored list must also get shorter.
  EXPECT_EQ(stored("DISPLAY ID Mname", 8), (std::vector<std::string>{"EQ1"})) << "the old names went";

  fresh();
  putText("Name", "CP2");
  putReal("Space", 45.0f);
  EXPECT_EQ(call(MOCDIS, "Dis+WSF+Acc"), 0) << messages();
  EXPECT_EQ(setting("DISPLAY ACTION"), "Dis+WSF+Acc");
  EXPECT_EQ(setting("DISPLAY ID Name"), "CP2");
  float space = 0.0f;
  RAGERC("DISPLAY ID Space", space);
  EXPECT_EQ(space, 45.0f);
  // A half circle at a spacing of 45 degrees has 180 / 45 + 1 = 5 points; the dialog's default of
  // 30 would give 7.
  EXPECT_EQ(curves()[0].x.size(), 5u);

  // Another type takes the spacing last held, and leaves the stored one.
  fresh();
  putText("Name", "U1");
  EXPECT_EQ(call(MOCDIS, "Dis+WSF+Acc"), 0) << messages();
  EXPECT_EQ(setting("DISPLAY ID Name"), "U1");
  RAGERC("DISPLAY ID Space", space);
  // A function that is not a cosine writes its name to the record but not a spacing, so the 45 of
  // the display before it remains.
  EXPECT_EQ(space, 45.0f);
}

TEST_F(MocdisTest, RefusedDisplaysLeaveNoRecord) {
  addFunctionRow("CP2", "WAV-SPR-COS", {2.0f});
  addCurve("T1", "USER", kT1);
  struct Case {
    const char* act;
    std::vector<std::pair<const char*, std::string>> texts;
    std::vector<std::string> names;  // MName
    float space;
    const char* message;
    // In these cases it is 1 when nothing was selected or the spreading function is unknown, and 0
    // for the other refusals.
    int newTry;
  };
  const std::vector<Case> cases = {
      {"Dis+WSP+Acc", {}, {}, 0, "No wave spectra are selected", 1},
      {"Dis+EqS+Acc", {}, {}, 0, "No wave spectra are selected", 1},
      {"Dis+WSP+Acc", {}, {"NOPE"}, 0, "No wave spectrum is displayed", 0},
      {"Dis+WSF+Acc", {{"Name", "NOPE"}}, {}, 30, "There is no Wave Spreading Function called NOPE", 1},
      {"Dis+WSF+Acc", {{"Name", "CP2"}}, {}, 0.5f, "Spacing too small. Max value is:", 0},
      {"Dis+WST+Acc", {}, {"KEL-NA"}, 0, "Sorry, display of wave statistics not programmed", 0},
      {"Dis+SNC+Acc", {}, {}, 0, "No SN curves are selected", 1},
      {"Dis+SNC+Acc", {}, {"GONE"}, 0, "No SN curve is displayed", 0},
      {"Dis+SNC+Plo", {}, {}, 0, "Callback to S/R MOCDIS is illegal. Action code:", 0},
  };
  for (const Case& c : cases) {
    fresh();
    // Both marks that a case may set are read after the call, so this one must start from 0 each
    // time.
    XSNTRY(0);
    for (const auto& [ident, value] : c.texts) putText(ident, value);
    if (!c.names.empty()) putTexts("MName", c.names);
    putReal("Space", c.space);
    EXPECT_EQ(call(MOCDIS, c.act), 1) << c.act;
    const std::string shown = messages();
    EXPECT_NE(shown.find(c.message), std::string::npos) << c.act << shown;
    EXPECT_EQ(ZbXsNewTry(), c.newTry) << c.act;
    // The cases share one model file, so a refusal that wrote a record would also fail the cases
    // after it.
    EXPECT_EQ(setting("DISPLAY ACTION"), "") << c.act;
    EXPECT_EQ(setting("DISPLAY ORIGIN"), "") << c.act;
    // Allows both states without an open drawing: one that was ended (-1) and none begun.
    EXPECT_LE(pncommon().drawing, 0) << c.act;
  }
  // No drawing can be begun: nothing is read or drawn.
  RACHIC("DISP DEVICE", 4711);
  fresh();
  // T1 exists and would be drawn on a valid device, so the refusal can come from the device alone.
  putTexts("MName", {"T1"});
  EXPECT_EQ(call(MOCDIS, "Dis+SNC+Acc"), 1);
  EXPECT_EQ(setting("DISPLAY ACTION"), "");
}

TEST_F(MocdisTest, SnCurveDisplaysKeepTheNamesThatExist) {
  addCurve("T1", "USER", kT1);
  addCurve("SNLONGNAME-16CHR", "USER", kT1);
  fresh();
  putTexts("MName", {"GONE", "SNLONGNAME-16CHR", "T1"});
  EXPECT_EQ(call(MOCDIS, "Dis+SNC+Acc"), 0) << messages();
  EXPECT_EQ(legends(), (std::vector<std::string>{"SNLONGNAME-16CHR", "T1"}));
  // GONE is left out of the record too, so a replay does not look for it again. One missing name
  // does not refuse the display as long as another can be drawn.
  EXPECT_EQ(stored("DISPLAY ID SNName", 16), (std::vector<std::string>{"SNLONGNAME-16CHR", "T1"}));
  EXPECT_EQ(setting("DISPLAY ACTION"), "Dis+SNC+Acc");
}

TEST_F(MocdisTest, SortedSnDisplayReadsTheListOfTheSocietyOrGroup) {
  addCurve("T1", "USER", kT1);
  addCurve("T2", "USER", kT1);
  // The order of the cases matters. The third stores the group FR-M512-2010, and the fourth must
  // still find it, although its dialog says "Older", because ALL does not read the group.
  struct Case {
    const char* society;
    const char* group;
    // The list read is "Name" followed by the society, but for KEL with a group other than "Older"
    // it is "Name" followed by the group.
    const char* ident;
    const char* storedSociety;
    const char* storedGroup;
  };
  // Only KEL reads its group; the others keep the group chosen last.
  for (const Case& c : {Case{"User", "Older", "NameUser", "User", "Older"}, Case{"KEL", "Older", "NameKEL", "KEL", "Older"},
                        Case{"KEL", "FR-M512-2010", "NameFR-M512-2010", "FR-M512-2010", "FR-M512-2010"},
                        Case{"ALL", "Older", "NameALL", "ALL", "FR-M512-2010"}}) {
    fresh();
    int xs = 0;
    XSPALT("SNSoc", c.society, xs);
    XSPALT("SNGrpKEL", c.group, xs);
    // Only the expected list is filled, so a display that read another one would find no names.
    putTexts(c.ident, {"T2"});
    EXPECT_EQ(call(MOCDIS, "Dis+SNG+Acc"), 0) << c.ident << messages();
    EXPECT_EQ(legends(), (std::vector<std::string>{"T2"})) << c.ident;
    // The two settings can differ: for KEL with a group, the society in use becomes the group's
    // name, while the replay record keeps the society as chosen.
    EXPECT_EQ(setting("SN CURVE SOCIETY"), c.storedSociety);
    EXPECT_EQ(setting("DISPLAY ID SNSoc"), c.society);
    EXPECT_EQ(setting("DISPLAY ID SNGrp"), c.storedGroup);
  }
}

TEST_F(MocdisTest, ReplayBeforeAnyDisplayIsRefused) {
  for (const char* act : {"Plo+Acc", "Fil+Plo+Acc", "Dis+Ref+Acc"}) {
    EXPECT_EQ(call(MOCPLO, act), 1) << act;
    EXPECT_NE(messages().find("No display has been performed"), std::string::npos) << act;
    // Plotting needs another destination than the screen, and a refusal must not leave that
    // changed.
    EXPECT_EQ(destination(), 1) << act;
  }
  // The code resembles the valid ones, but MOCPLO does not know it and refuses it as a callback,
  // not for a missing display.
  EXPECT_EQ(call(MOCPLO, "Dis+Plo+Acc"), 1);
  EXPECT_NE(messages().find("Callback to S/R MOCPLO is illegal. Action code:"), std::string::npos);
}

TEST_F(MocdisTest, ReplayRedrawsEachKindFromItsRecord) {
  addFunctionRow("S1", "WAV-SPC-PM", {1, 3, 8}, {0.5f, 1.0f}, {1.0f, 2.0f});
  addFunctionRow("CP2", "WAV-SPR-COS", {2.0f});
  addCurve("T1", "USER", kT1);
  addCurve("SNLONGNAME-16CHR", "USER", kT1);
  struct Case {
    const char* act;
    std::vector<std::pair<const char*, std::vector<std::string>>> lists;
    std::vector<std::pair<const char*, std::string>> alternatives;
    // The curves expected after the replay; they equal the chosen names in the order chosen.
    std::vector<std::string> legends;
  };
  const std::vector<Case> cases = {
      {"Dis+WSP+Acc", {{"MName", {"S1"}}}, {}, {"S1"}},
      {"Dis+SNC+Acc", {{"MName", {"SNLONGNAME-16CHR", "T1"}}}, {}, {"SNLONGNAME-16CHR", "T1"}},
      {"Dis+SNG+Acc", {{"NameUser", {"T1"}}}, {{"SNSoc", "User"}}, {"T1"}},
      {"Dis+SNG+Acc",
       {{"NameFR-M512-2010", {"SNLONGNAME-16CHR"}}},
       {{"SNSoc", "KEL"}, {"SNGrpKEL", "FR-M512-2010"}},
       {"SNLONGNAME-16CHR"}},
  };
  for (const Case& c : cases) {
    fresh();
    for (const auto& [ident, names] : c.lists) putTexts(ident, names);
    for (const auto& [ident, value] : c.alternatives) {
      int xs = 0;
      XSPALT(ident, value, xs);
    }
    ASSERT_EQ(call(MOCDIS, c.act), 0) << c.act << messages();
    // Something else fills the buffer and the plot library in between.
    fresh();
    putTexts("MName", {"OTHER"});
    // Drops the curves and vectors of the first display, so the legends checked below can come
    // only from the replay.
    PNKCUR(-1);
    PNKVEC(-1);
    EXPECT_EQ(call(MOCPLO, "Dis+Ref+Acc"), 0) << c.act << messages();
    EXPECT_EQ(legends(), c.legends) << c.act;
    EXPECT_EQ(destination(), 1);
    // The replay must not record its own action, or a second replay would have no dialog to return
    // to.
    EXPECT_EQ(setting("DISPLAY ACTION"), c.act);
  }
  // The spreading function with its spacing.
  fresh();
  putText("Name", "CP2");
  putReal("Space", 45.0f);
  ASSERT_EQ(call(MOCDIS, "Dis+WSF+Acc"), 0);
  fresh();
  // The buffer was cleared as well, so both the function name and the spacing have to come from
  // the record.
  PNKCUR(-1);
  PNKVEC(-1);
  EXPECT_EQ(call(MOCPLO, "Dis+Ref+Acc"), 0) << messages();
  ASSERT_EQ(curves().size(), 2u);
  // Five points again, as for the first display: the stored 45 was used, not the default of 30.
  EXPECT_EQ(curves()[0].x.size(), 5u);
  EXPECT_EQ(title(5), "Wave Spreading function: CP2, Cos**2");
}

TEST_F(MocdisTest, PlotWritesThePlotFileAndGivesTheDestinationBack) {
  addCurve("SNLONGNAME-16CHR", "USER", kT1);
  fresh();
  putTexts("MName", {"SNLONGNAME-16CHR"});
  ASSERT_EQ(call(MOCDIS, "Dis+SNC+Acc"), 0) << messages();
  EXPECT_EQ(call(MOCPLO, "Plo+Acc"), 0) << messages();
  EXPECT_EQ(destination(), 1);
  PNEXIT();  // closes the plot file
  // Read only after PNEXIT, because text still held back by an open file would be missing.
  const std::string ps = fileText("pl_replay.PS");
  EXPECT_NE(ps.find("SNLONGNAME-16CHR"), std::string::npos) << "the legend in the plot file";
}

TEST_F(MocdisTest, ReplayOfACurveDeletedSinceIsRefusedAndTheRecordKept) {
  addCurve("T1", "USER", kT1);
  fresh();
  putTexts("MName", {"T1"});
  ASSERT_EQ(call(MOCDIS, "Dis+SNC+Acc"), 0);
  // The delete dialog reads "Name", while the display dialog used "MName".
  putTexts("Name", {"T1"});
  ASSERT_EQ(call(MOCDEL, "Del+SNC+Acc"), 0) << messages();
  messages();
  // The record names this one curve, so nothing is left to draw and the replay is refused as the
  // display itself would be.
  EXPECT_EQ(call(MOCPLO, "Plo+Acc"), 1);
  EXPECT_NE(messages().find("No SN curve is displayed"), std::string::npos);
  EXPECT_EQ(destination(), 1);
  EXPECT_EQ(setting("DISPLAY ACTION"), "Dis+SNC+Acc");
  // Keeping the record lets the same replay work again if a curve of that name is created later.
  EXPECT_EQ(stored("DISPLAY ID SNName", 16), (std::vector<std::string>{"T1"}));
}

TEST_F(MocdisTest, OlderModelFilesGetTheSnReplayKeysOnFirstUse) {
  addCurve("T1", "USER", kT1);
  addCurve("T2", "USER", kT1);
  // Takes away all the SN replay keys to give the model file the state of one made without them;
  // the next assertion makes sure that they are gone.
  RADELK("DISPLAY ID SN*", ids("DCC.KEY").first, ids("DCC.KEY").second);
  ASSERT_FALSE(RAKEYX("TC", "DISPLAY ID SNSoc"));
  fresh();
  int xs = 0;
  XSPALT("SNSoc", "User", xs);
  putTexts("NameUser", {"T2"});
  ASSERT_EQ(call(MOCDIS, "Dis+SNG+Acc"), 0) << messages();
  EXPECT_EQ(setting("DISPLAY ID SNSoc"), "User");
  fresh();
  // The replay shows that the display added every key it needs, not just the society checked
  // above.
  EXPECT_EQ(call(MOCPLO, "Dis+Ref+Acc"), 0) << messages();
  EXPECT_EQ(legends(), (std::vector<std::string>{"T2"}));
}

}  // namespace
}  // namespace liskavor
