// The device-list questions, with no driver present and with lists filled
// as the package core fills them once its drivers exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "graphics/grdvce.h"
#include "tests/support/process_state.h"
#include "graphics/vorp.h"

namespace liskavor {
namespace {

struct Answer {
  std::string name;
  int number = 0;
  int count = 0;
  int status = 0;
};

Answer ask(std::string_view keyword, int number, int room = 4) {
  std::array<FixedText<kDevNameLength>, 4> names;
  std::array<int, 4> numbers = {number, 0, 0, 0};
  Answer a;
  a.count = -5;
  DEVLST(keyword, std::span(names).first(static_cast<std::size_t>(std::min(room, 4))), numbers, number, a.count,
         a.status);
  a.name = names[0].str();
  a.number = number;
  return a;
}

class DevlstTest : public ::testing::Test {
 protected:
  void SetUp() override { resetProcessState(); }
  void TearDown() override { resetProcessState(); }
};

TEST_F(DevlstTest, OnlyTheCoreDriversPresent) {
  // Without installed drivers only the dummy display is offered.
  struct Case {
    const char* keyword;
    int number;
    int status;
    const char* name;
  };
  const Case cases[] = {
      {"DISPLAY-LIST", 50, 1, "DUMMY"},      {"HARDCOPY-LIST", 10, 1, ""},
      {"DISPLAY-DEFAULT", 0, 0, "DUMMY"},    {"HARDCOPY-DEFAULT", 90, -2, "UNKNOWN"},
      {"DEVICE-NAME", 72, -3, "UNKNOWN"},    {"DEVICE-LIST", 1, -99, ""},
      {"display-list", 50, -99, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    const Answer a = ask(c.keyword, c.number);
    EXPECT_EQ(a.status, c.status);
    EXPECT_EQ(a.name, c.name);
  }
  EXPECT_EQ(ask("DISPLAY-LIST", 50).count, 1);
  EXPECT_EQ(ask("HARDCOPY-LIST", 50).count, 0);
  // A default set while nothing is offered is kept for later.
  EXPECT_EQ(devlstcom().hardcopyDefault, 90);
}

TEST_F(DevlstTest, EveryDriverPresent) {
  for (int type : {4, 6, 9, 18, 35, 72, 80, 83, 90, 93}) ASSERT_TRUE(vorpInstallDriver(type, [](int) {}));
  Answer a = ask("DISPLAY-LIST", 1, 1);
  EXPECT_EQ(a.count, 1);
  EXPECT_EQ(a.name, "WINDOWS");
  EXPECT_EQ(a.number, 1);
  EXPECT_EQ(a.status, -1);

  std::array<FixedText<kDevNameLength>, 10> names;
  std::array<int, 10> numbers{};
  int room = 10;
  int count = 0;
  int status = 0;
  DEVLST("HARDCOPY-LIST", names, numbers, room, count, status);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(status, 1);
  const std::pair<const char*, int> hardcopy[] = {
      {"POSTSCRIPT", 90}, {"HPGL-7550", 80}, {"WINDOWS-PRINTER", 6}, {"HPGL-2", 93}, {"CGM-BINARY", 335}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(names[i].str(), hardcopy[i].first);
    EXPECT_EQ(numbers[i], hardcopy[i].second);
  }

  a = ask("DISPLAY-DEFAULT", 1);
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(ask("DISPLAY-LIST", 50).status, 2);
  a = ask("DEVICE-NAME", 13);
  EXPECT_EQ(a.name, "UNKNOWN");
  EXPECT_EQ(a.status, -3);
  a = ask("HARDCOPY-DEFAULT", 435);
  EXPECT_EQ(devlstcom().hardcopyDefault, 435);
  EXPECT_EQ(a.name, "UNKNOWN");
  EXPECT_EQ(a.status, -2);
  EXPECT_EQ(ask("hardcopy-list", 10).status, -99);
}

TEST_F(DevlstTest, ListsCapacityDefaultsAndNames) {
  devlstcom().display = {{"WINDOWS", 72}, {"DUMMY", 1}};
  devlstcom().hardcopy = {{"POSTSCRIPT", 90}, {"HPGL-2", 93}, {"CGM-BINARY", 335}};
  devlstcom().displayDefault = 72;
  devlstcom().hardcopyDefault = 93;

  Answer a = ask("DISPLAY-LIST  ", 1, 1);
  EXPECT_EQ(a.count, 1);
  EXPECT_EQ(a.name, "WINDOWS");
  EXPECT_EQ(a.status, -1);
  a = ask("HARDCOPY-LIST", 3);
  EXPECT_EQ(a.count, 3);
  EXPECT_EQ(a.status, 2);  // the position of the default
  // Room given larger than the arrays passed is held to the arrays.
  a = ask("HARDCOPY-LIST", 99, 2);
  EXPECT_EQ(a.count, 2);
  EXPECT_EQ(a.status, -1);

  a = ask("DISPLAY-DEFAULT", 1);
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.name, "DUMMY");
  EXPECT_EQ(ask("DISPLAY-LIST", 4).status, 2);
  a = ask("DISPLAY-DEFAULT", 0);
  EXPECT_EQ(a.name, "DUMMY");
  EXPECT_EQ(a.number, 1);
  a = ask("DISPLAY-DEFAULT", 13);
  EXPECT_EQ(a.status, -2);
  EXPECT_EQ(a.name, "UNKNOWN");
  EXPECT_EQ(ask("DISPLAY-LIST", 4).status, 1);

  const std::pair<int, int> names[] = {{72, 1}, {335, 2}, {80, -3}};
  for (const auto& [number, status] : names) EXPECT_EQ(ask("DEVICE-NAME", number).status, status) << number;
  EXPECT_EQ(ask("DEVICE-NAME", 335).name, "CGM-BINARY");
}

}  // namespace
}  // namespace liskavor
