#pragma once
// The window "healerDialog": the healer's side of healing between players. It asks the server
// for the patient's injuries ("healInfo", the reply on bus 212 matched by its sequence number),
// lists them as rows the healer selects, shows the treatment's costs, what the patient would pay
// himself, an editable asked sum (the midpoint of the two by default) and the profit after tax,
// and sends the offer ("healRequest") with the asked sum or, confirmed, for free. Its calls go to
// the main screen's window call recorder. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modules/main_screen/RecordableWindow.h"
#include "records/AmfContainers.h"
#include "records/FightResultRecords.h"
#include "records/UserRecords.h"

class GUILabel;
class GUIListPanel;
class GUIMoney;
class GUISeparator;
class InjuryCheckBox;

class GUIHealerDialog : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    /// One row of the dialog: a copy of its injury and the row.
    struct InjuryEntry {
        Injury injury;
        std::shared_ptr<InjuryCheckBox> row;
    };

    GUIHealerDialog();
    ~GUIHealerDialog() override;

    void init() override;

    /// Keeps the patient, listens to bus 212 and sends "healInfo" for the patient's nick; the
    /// dialog opens when the matching reply lists injuries.
    void requestHealInfo(const BaseUser& user);
    const BaseUser& getUser() const { return m_user; }

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Rebuilds the rows, the status, the title bar, the buttons and the sums from the reply.
    void fill();
    /// The costs and the patient's price over the selected rows.
    void updateCosts();
    /// A new asked-sum field at the midpoint of the two sums.
    void buildRequestedSum();
    /// The profit of the asked sum after the costs and the tax.
    void updateProfit();
    /// The status line: the number of selected rows.
    void updateSelectedCount();
    /// Asks "Вы уверены…" with the message window; "Да" runs sendFreeHeal.
    void confirmFreeHeal();
    /// Sends "healRequest" of the selected rows with the cost 0 and closes.
    void sendFreeHeal();

    /// The price of one injury for the healer (his costs) or for the patient (the self-heal price).
    int getInjuryPrice(const Injury& injury, bool forHealer) const;
    /// The player's money reaches the amount; else the bank alert and false.
    bool checkMoney(int amount) const;

    int getHealInfoSeq() const { return m_healInfoSeq; }
    bool isWaiting() const { return m_waiting; }
    int getCosts() const { return m_costs; }
    int getPatientPrice() const { return m_patientPrice; }
    /// The profit shown last.
    int getProfit() const { return m_profit; }
    int getTax() const { return m_tax; }
    bool isNothingToHeal() const { return m_nothingToHeal; }
    const std::map<int, InjuryEntry>& getEntries() const { return m_entries; }
    const std::shared_ptr<GUILabel>& getStatusLabel() const { return m_statusLabel; }
    const std::shared_ptr<GUIMoney>& getRequestedSum() const { return m_requestedSum; }
    const std::shared_ptr<GUIWidget>& getOfferButton() const { return m_offerButton; }
    const std::shared_ptr<GUIWidget>& getFreeHealButton() const { return m_freeHealButton; }
    const std::shared_ptr<GUIWidget>& getCloseDialogButton() const { return m_closeButton; }
    const std::shared_ptr<GUIFrame>& getStatusSection() const { return m_statusSection; }
    const std::shared_ptr<GUIFrame>& getCostsSection() const { return m_costsSection; }
    const std::shared_ptr<GUIFrame>& getSumSection() const { return m_sumSection; }
    const std::shared_ptr<GUIFrame>& getProfitSection() const { return m_profitSection; }
    const std::shared_ptr<GUIFrame>& getButtonsSection() const { return m_buttonsSection; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }

private:
    /// The ids of the selected rows' injuries, in row order.
    std::vector<int> selectedInjuryIds() const;
    void stopWaiting();

    BaseUser m_user;
    int m_healInfoSeq = -1;
    bool m_waiting = false;
    AmfLongMap<Injury> m_injuries;
    int m_myHealRank = 0;
    int m_healRank = 0;
    int m_healMult = 0;
    int m_costs = 0;
    int m_patientPrice = 0;
    int m_profit = 0;
    int m_tax = 0;
    bool m_nothingToHeal = true;
    std::map<int, InjuryEntry> m_entries;
    std::shared_ptr<GUIFrame> m_left;
    std::shared_ptr<GUISeparator> m_separator;
    std::shared_ptr<GUIFrame> m_right;
    std::shared_ptr<GUIFrame> m_statusSection;
    std::shared_ptr<GUIFrame> m_costsSection;
    std::shared_ptr<GUIFrame> m_sumSection;
    std::shared_ptr<GUIFrame> m_profitSection;
    std::shared_ptr<GUIFrame> m_buttonsSection;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUILabel> m_statusLabel;
    std::shared_ptr<GUIWidget> m_offerButton;
    std::shared_ptr<GUIWidget> m_freeHealButton;
    std::shared_ptr<GUIWidget> m_closeButton;
    std::shared_ptr<GUIMoney> m_requestedSum;
};
