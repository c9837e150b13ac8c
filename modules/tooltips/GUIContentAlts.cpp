/*
 * Builds four cursor-following tooltips from a parameter bag, each handing its main content to
 * another widget or helper. The instance, farm point and ship kinds are complete when their
 * constructors return, while the simple cell waits for init(). Children stack from the bottom up,
 * so what should appear on top is added last. The ship kind also listens on the bus and refills
 * its block when an event carries its own ship id.
 */
#include "modules/tooltips/GUIContentAlts.h"

#include <list>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "modules/map/GUIInstAltFrame.h"
#include "modules/professions/FarmPointsAlt.h"
#include "modules/sea/shipyard/GUIShipInfoBlock.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "world/World.h"

namespace {

const char* const kContentAltSeparator = "static/data/gui/separators/horizontal_yellow.png";

}  // namespace

// ---- instances ----------------------------------------------------------------------------------

GUIInstAlt::GUIInstAlt(const EventParams& params) : GUIBaseAlt(params) {
    setLayout(kLayoutVertical, altScaled(4.f));
    setAutoWidth(true);
    setAutoHeight(true);
    setPadding(altScaled(8.f), 0, altScaled(8.f), altScaled(16.f));
    addBackground();
    m_frame = GUIInstAltFrame::create(readInstIds(getParam<core::Amf>(m_params, "instIds", core::Amf())));
    addChild(m_frame, 0.f, 0);
    if (auto separator = GUISeparator::create(kContentAltSeparator, 0, false)) addChild(separator, 0.f, 0);
    auto heading =
        GUILabel::create(localize(std::string("Инстансы")), "static/data/font/normal_bold.fnt", 0, 0, false);
    heading->setColor(Gui::getNamedColor("title"));
    addChild(heading, 0.f, 0);
    followCursor(20, 60, 20);
    // The qualified call runs the base widget pass once during construction; this class's own
    // update() only does the cursor following.
    GUIWidget::update(0.f);
}

GUIInstAlt::~GUIInstAlt() = default;

void GUIInstAlt::update(float dt) {
    followCursorUpdate(dt);
}

std::list<int> GUIInstAlt::readInstIds(const core::Amf& value) {
    std::list<int> ids;
    // Keys only decide the order and are then dropped: an object with 7 -> 30 and 2 -> 12 gives
    // 12, 30. Repeated ids are kept.
    for (const auto& entry : AmfLongMap<int>(value)) ids.push_back(entry.second);
    return ids;
}

// ---- farm points --------------------------------------------------------------------------------

namespace {

/// The bag's farm points, as its callers give them: a list, a vector (the location's farm
/// objects) or an AMF array (the map's markers).
std::list<int> farmPointIdsOf(const EventParams& params) {
    const auto found = params.find("farmPointIds");
    if (found == params.end()) return {};
    // The pointer form of any_cast returns null on a type mismatch instead of throwing, so the
    // types can be tried in turn. The match is exact, with no conversion between containers.
    if (const auto* list = boost::any_cast<std::list<int>>(&found->second)) return *list;
    if (const auto* vector = boost::any_cast<std::vector<int>>(&found->second))
        return std::list<int>(vector->begin(), vector->end());
    std::list<int> ids;
    if (const auto* amf = boost::any_cast<core::Amf>(&found->second))
        for (int i = 0; i < amf->size(); ++i) ids.push_back(amf->get(i).toInt());
    // Reached with an empty list when the value has none of the three types, the same result as a
    // missing key.
    return ids;
}

}  // namespace

GUIProfessionAlt::GUIProfessionAlt(const EventParams& params) : GUIBaseAlt(params) {
    setAutoHeight(true);
    // The helper gets the tooltip itself as its target, so the panels become part of this frame
    // and no member keeps them.
    fillFarmPointsAlt(*this, farmPointIdsOf(m_params));
    followCursor(20, 60, 20);
    GUIWidget::update(0.f);
}

GUIProfessionAlt::~GUIProfessionAlt() = default;

void GUIProfessionAlt::update(float dt) {
    followCursorUpdate(dt);
}

// ---- ship ---------------------------------------------------------------------------------------

GUIShipAlt::GUIShipAlt(const EventParams& params) : GUIBaseAlt(params) {
    setWidth(altScaled(880.f));
    setLayout(kLayoutVertical, altScaled(4.f));
    setAutoHeight(true);
    const int padding = altScaled(8.f);
    setPadding(padding, padding, padding, padding);
    addBackground();
    // Width and padding must be set before this, because the block is sized from the inner width
    // they leave.
    m_info = GUIShipInfoBlock::create(getInnerWidth());
    // Needs m_info, which refreshShip() uses without a null check. Filling it before the listeners
    // are added also means no event can arrive ahead of the block.
    refreshShip();
    addChild(m_info, 0.f, 0);
    Model* bus = Model::getInstance();
    for (int id : {BusEvent::kShipStateChanged, BusEvent::kShipInfo, BusEvent::kShipBuffAdded,
                   BusEvent::kShipBuffDropped, BusEvent::kShipItemChanged, BusEvent::kShipItemDropped})
        bus->addListener(id, this);
    followCursor(20, 60, 20);
    GUIWidget::update(0.f);
}

GUIShipAlt::~GUIShipAlt() = default;

void GUIShipAlt::update(float dt) {
    followCursorUpdate(dt);
}

void GUIShipAlt::refreshShip() {
    // The ids come from the tooltip's own parameters, not from the event, so a refresh asks again
    // for the same ship.
    m_info->setShip(getParam<int>(m_params, "shipTplId", 0),
                    getParam<std::string>(m_params, "shipId", std::string()), true);
}

void GUIShipAlt::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // Relies on the numeric order of the BusEvent ids: everything from kShipInfo to
    // kShipBuffDropped passes except the four named. An id inserted into that range passes too,
    // and one moved out of it stops refreshing the card even if it is still registered above.
    const bool shipEvent = eventId >= BusEvent::kShipInfo && eventId <= BusEvent::kShipBuffDropped &&
                           eventId != BusEvent::kShipDropped && eventId != BusEvent::kShipsDetected &&
                           eventId != BusEvent::kShipsDisappeared && eventId != BusEvent::kShipInvitesChanged;
    if (shipEvent && getParam<std::string>(params, "shipId", std::string()) ==
                         getParam<std::string>(m_params, "shipId", std::string()))
        refreshShip();
    // The base gets every event, including those about other ships.
    GUIBaseAlt::onEvent(eventId, sender, params);
}

// ---- simple cell --------------------------------------------------------------------------------

GUISimpleCellAlt::GUISimpleCellAlt(const EventParams& params) : GUIBaseAlt(params) {}

GUISimpleCellAlt::~GUISimpleCellAlt() = default;

void GUISimpleCellAlt::init() {
    // The base goes first; m_title stays null until this method has created it.
    GUIBaseAlt::init();
    setWidth(altScaled(720.f));
    setAutoHeight(true);
    setPadding(altScaled(16.f), altScaled(8.f), altScaled(16.f), altScaled(8.f));
    setLayout(kLayoutVertical, altScaled(8.f));
    addBackground();
    const EventParams data = getParam<EventParams>(m_params, "customData", EventParams());
    // The body goes in before the title so that the title ends up above it.
    setup(data);
    m_title = GUILabel::create(getParam<std::string>(data, "title", std::string()),
                               Gui::getNormalBoldFontPath(), getInnerWidth(), 1, false);
    cocos2d::ccColor3B colour = Gui::getNamedColor("title");
    // Without a quality record the plain title colour stays. Otherwise the record's colour is
    // adjusted to stay legible on the panel face.
    if (const Quality* quality = World::getInstance()->getQuality(getParam<int>(data, "quality", 0)))
        colour = Gui::readableOn(Utils::colorFromInt(quality->getColor().value), kPanelFace);
    m_title->setColor(colour);
    addChild(m_title, 0.f, 0);
    GUISimpleCellAlt::update(0.f);
}

void GUISimpleCellAlt::setup(const EventParams& data) {
    // Two arguments select the static overload, with this tooltip as the frame to fill.
    setup(*this, data);
}

void GUISimpleCellAlt::update(float dt) {
    // Unlike the other kinds, this one calls followCursor() on every update and then runs the base
    // widget pass itself.
    followCursor(56, 56, 56);
    GUIWidget::update(dt);
}
