// Tables and fields: record layout, key tables, the split threshold,
// description errors and their count, checks of identifiers, field
// dimensions in a record, and J-codes by name.
#include <cstring>

#include "database/rkpage.h"
#include "database/tests/rk_fixture.h"

namespace liskavor {
namespace {

// Fixture for the description tests: SetUp leaves a new model with directory 1 open and empty, so
// the first table and the first field defined in a test each get identifier 1. Several tests
// compare against those literal numbers, so defining something extra in SetUp would shift them.
class RkTabTest : public RkTest {
 protected:
  void SetUp() override {
    RkTest::SetUp();
    createModel();
    ASSERT_EQ(newDirectory(1, 8192), 0);
  }

  // Passes identifier 0 so that RKTAB fills it in: a new number for a new name, the existing one
  // when the directory already has a table of that name.
  static int table(std::string_view name, int inist = JINIT) {
    int idtab = 0;
    RKTAB(idtab, name, inist, "description of " + std::string(name));
    return idtab;
  }

  // JNONE marks an argument that the kind does not take; a key or dynamic field needs iktab 0
  // instead, which asks RKFLD to make its key table. The parameter is a copy, so the key table's
  // number is lost here, and tests that need it call RKFLD directly.
  static int field(std::string_view name, int kind, int lafld = JNONE, int lsfld = JNONE, int lblck = JNONE,
                   int iktab = JNONE) {
    int idfld = 0;
    RKFLD(idfld, name, kind, iktab, lblck, lafld, lsfld, "field " + std::string(name));
    return idfld;
  }

  // The error count is kept per directory, so it is looked up through the slot of the current one.
  static int errors() { return rkSlot(RkSlot::NEDIR, rkWord(RkCtl::CCDIR)); }
};

TEST_F(RkTabTest, FieldsArePlacedByAlignmentAndVariableFieldsMakeTheLengthNegative) {
  struct Step {
    const char* name;
    int kind, lafld, lsfld;
    // iltab is the record length in bytes once this field has been added. It starts from a header
    // of 20 bytes: A.I sits at word 5 and ends at 24, and A.DA moves from byte 52 up to 56, offset
    // 7 in units of 8, and ends at 72. Characters fill whole words per element, so the three texts
    // of 5 in A.CA take 24 bytes.
    int iofld, iltab;
  };
  // Offsets count units of the field's alignment from the record start.
  const Step fixed[] = {
      {"A.I", JIVAR, JNONE, JNONE, 5, 24},
      {"A.D", JDVAR, JNONE, JNONE, 3, 32},
      {"A.C", JCVAF, JNONE, 5, 8, 40},
      {"A.R", JRARF, 3, JNONE, 10, 52},
      {"A.DA", JDARF, 2, JNONE, 7, 72},
      {"A.CA", JCAFF, 3, 5, 18, 96},
      {"A.X", JAVAR, JNONE, JNONE, 24, 100},
  };
  // The first variable field turns the length negative and it stays so, while offsets go on from
  // its absolute value: B.V ends at 36, so B.J lies at word 9. A variable field takes room for
  // three items in the fixed part, 12 bytes for integers and characters and 24 for doubles.
  const Step variable[] = {
      {"B.I", JIVAR, JNONE, JNONE, 5, 24},
      {"B.V", JIARV, JNONE, JNONE, 6, -36},
      {"B.J", JIVAR, JNONE, JNONE, 9, -40},
      {"B.DV", JDARV, JNONE, JNONE, 5, -64},
      {"B.CV", JCVAV, JNONE, JNONE, 16, -76},
  };
  // The arrays decay to pointers inside the tuples, so their sizes have to travel along. The last
  // element is the number of variable fields expected in the table.
  for (const auto& [tab, steps, count, ivfld] :
       {std::tuple{"A", fixed, std::size(fixed), 0}, std::tuple{"B", variable, std::size(variable), 3}}) {
    const int t = table(tab);
    for (std::size_t i = 0; i < count; ++i) {
      SCOPED_TRACE(steps[i].name);
      const int f = field(steps[i].name, steps[i].kind, steps[i].lafld, steps[i].lsfld);
      EXPECT_EQ(rkFld(f, RkFldW::IOFLD), steps[i].iofld);
      EXPECT_EQ(rkTab(t, RkTabW::ILTAB), steps[i].iltab);
      EXPECT_EQ(rkFld(f, RkFldW::IDTBF), t);
    }
    EXPECT_EQ(rkTab(t, RkTabW::IVFLD), ivfld);
  }
  EXPECT_EQ(errors(), 0);
  // The fields of each table are chained in definition order.
  const int first = rkTab(1, RkTabW::IFFLD);
  EXPECT_EQ(first, 1);
  int f = first;
  int n = 1;
  // A next link of 0 ends the chain. Each step also checks the link back, and the total of 7 shows
  // that the chain of table 1 does not run on into the fields of the second table.
  while (rkFld(f, RkFldW::INFLD) != 0) {
    EXPECT_EQ(rkFld(rkFld(f, RkFldW::INFLD), RkFldW::IPFLD), f);
    f = rkFld(f, RkFldW::INFLD);
    ++n;
  }
  EXPECT_EQ(n, 7);
}

TEST_F(RkTabTest, KeyAndDynamicFieldsGetAKeyTableNamedLikeTheField) {
  const int t = table("ID");
  int iktab = 0;
  int idfld = 0;
  // With iktab 0 on entry RKFLD creates the key table and returns its number. That table holds no
  // fields of its own: its length is the bare 20-byte header, its ICODE is the kind of the key
  // field and its IFFLD points back to that field.
  RKFLD(idfld, "ID.KEY", JCKEY, iktab, 8, JNONE, 16, "name key");
  ASSERT_GT(iktab, 0);
  EXPECT_EQ(tableNamed("ID.KEY"), iktab);
  EXPECT_EQ(rkTab(iktab, RkTabW::ICODE), JCKEY);
  EXPECT_EQ(rkTab(iktab, RkTabW::INIST), JNONE);
  EXPECT_EQ(rkTab(iktab, RkTabW::ILTAB), 20);
  EXPECT_EQ(rkTab(iktab, RkTabW::IFFLD), idfld);
  EXPECT_EQ(rkRca(iktab, RkRcaW::ISKEY), 1);
  EXPECT_EQ(rkRca(iktab, RkRcaW::IATBL), -1);
  EXPECT_EQ(rkTab(t, RkTabW::NOKEY), 1);
  EXPECT_EQ(rkTab(t, RkTabW::IFKEY), idfld);
  EXPECT_EQ(rkFld(idfld, RkFldW::IKTAB), iktab);
  EXPECT_EQ(rkFld(idfld, RkFldW::LBLCK), 8);
  EXPECT_EQ(rkRca(t, RkRcaW::ISKEY), -1);

  iktab = 0;
  idfld = 0;
  RKFLD(idfld, "ID.ORD", JIAK2, iktab, 4, 2, JNONE, "both orders");
  EXPECT_EQ(rkRca(iktab, RkRcaW::ISKEY), 3);
  EXPECT_EQ(rkTab(t, RkTabW::NOKEY), 2);
  // The second key raises the count, but IFKEY stays at field 1, the first key defined.
  EXPECT_EQ(rkTab(t, RkTabW::IFKEY), 1);
  iktab = 0;
  idfld = 0;
  RKFLD(idfld, "ID.DYN", JRARD, iktab, 64, JNONE, JNONE, "dynamic array");
  EXPECT_EQ(rkTab(iktab, RkTabW::ICODE), JRARD);
  EXPECT_EQ(rkTab(t, RkTabW::NOKEY), 2);  // dynamic fields are not keys
  EXPECT_EQ(errors(), 0);
}

// The length of a table counts only when the next RKTAB call is made, since its fields are not
// complete before that; this is why the threshold is still 6 after A.I. Lengths are the bytes in
// words plus one trailer word, rounded up to even: 60 bytes give 15 + 1 = 16.
TEST_F(RkTabTest, SplitThresholdFollowsTheRecordLengthsDefined) {
  table("A");
  field("A.I", JIVAR);  // 24 bytes: 7 words, even 8
  EXPECT_EQ(rkDct(RkDct::SZMIN), 6);
  table("B");
  field("B.D", JDARF, 10);  // 104 bytes: 28 words
  // B is still open, so this 8 comes from A alone. Once C is defined the 28 words of B count too,
  // but a longer record does not raise the threshold.
  EXPECT_EQ(rkDct(RkDct::SZMIN), 8);
  table("C");  // no fields: 20 bytes, 6 words
  EXPECT_EQ(rkDct(RkDct::SZMIN), 8);
  table("D");
  EXPECT_EQ(rkDct(RkDct::SZMIN), 6);
  field("D.C", JCVAF, JNONE, 40);  // 60 bytes: 16 words
  table("E");
  EXPECT_EQ(rkDct(RkDct::SZMIN), 16);  // a threshold of 6 is always replaced
}

TEST_F(RkTabTest, DescriptionErrorsAreReportedAndCounted) {
  struct Case {
    const char* name;
    int kind, lafld, lsfld, lblck, iktab;
    // The codes expected for the case. The loop uses only how many there are, so a definition with
    // two faults, such as the key text of length 0, has to list both.
    std::vector<int> numbers;
  };
  const Case cases[] = {
      {"T.K99", 99, JNONE, JNONE, JNONE, JNONE, {-45}},
      {"T.CARD", JCARD, JNONE, JNONE, JNONE, JNONE, {-45}},
      {"T.IKT", JIVAR, JNONE, JNONE, JNONE, 0, {-47}},
      {"T.BLK", JIVAR, JNONE, JNONE, 5, JNONE, {-48}},
      {"T.LA", JIVAR, 3, JNONE, JNONE, JNONE, {-50}},
      {"T.LS", JIVAR, JNONE, 3, JNONE, JNONE, {-53}},
      {"T.KB", JIKEY, JNONE, JNONE, 1, 0, {-46}},
      {"T.FA", JIARF, 0, JNONE, JNONE, JNONE, {-49}},
      {"T.CK", JCKEY, JNONE, 81, 8, 0, {-51}},
      {"T.CK0", JCKEY, JNONE, 0, 8, 0, {-51, -52}},
      {"T.CF", JCVAF, JNONE, 0, JNONE, JNONE, {-52}},
  };
  table("T");
  int counted = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages();
    field(c.name, c.kind, c.lafld, c.lsfld, c.lblck, c.iktab);
    const std::string shown = messages();
    EXPECT_NE(shown.find("%RK--------ERROR: FIELD description ERROR detected in RKFLD"), std::string::npos) << shown;
    counted += static_cast<int>(c.numbers.size());
    // The count runs on over all cases; a rejected field neither resets it nor stops the next
    // definition.
    EXPECT_EQ(errors(), counted);
  }
  FixedText<80> title;
  int status = 0;
  messages();
  RKDIRU(kRkModelUnit, 1, 0, title.span(), status);
  // Closing a directory with description errors is refused with -60.
  EXPECT_EQ(status, -60);
  EXPECT_NE(messages().find("     " + std::to_string(counted) + " TABLE and FIELD description errors detected"),
            std::string::npos);
  // Discarded without writing: no directory is open any more.
  EXPECT_EQ(rkWord(RkCtl::NODIR), 0);
}

TEST_F(RkTabTest, FieldBeforeAnyTableIsAnError) {
  messages();
  field("X.Y", JIVAR);
  EXPECT_NE(messages().find("\"CALL RKTAB\" before \"CALL RKFLD\""), std::string::npos);
  // The error is counted even though no table exists to which the field could belong.
  EXPECT_EQ(errors(), 1);
}

TEST_F(RkTabTest, ExistingDefinitionsAreFoundAgainAndCompared) {
  table("T");
  int iktab = 0;
  int idfld = 0;
  RKFLD(idfld, "T.NAME", JCKEY, iktab, 8, JNONE, 12, "name");
  field("T.VAL", JDVAR);
  FixedText<80> title;
  int status = 0;
  RKDIRU(kRkModelUnit, 1, 0, title.span(), status);
  ASSERT_EQ(status, 0);
  // The file is closed and opened again so that the definitions compared below come from the model
  // file and not from memory.
  RKDBFS(kRkModelUnit, 1, status);
  ASSERT_EQ(openModel(), 0);
  ASSERT_EQ(openDirectory(1), 0);

  // The same definitions: found, no error.
  EXPECT_EQ(table("T"), 1);
  int again = 0;
  int key = 0;
  RKFLD(again, "T.NAME", JCKEY, key, 8, JNONE, 12, "name");
  EXPECT_EQ(again, idfld);
  EXPECT_EQ(key, iktab);
  // T.VAL was the second field defined, and finding it again returns that number.
  EXPECT_EQ(field("T.VAL", JDVAR), 2);
  EXPECT_EQ(errors(), 0);

  // Changed definitions are reported and counted.
  messages();
  again = 0;
  key = 0;
  RKFLD(again, "T.NAME", JCKEY, key, 8, JNONE, 20, "longer name");
  EXPECT_NE(messages().find("Illegal value of LSFLD"), std::string::npos);
  // A table whose INIST differs is still found and its number returned; the difference shows only
  // in the message and in the count.
  EXPECT_EQ(table("T", JNONE), 1);
  EXPECT_NE(messages().find("Illegal value of INIST =       -2"), std::string::npos);
  EXPECT_EQ(errors(), 2);
  RKDIRU(kRkModelUnit, 1, 0, title.span(), status);
  EXPECT_EQ(status, -60);
}

// As the cases show, mode 3 tests the range of the identifier, mode 4 that it is still free and
// mode 2 that it is defined, each answering through the status. Mode 1 also wants a defined
// identifier, but ends the program when it is not.
TEST_F(RkTabTest, IdentifierChecksByMode) {
  table("T");
  field("T.I", JIVAR);
  struct Case {
    bool isTable;
    int mode, id, status;
  };
  const Case cases[] = {
      {true, 3, 49, -31}, {true, 3, 0, -31}, {true, 4, 1, -32}, {true, 2, 5, -33}, {true, 2, 1, 0},
      {true, 4, 2, 0},    {false, 3, 145, -55}, {false, 4, 1, -56}, {false, 2, 9, -57}, {false, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.isTable << " mode " << c.mode << " id " << c.id);
    // A value no check returns, so an expected 0 must have been stored by the call.
    int status = 99;
    if (c.isTable) {
      RKICTB(c.mode, c.id, status);
    } else {
      RKICFL(c.mode, c.id, status);
    }
    EXPECT_EQ(status, c.status);
  }
  EXPECT_EQ(exitCodeOf([] {
              int s = 0;
              RKICTB(1, 7, s);
            }),
            1);
  EXPECT_NE(messages().find("IDTAB =        7 is undefined"), std::string::npos);
}

TEST_F(RkTabTest, IdentifierCheckWithoutCurrentDirectoryIsFatal) {
  int unit = kRkModelUnit, id = 1, status = 0;
  // After this call no directory is current, and even the range check, which otherwise reports
  // through its status, ends the program.
  RKDIRS(unit, id, 1, status);
  messages();
  EXPECT_EQ(exitCodeOf([] {
              int s = 0;
              RKICTB(3, 1, s);
            }),
            1);
  EXPECT_NE(messages().find("No current DIRECTORY"), std::string::npos);
}

TEST_F(RkTabTest, FieldDimensionsAreReadFromTheRecord) {
  const int t = table("V");
  const int fi = field("V.I", JIVAR);
  const int fa = field("V.A", JIARF, 7);
  const int fc = field("V.C", JCAFF, 3, 10);
  const int fk = field("V.K", JCKEY, JNONE, 12, 8, 0);
  const int fv = field("V.IV", JIARV);
  const int fr = field("V.RV", JRARV);
  const int fd = field("V.DV", JDARV);
  const int fs = field("V.CV", JCVAV);
  const int ft = field("V.TV", JCAVF, JNONE, 6);
  const int fy = field("V.DY", JIARD, JNONE, JNONE, 16, 0);
  ASSERT_EQ(errors(), 0);

  // A record made by hand at word address 0 of a page on file.
  std::int32_t rec = 0;
  int status = 0;
  RKIADP(kRkModelUnit, 1, 1, rec, status);
  // Page 0 of the directory is mapped to the new file record by hand, which has to happen before
  // RKAFRM can bring the page into the pool. Address 1 is word 0 with generation 1, as an address
  // is 8 times the word plus the generation.
  rkPageRecord(0) = rec;
  int iarec = 1;
  const std::int32_t index = RKAFRM(iarec, 1, 0);
  ASSERT_NE(index, kRkUndefined);
  // The five header words: the record's own address, two links left at -1, the table and the block
  // length. RKFLDL checks the record, so the header must be in place before it is called.
  const std::int32_t head[] = {1, -1, -1, t, 100};
  for (int k = 0; k < 5; ++k) rkWord(index + k) = head[k];
  // IOFLD counts in units of the field's alignment, so the offset of a double field is doubled to
  // get words.
  auto at = [&](int f) { return index + rkFld(f, RkFldW::IOFLD) * (rkFld(f, RkFldW::KDFLD) == JDARV ? 2 : 1); };
  rkWord(at(fv)) = 9;
  rkWord(at(fv) + 1) = 4;
  // Dimensions stored as reals are rounded to the nearest integer: 2.6 and 1.4 give 3 and 1, and
  // 5.5 and -0.4 give 6 and 0 in the double field below. The bytes are copied because the pool is
  // an array of integers.
  const float reals[2] = {2.6f, 1.4f};
  std::memcpy(&rkWord(at(fr)), reals, sizeof reals);
  const double doubles[2] = {5.5, -0.4};
  std::memcpy(&rkWord(at(fd)), doubles, sizeof doubles);
  rkWord(at(fs)) = 40;
  rkWord(at(fs) + 1) = 33;
  rkWord(at(ft)) = 3;
  rkWord(at(ft) + 1) = 2;

  struct Case {
    int idfld;
    // Expected array length and text length, each as a pair. A variable field reads both values of
    // its pair from the record, a fixed one repeats its defined size, and a dimension the kind
    // lacks is JNONE. V.TV mixes them: 3 and 2 come from the record, 6 and 6 from the definition.
    int la, la2, ls, ls2;
  };
  const Case cases[] = {
      {fi, JNONE, JNONE, JNONE, JNONE}, {fa, 7, 7, JNONE, JNONE}, {fc, 3, 3, 10, 10},
      {fk, JNONE, JNONE, 12, 12},       {fv, 9, 4, JNONE, JNONE}, {fr, 3, 1, JNONE, JNONE},
      {fd, 6, 0, JNONE, JNONE},         {fs, JNONE, JNONE, 40, 33}, {ft, 3, 2, 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idfld);
    int la = 0, la2 = 0, ls = 0, ls2 = 0;
    RKFLDL(t, 1, c.idfld, la, la2, ls, ls2);
    EXPECT_EQ(std::vector<int>({la, la2, ls, ls2}), std::vector<int>({c.la, c.la2, c.ls, c.ls2}));
  }
  messages();
  EXPECT_EQ(exitCodeOf([&] {
              int a = 0, b = 0, c = 0, d = 0;
              RKFLDL(t, 1, fy, a, b, c, d);
            }),
            1);
  EXPECT_NE(messages().find("FIELD kind =      104 is not implemented"), std::string::npos);
}

TEST_F(RkTabTest, AddressOfNoRecordIsFatal) {
  const int t = table("V");
  const int fi = field("V.I", JIVAR);
  std::int32_t rec = 0;
  int status = 0;
  RKIADP(kRkModelUnit, 1, 1, rec, status);
  rkPageRecord(0) = rec;
  int iarec = 1;
  const std::int32_t index = RKAFRM(iarec, 1, 0);
  // RKFLDL must look at this word first: the scalar field asked for below needs nothing else from
  // the record, yet the call is fatal.
  rkWord(index) = -1;  // a released record
  messages();
  EXPECT_EQ(exitCodeOf([&] {
              int a = 0, b = 0, c = 0, d = 0;
              RKFLDL(t, 1, fi, a, b, c, d);
            }),
            1);
  EXPECT_NE(messages().find("Attempt to access deleted RECORD"), std::string::npos);
}

// Names match in upper case only, trailing blanks are ignored, and an unknown name gives 0. The
// start value -99 shows that the 0 is really stored.
TEST_F(RkTabTest, JCodesByName) {
  const std::pair<const char*, int> cases[] = {
      {"JGET", 2},       {"JXXX", 0},         {"JNONE ", -2},      {"JMXINT", 2147483647}, {"JCARD", 128},
      {"JCKEY", 127},    {"JNEWRW", 55},      {"JFSWDP", 68},      {"jget", 0},            {"", 0},
  };
  for (const auto& [name, value] : cases) {
    int v = -99;
    RKJCOD(name, v);
    EXPECT_EQ(v, value) << name;
  }
}

}  // namespace
}  // namespace liskavor
