// The skill block of 300 skills in 12 groups built anew (milliseconds per block), the skeleton
// caches' entries and bytes before and after hiding four shown paper dolls (printed counters), and
// the presets list rebuilt for 200 presets (milliseconds per rebuild), the gifts page of 1,000
// gifts rebuilt per filter keystroke and the extended user info window opened on a rich profile
// (milliseconds per rebuild and per opening), the mount page rebuilt with 200 owned mounts
// (milliseconds per rebuild) and a frame of the mount doll with its countdown shown (microseconds
// per frame), and 100 item events delivered in one flush with the hero page shown (milliseconds
// per flush, and the frames of 60 per second it spans).
// Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "effects/fighters/SkeletonAnimation.h"
#include "effects/fighters/SkeletonAnimationManager.h"
#include "effects/fighters/SkeletonDecorationManager.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/character/CharacterViewBase.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/character/GUIGiftsPage.h"
#include "gui/GUILabel.h"
#include "modules/character/GUIMountInfo.h"
#include "modules/character/GUIMountPage.h"
#include "modules/character/GUIPresets.h"
#include "modules/character/GUIUserInfoExt.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "modules/character/GUIUserInfo.h"
#include "modules/character/UserInfoPageKind.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "records/UserRecords.h"
#include "data/AchievementToItemRecords.h"
#include "records/ReputationRanks.h"
#include "modules/character/StatsViewImmutable.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "records/MountRecords.h"
#include "records/UserRecords.h"
#include "records/SkillRecords.h"
#include "user/UserVO.h"
#include "tests/support/TestAtlas.h"
#include "tests/support/TestBodies.h"
#include "world/World.h"

namespace {

// The size handed to the benchmark runner in main.
constexpr int kWidth = 1120;
constexpr int kHeight = 720;

// Builds a keyed record from name and value pairs, in the form the record constructors below take.
core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

// Times the building of a two-column stats block. The view is a local of the loop body, so its
// destruction counts towards each pass too.
void BM_StatsViewImmutable(benchmark::State& state) {
    World* world = World::getInstance();
    AmfMap<Skill> skills;
    AmfLongMap<SkillGroup> groups;
    std::map<std::string, std::vector<double>> values;
    // Group ids run from 1 to 12 and match i % 12 + 1 below, which gives each group 300 / 12 = 25
    // skills.
    for (int g = 1; g <= 12; ++g) groups[g] = SkillGroup(object({{"id", g}, {"title", "Группа " + std::to_string(g)}}));
    for (int i = 0; i < 300; ++i) {
        const std::string code = "skill" + std::to_string(i);
        // Titles count down while codes count up: skill0 is "Навык 300" and skill299 is "Навык 1",
        // so the order of the titles differs from that of the codes. Every third skill is a
        // percent with a scale of 100, the others are plain numbers with a scale of 0.
        skills[code] = Skill(object({{"code", code},
                                     {"title", "Навык " + std::to_string(300 - i)},
                                     {"groupId", i % 12 + 1},
                                     {"visibility", true},
                                     {"percent", i % 3 == 0},
                                     {"showK", i % 3 == 0 ? 100.0 : 0.0}}));
        // The two values of a skill always differ by 1, such as 1 and 2 for skill0 or 300 and 301
        // for skill299, so no row is without a change.
        values[code] = {1.0 + i, 2.0 + i};
    }
    // The view is handed only codes and numbers, so the skill and group records have to be in the
    // world before the loop starts.
    world->setSkills(std::move(skills));
    world->setSkillGroups(std::move(groups));
    for (auto _ : state) {
        auto view = StatsViewImmutable::create(values, {300, 100}, true, false, false);
        benchmark::DoNotOptimize(view.get());
    }
    state.counters["skills"] = 300;
    state.counters["groups"] = 12;
    // The world is shared by the benchmarks of this program; empty maps keep these 300 skills out
    // of the ones that run later.
    world->setSkills(AmfMap<Skill>());
    world->setSkillGroups(AmfLongMap<SkillGroup>());
}
BENCHMARK(BM_StatsViewImmutable)->Unit(benchmark::kMillisecond)->Iterations(50);

/// A doll with no cells: the figure, the background and the effect.
class BenchDoll : public CharacterViewBase {
public:
    BenchDoll() : CharacterViewBase("slots", 410, 402, false, false) {}
};

// Four dolls shown, eight bodies cached (one held by a figure elsewhere); hiding the four purges
// the entries only the caches hold.
void BM_HideFourViewsPurgesTheSkeletonCaches(benchmark::State& state) {
    // The manager is a shared instance, so what a pass adds has to be cleared before the next one
    // starts.
    auto manager = SkeletonAnimationManager::getInstance();
    std::map<std::string, std::size_t> sizes;
    std::shared_ptr<SkeletonAnimation> held;
    // Adds up the file sizes of those bench bodies the manager still finds. These are the lengths
    // of the written bytes, not the memory the decoded skeletons take. The urls repeat from pass
    // to pass, so sizes stays at eight entries and nothing is counted twice.
    auto cachedBytes = [&] {
        std::size_t bytes = 0;
        for (const auto& [url, size] : sizes)
            if (manager->find(url)) bytes += size;
        return static_cast<double>(bytes);
    };
    double before = 0, beforeBytes = 0, after = 0, afterBytes = 0;
    for (auto _ : state) {
        // The clock stands still while the dolls and bodies are prepared, and again while the
        // counters are read and the cache is cleared.
        state.PauseTiming();
        std::vector<std::shared_ptr<BenchDoll>> dolls;
        for (int i = 0; i < 4; ++i) {
            dolls.push_back(std::make_shared<BenchDoll>());
            dolls.back()->show();
        }
        for (int i = 0; i < 8; ++i) {
            qm::test::bodies::BafDescription d;
            d.partNames = {{"body", 0}};
            d.actionNames = {{"userinfo", 1}};
            // Bodies grow from 10 to 80 steps, 360 in total, so the byte counter shows which ones
            // went and not just how many.
            std::vector<qm::test::bodies::BafRecord> steps(10 + i * 10);
            // The highest step is 79, well within 16 bits.
            for (std::size_t s = 0; s < steps.size(); ++s) steps[s].step = static_cast<std::int16_t>(s);
            // The numbers refer to the names above: action 1 is "userinfo" and part 0 is "body".
            d.actions.push_back({1, {{0, steps}}});
            const auto bytes = qm::test::bodies::writeBaf(d);
            const std::string url = "fighters/bench_" + std::to_string(i) + ".tar";
            auto animation = SkeletonAnimation::create(qm::test::bodyData(bytes));
            // A second owner for the first body. The other seven lose their local pointer at the
            // end of each round, which leaves the manager as their only owner here, and such
            // entries are what the purge removes.
            if (i == 0) held = animation;
            manager->add(url, animation);
            sizes[url] = bytes.size();
        }
        // Entries are counted over both the skeleton and the decoration manager, whereas the bytes
        // cover the eight bench bodies only, so the two counters don't describe the same set.
        before = static_cast<double>(manager->size() + SkeletonDecorationManager::getInstance()->size());
        beforeBytes = cachedBytes();
        state.ResumeTiming();
        for (const auto& doll : dolls) doll->hide();
        state.PauseTiming();
        // Read before held is released, so that the first body still counts as in use.
        after = static_cast<double>(manager->size() + SkeletonDecorationManager::getInstance()->size());
        afterBytes = cachedBytes();
        held.reset();
        manager->clear();
        state.ResumeTiming();
    }
    // The variables are overwritten in each pass, so the counters report the last one and not an
    // average.
    state.counters["entriesBefore"] = before;
    state.counters["bytesBefore"] = beforeBytes;
    state.counters["entriesAfter"] = after;
    state.counters["bytesAfter"] = afterBytes;
}
BENCHMARK(BM_HideFourViewsPurgesTheSkeletonCaches)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

namespace {

// Measures refreshing an already open list, with the page built only once.
void BM_PresetsListRefresh(benchmark::State& state) {
    UserVO* user = World::getInstance()->getUserVO();
    user->getData().m_itemPresets.clear();
    for (int id = 1; id <= 200; ++id) {
        PropertyBag preset;
        // Field 0 is the id, 1 the title and 2 the kind. Every fourth preset is a "dragon" one,
        // which leaves 150 of the 200 with the "slots" kind the loop asks for.
        preset.setInt(0, id);
        preset[1] = std::string("Комплект ") + std::to_string(id);
        preset[2] = std::string(id % 4 == 0 ? "dragon" : "slots");
        user->getData().m_itemPresets[id] = preset;
    }
    auto page = std::make_shared<GUIPresetsListPage>(500, 600);
    page->init();
    page->open();
    for (auto _ : state) {
        page->refresh("slots");
        benchmark::DoNotOptimize(page->getList()->getItemCount());
    }
    page->close();
    // Leaves the shared user without presets for the benchmarks that follow.
    user->getData().m_itemPresets.clear();
}
BENCHMARK(BM_PresetsListRefresh)->Unit(benchmark::kMillisecond)->Iterations(20);

// Template ids 1 to 40 are the ones giftsOf refers to, so this has to run before its gifts are
// shown. The prices don't rise with the id: id 5 costs 15 and id 6 costs 18 % 17 = 1.
void storeGiftTpls() {
    core::Amf tpls(core::AmfKind::Array);
    for (int id = 1; id <= 40; ++id)
        tpls[std::to_string(id)] = object({{"id", id},
                                           {"title", "Подарок " + std::to_string(id)},
                                           {"picture", "static/data/gui/icons/tabGiftsBox.png"},
                                           {"quality", id % 5},
                                           {"price", id * 3 % 17},
                                           {"moneyType", 1 + id % 2},
                                           {"stacked", id % 3 == 0},
                                           {"description", "Описание подарка"}});
    World::getInstance()->setGiftTpls(AmfLongMap<GiftTpl>(tpls));
}

// The template id wraps within 1 to 40 and the author within 50 names. Gift 1000 gets template 1,
// author "Даритель 0" and creation time 2000.
core::Amf giftsOf(int count) {
    core::Amf gifts(core::AmfKind::Array);
    for (int id = 1; id <= count; ++id)
        gifts[std::to_string(id)] = object({{"id", id},
                                            {"giftTplId", 1 + id % 40},
                                            {"createTime", 1000.0 + id},
                                            {"author", "Даритель " + std::to_string(id % 50)},
                                            {"note", "Записка номер " + std::to_string(id)}});
    return gifts;
}

void BM_GiftsPageFilterKeystroke(benchmark::State& state) {
    storeGiftTpls();
    UserVO* user = World::getInstance()->getUserVO();
    const core::Amf gifts = giftsOf(1000);
    // Each gift is stored as its bare field bag under its own id, which is how the user data keeps
    // them.
    for (auto it = gifts.membersBegin(); it != gifts.membersEnd(); ++it)
        user->getData().m_gifts[it->second.get("id").toInt()] = BaseUserGift(it->second).m_fields;
    auto page = std::make_shared<GUIGiftsPage>(nullptr, false);
    page->setSize(700, 600);
    page->onPageShown();
    // Argument 1 types a text that differs from the notes only in case; in full it matches the 112
    // notes whose number begins with 1 (1, 10 to 19, 100 to 199 and 1000). Argument 0 types a
    // letter that occurs in no title, author or note, so nothing matches.
    const std::string typed = state.range(0) ? "ЗАПИСКА НОМЕР 1" : "ЩЩЩЩЩЩ";
    std::size_t at = 0;
    for (auto _ : state) {
        // The filter grows by one byte per pass up to the full text, then wraps to 1, so it is
        // never empty.
        at = at % typed.size() + 1;
        page->setFilter(typed.substr(0, at));
        benchmark::DoNotOptimize(page->getGrid());
    }
    page->onPageHidden();
    // The gifts live in the shared user data and would otherwise stay there for later benchmarks.
    user->getData().m_gifts.clear();
}
BENCHMARK(BM_GiftsPageFilterKeystroke)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(30);

// The window is created and initialised once; each pass then times an opening together with the
// closing that makes the next opening possible.
void BM_ExtendedWindowOnARichProfile(benchmark::State& state) {
    storeGiftTpls();
    UserVO* user = World::getInstance()->getUserVO();
    core::Amf medals(core::AmfKind::Array), achievements(core::AmfKind::Array);
    // Medals are plain numbers under their id, while achievements are records that repeat the id
    // they are stored under.
    for (int id = 1; id <= 60; ++id) {
        medals[std::to_string(id)] = 1;
        achievements[std::to_string(id)] = object({{"id", id}});
    }
    user->getData().m_pubData = UserFullPubData(object({{"nick", "Богач"},
                                                       {"level", 30},
                                                       {"gifts", giftsOf(300)},
                                                       {"medals", medals},
                                                       {"achievements", achievements},
                                                       {"achievementsScore", 900},
                                                       {"clan", object({{"title", "Орден Зари"}, {"level", 5}})}}));
    auto window = std::make_shared<GUIUserInfoExt>();
    window->init();
    for (auto _ : state) {
        window->onOpen();
        benchmark::DoNotOptimize(window->getModule());
        window->onClose();
    }
    // Puts an empty profile back in place of the rich one.
    user->getData().m_pubData = UserFullPubData();
}
BENCHMARK(BM_ExtendedWindowOnARichProfile)->Unit(benchmark::kMillisecond)->Iterations(10);
/// 200 mount templates of mixed qualities, all owned, the first saddled for an hour.
void ownManyMounts() {
    // Replaces the world's mount templates and the user's mounts. Callers clear m_mounts when
    // done; the templates stay in the world.
    World* world = World::getInstance();
    AmfLongMap<MountTpl> tpls;
    UserVO::Data& d = world->getUserVO()->getData();
    d.m_mounts.clear();
    for (int i = 1; i <= 200; ++i) {
        // Qualities run from 1 to 5 with 40 mounts each, and the item ids from 10001 to 10200.
        tpls[i] = MountTpl(object({{"id", i},
                                   {"title", "Скакун " + std::to_string(i)},
                                   {"quality", i % 5 + 1},
                                   {"itemTplId", 10000 + i},
                                   {"skills", object({{"mountMaxHp", 10.0 * i}})},
                                   {"description", "Описание"}}));
        // The keys start at 0 and the mount ids at 1, so entry 0 holds mount 1 and entry 199 holds
        // mount 200.
        d.m_mounts[i - 1] = i;
    }
    world->setMountTpls(std::move(tpls));
}

// Calls rebuild directly, so the figure holds no event delivery. The first build, when the page is
// shown, stays outside the loop.
void BM_MountPageRebuild(benchmark::State& state) {
    ownManyMounts();
    auto page = std::make_shared<GUIMountPage>(nullptr, false, false);
    page->setSize(820, 620);
    page->onPageShown();
    for (auto _ : state) page->rebuild();
    page->onPageHidden();
    World::getInstance()->getUserVO()->getData().m_mounts.clear();
}
BENCHMARK(BM_MountPageRebuild)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_MountDollFrameWithCountdown(benchmark::State& state) {
    ownManyMounts();
    auto doll = std::make_shared<GUIMountInfo>(false, false, 820, 472);
    doll->show();
    // The template is dereferenced unchecked, which relies on ownManyMounts having stored id 1.
    doll->setMount(*World::getInstance()->getMountTpl(1));
    // Made visible by hand so that the countdown label is part of each visited frame.
    doll->getExpiryLabel()->setVisible(true);
    for (auto _ : state) {
        // A fixed step makes the frames alike whatever the real speed: 500 passes advance the doll
        // by about 8.3 seconds.
        doll->update(1.f / 60.f);
        doll->visit();
    }
    doll->hide();
    World::getInstance()->getUserVO()->getData().m_mounts.clear();
}
BENCHMARK(BM_MountDollFrameWithCountdown)->Unit(benchmark::kMicrosecond)->Iterations(500);

// The character window's panel open on the hero page; every iteration delivers 100 changed items
// in one flush (each refreshes the doll's cells and the figure's dress).
void BM_HeroPageHundredItemEventsInOneFlush(benchmark::State& state) {
    auto panel = std::make_shared<GUIUserInfo>(560, 620, false);
    panel->open();
    panel->setPageKind(UserInfoPageKind::kHero, false, false);
    Model* bus = Model::getInstance();
    // Delivers whatever opening the panel has queued, so that the first measured flush holds only
    // the hundred events posted below.
    bus->flush();
    double total = 0;
    int flushes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The item ids are all different and the template ids cycle through 1 to 18. Posting only
        // queues the events, and it happens with the benchmark's clock stopped.
        for (int i = 0; i < 100; ++i)
            bus->post(BusEvent::kBagItemChanged, {{"itemId", std::string("bench-") + std::to_string(i)},
                                                  {"itemTplId", 1 + i % 18},
                                                  {"oldCountInBag", 1},
                                                  {"isRemovedFromAuctionHint", false},
                                                  {"showBrokenNotification", false}});
        state.ResumeTiming();
        // A clock of its own beside the library's, because the counters below need the
        // milliseconds of the flush alone.
        const auto start = std::chrono::steady_clock::now();
        bus->flush();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++flushes;
    }
    // The check avoids dividing by zero when no pass ran. A flush of 33.3 ms would read as 2
    // frames.
    const double perFlush = flushes ? total / flushes : 0.0;
    state.counters["msPerFlush"] = perFlush;
    state.counters["frames"] = perFlush / (1000.0 / 60.0);
    // The panel is closed before the last flush, so leftover events are drained without it being
    // open.
    panel->close();
    bus->flush();
}
BENCHMARK(BM_HeroPageHundredItemEventsInOneFlush)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

// The benchmarks use World::getInstance() unchecked, so they can only run inside the program that
// this runner sets up.
int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "character bench", kWidth, kHeight, qm::bench::Screen::kMain);
}
