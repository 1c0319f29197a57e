// Transfer of one body's first-order results from the current interface
// file into the body's database directory (current on entry): the body
// row, the wave directions, fluid-kinematics points and one transfer
// function per result component; then its second-order results and its
// frequency range.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace liskavor {

// Statuses of the transfer.
inline constexpr int kRifbDone = 0;
// A limit of the file exceeded (message issued), or a write of the model
// that failed on the way.
inline constexpr int kRifbFailed = -1;

// One body: its name (16), text (72), body number in the file, its
// conditions (NCOND, 1 to 10: forward speeds and WBODCON references),
// gravity, water density and water depth. The per-body settings are
// written to the slot of the current directory.
void RSRIFB(std::string_view name, std::string_view text, int body, int ncond, std::span<const float> speeds,
            std::span<const int> conditions, float gravity, float density, float depth, int& status);

// One wave heading of the first-order transfer: its identifying number
// and direction (degrees), and the result references the transfer reads
// for it (RSWDRX "HEAD") with their frequencies. STATUS is that look-up's:
// the transfer takes a body's headings in the order rsHeadings gives them
// up to the first whose status is not 0. FAILED: for status -1, the
// reference whose other entry is no frequency.
struct RsHeading {
  int id = 0;
  float degrees = 0.0f;
  std::vector<int> refs;
  std::vector<float> freqs;
  int status = 0;
  int failed = 0;
};
// The headings of the current interface file in the order of their
// directions, as the transfer of every body takes them. STATUS: 0, 1 when
// there are more than it can take, negative on a read error (then none).
std::vector<RsHeading> rsHeadings(int& status);

// Distinct identifying numbers of the wave directions ("HEAD") or
// frequencies ("FREQ") of the first-order result references, with their
// values, in order of first appearance. Status 0, 1 when a further
// distinct number did not fit the capacity (the scan stops there),
// negative on a read error.
void RSWDRL(std::string_view mode, int capacity, int& count, std::span<int> ids, std::span<float> values,
            int& status);
// Indices (1-based) of VALUES sorted ascending; the values stay in place.
void RSSRTV(std::span<const float> values, int count, std::span<int> index);
// References and other values (for "HEAD": the frequencies) of the
// first-order result references whose entry of the mode's code has the
// identifying number ID. Status 0, 1 when more than the capacity (201)
// match, -1 when a record's other entry is not of the other code.
void RSWDRX(std::string_view mode, int id, int& count, std::span<int> refs, std::span<float> values, int& status);

}  // namespace liskavor
