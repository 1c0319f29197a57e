#include "app/pcread.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/import/hdcheck.h"
#include "app/import/hdpassed.h"
#include "app/import/hdread.h"
#include "app/import/hdrecords.h"
#include "app/import/mordsc.h"
#include "app/import/rsrifb.h"
#include "app/import/rsrifm.h"
#include "app/import/rsrifo.h"
#include "app/import/wamit.h"
#include "app/pccommon.h"
#include "app/pcinit.h"
#include "app/rsbody.h"
#include "app/rslstk.h"
#include "app/rsschema.h"
#include "app/rswork.h"
#include "database/dedyn.h"
#include "database/rasett.h"
#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkfile.h"
#include "database/rkid.h"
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
constexpr int kWarning = 1;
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
// The steps of the read
// ---------------------------------------------------------------------------

// A body's name in the model: the name the file gives it, upper case.
std::string modelName(std::string_view name) {
  FixedText<kRsBodyNameLength> upper(name.substr(0, std::min<std::size_t>(name.size(), kRsBodyNameLength)));
  ftUpper(upper.span());
  return upper.str();
}

// The file's body numbers, and the conditions of each, of the WBODCON
// records after condition MISSING, which the read does not reach.
std::map<int, std::vector<int>> unreadConditions(int missing) {
  std::vector<int> refs;
  int ierr = 0;
  rifFiledReferences(kHdBodyCondition, refs, ierr);
  std::map<int, std::vector<int>> unread;
  for (int ref : refs) {
    if (ref <= missing) continue;
    const HdRecord rec = hdRead(kHdBodyCondition, std::array<int, 1>{ref});
    if (rec.found) unread[rec.integer(HdBodyCondition::kBody)].push_back(ref);
  }
  return unread;
}

// Conditions are read from 1 up to the first without a WBODCON record: the
// bodies and conditions of the records after it are named, since the
// model gets none of them. At most kListed lines are listed, and as many
// conditions on each.
void sayUnread(int missing, const std::vector<FileBody>& bodies) {
  const std::map<int, std::vector<int>> unread = unreadConditions(missing);
  if (unread.empty()) return;
  constexpr std::size_t kListed = 10;
  const auto conditions = [](const std::vector<int>& refs) {
    std::string t;
    for (std::size_t k = 0; k < refs.size() && k < kListed; ++k)
      t += (k > 0 ? ", " : "") + std::to_string(refs[k]);
    return refs.size() > kListed ? t + ", ..." : t;
  };
  std::vector<std::string> listed;
  for (const auto& entry : unread) {
    const int number = entry.first;
    const std::vector<int>& refs = entry.second;
    const bool read = std::any_of(bodies.begin(), bodies.end(), [&](const FileBody& b) { return b.number == number; });
    if (read) {
      listed.push_back("condition" + std::string(refs.size() > 1 ? "s " : " ") + conditions(refs) + " of body " +
                       std::to_string(number));
      continue;
    }
    std::string name, text;
    const std::string called = hdText(kHdBodyName, number, name, text) ? " " + modelName(name) : "";
    listed.push_back("body " + std::to_string(number) + called + " (condition" + (refs.size() > 1 ? "s " : " ") +
                     conditions(refs) + ")");
  }
  MSGPUT("The Results Interface File has no WBODCON record of condition " + std::to_string(missing) + ",");
  MSGPUT("so the records of the conditions after it are not read:");
  for (std::size_t k = 0; k < listed.size() && k < kListed; ++k) MSGPUT("  " + listed[k]);
  if (listed.size() > kListed) MSGPUT("  and " + std::to_string(listed.size() - kListed) + " more bodies");
  MSGUSE(kWarning);
}

// The bodies of the file in the order of their first condition record,
// from condition 1 up to the first condition without a record (those after
// it are named). False after a message when the file breaks a limit.
bool collectBodies(std::vector<FileBody>& bodies) {
  int highest = 0;
  hdCount(kHdBodyCondition, &highest);
  for (int ref = 1; ref <= highest; ++ref) {
    const HdRecord rec = hdRead(kHdBodyCondition, std::array<int, 1>{ref});
    if (!rec.found) {
      sayUnread(ref, bodies);
      break;
    }
    const int number = rec.integer(HdBodyCondition::kBody);
    const int entries = rec.integer(HdBodyCondition::kEntries);
    // A record without a forward-speed entry is at speed 0.
    float speed = 0.0f;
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
    if (!hdText(kHdBodyName, b.number, name, text)) {
      char number[8];
      std::snprintf(number, sizeof number, "%-4d", n);
      name = std::string("BODY") + number;
      text = std::string("Body stored in data set ") + number;
    }
    b.name = modelName(name);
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
bool makeDirectory(int directory, std::string_view name) {
  int unit = 0;
  RAGEIC("FIL DBS UNIT", unit);
  FixedText<80> title("Body directory: " + std::string(name));
  int mxtab = kDirectoryTables, mxfld = kDirectoryFields, msdir = 0, status = 0;
  RKDIRO(unit, directory, JNEWRW, 0, JCOMON, title.span(), mxtab, mxfld, msdir, status);
  if (status != 0) return false;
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
  int supRows = 0;
  if (hdCount(kHdBodyCondition) > 0) {
    setDirectory(kCommonDirectory);
    // A file whose first condition has no record gives no body: the
    // model's bodies do not matter then.
    const bool ok = collectBodies(bodies) && (bodies.empty() || acceptable(bodies, supRows));
    if (!ok) {
      closeFile();
      setDirectory(current);
      status = kPcReadRefused;
      return;
    }
    setDirectory(current);
  }
  if (!bodies.empty()) {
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

    // A read that fails on the way is refused whole: the session takes
    // back everything it wrote (the bodies transferred before included) as
    // it takes back any refused command, and the model file is then as it
    // was, its length included.
    auto fail = [&]() {
      // A write of the model that failed on the way (a full disk) is the
      // cause to name, not the file being read.
      const bool modelWriteFailed = rkWriteFailed();
      setDirectory(current);
      closeFile();
      lines({modelWriteFailed ? "The model file was not brought up to date: the command is refused."
                              : "The Results Interface File could not be read completely.",
             kTerminated},
            kRefusal);
      // True only once the session has taken back what the read wrote.
      pcinitSayWhenUndone("The data base is left as it was before the command.");
      status = kPcReadRefused;
    };

    int n = supRows;
    std::vector<int> directories;
    for (std::size_t k = 0; k < bodies.size(); ++k) {
      const FileBody& b = bodies[k];
      if (rkWriteFailed()) return fail();
      MSGPUT(" ");
      MSGPUT("Transferring data for body $$$$$$$$$$$$$$$$");
      MSGPTS(b.name);
      MSGPUT(" ");
      MSGUSE(kInformation);
      ++n;
      if (!makeDirectory(n, b.name)) return fail();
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
      // A body of more transfer functions than a list holds is read whole,
      // and the user is told which of them no command can choose.
      setDirectory(n);
      rsSayUnlisted(b.name);
      setDirectory(kCommonDirectory);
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
    // The lists of wave statistics that commands offer are filled once and
    // kept: the integer 1 under their names has them filled again once the
    // command is done, so the diagrams read are offered in this session.
    int xs = 0;
    for (std::string_view list : {"WaveStat", "WaveScat"}) XSPINT(list, 1, xs);
  }
  std::vector<std::vector<int>> conditions;
  for (const FileBody& b : bodies) conditions.push_back(b.conditions);
  hdSayPassedOver(conditions);
  closeFile();
  hdFileRecordsReset();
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
  // A read that is refused leaves the session on the data set it was on:
  // nothing it did is kept, the body it works on included.
  if (what != "Acc") {
    MSGPUT("Callback to S/R PCREAD is illegal. Action code:");
    MSGPUT(text);
    MSGUSE(kIllegal);
    status = kPcReadRefused;
    return;
  }
  int current = 0;
  RSGETD(current);
  RAGEIC("FIL DBS UNIT", rswork().databaseUnit);
  // Nothing of an earlier read's file holds for this one.
  hdFileRecordsReset();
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
    setDirectory(current);
    status = kPcReadRefused;
    return;
  }
  pcReadOpenFile(status);
  if (status == kPcReadRefused) rsReportTransferFailure();
}

}  // namespace liskavor
