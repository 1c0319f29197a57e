// Reading back wave statistics rows and playing the wave statistics
// dialogs, for the CREATE/CHANGE and ASSIGN tests.
#pragma once

#include "database/dedyn.h"
#include "database/rkrec.h"
#include "environment/commands/tests/command_fixture.h"

namespace liskavor {

// Tests play a dialog with createScatter, createOccurrences or load, and check the result with
// stored(), which reads the table itself and so does not depend on the dialog's own reading back.
class WstTest : public CommandTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first. The messages from MOSTSC are then dropped, so that a test
    // sees just its own.
    CommandTest::SetUp();
    int status = 0;
    MOSTSC(status);
    ASSERT_EQ(status, 0);
    messages();
  }

  // A copy of one row, with its texts trimmed. It does not follow later changes, so a test calls
  // stored() again after each command.
  struct Stored {
    int iarec = -1;
    std::string text, type, inp, asp;
    std::vector<float> par, hs, tz, prb;
    std::vector<std::string> spc, spr;
  };

  static std::string fieldText(int idtab, int iarec, const char* field, int length = 72) {
    std::string chars(static_cast<std::size_t>(length), ' ');
    int nchr = length;
    RKCV1(JGET, idtab, iarec, ids(field).second, FText(chars.data(), chars.size()), nchr);
    return std::string(ftTrimmed(chars));
  }
  // The length is asked for first, as these fields vary in size from row to row. A length of zero
  // or below gives an empty vector without a read.
  static std::vector<float> dynReals(int idtab, int iarec, const char* field) {
    int n = 0;
    DEDYLN(idtab, iarec, ids(field).second, n);
    std::vector<float> v(static_cast<std::size_t>(std::max(n, 0)));
    if (n > 0) DEDYAR(JGET, idtab, iarec, ids(field).second, 1, n, v);
    return v;
  }
  static std::vector<std::string> dynNames(int idtab, int iarec, const char* field) {
    int n = 0;
    DEDYLN(idtab, iarec, ids(field).second, n);
    std::vector<std::string> out;
    if (n <= 0) return out;
    // The names lie back to back in cells of 8 characters, so name i starts at 8 * i.
    std::string chars(static_cast<std::size_t>(n) * 8, ' ');
    DEDYAC(JGET, idtab, iarec, ids(field).second, 1, n, RkTexts{FText(chars.data(), chars.size()), 8});
    for (int i = 0; i < n; ++i) out.emplace_back(ftTrimmed(chars.substr(static_cast<std::size_t>(i) * 8, 8)));
    return out;
  }

  static std::optional<Stored> stored(std::string_view name) {
    const int iarec = row("WST.NAM", name);
    if (iarec < 0) return std::nullopt;
    const int wst = ids("WST.NAM").first;
    Stored s;
    s.iarec = iarec;
    s.text = fieldText(wst, iarec, "WST.TXT");
    s.type = fieldText(wst, iarec, "WST.TYP");
    s.inp = fieldText(wst, iarec, "WST.INP");
    s.asp = fieldText(wst, iarec, "WST.ASP");
    // Offers room for 215 parameters, then keeps the n that were read.
    s.par.assign(215, 0.0f);
    int n = 0;
    RKRA1(JGET, wst, iarec, ids("WST.PAR").second, s.par, 215, n);
    s.par.resize(static_cast<std::size_t>(n));
    s.hs = dynReals(wst, iarec, "WST.HSI");
    s.tz = dynReals(wst, iarec, "WST.TZI");
    s.prb = dynReals(wst, iarec, "WST.PRB");
    s.spc = dynNames(wst, iarec, "WST.SPC");
    s.spr = dynNames(wst, iarec, "WST.SPR");
    return s;
  }

  // Writes the names directly into the row, past the dialog. The row must exist already.
  static void setSpreading(std::string_view name, const std::vector<std::string>& spr) {
    const int iarec = row("WST.NAM", name);
    ASSERT_GE(iarec, 0);
    std::string chars;
    // Each name is padded to 8 characters, so that the next one starts at its own cell.
    for (const std::string& s : spr) chars += std::string(FixedText<8>(s).view());
    int n = static_cast<int>(spr.size());
    ASSERT_EQ(DEDYAC(kDedyReplace, ids("WST.NAM").first, iarec, ids("WST.SPR").second, 1, n,
                     RkTexts{FText(chars.data(), chars.size()), 8}),
              0);
  }

  static std::vector<int> ints(const char* ident) {
    std::vector<int> values(2000);
    int n = 0, xs = 0;
    XSGIVC(ident, values, 2000, n, xs);
    // A failed read gives an empty vector, which a test cannot tell from a field without values.
    values.resize(xs == 0 ? static_cast<std::size_t>(n) : 0);
    return values;
  }
  static void putInts(const char* ident, const std::vector<int>& values) {
    int xs = 0, stored = 0;
    XSPIVC(ident, values, static_cast<int>(values.size()), stored, xs);
    ASSERT_EQ(xs, 0) << ident;
  }

  // How many rows carry the name.
  static int rowsNamed(std::string_view name) {
    int n = 0;
    for (const std::string& s : names("WST.NAM", " ", 8)) n += s == name ? 1 : 0;
    return n;
  }

  // A CREATE of a scatter diagram (ISSC with issc) by probabilities or
  // occurrences.
  int createScatter(const char* name, const std::vector<float>& hs, const std::vector<float>& tz,
                    const std::vector<float>& prob, bool issc = false) {
    ZbAiClear();
    putText("Name", name);
    putText("Descr", "diagram");
    putText("Type", issc ? "ISSC Scatter Diagram" : "Scatter Diagram");
    // The ISSC dialog has its own fields, named with a leading I, and takes T1 where the other
    // takes Tz.
    putText(issc ? "IInput" : "Input", "Probability");
    // An empty vector leaves its field unset, which lets a test try a diagram with a missing part.
    if (!hs.empty()) putReals(issc ? "IProHs" : "ProHs", hs);
    if (!tz.empty()) putReals(issc ? "IProT1" : "ProTz", tz);
    if (!prob.empty()) putReals(issc ? "IProb" : "Prob", prob);
    return call(MOCCRE, issc ? "Cre+WSt+ISS+Acc" : "Cre+WSt+Sca+Acc");
  }
  // The counts go in as integers, and all three fields are always written, unlike in
  // createScatter.
  int createOccurrences(const char* name, const std::vector<float>& hs, const std::vector<float>& tz,
                        const std::vector<int>& occ) {
    ZbAiClear();
    putText("Name", name);
    putText("Descr", "diagram");
    putText("Type", "Scatter Diagram");
    putText("Input", "Occurence");
    putReals("OccHs", hs);
    putReals("OccTz", tz);
    putInts("Occur", occ);
    return call(MOCCRE, "Cre+WSt+Sca+Acc");
  }
  // Chooses the name in the CHANGE dialog.
  int load(const char* name) {
    ZbAiClear();
    EXPECT_EQ(call(MOCCRE, "Cha+WSt+Upd"), 0);
    putText("Name", name);
    return call(MOCCRE, "Cha+WSt+Nam+Upd");
  }
};

}  // namespace liskavor
