// A file built under a name of its own (NAME.new, say) taking the place of
// its real name once it is complete, the file there before kept as
// NAME.bak, as every file created anew keeps its predecessor; and the
// step back, for a start that fails after its files took their places.
#pragma once

#include <string>

namespace liskavor {

struct UxPlaced {
  int error = 0;         // 0, or the errno of the rename that failed
  bool keptOld = false;  // a file of the name was moved to NAME.bak
};

// A name beside NAME for the file built to take its place: NAME + ".new-"
// and six random letters and digits, naming nothing now, so that no fixed
// name is ever used that a file of the user's may hold. The caller makes
// the file under it as a new file (O_EXCL), so that one put there in the
// meantime is never written over. A start killed while building leaves
// its file under such a name; later starts make names of their own and
// leave it, as they cannot tell it from a file of the user's.
std::string uxBuildingName(const std::string& name);

// BUILT takes the name NAME; a file of that name becomes NAME.bak first
// (an older NAME.bak goes). A folder of the name is the user's and is
// never moved: EISDIR. A rename that fails puts back the one made before
// it, so that on an error nothing has moved.
UxPlaced uxPutInPlace(const std::string& built, const std::string& name);
// Undoes uxPutInPlace(BUILT, NAME) that returned PLACED: NAME is BUILT
// again and NAME.bak, when it was moved there, NAME. 0 or an errno.
int uxTakeOutOfPlace(const std::string& built, const std::string& name, const UxPlaced& placed);

}  // namespace liskavor
