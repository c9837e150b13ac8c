// The GUI atlas's packing: packed tight, every frame shows the pixels it shows packed in list
// order; frames drawn alike share one place and no others touch; everything outside the frames
// is transparent.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "devserver/content/AtlasFrames.h"

namespace qm::test {
namespace {

namespace dc = qm::devcontent;

const unsigned char* pixelAt(const dc::AtlasImage& atlas, int x, int y) {
    return atlas.rgba.data() + (static_cast<std::size_t>(y) * atlas.width + x) * 4;
}

bool samePixels(const dc::AtlasImage& a, const dc::PlacedFrame& fa, const dc::AtlasImage& b,
                const dc::PlacedFrame& fb) {
    if (fa.width != fb.width || fa.height != fb.height) return false;
    for (int y = 0; y < fa.height; ++y)
        if (std::memcmp(pixelAt(a, fa.x, fa.y + y), pixelAt(b, fb.x, fb.y + y), static_cast<std::size_t>(fa.width) * 4))
            return false;
    return true;
}

/// What is wrong with the placed frames of a drawn atlas: every frame inside the picture, no two
/// places overlapping or touching (a pixel at least between them), every pixel outside them
/// transparent.
std::vector<std::string> layoutFaults(const std::vector<dc::AtlasFrame>& frames, const dc::AtlasImage& atlas) {
    std::vector<std::string> faults;
    // Owner of each pixel: the index + 1 of the first frame of a place, 0 for none.
    std::vector<int> owner(static_cast<std::size_t>(atlas.width) * atlas.height, 0);
    std::map<std::tuple<int, int, int, int>, std::size_t> places;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const dc::PlacedFrame& at = atlas.frames[i];
        if (at.name != frames[i].name || at.width != frames[i].width || at.height != frames[i].height)
            faults.push_back(frames[i].name + ": placed under another name or size");
        if (!places.emplace(std::make_tuple(at.x, at.y, at.width, at.height), i).second) continue;  // shared
        if (at.x < 0 || at.y < 0 || at.x + at.width > atlas.width || at.y + at.height > atlas.height) {
            faults.push_back(frames[i].name + ": outside the picture");
            continue;
        }
        // The place and the pixel round it: nobody else's.
        for (int y = at.y - 1; y <= at.y + at.height; ++y)
            for (int x = at.x - 1; x <= at.x + at.width; ++x) {
                if (x < 0 || y < 0 || x >= atlas.width || y >= atlas.height) continue;
                int& cell = owner[static_cast<std::size_t>(y) * atlas.width + x];
                const bool gap = x < at.x || y < at.y || x >= at.x + at.width || y >= at.y + at.height;
                if (cell > 0 && cell != static_cast<int>(i) + 1) {
                    faults.push_back(frames[i].name + " touches " + frames[static_cast<std::size_t>(cell) - 1].name);
                    y = at.y + at.height + 1;
                    break;
                }
                if (!gap) cell = static_cast<int>(i) + 1;
            }
    }
    for (int y = 0; y < atlas.height && faults.size() < 20; ++y)
        for (int x = 0; x < atlas.width; ++x) {
            if (owner[static_cast<std::size_t>(y) * atlas.width + x] != 0) continue;
            const unsigned char* p = pixelAt(atlas, x, y);
            if (p[0] || p[1] || p[2] || p[3]) {
                faults.push_back("a pixel outside every frame is drawn at " + std::to_string(x) + "," +
                                 std::to_string(y));
                break;
            }
        }
    return faults;
}

struct InstalledAtlases {
    std::vector<dc::AtlasFrame> frames;
    dc::AtlasImage inOrder, tight;
};

/// The installed GUI atlas's frames drawn both ways, once per process.
const InstalledAtlases& installed() {
    static const InstalledAtlases drawn = [] {
        InstalledAtlases a;
        a.frames = dc::installedGuiAtlasFrames();
        a.inOrder = dc::drawAtlas(a.frames);
        a.tight = dc::drawAtlas(a.frames, 1024, dc::AtlasPacking::Tight);
        return a;
    }();
    return drawn;
}

TEST(AtlasPacking, TightPackingShowsEveryInstalledFrameAsInListOrderInLessSpace) {
    const InstalledAtlases& a = installed();
    ASSERT_EQ(a.tight.frames.size(), a.frames.size());
    ASSERT_EQ(a.inOrder.frames.size(), a.frames.size());
    EXPECT_LE(a.tight.width, 1024);
    int differing = 0;
    for (std::size_t i = 0; i < a.frames.size(); ++i)
        if (!samePixels(a.inOrder, a.inOrder.frames[i], a.tight, a.tight.frames[i]) && ++differing <= 10)
            ADD_FAILURE() << a.frames[i].name << " shows other pixels packed tight";
    EXPECT_EQ(differing, 0);
    EXPECT_LT(static_cast<long>(a.tight.width) * a.tight.height, static_cast<long>(a.inOrder.width) * a.inOrder.height);
    for (const std::string& fault : layoutFaults(a.frames, a.tight)) ADD_FAILURE() << fault;
}

TEST(AtlasPacking, FramesShareAPlaceOnlyWithFramesOfTheSamePixels) {
    const InstalledAtlases& a = installed();
    std::map<std::tuple<int, int>, std::vector<std::size_t>> byPlace;
    for (std::size_t i = 0; i < a.frames.size(); ++i)
        byPlace[{a.tight.frames[i].x, a.tight.frames[i].y}].push_back(i);
    std::size_t shared = 0;
    for (const auto& [place, indices] : byPlace) {
        shared += indices.size() - 1;
        for (std::size_t k = 1; k < indices.size(); ++k) {
            const dc::AtlasFrame& first = a.frames[indices[0]];
            const dc::AtlasFrame& other = a.frames[indices[k]];
            // Same pixels in list order, at places of their own.
            EXPECT_TRUE(samePixels(a.inOrder, a.inOrder.frames[indices[0]], a.inOrder, a.inOrder.frames[indices[k]]))
                << first.name << " and " << other.name;
        }
    }
    // The installed atlas has such frames: the same corner of a face four times, the placeholders
    // of the empty slots, the red ribbon and its top.
    EXPECT_GT(shared, 0u);
    const auto placeOf = [&](const std::string& name) {
        for (const dc::PlacedFrame& f : a.tight.frames)
            if (f.name == name) return std::make_tuple(f.x, f.y);
        ADD_FAILURE() << "no frame " << name;
        return std::make_tuple(-1, -1);
    };
    EXPECT_EQ(placeOf("static/data/gui/fight/ribbonRed.png"), placeOf("static/data/gui/fight/ribbonRed_top.png"));
    // Halves of one size but of other colours keep places of their own.
    EXPECT_NE(placeOf("static/data/gui/login/logo_sadar_selected.png"),
              placeOf("static/data/gui/login/logo_sadar_unselected.png"));
}

TEST(AtlasPacking, SmallSetsPackWithinTheWidthAndApart) {
    const dc::AtlasColour red{200, 0, 0}, blue{0, 0, 200}, green{0, 200, 0};
    const dc::AtlasFrame halves{"halves.png", 6, 4, red, blue};
    const dc::AtlasFrame wide{"wide.png", 31, 2, green, green};
    dc::AtlasFrame disc{"disc.png", 9, 9, green, green};
    disc.disc = true;
    struct Case {
        const char* what;
        std::vector<dc::AtlasFrame> frames;
        int maxWidth;
    };
    const Case cases[] = {
        {"one frame as wide as the atlas", {{"full.png", 32, 3, red, red}}, 32},
        {"a frame a pixel narrower than the atlas", {wide, {"a.png", 4, 4, red, red}, {"b.png", 1, 9, red, red}}, 32},
        {"tall and small frames mixed",
         {{"a.png", 5, 20, red, red}, {"b.png", 3, 3, blue, blue}, {"c.png", 12, 7, red, blue}, disc, halves,
          {"d.png", 3, 3, blue, blue}, {"e.png", 14, 2, green, red}},
         24},
        {"frames drawn alike under other names", {{"x.png", 4, 4, red, red}, {"y.png", 4, 4, red, red}, halves, halves}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const dc::AtlasImage inOrder = dc::drawAtlas(c.frames, c.maxWidth);
        for (const dc::AtlasPacking packing : {dc::AtlasPacking::InOrder, dc::AtlasPacking::Tight}) {
            SCOPED_TRACE(packing == dc::AtlasPacking::Tight ? "tight" : "in order");
            const dc::AtlasImage atlas = dc::drawAtlas(c.frames, c.maxWidth, packing);
            ASSERT_EQ(atlas.frames.size(), c.frames.size());
            EXPECT_LE(atlas.width, c.maxWidth);
            for (const std::string& fault : layoutFaults(c.frames, atlas)) ADD_FAILURE() << fault;
            for (std::size_t i = 0; i < c.frames.size(); ++i)
                EXPECT_TRUE(samePixels(inOrder, inOrder.frames[i], atlas, atlas.frames[i])) << c.frames[i].name;
        }
    }
    const dc::AtlasImage shared =
        dc::drawAtlas({{"x.png", 4, 4, red, red}, {"y.png", 4, 4, red, red}}, 16, dc::AtlasPacking::Tight);
    EXPECT_EQ(shared.frames[0].x, shared.frames[1].x);
    EXPECT_EQ(shared.frames[0].y, shared.frames[1].y);
    EXPECT_EQ(shared.width * shared.height, 16);

    // A frame wider than the atlas has no place.
    EXPECT_THROW(dc::drawAtlas({wide}, 30, dc::AtlasPacking::Tight), std::runtime_error);
}

}  // namespace
}  // namespace qm::test
