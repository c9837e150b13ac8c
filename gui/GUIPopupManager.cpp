/*
 * Shows popups beside an anchor widget, on a side where they fit, and closes them on a repeated
 * request, a bus event or their parent's closing. togglePopup() creates a popup, adds it to the
 * manager and calls setup(), which stores the request and then runs chooseSide(), place() and
 * open() in that order, because placing needs the chosen side. Sides are judged in the area's
 * coordinates, and place() converts the result to the screen's. On closing, onClose() closes the
 * child popup and calls clear(), which runs the close action.
 */
#include "gui/GUIPopupManager.h"

#include "gui/GuiUnits.h"

#include <algorithm>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "gui/WidgetServices.h"
#include "gui/widgets/GUISimpleGear.h"
#include "gui/GUISprite.h"
#include "gui/Tileset.h"

using cocos2d::CCPoint;

namespace Gui {

void closePopups(PopupType type) {
    Model::getInstance()->post(BusEvent::kClosePopups, EventParams{{"type", type}});
}

// kPopupAll is no wildcard inside a list: Popup::onEvent looks for the popup's own kind among the
// entries, so an empty list closes nothing.
void closePopups(const std::list<PopupType>& types) {
    Model::getInstance()->post(BusEvent::kClosePopups, EventParams{{"types", types}});
}

namespace {

using Gui::Units::S;

int widthOf(const std::shared_ptr<GUIWidget>& w) {
    return w ? w->getWidth() : 0;
}
int heightOf(const std::shared_ptr<GUIWidget>& w) {
    return w ? w->getHeight() : 0;
}

/// A point of the widget taken into the area's coordinates (world coordinates without an area).
CCPoint toArea(GUIWidget& widget, const CCPoint& local, const std::shared_ptr<GUIWidget>& area) {
    const CCPoint world = widget.nodeToWorld(local);
    return area ? area->worldToNode(world) : world;
}

}  // namespace

Popup::Popup() {
    setRaiseOnActivate(true);
    setLayoutIgnored(true);
    setIgnoreInput(false);
    setLayout(kLayoutVertical, 0);
    m_horizontalArrow = GUISprite::create("static/data/gui/map/back_teleport_arrow_right.png");
    m_verticalArrow = GUISprite::create("static/data/gui/map/back_teleport_arrow_up.png");
    for (const auto& arrow : {m_horizontalArrow, m_verticalArrow}) {
        arrow->setVisible(false);
        arrow->setLayoutIgnored(true);
        addChild(arrow);
    }
    // The popup is a point without size: place() puts it on the anchor's edge, and the arrow and
    // the content are set out from there.
    setWidth(0);
    setHeight(0);
    Model::getInstance()->addListener(BusEvent::kClosePopups, this);
}

Popup::~Popup() {
    Model::getInstance()->removeListener(BusEvent::kClosePopups, this);
}

std::shared_ptr<Popup> Popup::create() {
    auto popup = std::make_shared<Popup>();
    popup->init();
    return popup;
}

// clear() comes first, so a popup used again ends its former request, close action included,
// before the new one is stored.
bool Popup::setup(const PopupRequest& request) {
    clear();
    m_kind = request.kind;
    m_content = request.content;
    m_anchor = request.anchor;
    if (m_content) m_content->setLayoutIgnored(true);
    m_area = request.area;
    if (!request.area) m_area = WidgetServices::get().getScreen();
    m_pointAnchor = request.pointAnchor;
    m_alignTarget = request.alignTarget;
    m_preferredSides = request.preferredSides;
    m_onCloseAction = request.onCloseAction;
    m_extraHitWidgets = request.extraHitWidgets;
    if (request.showLoading && !m_loadingPanel) {
        m_loadingPanel = GUIFrame::createAutoSized();
        m_loadingPanel->setLayout(kLayoutVertical, 0);
        m_loadingPanel->setPadding(S(12), S(12), S(12), S(12));
        if (auto panel =
                Tileset::create(0, "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_", 8))
            m_loadingPanel->addDecoration(panel);
        m_loadingPanel->setLayoutIgnored(true);
        auto gear = GUISimpleGear::create(180.f);
        m_loadingPanel->addChild(gear);
        gear->open();
        addChild(m_loadingPanel, 0.f, 0);
    }
    chooseSide();
    place();
    open();
    return true;
}

void Popup::clear() {
    if (m_onCloseAction) {
        // The action is moved out and the member emptied before the call, so an action that closes
        // this popup again does not run twice. It goes first, while the content, the anchor and
        // the kind are still set.
        const std::function<void()> action = std::move(m_onCloseAction);
        m_onCloseAction = nullptr;
        action();
    }
    if (m_content) removeChild(m_content, true);
    removeLoadingPanel();
    m_horizontalArrow->setVisible(false);
    m_verticalArrow->setVisible(false);
    m_horizontalArrow->setFlipX(false);
    m_verticalArrow->setFlipY(false);
    m_content.reset();
    m_area.reset();
    m_alignTarget.reset();
    m_anchorLow = m_anchorHigh = m_anchorCentre = CCPoint(0.f, 0.f);
    m_side = 0;
    m_preferredSides.clear();
    m_anchor.reset();
    m_childPopup.reset();
    m_pointAnchor = false;
    m_kind = kPopupAll;
}

void Popup::removeLoadingPanel() {
    if (!m_loadingPanel) return;
    removeChild(std::shared_ptr<GUIWidget>(m_loadingPanel), true);
    m_loadingPanel.reset();
}

// The anchor counts as inside, so a touch on it is not an outside touch and togglePopup() can
// close the popup for the repeated request. Null entries in the extra list are skipped.
bool Popup::containsPoint(const CCPoint& point) {
    if (hitTest(point)) return true;
    if (m_anchor && m_anchor->hitTest(point)) return true;
    for (const auto& widget : m_extraHitWidgets)
        if (widget && widget->hitTest(point)) return true;
    return false;
}

void Popup::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // Closing may drop the last owner of this popup (its manager's owner): stay alive meanwhile.
    const std::shared_ptr<cocos2d::CCNode> keepAlive = weak_from_this().lock();
    if (eventId == BusEvent::kClosePopups) {
        if (params.count("type")) {
            const PopupType type = getParam<PopupType>(params, "type", kPopupAll);
            if (type == m_kind || type == kPopupAll) close();
        } else if (params.count("types")) {
            const auto types = getParam<std::list<PopupType>>(params, "types", std::list<PopupType>());
            if (std::find(types.begin(), types.end(), m_kind) != types.end()) close();
        }
    }
    GUIWidget::onEvent(eventId, sender, params);
}

void Popup::onOpen() {
    GUIFrame::onOpen();
}

void Popup::onClose() {
    const std::shared_ptr<cocos2d::CCNode> keepAlive = weak_from_this().lock();
    // Must precede clear(), which resets m_childPopup. The local copy holds the child through its
    // own close(). As a child does the same with its own child, a chain closes from the innermost
    // popup outwards.
    if (m_childPopup) {
        const std::shared_ptr<Popup> child = m_childPopup;
        child->close();
    }
    clear();
    GUIFrame::onClose();
}

// A side fits when the room between the anchor and the area's border exceeds content plus arrow,
// and the content also fits along the anchor's edge. The tests are strict: 240 needed in a room of
// 240 is refused. Side 0, the centre of the area, fits whatever the size, so preferred sides
// listed after it are not reached.
bool Popup::fitsSide(int side, int alignment) const {
    if (side == 0) return true;
    if (side > 4 || side < 0) return false;
    const std::shared_ptr<GUIWidget> area = m_area.lock();
    const int areaW = widthOf(area), areaH = heightOf(area);
    const int contentW = widthOf(m_content), contentH = heightOf(m_content);
    int needed, room, size, extent, centre;
    if (side == 1 || side == 2) {
        needed = m_horizontalArrow->getWidth() + contentW;
        room = side == 1 ? areaW - static_cast<int>(m_anchorHigh.x) : static_cast<int>(m_anchorLow.x);
        size = contentH - (alignment != 0 ? m_horizontalArrow->getHeight() / 2 : 0);
        extent = areaH;
        centre = static_cast<int>(m_anchorCentre.y);
    } else {
        needed = contentH + m_verticalArrow->getHeight();
        room = side == 3 ? areaH - static_cast<int>(m_anchorHigh.y) : static_cast<int>(m_anchorLow.y);
        size = contentW - (alignment != 0 ? m_verticalArrow->getWidth() / 2 : 0);
        extent = areaW;
        centre = static_cast<int>(m_anchorCentre.x);
    }
    bool across;
    // Alignment 0 centres the content on the anchor, 1 lets it run up or to the right from there,
    // 2 down or to the left. Content 300 high, an arrow 40 high and an anchor centre at y = 100 in
    // an area 800 high fail alignment 0, as 150 < 100 is false, but pass alignment 1 with size
    // 280, as 100 < 520.
    switch (alignment) {
        case 0:
            across = size / 2 < centre && centre < extent - size / 2;
            break;
        case 1:
            across = centre < extent - size;
            break;
        case 2:
            across = centre > size;
            break;
        default:
            across = false;
    }
    return across && room > needed;
}

void Popup::chooseSide() {
    const std::shared_ptr<GUIWidget> area = m_area.lock();
    if (m_anchor) {
        m_anchorLow = toArea(*m_anchor, CCPoint(0.f, 0.f), area);
        m_anchorHigh = toArea(
            *m_anchor,
            CCPoint(static_cast<float>(m_anchor->getWidth()), static_cast<float>(m_anchor->getHeight())),
            area);
        m_anchorCentre =
            CCPoint((m_anchorLow.x + m_anchorHigh.x) * 0.5f, (m_anchorLow.y + m_anchorHigh.y) * 0.5f);
    }
    // With a point anchor the three points fall together: for an anchor from x = 100 to 200, a
    // popup on the right starts at 150, over the anchor, instead of at 200.
    if (m_pointAnchor) m_anchorLow = m_anchorHigh = m_anchorCentre;
    // Stays 0 when nothing fits; place() then centres the popup on the area without an arrow and
    // makes no use of the old m_alignment.
    m_side = 0;
    // Here the side counts more than the alignment: a preferred side gets its three alignments
    // tried before the next one is looked at.
    for (int side : m_preferredSides) {
        for (int a = 0; a < 3; ++a) {
            if (fitsSide(side, a)) {
                m_side = side;
                m_alignment = a;
                return;
            }
        }
    }
    // The loops are nested the other way round: a centred popup on any side beats a shifted one,
    // with right tried before left, above and below.
    for (int a = 0; a < 3; ++a) {
        for (int side = 1; side <= 4; ++side) {
            if (fitsSide(side, a)) {
                m_side = side;
                m_alignment = a;
                if (m_kind == kPopupChatD && side == 2) m_alignment = 1;
                return;
            }
        }
    }
}

void Popup::updatePlacement() {
    if (!m_content || m_area.expired()) return;
    // place() shows and flips arrows but does not undo either, so without this reset a change of
    // side would leave the old arrow visible or mirrored.
    m_horizontalArrow->setVisible(false);
    m_verticalArrow->setVisible(false);
    m_horizontalArrow->setFlipX(false);
    m_verticalArrow->setFlipY(false);
    chooseSide();
    place();
}

void Popup::place() {
    const std::shared_ptr<GUIWidget> area = m_area.lock();
    const int k = S(6);
    const int hw = m_horizontalArrow->getWidth(), hh = m_horizontalArrow->getHeight();
    const int vw = m_verticalArrow->getWidth(), vh = m_verticalArrow->getHeight();
    CCPoint p(0.f, 0.f);
    std::uint32_t arrowFlags = kAlignCenterX | kAlignCenterY;
    std::uint32_t contentFlags = kAlignCenterX | kAlignCenterY;
    int cx = 0, cy = 0;
    std::shared_ptr<GUISprite> arrow;
    static const std::uint32_t kAcrossY[3] = {kAlignCenterY, kAlignBottom, kAlignTop};
    static const std::uint32_t kAcrossX[3] = {kAlignCenterX, kAlignLeft, kAlignRight};
    const int a = std::min(std::max(m_alignment, 0), 2);
    // An arrow 40 high with alignment 1 puts the content's bottom 40 below the anchor's centre, so
    // the arrow, reaching 20 below it, still meets the content and not its corner.
    const int offsetY[3] = {0, -hh, hh};
    const int offsetX[3] = {0, -vw, vw};
    // p is the middle of the anchor's edge that faces the popup, in area coordinates. The arrow
    // pictures serve sides 2 and 4 as they are and are mirrored for 1 and 3.
    switch (m_side) {
        case 1:
            p = CCPoint(m_anchorHigh.x, m_anchorCentre.y);
            arrow = m_horizontalArrow;
            arrow->setFlipX(true);
            arrowFlags = kAlignLeft | kAlignCenterY;
            cx = hw - k;
            cy = offsetY[a];
            contentFlags = kAlignLeft | kAcrossY[a];
            break;
        case 2:
            p = CCPoint(m_anchorLow.x, m_anchorCentre.y);
            arrow = m_horizontalArrow;
            arrowFlags = kAlignRight | kAlignCenterY;
            cx = k - hw;
            cy = offsetY[a];
            contentFlags = kAlignRight | kAcrossY[a];
            break;
        case 3:
            p = CCPoint(m_anchorCentre.x, m_anchorHigh.y);
            arrow = m_verticalArrow;
            arrow->setFlipY(true);
            arrowFlags = kAlignBottom | kAlignCenterX;
            cx = offsetX[a];
            cy = vh - k;
            contentFlags = kAlignBottom | kAcrossX[a];
            break;
        case 4:
            p = CCPoint(m_anchorCentre.x, m_anchorLow.y);
            arrow = m_verticalArrow;
            arrowFlags = kAlignTop | kAlignCenterX;
            cx = offsetX[a];
            cy = k - vh;
            contentFlags = kAlignTop | kAcrossX[a];
            break;
        default:
            p = CCPoint(static_cast<float>(widthOf(area) / 2), static_cast<float>(heightOf(area) / 2));
            break;
    }

    if (m_side >= 1 && m_side <= 4 && m_alignTarget) {
        const CCPoint t = toArea(*m_alignTarget,
                                 CCPoint(static_cast<float>(m_alignTarget->getWidth() / 2),
                                         static_cast<float>(m_alignTarget->getHeight() / 2)),
                                 area);
        if (m_side <= 2) {
            const float half = static_cast<float>(heightOf(m_content) / 2);
            const float h = static_cast<float>(hh);
            // The content moves towards the target only if it stays inside the area and the arrow
            // stays within its edges. For content 300 high, an arrow 40 high, p.y = 400 and an
            // area 800 high, t.y must lie between 290 and 510; 450 with cy = 0 gives 50. Taking
            // arrowFlags replaces an edge alignment with a centred one.
            if (t.y > half && t.y < static_cast<float>(heightOf(area)) - half && t.y < p.y + half - h &&
                t.y > p.y - half + h) {
                cy += static_cast<int>(t.y - p.y);
                contentFlags = arrowFlags;
            }
        } else {
            const float half = static_cast<float>(widthOf(m_content) / 2);
            const float w = static_cast<float>(vw);
            if (t.x > half && t.x < static_cast<float>(widthOf(area)) - half && t.x < p.x + half - w &&
                t.x > p.x - half + w) {
                cx += static_cast<int>(t.x - p.x);
                contentFlags = arrowFlags;
            }
        }
    }

    // Goes from area to world to screen coordinates; without an area, p already counts as world.
    CCPoint world = area ? area->nodeToWorld(p) : p;
    if (auto gui = WidgetServices::get().getScreen()) world = gui->worldToNode(world);
    setPosition(static_cast<int>(world.x), static_cast<int>(world.y), kAlignDefault);

    m_horizontalArrow->setPosition(0, 0, arrowFlags);
    m_verticalArrow->setPosition(0, 0, arrowFlags);
    if (arrow) arrow->setVisible(true);

    if (m_content) {
        if (m_content->getParent() != this) addChild(m_content, 0.f, 0);
        m_content->setPosition(cx, cy, contentFlags);
    }
    if (m_loadingPanel) {
        m_loadingPanel->setPosition(cx, cy, contentFlags);
        m_loadingPanel->setVisible(true);
    }
}

}  // namespace Gui

GUIPopupManager::GUIPopupManager() {
    // place() sets popups in screen coordinates, so this layer has to stay at 0, 0.
    setSize(0, 0);
    setPosition(0, 0, kAlignDefault);
    setAlwaysOnTop(true);
}

GUIPopupManager::~GUIPopupManager() = default;

std::shared_ptr<GUIPopupManager> GUIPopupManager::create() {
    auto manager = std::make_shared<GUIPopupManager>();
    manager->init();
    return manager;
}

Gui::Popup* GUIPopupManager::findPopupOf(GUIWidget* widget) {
    // A null widget skips the loop and gives null, which togglePopup() needs for a request without
    // an anchor.
    cocos2d::CCNode* node = widget;
    while (node) {
        if (auto* popup = dynamic_cast<Gui::Popup*>(node)) return popup;
        node = node->getParent();
        if (node && !dynamic_cast<GUIWidget*>(node)) return nullptr;
    }
    return nullptr;
}

bool GUIPopupManager::togglePopup(const PopupRequest& request) {
    // Refused before anything is closed, so open popups are left as they are.
    if (m_known && !m_known(request.kind)) {
        Varnok::Log::Logger::getInstance()->write(Varnok::Log::Category::kErrors, "popups",
                                                  "a popup of kind " + std::to_string(int(request.kind)) +
                                                      ", not on the popup catalogue, was refused");
        return false;
    }
    // A copy, because close() and removeChild() can change the manager's own list during the
    // loops.
    const std::vector<std::shared_ptr<GUIWidget>> children = getChildren();
    for (const auto& child : children) {
        auto popup = std::dynamic_pointer_cast<Gui::Popup>(child);
        if (popup && popup->getAnchor() == request.anchor && popup->getKind() == request.kind) {
            popup->close();
            return false;
        }
    }
    auto popup = Gui::Popup::create();
    // Of the popups present, just the one that holds the anchor survives, so an earlier child of
    // it gives way to the new one. A popup opened from outside gets z = 1, and one opened from
    // inside it gets 2.
    Gui::Popup* parent = findPopupOf(request.anchor.get());
    float z = 1.f;
    if (parent) {
        for (const auto& child : children)
            if (child.get() != parent) removeChild(child, true);
        parent->setChildPopup(popup);
        z = parent->getZOrder() + 1.f;
    } else {
        removeAllChildren(true);
    }
    addChild(popup, z, 0);
    popup->setup(request);
    if (request.releaseTextInput) WidgetServices::get().endTextInput();
    return true;
}

bool GUIPopupManager::hasOpenPopup() const {
    for (const auto& child : getChildren())
        if (dynamic_cast<Gui::Popup*>(child.get()) && child->isOpen()) return true;
    return false;
}

bool GUIPopupManager::anyOpenPopupContains(const CCPoint& point) {
    const std::vector<std::shared_ptr<GUIWidget>> children = getChildren();
    for (const auto& child : children) {
        auto* popup = dynamic_cast<Gui::Popup*>(child.get());
        if (popup && popup->isOpen() && popup->containsPoint(point)) return true;
    }
    return false;
}
