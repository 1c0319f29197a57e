#include "numerics/blas.h"

// OpenBLAS's own entries: its start (run when it is loaded, a no-op when
// it has run already), the end of its worker threads (which it calls itself
// around fork), and the flag that says whether the pool is running, which
// its kernels test to start the pool again when it is not (the road the
// library takes after a fork). Declared weak: a single-threaded build of
// the library has no thread pool and none of them.
extern "C" void gotoblas_init(void) __attribute__((weak));
extern "C" int blas_thread_shutdown_(void) __attribute__((weak));
extern "C" int blas_server_avail __attribute__((weak));

namespace liskavor {

void blasStopIdleThreads() {
  // The library starts one worker per allowed core while it is loaded, and
  // each spins on sched_yield for a while before it sleeps: at start-up that
  // costs more processor time than everything else the program does. Most
  // sessions never run a kernel large enough to share; the first one that
  // does starts the pool with the thread count the library read at its
  // start (OPENBLAS_NUM_THREADS, else every core), so nothing is lost.
  if (gotoblas_init != nullptr && &blas_server_avail != nullptr && blas_server_avail == 0) {
    // Linked statically, the library has not started yet when this runs:
    // it is started now with its pool marked as running, so that it makes
    // no threads, and the pool is then marked as stopped, the state the
    // library's own shutdown leaves. Its start later finds nothing to do.
    blas_server_avail = 1;
    gotoblas_init();
    blas_server_avail = 0;
    return;
  }
  if (blas_thread_shutdown_ != nullptr) blas_thread_shutdown_();
}

}  // namespace liskavor
