// Costs of the chat panel on the main screen: 10,000 lines arriving into the shown tab, 100 a
// frame ("frame ms", the time of one such frame with its widget update; "lines kept", the message
// lines the panel holds afterwards), and switching between 10 tabs of 99 rich lines each ("ms" a
// switch); the nearby list under arrivals ("chatUsers" of 1,000 players, then a "chatUsersDiff" of
// 100 arrivals and 100 departures every frame for 10 s of 60 frames: "frame ms", "rows made" a
// frame); one rich line into a full shown tab, added by the tab or arriving on the bus ("us" a
// line with its frame); one rich line into a message list of 99, 1,000 or 5,000 lines ("us" a line
// with its frame); the friends' count line rewritten over 10,000 friends ("ms" a rewrite). Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with
// LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/bench/BenchGLWindow.h"
#include "engine/gl/CCGLState.h"
#include "game/account/CrossShard.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/chat/ChatTabData.h"
#include "modules/chat/GUIChatChannelTab.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "protocol/events/WorldEvents.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kAreaChannel = 2;

/// A main screen in the world state with its chat panel open.
std::shared_ptr<MainGUI> mainScreen() {
    auto gui = MainGUI::create();
    World::getInstance()->setMainGUI(gui);
    gui->setState(MainGUI::kStateLoading);
    gui->setState(MainGUI::kStateWorld);
    if (auto panel = gui->getChatPanel()) panel->setOpen(true);
    return gui;
}

void tearDown(const std::shared_ptr<MainGUI>& gui) {
    gui->setState(MainGUI::kStateTornDown);
    World::getInstance()->setMainGUI(nullptr);
}

/// A line of the location; rich ones carry a mention, a coloured part and a long text that wraps.
std::shared_ptr<ChatMessage> line(int i, bool rich) {
    auto m = std::make_shared<ChatMessage>();
    m->setChannel(kAreaChannel);
    m->setFrom("Путник" + std::to_string(i % 17));
    m->setMsgTime(1700000000 + i);
    if (rich) {
        AmfLongMap<std::string> to;
        to[1] = "Соседка";
        to[2] = "Гость" + std::to_string(i % 5);
        m->setTo(to);
        m->setMsg("{sys Внимание, 0xB10000} строка " + std::to_string(i) +
                  ": у ворот гавани снова видели волков, кто со мной на охоту до заката?");
    } else {
        m->setMsg("строка " + std::to_string(i));
    }
    return m;
}

std::shared_ptr<GUIChatChannelTab> addTab(GUIChatPanel& panel, int n) {
    const std::string id = "chatTab#bench" + std::to_string(n);
    ChatTabData data(id, "Вкладка " + std::to_string(n), 1 << (kAreaChannel - 1), {}, {}, false, false);
    return panel.getChannelTabPanel().addChatTab(data, false);
}

void show(GUIChatPanel& panel, const std::shared_ptr<GUIChatChannelTab>& tab) {
    panel.getChannelTabPanel().selectTab(tab);
    panel.showTab(tab);
}

void BM_TenThousandLinesIntoTheShownTab(benchmark::State& state) {
    auto gui = mainScreen();
    auto panel = gui->getChatPanel();
    if (!panel) {
        state.SkipWithError("no chat panel");
        return;
    }
    auto tab = addTab(*panel, 0);
    show(*panel, tab);
    double frameSeconds = 0;
    long long frames = 0;
    for (auto _ : state) {
        tab->clearMessages();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 10000; i += 100) {
            const auto frameStart = std::chrono::steady_clock::now();
            for (int k = i; k < i + 100; ++k) tab->addMessage(line(k, false));
            gui->updateTree(1.f / 60);
            frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
            ++frames;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["frame ms"] = frames ? frameSeconds * 1000.0 / frames : 0.0;
    state.counters["lines kept"] = panel->getMessageList()->getItemCount();
    tearDown(gui);
}
BENCHMARK(BM_TenThousandLinesIntoTheShownTab)->UseManualTime()->Unit(benchmark::kMillisecond);

/// One rich line into the shown tab that already holds its 99 lines (the oldest line goes),
/// with the frame that follows: added by the tab itself (range 0) or arriving as a chat event on
/// the bus, routed to the tabs by the chat model (range 1); range 2 is the frame without a line.
/// The frame updates the screen and draws the open panel.
void BM_OneLineIntoAFullShownTab(benchmark::State& state) {
    auto gui = mainScreen();
    auto panel = gui->getChatPanel();
    if (!panel) {
        state.SkipWithError("no chat panel");
        return;
    }
    // What the start posted is delivered first, as the client's first frames do.
    Model::getInstance()->flush();
    panel->setOpen(true);
    gui->updateTree(1.f / 60);
    // The location channel, so that the chat model routes its lines to the tab.
    AmfLongMap<ChatChannel> channels;
    channels[1].m_fields.setInt(1, kAreaChannel);
    channels[1].m_fields.setInt(2, 1 << (kAreaChannel - 1));
    World::getInstance()->setChatChannels(std::move(channels));
    auto tab = addTab(*panel, 0);
    show(*panel, tab);
    for (int i = 0; i < 99; ++i) tab->addMessage(line(i, true));
    gui->updateTree(1.f / 60);
    const bool onTheBus = state.range(0) == 1;
    const bool noLine = state.range(0) == 2;
    int next = 99;
    for (auto _ : state) {
        if (!noLine) {
            auto message = line(next++, true);
            if (onTheBus) {
                Model::getInstance()->post(BusEvent::kChatMessage, {{"chatMessage", message}});
                Model::getInstance()->flush();
            } else {
                tab->addMessage(message);
            }
        }
        gui->updateTree(1.f / 60);
        panel->visit();
        glFinish();
    }
    // The newest line on screen is the last one sent: each line did reach the tab.
    const auto newest = tab->getMessages().empty() ? nullptr : tab->getMessages().back();
    state.counters["lines kept"] = panel->getMessageList()->getItemCount();
    int drawn = 0;
    for (int i = 0; i < panel->getMessageList()->getItemCount(); ++i)
        drawn += panel->getMessageList()->getItemAt(i)->isHidden() ? 0 : 1;
    state.counters["lines drawn"] = drawn;
    state.counters["routed"] = newest && newest->getMsgTime() == 1700000000 + next - 1 ? 1 : 0;
    World::getInstance()->setChatChannels({});
    tearDown(gui);
}
BENCHMARK(BM_OneLineIntoAFullShownTab)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

/// One rich line added to the panel's message list while it holds range(0) lines, the oldest
/// dropped, as a full tab's arrival does, with the frame that follows ("us" a line): what a line
/// costs must not grow with the lines held. The list is filled through the same call.
void BM_OneLineIntoAListHolding(benchmark::State& state) {
    auto gui = mainScreen();
    auto panel = gui->getChatPanel();
    if (!panel) {
        state.SkipWithError("no chat panel");
        return;
    }
    Model::getInstance()->flush();
    auto tab = addTab(*panel, 0);
    show(*panel, tab);
    const int held = static_cast<int>(state.range(0));
    for (int i = 0; i < held; ++i) panel->addMessageLine(line(i, true), false);
    gui->updateTree(1.f / 60);
    panel->visit();
    int next = held;
    for (auto _ : state) {
        panel->addMessageLine(line(next++, true), true);
        gui->updateTree(1.f / 60);
        panel->visit();
    }
    glFinish();
    state.counters["lines kept"] = panel->getMessageList()->getItemCount();
    state.counters["stuck"] = panel->getMessageList()->isStuck() ? 1 : 0;
    tearDown(gui);
}
BENCHMARK(BM_OneLineIntoAListHolding)->Arg(99)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_SwitchingTenTabsOfRichLines(benchmark::State& state) {
    auto gui = mainScreen();
    auto panel = gui->getChatPanel();
    if (!panel) {
        state.SkipWithError("no chat panel");
        return;
    }
    std::vector<std::shared_ptr<GUIChatChannelTab>> tabs;
    for (int n = 0; n < 10; ++n) {
        tabs.push_back(addTab(*panel, n));
        for (int i = 0; i < 99; ++i) tabs.back()->addMessage(line(n * 100 + i, true));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        show(*panel, tabs[next]);
        gui->updateTree(1.f / 60);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        next = (next + 1) % tabs.size();
    }
    state.counters["lines shown"] = panel->getMessageList()->getItemCount();
    tearDown(gui);
}
BENCHMARK(BM_SwitchingTenTabsOfRichLines)->UseManualTime()->Unit(benchmark::kMillisecond);

BaseUser player(int id, int level) {
    BaseUser u;
    u.m_fields.setInt(0, id);
    u.m_fields[2] = "Игрок" + std::to_string(id);
    u.m_fields.setInt(4, level);
    u.m_fields[16] = true;
    return u;
}

void BM_NearbyListUnderArrivals(benchmark::State& state) {
    auto gui = mainScreen();
    auto panel = gui->getChatPanel();
    auto nearby = panel ? panel->findUsersList(GUIChatUsersList::kKindNearby) : nullptr;
    if (!nearby) {
        state.SkipWithError("no nearby list");
        return;
    }
    nearby->setVisible(true);
    double frameSeconds = 0;
    long long frames = 0, rowsMade = 0;
    for (auto _ : state) {
        AmfLongMap<BaseUser> all;
        for (int id = 1; id <= 1000; ++id) all[id] = player(id, id % 60);
        nearby->onEvent(BusEvent::kChatUsers, nullptr, {{"users", all}});
        std::set<const cocos2d::CCNode*> seen;
        const auto start = std::chrono::steady_clock::now();
        int next = 1001;
        for (int frame = 0; frame < 600; ++frame) {
            AmfLongMap<BaseUser> in;
            AmfLongMap<int> out;
            for (int k = 0; k < 100; ++k, ++next) in[next] = player(next, next % 60);
            for (int k = 0; k < 100; ++k) {
                const int gone = next - 1100 + k;  // the earliest arrivals still held leave
                out[gone] = gone;
            }
            const auto frameStart = std::chrono::steady_clock::now();
            nearby->onEvent(BusEvent::kChatUsersDiff, nullptr, {{"usersIn", in}, {"usersOut", out}});
            gui->updateTree(1.f / 60);
            frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
            ++frames;
            for (const auto& row : nearby->getListPanel()->getContent()->getChildren())
                if (seen.insert(row.get()).second) ++rowsMade;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["frame ms"] = frames ? frameSeconds * 1000.0 / frames : 0.0;
    state.counters["rows made"] = frames ? static_cast<double>(rowsMade) / frames : 0.0;
    state.counters["players"] = static_cast<double>(nearby->getUsers().size());
    tearDown(gui);
}
BENCHMARK(BM_NearbyListUnderArrivals)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CountLineOfTenThousandFriends(benchmark::State& state) {
    auto gui = mainScreen();
    auto friends = GUIChatUsersList::create(GUIChatUsersList::kKindFriends);
    friends->setSize(300, 400);
    std::vector<BaseUser> all;
    for (int id = 1; id <= 10000; ++id) {
        all.push_back(player(id, id % 60));
        all.back().m_fields[16] = id % 3 != 0;
    }
    friends->reloadUsers(all);
    friends->setVisible(true);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        friends->update(1.1f);  // past the second: the line is written anew
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetLabel(friends->countText());
    friends.reset();
    tearDown(gui);
}
BENCHMARK(BM_CountLineOfTenThousandFriends)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.before = [] {
        // No directory fetch leaves the machine.
        setShardDirectoryHosts("127.0.0.1:1", "127.0.0.1:1");
    };
    run.atlas = false;
    return qm::bench::runModuleBenchmarks(argc, argv, "chat panel bench", kWidth, kHeight, run);
}
