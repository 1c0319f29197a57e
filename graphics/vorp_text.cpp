// Text: the character settings, string parsing into pieces of at most 80
// characters, device text with its box test, software text stroked from
// the package's fonts, and measuring.
#include <algorithm>
#include <cmath>

#include "graphics/vorp.h"
#include "graphics/vorp_fonts.h"

namespace liskavor {

namespace {

// Deeper sub-sequence calls than this mean damaged glyph data.
constexpr int kMaxCallDepth = 4;
// Bounds the walk over damaged data: glyph words that call or jump in a circle stop after this
// many steps, and the strokes gathered so far are kept.
constexpr int kMaxGlyphSteps = 4096;

// The parser's place in a text: it persists from piece to piece.
struct TextCursor {
  // The text is viewed, not copied, so the caller's characters must outlive the cursor.
  std::string_view text;
  std::size_t pos = 0;
  // Set by the L command and cleared by U; it lives here so that the case holds across pieces and
  // lines.
  bool lower = false;
  // Zero characters met since the last nonzero unshifted one, counted across pieces.
  int nulRun = 0;
};

// Text states of a parsed piece.
constexpr int kPieceFull = 1;
// Also the answer for a text whose last piece was exactly full: the next parse finds nothing left
// and returns this state with an empty piece.
constexpr int kTextEnd = 2;
constexpr int kLineReturn = 3;
constexpr int kNewLine = 4;
constexpr int kTextError = 6;

// Needs pos below the text size; callers test that first. The cast keeps codes above 127 positive.
int takeChar(TextCursor& t) { return static_cast<unsigned char>(t.text[t.pos++]); }

// Parses the next piece into the package's piece buffer; returns its state.
int parsePiece(TextCursor& t) {
  // The piece lives in the shared state and the next call overwrites it. Characters gathered
  // before a command or an error stay in it, so the caller must still draw or measure the piece
  // whatever state comes back.
  VorpState& s = vorpcom();
  s.pieceCount = 0;
  while (true) {
    if (t.pos >= t.text.size()) return s.textState = kTextEnd;
    int c = takeChar(t);
    bool shifted = false;
    if (c == s.escapeChar) {
      // An escape character with nothing after it ends the text quietly, like the '.' command.
      if (t.pos >= t.text.size()) return s.textState = kTextEnd;
      const int command = takeChar(t);
      if (command == '.') return s.textState = kTextEnd;
      if (command == 'C') return s.textState = kLineReturn;
      if (command == 'N') return s.textState = kNewLine;
      if (command == 'L' || command == 'U') {
        t.lower = command == 'L';
        continue;
      }
      // P is accepted and has no effect on the piece.
      if (command == 'P') continue;
      if (command == 'S') {
        if (t.pos >= t.text.size()) return s.textState = kTextEnd;
        // S takes the next character from the upper half of the code table: S followed by 'A' (65)
        // gives 193. The shifted flag keeps the code out of the zero count and the lower-case
        // mapping below.
        c = takeChar(t) + 128;
        shifted = true;
      } else if (command != s.escapeChar) {
        ERRSIG(172, 0);
        return s.textState = kTextError;
      }
    }
    if (!shifted) {
      if (c == 0) {
        // The first two zeros become blanks below; the third is taken as a text error.
        if (++t.nulRun == 3) {
          ERRSIG(172, 0);
          return s.textState = kTextError;
        }
      } else {
        t.nulRun = 0;
      }
      // Maps 65-93 to 97-125, so 'A' becomes 'a' and the three codes after 'Z' move along with the
      // letters. Commands are compared before this point, so lower case does not affect them.
      if (t.lower && c >= 65 && c <= 93) c += 32;
    }
    if (c < 32) c = 32;
    // Software font 6 has its gap in the code table at 176-223, the other cases at 128-159. The
    // glyph index formulas skip the same gaps, so codes in them must be blanked here.
    if (s.softChars == 1 && s.fontInUse == 6) {
      if (c >= 176 && c <= 223) c = 32;
    } else if (c >= 128 && c <= 159) {
      c = 32;
    }
    s.piece[static_cast<std::size_t>(s.pieceCount++)] = c;
    // Leaves before the buffer can overrun. The line is not finished: callers go on with the next
    // piece as its continuation.
    if (s.pieceCount == kVorpPieceLength) return s.textState = kPieceFull;
  }
}

// A view of the shared buffer, valid until the next parsePiece.
std::span<const int> pieceCodes() {
  const VorpState& s = vorpcom();
  return std::span<const int>(s.piece.data(), static_cast<std::size_t>(s.pieceCount));
}

// True when software characters are on with one of the fonts 1-7, whose glyphs have individual
// widths; font 0 and device text advance by charWidth for each character.
bool detailFont() {
  const VorpState& s = vorpcom();
  return s.softChars == 1 && s.fontInUse >= 1;
}

// Width of the parsed piece in user units along the baseline.
float pieceWidth() {
  const VorpState& s = vorpcom();
  if (!detailFont()) return static_cast<float>(s.pieceCount) * s.charWidth;
  float w = 0;
  // 21 font units make one full charWidth, so a glyph 14 units wide advances two thirds of it.
  // detailPiece uses the same formula for its pitch, which keeps the measured and drawn widths
  // equal.
  for (const int c : pieceCodes()) w += s.charWidth * static_cast<float>(detailWidth(s.fontInUse, c)) / 21.0f;
  return w;
}

// The displacement of D along the baseline (and E upwards), in user units.
std::array<float, 2> along(float d, float e = 0) {
  const VorpState& s = vorpcom();
  // A plain rotation by the text angle: at 90 degrees the sine is 1 and the cosine 0, so D = 2
  // gives (0, 2) and E = 2 gives (-2, 0).
  return {d * s.rotCos - e * s.rotSin, d * s.rotSin + e * s.rotCos};
}

// Moves the current point by (dx, dy) without drawing.
void textMove(float dx, float dy) {
  VorpState& s = vorpcom();
  s.userPoint[0] += dx;
  s.userPoint[1] += dy;
  // The fourth component is 0 because this is a displacement: the translation part of the matrix
  // must not be added to it.
  s.input = {dx, dy, 0, 0};
  s.pointMode = 1;
  s.pen = 0;
  PIPELN();
}

// A relative point through the pipeline with pen PEN and point mode MODE.
void textPoint(float dx, float dy, int pen, int mode) {
  VorpState& s = vorpcom();
  // Mode 3 passes a direction, the character up vector, and not a new position, so the user point
  // must stay where it is.
  if (mode != 3) {
    s.userPoint[0] += dx;
    s.userPoint[1] += dy;
  }
  s.input = {dx, dy, 0, 0};
  s.pointMode = mode;
  s.pen = pen;
  PIPELN();
}

// The clip code of the current point displaced by (dx, dy).
int displacedCode(float dx, float dy) {
  const VorpState& s = vorpcom();
  std::array<float, 4> p{dx, dy, 0, 0};
  // Only the x and y columns are summed, since z and the fourth component of a displacement are
  // zero. Adding the homogeneous previous point afterwards gives the transformed corner without
  // going back to user coordinates.
  if (s.trnSet != 0) {
    std::array<float, 4> q{};
    for (std::size_t r = 0; r < 4; ++r)
      for (std::size_t c = 0; c < 2; ++c) q[r] += s.ctm[4 * c + r] * p[c];
    p = q;
  }
  for (std::size_t i = 0; i < 4; ++i) p[i] += s.previous[i];
  // All six bits are set when the divisor is too small or negative. Such a corner then counts as
  // outside every side, and the division below is not reached.
  if (s.winDim != 2 && p[3] < kVorpTolerance) return 63;
  return OUTCOD({p[0] / p[3], p[1] / p[3], p[2] / p[3]});
}

// Box test of the parallelogram at offset O with sides A and U from the
// current point: 0 inside, 4 wholly outside one side, 1 otherwise.
int boxTest(std::array<float, 2> o, std::array<float, 2> a, std::array<float, 2> u) {
  // A bit that survives the AND is a side which all four corners lie beyond. Codes 1, 1, 3, 1
  // leave 1, so the box is wholly outside; codes 1, 2, 0, 0 leave 0 and the box counts as partly
  // visible.
  int all = 63;
  int any = 0;
  const std::array<float, 2> corners[] = {o, {o[0] + a[0], o[1] + a[1]}, {o[0] + u[0], o[1] + u[1]},
                                         {o[0] + a[0] + u[0], o[1] + a[1] + u[1]}};
  for (const auto& c : corners) {
    const int code = displacedCode(c[0], c[1]);
    all &= code;
    any |= code;
  }
  if (any == 0) return 0;
  return all != 0 ? 4 : 1;
}

void sendFont() {
  VorpState& s = vorpcom();
  // The settings calls only raise flags; the values go to the device when text needs them, and
  // once per change.
  if (s.fontChanged == 0) return;
  PCATTR(8, 12, kVorpTextPrecision);
  // Leaving here keeps the flag up, so a font that was not sent is still due.
  if (s.stopped) return;
  PCATTR(8, 13, s.fontRequested);
  s.fontChanged = 0;
}

void sendSpacing() {
  VorpState& s = vorpcom();
  if (s.spacingChanged == 0) return;
  const float body[] = {kVorpBodyWidth, kVorpBodyHeight};
  PCOPND(4, 7, body, 2);
  s.spacingChanged = 0;
}

void sendJustification() {
  VorpState& s = vorpcom();
  if (s.justChanged == 0) return;
  PCOPND(4, 4, std::span<const float>(s.just), 2);
  s.justChanged = 0;
}

// Device text: the device draws the piece in its own font.
void devicePiece() {
  VorpState& s = vorpcom();
  const int n = s.pieceCount;
  const float w = s.charWidth;
  const auto a = s.step;
  const auto u = s.up;
  // With clipping off the piece counts as inside and no corner is computed.
  const int result = s.clip != 0 ? boxTest({0, 0}, a, u) : 0;
  const int keepClip = s.clip;
  if (result == 4) {
    // The piece cannot be seen, but the current point must still advance over it, or the following
    // piece would start too early.
    textMove(a[0], a[1]);
    return;
  }
  int first = 0;
  int last = n;
  // The device draws whole characters, so a partly visible piece is cut down to its first unbroken
  // run of characters whose bodies lie wholly inside. With ten characters of which 2 to 6 are
  // inside, first becomes 2 and last 7: the code moves over two, sends five and moves over the
  // remaining three.
  if (result == 1) {
    const auto body = along(kVorpBodyWidth * w);
    const std::array<float, 2> bodyUp = {kVorpBodyHeight * u[0], kVorpBodyHeight * u[1]};
    auto inside = [&](int i) { return boxTest(along(static_cast<float>(i) * w), body, bodyUp) == 0; };
    first = 0;
    while (first < n && !inside(first)) ++first;
    // No character fits, so the piece is skipped like an invisible one.
    if (first == n) {
      textMove(a[0], a[1]);
      return;
    }
    last = first + 1;
    while (last < n && inside(last)) ++last;
    if (first > 0) {
      const auto d = along(static_cast<float>(first) * w);
      textMove(d[0], d[1]);
      if (s.stopped) return;
    }
  }
  // What is left is known to be inside, so the pipeline need not clip the vectors sent below. The
  // caller's setting comes back at the end, also after a stop.
  s.clip = 0;
  sendFont();
  // The up vector goes first, then the baseline vector of the run, and only then the characters.
  // The baseline point also advances the user point by the length of the run.
  if (!s.stopped) textPoint(u[0], u[1], 1, 3);
  const auto run = (first == 0 && last == n) ? a : along(static_cast<float>(last - first) * w);
  if (!s.stopped) textPoint(run[0], run[1], 1, 2);
  if (!s.stopped) sendSpacing();
  if (!s.stopped) sendJustification();
  if (!s.stopped) PCTEXT(7, 1, pieceCodes().subspan(static_cast<std::size_t>(first)), last - first);
  // Covers the characters cut off at the end, so that the total advance is the full step.
  if (!s.stopped && last < n) {
    const auto d = along(static_cast<float>(n - last) * w);
    textMove(d[0], d[1]);
  }
  s.clip = keepClip;
}

// Strokes one glyph whose cell starts at the current point; the pen ends
// back at the cell origin displaced by PITCH along the baseline.
void strokeGlyph(const std::vector<GlyphStroke>& strokes, float ux, float uy, int xOffset, float pitch) {
  VorpState& s = vorpcom();
  // The last point reached, relative to the cell origin. The pipeline takes relative moves, so
  // each stroke sends the difference: points at 3 and 5 give moves of 3 and 2.
  std::array<float, 2> at{};
  for (const GlyphStroke& g : strokes) {
    const auto p = along(static_cast<float>(g.x + xOffset) * ux, static_cast<float>(g.y) * uy);
    textPoint(p[0] - at[0], p[1] - at[1], g.pen, 1);
    if (s.stopped) return;
    at = p;
  }
  // Goes from the last stroke point to the next cell origin with the pen up. A glyph without
  // strokes, such as a blank, is just this move.
  const auto next = along(pitch);
  textPoint(next[0] - at[0], next[1] - at[1], 0, 1);
}

// Software text in fonts 1-7.
void detailPiece() {
  VorpState& s = vorpcom();
  const auto start = s.userPoint;
  const auto a = s.step;
  const int keepClip = s.clip;
  // A piece wholly inside needs no clipping of its strokes; a partly visible one keeps it and is
  // cut stroke by stroke.
  if (s.clip != 0 && boxTest({0, 0}, a, s.up) == 0) s.clip = 0;
  const float ux = s.charWidth / 21.0f;
  const float uy = kVorpBodyHeight * s.charHeight / 21.0f;
  std::vector<GlyphStroke> strokes;
  for (const int c : pieceCodes()) {
    const int width = detailGlyph(s.fontInUse, c, strokes);
    // Glyph x values carry an offset of 10, so x = 10 lies on the left edge of the cell.
    strokeGlyph(strokes, ux, uy, -10, s.charWidth * static_cast<float>(width) / 21.0f);
    if (s.stopped) break;
  }
  s.clip = keepClip;
  // Sets the end point from the start and the step, so that the rounding of many small relative
  // moves does not build up in the user point.
  s.userPoint = {start[0] + a[0], start[1] + a[1], start[2]};
}

// Software text in font 0, stroked by the package or by the device.
void font0Piece() {
  VorpState& s = vorpcom();
  VorpDeviceState& d = vorpdev();
  const auto start = s.userPoint;
  const auto a = s.step;
  const auto u = s.up;
  const int keepClip = s.clip;
  int result = 0;
  if (s.clip != 0) {
    result = boxTest({0, 0}, a, u);
    if (result == 4) {
      textMove(a[0], a[1]);
      return;
    }
    if (result == 0) s.clip = 0;
  }
  // With no device selected (0) the first device's row is used, which keeps the index from going
  // negative.
  const std::size_t slot = static_cast<std::size_t>(std::max(s.currentDevice, 1) - 1);
  // The device may stroke the text itself only when nothing has to be clipped, the piece has more
  // than two characters and capability bit 2 is set. Otherwise the strokes are made here.
  if (s.clip == 0 && s.pieceCount > 2 && (d.capability[slot][1] & 2) != 0) {
    sendSpacing();
    // The device starts the text at its own pen position, so a move still held back must go out
    // first. The stored point is homogeneous and is divided by its fourth component.
    if (!s.stopped && s.movePending != 0) {
      const auto& h = s.previous;
      const float p[] = {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
      PCOPND(5, 1, p, 3);
      s.movePending = 0;
    }
    if (!s.stopped && s.penSent != 1) {
      PCATTR(8, 1, 1);
      s.penSent = 1;
    }
    // Maps a unit character cell to user space: the first column is one character width along the
    // baseline, the second the up vector. Unrotated text of width 2 and height 3 gives m[0] = 2
    // and m[5] = 3.
    Mat4 m{};
    IDNMAT(m);
    const auto across = along(s.charWidth);
    m[0] = across[0];
    m[1] = across[1];
    m[4] = u[0];
    m[5] = u[1];
    if (s.trnSet != 0) {
      Mat4 product{};
      // The cell matrix stands on the right, so it applies first and the current transformation
      // after it.
      MATMUL(s.ctm, m, product);
      m = product;
    }
    if (!s.stopped) PCOPND(4, 12, std::span<const float>(m), 16);
    if (!s.stopped) PCTEXT(7, 2, pieceCodes(), s.pieceCount);
    if (!s.stopped) PCATTR(4, 14, 0);
    if (!s.stopped) textMove(a[0], a[1]);
  } else {
    // Font 0 glyphs are drawn on a grid 4 units wide and 6 high, scaled here to the character
    // body.
    const float ux = kVorpBodyWidth * s.charWidth / 4.0f;
    const float uy = kVorpBodyHeight * s.charHeight / 6.0f;
    std::vector<GlyphStroke> strokes;
    for (const int c : pieceCodes()) {
      font0Glyph(c, strokes);
      strokeGlyph(strokes, ux, uy, 0, s.charWidth);
      if (s.stopped) break;
    }
    s.userPoint = {start[0] + a[0], start[1] + a[1], start[2]};
  }
  s.clip = keepClip;
}

void drawPiece() {
  VorpState& s = vorpcom();
  const float w = pieceWidth();
  // step and up are shared with the three drawing routines, so they must be set before any of them
  // runs.
  s.step = along(w);
  s.up = along(0, s.charHeight);
  if (s.pieceCount > 0) {
    if (s.softChars == 0) devicePiece();
    else if (s.fontInUse == 0) font0Piece();
    else detailPiece();
  }
  // Collects the way back to the start of the line over all its pieces. CHARC adds it for a line
  // return or new line and clears it when a line begins.
  s.lineOffset[0] -= s.step[0];
  s.lineOffset[1] -= s.step[1];
}

// Asks the device for the width of the parsed piece (control 74).
float deviceWidth() {
  VorpState& s = vorpcom();
  VorpDeviceState& d = vorpdev();
  // The routine number is kept because the conversions below make entry checks of their own; it is
  // put back before the device call and again before returning.
  const int routine = s.err[1];
  const int n = s.pieceCount;
  for (int i = 0; i < n && i < kVorpBlockWords - 2; ++i) d.out[static_cast<std::size_t>(2 + i)] = s.piece[static_cast<std::size_t>(i)];
  // Takes a user point in the plane z = 0 through the current transformation and window to device
  // coordinates.
  auto toNdc = [](float x, float y, std::array<float, 3>& out) {
    float xw = 0, yw = 0, zw = 0;
    USRWIN(x, y, 0, xw, yw, zw);
    WINNDC(xw, yw, zw, out[0], out[1], out[2]);
  };
  std::array<float, 3> origin{}, stepNdc{}, upNdc{};
  const auto a = along(static_cast<float>(n) * s.charWidth);
  const auto u = along(0, s.charHeight);
  toNdc(0, 0, origin);
  toNdc(a[0], a[1], stepNdc);
  toNdc(u[0], u[1], upNdc);
  // The count goes out negated, followed by the baseline and up vectors. Subtracting the
  // transformed origin removes the translation and leaves pure directions.
  d.ctl[1] = -n;
  d.ctl[2] = realWord(stepNdc[0] - origin[0]);
  d.ctl[3] = realWord(stepNdc[1] - origin[1]);
  d.ctl[4] = realWord(upNdc[0] - origin[0]);
  d.ctl[5] = realWord(upNdc[1] - origin[1]);
  s.err[1] = routine;
  DRVCTL(5, kCtlTextExtent);
  if (s.stopped) return 0;
  // The device answers in the same words that carried the baseline vector.
  const float mx = wordReal(d.ctl[2]);
  const float my = wordReal(d.ctl[3]);
  std::array<float, 3> back{}, zero{};
  auto toUser = [](float xn, float yn, float zn, std::array<float, 3>& out) {
    float xw = 0, yw = 0, zw = 0;
    NDCWIN(xn, yn, zn, xw, yw, zw);
    WINUSR(1, xw, yw, zw, out[0], out[1], out[2]);
  };
  // The end point and the origin go back through the same inverse, so their offsets cancel and the
  // distance is the width in user units at any text angle.
  toUser(origin[0] + mx, origin[1] + my, origin[2], back);
  toUser(origin[0], origin[1], origin[2], zero);
  s.err[1] = routine;
  return std::hypot(back[0] - zero[0], back[1] - zero[1]);
}

// Measures TEXT: the widest line and the number of lines. Returns false
// after a text error.
bool measure(std::string_view text, bool askDevice, float& widest, int& lines) {
  VorpState& s = vorpcom();
  TextCursor cursor{text};
  widest = 0;
  lines = 1;
  float line = 0;
  bool sentSettings = false;
  // The blank strip to the right of a character's body, which does not count at the end of a line.
  const float gap = (1.0f - kVorpBodyWidth) * s.charWidth;
  while (true) {
    const int state = parsePiece(cursor);
    if (askDevice && s.pieceCount > 0) {
      // The device can only measure with the current font, spacing and justification, so pending
      // settings go out once, before the first question.
      if (!sentSettings) {
        sendFont();
        if (!s.stopped) sendSpacing();
        if (!s.stopped) sendJustification();
        sentSettings = true;
      }
      if (s.stopped) return false;
      line += deviceWidth();
      if (s.stopped) return false;
    } else {
      line += pieceWidth();
    }
    if (state == kTextError) {
      widest = std::max(widest, line);
      return false;
    }
    // A full piece does not end the line: 100 characters are added up as 80 and 20 before they are
    // compared with the widest.
    if (state == kPieceFull) continue;
    // An empty line becomes slightly negative here, but widest starts at 0 and so never falls
    // below it.
    if (!askDevice && !detailFont()) line -= gap;
    widest = std::max(widest, line);
    line = 0;
    // A line return starts over on the same line, so it resets the width without adding to the
    // count.
    if (state == kNewLine) ++lines;
    if (state == kTextEnd) return true;
  }
}

}  // namespace

void CHARC(std::string_view text) {
  VorpState& s = vorpcom();
  if (!ENTCHK(145, 0)) return;
  const bool marked = s.markPending > 0;
  if (marked) PCWORD(3, s.markPending);
  if (s.stopped) return;
  s.planeFlag = 1;
  // With both factors practically zero the text starts at the current point, and the measuring
  // pass is not needed.
  const bool justified = std::fabs(s.just[0]) + std::fabs(s.just[1]) >= 1e-6f;
  const auto keepUser = s.userPoint;
  const auto keepPrevious = s.previous;
  if (justified) {
    float widest = 0;
    int lines = 0;
    // The measuring pass has already reported the error, so nothing is drawn.
    if (!measure(text, false, widest, lines)) {
      if (marked && !s.stopped) PCWORD(3, 0);
      s.markPending = 0;
      return;
    }
    // Shifts the start back by a fraction of the widest line and of the character height: factor
    // 0.5 with a width of 10 moves back 5. The shift is made once, so shorter lines share the left
    // edge of the widest.
    const auto back = along(-s.just[0] * widest, -s.just[1] * s.charHeight);
    textMove(back[0], back[1]);
    if (s.stopped) return;
  }
  TextCursor cursor{text};
  int state = 0;
  do {
    // After a full piece the same line goes on, so the way back to its start must be kept.
    if (state != kPieceFull) s.lineOffset = {0, 0};
    state = parsePiece(cursor);
    drawPiece();
    if (s.stopped) return;
    if (state == kNewLine) {
      const auto down = along(0, -s.charHeight);
      // Returns to the start of the line and goes down one character height, both in the rotated
      // directions.
      textMove(s.lineOffset[0] + down[0], s.lineOffset[1] + down[1]);
    } else if (state == kLineReturn) {
      textMove(s.lineOffset[0], s.lineOffset[1]);
    }
    if (s.stopped) return;
  } while (state != kTextEnd && state != kTextError);
  // Justified text leaves the current point where it was; other text leaves it at the end of the
  // last piece.
  if (justified) {
    s.userPoint = keepUser;
    s.previous = keepPrevious;
    // The device's pen is at the end of the text: the next line must start
    // with a move to the restored point.
    s.movePending = 1;
  }
  if (marked) PCWORD(3, 0);
  s.markPending = 0;
}

void DATCXC(std::string_view text, float& width, int& lines) {
  VorpState& s = vorpcom();
  VorpDeviceState& d = vorpdev();
  if (!ENTCHK(316, -1)) return;
  // The device is asked only with a picture open, a device selected, software characters off and
  // capability bit 256 set. Otherwise the width comes from the package's own character sizes.
  const bool ask = s.picture > 0 && s.currentDevice > 0 && s.softChars == 0 &&
                   (d.capability[static_cast<std::size_t>(s.currentDevice - 1)][1] & 256) != 0;
  // After a text error the width and line count cover the text up to the error.
  measure(text, ask, width, lines);
}

void SOFCHA(int on) {
  VorpState& s = vorpcom();
  if (!ENTCHK(90, -1)) return;
  s.err[2] = 1;
  RNGCHK(on, 0, 1);
  if (s.stopped) return;
  s.softChars = on;
}

void CFONT(int font) {
  VorpState& s = vorpcom();
  if (!ENTCHK(196, -1)) return;
  s.err[2] = 1;
  RNGCHK(font, 0, 127);
  if (s.stopped) return;
  s.fontRequested = font;
  // Software text has fonts 0-7 only. A request for 12 still goes to the device as 12, while
  // software text uses font 0.
  s.fontInUse = font <= 7 ? font : 0;
  s.fontChanged = 1;
}

void CSIZES(float width, float height) {
  VorpState& s = vorpcom();
  if (!ENTCHK(190, -1)) return;
  s.charWidth = width;
  s.charHeight = height;
  // From now on a new window no longer replaces the sizes with its defaults.
  s.charSizeSet = 1;
}

void CJUST(float horizontal, float vertical) {
  VorpState& s = vorpcom();
  if (!ENTCHK(195, -1)) return;
  // Fractions of the text width and character height: (0.5, 0.5) centres a single line on the
  // current point.
  s.just = {horizontal, vertical};
  s.justChanged = 1;
}

void CESCAP(char character) {
  VorpState& s = vorpcom();
  if (!ENTCHK(91, -1)) return;
  // Unsigned, so that a character above 127 fails the range check as a large code and not as a
  // negative one.
  const int code = static_cast<unsigned char>(character);
  s.err[2] = 1;
  RNGCHK(code, 32, 127);
  if (s.stopped) return;
  s.escapeChar = code;
}

void CROTA(float angle) {
  VorpState& s = vorpcom();
  if (!ENTCHK(193, -1)) return;
  s.rotation = angle;
  // The angle is in radians. Sine and cosine are kept because each displacement along the baseline
  // needs them.
  s.rotSin = std::sin(angle);
  s.rotCos = std::cos(angle);
}

void CROTAD(float angle) {
  VorpState& s = vorpcom();
  if (!ENTCHK(194, -1)) return;
  s.rotation = angle * 0.017453292f;
  s.rotSin = std::sin(s.rotation);
  s.rotCos = std::cos(s.rotation);
}

void DATCHR(std::span<int> ivals, int ni, std::span<float> rvals, int nr) {
  VorpState& s = vorpcom();
  if (!ENTCHK(313, -1)) return;
  s.err[2] = 2;
  RNGCHK(ni, 0, 10000);
  if (s.stopped) return;
  s.err[2] = 4;
  RNGCHK(nr, 0, 10000);
  if (s.stopped) return;
  // The escape character as a four-character text: it and three blanks.
  const int escape = static_cast<int>(static_cast<unsigned>(s.escapeChar) | 0x20202000u);
  const int ints[] = {s.softChars, escape, kVorpTextPrecision, s.fontRequested};
  const float reals[] = {s.charWidth, s.charHeight, kVorpBodyWidth, kVorpBodyHeight, s.rotSin,
                         s.rotCos,    0.0f,         s.rotation,     s.just[0],       s.just[1]};
  // Copies no more than was asked for, than exists, or than the caller's span can hold.
  for (std::size_t i = 0; i < std::min<std::size_t>({static_cast<std::size_t>(ni), 4, ivals.size()}); ++i) ivals[i] = ints[i];
  for (std::size_t i = 0; i < std::min<std::size_t>({static_cast<std::size_t>(nr), 10, rvals.size()}); ++i) rvals[i] = reals[i];
}

// ---------------------------------------------------------------------------
// Glyph walkers
// ---------------------------------------------------------------------------

void font0Glyph(int code, std::vector<GlyphStroke>& strokes) {
  strokes.clear();
  const VorpFontTables t = vorpFontTables();
  if (code < 32 || (code >= 128 && code < 160) || code > 255) code = 32;
  // Packs the two used ranges together: 32-127 take slots 0-95 and 160-255 take slots 96-191.
  const std::size_t slot = static_cast<std::size_t>(code < 128 ? code - 32 : code - 64);
  int start = t.font0Index[slot];
  // A negative entry points to the national variants, twelve per variant: for variant 1, -1
  // selects entry 0 and -12 entry 11.
  if (start < 0) start = t.font0Variants[static_cast<std::size_t>((kVorpNationalVariant - 1) * 12 - start - 1)];
  const int bytes = static_cast<int>(t.font0Words.size()) * 2;
  auto byteAt = [&](int b) -> int {
    // A read outside the table gives 0, which is the return code, so a bad address ends the
    // sequence.
    if (b < 0 || b >= bytes) return 0;
    // Two bytes per word, the high byte first.
    const std::uint32_t w = t.font0Words[static_cast<std::size_t>(b / 2)];
    return static_cast<int>(b % 2 == 0 ? (w >> 8) & 0xFF : w & 0xFF);
  };
  // Four-bit coordinates: 0 to 10 stand for themselves, 11 to 15 for -1 to -5.
  auto value = [](int b) { const int v = b & 0xF; return v >= 11 ? 10 - v : v; };
  int x = 0, y = 0;
  std::array<int, kMaxCallDepth + 1> returns{};
  int depth = 0;
  int at = start;
  for (int steps = 0; steps < kMaxGlyphSteps; ++steps) {
    const int b = byteAt(at++);
    const int kind = (b >> 5) & 7;
    if (kind == 0) {
      // A return with no call open is the end of the glyph.
      if (depth == 0) return;
      at = returns[static_cast<std::size_t>(--depth)];
      continue;
    }
    if (kind >= 4) {
      // A call with a 12-bit byte address: 0x83 followed by 0x10 goes to 0x310. Reading the second
      // byte first leaves the return address just behind the call.
      const int target = (b & 0xF) * 256 + byteAt(at++);
      if (depth == kMaxCallDepth) return;
      returns[static_cast<std::size_t>(depth++)] = at;
      at = target;
      continue;
    }
    // Kinds 1 and 2 change one coordinate and keep the other from the stroke before; kind 3 holds
    // y and takes x from the next byte.
    if (kind == 1) {
      x = value(b);
    } else if (kind == 2) {
      y = value(b);
    } else {
      y = value(b);
      x = value(byteAt(at++));
    }
    // Bit 4 is the pen. Byte 0x35 is kind 1 with the pen down and x = 5.
    strokes.push_back({(b >> 4) & 1, x, y});
  }
}

namespace {

// First stroke word (relative to the font's stroke base) and width of CODE.
std::pair<int, int> detailEntry(int font, int code) {
  const VorpFontTables t = vorpFontTables();
  const VorpDetailFont& f = t.fonts[static_cast<std::size_t>(font - 1)];
  // Codes the font lacks fall back to entry 1, the one that code 32 has.
  int g = 1;
  if (code >= 32 && code <= f.highestCode) {
    // The offsets close the gap in each code table: in font 6 codes 175 and 224 become 144 and
    // 145, in the others 127 and 160 become 96 and 97.
    if (font == 6) g = code < 176 ? code - 31 : code - 79;
    else g = code < 128 ? code - 31 : code - 63;
  }
  const std::size_t k = static_cast<std::size_t>(f.indexBase + g - 1);
  int start = t.starts[k];
  int width = t.widths[k];
  if (start < 0) {
    // Variants are held in groups of 132 with twelve entries each. In group 0 with variant 1, a
    // start of -3 selects entry 2, which replaces both the start and the width.
    const std::size_t v = static_cast<std::size_t>(f.variantGroup * 132 + (kVorpNationalVariant - 1) * 12 - start - 1);
    start = t.variantStarts[v];
    width = t.variantWidths[v];
  }
  return {start, width};
}

}  // namespace

int detailWidth(int font, int code) {
  // 21 units is one full character width, so an unknown font still advances normally.
  if (font < 1 || font > 7) return 21;
  return detailEntry(font, code).second;
}

int detailGlyph(int font, int code, std::vector<GlyphStroke>& strokes) {
  strokes.clear();
  if (font < 1 || font > 7) return 21;
  const VorpFontTables t = vorpFontTables();
  const int base = t.fonts[static_cast<std::size_t>(font - 1)].strokeBase;
  const auto [start, width] = detailEntry(font, code);
  std::array<int, kMaxCallDepth + 1> returns{};
  int depth = 0;
  int at = start;
  const int count = static_cast<int>(t.strokes.size());
  for (int steps = 0; steps < kMaxGlyphSteps; ++steps) {
    // Addresses count from the font's stroke base, also those in calls. A position outside the
    // table reads as 0 and ends the sequence.
    const int k = base + at++;
    const int word = k >= 0 && k < count ? t.strokes[static_cast<std::size_t>(k)] : 0;
    const int command = word / 4096;
    if (command == 0) {
      if (depth == 0) break;
      at = returns[static_cast<std::size_t>(--depth)];
      continue;
    }
    if (command == 1) {
      if (depth == kMaxCallDepth) break;
      returns[static_cast<std::size_t>(depth++)] = at;
      at = word % 4096;
      continue;
    }
    // Command 2 draws and the others move. The word 8843 is 2 * 4096 + 10 * 64 + 11, so it draws
    // to x = 10, y = 0.
    strokes.push_back({command == 2 ? 1 : 0, (word / 64) % 64, word % 64 - 11});
  }
  return width;
}

}  // namespace liskavor
