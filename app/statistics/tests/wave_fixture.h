// A session for the wave-spectrum tests: every spectrum worker registered,
// a new model with body 1 current in directory 2, whose frequency range is
// 0.05 to 5.0 rad/s (as DEFINE FREQUENCY-RANGE 0.05 5.0 sets it), and
// helpers that put dialog values.
#pragma once

#include <vector>

#include "app/pcchaf.h"
#include "app/statistics/chwspc.h"
#include "app/statistics/crwspc.h"
#include "app/statistics/wspuser.h"
#include "app/tests/session_fixture.h"

namespace liskavor {

class SpectrumTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    rsworkersReset();
    pcchafReset();
    registerParametricSpectrumWorkers();
    registerUserSpectrumWorkers();
    registerSpectrumChangeWorkers();
    ASSERT_EQ(start("T1", "New"), -1);
    makeBody("BODY1", 2);
    int status = 0;
    RACHRA("LOWER FREQ", 1, std::vector<float>{0.05f}, 2, status);
    RACHRA("UPPER FREQ", 1, std::vector<float>{5.0f}, 2, status);
    RSSETD(2, status);
    messages();
  }

  // Puts a dialog value, replacing whatever the Ident held.
  static void text(const char* ident, const char* value) {
    int xs = 0;
    ZbAiDelete(ident);
    XSPTXT(ident, value, xs);
  }
  static void real(const char* ident, float value) {
    int xs = 0;
    ZbAiDelete(ident);
    XSPREA(ident, value, xs);
  }
  static void reals(const char* ident, std::vector<float> values) {
    int stored = 0, xs = 0;
    ZbAiDelete(ident);
    XSPRVC(ident, values, static_cast<int>(values.size()), stored, xs);
  }
};

}  // namespace liskavor
