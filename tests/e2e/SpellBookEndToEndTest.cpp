// The spell book against the development server: a new character's book and mastery reach the
// client, "book" opens on the overviews and the schools of his class in class order, the class
// overview shows the fire and life rows with their mastery and spell slots, "Подробнее" opens the
// magic help page on the double's site, a row click selects its school, which the book shows
// again after closing; nothing is learnable, so the button panel's book button has no badge.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "devserver/content/SpellBookFacts.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"
#include "modules/spellbook/book/BookWindow.h"
#include "modules/spellbook/book/SchoolData.h"
#include "modules/spellbook/book/SchoolFields.h"
#include "modules/spellbook/book/TrendPage.h"
#include "modules/spellbook/book/TrendsPage.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace {

namespace dc = devcontent;
namespace Book = Gui::Book;

std::string describe(const std::shared_ptr<GUIPropertyPage>& page) {
    if (auto overview = std::dynamic_pointer_cast<Book::Trends::Page>(page))
        return overview->isNephilim() ? "nephilim" : "overview";
    if (auto school = std::dynamic_pointer_cast<Book::Trend::Page>(page))
        return school->getDmgType()->m_fields.getString(Book::Fields::kSchoolTitle);
    return "?";
}

/// A row's title and mastery labels and its slots ("cell <template>", "+arrow", "locked").
struct RowView {
    std::string title, mastery;
    std::vector<std::string> slots;
};

RowView viewOf(const Book::Trends::PageItem& row) {
    RowView view;
    if (auto title = std::dynamic_pointer_cast<GUILabel>(row.getHeader()->getChildAt(0))) view.title = title->getText();
    if (auto mastery = std::dynamic_pointer_cast<GUILabel>(row.getHeader()->getChildAt(2)))
        view.mastery = mastery->getText();
    for (const auto& slot : row.getSpellSlots()->getChildren()) {
        auto column = std::dynamic_pointer_cast<GUIFrame>(slot);
        if (column && column->getChildCount() == 1) {
            view.slots.push_back("locked");
            continue;
        }
        auto cellFrame = column ? std::dynamic_pointer_cast<GUIFrame>(column->getChildAt(1)) : nullptr;
        auto cell = cellFrame ? std::dynamic_pointer_cast<Book::Detail::CheckedItemCell>(cellFrame->getChildAt(0))
                              : nullptr;
        std::string text = cell ? "cell " + std::to_string(cell->getItemId()) : "?";
        if (cellFrame && cellFrame->getChildCount() == 2) text += "+arrow";
        view.slots.push_back(text);
    }
    return view;
}

class SpellBookEndToEnd : public EndToEndOnLocation {
protected:
    SpellBookEndToEnd() : EndToEndOnLocation("spell book", "book_") { stepsLimit = std::chrono::seconds(20); }
    void TearDown() override {
        Platform::setUrlOpener(nullptr);
        EndToEndOnLocation::TearDown();
    }
    std::shared_ptr<Book::Window> book() const {
        auto g = gui();
        return g ? std::dynamic_pointer_cast<Book::Window>(g->findChildByName("book", false, false)) : nullptr;
    }
    std::vector<std::string> tabs() const {
        std::vector<std::string> out;
        const auto& sheet = book()->getSheetIfBuilt();
        for (int i = 0; sheet && i < sheet->getPageCount(); ++i) out.push_back(describe(sheet->getPage(i)));
        return out;
    }
    std::string current() const { return describe(book()->getSheetIfBuilt()->getCurrentPage()); }
    /// The user model's report of the learned spells.
    BusRecorder bookEvents{{BusEvent::kBookChanged}};
    void openBook() {
        Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("book")}});
        ASSERT_TRUE(stepsUntil([&] { return book() && book()->isOpen() && book()->getSheetIfBuilt(); }));
        for (int i = 0; i < 3; ++i) step();
    }
};

TEST_F(SpellBookEndToEnd, TheBookOpensOnThePlayersSchools) {
    enterAsNewPlayer("book@example.org", "secret-pass-12", "Чародей");
    if (HasFatalFailure()) return;
    std::vector<std::string> opened;
    Platform::setUrlOpener([&opened](const std::string& url) { opened.push_back(url); });

    // 1. The double's user information carries the book and the mastery.
    UserVO* player = user();
    ASSERT_TRUE(stepsUntil([&] { return bookEvents.count(BusEvent::kBookChanged) >= 1; }));
    EXPECT_EQ(player->getBook(), std::vector<int>(std::begin(dc::kStartBook), std::end(dc::kStartBook)));
    EXPECT_EQ(player->getAttr("masteryFire"), 50.0);
    EXPECT_EQ(player->getAttr("masteryLife"), 0.0);
    EXPECT_EQ(player->getTrend(), dc::kStartTrend);

    // 2. "book": the class overview, the nephilim overview and the schools in class order.
    openBook();
    if (HasFatalFailure()) return;
    EXPECT_EQ(tabs(), (std::vector<std::string>{"overview", "nephilim", "Огонь", "Жизнь", "Вода"}));
    EXPECT_EQ(current(), "overview");
    auto overview = std::dynamic_pointer_cast<Book::Trends::Page>(book()->getSheetIfBuilt()->getCurrentPage());
    ASSERT_TRUE(overview);
    const auto& rows = overview->getRows();
    ASSERT_EQ(rows.size(), 2u);  // added from the highest code: "Жизнь", then "Огонь" on top
    const RowView fire = viewOf(*rows[1]);
    EXPECT_EQ(fire.title, "Огонь I");
    EXPECT_EQ(fire.mastery, "Мастерство: 50/100");
    EXPECT_EQ(fire.slots, (std::vector<std::string>{"cell 9101", "cell 9102", "cell 9104", "locked", "locked"}));
    const RowView life = viewOf(*rows[0]);
    EXPECT_EQ(life.title, "Жизнь I");
    EXPECT_EQ(life.mastery, "Мастерство: 0/100");
    EXPECT_EQ(life.slots, (std::vector<std::string>{"cell 9103", "locked", "locked", "locked", "locked"}));

    // 3. "Подробнее" opens the magic help page on the double's site.
    auto more = book()->getTitleButton(book()->getMoreButtonIndex());
    ASSERT_TRUE(more);
    more->onWidgetEvent(more.get(), 0, GUIWidget::kUiClicked, {});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("https://127.0.0.1:", 0), 0u) << opened[0];
    EXPECT_NE(opened[0].find("/info/magic"), std::string::npos) << opened[0];

    // 4. A click on the fire row selects its tab; closing on it and opening again shows it again.
    rows[1]->onWidgetEvent(rows[1].get(), 0, GUIWidget::kUiClicked, {});
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(current(), "Огонь");
    book()->close();
    for (int i = 0; i < 3; ++i) step();
    openBook();
    if (HasFatalFailure()) return;
    EXPECT_EQ(current(), "Огонь");

    // 5. Nothing to learn at the first sign-in: no badge on the book button; no alert, no refusal.
    auto panel = gui()->getButtonPanel();
    ASSERT_TRUE(panel);
    auto button = panel->findButton("book");
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->getRedBadge() && button->getRedBadge()->isVisible());
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    for (const std::string& line : server.lines()) EXPECT_EQ(line.find(" error"), std::string::npos) << line;
}

}  // namespace
}  // namespace qm::test
