#pragma once
// Process-wide constant name tables: size names, the farm-point state fallback, fighter
// animation labels, command-queue name lists, world-map cell sprites, GUI image paths, atlas
// image names, arena layer names and the tutorial pointer's key frames. Built before main in
// one unit (lists are defined after the lists they join) and never changed.

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

// Size names (sea-fight scene): the order of each known size.
extern const std::map<std::string, int> kSizeOrder;
extern const std::string kSizeEmpty;
extern const std::string kSizeDamp;

/// Whether size name a sorts before b: a known name before every unknown one, known names by
/// their order, two unknown names never before each other.
bool sizeNameBefore(const std::string& a, const std::string& b);

// Farm-point state fallback (location view).
extern const std::map<std::string, std::string> kFarmStateFallback;

/// The state a farm point shows: the first of state, its fallback, the fallback's fallback...
/// that `provides` accepts, looking at most kFarmStateFallback.size() times; when none is
/// accepted, the state reached after the last look-up.
std::string resolveFarmState(const std::string& state,
                             const std::function<bool(const std::string&)>& provides);

// Fighter animation labels (fight engine, arena fighter sprite).
extern const std::string kAnimIdle;
extern const std::string kAnimEnter;
extern const std::string kAnimEscape;
extern const std::string kAnimAttack;
extern const std::string kAnimAttack1;
extern const std::string kAnimAttack2;
extern const std::string kAnimAttack3;
extern const std::string kAnimBlock;
extern const std::string kAnimDodge;
extern const std::string kAnimSpell;
extern const std::string kAnimWound1;
extern const std::string kAnimWound2;
extern const std::string kAnimStun;
extern const std::string kAnimStunLoop;
extern const std::string kAnimReserve;
extern const std::string kAnimReserveLoop;
extern const std::string kAnimBodyRest;
extern const std::string kAnimDie;
extern const std::string kAnimMountDie;

// Names of the command queues a fight command is filed into.
extern const std::list<std::string> kQueuesMain;
extern const std::list<std::string> kQueuesFight;
extern const std::list<std::string> kQueuesSeaFight;
extern const std::list<std::string> kQueuesPair1;
extern const std::list<std::string> kQueuesPair2;
extern const std::list<std::string> kQueuesForemost;
extern const std::list<std::string> kQueuesPairs;         // pair 1 + pair 2
extern const std::list<std::string> kQueuesMainFight;     // main + fight
extern const std::list<std::string> kQueuesMainFightSea;  // main + fight + sea fight
extern const std::list<std::string> kQueuesAll;           // main + fight + sea fight + pairs

// World-map cell sprite frames: each group's members are alternatives.
extern const std::vector<std::string> kCellsPlain;
extern const std::vector<std::string> kCellsBl;
extern const std::vector<std::string> kCellsBr;
extern const std::vector<std::string> kCellsUb;
extern const std::string kCellEmpty;
extern const std::string kCellBridgeH;
extern const std::string kCellBridgeV;
extern const std::string kCellColorRed;
extern const std::string kCellColorBlue;
extern const std::string kCellIconOasis;
extern const std::string kCellIconChest;
extern const std::string kCellIconElite;
extern const std::string kCellIconLadderUp;

// GUI image paths.
extern const std::string kChatGearNormalImage;
extern const std::string kChatGearPressedImage;
extern const std::string kUserInfoPlusImage;
extern const std::string kUserInfoBigPlusImage;

// Frame atlas image of a video sprite's folder: the PVR one unless the sprite uses PNG atlases.
extern const std::string kAtlasImagePvr;
extern const std::string kAtlasImagePng;

// Arena layer names.
extern const std::string kLayerNearObjects;
extern const std::string kLayerDistantObjects;

// Key frames of the tutorial pointer's flight: dx, dy are fractions of the way from the block's
// centre to the target; opacity is 0..1.
struct TutorialFlightFrame {
    float dx;
    float dy;
    float scale;
    float opacity;
};
constexpr std::size_t kTutorialFlightFrameCount = 119;
extern const std::vector<TutorialFlightFrame> kTutorialFlightFrames;

/// The frame shown at a running phase: the phase truncated, modulo the frame count (0 for a
/// negative or non-finite phase).
std::size_t tutorialFlightFrameIndex(double phase);
