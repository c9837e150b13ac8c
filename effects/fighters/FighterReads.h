#pragma once
// The one door through which the fighters and their videos ask for files: the resource manager's
// read with the default load parameters (the answer is bus event 293). Tests may install a
// reader of their own.

#include <functional>
#include <string>

namespace FighterReads {

using Reader = std::function<void(const std::string& path)>;

/// Asks for the file; an empty path asks for nothing.
void read(const std::string& path);
/// Replaces the reader; an empty one restores the resource manager.
void setReader(Reader reader);

}  // namespace FighterReads
