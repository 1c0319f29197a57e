// Identifiers of the library's tables and fields found by name and kept
// between calls, valid while the directory they were found in stays open
// (see RkIdCache).
#pragma once

#include "database/rkidcache.h"

namespace liskavor {

using MoIdCache = RkIdCache;

}  // namespace liskavor
