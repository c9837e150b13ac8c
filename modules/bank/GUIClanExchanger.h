#pragma once
// The clan money exchanger ("clanexchanger"): a clan member puts coins or reals up for exchange
// at the clan's rate, sees what is left of the deposit and takes it back; the leader sets the
// rate within the clan settings' bounds. The server does the exchange: the window shows the
// player's money and the clan record and sends "clanExchangeMoney" and "clanSetExchangeRate".
// It follows the money (bus 113), the clan (181) and its members (184) while open and closes when
// the player changes location (170). Main thread only.

#include <memory>

#include "modules/main_screen/RecordableWindow.h"

class GUIFrameButton;
class GUILabel;
class GUIListPanel;
class GUIMoney;
class GUISpriteButton;

class GUIClanExchanger : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIClanExchanger();
    ~GUIClanExchanger() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void refreshFromClan();
    void refreshPlayerMoney();
    void recalcGameToReal(bool keepReal);
    void recalcRealToGame();
    void rebuildRateField();
    /// The change handlers of the typed fields.
    void onGameAmountChanged() { recalcGameToReal(false); }
    void onRealAmountChanged() { recalcRealToGame(); }
    void onRateChanged();

    int getRate() const { return m_rate; }
    const std::shared_ptr<GUIMoney>& getRateField() const { return m_rateField; }
    const std::shared_ptr<GUIFrameButton>& getChangeRateButton() const { return m_changeRateButton; }
    const std::shared_ptr<GUIMoney>& getLeftForExchange() const { return m_leftForExchange; }
    const std::shared_ptr<GUILabel>& getNoMoneyLeft() const { return m_noMoneyLeft; }
    const std::shared_ptr<GUIMoney>& getMyDeposit() const { return m_myDeposit; }
    const std::shared_ptr<GUILabel>& getNoMoneyMine() const { return m_noMoneyMine; }
    const std::shared_ptr<GUIFrameButton>& getTakeBackButton() const { return m_takeBackButton; }
    const std::shared_ptr<GUIMoney>& getMyReal() const { return m_myReal; }
    const std::shared_ptr<GUISpriteButton>& getRealLess() const { return m_realLess; }
    const std::shared_ptr<GUISpriteButton>& getRealMore() const { return m_realMore; }
    const std::shared_ptr<GUIMoney>& getRealAmount() const { return m_realAmount; }
    const std::shared_ptr<GUIMoney>& getGameToReceive() const { return m_gameToReceive; }
    const std::shared_ptr<GUIFrameButton>& getDepositRealButton() const { return m_depositRealButton; }
    const std::shared_ptr<GUIMoney>& getMyMoney() const { return m_myMoney; }
    const std::shared_ptr<GUISpriteButton>& getGameLess() const { return m_gameLess; }
    const std::shared_ptr<GUISpriteButton>& getGameMore() const { return m_gameMore; }
    const std::shared_ptr<GUIMoney>& getGameAmount() const { return m_gameAmount; }
    const std::shared_ptr<GUIMoney>& getRealToReceive() const { return m_realToReceive; }
    const std::shared_ptr<GUIFrameButton>& getDepositGameButton() const { return m_depositGameButton; }
    const std::shared_ptr<GUIListPanel>& getRules() const { return m_rules; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }

private:
    std::shared_ptr<GUIFrame> buildDepositPanel();
    std::shared_ptr<GUIFrame> buildGamePanel();
    std::shared_ptr<GUIFrame> buildRealPanel();
    std::shared_ptr<GUIFrame> buildRatePanel();
    std::shared_ptr<GUIListPanel> buildRulesList();
    std::shared_ptr<GUIFrame> box(int spacing) const;
    std::shared_ptr<GUIFrameButton> colourButton(const char* caption, const char* colour);
    int columnWidth() const;
    void resetOffers();

    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIFrame> m_rateBox;
    std::shared_ptr<GUIMoney> m_rateField;
    std::shared_ptr<GUIFrameButton> m_changeRateButton;
    std::shared_ptr<GUIMoney> m_leftForExchange;
    std::shared_ptr<GUILabel> m_noMoneyLeft;
    std::shared_ptr<GUIMoney> m_myDeposit;
    std::shared_ptr<GUILabel> m_noMoneyMine;
    std::shared_ptr<GUIFrameButton> m_takeBackButton;
    std::shared_ptr<GUIMoney> m_myReal;
    std::shared_ptr<GUISpriteButton> m_realLess;
    std::shared_ptr<GUISpriteButton> m_realMore;
    std::shared_ptr<GUIMoney> m_realAmount;
    std::shared_ptr<GUIMoney> m_gameToReceive;
    std::shared_ptr<GUIFrameButton> m_depositRealButton;
    std::shared_ptr<GUIMoney> m_myMoney;
    std::shared_ptr<GUISpriteButton> m_gameLess;
    std::shared_ptr<GUISpriteButton> m_gameMore;
    std::shared_ptr<GUIMoney> m_gameAmount;
    std::shared_ptr<GUIMoney> m_realToReceive;
    std::shared_ptr<GUIFrameButton> m_depositGameButton;
    std::shared_ptr<GUIListPanel> m_rules;
    int m_rate = 1;
    int m_contentHeight = 0;
    int m_areaId = 0;  // the player's location at the opening
};
