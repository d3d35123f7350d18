#pragma once
// Type-information files of the installation: where the file of a type is, which types the
// generator copies unchanged, and the annotation text made from a description's unit line.
#include <string>

namespace qor {

// Units of these types are copied unchanged and read no type information.
bool IsSkipType(int typeNo);
// qorsimDir + "/INFO/TYPE<n>.INF".
std::string TypeInfoFileName(const std::string& qorsimDir, int typeNo);
// "SI Eng offset factor min max" gives "|SI|Eng|offset|factor|min|max|", "none min max" gives
// "|||0|1|min|max|". False (the line unchanged) when the line has too few words.
bool BuildAnnotation(std::string& line);

} // namespace qor
