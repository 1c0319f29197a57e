// The graphics package Vorp: its package state and device state, the entry
// check and error reports, pictures, picture code and the driver dispatch,
// devices and their options, and transformations, window and viewport.
//
// Everything the package draws leaves it as picture code: 32-bit words, one
// command word (class in bits 0-3) followed by its operands, handed to the
// current device's driver one command per output block.
//
// A serious or fatal error (severity 3 or 4) prints its report, clears and
// releases every device and then only records the stop: the routine in
// progress and every package routine above it return at once, and the caller
// refuses its command after seeing vorpStopped(). The next call of the
// package finds it freshly initialised.
#pragma once

#include <any>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ftext.h"

namespace liskavor {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

inline constexpr int kVorpVersion = 9408;
inline constexpr int kVorpDriverSlots = 62;
inline constexpr int kVorpDeviceSlots = 4;
inline constexpr int kVorpBlockWords = 128;
inline constexpr int kVorpControlWords = 24;
inline constexpr int kVorpIntOptions = 20;
inline constexpr int kVorpRealOptions = 20;
inline constexpr int kVorpNameOptions = 10;
inline constexpr int kVorpNameLength = 40;
inline constexpr int kVorpStackDepth = 10;
inline constexpr int kVorpMaxPicture = 268435455;
inline constexpr float kVorpTolerance = 1e-6f;

// Driver operations.
inline constexpr int kDrvOpen = 1;
inline constexpr int kDrvOutput = 2;
inline constexpr int kDrvRelease = 3;
inline constexpr int kDrvControl = 4;

// Control sub-codes.
inline constexpr int kCtlOpen = 64;
inline constexpr int kCtlDeviceData = 65;
inline constexpr int kCtlPictureState = 66;
inline constexpr int kCtlStatus = 67;
inline constexpr int kCtlSegment = 68;
inline constexpr int kCtlEndPicture = 69;
inline constexpr int kCtlUpdate = 71;
inline constexpr int kCtlTextExtent = 74;

// Picture-code words: classes and the fields of a command word.
inline constexpr int pcClass(std::int32_t w) { return w & 0xF; }
inline constexpr int pcSub(std::int32_t w) { return (w >> 4) & 0xF; }
inline constexpr std::uint32_t pcValue(std::int32_t w) { return static_cast<std::uint32_t>(w) >> 8; }
inline constexpr std::uint32_t pcNumber(std::int32_t w) { return static_cast<std::uint32_t>(w) >> 4; }
inline constexpr std::int32_t pcWord(int cls, int sub, std::uint32_t value) {
  return static_cast<std::int32_t>((value << 8) | (static_cast<std::uint32_t>(sub) << 4) | static_cast<std::uint32_t>(cls));
}
// Reals travel as their IEEE single-precision bits.
inline std::int32_t realWord(float v) { return std::bit_cast<std::int32_t>(v); }
inline float wordReal(std::int32_t w) { return std::bit_cast<float>(w); }

// ---------------------------------------------------------------------------
// The two module states
// ---------------------------------------------------------------------------

// Vorp device state: driver table, device slots, the output and control
// blocks and the options for the next open. Index k of `out` and `ctl` is
// word k of the block (out[0] status, out[1] count, out[2..] picture code;
// ctl[0] control word, ctl[1] answer, ctl[2..] parameters).
struct VorpDeviceState {
  std::array<int, 3> lineStyle{};
  std::array<int, 10> initFlags{};
  int driverSlot = 0;
  std::array<int, kVorpDeviceSlots> deviceSlot{};
  std::array<std::array<int, 5>, kVorpDeviceSlots> capability{};
  int driverCount = 0;
  std::array<int, kVorpDriverSlots> driverType{};
  int deviceNumber = -1;
  int background = -1;
  std::array<int, kVorpDeviceSlots> deviceWindow{};
  std::array<std::array<int, 8>, kVorpDeviceSlots> colourMap{};
  // Fill definitions already sent, by index (hatch and pattern).
  std::array<std::array<bool, 128>, kVorpDeviceSlots> hatchSent{};
  std::array<std::array<bool, 128>, kVorpDeviceSlots> patternSent{};
  int drawFlag = -1;
  int storeOnly = 0;
  int storeAndDraw = 0;
  int segmentBypass = 0;
  std::array<std::int32_t, kVorpBlockWords> out{};
  std::array<std::int32_t, kVorpControlWords> ctl{};
  std::array<int, kVorpIntOptions> intOpt{};
  std::array<float, kVorpRealOptions> realOpt{};
  std::array<FixedText<kVorpNameLength>, kVorpNameOptions> nameOpt{};
  std::array<int, kVorpNameOptions> nameLen{};
  std::array<int, 128> charCode{};
};

// Vorp package state.
struct VorpState {
  // Error record: number, routine, argument, severity, call, value, version.
  std::array<int, 7> err{};
  int reportUnit = 0;
  int reportMode = 0;
  int msgUnit = 12;
  int msgSwitch = 0;
  std::string msgFile;
  int currentDevice = 0;
  int picture = 0;
  int pictureReport = -1;
  int retain = 0;
  int bufferMode = 0;
  int bufferKind = 0;
  int bufferAnchor = 0;
  int libraryCount = 0;
  int bufferPicture = 0;
  int markLevel = 0;
  int markPending = 0;

  // Transformations, window and viewport.
  std::array<float, 16> ctm{};
  int trnSet = 0;
  std::array<float, 16> operand{};
  std::array<float, 16> product{};
  int trnMode = 0;
  int depth = 0;
  std::array<std::array<float, 16>, kVorpStackDepth> stack{};
  std::array<int, kVorpStackDepth> stackFlags{};
  int stackModes = 0;
  std::array<float, 16> inverse{};
  int winDim = 0;
  std::array<float, 6> winLim{0, 1, 0, 1, 0, 1};
  std::array<float, 6> win{1, 0.5f, 1, 0.5f, 1, 0.5f};
  int vpDim = 0;
  std::array<float, 6> vp{1, 0.5f, 1, 0.5f, 1, 0.5f};
  float tolerance = kVorpTolerance;
  int clip = 0;            // clipping switch (-1 on, 0 off)
  int clipUpdate = 0;      // the clip planes follow the next window change

  // Character sizes follow the window until set explicitly.
  int charSizeSet = 0;
  float charWidth = 0.0125f;
  float charHeight = 0.025f;
  int fontChanged = 0;

  // Character settings and the text working fields.
  int escapeChar = 42;
  float rotation = 0;
  float rotSin = 0;
  float rotCos = 1;
  int softChars = 0;
  int fontRequested = 0;
  int fontInUse = 0;
  std::array<float, 2> just{};
  int spacingChanged = 0;
  int justChanged = 0;
  int pieceCount = 0;
  std::array<int, 80> piece{};
  int textState = 0;
  std::array<float, 2> lineOffset{};
  std::array<float, 2> step{};
  std::array<float, 2> up{};

  // Lines, markers, colours and the point pipeline.
  std::array<float, 3> userPoint{};
  std::array<float, 4> target{};     // the line in progress (w 0: a displacement)
  std::array<float, 4> input{};      // the pipeline's input point, then transformed
  int pointMode = 0;
  int pen = 0;
  int planeFlag = 0;
  std::array<float, 4> previous{};   // the last point through the pipeline, undivided
  std::array<float, 3> clipStart{};
  std::array<float, 3> clipEnd{};
  int clipResult = 0;
  int penSent = 1;
  int lineWidth = 10;
  int movePending = 1;
  float markerSize = 0;
  int markerChanged = 1;
  int colour = 1;
  std::array<int, 4> outAttr{0, 0, 0, 1};
  float outReal = 0.5f;
  std::array<int, 2> circleAttr{1, 0};

  // Polygons and area fills.
  int fillIndex = 0;
  int fillMethodOption = 0;
  float hatchSpacing = 0.01f;
  std::array<float, 2> hatchOrigin{};
  std::vector<std::array<float, 3>> collected;  // vertices of a package fill

  // The stop of a serious or fatal error (see the top of this file).
  bool stopped = false;
  bool shuttingDown = false;
};

VorpState& vorpcom();
VorpDeviceState& vorpdev();
// Both states back to their values before the first call, the segment store
// and the core's own drivers with them. Installed drivers stay installed.
void vorpReset();

// True when the last package call ended on a serious or fatal error.
bool vorpStopped();
// The error record (number, routine, argument, severity, call, value,
// version) of the first serious or fatal error since the last take, and
// false when there was none; the record is let go either way. The report
// of the error goes to the package's report unit: a caller that refuses its
// command for the stop says from this what it was.
bool vorpTakeStop(std::array<int, 7>& record);
// The text of error NUMBER in the package's error-text table, its records
// joined by a blank; empty when the table has none.
std::string vorpErrorText(int number);

// ---------------------------------------------------------------------------
// Driver installation
// ---------------------------------------------------------------------------

using VorpDriver = std::function<void(int operation)>;
// Puts ROUTINE into the driver slot of device TYPE (replacing a stub or an
// earlier routine); an empty routine makes the slot answer as a stub again.
// Returns false when no slot has the type.
bool vorpInstallDriver(int type, VorpDriver routine);
// Every slot back to its compiled routine (stubs for the drivers that are
// not installed), and no driver keeps its record any more.
void vorpDriversReset();

// What a driver holds of the file it writes (its pages, its bounding box,
// its buffer), taken and put back whole: a plot file cut back to where it
// was taken goes on from there as if nothing had been drawn since.
struct VorpDriverKeeper {
  std::function<std::any()> save;
  std::function<void(const std::any&)> restore;
};
// The keeper of a driver whose whole record is STATE.
template <class State>
VorpDriverKeeper vorpKeeperOf(State& state) {
  return {[&state] { return std::any(state); },
          [&state](const std::any& saved) {
            if (const State* s = std::any_cast<State>(&saved)) state = *s;
          }};
}
// Gives the driver of device TYPE its keeper; false when no slot has the
// type.
bool vorpInstallDriverKeeper(int type, VorpDriverKeeper keeper);

// The package as it is with device TYPE open, and that device's driver
// record: valid when the device is open and its driver has a keeper.
struct VorpSaved {
  bool valid = false;
  int type = 0;
  VorpState state;
  VorpDeviceState device;
  std::any driver;
};
VorpSaved vorpSaveDevice(int type);
// The package back as SAVED, with the saved device open in its slot and
// its driver's record back; the other devices stay as they are now (a
// stop released them, say). False, changing nothing, when SAVED is not
// valid or that slot now holds another device.
bool vorpRestoreDevice(const VorpSaved& saved);
// Whether vorpRestoreDevice(SAVED) would put it back now: a caller that
// must change something else first (cut a file back) asks before it does.
bool vorpDeviceRestorable(const VorpSaved& saved);

// ---------------------------------------------------------------------------
// Entry check, errors, pictures
// ---------------------------------------------------------------------------

bool ENTCHK(int routine, int state);
void ERRSIG(int code, int value);
int RNGCHK(int value, int low, int high);
float RNGCHR(float value, float low, float high);
void ERRHOK(const std::array<int, 7>& record);
void ERRSHT(const std::array<int, 7>& record);
void ERRLIN(std::string_view label, int value, int digits);
void ERRLNG(const std::array<int, 7>& record, int& failed);
void ERRPUT(std::string_view text, int value, int digits);
void INITPK();
void VORP();
void SHUTDN();
void BGNPIC(int identifier);
void ENDPIC();
void PICEND();

// The built-in error texts: 127 records of 63 characters.
std::span<const std::string_view> vorpErrorTexts();
// The six-character name of routine NUMBER, empty when none.
std::string_view vorpRoutineName(int number);

// ---------------------------------------------------------------------------
// Picture code and dispatch
// ---------------------------------------------------------------------------

void PCWORD(int cls, int n);
void PCATTR(int cls, int sub, int value);
void PCOPND(int cls, int sub, std::span<const std::int32_t> operands, int m);
void PCOPND(int cls, int sub, std::span<const float> operands, int m);
void PCTEXT(int cls, int sub, std::span<const int> codes, int n);
void PCSEND();
void DRVCTL(int argument, int sub);
void DRVDSP(int operation);
void DRVTAB();
void SEGDRV(int operation);

// The segment store's state (its control path only).
struct SegStore {
  int base = 0;
  int start = 0;
  int lastUsable = 0;
  int nextFree = 0;
  int mode = 0;
  int pending = 0;
  int segMemory = 0;
  int segOffset = 0;
  int lastLength = 0;
};
SegStore& segstore();

// ---------------------------------------------------------------------------
// Devices and options
// ---------------------------------------------------------------------------

void NITOPT(std::span<const int> values, int n);
void DEVOPT(std::span<const int> integers, int ni, std::span<const float> reals, int nr,
            std::span<const std::string_view> names, int nn);
void OPTCPY(std::span<int> integers, int ni, std::span<float> reals, int nr, std::span<int> nameLengths,
            std::span<std::string> names, int nn);
int NITTTY(int type, std::string_view name);
void NITDEV(int number);
void SELDEV(int number);
void DEVCUR(int number);
void CLRDEV(int number, int mode);
void DEVCLR(int mode);
void RLSDEV(int number);
void INQDRV(int type, int& answer);
void SELDWI(int window);

// ---------------------------------------------------------------------------
// The core's own drivers
// ---------------------------------------------------------------------------

void DRVBUF(int operation);
void DRVCMD(int operation);
void DRVSTB(int operation, std::string_view code);
// Memory the buffer device packs into while a non-zero base is attached.
void drvbufAttach(std::span<std::int32_t> memory);

// ---------------------------------------------------------------------------
// Transformations, window and viewport
// ---------------------------------------------------------------------------

using Mat4 = std::array<float, 16>;  // column by column: (r, c) at 4c + r

void IDNMAT(Mat4& m);
void VECMAT(const Mat4& m, const std::array<float, 4>& p, std::array<float, 4>& q);
void MATMUL(const Mat4& a, const Mat4& b, Mat4& c);
int MATINV(Mat4& m);
void TRNUPD();
void VIEWMT(float ex, float ey, float ez, bool perspective);

void IDEN();
void TRAN(const Mat4& m);
void SAVTRN(Mat4& m);
void COMP(const Mat4& m);
void XLAT3(float tx, float ty, float tz);
void ROTAD(float angle, int axis);
void SCAL(float factor, int axis);
void AXON(float ex, float ey, float ez);
void PERS(float ex, float ey, float ez);
void MODTRN(int mode);
void BGNTRN();
void ENDTRN();
void WINDW(std::span<const float> w);
void WINDW3(std::span<const float> w);
void DATWIN(std::span<float> w);
void VPORT(std::span<const float> v);
void USRWIN(float xu, float yu, float zu, float& xw, float& yw, float& zw);
void WINUSR(int fresh, float xw, float yw, float zw, float& xu, float& yu, float& zu);
void WINNDC(float xw, float yw, float zw, float& xn, float& yn, float& zn);
void NDCWIN(float xn, float yn, float zn, float& xw, float& yw, float& zw);
void CLICTL(int on);

// ---------------------------------------------------------------------------
// Point pipeline and clipping
// ---------------------------------------------------------------------------

// Runs the input point (vorpcom().input, pointMode, pen) through the
// transformation, the clipper and out as position words.
void PIPELN();
// Clip code of a point against the window: 1/2 x below/above, 4/8 y,
// 16/32 z (not for a plane window).
int OUTCOD(const std::array<float, 3>& p);
// Clips clipStart..clipEnd; the result 0-4 goes to clipResult.
void CLIPLN();

// ---------------------------------------------------------------------------
// Lines, markers, colours and inquiries
// ---------------------------------------------------------------------------

void LINE(float x, float y, int pen);
void LINE3(float x, float y, float z, int pen);
void LINER(float dx, float dy, int pen);
void LINEXE(int routine, int relative);
void MARKER(int type);
void MSIZE(float size);
void COTIND(int index);
void COTRGB(int start, std::span<const float> red, std::span<const float> green, std::span<const float> blue, int n);
void COTHLS(int start, std::span<const float> hue, std::span<const float> light, std::span<const float> sat, int n);
void COTDEF(int start, std::span<const float> c1, std::span<const float> c2, std::span<const float> c3, int n,
            int mode);
void HLSRGB(float& c1, float& c2, float& c3);
float HLSVAL(float m1, float m2, float hue);
int COTMAP(int red, int green, int blue);
void RETAIN(int flag);
void RLSBUF(int buffer);
void DATUSR(float& x, float& y, float& z);
void DATDEV(std::span<int> integers, int ni, std::span<float> reals, int nr);
void DATATR(std::span<int> integers, int ni, std::span<float> reals, int nr);
void DATMAR(float& size);
void DATCIR(int& a, int& b);
// Header texts of plot files: 1 creator, 3 date, 4 time, 5 both; else "?".
std::string HDRTXT(int kind);
int LENTRM(std::string_view text);

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

inline constexpr float kVorpBodyWidth = 0.7f;   // the drawn part of a cell, across
inline constexpr float kVorpBodyHeight = 0.5f;  // and upwards
inline constexpr int kVorpTextPrecision = 2;
inline constexpr int kVorpPieceLength = 80;

void CHARC(std::string_view text);
void DATCXC(std::string_view text, float& width, int& lines);
void SOFCHA(int on);
void CFONT(int font);
void CSIZES(float width, float height);
void CJUST(float horizontal, float vertical);
void CESCAP(char character);
void CROTA(float angle);
void CROTAD(float angle);
void DATCHR(std::span<int> ivals, int ni, std::span<float> rvals, int nr);

// ---------------------------------------------------------------------------
// Polygons and area fills
// ---------------------------------------------------------------------------

inline constexpr int kVorpMaxVertices = 10000;
inline constexpr int kVorpMaxCrossings = 20;

void POLY(std::span<const float> x, std::span<const float> y, int n, int style);
void POLY3(std::span<const float> x, std::span<const float> y, std::span<const float> z, int n, int style);
// The fill table index of fill index I (3-10).
int fillTableIndex(int i);

}  // namespace liskavor
