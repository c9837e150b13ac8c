#pragma once
// The version-1 rules over the garden's clips: content of the test's own calls (or the garden's)
// started in a content node of a window-sized frame under a main screen whose alerts are
// recorded, with a settable server clock, the command sender's capture, the window call recorder and
// the log records of the bus.

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "tests/support/SwfWriter.h"
#include "effects/swf/kit/gameswf_character.h"
#include "effects/swf/tests/SwfTestContext.h"
#include "engine/nodes/CCNode.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/service/minigames/GUIMiniGameWindow.h"
#include "modules/service/minigames/MiniGameControllerV1.h"
#include "tests/support/BusRecorder.h"
#include "world/World.h"

namespace minigame_v1_tests {

using L = qm::devcontent::MiniGameLiteral;
using Ins = swftest::AbcWriter::Ins;

const std::string kPrefix = "quillmoor.minigames.content.version1.MiniGameUnit_v1";

/// The rules with their tables open to the tests; every action run is logged "context:name".
class TestController : public MiniGameControllerV1 {
public:
    using MiniGameControllerV1::MiniGameControllerV1;
    void runAction(const std::string& context, const std::string& name) override {
        runs.push_back(context + ":" + name);
        MiniGameControllerV1::runAction(context, name);
    }
    std::vector<std::string> runs;

    using MiniGameController::m_calls;
    using MiniGameController::m_clickActions;
    using MiniGameController::m_defeatText;
    using MiniGameController::m_delayResult;
    using MiniGameController::m_exitButton;
    using MiniGameController::m_objects;
    using MiniGameController::m_randomizerTable;
    using MiniGameController::m_replayButton;
    using MiniGameController::m_replayOnDefeat;
    using MiniGameController::m_replayOnWin;
    using MiniGameController::m_resultCountdown;
    using MiniGameController::m_resultDelayMs;
    using MiniGameController::m_states;
    using MiniGameController::m_winAreaLink;
    using MiniGameController::m_winText;
    using MiniGameControllerV1::exitButtonCallback;
    using MiniGameControllerV1::m_gameOver;
};

/// Content calls, written as the compiler writes them.
struct Content {
    std::vector<Ins> code;
    Content& call(const char* method, std::vector<L> args) {
        qm::devcontent::miniGameCall(code, method, args);
        return *this;
    }
    Content& action(const char* name, std::vector<std::pair<std::string, L>> members) {
        return call("addAction", {name, L::object(std::move(members))});
    }
};

struct Alert {
    std::string title;
    std::string text;
    std::list<GUIAlertButtonWithTag> buttons;
    bool exclusive = true;
    bool closeOnButton = false;
};

class MiniGameV1Test : public swfplay::SwfTestContext {
protected:
    /// The window calls, recorded while attached.
    MainScreen::WindowCallRecorder callRecorder;
    void SetUp() override {
        SwfTestContext::SetUp();
        Model::getInstance()->addListener(BusEvent::kLogRecord, &bus);
        Utils::setServerTimeFunction([this] { return now; });
        CommandSender::setSendSink([this](const core::Amf& command, bool) {
            sent.push_back(command.get("cmd").toString() +
                           (command.hasKey("id") ? " " + command.get("id").toString() : std::string()));
            return 1;
        });
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool exclusive,
                                         bool closeOnButton) {
            alerts.push_back(Alert{title, text, buttons, exclusive, closeOnButton});
        });
        callRecorder.attach();
        callRecorder.clear();
        gui = std::make_shared<MainGUI>();
        World::getInstance()->setMainGUI(gui);
        field = cocos2d::CCNode::create();
        field->setContentSize(cocos2d::CCSize(kWidth, kHeight));
        content = cocos2d::CCNode::create();
        field->addChild(content, 0);
        window = std::make_shared<GUIMiniGameWindow>();
        controller = std::make_shared<TestController>(window.get(), content.get());
    }
    void TearDown() override {
        controller.reset();
        window.reset();
        content.reset();
        field.reset();
        World::getInstance()->setMainGUI(nullptr);
        gui.reset();
        callRecorder.clear();
        callRecorder.detach();
        MainGUI::setAlertObserver(nullptr);
        CommandSender::setSendSink(nullptr);
        Utils::setServerTimeFunction(nullptr);
        Model::getInstance()->flush();
        Model::getInstance()->removeListener(BusEvent::kLogRecord, &bus);
        SwfTestContext::TearDown();
    }

    /// The garden's clips with the content's calls, started; each movie under a URL of its own.
    void start(const Content& rules, const std::string& clientData = std::string()) {
        movie = define(qm::devcontent::swfMiniGameGardenMovie(rules.code),
                       "swf/minigames/rules" + std::to_string(++movies) + ".swf");
        ASSERT_TRUE(movie);
        controller->parseContent(movie, clientData, cocos2d::CCSize(400, 300));
    }
    void startGarden(const std::string& clientData) {
        movie = define(qm::devcontent::swfMiniGameGardenMovie(), "swf/minigames/garden.swf");
        ASSERT_TRUE(movie);
        controller->parseContent(movie, clientData, cocos2d::CCSize(400, 300));
    }
    /// Frames of the game: the bus, the controller's tick, the clips drawn (drawing advances them).
    void play(int frames) {
        for (int i = 0; i < frames; ++i) {
            Model::getInstance()->flush();
            controller->update(1.f / 60);
            content->visit();
        }
    }
    std::shared_ptr<MiniGameVisualObject> object(const std::string& name) const {
        const auto it = controller->m_objects.find(name);
        return it == controller->m_objects.end() ? nullptr : it->second;
    }
    /// The object's clip root.
    static gameswf::sprite_instance* root(const std::shared_ptr<MiniGameVisualObject>& o) {
        if (!o || !o->getClip() || !o->getClip()->getAnimation()) return nullptr;
        gameswf::character* c = o->getClip()->getAnimation()->getCharacter();
        return c ? c->cast_to_sprite() : nullptr;
    }
    /// The centre of the object's placement in the content node (y up).
    static cocos2d::CCPoint centre(const std::shared_ptr<MiniGameVisualObject>& o) {
        return cocos2d::CCPoint(o->getOrigin().x, 300 - o->getOrigin().y);
    }
    std::vector<std::string> runs() {
        std::vector<std::string> out;
        out.swap(controller->runs);
        return out;
    }
    MiniGameValue state(const std::string& name) { return controller->getState(name); }
    /// The window's calls, its construction and destruction left out.
    std::vector<std::string> windowCalls(const std::string& cls) const {
        std::vector<std::string> out;
        for (const auto& call : callRecorder.calls())
            if (call.cls == cls && call.op != "create" && call.op != "destroy") out.push_back(call.op);
        return out;
    }
    std::size_t logRecords() {
        Model::getInstance()->flush();
        return bus.records("MiniGame").size();
    }

    double now = 1000;
    qm::test::BusRecorder bus{};
    std::vector<std::string> sent;
    std::vector<Alert> alerts;
    std::shared_ptr<MainGUI> gui;
    std::shared_ptr<cocos2d::CCNode> field;
    std::shared_ptr<cocos2d::CCNode> content;
    std::shared_ptr<GUIMiniGameWindow> window;
    std::shared_ptr<TestController> controller;
    std::shared_ptr<TSWFDefinition> movie;
    int movies = 0;
};

/// The double a value holds; NaN for any other kind.
inline double doubleOf(const MiniGameValue& v) {
    const double* d = boost::get<double>(&v.value);
    return d ? *d : std::nan("");
}

/// A state that is never reached keeps the game from counting as won.
inline Content withOpenGoal() {
    Content c;
    c.call("addState", {"goal", L::object({{"value", 0}, {"targets", 99}, {"winOnTarget", L::boolean(true)}})});
    return c;
}

}  // namespace minigame_v1_tests
