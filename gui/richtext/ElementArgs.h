#pragma once
// How the element handlers of the rich-text views read their arguments and styles, the
// toolkit's and the game's alike.

#include <cstddef>
#include <string>
#include <vector>

#include "base/ccTypes.h"
#include "gui/richtext/RichTextStyle.h"

namespace RichTextArgs {

/// The argument at the index, "" past the end.
std::string argOrEmpty(const std::vector<std::string>& args, std::size_t index);
/// The text without its leading and trailing blanks.
std::string trimmed(std::string text);
/// The element argument's leading decimal int, after spaces and a sign, as std::atoi reads it (0
/// without digits); false when the number does not fit an int, which refuses the element as
/// malformed.
bool elementInt(const std::string& arg, int& value);
/// The element argument's leading decimal number truncated to an int ("17.9" is 17; 0 without a
/// number), as std::atof reads it; false when it is infinite, not a number or its whole part does
/// not fit an int.
bool elementTruncatedInt(const std::string& arg, int& value);
/// A colour as the texts write it ("#RRGGBB", "0xRRGGBB", a decimal).
cocos2d::ccColor3B parsedColor(const std::string& text);
/// A bold copy of the style in that colour.
RichTextStyle boldIn(RichTextStyle style, const cocos2d::ccColor3B& color);

}  // namespace RichTextArgs
