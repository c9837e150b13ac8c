#pragma once
// Reading the description texts of map objects: blocks end at "}", a key's value runs to the
// next ",", "{", "}" or line feed (or is quoted with "[(" ... ")]"), keys are found by a plain
// substring search (the first occurrence anywhere in the block counts, case-sensitive), and
// numbers are read as decimal numbers (leading white space skipped, stop at the first character
// that does not fit, no digits gives 0).

#include <cstddef>
#include <string>

namespace MapDescription {

/// The separators that end a value.
constexpr const char* kSeparators = ",{}\n";

/// Splits off the next block: the text up to the first "}" (all of it when there is none); rest
/// becomes what follows that "}".
std::string nextBlock(std::string& rest);
/// The same over a whole text: the block that starts at pos, which moves past its "}" (to the
/// text's end when there is none). Done when pos reaches the text's size.
std::string nextBlock(const std::string& text, std::size_t& pos);
/// The raw value of the key in the block; "" when absent.
std::string value(const std::string& block, const std::string& key);
/// The value trimmed of white space at both ends.
std::string text(const std::string& block, const std::string& key);
/// Decimal readings of a value text.
int toInt(const std::string& value);
double toReal(const std::string& value);
int intValue(const std::string& block, const std::string& key);
double realValue(const std::string& block, const std::string& key);
/// On when the value reads as the integer 1.
bool flag(const std::string& block, const std::string& key);

}  // namespace MapDescription
