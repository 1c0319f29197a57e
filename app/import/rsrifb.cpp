#include "app/import/rsrifb.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/import/hdread.h"
#include "app/import/hdrecords.h"
#include "app/import/rsgrnm.h"
#include "app/import/rsrif2.h"
#include "app/rsaccess.h"
#include "app/rsdirkeep.h"
#include "app/rsfwd.h"
#include "app/rsmac.h"
#include "app/rstrc.h"
#include "app/rswork.h"
#include "database/rasett.h"
#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkfile.h"
#include "database/rkfld.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "database/rkrec.h"
#include "environment/mosort.h"
#include "foundation/messag.h"
#include "interface_file/rif.h"

namespace liskavor {

namespace {

constexpr int kCommonDirectory = 1;
constexpr int kRefusal = 2;
constexpr int kLine = 72;
constexpr float kNoLowFrequency = 1.0e8f;

// How the values of one record type are laid out and named.
enum class Inner { None, Section, Point, Response, Panel };

struct ComponentType {
  std::string_view record;
  std::string_view trcType;
  Inner inner;
  int flagWord;   // 0: real values without a flag
  int firstWord;  // first value word
  int components;
};

constexpr std::array<ComponentType, 8> kTypes{{
    {kHdSectionalForce, "SECTIONAL-FORCE", Inner::Section, HdSectionalForce::kComplexFlag,
     HdSectionalForce::kFirstValue, 6},
    {kHdExcitationForce, "EXCITATION-FORCE", Inner::None, HdFirstOrderResult::kComplexFlag,
     HdFirstOrderResult::kFirstValue, 6},
    {kHdMotion, "RIGID-MOTION", Inner::None, HdFirstOrderResult::kComplexFlag, HdFirstOrderResult::kFirstValue, 6},
    {kHdHorizontalDrift, "DRIFT-FORCE", Inner::None, 0, HdHorizontalDrift::kFirstValue, 3},
    {kHdMeanDrift, "MEAN-DRIFT-FORCE", Inner::None, 0, HdMeanDrift::kFirstValue, 6},
    {kHdFluidKinematics, "SEA-SURFACE-ELEV", Inner::Point, HdFluidKinematics::kComplexFlag,
     HdFluidKinematics::kFirstValue, 4},
    {kHdGeneralResponse, "GENERAL-RESPONSE", Inner::Response, HdGeneralResponse::kComplexFlag,
     HdGeneralResponse::kValue, 1},
    {kHdPanelPressure, "PANEL-PRESSURE", Inner::Panel, HdPanelPressure::kComplexFlag, HdPanelPressure::kValue, 1},
}};

constexpr std::array<std::string_view, 3> kAxes{"x", "y", "z"};

struct Component {
  std::string name;
  std::array<std::string, 3> text;
};

std::string numbered(std::string_view prefix, int number) { return std::string(prefix) + std::to_string(number); }

// The components of one record type for the inner index's facts.
std::vector<Component> componentsOf(const ComponentType& t, int section, int point, std::string_view pointName,
                                    int response, std::string_view responseText, int panel, int part) {
  std::vector<Component> out;
  const std::string freq = "Angular Frequency (rad/s)";
  auto add = [&](std::string name, std::string line1, std::string line3) {
    out.push_back({std::move(name), {std::move(line1), freq, std::move(line3)}});
  };
  const std::string_view rec = t.record;
  for (int c = 1; c <= t.components; ++c) {
    const bool force = c <= 3;
    const std::string_view axis = kAxes[static_cast<std::size_t>((c - 1) % 3)];
    if (rec == kHdSectionalForce) {
      std::string line(force ? "Sectional force in section" : "Sectional moment in section");
      line.resize(28, ' ');
      add(numbered("SECL", section) + std::to_string(c), line + std::to_string(section), force ? "Force" : "Moment");
    } else if (rec == kHdExcitationForce) {
      add(numbered("FORCE", c),
          force ? "First order excitation force in " + std::string(axis) + "-direction"
                : "First order excitation moment about " + std::string(axis) + "-axis",
          force ? "Force" : "Moment");
    } else if (rec == kHdMotion) {
      static constexpr std::array<std::string_view, 6> kNames{"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};
      add(std::string(kNames[static_cast<std::size_t>(c - 1)]),
          force ? "Rigid body motion in " + std::string(axis) + "-direction"
                : "Rigid body motion about " + std::string(axis) + "-axis",
          force ? "Displacement" : "Angle (rad)");
    } else if (rec == kHdHorizontalDrift) {
      if (c < 3) {
        add(numbered("HDRFT", c), "Second order horisontal mean drift force in " + std::string(axis) + "-direction",
            "Force");
      } else {
        add("HDRFT6", "Second order horisontal mean drift moment about z-axis", "Moment");
      }
    } else if (rec == kHdMeanDrift) {
      add(numbered("DRIFT", c),
          force ? "Second order mean drift force in " + std::string(axis) + "-direction"
                : "Second order mean drift moment about " + std::string(axis) + "-axis",
          force ? "Force" : "Moment");
    } else if (rec == kHdFluidKinematics) {
      std::string line(c == 1 ? "Pressure calculated in point" : "Particle velocity in point");
      line.resize(31, ' ');
      line += pointName;
      add(c == 1 ? numbered("PRES", point) : numbered("PVEL", point) + std::to_string(c - 1), line,
          c == 1 ? "Pressure" : "Velocity");
    } else if (rec == kHdGeneralResponse) {
      add(numbered("GRES", response), std::string(responseText), " ");
    } else {
      std::string name = panel < 1000 ? "PS" + std::to_string(part) + "P" + std::to_string(panel)
                                      : "P" + std::to_string(part) + "P" + std::to_string(panel);
      add(std::move(name),
          "Pressure on panel " + std::to_string(panel) + " on symmetry part " + std::to_string(part), "Pressure");
    }
  }
  for (Component& c : out) c.name = std::string(ftPadded(c.name, kRsObjectNameLength));
  return out;
}

// The frequency lists of the components of one heading.
struct Lists {
  int count = 0;
  std::vector<std::array<float, kRsMaxFrequencies>> frq, rea, ima;
  int complexFlag = 0;
  explicit Lists(int n) : frq(static_cast<std::size_t>(n)), rea(static_cast<std::size_t>(n)), ima(static_cast<std::size_t>(n)) {}
};

// KNOWN holds the functions of the body's directory whose control rows
// were found or made before in this transfer: rows are not removed while
// it runs, so each is looked for once.
void storeComponent(const Component& comp, std::string_view trcType, int complexFlag, float depth, float direction,
                    float froude, Lists& lists, std::size_t c, std::set<std::string>& known, int& status) {
  status = 0;
  if (!known.contains(comp.name)) {
    // Only a missing row is made; an existing one keeps its texts.
    int idtab = 0, idfld = 0, kind = 0, st = 0;
    RKIDFN("TRC.NAM", idtab, idfld, kind, st);
    int position = 0, iarec = JNOADR;
    if (st == 0) RKKEYC(idtab, idfld, comp.name, position, iarec);
    if (st != 0 || iarec == JNOADR) {
      FixedText<16> type(trcType);
      std::array<char, 3 * kLine> text{};
      text.fill(' ');
      for (std::size_t l = 0; l < 3; ++l) ftAssign(FText(text.data() + l * kLine, kLine), comp.text[l]);
      int flag = complexFlag;
      float dep = depth;
      RSTRCA("PUT", comp.name, type.span(), RkTexts{FText(text.data(), text.size()), kLine}, flag, dep, status);
      if (status != 0) return;
    }
    known.insert(comp.name);
  }
  const int n = lists.count;
  std::vector<int> perm(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) perm[static_cast<std::size_t>(i)] = i + 1;
  MOSRT3(kSortAscending, n, std::span<float>(lists.frq[c].data(), static_cast<std::size_t>(n)),
         std::span<float>(lists.rea[c].data(), static_cast<std::size_t>(n)),
         std::span<float>(lists.ima[c].data(), static_cast<std::size_t>(n)), perm);
  RSTRDP(comp.name, direction, froude, n, lists.frq[c], lists.rea[c], lists.ima[c], status);
}

void limitMessage(std::string_view what, int limit) {
  MSGPUT(what);
  MSGPUT("The limit is $$$$$");
  MSGPTI(limit);
  MSGPUT("The FILE READ command is terminated");
  MSGUSE(kRefusal);
}

struct BodyContext {
  std::set<std::string> functions;  // control rows found or made so far
  int condition = 0;  // WBODCON reference
  float froude = 0.0f;
  float depth = 0.0f;
  float density = 1.0f;
  float gravity = 1.0f;
  float low = kNoLowFrequency;
  float high = 0.0f;
};

// The specific point of a fluid-kinematics point in the common directory;
// its name and coordinates.
void makePoint(int number, const HdRecord& point, std::string& name, std::array<float, 3>& xyz) {
  name = numbered("FKPT", number);
  for (int i = 0; i < 3; ++i) xyz[static_cast<std::size_t>(i)] = point.word(HdFluidPoint::kX + i);
  RsDirectoryKeeper keep;
  if (keep.enter(kCommonDirectory) != 0) return;
  int idtab = 0, idfld = 0, kind = 0, st = 0;
  RKIDFN("SPP.NAM", idtab, idfld, kind, st);
  int position = 0, iarec = JNOADR;
  if (st == 0) RKKEYC(idtab, idfld, ftPadded(name, kRsObjectNameLength), position, iarec);
  if (st == 0 && iarec == JNOADR) {
    int status = 0;
    RSSPPP(1, name, "Fluid kinematics reference point", xyz, status);
  }
}

// One record type for one heading of one condition. False when a
// component could not be stored.
bool transferHeading(const ComponentType& t, BodyContext& b, int body, float direction,
                     std::span<const int> refs, std::span<const float> freqs, int nrefs, int& status) {
  status = 0;
  const bool once = t.inner == Inner::None;
  for (int k = 1;; ++k) {
    if (once && k > 1) break;
    int section = 0, point = 0, panel = 0, part = 0;
    std::string pointName;
    std::array<float, 3> xyz{};
    std::array<char, kLine> responseText{};
    responseText.fill(' ');
    if (t.inner == Inner::Section) {
      const std::array<int, 2> r{body, k};
      const HdRecord s = hdRead(kHdSection, r);
      if (!s.found) break;
      section = s.integer(HdSection::kNumber);
    } else if (t.inner == Inner::Point) {
      const std::array<int, 1> r{k};
      const HdRecord p = hdRead(kHdFluidPoint, r);
      if (!p.found) break;
      point = k;
      makePoint(k, p, pointName, xyz);
    } else if (t.inner == Inner::Response) {
      if (nrefs < 1) break;
      const std::array<int, 3> r{b.condition, k, refs[0]};
      const HdRecord g = hdRead(kHdGeneralResponse, r);
      if (!g.found) break;
      RSGRNM(g.integer(HdGeneralResponse::kResultType), g.integer(HdGeneralResponse::kComponent),
             g.integer(HdGeneralResponse::kNode), g.integer(HdGeneralResponse::kPoint), responseText);
    } else if (t.inner == Inner::Panel) {
      if (nrefs < 1) break;
      const std::array<int, 3> r{b.condition, refs[0], k};
      HdRecord p = hdRead(kHdPanelPressure, r);
      if (!p.found) p = hdRead(kHdPanelPressureOld, r);
      if (!p.found) break;
      panel = p.integer(HdPanelPressure::kPanel);
      part = p.integer(HdPanelPressure::kSymmetryPart);
    }
    const std::vector<Component> comps =
        componentsOf(t, section, point, pointName, k, ftTrimmed(std::string_view(responseText.data(), kLine)), panel,
                     part);
    Lists lists(t.components);
    for (int i = 0; i < nrefs; ++i) {
      const int r = refs[static_cast<std::size_t>(i)];
      HdRecord rec;
      if (t.inner == Inner::Section) {
        rec = hdRead(t.record, std::array<int, 3>{b.condition, k, r});
      } else if (t.inner == Inner::Point) {
        rec = hdRead(t.record, std::array<int, 2>{r, k});
      } else if (t.inner == Inner::Response) {
        rec = hdRead(t.record, std::array<int, 3>{b.condition, k, r});
      } else if (t.inner == Inner::Panel) {
        // Each pressure is taken under the newer name where the file has
        // it, else under the older one, whichever named the panel.
        rec = hdRead(kHdPanelPressure, std::array<int, 3>{b.condition, r, k});
        if (!rec.found) rec = hdRead(kHdPanelPressureOld, std::array<int, 3>{b.condition, r, k});
      } else {
        rec = hdRead(t.record, std::array<int, 2>{b.condition, r});
      }
      if (!rec.found) continue;
      if (lists.count >= kRsMaxFrequencies) break;  // refs are held to this capacity already
      const float f = freqs[static_cast<std::size_t>(i)];
      b.low = std::min(b.low, f);
      b.high = std::max(b.high, f);
      const bool complex = t.flagWord > 0 && rec.word(t.flagWord) != 0.0f;
      if (complex) lists.complexFlag = 1;
      const auto n = static_cast<std::size_t>(lists.count);
      for (int c = 0; c < t.components; ++c) {
        const auto cc = static_cast<std::size_t>(c);
        lists.frq[cc][n] = f;
        if (complex) {
          lists.rea[cc][n] = rec.word(t.firstWord + 2 * c);
          lists.ima[cc][n] = rec.word(t.firstWord + 2 * c + 1);
        } else {
          lists.rea[cc][n] = rec.word(t.firstWord + c);
          lists.ima[cc][n] = 0.0f;
        }
      }
      ++lists.count;
    }
    if (lists.count > 0) {
      for (std::size_t c = 0; c < comps.size(); ++c) {
        storeComponent(comps[c], t.trcType, lists.complexFlag, b.depth, direction, b.froude, lists, c, b.functions,
                       status);
        if (status != 0) return false;
      }
      if (t.inner == Inner::Point && xyz[2] >= 0.0f) {
        // The pressure at a point on or above the mean free surface gives
        // the sea-surface elevation there.
        Component elev{ftPadded(numbered("ELEV", point), kRsObjectNameLength),
                       {"Sea surface elevation in point " + pointName, "Angular Frequency (rad/s)", "Elevation"}};
        Lists e(1);
        e.count = lists.count;
        e.frq[0] = lists.frq[0];
        const float scale = b.density * b.gravity;
        for (int i = 0; i < lists.count; ++i) {
          e.rea[0][static_cast<std::size_t>(i)] = lists.rea[0][static_cast<std::size_t>(i)] / scale;
          e.ima[0][static_cast<std::size_t>(i)] = lists.ima[0][static_cast<std::size_t>(i)] / scale;
        }
        storeComponent(elev, "SEA-SURFACE-ELEV", lists.complexFlag, b.depth, direction, b.froude, e, 0, b.functions,
                       status);
        if (status != 0) return false;
      }
    }
  }
  return true;
}


// The first-order result references of the file (those of two entries),
// read once per body rather than once per heading and record type.
struct FirstOrderReference {
  int ref = 0;
  std::array<float, HdResultReference::kFirstOrderWords> words{};
  int integer(int k) const { return hdInt(words[static_cast<std::size_t>(k - 1)]); }
};

// The result-reference records of the file, read once for the heading
// list and the first-order references of a body: those found and one the
// toolkit could not read, in reference order, each with its reference.
// The references are those the pointer table holds, found in one pass
// over it: the references may be sparse, and what is looked up and kept
// follows the records, not the highest reference. STOP: the reading ends
// after a record the toolkit could not read, where the heading scan ends.
struct ResultReferences {
  std::vector<HdRecord> records;
  std::vector<int> refs;  // the reference of records[i]
};

ResultReferences readResultReferences(bool stop) {
  ResultReferences all;
  std::vector<int> filed;
  int ierr = 0;
  rifFiledReferences(kHdResultReference, filed, ierr);
  if (ierr != 0) return all;
  for (const int r : filed) {
    HdRecord rec = hdRead(kHdResultReference, std::array<int, 1>{r});
    if (!rec.found && rec.status >= 0) continue;
    const bool failed = rec.status < 0;
    all.records.push_back(std::move(rec));
    all.refs.push_back(r);
    if (stop && failed) break;
  }
  return all;
}

std::vector<FirstOrderReference> firstOrderReferences(const ResultReferences& all) {
  std::vector<FirstOrderReference> out;
  for (std::size_t i = 0; i < all.records.size(); ++i) {
    const HdRecord& rec = all.records[i];
    if (!rec.found) continue;
    if (rec.integer(HdResultReference::kOrder) != 1 || rec.integer(HdResultReference::kEntries) != 2) continue;
    FirstOrderReference f;
    f.ref = all.refs[i];
    for (int k = 1; k <= HdResultReference::kFirstOrderWords; ++k)
      f.words[static_cast<std::size_t>(k - 1)] = rec.word(k);
    out.push_back(f);
  }
  return out;
}

// RSWDRL over records read before.
void listIds(const ResultReferences& all, std::string_view mode, int capacity, int& count, std::span<int> ids,
             std::span<float> values, int& status) {
  count = 0;
  status = 0;
  const int code = mode == "FREQ" ? HdResultReference::kFrequencyCode : HdResultReference::kDirectionCode;
  const int cap = std::min<int>({capacity, static_cast<int>(ids.size()), static_cast<int>(values.size())});
  for (const HdRecord& rec : all.records) {
    if (rec.status < 0) {
      status = rec.status;
      return;
    }
    // Second-order references have entries of five words; their
    // directions are pairs and are no headings of first-order results.
    if (!rec.found || rec.integer(HdResultReference::kOrder) != 1) continue;
    const int m = rec.integer(HdResultReference::kEntries);
    for (int e = 0; e < m; ++e) {
      const int w = HdResultReference::kFirstEntry + HdResultReference::kFirstOrderEntryWords * e;
      if (w + 2 > rec.nw) break;
      if (rec.integer(w) != code) continue;
      const int id = rec.integer(w + 1);
      bool known = false;
      for (int i = 0; i < count; ++i) known = known || ids[static_cast<std::size_t>(i)] == id;
      if (!known) {
        if (count >= cap) {
          status = 1;
          return;
        }
        ids[static_cast<std::size_t>(count)] = id;
        values[static_cast<std::size_t>(count)] = rec.word(w + 2);
        ++count;
      }
      break;
    }
  }
}

// The entry of code CODE of a first-order reference and its other entry
// (first words); false when neither entry has that code.
bool entriesOf(const FirstOrderReference& rec, int code, int& mine, int& theirs) {
  const int e1 = HdResultReference::kFirstEntry;
  const int e2 = e1 + HdResultReference::kFirstOrderEntryWords;
  if (rec.integer(e1) == code) {
    mine = e1;
    theirs = e2;
  } else if (rec.integer(e2) == code) {
    mine = e2;
    theirs = e1;
  } else {
    return false;
  }
  return true;
}

int codeOf(std::string_view mode) {
  return mode == "FREQ" ? HdResultReference::kFrequencyCode : HdResultReference::kDirectionCode;
}

// RSWDRX over the references of ALL at POSITIONS (in their order), read
// before. FAILED (when given) gets the reference that ends the scan with
// status -1.
void scanReferences(const std::vector<FirstOrderReference>& all, std::span<const std::size_t> positions,
                    std::string_view mode, int id, int& count, std::span<int> refs, std::span<float> values,
                    int& status, int* failed = nullptr) {
  count = 0;
  status = 0;
  const int code = codeOf(mode);
  const int other = code == HdResultReference::kDirectionCode ? HdResultReference::kFrequencyCode
                                                                : HdResultReference::kDirectionCode;
  const int cap = std::min<int>({kRsMaxFrequencies, static_cast<int>(refs.size()), static_cast<int>(values.size())});
  for (const std::size_t at : positions) {
    const FirstOrderReference& rec = all[at];
    int mine = 0;
    int theirs = 0;
    if (!entriesOf(rec, code, mine, theirs)) continue;
    if (rec.integer(mine + 1) != id) continue;
    if (rec.integer(theirs) != other) {
      status = -1;
      if (failed != nullptr) *failed = rec.ref;
      return;
    }
    if (count >= cap) {
      status = 1;
      return;
    }
    refs[static_cast<std::size_t>(count)] = rec.ref;
    values[static_cast<std::size_t>(count)] = rec.words[static_cast<std::size_t>(theirs + 1)];
    ++count;
  }
}

// The positions in ALL of the references of each identifying number of
// MODE, in their order: the references a scan of ALL for that number
// looks at, found once for every heading of a body.
std::map<int, std::vector<std::size_t>> referencesById(const std::vector<FirstOrderReference>& all,
                                                       std::string_view mode) {
  std::map<int, std::vector<std::size_t>> byId;
  for (std::size_t at = 0; at < all.size(); ++at) {
    int mine = 0;
    int theirs = 0;
    if (entriesOf(all[at], codeOf(mode), mine, theirs)) byId[all[at].integer(mine + 1)].push_back(at);
  }
  return byId;
}

}  // namespace

std::vector<RsHeading> rsHeadings(int& status) {
  std::vector<RsHeading> headings;
  std::array<int, kRsMaxDirections> ids{};
  std::array<float, kRsMaxDirections> values{};
  int count = 0;
  // A read error ends the list before the references are used.
  const ResultReferences all = readResultReferences(true);
  listIds(all, "HEAD", kRsMaxDirections, count, ids, values, status);
  if (status != 0) return headings;
  std::array<int, kRsMaxDirections> order{};
  RSSRTV(values, count, order);
  const std::vector<FirstOrderReference> references = firstOrderReferences(all);
  const std::map<int, std::vector<std::size_t>> byId = referencesById(references, "HEAD");
  std::array<int, kRsMaxFrequencies> refs{};
  std::array<float, kRsMaxFrequencies> freqs{};
  for (int i = 0; i < count; ++i) {
    const auto o = static_cast<std::size_t>(order[static_cast<std::size_t>(i)] - 1);
    RsHeading h;
    h.id = ids[o];
    h.degrees = values[o] * kHdRadToDeg;
    const auto of = byId.find(h.id);
    const std::span<const std::size_t> positions =
        of == byId.end() ? std::span<const std::size_t>() : std::span<const std::size_t>(of->second);
    int n = 0;
    scanReferences(references, positions, "HEAD", h.id, n, refs, freqs, h.status, &h.failed);
    h.refs.assign(refs.begin(), refs.begin() + n);
    h.freqs.assign(freqs.begin(), freqs.begin() + n);
    headings.push_back(std::move(h));
  }
  return headings;
}

void RSSRTV(std::span<const float> values, int count, std::span<int> index) {
  const int n = std::clamp(count, 0, static_cast<int>(std::min(values.size(), index.size())));
  std::vector<float> v(values.begin(), values.begin() + n);
  for (int i = 0; i < n; ++i) index[static_cast<std::size_t>(i)] = i + 1;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      const auto ii = static_cast<std::size_t>(i);
      const auto jj = static_cast<std::size_t>(j);
      if (v[jj] <= v[ii]) {
        std::swap(v[ii], v[jj]);
        std::swap(index[ii], index[jj]);
      }
    }
  }
}

void RSWDRL(std::string_view mode, int capacity, int& count, std::span<int> ids, std::span<float> values,
            int& status) {
  listIds(readResultReferences(true), mode, capacity, count, ids, values, status);
}

void RSWDRX(std::string_view mode, int id, int& count, std::span<int> refs, std::span<float> values, int& status) {
  const std::vector<FirstOrderReference> all = firstOrderReferences(readResultReferences(false));
  std::vector<std::size_t> positions(all.size());
  for (std::size_t at = 0; at < all.size(); ++at) positions[at] = at;
  scanReferences(all, positions, mode, id, count, refs, values, status);
}

void RSRIFB(std::string_view name, std::string_view text, int body, int ncond, std::span<const float> speeds,
            std::span<const int> conditions, float gravity, float density, float depth, int& status) {
  status = kRifbDone;
  int directory = 0;
  RSGETD(directory);
  ncond = std::clamp(ncond, 0, static_cast<int>(std::min(speeds.size(), conditions.size())));
  if (ncond < 1) return;

  // Body parameters of the first condition.
  std::array<float, 31> par{};
  par[0] = static_cast<float>(body);
  par[1] = 1.0f;
  const HdRecord wbody = hdRead(kHdBody, std::array<int, 1>{conditions[0]});
  if (wbody.found) {
    for (int i = 0; i < HdBody::kParameters; ++i)
      par[static_cast<std::size_t>(i + 1)] = wbody.word(HdBody::kFirstParameter + i);
  }
  const float cleng = par[1];
  int st = 0;
  RACHRA("CHAR LENGTH", 1, std::span<const float>(&par[1], 1), directory, st);
  const int forward = (ncond == 1 && speeds[0] == 0.0f) ? -1 : ncond;
  RACHIA("FORWARD SPEED", 1, std::span<const int>(&forward, 1), directory, st);

  // The body row.
  {
    int idtab = 0, fnam = 0, ftxt = 0, fdat = 0, ftex = 0, fpnm = 0, fpar = 0, kind = 0;
    RKIDFN("BOD.NAM", idtab, fnam, kind, st);
    RKIDFN("BOD.TXT", idtab, ftxt, kind, st);
    RKIDFN("BOD.DAT", idtab, fdat, kind, st);
    RKIDFN("BOD.TEX", idtab, ftex, kind, st);
    RKIDFN("BOD.PNM", idtab, fpnm, kind, st);
    RKIDFN("BOD.PAR", idtab, fpar, kind, st);
    const std::vector<std::string> dates = hdLines(kHdDate, 1, kHdDateLinesKept);
    std::vector<std::string> texts = hdLines(kHdText, 1, kHdTextLinesRead);
    if (texts.size() > static_cast<std::size_t>(kHdTextLinesKept)) texts.resize(kHdTextLinesKept);
    int iarec = JNOADR;
    RKRECN(idtab, iarec, st);
    if (st == 0 && iarec != JNOADR) {
      FixedText<kRsBodyNameLength> key(name);
      FixedText<kLine> txt(text);
      int nchr = kRsBodyNameLength;
      RKCV1(JPUT, idtab, iarec, fnam, key.span(), nchr);
      nchr = kLine;
      RKCV1(JPUT, idtab, iarec, ftxt, txt.span(), nchr);
      auto putLines = [&](int fld, const std::vector<std::string>& lines) {
        if (lines.empty()) return;
        std::string block;
        for (const std::string& l : lines) block += ftPadded(l, kLine);
        int nval = static_cast<int>(lines.size());
        int nc = kLine;
        RKCA1(JPUT, idtab, iarec, fld, RkTexts{FText(block.data(), block.size()), kLine}, nval, nval, nc);
      };
      putLines(fdat, dates);
      putLines(ftex, texts);
      std::vector<std::string> names(kHdBodyParameterNames.begin(), kHdBodyParameterNames.end());
      putLines(fpnm, names);
      int nval = static_cast<int>(par.size());
      RKRA1(JPUT, idtab, iarec, fpar, par, nval, nval);
    }
  }

  // Wave directions, and the references of each, read once for every
  // record type and condition below.
  const std::vector<RsHeading> headings = rsHeadings(st);
  if (st == 1) {
    limitMessage("Too many wave directions in the Results Interface File.", kRsMaxDirections);
    status = kRifbFailed;
    return;
  }
  if (st != 0) {
    // The toolkit has reported the record it could not read.
    status = kRifbFailed;
    return;
  }
  for (const RsHeading& h : headings) {
    FixedText<kLine> blank;
    FixedText<8> none("NONE");
    float probability = 0.0f;
    RSFWDA("PUT", h.degrees, blank.span(), probability, none.span(), st);
  }

  BodyContext b;
  b.depth = depth;
  b.density = density;
  b.gravity = gravity;
  const bool sections = hdCount(kHdSection) > 0;
  const bool oldPanels = hdCount(kHdPanelPressureOld) > 0;
  // Every heading adds one element to the lists of each function: held in
  // memory while the body's functions are stored.
  const RsStoreBatch batch;
  for (const ComponentType& t : kTypes) {
    if (t.record == kHdSectionalForce) {
      if (!sections) continue;
    } else if (t.record != kHdGeneralResponse) {
      if (hdCount(t.record) == 0 && !oldPanels) continue;
    }
    for (int m = 0; m < ncond; ++m) {
      b.condition = conditions[static_cast<std::size_t>(m)];
      b.froude = speeds[static_cast<std::size_t>(m)] / std::sqrt(gravity * cleng);
      for (const RsHeading& h : headings) {
        // Once a write of the model has failed, nothing more of the read
        // can be kept: the headings left are not converted into pages that
        // would only be held in memory until the refusal.
        if (rkWriteFailed()) {
          status = kRifbFailed;
          return;
        }
        if (h.status == 1) {
          limitMessage("Too many frequencies for one wave direction in the Results Interface File.",
                       kRsMaxFrequencies);
          status = kRifbFailed;
          return;
        }
        if (h.status != 0) break;
        if (!transferHeading(t, b, body, h.degrees, h.refs, h.freqs, static_cast<int>(h.refs.size()), st)) {
          status = kRifbFailed;
          return;
        }
      }
    }
  }
  for (int m = 0; m < ncond; ++m) {
    const float froude = speeds[static_cast<std::size_t>(m)] / std::sqrt(gravity * cleng);
    int st2 = 0;
    RSRIF2(froude, conditions[static_cast<std::size_t>(m)], depth, b.low, b.high, st2);
    // A hard error leaves the second-order data stored so far; a count
    // beyond its limit refuses the file.
    if (st2 == kRif2LimitExceeded) {
      status = kRifbFailed;
      return;
    }
  }
  RACHRA("LOWER FREQ", 1, std::span<const float>(&b.low, 1), directory, st);
  RACHRA("UPPER FREQ", 1, std::span<const float>(&b.high, 1), directory, st);
}

}  // namespace liskavor
