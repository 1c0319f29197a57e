// A file built under a name of its own (NAME.new, say) taking the place of
// its real name once it is complete, the file there before kept as
// NAME.bak, as every file created anew keeps its predecessor; and the
// step back, for a start that fails after its files took their places.
#pragma once

#include <string>
#include <vector>

namespace liskavor {

struct UxPlaced {
  int error = 0;         // 0, or the errno of the rename that failed
  bool keptOld = false;  // a file of the name was moved to NAME.bak
};

// A name beside NAME for the file built to take its place: NAME + ".new-"
// and six random letters and digits, naming nothing now, so that no fixed
// name is ever used that a file of the user's may hold. The caller makes
// the file under it as a new file (O_EXCL), so that one put there in the
// meantime is never written over. While a start notes its names
// (uxNoteBuildingsIn), the name is noted on disk before it is returned
// (a later name for the same NAME replaces it in the note).
std::string uxBuildingName(const std::string& name);

// A start builds its files under names of their own: each is noted in the
// lock file of LOCKEDNAME (the model's name, whose lock the start holds)
// before the file is made, after what an earlier holder that did not
// complete left noted there. A start killed while building leaves its
// files under those names, and the note that says they are its own; later
// starts make names of their own, never remove those files, and name the
// ones still there (uxBuildingsLeft). Empty: the files have their names,
// the start's own names are no longer noted.
void uxNoteBuildingsIn(const std::string& lockedName);

// Files left under names of their own by starts that did not complete, in
// the folder of NAME: those still at the names noted in the lock files
// there that no process holds, by the name each lock is for (its folder
// as NAME's).
struct UxBuildingsLeft {
  std::string name;
  std::vector<std::string> files;
};
std::vector<UxBuildingsLeft> uxBuildingsLeft(const std::string& name);

// BUILT takes the name NAME; a file of that name becomes NAME.bak first
// (an older NAME.bak goes). A folder of the name is the user's and is
// never moved: EISDIR. A rename that fails puts back the one made before
// it, so that on an error nothing has moved.
UxPlaced uxPutInPlace(const std::string& built, const std::string& name);
// Undoes uxPutInPlace(BUILT, NAME) that returned PLACED: NAME is BUILT
// again and NAME.bak, when it was moved there, NAME. 0 or an errno.
int uxTakeOutOfPlace(const std::string& built, const std::string& name, const UxPlaced& placed);

}  // namespace liskavor
