#pragma once
// The fights in progress that the double lists on its locations ("fightList"). The generator
// writes the client tables they name ("fightIcons", "assaults", the bot templates) from the same
// facts; the double builds its answers from them alone.

namespace qm::devcontent {

/// One member of a listed fight: a generated bot (botTplId not 0) or a made-up player.
struct AreaFightMember {
    int id;
    int botTplId;
    const char* nick;
    int level;
    int team;
};

/// One listed fight; "started" is this many seconds before the double started.
struct AreaFightFact {
    const char* id;
    const char* title;
    int areaId;
    double secondsBeforeStart;
    bool pvp;
    bool epic;
    bool closed;
    bool deathmatch;
    int assaultId;
    int iconId;
    const AreaFightMember* members;
    int memberCount;
};

constexpr int kFightIconId = 1;
constexpr const char* kFightIconPath = "static/data/gui/icons/area_fights/bigPvpIcon.png";
constexpr int kAssaultId = 1;
/// The item of the generated assault: the potion template.
constexpr int kAssaultItemTpl = 10;
/// The generated bot templates the fights' monsters use.
constexpr int kFightBotTplWolf = 1;
constexpr int kFightBotTplBear = 2;
/// The second location of the world, whose fights go as an AMF array.
constexpr int kSecondFightAreaId = 2;

inline constexpr AreaFightMember kBotFightMembers[] = {
    {1, kFightBotTplWolf, "", 3, 1}, {2, kFightBotTplWolf, "", 5, 1}, {3, kFightBotTplBear, "", 7, 1},
    {4, kFightBotTplBear, "", 4, 1}, {5, kFightBotTplWolf, "", 6, 1}, {6, 0, "Ратибор", 6, 2},
};
inline constexpr AreaFightMember kPlayerFightMembers[] = {
    {1, 0, "Светозар", 12, 1},
    {2, 0, "Милорада", 11, 2},
};
inline constexpr AreaFightMember kClosedFightMembers[] = {
    {1, 0, "Всеволод", 9, 1},
    {2, kFightBotTplBear, "", 10, 2},
};
inline constexpr AreaFightMember kAssaultFightMembers[] = {
    {1, 0, "Ярослава", 8, 1},
    {2, kFightBotTplWolf, "", 8, 2},
};
inline constexpr AreaFightMember kSecondAreaMembers[] = {
    {1, 0, "Добрыня", 15, 1},
    {2, kFightBotTplBear, "", 14, 2},
};

/// The first location's fights go under the keys "2" and "10" (an AMF object); the second's as
/// an AMF array.
inline constexpr AreaFightFact kAreaFights[] = {
    {"2", "Охота на волков", 1, 600.0, false, false, false, false, 0, 0, kBotFightMembers, 6},
    {"10", "Поединок у моста", 1, 120.0, true, true, false, false, 0, 0, kPlayerFightMembers, 2},
    {"11", "Бой насмерть", 1, 3725.0, false, false, true, true, 0, 0, kClosedFightMembers, 2},
    {"12", "Штурм логова", 1, 45.0, false, false, false, false, kAssaultId, kFightIconId,
     kAssaultFightMembers, 2},
    {"20", "Засада в роще", kSecondFightAreaId, 300.0, false, false, false, false, 0, 0, kSecondAreaMembers,
     2},
};

}  // namespace qm::devcontent
