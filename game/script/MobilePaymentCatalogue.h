#pragma once
// The bundles of game money that the running platform's payment store sells, with the price
// texts the store reports, and the state of purchase transactions. The desktop has no store:
// its bundles are listed without prices and payments cannot be made.

#include <map>
#include <string>

class MobilePaymentCatalogue {
public:
    /// Transaction state of a completed purchase.
    static constexpr int kTransactionCompleted = 6;

    struct Product {
        std::string bundleId;
        std::string price;  // empty until a store supplies it
    };
    struct Transaction {
        int state = 0;
        std::string bundleId;
    };

    /// The catalogue, created on first use and kept until the process ends.
    static MobilePaymentCatalogue* getInstance();

    /// Stores the state; 1 (the store's products arrived) rebuilds the product list.
    void setState(int state);
    /// Empties the products and asks the platform for them again.
    void reload();

    /// The product's price text; empty when the bundle is not listed or has no price.
    std::string getPrice(const std::string& bundleId) const;
    /// The bundle id of the transaction; empty when the transaction is unknown.
    std::string getTransactionBundleId(const std::string& transactionId) const;
    bool isTransactionComplete(const std::string& transactionId) const;
    /// Records a transaction with its state and bundle id (the desktop has no store that would
    /// report one; tests use this).
    void recordTransaction(const std::string& transactionId, int state, const std::string& bundleId) {
        m_transactions[transactionId] = Transaction{state, bundleId};
    }
    /// False on the desktop: there is no payment store.
    bool canMakePayments() const { return false; }

    const std::map<std::string, Product>& getProducts() const { return m_products; }

private:
    MobilePaymentCatalogue();
    void rebuildProducts();

    std::map<std::string, Product> m_products;
    std::map<std::string, Transaction> m_transactions;
    int m_state = 0;
};
