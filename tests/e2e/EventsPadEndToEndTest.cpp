// The events pad against the development server: with --events it hangs centred under the top
// panel with the hunt's and the fair's panels (the hunt ends first); walks into the fair's area
// tick its visits counter until the third ends the fair and its panel goes. With a started clan
// war the pad holds the clan war panel with both scores, and the enemy's block opens its clan page
// on the double's site. Without options no pad shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devserver/content/ClanFacts.h"
#include "devserver/content/EventFacts.h"
#include "devserver/content/WorldFacts.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/events/GUIClanWarEventCounter.h"
#include "modules/service/events/GUIClanWarEventPanel.h"
#include "modules/service/events/GUIEventPanel.h"
#include "modules/service/events/GUIEventsPad.h"
#include "modules/service/events/GUIProgressEventCounter.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace events_pad_e2e {
namespace {

namespace dc = devcontent;

class EventsPadEndToEnd : public EndToEndOnLocation {
protected:
    EventsPadEndToEnd() : EndToEndOnLocation("events pad", "events_") {}
    void TearDown() override {
        Platform::setUrlOpener(nullptr);
        EndToEndOnLocation::TearDown();
    }
    std::shared_ptr<GUIEventsPad> pad() const { return gui() ? gui()->getEventsPad() : nullptr; }
    std::vector<int> tags() const {
        std::vector<int> out;
        if (auto p = pad())
            for (int i = 0; i < p->getItemCount(); ++i) out.push_back(p->getItemAt(i)->getTag());
        return out;
    }
    GUIEventPanel* panel(int id) const {
        auto p = pad();
        return p ? dynamic_cast<GUIEventPanel*>(p->findItemByTag(id).get()) : nullptr;
    }
    /// The caption of the fair's progress counter.
    std::string fairVisits() const {
        GUIEventPanel* fair = panel(dc::kFairEventId);
        if (!fair) return "";
        for (const auto& child : fair->getCounters()->getChildren())
            if (auto* progress = dynamic_cast<GUIProgressEventCounter*>(child.get()))
                return progress->getCaption()->getText();
        return "";
    }
    /// No command was refused and no alert came.
    void expectNoErrors() const {
        for (const std::string& line : server.lines())
            EXPECT_FALSE(line.rfind("cmd ", 0) == 0 && line.find(" error") != std::string::npos) << line;
    }
    bool walk(int linkId, int toArea) {
        ScriptClient::processLink(linkId, false);
        return stepsUntil([&] { return shows(toArea); });
    }
};

class EventsOn : public EventsPadEndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override { return {"--events"}; }
};

class ClanWarOn : public EventsPadEndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override {
        return {"--clan_role=member", "--clan_war=started"};
    }
};

TEST_F(EventsOn, ThePadFollowsTheDoublesEventsToTheFairsEnd) {
    enterAsNewPlayer("events@example.org", "events-pass-3", "Ярмарочник");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    // 1. The hunt (ending first) and the fair; the catacomb event has no panel.
    ASSERT_TRUE(stepsUntil([&] { return tags().size() == 2; })) << testing::PrintToString(tags());
    EXPECT_EQ(tags(), (std::vector<int>{dc::kHuntEventId, dc::kFairEventId}));
    auto p = pad();
    ASSERT_TRUE(p->isOpen() && p->isVisible());
    const auto g = gui();
    EXPECT_NEAR(p->getPosition().x + p->getWidth() / 2.0, g->getWidth() / 2.0, 1.0);
    EXPECT_NEAR(p->getPosition().y + p->getHeight(), g->getHeight() - g->getTopPanelHeight(false), 1.0);
    shoot("1_pad");

    // 2. The fair opened: 0/3; a walk into its area counts one visit.
    Model::getInstance()->post(BusEvent::kEventPanelToggled, {{"panelId", dc::kFairEventId}, {"expanded", true}});
    ASSERT_TRUE(stepsUntil([&] { return panel(dc::kFairEventId) && panel(dc::kFairEventId)->isExpanded(); }));
    EXPECT_EQ(fairVisits(), "Посещения: <b>{sys 0/3, #bbdc1e}</b>");
    shoot("2_fair_open");
    const int toFair = dc::freeWalkLinkId(dc::kAreaCount);
    ASSERT_TRUE(walk(toFair, dc::kFairAreaId));
    ASSERT_TRUE(stepsUntil([&] { return fairVisits() == "Посещения: <b>{sys 1/3, #bbdc1e}</b>"; })) << fairVisits();
    bool logged = false;
    for (const std::string& line : server.lines())
        logged = logged || (line.rfind("cmd processLink", 0) == 0 && line.find("fair visits 1") != std::string::npos);
    EXPECT_TRUE(logged);

    // 3. Two more arrivals: the fair ends and its panel goes; the hunt's stays.
    for (int visit = 2; visit <= 3; ++visit) {
        ASSERT_TRUE(walk(2, dc::kStartAreaId)) << visit;
        ASSERT_TRUE(walk(toFair, dc::kFairAreaId)) << visit;
    }
    ASSERT_TRUE(stepsUntil([&] { return tags() == std::vector<int>{dc::kHuntEventId}; }))
        << testing::PrintToString(tags());
    EXPECT_EQ(user()->getActiveEvents().find(dc::kFairEventId), nullptr);
    shoot("3_fair_over");
    expectNoErrors();
}

TEST_F(ClanWarOn, ThePadShowsTheClanWarAndTheEnemysPage) {
    std::vector<std::string> opened;
    Platform::setUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    enterAsNewPlayer("war@example.org", "war-pass-3", "Воитель");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    ASSERT_TRUE(stepsUntil([&] {
        auto p = pad();
        return p && p->getClanWarPanel() && p->getClanWarPanel()->getCounter() &&
               p->getClanWarPanel()->getCounter()->getOwnScore()->getText() == "120/500";
    }));
    EXPECT_EQ(tags(), (std::vector<int>{-1}));
    auto warPanel = pad()->getClanWarPanel();
    EXPECT_EQ(warPanel->getTitle()->getText(), "Война кланов");
    auto counter = warPanel->getCounter();
    EXPECT_EQ(counter->getEnemyScore()->getText(), "80/500");
    EXPECT_EQ(counter->getStateLabel()->getText(), "Война идет! До окончания:");
    Model::getInstance()->post(BusEvent::kEventPanelToggled, {{"panelId", -1}, {"expanded", true}});
    for (int i = 0; i < 10; ++i) step();
    shoot("4_clan_war");
    counter->onWidgetEvent(counter->getEnemyBlock().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("https://127.0.0.1", 0), 0u) << opened[0];
    EXPECT_NE(opened[0].find("%D0%A1%D0%B5%D1%80%D1%8B%D0%B5"), std::string::npos) << opened[0];
    expectNoErrors();
}

TEST_F(EventsPadEndToEnd, APlainRunShowsNoPad) {
    enterAsNewPlayer("plain@example.org", "plain-pass-3", "Простой");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    ASSERT_TRUE(stepsUntil([&] { return user()->getActiveEvents().findWithoutCounters(dc::kCatacombEventId) != nullptr; }));
    for (int i = 0; i < 10; ++i) step();
    EXPECT_TRUE(tags().empty());
    expectNoErrors();
}

}  // namespace
}  // namespace events_pad_e2e
}  // namespace qm::test
