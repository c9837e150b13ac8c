// Simple cells (geometry, count, opacity and tint, selection, tooltip data), their action menus
// and actions (gift drop after a confirmation, gift reply, quoting into the chat input, the
// default click), and the collection cells' counters, plates and shade.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <list>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "engine/cache/GetParam.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/cells/GUICellButton.h"
#include "gui/cells/GUISimpleCell.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/item_cells/GUIGameSimpleCell.h"
#include "modules/item_cells/GUICellForCollections.h"
#include "modules/item_cells/tests/ItemCellFixture.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "tests/support/world/RecordedCommands.h"

using namespace qm::test;

namespace {

/// Keeps the UI events that reach it.
class EventSink : public GUIWidget {
public:
    // Stores the event and does not forward it to the base class; the pointer position is dropped
    // because the tests compare just sender, id and code.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint&) override {
        events.push_back({sender, eventId, code});
    }
    // The sender is a raw pointer, so compare it while the widget that sent the event is still
    // alive.
    struct Event {
        GUIWidget* sender;
        int id;
        int code;
    };
    std::vector<Event> events;
};

// Adds three recordings to the item world: sent commands, alerts and window calls. A test runs a
// cell action and then reads these lists, so no server or real dialog is needed to see what the
// action did.
class SimpleCellTest : public ItemCellTest {
protected:
    /// The window calls, recorded while attached.
    MainScreen::WindowCallRecorder callRecorder;
    // The base set-up comes first because it resets the session and stores the tables; the
    // recorders go on last, so calls made while the world is being built are not recorded.
    void SetUp() override {
        ItemCellTest::SetUp();
        keepSentCommands(sent);
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool exclusive,
                                         bool closeOnButton) {
            // The button list is copied with its callbacks, which lets a test press "Да" later by
            // calling the stored callback.
            alerts.push_back({title, text, buttons, exclusive, closeOnButton});
        });
        callRecorder.clear();
        callRecorder.attach();
    }
    // The alert observer captures this fixture, so it has to be removed before the fixture goes
    // away, or a later alert would write into a dead object. The chat panel is taken off the
    // shared GUI for the same reason of not leaking into the next test. The base class, which
    // resets the world, goes last.
    void TearDown() override {
        callRecorder.detach();
        gui->setChatPanel(nullptr);
        CommandSender::setSendSink(nullptr);
        MainGUI::setAlertObserver(nullptr);
        ItemCellTest::TearDown();
    }

    /// The game's cell of a gift, whose buttons run the game's actions of its data.
    static std::shared_ptr<GUISimpleCell> giftCell(const EventParams& data) {
        auto cell = GUIGameSimpleCell::create(kCellBackground, 5, 5, Gui::getItemInfoOverlayPath());
        cell->setCustomData(data);
        // Setting the data just marks the menu as outdated; hovering builds the buttons. Without
        // this step the actions frame would not yet hold the menu of the new data.
        cell->setHovered(true);
        return cell;
    }
    /// The buttons as "action@flags" ("*" for a button without action), in child order.
    static std::vector<std::string> menuOf(GUISimpleCell& cell) {
        std::vector<std::string> out;
        for (const auto& child : cell.getActionsFrame()->getChildren()) {
            auto* button = dynamic_cast<GUICellButton*>(child.get());
            // Children of the frame that are not cell buttons are skipped.
            if (!button) continue;
            const core::Amf& p = button->getParams();
            // Builds "action/title@alignment", with the title part left out when the button has
            // none: an action "dropGift" titled "удалить" with alignment 24 gives
            // "dropGift/удалить@24".
            std::string entry = p.hasKey("action") ? p.get("action").toString() : std::string("*");
            if (p.hasKey("title")) entry += "/" + p.get("title").toString();
            entry += "@" + std::to_string(button->getAlignment());
            out.push_back(entry);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Returns the first button with that action, or null when the menu has none, so callers assert
    // the result before using it.
    static std::shared_ptr<GUICellButton> buttonOf(GUISimpleCell& cell, const std::string& action) {
        for (const auto& child : cell.getActionsFrame()->getChildren())
            if (auto button = std::dynamic_pointer_cast<GUICellButton>(child))
                if (button->getParams().get("action").toString() == action) return button;
        return nullptr;
    }

    // Filled by aggregate initialisation in the alert observer, so the field order has to match
    // the order of the observer's arguments.
    struct Alert {
        std::string title, text;
        std::list<GUIAlertButtonWithTag> buttons;
        bool exclusive, closeOnButton;
    };
    std::vector<core::Amf> sent;
    std::vector<Alert> alerts;
};

// ---- simple cells -------------------------------------------------------------------------------

TEST_F(SimpleCellTest, GeometryAroundABackgroundAndOfAFixedSize) {
    // The bare sprite is measured alongside the cell, so the expected size follows the display
    // scale: the sprite plus a margin of 5 on both sides, 10 in total.
    auto background = GUISprite::create(kCellBackground);
    auto cell = GUISimpleCell::create(kCellBackground, 5, 5, "");
    EXPECT_EQ(cell->getWidth(), background->getWidth() + 10);
    EXPECT_EQ(cell->getHeight(), background->getHeight() + 10);
    EXPECT_EQ(cell->getTick()->getLeft(), S(6.f) + 5);
    EXPECT_EQ(cell->getTick()->getBottom(), S(6.f) + 5);
    EXPECT_TRUE(cell->getTick()->isHidden());
    // The actions frame covers the background without the two margins.
    EXPECT_EQ(cell->getActionsFrame()->getWidth(), cell->getWidth() - 10);
    EXPECT_FALSE(cell->getActionsFrame()->isOpen());

    cell->setIcon("test_white.png");  // 8 x 8, scaled to fit the picture area
    EXPECT_TRUE(cell->getIcon()->isVisible());
    EXPECT_NEAR(cell->getIcon()->getWidth(), cell->getWidth() - 10, 1);
    EXPECT_EQ(cell->getIconPath(), "test_white.png");

    auto fixed = GUISimpleCell::create(70, 50, "");
    EXPECT_EQ(fixed->getWidth(), 70);
    EXPECT_EQ(fixed->getHeight(), 50);
    EXPECT_EQ(fixed->getTick()->getLeft(), S(6.f));
    // In a 70 x 50 cell the width would allow a scale of 70/30 = 2.33 and the height 50/40 = 1.25;
    // the smaller one wins, giving about 37.5 x 50.
    fixed->setIcon("test_half.png");  // 30 x 40: the height limits
    EXPECT_NEAR(fixed->getIcon()->getHeight(), 50, 1);
}

TEST_F(SimpleCellTest, CountsInShortForm) {
    struct Case {
        int count;
        bool hideWhenZero;
        bool visible;
        const char* text;
    };
    // A zero count hides the label only when asked to, and the text is stored even then. From a
    // thousand on the number is shortened, as 2500 to "2.5k".
    const Case cases[] = {
        {0, true, false, "0"}, {0, false, true, "0"}, {2500, true, true, "2.5k"}, {7, true, true, "7"}};
    // One cell serves all rows, so the second row also proves that a label hidden by the first
    // comes back.
    auto cell = GUISimpleCell::create(60, 60, "");
    for (const Case& c : cases) {
        cell->setCount(c.count, c.hideWhenZero);
        EXPECT_EQ(cell->getCountLabel()->isVisible(), c.visible) << c.count;
        EXPECT_EQ(cell->getCountLabel()->getStoredText(), c.text) << c.count;
    }
}

TEST_F(SimpleCellTest, DisabledPictureIsHalfOpaqueAndStillTintedOnHover) {
    auto cell = GUISimpleCell::create(40, 40, "");
    cell->setIcon("test_white.png");
    // Renders again on every call, so the pixel shows the cell's state at that moment; (20, 20) is
    // the middle of the 40 x 40 cell, inside the picture.
    auto centre = [&] {
        render(*cell, 40, 40);
        return at(20, 20);
    };
    EXPECT_EQ(centre(), rgb(255, 255, 255));
    cell->setHovered(true);
    EXPECT_EQ(rgb(cell->getIcon()->getColor()), rgb(196, 196, 196));
    EXPECT_EQ(centre(), rgb(196, 196, 196));
    // The hover is taken off before disabling, so the white colour checked next belongs to the
    // disabled state alone.
    cell->setHovered(false);

    cell->setEnabled(false);
    EXPECT_EQ(cell->getIcon()->getOpacity(), 128);
    EXPECT_EQ(rgb(cell->getIcon()->getColor()), rgb(255, 255, 255));
    const auto disabled = centre();
    // At half opacity the pixel mixes with whatever lies behind the picture, so the test asks for
    // a change and not for an exact colour.
    EXPECT_NE(disabled, rgb(255, 255, 255));
    cell->setHovered(true);
    EXPECT_EQ(rgb(cell->getIcon()->getColor()), rgb(196, 196, 196));
    const auto disabledHover = centre();
    // Compares the red channel. The backdrop adds the same share to both pixels, so the tint
    // lowers the value by about (255 - 196) * 128 / 255 = 30.
    EXPECT_LT(disabledHover[0], disabled[0]);
    cell->setEnabled(true);
    EXPECT_EQ(cell->getIcon()->getOpacity(), 255);
}

TEST_F(SimpleCellTest, TickFollowsTheSelectionOfAnInteractiveCell) {
    auto cell = GUISimpleCell::create(40, 40, "");
    // A cell that is not interactive refuses the selection itself, not just the tick: isSelected()
    // stays false as well.
    cell->setInteractive(false);
    cell->setSelected(true);
    EXPECT_FALSE(cell->isSelected());
    EXPECT_TRUE(cell->getTick()->isHidden());
    cell->setInteractive(true);
    cell->setSelected(true);
    EXPECT_TRUE(cell->isSelected());
    EXPECT_FALSE(cell->getTick()->isHidden());
    cell->setSelected(false);
    EXPECT_TRUE(cell->getTick()->isHidden());
    // The selection frame is switched separately from the tick; here it shows although the cell
    // has just been deselected.
    cell->showSelectionFrame(true);
    EXPECT_FALSE(cell->getSelectionFrame()->isHidden());
}

TEST_F(SimpleCellTest, CustomDataBecomesTheTooltipAndOverlayComesOnDemand) {
    auto cell = GUISimpleCell::create(kCellBackground, 4, 4, Gui::getItemInfoOverlayPath());
    cell->setCustomData(EventParams{{"title", std::string("Медаль")}, {"quality", 2}});
    const EventParams& alt = cell->getAltParams();
    // The cell wraps its data: the tooltip parameters carry the type "simpleCell", and the
    // caller's values sit one level down under "customData".
    EXPECT_EQ(getParam<std::string>(alt, "type", ""), "simpleCell");
    const EventParams data = getParam<EventParams>(alt, "customData", EventParams());
    EXPECT_EQ(getParam<std::string>(data, "title", ""), "Медаль");
    EXPECT_TRUE(cell->hasFlags(GUIWidget::kFlagAltEnabled));
    // New data leaves the menu outdated until the next hover.
    EXPECT_TRUE(cell->areActionsDirty());

    EXPECT_FALSE(cell->getOverlay());
    cell->showOverlay(cocos2d::ccColor3B{255, 0, 0});
    ASSERT_TRUE(cell->getOverlay());
    // The overlay is inset by the cell's margin of 4, hence a width 8 smaller than the cell's.
    EXPECT_EQ(cell->getOverlay()->getLeft(), 4);
    EXPECT_EQ(cell->getOverlay()->getBottom(), 4);
    EXPECT_NEAR(cell->getOverlay()->getWidth(), cell->getWidth() - 8, 1);
    EXPECT_EQ(rgb(cell->getOverlay()->getColor()), rgb(255, 0, 0));
    cell->hideOverlay();
    EXPECT_FALSE(cell->getOverlay());
}

// ---- simple cell actions ------------------------------------------------------------------------

TEST_F(SimpleCellTest, MenusByCustomData) {
    struct Case {
        const char* what;
        EventParams data;
        std::vector<std::string> menu;
    };
    // The button "*@3" is in every menu, even for empty data. The last row shows that values are
    // matched by type: "12" as a string is no gift id and the integer 1 is no true flag, so
    // neither adds a button.
    const Case cases[] = {
        {"another player's gift", {{"replyGift", std::string("Гром")}}, {"*@3", "replyGift/ответить@40"}},
        {"own gift without author", {{"dropGift", 12}}, {"*@3", "dropGift/удалить@24"}},
        {"achievement",
         {{"chatButton", std::string("achiev")}, {"id", 7}, {"info", true}},
         {"*/инф.@20", "*@3", "toChat/в чат@36"}},
        {"nothing", {}, {"*@3"}},
        {"wrong types", {{"dropGift", std::string("12")}, {"info", 1}}, {"*@3"}},
    };
    for (const Case& c : cases) {
        auto cell = giftCell(c.data);
        EXPECT_EQ(menuOf(*cell), c.menu) << c.what;
        // The hover in giftCell() has built the menu and cleared the outdated mark.
        EXPECT_FALSE(cell->areActionsDirty());
    }
}

TEST_F(SimpleCellTest, DefaultClickReachesTheCellsOwnTarget) {
    auto sink = std::make_shared<EventSink>();
    auto cell = GUISimpleCell::create(40, 40, "");
    cell->setTarget(sink.get(), 77);
    // The info flag gives the cell a second button besides the plain one; neither has an action of
    // its own, so both count as default buttons.
    cell->setCustomData(EventParams{{"info", true}});
    cell->setHovered(true);
    for (const auto& child : cell->getActionsFrame()->getChildren()) {
        auto button = std::dynamic_pointer_cast<GUICellButton>(child);
        ASSERT_TRUE(button && button->isDefault());
        button->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        // The widgets are updated in the order the click travels, from the button through the cell
        // to the sink, so one pass delivers it.
        updateAll({button.get(), cell.get(), sink.get()});
    }
    ASSERT_EQ(sink->events.size(), 2u);  // the info button acts like the cell
    // The target sees the cell as sender and the cell's own id 77, so it cannot tell which of the
    // two buttons was clicked.
    for (const auto& e : sink->events) {
        EXPECT_EQ(e.sender, cell.get());
        EXPECT_EQ(e.id, 77);
        EXPECT_EQ(e.code, GUIWidget::kUiClicked);
    }
    cell->setTarget(nullptr, 0);
    EXPECT_EQ(cell->getCellTarget(), nullptr);
}

TEST_F(SimpleCellTest, GiftIsDroppedOnlyAfterYes) {
    auto cell = giftCell(EventParams{{"dropGift", 12}});
    auto drop = buttonOf(*cell, "dropGift");
    ASSERT_TRUE(drop);
    // Running the action only asks: the command must not leave before the confirmation.
    cell->runAction(*drop);
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(alerts.size(), 1u);
    const Alert& alert = alerts[0];
    EXPECT_EQ(alert.title, "Выкидывание подарка");
    EXPECT_EQ(alert.text, "Вы уверены, что хотите выкинуть подарок?");
    EXPECT_FALSE(alert.exclusive);
    EXPECT_TRUE(alert.closeOnButton);
    ASSERT_EQ(alert.buttons.size(), 2u);
    // The order of the buttons matters here: "Да" is first and "Нет" last.
    const GUIAlertButtonWithTag& yes = alert.buttons.front();
    const GUIAlertButtonWithTag& no = alert.buttons.back();
    EXPECT_EQ(yes.text, "Да");
    EXPECT_EQ(yes.style, "Red");
    EXPECT_EQ(no.text, "Нет");
    EXPECT_EQ(no.style, "Green");
    EXPECT_FALSE(no.callback);  // "Нет" only closes
    EXPECT_FALSE(yes.getCloseFlag().has_value());

    ASSERT_TRUE(yes.callback);
    // Stands in for pressing the button, as the observer merely recorded the alert.
    yes.callback();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "dropGift");
    // The id sent is the value stored under "dropGift" in the cell's data.
    EXPECT_EQ(sent[0].get("id").toInt(), 12);
}

TEST_F(SimpleCellTest, ReplyOpensTheGiftsWindowForTheAuthor) {
    gui->rebuildRegistry();
    gui->refreshHud();  // the world's windows, the gifts window among them
    auto cell = giftCell(EventParams{{"replyGift", std::string("Гром")}});
    auto reply = buttonOf(*cell, "replyGift");
    ASSERT_TRUE(reply);
    // Drops any calls recorded while the windows were rebuilt, so that calls[0] is the first one
    // made by the action.
    callRecorder.clear();
    cell->runAction(*reply);
    const auto& calls = callRecorder.calls();
    ASSERT_GE(calls.size(), 1u);  // the window then opens
    EXPECT_EQ(calls[0].cls, "GUIGiftsWindow");
    EXPECT_EQ(calls[0].op, "show");
    EXPECT_EQ(calls[0].args, "Гром,false");
    // Opening may add further calls, whose number is left open, but they must concern the same
    // window.
    for (const auto& call : calls) EXPECT_EQ(call.cls, "GUIGiftsWindow") << call.op;
    EXPECT_TRUE(sent.empty());
}

TEST_F(SimpleCellTest, ToChatAppendsTheElementToTheInput) {
    auto cell = giftCell(EventParams{{"chatButton", std::string("achiev")}, {"id", 7}, {"info", true}});
    auto toChat = buttonOf(*cell, "toChat");
    ASSERT_TRUE(toChat);
    cell->runAction(*toChat);  // no chat panel: nothing happens

    auto panel = std::make_shared<GUIChatPanel>();
    gui->setChatPanel(panel);
    panel->getInput()->setText("Привет");
    cell->runAction(*toChat);
    // The element is built from the data as "{chatButton id}", so "achiev" and 7 give "{achiev
    // 7}". It goes after the text already typed.
    EXPECT_EQ(panel->getInput()->getText(), "Привет{achiev 7}");
    // A repeated click appends the element again, with no separator and no check for duplicates.
    cell->runAction(*toChat);
    EXPECT_EQ(panel->getInput()->getText(), "Привет{achiev 7}{achiev 7}");
    // Quoting changes the input alone; nothing goes to the server.
    EXPECT_TRUE(sent.empty());
}

// ---- collection cells ---------------------------------------------------------------------------

class CollectionCellTest : public ItemCellTest {
protected:
    // The cell wants the given number of potions; the place decides which stacks of the bag count
    // towards it.
    std::shared_ptr<GUICellForCollections> cellOf(const std::string& place, int required) {
        return GUICellForCollections::create(kPotion, required, 0.f, place, kCellBackground, false);
    }
    /// The plate's colour at its left edge.
    std::array<int, 3> plateColour(GUICellForCollections& cell) {
        // The cell has to be drawn before its pixels can be read. The point one pixel inside the
        // plate's left edge keeps clear of the centred counter text.
        render(cell, cell.getWidth(), cell.getHeight());
        return at(cell.getCounterBack()->getLeft() + 1, 1);
    }
};

// Two potion stacks with different places tell the counting rules apart, and the 9 swords would
// show up in the sum if the template were ignored.
TEST_F(CollectionCellTest, HaveCountsByPlace) {
    addToBag(item("a", kPotion, {{"bag", 2}, {"collections", 3}}));
    addToBag(item("b", kPotion, {{"bag", 4}}));
    addToBag(item("c", kSword, {{"bag", 9}}));
    struct Case {
        const char* place;
        int have;
    };
    // The first two places add the "bag" amounts of both potion stacks, 2 + 4 = 6. "professions"
    // gives 5, the 2 + 3 of stack "a" over its two places, and the last two give 2, its "bag"
    // amount alone; stack "b" does not count in these three.
    const Case cases[] = {
        {"itemUpgrade", 6}, {"clanItemRegister", 6}, {"professions", 5}, {"collections", 2}, {"recipes", 2}};
    for (const Case& c : cases) {
        auto cell = cellOf(c.place, 10);
        EXPECT_EQ(cell->getCount(), c.have) << c.place;
        EXPECT_EQ(cell->getCounterLabel()->getStoredText(), std::to_string(c.have) + "/10") << c.place;
        // The counter stands for the cell's own count, which would lie under it.
        EXPECT_TRUE(cell->getCountLabel()->isHidden()) << c.place;
    }
    // With no matching item in the bag the count is zero.
    user()->getBag().clear();
    EXPECT_EQ(cellOf("professions", 1)->getCount(), 0);
}

TEST_F(CollectionCellTest, PlateAndShadeFollowTheCounts) {
    addToBag(item("a", kPotion, {{"bag", 5}}));
    // Having exactly the required number, 5 of 5, is enough: no shade appears even though it is
    // enabled.
    auto enough = cellOf("bag", 5);
    enough->setShadeEnabled(true);
    EXPECT_FALSE(enough->getShade());
    EXPECT_EQ(plateColour(*enough), rgb(12, 64, 21));  // the "good" plate
    EXPECT_EQ(enough->getCounterBack()->getLeft(),
              enough->getWidth() / 2 - enough->getCounterBack()->getWidth() / 2);

    // One short, 5 of 6, turns the plate to the other colour; the shade needs both a shortage and
    // being enabled.
    auto few = cellOf("bag", 6);
    EXPECT_EQ(plateColour(*few), rgb(105, 30, 18));
    EXPECT_FALSE(few->getShade());  // not enabled yet
    few->setShadeEnabled(true);
    EXPECT_TRUE(few->getShade());
    few->setShadeEnabled(false);
    EXPECT_FALSE(few->getShade());
    few->setShadeEnabled(true);
    // The shade must be present here, or its absence after the refresh would prove nothing.
    ASSERT_TRUE(few->getShade());

    // Enough after a refresh: the good plate, the shade gone; one plate only.
    user()->getBag().clear();
    addToBag(item("a", kPotion, {{"bag", 1200}}));
    // The same cell reads the bag again: 1200 of 6 is enough, so the shade goes although it is
    // still enabled.
    few->refresh();
    EXPECT_FALSE(few->getShade());
    EXPECT_EQ(few->getCounterLabel()->getStoredText(), "1.2k/6");
    EXPECT_EQ(plateColour(*few), rgb(12, 64, 21));
    int plates = 0;
    for (const auto& child : few->getChildren())
        if (child == few->getCounterBack()) ++plates;
    EXPECT_EQ(plates, 0);  // a plain node child, out of the frame's list
}

TEST_F(CollectionCellTest, ShortCounts) {
    addToBag(item("a", kPotion, {{"bag", 1200}}));
    // The counter is already shortened on creation, without a refresh; just the owned part reaches
    // the thousands here.
    EXPECT_EQ(cellOf("bag", 5)->getCounterLabel()->getStoredText(), "1.2k/5");
}

}  // namespace
