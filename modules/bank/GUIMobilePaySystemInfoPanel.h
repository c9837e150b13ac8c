#pragma once
// The right side of the mobile payment page: the picked payment system's title, its "Подробнее"
// link, its rate, the phone box when the system asks for one, then by its flags the offers, the
// player's id for a terminal, or the button that continues the payment on the system's site.
// Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUIListPanel;
class GUIMobilePayments;
class GUIMobilePaySystemListLabel;
class GUIRichTextEdit;

class GUIMobilePaySystemInfoPanel : public GUIFrame {
public:
    enum class Mode { None, Offers, Terminal, Link };

    GUIMobilePaySystemInfoPanel();
    ~GUIMobilePaySystemInfoPanel() override;

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Rebuilds the panel for the row.
    void showPaySystem(const GUIMobilePaySystemListLabel& row);
    /// The pay action of the link mode: opens the payment on the game host (an alert and nothing
    /// opened for a phone that is not ten digits).
    void openPayment(const std::string& title, const std::shared_ptr<GUIRichTextEdit>& phoneInput, int payTypeId);
    /// The URL of the link mode's pay action; empty when the phone is wrong or there is no session.
    static std::string paymentUrl(const std::string& phone, int payTypeId);

    Mode getMode() const { return m_mode; }
    int getShowCount() const { return m_showCount; }
    const std::shared_ptr<GUIRichTextEdit>& getPhoneInput() const { return m_phoneInput; }
    const std::shared_ptr<GUIMobilePayments>& getOffers() const { return m_offers; }
    const std::shared_ptr<GUIWidget>& getContinueButton() const { return m_continueButton; }

private:
    std::shared_ptr<GUIRichTextEdit> m_phoneInput;
    std::shared_ptr<GUIMobilePayments> m_offers;
    std::shared_ptr<GUIWidget> m_continueButton;
    Mode m_mode = Mode::None;
    int m_showCount = 0;
};
