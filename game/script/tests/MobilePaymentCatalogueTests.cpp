#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "game/script/MobilePaymentCatalogue.h"
#include "world/World.h"

namespace {

struct CatalogueRow {
    const char* key;
    int platform;
    const char* bundleId;
    int moneyType;
};

void setTables(const std::vector<CatalogueRow>& rows) {
    AmfMap<AmfMap<int>> enums;
    enums["platform"]["ios"] = 1;
    enums["platform"]["desktop"] = 3;
    World::getInstance()->setEnum(std::move(enums));

    AmfMap<Payment> payments;
    for (const CatalogueRow& row : rows) {
        Payment payment;
        payment.m_fields[0] = row.platform;
        payment.m_fields[1] = std::string(row.bundleId);
        payment.m_fields[2] = row.moneyType;
        payments[row.key] = payment;
    }
    World::getInstance()->setMobilePayments(std::move(payments));
}

class ProductsEvents : public EventListener {
public:
    ProductsEvents() { Model::getInstance()->addListener(BusEvent::kPaymentProducts, this); }
    void onEvent(int, EventDispatcher*, const EventParams& params) override {
        successes.push_back(boost::any_cast<bool>(params.at("success")));
    }
    std::vector<bool> successes;
};

std::vector<std::string> listed() {
    std::vector<std::string> ids;
    for (const auto& product : MobilePaymentCatalogue::getInstance()->getProducts())
        ids.push_back(product.first);
    return ids;
}

TEST(MobilePaymentCatalogue, DesktopListsItsBundlesWithoutPrices) {
    ProductsEvents events;
    setTables({{"a", 3, "gold.100", 2},
               {"b", 3, "nothing", 0},   // sells nothing
               {"c", 1, "ios.100", 2},   // another platform
               {"d", 3, "gold.100", 1},  // same bundle again
               {"e", 3, "gold.500", 1}});
    MobilePaymentCatalogue* catalogue = MobilePaymentCatalogue::getInstance();
    catalogue->reload();

    EXPECT_EQ(listed(), (std::vector<std::string>{"gold.100", "gold.500"}));
    EXPECT_EQ(catalogue->getPrice("gold.100"), "");
    EXPECT_EQ(catalogue->getPrice("ios.100"), "");
    EXPECT_FALSE(catalogue->canMakePayments());

    Model::getInstance()->flush();
    EXPECT_EQ(events.successes, std::vector<bool>{false});

    // A later reload replaces the list.
    setTables({{"z", 3, "gold.9", 5}});
    catalogue->reload();
    EXPECT_EQ(listed(), std::vector<std::string>{"gold.9"});
    Model::getInstance()->flush();
}

TEST(MobilePaymentCatalogue, UnknownTransactions) {
    MobilePaymentCatalogue* catalogue = MobilePaymentCatalogue::getInstance();
    EXPECT_FALSE(catalogue->isTransactionComplete("t-1"));
    EXPECT_EQ(catalogue->getTransactionBundleId("t-1"), "");
}

TEST(MobilePaymentCatalogue, OtherStatesKeepTheList) {
    setTables({{"a", 3, "gold.100", 2}});
    MobilePaymentCatalogue* catalogue = MobilePaymentCatalogue::getInstance();
    catalogue->reload();
    setTables({});
    catalogue->setState(2);
    EXPECT_EQ(listed(), std::vector<std::string>{"gold.100"});
    Model::getInstance()->flush();
}

}  // namespace
