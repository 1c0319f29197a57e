// Keeps the current database directory of the model file and sets it
// current again when the scope ends, so that a routine that switches to the
// common directory restores the caller's directory on every path.
#pragma once

#include "database/rkdir.h"

namespace liskavor {

class RsDirectoryKeeper {
 public:
  RsDirectoryKeeper() { RSGETD(saved_); }
  ~RsDirectoryKeeper() { restore(); }
  RsDirectoryKeeper(const RsDirectoryKeeper&) = delete;
  RsDirectoryKeeper& operator=(const RsDirectoryKeeper&) = delete;

  // Makes DIRECTORY current (status of the switch).
  int enter(int directory) {
    int status = 0;
    RSSETD(directory, status);
    return status;
  }
  void restore() {
    int current = 0;
    RSGETD(current);
    if (saved_ > 0 && current != saved_) {
      int status = 0;
      RSSETD(saved_, status);
    }
  }
  int saved() const { return saved_; }

 private:
  int saved_ = 0;
};

}  // namespace liskavor
