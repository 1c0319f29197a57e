// Sequential interface files (formatted card images and unformatted
// records): the writers the table declarations use.
#pragma once

#include <span>
#include <string_view>

namespace liskavor {

// Writes the declaration record of group IDGR (type code ITYP, extents
// ITAB) on the sequential output file, followed for double precision by a
// "FORMAT24" record that makes the file's number width 24.
void rifWriteDeclaration(std::string_view IDGR, std::span<const int> ITAB, int ITYP, int& IERR);

// Writes a record on the sequential output slot (the sequential part of
// PRES73).
void rifWriteSequential(std::string_view CNAME, int NW, std::span<const float> RECORD, int& NDIM, int& IERR);

// The next record of the sequential input slot (the sequential part of
// GREC73).
void rifReadSequential(std::span<char> IDGR, int& NW, std::span<float> RECORD, int NDIM, int& IERR);

// Continues the record the last read of the sequential input slot cut (the
// sequential part of GREM73); IPREC is the record position of RECORD(1)
// for records without a count.
void rifReadRemainder(std::string_view CNAME, int& NWR, int IPREC, std::span<float> RECORD, int& NREC, int& IERR);

// Continues the record the last write to the sequential output slot cut
// (the sequential part of PREM73).
void rifWriteRemainder(std::string_view CNAME, int NWR, std::span<const float> RECORD, int& NREC, int& IERR);

}  // namespace liskavor
