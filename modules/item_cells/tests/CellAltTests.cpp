// The item card ("cell" tooltip kind) and its details block: the comparison pair and its
// placement, the worn card drawn grey, offers, explicit comparisons, the skill table above the
// effect text, the charge bar, the rows and notes of the details block and the lifetime count.

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/names/FontPaths.h"
#include "engine/cache/GetParam.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/buffs/GUIBuffCell.h"
#include "modules/buffs/GUIBuffData.h"
#include "modules/character/StatsViewImmutable.h"
#include "modules/item_cells/GUICellAlt.h"
#include "modules/item_cells/tests/ItemCellFixture.h"
#include "records/NpcShopRecords.h"
#include "records/UserRecords.h"
#include "world/widgets/GUIDurabilityWidget.h"

using namespace qm::test;

namespace {

/// Every label below the widget, depth first in child order.
void collectLabels(GUIWidget& widget, std::vector<GUILabel*>& out) {
    if (auto* label = dynamic_cast<GUILabel*>(&widget)) out.push_back(label);
    if (auto* frame = dynamic_cast<GUIFrame*>(&widget))
        for (const auto& child : frame->getChildren()) collectLabels(*child, out);
}

/// The label with that text below the widget, or null.
GUILabel* findLabel(GUIWidget& widget, const std::string& text) {
    std::vector<GUILabel*> labels;
    collectLabels(widget, labels);
    for (GUILabel* label : labels)
        if (label->getText() == text) return label;
    return nullptr;
}

template <class W>
std::shared_ptr<W> findChild(GUIWidget& widget) {
    auto* frame = dynamic_cast<GUIFrame*>(&widget);
    if (!frame) return nullptr;
    for (const auto& child : frame->getChildren()) {
        if (auto found = std::dynamic_pointer_cast<W>(child)) return found;
        if (auto deeper = findChild<W>(*child)) return deeper;
    }
    return nullptr;
}

class CellAltTest : public ItemCellTest {
protected:
    void SetUp() override {
        ItemCellTest::SetUp();
        sword = item("s1", kSword, {{"bag", 1}});
        helm = item("h1", kHelm, {{"slots", 1}}, 1);
    }

    static std::shared_ptr<GUICellAlt> card(const EventParams& params) {
        EventParams bag = params;
        bag["type"] = std::string("cell");
        return std::dynamic_pointer_cast<GUICellAlt>(GUICellAlt::create(bag));
    }
    /// A single card with only its details wanted.
    std::shared_ptr<GUIFrame> details(const EventParams& params) {
        auto c = card(params);
        return c ? c->getDetails() : nullptr;
    }
    static bool isAlarm(const GUILabel& label) {
        // Red as deep as the details block's face needs.
        const cocos2d::ccColor3B red = Gui::readableOn(cocos2d::ccColor3B{255, 0, 0}, cocos2d::ccColor3B{236, 222, 186});
        return rgb(label.getColor()) == rgb(red.r, red.g, red.b) && label.getFontPath() == Gui::getNormalBoldFontPath();
    }

    ItemData sword;
    ItemData helm;
};

TEST_F(CellAltTest, BagWearableWithTheSlotWornGivesAPairWithTheHoveredCardNextToThePointer) {
    addToBag(sword);
    addToBag(helm);
    auto pair = card({{"itemTplId", int(kSword)}, {"itemData", sword}, {"place", std::string("bag")}});
    ASSERT_TRUE(pair);
    auto first = pair->getFirst();
    auto second = pair->getSecond();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getItem().getId(), "s1");
    EXPECT_EQ(second->getItem().getId(), "h1");
    EXPECT_EQ(second->getCompareItem().getId(), "s1");
    EXPECT_FALSE(first->followsPointer());
    EXPECT_FALSE(second->followsPointer());
    EXPECT_TRUE(pair->followsPointer());
    EXPECT_EQ(pair->getLayoutMode(), GUIFrame::kLayoutNone);
    EXPECT_EQ(pair->getWidth(), first->getWidth() + second->getWidth());

    pointAt(900.f, 400.f);
    pair->update(0.f);
    EXPECT_GT(first->getLeft(), second->getLeft());
    EXPECT_EQ(first->getRight(), pair->getWidth());
    pointAt(200.f, 400.f);
    pair->update(0.f);
    EXPECT_LT(first->getLeft(), second->getLeft());
    EXPECT_EQ(first->getLeft(), 0);

    // The worn card's panel is drawn black and white, the hovered one in colour.
    render(*second, 16, 16);
    const auto grey = at(3, 8);
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);
    render(*first, 16, 16);
    EXPECT_EQ(at(3, 8), rgb(240, 225, 165));

    // Shown by the manager, the pair is the tooltip.
    auto anchor = GUIWidget::create();
    EXPECT_GT(gui->showAlt(anchor.get(), EventParams{{"type", std::string("cell")},
                                                     {"itemTplId", int(kSword)},
                                                     {"itemData", sword}}),
              0);
    auto shown = std::dynamic_pointer_cast<GUICellAlt>(gui->getAltManager()->getAlt());
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->getFirst());
}

TEST_F(CellAltTest, ComparisonsWornItemsOffersAndExplicitItems) {
    addToBag(helm);
    // The worn item itself: one card.
    auto worn = card({{"itemTplId", int(kHelm)}, {"itemData", helm}});
    ASSERT_TRUE(worn);
    EXPECT_FALSE(worn->getFirst());
    EXPECT_TRUE(worn->getCompareItem().isEmpty());

    // A store offer: compared with the worn item; durability maximum over maximum.
    auto offer = card({{"itemTplId", int(kSword)}});
    ASSERT_TRUE(offer && offer->getFirst());
    EXPECT_EQ(offer->getFirst()->getCompareItem().getId(), "h1");
    auto durability = std::dynamic_pointer_cast<GUIDurabilityWidget>(offer->getFirst()->getDurability());
    ASSERT_TRUE(durability);
    EXPECT_EQ(durability->getCurrent(), 50);
    EXPECT_EQ(durability->getMax(), 50);
    // The skills compared: (v, 2v - w) over both items.
    auto table = findChild<StatsViewImmutable>(*offer->getFirst()->getEffects());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->getRowCount(), 2);
    EXPECT_TRUE(findLabel(*table, "5(+3)"));   // Сила 5 against 2
    EXPECT_TRUE(findLabel(*table, "0(-1)"));  // Защита 0 against 1

    // An explicit item to compare with wins over the worn one.
    const ItemData other = item("x1", kAxe, {{"bag", 1}});
    auto given = card({{"itemTplId", int(kSword)}, {"itemData", sword}, {"compareItem", other}});
    ASSERT_TRUE(given && given->getFirst());
    EXPECT_EQ(given->getFirst()->getCompareItem().getId(), "x1");
    EXPECT_EQ(given->getSecond()->getItem().getId(), "x1");

    // Unknown template: an empty framed panel of 720 px.
    auto unknown = card({{"itemTplId", 999}});
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->getWidth(), S(720.f));
    EXPECT_EQ(unknown->getChildCount(), 0);
    EXPECT_TRUE(unknown->getDecoration(0));
}

TEST_F(CellAltTest, SkillTableStandsAboveTheEffectText) {
    auto elixir = card({{"itemTplId", int(kElixir)}});
    ASSERT_TRUE(elixir);
    auto effects = elixir->getEffects();
    ASSERT_TRUE(effects);
    ASSERT_EQ(effects->getChildCount(), 2);
    auto table = findChild<StatsViewImmutable>(*effects);
    ASSERT_TRUE(table);
    std::shared_ptr<GUIWidget> text;
    for (const auto& child : effects->getChildren())
        if (child != table) text = child;
    ASSERT_TRUE(text);
    EXPECT_GE(table->getBottom(), text->getTop());
}

TEST_F(CellAltTest, ImprovementsListOneBlockPerMetaInOrder) {
    putTemplate(201, {{"title", "Мета А"}, {"enchantSlot", "ruby"}, {"skills", object({{"Сила", 1.0}})}});
    putTemplate(202, {{"title", "Мета Б"}, {"enchantSlot", "opal"}, {"skills", object({{"Защита", 2.0}})}});
    putTemplate(203, {{"title", "Мета В"}, {"enchantSlot", "ruby"}, {"skills", object({{"Сила", 3.0}})}});
    core::Amf info(core::AmfKind::Array);
    info["enchants"] = object({{"opal", 202}, {"ruby", 201}});
    info["enchants2"] = object({{"ruby", 203}});
    core::Amf source = object({{"id", "a1"}, {"itemTplId", int(kAxe)}, {"place", object({{"bag", 1}})}});
    source["enchantsInfo"] = info;
    auto axe = card({{"itemTplId", int(kAxe)}, {"itemData", ItemData(source)}});
    ASSERT_TRUE(axe);
    GUILabel* heading = findLabel(*axe, "Улучшения");
    ASSERT_TRUE(heading);
    GUIFrame* box = heading->getParentFrame();
    ASSERT_TRUE(box);
    // From the top: the heading, then one block per meta, the first set in socket order, then the second.
    std::vector<std::string> entries;
    for (auto it = box->getChildren().rbegin(); it != box->getChildren().rend(); ++it) {
        if (it->get() == heading) {
            entries.push_back("heading");
            continue;
        }
        const std::string text = getParam<std::string>((*it)->getAltParams(), "text", std::string());
        entries.push_back(text.substr(0, text.find('\n')));
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"heading", "<b>Мета Б</b>", "<b>Мета А</b>", "<b>Мета В</b>"}));
}

TEST_F(CellAltTest, ChargeBarFillsByTheChargeAndNamesIt) {
    ItemData wand(
        object({{"id", "w1"}, {"itemTplId", int(kCharged)}, {"place", object({{"bag", 1}})}, {"charge", 5}}));
    auto c = card({{"itemTplId", int(kCharged)}, {"itemData", wand}});
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->getChargeCaption());
    EXPECT_EQ(c->getChargeCaption()->getText(), "Уровень заряда: 5 из 10");
    ASSERT_TRUE(c->getChargeBar());
    GUIFrame* bars = c->getChargeBar()->getParentFrame();
    ASSERT_TRUE(bars);
    const int w = bars->getWidth();
    const int h = bars->getHeight();
    ASSERT_GT(w, 40);
    // Drawn on its own (the clip of the fill follows the bar's place on the screen): orange up
    // to the half of the bar, the back after it.
    std::shared_ptr<GUIWidget> held = bars->getSharedPtr();
    bars->getParentFrame()->removeChild(held, false);
    ASSERT_LT(w / 2 + 8, 128);
    render(*bars, 128, h);
    EXPECT_EQ(at(w / 2 - 8, h / 2), rgb(255, 165, 0));
    EXPECT_EQ(at(w / 2 + 8, h / 2), rgb(206, 178, 96));
}

TEST_F(CellAltTest, LevelAndClassRowsForThePlayerAndTheDragon) {
    auto block = details({{"itemTplId", int(kSword)}});
    ASSERT_TRUE(block);
    GUILabel* caption = findLabel(*block, "Уровень");
    GUILabel* value = findLabel(*block, "20");
    ASSERT_TRUE(caption && value);
    EXPECT_TRUE(isAlarm(*caption));
    EXPECT_TRUE(isAlarm(*value));
    user()->getData().m_level = 20;
    block = details({{"itemTplId", int(kSword)}});
    value = findLabel(*block, "20");
    ASSERT_TRUE(value);
    EXPECT_EQ(rgb(value->getColor()), rgb(Gui::getNamedColor("standart")));
    EXPECT_EQ(value->getFontPath(), Gui::getNormalFontPath());
    // The class row: the player's class 1 matches.
    GUILabel* trend = findLabel(*block, "Воин");
    ASSERT_TRUE(trend);
    EXPECT_FALSE(isAlarm(*trend));

    // A dragon item is judged by the dragon's level (0 here) and class.
    user()->getData().m_level = 30;
    user()->getDragon().setTrend(2);
    block = details({{"itemTplId", int(kDragonHelm)}});
    ASSERT_TRUE(findLabel(*block, "Уровень дракона"));
    EXPECT_TRUE(isAlarm(*findLabel(*block, "Уровень дракона")));
    ASSERT_TRUE(findLabel(*block, "Класс дракона"));
    EXPECT_TRUE(isAlarm(*findLabel(*block, "Воин")));
    user()->getDragon().setTrend(0);

    // Another class is red unless the player's mixing attribute is positive.
    user()->getData().m_trend = 2;
    block = details({{"itemTplId", int(kSword)}});
    EXPECT_TRUE(isAlarm(*findLabel(*block, "Воин")));
    user()->getData().m_attrs["mixTrend"] = 1;
    block = details({{"itemTplId", int(kSword)}});
    EXPECT_FALSE(isAlarm(*findLabel(*block, "Воин")));
}

TEST_F(CellAltTest, PriceRowFromTheOfferOrTheTemplate) {
    auto money = [this](const EventParams& params) { return findChild<GUIMoney>(*details(params)); };
    auto templatePrice = money({{"itemTplId", int(kSword)}});
    ASSERT_TRUE(templatePrice);
    EXPECT_EQ(templatePrice->getMoney(), 100);

    NpcItem free(object({{"id", 5}, {"itemTplId", int(kSword)}, {"price", 0}, {"moneyType", 1}}));
    EXPECT_FALSE(money({{"itemTplId", int(kSword)}, {"showNpcPrice", true}, {"npcItem", free}}));
    EXPECT_FALSE(
        findLabel(*details({{"itemTplId", int(kSword)}, {"showNpcPrice", true}, {"npcItem", free}}), "Цена"));

    NpcItem real(object({{"id", 6}, {"itemTplId", int(kSword)}, {"price", 250}, {"moneyType", 2}}));
    auto realPrice = money({{"itemTplId", int(kSword)}, {"showNpcPrice", true}, {"npcItem", real}});
    ASSERT_TRUE(realPrice);
    EXPECT_EQ(realPrice->getReal(), 250);
    // On the tooltip's light face the light figures stand on their own dark plate.
    EXPECT_FALSE(realPrice->getDecorations().empty());
    EXPECT_TRUE(realPrice->getRealCoinIcon() && realPrice->getRealCoinIcon()->isVisible());
}

TEST_F(CellAltTest, BuffTimeCountsDownEveryFrameAndStopsAtExpiry) {
    auto c = card({{"itemTplId", int(kPotion)}, {"buffExpireTime", now + 120.0}});
    ASSERT_TRUE(c);
    EXPECT_TRUE(findLabel(*c->getDetails(), "Истекает через"));
    EXPECT_FALSE(findLabel(*c->getDetails(), "Оставшееся время жизни"));
    ASSERT_TRUE(c->getExpireLabel());
    EXPECT_EQ(c->getExpireLabel()->getText(), Utils::formatDuration(120, false, 2));
    now += 61.0;
    c->update(0.f);
    EXPECT_EQ(c->getExpireLabel()->getText(), Utils::formatDuration(59, false, 2));
    now += 59.0;
    c->update(0.f);
    const std::string last = c->getExpireLabel()->getText();
    now += 30.0;
    c->update(0.f);
    EXPECT_EQ(c->getExpireLabel()->getText(), last);
    // The template decides the transfer note of a buff (no item): not tradable.
    EXPECT_TRUE(findLabel(*c->getDetails(), "Предмет нельзя передать!"));
    // An item's own expiry wins.
    ItemData timed(object({{"id", "t1"}, {"itemTplId", int(kPotion)}, {"expireTime", now + 10.0}}));
    auto own = card({{"itemTplId", int(kPotion)}, {"itemData", timed}, {"buffExpireTime", now + 500.0}});
    EXPECT_TRUE(findLabel(*own->getDetails(), "Оставшееся время жизни"));
    EXPECT_DOUBLE_EQ(own->getExpireTime(), now + 10.0);
}

TEST_F(CellAltTest, HostileTimesAndChargesOfTheRecordsShowBoundedValuesAndTheCardsDraw) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr int kHostile = 190;
    putTemplate(kHostile, {{"title", "Жезл"},
                           {"picture", "test_white.png"},
                           {"maxCharge", 2147483647},
                           {"validity", 1.7e308},
                           {"kindId", 11}});
    // An item's card: an infinite expiry and a charge far below its maximum, as the records read them.
    const ItemData charged(object({{"id", "c1"},
                                   {"itemTplId", kHostile},
                                   {"charge", -2147483647 - 1},
                                   {"expireTime", kInf},
                                   {"place", object({{"bag", 1}})}}));
    auto own = card({{"itemTplId", kHostile}, {"itemData", charged}});
    ASSERT_TRUE(own && own->getExpireLabel());
    EXPECT_EQ(own->getExpireLabel()->getText(), Utils::formatDuration(INT_MAX, false, 2));
    EXPECT_TRUE(findLabel(*own->getDetails(), Utils::formatDuration(INT_MAX, false, 2)));
    own->update(0.f);
    render(*own, own->getWidth(), own->getHeight());
    // A buff's card as its cell opens it: the end read from a buff record far beyond the clock.
    const GUIBuffData buff(BuffData(object({{"id", 2}, {"itemTplId", int(kPotion)}, {"expireTime", 1e300}})));
    auto cell = GUIBuffCell::create(buff, cocos2d::CCSize(40.f, 40.f), "static/data/gui/toppanel/buff_frame.png");
    auto timed = card(cell->getAltParams());
    ASSERT_TRUE(timed && timed->getExpireLabel());
    EXPECT_EQ(timed->getExpireLabel()->getText(), Utils::formatDuration(INT_MAX, false, 2));
    now = -1e300;
    timed->update(0.f);
    EXPECT_EQ(timed->getExpireLabel()->getText(), Utils::formatDuration(INT_MAX, false, 2));
    render(*timed, timed->getWidth(), timed->getHeight());
}

TEST_F(CellAltTest, AuctionAndPlayerNotes) {
    ItemData listed(object({{"id", "l1"},
                            {"itemTplId", int(kSword)},
                            {"place", object({{"auction", 1}})},
                            {"tradable", true},
                            {"target", object({{"nick", "Ратибор"}})}}));
    auto onAuction =
        details({{"itemTplId", int(kSword)}, {"itemData", listed}, {"place", std::string("auction")}});
    GUILabel* note = findLabel(*onAuction, "Предмет выставлен на аукцион");
    ASSERT_TRUE(note);
    EXPECT_EQ(rgb(note->getColor()), rgb(0, 0, 255));
    EXPECT_FALSE(
        findLabel(*details({{"itemTplId", int(kSword)}, {"itemData", listed}, {"place", std::string("bag")}}),
                  "Предмет выставлен на аукцион"));
    EXPECT_TRUE(findLabel(*onAuction, "Для игрока: Ратибор"));

    user()->getData().m_attrs["hideInterfaceAndMorokForBG"] = 1;
    auto hidden = details({{"itemTplId", int(kSword)}, {"itemData", listed}});
    EXPECT_TRUE(findLabel(*hidden, "Для игрока: Морок"));
    EXPECT_FALSE(findLabel(*hidden, "Для игрока: Ратибор"));
}

TEST(SkillMerge, PairsOverTheSkillsOfBoth) {
    const auto merged = mergeSkillsForCompare({{"a", 5.0}, {"b", 1.0}}, {{"a", 2.0}, {"c", 4.0}});
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged.at("a"), (std::vector<double>{5.0, 8.0}));
    EXPECT_EQ(merged.at("b"), (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(merged.at("c"), (std::vector<double>{0.0, -4.0}));
    // No comparison item: (v, 2v).
    EXPECT_EQ(mergeSkillsForCompare({{"a", 3.0}}, {}).at("a"), (std::vector<double>{3.0, 6.0}));
}

}  // namespace
