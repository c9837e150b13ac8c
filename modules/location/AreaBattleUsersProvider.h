#pragma once
// The row source of one fight team's members list: chat-user rows, highest level first; only
// players (a "kind" other than 0) can be clicked, their clicks going to the list. Main thread only.

#include <memory>
#include <vector>

#include "gui/widgets/ItemsProvider.h"
#include "records/UserRecords.h"

class GUIWidget;
class GUIPersList;

class AreaBattleUsersProvider final : public ItemsProvider<int, std::shared_ptr<GUIWidget>> {
public:
    static constexpr PropertyBag::Field kLevel = 4;
    static constexpr PropertyBag::Field kKind = 8;

    AreaBattleUsersProvider(const std::vector<BaseUser>& users, GUIPersList* list);

    int getCount() override;
    std::shared_ptr<GUIWidget> getItem(const int& index) override;
    /// Forgets the members; no notification.
    void clear() override;
    /// Highest level first, then a reset notification.
    void sortByLevel();

    int getRowWidth() const { return m_rowWidth; }
    int getRowHeight() const { return m_rowHeight; }

private:
    std::vector<BaseUser> m_users;
    GUIPersList* m_list;
    int m_rowHeight = 0;
    int m_rowWidth = 0;
};
