/*
 * Shows one sub-area of the location in a window: a view draws a single layer of the shared
 * AreaMap over a background picture taken from a movie, and the window adds the subtitle, the
 * description and the veil behind it. Opening shows the map layer first, then has the view look up
 * the record, size itself, pass its description up to the window and start the movie. While the
 * window is open its update sweeps that layer of the map, and closing hides the layer again. The
 * window's init must run before open, since it creates the view and the description panel that
 * open uses.
 */
#include "modules/location/GUISubAreaWindow.h"

#include <set>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "effects/swf/TAnimationsManager.h"
#include "engine/gl/CCGLState.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/location/AreaMap.h"
#include "modules/location/MapObject.h"
#include "modules/location/ModalVeil.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Fields of the "subareas" records.
constexpr int kSubIdField = 0;
constexpr int kSubTitleField = 1;
constexpr int kSubSwfField = 3;
// Text of the form "width,height", in units that are still to be multiplied by the view's m_scale.
constexpr int kSubSizeField = 6;
constexpr int kSubDescriptionField = 8;
constexpr int kSubAreaBackField = 9;

const char* const kSubDescriptionTileset = "static/data/gui/fight/redC.png";
const char* const kSubInnerPanelTileset = "static/data/gui/panels/panel4";

constexpr std::uint32_t kSubAlignCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;  // 3
constexpr std::uint32_t kSubAlignLeftMiddle = GUIWidget::kAlignCenterY | GUIWidget::kAlignLeft;  // 6
constexpr std::uint32_t kSubAlignLeftTop = GUIWidget::kAlignTop | GUIWidget::kAlignLeft;         // 20

}  // namespace

// ---- the view ---------------------------------------------------------------------------------

GUISubArea::GUISubArea(std::shared_ptr<AreaMap> map) : GUIArea(std::move(map)), m_scale(scaleToScreen(2.f)) {}

GUISubArea::~GUISubArea() = default;

void GUISubArea::init() {
    GUIArea::init();
    setTarget(this, 0);
    setIgnoreInput(false);
}

// The inverse of the transform in draw: the origin is the view's top left corner and y is negative
// below it. With a height of 600 and m_scale 2, the node point (100, 500) becomes (50, -50); draw
// maps it back as -50 * 2 + 600 = 500. Change both together, or clicks will miss the objects
// drawn.
cocos2d::CCPoint GUISubArea::toObjectSpace(const cocos2d::CCPoint& world) {
    const cocos2d::CCPoint node = worldToNode(world);
    const float height = static_cast<float>(getHeight());
    return cocos2d::CCPoint(node.x / m_scale, (node.y - height) / m_scale);
}

const SubArea* GUISubArea::getSubArea() const {
    World* world = World::getInstance();
    return world && m_subAreaId ? world->getSubArea(*m_subAreaId) : nullptr;
}

void GUISubArea::setSubArea(int id) {
    World* world = World::getInstance();
    const SubArea* subArea = world ? world->getSubArea(id) : nullptr;
    // An id without a record clears the current one, which makes draw show nothing and a click
    // fall back to layer 0.
    m_subAreaId = subArea ? std::optional<int>(id) : std::nullopt;
    if (!subArea) return;
    const PropertyBag& fields = subArea->m_fields;
    m_layer = fields.getInt(kSubIdField);
    const std::vector<std::string> size = Utils::split(fields.getString(kSubSizeField), ',');
    // With m_scale 2, "400,300" gives 800 by 600. A text that does not split into exactly two
    // parts leaves the size as it was.
    if (size.size() == 2)
        setSize(Utils::serverInt(static_cast<float>(Utils::textInt(size[0])) * m_scale),
                Utils::serverInt(static_cast<float>(Utils::textInt(size[1])) * m_scale));
    const std::string& description = fields.getString(kSubDescriptionField);
    // The text goes up through the parent frame, so the view has to be inside its window already.
    // An empty description leaves the panel alone, hidden since init or the last close.
    if (!description.empty())
        if (auto* window = dynamic_cast<GUISubAreaWindow*>(getParentFrame()))
            window->setDescription(description);
    // The loader is a member of the view, so a shared pointer in its callback would keep the view
    // alive through itself; the weak one also makes a late call harmless.
    std::weak_ptr<GUISubArea> self = std::static_pointer_cast<GUISubArea>(getSharedPtr());
    m_loader.setCallback([self] {
        if (auto view = self.lock()) view->onMovieLoaded();
    });
    // The movie made for the background is preferred; the general one serves when that field is
    // empty.
    std::string movie = fields.getString(kSubAreaBackField);
    if (movie.empty()) movie = fields.getString(kSubSwfField);
    // Without a movie there is no background to wait for.
    if (movie.empty()) {
        m_loader.reset();
        onMovieLoaded();
    } else {
        m_loader.load(movie);
    }
}

void GUISubArea::onMovieLoaded() {
    if (std::shared_ptr<TSWFDefinition> definition = m_loader.getDefinition()) {
        std::set<std::string> names;
        definition->getChildSymbols("Loc", names);
        std::shared_ptr<cocos2d::CCTexture2D> texture;
        // The symbol is asked for only when "Loc" lists a child named "back". Without it, or
        // without a texture, the background stays as it is.
        if (names.count("back")) texture = definition->getSymbolTexture("Loc", "back", "");
        if (texture) {
            // A new background replaces the earlier one instead of stacking under it.
            if (m_background) removeChild(m_background, true);
            m_background = GUISprite::create(texture);
            m_background->setScale(m_scale);
            m_background->setTarget(this, 0);
            m_background->setIgnoreInput(true);
            addChild(m_background, -1.f);
        }
    }
    // Reached with or without a picture, so a missing background does not keep the map's objects
    // from showing.
    setVisible(true);
}

void GUISubArea::draw() {
    std::shared_ptr<AreaMap> map = getMap();
    if (!map || !m_subAreaId) return;
    cocos2d::CCGLState& gl = cocos2d::CCGLState::getInstance();
    gl.pushMatrix();
    // Moves the origin to the top edge, because the map's objects lie at negative y below it.
    gl.translate(0.f, static_cast<float>(getHeight()), 0.f);
    gl.scale(m_scale, m_scale, 1.f);
    map->drawLayer(m_layer);
    gl.popMatrix();
}

void GUISubArea::update(float dt) {
    m_loader.update();
    GUIArea::update(dt);
}

void GUISubArea::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& point) {
    // Only the view's own click counts; init makes the view its own event target for this.
    if (sender != this || code != kUiClicked) return;
    std::shared_ptr<AreaMap> map = getMap();
    if (!map) return;
    const int layer = m_subAreaId ? m_layer : 0;
    const cocos2d::CCPoint at =
        toObjectSpace(cocos2d::CCPoint(static_cast<float>(point.x), static_cast<float>(point.y)));
    onMapObjectClick(map->pickAt(at, layer, false), false);
}

// ---- the window -------------------------------------------------------------------------------

GUISubAreaWindow::GUISubAreaWindow(std::shared_ptr<AreaMap> map)
    : GUIWindow2("subAreaWindow", 2, 0), m_map(std::move(map)) {}

GUISubAreaWindow::~GUISubAreaWindow() = default;

void GUISubAreaWindow::init() {
    GUIWindow2::init();
    m_subAreaView = std::make_shared<GUISubArea>(m_map);
    m_subAreaView->init();
    addChild(m_subAreaView, 0.f, 0);

    setLayout(kLayoutVertical, 0);
    setAutoWidth(true);
    setAutoHeight(true);
    setPopAnimation(false);

    m_descriptionPanel = std::make_shared<GUIFrame>();
    m_descriptionPanel->init();
    // S(16) stays free on either side: the panel is S(32) narrower than the window and is placed
    // S(16) from its left edge.
    m_descriptionPanel->setSize(getWidth() - S(32.f), 0);
    m_descriptionPanel->setAutoHeight(true);
    m_descriptionPanel->setLayout(kLayoutVertical, 0);
    m_descriptionPanel->setLayoutAlign(kSubAlignCentred);
    m_descriptionPanel->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    if (auto tiles = Tileset::createSingle(0, kSubDescriptionTileset, 8)) {
        tiles->setColor(cocos2d::ccColor3B{16, 16, 16});
        m_descriptionPanel->addDecoration(tiles);
    }
    // Kept out of the vertical layout, so the panel lies over the top of the view instead of
    // pushing it down.
    m_descriptionPanel->setLayoutIgnored(true);
    m_descriptionPanel->setPosition(S(16.f), 0, kSubAlignLeftTop);
    m_descriptionPanel->setVisible(false);
    addChild(m_descriptionPanel, 0.f, 0);
}

void GUISubAreaWindow::open(int subAreaId) {
    if (m_map) m_map->showLayer(subAreaId);
    m_subAreaId = subAreaId;
    m_subAreaView->setSubArea(subAreaId);
    // Read after setSubArea, which selects the record; an unknown id gives null and an empty
    // subtitle.
    const SubArea* record = m_subAreaView->getSubArea();
    setSubtitle(record ? record->m_fields.getString(kSubTitleField) : std::string());
    GUIWidget::open();
}

void GUISubAreaWindow::setDescription(const std::string& text) {
    // The window's width follows its content, so the width set in init may no longer fit and is
    // taken again for each text.
    m_descriptionPanel->setSize(getWidth() - S(32.f), m_descriptionPanel->getHeight());
    // Drops the previous text, so a second call replaces it instead of adding another block below.
    m_descriptionPanel->removeAllChildren(true);
    auto inner = std::make_shared<GUIFrame>();
    inner->init();
    inner->setSize(m_descriptionPanel->getWidth() - S(32.f), 0);
    inner->setAutoHeight(true);
    inner->setLayout(kLayoutVertical, 0);
    inner->setLayoutAlign(kSubAlignLeftMiddle);
    inner->setPadding(S(16.f), S(12.f), S(16.f), S(12.f));
    if (auto tiles = Tileset::create(0, kSubInnerPanelTileset, 8)) inner->addDecoration(tiles);
    auto label = GUILabel::create(text, Gui::getNormalFontPath(), inner->getInnerWidth() - 8, 0, false);
    label->setColor(Gui::getNamedColor("standart"));
    inner->addChild(label, 0.f, 0);
    m_descriptionPanel->addChild(inner, 0.f, 0);
    m_descriptionPanel->setVisible(true);
}

void GUISubAreaWindow::visit() {
    // The veil is drawn before the window itself and therefore lies beneath it.
    Location::drawModalVeil(*this, getPopTime());
    GUIWindow2::visit();
}

void GUISubAreaWindow::update(float dt) {
    if (isOpen() && m_map) m_map->sweepAll(dt, m_subAreaId);
    // The widget base delivers the window's deferred events (its close button's click among them).
    GUIWidget::update(dt);
}

void GUISubAreaWindow::onClose() {
    // Hidden here because setSubArea only touches the panel for a non-empty text; otherwise the
    // next sub-area without one would show this description.
    m_descriptionPanel->setVisible(false);
    // Needs the id, so it comes before the reset to 0.
    if (m_map) m_map->hideLayer(m_subAreaId);
    m_subAreaId = 0;
    GUIWindow2::onClose();
}
