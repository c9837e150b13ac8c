// The spells bar over the new character's book and its worn sword: which spells each filter lists
// and in what order, ranks, hidden and dragonform spells, spells granted twice, rows of cells,
// the cost in the tooltip (the shown price is the price asked), group locks, the running cast, a
// click's order of events and requests, the masked icon, and the events the bar follows.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/utils/Format.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/NamedColors.h"
#include "gui/tests/DrawnContrast.h"
#include "gui/tooltips/GUITextAlt.h"
#include "modules/fight/model/DragonformVO.h"
#include "modules/fight_screen/GUIFightSpellCell.h"
#include "modules/fight_screen/GUIFightSpellsBar.h"
#include "modules/fight_screen/tests/FightScreenFixture.h"

namespace qm::test {
namespace {

using SpellsBarTest = FightScreenTest;

std::vector<int> listed(const GUIFightSpellsBar& bar) {
    std::vector<int> ids;
    for (int i = 0; i < bar.getCellCount(); ++i) {
        auto cell = bar.getCellAt(i);
        ids.push_back(cell ? cell->getTag() : -1);
    }
    return ids;
}

std::shared_ptr<GUIFightSpellCell> cellOf(const GUIFightSpellsBar& bar, int tplId) {
    for (int i = 0; i < bar.getCellCount(); ++i)
        if (auto cell = bar.getCellAt(i); cell && cell->getTag() == tplId) return cell;
    return nullptr;
}

std::string tooltip(const GUIWidget& widget) {
    auto it = widget.getAltParams().find("text");
    return it == widget.getAltParams().end() ? std::string() : boost::any_cast<std::string>(it->second);
}

std::string colourText(const char* name) {
    return Utils::colorToString(Utils::colorToInt(Gui::getNamedColor(name)), 2);
}

TEST_F(SpellsBarTest, EachFilterListsItsSpellsInFightOrder) {
    duel();
    auto bar = GUIFightSpellsBar::create();
    struct Case {
        int filter;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {0, {kSpark, kStrike, kStun, kFireArrow, kShield, kCurse, kHealing}},
        {1, {kSpark, kShield, kHealing}},
        {-1, {kStrike, kStun, kFireArrow, kCurse}},
        {5, {kSpark, kShield, kHealing}},
        {-7, {kStrike, kStun, kFireArrow, kCurse}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        bar->fillSpells(c.filter, 1000);
        EXPECT_EQ(listed(*bar), c.ids);
        EXPECT_EQ(bar->getFilter(), c.filter);
    }
    // Ranks: an item's spell "*", the book's its rank.
    bar->fillSpells(0, 1000);
    EXPECT_EQ(cellOf(*bar, kSpark)->getRankLabel()->getStoredText(), "*");
    EXPECT_EQ(cellOf(*bar, kFireArrow)->getRankLabel()->getStoredText(), "3");
    EXPECT_EQ(cellOf(*bar, kShield)->getRankLabel()->getStoredText(), "1");
    // Tutorials find the buttons by name and by the target type's group.
    EXPECT_EQ(cellOf(*bar, kFireArrow)->getIcon()->getName(), "fight_spell_9101");
    EXPECT_TRUE(bar->findChildByGroup("fight_spell_ally", true, false));
    EXPECT_EQ(bar->findChildByName("fight_spell_9102", true, false), cellOf(*bar, kShield)->getIcon());
}

TEST_F(SpellsBarTest, HiddenDragonformDoubleAndMissingSpellsAreListedAsTheFighterMayUseThem) {
    duel();
    auto bar = GUIFightSpellsBar::create();
    // A spell the player hid (by its "spells" id, 8 for "Щит") is not listed.
    user()->getData().m_fightSpellsDisabled = object({{"8", true}});
    bar->fillSpells(0, 1000);
    EXPECT_EQ(listed(*bar), (std::vector<int>{kSpark, kStrike, kStun, kFireArrow, kCurse, kHealing}));
    user()->getData().m_fightSpellsDisabled = core::Amf();

    // The same spell granted by two worn items, in the items' id order; an item in the bag only
    // grants nothing.
    wear("a0", kStaff);
    user()->getBag().addItem(
        ItemData(object({{"id", "a2"}, {"itemTplId", kStaff}, {"place", object({{"bag", 1}})}})));
    bar->fillSpells(1, 1000);
    EXPECT_EQ(listed(*bar), (std::vector<int>{kSpark, kSpark, kShield, kHealing}));

    // A book entry without a "spells" row or without a template is skipped.
    setBook(me, {kShield, 4242, kHealing});
    bar->fillSpells(1, 1000);
    EXPECT_EQ(listed(*bar), (std::vector<int>{kSpark, kSpark, kShield, kHealing}));

    // In dragonform only "dragonFormSpell" rows and no item spells.
    core::Amf spells(core::AmfKind::Array);
    spells["8"] = object({{"id", 8}, {"itemTplId", kShield}, {"orderInFight", 1}, {"rank", 1}, {"dragonFormSpell", true}});
    spells["9"] = object({{"id", 9}, {"itemTplId", kHealing}, {"orderInFight", 2}, {"rank", 1}});
    World::getInstance()->setSpells(AmfLongMap<Spell>(spells));
    me->setDragonform(std::make_shared<DragonformVO>(object({{"botTplId", 77}})));
    bar->fillSpells(0, 1000);
    EXPECT_EQ(listed(*bar), (std::vector<int>{kShield}));
    me->setDragonform(nullptr);
    bar->fillSpells(0, 1000);
    EXPECT_EQ(listed(*bar), (std::vector<int>{kSpark, kSpark, kHealing}));

    // Without a fighter the bar ends empty.
    FightModel::getInstance()->setMyUser(nullptr);
    bar->fillSpells(0, 1000);
    EXPECT_EQ(bar->getCellCount(), 0);
    EXPECT_EQ(bar->getItemCount(), 0);
}

TEST_F(SpellsBarTest, CellsGoInRowsOfTheWidthTheFirstRowOnTop) {
    duel();
    auto bar = GUIFightSpellsBar::create();
    const std::vector<int> all{kSpark, kStrike, kStun, kFireArrow, kShield, kCurse, kHealing};
    const int cellWidth = GUIFightSpellCell::create()->getWidth();
    ASSERT_GT(cellWidth, 0);
    struct Case {
        int width;
        int perRow;
        int rows;
        std::uint32_t align;
    };
    const Case cases[] = {
        {cellWidth / 2, 1, 7, 3u},
        {cellWidth, 1, 7, 3u},
        {2 * cellWidth + 1, 2, 4, 33u},
        {1000, 1000 / cellWidth, 1, 33u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        bar->fillSpells(0, c.width);
        EXPECT_EQ(bar->getCellsPerRow(), c.perRow);
        EXPECT_EQ(bar->getItemCount(), c.rows);
        EXPECT_EQ(bar->getCellCount(), 7);
        EXPECT_EQ(bar->getContentAlign(), c.align);
        if (c.perRow > 1) {
            // Walks the rows from the first (the last item) to the newest.
            EXPECT_EQ(listed(*bar), all);
            auto first = std::dynamic_pointer_cast<GUIFrame>(bar->getItemAt(bar->getItemCount() - 1));
            ASSERT_TRUE(first);
            EXPECT_EQ(first->getChildAt(0)->getTag(), kSpark);
            if (c.rows > 1) EXPECT_GT(first->getBottom(), bar->getItemAt(0)->getBottom());
        }
        EXPECT_FALSE(bar->getCellAt(7));
        EXPECT_FALSE(bar->getCellAt(-1));
    }
    // A new width refills a bar that has cells.
    bar->setAvailableWidth(2 * cellWidth + 1);
    EXPECT_EQ(bar->getCellsPerRow(), 2);
    EXPECT_EQ(listed(*bar), all);
    bar->clearSpells();
    EXPECT_EQ(bar->getItemCount(), 0);
    bar->setAvailableWidth(1000);
    EXPECT_EQ(bar->getItemCount(), 0);
    EXPECT_EQ(bar->getRowWidth(), 1000);
}

TEST_F(SpellsBarTest, TheTooltipShowsThePriceTheCheckAsks) {
    duel();
    auto bar = GUIFightSpellsBar::create();
    seam->setSpellGroup(4, 0, 1.06);  // 10 x 1.06 = 10.6, asked as 11
    struct Case {
        int mana;
        const char* colour;
        bool castable;
    };
    const Case cases[] = {{50, "link", true}, {11, "link", true}, {10, "red", false}, {0, "red", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mana);
        me->setMp(c.mana);
        bar->fillSpells(0, 1000);
        auto cell = cellOf(*bar, kFireArrow);
        ASSERT_TRUE(cell);
        EXPECT_EQ(tooltip(*cell), "Огненная стрела\n{sys Мана: 11, " + colourText(c.colour) + "}");
        EXPECT_EQ(cell->getIcon()->isInteractive(), c.castable);
        // The mana line reads on the tooltip, measured on the drawing.
        const std::string text = tooltip(*cell);
        auto alt = std::make_shared<GUITextAlt>(EventParams{{"text", text.substr(text.find('\n') + 1)}});
        alt->init();
        expectReadable(*alt, *alt->getTextView(), alt->getWidth(), alt->getHeight(), "the mana line");
    }
    // Unreadable factors and costs are clamped before the rounding.
    EXPECT_EQ(GUIFightSpellCell::roundedCost(10.6), 11);
    EXPECT_EQ(GUIFightSpellCell::roundedCost(10.49), 10);
    EXPECT_EQ(GUIFightSpellCell::roundedCost(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(GUIFightSpellCell::roundedCost(1e300), INT_MAX);
    EXPECT_EQ(GUIFightSpellCell::roundedCost(-std::numeric_limits<double>::infinity()), INT_MIN);
    seam->setSpellGroup(4, 0, std::numeric_limits<double>::quiet_NaN());
    me->setMp(50);
    bar->refreshCells();
    EXPECT_EQ(tooltip(*cellOf(*bar, kFireArrow)), "Огненная стрела\n{sys Мана: 0, " + colourText("link") + "}");
    // Outside a fight the tooltip stays as it was.
    seam->setInProgress(false);
    seam->setSpellGroup(4, 0, 1.0);
    bar->refreshCells();
    EXPECT_EQ(tooltip(*cellOf(*bar, kFireArrow)), "Огненная стрела\n{sys Мана: 0, " + colourText("link") + "}");
}

TEST_F(SpellsBarTest, LocksRunningCastsLevelsAndTargetsMakeCellsInert) {
    duel(5);
    auto bar = GUIFightSpellsBar::create();
    FightModel* fight = FightModel::getInstance();
    seam->setSpellGroup(4, 7, 1.0);
    bar->fillSpells(0, 1000);
    auto arrow = cellOf(*bar, kFireArrow);
    EXPECT_TRUE(arrow->getCooldownLabel()->isVisible());
    EXPECT_EQ(arrow->getCooldownLabel()->getStoredText(), "2");
    EXPECT_FALSE(arrow->getIcon()->isInteractive());
    EXPECT_TRUE(cellOf(*bar, kStrike)->getIcon()->isInteractive());
    // "Проклятие" asks for level 5.
    EXPECT_FALSE(cellOf(*bar, kCurse)->getIcon()->isInteractive());
    me->setRound(7);
    fight->dispatch(BusEvent::kFightOwnModeSet, EventParams());
    EXPECT_FALSE(arrow->getCooldownLabel()->isVisible());
    EXPECT_EQ(arrow->getCooldownLabel()->getStoredText(), "");
    EXPECT_TRUE(arrow->getIcon()->isInteractive());

    // The template whose cast is unanswered.
    seam->setCastItemTplId(kFireArrow);
    fight->dispatch(BusEvent::kFightItemStatus, EventParams());
    EXPECT_FALSE(arrow->getIcon()->isInteractive());
    EXPECT_TRUE(cellOf(*bar, kShield)->getIcon()->isInteractive());
    seam->setCastItemTplId(0);
    // No opponent: nothing aimed at it can be cast; the spell on the player still can.
    me->clearOpponent();
    fight->dispatch(BusEvent::kFightItemStatus, EventParams());
    EXPECT_FALSE(arrow->getIcon()->isInteractive());
    EXPECT_TRUE(cellOf(*bar, kShield)->getIcon()->isInteractive());
    // Without the fighter every cell ends inert.
    fight->setMyUser(nullptr);
    bar->refreshCells();
    for (int i = 0; i < bar->getCellCount(); ++i) EXPECT_FALSE(bar->getCellAt(i)->getIcon()->isInteractive()) << i;
}

TEST_F(SpellsBarTest, AClickEndsTheTurnAtOnceThenFilesTheCastAndWaitsForTheAnswer) {
    duel();
    auto bar = GUIFightSpellsBar::create();
    bar->fillSpells(0, 1000);
    FightModelTrace events(trace, {BusEvent::kFightTurnOver, BusEvent::kFightItemStatus, BusEvent::kFightOwnModeSet});
    auto arrow = cellOf(*bar, kFireArrow);
    ASSERT_TRUE(arrow->getIcon()->isInteractive());
    // Anything but a click of the icon does nothing.
    arrow->onWidgetEvent(arrow.get(), 0, 310, UiEventPoint{});
    arrow->onWidgetEvent(arrow->getIcon().get(), 0, 316, UiEventPoint{});
    EXPECT_TRUE(trace.empty());
    arrow->onWidgetEvent(arrow->getIcon().get(), 0, 310, UiEventPoint{});
    EXPECT_FALSE(arrow->getIcon()->isInteractive());
    for (int i = 0; i < 3; ++i) commandFrame();
    const auto casts = sentOf("castSpell");
    ASSERT_EQ(casts.size(), 1u);
    EXPECT_EQ(casts[0].get("srcType").toInt(), kBook);
    EXPECT_EQ(casts[0].get("srcId").toInt(), kFireArrow);
    EXPECT_EQ(casts[0].get("targetId").toInt(), kMonster);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front(), std::to_string(BusEvent::kFightTurnOver));
    const auto castAt = std::find(trace.begin(), trace.end(), "castSpell");
    ASSERT_NE(castAt, trace.end());
    EXPECT_LT(std::find(trace.begin(), trace.end(), std::to_string(BusEvent::kFightTurnOver)), castAt);
    EXPECT_FALSE(arrow->getIcon()->isInteractive());
    // The answer's refresh (a refusal's too) makes it castable again.
    FightModel::getInstance()->dispatch(BusEvent::kFightOwnModeSet, EventParams());
    EXPECT_TRUE(arrow->getIcon()->isInteractive());

    // A spell that does not end the turn ends nothing; one at the player is cast at the player.
    CommandsManager::getInstance()->clear();  // the fire arrow's request stays unanswered
    trace.clear();
    auto shield = cellOf(*bar, kShield);
    shield->onWidgetEvent(shield->getIcon().get(), 0, 310, UiEventPoint{});
    EXPECT_EQ(std::count(trace.begin(), trace.end(), std::to_string(BusEvent::kFightTurnOver)), 0);
    EXPECT_FALSE(shield->getIcon()->isInteractive());
    for (int i = 0; i < 3; ++i) commandFrame();
    ASSERT_EQ(sentOf("castSpell").size(), 2u);
    EXPECT_EQ(sentOf("castSpell")[1].get("targetId").toInt(), kMe);

    // Outside a fight a click casts nothing.
    seam->setInProgress(false);
    trace.clear();
    arrow->cast();
    for (int i = 0; i < 3; ++i) commandFrame();
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(sentOf("castSpell").size(), 2u);
}

TEST_F(SpellsBarTest, TheBarFollowsTheFightOnlyFromTheEndOfAFillUntilItIsCleared) {
    duel();
    auto bar = GUIFightSpellsBar::create();
    FightModel* fight = FightModel::getInstance();
    // Never filled: nothing refreshes.
    fight->dispatch(BusEvent::kFightItemStatus, EventParams());
    bar->fillSpells(0, 1000);
    auto arrow = cellOf(*bar, kFireArrow);
    me->setMp(0);
    fight->dispatch(BusEvent::kFightItemStatus, EventParams());
    EXPECT_FALSE(arrow->getIcon()->isInteractive());
    me->setMp(50);
    fight->dispatch(BusEvent::kFightOwnModeSet, EventParams());
    EXPECT_TRUE(arrow->getIcon()->isInteractive());
    bar->clearSpells();
    EXPECT_EQ(bar->getCellCount(), 0);
    me->setMp(0);
    fight->dispatch(BusEvent::kFightItemStatus, EventParams());
    EXPECT_TRUE(arrow->getIcon()->isInteractive());
    bar.reset();
    fight->dispatch(BusEvent::kFightItemStatus, EventParams());  // no dead listener (ASan)
}

TEST_F(SpellsBarTest, TheIconIsCutToTheDiscOfTheMask) {
    duel();
    putTemplate(kFireArrow, object({{"title", "Огненная стрела"},
                                    {"spellTargetType", kOpp},
                                    {"spellFinishTurn", true},
                                    {"spellManaCost", 10},
                                    {"pictureSpell", "test_big_C.png"}}));
    storeTemplates();
    auto cell = GUIFightSpellCell::create();
    cell->setSpell(kFireArrow, "Огненная стрела", 3);
    auto icon = cell->getIcon();
    ASSERT_TRUE(icon->isVisible());
    EXPECT_TRUE(icon->isFlipY());
    EXPECT_TRUE(icon->isStateTinting());
    auto mask = GUISprite::create(GUIFightSpellCell::kMask);
    ASSERT_GT(mask->getImageWidth(), 0);
    EXPECT_EQ(icon->getImageWidth(), mask->getImageWidth());
    const int w = icon->getWidth(), h = icon->getHeight();
    ASSERT_GT(w, 4);
    render(*icon, w, h);
    const auto green = rgb(0, 255, 0);
    EXPECT_EQ(at(w / 2, h / 2), green);
    EXPECT_NE(at(1, 1), green);
    EXPECT_NE(at(w - 2, h - 2), green);
    const unsigned char* corner = image->getData() + 4 * (static_cast<std::size_t>(1) * image->getWidth() + 1);
    EXPECT_LT(corner[3], 16);  // nothing of the icon outside the disc
    // The icon loads once: a later image change is not cut again.
    icon->setImage("test_big_C.png", false);
    EXPECT_EQ(icon->getImageWidth(), 40);
}

TEST_F(SpellsBarTest, APictureStillToComeIsReadAndTheIconStaysHidden) {
    duel();
    auto cell = GUIFightSpellCell::create();
    cell->setSpell(kShield, "Щит", 1);
    EXPECT_FALSE(cell->getIcon()->isVisible());
    EXPECT_EQ(reads, (std::vector<std::string>{"files/spells/9102.png"}));
    EXPECT_EQ(cell->getTag(), kShield);
    EXPECT_EQ(cell->getSpellTitle(), "Щит");
    EXPECT_EQ(cell->getIcon()->getName(), "fight_spell_9102");
}

}  // namespace
}  // namespace qm::test
