#pragma once
// The bank's purchase tab in the "en" bank mode: the collections strip over three payment-method
// blocks (payment systems, e-wallet, SMS). A block's click (bus 289) opens the method's payment
// page for the player in the system browser; the purchase is credited by the server. The content
// exists only while the tab is shown. Main thread only.

#include <memory>
#include <string>

#include "gui/widgets/GUIPropertyPage.h"

class GUILabel;

class GUIEnPayPage : public GUIPropertyPage {
public:
    explicit GUIEnPayPage(std::shared_ptr<GUILabel> captionLabel);
    ~GUIEnPayPage() override;

    /// The payment URL of a block's key ("paywall", "ewallet", "sms"); empty for others or a
    /// missing setting or session.
    static std::string paymentUrl(const std::string& key);

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onPageShown() override;
    void onPageHidden() override;

    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }

private:
    std::shared_ptr<GUILabel> m_captionLabel;
    std::shared_ptr<GUIFrame> m_content;
};
