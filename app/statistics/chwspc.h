// CHANGE WAVE-SPECTRUM: the dialog filler that shows a stored spectrum's
// type and values, and the changers of the parametric types that evaluate
// it again from the edited values under the same name, type and form.
// Status 0 done, 1 refused.
#pragma once

#include <string_view>

namespace liskavor {

void CHWSPC(std::string_view action, int& status);
void CHWPMS(int& status);
void CHWISS(int& status);
void CHWTOR(int& status);
void CHWJON(int& status);
void CHWGAM(int& status);
void CHWOCH(int& status);

void registerSpectrumChangeWorkers();

}  // namespace liskavor
