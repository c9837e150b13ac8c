// The dress room against the development server. The window opens from the area button
// "Цирюльня" of the first location; a look is bought from its first tab and a fashion from
// "Образы", each priced and decided by the double, which refuses a unique fashion sent all the
// same. First, the looks list and the preview alone, made under the main screen with the edited
// looks copied from the current ones, as the dress room does when it opens. "Ирокез" and a hair colour are priced 25 + 10 in the preview; "Купить"
// sends one "setLook", which the double prices and applies; "текущий" moves with the answer. The
// guard's helmet is dearer than a new character's money: the preview refuses it, and the double
// refuses it when it is sent all the same.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/AppearanceFacts.h"
#include "effects/fighters/BattleSprite.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "gui/GUILabel.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/main_screen/hud/GUIAvatarCircle.h"
#include "modules/main_screen/hud/GUIPersPanel.h"
#include "modules/spellbook/dressroom/GUIColorPicker.h"
#include "modules/spellbook/dressroom/GUIDressRoom.h"
#include "modules/spellbook/dressroom/GUIFashionPanels.h"
#include "modules/spellbook/dressroom/GUIFashionViewer.h"
#include "modules/spellbook/dressroom/GUILookContainer.h"
#include "modules/spellbook/dressroom/GUILooksList.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/UserLooks.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace dress_room_e2e {
namespace {

namespace dc = devcontent;

// Fixture for both dress room tests. UI events go straight to the widgets' handlers, and results
// are checked in the widgets, in the player's data and in the server's log. One test builds its
// own list and preview through openParts; the other opens the real window and leaves both members
// null. A log position or sum of money is noted before a command goes out, so that later checks
// see only what that command changed.
class DressRoomEndToEnd : public EndToEndOnLocation {
protected:
    DressRoomEndToEnd() : EndToEndOnLocation("dressroom", "dressroom_") { stepsLimit = std::chrono::seconds(20); }

    // The bus was given a raw pointer to the preview, so the listeners go first, while the object
    // still exists. The ids must be the same four that openParts registers. Both members are null
    // when openParts was not called, hence the checks. The widgets leave the main screen before
    // the base class tears its own part down.
    void TearDown() override {
        Model* bus = Model::getInstance();
        if (m_preview)
            for (int id : {BusEvent::kLookChosen, BusEvent::kLooksChanged, BusEvent::kHairColorChosen,
                           BusEvent::kSkinTintChosen})
                bus->removeListener(id, m_preview.get());
        if (auto g = gui()) {
            if (m_list) g->removeChild(m_list, false);
            if (m_preview) g->removeChild(m_preview, false);
        }
        m_list.reset();
        m_preview.reset();
        EndToEndOnLocation::TearDown();
    }

    /// The list and the preview side by side under the main screen.
    void openParts() {
        // Taken by reference, so that readFromAmf fills the player's own edited looks; a copy
        // would leave them as they were. This comes before the list and the preview are made.
        UserLooks& edited = user()->getData().m_previewLooks;
        edited.readFromAmf(user()->getLooks().getSource());
        m_list = std::make_shared<GUILooksList>(820, 600);
        m_list->init();
        m_preview = std::make_shared<GUILookContainer>(600);
        m_preview->init();
        gui()->addChild(m_list, 50.f, 0);
        gui()->addChild(m_preview, 50.f, 0);
        m_list->setPosition(20, 60, GUIWidget::kAlignDefault);
        m_preview->setPosition(860, 60, GUIWidget::kAlignDefault);
        m_list->build();
        // Each page of the list carries its look group's id as its tag. Only the hair page stays
        // visible here, because there are no tabs to switch pages; children that are not widgets
        // are passed over.
        for (const auto& child : m_list->getChildren())
            if (auto* page = dynamic_cast<GUIWidget*>(child.get()))
                page->setVisible(page->getTag() == dc::kHairLookGroupId);
        Model* bus = Model::getInstance();
        // No dress room window exists here to connect the parts, so the preview is put on the bus
        // by hand for the events it must follow. An id added here must also be added to TearDown.
        for (int id : {BusEvent::kLookChosen, BusEvent::kLooksChanged, BusEvent::kHairColorChosen,
                       BusEvent::kSkinTintChosen})
            bus->addListener(id, m_preview.get());
        m_preview->refresh();
    }
    // A cell's tag is its look id. The result is a plain pointer into the list's cells, or null
    // when the look has no cell, which one check expects for a look of the other gender.
    GUIDressRoomCell* cell(int lookId) const {
        for (const auto& c : m_list->getCells())
            if (c->getTag() == lookId) return c.get();
        return nullptr;
    }
    // Calls the list's handler directly, so neither the cell's place on the screen nor the mouse
    // matters. Declaring this name here hides any click of the base classes within this fixture.
    void click(GUIDressRoomCell* c) { m_list->onWidgetEvent(c, GUILooksList::kCellEventId, GUIWidget::kUiClicked, {}); }
    bool buttonsActive() const {
        return m_preview->getBuyButton()->isInteractive() && m_preview->getResetButton()->isInteractive();
    }
    // Not the negation of buttonsActive: when just one of the two buttons is interactive, both
    // functions return false, so either check catches a pair that is out of step.
    bool buttonsInactive() const {
        return !m_preview->getBuyButton()->isInteractive() && !m_preview->getResetButton()->isInteractive();
    }
    // Counts the log lines from index `from` on that answer `cmd`; with `ok` false it counts the
    // refusals instead. rfind at position 0 is a prefix test, and the " seq " after the name keeps
    // a longer command name from matching. For example, "cmd setLook seq 7 ok" counts for
    // ("setLook", 0, true) but not for ("setLook", 0, false). A `from` past the end gives 0.
    int accepted(const std::string& cmd, std::size_t from, bool ok) const {
        int n = 0;
        const std::vector<std::string> lines = server.lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind("cmd " + cmd + " seq ", 0) == 0 &&
                lines[i].find(ok ? " ok" : " error") != std::string::npos)
                ++n;
        return n;
    }

    // Filled by openParts and released in TearDown; the raw pointers on the bus rely on these
    // references until then.
    std::shared_ptr<GUILooksList> m_list;
    std::shared_ptr<GUILookContainer> m_preview;
};

TEST_F(DressRoomEndToEnd, ALookAndAHairColourAreBoughtAndADearHelmetIsRefused) {
    enterAsNewPlayer("dressroom@example.org", "secret-pass-12", "Модница");
    if (HasFatalFailure()) return;
    UserVO* player = user();
    // The look tables hold one id per gender: index 1 for gender 2, index 0 otherwise. The other
    // gender's entry is therefore 1 - g.
    const int g = player->getGender() == 2 ? 1 : 0;
    const int braid = dc::kBraidLookId[g], mohawk = dc::kMohawkLookId[g], helm = dc::kGuardHelmLookId[g];
    openParts();

    // 1. The hair page holds "Коса" and "Ирокез"; neither is worn.
    ASSERT_NE(cell(braid), nullptr);
    ASSERT_NE(cell(mohawk), nullptr);
    ASSERT_NE(cell(helm), nullptr);
    EXPECT_EQ(cell(dc::kBraidLookId[1 - g]), nullptr) << "the other gender's looks have no cell";
    EXPECT_FALSE(cell(mohawk)->getCurrentLabel()->isVisible());
    EXPECT_TRUE(buttonsInactive());

    // 2. "Ирокез" costs 25; a hair colour adds 10.
    click(cell(mohawk));
    ASSERT_TRUE(stepsUntil([&] { return m_preview->getGameCost()->getMoney() == dc::kMohawkCost; }));
    EXPECT_TRUE(buttonsActive());
    EXPECT_TRUE(cell(mohawk)->isSelected());
    auto picker = m_list->getHairColorPicker();
    auto* grid = dynamic_cast<GUIListPanel*>(picker->getChildren().front().get());
    ASSERT_NE(grid, nullptr);
    GUIColorItem* square = nullptr;
    // The start colour is skipped, since choosing the colour already worn would be no change to
    // pay for. There is no break, so the last fitting square of the item is the one used.
    for (const auto& child : grid->getItemAt(3)->getChildren())
        if (auto* s = dynamic_cast<GUIColorItem*>(child.get()); s && s->getPaletteColor() != dc::kStartHairColor)
            square = s;
    ASSERT_NE(square, nullptr);
    const int colour = square->getPaletteColor();
    picker->onWidgetEvent(square, 0, GUIWidget::kUiClicked, {});
    ASSERT_TRUE(stepsUntil(
        [&] { return m_preview->getGameCost()->getMoney() == dc::kMohawkCost + dc::kHairColorPrice; }));
    for (int i = 0; i < 10; ++i) step();
    shoot("chosen");

    // 3. "Купить": one "setLook" with the look and the colour; the answer moves "текущий".
    const int money = player->getMoney();
    // Only lines logged after this point count as the answer to the purchase. The log can show
    // "ok" before the client has handled the reply, so the look, the money and the label are each
    // waited for separately.
    std::size_t from = server.lines().size();
    m_preview->onWidgetEvent(m_preview->getBuyButton().get(), 0, GUIWidget::kUiClicked, {});
    ASSERT_TRUE(stepsUntil([&] { return accepted("setLook", from, true) == 1; }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return player->getLooks().hasLook(mohawk); }));
    ASSERT_TRUE(stepsUntil([&] { return player->getMoney() == money - dc::kMohawkCost - dc::kHairColorPrice; }));
    EXPECT_EQ(player->getLooks().getHairColor(), colour);
    ASSERT_TRUE(stepsUntil([&] { return cell(mohawk)->getCurrentLabel()->isVisible(); }));
    EXPECT_EQ(m_preview->getGameCost()->getMoney(), 0);
    EXPECT_EQ(m_preview->getRealCost()->getReal(), 0);
    EXPECT_TRUE(buttonsInactive());
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);

    // 4. The guard's helmet: the preview refuses it, and so does the double.
    ASSERT_LT(player->getMoney(), dc::kGuardHelmCost);
    click(cell(helm));
    ASSERT_TRUE(stepsUntil([&] { return m_preview->getGameCost()->getMoney() == dc::kGuardHelmCost; }));
    from = server.lines().size();
    // The refusal is expected within this very call: the alert is checked with no step in between,
    // so it comes from the client and not from an answer.
    m_preview->onWidgetEvent(m_preview->getBuyButton().get(), 0, GUIWidget::kUiClicked, {});
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("Недостаточно денег для смены образа"), std::string::npos) << alerts[0];
    // The steps give a command sent by mistake time to reach the log. Accepted and refused answers
    // are added up, so either kind would fail the check.
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(accepted("setLook", from, true) + accepted("setLook", from, false), 0) << "nothing sent";
    alerts.clear();
    // The request is built by hand to get past the preview's own money check. Its "looks" entry is
    // a list of ids, here with the helmet alone. The alerts were cleared just before, so the next
    // one can only come after this command.
    core::Amf changes(core::AmfKind::Array);
    changes["looks"] = core::Amf(std::vector<core::Amf>{core::Amf(helm)});
    const int seq = ScriptClient::setLook(changes);
    ASSERT_TRUE(answered("setLook", seq, false));
    ASSERT_TRUE(stepsUntil([&] { return !alerts.empty(); }));
    EXPECT_NE(alerts.back().find("Недостаточно денег"), std::string::npos) << alerts.back();
    for (int i = 0; i < 10; ++i) step();
    EXPECT_FALSE(player->getLooks().hasLook(helm));
    EXPECT_TRUE(player->getLooks().hasLook(mohawk));
    // Counted from the start of the log: the one refusal is the request sent by hand.
    EXPECT_EQ(accepted("setLook", 0, false), 1) << "no other error reply";
}

TEST_F(DressRoomEndToEnd, TheAreaButtonOpensTheDressRoomWhereALookAndAFashionAreBought) {
    enterAsNewPlayer("fashion@example.org", "secret-pass-13", "Щёголь");
    if (HasFatalFailure()) return;
    UserVO* player = user();
    const int g = player->getGender() == 2 ? 1 : 0;
    ASSERT_NE(player->getGender(), dc::kSorceressGender) << "the checks' characters lack that gender";
    const int braid = dc::kBraidLookId[g];
    auto avatar = gui()->getPersPanel()->getAvatar();
    // The portrait must have nothing pending before its parts are counted. A count taken halfway
    // through loading would make the comparison at the end of the test meaningless.
    ASSERT_TRUE(stepsUntil([&] { return avatar->isShown() && avatar->getPending().empty(); }));
    ASSERT_TRUE(avatar->isLooksMode()) << "the worn fashion leaves the portrait alone";
    const std::size_t partsBefore = avatar->getParts().size();

    // 1. The area button opens the window; nothing is sent.
    const std::size_t sentBefore = answeredCommandCount();
    ASSERT_TRUE(stepsUntil([&] { return button(dc::dressRoomLinkId(dc::kAreaCount)) != nullptr; }));
    clickLinkButton(dc::dressRoomLinkId(dc::kAreaCount));
    std::shared_ptr<GUIDressRoom> room;
    // The lambda assigns `room` by reference, so the window found during the wait stays at hand
    // afterwards. The same object is later closed and checked again once reopened.
    ASSERT_TRUE(stepsUntil([&] {
        room = window<GUIDressRoom>("dressroom");
        return room && room->isOpen();
    })) << testing::PrintToString(alerts);
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(answeredCommandCount(), sentBefore) << testing::PrintToString(commands());
    std::vector<std::string> tabs;
    for (const auto& tab : room->getTabs()->getTabs()) {
        const int tag = tab->getTag();
        // Positive tags are look group ids, whose name is in field 1. Tags -1 and -2 stand for the
        // hair colour and the skin tint, and whatever else is not positive is read as "Образы".
        tabs.push_back(tag > 0 ? World::getInstance()->getLookGroup(tag)->m_fields.getString(1)
                               : std::string(tag == -1 ? "Цвет волос" : tag == -2 ? "Оттенок кожи" : "Образы"));
    }
    EXPECT_EQ(tabs, (std::vector<std::string>{"Причёска", "Шлем", "Цвет волос", "Оттенок кожи", "Образы"}));
    EXPECT_EQ(room->getCurrentTab(), dc::kHairLookGroupId);
    EXPECT_EQ(room->getTitleText()->getText(), "Причёска");
    EXPECT_TRUE(room->getPreviewTitle()->isVisible());
    EXPECT_EQ(room->getPreviewTitle()->getText(), "Просмотр");
    // The preview shows the character, dressed from the double's bodies, on its picture.
    const auto body = room->getLookContainer()->getBody();
    ASSERT_TRUE(stepsUntil([&] { return body->getState() == BattleSprite::kReady && body->isVisible(); }));
    EXPECT_GT(body->getScale(), 0.f);
    for (int i = 0; i < 20; ++i) step();
    const auto picture = shoot("room");
    ASSERT_NE(picture, nullptr);
    {
        // Over the preview's picture (a plate of one colour) the character covers a good share.
        const auto& back = *room->getLookContainer()->getBackground();
        // The bounding box is in the parent's coordinates, so its corner is converted through the
        // parent and not through the picture itself. The ground colour is then sampled 4 units in
        // from a corner, away from the middle where the figure stands.
        cocos2d::CCRect box = const_cast<GUILazySprite&>(back).getBoundingBox();
        const cocos2d::CCPoint origin = back.getParent()->nodeToWorld(cocos2d::CCPoint(box.x, box.y));
        const Rgb ground = pixel(*picture, cocos2d::CCPoint(origin.x + 4, origin.y + box.height - 4));
        int figure = 0, all = 0;
        // Every second point in each direction is sampled, inside a margin of 8. A box of 200 by
        // 300 gives 92 * 142 = 13064 samples, and the check below then needs at least 262 that
        // differ from the ground, just over one in fifty. With no samples at all it fails, as 0 is
        // not greater than 0.
        for (int y = 8; y < box.height - 8; y += 2)
            for (int x = 8; x < box.width - 8; x += 2, ++all)
                figure += !near(pixel(*picture, cocos2d::CCPoint(origin.x + x, origin.y + y)), ground, 24);
        EXPECT_GT(figure * 50, all) << "the preview shows no character: " << figure << " of " << all;
    }

    // 2. "Коса", "Купить": one "setLook" with that look; the answer moves "текущий".
    auto list = room->getLooksList();
    auto preview = room->getLookContainer();
    GUIDressRoomCell* braidCell = nullptr;
    for (const auto& c : list->getCells())
        if (c->getTag() == braid) braidCell = c.get();
    ASSERT_NE(braidCell, nullptr);
    list->onWidgetEvent(braidCell, GUILooksList::kCellEventId, GUIWidget::kUiClicked, {});
    // The buy button becoming interactive shows that the choice has reached the preview; only then
    // is it pressed.
    ASSERT_TRUE(stepsUntil([&] { return preview->getBuyButton()->isInteractive(); }));
    std::size_t from = server.lines().size();
    preview->onWidgetEvent(preview->getBuyButton().get(), 0, GUIWidget::kUiClicked, {});
    ASSERT_TRUE(stepsUntil([&] { return accepted("setLook", from, true) == 1; }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return player->getLooks().hasLook(braid); }));
    ASSERT_TRUE(stepsUntil([&] { return braidCell->getCurrentLabel()->isVisible(); }));
    EXPECT_FALSE(preview->getBuyButton()->isInteractive());
    EXPECT_FALSE(preview->getResetButton()->isInteractive());

    // 3. "Образы": the fashions of the character's gender without the unique one; the worn set.
    const auto pressTab = [&](int tag) {
        // The tab panel's event carries the chosen tab's tag in the point's y, so a tag has to fit
        // into 16 signed bits.
        UiEventPoint point;
        point.y = static_cast<std::int16_t>(tag);
        room->onWidgetEvent(room->getTabs().get(), GUIDressRoom::kTabsEventId, GUITabPanel::kUiTabSelected, point);
    };
    pressTab(GUIDressRoom::kFashionsTab);
    auto strip = room->getFashionViewer()->getBottomPanel();
    auto buy = strip->getBuyPanel();
    ASSERT_TRUE(stepsUntil([&] { return buy->getCurrentLabel()->isVisible(); }));
    EXPECT_FALSE(room->getContent()->isVisible());
    auto fashions = strip->getFashionList();
    std::vector<int> listed;
    for (int i = 0; i < fashions->getItemCount(); ++i) listed.push_back(fashions->getItemAt(i)->getTag());
    // Compared as whole vectors, so the order of the icons is checked along with the missing
    // unique fashion.
    EXPECT_EQ(listed, (std::vector<int>{dc::kWandererFashionId, dc::kKnightFashionId, dc::kMageFashionId}));
    // Searches the list anew at each call, so the wait after the purchase does not depend on a
    // pointer taken before it. Null means the fashion is not listed; the cast gives both returns
    // the one type the lambda needs.
    const auto icon = [&](int id) {
        for (int i = 0; i < fashions->getItemCount(); ++i)
            if (fashions->getItemAt(i)->getTag() == id) return dynamic_cast<GUIFashionIcon*>(fashions->getItemAt(i).get());
        return static_cast<GUIFashionIcon*>(nullptr);
    };
    EXPECT_TRUE(icon(dc::kWandererFashionId)->isOwned());
    EXPECT_TRUE(icon(dc::kWandererFashionId)->isSelected());
    EXPECT_FALSE(icon(dc::kKnightFashionId)->isOwned());
    for (int i = 0; i < 20; ++i) step();
    shoot("fashions");

    // "Рыцарь": bought for 30 game money after the question.
    auto knight = icon(dc::kKnightFashionId);
    knight->onWidgetEvent(knight, 0, GUIWidget::kUiClicked, {});
    ASSERT_TRUE(stepsUntil([&] { return buy->getBuyFashionButton()->isVisible(); }));
    EXPECT_EQ(buy->getGameMoney()->getMoney(), dc::kKnightFashionPrice);
    EXPECT_FALSE(buy->getRealMoney()->isVisible());
    std::list<GUIAlertButtonWithTag> question;
    // This observer also keeps the buttons, because the question is answered through the first
    // button's callback. It still has to fill `alerts`, which the checks below read.
    MainGUI::setAlertObserver([&](const std::string& title, const std::string& text,
                                  const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
        alerts.push_back(title + ": " + text);
        question = buttons;
    });
    alerts.clear();
    buy->onWidgetEvent(buy->getBuyFashionButton().get(), 0, GUIWidget::kUiClicked, {});
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Покупка миниобраза: Вы уверены, что хотите потратить со своего счета {MONEY 30}?");
    ASSERT_FALSE(question.empty());
    ASSERT_TRUE(question.front().callback);
    const int money = player->getMoney();
    from = server.lines().size();
    question.front().callback();  // "Да"
    // No step has run since the callback, so these checks see the state before any answer: the
    // chosen fashion and its background are held as pending until the server decides.
    EXPECT_EQ(player->getData().m_pendingFashionId, dc::kKnightFashionId);
    EXPECT_EQ(player->getData().m_pendingFashionBgId, dc::kForestFashionBgId);
    ASSERT_TRUE(stepsUntil([&] { return accepted("setFashion", from, true) == 1; }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return buy->getCurrentLabel()->isVisible(); }));
    ASSERT_TRUE(stepsUntil([&] { return player->getMoney() == money - dc::kKnightFashionPrice; }));
    EXPECT_EQ(player->getFashionId(), dc::kKnightFashionId);
    EXPECT_TRUE(stepsUntil([&] { return icon(dc::kKnightFashionId) && icon(dc::kKnightFashionId)->isOwned(); }));
    alerts.clear();

    // 4. A unique fashion sent all the same: the double refuses it, the pair stays.
    from = server.lines().size();
    // Called on the player directly, because the list offers no icon for this fashion. The
    // returned number ties the expected refusal to this very command.
    const int seq = player->setFashion(dc::kDragonFashionId, dc::kForestFashionBgId);
    ASSERT_TRUE(answered("setFashion", seq, false));
    ASSERT_TRUE(stepsUntil([&] { return !alerts.empty(); }));
    EXPECT_NE(alerts.back().find("Неверный образ"), std::string::npos) << alerts.back();
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(player->getFashionId(), dc::kKnightFashionId);
    EXPECT_EQ(player->getFashionBgId(), dc::kForestFashionBgId);

    // 5. Closing drops the edited looks; the next opening shows "Образы" again.
    room->close();
    // Closing empties the edited looks and releases the tabs, so getTabs gives null until the next
    // opening. The current tab outlives the closing, which is why the window comes back on the
    // fashions.
    EXPECT_TRUE(player->getPreviewLooks().getLookIds().empty());
    EXPECT_EQ(room->getTabs(), nullptr);
    gui()->openModule("dressroom", EventParams());
    ASSERT_TRUE(room->isOpen());
    EXPECT_EQ(room->getCurrentTab(), GUIDressRoom::kFashionsTab);
    EXPECT_TRUE(room->getFashionViewer()->isVisible());
    for (int i = 0; i < 10; ++i) step();
    EXPECT_TRUE(avatar->isLooksMode()) << "the bought fashion leaves the portrait alone";
    EXPECT_EQ(avatar->getParts().size(), partsBefore);
    room->close();
    // Both counts cover the whole log: the unique fashion is the only setFashion refused, and no
    // setLook was.
    EXPECT_EQ(accepted("setFashion", 0, false), 1) << "no other error reply";
    EXPECT_EQ(accepted("setLook", 0, false), 0);
}

}  // namespace
}  // namespace dress_room_e2e
}  // namespace qm::test
