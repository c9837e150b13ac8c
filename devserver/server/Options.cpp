/*
 * Turns command line arguments into an Options value, or into one error text at the first argument
 * it cannot accept. Bare switches are matched first as whole arguments, then name=value pairs go
 * through a chain of branches that check a value before storing it. Once the arguments are read,
 * the ports are compared and the data and content folders get defaults if they are still empty.
 * Those last steps depend on the finished result, so the order of the arguments does not matter to
 * them.
 */
#include "devserver/server/Options.h"

#include "devserver/server/Clock.h"

#include <algorithm>
#include <cstdlib>
#include <limits.h>
#include <unistd.h>

namespace qm::devserver {

// The adjacent literals form a single string with static lifetime, so the caller has nothing to
// free. A "..." after an option marks one that may be given several times.
const char* usage() {
    return "usage: quillmoor-devserver [--https_port=N] [--tcp_port=N] [--data=DIR] [--log_dir=DIR] [--log_bytes=N] [--content=DIR] "
           "[--lang=CODE] [--poll_hold=S] [--shard_code=CODE] [--hold=PATH]... [--guest_exceeded] "
           "[--bag_size=N] [--results_delay=S] [--moderator=NICK]... [--access=NICK:FLAG[,FLAG]...]... [--dragon] [--clan_role=leader|officer|member] "
           "[--real_money=N] [--bonus=killedBots|killedUsers]... "
           "[--welcome_notice] [--kit=SET]... [--events] [--clan_war=declared|started] [--war_enemy=NICK]... [--tutorials] "
           "[--vote_duration=S] "
           "[--start_area=ID] "
           "[--start_level=N] [--sea_role=gunner|captain|defender|engineer] [--clan_dissolve_seconds=S] "
           "[--battle_master] "
           "[--dock] [--clan_alliance=member|invited] [--farm_attack=SECONDS] [--sea_sighting] "
           "[--party_loot=2|3] "
           "[--payments] "
           "[--gather_results] "
           "[--daily_bonus] [--money_bonus=PERCENT,SECONDS[,LIMIT]] [--online_bonus=SECONDS] [--npc_action=SECONDS] "
           "[--injured] "
           "[--level_up_exp=N] "
           "[--seed=N] [--clock_scale=N] [--playback_scale=N] "
           "[--mentor=NICK]... [--support_status=CODE] [--max_guests=N] [--max_accounts=N] [--max_characters=N]";
}

namespace {

// Reads plain decimal digits only: "-1", "+5", " 5" and an empty text fail, while "0080" gives 80.
// The limit of nine characters keeps the sum at 999999999 or less, which fits even a 32-bit long.
// `out` is written only on success, so a caller's preset value survives a failure.
bool parseInt(const std::string& text, long low, long high, long& out) {
    if (text.empty() || text.size() > 9) return false;
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) return false;
    out = v;
    return true;
}

// The folder that holds the running program, found through Linux's /proc; "." if the link cannot
// be read. For a program directly under the root the result is empty, which still works as a
// prefix: "" plus "/devserver/content" is an absolute path.
std::string executableFolder() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    // readlink() writes no terminating zero, so the string is built from the returned length.
    std::string path(buf, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

// Works through the arguments in order and stops at the first bad one. `options` is changed as it
// goes, so after false it may hold the values of earlier arguments. For an option with a single
// value the last one given wins; list options append.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    for (const std::string& arg : args) {
        // Only the first '=' separates, so a value may contain more of them: "--data=/a=b" gives
        // the value "/a=b".
        const std::size_t eq = arg.find('=');
        // Without '=' `eq` is npos and the name becomes the whole argument.
        const std::string name = arg.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : arg.substr(eq + 1);
        // Sets the error and returns false, so that a branch can report and leave with one `return
        // bad();`.
        auto bad = [&] {
            error = "bad value for " + name + ": \"" + value + "\"";
            return false;
        };
        // Switches are compared with the whole argument, so they take no value: "--events=1"
        // matches none of them and ends as an unknown option at the bottom of the chain.
        if (arg == "--guest_exceeded") {
            options.guestExceeded = true;
            continue;
        }
        if (arg == "--welcome_notice") {
            options.welcomeNotice = true;
            continue;
        }
        if (arg == "--events") {
            options.events = true;
            continue;
        }
        if (arg == "--payments") {
            options.payments = true;
            continue;
        }
        if (arg == "--sea_sighting") {
            options.seaSighting = true;
            continue;
        }
        if (arg == "--injured") {
            options.injured = true;
            continue;
        }
        if (arg == "--gather_results") {
            options.gatherResults = true;
            continue;
        }
        if (arg == "--dock") {
            options.dock = true;
            continue;
        }
        if (arg == "--battle_master") {
            options.battleMaster = true;
            continue;
        }
        if (arg == "--tutorials") {
            options.tutorials = true;
            continue;
        }
        if (arg == "--daily_bonus") {
            options.dailyBonus = true;
            continue;
        }
        if (arg == "--dragon") {
            options.dragon = true;
            continue;
        }
        // What is left here without '=' is refused, including an option that needs a value:
        // "--seed" alone is reported as unknown, not as a bad value.
        if (eq == std::string::npos) {
            error = "unknown option: " + arg;
            return false;
        }
        long v = 0;
        if (name == "--https_port") {
            // 0 is accepted as a port, and the check for equal ports after the loop leaves it out.
            if (!parseInt(value, 0, 65535, v)) return bad();
            options.httpsPort = static_cast<int>(v);
        } else if (name == "--tcp_port") {
            if (!parseInt(value, 0, 65535, v)) return bad();
            options.tcpPort = static_cast<int>(v);
        } else if (name == "--data") {
            if (value.empty()) return bad();
            options.dataDir = value;
        } else if (name == "--log_dir") {
            if (value.empty()) return bad();
            options.logDir = value;
        } else if (name == "--log_bytes") {
            if (!parseInt(value, 4096, 999999999, v)) return bad();
            options.logBytes = v;
        } else if (name == "--content") {
            if (value.empty()) return bad();
            options.contentDir = value;
            // Records that the folder was named on the command line. The default filled in at the
            // end leaves this flag alone, so the two cases can be told apart.
            options.contentGiven = true;
        } else if (name == "--lang") {
            if (value != "en" && value != "de" && value != "ru" && value != "ja" && value != "ko")
                return bad();
            options.lang = value;
        } else if (name == "--poll_hold") {
            if (!parseInt(value, 0, 3600, v)) return bad();
            options.pollHold = static_cast<double>(v);
        } else if (name == "--hold") {
            // Leading slashes are dropped, so "/a/b" and "a/b" are held as the same path. A value
            // of slashes alone ends up empty and is refused.
            std::string path = value;
            while (!path.empty() && path[0] == '/') path.erase(0, 1);
            if (path.empty()) return bad();
            options.holds.push_back(path);
        } else if (name == "--bag_size") {
            if (!parseInt(value, 1, 100000, v)) return bad();
            options.bagSize = static_cast<int>(v);
        } else if (name == "--clan_war") {
            if (value != "declared" && value != "started") return bad();
            options.clanWar = value;
        } else if (name == "--clan_alliance") {
            if (value != "member" && value != "invited") return bad();
            options.clanAlliance = value;
        } else if (name == "--clan_role") {
            if (value != "leader" && value != "officer" && value != "member") return bad();
            options.clanRole = value;
        } else if (name == "--vote_duration") {
            // The upper limit is thirty days in seconds, 2592000; the same limit returns for
            // several durations below.
            if (!parseInt(value, 1, 30 * 86400, v)) return bad();
            options.voteDuration = static_cast<double>(v);
        } else if (name == "--sea_role") {
            if (value != "gunner" && value != "captain" && value != "defender" && value != "engineer") return bad();
            options.seaRole = value;
        } else if (name == "--seed") {
            if (!parseInt(value, 0, 999999999, v)) return bad();
            options.diceSeed = v;
        } else if (name == "--farm_attack") {
            if (!parseInt(value, 1, 86400, v)) return bad();
            options.farmAttackSeconds = static_cast<double>(v);
        } else if (name == "--clan_dissolve_seconds") {
            if (!parseInt(value, 1, 30 * 86400, v)) return bad();
            options.clanDissolveSeconds = static_cast<double>(v);
        } else if (name == "--start_area") {
            // The upper limit comes from the content constants, so it follows the generated areas
            // without a change here.
            if (!parseInt(value, 1, devcontent::kLastGeneratedAreaId, v)) return bad();
            options.startArea = static_cast<int>(v);
        } else if (name == "--start_level") {
            if (!parseInt(value, 1, 10, v)) return bad();
            options.startLevel = static_cast<int>(v);
        } else if (name == "--real_money") {
            if (!parseInt(value, 0, 1000000, v)) return bad();
            options.realMoney = static_cast<int>(v);
        } else if (name == "--results_delay") {
            if (!parseInt(value, 0, 600, v)) return bad();
            options.resultsDelay = static_cast<double>(v);
        } else if (name == "--clock_scale" || name == "--playback_scale") {
            // Both scales share one check and one message, which names the allowed range instead
            // of using bad(). The conditional below then picks the member to assign.
            if (!parseInt(value, 1, Clock::kMaxScale, v)) {
                error = "bad value for " + name + ": \"" + value + "\" (a whole number from 1 to " +
                        std::to_string(Clock::kMaxScale) + ")";
                return false;
            }
            (name == "--clock_scale" ? options.clockScale : options.playbackScale) = static_cast<int>(v);
        } else if (name == "--bonus") {
            if (value != "killedBots" && value != "killedUsers") return bad();
            // A repeated bonus is an error, unlike repeated nicks, kits or holds, which are simply
            // appended again.
            if (std::find(options.bonuses.begin(), options.bonuses.end(), value) != options.bonuses.end()) {
                error = "bad value for " + name + ": \"" + value + "\" is named twice";
                return false;
            }
            options.bonuses.push_back(value);
        } else if (name == "--moderator") {
            // A nick as characters carry it: 1 to 32 bytes, no control characters.
            if (value.empty() || value.size() > 32) return bad();
            // The bytes must be read as unsigned: where char is signed, the bytes of a non-ASCII
            // UTF-8 letter would be negative, fall below 0x20 and get the nick refused.
            for (unsigned char c : value)
                if (c < 0x20 || c == 0x7F) return bad();
            options.moderators.push_back(value);
        } else if (name == "--war_enemy") {
            // A nick as characters carry it: 1 to 32 bytes, no control characters.
            if (value.empty() || value.size() > 32) return bad();
            for (unsigned char c : value)
                if (c < 0x20 || c == 0x7F) return bad();
            options.warEnemies.push_back(value);
        } else if (name == "--mentor") {
            // A nick as characters carry it: 1 to 32 bytes, no control characters.
            if (value.empty() || value.size() > 32) return bad();
            for (unsigned char c : value)
                if (c < 0x20 || c == 0x7F) return bad();
            options.mentors.push_back(value);
        } else if (name == "--max_guests" || name == "--max_accounts" || name == "--max_characters") {
            // The three limits share one range starting at 1, so none of them can be set to zero.
            if (!parseInt(value, 1, 1000000, v)) return bad();
            (name == "--max_guests"     ? options.maxGuests
             : name == "--max_accounts" ? options.maxAccounts
                                        : options.maxCharacters) = static_cast<int>(v);
        } else if (name == "--support_status") {
            long code = 0;
            if (!parseInt(value, 100, 599, code)) return bad();
            options.supportStatus = static_cast<int>(code);
        } else if (name == "--access") {
            // NICK:FLAG[,FLAG...], the flags among the four staff rights.
            const auto colon = value.rfind(':');
            // The last colon separates, so a nick may contain colons itself: "a:b:guard" gives the
            // nick "a:b". The colon's position equals the nick's length in bytes, which is why 0
            // means an empty nick and more than 32 one that is too long.
            if (colon == std::string::npos || colon == 0 || colon > 32) return bad();
            const std::string nick = value.substr(0, colon);
            for (unsigned char c : nick)
                if (c < 0x20 || c == 0x7F) return bad();
            std::string rest = value.substr(colon + 1);
            std::vector<std::string> flags;
            // Splits at commas and keeps empty pieces. "guard," gives "guard" and "", and the
            // empty one then fails the flag check, as does a value that ends right after the
            // colon.
            for (std::size_t start = 0;;) {
                const auto comma = rest.find(',', start);
                flags.push_back(rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            for (const auto& flag : flags) {
                if (flag != "gameModerator" && flag != "gameSuperModerator" && flag != "guard" && flag != "superGuard")
                    return bad();
                // One entry is stored per flag, so "Al:guard,superGuard" adds two pairs with the
                // same nick.
                options.access.emplace_back(nick, flag);
            }
        } else if (name == "--kit") {
            // The name must be a set that the content knows; an unknown one stops the start here.
            if (!devcontent::kitSet(value)) return bad();
            options.kits.push_back(value);
        } else if (name == "--party_loot") {
            if (value != "2" && value != "3") return bad();
            options.partyLoot = value == "2" ? 2 : 3;
        } else if (name == "--money_bonus") {
            // PERCENT,SECONDS[,LIMIT]
            std::vector<std::string> parts;
            for (std::size_t start = 0;;) {
                const auto comma = value.find(',', start);
                parts.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            // A limit left out stays -1, distinct from a given 0: "50,3600" stores 50, 3600 and
            // -1, while "50,3600,0" stores 0 as the limit.
            long percent = 0, seconds = 0, limit = -1;
            // The count is tested first, because the later conditions index into `parts`. The
            // members are assigned only after all the pieces have passed.
            if (parts.size() < 2 || parts.size() > 3 || !parseInt(parts[0], 1, 1000, percent) ||
                !parseInt(parts[1], 1, 30 * 86400, seconds) ||
                (parts.size() == 3 && !parseInt(parts[2], 0, 100000000, limit)))
                return bad();
            options.moneyBonusPercent = static_cast<int>(percent);
            options.moneyBonusSeconds = static_cast<int>(seconds);
            options.moneyBonusLimit = static_cast<int>(limit);
        } else if (name == "--online_bonus") {
            if (!parseInt(value, 1, 30 * 86400, v)) return bad();
            options.onlineBonusSeconds = static_cast<int>(v);
        } else if (name == "--npc_action") {
            if (!parseInt(value, 1, 30 * 86400, v)) return bad();
            options.npcActionSeconds = static_cast<int>(v);
        } else if (name == "--level_up_exp") {
            if (!parseInt(value, 1, 1000000000, v)) return bad();
            options.levelUpExp = static_cast<int>(v);
        } else if (name == "--shard_code") {
            if (value.empty()) return bad();
            for (char c : value) {
                // Explicit ASCII ranges keep the result independent of the locale, which isalnum()
                // would follow.
                const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '_' || c == '-';
                if (!ok) return bad();
            }
            options.shardCode = value;
        } else {
            error = "unknown option: " + name;
            return false;
        }
    }
    // Compared after the loop, so that a port given on the command line is also checked against
    // the other's preset value. Two zeros are not a clash.
    if (options.httpsPort != 0 && options.httpsPort == options.tcpPort) {
        error = "--https_port and --tcp_port name the same port";
        return false;
    }
    // Only used when no folder has been set. An XDG_DATA_HOME that is not an absolute path is
    // passed over in favour of HOME: with HOME=/home/u the folder is
    // /home/u/.local/share/quillmoor-devserver. If neither variable serves, parsing fails rather
    // than picking some other place.
    if (options.dataDir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg == '/')
            options.dataDir = std::string(xdg) + "/quillmoor-devserver";
        else if (home && *home)
            options.dataDir = std::string(home) + "/.local/share/quillmoor-devserver";
        else {
            error = "no data folder: set --data, XDG_DATA_HOME or HOME";
            return false;
        }
    }
    // The default lies beside the program, not in the working directory, so it is found wherever
    // the program is started from, as long as its own path can be read.
    if (options.contentDir.empty()) options.contentDir = executableFolder() + "/devserver/content";
    return true;
}

}  // namespace qm::devserver
