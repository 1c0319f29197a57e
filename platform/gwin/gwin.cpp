// The graphics window layer on its headless backend (cairo surfaces).
#include "platform/gwin/gwin.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace liskavor {

namespace {

GwState gGw;
GwPaneNotice gPaneNotice;
GwForeignSize gForeignSize;
GwWindowSystem gSystem;

// Frame metrics of the headless screen: windows have no frame or caption,
// so a window's outer size is its client size.
constexpr int kFrame = 0;
constexpr int kCaption = 0;
constexpr int kBorder = 0;

constexpr int kGwMaxCell = 16384;
// Surfaces are held to this many pixels a side (the screen has 1280): a
// larger window can only come from a wrong size and would take gigabytes.
constexpr int kGwMaxSide = 8192;

int side(long long v) { return static_cast<int>(std::clamp<long long>(v, 1, kGwMaxSide)); }

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kLightGrey = 0xC0C0C0;

// Cairo's fixed-point coordinates hold about +-8 million; points beyond a
// few million pixels are off every surface anyway.
double coord(int v) { return static_cast<double>(std::clamp(v, -4000000, 4000000)); }

GwWindow* window(int n) {
  if (n < 1 || n > kGwWindows) return nullptr;
  return &gGw.windows[static_cast<std::size_t>(n)];
}

void destroySurface(cairo_surface_t*& s) {
  if (s != nullptr) cairo_surface_destroy(s);
  s = nullptr;
}

cairo_surface_t* newImage(int w, int h) { return cairo_image_surface_create(CAIRO_FORMAT_RGB24, side(w), side(h)); }

void setSource(cairo_t* cr, std::uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// A surface of WIDTH x HEIGHT with OLD (destroyed here; may be null) in its
// top-left corner and the colour RGB where OLD does not reach.
cairo_surface_t* regrown(cairo_surface_t* old, int width, int height, std::uint32_t rgb) {
  cairo_surface_t* fresh = newImage(width, height);
  cairo_t* cr = cairo_create(fresh);
  setSource(cr, rgb);
  cairo_paint(cr);
  if (old != nullptr) {
    cairo_set_source_surface(cr, old, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(old);
  }
  cairo_destroy(cr);
  return fresh;
}

// Lines, fills and text are antialiased: a stroke-font label a few pixels
// high stays legible only with its partly covered pixels shaded.
cairo_t* contextFor(cairo_surface_t* s) {
  cairo_t* cr = cairo_create(s);
  cairo_set_antialias(cr, gGw.aliased ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
  return cr;
}

// A recording of WIDTH x HEIGHT pixels; what is not drawn on it stays
// transparent, so that it can be painted over a background.
cairo_surface_t* newRecording(int width, int height) {
  const cairo_rectangle_t extent = {0, 0, static_cast<double>(side(width)), static_cast<double>(side(height))};
  return cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extent);
}

// The picture begun anew, empty, in the client area's present size.
void startPicture(GwWindow& w) {
  destroySurface(w.picture);
  w.picture = newRecording(w.width, w.height);
  w.pictureWidth = side(w.width);
  w.pictureHeight = side(w.height);
}

// The picture of W as the screen driver draws it in a client area of WIDTH
// x HEIGHT: the driver scales a picture by the shorter side of the client
// area and draws it from the bottom-left corner (y upward), so the picture
// kept is scaled by the ratio of the shorter sides about that corner.
cairo_surface_t* pictureAtSize(const GwWindow& w, int width, int height) {
  cairo_surface_t* fresh = newRecording(width, height);
  if (w.picture == nullptr) return fresh;
  const double before = std::max(std::min(w.pictureWidth, w.pictureHeight) - 1, 1);
  const double after = std::max(std::min(side(width), side(height)) - 1, 1);
  const double scale = after / before;
  cairo_t* cr = cairo_create(fresh);
  cairo_translate(cr, 0, (side(height) - 1) - scale * (w.pictureHeight - 1));
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, w.picture, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  return fresh;
}

// The picture kept in the coordinates of the present size: what is drawn
// next is drawn in them.
void pictureToSize(GwWindow& w) {
  if (w.picture == nullptr || (w.pictureWidth == side(w.width) && w.pictureHeight == side(w.height))) return;
  cairo_surface_t* fresh = pictureAtSize(w, w.width, w.height);
  destroySurface(w.picture);
  w.picture = fresh;
  w.pictureWidth = side(w.width);
  w.pictureHeight = side(w.height);
}

// The targets of a drawing operation in the current window, in order: the
// window itself, its backing bitmap, its recording, its picture.
std::vector<cairo_surface_t*> targets() {
  std::vector<cairo_surface_t*> t;
  GwWindow* w = window(gGw.current);
  if (w == nullptr || w->handle == 0) return t;
  pictureToSize(*w);
  for (cairo_surface_t* s : {w->client, w->backing, w->metafile, w->picture})
    if (s != nullptr) t.push_back(s);
  return t;
}

int currentMaxY() {
  const GwWindow* w = window(gGw.current);
  return w == nullptr ? 0 : w->maxY;
}

void fillRect(cairo_surface_t* s, int x, int y, int w, int h, std::uint32_t rgb) {
  if (s == nullptr) return;
  cairo_t* cr = contextFor(s);
  setSource(cr, rgb);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  cairo_destroy(cr);
}

void startMetafile(GwWindow& w) {
  destroySurface(w.metafile);
  const cairo_rectangle_t extent = {0, 0, static_cast<double>(std::max(w.width, 1)),
                                    static_cast<double>(std::max(w.height, 1))};
  w.metafile = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, &extent);
}

// Destroys window N headlessly: its children go with it, each with its
// destroy message, then the window itself.
void destroyWindow(int n) {
  GwWindow* w = window(n);
  if (w == nullptr || w->handle == 0) return;
  const int handle = w->handle;
  for (int k = 1; k <= kGwWindows; ++k)
    if (k != n && gGw.windows[static_cast<std::size_t>(k)].handle != 0 &&
        gGw.windows[static_cast<std::size_t>(k)].parentHandle == handle && gGw.windows[static_cast<std::size_t>(k)].kind != 4)
      destroyWindow(k);
  if (gSystem.destroy) {
    // The window system sends the destroy message itself.
    gSystem.destroy(handle);
    if (w->handle == handle) GwWindowProc(handle, kGwDestroy, 0, 0);
  } else {
    GwWindowProc(handle, kGwDestroy, 0, 0);
  }
  destroySurface(w->client);
}

// Resizes window N's client area and lets the window procedure see it.
void setClientSize(GwWindow& w, int width, int height) {
  if (gSystem.resize) {
    // The window system reports the new size back (gwClientResized).
    gSystem.resize(w.handle, side(width), side(height));
    return;
  }
  width = side(width);
  height = side(height);
  if (width == w.width && height == w.height) return;
  gwClientResized(w.handle, width, height);
  // The headless screen is never covered: a resized window repaints at once.
  GwWindowProc(w.handle, kGwPaint, 0, 0);
}

// Shows window W now: the window system draws it (which paints it from its
// backing bitmap), the headless screen paints it at once.
void showNow(const GwWindow& w) {
  if (gSystem.redraw) gSystem.redraw(w.handle);
  else GwWindowProc(w.handle, kGwPaint, 0, 0);
}

std::string utf8(std::span<const int> latin1) {
  std::string out;
  for (const int c : latin1) {
    const unsigned b = static_cast<unsigned>(c) & 0xFF;
    if (b == 0) break;
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
    } else {
      out.push_back(static_cast<char>(0xC0 | (b >> 6)));
      out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return out;
}

// The font of font number F: its Liberation family and style.
struct FontChoice {
  const char* family;
  bool bold;
  bool italic;
};
FontChoice fontChoice(int f) {
  static constexpr const char* kFamilies[4] = {"Liberation Mono", "Liberation Sans", "Liberation Serif",
                                               "Liberation Serif"};
  f = std::clamp(f, 0, 15);
  return {kFamilies[f % 4], (f / 4) % 2 == 1, f >= 8};
}

// Selects the current font into CR at its cell height: the em size is the
// cell height over the face's ascent plus descent per em.
void selectFont(cairo_t* cr) {
  const FontChoice c = fontChoice(gGw.fontNumber);
  cairo_select_font_face(cr, gGw.fontFamily.empty() ? c.family : gGw.fontFamily.c_str(),
                         gGw.fontItalic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         gGw.fontBold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 100.0);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  const double perEm = (fe.ascent + fe.descent) / 100.0;
  const double cell = std::max(gGw.fontCell, 1);
  cairo_set_font_size(cr, perEm > 0 ? cell / perEm : cell);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_antialias(o, gGw.aliased ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

// Cairo and fontconfig keep their font caches for the process; they are
// given back at exit (after every surface), so that leak checkers see the
// process end clean. Fontconfig's only when no window system shares them.
void releaseFontCaches() {
  const bool shared = gSystem.sharesFonts;
  gwReset();
  cairo_debug_reset_static_data();
  if (!shared) FcFini();
}

void makeFont(int number, int cell, int escapement) {
  if (!gGw.fontCachesHeld) {
    gGw.fontCachesHeld = true;
    std::atexit(releaseFontCaches);
  }
  const FontChoice c = fontChoice(number);
  gGw.fontNumber = number;
  gGw.fontCell = cell;
  gGw.fontEscapement = escapement;
  gGw.fontFamily = c.family;
  gGw.fontBold = c.bold;
  gGw.fontItalic = c.italic;
  gGw.fontExists = true;
  ++gGw.fontsMade;
}

void recordMouse(int handle, int n, long wparam, long lparam) {
  GwInput& in = gGw.input;
  in.mouseX = static_cast<std::int16_t>(lparam & 0xFFFF);
  in.mouseY = static_cast<std::int16_t>((lparam >> 16) & 0xFFFF);
  in.mouseHandle = handle;
  in.mouseWindow = n;
  in.keys = static_cast<int>(wparam);
}

// Keeps the event just recorded for a waiting locator. KEYS: the key
// flags of a character or key message (a mouse message's are its own).
void recordEvent(int n, int keys = 0) {
  GwInput& in = gGw.input;
  if (!in.recording) return;
  const bool mouse = in.event >= 3 && in.event <= 5;
  in.events.push_back({in.event, in.value, n, mouse ? in.mouseX : 0, mouse ? in.mouseY : 0, mouse ? in.keys : keys});
}

// The rubber band in inverted colours on what window E.window shows (never
// on its backing bitmap, which keeps the picture): drawn without
// antialiasing, so that drawing it a second time gives back every pixel
// exactly as it was. The line is one pixel wide; the rectangle dotted.
void invertEcho(const GwEcho& e) {
  GwWindow* w = window(e.window);
  if (w == nullptr || w->client == nullptr) return;
  cairo_t* cr = cairo_create(w->client);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  const double x0 = coord(e.x0) + 0.5, y0 = coord(e.y0) + 0.5;
  const double x1 = coord(e.x1) + 0.5, y1 = coord(e.y1) + 0.5;
  if (e.type == 8) {
    const double dots[] = {1, 1};
    cairo_set_dash(cr, dots, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_rectangle(cr, std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
  } else {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
  }
  cairo_stroke(cr);
  cairo_destroy(cr);
}

// Shows or removes the rubber band and lets the window system show it.
void toggleEcho(bool show) {
  GwEcho& e = gGw.input.echo;
  if (e.shown == show || e.window == 0) return;
  invertEcho(e);
  e.shown = show;
  const GwWindow* w = window(e.window);
  if (w != nullptr && w->handle != 0 && gSystem.redraw) gSystem.redraw(w->handle);
}

void post(int handle, int message, long wparam, long lparam) { gGw.posted.push_back({handle, message, wparam, lparam}); }

}  // namespace

GwState& gwcom() { return gGw; }

void gwReset() {
  for (int n = 1; n <= kGwWindows; ++n) {
    GwWindow& w = gGw.windows[static_cast<std::size_t>(n)];
    destroySurface(w.client);
    destroySurface(w.backing);
    destroySurface(w.metafile);
    destroySurface(w.picture);
  }
  const std::string dir = gGw.pngDirectory;
  const bool held = gGw.fontCachesHeld;
  const bool aliased = gGw.aliased;
  gGw = GwState{};
  gGw.pngDirectory = dir;
  gGw.aliased = aliased;
  gGw.fontCachesHeld = held;
  gPaneNotice = nullptr;
  gForeignSize = nullptr;
  gSystem = GwWindowSystem{};
}

void gwSetWindowSystem(GwWindowSystem system) { gSystem = std::move(system); }

bool gwClientPixels(int handle, const unsigned char*& data, int& width, int& height, int& stride) {
  const GwWindow* w = window(gwWindowOf(handle));
  if (w == nullptr || w->client == nullptr) return false;
  cairo_surface_flush(w->client);
  data = cairo_image_surface_get_data(w->client);
  width = cairo_image_surface_get_width(w->client);
  height = cairo_image_surface_get_height(w->client);
  stride = cairo_image_surface_get_stride(w->client);
  return data != nullptr;
}

void gwClientResized(int handle, int width, int height) {
  GwWindow* w = window(gwWindowOf(handle));
  if (w == nullptr) return;
  width = side(width);
  height = side(height);
  if (width == w->width && height == w->height && w->client != nullptr) return;
  // The window shows what it showed before in its top-left corner, and its
  // background beyond, until it is painted again.
  w->client = regrown(w->client, width, height, gwColourValue(w->background));
  w->width = width;
  w->height = height;
  GwWindowProc(w->handle, kGwSize, kGwSizeRestored, static_cast<long>(width) | (static_cast<long>(height) << 16));
}

void gwSetPaneNotice(GwPaneNotice notice) { gPaneNotice = std::move(notice); }
void gwSetForeignSize(GwForeignSize size) { gForeignSize = std::move(size); }
void gwSetPngDirectory(const std::string& directory) { gGw.pngDirectory = directory; }
void gwSetAliased(bool aliased) { gGw.aliased = aliased; }

std::uint32_t gwColourValue(int i) {
  switch (i) {
    case -1:
      return kBlack;
    case -2:
      return kWhite;
    case -3:
      return kLightGrey;
    default:
      return gGw.table[static_cast<std::size_t>(std::clamp(i, 0, 255))];
  }
}

namespace {
long pixelOf(cairo_surface_t* s, int x, int y) {
  if (s == nullptr || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return -1;
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s);
  const int h = cairo_image_surface_get_height(s);
  if (x < 0 || y < 0 || x >= w || y >= h) return -1;
  const unsigned char* row = cairo_image_surface_get_data(s) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s);
  std::uint32_t v = 0;
  std::memcpy(&v, row + 4 * x, 4);
  return static_cast<long>(v & 0xFFFFFF);
}
}  // namespace

long gwPixel(int n, int x, int y) {
  const GwWindow* w = window(n);
  return w == nullptr ? -1 : pixelOf(w->client, x, y);
}

long gwBackingPixel(int n, int x, int y) {
  const GwWindow* w = window(n);
  return w == nullptr ? -1 : pixelOf(w->backing, x, y);
}

bool gwWritePng(int n, const std::string& file) {
  const GwWindow* w = window(n);
  if (w == nullptr || w->client == nullptr) return false;
  return cairo_surface_write_to_png(w->client, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

void gwPictureEnd() {
  // The picture is shown now: the program dispatches nothing while a
  // command runs.
  if (gSystem.redraw)
    for (int n = 1; n <= kGwWindows; ++n) {
      const GwWindow& w = gGw.windows[static_cast<std::size_t>(n)];
      if (w.handle != 0 && w.client != nullptr && w.kind != 4) gSystem.redraw(w.handle);
    }
  if (gGw.pngDirectory.empty()) return;
  ++gGw.pngSequence;
  for (int n = 1; n <= kGwWindows; ++n) {
    if (gGw.windows[static_cast<std::size_t>(n)].client == nullptr) continue;
    char name[32];
    std::snprintf(name, sizeof name, "/win%02d-%03d.png", n, gGw.pngSequence);
    if (!gwWritePng(n, gGw.pngDirectory + name))
      std::fprintf(stderr, "screen: cannot write %s%s\n", gGw.pngDirectory.c_str(), name);
  }
}

// ---------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------

void GwSetParent(int parent, int instance) {
  gGw.parentHandle = parent;
  gGw.instance = instance;
  gGw.current = 0;
  gGw.override = -1;
  gGw.input.referenceX.clear();
  gGw.input.referenceY.clear();
}

void GwInitScreen(int paletteSwitch, int colourScheme, std::array<int, 5>& results, int& status) {
  if (gGw.pngDirectory.empty())
    if (const char* dir = std::getenv("LISKAVOR_SCREEN_PNG"); dir != nullptr && *dir != '\0') gGw.pngDirectory = dir;
  if (const char* aliased = std::getenv("LISKAVOR_SCREEN_ALIASED"); aliased != nullptr && *aliased == '1')
    gGw.aliased = true;
  gGw.bitsPerPixel = 8;
  gGw.planes = 1;
  gGw.colours = 1 << gGw.bitsPerPixel;
  if (gGw.colours > 2)
    gGw.colour0Black = !(colourScheme == 1 || colourScheme == 2);
  else
    gGw.colour0Black = !(colourScheme == 0 || colourScheme == 3);
  gGw.palette = !(paletteSwitch < 0 || gGw.colours <= 2);
  // Palette entries that were never set are black.
  gGw.table.fill(kBlack);
  gGw.table[0] = gGw.colour0Black ? kBlack : kWhite;
  gGw.table[1] = gGw.colour0Black ? kWhite : kBlack;
  gGw.textColour = -1;
  for (int n = 1; n <= kGwWindows; ++n) gGw.windows[static_cast<std::size_t>(n)].cursor = -1;
  results = {kGwScreenWidth, kGwScreenHeight, kGwScreenWidthMm, gGw.colours - 1, kGwDefinableColours};
  status = 0;
}

void GwOpenWindow(int n, int kind, int parent, const GwWindowParams& p, std::span<const int> title, int titleLength,
                  std::span<const int>, int) {
  GwWindow* w = window(n);
  if (w == nullptr) return;
  // Ten classes are registered once; the headless backend needs none, so
  // windows 11-30 are made as well as 1-10.
  gGw.classesRegistered = true;
  destroySurface(w->client);
  destroySurface(w->backing);
  destroySurface(w->metafile);
  destroySurface(w->picture);
  *w = GwWindow{};
  w->kind = kind;
  const std::string titleText =
      utf8(title.first(static_cast<std::size_t>(std::clamp(titleLength, 0, static_cast<int>(title.size())))));
  int width = p.width;
  int height = p.height;
  int notified = 0;
  if (kind == 4) {
    // Adopted: the window is taken over as it is; its size is that of the
    // foreign window.
    w->handle = parent;
    std::array<int, 4> size{};
    GwClientSize(3, parent, false, size);
    width = size[0] + 1;
    height = size[1] + 1;
  } else {
    if ((kind == 2 || kind == 3) && p.border) {
      width += 2 * kBorder;
      height += 2 * kBorder;
    }
    if (kind == 1) {
      width += 2 * kFrame;
      height += kCaption + 2 * kFrame;
      notified = gGw.parentHandle;
    } else if (kind == 2) {
      const GwWindow* pw = window(parent);
      w->parentHandle = pw != nullptr ? pw->handle : 0;
      notified = w->parentHandle;
    } else {
      w->parentHandle = parent;
      notified = parent;
    }
    if (gSystem.create) {
      // Kind 2 lives in the window system's window of device window p.
      const int systemParent = kind == 1 ? 0 : kind == 2 ? w->parentHandle : parent;
      w->handle = gSystem.create(kind, systemParent, p, side(width), side(height), titleText);
      if (w->handle == 0) {
        // A window that cannot be made leaves a null handle: later calls
        // draw nothing.
        *w = GwWindow{};
        return;
      }
    } else {
      w->handle = gGw.nextHandle++;
    }
  }
  w->left = p.left;
  w->top = p.top;
  w->width = side(width);
  w->height = side(height);
  w->border = p.border;
  w->title = titleText;
  w->background = std::clamp(p.background, -3, 255);
  w->client = newImage(w->width, w->height);
  w->maxX = w->width - 1;
  w->maxY = w->height - 1;
  if (p.backingStore >= 0) {
    w->backing = newImage(w->width, w->height);
    w->bitmapWidth = w->width;
    w->bitmapHeight = w->height;
    fillRect(w->backing, 0, 0, w->bitmapWidth, w->bitmapHeight, gwColourValue(w->background));
    if (p.backingStore > 0) startMetafile(*w);
    startPicture(*w);
  }
  GwWindowProc(w->handle, kGwCreate, 0, 0);
  if (kind != 4) {
    if (gPaneNotice) gPaneNotice(notified, w->handle);
    if (p.hidden) {
      w->visible = false;
    } else {
      w->visible = true;
      w->zOrder = ++gGw.zCounter;
      if (gSystem.show) gSystem.show(w->handle, 1);
      showNow(*w);
    }
  }
  w->state = 0;
}

void GwMakeCurrent(int n) {
  GwWindow* w = window(n);
  if (w == nullptr) return;
  gGw.current = n;
  w->zOrder = ++gGw.zCounter;
}

void GwWindowOp(int operation, int n, int a, int b) {
  GwWindow* w = window(n);
  if (w == nullptr) return;
  switch (operation) {
    case 1:
      if (a != 0 && w->handle != 0) destroyWindow(n);
      destroySurface(w->client);
      destroySurface(w->backing);
      destroySurface(w->metafile);
      destroySurface(w->picture);
      if (gGw.current == n) gGw.current = 0;
      w->handle = 0;
      w->kind = 0;
      return;
    case 4:
      if (a != 0) {
        w->visible = true;
        w->minimised = false;
        if (gSystem.show) gSystem.show(w->handle, 1);
        showNow(*w);
      } else if (b == 1) {
        w->minimised = true;
        if (gSystem.show) gSystem.show(w->handle, 2);
      } else {
        w->visible = false;
        if (gSystem.show) gSystem.show(w->handle, 0);
      }
      break;
    case 6:
      if (a != 0) w->zOrder = ++gGw.zCounter;
      return;
    case 7:
      w->left = a;
      w->top = b;
      if (gSystem.move) gSystem.move(w->handle, a, b);
      break;
    case 8:
      setClientSize(*w, a, b);
      break;
    default:
      return;
  }
  w->state = w->state >= 10 ? 10 : 0;
}

void GwClientSize(int mode, int n, bool store, std::array<int, 4>& results) {
  results = {0, 0, 0, 0};
  if (mode == 3) {
    // A foreign handle: one of ours, else what the window system says, else
    // a pane of the screen's size.
    for (int k = 1; k <= kGwWindows; ++k) {
      const GwWindow& w = gGw.windows[static_cast<std::size_t>(k)];
      if (w.handle != 0 && w.handle == n && w.kind != 4) {
        results[0] = w.width - 1;
        results[1] = w.height - 1;
        return;
      }
    }
    int mx = kGwScreenWidth - 1;
    int my = kGwScreenHeight - 1;
    if (n != 0 && gForeignSize && !gForeignSize(n, mx, my)) {
      mx = kGwScreenWidth - 1;
      my = kGwScreenHeight - 1;
    }
    results[0] = mx;
    results[1] = my;
    return;
  }
  GwWindow* w = window(n);
  if (w == nullptr || w->handle == 0) return;
  results[0] = w->width - 1;
  results[1] = w->height - 1;
  if (store) {
    w->maxX = results[0];
    w->maxY = results[1];
  }
}

int GwWindowHandle(int n) {
  const GwWindow* w = window(n);
  return w == nullptr ? 0 : w->handle;
}

void GwDefaultFont() {
  // The default font is Courier New of cell height 15; the cache is left as
  // it is, so the first string makes its own font.
  gGw.fontExists = true;
  gGw.fontFamily = "Liberation Mono";
  gGw.fontBold = false;
  gGw.fontItalic = false;
}

void GwDeleteFont() {
  gGw.fontExists = false;
  gGw.fontNumber = gGw.fontCell = gGw.fontEscapement = -1;
  gGw.textColour = -1;
}

void GwClearWindow(int n) {
  GwWindow* w = window(n);
  if (w == nullptr || w->handle == 0) return;
  const std::uint32_t bg = gwColourValue(w->background);
  fillRect(w->client, 0, 0, w->width, w->height, bg);
  fillRect(w->backing, 0, 0, w->bitmapWidth, w->bitmapHeight, bg);
  if (w->metafile != nullptr) startMetafile(*w);
  if (w->backing != nullptr) startPicture(*w);
  if (w->state == 2 || w->state == 12) w->state -= 2;
}

void GwSetOverride(int mode, int colour) { gGw.override = mode == 2 ? colour : -1; }

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void gwSetPen(cairo_t* cr, int lineType, int pen) {
  cairo_set_line_width(cr, pen);
  // Wide pens have round ends and joins; the one-pixel pen covers its
  // end points.
  cairo_set_line_cap(cr, pen > 1 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_join(cr, pen > 1 ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
  const double unit = pen;
  switch (lineType) {
    case 3: {
      const double d[] = {unit, 2 * unit};
      cairo_set_dash(cr, d, 2, 0);
      break;
    }
    case 4: {
      const double d[] = {6 * unit, 3 * unit};
      cairo_set_dash(cr, d, 2, 0);
      break;
    }
    case 5: {
      const double d[] = {6 * unit, 2 * unit, unit, 2 * unit};
      cairo_set_dash(cr, d, 4, 0);
      break;
    }
    default:
      break;
  }
}

namespace {
// Strokes a polyline through the window positions (CX, CY) (cairo units,
// y downward) in every target of the current window.
// With BUTT the thinnest pen ends exactly at the end points, not half a
// pixel beyond them (unless the polyline is a single point).
void strokePolyline(std::span<const double> cx, std::span<const double> cy, int colour, int lineType, int pen,
                    bool butt) {
  const int n = static_cast<int>(cx.size());
  const std::uint32_t rgb = gwColourValue(gGw.override != -1 ? gGw.override : colour);
  bool point = true;
  for (std::size_t i = 1; i < cx.size(); ++i) point = point && cx[i] == cx[0] && cy[i] == cy[0];
  for (cairo_surface_t* s : targets()) {
    cairo_t* cr = contextFor(s);
    setSource(cr, rgb);
    gwSetPen(cr, lineType, pen);
    if (butt && pen == 1 && !point) cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    if (lineType == 2) {
      // A dot at the last point, as wide as the pen.
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_move_to(cr, cx[static_cast<std::size_t>(n - 1)], cy[static_cast<std::size_t>(n - 1)]);
      cairo_close_path(cr);
    } else {
      cairo_move_to(cr, cx[0], cy[0]);
      for (std::size_t i = 1; i < cx.size(); ++i) cairo_line_to(cr, cx[i], cy[i]);
    }
    cairo_stroke(cr);
    cairo_destroy(cr);
  }
}

// A pen of odd width is centred on the pixel's centre, one of even width
// on its corner, so that a straight line covers whole pixels.
double penCentre(int pen) { return pen % 2 == 1 ? 0.5 : 0.0; }
}  // namespace

void GwPolyline(std::span<const int> x, std::span<const int> y, int n, int colour, int lineType, int width) {
  n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size()), 200});
  if (n <= 0 || lineType == 0) return;
  const int pen = std::max(width, 1);
  const int maxY = currentMaxY();
  std::vector<double> cx, cy;
  for (int i = 0; i < n; ++i) {
    cx.push_back(coord(x[static_cast<std::size_t>(i)]) + penCentre(pen));
    cy.push_back(coord(maxY - y[static_cast<std::size_t>(i)]) + penCentre(pen));
  }
  strokePolyline(cx, cy, colour, lineType, pen, false);
}

void gwPolylineFine(std::span<const int> x, std::span<const int> y, std::span<const float> fx,
                    std::span<const float> fy, int n, int colour, int lineType, int width) {
  n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size()), static_cast<int>(fx.size()),
                static_cast<int>(fy.size()), 200});
  if (gGw.aliased) {
    GwPolyline(x, y, n, colour, lineType, width);
    return;
  }
  if (n <= 0 || lineType == 0) return;
  const int pen = std::max(width, 1);
  const int maxY = currentMaxY();
  auto at = [](auto span, int i) { return span[static_cast<std::size_t>(i)]; };
  // A real position r stands for pixel trunc(r) when r - 0.5 is whole.
  auto fine = [](float r, int whole) {
    const double v = static_cast<double>(r) - 0.5;
    return std::isfinite(v) ? std::clamp(v, -4.0e6, 4.0e6) : static_cast<double>(whole);
  };
  std::vector<double> cx, cy;
  for (int i = 0; i < n; ++i) {
    // Ends of a vertical or horizontal segment stay on whole pixels, so
    // that frames, grids, ticks and the stems of characters stay sharp.
    bool wholeX = false, wholeY = false;
    for (const int j : {i - 1, i + 1}) {
      if (j < 0 || j >= n) continue;
      wholeX = wholeX || at(x, j) == at(x, i);
      wholeY = wholeY || at(y, j) == at(y, i);
    }
    const double px = wholeX ? coord(at(x, i)) : fine(at(fx, i), at(x, i));
    const double py = wholeY ? coord(at(y, i)) : fine(at(fy, i), at(y, i));
    cx.push_back(px + penCentre(pen));
    cy.push_back(maxY - py + penCentre(pen));
  }
  // The stroke characters' pieces end where they end: the dot of an "i"
  // stays apart from its stem.
  strokePolyline(cx, cy, colour, lineType, pen, true);
}

namespace {
void fillArea(cairo_surface_t* s, std::uint32_t brush, std::uint32_t pen, std::span<const int> x, std::span<const int> y,
              int n, int maxY) {
  cairo_t* cr = contextFor(s);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  for (int i = 0; i < n; ++i) {
    const double px = coord(x[static_cast<std::size_t>(i)]) + 0.5;
    const double py = coord(maxY - y[static_cast<std::size_t>(i)]) + 0.5;
    if (i == 0)
      cairo_move_to(cr, px, py);
    else
      cairo_line_to(cr, px, py);
  }
  cairo_close_path(cr);
  setSource(cr, brush);
  cairo_fill_preserve(cr);
  setSource(cr, pen);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_destroy(cr);
}
}  // namespace

void GwPolygon(std::span<const int> x, std::span<const int> y, int n, int colour, int polygonState) {
  n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())});
  if (n <= 0) return;
  const int fill = gGw.override != -1 ? gGw.override : colour;
  const std::uint32_t brush = gwColourValue(fill);
  const std::uint32_t pen = polygonState == 1 ? brush : gwColourValue(0);
  const int maxY = currentMaxY();
  for (cairo_surface_t* s : targets()) fillArea(s, brush, pen, x, y, n, maxY);
}

void GwCellRow(int x, int y, std::span<const int> values, int n) {
  n = std::min({n, static_cast<int>(values.size()), kGwCellRowMax});
  if (n <= 0) return;
  // The low eight bits of each value are a palette index.
  cairo_surface_t* row = cairo_image_surface_create(CAIRO_FORMAT_RGB24, n, 1);
  cairo_surface_flush(row);
  unsigned char* data = cairo_image_surface_get_data(row);
  for (int i = 0; i < n; ++i) {
    const std::uint32_t v = gGw.table[static_cast<std::size_t>(values[static_cast<std::size_t>(i)] & 0xFF)];
    std::memcpy(data + 4 * i, &v, 4);
  }
  cairo_surface_mark_dirty(row);
  const double wx = coord(x);
  const double wy = coord(currentMaxY() - y);
  for (cairo_surface_t* s : targets()) {
    cairo_t* cr = cairo_create(s);
    cairo_set_source_surface(cr, row, wx, wy);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, wx, wy, n, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
  }
  cairo_surface_destroy(row);
}

void GwSetColours(int start, std::span<const int> triples, int n) {
  for (int i = 0; i < n; ++i) {
    const int index = start + i;
    const auto k = static_cast<std::size_t>(3 * i);
    if (index < 0 || index > 255 || k + 2 >= triples.size()) break;
    const auto r = static_cast<std::uint32_t>(triples[k] & 0xFF);
    const auto g = static_cast<std::uint32_t>(triples[k + 1] & 0xFF);
    const auto b = static_cast<std::uint32_t>(triples[k + 2] & 0xFF);
    gGw.table[static_cast<std::size_t>(index)] = (r << 16) | (g << 8) | b;
  }
}

int GwText(std::span<const int> characters, int n, const GwTextRecord& rec, int escapement, int mode) {
  n = std::min({n, static_cast<int>(characters.size()), kGwTextBuffer});
  if (n <= 0) return 0;
  // A character many times the screen's height shows nothing of itself
  // but would keep the rasteriser busy for minutes: the cell is held to
  // kGwMaxCell pixels.
  const int cell = std::min(2 * std::max(rec.height, 0), kGwMaxCell);
  if (!gGw.fontExists || rec.font != gGw.fontNumber || cell != gGw.fontCell || escapement != gGw.fontEscapement)
    makeFont(rec.font, cell, escapement);
  const std::string text = utf8(characters.first(static_cast<std::size_t>(n)));
  // Measure with a scratch context: the font's ascent and the width.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* m = cairo_create(scratch);
  selectFont(m);
  cairo_font_extents_t fe;
  cairo_font_extents(m, &fe);
  cairo_text_extents_t te;
  cairo_text_extents(m, text.c_str(), &te);
  cairo_destroy(m);
  cairo_surface_destroy(scratch);
  const int width = static_cast<int>(std::lround(te.x_advance));
  const int ascent = static_cast<int>(std::lround(fe.ascent));
  if (mode != 1) return width;
  const int colour = gGw.override != -1 ? gGw.override : rec.colour;
  if (colour != gGw.textColour) gGw.textColour = colour;
  // The top-left corner of the string's cell, as the text-out call takes it.
  // Justification moves the string back along its own baseline: a turned
  // string (an axis title up the screen) moves up or down, not sideways.
  const double alpha = static_cast<double>(escapement / 10) * std::numbers::pi / 180.0;
  const long long back = static_cast<long long>(width) * rec.justification / 1000;
  long long jx = back;
  long long jy = 0;
  if (escapement != 0) {
    jx = std::llround(static_cast<double>(back) * std::cos(alpha));
    jy = -std::llround(static_cast<double>(back) * std::sin(alpha));
  }
  int x = static_cast<int>(std::clamp<long long>(rec.x - jx, -100000000LL, 100000000LL));
  int y = static_cast<int>(std::clamp<long long>(currentMaxY() - rec.y - ascent - jy, -100000000LL, 100000000LL));
  if (escapement != 0) {
    x -= static_cast<int>(std::sin(alpha) * ascent);
    y += ascent - static_cast<int>(std::cos(alpha) * ascent);
  }
  // Cairo draws from the baseline: ascent down the rotated cell.
  const double bx = x + std::sin(alpha) * ascent;
  const double by = y + std::cos(alpha) * ascent;
  for (cairo_surface_t* s : targets()) {
    cairo_t* cr = contextFor(s);
    selectFont(cr);
    setSource(cr, gwColourValue(colour));
    cairo_move_to(cr, bx, by);
    cairo_rotate(cr, -alpha);
    cairo_show_text(cr, text.c_str());
    cairo_destroy(cr);
  }
  return width;
}

void GwArc(std::span<const int>, std::span<const int>) {}

// ---------------------------------------------------------------------------
// Graphic input
// ---------------------------------------------------------------------------

namespace {
// Dispatches the layer's own posted messages; those posted meanwhile are
// dispatched in the same round.
void dispatchPosted() {
  for (std::size_t i = 0; i < gGw.posted.size(); ++i) {
    const GwPosted m = gGw.posted[i];
    GwWindowProc(m.handle, m.message, m.wparam, m.lparam);
  }
  gGw.posted.clear();
}

// Key state of a result from the key flags of its message: bit 0 Shift,
// bit 1 Caps Lock, bit 2 Ctrl, bit 3 Alt.
int keyState(int flags) {
  return ((flags & kGwKeyShift) != 0 ? 1 : 0) | ((flags & kGwKeyCapsLock) != 0 ? 2 : 0) |
         ((flags & kGwKeyControl) != 0 ? 4 : 0) | ((flags & kGwKeyAlt) != 0 ? 8 : 0);
}

// The locator's work on one recorded event; true when it ends the wait.
class LocatorRun {
 public:
  LocatorRun(const GwLocatorRequest& rq, std::span<const int> list) : rq_(rq), list_(list) {}

  bool listed(int n) const { return n >= 1 && std::find(list_.begin(), list_.end(), n) != list_.end(); }

  bool take(const GwEvent& ev, GwLocatorResult& r) {
    GwEcho& echo = gGw.input.echo;
    const bool mouse = ev.event >= 3 && ev.event <= 5;
    // While dragging, the pointer belongs to the band's window.
    if (dragging_ ? (mouse && ev.window != echo.window) : !listed(ev.window)) return false;
    auto position = [&](int kind, int value) {
      r.kind = kind;
      r.value = value;
      r.window = ev.window;
      r.x = ev.x;
      r.y = ev.y;
      r.keys = keyState(ev.keys);
      return true;
    };
    switch (ev.event) {
      case 3:
        if (rq_.echo == 0 && rq_.waitForButton) return position(1, ev.value);
        if ((rq_.echo == 7 || rq_.echo == 8) && !dragging_) {
          echo = GwEcho{ev.window, rq_.echo, rq_.anchored ? rq_.anchorX : ev.x, rq_.anchored ? rq_.anchorY : ev.y,
                        ev.x, ev.y, false};
          toggleEcho(true);
          dragging_ = true;
        }
        return false;
      case 4:
        if (dragging_) {
          toggleEcho(false);
          dragging_ = false;
          r.x0 = echo.x0;
          r.y0 = echo.y0;
          return position(1, ev.value);
        }
        if (rq_.echo <= 0) return position(1, ev.value);
        return false;
      case 5:
        if (dragging_) {
          toggleEcho(false);
          echo.x1 = ev.x;
          echo.y1 = ev.y;
          toggleEcho(true);
          return false;
        }
        if (rq_.reportMoves) return position(5, 0);
        return false;
      case 7:
      case 9:
        r.kind = ev.event == 7 ? 2 : 3;
        r.value = ev.value;
        r.window = ev.window;
        r.keys = keyState(ev.keys);
        return true;
      case 10:
        r.kind = 4;
        r.value = ev.value;
        r.window = ev.window;
        r.keys = keyState(ev.keys);
        r.buttons = (gGw.input.leftDown ? 1 : 0) | (gGw.input.rightDown ? 2 : 0);
        return true;
      case 98:
      case 99:
        if (gGw.input.inputMode == 0) return false;
        r.kind = 13;
        r.value = ev.window;
        r.window = ev.window;
        return true;
      default:
        return false;
    }
  }

  // With the input-mode switch set, a listed window that was resized,
  // repainted without its picture or asked to close ends the wait.
  bool windowChanged(GwLocatorResult& r) const {
    if (gGw.input.inputMode == 0) return false;
    for (const int n : list_) {
      GwWindow* w = window(n);
      if (w == nullptr || w->handle == 0) continue;
      if (w->state == 1 || w->state == 2) {
        r.kind = w->state == 1 ? 11 : 12;
        w->state = 0;
      } else if (w->state >= 10) {
        r.kind = 13;
      } else {
        continue;
      }
      r.value = n;
      r.window = n;
      return true;
    }
    return false;
  }

  bool anyLeft() const {
    return std::any_of(list_.begin(), list_.end(), [](int n) {
      const GwWindow* w = window(n);
      return w != nullptr && w->handle != 0;
    });
  }

 private:
  GwLocatorRequest rq_;
  std::span<const int> list_;
  bool dragging_ = false;
};
}  // namespace

void GwLocator(const GwLocatorRequest& rq, std::span<const int> windows, int count, GwLocatorResult& result) {
  result = GwLocatorResult{};
  const std::span<const int> list = windows.first(static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(windows.size()))));
  // The cursor shows what is asked for in every listed window that has no
  // cursor of its own.
  const int cursor = rq.echo > 0 ? 1 : rq.echo == 0 ? 14 : 3;
  std::vector<int> cursors;
  for (const int n : list) {
    const GwWindow* w = window(n);
    if (w != nullptr && w->handle != 0 && w->cursor == -1) {
      GwSetCursor(n, cursor);
      cursors.push_back(n);
    }
  }
  GwInput& in = gGw.input;
  in.events.clear();
  in.recording = true;
  in.echo = GwEcho{};
  LocatorRun run(rq, list);
  bool done = false;
  for (bool first = true; !done; first = false) {
    // The first round takes what is pending; later ones wait for more.
    const bool more = gSystem.dispatch ? gSystem.dispatch(!first) : false;
    dispatchPosted();
    for (const GwEvent& ev : in.events)
      if (run.take(ev, result)) {
        done = true;
        break;
      }
    in.events.clear();
    if (!done) done = run.windowChanged(result);
    if (!done && (!more || !run.anyLeft())) {
      result = GwLocatorResult{};
      done = true;
    }
  }
  toggleEcho(false);
  in.echo = GwEcho{};
  in.recording = false;
  in.events.clear();
  for (const int n : cursors) GwSetCursor(n, -1);
}

void GwPumpEvents(int request, std::array<int, 4>& results) {
  dispatchPosted();
  const GwInput& in = gGw.input;
  results = {in.mouseX, in.mouseY, request == 1 ? in.leftDown : request == 2 ? in.rightDown : 0, in.mouseWindow};
}

void GwLocatorPoints(std::span<const float> x, std::span<const float> y, int n) {
  n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())});
  GwInput& in = gGw.input;
  in.referenceX.assign(x.begin(), x.begin() + std::max(n, 0));
  in.referenceY.clear();
  for (int i = 0; i < n; ++i) in.referenceY.push_back(-y[static_cast<std::size_t>(i)]);
}

void GwSetCursor(int n, int cursor) {
  GwWindow* w = window(n);
  if (w == nullptr) return;
  const bool shown = w->handle != 0 && static_cast<bool>(gSystem.cursor);
  if (cursor >= 0 && cursor <= 16) {
    if (w->cursor == cursor) return;
    w->cursor = cursor;
    if (shown) gSystem.cursor(w->handle, cursor);
  } else if (cursor == -1) {
    // The default is the arrow: a window that shows it already is only
    // marked default.
    if (w->cursor > 0 && shown) gSystem.cursor(w->handle, 0);
    w->cursor = -1;
  }
}

void GwScrollCmd(int request, std::span<const int> operands, int& answer) {
  answer = 0;
  if (request == 911) {
    gGw.input.inputMode = operands.empty() ? 0 : operands[0];
    return;
  }
  if (request == 912) {
    GwWindow* w = operands.empty() ? nullptr : window(operands[0]);
    if (w == nullptr || w->client == nullptr) return;
    const int dy = operands.size() > 1 ? std::clamp(operands[1], -kGwMaxSide, kGwMaxSide) : 0;
    // Scroll the client area, then keep the scrolled picture in the bitmap.
    cairo_surface_t* copy = newImage(w->width, w->height);
    cairo_t* cr = cairo_create(copy);
    setSource(cr, gwColourValue(w->background));
    cairo_paint(cr);
    cairo_set_source_surface(cr, w->client, 0, dy);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(w->client);
    w->client = copy;
    if (w->backing != nullptr) {
      cairo_t* b = cairo_create(w->backing);
      cairo_set_source_surface(b, w->client, 0, 0);
      cairo_paint(b);
      cairo_destroy(b);
      // The scrolled picture is what a new size draws again.
      startPicture(*w);
      cairo_t* p = cairo_create(w->picture);
      cairo_set_source_surface(p, w->client, 0, 0);
      cairo_paint(p);
      cairo_destroy(p);
    }
    return;
  }
  answer = 411;
}

void GwBeep() {
  ++gGw.beeps;
  if (gSystem.beep) gSystem.beep();
}

// ---------------------------------------------------------------------------
// The window procedure
// ---------------------------------------------------------------------------

int gwWindowOf(int handle) {
  if (handle == 0) return 0;
  for (int n = 1; n <= kGwWindows; ++n)
    if (gGw.windows[static_cast<std::size_t>(n)].handle == handle) return n;
  return 0;
}

int GwWindowProc(int handle, int message, long wparam, long lparam) {
  const int n = gwWindowOf(handle);
  GwWindow* w = window(n);
  GwInput& in = gGw.input;
  switch (message) {
    case kGwCreate:
      return 0;
    case kGwSize: {
      if (w == nullptr) return 0;
      const int width = static_cast<int>(lparam & 0xFFFF);
      const int height = static_cast<int>((lparam >> 16) & 0xFFFF);
      if (w->backing == nullptr) {
        w->state = w->state >= 10 ? 11 : 1;
        return 0;
      }
      if (wparam != kGwSizeRestored && wparam != kGwSizeMaximized) return 0;
      if (width == w->bitmapWidth && height == w->bitmapHeight) return 0;
      w->state = w->state >= 10 ? 11 : 1;
      if (w->picture != nullptr) {
        // The picture drawn again to fit the new size, as the driver would
        // draw it there, on a bitmap of exactly that size.
        cairo_surface_t* picture = pictureAtSize(*w, width, height);
        destroySurface(w->backing);
        w->backing = newImage(width, height);
        w->bitmapWidth = width;
        w->bitmapHeight = height;
        fillRect(w->backing, 0, 0, width, height, gwColourValue(w->background));
        cairo_t* cr = cairo_create(w->backing);
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(picture);
        return 0;
      }
      if (width > w->bitmapWidth || height > w->bitmapHeight) {
        // A bitmap of exactly the new size: the old picture in its top-left
        // part, the background where the old one does not reach.
        w->backing = regrown(w->backing, width, height, gwColourValue(w->background));
        w->bitmapWidth = width;
        w->bitmapHeight = height;
      }
      return 0;
    }
    case kGwPaint:
      if (w == nullptr || w->client == nullptr) return 0;
      if (w->backing != nullptr) {
        cairo_t* cr = cairo_create(w->client);
        cairo_set_source_surface(cr, w->backing, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
      } else {
        fillRect(w->client, 0, 0, w->width, w->height, gwColourValue(w->background));
        if (w->state == 0) w->state = 2;
        else if (w->state == 10) w->state = 12;
      }
      // A rubber band being dragged stays on the repainted picture, so that
      // inverting it once more still removes it.
      if (in.echo.shown && in.echo.window == n) invertEcho(in.echo);
      return 0;
    case kGwClose:
      if (w != nullptr && w->state < 10) {
        w->state += 10;
        post(handle, kGwCloseRequest, 98, n);
      }
      return 0;
    case kGwDestroy:
      if (w == nullptr) return 0;
      post(handle, kGwDestroyed, 99, n);
      w->handle = 0;
      return 0;
    case kGwQueryNewPalette:
    case kGwPaletteChanged:
      return gGw.palette ? 1 : 0;
    case kGwLButtonDown:
    case kGwRButtonDown: {
      const bool left = message == kGwLButtonDown;
      (left ? in.leftDown : in.rightDown) = true;
      in.event = 3;
      in.value = left ? 1 : 2;
      recordMouse(handle, n, wparam, lparam);
      recordEvent(n);
      return 0;
    }
    case kGwLButtonUp:
    case kGwRButtonUp: {
      const bool left = message == kGwLButtonUp;
      (left ? in.leftDown : in.rightDown) = false;
      in.event = 4;
      in.value = left ? 1 : 2;
      recordMouse(handle, n, wparam, lparam);
      recordEvent(n);
      return 0;
    }
    case kGwMouseMove:
      in.event = 5;
      in.value = 0;
      in.leftDown = (wparam & kGwKeyLButton) != 0;
      in.rightDown = (wparam & kGwKeyRButton) != 0;
      recordMouse(handle, n, wparam, lparam);
      recordEvent(n);
      return 0;
    case kGwChar:
      if (wparam == 22) {
        // Pasting types the clipboard's text. Headless there is no
        // clipboard.
        if (gSystem.paste) gSystem.paste(handle);
        return 0;
      }
      in.event = 7;
      in.value = static_cast<int>(wparam);
      recordEvent(n, static_cast<int>(lparam));
      return 0;
    case kGwKeyDown:
      if (wparam >= 0x70 && wparam <= 0x7F) {
        in.event = 9;
        in.value = static_cast<int>(wparam - 0x70 + 1);
        recordEvent(n, static_cast<int>(lparam));
      } else if (wparam >= 0x21 && wparam <= 0x2F) {
        in.event = 10;
        in.value = static_cast<int>(wparam);
        recordEvent(n, static_cast<int>(lparam));
      }
      return 0;
    case kGwHotKey:
      in.hotKey = static_cast<int>(wparam);
      return 0;
    case kGwCloseRequest:
    case kGwDestroyed:
      in.event = static_cast<int>(wparam);
      in.value = static_cast<int>(lparam);
      recordEvent(static_cast<int>(lparam));
      return 0;
    default:
      return 0;
  }
}

}  // namespace liskavor
