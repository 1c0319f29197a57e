// Shared set-up of the library's table tests: a new model file made the
// way the start-up makes one, its common directory holding the catalogue,
// the dynamic-array table, the session and settings tables and the
// library's six tables, with the standard and the library's settings.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "database/dedyn.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "database/tests/ra_fixture.h"
#include "environment/mofram.h"
#include "environment/moscat.h"
#include "environment/mosncv.h"
#include "environment/motab.h"

namespace liskavor {

class MolibTest : public RaTest {
 protected:
  void SetUp() override {
    RaTest::SetUp();
    createModel();
    ASSERT_EQ(newDirectory(1), 0);
    int status = 0;
    DEDIDT(status);
    DEDYDT(status);
    RADADM(status);
    RADCTB(status);
    defineTables();
    ASSERT_NO_FATAL_FAILURE(endDefinition(1));
    DEDCID(status);
    ASSERT_EQ(status, 0);
    FixedText<16> name("LISKAVOR");
    FixedText<16> vers("1.0");
    FixedText<72> title("NONE");
    int dbv = 3;
    RACADM("INIT", name.span(), vers.span(), dbv, title.span(), status);
    ASSERT_EQ(status, 0);
    int dir = 1;
    RASELD("INSTALL", dir);
    RAINCD("/data/", "hull", "LISKAVOR", "1.0", "01-JAN-2026", " ", kRkModelUnit, status);
    ASSERT_EQ(status, 0);
    if (installSettings_) {
      MOSETD(status);
      ASSERT_EQ(status, 0);
    }
    messages();
  }

  virtual void defineTables() {
    int status = 0;
    MODFUN(status);
    MODFWD(status);
    MODSNC(status);
    MODWST(status);
    MODDWC(status);
    MODDWF(status);
  }

  // The table and field identifiers of "TAB.FLD".
  static std::pair<int, int> ids(std::string_view name) {
    int idtab = 0, idfld = 0, kind = 0, status = 0;
    RKIDFN(name, idtab, idfld, kind, status);
    EXPECT_EQ(status, 0) << name;
    return {idtab, idfld};
  }

  // The record of the row keyed NAME in the key field "TAB.FLD".
  static int row(std::string_view keyField, std::string_view name) {
    const auto [idtab, idfld] = ids(keyField);
    int position = 0, iarec = -1;
    RKKEYC(idtab, idfld, name, position, iarec);
    return iarec;
  }

  static int rowCount(std::string_view table) {
    const auto [idtab, idfld] = ids(table);
    int count = 0;
    return RKKYCT(idtab, count);
  }

  // The names of a table's rows in key order.
  static std::vector<std::string> names(std::string_view keyField, std::string_view prefix, int width) {
    std::string chars(static_cast<std::size_t>(width) * 400, ' ');
    int ntxt = 0;
    MOFLNA(keyField, prefix, 400, ntxt, RkTexts{FText(chars.data(), chars.size()), width});
    std::vector<std::string> out;
    for (int i = 0; i < ntxt; ++i) {
      out.emplace_back(ftTrimmed(std::string_view(chars).substr(static_cast<std::size_t>(i * width),
                                                                static_cast<std::size_t>(width))));
    }
    return out;
  }

  static void installAllCurves() {
    for (auto installer : {MOSNOL, MOSNSO, MOSNCN, MOSNRP}) {
      int status = 9;
      installer(status);
      ASSERT_EQ(status, kSnInstalled);
    }
  }

  bool installSettings_ = true;
};

}  // namespace liskavor
