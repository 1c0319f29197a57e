// Wildcard matching checked against an independent implementation, Python's
// fnmatch, over generated cases.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/lexlib.h"

extern char** environ;

namespace liskavor {
namespace {

struct WildCase {
  int exact;
  std::string pattern;
  std::string text;
};

// Deterministic cases over a small alphabet, so that letters repeat and
// case matters. Patterns with "&" anywhere after "*" are left out: there the
// "&" takes exactly the next character instead of widening the run, which
// fnmatch does not do (checked by its own table elsewhere).
std::vector<WildCase> generatedCases(int count) {
  std::uint32_t state = 12345;
  auto next = [&](std::uint32_t bound) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % bound;
  };
  std::vector<WildCase> cases;
  while (static_cast<int>(cases.size()) < count) {
    WildCase c;
    c.exact = static_cast<int>(next(2));
    const std::string patternChars = "aAb*&";
    const std::string textChars = "aAbB";
    const std::uint32_t patternLength = next(7);
    bool starSeen = false;
    for (std::uint32_t i = 0; i < patternLength; ++i) {
      char ch = patternChars[next(static_cast<std::uint32_t>(patternChars.size()))];
      if (ch == '&' && starSeen) ch = 'b';
      starSeen = starSeen || ch == '*';
      c.pattern += ch;
    }
    const std::uint32_t textLength = next(8);
    for (std::uint32_t i = 0; i < textLength; ++i) c.text += textChars[next(4)];
    cases.push_back(c);
  }
  return cases;
}

std::vector<int> pythonAnswers(const std::vector<WildCase>& cases) {
  {
    std::ofstream out("wild_cases.txt");
    for (const WildCase& c : cases) out << c.exact << '\t' << c.pattern << '\t' << c.text << '\n';
  }
  std::remove("wild_answers.txt");
  std::string python = "/usr/bin/python3";
  std::string script = std::string(LISKAVOR_TEST_DATA_DIR) + "/lexlib_wild_reference.py";
  std::string in = "wild_cases.txt";
  std::string out = "wild_answers.txt";
  char* argv[] = {python.data(), script.data(), in.data(), out.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, python.c_str(), nullptr, nullptr, argv, environ) != 0) return {};
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  std::vector<int> answers;
  std::ifstream answersFile(out);
  for (int a; answersFile >> a;) answers.push_back(a);
  return answers;
}

TEST(LexlibWildcard, AgreesWithFnmatchOnGeneratedCases) {
  const std::vector<WildCase> cases = generatedCases(4000);
  const std::vector<int> expected = pythonAnswers(cases);
  ASSERT_EQ(expected.size(), cases.size()) << "python3 gave no answers";
  int matches = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const WildCase& c = cases[i];
    const bool got = LxWildMatch(c.pattern, c.text, c.exact);
    matches += got ? 1 : 0;
    EXPECT_EQ(got, expected[i] == 1) << "pattern '" << c.pattern << "' text '" << c.text << "' exact " << c.exact;
  }
  // Both answers must be well represented, or the comparison proves little.
  EXPECT_GT(matches, 300);
  EXPECT_LT(matches, 3700);
}

}  // namespace
}  // namespace liskavor
