// A new model database for the benchmarks of the database itself: the
// process state of a fresh start, model FILE made anew with a page pool of
// POOL_WORDS words (0: the default), and its common directory open for the
// tables that the benchmark then defines and ends with closeDirectory.
#pragma once

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkfile.h"
#include "database/rkpool.h"
#include "foundation/messag.h"
#include "platform/recio.h"

namespace liskavor {

struct BenchDatabase {
  std::string file;
  std::array<char, 80> title{};

  BenchDatabase(const std::string& name, int poolWords) : file(name) {
    rioReset();
    msgcomReset();
    int nstars = 5;
    int mstaru = 2;
    MESSAG(6, nstars, mstaru);
    rkcomReset();
    removeFiles();
    RKINIT(10, 4, 4, 8, 5, 6, 6, poolWords);
    int mxdir = 10;
    int status = 0;
    RKDBFO(kRkModelUnit, JNEW, file, mxdir, status);
    title.fill(' ');
    int mxtab = 0;
    int mxfld = 0;
    int msdir = 0;
    RKDIRO(kRkModelUnit, 1, JNEWRW, 0, JCOMON, title, mxtab, mxfld, msdir, status);
    if (status != 0) throw std::runtime_error("RKDIRO failed");
  }

  // Writes the definitions of the tables made since the open.
  void closeDirectory() {
    int status = 0;
    RKDIRU(kRkModelUnit, 1, 0, title, status);
    if (status != 0) throw std::runtime_error("RKDIRU failed");
  }

  ~BenchDatabase() {
    int status = 0;
    RKDBFS(0, 0, status);
    rkcomReset();
    removeFiles();
  }

  BenchDatabase(const BenchDatabase&) = delete;
  BenchDatabase& operator=(const BenchDatabase&) = delete;

 private:
  void removeFiles() const {
    std::remove(file.c_str());
    std::remove((file + ".bak").c_str());
  }
};

}  // namespace liskavor
