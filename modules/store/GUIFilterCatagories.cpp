/*
 * Draws the category tree and keeps its single choice. Clicks travel upwards: a kind button asks
 * its category to choose it, and a category button asks the filter to unfold it. The filter then
 * folds all categories before unfolding that one, so the open category and its chosen kind id are
 * the whole choice. The search page reads it as a category id or a kind id. Children point to
 * their parents by bare pointer and rely on the parent living longer.
 */
#include "modules/store/GUIFilterCatagories.h"

#include "core/names/FontPaths.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "modules/store/GUIAuctionButton.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Positions of the fields in an item kind's record; they must match the record's layout.
constexpr PropertyBag::Field kKindId = 0;
constexpr PropertyBag::Field kKindTitle = 1;
constexpr PropertyBag::Field kKindCategoryId = 3;
const char* const kRightBorder = "static/data/gui/panels/defaultR.png";
const char* const kEndConnector = "static/data/gui/auction/auction_connecter_end.png";
const char* const kConnector = "static/data/gui/auction/auction_connecter.png";

}  // namespace

// ---- the filter --------------------------------------------------------------------------------

GUIFilterCatagories::GUIFilterCatagories() : GUIListPanel(false, false) {}

GUIFilterCatagories::~GUIFilterCatagories() = default;

// The way to make a filter: build() is private, and without it the tree has no categories. build()
// leaves the height at 0, and the caller sets the real one.
std::shared_ptr<GUIFilterCatagories> GUIFilterCatagories::create(int width) {
    auto filter = std::make_shared<GUIFilterCatagories>();
    filter->init();
    filter->build(width);
    return filter;
}

void GUIFilterCatagories::build(int width) {
    setSize(width, 0);
    if (auto border = Tileset::createHorizontal(0, "", "", kRightBorder, 8)) addDecoration(border);
    const int left = S(8.f);
    const int right = S(16.f);
    setPadding(left, 0, right, 0);
    const World* world = World::getInstance();
    for (const auto& [id, category] : world->getItemCategories()) {
        // The button gets the width inside the paddings: for a filter of S(440) that is 440 - 8 -
        // 16 = 416 units.
        auto button = std::make_shared<GUICategoryButton>(this, category, width - left - right);
        button->init();
        addItem(button);
    }
}

std::vector<std::shared_ptr<GUICategoryButton>> GUIFilterCatagories::categoryButtons() const {
    std::vector<std::shared_ptr<GUICategoryButton>> out;
    for (int i = 0; i < getItemCount(); ++i)
        if (auto button = std::dynamic_pointer_cast<GUICategoryButton>(getItemAt(i))) out.push_back(button);
    return out;
}

// Gives way to getKindId() once a kind is chosen. Category 5 open with no kind gives 5 here and 0
// there; after choosing kind 12 the pair is 0 and 12.
int GUIFilterCatagories::getCategoryId() const {
    if (!m_openCategory || m_openCategory->getSelectedKindId() != 0) return 0;
    return m_openCategory->getCategory().getId();
}

int GUIFilterCatagories::getKindId() const { return m_openCategory ? m_openCategory->getSelectedKindId() : 0; }

void GUIFilterCatagories::collapseAll() {
    for (const auto& button : categoryButtons()) {
        button->setExpanded(false);
        button->clearKinds();
    }
    m_openCategory.reset();
}

void GUIFilterCatagories::selectCategory(const std::shared_ptr<GUICategoryButton>& category) {
    collapseAll();
    m_openCategory = category;
    if (category) {
        category->setExpanded(true);
        category->clearKinds();
    }
}

// Finds the shared pointer for a button that knows itself by bare pointer. Null matches nothing,
// so the call just folds the tree; that is how a click on the open category closes it.
void GUIFilterCatagories::selectCategory(GUICategoryButton* category) {
    std::shared_ptr<GUICategoryButton> found;
    for (const auto& button : categoryButtons())
        if (button.get() == category) found = button;
    selectCategory(found);
}

void GUIFilterCatagories::selectKind(int kindId) {
    const ItemKind* kind = World::getInstance()->getItemKind(kindId);
    // Leaves before folding, so an unknown kind keeps the present choice.
    if (!kind) return;
    collapseAll();
    const int categoryId = kind->m_fields.getInt(kKindCategoryId);
    for (const auto& button : categoryButtons()) {
        if (button->getCategory().getId() != categoryId) continue;
        // Must come before selectKindById(), because unfolding clears the kinds and would wipe the
        // choice.
        selectCategory(button);
        button->selectKindById(kindId);
        scrollToItem(button);
        return;
    }
}

// ---- a category --------------------------------------------------------------------------------

GUICategoryButton::GUICategoryButton(GUIFilterCatagories* filter, const ItemCategory& category, int width)
    : GUIFrame(width, 0), m_filter(filter), m_category(category) {}

GUICategoryButton::~GUICategoryButton() = default;

void GUICategoryButton::init() {
    GUIFrame::init();
    setLayout(kLayoutVertical, S(4.f));
    setAutoHeight(true);
    const int inner = getWidth();
    // The kind list is added ahead of the button since children stack from the bottom up: the
    // first added is the lowest.
    m_kindList = GUIFrame::create(inner, 0);
    m_kindList->setAutoHeight(true);
    m_kindList->setLayout(kLayoutVertical, 0);
    m_kindList->setVisible(false);
    addChild(m_kindList);
    m_button = GUIAuctionButton::createWithIcon(inner, m_category.getBigPicture(), m_category.getTitle(), S(120.f),
                                                Gui::getNormalBoldFontPath(), "", "");
    m_button->setTarget(this, 0);
    addChild(m_button);
    for (const auto& [id, kind] : World::getInstance()->getItemKinds()) {
        if (kind.m_fields.getInt(kKindCategoryId) != m_category.getId()) continue;
        auto button = std::make_shared<GUIKindButton>(this, inner, kind);
        button->init();
        m_kindList->addChild(button);
        // Counts after adding: the first kind makes the size 1 and, being the lowest, gets the end
        // piece; later ones get the through connector.
        button->setEnd(m_kindList->getChildren().size() == 1);
    }
}

std::vector<std::shared_ptr<GUIKindButton>> GUICategoryButton::kindButtons() const {
    std::vector<std::shared_ptr<GUIKindButton>> out;
    if (!m_kindList) return out;
    for (const auto& child : m_kindList->getChildren())
        if (auto kind = std::dynamic_pointer_cast<GUIKindButton>(child)) out.push_back(kind);
    return out;
}

// Needs init() first, as it uses the button and the kind list. The layout is redone because
// showing or hiding the kinds changes the automatic height.
void GUICategoryButton::setExpanded(bool expanded) {
    m_expanded = expanded;
    m_button->setToggled(expanded);
    m_kindList->setVisible(expanded);
    updateLayout();
}

void GUICategoryButton::clearKinds() {
    for (const auto& kind : kindButtons()) kind->getButton()->setToggled(false);
    m_selectedKindId = 0;
}

// Clearing first keeps at most one kind toggled. With null the id stays 0 and the search falls
// back to the whole category.
void GUICategoryButton::selectKind(GUIKindButton* kind) {
    clearKinds();
    if (!kind) return;
    m_selectedKindId = kind->getKindId();
    kind->getButton()->setToggled(true);
}

void GUICategoryButton::selectKindById(int kindId) {
    clearKinds();
    for (const auto& kind : kindButtons())
        if (kind->getKindId() == kindId) return selectKind(kind.get());
}

void GUICategoryButton::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (sender == m_button.get() && code == kUiClicked) {
        // m_expanded still holds the state before the click, so an open category passes null and
        // folds.
        if (m_filter) m_filter->selectCategory(m_expanded ? nullptr : this);
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

// ---- a kind ------------------------------------------------------------------------------------

GUIKindButton::GUIKindButton(GUICategoryButton* category, int width, const ItemKind& kind)
    : GUIFrame(width, 0), m_categoryButton(category), m_kind(kind), m_width(width) {}

GUIKindButton::~GUIKindButton() = default;

void GUIKindButton::init() {
    GUIFrame::init();
    setAutoHeight(true);
    setLayout(kLayoutHorizontal, S(8.f));
    setLayoutAlign(kAlignCenterY | kAlignLeft);
    const int left = S(16.f);
    const int right = S(16.f);
    setPadding(left, 0, right, 0);
    m_endConnector = GUISprite::create(kEndConnector);
    addChild(m_endConnector);
    m_connector = GUISprite::create(kConnector);
    m_connector->setVisible(false);
    addChild(m_connector);
    // The button takes what paddings, gap and connector leave over: of 416 units, 416 - 16 - 16 -
    // 8 = 376, less the connector's width.
    m_button = GUIAuctionButton::createWithIcon(m_width - left - right - S(8.f) - m_connector->getWidth(), "",
                                                m_kind.m_fields.getString(kKindTitle), S(40.f),
                                                Gui::getNormalBoldFontPath(), "", "");
    m_button->setTarget(this, 0);
    addChild(m_button);
}

void GUIKindButton::setEnd(bool end) {
    m_endConnector->setVisible(end);
    m_connector->setVisible(!end);
}

int GUIKindButton::getKindId() const { return m_kind.m_fields.getInt(kKindId); }

void GUIKindButton::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (sender == m_button.get() && code == kUiClicked) {
        // Clicking the chosen kind passes null and takes the choice back; the category stays
        // unfolded.
        if (m_categoryButton) m_categoryButton->selectKind(m_button->isToggled() ? nullptr : this);
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}
