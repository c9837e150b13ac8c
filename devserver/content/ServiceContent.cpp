// The services around play: languages, help pages, moderation, chat, parties, enums and settings,
// the server's notices, healing, the mini-games, curses and the help window.

#include "devserver/content/WorldTables.h"

#include <iterator>
#include <utility>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/AuctionFacts.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/CurseFacts.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/FighterBodies.h"
#include "devserver/content/HealFacts.h"
#include "devserver/content/HelpFacts.h"
#include "devserver/content/MiniGameFacts.h"
#include "devserver/content/ModerationFacts.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/WorldFacts.h"

namespace qm::devcontent::tables {

// Fills the lookup tables around talk and discipline. Tables keyed by a number go through put,
// while "langs", "urls", "msgTypes" and "smiles" are keyed by a text code and written by
// subscript, so two rows with the same code would leave just the later one. The order of the
// blocks is free here, since no block reads a table that another one wrote.
void buildChatAndModeration(Tables& t, const Records& r) {

    // The code serves three times: as the key, as "code" and as "flag", so a language's flag goes
    // by the same word as the language. buildSettings walks kLanguages again to give each language
    // its bit, which keeps the two lists in step.
    for (const char* code : kLanguages) t["langs"][code] = r.make("langs", {{"code", code}, {"flag", code}});
    const std::pair<const char*, const char*> helpPages[] = {
        {"levels", "/help/levels"}, {"ranks", "/help/ranks"}, {"ranks2", "/help/ranks2"}};
    // The ids are the array positions plus one: 1 to 3 for the three pages. The auction page
    // further down takes the array's size plus one, now 4, so a page added to the array moves the
    // auction's id to 5 without a clash. The other "urls" rows bring fixed ids, which must stay
    // clear of this growing range.
    for (int i = 0; i < static_cast<int>(std::size(helpPages)); ++i)
        t["urls"][helpPages[i].first] = r.make("urls", {{"id", i + 1},
                                                        {"code", helpPages[i].first},
                                                        {"title", "Справка"},
                                                        {"url", helpPages[i].second}});
    // The monster info page.
    t["urls"]["botInfo"] = r.make("urls", {{"id", 92400}, {"code", "botInfo"}, {"title", "Монстры"}, {"url", kBotInfoUrl}});
    // The auction's "Подробнее" page.
    t["urls"]["auction"] = r.make("urls", {{"id", static_cast<int>(std::size(helpPages)) + 1},
                                           {"code", "auction"},
                                           {"title", "Аукцион"},
                                           {"url", "/help/auction"}});
    // Moderation: the gag and punishment tables and the moderators' forum sections.
    for (const GagPeriodFacts& period : kGagPeriods)
        put(t["gagPeriods"], period.id,
            r.make("gagPeriods", {{"id", period.id}, {"title", period.title}, {"period", static_cast<double>(period.seconds)}}));
    // "period" means something else here than in "gagPeriods": there it is a length in seconds,
    // here it is the id of a period. A reason whose periodId matches no row of kGagPeriods would
    // point at nothing.
    for (const GagReasonFacts& reason : kGagReasons)
        put(t["gagReasons"], reason.id, r.make("gagReasons", {{"id", reason.id}, {"title", reason.text}, {"period", reason.periodId}}));
    // These records carry no "id" member, so the type's number exists only as the table key. A
    // reader that needs the number has to take it from the key it looked the record up by.
    for (const PunishmentTypeFacts& type : kPunishmentTypes)
        put(t["punishmentTypes"], type.id,
            r.make("punishmentTypes", {{"code", type.code}, {"icon", type.icon}, {"title", type.title}}));
    // The templates' record is the punishment record of "punishmentInfo" (its reader lives with
    // the events), so it has no field list here: written member by member.
    for (const PunishmentTplFacts& tpl : kPunishmentTpls) {
        // The member names below are spelled by hand and do not pass through r.make, so they have
        // to be kept equal to the names the punishment reader expects. A change to that reader's
        // fields must be repeated here.
        Amf record = object();
        record["id"] = tpl.id;
        record["type"] = tpl.type;
        record["reason"] = tpl.reason;
        record["buyout"] = tpl.buyout;
        record["moneyType"] = tpl.moneyType;
        put(t["punishmentTpls"], tpl.id, record);
    }
    for (const MentorAnswerFacts& answer : kMentorAnswers)
        put(t["mentorAnswers"], answer.id,
            r.make("mentorAnswers", {{"id", answer.id}, {"title", answer.title}, {"answer", answer.answer}}));
    // Entry 0 of kGuardForumUrlIds belongs to the sadar section and entry 1, just below, to the
    // valor one. The two rows share a title and differ in id, code and address, so swapping the
    // array's entries would swap the ids without any visible sign in the titles.
    t["urls"]["hraniteli_sadar"] = r.make("urls", {{"id", kGuardForumUrlIds[0]}, {"code", "hraniteli_sadar"},
                                                   {"title", "Хранители"}, {"url", kGuardForumSadar}});
    t["urls"]["hraniteli_valor"] = r.make("urls", {{"id", kGuardForumUrlIds[1]}, {"code", "hraniteli_valor"},
                                                   {"title", "Хранители"}, {"url", kGuardForumValor}});
    // The key and the "channel" member are the same number. buildSettings writes the "chatChannel"
    // enum from this same list, name to number, so a name looked up there leads to the record
    // here. "bit" is a value of its own and is not computed from the channel number.
    for (const ChatChannelFacts& channel : kChatChannelFacts)
        put(t["chatChannels"], channel.channel,
            r.make("chatChannels", {{"title", channel.title},
                                    {"channel", channel.channel},
                                    {"bit", channel.bit},
                                    {"textColor", channel.textColor},
                                    {"iconType", channel.iconType},
                                    {"hideInInput", channel.hideInInput},
                                    {"hideInSettings", channel.hideInSettings},
                                    {"checkFunction", channel.checkFunction},
                                    {"langDepend", channel.langDepend}}));
    // Columns: code, title, order, important. The order is a double and runs from 1 to 6 in the
    // sequence of the rows; a row put in between needs the later ones renumbered by hand. Two rows
    // are marked important: "system" and "important".
    const std::tuple<const char*, const char*, double, bool> msgTypes[] = {
        {"system", "Система", 1.0, true}, {"private", "Личное", 2.0, false}, {"log", "Журнал", 3.0, false},
        {"fight", "Бой", 4.0, false},     {"break", "Перерыв", 5.0, false},  {"important", "Важное", 6.0, true}};
    for (const auto& [code, title, order, important] : msgTypes)
        t["msgTypes"][code] =
            r.make("msgTypes", {{"code", code}, {"title", title}, {"order", order}, {"important", important}});
    for (const SmileFacts& smile : kSmiles) {
        // The code is the name in round brackets, so a smile named "abc" gets the key and the
        // "code" member "(abc)". Names must therefore be unique in kSmiles, not just the ids.
        const std::string code = std::string("(") + smile.name + ")";
        // The id also serves as "order" and picks the picture's path, so renumbering a smile moves
        // it in the list and asks for another picture file.
        t["smiles"][code] = r.make("smiles", {{"id", smile.id},
                                              {"title", smile.title},
                                              {"code", code},
                                              {"order", smile.id},
                                              {"personal", smile.personal},
                                              {"pictureMobile", smilePicturePath(smile.id)}});
    }
}

// Writes the party, clan and enum tables and then the "settings" record. Two orders matter. The
// "slots" table has to be filled before this runs, because the dragon's rows copy their titles
// from it. And the "settings" record is assigned whole, which drops whatever stood there, so
// buildHealing and buildCurses, which add members to it, have to run afterwards.
void buildSettings(Tables& t, const Records& r) {

    // Parties: the manual template a player leads and the ship's crew, the crew's roles; the
    // clan tax.
    put(t["partyTpls"], kManualPartyTplId,
        r.make("partyTpls", {{"id", kManualPartyTplId}, {"title", "Группа"}, {"maxUserCnt", kPartyMaxUsers},
                             {"manualMode", true}}));
    // The crew's template differs from the one above in manualMode, which is false here, and in
    // its size limit. Party roles refer to a template by its partyTplId.
    put(t["partyTpls"], kCrewPartyTplId,
        r.make("partyTpls", {{"id", kCrewPartyTplId}, {"title", "Команда корабля"}, {"maxUserCnt", kCrewMaxUsers},
                             {"manualMode", false}}));
    for (const PartyRoleFacts& role : kPartyRoles)
        put(t["partyRoles"], role.id,
            r.make("partyRoles", {{"id", role.id},
                                  {"title", role.title},
                                  {"partyTplId", role.partyTplId},
                                  {"order", role.order},
                                  {"iconMobile", partyRolePicturePath(role.id)}}));
    // This names the crew's template through kSeaportPartyTplId, which is 2, while the record
    // above is filed under kCrewPartyTplId. The two constants must hold the same number, or the
    // seaport would point at another party template.
    t["seaportSettings"] = r.make("seaportSettings", {{"partyTplId", kSeaportPartyTplId}});
    // Like "seaportSettings", this table is a single record with the members directly under the
    // table's name; there is no id level between, so put is not used.
    t["clanSettings"] = r.make("clanSettings", {{"taxAmount", kClanTaxAmount},
                                                {"taxInterval", kClanTaxInterval},
                                                {"minUndissolveableLevel", kClanMinUndissolveableLevel},
                                                {"mainHouseId", kDevClanMainHouseId},
                                                {"limitsRealMoney", kDevClanLimitsRealMoney}});

    // The reference stays bound while more tables are added to t below, so the container has to
    // keep its elements in place on insertion, as a std::map does. With a container that moves its
    // elements, the writes after the dragon slots would go astray.
    Amf& enums = t["enum"];
    enums["gender"] = plain({{"male", kMale}, {"female", kFemale}});
    {
        // Built apart and then assigned in one go, so an earlier "chatChannel" value is replaced
        // and not merged with. The members are keyed by the channel's name, not by its title.
        Amf channels = object();
        for (const ChatChannelFacts& channel : kChatChannelFacts) channels[channel.name] = channel.channel;
        enums["chatChannel"] = channels;
        Amf langs = object();
        // Each language gets one bit by its place in kLanguages: the first 1, the second 2, the
        // third 4. Languages can so be combined in one mask, and reordering the list changes the
        // meaning of masks already stored. The shift is done in int, so the list can hold at most
        // 31 languages before the sign bit is reached.
        for (std::size_t i = 0; i < std::size(kLanguages); ++i) langs[kLanguages[i]] = 1 << i;
        enums["langs"] = langs;
    }
    enums["partMask"] = plain({{"body", kPartBody}, {"head", kPartHead}});
    // This assignment creates the whole "slotMask" object, and the tool, the right hand and the
    // hero slots are then added to it member by member. It has to come first: placed after them,
    // it would wipe them out.
    enums["slotMask"] = plain({{"body", kSlotBody}, {"head", kSlotHead}});
    enums["slotMask"]["tool"] = kSlotTool;
    enums["slotMask"]["rightHand"] = kSlotHand;  // the generated hand slot, where the kit's sword is worn
    // The paper doll's other slots: no item of the generated world is worn there.
    for (const HeroSlotFacts& slot : kHeroSlotFacts) enums["slotMask"][slot.name] = slot.mask;
    // The dragon's slots: rows of their own (a row with a "dragonMask" is a dragon's slot),
    // titled as the hero slot of the same place.
    for (const DragonSlotFacts& slot : kDragonSlots) {
        // The dragon's masks live in an enum of their own, so a dragon slot and a hero slot may
        // use the same number without being confused.
        enums["dragonSlotMask"][slot.name] = slot.mask;
        // Goes from the hero slot's name to its mask in the enum just built, and turns that number
        // into text, since rows of "slots" are keyed by the mask. A hero slot of mask 8, for
        // instance, is looked up as row "8". The loop over kHeroSlotFacts must be finished by now,
        // or names that come from it would not be found.
        const std::string heroRow = std::to_string(enums["slotMask"].get(slot.heroSlot).toInt());
        // Read with get and checked below: when the hero row has no text title, the dragon's row
        // falls back to the slot's own name, so it always ends up with a string.
        const Amf title = t["slots"].get(heroRow).get("title");
        // The key, the "id" and the "order" are one number, kDragonSlotRowBase plus the slot's
        // mask; with a mask of 4 that is base + 4. The base has to be larger than any hero row's
        // key, or a dragon row would land on a hero's. "mask" is 0 so that the row matches no hero
        // slot, and "dragonMask" holds the real value.
        put(t["slots"], kDragonSlotRowBase + slot.mask,
            plain({{"id", kDragonSlotRowBase + slot.mask},
                   {"mask", 0},
                   {"dragonMask", slot.mask},
                   {"parts", 0},
                   {"order", kDragonSlotRowBase + slot.mask},
                   {"title", title.isString() ? title : Amf(std::string(slot.name))}}));
    }
    // The same numbers are used across the facts: the queues' minBidMoneyType, the goals'
    // moneyType in the quests and the shop offers that SeaFacts.h checks at compile time, with
    // grape shot at 1 and fire shot at 2. Changing them here alone would make prices read in the
    // wrong currency.
    enums["moneyType"] = plain({{"game", 1}, {"real", 2}});
    enums["punishmentType"] = plain({{"prison", kPunishmentPrison}, {"shackles", kPunishmentShackles}});
    // The member names are not literals but the two faction codes, so the enum follows
    // kFactionCodes; the first code is always 1 and the second 2. Reordering that array would
    // exchange the factions' numbers.
    enums["kind"] = plain({{kFactionCodes[0], 1}, {kFactionCodes[1], 2}});
    enums["weaponType"] = plain({{"oneHand", 1}, {"doubleHand", kDoubleHand}});
    enums["questStatus"] = plain({{"none", kQuestStatusNone},
                                  {"availableTalk", kQuestStatusAvailableTalk},
                                  {"inFight", kQuestStatusInFight}});
    // From here the statuses are added one at a time to the object assigned just above. They must
    // stay after it, since that assignment replaces the whole enum.
    enums["questStatus"]["available"] = kQuestStatusAvailable;
    enums["questStatus"]["availableSoon"] = kQuestStatusAvailableSoon;
    enums["questStatus"]["availableReusable"] = kQuestStatusAvailableReusable;
    enums["questStatus"]["active"] = kQuestStatusActive;
    // Quest 2 holds kPlatformDesktop as its autoOpenNew, so these numbers are also stored in the
    // quest records. Taking both from the same constants keeps the enum and the quests in
    // agreement.
    enums["platform"] = plain({{"web", kPlatformWeb}, {"mobile", kPlatformMobile}, {"desktop", kPlatformDesktop}});
    enums["farmPointState"] = plain({{"grow", kFarmStateGrow},
                                     {"ready", kFarmStateReady},
                                     {"dead", kFarmStateDead},
                                     {"occupied", kFarmStateOccupied}});
    enums["farm"] = plain(
        {{"clanWar", kFarmCodeClanWar}, {"lighthouse", kFarmCodeLighthouse}, {"sidians", kFarmCodeSidians}});
    // Added by subscript so that the three farm codes assigned above stay; the miner's code comes
    // from a constant named apart from theirs.
    enums["farm"]["miner"] = kMinerFarmCode;
    {
        Amf qualityNames = object();
        for (const QualityNameFact& quality : kQualityNames) qualityNames[quality.name] = quality.code;
        enums["quality"] = qualityNames;
    }

    // An assignment, not a merge: everything written to "settings" before this line is gone. The
    // members that follow are therefore added one by one or through addMembers. globalStoreNpc 2
    // is the id of an NPC in kNpcs whose shop is tied to no location (both of its location ids are
    // 0); it is a literal here, so it has to be changed by hand together with that list.
    t["settings"] = r.make("settings", {{"downloadAllCounter", 1},
                                        {"levelCap", 10},
                                        {"giftSubtype", kGiftSubtypeId},
                                        {"refundRate", kRefundRate},
                                        {"brokenItemMult", kBrokenItemMult},
                                        {"noValueItemsAttr", kNoValueItemsAttr},
                                        {"mixTrendAttr", kMixTrendAttr},
                                        {"globalStoreNpc", 2},
                                        {"pingTimeout", 30000},
                                        {"mainMapId", 1},
                                        {"changeAreaDelay", 3}});
    // The professions' settings (written above before this record was made).
    t["settings"]["finishRecipeCost"] =
        r.make("settings", {{"finishRecipeCost", kFinishRecipeCost}}).get("finishRecipeCost");
    // A throwaway record with one field is made just to take its value back out. That way the
    // member passes through the same r.make as the rest of the settings, and the ones already
    // present are left alone.
    t["settings"]["freeProfChangeCnt"] =
        r.make("settings", {{"freeProfChangeCnt", kFreeProfChangeCount}}).get("freeProfChangeCnt");
    t["settings"]["profChangePrice"] =
        r.make("settings", {{"profChangePrice", static_cast<double>(kProfChangePrice)}}).get("profChangePrice");
    // The auction's lot lifetime and the least item lifetime a lot needs.
    {
        // Several members at once: a partial "settings" record is made and its members are copied
        // over by addMembers. Assigning it to t["settings"] instead would leave the world with
        // these two settings and lose the others. The blocks below follow the same pattern.
        const Amf auction = r.make("settings", {{"auctionLotDuration", kAuctionLotDuration},
                                                {"minExpireTimeForAuction", kMinExpireTimeForAuction}});
        addMembers(t["settings"], auction);
    }
    // Teleports: the level they open at, the teleport item, no template that blocks them.
    {
        const Amf teleports = r.make("settings", {{"minTeleportLevel", kMinTeleportLevel},
                                                  {"teleportItemTplId", kTeleportItemTpl},
                                                  {"noTeleportItemTpls", object()}});
        addMembers(t["settings"], teleports);
    }
    // The friends list's size and the clan's page; the level of party search and of a new party.
    {
        const Amf social =
            r.make("settings", {{"friendListMaxSize", kFriendListMaxSize},
                                {"clanInfoURI", kClanInfoUri},
                                {"tradeMinLevel", kTradeMinLevel}});
        addMembers(t["settings"], social);
        // Party search has a table of its own, so this is a plain assignment and not part of the
        // merge above. The ticket's lifetime is turned into a double before it enters the record.
        t["partySettings"] = r.make("partySettings", {{"minLevel", kPartyMinLevel},
                                                      {"mentorsTicketTTL", static_cast<double>(kMentorsTicketTtl)}});
    }
    // The support form's address: a path on the site of the session.
    t["settings"]["zendesk"] = r.make("settings", {{"zendesk", kSupportReportPath}}).get("zendesk");
    // The fight results page and the share paid for sold award items.
    {
        const Amf results = r.make("settings", {{"fightResultURI", kFightResultUri},
                                                {"removeEnchantRefundRate", kRemoveEnchantRefundRate}});
        addMembers(t["settings"], results);
    }
    // Players without staff rights may ask the mentors a question from the chat.
    {
        // The value is the text "1", not a number or a boolean; a reader that compares types has
        // to expect a string.
        const Amf mentors = r.make("settings", {{"mentors", "1"}});
        addMembers(t["settings"], mentors);
    }
    // The instant kill's wait and the low-health question before a monster attack, which a
    // character with provisions in its auto-use set is not asked.
    {
        // foodAutoUseGroupId is the same sort of id that an item template keeps in
        // "autoUseGroupId". There 0 stands for a template that is not used automatically, so the
        // constant must not be 0, or it would name no group at all.
        const Amf attacks = r.make("settings", {{"instantKillCooldown", kInstantKillCooldown},
                                                {"lowHpWarningLevelCap", kLowHpWarningLevelCap},
                                                {"lowHpWarningPercent", kLowHpWarningPercent},
                                                {"foodAutoUseGroupId", kFoodAutoUseGroupId}});
        addMembers(t["settings"], attacks);
    }
}

// Writes the message templates that the server later refers to by number. The records hold no "id"
// member, so the number under which put files them is the sole link between a sent notice and its
// template; the four ids must differ.
void buildNotices(Tables& t, const Records& r) {

    // The server's messages: the welcome message and a plain one.
    put(t["notifications"], kWelcomeNoticeId,
        r.make("notifications", {{"type", "quest"},
                                 {"clientTitle", kWelcomeNoticeTitle},
                                 {"picture", ""},
                                 {"timeOut", kWelcomeNoticeTimeOut},
                                 {"preloaderId", 0}}));
    put(t["notifications"], kInfoNoticeId,
        r.make("notifications", {{"type", "info"},
                                 {"clientTitle", "Сообщение"},
                                 {"picture", kInfoNoticePicture},
                                 {"timeOut", 0},
                                 {"preloaderId", 0}}));
    // timeOut is 6 seconds against a waiting phase of 10, which leaves about 4 seconds with the
    // ship's controls uncovered before the battle begins. SeaFacts.h refuses to compile if the
    // notice would last as long as the wait. It borrows the plain message's picture.
    put(t["notifications"], kSeaDutyNoticeId,
        r.make("notifications", {{"type", "info"},
                                 {"clientTitle", kSeaDutyNoticeTitle},
                                 {"picture", kInfoNoticePicture},
                                 {"timeOut", kSeaDutyNoticeSeconds},
                                 {"preloaderId", 0}}));
    put(t["notifications"], kShipNoticeId,
        r.make("notifications", {{"type", "info"},
                                 {"clientTitle", "Корабль"},
                                 {"picture", kShipNoticePicture},
                                 {"timeOut", 0},
                                 {"preloaderId", 0}}));
}

// Healing between players: the bear's injury record and its item's quality, the heal ranks with
// their collection items, the healer's kit and the heal prices' settings.
void buildHealing(std::map<std::string, Amf>& t, const Records& r) {
    // Kept as a reference because templates are written to it throughout the function, while
    // "injuries", "healRanks" and "itemKinds" may be added to t in between. As in buildSettings,
    // this relies on insertion leaving the map's elements where they are.
    Amf& items = t["itemTpls"];
    // Changes one member of a template that another builder wrote, so this has to run after the
    // injury's item was put into "itemTpls". Run earlier, it could supply the quality but not the
    // title or the kind, and a later write of the full template would undo it.
    items[std::to_string(kBearInjuryItem.itemTplId)]["quality"] = kInjuryItemQuality;
    put(t["injuries"], kBearInjuryId,
        r.make("injuries", {{"id", kBearInjuryId},
                            {"title", kBearInjuryItem.title},
                            {"assaultId", 0},
                            {"slot", 0},
                            {"itemTplId", kBearInjuryItem.itemTplId},
                            {"minTime", kInjuryMinTime},
                            {"maxTime", kInjuryMaxTime},
                            {"injuryHealK", kInjuryHealK}}));
    // Each rank yields two records joined by itemTplId: the rank itself and the collection item
    // that stands for it. The quality is taken from the rank for both, so the item cannot show
    // another quality than its rank. The items are of the badge kind, which the duel award "Знак
    // дуэлянта" has too.
    for (const HealRankFacts& rank : kHealRanks) {
        put(t["healRanks"], rank.id,
            r.make("healRanks", {{"id", rank.id}, {"quality", rank.quality}, {"itemTplId", rank.itemTplId}}));
        put(items, rank.itemTplId,
            simpleItemTemplate(rank.itemTplId, kBadgeKindId, rank.itemTitle,
                               std::string("Описание: ") + rank.itemTitle + ".",
                               {{"quality", rank.quality}}));
    }
    // The kit's kind: the healer's, which no other template has, among the tools.
    put(t["itemKinds"], kHealerItemKindId,
        r.make("itemKinds", {{"id", kHealerItemKindId},
                             {"title", kHealerKitTitle},
                             {"subtypeId", kToolSubtypeId},
                             {"categoryId", 1},
                             {"groupId", 0}}));
    // The kit is worn in the mech slot and wears out: a new one starts with the full 100 points,
    // since a template's maxDurability is also its starting durability. A maxDurability of 0 would
    // mean that it never wears.
    put(items, kHealerKitItemTpl,
        simpleItemTemplate(kHealerKitItemTpl, kHealerItemKindId, kHealerKitTitle,
                           std::string("Описание: ") + kHealerKitTitle + ".",
                           {{"slotId", kSlotMech}, {"maxDurability", 100}}));
    // Added to the settings that buildSettings made. If that function ran after this one, its
    // assignment would drop both heal prices.
    const Amf settings =
        r.make("settings", {{"injuryHealBaseCost", kInjuryHealBaseCost}, {"injuryHealTax", kInjuryHealTax}});
    addMembers(t["settings"], settings);
}

// The garden mini-game and the dice table's template.
void buildMiniGames(std::map<std::string, Amf>& t, const Records& r) {
    // The text is put together by hand as name:value pairs in braces. With link 7 and a hint time
    // of 5 it begins {winAreaLink:7,hiddenHintTime:5,win: and so on. The three texts go in exactly
    // as they stand, so any quotes the reader of this format needs have to be part of the
    // constants, and a stray comma or brace in them would break up the pairs.
    const std::string clientData = std::string("{winAreaLink:") + std::to_string(kGardenWinLinkId) +
                                   ",hiddenHintTime:" + std::to_string(kGardenHintSeconds) + ",win:" + kGardenWinText +
                                   ",exit:" + kGardenExitText + ",replay:" + kGardenReplayText + "}";
    put(t["minigames"], kGardenMiniGameId,
        r.make("minigames", {{"id", kGardenMiniGameId},
                             {"title", kGardenMiniGameTitle},
                             {"engineVersion", "1"},
                             {"addonVersion", "1"},
                             {"swf", kGardenMiniGameMovie},
                             {"width", kGardenMiniGameWidth},
                             {"height", kGardenMiniGameHeight},
                             {"description", kGardenMiniGameDescription},
                             {"clientData", clientData}}));
    // The dice queue (id 16) refers to a dice template through kQueueDiceTplId, which is 1.
    // kDiceTplId has to be that same number for the queue to find this record.
    put(t["diceTpls"], kDiceTplId,
        r.make("diceTpls", {{"id", kDiceTplId},
                            {"title", kDiceTplTitle},
                            {"duration", kDiceDuration},
                            {"maxDicesCount", kDiceMaxDices},
                            {"dicePlanes", kDicePlanes},
                            {"roundsCount", kDiceRounds},
                            {"roundRollsCount", kDiceRoundRolls},
                            {"maxRoundScore", kDiceMaxScore}}));
}

// ---- curses and help ----
/// The curses, their scrolls', machinoid's and buffs' templates and kinds, and the machinoid kind
/// in settings "mechanoidKinds" (kind: kind).
void buildCurses(std::map<std::string, Amf>& t, const Records& r) {
    // The curse scrolls among the potions and scrolls, the machinoid among the other goods.
    put(t["itemKinds"], kCurseScrollKindId,
        r.make("itemKinds", {{"id", kCurseScrollKindId},
                             {"title", kCurseScrollKindTitle},
                             {"subtypeId", 4},
                             {"categoryId", 2},
                             {"groupId", 0}}));
    put(t["itemKinds"], kMachinoidKindId,
        r.make("itemKinds", {{"id", kMachinoidKindId},
                             {"title", kMachinoidKindTitle},
                             {"subtypeId", kGoodsSubtypeId},
                             {"categoryId", 1},
                             {"groupId", 0}}));
    // Each curse yields three records: the curse, the item that casts it and the item that
    // represents its effect on the victim. The curse points at the casting item by itemTplId; the
    // effect has its own template id, which must not equal the first, as both go into "itemTpls".
    for (const CurseFacts& curse : kCurses) {
        put(t["curses"], curse.id,
            r.make("curses", {{"id", curse.id}, {"itemTplId", curse.itemTplId}, {"order", static_cast<double>(curse.order)}}));
        // The comparison gives "stacked" its value: true for a curse of the scroll kind, so that
        // scrolls given later join the stack in the bag, and false for the machinoid, where every
        // unit is an item of its own.
        put(t["itemTpls"], curse.itemTplId,
            simpleItemTemplate(curse.itemTplId, curse.kindId, curse.title,
                               std::string("Наводит порчу: ") + curse.buffTitle + ".",
                               {{"stacked", curse.kindId == kCurseScrollKindId}}));
        put(t["itemTpls"], curse.buffItemTplId,
            simpleItemTemplate(curse.buffItemTplId, kEffectKindId, curse.buffTitle,
                               std::string("Наложено: ") + curse.buffTitle + ".", {}));
    }
    // The machinoid's kind is both key and value, the key as text and the value as a number, so a
    // reader can test whether a kind is present by a lookup. Another kind would be one more such
    // pair.
    Amf kinds = object();
    kinds[std::to_string(kMachinoidKindId)] = kMachinoidKindId;
    // Sets this one member and keeps the rest of "settings", which is why it too has to come after
    // buildSettings.
    t["settings"]["mechanoidKinds"] = r.make("settings", {{"mechanoidKinds", kinds}}).get("mechanoidKinds");
}

/// The help window's parts, chapters and sections.
void buildHelp(std::map<std::string, Amf>& t, const Records& r) {
    // The three levels are stored as flat tables and joined by ids: a section names its chapter in
    // "helpChaptId" and a chapter names its part in "helpPartId". Nothing is nested, so the loops
    // could run in any order, but an id that matches no parent would leave its text out of the
    // tree.
    for (const HelpPartFacts& part : kHelpParts)
        put(t["helpParts"], part.id,
            r.make("helpParts", {{"id", part.id}, {"title", part.title}, {"order", part.order}, {"picture", part.picture}}));
    for (const HelpChapterFacts& chapter : kHelpChapters)
        put(t["helpChapters"], chapter.id,
            r.make("helpChapters", {{"id", chapter.id},
                                    {"title", chapter.title},
                                    {"order", chapter.order},
                                    {"helpPartId", chapter.partId},
                                    {"caption", chapter.caption},
                                    {"description", chapter.description}}));
    // The member is spelled "helpChaptId", shorter than the field chapterId it is filled from;
    // readers look it up by that exact name.
    for (const HelpSectionFacts& section : kHelpSections)
        put(t["helpSections"], section.id,
            r.make("helpSections", {{"id", section.id},
                                    {"title", section.title},
                                    {"order", section.order},
                                    {"helpChaptId", section.chapterId},
                                    {"description", section.description}}));
}

}  // namespace qm::devcontent::tables
