// The calculator's scanner, parser, code list and machine.
#include "ui/zbcalc.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "ui/zboutput.h"

namespace liskavor {

namespace {

ZbCalcCom gCalc;

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

void calcMessage(std::string_view text, NullableText detail) {
  std::string line(text);
  if (!detail.null()) {
    line += ' ';
    line += detail.view();
  }
  line += '\n';
  ZbOutAppend(line);
  ZbOutFlushChannel(kZbChannelError);
}

std::string symbolName(int number) {
  if (number < 0 || number >= static_cast<int>(gCalc.symbols.size())) return std::string();
  return gCalc.symbols[static_cast<std::size_t>(number)].name.value_or(std::string());
}

// ---- Scanner ------------------------------------------------------------------

struct Token {
  int type = kZbCalcTokenEnd;
  double number = 0.0;
  int symbol = -1;
  std::string text;
};

// Length of the number that starts at `at`, 0 when none does. Digits with an
// optional fraction, or a point followed by digits, then an exponent only
// when its letter, optional sign and at least one digit are all there ("1e"
// is the number 1 and the name e).
std::size_t numberLength(std::string_view s, std::size_t at) {
  std::size_t i = at;
  while (i < s.size() && isDigit(s[i])) ++i;
  const bool leading = i > at;
  if (i < s.size() && s[i] == '.') {
    std::size_t j = i + 1;
    while (j < s.size() && isDigit(s[j])) ++j;
    if (!leading && j == i + 1) return 0;
    i = j;
  } else if (!leading) {
    return 0;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const std::size_t digits = j;
    while (j < s.size() && isDigit(s[j])) ++j;
    if (j > digits) i = j;
  }
  return i - at;
}

// ---- Parser -------------------------------------------------------------------

// Unwinds to the nearest rule that takes the error token.
struct SyntaxErrorUnwind {};
// Gives the statement up: nothing of it runs.
struct AbandonUnwind {};

constexpr int kPrecUnaryOperand = 4;  // only "**" binds inside a sign

int binaryPrecedence(int type) {
  switch (type) {
    case '+':
    case '-':
      return 1;
    case '*':
    case '/':
      return 2;
    case kZbCalcTokenPower:
      return 4;
    default:
      return 0;
  }
}

ZbCalcInstruction binaryInstruction(int type) {
  switch (type) {
    case '+':
      return ZbCalcInstruction::Add;
    case '-':
      return ZbCalcInstruction::Subtract;
    case '*':
      return ZbCalcInstruction::Multiply;
    case '/':
      return ZbCalcInstruction::Divide;
    default:
      return ZbCalcInstruction::Power;
  }
}

ZbCalcWord integerWord(int value) {
  ZbCalcWord w;
  w.kind = ZbCalcWord::Kind::Integer;
  w.integer = value;
  return w;
}

// A recursive-descent parser that behaves as a table-driven LALR(1) parser
// of the calculator's grammar (with yacc's default reductions) would: the
// same precedence, the same moments of code emission, and error recovery
// that lands in the same error rule. The parser states that take the error
// token are those after SHOW, after an undefined name, after "(" of a call
// at the start of a statement, and the statement list itself; each has its
// catch below. parseDepth follows the height that parser's state stack
// would have, so deep nesting overflows where its stack would.
class Parser {
 public:
  int run() {
    gCalc.parseDepth = 1;
    reduce(0);  // list : (empty)
    const Token& t = peek();
    try {
      switch (t.type) {
        case '\n':
          shift();
          reduce(2);
          emit(ZbCalcInstruction::Stop);
          return 1;
        case kZbCalcTokenEnd:
          return 0;
        case kZbCalcTokenShow:
          return showStatement();
        default:
          return statement();
      }
    } catch (const SyntaxErrorUnwind&) {
      return recoverAtList();
    }
  }

 private:
  // ---- tokens and the stack
  const Token& peek() {
    if (!haveLookahead_) {
      lookahead_ = Token();
      lookahead_.type = ZbYylex();
      if (gCalc.abandoned) throw AbandonUnwind();
      lookahead_.number = gCalc.tokenNumber;
      lookahead_.symbol = gCalc.tokenSymbol;
      if (lookahead_.type == kZbCalcTokenString) lookahead_.text = gCalc.tokenString;
      haveLookahead_ = true;
    }
    return lookahead_;
  }

  Token shift() {
    peek();
    haveLookahead_ = false;
    push();
    if (gCalc.recovering > 0) --gCalc.recovering;
    return std::move(lookahead_);
  }

  void push() {
    if (++gCalc.parseDepth > kZbCalcParseStackSize) {
      calcMessage("yacc stack overflow", nullptr);
      throw AbandonUnwind();
    }
  }

  // Replaces the top `n` entries by one (n = 0 pushes).
  void reduce(int n) {
    if (n == 0) {
      push();
      return;
    }
    gCalc.parseDepth -= n - 1;
  }

  [[noreturn]] void syntaxError() {
    if (gCalc.recovering == 0) {
      calcMessage("syntax error", nullptr);
      ++gCalc.errorCount;
    }
    gCalc.recovering = 3;
    throw SyntaxErrorUnwind();
  }

  void expect(int type) {
    if (peek().type != type) syntaxError();
    shift();
  }

  // ---- code
  void emit(const ZbCalcWord& word) {
    if (ZbCalcCode(word) < 0 || gCalc.abandoned) throw AbandonUnwind();
  }
  void emit(ZbCalcInstruction instruction) {
    ZbCalcWord w;
    w.instruction = instruction;
    emit(w);
  }
  void emitInteger(int value) { emit(integerWord(value)); }
  void emitConstant(double value) {
    emit(ZbCalcInstruction::ConstantPush);
    if (ZbCalcCodeConstant(value) < 0 || gCalc.abandoned) throw AbandonUnwind();
  }

  // The error statement has been recognised: nothing of it may run.
  int errorStatementDone() {
    reduce(2);  // list : list error-statement
    gCalc.code.clear();
    emit(ZbCalcInstruction::Stop);
    gCalc.recovering = 0;
    return 0;
  }

  void showSymbol(int number) {
    if (const ZbCalcSymbol* entry = ZbTtySymGet(number)) ZbTtySymShow(*entry);
  }

  // ---- statement list
  int recoverAtList() {
    gCalc.parseDepth = 2;
    push();  // the error token
    for (;;) {
      const Token& t = peek();
      if (t.type == '\n') break;
      if (t.type == kZbCalcTokenEnd) return 0;
      haveLookahead_ = false;  // discarded
    }
    shift();
    reduce(2);  // error-statement : error newline
    return errorStatementDone();
  }

  int showStatement() {
    const int showDepth = gCalc.parseDepth + 1;
    const int showSymbolNumber = shift().symbol;
    try {
      const Token& t = peek();
      switch (t.type) {
        case '\n':
          shift();
          reduce(2);
          showSymbol(showSymbolNumber);
          return showDone();
        case kZbCalcVariable:
        case kZbCalcConstant: {
          const Token name = shift();
          if (peek().type == '\n') {
            shift();
            reduce(3);
            showSymbol(name.symbol);
            return showDone();
          }
          nameOperand(name);
          expressionRest(0);
          break;
        }
        case kZbCalcFunction: {
          const Token name = shift();
          if (peek().type == '\n') {
            shift();
            reduce(3);
            showSymbol(name.symbol);
            return showDone();
          }
          functionCall(name);
          expressionRest(0);
          break;
        }
        case kZbCalcProcedure:
        case kZbCalcUndefined:
        case kZbCalcTokenShow: {
          const Token name = shift();
          expect('\n');
          reduce(3);
          showSymbol(name.type == kZbCalcTokenShow ? showSymbolNumber : name.symbol);
          return showDone();
        }
        default:
          expression(0);
          break;
      }
      expect('\n');
      reduce(3);  // show-statement : SHOW expression newline
      emit(ZbCalcInstruction::Print);
      return showDone();
    } catch (const SyntaxErrorUnwind&) {
      gCalc.parseDepth = showDepth;
      push();  // the error token
      reduce(2);  // error-statement : SHOW error
      showSymbol(showSymbolNumber);
      return errorStatementDone();
    }
  }

  int showDone() {
    reduce(2);  // list : list show-statement
    emit(ZbCalcInstruction::Stop);
    return 1;
  }

  int statement() {
    const Token& t = peek();
    switch (t.type) {
      case kZbCalcConstant:
      case kZbCalcFunction:
      case kZbCalcProcedure: {
        const Token name = shift();
        if (peek().type == '=') {
          shift();
          expression(0);
          reduce(3);
          const char* phrase = name.type == kZbCalcConstant   ? "is a constant"
                               : name.type == kZbCalcFunction ? "is a builtin function"
                                                              : "is a builtin procedure";
          calcMessage(symbolName(name.symbol), phrase);
          return errorStatementDone();
        }
        if (name.type == kZbCalcConstant) {
          nameOperand(name);
          expressionRest(0);
          emit(ZbCalcInstruction::FeedValue);
          break;
        }
        if (peek().type != '(') syntaxError();
        const int callDepth = gCalc.parseDepth + 1;
        int count = 0;
        try {
          count = argumentList();
        } catch (const SyntaxErrorUnwind&) {
          gCalc.parseDepth = callDepth;
          push();  // the error token
          reduce(3);
          calcMessage("Illegal argument in", symbolName(name.symbol));
          return errorStatementDone();
        }
        reduce(2);
        if (name.type == kZbCalcProcedure) {
          emit(ZbCalcInstruction::ProcedureCall);
          emitInteger(name.symbol);
          emitInteger(count);
          break;
        }
        emit(ZbCalcInstruction::FunctionCall);
        emitInteger(name.symbol);
        emitInteger(count);
        expressionRest(0);
        emit(ZbCalcInstruction::FeedValue);
        break;
      }
      case kZbCalcVariable: {
        const Token name = shift();
        if (peek().type == '=') {
          assignment(name);
          break;
        }
        nameOperand(name);
        expressionRest(0);
        emit(ZbCalcInstruction::FeedValue);
        break;
      }
      case kZbCalcUndefined: {
        const int nameDepth = gCalc.parseDepth + 1;
        const Token name = shift();
        try {
          if (peek().type != '=') syntaxError();
          assignment(name);
        } catch (const SyntaxErrorUnwind&) {
          gCalc.parseDepth = nameDepth;
          push();  // the error token
          reduce(2);
          calcMessage(symbolName(name.symbol), "is undefined");
          return errorStatementDone();
        }
        break;
      }
      case kZbCalcTokenString: {
        Token text = shift();
        ZbCalcWord w;
        w.instruction = ZbCalcInstruction::FeedText;
        emit(w);
        ZbCalcWord operand;
        operand.kind = ZbCalcWord::Kind::Text;
        operand.text = std::move(text.text);
        emit(operand);
        break;
      }
      default:
        expression(0);
        emit(ZbCalcInstruction::FeedValue);
        break;
    }
    reduce(2);  // list : list statement
    // One statement per text: only its newline may follow.
    expect('\n');
    reduce(2);
    emit(ZbCalcInstruction::Stop);
    return 1;
  }

  void assignment(const Token& name) {
    shift();  // "="
    expression(0);
    reduce(3);
    emit(ZbCalcInstruction::VariableReference);
    emitInteger(name.symbol);
    emit(ZbCalcInstruction::Assign);
    if (ZbCalcSymbol* entry = ZbTtySymGet(name.symbol)) entry->kind = kZbCalcVariable;
  }

  // ---- expressions
  void expression(int minPrecedence) {
    operand();
    expressionRest(minPrecedence);
  }

  void expressionRest(int minPrecedence) {
    for (;;) {
      const int type = peek().type;
      const int precedence = binaryPrecedence(type);
      if (precedence == 0 || precedence < minPrecedence) return;
      shift();
      // "**" groups from the right, the others from the left.
      expression(type == kZbCalcTokenPower ? precedence : precedence + 1);
      reduce(3);
      emit(binaryInstruction(type));
    }
  }

  void operand() {
    const Token& t = peek();
    switch (t.type) {
      case '-':
      case '+': {
        const bool negate = t.type == '-';
        shift();
        expression(kPrecUnaryOperand);
        reduce(2);
        if (negate) emit(ZbCalcInstruction::Negate);
        return;
      }
      case kZbCalcTokenNumber: {
        const double value = shift().number;
        reduce(1);
        emitConstant(value);
        return;
      }
      case kZbCalcVariable:
      case kZbCalcConstant:
        nameOperand(shift());
        return;
      case kZbCalcFunction:
        functionCall(shift());
        return;
      case '(':
        shift();
        expression(0);
        expect(')');
        reduce(3);
        return;
      default:
        syntaxError();
    }
  }

  // A variable or constant already shifted becomes an expression.
  void nameOperand(const Token& name) {
    reduce(1);
    if (name.type == kZbCalcConstant) {
      const ZbCalcSymbol* entry = ZbTtySymGet(name.symbol);
      emitConstant(entry != nullptr ? entry->value : 0.0);
      return;
    }
    emit(ZbCalcInstruction::VariableReference);
    emitInteger(name.symbol);
    emit(ZbCalcInstruction::Evaluate);
  }

  // A function name already shifted, then its argument list.
  void functionCall(const Token& name) {
    const int count = argumentList();
    reduce(2);
    emit(ZbCalcInstruction::FunctionCall);
    emitInteger(name.symbol);
    emitInteger(count);
  }

  int argumentList() {
    expect('(');
    if (peek().type == ')') {
      shift();
      reduce(2);
      return 0;
    }
    expression(0);
    reduce(1);
    int count = 1;
    while (peek().type == ',') {
      shift();
      expression(0);
      reduce(3);
      ++count;
    }
    expect(')');
    reduce(3);
    return count;
  }

  Token lookahead_;
  bool haveLookahead_ = false;
};

// ---- Machine --------------------------------------------------------------------

void push(double value, int symbol = -1) {
  if (gCalc.stack.size() >= static_cast<std::size_t>(kZbCalcStackSize)) {
    ZbCalcError("Stack overflow\n", "Computation is too complex");
    return;
  }
  gCalc.stack.push_back({value, symbol});
}

ZbCalcStackEntry pop() {
  if (gCalc.stack.empty()) {
    ZbCalcError("Stack underflow\n", "Computation is too complex");
    return {};
  }
  ZbCalcStackEntry top = gCalc.stack.back();
  gCalc.stack.pop_back();
  return top;
}

const ZbCalcWord kMissingOperand{};

// The operand after the instruction at the program counter.
const ZbCalcWord& nextOperand() {
  if (gCalc.pc + 1 >= gCalc.code.size()) return kMissingOperand;
  return gCalc.code[++gCalc.pc];
}

void callBuiltin(bool isFunction) {
  const int number = nextOperand().integer;
  const int count = nextOperand().integer;
  ZbCalcSymbol* entry = ZbTtySymGet(number);
  if (entry == nullptr) return;
  const std::string name = entry->name.value_or(std::string());
  if (entry->kind != (isFunction ? kZbCalcFunction : kZbCalcProcedure)) {
    ZbCalcError(name, isFunction ? "is not a builtin function" : "is not a builtin procedure");
    return;
  }
  if (count > kZbCalcMaxArguments) {
    ZbCalcError(isFunction ? "Too many arguments in function:" : "Too many arguments in procedure:", name);
    return;
  }
  std::vector<double> args(static_cast<std::size_t>(count < 0 ? 0 : count));
  for (std::size_t i = args.size(); i > 0; --i) {
    args[i - 1] = pop().value;
    if (gCalc.stopped) return;
  }
  gCalc.errorCode = kZbCalcOk;
  if (isFunction) {
    const double value = ZbCalcCheckFunction(entry->function(args, count, name), name);
    if (!gCalc.stopped) push(value);
  } else {
    ZbCalcCheckProcedure(entry->procedure(args, count, name), name);
  }
}

void binary(ZbCalcInstruction instruction) {
  const double right = pop().value;
  if (gCalc.stopped) return;
  const double left = pop().value;
  if (gCalc.stopped) return;
  double result = 0.0;
  switch (instruction) {
    case ZbCalcInstruction::Add:
      result = left + right;
      break;
    case ZbCalcInstruction::Subtract:
      result = left - right;
      break;
    case ZbCalcInstruction::Multiply:
      result = left * right;
      break;
    case ZbCalcInstruction::Divide:
      result = left / right;
      break;
    default: {
      const double pair[2] = {left, right};
      gCalc.errorCode = kZbCalcOk;
      result = ZbCalcCheckFunction(ZbCalcPow(pair, 2), "exponentiation");
      if (gCalc.stopped) return;
      break;
    }
  }
  push(result);
}

void executeOne(const ZbCalcWord& word) {
  if (word.kind != ZbCalcWord::Kind::Instruction) return;  // a stray operand does nothing
  switch (word.instruction) {
    case ZbCalcInstruction::Stop:
      return;
    case ZbCalcInstruction::ConstantPush:
      push(nextOperand().number);
      return;
    case ZbCalcInstruction::VariableReference: {
      const int number = nextOperand().integer;
      const ZbCalcSymbol* entry = ZbTtySymGet(number);
      if (entry == nullptr) return;
      if (entry->kind != kZbCalcVariable && entry->kind != kZbCalcUndefined) {
        ZbCalcError(entry->name.value_or(std::string()), "is not a variable or undefined");
        return;
      }
      push(0.0, number);
      return;
    }
    case ZbCalcInstruction::Evaluate: {
      const ZbCalcStackEntry ref = pop();
      if (gCalc.stopped) return;
      const ZbCalcSymbol* entry = ZbTtySymGet(ref.symbol);
      if (entry == nullptr) return;
      if (entry->kind == kZbCalcUndefined) {
        ZbCalcError("Cannot evaluate undefined variable", entry->name.value_or(std::string()));
        return;
      }
      push(entry->value);
      return;
    }
    case ZbCalcInstruction::Assign: {
      const ZbCalcStackEntry ref = pop();
      if (gCalc.stopped) return;
      const double value = pop().value;
      if (gCalc.stopped) return;
      ZbCalcSymbol* entry = ZbTtySymGet(ref.symbol);
      if (entry == nullptr) return;
      if (entry->kind != kZbCalcVariable && entry->kind != kZbCalcUndefined) {
        ZbCalcError("Assignment to non-variable", entry->name.value_or(std::string()));
        return;
      }
      entry->value = value;
      entry->kind = kZbCalcVariable;
      push(value);
      return;
    }
    case ZbCalcInstruction::FunctionCall:
      callBuiltin(true);
      return;
    case ZbCalcInstruction::ProcedureCall:
      callBuiltin(false);
      return;
    case ZbCalcInstruction::Add:
    case ZbCalcInstruction::Subtract:
    case ZbCalcInstruction::Multiply:
    case ZbCalcInstruction::Divide:
    case ZbCalcInstruction::Power:
      binary(word.instruction);
      return;
    case ZbCalcInstruction::Negate: {
      const double x = pop().value;
      if (!gCalc.stopped) push(-x);
      return;
    }
    case ZbCalcInstruction::Print: {
      const double x = pop().value;
      if (gCalc.stopped) return;
      char line[64];
      std::snprintf(line, sizeof line, "    %.10g\n", x);
      ZbOutAppend(line);
      ZbOutFlushChannel(kZbChannelInformation);
      return;
    }
    case ZbCalcInstruction::FeedValue: {
      const double x = pop().value;
      if (!gCalc.stopped) gCalc.feeds.push_back(zbCalcNumberFeed(x));
      return;
    }
    case ZbCalcInstruction::FeedText: {
      ZbCalcFeed feed;
      feed.type = 0;
      feed.text = nextOperand().text;
      gCalc.feeds.push_back(std::move(feed));
      return;
    }
  }
}

}  // namespace

ZbCalcCom& zbcalccom() { return gCalc; }

void zbcalcReset() { gCalc = ZbCalcCom(); }

// ---- Code list ----------------------------------------------------------------------

void ZbCalcInitCode() {
  // An empty list runs as the stop word alone.
  gCalc.code.clear();
  gCalc.stack.clear();
  gCalc.pc = 0;
}

int ZbCalcCode(const ZbCalcWord& word) {
  if (gCalc.code.size() >= static_cast<std::size_t>(kZbCalcCodeSize)) {
    ZbCalcError("Program too big", nullptr);
    return -1;
  }
  gCalc.code.push_back(word);
  return static_cast<int>(gCalc.code.size()) - 1;
}

int ZbCalcCode(ZbCalcInstruction instruction) {
  ZbCalcWord w;
  w.instruction = instruction;
  return ZbCalcCode(w);
}

int ZbCalcCodeConstant(double value) {
  ZbCalcWord w;
  w.kind = ZbCalcWord::Kind::Number;
  w.number = value;
  return ZbCalcCode(w);
}

// ---- Scanner --------------------------------------------------------------------------

int ZbYylex() {
  const std::string& s = gCalc.text;
  std::size_t& pos = gCalc.position;
  gCalc.tokenSymbol = -1;
  gCalc.tokenNumber = 0.0;
  for (;;) {
    if (pos >= s.size()) {
      gCalc.tokenText.clear();
      return kZbCalcTokenEnd;
    }
    if (s[pos] == ' ' || s[pos] == '\t') {
      ++pos;
      continue;
    }
    if (s[pos] == '\\' && pos + 1 < s.size() && s[pos + 1] == '\n') {
      pos += 2;
      continue;
    }
    break;
  }
  const std::size_t start = pos;
  const char c = s[pos];

  if (const std::size_t n = numberLength(s, pos); n > 0) {
    gCalc.tokenText = s.substr(start, n);
    pos += n;
    double value = 0.0;
    // A number beyond the double range reads as infinite, as the C
    // library's reading gives it.
    LxTextToDouble(gCalc.tokenText, value);
    gCalc.tokenNumber = value;
    return kZbCalcTokenNumber;
  }
  if (c == '?') {
    ++pos;
    gCalc.tokenText = "?";
    gCalc.tokenSymbol = ZbCalcSymLookup("show");
    return kZbCalcTokenShow;
  }
  if (isLetter(c)) {
    std::size_t end = pos + 1;
    while (end < s.size() && (isLetter(s[end]) || isDigit(s[end]) || s[end] == '_')) ++end;
    gCalc.tokenText = s.substr(start, end - start);
    pos = end;
    int number = ZbCalcSymLookup(gCalc.tokenText);
    if (number < 0) {
      number = ZbCalcSymInstall(gCalc.tokenText, nullptr, kZbCalcUndefined, 0.0);
      if (number < 0) return kZbCalcTokenEnd;  // table full: reported, statement given up
    }
    gCalc.tokenSymbol = number;
    return gCalc.symbols[static_cast<std::size_t>(number)].kind;
  }
  if (c == '"') {
    const std::size_t close = s.find('"', pos + 1);
    if (close != std::string::npos) {
      gCalc.tokenString = s.substr(pos + 1, close - pos - 1);
      gCalc.tokenText = s.substr(start, close + 1 - start);
      pos = close + 1;
      return kZbCalcTokenString;
    }
  }
  if (c == '*' && pos + 1 < s.size() && s[pos + 1] == '*') {
    pos += 2;
    gCalc.tokenText = "**";
    return kZbCalcTokenPower;
  }
  ++pos;
  gCalc.tokenText = std::string(1, c);
  return static_cast<unsigned char>(c);
}

// ---- Parser ------------------------------------------------------------------------------

int ZbYyparse() {
  gCalc.compiling = true;
  gCalc.abandoned = false;
  gCalc.recovering = 0;
  int result = 0;
  try {
    Parser parser;
    result = parser.run();
  } catch (const AbandonUnwind&) {
    gCalc.code.clear();
    result = 0;
  }
  gCalc.compiling = false;
  return result;
}

// ---- Machine ---------------------------------------------------------------------------------

int ZbCalcExecute(std::size_t start) {
  gCalc.stopped = false;
  gCalc.running = true;
  gCalc.pc = start;
  while (gCalc.pc < gCalc.code.size()) {
    const ZbCalcWord& word = gCalc.code[gCalc.pc];
    if (word.kind == ZbCalcWord::Kind::Instruction && word.instruction == ZbCalcInstruction::Stop) break;
    executeOne(word);
    if (gCalc.stopped) break;
    ++gCalc.pc;
  }
  gCalc.running = false;
  return gCalc.stopped ? 0 : 1;
}

void ZbCalcError(std::string_view text, NullableText detail) {
  calcMessage(text, detail);
  if (gCalc.compiling) gCalc.abandoned = true;
  if (gCalc.running) gCalc.stopped = true;
}

ZbCalcFeed zbCalcNumberFeed(double value) {
  ZbCalcFeed feed;
  feed.value = value;
  if (value == std::trunc(value) && value >= -2147483647.0 && value <= 2147483647.0) {
    feed.type = 1;
    feed.intValue = static_cast<int>(value);
    feed.text = LxIntToText(feed.intValue);
  } else {
    feed.type = 2;
    feed.text = LxDoubleToText(value);
  }
  return feed;
}

ZbCalcOutcome zbCalcRunStatement(std::string_view text) {
  std::string statement(text);
  bool carriageReturn = false;
  for (char& c : statement) {
    if (c == '\r') {
      c = '\n';
      carriageReturn = true;
    }
  }
  if (!carriageReturn) statement += '\n';
  gCalc.text = std::move(statement);
  gCalc.position = 0;
  gCalc.feeds.clear();
  ZbCalcInitCode();
  ZbCalcOutcome outcome;
  if (ZbYyparse() == 1) outcome.completed = ZbCalcExecute(0) == 1;
  // The stack lives for one statement; an assignment leaves its value.
  gCalc.stack.clear();
  outcome.feeds = std::move(gCalc.feeds);
  gCalc.feeds.clear();
  return outcome;
}

}  // namespace liskavor
