// Fuzz target: the plot-file drivers, fed one-command blocks of picture
// code and control calls straight through the package's dispatch.
//
// Byte 0 chooses the driver (a row of kDrivers), bytes 1-9 its integer
// options 2-10 (as signed bytes, so negative and unusual values come too).
// The rest is a run of steps: a length byte n; n from 1 on is an output
// block of (n - 1) % 126 + 1 words of four bytes each (little-endian), n = 0
// a control call whose next bytes give the sub-code (65 + byte % 10), the
// answer word and the parameter words 2-5 (one byte each, the answer as
// two bytes). The plot file goes to /dev/null; the device is released at
// the end, as a plot file is when it is closed.
//
// A new file driver joins as one more row of kDrivers. The CGM rows fix
// the encoding (option 3); the clear-text one writes its records on a
// record unit opened on /dev/null.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "graphics/drivers/cgm/drvcgm.h"
#include "graphics/drivers/hpgl/drvhp2.h"
#include "graphics/drivers/hpgl/drvhpl.h"
#include "graphics/drivers/postscript/drvpsc.h"
#include "graphics/vorp.h"
#include "platform/recio.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

struct FileDriver {
  int device;            // the device number opened
  void (*reset)();       // the driver's own state back to its start
  void (*install)();     // puts the driver into the package's table
  int option3 = 0;       // above 0: integer option 3, whatever the input says
};

const FileDriver kDrivers[] = {
    {90, liskavor::pscReset, liskavor::registerPostscriptDriver},
    {93, liskavor::hp2Reset, liskavor::registerHpglDrivers},
    {4, liskavor::hplReset, liskavor::registerHpglDrivers},
    {9, liskavor::hplReset, liskavor::registerHpglDrivers},
    {18, liskavor::hplReset, liskavor::registerHpglDrivers},
    {80, liskavor::hplReset, liskavor::registerHpglDrivers},
    {83, liskavor::hplReset, liskavor::registerHpglDrivers},
    {35, liskavor::cgmReset, liskavor::registerCgmDriver, liskavor::kCgmCharacter},
    {35, liskavor::cgmReset, liskavor::registerCgmDriver, liskavor::kCgmBinary},
    {35, liskavor::cgmReset, liskavor::registerCgmDriver, liskavor::kCgmClearText},
};

int gNull = -1;
// The record unit of the clear-text encoding.
constexpr int kNullUnit = 77;

// Reads bytes from the input, 0 once it is used up.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::int32_t word() {
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w |= static_cast<std::uint32_t>(byte()) << (8 * i);
    return static_cast<std::int32_t>(w);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gNull = liskavor::fuzzNullPlotFile();
  liskavor::RioOpenSpec request;
  request.file = "/dev/null";
  request.status = liskavor::RioStatus::Old;
  request.form = liskavor::RioForm::Formatted;
  request.access = liskavor::RioAccess::Sequential;
  int status = 0;
  liskavor::rioOpen(kNullUnit, request, status);
  if (status != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace liskavor;
  if (size < 10) return 0;
  Input in(data, size);
  const FileDriver& drv = kDrivers[in.byte() % std::size(kDrivers)];
  vorpReset();
  vorpDriversReset();
  drv.reset();
  drv.install();
  std::array<int, 10> options{gNull};
  for (std::size_t k = 1; k < options.size(); ++k) options[k] = static_cast<std::int8_t>(in.byte());
  if (drv.option3 > 0) options[2] = drv.option3;
  if (drv.option3 == kCgmClearText) options[0] = kNullUnit;
  NITOPT(options, static_cast<int>(options.size()));
  NITDEV(drv.device);
  VorpDeviceState& d = vorpdev();
  while (!vorpStopped() && !in.empty()) {
    const int n = in.byte();
    if (n == 0) {
      // Never a second open: its descriptor would come from the input.
      const int sub = 65 + in.byte() % 10;
      d.ctl[1] = in.byte() | (in.byte() << 8);
      for (std::size_t k = 2; k <= 5; ++k) d.ctl[k] = in.byte();
      DRVCTL(0, sub);
      continue;
    }
    const int words = (n - 1) % (kVorpBlockWords - 2) + 1;
    d.out[1] = words;
    for (int k = 0; k < words; ++k) d.out[static_cast<std::size_t>(2 + k)] = in.word();
    PCSEND();
  }
  if (!vorpStopped()) RLSDEV(drv.device);
  vorpReset();
  vorpDriversReset();
  return 0;
}
