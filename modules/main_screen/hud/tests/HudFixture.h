#pragma once
// The fixture of the HUD panel tests: the toolkit's display context (solid-colour atlas) with a
// 1120 x 720 main screen in the world state (the world pass built its panels; the costly windows no
// case uses are carried from the previous case, modules/main_screen/tests/KeptWorldWindows.h), the
// window call recorder attached, the commands sent recorded, the alerts recorded, and a player whose bag,
// belts, skills and attributes each test sets; everything is reset after each test.

#include <SDL.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Base64.h"
#include "game/account/CrossShard.h"
#include "game/sender/CommandSender.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "tests/support/world/RecordedCommands.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {

class HudTest : public MainScreenToolkitTest {
protected:
    /// The window calls, recorded while attached.
    MainScreen::WindowCallRecorder callRecorder;
    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        World::getInstance()->setSettings(Settings());
        CrossShard::getInstance()->reset();
        callRecorder.attach();
        keepSentCommands(sent);
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>&, bool,
                                         bool) { alerts.emplace_back(title, text); });
        user()->reset("init");
        data().m_skills["beltSize"] = 20;
        data().m_skills["moroksBeltSize"] = 10;
        KeptWorldWindows::start("hud", {"GUIMap"});  // the button panel's cases open the map
        enterWorld();
    }
    void TearDown() override {
        gui->setState(MainGUI::kStateTornDown);
        KeptWorldWindows::stop("hud");
        callRecorder.detach();
        FightModel::getInstance()->reset();
        CommandSender::setSendSink(nullptr);
        MainGUI::setAlertObserver(nullptr);
        user()->reset("init");
        World* world = World::getInstance();
        world->setItemTpls(AmfLongMap<ItemTpl>());
        world->setSettings(Settings());
        world->setSeaportSettings(SeaportSettings());
        CommandSender::destroyInstance();
        CrossShard::getInstance()->reset();
        MainScreenToolkitTest::TearDown();
    }

    void enterWorld() {
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        Model::getInstance()->flush();
        bottom = gui->getBottomPanel();
        buttons =
            std::dynamic_pointer_cast<GUIButtonPanel>(gui->findChildByName("GUIButtonPanel", false, false));
        ASSERT_TRUE(bottom);
        ASSERT_TRUE(buttons);
    }

    static UserVO* user() { return World::getInstance()->getUserVO(); }
    static UserVO::Data& data() { return user()->getData(); }
    static void flush() { Model::getInstance()->flush(); }

    /// Item templates: (id, weight).
    static void setWeights(std::initializer_list<std::pair<int, int>> weights) {
        AmfLongMap<ItemTpl> table;
        for (const auto& w : weights) {
            ItemTpl& tpl = table[w.first];
            tpl.m_fields.setInt(0, w.first);
            tpl.m_fields.setInt(45, w.second);  // "weight"
        }
        World::getInstance()->setItemTpls(std::move(table));
    }
    /// Puts an item into the bag with its counts by place.
    static void addItem(const std::string& id, int tpl,
                        std::initializer_list<std::pair<std::string, core::Amf>> places) {
        data().m_bag.addItem(
            ItemData(object({{"id", id}, {"itemTplId", tpl}, {"place", object(places)}, {"slot", 0}})));
    }

    /// The value a "storeCustomData" command of the key carries; undefined when none was sent.
    core::Amf stored(const std::string& key) const {
        core::Amf value;
        for (const core::Amf& command : sent) {
            if (command.get("cmd").toString() != "storeCustomData" || command.get("key").toString() != key)
                continue;
            Base64Buffer buffer;
            int length = 0;
            const unsigned char* bytes = base64Decode(buffer, command.get("val").toString().c_str(), &length);
            value = core::Amf();
            if (bytes) value.decode(bytes, length);
        }
        return value;
    }

    /// Posts a key event as the shell does (bus 3 pressed, 2 released) and flushes.
    static void key(bool down, SDL_Scancode scancode, SDL_Keycode sym) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = sym;
        Model::getInstance()->post(down ? BusEvent::kKeyDown : BusEvent::kKeyUp,
                                   {{"keyCode", static_cast<int>(scancode)}, {"event", event}});
        flush();
    }
    static void stroke(SDL_Scancode scancode, SDL_Keycode sym) {
        key(true, scancode, sym);
        key(false, scancode, sym);
    }

    std::shared_ptr<GUIBottomPanel> bottom;
    std::shared_ptr<GUIButtonPanel> buttons;
    std::vector<core::Amf> sent;
    std::vector<std::pair<std::string, std::string>> alerts;
};

}  // namespace qm::test
