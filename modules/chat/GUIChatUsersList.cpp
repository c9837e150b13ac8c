#include "modules/chat/GUIChatUsersList.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"

void GUIChatUsersList::addUser(const BaseUser& user) {
    m_users.push_back(user);
    refresh();
}

void GUIChatUsersList::onPartyLeft() {
    Model::getInstance()->post(BusEvent::kChatGroupLeft, {{"party", false}});
    refresh();
}

void GUIChatUsersList::onRaidLeft() {
    Model::getInstance()->post(BusEvent::kChatGroupLeft, {{"raid", false}});
    refresh();
}
