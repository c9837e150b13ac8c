/*
 * Puts the shared world, player records and main screen into a known state for a test and clears
 * them again afterwards. Commands given to CommandSender end up in sent, and sendResult is the
 * answer the sender gets back. A test feeds in data through table for whole tables or playerPoint
 * for one of the player's points. Clips from farmClip stay held here together with their
 * definitions until TearDown, which drops both before the animations manager goes.
 */
#pragma once
// The gathering tests' fixture: the location fixture (GL, atlas, server clock) with the main
// screen's alerts recorded, the commands captured at the send sink, the "farm" and
// "farmPointState" groups, a farm table helper, and farm pictures made by the content's writer.

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "base/CCData.h"
#include "core/events/Model.h"
#include "tests/support/SwfWriter.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFPlayer.h"
#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "modules/location/tests/LocationTestSupport.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/support/world/RecordedAlerts.h"

namespace qm::test {

class FarmTest : public LocationTest {
protected:
    using Alert = RecordedAlert;

    static constexpr int kGrow = 1, kReady = 2, kDead = 3, kOccupied = 4;
    static constexpr int kClanWarCode = 1, kLighthouseCode = 2, kSidiansCode = 3;

    // The base fixture has to run first, because world is used right after it. The player data is
    // emptied here as well as in TearDown, so a test does not depend on what ran before it.
    void SetUp() override {
        LocationTest::SetUp();
        gameswf::player::set_use_separate_thread(false);
        gui = MainGUI::create();
        world->setMainGUI(gui);
        recordAlerts(alerts);
        // The lambda captures this, so TearDown must take the sink out before the fixture dies. It
        // reads sendResult at the moment of the send, so a test can change the answer between two
        // commands.
        CommandSender::setSendSink([this](const core::Amf& command, bool) {
            sent.push_back(command);
            return sendResult;
        });
        AmfMap<AmfMap<int>> enums;
        enums["farmPointState"] = AmfMap<int>();
        enums["farmPointState"]["grow"] = kGrow;
        enums["farmPointState"]["ready"] = kReady;
        enums["farmPointState"]["dead"] = kDead;
        enums["farmPointState"]["occupied"] = kOccupied;
        enums["farm"]["clanWar"] = kClanWarCode;
        enums["farm"]["lighthouse"] = kLighthouseCode;
        enums["farm"]["sidians"] = kSidiansCode;
        store(&World::setEnum, std::move(enums));
        user()->getData().m_farmPoints.clear();
        user()->getData().m_activeFarmProf = 0;
        user()->getData().m_money = 0;
        user()->getData().m_attrs.clear();
        user()->getData().m_bag.clear();
    }
    void TearDown() override {
        // Clips go before the definitions they were created from, and both before the manager that
        // handed the definitions out.
        clips.clear();
        definitions.clear();
        TAnimationsManager::destroyInstance();
        gameswf::player::set_use_separate_thread(true);
        user()->getData().m_farmPoints.clear();
        user()->getData().m_clan.getClanFarmPoints().clear();
        user()->getData().m_clan.getClanAreaFarmPoints().clear();
        user()->getData().m_activeFarmProf = 0;
        user()->getData().m_attrs.clear();
        user()->getData().m_bag.clear();
        user()->getData().m_kind = 0;
        CommandSender::setSendSink(nullptr);
        MainGUI::setAlertObserver(nullptr);
        CommandSender::destroyInstance();
        gui.reset();
        Model::getInstance()->flush();
        LocationTest::TearDown();
    }

    static UserVO* user() { return World::getInstance()->getUserVO(); }

    /// A table of records made from AMF objects, keyed by their "id".
    template <class Record>
    static AmfLongMap<Record> table(std::initializer_list<core::Amf> rows) {
        AmfLongMap<Record> out;
        int n = 0;
        for (const core::Amf& row : rows) {
            // The counter advances just for rows without an id: rows {id 5}, {}, {} get the keys
            // 5, 1, 2. A row whose key is already taken replaces the earlier one.
            const int id = row.hasKey("id") ? row.get("id").toInt() : ++n;
            out[id] = Record(row);
        }
        return out;
    }

    /// The player's record of a point.
    std::shared_ptr<UserFarmPointVO> playerPoint(int id, core::Amf record) {
        auto point = std::make_shared<UserFarmPointVO>(FarmPointRecordOf(record), id);
        // The map and the caller share one object, so a test can change the returned point and the
        // player's data changes too. A second call with the same id replaces the point.
        user()->getData().m_farmPoints[id] = point;
        return point;
    }
    static PropertyBag FarmPointRecordOf(const core::Amf& record) {
        HeroFarmPoint point(record);
        return point.m_fields;
    }

    /// A player of the farm picture's clip "obj" (the labels the picture lacks left out).
    std::shared_ptr<TSWFPlayer> farmClip(const std::vector<std::string>& without = {}) {
        const auto bytes = qm::devcontent::swfFarmMovie(without);
        // The number of definitions held so far goes into the name, giving swf/farm0.swf, then
        // swf/farm1.swf, so pictures with different labels left out do not share a name.
        auto definition = TAnimationsManager::getInstance()->getDefinition(
            cocos2d::CCData::createWithCopy(bytes.data(), bytes.size()),
            "swf/farm" + std::to_string(definitions.size()) + ".swf");
        definition->prepare();
        definitions.push_back(definition);
        auto clip = TSWFPlayer::create(definition, "object", "obj", "");
        // A failed create is returned as null and not kept, so clips holds no null entries.
        if (clip) clips.push_back(clip);
        return clip;
    }

    std::shared_ptr<MainGUI> gui;
    std::vector<Alert> alerts;
    std::vector<core::Amf> sent;
    int sendResult = 1;
    std::vector<std::shared_ptr<TSWFDefinition>> definitions;
    std::vector<std::shared_ptr<TSWFPlayer>> clips;
};

}  // namespace qm::test
