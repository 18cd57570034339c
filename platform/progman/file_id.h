#pragma once
// File names made of group and item names. The name a user sees stays in the
// entry's Name key; the file name only has to be safe and stable.
#include <string>
#include <string_view>

namespace prv::progman {

// ASCII letters (folded to lower case) and digits stay; every other byte
// becomes "_" and two hex digits. So no name can reach another directory
// ("/", ".."), hide a file or carry a control character, the "-" that joins
// group and item in a file name never comes from a name, and names that
// differ only in ASCII case (the same group to the Program Manager) share a
// file. A long result is cut and ends in a hash of the whole name, so that
// the file name stays within the system's limit.
std::string fileIdFor(std::string_view name);

}  // namespace prv::progman
