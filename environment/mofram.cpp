/*
 * Holds the layout of six database tables and the default settings as constant lists, and turns
 * those lists into database and dictionary calls. Each table routine passes its own field list to
 * one shared helper, which creates the table first and then its fields in list order. The settings
 * sit in one array that serves both the installer and the callers who want to read it. A layout or
 * default is therefore changed by editing a list, not the code that walks it.
 */
#include "environment/mofram.h"

#include <array>

#include "database/dedyn.h"
#include "database/rasett.h"
#include "database/rkcom.h"
#include "database/rktab.h"
#include "foundation/invokr.h"
#include "foundation/version.h"

namespace liskavor {

namespace {

constexpr int kKeyBlock = 1000;
// No library setting goes back to its default at session start.
constexpr std::string_view kNoReset = "     ";

// One field of a table definition; JNONE where a dimension does not apply.
struct FieldDef {
  std::string_view name;
  // The kind decides which call defines the field and whether lafld and lsfld are used at all.
  int kind;
  // Given below only for the kinds JCAFF, JIARF and JRARF, for example 10 for SNC.PAR.
  int lafld;
  // Given below only for the character kinds JCKEY, JCVAF and JCAFF; a JCARD field leaves it at
  // JNONE.
  int lsfld;
  std::string_view description;
};

// Runs through the list once, with the table defined before its fields. The ids that come back are
// dropped, so later code has to find tables and fields by name. Names have 16 characters of room
// and descriptions 72.
void defineTable(std::string_view name, std::string_view description, std::span<const FieldDef> fields) {
  FixedText<16> tableName(name);
  FixedText<72> tableText(description);
  int idtab = 0;
  RKTAB(idtab, tableName.view(), JINIT, tableText.view());
  for (const FieldDef& f : fields) {
    FixedText<16> fieldName(f.name);
    FixedText<72> fieldText(f.description);
    int idfld = 0;
    // JCARD is tested by itself, so it takes this route whatever rkKindIsDynamic answers. DEDYFD
    // takes no dimensions, so lafld and lsfld of such a field have no effect.
    if (rkKindIsDynamic(f.kind) || f.kind == JCARD) {
      DEDYFD(idfld, fieldName.view(), f.kind, fieldText.view());
      continue;
    }
    const bool key = rkKindIsKey(f.kind);
    // Key fields pass 0 and kKeyBlock, other fields JNONE for both. FUN.TXT, for instance, goes
    // out as JNONE, JNONE, 3, 72.
    int iktab = key ? 0 : JNONE;
    RKFLD(idfld, fieldName.view(), f.kind, iktab, key ? kKeyBlock : JNONE, f.lafld, f.lsfld, fieldText.view());
  }
}

// The size must follow the rows: one row too many does not compile, but one too few leaves an
// entry with an empty key that MOSETD would still try to define. The GRAVITY default has to stay
// equal to kMoStandardGravity, which stands in when no model file is open.
constexpr std::array<MoSetting, 21> kSettings{{
    {"DISPLAY ID Name", MoSettingType::Text, " ", 0, 0.0f},
    {"SN CURVE SOCIETY", MoSettingType::Text, "KEL", 0, 0.0f},
    {"SN CURVE GROUP", MoSettingType::Text, "Older", 0, 0.0f},
    {"ABSCISSA AXIS", MoSettingType::Integer, {}, 1, 0.0f},
    {"ORDINATE VALUES", MoSettingType::Integer, {}, 1, 0.0f},
    {"RAINFLOW OPTION", MoSettingType::Integer, {}, 0, 0.0f},
    {"RAINFLOW NOF STEPS", MoSettingType::Integer, {}, 14, 0.0f},
    {"RAINFLOW SEED", MoSettingType::Integer, {}, 123456, 0.0f},
    {"RAINFLOW NOF STEPS TIME", MoSettingType::Integer, {}, 0, 0.0f},
    {"TIME HISTORY LOAD CASES", MoSettingType::Integer, {}, 0, 0.0f},
    {"RAINFLOW TIME STEPS", MoSettingType::Real, {}, 0, 0.2f},
    {"GRAVITY", MoSettingType::Real, {}, 0, 9.81f},
    {"WATER DENSITY", MoSettingType::Real, {}, 0, 1025.0f},
    {"TOLERANCE HS", MoSettingType::Real, {}, 0, 0.01f},
    {"TOLERANCE TZ", MoSettingType::Real, {}, 0, 0.01f},
    {"TOLERANCE FR", MoSettingType::Real, {}, 0, 0.001f},
    {"TOLER DIR DEG", MoSettingType::Real, {}, 0, 0.005f},
    {"TOLER FROUDE", MoSettingType::Real, {}, 0, 0.0005f},
    {"DISPLAY ID Space", MoSettingType::Real, {}, 0, 1.0f},
    {"DISPLAY ID SNSoc", MoSettingType::Text, " ", 0, 0.0f},
    {"DISPLAY ID SNGrp", MoSettingType::Text, " ", 0, 0.0f},
}};

}  // namespace

void VERSION_2(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date) {
  versionFill({"MOLIB", "Environment and Fatigue module", "D3.5-12", " ", "15-FEB-2011 14:19"}, name, subtitle,
              version, implUpdate, remark, date);
}

void registerEnvironmentRoutines() { AIRGCB(kIvConventionF77, ivRoutine(&VERSION_2), "VERSION_2"); }

void MODFUN(int& status) {
  constexpr FieldDef kFields[] = {
      {"FUN.NAM", JCKEY, JNONE, 8, "Function name (JCKEY)"},
      {"FUN.TXT", JCAFF, 3, 72, "Function text (JCAFF)"},
      {"FUN.TYP", JCVAF, JNONE, 16, "Function type (JCVAF)"},
      {"FUN.SCL", JIARF, 2, JNONE, "Axes scale (JIARF)"},
      {"FUN.PAR", JRARV, JNONE, JNONE, "Function parameters (JRARV)"},
      {"FUN.FRQ", JRARD, JNONE, JNONE, "Function abscissa values (JRARD)"},
      {"FUN.AMP", JRARD, JNONE, JNONE, "Function ordinate values (JRARD)"},
  };
  defineTable("FUN", "Function table name is FUN", kFields);
  status = 0;
}

// The key here is an integer, so it carries no length, unlike the character keys of FUN, SNC, WST
// and DWC.
void MODFWD(int& status) {
  constexpr FieldDef kFields[] = {
      {"FWD.DIR", JIKEY, JNONE, JNONE, "Frequency wave direction (JIKEY)"},
      {"FWD.TXT", JCVAF, JNONE, 72, "Frequency wave direction text (JCVAF)"},
      {"FWD.ANG", JRVAR, JNONE, JNONE, "Frequency wave direction angle (JRVAR)"},
      {"FWD.PRB", JRVAR, JNONE, JNONE, "Frequency wave direction probability (JRVAR)"},
      {"FWD.STA", JCVAF, JNONE, 8, "Wave statistics (JCVAF)"},
      {"FWD.OMG", JRARV, JNONE, JNONE, "List of angular frequencies (JRARV)"},
      {"FWD.RES", JIARV, JNONE, JNONE, "List of result cases (JIARV)"},
  };
  defineTable("FWD", "Frequency wave direction table name is FWD", kFields);
  status = 0;
}

// Curve names get 16 characters, twice the 8 of the FUN, WST and DWC keys.
void MODSNC(int& status) {
  constexpr FieldDef kFields[] = {
      {"SNC.NAM", JCKEY, JNONE, 16, "S-N curve name (JCKEY)"},
      {"SNC.TXT", JCVAF, JNONE, 72, "S-N curve text (JCVAF)"},
      {"SNC.TYP", JCVAF, JNONE, 72, "S-N curve type (JCVAF)"},
      {"SNC.OPT", JCAFF, 2, 72, "S-N curve options (JCAFF)"},
      {"SNC.PAR", JRARF, 10, JNONE, "S-N curve parameters (JRARF)"},
      {"SNC.THI", JRARF, 3, JNONE, "S-N thickness correction parameters (JRARF)"},
      {"SNC.UTS", JIVAR, JNONE, JNONE, "S-N curve units index (JIVAR)"},
      {"SNC.SLK", JRVAR, JNONE, JNONE, "Standard deviation of log(K0) (JRVAR)"},
  };
  defineTable("SNC", "S-N curve table name is SNC", kFields);
  status = 0;
}

// PRB, SPC and SPR are described per ith sea state, so their entries belong together by position.
void MODWST(int& status) {
  constexpr FieldDef kFields[] = {
      {"WST.NAM", JCKEY, JNONE, 8, "Wave statistics name (JCKEY)"},
      {"WST.TXT", JCVAF, JNONE, 72, "Wave statistics text (JCVAF)"},
      {"WST.TYP", JCVAF, JNONE, 72, "Wave statistics type (JCVAF)"},
      {"WST.PAR", JRARV, JNONE, JNONE, "Wave statistics parameters (JRARV)"},
      {"WST.HSI", JRARD, JNONE, JNONE, "Hs value (JRARD)"},
      {"WST.TZI", JRARD, JNONE, JNONE, "Tz value (JRARD)"},
      {"WST.PRB", JRARD, JNONE, JNONE, "Probability of occurence of ith seastate (JRARD)"},
      {"WST.SPC", JCARD, JNONE, JNONE, "Spectrum shape of ith seastate (JCARD)"},
      {"WST.SPR", JCARD, JNONE, JNONE, "Spreading function of ith seastate (JCARD)"},
      {"WST.ASP", JCVAF, JNONE, 72, "Spectrum of all parameter scatter (JCVAF)"},
      {"WST.INP", JCVAF, JNONE, 72, "Input type of scatter (JCVAF)"},
  };
  defineTable("WST", "Wave statistics table name is WST", kFields);
  status = 0;
}

void MODDWC(int& status) {
  constexpr FieldDef kFields[] = {
      {"DWC.NAM", JCKEY, JNONE, 8, "Directional wave spectrum name (JCKEY)"},
      {"DWC.TYP", JCVAF, JNONE, 16, "Directional wave spectrum type (JCVAF)"},
      {"DWC.TXT", JCAFF, 3, 72, "Directional wave spectrum text (JCAFF)"},
      {"DWC.SCL", JIARF, 2, JNONE, "Axes scale (JIARF)"},
      {"DWC.PAR", JRARV, JNONE, JNONE, "Function parameters (JRARV)"},
      {"DWC.DIR", JRARD, JNONE, JNONE, "Wave spectrum directions (JRARD)"},
      {"DWC.WFD", JIARD, JNONE, JNONE, "Function data record addresses (JIARD)"},
  };
  defineTable("DWC", "Directional wave spectrum table name is DWC", kFields);
  status = 0;
}

// Neither field is a key, so a row is identified by its address, which DWC.WFD keeps.
void MODDWF(int& status) {
  constexpr FieldDef kFields[] = {
      {"DWF.FRQ", JRARD, JNONE, JNONE, "Directional wavespectrum frequency values (JRARD)"},
      {"DWF.DNS", JRARD, JNONE, JNONE, "Directional wavespectrum density values (JRARD)"},
  };
  defineTable("DWF", "Directional wavespectrum data table name is DWF", kFields);
  status = 0;
}

// The view refers to constant static data and stays valid for the whole run.
std::span<const MoSetting> moSettings() { return kSettings; }

// Stops at the first refusal without undoing anything: if GRAVITY, the 12th entry, is refused, the
// 11 before it stay defined and WATER DENSITY onward are not tried.
void MOSETD(int& status) {
  status = 0;
  for (const MoSetting& s : kSettings) {
    int defined = 0;
    // Only the value member that matches the type is read; the others are fillers. There is no
    // default branch, so a new type without a case would leave defined at 0 and pass as installed.
    switch (s.type) {
      // The braces are required: without them the later case labels would jump past the
      // initialisation of text, which does not compile.
      case MoSettingType::Text: {
        FixedText<kRaTextLength> text(s.text);
        RADFTC(s.key, text.view(), kNoReset, defined);
        break;
      }
      case MoSettingType::Integer:
        RADFIC(s.key, s.integer, kNoReset, defined);
        break;
      case MoSettingType::Real:
        RADFRC(s.key, s.real, kNoReset, defined);
        break;
    }
    if (defined != 0) {
      status = 1;
      return;
    }
  }
}

}  // namespace liskavor
