// The menu description against the command routines: every Ident that a
// routine reads or writes is an item of the dialog whose action text the
// routine answers, and that dialog names the routine.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

#ifndef LISKAVOR_TEST_DATA_DIR
#error "LISKAVOR_TEST_DATA_DIR must name the tests folder"
#endif

// Reads the menu description one line per element. A file that cannot be opened gives an empty
// vector rather than an error, so the first test asserts that lines came back, and the second
// fails because its entry is never found.
std::vector<std::string> menuLines() {
  std::ifstream in(std::string(LISKAVOR_TEST_DATA_DIR) + "/../menu/liskavor.mnu");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of the item whose line holds ActTxt "ACTION", up to the line
// that closes its braces.
std::vector<std::string> itemBlock(const std::vector<std::string>& lines, const std::string& action) {
  // The closing quote is part of the marker, so "Def+Pre" does not match a longer action such as
  // "Def+Pre+Upd".
  const std::string marker = "ActTxt \"" + action + "\"";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(marker) == std::string::npos) continue;
    std::vector<std::string> block = {lines[i]};
    int depth = 0;
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      block.push_back(lines[j]);
      // Counting starts on the line after the marker. Lines "{", "Ident {", "}", "}" give depths
      // 1, 2, 1, 0, so the block ends at the fourth.
      for (char c : lines[j]) depth += c == '{' ? 1 : c == '}' ? -1 : 0;
      // Depth is also 0 before the opening brace, so a line ends the block only if it holds a
      // closing one.
      if (depth <= 0 && lines[j].find('}') != std::string::npos) break;
    }
    return block;
  }
  // An empty block means that no line holds the action.
  return {};
}

// The text must stand within one line, spaced exactly as given.
bool holds(const std::vector<std::string>& block, const std::string& text) {
  for (const std::string& line : block)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST(MenuIdents, EveryIdentOfTheRoutinesIsInItsDialog) {
  struct Dialog {
    const char* action;
    const char* routine;
    std::vector<const char*> idents;
  };
  const std::vector<Dialog> dialogs = {
      {"Def+Con", "PCDEFF", {"Grav", "Dens", "HsTol", "TzTol", "FrTol"}},
      {"Def+Frq", "PCDEFF", {"Low", "Upp"}},
      {"Def+LTP", "PCDEFF", {"Prob"}},
      {"Def+Pre", "PCDEFF",
       {"SimBod", "AbsAxi", "OrdVal", "OrdUni", "SOFixed", "SOSumX", "SODifX", "ConLow", "ConHigh", "ConStep"}},
      {"Def+ReP", "PCDEFF", {"Period"}},
      {"Def+SpR", "PCDEFF", {"SpRed"}},
      {"Def+SOr", "PCDEFF", {"StrOri"}},
      {"Sel+Dat", "PCSELF", {"Name"}},
  };
  const std::vector<std::string> lines = menuLines();
  ASSERT_FALSE(lines.empty());
  for (const Dialog& d : dialogs) {
    SCOPED_TRACE(d.action);
    const std::vector<std::string> block = itemBlock(lines, d.action);
    // A missing dialog ends the whole test here, leaving later table rows unchecked.
    ASSERT_FALSE(block.empty());
    EXPECT_TRUE(holds(block, std::string("CbkUpd ") + d.routine));
    EXPECT_TRUE(holds(block, std::string("CbkAcc ") + d.routine));
    // With both quotes in the search, "Low" is not satisfied by "ConLow".
    for (const char* ident : d.idents) EXPECT_TRUE(holds(block, "Ident \"" + std::string(ident) + "\"")) << ident;
  }
}

TEST(MenuIdents, FroudeListIsFilledByItsRoutine) {
  const std::vector<std::string> lines = menuLines();
  // Without this flag the test would pass when no line names the list.
  bool found = false;
  for (const std::string& line : lines) {
    if (line.find("Ident \"FroudeList\"") == std::string::npos) continue;
    found = true;
    EXPECT_NE(line.find("ActTxt \"Froude\""), std::string::npos) << line;
    EXPECT_NE(line.find("CbkFil PCLSTF"), std::string::npos) << line;
  }
  EXPECT_TRUE(found);
}

}  // namespace
