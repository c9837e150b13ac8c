// The clans (founding, charter, emblems, levels, pages) and the clan dock's shipyard.

#include "devserver/content/WorldTables.h"

#include <utility>

#include "devserver/content/ClanFacts.h"
#include "devserver/content/DockFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/WorldFacts.h"

namespace qm::devcontent::tables {

/// The clans: founding ("clanSettings" beside the tax fields), the founder's charter, the emblems
/// and levels, the clan window's site pages and help topics, and the in-game clan window.
void buildClans(std::map<std::string, Amf>& t, const Records& r) {
    // Maps an item template id, as text, to the number taken: one charter here. The key has to be
    // the id under which the charter's template is written below.
    Amf registerItems = object();
    registerItems[std::to_string(kClanCharterItemTpl)] = kClanRegisterCharters;
    // The clan settings are gathered from partial records: this one, then the vote, diplomacy and
    // exchanger ones, each added by its own addMembers call, with "joinCost" set by itself. Add to
    // "clanSettings"; assigning a whole record to it would drop the fields already there.
    const Amf founding = r.make("clanSettings", {{"registerPrice", kClanRegisterPrice},
                                                 {"registerItems", registerItems},
                                                 {"registrationDescr", kClanRegistrationDescr},
                                                 {"ledgerExpirationDays", kClanLedgerExpirationDays},
                                                 {"clanLevelBarAlt", kClanLevelBarAlt}});
    addMembers(t["clanSettings"], founding);
    put(t["itemTpls"], kClanCharterItemTpl,
        simpleItemTemplate(kClanCharterItemTpl, kCharterKindId, kClanCharterItemTitle,
                           "Даёт право основать свой клан. Забирается при регистрации клана.",
                           {{"weight", 0}, {"tradable", false}, {"price", kClanCharterPrice}}));
    // The id also serves as the order and as the number in both file names: emblem 3 has order 3,
    // icon3.png and picture3.png. Renumbering an emblem therefore moves it in the order and needs
    // renamed pictures.
    for (const ClanEmblemFacts& emblem : kClanEmblems)
        put(t["clanEmblems"], emblem.id,
            r.make("clanEmblems", {{"id", emblem.id},
                                   {"unique", emblem.unique},
                                   {"order", emblem.id},
                                   {"icon", clanEmblemIconPath(emblem.id)},
                                   {"picture", clanEmblemPicturePath(emblem.id)}}));
    for (const ClanLevelFacts& level : kClanLevels) {
        // The war score is joined by level number, not by position in the array: level 3 finds
        // 500. A level without a war row keeps 0, and with two rows for one level the later one
        // would win. The variable hides the function warWinScore() of ClanFacts.h inside this
        // loop.
        int warWinScore = 0;
        for (const ClanLevelWarFacts& war : kClanLevelWars)
            if (war.level == level.level) warWinScore = war.warWinScore;
        // Level 1 has no picture of its own: the client falls back on the numbered file.
        put(t["clanLevels"], level.level,
            r.make("clanLevels", {{"id", level.level},
                                  {"level", level.level},
                                  {"exp", level.exp},
                                  {"warWinScore", warWinScore},
                                  {"picture", level.level == 1 ? std::string() : clanLevelPicturePath(level.level)}}));
    }
    // Page ids are handed out in array order: 120, 121 and 122 for the three pages. A page
    // inserted before another shifts the ids after it, while the table keys, being the page codes,
    // stay the same.
    int id = 120;
    for (const ClanPageFacts& page : kClanPages)
        t["urls"][page.code] =
            r.make("urls", {{"id", id++}, {"code", page.code}, {"title", page.title}, {"url", page.url}});
    // The topic name is both the key and the "code", so the two cannot differ; the title is the
    // same for all the topics.
    for (const char* topic : kClanHelpTopics) {
        Amf tutorial = object();
        tutorial["title"] = "Кланы";
        tutorial["code"] = topic;
        t["clientTutorials"][topic] = std::move(tutorial);
    }
    // The value goes through a one-field record and is taken out again, so it passes the same make
    // call as whole records do. "joinCost" and "eventResultURI" below are set in the same way. The
    // flag is the text "1", not a number.
    t["settings"]["inGameClanSupport"] =
        r.make("settings", {{"inGameClanSupport", "1"}}).get("inGameClanSupport");
    // The clan accesses the ranks grant, their code names, and the leader vote's times.
    Amf& accessNames = t["clanConst"]["access"];
    // Keeps a group that is already an array and adds the names to it; anything else is replaced
    // by an empty object before the loop writes keys into it.
    if (!accessNames.isArray()) accessNames = object();
    // Each access is written twice: its record under the code, and the code under its name.
    // "accept" gives record 4 with order 1, and accessNames["accept"] = 4. The ranks in
    // ClanFacts.h grant accesses by name, so a renamed access must be renamed there too.
    for (const ClanAccessFacts& access : kClanAccesses) {
        put(t["clanAccesses"], access.code,
            r.make("clanAccesses", {{"code", access.code}, {"order", access.order}, {"title", access.title}}));
        accessNames[access.name] = access.code;
    }
    // All three values are in seconds: a vote runs a day, the next may follow an hour after its
    // end, and an age of 0 asks for no time in the clan.
    const Amf vote = r.make("clanSettings", {{"voteDuration", kClanVoteDuration},
                                             {"voteCooldown", kClanVoteCooldown},
                                             {"voteMembershipAge", kClanVoteMembershipAge}});
    addMembers(t["clanSettings"], vote);
    t["clanSettings"]["joinCost"] = r.make("clanSettings", {{"joinCost", kClanJoinCost}}).get("joinCost");
    // Diplomacy: alliances and the war texts; the war result page.
    const Amf diplomacy = r.make("clanSettings", {{"allianceMinLevel", kAllianceMinLevel},
                                                  {"clanAllianceEnterCooldown", kClanAllianceEnterCooldown},
                                                  {"clanWarDescription", kClanWarDescription},
                                                  {"clanWarWantedDescription", kClanWarWantedDescription}});
    addMembers(t["clanSettings"], diplomacy);
    // The money exchanger's rate bounds and rules.
    const Amf exchanger = r.make("clanSettings", {{"minExchangeRate", kClanMinExchangeRate},
                                                  {"maxExchangeRate", kClanMaxExchangeRate},
                                                  {"clanExchangerDescription", kClanExchangerDescription}});
    // The bounds are 100 and 1000 coins per hundredth of a real. The starting rate in ClanFacts.h,
    // 250, lies between them, but nothing here checks that, so change the three together.
    addMembers(t["clanSettings"], exchanger);
    t["settings"]["eventResultURI"] = r.make("settings", {{"eventResultURI", kEventResultUri}}).get("eventResultURI");
    // The ledger's operations: their codes and wording.
    Amf actCodes = object();
    // One pass fills both directions: "farm" leads to 106 in actCodes, and record 106 holds its
    // title, text and colour. Codes must be unique, as they are the record keys.
    for (const LedgerActFacts& act : kLedgerActs) {
        actCodes[act.name] = act.code;
        put(t["userlogActCodes"], act.code,
            r.make("userlogActCodes",
                   {{"title", act.title}, {"text", act.text}, {"color", act.color}, {"code", act.code}}));
    }
    // This replaces the whole "logConst" entry, unlike the additions to "clanSettings", and comes
    // after the loop because actCodes must be complete by then.
    t["logConst"] = r.make("logConst", {{"actCode", actCodes}});
}

// The clan dock: the shipyard's entries of "seaportSettings", the dock template, the ship kinds,
// the shipyard's fields of the ship templates, their ingredients and the ship slots.
void buildShipyard(std::map<std::string, Amf>& t, const Records& r) {
    // The reference stays good while further tables are created below, since inserting into a
    // std::map does not move its existing entries.
    Amf& seaport = t["seaportSettings"];
    Amf shipSlots = object();
    // The same slot facts fill the "slots" table at the end of this function, so a slot's mask
    // here and its "shipMask" there come from one value.
    for (const ShipSlotFacts& slot : kShipSlots) shipSlots[slot.key] = slot.mask;
    Amf dockStates = object();
    for (const DockStateFacts& state : kDockStates) dockStates[state.name] = state.value;
    Amf actCodes = object();
    for (const DockStateFacts& code : kDockActCodes) actCodes[code.name] = code.value;
    const Amf entries = r.make("seaportSettings", {{"shipSlots", shipSlots}, {"dockStates", dockStates}, {"actCode", actCodes}});
    addMembers(seaport, entries);
    const Amf renaming = r.make("seaportSettings", {{"shipRenamePrice", kShipRenamePrice}});
    addMembers(seaport, renaming);
    // The port of the dock, where ships are built and upgraded.
    const Amf port = r.make("seaportSettings", {{"dockArea", kDockAreaId}});
    addMembers(seaport, port);
    // The port is where a new ship stands; the other prices and durations of the seaport.
    const Amf others = r.make("seaportSettings", {{"defaultAreaTplId", kDockAreaId},
                                                  {"speedupPrice", kShipSpeedupPrice},
                                                  {"summonPrice", kShipSummonPrice},
                                                  {"buffGroupId", kShipBuffGroupId},
                                                  {"shipDismantlePercent", kShipDismantlePercent},
                                                  {"trapDuration", kShipTrapSeconds},
                                                  {"arealinkToKraken", seaBattleLinkId(kAreaCount)}});
    // "defaultAreaTplId" repeats the area given as "dockArea", so moving the dock moves new ships
    // with it. "arealinkToKraken" is worked out from kAreaCount and follows that constant when it
    // changes.
    addMembers(seaport, others);
    put(t["dockTpls"], kDockTplId,
        r.make("dockTpls", {{"id", kDockTplId},
                            {"title", kDockTplTitle},
                            {"maxShipsQuantity", kDockMaxShips},
                            {"maxSectionsCnt", kDockSections}}));
    // The order counts up from 1 along kShipKinds whatever the ids are, so rearranging that array
    // is what changes the order.
    int order = 1;
    for (const ShipKindFacts& kind : kShipKinds)
        put(t["shipKinds"], kind.id,
            r.make("shipKinds", {{"id", kind.id},
                                 {"code", kind.id},
                                 {"title", kind.title},
                                 {"order", order++},
                                 {"picture", kind.picture},
                                 {"sectionsCnt", kind.sections},
                                 {"slotsMask", kind.slotsMask}}));
    // A ship template is filled in layers: the shipyard's fields, the repair fields where the ship
    // has them, and the build condition for the frigate.
    for (const ShipTplDockFacts& ship : kShipTplDocks) {
        Amf skills = object();
        skills["carryingCapacity"] = static_cast<double>(ship.carryingCapacity);
        skills["maxDurability"] = static_cast<double>(ship.maxDurability);
        // A ship without an entry in shipTplRules gets a "minClanLevel" of 0; the pointer is
        // tested before it is read. The build time is one constant shared by all the ships.
        const Amf fields = r.make("shipTpls", {{"prevTplId", ship.prevTplId},
                                               {"moneyType", ship.moneyType},
                                               {"price", ship.price},
                                               {"buildDuration", kShipBuildSeconds},
                                               {"minClanLevel", shipTplRules(ship.id) ? shipTplRules(ship.id)->minClanLevel : 0},
                                               {"kind", ship.kind},
                                               {"order", ship.order},
                                               {"skills", skills},
                                               {"backPictureMobile", ship.backPicture},
                                               {"picture", ship.picture}});
        // Indexing finds the ship's template or creates it, and the fields are added to it, so
        // members set earlier under other names are not wiped by an assignment.
        Amf& tpl = t["shipTpls"][std::to_string(ship.id)];
        addMembers(tpl, fields);
        // A ship without repair facts gets none of the three repair fields, rather than zeros. The
        // price and the duration are per point, not totals for a whole repair.
        if (const ShipTplRepairFacts* repair = shipTplRepairs(ship.id)) {
            const Amf repairFields = r.make("shipTpls", {{"repairMoneyType", repair->moneyType},
                                                         {"repairPrice", repair->pricePerPoint},
                                                         {"repairDuration", repair->secondsPerPoint}});
            addMembers(tpl, repairFields);
        }
        // The condition is a tree of calls: "cond.err" holds the comparison first and the failure
        // text second. In "cond.ge" the level stands left and the constant right, so with a
        // constant of 10, level 9 fails with the text and level 10 passes; swapping them would
        // turn the test round. The outer call names its arguments "arg.N", the inner ones "a.N".
        if (ship.id == kFrigateTplId) {
            // "level >= N", failing with the missing rank.
            Amf cond = object();
            cond["func"] = "cond.err";
            cond["arg.0"] = plain({{"func", "cond.ge"},
                                   {"a.0", plain({{"func", "value.level"}})},
                                   {"a.1", plain({{"func", "value.const"}, {"a.0", kFrigateRankLevel}})}});
            cond["arg.1"] = kFrigateRankText;
            tpl["buildCond"] = std::move(cond);
        }
    }
    // Rows are keyed by their own id and point to the ship through "shipTplId", so one ship can
    // need several materials, each with its own amount and order.
    for (const ShipIngredientFacts& ingredient : kShipIngredients)
        put(t["shipIngredients"], ingredient.id,
            r.make("shipIngredients", {{"id", ingredient.id},
                                       {"shipTplId", ingredient.shipTplId},
                                       {"order", ingredient.order},
                                       {"itemTplId", ingredient.itemTplId},
                                       {"amount", ingredient.amount}}));
    // The buildable template's materials: stacked bag items sold at the global store.
    for (const auto& [id, title] : {std::pair<int, const char*>{kShipPlankItemTpl, kShipPlankTitle},
                                    std::pair<int, const char*>{kShipCanvasItemTpl, kShipCanvasTitle}})
        put(t["itemTpls"], id,
            simpleItemTemplate(id, kMaterialKindId, title, "Материал для постройки корабля.",
                               {{"weight", 1}, {"stacked", true}, {"price", 10}}));
    // The ship buffs: two kinds beside the simple items, their templates in the seaport's group.
    for (const auto& [kind, title] : {std::pair<int, const char*>{kShipWindKindId, kShipWindKindTitle},
                                      std::pair<int, const char*>{kShipHullKindId, kShipHullKindTitle}})
        put(t["itemKinds"], kind,
            r.make("itemKinds", {{"id", kind},
                                 {"title", title},
                                 {"subtypeId", kGoodsSubtypeId},
                                 {"categoryId", 2},
                                 {"groupId", 0}}));
    // The templates carry the same kShipBuffGroupId that "seaportSettings" gives as "buffGroupId";
    // both read the one constant, so the group can be renumbered in one place.
    for (const ShipBuffItemFacts& buff : kShipBuffItems)
        put(t["itemTpls"], buff.id,
            simpleItemTemplate(buff.id, buff.kindId, buff.title, "Усиление корабля на время плавания.",
                               {{"quality", buff.quality},
                                {"weight", 1},
                                {"stacked", true},
                                {"buffGroupId", kShipBuffGroupId}}));
    // Ship equipment: one stacked template per ship slot, of a kind of its own (among the other
    // goods) and for any class, fitted into a dock ship from the bag.
    put(t["itemKinds"], kShipEquipmentKindId,
        r.make("itemKinds", {{"id", kShipEquipmentKindId},
                             {"title", kShipEquipmentKindTitle},
                             {"subtypeId", kGoodsSubtypeId},
                             {"categoryId", 1},
                             {"groupId", 0}}));
    // "slotId" ties a piece of equipment to an entry of the "slots" table written by the next
    // loop, so an id used here needs a matching slot in kShipSlots.
    for (const ShipEquipmentFacts& equipment : kShipEquipment)
        put(t["itemTpls"], equipment.itemTplId,
            simpleItemTemplate(equipment.itemTplId, kShipEquipmentKindId, equipment.title,
                               "Снаряжение корабля.",
                               {{"weight", 1},
                                {"price", 50},
                                {"trend", 0},
                                {"stacked", true},
                                {"slotId", equipment.slotId}}));
    // The ship slot's bit goes into "shipMask" while "mask" stays 0, which keeps ship slots from
    // sharing bits with slots that use "mask". The slot ids share one table with any other slots,
    // so they must not repeat an id used there.
    for (const ShipSlotFacts& slot : kShipSlots)
        put(t["slots"], slot.slotId,
            plain({{"id", slot.slotId},
                   {"mask", 0},
                   {"shipMask", slot.mask},
                   {"parts", 0},
                   {"title", slot.title},
                   {"picture", slot.picture}}));
}

}  // namespace qm::devcontent::tables
