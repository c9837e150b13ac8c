/*
 * Builds rows on demand from its own copy of the users, so sorting or clearing leaves the caller's
 * vector alone. The constructor creates one sample row just to measure it; with no users the width
 * and height stay 0. Sorting changes which user an index means, hence the reset that follows it.
 */
#include "modules/location/AreaBattleUsersProvider.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/location/GUIPersList.h"

AreaBattleUsersProvider::AreaBattleUsersProvider(const std::vector<BaseUser>& users, GUIPersList* list)
    : m_users(users), m_list(list) {
    if (m_users.empty()) return;
    if (std::shared_ptr<GUIWidget> row = getItem(0)) {
        m_rowHeight = row->getHeight();
        m_rowWidth = row->getWidth();
    }
}

int AreaBattleUsersProvider::getCount() {
    return static_cast<int>(m_users.size());
}

std::shared_ptr<GUIWidget> AreaBattleUsersProvider::getItem(const int& index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_users.size()) return nullptr;
    const BaseUser& user = m_users[static_cast<std::size_t>(index)];
    auto row =
        GUIChatUser::create(user, 0, Gui::getNormalFontPath(), static_cast<int>(scaleToScreen(820.f)), 0);
    if (user.m_fields.getInt(kKind) != 0) {
        row->setTarget(m_list, 0);
        row->setInteractive(true);
    } else {
        row->setInteractive(false);  // bots cannot be clicked
    }
    return row;
}

// The measured row size outlives the members.
void AreaBattleUsersProvider::clear() {
    m_users.clear();
}

void AreaBattleUsersProvider::sortByLevel() {
    // std::sort is not stable: users of equal level may end up in any order.
    std::sort(m_users.begin(), m_users.end(), [](const BaseUser& a, const BaseUser& b) {
        return a.m_fields.getInt(kLevel) > b.m_fields.getInt(kLevel);
    });
    notifyChanged(CollectionChangesListener<int>::kReset, {});
}
