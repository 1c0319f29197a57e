#include "app/rsworkers.h"

#include <map>
#include <string>

#include "app/rsaccess.h"
#include "app/rswork.h"
#include "database/rasett.h"
#include "database/rkerr.h"
#include "foundation/messag.h"

namespace liskavor {

namespace {

struct RsWorkersCom {
  std::map<std::string, RsWorker, std::less<>> workers;
};
RsWorkersCom gWorkers;

constexpr int kRefused = 1;
constexpr int kCommonDirectory = 1;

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
  const RkFullDirectoryWatch full;
  it->second(args, status);
  if (const int directory = full.full(); directory != 0) {
    // Whatever the worker stored goes with the refused command; what it
    // said of records it could not store goes with it too.
    MSGCLR();
    std::string where = "the common directory";
    std::string_view room = "Delete wave spectra or other common data to make room.";
    if (directory != kCommonDirectory) {
      FixedText<kRsBodyNameLength> body;
      RAGETC("BODY NAME", body.span());
      where = "the directory of body " + std::string(body.trimmed());
      room = "Delete response variables or results of the body to make room.";
    }
    MSGPUT(std::string(kind) + ": refused, as " + where + " is full");
    MSGPUT("(a directory holds at most " + std::to_string(full.size()) + " words); nothing is stored.");
    MSGPUT(room);
    MSGUSE(2);
    status = kRefused;
  }
}

void rsworkersReset() { gWorkers = RsWorkersCom{}; }

void rsIllegalAction(std::string_view routine, FText action, int& status) {
  MSGPUT("Callback to S/R " + std::string(routine) + " is illegal. Action code:");
  MSGPUT(std::string_view(action.data(), action.size()));
  MSGUSE(5);
  status = kRefused;
}

}  // namespace liskavor
