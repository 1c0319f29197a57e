#include "foundation/utxplace.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string_view>

#include "foundation/utxlib.h"
#include "foundation/utxoutfile.h"

namespace liskavor {

namespace {

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::string_view kBuilding = ".new-";
constexpr std::size_t kRandomLetters = 6;
// A note of a start's names: kUxLockNoteHead, then a name on each line,
// relative to the lock file's folder where it lies there.
constexpr std::string_view kNoteHead = kUxLockNoteHead;

int renamed(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : (errno != 0 ? errno : EIO);
}

// The folder part of PATH ("dir/"; empty for a bare name).
std::string folderPart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Whether NAME is one that uxBuildingName gives: a note that is not whole
// names no other file.
bool buildingLike(std::string_view name) {
  const std::size_t at = name.rfind(kBuilding);
  if (at == std::string_view::npos || name.size() != at + kBuilding.size() + kRandomLetters) return false;
  return name.find_first_not_of(kLetters, at + kBuilding.size()) == std::string_view::npos;
}

// The note of the start's names: what an earlier holder left, then its own.
std::string buildingNote() {
  const UtxCommon& u = utxcom();
  std::string note = u.buildingNoteEarlier.empty() ? std::string(kNoteHead) : u.buildingNoteEarlier;
  const std::string folder = folderPart(u.buildingNoteLock);
  for (const auto& [name, building] : u.buildingNames) {
    const bool beside = folderPart(building) == folder;
    note += (beside ? building.substr(folder.size()) : building) + "\n";
  }
  return note;
}

}  // namespace

std::string uxBuildingName(const std::string& name) {
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string building;
  struct stat info {};
  // A name that is taken is passed over.
  for (int attempt = 0; attempt < 100; ++attempt) {
    building = std::string(name).append(kBuilding);
    for (std::size_t i = 0; i < kRandomLetters; ++i) building += kLetters[pick(random)];
    if (::lstat(building.c_str(), &info) != 0 && errno == ENOENT) break;
  }
  UtxCommon& u = utxcom();
  if (u.buildingNoteLock.empty()) return building;
  auto own = std::find_if(u.buildingNames.begin(), u.buildingNames.end(),
                          [&](const auto& entry) { return entry.first == name; });
  if (own == u.buildingNames.end()) {
    u.buildingNames.emplace_back(name, building);
  } else {
    own->second = building;
  }
  // A note that cannot be written (a full disk, which the start meets
  // again in its files at once) only leaves the name unnoted.
  uxLockNote(u.buildingNoteLock, buildingNote());
  return building;
}

void uxNoteBuildingsIn(const std::string& lockedName) {
  UtxCommon& u = utxcom();
  if (lockedName.empty()) {
    // The start's files have their names: what was noted before it stays.
    if (!u.buildingNoteLock.empty() && !u.buildingNames.empty())
      uxLockNote(u.buildingNoteLock, u.buildingNoteEarlier);
    u.buildingNoteLock.clear();
    u.buildingNoteEarlier.clear();
    u.buildingNames.clear();
    return;
  }
  u.buildingNoteLock = lockedName;
  u.buildingNames.clear();
  u.buildingNoteEarlier = uxLockNoteHeld(lockedName);
  // Whole lines only, so that the names noted after them stay whole.
  u.buildingNoteEarlier.resize(u.buildingNoteEarlier.rfind('\n') + 1);
  if (!u.buildingNoteEarlier.starts_with(kNoteHead)) u.buildingNoteEarlier.clear();
}

std::vector<UxBuildingsLeft> uxBuildingsLeft(const std::string& name) {
  std::vector<UxBuildingsLeft> left;
  const std::string folder = folderPart(name);
  for (const auto& [locked, note] : uxLockNotesLeft(folder)) {
    if (!note.starts_with(kNoteHead)) continue;
    UxBuildingsLeft files{locked, {}};
    // Whole lines only: a note cut short ends before its last name.
    for (std::size_t at = kNoteHead.size(), end; (end = note.find('\n', at)) != std::string::npos; at = end + 1) {
      const std::string noted = note.substr(at, end - at);
      if (!buildingLike(noted)) continue;
      const std::string file = noted.find('/') == std::string::npos ? folder + noted : noted;
      struct stat info {};
      if (::lstat(file.c_str(), &info) == 0 &&
          std::find(files.files.begin(), files.files.end(), file) == files.files.end())
        files.files.push_back(file);
    }
    if (!files.files.empty()) left.push_back(std::move(files));
  }
  return left;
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
