#pragma once
// A generated GUI atlas for display tests: one picture of solid-colour frames and its property
// list (format 2), entered into the texture cache under "static/data/atlas_gui.png" and into the
// sprite-frame cache. Header-only: it needs the engine, which the test executables that use it
// link. Call after the GL context exists.
//
// Frames (each a solid colour unless said otherwise):
//   "test_white.png" 8 x 8 white, "test_red.png" 8 x 8 red, "test_blue.png" 8 x 8 blue,
//   "test_half.png" 30 x 40, left half red, right half blue,
//   "test_layer_top.png", "test_layer_left.png", "test_layer_right.png" 10 x 10 red, green, blue,
//   "test_tiles_" + "BL", "B", "BR", "L", "C", "R", "TL", "T", "TR" + ".png": 4 x 4 nine-slice pieces
//   of grey levels 20, 40, ... 180 in that order.
// Nine-slice sets (prefix + "BL", "B", ... "TR" + ".png", see nineSliceFrames), each piece one
// colour: the window, title, ribbon, button and edit-field faces of the GUI, and
//   "test_nine_": corners 10 x 10, bottom and top edges 6 x 10, side edges 10 x 6, centre 4 x 4;
// and "test_wide_B.png" 40 x 6 (left half red, right half blue), "test_big_C.png" 40 x 40 green,
// the window buttons "static/data/gui/windows/close_button.png" and "help_button.png" (12 x 12),
// and check-box images "test_box.png", "test_tick.png", "test_checked.png" (10 x 10); the faces of
// the notifications, popups (arrows with halves of two colours), expandable lists, scrollable
// tables, the number pad (keys, edit field, panel), the coin icons, the belt gauge and item slots.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/EventParams.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"

namespace qm::test {

struct AtlasColour {
    unsigned char r, g, b;
};

/// One frame of the generated atlas: its name, size and the colours of its left and right halves.
struct AtlasFrame {
    std::string name;
    int width, height;
    AtlasColour left, right;
};

inline const char* testAtlasKey() {
    return "static/data/atlas_gui.png";
}

/// The nine pieces prefix + "BL.png" ... "TR.png": corners border x border, the bottom and top
/// edges edge x border, the side edges border x edge, the centre centre x centre. Piece i (1..9,
/// keypad order from the bottom row) has the colour colours[i - 1].
inline std::vector<AtlasFrame> nineSliceFrames(const std::string& prefix, int border, int edge, int centre,
                                               const AtlasColour (&colours)[9]) {
    static const char* const kPieces[9] = {"BL", "B", "BR", "L", "C", "R", "TL", "T", "TR"};
    std::vector<AtlasFrame> frames;
    for (int i = 0; i < 9; ++i) {
        int w = border, h = border;
        if (i == 1 || i == 7) w = edge;
        if (i == 3 || i == 5) h = edge;
        if (i == 4) w = h = centre;
        frames.push_back({prefix + kPieces[i] + ".png", w, h, colours[i], colours[i]});
    }
    return frames;
}

/// The colours of the "test_nine_" pieces, keypad order from the bottom row.
inline const AtlasColour (&testNineColours())[9] {
    static const AtlasColour colours[9] = {{200, 0, 0},   {0, 200, 0},   {0, 0, 200},
                                           {200, 200, 0}, {0, 200, 200}, {200, 0, 200},
                                           {100, 60, 20}, {20, 100, 60}, {60, 20, 100}};
    return colours;
}

inline std::vector<AtlasFrame> testAtlasFrames() {
    const AtlasColour white{255, 255, 255}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    std::vector<AtlasFrame> frames = {
        {"test_white.png", 8, 8, white, white},       {"test_red.png", 8, 8, red, red},
        {"test_blue.png", 8, 8, blue, blue},          {"test_half.png", 30, 40, red, blue},
        {"test_layer_top.png", 10, 10, red, red},     {"test_layer_left.png", 10, 10, green, green},
        {"test_layer_right.png", 10, 10, blue, blue},
    };
    unsigned char level = 20;
    for (const char* piece : {"BL", "B", "BR", "L", "C", "R", "TL", "T", "TR"}) {
        const AtlasColour grey{level, level, level};
        frames.push_back({std::string("test_tiles_") + piece + ".png", 4, 4, grey, grey});
        level = static_cast<unsigned char>(level + 20);
    }
    auto append = [&frames](const std::vector<AtlasFrame>& more) {
        frames.insert(frames.end(), more.begin(), more.end());
    };
    auto nine = [&](const std::string& prefix, int border, int edge, int centre, AtlasColour c) {
        const AtlasColour colours[9] = {c, c, c, c, c, c, c, c, c};
        append(nineSliceFrames(prefix, border, edge, centre, colours));
    };
    append(nineSliceFrames("test_nine_", 10, 6, 4, testNineColours()));
    frames.push_back({"test_wide_B.png", 40, 6, red, blue});
    frames.push_back({"test_big_C.png", 40, 40, green, green});
    const std::string tilesets = "static/data/gui/tilesets/";
    nine(tilesets + "windows/general_", 16, 8, 8, {222, 200, 160});
    nine(tilesets + "windows/big_general_", 16, 8, 8, {210, 190, 150});
    nine(tilesets + "windows/super_title_", 20, 8, 8, {120, 30, 30});
    nine(tilesets + "windows/title_panel_", 14, 8, 8, {240, 220, 180});
    nine(tilesets + "general/buttons/btn_green_", 12, 8, 8, {0, 160, 0});
    nine(tilesets + "general/buttons/btn_light_green_shadow_h34_", 12, 8, 8, {150, 220, 150});
    nine(tilesets + "general/buttons/btn_light_green_pressed_h34_", 12, 8, 8, {100, 180, 100});
    nine(tilesets + "general/buttons/btn_light_red_shadow_h34_", 12, 8, 8, {220, 150, 150});
    nine(tilesets + "general/buttons/btn_light_red_pressed_h34_", 12, 8, 8, {180, 100, 100});
    nine(tilesets + "general/edit_fields/edit_big_normal_", 8, 8, 8, {250, 250, 250});
    frames.push_back({"static/data/gui/windows/close_button.png", 12, 12, red, red});
    frames.push_back({"static/data/gui/windows/help_button.png", 12, 12, blue, blue});
    frames.push_back({"test_box.png", 10, 10, white, white});
    frames.push_back({"test_tick.png", 10, 10, green, green});
    frames.push_back({"test_checked.png", 10, 10, red, red});
    // Notifications, popups, expandable lists and scrollable tables.
    nine(tilesets + "notification/notification_base_", 8, 6, 6, {60, 60, 90});
    frames.push_back({"static/data/gui/icons/notification/iconbg.png", 20, 20, {90, 90, 30}, {90, 90, 30}});
    frames.push_back({"static/data/gui/notification/close_button.png", 12, 12, red, red});
    frames.push_back(
        {"static/data/gui/map/back_teleport_arrow_right.png", 20, 16, {255, 128, 0}, {128, 0, 255}});
    frames.push_back(
        {"static/data/gui/map/back_teleport_arrow_up.png", 16, 20, {255, 128, 0}, {128, 0, 255}});
    frames.push_back({"static/data/gui/loading/gear.png", 8, 8, white, white});
    nine(tilesets + "general/frames/panel_yellow_orange_noise_", 6, 6, 6, {240, 170, 60});
    nine(tilesets + "general/buttons/btn_yellow_gradient_", 6, 6, 6, {230, 200, 60});
    nine(tilesets + "general/buttons/btn_light_green_", 6, 6, 6, {120, 230, 120});
    frames.push_back({"static/data/gui/auction/auction_connecter.png", 10, 20, {70, 70, 70}, {70, 70, 70}});
    frames.push_back(
        {"static/data/gui/auction/auction_connecter_end.png", 10, 22, {90, 90, 90}, {90, 90, 90}});
    frames.push_back({"static/data/gui/scroll/big_arrow_active.png", 10, 20, {250, 250, 0}, {250, 250, 0}});
    frames.push_back({"static/data/gui/scroll/big_arrow_unactive.png", 10, 20, {90, 90, 0}, {90, 90, 0}});
    nine(tilesets + "double_colored/double_colored_back_", 20, 6, 6, {40, 40, 120});
    // Number pad, money fields, gauges and frame buttons.
    frames.push_back(
        {"static/data/gui/auction/numpad_btn_large.png", 24, 18, {200, 200, 200}, {200, 200, 200}});
    frames.push_back({"static/data/gui/auction/numpad_x.png", 8, 8, red, red});
    frames.push_back({"static/data/gui/auction/numpad_v.png", 8, 8, green, green});
    frames.push_back({"static/data/gui/auction/numpad_del.png", 12, 12, blue, blue});
    nine(tilesets + "general/edit_fields/edit_small_normal_", 6, 6, 6, {30, 30, 30});
    nine(tilesets + "general/frames/panel_dark_yellow_", 8, 6, 6, {120, 100, 20});
    for (const char* coin : {"Real", "Gold", "Silver", "Bronze"}) {
        for (const char* size : {"", "Big"})
            frames.push_back({std::string("static/data/gui/icons/money/money") + coin + size + ".png",
                              8,
                              8,
                              {200, 160, 0},
                              {200, 160, 0}});
    }
    nine(tilesets + "general/buttons/btn_light_yellow_shadow_h34_", 12, 8, 8, {230, 230, 150});
    nine(tilesets + "bottom/weight_back_", 8, 6, 6, {50, 50, 50});
    nine(tilesets + "bottom/weight_empty_", 4, 4, 4, {80, 80, 80});
    nine(tilesets + "bottom/weight_full_", 4, 4, 4, white);
    frames.push_back({"static/data/gui/iteminfo/meta_slot.png", 12, 12, {100, 100, 100}, {100, 100, 100}});
    frames.push_back({"static/data/gui/iteminfo/meta.png", 8, 8, white, white});
    return frames;
}

/// Builds the atlas (frames side by side in one row, a pixel apart) and loads it into both caches.
/// Returns the atlas texture.
inline std::shared_ptr<cocos2d::CCTexture2D> loadTestAtlas() {
    const std::vector<AtlasFrame> frames = testAtlasFrames();
    int width = 0, height = 0;
    for (const AtlasFrame& f : frames) {
        width += f.width + 1;
        height = std::max(height, f.height);
    }
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4), 0);
    auto frameDicts = std::make_shared<EventParams>();
    int x0 = 0;
    for (const AtlasFrame& f : frames) {
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                const AtlasColour& c = x < f.width / 2 ? f.left : f.right;
                unsigned char* p = &pixels[static_cast<std::size_t>((y * width + x0 + x) * 4)];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = 255;
            }
        }
        auto dict = std::make_shared<EventParams>();
        (*dict)["frame"] = "{{" + std::to_string(x0) + ",0},{" + std::to_string(f.width) + "," +
                           std::to_string(f.height) + "}}";
        (*dict)["offset"] = std::string("{0,0}");
        (*dict)["rotated"] = std::string("0");
        (*dict)["sourceSize"] = "{" + std::to_string(f.width) + "," + std::to_string(f.height) + "}";
        (*frameDicts)[f.name] = cocos2d::CCSpriteFrameCache::Dictionary(dict);
        x0 += f.width + 1;
    }
    auto image = std::make_shared<cocos2d::CCImage>();
    if (!image->initWithImageData(pixels.data(), static_cast<int>(pixels.size()), cocos2d::CCImage::RawRGBA,
                                  width, height))
        return nullptr;
    auto texture = cocos2d::CCTextureCache::getInstance()->addUIImage(image, testAtlasKey());
    if (!texture) return nullptr;
    auto metadata = std::make_shared<EventParams>();
    (*metadata)["format"] = std::string("2");
    auto description = std::make_shared<EventParams>();
    (*description)["metadata"] = cocos2d::CCSpriteFrameCache::Dictionary(metadata);
    (*description)["frames"] = cocos2d::CCSpriteFrameCache::Dictionary(frameDicts);
    cocos2d::CCSpriteFrameCache::getInstance()->addSpriteFramesFromDictionary(description, texture);
    return texture;
}

}  // namespace qm::test
