// What a read of an interface file passed over: the records that the
// transfer does not read, or reads and does not keep, as its description
// says, and the scatter diagrams it stored without the direction their
// result reference should give, named at the read's end so that a read
// called done tells what it left.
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
// and frequency of the first order, or whose direction comes after the one
// where the read of the directions stops; second-order results whose
// result reference gives no pair of directions, or of a group after the
// one where the second-order read of their condition stops; the records
// after the first missing one of an index that is read from 1 on until a
// record is missing (matrices, scatter diagrams, the parts of a diagram
// past its cells, sections, points, general responses and panels, with the
// results read by them); sections of a body that no WBODCON record gives;
// points where the file has no fluid kinematics; panel pressures of the
// older name where one of the newer is read. Conditions after the first
// without a WBODCON record are left out: the read names those itself. The
// same message names, after them, the scatter diagrams stored without a
// wave direction (hdfilerecords().undirected), by their part 1.
// BODIES: the conditions of each body read, its first condition first.
// Nothing is said for a read of a WAMIT run, or when nothing was passed
// over.
void hdSayPassedOver(std::span<const std::vector<int>> bodies);

}  // namespace liskavor
