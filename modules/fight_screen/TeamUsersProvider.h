#pragma once
// The row source of the fight screen's team lists: the ids of the current fight's fighters of one
// team ("my" the player's, any other key the opposing one), the player first, then the player's
// dragon, the player's other fighters, then the rest by ascending id. A search text keeps the
// fighters whose shown name contains it (bytes, case-sensitive). Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/ItemsProvider.h"

class GUIWidget;
class FightUserVO;

class TeamUsersProvider final : public ItemsProvider<int, std::shared_ptr<GUIWidget>> {
public:
    explicit TeamUsersProvider(const std::string& teamKey);

    int getCount() override;
    /// A team-user row; empty outside the ids or when the fight no longer knows the fighter.
    std::shared_ptr<GUIWidget> getItem(const int& index) override;
    /// Empties the ids without a notification.
    void clear() override;

    /// Rebuilds the ids from the fight and sends a reset; without an own fighter the ids are
    /// emptied and nothing is sent.
    void refresh();
    void setSearchText(const std::string& text);
    void setSizes(int rowWidth, int ownRowWidth, int rowHeight);
    void setShowDead(bool showDead);

    const std::vector<std::uint32_t>& getIds() const { return m_ids; }
    int getTeam() const { return m_team; }

private:
    /// The name the search looks in.
    static std::string shownName(const FightUserVO& fighter);

    bool m_showDead = true;
    std::string m_teamKey;
    int m_team = 0;
    std::vector<std::uint32_t> m_ids;
    std::string m_searchText;
    int m_rowWidth = 0;
    int m_ownRowWidth = 0;
    int m_rowHeight = 0;
};
