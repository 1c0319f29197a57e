// ZbLineToken: one token of a line-mode command, as the value inputs of the
// item kinds receive it. The scanner that makes tokens and the queue that
// carries them belong to the line-mode interpreter.
#pragma once

#include "foundation/lexlib.h"

namespace liskavor {

// Token types.
inline constexpr int kZbTokEnd = 0;
inline constexpr int kZbTokInteger = 1;
inline constexpr int kZbTokReal = 2;
inline constexpr int kZbTokText = 3;
inline constexpr int kZbTokName = 4;
inline constexpr int kZbTokWord = 5;
inline constexpr int kZbTokDefault = 6;
inline constexpr int kZbTokDefaults = 7;
inline constexpr int kZbTokHelp = 8;
inline constexpr int kZbTokAbort = 9;
inline constexpr int kZbTokTop = 10;
inline constexpr int kZbTokComment = 11;
inline constexpr int kZbTokExpression = 12;
inline constexpr int kZbTokSystem = 13;
inline constexpr int kZbTokFullHelp = 14;
inline constexpr int kZbTokShow = 15;
inline constexpr int kZbTokFileList = 16;
inline constexpr int kZbTokFile = 17;
inline constexpr int kZbTokLoop = 18;
inline constexpr int kZbTokEndLoop = 19;
inline constexpr int kZbTokFileClose = 20;
inline constexpr int kZbTokOpen = 21;
inline constexpr int kZbTokClose = 22;
inline constexpr int kZbTokLoopLevel = 23;

// Results of a kind's value input.
inline constexpr int kZbInputChild = 2;
inline constexpr int kZbInputRefused = 3;
inline constexpr int kZbInputMore = 4;
inline constexpr int kZbInputDone = 5;

// Added to the refusal of "(" or ")" where a single value is chosen (a
// one-choice list box, an option list): ( 15 ) writes a list of several.
inline constexpr const char* kZbOneValueOnly = "Only one value can be chosen here: type it without ( ).\n";

struct ZbLineToken {
  int type = kZbTokEnd;
  int intValue = 0;
  double realValue = 0.0;
  // The token's meaning as a text.
  MaybeText value;
  // The token as typed; the journal records it, so a value input that
  // normalises a value rewrites it (its journal form).
  MaybeText typed;
};

// A value token: whole number, real number, quoted text or name.
inline bool zbIsValueToken(const ZbLineToken& token) {
  return token.type == kZbTokInteger || token.type == kZbTokReal || token.type == kZbTokText ||
         token.type == kZbTokName;
}
inline bool zbIsDefaultToken(const ZbLineToken& token) {
  return token.type == kZbTokDefault || token.type == kZbTokDefaults;
}

}  // namespace liskavor
