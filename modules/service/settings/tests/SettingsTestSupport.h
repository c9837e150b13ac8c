#pragma once
// The settings window's fixture: the player's model with the main screen in the world state, the
// server configuration's chat languages and their "langs" enum values set before the window is
// made, an empty local settings file, the session language, the commands recorded and the music
// requests recorded. Everything is reset after each test.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "base/PlatformFiles.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/platform/LocalSettings.h"
#include "gui/GUILazySprite.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "modules/service/settings/GUIGlobalSettings.h"
#include "modules/service/settings/GUIMainSettingsPage.h"
#include "modules/service/settings/GUINetworkSettingsPage.h"
#include "protocol/session/SessionDescriptor.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {

class SettingsTest : public UserModelFixture {
protected:
    using Langs = std::vector<std::pair<std::string, std::string>>;  // chat language id, code

    void SetUp() override {
        UserModelFixture::SetUp();
        // The windows named first are those the cases open or read: each case makes them anew.
        KeptWorldWindows::start("Settings", {"GUIGlobalSettings", "GUIBugReport"},
                                {"GUIPersWindow", "GUIFightWidgets", "GUIGiftsWindow", "GUIPartyLootDialog",
                                 "GUILootDistribution"});
        const std::string file = utf16ToUtf8(LocalSettings::getFilePath());
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::remove(file.c_str());
        MusicPlayer::getInstance()->reset();
        MusicPlayer::setObserver([this](const std::string& op, const std::string& path, bool) {
            music.emplace_back(op, path);
        });
    }
    void TearDown() override {
        window.reset();
        if (gui) gui->setState(MainGUI::kStateTornDown);
        KeptWorldWindows::stop("Settings");
        MusicPlayer::setObserver(nullptr);
        MusicPlayer::getInstance()->reset();
        CommandSender::getInstance()->setSession(nullptr);
        World::getInstance()->setServerConfig(core::Amf());
        std::remove(utf16ToUtf8(LocalSettings::getFilePath()).c_str());
        UserModelFixture::TearDown();
    }

    /// The server configuration's languages and their enum bits (1 << position in the list, a
    /// code listed twice keeps its first bit; codes in `noBit` get none), then the main screen
    /// enters the world state, which makes the window.
    void enterWorld(const Langs& langs = {{"0", "en"}, {"1", "de"}, {"2", "ru"}},
                    const std::vector<std::string>& noBit = {}) {
        core::Amf config = object({});
        core::Amf& list = config["settings"]["langs"];
        list = object({});
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = 1;
        enums["moneyType"]["real"] = 2;
        int bit = 1;
        for (const auto& lang : langs) {
            list[lang.first] = core::Amf(lang.second);
            const bool skip = std::find(noBit.begin(), noBit.end(), lang.second) != noBit.end();
            if (!skip && !enums["langs"].count(lang.second)) enums["langs"][lang.second] = bit;
            bit <<= 1;
        }
        World::getInstance()->setServerConfig(std::move(config));
        World::getInstance()->setEnum(std::move(enums));
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
        window = gui->getGlobalSettingsWindow();
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->getMainPage());
        page = window->getMainPage();
        sent.clear();
        music.clear();
    }
    static void setSessionLanguage(const std::string& lang) {
        CommandSender::getInstance()->setSession(
            SessionDescriptor::fromReply(object({{"game_domain", "h"}, {"lang", lang}})));
    }

    /// A click the page receives from one of its controls.
    void click(const std::shared_ptr<GUIWidget>& control) {
        ASSERT_TRUE(control);
        page->onWidgetEvent(control.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        flush();
    }
    /// The recorded commands of that name.
    std::vector<core::Amf> commands(const std::string& name) const {
        std::vector<core::Amf> out;
        for (const core::Amf& command : sent)
            if (command.get("cmd").toString() == name) out.push_back(command);
        return out;
    }
    /// The recorded "setMode" commands as (mode, toggle).
    std::vector<std::pair<std::string, core::Amf>> modes() const {
        std::vector<std::pair<std::string, core::Amf>> out;
        for (const core::Amf& command : commands("setMode"))
            out.emplace_back(command.get("mode").toString(), command.get("toggle"));
        return out;
    }
    static const core::Amf& stored(const std::string& key) { return data().m_globalSettings.get(key); }
    static bool isBoolean(const core::Amf& value) {
        return value.kind == core::AmfKind::True || value.kind == core::AmfKind::False;
    }

    std::shared_ptr<GUIGlobalSettings> window;
    std::shared_ptr<GUIMainSettingsPage> page;
    std::vector<std::pair<std::string, std::string>> music;  // ("play" | "stop", path)
};

}  // namespace qm::test
