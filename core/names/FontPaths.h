#pragma once
// Paths of the bitmap fonts: four families (small, normal, large, huge), each regular, bold and
// outlined. Every path is built on first use behind its accessor, so it can be read while other
// process-wide objects are constructed.

#include <list>
#include <string>

namespace Gui {

const std::string& getSmallFontPath();
const std::string& getSmallBoldFontPath();
const std::string& getSmallOutlinedFontPath();
const std::string& getNormalFontPath();
const std::string& getNormalBoldFontPath();
const std::string& getNormalOutlinedFontPath();
const std::string& getLargeFontPath();
const std::string& getLargeBoldFontPath();
const std::string& getLargeOutlinedFontPath();
const std::string& getHugeFontPath();
const std::string& getHugeBoldFontPath();
const std::string& getHugeOutlinedFontPath();
/// The small font with the yellow gradient (text buttons of the title bar).
const std::string& getSmallGradientFontPath();
/// The normal font with the yellow gradient.
const std::string& getNormalGradientFontPath();
/// The inverted font (light text of the number pad).
const std::string& getInvertFontPath();

}  // namespace Gui

struct FontFamilyPaths {
    std::string regular;
    std::string bold;
    std::string outlined;
};

/// The families in the order small, normal, large, huge (copies of the accessors' paths).
extern const std::list<FontFamilyPaths> kFontFamilies;
