#pragma once
// The trade window "tradeDialogWindow": two players exchange items and money. Left the own offer,
// right the opponent's; each side's condition in a floating window of its own (children of the
// main screen). The server drives the trade: the opponent half listens to the trade events and
// updates both halves; closing the window while the trade runs sends "tradeCancel". The window's
// lifetime, openings and closings go to the main screen's window call recorder. Main thread only.

#include <memory>
#include <string>

#include "modules/main_screen/RecordableWindow.h"
#include "modules/store/GUIMyTradeFrame.h"

class BaseUser;
class GUIMoneyLabel;
class GUIOppTradeFrame;
class GUITradeCondition;

class GUITradeDialog : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUITradeDialog();
    ~GUITradeDialog() override;

    static std::shared_ptr<GUITradeDialog> create();

    void init() override;
    void onOpen() override;
    void onClose() override;

    /// The own condition window's callback: both agreements off, then "tradeSetNote".
    void onOwnConditionSent(const std::string& text);
    /// Puts the two players' lines into the title panel in place of the title.
    void showHeader(const BaseUser& opponent);

    /// The player's own side of the trade.
    const std::shared_ptr<GUIMyTradeFrame>& getMyTradeFrame() const { return m_myFrame; }
    const std::shared_ptr<GUIMyTradeFrame>& getMyFrame() const { return m_myFrame; }
    const std::shared_ptr<GUIOppTradeFrame>& getOppFrame() const { return m_oppFrame; }
    const std::shared_ptr<GUITradeCondition>& getMyCondition() const { return m_myCondition; }
    const std::shared_ptr<GUITradeCondition>& getOppCondition() const { return m_oppCondition; }
    const std::shared_ptr<GUIMoneyLabel>& getMoneyLabel() const { return m_moneyLabel; }
    bool isCancelOnClose() const { return m_cancelOnClose; }
    void setCancelOnClose(bool on) { m_cancelOnClose = on; }

private:
    /// The condition windows live in the main screen; attached once it exists.
    void attachConditions();

    std::shared_ptr<GUIMyTradeFrame> m_myFrame;
    std::shared_ptr<GUIOppTradeFrame> m_oppFrame;
    std::shared_ptr<GUITradeCondition> m_myCondition;
    std::shared_ptr<GUITradeCondition> m_oppCondition;
    std::shared_ptr<GUIMoneyLabel> m_moneyLabel;
    bool m_cancelOnClose = true;
};
