// The printer driver: the shared picture-code interpreter on the printer
// layer's page, with the printer's own open, clears and documents.
#include "graphics/drivers/printer/drvprn.h"

#include <algorithm>
#include <string>

#include "graphics/drivers/printer/prnlayer.h"

namespace liskavor {

namespace {

// The page as the interpreter's drawing target.
class PageTarget : public RasterTarget {
 public:
  // The layer cuts the count to the shorter of x and y, so spans of unequal length are not read
  // past their ends.
  void polyline(std::span<const int> x, std::span<const int> y, const RasterAttributes& a) override {
    PrnPolyline(x, y, static_cast<int>(x.size()), a);
  }
  void polygon(std::span<const int> x, std::span<const int> y, int colour, int polygonState) override {
    PrnPolygon(x, y, static_cast<int>(x.size()), colour, polygonState);
  }
  void cellRow(int x, int y, std::span<const int> values) override {
    PrnCellRow(x, y, values, static_cast<int>(values.size()));
  }
  void setColours(int start, std::span<const int> triples, int n) override { PrnSetColours(start, triples, n); }
  // PrnText measures before it looks at the mode, so mode 1 (draw) and mode 2 (measure) both give
  // the width. With no document open it stays 0.
  int text(std::span<const int> characters, const RasterTextRecord& record, int escapement, bool draw) override {
    int width = 0;
    PrnText(characters, static_cast<int>(characters.size()), record, escapement, draw ? 1 : 2, width);
    return width;
  }
  void arc(const RasterArc&, const RasterAttributes&) override { PrnArc(); }
};

class PrinterDriver : public RasterInterpreter {
 public:
  PrinterDriver(DrvPrnState& state, PageTarget& target) : RasterInterpreter(state.raster, target, state.view), p_(state) {}

  void open(VorpDeviceState& d);
  void control(VorpDeviceState& d);

 protected:
  // The page has no device windows.
  void deviceWindow(int, int, std::span<const std::int32_t>) override {}
  // A clear of a drawn page ends its print job and starts the next.
  void clearAll() override {
    // A clear of a page that is still blank keeps the open document, so repeated clears make no
    // extra jobs.
    if (!p_.pageBlank) PrnNewDocument();
    RasterState& s = state();
    s.markerScale = -1;
    s.buffered.colour = -1;
    s.buffered.lineType = -1;
    p_.pageBlank = true;
  }
  // The last job ends when the device is released (operation 3).
  void releaseAll() override { p_.pageBlank = true; }
  // The mapping is computed only when it is marked invalid. Colour 1 is black and 0 white in the
  // table PrnOpen sets up.
  void beginPicture() override {
    if (!view().mappingValid) computeMapping();
    RasterState& s = state();
    s.lineType = 1;
    s.lineWidth = 0;
    s.colour = s.drawingMode != 0 ? 0 : 1;
  }
  // Flushing comes first because beginPicture resets the line type, width and colour.
  void updatePicture() override {
    flush();
    beginPicture();
    state().penState = 2;
  }
  // There is no colour override on paper.
  void highlight(int, int) override {}
  int eraseColour() override { return 0; }
  void drawn() override { p_.pageBlank = false; }

 private:
  DrvPrnState& p_;
};

// The order of members matters: driver keeps references to state and target, so both must be
// declared before it.
struct DrvPrnModule {
  DrvPrnState state;
  PageTarget target;
  PrinterDriver driver{state, target};
};
DrvPrnModule gPrn;

// The integer capabilities for the current colour count.
std::array<int, kPrnIntegerCapabilities> integerCapabilities(const DrvPrnState& p) {
  const int maxColour = p.raster.maxColour;
  const int two = maxColour == 1 ? 1 : 0;
  const int kind = maxColour == 1 ? 0 : (p.colourPrinter ? 2 : 1);
  return {0, 0, 10, 0, 0, 0, 0, 4, 1, 1, 1, 0, 33, 16, 1, 3, two, maxColour, kind, 2, 0, 0, 1, 4095, 1};
}

void PrinterDriver::open(VorpDeviceState& d) {
  RasterState& s = state();
  resetForOpen(1);
  s.national = d.ctl[3] & 0xFF;
  d.ctl[4] = 4;
  d.ctl[5] = 289;
  d.ctl[6] = 35;
  std::array<float, 20> reals{};
  std::array<int, 10> nameLengths{};
  std::array<std::string, 10> names;
  // Cleared first, so an option that OPTCPY leaves alone reads as 0.
  p_.options.fill(0);
  OPTCPY(p_.options, 15, reals, 0, nameLengths, names, 0);
  PrnSetParent(p_.options[13], p_.options[14]);
  // This ends a document that is still open, so a page drawn before a second open is printed
  // first. The status is nonzero when there is no default printer; the page sizes below then keep
  // their earlier values.
  const PrnOpenResult r = PrnOpen(d.ctl[16], d.ctl[15]);
  if (r.status != 0) {
    s.pending = kPrnOpenFailed;
    return;
  }
  resetForOpen(r.maxColour);
  s.national = d.ctl[3] & 0xFF;
  p_.usableMaxX = r.usableWidth - 1;
  p_.usableMaxY = r.usableHeight - 1;
  p_.usableWidthMm = r.usableWidthMm;
  p_.colourPrinter = r.maxColour2 > 0;
  p_.pageBlank = true;
  // The shorter side becomes one unit, and at least 1 to avoid dividing by zero. With usableMaxX
  // 4759, usableMaxY 6813 and a width of 200 mm, the scale is 4759 and realCap starts 1.0, 1.43,
  // and its fourth value is 0.2, the shorter side in metres.
  const float scale = static_cast<float>(std::max(std::min(p_.usableMaxX, p_.usableMaxY), 1));
  s.scaleS = s.scaleT = scale;
  s.realCap = {static_cast<float>(p_.usableMaxX) / scale,
               static_cast<float>(p_.usableMaxY) / scale,
               10000.0f,
               static_cast<float>(p_.usableWidthMm) * scale / static_cast<float>(std::max(p_.usableMaxX, 1)) / 1000.0f,
               1.0f / scale,
               0.1f};
  PrnDefaultFont();
  // Must follow PrnOpen, which blackens every entry from 2 up. Indices 0 and 1 stay white and
  // black: 255 as the highest colour loads 2 to 15, 14 triples, and 1 loads none.
  if (p_.colourPrinter) {
    const int last = std::min(r.maxColour, 15);
    std::vector<int> triples;
    for (int i = 2; i <= last; ++i)
      for (int c : kRasterDefaultColourTable[static_cast<std::size_t>(i - 2)]) triples.push_back(c);
    if (last >= 2) PrnSetColours(2, triples, last - 1);
  }
}

void PrinterDriver::control(VorpDeviceState& d) {
  RasterState& s = state();
  // The low six bits choose the operation, so 67 acts as 3.
  switch (d.ctl[0] & 0x3F) {
    case 0:
      open(d);
      return;
    case 1:
      answerCapabilities(d, integerCapabilities(p_));
      return;
    case 3:
      answerStatus(d);
      return;
    case 7:
      flush();
      return;
    case 9:
      s.pending = 0;
      if (s.picture > 0 && s.count >= 2) drawBuffer();
      return;
    case 10:
      textExtent(d, s.scaleS);
      return;
    default:
      return;
  }
}

}  // namespace

DrvPrnState& drvprncom() { return gPrn.state; }

// An open document is dropped here without being printed, unlike PrnClose. Assigning to the state
// in place keeps the driver's references valid.
void drvprnReset() {
  prnLayerReset();
  gPrn.state = DrvPrnState{};
}

// Release goes straight to the layer, where PrnClose turns a drawn page into the last job and
// discards an empty one. Unknown operations do nothing.
void DRVPRN(int operation) {
  VorpDeviceState& d = vorpdev();
  switch (operation) {
    case kDrvOutput:
      gPrn.driver.interpret(d);
      return;
    case kDrvRelease:
      PrnClose();
      return;
    case kDrvControl:
      gPrn.driver.control(d);
      return;
    default:
      return;
  }
}

void registerPrinterDriver() { vorpInstallDriver(kPrnDeviceType, DRVPRN); }

}  // namespace liskavor
