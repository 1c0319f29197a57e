// The dialog transfer routines: one value between a dialog item in the
// named-value buffer and a setting of the dictionary.
//
// They do not switch directories themselves; the get and change routines
// they call do.
#include <algorithm>
#include <string>

#include "database/rasett.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

// Each transfer asks this before anything else, so an unknown item ends with kRaNoItem and neither
// the item nor the setting is touched.
bool itemKnown(std::string_view ident) { return XSTEST("IDENT", ident) != 0; }

// Status of a get-transfer from the buffer routine's answer: 1 stays 1
// (no value), any other failure is 2.
int bufferGetStatus(int xs) { return xs == kXsOk || xs == kXsNoEntry ? xs : kRaBufferFailed; }

// Unlike the get side, a missing entry is not kept apart here: a put reports 0 or kRaBufferFailed,
// never kRaNoValue.
int bufferPutStatus(int xs) { return xs == kXsOk ? 0 : kRaBufferFailed; }

}  // namespace

// VALUE and the setting can differ: VALUE returns the item's raw number, while the setting is
// normalised to 0 or 1. An item holding -1 gives VALUE -1 and stores 1, the one number RAPLOG
// shows as on.
void RAGLOG(std::string_view ident, std::string_view key, int& value, int& status) {
  value = 0;
  if (!itemKnown(ident)) {
    status = kRaNoItem;
    return;
  }
  int lval = 0;
  XSGLOG(ident, lval, status);
  status = bufferGetStatus(status);
  if (status != 0) return;
  value = lval;
  RACHIC(key, lval != 0 ? 1 : 0);
}

// STATUS speaks for the item side only. RACHIC returns nothing, so a key missing from the
// dictionary still ends with status 0 and VALUE filled.
void RAGINT(std::string_view ident, std::string_view key, int& value, int& status) {
  value = 0;
  if (!itemKnown(ident)) {
    status = kRaNoItem;
    return;
  }
  int read = 0;
  XSGINT(ident, read, status);
  status = bufferGetStatus(status);
  // Leaving before the change routine keeps the setting's current value when the item gave
  // nothing.
  if (status != 0) return;
  value = read;
  RACHIC(key, read);
}

void RAGREA(std::string_view ident, std::string_view key, float& value, int& status) {
  value = 0.0f;
  if (!itemKnown(ident)) {
    status = kRaNoItem;
    return;
  }
  float read = 0.0f;
  XSGREA(ident, read, status);
  status = bufferGetStatus(status);
  if (status != 0) return;
  value = read;
  RACHRC(key, read);
}

void RAGDBL(std::string_view ident, std::string_view key, double& value, int& status) {
  value = 0.0;
  if (!itemKnown(ident)) {
    status = kRaNoItem;
    return;
  }
  double read = 0.0;
  XSGDBL(ident, read, status);
  status = bufferGetStatus(status);
  if (status != 0) return;
  value = read;
  RACHDC(key, read);
}

// The item is read straight into the caller's TEXT, with no local copy between.
void RAGTXT(std::string_view ident, std::string_view key, FText text, int& status) {
  ftBlank(text);
  if (!itemKnown(ident)) {
    status = kRaNoItem;
    return;
  }
  XSGTXT(ident, text, status);
  status = bufferGetStatus(status);
  if (status != 0) {
    // Blanked a second time because the failed read was handed TEXT itself and may have written to
    // it.
    ftBlank(text);
    return;
  }
  RACHTC(key, std::string_view(text.data(), text.size()));
}

// Matches the chosen text against the list and stores position minus SHIFT: the third alternative
// with SHIFT 1 stores 2. Without a match the setting keeps its value.
void RAGALT(std::string_view ident, std::string_view key, int shift, int nalt,
            std::span<const std::string_view> alternatives, int& position, int& status) {
  position = 0;
  FixedText<kRaTextLength> chosen;
  if (!itemKnown(ident)) {
    status = kRaNoItem;
    return;
  }
  XSGALT(ident, chosen.span(), status);
  status = bufferGetStatus(status);
  if (status != 0) return;
  // Holds NALT to the entries really given; a negative NALT becomes 0, an empty list.
  const int n = std::clamp(nalt, 0, static_cast<int>(alternatives.size()));
  position = LXKWMT(chosen.view(), alternatives, n);
  if (position < 1) {
    status = kRaNoAlternative;
    return;
  }
  RACHIC(key, position - shift);
}

void RAPLOG(std::string_view ident, std::string_view key, int& status) {
  status = 0;
  if (!itemKnown(ident)) {
    status = kRaNoItem;
    return;
  }
  int value = 0;
  // With the key missing the item stays as it was and STATUS remains 0, as in the other put
  // routines.
  if (!raGetInteger(key, value)) return;
  // Only 1 shows the toggle on: 2 and -1 are off.
  XSPLOG(ident, value == 1 ? -1 : 0, status);
  status = bufferPutStatus(status);
}

void RAPINT(std::string_view ident, std::string_view key, int& status) {
  status = 0;
  if (!itemKnown(ident)) {
    status = kRaNoItem;
    return;
  }
  int value = 0;
  if (!raGetInteger(key, value)) return;
  XSPINT(ident, value, status);
  status = bufferPutStatus(status);
}

void RAPREA(std::string_view ident, std::string_view key, int& status) {
  status = 0;
  if (!itemKnown(ident)) {
    status = kRaNoItem;
    return;
  }
  float value = 0.0f;
  if (!raGetReal(key, value)) return;
  XSPREA(ident, value, status);
  status = bufferPutStatus(status);
}

void RAPDBL(std::string_view ident, std::string_view key, int& status) {
  status = 0;
  if (!itemKnown(ident)) {
    status = kRaNoItem;
    return;
  }
  double value = 0.0;
  if (!raGetDouble(key, value)) return;
  XSPDBL(ident, value, status);
  status = bufferPutStatus(status);
}

void RAPTXT(std::string_view ident, std::string_view key, int& status) {
  status = 0;
  if (!itemKnown(ident)) {
    status = kRaNoItem;
    return;
  }
  FixedText<kRaTextLength> value;
  if (!raGetText(key, value.span())) return;
  XSPTXT(ident, value.view(), status);
  status = bufferPutStatus(status);
}

// Inverse of RAGALT, so both need the same SHIFT and list order: a stored 2 with SHIFT 1 selects
// the third alternative.
void RAPALT(std::string_view ident, std::string_view key, int shift, int nalt,
            std::span<const std::string_view> alternatives, int& status) {
  status = 0;
  if (!itemKnown(ident)) {
    status = kRaNoItem;
    return;
  }
  int stored = 0;
  if (!raGetInteger(key, stored)) return;
  const int n = std::clamp(nalt, 0, static_cast<int>(alternatives.size()));
  // Widened before adding, since a large stored value plus SHIFT could overflow an int and slip
  // past the range test.
  const long long i = static_cast<long long>(stored) + shift;
  if (i >= 1 && i <= n) {
    XSPALT(ident, alternatives[static_cast<std::size_t>(i - 1)], status);
    status = bufferPutStatus(status);
    return;
  }
  // The item is not written in this case; the messages give the key, both numbers and the usable
  // alternatives.
  status = kRaNoAlternative;
  MSGPUT("Alternative index out of range in RAPALT");
  MSGPUT(" KEY:");
  MSGAPT(1, key);
  MSGAPT(5, "IALT:");
  MSGAPT(1, std::to_string(i));
  MSGAPT(5, "Stored index:");
  MSGAPI(1, stored);
  MSGAPT(5, "Shift:");
  MSGAPI(1, shift);
  MSGPUT("Alternatives:");
  MSGUSE(2);
  for (int k = 0; k < n; ++k) {
    MSGPUT("     " + std::string(ftTrimmed(alternatives[static_cast<std::size_t>(k)])));
    MSGUSE(0);
  }
}

}  // namespace liskavor
