#pragma once
// The bar under an auction lot list. Least form: the bar's height and the three calls the list
// page makes on it, recorded for the lot actions that complete it.

#include <string>
#include <vector>

#include "gui/GUIFrame.h"
#include "gui/GuiUnits.h"
#include "records/AuctionRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

class GUIAuctionBasePage;

class GUILotActionsPanel : public GUIFrame {
public:
    GUILotActionsPanel(GUIAuctionBasePage* page, const std::string& mode, int width)
        : GUIFrame(width, Gui::Units::S(20.f) + Gui::Units::S(100.f)), m_page(page), m_mode(mode) {}

    /// The lot of the selected row.
    void setLot(const Lot& lot) {
        m_lot = lot;
        m_calls.push_back("setLot " + std::to_string(lot.getId()));
    }
    /// Nothing selected; showLimitNote: the server cut the list.
    void clearSelection(bool showLimitNote) {
        m_lot = Lot();
        m_calls.push_back(std::string("clearSelection ") + (showLimitNote ? "true" : "false"));
    }
    /// The lot's seller is the player (nicks compared byte for byte).
    bool isMyLot(const Lot& lot) const {
        m_calls.push_back("isMyLot " + std::to_string(lot.getId()));
        const UserVO* user = World::getInstance()->getUserVO();
        return user && lot.getUser().m_fields.getString(kSellerNick) == user->getNick();
    }

    const Lot& getLot() const { return m_lot; }
    const std::string& getMode() const { return m_mode; }
    GUIAuctionBasePage* getPage() const { return m_page; }
    /// The calls made on the bar, oldest first.
    const std::vector<std::string>& getCalls() const { return m_calls; }

private:
    static constexpr PropertyBag::Field kSellerNick = 2;
    GUIAuctionBasePage* m_page;
    std::string m_mode;
    Lot m_lot;
    mutable std::vector<std::string> m_calls;
};
