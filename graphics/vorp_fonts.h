// The stroke fonts of the graphics package and the walkers that read their
// glyphs. The tables themselves are generated (vorp_fontdata.cpp, written by
// tools/strokefonts.py).
//
// Font 0, the simple font: command bytes numbered from 0, two to a 32-bit
// word (byte 2j in bits 8-15 of word j, byte 2j + 1 in bits 0-7). A byte has
// pen = bit 4, kind = bits 5-7, value = bits 0-3 (11-15 stand for -1 to -5):
// kind 0 ends the glyph or returns from a sub-sequence; 1 sets x, 2 sets y,
// 3 sets y and the next byte's value sets x, and the pen then moves or draws
// to (x, y); kinds 4-7 call the sub-sequence at value x 256 + next byte. An
// index by code (32-127, 160-255) gives a glyph's first byte, or -k for the
// k-th national position, looked up in the row of the national variant.
// Units: x = 4 is the body width, y = 6 the body height.
//
// Fonts 1-7, the detailed fonts: 16-bit stroke words S numbered from the
// font's stroke base; S / 4096 is the command (0 end or return, 1 call the
// sub-sequence at S mod 4096, 2 draw, 3 move) to x = (S / 64) mod 64 and
// y = S mod 64 - 11. Two index arrays (first stroke word, width) run over
// all fonts; entry index base + g - 1 for glyph number g. A negative entry -k
// refers to the variant tables: 132 words per variant group, 12 per
// national variant. Units: 21 make a character cell across and its body
// height upwards; y = 0 is the baseline; x carries an offset of 10.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace liskavor {

inline constexpr int kVorpNationalVariant = 2;

struct VorpDetailFont {
  int variantGroup;
  int highestCode;
  int strokeBase;
  int indexBase;
};

struct VorpFontTables {
  std::span<const std::uint32_t> font0Words;
  std::span<const std::int16_t> font0Index;     // codes 32-127, then 160-255
  std::span<const std::int16_t> font0Variants;  // 11 rows of 12
  std::span<const VorpDetailFont> fonts;        // fonts 1-7
  std::span<const std::int16_t> strokes;
  std::span<const std::int16_t> starts;
  std::span<const std::int16_t> widths;
  std::span<const std::int16_t> variantStarts;  // 5 groups of 132
  std::span<const std::int16_t> variantWidths;
};

VorpFontTables vorpFontTables();

// One stroke of a glyph: to (x, y), drawing when pen is 1, moving when 0.
struct GlyphStroke {
  int pen;
  int x;
  int y;
};

// The strokes of CODE in font 0, in font-0 units from the cell origin.
void font0Glyph(int code, std::vector<GlyphStroke>& strokes);
// The strokes of CODE in detailed font FONT (1-7), in font units before the
// offset of -10 on x; returns the glyph's width in font units.
int detailGlyph(int font, int code, std::vector<GlyphStroke>& strokes);
// The width of CODE in detailed font FONT, in font units.
int detailWidth(int font, int code);

}  // namespace liskavor
