/*
 * Takes chat messages from the event bus, gives them to the matching tabs of the chat panel and
 * keeps a list of chat users by id. onEvent unpacks the shared message and passes it to
 * dispatchMessage, which asks isMessageForTab about each chat tab and isAddressedToMe about the
 * notice. The user list is separate from this path: setUsers and updateUsers fill it, findUser
 * searches it.
 */
#include "user/ChatVO.h"

#include <algorithm>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/events/WorldEvents.h"
#include "records/AmfContainers.h"
#include "user/ChatLines.h"
#include "world/World.h"

namespace {

constexpr std::uint8_t kUserIdField = 0;
constexpr std::uint8_t kUserNickField = 2;
constexpr std::uint8_t kUserChatColorField = 14;
constexpr std::uint8_t kSettingsFlagmanChatColors = 91;
constexpr std::uint8_t kChatChannelChannelField = 1;
constexpr std::uint8_t kChatChannelBitField = 2;

}  // namespace

ChatVO::ChatVO(const std::string* ownerNick) : m_ownerNick(ownerNick) {
    Model::getInstance()->addListener(BusEvent::kChatMessage, this);
}

const std::string& ChatVO::nick() const {
    static const std::string kNone;
    // The nick is read through the pointer at each call, so a changed nick counts at once; the
    // string must therefore outlive this object. The static string gives the null case something
    // lasting to refer to.
    return m_ownerNick ? *m_ownerNick : kNone;
}

void ChatVO::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    (void)sender;
    if (eventId != BusEvent::kChatMessage) return;
    auto it = params.find("chatMessage");
    if (it == params.end()) return;
    // The pointer form of any_cast yields null for another type instead of throwing, so such an
    // event is ignored.
    const auto* message = boost::any_cast<std::shared_ptr<ChatMessage>>(&it->second);
    if (message && *message) dispatchMessage(*message);
}

void ChatVO::dispatchMessage(const std::shared_ptr<ChatMessage>& message) {
    if (!message) return;
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    std::shared_ptr<GUIChatPanel> panel = gui ? gui->getChatPanel() : nullptr;
    if (!panel) return;
    for (const auto& tab : panel->getChannelTabPanel().getTabs()) {
        auto chatTab = std::dynamic_pointer_cast<GUIChatChannelTab>(tab);
        if (!chatTab || chatTab->getId() == -1) continue;
        if (isMessageForTab(chatTab, message)) chatTab->addMessage(message);
    }
    const std::shared_ptr<GUIRichChatEdit>& input = panel->getInput();
    const bool inputEmpty = !input || input->getText().empty();
    // The notice goes into the input line, so it is raised only while that line is empty: typed
    // text is not overwritten, and a notice still standing there stops the next one.
    if (panel->isOpen() || !inputEmpty || !isAddressedToMe(message->getTo())) return;
    const std::string notice = Utils::localizeText("Есть сообщения адресованные вам!");
    if (input) input->setText(notice);
    panel->setPendingNotice(notice);
    if (std::shared_ptr<GUIBottomPanel> bottom = gui->getBottomPanel()) bottom->showChatBadge(1);
}

bool ChatVO::isMessageForTab(const std::shared_ptr<GUIChatChannelTab>& tab,
                             const std::shared_ptr<ChatMessage>& message) {
    if (!tab || !message) return false;
    const ChatTabData& data = tab->getData();
    World* world = World::getInstance();
    // The "user" channel is in the set from the start, so no tab's mask can shut it out.
    std::set<int> channels{world->getEnumValue("chatChannel", "user")};
    for (const auto& entry : world->getChatChannels()) {
        const auto bit = static_cast<std::uint32_t>(entry.second.m_fields.getInt(kChatChannelBitField));
        // All bits of the channel must be in the mask: mask 6 takes bit 4 but not bit 1, and a
        // channel whose bit is 0 passes any mask.
        if ((data.m_channelMask & bit) == bit)
            channels.insert(entry.second.m_fields.getInt(kChatChannelChannelField));
    }
    if (!channels.count(message->getChannel())) return false;
    return std::find(data.m_sysOff.begin(), data.m_sysOff.end(), message->getSystem()) == data.m_sysOff.end();
}

bool ChatVO::isAddressedToMe(const std::map<int, std::string>& recipients) const {
    const std::string& me = nick();
    for (const auto& entry : recipients)
        if (isChatEntryFor(entry.second, me)) return true;
    return false;
}

void ChatVO::setUsers(const std::map<int, BaseUser>& users) {
    m_users.clear();
    // The key is the user's own id field, not the key of the incoming map; of two entries with one
    // id the later stays.
    for (const auto& entry : users) m_users[entry.second.m_fields.getInt(kUserIdField)] = entry.second;
}

void ChatVO::updateUsers(const std::map<int, BaseUser>& usersIn, const std::set<int>& usersOut) {
    // Leaving ids go first, so a user named in both lists stays, with the new data.
    for (int id : usersOut) m_users.erase(id);
    for (const auto& entry : usersIn) m_users[entry.second.m_fields.getInt(kUserIdField)] = entry.second;
}

const BaseUser* ChatVO::findUser(const std::string& nick) const {
    for (const auto& entry : m_users)
        if (entry.second.m_fields.getString(kUserNickField) == nick) return &entry.second;
    return nullptr;
}

bool ChatVO::isFlagman(const BaseUser& user) {
    const PropertyBag& settings = World::getInstance()->getSettings().m_fields;
    const auto& colors = settings.get<AmfLongMap<std::string>>(kSettingsFlagmanChatColors);
    const std::string& color = user.m_fields.getString(kUserChatColorField);
    for (const auto& entry : colors)
        if (entry.second == color) return true;
    return false;
}
