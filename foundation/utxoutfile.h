// Output files by name: what the folders and files of a print or plot file
// allow, and the take-back of one that a refused command wrote, once its
// writer has let it go.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace liskavor {

// Whether PATH names a folder (a link to one included). A folder of a
// file's name is the user's: it is never moved aside for a new file.
bool uxIsFolder(std::string_view path);
// The length of the regular file PATH (-1 when there is none), PATH cut
// back to LENGTH bytes, PATH removed; 0 or the errno of the failure.
std::int64_t uxFileLength(const std::string& path);
int uxCutFile(const std::string& path, std::int64_t length);
int uxRemoveFile(const std::string& path);
// The file open on FD cut back to LENGTH bytes, and the next write there;
// 0 or the errno of the failure.
int uxCutDescriptor(int fd, std::int64_t length);

}  // namespace liskavor
