#pragma once
// The font descriptor table: for each bitmap font path of the GUI, what a label needs to draw the
// same text with a TrueType face when the system language is Chinese, Japanese or Korean.

#include <string>

#include "base/ccTypes.h"
#include "core/names/FontPaths.h"

namespace Gui {

struct FontDescriptor {
    /// TrueType family used in CJK mode.
    std::string family;
    /// CJK mode: the TrueType size in pixels; otherwise the scale of the bitmap font.
    float size = 0.f;
    /// The TrueType label gets an outline (off in every entry).
    bool stroke = false;
    /// Fill colour of the TrueType text.
    cocos2d::ccColor3B colour{255, 255, 255};
};

/// A copy of the entry for the path, or of the "undefined.fnt" fallback. The table is built on the
/// first call, once per process, and the CJK decision is taken then; the sizes are those of the
/// screen scale factor at the call (which the client computes once per run).
FontDescriptor getFontDescriptor(const std::string& path);
/// The same entry in place: the table lives as long as the process; only the sizes change, when
/// the screen scale factor was computed again since the last call.
const FontDescriptor& fontDescriptorOf(const std::string& path);

}  // namespace Gui
