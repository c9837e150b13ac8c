// An ordinary farm point's picture and icon from the player's record of the point.
#include "modules/location/FarmPointObject.h"

#include <cctype>
#include <map>
#include <vector>

#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFPlayer.h"
#include "game/script/ScriptClient.h"
#include "modules/location/MapDescription.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/professions/GUIProfAlt.h"
#include "user/UserFarmPointVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// "farms"
constexpr PropertyBag::Field kFarmNetIcon = 17, kFarmSeedIcon = 18, kFarmWaterIcon = 19, kFarmReadyIcon = 20,
                             kFarmDeadIcon = 21, kFarmNeedNet = 22, kFarmWatering = 23;
// "farmSeeds"
constexpr PropertyBag::Field kSeedClientData = 5, kSeedDuration = 7;
// "farmPoints"
constexpr PropertyBag::Field kPointFarmId = 2;

/// The number of fallback steps: one per entry of the table.
constexpr int kFallbackPasses = 4;

std::string stateName(int code) {
    return World::getInstance()->getEnumName("farmPointState", code);
}

// The unsigned char casts keep std::isspace defined for bytes above 127, such as UTF-8 text, where
// plain char may be negative. Text made of spaces alone gives an empty string.
std::string trimmed(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// Empty parts are kept, so the result has at least one element even for empty text; addSeedView()
// relies on that when it takes front(). "12/grow/ready" split at '/' gives "12", "grow" and
// "ready".
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

/// The leading decimal integer of the text; 0 when it does not start with digits.
int leadingInt(const std::string& text) {
    long value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        value = value * 10 + (c - '0');
        if (value > 1000000000L) break;
    }
    return static_cast<int>(value);
}

}  // namespace

FarmPointObject::FarmPointObject(AreaMap* owner, const FarmPoint* point) : FarmSingleObject(owner, point) {}

// The longest chain is grow1, grow, net, empty. A label outside the table, such as "ready", gives
// the empty string. Both results are references to statics, so the caller may hold them.
const std::string& FarmPointObject::fallbackLabel(const std::string& label) {
    static const std::map<std::string, std::string> kFallbacks = {
        {"grow1", "grow"}, {"grow", "net"}, {"net", "empty"}, {"dead", "empty"}};
    static const std::string kNone;
    const auto found = kFallbacks.find(label);
    return found == kFallbacks.end() ? kNone : found->second;
}

void FarmPointObject::configure(const std::string& description) {
    FarmSingleObject::configure(description);
    updateActionIcon();
}

// The labels can be checked only once a clip exists: until then resolveLabel() returns the wanted
// label unchecked, so the choice is made again here.
void FarmPointObject::onClipLoaded() {
    FarmSingleObject::onClipLoaded();
    updateAnimation();
}

// Drives the two countdowns whose finish handlers rerun updateActionIcon() and updateAnimation(),
// so the icon and the picture change with time even when no new record arrives.
void FarmPointObject::update(float dt) {
    m_waterCountdown.update();
    m_growCountdown.update();
    FarmSingleObject::update(dt);
}

void FarmPointObject::onFarmDataChanged() {
    updateActionIcon();
    updateAnimation();
}

void FarmPointObject::onFarmPointChanged() {
    updateActionIcon();
    updateAnimation();
}

// Seed views, when present, decide alone which labels exist; the clip's own labels are asked only
// without them. Four passes cover the longest chain: with a view for "net" alone, "grow1" misses,
// "grow" misses and "net" matches on the third pass. If nothing matches, the last label reached is
// returned although the picture may lack it.
std::string FarmPointObject::resolveLabel(const std::string& wanted) {
    std::string label = wanted;
    if (!m_clip) return label;
    for (int pass = 0; pass < kFallbackPasses; ++pass) {
        if (!m_stateViews.empty()) {
            const auto view = m_stateViews.find(label);
            if (view != m_stateViews.end()) {
                // The new id is stored before activate() because onClipLoaded() leads back here
                // through updateAnimation(); with the old id still in place, a load finishing
                // inside activate() would start another reload.
                if (view->second != m_pictureId) {
                    deactivate();
                    if (m_clip && m_contentNode) m_contentNode->removeChild(m_clip, true);
                    m_clip.reset();
                    m_pictureId = view->second;
                    ++m_pictureReloads;
                    activate();
                }
                return label;
            }
        } else {
            std::vector<std::string> labels;
            // A clip without an animation, or one whose labels can't be read, counts as lacking
            // the label, and the search moves on to the fallback.
            if (m_clip->getAnimation() && m_clip->getAnimation()->getLabels(labels))
                for (const std::string& have : labels)
                    if (have == label) return label;
        }
        const std::string& next = fallbackLabel(label);
        // With no fallback the label stays as it is, and the remaining passes simply test it
        // again.
        if (!next.empty()) label = next;
    }
    return label;
}

// Picks the label from the player's record: no record shows "empty", state 0 depends on whether a
// net is set, "grow" depends on time, and other states use their own name as the label.
void FarmPointObject::updateAnimation() {
    World* world = World::getInstance();
    std::shared_ptr<UserFarmPointVO> record = world->getUserVO()->findFarmPoint(getTag());
    std::string label;
    if (!record) {
        label = "empty";
        m_stateName.clear();
    } else {
        m_stateName = stateName(record->getState());
        if (record->getState() == 0) {
            label = record->getNetItemId().empty() ? std::string("empty") : resolveLabel("net");
        } else if (m_stateName == "grow") {
            const FarmSeed* seed = world->getFarmSeed(record->getSeedId());
            const double duration = seed ? seed->m_fields.getDouble(kSeedDuration) : 0.0;
            // An unknown seed or a zero duration gives no moment to switch at, so the plant stays
            // on "grow" and no countdown starts.
            if (duration == 0.0) {
                label = resolveLabel("grow");
            } else {
                const int whole = Utils::serverInt(duration);
                // The process time less the duration is the base, and 15% of the duration is added
                // to it. With duration 1000 and process time 5000 the switch is at 150 + 4000 =
                // 4150: "grow" before that time, "grow1" from it on.
                const int switchAt = Utils::serverInt(0.15 * whole + (record->getProcessTime() - whole));
                if (switchAt - Utils::serverTime() > 0) {
                    // The handler reruns the whole method instead of setting "grow1" directly, so
                    // a record that changed in the meantime is judged by its current state.
                    m_growCountdown.setOnFinished([this] { updateAnimation(); });
                    m_growCountdown.start(switchAt);
                    label = resolveLabel("grow");
                } else {
                    label = resolveLabel("grow1");
                }
            }
        } else {
            label = resolveLabel(m_stateName);
        }
    }
    showLabel(label);
}

// Chooses the icon from the state, the farm's settings and the watering time. A point not yet in
// use gets an icon only if the player has the reputation for it and may take another active point;
// otherwise the method returns early and the tooltip isn't refreshed either.
void FarmPointObject::updateActionIcon() {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    std::shared_ptr<UserFarmPointVO> record = user->findFarmPoint(getTag());
    const int state = record ? record->getState() : 0;
    bool net = record && !record->getNetItemId().empty();
    const FarmPoint* point = getFarmPoint();
    if (!record || (state == 0 && !net)) {
        if (!(user->hasFarmPointReputation(point) && user->canAddActiveFarmPoint())) return;
        net = false;
    }
    const Farm* farm = point ? world->getFarm(point->m_fields.getInt(kPointFarmId)) : nullptr;
    // A null farm reads as empty text, which the test before setStatusIcon() skips.
    const auto text = [farm](PropertyBag::Field field) {
        return farm ? farm->m_fields.getString(field) : std::string();
    };
    std::string icon;
    if (state == 0) {
        icon =
            farm && farm->m_fields.getBool(kFarmNeedNet) && !net ? text(kFarmNetIcon) : text(kFarmSeedIcon);
    } else {
        // The old icon goes first because some states have none, for example a growing plant that
        // is already watered. A nonzero state also implies a record, so it is used below without a
        // null test.
        hideActionIcon();
        m_stateName = stateName(state);
        if (m_stateName == "grow") {
            if (farm && farm->m_fields.getBool(kFarmWatering) && !record->isWatered()) {
                // Before the watering time no icon shows, and the countdown calls this method
                // again when that time comes; at the exact second the difference is 0 and the
                // water icon appears.
                if (record->getWateringTime() - Utils::serverTime() <= 0) {
                    icon = text(kFarmWaterIcon);
                } else {
                    m_waterCountdown.setOnFinished([this] { updateActionIcon(); });
                    m_waterCountdown.start(record->getWateringTime());
                }
            }
        } else if (m_stateName == "ready") {
            icon = text(kFarmReadyIcon);
        } else if (m_stateName == "dead") {
            icon = text(kFarmDeadIcon);
        }
    }
    if (!icon.empty()) setStatusIcon(icon);
    // The open tooltip window of this point shows the new data where it is (showing it again
    // would run the point's action without a click).
    if (std::shared_ptr<MainGUI> gui = world->getMainGUI()) {
        const std::shared_ptr<GUIProfAlt>& alt = gui->getProfAlt();
        if (alt && alt->isOpen() && alt->getFarmPointId() == getTag() && !alt->setup()) alt->close();
    }
}

void FarmPointObject::initFromPlayerPoint() {
    World* world = World::getInstance();
    std::shared_ptr<UserFarmPointVO> record = world->getUserVO()->findFarmPoint(getTag());
    if (!record) return;
    m_stateName = stateName(record->getState());
    const FarmSeed* seed = world->getFarmSeed(record->getSeedId());
    if (!seed) return;
    const std::string description = seed->m_fields.getString(kSeedClientData);
    // A seed without its own description keeps the picture already set, and just the icon is
    // brought up to date.
    if (description.empty()) return updateActionIcon();
    readSeedViews(description);
    // The state name must match a view exactly here; the fallback chain belongs to resolveLabel(),
    // which can still change the picture later.
    const auto view = m_stateViews.find(m_stateName);
    if (view == m_stateViews.end()) return;
    m_pictureId = view->second;
    activate();
    updateActionIcon();
}

// Blocks are scanned to the end, and the last nonempty "type:" and "src:" win, even from different
// blocks. The loop ends because nextBlock() moves pos forward. "12/grow/ready#15/dead" maps grow
// and ready to picture 12 and dead to 15.
void FarmPointObject::readSeedViews(const std::string& description) {
    std::string type, source;
    for (std::size_t pos = 0; pos < description.size();) {
        const std::string block = MapDescription::nextBlock(description, pos);
        const std::string blockType = MapDescription::text(block, "type:");
        if (!blockType.empty()) type = blockType;
        const std::string blockSource = MapDescription::value(block, "src:");
        if (!blockSource.empty()) source = blockSource;
    }
    if (type != "swf") return;
    for (const std::string& entry : split(trimmed(source), '#')) addSeedView(entry);
}

void FarmPointObject::addSeedView(const std::string& entry) {
    const std::vector<std::string> fields = split(entry, '/');
    const int id = leadingInt(fields.front());
    // An entry that doesn't begin with a positive number, an empty one included, adds nothing. A
    // state named again by a later entry takes the later picture.
    if (id <= 0) return;
    for (std::size_t i = 1; i < fields.size(); ++i) m_stateViews[fields[i]] = id;
}
