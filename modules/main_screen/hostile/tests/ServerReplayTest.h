#pragma once
// The fixture of the hostile replays: the main screen on the toolkit, the server's clock stopped
// at kNow, every command the client sends kept (and filed as pending, so that a reply finds it)
// and the alerts' texts recorded. Server messages reach the readers on the real road,
// CommandSender::onResponse.

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "tests/support/world/RecordedCommands.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {

class ServerReplayTest : public MainScreenToolkitTest {
protected:
    static constexpr double kNow = 1.7e9;

    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        Utils::setServerTimeFunction([] { return kNow; });
        recordSentCommands(sent);
        MainGUI::setAlertObserver([this](const std::string&, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>&, bool, bool) {
            alerts.push_back(text);
        });
    }
    void TearDown() override {
        CommandSender::setSendSink(nullptr);
        MainGUI::setAlertObserver(nullptr);
        Utils::setServerTimeFunction(nullptr);
        MainScreenToolkitTest::TearDown();
    }

    /// The player's record reset and the main screen through loading into the world.
    void enterWorld() {
        user()->reset("init");
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
    }

    static UserVO* user() { return World::getInstance()->getUserVO(); }
    static void flush() { Model::getInstance()->flush(); }

    /// The events as one server message on the real road.
    static void deliver(const std::vector<core::Amf>& events) {
        core::Amf list(core::AmfKind::Array);
        for (const core::Amf& event : events) list.append(event);
        CommandSender::getInstance()->onResponse(object({{"time", kNow}, {"events", list}}));
        flush();
    }
    static core::Amf event(const std::string& name, core::Amf fields) {
        fields["evt"] = name;
        return fields;
    }
    /// The player's state as the server's "userInfo" gives it, with the members given.
    static core::Amf userInfo(const std::vector<std::pair<std::string, core::Amf>>& extra = {}) {
        core::Amf info = object({{"id", 1001},
                                 {"nick", "Гость"},
                                 {"level", 5},
                                 {"exp", 120},
                                 {"money", object({{"1", 5000}, {"2", 20}})},
                                 {"skills", object({{"beltSize", 40}, {"moroksBeltSize", 10}})}});
        for (const auto& [key, value] : extra) info[key] = value;
        return event("userInfo", info);
    }

    std::vector<core::Amf> sent;
    std::vector<std::string> alerts;
};

}  // namespace qm::test
