// The start-up dialog on the fake window system, with what the user typed
// into it: "..." beside the model name fills Prefix and Name from the file
// chosen and sets the Status by whether that file can be opened; a
// cancelled chooser leaves all three as the user left them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ui/tests/zbline_fixture.h"
#include "ui/windows/tests/wiwindows_fixture.h"
#include "ui/windows/wimain.h"
#include "ui/zbstartup.h"

namespace liskavor {
namespace {

const std::vector<const char*> kMenu = {
    "TEST:",
    "UlvarDbs UpperCase ActTxt \"Init\" CbkUpd UPD",
    "MenuBar \"T\"",
    "{",
    "  MenuButton \"Exit\" Exit CbkAcc EXITCB",
    "}",
};

class WiStartupTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    wiFakeWindowsStart();
    wiMainReset();
    try {
      build(kMenu);
    } catch (const ProcessExit& e) {
      FAIL() << "the menu was refused (" << e.code << "): " << err() << out();
    }
    // The dialog as the windowed start shows it, its modal mark on.
    ZbStartupCom& st = zbstartupcom();
    WiDialogCreate(st.dialog);
    WiDialogShow(st.dialog);
    st.prompting = true;
    dir_ = std::filesystem::temp_directory_path() / ("wistartup_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    wiClearViewTable();
    LineTest::TearDown();
  }
  static WsHandle h(const ZbMenuItem* item) { return static_cast<WsHandle>(item->controlWindow); }
  static ZbMenuItem* statusButton(const char* label) {
    for (ZbMenuItem* b = zbstartupcom().status->firstChild; b != nullptr; b = b->nextSibling)
      if (LxStrEqual(zbLabelText(b), label)) return b;
    ADD_FAILURE() << "no status " << label;
    return nullptr;
  }
  // The status the dialog shows: the label of its checked button.
  static std::string shownStatus() {
    std::string shown;
    for (ZbMenuItem* b = zbstartupcom().status->firstChild; b != nullptr; b = b->nextSibling)
      if (wsChecked(h(b))) shown += std::string(zbLabelText(b).view());
    return shown;
  }

  std::filesystem::path dir_;
};

TEST_F(WiStartupTest, TheChooserFillsPrefixNameAndStatusAndACancelLeavesThem) {
  std::ofstream(dir_ / "K.MOD") << "x";
  const std::string folder = dir_.string() + "/";
  struct Case {
    const char* what;
    std::optional<std::string> answer;
    const char* statusBefore;
    std::string prefix;
    std::string name;
    const char* status;
  };
  const std::vector<Case> cases = {
      {"cancelled, status New", std::nullopt, "New", "f/", "MINE", "New"},
      {"cancelled, status Old", std::nullopt, "Old", "f/", "MINE", "Old"},
      {"a model that exists", folder + "K.MOD", "New", folder, "K", "Old"},
      {"a name of none", folder + "FRESH.MOD", "Old", folder, "FRESH", "New"},
  };
  ZbStartupCom& st = zbstartupcom();
  ZbMenuItem* browse = wicontrolscom().fields[st.name].browse;
  ASSERT_NE(browse, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wsFakeFocus(h(st.prefix));
    wsFakeText(h(st.prefix), "f/");
    wsFakeFocus(h(st.name));
    wsFakeText(h(st.name), "MINE");
    wsFakePress(h(statusButton(c.statusBefore)));
    wsCheck();
    ASSERT_EQ(shownStatus(), c.statusBefore);
    wsFakeAnswer(c.answer);
    wsFakePress(h(browse));
    wsCheck();
    EXPECT_EQ(wsText(h(st.prefix)), c.prefix);
    EXPECT_EQ(wsText(h(st.name)), c.name);
    EXPECT_EQ(shownStatus(), c.status);
    // What OK takes: the dialog's windows read into its items.
    st.status->ops.windowToItem(st.status);
    EXPECT_EQ(ZbJnlDbsStatus(root_).value_or(""), c.status);
  }
}

}  // namespace
}  // namespace liskavor
