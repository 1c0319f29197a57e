/*
 * Turns an input line into tokens on a queue, which ZbLineInput then empties one by one.
 * ZbLineTokenize calls ZbLineScan with a moving position until the end token comes, and puts
 * calculator results in the place of their expression. The whole line is scanned before its first
 * token is interpreted, so system commands and calculator statements take effect ahead of tokens
 * that stand before them. The queue and the calculatorError flag are shared through gScan.
 */
#include "ui/zbscan.h"

#include <cctype>

#include "foundation/invokr.h"
#include "platform/ftext.h"
#include "ui/zbcalc.h"
#include "ui/zboutput.h"

namespace liskavor {

namespace {

ZbScanCom gScan;

bool isWhite(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

ZbLineToken makeToken(int type, MaybeText value, MaybeText typed) {
  ZbLineToken token;
  token.type = type;
  token.value = std::move(value);
  token.typed = std::move(typed);
  return token;
}

// A whole number is written without a point or an exponent: "12.0" and
// "1E3" are real numbers even though their values are whole.
bool writtenAsWhole(const std::string& word) {
  std::size_t i = 0;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
  if (i == word.size()) return false;
  for (; i < word.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(word[i]))) return false;
  return true;
}

bool isNameWord(const std::string& word) {
  if (word.empty() || !std::isalnum(static_cast<unsigned char>(word[0]))) return false;
  for (char c : word)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

// The rest of a line from START, without the line end that command files
// and the command field leave on it.
std::string restOfLine(const std::string& text, std::size_t start) {
  std::string rest = text.substr(start);
  while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.pop_back();
  return rest;
}

ZbLineToken classifyWord(const std::string& text, std::size_t start, std::size_t& position) {
  std::size_t end = start;
  while (end < text.size() && !isWhite(text[end])) ++end;
  // A closing parenthesis at the end of a word is a token of its own.
  if (end - start > 1 && text[end - 1] == ')') --end;
  const std::string word = text.substr(start, end - start);
  position = end;
  if (word == "..") return makeToken(kZbTokAbort, word, word);
  if (word == "<<<") return makeToken(kZbTokLoopLevel, word, word);
  if (ftEqualNoCase(word, "LOOP")) return makeToken(kZbTokLoop, word, std::string("LOOP"));
  if (ftEqualNoCase(word, "END")) return makeToken(kZbTokEndLoop, word, std::string("END"));
  if (word.size() >= 2 && word.compare(word.size() - 2, 2, "??") == 0) {
    const std::string subject = word.substr(0, word.size() - 2);
    return makeToken(kZbTokFullHelp, subject.empty() ? MaybeText() : MaybeText(subject), word);
  }
  if (word == "-?") return makeToken(kZbTokShow, word, word);
  if (word == "@?") return makeToken(kZbTokFileList, word, word);
  if (word == "@..") return makeToken(kZbTokFileClose, word, word);
  if (word.front() == '?' || word.back() == '?') {
    std::string subject = word;
    if (subject.front() == '?') subject.erase(0, 1);
    else subject.pop_back();
    return makeToken(kZbTokHelp, subject.empty() ? MaybeText() : MaybeText(subject), word);
  }
  if (word.front() == '#' || word.front() == '@') {
    // Consumes just the one character: "@part" gives "@", and the next scan starts at "part".
    position = start + 1;
    const std::string one(1, word.front());
    return makeToken(word.front() == '#' ? kZbTokTop : kZbTokFile, one, one);
  }
  ZbLineToken token = makeToken(kZbTokWord, word, word);
  int whole = 0;
  double real = 0.0;
  // "12" becomes an integer with both number fields filled, "12.0" and "1E3" become reals. A whole
  // number that LxTextToInt refuses is tried as a real next.
  if (writtenAsWhole(word) && LxTextToInt(word, whole)) {
    token.type = kZbTokInteger;
    token.intValue = whole;
    token.realValue = whole;
  } else if (LxTextToDouble(word, real)) {
    token.type = kZbTokReal;
    token.realValue = real;
  } else if (isNameWord(word)) {
    token.type = kZbTokName;
  }
  return token;
}

ZbLineToken numberToken(const ZbCalcFeed& feed) {
  ZbLineToken token = makeToken(feed.type == 1 ? kZbTokInteger : kZbTokReal, feed.text, feed.text);
  token.intValue = feed.intValue;
  token.realValue = feed.value;
  return token;
}

}  // namespace

ZbScanCom& zbscancom() { return gScan; }

void zbscanReset() { gScan = ZbScanCom{}; }

// POSITION is moved past the token, so repeated calls read the line from left to right. Characters
// such as ":" and "$" count just at the start of a token: "a:b" is one word, while ":b" gives ":"
// and then "b".
ZbLineToken ZbLineScan(const std::string& text, std::size_t& position) {
  while (position < text.size() && isWhite(text[position])) ++position;
  if (position >= text.size()) return makeToken(kZbTokEnd, std::nullopt, std::nullopt);
  const std::size_t start = position;
  const char first = text[start];
  switch (first) {
    case '!': {
      const std::string rest = restOfLine(text, start + 1);
      position = text.size();
      if (!LxIsBlank(rest) && !rest.empty()) IvRunCommand(rest.c_str(), 0);
      return makeToken(kZbTokSystem, rest, restOfLine(text, start));
    }
    case '$': {
      // In "$a+1$ 5" the closing sign is at index 4, so the value is the 3 characters "a+1" and
      // the scan goes on at 5. Without a closing sign the expression takes the rest of the line.
      const std::size_t close = text.find('$', start + 1);
      const std::size_t valueEnd = close == std::string::npos ? text.size() : close;
      position = close == std::string::npos ? text.size() : close + 1;
      return makeToken(kZbTokExpression, text.substr(start + 1, valueEnd - start - 1),
                       text.substr(start, position - start));
    }
    case '%':
      position = text.size();
      return makeToken(kZbTokComment, restOfLine(text, start), restOfLine(text, start));
    case '\'': {
      int pos = static_cast<int>(start);
      MaybeText value = LxUnquote(text, '\'', pos);
      if (value) {
        position = static_cast<std::size_t>(pos);
        return makeToken(kZbTokText, value, text.substr(start, position - start));
      }
      // No closing quote: the rest of the line is the text.
      std::string typed = restOfLine(text, start);
      ZbOutAppend("Warning: Added missing ' at end of: " + typed + "\n");
      ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
      typed += '\'';
      // The completed text goes through LxUnquote again, from 0 because typed begins at the
      // opening quote. If that fails too, the first and last characters are cut off instead.
      pos = 0;
      value = LxUnquote(typed, '\'', pos);
      position = text.size();
      return makeToken(kZbTokText, value ? value : MaybeText(typed.substr(1, typed.size() - 2)), typed);
    }
    case '(':
    case ')':
      position = start + 1;
      return makeToken(first == '(' ? kZbTokOpen : kZbTokClose, std::string(1, first), std::string(1, first));
    case ':':
    case ';':
      position = start + 1;
      return makeToken(first == ':' ? kZbTokDefault : kZbTokDefaults, std::string(1, first),
                       std::string(1, first));
    default: return classifyWord(text, start, position);
  }
}

void ZbLineTokenize(const std::string& line) {
  std::size_t position = 0;
  bool any = false;
  for (;;) {
    ZbLineToken token = ZbLineScan(line, position);
    if (token.type == kZbTokEnd) break;
    any = true;
    // The command has already run inside ZbLineScan. Setting any first keeps a line with nothing
    // else on it from counting as blank.
    if (token.type == kZbTokSystem) continue;
    if (token.type != kZbTokExpression) {
      ZbLineQueueAdd(token);
      continue;
    }
    // The expression goes to the journal as a comment; its values (or the
    // command words it issues) stand in its place.
    ZbLineQueueAdd(makeToken(kZbTokComment, "% " + token.typed.value_or(""), "% " + token.typed.value_or("")));
    // The count runs on across statements, so an error shows as a difference from this value. It
    // is compared after the feeds, and so covers errors in nested text too.
    const int errorsBefore = zbcalccom().errorCount;
    const ZbCalcOutcome outcome = zbCalcRunStatement(token.value.value_or(""));
    for (const ZbCalcFeed& feed : outcome.feeds) {
      // Text from the calculator is scanned as if typed at this place, so it may hold expressions
      // of its own and the call nests.
      if (feed.type == 0) ZbLineTokenize(feed.text);
      else ZbLineQueueAdd(numberToken(feed));
    }
    // A statement the calculator reported on drops the rest of the line.
    const bool reported = zbcalccom().abandoned || zbcalccom().stopped || zbcalccom().errorCount != errorsBefore;
    if (zbcalccom().errorCount != errorsBefore) gScan.calculatorError = true;
    // A statement that completed lets the line go on even after an error, though calculatorError
    // is set all the same. Tokens queued before the break stay queued.
    if (!outcome.completed && reported) break;
  }
  // A blank line acts as a ":" without typed text; while a command file is read it adds nothing.
  if (!any && !gScan.readingCommandFile) ZbLineQueueAdd(makeToken(kZbTokDefault, std::string(":"), std::nullopt));
}

void ZbLineQueueAdd(const ZbLineToken& token) { gScan.queue.push_back(token); }

// An empty queue yields a default-made token, not an error, so test ZbLineQueueEmpty first as
// ZbLineInput does.
ZbLineToken ZbLineQueueTake() {
  if (gScan.queue.empty()) return ZbLineToken{};
  ZbLineToken token = std::move(gScan.queue.front());
  gScan.queue.pop_front();
  return token;
}

bool ZbLineQueueEmpty() { return gScan.queue.empty(); }

void ZbLineQueueClear() { gScan.queue.clear(); }

}  // namespace liskavor
