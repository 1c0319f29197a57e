// uinwrite LAYOUT OUT: writes the direct-access interface file that the
// fixture layout LAYOUT gives (see interface_file/tests/uinwriter.h). Test-only.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "interface_file/tests/uinwriter.h"

int main(int argc, char** argv) {
  using namespace liskavor;
  if (argc != 3) {
    std::fprintf(stderr, "usage: uinwrite LAYOUT OUT\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<UinSet> sets;
  std::string error;
  if (!in || !readUinLayout(text.str(), sets, error)) {
    std::fprintf(stderr, "uinwrite: %s\n", error.empty() ? "cannot read the description" : error.c_str());
    return 1;
  }
  if (!startToolkitForTool() || !writeUinFile(argv[2], sets, error)) {
    std::fprintf(stderr, "uinwrite: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
