// A session for the long-term tests: the statistics fixture plus wave
// statistics rows written directly (scatter diagrams of any type with
// their shape and spreading names, Nordenstrom rows by their parameters)
// and wave directions with probability and assigned statistics.
#pragma once

#include <string>
#include <vector>

#include "app/rsfwd.h"
#include "app/statistics/tests/statistics_fixture.h"
#include "database/dedyn.h"
#include "database/rasett.h"
#include "database/rkfld.h"
#include "environment/commands/mowst.h"

namespace liskavor {

class LongTermTest : public StatisticsTest {
 protected:
  // A wave statistics row of directory 1 (the current directory is kept).
  static void statistics(const std::string& name, const std::string& type, std::vector<float> par,
                         std::vector<float> hs, std::vector<float> tz, std::vector<float> prb,
                         const std::vector<std::string>& spc, const std::vector<std::string>& spr) {
    RsDirectoryKeeper keeper;
    keeper.enter(1);
    const MoWstIds w = moWstIds();
    ASSERT_GE(w.tab, 0);
    const int sizes[] = {std::max<int>(static_cast<int>(par.size()), 3)};
    const int fields[] = {w.par};
    int iarec = -1, status = 0;
    DEDYRV(w.tab, 1, sizes, fields, iarec, status);
    ASSERT_EQ(status, 0);
    FixedText<8> key(name);
    FixedText<72> typ(type);
    int nchr = 8;
    RKCV1(JPUT, w.tab, iarec, w.nam, key.span(), nchr);
    nchr = 72;
    RKCV1(JPUT, w.tab, iarec, w.typ, typ.span(), nchr);
    int np = static_cast<int>(par.size());
    if (np > 0) RKRA1(JPUT, w.tab, iarec, w.par, par, np, np);
    for (auto [idfld, values] : {std::pair{w.hsi, &hs}, std::pair{w.tzi, &tz}, std::pair{w.prb, &prb}}) {
      int n = static_cast<int>(values->size());
      if (n > 0) DEDYAR(kDedyReplace, w.tab, iarec, idfld, 1, n, *values);
    }
    for (auto [idfld, names] : {std::pair{w.spc, &spc}, std::pair{w.spr, &spr}}) {
      std::string chars;
      for (const std::string& s : *names) chars += std::string(FixedText<8>(s).view());
      int n = static_cast<int>(names->size());
      if (n > 0) DEDYAC(kDedyReplace, w.tab, iarec, idfld, 1, n, RkTexts{FText(chars.data(), chars.size()), 8});
    }
  }
  // A scatter diagram whose cells all use shape SHAPE and spreading SPR.
  static void scatter(const std::string& name, std::vector<float> hs, std::vector<float> tz, std::vector<float> prb,
                      const std::string& shape = "PDPM1", const std::string& spr = "NONE") {
    const std::size_t n = hs.size();
    float total = 0.0f;
    for (float p : prb) total += p;
    statistics(name, "SCATTER", {1.0f, 1.0f, total}, std::move(hs), std::move(tz), std::move(prb),
               std::vector<std::string>(n, shape), std::vector<std::string>(n, spr));
  }
  static void direction(float angle, float probability, const std::string& statisticsName) {
    FixedText<72> text;
    FixedText<8> sta(statisticsName);
    int status = 0;
    RSFWDA("PUT", angle, text.span(), probability, sta.span(), status);
    ASSERT_EQ(status, 0);
  }
  static float settingReal(const char* key) {
    float v = 0.0f;
    RAGERC(key, v);
    return v;
  }
  static float directoryReal(const char* key, int directory) {
    std::vector<float> v(10, 0.0f);
    int count = 0, status = 0;
    RAGERA(key, 10, 1, count, v, status);
    return v[static_cast<std::size_t>(directory - 1)];
  }
  // Whether a function row of directory 1 exists.
  static bool commonFunction(const std::string& name) {
    RsDirectoryKeeper keeper;
    keeper.enter(1);
    return MOKEYX("FUN.NAM", " ", name);
  }
  static Row commonRow(const std::string& name) {
    RsDirectoryKeeper keeper;
    keeper.enter(1);
    return row(name);
  }
  // The lines of messages M that hold TEXT, without their leading blanks.
  static std::vector<std::string> linesWith(const std::string& m, const std::string& text) {
    std::vector<std::string> found;
    for (std::size_t at = 0; at < m.size();) {
      std::size_t end = m.find('\n', at);
      if (end == std::string::npos) end = m.size();
      const std::string line = m.substr(at, end - at);
      if (line.find(text) != std::string::npos) found.push_back(line.substr(line.find_first_not_of(' ')));
      at = end + 1;
    }
    return found;
  }
};

}  // namespace liskavor
