// CREATE RESPONSE-VARIABLE: response variables typed by the user (with or
// without forward speed), derived by time differentiation, combined
// linearly, or describing the motion of a specific point of the body; and
// CHANGE RESPONSE-VARIABLE: new values of one record, and mirroring of the
// records of one side of the body onto the other.
//
// Complex amplitudes carry exp(i we t): a time derivative multiplies by
// i we, we the encounter frequency. The relative motion of a point
// subtracts the incident wave exp(-i k (x cos(beta) + y sin(beta))), beta
// the direction in which the waves travel.
#pragma once

#include <span>
#include <string_view>

#include "app/rsworkers.h"
#include "platform/ftext.h"

namespace liskavor {

void CRERVA(const RsWorkerArgs& args, int& status);
void RVUSER(std::string_view name, std::string_view description, float depth, std::string_view speedOption,
            int& status);
void RVFDER(std::string_view name, std::string_view description, std::string_view source, int& status);
void RVSDER(std::string_view name, std::string_view description, std::string_view source, int& status);
// NAMES: COUNT entries of 72 characters.
void RVGCMB(std::string_view name, std::string_view description, FText names, std::span<const float> factors,
            int count, int& status);
// Orders the frequencies within each run of neighbours whose Froude numbers
// and directions both lie within TOL; PERM (1-based former positions)
// moves with them.
void RVSRTF(int order, float tol, int n, std::span<const float> froude, std::span<const float> dirs,
            std::span<float> frq, std::span<int> perm);

// Motion of a specific point: NAMES holds COUNT rigid-body variable names of
// 8 characters. MTYPE 1 acceleration, 2 displacement, 3 velocity; REF 1
// absolute, 2 relative; MDIR 1 X, 2 Y, 3 Z. Status -1 on failure, else
// untouched.
void RVPNTM(std::string_view name, std::string_view description, std::string_view point, FText names, int count,
            int mtype, int ref, int mdir, int& status);
// The motion of the point for N frequencies from the rigid-body motions
// (per frequency the real parts of components 1..6, then their imaginary
// parts) into RESULT (real, imaginary per frequency).
void RVPTRF(int n, std::span<const float> point, std::span<float> motions, std::span<const float> frq, float gravity,
            float depth, float direction, float froude, int mtype, int ref, int mdir, std::span<float> result);

void CHRVAL(std::string_view name, std::string_view description, int& status);
void MIRRVA(int count, FText names, int length, int& status);

void registerResponseVariableWorkers();

}  // namespace liskavor
