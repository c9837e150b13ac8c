// The school page of the spell book: its rows by learned rank, next rank, resources and
// requirements, the requirement texts, the resources' sufficiency and buy quantities, the learn
// command, the highlight; the page's title, class notice and row order.

#include <gtest/gtest.h>

#include <array>

#include "core/events/BusEventIds.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "modules/main_screen/MainGUI.h"
#include "records/NpcShopRecords.h"
#include "modules/item_cells/GUICellForCollections.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/inventory/ItemButtons.h"
#include "modules/spellbook/book/SchoolData.h"
#include "modules/spellbook/book/SchoolFields.h"
#include "modules/spellbook/book/TrendPage.h"
#include "modules/spellbook/book/tests/BookTestSupport.h"

namespace qm::test {
namespace {

using Gui::Book::Trend::PageItem;
// Item template id of the one resource used here. costly() writes it as the key of the upgrade
// cost and holdRunes() puts the same id into the bag, so cost and stock meet on it.
constexpr int kRune = 5001;

// Stand-alone host for a page, so that a page can be shown without a whole book. It records the
// titles the page sets and answers the other calls with null or false.
class HostRecorder : public Gui::Book::Detail::WindowBase {
public:
    void setPageTitle(const std::string& title, const std::string& address,
                      const std::optional<cocos2d::ccColor3B>& colour) override {
        // Joined as title, address and the red channel of the colour, with "-" when no colour is
        // given, so one string comparison checks all three.
        titles.push_back(title + "|" + address + "|" + (colour ? std::to_string(colour->r) : "-"));
    }
    std::shared_ptr<Gui::Book::Trend::Page> selectSchoolPage(const DmgType*) override { return nullptr; }
    bool hasTargetSpells() const override { return false; }
    std::vector<std::string> titles;
};

/// What a row shows from left to right: "learned", "locked", "prompt", "spacer", "plus",
/// "resource", "arrow", "next", "message".
std::vector<std::string> partsOf(const PageItem& row) {
    std::vector<std::string> parts;
    // The parts are told apart by the widgets inside each frame, so a change in how PageItem nests
    // its children has to be followed here.
    for (const auto& child : row.getChildren()) {
        auto frame = std::dynamic_pointer_cast<GUIFrame>(child);
        // Hidden frames are left out, so the list holds what the player sees.
        if (!frame || !frame->isVisible()) continue;
        // A frame without children only takes up room. Handling it first also guarantees that
        // getChildAt(0) below has a child to return.
        if (frame->getChildCount() == 0) {
            parts.push_back("spacer");
            continue;
        }
        // The type of the first child decides in most cases. The next spell's frame is known by
        // its second child being the row's own next cell, and two text views differ only in the
        // left padding: a message has some, a prompt has none.
        auto first = frame->getChildAt(0);
        if (std::dynamic_pointer_cast<Gui::Book::Detail::CheckedItemCell>(first)) parts.push_back("learned");
        else if (std::dynamic_pointer_cast<Gui::Item::VariantButton::VariantButtonFrame>(first)) parts.push_back("resource");
        else if (frame->getChildCount() == 2 && frame->getChildAt(1) == row.getNextCell()) parts.push_back("next");
        else if (auto sprite = std::dynamic_pointer_cast<GUILazySprite>(first)) {
            // The plus, the arrow and the locked picture are all lazy sprites, so only the image
            // path separates them; a path with neither known name counts as "locked".
            const std::string path = sprite->getPath();
            parts.push_back(path.find("bigPlus") != std::string::npos       ? "plus"
                            : path.find("bigArrowRight") != std::string::npos ? "arrow"
                                                                              : "locked");
        } else if (std::dynamic_pointer_cast<GUICustomRichTextView>(first))
            parts.push_back(frame->getPaddingLeft() > 0 ? "message" : "prompt");
        else
            parts.push_back("?");
    }
    return parts;
}

// Fixture for single rows of the fire school: it builds spells with a rune cost, sets the number
// of runes held and makes a row from a learned and a next spell.
class BookSchoolPage : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        // The tests count resources from an empty bag, so whatever it held before is removed.
        user()->getData().m_bag.clear();
    }
    /// A row of the fire school for the learned and next spells (ids, 0: none).
    std::shared_ptr<PageItem> row(int learned, int next, int pointsToNext = 50, int schoolRank = 1) {
        // An id of 0 becomes a null spell: no learned spell means the chain has not been started,
        // no next spell means it is complete. The colour is the FF6600 that the requirement texts
        // repeat.
        return make<PageItem>(learned ? world->getSpell(learned) : nullptr, next ? world->getSpell(next) : nullptr,
                              cocos2d::ccColor3B{0xFF, 0x66, 0x00}, pointsToNext, schoolRank, 1000, 0);
    }
    static core::Amf costly(int id, int first, int next, int order, int rank, int runes) {
        core::Amf record = spell(id, kFire, first, next, order, rank);
        // With runes at 0 the record gets no rune entry, so the row has no resource to show.
        if (runes > 0) record["upgradeCost"][std::to_string(kRune)] = runes;
        return record;
    }
    // Sets an absolute count, not an addition, because the bag is emptied first. With 0 the bag
    // stays empty instead of holding a stack of zero.
    void holdRunes(int count) {
        user()->getData().m_bag.clear();
        if (count > 0)
            user()->getData().m_bag.addItem(ItemData(object({{"id", "r"}, {"itemTplId", kRune}, {"place", object({{"bag", count}})}})));
    }
};

TEST_F(BookSchoolPage, RowsByLearnedNextResourcesAndRequirements) {
    // Spells 11 and 12 form one chain, in which 12 costs 2 runes; 21 is free, 31 costs 1 rune, and
    // 41 needs school rank 3.
    setSpells({costly(11, 11, 12, 1, 1, 0), costly(12, 11, 0, 1, 1, 2), costly(21, 21, 0, 2, 1, 0),
               costly(31, 31, 0, 3, 1, 1), costly(41, 41, 0, 4, 3, 0)});
    // Five runes cover each cost above, so the differences between the rows come from ranks and
    // requirements and not from a shortage.
    holdRunes(5);
    struct Case {
        const char* what;
        int learned, next, schoolRank;
        std::vector<std::string> parts;
        bool button;
    };
    // The learn button goes with a next spell whose rank the school has reached. Spell 12 has no
    // successor and 41 asks for rank 3 while the school has 1, so both rows end in a message
    // instead.
    const Case cases[] = {
        {"no learned rank, no resources", 0, 21, 1, {"locked", "arrow", "next"}, true},
        {"no learned rank, resources", 0, 31, 1, {"prompt", "spacer", "resource", "arrow", "next"}, true},
        {"learned and next", 11, 12, 1, {"learned", "plus", "resource", "arrow", "next"}, true},
        {"complete", 12, 0, 1, {"learned", "message"}, false},
        {"school rank too low", 0, 41, 1, {"locked", "message"}, false},
    };
    for (const Case& c : cases) {
        auto r = row(c.learned, c.next, 50, c.schoolRank);
        EXPECT_EQ(partsOf(*r), c.parts) << c.what;
        EXPECT_EQ(static_cast<bool>(r->getLearnButton()), c.button) << c.what;
    }
    EXPECT_EQ(row(12, 0)->getMessage(), "Вы достигли максимальной ступени данного заклинания.");
}

TEST_F(BookSchoolPage, RequirementTexts) {
    // The chain 61, 62 asks for school rank 1 and then 3, and 71 is a chain of one. The rows below
    // pass school ranks below or equal to these to switch the text on and off.
    setSpells({spell(61, kFire, 61, 62, 1, 1), spell(62, kFire, 61, 0, 1, 3), spell(71, kFire, 71, 0, 2, 1)});
    AmfLongMap<ItemTpl> tpls;
    // The spell names in the texts come from these templates, numbered 1000 plus the spell id.
    // Both ranks of the first chain share one title.
    tpls[1061] = ItemTpl(object({{"id", 1061}, {"title", "Проклятие"}}));
    tpls[1062] = ItemTpl(object({{"id", 1062}, {"title", "Проклятие"}}));
    tpls[1071] = ItemTpl(object({{"id", 1071}, {"title", "Искра"}}));
    store(&World::setItemTpls, std::move(tpls));
    user()->getData().m_level = 1;
    // Each optional sentence has its own cause: 150 points are missing, so the points part
    // appears, and the level passed in, 3, is above the player's 1, so the level sentence appears.
    EXPECT_EQ(row(61, 62, 150, 2)->requirementsText(3),
              "<b>Заклинание уже изучено</b><br>Для изучения заклинания <b>{sys Проклятие, #FF6600}</b>, необходимо "
              "максимум мастерства школы <b>{sys Огонь I, #FF6600}</b>. <b>Требуется очков мастерства:  {sys 150, "
              "#980000}</b> <b>Следующая ступень заклинания станет доступна на  {sys 3, #980000} уровне.</b>");
    // No points short: no points part; the level reached: no level sentence.
    EXPECT_EQ(row(61, 62, 0, 2)->requirementsText(1),
              "<b>Заклинание уже изучено</b><br>Для изучения заклинания <b>{sys Проклятие, #FF6600}</b>, необходимо "
              "максимум мастерства школы <b>{sys Огонь I, #FF6600}</b>.");
    // Without a learned rank: the school without a numeral, the level sentence's own source text.
    EXPECT_EQ(row(0, 71, 0, 0)->requirementsText(2),
              "Для изучения заклинания <b>{sys Искра, #FF6600}</b>, необходимо максимум мастерства школы <b>{sys "
              "Огонь, #FF6600}</b>. <b>Cтупень заклинания станет доступна на  {sys 2, #980000} уровне.</b>");
    // School rank 3 equals the rank of spell 62 and level 1 is reached, so nothing is left to
    // require and the text is empty.
    EXPECT_EQ(row(61, 62, 0, 3)->requirementsText(1), "");
}

TEST_F(BookSchoolPage, ResourcesDecideTheLearnButtonAndTheBuyQuantity) {
    // Spell 12 costs 3 runes, the number against which each held count below is measured.
    setSpells({costly(11, 11, 12, 1, 1, 0), costly(12, 11, 0, 1, 1, 3)});
    struct Case {
        int held;
        bool interactive;
        int buy;
    };
    // The quantity to buy is the shortfall, not below zero: 3 - 2 = 1 and 3 - 0 = 3, while a
    // surplus of 2 at five held still gives 0.
    for (const Case& c : {Case{3, true, 0}, Case{2, false, 1}, Case{0, false, 3}, Case{5, true, 0}}) {
        holdRunes(c.held);
        auto r = row(11, 12);
        // The button exists even when runes are missing; a shortage only makes it faint and stops
        // it from reacting.
        ASSERT_TRUE(r->getLearnButton()) << c.held;
        EXPECT_EQ(r->getLearnButton()->isInteractive(), c.interactive) << c.held;
        // 63 is a quarter of 255, rounded down.
        EXPECT_EQ(r->getLearnButton()->getOpacity(), c.interactive ? 255 : 63) << c.held;
        ASSERT_EQ(r->getBuyCounts().size(), 1u);
        EXPECT_EQ(r->getBuyCounts()[0], c.buy) << c.held;
        // The resource cell keeps its mark in both states, enough and too few.
        auto cell = std::dynamic_pointer_cast<GUICellForCollections>(r->getResourceCells()[0]);
        ASSERT_TRUE(cell && cell->getMark());
    }
}

TEST_F(BookSchoolPage, LearnSendsTheNextSpellAndTheHighlightFollowsIt) {
    // Spell 12 has no cost here, so the button reacts although the bag is empty.
    setSpells({costly(11, 11, 12, 1, 1, 0), costly(12, 11, 0, 1, 1, 0)});
    auto r = row(11, 12);
    auto button = r->getLearnButton();
    ASSERT_TRUE(button);
    // The command goes out within the click itself, so no flush or drain is needed before looking
    // at it.
    button->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, {});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "learnSpell");
    // The next spell's id is sent, not that of the learned spell 11.
    EXPECT_EQ(sent[0].get("spellId").toInt(), 12);
    r->setHighlightedSpell(12);
    EXPECT_TRUE(r->getNextCell()->getSelectedFrame() && r->getNextCell()->getSelectedFrame()->isVisible());
    r->setHighlightedSpell(11);
    // The selection frame may be missing or merely hidden; both count as not highlighted, hence
    // the combined check.
    EXPECT_FALSE(r->getNextCell()->getSelectedFrame() && r->getNextCell()->getSelectedFrame()->isVisible());
}

TEST_F(BookSchoolPage, PageTitleNoticeAndRowOrder) {
    AmfMap<Url> urls;
    // The link is found through the code "physical", which the dmgType constants below tie to the
    // fire school. Water gets no such pair, and so its title later has an empty address.
    urls["physical"] = Url(object({{"id", 3}, {"code", "physical"}, {"url", "/info/fire"}}));
    store(&World::setUrls, std::move(urls));
    AmfMap<AmfMap<int>> consts;
    consts["dmgType"]["physical"] = kFire;
    store(&World::setFightConst, std::move(consts));
    AmfLongMap<::Trend> trends;
    // The player's class is "Воин", as the notice further down says, and that is why the fire page
    // shows no notice.
    trends[1] = ::Trend(object({{"id", 1}, {"title", "Воин"}, {"code", 1}}));
    trends[2] = ::Trend(object({{"id", 2}, {"title", "Маг"}, {"code", 2}}));
    trends[3] = ::Trend(object({{"id", 3}, {"title", "Жрец"}, {"code", 4}}));
    store(&World::setTrends, std::move(trends));
    // Declared before the pages, which receive its plain address, so that it outlives them.
    HostRecorder host;
    auto page = make<Gui::Book::Trend::Page>(schoolRecord(kFire), &host);
    page->setSize(1000, 600);
    // Showing the page is what sets the title and builds the rows, so both are checked only after
    // this call.
    page->onPageShown();
    // The school's orange #FF6600, darkened in its hue to read on the caption strip (red 0x67).
    EXPECT_EQ(host.titles, (std::vector<std::string>{"Огонь I|/info/fire|103"}));
    EXPECT_EQ(page->getClassNotice(), "");  // the player's own class
    ASSERT_EQ(page->getRows().size(), 3u);  // chains 31, 21, 11 added from the highest order
    // The school of another class: the notice names its class.
    auto water = make<Gui::Book::Trend::Page>(schoolRecord(kWater), &host);
    water->setSize(1000, 600);
    water->onPageShown();
    EXPECT_EQ(water->getClassNotice(),
              "<b>{sys Внимание:, #980000}</b> Ваш текущий класс: \"Воин\". Вы можете учить и улучшать заклинания "
              "школы \"Вода\", но не можете их использовать, пока не смените класс на \"Маг\".");
    EXPECT_EQ(host.titles.back(), "Вода I||27");  // no help link; the school's colour darkened as above
    // Hiding the page undoes that work: both its widgets and its list of rows are emptied.
    water->onPageHidden();
    EXPECT_EQ(water->getChildCount(), 0);
    EXPECT_TRUE(water->getRows().empty());
}

TEST_F(BookSchoolPage, TheLearnButtonDrawsAtAQuarterOpacityWithoutItsResources) {
    setSpells({costly(11, 11, 12, 1, 1, 0), costly(12, 11, 0, 1, 1, 3)});
    // RGB of the same point of the button, first with enough runes and then with one too few.
    std::array<int, 3> drawn[2];
    for (int i = 0; i < 2; ++i) {
        // Three runes meet the cost of spell 12, two do not, so the second pass draws the faint
        // button.
        holdRunes(i == 0 ? 3 : 2);
        auto r = row(11, 12);
        auto button = r->getLearnButton();
        ASSERT_TRUE(button);
        // Anchored at its lower left corner, so the offsets read below are measured from a known
        // point, (100, 100).
        button->setPosition(100, 100, GUIWidget::kAlignLeft | GUIWidget::kAlignBottom);
        // A white background makes the later arithmetic simple: whatever is blended over it starts
        // from 255 in each channel.
        glClearColor(1.f, 1.f, 1.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        button->visit();
        // Low in the button's left quarter: the face, clear of the caption.
        drawn[i] = readRGB(100 + button->getWidth() / 8, 100 + button->getHeight() / 4);
    }
    // The channel farthest from white shows the change of opacity most clearly; one that is near
    // 255 at full opacity would hardly move.
    int channel = 0;  // the channel the face darkens most
    for (int c = 1; c < 3; ++c)
        if (drawn[0][c] < drawn[0][channel]) channel = c;
    // Makes sure the point lies on the button and not on the white background, where both passes
    // would read the same.
    ASSERT_LT(drawn[0][channel], 235) << "the face is drawn at full colour";
    // Blending over white at 63/255 keeps that share of the darkening. For example, a channel of
    // 55 is darkened by 200; 200 * 63 / 255 is 49, so 206 is expected. The tolerance of 6 below
    // absorbs rounding.
    const int expected = 255 - (255 - drawn[0][channel]) * 63 / 255;
    EXPECT_NEAR(drawn[1][channel], expected, 6) << drawn[0][channel];
}


// Adds to the fire school an item that raises mastery, a shop offer for it and recorded alerts.
// The state after SetUp is one in which the plus button shows, and tests change it from there.
class BookMasteryPlus : public BookSchoolPage {
protected:
    void SetUp() override {
        BookSchoolPage::SetUp();
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
            alerts.push_back(title + "|" + text);
            lastButtons = buttons;
        });
        setSchoolOffer(77, 50);
        AmfLongMap<NpcItem> offers;
        // The offer's id is the growUpItem of the fire school, and its npcId is the globalStoreNpc
        // of the settings. At price 5, three items cost the 15 that the question quotes.
        offers[77] = NpcItem(object({{"id", 77}, {"npcId", 9}, {"itemTplId", 1141}, {"price", 5}, {"moneyType", 1}}));
        store(&World::setNpcItems, std::move(offers));
        world->indexNpcItems();
        setSettings(0.0);
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = 1;
        enums["moneyType"]["real"] = 2;
        store(&World::setEnum, std::move(enums));
        user()->getData().m_attrs["masteryFire"] = 150;
        user()->getData().m_level = 1;
    }
    void TearDown() override {
        // The observer captures this fixture, so it is removed while the fixture still exists.
        MainGUI::setAlertObserver(nullptr);
        BookSchoolPage::TearDown();
    }
    // Replaces the whole school table, so water has to be listed again as well. Call it before
    // showFire(), which looks the fire record up at that moment.
    void setSchoolOffer(int growUpItem, int capacity) {
        core::Amf fire = school(kFire, "Огонь", 1, "masteryFire", "#FF6600");
        fire["growUpItem"] = growUpItem;
        fire["upItemCapacity"] = capacity;
        setSchools({fire, school(kWater, "Вода", 2, "masteryWater", "#3366FF")});
    }
    void setSettings(double survival) {
        // The settings are stored as a new whole, so the shop's NPC must be repeated here or the
        // offer would lose its shop.
        store(&World::setSettings, Settings(object({{"globalStoreNpc", 9}, {"survival", survival}})));
    }
    std::shared_ptr<Gui::Book::Trend::Page> showFire() {
        auto page = make<Gui::Book::Trend::Page>(schoolRecord(kFire), &host);
        page->setSize(1000, 600);
        page->onPageShown();
        return page;
    }
    void press(const std::shared_ptr<Gui::Book::Trend::Page>& page) {
        // Hands the click straight to the page with the plus button as its source; the page must
        // therefore have one.
        page->onWidgetEvent(page->getPlusButton().get(), 0, GUIWidget::kUiClicked, {});
    }
    void answer(const std::string& caption) {
        for (const GUIAlertButtonWithTag& button : lastButtons)
            if (button.text == caption && button.callback) button.callback();
    }
    HostRecorder host;
    std::vector<std::string> alerts;
    std::list<GUIAlertButtonWithTag> lastButtons;
};

TEST_F(BookMasteryPlus, NoPlusButtonWhereNothingCanBeBought) {
    struct Case {
        const char* what;
        double survival;
        int growUpItem, capacity, mastery, level;
    };
    // The first four cases each change one value of the SetUp state, so the reason for the missing
    // button is clear. The last raises the level to 3 along with the mastery, so that the level is
    // not what forbids it.
    const Case cases[] = {
        {"survival", 1.0, 77, 50, 150, 1},     {"no mastery item", 0.0, 0, 50, 150, 1},
        {"rank above the level's", 0.0, 77, 50, 350, 1}, {"capacity 0", 0.0, 77, 0, 150, 1},
        {"beyond the last rank", 0.0, 77, 50, 500, 3},
    };
    for (const Case& c : cases) {
        // All four inputs are set again in each pass, so nothing carries over from the case
        // before.
        setSettings(c.survival);
        setSchoolOffer(c.growUpItem, c.capacity);
        user()->getData().m_attrs["masteryFire"] = c.mastery;
        user()->getData().m_level = c.level;
        EXPECT_FALSE(showFire()->getPlusButton()) << c.what;
    }
}

TEST_F(BookMasteryPlus, RaiseAsksThePriceAndBuysWhenTheMoneySuffices) {
    auto page = showFire();
    ASSERT_TRUE(page->getPlusButton());
    // Mastery stands at 150 and one item adds 50, so three items cover up to 150 missing points.
    EXPECT_EQ(page->getItemsToBuy(), 3);
    press(page);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Мастерство|Повысить ступень магии до \"Огонь III\" за {money 15}?");
    ASSERT_EQ(lastButtons.size(), 2u);
    EXPECT_EQ(lastButtons.front().style, "Green");
    EXPECT_EQ(lastButtons.back().style, "Red");
    // A copy, because the next alert overwrites lastButtons and the question has to be answered
    // once more below.
    const auto question = lastButtons;
    // One short of the price of 15: the answer leads to a second alert and no command.
    user()->getData().m_money = 14;
    answer("Да");
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1], "Недостаточно денег|Недостаточно денег для прокачки мастерства");
    EXPECT_EQ(lastButtons.front().tag, -63);
    EXPECT_TRUE(sent.empty());
    // The answer after the page is gone buys what was asked.
    lastButtons = question;
    // The callback kept in the question has to work without the page, so it must carry the
    // purchase with it.
    page.reset();
    // Exactly the price is enough.
    user()->getData().m_money = 15;
    answer("Да");
    ASSERT_EQ(sent.size(), 1u) << testing::PrintToString(alerts);
    EXPECT_EQ(sent[0].get("cmd").toString(), "processStore");
}

TEST_F(BookMasteryPlus, TheAnswerAfterTheBookRebuiltBuysWhatWasAsked) {
    // Uses a whole book instead of the recording host, because it is the book that replaces its
    // pages when the mastery changes.
    auto book = openBook();
    auto page = book->selectSchoolPage(schoolRecord(kFire));
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->getPlusButton());
    press(page);
    ASSERT_EQ(alerts.size(), 1u);
    // The mastery changes while the question is open: the book rebuilds its pages.
    std::weak_ptr<Gui::Book::Trend::Page> asked = page;
    page.reset();
    // With 100 points more, a fresh count would come to one item instead of three, which lets the
    // final check tell the asked quantity from a recalculated one.
    user()->getData().m_attrs["masteryFire"] = 250;
    Model::getInstance()->post(BusEvent::kAttrsChanged, {{"attrs", AmfMap<int>()}});
    flush();
    // The flush delivers the event, and the book's next update then swaps the pages, so both are
    // needed before the old page can be gone.
    book->update(0.f);
    EXPECT_TRUE(asked.expired()) << "the page the question came from is gone";
    user()->getData().m_money = 15;
    answer("Да");
    ASSERT_EQ(sent.size(), 1u) << testing::PrintToString(alerts);
    EXPECT_EQ(sent[0].get("cmd").toString(), "processStore");
    // Three, the count the player agreed to, although the mastery has risen since.
    EXPECT_EQ(sent[0].get("npcItems").get(0).get("cnt").toInt(), 3);
    book->close();
}

}  // namespace
}  // namespace qm::test
