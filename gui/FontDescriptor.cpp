#include "gui/FontDescriptor.h"

#include <mutex>
#include <unordered_map>

#include "engine/platform/Platform.h"

namespace Gui {

namespace {

struct Row {
    std::string key;
    float cjkSize;
    cocos2d::ccColor3B colour;
    const char* family;
};

std::once_flag g_built;
std::unordered_map<std::string, FontDescriptor>* g_table = nullptr;

void build() {
    static std::unordered_map<std::string, FontDescriptor> table;
    const bool cjk = Platform::isCjkLanguage();
    const cocos2d::ccColor3B white{255, 255, 255};
    const char* arial = "Arial Unicode";
    const Row rows[] = {
        {"static/data/font/area.fnt", 26, white, arial},
        {getHugeBoldFontPath(), 46, white, arial},
        {getHugeOutlinedFontPath(), 42, white, arial},
        {getHugeFontPath(), 46, white, arial},
        {"static/data/font/invert.fnt", 32, {92, 64, 51}, arial},
        {getLargeBoldFontPath(), 32, white, arial},
        {getLargeOutlinedFontPath(), 30, white, arial},
        {getLargeFontPath(), 28, white, arial},
        {getNormalBoldFontPath(), 28, white, arial},
        {getNormalGradientFontPath(), 30, {254, 219, 10}, arial},
        {getNormalOutlinedFontPath(), 28, white, arial},
        {getNormalFontPath(), 28, white, arial},
        {getSmallBoldFontPath(), 26, white, arial},
        {"static/data/font/small_gradient.fnt", 26, {254, 219, 10}, arial},
        {getSmallOutlinedFontPath(), 20, white, arial},
        {getSmallFontPath(), 26, white, arial},
        {"static/data/font/login_large.fnt", 80, {244, 188, 87}, arial},
        {"static/data/font/login_normal.fnt", 50, white, arial},
        {"static/data/font/login_small.fnt", 36, white, arial},
        {"undefined.fnt", 36, {255, 25, 25}, "Zapfino"},
    };
    for (const Row& row : rows) {
        FontDescriptor d;
        d.family = row.family;
        d.size = scaleToScreen(cjk ? row.cjkSize : 1.1f);
        d.stroke = false;
        d.colour = row.colour;
        table[row.key] = d;
    }
    g_table = &table;
}

}  // namespace

FontDescriptor getFontDescriptor(const std::string& path) {
    return fontDescriptorOf(path);
}

const FontDescriptor& fontDescriptorOf(const std::string& path) {
    std::call_once(g_built, build);
    auto it = g_table->find(path);
    if (it != g_table->end()) return it->second;
    return g_table->at("undefined.fnt");
}

}  // namespace Gui
