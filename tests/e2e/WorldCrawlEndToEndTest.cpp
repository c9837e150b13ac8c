// A crawl of the whole generated world through the client against the double, from the served
// tables alone: a new player walks every location its link buttons reach (a location, a monster
// or an object added to the content later is crawled as it is). On each it clicks every monster
// the location shows, reads its level on the location, on its panel and in the fight "Напасть"
// starts, and flees; then every NPC, sign, picture and button of a link that keeps the player on
// the location, and closes what opened. It fails by the names of the location and of what was
// clicked on a refused action, an alert, a click or button that sends and opens nothing, a panel
// that does not open, a placed monster the location never shows and a level that differs between
// two places.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "game/sender/CommandSender.h"
#include "modules/arena/GUIBotPanel.h"
#include "modules/fight_screen/GUIFightResults.h"
#include "modules/location/SwfObject2.h"
#include "modules/fight/model/FightModel.h"
#include "records/AreaLink.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "world/World.h"

namespace qm::test {
namespace world_crawl_e2e {
namespace {

namespace dc = qm::devcontent;

class WorldCrawl : public EndToEndOnLocation {
protected:
    WorldCrawl() : EndToEndOnLocation("world crawl", "crawl_") { stepsLimit = std::chrono::seconds(30); }

    bool m_killedAtOnce = false;
    std::shared_ptr<GUIBotPanel> botPanel() const { return window<GUIBotPanel>("GUIBotPanel"); }
    bool inFight() const { return gui() && gui()->getState() == MainGUI::kStateFight; }
    /// The served titles ("areas" field 25, "botTpls" field 1).
    static std::string areaName(int areaId) {
        const Area* a = World::getInstance()->getArea(areaId);
        return "«" + (a ? a->m_fields.getString(25) : std::string()) + "» (" + std::to_string(areaId) + ")";
    }
    static std::string tplTitle(int botTplId) {
        const BotTpl* tpl = World::getInstance()->getBotTpl(botTplId);
        return tpl ? tpl->m_fields.getString(1) : std::string();
    }
    static std::string botName(const BotObject2& b) {
        return "«" + tplTitle(b.getBotTplId()) + "» (" + std::to_string(b.getBotId()) + ")";
    }
    /// The level a panel's name line shows in its brackets; 0 without one.
    static int bracketLevel(const std::string& line) {
        const auto open = line.rfind('[');
        const auto close = line.rfind(']');
        if (open == std::string::npos || close == std::string::npos || close < open + 2) return 0;
        return std::atoi(line.substr(open + 1, close - open - 1).c_str());
    }
    /// The monsters the location shows (bots without a link: the NPCs stand on links).
    std::vector<std::shared_ptr<BotObject2>> monsters() const {
        std::vector<std::shared_ptr<BotObject2>> out;
        for (const auto& object : map()->getBots())
            if (auto b = std::dynamic_pointer_cast<BotObject2>(object);
                b && !b->isRemoved() && b->getLinkId() == 0 && b->getBotId() != 0)
                out.push_back(b);
        return out;
    }
    /// The game commands logged since the count, those the double refused among them.
    std::vector<std::string> refusedSince(std::size_t count) const {
        const std::vector<std::string> all = commands();
        std::vector<std::string> out;
        for (std::size_t i = count; i < all.size(); ++i)
            if (all[i].find(" error") != std::string::npos) out.push_back(all[i]);
        return out;
    }

    /// The location's click on the figure (what its touch routing does with the figure it picks)
    /// and the panel it opens for it.
    bool clickFigure(const std::shared_ptr<BotObject2>& b) {
        area()->onMapObjectClick(b, false);
        auto panel = botPanel();
        return panel && stepsUntil([&] { return panel->isOpen() && panel->getBotId() == b->getBotId(); });
    }

    /// The monster's panel opened by a click, its level against the location's, "Напасть", the
    /// fight's level against both, and a flight back to the location.
    void crawlMonster(int areaId, const std::shared_ptr<BotObject2>& b) {
        const std::string who = botName(*b) + " on " + areaName(areaId);
        const int onLocation = b->getLevel();
        const BotTpl* tpl = World::getInstance()->getBotTpl(b->getBotTplId());
        ASSERT_TRUE(tpl) << who << ": no served template";
        ASSERT_TRUE(clickFigure(b)) << who << ": a click on it opened no panel";
        auto panel = botPanel();
        const int onPanel = bracketLevel(panel->getNameLabel()->getStoredText());
        EXPECT_EQ(onPanel, onLocation) << who << ": the panel reads \"" << panel->getNameLabel()->getStoredText()
                                       << "\", the location " << onLocation;

        const bool canKill = panel->canInstantKill();
        const std::size_t before = answeredCommandCount();
        const std::size_t attacks = commandsWith("cmd attackBot").size();
        panel->onWidgetEvent(panel->getAttackButton().get(), GUIBotPanel::kAttackEventId, GUIWidget::kUiClicked,
                             UiEventPoint());
        ASSERT_TRUE(stepsUntil([&] { return commandsWith("cmd attackBot").size() > attacks || inFight(); }))
            << who << ": \"Напасть\" sent nothing";
        ASSERT_TRUE(stepsUntil([&] { return inFight() || !refusedSince(before).empty(); }))
            << who << ": the fight did not start";
        ASSERT_TRUE(refusedSince(before).empty())
            << who << ": \"Напасть\" refused: " << testing::PrintToString(refusedSince(before))
            << testing::PrintToString(alerts);
        const auto opponent = FightModel::getInstance()->getMyOpponent();
        ASSERT_TRUE(opponent) << who << ": the fight has no opponent";
        EXPECT_EQ(opponent->getLevel(), onLocation)
            << who << ": the fight's list reads level " << opponent->getLevel() << ", the location " << onLocation;

        // The flight, once the fight screen is ready.
        const std::size_t ready = commandsWith("cmd fightReady").size();
        ASSERT_TRUE(stepsUntil([&] { return commandsWith("cmd fightReady").size() > ready; })) << who;
        send("fightUnbind", {});
        ASSERT_TRUE(stepsUntil([] { return !FightModel::getInstance()->isInProgress(); })) << who << ": no flight";
        // The results come after their delay; the player closes them by their button.
        const auto& results = gui()->getFightResults();
        ASSERT_TRUE(results && stepsUntil([&] { return results->isOpen(); })) << who << ": no fight results";
        ASSERT_TRUE(stepsUntil([&] {
            if (results->getCloseButton()->isVisible())
                results->onWidgetEvent(results->getCloseButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
            return !results->isOpen();
        })) << who << ": the results did not close";
        if (inFight()) gui()->onFightOver();
        ASSERT_TRUE(stepsUntil([&] { return !inFight() && shows(areaId); })) << who << ": not back on the location";
        EXPECT_TRUE(refusedSince(before).empty()) << who << ": " << testing::PrintToString(refusedSince(before));
        if (canKill && !m_killedAtOnce) killAtOnce(who, b);
    }
    /// The panel's instant kill, which spends money: taken once, on the first monster that offers
    /// it; the kill's cooldown keeps the button dimmed on the others.
    void killAtOnce(const std::string& who, const std::shared_ptr<BotObject2>& b) {
        m_killedAtOnce = true;
        ASSERT_TRUE(clickFigure(b)) << who << ": a click on it opened no panel";
        auto panel = botPanel();
        ASSERT_TRUE(stepsUntil([&] { return panel->isKillReady(); })) << who << ": the kill never got ready";
        const std::size_t before = answeredCommandCount();
        const std::size_t kills = commandsWith("cmd instantKill").size();
        panel->onWidgetEvent(panel->getKillButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint());
        ASSERT_TRUE(stepsUntil([&] { return commandsWith("cmd instantKill").size() > kills; }))
            << who << ": the kill sent nothing";
        answeredCommandCount();
        EXPECT_TRUE(refusedSince(before).empty()) << who << ": the kill refused: "
                                                  << testing::PrintToString(refusedSince(before));
        EXPECT_TRUE(stepsUntil([&] { return !panel->isOpen(); })) << who << ": the panel stayed after the kill";
    }

    /// The location's object of a link clicked (its button through the touch routing, a figure or
    /// a picture by the location's click): the double refuses nothing it sends, no alert tells of a
    /// fault, and the click sends a command or opens a window; what opened is closed again.
    void crawlLinkObject(int areaId, int linkId, const std::function<void()>& clickIt) {
        const AreaLink* link = World::getInstance()->getAreaLink(linkId);
        const std::string what = "«" + (link ? link->getTitle() : std::string()) + "» (link " +
                                 std::to_string(linkId) + ") on " + areaName(areaId);
        const std::size_t before = answeredCommandCount();
        const std::size_t alertsBefore = alerts.size();
        const std::list<std::string> windows = gui()->getOpenWindows();
        clickIt();
        if (HasFatalFailure()) return;
        const bool answered = stepsUntil(
            [&] {
                return gui()->getOpenWindows() != windows || commands().size() > before ||
                       alerts.size() > alertsBefore || !shows(areaId);
            },
            std::chrono::seconds(10));
        answeredCommandCount();
        EXPECT_TRUE(answered) << what << ": a click on it sent nothing and opened nothing";
        EXPECT_TRUE(refusedSince(before).empty()) << what << ": " << testing::PrintToString(refusedSince(before));
        EXPECT_EQ(alerts.size(), alertsBefore) << what << ": " << testing::PrintToString(alerts);
        for (int i = 0; i < 6 && gui()->getOpenWindows() != windows; ++i) {
            gui()->onEscape();
            for (int f = 0; f < 10; ++f) step();
        }
        gui()->hideBotPanel();
        EXPECT_TRUE(stepsUntil([&] { return shows(areaId); })) << what << ": not back on the location";
    }
    /// Every NPC, sign and button of the location that does not walk away from it.
    void crawlObjects(int areaId) {
        std::vector<int> buttons;
        for (const auto& object : map()->getButtons())
            if (const AreaLink* link = World::getInstance()->getAreaLink(object->getLinkId()); link && stays(*link))
                buttons.push_back(link->getId());
        for (int linkId : buttons) {
            crawlLinkObject(areaId, linkId, [&] { clickLinkButton(linkId); });
            if (HasFatalFailure()) return;
        }
        std::vector<std::shared_ptr<MapObject>> figures;
        for (const auto* list : {&map()->getBots(), &map()->getSwfObjects()})
            for (const auto& object : *list)
                if (const AreaLink* link = World::getInstance()->getAreaLink(object->getLinkId());
                    link && !object->isRemoved() && stays(*link) && !emptySlot(*object) &&
                    std::find(buttons.begin(), buttons.end(), link->getId()) == buttons.end())
                    figures.push_back(object);
        for (const auto& object : figures) {
            crawlLinkObject(areaId, object->getLinkId(), [&] { area()->onMapObjectClick(object, false); });
            if (HasFatalFailure()) return;
        }
    }
    /// A battleground slot that shows no player and no fight: the location's click leaves it be.
    static bool emptySlot(const MapObject& object) {
        const auto* swf = dynamic_cast<const SwfObject2*>(&object);
        return swf && swf->isBattlegroundSlot() && swf->getPlayerRecordId() == 0 && swf->getFightId().empty();
    }
    /// A link whose click keeps the player on the location: no walk, no way into a place of it.
    static bool stays(const AreaLink& link) {
        return link.getToId() == 0 && link.getSubAreaId() == 0 && link.getMiniGameId() == 0 && link.getHouseId() == 0;
    }

    /// Every monster of the location, once it shows every template the served tables place there.
    void crawlArea(int areaId) {
        const auto placedTpls = World::getInstance()->getAreaBotTplIds();
        const auto found = placedTpls.find(areaId);
        const std::set<int> placed = found != placedTpls.end() ? found->second : std::set<int>();
        const auto shownTpls = [&] {
            std::set<int> tpls;
            for (const auto& b : monsters()) tpls.insert(b->getBotTplId());
            return tpls;
        };
        stepsUntil([&] { return shownTpls() == placed; }, std::chrono::seconds(10));
        for (int tpl : placed)
            EXPECT_TRUE(shownTpls().count(tpl)) << "«" << tplTitle(tpl) << "» placed on "
                                                << areaName(areaId) << " is not shown there";
        std::set<int> crawled;
        for (;;) {
            std::shared_ptr<BotObject2> next;
            for (const auto& b : monsters())
                if (!crawled.count(b->getBotId())) next = b;
            if (!next) break;
            crawled.insert(next->getBotId());
            crawlMonster(areaId, next);
            if (HasFatalFailure()) return;
        }
        crawlObjects(areaId);
        if (HasFatalFailure()) return;
        shoot("area_" + std::to_string(areaId));
    }

    /// The links of the location that walk to another location with no question, vigour or timed
    /// action, at a price the player pays, whose button the location shows, to a location that
    /// is left by a link again.
    std::vector<const AreaLink*> walks(int areaId) const {
        std::vector<const AreaLink*> out;
        for (const AreaLink* link : World::getInstance()->getAreaLinksFrom(areaId))
            if (link->getToId() != 0 && link->getToId() != areaId && link->getCost() <= user()->getMoney() &&
                link->getAgilAmount() == 0 && link->getAreaLinkConfirmationId() == 0 && link->getConfirmText().empty() &&
                link->getActionDuration() == 0 && link->getSubAreaId() == 0 && link->getHouseId() == 0 &&
                link->getMiniGameId() == 0 && link->getNpcId() == 0 &&
                (link->getKind() == 0 || link->getKind() == user()->getKind()) && button(link->getId()) &&
                leadsOut(link->getToId()))
                out.push_back(link);
        return out;
    }
    /// Whether some link walks out of the location (the sea battles' have none: their end takes
    /// the player back, and their own cases play them).
    static bool leadsOut(int areaId) {
        for (const AreaLink* link : World::getInstance()->getAreaLinksFrom(areaId))
            if (link->getToId() != 0 && link->getToId() != areaId) return true;
        return false;
    }
    /// Walks the link by its button to the location it leads to.
    void walk(const AreaLink& link) {
        const std::size_t before = answeredCommandCount();
        clickLinkButton(link.getId());
        ASSERT_TRUE(stepsUntil([&] { return shows(link.getToId()); }))
            << "«" << link.getTitle() << "» from " << areaName(link.getFromId()) << " did not lead to "
            << areaName(link.getToId()) << ": " << testing::PrintToString(refusedSince(before));
        EXPECT_TRUE(refusedSince(before).empty()) << testing::PrintToString(refusedSince(before));
    }
};

TEST_F(WorldCrawl, EveryLocationItsLinksReachAnswersEachFigureAndObjectAndShowsEachLevelAlike) {
    enterAsNewPlayer("crawler@example.org", "secret-pass-77", "Странник");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));

    // A walk through the locations in the order they are found; the way to the next one goes
    // back over the links already walked.
    std::map<int, std::vector<const AreaLink*>> ways;  // location -> its walks
    std::set<int> crawled;
    std::deque<int> pending{dc::kStartAreaId};
    int here = dc::kStartAreaId;
    const auto path = [&](int from, int to) {
        std::map<int, const AreaLink*> via;
        std::deque<int> queue{from};
        std::set<int> seen{from};
        while (!queue.empty()) {
            const int at = queue.front();
            queue.pop_front();
            for (const AreaLink* link : ways[at])
                if (seen.insert(link->getToId()).second) {
                    via[link->getToId()] = link;
                    queue.push_back(link->getToId());
                }
        }
        std::vector<const AreaLink*> steps;
        for (int at = to; at != from && via.count(at); at = via[at]->getFromId()) steps.insert(steps.begin(), via[at]);
        return steps;
    };
    while (!pending.empty()) {
        const int next = pending.front();
        pending.pop_front();
        if (crawled.count(next)) continue;
        for (const AreaLink* step : path(here, next)) {
            walk(*step);
            if (HasFatalFailure()) return;
            here = step->getToId();
        }
        ASSERT_EQ(here, next) << "no way from " << areaName(here) << " to " << areaName(next);
        crawled.insert(here);
        crawlArea(here);
        if (HasFatalFailure()) return;
        ways[here] = walks(here);
        for (const AreaLink* link : ways[here])
            if (!crawled.count(link->getToId())) pending.push_back(link->getToId());
    }
    // Every location the served tables place a monster on was crawled.
    for (const auto& [areaId, tpls] : World::getInstance()->getAreaBotTplIds())
        EXPECT_TRUE(crawled.count(areaId)) << areaName(areaId) << " places monsters but no walk reached it";
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace world_crawl_e2e
}  // namespace qm::test
