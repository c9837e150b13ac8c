// A sale pays what the item card shows: a character of the double holding one unit of every item
// template the double serves with a price and without "denyDrop" (and of each template that wears
// one marked broken and one worn down without the mark) sells each from the bag through its
// card's sale window ("Продать", then "Продать" confirmed); the money the double pays is the price
// the window showed, also for the cheapest templates, whose refund share is below 1.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/server/StateDatabase.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/main_screen/MainGUI.h"
#include "gui/GUIMoney.h"
#include "tests/e2e/EndToEndFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace sale_refund_e2e {
namespace {

/// The units given of each template: a whole one, and of a template that wears one marked broken
/// and one worn down to nothing without the mark.
enum class Unit { Whole, MarkedBroken, WornDown };
constexpr Unit kUnits[] = {Unit::Whole, Unit::MarkedBroken, Unit::WornDown};

bool givenOf(int tpl, Unit unit) { return unit == Unit::Whole || devcontent::itemStartDurability(tpl) > 0; }

std::string saleItemId(int uid, int tpl, Unit unit) {
    const char* kind = unit == Unit::Whole ? "-sale" : unit == Unit::MarkedBroken ? "-broken" : "-worn";
    return std::to_string(uid) + kind + std::to_string(tpl);
}

/// Gives the stopped double's character one unit of each template in its bag, in the store the
/// double reads at its next start. False with a reason when the row cannot be read or written.
bool giveUnits(const std::string& dataDir, int uid, const std::vector<int>& templates, std::string& why) {
    sqlite3* db = nullptr;
    const std::string path = dataDir + "/" + devserver::StateDatabase::kFileName;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        why = "cannot open " + path;
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 5000);
    core::Amf record;
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, "SELECT record FROM characters WHERE uid = ?1;", -1, &st, nullptr) == SQLITE_OK &&
              sqlite3_bind_int(st, 1, uid) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
    if (ok) {
        const int size = sqlite3_column_bytes(st, 0);
        ok = record.decode(static_cast<const std::uint8_t*>(sqlite3_column_blob(st, 0)), size) == size;
    }
    sqlite3_finalize(st);
    if (!ok) {
        why = "cannot read the character " + std::to_string(uid);
        sqlite3_close(db);
        return false;
    }
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    for (int tpl : templates)
        for (const Unit unit : kUnits) {
            if (!givenOf(tpl, unit)) continue;
            const std::string id = saleItemId(uid, tpl, unit);
            core::Amf& item = record["items"][id];
            item["id"] = id;
            item["itemTplId"] = tpl;
            item["place"]["bag"] = 1;
            item["createTime"] = now;
            item["durability"] = unit == Unit::Whole ? devcontent::itemStartDurability(tpl) : 0;
            if (unit == Unit::MarkedBroken) item["broken"] = true;
            if (const double lifetime = devcontent::itemTemplateLifetime(tpl); lifetime > 0)
                item["expireTime"] = now + lifetime;
        }
    const std::vector<std::uint8_t> bytes = record.encodeToVector();
    ok = sqlite3_prepare_v2(db, "UPDATE characters SET record = ?2 WHERE uid = ?1;", -1, &st, nullptr) == SQLITE_OK &&
         sqlite3_bind_int(st, 1, uid) == SQLITE_OK &&
         sqlite3_bind_blob(st, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
         sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (!ok) why = "cannot write the character " + std::to_string(uid);
    return ok;
}

class SaleRefundEndToEnd : public EndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override { return {"--bag_size=1000"}; }
};

TEST_F(SaleRefundEndToEnd, EveryPricedTemplateSellsForThePriceItsSaleWindowShows) {
    const std::string email = "refund@example.org", password = "secret-pass-31";
    enterAsNewPlayer(email, password, "Скупщик");
    if (HasFatalFailure()) return;
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    ASSERT_TRUE(user && world->getMainGUI());
    const int uid = user->getId();

    // Every template the client was served that the double prices and lets be sold.
    std::vector<int> sellable;
    for (const auto& [id, tpl] : world->getItemTpls()) {
        const devcontent::ServedItemTemplate* served = devcontent::servedItemTemplate(static_cast<int>(id));
        if (served && served->price >= 1 && !served->denyDrop) sellable.push_back(static_cast<int>(id));
    }
    ASSERT_FALSE(sellable.empty());
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    std::string why;
    ASSERT_TRUE(giveUnits(server.dataDir(), uid, sellable, why)) << why;
    ASSERT_TRUE(server.start({"--lang=ru", "--poll_hold=1", "--bag_size=1000"})) << server.stderrText();
    const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
    setShardDirectoryHosts(host, host);
    signInAgain(email, password, uid);
    if (HasFatalFailure()) return;
    // The restarted world has a user model and a main screen of its own.
    user = world->getUserVO();
    std::shared_ptr<MainGUI> gui = world->getMainGUI();
    ASSERT_TRUE(user && gui);

    for (int tplId : sellable)
        for (const Unit unit : kUnits) {
            if (!givenOf(tplId, unit)) continue;
            const devcontent::ServedItemTemplate* served = devcontent::servedItemTemplate(tplId);
            const std::string itemId = saleItemId(uid, tplId, unit);
            SCOPED_TRACE(itemId + " " + served->title + " price " + std::to_string(served->price));
            const ItemData* item = user->getBag().findItem(itemId);
            ASSERT_TRUE(item);
            ASSERT_EQ(item->getBroken(), unit == Unit::MarkedBroken);
            gui->showItemInfo({{"place", std::string("bag")}, {"itemTplId", tplId}, {"itemData", *item}});
            std::shared_ptr<GUIItemInfo> card = gui->getItemInfo();
            ASSERT_TRUE(card && card->isOpen());
            card->onWidgetEvent(card.get(), GUIItemInfo::kSellId, GUIWidget::kUiClicked, UiEventPoint());
            ASSERT_EQ(card->getState(), GUIItemInfoState::Dispose);
            ASSERT_TRUE(card->getCountPicker() && card->getCountPicker()->getMoney());
            ASSERT_EQ(card->getCountPicker()->getCount(), 1);
            const int shown = card->getCountPicker()->getMoney()->getMoney();
            EXPECT_GE(shown, 1);
            const int before = user->getMoney();
            const int seq = getNextCommandSeq();
            card->onWidgetEvent(card.get(), GUIItemInfo::kConfirmId, GUIWidget::kUiClicked, UiEventPoint());
            ASSERT_TRUE(answered("dropItem", seq, true)) << testing::PrintToString(server.lines());
            framesUntil([&] { return user->getMoney() != before; }, std::chrono::seconds(5));
            EXPECT_EQ(user->getMoney() - before, shown);
            if (card->isOpen()) card->close();
        }
}

}  // namespace
}  // namespace sale_refund_e2e
}  // namespace qm::test
