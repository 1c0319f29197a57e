#include "interface_file/rifseq.h"

#include "interface_file/rif.h"

namespace liskavor {

void rifWriteDeclaration(std::string_view, std::span<const int>, int, int& IERR) {
  IERR = rifOutputKind() == kKindFormatted ? kRifWriteFormattedFailed : kRifWriteUnformattedFailed;
  rifPrint(IERR == kRifWriteFormattedFailed ? "     Error writing to formatted results file."
                                             : "     Error writing to unformatted results file.");
}

}  // namespace liskavor
