// Who hears a chat line and which channels a character may write on, decided by the double from
// the channel facts and the characters online.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver::test {
namespace {

/// The characters signed in: uid 1 is the sender (in location 1); `away` holds characters that
/// exist but are not online.
class Online : public PlayerDirectory {
public:
    // Searches `away` alone and by exact spelling, so a nick held by someone in `players` gives
    // null here. The pointer leads into the map and stays good only while that entry exists.
    const Character* findByNick(const std::string& nick) const override {
        const auto it = away.find(nick);
        return it == away.end() ? nullptr : &it->second;
    }
    bool isOnline(int uid) const override {
        for (const OnlinePlayer& p : players)
            if (p.uid == uid) return true;
        return false;
    }
    std::vector<OnlinePlayer> onlinePlayers() const override { return players; }
    std::vector<OnlinePlayer> players;
    std::map<std::string, Character> away;
};

// The name must be one the channel facts hold, because the lookup's result is dereferenced at
// once.
int channel(const char* name) { return devcontent::chatChannelFacts(std::string_view(name))->channel; }

// The nicks go in exactly as given, and `to` is an array even when empty, so a case without
// recipients still sends the key.
core::Amf chatLine(int channelNumber, const std::vector<std::string>& to) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = "sendChatMessage";
    msg["msg"] = "тайна";
    msg["channel"] = channelNumber;
    core::Amf list(core::AmfKind::Array);
    for (const std::string& nick : to) list.append(core::Amf(nick));
    msg["to"] = list;
    return msg;
}

TEST(ChatRooms, TheChannelDecidesWhoHearsTheLine) {
    Online online;
    // Uid, nick, location. Only uid 2 shares the sender's location 1, so an area line must reach 2
    // and miss 3 and 4.
    online.players = {{1, "Я", 1}, {2, "Сосед", 1}, {3, "Дальний", 2}, {4, "Bob", 3}};
    // Known but not in `players`, while "Никто" is in neither place; that difference decides which
    // of the two texts below is expected.
    online.away["Спящий"].nick = "Спящий";
    const std::string nobody = "Персонаж «Никто» не найден. Сообщение не доставлено.";
    const std::string asleep = "Персонаж «Спящий» сейчас не в игре. Сообщение не доставлено.";
    struct Case {
        const char* what;
        const char* channelName;
        std::vector<std::string> to;
        int level;
        std::string error;           // empty: accepted
        // For a refused case this stays empty and is still checked.
        std::vector<int> hearers;    // uids besides the sender, in uid order
        bool echoed = true;          // the sender's own copy comes back
        std::vector<std::string> unheard{};  // the system lines the sender gets, in order
    };
    // The `to` lists hold what a player might type, not the stored nick: "bob" and a "Bob" with a
    // Cyrillic letter in the middle must both find uid 4. A line to oneself has no hearers and yet
    // is echoed, unlike a line whose recipients all fail.
    const Case cases[] = {
        {"the location hears area", "area", {}, 1, "", {2}},
        {"a mention follows the channel", "area", {"Bob"}, 1, "", {2}},
        {"trade reaches everybody online", "trade", {}, 1, "", {2, 3, 4}},
        {"a private line reaches its recipient only", "user", {"bob"}, 1, "", {4}},
        {"a nick that reads like the recipient's names it", "user", {"B\u043Eb"}, 1, "", {4}},
        {"so does one with a mark over no letter", "user", {"Сосед\u0345"}, 1, "", {2}},
        {"the part before a colon is the nick", "user", {"Дальний:42"}, 1, "", {3}},
        {"a nick nobody holds is named to the sender", "user", {"Никто"}, 1, "", {}, false, {nobody}},
        {"so is a character not online", "user", {"Спящий"}, 1, "", {}, false, {asleep}},
        {"the heard line comes back beside the unheard nicks", "user", {"Спящий", "bob", "Никто"}, 1, "", {4}, true,
         {asleep, nobody}},
        {"a line to oneself comes back", "user", {"я"}, 1, "", {}},
        {"private without recipients", "user", {}, 1, "Неверные адресаты", {}},
        {"party search below its level", "partySearch", {}, 1, "Неверный канал чата", {}},
        {"party search at its level", "partySearch", {}, devcontent::kPartyMinLevel, "", {2, 3, 4}},
        {"no party to write to", "party", {}, 10, "Неверный канал чата", {}},
        {"no clan to write to", "clan", {}, 10, "Неверный канал чата", {}},
        {"the fight team is not the double's", "fightTeam", {}, 10, "Неверный канал чата", {}},
        {"nor are the mentors", "mentors", {}, 10, "Неверный канал чата", {}},
    };
    double now = 1.7e9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new sender for each case keeps its level and any state the command leaves on it out of
        // the next one. Uid, nick and location repeat the first entry of `players`.
        Character sender;
        sender.uid = 1;
        sender.nick = "Я";
        sender.areaId = 1;
        sender.level = c.level;
        const core::Amf msg = chatLine(channel(c.channelName), c.to);
        now += 10;  // each line past the last one's flood window
        CommandCall call = test::commandCall(sender, msg, now, test::CallParts().with(&online));
        (*gameCommandTable().find("sendChatMessage"))(call);
        keepUnstoredCall(call);
        EXPECT_EQ(call.ok, c.error.empty());
        EXPECT_EQ(call.error, c.error);
        std::vector<int> hearers;
        for (const auto& [uid, event] : call.othersEvents) {
            hearers.push_back(uid);
            EXPECT_EQ(event.get("msg").toString(), "тайна");
            EXPECT_EQ(event.get("from").toString(), "Я");
            EXPECT_EQ(event.get("channel").toInt(), channel(c.channelName));
            // Each hearer gets the full recipient list, including nicks that could not be reached:
            // in the mixed case uid 4 sees three.
            EXPECT_EQ(event.get("to").size(), static_cast<int>(c.to.size()));
        }
        // Comparing vectors also catches a wrong order or a uid that hears the line twice.
        EXPECT_EQ(hearers, c.hearers);
        // Refused cases leave only after the hearers are compared, which proves that a refused
        // line reached nobody.
        if (!c.error.empty()) continue;
        // The sender's own copy comes back when someone can hear it, then a system line of the
        // private channel for each recipient who cannot.
        ASSERT_EQ(call.events.size(), (c.echoed ? 1u : 0u) + c.unheard.size());
        // Index of the next event to read. The size asserted above keeps it in range: the mixed
        // case has 1 + 2 = 3 events, the echo at 0 and the system lines at 1 and 2.
        std::size_t at = 0;
        if (c.echoed) {
            EXPECT_EQ(call.events[0].get("msg").toString(), "тайна");
            // An empty `system` tells the player's own line from the notices, which carry
            // "SYSTEM".
            EXPECT_TRUE(call.events[0].get("system").toString().empty());
            at = 1;
        }
        for (const std::string& text : c.unheard) {
            const core::Amf& line = call.events[at++];
            EXPECT_EQ(line.get("evt").toString(), "chatMessage");
            EXPECT_EQ(line.get("msg").toString(), text);
            EXPECT_EQ(line.get("system").toString(), "SYSTEM");
            EXPECT_EQ(line.get("channel").toInt(), channel("user"));
            EXPECT_TRUE(line.get("from").toString().empty());
        }
        // The mixed case gives "heard by 1, unheard 2"; with nobody unheard the second part is
        // left out, as in "heard by 3" for trade.
        EXPECT_EQ(call.note, "heard by " + std::to_string(c.hearers.size()) +
                                 (c.unheard.empty() ? "" : ", unheard " + std::to_string(c.unheard.size())));
        // The note may carry counts but never the text of the line.
        EXPECT_EQ(call.note.find("тайна"), std::string::npos);
    }
}

TEST(ChatRooms, ChannelFactsAreDistinctAndThePrivateChannelIsOne) {
    std::map<int, const char*> bits;
    std::map<int, const char*> numbers;
    for (const devcontent::ChatChannelFacts& facts : devcontent::kChatChannelFacts) {
        // `emplace` reports false when the key is already there, so a repeated bit or number fails
        // under the name of the later channel.
        EXPECT_TRUE(bits.emplace(facts.bit, facts.name).second) << facts.name;
        EXPECT_TRUE(numbers.emplace(facts.channel, facts.name).second) << facts.name;
        // Subtracting one and masking clears the lowest set bit, so a single bit leaves zero: 4 &
        // 3 is 0, but 6 & 5 is 4.
        EXPECT_EQ(facts.bit & (facts.bit - 1), 0) << facts.name << ": one bit";
    }
    // The other test takes its numbers from the same facts and would follow a change unnoticed;
    // this line pins the value itself.
    EXPECT_EQ(channel("user"), 1);
}

}  // namespace
}  // namespace qm::devserver::test
