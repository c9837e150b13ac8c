#pragma once
// The clan tests' fixture: a GL context with the test atlas, the main screen with its windows
// (the clan window in its slot; the costly ones that no clan case uses carried from case to case,
// modules/main_screen/tests/KeptWorldWindows.h), the player's clan state reset after each case, and the commands
// the client sends captured.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/Model.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "engine/director/tests/DirectorTestContext.h"
#include "game/sender/CommandSender.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "records/ClanRecords.h"
#include "records/Settings.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {

class ClanTest : public DirectorTestContext {
protected:
    void SetUp() override {
        DirectorTestContext::SetUp();
        loadTestAtlas();
        CommandSender::setSendSink([this](const core::Amf& command, bool) {
            commands.push_back(command);
            return 1;
        });
        world->setSettings(Settings(object({{"clanInfoURI", "clan.php?title=%s"}})));
        // The windows named first are those the clan cases open or read: each case makes them anew.
        KeptWorldWindows::start("Clan", {"GUIClanInfoWindow", "GUIRenameWindow", "GUIClanExchanger"},
                                {"GUIPersWindow", "GUIFightWidgets", "GUIGiftsWindow", "GUIPartyLootDialog",
                                 "GUILootDistribution"});
        gui = std::make_shared<MainGUI>();
        gui->rebuildRegistry();
        gui->refreshHud();
        world->setMainGUI(gui);
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
            alerts.push_back(title + "|" + text);
            lastButtons = buttons;
        });
        user().name = "Я";
        user().m_kind = 1;
    }
    void TearDown() override {
        MainGUI::setAlertObserver(nullptr);
        world->setMainGUI(nullptr);
        gui.reset();
        KeptWorldWindows::stop("Clan");
        Model::getInstance()->flush();
        user().m_clan.clear();
        user().name.clear();
        user().m_kind = 0;
        world->setSettings(Settings());
        CommandSender::setSendSink(nullptr);
        DirectorTestContext::TearDown();
    }

    UserVO::Data& user() { return world->getUserVO()->getData(); }
    std::vector<std::string> sentNames() const {
        std::vector<std::string> out;
        for (const auto& c : commands) out.push_back(c.get("cmd").toString());
        return out;
    }
    void post(int id, EventParams params = {}) {
        Model::getInstance()->post(id, std::move(params));
        Model::getInstance()->flush();
    }
    static BaseUser member(const std::string& nick, bool leader, const std::string& role = "") {
        return BaseUser(object({{"nick", nick}, {"leader", leader}, {"clanRoleId", role}}));
    }
    static ClanRole role(const std::string& id, const std::string& title) {
        return ClanRole(object({{"id", id}, {"title", title}}));
    }
    /// The player in clan 7 with the members and roles.
    void joinClan(bool playerLeads, std::vector<ClanRole> roles = {}) {
        user().m_clan.setId(7);
        user().m_clan.setKind(1);
        user().m_clan.addMember(member("Я", playerLeads));
        user().m_clan.addMember(member("Друг", false));
        AmfMap<ClanRole> table;
        for (auto& r : roles) table[r.m_fields.getString(0)] = r;
        user().m_clan.setRoles(table);
    }

    World* const world = World::getInstance();
    std::shared_ptr<MainGUI> gui;
    std::vector<core::Amf> commands;
    std::vector<std::string> alerts;
    std::list<GUIAlertButtonWithTag> lastButtons;
};

}  // namespace qm::test
