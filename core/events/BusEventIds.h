#pragma once
// Every id of the event bus (Model, Updater): who posts it and its parameters. Add new ids here,
// in numeric order; nothing else declares a bus event number.

namespace BusEvent {

// ---- the frame and the desktop shell's input (app/DesktopAppInput, app/MainLayer) ----
constexpr int kFrameTime = 0;  // Updater, dispatched every frame: {"time": float seconds}
constexpr int kMouseFocusLost =
    1;                          // shell, pointer left the window or focus lost: {"evt": "lost_mouse_focus"}
constexpr int kKeyUp = 2;       // shell, key released: {"keyCode": SDL scancode, "event": SDL_Event}
constexpr int kKeyDown = 3;     // shell, key pressed: {"keyCode": SDL scancode, "event": SDL_Event}
constexpr int kEscape = 4;      // shell on Escape released, MainLayer on "back": no parameters
constexpr int kMouseUp = 5;     // shell, left button released: {"button": 1, "x", "y"}
constexpr int kMouseDown = 6;   // shell, left button pressed: {"button": 1, "x", "y"}
constexpr int kMouseMove = 7;   // shell, pointer moved: {"x", "y"}
constexpr int kMouseWheel = 8;  // shell, wheel turned: {"x", "y"} (the wheel steps)
constexpr int kTextInput = 9;   // shell, text typed: {"event": SDL_Event}
constexpr int kEnterReleased = 10;  // shell, Return released without a text field, dispatched at once
constexpr int kEnterPressed = 11;   // shell, Return pressed without a text field, dispatched at once
constexpr int kPaste = 12;          // shell on Ctrl+V: {"text": the clipboard text}
constexpr int kCopy = 13;           // shell on Ctrl+C: no parameters

// ---- network and account ----
constexpr int kCookieDomain = 14;  // ScriptClient, cookie domain of the account host set: {"domain"}
// The textures must be made anew (the graphics context was lost); TrueType labels (GUILabel)
// render their text again. No parameters.
constexpr int kTexturesReload = 15;
// Network thread, curl multi handle, account requests, game connection: a failure
// {"error_condition": std::error_condition, "source": one of the kFailureSource... names}.
constexpr int kNetworkFailure = 17;
// CommandSender::onResponse, every reply and server event:
// {"evt": std::shared_ptr<BaseEvent>, "pack": the batch it came in}.
constexpr int kServerData = 19;

// FightResultsCL, dispatched on the fight model (not the bus) for a result the fight screen shows:
// {"type": "fightresults", "vo": FightResultVO}.
constexpr int kFightResults = 68;
// FightModel, dispatched on the fight model (not the bus) when the fight's participant list was
// applied: no parameters.
constexpr int kFightUsersApplied = 51;
// FightModel, dispatched on the fight model (not the bus) when the player's own fighter's active
// belt source type changed: {"activeBeltSrcType": int}.
constexpr int kFightActiveBeltSrcType = 41;
// FightModel, dispatched on the fight model (not the bus) when the status of the player's items
// and spells must be refreshed: no parameters.
constexpr int kFightItemStatus = 52;
// FightStateCmd, dispatched on the fight model (not the bus) before a full fight state replaces
// the model: no parameters.
constexpr int kFightStateReplacing = 69;
// FightModel, dispatched on the fight model (not the bus) when the fight-state command ran (the
// fight's full state, its spell cooldowns and the own fighter's cast among it, was read): no
// parameters.
constexpr int kFightStateRead = 74;
// FightModel, dispatched on the fight model (not the bus) when the fight-finish command ran: no
// parameters.
constexpr int kFightFinished = 76;
// The fight's life and the fighter list, dispatched on the fight model (not the bus), no
// parameters unless given: the finish arrived (60, at once, before its command waits in the
// queues); its winner was stored (36, then 76); the fight info was read (75); the results were
// handed to the player's results list (77); the whole fighter list was read (51, then 86); a
// fighter left or was unbound (90); a fighter's looks changed: {"amf": the event's object} (85);
// a new observed fighter: {"amf": the event's object} (88, then 48); a pair change completed
// while the own fighter acts (53).
constexpr int kFightWinnerStored = 36;
constexpr int kFightFinishReceived = 60;
constexpr int kFightInfoRead = 75;
constexpr int kFightResultsHanded = 77;
constexpr int kFightUsersListRead = 86;
constexpr int kFighterUnbound = 90;
constexpr int kFighterViewChanged = 85;
constexpr int kFightObservedSet = 88;
constexpr int kFightTurnAfterPairChange = 53;
// A human enemy joined a bot fight, which is now a fight against players (shares 39 with the
// stats change).
constexpr int kFightBecamePvp = 39;
// FightModel::readPersList, dispatched on the fight model (not the bus) when a human ally (or the
// boarding fight's graph point) was found: no parameters.
constexpr int kFightAllyPresent = 35;
// FightModel::applyFightMode, dispatched on the fight model (not the bus) when the own fighter's
// fight mode was set (not silent): no parameters.
constexpr int kFightOwnModeSet = 37;
// FightModel::applyFightMode, dispatched on the fight model (not the bus) when another fighter's
// fight mode was set: no parameters.
constexpr int kFightOppModeSet = 38;
// FightModel, dispatched on the fight model (not the bus) when the damage or killed-users counter
// was stored: no parameters.
constexpr int kFightStatsChanged = 39;
// Arena, after every build of the fight's stage: dispatched on the arena's own dispatcher first
// (the arena loading command completes on it), then posted on the bus: {"changeInFight": bool}.
constexpr int kArenaBuilt = 45;
// FightModel::readTarget, dispatched on the fight model (not the bus) when a target of that side
// was set before: {"persId": int the previous target's id}.
constexpr int kFightTargetReplaced = 42;
// FightModel::readTarget with notify, dispatched on the fight model (not the bus): {"amf": the
// target entry}.
constexpr int kFightTargetRead = 87;
// The player's fight requests, dispatched on the fight model (not the bus), no parameters unless
// given: "fightSetObserve" answered with "persId" 0 cleared the observed fighter (43, then 48);
// "fightReady" succeeded without a new opponent in its message (47); "summonDragon" succeeded
// (49) or failed (50); "fightSetTarget" failed: {"team": int the request's team} (72). The cast
// and turn requests reuse 37 and 52.
constexpr int kFightObservedCleared = 43;
constexpr int kFightObserveReset = 48;
constexpr int kFightReadyConfirmed = 47;
constexpr int kFightDragonSummoned = 49;
constexpr int kFightDragonSummonFailed = 50;
constexpr int kFightTargetRefused = 72;
// FightUsers, dispatched on the fight model (not the bus) when a fighter record was added:
// {"persId": int}.
constexpr int kFighterAdded = 64;
// FightUsers, dispatched on the fight model (not the bus) when a fighter record was removed:
// {"persId": int}.
constexpr int kFighterRemoved = 58;
// FightUsers, dispatched on the fight model (not the bus) when a held fighter's dead flag
// changed: no parameters.
constexpr int kFightDeadCountChanged = 59;
// FightUserVO, dispatched on the fight model (not the bus) when an effect arrived while the
// player's own fighter is stunned, or its stun ended: no parameters.
constexpr int kFightOwnStunChanged = 62;
// GUITeamUser, dispatched on the fight model (not the bus) when a team line was clicked, before
// its target request is filed: {"persId": int}.
constexpr int kFightTargetRequested = 65;
// FightEffects, dispatched on the effect itself (not the bus) when it is taken off its fighter:
// no parameters.
constexpr int kFightEffectDropped = 66;
// FightUserVO::addEffect, dispatched on the effect itself (not the bus) when it arrived again and
// was read anew: no parameters.
constexpr int kFightEffectRefreshed = 67;
// The fight control base, dispatched on the fight model (not the bus) when the player's fighter
// gained mana (70) or rage (71): {"mp": int} and {"rage": int}.
constexpr int kFightManaGained = 70;
constexpr int kFightRageGained = 71;
// Dispatched on the fight model (not the bus) when the player's turn is over: by the spells bar
// when a spell aimed at the opponent that ends the turn is cast, before the server answers, and
// when the fight's finish is made: no parameters.
constexpr int kFightTurnOver = 60;
// DragonformChangeCmd, dispatched on the fight model (not the bus) when a fighter's dragonform
// state was read: {"params": an AMF object {"targetId": int, "urgent": true}}. (The stand change of
// the player's duel is kFightOwnDuelChanged, 46.)
constexpr int kFightDragonformChanged = 73;
// The fight popups, dispatched on the fight model (not the bus) to the fight controls: the
// player chose an action: {"type": "dragonControl" (with "dragon": int the dragon's persId),
// "exitFight" or "checkForResurrection"}.
constexpr int kFightAction = 61;

// ---- the player's model (user/UserVO) ----
constexpr int kUserRecordReset = 99;         // UserVO::reset with "reset" or "userState": no parameters
constexpr int kUserStateReloaded = 100;      // UserVO::reset with "userState", after 99: no parameters
constexpr int kLinkedListsChanged = 114;     // UserVO, a linked item list was stored: no parameters
constexpr int kBeltListsChanged = 115;       // UserVO, a belt item list was stored: no parameters
constexpr int kCustomDataApplied = 116;      // UserVO, a stored setting decoded: {"key", "reinitProcess"}
constexpr int kChatMessage = 118;            // UserVO, chat panel: {"chatMessage": shared ChatMessage}
constexpr int kDragonChanged = 126;          // DragonVO::update with notify: no parameters
constexpr int kDragonBuffsChanged = 127;     // DragonVO, a buff added or removed: no parameters
constexpr int kPartyReset = 129;             // UserVO::resetParty, the party was reset: no parameters
constexpr int kMentorsCleared = 134;         // UserVO::clearMentors, mentors dropped: no parameters
constexpr int kFarmPointChanged = 142;       // UserVO and UserFarmPointVO, a farm point changed: {"id": int}
constexpr int kStoreFavoritesChanged = 161;  // UserVO, store favourites stored: no parameters
constexpr int kItemPresetFiled = 231;        // UserVO, an equipped item preset filed: {"id": int}
// DockVO::handleServerEvent, after the dock or its ships changed:
constexpr int kDockInfo = 233;          // "dockInfo": no parameters
constexpr int kDockStateChanged = 234;  // "dockStateChanged": no parameters
constexpr int kShipInfo = 235;          // "shipInfo": {"shipId": string}
constexpr int kShipStateChanged = 236;  // "shipStateChanged": {"arrival": bool, "shipId": string}
constexpr int kShipDropped = 237;       // "shipDrop": {"shipId": string}
constexpr int kShipItemChanged = 238;   // "shipItemInfo": {"shipId": string}
constexpr int kShipItemDropped = 239;   // "shipItemDrop": {"shipId": string}
constexpr int kShipsDetected = 240;     // "shipsDetected": no parameters
constexpr int kShipsDisappeared = 241;  // "shipsDisappeared": no parameters
// Invitations changed: {"inviteData": ShipInviteData}, {"inviteExpiredShipId", "title"},
// {"inviteDeclinedNick"}, or none after the player's own decline was accepted.
constexpr int kShipInvitesChanged = 242;
constexpr int kShipBuffAdded = 243;    // "addShipBuff": {"shipId": string, "buffId": int}
constexpr int kShipBuffDropped = 244;  // "dropShipBuff": {"shipId": string, "buffId": int}

// ---- the player's model: server events, replies and the user info ----
constexpr int kCommandReply = 18;            // UserVO, a reply no handler took: {"seq": int, "status": bool}
constexpr int kUserInfoApplied = 103;        // UserVO, a user info or a loan repayment applied: no parameters
constexpr int kAreaLinksChanged = 104;       // UserVO, user info: {"areaLinks": AmfLongMap<int>}
constexpr int kExpChanged = 105;             // UserVO::setExp: {"exp": int}
constexpr int kLevelChanged = 107;           // UserVO::setLevel: {"level": int, "levelUp": bool}
constexpr int kHonorChanged = 108;           // UserVO::setHonor: {"honor": int}
constexpr int kHonor2Changed = 109;          // UserVO::setHonor2: {"honor2": int}
constexpr int kRankChanged = 110;            // UserVO::setRank: {"rank": int, "rankUp": bool}
constexpr int kRank2Changed = 111;           // UserVO::setRank2: {"rank2": int, "rank2Up": bool}
constexpr int kTrendChanged = 112;           // UserVO::setTrend: {"trend": int}
constexpr int kMoneyChanged = 113;           // UserVO::setMoney: no parameters
constexpr int kTasksChanged = 121;           // UserVO, user info tasks applied: no parameters
constexpr int kTaskChanged = 119;            // UserVO, a task's target or flags changed: {"taskId": int}
constexpr int kTutorialRequest = 250;        // UserVO, a goal asks for a tutorial: {"module", "line"}
constexpr int kActiveFarmProfChanged = 140;  // UserVO, user info: {"farmProf": int}
constexpr int kFarmPointsChanged = 141;      // UserVO, user info farm points applied: no parameters
constexpr int kBagItemsChanged = 149;        // UserVO, user info items applied: no parameters
constexpr int kRecipesChanged = 152;         // UserVO, user info recipes applied: no parameters
constexpr int kBuffsChanged = 154;           // UserVO, user info buffs applied: no parameters
constexpr int kAttrsChanged = 158;           // UserVO, user info: {"attrs": AmfMap<int>}
constexpr int kAutoUseItemsChanged = 160;    // UserVO, user info auto-use items applied: no parameters
constexpr int kDailyBonusDue = 164;          // UserVO, user info daily bonus time passed: no parameters
constexpr int kOnlineBonusChanged = 165;     // UserVO, user info online bonus applied: no parameters
constexpr int kBookChanged = 166;            // UserVO, user info book applied: no parameters
constexpr int kModeChanged = 167;      // UserVO, user info: {"mode": PropertyBag, "veryFirstLogin": bool}
constexpr int kCalendarChanged = 168;  // UserVO, user info calendar applied: no parameters
constexpr int kAreaChanged = 170;      // UserVO::setAreaId: {"areaId": int}
constexpr int kClanInfoChanged =
    181;                            // UserVO, user info clan: {"userInfo": true, "leaderVoteStarted": bool}
constexpr int kQueueListed = 199;   // UserVO, user info queue applied: {"queueId": int}
constexpr int kGiftsChanged = 226;  // UserVO, user info gifts applied: no parameters
constexpr int kItemPresetsChanged = 227;   // UserVO::setItemPresets: no parameters
constexpr int kMoneyBonusChanged = 228;    // UserVO, user info: {"moneyBonus": MoneyBonus, "delay": bool}
constexpr int kHousesChanging = 248;       // UserVO, user info houses about to change: no parameters
constexpr int kAchievementsChanged = 249;  // UserVO, user info achievements applied: no parameters
constexpr int kLooksChanged = 252;         // UserVO, user info looks or bot template applied: no parameters

// ---- the player's model: items, buffs, attributes and progress events ----
constexpr int kTaskGoalChanged = 120;   // UserVO, "taskGoalInfo": {"goalId": int, "reached": bool}
constexpr int kQuestReplyStored = 125;  // UserVO, "processQuest" reply stored: no parameters
// UserVO, "itemInfo": {"isRemovedFromAuctionHint": bool, "itemId": string, "oldCountInBag": int,
// "showBrokenNotification": bool, "itemTplId": int}.
constexpr int kBagItemChanged = 145;
constexpr int kBagItemDropped = 146;  // UserVO, "itemDrop": {"itemId": string, "itemTplId": int}
constexpr int kStatuesInfo = 147;    // UserVO, "statuesInfo": {"statues": AmfLongMap<AmfLongMap<StatueData>>}
constexpr int kStatueUpdated = 148;  // UserVO, "statueUpdated": {"data": AmfLongMap<StatueData>}
constexpr int kRepRankReached = 150;       // UserVO, "addAttr" reached a reputation rank: {"repRankId": int}
constexpr int kOtherRepRankReached = 151;  // UserVO, "addAttr" reached a "notRep" rank: {"repRankId": int}
constexpr int kRecipeFinished = 153;       // UserVO, "finishRecipe" reply: {"recipeId": int}
constexpr int kNpcDialogChanged = 156;     // UserVO, "npcDialog": {"npcId": int, "items": bool}
constexpr int kNpcActionRunning = 159;     // UserVO, "addAttr" runs an NPC action: {"npcActionId": int}
constexpr int kGiftAdded = 224;            // UserVO, "addGift": {"giftId": int}
constexpr int kGiftDropped = 225;          // UserVO, "dropGift": {"giftId": int}

// ---- the player's model: groups, invitations, account and chat events ----
constexpr int kPartyDropModeChanged = 130;  // UserVO, "partyDropModeChanged": no parameters
constexpr int kPartyItemChanged = 131;      // UserVO, "partyItemInfo": {"item": PartyItem}
constexpr int kPartyItemDropped = 132;      // UserVO, "partyItemDrop" of a held item: {"itemId": string}
constexpr int kMentorsTicketAdded = 136;    // UserVO, "mentorsTicketAdded": {"id": int}
constexpr int kActionDialog = 157;          // UserVO, "actionDialog": {"data": ActionDialog}
constexpr int kItemPresetRemoved = 229;     // UserVO::commitRemovedItemPreset: {"id": int}
constexpr int kItemPresetSaved = 230;       // UserVO::commitSavedItemPreset: {"id": int}
constexpr int kPunishmentsChanged = 246;    // UserVO, "punishmentInfo" stored: no parameters

constexpr int kClanExactionSent = 175;       // UserVO, "sendClanExaction" reply: {"seq", "status"}
constexpr int kAuctionCmdReply = 204;        // UserVO, an auction command reply: {"seq"}
constexpr int kUseItemReply = 207;           // UserVO, "useItem" reply: {"seq", "status"}
constexpr int kImproveFarmPointReply = 209;  // UserVO, "improveFarmPoint" reply: {"seq", "status"}
constexpr int kFarmPointNetReply = 210;      // UserVO, "setNetOnFarmPoint" reply: {"seq", "status"}
constexpr int kWaterFarmPointReply = 211;    // UserVO, "waterFarmPoint" reply: {"seq", "status"}
constexpr int kComplainReply = 213;          // UserVO, "complain" reply: {"seq", "status"}
constexpr int kAreaItemsChanged = 283;       // UserVO, the area item list replaced: no parameters
constexpr int kAreaItemDropped = 285;        // UserVO, an area item gone: no parameters

// ---- the player's model: dispatch rows, store, trade, tracking, queues, farm points, dice ----
// UserVO, a confirmed purchase line: {"npcItemId": int, "count": int, "result": bool}.
constexpr int kStorePurchased = 122;
constexpr int kStoreItems = 123;  // UserVO, a store reply: {"seq": int, "items": AmfLongMap<NpcItem>}
// UserVO, "processResults": {"data": PropertyBag, the results (type, id, bgTplId, winner, exp, ...)}.
constexpr int kProcessResults = 124;
// UserVO, "areaFarmPointUpdated": {"id": int, "farmPoint": HeroFarmPoint}.
constexpr int kAreaFarmPointChanged = 143;
constexpr int kFarmPointAttacked = 144;  // UserVO, "farmPointAttacked": {"id": int, "user": BaseUser}
// UserVO, "getClanList": {"clans": AmfLongMap<ClanType>, "clanExactions": AmfLongMap<int>}.
constexpr int kClanList = 176;
constexpr int kClanPubInfo = 177;          // UserVO, "getClanPubInfo": {"clan": ClanType}
constexpr int kClanDescriptionSet = 178;   // UserVO, "setClanDescription" stored: no parameters
constexpr int kClanDescriptionRead = 179;  // UserVO, "getClanDescription" stored: no parameters
// UserVO, "getClanLedger": {"clanLedger": AmfLongMap<ClanLedgerRecord>, "clanMembers": AmfLongMap<BaseUser>}.
constexpr int kClanLedger = 180;
constexpr int kClanWarHistory = 195;  // UserVO, "getClanWarHistory": {"history": AmfLongMap<History>}
constexpr int kFightList = 198;       // UserVO, "fightList": {"seq", "status", "fights": AmfMap<AreaFight>}
constexpr int kQueueDeclined = 200;   // UserVO, "queueDeclined": {"queueId": int}
// UserVO, "queueInfo" of a kept queue: {"queueId": int, "startTimeChange": bool}.
constexpr int kQueueInfoChanged = 201;
// UserVO, the battle queues changed: {"seq"} for "getQueuesInfo", else no parameters.
constexpr int kQueuesChanged = 202;
constexpr int kAssaults = 203;  // UserVO, "assault" reply: {"seq", "assaults": AmfLongMap<Assault>}
// UserVO, "auctionQuery": {"seq", "lots": AmfLongMap<Lot>, "overflow": bool}.
constexpr int kAuctionLots = 205;
constexpr int kSkinReply = 206;  // UserVO, "skin" reply: {"seq", "status", "items": AmfMap<int>}
constexpr int kBonusInfo = 208;  // UserVO, "bonusInfo": {"type": string, "noMoney": bool}
// UserVO, "healInfo": {"seq", "status", "healMult", "healRank", "myHealRank": int, "injuries": AmfLongMap<Injury>}.
constexpr int kHealInfo = 212;
constexpr int kUserPubData = 215;  // UserVO, "getUserPubData": {"seq", "status", "user": BaseUser}
// UserVO, "getUserFullPubData" stored: {"seq", "status", "compare": bool, "nick": string} of the request.
constexpr int kUserFullPubData = 216;
constexpr int kChatUsers = 217;  // UserVO, "chatUsers": {"users": AmfLongMap<BaseUser>}
// UserVO, "chatUsersDiff": {"usersIn": AmfLongMap<BaseUser>, "usersOut": AmfLongMap<int>}.
constexpr int kChatUsersDiff = 218;
constexpr int kEventsInfo = 219;            // UserVO, "eventsInfo": {"eventsInfo": AmfLongMap<EventInfo>}
constexpr int kEventUpdated = 220;          // UserVO, "eventUpdated": {"eventInfo": EventInfo}
constexpr int kUserTrackingUpdated = 222;   // UserVO, "userTrackingUpdated": {"user": UserTracking}
constexpr int kUserTrackingFinished = 223;  // UserVO, "userTrackingFinished": {"nick": string}
// UserVO, "getShipJournal": {"journal": AmfLongMap<JournalRecord>, "actors": AmfLongMap<BaseUser>}.
constexpr int kShipJournal = 245;
// UserVO, "getPunishments": {"seq", "status", "punishments": AmfLongMap<PunishmentData>}.
constexpr int kPunishmentsReply = 247;
// UserVO, "tradeInfo": {"money": int, "note": string, "ready", "confirm": bool, "opp": Opp}.
constexpr int kTradeInfo = 258;
constexpr int kTradeClosed = 259;          // UserVO, "tradeClose": no parameters
constexpr int kTradeOppCancelled = 260;    // UserVO, "tradeOppCancel": no parameters
constexpr int kTradeOppConfirmed = 261;    // UserVO, "tradeOppConfirm": no parameters
constexpr int kTradeOppItemDropped = 262;  // UserVO, "tradeOppItemDrop": {"itemId": string}
constexpr int kTradeOppItemChanged = 263;  // UserVO, "tradeOppItemInfo": {"item": ItemData}
constexpr int kTradeOppMoney = 264;        // UserVO, "tradeOppMoney": {"amount": int}
constexpr int kTradeOppNote = 265;         // UserVO, "tradeOppNote": {"text": string}
constexpr int kAreaBots = 281;             // UserVO, "areaBots": {"bots": AmfLongMap<AreaBotInfo>}
constexpr int kAreaBotsDead = 282;         // UserVO, "areaBotsDead": {"areaId": int, "ids": std::vector<int>}
constexpr int kAreaItemChanged = 284;      // UserVO, "areaItemInfo" stored: no parameters
// UserVO, "diceRollInfo": {"nick": string, "score": int, "looser": bool, and "roll": AmfLongMap<int> when
// the event has it}.
constexpr int kDiceRoll = 391;

// ---- the player's model: profile setters, group records and stored settings ----
constexpr int kKindChanged = 106;           // UserVO::setKind: {"kind": int}
constexpr int kSpellDisabledChanged = 117;  // UserVO::setSpellDisabled: {"spellId": int, "disabled": bool}
constexpr int kPartyChanged = 128;          // UserVO::setParty, a party record applied: no parameters
// UserVO::setMentors {"type": "mentorsInfo"}; the mentors events {"type": the event name, "nick"}
// ("mentorsMemberInfo" without "nick").
constexpr int kMentorsChanged = 133;
constexpr int kMentorsWindowSeen = 135;          // UserVO::setMentorsWindowSeen: no parameters
constexpr int kMentorTicketRemoved = 137;        // UserVO::removeMentorsTicket: {"id": int}
constexpr int kMentorsTicketAnswer = 138;        // the questions page, "Ответить": {"ticketId": int}
constexpr int kRaidChanged = 139;                // UserVO::setRaid: no parameters
constexpr int kCurrentBeltChanged = 162;         // UserVO, the current belt changed: {"belt": string}
constexpr int kCurrentLinkedPanelChanged = 163;  // UserVO, the linked panel changed: {"place": string}
// UserVO::setAdminWindowSeen, or a new complaint stored ("complaint"): no parameters.
constexpr int kAdminWindowSeen = 214;
constexpr int kItemPresetFailed = 232;  // UserVO::failItemPreset: {"process": string}

// ---- the player's model: clan events (user/UserClanEvents) ----
// 181 (kClanInfoChanged) also follows "clanInfo", with "userInfo" false; clan reputation ranks post 150 (kRepRankReached).
constexpr int kClanAllianceRequested = 171;  // UserVO, "clanAllianceRequest": {"to", "from": ClanChatData}
// UserVO, "clanAllianceRequestDeclined": {"to", "from": ClanChatData}.
constexpr int kClanAllianceRequestDeclined = 172;
constexpr int kClanExactionAdded = 173;     // UserVO, "clanExaction": {"exactionUser": BaseUser}
constexpr int kClanExactionDeclined = 174;  // UserVO, "clanExactionDeclined": {"exactionUser": BaseUser}
constexpr int kClanItemChanged = 182;       // UserVO, "clanItemInfo" stored: no parameters
constexpr int kClanItemDropped = 183;       // UserVO, "clanItemDrop": no parameters
constexpr int kClanMemberChanged = 184;     // UserVO, "clanMemberInfo" stored: {"user": BaseUser}
constexpr int kClanMemberRemoved = 185;     // UserVO, another member left the clan: {"nick": string}
constexpr int kClanMemberOnline = 186;   // UserVO, "clanMemberOnline": {"nick", "clanId": int, "areaId": int}
constexpr int kClanMemberOffline = 187;  // UserVO, "clanMemberOffline": {"nick", "clanId": int}
// UserVO, "clanMemberUpdated": {"nick", "clanId": int, "areaId": int, "clanRoleId": string,
// "voteAuthority": int} (the member's values after the update).
constexpr int kClanMemberUpdated = 188;
constexpr int kClanLeft = 189;         // UserVO, the clan dissolved or the player left it: no parameters
constexpr int kClanWarDeclared = 190;  // UserVO, "clanWarDeclared": no parameters
constexpr int kClanWarStarted = 191;   // UserVO, "clanWarStarted": no parameters
constexpr int kClanWarFinished = 192;  // UserVO, "clanWarFinished": no parameters
constexpr int kClanLeaderVoteStarted = 193;  // UserVO, "clanLeaderVoteStarted": no parameters
constexpr int kClanLeaderVoteResult = 194;   // UserVO, "clanLeaderVoteResult" applied: no parameters
// UserVO, "clanRoleInfo": {"id": string, "title": string, "permissions": AmfMap<bool>}.
constexpr int kClanRoleChanged = 196;
constexpr int kClanRoleRemoved = 197;           // UserVO, "clanRoleRemoved": {"id": string}
constexpr int kClanWarScoreUpdated = 385;       // UserVO, "clanWarScoreUpdated": no parameters
constexpr int kClanInstanceAttrsChanged = 386;  // UserVO, "clanInstanceAddAttr" applied: no parameters

// ---- log, login and the game connection ----
constexpr int kLogRecord = 272;          // Logger, one record written: {"record": std::shared_ptr<Record>}
constexpr int kLogWindowShortcut = 273;  // shell on Ctrl+Alt+Shift+L: no parameters
constexpr int kSignedInElsewhere = 275;  // world, server event NewLogin (11) arrived: no parameters
constexpr int kEnterReply = 276;         // world, the game's EnterReply arrived: {"event": the reply}
constexpr int kAccountLogin = 277;       // ScriptClient, login reply: {"event": ActionLogin}
constexpr int kAccountEnter = 278;       // ScriptClient, accepted enter: {"event": ActionEnter}
constexpr int kAccountNoAdditionalData = 279;  // ScriptClient: {"event": ActionNoAdditionalData}
// LoadItemInterface, a file of a step failed and may not be skipped (once per step):
// {"url": std::string, "error_condition": std::error_condition}.
constexpr int kLoadItemFailed = 280;

// ---- payments, background tasks and resources ----
// The payment store, a purchase transaction changed (UserVO credits it): {"transactionId": string}.
constexpr int kPaymentTransaction = 287;
constexpr int kPaymentProducts = 288;  // MobilePaymentCatalogue, products requested: {"success": false}
constexpr int kPlistParsed = 290;      // BackgroundTasks, plist parsed: {"url", "dict"}
constexpr int kUnzipFinished = 291;    // BackgroundTasks, CCZ inflated: {"url", "data"}
// Skeleton, ready (its decorations bound) or one of its files failed: {"skid": int, "success": bool}.
constexpr int kSkeletonReady = 292;
// ResourceManager::read of a file wanted as bytes:
// {"url", "success", "data": shared bytes, "error_condition" on failure}.
constexpr int kResourceDataRead = 293;
// ResourceManager::read of a file wanted as AMF, CrossShard's directory:
// {"url", "success", "amfData", "error_condition" on failure}.
constexpr int kResourceAmfRead = 294;
// ResourceManager::read of a file wanted as a path:
// {"url", "success", "fullPath" on success, "error_condition" on failure}.
constexpr int kResourceRead = 295;
// BackgroundDownloader, progress of the background downloads: {"total", "complete", "speed"}.
constexpr int kBackgroundDownloadProgress = 296;
constexpr int kVideoSequenceEnded = 297;  // VideoSprite, its sequence ended: {"sender": the sprite}
// CommandSender::reset: {"reason": "resetWithLogout" | "newLoginAndOldData" | "newLoginAndNewData"}.
constexpr int kConnectionReset = 298;
// UserVO::setEventPanelId, dispatched at once: the event panel shown changed; no parameters.
constexpr int kEventFollowTarget = 300;
// MagicEmitter, its effect's state changed (posted): {"sender": std::shared_ptr<MagicEmitter>,
// "state": int, 0 stopped, 1 playing, 2 interrupted, 3 shown}.
constexpr int kParticleEmitterState = 301;

// ---- the GUI toolkit and the main screen ----
// GUIBuffCell, its buff's time ran out (posted once per cell): {"buffId": int}.
constexpr int kBuffExpired = 155;
// GUIRichChatEdit, its text changed while the player edits it (not in password mode): none.
constexpr int kChatInputChanged = 306;
// GUIChatPanel, its input line took (303) and released (304) the keyboard: no parameters.
constexpr int kChatInputFocused = 303;
constexpr int kChatInputReleased = 304;
constexpr int kWindowOpened = 316;  // GUIWindow2::onOpen: {"module": the window's name, "id": int node tag}
constexpr int kWindowClosed = 317;  // GUIWindow2::onClose: {"module": the window's name, "id": int node tag}
constexpr int kCloseModule = 318;   // closeModule (gui/ModuleRequests): {"module": the window's module name}
// openModule (gui/ModuleRequests): {"module", plus the caller's parameters} or {"module", "id": int}.
constexpr int kOpenModule = 319;
constexpr int kNumpadKey = 341;  // GUINumpadIMEDelegate, on its own dispatcher to the pad: {"code": int}
constexpr int kMainScreenState = 344;  // MainGUI::setState: {"state": int, 4 the world, 5 a fight}
// World, touches began, moved, ended (dispatched at once): {"touches": the whole touch set}.
constexpr int kTouchesBegan = 349;
constexpr int kTouchesMoved = 350;
constexpr int kTouchesEnded = 351;
constexpr int kNumpadConfirmed = 367;   // GUINumpad, amount confirmed: {"name": request name, "value": int}
constexpr int kNumpadReleased = 368;    // GUINumpad, closed or taken over by a new request: {"name"}
constexpr int kWebWindowResized = 369;  // GUIWebWindow::setSize, heard by every web window: no parameters
constexpr int kWebWindowMoved = 370;    // GUIWebWindow::setPosition, heard by every web window: no parameters
constexpr int kArenaWindowToggled = 371;     // GUIArenaWindow ("battles") opened or closed: {"state": "open" or "close"}
constexpr int kQuickBuyEffectToggled = 372;  // the quick-buy effects window opened or closed: no parameters
// GUICustomRichTextView, a click on a link: a copy of the link's parameters ("tag" and the
// element's keys) plus "item": std::shared_ptr<GUIWidget>, the clicked widget.
constexpr int kRichTextLinkClicked = 353;
constexpr int kClosePopups = 374;    // Gui::closePopups: {"type": Gui::PopupType} or {"types": list of them}
constexpr int kTutorialBlockUI = 380;  // TutorialManager, a tutorial step holds the interface: {"blockUI": bool}
constexpr int kChatGroupLeft = 383;  // a group chat tab should exist or go: {"party" | "raid" | "clan": bool}
constexpr int kLoadStepSkip = 384;   // loading view's "later" button, LoadController for a skipped step: none
constexpr int kConnectionBack = 387;  // ConnectionKeeper, re-entry after a lost connection succeeded
// GUIWidget, a UI event with a visual effect, dispatched at once: {"state": "play", "name": the
// effect, "loop": false, "x", "y": int world centre of the widget, "scale": float}.
constexpr int kPlayScreenEffect = 393;
// A window's page shown: its help topic changes {"window": the window name, "state": the topic}.
constexpr int kWindowHelpTopic = 375;

// ---- the location's fights dialog ----
constexpr int kAreaFightsClose = 356;  // GUIFightListItem, a join or help request was sent: no parameters
constexpr int kAreaFightSelect = 357;  // GUIFightListItem, its row was clicked: {"id": std::string fight id}

// ---- the main screen's own notices (heard by MainGUI) ----
constexpr int kLocationStatusChanged = 78;  // the location's status widgets need a refresh: no parameters
constexpr int kBattlegroundStatus = 80;     // a battleground's status arrived: {"!": the status record}
constexpr int kBattlegroundMemberLeft = 79;     // a battleground member left: no parameters
constexpr int kBattlegroundAttrsChanged = 81;  // the battleground's attributes changed: {"key": std::string}
constexpr int kBattlegroundMemberChanged = 82;  // a member's score or area changed: no parameters
constexpr int kCollectionChanged = 169;     // a collection changed: {"collectionId": int}
constexpr int kActiveEventsChanged = 221;   // the active game events changed: no parameters
constexpr int kRequestError = 274;          // a request failed on the server: {"error": the error text}
constexpr int kBottomHudHeight = 302;       // the bottom of the HUD changed height: {"height": int}
constexpr int kFightOverReconnected = 366;  // the fight ended while reconnecting, back to the world view
constexpr int kHouseChest = 388;            // the house chest arrived: {"houseId": int}

// ---- the main location screen's sea battle ----
// SeaFightRoundFinishCmd, the last round of a sea battle finished (the model's "finished" set):
// no parameters.
constexpr int kSeaBattleOver = 98;
// SeaFightStateCmd, a sea battle's state was read: the location screen sets its sea-battle scene
// up while the sea-fight model has a battle in progress whose scene is not ready yet. No
// parameters.
constexpr int kSeaBattleStarted = 91;

// ---- the HUD's bottom panel and button panel ----
// The item card opened for an item of a quick-access bar: no parameters.
constexpr int kQuickItemInfoOpened = 102;
// GUIMap, the world map's filter boxes changed: no parameters.
constexpr int kMapFiltersChanged = 390;

// ---- the portrait panels: the fight model's fighter events and the character window ----
// FightUserVO, one of the fighter's values changed (posted by the fighter itself): no parameters,
// or {"fullChange": true} for a persListChange.
constexpr int kFighterChanged = 40;
// FightUserVO::setDead, the fighter's dead flag changed (posted by the fighter itself):
// {"persId": int}.
constexpr int kFighterDeadChanged = 34;
// FightModel, a fighter's mount died: {"persId": int the mount's owner}.
constexpr int kFightMountDied = 44;
// LoadCharacterCmd, dispatched on the fight model (not the bus) when the player's opponent was
// bound to its node on the scene: no parameters.
constexpr int kFightOpponentBound = 55;
// FightModel, the fighters' pairs changed: no parameters.
constexpr int kFightPairsChanged = 54;
// Pairs and the stand commands, dispatched on the fight model (not the bus): the stand of the
// player or the player's opponent changed, a reaction started in the player's duel, or the
// player's new opponent is being loaded: no parameters.
constexpr int kFightOwnDuelChanged = 46;
// FightModel, the player's own fighter's info arrived: no parameters.
constexpr int kFightOwnFighterInfo = 83;
// FightModel, a fighter was resurrected: {"amf": an AMF object with "targetId"}.
constexpr int kFightResurrected = 84;
// FightModel, a fighter's opponent was set: {"persId": int} or {"amf": an AMF object with "persId"}.
constexpr int kFightOpponentSet = 89;
// The character window opened or closed: no parameters.
constexpr int kPersWindowToggled = 345;
// ---- the character window and its bag ----
// GUIBag ("Персонаж" button) and GUIUserInfo (its bag button), a side of the character window
// is to fold or unfold: {"switch": std::string "pers" or "bag"}.
constexpr int kPersWindowSwitch = 346;
// GUIAllItemsTabSettingsPanel, the all-items filter of the bag was saved: no parameters.
constexpr int kBagFilterSaved = 352;
// GUIPresetsListPage ("Закрыть"), the character view is to show the bag again: no parameters.
constexpr int kPresetsLeave = 360;
// ---- the equipment presets panel ----
// GUIPresetListItem (remove icon), the preset is to be removed after a question: {"id": int}.
constexpr int kPresetRemoveAsk = 358;
// GUIPresetListItem (title), the preset is being put on; no listener: {"id": int}.
constexpr int kPresetEquip = 359;
// GUIPresetListItem (edit icon), GUIPresetsListPage ("Создать") and GUIPresets (edit tab), the
// edit page is to open for the preset: {"id": int, 0 for a new preset}.
constexpr int kPresetEdit = 361;
// GUIPresets (list tab, closing) and GUIPresetsEditPage ("Отменить"), back to the list: no
// parameters.
constexpr int kPresetsBack = 362;
// GUIPresetsEditPage ("Сохранить"), the preset is to be saved: {"id": int, "name": std::string}.
constexpr int kPresetSave = 363;
// ---- rich-text actions and the chat's users lists ----
// MainGUI::onRichTextLink, an "achievement" element: the achievements window selects the
// achievement: {"groupId": int, "subgroupId": int, "achievementId": int}.
constexpr int kAchievementSelect = 378;
// GUIChatUsersList, its users changed (a user added or removed, the list reloaded): no parameters.
constexpr int kChatUsersChanged = 307;
// ---- the location's bots ----
// The bot panel, a spell sent at a bot: {"botId": int, "areaId": int, "spellItemTplId": int}.
constexpr int kSpellOnBot = 286;

// ---- the user menu ----
// GUIUserMenu, a row was clicked: {"event": int entry id}.
constexpr int kUserMenuEntry = 354;
// GUIUserMenu, the menu closed (dispatched at once): no parameters.
constexpr int kUserMenuClosed = 355;

// ---- the character panels' pages ----
// GUIUserInfoPage and GUIUserInfoStatsPage in compare mode, a sub-page was shown; the comparison
// window turns its other half to the same page: {"page": std::string, "stats": bool, "ext": bool}.
constexpr int kCharacterPageShown = 373;
// The mount page, its current mount changed: {"ext": bool, "mountId": int}.
constexpr int kMountPageSelected = 381;

// ---- the store's basket ----
// GUIStoreCell, an offer added to or removed from the basket:
// {"npcItemId": int, "count": int} to add, {"npcItemId": int, "remove": true} to remove.
constexpr int kStoreBasketChange = 382;
// ---- the events pad ----
// GUIEventPanel and GUIClanWarEventPanel, a click on the panel; GUIEventsPad opens or folds it:
// {"panelId": int (event id, -1 the clan war panel), "expanded": bool}.
constexpr int kEventPanelToggled = 377;
// ---- the tutorial ----
// TutorialManager, an "event" module action of a tutorial record with an "initial" module, when
// the record starts and when it ends: {"action": ModuleAction, a copy}. Nothing subscribes yet.
constexpr int kTutorialModuleEvent = 299;

// ---- the sea battle scene's clicks (the sea-fight model listens) ----
// HoleObject, a click on a hole of the player's ship (or on a hole's icon): {"holeId": int}.
constexpr int kSeaHoleClicked = 266;
// ButtonSeaFightObject, a shield button: {"shieldId": int, "x": int, "y": int} (world position).
constexpr int kSeaShieldClicked = 267;
// ButtonSeaFightObject, a target on the enemy's ship: {"targetId": int, "x": int, "y": int}.
constexpr int kSeaTargetClicked = 268;
// ShipControl, a steering button: {"way": int} (1 left, -1 right).
constexpr int kSeaTurnClicked = 269;
// AreaSeaFight, the wheel movie loaded (with or without the wheel): no parameters.
constexpr int kSeaWheelLoaded = 271;

// ---- the sea battle's rounds (the sea-fight model and commands) ----
// SeaFightRepairedCmd, a hole was repaired: no parameters.
constexpr int kSeaHoleRepaired = 92;
// SeaFightNewRoundCmd, a new round was applied: no parameters.
constexpr int kSeaRoundStarted = 93;
// SeaFightRecommendationCmd, a captain's recommendation arrived: no parameters.
constexpr int kSeaRecommendationReceived = 94;
// SeaFightRecommendCmd, the server accepted the player's recommendation: no parameters.
constexpr int kSeaRecommendAccepted = 95;
// SeaFightModel, dispatched: a ship's hull points changed: no parameters.
constexpr int kSeaShipHpChanged = 96;
// SeaFightRoundFinishCmd, a round was played back and the next begins: no parameters.
constexpr int kSeaRoundPlayed = 97;
// SeaFightModel::onSceneReady, dispatched: the battle scene is ready, waiting fires may start:
// no parameters.
constexpr int kSeaSceneReady = 270;
// SeaFightModel, the recommended ammunition changed: {"ammoId": int (-1 none)}.
constexpr int kSeaRecommendedAmmoChanged = 348;
// GUIAmmoSelectionPad, posted: a shell was selected in the pad: {"ammoId": int ("seaFightAmmo" id)}.
constexpr int kSeaAmmoSelected = 347;

// ---- the bank ----
// GUIEnPayItem, a payment-method block clicked (the card and wallet page opens it): {"url": string}
// (the block's key).
constexpr int kPaymentBlockClicked = 289;

// ---- the dress room (modules/spellbook/dressroom/) ----
// GUILooksList, a look was chosen in the edited looks: no parameters.
constexpr int kLookChosen = 251;
// GUILookContainer::reset, the dress room's choices were thrown away: no parameters.
constexpr int kLooksReset = 253;
// GUIColorPicker of the hair colour page, a colour was picked: {"color": int 0xRRGGBB}.
constexpr int kHairColorChosen = 254;
// GUIColorPicker of the skin tint page, a colour was picked: {"color": int 0xRRGGBB}.
constexpr int kSkinTintChosen = 255;
// GUIFashionBottomPanel::refresh (the preselected pair) and GUIFashionIcon (a click, its own key
// only), the fashion selection changed: {"fashionId": int, "fashionBgId": int}, each optional.
constexpr int kFashionChosen = 376;
// ---- the shipyard's selection and modes ----
// The shipyard's ship list and construction items, a ship was selected: {"shipId": string}.
constexpr int kShipSelected = 364;
// GUIConstructShipItem, the shipyard is to change its mode: {"mode": SeadDockMode in boost::any,
// "upgradeShipId": string}.
constexpr int kSeaDockModeRequested = 365;

// ---- the help window ----
// GUIHelpWindow (on opening, dispatched at once) and GUIHelpSubgroupItem (a chapter clicked), the
// help chapter to show: {"chapterId": int, "partId": int}.
constexpr int kHelpChapterChosen = 379;

// ---- the gifts window (modules/service/gifts/) ----
// GUIGiftsList, a gift cell was pressed: {"giftId": int ("giftTpls" id)}.
constexpr int kGiftChosen = 256;
// GUIGiftPanel::clear with notify, the chosen gift was cleared: no parameters.
constexpr int kGiftChoiceCleared = 257;

}  // namespace BusEvent
