#pragma once
// The body fixture of the fighter tests: a GL context, a small static world (genders, slots,
// parts, items, skeleton rows, looks), the reads of the body manager and the video sprites
// recorded instead of sent, writer-made body files served as bus event 293, and the
// background-task worker pumped to completion.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/tasks/BackgroundTasks.h"
#include "effects/fighters/BinaryBattleManager.h"
#include "effects/fighters/FighterReads.h"
#include "effects/fighters/LookFields.h"
#include "effects/fighters/SkeletonAnimationManager.h"
#include "effects/fighters/SkeletonDecorationManager.h"
#include "effects/fighters/tests/FighterTestSupport.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/gl/tests/GLTestContext.h"
#include "engine/textures/ZipUtils.h"
#include "records/AmfContainers.h"
#include "records/HtmlColor.h"
#include "tests/support/world/StaticStoreFixture.h"

namespace qm::test {

/// The GL context of the engine tests, as a member of a fixture over the static store.
struct BodyGL : GLTestContext {
    void TestBody() override {}
    using GLTestContext::kHeight;
    using GLTestContext::kWidth;
    using GLTestContext::SetUp;
    using GLTestContext::TearDown;
};

/// Slot values and part bits of the test world.
namespace tw {
constexpr int kMale = 1;
constexpr int kFemale = 2;
constexpr int kBodySlot = 8;   // "slotMask" "body"
constexpr int kHeadSlot = 16;  // "slotMask" "head"
constexpr int kLegsSlot = 32;
constexpr int kBodyBit = 1;  // "partMask" "body"
constexpr int kHeadBit = 2;  // "partMask" "head"
constexpr int kLegBit = 4;   // "partMask" "leg" (a pair)
constexpr int kHairGroup = 9;
}  // namespace tw

class BodyFixture : public StaticStoreFixture {
protected:
    void SetUp() override {
        StaticStoreFixture::SetUp();
        gl.SetUp();
        Utils::setCCZInflater(&cocos2d::inflateCCZBuffer);
        FighterReads::setReader([this](const std::string& path) { reads.push_back(path); });
        Model::getInstance()->flush();
        storeWorld();
    }
    void TearDown() override {
        drainTasks();
        Model::getInstance()->flush();
        FighterReads::setReader(nullptr);
        BinaryBattleManager::getInstance()->clear();
        SkeletonAnimationManager::getInstance()->clear();
        SkeletonDecorationManager::getInstance()->clear();
        cocos2d::CCSpriteFrameCache::purge();
        gl.TearDown();
        StaticStoreFixture::TearDown();
    }

    void storeWorld() {
        AmfMap<AmfMap<int>> enums;
        enums["gender"]["male"] = tw::kMale;
        enums["gender"]["female"] = tw::kFemale;
        enums["slotMask"]["body"] = tw::kBodySlot;
        enums["slotMask"]["head"] = tw::kHeadSlot;
        enums["partMask"]["body"] = tw::kBodyBit;
        enums["partMask"]["head"] = tw::kHeadBit;
        enums["partMask"]["leg"] = tw::kLegBit;
        store(&World::setEnum, std::move(enums));

        AmfLongMap<Slot> slots;
        const int slotRows[][3] = {{1, tw::kBodySlot, tw::kBodyBit},
                                   {2, tw::kHeadSlot, tw::kHeadBit},
                                   {3, tw::kLegsSlot, tw::kLegBit}};
        for (const auto& row : slotRows) {
            slots[row[0]].setId(row[0]);
            slots[row[0]].setMask(row[1]);
            slots[row[0]].setDragonFormMask(row[1] * 2);
            slots[row[0]].setParts(row[2]);
        }
        store(&World::setSlots, std::move(slots));

        AmfLongMap<Part> parts;
        parts[1].setCode(tw::kLegBit);
        parts[1].setPair(true);
        parts[1].setAbove(true);
        store(&World::setParts, std::move(parts));

        Settings settings;
        settings.m_fields[17] = tw::kHairGroup;
        store(&World::setSettings, std::move(settings));
        DragonformSettings dragonform;
        dragonform.m_fields[2] = 128;  // "weaponSlotMask"
        store(&World::setDragonformSettings, std::move(dragonform));

        AmfLongMap<SkeletonTpl> skeletons;
        const std::pair<int, int> rows[] = {{tw::kMale, 0}, {tw::kFemale, 0}, {tw::kMale, 3}};
        int id = 0;
        for (const auto& [gender, type] : rows) {
            ++id;
            skeletons[id].m_fields[0] = gender;
            skeletons[id].m_fields[1] = type;
            skeletons[id].m_fields[2] = std::string("fighters/skeleton_") + std::to_string(gender) + "_" +
                                        std::to_string(type) + ".tar";
        }
        store(&World::setSkeletons, std::move(skeletons));
    }

    /// Item templates: id -> {field index -> value}.
    void storeItems(const std::map<int, std::map<int, core::FieldValue>>& fields) {
        AmfLongMap<ItemTpl> items;
        for (const auto& [id, values] : fields) {
            items[id].m_fields[0] = id;
            for (const auto& [field, value] : values)
                items[id].m_fields[static_cast<std::uint8_t>(field)] = value;
        }
        store(&World::setItemTpls, std::move(items));
    }

    /// A look record.
    static Look look(int id, const std::string& swfMobile, int group, bool skin = false) {
        Look l;
        l.m_fields[0] = id;
        l.m_fields[3] = swfMobile;
        l.m_fields[4] = group;
        l.m_fields[8] = skin;
        return l;
    }

    /// The one-action animation of the test bodies: parts body, head, legl, legr, weapon1.
    static bodies::BafDescription figure() {
        bodies::BafDescription d =
            onePartPerTrack({"body", "head", "legl", "legr", "weapon1"}, {record(0, 0, 0), record(1, 0, 0)});
        d.imageNames = {{0, "skin_torso.png"}};
        d.actionNames.emplace_back("attack_1", 2);
        d.actions.push_back({2, {{0, {record(0, 0, 0)}}}});
        return d;
    }

    /// A skeleton file: "actions.baf", and its skin atlas unless left out.
    static bodies::Bytes skeletonFile(const bodies::BafDescription& animation = figure(),
                                      bool skinTexture = true, bool skinFrames = true,
                                      const std::string& prefix = "") {
        const bodies::AtlasFiles skin = bodies::atlasFiles(flatFrames({"skin_torso.png"}));
        std::vector<std::pair<std::string, bodies::Bytes>> members = {
            {prefix + "actions.baf", bodies::writeBaf(animation)}};
        if (skinTexture) members.emplace_back(prefix + "skin.pvr.ccz", skin.texture);
        if (skinFrames)
            members.emplace_back(prefix + "skin.pvr.plist",
                                 bodies::Bytes(skin.plist.begin(), skin.plist.end()));
        return bodies::ustarArchive(members);
    }

    /// A part file of 8 x 8 frames with the given names.
    static bodies::Bytes partFile(const std::vector<std::string>& frameNames) {
        const bodies::AtlasFiles atlas = bodies::atlasFiles(flatFrames(frameNames));
        return bodies::ustarArchive(
            {{"atlas.pvr.ccz", atlas.texture},
             {"atlas.pvr.plist", bodies::Bytes(atlas.plist.begin(), atlas.plist.end())}});
    }

    /// Bus event 293 for the path, then one flush.
    static void serve(const std::string& path, const bodies::Bytes& bytes, bool success = true) {
        EventParams params;
        params["url"] = path;
        params["success"] = success;
        if (success) params["data"] = bodyData(bytes);
        Model::getInstance()->post(BusEvent::kResourceDataRead, params);
        Model::getInstance()->flush();
    }

    /// Completes background tasks (and their events) until none is waiting or finished for a
    /// while.
    static void drainTasks() {
        const auto tasks = BackgroundTasks::getInstance();
        int quiet = 0;
        for (int i = 0; i < 20000 && quiet < 20; ++i) {
            tasks->update(0.f);
            Model::getInstance()->flush();
            quiet = tasks->pendingCount() == 0 && tasks->finishedCount() == 0 ? quiet + 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    /// Frames (background-task completion, Updater event 0, bus flush) until the predicate
    /// holds; false after 20 s.
    template <class Pred>
    static bool runUntil(Pred pred) {
        const auto tasks = BackgroundTasks::getInstance();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            tasks->update(0.f);
            tickFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::size_t readsOf(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& r : reads) n += r == path;
        return n;
    }

    BodyGL gl;
    std::vector<std::string> reads;
};

}  // namespace qm::test
