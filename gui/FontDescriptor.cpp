#include "gui/FontDescriptor.h"

#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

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
/// Each entry with its size before the screen scale, and the factor the sizes were scaled by.
std::vector<std::pair<FontDescriptor*, float>>* g_unscaled = nullptr;
float g_appliedFactor = 0.f;

/// Brings the sizes to the current screen scale factor. The client computes the factor once, so
/// this scales the table once; a factor computed again (a test's own screen) scales it again instead
/// of leaving every later label at the first screen's scale.
void applyScreenScale() {
    const float factor = getScreenScaleFactor();
    if (factor == g_appliedFactor) return;
    for (const auto& entry : *g_unscaled) entry.first->size = entry.second * factor;
    g_appliedFactor = factor;
}

void build() {
    static std::unordered_map<std::string, FontDescriptor> table;
    static std::vector<std::pair<FontDescriptor*, float>> unscaled;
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
        d.stroke = false;
        d.colour = row.colour;
        table[row.key] = d;
    }
    for (const Row& row : rows) unscaled.emplace_back(&table[row.key], cjk ? row.cjkSize : 1.1f);
    g_table = &table;
    g_unscaled = &unscaled;
    g_appliedFactor = getScreenScaleFactor();
    for (const auto& entry : unscaled) entry.first->size = entry.second * g_appliedFactor;
}

}  // namespace

FontDescriptor getFontDescriptor(const std::string& path) {
    return fontDescriptorOf(path);
}

const FontDescriptor& fontDescriptorOf(const std::string& path) {
    std::call_once(g_built, build);
    applyScreenScale();
    auto it = g_table->find(path);
    if (it != g_table->end()) return it->second;
    return g_table->at("undefined.fnt");
}

}  // namespace Gui
