#pragma once
// The location tests' fixture: a GL context with the test atlas, the static store filled by the
// test (emptied again afterwards), the server clock at a time the test sets, and map objects of
// every list that draw a solid quad and hit by their rectangle.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/utils/Hooks.h"
#include "base/CCData.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFPlayer.h"
#include "engine/director/tests/DirectorTestContext.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "modules/location/AreaMap.h"
#include "modules/location/BotObject2.h"
#include "modules/location/GUIAreaButton.h"
#include "modules/location/MapObject.h"
#include "modules/location/RazmapObject2.h"
#include "modules/location/SwfObject2.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/TestAtlas.h"
#include "tests/support/world/StaticStoreFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {

/// The movie's bytes registered under the URL in the animations manager, prepared; null when
/// they hold no movie.
inline std::shared_ptr<TSWFDefinition> defineMovie(TAnimationsManager& manager,
                                                   const std::vector<std::uint8_t>& bytes,
                                                   const std::string& url) {
    auto definition = manager.getDefinition(cocos2d::CCData::createWithCopy(bytes.data(), bytes.size()), url);
    if (definition) definition->prepare();
    return definition;
}

class LocationTest : public DirectorTestContext, protected StoredTables {
protected:
    void SetUp() override {
        DirectorTestContext::SetUp();
        loadTestAtlas();
        Utils::setServerTimeFunction([this] { return now; });
        world->getUserVO()->getData().m_areaId = kPlayerArea;
    }

    /// For a fixture that makes a main screen with its windows per case, before its world pass:
    /// the costly windows that no location case opens, reads or feeds are carried from case to
    /// case (KeptWorldWindows); stopKeepingWindows once the screen has gone.
    static void keepUnusedWindows(const std::string& key) {
        KeptWorldWindows::start(
            key,
            {"GUIMap", "GUIAreaItemsWindow", "GUIAreaFightsDialog", "Modules::Statue::Window",
             "GUIMinerWindow", "GUIStore", "Gui::Professions::Window", "GUIBagBoostWindow",
             "GUIFarmSeedWindow", "Modules::Collections::Window", "GUISeaDock", "GUIProfAlt",
             "Gui::Reputations::Window", "GUIMiniGameWindow", "GUIChest", "GUITeleportDialog",
             "GUITeleportItemBuyDialog", "GUIAreaLinkConfirmWindow", "GUIAreaLinkDialog"},
            {"GUIPersWindow", "GUIFightWidgets", "GUIGiftsWindow", "GUIPartyLootDialog",
             "GUILootDistribution"});
    }
    static void stopKeepingWindows(const std::string& key) { KeptWorldWindows::stop(key); }

    void TearDown() override {
        resetStoredTables();
        world->getUserVO()->getData().m_areaId = 0;
        world->setMainGUI(nullptr);
        Utils::setServerTimeFunction(nullptr);
        DirectorTestContext::TearDown();
    }

    /// Area links (id, from, to, description) with their titles "link <id>".
    void storeLinks(std::initializer_list<std::tuple<int, int, int, std::string>> rows) {
        AmfLongMap<AreaLink> links;
        for (const auto& row : rows) {
            const int id = std::get<0>(row);
            links[id] = AreaLink(object({{"id", id},
                                         {"fromId", std::get<1>(row)},
                                         {"toId", std::get<2>(row)},
                                         {"title", "link " + std::to_string(id)},
                                         {"clientData", std::get<3>(row)}}));
        }
        store(&World::setAreaLinks, std::move(links));
    }

    static constexpr int kPlayerArea = 7;
    double now = 1000.0;
    World* const world = World::getInstance();
};

/// A map object of the class Base that draws a solid quad of its size at its position and hits
/// inside that rectangle.
template <class Base>
class Solid : public Base {
public:
    template <class... Args>
    Solid(cocos2d::ccColor3B colour, int width, int height, Args&&... args)
        : Base(std::forward<Args>(args)...), m_colour(colour), m_width(width), m_height(height) {}

    void draw() override {
        cocos2d::setDrawColor4B(m_colour.r, m_colour.g, m_colour.b, 255);
        cocos2d::drawSolidRect(0.f, 0.f, static_cast<float>(m_width), static_cast<float>(m_height));
    }
    bool hitTest(const cocos2d::CCPoint& p) override {
        const cocos2d::CCPoint& at = this->getPosition();
        return p.x >= at.x && p.x < at.x + m_width && p.y >= at.y && p.y < at.y + m_height;
    }
    /// A clip that takes the tint (no movie).
    void giveClip() { this->m_clip = std::make_shared<TSWFPlayer>(nullptr, std::string()); }
    std::vector<float> clipColour() const {
        const float* c = this->m_clip->getColor();
        return {c[0], c[1], c[2], c[3]};
    }

private:
    cocos2d::ccColor3B m_colour;
    int m_width;
    int m_height;
};

template <class Base, class... Args>
std::shared_ptr<Solid<Base>> solid(cocos2d::ccColor3B colour, int x, int y, int w, int h, Args&&... args) {
    auto object = std::make_shared<Solid<Base>>(colour, w, h, std::forward<Args>(args)...);
    object->setPosition(cocos2d::CCPoint(static_cast<float>(x), static_cast<float>(y)));
    return object;
}

}  // namespace qm::test
