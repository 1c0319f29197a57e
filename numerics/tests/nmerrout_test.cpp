// The numerical library's messages reach the user through the message
// module: fields filled, severity stars, and nothing ends the process.
#include "numerics/nmerrout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/messag.h"
#include "foundation/outsink.h"
#include "foundation/utxlib.h"
#include "numerics/gamma.h"
#include "numerics/machine.h"
#include "platform/recio.h"
#include "tests/support/stream_capture.h"

namespace liskavor {
namespace {

class NmErrOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rioReset();
    msgcomReset();
    outputSinkReset();
    nmerroutState() = NmErrOutState{};
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    outputSinkBindStreams(out_, err_);
    setExitHook(throwProcessExit);
    int nstars = 5;
    int mstaru = 2;
    MESSAG(6, nstars, mstaru);
  }
  void TearDown() override {
    outputSinkBindStreams(stdout, stderr);
    std::fclose(out_);
    std::fclose(err_);
    setExitHook(nullptr);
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
  resetErrorPackage();
  (void)DGAMMA(0.0);  // the value is meaningless; the error state tells
  EXPECT_NE(nmErrorNumber(), 0);
  const std::string all = readStream(out_) + readStream(err_);
  EXPECT_NE(all.find("DGAMMA"), std::string::npos) << all;
  ERROFF();
}

}  // namespace
}  // namespace liskavor
