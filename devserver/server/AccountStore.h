#pragma once
// The development server's accounts and characters, one database row per account (the account
// with its cookies and reset codes) and per character, so a save costs the same however many
// accounts there are. Passwords are kept as PBKDF2-HMAC-SHA256 hashes with their
// salt and iteration count; cookies and reset codes only as SHA-256 digests, the newest few
// cookies of each kind and reset codes per account. Not thread-safe: the server's one state lock
// guards it.

#include "core/amf/Amf.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/SeaBattle.h"
#include "devserver/server/DevFight.h"
#include "devserver/server/Utf8Text.h"
#include "devserver/server/WalkedMap.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace qm::devserver {

class StateDatabase;

struct Account {
    int id = 0;
    std::string email;  // empty for a guest
    std::string salt;   // hex
    std::string hash;   // hex
    int iterations = 0;
    std::vector<int> uids;
    double createTime = 0;  // when it was made (records of older versions: 0)
};

/// One task of a character as the account store keeps it.
struct CharacterTask {
    double assignTime = 0;
    std::map<int, int> goalCounts;  // goal id -> count reached
    bool finished = false;
    double finishTime = 0;
};

struct Character {
    int uid = 0;
    int accountId = 0;
    std::string nick;
    int kind = 1;
    int gender = 1;
    int level = 1;
    int exp = 0;
    int rank = 0;   // 0 until the level rise of --level_up_exp
    int rank2 = 0;  // the title ("ranks2"): 0 until the level rise of --level_up_exp
    int honor = 0;  // won by fights against players
    int gameMoney = 0;
    int realMoney = 0;
    int areaId = 0;
    core::Amf items;  // item id -> item record
    // The character's tasks: task id -> the assign time, goal counts and finished flag.
    std::map<int, CharacterTask> tasks;
    std::map<std::string, std::string> customData;
    // The tutorial step ids the client reported ("storeSteps").
    std::set<std::string> tutorialSteps;
    core::Amf autoUseItemTpls = core::Amf(core::AmfKind::Array);  // entry key -> item template id
    std::map<int, int> npcItemGroups;                             // offer group id -> units bought
    core::Amf farmPoints = core::Amf(core::AmfKind::Array);       // farm point id -> the point's record
    core::Amf recipes = core::Amf(core::AmfKind::Array);  // recipe id -> {"id", "process", "cooldown"}
    double loginTime = 0;
    // Whether the character has entered the game world once (records of older versions: yes).
    bool entered = false;
    double createTime = 0;  // when the character was made, its "registerTime" (older files: when first read)
    // The appearance: {"looks": [look ids], "hairColor", "skinTint"}; undefined for none.
    core::Amf outward;
    // Vigour ("agilT0", "agilT1"): 0 at T0, full at T1, linear between; T1 0 means full.
    double agilT0 = 0;
    double agilT1 = 0;
    // Health ("hpT0", "hpT1"): 0 at T0, full at T1, linear between; both 0 (older files) is full.
    double hpT0 = 0;
    double hpT1 = 0;
    // The backpack: the base "bagSize" (0 in files of older versions: the default) and the end of
    // the boost that raises it (0: none).
    int bagSize = 0;
    double bagBoostEnd = 0;
    // The fight in progress: kept in memory only, never in the account file.
    DevFight fight;
    // The fight of two players in progress as the account file keeps it ({"id", "areaId", "title",
    // "team"}; undefined: none), so that a fight a restart cut off ends at the next entry.
    core::Amf playerFight;
    // The sea battle in progress: in memory only, as the fight.
    SeaBattle seaBattle;
    // Results of finished fights waiting for their time: in memory only, as the fight.
    std::vector<DevFightResults> pendingResults;
    // The last won fight's carcasses not butchered yet, key -> bot template: in memory only.
    std::map<int, int> carcasses;
    // The buffs kept with the character, buff id -> buff record ({"id", "itemTplId", "denyDrop",
    // "injuryId"}); the times are set at each entry.
    core::Amf buffs = core::Amf(core::AmfKind::Array);
    // Buffs fights left (injuries), buff id -> buff record: in memory only, as the fight.
    core::Amf fightBuffs = core::Amf(core::AmfKind::Array);
    // The uids of the character's friends, in the order they became friends.
    std::vector<int> friends;
    // The gifts the character holds, gift id -> gift record ({"id", "giftTplId", "createTime",
    // "expireTime", "author", "note"}).
    core::Amf gifts = core::Amf(core::AmfKind::Array);
    // The equipment presets, preset id -> {"id", "title", "place", "items": {key: {"slot",
    // "itemId", "itemTplId"}}}, and the id the next new preset gets.
    core::Amf itemPresets = core::Amf(core::AmfKind::Array);
    int nextPresetId = 1;
    // The dragon: {"botTplId", "nick"} ("" before its first naming); undefined for none.
    core::Amf dragon;
    // The clan dock: {"id", "dockTplId", "state", "stateStart", "stateFinish", "ships": {id: ship
    // record}}; undefined for none.
    core::Amf dock;
    core::Amf sightings;  // the ships in sight by id ("shipsDetected"); not kept in the file
    // The character's houses, house id -> {"rent" (end time), "bought" (time, 0: not bought),
    // "size" (cells added to the chest)}.
    core::Amf houses = core::Amf(core::AmfKind::Array);
    // The character's attributes by name (the schools' mastery among them) and its learned spells
    // ("spells" row ids).
    std::map<std::string, int> attrs;
    std::vector<int> book;
    // The received achievements: id -> the server time it was given.
    std::map<int, double> achievements;
    // The role in the double's clan ("leader" or "member"); empty: not in the clan.
    std::string clanRole;
    // The share bonuses waiting to be collected ("killedBots", "killedUsers"), each once, in the
    // order they are announced.
    std::vector<std::string> pendingBonuses;
    // Whether the welcome message was sent to the character.
    bool welcomeNoticed = false;
    // The mentors' answers given while the character was not online, key -> the private line
    // ("chatMessage"); sent at its next entry.
    core::Amf mentorAnswers = core::Amf(core::AmfKind::Array);
    // The class ("trends" id; files of older versions: the starting one), the dragonform
    // attribute ("dragonformSettings" "attr"; 0: no dragonform) and the owned mounts (template ids).
    int trend = 0;
    int dragonformAttr = 0;
    std::vector<int> mounts;
    // The fair event: the arrivals in its area counted, and whether it has ended for the character.
    int fairVisits = 0;
    bool fairEnded = false;
    // The server time of the last instant kill of a monster (0: none).
    double instantKillTime = 0;
    // The active gathering profession ("profs" id; 0: the generated default) and the changes made.
    int activeFarmProf = 0;
    int profChangeCount = 0;
    // The mode record ("setMode"): "chatPersonal", "noHelmet", "noAutoObsDragon", "hideClanInfo"
    // (bool), "langs", "pushFilter" (int); undefined until first set.
    core::Amf mode;
    // The punishments, id -> {"id", "type", "reason", "buyout", "moneyType", "author", "time"},
    // and the id the next one gets.
    core::Amf punishments = core::Amf(core::AmfKind::Array);
    int nextPunishmentId = 1;
    // The bank: the running credit {"amount", "max", "time", "expireTime"} and the money bonus
    // {"bonus", "expireTime", "limit"}; undefined for none.
    core::Amf loan;
    core::Amf moneyBonus;
    // The chat gag: server time it ends (0: none); while it lasts the character's lines are refused.
    double gagUntil = 0;
    // The daily gift {"id": the due day's "order" (0: the first), "time": when it can be taken}
    // and the online chest {"time": when it can be collected, "id"}; undefined for none. The
    // seconds the NPC action is to run from the next entry (0: none; set once by --npc_action).
    core::Amf dailyBonus;
    core::Amf onlineBonus;
    int pendingNpcActionSeconds = 0;
    // The fashions ("setFashion"): the worn pair and the owned ids; new characters and files
    // without them have the generated first pair.
    int fashionId = 0;
    int fashionBgId = 0;
    std::vector<int> fashionIds;
    std::vector<int> fashionBgIds;
    // The digest of what it held when made (AccountStore::holdingsPrint); empty for records of
    // older versions, which count as played once they entered the game.
    std::string freshPrint;
};

/// The bonuses new characters start with (the run's options).
struct NewCharacterBonuses {
    bool dailyBonus = false;
    int moneyBonusPercent = 0;  // 0: no money bonus
    int moneyBonusSeconds = 0;
    int moneyBonusLimit = -1;  // -1: no limit
    int onlineBonusSeconds = 0;
    int npcActionSeconds = 0;
};

/// A password as kept: PBKDF2-HMAC-SHA256 with its salt and iteration count (empty: none).
struct PasswordHash {
    std::string salt;  // hex
    std::string hash;  // hex
    int iterations = 0;
};

/// A cookie or reset code, by the digest of its text.
struct Token {
    int owner = 0;  // account id (account cookies, reset codes) or uid (user cookies)
    double expires = 0;
    int wrongTries = 0;
    int account = 0;  // the account whose file keeps it
    // A reset code's first kResetTagLength characters, which name it among the live codes, so
    // that a wrong code counts against its account's codes only (empty: a cookie, or a code of an
    // older version).
    std::string tag;
};

class AccountStore {
public:
    static constexpr int kIterations = 100000;
    static constexpr double kCookieLifetime = 30 * 86400.0;
    static constexpr double kResetCodeLifetime = 30 * 60.0;
    static constexpr int kResetCodeTries = 5;
    /// The reset codes an account keeps: the newest. A player who asked again because a mail was
    /// slow can still use the earlier ones; a client that asks without a pause only replaces them.
    static constexpr std::size_t kResetCodesKept = 4;
    /// A reset code: its tag (hex) and the secret after it (hex).
    static constexpr std::size_t kResetTagLength = 8;
    static constexpr std::size_t kResetSecretLength = 16;
    /// The account cookies, and the user cookies of its characters, an account keeps: the newest.
    static constexpr std::size_t kCookiesKept = 16;

    /// Reads the store from the data folder's database (StateDatabase.h). The first time, the files
    /// of an earlier version ("accounts/<id>.amf", or a single "accounts.amf") are read into it
    /// and moved aside (".imported"). False (with a reason) when the database or a file cannot be
    /// read as a store.
    bool load(const std::string& dataDir, std::string& error);
    /// Writes the rows of one account (its record and tokens, and each of its characters): inside
    /// the database's open transaction, or committed before it returns; false when refused.
    bool saveAccount(int accountId);
    /// The database the store keeps its rows in (null before load).
    const std::shared_ptr<StateDatabase>& database() const { return m_db; }

    /// One account action, all or nothing. Between beginChange and its end, every look-up that
    /// hands a record out for change (and every token issued or used) notes its account as it was.
    /// commitChange writes the rows of each noted account that now differs in one transaction;
    /// when it is refused, nothing is written, memory is as before the change, and the result is
    /// false. undoChange puts every noted account back as it was. Both end the change; nothing is
    /// noted outside one.
    void beginChange();
    bool commitChange();
    void undoChange();
    /// A character as the account file keeps it.
    static core::Amf characterRecord(const Character& character);
    /// A character read back from its record.
    static Character characterFromRecord(const core::Amf& record);
    /// The digest of what a character holds: its record without what says nothing of play (its
    /// names and times, its place, vigour and health, the client's settings and tutorial steps,
    /// what its first entry sends once).
    static std::string holdingsPrint(const Character& character);
    /// Whether the character holds anything a new one would not (a purchase, experience, a level,
    /// a change of money, an item, a friend, a task's progress, a tutorial step taken...): its
    /// holdings differ from those it was made with, or it took a tutorial step.
    static bool played(const Character& character);

    /// The slow parts, safe to run without the state lock.
    static PasswordHash hashPassword(const std::string& password);
    static bool matches(const PasswordHash& stored, const std::string& password);

    Account& createAccount(const std::string& email, const PasswordHash& password);
    static void setPassword(Account& account, const PasswordHash& password);
    static PasswordHash passwordOf(const Account& account);
    Character& createCharacter(Account& account, const std::string& nick, int kind, int gender, double now);
    /// The "bagSize" of the characters created from now on.
    void setNewBagSize(int size) { m_newBagSize = size; }
    /// Whether the characters created from now on get the starting dragon, and their real money.
    void setNewDragon(bool on) { m_newDragon = on; }
    void setNewRealMoney(int amount) { m_newRealMoney = amount; }
    /// The clan role of characters made from now on ("": no clan).
    void setNewClanRole(std::string role) { m_newClanRole = std::move(role); }
    /// Nicks whose characters join no clan when created, whatever the clan role.
    void setNoClanNicks(std::vector<std::string> nicks) { m_noClanNicks = std::move(nicks); }
    /// The location characters created from now on start in (0: the facts' start location).
    void setNewStartArea(int areaId) { m_newStartArea = areaId; }
    void setNewStartLevel(int level) { m_newStartLevel = level; }
    /// New characters hold the duel's battle-master task (no goal reached).
    void setNewBattleMaster(bool on) { m_newBattleMaster = on; }
    /// New characters hold the introduction's task, which asks the client for the introduction.
    void setNewIntroTask(bool on) { m_newIntroTask = on; }
    /// New characters own the facts' dock of four ships.
    void setNewDock(bool on) { m_newDock = on; }
    /// New characters carry the bear's injury and wear the healer's kit (--injured).
    void setNewInjured(bool on) { m_newInjured = on; }
    /// The extra bag sets (devcontent::kKitSets names) of new characters.
    void setNewKits(std::vector<std::string> kits) { m_newKits = std::move(kits); }
    /// The share bonus new characters have pending (empty: none).
    void setNewShareBonuses(const std::vector<std::string>& codes) { m_newShareBonuses = codes; }
    /// The daily, money, online and NPC action bonuses of new characters.
    void setNewBonuses(const NewCharacterBonuses& bonuses) { m_newBonuses = bonuses; }

    /// Look-ups that hand a record out for change mark its account for the next save().
    Account* accountById(int id);
    Account* accountByEmail(const std::string& lowerEmail);
    Character* character(int uid);
    /// True when another character (not `except`) has a nick that reads as this one (nickForms).
    bool nickTaken(const std::string& nick, int except = 0) const;
    /// A character (not `except`) whose nick reads as this one, the one of the lowest uid; null
    /// for none.
    const Character* characterReadingAs(const std::string& nick, int except = 0) const;
    /// The look-ups by e-mail and nick, the guests and their count go through an index (the
    /// accounts by e-mail, the characters by the forms of their nicks, the guests' ids), built at
    /// load and kept: an account handed out for change (or made, restored, removed) is indexed
    /// again at the next look-up, and the accounts of an open change at each one until it ends,
    /// so a look-up costs what the changed accounts cost, not the store. The accounts and
    /// characters the index visited since the store was made, for the tests' count of a request's cost.
    std::size_t indexVisits() const { return m_indexVisits; }

    /// A new random token, stored by digest in the table; returns its text.
    std::string issueAccountCookie(int accountId, double now);
    std::string issueUserCookie(int uid, double now);
    std::string issueResetCode(int accountId, double now);
    /// The account's live reset codes made after `since`.
    std::size_t resetCodesIssuedSince(int accountId, double since, double now) const;
    /// The owner of a live token, or 0.
    int accountOfCookie(const std::string& text, double now);
    int uidOfCookie(const std::string& text, double now);
    /// The account of a live reset code, which ends with this use; 0 for a wrong code. A wrong
    /// code whose tag is a live code's counts as a wrong try against the codes of that code's
    /// account only (kResetCodeTries end them); one that names no live code counts against none.
    int useResetCode(const std::string& text, double now);
    /// Ends every cookie of the account and of its characters.
    void endSessions(int accountId);
    /// Takes the account out with its characters and tokens, and its characters out of the other
    /// characters' friend lists, as part of the open change (its rows go when it commits).
    void removeAccount(int accountId);

    const WalkedMap<int, Character>& characters() const { return m_characters; }
    const WalkedMap<int, Account>& accounts() const { return m_accounts; }
    /// The accounts and characters every walk over them counted, with what the index visited:
    /// what the requests cost in records, for the tests.
    static std::size_t recordsWalked() {
        return WalkedMap<int, Account>::walked() + WalkedMap<int, Character>::walked();
    }
    std::size_t accountCount() const { return m_accounts.size(); }
    /// The accounts without an e-mail (guests), and their ids.
    std::size_t guestAccountCount() const;
    const std::unordered_set<int>& guestIds() const;

private:
    enum TokenKind { kAccountCookie, kUserCookie, kResetCode };
    /// The tokens of one kind by digest, every account's digests, and the reset codes' digests by
    /// tag.
    struct TokenTable {
        std::map<std::string, Token> byDigest;
        std::map<int, std::set<std::string>> byAccount;
        std::unordered_map<std::string, std::string> byTag;
        void put(const std::string& digest, const Token& token);
        std::map<std::string, Token>::iterator erase(std::map<std::string, Token>::iterator it);
    };

    /// An account as it was when first noted in a change (absent: not created yet).
    struct AccountState {
        bool existed = false;
        Account account;
        std::vector<Character> characters;
        std::map<std::string, Token> tokens[3];
        std::vector<std::uint8_t> file;  // its encoded file
    };
    struct Change {
        bool open = false;
        int nextAccount = 0;
        int nextUid = 0;
        std::map<int, AccountState> before;
    };

    core::Amf accountToAmf(int accountId) const;
    AccountState stateOf(int accountId) const;
    void restore(int accountId, const AccountState& state);
    /// The account's row: the account and its tokens.
    core::Amf accountRow(int accountId) const;
    bool importFiles(const std::string& dataDir, double now, std::string& error);
    static void moveAside(const std::string& dataDir);
    bool readAccountRecord(const core::Amf& root, double now, std::string& error);
    /// Drops the expired tokens of the account in the table, then the oldest past `kept`.
    void keepNewest(TokenTable& table, int accountId, double now, std::size_t kept);
    bool readLegacy(const std::string& path, double now, std::string& error);
    void addCharacter(const Character& c);
    int accountOfUid(int uid) const;
    /// Notes the account in the open change before it is handed out for change.
    void touch(int accountId);
    std::string issue(TokenKind kind, int owner, int account, double now, double expires);
    int liveOwner(TokenKind kind, const std::string& text, double now);

    /// The index (see indexVisits): what each indexed account was indexed with, the forms of
    /// each character's nick with the nick they were made of, and the look-ups.
    struct KnownNick {
        std::string nick;
        NickForms forms;
    };
    struct IndexedAccount {
        std::string email;
        std::vector<int> uids;
    };
    /// Brings the index up to date with the stale accounts; the accounts of the open change stay
    /// stale until it ends.
    void syncIndex() const;
    /// The index of every account, made anew (at load).
    void rebuildIndex();
    /// Ends the open change as it stands (committed or undone).
    void endChange();
    void reindex(int accountId) const;
    void indexNick(int uid, const std::string& nick) const;
    void forgetNick(int uid) const;
    mutable std::unordered_set<int> m_stale;
    mutable std::unordered_map<int, IndexedAccount> m_indexed;
    mutable std::unordered_map<std::string, int> m_idByEmail;
    mutable std::unordered_set<int> m_guestIds;
    mutable std::unordered_map<int, KnownNick> m_nickForms;
    mutable std::unordered_map<std::string, std::set<int>> m_uidsByNickForm;
    mutable std::size_t m_indexVisits = 0;
    std::shared_ptr<StateDatabase> m_db;
    int m_nextAccount = 1;
    int m_nextUid = 1001;
    WalkedMap<int, Account> m_accounts;
    WalkedMap<int, Character> m_characters;
    TokenTable m_tokens[3];
    Change m_change;
    int m_newBagSize = 30;
    bool m_newDragon = false;
    int m_newRealMoney = devcontent::kStartRealMoney;
    std::string m_newClanRole;
    std::vector<std::string> m_noClanNicks;
    int m_newStartArea = 0;
    int m_newStartLevel = 1;
    bool m_newBattleMaster = false;
    bool m_newIntroTask = false;
    bool m_newDock = false;
    bool m_newInjured = false;
    std::vector<std::string> m_newKits;
    std::vector<std::string> m_newShareBonuses;
    NewCharacterBonuses m_newBonuses;
};

}  // namespace qm::devserver
