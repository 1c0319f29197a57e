#include "numerics/blas.h"

// OpenBLAS's own entry that ends its worker threads (it calls it itself
// around fork). Declared weak: a single-threaded build of the library has
// no thread pool and no such entry.
extern "C" int blas_thread_shutdown_(void) __attribute__((weak));

namespace liskavor {

void blasStopIdleThreads() {
  // The library starts one worker per allowed core while it is loaded, and
  // each spins on sched_yield for a while before it sleeps: at start-up that
  // costs more processor time than everything else the program does. Most
  // sessions never run a kernel large enough to share; the first one that
  // does starts the pool again with the thread count the library read at
  // load (OPENBLAS_NUM_THREADS, else every core), so nothing is lost.
  if (blas_thread_shutdown_ != nullptr) blas_thread_shutdown_();
}

}  // namespace liskavor
