#include "foundation/utxplace.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string_view>

#include "foundation/utxoutfile.h"

namespace liskavor {

namespace {

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

int renamed(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : (errno != 0 ? errno : EIO);
}

}  // namespace

std::string uxBuildingName(const std::string& name) {
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string building;
  struct stat info {};
  // A name that is taken is passed over.
  for (int attempt = 0; attempt < 100; ++attempt) {
    building = name + ".new-";
    for (int i = 0; i < 6; ++i) building += kLetters[pick(random)];
    if (::lstat(building.c_str(), &info) != 0 && errno == ENOENT) break;
  }
  return building;
}

UxPlaced uxPutInPlace(const std::string& built, const std::string& name) {
  UxPlaced placed;
  struct stat info {};
  if (::lstat(name.c_str(), &info) == 0) {
    if (uxIsFolder(name)) {
      placed.error = EISDIR;
      return placed;
    }
    placed.error = renamed(name, name + ".bak");
    if (placed.error != 0) return placed;
    placed.keptOld = true;
  }
  placed.error = renamed(built, name);
  if (placed.error != 0 && placed.keptOld) {
    renamed(name + ".bak", name);
    placed.keptOld = false;
  }
  return placed;
}

int uxTakeOutOfPlace(const std::string& built, const std::string& name, const UxPlaced& placed) {
  if (placed.error != 0) return 0;
  const int error = renamed(name, built);
  if (error != 0 || !placed.keptOld) return error;
  return renamed(name + ".bak", name);
}

}  // namespace liskavor
