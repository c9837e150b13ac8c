#pragma once
// One purchase offer of the mobile payment page: the amount (reals or gold; the typed-amount row
// lets the player enter it), the running money bonus, the bonus items the amount earns and the
// buy button with the price in the payment system's currency, which opens the payment in the
// system browser. Rebuilt whole on user information (bus 103), a store answer (288), the bonus's
// end and a typed change. Main thread only.

#include <memory>
#include <string>

#include "core/props/PropertyBag.h"
#include "gui/GUIFrame.h"

class GUICell;
class GUIFrameButton;
class GUIMoney;

class GUIMobilePaymentItem : public GUIFrame {
public:
    /// amount: hundredths of a real, or gold in whole-gold hundredths (times 100 below); negative:
    /// the typed-amount row starting at "fixUserPayment".
    GUIMobilePaymentItem(int amount, int width, int userId, int payTypeId, bool goldMode, double rate,
                         double ante, std::string currencyFormat, bool phoneRequired, std::string phone);
    ~GUIMobilePaymentItem() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void init() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    virtual void setPhone(const std::string& phone) { m_phone = phone; }

    void rebuild();
    /// The URL the buy button opens (empty when the phone is wrong or there is no session).
    std::string payUrl() const;

    bool isGoldMode() const { return m_goldMode; }
    bool isTypedAmount() const { return m_typedAmount; }
    bool isBonusShown() const { return m_bonusShown; }
    int getAmount() const { return m_amount; }
    double getWholeUnits() const { return m_wholeUnits; }
    const std::string& getPhone() const { return m_phone; }
    const std::string& getPriceText() const { return m_priceText; }
    const std::shared_ptr<GUIFrameButton>& getBuyButton() const { return m_buyButton; }
    const std::shared_ptr<GUIMoney>& getAmountWidget() const { return m_amountWidget; }
    const std::shared_ptr<GUICell>& getBonusCell() const { return m_bonusCell; }
    /// (template id, count) of the bonus items, in order of first appearance.
    const std::vector<std::pair<int, int>>& getBonusItems() const { return m_bonusItems; }
    /// The payment record ("mobilePayments" fields); never filled by the page.
    void setPaymentRecord(const PropertyBag& record) { m_paymentRecord = record; }

    /// The amount widget's change action: takes its whole units and rebuilds at the next update.
    void onAmountChanged();

private:
    int wholeUnitsOfAmount() const;

    int m_userId;
    int m_payTypeId;
    bool m_goldMode;
    double m_wholeUnits = 0.0;
    double m_rate;
    double m_ante;
    std::string m_currencyFormat;
    bool m_phoneRequired;
    std::string m_phone;
    PropertyBag m_paymentRecord;
    int m_amount;
    std::shared_ptr<GUICell> m_bonusCell;
    std::shared_ptr<GUIFrameButton> m_buyButton;
    std::shared_ptr<GUIMoney> m_amountWidget;
    bool m_bonusShown = false;
    bool m_typedAmount = false;
    std::string m_priceText;
    std::vector<std::pair<int, int>> m_bonusItems;
};
