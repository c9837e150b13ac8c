// Battle sprites: the time from BattleSprite::setCharacter to bus event 292 for a character
// wearing 6 items (caches cold: every body file read, unzipped, parsed, decoded and bound; caches
// warm: the same body again), and one frame of 20 playing battle sprites (update and draw). The
// files are served from memory as the resource manager would serve them (bus event 293); the
// background worker and the frame ticks are pumped as fast as they go ("frames": the rounds of
// pumping, most of them waiting for the worker). Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/bench/BenchGLWindow.h"
#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/events/Updater.h"
#include "core/tasks/BackgroundTasks.h"
#include "effects/fighters/BattleSprite.h"
#include "effects/fighters/BinaryBattleManager.h"
#include "effects/fighters/FighterReads.h"
#include "effects/fighters/SkeletonAnimationManager.h"
#include "effects/fighters/SkeletonDecorationManager.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/ImageService.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/textures/ZipUtils.h"
#include "records/AmfContainers.h"
#include "world/World.h"

using namespace cocos2d;

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// One number ties the tables together: six items, six slots and six dressed parts. The skeleton
// has one part more, which carries the skin alone.
constexpr int kItems = 6;
constexpr int kSprites = 20;
// The lowest slot bit in use. Item i takes kBodySlot << i, so the six slots are 8, 16, 32, 64, 128
// and 256 and stay below the "head" mask 4096.
constexpr int kBodySlot = 8;
const char* const kSkeletonPath = "fighters/bench_skeleton.tar";

// Writes the low byte first whatever the byte order of the machine. A negative number goes out in
// two's complement, so -1 becomes FF FF and 12 becomes 0C 00. Values must fit 16 bits, since the
// upper half is dropped.
void put16(Bytes& out, int value) {
    const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    out.push_back(static_cast<unsigned char>(u & 0xFF));
    out.push_back(static_cast<unsigned char>(u >> 8));
}
void put32(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}
// The length stands before the characters and no terminator follows: id 1 with "walk" gives 01 00
// 04 00 and then four letters.
void putName(Bytes& out, int id, const std::string& name) {
    put16(out, id);
    put16(out, static_cast<int>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
}

/// Record of a 31-byte layout: x, y, skews 0, scales 1, image 0 of the part's atlas and of the
/// skin, full opacity.
void putRecord(Bytes& out, int step, float x, float y) {
    // Six floats make 24 bytes and the fields below add 1 + 1 + 2 + 1 + 2, which is the record's
    // 31. The layout has no padding, so a field added or dropped here shifts everything after it.
    const float values[6] = {x, y, 0.f, 0.f, 1.f, 1.f};
    for (float v : values) {
        std::uint32_t bits = 0;
        // Copying the bits avoids reading a float through an integer pointer, which the language
        // does not allow.
        std::memcpy(&bits, &v, 4);
        put32(out, bits);
    }
    out.push_back(0);  // flags
    out.push_back(0);  // decoration image
    put16(out, 0);     // body image
    out.push_back(255);
    put16(out, step);
}

/// Parts "p0".."p6" (p6 carries only the skin), actions "walk" (12 steps) and "idle" (4).
Bytes bafFile() {
    // The order is fixed: action names, part names, image names, then the actions. Each table
    // starts with its count, so a wrong count makes the reader take later bytes for names.
    Bytes out;
    put16(out, 2);
    putName(out, 1, "walk");
    putName(out, 2, "idle");
    // Seven parts, ids 0 to 6. The tracks below refer to these ids, not to the names.
    put16(out, kItems + 1);
    for (int p = 0; p <= kItems; ++p) putName(out, p, "p" + std::to_string(p));
    put16(out, 1);
    putName(out, 0, "skin_00.png");
    put16(out, 2);
    const int steps[] = {12, 4};
    for (int a = 0; a < 2; ++a) {
        put16(out, kItems + 1);
        // The action's id follows its track count and must match the name table above: a = 0 is id
        // 1, "walk".
        put16(out, a + 1);
        for (int p = 0; p <= kItems; ++p) {
            put16(out, steps[a]);
            put16(out, p);
            // Parts stand 20 apart from x = -60 (p0) to 60 (p6), and each step lifts them by 10,
            // so "walk" goes from y = 40 to 150 at step 11.
            for (int s = 0; s < steps[a]; ++s) putRecord(out, s, -60.f + 20.f * p, 40.f + 10.f * s);
        }
    }
    return out;
}

/// A PVR (version 2, RGBA8888) of 64 x 64 in a CCZ container, and its frame list of 16 x 16
/// frames with the given names.
std::pair<Bytes, std::string> atlas(const std::vector<std::string>& names) {
    // The header is 13 words of 4 bytes, which is the 52 announced in its first word. The pixels
    // follow at once: 64 * 64 * 4 = 16384 bytes, 16436 in all.
    Bytes pvr;
    const std::uint32_t side = 64;
    put32(pvr, 52);
    put32(pvr, side);
    put32(pvr, side);
    put32(pvr, 0);
    put32(pvr, 0x8000u | 0x12u);
    put32(pvr, side * side * 4);
    put32(pvr, 32);
    put32(pvr, 0x000000FFu);
    put32(pvr, 0x0000FF00u);
    put32(pvr, 0x00FF0000u);
    put32(pvr, 0xFF000000u);
    pvr.insert(pvr.end(), {'P', 'V', 'R', '!'});
    put32(pvr, 1);
    for (std::uint32_t i = 0; i < side * side; ++i) pvr.insert(pvr.end(), {200, 120, 60, 255});
    // compress needs room for the worst case. It then writes the real length back, and the resize
    // below cuts off the unused tail.
    uLongf length = compressBound(static_cast<uLong>(pvr.size()));
    Bytes packed(length);
    compress(packed.data(), &length, pvr.data(), static_cast<uLong>(pvr.size()));
    packed.resize(length);
    Bytes ccz = {'C', 'C', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0};
    const auto size = static_cast<std::uint32_t>(pvr.size());
    // The unpacked size goes high byte first, unlike the PVR words: 16436 is written as 00 00 40
    // 34. The inflater needs it to size its output.
    for (int i = 3; i >= 0; --i) ccz.push_back(static_cast<unsigned char>(size >> (8 * i)));
    ccz.insert(ccz.end(), packed.begin(), packed.end());

    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict><key>frames</key><dict>";
    int x = 0;
    for (const std::string& name : names) {
        plist += "<key>" + name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) +
                 ",0},{16,16}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                 "<key>sourceColorRect</key><string>{{0,0},{16,16}}</string><key>sourceSize</key>"
                 "<string>{16,16}</string></dict>";
        // Four frames fit side by side. A fifth name would start again at x = 0 in the same row
        // and share the first one's pixels, which does no harm where only the names matter.
        x = (x + 16) % 64;
    }
    plist += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>\n";
    return {ccz, plist};
}

Bytes ustar(const std::vector<std::pair<std::string, Bytes>>& members) {
    Bytes out;
    for (const auto& [name, bytes] : members) {
        // The header starts zeroed, so the name copied next is terminated. Names must stay under
        // the 100 bytes of the tar name field, as the short ones used here do.
        unsigned char header[512] = {};
        std::memcpy(header, name.data(), name.size());
        // Tar keeps the size as octal text: 11 digits and the terminator fill the 12-byte field,
        // so 512 bytes read "00000001000".
        std::snprintf(reinterpret_cast<char*>(header + 124), 12, "%011o",
                      static_cast<unsigned>(bytes.size()));
        header[156] = '0';
        out.insert(out.end(), header, header + 512);
        out.insert(out.end(), bytes.begin(), bytes.end());
        // Tar data fills whole blocks of 512. A 700-byte member is padded to 1024, so the next
        // header starts where a reader looks for it.
        out.resize((out.size() + 511) / 512 * 512, 0);
    }
    // Two blocks of zeros mark the end of a tar archive.
    out.resize(out.size() + 1024, 0);
    return out;
}

// Built at the first call and kept until the process ends, so the reader installed in setUpWorld
// can look files up at any later time.
std::map<std::string, Bytes>& files() {
    static std::map<std::string, Bytes> table;
    return table;
}

// Used both for the item's field and for the key in files(). The two must agree or the read
// answers with success false.
std::string itemPath(int i) {
    return "items/item" + std::to_string(i) + ".tar";
}

/// The world: 6 items, each in a slot of its own dressing one part; a skeleton row for it.
void setUpWorld() {
    World* world = World::getInstance();
    AmfMap<AmfMap<int>> enums;
    enums["gender"]["male"] = 1;
    enums["slotMask"]["body"] = kBodySlot;
    enums["slotMask"]["head"] = 4096;
    // Part p gets bit p, so p0 is 1 and p5 is 32. The slots below use the same bits in setParts.
    // p6 has no mask and no item dresses it.
    for (int p = 0; p < kItems; ++p) enums["partMask"]["p" + std::to_string(p)] = 1 << p;
    world->setEnum(std::move(enums));
    AmfLongMap<Slot> slots;
    AmfLongMap<ItemTpl> items;
    for (int i = 0; i < kItems; ++i) {
        slots[i + 1].setMask(kBodySlot << i);
        slots[i + 1].setParts(1 << i);
        items[i + 1].m_fields[0] = i + 1;
        items[i + 1].m_fields[60] = itemPath(i);  // "packMobile"
    }
    world->setSlots(std::move(slots));
    world->setItemTpls(std::move(items));
    AmfLongMap<SkeletonTpl> skeletons;
    // Field 0 holds the same 1 as "male" above and as the first argument of setCharacter in both
    // benchmarks.
    skeletons[1].m_fields[0] = 1;
    skeletons[1].m_fields[1] = 0;
    skeletons[1].m_fields[2] = std::string(kSkeletonPath);
    world->setSkeletons(std::move(skeletons));

    // The frame name must equal the entry in bafFile's image table, since the skin is found by
    // that name.
    const auto skin = atlas({"skin_00.png"});
    files()[kSkeletonPath] = ustar({{"actions.baf", bafFile()},
                                    {"skin.pvr.ccz", skin.first},
                                    {"skin.pvr.plist", Bytes(skin.second.begin(), skin.second.end())}});
    for (int i = 0; i < kItems; ++i) {
        const std::string part = "p" + std::to_string(i);
        // The part's name sits inside the frame name, as in "item3_p3_00.png" for item 3, and has
        // to match the skeleton's part table.
        const auto a = atlas({"item" + std::to_string(i) + "_" + part + "_00.png"});
        files()[itemPath(i)] =
            ustar({{"atlas.pvr.ccz", a.first}, {"atlas.pvr.plist", Bytes(a.second.begin(), a.second.end())}});
    }
    // The lookup is immediate, but the answer goes over the bus like a real read, which is why
    // frame() flushes it. An unknown path posts success false and no "data".
    FighterReads::setReader([](const std::string& path) {
        EventParams params;
        params["url"] = path;
        const auto it = files().find(path);
        params["success"] = it != files().end();
        if (it != files().end())
            params["data"] = CCData::createWithCopy(it->second.data(), it->second.size());
        Model::getInstance()->post(BusEvent::kResourceDataRead, params);
    });
}

// The key is the id shared by item and slot in setUpWorld, the value that slot's mask: 1 to 8, 2
// to 16, up to 6 to 256.
std::map<int, int> wornItems() {
    std::map<int, int> worn;
    for (int i = 0; i < kItems; ++i) worn[i + 1] = kBodySlot << i;
    return worn;
}

/// One frame of the services the fighters use.
void frame() {
    // The flush comes last, so events posted by the two updates go out in the same round instead
    // of one round later.
    BackgroundTasks::getInstance()->update(1.f / 60.f);
    Updater::getInstance()->update(1.f / 60.f);
    Model::getInstance()->flush();
}

/// Frames until the sprite left the loading state; the number of frames.
int untilReady(const BattleSprite& sprite) {
    int frames = 0;
    // A failed body leaves the loop too, and the limit of 100000 rounds ends a load that never
    // completes. The caller therefore has to check for kReady itself.
    while (sprite.getState() == BattleSprite::kLoading && frames < 100000) {
        frame();
        ++frames;
        // Without the yield this loop could keep the processor from the worker it is waiting for.
        if (BackgroundTasks::getInstance()->pendingCount() > 0) std::this_thread::yield();
    }
    return frames;
}

void dropCaches() {
    BinaryBattleManager::getInstance()->clear();
    SkeletonAnimationManager::getInstance()->clear();
    SkeletonDecorationManager::getInstance()->clear();
    CCSpriteFrameCache::purge();
    Image::clear();
}

void BM_SetCharacterToReady(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    long long frames = 0;
    // Both variants start from empty caches, so the result does not depend on which benchmark ran
    // before.
    dropCaches();
    if (warm) {
        // An untimed load fills the caches. This sprite is gone before the timed loop starts.
        auto first = BattleSprite::create();
        first->setCharacter(1, UserLooks(), wornItems(), "", nullptr);
        untilReady(*first);
    }
    for (auto _ : state) {
        if (!warm) {
            // Emptying the caches is preparation and stays out of the measured time.
            state.PauseTiming();
            dropCaches();
            state.ResumeTiming();
        }
        auto sprite = BattleSprite::create();
        sprite->setCharacter(1, UserLooks(), wornItems(), "", nullptr);
        frames += untilReady(*sprite);
        if (sprite->getState() != BattleSprite::kReady) state.SkipWithError("the body did not assemble");
    }
    // kAvgIterations divides the sum by the iterations, so the counter shows rounds per load.
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SetCharacterToReady)->Arg(0)->Arg(1)->ArgNames({"warm"})->Unit(benchmark::kMillisecond);

void BM_TwentyPlayingSprites(benchmark::State& state) {
    dropCaches();
    std::vector<std::shared_ptr<BattleSprite>> sprites;
    for (int i = 0; i < kSprites; ++i) {
        auto sprite = BattleSprite::create();
        sprite->setCharacter(1, UserLooks(), wornItems(), "", nullptr);
        untilReady(*sprite);
        // Five columns 200 apart from x = -400 to 400 and four rows 180 apart: sprite 7 stands in
        // column 2 of row 1, at (0, 180).
        sprite->setPosition(
            CCPoint(static_cast<float>((i % 5) * 200 - 400), static_cast<float>((i / 5) * 180)));
        // Starting steps 0 to 11 spread the sprites over the walk, so they do not all change step
        // or restart in the same frame.
        sprite->playAction("walk", i % 12, 0);
        sprites.push_back(std::move(sprite));
    }
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        for (const auto& sprite : sprites) {
            sprite->update(1.f / 60.f);
            // An action ends after its last step. Starting it again keeps all 20 sprites stepping
            // however long the benchmark runs.
            if (sprite->isFinished()) sprite->playAction("walk", 0, 0);
        }
        for (const auto& sprite : sprites) sprite->visit();
        // Waits until the drawing is done. Otherwise part of its cost would fall outside the
        // iteration that issued it.
        glFinish();
    }
}
BENCHMARK(BM_TwentyPlayingSprites)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::BenchGLWindow window("fighters bench", kWidth, kHeight);
    if (!window.ok()) return 1;
    // Must be set before the first ".pvr.ccz" is decoded, since the atlases built above are packed
    // that way.
    Utils::setCCZInflater(&inflateCCZBuffer);
    setUpWorld();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The reader goes first, then the cached atlases, while the window and its GL context still
    // exist.
    FighterReads::setReader(nullptr);
    dropCaches();
    return 0;
}
