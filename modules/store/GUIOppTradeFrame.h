#pragma once
// The opponent's half of the trade window: the number of offered items, the offered rows, the
// offered money, the button that shows the opponent's condition and whether the opponent agrees.
// It sends nothing. It listens to every trade bus event for the whole window for its lifetime and
// carries out the window's reactions to them (the own half and the conditions through the dialog).

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUILabel;
class GUIListPanel;
class GUIMoney;
class GUITradeDialog;
class GUITradeItem;

class GUIOppTradeFrame : public GUIFrame {
public:
    GUIOppTradeFrame(GUITradeDialog* dialog, int width, int height);
    ~GUIOppTradeFrame() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void setAgreed(bool agreed);
    void setMoney(int amount);
    void rebuildConditionButton();
    void updateListVisibility();
    void updateCountLabel(int pendingRemovals);
    void rebuildStatusRow();
    void showAgreementStatus();

    bool isAgreed() const { return m_agreed; }
    int getMoney() const;
    std::shared_ptr<GUITradeItem> findRow(const std::string& itemId) const;
    const std::shared_ptr<GUIListPanel>& getOfferList() const { return m_offerList; }
    const std::shared_ptr<GUILabel>& getEmptyLabel() const { return m_emptyLabel; }
    const std::shared_ptr<GUILabel>& getCountLabel() const { return m_countLabel; }
    const std::shared_ptr<GUIFrame>& getStatusFrame() const { return m_statusFrame; }
    const std::shared_ptr<GUILabel>& getStatusLabel() const { return m_statusLabel; }
    const std::shared_ptr<GUIWidget>& getStatusIcon() const { return m_statusIcon; }
    const std::shared_ptr<GUIWidget>& getConditionButton() const { return m_conditionButton; }
    const std::shared_ptr<GUIMoney>& getMoneyDisplay() const { return m_moneyDisplay; }

private:
    void onTradeInfo(const EventParams& params);
    void clearBothAgreements();

    GUITradeDialog* m_dialog;
    bool m_agreed = false;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIFrame> m_statusRow;
    std::shared_ptr<GUIFrame> m_statusFrame;
    std::shared_ptr<GUILabel> m_statusLabel;
    std::shared_ptr<GUIWidget> m_statusIcon;
    std::shared_ptr<GUIFrame> m_moneyRow;
    std::shared_ptr<GUIMoney> m_moneyDisplay;
    std::shared_ptr<GUIFrame> m_conditionRow;
    std::shared_ptr<GUIWidget> m_conditionButton;
    std::shared_ptr<GUIListPanel> m_offerList;
    std::shared_ptr<GUILabel> m_emptyLabel;
    std::shared_ptr<GUILabel> m_countLabel;
};
