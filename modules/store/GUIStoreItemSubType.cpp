/*
 * Makes the store's tabs and filter toggles out of two backgrounds stacked as decorations, one for
 * the normal and one for the selected state. Both are added at construction, and a change of
 * selection only hides one and shows the other. The base class holds the selected and pressed
 * flags, so the overrides call it first and then draw what it reports. Texts and pictures are kept
 * out of the layout and placed by hand.
 */
#include "modules/store/GUIStoreItemSubType.h"

#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"

using Gui::Units::S;

namespace {

// Each key is used twice, to create a background and to show or hide it later; both uses must
// agree or showSelection would miss its decoration.
constexpr int kSubTypeNormalKey = 0;
constexpr int kSubTypeSelectedKey = 1;
const cocos2d::ccColor3B kPressedTint{192, 192, 192};
const cocos2d::ccColor3B kPlain{255, 255, 255};

/// Shows the selected decoration exactly while selected, the normal one otherwise.
void showSelection(GUIWidget& widget, bool selected) {
    if (selected) {
        widget.hideDecoration(kSubTypeNormalKey);
        widget.showDecoration(kSubTypeSelectedKey);
    } else {
        widget.showDecoration(kSubTypeNormalKey);
        widget.hideDecoration(kSubTypeSelectedKey);
    }
}

}  // namespace

// ---- the subtype tab ------------------------------------------------------------------------------

GUIStoreItemSubType::GUIStoreItemSubType(const ItemSubType& subtype, int width) : m_subtype(subtype) {
    setIgnoreInput(false);
    setTag(m_subtype.getId());
    setName("store_tab_" + std::to_string(m_subtype.getId()));
    m_normal = Tileset::create(kSubTypeNormalKey, kNormalTileset, 9);
    m_selected = Tileset::create(kSubTypeSelectedKey, kSelectedTileset, 9);
    if (m_normal) addDecoration(m_normal);
    if (m_selected) {
        addDecoration(m_selected);
        // A new tab is not selected, so its second background starts hidden.
        hideDecoration(kSubTypeSelectedKey);
    }
    // The size comes before the title and picture because their positions are computed from it.
    // Without a normal background the height falls back to 64 units.
    setSize(width, m_normal ? m_normal->getBordersHeight() : static_cast<int>(S(64.f)));

    // The title gives up 100 + 10 units to the picture side: at a scale of 1, a tab 400 wide
    // leaves 290 for the text.
    m_title = GUILabel::create(m_subtype.getTitle(), "static/data/font/normal_bold.fnt",
                               width - static_cast<int>(S(100.f)) - static_cast<int>(S(10.f)), 2, false);
    m_title->setColor(Gui::getNamedColor("standart"));
    m_title->setLayoutIgnored(true);
    addChild(m_title);
    m_title->setPosition(getWidth() - static_cast<int>(S(14.f)), getHeight() / 2, kAlignRight | kAlignCenterY);

    m_picture = GUILazySprite::create(m_subtype.getBigPicture(), 0.f);
    m_picture->setLayoutIgnored(true);
    addChild(m_picture);
    m_picture->setPosition(static_cast<int>(S(8.f)), getHeight() / 2, kAlignLeft | kAlignCenterY);
}

GUIStoreItemSubType::~GUIStoreItemSubType() = default;

void GUIStoreItemSubType::setSelected(bool on) {
    GUIFrame::setSelected(on);
    // Uses the state read back from the base class, not the argument, so the background matches
    // what isSelected tells other code.
    showSelection(*this, isSelected());
}

void GUIStoreItemSubType::setPressed(bool on) {
    GUIFrame::setPressed(on);
    // White multiplies the texture by one and so restores its own colours. Both backgrounds are
    // tinted, the hidden one too, so a selection change during a press shows the right tint.
    const cocos2d::ccColor3B& tint = isPressed() ? kPressedTint : kPlain;
    if (m_normal) m_normal->setColor(tint);
    if (m_selected) m_selected->setColor(tint);
}

// ---- the filter toggle ----------------------------------------------------------------------------

GUIStoreFilter::GUIStoreFilter(const std::string& text, GUIWidget* target, int eventId, int value) {
    setIgnoreInput(false);
    auto normal = Tileset::create(kSubTypeNormalKey, kNormalTileset, 9);
    auto selected = Tileset::create(kSubTypeSelectedKey, kSelectedTileset, 9);
    if (normal) addDecoration(normal);
    if (selected) {
        addDecoration(selected);
        hideDecoration(kSubTypeSelectedKey);
    }
    // Set before the label is made, since the label's width limit and centre are taken from the
    // button's size.
    setSize(static_cast<int>(S(200.f)), normal ? normal->getBordersHeight() : static_cast<int>(S(44.f)));
    m_label = GUILabel::create(text, "static/data/font/normal.fnt", getWidth() - static_cast<int>(S(4.f)), 1, false);
    m_label->setColor(Gui::getNamedColor("title"));
    m_label->setLineSpacing(static_cast<int>(S(-8.f)));
    m_label->setLayoutIgnored(true);
    addChild(m_label);
    m_label->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
    setTag(value);
    setTarget(target, eventId);
}

GUIStoreFilter::~GUIStoreFilter() = default;

void GUIStoreFilter::setSelected(bool on) {
    GUIFrame::setSelected(on);
    // Filters share this switch with the tabs but do not override setPressed, so no press tint is
    // applied here.
    showSelection(*this, isSelected());
}
