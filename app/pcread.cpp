#include "app/pcread.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/import/hdread.h"
#include "app/import/hdrecords.h"
#include "app/import/mordsc.h"
#include "app/import/rsrifb.h"
#include "app/import/rsrifm.h"
#include "app/import/rsrifo.h"
#include "app/import/wamit.h"
#include "app/pccommon.h"
#include "app/rsbody.h"
#include "app/rsfwd.h"
#include "app/rsschema.h"
#include "app/rswork.h"
#include "database/dedyn.h"
#include "database/rasett.h"
#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "database/rkrec.h"
#include "environment/mofram.h"
#include "filestore/slots.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "interface_file/rif.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr int kCommonDirectory = 1;
constexpr int kInformation = 0;
constexpr int kRefusal = 2;
constexpr int kIllegal = 5;
constexpr int kDirectoryTables = 96;
constexpr int kDirectoryFields = 288;
constexpr int kLine = 72;
constexpr std::string_view kTerminated = "The FILE READ command is terminated";

void setDirectory(int directory) {
  int status = 0;
  RSSETD(directory, status);
}

void lines(std::initializer_list<std::string_view> texts, int severity) {
  for (std::string_view t : texts) MSGPUT(t);
  MSGUSE(severity);
}

void closeFile() {
  int ierr = 0;
  CLOS73(0, ierr);
}

// One body of the file: its number, conditions and name.
struct FileBody {
  int number = 0;
  std::vector<int> conditions;
  std::vector<float> speeds;
  std::string name;
  std::string text;
};

// ---------------------------------------------------------------------------
// Undo of a failed read
// ---------------------------------------------------------------------------

// What the read may change in the common directory and the settings, kept
// from before the first change so that a failure can set it all back.
class ModelSnapshot {
 public:
  void take() {
    RAGERC("GRAVITY", gravity_);
    RAGERC("WATER DENSITY", density_);
    RAGEIC("MULTIPLE BODY", multiple_);
    RAGETC("BODY NAME", bodyName_.span());
    for (std::string_view key : kRealArrays) reals_[std::string(key)] = realArray(key);
    forward_ = intArray("FORWARD SPEED");
    RSGETD(directory_);
    setDirectory(kCommonDirectory);
    for (std::string_view table : kTables) records_[std::string(table)] = recordsOf(table);
    fwd_ = fwdRows();
    setDirectory(directory_);
  }

  void made(int directory) { directories_.push_back(directory); }

  // Sets the model back as it was when taken.
  void restore() {
    int unit = 0;
    RAGEIC("FIL DBS UNIT", unit);
    setDirectory(kCommonDirectory);
    for (int d : directories_) {
      int u = unit;
      int dir = d;
      int status = 0;
      RKDIRS(u, dir, 5, status);
      setDirectory(kCommonDirectory);
    }
    for (std::string_view table : kTables) {
      const std::set<int>& before = records_[std::string(table)];
      const int idtab = tableId(table);
      if (idtab <= 0) continue;
      for (int iarec : recordsOf(table))
        if (before.count(iarec) == 0) DEDYRD(idtab, iarec);
    }
    for (const FwdRow& r : fwd_) {
      FixedText<kLine> text(r.text.view());
      FixedText<8> sta(r.statistics.view());
      float probability = r.probability;
      int status = 0;
      RSFWDA("PUT", r.degrees, text.span(), probability, sta.span(), status);
    }
    RACHRC("GRAVITY", gravity_);
    RACHRC("WATER DENSITY", density_);
    RACHIC("MULTIPLE BODY", multiple_);
    RACHTC("BODY NAME", bodyName_.view());
    for (auto& [key, values] : reals_) {
      int status = 0;
      if (!values.empty()) RACHRA(key, static_cast<int>(values.size()), values, 1, status);
    }
    int status = 0;
    if (!forward_.empty()) RACHIA("FORWARD SPEED", static_cast<int>(forward_.size()), forward_, 1, status);
    setDirectory(directory_ > 0 ? directory_ : kCommonDirectory);
  }

 private:
  static constexpr std::array<std::string_view, 5> kTables{"SUP", "SPP", "FWD", "MAC", "MAD"};
  static constexpr std::array<std::string_view, 3> kRealArrays{"CHAR LENGTH", "LOWER FREQ", "UPPER FREQ"};

  struct FwdRow {
    float degrees = 0.0f;
    FixedText<kLine> text;
    float probability = 0.0f;
    FixedText<8> statistics;
  };

  // A table found through its key field.
  static int tableId(std::string_view table) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kKey{
        {{"SUP", "SUP.NAM"}, {"SPP", "SPP.NAM"}, {"FWD", "FWD.DIR"}, {"MAC", "MAC.NAM"}, {"MAD", "MAD.DIM"}}};
    for (const auto& [name, field] : kKey) {
      if (name != table) continue;
      int idtab = 0, idfld = 0, kind = 0, status = 0;
      RKIDFN(field, idtab, idfld, kind, status);
      return status == 0 ? idtab : -1;
    }
    return -1;
  }

  static std::set<int> recordsOf(std::string_view table) {
    std::set<int> out;
    const int idtab = tableId(table);
    if (idtab <= 0) return out;
    int iarec = -1;
    for (;;) {
      RKADAD(idtab, JALLNX, iarec);
      if (iarec == -1) break;
      out.insert(iarec);
    }
    return out;
  }

  static std::vector<FwdRow> fwdRows() {
    std::vector<FwdRow> out;
    int idtab = 0, fdir = 0, kind = 0, status = 0;
    RKIDFN("FWD.DIR", idtab, fdir, kind, status);
    if (status != 0) return out;
    int count = 0;
    RKKYCT(idtab, count);
    for (int i = 1; i <= count; ++i) {
      int iarec = JNOADR;
      RKADIX(idtab, fdir, JNONE, i, iarec);
      if (iarec == JNOADR) continue;
      int key = 0;
      RKIV1(JGET, idtab, iarec, fdir, key);
      FwdRow r;
      r.degrees = static_cast<float>(key) / 100.0f - 360.0f;
      RSFWDA("GET", r.degrees, r.text.span(), r.probability, r.statistics.span(), status);
      if (status == 0) out.push_back(r);
    }
    return out;
  }

  static std::vector<float> realArray(std::string_view key) {
    std::vector<float> v(kRsMaxDirectories);
    int count = 0, status = 0;
    RAGERA(key, static_cast<int>(v.size()), 1, count, v, status);
    v.resize(status == -1 ? 0 : static_cast<std::size_t>(std::max(count, 0)));
    return v;
  }
  static std::vector<int> intArray(std::string_view key) {
    std::vector<int> v(kRsMaxDirectories);
    int count = 0, status = 0;
    RAGEIA(key, static_cast<int>(v.size()), 1, count, v, status);
    v.resize(status == -1 ? 0 : static_cast<std::size_t>(std::max(count, 0)));
    return v;
  }

  float gravity_ = 0.0f;
  float density_ = 0.0f;
  int multiple_ = 0;
  FixedText<kRsBodyNameLength> bodyName_;
  std::map<std::string, std::vector<float>> reals_;
  std::vector<int> forward_;
  int directory_ = 0;
  std::map<std::string, std::set<int>> records_;
  std::vector<FwdRow> fwd_;
  std::vector<int> directories_;
};

// ---------------------------------------------------------------------------
// The steps of the read
// ---------------------------------------------------------------------------

// The bodies of the file in the order of their first condition record.
// False after a message when the file breaks a limit.
bool collectBodies(std::vector<FileBody>& bodies) {
  int highest = 0;
  hdCount(kHdBodyCondition, &highest);
  float speed = 0.0f;
  for (int ref = 1; ref <= highest; ++ref) {
    const HdRecord rec = hdRead(kHdBodyCondition, std::array<int, 1>{ref});
    if (!rec.found) break;
    const int number = rec.integer(HdBodyCondition::kBody);
    const int entries = rec.integer(HdBodyCondition::kEntries);
    for (int e = 0; e < entries; ++e) {
      const int w = HdBodyCondition::kFirstEntry + HdBodyCondition::kEntryWords * e;
      if (w + 2 > rec.nw) break;
      if (rec.integer(w) == HdBodyCondition::kForwardSpeedCode) speed = rec.word(w + 2);
    }
    auto it = std::find_if(bodies.begin(), bodies.end(), [&](const FileBody& b) { return b.number == number; });
    if (it == bodies.end()) {
      if (static_cast<int>(bodies.size()) >= kPcReadMaxBodies) {
        MSGPUT("Number of bodies in the Results Interface File is too large.");
        MSGPUT("Maximum number of bodies is $$$");
        MSGPTI(kPcReadMaxBodies);
        MSGPUT(kTerminated);
        MSGUSE(kRefusal);
        return false;
      }
      bodies.push_back(FileBody{number, {}, {}, {}, {}});
      it = bodies.end() - 1;
    }
    if (static_cast<int>(it->conditions.size()) >= kPcReadMaxConditions) {
      MSGPUT("Number of forward speed conditions of a body is too large.");
      MSGPUT("Maximum number of conditions per body is $$$");
      MSGPTI(kPcReadMaxConditions);
      MSGPUT(kTerminated);
      MSGUSE(kRefusal);
      return false;
    }
    it->conditions.push_back(ref);
    it->speeds.push_back(speed);
  }
  return true;
}

// The SUP names of the model (directory 1 current).
std::vector<std::string> supNames() {
  const std::vector<std::string> names = pcListNames("SUP.NAM", " ", kCommonDirectory, kRsBodyNameLength);
  return names;
}

bool tooManyDataSets() {
  MSGPUT("Number of bodies or data sets stored in the same data base");
  MSGPUT("is too large. Maximum number including common area is $$$");
  MSGPTI(kPcReadMaxDataSets);
  MSGPUT(kTerminated);
  MSGUSE(kRefusal);
  return false;
}

// Scatter diagrams larger than a diagram may hold refuse the file before
// anything is written.
bool scatterFits() {
  for (int s = 1;; ++s) {
    const HdRecord first = hdRead(kHdScatter, std::array<int, 2>{s, 1});
    if (!first.found) return true;
    if (first.integer(HdScatter::kCells) > kScatterMaxCells) {
      MSGPUT("Scatter diagram number $$$$$ of the Results Interface File has too many cells.");
      MSGPTI(s);
      MSGPUT("The limit is $$$$$");
      MSGPTI(kScatterMaxCells);
      MSGPUT(kTerminated);
      MSGUSE(kRefusal);
      return false;
    }
  }
}

// The checks that refuse a file before anything is written.
bool acceptable(std::vector<FileBody>& bodies, int& supRows) {
  int multiple = 0;
  RAGEIC("MULTIPLE BODY", multiple);
  if (multiple > 0) {
    lines({"The LISKAVOR data base may only contain one multiple body", "solution or one or several single bodies",
           kTerminated},
          kRefusal);
    return false;
  }
  const std::vector<std::string> existing = supNames();
  supRows = static_cast<int>(existing.size());
  if (supRows >= kPcReadMaxDataSets) return tooManyDataSets();
  if (supRows > 1 && bodies.size() > 1) {
    lines({"It is not allowed to store a multiple body solution", "on the same data base as one or several single bodies",
           kTerminated},
          kRefusal);
    return false;
  }
  if (supRows + static_cast<int>(bodies.size()) > kPcReadMaxDataSets) return tooManyDataSets();
  // Names and texts, so a clash is found before the first body is written.
  int n = supRows;
  std::set<std::string> taken(existing.begin(), existing.end());
  for (FileBody& b : bodies) {
    std::string name, text;
    if (hdText(kHdBodyName, b.number, name, text)) {
      name = name.substr(0, std::min<std::size_t>(name.size(), kRsBodyNameLength));
    } else {
      char number[8];
      std::snprintf(number, sizeof number, "%-4d", n);
      name = std::string("BODY") + number;
      text = std::string("Body stored in data set ") + number;
    }
    FixedText<kRsBodyNameLength> upper(name);
    ftUpper(upper.span());
    b.name = upper.str();
    b.text = text;
    ++n;
    if (!taken.insert(b.name).second) {
      MSGPUT("A body or data set named $$$$$$$$$$$$$$$$ exists already");
      MSGPTS(b.name);
      MSGPUT(kTerminated);
      MSGUSE(kRefusal);
      return false;
    }
  }
  return true;
}

// A body's new directory with its tables; false when any step failed.
// OPENED says whether the directory itself came to be, so that an undo
// removes it: a directory whose creation failed (no room on the disk for
// its pages) was never opened, and removing it would be an error of its
// own.
bool makeDirectory(int directory, std::string_view name, bool& opened) {
  opened = false;
  int unit = 0;
  RAGEIC("FIL DBS UNIT", unit);
  FixedText<80> title("Body directory: " + std::string(name));
  int mxtab = kDirectoryTables, mxfld = kDirectoryFields, msdir = 0, status = 0;
  RKDIRO(unit, directory, JNEWRW, 0, JCOMON, title.span(), mxtab, mxfld, msdir, status);
  if (status != 0) return false;
  opened = true;
  DEDIDT(status);
  if (status != 0) return false;
  DEDYDT(status);
  if (status != 0) return false;
  RSINBD(status);
  if (status != 0) return false;
  MODFUN(status);
  if (status != 0) return false;
  FixedText<6> blank;
  RKDIRU(unit, directory, 0, blank.span(), status);
  if (status != 0) return false;
  DEDCID(status);
  return status == 0;
}

}  // namespace

void pcReadOpenFile(int& status) {
  status = kPcReadDone;
  int current = 0;
  RSGETD(current);

  std::vector<FileBody> bodies;
  if (!scatterFits()) {
    closeFile();
    status = kPcReadRefused;
    return;
  }
  if (hdCount(kHdBodyCondition) > 0) {
    int supRows = 0;
    setDirectory(kCommonDirectory);
    const bool ok = collectBodies(bodies) && acceptable(bodies, supRows);
    if (!ok) {
      closeFile();
      setDirectory(current);
      status = kPcReadRefused;
      return;
    }
    setDirectory(current);
    ModelSnapshot snapshot;
    snapshot.take();

    float gravity = 0.0f, density = 0.0f, depth = 0.0f;
    const HdRecord glob = hdRead(kHdGlobalDefinitions, std::array<int, 1>{1});
    if (glob.found) {
      gravity = glob.word(HdGlobalDefinitions::kGravity);
      density = glob.word(HdGlobalDefinitions::kDensity);
      if (glob.integer(HdGlobalDefinitions::kDepthFlag) != 0) depth = glob.word(HdGlobalDefinitions::kDepth);
      RACHRC("GRAVITY", gravity);
      RACHRC("WATER DENSITY", density);
    } else {
      RAGERC("GRAVITY", gravity);
      RAGERC("WATER DENSITY", density);
    }
    if (bodies.size() > 1) RACHIC("MULTIPLE BODY", 1);

    auto fail = [&]() {
      // A write of the model that failed on the way (a full disk) is the
      // cause to name, not the file being read.
      const bool modelWriteFailed = rkcom().ioFailure != 0;
      snapshot.restore();
      closeFile();
      lines({modelWriteFailed ? "The model file was not brought up to date: the command is refused."
                              : "The Results Interface File could not be read completely.",
             "The data base is left as it was before the command.", kTerminated},
            kRefusal);
      status = kPcReadRefused;
    };

    int n = supRows;
    std::vector<int> directories;
    for (std::size_t k = 0; k < bodies.size(); ++k) {
      const FileBody& b = bodies[k];
      MSGPUT(" ");
      MSGPUT("Transferring data for body $$$$$$$$$$$$$$$$");
      MSGPTS(b.name);
      MSGPUT(" ");
      MSGUSE(kInformation);
      ++n;
      bool opened = false;
      const bool made = makeDirectory(n, b.name, opened);
      if (opened) snapshot.made(n);
      if (!made) return fail();
      directories.push_back(n);
      int st = 0;
      RSRIFB(b.name, b.text, b.number, static_cast<int>(b.conditions.size()), b.speeds, b.conditions, gravity,
             density, depth, st);
      if (st != 0) return fail();
      const int position = static_cast<int>(k) + 1;
      RSRIFM(position, position, b.conditions, b.conditions, depth, st);
      if (st != 0) return fail();
      setDirectory(kCommonDirectory);
      FixedText<kLine> date;
      UXDATE(date.span());
      RSSUPP(b.name, -1, -1, b.text, -1, n, date.view(), 0, st);
      lines({"Transfer of body data completed", " "}, kInformation);
    }
    if (bodies.size() > 1) {
      lines({"Transferring matrices for coupled bodies", " "}, kInformation);
      // A coupling matrix is named by the two bodies' positions in the
      // order the pair selections and the equation solver count them (the
      // SUP table's key order), not by their order in the file: with
      // bodies HULL and BUOY in that order the file's pair (1, 2) is stored
      // as " 2. 1", which "HULL-BUOY" selects and the solver reads as the
      // block of HULL's rows and BUOY's columns.
      const std::vector<std::string> order = rsBodyNames();
      const auto position = [&](const std::string& name) {
        return static_cast<int>(std::find(order.begin(), order.end(), name) - order.begin()) + 1;
      };
      for (std::size_t l = 0; l < bodies.size(); ++l) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
          if (i == l) continue;
          int st = 0;
          RSRIFM(position(bodies[l].name), position(bodies[i].name), bodies[l].conditions, bodies[i].conditions,
                 depth, st);
          if (st != 0) return fail();
        }
      }
    }
    setDirectory(directories.back());
    current = directories.back();
    RACHTC("BODY NAME", bodies.back().name);
    MSGPUT("Current body is now: $$$$$$$$$$$$$$$$");
    MSGPTS(bodies.back().name);
    MSGUSE(kInformation);
  }

  if (hdCount(kHdScatter) > 0) {
    lines({" ", "Transferring scatter diagrams", " "}, kInformation);
    setDirectory(kCommonDirectory);
    int st = 0;
    MORDSC(st);
    setDirectory(current);
  }
  closeFile();
}

void PCREAD(FText action, int& status) {
  status = kPcReadDone;
  const std::string_view text(action.data(), action.size());
  const std::string_view what = pcPart(text, 8, 3);
  int xs = 0;
  if (what == "Upd") {
    FixedText<kLine> prefix;
    RAGETC("FIL RIF PRFX", prefix.span());
    int s1 = 0, s2 = 0;
    XSPTXT("Prefix", prefix.trimmed(), s1);
    XSPTXT("Name", "G1", s2);
    status = (s1 == 0 && s2 == 0) ? kPcReadDone : kPcReadRefused;
    return;
  }
  if (what != "Acc") {
    MSGPUT("Callback to S/R PCREAD is illegal. Action code:");
    MSGPUT(text);
    MSGUSE(kIllegal);
    setDirectory(kCommonDirectory);
    status = kPcReadRefused;
    return;
  }
  RAGEIC("FIL DBS UNIT", rswork().databaseUnit);
  // A failure left over from before this read is no news of it.
  KaplTransferFailure earlier;
  kaplTakeTransferFailure(earlier);
  FixedText<20> format;
  FixedText<kLine> prefix;
  FixedText<kLine> name;
  XSGALT("Format", format.span(), xs);
  XSGTXT("Prefix", prefix.span(), xs);
  XSGTXT("Name", name.span(), xs);
  std::string code(format.view().substr(0, 3));
  if (code != "UIF" && code != "UIN" && code != "UIU") code = "MIT";

  int file = 0;
  int st = 0;
  if (code == "MIT") {
    // The WAMIT converter writes its scratch interface file and leaves it
    // open and current, as RSRIFO does. A conversion that failed leaves it
    // open as far as it was written: it is closed here, so that the next
    // FILE READ finds file 1 free.
    RSWAMI(prefix.view(), name.view(), file, st);
    if (st != 0) {
      int ierr = 0;
      CLOS73(1, ierr);
    }
  } else {
    RSRIFO(prefix.view(), name.view(), format.view(), file, st);
  }
  if (st != 0) {
    rsReportTransferFailure();
    setDirectory(kCommonDirectory);
    status = kPcReadRefused;
    return;
  }
  pcReadOpenFile(status);
  if (status == kPcReadRefused) rsReportTransferFailure();
}

}  // namespace liskavor
