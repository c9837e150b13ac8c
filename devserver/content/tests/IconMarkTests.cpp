// The icons a player tells apart by their shape: within each strip of the installed GUI atlas (the
// main menu's column, the cells' and the item card's buttons, the tabs, the stances, the fight
// buttons, the user menu, the location links' direction arrows) two icons of different marks (or
// of one mark turned another way) differ in the pixels their marks cover, not only in their
// colour; every served item icon of the starting world carries a mark, the weapon's, the
// armour's and the helmet's of different shapes; and so does every gift's and gift type's picture,
// every battle queue's and every battle-master award item's.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/PlatformFiles.h"
#include "devserver/content/AtlasFrames.h"
#include "devserver/content/FighterBodies.h"
#include "devserver/content/GiftFacts.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/content/QueueFacts.h"

namespace qm::test {
namespace {

namespace dc = qm::devcontent;

/// A frame's ink: the pixels of the mark's own colour (its outline and the plate around it left out).
struct Ink {
    int width = 0, height = 0;
    std::vector<bool> mask;
    int count() const {
        int n = 0;
        for (bool b : mask) n += b;
        return n;
    }
};

bool near(const unsigned char* px, unsigned char r, unsigned char g, unsigned char b) {
    return std::abs(px[0] - r) + std::abs(px[1] - g) + std::abs(px[2] - b) < 60;
}

/// How many pixels one ink covers and the other does not.
int difference(const Ink& a, const Ink& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.mask.size() && i < b.mask.size(); ++i) n += a.mask[i] != b.mask[i];
    return n;
}

struct MarkedAtlas {
    std::map<std::string, dc::AtlasFrame> frames;
    std::map<std::string, Ink> inks;
};

const MarkedAtlas& markedAtlas() {
    static const MarkedAtlas drawn = [] {
        MarkedAtlas m;
        const std::vector<dc::AtlasFrame> frames = dc::installedGuiAtlasFrames();
        const dc::AtlasImage atlas = dc::drawAtlas(frames);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const dc::AtlasFrame& f = frames[i];
            const dc::PlacedFrame& at = atlas.frames[i];
            if (f.mark == dc::IconShape::None) continue;
            m.frames[f.name] = f;
            Ink ink{at.width, at.height, std::vector<bool>(static_cast<std::size_t>(at.width) * at.height)};
            for (int y = 0; y < at.height; ++y)
                for (int x = 0; x < at.width; ++x) {
                    const unsigned char* px =
                        &atlas.rgba[(static_cast<std::size_t>(at.y + y) * atlas.width + at.x + x) * 4];
                    const dc::IconInk c = dc::inkOn(f.left.r, f.left.g, f.left.b);
                    ink.mask[static_cast<std::size_t>(y) * at.width + x] = near(px, c.r, c.g, c.b);
                }
            m.inks[f.name] = ink;
        }
        return m;
    }();
    return drawn;
}

TEST(IconMarks, TheIconsOfEachStripDifferByTheirMarksPixels) {
    const MarkedAtlas& atlas = markedAtlas();
    for (const std::vector<std::string>& strip : dc::markedIconStrips()) {
        for (const std::string& name : strip) {
            ASSERT_EQ(atlas.inks.count(name), 1u) << name << " is not a marked frame of the atlas";
            const Ink& ink = atlas.inks.at(name);
            // The mark stands out of its plate: a sixteenth of the frame at least, never all of it.
            EXPECT_GE(ink.count() * 16, ink.width * ink.height) << name;
            EXPECT_LT(ink.count(), ink.width * ink.height) << name;
        }
        for (std::size_t i = 0; i < strip.size(); ++i)
            for (std::size_t j = i + 1; j < strip.size(); ++j) {
                const std::string& a = strip[i];
                const std::string& b = strip[j];
                const dc::AtlasFrame& fa = atlas.frames.at(a);
                const dc::AtlasFrame& fb = atlas.frames.at(b);
                if (fa.mark == fb.mark && fa.markTurn == fb.markTurn) continue;  // one button's states
                const Ink& ia = atlas.inks.at(a);
                if (ia.width != atlas.inks.at(b).width || ia.height != atlas.inks.at(b).height) continue;
                // Apart by a twentieth of the frame: their shapes, whatever their colours.
                EXPECT_GE(difference(ia, atlas.inks.at(b)) * 20, ia.width * ia.height) << a << " ~ " << b;
            }
    }
}

TEST(IconMarks, TheMarksInkReadsOnItsPlate) {
    // Light plates take dark ink and dark plates light ink: the mark's centre colour is far from the
    // plate's in luminance.
    for (const auto& [name, f] : markedAtlas().frames) {
        const dc::IconInk ink = dc::inkOn(f.left.r, f.left.g, f.left.b);
        EXPECT_GE(dc::contrastRatio({ink.r, ink.g, ink.b}, f.left), 3.0) << name;
    }
}

/// A served PNG, read as RGBA; empty when it cannot be read.
std::vector<unsigned char> readPng(const std::string& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return rgba;
}

/// The ink of a served icon (a path of the content folder).
Ink servedInk(const std::string& served) {
    const std::string path = Platform::getExecutableFolder() + "/devserver/content/" + served;
    Ink ink;
    const std::vector<unsigned char> rgba = readPng(path, ink.width, ink.height);
    EXPECT_FALSE(rgba.empty()) << path;
    if (rgba.empty()) return ink;
    // The plate's colour (inside the frame, outside the mark's square) and the ink that reads on it.
    const unsigned char* plate = &rgba[(static_cast<std::size_t>(5) * ink.width + 5) * 4];
    const dc::IconInk c = dc::inkOn(plate[0], plate[1], plate[2]);
    ink.mask.resize(static_cast<std::size_t>(ink.width) * ink.height);
    for (std::size_t i = 0; i < ink.mask.size(); ++i) ink.mask[i] = near(&rgba[i * 4], c.r, c.g, c.b);
    // The frame's border is not the mark.
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x)
            if (x < 4 || y < 4 || x >= ink.width - 4 || y >= ink.height - 4)
                ink.mask[static_cast<std::size_t>(y) * ink.width + x] = false;
    return ink;
}

Ink servedItemInk(int tplId) {
    return servedInk("files/items/" + std::to_string(tplId) + ".png");
}

TEST(IconMarks, TheStartingWorldsItemIconsCarryMarksOfTheirKinds) {
    std::map<int, Ink> bySlot;
    for (int id = 1; id <= dc::kGeneratedItemTpls; ++id) {
        const Ink ink = servedItemInk(id);
        if (ink.mask.empty()) continue;
        EXPECT_GE(ink.count() * 20, ink.width * ink.height) << "item " << id << " has no mark";
        const int slot = dc::kItems[id - 1].slot;
        if (slot != 0 && bySlot.count(slot) == 0) bySlot.emplace(slot, ink);
    }
    // A weapon, a body armour and a helmet: three slots, three shapes.
    ASSERT_EQ(bySlot.size(), 3u);
    for (auto a = bySlot.begin(); a != bySlot.end(); ++a)
        for (auto b = std::next(a); b != bySlot.end(); ++b)
            EXPECT_GE(difference(a->second, b->second) * 10, a->second.width * a->second.height)
                << "slots " << a->first << " and " << b->first;
}

// The gifts tab and the gifts window show the gifts' and the gift types' pictures, the arena the
// battle queues' thumbnails and pictures and the battle-master awards' items: each carries a
// mark, and the two gifts a new character holds show different shapes.
TEST(IconMarks, GiftQueueAndAwardPicturesCarryMarks) {
    std::vector<std::pair<std::string, Ink>> inks;
    for (const dc::GiftTplFact& gift : dc::kGiftTpls) inks.emplace_back(gift.title, servedInk(dc::giftPicturePath(gift.id)));
    for (const dc::GiftTypeFact& type : dc::kGiftTypes)
        inks.emplace_back(type.title, servedInk(dc::giftTypePicturePath(type.id)));
    for (const dc::QueueFacts& queue : dc::kQueues) {
        inks.emplace_back(std::string(queue.title) + " (thumbnail)", servedInk(dc::queueThumbnailPath(queue.tplId)));
        inks.emplace_back(queue.title, servedInk(dc::queueImagePath(queue.tplId)));
    }
    for (const dc::BattleRatingItemFacts& item : dc::kBattleRatingItems) inks.emplace_back(item.title, servedItemInk(item.id));
    for (const dc::ArrowItemFacts& arrow : dc::kArrowItems) inks.emplace_back(arrow.title, servedItemInk(arrow.id));
    for (const auto& [title, ink] : inks) {
        ASSERT_FALSE(ink.mask.empty()) << title;
        EXPECT_GE(ink.count() * 20, ink.width * ink.height) << title << " has no mark";
    }
    const Ink amulet = servedInk(dc::giftPicturePath(dc::kStartGiftTplId));
    const Ink keepsake = servedInk(dc::giftPicturePath(dc::kStartGifts[dc::kStartGiftCount - 1].tplId));
    EXPECT_GE(difference(amulet, keepsake) * 10, amulet.width * amulet.height);
}

}  // namespace
}  // namespace qm::test
