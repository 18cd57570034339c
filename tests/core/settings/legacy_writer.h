#pragma once
// Writes values in the legacy registry form, to give the reader real input.
#include <string>
#include <vector>

namespace prv::test {

// Each field shifted by its position within the field and closed by the
// separator, then every character shifted by its position in the value.
std::string encodeLegacyValue(const std::vector<std::string>& fields);

}  // namespace prv::test
