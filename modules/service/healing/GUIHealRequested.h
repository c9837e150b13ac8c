#pragma once
// The window "healRequestedWindow": the injured player's side of healing between players. It
// lists the player's injuries a healer offers to treat, what healing himself would cost beside
// the healer's asked sum, and lets the player agree ("acceptHealRequest", after the money check)
// or refuse ("declineHealRequest"); closing it otherwise refuses too. A second offer while it is
// open replaces the first. Its calls go to the main screen's window call recorder. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "modules/main_screen/RecordableWindow.h"

class GUIListPanel;
class HealRequested;

class GUIHealRequested : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIHealRequested();
    ~GUIHealRequested() override;

    /// Keeps the offer and opens the window; an open window shows the new offer at once.
    void addRequest(const std::shared_ptr<HealRequested>& request);
    /// Rebuilds the list, the prices and the buttons from the kept offer; clears both flags.
    using GUIWindow2::update;
    void update();
    /// Fills the prices section: the self-heal price and the healer's asked sum.
    void updatePrices();
    /// What the player would pay to heal the listed injuries himself: one truncation of the total.
    int getSelfHealPrice() const;
    /// The player's money reaches the amount; else the bank alert and false.
    bool checkMoney(int amount) const;

    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::shared_ptr<HealRequested>& getRequest() const { return m_request; }
    /// The injury template ids of the listed injuries, in list order.
    const std::vector<int>& getInjuryIds() const { return m_injuryIds; }
    const std::shared_ptr<GUIFrame>& getHeader() const { return m_header; }
    const std::shared_ptr<GUIFrame>& getPrices() const { return m_prices; }
    const std::shared_ptr<GUIFrame>& getButtons() const { return m_buttons; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUIWidget>& getAcceptButton() const { return m_acceptButton; }
    const std::shared_ptr<GUIWidget>& getDeclineButton() const { return m_declineButton; }
    /// The healer's nick of the kept offer.
    std::string healerNick() const;
    int getCost() const;
    bool isAccepted() const { return m_accepted; }
    bool isDeclined() const { return m_declined; }

private:
    void buildList();

    bool m_accepted = false;
    bool m_declined = false;
    std::shared_ptr<HealRequested> m_request;
    std::vector<int> m_injuryIds;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIFrame> m_header;
    std::shared_ptr<GUIFrame> m_prices;
    std::shared_ptr<GUIFrame> m_buttons;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUIWidget> m_acceptButton;
    std::shared_ptr<GUIWidget> m_declineButton;
};
