/*
 * Draws a catacomb maze as scaled tiles and lays a pad of icons for its points of interest on top.
 * GUICatacombMap::setMap reads the layout, works out one cell size from the space given, and draws
 * the maze again only when the layout stamp differs. It then hands that same cell size to the pad,
 * which reads the layout for itself, so tiles and icons share one scale. Grid row 0 is the top row
 * while widget y grows upwards, so both classes set their own size first and subtract from the
 * resulting height.
 */
#include "modules/map/GUICatacombMap.h"

#include <algorithm>

#include <boost/any.hpp>
#include <boost/optional.hpp>

#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "records/AmfContainers.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kCatCatacombImagePicture = 1;
constexpr std::uint32_t kCatCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;  // 3
constexpr std::uint32_t kCatTopLeft = GUIWidget::kAlignLeft | GUIWidget::kAlignTop;         // 20
constexpr std::uint32_t kCatBottomLeft = GUIWidget::kAlignLeft | GUIWidget::kAlignBottom;   // 36

// Ties a key of the pad's point lists to its icon and tooltip. The image is a catacomb image code
// that makeCatacombTile looks up, not a file path.
struct catPointKind {
    const char* kind;
    const char* image;
    const char* tooltip;
};
// In the key order of the point lists.
const catPointKind kCatPointKinds[] = {{"chest", "icon_chest", "Чародейский ковчег"},
                                 {"elite", "icon_elite", "Элита"},
                                 {"ladder", "icon_ladderUp", "Выход"},
                                 {"well", "icon_oasis", "Фонтан бодрости"}};

/// "eliteLocation" of the active event's "attrs"; 0 when the event, its attributes or the
/// entry is missing.
int catEliteLocation(int eventId) {
    const UserVO* user = World::getInstance()->getUserVO();
    const ActiveEventVO* event = user ? user->getActiveEvents().findWithoutCounters(eventId) : nullptr;
    return event ? event->getAttr("eliteLocation") : 0;
}

}  // namespace

std::shared_ptr<GUIWidget> makeCatacombTile(const std::string& code, float cellSize) {
    const CatacombImage* image = World::getInstance()->getCatacombImage(code);
    if (!image) return nullptr;
    auto tile = GUILazySprite::create(image->m_fields.getString(kCatCatacombImagePicture), 0.f);
    // Pictures are taken to be 256 units wide, so a cell size of half S(256) gives a scale of 0.5.
    tile->setScreenScale(cellSize / static_cast<float>(S(256.f)));
    tile->setName(code);
    return tile;
}

// ---- pad ----------------------------------------------------------------------------------------

void GUICatacombPad::update(int catacombMapId, float cellSize) {
    m_cellSize = cellSize;
    // Indexing also creates the keys, so after an update getPoints holds all four kinds, even
    // those with no points.
    for (const char* kind : {"well", "chest", "ladder", "elite"}) m_points[kind].clear();
    removeAllChildren(true);
    m_grid = makeCatacombLayout(catacombMapId);
    setSize(Utils::serverInt(m_grid.width * static_cast<double>(cellSize)),
            Utils::serverInt(m_grid.height * static_cast<double>(cellSize)));
    const float height = static_cast<float>(getHeight());
    const auto centre = [&](int x, int y) {
        // With cells of 100 and a height of 300, cell (1, 0) has its centre at (150, 250).
        return cocos2d::CCPoint(x * cellSize + cellSize / 2.f, height - (y * cellSize + cellSize / 2.f));
    };
    for (int y = 0; y < m_grid.height; ++y)
        for (int x = 0; x < m_grid.width; ++x) {
            // Two codes can share one icon. Codes not listed add no point, including 'R', which
            // drawMaze still tints red.
            switch (m_grid.cellCode(x, y)) {
                case 'B':
                case 'C':
                    m_points["chest"].push_back(centre(x, y));
                    break;
                case 'S':
                case 'V':
                    m_points["ladder"].push_back(centre(x, y));
                    break;
                case 'W':
                    m_points["well"].push_back(centre(x, y));
                    break;
                default:
                    break;
            }
        }
    // The location counts cells from 1, row by row, and 0 means no elite. In a grid 5 wide, 8
    // becomes column 7 % 5 = 2 and row 7 / 5 = 1. The width test keeps an empty grid from dividing
    // by zero.
    const int n = m_grid.width > 0 ? catEliteLocation(m_grid.eventId) : 0;
    if (n > 0) m_points["elite"].push_back(centre((n - 1) % m_grid.width, (n - 1) / m_grid.width));
    for (const catPointKind& kind : kCatPointKinds)
        for (const cocos2d::CCPoint& point : m_points[kind.kind]) {
            auto icon = makeCatacombTile(kind.image, cellSize);
            // An unknown image code costs only the icon; the point stays in m_points.
            if (!icon) continue;
            icon->setIgnoreInput(false);
            icon->setAltText(localize(kind.tooltip), true);
            icon->setPosition(static_cast<int>(point.x), static_cast<int>(point.y), kCatCentred);
            addChild(icon);
        }
}

// ---- map ----------------------------------------------------------------------------------------

void GUICatacombMap::setMap(int catacombMapId, float availableWidth, float availableHeight) {
    if (catacombMapId == 0) return;
    CatacombLayout grid = makeCatacombLayout(catacombMapId);
    // m_shown forces the first draw, and the one after clear(), whatever the stamps say. The
    // available sizes count only inside this branch.
    if (!m_shown || grid.mapStamp != m_grid.mapStamp) {
        m_cellSize = static_cast<float>(S(256.f));
        removeAllChildren(true);
        // The pad has just been removed with the other children. Dropping the pointer makes the
        // code below build and attach a new one.
        m_pad.reset();
        m_grid = std::move(grid);
        const float scaleX = m_grid.width > 0 ? availableWidth / (m_grid.width * m_cellSize) : 0.f;
        const float scaleY = m_grid.height > 0 ? availableHeight / (m_grid.height * m_cellSize) : 0.f;
        // The larger factor wins, so the maze fills the space in one direction and may run past it
        // in the other. With base cells of 256, a 10 by 5 grid in 1280 by 960 gives 0.5 and 0.75;
        // 0.75 makes it 1920 by 960.
        m_scale = std::max(scaleX, scaleY);
        m_cellSize = static_cast<float>(S(256.f)) * m_scale;
        m_shown = true;
        drawMaze();
    }
    if (!m_pad) {
        m_pad = std::make_shared<GUICatacombPad>();
        m_pad->init();
        m_pad->setPosition(0, 0, kCatBottomLeft);
        addChild(m_pad, 1.f, 0);
    }
    // Runs even when the maze is unchanged, because the elite's cell comes from the active event
    // and can move on its own.
    m_pad->update(catacombMapId, m_cellSize);
}

void GUICatacombMap::drawMaze() {
    // Tiles advance by whole pixels: a cell size of 76.8 gives a step of 76, while the pictures
    // are still scaled for the full 76.8.
    const int c = static_cast<int>(m_cellSize);
    setPadding(0, 0, 0, 0);
    setSize(Utils::serverInt(m_grid.width * static_cast<double>(m_cellSize)),
            Utils::serverInt(m_grid.height * static_cast<double>(m_cellSize)));
    const float height = static_cast<float>(getHeight());
    const auto place = [this](const std::shared_ptr<GUIWidget>& tile, float x, float y, std::uint32_t flags) {
        if (!tile) return;
        tile->setPosition(static_cast<int>(x), static_cast<int>(y), flags);
        addChild(tile);
    };
    for (int y = 0; y < m_grid.height; ++y)
        for (int x = 0; x < m_grid.width; ++x) {
            const float X = static_cast<float>(x * c);
            const float Y = height - static_cast<float>(y * c);
            if (m_grid.isRoom(x, y)) {
                place(makeCatacombTile(chooseFloorTile(x, y), m_cellSize), X, Y, kCatTopLeft);
                // Only the left and upper neighbours are tested, so a passage is drawn once, by
                // its right or lower cell. Row order means both floors have been added before the
                // bridge centred on their shared edge.
                if (m_grid.isRoomLeft(x, y))
                    place(makeCatacombTile("bridge_h", m_cellSize), X, Y - m_cellSize / 2.f, kCatCentred);
                if (m_grid.isRoomAbove(x, y))
                    place(makeCatacombTile("bridge_v", m_cellSize), X + m_cellSize / 2.f, Y, kCatCentred);
            } else {
                place(makeCatacombTile("empty_cell", m_cellSize), X, Y, kCatTopLeft);
            }
            const char code = m_grid.cellCode(x, y);
            const char* overlay = code == 'B' || code == 'R' || code == 'S' ? "color_red"
                                  : code == 'V'                             ? "color_blue"
                                                                            : nullptr;
            if (overlay)
                place(makeCatacombTile(overlay, m_cellSize), X + m_cellSize / 2.f, Y - m_cellSize / 2.f, kCatCentred);
        }
}

// Three shapes have their own pictures: the vertical corridor and the two corners that open
// downwards. Other cells, such as dead ends and crossings, take a random plain floor, so the same
// maze can look different after a redraw.
std::string GUICatacombMap::chooseFloorTile(int x, int y) const {
    const bool left = m_grid.isRoomLeft(x, y), right = m_grid.isRoomRight(x, y);
    const bool above = m_grid.isRoomAbove(x, y), below = m_grid.isRoomBelow(x, y);
    if (below && above && !left && !right) return Utils::randomInt(0, 1) == 0 ? "cell_ub_02" : "cell_ub_01";
    if (below && left && !above && !right) return "cell_bl";
    if (below && right && !above && !left) return "cell_br";
    static const char* const kFloors[] = {"cell_01", "cell_02", "cell_03", "cell_04",
                                          "cell_05", "cell_06", "cell_07", "cell_08"};
    // The upper bound must stay the last index of kFloors.
    return kFloors[Utils::randomInt(0, 7)];
}

void GUICatacombMap::clear() {
    removeAllChildren(true);
    m_grid = CatacombLayout();
    m_pad.reset();
    // Lets the next setMap draw even the catacomb that was just cleared. Scale and cell size keep
    // their last values until then.
    m_shown = false;
}
