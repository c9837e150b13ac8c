#include "devserver/server/DevServerImpl.h"

#include "devserver/content/AchievementFacts.h"
#include "devserver/content/BonusFacts.h"
#include "devserver/content/CapitalFacts.h"
#include "devserver/content/EventFacts.h"
#include "devserver/content/GiftFacts.h"
#include "devserver/content/HealFacts.h"
#include "devserver/content/QueueFacts.h"
#include "devserver/server/CommandCommit.h"
#include "devserver/server/CommandGates.h"
#include "devserver/server/Crypto.h"
#include "devserver/server/Health.h"
#include "devserver/server/Utf8Text.h"
#include "protocol/script/CommandNames.h"

namespace qm::devserver {

namespace {

constexpr std::size_t kCustomKeyBytes = 64;
constexpr std::size_t kCustomValueBytes = 64 * 1024;
constexpr std::size_t kCustomKeys = 256;
const char* const kBadEntryKey = "Неверный или использованный ключ входа";
const char* const kBadCustomData = "Неверный ключ или значение";

/// The worn parts by item template, to see whether a command changed the kit.
std::map<std::string, int> partsByTpl(const core::Amf& parts) {
    std::map<std::string, int> byTpl;
    for (const auto& [tpl, slot] : parts.members()) byTpl[tpl] = slot.toInt();
    return byTpl;
}

}  // namespace

core::Amf DevServer::Impl::userInfo(const Character& c, double now) {
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "userInfo";
    info["userState"] = true;
    info["id"] = c.uid;
    info["nick"] = c.nick;
    info["level"] = c.level;
    if (c.instantKillTime > 0) info["instantKillTime"] = c.instantKillTime;
    info["exp"] = c.exp;
    info["rank"] = shownRank(sessionState, c);
    info["rank2"] = shownRank2(sessionState, c);
    info["honor"] = c.honor;
    info["kind"] = c.kind;
    info["trend"] = c.trend;
    info["gender"] = c.gender;
    info["areaId"] = c.areaId;
    core::Amf& money = info["money"];
    money["1"] = c.gameMoney;
    money["2"] = c.realMoney;
    info["items"] = c.items;
    info["parts"] = wornParts(c);
    for (const char* empty : {"attrs", "achievements"}) info[empty].setKind(core::AmfKind::Array);
    for (const auto& [name, value] : c.attrs) info["attrs"][name] = value;
    for (const auto& [id, time] : c.achievements) info["achievements"][std::to_string(id)] = time;
    const auto done = c.attrs.find(devcontent::kQuestsDoneAttr);
    info["attrs"][devcontent::kQuestsDoneAttr] = done == c.attrs.end() ? 0 : done->second;
    // The learned spells, by position.
    core::Amf& book = info["book"];
    book.setKind(core::AmfKind::Array);
    for (std::size_t i = 0; i < c.book.size(); ++i) book[std::to_string(i)] = c.book[i];
    info["attrs"]["bagSize"] = bagSizeAt(c, now);
    info["attrs"]["agilCostMult"] = devcontent::kVigourCostMult;
    if (c.dragonformAttr != 0) info["attrs"][devcontent::kDragonformAttr] = c.dragonformAttr;
    info["mounts"].setKind(core::AmfKind::Array);
    for (int mountId : c.mounts) info["mounts"].append(core::Amf(mountId));
    for (const devcontent::StatAttrFacts& stat : devcontent::kStatAttrs) info["attrs"][stat.code] = stat.value;
    info["skills"]["maxAgil"] = devcontent::kMaxVigour;
    info["skills"][devcontent::kMaxInstAgilSkill] = devcontent::kMaxInstAgil;
    info["skills"]["injuryHealMult"] = devcontent::kStartInjuryHealMult;
    // The vigour as kept; never spent: restored in the past, full.
    info["agilT0"] = c.agilT1 > 0 ? c.agilT0 : now - 3600;
    info["agilT1"] = c.agilT1 > 0 ? c.agilT1 : now - 60;
    info["areaLinks"] = areaLinkSet(c.areaId, &c);
    // The kept buffs (the starting one unless removed), each an hour from entering.
    info["buffs"].setKind(core::AmfKind::Array);
    for (const auto& [key, kept] : c.buffs.members()) {
        core::Amf buff = kept;
        // A buff kept with its own times (an injury) keeps them, and is gone once run out.
        if (kept.hasKey("expireTime")) {
            if (kept.get("expireTime").toDouble() <= now) continue;
        } else {
            buff["createTime"] = now;
            buff["expireTime"] = now + devcontent::kStartBuffSeconds;
        }
        info["buffs"][key] = std::move(buff);
    }
    for (const auto& [key, fightBuff] : c.fightBuffs.members()) info["buffs"][key] = fightBuff;
    // The equipment presets as kept.
    info["itemPresets"] = c.itemPresets;
    info["itemPresets"].setKind(core::AmfKind::Array);
    // The gifts the character holds.
    info["gifts"] = c.gifts;
    info["gifts"].setKind(core::AmfKind::Array);
    info["punishments"] = punishmentsOf(c);
    // The bank: the credit line's free part, the running credit and money bonus.
    info["maxLoan"] = bankFreeLoan(c);
    if (c.loan.isArray()) info["loan"] = c.loan;
    if (c.moneyBonus.isArray()) info["moneyBonus"] = c.moneyBonus;
    if (c.dailyBonus.isArray()) info["dailyBonus"] = c.dailyBonus;
    if (c.onlineBonus.isArray()) info["onlineBonus"] = c.onlineBonus;
    {
        std::vector<core::Amf> available;
        for (int tplId : devcontent::kAvailableGiftTpls) available.emplace_back(tplId);
        info["availableGifts"] = core::Amf(available);
    }
    info["houses"] = housesOf(c);
    if (clans.membershipOf(c).clanId != 0) {
        info["clan"] = clans.clanRecord(sessionState, c, now, &players);
        if (clans.membershipOf(c).clanId == 1) addClanWarFields(info["clan"], options.clanWar, clans);
        addClanDiplomacyFields(info["clan"], clans, clans.membershipOf(c).clanId);
    }
    info["skills"]["beltSize"] = devcontent::kBeltSize;
    info["skills"]["moroksBeltSize"] = devcontent::kMoroksBeltSize;
    info["tasks"] = questUserTasks(c);
    info["queueList"] = queueListOf(sessionState, c, now);
    core::Amf& custom = info["customData"];
    custom.setKind(core::AmfKind::Array);
    for (const auto& [k, v] : c.customData) custom[k] = v;
    if (c.mode.isArray()) info["mode"] = c.mode;
    info["autoUseItemTpls"] = c.autoUseItemTpls;
    core::Amf& groups = info["npcItemGroups"];
    groups.setKind(core::AmfKind::Array);
    for (const auto& [group, count] : c.npcItemGroups) groups[std::to_string(group)] = count;
    // Farming: the generated profession is active; the character's points as kept.
    info["activeFarmProf"] = activeFarmProfOf(c);
    info["profChangeCnt"] = c.profChangeCount;
    info["farmPoints"] = c.farmPoints;
    info["recipes"] = c.recipes;
    // The game events: running or starting later, "next" counted from now.
    core::Amf& calendar = info["calendar"];
    calendar = core::Amf(core::AmfKind::Array);
    for (const devcontent::EventGroupFacts& group : devcontent::kEventGroups) {
        core::Amf& entry = calendar[std::to_string(group.id)];
        entry["id"] = group.id;
        entry["next"] = static_cast<int>(now) + group.startsIn;
        entry["inProgress"] = group.running;
        entry["areas"][std::to_string(group.areaId)] = group.areaId;
    }
    if (c.outward.isArray()) info["outward"] = c.outward;
    fashionInfo(info, c);
    info["maxHp"] = devcontent::kMaxHp;
    // The client reads the maximum among the skills.
    info["skills"]["maxHp"] = devcontent::kMaxHp;
    // The health the last fight left, filling up on the double's clock.
    addHealthFields(info, c, now);
    if (isStaffNick(&options.moderators, c.nick)) info["access"]["gameModerator"] = true;
    for (const char* flag : {"gameModerator", "gameSuperModerator", "guard", "superGuard"})
        if (hasStaffAccess(&options.moderators, &options.access, c.nick, flag)) info["access"][flag] = true;
    // A mentor's group (--mentor).
    if (core::Amf group = mentorsDataOf(sessionState, c, &players); group.isArray()) info["mentors"] = group;
    return eventMessage(std::move(info), now);
}

const std::vector<DevServer::Impl::OwnCommand>& DevServer::Impl::ownCommands() {
    static const std::vector<OwnCommand> rows = {
        {"ping", false, &Impl::runPing},
        {"enter", false, &Impl::runEnter},
        {"storeCustomData", true, &Impl::storeCustomData},
        {"clearCustomData", true, &Impl::clearCustomData},
    };
    return rows;
}

void DevServer::Impl::CommandTurn::reply(core::Amf r) {
    r["time"] = now;
    out.deliveries.push_back({self, encode(r)});
}

void DevServer::Impl::CommandTurn::status(bool ok, const std::string& error) {
    core::Amf r(core::AmfKind::Array);
    if (!seq.isUndefined()) r["seq"] = seq;
    r["status"] = ok;
    if (!ok) r["error"] = error;
    reply(r);
    out.logLine = "cmd " + printable(cmd) + " seq " +
                  (seq.isUndefined() ? std::string("-") : printable(seq.toString())) +
                  (ok ? " ok" : " error") + " (" + self->label() + ")";
}

Outcome DevServer::Impl::handle(const std::shared_ptr<Session>& self, const core::Amf& msg) {
    CommandTurn turn{self, msg, nowSeconds()};
    Outcome& out = turn.out;
    const core::Amf* cmdValue = msg.isArray() ? msg.find("cmd") : nullptr;
    if (!cmdValue || !cmdValue->isString()) {
        out.fault = true;
        out.logLine = "fault " + self->label() + ": a message without a text \"cmd\"";
        return std::move(out);
    }
    turn.cmd = cmdValue->toString();
    const std::string& cmd = turn.cmd;
    turn.seq = msg.get("seq");
    const OwnCommand* own = nullptr;
    for (const OwnCommand& row : ownCommands())
        if (cmd == row.name) own = &row;
    // Known: one of the double's own commands, a builder's command or one the table serves
    // ("processQuest" has no builder). Any other gets the refusal, and the channel goes on.
    if (!(own && !own->gated) && !Varnok::Network::Logic::isCommandName(cmd) && !commands.find(cmd)) {
        turn.status(false, kUnsupportedCommand + printable(cmd));
        out.logLine += ": unknown command \"" + printable(cmd) + "\"";
        return std::move(out);
    }
    // The commands before entry need no character.
    if (own && !own->gated) {
        (this->*own->run)(turn);
        return std::move(out);
    }
    Character* c = self->uid ? store.character(self->uid) : nullptr;
    if (!c) {
        turn.status(false, kUnsupportedCommand + cmd);
        return std::move(out);
    }
    // The gates the client shows, decided from the double's own state before any handler.
    if (std::string refusal = gateRefusal(cmd, gateStateOf(*c)); !refusal.empty()) {
        turn.status(false, refusal);
        return std::move(out);
    }
    if (std::string refusal = fightActionRefusal(cmd, *c); !refusal.empty()) {
        turn.status(false, refusal);
        return std::move(out);
    }
    turn.c = c;
    if (own) {
        (this->*own->run)(turn);
        return std::move(out);
    }
    if (const CommandHandler* handler = commands.find(cmd)) {
        runTableCommand(turn, handler);
        return std::move(out);
    }
    turn.status(false, kUnsupportedCommand + cmd);
    return std::move(out);
}

void DevServer::Impl::runPing(CommandTurn& turn) {
    Outcome& out = turn.out;
    auto reply = [&turn](core::Amf r) { turn.reply(std::move(r)); };
    core::Amf r(core::AmfKind::Array);
    reply(r);
    out.logLine = "cmd ping";
}

void DevServer::Impl::runEnter(CommandTurn& turn) {
    const std::shared_ptr<Session>& self = turn.self;
    const core::Amf& msg = turn.msg;
    const double now = turn.now;
    const core::Amf& seq = turn.seq;
    Outcome& out = turn.out;
    auto reply = [&turn](core::Amf r) { turn.reply(std::move(r)); };
    auto status = [&turn](bool ok, const std::string& error = {}) { turn.status(ok, error); };
    const int cid = msg.get("cid").toInt();
    auto key = entryKeys.find(sha256Hex(msg.get("key").toString()));
    Channel* asChannel = dynamic_cast<Channel*>(self.get());
    const bool ok = key != entryKeys.end() && key->second.uid == cid && key->second.expires > now &&
                    store.character(cid) && (!asChannel || asChannel->id == key->second.channel);
    if (!ok) {
        status(false, kBadEntryKey);
        out.ended.push_back(self);
        return;
    }
    if (Character& first = *store.character(cid); !first.entered) {
        // Entered once, a guest is never removed to make room for new ones.
        first.entered = true;
        if (!store.saveAccount(first.accountId)) {
            first.entered = false;
            status(false, text::kStoreFailed);
            return;
        }
    }
    entryKeys.erase(key);
    if (auto older = online.count(cid) ? online[cid].lock() : nullptr; older && older != self) {
        core::Amf notice(core::AmfKind::Array);
        notice["time"] = now;
        core::Amf evt(core::AmfKind::Array);
        evt["evt"] = "newLogin";
        notice["events"].append(evt);
        out.deliveries.push_back({older, encode(notice)});
        out.ended.push_back(older);
        older->uid = 0;
        endTradeOf(out, cid, now);
    }
    self->uid = cid;
    online[cid] = self;
    {
        // Points that ripened while the character was away.
        Character& entering = *store.character(cid);
        const core::Amf before = entering.farmPoints;
        double next = 0;
        if (ripenFarmPoints(entering, now, next) && !store.saveAccount(entering.accountId))
            entering.farmPoints = before;
        // Creations that ended while away: the results are in the bag the full
        // "userInfo" hands out.
        const core::Amf recipesBefore = entering.recipes;
        const core::Amf itemsBefore = entering.items;
        std::vector<core::Amf> ignored;
        if (finishDueRecipes(entering, now, next, ignored) && !store.saveAccount(entering.accountId)) {
            entering.recipes = recipesBefore;
            entering.items = itemsBefore;
        }
        // Voyage steps due while away: the dock the entry hands out is past them.
        const core::Amf dockBefore = entering.dock;
        double voyageNext = 0;
        if (advanceShipVoyages(sessionState, entering, now, ignored, voyageNext) &&
            !store.saveAccount(entering.accountId))
            entering.dock = dockBefore;
        wakeRipener();
        // A character made with a clan role takes its place in the clan state.
        clans.beginChange();
        clans.adopt(entering, now);
        if (!clans.commitChange()) log("clan state of " + std::to_string(cid) + " not stored");
    }
    const Account* owner = store.accountById(store.character(cid)->accountId);
    if (options.guestExceeded && owner && owner->email.empty()) {
        // A guest whose trial time is over (field 3 of the enter reply).
        core::Amf r(core::AmfKind::Array);
        if (!seq.isUndefined()) r["seq"] = seq;
        r["status"] = true;
        r["guestExceeded"] = true;
        reply(r);
        out.logLine = "cmd enter seq " +
                      (seq.isUndefined() ? std::string("-") : printable(seq.toString())) +
                      " ok guestExceeded (" + self->label() + ")";
    } else {
        status(true);
    }
    {
        // The friends list rides behind the character's own record.
        core::Amf info = userInfo(*store.character(cid), now);
        info["events"].append(friendListEvent(sessionState, *store.character(cid), &players));
        // A mentor's open questions follow the record.
        for (core::Amf& ticket : mentorsTicketEvents(sessionState, *store.character(cid), now))
            info["events"].append(std::move(ticket));
        // The dragon, when the character has one, follows its record.
        if (store.character(cid)->dragon.isArray())
            info["events"].append(dragonInfoEvent(*store.character(cid), now));
        // The clan dock, when the character has one, follows its record.
        if (store.character(cid)->dock.isArray())
            info["events"].append(dockInfoEvent(*store.character(cid), now));
        // The ships in sight follow the dock (--sea_sighting).
        if (options.seaSighting && store.character(cid)->dock.isArray())
            info["events"].append(shipsDetectedEvent(*store.character(cid)));
        // The share bonuses waiting to be collected are announced after the full record.
        for (core::Amf& bonus : bonusInfoEvents(*store.character(cid))) info["events"].append(std::move(bonus));
        // The NPC action of --npc_action starts after the first full record.
        if (store.character(cid)->pendingNpcActionSeconds > 0) {
            info["events"].append(npcActionStartEvent(*store.character(cid), now));
            out.moreLogLines.push_back("addAttr " + std::string(devcontent::kNpcActionFinishAttr) +
                                       " (NPC action " + std::to_string(devcontent::kNpcActionId) + ")");
        }
        out.deliveries.push_back({self, encode(info)});
    }
    sendWelcomeNotice(out, self, *store.character(cid), now);
    sendMentorAnswers(out, self, *store.character(cid), now);
    // In the ancient capital the battleground record comes ahead of the location's players.
    if (store.character(cid)->areaId == devcontent::kCapitalAreaId)
        capitalMoved(out, self, *store.character(cid), true, now);
    sendAreaLists(out, self, store.character(cid)->areaId, now);
    {
        // The catacomb event runs at every entry, its elite in its cell.
        core::Amf info = core::Amf(core::AmfKind::Array);
        info["evt"] = "eventsInfo";
        core::Amf& event = info["events"][std::to_string(devcontent::kCatacombEventId)];
        event["id"] = devcontent::kCatacombEventId;
        event["active"] = true;
        event["finishTime"] = now + devcontent::kCatacombEventSeconds;
        event["attrs"]["eliteLocation"] = devcontent::kCatacombEliteLocation;
        // With --events the pad's running events come in the same list.
        if (options.events) addRunningEvents(info["events"], *store.character(cid), now);
        out.deliveries.push_back({self, encode(eventMessage(info, now))});
        out.moreLogLines.push_back("eventsInfo " + std::to_string(devcontent::kCatacombEventId) +
                                   " (catacomb, elite in cell " +
                                   std::to_string(devcontent::kCatacombEliteLocation) + ")" +
                                   (options.events ? " with the running events" : ""));
    }
    // A clan war of --clan_war: declared, and started, after the full record.
    if (!store.character(cid)->clanRole.empty())
        for (core::Amf& war : clanWarEvents(options.clanWar, now, clans)) {
            // The started war carries the clan's alliance, which the user model replaces.
            if (war.get("evt").toString() == "clanWarStarted")
                war["alliance"] = clanAllianceMap(clans, clans.membershipOf(*store.character(cid)).clanId);
            out.moreLogLines.push_back(war.get("evt").toString());
            out.deliveries.push_back({self, encode(eventMessage(std::move(war), now))});
        }
    // The players standing there and the friends hear the character came.
    sendNearbyChange(out, *store.character(cid), store.character(cid)->areaId, true, now);
    tellFriends(out, *store.character(cid), true, now);
    tellClan(out, *store.character(cid), true, now);
    tellMentors(out, *store.character(cid), true, now);
    // A fight in progress comes back as it stands.
    if (const Character& entered = *store.character(cid); entered.fight.active())
        out.deliveries.push_back(
            {self, encode(eventMessage(fightStateEvent(sessionState, entered, now), now))});
    // A fight of two players a restart cut off ends now, without a winner or an award.
    if (Character& entered = *store.character(cid); !entered.fight.active() && entered.playerFight.isArray()) {
        const core::Amf kept = entered.playerFight;
        const std::vector<core::Amf> events = endCutOffPlayerFight(entered);
        if (!store.saveAccount(entered.accountId)) {
            entered.playerFight = kept;
            out.moreLogLines.push_back("cut-off fight of " + std::to_string(cid) + " not ended: not stored");
        } else if (!events.empty()) {
            core::Amf notice(core::AmfKind::Array);
            notice["time"] = now;
            for (const core::Amf& e : events) notice["events"].append(e);
            out.deliveries.push_back({self, encode(notice)});
            out.moreLogLines.push_back("fight " + kept.get("id").toString() + " of " + std::to_string(cid) +
                                       " ended at entry: cut off by a restart");
        }
    }
    // Results that came due while the character was away, after all it is told on entry.
    {
        double unused = 0;
        sendDueResults(*store.character(cid), self, now, out, unused);
    }
    // A character entering on a sea location (--start_area) starts its battle there.
    if (Character& entered = *store.character(cid);
        devcontent::isSeaBattleArea(entered.areaId) && !entered.seaBattle.active) {
        std::vector<core::Amf> events;
        std::vector<std::string> lines;
        startSeaBattle(sessionState, entered, options.seaRole, devcontent::kStartAreaId, now, events, lines);
        core::Amf notice(core::AmfKind::Array);
        notice["time"] = now;
        for (auto& e : events) notice["events"].append(std::move(e));
        out.deliveries.push_back({self, encode(notice)});
        for (const std::string& line : lines) out.moreLogLines.push_back(line);
        wakeRipener();
    }
}

void DevServer::Impl::storeCustomData(CommandTurn& turn) {
    const core::Amf& msg = turn.msg;
    Character* c = turn.c;
    Outcome& out = turn.out;
    auto status = [&turn](bool ok, const std::string& error = {}) { turn.status(ok, error); };
    const std::string key = msg.get("key").toString();
    const core::Amf& val = msg.get("val");
    const bool fits = !key.empty() && key.size() <= kCustomKeyBytes && val.isString() &&
                      val.toString().size() <= kCustomValueBytes &&
                      (c->customData.count(key) || c->customData.size() < kCustomKeys);
    if (!fits) {
        status(false, kBadCustomData);
        return;
    }
    // A change that cannot be saved is undone: the reply reports it and nothing stays.
    const std::map<std::string, std::string> before = c->customData;
    c->customData[key] = val.toString();
    // A new character's first entry (the client stores "veryFirstLogin" then, seeing no
    // custom data at all) also marks every generated tutorial seen, unless the run shows
    // them: from the next entry on nothing starts by itself.
    if (key == "veryFirstLogin" && !options.tutorials && !c->customData.count("tutorials"))
        c->customData["tutorials"] = allTutorialsDoneSetting();
    const bool saved = store.saveAccount(c->accountId);
    if (!saved) c->customData = before;
    status(saved, text::kStoreFailed);
    out.logLine += " key " + printable(key);
}

void DevServer::Impl::clearCustomData(CommandTurn& turn) {
    Character* c = turn.c;
    auto status = [&turn](bool ok, const std::string& error = {}) { turn.status(ok, error); };
    const std::map<std::string, std::string> before = c->customData;
    c->customData.erase("tutorials");
    const bool saved = store.saveAccount(c->accountId);
    if (!saved) c->customData = before;
    status(saved, text::kStoreFailed);
}

DevServer::Impl::CommandRun::CommandRun(Impl& server, const Character& c, const core::Amf& msg, double now)
    : server(server),
      uid(c.uid),
      draft(c),
      call{draft,
           msg,
           now,
           server.sessionState,
           {server.players, server.auction, server.clans, server.options.moderators, server.options.access,
            server.options.warEnemies}} {
    call.dataDir = server.options.dataDir;
    call.eventsRunning = server.options.events;
    call.seaRole = server.options.seaRole;
    call.clanWar = server.options.clanWar;
    call.partyLootMode = server.options.partyLoot;
}

bool DevServer::Impl::CommandRun::run(const std::function<bool(CommandCall&)>& handler) {
    const std::function<void()> undoMemory = commandMemorySnapshot(server.sessionState);
    server.auction.beginChange();
    server.clans.beginChange();
    if (!handler(call)) {
        server.auction.undoChange();
        server.clans.undoChange();
        undoMemory();
        return false;
    }
    // The caller's draft, the other characters' changes, the lots, the clan and the state kept
    // in memory: all or nothing.
    keepCommandChanges(call, uid, server.store, server.auction, undoMemory);
    return true;
}

void DevServer::Impl::runTableCommand(CommandTurn& turn, const CommandHandler* handler) {
    const std::shared_ptr<Session>& self = turn.self;
    const core::Amf& msg = turn.msg;
    const double now = turn.now;
    const std::string& cmd = turn.cmd;
    const core::Amf& seq = turn.seq;
    Character* c = turn.c;
    Outcome& out = turn.out;
    auto status = [&turn](bool ok, const std::string& error = {}) { turn.status(ok, error); };
    // The handler works on a copy: a refusal or a failed save leaves the character as it
    // was and sends none of the command's events.
    const int areaBefore = c->areaId;
    const std::map<std::string, int> partsBefore = partsByTpl(wornParts(*c));
    const bool wasAtSea = c->seaBattle.active;
    CommandRun run(*this, *c, msg, now);
    CommandCall& call = run.call;
    Character& draft = run.draft;
    call.connection = self->label();
    // A credit past its due time is collected with the character's next command.
    if (settleDueLoan(draft, now, call.events)) call.changed = true;
    run.run([&](CommandCall& handled) {
        (*handler)(handled);
        // A command of the table's timer column, a sea battle or a fight of two players: the
        // timer runs their next step.
        if (handled.ok && (commands.wakesTimer(cmd) || wasAtSea || draft.seaBattle.active || draft.fight.pvp))
            wakeRipener();
        return true;
    });
    if (!call.ok) {
        call.events.clear();
        call.replyFields = core::Amf(core::AmfKind::Array);
    }
    const bool replyOk = call.ok && call.keptRefusal.empty();
    const std::string replyError = call.ok ? call.keptRefusal : call.error;
    status(replyOk, replyError);
    if (call.ok) {
        // A changed kit: the worn parts go ahead of the command's item events, which
        // redraw the figure.
        core::Amf parts = wornParts(*c);
        if (partsByTpl(parts) != partsBefore) {
            core::Amf info(core::AmfKind::Array);
            info["evt"] = "userInfo";
            info["parts"] = std::move(parts);
            call.events.insert(call.events.begin(), std::move(info));
        }
    }
    if (call.ok && !call.eventsBefore.empty()) {
        // Events the reply's receiver must already hold: ahead of the reply.
        core::Amf notice(core::AmfKind::Array);
        notice["time"] = now;
        for (auto& e : call.eventsBefore) notice["events"].append(e);
        out.deliveries.insert(out.deliveries.end() - 1, {self, encode(notice)});
    }
    if (!call.note.empty()) out.logLine += " " + printable(call.note);
    if (call.ok)
        for (const std::string& line : call.logLines) out.moreLogLines.push_back(line);
    if (!call.replyFields.isEmpty()) {
        core::Amf full = call.replyFields;
        if (!seq.isUndefined()) full["seq"] = seq;
        full["status"] = replyOk;
        if (!replyOk) full["error"] = replyError;
        full["time"] = now;
        out.deliveries.back().body = encode(full);
    }
    if (call.ok && holdFightResults(*c, call.events, now)) wakeRipener();
    if (!call.events.empty()) {
        core::Amf notice(core::AmfKind::Array);
        notice["time"] = now;
        for (auto& e : call.events) notice["events"].append(e);
        out.deliveries.push_back({self, encode(notice)});
    }
    if (call.ok && !call.othersEvents.empty()) {
        std::map<int, std::vector<core::Amf>> heard;
        for (auto& [uid, e] : call.othersEvents) heard[uid].push_back(std::move(e));
        deliverEvents(heard, now, out);
    }
    // A new location: its roaming bots and lying items follow its "userInfo".
    if (call.ok && c->areaId != areaBefore) {
        if (areaBefore == devcontent::kCapitalAreaId) capitalMoved(out, self, *c, false, now);
        if (c->areaId == devcontent::kCapitalAreaId) capitalMoved(out, self, *c, true, now);
        sendAreaLists(out, self, c->areaId, now);
        sendNearbyChange(out, *c, areaBefore, false, now);
        sendNearbyChange(out, *c, c->areaId, true, now);
    }
}

}  // namespace qm::devserver
