// The screen driver: picture code into device windows of the graphics
// window layer.
#include "graphics/drivers/screen/drvwin.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gwin/gwin.h"

namespace liskavor {

namespace {

// The window layer's current window as the interpreter's drawing target.
class WindowLayerTarget : public RasterTarget {
 public:
  void polyline(std::span<const int> x, std::span<const int> y, const RasterAttributes& a) override {
    GwPolyline(x, y, static_cast<int>(x.size()), a.colour, a.lineType, a.width);
  }
  // Lines go between pixels: characters of the stroke fonts a few pixels
  // high keep their shapes.
  void finePolyline(std::span<const int> x, std::span<const int> y, std::span<const float> fx,
                    std::span<const float> fy, const RasterAttributes& a) override {
    gwPolylineFine(x, y, fx, fy, static_cast<int>(x.size()), a.colour, a.lineType, a.width);
  }
  void polygon(std::span<const int> x, std::span<const int> y, int colour, int state) override {
    GwPolygon(x, y, static_cast<int>(x.size()), colour, state);
  }
  void cellRow(int x, int y, std::span<const int> values) override {
    GwCellRow(x, y, values, static_cast<int>(values.size()));
  }
  void setColours(int start, std::span<const int> triples, int n) override { GwSetColours(start, triples, n); }
  int text(std::span<const int> chars, const RasterTextRecord& r, int escapement, bool draw) override {
    const GwTextRecord rec{r.x, r.y, r.colour, r.font, r.height, r.justification};
    return GwText(chars, static_cast<int>(chars.size()), rec, escapement, draw ? 1 : 0);
  }
  void arc(const RasterArc& a, const RasterAttributes& at) override {
    const int params[] = {a.left, a.top, a.side, a.start, a.extent};
    const int attrs[] = {at.colour, at.lineType, at.width};
    GwArc(params, attrs);
  }
};

// The high byte counts hundreds and the low byte is added: 513 = 2 * 256 + 1 becomes request 201,
// while 3 stays 3.
int requestOf(int code) { return (code / 256) * 100 + code % 256; }

// A pixel position or size held to +-1e8, so that the window geometry
// computed from it cannot overflow.
int heldPixels(long long v) { return static_cast<int>(std::clamp<long long>(v, -100000000LL, 100000000LL)); }

// V per cent of M pixels, in integers.
int percentOf(int v, int m) { return heldPixels(static_cast<long long>(v) * m / 100); }

class ScreenDriver : public RasterInterpreter {
 public:
  // The base class is constructed before st and layer, so its constructor may take these
  // references but must not use the objects behind them.
  ScreenDriver() : RasterInterpreter(st.raster, layer) {}

  DrvWinState st;
  WindowLayerTarget layer;

  void open(VorpDeviceState& d);
  void capabilities(VorpDeviceState& d);
  void extent(VorpDeviceState& d);
  void waitInput(VorpDeviceState& d);
  void sample(VorpDeviceState& d);
  void setUp(VorpDeviceState& d);

 protected:
  void deviceWindow(int sub, int window, std::span<const std::int32_t> operands) override;
  void clearAll() override;
  void releaseAll() override;
  void beginPicture() override;
  void updatePicture() override { activate(); }
  void afterRestore() override;
  void highlight(int value, int colour) override;
  int eraseColour() override { return win(st.output).background; }

 private:
  // Out-of-range numbers are clamped, not refused: 31 yields the record of window 30 and a
  // negative number yields slot 0. Check with isOpen first wherever the number comes from outside.
  WinWindow& win(int w) { return st.windows[static_cast<std::size_t>(std::clamp(w, 0, kWinWindows))]; }
  // The range is tested before win is called, so that the clamping cannot make window 31 look open
  // because window 30 is.
  bool isOpen(int w) { return w >= 1 && w <= kWinWindows && win(w).kind != 0; }
  void activate();
  void readSize(int w);
  void openWindow(int w, int kind, int parent);
  void closeWindow(int w);
  void clearWindow(int w);
  void moveOrResize(int w, bool move, std::span<const std::int32_t> ops);
  void parentSize(int w, int& pw, int& ph);
  void updateInputList();
  std::array<float, 2> normalised(int w, int x, int y);
};

// Re-reads window W's client size from the layer (caching it there too).
void ScreenDriver::readSize(int w) {
  std::array<int, 4> r{};
  GwClientSize(1, w, true, r);
  WinWindow& e = win(w);
  e.maxX = r[0];
  e.maxY = r[1];
  // The shorter side spans one normalised unit: a client area with maxima 799 and 599 gets a side
  // of 599, and x then runs to about 1.33.
  e.side = static_cast<float>(std::min(r[0], r[1]));
}

// Makes the output window the one being drawn in. The scales and the mapping are worked out again
// when the window changes or when the active one is marked for refresh; otherwise only an
// invalidated mapping is recomputed. Nothing happens while the output window is closed.
void ScreenDriver::activate() {
  RasterState& s = st.raster;
  const int w = st.output;
  if (!isOpen(w)) return;
  WinWindow& e = win(w);
  const bool activeRefreshed = st.active >= 1 && win(st.active).refresh;
  if (w != st.active || activeRefreshed) {
    // The client size is read again only for a window marked for refresh. The mark stays set here;
    // beginPicture clears it, so until then repeated calls keep following a window that is being
    // resized.
    if (e.refresh) readSize(w);
    // A window of one pixel still has a scale.
    const float side = std::max(e.side, 1.0f);
    s.scaleS = side;
    s.scaleT = side * 1.0f;
    s.realCap[0] = static_cast<float>(e.maxX) / side;
    s.realCap[1] = static_cast<float>(e.maxY) / side;
    s.realCap[3] = static_cast<float>(st.screenWidth) * side / static_cast<float>(std::max(st.screenMaxX, 1)) / 1000.0f;
    s.realCap[4] = 1.0f / (0.1f + side);
    computeMapping();
    st.active = w;
    GwMakeCurrent(w);
  } else if (!rasterview().mappingValid) {
    computeMapping();
  }
}

void ScreenDriver::open(VorpDeviceState& d) {
  RasterState& s = st.raster;
  const int national = d.ctl[3] & 0xFF;
  d.ctl[4] = 4;
  d.ctl[5] = 417;
  d.ctl[6] = 35;
  std::array<int, 16> opts{};
  std::array<float, 1> noReals{};
  std::array<int, 1> noLengths{};
  std::array<std::string, 1> noNames;
  OPTCPY(opts, 16, noReals, 0, noLengths, noNames, 0);
  GwSetParent(opts[13], opts[14]);
  std::array<int, 5> screen{};
  int status = 0;
  GwInitScreen(d.ctl[16], d.ctl[15], screen, status);
  // A failed start leaves only the pending error and the control-block words set above. The
  // driver's state from before the call is kept, and no window is opened.
  if (status != 0) {
    s.pending = kWinOpenFailed;
    return;
  }
  // Carried across resetForOpen, so that an error already pending is still reported.
  const int pending = s.pending;
  st.options = opts;
  resetForOpen(screen[3]);
  s.pending = pending;
  s.national = national;
  // Sizes become highest coordinates: a screen 1080 pixels high gives 1079.
  st.screenMaxX = screen[0] - 1;
  st.screenMaxY = screen[1] - 1;
  st.screenWidth = screen[2];
  st.definable = screen[4];
  s.realCap[2] = 10000.0f;
  s.realCap[5] = 0.1f;
  st.input = WinInput{};
  st.input.list[0] = 1;
  st.input.count = 1;
  for (WinWindow& e : st.windows) e = WinWindow{};
  st.active = 0;
  // The array counts from 0, so opts[15] is device option 16 and opts[13] is option 14, the handle
  // of the foreign parent.
  if (opts[15] != 0)
    openWindow(1, 3, opts[13]);
  else
    openWindow(1, 1, 0);
  st.output = 1;
  GwDefaultFont();
  if (s.colourDisplay) {
    // Loads the defaults for indices 2 to 19 at most, leaving 0 and 1 alone. The table starts at
    // index 2, so a last index of 15 means 14 colours, which is last - 1.
    const int last = std::min(s.maxColour, 19);
    std::vector<int> triples;
    for (int i = 2; i <= last; ++i)
      for (const int c : kRasterDefaultColourTable[static_cast<std::size_t>(i - 2)]) triples.push_back(c);
    GwSetColours(2, triples, last - 1);
  }
}

void ScreenDriver::capabilities(VorpDeviceState& d) {
  const RasterState& s = st.raster;
  const bool two = s.maxColour <= 1;
  // The answer is positional. A list that is too short would still compile and end in zeros, so
  // kWinCapabilities has to change together with it.
  const int caps[kWinCapabilities] = {0, 1, 10, 0, 1, 0, 12, 4, 1, 1, 0, 1, 33, 16, 1, 2,
                                      two ? 1 : 0, s.maxColour, two ? 0 : (st.definable > 0 ? 2 : 1),
                                      2, 0, 0, 1, 4095, 0, kWinWindows, st.definable};
  // Brings the real capabilities in realCap up to date for the current output window before the
  // answer is put together.
  activate();
  answerCapabilities(d, caps);
}

// Measures text at the scale of the output window without making that window active, so the
// current mapping is left as it is.
void ScreenDriver::extent(VorpDeviceState& d) {
  if (!isOpen(st.output)) return;
  WinWindow& e = win(st.output);
  if (e.refresh) readSize(st.output);
  textExtent(d, std::max(e.side, 1.0f));
}

// ---------------------------------------------------------------------------
// Device windows
// ---------------------------------------------------------------------------

void ScreenDriver::parentSize(int w, int& pw, int& ph) {
  const WinWindow& e = win(w);
  std::array<int, 4> r{};
  if (e.kind == 2) {
    GwClientSize(1, e.parent, false, r);
  } else if (e.kind == 3) {
    // The record holds a foreign handle negated; negating it again gives back the handle.
    GwClientSize(3, -e.parent, false, r);
  } else {
    r = {st.screenMaxX, st.screenMaxY, 0, 0};
  }
  pw = r[0];
  ph = r[1];
}

// Collects the options, works out a rectangle in pixels, opens the window in the layer and only
// then rebuilds the record. The new window becomes the output window, but it is not active until
// the next activate. Callers must have checked the number and the parent.
void ScreenDriver::openWindow(int w, int kind, int parent) {
  RasterState& s = st.raster;
  const bool adopt = kind == 4;
  int pw = st.screenMaxX;
  int ph = st.screenMaxY;
  if (kind == 2 || kind == 3) {
    std::array<int, 4> r{};
    GwClientSize(kind == 2 ? 1 : 3, parent, false, r);
    pw = r[0];
    ph = r[1];
  }
  std::array<int, 13> o{};
  std::array<float, 1> noReals{};
  std::array<int, 2> lengths{};
  std::array<std::string, 2> names;
  // An adopted window already has its place and title, so only seven integer options and no
  // strings are fetched for it.
  OPTCPY(o, adopt ? 7 : 13, noReals, 0, lengths, names, adopt ? 0 : 2);
  std::string title = names[0];
  if (title.empty()) {
    char t[16];
    std::snprintf(t, sizeof t, "VORP-F %02d", w % 100);
    title = t;
  }
  GwWindowParams p;
  if (!adopt) {
    int x0 = heldPixels(o[2]), x1 = heldPixels(o[3]), y0 = heldPixels(o[4]), y1 = heldPixels(o[5]);
    const int m = std::min(pw, ph);
    // A unit digit of 0 means that the four edges are percentages of the parent's shorter side;
    // otherwise they are pixels already.
    if (o[6] % 10 == 0) {
      x0 = percentOf(x0, m);
      x1 = percentOf(x1, m);
      y0 = percentOf(y0, m);
      y1 = percentOf(y1, m);
    }
    // An empty or inverted rectangle, such as one with all options 0, is replaced by a default.
    // For a top-level window with m = 1079 that gives x from 431 to 1294 and y from 0 to 647.
    if (!(x1 > x0 && y1 > y0)) {
      if (kind == 1) {
        x0 = 40 * m / 100;
        x1 = 120 * m / 100;
        y0 = 0;
        y1 = 60 * m / 100;
      } else {
        x0 = m / 5;
        x1 = 80 * m / 100;
        y0 = m / 4;
        y1 = 75 * m / 100;
      }
    }
    p.left = x0;
    // The options measure y upward from the bottom of the parent, the window layer downward from
    // the top: with ph = 1079 and y1 = 647 the top is 432.
    p.top = ph - y1;
    p.width = x1 - x0;
    p.height = y1 - y0;
    p.background = o[1] > s.maxColour ? 0 : o[1];
  } else {
    p.background = o[1];
  }
  p.hidden = o[0] != 0;
  p.backingStore = adopt ? 0 : o[7] % 10;
  p.border = o[11] != 0;
  std::vector<int> chars(title.begin(), title.end());
  // Where char is signed, bytes above 127 would become negative numbers; the mask brings them back
  // to 128 to 255.
  for (int& c : chars) c &= 0xFF;
  std::vector<int> second(names[1].begin(), names[1].end());
  GwOpenWindow(w, kind, parent, p, chars, static_cast<int>(chars.size()), second, static_cast<int>(second.size()));
  WinWindow& e = win(w);
  e = WinWindow{};
  e.kind = kind;
  e.parent = kind == 2 ? parent : kind == 3 ? -parent : 0;
  e.background = p.background;
  // Marks the window as blank and its size as due for reading, so a clear before the first picture
  // does no work.
  e.refresh = true;
  e.keepAlive = w == 1 && o[12] == 1;
  st.output = w;
  readSize(w);
}

void ScreenDriver::closeWindow(int w) {
  const bool adopted = win(w).kind == 4;
  // An adopted window belongs to someone else, so it is released without being destroyed.
  GwWindowOp(1, w, adopted ? 0 : 1, 0);
  win(w).kind = 0;
  win(w).parent = 0;
  // Children, grandchildren ...: gone with their parent in the window
  // system, released here without being destroyed separately.
  bool found = true;
  // One pass is not enough when a grandchild has a lower number than its parent. If 8 is a child
  // of 3 and 5 a child of 8, closing 3 finds 8 in the first pass and 5 only in the second.
  while (found) {
    found = false;
    for (int k = 1; k <= kWinWindows; ++k) {
      WinWindow& c = win(k);
      if (c.kind == 2 && !isOpen(c.parent)) {
        GwWindowOp(1, k, 0, 0);
        c.kind = 0;
        c.parent = 0;
        found = true;
      }
    }
  }
  // Output falls back to window 1. With active set to 0, the next activate does the full switch
  // even if the same number has been opened again.
  if (!isOpen(st.output)) st.output = 1;
  if (!isOpen(st.active)) st.active = 0;
  updateInputList();
}

// Drops closed windows by moving the remaining entries forward in place, which keeps their order.
// The write position cannot overtake the read position, so no unread entry is lost. When the list
// follows the output window, its first entry is then replaced by that window.
void ScreenDriver::updateInputList() {
  WinInput& in = st.input;
  int n = 0;
  for (int i = 0; i < in.count; ++i)
    if (isOpen(in.list[static_cast<std::size_t>(i)])) in.list[static_cast<std::size_t>(n++)] = in.list[static_cast<std::size_t>(i)];
  in.count = n;
  if (in.followsOutput) {
    in.list[0] = st.output;
    in.count = std::max(in.count, 1);
  }
}

// A window marked for refresh has had no picture begun since its last clear, so erasing it again
// is skipped. Setting the mark also makes the next activate read the size again.
void ScreenDriver::clearWindow(int w) {
  WinWindow& e = win(w);
  if (!e.refresh) GwClearWindow(w);
  e.refresh = true;
}

void ScreenDriver::moveOrResize(int w, bool move, std::span<const std::int32_t> ops) {
  if (ops.size() < 3) return;
  int x = heldPixels(ops[0]);
  int y = heldPixels(ops[1]);
  const int unit = ops[2];
  const int anchor = ops.size() > 3 ? ops[3] : 4;
  // Pixel values go straight to the layer when resizing, or when moving with anchor 4, the upper
  // left corner. In the other cases the parent's size is needed.
  if (!(unit != 0 && (!move || anchor == 4))) {
    WinWindow& e = win(w);
    if (move && e.refresh) readSize(w);
    int pw = 0, ph = 0;
    parentSize(w, pw, ph);
    if (unit == 0) {
      const int m = std::min(pw, ph);
      x = percentOf(x, m);
      y = percentOf(y, m);
    }
    if (move) {
      // Anchors 1 and 2 measure y from the bottom, 2 and 3 measure x from the right. With ph =
      // 1079, y = 100 and a window maximum of 599, the top becomes 380. This uses the window's own
      // size, hence the fresh reading above.
      if (anchor == 1 || anchor == 2) y = ph - y - e.maxY;
      if (anchor == 2 || anchor == 3) x = pw - x - e.maxX;
    }
  }
  GwWindowOp(move ? 7 : 8, w, x, y);
}

void ScreenDriver::deviceWindow(int sub, int w, std::span<const std::int32_t> ops) {
  RasterState& s = st.raster;
  // The table starts at window 1: a window number of 0 is as illegal as 31.
  if (w < 1 || w > kWinWindows) {
    s.pending = kWinBadNumber;
    return;
  }
  // Sub-code 0 opens a window and is the only one that may name a closed one. The cases below can
  // therefore rely on e being the record of an open window.
  if (sub != 0 && !isOpen(w)) {
    s.pending = kWinNotOpen;
    return;
  }
  // Operands left out of the command count as 0.
  auto op = [&](std::size_t i) { return i < ops.size() ? static_cast<int>(ops[i]) : 0; };
  WinWindow& e = win(w);
  switch (sub) {
    case 0: {
      if (isOpen(w)) {
        s.pending = kWinAlreadyOpen;
        return;
      }
      int kind = op(0);
      const int parent = op(1);
      // An unknown kind is treated as a top-level window, not reported as an error.
      if (kind < 1 || kind > 4) kind = 1;
      if (kind == 2 && !isOpen(parent)) {
        s.pending = kWinNoReferenced;
        return;
      }
      openWindow(w, kind, parent);
      updateInputList();
      return;
    }
    case 1:
      if (w == 1) {
        s.pending = kWinCloseWindowOne;
        return;
      }
      closeWindow(w);
      return;
    case 2:
      clearWindow(w);
      return;
    case 3:
      st.output = w;
      updateInputList();
      return;
    case 4:
      GwWindowOp(4, w, op(0) != 0 ? 1 : 0, e.kind);
      return;
    case 5:
      return;
    case 6:
      if (op(0) != 0) GwWindowOp(6, w, 1, 0);
      return;
    case 7:
    case 8:
      if (e.kind == 4) {
        s.pending = kWinAdopted;
        return;
      }
      moveOrResize(w, sub == 7, ops);
      return;
    case 9: {
      if (e.kind == 1) {
        s.pending = kWinReparentTopLevel;
        return;
      }
      const int parent = op(0);
      // A second operand of 0 names a device window, which must be open; otherwise the first
      // operand is a foreign handle, stored negated. From then on parentSize measures against the
      // new parent.
      if (op(1) == 0) {
        if (!isOpen(parent)) {
          s.pending = kWinNoParent;
          return;
        }
        e.kind = 2;
        e.parent = parent;
      } else {
        e.kind = 3;
        e.parent = -parent;
      }
      return;
    }
    default:
      return;
  }
}

void ScreenDriver::clearAll() {
  for (int w = 1; w <= kWinWindows; ++w)
    if (isOpen(w)) clearWindow(w);
}

void ScreenDriver::releaseAll() {
  for (int w = 1; w <= kWinWindows; ++w) {
    WinWindow& e = win(w);
    // Top-level windows and children of foreign windows are released one by one; children of
    // device windows disappear with their parents. Window 1 is released without being destroyed
    // when its option asked for that.
    if (e.kind == 1 || e.kind == 3) GwWindowOp(1, w, (w == 1 && e.keepAlive) ? 0 : 1, 0);
    e.kind = 0;
    e.parent = 0;
  }
  st.active = 0;
  GwDeleteFont();
}

void ScreenDriver::beginPicture() {
  RasterState& s = st.raster;
  // Must come before the refresh mark is cleared, because activate uses the mark to decide whether
  // to read the window size again.
  activate();
  if (!isOpen(st.output)) return;
  win(st.output).refresh = false;
  s.lineType = 1;
  s.lineWidth = 0;
  // In drawing mode 1 the picture starts in the background colour, so drawing the same picture
  // again erases it.
  s.colour = s.drawingMode == 1 ? win(st.output).background : 1;
  if (s.drawingMode == 2) GwSetOverride(2, s.overrideColour);
}

// Only the layer's current window is switched to match the output window; scales and mapping are
// not computed again here.
void ScreenDriver::afterRestore() {
  if (st.output != st.active && isOpen(st.output)) {
    GwMakeCurrent(st.output);
    st.active = st.output;
  }
}

void ScreenDriver::highlight(int value, int colour) {
  RasterState& s = st.raster;
  // Switching on only stores the mode and the colour; beginPicture passes them to the layer.
  if (value == 1) {
    s.drawingMode = 2;
    s.overrideColour = colour;
    return;
  }
  s.drawingMode = 0;
  // Points still in the buffer belong to the highlighted picture, so they are drawn before the
  // override is lifted. A single point makes no line.
  if (s.count >= 2) drawBuffer();
  GwSetOverride(0, -1);
}

// ---------------------------------------------------------------------------
// Graphic input
// ---------------------------------------------------------------------------

// Normalised units of window pixel (x, y), y downward, of window W.
std::array<float, 2> ScreenDriver::normalised(int w, int x, int y) {
  const WinWindow& e = win(w);
  const float side = std::max(e.side, 1.0f);
  return {static_cast<float>(x) / side, static_cast<float>(e.maxY - y) / side};
}

void ScreenDriver::waitInput(VorpDeviceState& d) {
  WinInput& in = st.input;
  const int request = requestOf(d.out[2]);
  // Set first, so that the early return below already reports that there was no input.
  d.ctl[3] = 0;
  if (in.count == 0 || !(request == 3 || request == 201 || request == 211)) return;
  GwLocatorRequest rq;
  // Request 3 echoes with the cursor, or with a line from the anchor when
  // its band is anchored; 201 and 211 with their band.
  if (request == 3) rq.echo = in.bandAnchored && in.cursorEcho == 0 ? 7 : in.cursorEcho;
  else rq.echo = in.bandType % 10;
  rq.waitForButton = in.waitForButton;
  rq.reportMoves = in.reportMoves;
  rq.anchored = in.bandAnchored;
  // The anchor in pixels of the locator window.
  const int lw = isOpen(in.locatorWindow) ? in.locatorWindow : in.list[0];
  if (isOpen(lw)) {
    const WinWindow& e = win(lw);
    const float side = std::max(e.side, 1.0f);
    rq.anchorX = heldPixels(static_cast<long long>(in.anchor[0] * side));
    rq.anchorY = heldPixels(static_cast<long long>(static_cast<float>(e.maxY) - in.anchor[1] * side));
  }
  GwLocatorResult r;
  GwLocator(rq, std::span<const int>(in.list.data(), static_cast<std::size_t>(in.count)), in.count, r);
  d.ctl[3] = r.kind;
  d.out[2] = r.window;
  d.out[3] = r.value;
  d.out[4] = r.keys;
  d.out[5] = r.buttons;
  std::array<float, 2> start = in.anchor;
  // Only these two kinds of result move the locator. After the others, the reply repeats the last
  // known position.
  if ((r.kind == 1 || r.kind == 5) && isOpen(r.window)) {
    in.previous = in.locator;
    in.locator = normalised(r.window, r.x, r.y);
    if (rq.echo == 7 || rq.echo == 8) start = normalised(r.window, r.x0, r.y0);
  }
  d.out[82] = realWord(in.locator[0]);
  d.out[83] = realWord(in.locator[1]);
  d.out[84] = realWord(start[0]);
  d.out[85] = realWord(start[1]);
}

void ScreenDriver::sample(VorpDeviceState& d) {
  RasterState& s = st.raster;
  const int request = requestOf(d.ctl[1]);
  std::array<int, 4> r{};
  // Unlike waitInput, this takes the position as it is now. If it lies in no open window, the last
  // locator position is returned.
  if (request == 3 || request == 201 || request == 211) {
    GwPumpEvents(0, r);
    const int w = r[3];
    if (isOpen(w)) {
      const WinWindow& e = win(w);
      const float side = std::max(e.side, 1.0f);
      st.input.previous = st.input.locator;
      st.input.locator = {static_cast<float>(r[0]) / side, static_cast<float>(e.maxY - r[1]) / side};
    }
    d.out[2] = w;
    d.out[82] = realWord(st.input.locator[0]);
    d.out[83] = realWord(st.input.locator[1]);
    d.out[84] = realWord(st.input.anchor[0]);
    d.out[85] = realWord(st.input.anchor[1]);
    return;
  }
  if (request >= 401 && request <= 405) {
    GwPumpEvents(request - 400, r);
    d.out[2] = r[2];
    return;
  }
  if (request == 811 || request == 812) {
    const int w = d.out[2];
    if (w < 1 || w > kWinWindows) {
      s.pending = kWinBadNumber;
      return;
    }
    if (!isOpen(w)) {
      s.pending = kWinNotOpen;
      return;
    }
    std::array<int, 4> now{};
    GwClientSize(1, w, false, now);
    const WinWindow& e = win(w);
    if (request == 811) {
      d.out[2] = GwWindowHandle(w);
      // Tells whether the window has changed size since it was last measured, by comparing the
      // live size with the cached one. The cache itself is not updated.
      d.out[3] = (now[0] != e.maxX || now[1] != e.maxY) ? 1 : 0;
      return;
    }
    int pw = 0, ph = 0;
    parentSize(w, pw, ph);
    // Positions and sizes are given in units of the parent's shorter side, with y measured from
    // the bottom. For ph = 1079, a top of 432 and a height maximum of 647 the lower edge is at 0.
    const float m = static_cast<float>(std::max(std::min(pw, ph), 1));
    const GwWindow& g = gwcom().windows[static_cast<std::size_t>(w)];
    d.out[82] = realWord(static_cast<float>(g.left) / m);
    d.out[83] = realWord(static_cast<float>(ph - g.top - now[1]) / m);
    d.out[84] = realWord(static_cast<float>(now[0] + 1) / m);
    d.out[85] = realWord(static_cast<float>(now[1] + 1) / m);
    return;
  }
  s.pending = kWinBadRequest;
}

void ScreenDriver::setUp(VorpDeviceState& d) {
  RasterState& s = st.raster;
  WinInput& in = st.input;
  const int request = requestOf(d.ctl[1]);
  // The limits keep the reads inside their areas of the output block: integers in words 2 to 81,
  // reals in words 82 to 121. Values beyond the given counts read as 0.
  const int ni = std::clamp(d.ctl[2], 0, 80);
  const int nr = std::clamp(d.ctl[4], 0, 40);
  auto iv = [&](int i) { return i < ni ? static_cast<int>(d.out[static_cast<std::size_t>(2 + i)]) : 0; };
  auto rv = [&](int i) { return i < nr ? wordReal(d.out[static_cast<std::size_t>(82 + i)]) : 0.0f; };
  switch (request) {
    case 3:
      // Pairs of sub-option and value.
      for (int i = 0; i + 1 < ni; i += 2) {
        const int option = iv(i);
        const int value = iv(i + 1);
        if (option == 5) {
          in.anchor = {rv(0), rv(1)};
        } else if (option == 31) {
          // Anchored at the locator position.
          in.bandAnchored = value != 0;
          // Copied now, so later locator movements do not shift the anchor.
          if (in.bandAnchored) in.anchor = in.locator;
        }
        else if (option == 32) in.reportMoves = value != 0;
        else if (option == 4 || (option >= 8 && option <= 10)) in.cursorEcho = value;
      }
      return;
    case 4:
      GwBeep();
      return;
    case 201:
    case 211:
      for (int i = 0; i + 1 < ni; i += 2) {
        const int option = iv(i);
        const int value = iv(i + 1);
        if (option == 7 || option == 8 || option == 17 || option == 18) {
          // Options 17 and 18 are the anchored forms of 7 and 8; waitInput takes the last digit,
          // so 18 echoes as 8. A value of 0 switches off both the band and the anchoring.
          in.bandType = value != 0 ? option : 0;
          in.bandAnchored = value != 0 && option > 10;
        } else if (option == 11) {
          in.waitForButton = value != 0;
        } else if (option == 31) {
          in.bandAnchored = value != 0;
        } else if (option == 32) {
          in.reportMoves = value != 0;
        }
      }
      return;
    case 801:
      in.locatorWindow = iv(0);
      return;
    case 802: {
      const int w = iv(0);
      const bool on = iv(1) == 1;
      // Window -1 makes the list follow the output window, 0 selects all open windows or none, and
      // a window number adds or removes just that one. The last two end the following.
      if (w == -1) {
        in.followsOutput = true;
        in.list[0] = st.output;
        in.count = 1;
      } else if (w == 0) {
        in.followsOutput = false;
        in.count = 0;
        if (on)
          for (int k = 1; k <= kWinWindows; ++k)
            if (isOpen(k)) in.list[static_cast<std::size_t>(in.count++)] = k;
      } else if (w >= 1 && w <= kWinWindows) {
        in.followsOutput = false;
        auto* end = in.list.begin() + in.count;
        auto* at = std::find(in.list.begin(), end, w);
        // A window is listed once at most, which also keeps the count within the array.
        if (on && at == end && in.count < kWinWindows) in.list[static_cast<std::size_t>(in.count++)] = w;
        if (!on && at != end) {
          // Closes the gap and keeps the order of the rest; the first entry matters because
          // waitInput falls back on it.
          std::copy(at + 1, end, at);
          --in.count;
        }
      }
      return;
    }
    case 901: {
      if (ni != 2) return;
      const int w = iv(0);
      if (w < 1 || w > kWinWindows) {
        s.pending = kWinBadNumber;
        return;
      }
      if (!isOpen(w)) {
        s.pending = kWinNotOpen;
        return;
      }
      GwSetCursor(w, iv(1));
      return;
    }
    case 902: {
      if (ni < 1) return;
      const int w = iv(0);
      if (w < 1 || w > kWinWindows) {
        s.pending = kWinBadNumber;
        return;
      }
      // A second value of 1 clears the mark, so the next clear really erases the window. Anything
      // else makes the driver treat the window as blank.
      win(w).refresh = !(ni >= 2 && iv(1) == 1);
      return;
    }
    default: {
      std::vector<int> ints;
      for (int i = 0; i < ni; ++i) ints.push_back(iv(i));
      int answer = 0;
      // Requests not handled above are passed on as scroll commands, and a nonzero answer becomes
      // the pending error.
      GwScrollCmd(request, ints, answer);
      if (answer != 0) s.pending = answer;
      return;
    }
  }
}

ScreenDriver gScreen;

ScreenDriver& driver() { return gScreen; }

}  // namespace

DrvWinState& drvwincom() { return driver().st; }

void drvwinReset() {
  // Assigned in place: the interpreter was built with references into this object, so it must stay
  // where it is.
  driver().st = DrvWinState{};
}

void DRVWIN(int operation) {
  ScreenDriver& drv = driver();
  VorpDeviceState& d = vorpdev();
  if (operation == kDrvOutput) {
    // Decided before interpret runs, so the result does not depend on what that leaves in the
    // block. It holds for a block that begins with a class 10 code whose remaining bits, shifted
    // down, are zero or negative.
    const bool pictureEnd = d.out[1] > 0 && pcClass(d.out[2]) == 10 && (d.out[2] >> 4) <= 0;
    drv.interpret(d);
    // Called after interpret, once the block has been carried out.
    if (pictureEnd) gwPictureEnd();
    return;
  }
  if (operation != kDrvControl) return;
  // Only the low six bits select the operation; sub-codes without a case are ignored.
  switch (d.ctl[0] & 0x3F) {
    case 0:
      drv.open(d);
      return;
    case 1:
      drv.capabilities(d);
      return;
    case 3:
      drv.answerStatus(d);
      return;
    case 6:
      drv.waitInput(d);
      return;
    case 7:
      drv.flush();
      return;
    case 8:
      drv.sample(d);
      return;
    case 9:
      drv.setUp(d);
      return;
    case 10:
      drv.extent(d);
      return;
    default:
      return;
  }
}

void drvwinCellRow(std::span<const std::int32_t> ops) { driver().cellRow(ops); }

void registerScreenDriver() { vorpInstallDriver(kWinDeviceType, DRVWIN); }

}  // namespace liskavor
