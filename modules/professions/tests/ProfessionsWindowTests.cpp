// The professions window: its tabs for the player, the tab shown again after reopening, the
// search text and its reset, the header's title buttons, quest targets, opening on an item's
// recipe, one refresh of every page per frame after data changes, and the money label.

#include <gtest/gtest.h>

#include "core/events/BusEventIds.h"
#include "core/thread/MainThreadQueue.h"
#include "gui/GUIWindow2.h"
#include "gui/GuiUnits.h"
#include "gui/GUIFrameButton.h"
#include "gui/ButtonTemplates.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/money/GUIMoneyLabel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/professions/craft/CraftInfo.h"
#include "modules/professions/craft/ProfessionPages.h"
#include "modules/professions/craft/ProfessionsWindow.h"
#include "modules/professions/tests/ProfessionsTestSupport.h"

namespace qm::test {
namespace {

using Gui::Professions::Window;
namespace Craft = Gui::Professions::Craft;

// The helpers read the window through getSheetIfBuilt, so on a closed window they report nothing
// instead of building its content.
class ProfessionsWindow : public ProfessionsTest {
protected:
    // Returns the window attached but not yet opened, which leaves room to set a target or a user
    // flag before open().
    std::shared_ptr<Window> makeWindow() {
        auto window = make<Window>(false);
        gui->addChild(window);
        return window;
    }
    static std::vector<std::string> tabs(const Window& window) {
        std::vector<std::string> out;
        // Closing drops the sheet; the loop condition then fails at once and the result is an
        // empty list.
        const auto& sheet = window.getSheetIfBuilt();
        for (int i = 0; sheet && i < sheet->getPageCount(); ++i) out.push_back(sheet->getPage(i)->getTitle());
        return out;
    }
    static std::string current(const Window& window) {
        const auto& sheet = window.getSheetIfBuilt();
        return sheet && sheet->getCurrentPage() ? sheet->getCurrentPage()->getTitle() : "";
    }
    // Compares the profession id in field 0 and gives nullptr when no craft page has it. The
    // gathering page is reached through getFarmPage() instead.
    static std::shared_ptr<Craft::Page> craftPage(Window& window, int profId) {
        for (const auto& page : window.getCraftPages())
            if (page->getProf()->m_fields.getInt(0) == profId) return page;
        return nullptr;
    }
    // Fills type and subtype with the same string. `ids` holds recipe ids in the tests below.
    static TargetObjectVO target(const std::string& subType, std::vector<int> ids) {
        TargetObjectVO t;
        t.setType(subType);
        t.setSubType(subType);
        t.setIds(ids);
        return t;
    }
};

TEST_F(ProfessionsWindow, TabsByOrderWithTheAdministratorsOnlyForAnAdministrator) {
    auto window = makeWindow();
    window->open();
    EXPECT_EQ(tabs(*window), (std::vector<std::string>{"Добывающие профессии", "Алхимик", "Кузнец", "Ювелир"}));
    EXPECT_EQ(current(*window), "Добывающие профессии");
    EXPECT_TRUE(window->getMoneyLabelIfBuilt());
    window->close();
    gui->removeChild(window, true);
    // Set before a second window is created, so the new tab list is built with the flag in force.
    // TearDown clears it.
    user()->getData().m_admin = true;
    auto admin = makeWindow();
    admin->open();
    // Master's order 0 puts it ahead of Alchemist (1), yet behind the gathering tab, which stays
    // first.
    EXPECT_EQ(tabs(*admin),
              (std::vector<std::string>{"Добывающие профессии", "Мастер", "Алхимик", "Кузнец", "Ювелир"}));
}

TEST_F(ProfessionsWindow, ReopeningShowsTheTabShownAtClosing) {
    auto window = makeWindow();
    window->open();
    window->getSheetIfBuilt()->selectPage(craftPage(*window, kJeweller));
    window->close();
    // The sheet is gone after closing, so the tab shown next must have been remembered outside it.
    EXPECT_FALSE(window->getSheetIfBuilt());
    window->open();
    EXPECT_EQ(current(*window), "Ювелир");
    // The gathering page is tried as well, since it isn't among the craft pages and could be
    // remembered differently.
    window->getSheetIfBuilt()->selectPage(window->getFarmPage());
    window->close();
    window->open();
    EXPECT_EQ(current(*window), "Добывающие профессии");
}

TEST_F(ProfessionsWindow, TheSearchIsStoredUpperCasedAndResetRefreshesOnce) {
    auto window = makeWindow();
    window->open();
    // Runs the first frame after opening, so that a refresh pending from open() isn't counted
    // later.
    window->update(0.f);
    auto page = craftPage(*window, kAlchemist);
    window->setFilterText("руда");
    // The text is Cyrillic, which in UTF-8 takes several bytes per letter; upper-casing ASCII only
    // would leave it unchanged.
    EXPECT_EQ(window->getFilterText(), "РУДА");
    window->update(0.f);
    const int before = page->getRebuildCount();
    window->getSheetIfBuilt()->selectPage(page);
    // Read after the page is selected, because selecting may rebuild it and only the reset's own
    // refresh should count.
    const int shown = page->getRebuildCount();
    window->resetSearch();
    EXPECT_EQ(window->getFilterText(), "");
    EXPECT_EQ(window->getSearchField()->getText(), "");
    window->update(0.f);
    // A second frame would reveal a refresh put off by one: with shown at 3 the count must be 4
    // after both frames, not 5.
    window->update(0.f);
    EXPECT_EQ(page->getRebuildCount(), shown + 1);
    (void)before;
}

TEST_F(ProfessionsWindow, TheTitleButtonsFollowTheHeader) {
    auto window = makeWindow();
    window->open();
    // Both buttons are fetched once and checked again after the tab changes, so the window has to
    // update these objects and not replace them.
    auto collection = window->getTitleButton(window->getCollectionButtonIndex());
    auto details = window->getTitleButton(window->getDetailsButtonIndex());
    // The gathering tab: no collection, no link.
    EXPECT_EQ(collection->getOpacity(), 127);
    // Opacity 127 of 255 only looks disabled; whether a click gets through is a separate property
    // and is checked beside it.
    EXPECT_FALSE(collection->isInteractive());
    EXPECT_EQ(details->getOpacity(), 127);
    EXPECT_FALSE(details->isInteractive());
    window->getSheetIfBuilt()->selectPage(craftPage(*window, kAlchemist));
    EXPECT_EQ(collection->getOpacity(), 255);
    EXPECT_TRUE(collection->isInteractive());
    EXPECT_EQ(details->getOpacity(), 255);
    // Calls the button's handler directly with the button as sender. The recorder installed in
    // SetUp catches the address instead of opening it.
    details->onWidgetEvent(details.get(), 0, GUIWidget::kUiClicked, {});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("/wiki/alchemy"), std::string::npos);
}

TEST_F(ProfessionsWindow, ACraftTargetSelectsItsTabAndRecipeAtOpening) {
    auto window = makeWindow();
    // The target is given while the window is closed and must be kept until open() builds the
    // tabs.
    window->showQuestTarget(target("craftItem", {kBladeRecipe}));
    window->open();
    EXPECT_EQ(current(*window), "Кузнец");
    EXPECT_EQ(craftPage(*window, kSmith)->getInfo()->getRecipe(), world->getRecipe(kBladeRecipe));
    window->close();
    // No recipe has id 99, so the target leads nowhere and opening falls back to the last tab.
    window->showQuestTarget(target("craftItem", {99}));
    window->open();
    EXPECT_EQ(current(*window), "Кузнец");  // the remembered tab
    window->close();
    window->getSheetIfBuilt();
    window->showQuestTarget(target("selectFarmProfession", {kBladeRecipe}));
    window->clearQuestTargets();
    EXPECT_FALSE(window->getTarget());
}

TEST_F(ProfessionsWindow, OpeningOnAnItemShowsItsRecipeAndAnUnmadeItemOpensNothing) {
    auto window = makeWindow();
    // The herb is an ingredient of two recipes but the product of none, and openOn looks for the
    // recipe that makes the item.
    window->openOn(kHerb);
    EXPECT_FALSE(window->isOpen());
    window->openOn(kPotion);
    ASSERT_TRUE(window->isOpen());
    EXPECT_EQ(current(*window), "Алхимик");
    EXPECT_EQ(craftPage(*window, kAlchemist)->getInfo()->getRecipe(), world->getRecipe(kPotionRecipe));
}

TEST_F(ProfessionsWindow, TenItemEventsInAFrameRefreshEveryPageOnceAtTheNextFrame) {
    auto window = makeWindow();
    window->open();
    window->getSheetIfBuilt()->selectPage(craftPage(*window, kAlchemist));
    window->update(0.f);
    auto page = craftPage(*window, kAlchemist);
    const int before = page->getRebuildCount();
    // post only queues; flush delivers all ten. Delivery may mark the window but not rebuild: from
    // 2 the count stays 2 after the flush, becomes 3 in the next frame and remains 3 in the one
    // after.
    for (int i = 0; i < 10; ++i) Model::getInstance()->post(BusEvent::kBagItemChanged, {});
    flush();
    EXPECT_EQ(page->getRebuildCount(), before);
    window->update(0.f);
    EXPECT_EQ(page->getRebuildCount(), before + 1);
    window->update(0.f);
    EXPECT_EQ(page->getRebuildCount(), before + 1);
}

TEST_F(ProfessionsWindow, ACraftPageFitsTheSheetsPageAreaWithItsTreeColumnAtItsDesignWidth) {
    auto window = makeWindow();
    window->open();
    auto page = craftPage(*window, kAlchemist);
    // Selected before measuring, so the sizes are those of a page actually shown in the sheet.
    window->getSheetIfBuilt()->selectPage(page);
    const auto& area = window->getSheetIfBuilt()->getPages();
    ASSERT_TRUE(area);
    EXPECT_EQ(page->getHeight(), area->getInnerHeight());
    EXPECT_EQ(page->getWidth(), area->getInnerWidth());
    // Compared through S rather than with a bare 620, so the check holds whatever scale S applies.
    EXPECT_EQ(page->getLeftColumn()->getWidth(), Gui::Units::S(620.f));
    EXPECT_LE(page->getSeparator()->getHeight(), page->getInnerHeight());
    EXPECT_LE(page->getLeftColumn()->getHeight(), page->getInnerHeight());
    // Tree column, separator and recipe details stand side by side; their sum may not exceed the
    // page's inner width, or the details would be cut off.
    EXPECT_LE(page->getLeftColumn()->getWidth() + page->getSeparator()->getWidth() + page->getInfo()->getWidth(),
              page->getInnerWidth());
}

}  // namespace
}  // namespace qm::test
