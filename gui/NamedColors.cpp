/*
 * Keeps one table of named colours that fills itself at the first look-up, takes in the screen's
 * colours once they exist, and hands out references to its entries. Since callers may hold on to
 * those references, later changes assign into existing map entries instead of rebuilding the map.
 * Separate helpers shift a text colour until it contrasts enough with its background, and scale a
 * few shared layout lengths.
 */
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <utility>

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/WidgetServices.h"

namespace Gui {

namespace {

using cocos2d::ccColor3B;

struct ColorTable {
    std::map<std::string, ccColor3B> colours;
    // Stays false while the screen defines no colours, so each look-up asks again until some
    // arrive.
    bool overridesApplied = false;
};

ColorTable& table() {
    static ColorTable instance;
    return instance;
}

void insertBuiltIns(std::map<std::string, ccColor3B>& colours) {
    static const struct {
        const char* name;
        ccColor3B colour;
    } kBuiltIns[] = {
        {"standart", {73, 51, 26}},
        {"dark", {34, 23, 12}},
        {"link", {27, 69, 93}},
        {"brown", {168, 0, 0}},
        {"green", {0, 102, 0}},
        {"lightGreen", {156, 226, 63}},
        {"blue", {98, 190, 255}},
        {"yellow", {255, 128, 0}},
        {"lightYellow", {254, 229, 106}},
        {"title", {79, 50, 30}},
        {"areaTitle", {177, 144, 106}},
        {"red", {177, 0, 0}},
        {"redred", {255, 0, 0}},
        {"white", {255, 255, 255}},
        {"grey", {127, 127, 127}},
        {"cyan", {123, 156, 240}},
        {"sandyBrown", {255, 191, 116}},
        {"navajoWhite", {255, 222, 173}},
        {"sadar", {124, 57, 46}},
        {"valor", {46, 74, 124}},
        {"oliveDrab", {107, 142, 35}},
        {"darkOrange", {255, 140, 0}},
        {"textTutorial", {255, 255, 255}},
    };
    for (const auto& entry : kBuiltIns) colours[entry.name] = entry.colour;
}

}  // namespace

const ccColor3B& getNamedColor(const std::string& name) {
    static const ccColor3B kDefault{255, 255, 255};
    ColorTable& t = table();
    // The built-in entries must go in before the screen's colours, which would otherwise be
    // overwritten by them.
    if (t.colours.empty()) insertBuiltIns(t.colours);
    if (!t.overridesApplied) {
        const auto overrides = WidgetServices::get().getScreenColors();
        if (!overrides.empty()) {
            for (const auto& entry : overrides) t.colours[entry.first] = Utils::colorFromInt(entry.second);
            t.overridesApplied = true;
        }
    }
    // Uses find rather than operator[], so asking for an unknown name does not add an entry to the
    // table.
    auto it = t.colours.find(name);
    return it == t.colours.end() ? kDefault : it->second;
}

const ccColor3B& getStandartTextColor() {
    return getNamedColor("standart");
}

namespace {

// Converts an sRGB channel to linear light between 0 and 1. Values 0 to 10 take the straight
// branch, since 10 / 255 is about 0.0392; from 11 on the power curve applies.
double linearChannel(std::uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const ccColor3B& c) {
    return 0.2126 * linearChannel(c.r) + 0.7152 * linearChannel(c.g) + 0.0722 * linearChannel(c.b);
}

// The order of the arguments does not matter. The result runs from 1 for equal luminances to 21
// for black and white: 1.05 / 0.05.
double contrastRatio(const ccColor3B& a, const ccColor3B& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

ccColor3B readableOn(const ccColor3B& colour, const ccColor3B& face, double ratio) {
    // The face's side: against a light face the text darkens, against a dark one it lightens
    // (the luminance at which black and white reach the same contrast).
    const bool darken = relativeLuminance(face) > 0.179;
    // Step 0 tests the colour unchanged and step 32 is pure black or white. At step 8 a channel of
    // 200 darkens to 200 * 24 / 32 = 150, while one of 100 lightens to 100 + 155 * 8 / 32 = 138.
    for (int step = 0; step <= 32; ++step) {
        const auto move = [&](std::uint8_t c) {
            const int v = darken ? c * (32 - step) / 32 : c + (255 - c) * step / 32;
            return static_cast<std::uint8_t>(v);
        };
        const ccColor3B moved{move(colour.r), move(colour.g), move(colour.b)};
        if (contrastRatio(moved, face) >= ratio) return moved;
    }
    // Reached when even the last step misses the ratio, as with any ratio above 21.
    return darken ? ccColor3B{0, 0, 0} : ccColor3B{255, 255, 255};
}

void resetNamedColors() {
    ColorTable& t = table();
    // The built-in entries are assigned in place (references to them stay); the names only a table
    // had go.
    std::map<std::string, ccColor3B> builtIns;
    insertBuiltIns(builtIns);
    // erase returns the following iterator, so the loop advances either way without touching a
    // removed entry.
    for (auto it = t.colours.begin(); it != t.colours.end();)
        it = builtIns.count(it->first) ? std::next(it) : t.colours.erase(it);
    insertBuiltIns(t.colours);
    t.overridesApplied = false;
}

namespace Metrics {
int topIndicatorsLeft() {
    return Gui::Units::S(165.f);
}
int listEdge() {
    return Gui::Units::S(8.f);
}
int taskListReserve() {
    return Gui::Units::S(72.f);
}
int bigWindowTopExtra() {
    return Gui::Units::S(36.f);
}
int expandItemWidth() {
    return Gui::Units::S(140.f);
}
}  // namespace Metrics

}  // namespace Gui
