// The session table ADM and the definitions of the settings tables.
#include "database/rasess.h"

#include <string>

#include "database/dedyn.h"
#include "database/rasett.h"
#include "database/rkcom.h"
#include "database/rkfld.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "database/rkrec.h"
#include "database/rktab.h"
#include "foundation/utxlib.h"

namespace liskavor {

namespace {

// Defines the database tables behind the session log and the settings, and keeps the session log
// itself. RADADM and RADCTB only create table and field definitions, which must exist before any
// record is used. RACADM finds ADM and its fields by name on each call, counts the records, and
// then reads or closes the last one or adds another. Session indexes start at 1 and go up by 1,
// and a new record is stamped with the user and the time. In a directory open for reading only the
// write steps are skipped without an error status.
constexpr int kUserLength = 72;
constexpr int kShortText = 16;

void defineTable(std::string_view name, std::string_view description) {
  int idtab = 0;
  RKTAB(idtab, name, JINIT, description);
}

// lblck carries a number only for key fields and lsfld only for text fields; the other calls pass
// JNONE.
void defineField(std::string_view name, int kind, int lsfld, int lblck, std::string_view description) {
  int idfld = 0;
  int iktab = rkKindIsKey(kind) ? 0 : JNONE;
  RKFLD(idfld, name, kind, iktab, lblck, JNONE, lsfld, description);
}

// The fields of ADM, found by name.
struct AdmIds {
  int tab = 0;
  int inx = 0, apn = 0, dbv = 0, apv = 0, usr = 0, dta = 0, dte = 0, ttl = 0;
};

bool findAdm(AdmIds& ids) {
  int idfld = 0;
  int kind = 0;
  int status = 0;
  RKIDFN("ADM", ids.tab, idfld, kind, status);
  if (status != 0) return false;
  const std::pair<const char*, int*> fields[] = {{"ADM.INX", &ids.inx}, {"ADM.APN", &ids.apn}, {"ADM.DBV", &ids.dbv},
                                                 {"ADM.APV", &ids.apv}, {"ADM.USR", &ids.usr}, {"ADM.DTA", &ids.dta},
                                                 {"ADM.DTE", &ids.dte}, {"ADM.TTL", &ids.ttl}};
  for (const auto& [name, id] : fields) {
    int idtab = 0;
    RKIDFN(name, idtab, *id, kind, status);
    // A field name that leads to another table counts as missing. One missing field makes the
    // whole lookup fail, so callers must not use ids after false.
    if (status != 0 || idtab != ids.tab) return false;
  }
  return true;
}

struct Session {
  int inx = 0;
  int dbv = 0;
  FixedText<kShortText> apn;
  FixedText<kShortText> apv;
  FixedText<kRaTitleLength> ttl;
};

Session readSession(const AdmIds& ids, int iarec) {
  Session s;
  RKIV2(JGET, ids.tab, iarec, ids.inx, s.inx, ids.dbv, s.dbv);
  // These lengths must agree with the field definitions in RADADM: 16, 16 and 72.
  int n1 = kShortText;
  int n2 = kShortText;
  int n3 = kRaTitleLength;
  RKCV3(JGET, ids.tab, iarec, ids.apn, s.apn.span(), n1, ids.apv, s.apv.span(), n2, ids.ttl, s.ttl.span(), n3);
  return s;
}

void returnSession(const Session& s, FText name, FText version, int& dbv, FText title) {
  ftAssign(name, s.apn.view());
  ftAssign(version, s.apv.view());
  dbv = s.dbv;
  ftAssign(title, s.ttl.view());
}

Session sessionOf(int inx, std::string_view name, std::string_view version, int dbv, std::string_view title) {
  Session s;
  s.inx = inx;
  s.dbv = dbv;
  s.apn = name;
  s.apv = version;
  s.ttl = title;
  return s;
}

// A new record for session S, stamped with the user and the time now.
void writeSession(const AdmIds& ids, Session s, int& status) {
  int iarec = -1;
  RKDYRN(ids.tab, iarec, status);
  // Without a record there is nothing to fill; the caller gets the status of the failed creation.
  if (status != 0) return;
  FixedText<kUserLength> user;
  UXUSER(user.span());
  FixedText<kRaDateLength> access = raAccessText();
  // Stays in DTE until an EXIT replaces it, so a session that ended without one can be recognised
  // later.
  FixedText<kRaDateLength> exitText("*** NOT CLOSED ***");
  RKIV2(JPUT, ids.tab, iarec, ids.inx, s.inx, ids.dbv, s.dbv);
  int n1 = kShortText;
  int n2 = kShortText;
  int n3 = kRaTitleLength;
  int n4 = kUserLength;
  int n5 = kRaDateLength;
  int n6 = kRaDateLength;
  // The put takes modifiable texts just as the get does, which is why s is passed by value.
  RKCV6(JPUT, ids.tab, iarec, ids.apn, s.apn.span(), n1, ids.apv, s.apv.span(), n2, ids.ttl, s.ttl.span(), n3,
        ids.usr, user.span(), n4, ids.dta, access.span(), n5, ids.dte, exitText.span(), n6);
}

// Covers the whole length of the text, trailing blanks included, so a test for an empty text has
// to trim first.
std::string_view view(FText text) { return std::string_view(text.data(), text.size()); }

}  // namespace

FixedText<kRaDateLength> raAccessText() {
  FixedText<kRaDateLength> text;
  // The date fills characters 0 to 10 and the time starts at 12. Character 11 is written by
  // neither call and stays the blank between them.
  UXDATE(text.span().first(11));
  UXTIME(text.span().subspan(12));
  return text;
}

void RADADM(int& status) {
  status = 0;
  defineTable("ADM", "Data Base Administration");
  defineField("ADM.INX", JIKEY, JNONE, 100, "Session index");
  defineField("ADM.APN", JCKEY, 16, 100, "Application name");
  defineField("ADM.DBV", JIVAR, JNONE, JNONE, "Application data structure version");
  defineField("ADM.APV", JCVAF, 16, JNONE, "Application version identification");
  defineField("ADM.RKV", JCVAF, 16, JNONE, "Version id of file handling system (RK)");
  defineField("ADM.USR", JCVAF, 72, JNONE, "User names");
  defineField("ADM.DTA", JCVAF, 24, JNONE, "Database access date");
  defineField("ADM.DTE", JCVAF, 24, JNONE, "Database exit date");
  defineField("ADM.TTL", JCVAF, 72, JNONE, "Database title");
}

void RADCTB(int& status) {
  status = 0;
  struct Scalar {
    const char* table;
    const char* description;
    const char* count;
    int kind;
    int length;
  };
  // The scalar tables share five fields and differ only in the kind and length of DEF and CUR.
  // tableIds looks the fields up by these names, and defineScalar stores their number, 5, in NFL.
  const Scalar scalars[] = {
      {"DIC", "Integer value", "Number of fields in the integer value table", JIVAR, JNONE},
      {"DRC", "Real value", "Number of fields in the Real value table", JRVAR, JNONE},
      {"DDC", "Double precision value", "Number of fields in the Double prc value table", JDVAR, JNONE},
      {"DCC", "Text value", "Number of fields in the Text value table", JCVAF, 80},
  };
  for (const Scalar& s : scalars) {
    const std::string t = s.table;
    defineTable(t, s.description);
    defineField(t + ".NFL", JIVAR, JNONE, JNONE, s.count);
    defineField(t + ".KEY", JCKEY, 16, 500, "Identification of value");
    defineField(t + ".DEF", s.kind, s.length, JNONE, "Initial value");
    defineField(t + ".CUR", s.kind, s.length, JNONE, "Current value");
    defineField(t + ".RES", JIVAR, JNONE, JNONE, "1: Reset to default at start. 0: Keep current");
  }
  struct Array {
    const char* table;
    const char* description;
    const char* count;
    int kind;
  };
  const Array arrays[] = {
      {"DIA", "Integer array", "Number of fields in the integer array table", JIARD},
      {"DRA", "Real array", "Number of fields in the real array table", JRARD},
      {"DDA", "Double presicion array", "Number of fields in the double pres. array table", JDARD},
      {"DCA", "Text array", "Number of fields in the text array table", JCARD},
  };
  for (const Array& a : arrays) {
    const std::string t = a.table;
    defineTable(t, a.description);
    defineField(t + ".NFL", JIVAR, JNONE, JNONE, a.count);
    defineField(t + ".KEY", JCKEY, 24, 500, "Identification of array");
    int idfld = 0;
    // ARR is a dynamic field and so goes through DEDYFD instead of defineField. With it an array
    // table has three fields, the number storeArray puts into NFL.
    DEDYFD(idfld, t + ".ARR", a.kind, "Used array");
  }
}

void RACADM(std::string_view operation, FText name, FText version, int& dbv, FText title, int& status) {
  status = 0;
  AdmIds ids;
  if (!findAdm(ids)) {
    status = kRaNoSessionTable;
    return;
  }
  int n = 0;
  RKKYCT(ids.tab, n);
  // A model file opened for reading only keeps what it holds.
  const bool readOnly = raCurrentReadOnly();
  const std::string_view op = ftTrimmed(operation);
  // Handled apart from the others because it needs an empty table, while they all need at least
  // one record.
  if (op == "INIT") {
    if (n > 0) {
      status = kRaSessionsExist;
      return;
    }
    if (!readOnly) writeSession(ids, sessionOf(1, view(name), view(version), dbv, view(title)), status);
    return;
  }
  // Tested before the empty table, so an unknown operation gives kRaUnknownSessionOperation
  // whether or not there are records.
  const bool known = op == "ENTER" || op == "CHANGE" || op == "LAST" || op == "EXIT";
  if (!known) {
    status = kRaUnknownSessionOperation;
    return;
  }
  if (n == 0) {
    status = kRaNoSessions;
    return;
  }
  // Stepping backwards from -1 gives the last record; the check of n above ensures that there is
  // one.
  int last = -1;
  RKADAD(ids.tab, JALLPV, last);
  const Session previous = readSession(ids, last);
  if (op == "LAST") {
    returnSession(previous, name, version, dbv, title);
    return;
  }
  if (op == "EXIT") {
    if (readOnly) return;
    FixedText<kRaDateLength> access = raAccessText();
    int nchr = kRaDateLength;
    // Only DTE is written, so the start time and the names of the session stay.
    RKCV1(JPUT, ids.tab, last, ids.dte, access.span(), nchr);
    return;
  }
  if (op == "CHANGE") {
    if (!readOnly) {
      // Takes just the index from the previous record. Unlike ENTER, it stores a blank name or
      // version as given and uses the caller's dbv and title.
      writeSession(ids, sessionOf(previous.inx + 1, view(name), view(version), dbv, view(title)), status);
    }
    return;
  }
  // ENTER: the new record names the program that opens the file now.
  Session next = previous;
  next.inx = previous.inx + 1;
  // Has to come before returnSession, which overwrites name and version. If the last record is
  // number 3 with version "A" and the caller passes "B", record 4 gets "B" and the caller gets "A"
  // back.
  if (!ftTrimmed(view(name)).empty()) next.apn = view(name);
  if (!ftTrimmed(view(version)).empty()) next.apv = view(version);
  // Done before the write, so the caller has the previous values even when no record can be
  // created.
  returnSession(previous, name, version, dbv, title);
  if (!readOnly) writeSession(ids, next, status);
}

}  // namespace liskavor
