/*
 * Carries the values of a payment system from construction to the info panel, which reads them
 * through the getters when the row is picked. They have no setters; what changes later is the
 * selection and the size, which follows the logo.
 */
#pragma once
// One payment system in the mobile payment page's list: its logo, the values of its "payTypes"
// record, and the dark yellow frame while it is the picked one. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUILazySprite;

class GUIMobilePaySystemListLabel : public GUIFrame {
public:
    GUIMobilePaySystemListLabel(double order, std::string currencyFormat, double rate, double ante,
                                std::string additionalTitle, bool terminal, bool phone, bool realSelectHidden,
                                std::string link, std::string adapter, const std::string& logoPath, int payTypeId);
    ~GUIMobilePaySystemListLabel() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    virtual double getOrder() const { return m_order; }
    virtual const std::string& getCurrencyFormat() const { return m_currencyFormat; }
    virtual double getRate() const { return m_rate; }
    virtual double getAnte() const { return m_ante; }
    virtual const std::string& getAdditionalTitle() const { return m_additionalTitle; }
    virtual bool isTerminal() const { return m_terminal; }
    virtual bool isRealSelectHidden() const { return m_realSelectHidden; }
    virtual bool needsPhone() const { return m_phone; }
    virtual const std::string& getLink() const { return m_link; }
    virtual const std::string& getAdapter() const { return m_adapter; }
    virtual int getPayTypeId() const { return m_payTypeId; }
    virtual bool isSelected() const { return m_selected; }
    void setSelected(bool selected) override;

    const std::shared_ptr<GUILazySprite>& getLogo() const { return m_logo; }
    /// The dark yellow frame's decoration key.
    int getFrameKey() const { return m_frameKey; }

private:
    void fitToLogo();

    double m_order;
    // Format string into which the info panel puts the rate and an offer puts its price.
    std::string m_currencyFormat;
    double m_rate;
    // Fixed part of an offer's price, added once after the units are multiplied by the rate: 5
    // units at rate 80 with 10 here cost 410.
    double m_ante;
    std::string m_additionalTitle;
    // Together with m_realSelectHidden picks the panel's mode; this flag wins when both are set.
    bool m_terminal;
    bool m_realSelectHidden;
    bool m_phone;
    std::string m_link;
    std::string m_adapter;
    int m_payTypeId;
    // Lets setSelected skip a repeated call with the same state.
    bool m_selected = false;
    std::shared_ptr<GUILazySprite> m_logo;
    // Negative means that the row has no frame to show or hide.
    int m_frameKey = -1;
};
