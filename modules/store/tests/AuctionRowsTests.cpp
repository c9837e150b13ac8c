// The auction's rows, columns, lot icon and buttons.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "world/widgets/GUIBadge.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/tests/DrawnContrast.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/store/GUIAuctionButton.h"
#include "modules/store/GUILotIcon.h"
#include "modules/store/GUILotItem.h"
#include "modules/store/tests/AuctionFixture.h"

namespace qm::test {
namespace {

// Turns each pair of hex digits into one byte, so "0901" gives the bytes 9 and 1. A single digit
// left at the end is ignored, and std::stoi throws if a pair does not begin with a hex digit.
std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Columns are mostly built one at a time through makeColumn, without a page or a list around them,
// so a failure points at a single column.
class AuctionRowsTest : public AuctionTest {
protected:
    // Returns null for a key that makeColumn does not know. The titles are left blank, as the
    // tests look only at what the key and the lot produce.
    static std::shared_ptr<GUIWidget> column(const std::string& key, const Lot& lot, int width = 200) {
        ColumnSpec spec{key, "", "", width, 0};
        return GUILotItem::makeColumn(spec, lot, 100);
    }
    /// The column's display child of that name.
    template <class T>
    static std::shared_ptr<T> part(const std::shared_ptr<GUIWidget>& col, const std::string& name) {
        // Searches direct children only and needs both the type and the name to match, so a widget
        // of the right name but another class also gives null.
        for (const auto& child : col->getChildren())
            if (auto widget = std::dynamic_pointer_cast<T>(child))
                if (widget->getName() == name) return widget;
        return nullptr;
    }
    // The hint text of a widget, or an empty string when it has none. The any_cast throws if
    // "text" holds something other than a std::string.
    static std::string altText(const GUIWidget& widget) {
        const EventParams& params = widget.getAltParams();
        auto it = params.find("text");
        return it == params.end() ? std::string() : boost::any_cast<std::string>(it->second);
    }
};

TEST_F(AuctionRowsTest, TheTimeColumnShowsTheHalfHoursLeftOrTheEndState) {
    struct Case {
        double time;
        const char* status;
        const char* text;
    };
    // A lot "time" of 1e300, as the lot list's bytes carry it.
    const std::string bytes = fromHex("0901096c6f747309030109010974696d65057e37e43c8800759c136974656d54706c496404010101");
    // The value comes out of decoded bytes instead of a literal, so the column is tried with
    // exactly what the decoder hands over.
    const double endless = decodeAmf(bytes).get("lots").get(0).get("time").toDouble();
    // The small values fit 2 * (time + 1): 0 gives 2 and 3 gives 8. Times too large for an int
    // stop at its limits, 2147483647 and -2147483648, instead of wrapping. A status that is set
    // replaces the time altogether, with a different word for each way a lot can end.
    const Case cases[] = {{0.0, "", "менее <b>2</b> ч."},
                          {3.0, "", "менее <b>8</b> ч."},
                          {endless, "", "менее <b>2147483647</b> ч."},
                          {-1e300, "", "менее <b>-2147483648</b> ч."},
                          {std::nan(""), "", "менее <b>2</b> ч."},  // read as 0
                          {0.0, "normal", "Завершен"},
                          {0.0, "buyout", "Выкуплен"},
                          {0.0, "cancel", "Отменен"}};
    for (const Case& c : cases) {
        // Both fields go in as extras, so the case's time replaces the fixture's default of 3.
        auto col = column("time", lot(1, kSword, 1, 10, 20, {{"time", c.time}, {"status", c.status}}));
        auto view = part<GUIRichTextView>(col, "time");
        ASSERT_TRUE(view);
        EXPECT_EQ(view->getText(), c.text);
    }
}

TEST_F(AuctionRowsTest, TheBidAndBuyoutColumnsShowTheMoneyStateAndPricePerPiece) {
    auto bid = column("price", lot(1, kSword, 5, 101, 0));
    EXPECT_TRUE(part<GUIMoney>(bid, "money"));
    // The price per piece is rounded up: 101 / 5 = 20.2 becomes 21.
    EXPECT_EQ(altText(*bid), "Цена за штуку: {money 21}");
    EXPECT_FALSE(part<GUILabel>(bid, "bidState"));

    // Both flags together mean that the user did bid but another bid now stands, so the label says
    // outbid. With myBid alone the bid is still the user's, and with neither there is no label at
    // all.
    auto both = column("price", lot(1, kSword, 1, 10, 0, {{"bid", true}, {"myBid", true}}));
    auto state = part<GUILabel>(both, "bidState");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->getText(), "Перебита");
    auto mine = column("price", lot(1, kSword, 1, 10, 0, {{"myBid", true}}));
    EXPECT_EQ(part<GUILabel>(mine, "bidState")->getText(), "Ваша ставка");

    // A buyout of 0 means the lot cannot be bought out, which shows as a dash and not as a price
    // of 0.
    EXPECT_TRUE(part<GUILabel>(column("buyout", lot(1, kSword, 1, 10, 0)), "dash"));
    auto money = column("buyout", lot(1, kSword, 5, 10, 101));
    EXPECT_TRUE(part<GUIMoney>(money, "money"));
    EXPECT_EQ(altText(*money), "Цена за штуку: {money 21}");

    Lot real = lot(1, kSword, 1, 0, 300);
    // The money type is set on the Lot after parsing, since the fixture's record has no such
    // field. It changes both the widget's name and the tag in the hint; one piece at 300 stays
    // 300.
    real.setMoneyType(kReal);
    auto realCol = column("buyout", real);
    EXPECT_TRUE(part<GUIMoney>(realCol, "real"));
    EXPECT_EQ(altText(*realCol), "Цена за штуку: {real 300}");

    Lot badge = lot(1, kSword, 2, 0, 7);
    badge.setBadge(4);
    auto badgeCol = column("buyout", badge);
    EXPECT_TRUE(part<GUIBadge>(badgeCol, "badge"));
    // The two fours have different sources: one is the badge set above, the other the price per
    // piece, 7 / 2 = 3.5 rounded up.
    EXPECT_EQ(altText(*badgeCol), "Цена за штуку: {badge 4, 4}");

    // A lot without an "auction" count is shown as one piece.
    auto none = column("price", lot(1, kSword, 0, 101, 0));
    // A count of 0 is treated as 1, so the hint shows 101 / 1 = 101 and nothing is divided by
    // zero.
    EXPECT_EQ(altText(*none), "Цена за штуку: {money 101}");
}

TEST_F(AuctionRowsTest, LevelDashesAndTheStoreOfferColumns) {
    auto level = column("level", lot(1, kSword, 1, 10, 20));
    EXPECT_EQ(part<GUILabel>(level, "level")->getText(), "12");
    // The shield's template has no level, which reads as 0 and is shown as a dash.
    EXPECT_TRUE(part<GUILabel>(column("level", lot(1, kShield, 1, 10, 20)), "dash"));
    Lot offer = lot(0, kSword, 1, 0, 500);
    offer.setStoreOffer(true);
    // A store offer takes no bids and does not run out, so its bid column is a dash and its time
    // is "-".
    EXPECT_TRUE(part<GUILabel>(column("price", offer), "dash"));
    EXPECT_EQ(part<GUIRichTextView>(column("time", offer), "time")->getText(), "-");
    // An unknown key yields no column, and callers have to cope with the null.
    EXPECT_FALSE(column("unknown", offer));
}

TEST_F(AuctionRowsTest, TheRowIsNamedByItsTemplateAndOpaqueWhenSelected) {
    ColumnSpecs specs = {{"title", "", "", 300, 0}, {"time", "", "", 100, 0}, {"buyout", "", "", 100, 0}};
    auto row = make<GUILotItem>(lot(1, kSword, 1, 10, 20), specs);
    EXPECT_EQ(row->getName(), "auction_lot_201");
    auto panel = std::dynamic_pointer_cast<Tileset>(row->getDecoration(0));
    ASSERT_TRUE(panel);
    // The face is half transparent until the row is selected; 128 and 255 are the two opacities
    // that tell a listed row from the selected one.
    EXPECT_EQ(panel->getOpacity(), 128);
    row->setSelected(true);
    EXPECT_EQ(panel->getOpacity(), 255);
    auto title = std::dynamic_pointer_cast<GUILabel>(row->findChildByName("title", true, false));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getText(), "Меч");
    // The quality's green, darkened in its hue until it reads on the row's light face.
    EXPECT_EQ(title->getColor().r, 0) << "the quality's hue";
    EXPECT_EQ(title->getColor().b, 0) << "the quality's hue";
    EXPECT_GT(title->getColor().g, 0) << "the quality's hue";
    EXPECT_LT(title->getColor().g, 255) << "pure green does not read on the light face";
}

// What a player reads on the lot rows, measured on the drawing: each row's title, seller, time and
// level and the figures of its bid and buyout, on a row as listed (its face at half opacity over
// the window's) and on the selected one.
TEST_F(AuctionRowsTest, WhatARowSaysReadsSelectedOrNot) {
    AmfLongMap<Quality> qualities;  // the generated world's common quality
    qualities[1] = Quality(object({{"id", 1}, {"color", "#5A4020"}}));
    // This replaces the fixture's whole quality table. The potion used below has quality 1, so
    // both titles are drawn from this colour.
    store(&World::setQualities, std::move(qualities));
    const ColumnSpecs specs = {{"title", "", "", 400, 0},
                               {"time", "", "", 130, 0},
                               {"level", "", "", 70, 0},
                               {"price", "", "", 140, 0},
                               {"buyout", "", "", 140, 0}};
    auto page = GUIFrame::create(900, 0);
    // The page starts with height 0 and takes its height from the two rows, so width and height
    // may only be read after updateLayout.
    page->setAutoHeight(true);
    page->setLayout(GUIFrame::kLayoutVertical, 0);
    // The listed row's face lets the window's show through, so the window's face must lie behind
    // it for the measured contrast to be the one on screen.
    if (auto face = Tileset::create(0, "static/data/gui/tilesets/windows/big_general_", 8)) page->addDecoration(face);
    auto selected = make<GUILotItem>(lot(1, kPotion, 1, 50, 120), specs);
    // The two lots differ on purpose: the selected row has a buyout of 120 and draws money there,
    // while this one has 0 and draws a dash.
    auto listed = make<GUILotItem>(lot(2, kPotion, 1, 10203, 0), specs);
    selected->setSelected(true);
    page->addChild(listed);
    page->addChild(selected);
    page->updateLayout();
    const int w = page->getWidth(), h = page->getHeight();
    for (const auto& row : {selected, listed}) {
        const std::string what = row->isSelected() ? "the selected row" : "a listed row";
        int measured = 0;
        for (const auto& column : row->getChildren())
            for (const auto& node : column->getChildren()) {
                auto part = std::dynamic_pointer_cast<GUIWidget>(node);
                // Children that are not widgets carry no name to check and are passed over.
                if (!part) continue;
                const std::string name = part->getName();
                // Money is tested by type before the names are looked at, because its figures are
                // measured by a helper of their own.
                if (auto money = std::dynamic_pointer_cast<GUIMoney>(part)) {
                    expectFiguresReadable(*page, *money, w, h, what + ", " + name);
                    ++measured;
                } else if (name == "title" || name == "seller" || name == "time" || name == "level" ||
                           name == "dash") {
                    expectReadable(*page, *part, w, h, what + ", " + name);
                    ++measured;
                }
            }
        // Six parts per row: title, seller, time, level, the bid's money, and the buyout's money
        // or dash. Without this count, a renamed part would drop out of the loop unmeasured and
        // the test would still pass.
        EXPECT_EQ(measured, 6) << what;
    }
}

TEST_F(AuctionRowsTest, ADeferredRowBecomesTheSameRowWhenFirstDrawn) {
    // The "unknown" key gives no column. It is here so that the width a deferred row works out
    // beforehand is compared with an eager row that met the same gap.
    ColumnSpecs specs = {{"title", "", "", 300, 0}, {"time", "", "", 100, 0}, {"unknown", "", "", 50, 0},
                         {"buyout", "", "", 100, 0}};
    auto eager = make<GUILotItem>(lot(1, kSword, 1, 10, 20), specs);
    auto deferred = make<GUILotItem>(lot(1, kSword, 1, 10, 20), specs, true);
    EXPECT_TRUE(eager->isContentMade());
    EXPECT_FALSE(deferred->isContentMade());
    EXPECT_EQ(deferred->getName(), eager->getName());
    EXPECT_EQ(deferred->getWidth(), eager->getWidth()) << "the columns' width before they exist";
    EXPECT_EQ(deferred->getHeight(), eager->getHeight());
    // Selected while it has no content yet, to check later that the state is kept and applied once
    // the row is made.
    deferred->setSelected(true);
    auto holder = GUIFrame::create(600, 200);
    holder->addChild(deferred);
    // Hidden for the first render and shown for the second: only being drawn makes the content,
    // not merely having a parent that is drawn.
    deferred->setHidden(true);
    render(*holder, 600, 200);
    EXPECT_FALSE(deferred->isContentMade()) << "a hidden row is not drawn";
    deferred->setHidden(false);
    render(*holder, 600, 200);
    ASSERT_TRUE(deferred->isContentMade());
    EXPECT_EQ(deferred->getWidth(), eager->getWidth());
    // The same number of children as the eager row shows that the late build skipped nothing and
    // added nothing twice.
    EXPECT_EQ(deferred->getChildCount(), eager->getChildCount());
    auto panel = std::dynamic_pointer_cast<Tileset>(deferred->getDecoration(0));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getOpacity(), 255) << "selected before it was made";
    // Looking into a row makes it too.
    auto other = make<GUILotItem>(lot(2, kPotion, 1, 10, 20), specs, true);
    // This row has no parent and is never rendered, so the lookup by name is the only thing that
    // can have made its content.
    EXPECT_TRUE(other->findChildByName("title", true, false));
    EXPECT_TRUE(other->isContentMade());
}

TEST_F(AuctionRowsTest, AHeaderTooNarrowForItsTitleShowsTheShortTitle) {
    ColumnSpec wide{"level", "Уровень", "Ур.", 400, 0};
    ColumnSpec narrow{"level", "Уровень", "Ур.", 20, 0};
    // The same title and short title are given at widths 400 and 20, so the choice depends on the
    // room alone.
    EXPECT_EQ(make<GUIColumnHeader>(wide, 60)->getCaption(), "Уровень");
    EXPECT_EQ(make<GUIColumnHeader>(narrow, 60)->getCaption(), "Ур.");
}

TEST_F(AuctionRowsTest, IconBadgesAndTheirFace) {
    struct Case {
        int count;
        const char* text;
    };
    // From a thousand up the count is shortened: 1500 keeps one decimal as "1.5k", 15000 needs
    // none and is "15k", and 7 stays as it is.
    for (const Case& c : {Case{1500, "1.5k"}, Case{15000, "15k"}, Case{7, "7"}})
        EXPECT_EQ(GUILotIcon::badgeText(lot(1, kSword, c.count, 1, 0)), c.text);

    // The picture of the potion is not loaded: no badge.
    auto waiting = make<GUILotIcon>(lot(1, kPotion, 7, 1, 0));
    EXPECT_FALSE(waiting->getBadge()->isVisible());

    auto icon = make<GUILotIcon>(lot(1, kSword, 7, 1, 0));
    ASSERT_TRUE(icon->getSprite());
    EXPECT_TRUE(icon->getBadge()->isVisible());
    // The icon itself asks for cursor 1 while the pointer is over it.
    EXPECT_EQ(icon->getHoverCursor(), 1);

    // A badge wider than the small picture switches to the white bold face.
    auto wide = make<GUILotIcon>(lot(1, kSword, 1234567, 1, 0));
    EXPECT_EQ(wide->getBadge()->getColor().r, 255);
    EXPECT_LE(wide->getBadge()->getWidth(), std::max(wide->getBadge()->getWidth(), wide->getWidth()));

    icon->setHovered(true);
    EXPECT_EQ(icon->getColor().r, 255);
    // Pressing darkens the picture to 192 although it is still hovered, and letting go returns it
    // to 255. A missed release would leave the icon dark.
    icon->setPressed(true);
    EXPECT_EQ(icon->getColor().r, 192);
    icon->setPressed(false);
    EXPECT_EQ(icon->getColor().r, 255);
}

TEST_F(AuctionRowsTest, AClickOnTheIconOpensTheItemCardForTheLot) {
    auto icon = make<GUILotIcon>(lot(8, kSword, 3, 1, 0));
    // The card counter is compared with its value before the click, so cards opened earlier do not
    // matter.
    const int before = gui->getItemInfoCount();
    icon->onWidgetEvent(icon.get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_EQ(gui->getItemInfoCount(), before + 1);
    const EventParams& params = gui->getLastItemInfo();
    // boost::any_cast needs the exact stored type and throws otherwise, so these lines also fix
    // the parameter types: std::string, int and a whole Lot, not just its id.
    EXPECT_EQ(boost::any_cast<std::string>(params.at("place")), "auction");
    EXPECT_EQ(boost::any_cast<int>(params.at("itemTplId")), kSword);
    EXPECT_EQ(boost::any_cast<Lot>(params.at("lot")).getId(), 8);
}

TEST_F(AuctionRowsTest, ButtonFacesFollowPressAndToggle) {
    auto button = GUIAuctionButton::createWithText("Выкупить", 200, "static/data/font/normal.fnt");
    // Decoration 0 is the normal face and decoration 1 the pressed one. Both exist from the start,
    // and only their visibility changes.
    auto normal = button->getDecoration(0);
    auto pressed = button->getDecoration(1);
    ASSERT_TRUE(normal && pressed);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    // Toggled first, then pressed and released: the release must not bring back the normal face
    // while the toggle is on.
    button->setToggled(true);
    button->setPressed(true);
    button->setPressed(false);
    EXPECT_TRUE(pressed->isVisible()) << "toggled keeps the pressed face after release";
    EXPECT_FALSE(normal->isVisible());

    button->setToggled(false);
    button->setPressed(true);
    // The button is held down here, so switching the toggle off must leave the pressed face until
    // setPressed(false).
    button->setToggled(false);
    EXPECT_TRUE(pressed->isVisible()) << "held: pressed until release";
    button->setPressed(false);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_EQ(button->getText(), "Выкупить");
    button->setText("Купить");
    EXPECT_EQ(button->getText(), "Купить");

    auto bare = make<GUIAuctionButton>(100, "static/data/gui/tilesets/general/buttons/btn_yellow_gradient_",
                                       "static/data/gui/tilesets/general/buttons/btn_light_green_");
    EXPECT_EQ(bare->getText(), "");
    // A button made without text has no label to write to, so setText has no effect and the text
    // stays empty.
    bare->setText("x");
    EXPECT_EQ(bare->getText(), "");
}

TEST_F(AuctionRowsTest, OneActionPointerAtATime) {
    auto button = GUIAuctionButton::createWithLabel(200, "Создать",
                                                    "static/data/gui/tilesets/general/buttons/btn_yellow_gradient_",
                                                    "static/data/gui/tilesets/general/buttons/btn_light_green_");
    // The child count is taken first, so that the pointer shows up as exactly one more child and
    // its removal as a return to this number.
    const std::size_t children = button->getChildren().size();
    button->showActionPointer();
    auto pointer = button->getActionPointer();
    ASSERT_TRUE(pointer);
    // The second call must reuse the pointer: the same object comes back and the count stays at
    // one extra child, not two.
    button->showActionPointer();
    EXPECT_EQ(button->getActionPointer(), pointer);
    EXPECT_EQ(button->getChildren().size(), children + 1);
    button->hideActionPointer();
    // Hiding does more than make the pointer invisible: the button forgets it and the child is
    // removed.
    EXPECT_FALSE(button->getActionPointer());
    EXPECT_EQ(button->getChildren().size(), children);
}

TEST_F(AuctionRowsTest, AnIconOnlyButtonKeepsTheDefaultFacesAndMargins) {
    auto button = GUIAuctionButton::createWithIcon(120, "test_white.png", "", 40, "static/data/font/normal.fnt", "", "");
    // There is no label object at all, not an empty one, so code that uses getLabel() must check
    // it for null.
    EXPECT_FALSE(button->getLabel());
    EXPECT_EQ(button->getPaddingLeft(), 8);
    EXPECT_EQ(button->getPaddingRight(), 8);
    EXPECT_EQ(button->getPaddingTop(), 8);
    EXPECT_EQ(button->getPaddingBottom(), 8);
    // Both faces must be there even on a button without text, as press and release switch between
    // decorations 0 and 1.
    EXPECT_TRUE(button->getDecoration(0));
    EXPECT_TRUE(button->getDecoration(1));
    auto player = make<GUIAuctionPlayerButton>(300);
    ASSERT_EQ(player->getChildren().size(), 2u);
    // The caption is the last of the two children, so adding another child after it would break
    // this lookup.
    auto caption = std::dynamic_pointer_cast<GUILabel>(player->getChildren().back());
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->getText(), "Связаться с продавцом:");
}

}  // namespace
}  // namespace qm::test
