#pragma once
// The command line of quillmoor-devserver.

#include <string>
#include <utility>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/WorldFacts.h"

namespace qm::devserver {

struct Options {
    int httpsPort = 0;  // 0: a free port
    int tcpPort = 0;
    std::string dataDir;     // accounts and state
    // The folder of the log "devserver.log" (--log_dir; empty: the data folder), and the size at
    // which the log moves aside (--log_bytes).
    std::string logDir;
    long long logBytes = 8 * 1024 * 1024;
    std::string contentDir;  // the generated content
    bool contentGiven = false;
    std::string lang = "ru";
    double pollHold = 20;  // seconds an HTTP stream poll is held without frames
    std::string shardCode = "local";  // the code of the one shard in the directory
    std::vector<std::string> holds;   // static paths held until releaseHolds
    // The game "enter" reply of a guest character (an account without e-mail) says its trial time
    // is over ("guestExceeded").
    bool guestExceeded = false;
    int bagSize = 30;  // the "bagSize" attribute of new characters
    // Seconds a finished fight's results wait before they are sent.
    double resultsDelay = devcontent::kFightResultsDelaySeconds;
    // The double's timers last this many times shorter (--clock_scale=N, for tests; 1: their
    // whole durations).
    int clockScale = 1;
    // The client plays battles back this many times faster than real time (--playback_scale=N,
    // for tests whose client does; 1: in real time): the sea battle's model of the playback is
    // that much shorter.
    int playbackScale = 1;
    // The nicks of the characters that are staff (moderators) on this run; none by default.
    std::vector<std::string> moderators;
    // The staff rights of this run (--access=NICK:FLAG[,FLAG...]): nick and flag pairs.
    std::vector<std::pair<std::string, std::string>> access;
    // The nicks of the mentors on this run (--mentor=NICK, repeatable; the first leads); none by default.
    std::vector<std::string> mentors;
    // The support endpoint answers this status without storing (--support_status=CODE; 0: off).
    int supportStatus = 0;
    // The guest and player accounts, and the characters of all of them, the data folder keeps at
    // most (--max_guests, --max_accounts, --max_characters).
    int maxGuests = 500;
    int maxAccounts = 86400;
    int maxCharacters = 20000;
    // Characters created on this run get the starting dragon (--dragon), and this real money.
    bool dragon = false;
    int realMoney = devcontent::kStartRealMoney;
    // The clan role ("leader", "officer" or "member") of characters created on this run; empty: not in the clan.
    std::string clanRole;
    // The share bonuses characters created on this run have pending ("killedBots", "killedUsers"),
    // each once (--bonus=CODE, repeatable).
    std::vector<std::string> bonuses;
    // A character's first entry brings the generated welcome message (--welcome_notice).
    bool welcomeNotice = false;
    // The extra bag sets (devcontent::kKitSets names) characters created on this run get (--kit=SET).
    std::vector<std::string> kits;
    // The events pad's running events, the fair and the hunt, are sent at entry (--events).
    bool events = false;
    // The double's clan has a war declared ("declared") or running ("started"); empty: no war.
    std::string clanWar;
    // The nicks of the characters who fight for the war's enemy clan (--war_enemy=NICK,
    // repeatable); they join no clan when created.
    std::vector<std::string> warEnemies;
    // The own clan starts in an alliance ("member") or with an alliance request ("invited");
    // empty: neither (--clan_alliance).
    std::string clanAlliance;
    // New characters see the generated client tutorials (--tutorials); without it a character's
    // first entry stores every one of them as done.
    bool tutorials = false;
    // How long a clan leader vote runs, seconds (--vote_duration); 0: the "clanSettings" value.
    double voteDuration = 0;
    // The location characters created on this run start in (--start_area=ID, a generated
    // location); 0: the facts' start location.
    int startArea = 0;
    // The level characters created on this run start at (--start_level=N, 1 to 10).
    int startLevel = 1;
    // The player's crew role in a sea battle (--sea_role=gunner|captain|defender|engineer).
    std::string seaRole = "gunner";
    // How long after the leader asks a clan is dissolved, seconds (--clan_dissolve_seconds); 0:
    // the clan facts' day.
    double clanDissolveSeconds = 0;
    // Characters created on this run hold the duel's battle-master task (--battle_master).
    bool battleMaster = false;
    // New characters own a dock of four ships (--dock).
    bool dock = false;
    // The seconds after a sowing that the raider attacks the point (--farm_attack=SECONDS); 0:
    // no attacks.
    double farmAttackSeconds = 0;
    // Two ships are in sight of a dock's character after every entry (--sea_sighting).
    bool seaSighting = false;
    // The drop mode (2 the leader, 3 a vote) a party gets with its loot when its second member
    // joins (--party_loot=MODE); 0: parties get no loot.
    int partyLoot = 0;
    // The stand-in payment pages credit the test payment (--payments).
    bool payments = false;
    // Every gathering brings experience, "farmExp" and its results window (--gather_results).
    bool gatherResults = false;
    // The bonuses characters created on this run start with: the daily gift due (--daily_bonus),
    // the money bonus {percent, seconds from creation, limit (-1: none)} (--money_bonus=P,S[,L]),
    // the online chest due that many seconds after creation (--online_bonus=S; 0: none) and the
    // NPC action running that many seconds after the first entry (--npc_action=S; 0: none).
    bool dailyBonus = false;
    int moneyBonusPercent = 0;
    int moneyBonusSeconds = 0;
    int moneyBonusLimit = -1;
    int onlineBonusSeconds = 0;
    int npcActionSeconds = 0;
    // New characters carry the bear's injury and wear the healer's kit (--injured).
    bool injured = false;
    // A level-1 character whose experience reaches N rises to level 2 and rank 2 with the level's
    // money award (--level_up_exp=N; 0: levels do not change).
    int levelUpExp = 0;
    // The dice table's faces follow this seed (--seed=N); -1: the clock seeds them.
    long diceSeed = -1;
};

/// Reads "--name=value" options. False with a message for an unknown option or a bad value.
/// Folders not given get their defaults: $XDG_DATA_HOME/quillmoor-devserver (else
/// ~/.local/share/quillmoor-devserver) and devserver/content beside the executable.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

/// The usage text.
const char* usage();

}  // namespace qm::devserver
