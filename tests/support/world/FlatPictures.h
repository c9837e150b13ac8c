#pragma once
// The readability audit's rule for a picture drawn as a flat block where a picture belongs. It
// holds a sprite's picture (not a piece of a frame or bar drawn of several) nearly all of it opaque
// and shaped as a picture (an icon, a portrait, a sign, a location's view, a banner; not a bar, a
// strip or a button's face): kMinSide to kMaxSide pixels each way and no more than twice as long as
// it is wide, or larger, with its short side at least kMinLargeSide and its long side no more than
// kMaxLargeRatio times it. Such a picture is flat when it has no edge inside its frame, that is when
// too few of its pixels lie on a step of colour (over kStep in a channel to the next pixel across
// or down) that is not part of a straight line running across at least four fifths of it: under
// kMinEdges per cent of them up to kMaxSide, and over it under that share scaled by kMaxSide / its
// long side. A large picture is so judged as if shrunk to a long side of kMaxSide: the outlines of
// its shapes shrink with its side, its area with the square of it. A plate of one colour, a plate
// with a border, two halves of two tones, a gradient are flat; a shape or a mark drawn on the plate
// is not.
//
// Two lists are let go by name: kPlainPlates, the grounds a window lays a picture, a figure or a
// text on (a cell's ground and frame, a check box's, a block's, a bar's fill, the catacomb's floor
// tiles, a window's or a page's background), plain by design; and kStillFlat, the pictures the
// generated content still draws as flat blocks, each to be drawn with a shape of its own and then
// taken off the list. A picture on neither list that is flat fails the audit by its path.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCImage.h"
#include "gui/GUIFrame.h"
#include "gui/GUISprite.h"

namespace qm::test::audit {

inline constexpr int kMinSide = 16;
inline constexpr int kMaxSide = 320;
inline constexpr int kMinLargeSide = 64;
inline constexpr int kMaxLargeRatio = 3;
inline constexpr int kMinEdges = 1;  // per cent
inline constexpr int kStep = 40;

/// Plain by design: what a window lays its picture, figure or text on.
inline const std::set<std::string> kPlainPlates = {
    "images/catacomb/",  // a folder: every picture in it
    "static/data/gui/auction/numpad_btn_large.png",
    "static/data/gui/auction/quality_common0.png", "static/data/gui/auction/quality_epic0.png",
    "static/data/gui/auction/quality_legendary0.png", "static/data/gui/auction/quality_rare0.png",
    "static/data/gui/auction/quality_unique0.png", "static/data/gui/auction/small_common0.png",
    "static/data/gui/auction/small_epic0.png", "static/data/gui/auction/small_legendary0.png",
    "static/data/gui/auction/small_rare0.png", "static/data/gui/auction/small_unique0.png",
    "static/data/gui/bagbutton/bottom_btn_bag_back.png", "static/data/gui/bagtile.png",
    "static/data/gui/book/bookLockedCellBg.png", "static/data/gui/bottom/bottom_cell.png",
    "static/data/gui/buttons/check_box_green_normal.png", "static/data/gui/buttons/check_box_yellow_normal.png",
    "static/data/gui/icons/notification/iconbg.png",
    "static/data/gui/cellFrameBig.png", "static/data/gui/chat/buttons/chatBgPanel2.png",
    "static/data/gui/chat/buttons/minimizeButtonBg.png", "static/data/gui/clans/greenCircleFillbar.png",
    "static/data/gui/clans/redCircleFillbar.png", "static/data/gui/dailybonus/cellFrame.png",
    "static/data/gui/dailybonus/currentBlock.png", "static/data/gui/dailybonus/nextBlock.png",
    "static/data/gui/dailybonus/nextBlockLast.png", "static/data/gui/dressroom/miniFashionFrame.png",
    "static/data/gui/dressroom/miniFashionFrameSelected.png", "static/data/gui/fight/button_player_2.png",
    "static/data/gui/icons/captureTheFlag/flagBack.png",
    "static/data/gui/loader/loader_small_back.png", "static/data/gui/main_menu/buttonBack.png",
    "static/data/gui/quests/cellSelectedFrame.png", "static/data/gui/scroll/scroll_button_small.png",
    "static/data/gui/toppanel/back_rank1.png", "static/data/gui/toppanel/btn_fights.png",
    "static/data/gui/toppanel/buff_frame.png", "static/data/gui/toppanel/icon_progress.png",
    "static/data/gui/userInfo/cellBgGreen.png", "static/data/gui/userInfo/cellBgRed.png",
    "static/data/gui/userInfo/cellBig.png", "static/data/gui/userInfo/cellSmall.png",
    "static/data/gui/userInfo/dressRoomBg.jpg", "static/data/gui/userInfo/item_info_overlay.png",
    // The grounds a figure stands on, its cells over them: the character's hall, the mount's.
    "static/data/gui/userInfo/userInfoHall.jpg", "static/data/gui/userInfo/mountBg.jpg",
    // A payment method's block, its logo and texts on it.
    "static/data/gui/bank/blockBg.png",
};

/// Still flat blocks in the generated content, to be drawn each with a shape of its own.
inline const std::set<std::string> kStillFlat = {};

/// What the rule found in the picture.
struct PictureLook {
    int width = 0, height = 0;
    int edges = 0;  // steps of colour off the straight lines
    double needed = 0.0;  // the per cent of its pixels that must lie on them
    double opaque = 0.0;
    bool flat = false;
    std::string path;
    bool letGo = false;  // flat, and on one of the lists
};

/// The rule over the picture drawn on black and on white (RGBA, the same size): a pixel is opaque
/// where the two draws agree.
inline PictureLook lookAt(const std::string& path, const unsigned char* onBlack, const unsigned char* onWhite, int width,
                          int height) {
    PictureLook look;
    look.path = path;
    look.width = width;
    look.height = height;
    if (!onBlack || !onWhite || width <= 0 || height <= 0) return look;
    const int n = width * height;
    int opaque = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char* b = onBlack + static_cast<std::size_t>(i) * 4;
        const unsigned char* w = onWhite + static_cast<std::size_t>(i) * 4;
        if (std::max({std::abs(b[0] - w[0]), std::abs(b[1] - w[1]), std::abs(b[2] - w[2])}) <= 8) ++opaque;
    }
    const auto step = [&](int x0, int y0, int x1, int y1) {
        const unsigned char* p = onBlack + (static_cast<std::size_t>(y0) * width + x0) * 4;
        const unsigned char* q = onBlack + (static_cast<std::size_t>(y1) * width + x1) * 4;
        return std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])}) > kStep;
    };
    // Steps across (between columns x and x + 1) and down (between rows y and y + 1); a column or
    // row of steps along four fifths of the picture is a straight line (a border, two halves).
    for (int x = 0; x + 1 < width; ++x) {
        int steps = 0;
        for (int y = 0; y < height; ++y) steps += step(x, y, x + 1, y);
        if (steps * 5 < height * 4) look.edges += steps;
    }
    for (int y = 0; y + 1 < height; ++y) {
        int steps = 0;
        for (int x = 0; x < width; ++x) steps += step(x, y, x, y + 1);
        if (steps * 5 < width * 4) look.edges += steps;
    }
    look.opaque = double(opaque) / n;
    const int shortSide = std::min(width, height), longSide = std::max(width, height);
    const bool large = longSide > kMaxSide;
    const bool pictureShaped = large ? shortSide >= kMinLargeSide && longSide <= kMaxLargeRatio * shortSide
                                     : shortSide >= kMinSide && longSide <= 2 * shortSide;
    look.needed = large ? double(kMinEdges) * kMaxSide / longSide : kMinEdges;
    look.flat = pictureShaped && look.opaque >= 0.9 && look.edges * 100.0 < look.needed * n;
    const auto listed = [&](const std::set<std::string>& list) {
        for (std::string folder = path; !folder.empty();) {
            if (list.count(folder)) return true;
            const std::size_t slash = folder.rfind('/', folder.size() - 2);
            folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
        }
        return false;
    };
    look.letGo = look.flat && (listed(kPlainPlates) || listed(kStillFlat));
    return look;
}

/// The picture of the path as a sprite draws it at its own size (an atlas frame or a picture read
/// before); width 0 when there is none.
inline PictureLook lookAtPicture(const std::string& path) {
    auto sprite = GUISprite::create(path);
    if (!sprite || sprite->getImageWidth() <= 0 || sprite->getImageHeight() <= 0) return {};
    sprite->setScale(1.f);  // texel for pixel, not the screen's scale
    const int w = sprite->getImageWidth(), h = sprite->getImageHeight();
    auto holder = GUIFrame::create(w, h);
    sprite->setPosition(0, 0, GUIWidget::kAlignLeft | GUIWidget::kAlignBottom);
    holder->addChild(sprite);
    auto rt = cocos2d::CCRenderTexture::create("", w, h, false);
    if (!rt) return {};
    const auto draw = [&](float ground) {
        rt->beginWithClear(ground, ground, ground, 1.f);
        holder->visitDecorations();
        holder->visitChildren();
        rt->end();
        auto image = std::make_shared<cocos2d::CCImage>();
        return rt->readToImage(image, 0, 0, w, h) ? image : nullptr;
    };
    const auto onBlack = draw(0.f), onWhite = draw(1.f);
    if (!onBlack || !onWhite) return {};
    if (const char* folder = std::getenv("QM_AUDIT_FRAMES")) {
        std::string name = path;
        std::replace(name.begin(), name.end(), '/', '_');
        if (std::FILE* out = std::fopen((std::string(folder) + "/picture_" + name + ".ppm").c_str(), "wb")) {
            std::fprintf(out, "P6\n%d %d\n255\n", w, h);
            for (int i = 0; i < w * h; ++i) std::fwrite(onBlack->getData() + i * 4, 1, 3, out);
            std::fclose(out);
        }
    }
    return lookAt(path, onBlack->getData(), onWhite->getData(), w, h);
}

}  // namespace qm::test::audit
