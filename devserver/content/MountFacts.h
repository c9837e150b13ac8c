#pragma once
// Facts of the mounts that the generator writes and the double hands out: the three mount
// templates, the items that saddle them, the mount equipment slots and the worn mount item.
// A new character owns the first two mounts and rides the first.

#include <string>

namespace qm::devcontent {

struct MountFact {
    int id;
    const char* title;
    int quality;
    int saddleItemTplId;  // the item whose buff saddles the mount ("mountId" of its template)
    double strength;      // "skills" "Сила"
    double defence;       // "skills" "Защита"
    const char* description;
};
inline constexpr MountFact kMounts[] = {
    {9101, "Гнедой конь", 2, 9201, 4, 2, "Выносливый конь.<br><b>Не боится дорог.</b>"},
    {9102, "Белый волк", 5, 9202, 9, 5, "Волк северных лесов.<br><b>Быстр и свиреп.</b>"},
    {9103, "Огненный ящер", 5, 9203, 8, 6, "Ящер из кратеров.<br><b>Горяч на ощупь.</b>"},
};
/// A new character's mounts (the "mounts" array) and the saddled one.
inline constexpr int kStartMountIds[] = {9101, 9102};
constexpr int kStartSaddledMountId = 9101;
/// The saddle buff's id (beside the starting buff).
constexpr int kStartSaddleBuffId = 502;

/// "enum" "mountSlotMask": the six mount equipment slots; their "slots" rows carry the mask
/// as "mountMask".
struct MountSlotFact {
    const char* name;
    int mask;
    int slotId;
    const char* title;
};
inline constexpr MountSlotFact kMountSlots[] = {
    {"bag", 1, 9301, "Сумка животного"},   {"saddle", 2, 9302, "Седло"},  {"weapon", 4, 9303, "Оружие животного"},
    {"seal", 8, 9304, "Печать животного"}, {"collar", 16, 9305, "Ошейник"}, {"bridle", 32, 9306, "Уздечка"},
};
/// The saddle worn on the first mount: an item of the "saddle" slot with "skills".
constexpr int kMountSaddleItemTplId = 9211;
constexpr double kMountSaddleStrength = 3;

/// The auction's generated sellers (index in kAuctionSellers) that own mounts, the first of
/// which is ridden when `saddled`.
struct SellerMountFact {
    int seller;
    int mountIds[2];
    bool saddled;
};
inline constexpr SellerMountFact kSellerMounts[] = {{0, {9103, 9101}, true}, {2, {9102, 9103}, false}};

inline const MountFact* findMount(int id) {
    for (const MountFact& m : kMounts)
        if (m.id == id) return &m;
    return nullptr;
}
/// The served picture and the bodies (male and female) of a mount.
inline std::string mountPicturePath(int id) { return "images/mounts/" + std::to_string(id) + ".png"; }
inline std::string mountBodyPath(int id, bool male) {
    return "bodies/mounts/" + std::to_string(id) + (male ? "_male" : "_female") + ".tar";
}

}  // namespace qm::devcontent
