/*
 * Decides which chat channels the current player may use and picks a tab's default one. The
 * default is the first record in the world's channel list that is neither private nor hidden, fits
 * the tab's mask and passes the availability check. A result of 0 means that no channel was
 * chosen.
 */
#include "modules/chat/ChatChannels.h"

#include <cstdint>
#include <string>

#include "modules/chat/ChatTabData.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace chatchannels {

constexpr PropertyBag::Field kChannelChannel = 1;         // "channel"
constexpr PropertyBag::Field kChannelBit = 2;             // "bit"
constexpr PropertyBag::Field kChannelHideInSettings = 6;  // "hideInSettings"
constexpr PropertyBag::Field kChannelCheckFunction = 7;   // "checkFunction"

}  // namespace chatchannels

using namespace chatchannels;

bool isChatChannelAvailable(const ChatChannel& record) {
    const std::string& check = record.m_fields.getString(kChannelCheckFunction);
    if (check.empty()) return true;
    const UserVO* user = World::getInstance()->getUserVO();
    if (check == "checkTrade") return user->isTradeLevel(false);
    if (check == "checkClan") return user->hasClan();
    if (check == "checkParty") return user->isInParty();
    if (check == "checkRaid") return user->isInRaid();
    if (check == "checkPartySearch") return user->isPartyLevel(false);
    if (check == "checkMentor") return user->isMentor();
    // An unknown check name leaves the channel available, just as an empty one does.
    return true;
}

int defaultChatChannel(const ChatTabData& data) {
    if (data.getTemporary() || data.m_channelMask == 0) return 0;
    World* world = World::getInstance();
    const int privateChannel = world->getEnumValue("chatChannel", "user");
    for (const auto& entry : world->getChatChannels()) {
        const ChatChannel& record = entry.second;
        const int channel = record.m_fields.getInt(kChannelChannel);
        const auto bit = static_cast<std::uint32_t>(record.m_fields.getInt(kChannelBit));
        if (channel == privateChannel || record.m_fields.getBool(kChannelHideInSettings)) continue;
        // All bits of the record must be in the mask: mask 6 accepts bit 2 (6 & 2 = 2) and skips
        // bit 8 (6 & 8 = 0).
        if ((data.m_channelMask & bit) != bit || !isChatChannelAvailable(record)) continue;
        return channel;
    }
    return 0;
}
