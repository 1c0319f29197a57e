// CREATE RESPONSE-SPECTRUM and CREATE CO-SPECTRUM: response spectra
// |H|^2 S and co-spectra Re(H1 conj(H2)) S of response variables in selected
// wave spectra and directions, long-crested, short-crested (spreading
// function) or in a directional spectrum, stored as rows "INRS   n" and
// "INRC   n" with their moments and statistics.
#pragma once

#include <span>
#include <string_view>

#include "app/rsworkers.h"
#include "platform/ftext.h"

namespace liskavor {

// The accept worker of both dialogs ("RCS" in the action text: the
// co-spectrum). Status 0 done, 1 refused.
void CRRSPC(const RsWorkerArgs& args, int& status);

// The rows of one response variable (option 1) or of a pair (option 2).
// Status 0 done (or refused with a message only), -1 failed.
void RSCRSP(int option, std::string_view name1, std::string_view name2, int ndir, int nspc,
            std::span<const float> dirs, FText spcNames, std::string_view sprName, int& status);

void registerResponseSpectrumWorkers();

}  // namespace liskavor
