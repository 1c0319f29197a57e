// Pieces of the record-oriented file facility shared between its unit layer
// and its conversion engine. Not for use outside platform/.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recio.h"

namespace liskavor {

// Delivers the next input record (without its line end) or status -1 at the
// end of the data, or an error number.
using RioRecordSource = std::function<void(std::string& record, int& status)>;

// Formatted input: the first record is taken from `next` as well. With
// commaEndsField a comma ends a numeric field early (records of files).
void rioFormatInput(std::string_view format, std::span<const RioIn> items,
                    const RioRecordSource& next, bool commaEndsField, int& status);

// List-directed input over records from `next`.
void rioListInput(std::span<const RioIn> items, const RioRecordSource& next, int& status);

// Bytes of the items as an unformatted record holds them.
void rioPackItems(std::span<const RioOut> items, std::vector<std::byte>& bytes);
// Fills the items from a record; kIoInputNeedsTooMuchData when it is short.
void rioUnpackItems(std::span<const std::byte> bytes, std::span<const RioIn> items, int& status);

}  // namespace liskavor
