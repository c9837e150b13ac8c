#pragma once
// The gifts window's world: gift types and templates of every kind the window tells apart, the
// qualities, the player's nick, money and available gifts, the GUI atlas, the command capture
// and the alerts, on the main screen in the world state.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "data/AchievementToItemRecords.h"
#include "gui/GUILabel.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "records/ItemClassRecords.h"
#include "tests/support/TestAtlas.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {

class GiftsFixture : public UserModelFixture {
protected:
    // Gift types.
    static constexpr int kCharms = 1;    // order 2
    static constexpr int kSweets = 2;    // order 1: the first tab
    static constexpr int kClan = 3;      // "clan", order 3
    static constexpr int kHoliday = 4;   // "hideInStore", order 0
    static constexpr int kRare = 5;      // "emptyText", no template
    static constexpr int kPersonal = 6;  // only a personal template nobody has
    static constexpr int kBerries = 40007;  // order 1 like the sweets, a later id past 16 bits
    // Templates of the sweets, in gift order: 12, 13, 10, 14, 11.
    static constexpr int kRose = 10;        // quality 2, 5 game money
    static constexpr int kRosary = 11;      // quality 2, 5 game money, after "Роза"
    static constexpr int kGingerbread = 12; // quality 3, free
    static constexpr int kHoney = 13;       // quality 2, 7 real money
    static constexpr int kRoseToo = 14;     // "Роза" again: after 10 by id
    static constexpr int kBanner = 15;      // "forClan", 100 game money
    static constexpr int kSecret = 16;      // personal, not available
    static constexpr int kCharm = 17;       // "denyAnonym", money type 3, price 1,000,000
    static constexpr int kTree = 18;        // of the hidden type
    static constexpr int kRaspberry = 19;   // quality 9 (no record), 1 game money
    static constexpr int kRing = 20;        // personal, available
    static constexpr int kPearl = 21;       // personal, not available (berries)
    static constexpr const char* kNick = "Странник";

    void SetUp() override {
        UserModelFixture::SetUp();
        loadTestAtlas();
        // The gifts window, which the cases open and read, is not carried: each case makes it anew.
        KeptWorldWindows::start(
            "Gifts", {}, {"GUIPersWindow", "GUIFightWidgets", "GUIPartyLootDialog", "GUILootDistribution"});
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
        World* world = World::getInstance();
        AmfLongMap<GiftType> types;
        auto type = [&](int id, const char* title, int order,
                        std::initializer_list<std::pair<std::string, core::Amf>> more = {}) {
            core::Amf record = object(more);
            record["id"] = id;
            record["title"] = title;
            record["order"] = order;
            record["picture"] = "images/giftTypes/" + std::to_string(id) + ".png";
            types[id] = GiftType(record);
        };
        type(kCharms, "Обереги", 2);
        type(kSweets, "Сладости", 1);
        type(kClan, "Клановые", 3, {{"clan", true}});
        type(kHoliday, "Праздничные", 0, {{"hideInStore", true}, {"clan", true}});
        type(kRare, "Редкие", 4, {{"emptyText", "Скоро появятся"}});
        type(kPersonal, "Личные", 5);
        type(kBerries, "Ягоды", 1);
        world->setGiftTypes(std::move(types));
        AmfLongMap<GiftTpl> tpls;
        auto tpl = [&](int id, const char* title, int typeId, int quality, int price, int moneyType,
                       std::initializer_list<std::pair<std::string, core::Amf>> more = {}) {
            core::Amf record = object(more);
            record["id"] = id;
            record["title"] = title;
            record["giftType"] = typeId;
            record["quality"] = quality;
            record["price"] = price;
            record["moneyType"] = moneyType;
            record["validity"] = 86400;
            record["picture"] = "images/gifts/" + std::to_string(id) + ".png";
            tpls[id] = GiftTpl(record);
        };
        tpl(kRose, "Роза", kSweets, 2, 5, 1);
        tpl(kRosary, "Розарий", kSweets, 2, 5, 1);
        tpl(kGingerbread, "Пряник", kSweets, 3, 0, 1);
        tpl(kHoney, "Мёд", kSweets, 2, 7, 2);
        tpl(kRoseToo, "Роза", kSweets, 2, 5, 1);
        tpl(kBanner, "Знамя", kClan, 1, 100, 1, {{"forClan", true}});
        tpl(kSecret, "Тайна", kPersonal, 1, 1, 1, {{"personal", true}});
        tpl(kCharm, "Оберег", kCharms, 1, 1000000, 3, {{"denyAnonym", true}});
        tpl(kTree, "Ёлка", kHoliday, 1, 1, 1);
        tpl(kRaspberry, "Малина", kBerries, 9, 1, 1);
        tpl(kRing, "Кольцо", kBerries, 1, 1, 1, {{"personal", true}});
        tpl(kPearl, "Жемчуг", kBerries, 1, 1, 1, {{"personal", true}});
        world->setGiftTpls(std::move(tpls));
        AmfLongMap<Quality> qualities;
        qualities[1] = Quality(object({{"id", 1}, {"color", "#20C020"}}));
        qualities[2] = Quality(object({{"id", 2}, {"color", "#3C78FF"}}));
        qualities[3] = Quality(object({{"id", 3}, {"color", "#A040E0"}}));
        world->setQualities(std::move(qualities));
        data().name = kNick;
        data().m_money = 1000;
        data().m_real = 500;
        data().m_availableGifts = {kRing};
        sent.clear();
        alerts.clear();
    }
    void TearDown() override {
        World* world = World::getInstance();
        world->setGiftTypes(AmfLongMap<GiftType>());
        world->setGiftTpls(AmfLongMap<GiftTpl>());
        world->setQualities(AmfLongMap<Quality>());
        data().m_availableGifts.clear();
        gui->setState(MainGUI::kStateTornDown);
        KeptWorldWindows::stop("Gifts");
        UserModelFixture::TearDown();
    }

    /// The commands of that name sent so far.
    std::vector<core::Amf> commands(const std::string& name) const {
        std::vector<core::Amf> out;
        for (const core::Amf& command : sent)
            if (command.get("cmd").toString() == name) out.push_back(command);
        return out;
    }
    /// Every label text under the node, depth first.
    static void labelTexts(const cocos2d::CCNode& node, std::vector<std::string>& out) {
        for (const auto& child : node.getChildren()) {
            if (auto* label = dynamic_cast<GUILabel*>(child.get())) out.push_back(label->getStoredText());
            labelTexts(*child, out);
        }
    }
    static std::vector<std::string> labelTexts(const cocos2d::CCNode& node) {
        std::vector<std::string> out;
        labelTexts(node, out);
        return out;
    }
    /// The first node of that type under the node, depth first.
    template <class T>
    static T* find(const cocos2d::CCNode& node) {
        for (const auto& child : node.getChildren()) {
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
            if (T* deeper = find<T>(*child)) return deeper;
        }
        return nullptr;
    }
    static void press(GUIWidget& target, GUIWidget* sender, int eventId) {
        target.onWidgetEvent(sender, eventId, GUIWidget::kUiClicked, UiEventPoint{});
        flush();
    }
};

}  // namespace qm::test
