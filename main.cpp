// liskavor: statistical post-processor of wave responses.
#include <optional>
#include <string>

#include "foundation/entry.h"

int main(int argc, char** argv) {
  const std::optional<std::string> tail = liskavor::commandLineTail(argc, argv);
  return liskavor::WinMain(nullptr, nullptr, tail ? tail->c_str() : nullptr, 0);
}
