// Shared set-up of the command tests: a new model file with the library's
// tables and settings (MolibTest), the command side and the named-routine
// registry fresh, the value buffer empty, and helpers that play the part
// of a dialog.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "environment/commands/mocmd.h"
#include "environment/moscat.h"
#include "environment/tests/molib_fixture.h"
#include "foundation/invokr.h"
#include "ui/zbvalue.h"

namespace liskavor {

class CommandTest : public MolibTest {
 protected:
  void SetUp() override {
    mocmdReset();
    ivRegistryReset();
    MolibTest::SetUp();
    ZbAiClear();
  }

  void TearDown() override {
    MolibTest::TearDown();
    mocmdReset();
    ivRegistryReset();
  }

  static int call(void (*routine)(FText, int&), std::string action) {
    int status = -99;
    routine(FText(action.data(), action.size()), status);
    return status;
  }

  // The dialog's items as the user interface offers them to an update:
  // present in the buffer, without a value.
  static void dialog(std::initializer_list<const char*> idents) {
    for (const char* ident : idents) {
      int xs = 0;
      XSPUND(ident, xs);
    }
  }

  static void putText(const char* ident, std::string_view value) {
    int xs = 0;
    XSPTXT(ident, value, xs);
    ASSERT_EQ(xs, 0) << ident;
  }
  static void putReal(const char* ident, float value) {
    int xs = 0;
    XSPREA(ident, value, xs);
    ASSERT_EQ(xs, 0) << ident;
  }
  static void putInt(const char* ident, int value) {
    int xs = 0;
    XSPINT(ident, value, xs);
    ASSERT_EQ(xs, 0) << ident;
  }
  static void putReals(const char* ident, const std::vector<float>& values) {
    int xs = 0, stored = 0;
    XSPRVC(ident, values, static_cast<int>(values.size()), stored, xs);
    ASSERT_EQ(xs, 0) << ident;
  }
  static void putTexts(const char* ident, const std::vector<std::string>& values) {
    std::vector<std::string_view> views(values.begin(), values.end());
    int xs = 0, stored = 0;
    XSPTVC(ident, views, static_cast<int>(views.size()), stored, xs);
    ASSERT_EQ(xs, 0) << ident;
  }

  // A text of the buffer without trailing blanks; nullopt when it has none.
  static std::optional<std::string> text(const char* ident) {
    FixedText<80> value;
    int xs = 0;
    XSGTXT(ident, value.span(), xs);
    if (xs != 0) return std::nullopt;
    return value.str();
  }
  static std::optional<float> real(const char* ident) {
    float value = 0.0f;
    int xs = 0;
    XSGREA(ident, value, xs);
    if (xs != 0) return std::nullopt;
    return value;
  }
  static std::optional<int> integer(const char* ident) {
    int value = 0;
    int xs = 0;
    XSGINT(ident, value, xs);
    if (xs != 0) return std::nullopt;
    return value;
  }
  static std::vector<float> reals(const char* ident) {
    std::vector<float> values(2000);
    int n = 0, xs = 0;
    XSGRVC(ident, values, 2000, n, xs);
    values.resize(xs == 0 ? static_cast<std::size_t>(n) : 0);
    return values;
  }
  // The texts of a vector, each without trailing blanks.
  static std::vector<std::string> texts(const char* ident, std::size_t width = 16) {
    std::string chars(2000 * width, ' ');
    std::vector<FText> slots;
    for (std::size_t i = 0; i < 2000; ++i) slots.emplace_back(chars.data() + i * width, width);
    int n = 0, xs = 0;
    XSGTVC(ident, slots, 2000, n, xs);
    std::vector<std::string> out;
    for (int i = 0; xs == 0 && i < n; ++i) out.emplace_back(ftTrimmed(std::string_view(slots[i].data(), width)));
    return out;
  }
  static bool undefinedMark(const char* ident) {
    int value = 1;
    return ZbAiGetInt(std::string(kZbUndefinedPrefix) + ident, value) == kXsOk;
  }
  static int validity(const char* ident) { return ZbAiGetValidity(ident); }

  // A function row of the type, with parameters.
  static void addFunction(std::string_view name, std::string_view type, std::vector<float> par = {1.0f}) {
    FixedText<16> typ(type);
    std::array<char, 3 * 72> txt;
    txt.fill(' ');
    std::array<int, 2> scl = {1, 1};
    int npar = static_cast<int>(par.size());
    int status = 0;
    MOFNCD("PUT", name, typ.span(), RkTexts{FText(txt.data(), txt.size()), 72}, scl, npar, par, status);
    ASSERT_EQ(status, 0) << name;
  }

  // A wave statistics row of the type.
  static void addStatistics(std::string_view name, std::string_view type) {
    int iarec = -1, status = 0;
    const int sizes[] = {1};
    const auto [wst, nam] = ids("WST.NAM");
    const int fields[] = {ids("WST.PAR").second};
    DEDYRV(wst, 1, sizes, fields, iarec, status);
    ASSERT_EQ(status, 0);
    FixedText<8> key(name);
    FixedText<72> typ(type);
    int nchr = 8;
    RKCV1(JPUT, wst, iarec, nam, key.span(), nchr);
    nchr = 72;
    RKCV1(JPUT, wst, iarec, ids("WST.TYP").second, typ.span(), nchr);
  }

  // An S-N curve row of the type (and parameters).
  static void addCurve(std::string_view name, std::string_view type, std::array<float, 10> par = {}) {
    const auto [snc, nam] = ids("SNC.NAM");
    int iarec = -1, status = 0;
    RKRECN(snc, iarec, status);
    ASSERT_EQ(status, 0);
    FixedText<16> key(name);
    FixedText<72> typ(type);
    int nchr = 16;
    RKCV1(JPUT, snc, iarec, nam, key.span(), nchr);
    nchr = 72;
    RKCV1(JPUT, snc, iarec, ids("SNC.TYP").second, typ.span(), nchr);
    int n = 10;
    RKRA1(JPUT, snc, iarec, ids("SNC.PAR").second, par, 10, n);
  }

  struct StoredCurve {
    std::string text, type, choice2, choice3;
    std::array<float, 10> par{};
    std::array<float, 3> thi{};
    float slk = -1.0f;
  };
  static std::optional<StoredCurve> storedCurve(std::string_view name) {
    const int iarec = row("SNC.NAM", name);
    if (iarec < 0) return std::nullopt;
    const auto [snc, nam] = ids("SNC.NAM");
    StoredCurve c;
    FixedText<72> t;
    int nchr = 72;
    RKCV1(JGET, snc, iarec, ids("SNC.TXT").second, t.span(), nchr);
    c.text = t.str();
    nchr = 72;
    RKCV1(JGET, snc, iarec, ids("SNC.TYP").second, t.span(), nchr);
    c.type = t.str();
    std::array<char, 144> options;
    options.fill(' ');
    int nOpt = 2, nOptChars = 72;
    RKCA1(JGET, snc, iarec, ids("SNC.OPT").second, RkTexts{FText(options.data(), options.size()), 72}, 2, nOpt,
          nOptChars);
    c.choice2 = std::string(ftTrimmed(std::string_view(options.data(), 72)));
    c.choice3 = std::string(ftTrimmed(std::string_view(options.data() + 72, 72)));
    int n = 10;
    RKRA1(JGET, snc, iarec, ids("SNC.PAR").second, c.par, 10, n);
    n = 3;
    RKRA1(JGET, snc, iarec, ids("SNC.THI").second, c.thi, 3, n);
    RKRV1(JGET, snc, iarec, ids("SNC.SLK").second, c.slk);
    return c;
  }

  static int currentDir() {
    int unit = 0, dir = 0;
    RKGETD(unit, dir);
    return dir;
  }
};

}  // namespace liskavor
