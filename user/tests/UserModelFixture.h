#pragma once
// The player's model under test: the world's tables set through its setters, the command sink,
// the alert observer, the main screen with its notification list, the bus recorder, server data
// posted as bus 19 and the server time set by a response's "time". The test process's GL context
// is current during a case (CurrentTestGL).

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/expr/ExpressionServices.h"
#include "core/thread/MainThreadQueue.h"
#include "core/utils/Base64.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/tests/GLTestContext.h"
#include "game/sender/CommandSender.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/events/EventFactory.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/BusRecorder.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {

class UserModelFixture : public ::testing::Test {
    CurrentTestGL m_gl;  // before the members that hold widgets

protected:
    struct Alert {
        std::string title;
        std::string text;
        std::list<GUIAlertButtonWithTag> buttons;
    };

    void SetUp() override {
        // The queue records its main thread when first asked for: here, as the client does at start,
        // not in a download thread delivering the screen's first picture reads (which then ran the
        // resource manager's main-thread work on that thread, beside this one).
        MainThreadQueue::getInstance();
        auto director = cocos2d::CCDirector::getInstance();
        director->setWinSize(cocos2d::CCSize(1120.f, 720.f));
        World* world = World::getInstance();
        gui = MainGUI::create();
        world->setMainGUI(gui);
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
            alerts.push_back({title, text, buttons});
        });
        CommandSender::setSendSink([this](const core::Amf& command, bool) {
            sent.push_back(command);
            return sendResult;
        });
        World::installExpressionServices();
        setEnums();
        Model::getInstance()->flush();
        bus = std::make_unique<BusRecorder>(std::initializer_list<int>{
            BusEvent::kUserRecordReset, BusEvent::kUserStateReloaded, BusEvent::kLinkedListsChanged,
            BusEvent::kBeltListsChanged, BusEvent::kCustomDataApplied, BusEvent::kStoreFavoritesChanged,
            BusEvent::kItemPresetFiled, BusEvent::kEventFollowTarget});
        user()->reset("init");
        user()->getData().m_reinitProcess = false;  // kept by reset; earlier tests may set it
        // Also kept by reset and written by earlier tests.
        user()->getData().m_mentorTickets.clear();
        user()->getData().m_myshowDeadCheck = user()->getData().m_oppshowDeadCheck = false;
        user()->getData().m_droppedItems.clear();
        user()->getData().m_mentors.clear();
    }
    void TearDown() override {
        bus.reset();
        ExpressionServices::set(nullptr);
        CommandSender::setSendSink(nullptr);
        MainGUI::setAlertObserver(nullptr);
        World* world = World::getInstance();
        world->setMainGUI(nullptr);
        Settings settings;
        world->setSettings(std::move(settings));
        world->setMobilePayments(AmfMap<Payment>());
        world->setAreas(AmfLongMap<Area>());
        world->setItemTpls(AmfLongMap<ItemTpl>());
        user()->reset("init");
        CommandSender::destroyInstance();
        Model::getInstance()->flush();
    }

    static UserVO* user() { return World::getInstance()->getUserVO(); }
    static UserVO::Data& data() { return user()->getData(); }

    /// The "enum" groups the player's model looks up by name.
    static void setEnums() {
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = 1;
        enums["moneyType"]["real"] = 2;
        enums["punishmentType"]["prison"] = 4;
        World::getInstance()->setEnum(std::move(enums));
    }
    /// The "areas" table: area id and its "kind" (field 9).
    static void setAreaKinds(std::initializer_list<std::pair<int, int>> kinds) {
        AmfLongMap<Area> areas;
        for (const auto& kind : kinds) areas[kind.first].m_fields.setInt(9, kind.second);
        World::getInstance()->setAreas(std::move(areas));
    }
    /// Sets the settings fields given (index, value).
    static void setSettings(std::initializer_list<std::pair<int, core::FieldValue>> fields) {
        Settings settings;
        for (const auto& field : fields)
            settings.m_fields[static_cast<std::uint8_t>(field.first)] = field.second;
        World::getInstance()->setSettings(std::move(settings));
    }
    /// The server clock, through a response carrying "time".
    static void setServerTime(double time) {
        CommandSender::getInstance()->onResponse(object({{"time", time}}));
        Model::getInstance()->flush();
    }
    /// Posts one server event object as bus 19 and flushes the bus.
    static void postServerData(const core::Amf& eventObject) {
        CommandSender::postServerEvent(createServerEvent(eventObject),
                                       std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>());
        Model::getInstance()->flush();
    }
    static void flush() { Model::getInstance()->flush(); }
    /// The reply to a command, posted as bus 19 like the command sender does, then flushed.
    static void postReply(const std::string& command, const core::Amf& response) {
        CommandSender::postServerEvent(createReply(command, response),
                                       std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>());
        Model::getInstance()->flush();
    }
    /// A server event object: "evt" and the fields given.
    static core::Amf event(const std::string& name,
                           std::initializer_list<std::pair<std::string, core::Amf>> fields = {}) {
        core::Amf record = object(fields);
        record["evt"] = core::Amf(name);
        return record;
    }
    /// A user record: "nick" and the fields given.
    static core::Amf person(const std::string& nick,
                            std::initializer_list<std::pair<std::string, core::Amf>> more = {}) {
        core::Amf record = object(more);
        record["nick"] = core::Amf(nick);
        return record;
    }
    /// The ids of the recorded bus events, in order.
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const auto& recorded : bus->events) out.push_back(recorded.first);
        return out;
    }
    template <class T>
    static T param(const EventParams& params, const std::string& key) {
        return boost::any_cast<T>(params.at(key));
    }

    /// The notification items on the main screen.
    std::vector<std::shared_ptr<Gui::Notification::Item::Frame>> notifications() {
        std::vector<std::shared_ptr<Gui::Notification::Item::Frame>> items;
        for (const auto& child : gui->getNotifications()->getChildren())
            if (auto item = std::dynamic_pointer_cast<Gui::Notification::Item::Frame>(child))
                items.push_back(item);
        return items;
    }
    /// The notification items of one kind.
    template <class Kind>
    std::vector<std::shared_ptr<Kind>> items() {
        std::vector<std::shared_ptr<Kind>> out;
        for (const auto& item : notifications())
            if (auto kind = std::dynamic_pointer_cast<Kind>(item)) out.push_back(kind);
        return out;
    }

    /// Item templates: id and the fields given.
    static void setItemTpls(
        std::initializer_list<std::pair<int, std::vector<std::pair<int, core::FieldValue>>>> tpls) {
        AmfLongMap<ItemTpl> table;
        for (const auto& tpl : tpls) {
            ItemTpl& record = table[tpl.first];
            record.m_fields.setInt(0, tpl.first);
            for (const auto& field : tpl.second)
                record.m_fields[static_cast<std::uint8_t>(field.first)] = field.second;
        }
        World::getInstance()->setItemTpls(std::move(table));
    }
    /// Counts by place name.
    static core::Amf places(std::initializer_list<std::pair<std::string, core::Amf>> counts) {
        return object(counts);
    }
    /// An item instance record.
    static core::Amf item(const std::string& id, int tpl, const core::Amf& place, int slot = 0) {
        return object({{"id", id}, {"itemTplId", tpl}, {"place", place}, {"slot", slot}});
    }
    static void addToBag(const core::Amf& source) { data().m_bag.addItem(ItemData(source)); }

    /// A stored setting's text: Base64 of the value's AMF3 form.
    static std::string base64Of(const core::Amf& value) {
        const std::vector<std::uint8_t> bytes = value.encodeToVector();
        Base64Buffer buffer;
        return base64Encode(buffer, bytes.data(), static_cast<int>(bytes.size()), false);
    }
    /// The value a "storeCustomData" command carries (Base64 of AMF3 in "val"); undefined when it
    /// does not decode.
    static core::Amf storedValue(const core::Amf& command) {
        Base64Buffer buffer;
        int length = 0;
        const unsigned char* bytes = base64Decode(buffer, command.get("val").toString().c_str(), &length);
        core::Amf value;
        if (!bytes || value.decode(bytes, length) <= 0) return core::Amf();
        return value;
    }

    std::shared_ptr<MainGUI> gui;
    std::unique_ptr<BusRecorder> bus;
    std::vector<Alert> alerts;
    std::vector<core::Amf> sent;
    int sendResult = 1;
};

}  // namespace qm::test
