#pragma once
// The offers of a payment system on the mobile payment page: one row per "fixPayments" amount
// with the amount as reals and as gold side by side; a negative amount gives one full-width row
// whose amount the player types. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"

class GUIMobilePaymentItem;

class GUIMobilePayments : public GUIFrame {
public:
    GUIMobilePayments(int width, int userId, int payTypeId, bool goldMode, double rate, double ante,
                      const std::string& currencyFormat, bool phoneRequired, const std::string& phone);
    ~GUIMobilePayments() override;

    /// Hands the phone text to every offer.
    virtual void setPhone(const std::string& phone);

    const std::vector<std::shared_ptr<GUIMobilePaymentItem>>& getItems() const { return m_items; }

private:
    std::vector<std::shared_ptr<GUIMobilePaymentItem>> m_items;
};
