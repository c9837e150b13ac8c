#pragma once
// The one place where TrueType font names become files. The client's fonts live in the "fonts/"
// folder under the resource root (filled at build time from Debian's free fonts); every text user
// (image text rendering, TrueType labels, text measuring) resolves names here.

#include <string>

namespace cocos2d {

/// Folder of the font files, relative to the resource root.
inline const char* const kFontFolder = "fonts/";

/// File name (inside the font folder) for a font name: the mapped file for the names the client
/// uses ("Arial Unicode", "Zapfino", ...), else name + ".ttf". Empty for a name that could leave
/// the folder (path separators, a leading dot) or an empty name.
std::string fontFileName(const std::string& fontName);

/// Full path of the font file (resource root + font folder + file), or empty (see fontFileName).
std::string fontFilePath(const std::string& fontName);

}  // namespace cocos2d
