// The calculator's language and machine: statements as the line-mode
// scanner hands them over, with what they feed, print and report.
#include "ui/zbcalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ui/tests/zbcalc_fixture.h"

namespace liskavor {
namespace {

// Printed for a bare show and also for a show statement with a syntax error, so the tables of both
// tests use it.
const std::string kShowDescription = "  show  item    gives information on that item\n";

// A session as a user would type it: each statement's printed line, and a
// refused assignment that leaves the calculator working.
TEST_F(CalcTest, SessionPrintsValuesAndSurvivesAssignmentToConstant) {
  struct Step {
    const char* text;
    bool completed;
    const char* out;
    const char* err;
  };
  // 512 = 2**9; the two random numbers follow from the generator seeded
  // with 7 (library values 61, 17422, 15215); 24 = 4!; 1.960394917 is the
  // rational approximation's value at 0.975, worked out separately.
  const std::vector<Step> steps = {
      {"? 2**3**2", true, "    512\n", ""},
      {"setseed(7)", true, "", ""},
      {"? rand()", true, "    0.2117777809\n", ""},
      {"? rand()", true, "    0.531176364\n", ""},
      {"? gamma(5)", true, "    24\n", ""},
      {"? stdnorminv(0.975)", true, "    1.960394917\n", ""},
      {"pi = 3", false, "", "pi is a constant\n"},
      {"? pi", true, "  pi = 3.141592654 is a constant\n", ""},
      {"? 2+3", true, "    5\n", ""},
  };
  // The steps share one symbol table and one generator, so their order matters: the two rand()
  // results hold only directly after setseed(7), and the last sum shows that the refused
  // assignment did no lasting harm.
  for (const Step& s : steps) {
    const CalcRun r = run(s.text);
    EXPECT_EQ(r.completed, s.completed) << s.text;
    EXPECT_EQ(r.out, s.out) << s.text;
    EXPECT_EQ(r.err, s.err) << s.text;
    EXPECT_TRUE(r.feeds.empty()) << s.text;
  }
}

TEST_F(CalcTest, ExpressionsFollowPrecedenceAndGrouping) {
  struct Case {
    const char* text;
    double expected;
  };
  const double pi = std::acos(-1.0);
  // Powers group from the right and bind tighter than a sign in front: 2**3**2 is 2**9 = 512 and
  // -2**2 is -(4). In -2**-1**2 the inner 1**2 comes first, giving -(2**-1) = -0.5. Subtraction
  // and division group from the left, so 64/4/2 is 8. A backslash before a newline continues the
  // statement, and d is accepted as an exponent letter.
  const std::vector<Case> cases = {
      {"2**3**2", 512},        {"-2**2", -4},          {"2**-1", 0.5},          {"(-2)**2", 4},
      {"(-2)**3", -8},         {"0**0", 1},            {"10-4-3", 3},           {"64/4/2", 8},
      {"2+3*4", 14},           {"(2+3)*4", 20},        {"-2*3", -6},            {"2*-3+1", -5},
      {"2 - -3", 5},           {"+3", 3},              {"2**-1*4", 2},          {"-2**-1**2", -0.5},
      {"PI", pi},              {"pi", pi},             {"deg", 180 / pi},       {"goldr", (1 + std::sqrt(5.0)) / 2},
      {"1d3", 1000},           {"1.5E-2", 0.015},      {".5", 0.5},             {"5.", 5},
      {"2.5e+1", 25},          {"1 +\\\n 2", 3},       {"\t7\t", 7},
  };
  // The tolerance is relative to the expected value, so a case expecting 0 would have to match
  // exactly.
  for (const Case& c : cases) EXPECT_NEAR(value(c.text), c.expected, 1e-12 * std::abs(c.expected)) << c.text;
}

TEST_F(CalcTest, FedValueBecomesWholeOrRealNumberToken) {
  struct Case {
    const char* text;
    int type;
    const char* tokenText;
  };
  // A value without a fraction is fed as type 1 as long as its magnitude is at most 2147483647;
  // otherwise it is type 2. The range is symmetric, so -2147483648 is fed as a real number
  // although a 32-bit integer could hold it. What counts is the value and not the spelling: "0.0"
  // gives the whole number 0.
  const std::vector<Case> cases = {
      {"2*3", 1, "6"},
      {"7/2", 2, "3.5"},
      {"2**31", 2, nullptr},  // 2147483648 is beyond the whole-number range
      {"-2147483647", 1, "-2147483647"},
      {"2147483647", 1, "2147483647"},
      {"-2147483648", 2, nullptr},
      {"0.0", 1, "0"},
  };
  for (const Case& c : cases) {
    const CalcRun r = run(c.text);
    ASSERT_TRUE(r.completed) << c.text;
    ASSERT_EQ(r.feeds.size(), 1u) << c.text;
    EXPECT_EQ(r.feeds[0].type, c.type) << c.text;
    // A null text marks the cases where the exact spelling of the real number is left open.
    if (c.tokenText != nullptr) {
      EXPECT_EQ(r.feeds[0].text, c.tokenText) << c.text;
    }
    // intValue is compared only for whole numbers, where it has to agree with the value held as a
    // double.
    if (c.type == 1) {
      EXPECT_EQ(static_cast<double>(r.feeds[0].intValue), r.feeds[0].value) << c.text;
    }
  }
  // Division by zero is not refused. The result is infinity, fed as a real number, and no error is
  // printed.
  const CalcRun inf = run("1/0");
  EXPECT_TRUE(inf.completed);
  EXPECT_EQ(inf.err, "");
  ASSERT_EQ(inf.feeds.size(), 1u);
  EXPECT_EQ(inf.feeds[0].type, 2);
  EXPECT_EQ(inf.feeds[0].value, std::numeric_limits<double>::infinity());
}

TEST_F(CalcTest, StatementsThatFeedNothing) {
  // Blank text counts as a completed statement. Assignments and procedure calls do their work
  // without leaving a value for the line.
  for (const char* text : {"", " ", "\t", "x = 3", "setseed(7)"}) {
    const CalcRun r = run(text);
    EXPECT_TRUE(r.completed) << '"' << text << '"';
    EXPECT_TRUE(r.feeds.empty()) << '"' << text << '"';
    EXPECT_EQ(r.err, "") << '"' << text << '"';
    EXPECT_EQ(r.out, "") << '"' << text << '"';
  }
}

TEST_F(CalcTest, StringStatementFeedsItsWords) {
  // A quoted string is one feed of type 0, without its quotes and with the blank inside kept.
  const CalcRun r = run("\"A B\"");
  ASSERT_TRUE(r.completed);
  ASSERT_EQ(r.feeds.size(), 1u);
  EXPECT_EQ(r.feeds[0].type, 0);
  EXPECT_EQ(r.feeds[0].text, "A B");
}

TEST_F(CalcTest, OnlyTheFirstLineOfTheTextIsAStatement) {
  // A carriage return becomes a newline; the statement ends there.
  for (const char* text : {"4\n5", "4\r5"}) {
    // The text after the line end is dropped without a report, unlike a second value on the same
    // line: "1 2" is a syntax error.
    const CalcRun r = run(text);
    ASSERT_EQ(r.feeds.size(), 1u) << text;
    EXPECT_EQ(r.feeds[0].value, 4) << text;
  }
}

TEST_F(CalcTest, ShowStatements) {
  // Gives the table below a variable to describe. Without it "? x" would report an undefined name.
  EXPECT_TRUE(run("x = 3").completed);
  struct Case {
    const char* text;
    std::string out;
  };
  // A name alone after ? is described, while anything that forms an expression is computed and
  // printed: "? pi" tells what pi is, "? pi/pi" prints 1. Names are shown in lower case however
  // they are typed, and asking about an unknown name is not an error.
  const std::vector<Case> cases = {
      {"?", kShowDescription},
      {"? ?", kShowDescription},
      {"show", kShowDescription},
      {"SHOW pi", "  pi = 3.141592654 is a constant\n"},
      {"? sin", "  sin(x) : sinus function at x radians\n"},
      {"? setseed", "  setseed(x) : set seed for random generator to x\n"},
      {"? deg", "  deg = 57.29577951 is a constant\n"},
      {"? x", "  x = 3 is a variable\n"},
      {"? X", "  x = 3 is a variable\n"},
      {"? nothing_yet", "  nothing_yet is undefined\n"},
      {"? x*2", "    6\n"},
      {"? pi/pi", "    1\n"},
      {"? sin(0)", "    0\n"},
      {"?2+3", "    5\n"},
  };
  for (const Case& c : cases) {
    const CalcRun r = run(c.text);
    EXPECT_TRUE(r.completed) << c.text;
    EXPECT_EQ(r.out, c.out) << c.text;
    EXPECT_EQ(r.err, "") << c.text;
    EXPECT_TRUE(r.feeds.empty()) << c.text;
  }
}

TEST_F(CalcTest, VariablesLiveOnAndNamesIgnoreCase) {
  EXPECT_TRUE(run("x = 3").completed);
  EXPECT_EQ(value("X"), 3);
  EXPECT_TRUE(run("x = x * 2 + 1").completed);
  EXPECT_EQ(value("x"), 7);
  // A name met once stays undefined until assigned.
  run("later");
  const int later = ZbCalcSymLookup("later");
  // A lookup gives the index into symbols, or -1 for an unknown name, so it has to be checked
  // before it is used as an index.
  ASSERT_GE(later, 0);
  EXPECT_EQ(zbcalccom().symbols[static_cast<std::size_t>(later)].kind, kZbCalcUndefined);
  EXPECT_TRUE(run("later = 2").completed);
  EXPECT_EQ(value("later*later"), 4);
}

TEST_F(CalcTest, FailedRunLeavesAssignedNameAVariableWithItsEarlierValue) {
  // The statement parses, so it is run and fails only there. By then y has become a variable, and
  // as nothing was stored it shows 0.
  const CalcRun r = run("y = sqrt(-1)");
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.err, "Illegal argument value: sqrt\n");
  EXPECT_EQ(run("? y").out, "  y = 0 is a variable\n");
  EXPECT_TRUE(run("y = 5").completed);
  // The value is stored only after the whole right side has been computed, so a failure in log(0)
  // leaves the earlier 5 in place.
  EXPECT_FALSE(run("y = 1 + log(0)").completed);
  EXPECT_EQ(value("y"), 5);
}

// Every refused statement: the exact reports, and nothing fed.
TEST_F(CalcTest, RefusedStatementsReportAndFeedNothing) {
  struct Case {
    const char* text;
    const char* err;
    std::string out;
  };
  // A syntax error may be followed by a second line that depends on how the statement begins. "foo
  // + 1" names foo and "sin(cos(1,))" names the outer sin, but "2 + sin(1,)" has no second line
  // because the call does not come first. "x1 = y1" blames the target, not y1. Faults found while
  // running, such as sqrt(-1), come without "syntax error". A malformed show also prints its
  // description, whereas "? sqrt(-4)" is well formed and prints none.
  const std::vector<Case> cases = {
      {"pi = 3", "pi is a constant\n", ""},
      {"e = 1 + ", "syntax error\n", ""},
      {"sin = 1", "sin is a builtin function\n", ""},
      {"setseed = 1", "setseed is a builtin procedure\n", ""},
      {"foo", "syntax error\nfoo is undefined\n", ""},
      {"foo + 1", "syntax error\nfoo is undefined\n", ""},
      {"sin(1,)", "syntax error\nIllegal argument in sin\n", ""},
      {"sin(cos(1,))", "syntax error\nIllegal argument in sin\n", ""},
      {"setseed(1,)", "syntax error\nIllegal argument in setseed\n", ""},
      {"2 + sin(1,)", "syntax error\n", ""},
      {"x1 = y1", "syntax error\nx1 is undefined\n", ""},
      {"? 1 2", "syntax error\n", kShowDescription},
      {"? sin 1", "syntax error\n", kShowDescription},
      {"? ? 1", "syntax error\n", kShowDescription},
      {"? \"a\"", "syntax error\n", kShowDescription},
      {"1 ; 2", "syntax error\n", ""},
      {"1 2", "syntax error\n", ""},
      {"1e", "syntax error\n", ""},
      {"sin", "syntax error\n", ""},
      {"setseed", "syntax error\n", ""},
      {"setseed(1) + 1", "syntax error\n", ""},
      {"(1", "syntax error\n", ""},
      {"\"open", "syntax error\n", ""},
      {"2 ^ 3", "syntax error\n", ""},
      {"sqrt(-1)", "Illegal argument value: sqrt\n", ""},
      {"(-2)**0.5", "Illegal argument value: exponentiation\n", ""},
      {"rand(1)", "Illegal number of arguments:  rand\n", ""},
      {"max()", "Illegal number of arguments:  max\n", ""},
      {"sin(1,2)", "Illegal number of arguments:  sin\n", ""},
      {"setseed()", "Illegal number of arguments:  setseed\n", ""},
      {"? sqrt(-4)", "Illegal argument value: sqrt\n", ""},
  };
  for (const Case& c : cases) {
    const CalcRun r = run(c.text);
    EXPECT_FALSE(r.completed) << c.text;
    EXPECT_EQ(r.err, c.err) << c.text;
    EXPECT_EQ(r.out, c.out) << c.text;
    // Refusal is all or nothing: no value reaches the line, even where a part of the statement
    // could have been computed.
    EXPECT_TRUE(r.feeds.empty()) << c.text;
  }
}

TEST_F(CalcTest, TargetOfFailedAssignmentKeepsItsKind) {
  // With x a variable the assignment's target has no error rule of its own.
  EXPECT_TRUE(run("x = 1").completed);
  // y is unknown, as y1 is in "x1 = y1" above, but here the target is already a variable and the
  // second line is missing from the report.
  const CalcRun r = run("x = y");
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.err, "syntax error\n");
  EXPECT_EQ(value("x"), 1);
  // A refused statement runs nothing, not even what came before the error.
  EXPECT_FALSE(run("x = 2 + foo2").completed);
  EXPECT_EQ(value("x"), 1);
}

TEST_F(CalcTest, NestingDeeperThanTheParseStackIsRefused) {
  // Wraps a 1 in the given number of parentheses, each of which stays on the parse stack until its
  // partner is read. Depth 100 fits and 150 does not; the exact limit between them is not fixed by
  // this test.
  auto nested = [](int depth) { return std::string(static_cast<std::size_t>(depth), '(') + "1" +
                                       std::string(static_cast<std::size_t>(depth), ')'); };
  EXPECT_EQ(value(nested(100)), 1);
  // The assignment is there to leave a trace: had any code run, z would be a variable.
  const CalcRun r = run("z = " + nested(150));
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.err, "yacc stack overflow\n");
  // Nothing ran: z was met by the scanner but never assigned.
  const int z = ZbCalcSymLookup("z");
  ASSERT_GE(z, 0);
  EXPECT_EQ(zbcalccom().symbols[static_cast<std::size_t>(z)].kind, kZbCalcUndefined);
}

TEST_F(CalcTest, CallsTakeAtMost99Arguments) {
  // Builds max(1,2,...,n), whose value is n. A result of 99 therefore also proves that the last
  // argument was taken into account.
  auto maxOf = [](int n) {
    std::string text = "max(";
    for (int i = 1; i <= n; ++i) text += (i > 1 ? "," : "") + std::to_string(i);
    return text + ")";
  };
  EXPECT_EQ(value(maxOf(99)), 99);
  const CalcRun r = run(maxOf(100));
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.err, "Too many arguments in function: max\n");
}

TEST_F(CalcTest, CodeListHoldsAThousandWords) {
  // Both lengths keep well clear of the limit. The first term takes two words and each further one
  // three, so 300 terms need 2 + 299*3 = 899 and two more to feed and stop, 901 in all. For 400
  // terms the sum alone needs 2 + 399*3 = 1199, beyond the thousand.
  auto sum = [](int terms) {
    std::string text = "1";
    for (int i = 1; i < terms; ++i) text += "+1";
    return text;
  };
  // Three words a term (push, its number, add), two more to feed and stop.
  EXPECT_EQ(value(sum(300)), 300);
  const CalcRun r = run("w = " + sum(400));
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.err, "Program too big\n");
  // The list overflows while the code is being built, so nothing is executed and w stays
  // undefined.
  EXPECT_EQ(zbcalccom().symbols[static_cast<std::size_t>(ZbCalcSymLookup("w"))].kind, kZbCalcUndefined);
}

TEST_F(CalcTest, MachineReportsStackUnderflowAndStops) {
  // The code is written word by word, without the parser, because the parser would not produce an
  // Add that has no operands.
  ZbCalcInitCode();
  ZbCalcCode(ZbCalcInstruction::Add);
  ZbCalcCode(ZbCalcInstruction::FeedValue);
  // Execution starts at word 0, and a result of 0 means that it failed. The machine stops at the
  // Add, so the FeedValue behind it is not reached and feeds stays empty.
  EXPECT_EQ(ZbCalcExecute(0), 0);
  EXPECT_EQ(err(), "Stack underflow\n Computation is too complex\n");
  EXPECT_TRUE(zbcalccom().feeds.empty());
}

TEST_F(CalcTest, MachineReportsStackOverflow) {
  // No statement the code list can hold pushes a thousand values, so the
  // stack is filled by hand.
  ZbCalcInitCode();
  // ConstantPush takes its number from the following word, so the two calls form one instruction.
  ZbCalcCode(ZbCalcInstruction::ConstantPush);
  ZbCalcCodeConstant(1.0);
  ZbCalcCode(ZbCalcInstruction::FeedValue);
  // Fills the stack to its limit, so the single push is one entry too many. This works because
  // ZbCalcExecute begins with the stack as it finds it and does not empty it first.
  zbcalccom().stack.assign(static_cast<std::size_t>(kZbCalcStackSize), ZbCalcStackEntry{});
  EXPECT_EQ(ZbCalcExecute(0), 0);
  EXPECT_EQ(err(), "Stack overflow\n Computation is too complex\n");
  EXPECT_TRUE(zbcalccom().feeds.empty());
}

TEST_F(CalcTest, MachineRefusesWrongKindsAtRunTime) {
  struct Case {
    std::vector<ZbCalcWord> code;
    const char* err;
  };
  // An instruction word keeps the default kind. An operand word has to be marked as Integer, which
  // num does.
  auto op = [](ZbCalcInstruction i) {
    ZbCalcWord w;
    w.instruction = i;
    return w;
  };
  auto num = [](int n) {
    ZbCalcWord w;
    w.kind = ZbCalcWord::Kind::Integer;
    w.integer = n;
    return w;
  };
  const int pi = ZbCalcSymLookup("pi");
  const int sin = ZbCalcSymLookup("sin");
  const int setseed = ZbCalcSymLookup("setseed");
  // The variable is made through a normal statement before any code is written by hand, since the
  // loop below starts a new code list for each case.
  run("u = 1");
  const int u = ZbCalcSymLookup("u");
  // The number after a reference is a symbol index. A call has that index followed by its argument
  // count, and 100 is one more than allowed. In the last case the first reference to u is valid
  // and evaluated, so the failure comes from index 9999 further on. None of the lists ends in a
  // stop instruction; each relies on failing before its end.
  const std::vector<Case> cases = {
      {{op(ZbCalcInstruction::VariableReference), num(pi)}, "pi is not a variable or undefined\n"},
      {{op(ZbCalcInstruction::FunctionCall), num(setseed), num(0)}, "setseed is not a builtin function\n"},
      {{op(ZbCalcInstruction::ProcedureCall), num(sin), num(1)}, "sin is not a builtin procedure\n"},
      {{op(ZbCalcInstruction::ProcedureCall), num(setseed), num(100)},
       "Too many arguments in procedure: setseed\n"},
      {{op(ZbCalcInstruction::VariableReference), num(u), op(ZbCalcInstruction::Evaluate),
        op(ZbCalcInstruction::VariableReference), num(9999)},
       "ZbTtySymGet called with illegal number:  9999\n"},
  };
  for (const Case& c : cases) {
    // Clears the code of the previous case, so that each list begins at word 0, where
    // ZbCalcExecute(0) starts.
    ZbCalcInitCode();
    for (const ZbCalcWord& w : c.code) ZbCalcCode(w);
    EXPECT_EQ(ZbCalcExecute(0), 0) << c.err;
    EXPECT_EQ(err(), c.err);
  }
  // An undefined symbol cannot be evaluated.
  run("never_set");
  // Running the name alone was refused but entered it in the table, which gives the lookup a valid
  // index. Referring to an undefined symbol is allowed, as an assignment needs it for its target;
  // only Evaluate refuses it.
  ZbCalcInitCode();
  ZbCalcCode(op(ZbCalcInstruction::VariableReference));
  ZbCalcCode(num(ZbCalcSymLookup("never_set")));
  ZbCalcCode(op(ZbCalcInstruction::Evaluate));
  EXPECT_EQ(ZbCalcExecute(0), 0);
  EXPECT_EQ(err(), "Cannot evaluate undefined variable never_set\n");
}

TEST_F(CalcTest, FullSymbolTableRefusesNewNames) {
  int installed = 0;
  // The table already holds the builtins, so the loop goes by its size and not by a fixed number
  // of names. The names run from filler0 upwards, and filler3 is used again below.
  while (zbcalccom().symbols.size() < static_cast<std::size_t>(kZbCalcMaxSymbols))
    ZbCalcSymInstall("filler" + std::to_string(installed++), nullptr, kZbCalcUndefined, 0.0);
  const CalcRun r = run("brand_new = 1");
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.err, "Not enough room in symbol table for  brand_new\n");
  // The refused name must not be entered even in part: it stays unknown and the table keeps its
  // size.
  EXPECT_EQ(ZbCalcSymLookup("brand_new"), -1);
  EXPECT_EQ(zbcalccom().symbols.size(), static_cast<std::size_t>(kZbCalcMaxSymbols));
  // Known names still work.
  EXPECT_TRUE(run("filler3 = 2").completed);
  // Assigning to a name already present changes its entry in place and needs no room, so a full
  // table still allows 2 * 3 = 6.
  EXPECT_EQ(value("filler3 * 3"), 6);
}

}  // namespace
}  // namespace liskavor
