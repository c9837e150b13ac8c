#pragma once
// The auction window, module "auction": five tabs (the search and the player's lots, bids,
// purchases and sales), the player's money in the title bar and a "Подробнее" link. The rest of
// the client opens it for a purpose: to search one item template, to put a bag item up as a lot,
// or to act on a quest target ("buyInAuction", "createLot"). Its calls are also written to the
// main screen's window call recorder.

#include <memory>
#include <string>

#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"
#include "user/GoalVO.h"

class GUIFullPreviewPage;
class GUIMoneyLabel;
class GUIMyLotsPage;
class GUIPropertySheet;

class GUIAuction : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIAuction();
    ~GUIAuction() override;

    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Stores the quest target (and a custom buyout price from its parameter text); an open
    /// window acts on it at once, a closed one on its next openFromTarget.
    void showQuestTarget(const TargetObjectVO& target, const std::string& params);
    /// Forgets the stored target and the custom buyout price.
    void clearQuestTargets();
    /// Runs the stored target's action and opens the window.
    int openFromTarget();
    /// Opens the search tab searching the template; 0 without opening for an unknown template.
    int searchItem(int itemTplId);
    /// Opens the lots tab with the creation form for the bag item; refuses (alert, 0) an item
    /// whose remaining lifetime is below the auction's minimum.
    int startCreateLot(const std::string& itemId, int buyout, bool showPointer);

    const std::shared_ptr<GUIPropertySheet>& getSheet() const { return m_sheet; }
    const std::shared_ptr<GUIFullPreviewPage>& getSearchPage() const { return m_searchPage; }
    const std::shared_ptr<GUIMyLotsPage>& getMyLotsPage() const { return m_myLotsPage; }
    const std::shared_ptr<GUIMoneyLabel>& getMoneyLabel() const { return m_moneyLabel; }
    const TargetObjectVO& getTarget() const { return m_target; }
    int getCustomBuyout() const { return m_customBuyout; }

    /// The "buyoutPrice:" value of a "type:customAuction" parameter text; 0 otherwise or when the
    /// value does not fit an int.
    static int parseCustomBuyout(const std::string& params);

private:
    void build();
    void clearContent();
    /// Re-shows the sheet's current page after a close.
    void showPendingPage();
    /// The bag item of the target's template in the bag: its id, empty when none.
    std::string targetBagItem() const;

    std::shared_ptr<GUIPropertySheet> m_sheet;
    std::shared_ptr<GUIFullPreviewPage> m_searchPage;
    std::shared_ptr<GUIMyLotsPage> m_myLotsPage;
    std::shared_ptr<GUIMoneyLabel> m_moneyLabel;
    TargetObjectVO m_target;
    int m_customBuyout = 0;
    bool m_pageShowPending = true;
};
