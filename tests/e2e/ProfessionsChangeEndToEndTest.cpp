// The reputations window and the gathering professions page against the development server: the
// listed reputations with the double's values and the rank rows of 600, a rank kept across
// closing, and changing the active gathering profession free, then for the double's price, then
// refused by the client for want of money with the bank alert.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "devserver/content/ProfessionFacts.h"
#include "gui/ExpandList.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILabel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/professions/craft/ProfessionsWindow.h"
#include "modules/professions/farm/FarmFrame.h"
#include "modules/professions/farm/FarmInfo.h"
#include "modules/professions/farm/FarmPage.h"
#include "modules/professions/farm/OtherProfessionInfo.h"
#include "modules/professions/reputations/ReputationGroupItem.h"
#include "modules/professions/reputations/ReputationItem.h"
#include "modules/professions/reputations/ReputationsWindow.h"
#include "tests/e2e/EndToEndFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace {

namespace dc = qm::devcontent;

class ProfessionsChangeEndToEnd : public EndToEnd {
protected:
    void tick() {
        frame();
        if (auto g = gui()) g->updateTree(1.f / 30);
    }
    bool ticksUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
        return pumpUntil([this] { tick(); }, done, limit, std::chrono::milliseconds(2));
    }
    static std::shared_ptr<MainGUI> gui() { return World::getInstance()->getMainGUI(); }
    template <class W>
    static std::shared_ptr<W> window(const char* name) {
        return gui() ? std::dynamic_pointer_cast<W>(gui()->findChildByName(name, true, false)) : nullptr;
    }
    std::size_t countOf(const std::string& prefix) const {
        std::size_t n = 0;
        for (const std::string& line : server.lines())
            if (line.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    std::string lastLineOf(const std::string& prefix) const {
        std::string found;
        for (const std::string& line : server.lines())
            if (line.rfind(prefix, 0) == 0) found = line;
        return found;
    }
    static Gui::Professions::Farm::OtherProfessionInfo& otherPanel(Gui::Professions::Farm::Page& page) {
        return *static_cast<Gui::Professions::Farm::Info&>(*page.getFrame()->getInfo()).getOther();
    }
    static void click(GUIWidget& button) { button.onWidgetEvent(&button, 0, GUIWidget::kUiClicked, {}); }
};

TEST_F(ProfessionsChangeEndToEnd, ReputationsAreBrowsedAndTheActiveProfessionChangesFreeThenPaid) {
    enterAsNewPlayer("gatherer@example.org", "gather-pass-59", "Собиратель");
    if (HasFatalFailure()) return;
    std::vector<std::string> alerts;
    MainGUI::setAlertObserver([&](const std::string& title, const std::string&, const std::list<GUIAlertButtonWithTag>&,
                                  bool, bool) { alerts.push_back(title); });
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

    MainGUI::setAlertObserver(nullptr);
}

}  // namespace
}  // namespace qm::test
