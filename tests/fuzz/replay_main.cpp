// A plain main for a fuzz target: runs the target once on every input file
// named on the command line (a folder stands for the files in it, in name
// order), so the suite replays the seeds and every fault found so far with
// the ordinary compiler and its sanitizers, without libFuzzer.
//
// The inputs are read before the target's initialisation, which may change
// the working folder. Exits 0 when every input ran, 1 when an argument gave
// no input at all (a seed folder gone missing would otherwise pass quietly).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

struct Input {
  std::string name;
  std::string bytes;
};

bool readInput(const std::filesystem::path& path, std::vector<Input>& inputs) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  inputs.push_back({path.string(), std::string(std::istreambuf_iterator<char>(in), {})});
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<Input> inputs;
  for (int i = 1; i < argc; ++i) {
    const fs::path arg(argv[i]);
    std::size_t before = inputs.size();
    if (fs::is_directory(arg)) {
      std::vector<fs::path> files;
      for (const fs::directory_entry& e : fs::directory_iterator(arg))
        if (e.is_regular_file()) files.push_back(e.path());
      std::sort(files.begin(), files.end());
      for (const fs::path& f : files) readInput(f, inputs);
    } else {
      readInput(arg, inputs);
    }
    if (inputs.size() == before) {
      std::fprintf(stderr, "replay: no input in %s\n", argv[i]);
      return 1;
    }
  }
  LLVMFuzzerInitialize(&argc, &argv);
  for (const Input& input : inputs) {
    std::fprintf(stderr, "replay: %s (%zu bytes)\n", input.name.c_str(), input.bytes.size());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.bytes.data()), input.bytes.size());
  }
  std::fprintf(stderr, "replay: %zu inputs ran\n", inputs.size());
  return 0;
}
