// Reading printed pages back for tests: poppler's pdfinfo and pdftoppm at
// the printer's 600 dpi, without smoothing, so every pixel is either ink or
// paper; and the files of a job folder.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Fontconfig keeps the patterns of the fonts it has matched until the
// process ends; they are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace liskavor {

namespace fs = std::filesystem;

// 1 mm at 600 dpi.
constexpr double kMmPixels = 600.0 / 25.4;

inline std::string run(const std::string& command) {
  std::string out;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// A4 at 600 dpi in pixels: 210 and 297 mm.
inline constexpr int kPageWidth = 4961;
inline constexpr int kPageHeight = 7016;

// A grey image read back from part of a PDF page; dark() takes page
// pixels (at the resolution it was read with) and answers false outside
// the part.
struct Grey {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
  bool dark(int x, int y) const {
    x -= left;
    y -= top;
    return x >= 0 && y >= 0 && x < width && y < height &&
           pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] < 128;
  }
};

// Page 1 of PDF at DPI, cut to the area (X, Y, W, H) in pixels of that
// resolution (the whole page when W is 0), without smoothing unless SMOOTH
// (poppler drops areas of less than a pixel across when it does not smooth).
inline Grey render(const std::string& pdf, int x = 0, int y = 0, int w = 0, int h = 0, int dpi = 600,
                   bool smooth = false) {
  const std::string stem = pdf + ".crop";
  std::ostringstream cmd;
  cmd << "pdftoppm -r " << dpi << " -gray -singlefile" << (smooth ? "" : " -aa no -aaVector no");
  if (w > 0) cmd << " -x " << x << " -y " << y << " -W " << w << " -H " << h;
  cmd << " '" << pdf << "' '" << stem << "' 2>&1";
  run(cmd.str());
  Grey g;
  if (w > 0) {
    g.left = x;
    g.top = y;
  }
  std::ifstream in(stem + ".pgm", std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> g.width >> g.height >> maxval;
  in.get();
  if (magic != "P5") return g;
  g.pixels.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
  in.read(reinterpret_cast<char*>(g.pixels.data()), static_cast<std::streamsize>(g.pixels.size()));
  fs::remove(stem + ".pgm");
  return g;
}

inline std::string pdfInfo(const std::string& pdf, const std::string& field) {
  std::istringstream in(run("pdfinfo '" + pdf + "' 2>&1"));
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) {
      const std::size_t v = line.find_first_not_of(' ', field.size() + 1);
      return v == std::string::npos ? std::string() : line.substr(v);
    }
  return {};
}

inline std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> names;
  if (fs::exists(dir))
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A fresh folder for a test's ini file and print jobs, under /tmp: the
// default printer's entry holds at most 120 characters, which a folder in
// a deep build tree can exceed with its path alone.
inline fs::path freshPrintFolder() {
  std::string t = "/tmp/liskavor-prn.XXXXXX";
  if (::mkdtemp(t.data()) == nullptr) return {};
  return t;
}

// The default printer of printer.ini in DIR (the ini directory of the test).
inline void writePrinterIni(const fs::path& dir, const std::string& entry) {
  std::ofstream(dir / "printer.ini") << "[windows]\ndevice=" << entry << "\n";
}

}  // namespace liskavor
