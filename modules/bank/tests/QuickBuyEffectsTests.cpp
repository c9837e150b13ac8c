// Quick buying of special effects: the categories and their visible effects, each row's button
// by bag, offer and template, the expiry line, reopening, the 372 posts and the task pointers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/utils/Format.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "world/widgets/GUIBadge.h"
#include "gui/cells/GUICell.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/bank/AvailableItemFrame.h"
#include "modules/bank/EffectsCategoryItemFrame.h"
#include "modules/bank/GUIQuickBuyingEffects.h"
#include "modules/bank/tests/EquipmentServicesTestSupport.h"
#include "modules/inventory/GUIItemInfoState.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/ActionPointer.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

// A formula record that gives a fixed value. As "condVisible", constant(0) hides an effect; a
// record without the key is shown.
core::Amf constant(int value) {
    return object({{"func", "value.const"}, {"a.0", value}});
}

// Opens the quick buying window on three categories and six effects, chosen so that each kind of
// row button occurs once: use, buy for game money, buy with a badge, search, and none. Rows are
// found by their tag, which is the template id for an effect and the category id for a category.
class QuickBuy : public EquipmentTest {
protected:
    // Categories: 1 (order 2), 2 (order 1), 3 (order 3, its one effect hidden).
    static constexpr int kGuard = 1, kAttack = 2, kHidden = 3;
    // Effect templates.
    static constexpr int kOwned = 401, kCoins = 402, kBadged = 403, kTraded = 404, kNothing = 405, kUnseen = 406;
    static constexpr int kBadge = 6;

    // The base SetUp() runs first and calls extraTemplates(), so the effect templates are stored
    // before the records that refer to them. The window comes last, when the tables are filled;
    // the tests open it themselves, after giving the player items or buffs.
    void SetUp() override {
        EquipmentTest::SetUp();
        AmfLongMap<VipBuffGroup> groups;
        groups[kGuard] = VipBuffGroup(object({{"id", kGuard}, {"title", "Защита"}, {"order", 2},
                                              {"iconMobile", "test_white.png"}}));
        groups[kAttack] = VipBuffGroup(object({{"id", kAttack}, {"title", "Атака"}, {"order", 1},
                                               {"iconMobile", "test_white.png"}, {"condVisible", constant(0)}}));
        groups[kHidden] = VipBuffGroup(object({{"id", kHidden}, {"title", "Тайна"}, {"order", 3}}));
        store(&World::setVipBuffGroups, std::move(groups));
        // Attack: equal orders keep the id order; the buff id falls back to the template.
        setBuffItems({{1, kAttack, 5, kOwned, 0, true},
                      {2, kAttack, 1, kCoins, 902, true},
                      {3, kAttack, 5, kBadged, 0, true},
                      {4, kGuard, 1, kTraded, 0, true},
                      {5, kGuard, 2, kNothing, 0, true},
                      {6, kHidden, 1, kUnseen, 0, false}});
        AmfLongMap<Badge> badges;
        badges[kBadge] = Badge(object({{"id", kBadge}, {"pictureMobile", "test_white.png"}}));
        store(&World::setBadges, std::move(badges));
        // kCoins is sold for 500 of game money and shows a money widget. kBadged is sold for 30
        // reals and shows a badge instead. The other effects have no offer.
        setEffectOffers({{kCoins, 500, kGame, 0}, {kBadged, 30, kReal, kBadge}});
        window = make<GUIQuickBuyingEffects>();
        gui->addChild(window);
    }
    // The window is closed and released before the base fixture clears the player's buffs, so no
    // row is left that reads them.
    void TearDown() override {
        window->close();
        gui->removeChild(window, true);
        window.reset();
        EquipmentTest::TearDown();
    }
    // Runs inside the base SetUp(), before the templates are stored; adding them later would mean
    // replacing the whole table. kTraded is the one marked tradable, which is what gives it a
    // search button.
    void extraTemplates(AmfLongMap<ItemTpl>& tpls) override {
        for (int id : {kOwned, kCoins, kBadged, kNothing, kUnseen}) tpls[id] = tpl(id, 2);
        tpls[kTraded] = ItemTpl(object({{"id", kTraded}, {"title", "Часть 404"}, {"kindId", 1}, {"quality", 9},
                                        {"tradable", true}}));
    }

    // One effect record, filled by position. The article is the item template, and a buff of 0
    // means that the template id serves as the buff id too.
    struct Effect {
        int id;
        int group;
        int order;
        int article;
        int buff;
        bool visible;
    };
    void setBuffItems(const std::vector<Effect>& effects) {
        AmfLongMap<BuffItem> table;
        for (const Effect& e : effects) {
            core::Amf record = object({{"id", e.id}, {"order", e.order}, {"articleId", e.article},
                                       {"buffId", e.buff}, {"vipBuffGroupsId", e.group}});
            // The condition is written for hidden effects only, so the visible ones also cover the
            // case of a record without it.
            if (!e.visible) record["condVisible"] = constant(0);
            table[e.id] = BuffItem(record);
        }
        store(&World::setBuffItems, std::move(table));
    }
    struct EffectOffer {
        int itemTplId;
        int price;
        int moneyType;
        int badge;
    };
    // Replaces the store's offers. Ids count from 1 in the order given, so the kCoins offer of
    // SetUp() has id 1, which a later test expects on the item card.
    void setEffectOffers(const std::vector<EffectOffer>& offers) {
        AmfLongMap<NpcItem> table;
        int id = 0;
        for (const EffectOffer& o : offers) {
            ++id;
            table[id] = NpcItem(object({{"id", id}, {"npcId", kStoreNpc}, {"itemTplId", o.itemTplId},
                                        {"price", o.price}, {"moneyType", o.moneyType}, {"badge", o.badge}}));
        }
        store(&World::setNpcItems, std::move(table));
        // The index is built from the table just stored, so it has to be renewed after each
        // replacement.
        world->indexNpcItems();
    }
    std::vector<int> tags(const std::vector<std::shared_ptr<AvailableItemFrame>>& rows) const {
        std::vector<int> out;
        for (const auto& row : rows) out.push_back(row->getTag());
        return out;
    }
    // Finds a row among the effects on show. An effect of another category gives null, so pick its
    // category first.
    std::shared_ptr<AvailableItemFrame> row(int tplId) const {
        for (const auto& r : window->getEffectRows())
            if (r->getTag() == tplId) return r;
        return nullptr;
    }
    std::shared_ptr<EffectsCategoryItemFrame> category(int id) const {
        for (const auto& r : window->getCategoryRows())
            if (r->getTag() == id) return r;
        return nullptr;
    }
    // Hands the click straight to the window with the category's row as the sender. The window
    // must be open and list the category, otherwise there is no row to send.
    void pick(int categoryId) {
        window->onWidgetEvent(category(categoryId).get(), -200, GUIWidget::kUiClicked, {});
    }

    std::shared_ptr<GUIQuickBuyingEffects> window;
};

TEST_F(QuickBuy, CategoriesByOrderAndTheVisibleEffectsOfTheFirst) {
    window->open();
    std::vector<int> categories;
    std::vector<std::string> names;
    for (const auto& r : window->getCategoryRows()) {
        categories.push_back(r->getTag());
        names.push_back(r->getName());
    }
    // Listed whatever their own condition says.
    EXPECT_EQ(categories, (std::vector<int>{kAttack, kGuard, kHidden}));
    // The name ends in the category id, not in its position: the first row is kAttack, which is 2.
    EXPECT_EQ(names[0], "panel_vip_buffs_2");
    EXPECT_EQ(window->getSelectedCategory(), kAttack);
    EXPECT_TRUE(category(kAttack)->isSelected());
    EXPECT_EQ(category(kAttack)->getTitle()->getText(), "Атака");
    // kCoins has order 1 and comes first. kOwned and kBadged share order 5, so their record ids 1
    // and 3 decide.
    EXPECT_EQ(tags(window->getEffectRows()), (std::vector<int>{kCoins, kOwned, kBadged}));
    // This record names its buff, 902, while the next one has 0 and takes its template id, 401.
    EXPECT_EQ(row(kCoins)->getBuffId(), 902);
    EXPECT_EQ(row(kOwned)->getBuffId(), kOwned);
    EXPECT_EQ(row(kOwned)->getTitle()->getText(), "Часть 401");
    EXPECT_FALSE(window->getEmptyLabel()->isVisible());

    // The category is listed although its one effect is hidden, so picking it shows the label in
    // place of the rows.
    pick(kHidden);
    EXPECT_TRUE(window->getEffectRows().empty());
    auto label = window->getEmptyLabel();
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getText(), "Нет подходящих Вам по уровню, эффектов данной категории");
    // Centred over the effect list: half its width from the window's right edge.
    const auto& list = window->getEffectList();
    EXPECT_EQ(label->getLeft() + label->getWidth() / 2, window->getWidth() - list->getWidth() / 2);
}

// The sources are tried in a fixed order: an item in the bag gives "use", then an offer gives
// "buy", then a tradable template gives "search". With none of them the row has no button.
TEST_F(QuickBuy, TheButtonsFollowTheBagTheOfferAndTheTemplate) {
    own(kOwned, 2);
    own(kCoins, 0);  // an item of the template, none of it in the bag
    window->open();
    struct Case {
        int tplId;
        std::string button;  // empty: none
        int cellCount;
        bool badge;
        bool money;
    };
    pick(kAttack);
    const Case attack[] = {
        {kOwned, "button_use_vipbuff_401", 2, false, false},
        {kCoins, "button_buy_vipbuff_402", 0, false, true},
        {kBadged, "button_buy_vipbuff_403", 0, true, false},
    };
    // Left on the guard category, since the check finds rows of the shown category only. That is
    // why the guard cases run first and the attack cases follow another pick.
    pick(kGuard);
    const Case guard[] = {
        {kTraded, "button_search_vipbuff_404", 0, false, false},
        {kNothing, "", 0, false, false},
    };
    // An ASSERT in a lambda leaves the lambda only, so one missing row does not stop the remaining
    // cases.
    const auto check = [this](const Case& test) {
        SCOPED_TRACE(test.tplId);
        auto r = row(test.tplId);
        ASSERT_TRUE(r);
        auto button = r->getButton();
        EXPECT_EQ(button ? button->getName() : std::string(), test.button);
        EXPECT_EQ(r->getCell()->getCount(), test.cellCount);
        bool badge = false, money = false;
        // The price widget sits among the children of the button frame, either a badge with its
        // text or a money widget. Both flags are compared, so a row showing the two at once fails
        // as well.
        for (const auto& child : r->getButtons()->getChildren()) {
            if (auto b = std::dynamic_pointer_cast<GUIBadge>(child)) {
                badge = true;
                EXPECT_EQ(b->getLabel()->getText(), "30");
            }
            if (auto m = std::dynamic_pointer_cast<GUIMoney>(child)) {
                money = true;
                EXPECT_EQ(m->getMoney(), 500);
            }
        }
        EXPECT_EQ(badge, test.badge);
        EXPECT_EQ(money, test.money);
    };
    for (const Case& test : guard) check(test);
    pick(kAttack);
    for (const Case& test : attack) check(test);
    // A count in the bag wins over the offer.
    own(kCoins, 1);
    // The row follows the bag through this post. The item id is "i" and the template id, as own()
    // makes it.
    Model::getInstance()->post(BusEvent::kBagItemChanged, {{"itemId", std::string("i402")}});
    flush();
    EXPECT_EQ(row(kCoins)->getButton()->getName(), "button_use_vipbuff_402");
}

TEST_F(QuickBuy, UseSendsTheBagItemAndBuyOpensTheCardInItsBuyingState) {
    own(kOwned, 1);
    window->open();
    // Drops what was sent before the click, so the comparison below sees the use command alone.
    sent.clear();
    auto use = std::dynamic_pointer_cast<Gui::Button::ClickableTilesetButton>(row(kOwned)->getButton());
    ASSERT_TRUE(use);
    use->onWidgetEvent(use.get(), 0, GUIWidget::kUiClicked, {});
    // The click takes effect at the button's update, so the command can be checked only after it.
    updateAll({use.get()});
    EXPECT_EQ(sentLines(), (std::vector<std::string>{"useItem id=i401 place=bag"}));

    auto buy = std::dynamic_pointer_cast<Gui::Button::ClickableTilesetButton>(row(kCoins)->getButton());
    ASSERT_TRUE(buy);
    buy->onWidgetEvent(buy.get(), 0, GUIWidget::kUiClicked, {});
    updateAll({buy.get()});
    // Buying sends nothing at this point: it opens the item card with the template and the offer.
    // The any_cast calls also fix the value types, as a parameter of another type would throw.
    const EventParams& card = gui->getLastItemInfo();
    ASSERT_FALSE(card.empty());
    EXPECT_EQ(boost::any_cast<std::string>(card.at("place")), "bag");
    EXPECT_EQ(boost::any_cast<int>(card.at("itemTplId")), kCoins);
    EXPECT_EQ(boost::any_cast<NpcItem>(card.at("npcItem")).m_fields.getInt(NpcItem::kId), 1);
    EXPECT_TRUE(boost::any_cast<GUIItemInfoState>(card.at("state")) == GUIItemInfoState::Buy);
}

TEST_F(QuickBuy, AnEffectOnTheDragonShowsItsTimeLeftEveryHalfSecond) {
    AmfLongMap<BuffData> buffs;
    // The buff carries 902, the buff id of kCoins, not its template 402. It ends at 4599, and at
    // server time 1000 that leaves 3599 seconds.
    buffs[3] = BuffData(object({{"id", 3}, {"itemTplId", 902}, {"expireTime", 1000.0 + 3599}}));
    user()->getData().m_dragon.setBuffs(buffs);
    window->open();
    auto r = row(kCoins);
    ASSERT_TRUE(r->hasExpiry());
    EXPECT_EQ(r->getExpiryLabel()->getText(), "Истекает через: " + Utils::formatDuration(3599, false, 2));
    // A row without a running buff holds a single space, not an empty text.
    EXPECT_EQ(row(kOwned)->getExpiryLabel()->getText(), " ");
    setServerTime(1001.0);
    // 0.3 seconds are short of the half second, so the old text stays although the server time has
    // moved on. The second 0.3 brings the sum to 0.6, and the line is renewed with 3598.
    r->update(0.3f);
    EXPECT_EQ(r->getExpiryLabel()->getText(), "Истекает через: " + Utils::formatDuration(3599, false, 2));
    r->update(0.3f);
    EXPECT_EQ(r->getExpiryLabel()->getText(), "Истекает через: " + Utils::formatDuration(3598, false, 2));
    // One second past the end: the line goes blank and the row stops counting. The expired buff
    // itself stays on the dragon.
    setServerTime(1000.0 + 3600);
    r->update(0.6f);
    EXPECT_EQ(r->getExpiryLabel()->getText(), " ");
    EXPECT_FALSE(r->hasExpiry());
    // The player's own buff is found first.
    user()->getData().m_buffs[4] = BuffData(object({{"id", 4}, {"itemTplId", 902}, {"expireTime", 1000.0 + 7200}}));
    Model::getInstance()->post(BusEvent::kBuffsChanged, {});
    flush();
    // The player's buff ends at 8200 and the time is 4600, which leaves 3600. The same row object
    // picks it up from the post, without the window being reopened.
    EXPECT_EQ(r->getExpiryLabel()->getText(), "Истекает через: " + Utils::formatDuration(3600, false, 2));
}

TEST_F(QuickBuy, ReopeningShowsTheLastCategoryAndPostsEveryOpeningAndClosing) {
    // Created before the first opening, so that opening is recorded too.
    BusRecorder bus{BusEvent::kQuickBuyEffectToggled};
    window->open();
    pick(kGuard);
    EXPECT_EQ(tags(window->getEffectRows()), (std::vector<int>{kTraded, kNothing}));
    // Holding the pointer keeps the old row alive, so a rebuilt one could not get the same address
    // and pass as equal.
    auto before = window->getEffectRows().front();
    // The selected category: nothing happens.
    pick(kGuard);
    EXPECT_EQ(window->getEffectRows().front(), before);
    window->close();
    // Closing drops the effect rows but remembers the category, which is why the next opening
    // starts with kGuard and not with the first in order.
    EXPECT_TRUE(window->getEffectRows().empty());
    window->open();
    EXPECT_EQ(window->getSelectedCategory(), kGuard);
    EXPECT_TRUE(category(kGuard)->isSelected());
    EXPECT_FALSE(category(kAttack)->isSelected());
    EXPECT_EQ(tags(window->getEffectRows()), (std::vector<int>{kTraded, kNothing}));
    window->close();
    // Posts are delivered from the queue; without this the recorder would miss the last ones.
    flush();
    std::vector<std::string> states;
    for (const auto& params : bus.of(BusEvent::kQuickBuyEffectToggled))
        states.push_back(boost::any_cast<std::string>(params.at("state")));
    EXPECT_EQ(states, (std::vector<std::string>{"open", "close", "open", "close"}));
}

// A target in another category is marked on that category's row, and on the effect's own row once
// the category is picked. The hint gives the name of the icon.
TEST_F(QuickBuy, TheTaskTargetPointsAtItsEffectAndCategory) {
    struct Case {
        const char* name;
        std::vector<int> ids;
        std::string status;
        std::string icon;  // empty: every pointer hidden
    };
    // The case with two ids has kCoins second. It stands in the shown attack list and still gets
    // no pointer, so the first id decides.
    const Case cases[] = {
        {"no effect's template", {999}, "shop", ""},
        {"no ids", {}, "shop", ""},
        {"a hint", {kTraded}, "shop", "static/data/gui/follow/shopActionIcon.png"},
        {"no hint", {kTraded, kCoins}, "", "static/data/gui/follow/mouseActionIcon.png"},
        {"a path in the hint", {kTraded}, "../x", "static/data/gui/follow/mouseActionIcon.png"},
    };
    window->open();
    // Nothing is cleared between the cases: each new target has to replace the icon of the one
    // before.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TargetObjectVO target;
        target.setIds(test.ids);
        target.setStatus(test.status);
        window->showQuestTarget(target);
        for (const auto& r : window->getCategoryRows()) {
            // The guard category holds the effect; the attack category is selected and never points.
            const bool shown = !test.icon.empty() && r->getTag() == kGuard;
            EXPECT_EQ(r->getPointer()->isVisible(), shown) << r->getTag();
            EXPECT_EQ(r->getPointerIcon(), shown ? test.icon : std::string());
        }
        // The effect rows of the shown (attack) category hold no target.
        for (const auto& r : window->getEffectRows()) EXPECT_FALSE(r->getPointer()->isVisible());
    }
    TargetObjectVO target;
    target.setIds({kTraded});
    target.setStatus("shop");
    window->showQuestTarget(target);
    // The window keeps the target, so rows made after showQuestTarget() are marked as well.
    pick(kGuard);
    EXPECT_FALSE(category(kGuard)->getPointer()->isVisible());  // now selected
    EXPECT_TRUE(row(kTraded)->getPointer()->isVisible());
    EXPECT_FALSE(row(kNothing)->getPointer()->isVisible());
    window->clearQuestTargets();
    EXPECT_FALSE(row(kTraded)->getPointer()->isVisible());
}

// The hint becomes part of a file path, so a name with a slash, dot, space or non-Latin letter
// gives the default mouse icon, as does an empty one. Letters, digits, "_" and "-" are kept. The
// leading :: is needed because QuickBuy alone is the fixture class here.
TEST(QuickBuyPointerIcon, TakesOnlyPlainHintNames) {
    EXPECT_EQ(::QuickBuy::pointerIconPath("shop_1-a"), "static/data/gui/follow/shop_1-aActionIcon.png");
    for (const char* hint : {"", "../x", "a/b", "/etc", "a b", "ключ"})
        EXPECT_EQ(::QuickBuy::pointerIconPath(hint), "static/data/gui/follow/mouseActionIcon.png") << hint;
}

}  // namespace
}  // namespace qm::test
