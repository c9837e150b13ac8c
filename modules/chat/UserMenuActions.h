#pragma once
// The entries of the user menu and what choosing one does. The entries follow the player's rights
// and state (moderation, party, raid, clan, ship, friends, ignore list, punishments, fight,
// location) and the other player's public record; the actions send the server commands, ask
// for confirmation in the message window, open windows or refuse with an alert. Main thread only.

#include <map>
#include <memory>
#include <string>

#include "base/ccTypes.h"

class BaseUser;
class GUIWidget;

/// One row of the user menu.
struct UserMenuEntry {
    /// Already localized.
    std::string label;
    std::string icon;
    cocos2d::ccColor3B color{0, 0, 0};
};

enum class UserMenuAction : int {
    Prison = 118,
    Gag = 119,
    Ungag = 120,
    WritePrivately = 121,
    Write = 122,
    Attack = 123,
    Info = 124,
    Compare = 125,
    OfferFriendship = 126,
    RemoveFriend = 127,
    CreateRaid = 128,
    DissolveRaid = 129,
    InviteToRaid = 130,
    LeaveRaid = 131,
    RemoveFromRaid = 132,
    RaidLeadership = 133,
    CreateParty = 134,
    DissolveParty = 135,
    InviteToParty = 136,
    LeaveParty = 137,
    RemoveFromParty = 138,
    PartyLeadership = 139,
    InviteToShip = 140,
    SetRole = 141,
    PutAshore = 142,
    SwapRoles = 143,
    DeposeCaptain = 144,
    ClanInfo = 145,
    InviteToClan = 146,
    Trade = 147,
    Curse = 148,
    SetMechanoid = 149,
    HealPlayer = 150,
    ClanGift = 151,
    Gift = 152,
    Ignore = 153,
    StopIgnoring = 154,
};

class UserMenuActions {
public:
    /// The entries the menu may offer for the user, keyed by entry id. `source` is the line the
    /// menu was opened from (not used). Sends nothing and changes nothing.
    static std::map<int, UserMenuEntry> buildEntries(const BaseUser& user, std::shared_ptr<GUIWidget> source);
    /// Carries out the entry for the user (the record of "getUserPubData"); ids outside
    /// 118..154 do nothing.
    static void runAction(int id, const BaseUser& user);
};
