// The printer layer on cairo PDF surfaces.
#include "graphics/drivers/printer/prnlayer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "platform/gwin/gwin.h"

namespace liskavor {

namespace {

constexpr std::string_view kDocumentName = "VORP Printer";
constexpr std::array<int, 3> kBlack{0, 0, 0};
constexpr std::array<int, 3> kWhite{255, 255, 255};
// Colour indices -1, -2 and -3.
constexpr std::array<std::array<int, 3>, 3> kFixedColours{{{0, 0, 0}, {255, 255, 255}, {192, 192, 192}}};

struct PrnModule {
  PrnLayerState s;
  PrnDeviceFacts facts;
  UxPrinterEntry printer;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  std::string pdf;            // the bytes of the document being drawn
  bool fontApplied = false;   // the cached font is selected in the context
  // Pixel rows not yet on the page: a fill sends thousands of rows in a
  // row, which go onto the page together as one image, in their place
  // among the other drawing (the next drawing operation puts them there).
  struct Pixel {
    int x;
    int y;
    std::uint32_t rgb;
  };
  std::vector<Pixel> rows;
  // Polylines not yet stroked: consecutive ones with the same pen are one
  // path of many pieces, stroked at once when another pen or another kind
  // of drawing comes (a hatch is hundreds of lines).
  struct Pen {
    std::array<int, 3> rgb;
    int width;
    int lineType;
    bool operator==(const Pen&) const = default;
  };
  bool stroking = false;
  Pen pen{};
  int strokePoints = 0;
  int rowsLeft = 0, rowsTop = 0, rowsRight = -1, rowsBottom = -1;
};

// The largest image of pending pixel rows, in pixels (about a ninth of A4).
constexpr long kMaxRowImage = 4'000'000;
// Pending rows at least this many pixels across both ways go onto the page
// as one image.
constexpr int kMinRowImageSide = 32;
// The most points of one pending path.
constexpr int kMaxStrokePoints = 20'000;

PrnModule gPrn;

PrnModule& prn() { return gPrn; }

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// ---- Documents -----------------------------------------------------------

void startDocument() {
  PrnModule& m = prn();
  const double points = 72.0 / m.facts.dpi;
  m.pdf.clear();
  m.surface = cairo_pdf_surface_create_for_stream(appendBytes, &m.pdf, m.facts.horzRes * points,
                                                  m.facts.vertRes * points);
  cairo_pdf_surface_set_metadata(m.surface, CAIRO_PDF_METADATA_TITLE, std::string(kDocumentName).c_str());
  m.cr = cairo_create(m.surface);
  // Everything is drawn in printer pixels.
  cairo_scale(m.cr, points, points);
  m.fontApplied = false;
  m.s.pageDrawn = false;
}

// Strokes the pending polylines.
void flushStroke() {
  PrnModule& m = prn();
  if (!m.stroking) return;
  cairo_stroke(m.cr);
  cairo_restore(m.cr);
  m.stroking = false;
}

// Puts the pending pixel rows onto the page, the last colour given to a
// pixel counting: as one image, or, for an area less than a few points
// across (which PDF viewers may drop as an image), as the runs of each
// colour filled together.
void flushRows() {
  PrnModule& m = prn();
  if (m.rows.empty()) return;
  const int w = m.rowsRight - m.rowsLeft + 1;
  const int h = m.rowsBottom - m.rowsTop + 1;
  constexpr std::uint32_t kNone = 0;  // transparent; painted pixels are opaque
  std::vector<std::uint32_t> area(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kNone);
  for (const PrnModule::Pixel& px : m.rows)
    area[static_cast<std::size_t>(px.y - m.rowsTop) * static_cast<std::size_t>(w) +
         static_cast<std::size_t>(px.x - m.rowsLeft)] = 0xFF000000u | px.rgb;
  m.rows.clear();
  cairo_t* cr = m.cr;
  cairo_save(cr);
  if (w >= kMinRowImageSide && h >= kMinRowImageSide) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    if (data != nullptr) {
      for (int y = 0; y < h; ++y)
        std::copy_n(area.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w), w,
                    reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride));
      cairo_surface_mark_dirty(image);
      cairo_set_source_surface(cr, image, m.rowsLeft, m.rowsTop);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      cairo_rectangle(cr, m.rowsLeft, m.rowsTop, w, h);
      cairo_fill(cr);
    }
    cairo_surface_destroy(image);
  } else {
    std::map<std::uint32_t, std::vector<std::array<int, 3>>> runs;  // colour: x, y, length
    for (int y = 0; y < h; ++y) {
      const std::uint32_t* row = area.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
      for (int x = 0; x < w;) {
        int end = x + 1;
        while (end < w && row[end] == row[x]) ++end;
        if (row[x] != kNone) runs[row[x]].push_back({m.rowsLeft + x, m.rowsTop + y, end - x});
        x = end;
      }
    }
    for (const auto& [rgb, list] : runs) {
      cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
      cairo_new_path(cr);
      for (const std::array<int, 3>& r : list) cairo_rectangle(cr, r[0], r[1], r[2], 1);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
  m.rowsRight = m.rowsBottom = -1;
}

// Puts whatever is pending onto the page (only one kind ever is).
void flushPending() {
  flushStroke();
  flushRows();
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void reportKept(int code, const std::string& path) {
  MSGPUT("Printing failed: lp ended with code $$$$; the picture is kept in");
  MSGPTI(code);
  MSGPUT(path);
  MSGUSE(2);
}

// Files the finished document into DIR as the next job-NNN.pdf.
void fileDocument(const std::string& dir, const std::string& pdf) {
  std::string path;
  const int fd = uxCreateNumbered(dir, "job", "pdf", path);
  const bool ok = fd >= 0 && writeAll(fd, pdf);
  if (fd >= 0 && ::close(fd) == 0 && ok) {
    prn().s.lastJob = path;
    ++prn().s.documents;
    return;
  }
  if (fd >= 0) std::remove(path.c_str());
  MSGPUT("Printing failed: no picture file could be written in");
  MSGPUT(dir);
  MSGUSE(2);
}

// Hands the finished document to the spooler through a scratch file, which
// is kept (and named) when the spooler refuses it.
void spoolDocument(const std::string& pdf) {
  PrnModule& m = prn();
  const char* tmpdir = std::getenv("TMPDIR");
  std::string path = std::string(tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp") + "/liskavor-print-XXXXXX.pdf";
  const int fd = ::mkstemps(path.data(), 4);
  const bool ok = fd >= 0 && writeAll(fd, pdf);
  if (fd < 0 || ::close(fd) != 0 || !ok) {
    if (fd >= 0) std::remove(path.c_str());
    MSGPUT("Printing failed: no scratch file for the picture could be written.");
    MSGUSE(2);
    return;
  }
  m.s.lastJob = path;
  const int code = uxSubmitPrintJob(m.printer.device, kDocumentName, path);
  if (code != 0) {
    reportKept(code, path);
    return;
  }
  ++m.s.documents;
  std::remove(path.c_str());
}

// Ends the page when something was drawn on it and ends the document: a
// document with a drawn page becomes a job, one whose page stayed empty
// leaves nothing.
void endDocument() {
  PrnModule& m = prn();
  if (m.cr == nullptr) return;
  flushPending();
  const bool drawn = m.s.pageDrawn;
  if (drawn) cairo_show_page(m.cr);
  cairo_destroy(m.cr);
  cairo_surface_finish(m.surface);
  const bool failed = cairo_surface_status(m.surface) != CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(m.surface);
  m.cr = nullptr;
  m.surface = nullptr;
  m.s.pageDrawn = false;
  std::string pdf;
  pdf.swap(m.pdf);
  if (!drawn) return;
  if (failed) {
    MSGPUT("Printing failed: the picture could not be made into a page.");
    MSGUSE(2);
    return;
  }
  if (const std::optional<std::string> dir = uxPrintFolder(m.printer.device)) fileDocument(*dir, pdf);
  else spoolDocument(pdf);
}

// ---- Colours and coordinates ---------------------------------------------

std::array<int, 3> colourOf(int index) {
  const PrnLayerState& s = prn().s;
  if (index < 0) return kFixedColours[static_cast<std::size_t>(std::min(-index, 3) - 1)];
  return s.table[static_cast<std::size_t>(std::min(index, kPrnColourTable - 1))];
}

void setSource(int index) {
  const std::array<int, 3> c = colourOf(index);
  cairo_set_source_rgb(prn().cr, c[0] / 255.0, c[1] / 255.0, c[2] / 255.0);
}

struct PagePoint {
  int x;
  int y;
};

// Lines and polygons.
PagePoint linePoint(int x, int y) {
  const PrnLayerState& s = prn().s;
  if (s.orientation == 1) return {s.height - y - s.mx, s.width - x - s.my};
  if (s.orientation == -1) return {y + s.mx, x + s.my};
  return {x + s.mx, s.height - y - s.my};
}

// Text and pixel rows: the margins swap on a turned page.
PagePoint textPoint(int x, int y) {
  const PrnLayerState& s = prn().s;
  if (s.orientation == 1) return {s.height - y - s.my, s.width - x - s.mx};
  if (s.orientation == -1) return {y + s.my, x + s.mx};
  return {x + s.mx, s.height - y - s.my};
}

// A pen of an odd number of pixels is centred on the middle of its pixels,
// one of an even number on their edges, so either covers whole pixels.
double penOffset(int width) { return width % 2 == 1 ? 0.5 : 0.0; }

int clampCount(int n, std::size_t a, std::size_t b, int cap) {
  return std::clamp(std::min({n, static_cast<int>(a), static_cast<int>(b)}), 0, cap);
}

// ---- Fonts ---------------------------------------------------------------

// The face of a font number: Courier New, Arial and Times New Roman by their
// metric twins, with bold (4-7, 12-15) and italic (8-15).
void selectFace(cairo_t* cr, int font) {
  static constexpr const char* kFamilies[] = {"Liberation Mono", "Liberation Sans", "Liberation Serif",
                                               "Liberation Serif"};
  const int f = std::clamp(font, 0, 15);
  cairo_select_font_face(cr, kFamilies[f % 4], f >= 8 ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         (f / 4) % 2 == 1 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}

// Selects the cached font, CELL pixels from the top of its ascent to the
// bottom of its descent.
void applyFont() {
  PrnModule& m = prn();
  selectFace(m.cr, m.s.fontNumber);
  constexpr double kProbe = 1000.0;
  cairo_set_font_size(m.cr, kProbe);
  cairo_font_extents_t fe;
  cairo_font_extents(m.cr, &fe);
  const double cell = fe.ascent + fe.descent;
  cairo_set_font_size(m.cr, cell > 0 ? m.s.fontCell * kProbe / cell : m.s.fontCell);
  m.fontApplied = true;
}

std::string latin1ToUtf8(std::span<const int> chars, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(chars[static_cast<std::size_t>(i)] & 0xFF);
    if (c == 0) continue;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

PrnLayerState& prnlayer() { return prn().s; }

void prnLayerReset() {
  PrnModule& m = prn();
  if (m.cr != nullptr) cairo_destroy(m.cr);
  if (m.surface != nullptr) cairo_surface_destroy(m.surface);
  m = PrnModule{};
}

void prnSetDeviceFacts(const PrnDeviceFacts& facts) { prn().facts = facts; }

void PrnSetParent(std::intptr_t parent, std::intptr_t instance) {
  PrnLayerState& s = prn().s;
  s.parent = parent;
  s.instance = instance;
  s.colourOverride = -1;
}

PrnOpenResult PrnOpen(int colourOption, int orientation) {
  PrnModule& m = prn();
  PrnLayerState& s = m.s;
  PrnOpenResult r;
  const std::optional<UxPrinterEntry> printer = uxDefaultPrinter();
  if (!printer) {
    r.status = -1;
    return r;
  }
  if (m.cr != nullptr) endDocument();
  m.printer = *printer;
  startDocument();
  s.open = true;

  const PrnDeviceFacts& f = m.facts;
  s.penUnit = std::max(1, static_cast<int>(static_cast<double>(f.horzRes) / f.horzSize / 10.0 * 1.5));
  s.orientation = 0;
  if (orientation == 1 && f.horzRes > f.vertRes) s.orientation = 1;
  if (orientation == 2 && f.vertRes > f.horzRes) s.orientation = -1;
  const bool turned = s.orientation != 0;
  s.width = turned ? f.vertRes : f.horzRes;
  s.height = turned ? f.horzRes : f.vertRes;
  s.widthMm = turned ? f.vertSize : f.horzSize;
  s.heightMm = turned ? f.horzSize : f.vertSize;
  s.mx = s.widthMm > 0 ? s.width / s.widthMm : 0;
  s.my = s.heightMm > 0 ? s.height / s.heightMm : 0;

  s.bitsPixel = std::min(f.bitsPixel, 8);
  s.planes = f.planes;
  s.colours = 1 << std::max(s.bitsPixel, 0);
  if (colourOption > 0) s.colours = colourOption + 1;
  if (colourOption == 0 && f.rasterPrinter && s.colours < kPrnColourTable) s.colours = kPrnColourTable;
  // The colour table has 256 entries: more colour indices cannot be kept.
  s.colours = std::clamp(s.colours, 2, kPrnColourTable);
  s.table.fill(kBlack);
  s.table[0] = kWhite;
  s.table[1] = kBlack;
  s.palette = colourOption >= 0 && s.colours > 2;
  s.fontNumber = s.fontCell = s.fontEscapement = s.textColour = -1;

  r.usableWidth = s.width - 2 * s.mx;
  r.usableHeight = s.height - 2 * s.my;
  r.usableWidthMm = s.widthMm - 2;
  r.maxColour = r.maxColour2 = s.colours - 1;
  return r;
}

void PrnDefaultFont() {
  // The default font is Courier New of cell height 15; like the window
  // layer's, it does not enter the font cache.
  PrnModule& m = prn();
  if (m.cr == nullptr) return;
  selectFace(m.cr, 0);
  m.fontApplied = false;
}

void PrnDeleteFont() {
  PrnLayerState& s = prn().s;
  s.fontNumber = s.fontCell = s.fontEscapement = -1;
  prn().fontApplied = false;
}

void PrnClose() {
  PrnDeleteFont();
  endDocument();
  prn().s.open = false;
}

void PrnNewDocument() {
  if (prn().cr == nullptr) return;
  endDocument();
  startDocument();
}

void PrnPolyline(std::span<const int> x, std::span<const int> y, int n, const RasterAttributes& attributes) {
  PrnModule& m = prn();
  n = clampCount(n, x.size(), y.size(), kRasterBufferPoints);
  if (m.cr == nullptr || n < 1 || attributes.lineType <= 0) return;
  // Line type 2 draws only a dot at the last point; the others need a line.
  if (attributes.lineType != 2 && n < 2) return;
  flushRows();
  const int colour = m.s.colourOverride >= 0 ? m.s.colourOverride : attributes.colour;
  const PrnModule::Pen pen{colourOf(colour), std::max(attributes.width, 1) * m.s.penUnit,
                           attributes.lineType == 2 ? 1 : attributes.lineType};
  if (m.stroking && (!(pen == m.pen) || m.strokePoints > kMaxStrokePoints)) flushStroke();
  cairo_t* cr = m.cr;
  if (!m.stroking) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_set_source_rgb(cr, pen.rgb[0] / 255.0, pen.rgb[1] / 255.0, pen.rgb[2] / 255.0);
    gwSetPen(cr, pen.lineType, pen.width);
    m.stroking = true;
    m.pen = pen;
    m.strokePoints = 0;
  }
  const double off = penOffset(pen.width);
  const int from = attributes.lineType == 2 ? n - 1 : 0;
  for (int i = from; i < n; ++i) {
    const PagePoint p = linePoint(x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)]);
    if (i == from) cairo_move_to(cr, p.x + off, p.y + off);
    cairo_line_to(cr, p.x + off, p.y + off);
  }
  m.strokePoints += n - from;
  m.s.pageDrawn = true;
}

void PrnFillArea(int brush, int pen, std::span<const int> x, std::span<const int> y, int n) {
  PrnModule& m = prn();
  n = std::clamp(std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())}), 0, 1 << 20);
  if (m.cr == nullptr || n < 2) return;
  flushPending();
  cairo_t* cr = m.cr;
  cairo_save(cr);
  cairo_new_path(cr);
  for (int i = 0; i < n; ++i)
    cairo_line_to(cr, x[static_cast<std::size_t>(i)] + 0.5, y[static_cast<std::size_t>(i)] + 0.5);
  cairo_close_path(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  setSource(brush);
  cairo_fill_preserve(cr);
  setSource(pen);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  cairo_restore(cr);
  m.s.pageDrawn = true;
}

void PrnPolygon(std::span<const int> x, std::span<const int> y, int n, int colour, int polygonState) {
  PrnModule& m = prn();
  n = clampCount(n, x.size(), y.size(), kRasterBufferPoints);
  if (m.cr == nullptr) return;
  const int fill = m.s.colourOverride >= 0 ? m.s.colourOverride : colour;
  const int outline = polygonState == 1 ? fill : 0;
  std::vector<int> px(static_cast<std::size_t>(n));
  std::vector<int> py(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < px.size(); ++i) {
    const PagePoint p = linePoint(x[i], y[i]);
    px[i] = p.x;
    py[i] = p.y;
  }
  PrnFillArea(fill, outline, px, py, n);
}

void PrnCellRow(int x, int y, std::span<const int> values, int n) {
  PrnModule& m = prn();
  n = std::clamp(std::min(n, static_cast<int>(values.size())), 0, kRasterRowPiece);
  if (m.cr == nullptr || n == 0) return;
  flushStroke();
  const PrnLayerState& s = m.s;
  // Along the page's x axis on an upright page, along its y axis on a
  // turned one: downward for orientation -1, upward for 1 (the row then
  // ends where an upright one would start), so the picture turns without
  // mirroring.
  const PagePoint p = textPoint(x, y);
  const int dx = s.orientation == 0 ? 1 : 0;
  const int dy = s.orientation == 0 ? 0 : -s.orientation;
  const PagePoint first = s.orientation == 1 ? PagePoint{p.x, p.y - 1} : p;
  const PagePoint last{first.x + dx * (n - 1), first.y + dy * (n - 1)};
  const int left = std::min(first.x, last.x), right = std::max(first.x, last.x);
  const int top = std::min(first.y, last.y), bottom = std::max(first.y, last.y);
  if (!m.rows.empty()) {
    const long w = std::max(right, m.rowsRight) - std::min(left, m.rowsLeft) + 1L;
    const long h = std::max(bottom, m.rowsBottom) - std::min(top, m.rowsTop) + 1L;
    if (w * h > kMaxRowImage) flushRows();
  }
  if (m.rows.empty()) {
    m.rowsLeft = left;
    m.rowsRight = right;
    m.rowsTop = top;
    m.rowsBottom = bottom;
  } else {
    m.rowsLeft = std::min(m.rowsLeft, left);
    m.rowsRight = std::max(m.rowsRight, right);
    m.rowsTop = std::min(m.rowsTop, top);
    m.rowsBottom = std::max(m.rowsBottom, bottom);
  }
  for (int i = 0; i < n; ++i) {
    const std::array<int, 3> c = colourOf(values[static_cast<std::size_t>(i)] & 0xFF);
    const std::uint32_t rgb = (static_cast<std::uint32_t>(c[0]) << 16) | (static_cast<std::uint32_t>(c[1]) << 8) |
                              static_cast<std::uint32_t>(c[2]);
    m.rows.push_back({first.x + dx * i, first.y + dy * i, rgb});
  }
  m.s.pageDrawn = true;
}

void PrnSetColours(int start, std::span<const int> triples, int n) {
  PrnLayerState& s = prn().s;
  n = std::clamp(std::min(n, static_cast<int>(triples.size() / 3)), 0, kPrnColourTable);
  for (int i = 0; i < n; ++i) {
    const int index = start + i;
    if (index < 0 || index >= kPrnColourTable) continue;
    std::array<int, 3> c{};
    for (std::size_t k = 0; k < 3; ++k) c[k] = triples[static_cast<std::size_t>(3 * i) + k] & 0xFF;
    if (!s.palette && s.colours <= 2) {
      // The nearest colour of a black-and-white printer.
      c = 30 * c[0] + 59 * c[1] + 11 * c[2] >= 50 * 255 ? kWhite : kBlack;
    }
    s.table[static_cast<std::size_t>(index)] = c;
  }
}

void PrnText(std::span<const int> chars, int n, const RasterTextRecord& record, int escapement, int mode, int& width) {
  PrnModule& m = prn();
  PrnLayerState& s = m.s;
  width = 0;
  n = std::clamp(std::min(n, static_cast<int>(chars.size())), 0, kRasterTextCharacters);
  if (m.cr == nullptr) return;
  const int colour = s.colourOverride >= 0 ? s.colourOverride : record.colour;
  const int cell = 2 * record.height;
  const int e = escapement + s.orientation * 900;
  if (record.font != s.fontNumber || cell != s.fontCell || e != s.fontEscapement) {
    s.fontNumber = record.font;
    s.fontCell = cell;
    s.fontEscapement = e;
    m.fontApplied = false;
  }
  if (!m.fontApplied) applyFont();
  if (mode == 1 && colour != s.textColour) s.textColour = colour;

  const std::string text = latin1ToUtf8(chars, n);
  cairo_text_extents_t te;
  cairo_text_extents(m.cr, text.c_str(), &te);
  width = static_cast<int>(std::lround(te.x_advance));
  if (mode != 1) return;

  flushPending();
  PagePoint p = textPoint(record.x, record.y);
  // Justification moves the string back along its own baseline, which the
  // page orientation and the escapement turn together.
  const int shift = width * record.justification / 1000;
  const double turn = e / 10.0 * std::numbers::pi / 180.0;
  p.x -= static_cast<int>(std::lround(shift * std::cos(turn)));
  p.y += static_cast<int>(std::lround(shift * std::sin(turn)));
  cairo_t* cr = m.cr;
  cairo_save(cr);
  setSource(colour);
  cairo_translate(cr, p.x, p.y);
  // Escapements turn counter-clockwise on the page, whose y runs down.
  cairo_rotate(cr, -e / 10.0 * std::numbers::pi / 180.0);
  cairo_move_to(cr, 0, 0);
  cairo_show_text(cr, text.c_str());
  cairo_restore(cr);
  s.pageDrawn = true;
}

void PrnArc() {}

}  // namespace liskavor
