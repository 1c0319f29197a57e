// The numerical library's messages reach the user through the message
// module: fields filled, severity stars, and nothing ends the process.
#include "numerics/nmerrout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/messag.h"
#include "foundation/outsink.h"
#include "foundation/utxlib.h"
#include "numerics/gamma.h"
#include "numerics/machine.h"
#include "platform/recio.h"
#include "tests/support/process_state.h"
#include "tests/support/stream_capture.h"

namespace liskavor {
namespace {

class NmErrOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessState();
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    outputSinkBindStreams(out_, err_);
    setExitHook(throwProcessExit);
    int nstars = 5;
    int mstaru = 2;
    MESSAG(6, nstars, mstaru);
  }
  void TearDown() override {
    resetProcessState();
    std::fclose(out_);
    std::fclose(err_);
  }
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

TEST_F(NmErrOutTest, FieldsAreFilledAndTheMessageIsIssuedWithItsSeverity) {
  NmMessage m;
  m.lines = {"ERROR $$$$ IN $$$$$$ X IS $$$$$$$$"};
  m.fields.push_back({NmMessageField::Kind::Integer, 4, "", 0.0});
  m.fields.push_back({NmMessageField::Kind::Text, 0, "DGAMMA", 0.0});
  m.fields.push_back({NmMessageField::Kind::Integer, 0, "", 0.0});
  m.isev = kNmSevWarning;
  nmerrout(m);
  const std::string all = readStream(out_) + readStream(err_);
  EXPECT_NE(all.find("    * ERROR    4 IN DGAMMA X IS        0"), std::string::npos) << all;
}

TEST_F(NmErrOutTest, ALibraryErrorIsReportedAndTheProcessGoesOn) {
  errpkgReset();
  (void)DGAMMA(0.0);  // the value is meaningless; the error state tells
  EXPECT_NE(nmErrorNumber(), 0);
  const std::string all = readStream(out_) + readStream(err_);
  EXPECT_NE(all.find("DGAMMA"), std::string::npos) << all;
  ERROFF();
}

// A number in a lettered $-field is edited as the message module edits it
// (F, 1PE, G, I with the field's width and decimals), so the composed lines
// and what the user sees agree; the fields are gfortran's (see
// platform/tests/data/field_edit_table.txt).
TEST_F(NmErrOutTest, NumberFieldsAreTheMessageModulesFields) {
  struct Case {
    const char* line;
    NmMessageField field;
    const char* expected;
  };
  const Case cases[] = {
      {"X $.$$ Y", {NmMessageField::Kind::Double, 0, "", -0.5}, "X -.50 Y"},
      {"X $$$.$$ Y", {NmMessageField::Kind::Double, 0, "", -0.5}, "X  -0.50 Y"},
      {"X $$$$$$E$$$ Y", {NmMessageField::Kind::Double, 0, "", 1.5}, "X  1.500E+00 Y"},
      {"X $$$$$$E$$$ Y", {NmMessageField::Kind::Double, 0, "", -1.5e-5}, "X -1.500E-05 Y"},
      {"X $$$$$E$$$ Y", {NmMessageField::Kind::Double, 0, "", -1.5e-5}, "X ********* Y"},
      {"X $$$$$$G$$$ Y", {NmMessageField::Kind::Double, 0, "", 999.6}, "X  0.100E+04 Y"},
      {"X $$$$$$G$$$ Y", {NmMessageField::Kind::Double, 0, "", -0.5}, "X -0.500     Y"},
      {"X $$$$ Y", {NmMessageField::Kind::Integer, -999, "", 0.0}, "X -999 Y"},
      {"X $$$$ Y", {NmMessageField::Kind::Integer, 10000, "", 0.0}, "X **** Y"},
  };
  for (const Case& c : cases) {
    NmMessage m;
    m.lines = {c.line};
    m.fields = {c.field};
    m.isev = kNmSevInformation;
    EXPECT_EQ(nmComposeLines(m), std::vector<std::string>{std::string(6, ' ') + c.expected}) << c.line;
    clearStream(out_);
    clearStream(err_);
    nmerrout(m);
    const std::string shown = readStream(out_) + readStream(err_);
    EXPECT_NE(shown.find(c.expected), std::string::npos) << c.line << "\n" << shown;
  }
}

}  // namespace
}  // namespace liskavor
