/*
 * Builds the two ends of a quality choice: a button that displays a set of quality codes and a
 * frame that edits it. Clicks in the frame's row or on its clearing button reach onWidgetEvent,
 * which sends a change report to the owner; the owner can then read the codes with copyQualities
 * and hand them to the button through setQualities. Neither widget knows the other, so they agree
 * only as long as the owner copies the choice across.
 */
#include "modules/store/GUIQualityFilters.h"

#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/store/GUIFilterQualities.h"

using Gui::Units::S;

namespace {

const char* const kNormalTileset = "static/data/gui/tilesets/auction/yellow_small";
const char* const kSelectedTileset = "static/data/gui/tilesets/auction/yellow_green_small";
const char* const kPanelTileset = "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_";
const char* const kArrowImage = "static/data/gui/map/back_teleport_arrow_up.png";
const char* const kFilterLabelFont = "static/data/font/normal.fnt";
constexpr std::uint32_t kTopCentre = GUIWidget::kAlignCenterX | GUIWidget::kAlignTop;
constexpr std::uint32_t kBottomCentre = GUIWidget::kAlignCenterX | GUIWidget::kAlignBottom;
// The keys name the two backgrounds among the button's decorations; they must differ, since
// setSelected shows and hides by key.
constexpr int kNormalKey = 0;
constexpr int kSelectedKey = 1;

std::shared_ptr<GUILabel> centredLabel(const std::string& text, int width) {
    auto label = GUILabel::create(localizeCopy(text), kFilterLabelFont, width, 1, false);
    label->setColor(Gui::getNamedColor("standart"));
    return label;
}

}  // namespace

// ---- the any button -------------------------------------------------------------------------------

GUIQualityFilterAll::GUIQualityFilterAll() {
    setIgnoreInput(false);
    m_background = Tileset::create(0, kNormalTileset, 8);
    if (m_background) addDecoration(m_background);
    const int width = static_cast<int>(S(160.f));
    // The height comes from the background's borders, so without the tileset the button is 0 high.
    setSize(width, m_background ? m_background->getBordersHeight() : 0);
    m_label = centredLabel("Любое качество", width - static_cast<int>(S(4.f)));
    m_label->setLayoutIgnored(true);
    addChild(m_label);
    m_label->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
}

GUIQualityFilterAll::~GUIQualityFilterAll() = default;

// The tint is chosen from isPressed() after the base call, not from the argument, so it follows
// the state the base class holds.
void GUIQualityFilterAll::setPressed(bool on) {
    GUIFrame::setPressed(on);
    if (m_background)
        m_background->setColor(isPressed() ? cocos2d::ccColor3B{192, 192, 192} : cocos2d::ccColor3B{255, 255, 255});
}

// ---- the button -----------------------------------------------------------------------------------

GUIQualityFiltersButton::GUIQualityFiltersButton() {
    setIgnoreInput(false);
    m_normal = Tileset::create(kNormalKey, kNormalTileset, 8);
    m_selected = Tileset::create(kSelectedKey, kSelectedTileset, 8);
    if (m_normal) addDecoration(m_normal);
    if (m_selected) {
        addDecoration(m_selected);
        // Both backgrounds are attached from the start; hiding this one matches the unselected
        // state the button begins in.
        hideDecoration(kSelectedKey);
    }
    setSize(static_cast<int>(S(400.f)), m_normal ? m_normal->getBordersHeight() : 0);
    m_caption = centredLabel("Качество предметов", getWidth() - static_cast<int>(S(4.f)));
    m_caption->setLayoutIgnored(true);
    addChild(m_caption);
    m_caption->setPosition(getWidth() / 2, getHeight() - static_cast<int>(S(8.f)), kTopCentre);
    m_row = std::make_shared<GUIFilterQualities>(false, true);
    m_row->init();
    m_row->setLayoutIgnored(true);
    addChild(m_row);
    // The row is laid out before it is placed by its bottom centre, so its size is settled by
    // then.
    m_row->updateLayout();
    m_row->setPosition(getWidth() / 2, static_cast<int>(S(8.f)), kBottomCentre);
}

GUIQualityFiltersButton::~GUIQualityFiltersButton() = default;

void GUIQualityFiltersButton::setSelected(bool on) {
    GUIFrame::setSelected(on);
    if (isSelected()) {
        hideDecoration(kNormalKey);
        showDecoration(kSelectedKey);
    } else {
        showDecoration(kNormalKey);
        hideDecoration(kSelectedKey);
    }
}

void GUIQualityFiltersButton::setQualities(const std::list<int>& qualities) {
    if (!m_row) return;
    m_row->setSelectedQualities(qualities);
}

const std::list<int>& GUIQualityFiltersButton::getQualities() const {
    // A reference is returned, so the fallback must outlive the call; a temporary list would
    // dangle.
    static const std::list<int> kNone;
    return m_row ? m_row->getSelectedQualities() : kNone;
}

// ---- the frame ------------------------------------------------------------------------------------

GUIQualityFiltersFrame::GUIQualityFiltersFrame(GUIWidget* owner, bool anchorRight, int offset)
    : m_owner(owner), m_anchorRight(anchorRight), m_offset(offset) {
    setIgnoreInput(false);
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);

    auto panel = GUIFrame::createAutoSized();
    panel->setLayout(kLayoutVertical, static_cast<int>(S(8.f)));
    const int pad = static_cast<int>(S(16.f));
    panel->setPadding(pad, pad, pad, pad);
    if (auto face = Tileset::create(0, kPanelTileset, 8)) panel->addDecoration(face);

    auto row = GUIFrame::createAutoSized();
    row->setLayout(kLayoutHorizontal, 0);
    m_row = std::make_shared<GUIFilterQualities>(false, false);
    m_row->init();
    m_row->setNotifyTarget(this);
    row->addChild(m_row);
    m_anyButton = std::make_shared<GUIQualityFilterAll>();
    m_anyButton->init();
    m_anyButton->setTarget(this, 0);
    row->addChild(m_anyButton);
    // Vertical layouts stack upwards in child order: the caption is added last to stand on top.
    panel->addChild(row);
    auto caption = GUILabel::create(localizeCopy("Выберите качество отображаемых предметов") + ":",
                                    "static/data/font/large.fnt", 0, 1, false);
    caption->setColor(Gui::getNamedColor("title"));
    panel->addChild(caption);
    addChild(panel);

    m_arrow = GUISprite::create(kArrowImage);
    if (m_arrow) {
        m_arrow->setLayoutIgnored(true);
        addChild(m_arrow);
    }
    placeArrow();
}

GUIQualityFiltersFrame::~GUIQualityFiltersFrame() = default;

// The layout runs first because the width and height read below follow from the automatic size.
// The arrow is ignored by layouts, so it must be placed anew after a change of size.
void GUIQualityFiltersFrame::placeArrow() {
    updateLayout();
    if (!m_arrow) return;
    // For example a width of 600 with an offset of -160 puts the arrow at x = 440; without
    // anchorRight it stands at 300.
    const int x = m_anchorRight ? getWidth() + m_offset : getWidth() / 2;
    // The arrow's bottom lies 4 below the frame's top edge, so the two overlap without a gap.
    m_arrow->setPosition(x, getHeight() - 4, kBottomCentre);
}

std::list<int> GUIQualityFiltersFrame::copyQualities() const {
    return m_row ? m_row->getSelectedQualities() : std::list<int>{};
}

void GUIQualityFiltersFrame::setQualities(const std::list<int>& qualities) {
    if (m_row) m_row->setSelectedQualities(qualities);
}

void GUIQualityFiltersFrame::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked || !sender) return;
    // Senders are told apart by pointer, so the event id does not matter here.
    if (sender == m_row.get()) return notifyOwner();
    if (sender == m_anyButton.get()) {
        // The selection is emptied before the report, so an owner that copies the codes while
        // handling it gets an empty list.
        m_row->clearSelection();
        return notifyOwner();
    }
}

// The owner is held as a plain pointer and must still exist whenever a click can arrive.
void GUIQualityFiltersFrame::notifyOwner() {
    if (m_owner) notifyTarget(m_owner, getSharedPtr(), kChangedId, kUiClicked, UiEventPoint{0, 0, 0.f});
}
