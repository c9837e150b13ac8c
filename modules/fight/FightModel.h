#pragma once
// The fight model: the state of the current fight. Main thread only.

#include <map>
#include <string>
#include <utility>

class FightModel {
public:
    static FightModel* getInstance();

    /// A fight is loaded and not finished.
    bool isInProgress() const { return m_inProgress; }
    void setInProgress(bool inProgress) { m_inProgress = inProgress; }

    /// The fight's finish command was made.
    bool isFinishAnnounced() const { return m_finishAnnounced; }
    void setFinishAnnounced(bool value) { m_finishAnnounced = value; }

    /// Pieces of the item template that the player's own fighter holds (its items are keyed by
    /// the decimal template id); 0 outside a fight or when absent.
    int getOwnFighterItemCount(int itemTplId) const {
        auto it = m_ownFighterItems.find(std::to_string(itemTplId));
        return it == m_ownFighterItems.end() ? 0 : it->second;
    }
    void setOwnFighterItems(std::map<std::string, int> items) { m_ownFighterItems = std::move(items); }

    /// Clears all fight properties.
    void reset() {
        m_inProgress = false;
        m_finishAnnounced = false;
        m_ownFighterItems.clear();
    }

private:
    FightModel() = default;

    bool m_inProgress = false;
    bool m_finishAnnounced = false;
    std::map<std::string, int> m_ownFighterItems;  // the own fighter's items by template id
};
