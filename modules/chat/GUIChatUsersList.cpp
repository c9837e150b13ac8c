#include "modules/chat/GUIChatUsersList.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "modules/main_screen/WindowCallLog.h"

namespace {

constexpr std::uint8_t kUsersListNickField = 2;
constexpr std::uint8_t kUsersListLeaderField = 15;
constexpr std::uint8_t kUsersListOnlineField = 16;

}  // namespace

BaseUser* GUIChatUsersList::findUser(const std::string& nick) {
    auto it = std::find_if(m_users.begin(), m_users.end(), [&nick](const BaseUser& user) {
        return user.m_fields.getString(kUsersListNickField) == nick;
    });
    return it == m_users.end() ? nullptr : &*it;
}

void GUIChatUsersList::addUser(const BaseUser& user) {
    if (BaseUser* row = findUser(user.m_fields.getString(kUsersListNickField)))
        *row = user;
    else
        m_users.push_back(user);
    refresh();
    Model::getInstance()->post(BusEvent::kChatUsersChanged, {});
}

bool GUIChatUsersList::contains(const std::string& nick) const {
    return std::any_of(m_users.begin(), m_users.end(), [&nick](const BaseUser& user) {
        return user.m_fields.getString(kUsersListNickField) == nick;
    });
}

void GUIChatUsersList::removeUser(const std::string& nick) {
    const std::size_t before = m_users.size();
    m_users.erase(std::remove_if(m_users.begin(), m_users.end(),
                                 [&nick](const BaseUser& user) {
                                     return user.m_fields.getString(kUsersListNickField) == nick;
                                 }),
                  m_users.end());
    refresh();
    if (m_users.size() != before) Model::getInstance()->post(BusEvent::kChatUsersChanged, {});
}

void GUIChatUsersList::setUserOnline(const std::string& nick, bool online) {
    if (BaseUser* row = findUser(nick)) row->m_fields[kUsersListOnlineField] = online;
    refresh();
}

void GUIChatUsersList::setLeader(const std::string& nick) {
    for (BaseUser& user : m_users)
        user.m_fields[kUsersListLeaderField] = user.m_fields.getString(kUsersListNickField) == nick;
    refresh();
}

void GUIChatUsersList::reloadUsers(const std::vector<BaseUser>& users) {
    m_users = users;
    refresh();
    Model::getInstance()->post(BusEvent::kChatUsersChanged, {});
}

void GUIChatUsersList::loadFilters() {
    MainScreen::WindowCallLog::record("GUIChatUsersList", "loadFilters");
}

void GUIChatUsersList::onPartyLeft() {
    Model::getInstance()->post(BusEvent::kChatGroupLeft, {{"party", false}});
    refresh();
}

void GUIChatUsersList::onRaidLeft() {
    Model::getInstance()->post(BusEvent::kChatGroupLeft, {{"raid", false}});
    refresh();
}
