// The HUD as drawn: the main screen in the world state read back pixel by pixel, with the belt's
// two stacks, the menu column and the chat button. With QM_HUD_PICTURE set to a path the drawing
// is also written there as a binary PPM picture.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/cells/GUICell.h"
#include "gui/tests/DrawnContrast.h"
#include "gui/widgets/GUIProgressBar.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/GUITopIndicators.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/main_screen/hud/tests/HudFixture.h"

namespace qm::test {
namespace {

class HudPictureTest : public HudTest {
protected:
    void writePicture(const char* path) const {
        FILE* out = std::fopen(path, "wb");
        if (!out) return;
        const int w = image->getWidth(), h = image->getHeight();
        std::fprintf(out, "P6\n%d %d\n255\n", w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char* p = image->getData() + (static_cast<std::size_t>(y) * w + x) * 4;
                std::fwrite(p, 1, 3, out);
            }
        std::fclose(out);
    }
    static bool near(const std::array<int, 3>& a, const AtlasColour& c) {
        return std::abs(a[0] - c.r) <= 2 && std::abs(a[1] - c.g) <= 2 && std::abs(a[2] - c.b) <= 2;
    }
};

TEST_F(HudPictureTest, TheWorldScreenShowsTheMenuColumnTheBeltAndTheChatButton) {
    setWeights({{10, 1}, {18, 1}});
    addItem("a10", 10, {{"belt", 3}});
    addItem("a18", 18, {{"belt", 2}});
    data().m_attrs["addBelt"] = 1;
    Model::getInstance()->post(BusEvent::kBagItemsChanged, {});
    flush();
    ASSERT_EQ(bottom->getBeltItemCount(), 5);

    render(*gui, kScreenWidth, kScreenHeight);
    if (const char* path = std::getenv("QM_HUD_PICTURE")) writePicture(path);

    // The atlas draws each frame's left half in its first colour and its right half in its
    // second: the chat button at the bottom-left corner, an empty belt cell, the top button's
    // back and its icon.
    auto quarters = [this](GUIWidget& widget) {
        const auto c = widget.getCenterInMainGui();
        const int q = widget.getWidth() / 4;
        return std::make_pair(at(static_cast<int>(c.x) - q, static_cast<int>(c.y)),
                              at(static_cast<int>(c.x) + q, static_cast<int>(c.y)));
    };
    const auto chat = quarters(*bottom->getChatButton());
    EXPECT_TRUE(near(chat.first, {40, 90, 140}) && near(chat.second, {20, 50, 90}))
        << testing::PrintToString(chat);
    EXPECT_LT(bottom->getChatButton()->getCenterInMainGui().x, bottom->getChatButton()->getWidth());
    auto cell = bottom->getBeltCells()->getCellAt(12);
    ASSERT_TRUE(cell && cell->isEmpty());
    const auto emptyCell = quarters(*cell);
    EXPECT_TRUE(near(emptyCell.first, {52, 44, 36}) && near(emptyCell.second, {30, 24, 18}))
        << testing::PrintToString(emptyCell);
    auto auction = buttons->findButton("auction");
    ASSERT_TRUE(auction);
    const auto back = quarters(*auction->getBackSprite());
    EXPECT_TRUE(near(back.first, {70, 50, 30}) || near(back.first, {230, 180, 40}))
        << testing::PrintToString(back);
    const auto iconCentre = auction->getIconSprite()->getCenterInMainGui();
    EXPECT_TRUE(near(at(static_cast<int>(iconCentre.x), static_cast<int>(iconCentre.y)), {230, 180, 40}))
        << testing::PrintToString(at(static_cast<int>(iconCentre.x), static_cast<int>(iconCentre.y)));
    const auto backCentre = auction->getBackSprite()->getCenterInMainGui();
    const int edgeX = static_cast<int>(backCentre.x) - auction->getBackSprite()->getWidth() / 2 + 1;
    EXPECT_TRUE(near(at(edgeX, static_cast<int>(backCentre.y)), {70, 50, 30}))
        << testing::PrintToString(at(edgeX, static_cast<int>(backCentre.y)));
    const auto store = quarters(*bottom->getShopButton()->getIconSprite());
    EXPECT_TRUE(near(store.first, {60, 200, 60})) << testing::PrintToString(store);
    // The column stands at the right edge, above the bottom panel.
    EXPECT_GT(backCentre.x, kScreenWidth - buttons->getWidth());
    EXPECT_GT(backCentre.y, bottom->getHeight());
}

// The top panel out of a fight and in one: the top bar's tileset across the top, the bank button at
// the top right, the wing's location-fights button under the right block; in a fight the wing and
// the right block are gone and the opponent's buff strip shows.
TEST_F(HudPictureTest, TheTopPanelShowsItsBarsBankAndWingAndInAFightTheOpponentsStrip) {
    auto top = gui->getTopPanel();
    ASSERT_TRUE(top);
    auto centreOf = [this](GUIWidget& widget) {
        const auto c = widget.getCenterInMainGui();
        return at(static_cast<int>(c.x), static_cast<int>(c.y));
    };
    // The bank button's plate: a corner beside the plus at its centre.
    auto plateOf = [this](GUIWidget& widget) {
        const auto c = widget.getCenterInMainGui();
        return at(static_cast<int>(c.x + widget.getWidth() * 0.3f), static_cast<int>(c.y + widget.getHeight() * 0.3f));
    };
    render(*gui, kScreenWidth, kScreenHeight);
    if (const char* path = std::getenv("QM_TOP_PICTURE")) writePicture(path);
    for (int x : {kScreenWidth / 2, kScreenWidth / 2 + 100})
        EXPECT_TRUE(near(at(x, kScreenHeight - 2), {90, 60, 30}))
            << x << " " << testing::PrintToString(at(x, kScreenHeight - 2));
    const auto bank = top->getBankButton()->getCenterInMainGui();
    EXPECT_GT(bank.x, kScreenWidth - top->getRightPanelWidth());
    EXPECT_TRUE(near(plateOf(*top->getBankButton()), {230, 190, 40}))
        << testing::PrintToString(plateOf(*top->getBankButton()));
    EXPECT_TRUE(near(centreOf(*top->getPveButton()), {40, 85, 130}))
        << testing::PrintToString(centreOf(*top->getPveButton()));
    EXPECT_LT(top->getPveButton()->getCenterInMainGui().y, bank.y);
    auto opp = top->getBuffsPanel()->getOppStrip();
    EXPECT_FALSE(opp->isVisible());

    top->setFightMode(true);
    render(*gui, kScreenWidth, kScreenHeight);
    EXPECT_FALSE(near(plateOf(*top->getBankButton()), {230, 190, 40}));
    EXPECT_FALSE(near(centreOf(*top->getPveButton()), {40, 85, 130}));
    ASSERT_TRUE(opp->isVisible());
    const auto strip = opp->getCenterInMainGui();
    const int edge = static_cast<int>(strip.x) - opp->getWidth() / 2 + 2;
    EXPECT_TRUE(near(at(edge, static_cast<int>(strip.y)), {70, 40, 50}))
        << testing::PrintToString(at(edge, static_cast<int>(strip.y)));
    top->setFightMode(false);
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

// What the top bar says reads where it is drawn: the experience caption on its bar and every figure
// of the money and the real money on the bar's right block, each measured on the drawing of the
// whole screen against what lies under it; the two money displays stand apart.
TEST_F(HudPictureTest, TheTopBarsExperienceAndMoneyRead) {
    AmfLongMap<Level> levels;
    for (const auto& [level, exp] : {std::pair<int, int>{1, 0}, {2, 100}}) {
        levels[level].m_fields[2] = level;
        levels[level].m_fields[3] = exp;
    }
    World::getInstance()->setLevels(std::move(levels));
    user()->setLevel(1);
    user()->setExp(20);
    data().m_money = 10203;
    data().m_real = 10;
    auto top = gui->getTopPanel();
    ASSERT_TRUE(top);
    auto exp = top->getIndicators()->getExp();
    exp->onEvent(BusEvent::kExpChanged, Model::getInstance(), EventParams());
    ASSERT_EQ(exp->getCaption(), "20/100");
    top->getMoney()->update();
    top->getRealMoney()->update();
    for (int i = 0; i < 3; ++i) gui->update(0.f);
    // Small on its bar, the caption reads by its glyphs as a whole, not only by their cores.
    expectReadable(*gui, *exp->getBar()->getLabel(), kScreenWidth, kScreenHeight, "the experience caption",
                   kReadableRatio, 50);
    expectFiguresReadable(*gui, *top->getMoney()->getDisplay(), kScreenWidth, kScreenHeight, "the money");
    expectFiguresReadable(*gui, *top->getRealMoney()->getDisplay(), kScreenWidth, kScreenHeight, "the real money");
    const DrawnBox money = drawnBoxOf(*gui, *top->getMoney()->getDisplay());
    const DrawnBox real = drawnBoxOf(*gui, *top->getRealMoney()->getDisplay());
    EXPECT_TRUE(money.y >= real.y + real.height || real.y >= money.y + money.height)
        << "the money at " << money.y << "+" << money.height << ", the real money at " << real.y << "+" << real.height;
}

}  // namespace
}  // namespace qm::test
