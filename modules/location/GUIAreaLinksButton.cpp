/*
 * Draws a bar button whose look follows from the interactive, selected and pressed flags of the
 * base frame and from a mark icon. The setters store their input and call refreshState(), which
 * works out icons, tint and pointer anew. update() adds what depends on time: the cooldown that
 * ends in setInteractive(true), and the blinking of a marked button. The widgets are created in
 * init(); until then refreshState() does nothing.
 */
#include "modules/location/GUIAreaLinksButton.h"

#include <utility>

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/main_screen/ActionPointer.h"

namespace {

const char* const kButtonTiles = "static/data/gui/tilesets/general/buttons/btn_green_";
const char* const kTitleFont = "static/data/font/large.fnt";
constexpr std::uint32_t kAlignCentreBottom = GUIWidget::kAlignCenterX | GUIWidget::kAlignBottom;
/// The code the bar is told when a cooldown ends (it takes no action on it).
constexpr int kCooldownEnded = 104;

}  // namespace

GUIAreaLinksButton::GUIAreaLinksButton(std::string iconName, std::string title)
    : m_iconName(std::move(iconName)), m_titleText(std::move(title)) {}

GUIAreaLinksButton::~GUIAreaLinksButton() = default;

void GUIAreaLinksButton::init() {
    GUIFrame::init();
    m_background = Tileset::create(0, kButtonTiles, 8);
    if (m_background) {
        setHeight(m_background->getBordersHeight());
        addDecoration(m_background);
    }
    setLayout(kLayoutHorizontal, 0);
    setAutoWidth(true);
    const int side = Gui::Units::S(24.f);
    setPadding(side, 0, side, 0);
    const std::string icon = "static/data/gui/icons/icon_" + m_iconName;
    m_activeIcon = GUISprite::create(icon + "_active.png");
    m_activeIcon->setVisible(false);
    m_inactiveIcon = GUISprite::create(icon + "_inactive.png");
    m_title = GUILabel::create(m_titleText, kTitleFont, 0, 0, false);
    m_title->setColor(Gui::getNamedColor("lightGreen"));
    addChild(m_activeIcon);
    addChild(m_inactiveIcon);
    addChild(m_title);
    m_pointer = ActionPointer::create(2, scaleToScreen(2.f));
    // Anchored by its bottom middle to the button's top edge and left out of the layout, so it
    // stands above the face without widening the button.
    m_pointer->setPosition(getWidth() / 2, getHeight(), kAlignCentreBottom);
    m_pointer->setVisible(false);
    m_pointer->setLayoutIgnored(true);
    m_pointer->setTarget(this, 0);
    addChild(m_pointer);
    // Brings the new widgets in line with flags or a mark set before init().
    refreshState();
}

void GUIAreaLinksButton::update(float dt) {
    // Time runs only while the button is not interactive. A step longer than the rest ends the
    // cooldown: 0.3 left and a dt of 0.5 give -0.2, which becomes 0 before the button is enabled
    // and the parent told.
    if (!isInteractive() && m_cooldown > 0.0) {
        m_cooldown -= dt;
        if (m_cooldown <= 0.0) {
            m_cooldown = 0.0;
            setInteractive(true);
            if (GUIFrame* parent = getParentFrame())
                notifyTarget(parent, getSharedPtr(), getTag(), kCooldownEnded, UiEventPoint{});
        }
    }
    // Tied to the inactive icon, so the blink pauses while the active icon is shown and later goes
    // on from the same phase.
    if (!m_markIcon.empty() && m_inactiveIcon->isVisible()) {
        m_blinkTime += dt;
        if (m_blinkTime > m_blinkPeriod) {
            m_blinkDimming = !m_blinkDimming;
            // Subtracting the period keeps the excess: 0.9 plus a step of 0.2 gives 1.1, so the
            // direction flips and the new phase starts at 0.1.
            m_blinkTime -= m_blinkPeriod;
        }
        const float opacity = m_blinkDimming ? Utils::interpolate(255.f, 50.2f, m_blinkTime, m_blinkPeriod)
                                             : Utils::interpolate(50.f, 255.f, m_blinkTime, m_blinkPeriod);
        m_inactiveIcon->setOpacity(static_cast<std::uint8_t>(static_cast<int>(opacity)));
    }
    GUIFrame::update(dt);
}

void GUIAreaLinksButton::setSelected(bool on) {
    // The base class stores the flag first, because refreshState() reads it back; setInteractive()
    // and setPressed() keep the same order.
    GUIFrame::setSelected(on);
    refreshState();
}

void GUIAreaLinksButton::setInteractive(bool on) {
    GUIFrame::setInteractive(on);
    refreshState();
}

void GUIAreaLinksButton::setPressed(bool on) {
    GUIFrame::setPressed(on);
    refreshState();
}

void GUIAreaLinksButton::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (sender && sender == m_pointer.get() && code == kUiClicked) {
        // Posted as the button's own event, so the bar can match this button, not the pointer,
        // against its categories.
        postUiEvent(kUiClicked, point);
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

void GUIAreaLinksButton::setMark(const std::string& iconPath) {
    m_markIcon = iconPath;
    // update() stops writing the opacity once the mark is empty, so a half-faded icon would stay
    // that way without this.
    if (m_markIcon.empty() && m_inactiveIcon) m_inactiveIcon->setOpacity(255);
    refreshState();
}

void GUIAreaLinksButton::setCooldown(double seconds) {
    // Replaces the rest of an earlier cooldown. With 5 the button is inert until update() has
    // counted five seconds.
    m_cooldown = seconds;
    setInteractive(seconds <= 0.0);
}

void GUIAreaLinksButton::refreshState() {
    if (!m_activeIcon || !m_inactiveIcon) return;
    cocos2d::ccColor3B tint{255, 255, 255};
    // Being inert outranks being selected or pressed: a selected button in cooldown shows the
    // inactive icon and the darkest tint.
    if (!isInteractive()) {
        m_activeIcon->setVisible(false);
        m_inactiveIcon->setVisible(true);
        tint = cocos2d::ccColor3B{128, 128, 128};
    } else if (isSelected() || isPressed()) {
        m_activeIcon->setVisible(true);
        m_inactiveIcon->setVisible(false);
        tint = cocos2d::ccColor3B{196, 196, 196};
    } else {
        m_activeIcon->setVisible(false);
        m_inactiveIcon->setVisible(true);
    }
    if (m_background) m_background->setColor(tint);
    if (!m_pointer) return;
    // The pointer depends on the mark and the selection alone, so a marked button keeps it while
    // greyed or pressed.
    if (m_markIcon.empty() || isSelected()) {
        m_pointer->setVisible(false);
        m_pointer->stopAnimation();
    } else {
        m_pointer->setVisible(true);
        m_pointer->setIcon(m_markIcon);
        m_pointer->startAnimation();
    }
}
