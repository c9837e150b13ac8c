#pragma once
// The item card tests' fixture: the item cell world (1120 x 720 main screen with its windows,
// the test atlas, templates, kinds, slots, qualities, trends, enchant slots) plus the settings
// the card reads, both money kinds, commands as sent and a settable server time.
// The main screen with its world windows is made by the first case and kept for the process
// (making its windows costs more than most cases take); each case closes what it opened.
// Fixtures whose cases read a window's state from before its first use make a new screen per
// case (keepsScreen false).

#include <memory>
#include <string>
#include <vector>

#include "core/events/Model.h"
#include "core/utils/Base64.h"
#include "engine/gl/tests/GLTestContext.h"
#include "game/sender/CommandSender.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/item_cells/tests/ItemCellFixture.h"
#include "modules/main_screen/MainGUI.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"
#include "user/UserVO.h"

namespace qm::test {

/// The item card tests' main screen, kept from the first case to the end of the process and
/// deleted (in the GL context, before the test window goes) by a test environment.
class ItemCardScreen : public ::testing::Environment {
public:
    static std::shared_ptr<MainGUI>& screen() {
        static std::shared_ptr<MainGUI> kept;
        return kept;
    }
    static void keep(std::shared_ptr<MainGUI> gui) {
        static bool registered = false;
        if (!registered) {
            ::testing::AddGlobalTestEnvironment(new ItemCardScreen);
            registered = true;
        }
        screen() = std::move(gui);
    }
    void TearDown() override {
        std::shared_ptr<MainGUI>& gui = screen();
        if (!gui) return;
        std::string noDisplay;
        TestGLWindow::makeCurrent(noDisplay);
        if (World::getInstance()->getMainGUI() == gui) World::getInstance()->setMainGUI(nullptr);
        gui.reset();
        TestGLWindow::release();
    }
};

class ItemCardTest : public ItemCellTest {
protected:
    static constexpr int kGlobalStore = 9;
    static constexpr int kGame = 1;
    static constexpr int kReal = 2;

    void SetUp() override {
        ItemCellTest::SetUp();
        CommandSender::setSendSink([this](const core::Amf& command, bool) {
            sent.push_back(command);
            return static_cast<int>(sent.size()) + 100;
        });
        AmfMap<AmfMap<int>> enums;
        enums["weaponType"]["doubleHand"] = 2;
        enums["moneyType"]["game"] = kGame;
        enums["moneyType"]["real"] = kReal;
        store(&World::setEnum, std::move(enums));
        setSettings({});
        user()->getData().m_beltName = "belt";
        // The world pass's windows, the card among them: made once, by the first case.
        if (!gui->hasRegistry()) {
            gui->rebuildRegistry();
            gui->refreshHud();
            if (keepsScreen()) ItemCardScreen::keep(gui);
        }
    }
    void TearDown() override {
        if (auto info = card()) info->close();
        UserVO::Data& d = user()->getData();
        d.m_beltArticles.clear();
        d.m_belt2Articles.clear();
        d.m_linkedArticles.clear();
        d.m_linked2Articles.clear();
        d.m_attrs.clear();
        CommandSender::setSendSink(nullptr);
        Model::getInstance()->flush();
        ItemCellTest::TearDown();
    }

    bool keepsScreen() const override { return true; }
    std::shared_ptr<MainGUI> makeScreen() override {
        auto kept = keepsScreen() ? ItemCardScreen::screen() : nullptr;
        return kept ? kept : MainGUI::create();
    }

    /// The settings the card reads, with extra members.
    void setSettings(std::initializer_list<std::pair<std::string, core::Amf>> extra) {
        core::Amf source = object({{"mixTrendAttr", "mixTrend"},
                                   {"noValueItemsAttr", "noValue"},
                                   {"globalStoreNpc", kGlobalStore},
                                   {"refundRate", 0.5},
                                   {"brokenItemMult", 0.5}});
        for (const auto& member : extra) source[member.first] = member.second;
        store(&World::setSettings, Settings(source));
    }

    static std::shared_ptr<GUIItemInfo> card() {
        auto gui = World::getInstance()->getMainGUI();
        return gui ? gui->getItemInfo() : nullptr;
    }
    /// Opens the card through the main screen.
    std::shared_ptr<GUIItemInfo> show(const EventParams& params) {
        gui->showItemInfo(params);
        return card();
    }
    static NpcItem offer(int id, int npcId, int tplId, int price, int moneyType) {
        NpcItem o;
        o.m_fields.setInt(NpcItem::kId, id);
        o.m_fields.setInt(NpcItem::kNpcId, npcId);
        o.m_fields.setInt(NpcItem::kItemTplId, tplId);
        o.m_fields.setInt(NpcItem::kPrice, price);
        o.m_fields.setInt(NpcItem::kMoneyType, moneyType);
        return o;
    }
    std::vector<core::Amf> sentWith(const std::string& cmd) const {
        std::vector<core::Amf> out;
        for (const auto& command : sent)
            if (command.get("cmd").toString() == cmd) out.push_back(command);
        return out;
    }
    /// The stored value of a "storeCustomData" command (Base64, then AMF3).
    static core::Amf storedValue(const core::Amf& command) {
        Base64Buffer buffer;
        int length = 0;
        const unsigned char* bytes = base64Decode(buffer, command.get("val").toString().c_str(), &length);
        core::Amf value;
        if (bytes) value.decode(bytes, length);
        return value;
    }
    static void flush() { Model::getInstance()->flush(); }

    std::vector<core::Amf> sent;
};

}  // namespace qm::test
