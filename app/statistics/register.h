// Start-up registration of the statistics library: the application's
// command routines that dispatch to it and the workers they call.
#pragma once

namespace liskavor {

void registerStatisticsRoutines();
// The workers of the statistics commands alone (tests that reset the
// dispatch table).
void registerStatisticsWorkers();

}  // namespace liskavor
