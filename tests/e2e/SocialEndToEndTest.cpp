// The user menu and the chat tabs against the development server: another character's public
// record gives the menu's entries, ignoring it is stored and comes back with a new sign-in, the
// information entry asks for the full record, and the chat panel's tabs are stored and come back.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "game/script/ScriptClient.h"
#include "modules/chat/GUIChatChannelTab.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/UserMenuActions.h"
#include "modules/main_screen/MainGUI.h"
#include "records/UserRecords.h"
#include "tests/e2e/EndToEndFixture.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace social_e2e {
namespace {

constexpr const char* kNeighbour = "Сосед";
constexpr const char* kEmail = "social@example.org";
constexpr const char* kPassword = "secret-pass-9";

using Ids = std::set<int>;

class SocialEndToEnd : public EndToEnd {
protected:
    /// The second character, made with the account requests of the double; it never enters.
    void makeNeighbour() {
        PeerPlayer neighbour(server);
        ASSERT_TRUE(neighbour.signUp("neighbour@example.org", kNeighbour)) << neighbour.lastError().dump();
    }

    /// The public record of the nick through "getUserPubData" (bus 215 of its number).
    BaseUser publicRecord(const std::string& nick) {
        const int seq = ScriptClient::getUserPubData(nick);
        EXPECT_GT(seq, 0);
        BaseUser record;
        const bool arrived = framesUntil([&] {
            for (const auto& params : replies.of(BusEvent::kUserPubData))
                if (boost::any_cast<int>(params.at("seq")) == seq) {
                    EXPECT_TRUE(boost::any_cast<bool>(params.at("status")));
                    record = boost::any_cast<BaseUser>(params.at("user"));
                    return true;
                }
            return false;
        });
        EXPECT_TRUE(arrived) << testing::PrintToString(server.lines());
        return record;
    }
    /// The key the double logged for the accepted "storeCustomData" of that number; empty when none.
    std::string storedKey(int seq) const {
        const std::string head = "cmd storeCustomData seq " + std::to_string(seq) + " ok";
        for (const std::string& line : server.lines()) {
            const std::size_t key = line.find(" key ");
            if (line.rfind(head, 0) == 0 && key != std::string::npos) return line.substr(key + 5);
        }
        return std::string();
    }
    static Ids entries(const BaseUser& user) {
        Ids out;
        for (const auto& entry : UserMenuActions::buildEntries(user, nullptr)) out.insert(entry.first);
        return out;
    }

    /// Signs in again after a restart of the world, as a returning player.
    void signInAgain() { EndToEnd::signInAgain(kEmail, kPassword, World::getInstance()->getUserVO()->getId()); }

    BusRecorder replies{{BusEvent::kUserPubData, BusEvent::kLogRecord}};
};

TEST_F(SocialEndToEnd, TheMenuFollowsPublicRecordsIgnoringPersistsAndTabsComeBack) {
    makeNeighbour();
    if (HasFatalFailure()) return;
    enterAsNewPlayer(kEmail, kPassword, "Сельчанин");
    if (HasFatalFailure()) return;
    UserVO* user = World::getInstance()->getUserVO();

    // 1. The neighbour's public record and the player's own.
    BaseUser neighbour = publicRecord(kNeighbour);
    ASSERT_EQ(neighbour.m_fields.getString(2), kNeighbour);
    EXPECT_EQ(entries(neighbour), (Ids{121, 122, 124, 125, 126, 152, 153}));
    EXPECT_EQ(entries(publicRecord(user->getNick())), (Ids{124, 128}));

    // 2. Ignoring: the whole list is stored, and the menu now offers to stop.
    int seq = getNextCommandSeq();
    UserMenuActions::runAction(153, neighbour);
    EXPECT_TRUE(answered("storeCustomData", seq, true)) << testing::PrintToString(server.lines());
    EXPECT_EQ(storedKey(seq), "ignoreList");
    auto menu = UserMenuActions::buildEntries(neighbour, nullptr);
    EXPECT_FALSE(menu.count(153));
    ASSERT_TRUE(menu.count(154));
    EXPECT_EQ(menu.at(154).color.r, 0);
    EXPECT_EQ(menu.at(154).color.g, 56);
    EXPECT_EQ(menu.at(154).color.b, 0);

    // 5 (before the new sign-in). The chat panel's strip: the common and party tabs and one
    // added without id, stored under "chat".
    auto panel = World::getInstance()->getMainGUI()->getChatPanel();
    ASSERT_TRUE(panel);
    GUIChannelTabPanel& strip = panel->getChannelTabPanel();
    // The panel built a new player's default tabs on entering; the test's tabs stand alone.
    strip.clearTabs();
    strip.setTabWidth(160);
    ChatTabData common("chatTab#common", "Основной", 1, {"log"}, {}, false, false);
    ChatTabData party("chatTab#party", "Групповой", 3, {"log"}, {}, false, true);
    ChatTabData mine("", "Моя", 2, {}, {}, false, true);
    const std::size_t before = strip.getTabs().size();
    strip.addChatTab(common, false);
    strip.addChatTab(party, false);
    strip.addChatTab(mine, false);
    ASSERT_EQ(mine.getId().rfind("chatTab#", 0), 0u);
    seq = getNextCommandSeq();
    strip.saveTabs();
    EXPECT_TRUE(answered("storeCustomData", seq, true));
    EXPECT_EQ(storedKey(seq), "chat");

    // 3. A new sign-in: the ignore list and the tabs come back from the double's custom data.
    signInAgain();
    if (HasFatalFailure()) return;
    user = World::getInstance()->getUserVO();
    EXPECT_TRUE(user->isIgnored(kNeighbour));
    neighbour = publicRecord(kNeighbour);
    menu = UserMenuActions::buildEntries(neighbour, nullptr);
    EXPECT_TRUE(menu.count(154));
    EXPECT_FALSE(menu.count(153));
    const core::Amf& tabs = user->getChatSettings().get("tabs");
    std::set<std::string> ids;
    for (const auto& member : tabs.members()) ids.insert(member.first);
    EXPECT_EQ(ids, (std::set<std::string>{"chatTab#common", "chatTab#party", mine.getId()}));
    EXPECT_EQ(tabs.get("chatTab#common").get("order").toInt(), static_cast<int>(before));
    EXPECT_EQ(tabs.get("chatTab#party").get("order").toInt(), static_cast<int>(before) + 1);
    EXPECT_EQ(tabs.get(mine.getId()).get("order").toInt(), static_cast<int>(before) + 2);
    EXPECT_EQ(tabs.get(mine.getId()).get("title").toString(), "Моя");
    EXPECT_EQ(tabs.get("chatTab#party").get("mask").toInt(), 3);

    // 4. Information: the full record is asked for with the nick and the double serves it.
    seq = getNextCommandSeq();
    UserMenuActions::runAction(124, neighbour);
    EXPECT_TRUE(answered("getUserFullPubData", seq, true)) << testing::PrintToString(server.lines());
    bool logged = false;
    for (const auto& record : replies.records("<< CMD: getUserFullPubData"))
        logged = logged || record->getMessage().find(kNeighbour) != std::string::npos;
    EXPECT_TRUE(logged);

    // 6. Nothing else was refused, and no alert was shown.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    for (const std::string& line : server.lines()) {
        EXPECT_EQ(line.find("fault"), std::string::npos) << line;
        if (line.rfind("cmd ", 0) == 0 && line.find(" error") != std::string::npos)
            EXPECT_EQ(line.rfind("cmd getUserFullPubData ", 0), 0u) << line;
    }
}

}  // namespace
}  // namespace social_e2e
}  // namespace qm::test
