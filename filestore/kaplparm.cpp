/*
 * Reads and sets fields of the control and parameter records by name. A table ties each name to a
 * pointer into the current KaplState, and IDHS00 looks the name up, then copies the value out or
 * stores through the pointer. Setting some parameters also prints a confirming line. The table and
 * the last name found are kept in unsynchronised statics between calls, so calls must not overlap.
 */
#include "filestore/kaplparm.h"

#include <array>
#include <string>
#include <unordered_map>

#include "filestore/kaplctrl.h"
#include "filestore/kaplmsg.h"
#include "platform/ftext.h"

namespace liskavor {

namespace {

// Selects what is printed after a successful set: nothing, label and value, the value with its
// size in GB, or a text that depends on the flag.
enum class Line { None, Plain, Lenext, Lzero };

constexpr std::string_view kGeneral[9] = {"IPSW01", "IPSW02", "IPSW03", "IPSW04", "IPSW05",
                                          "IPSW06", "IPSW07", "IPSW08", "IPSW09"};

// One of value and flag is set and the other stays null; IDHS00 tests flag first to tell which.
// The name is also the key of the lookup map, which holds only a view, so it must refer to text
// that lives as long as the program, such as a literal.
struct Param {
  std::string_view name;
  std::int64_t* value = nullptr;  // integer parameters
  bool* flag = nullptr;           // logical parameters
  bool settable = true;
  Line line = Line::None;
  std::string_view label;  // the line written when the parameter is set
  int width = 0;
};

Param plain(std::string_view name, std::int64_t* value, bool settable = true) {
  Param p;
  p.name = name;
  p.value = value;
  p.settable = settable;
  return p;
}

Param logical(std::string_view name, bool* flag, Line line = Line::None) {
  Param p;
  p.name = name;
  p.flag = flag;
  p.line = line;
  return p;
}

Param reported(std::string_view name, std::int64_t* value, Line line, std::string_view label, int width) {
  Param p = plain(name, value);
  p.line = line;
  p.label = label;
  p.width = width;
  return p;
}

// Must match the list in build(). With too few entries the array is filled up with a Param that
// has an empty name and two null pointers, which a lookup of an empty name would then find.
constexpr std::size_t kParameterCount = 40;

// The 40 names in the order in which they are compared.
std::array<Param, kParameterCount> build(KaplState& s) {
  KaplCtrl& c = s.ctrl;
  KaplParm& p = s.parm;
  return {
      reported("IERR", &c.IERR, Line::Plain, "     Error Flag:        IERR =", 3),
      reported("IW", &c.IW, Line::Plain, "     Print unit:        IW     =", 6),
      reported("MAXSUB", &c.MAXSUB, Line::Plain, "     Submatrix size:    MAXSUB =", 6),
      reported("NWORK", &c.NWORK, Line::Plain, "     Real work area:    NWORK  =", 8),
      reported("NIWORK", &c.NIWORK, Line::Plain, "     Integer work area: NIWORK =", 8),
      plain(kGeneral[0], &c.IPSW[0]),
      plain(kGeneral[1], &c.IPSW[1]),
      plain(kGeneral[2], &c.IPSW[2]),
      plain(kGeneral[3], &c.IPSW[3]),
      plain(kGeneral[4], &c.IPSW[4]),
      plain(kGeneral[5], &c.IPSW[5]),
      plain(kGeneral[6], &c.IPSW[6]),
      plain(kGeneral[7], &c.IPSW[7]),
      plain(kGeneral[8], &c.IPSW[8]),
      plain("IPSWCD", &c.IPSWCD),
      plain("IPSWMD", &c.IPSWMD),
      plain("IPSWAL", &c.IPSWAL),
      plain("IPSWSA", &c.IPSWSA),
      reported("LENGT", &c.LENGT, Line::Plain, "     Buffer area:       LENGT  =", 12),
      reported("NWR", &c.NWR, Line::Plain, "     Buffer size:       NWR    =", 6),
      plain("NMDF", &c.NMDF, false),
      plain("NSF", &c.NSF, false),
      plain("NCDF", &c.NCDF, false),
      plain("NCDA", &c.NCDA, false),
      plain("NWS", &p.NWS),
      plain("NIPRL", &p.NIPRL),
      reported("LENEXT", &p.LENEXT, Line::Lenext, "     Extended buffer:   LENEXT =", 12),
      plain("NBYIN", &p.NBYIN),
      logical("LMASY", &p.LMASY),
      logical("LASY", &p.LASY),
      logical("LZERO", &p.LZERO, Line::Lzero),
      plain("IZERO", &p.IZERO),
      reported("DIRTRA", &p.DIRTRA, Line::Plain, "     Direct transfer:   IDRTRA =", 6),
      plain("FSAVE", &p.FSAVE),
      plain("NSPI", &p.NSPI),
      plain("MEMA", &p.MEMA),
      plain("MEMH", &p.MEMH),
      plain("MEMR", &p.MEMR),
      plain("MEMP", &p.MEMP),
      plain("MEMV", &p.MEMV),
  };
}

// Every typed transfer asks for NSPI through here: the table and the
// position of each name (the names are all different) are made once for the
// state they point into, and again only for another one.
struct ParamTable {
  std::array<Param, kParameterCount> params;
  std::unordered_map<std::string_view, std::size_t> positions;
};

// The table is rebuilt in place when the state object is another one, since its pointers lead into
// that object. The map stores positions and not addresses.
const ParamTable& parameters(KaplState& s) {
  static const KaplState* owner = nullptr;
  static ParamTable table;
  if (owner != &s) {
    table.params = build(s);
    table.positions.clear();
    for (std::size_t k = 0; k < table.params.size(); ++k) table.positions.emplace(table.params[k].name, k);
    owner = &s;
  }
  return table;
}

bool isPrintSwitch(std::string_view name) { return name.size() >= 4 && name.substr(0, 4) == "IPSW"; }

void errorReturn() {
  kaplPrint("");
  kaplPrint("");
  kaplPrint(" *** ERROR return from IDHS00 ***");
}

// Reads the trace level anew, so setting IPSWAL itself from 3 to 0 prints the entering line but no
// leaving line.
void leaving(std::string_view name, std::int64_t IPAR, std::int64_t IOP) {
  if (kaplState().ctrl.IPSWAL > 2)
    kaplPrint("     Leaving IDHS00: CPAR=" + std::string(name) + " IPAR=" + rioEditInt(IPAR, 10) + " IOP=" + rioEditInt(IOP, 4));
}

}  // namespace

// IPAR is input for a set and output for a get; when the call fails it keeps the caller's value.
void IDHS00(std::string_view CPAR, std::int64_t& IPAR, std::int64_t IOP) {
  KaplState& s = kaplState();
  // Names held in blank-padded fields match the table because the padding is taken off first.
  const std::string_view name = ftTrimmed(CPAR);
  if (s.ctrl.IPSWAL > 2) {
    kaplPrint("");
    kaplPrint("     Entering IDHS00: CPAR=" + std::string(name) + " IPAR=" + rioEditInt(IPAR, 10) + " IOP=" + rioEditInt(IOP, 4));
  }
  if (IOP != kParmSet && IOP != kParmGet) {
    kaplPrint("");
    kaplPrint("     Option value not recognized :" + rioEditInt(IOP, 10));
    leaving(name, IPAR, IOP);
    return;
  }

  const bool printSwitchName = isPrintSwitch(name);
  const ParamTable& table = parameters(s);
  // The transfers ask for the same name over and over: the last one found
  // is compared before the names are hashed.
  static const ParamTable* lastTable = nullptr;
  // Stays usable after a rebuild: the table keeps its address and build() its order, so this slot
  // holds the same name with the new state's pointers.
  static const Param* last = nullptr;
  const Param* found = nullptr;
  if (lastTable == &table && last != nullptr && last->name == name) {
    found = last;
  } else {
    const auto at = table.positions.find(name);
    found = at == table.positions.end() ? nullptr : &table.params[at->second];
    if (found != nullptr) {
      lastTable = &table;
      last = found;
    }
  }
  if (!found) {
    if (printSwitchName) {  // an unknown print switch is ignored silently
      leaving(name, IPAR, IOP);
      return;
    }
    kaplPrint("");
    kaplPrint(IOP == kParmSet ? "     Not allowed to change parameter: " + std::string(name)
                              : "     Parameter name not recognized :" + std::string(name));
    errorReturn();
    return;
  }

  // A get skips the checks below, so parameters that may not be set can still be read.
  if (IOP == kParmGet) {
    IPAR = found->flag ? (*found->flag ? 1 : 0) : *found->value;
    leaving(name, IPAR, IOP);
    return;
  }

  // Applies to NMDF, NSF, NCDF and NCDA: they describe what has been opened, and the start-up
  // fills them in.
  if (!found->settable) {
    kaplPrint("");
    kaplPrint("     Not allowed to change parameter: " + std::string(name));
    errorReturn();
    return;
  }
  // The parameter is recognised by the address of its field. Values from 0 up to and including the
  // work array size are accepted.
  if (found->value == &s.ctrl.LENGT && (IPAR > s.workSize() || IPAR < 0)) {
    // The work array cannot grow; a larger LENGT would let the start-up
    // lay buffers out beyond its end.
    kaplPrint("");
    kaplPrint("     Buffer area larger than work array: LENGT  =" + rioEditInt(IPAR, 12) + " MAXIMUM" +
              rioEditInt(s.workSize(), 12));
    errorReturn();
    return;
  }

  if (found->flag) {
    // A value other than 0 or 1 leaves the flag as it is and prints no line.
    if (IPAR == 0 || IPAR == 1) {
      *found->flag = IPAR == 1;
      if (found->line == Line::Lzero) {
        // Shows the stored IZERO and not IPAR, so a new IZERO has to be set before LZERO to appear
        // here.
        if (*found->flag) kaplPrint("     Zeroing of files:  IZERO  =" + rioEditInt(s.parm.IZERO, 6));
        else kaplPrint("     Files Not cleared: LZERO  =" + rioEditLogical(false, 8));
      }
    }
    leaving(name, IPAR, IOP);
    return;
  }

  *found->value = IPAR;
  // The value is already stored at this point. After a change of IW the confirming line therefore
  // goes to the new print unit.
  switch (found->line) {
    case Line::Plain: kaplPrint(std::string(found->label) + rioEditInt(IPAR, found->width)); break;
    case Line::Lenext: {
      // A number takes 8 bytes and a GB is 2 to the power 30 bytes, so 134217728 numbers print as
      // 1.00 GB.
      const float gigabytes = static_cast<float>(IPAR) * 8.0f / 1073741824.0f;
      kaplPrint(std::string(found->label) + rioEditInt(IPAR, 12) + " Numbers" + rioEditFixed(gigabytes, 8, 2) + " GB");
      break;
    }
    default: break;
  }
  leaving(name, IPAR, IOP);
}

}  // namespace liskavor
