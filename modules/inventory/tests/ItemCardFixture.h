#pragma once
// The item card tests' fixture: the item cell world (1120 x 720 main screen with its windows,
// the test atlas, templates, kinds, slots, qualities, trends, enchant slots) plus the settings
// the card reads, both money kinds, commands as sent and a settable server time.

#include <memory>
#include <string>
#include <vector>

#include "core/events/Model.h"
#include "core/utils/Base64.h"
#include "game/sender/CommandSender.h"
#include "gui/cells/tests/ItemCellFixture.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/main_screen/MainGUI.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"
#include "user/UserVO.h"

namespace qm::test {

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
        // The world pass's windows, the card among them.
        gui->rebuildRegistry();
        gui->refreshHud();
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
