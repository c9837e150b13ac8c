/*
 * Defines constant name tables together with the small functions that read them: ordering size
 * names, walking farm states down to one that can be shown, and turning a running phase into a
 * tutorial frame number. The tables are plain globals filled during start-up, in the order they
 * appear here, so an entry built from others has to come after them. The functions keep no state
 * of their own and depend on the tables' contents, such as the length of the fallback map.
 */
#include "core/names/NameTables.h"

#include <cmath>

#include "core/props/QueueNames.h"

// The numbers are ranks used only for comparison, so "empty" and "damp" sort after the three real
// sizes.
const std::map<std::string, int> kSizeOrder = {
    {"small", 0}, {"medium", 1}, {"large", 2}, {"empty", 3}, {"damp", 4},
};
// These repeat keys of kSizeOrder; rename a key there and here together, or the constant becomes
// an unknown size.
const std::string kSizeEmpty = "empty";
const std::string kSizeDamp = "damp";

// Fits std::sort as a comparator: a name never sorts before itself, and all unknown names count as
// equal. In a set or map using it as the ordering, two different unknown names would therefore
// collide.
bool sizeNameBefore(const std::string& a, const std::string& b) {
    const auto ia = kSizeOrder.find(a);
    // a is checked first so that two unknown names give false in both directions. Checking b first
    // would give true both ways, which breaks sorting.
    if (ia == kSizeOrder.end()) return false;
    const auto ib = kSizeOrder.find(b);
    if (ib == kSizeOrder.end()) return true;
    return ia->second < ib->second;
}

// The longest chain is grow1, grow, net, empty. "empty" has no entry, so the walk stops there.
const std::map<std::string, std::string> kFarmStateFallback = {
    {"grow1", "grow"},
    {"grow", "net"},
    {"net", "empty"},
    {"dead", "empty"},
};

std::string resolveFarmState(const std::string& state,
                             const std::function<bool(const std::string&)>& provides) {
    std::string current = state;
    // The limit, 4 with this map, lets the longest chain be asked to its end: grow1, grow, net,
    // empty. It also ends the walk if an added entry makes a cycle. A state without a fallback,
    // once refused, is simply asked again until the limit and returned unchanged.
    for (std::size_t i = 0; i < kFarmStateFallback.size(); ++i) {
        // Calling an empty std::function throws, so it is tested first. Without a callback the
        // walk just runs on, and "grow1" ends as "empty".
        if (provides && provides(current)) return current;
        const auto it = kFarmStateFallback.find(current);
        if (it != kFarmStateFallback.end()) current = it->second;
    }
    return current;
}

const std::string kAnimIdle = "idle";
const std::string kAnimEnter = "enter";
const std::string kAnimEscape = "escape";
const std::string kAnimAttack = "attack";
const std::string kAnimAttack1 = "attack_1";
const std::string kAnimAttack2 = "attack_2";
const std::string kAnimAttack3 = "attack_3";
const std::string kAnimBlock = "block";
const std::string kAnimDodge = "dodge";
const std::string kAnimSpell = "spell";
const std::string kAnimWound1 = "wound_1";
const std::string kAnimWound2 = "wound_2";
const std::string kAnimStun = "stun";
const std::string kAnimStunLoop = "stun_loop";
const std::string kAnimReserve = "reserve";
const std::string kAnimReserveLoop = "reserve_loop";
const std::string kAnimBodyRest = "body_rest";
const std::string kAnimDie = "die";
const std::string kAnimMountDie = "mount_die";

// Each joined list is defined after its operands (construction follows definition order).
const std::list<std::string> kQueuesMain = {"main"};
const std::list<std::string> kQueuesFight = {"fight"};
const std::list<std::string> kQueuesSeaFight = {"seafight"};
const std::list<std::string> kQueuesPair1 = {"fpair1"};
const std::list<std::string> kQueuesPair2 = {"fpair2"};
const std::list<std::string> kQueuesForemost = {"foremost"};
const std::list<std::string> kQueuesPairs = concatQueueNames(kQueuesPair1, kQueuesPair2);
const std::list<std::string> kQueuesMainFight = concatQueueNames(kQueuesMain, kQueuesFight);
const std::list<std::string> kQueuesMainFightSea = concatQueueNames(kQueuesMainFight, kQueuesSeaFight);
// "foremost" is not among the joined lists, so despite its name this list does not include that
// queue.
const std::list<std::string> kQueuesAll = concatQueueNames(kQueuesMainFightSea, kQueuesPairs);

const std::vector<std::string> kCellsPlain = {"cell_01", "cell_02", "cell_03", "cell_04",
                                              "cell_05", "cell_06", "cell_07", "cell_08"};
const std::vector<std::string> kCellsBl = {"cell_bl"};
const std::vector<std::string> kCellsBr = {"cell_br"};
// The 02 frame comes first, so an index into this list does not match the number in the name.
const std::vector<std::string> kCellsUb = {"cell_ub_02", "cell_ub_01"};
const std::string kCellEmpty = "empty_cell";
const std::string kCellBridgeH = "bridge_h";
const std::string kCellBridgeV = "bridge_v";
const std::string kCellColorRed = "color_red";
const std::string kCellColorBlue = "color_blue";
const std::string kCellIconOasis = "icon_oasis";
const std::string kCellIconChest = "icon_chest";
const std::string kCellIconElite = "icon_elite";
const std::string kCellIconLadderUp = "icon_ladderUp";

const std::string kChatGearNormalImage = "static/data/gui/chat/btn_gear_normal.png";
const std::string kChatGearPressedImage = "static/data/gui/chat/btn_gear_pressed.png";
const std::string kUserInfoPlusImage = "static/data/gui/userInfo/plus.png";
const std::string kUserInfoBigPlusImage = "static/data/gui/userInfo/bigPlus.png";

const std::string kAtlasImagePvr = "atlas.pvr.ccz";
// The upper-case extension matters on case-sensitive file systems: the file must be named exactly
// like this.
const std::string kAtlasImagePng = "atlas.PNG";

const std::string kLayerNearObjects = "near_objects";
const std::string kLayerDistantObjects = "distant_objects";

namespace {

// dx, dy of frames 11 to 107 (scale and opacity 1).
const float kFlightPath[][2] = {
    {0.0f, 0.0015f},    {0.0f, 0.003f},     {0.0005f, 0.005f},  {0.0005f, 0.007f},  {0.0005f, 0.0105f},
    {0.001f, 0.014f},   {0.0015f, 0.018f},  {0.0015f, 0.023f},  {0.002f, 0.028f},   {0.003f, 0.034f},
    {0.0035f, 0.041f},  {0.0045f, 0.048f},  {0.0055f, 0.056f},  {0.0065f, 0.064f},  {0.008f, 0.0735f},
    {0.009f, 0.083f},   {0.011f, 0.0935f},  {0.013f, 0.1045f},  {0.015f, 0.116f},   {0.0175f, 0.128f},
    {0.0205f, 0.141f},  {0.0235f, 0.1545f}, {0.027f, 0.1685f},  {0.0305f, 0.183f},  {0.035f, 0.1985f},
    {0.0395f, 0.214f},  {0.0445f, 0.2305f}, {0.0505f, 0.2475f}, {0.0565f, 0.2645f}, {0.063f, 0.2825f},
    {0.0705f, 0.301f},  {0.078f, 0.3195f},  {0.0865f, 0.339f},  {0.0955f, 0.3585f}, {0.105f, 0.378f},
    {0.115f, 0.398f},   {0.126f, 0.4185f},  {0.1375f, 0.439f},  {0.1495f, 0.46f},   {0.1625f, 0.481f},
    {0.176f, 0.502f},   {0.19f, 0.523f},    {0.205f, 0.544f},   {0.2205f, 0.5645f}, {0.2365f, 0.5855f},
    {0.2535f, 0.606f},  {0.271f, 0.6265f},  {0.2885f, 0.6465f}, {0.307f, 0.666f},   {0.326f, 0.6855f},
    {0.345f, 0.7045f},  {0.3645f, 0.723f},  {0.385f, 0.741f},   {0.405f, 0.758f},   {0.426f, 0.775f},
    {0.447f, 0.791f},   {0.468f, 0.8065f},  {0.489f, 0.8215f},  {0.5105f, 0.8355f}, {0.532f, 0.849f},
    {0.553f, 0.862f},   {0.5745f, 0.874f},  {0.5955f, 0.885f},  {0.6165f, 0.8955f}, {0.637f, 0.9055f},
    {0.657f, 0.915f},   {0.677f, 0.9235f},  {0.6965f, 0.931f},  {0.716f, 0.9385f},  {0.7345f, 0.945f},
    {0.7525f, 0.951f},  {0.77f, 0.9565f},   {0.7875f, 0.9615f}, {0.804f, 0.966f},   {0.8195f, 0.97f},
    {0.835f, 0.9735f},  {0.8495f, 0.9765f}, {0.8635f, 0.9795f}, {0.8765f, 0.982f},  {0.889f, 0.984f},
    {0.901f, 0.986f},   {0.912f, 0.9875f},  {0.9225f, 0.989f},  {0.932f, 0.99f},    {0.941f, 0.991f},
    {0.9495f, 0.992f},  {0.957f, 0.993f},   {0.964f, 0.9935f},  {0.97f, 0.994f},    {0.9755f, 0.9945f},
    {0.9805f, 0.9945f}, {0.9845f, 0.995f},  {0.988f, 0.995f},   {0.991f, 0.995f},   {0.993f, 0.9955f},
    {0.995f, 0.9955f},  {0.9955f, 0.9955f},
};

// Joins three parts: 11 fade-in frames (0 to 10), the 97 path entries (11 to 107) and 11 fade-out
// frames (108 to 118), 119 in all. If a part changes length, kTutorialFlightFrameCount must change
// with it, because tutorialFlightFrameIndex wraps by that constant and not by the vector's size.
std::vector<TutorialFlightFrame> buildFlightFrames() {
    std::vector<TutorialFlightFrame> frames;
    frames.reserve(kTutorialFlightFrameCount);
    // Frame 5 has scale 1.5 and opacity 0.5. Frame 10 reaches 1 and 1, which the path frames then
    // hold, so the join shows no jump.
    for (int i = 0; i <= 10; ++i)  // fade in at the centre while shrinking from double size
        frames.push_back({0.f, 0.f, static_cast<float>(2.0 - 0.1 * i), static_cast<float>(0.1 * i)});
    for (const auto& p : kFlightPath) frames.push_back({p[0], p[1], 1.f, 1.f});
    // The position is pinned to the target, closing the small gap left by the last path entry at
    // 0.9955. The final frame has scale 2 and opacity 0.
    for (int i = 0; i <= 10; ++i)  // grow to double size while fading out over the target
        frames.push_back({1.f, 1.f, static_cast<float>(1.0 + 0.1 * i), static_cast<float>(1.0 - 0.1 * i)});
    return frames;
}

}  // namespace

const std::vector<TutorialFlightFrame> kTutorialFlightFrames = buildFlightFrames();

std::size_t tutorialFlightFrameIndex(double phase) {
    // Must come before the conversion below: fmod of an infinity is NaN, and casting NaN or a
    // value of -1 or less to an unsigned type is undefined.
    if (!std::isfinite(phase) || phase < 0.0) return 0;
    // The remainder is taken in double, so a phase too large for size_t is reduced before the
    // cast. A phase of 250.9 becomes 250, then 250 - 2 * 119 = 12; 119.7 wraps to 0. The result
    // lies in 0 to 118.
    return static_cast<std::size_t>(
        std::fmod(std::trunc(phase), static_cast<double>(kTutorialFlightFrameCount)));
}
