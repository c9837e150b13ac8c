// Costs of the chat tabs and the user menu: 10,000 chat messages routed into 10 tabs (the routing
// and each tab's intake), the user menu's entries built 10,000 times over a full player model,
// and the strip of 10 tabs stored. Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "data/SettingsRecords.h"
#include "engine/bench/BenchGLWindow.h"
#include "game/sender/CommandSender.h"
#include "modules/chat/GUIChatChannelTab.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/chat/UserMenuActions.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "protocol/events/WorldEvents.h"
#include "records/AmfContainers.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
// Also the number of channels: channel i + 1 gets the bit 1 << i, so messages must use channels 1
// to kTabs.
constexpr int kTabs = 10;
constexpr int kMessages = 10000;

// Level and kind are the same for every user, so the records differ only by nick and by the leader
// flag.
core::Amf userRecord(const std::string& nick, bool leader = false) {
    core::Amf record(core::AmfKind::Array);
    record["nick"] = nick;
    record["level"] = 10;
    record["kind"] = 1;
    record["leader"] = leader;
    return record;
}

/// Ten channels (bits 1 .. 512) and a strip of ten tabs of two channels each.
std::shared_ptr<GUIChatPanel> makeStrip() {
    AmfLongMap<ChatChannel> channels;
    for (int i = 0; i < kTabs; ++i) {
        channels[i + 1].m_fields.setInt(1, i + 1);
        channels[i + 1].m_fields.setInt(2, 1 << i);
    }
    // The channels stay in World after the strip is gone; the `after` hook in main empties them.
    World::getInstance()->setChatChannels(std::move(channels));
    auto panel = std::make_shared<GUIChatPanel>();
    panel->init();
    GUIChannelTabPanel& strip = panel->getChannelTabPanel();
    strip.setTabWidth(160);
    for (int i = 0; i < kTabs; ++i) {
        // Tab i takes its own bit and the next one, wrapping at the end: tab 0 has 1 | 2 = 3 and
        // tab 9 has 512 | 1 = 513. Every channel bit is therefore in the masks of exactly two
        // tabs.
        ChatTabData data("chatTab#" + std::to_string(i), "Вкладка " + std::to_string(i),
                         (1 << i) | (1 << ((i + 1) % kTabs)), {"log", "loot"}, {}, false, true);
        strip.addChatTab(data, false);
    }
    // Registering the panel lets code that goes through the main GUI find it. Each benchmark takes
    // it out again with setChatPanel(nullptr).
    World::getInstance()->getMainGUI()->setChatPanel(panel);
    return panel;
}

// The messages are built once, before the timed loop, so string and object creation do not count.
// Only dispatching is measured.
void BM_RouteMessagesToTabs(benchmark::State& state) {
    auto panel = makeStrip();
    std::vector<std::shared_ptr<ChatMessage>> messages;
    for (int i = 0; i < kMessages; ++i) {
        auto message = std::make_shared<ChatMessage>();
        // Messages go round the channels: message 0 uses channel 1, message 9 channel 10 and
        // message 10 channel 1 again.
        message->setChannel(1 + i % kTabs);
        message->setMsg("строка " + std::to_string(i));
        // Indexes 0, 7, 14 and so on carry the key "loot", which is 1,429 of the 10,000 messages;
        // the others have an empty key.
        message->setSystem(i % 7 == 0 ? "loot" : "");
        messages.push_back(message);
    }
    ChatVO& chat = World::getInstance()->getUserVO()->getChat();
    for (auto _ : state) {
        // The same message objects are dispatched in each iteration and the tabs are not emptied
        // in between, so later iterations start with history already in the tabs.
        for (const auto& message : messages) chat.dispatchMessage(message);
        benchmark::DoNotOptimize(panel->getChannelTabPanel().getTabs().front()->getMessages().size());
    }
    state.counters["messages_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kMessages, benchmark::Counter::kIsRate);
    World::getInstance()->getMainGUI()->setChatPanel(nullptr);
}
BENCHMARK(BM_RouteMessagesToTabs)->Unit(benchmark::kMillisecond);

// Fills the player's live model, not a copy, so the end of the function must undo it before
// another benchmark runs.
void BM_BuildUserMenuEntries(benchmark::State& state) {
    UserVO* user = World::getInstance()->getUserVO();
    UserVO::Data& d = user->getData();
    d.name = "Я";
    d.m_level = 20;
    d.m_kind = 1;
    std::vector<BaseUser> party;
    std::vector<BaseUser> raid;
    // Member 0 is the player and the leader, followed by p1 to p5. The raid below is built the
    // same way, with r1 to r19.
    for (int i = 0; i < 6; ++i)
        party.push_back(BaseUser(userRecord(i == 0 ? "Я" : "p" + std::to_string(i), i == 0)));
    for (int i = 0; i < 20; ++i)
        raid.push_back(BaseUser(userRecord(i == 0 ? "Я" : "r" + std::to_string(i), i == 0)));
    d.m_party.setId("p1");
    d.m_party.setTplId(3);
    d.m_party.setMembers(party);
    d.m_heroRaid.setId("r1");
    d.m_heroRaid.setMembers(raid);
    d.m_clan.setId(9);
    for (int i = 0; i < 50; ++i) d.m_clan.addMember(BaseUser(userRecord("c" + std::to_string(i), i == 0)));
    // The player joins the clan as a plain member, since c0 is its leader, which makes 51 members.
    d.m_clan.addMember(BaseUser(userRecord("Я")));
    for (int i = 0; i < 19; ++i) d.m_friends.push_back(BaseUser(userRecord("f" + std::to_string(i))));
    for (int i = 0; i < 100; ++i) d.m_ignoreList["i" + std::to_string(i)] = true;
    AmfLongMap<PartyTpl> tpls;
    // Key 3 has to match the template id given to the party above.
    tpls[3].m_fields.setInt(2, 6);
    tpls[3].m_fields[5] = true;
    World::getInstance()->setPartyTpls(std::move(tpls));
    auto panel = makeStrip();
    auto nearby = std::make_shared<GUIChatUsersList>();
    for (int i = 0; i < 200; ++i) nearby->addUser(BaseUser(userRecord("n" + std::to_string(i))));
    panel->setUsersList(0, nearby);
    std::vector<BaseUser> targets;
    // Each nick comes from a different group: nearby, party, raid, clan, friends and ignore list,
    // with the player last. Renaming or shrinking a group above can turn its target into a
    // stranger.
    for (const char* nick : {"n150", "p3", "r7", "c20", "f5", "i50", "Я"})
        targets.push_back(BaseUser(userRecord(nick)));
    std::size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            benchmark::DoNotOptimize(UserMenuActions::buildEntries(targets[next], nullptr).size());
            // `next` lives outside the timed loop, so the rotation goes on across iterations:
            // 10,000 is 7 * 1,428 + 4, so the second iteration starts at target 4.
            next = (next + 1) % targets.size();
        }
    }
    state.counters["menus_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate);
    World::getInstance()->getMainGUI()->setChatPanel(nullptr);
    World::getInstance()->setPartyTpls(AmfLongMap<PartyTpl>());
    user->reset("init");
}
BENCHMARK(BM_BuildUserMenuEntries)->Unit(benchmark::kMillisecond);

void BM_SaveTenTabs(benchmark::State& state) {
    auto panel = makeStrip();
    for (auto _ : state) panel->getChannelTabPanel().saveTabs();
    // Counts whole strips, so one save here covers all ten tabs.
    state.counters["saves_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    World::getInstance()->getMainGUI()->setChatPanel(nullptr);
}
BENCHMARK(BM_SaveTenTabs)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.screen = qm::bench::Screen::kMain;
    // Commands sent during the run end in this sink, which ignores them and returns 1.
    run.setUp = [](MainGUI&) { CommandSender::setSendSink([](const core::Amf&, bool) { return 1; }); };
    run.after = [] {
        CommandSender::setSendSink(nullptr);
        World::getInstance()->setChatChannels(AmfLongMap<ChatChannel>());
    };
    return qm::bench::runModuleBenchmarks(argc, argv, "social bench", kWidth, kHeight, run);
}
