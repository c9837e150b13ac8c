// Reply records of the account endpoint: field presence, the "users" map and the log dump.

#include <string>

#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "protocol/account/LoginRecords.h"

using namespace Varnok::Login;

namespace {

core::Amf user(int uid, const std::string& nick) {
    core::Amf u;
    u["uid"].setInt(uid);
    u["nick"].setString(nick);
    return u;
}

using Users = AmfLongMap<User>;

const Users& usersOf(const Event::ActionLogin& record) {
    return *record.m_fields.get<boost::optional<Users>>(Event::ActionLogin::kUsers);
}

}  // namespace

TEST(ActionLogin, UsersFromAnArrayAreKeyedByPosition) {
    core::Amf reply;
    reply["status"].setBool(true);
    for (int i = 0; i < 3; ++i) reply["users"].append(user(100 + i, "n" + std::to_string(i)));
    const auto record = readActionLogin(reply);
    const Users& users = usersOf(*record);
    ASSERT_EQ(users.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(users.at(i).m_fields.getInt(User::kUid), 100 + i);
        EXPECT_EQ(users.at(i).m_fields.getString(User::kNick), "n" + std::to_string(i));
    }
    EXPECT_TRUE(record->m_fields.getBool(Event::ActionLogin::kStatus));
    EXPECT_EQ(record->m_fields.count(Event::ActionLogin::kError), 0u);
}

TEST(ActionLogin, UsersFromAnObjectKeepOnlyIntegerNames) {
    core::Amf reply;
    reply["users"]["7"] = user(7, "seven");
    reply["users"]["x"] = user(1, "x");
    reply["users"]["-2"] = user(-2, "minus");
    reply["users"]["7a"] = user(8, "bad");
    const auto record = readActionLogin(reply);
    const Users& users = usersOf(*record);
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users.begin()->first, -2);
    EXPECT_EQ(users.rbegin()->first, 7);
    EXPECT_EQ(users.at(7).m_fields.getString(User::kNick), "seven");
}

TEST(ActionLogin, AbsentOrNullMembersLeaveTheirFieldsAbsent) {
    core::Amf reply;
    reply["error"].setKind(core::AmfKind::Null);
    reply["users"].setKind(core::AmfKind::Null);
    const auto record = readActionLogin(reply);
    EXPECT_TRUE(record->m_fields.empty());
    EXPECT_FALSE(record->m_fields.getBool(Event::ActionLogin::kStatus));

    core::Amf failed;
    failed["status"].setBool(false);
    failed["error"].setString("Неверный пароль");
    const auto denied = readActionLogin(failed);
    EXPECT_EQ(*denied->m_fields.get<boost::optional<std::string>>(Event::ActionLogin::kError),
              "Неверный пароль");
}

TEST(LoginUser, ClanOnlyWhenPresentAndNotNull) {
    core::Amf withClan = user(1, "a");
    withClan["clan"]["icon"].setString("i.png");
    withClan["clan"]["title"].setString("Стражи");
    const User a(withClan);
    ASSERT_EQ(a.m_fields.count(User::kClan), 1u);
    EXPECT_EQ(a.m_fields.get<Clan>(User::kClan).m_fields.getString(Clan::kTitle), "Стражи");

    core::Amf nullClan = user(2, "b");
    nullClan["clan"].setKind(core::AmfKind::Null);
    EXPECT_EQ(User(nullClan).m_fields.count(User::kClan), 0u);
}

TEST(ActionEnter, ReadsEveryFieldWithItsType) {
    core::Amf reply;
    reply["status"].setBool(true);
    reply["host"].setString("g.example");
    reply["port"].setInt(4433);
    reply["cid"].setString("15");  // text given where an int is stored
    reply["key"].setString("k");
    reply["init_time"].setDouble(1.5);
    reply["http"].setKind(core::AmfKind::Null);
    const auto record = readActionEnter(reply);
    EXPECT_TRUE(record->m_fields.getBool(Event::ActionEnter::kStatus));
    EXPECT_EQ(record->m_fields.getString(Event::ActionEnter::kHost), "g.example");
    EXPECT_EQ(record->m_fields.getInt(Event::ActionEnter::kPort), 4433);
    EXPECT_EQ(record->m_fields.getInt(Event::ActionEnter::kCid), 15);
    EXPECT_DOUBLE_EQ(record->m_fields.getDouble(Event::ActionEnter::kInitTime), 1.5);
    EXPECT_EQ(record->m_fields.count(Event::ActionEnter::kHttp), 0u);
    EXPECT_TRUE(record->m_cookieSet.empty());
}

TEST(MaskedReplyDump, HidesKeysTokensAndCookies) {
    core::Amf reply;
    reply["status"].setBool(true);
    reply["key"].setString("ENTRY-KEY-1");
    reply["mobileToken"].setString("TOKEN-2");
    reply["setCookie[account]"].setString("ACC-3");
    reply["setCookie[user]"].setString("USR-4");
    reply["host"].setString("visible.host");
    const std::string dump = maskedReplyDump(reply);
    for (const char* secret : {"ENTRY-KEY-1", "TOKEN-2", "ACC-3", "USR-4"})
        EXPECT_EQ(dump.find(secret), std::string::npos) << secret;
    EXPECT_NE(dump.find("visible.host"), std::string::npos);
    EXPECT_NE(dump.find("********"), std::string::npos);
    // The reply itself is untouched.
    EXPECT_EQ(reply.get("key").toString(), "ENTRY-KEY-1");
}
