#pragma once
// The fixture of the chat and social tests: the player's model (user/tests/UserModelFixture.h)
// with a 1120 x 720 main screen in the world state (its chat panel, message window, role dialog,
// curse and healer dialogs made; the costly windows no case uses carried from the previous case,
// modules/main_screen/tests/KeptWorldWindows.h), the window calls and the URL opener recorded, and
// static tables stored for one test each (emptied again after it). The player is "Я", level 10, kind 1,
// in area 1, which allows attacks.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "data/SettingsRecords.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/MessageWindows.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "records/AreaLink.h"
#include "tests/support/world/StaticStoreFixture.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {

class SocialTest : public UserModelFixture, protected StoredTables {
protected:
    /// The window calls, recorded while attached.
    MainScreen::WindowCallRecorder callRecorder;
    void SetUp() override {
        UserModelFixture::SetUp();
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = 1;
        enums["punishmentType"]["prison"] = 4;
        enums["kind"]["sadar"] = 1;
        enums["kind"]["valor"] = 2;
        enums["chatChannel"]["user"] = 1;
        World::getInstance()->setEnum(std::move(enums));
        KeptWorldWindows::start("social");
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
        Platform::setUrlOpener([this](const std::string& url) { urls.push_back(url); });
        callRecorder.attach();
        data().name = "Я";
        data().m_access = PropertyBag();  // kept by reset
        data().m_level = 10;
        data().m_kind = 1;
        data().m_areaId = 1;
        data().m_money = 100;
        AmfLongMap<Area> areas;
        areas[1].m_fields.setInt(0, 1);
        store(&World::setAreas, std::move(areas));
        Settings settings;
        settings.m_fields.setInt(6, 20);                           // "friendListMaxSize"
        settings.m_fields[45] = std::string("clan.php?title=%s");  // "clanInfoURI"
        store(&World::setSettings, std::move(settings));
        PartySettings party;
        party.m_fields.setInt(0, 5);  // "minLevel"
        store(&World::setPartySettings, std::move(party));
        ClanSettings clan;
        clan.m_fields.setInt(5, 3);  // "minLevel"
        store(&World::setClanSettings, std::move(clan));
        alerts.clear();
        sent.clear();
    }
    void TearDown() override {
        Platform::setUrlOpener(nullptr);
        callRecorder.detach();
        gui->setState(MainGUI::kStateTornDown);
        KeptWorldWindows::stop("social");
        resetStoredTables();
        World::getInstance()->setEnum(AmfMap<AmfMap<int>>());
        UserModelFixture::TearDown();
    }

    std::shared_ptr<GUIChatPanel> chatPanel() const { return gui->getChatPanel(); }

    /// The logged calls of the class and operation, their arguments in order.
    std::vector<std::string> calls(const std::string& cls, const std::string& op) const {
        std::vector<std::string> out;
        for (const MainScreen::WindowCall& call : callRecorder.calls())
            if (call.cls == cls && call.op == op) out.push_back(call.args);
        return out;
    }
    /// The commands sent with that name.
    std::vector<core::Amf> sentCommands(const std::string& cmd) const {
        std::vector<core::Amf> out;
        for (const core::Amf& command : sent)
            if (command.get("cmd").toString() == cmd) out.push_back(command);
        return out;
    }
    /// Every label text under the widget, depth first.
    static std::vector<std::string> labelTexts(const cocos2d::CCNode& node) {
        std::vector<std::string> out;
        for (const auto& child : node.getChildren()) {
            if (const auto* label = dynamic_cast<const GUILabel*>(child.get()))
                out.push_back(label->getStoredText());
            for (const std::string& text : labelTexts(*child)) out.push_back(text);
        }
        return out;
    }

    /// Runs the action of the first tileset button under the node that carries the caption; false
    /// when there is none.
    static bool pressCaption(const cocos2d::CCNode& node, const std::string& caption) {
        for (const auto& child : node.getChildren()) {
            auto* button = dynamic_cast<Gui::Button::ClickableTilesetButton*>(child.get());
            if (button && button->getAction()) {
                const std::vector<std::string> texts = labelTexts(*button);
                if (std::find(texts.begin(), texts.end(), caption) != texts.end()) {
                    button->getAction()();
                    return true;
                }
            }
            if (pressCaption(*child, caption)) return true;
        }
        return false;
    }
    /// The same in the open message window.
    bool pressInMessageWindow(const std::string& caption) const {
        auto window = gui->getMessageWindow();
        return window && window->isOpen() && pressCaption(*window, caption);
    }

    std::vector<std::string> urls;
};

}  // namespace qm::test
