#include "ui/windows/wibitmaps.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/wsys/wsys.h"

namespace liskavor {

namespace {

struct Resource {
  const char* stem;  // the resource name without its "U", "D" or "I"
  const char* text;
  int width;
  int height;
};

constexpr int kTw = kWiToolBitmapWidth;
constexpr int kTh = kWiToolBitmapHeight;
constexpr int kDw = kWiDialogBitmapWidth;
constexpr int kDh = kWiDialogBitmapHeight;

// The main window's tool bar: the command field toggle, the status lists,
// reading and closing a command input file (the line-mode commands "@" and
// "@.." do the same), and the clipboard. The DISPLAY dialogs' tool buttons
// open the settings of the company name, titles, plot, display, drawing,
// lines and markers, the two axes and printing.
constexpr Resource kResources[] = {
    {"TTYINP", "CMD", kTw, kTh}, {"STATUS", "STAT", kTw, kTh}, {"JNLO", "@", kTw, kTh},
    {"JNLC", "@..", kTw, kTh},   {"CUT", "CUT", kTw, kTh},     {"COPY", "COPY", kTw, kTh},
    {"PASTE", "PASTE", kTw, kTh}, {"STCMP", "CMP", kDw, kDh},  {"STTIT", "TIT", kDw, kDh},
    {"STPLO", "PLT", kDw, kDh},  {"STDIS", "DSP", kDw, kDh},  {"STDRW", "DRW", kDw, kDh},
    {"STGLI", "LIN", kDw, kDh},  {"STGX", "X", kDw, kDh},     {"STGY", "Y", kDw, kDh},
    {"STPRI", "PRT", kDw, kDh},
};

// A 5 x 7 pixel font for the characters the pictures use; each row is
// five bits, the leftmost pixel in the highest bit.
struct Glyph {
  char c;
  std::array<std::uint8_t, 7> rows;
};
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}}, {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}}, {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}}, {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x1B, 0x11}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'@', {0x0E, 0x11, 0x17, 0x15, 0x17, 0x10, 0x0F}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
};

constexpr std::uint32_t kLight = 0xC0C0C0;
constexpr std::uint32_t kDark = 0x404040;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kGrey = 0x808080;

enum class Look { Normal, Pressed, Insensitive };

const Glyph* glyphOf(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The resource of NAME and which of its pictures NAME asks for.
const Resource* resourceOf(std::string_view name, Look& look) {
  const std::string n = upper(name);
  if (n.size() < 2) return nullptr;
  switch (n.back()) {
    case 'U': look = Look::Normal; break;
    case 'D': look = Look::Pressed; break;
    case 'I': look = Look::Insensitive; break;
    default: return nullptr;
  }
  for (const Resource& r : kResources)
    if (n.substr(0, n.size() - 1) == r.stem) return &r;
  return nullptr;
}

std::vector<std::uint32_t> picture(const Resource& r, Look look) {
  const int w = r.width;
  const int h = r.height;
  const bool pressed = look == Look::Pressed;
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w * h), pressed ? kDark : kLight);
  auto at = [&](int x, int y) -> std::uint32_t& { return px[static_cast<std::size_t>(y * w + x)]; };
  // The frame: light above and left, dark below and right when raised;
  // the other way round when pressed.
  const std::uint32_t topLeft = pressed ? kBlack : kWhite;
  const std::uint32_t bottomRight = pressed ? kWhite : (look == Look::Insensitive ? kGrey : kBlack);
  for (int x = 0; x < w; ++x) {
    at(x, 0) = topLeft;
    at(x, h - 1) = bottomRight;
  }
  for (int y = 0; y < h; ++y) {
    at(0, y) = topLeft;
    at(w - 1, y) = bottomRight;
  }
  const std::string_view text = r.text;
  const int textW = static_cast<int>(text.size()) * 6 - 1;
  const int x0 = (w - textW) / 2 + (pressed ? 1 : 0);
  const int y0 = (h - 7) / 2 + (pressed ? 1 : 0);
  const std::uint32_t ink = pressed ? kWhite : (look == Look::Insensitive ? kGrey : kBlack);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph* g = glyphOf(text[i]);
    if (g == nullptr) continue;
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if ((g->rows[static_cast<std::size_t>(row)] >> (4 - col) & 1) != 0) {
          const int x = x0 + static_cast<int>(i) * 6 + col;
          const int y = y0 + row;
          if (x > 0 && x < w - 1 && y > 0 && y < h - 1) at(x, y) = ink;
        }
  }
  return px;
}

}  // namespace

std::string_view wiBitmapText(std::string_view name) {
  Look look = Look::Normal;
  const Resource* r = resourceOf(name, look);
  return r == nullptr ? std::string_view() : std::string_view(r->text);
}

int wiBitmapLoad(std::string_view name) {
  Look look = Look::Normal;
  const Resource* r = resourceOf(name, look);
  if (r == nullptr) return 0;
  return wsBitmapCreate(r->width, r->height, picture(*r, look));
}

}  // namespace liskavor
