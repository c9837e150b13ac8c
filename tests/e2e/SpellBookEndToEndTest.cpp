// The spell book against the development server: a new character's book and mastery reach the
// client, "book" opens on the overviews and the schools of his class in class order, the class
// overview shows the fire and life rows with their mastery and spell slots, "Подробнее" opens the
// magic help page on the double's site, a row click selects its school, which the book shows
// again after closing; nothing is learnable, so the button panel's book button has no badge.
// With the "book" kit: the fire school's page lists its chains, the plus button buys a mastery
// scroll at the double's price, the shield's next rank is learned with the kit's rune, a refused
// "learnSpell" changes nothing, and the class selection buys the second class, whose schools the
// book's tabs then follow. The class selection opens from the first location's "Зал классов".

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "devserver/content/SpellBookFacts.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlert.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/cells/GUICell.h"
#include "gui/GUILazySprite.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"
#include "modules/spellbook/book/BookWindow.h"
#include "modules/spellbook/book/GUISelectClass.h"
#include "modules/spellbook/book/SchoolData.h"
#include "modules/spellbook/book/SchoolFields.h"
#include "modules/spellbook/book/TrendPage.h"
#include "modules/spellbook/book/TrendsPage.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace spell_book_e2e {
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
    BusRecorder bookEvents{BusEvent::kBookChanged};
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
    for (const auto& child : gui()->getChildren())  // the refusal's alert, read above
        if (std::dynamic_pointer_cast<GUIAlert>(child) && child->isOpen()) child->close();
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

/// Every label text under the widget, depth first.
void collectLabels(const GUIWidget& widget, std::vector<std::string>& out) {
    if (auto label = dynamic_cast<const GUILabel*>(&widget)) out.push_back(label->getText());
    if (auto frame = dynamic_cast<const GUIFrame*>(&widget))
        for (const auto& child : frame->getChildren())
            if (child) collectLabels(*child, out);
}
bool hasLabel(const GUIWidget& widget, const std::string& text) {
    std::vector<std::string> all;
    collectLabels(widget, all);
    return std::find(all.begin(), all.end(), text) != all.end();
}

/// The same, for a new character carrying the "book" kit set (one fire rune).
class SpellBookKitEndToEnd : public SpellBookEndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override { return {"--kit=book"}; }
    /// The fire school's page, made current.
    std::shared_ptr<Book::Trend::Page> firePage() {
        for (const auto& page : book()->getSchoolPages())
            if (page->getDmgType()->m_fields.getInt(Book::Fields::kSchoolCode) == dc::kDmgTypePhysical) {
                if (book()->getSheetIfBuilt()->getCurrentPage() != page) {
                    book()->selectSchoolPage(page->getDmgType());
                    for (int i = 0; i < 3; ++i) step();
                }
                return page;
            }
        return nullptr;
    }
    /// The double's accepted lines of `cmd` with `part` since line `from`.
    int acceptedSince(const std::string& cmd, std::size_t from, const std::string& part = "") const {
        int n = 0;
        const std::vector<std::string> lines = server.lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind("cmd " + cmd + " seq ", 0) == 0 && lines[i].find(" ok") != std::string::npos &&
                lines[i].find(part) != std::string::npos)
                ++n;
        return n;
    }
    bool bookBadge() const {
        auto button = gui()->getButtonPanel()->findButton("book");
        return button && button->getRedBadge() && button->getRedBadge()->isVisible();
    }
    BusRecorder trendEvents{{BusEvent::kTrendChanged, BusEvent::kAttrsChanged}};
};

TEST_F(SpellBookKitEndToEnd, MasteryIsBoughtASpellRankLearnedAndAClassChosen) {
    enterAsNewPlayer("bookkit@example.org", "secret-pass-12", "Чародейка");
    if (HasFatalFailure()) return;
    UserVO* player = user();
    ASSERT_TRUE(stepsUntil([&] { return bookEvents.count(BusEvent::kBookChanged) >= 1; }));
    openBook();
    if (HasFatalFailure()) return;

    // 1. The fire school's chains from top to bottom.
    auto page = firePage();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->getRows().size(), 4u);
    const auto& rows = page->getRows();  // from the highest order: the top row last
    EXPECT_TRUE(hasLabel(*rows[3], "Вы достигли максимальной ступени данного заклинания.") ||
                rows[3]->getMessage().find("максимальной ступени") != std::string::npos)
        << rows[3]->getMessage();
    for (int i : {1, 2}) {
        EXPECT_NE(rows[i]->getMessage().find("Требуется очков мастерства"), std::string::npos) << rows[i]->getMessage();
        EXPECT_FALSE(rows[i]->getLearnButton()) << i;
    }
    // The school's orange #FF6600, darkened in its hue to read on the page.
    EXPECT_NE(rows[2]->getMessage().find("{sys Щит, #672900}"), std::string::npos) << rows[2]->getMessage();
    EXPECT_NE(rows[1]->getMessage().find("{sys Проклятие, #672900}"), std::string::npos) << rows[1]->getMessage();
    EXPECT_NE(rows[0]->getMessage().find("Метеор"), std::string::npos) << rows[0]->getMessage();
    EXPECT_FALSE(rows[0]->getLearnButton());
    EXPECT_FALSE(bookBadge());

    // 2. The plus button buys one mastery scroll at the double's price.
    ASSERT_TRUE(page->getPlusButton());
    const int money = player->getMoney();
    const std::size_t from = server.lines().size();
    page->onWidgetEvent(page->getPlusButton().get(), 0, GUIWidget::kUiClicked, {});
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back(), "Мастерство: Повысить ступень магии до \"Огонь II\" за {money 5}?");
    ASSERT_EQ(lastButtons.size(), 2u);
    alerts.clear();
    lastButtons.front().callback();
    ASSERT_TRUE(stepsUntil([&] { return player->getAttr("masteryFire") == 100.0; }))
        << testing::PrintToString(server.lines());
    EXPECT_EQ(acceptedSince("processStore", from, "offer " + std::to_string(dc::kFireMasteryOfferId) + " x1"), 1)
        << testing::PrintToString(server.lines());
    EXPECT_EQ(acceptedSince("processStore", from), 1);
    ASSERT_TRUE(stepsUntil([&] { return player->getMoney() == money - dc::kFireMasteryPrice; }));
    for (int i = 0; i < 3; ++i) step();
    page = firePage();
    ASSERT_TRUE(page);
    EXPECT_TRUE(hasLabel(*page, "Мастерство: 0/200"));
    EXPECT_TRUE(hasLabel(*book(), "Огонь II"));
    EXPECT_TRUE(stepsUntil([&] { return bookBadge(); }));

    // 3. "Щит" shows the rune 1/1 with a tick over an active "Изучить"; learning it takes the rune.
    auto shield = page->getRows()[2];
    ASSERT_EQ(shield->getResourceCells().size(), 1u);
    EXPECT_EQ(shield->getResourceCells()[0]->getItemId(), dc::kFireRuneItemTpl);
    EXPECT_TRUE(shield->getResourceCells()[0]->isCountSufficient());
    ASSERT_TRUE(shield->getLearnButton());
    EXPECT_TRUE(shield->getLearnButton()->isInteractive());
    const std::size_t beforeLearn = server.lines().size();
    const std::size_t books = bookEvents.count(BusEvent::kBookChanged);
    shield->getLearnButton()->onWidgetEvent(shield->getLearnButton().get(), 0, GUIWidget::kUiClicked, {});
    ASSERT_TRUE(stepsUntil([&] { return bookEvents.count(BusEvent::kBookChanged) > books; }));
    EXPECT_EQ(acceptedSince("learnSpell", beforeLearn), 1) << testing::PrintToString(server.lines());
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(player->getBag().countByTemplate(dc::kFireRuneItemTpl, "bag"), 0);
    page = firePage();
    EXPECT_EQ(page->getRows()[2]->getMessage(), "Вы достигли максимальной ступени данного заклинания.");
    EXPECT_FALSE(page->getRows()[2]->getLearnButton());
    EXPECT_TRUE(stepsUntil([&] { return !bookBadge(); }));

    // 4. A rank the mastery does not reach: refused, nothing changes.
    const std::vector<int> bookBefore = player->getBook();
    const int seq = ScriptClient::learnSpell(dc::kCurseRank3Spell);
    ASSERT_TRUE(answered("learnSpell", seq, false));
    ASSERT_TRUE(stepsUntil([&] { return !alerts.empty(); }));
    EXPECT_NE(alerts.back().find("Недостаточно мастерства"), std::string::npos) << alerts.back();
    EXPECT_EQ(player->getBook(), bookBefore);
    alerts.clear();

    // 5. The class selection from the location's "Зал классов" (the link is reported too): three
    // cards; "Выбрать" on the second buys its class.
    book()->close();
    for (const auto& child : gui()->getChildren())  // the refusal's alert, read above
        if (std::dynamic_pointer_cast<GUIAlert>(child) && child->isOpen()) child->close();
    for (int i = 0; i < 3; ++i) step();
    const int hall = dc::classSelectionLinkId(dc::kAreaCount);
    ASSERT_TRUE(stepsUntil([&] { return button(hall) != nullptr; }));
    for (int i = 0; i < 10; ++i) step();
    shoot("hall");
    const std::size_t beforeHall = answeredCommandCount();
    clickLinkButton(hall);
    if (HasFatalFailure()) return;
    std::shared_ptr<GUISelectClass> window;
    ASSERT_TRUE(stepsUntil([&] {
        window = std::dynamic_pointer_cast<GUISelectClass>(gui()->findChildByName("selectclass", false, false));
        return window && window->isOpen();
    })) << testing::PrintToString(alerts);
    // A module link without a component also reports the link, which the double accepts.
    ASSERT_TRUE(stepsUntil([&] { return commands().size() > beforeHall; }));
    for (int i = 0; i < 5; ++i) step();
    const std::vector<std::string> all = commands();
    const std::vector<std::string> sent(all.begin() + static_cast<long>(beforeHall), all.end());
    ASSERT_EQ(sent.size(), 1u) << testing::PrintToString(sent);
    EXPECT_EQ(sent[0].rfind("cmd processLink seq ", 0), 0u) << sent[0];
    EXPECT_NE(sent[0].find(" ok "), std::string::npos) << sent[0];
    const std::string linked = " link " + std::to_string(hall);
    EXPECT_TRUE(sent[0].size() > linked.size() && sent[0].compare(sent[0].size() - linked.size(), linked.size(), linked) == 0)
        << sent[0];
    const auto& cards = window->getClassRow()->getChildren();
    ASSERT_EQ(cards.size(), 3u);
    auto second = std::dynamic_pointer_cast<GUISelectClassItem>(cards[1]);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getTrend().m_fields.getInt(0), dc::kClasses[1].trendId);
    for (int i = 0; i < 10; ++i) step();
    shoot("select_class");
    const std::size_t beforeClass = server.lines().size();
    click(second->getChooseButton()->nodeToWorld(
        cocos2d::CCPoint(static_cast<float>(second->getChooseButton()->getWidth()) / 2.f,
                         static_cast<float>(second->getChooseButton()->getHeight()) / 2.f)));
    if (!alerts.empty() && !lastButtons.empty() && lastButtons.front().callback) {
        alerts.clear();
        lastButtons.front().callback();  // the purchase's confirmation
    }
    ASSERT_TRUE(stepsUntil([&] { return player->getTrend() == dc::kClasses[1].trendId; }))
        << testing::PrintToString(server.lines());
    EXPECT_GE(trendEvents.count(BusEvent::kTrendChanged), 1);
    EXPECT_EQ(acceptedSince("processStore", beforeClass, "offer " + std::to_string(dc::kClasses[1].offerId) + " x1"),
              1);
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(window->getClassRow()->getChildCount(), 0);
    openBook();
    if (HasFatalFailure()) return;
    EXPECT_EQ(tabs(), (std::vector<std::string>{"overview", "nephilim", "Вода", "Жизнь", "Огонь"}));
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    int errors = 0;
    for (const std::string& line : server.lines())
        if (line.rfind("cmd ", 0) == 0 && line.find(" error") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1) << "only the refused learnSpell";
}

}  // namespace
}  // namespace spell_book_e2e
}  // namespace qm::test
