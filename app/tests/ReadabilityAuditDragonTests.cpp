// The readability audit's dragon, in the audit's shared process: the player chooses a dragon from
// its egg on the character window's dragon tab, as a new player does (the double makes it), and
// the dragon's pages are read each as the option beside them shows it: its equipment, its stats,
// its training and its talents, each widget with a tooltip hovered as on every walked window.

#include "app/tests/ReadabilityAuditHovers.h"
#include "app/tests/ReadabilityAuditSession.h"

#include "gui/GUIFrameButton.h"
#include "gui/widgets/GUIOptionItem.h"
#include "modules/character/GUIDragonCreateFrame.h"
#include "modules/character/GUIDragonPage.h"
#include "modules/character/GUIDragonsList.h"
#include "modules/character/GUIDragonTrainingPages.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/character/GUIUserInfo.h"

namespace {

using namespace readability_audit;

TEST_F(ReadabilityAuditInMotion, ADragonChosenFromItsEggOnItsEquipmentStatsTrainingAndTalents) {
    m_underPointer = [](const std::string& state, GUIWidget& window) {
        std::vector<audit::Failure> rows = menuColumnCovered(state, window);
        const std::vector<audit::Failure> hovered = measureHovers(state, "дракон", window);
        rows.insert(rows.end(), hovered.begin(), hovered.end());
        return rows;
    };
    MainGUI* gui = Session::gui();
    UserVO* user = World::getInstance()->getUserVO();
    const MainScreen::WindowEntry* entry = MainScreen::findWindowEntry("bag");
    ASSERT_TRUE(entry);
    auto window = std::dynamic_pointer_cast<GUIPersWindow>(openAsPlayer(*gui, *entry));
    ASSERT_TRUE(window && window->getUserInfo());
    auto page = window->getUserInfo()->getDragonPage();
    ASSERT_TRUE(page);
    for (const auto& tab : MainScreen::windowTabs(*window))
        if (tab->getPage().get() == page.get() && !tab->isSelected()) clickAtCentre(*tab);
    ASSERT_TRUE(framesUntil([&] { return page->getCreateFrame() && page->getCreateFrame()->isVisible(); },
                            std::chrono::seconds(5)))
        << "the dragon tab shows no egg to choose from";
    // The first dragon of the list, then "Выбрать".
    auto frame = page->getCreateFrame();
    ASSERT_TRUE(frame->getDragonsList() && !frame->getDragonsList()->getRows().empty() &&
                !frame->getDragonsList()->getRows().front().empty());
    clickAtCentre(*frame->getDragonsList()->getRows().front().front());
    ASSERT_NE(frame->getSelectedBotTplId(), 0) << "the dragon did not take the click";
    ASSERT_TRUE(frame->getChooseButton());
    clickAtCentre(*frame->getChooseButton());
    ASSERT_TRUE(framesUntil([&] { return user->hasDragon() && page->getTalentsOption() && page->getTrainingOption(); },
                            std::chrono::seconds(10)))
        << "the double made no dragon";
    frames(20);  // its figure and pictures
    const std::string name = "персонаж (дракон)";
    pictures().state = name;
    measureState(name + ": снаряжение", *window, *page, nullptr);
    const std::pair<const char*, std::shared_ptr<GUIOptionItem>> options[] = {
        {"характеристики", page->getStatsOption()},
        {"тренировка", page->getTrainingOption()},
        {"таланты", page->getTalentsOption()},
    };
    for (const auto& [state, option] : options) {
        ASSERT_TRUE(option) << state;
        clickAtCentre(*option);
        frames(20);  // the page's served content
        pictures().state = name + ": " + state;
        measureState(name + ": " + state, *window, *page, nullptr);
    }
    const auto& talents = page->getTalentsPage();
    ASSERT_TRUE(talents && talents->isVisible() && !talents->getLines().empty()) << "no talent line on show";
    EXPECT_TRUE(audit::measuredUnder(*talents)) << "no text of the talents was read";
    window->close();
    frames(6);
    addMissingPictures();
}

}  // namespace
