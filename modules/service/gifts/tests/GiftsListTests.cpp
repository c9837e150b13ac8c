// The gift catalogue: which templates are offered, their order, the columns and rows of one type
// with the staggered picture requests, the cells' price, validity and title, and the choice
// posted on the bus and cleared from it.

#include "modules/service/gifts/tests/GiftsFixture.h"

#include <functional>
#include <map>

#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/service/gifts/GUIGiftsList.h"
#include "tests/support/world/PictureReads.h"

namespace qm::test {
namespace {

using Gui::Units::S;

// Follows the gift list through its stages: buildCatalogue filters and sorts the templates by
// type, showType turns one type into rows of cells with delayed pictures, and presses or bus
// events change the selection. Most tests begin with makeList, which fills the member that the
// cell helpers read. A cell's tag is its template id, and that is how cells are matched to gifts.
class GiftsListTest : public GiftsFixture {
protected:
    void TearDown() override {
        // A test's callback may hold references to its local variables, which are gone by now, so
        // it is removed before anything else is torn down.
        qm::test::recordPictureReads(nullptr);
        list.reset();
        GiftsFixture::TearDown();
    }
    // The width is taken in final units while the height is scaled here. The returned reference
    // lasts until the next makeList or TearDown, as the member owns the list.
    GUIGiftsList& makeList(int width) {
        list = std::make_shared<GUIGiftsList>(width, S(900.f));
        list->init();
        list->buildCatalogue();
        return *list;
    }
    static std::vector<int> ids(const std::list<GiftTpl>& gifts) {
        std::vector<int> out;
        for (const GiftTpl& gift : gifts) out.push_back(Gifts::tplId(gift));
        return out;
    }
    std::vector<int> cellIds() const {
        std::vector<int> out;
        for (const auto& cell : list->getCells()) out.push_back(cell->getTag());
        return out;
    }
    std::vector<bool> selection() const {
        std::vector<bool> out;
        for (const auto& cell : list->getCells()) out.push_back(cell->isSelected());
        return out;
    }
    // Holds just the fields the ordering compares; the gift type is left out because giftBefore
    // works within one type.
    static GiftTpl gift(int id, const char* title, int quality, int price) {
        return GiftTpl(object({{"id", id}, {"title", title}, {"quality", quality}, {"price", price}}));
    }
    std::shared_ptr<GUIGiftsList> list;
};

TEST_F(GiftsListTest, GiftOrderIsQualityThenPriceThenTitleBytesThenId) {
    struct Case {
        GiftTpl a, b;
        bool before;
    };
    // Higher quality and higher price come first. In the first two cases the lesser keys point the
    // other way, so they prove the rank of the keys: quality 3 wins although its price is 0
    // against 99 and "Я" sorts after "А". The last case has the lower id on the left and still
    // gives false, so the comparison itself ignores ids.
    const std::vector<Case> cases = {
        {gift(1, "Я", 3, 0), gift(2, "А", 2, 99), true},         // quality first
        {gift(1, "Я", 2, 10), gift(2, "А", 2, 9), true},         // then the price
        {gift(1, "Роза", 2, 5), gift(2, "Розарий", 2, 5), true},  // the shorter prefix first
        {gift(1, "Розарий", 2, 5), gift(2, "Роза", 2, 5), false},
        {gift(1, "Яблоко", 2, 5), gift(2, "яблоко", 2, 5), true},  // bytes, not letters: Я < я
        {gift(1, "Zebra", 2, 5), gift(2, "Арбуз", 2, 5), true},    // ASCII before Cyrillic bytes
        {gift(1, "Роза", 2, 5), gift(2, "Роза", 2, 5), false},     // a tie is not "before"
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Gifts::giftBefore(cases[i].a, cases[i].b), cases[i].before) << "case " << i;

    // The sorted catalogue: ties keep ascending id (10 before 14).
    makeList(2 * S(GUIGiftsList::kColumnWidth));
    // The gingerbread leads with quality 3 although it is free. The honey's 7 then beats the 5 of
    // the others, and among those both "Роза" come before "Розарий".
    EXPECT_EQ(ids(list->getCatalogue().at(kSweets)),
              (std::vector<int>{kGingerbread, kHoney, kRose, kRoseToo, kRosary}));
}

TEST_F(GiftsListTest, CatalogueOffersPersonalGiftsOnlyWhenAvailableAtTheFirstBuild) {
    makeList(2 * S(GUIGiftsList::kColumnWidth));
    const auto& catalogue = list->getCatalogue();
    // The raspberry's quality 9 puts it before the ring's 1. The pearl is personal and not among
    // the available gifts, so it is left out.
    EXPECT_EQ(ids(catalogue.at(kBerries)), (std::vector<int>{kRaspberry, kRing}));
    EXPECT_EQ(catalogue.count(kPersonal), 0u) << "a type without an offered template has no entry";
    EXPECT_EQ(catalogue.count(kRare), 0u);
    // A gift that becomes available later stays missing while the list exists.
    data().m_availableGifts = {kRing, kPearl, kSecret};
    // Even an explicit second build keeps the first result: the pearl and the secret gift are
    // available now, yet neither appears.
    list->buildCatalogue();
    EXPECT_EQ(ids(list->getCatalogue().at(kBerries)), (std::vector<int>{kRaspberry, kRing}));
    EXPECT_EQ(list->getCatalogue().count(kPersonal), 0u);
}

TEST_F(GiftsListTest, ColumnsFollowTheWidthWithAtLeastOne) {
    const int column = S(GUIGiftsList::kColumnWidth);
    // The division rounds down: one unit short of two columns gives one column.
    for (const auto& [width, columns] : std::vector<std::pair<int, int>>{{2 * column, 2}, {2 * column - 1, 1}, {S(400.f), 1}}) {
        // The column count is known right after construction, without init or a catalogue.
        GUIGiftsList narrow(width, S(900.f));
        EXPECT_EQ(narrow.getColumns(), columns) << width;
    }
    // A one-column list still shows every gift, one per row, each as wide as the row.
    makeList(S(400.f)).showType(kSweets);
    ASSERT_EQ(list->getCells().size(), 5u);
    EXPECT_GT(list->getCells().front()->getWidth(), 0);
}

TEST_F(GiftsListTest, FiveGiftsFillRowsOfTwoTwoAndOneWithStaggeredPictures) {
    std::map<std::string, float> requested;
    float clock = 0.f;
    // The recorder goes in before showType, because the first picture is requested during that
    // call. emplace keeps the first time for each path, so a repeated read could not overwrite it.
    qm::test::recordPictureReads([&](const std::string& path) { requested.emplace(path, clock); });
    makeList(2 * S(GUIGiftsList::kColumnWidth)).showType(kSweets);
    ASSERT_EQ(cellIds(), (std::vector<int>{kGingerbread, kHoney, kRose, kRoseToo, kRosary}));
    auto* panel = find<GUIListPanel>(*list);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getTag(), kSweets);
    // Five gifts in two columns need three rows, the last one half full.
    ASSERT_EQ(panel->getItemCount(), 3);
    // The vertical list inserts each new row first: the last row is item 0.
    std::vector<int> perRow;
    for (int i = panel->getItemCount() - 1; i >= 0; --i)
        perRow.push_back(std::dynamic_pointer_cast<GUIFrame>(panel->getItemAt(i))->getChildCount());
    EXPECT_EQ(perRow, (std::vector<int>{2, 2, 1}));

    // Only the first picture is asked for at once; the others follow 0.04 s apart.
    EXPECT_EQ(requested.size(), 1u);
    std::vector<std::shared_ptr<GUILazySprite>> pictures;
    // The picture has to be the cell's first child; the updates below rely on this cast.
    for (const auto& cell : list->getCells())
        pictures.push_back(std::dynamic_pointer_cast<GUILazySprite>(cell->getChildAt(0)));
    // Sixty steps of 0.005 s cover 0.3 s, well past the last picture's delay of 4 * 0.04 = 0.16 s.
    for (int step = 0; step < 60; ++step) {
        // The clock moves before the updates, so a request is stamped with the end of its step. It
        // can therefore read up to one step late, which the 0.006 tolerance below allows for.
        clock += 0.005f;
        for (const auto& picture : pictures) picture->update(0.005f);
    }
    const std::vector<int> order = cellIds();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::string path = "images/gifts/" + std::to_string(order[i]) + ".png";
        // This must stop the test when a path is missing, since operator[] on the next line would
        // insert it with time 0, which passes for the first picture.
        ASSERT_EQ(requested.count(path), 1u) << path;
        EXPECT_NEAR(requested[path], 0.04f * static_cast<float>(i), 0.006f) << path;
    }
}

TEST_F(GiftsListTest, CellsShowPriceValidityAndTitleInTheQualityColour) {
    makeList(2 * S(GUIGiftsList::kColumnWidth)).showType(kSweets);
    std::map<int, std::shared_ptr<GUIGiftsRoomCell>> cells;
    for (const auto& cell : list->getCells()) cells[cell->getTag()] = cell;

    // Free: "бесплатно" in green; real money: a real amount; game money: an in-game amount.
    const std::vector<std::string> free = labelTexts(*cells[kGingerbread]);
    ASSERT_FALSE(free.empty());
    // The price is the first label met depth first, so find below returns this same label for the
    // colour check.
    EXPECT_EQ(free.front(), "бесплатно");
    EXPECT_FALSE(find<GUIMoney>(*cells[kGingerbread]));
    auto* freeLabel = find<GUILabel>(*cells[kGingerbread]);
    EXPECT_EQ(freeLabel->getColor(), Gui::getNamedColor("green"));
    auto* real = find<GUIMoney>(*cells[kHoney]);
    ASSERT_TRUE(real);
    EXPECT_TRUE(real->isRealMode());
    auto* game = find<GUIMoney>(*cells[kRose]);
    ASSERT_TRUE(game);
    EXPECT_FALSE(game->isRealMode());

    auto* validity = find<GUIRichTextView>(*cells[kRose]);
    ASSERT_TRUE(validity);
    // The fixture's validity of 86400 seconds is exactly one day. The space after the unit is part
    // of the bold text.
    EXPECT_EQ(validity->getText(), "Срок годности: <b>1 д. </b>");

    // The title in its quality's colour, darkened in its hue to read on the cell's face; without a
    // quality record in "standart".
    // The title is the cell's last label.
    auto titleOf = [&](const GUIGiftsRoomCell& cell) -> GUILabel* {
        GUILabel* last = nullptr;
        // Visits a node before its children and overwrites the result at each label, so the last
        // one met remains. The std::function gives the lambda a name by which it can call itself.
        std::function<void(const cocos2d::CCNode&)> walk = [&](const cocos2d::CCNode& node) {
            for (const auto& child : node.getChildren()) {
                if (auto* label = dynamic_cast<GUILabel*>(child.get())) last = label;
                walk(*child);
            }
        };
        walk(cell);
        return last;
    };
    GUILabel* rose = titleOf(*cells[kRose]);
    ASSERT_TRUE(rose);
    EXPECT_EQ(rose->getStoredText(), "Роза");
    const cocos2d::ccColor3B cellFace{228, 211, 160};
    EXPECT_EQ(rose->getColor(), Gui::readableOn(cocos2d::ccColor3B{0x3C, 0x78, 0xFF}, cellFace));
    // Shows that the colour really was changed; the check above would also pass if readableOn
    // returned its input.
    EXPECT_NE(rose->getColor(), (cocos2d::ccColor3B{0x3C, 0x78, 0xFF}));

    list->showType(kBerries);
    ASSERT_FALSE(list->getCells().empty());
    // The raspberry has quality 9, for which the fixture stores no record, and that same quality
    // sorts it to the front.
    const auto& raspberry = list->getCells().front();
    ASSERT_EQ(raspberry->getTag(), kRaspberry);
    EXPECT_EQ(titleOf(*raspberry)->getColor(), Gui::getNamedColor("standart"));
}

TEST_F(GiftsListTest, SelectionLooksFollowTheChoice) {
    makeList(2 * S(GUIGiftsList::kColumnWidth)).showType(kSweets);
    const auto& cell = list->getCells().front();
    auto background = std::dynamic_pointer_cast<Tileset>(cell->getDecoration(0));
    ASSERT_TRUE(background) << "the cell's background decoration";
    ASSERT_TRUE(cell->getCheckMark());
    EXPECT_FALSE(cell->getCheckMark()->isVisible());
    EXPECT_EQ(background->getOpacity(), 128) << "an unselected cell is dimmed";
    cell->setSelected(true);
    EXPECT_TRUE(cell->getCheckMark()->isVisible());
    EXPECT_EQ(background->getOpacity(), 255);
    // Pressing changes the tint and selection the opacity, so the two looks can be shown together
    // without overwriting each other.
    cell->setPressed(true);
    EXPECT_EQ(background->getColor(), (cocos2d::ccColor3B{192, 192, 192}));
    cell->setPressed(false);
    EXPECT_EQ(background->getColor(), (cocos2d::ccColor3B{255, 255, 255}));
}

TEST_F(GiftsListTest, PressChoosesOneCellAndPostsItsIdWhileClearingPostsNothing) {
    BusRecorder chosen({BusEvent::kGiftChosen});
    makeList(2 * S(GUIGiftsList::kColumnWidth)).showType(kSweets);
    // The third cell is the rose, after the gingerbread and the honey.
    auto third = *std::next(list->getCells().begin(), 2);
    press(*list, third.get(), GUIGiftsList::kCellEventId);
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, true, false, false}));
    press(*list, third.get(), GUIGiftsList::kCellEventId);
    ASSERT_EQ(chosen.events.size(), 2u) << "a second press posts again";
    for (const auto& event : chosen.events) EXPECT_EQ(param<int>(event.second, "giftId"), kRose);
    // Another widget event id or code is no choice.
    list->onWidgetEvent(third.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    flush();
    EXPECT_EQ(chosen.events.size(), 2u);

    // The same event the panel posts when its form is cleared; the list has to react without any
    // press.
    Model::getInstance()->post(BusEvent::kGiftChoiceCleared, EventParams());
    flush();
    EXPECT_EQ(selection(), std::vector<bool>(5, false));
    EXPECT_EQ(chosen.events.size(), 2u) << "clearing posts nothing";
}

TEST_F(GiftsListTest, TypeWithoutGiftsShowsNothingButHearsTheClearing) {
    // This type has no catalogue entry at all, because its one template is personal and not
    // available, so showType has to cope with a missing key.
    makeList(2 * S(GUIGiftsList::kColumnWidth)).showType(kPersonal);
    EXPECT_TRUE(list->getCells().empty());
    EXPECT_EQ(list->getChildCount(), 0);
    // The list subscribes even when there are no cells to deselect, and clear ends the
    // subscription.
    EXPECT_TRUE(Model::getInstance()->hasListener(BusEvent::kGiftChoiceCleared, list.get()));
    list->clear();
    EXPECT_FALSE(Model::getInstance()->hasListener(BusEvent::kGiftChoiceCleared, list.get()));
}

}  // namespace
}  // namespace qm::test
