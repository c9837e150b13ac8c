#pragma once
// The fighter bodies of the generated world: one skeleton file per gender for weapon type 0
// (served from the content folder, named by the "skeletons" rows) and the two default bodies
// (installation files). A figure stands on the origin: the body part is a person's silhouette
// from the neck to the feet (arms and legs), 32 x 96 pixels with its top-left corner at (-16, 96),
// the face a round head 24 x 24 at (-12, 120) and the head part, which a hair or head look
// dresses, over the face. The skeleton's own skin dresses the face, the default body's part file
// the body. The beasts of the fight location fight in bodies of their own shape (a wolf, a bear).

#include <string>
#include <vector>

#include "devserver/content/AppearanceFacts.h"
#include "devserver/content/AtlasFrames.h"
#include "devserver/content/PortraitArt.h"

namespace qm::devcontent {

/// "gender" values of the generated world.
constexpr int kMale = 1;
constexpr int kFemale = 2;
/// "partMask" bits and their part names.
constexpr int kPartBody = 1;
constexpr int kPartHead = 2;
/// "slotMask" values (the "mask" of the "slots" rows): the right hand is the first weapon slot.
constexpr int kSlotBody = 1;
constexpr int kSlotHand = 2;
constexpr int kSlotHead = 8;

/// The skeleton file of the gender (a path of the content folder).
const char* skeletonFilePath(int gender);
/// The default body of the gender (a path under the resource root).
const char* defaultBodyPath(int gender);

/// The body part's frame (the default bodies' and the body items').
constexpr int kBodyWidth = 32;
constexpr int kBodyHeight = 96;
/// Colours: the skin of the head, and the default body of each gender.
constexpr AtlasColour kSkinColour = {230, 190, 150};
constexpr AtlasColour kMaleBodyColour = {200, 40, 40};
constexpr AtlasColour kFemaleBodyColour = {40, 160, 60};

/// One fight action of the bodies: its name, its step count and the frame flags of some steps
/// (0x02 the attack's contact, 0x08 the centre point, 0x80 a block's or dodge's own contact).
struct FighterActionFacts {
    const char* name;
    int steps;
    int flagStep;
    unsigned char flags;
    int secondFlagStep;
    unsigned char secondFlags;
};
/// The actions of every generated body, in id order: "enter" 16 steps, "idle" 12, "attack_1" 14
/// (contact on step 8, centre point on step 5), "wound_1" and "wound_2" 10, "block" 10 (own
/// contact on step 4), "dodge" 10 (on step 3), "stun", "stun_loop", "reserve", "reserve_loop" 8,
/// "escape" 12, "die" 14, "body_rest" 1, "mount_die" 10, and "userinfo" 12 (the pose the character
/// window plays on the paper doll).
const std::vector<FighterActionFacts>& fighterActions();

/// The files' bytes: a skeleton file ("actions.baf" with the fight actions, "skin.pvr.ccz",
/// "skin.pvr.plist") and a default body ("atlas.pvr.ccz", "atlas.pvr.plist").
std::string skeletonFile(int gender);
std::string defaultBodyFile(int gender);

/// The placeholder bodies (installation files): "static/data/arena/ghost_" + name + ".tar" for
/// "man", "woman", "man_mount" and "dragonform"; named bodies ("actions.baf" with the fight
/// actions and their own skin) in grey.
inline const char* const kGhostNames[] = {"man", "woman", "man_mount", "dragonform"};
std::string ghostBodyPath(const std::string& name);
/// A dragon's body: the fight actions over one body part, a dragon's silhouette in the colour
/// (a served file).
constexpr int kDragonBodyWidth = 80;
constexpr int kDragonBodyHeight = 64;
std::string dragonBodyFile(const AtlasColour& colour);
std::string ghostBodyFile();
/// A beast's body (a served file named by its bot movie, "fighters/beast_" + name + ".tar"): the
/// fight actions over one body part, the beast's silhouette in the colour, standing on the origin
/// in its box (centred across, drawn upwards), facing right.
std::string beastBodyPath(const std::string& movieName);
struct BeastBodyBox {
    int width, height;
};
BeastBodyBox beastBodyBox(FigureKind figure);
std::string beastBodyFile(FigureKind figure, const AtlasColour& colour);
constexpr AtlasColour kGhostBodyColour = {150, 150, 150};
constexpr AtlasColour kGhostHeadColour = {190, 190, 190};

/// The effect videos of the fight scene (installation files): eight frames of 32 x 32 each.
inline const char* const kEffectVideoPaths[] = {"static/data/arena/magic_shield_flv.tar",
                                                "static/data/arena/reflect_spell_green_flv.tar"};
constexpr int kEffectVideoFrames = 8;
/// A frame archive ("atlas.pvr.ccz", "atlas.plist") of frames "<stem>0001.png" ... of the path.
std::string effectVideoFile(const std::string& path);

/// The named fight sounds: "title" (the name the scene asks for), "label" (the body label it
/// belongs to); each served as "sounds/fight/" + title + ".ogg" (the project's test tone).
struct FightSoundFacts {
    const char* title;
    const char* label;
};
inline constexpr FightSoundFacts kFightSounds[] = {
    {"enter", "enter"},
    {"escape", "escape"},
    {"dodge", "dodge"},
    {"attack_voice_1_male", "attack_1"},
    {"attack_voice_2_male", "attack_1"},
    {"attack_voice_3_male", "attack_1"},
    {"attack_voice_1_female", "attack_1"},
    {"attack_voice_2_female", "attack_1"},
    {"attack_voice_3_female", "attack_1"},
    {"attack_swing_body", "attack_1"},
    {"wound_1_male", "wound_1"},
    {"wound_2_male", "wound_1"},
    {"wound_3_male", "wound_1"},
    {"wound_1_female", "wound_1"},
    {"wound_2_female", "wound_1"},
    {"wound_3_female", "wound_1"},
    {"attack_contact_derm_vs_body", "wound_1"},
    {"block_body_vs_body", "block"},
    {"die_male", "die"},
    {"die_female", "die"},
    // The fight screen's start sound and its default music (last, so the ids before stay).
    {"battle_bg", "battle_bg"},
    {"start_fight", "start_fight"},
    // The sea battle's shot, hit, miss and shield sounds (after the fight's, so their ids stay).
    {"seafight_shot", "seafight"},
    {"seafight_hit", "seafight"},
    {"seafight_miss", "seafight"},
    {"seafight_shield", "seafight"},
};
std::string fightSoundPath(const std::string& title);
/// The one sound pack: its id, and the ids ("fightSoundsMobile" rows count from 1 in list order)
/// of its three sounds.
constexpr int kFightSoundPackId = 1;
inline constexpr int kFightSoundPackSounds[] = {1, 10, 19};

/// The image numbers of a look's head frames: the figure's head part shows "<stem>_head_01.png"
/// (over the face), the avatar cuts its head render out of "<stem>_head_02.png".
constexpr int kLookFigureImage = 1;
constexpr int kLookHeadImage = 2;
/// The "weapon1" part's frame (a sword's silhouette, point up) and its place in the skeleton: a
/// worn item's frame is centred on its record (y up from the feet), so that the grip lies over the
/// right hand at the end of the body's arm (the body's frame has its top left at (-16, 96)).
constexpr int kWeaponWidth = 12;
constexpr int kWeaponHeight = 56;
constexpr float kWeaponPartX = 14.f;
constexpr float kWeaponPartY = 72.f;
/// A worn item's part file ("packMobile" of its template; "atlas.pvr.ccz", "atlas.pvr.plist"): one
/// frame "<file stem>_<part>_00.png" in the colour: the body's silhouette for "body", the sword's
/// for "weapon1" (its right half in weaponShade of the colour).
std::string itemPackFile(const std::string& packPath, const std::string& partName, const AtlasColour& colour);
/// The shadowed half of a sword in the colour.
AtlasColour weaponShade(const AtlasColour& colour);
/// The generated templates' part files (ids 1 to kGeneratedItemTpls; the large world's repeats of
/// them name the same files): the one-hand swords dress "weapon1" and the body armour "body", each
/// in a colour of its own, served as "files/items/<id>_pack.tar"; the other templates have none
/// (the path is empty).
struct ItemPackFacts {
    std::string path;
    const char* part;
    AtlasColour colour;
};
ItemPackFacts itemPack(int itemTplId);

/// A look's archive ("./atlas.pvr.ccz" and "./atlas.pvr.plist") with two frames: the avatar's
/// "<archive base name>_head_02.png", the look drawn over the portrait's head (headFrameArt), and
/// the figure's "<archive base name>_head_01.png", a band over the face's top (hair 24 x 12, the
/// helmet 24 x 7 over it).
std::string lookArchiveFile(const std::string& archivePath, HeadLook look);
/// What the generated look draws over the head: the start hair short, "Коса" a braid, "Ирокез" a
/// mohawk; the start helmet of leather, "Шлем стража" a guard's.
HeadLook headLookOf(const LookFacts& look);

}  // namespace qm::devcontent
