// The looks list: columns, pages and cell order, the cells' price and "текущий", the choice of a
// look, the reset, and the selected cell's frame on screen.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/spellbook/dressroom/GUIColorPicker.h"
#include "modules/spellbook/dressroom/GUILooksList.h"
#include "modules/spellbook/dressroom/tests/DressRoomTestSupport.h"
#include "tests/support/BusRecorder.h"
#include "user/UserLooks.h"

namespace {

using qm::test::DressRoomTest;
using qm::test::object;

// Fixture for the list tests. Its helpers read the built widget tree, so order and contents are
// checked by where cells stand and which labels they hold, not by the list's own bookkeeping
// alone.
class LooksListTest : public DressRoomTest {
protected:
    /// Two columns by default.
    std::shared_ptr<GUILooksList> built(int width = Gui::Units::S(400.f) * 5 / 2) {
        // The default width is two and a half columns, of which two fit. The constructor alone
        // makes no pages, so build() must run before cells are looked up.
        auto list = make<GUILooksList>(width, 600);
        list->build();
        return list;
    }
    // Looks among the direct children only. The result is null when no child has the tag, and also
    // when the child with the tag is not a list panel.
    static std::shared_ptr<GUIListPanel> page(const GUILooksList& list, int tag) {
        for (const auto& child : list.getChildren())
            if (auto* w = dynamic_cast<GUIWidget*>(child.get()); w && w->getTag() == tag)
                return std::dynamic_pointer_cast<GUIListPanel>(child);
        return nullptr;
    }
    /// The cells' ids per row of the group's page, rows top to bottom, cells left to right.
    static std::vector<std::vector<int>> pageRows(const GUILooksList& list, int group) {
        std::vector<std::vector<int>> out;
        auto p = page(list, group);
        std::vector<std::shared_ptr<GUIWidget>> items;
        // The test for p in the loop condition makes a missing page give an empty result instead
        // of a crash.
        for (int i = 0; p && i < p->getItemCount(); ++i) items.push_back(p->getItemAt(i));
        // The y axis points up, so the row with the largest y is the top one and sorts first.
        std::sort(items.begin(), items.end(),
                  [](const auto& a, const auto& b) { return a->getPosition().y > b->getPosition().y; });
        for (const auto& item : items) {
            // Pairs of x and id: sorting them puts the leftmost cell first, whatever the order in
            // which the cells were added.
            std::vector<std::pair<float, int>> row;
            for (const auto& child : item->getChildren())
                if (auto* cell = dynamic_cast<GUIDressRoomCell*>(child.get()))
                    row.emplace_back(cell->getPosition().x, cell->getTag());
            std::sort(row.begin(), row.end());
            std::vector<int> ids;
            for (const auto& e : row) ids.push_back(e.second);
            out.push_back(ids);
        }
        return out;
    }
    // Hands out a plain pointer to a cell that the list owns, so it should be fetched again after
    // another build(). Null when the id has no cell.
    static GUIDressRoomCell* cell(const GUILooksList& list, int id) {
        for (const auto& c : list.getCells())
            if (c->getTag() == id) return c.get();
        return nullptr;
    }
    // The first decoration must be the cell's Tileset panel, as the cast is used unchecked.
    static int opacity(GUIDressRoomCell* c) {
        return std::dynamic_pointer_cast<Tileset>(c->getDecoration(0))->getOpacity();
    }
    /// Every label text below the node.
    static void texts(const cocos2d::CCNode& node, std::vector<std::pair<std::string, GUILabel*>>& out) {
        for (const auto& child : node.getChildren()) {
            if (auto* label = dynamic_cast<GUILabel*>(child.get())) out.emplace_back(label->getText(), label);
            texts(*child, out);
        }
    }
    template <class T>
    static T* find(const cocos2d::CCNode& node) {
        // Depth first: each child is tested before its own children, and the first hit wins. The
        // starting node itself is not tested.
        for (const auto& child : node.getChildren()) {
            if (auto* hit = dynamic_cast<T*>(child.get())) return hit;
            if (auto* deeper = find<T>(*child)) return deeper;
        }
        return nullptr;
    }
};

TEST_F(LooksListTest, ColumnsFollowTheWidthAtLeastOne) {
    // Widths as the screen scale makes 1,000, 1,199 and 399 of 400 (s) at scale 1.
    const int unit = Gui::Units::S(400.f);
    // The columns are the whole units that fit: 2.5 units give 2, one pixel less than 3 units
    // still gives 2, and exactly 3 give 3. A width below one unit would give 0 and is raised to 1.
    const struct {
        int width;
        int columns;
    } cases[] = {{unit * 5 / 2, 2}, {unit * 3 - 1, 2}, {unit * 3, 3}, {unit - 1, 1}, {1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(make<GUILooksList>(c.width, 300)->getColumns(), c.columns) << "width " << c.width;
}

TEST_F(LooksListTest, PagesHoldThePlayersLooksWithPicturesInOrderThenIdOrder) {
    auto list = built();
    EXPECT_EQ(list->getGroupIds(), (std::list<int>{kHair, kHelmet}));
    // 14 is of the other gender, 15 has no picture; 12 and 13 share an order.
    EXPECT_EQ(pageRows(*list, kHair), (std::vector<std::vector<int>>{{11, 12}, {13}}));
    EXPECT_EQ(pageRows(*list, kHelmet), (std::vector<std::vector<int>>{{21, 22}, {23}}));
    // Three hair and three helmet cells, so the looks left out of the pages have no hidden cells
    // either.
    EXPECT_EQ(list->getCells().size(), 6u);
    EXPECT_EQ(list->getHairColorPicker()->getParent(), list.get()) << "pickers are pages too";
    EXPECT_EQ(list->getHairColorPicker()->getEventId(), BusEvent::kHairColorChosen);
    EXPECT_EQ(list->getSkinTintPicker()->getEventId(), BusEvent::kSkinTintChosen);
    EXPECT_EQ(list->getSkinTintPicker()->getTag(), GUILooksList::kSkinPageTag);

    // A group whose looks all drop out has no page.
    setLooks({{11, kHair, 1, 0, kGame, 1, true}, {21, kHelmet, 2, 0, kGame, 1, true}});
    // A second build() has to replace the pages of the first: the helmet group had a page before
    // and must be gone now.
    list->build();
    EXPECT_EQ(list->getGroupIds(), (std::list<int>{kHair}));
    EXPECT_EQ(page(*list, kHelmet), nullptr);
}

TEST_F(LooksListTest, SkinTintColoursGoByOrderThenId) {
    // 0xC68642 belongs to tint 2 and still comes first, so the order is compared before the id.
    EXPECT_EQ(collectSkinTintColors(), (std::list<int>{0xC68642, 0xF1C27D, 0x8D5524}));
}

TEST_F(LooksListTest, CellsShowThePriceFreeInGreenRealAsRealAndTheWornOnesAsCurrent) {
    auto list = built();
    std::vector<std::pair<std::string, GUILabel*>> free;
    texts(*cell(*list, 12), free);
    // A free look has a text in place of an amount, so it is found by its words.
    const auto freeLabel = std::find_if(free.begin(), free.end(), [](const auto& e) { return e.first == "бесплатно"; });
    ASSERT_NE(freeLabel, free.end());
    const auto green = Gui::getNamedColor("green");
    EXPECT_EQ(freeLabel->second->getColor().r, green.r);
    EXPECT_EQ(freeLabel->second->getColor().g, green.g);
    EXPECT_TRUE(std::any_of(free.begin(), free.end(), [](const auto& e) { return e.first == "Стоимость:"; }));

    auto* game = find<GUIMoney>(*cell(*list, 13));
    ASSERT_NE(game, nullptr);
    // The mode decides which amount counts: look 13 is priced in game money, and 23 below in real
    // money.
    EXPECT_FALSE(game->isRealMode());
    EXPECT_EQ(game->getMoney(), 25);
    auto* real = find<GUIMoney>(*cell(*list, 23));
    ASSERT_NE(real, nullptr);
    EXPECT_TRUE(real->isRealMode());
    EXPECT_EQ(real->getReal(), 300);

    // 11 and 21 are the looks worn at the start; the four others must not carry the label.
    for (int id : {11, 12, 13, 21, 22, 23})
        EXPECT_EQ(cell(*list, id)->getCurrentLabel()->isVisible(), id == 11 || id == 21) << id;
}

TEST_F(LooksListTest, AClickChoosesTheLookInItsGroupOnly) {
    auto list = built();
    qm::test::BusRecorder bus({BusEvent::kLookChosen});
    // Nothing has been clicked yet: building the list already selects the worn looks.
    EXPECT_TRUE(cell(*list, 11)->isSelected());
    EXPECT_TRUE(cell(*list, 21)->isSelected());
    EXPECT_EQ(opacity(cell(*list, 11)), 255);
    EXPECT_EQ(opacity(cell(*list, 13)), 128);

    // Calls the handler directly with the cell as the sender. Selection and edited looks change
    // before it returns; only the posted event needs the flush further down.
    list->onWidgetEvent(cell(*list, 13), GUILooksList::kCellEventId, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_FALSE(cell(*list, 11)->isSelected());
    EXPECT_FALSE(cell(*list, 11)->getCheck()->isVisible());
    EXPECT_EQ(opacity(cell(*list, 11)), 128);
    EXPECT_TRUE(cell(*list, 13)->isSelected());
    EXPECT_TRUE(cell(*list, 13)->getCheck()->isVisible());
    EXPECT_TRUE(cell(*list, 21)->isSelected()) << "the helmet group keeps its choice";
    EXPECT_EQ(edited().getLookIds(), (std::list<int>{13, 21}));
    EXPECT_TRUE(user()->getLooks().hasLook(11)) << "the current looks stay";

    // Other ids and codes change nothing; a second click on the chosen look posts again.
    list->onWidgetEvent(cell(*list, 12), GUILooksList::kCellEventId, GUIWidget::kUiClicked + 1, UiEventPoint{});
    list->onWidgetEvent(cell(*list, 12), 0, GUIWidget::kUiClicked, UiEventPoint{});
    list->onWidgetEvent(cell(*list, 13), GUILooksList::kCellEventId, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_FALSE(cell(*list, 12)->isSelected());
    EXPECT_EQ(edited().getLookIds(), (std::list<int>{13, 21}));
    flush();
    // One post for the first click on 13 and one for the repeated click. The two ignored calls add
    // none.
    EXPECT_EQ(bus.count(BusEvent::kLookChosen), 2u);
}

TEST_F(LooksListTest, AResetSelectsTheCurrentLooksAndOnlyLooksChangedMovesCurrent) {
    auto list = built();
    list->onWidgetEvent(cell(*list, 13), GUILooksList::kCellEventId, GUIWidget::kUiClicked, UiEventPoint{});
    // Delivers the choice event first, so the check below proves that the label does not react to
    // it.
    flush();
    EXPECT_FALSE(cell(*list, 13)->getCurrentLabel()->isVisible()) << "a choice is not worn";

    // The event has no data: the list takes its selection from the edited looks, which therefore
    // have to be restored before the reset is posted.
    edited() = user()->getLooks();
    Model::getInstance()->post(BusEvent::kLooksReset, EventParams());
    flush();
    EXPECT_TRUE(cell(*list, 11)->isSelected());
    EXPECT_FALSE(cell(*list, 13)->isSelected());

    // The server's answer changes the current looks: "текущий" moves with 252 only.
    wear({13, 21}, 0x102030, 1);
    // The worn looks have changed, but the label stays on 11 until the event tells the list to
    // read them again.
    EXPECT_TRUE(cell(*list, 11)->getCurrentLabel()->isVisible());
    Model::getInstance()->post(BusEvent::kLooksChanged, EventParams());
    flush();
    EXPECT_FALSE(cell(*list, 11)->getCurrentLabel()->isVisible());
    EXPECT_TRUE(cell(*list, 13)->getCurrentLabel()->isVisible());
}

TEST_F(LooksListTest, SyncSkipsEditedLooksWithoutARecord) {
    auto list = built();
    core::Amf source = object({{"hairColor", 1}, {"skinTint", 1}});
    // 999 has no record and stands before 12, so the sync must skip it and go on rather than stop
    // there.
    source["looks"] = core::Amf(std::vector<core::Amf>{core::Amf(999), core::Amf(12)});
    edited().readFromAmf(source);
    list->syncSelection();
    EXPECT_TRUE(cell(*list, 12)->isSelected());
    EXPECT_FALSE(cell(*list, 11)->isSelected());
    EXPECT_TRUE(cell(*list, 21)->isSelected()) << "a group the edited looks miss stays as it was";
}

TEST_F(LooksListTest, ASelectedCellsFrameDrawsAtFullOpacityAndAnUnselectedOneAtHalf) {
    auto list = built();
    auto* chosen = cell(*list, 11);
    auto* other = cell(*list, 12);
    // Draws only the cell's panel, over black, so the red value read back is the panel's red times
    // its opacity.
    const auto drawnRed = [&](GUIDressRoomCell* c) {
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        auto panel = std::dynamic_pointer_cast<Tileset>(c->getDecoration(0));
        // Moves the panel to the origin, so that the sampled pixel lies on it wherever the cell
        // stands in the list.
        panel->setPosition(cocos2d::CCPoint(0.f, 0.f));
        panel->visit();
        return static_cast<int>(readPixel(kWidth / 2, 4)[0]);
    };
    const int full = drawnRed(chosen);
    const int half = drawnRed(other);
    // Keeps the comparison below meaningful: if nothing were drawn, both values would be 0 and
    // would match.
    EXPECT_GT(full, 200);
    // A full value of 255 gives 128 for the unselected cell; the tolerance of 3 covers rounding
    // while blending.
    EXPECT_NEAR(half, full * 128 / 255, 3);
}

}  // namespace
