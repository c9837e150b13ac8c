// The clan registration page: the register checks and their order, the readiness from the
// documents (once per frame), the emblem chooser across hiding and showing, the list's scroll.
#include <gtest/gtest.h>

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/ScrollableTable.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/clans/GUIClanRegistrationPage.h"
#include "modules/clans/tests/ClanTestSupport.h"
#include "modules/item_cells/GUICellForCollections.h"
#include "records/ItemTpl.h"

namespace qm::test {
namespace {

using Gui::Units::S;

// Drives the clan registration page over a small world of two item templates, a price and twelve
// emblems, and reads back alerts, captured commands and widget state. SetUp fills the world and
// the player's money before the page is built, and TearDown drops the page before emptying them,
// since the world outlasts a case. The helpers act as the player would: give adds to the bag,
// while press and choose raise the click event on the page's own buttons. The cases follow the
// register checks, the readiness worked out in update after bus events, and what hiding keeps.
constexpr int kCharter = 501;
constexpr int kSeal = 502;
constexpr int kPrice = 500;

class ClanRegistrationTest : public ClanTest {
protected:
    void SetUp() override {
        ClanTest::SetUp();
        core::Amf tpls(core::AmfKind::Array);
        tpls[std::to_string(kCharter)] = object({{"id", kCharter}, {"title", "Грамота основателя"}, {"picture", "c.png"}});
        tpls[std::to_string(kSeal)] = object({{"id", kSeal}, {"title", "Печать"}, {"picture", "s.png"}});
        world->setItemTpls(AmfLongMap<ItemTpl>(tpls));
        // The values are the counts needed, two seals and one charter. The keys go in as 502 then
        // 501, against the ascending order that the readiness case expects of the cells.
        core::Amf items(core::AmfKind::Array);
        items[std::to_string(kSeal)] = 2;
        items[std::to_string(kCharter)] = 1;
        world->setClanSettings(ClanSettings(object({{"registerPrice", kPrice},
                                                    {"registerItems", items},
                                                    {"registrationDescr", "<b>Правила</b>"}})));
        core::Amf emblems(core::AmfKind::Array);
        // Id 9 is the one unique emblem, so eleven of the twelve are offered. There is no id 1, so
        // an emblem's place in the offer is not its id.
        for (int id : {0, 2, 3, 9, 4, 5, 6, 7, 8, 10, 11, 12})
            emblems[std::to_string(id)] = object({{"id", id},
                                                  {"unique", id == 9},
                                                  {"picture", "static/data/gui/clans/emblems/picture" + std::to_string(id) + ".png"}});
        world->setClanEmblems(AmfLongMap<ClanEmblem>(emblems));
        // Equal to the price, the least that passes the money check; kPrice - 1 is refused.
        user().m_money = kPrice;
        page = std::make_shared<GUIClanRegistrationPage>("static/data/gui/clans/tabs/registr.png", "", S(1400.f),
                                                         S(1000.f), nullptr);
        page->init();
    }
    void TearDown() override {
        // The page goes while the world still holds the records it was built from.
        page.reset();
        // ClanTest's own TearDown resets the clan, the name and the kind, but not the bag or the
        // money, so this class clears what it added.
        user().m_bag.clear();
        user().m_money = 0;
        world->setClanSettings(ClanSettings());
        world->setClanEmblems({});
        world->setItemTpls({});
        ClanTest::TearDown();
    }
    // Adds a bag record but posts no event, so a shown page learns of the item only when the case
    // posts a bag event and runs a frame.
    void give(const std::string& id, int tplId, int count) {
        user().m_bag.addItem(ItemData(object({{"id", id}, {"itemTplId", tplId}, {"place", object({{"bag", count}})}})));
    }
    void press() {
        const auto& button = page->getRegisterButton();
        button->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    }
    // Finds the emblem's index in the offer and clicks the button at the same index, so the two
    // lists must stay parallel. FAIL leaves only this helper; the calling case runs on.
    void choose(int emblemId) {
        const auto& ids = page->getOfferedEmblems();
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == emblemId) {
                const auto& b = page->getEmblemButtons()[i];
                b->onWidgetEvent(b.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
                return;
            }
        FAIL() << "emblem " << emblemId << " not offered";
    }

    std::shared_ptr<GUIClanRegistrationPage> page;
};

TEST_F(ClanRegistrationTest, RegisterChecksNameMoneyAndEmblemInOrder) {
    const std::string alert1 = localize("Внимание") + "|" + localize("Введите название клана (4-25 символов)");
    const std::string alert2 =
        localize("Внимание") + "|" +
        localize("Недостаточно денег для регистрации клана. Воспользуйтесь банком для пополнения своего счета.");
    const std::string alert3 = localize("Внимание") + "|" + localize("Эмблема не выбрана");
    page->onPageShown();
    // The length is counted in UTF-16 units, blanks included: 3 and 26 are refused, 4 and 25 pass.
    // Two letters and one character outside the BMP make 2 + 2 = 4 and pass. Emblem 0 can be
    // clicked, yet counts as no choice. The last row breaks all three rules and expects the name
    // alert alone.
    const struct Case {
        const char* name;
        std::u16string title;
        int money;
        int emblem;  // -1: none chosen
        std::string alert;  // "" : sent
    } cases[] = {
        {"three units", u"Абв", kPrice, 2, alert1},
        {"twenty-six units", std::u16string(26, u'я'), kPrice, 2, alert1},
        {"four units", u"Абвг", kPrice, 2, ""},
        {"twenty-five units", std::u16string(25, u'я'), kPrice, 2, ""},
        {"blanks count", u"   Аб", kPrice, 2, ""},
        {"outside the BMP counts two", u"Аб\U0001F600", kPrice, 2, ""},
        {"a unit too few money", u"Абвг", kPrice - 1, 2, alert2},
        {"no emblem", u"Абвг", kPrice, -1, alert3},
        {"emblem 0 is none", u"Абвг", kPrice, 0, alert3},
        {"only the first failure", u"Аб", kPrice - 1, -1, alert1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new page, so no title or emblem is carried over, and the old one is
        // hidden first so that it stops listening. The new page must be shown before choose, as
        // nothing is offered until then.
        page->onPageHidden();
        page = std::make_shared<GUIClanRegistrationPage>("", "", S(1400.f), S(1000.f), nullptr);
        page->init();
        page->onPageShown();
        alerts.clear();
        commands.clear();
        // Set after the page is shown and without an event, so the check must use the balance as
        // it is now. A balance kept from showing would let the kPrice - 1 row through.
        user().m_money = c.money;
        page->getNameEdit()->setWideText(c.title);
        if (c.emblem >= 0) choose(c.emblem);
        press();
        if (c.alert.empty()) {
            EXPECT_TRUE(alerts.empty()) << (alerts.empty() ? "" : alerts.back());
            // Stops the case before commands[0] is read from an empty vector. No row gives the
            // player the required items and the command is still expected, so the items are no
            // condition for sending.
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(commands[0].get("cmd").toString(), "createClan");
            EXPECT_EQ(commands[0].get("title").toString(), utf16ToUtf8(c.title)) << "sent as typed, blanks too";
            EXPECT_EQ(commands[0].get("emblemId").toInt(), c.emblem);
        } else {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts.back(), c.alert);
            EXPECT_TRUE(commands.empty());
            if (c.alert == alert2) {
                ASSERT_EQ(lastButtons.size(), 2u);
                EXPECT_EQ(lastButtons.back().tag, -63) << "the bank";
            }
        }
    }
}

TEST_F(ClanRegistrationTest, ReadinessFollowsTheDocumentsOncePerFrame) {
    page->onPageShown();
    ASSERT_EQ(page->getItemCells().size(), 2u);
    EXPECT_EQ(page->getItemCells()[0]->getItemId(), kCharter) << "ascending template id";
    EXPECT_FALSE(page->getReadyFrame()->isVisible());
    EXPECT_TRUE(page->getItemsPanel()->isVisible());
    EXPECT_EQ(page->getRegisterButton()->getOpacity(), 127);

    give("c1", kCharter, 1);
    give("s1", kSeal, 2);
    // Only the difference counts, since the page may already have evaluated its readiness while
    // being shown.
    const int before = page->getReadinessEvaluations();
    // post flushes the bus at once, so the page has received all three events before the check
    // below; just the evaluation waits for update.
    post(BusEvent::kBagItemChanged);
    post(BusEvent::kBagItemChanged);
    post(BusEvent::kUserInfoApplied);
    EXPECT_EQ(page->getReadinessEvaluations(), before) << "nothing until the frame";
    page->update(0.f);
    EXPECT_EQ(page->getReadinessEvaluations(), before + 1) << "three events, one evaluation";
    EXPECT_TRUE(page->getReadyFrame()->isVisible());
    EXPECT_TRUE(page->getSeparator()->isVisible());
    EXPECT_FALSE(page->getItemsPanel()->isVisible());
    EXPECT_FALSE(page->getItemsLabel()->isVisible());
    EXPECT_EQ(page->getRegisterButton()->getOpacity(), 255);

    // One of the two items missing is enough to undo the readiness, even with the seals complete.
    user().m_bag.clear();
    give("s1", kSeal, 2);
    post(BusEvent::kBagItemDropped);
    page->update(0.f);
    EXPECT_FALSE(page->getReadyFrame()->isVisible());
    EXPECT_TRUE(page->getItemsPanel()->isVisible());
    EXPECT_EQ(page->getRegisterButton()->getOpacity(), 127);

    page->onPageHidden();
    // Taken after hiding, so an evaluation made by hiding itself would not disturb the comparison.
    const int hidden = page->getReadinessEvaluations();
    post(BusEvent::kBagItemDropped);
    page->update(0.f);
    EXPECT_EQ(page->getReadinessEvaluations(), hidden) << "hidden: not listening";
}

TEST_F(ClanRegistrationTest, EmblemChoiceSurvivesHidingAndUniqueOnesAreNeverOffered) {
    EXPECT_TRUE(page->getOfferedEmblems().empty()) << "empty until shown";
    page->onPageShown();
    EXPECT_EQ(page->getOfferedEmblems(), (std::vector<int>{0, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12}));
    page->getEmblemTable()->scrollBy(2);
    // Read back and not taken as 2, so the case still holds if the table stops the scroll earlier.
    const int scroll = page->getEmblemTable()->getFirstColumn();
    choose(11);
    EXPECT_EQ(page->getSelectedEmblemId(), 11);
    page->onPageHidden();
    EXPECT_TRUE(page->getOfferedEmblems().empty());
    EXPECT_EQ(page->getSelectedEmblemId(), 11) << "kept while hidden";
    page->onPageShown();
    EXPECT_EQ(page->getSelectedEmblemId(), 11);
    ASSERT_TRUE(page->getEmblemTable()->getSelected());
    // Index 9 is emblem 11: the offer runs 0, 2 to 8, 10, 11, 12.
    EXPECT_EQ(page->getEmblemTable()->getSelected(), page->getEmblemButtons()[9]) << "the same emblem selected again";
    EXPECT_EQ(page->getEmblemTable()->getFirstColumn(), scroll) << "the scroll restored";

    // Starts away from the top, or the expected 0 would hold without any scrolling. The start of
    // editing in the name field must bring the list back up.
    page->getList()->scrollTo(50);
    page->onWidgetEvent(page->getNameEdit().get(), 0, GUIRichTextEdit::kUiEditingStarted, UiEventPoint());
    EXPECT_EQ(page->getList()->getScrollPosition(), 0);
}

}  // namespace
}  // namespace qm::test
