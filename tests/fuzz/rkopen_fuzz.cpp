// Fuzz target: opening a model database file.
//
// The first byte chooses the file: even, the rest of the input is the file
// itself; odd, a valid model file (two directories with tables, fields and
// data pages, made once at start) is changed at places the input names
// (each 8 bytes: a little-endian byte offset, taken modulo the file's size,
// and a word written there). The run then does what a session start and end
// do with it: open the file, open every defined directory, dump the pool
// when the first byte's second bit is set (with the deleted-area list, which
// follows addresses read from the file), write the open directories, and
// close everything.
//
// A refusal is the expected answer to a damaged file; a fatal database
// error ends the "process" through the test exit hook and counts as a
// controlled end. Anything else the sanitizers or libFuzzer catch is a
// fault.
//
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkerr.h"
#include "database/rkfile.h"
#include "database/rkpool.h"
#include "database/rktab.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "platform/recio.h"
#include "ui/zboutput.h"

namespace {

using namespace liskavor;

constexpr const char* kFile = "fuzz.mod";
std::vector<char> gValidFile;
std::FILE* gNull = nullptr;

void startSession() {
  rioReset();
  msgcomReset();
  zboutReset();
  zbOutBindStreams(gNull, gNull);
  int nstars = 5;
  int mstaru = 2;
  MESSAG(6, nstars, mstaru);
  setExitHook(throwProcessExit);
  rkcomReset();
  RKINIT(10, 4, 4, 8, 5, 6, 6, 0);
}

std::vector<char> readFile() {
  std::ifstream in(kFile, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const char* data, std::size_t size) {
  std::ofstream out(kFile, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
}

// The valid file: directory 1 with a keyed table, directory 2 with a
// variable-length table, and a few data pages made dirty and written.
void makeValidFile() {
  startSession();
  std::remove(kFile);
  int mxdir = 10;
  int status = 0;
  RKDBFO(kRkModelUnit, JNEW, kFile, mxdir, status);
  for (int id = 1; id <= 2; ++id) {
    FixedText<80> title(id == 1 ? "Directory 1 for Common Data" : "Body directory: HULL");
    int mxtab = 0, mxfld = 0, msdir = id == 1 ? 0 : 5 * 4096;
    RKDIRO(kRkModelUnit, id, JNEWRW, 0, JCOMON, title.span(), mxtab, mxfld, msdir, status);
    int idtab = 0, idfld = 0, iktab = 0;
    RKTAB(idtab, id == 1 ? "SES" : "FUN", JINIT, "table");
    RKFLD(idfld, id == 1 ? "SES.NAME" : "FUN.NAME", JCKEY, iktab, 8, JNONE, 16, "name");
    idfld = 0;
    iktab = JNONE;
    RKFLD(idfld, id == 1 ? "SES.VAL" : "FUN.VAL", id == 1 ? JDVAR : JRARV, iktab, JNONE, JNONE, JNONE, "value");
    RKDIRU(kRkModelUnit, id, 0, title.span(), status);
    // Three pages with a block each, the middle one a free block in the
    // deleted-area ring.
    for (int p = 0; p < 3; ++p) {
      std::int32_t rec = 0;
      RKIADP(kRkModelUnit, 1, 1, rec, status);
      rkPageRecord(p) = rec;
      int address = 8 * 4096 * p + 1;
      const std::int32_t index = RKAFRM(address, 1, 0);
      const std::int32_t self = p == 1 ? -address : address;
      const std::int32_t words[] = {self, p == 1 ? address : -1, p == 1 ? address : -1, 1, 64};
      for (int k = 0; k < 5; ++k) rkWord(index + k) = words[k];
      rkWord(index + 63) = self;
      rkFrame(RkCtl::CDPAG, rkFrameOf(index)) = RkFrameState::kDirty;
    }
    rkDct(RkDct::SZDIR) = 3 * 4096;
    rkDct(RkDct::IADEL) = 8 * 4096 + 1;
    rkDct(RkDct::NDDIR) = 1;
    rkDct(RkDct::SDDIR) = 64;
    rkDct(RkDct::MXDEL) = 64;
  }
  RKDBFS(0, 0, status);
  gValidFile = readFile();
  if (status != 0 || gValidFile.empty()) std::abort();
}

void session(bool dump) {
  int mxdir = 0;
  int status = 0;
  RKDBFO(kRkModelUnit, JOLD, kFile, mxdir, status);
  if (status != 0) return;
  for (int id = 1; id <= std::min(mxdir, 10); ++id) {
    FixedText<80> title;
    int dbdir = 0, szddt = 0, msdir = 0;
    RKIDTE(1, kRkModelUnit, id, title.span(), dbdir, szddt, msdir, status);
    if (status != 0) return;
    if (dbdir <= 0) continue;
    int mxtab = 0, mxfld = 0;
    RKDIRO(kRkModelUnit, id, JOLDRW, 0, JCOMON, title.span(), mxtab, mxfld, msdir, status);
  }
  if (dump) RKIDMP(20, 0);
  if (rkWord(RkCtl::CCDIR) > 0) {
    if (dump) RKIDMP(20, 7);
    int idtab = 0;
    RKTAB(idtab, "SES", JINIT, "table");
  }
  rkWriteOpenDirectories(status);
  RKDBFS(0, 0, status);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gNull = std::fopen("/dev/null", "w");
  // Messages and the walkback go to standard output; the fuzzer keeps its
  // own reports on standard error.
  if (gNull == nullptr || std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/rkopen_fuzz.XXXXXX";
  if (mkdtemp(dir.data()) == nullptr || chdir(dir.c_str()) != 0) std::abort();
  makeValidFile();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0) {
    writeFile(reinterpret_cast<const char*>(data + 1), size - 1);
  } else {
    std::vector<char> file = gValidFile;
    for (std::size_t i = 1; i + 8 <= size; i += 8) {
      std::uint32_t offset = 0;
      for (int k = 3; k >= 0; --k) offset = offset << 8 | data[i + static_cast<std::size_t>(k)];
      offset %= static_cast<std::uint32_t>(file.size() - 3);
      for (int k = 0; k < 4; ++k) file[offset + static_cast<std::size_t>(k)] = static_cast<char>(data[i + 4 + static_cast<std::size_t>(k)]);
    }
    writeFile(file.data(), file.size());
  }
  try {
    startSession();
    session((data[0] & 2) != 0);
  } catch (const ProcessExit&) {
    // A fatal database error: the controlled end of the program.
  }
  setExitHook({});
  return 0;
}
