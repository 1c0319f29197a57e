// What a read of an interface file passed over: the records that the
// transfer does not read, or reads and does not keep, as its description
// says, named at the read's end so that a read called done tells what it
// left.
#pragma once

#include <span>
#include <vector>

namespace liskavor {

// Says in one message which records of the current interface file the
// read passed over, and why, by their lines (records) in a sequential
// file: results and body data of a condition that no WBODCON record gives;
// body data and matrices of a condition other than the first of its body;
// matrices of a kind that is not read, or whose result reference gives no
// frequency; first-order results whose result reference gives no direction
// and frequency of the first order; the matrices after a running number
// and the scatter diagrams after a diagram number that the file does not
// hold, which the read does not reach. Conditions after the first without
// a WBODCON record are left out: the read names those itself. BODIES: the
// conditions of each body read, its first condition first. Nothing is
// said for a read of a WAMIT run, or when nothing was passed over.
void hdSayPassedOver(std::span<const std::vector<int>> bodies);

}  // namespace liskavor
