/*
 * Keeps accounts, characters and tokens in memory and changes them as units. After beginChange,
 * the first touch of an account copies its state; commitChange then writes the altered accounts in
 * one database transaction, and undoChange or a failed commit puts the copies back. The same touch
 * marks the account as stale for the look-up indexes of emails, guests and nick forms, which are
 * brought up to date at the next look-up. Code that edits an account or character must therefore
 * fetch it through the store each time, so that the touch comes before the edit.
 */
#include "devserver/server/AccountStore.h"

#include "devserver/server/AccountRecords.h"
#include "devserver/server/Crypto.h"
#include "devserver/server/StateDatabase.h"
#include "devserver/server/Utf8Text.h"
#include "devserver/server/GameCommands.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/GiftFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/MountFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/content/AppearanceFacts.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/HealFacts.h"
#include "devserver/content/LevelFacts.h"
#include "devserver/content/TutorialFacts.h"

#include <algorithm>
#include <vector>

namespace qm::devserver {

// Keeps m_nextUid above each uid added: with 10 as the next uid, adding 41 moves it to 42. No
// account is marked stale, so the nick index learns of the character from rebuildIndex or a later
// touch of its account.
void AccountStore::addCharacter(const Character& c) {
    m_characters[c.uid] = c;
    m_nextUid = std::max(m_nextUid, c.uid + 1);
}

// Gives 0 for an unknown uid. As a plain read it takes no copy and marks nothing stale, unlike
// character().
int AccountStore::accountOfUid(int uid) const {
    auto it = m_characters.find(uid);
    return it == m_characters.end() ? 0 : it->second.accountId;
}

// ---- one account action, all or nothing ----------------------------------------------------

void AccountStore::touch(int accountId) {
    // Has to run before the edit it covers, since the copy below is taken from the present state.
    m_stale.insert(accountId);
    // The first touch in a change takes the copy and later ones leave it alone; otherwise an undo
    // would bring back a half-edited account.
    if (m_change.open && !m_change.before.count(accountId)) m_change.before[accountId] = stateOf(accountId);
}

// Copies all that restore needs. For an unknown id existed stays unset, which is how a new account
// is recorded: createAccount touches the id before the entry is made.
AccountStore::AccountState AccountStore::stateOf(int accountId) const {
    AccountState state;
    auto account = m_accounts.find(accountId);
    if (account == m_accounts.end()) return state;
    state.existed = true;
    state.account = account->second;
    for (int uid : state.account.uids) {
        auto c = m_characters.find(uid);
        if (c != m_characters.end()) state.characters.push_back(c->second);
    }
    for (int kind = 0; kind < 3; ++kind) {
        auto owned = m_tokens[kind].byAccount.find(accountId);
        if (owned == m_tokens[kind].byAccount.end()) continue;
        // at() throws if a digest listed for the account is missing from byDigest, so both maps of
        // a token table must be kept in step.
        for (const std::string& digest : owned->second)
            state.tokens[kind][digest] = m_tokens[kind].byDigest.at(digest);
    }
    // The encoded account as it was, for commitChange to see whether anything was altered.
    state.file = accountToAmf(accountId).encodeToVector();
    return state;
}

// Removes what the account holds now and then puts the copy back, so characters and tokens that
// were added, altered or removed during the change are handled by the same steps.
void AccountStore::restore(int accountId, const AccountState& state) {
    auto account = m_accounts.find(accountId);
    if (account != m_accounts.end())
        for (int uid : account->second.uids) {
            auto c = m_characters.find(uid);
            // A character listed here but owned by another account is left alone.
            if (c != m_characters.end() && c->second.accountId == accountId) m_characters.erase(c);
        }
    for (int kind = 0; kind < 3; ++kind) {
        TokenTable& table = m_tokens[kind];
        auto owned = table.byAccount.find(accountId);
        if (owned != table.byAccount.end()) {
            // Walks a copy, so the loop does not depend on what table.erase does to the account's
            // own set of digests.
            const std::set<std::string> digests = owned->second;
            for (const std::string& digest : digests) table.erase(table.byDigest.find(digest));
        }
        for (const auto& [digest, token] : state.tokens[kind]) table.put(digest, token);
    }
    // The account was made during the change. Its characters and tokens went in the loops above,
    // so just its own entry is left to remove.
    if (!state.existed) {
        m_accounts.erase(accountId);
        return;
    }
    m_accounts[accountId] = state.account;
    for (const Character& c : state.characters) m_characters[c.uid] = c;
}

void AccountStore::endChange() {
    // The accounts the change handed out are indexed as they are now at the next look-up.
    for (const auto& [id, state] : m_change.before) m_stale.insert(id);
    // The copies are dropped last because the loop above reads their ids. Pointers handed out
    // during the change are not covered by the next one until the account or character is fetched
    // again.
    m_change = Change{};
}

// Changes do not nest: beginning one discards the copies of any change still open, so the earlier
// one must be committed or undone first.
void AccountStore::beginChange() {
    m_change = Change{};
    m_change.open = true;
    m_change.nextAccount = m_nextAccount;
    m_change.nextUid = m_nextUid;
}

// Puts the counters back too, so ids given out during the change are used again: if uids 12 and 13
// were created and undone, the next character is 12. Does nothing when no change is open.
void AccountStore::undoChange() {
    if (!m_change.open) return;
    for (const auto& [id, state] : m_change.before) restore(id, state);
    m_nextAccount = m_change.nextAccount;
    m_nextUid = m_change.nextUid;
    endChange();
}

// Answers true when all is written, or when no change is open. On false, memory is already back at
// the state from before the change, and references to what was created in it must not be used.
bool AccountStore::commitChange() {
    if (!m_change.open) return true;
    // Without a database, or when the transaction cannot begin, no row is written and the change
    // is undone below.
    bool ok = m_db && m_db->begin();
    if (ok) {
        for (const auto& [id, state] : m_change.before) {
            // An account both made and removed within the change never had rows and is passed
            // over. For one that existed, the characters come from the copy, as memory no longer
            // has them.
            if (!m_accounts.count(id)) {
                // Removed in the change: its characters' rows, then its own.
                if (!state.existed) continue;
                for (const Character& c : state.characters) ok = ok && m_db->erase("characters", c.uid);
                ok = ok && m_db->erase("accounts", id);
                if (!ok) break;
                continue;
            }
            // Fetching an account touches it even if it is just read, so many copies may be
            // unaltered; equal bytes mean that there is nothing to write.
            if (state.existed && accountToAmf(id).encodeToVector() == state.file) continue;
            if (!saveAccount(id)) {
                ok = false;
                break;
            }
        }
        if (ok)
            ok = m_db->commit();
        else
            m_db->rollback();
    }
    if (ok) {
        endChange();
        return true;
    }
    // Reached when beginning, writing or committing failed; memory then returns to the state that
    // the database still has.
    undoChange();
    return false;
}

// Each call draws a new salt, so the same password gives different hashes. The iteration count is
// returned with the hash, so kIterations can be changed while stored passwords still match with
// their own count.
PasswordHash AccountStore::hashPassword(const std::string& password) {
    PasswordHash h;
    h.salt = randomHex(16);
    h.iterations = kIterations;
    h.hash = pbkdf2Hex(password, fromHex(h.salt), h.iterations);
    return h;
}

// Derives the hash again with the stored salt and count, not with kIterations. An empty hash or a
// count of zero or less is refused first, so an account without a password matches nothing.
bool AccountStore::matches(const PasswordHash& stored, const std::string& password) {
    if (stored.hash.empty() || stored.iterations <= 0) return false;
    return constantTimeEqual(pbkdf2Hex(password, fromHex(stored.salt), stored.iterations), stored.hash);
}

// Does not look for an existing account with this email; the caller has to do so. An empty email
// makes the account a guest. Others should be in lower case, because accountByEmail compares
// exactly.
Account& AccountStore::createAccount(const std::string& email, const PasswordHash& password) {
    // Touched while the id is still unused, so that an undo removes the account instead of
    // restoring it.
    touch(m_nextAccount);
    Account& a = m_accounts[m_nextAccount];
    a.id = m_nextAccount++;
    a.email = email;
    setPassword(a, password);
    return a;
}

// Does not touch the account, so the caller must have fetched or created it through the store
// within the present change.
void AccountStore::setPassword(Account& account, const PasswordHash& password) {
    account.salt = password.salt;
    account.hash = password.hash;
    account.iterations = password.iterations;
}

PasswordHash AccountStore::passwordOf(const Account& account) {
    return PasswordHash{account.salt, account.hash, account.iterations};
}

// Creates a character with the full starting outfit, shaped by the store's settings for new
// characters. The order matters: kits are added to a filled bag, the bag is sized after the kits,
// and the print is taken when all holdings are set. The nick is not checked here, so nickTaken has
// to be asked first.
Character& AccountStore::createCharacter(Account& account, const std::string& nick, int kind, int gender,
                                         double now) {
    touch(account.id);
    Character& c = m_characters[m_nextUid];
    c.uid = m_nextUid++;
    c.accountId = account.id;
    c.nick = nick;
    c.kind = kind;
    c.gender = gender;
    c.gameMoney = devcontent::kStartGameMoney;
    c.realMoney = m_newRealMoney;
    if (m_newDragon) {
        c.dragon.setKind(core::AmfKind::Array);
        c.dragon["botTplId"] = devcontent::kStartDragonBotTplId;
        c.dragon["nick"] = std::string();
    }
    c.clanRole = std::find(m_noClanNicks.begin(), m_noClanNicks.end(), nick) == m_noClanNicks.end()
                     ? m_newClanRole
                     : std::string();
    // An area of 0 in the settings stands for the default one.
    c.areaId = m_newStartArea != 0 ? m_newStartArea : devcontent::kStartAreaId;
    c.level = m_newStartLevel;
    // Derived from the level, so that a character starting above the first level has the
    // experience to go with it.
    c.exp = devcontent::levelExperience(m_newStartLevel);
    c.tasks[devcontent::kFirstQuestId].assignTime = storeNow();
    if (m_newBattleMaster) c.tasks[devcontent::kBattleMasterTaskId].assignTime = storeNow();
    if (m_newIntroTask) c.tasks[devcontent::kIntroTaskId].assignTime = storeNow();
    if (m_newDock) c.dock = startingDock(c.nick, now);
    // Of several entries with the same attribute name, the last one written holds, so the order of
    // these steps decides between the tables.
    for (const devcontent::StartAttrFacts& attr : devcontent::kStartAttrs) c.attrs[attr.name] = attr.value;
    for (const devcontent::CraftStartAttrFacts& attr : devcontent::kCraftStartAttrs) c.attrs[attr.name] = attr.value;
    c.attrs[devcontent::kInstantKillMaxLevelAttr] = devcontent::kInstantKillMaxLevel;
    for (const devcontent::FarmProfFacts& prof : devcontent::kFarmProfs)
        if (!prof.admin && prof.startValue != 0) c.attrs[prof.reputationAttr] = prof.startValue;
    c.book.assign(std::begin(devcontent::kStartBook), std::end(devcontent::kStartBook));
    startRecipes(c);
    // A new character wears the generated hair and helmet.
    c.outward.setKind(core::AmfKind::Array);
    core::Amf& looks = c.outward["looks"];
    looks.setKind(core::AmfKind::Array);
    for (const devcontent::LookFacts& look : devcontent::kStartLooks) looks.append(core::Amf(look.id));
    c.outward["hairColor"] = devcontent::kStartHairColor;
    c.outward["skinTint"] = devcontent::kStartSkinTintId;
    c.fashionId = devcontent::kStartFashionId;
    c.fashionBgId = devcontent::kStartFashionBgId;
    c.fashionIds = {devcontent::kStartFashionId};
    c.fashionBgIds = {devcontent::kStartFashionBgId};
    c.items.setKind(core::AmfKind::Array);
    int slot = 1;
    for (int tpl : devcontent::kStartKit) {
        // Item ids are the uid, a letter for the group and the template: "7-b30" is template 30 in
        // the bag of character 7. The worn kit has the position instead, as in "7-1". One group
        // thus has one entry for each template.
        const std::string id = std::to_string(c.uid) + "-" + std::to_string(slot);
        core::Amf& item = c.items[id];
        item["id"] = id;
        item["itemTplId"] = tpl;
        // The skinning knife is worn in the tool slot; the others in the slot of their position.
        item["slot"] = tpl == devcontent::kStartKit[2] ? devcontent::kSlotTool : slot;
        ++slot;
        // A worn item has its place as text, while a stack has an array from place to count.
        item["place"] = "slots";
        item["createTime"] = now;
        item["durability"] = devcontent::itemStartDurability(tpl);
    }
    // The belt's stacks; their ids sort before the bag's items of the same templates.
    for (const devcontent::BeltStack& stack : devcontent::kStartBelt) {
        const std::string id = std::to_string(c.uid) + "-a" + std::to_string(stack.itemTplId);
        core::Amf& item = c.items[id];
        item["id"] = id;
        item["itemTplId"] = stack.itemTplId;
        item["slot"] = 0;
        core::Amf place(core::AmfKind::Array);
        place["belt"] = stack.count;
        item["place"] = std::move(place);
        item["createTime"] = now;
        item["durability"] = devcontent::itemStartDurability(stack.itemTplId);
    }
    // Sets a stack and does not add to it: calling it with 5 and then 2 for one template leaves 2.
    // It also resets the creation time and durability, while fields it does not write, such as
    // charge and expireTime, stay.
    const auto toBag = [&c, now](int tpl, int count) {
        const std::string id = std::to_string(c.uid) + "-b" + std::to_string(tpl);
        core::Amf& item = c.items[id];
        item["id"] = id;
        item["itemTplId"] = tpl;
        item["slot"] = 0;
        core::Amf place(core::AmfKind::Array);
        place["bag"] = count;
        item["place"] = std::move(place);
        item["createTime"] = now;
        item["durability"] = devcontent::itemStartDurability(tpl);
        if (devcontent::bindsOnEquip(tpl)) item["bindOnEquip"] = true;
    };
    // One of each generated template in the bag (a stack of the morok item).
    for (int tpl = 1; tpl <= devcontent::kGeneratedItemTpls; ++tpl)
        toBag(tpl, tpl == devcontent::kMorokItemTpl ? devcontent::kMorokStartCount : 1);
    // The charged item is partly charged; the one with a lifetime runs out an hour from now.
    c.items[std::to_string(c.uid) + "-b" + std::to_string(devcontent::kChargedTpl)]["charge"] =
        devcontent::kStartCharge;
    c.items[std::to_string(c.uid) + "-b" + std::to_string(devcontent::kValidityTpl)]["expireTime"] =
        now + devcontent::kStartExpirySeconds;
    // The ring that binds when worn.
    toBag(devcontent::kBindOnEquipTpl, 1);
    // The disposal's templates: destructible, and neither sold nor dropped.
    toBag(devcontent::kDestructibleTpl, 1);
    toBag(devcontent::kNoDropTpl, 1);
    // The bag's weightless item and a worn-down wearable for the repair tab.
    toBag(devcontent::kNoWeightTpl, 1);
    // The template has to be in the bag by now; the look-up would otherwise make an entry with
    // nothing but this field. The same holds for the other fields set on bag items after toBag.
    c.items[std::to_string(c.uid) + "-b" + std::to_string(devcontent::kDamagedStartTpl)]["durability"] =
        devcontent::kDamagedStartDurability;
    // The starting buff, kept with the character so that a removed buff stays removed.
    core::Amf& buff = c.buffs[std::to_string(devcontent::kStartBuffId)];
    buff["id"] = devcontent::kStartBuffId;
    buff["itemTplId"] = devcontent::kStartBuffItemTpl;
    buff["denyDrop"] = false;
    buff["injuryId"] = 0;
    // The starting gifts: three charms (two from the village elder) and an anonymous keepsake.
    for (const devcontent::StartGiftFact& fact : devcontent::kStartGifts) {
        core::Amf& gift = c.gifts[std::to_string(fact.id)];
        gift["id"] = fact.id;
        gift["giftTplId"] = fact.tplId;
        // A gift is dated back by its age: with an age of 3600 it was made an hour before the
        // character.
        gift["createTime"] = now - fact.age;
        gift["expireTime"] = 0.0;
        gift["author"] = fact.author;
        gift["note"] = fact.note;
    }
    // --injured: the bear's injury, running out a while after the character was made (its times
    // kept with it), and the healer's kit worn in the mechanism slot.
    if (m_newInjured) {
        core::Amf& injury = c.buffs[std::to_string(devcontent::kStartInjuryBuffId)];
        injury["id"] = devcontent::kStartInjuryBuffId;
        injury["itemTplId"] = devcontent::kBearInjuryItem.itemTplId;
        injury["createTime"] = now;
        injury["expireTime"] = now + devcontent::kStartInjurySeconds;
        injury["denyDrop"] = false;
        injury["injuryId"] = devcontent::kBearInjuryId;
        const std::string kit = std::to_string(c.uid) + "-h" + std::to_string(devcontent::kHealerKitItemTpl);
        core::Amf& item = c.items[kit];
        item["id"] = kit;
        item["itemTplId"] = devcontent::kHealerKitItemTpl;
        item["slot"] = devcontent::kSlotMech;
        item["place"] = "slots";
        item["createTime"] = now;
        item["durability"] = devcontent::itemStartDurability(devcontent::kHealerKitItemTpl);
    }
    // The backpack's boost item, the farm's seeds, and the backpack's size.
    toBag(devcontent::kBagBoostItemTpl, 1);
    toBag(devcontent::kFarmSeedItemTpl, devcontent::kFarmSeedStartCount);
    // The egg a dragon is chosen with, unless the character starts with a dragon.
    if (!m_newDragon) toBag(devcontent::kDragonEggItemTpl, 1);
    // One talent learn and one dragon upgrade.
    for (const devcontent::DragonKitStack& stack : devcontent::kDragonKit) toBag(stack.itemTplId, stack.count);
    // The hunter's mark, running out a while after the character was made.
    toBag(devcontent::kMarkItemTpl, 1);
    c.items[std::to_string(c.uid) + "-b" + std::to_string(devcontent::kMarkItemTpl)]["expireTime"] =
        now + devcontent::kMarkItemLifetime;
    // The extra sets of this run, each stack joining one of its template (a set named twice gives
    // its units twice).
    for (const std::string& name : m_newKits)
        if (const devcontent::KitSet* set = devcontent::kitSet(name))
            for (const devcontent::KitStack& stack : set->stacks) {
                // A template of 0 ends the set's stacks; entries after it are not read.
                if (stack.itemTplId == 0) break;
                const std::string id = std::to_string(c.uid) + "-b" + std::to_string(stack.itemTplId);
                // toBag replaces the count, so the units already held are added first: 1 held and
                // a stack of 4 give 5.
                const int held = c.items.hasKey(id) ? c.items[id].get("place").get("bag").toInt() : 0;
                toBag(stack.itemTplId, held + stack.count);
            }
    // A second pass, after all stacks are in the bag, because toBag resets the durability. Done in
    // the first pass, a later set with the same template would undo it.
    for (const std::string& name : m_newKits)
        if (name == devcontent::kFarmingKitName)
            for (const devcontent::KitDurabilityFacts& fact : devcontent::kFarmingKitDurabilities)
                c.items[std::to_string(c.uid) + "-b" + std::to_string(fact.itemTplId)]["durability"] = fact.durability;
    // The class, the dragonform with its armour of the opposed trend, the two mounts: the first
    // saddled (its buff beside the starting one) with a saddle worn on it, the second's saddle
    // item in the bag.
    c.trend = devcontent::kStartTrend;
    c.dragonformAttr = 1;
    {
        const std::string id = std::to_string(c.uid) + "-d" + std::to_string(devcontent::kDragonformArmorTplId);
        core::Amf& item = c.items[id];
        item["id"] = id;
        item["itemTplId"] = devcontent::kDragonformArmorTplId;
        item["slot"] = devcontent::kDragonformSlots[0].mask;
        item["place"] = "dragonform";
        item["createTime"] = now;
        item["durability"] = devcontent::itemStartDurability(devcontent::kDragonformArmorTplId);
    }
    for (int mountId : devcontent::kStartMountIds) c.mounts.push_back(mountId);
    {
        // The result is used without a null test, so the saddled mount must be in the mount table;
        // the second starting mount below must be there too.
        const devcontent::MountFact* saddled = devcontent::findMount(devcontent::kStartSaddledMountId);
        core::Amf& saddle = c.buffs[std::to_string(devcontent::kStartSaddleBuffId)];
        saddle["id"] = devcontent::kStartSaddleBuffId;
        saddle["itemTplId"] = saddled->saddleItemTplId;
        saddle["denyDrop"] = false;
        saddle["injuryId"] = 0;
        const std::string id = std::to_string(c.uid) + "-m" + std::to_string(devcontent::kMountSaddleItemTplId);
        core::Amf& item = c.items[id];
        item["id"] = id;
        item["itemTplId"] = devcontent::kMountSaddleItemTplId;
        item["slot"] = devcontent::kMountSlots[1].mask;
        core::Amf place(core::AmfKind::Array);
        // The mount's id is part of the place's name, for example "mount_3", which ties the saddle
        // to that mount.
        place["mount_" + std::to_string(devcontent::kStartSaddledMountId)] = 1;
        item["place"] = std::move(place);
        item["createTime"] = now;
        item["durability"] = devcontent::itemStartDurability(devcontent::kMountSaddleItemTplId);
        toBag(devcontent::findMount(devcontent::kStartMountIds[1])->saddleItemTplId, 1);
    }
    c.bagSize = m_newBagSize;
    // The extra sets never leave a new character overloaded: the bag grows to hold them.
    if (!m_newKits.empty()) {
        // Each stack takes one cell, however many units it has. With a size of 40 and 52 stacks
        // the bag grows to 52; with 30 stacks it stays as it was. A bagSize of 0 is compared as
        // the default size.
        int cells = 0;
        for (const auto& entry : c.items.members())
            if (entry.second.get("place").get("bag").toInt() > 0) ++cells;
        const int size = c.bagSize > 0 ? c.bagSize : devcontent::kDefaultBagSize;
        if (cells > size) c.bagSize = cells;
    }
    c.pendingBonuses = m_newShareBonuses;
    if (m_newBonuses.dailyBonus) {
        c.dailyBonus = core::Amf(core::AmfKind::Array);
        c.dailyBonus["id"] = 0;
        // One second in the past, so this time has already come when the character is returned.
        c.dailyBonus["time"] = now - 1;
    }
    if (m_newBonuses.moneyBonusPercent > 0) {
        c.moneyBonus = core::Amf(core::AmfKind::Array);
        c.moneyBonus["bonus"] = m_newBonuses.moneyBonusPercent;
        c.moneyBonus["expireTime"] = now + m_newBonuses.moneyBonusSeconds;
        // A negative limit means that no limit is set, and the key is left out.
        if (m_newBonuses.moneyBonusLimit >= 0) c.moneyBonus["limit"] = m_newBonuses.moneyBonusLimit;
    }
    if (m_newBonuses.onlineBonusSeconds > 0) {
        c.onlineBonus = core::Amf(core::AmfKind::Array);
        c.onlineBonus["time"] = now + m_newBonuses.onlineBonusSeconds;
        c.onlineBonus["id"] = 1;
    }
    c.pendingNpcActionSeconds = m_newBonuses.npcActionSeconds;
    c.loginTime = now;
    c.createTime = now;
    // Must come after the last change to the holdings. Anything given to the character below this
    // line would make the prints differ, and every new character would count as played.
    c.freshPrint = holdingsPrint(c);
    // restore finds an account's characters through this list, so without the entry an undo would
    // leave the character in the store.
    account.uids.push_back(c.uid);
    return c;
}

// Hands out a pointer that can be written through, and so touches the account at each fetch. The
// pointer ends with the account: removing it, or undoing its creation, leaves nothing to point to.
Account* AccountStore::accountById(int id) {
    auto it = m_accounts.find(id);
    if (it == m_accounts.end()) return nullptr;
    touch(id);
    return &it->second;
}

// Expects the address in lower case already. An empty one finds nothing, as guests share the empty
// email and are kept out of this index.
Account* AccountStore::accountByEmail(const std::string& lowerEmail) {
    if (lowerEmail.empty()) return nullptr;
    syncIndex();
    const auto found = m_idByEmail.find(lowerEmail);
    if (found == m_idByEmail.end()) return nullptr;
    const auto account = m_accounts.find(found->second);
    // The index can lag behind an edit made through a pointer fetched before the last sync, so the
    // account's present email decides.
    if (account == m_accounts.end() || account->second.email != lowerEmail) return nullptr;
    touch(found->second);
    return &account->second;
}

Character* AccountStore::character(int uid) {
    auto it = m_characters.find(uid);
    if (it == m_characters.end()) return nullptr;
    // The whole owning account is touched, since accounts are copied, compared and saved as one
    // unit with their characters.
    touch(it->second.accountId);
    return &it->second;
}

std::size_t AccountStore::guestAccountCount() const {
    syncIndex();
    return m_guestIds.size();
}

// Returns the live set, which a later look-up may alter through syncIndex; copy the ids before
// calling the store while walking them.
const std::unordered_set<int>& AccountStore::guestIds() const {
    syncIndex();
    return m_guestIds;
}

// The except uid leaves one character out, so a character's own nick does not block a change to
// another spelling of it.
bool AccountStore::nickTaken(const std::string& nick, int except) const {
    return characterReadingAs(nick, except) != nullptr;
}

void AccountStore::syncIndex() const {
    for (auto it = m_stale.begin(); it != m_stale.end();) {
        // Accounts of an open change stay in the stale set and are indexed again at each look-up
        // until the change ends; the others leave the set after one visit.
        reindex(*it);
        // What an open change hands out may still change before it ends.
        it = m_change.before.count(*it) ? std::next(it) : m_stale.erase(it);
    }
}

// Builds the indexes anew from all accounts. A character enters through its account's uid list, so
// one that no account lists is not found by nick.
void AccountStore::rebuildIndex() {
    m_stale.clear();
    m_indexed.clear();
    m_idByEmail.clear();
    m_guestIds.clear();
    m_nickForms.clear();
    m_uidsByNickForm.clear();
    for (const auto& [id, account] : m_accounts) reindex(id);
}

// Works from the forms saved when the nick was indexed, because the character may since have been
// renamed or removed.
void AccountStore::forgetNick(int uid) const {
    const auto known = m_nickForms.find(uid);
    if (known == m_nickForms.end()) return;
    for (const std::string& form : known->second.forms.skeletons) {
        const auto holders = m_uidsByNickForm.find(form);
        if (holders == m_uidsByNickForm.end()) continue;
        holders->second.erase(uid);
        // Forms without a holder are dropped, so the map does not keep growing with nicks no
        // longer used.
        if (holders->second.empty()) m_uidsByNickForm.erase(holders);
    }
    m_nickForms.erase(known);
}

void AccountStore::indexNick(int uid, const std::string& nick) const {
    const auto known = m_nickForms.find(uid);
    // An unchanged nick skips the work of computing its forms, which matters because accounts are
    // indexed again after every touch.
    if (known != m_nickForms.end() && known->second.nick == nick) return;
    forgetNick(uid);
    KnownNick made{nick, nickForms(nick)};
    for (const std::string& form : made.forms.skeletons) m_uidsByNickForm[form].insert(uid);
    m_nickForms.emplace(uid, std::move(made));
}

// Takes out what the last visit indexed and then enters the present state. m_indexed remembers the
// earlier email and uids, since the account itself may have changed or gone.
void AccountStore::reindex(int accountId) const {
    ++m_indexVisits;
    const auto account = m_accounts.find(accountId);
    const auto indexed = m_indexed.find(accountId);
    if (indexed != m_indexed.end()) {
        const auto email = m_idByEmail.find(indexed->second.email);
        // The entry is removed just if it still points here. If account 5 took over the address of
        // account 3 and was indexed first, a visit to account 3 must leave it.
        if (email != m_idByEmail.end() && email->second == accountId) m_idByEmail.erase(email);
        for (int uid : indexed->second.uids) {
            const auto c = m_characters.find(uid);
            // Covers characters that are gone or have moved to another account. Those that remain
            // are handled by indexNick below, which replaces a changed nick.
            if (c == m_characters.end() || c->second.accountId != accountId) forgetNick(uid);
        }
    }
    if (account == m_accounts.end()) {
        m_guestIds.erase(accountId);
        if (indexed != m_indexed.end()) m_indexed.erase(indexed);
        return;
    }
    const Account& a = account->second;
    if (a.email.empty()) {
        m_guestIds.insert(accountId);
    } else {
        m_guestIds.erase(accountId);
        m_idByEmail[a.email] = accountId;
    }
    IndexedAccount& now = m_indexed[accountId];
    now.email = a.email;
    now.uids.clear();
    for (int uid : a.uids) {
        const auto c = m_characters.find(uid);
        if (c == m_characters.end()) continue;
        // The counter grows by one for the account and one for each character found, so an account
        // with two characters adds three.
        ++m_indexVisits;
        indexNick(uid, c->second.nick);
        now.uids.push_back(uid);
    }
}

// Finds a character whose nick shares at least one form with the given one. Each form offers its
// first holder other than except, and the lowest uid of these is returned. With except 5, holders
// 5 and 9 for one form and 7 for another, the answer is 7.
const Character* AccountStore::characterReadingAs(const std::string& nick, int except) const {
    syncIndex();
    int found = 0;
    for (const std::string& form : nickForms(nick).skeletons) {
        const auto holders = m_uidsByNickForm.find(form);
        if (holders == m_uidsByNickForm.end()) continue;
        for (int uid : holders->second) {
            if (uid == except) continue;
            if (found == 0 || uid < found) found = uid;
            break;
        }
    }
    // 0 stands for no match, so it cannot be a character's uid. at() relies on the sync above
    // having dropped nicks of removed characters.
    return found ? &m_characters.at(found) : nullptr;
}

// Removes the account with its characters and tokens, and takes its characters off their friends'
// lists. An unknown id does nothing. The touch comes first, because both an undo and the deletion
// of rows at commit need the copy.
void AccountStore::removeAccount(int accountId) {
    auto account = m_accounts.find(accountId);
    if (account == m_accounts.end()) return;
    touch(accountId);
    const std::vector<int> uids = account->second.uids;
    for (int uid : uids) {
        auto c = m_characters.find(uid);
        if (c == m_characters.end()) continue;
        for (int friendUid : c->second.friends) {
            // Fetched through character() so that the friend's account is touched too, and its
            // shortened list is saved or undone with this change. Just those on the removed
            // character's own list are visited, so friendships must be kept on both sides.
            Character* other = friendUid == uid ? nullptr : character(friendUid);
            if (other) other->friends.erase(std::remove(other->friends.begin(), other->friends.end(), uid),
                                            other->friends.end());
        }
    }
    for (int kind = 0; kind < 3; ++kind) {
        TokenTable& table = m_tokens[kind];
        auto owned = table.byAccount.find(accountId);
        if (owned == table.byAccount.end()) continue;
        const std::set<std::string> digests = owned->second;
        for (const std::string& digest : digests) table.erase(table.byDigest.find(digest));
    }
    // The characters go after the friends' loop, which still reads their lists. The indexes are
    // not cleared here: the account is stale, and the next look-up finds it gone and forgets its
    // email and nicks.
    for (int uid : uids) m_characters.erase(uid);
    m_accounts.erase(accountId);
}

}  // namespace qm::devserver
