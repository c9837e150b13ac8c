/*
 * Holds the font path strings behind accessor functions and groups twelve of them into a list of
 * families. The list is filled by calling the accessors, so their strings exist by the time they
 * are copied, whatever the order of start-up construction.
 */
#include "core/names/FontPaths.h"

namespace Gui {

// Function-local statics: built on first use, once, even when first reached from another unit's
// construction.
const std::string& getSmallFontPath() {
    // The static lives on after the call, so the returned reference stays valid until the
    // program's static objects are destroyed.
    static const std::string path = "static/data/font/small.fnt";
    return path;
}
const std::string& getSmallBoldFontPath() {
    static const std::string path = "static/data/font/small_bold.fnt";
    return path;
}
const std::string& getSmallOutlinedFontPath() {
    static const std::string path = "static/data/font/small_outlined.fnt";
    return path;
}
const std::string& getNormalFontPath() {
    static const std::string path = "static/data/font/normal.fnt";
    return path;
}
const std::string& getNormalBoldFontPath() {
    static const std::string path = "static/data/font/normal_bold.fnt";
    return path;
}
const std::string& getNormalOutlinedFontPath() {
    static const std::string path = "static/data/font/normal_outlined.fnt";
    return path;
}
const std::string& getLargeFontPath() {
    static const std::string path = "static/data/font/large.fnt";
    return path;
}
const std::string& getLargeBoldFontPath() {
    static const std::string path = "static/data/font/large_bold.fnt";
    return path;
}
const std::string& getLargeOutlinedFontPath() {
    static const std::string path = "static/data/font/large_outlined.fnt";
    return path;
}
const std::string& getHugeFontPath() {
    static const std::string path = "static/data/font/huge.fnt";
    return path;
}
const std::string& getHugeBoldFontPath() {
    static const std::string path = "static/data/font/huge_bold.fnt";
    return path;
}
const std::string& getHugeOutlinedFontPath() {
    static const std::string path = "static/data/font/huge_outlined.fnt";
    return path;
}

// The gradient and inverted fonts are not in kFontFamilies, so a loop over the families does not
// reach them; use their accessors.
const std::string& getSmallGradientFontPath() {
    static const std::string path = "static/data/font/small_gradient.fnt";
    return path;
}

const std::string& getNormalGradientFontPath() {
    static const std::string path = "static/data/font/normal_gradient.fnt";
    return path;
}

const std::string& getInvertFontPath() {
    static const std::string path = "static/data/font/invert.fnt";
    return path;
}

}  // namespace Gui

// Each row must follow the field order of FontFamilyPaths: regular, bold, outlined. All three are
// strings, so a swapped pair would still compile. The list itself is an ordinary global: code that
// runs during another unit's start-up may find it not yet constructed and should call the
// accessors instead.
const std::list<FontFamilyPaths> kFontFamilies = {
    {Gui::getSmallFontPath(), Gui::getSmallBoldFontPath(), Gui::getSmallOutlinedFontPath()},
    {Gui::getNormalFontPath(), Gui::getNormalBoldFontPath(), Gui::getNormalOutlinedFontPath()},
    {Gui::getLargeFontPath(), Gui::getLargeBoldFontPath(), Gui::getLargeOutlinedFontPath()},
    {Gui::getHugeFontPath(), Gui::getHugeBoldFontPath(), Gui::getHugeOutlinedFontPath()},
};
