/*
 * Turns the server's record of a farm point into typed fields and works out whether the point is
 * in use and whether the player can act on it. readFrom copies the fields, then calls updateState,
 * which consults the template, the farm and the server clock. If a crop must still wait for
 * watering, updateState subscribes to the frame event, and onEvent runs it again once the time has
 * passed. The plain setters only store, so a change made through them reaches the flags at the
 * next updateState.
 */
#include "user/UserFarmPointVO.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/events/Updater.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "modules/location/FarmPointKinds.h"
#include "world/World.h"

namespace {

namespace FarmPointRecord {
constexpr PropertyBag::Field kState = 0, kProcessTime = 1, kSeedId = 2, kBotTplId = 3, kSeedCnt = 4,
                             kWatered = 5, kWateringTime = 6, kImproveId = 7, kImproveTime = 8,
                             kNetItemId = 9, kProducts = 10, kQuantity = 11, kOwner = 12, kPretender = 13,
                             kFightId = 14, kTeamDefender = 15, kTeamPretender = 16;
}  // namespace FarmPointRecord

constexpr PropertyBag::Field kTemplateFarmId = 2;  // "farmPoints" "farmId"
constexpr PropertyBag::Field kFarmWatering = 23;   // "farms" "watering"
constexpr PropertyBag::Field kItemTitle = 1;       // "itemTpls" "title"
constexpr PropertyBag::Field kItemQuality = 25;    // "itemTpls" "quality"

/// The record's optional int, empty when absent.
boost::optional<int> optionalInt(const PropertyBag& record, PropertyBag::Field field) {
    return record.count(field) ? record.get<boost::optional<int>>(field) : boost::optional<int>();
}

}  // namespace

// The id comes from the caller, not from the record. It must be in place before readFrom runs,
// because updateState may look the template up again by m_id.
UserFarmPointVO::UserFarmPointVO(const PropertyBag& record, int id)
    : m_id(id), m_template(World::getInstance()->getFarmPoint(id)) {
    readFrom(record);
}

UserFarmPointVO::UserFarmPointVO(int id, const std::string& netItemId)
    : m_netItemId(netItemId),
      m_id(id),
      m_template(World::getInstance()->getFarmPoint(id)) {}

const FarmPoint* UserFarmPointVO::getTemplate() const {
    return m_template.get([this] { return World::getInstance()->getFarmPoint(m_id); });
}

void UserFarmPointVO::setTemplate(const FarmPoint* value) {
    m_template.hold(value);
}

void UserFarmPointVO::readFrom(const PropertyBag& record) {
    setState(record.getInt(FarmPointRecord::kState));
    setProcessTime(record.getInt(FarmPointRecord::kProcessTime));
    setSeedId(record.getInt(FarmPointRecord::kSeedId));
    setBotTplId(record.getInt(FarmPointRecord::kBotTplId));
    setSeedCnt(record.getInt(FarmPointRecord::kSeedCnt));
    setWatered(record.getBool(FarmPointRecord::kWatered));
    setWateringTime(record.getInt(FarmPointRecord::kWateringTime));
    setImproveId(record.getInt(FarmPointRecord::kImproveId));
    setImproveTime(record.getDouble(FarmPointRecord::kImproveTime));
    setNetItemId(record.getString(FarmPointRecord::kNetItemId));
    setProducts(record.get<AmfLongMap<int>>(FarmPointRecord::kProducts));
    if (record.count(FarmPointRecord::kQuantity))
        setQuantity(optionalInt(record, FarmPointRecord::kQuantity));
    setOwner(record.get<BaseUser>(FarmPointRecord::kOwner));
    setPretender(record.get<BaseUser>(FarmPointRecord::kPretender));
    setFightId(record.getString(FarmPointRecord::kFightId));
    setTeamDefender(optionalInt(record, FarmPointRecord::kTeamDefender));
    setTeamPretender(optionalInt(record, FarmPointRecord::kTeamPretender));
    // Must stay last: the flags are derived from the state, net, watering and process time fields
    // taken above.
    updateState();
}

void UserFarmPointVO::updateState() {
    m_active = false;
    m_ready = false;
    // A net alone makes the point active, even when the template is missing and the method returns
    // early below.
    if (!m_netItemId.empty()) m_active = true;
    const FarmPoint* point = getTemplate();
    if (!point) return;
    World* world = World::getInstance();
    const Farm* farm = world->getFarm(point->m_fields.getInt(kTemplateFarmId));
    const std::string name = world->getEnumName("farmPointState", m_state);
    if (name == "grow") {
        m_active = true;
        if (farm && farm->m_fields.getBool(kFarmWatering) && !m_watered) {
            // With a watering time of 1000 and a server time of 990 the wait is 10, so a re-check
            // is armed for 1001. At 1000 or later the point is ready at once, and each such
            // recompute posts the event again.
            const double wait = static_cast<double>(m_wateringTime) - getServerTime();
            if (wait <= 0.0) {
                m_ready = true;
                Model::getInstance()->post(BusEvent::kFarmPointChanged, {{"id", m_id}});
            } else {
                // The extra second, with the strict comparison in onEvent, means the watering time
                // has surely passed when the re-check runs, so the wait is then negative.
                m_recheckTime = static_cast<double>(m_wateringTime) + 1.0;
                Updater::getInstance()->addListener(BusEvent::kFrameTime, this);
            }
        }
    } else if (name == "ready") {
        m_active = true;
        m_ready = true;
    } else if (name == "dead") {
        // A dead point becomes ready when its process time is reached, except on a sidians point.
        // This state does not set the active flag; only a net does.
        m_ready =
            !isSidiansFarmPoint(point) && static_cast<double>(m_processTime) - getServerTime() <= 0.0;
    }
}

void UserFarmPointVO::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    (void)sender;
    (void)params;
    // Zero means that no re-check is armed, so frames are ignored until updateState sets a time.
    if (eventId != BusEvent::kFrameTime || m_recheckTime == 0.0) return;
    if (getServerTime() > m_recheckTime) {
        updateState();
        m_recheckTime = 0.0;
        Updater::getInstance()->removeListener(BusEvent::kFrameTime, this);
    }
}

void UserFarmPointVO::getProductLines(std::set<std::pair<int, std::string>>& lines) const {
    lines.clear();
    World* world = World::getInstance();
    for (const auto& product : m_products) {
        const ItemTpl* tpl = world->getItemTpl(product.first);
        if (!tpl) continue;
        std::string line = formatString("%s (%s %s)", tpl->m_fields.getString(kItemTitle),
                                        std::to_string(product.second), localize("шт."));
        // The set orders lines by quality, then by text, and merges two products that give the
        // same quality and text.
        lines.emplace(tpl->m_fields.getInt(kItemQuality), std::move(line));
    }
}
