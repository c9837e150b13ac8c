// The readability audit's item tooltips and cards, in the audit's shared process: every kind and
// quality of item the double serves shown in its tooltip beside the pointer, a wearable's with
// the comparison beside it, and in its card; and a card opened from a hovered bag cell, as a
// player clicks it, with nothing over it.

#include <map>
#include <utility>

#include "app/tests/ReadabilityAuditHovers.h"
#include "app/tests/ReadabilityAuditSession.h"
#include "records/ItemTpl.h"

namespace {

using namespace readability_audit;

/// An item of the template as a bag holds one (tradable or not).
ItemData itemOf(int itemTplId, int slot, bool tradable, const std::string& id) {
    ItemData item;
    item.setId(id);
    item.setItemTplId(itemTplId);
    item.setSlot(slot);
    item.setTradable(tradable);
    return item;
}

TEST_F(ReadabilityAuditInMotion, ItemTooltipsAndCardsOfEveryKindAndQuality) {
    MainGUI* gui = Session::gui();
    World* world = World::getInstance();
    // The first template of each kind and quality; a wearable's comparison is another of its slot.
    std::map<std::pair<int, int>, int> firsts;
    std::map<int, std::vector<int>> bySlot;
    for (const auto& [id, tpl] : world->getItemTpls()) {
        (void)id;
        const int tplId = tpl.m_fields.getInt(ItemTplBase::kId);
        firsts.emplace(std::make_pair(tpl.m_fields.getInt(ItemTplBase::kKindId), tpl.m_fields.getInt(ItemTplBase::kQuality)),
                       tplId);
        if (const int slot = tpl.m_fields.getInt(ItemTplBase::kSlotId); slot > 0) bySlot[slot].push_back(tplId);
    }
    ASSERT_FALSE(firsts.empty());
    std::set<int> qualities;
    hover::pointAt(cocos2d::CCPoint(kWidth / 2.f, kHeight * 0.7f));
    frame();
    int serial = 0;
    for (const auto& [kindAndQuality, tplId] : firsts) {
        qualities.insert(kindAndQuality.second);
        const ItemTpl* tpl = world->getItemTpl(tplId);
        ASSERT_NE(tpl, nullptr);
        const std::string title = tpl->m_fields.getString(ItemTplBase::kTitle);
        const int slot = tpl->m_fields.getInt(ItemTplBase::kSlotId);
        // Every other one cannot be passed on: its warning is read too.
        ++serial;
        const ItemData item = itemOf(tplId, 0, serial % 2 == 0, "audit-" + std::to_string(serial));
        EventParams params{{"type", std::string("cell")}, {"place", std::string("bag")}, {"itemTplId", tplId},
                           {"itemData", item}};
        // Each state measured on the frame after it was made (what the player's next frame shows).
        const auto measured = [&](const std::string& name, cocos2d::CCNode& root) {
            addRows(audit::measure(name, root));
            EXPECT_GT(audit::lastMeasuredCount(), 0) << name << ": no text measured";
        };
        const auto showTooltip = [&](const std::string& name, const EventParams& bag) {
            gui->showAlt(gui, bag);
            frame();  // it takes its place beside the pointer
            auto alt = hover::shownTooltip();
            ASSERT_TRUE(alt) << name;
            measured(name, *alt);
            gui->hideAlt(-1);
        };
        showTooltip("подсказка предмета: " + title, params);
        if (slot > 0) {
            for (int other : bySlot[slot])
                if (other != tplId) {
                    EventParams compared = params;
                    compared["compareItem"] = itemOf(other, slot, true, "audit-worn");
                    showTooltip("подсказка сравнения: " + title, compared);
                    break;
                }
        }
        gui->showItemInfo({{"place", std::string("bag")}, {"itemTplId", tplId}, {"itemData", item}});
        frames(serial == 1 ? 10 : 2);  // the card opens once, and is filled again after
        auto card = gui->getItemInfo();
        ASSERT_TRUE(card && card->isOpen()) << title;
        measured("карточка предмета: " + title, *card);
    }
    std::printf("item tooltips and cards: %zu kinds and qualities\n", firsts.size());
    if (auto card = gui->getItemInfo()) card->close();
    EXPECT_GE(qualities.size(), 2u);
    hover::pointAway();
    frames(2);
}

TEST_F(ReadabilityAuditInMotion, ACardOpenedFromAHoveredBagCellShowsWithNothingOverIt) {
    MainGUI* gui = Session::gui();
    ASSERT_TRUE(gui->openModule("bag", EventParams()));
    frames(10);
    auto bag = childOfClass(*gui, "GUIPersWindow");
    ASSERT_TRUE(bag);
    std::vector<std::weak_ptr<GUIWidget>> widgets;
    hover::withTooltips(*bag, widgets);
    std::shared_ptr<GUIWidget> cell;
    cocos2d::CCPoint at;
    for (const auto& held : widgets)
        if (auto w = held.lock(); w && hover::tooltipKind(*w) == "cell" && hover::centreOf(*w, at)) {
            hover::pointAt(at);
            frame();
            if (w->isHovered()) {
                cell = w;
                break;
            }
        }
    ASSERT_TRUE(cell) << "no bag cell with an item took the pointer";
    // The cell under the pointer (its hover label) and its tooltip.
    std::vector<audit::Failure> rows;
    EXPECT_TRUE(measureUnderPointer("сумка", *cell, rows, false));
    addRows(rows);
    hover::pointAt(at);
    frame();
    ASSERT_TRUE(hover::stepUntil([] { return hover::shownTooltip() != nullptr; }, 2.f));
    frames(2);
    // The player's click, the pointer still.
    auto touch = std::make_shared<cocos2d::CCTouch>(at.x, static_cast<float>(kHeight) - at.y);
    World::getInstance()->onTouchesBegan({touch});
    frame();
    World::getInstance()->onTouchesEnded({touch});
    auto card = gui->getItemInfo();
    ASSERT_TRUE(framesUntil([&] { return card && card->isOpen(); }, std::chrono::seconds(5)));
    // Long enough for a tooltip to come back under a still pointer.
    hover::stepUntil([] { return false; }, 2.f);
    add("карточка из ячейки под указателем", *card);
    EXPECT_EQ(hover::shownTooltip(), nullptr) << "a tooltip shows over the card opened from the cell";
    hover::pointAway();
    frames(2);
}

}  // namespace
