/*
 * Formats help text into indented lines, titles and rules and appends them to the output queue
 * without flushing.
 */
#include "ui/zbhelpout.h"

#include <string>

#include "ui/zboutput.h"

namespace liskavor {

namespace {

constexpr int kHelpWidth = 70;
const std::string kIndent(5, ' ');

}  // namespace

void ZbHelpLine(NullableText text) {
  ZbOutAppend(kIndent + std::string(text.view()) + "\n");
}

void ZbHelpHeader(NullableText title) {
  if (title.null()) {
    ZbOutAppend("\n" + kIndent + std::string(kHelpWidth, '-') + "\n");
    return;
  }
  const int length = static_cast<int>(title.view().size());
  // 68 is the width less the blanks around the title. "Support" has 7 characters: (68 - 7) / 2 =
  // 30 dashes before it and 31 after. Longer titles than 68 overrun the width.
  const int lead = (68 - length) / 2;
  std::string line(lead > 0 ? static_cast<std::size_t>(lead) : 0U, '-');
  line += ' ';
  line += title.view();
  line += ' ';
  if (line.size() < static_cast<std::size_t>(kHelpWidth)) line.append(kHelpWidth - line.size(), '-');
  ZbOutAppend(kIndent + line + "\n\n");
}

void ZbHelpSubheader(NullableText title) {
  ZbOutAppend("\n" + kIndent + "----  " + std::string(title.view()) + "\n\n");
}

void zbHelpClosing() { ZbOutAppend("\n" + kIndent + std::string(kHelpWidth, '-') + "\n"); }

}  // namespace liskavor
