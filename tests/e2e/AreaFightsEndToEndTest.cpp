// The location fights dialog against the development server: opened as the top panel's button
// opens it, it asks the double for the location's fights, turns its spinner until the answer and
// lists the four fights with their icons; a filter click counts anew and stores all three filters,
// which a new sign-in brings back; joining the fight against monsters sends "attack", the dialog
// closes and the player fights that fight's monsters on the fight screen. The drawn dialog is saved
// as a PNG picture beside the test log.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCImage.h"
#include "game/account/CrossShard.h"
#include "game/script/ScriptClient.h"
#include "gui/DefaultStyles.h"
#include "gui/GUILabel.h"
#include "modules/location/AreaBattlesProvider.h"
#include "gui/widgets/GUISimpleGear.h"
#include "modules/location/GUIAreaFightsDialog.h"
#include "modules/location/GUIFightListItem.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/account/LoginRecords.h"
#include "tests/e2e/EndToEndGLFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace area_fights_e2e {
namespace {

class AreaFightsEndToEnd : public EndToEndOnScreen {
protected:
    AreaFightsEndToEnd() : EndToEndOnScreen("fights") {}

    std::shared_ptr<GUIAreaFightsDialog> dialog() const {
        auto gui = World::getInstance()->getMainGUI();
        return gui ? std::dynamic_pointer_cast<GUIAreaFightsDialog>(
                         gui->findChildByName("areaFightsDialog", true, false))
                   : nullptr;
    }
    /// What the top panel's location-fights button does.
    void openDialog() {
        Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("areaFightsDialog")}});
        tick();
    }
    std::vector<std::shared_ptr<GUIFightListItem>> rows() const {
        std::vector<std::shared_ptr<GUIFightListItem>> out;
        auto d = dialog();
        if (!d) return out;
        auto provider = d->getProvider();
        for (int i = 0; i < provider->getCount(); ++i)
            if (auto row = std::dynamic_pointer_cast<GUIFightListItem>(provider->getItem(i)))
                out.push_back(row);
        return out;
    }
    void click(GUIWidget& target, GUIWidget* sender) {
        target.onWidgetEvent(sender, 0, GUIWidget::kUiClicked, UiEventPoint{});
        tick();
    }
    void shoot(const std::string& name) {
        auto rt = cocos2d::CCRenderTexture::create("", kWidth, kHeight, false);
        ASSERT_TRUE(rt);
        World::getInstance()->getMainGUI()->renderContentTo(rt, cocos2d::CCRect(0.f, 0.f, kWidth, kHeight));
        auto image = std::make_shared<cocos2d::CCImage>();
        ASSERT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
        EXPECT_TRUE(savePicture("area_fights_" + name + ".png", *image));
    }
    /// Signs in again after a restart of the world, as a returning player.
    void signInAgain(const std::string& email, const std::string& password) {
        World* world = World::getInstance();
        const int uid = world->getUserVO()->getId();
        world->restart();
        ASSERT_TRUE(framesUntil([this] {
            const std::vector<int> all = states();
            return std::count(all.begin(), all.end(), 2) >= 2;
        }));
        bool directory = false;
        CrossShard::getInstance()->load([&directory] { directory = true; });
        ASSERT_TRUE(framesUntil([&directory] { return directory; }));
        ScriptClient* script = ScriptClient::getInstance();
        script->loginWithEmail(email, password);
        ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountLogin) == 2; }));
        auto login = lastRecord<Varnok::Login::Event::ActionLogin>(BusEvent::kAccountLogin);
        ASSERT_TRUE(login && login->m_fields.getBool(Varnok::Login::Event::ActionLogin::kStatus));
        script->enter(login->m_cookieSet, uid, "local");
        ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountEnter) == 2; }));
        const std::size_t reloads = bus.count(BusEvent::kUserStateReloaded);
        world->startGameLoading();
        ASSERT_TRUE(framesUntil([&] { return bus.count(BusEvent::kUserStateReloaded) > reloads; }))
            << testing::PrintToString(server.lines());
    }

};

TEST_F(AreaFightsEndToEnd, TheLocationsFightsAreListedFilteredKeptAndJoined) {
    enterAsNewPlayer("fighter@example.org", "secret-pass-5", "Ратник");
    if (HasFatalFailure()) return;
    for (int i = 0; i < 10; ++i) tick();

    // 1. The dialog opens, asks once, spins until the answer, then lists the four fights.
    openDialog();
    auto d = dialog();
    ASSERT_TRUE(d && d->isOpen());
    EXPECT_TRUE(d->getSpinner()->isOpen() || countLines("cmd fightList") > 0);
    ASSERT_TRUE(ticksUntil([&] { return countLines("cmd fightList") == 1 && !d->getSpinner()->isOpen(); }))
        << testing::PrintToString(server.lines());
    ASSERT_EQ(rows().size(), 4u);
    for (const auto& row : rows()) EXPECT_FALSE(row->getIconPath().empty());
    for (int i = 0; i < 20; ++i) tick();
    shoot("1_listed");

    // 2. The count; unchecking the fights between players leaves three and stores the filters.
    EXPECT_EQ(d->getCountLabel()->getStoredText(), "Сражений на локации с учётом фильтра: 4");
    const std::size_t storedSettings = countLines("key fightlistSettings");
    click(*d, d->getPvpBox().get());
    EXPECT_EQ(d->getCountLabel()->getStoredText(), "Сражений на локации с учётом фильтра: 3");
    const std::size_t storesBefore = storedSettings;
    ASSERT_TRUE(ticksUntil([&] { return countLines("key fightlistSettings") >= storesBefore + 3; }))
        << testing::PrintToString(server.lines());
    for (int i = 0; i < 10; ++i) tick();
    EXPECT_EQ(countLines("key fightlistSettings"), storesBefore + 3);
    shoot("2_filtered");
    d->close();

    // 3. A new sign-in brings the stored filters back.
    signInAgain("fighter@example.org", "secret-pass-5");
    if (HasFatalFailure()) return;
    for (int i = 0; i < 10; ++i) tick();
    openDialog();
    d = dialog();
    ASSERT_TRUE(d && d->isOpen());
    ASSERT_TRUE(ticksUntil([&] { return countLines("cmd fightList") == 2 && !d->getSpinner()->isOpen(); }));
    EXPECT_TRUE(d->getPveBox()->isChecked());
    EXPECT_FALSE(d->getPvpBox()->isChecked());
    EXPECT_TRUE(d->getClosedBox()->isChecked());
    EXPECT_EQ(rows().size(), 3u);

    // 4. Joining the fight against monsters: "attack" with team 0; the double puts the player into
    // that fight against its monsters, the dialog closes and the fight screen shows it.
    std::shared_ptr<GUIFightListItem> hunt;
    for (const auto& row : rows())
        if (row->getRecord().getString(AreaBattlesProvider::kId) == "2") hunt = row;
    ASSERT_TRUE(hunt && hunt->getJoinButton());
    const std::size_t alertsBefore = alerts.size();
    click(*hunt, hunt->getJoinButton().get());
    ASSERT_TRUE(ticksUntil([&] { return countLines("cmd attack") == 1 && countLines("joins listed 2") == 1; }))
        << testing::PrintToString(server.lines());
    EXPECT_FALSE(d->isOpen());
    FightModel* fight = FightModel::getInstance();
    ASSERT_TRUE(ticksUntil([&] { return fight->isInProgress() && World::getInstance()->getMainGUI()->isInFight(); }))
        << testing::PrintToString(server.lines());
    EXPECT_EQ(fight->getTeam(), devcontent::kPlayerTeam);
    ASSERT_TRUE(fight->getMyOpponent());
    EXPECT_NE(fight->getMyOpponent()->isBot(), 0);
    EXPECT_EQ(alerts.size(), alertsBefore);
    for (int i = 0; i < 20; ++i) tick();
    shoot("3_joined");

    // 5. No refusal.
    for (const std::string& line : server.lines()) {
        EXPECT_EQ(line.find(" error"), std::string::npos) << line;
        EXPECT_EQ(line.find("fault"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace area_fights_e2e
}  // namespace qm::test
