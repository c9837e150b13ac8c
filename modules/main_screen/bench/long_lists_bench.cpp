// Lists that one server message fills, at lengths no player meets, to show that each is read in
// linear (or n log n) time: the item notices of the items that expired offline (5,000 and 20,000
// templates, each through MainGUI::showExpiredItemNotice as the expiry manager hands them on),
// notifications added one after another (20,000 through MainGUI::addNotification), a clan list of
// 25,000 members and the friends list of 25,000 (their list in the chat panel's users list), and
// the nearby list's arrivals (25,000 in one "chatUsersDiff" applied on the next frame); and the
// lists one server message fills, each on the real road (CommandSender::onResponse, the user
// model, the bus, the open window's frames until it has shown the list, and one drawing of the
// screen): the bag of a "userInfo" with 5,000 and 20,000 items, the clan ledger of a
// "getClanLedger" reply of 5,000 and 25,000 records, 5,000 and 20,000 chat lines in one message,
// and the auction's 5,000 and 20,000 lots of an "auctionQuery" reply. Each prints "seconds", the
// time to read the whole list once. Needs a display: run under xvfb-run -a -s "-screen 0
// 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "core/utils/Base64.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/gl/GLEntryPoints.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/chat/ChatTabData.h"
#include "modules/chat/GUIChatChannelTab.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/clans/ClanChestProvider.h"
#include "modules/clans/ClanPages.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/notifications/ShipKinds.h"
#include "modules/store/GUIAuction.h"
#include "modules/store/GUIAuctionBasePage.h"
#include "modules/store/GUIAuctionPages.h"
#include "records/AmfContainers.h"
#include "records/ClanRecords.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/UserRecords.h"
#include "tests/support/world/RecordedCommands.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::shared_ptr<MainGUI> worldScreen() {
    auto gui = MainGUI::create();
    World::getInstance()->setMainGUI(gui);
    gui->setState(MainGUI::kStateLoading);
    gui->setState(MainGUI::kStateWorld);
    return gui;
}

void dropScreen(const std::shared_ptr<MainGUI>& gui) {
    gui->setState(MainGUI::kStateTornDown);
    World::getInstance()->setMainGUI(nullptr);
    Model::getInstance()->flush();
}

BaseUser member(int i) {
    BaseUser user;
    user.m_fields.setInt(0, i + 1);
    user.m_fields[2] = "member" + std::to_string(i);
    user.m_fields.setInt(4, 1 + i % 100);
    user.m_fields[16] = i % 3 != 0;
    user.m_fields.setInt(18, 1);
    return user;
}

AmfLongMap<BaseUser> members(int count) {
    AmfLongMap<BaseUser> out;
    for (int i = 0; i < count; ++i) out[i + 1] = member(i);
    return out;
}

/// Each iteration the world screen with its recent notifications shown: the last iteration's
/// seconds of `work` on it.
double secondsOnShownNotifications(benchmark::State& state, const std::function<void(MainGUI&)>& work) {
    double seconds = 0;
    for (auto _ : state) {
        auto gui = worldScreen();
        gui->getNotifications()->showRecent();
        seconds = secondsOf([&] { work(*gui); });
        dropScreen(gui);
    }
    return seconds;
}

void BM_ExpiredItemNotices(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    state.counters["seconds"] = secondsOnShownNotifications(state, [count](MainGUI& gui) {
        for (int i = 0; i < count; ++i) gui.showExpiredItemNotice(1000 + i, 0.0);
    });
}
BENCHMARK(BM_ExpiredItemNotices)->Arg(5000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Notifications(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    state.counters["seconds"] = secondsOnShownNotifications(state, [count](MainGUI& gui) {
        for (int i = 0; i < count; ++i)
            gui.addNotification(
                std::make_shared<Modules::Notifications::Ship::Dead::ItemFrame>("Шхуна " + std::to_string(i), i % 2 == 0));
    });
}
BENCHMARK(BM_Notifications)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_UsersList(benchmark::State& state, int kind) {
    const int count = static_cast<int>(state.range(0));
    const AmfLongMap<BaseUser> users = members(count);
    std::vector<BaseUser> list;
    for (const auto& [id, user] : users) list.push_back(user);
    double seconds = 0;
    for (auto _ : state) {
        auto gui = worldScreen();
        auto users = GUIChatUsersList::create(kind);
        users->setSize(800, 600);
        seconds = secondsOf([&] {
            if (kind == GUIChatUsersList::kKindClan)
                users->setUsers(members(count));
            else
                users->reloadUsers(list);
        });
        benchmark::DoNotOptimize(users->getUsers().size());
        users.reset();
        dropScreen(gui);
    }
    state.counters["seconds"] = seconds;
}
BENCHMARK_CAPTURE(BM_UsersList, clan, GUIChatUsersList::kKindClan)
    ->Arg(25000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UsersList, friends, GUIChatUsersList::kKindFriends)
    ->Arg(25000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_NearbyArrivals(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        auto gui = worldScreen();
        auto users = GUIChatUsersList::create(GUIChatUsersList::kKindNearby);
        users->setSize(800, 600);
        AmfLongMap<BaseUser> in = members(count);
        AmfLongMap<int> out;
        for (int i = 0; i < count; i += 2) out[count + i + 1] = 1;  // departures of users not held
        seconds = secondsOf([&] {
            users->onEvent(BusEvent::kChatUsersDiff, nullptr, {{"usersIn", in}, {"usersOut", out}});
            users->applyPendingChanges();
        });
        benchmark::DoNotOptimize(users->getUsers().size());
        users.reset();
        dropScreen(gui);
    }
    state.counters["seconds"] = seconds;
}
BENCHMARK(BM_NearbyArrivals)->Arg(25000)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- lists of one server message, on the real road ------------------------------------------------

constexpr double kNow = 1.7e9;
constexpr int kTypes = 40;
constexpr int kAreaChannel = 2;

core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

/// Every command the screen sends is kept and filed as pending, so that its reply finds it.
std::vector<core::Amf> g_sent;

int lastSeqOf(const std::string& name) {
    for (std::size_t i = g_sent.size(); i > 0; --i)
        if (g_sent[i - 1].get("cmd").toString() == name) return static_cast<int>(i) + 100;
    return 0;
}

/// The events as one server message.
void deliver(const core::Amf& events) {
    CommandSender::getInstance()->onResponse(object({{"time", kNow}, {"events", events}}));
    Model::getInstance()->flush();
}

/// The reply to the last command of that name sent, with the members given.
void reply(const std::string& command, core::Amf members) {
    members["seq"] = lastSeqOf(command);
    members["status"] = true;
    members["time"] = kNow;
    CommandSender::getInstance()->onResponse(members);
    Model::getInstance()->flush();
}

/// Frames of the main screen, as the game's loop runs them, until `done` (at most `most`).
int framesUntil(MainGUI& gui, const std::function<bool()>& done, int most) {
    int frames = 0;
    while (frames < most && !done()) {
        gui.updateTree(1.f / 60);
        Model::getInstance()->flush();
        ++frames;
    }
    return frames;
}

void drawScreen(MainGUI& gui) {
    gui.updateTree(1.f / 60);
    gui.visit();
    glFinish();
}

/// The seconds from `events`, delivered as one server message, to the frame after them and the
/// screen drawn.
double secondsToShow(MainGUI& gui, const core::Amf& events) {
    return secondsOf([&] {
        deliver(events);
        framesUntil(gui, [] { return false; }, 2);
        drawScreen(gui);
    });
}

/// 40 item types, each with its subtype, kind and template.
void storeItemTables() {
    World* world = World::getInstance();
    AmfLongMap<ItemType> types;
    AmfLongMap<ItemSubType> subtypes;
    AmfLongMap<ItemKind> kinds;
    AmfLongMap<ItemTpl> tpls;
    for (int t = 1; t <= kTypes; ++t) {
        types[t] = ItemType(object({{"id", t}, {"order", kTypes - t}, {"title", "Тип " + std::to_string(t)}}));
        subtypes[100 + t] = ItemSubType(object({{"id", 100 + t}, {"typeId", t}}));
        kinds[200 + t] = ItemKind(object({{"id", 200 + t}, {"subtypeId", 100 + t}}));
        tpls[1000 + t] = ItemTpl(object({{"id", 1000 + t},
                                         {"kindId", 200 + t},
                                         {"title", "Предмет " + std::to_string(t)},
                                         {"picture", "test_white.png"},
                                         {"level", t % 7},
                                         {"maxDurability", 50},
                                         {"weight", 1}}));
    }
    world->setItemTypes(std::move(types));
    world->setItemSubtypes(std::move(subtypes));
    world->setItemKinds(std::move(kinds));
    world->setItemTpls(std::move(tpls));
}

void dropItemTables() {
    World* world = World::getInstance();
    world->setItemTpls({});
    world->setItemKinds({});
    world->setItemSubtypes({});
    world->setItemTypes({});
}

/// The player's record as "userInfo" gives it, with the members given.
core::Amf userInfo(std::initializer_list<std::pair<const char*, core::Amf>> extra) {
    core::Amf info = object({{"evt", "userInfo"}, {"id", 1001}, {"nick", "Я"}, {"level", 5}, {"exp", 120}});
    for (const auto& member : extra) info[member.first] = member.second;
    return info;
}

/// The screen in the world state with every command kept, and the player's record as served.
std::shared_ptr<MainGUI> servedScreen() {
    g_sent.clear();
    qm::test::recordSentCommands(g_sent);
    World::getInstance()->getUserVO()->reset("init");
    auto gui = worldScreen();
    core::Amf events(core::AmfKind::Array);
    events.append(userInfo({}));
    deliver(events);
    return gui;
}

void dropServedScreen(const std::shared_ptr<MainGUI>& gui) {
    dropScreen(gui);
    World::getInstance()->getUserVO()->reset("init");
    CommandSender::setSendSink(nullptr);
    CommandSender::destroyInstance();
}

/// A list of the player's client data ("customData"): the AMF form of the ints, in Base64.
std::string customList(int count, int first) {
    core::Amf list(core::AmfKind::Array);
    for (int i = 0; i < count; ++i) list.append(core::Amf(first + i));
    const std::vector<std::uint8_t> bytes = list.encodeToVector();
    Base64Buffer buffer;
    return base64Encode(buffer, bytes.data(), static_cast<int>(bytes.size()));
}

/// The bag window open when a "userInfo" brings `count` items (of 40 templates, some worn down,
/// some on the auction too, a quarter of them on the belt, each of a template of its own) with
/// belt and quick-slot lists of `count` templates the bag does not hold: up to its rebuilt page,
/// the HUD's belts and the screen drawn.
void BM_BagOfOneUserInfo(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    storeItemTables();
    core::Amf items(core::AmfKind::Array);
    for (int i = 0; i < count; ++i) {
        const std::string id = "i" + std::to_string(i);
        core::Amf place = object({{"bag", 1 + i % 5}});
        if (i % 9 == 0) place["auction"] = 1;
        if (i % 4 == 0) place["belt"] = 1;
        items[id] = object({{"id", id}, {"itemTplId", i % 4 == 0 ? 100000 + i : 1001 + i % kTypes},
                            {"durability", i % 3 == 0 ? 10 : 50}, {"maxDurability", 50}, {"place", place}});
    }
    core::Amf customData(core::AmfKind::Array);
    customData["beltArticles"] = customList(count, 500000);
    customData["moroksBeltArticles"] = customList(count, 600000);
    customData["linkedArticles"] = customList(count, 700000);
    core::Amf events(core::AmfKind::Array);
    events.append(userInfo({{"items", items}, {"customData", customData}}));
    double seconds = 0;
    std::size_t held = 0;
    for (auto _ : state) {
        auto gui = servedScreen();
        gui->openModule("bag", EventParams());
        drawScreen(*gui);
        seconds = secondsToShow(*gui, events);
        held = World::getInstance()->getUserVO()->getBag().getItems().size();
        dropServedScreen(gui);
    }
    dropItemTables();
    state.counters["seconds"] = seconds;
    state.counters["items"] = static_cast<double>(held);
}
BENCHMARK(BM_BagOfOneUserInfo)->Arg(5000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The clan window's ledger page, shown, when the reply to its "Обновить" brings `count` records
/// of 40 players over 60 days: up to its rows built (a slice a frame) and the screen drawn.
void BM_ClanLedgerOfOneReply(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World* world = World::getInstance();
    core::Amf codes(core::AmfKind::Array);
    const char* names[] = {"moneyToClan", "moneyFromClan", "itemToClanChest", "itemFromClanChest", "farm", "userLogin"};
    for (int i = 0; i < 6; ++i) codes[names[i]] = i + 1;
    world->setLogConst(LogConst(object({{"actCode", codes}})));
    core::Amf ledger(core::AmfKind::Array);
    for (int i = 0; i < count; ++i)
        ledger[std::to_string(i + 1)] = object({{"time", kNow - i * (86400.0 * 60 / count)},
                                                {"uid", 1 + i % 40},
                                                {"nick", "Игрок" + std::to_string(i % 40)},
                                                {"actCode", 1 + i % 6},
                                                {"moneyType", 1},
                                                {"itemTplId", i % 3 == 0 ? 7 : 0},
                                                {"amount", i % 2 == 0 ? 5 : -5}});
    core::Amf members(core::AmfKind::Array);
    for (int uid = 1; uid <= 40; ++uid)
        members[std::to_string(uid)] = object({{"id", uid}, {"nick", "Член" + std::to_string(uid)}});
    double seconds = 0;
    int rows = 0;
    for (auto _ : state) {
        auto gui = servedScreen();
        UserVO::Data& data = world->getUserVO()->getData();
        data.m_clan.setId(7);
        data.m_clan.addMember(BaseUser(object({{"nick", "Я"}, {"leader", true}})));
        Model::getInstance()->post(BusEvent::kClanInfoChanged, {{"userInfo", true}});
        Model::getInstance()->flush();
        auto window = gui->getClanInfoWindow();
        if (!window || !window->getChestPage()) {
            state.SkipWithError("no clan ledger page");
            dropServedScreen(gui);
            break;
        }
        auto page = window->getChestPage();
        gui->openModule("clans", EventParams());
        window->getSheet()->selectPage(page);
        drawScreen(*gui);
        ScriptClient::getClanLedger();
        seconds = secondsOf([&] {
            reply("getClanLedger", object({{"clanLedger", ledger}, {"clanMembers", members}}));
            framesUntil(*gui, [&] { return !page->isBusy() && page->getProvider()->getCursor() >= count; }, 100000);
            drawScreen(*gui);
        });
        rows = page->getProvider()->getCount();
        data.m_clan.clear();
        dropServedScreen(gui);
    }
    world->setLogConst(LogConst());
    state.counters["seconds"] = seconds;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ClanLedgerOfOneReply)->Arg(5000)->Arg(25000)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The screen's chat panel, opened on a new tab of the location's channel that it shows, and the
/// screen drawn; null where the screen has no chat panel.
std::shared_ptr<GUIChatPanel> showAreaTab(MainGUI& gui) {
    auto panel = gui.getChatPanel();
    if (!panel) return nullptr;
    panel->setOpen(true);
    ChatTabData data("chatTab#bench", "Вкладка", 1 << (kAreaChannel - 1), {}, {}, false, false);
    auto tab = panel->getChannelTabPanel().addChatTab(data, false);
    panel->getChannelTabPanel().selectTab(tab);
    panel->showTab(tab);
    drawScreen(gui);
    return panel;
}

struct ChatRun {
    double seconds = 0;
    int kept = 0;  // the lines the panel's list holds after them
};

/// Each iteration a served screen, with the location's channel as the world's only one, shows a
/// tab of it on the open chat panel and is given `events` as one server message: the last
/// iteration's figures.
ChatRun chatIntoAreaTab(benchmark::State& state, const core::Amf& events) {
    AmfLongMap<ChatChannel> channels;
    channels[1].m_fields.setInt(1, kAreaChannel);
    channels[1].m_fields.setInt(2, 1 << (kAreaChannel - 1));
    World::getInstance()->setChatChannels(std::move(channels));
    ChatRun run;
    for (auto _ : state) {
        auto gui = servedScreen();
        auto panel = showAreaTab(*gui);
        if (!panel) {
            state.SkipWithError("no chat panel");
            dropServedScreen(gui);
            break;
        }
        run.seconds = secondsToShow(*gui, events);
        run.kept = panel->getMessageList()->getItemCount();
        dropServedScreen(gui);
    }
    World::getInstance()->setChatChannels({});
    return run;
}

/// `count` chat lines of the location in one server message, into the shown tab of the open chat
/// panel: up to the frame after them and the screen drawn.
void BM_ChatLinesOfOneMessage(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    core::Amf events(core::AmfKind::Array);
    for (int i = 0; i < count; ++i)
        events.append(object({{"evt", "chatMessage"},
                              {"channel", kAreaChannel},
                              {"from", "Путник" + std::to_string(i % 17)},
                              {"msgTime", kNow - count + i},
                              {"to", object({{"1", "Соседка"}})},
                              {"msg", "строка " + std::to_string(i) + ": у ворот гавани снова видели волков"}}));
    const ChatRun run = chatIntoAreaTab(state, events);
    state.counters["seconds"] = run.seconds;
    state.counters["lines kept"] = run.kept;
}
BENCHMARK(BM_ChatLinesOfOneMessage)->Arg(5000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

/// One chat line of `count` text lines ("\n" between them) into the shown tab of the open chat
/// panel: up to the frame after it and the screen drawn.
void BM_ChatLineOfManyTextLines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::string text;
    for (int i = 0; i < count; ++i) text += "строка " + std::to_string(i) + " у ворот гавани\n";
    core::Amf events(core::AmfKind::Array);
    events.append(object({{"evt", "chatMessage"}, {"channel", kAreaChannel}, {"from", "Путник"}, {"msgTime", kNow},
                          {"msg", text}}));
    state.counters["seconds"] = chatIntoAreaTab(state, events).seconds;
}
BENCHMARK(BM_ChatLineOfManyTextLines)->Arg(1000)->Arg(4000)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The auction window's search for a template answered with `count` lots: up to the frames after
/// the reply and the screen drawn.
void BM_AuctionLotsOfOneReply(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    storeItemTables();
    core::Amf lots(core::AmfKind::Array);
    for (int i = 0; i < count; ++i)
        lots.append(object({{"id", i + 1},
                            {"user", object({{"nick", "Продавец" + std::to_string(i % 17)}, {"level", 5}, {"id", 2000 + i % 17}})},
                            {"item", object({{"id", "a" + std::to_string(i)},
                                             {"itemTplId", 1001 + i % kTypes},
                                             {"durability", 20},
                                             {"place", object({{"auction", 1 + i % 7}})}})},
                            {"price", 10 + i},
                            {"buyout", i % 3 ? 20 + i : 0},
                            {"time", static_cast<double>(i % 24)}}));
    double seconds = 0;
    int rows = 0;
    for (auto _ : state) {
        auto gui = servedScreen();
        gui->openModule("auction", EventParams());
        auto auction = std::dynamic_pointer_cast<GUIAuction>(gui->findChildByName("auction", false, false));
        if (!auction) {
            state.SkipWithError("no auction window");
            dropServedScreen(gui);
            break;
        }
        auction->searchItem(1001);
        Model::getInstance()->flush();
        drawScreen(*gui);
        seconds = secondsOf([&] {
            reply("auctionQuery", object({{"lots", lots}, {"overflow", false}}));
            framesUntil(*gui, [] { return false; }, 2);
            drawScreen(*gui);
        });
        if (auction->getSearchPage() && auction->getSearchPage()->getLotsPage())
            rows = auction->getSearchPage()->getLotsPage()->rowCount();
        gui->closeModule("auction");
        dropServedScreen(gui);
    }
    dropItemTables();
    state.counters["seconds"] = seconds;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_AuctionLotsOfOneReply)->Arg(5000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "long lists bench", 1120, 720, qm::bench::ModuleRun{});
}
