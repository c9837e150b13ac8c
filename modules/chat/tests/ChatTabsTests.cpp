// The chat tabs: the kept messages and the unread count, the default sending channel, the stored
// form of the strip, generated ids and the settings popup under the gear.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui/GUISprite.h"
#include "modules/chat/ChatChannels.h"
#include "modules/chat/GUIChatChannelTab.h"
#include "modules/chat/tests/SocialFixture.h"
#include "protocol/events/WorldEvents.h"

namespace qm::test {
namespace {

// Drives the channel strip that belongs to the chat panel and reads the outcome in three places:
// the state of the tabs, the panel calls noted in callRecorder and the commands collected in sent.
// Tabs enter through the add helper or directly through addChatTab, and messages are then handed
// to a tab by the test itself. Which tab counts as shown is state of the panel, so setShownTabTag
// has to come before the messages it should affect. The choice of a sending channel reads the
// World tables and the player's data(), so both must be filled before a tab is added or the
// channels are updated.
class ChatTabsTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        // The strip is taken from the panel, not made here, because the tabs ask that same panel
        // which tag is shown. A missing strip fails the set-up, and gtest then skips the test
        // body.
        strip = chatPanel()->getChannelTabPanelWidget();
        ASSERT_TRUE(strip);
        strip->setTabWidth(200);
    }

    /// "chatChannels": the private channel 1 (bit 1), the location channel 3 hidden in settings
    /// (bit 2), trade 4 behind "checkTrade" (bit 4), 5 without a check (bit 8), the clan's 6
    /// behind "checkClan" (bit 16).
    void setChannels() {
        AmfLongMap<ChatChannel> channels;
        // The record's key and its channel number are separate: put(2, 3, 2, ...) files channel 3
        // under key 2 with bit 2. Tab masks are matched against the bit in field 2, not against
        // the channel number.
        auto put = [&channels](int id, int channel, int bit, bool hidden, const char* check) {
            PropertyBag& record = channels[id].m_fields;
            record.setInt(1, channel);
            record.setInt(2, bit);
            record[6] = hidden;
            record[7] = std::string(check);
        };
        put(1, 1, 1, false, "");
        put(2, 3, 2, true, "");
        put(3, 4, 4, false, "checkTrade");
        put(4, 5, 8, false, "");
        put(5, 6, 16, false, "checkClan");
        store(&World::setChatChannels, std::move(channels));
    }

    // The record is a local copy, so an id generated by the strip would be lost to the caller;
    // tests that need it call addChatTab with a record of their own. Unless told otherwise the tab
    // is permanent and counts unread messages.
    std::shared_ptr<GUIChatChannelTab> add(const std::string& id, const std::string& title, int mask,
                                           bool temporary = false, bool showUnread = true) {
        ChatTabData data(id, title, mask, {"log"}, {}, temporary, showUnread);
        return strip->addChatTab(data, false);
    }

    // An empty system text makes a player's line; a non-empty one such as "clan" makes a system
    // line, which does not raise the unread count.
    static std::shared_ptr<ChatMessage> message(int channel, const std::string& system = "",
                                                const std::string& text = "hi") {
        auto m = std::make_shared<ChatMessage>();
        m->setChannel(channel);
        m->setSystem(system);
        m->setMsg(text);
        return m;
    }

    std::shared_ptr<GUIChannelTabPanel> strip;
};

TEST_F(ChatTabsTest, TheHundredthMessageDropsTheOldestAndNoLongerCounts) {
    auto tab = add("chatTab#common", "Основной", 3);
    // No tab has the tag -5, since real tabs start at 0 and the plus tab has -1. The new tab is
    // therefore not the shown one and its messages count as unread.
    chatPanel()->setShownTabTag(-5);
    for (int i = 0; i < 99; ++i) tab->addMessage(message(3, "", std::to_string(i)));
    EXPECT_EQ(tab->getMessages().size(), 99u);
    EXPECT_EQ(tab->getUnreadCount(), 99);
    EXPECT_TRUE(tab->getUnreadBadge()->isVisible());
    EXPECT_EQ(tab->getUnreadLabel()->getStoredText(), "99");
    // Six more messages, "99" to "104", each push out one old message, "0" to "5". The size stays
    // 99 and "6" becomes the oldest.
    for (int i = 99; i < 105; ++i) tab->addMessage(message(3, "", std::to_string(i)));
    ASSERT_EQ(tab->getMessages().size(), 99u);
    EXPECT_EQ(tab->getMessages().front()->getMsg(), "6");
    // A message that pushes out another leaves the count alone, so the count cannot exceed the
    // number of kept messages.
    EXPECT_EQ(tab->getUnreadCount(), 99);

    // Shown: every line goes to the panel, the one that dropped the oldest with the flag.
    auto shown = add("chatTab#trade", "Торговый", 3);
    // The tag is switched before the first message, so all hundred go to the panel at once and
    // none is counted as unread.
    chatPanel()->setShownTabTag(shown->getTag());
    for (int i = 0; i < 100; ++i) shown->addMessage(message(3, "", "m" + std::to_string(i)));
    const std::vector<std::string> lines = calls("GUIChatPanel", "addMessageLine");
    ASSERT_EQ(lines.size(), 100u);
    // The recorded line is the text and the flag for a dropped message. "m0" to "m98" fill the 99
    // places, so "m99" is the first to push one out.
    EXPECT_EQ(lines[98], "m98,false");
    EXPECT_EQ(lines[99], "m99,true");
    EXPECT_EQ(shown->getUnreadCount(), 0);

    // Showing the tab again clears the count and hands every kept message over.
    callRecorder.clear();
    // The recorder was emptied just before, otherwise the hundred lines of the other tab would be
    // counted too. The first tab hands over the 99 messages it kept, not the 105 it received.
    tab->showMessages();
    EXPECT_EQ(tab->getUnreadCount(), 0);
    EXPECT_FALSE(tab->getUnreadBadge()->isVisible());
    EXPECT_EQ(calls("GUIChatPanel", "addMessageLine").size(), 99u);
}

TEST_F(ChatTabsTest, OnlyPlainMessagesOfAnotherTabRaiseTheUnreadCount) {
    struct Case {
        // Each row after the first changes one condition of the counting row, so a wrong result
        // points to that condition.
        const char* what;
        std::shared_ptr<ChatMessage> message;
        bool showUnread;
        bool shown;
        int unread;
    } cases[] = {
        {"a player's line", message(3), true, false, 1},
        {"a system line", message(3, "clan"), true, false, 0},
        {"a private line", message(1), true, false, 0},
        {"the tab counts nothing", message(3), false, false, 0},
        {"the shown tab", message(3), true, true, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The running number gives each case a tab id of its own, as the tabs of earlier cases
        // stay in the strip.
        auto tab = add("chatTab#t" + std::to_string(n++), "T", 3, false, c.showUnread);
        // The shown case uses the tab's own tag, which is known only once the tab has been added.
        chatPanel()->setShownTabTag(c.shown ? tab->getTag() : -5);
        tab->addMessage(c.message);
        EXPECT_EQ(tab->getUnreadCount(), c.unread);
        EXPECT_EQ(tab->getUnreadBadge()->isVisible(), c.unread > 0);
        // Clearing drops messages and count together. Of the five tabs just the shown one reaches
        // the panel, hence the single clearMessageLines call expected after the loop.
        tab->clearMessages();
        EXPECT_TRUE(tab->getMessages().empty());
        EXPECT_EQ(tab->getUnreadCount(), 0);
    }
    // Clearing the shown tab empties the panel's lines too.
    EXPECT_EQ(calls("GUIChatPanel", "clearMessageLines").size(), 1u);
}

TEST_F(ChatTabsTest, TheDefaultChannelIsTheFirstQualifyingChannelOfTheMask) {
    setChannels();
    // The least trade level is 12, so the cases at level 10 fail "checkTrade" and the one at
    // exactly 12 passes: the bound is inclusive.
    store(&World::setSettings, [] {
        Settings settings;
        settings.m_fields.setInt(27, 12);  // "tradeMinLevel"
        return settings;
    }());
    struct Case {
        const char* what;
        int mask;
        bool temporary;
        int level;
        bool inClan;
        // The expected channel, where 0 means that no record qualified.
        int channel;
    } cases[] = {
        {"no channel", 0, false, 10, false, 0},
        {"a temporary tab", 8, true, 10, false, 0},
        {"private and hidden records are skipped", 1 | 2, false, 10, false, 0},
        {"a failing check is skipped", 4 | 8, false, 10, false, 5},
        {"the check holds", 4 | 8, false, 12, false, 4},
        {"a bit outside the mask", 16, false, 10, false, 0},
        {"the clan channel in a clan", 16 | 1, false, 10, true, 6},
    };
    // Mask 4 | 8 shows the search: at level 10 the trade record fails its check and the next match
    // gives 5, at level 12 trade itself gives 4. Mask 16 without a clan gives 0, because the one
    // record with that bit fails "checkClan".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Level and clan are written in every pass, as data() keeps the values of the case before.
        data().m_level = c.level;
        // A clan id of 0 means no clan; 7 is just some other id.
        data().m_clan.setId(c.inClan ? 7 : 0);
        // The function needs a record and no tab, so these cases leave the strip untouched.
        const ChatTabData record("chatTab#x", "", c.mask, {}, {}, c.temporary, false);
        EXPECT_EQ(defaultChatChannel(record), c.channel);
    }

    // A tab takes its channel when added and again when the player's groups change.
    data().m_level = 10;
    data().m_clan.setId(0);
    // Mask 16 | 8 without a clan: the clan record fails, so the tab starts with channel 5.
    auto clanTab = add("chatTab#clan", "Клановый", 16 | 8);
    auto fightTab = add("team", "Текущий бой", 16 | 8, true);
    EXPECT_EQ(clanTab->getSendChannel(), 5);
    EXPECT_EQ(fightTab->getSendChannel(), 0);
    data().m_clan.setId(7);
    // Joining a clan makes 6 available, yet 5 stands under key 4 and 6 under key 5, so 5 is still
    // met first.
    strip->updateDefaultChannels();
    EXPECT_EQ(clanTab->getSendChannel(), 5);  // the first qualifying record of the table wins
    // With bit 8 gone from the mask the clan record is the one left, and the next update picks 6.
    clanTab->setData(ChatTabData("chatTab#clan", "Клановый", 16, {}, {}, false, true));
    strip->updateDefaultChannels();
    EXPECT_EQ(clanTab->getSendChannel(), 6);
    EXPECT_EQ(fightTab->getSendChannel(), 0);
}

TEST_F(ChatTabsTest, SavingStoresTheChatTabsWithTheirStripPositions) {
    // Strip positions are common 0, team 1, party 2 and the plus tab last. The temporary tab is
    // not stored but keeps its place in the numbering, which is why party is saved with order 2
    // and not 1.
    add("chatTab#common", "Основной", 3, false, false);
    add("team", "Текущий бой", 5, true);
    auto party = add("chatTab#party", "Групповой", 9);
    ChatTabData plus;
    strip->addChatTab(plus, true);
    // The record is replaced after the tab was added, so the saved title and "sysOff" list must
    // come from the current record.
    party->setData(ChatTabData("chatTab#party", "Наша группа", 9, {"log", "loot"}, {"x"}, false, true));

    strip->saveTabs();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "storeCustomData");
    EXPECT_EQ(sent[0].get("key").toString(), "chat");
    const core::Amf stored = storedValue(sent[0]);
    ASSERT_EQ(stored.members().size(), 1u);
    const core::Amf& tabs = stored.get("tabs");
    std::set<std::string> ids;
    // Collected into a set, so the comparison does not depend on the order of the stored members.
    for (const auto& member : tabs.members()) ids.insert(member.first);
    EXPECT_EQ(ids, (std::set<std::string>{"chatTab#common", "chatTab#party"}));

    const core::Amf& common = tabs.get("chatTab#common");
    std::set<std::string> keys;
    for (const auto& member : common.members()) keys.insert(member.first);
    EXPECT_EQ(keys, (std::set<std::string>{"id", "title", "mask", "sysOff", "showUnread", "order"}));
    EXPECT_EQ(common.get("id").toString(), "chatTab#common");
    EXPECT_EQ(common.get("title").toString(), "Основной");
    // The kind is checked beside the value because toInt alone would not show in which form the
    // mask was stored.
    EXPECT_EQ(common.get("mask").getKind(), core::AmfKind::Integer);
    EXPECT_EQ(common.get("mask").toInt(), 3);
    EXPECT_EQ(common.get("showUnread").getKind(), core::AmfKind::False);
    EXPECT_EQ(common.get("order").toInt(), 0);
    ASSERT_EQ(common.get("sysOff").size(), 1);
    EXPECT_EQ(common.get("sysOff").get(0).toString(), "log");

    const core::Amf& stored2 = tabs.get("chatTab#party");
    EXPECT_EQ(stored2.get("order").toInt(), 2);
    EXPECT_EQ(stored2.get("title").toString(), "Наша группа");
    EXPECT_EQ(stored2.get("showUnread").getKind(), core::AmfKind::True);
    ASSERT_EQ(stored2.get("sysOff").size(), 2);
    EXPECT_EQ(stored2.get("sysOff").get(1).toString(), "loot");
    // Saving shows the record's title on the tab.
    EXPECT_EQ(party->getTitleLabel()->getStoredText(), "Наша группа");
}

TEST_F(ChatTabsTest, TabsAddedWithoutIdInTheSameSecondGetDistinctIdsAndAreAllStored) {
    // A fixed clock gives the three records the same time-based id; the later ones are told apart
    // by the suffixes "#2" and "#3".
    setServerTime(1700000000.5);
    ChatTabData first("", "Первая", 3, {}, {}, false, false);
    ChatTabData second("", "Вторая", 3, {}, {}, false, false);
    ChatTabData third("", "Третья", 3, {}, {}, false, false);
    strip->addChatTab(first, false);
    strip->addChatTab(second, false);
    strip->addChatTab(third, false);
    EXPECT_EQ(first.getId(), "chatTab#1700000000.5");  // written into the caller's record
    EXPECT_EQ(second.getId(), "chatTab#1700000000.5#2");
    EXPECT_EQ(third.getId(), "chatTab#1700000000.5#3");
    EXPECT_EQ(strip->findTabById(second.getId())->getData().getTitle(), "Вторая");
    // A given id is kept as it comes.
    ChatTabData given("chatTab#1700000000.5", "Своя", 3, {}, {}, false, false);
    // This id equals the one generated for the first tab. The strip accepts the duplicate, and a
    // search by id returns the tab added earlier.
    strip->addChatTab(given, false);
    EXPECT_EQ(given.getId(), "chatTab#1700000000.5");
    EXPECT_EQ(strip->findTabById(given.getId())->getData().getTitle(), "Первая");

    strip->saveTabs();
    ASSERT_EQ(sent.size(), 1u);
    const core::Amf tabs = storedValue(sent[0]).get("tabs");
    EXPECT_EQ(tabs.get("chatTab#1700000000.5#2").get("title").toString(), "Вторая");
    EXPECT_EQ(tabs.get("chatTab#1700000000.5#3").get("title").toString(), "Третья");
    // Two tabs share this id and one key, so just its presence is checked and not whose title it
    // holds.
    EXPECT_TRUE(tabs.find("chatTab#1700000000.5"));
}

TEST_F(ChatTabsTest, TheGearOpensTheSettingsPopupAndASecondClickClosesIt) {
    auto tab = add("chatTab#common", "Основной", 3);
    auto other = add("chatTab#party", "Групповой", 9);
    // The gear goes with the highlight: the highlighted tab shows it and the other hides it.
    strip->highlightTab(tab, false);
    EXPECT_TRUE(tab->getGear()->isVisible());
    EXPECT_FALSE(tab->getPressedGear()->isVisible());
    EXPECT_FALSE(other->getGear()->isVisible());

    // Opening swaps the plain gear for the pressed one. The recorded call holds the tab's id
    // followed by the two arguments.
    tab->openSettings(0, 1);
    EXPECT_TRUE(tab->isSettingsShown());
    EXPECT_TRUE(tab->getPressedGear()->isVisible());
    EXPECT_FALSE(tab->getGear()->isVisible());
    EXPECT_EQ(calls("GUITabSettingsPanel", "create"), (std::vector<std::string>{"chatTab#common,0,1"}));

    // The same call works as a switch: while the settings are shown it closes them and brings the
    // plain gear back.
    tab->openSettings(0, 1);
    EXPECT_FALSE(tab->isSettingsShown());
    EXPECT_TRUE(tab->getGear()->isVisible());
    EXPECT_FALSE(tab->getPressedGear()->isVisible());

    // Another tab taking the gear clears the flag of the first.
    tab->openSettings(0, 0);
    // The settings were opened again just before, so the first tab loses a pressed gear here, and
    // neither of its gears may stay visible.
    strip->highlightTab(other, false);
    EXPECT_FALSE(tab->isSettingsShown());
    EXPECT_FALSE(tab->getGear()->isVisible());
    EXPECT_FALSE(tab->getPressedGear()->isVisible());

    // The fight's tab has no gear and no settings.
    auto fight = add("team", "Текущий бой", 5, true);
    EXPECT_FALSE(fight->getGear());
    ASSERT_TRUE(fight->getTitleLabel());
    // The openings above are already recorded, so the count before the call is the base for seeing
    // that the fight's tab adds none.
    const std::size_t made = calls("GUITabSettingsPanel", "create").size();
    fight->openSettings(0, 0);
    EXPECT_EQ(calls("GUITabSettingsPanel", "create").size(), made);
}

TEST_F(ChatTabsTest, TabsAreFoundByIdAndRemoved) {
    auto common = add("chatTab#common", "Основной", 3);
    auto party = add("chatTab#party", "Групповой", 9);
    ChatTabData plus;
    auto adder = strip->addChatTab(plus, true);
    EXPECT_EQ(common->getTag(), 0);
    EXPECT_EQ(party->getTag(), 1);
    EXPECT_EQ(adder->getTag(), -1);
    EXPECT_EQ(adder->getId(), -1);
    // The plus tab moves the counter on as well, though its own tag is -1: three tabs added, next
    // tag 3.
    EXPECT_EQ(strip->getNextTag(), 3);
    EXPECT_EQ(strip->findTabById("chatTab#party"), party);
    // Ids are compared with regard to case.
    EXPECT_FALSE(strip->findTabById("chatTab#Party"));
    strip->removeChatTab(party);
    EXPECT_FALSE(strip->findTabById("chatTab#party"));
    // The common tab and the plus tab remain, in their old order.
    EXPECT_EQ(strip->getTabs().size(), 2u);
    EXPECT_EQ(strip->getTabs().front(), common);
}

}  // namespace
}  // namespace qm::test
