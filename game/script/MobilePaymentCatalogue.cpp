/*
 * Builds the list of bundles for the running platform from the world's payment rows and answers
 * lookups by bundle or transaction id. A reload empties the list and asks the platform again; the
 * platform's handler then calls setState(1), which rebuilds it. Products and transactions are
 * separate maps, and a reload leaves the transactions alone.
 */
#include "game/script/MobilePaymentCatalogue.h"

#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "world/World.h"

MobilePaymentCatalogue* MobilePaymentCatalogue::getInstance() {
    static MobilePaymentCatalogue* instance = new MobilePaymentCatalogue();
    return instance;
}

// The handler keeps this, which stays valid because the one instance is never deleted.
MobilePaymentCatalogue::MobilePaymentCatalogue() {
    // The platform reports its products through the catalogue from now on.
    Platform::setPaymentProductsHandler([this] { setState(1); });
}

void MobilePaymentCatalogue::setState(int state) {
    m_state = state;
    if (state == 1) rebuildProducts();
}

void MobilePaymentCatalogue::reload() {
    m_products.clear();
    Platform::requestPaymentProducts();
}

void MobilePaymentCatalogue::rebuildProducts() {
    World* world = World::getInstance();
    const int platform = world->getEnumValue("platform", Platform::getDeviceType());
    std::vector<std::string> bundleIds;
    // A row counts when field 0 equals the platform's enum value and field 2 is not 0; field 1 is
    // then its bundle id.
    for (const auto& row : world->getMobilePayments()) {
        const PropertyBag& payment = row.second.m_fields;
        if (payment.getInt(0) == platform && payment.getInt(2) != 0)
            bundleIds.push_back(payment.getString(1));
    }

    // No store, so no prices.
    EventParams params;
    params["success"] = false;
    Model::getInstance()->post(BusEvent::kPaymentProducts, params);

    m_products.clear();
    for (const std::string& bundleId : bundleIds) {
        // A bundle id named by two rows is listed once, with an empty price.
        if (m_products.count(bundleId) == 0) m_products.emplace(bundleId, Product{bundleId, std::string()});
    }
}

std::string MobilePaymentCatalogue::getPrice(const std::string& bundleId) const {
    auto it = m_products.find(bundleId);
    return it == m_products.end() ? std::string() : it->second.price;
}

std::string MobilePaymentCatalogue::getTransactionBundleId(const std::string& transactionId) const {
    auto it = m_transactions.find(transactionId);
    return it == m_transactions.end() ? std::string() : it->second.bundleId;
}

bool MobilePaymentCatalogue::isTransactionComplete(const std::string& transactionId) const {
    auto it = m_transactions.find(transactionId);
    return it != m_transactions.end() && it->second.state == kTransactionCompleted;
}
