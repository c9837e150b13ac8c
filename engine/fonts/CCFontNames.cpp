#include "engine/fonts/CCFontNames.h"

#include <map>

#include "base/PlatformFiles.h"

namespace cocos2d {

namespace {

const std::map<std::string, std::string>& fontMap() {
    // Free faces stand in for the families the client names: WenQuanYi Micro Hei covers Latin,
    // Cyrillic, Chinese, Japanese and Korean.
    static const std::map<std::string, std::string> map = {
        {"Arial Unicode", "wqy-microhei.ttc"},
        {"Zapfino", "DejaVuSerif-Italic.ttf"},
    };
    return map;
}

}  // namespace

std::string fontFileName(const std::string& fontName) {
    auto it = fontMap().find(fontName);
    if (it != fontMap().end()) return it->second;
    if (fontName.empty() || fontName[0] == '.' || fontName.find_first_of("/\\") != std::string::npos)
        return {};
    return fontName + ".ttf";
}

std::string fontFilePath(const std::string& fontName) {
    const std::string file = fontFileName(fontName);
    if (file.empty()) return {};
    return Platform::getFullPath(std::string(kFontFolder) + file);
}

}  // namespace cocos2d
