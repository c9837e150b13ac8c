// The reputations window and the gathering professions page against the development server: the
// listed reputations with the double's values and the rank rows of 600, a rank kept across
// closing, and changing the active gathering profession free, then for the double's price, then
// refused by the client for want of money with the bank alert; a gathering raising the active
// profession's reputation in the open window at the next frame, the rank items under the farm
// captions on the gathering tab; a clan member's clan reputation.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "devserver/content/AchievementFacts.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/ProfessionFacts.h"
#include "gui/ExpandList.h"
#include "gui/GUIAlert.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILabel.h"
#include "gui/GUIWindow2.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "engine/platform/Platform.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/location/FarmActions.h"
#include "modules/bank/GUIBank.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/professions/craft/ProfessionsWindow.h"
#include "modules/professions/farm/FarmFrame.h"
#include "modules/professions/farm/FarmInfo.h"
#include "modules/professions/farm/FarmPage.h"
#include "modules/professions/farm/ActiveProfessionInfo.h"
#include "modules/professions/farm/OtherProfessionInfo.h"
#include "modules/professions/reputations/ReputationGroupItem.h"
#include "modules/professions/reputations/ReputationInfo.h"
#include "modules/professions/reputations/ReputationItem.h"
#include "modules/professions/reputations/ReputationsWindow.h"
#include "tests/e2e/EndToEndFixture.h"
#include "records/ReputationRanks.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace professions_change_e2e {
namespace {

namespace dc = qm::devcontent;

class ProfessionsChangeEndToEnd : public EndToEnd {
protected:
    // The farm point sown for the gathering ripens four times sooner than its 20 s.
    int clockScale() const override { return 4; }
    static std::shared_ptr<MainGUI> gui() { return World::getInstance()->getMainGUI(); }
    template <class W>
    static std::shared_ptr<W> window(const char* name) {
        return gui() ? std::dynamic_pointer_cast<W>(gui()->findChildByName(name, true, false)) : nullptr;
    }
    static Gui::Professions::Farm::OtherProfessionInfo& otherPanel(Gui::Professions::Farm::Page& page) {
        return *static_cast<Gui::Professions::Farm::Info&>(*page.getFrame()->getInfo()).getOther();
    }
    static void click(GUIWidget& button) { button.onWidgetEvent(&button, 0, GUIWidget::kUiClicked, {}); }

    /// Opens the reputations window as the key R does and waits for its content.
    std::shared_ptr<Gui::Reputations::Window> openReputations() {
        Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("reputations")}});
        std::shared_ptr<Gui::Reputations::Window> reputations;
        ticksUntil([&] {
            return (reputations = window<Gui::Reputations::Window>("reputations")) && reputations->isOpen() &&
                   reputations->getFrame();
        });
        return reputations;
    }
    /// The reputations the double's facts list for a player (in a clan or not), by "order".
    static std::vector<int> listedFacts(bool inClan) {
        std::vector<const dc::ReputationFact*> listed;
        for (const dc::ReputationFact& rep : dc::kReputations)
            if (!rep.notRep || (inClan && rep.isClanReputation)) listed.push_back(&rep);
        std::stable_sort(listed.begin(), listed.end(),
                         [](const dc::ReputationFact* a, const dc::ReputationFact* b) { return a->order < b->order; });
        std::vector<int> ids;
        for (const dc::ReputationFact* rep : listed) ids.push_back(rep->id);
        return ids;
    }
    static std::vector<int> idsOf(const std::vector<const Reputation*>& reputations) {
        std::vector<int> ids;
        for (const Reputation* rep : reputations) ids.push_back(rep->m_fields.getInt(0));
        return ids;
    }
    static std::string captionOf(const Gui::Expand::GroupItem::Frame& group) {
        auto row = std::dynamic_pointer_cast<Gui::Reputations::List::GroupItem>(group.getHeader());
        return row ? row->getCaption()->getStoredText() : std::string();
    }
    /// Every label's text under the widget, depth first.
    static void labelTexts(const GUIWidget& widget, std::vector<std::string>& out) {
        if (const auto* label = dynamic_cast<const GUILabel*>(&widget)) out.push_back(label->getStoredText());
        if (const auto* frame = dynamic_cast<const GUIFrame*>(&widget))
            for (const auto& child : frame->getChildren())
                if (child) labelTexts(*child, out);
    }
    static void cellIds(const GUIWidget& widget, std::vector<int>& out) {
        if (const auto* cell = dynamic_cast<const GUIItemCell*>(&widget)) out.push_back(cell->getItemId());
        if (const auto* frame = dynamic_cast<const GUIFrame*>(&widget))
            for (const auto& child : frame->getChildren())
                if (child) cellIds(*child, out);
    }
    /// The list panel's items from the top as "caption:" lines and the ids of each row of cells.
    static std::vector<std::string> shownRewards(const GUIListPanel& panel) {
        std::vector<std::string> out;
        // Index 0 is the item added last.
        for (int i = panel.getItemCount() - 1; i >= 0; --i) {
            const auto item = panel.getItemAt(i);
            if (!item) continue;
            if (const auto* label = dynamic_cast<const GUILabel*>(item.get())) {
                out.push_back(label->getStoredText());
                continue;
            }
            std::vector<int> ids;
            cellIds(*item, ids);
            if (ids.empty()) continue;
            std::string row = "cells";
            for (int id : ids) row += " " + std::to_string(id);
            out.push_back(row);
        }
        return out;
    }
    /// The ranks of the reputation, lowest first.
    static std::vector<int> ranksOf(int reputationId) {
        std::vector<const dc::ReputationRankFact*> ranks;
        for (const dc::ReputationRankFact& rank : dc::kReputationRanks)
            if (rank.reputationId == reputationId) ranks.push_back(&rank);
        std::stable_sort(ranks.begin(), ranks.end(), [](const dc::ReputationRankFact* a, const dc::ReputationRankFact* b) {
            return a->attrValue < b->attrValue;
        });
        std::vector<int> ids;
        for (const dc::ReputationRankFact* rank : ranks) ids.push_back(rank->id);
        return ids;
    }
    static const char* rankTitle(int rankId) {
        for (const dc::ReputationRankFact& rank : dc::kReputationRanks)
            if (rank.id == rankId) return rank.title;
        return "";
    }
    static std::shared_ptr<Gui::Expand::Item::Frame> rankRow(const Gui::Expand::GroupItem::Frame& group, int rankId) {
        for (int i = 0; i < group.getItemCount(); ++i) {
            auto row = std::dynamic_pointer_cast<Gui::Reputations::List::Item>(group.getItemAt(i)->getContent());
            if (row && row->getRank() && row->getRank()->m_fields.getInt(0) == rankId) return group.getItemAt(i);
        }
        return nullptr;
    }
    /// No line of the double tells of a refused command.
    void expectNoErrorReply() const {
        for (const std::string& line : server.lines())
            if (line.rfind("cmd ", 0) == 0) EXPECT_EQ(line.find(" error"), std::string::npos) << line;
    }
};

TEST_F(ProfessionsChangeEndToEnd, ReputationsAreBrowsedAndTheActiveProfessionChangesFreeThenPaid) {
    enterAsNewPlayer("gatherer@example.org", "gather-pass-59", "Собиратель");
    if (HasFatalFailure()) return;
    std::vector<std::string> alerts;
    std::list<GUIAlertButtonWithTag> alertButtons;
    MainGUI::setAlertObserver([&](const std::string& title, const std::string&,
                                  const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
        alerts.push_back(title);
        alertButtons = buttons;
    });
    UserVO* user = World::getInstance()->getUserVO();

    // 1. The gathering tab: the double's active profession, another one's free change.
    Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("professions")}});
    std::shared_ptr<Gui::Professions::Window> professions;
    ASSERT_TRUE(ticksUntil([&] { return (professions = window<Gui::Professions::Window>("professions")) &&
                                         professions->isOpen(); }))
        ;
    auto page = professions->getFarmPage();
    professions->getSheetIfBuilt()->selectPage(page);
    ASSERT_TRUE(page->getFrameIfBuilt());
    EXPECT_EQ(page->getFrame()->getActiveProfId(), dc::kFarmProfId);
    auto openMiner = [&] {
        page->getFrame()->getList()->expandGroup(page->getFrame()->findGroup(dc::kMiningRepId));
        return &otherPanel(*page);
    };
    auto* panel = openMiner();
    auto line = std::dynamic_pointer_cast<GUILabel>(panel->getCostRow()->getChildAt(0));
    ASSERT_TRUE(line);
    // The free-change line alone (its text is checked by the page's tests).
    EXPECT_EQ(panel->getCostRow()->getChildCount(), 1);
    click(*panel->getActivateRow()->getChildAt(0));
    ASSERT_TRUE(ticksUntil([&] { return user->getActiveFarmProf() == dc::kMinerProfId; }));
    EXPECT_NE(lastLineOf("cmd changeActiveFarmProf").find(" ok "), std::string::npos);
    ASSERT_TRUE(ticksUntil([&] { return page->getFrame()->getActiveProfId() == dc::kMinerProfId; }));

    // 2. Changing back costs the double's 600.
    const int money = user->getMoney();
    page->getFrame()->getList()->expandGroup(page->getFrame()->findGroup(dc::kHerbalismRepId));
    panel = &otherPanel(*page);
    line = std::dynamic_pointer_cast<GUILabel>(panel->getCostRow()->getChildAt(0));
    ASSERT_TRUE(line);
    // The price line: the label and the money.
    EXPECT_EQ(panel->getCostRow()->getChildCount(), 2);
    click(*panel->getActivateRow()->getChildAt(0));
    ASSERT_TRUE(ticksUntil([&] { return user->getActiveFarmProf() == dc::kFarmProfId; }));
    EXPECT_TRUE(ticksUntil([&] { return user->getMoney() == money - dc::kProfChangePrice; }));
    EXPECT_NE(lastLineOf("cmd changeActiveFarmProf").find("price 600"), std::string::npos);

    // 3. A third change with 400 left: the bank alert, nothing sent.
    ASSERT_TRUE(ticksUntil([&] { return page->getFrame()->getActiveProfId() == dc::kFarmProfId; }));
    const std::size_t sent = countOf("cmd changeActiveFarmProf");
    panel = openMiner();
    click(*panel->getActivateRow()->getChildAt(0));
    ticksUntil([] { return false; }, std::chrono::seconds(1));
    EXPECT_EQ(countOf("cmd changeActiveFarmProf"), sent);
    EXPECT_EQ(alerts, (std::vector<std::string>{"Информация"}));
    // Its one button, "Банк", answered by the main screen with the bank module.
    ASSERT_EQ(alertButtons.size(), 1u);
    EXPECT_EQ(alertButtons.front().text, "Банк");
    gui()->onWidgetEvent(nullptr, alertButtons.front().tag, GUIAlert::kButtonCode, {});
    EXPECT_TRUE(ticksUntil([&] {
        auto bank = window<GUIBank>("bank");
        return bank && bank->isOpen();
    }));
    if (auto bank = window<GUIBank>("bank")) bank->close();
    professions->close();
    ticksUntil([] { return false; }, std::chrono::seconds(1));
    // 4. The reputations window lists the herbalism reputation at the double's 600.
    Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("reputations")}});
    auto reputations = window<Gui::Reputations::Window>("reputations");
    ASSERT_TRUE(ticksUntil([&] { return (reputations = window<Gui::Reputations::Window>("reputations")) &&
                                         reputations->isOpen() && reputations->getFrame(); }));
    auto group = reputations->getFrame()->findGroup(dc::kHerbalismRepId);
    ASSERT_TRUE(group);
    EXPECT_EQ(Gui::Reputations::getReputationValue(*World::getInstance()->getReputation(dc::kHerbalismRepId)), 600);
    reputations->getFrame()->getList()->expandGroup(group);
    ASSERT_EQ(group->getItemCount(), 3);
    std::vector<int> percents;
    for (int i = 0; i < 3; ++i)
        percents.push_back(std::dynamic_pointer_cast<Gui::Reputations::List::Item>(group->getItemAt(i)->getContent())->getPercent());
    EXPECT_EQ(percents, (std::vector<int>{30, 100, 100}));

    // 5. A rank selected survives closing and reopening.
    group->selectItem(group->getItemAt(0));
    reputations->close();
    reputations->open();
    auto reopened = reputations->getFrame()->findGroup(dc::kHerbalismRepId);
    ASSERT_TRUE(reopened && reopened->getSelectedItem());
    EXPECT_EQ(reopened->getSelectedItem(), reopened->getItemAt(0));
    reputations->close();

    // No refusal by the double, and no alert but the bank's.
    expectNoErrorReply();
    EXPECT_EQ(alerts, (std::vector<std::string>{"Информация"}));
    MainGUI::setAlertObserver(nullptr);
}

TEST_F(ProfessionsChangeEndToEnd, AGatheringRaisesTheOpenWindowsValueAndTheGatheringTabShowsTheRankItems) {
    enterAsNewPlayer("herbalist@example.org", "herb-pass-59", "Травница");
    if (HasFatalFailure()) return;
    UserVO* user = World::getInstance()->getUserVO();
    std::vector<std::string> opened;
    Platform::setUrlOpener([&](const std::string& url) { opened.push_back(url); });

    // 1. The key R: the listed reputations in "order", herbalism at the double's 600.
    auto reputations = openReputations();
    ASSERT_TRUE(reputations);
    EXPECT_EQ(idsOf(reputations->getReputations()), listedFacts(false));
    const std::vector<int> herbRanks = ranksOf(dc::kHerbalismRepId);
    ASSERT_EQ(herbRanks.size(), 3u);
    auto group = reputations->getFrame()->findGroup(dc::kHerbalismRepId);
    ASSERT_TRUE(group);
    EXPECT_EQ(captionOf(*group), std::string("600/2000 (") + rankTitle(herbRanks[1]) + ")");
    reputations->getFrame()->getList()->expandGroup(group);
    ASSERT_EQ(group->getItemCount(), 3);
    std::vector<std::string> statuses;
    for (int i = 0; i < group->getItemCount(); ++i) {
        std::vector<std::string> texts;
        labelTexts(*group->getItemAt(i)->getContent(), texts);
        statuses.push_back(texts.empty() ? "" : texts.back());
    }
    EXPECT_EQ(statuses, (std::vector<std::string>{"Прогресс: 30%", "Получено", "Получено"}));
    // "Подробнее" opens the reputation's page on the double's site.
    ASSERT_TRUE(reputations->getTitleButton(0));
    click(*reputations->getTitleButton(0));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://127.0.0.1:" + std::to_string(server.httpsPort()) +
                                                 dc::reputationInfoUrl(dc::kHerbalismRepId)}));

    // 3. A gathering of a ripe point: the double adds 50, and the frame that applies it shows
    // 650/2000 after one rebuild.
    const int point = dc::kFarmPoints[0].id;
    requestStartFarming(point, dc::kFarmSeedId, 1, false);
    ASSERT_TRUE(ticksUntil(
        [&] {
            auto record = user->findFarmPoint(point);
            return record && record->getState() == dc::kFarmStateReady;
        },
        std::chrono::seconds(40)))
        << testing::PrintToString(server.lines());
    ticksUntil([&] { return !reputations->isStale(); });
    const int rebuilds = reputations->getRebuildCount();
    requestGatherFarmPoint(point, false);
    ASSERT_TRUE(ticksUntil([&] { return user->getAttr("repHerbalism") == 650; }))
        << testing::PrintToString(server.lines());
    EXPECT_FALSE(reputations->isStale()) << "rebuilt in the frame that applied the value";
    const int afterGather = reputations->getRebuildCount();
    EXPECT_GE(afterGather, rebuilds + 1);
    group = reputations->getFrame()->findGroup(dc::kHerbalismRepId);
    ASSERT_TRUE(group);
    EXPECT_EQ(captionOf(*group), std::string("650/2000 (") + rankTitle(herbRanks[1]) + ")");
    EXPECT_TRUE(group->isExpanded()) << "the rebuild keeps the place";
    ticksUntil([] { return false; }, std::chrono::seconds(1));
    EXPECT_EQ(reputations->getRebuildCount(), afterGather) << "nothing changed since: no rebuild";
    EXPECT_NE(lastLineOf("cmd gatherFarmPoint").find(" ok "), std::string::npos);
    reputations->close();

    // 4. The key P, "Добывающие профессии": the active group holds the double's active
    // profession; its second rank shows the rank's farm items under the farm captions.
    Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("professions")}});
    std::shared_ptr<Gui::Professions::Window> professions;
    ASSERT_TRUE(ticksUntil([&] {
        return (professions = window<Gui::Professions::Window>("professions")) && professions->isOpen();
    }));
    auto page = professions->getFarmPage();
    professions->getSheetIfBuilt()->selectPage(page);
    ASSERT_TRUE(page->getFrameIfBuilt());
    const auto& list = page->getFrame()->getList();
    // The title rows and the groups: index 0 is the last row added.
    ASSERT_GE(list->getGroupRange().second, 1);
    auto active = page->getFrame()->findGroup(dc::kHerbalismRepId);
    ASSERT_TRUE(active);
    const auto packs = page->getFrame()->makeGroups();
    ASSERT_EQ(packs.size(), 2u);
    ASSERT_EQ(std::distance(packs[0].reputations.begin(), packs[0].reputations.end()), 1);
    EXPECT_EQ(idsOf({*packs[0].reputations.begin()}), std::vector<int>{dc::kHerbalismRepId});
    list->expandGroup(active);
    ASSERT_EQ(active->getItemCount(), 3);
    auto second = rankRow(*active, herbRanks[1]);
    ASSERT_TRUE(second);
    active->selectItem(second);
    auto& farmInfo = static_cast<Gui::Professions::Farm::Info&>(*page->getFrame()->getInfo());
    ASSERT_TRUE(farmInfo.isActiveShown());
    EXPECT_EQ(farmInfo.getGroupId(), herbRanks[1]);
    // Quality 2 of the herbalist's farms: the rose seed; the rich fertiliser and the spade, a
    // tool and a fertiliser of the same rank, once under the later table's caption.
    EXPECT_EQ(shownRewards(*farmInfo.getActive()->getListPanel()), (std::vector<std::string>{"Семена:", "cells " + std::to_string(dc::kRoseSeedItemTpl), "Удобрения:",
                                               "cells " + std::to_string(dc::kRichImproveItemTpl) + " " +
                                                   std::to_string(dc::kSpadeItemTpl)}));
    professions->close();

    Platform::setUrlOpener(nullptr);
    expectNoErrorReply();
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
}

class ClanReputationEndToEnd : public ProfessionsChangeEndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override { return {"--clan_role=member"}; }
};

TEST_F(ClanReputationEndToEnd, AMemberSeesTheClanReputationAtTheClansValue) {
    enterAsNewPlayer("member@example.org", "clan-pass-59", "Соклановец");
    if (HasFatalFailure()) return;
    ASSERT_EQ(World::getInstance()->getUserVO()->getClanId(), dc::kDevClanId);
    auto reputations = openReputations();
    ASSERT_TRUE(reputations);
    EXPECT_EQ(idsOf(reputations->getReputations()), listedFacts(true));
    auto group = reputations->getFrame()->findGroup(dc::kClanReputationId);
    ASSERT_TRUE(group);
    const std::vector<int> ranks = ranksOf(dc::kClanReputationId);
    ASSERT_EQ(ranks.size(), 2u);
    EXPECT_EQ(captionOf(*group), std::to_string(dc::kDevClanReputationValue) + "/300 (" + rankTitle(ranks[0]) + ")");
    reputations->close();
    expectNoErrorReply();
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
}

}  // namespace
}  // namespace professions_change_e2e
}  // namespace qm::test
