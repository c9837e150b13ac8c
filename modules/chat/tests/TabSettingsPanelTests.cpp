// The settings popup of a chat tab: what it offers (channels by their checks, message types by
// their order), how ticks change the private copy, what "Сохранить" stores and applies, the
// button row, "Удалить" and a tab removed while the popup is open.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/utils/Hooks.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUIPopupManager.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/GUIChatChannelTab.h"
#include "modules/chat/GUITabSettingsPanel.h"
#include "modules/chat/tests/SocialFixture.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

// Drives the settings panel of a chat tab through its widget events and compares the panel's
// private copy, the tab's data and the stored "chat" commands. SetUp fills the world with
// channels, message types and limits, and each case then adds a tab to the strip and builds a
// panel for it, either through a real popup or directly. Clicks change the copy, and Save carries
// it to the tab and the sent commands. Close requests are read from a bus recorder, after flush().
class TabSettingsPanelTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        AmfMap<AmfMap<int>> enums;
        // A fresh map goes to setEnum(), so these entries of the base fixture are repeated beside
        // the chat channels.
        enums["moneyType"]["game"] = 1;
        enums["punishmentType"]["prison"] = 4;
        // "chatChannels": id, channel, bit, check, hidden in settings.
        struct Row {
            // The id keys the table and sets the order of the boxes, the channel is the number a
            // tab sends to, and the bit is its place in a tab's mask: 1 shifted left by channel -
            // 1, so channel 5 has bit 16. Id and channel can differ, as "clan" shows with 4 and 5.
            int id;
            const char* name;
            int channel;
            int bit;
            const char* check;
            bool hidden;
            const char* title;
        };
        const Row rows[] = {{1, "user", 1, 1, "", true, "Личный"},
                            {2, "area", 2, 2, "", false, "Общий"},
                            {3, "trade", 3, 4, "checkTrade", false, "Торговый"},
                            {4, "clan", 5, 16, "checkClan", false, "Клан"},
                            {5, "fightTeam", 8, 128, "", true, "Текущий бой"},
                            {6, "weather", 9, 256, "checkWeather", false, "Погода"}};
        AmfLongMap<ChatChannel> channels;
        for (const Row& row : rows) {
            PropertyBag& record = channels[row.id].m_fields;
            record[0] = std::string(row.title);
            record.setInt(1, row.channel);
            record.setInt(2, row.bit);
            record[3] = std::string("#204060");
            record.setInt(4, row.id);
            record[6] = row.hidden;
            record[7] = std::string(row.check);
            // The enum maps the name to the channel number, not to the id or the mask bit.
            enums["chatChannel"][row.name] = row.channel;
        }
        World::getInstance()->setEnum(std::move(enums));
        store(&World::setChatChannels, std::move(channels));
        // Two important types, "log", and three others with the orders 3, 1, 2.
        const std::tuple<const char*, const char*, double, bool> types[] = {
            {"system", "Система", 9, true}, {"important", "Важное", 4, true}, {"log", "Журнал", 8, false},
            {"fight", "Бой", 3, false},     {"private", "Личное", 1, false},   {"break", "Перерыв", 2, false}};
        AmfMap<MsgType> msgTypes;
        // The order is stored as a double and the code is both the map key and field 0.
        for (const auto& [code, title, order, important] : types) {
            PropertyBag& record = msgTypes[code].m_fields;
            record[0] = std::string(code);
            record[1] = std::string(title);
            record[2] = order;
            record[3] = important;
        }
        store(&World::setMsgTypes, std::move(msgTypes));
        Settings settings;
        // The player is level 10, so a minimum of 5 lets the trade channel through its check.
        settings.m_fields.setInt(27, 5);   // "tradeMinLevel"
        settings.m_fields.setInt(16, 10);  // "levelCap"
        store(&World::setSettings, std::move(settings));
        // Clan id 0 stands for no clan, which keeps the clan channel out of the boxes until a case
        // sets another id.
        data().m_clan.setId(0);
        strip = chatPanel()->getChannelTabPanelWidget();
        ASSERT_TRUE(strip);
        strip->setTabWidth(200);
        // Pending work runs first and the logs are emptied after it, so the counts in the cases
        // start from zero. The close recorder exists since the fixture was constructed and has
        // been listening during the setup too.
        flush();
        sent.clear();
        closes->events.clear();
    }
    void TearDown() override {
        // The localize function is global, so one installed by a case would otherwise reach the
        // next.
        Utils::setLocalizeFunction(nullptr);
        closes.reset();
        SocialTest::TearDown();
    }

    std::shared_ptr<GUIChatChannelTab> addTab(int mask, std::vector<std::string> sysOff = {"log", "break"},
                                              std::vector<std::string> include = {}) {
        // The id is fixed, so the cases can look up "chatTab#mine" in the stored tabs, and a case
        // that adds several tabs removes each before the next.
        ChatTabData data("chatTab#mine", "Мой канал", mask, std::move(sysOff), std::move(include), false, false);
        return strip->addChatTab(data, false);
    }
    /// The content of the open popup of kind 10.
    std::shared_ptr<GUITabSettingsPanel> openPanel() const {
        for (const auto& child : gui->getPopupManager()->getChildren()) {
            auto popup = std::dynamic_pointer_cast<Gui::Popup>(child);
            // Closed popups and other kinds are passed over, so a null result also tells a case
            // that the settings popup is gone.
            if (popup && popup->isOpen() && popup->getKind() == Gui::kPopupChatA)
                return std::dynamic_pointer_cast<GUITabSettingsPanel>(popup->getContent());
        }
        return nullptr;
    }
    static void click(GUITabSettingsPanel& panel, GUIWidget* sender, int id = 0) {
        // The event goes straight to the panel, so this works for a panel that was created without
        // a popup. The buttons are told apart by the sender pointer and pass id 0, while the boxes
        // pass their event id.
        panel.onWidgetEvent(sender, id, GUIWidget::kUiClicked, UiEventPoint{});
    }
    static void clickBox(GUITabSettingsPanel& panel, const std::shared_ptr<Gui::Default::CheckBox>& box) {
        click(panel, box.get(), box->getEventId());
    }
    static std::shared_ptr<Gui::Default::CheckBox> boxTagged(
        const std::vector<std::shared_ptr<Gui::Default::CheckBox>>& boxes, int tag) {
        // The tag is the mask bit for a channel box and the position from 1 for a message type
        // box. Null comes back when no box was made for it.
        for (const auto& box : boxes)
            if (box->getTag() == tag) return box;
        return nullptr;
    }
    /// The "chat" values stored so far.
    std::vector<core::Amf> storedChat() const {
        std::vector<core::Amf> out;
        // The same command can carry other keys, so the key is checked before the value is
        // unpacked.
        for (const core::Amf& command : sentCommands("storeCustomData"))
            if (command.get("key").toString() == "chat") out.push_back(storedValue(command));
        return out;
    }
    /// The popup kinds closed with bus 374 since the recorder was made.
    std::vector<int> closedKinds() const {
        std::vector<int> out;
        // Requests without a "type" are skipped. The cast must name Gui::PopupType exactly, since
        // any_cast throws on another type, even int.
        for (const auto& params : closes->of(BusEvent::kClosePopups))
            if (params.count("type")) out.push_back(boost::any_cast<Gui::PopupType>(params.at("type")));
        return out;
    }

    std::shared_ptr<GUIChannelTabPanel> strip;
    std::unique_ptr<BusRecorder> closes = std::make_unique<BusRecorder>(std::initializer_list<int>{BusEvent::kClosePopups});
};

TEST_F(TabSettingsPanelTest, ThePopupOffersTheChannelsThePlayerMayHearAndTheTypesByOrder) {
    auto tab = addTab(2 | 16);
    tab->openSettings(0, 0);
    auto panel = openPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getTab(), tab);

    // From the highest id down: the unknown check is offered, trade passes at level 10, the
    // private, hidden and clan channels (no clan) have no box.
    std::vector<int> bits;
    std::vector<bool> ticked;
    for (const auto& box : panel->getChannelBoxes()) {
        bits.push_back(box->getTag());
        ticked.push_back(box->isChecked());
        EXPECT_EQ(box->getEventId(), GUITabSettingsPanel::kChannelBoxId);
        EXPECT_EQ(box->getWidth(), panel->getInnerWidth());
    }
    EXPECT_EQ(bits, (std::vector<int>{256, 4, 2}));
    // The tab's mask is 2 | 16 = 18: it has no 256 and no 4, but it has 2, so only the last box is
    // ticked.
    EXPECT_EQ(ticked, (std::vector<bool>{false, false, true}));
    // The private bit joins the copy and the state on opening alike.
    EXPECT_EQ(panel->getTabData().getMask(), 2 | 16 | 1);
    EXPECT_EQ(panel->getInitialTabData().getMask(), 2 | 16 | 1);
    // The tab itself keeps 18 while both copies hold 19. As the bit is in both, it does not count
    // as a change by the player.
    EXPECT_EQ(tab->getData().getMask(), 2 | 16);

    // Highest order first, "log" and the important ones left out; tags 1, 2, 3.
    EXPECT_EQ(panel->getMsgTypeCodes(), (std::map<int, std::string>{{1, "fight"}, {2, "break"}, {3, "private"}}));
    std::vector<bool> types;
    for (const auto& box : panel->getMsgTypeBoxes()) {
        types.push_back(box->isChecked());
        EXPECT_EQ(box->getEventId(), GUITabSettingsPanel::kMsgTypeBoxId);
    }
    // The tab hides "log" and "break" and has an empty include list, so a type is ticked unless it
    // is hidden.
    EXPECT_EQ(types, (std::vector<bool>{true, false, true}));
    // Every box shows at once.
    EXPECT_EQ(panel->getChannelList()->getHeight(), 3 * panel->getChannelBoxes().back()->getHeight());
    EXPECT_EQ(panel->getNameEdit()->getText(), "Мой канал");
    EXPECT_FALSE(panel->getUnreadCheckBox()->isChecked());
    EXPECT_EQ(panel->getSeparator()->getLength(), panel->getInnerWidth());
    // On screen from the top: name, types, separator, channels, unread box, buttons.
    const auto& children = panel->getChildren();
    ASSERT_EQ(children.size(), 6u);
    for (std::size_t i = 1; i < children.size(); ++i) EXPECT_GT(children[i]->getY(), children[i - 1]->getY());

    // In a clan the clan channel has its box too.
    Gui::closePopups(Gui::kPopupChatA);
    flush();
    data().m_clan.setId(7);
    // The clan is looked up when the panel is built, so a new panel is needed after the id
    // changes.
    auto inClan = GUITabSettingsPanel::create(tab, 0, false);
    bits.clear();
    for (const auto& box : inClan->getChannelBoxes()) bits.push_back(box->getTag());
    // The clan channel has id 4 and so falls between weather (6) and trade (3). It is ticked
    // because the tab's mask already had 16.
    EXPECT_EQ(bits, (std::vector<int>{256, 16, 4, 2}));
    EXPECT_TRUE(boxTagged(inClan->getChannelBoxes(), 16)->isChecked());
}

TEST_F(TabSettingsPanelTest, SavingRightAfterOpeningChangesAndStoresNothingAndCloses) {
    auto tab = addTab(2);
    auto panel = GUITabSettingsPanel::create(tab, 0, false);
    // Not a click, or not one of its widgets: ignored.
    panel->onWidgetEvent(panel->getSaveButton().get(), 0, GUIWidget::kUiLongPress, UiEventPoint{});
    // The strip is a real widget but does not belong to the panel, so its click must not count as
    // any button.
    click(*panel, strip.get());
    flush();
    EXPECT_TRUE(closedKinds().empty());

    click(*panel, panel->getSaveButton().get());
    flush();
    EXPECT_TRUE(storedChat().empty());
    // The copy was 2 | 1 = 3 from the start. With nothing changed, Save leaves the tab at 2 and
    // does not write the added bit back.
    EXPECT_EQ(tab->getData().getMask(), 2);
    EXPECT_EQ(closedKinds(), std::vector<int>{Gui::kPopupChatA});

    // "Отменить" drops the ticks.
    auto again = GUITabSettingsPanel::create(tab, 0, false);
    // This takes the copy from 3 to 7, so there is a real change for the cancel button to drop.
    clickBox(*again, boxTagged(again->getChannelBoxes(), 4));
    click(*again, again->getCancelButton().get());
    flush();
    EXPECT_TRUE(storedChat().empty());
    EXPECT_EQ(tab->getData().getMask(), 2);
    // One request came from Save and one from Cancel.
    EXPECT_EQ(closedKinds().size(), 2u);
}

TEST_F(TabSettingsPanelTest, TypingTheShownTitleKeepsTheStoredOneAndOtherTextReplacesIt) {
    // Only this title has a translation, so the name field shows "My channel" while the tab stores
    // "Мой канал".
    Utils::setLocalizeFunction([](const std::string& text) { return text == "Мой канал" ? "My channel" : text; });
    auto tab = addTab(2);
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {{"My channel", "Мой канал"}, {"Мой канал", "Мой канал"}, {"Новости", "Новости"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each pass needs the original title and the unread flag off. The flag was saved as on by
        // the pass before, and the click below would switch it off again.
        tab->setData(ChatTabData("chatTab#mine", "Мой канал", 2, {}, {}, false, false));
        sent.clear();
        auto panel = GUITabSettingsPanel::create(tab, 0, false);
        EXPECT_EQ(panel->getNameEdit()->getText(), "My channel");
        panel->getNameEdit()->setText(c.typed);
        // In the first two cases the title ends up as it was, so without this click Save would
        // find no change and store nothing.
        click(*panel, panel->getUnreadCheckBox().get());  // a change besides the name
        click(*panel, panel->getSaveButton().get());
        EXPECT_EQ(tab->getData().getTitle(), c.stored);
        const std::vector<core::Amf> stored = storedChat();
        ASSERT_EQ(stored.size(), 1u);
        const core::Amf& entry = stored[0].get("tabs").get("chatTab#mine");
        EXPECT_EQ(entry.get("title").toString(), c.stored);
        EXPECT_TRUE(entry.get("showUnread").toBool());
        // The label keeps the stored title, not its translation.
        EXPECT_EQ(tab->getTitleLabel()->getStoredText(), c.stored);
    }
}

TEST_F(TabSettingsPanelTest, TypeBoxesEditTheHiddenListAndNeverTheIncludeList) {
    // Shown through the include list while "fight" is also hidden: unticking appends a second
    // copy, ticking removes both.
    auto tab = addTab(2, {"fight"}, {"fight", "private"});
    auto panel = GUITabSettingsPanel::create(tab, 0, false);
    auto fight = boxTagged(panel->getMsgTypeBoxes(), 1);
    auto brk = boxTagged(panel->getMsgTypeBoxes(), 2);
    ASSERT_TRUE(fight && brk);
    // With a non-empty include list the tick follows that list: "fight" is ticked although it is
    // hidden too, and "break" is not ticked although nothing hides it.
    EXPECT_TRUE(fight->isChecked());
    EXPECT_FALSE(brk->isChecked()) << "not in the include list";
    clickBox(*panel, fight);
    EXPECT_FALSE(fight->isChecked());
    EXPECT_EQ(panel->getTabData().getSysOff(), (std::vector<std::string>{"fight", "fight"}));
    clickBox(*panel, fight);
    EXPECT_TRUE(panel->getTabData().getSysOff().empty());
    // The first click ticks the box and finds no "break" to remove, and the second unticks it and
    // adds one, so the hidden list ends with a single entry.
    clickBox(*panel, brk);
    clickBox(*panel, brk);
    EXPECT_EQ(panel->getTabData().getSysOff(), std::vector<std::string>{"break"});
    EXPECT_EQ(panel->getTabData().getSysOn(), (std::vector<std::string>{"fight", "private"}));

    click(*panel, panel->getSaveButton().get());
    const std::vector<core::Amf> stored = storedChat();
    ASSERT_EQ(stored.size(), 1u);
    const core::Amf& sysOff = stored[0].get("tabs").get("chatTab#mine").get("sysOff");
    ASSERT_EQ(sysOff.size(), 1);
    EXPECT_EQ(sysOff.get(0).toString(), "break");
}

TEST_F(TabSettingsPanelTest, SavingAppliesTheMaskAndTheFirstOfferedChannelInsideIt) {
    struct Case {
        const char* what;
        std::vector<int> clicked;  // box bits
        int mask;
        int sendChannel;
    } cases[] = {
        {"the only channel unticked: none to send to", {2}, 16 | 1, 0},
        {"trade added: the location, the lowest id, wins", {4}, 16 | 4 | 2 | 1, 2},
        {"the location swapped for trade", {2, 4}, 16 | 4 | 1, 3},
        {"the unknown check counts as offered", {2, 256}, 16 | 256 | 1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clan bit has no box without a clan and stays as it was.
        auto tab = addTab(2 | 16);
        // Cleared after the tab is added, so the single stored value expected below is the one
        // from this pass's Save.
        sent.clear();
        auto panel = GUITabSettingsPanel::create(tab, 0, false);
        for (int bit : c.clicked) clickBox(*panel, boxTagged(panel->getChannelBoxes(), bit));
        click(*panel, panel->getSaveButton().get());
        EXPECT_EQ(tab->getData().getMask(), c.mask);
        EXPECT_EQ(tab->getSendChannel(), c.sendChannel);
        const std::vector<core::Amf> stored = storedChat();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].get("tabs").get(tab->getData().getId()).get("mask").toInt(), c.mask);
        // The next pass adds a tab with the same id, so this one has to leave the strip first.
        strip->removeChatTab(tab);
    }
}

TEST_F(TabSettingsPanelTest, TheButtonRowAndDeleting) {
    auto tab = addTab(2);
    // The last argument true leaves out the delete button, and the row is then laid out for two.
    auto kept = GUITabSettingsPanel::create(tab, 0, true);
    EXPECT_FALSE(kept->getDeleteButton());
    const auto& row = kept->getButtonRow();
    ASSERT_EQ(row->getChildCount(), 2);
    EXPECT_EQ(row->getChildAt(0), kept->getSaveButton());
    EXPECT_EQ(row->getChildAt(1), kept->getCancelButton());
    EXPECT_EQ(row->getWidth(), kept->getInnerWidth());
    // Centred: as much room on the left of the first button as on the right of the last.
    const int left = row->getChildAt(0)->getX();
    const int right = row->getWidth() - (row->getChildAt(1)->getX() + row->getChildAt(1)->getWidth());
    // An odd remainder cannot be halved in whole pixels: 7 splits into 3 and 4, hence the
    // tolerance of 1.
    EXPECT_LE(std::abs(left - right), 1);

    auto panel = GUITabSettingsPanel::create(tab, 0, false);
    ASSERT_TRUE(panel->getDeleteButton());
    EXPECT_EQ(panel->getButtonRow()->getChildCount(), 3);
    // The click deletes at once, with no question asked, and the stored tabs no longer list the
    // id.
    click(*panel, panel->getDeleteButton().get());
    flush();
    EXPECT_FALSE(strip->findTabById("chatTab#mine"));
    const std::vector<core::Amf> stored = storedChat();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_FALSE(stored[0].get("tabs").hasKey("chatTab#mine"));
    EXPECT_EQ(closedKinds(), std::vector<int>{Gui::kPopupChatA});
}

TEST_F(TabSettingsPanelTest, ATabRemovedWhileThePopupIsOpenIsLeftAlone) {
    auto tab = addTab(2);
    tab->openSettings(0, 0);
    auto panel = openPanel();
    ASSERT_TRUE(panel);
    // An unsaved tick, so that Save below has a change it could store.
    clickBox(*panel, boxTagged(panel->getChannelBoxes(), 4));
    // The strip loses the tab; the popup still holds it as its anchor.
    strip->removeChatTab(tab);
    // Drops whatever the removal itself sent, so that the check below sees just the two clicks.
    sent.clear();
    click(*panel, panel->getDeleteButton().get());
    click(*panel, panel->getSaveButton().get());
    flush();
    EXPECT_TRUE(storedChat().empty());
    // The tab object is still alive through this pointer, which lets the case see that the ticked
    // 4 never reached it.
    EXPECT_EQ(tab->getData().getMask(), 2);
    // The two clicks leave one close request between them, and the popup is gone after it.
    EXPECT_EQ(closedKinds(), std::vector<int>{Gui::kPopupChatA});
    EXPECT_FALSE(openPanel());
}

}  // namespace
}  // namespace qm::test
