#include "app/rsworkers.h"

#include <map>
#include <string>

#include "app/rsaccess.h"
#include "foundation/messag.h"

namespace liskavor {

namespace {

struct RsWorkersCom {
  std::map<std::string, RsWorker, std::less<>> workers;
};
RsWorkersCom gWorkers;

constexpr int kRefused = 1;

}  // namespace

void rsRegisterWorker(std::string_view name, RsWorker worker) { gWorkers.workers[std::string(name)] = worker; }

bool rsWorkerRegistered(std::string_view name) { return gWorkers.workers.count(name) != 0; }

void rsCallWorker(std::string_view name, std::string_view kind, const RsWorkerArgs& args, int& status) {
  const auto it = gWorkers.workers.find(name);
  if (it == gWorkers.workers.end() || it->second == nullptr) {
    MSGPUT(std::string(kind) + " is not available in this version.");
    MSGUSE(2);
    status = kRefused;
    return;
  }
  status = 0;
  // A worker changes no tolerance setting, and reads records one
  // direction at a time: the tolerances are read once for its run.
  const RsToleranceScope tolerances;
  it->second(args, status);
}

void rsworkersReset() { gWorkers = RsWorkersCom{}; }

void rsIllegalAction(std::string_view routine, FText action, int& status) {
  MSGPUT("Callback to S/R " + std::string(routine) + " is illegal. Action code:");
  MSGPUT(std::string_view(action.data(), action.size()));
  MSGUSE(5);
  status = kRefused;
}

}  // namespace liskavor
