#include "app/rslstk.h"

#include "database/rkfld.h"
#include "environment/motab.h"

namespace liskavor {

void RSLSTK(std::string_view keyField, std::string_view typeFilter, int capacity, int& count, FText names,
            int length) {
  MOFLNA(keyField, typeFilter, capacity, count, RkTexts{names, length});
}

}  // namespace liskavor
