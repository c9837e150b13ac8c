#pragma once
// The bank's exchange tab: the player's reals, the reals to exchange (numeric pad or arrows, never
// above the player's reals) and the coins they buy (one real buys 10,000 of the smallest coin).
// "Обменять" sends the exchange; the server decides it. Main thread only.

#include <memory>

#include "gui/widgets/GUIPropertyPage.h"

class GUIFrameButton;
class GUILabel;
class GUIMoney;

class GUIExchangePage : public GUIPropertyPage {
public:
    static constexpr int kMinusId = -80;
    static constexpr int kPlusId = -81;

    explicit GUIExchangePage(std::shared_ptr<GUILabel> captionLabel);
    ~GUIExchangePage() override;

    /// Builds the three columns and the button again.
    void build();
    void updateOwnReal();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void onPageShown() override;
    void onPageHidden() override;

    const std::shared_ptr<GUIMoney>& getOwnReal() const { return m_ownReal; }
    const std::shared_ptr<GUIMoney>& getAmount() const { return m_amount; }
    const std::shared_ptr<GUIMoney>& getCoins() const { return m_coins; }
    const std::shared_ptr<GUIFrameButton>& getExchangeButton() const { return m_exchangeButton; }
    const std::shared_ptr<GUIWidget>& getMinusArrow() const { return m_minus; }
    const std::shared_ptr<GUIWidget>& getPlusArrow() const { return m_plus; }

private:
    void onAmountChanged();

    std::shared_ptr<GUILabel> m_captionLabel;
    std::shared_ptr<GUIMoney> m_ownReal;
    std::shared_ptr<GUIMoney> m_amount;
    std::shared_ptr<GUIMoney> m_coins;
    std::shared_ptr<GUIFrameButton> m_exchangeButton;
    std::shared_ptr<GUIWidget> m_minus;
    std::shared_ptr<GUIWidget> m_plus;
};
