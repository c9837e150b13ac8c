/*
 * Builds the rows of an NPC dialog from auto-height frames: a constructor lays out the fixed parts
 * for a given width, and a setter later fills in the data and lays the row out again. Widths go
 * down from the slot through its padding to the text, and heights come back up from the text, so
 * the updateLayout() calls follow the text. A quest's status number becomes an enum name, and that
 * name picks the icon. Quest entries and answers share the two opacities that show a press.
 */
#include "modules/quests/NpcDialogSlots.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "gui/DefaultStyles.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "records/QuestRecords.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kSlotPlayerBubble = "static/data/gui/panels/panel10";
const char* const kSlotAnswerPanel = "static/data/gui/tilesets/general/frames/panel_dark_yellow_";
const char* const kSlotIconsFolder = "static/data/gui/icons/";
const char* const kSlotNormalFont = "static/data/font/normal.fnt";
// Out of 255: a panel at rest is drawn at about 70 percent and turns opaque while pressed.
constexpr int kSlotReleasedOpacity = 178;
constexpr int kSlotPressedOpacity = 255;

constexpr std::uint32_t kSlotNameLeft = GUIWidget::kAlignCenterY | GUIWidget::kAlignLeft;    // 6
constexpr std::uint32_t kSlotNameRight = GUIWidget::kAlignCenterY | GUIWidget::kAlignRight;  // 10
constexpr std::uint32_t kSlotTopLeft = GUIWidget::kAlignTop | GUIWidget::kAlignLeft;         // 20
constexpr std::uint32_t kSlotTopRight = GUIWidget::kAlignTop | GUIWidget::kAlignRight;       // 24

// Makes an empty view; the caller sets the text afterwards, when the pushed colour and font are
// already in place. The style starts as a copy of the view's current one, so its other fields keep
// their values. A negative width, left by a slot narrower than its padding, becomes 0.
std::shared_ptr<GUICustomRichTextView> slotTextView(int width, const std::string& font) {
    auto view = GUICustomRichTextView::create(static_cast<float>(std::max(0, width)), 0.f);
    RichTextStyle style = view->currentStyle();
    style.m_color = NpcDialogSlots::kSlotTextColour;
    style.m_fontPath = font;
    view->pushStyle(style);
    return view;
}

}  // namespace

namespace NpcDialogSlots {

const cocos2d::ccColor3B kSlotTextColour{50, 35, 27};

std::string statusName(int status) {
    World* world = World::getInstance();
    return world ? world->getEnumName("questStatus", status) : std::string();
}

// Works on the name alone and does not look whether the picture exists: "availableSoon" gives
// static/data/gui/icons/availableSoon.png, while "../a" gives an empty path.
std::string statusIconPath(const std::string& name) {
    // Enum names are data: one that reaches out of the icon folder names no icon.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
        return std::string();
    return kSlotIconsFolder + (name == "availableTalk" ? std::string("availableReusable") : name) + ".png";
}

}  // namespace NpcDialogSlots

// ---- one line of the conversation ---------------------------------------------------------------

GUIConversationSlot::GUIConversationSlot(int width) {
    setSize(width, 0);
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
    // Size and padding come before the parts, which take their width from getInnerWidth().
    setPadding(S(40.f), S(24.f), S(40.f), S(24.f));
    for (std::shared_ptr<GUIFrame>* part : {&m_bubble, &m_nameRow}) {
        *part = GUIFrame::create(getInnerWidth(), 0);
        (*part)->setAutoHeight(true);
        (*part)->setLayout(kLayoutVertical, 0);
    }
    // Stacked upwards: the name row shows above the bubble.
    addChild(m_bubble, 0.f, 0);
    addChild(m_nameRow, 0.f, 0);
}

GUIConversationSlot::~GUIConversationSlot() = default;

// Can be called again on the same slot: the old text, name and panel are dropped first, and the
// bubble is dressed anew for the side now speaking.
void GUIConversationSlot::setContent(const std::string& text, bool playerSide, const std::string& name,
                                     const std::shared_ptr<GUIWidget>& portrait) {
    m_playerSide = playerSide;
    m_bubble->removeAllChildren(true);
    m_nameRow->removeAllChildren(true);

    // The panel is a decoration, not a child, so removing the children leaves it; without this
    // call each new line would add a panel on top of the last.
    m_bubble->clearDecorations();
    if (playerSide) {
        m_bubble->setPadding(S(64.f), S(16.f), S(40.f), S(16.f));
        if (auto tiles = Tileset::create(0, kSlotPlayerBubble, 8)) m_bubble->addDecoration(tiles);
    } else {
        m_bubble->setPadding(S(40.f), S(16.f), S(64.f), S(16.f));
        if (auto tiles = Tileset::create(0, Gui::Default::getYellowPanelTileset(), 8)) m_bubble->addDecoration(tiles);
    }
    // Made only after the side's padding is set, because the text wraps to the bubble's inner
    // width.
    auto view = slotTextView(m_bubble->getInnerWidth(), kSlotNormalFont);
    view->setText(text);
    m_bubble->addChild(view, 0.f, 0);

    if (playerSide) {
        m_nameRow->setLayoutAlign(kSlotNameLeft);
        m_nameRow->setPadding(S(84.f), S(28.f), S(40.f), S(28.f));
    } else {
        m_nameRow->setLayoutAlign(kSlotNameRight);
        m_nameRow->setPadding(S(40.f), S(50.f), S(96.f), S(28.f));
    }
    // The nick is the player's own text: a plain label, never markup.
    auto label = GUILabel::create(name, Gui::getLargeFontPath(), 0, 0, false);
    label->setColor(NpcDialogSlots::kSlotTextColour);
    m_nameRow->addChild(label, 0.f, 0);
    // The slot's height follows its text, and setPortrait() places the picture at getHeight(), so
    // the layout has to be settled before the portrait goes in.
    updateLayout();

    setPortrait(portrait, playerSide);
}

void GUIConversationSlot::setPortrait(const std::shared_ptr<GUIWidget>& portrait, bool playerSide) {
    if (m_portrait) removeChild(m_portrait, true);
    m_portrait = portrait;
    if (!m_portrait) return;
    // Kept out of the vertical stacking, so the portrait stays in its corner and takes no room
    // from the bubble and the name row.
    m_portrait->setLayoutIgnored(true);
    addChild(m_portrait, 0.f, 0);
    if (playerSide) {
        // A portrait that is not a GUISprite is placed the same way but keeps its own scale.
        if (auto* sprite = dynamic_cast<GUISprite*>(m_portrait.get())) sprite->setScreenScale(0.7f);
        m_portrait->setAnchorRelative(false);
        m_portrait->setPosition(0, getHeight(), kSlotTopLeft);
    } else {
        m_portrait->setPosition(getWidth(), getHeight(), kSlotTopRight);
    }
}

// ---- one quest entry -----------------------------------------------------------------------------

GUIDialogSlot::GUIDialogSlot(int width) {
    setWidth(width);
    setAutoHeight(true);
    setIgnoreInput(false);
    setLayout(kLayoutHorizontal, S(16.f));
    setPadding(S(16.f), 0, 0, 0);

    // The picture stays empty until setQuest() knows the status.
    m_icon = GUISprite::create(std::string());
    addChild(m_icon, 0.f, 0);

    m_textPanel = GUIFrame::create();
    m_textPanel->setLayout(kLayoutHorizontal, 0);
    // Must stay the panel's first decoration: setPressed() finds it again as decoration 0.
    if (auto tiles = Tileset::create(0, Gui::Default::getYellowPanelTileset(), 8)) {
        tiles->setOpacity(kSlotReleasedOpacity, false);
        m_textPanel->addDecoration(tiles);
    }
    m_textPanel->setPadding(S(16.f), S(8.f), S(8.f), S(8.f));
    m_textPanel->setAutoHeight(true);
    // Stacked left to right in list order: after the icon.
    addChild(m_textPanel, 0.f, -1);

    m_titleLabel = GUILabel::create(std::string(), Gui::getLargeFontPath(), 0, 0, false);
    m_titleLabel->setColor(NpcDialogSlots::kSlotTextColour);
    m_textPanel->addChild(m_titleLabel, 0.f, 0);
}

GUIDialogSlot::~GUIDialogSlot() = default;

void GUIDialogSlot::setPressed(bool on) {
    GUIFrame::setPressed(on);
    // The opacity follows isPressed() as the base class leaves it, not the argument. Without a
    // tile set the cast gives null and only the look stays unchanged.
    if (auto* tiles = dynamic_cast<Tileset*>(m_textPanel ? m_textPanel->getDecoration(0).get() : nullptr))
        tiles->setOpacity(isPressed() ? kSlotPressedOpacity : kSlotReleasedOpacity, false);
}

// The steps depend on each other: the icon's width decides the panel's width, and that decides how
// much room the title has.
void GUIDialogSlot::setQuest(const PropertyBag& quest) {
    const std::string name = NpcDialogSlots::statusName(quest.getInt(QuestDescription::kStatus));
    if (m_icon) m_icon->setImage(NpcDialogSlots::statusIconPath(name), false);
    const int iconWidth = m_icon ? m_icon->getWidth() : 0;
    // The panel takes what the icon and the gap leave: an inner width of 500, a spacing of 16 and
    // an icon 64 wide give 420. The result never drops below 0.
    m_textPanel->setWidth(std::max(0, getInnerWidth() - getSpacing() - iconWidth));
    m_titleLabel->setText(quest.getString(QuestDescription::kTitle), m_textPanel->getInnerWidth(), 0, false);
    // The inner panel is laid out first, since the slot's own height is worked out from it.
    m_textPanel->updateLayout();
    updateLayout();
    if (name == "availableSoon") setInteractive(false);
}

// ---- one answer ------------------------------------------------------------------------------------

GUIAnswerSlot::GUIAnswerSlot(int width) {
    setSize(width, 0);
    setPadding(S(12.f), S(16.f), S(12.f), S(16.f));
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
    m_background = Tileset::create(0, kSlotAnswerPanel, 8);
    if (m_background) {
        m_background->setOpacity(kSlotReleasedOpacity, false);
        addDecoration(m_background);
    }
    // The padding set above is subtracted by hand to get the text's width; slotTextView() raises a
    // negative result to 0.
    m_textView = slotTextView(width - getPaddingLeft() - getPaddingRight(), Gui::getLargeFontPath());
    addChild(m_textView, 0.f, 0);
}

GUIAnswerSlot::~GUIAnswerSlot() = default;

void GUIAnswerSlot::setPressed(bool on) {
    GUIFrame::setPressed(on);
    if (m_background) m_background->setOpacity(isPressed() ? kSlotPressedOpacity : kSlotReleasedOpacity, false);
}

// The id is only stored, for getAnswerId() to tell which answer the slot stands for. The text is
// kept as it was given, markup included, next to the view that renders it.
void GUIAnswerSlot::setAnswer(int answerId, const std::string& text) {
    m_answerId = answerId;
    m_answerText = text;
    m_textView->setText(text);
    updateLayout();
}
