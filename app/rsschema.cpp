/*
 * Defines the tables of the model database. Each routine for a single table holds its layout as a
 * list of fields and hands it to defineTable, which opens the table and then defines the fields in
 * list order. Most analyses are split in two: a control table with a name key and a list of record
 * addresses, and a data table without a key that is reached through those addresses. RSINBD runs
 * the definitions for the body data, and RSINTB adds the superelement and results file tables and
 * those of the environment library.
 */
#include "app/rsschema.h"

#include <initializer_list>
#include <string_view>

#include "database/dedyn.h"
#include "database/rkcom.h"
#include "database/rktab.h"
#include "environment/mofram.h"

namespace liskavor {

namespace {

// One field of a table definition. ARRAY and STRING are the array and
// string lengths (JNONE where they do not apply); dynamic kinds are defined
// through the dynamic-array layer with their logical kind.
struct FieldDef {
  // The full name, with the table name and a point in front. Other code looks fields up by this
  // text, as macIds in app/rsmac.cpp does with "MAC.FRQ", so a new spelling has to be made in both
  // places.
  std::string_view name;
  int kind;
  int array;
  int string;
  std::string_view description;
};

// Short form that keeps the field lists in columns: "N, 72" is one string of 72 characters, "3, N"
// an array of 3 numbers and "10, 72" an array of 10 strings.
constexpr int N = JNONE;

// Kinds whose length is not fixed in the definition. Any other kind, JIARV and JRARV included,
// goes to RKFLD.
bool isDynamic(int kind) { return kind == JIARD || kind == JRARD || kind == JCARD; }

// The table id is not handed on to the field calls, so keep RKTAB ahead of them and the table name
// in front of every field name. The ids obtained here are dropped at the end; users of a table
// look them up by name.
void defineTable(std::string_view name, std::string_view description, std::initializer_list<FieldDef> fields,
                 int& status) {
  status = 0;
  int idtab = 0;
  RKTAB(idtab, name, JINIT, description);
  for (const FieldDef& f : fields) {
    int idfld = 0;
    if (isDynamic(f.kind)) {
      // DEDYFD takes no lengths, so the array and string members of a dynamic field have no effect
      // and are written as N in the lists.
      DEDYFD(idfld, f.name, f.kind, f.description);
      continue;
    }
    // Only key fields get a key table, starting from 0, and a key block size. MAC.NAM is passed
    // with 0 and kRsKeyBlock, while MAC.PAR gets JNONE for both and its array length of 8.
    const bool key = f.kind == JCKEY || f.kind == JIKEY;
    int keyTable = key ? 0 : JNONE;
    RKFLD(idfld, f.name, f.kind, keyTable, key ? kRsKeyBlock : JNONE, f.array, f.string, f.description);
  }
}

}  // namespace

// The only table here with two keys, a name of 16 characters and an integer type, so its rows can
// be looked up by either.
void RSDSUP(int& status) {
  defineTable("SUP", "Superelement table name is SUP",
              {{"SUP.NAM", JCKEY, N, 16, "Superelement name (JCKEY)"},
               {"SUP.TYP", JIKEY, N, N, "Superelement type (JIKEY)"},
               {"SUP.IDX", JIVAR, N, N, "Superelement index (JIVAR)"},
               {"SUP.TXT", JCVAF, N, 72, "Superelement text (JCVAF) "},
               {"SUP.HIE", JIVAR, N, N, "Superelement hierarchy reference number (JIVAR)"},
               {"SUP.DDS", JIVAR, N, N, "Superelement RK directory JIVAR"},
               {"SUP.DAT", JCVAF, N, 72, "Superelement data (JCVAF)"},
               {"SUP.RIF", JIVAR, N, N, "Results Interface file number (JIVAR)"}},
              status);
}

// Keyed by an integer index instead of a name.
void RSDRIF(int& status) {
  defineTable("RIF", "Results Interface file table name is RIF",
              {{"RIF.IDX", JIKEY, N, N, "Results file index (JIKEY)"},
               {"RIF.PRF", JCVAF, N, 72, "Results Interface File prefix (JCVAF)"},
               {"RIF.NAM", JCVAF, N, 72, "Results Interface File name (JCVAF)"},
               {"RIF.DAT", JCVAF, N, 72, "Results Interface File date (JCVAF)"}},
              status);
}

// BOD.PNM and BOD.PAR both have 31 elements, a name and a value for each parameter, so a change of
// one length has to be made in the other. All lengths are fixed, and nothing in this table goes
// through the dynamic layer.
void RSDBOD(int& status) {
  defineTable("BOD", "Body characteristics table name is BOD",
              {{"BOD.NAM", JCKEY, N, 16, "Body characteristics name (JCKEY)"},
               {"BOD.TXT", JCVAF, N, 72, "Body characteristics text (JCVAF)"},
               {"BOD.DAT", JCAFF, 10, 72, "Date records (JCAFF)"},
               {"BOD.TEX", JCAFF, 10, 72, "Text records (JCAFF)"},
               {"BOD.PNM", JCAFF, 31, 72, "Names of parameters (JCAFF)"},
               {"BOD.PAR", JRARF, 31, N, "Body characteristics parameters (JRARF)"}},
              status);
}

void RSDLTC(int& status) {
  defineTable("LTC", "Long Term Response table name is LTC",
              {{"LTC.NAM", JCKEY, N, 8, "Long Term Response name (JCKEY)"},
               {"LTC.TXT", JCAFF, 3, 72, "Long Term Response text (JCAFF)"},
               {"LTC.TYP", JCVAF, N, 16, "Long Term Response type (JCVAF)"},
               {"LTC.DIR", JRARD, N, N, "Long Term Response wave directions (JRARD)"},
               {"LTC.FWS", JRARD, N, N, "Long Term Response forward speeds (JRARD)"},
               {"LTC.LTD", JIARD, N, N, "Long Term Response data record addresses (JIARD)"}},
              status);
}

// Has no key, so a record can be found only through the address kept in LTC.LTD.
void RSDLTD(int& status) {
  defineTable("LTD", "Long Term response Data table name is LTD",
              {{"LTD.PAR", JRARD, N, N, "Long Term Response parameters (JRARD)"},
               {"LTD.QJF", JRARD, N, N, "Long Term Response probabilities (JRARD)"},
               {"LTD.XDM", JRARD, N, N, "Long Term Response values (JRARD)"}},
              status);
}

// The fixed lengths match what RSMACG moves, 2 lines of 72 characters and 8 parameters, and the
// name has the eight characters that rsMatrixKey builds. MAC.FRQ and MAC.MAD are dynamic because
// rsMatrixPut appends one element to each for every new frequency.
void RSDMAC(int& status) {
  defineTable("MAC", "Global matrix control data table name is MAC",
              {{"MAC.NAM", JCKEY, N, 8, "Global matrix name (JCKEY)"},
               {"MAC.TXT", JCAFF, 2, 72, "Global matrix text (JCAFF)"},
               {"MAC.PAR", JRARF, 8, N, "Global matrix parameters (JRARF)"},
               {"MAC.FRQ", JRARD, N, N, "Frequencies or wave directions (JRARD)"},
               {"MAC.MAD", JIARD, N, N, "Global matrix data record addresses (JIARD)"}},
              status);
}

// One record per matrix and frequency. A 6 x 6 matrix has 6 and 6 in MAD.DIM and 36 values in
// MAD.MAT, column by column; the dimension is what tells a reader how to divide the values.
void RSDMAD(int& status) {
  defineTable("MAD", "Global matrices data table name is MAD",
              {{"MAD.DIM", JIARF, 2, N, "Global matrices dimension (JIARF)"},
               {"MAD.MAT", JRARD, N, N, "Global matrix values (JRARD)"}},
              status);
}

// A point needs no data table, as everything about it has a fixed size. The lengths 8, 72 and 3
// are the ones RSSPPP and RSSPPG use for their buffers and have to change with them.
void RSDSPP(int& status) {
  defineTable("SPP", "Specific point table name is SPP",
              {{"SPP.NAM", JCKEY, N, 8, "Specific point name (JCKEY)"},
               {"SPP.TXT", JCVAF, N, 72, "Specific point text (JCVAF)"},
               {"SPP.PAR", JRARF, 3, N, "Specific point coordinates (JRARF)"}},
              status);
}

// Both arrays are of kinds that isDynamic does not list, so they are defined by RKFLD with JNONE
// for both lengths.
void RSDTIC(int& status) {
  defineTable("TIC", "Time domain control data table name is TIC",
              {{"TIC.NAM", JCKEY, N, 8, "Specific point name (JCKEY)"},
               {"TIC.IAR", JIARV, N, N, "Time domain control integer data (JIARV)"},
               {"TIC.RAR", JRARV, N, N, "Time domain control real data (JRARV)"}},
              status);
}

// Control row of a transfer function. The complex flag and the water depth are single values for
// the whole function, while directions and speeds are lists, and TRC.TFD leads to the TRD records.
void RSDTRC(int& status) {
  defineTable("TRC", "Transfer function table name is TRC",
              {{"TRC.NAM", JCKEY, N, 8, "Transfer function name (JCKEY)"},
               {"TRC.TXT", JCAFF, 3, 72, "Transfer function text (JCAFF)"},
               {"TRC.TYP", JCVAF, N, 16, "Transfer function type (JCVAF)"},
               {"TRC.CPX", JIVAR, N, N, "Transfer function complex flag (JIVAR)"},
               {"TRC.DEP", JRVAR, N, N, "Transfer function water depth (JRVAR)"},
               {"TRC.DIR", JRARD, N, N, "Transfer function wave directions (JRARD)"},
               {"TRC.FWS", JRARD, N, N, "Transfer function forward speeds (JRARD)"},
               {"TRC.TFD", JIARD, N, N, "Transfer function data record addresses (JIARD)"}},
              status);
}

// Real and imaginary parts are kept as two real arrays beside the frequencies instead of one
// complex array.
void RSDTRD(int& status) {
  defineTable("TRD", "Transfer function data table name is TRD",
              {{"TRD.FRQ", JRARD, N, N, "Transfer function frequency (JRARD)"},
               {"TRD.REA", JRARD, N, N, "Transfer function real values (JRARD)"},
               {"TRD.IMA", JRARD, N, N, "Transfer function imaginary values (JRARD)"}},
              status);
}

// Laid out like TRC, but with two direction lists, since a second order function depends on a pair
// of waves. The address field ends in TFD as in TRC, although the records belong to table 2TD.
void RSD2TC(int& status) {
  defineTable("2TC", "Second order transfer function table name is 2TC",
              {{"2TC.NAM", JCKEY, N, 8, "Second order transfer function name (JCKEY)"},
               {"2TC.TXT", JCAFF, 3, 72, "Second order transfer function text (JCAFF)"},
               {"2TC.TYP", JCVAF, N, 16, "Second order transfer function type (JCVAF)"},
               {"2TC.CPX", JIVAR, N, N, "Second order transfer function complex flag (JIVAR)"},
               {"2TC.DEP", JRVAR, N, N, "Second order transfer function water depth (JRVAR)"},
               {"2TC.DI1", JRARD, N, N, "Second order transfer function wave dir. 1 (JRARD)"},
               {"2TC.DI2", JRARD, N, N, "Second order transfer function wave dir. 2 (JRARD)"},
               {"2TC.FWS", JRARD, N, N, "Second order transfer function forward speeds (JRARD)"},
               {"2TC.TFD", JIARD, N, N, "Second order transfer function data rec. addr. (JIARD)"}},
              status);
}

// Carries two frequency lists, one for each wave of the pair, where TRD has one.
void RSD2TD(int& status) {
  defineTable("2TD", "Second order transfer function data table name is 2TD",
              {{"2TD.FR1", JRARD, N, N, "Second order transfer function frequency 1 (JRARD)"},
               {"2TD.FR2", JRARD, N, N, "Second order transfer function frequency 2 (JRARD)"},
               {"2TD.REA", JRARD, N, N, "Second order transfer function real values (JRARD)"},
               {"2TD.IMA", JRARD, N, N, "Second order transfer function imag. values (JRARD)"}},
              status);
}

void RSDWAC(int& status) {
  defineTable("WAC", "Workability Analysis table name is WAC",
              {{"WAC.NAM", JCKEY, N, 8, "Workability Analysis name (JCKEY)"},
               {"WAC.TXT", JCVAF, N, 72, "Workability Analysis text (JCVAF)"},
               {"WAC.DIR", JRARD, N, N, "Wave directions used (JRARD)"},
               {"WAC.SCA", JCARD, N, N, "Scatter diagrams assign to each directions (JCARD)"},
               {"WAC.OCC", JRARD, N, N, "Total nubmer of occrurencies"},
               {"WAC.RVA", JCARD, N, N, "Workability Analysis response variables (JCARD)"},
               {"WAC.RMS", JRARD, N, N, "Workability Analysis allowable level (JRARD)"},
               {"WAC.WAD", JIARD, N, N, "Workability Analysis data record addresses (JIARD)"}},
              status);
}

// A single list of values without key or axes; what the values refer to is kept in the WAC row
// that holds the address.
void RSDWAD(int& status) {
  defineTable("WAD", "Workability Analysis Data table name is WAD",
              {{"WAD.WAM", JRARD, N, N, "Workability Analysis values (JRARD)"}}, status);
}

// Scatter diagram, probability and damage are lists that run along the wave directions in FAC.DIR,
// so a direction added to one needs an element in the others. The finer results are in the FAD
// records behind FAC.FAD.
void RSDFAC(int& status) {
  defineTable("FAC", "Long term fatigue table name is FAC",
              {{"FAC.NAM", JCKEY, N, 8, "Long term fatigue name (JCKEY)"},
               {"FAC.TXT", JCVAF, N, 72, "Long term fatigue text (JCVAF)"},
               {"FAC.SNC", JCVAF, N, 16, "SN curve used in long term fatigue (JCVAF)"},
               {"FAC.TDM", JRARD, N, N, "Long term fatigue total damage (JRVAR)"},
               {"FAC.DIR", JRARD, N, N, "Wave directions used (JRARD)"},
               {"FAC.FWS", JRARD, N, N, "Forwards speeds used (JRARD)"},
               {"FAC.SCA", JCARD, N, N, "Scatter diagrams assign to each directions (JCARD)"},
               {"FAC.PRO", JRARD, N, N, "Wave direction probability (JRARD)"},
               {"FAC.SDM", JRARD, N, N, "Damage for each wave direction (JRARD)"},
               {"FAC.FAD", JIARD, N, N, "Long term fatigue data record addresses (JIARD)"}},
              status);
}

// Wave heights and periods span the cells of a scatter diagram; the occurrences and partial damage
// are the values of those cells.
void RSDFAD(int& status) {
  defineTable("FAD", "Long term fatigue data table name is FAD",
              {{"FAD.HSV", JRARD, N, N, "Significant wave height values (JRARD)"},
               {"FAD.TZV", JRARD, N, N, "Zero up-crossing period values (JRARD)"},
               {"FAD.OCC", JRARD, N, N, "Number of occurences in each cell (JRARD)"},
               {"FAD.PDM", JRARD, N, N, "Long term partial fatigue damage (JRARD)"}},
              status);
}

// Unlike the other data tables this one has a name key, so a curve is found directly and not
// through a list of addresses.
void RSDSPD(int& status) {
  defineTable("SPD", "speed-reduction curve data table name is SPD",
              {{"SPD.NAM", JCKEY, N, 8, "Speed-reduction curve name (JCKEY)"},
               {"SPD.TXT", JCAFF, 3, 72, "Speed-reduction curve text (JCAFF)"},
               {"SPD.HS", JRARD, N, N, "speed-reduction curve frequency (JRARD)"},
               {"SPD.FRO", JRARD, N, N, "speed-reduction curve real values (JRARD)"}},
              status);
}

// Holds only a name and directions. With no address field, a row does not point to SPD records by
// itself.
void RSDSPC(int& status) {
  defineTable("SPC", "speed-reduction curve table name is SPC",
              {{"SPC.NAM", JCKEY, N, 8, "speed-reduction curve name (JCKEY)"},
               {"SPC.DIR", JRARD, N, N, "speed-reduction curve wave directions (JRARD)"}},
              status);
}

// Defines 17 tables and leaves out SUP and RIF, which RSINTB puts in front. A new table for body
// data has to be added here, or neither routine will define it.
void RSINBD(int& status) {
  RSDBOD(status);
  RSDLTC(status);
  RSDLTD(status);
  RSDMAC(status);
  RSDMAD(status);
  RSDSPP(status);
  RSDTIC(status);
  RSDTRC(status);
  RSDTRD(status);
  RSD2TC(status);
  RSD2TD(status);
  RSDWAC(status);
  RSDWAD(status);
  RSDFAC(status);
  RSDFAD(status);
  RSDSPD(status);
  RSDSPC(status);
}

// The full set: SUP and RIF, the 17 tables of RSINBD, then what the six MOD routines define. Code
// that needs only the body tables calls RSINBD instead.
void RSINTB(int& status) {
  RSDSUP(status);
  RSDRIF(status);
  RSINBD(status);
  MODFUN(status);
  MODFWD(status);
  MODSNC(status);
  MODWST(status);
  MODDWC(status);
  MODDWF(status);
}

}  // namespace liskavor
