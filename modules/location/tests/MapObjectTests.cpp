// The map object base: the description keys, setting up from a link, the hover tooltip, the
// action icon's precedence, removal after the effect video, and the player's area.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/fighters/VideoSprite.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/textures/CCImage.h"
#include "gui/GUISprite.h"
#include "gui/tooltips/GUIAltManager.h"
#include "modules/location/tests/LocationTestSupport.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/MainGUI.h"

namespace qm::test {
namespace {

using Colour = std::vector<float>;

// Packed into a vector so that the four channels can be compared by index with a table row.
Colour tint(const MapObject& object) {
    const MapObjectColour& c = object.getTintColour();
    return {c.r, c.g, c.b, c.a};
}

/// Whether the pointer's icon shows the follow icon of that name.
bool showsIcon(const ActionPointer& pointer, const std::string& name) {
    // The icon is recognised by its rectangle in the atlas, not by a stored name. A frame that is
    // missing from the cache gives false, so a misspelt name fails the expectation instead of
    // crashing the test.
    auto frame = cocos2d::CCSpriteFrameCache::getInstance()->getSpriteFrame("static/data/gui/follow/" + name +
                                                                            "ActionIcon.png");
    auto sprite = pointer.getIcon()->getSprite();
    return frame && sprite && sprite->getTextureRect().equals(frame->getRect());
}

class MapObjectTest : public LocationTest {};

TEST_F(MapObjectTest, DescriptionKeysOfEveryObject) {
    struct Row {
        std::string description;
        Colour tint;
        float iconX, iconY;
        int layer;
    };
    const Colour white{1.f, 1.f, 1.f, 1.f};
    // A colour counts when it is "#" and six hex digits in either case: 80 hex is 128, so green
    // becomes 128/255, and alpha becomes 0.7. Anything else leaves the tint white. iconY is stored
    // negated, so 30 in the description becomes -30, while iconX keeps its sign.
    const Row rows[] = {
        {"ghost: #FF8000", {1.f, 128 / 255.f, 0.f, 0.7f}, 0, 0, 0},
        {"ghost:  #ff8000 ", {1.f, 128 / 255.f, 0.f, 0.7f}, 0, 0, 0},
        {"ghost: red", white, 0, 0, 0},
        {"ghost: #F80", white, 0, 0, 0},
        {"ghost: #GG8000", white, 0, 0, 0},
        {"iconY: 30, iconX: -5", white, -5, -30, 0},
        {"iconY: ", white, 0, 0, 0},
        {"sub: 2", white, 0, 0, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.description);
        // A fresh object for each row, because configure() does not reset every field and an
        // earlier row would show through.
        auto object = std::make_shared<MapObject>(MapObject::kSwf, nullptr);
        object->configure(row.description);
        const Colour got = tint(*object);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], row.tint[i], 1e-4) << i;
        EXPECT_EQ(object->getIconOffset().x, row.iconX);
        EXPECT_EQ(object->getIconOffset().y, row.iconY);
        EXPECT_EQ(object->getLayer(), row.layer);
    }

    auto object = std::make_shared<MapObject>(MapObject::kSwf, nullptr);
    object->configure("module: bag, animSpeed: 1.5, sub: 3");
    EXPECT_EQ(object->getModuleName(), "bag");
    EXPECT_DOUBLE_EQ(object->getAnimationSpeed(), 1.5);
    // A second description without these keys tells the fields that are reset from those that are
    // kept.
    object->configure("x: 1");
    EXPECT_EQ(object->getModuleName(), "") << "the module name is cleared first";
    EXPECT_DOUBLE_EQ(object->getAnimationSpeed(), 1.5) << "other fields keep their values";
    EXPECT_EQ(object->getLayer(), 3);
}

TEST_F(MapObjectTest, SetUpFromItsLink) {
    // Link 3 names NPC 5, which shows a ring, and link 4 names NPC 6, which does not. The ring
    // therefore depends on the NPC behind the link, and the tooltip text is the link's title.
    AmfLongMap<Npc> npcs;
    npcs[5] = Npc(object({{"id", 5}, {"showRing", true}}));
    npcs[6] = Npc(object({{"id", 6}, {"showRing", false}}));
    store(&World::setNpcs, std::move(npcs));
    AmfLongMap<AreaLink> links;
    links[3] = AreaLink(object({{"id", 3}, {"order", 4}, {"npcId", 5}, {"title", "Кузница"}}));
    links[4] = AreaLink(object({{"id", 4}, {"npcId", 6}}));
    store(&World::setAreaLinks, std::move(links));

    auto smith = std::make_shared<MapObject>(MapObject::kSwf, nullptr);
    EXPECT_TRUE(smith->initFromLink(3, "module: craft"));
    EXPECT_EQ(smith->getLinkId(), 3);
    EXPECT_EQ(smith->getLinkOrder(), 4);
    EXPECT_EQ(smith->getModuleName(), "craft");
    ASSERT_NE(smith->getRing(), nullptr);
    // A ring sprite could exist without a picture; a width above 0 proves that its frame was
    // found.
    EXPECT_GT(smith->getRing()->getWidth(), 0) << "the ring image is in the atlas";
    EXPECT_TRUE(smith->hasTooltip());
    EXPECT_EQ(boost::any_cast<std::string>(smith->getTooltipParams().at("type")), "text");
    EXPECT_EQ(boost::any_cast<std::string>(smith->getTooltipParams().at("text")), "Кузница");

    auto plain = std::make_shared<MapObject>(MapObject::kSwf, nullptr);
    EXPECT_TRUE(plain->initFromLink(4, ""));
    EXPECT_EQ(plain->getRing(), nullptr);

    // Link 99 is not stored. Setting up still succeeds, keeps the id and reads the description, so
    // callers cannot use the return value to detect a missing link.
    auto missing = std::make_shared<MapObject>(MapObject::kSwf, nullptr);
    EXPECT_TRUE(missing->initFromLink(99, "sub: 1"));
    EXPECT_EQ(missing->getLinkId(), 99);
    EXPECT_FALSE(missing->hasTooltip());
    EXPECT_EQ(missing->getLayer(), 1);
}

TEST_F(MapObjectTest, TooltipAfterHalfASecondOfHoverUntilTheHoverEnds) {
    auto gui = MainGUI::create();
    gui->refreshHud();
    ASSERT_NE(gui->getAltManager(), nullptr);
    // The object is never handed the tooltip manager, so the GUI has to be set on the world before
    // the first hover update.
    world->setMainGUI(gui);
    const auto alt = gui->getAltManager();

    auto object = std::make_shared<MapObject>(MapObject::kSwf, nullptr);
    object->setTooltipText("Кузница");
    object->setHovered(true);
    // The updates add up: 0.4 s is still below the half second, and the next 0.2 s brings the
    // hover to 0.6 s.
    object->update(0.4f);
    EXPECT_FALSE(object->isTooltipShown());
    EXPECT_EQ(alt->getAlt(), nullptr);

    object->update(0.2f);
    EXPECT_TRUE(object->isTooltipShown());
    ASSERT_NE(alt->getAlt(), nullptr);
    EXPECT_NE(object->getTooltipId(), 0);
    EXPECT_EQ(alt->getAltNumber(), object->getTooltipId());
    // The global counter reveals a tooltip that is made again, which the object's own state would
    // not show.
    const int shown = GUIAltManager::getAltCounter();
    object->update(1.f);
    EXPECT_EQ(GUIAltManager::getAltCounter(), shown) << "shown once";

    // Ending the hover is followed by an update before the tooltip is checked, since showing and
    // hiding are driven from update().
    object->setHovered(false);
    object->update(0.1f);
    EXPECT_FALSE(object->isTooltipShown());
    EXPECT_EQ(alt->getAlt(), nullptr);
    EXPECT_EQ(object->getTooltipId(), 0);

    object->setHovered(true);
    // If the earlier hover time had been kept, these 0.4 s would already pass the limit and show
    // the tooltip.
    object->update(0.4f);
    EXPECT_FALSE(object->isTooltipShown()) << "a new hover starts from 0";
    object->update(0.2f);
    EXPECT_TRUE(object->isTooltipShown());
    // This is the last owner, so the destructor runs here, while the tooltip is still on screen.
    object.reset();
    EXPECT_EQ(alt->getAlt(), nullptr) << "a destroyed object takes its tooltip along";
}

TEST_F(MapObjectTest, FollowThenStatusThenQuestIcon) {
    auto map = makeAreaMap();
    // A real map is needed here, because the icon becomes a child of the map while it has
    // something to show.
    auto object = std::make_shared<SwfObject2>(map.get());
    const auto& icon = object->getActionIcon();
    EXPECT_TRUE(icon->isLayoutIgnored());
    EXPECT_EQ(icon->getDirection(), 2);
    EXPECT_EQ(icon->getParent(), nullptr);

    // The three icons are set from the weakest to the strongest, so each new one must replace the
    // one on screen. They are then cleared from the strongest down, and each time the next one
    // must come back without being set again.
    object->setQuestIcon("mouse");
    EXPECT_TRUE(showsIcon(*icon, "mouse"));
    EXPECT_TRUE(icon->isAnimating());
    EXPECT_EQ(icon->getParent(), map.get()) << "the icon is a child widget of the map";
    object->setStatusIcon("talk");
    EXPECT_TRUE(showsIcon(*icon, "talk"));
    object->setFollowIcon("attack", 3.f, 4.f);
    EXPECT_TRUE(showsIcon(*icon, "attack"));
    EXPECT_TRUE(object->isTracked());
    // The vertical offset is stored negated, as iconY is in a description.
    EXPECT_EQ(object->getFollowIconOffset().y, -4.f);

    object->setFollowIcon("", 0.f, 0.f);
    EXPECT_TRUE(showsIcon(*icon, "talk"));
    EXPECT_FALSE(object->isTracked());
    object->setStatusIcon("");
    EXPECT_TRUE(showsIcon(*icon, "mouse"));
    // With all three names empty the icon stops animating and leaves the map, so an idle object
    // adds no child to it.
    object->setQuestIcon("");
    EXPECT_FALSE(icon->isAnimating());
    EXPECT_EQ(icon->getParent(), nullptr);
    EXPECT_EQ(map->getChildren().size(), 0u);

    object->setStatusIcon("talk");
    EXPECT_EQ(map->getChildren().size(), 1u) << "refreshing re-adds the icon once";
    // Setting the same name again goes through the refresh once more; the child count shows that
    // the icon is not added twice.
    object->setStatusIcon("talk");
    EXPECT_EQ(map->getChildren().size(), 1u);
    object.reset();
    EXPECT_EQ(map->getChildren().size(), 0u) << "a destroyed object detaches its icon";
}

TEST_F(MapObjectTest, HideCountShowsObjectAndIconOnlyAtZero) {
    auto object = std::make_shared<MapObject>(MapObject::kSwf, nullptr);
    // The count starts at 0 and does not go below it. A negative count would swallow the next
    // hide.
    object->lowerHideCount();
    EXPECT_EQ(object->getHideCount(), 0);
    EXPECT_TRUE(object->isVisible());
    EXPECT_TRUE(object->getActionIcon()->isVisible());
    object->setHovered(true);
    object->setVisible(false);
    EXPECT_FALSE(object->isHovered()) << "hiding clears the hover";
}

TEST_F(MapObjectTest, RemovalWaitsForTheEffectVideo) {
    // The archive's texture is cached already, so nothing is read.
    auto image = std::make_shared<cocos2d::CCImage>();
    // Two by two pixels of four bytes each make the 16 bytes; their content does not matter.
    unsigned char pixels[16] = {};
    ASSERT_TRUE(image->initWithImageData(pixels, 16, cocos2d::CCImage::RawRGBA, 2, 2));
    // The key has to be exactly the item's effect folder followed by the atlas name, or the sprite
    // would not find this texture in the cache.
    cocos2d::CCTextureCache::getInstance()->addUIImage(image, "fx/spark/atlas.pvr.ccz");
    AmfLongMap<ItemTpl> items;
    items[8] = ItemTpl(object({{"id", 8}, {"spellView2Desktop", "fx/spark"}}));
    store(&World::setItemTpls, std::move(items));

    auto object = std::make_shared<MapObject>(MapObject::kSwf, nullptr);
    object->playItemEffect(99);
    EXPECT_EQ(object->getEffectSprite(), nullptr) << "an unknown item plays nothing";
    object->playItemEffect(8);
    ASSERT_NE(object->getEffectSprite(), nullptr);
    EXPECT_EQ(object->getEffectSprite()->getTextureKey(), "fx/spark/atlas.pvr.ccz");
    EXPECT_TRUE(object->getEffectSprite()->isPlaying());

    // With a video playing, the removal is only noted. The object stays until an update finds the
    // playback stopped, and that update then clears the note and marks it removed.
    object->markRemoved();
    EXPECT_FALSE(object->isRemoved());
    EXPECT_TRUE(object->isRemoveAfterEffect());
    object->update(0.1f);
    EXPECT_FALSE(object->isRemoved());
    // Stopping the video by hand stands in for its natural end, so the test does not depend on the
    // length of the effect.
    object->getEffectSprite()->stopPlayback();
    object->update(0.1f);
    EXPECT_TRUE(object->isRemoved());
    EXPECT_FALSE(object->isRemoveAfterEffect());

    // Without an effect there is nothing to wait for, and the mark takes hold at once, with no
    // update.
    auto plain = std::make_shared<MapObject>(MapObject::kSwf, nullptr);
    plain->markRemoved();
    EXPECT_TRUE(plain->isRemoved());
}

TEST_F(MapObjectTest, OnThePlayersAreaByTheLinksStart) {
    // Link 2 has the player's area in its second area field and must still give false, which shows
    // that the link's first area decides.
    storeLinks({{1, kPlayerArea, 0, ""}, {2, kPlayerArea + 1, kPlayerArea, ""}});
    const auto at = [](int link) {
        auto object = std::make_shared<MapObject>(MapObject::kSwf, nullptr);
        object->initFromLink(link, "");
        return object->isOnPlayerArea();
    };
    EXPECT_TRUE(at(1));
    EXPECT_FALSE(at(2));
    EXPECT_TRUE(at(3)) << "a missing link counts as here";
}

}  // namespace
}  // namespace qm::test
