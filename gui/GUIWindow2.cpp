/*
 * Builds the decorations of a window and keeps them in place. The constructor creates the body,
 * ribbon, buttons and title panel that the kind calls for, and layoutTitleBar positions them by
 * hand because they are excluded from the frame's own layout. A changed size, and the setters for
 * title text, help and the close button, lead back to layoutTitleBar, which hands out the bar's
 * width from the right edge inwards and gives the rest to the title panel. The ribbon's rise is
 * computed once in the constructor and then shared by screen fitting and the bounding box.
 */
#include "gui/GUIWindow2.h"

#include "gui/GuiUnits.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/base/CCAffineTransform.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/WidgetServices.h"

namespace {

constexpr const char* kGeneralBody = "static/data/gui/tilesets/windows/general_";
constexpr const char* kBigBody = "static/data/gui/tilesets/windows/big_general_";
constexpr const char* kSuperTitle = "static/data/gui/tilesets/windows/super_title_";
constexpr const char* kTitlePanel = "static/data/gui/tilesets/windows/title_panel_";
constexpr const char* kCloseImage = "static/data/gui/windows/close_button.png";
constexpr const char* kHelpImage = "static/data/gui/windows/help_button.png";
constexpr const char* kGradientFont = "static/data/font/normal_gradient.fnt";
constexpr const char* kTitleButtonFace = "static/data/gui/tilesets/general/buttons/btn_green_";
constexpr std::uint32_t kRightTop = GUIWidget::kAlignRight | GUIWidget::kAlignTop;
constexpr std::uint32_t kLeftTop = GUIWidget::kAlignLeft | GUIWidget::kAlignTop;
using Gui::Units::kLeftMiddle;
constexpr std::uint32_t kCentreTop = GUIWidget::kAlignCenterX | GUIWidget::kAlignTop;
constexpr std::uint32_t kCentreBottom = GUIWidget::kAlignCenterX | GUIWidget::kAlignBottom;

using Gui::Units::S;

bool hasTitlePanel(int kind) {
    return kind == 1 || kind == 3;
}
bool hasRibbon(int kind) {
    return kind == 2 || kind == 3;
}

// A null tileset counts as zero height, so a panel built on one collapses instead of dereferencing
// null.
int bordersHeight(const std::shared_ptr<Tileset>& tileset) {
    return tileset ? tileset->getBordersHeight() : 0;
}

}  // namespace

GUIWindow2::GUIWindow2(const std::string& name, int kind, int titleZ) : m_kind(kind), m_titleZ(titleZ) {
    // The topic starts as the window's name, so setHelpVisible(true) alone is enough when a
    // tutorial is registered under that name.
    m_helpTopic = name;
    // The qualified call runs the node's own version directly, so no override of setVisible takes
    // part during construction.
    cocos2d::CCNode::setVisible(false);
    setName(name);
    m_titleAlignment = 0;

    const bool big = hasRibbon(kind);
    m_body = Tileset::create(0, big ? kBigBody : kGeneralBody, big ? 256 : 192);
    addDecoration(m_body);

    if (big) {
        auto ribbon = Tileset::create(0, kSuperTitle, 8);
        m_superTitlePanel = GUIFrame::create(getWidth(), bordersHeight(ribbon));
        m_superTitlePanel->addDecoration(ribbon);
        m_superTitlePanel->setLayoutIgnored(true);
        m_superTitlePanel->setPadding(S(20.f), 0, S(20.f), 0);
        m_superTitlePanel->setIgnoreInput(false);
        // This width is provisional; layoutTitleBar sets the text again with the ribbon's real
        // inner width.
        m_superTitleLabel = GUILabel::create("", kGradientFont, getInnerWidth(), 0, false);
        m_superTitleLabel->setLayoutIgnored(true);
        m_superTitlePanel->addChild(m_superTitleLabel, 0.f, 0);
        addChild(m_superTitlePanel, -1.f, 0);
        // The ribbon's bottom sits at the lower edge of the body's top border, so only the part
        // taller than that border sticks out. A ribbon of 60 over a top border of 20 gives a rise
        // of 40. Without a ribbon the rise stays 0.
        m_superTitleRise = bordersHeight(ribbon) - (m_body ? m_body->getTopBorder() : 0);
    }

    m_closeButton = GUISpriteButton::create(kCloseImage);
    // Clicks on this button are addressed to the screen, not to the window, so onWidgetEvent below
    // has no branch for them.
    m_closeButton->setTarget(WidgetServices::get().getScreen().get(), kCloseButtonId);
    m_closeButton->setLayoutIgnored(true);
    // The high z keeps the buttons above the title panel as long as titleZ is smaller than 9999.
    addChild(m_closeButton, 9999.f, 0);

    m_helpButton = GUISpriteButton::create(kHelpImage);
    m_helpButton->setTarget(this, kHelpButtonId);
    m_helpButton->setLayoutIgnored(true);
    m_helpButton->setVisible(false);
    addChild(m_helpButton, 9999.f, 0);

    // The row sizes itself to its buttons, and layoutTitleBar reads that width to place it. It
    // stays hidden, and so takes no room in the bar, until addTitleButton shows it.
    m_titleButtons = GUIFrame::create();
    m_titleButtons->setLayout(kLayoutHorizontal, 0);
    m_titleButtons->setLayoutAlign(kAlignLeft | kAlignCenterY);
    m_titleButtons->setAutoHeight(true);
    m_titleButtons->setAutoWidth(true);
    m_titleButtons->setLayoutIgnored(true);
    m_titleButtons->setVisible(false);
    addChild(m_titleButtons, 9999.f, 0);

    // Content may reach slightly into the body's borders: 6 units at the left, bottom and right, 2
    // at the top. Without a body the borders count as 0, which leaves small negative paddings.
    if (m_body) {
        setPadding(static_cast<int>(static_cast<float>(m_body->getLeftBorder()) - scaleToScreen(6.f)),
                   static_cast<int>(static_cast<float>(m_body->getBottomBorder()) - scaleToScreen(6.f)),
                   static_cast<int>(static_cast<float>(m_body->getRightBorder()) - scaleToScreen(6.f)),
                   static_cast<int>(static_cast<float>(m_body->getTopBorder()) - scaleToScreen(2.f)));
    } else {
        setPadding(static_cast<int>(-scaleToScreen(6.f)), static_cast<int>(-scaleToScreen(6.f)),
                   static_cast<int>(-scaleToScreen(6.f)), static_cast<int>(-scaleToScreen(2.f)));
    }

    if (hasTitlePanel(kind)) {
        auto titleTiles = Tileset::create(0, kTitlePanel, 8);
        m_titlePanel = GUIFrame::create(getWidth(), bordersHeight(titleTiles));
        m_titlePanel->setPadding(S(20.f), 0, 0, 0);
        m_titlePanel->setLayoutIgnored(true);
        m_titlePanel->addDecoration(titleTiles);
        addChild(m_titlePanel, static_cast<float>(titleZ), 0);
        m_titleLabel = GUILabel::create("", Gui::getNormalBoldFontPath(), getInnerWidth(), 0, false);
        m_titleLabel->setColor(Gui::getNamedColor("standart"));
        m_titleLabel->setLayoutIgnored(true);
        m_titlePanel->addChild(m_titleLabel, 0.f, 0);
        // Adds the title panel's height to the top padding so that content starts below it. This
        // must follow the setPadding calls above, since it reads their values back and changes
        // only the top one. The ribbon needs no such room.
        setPadding(getPaddingLeft(), getPaddingBottom(), getPaddingRight(),
                   getPaddingTop() + bordersHeight(titleTiles));
    }

    setPopAnimation(true);
    setDraggable(true);
    setRaiseOnActivate(true);
    setIgnoreInput(false);
    clearFlags(kFlagOpen);
}

GUIWindow2::~GUIWindow2() = default;

// init() runs only here, after construction, so windows should be made through this function
// rather than with the constructor alone.
std::shared_ptr<GUIWindow2> GUIWindow2::create(const std::string& name, int kind, int titleZ) {
    auto window = std::make_shared<GUIWindow2>(name, kind, titleZ);
    window->init();
    return window;
}

// ---- title bar ----------------------------------------------------------------------------------

void GUIWindow2::layoutTitleBar() {
    const int w = getWidth();
    const int h = getHeight();
    // Integer division: a left border of 21 gives half 10, so edge is the width less 20.
    const int half = m_body ? m_body->getLeftBorder() / 2 : 0;
    const int t = m_body ? m_body->getTopBorder() : 0;
    const int edge = w - 2 * half;
    // Width taken so far by visible buttons, counted from the right. With edge 380, a close button
    // of 30 puts the right side of the help button at 350; a help button of 30 then puts the row
    // at 320. A hidden button adds nothing, so its neighbours move up.
    int used = 0;
    if (m_closeButton && m_closeButton->isVisible()) {
        m_closeButton->setPosition(edge, h - t, kRightTop);
        used = m_closeButton->getWidth();
    }
    if (m_helpButton && m_helpButton->isVisible()) {
        m_helpButton->setPosition(edge - used, h - t, kRightTop);
        used += m_helpButton->getWidth();
    }
    if (m_titleButtons && m_titleButtons->isVisible()) {
        m_titleButtons->setPosition(edge - used, h - t, kRightTop);
        used += m_titleButtons->getWidth();
    }
    if (m_titlePanel) {
        // The panel must be resized before the label is refitted, because the label takes its
        // width from the panel's new inner width.
        m_titlePanel->setSize(edge - used, m_titlePanel->getHeight());
        m_titlePanel->setPosition(half, h - t, kLeftTop);
        if (m_titleLabel) {
            // Sets the stored text again, with the alignment kept from setTitle, only to fit it to
            // the current width.
            m_titleLabel->setText(m_titleLabel->getStoredText(), m_titlePanel->getInnerWidth(),
                                  m_titleAlignment, true);
            m_titleLabel->setPosition(m_titlePanel->getPaddingLeft(), m_titlePanel->getHeight() / 2,
                                      kLeftMiddle);
        }
        if (m_titleWidget)
            m_titleWidget->setPosition(m_titlePanel->getPaddingLeft(), m_titlePanel->getHeight() / 2,
                                       kLeftMiddle);
    }
    if (m_superTitlePanel) {
        // The ribbon spans the full window width and ignores the buttons, as it lies above their
        // line.
        m_superTitlePanel->setSize(w, m_superTitlePanel->getHeight());
        m_superTitlePanel->setPosition(w / 2, h - t, kCentreBottom);
        if (m_superTitleLabel) {
            m_superTitleLabel->setText(m_superTitleLabel->getStoredText(), m_superTitlePanel->getInnerWidth(),
                                       1, true);
            // The text sits a little below the ribbon's middle: for a height of 60 and an unscaled
            // offset of 4, y is 26.
            const int y =
                static_cast<int>(static_cast<float>(m_superTitlePanel->getHeight() / 2) - scaleToScreen(4.f));
            m_superTitleLabel->setPosition(m_superTitlePanel->getPaddingLeft(), y, kLeftMiddle);
        }
    }
}

void GUIWindow2::setCloseButtonVisible(bool visible) {
    m_closeButton->setVisible(visible);
    layoutTitleBar();
}

bool GUIWindow2::isCloseButtonVisible() const {
    return m_closeButton->isVisible();
}

void GUIWindow2::setHelpVisible(bool enabled) {
    if (m_helpEnabled == enabled) return;
    m_helpEnabled = enabled;
    updateHelpButton();
}

void GUIWindow2::setHelpTopic(const std::string& topic) {
    if (topic == m_helpTopic) return;
    m_helpTopic = topic;
    updateHelpButton();
}

// The button needs three things at once: help enabled, a topic, and a tutorial known for that
// topic. The last is looked up only here, and the two setters return early on an unchanged value,
// so call this directly when the set of tutorials changes.
void GUIWindow2::updateHelpButton() {
    const bool shown =
        m_helpEnabled && !m_helpTopic.empty() && WidgetServices::get().hasTutorial(m_helpTopic);
    m_helpButton->setVisible(shown);
    layoutTitleBar();
}

void GUIWindow2::setTitle(const std::string& text, int alignment) {
    // Kinds without a title panel ignore the call.
    if (!m_titleLabel || !m_titlePanel) return;
    // Text and widget exclude each other: setting a title drops the widget, and setTitleWidget
    // blanks the text.
    if (m_titleWidget) {
        m_titlePanel->removeChild(m_titleWidget, true);
        m_titleWidget.reset();
    }
    // Kept because layoutTitleBar needs it whenever it refits the text.
    m_titleAlignment = alignment;
    m_titleLabel->setText(Utils::toUpper(text), m_titlePanel->getInnerWidth(), alignment, true);
    layoutTitleBar();
}

void GUIWindow2::setSubtitle(const std::string& text) {
    if (!m_superTitleLabel || !m_superTitlePanel) return;
    m_superTitleLabel->setText(Utils::toUpper(text), m_superTitlePanel->getInnerWidth(), 1, true);
    layoutTitleBar();
}

void GUIWindow2::setTitleWidget(const std::shared_ptr<GUIWidget>& widget) {
    if (!m_titlePanel || !widget) return;
    // The previous widget leaves the panel before the new one replaces the only member that refers
    // to it.
    if (m_titleWidget) m_titlePanel->removeChild(m_titleWidget, true);
    m_titleWidget = widget;
    m_titleWidget->setLayoutIgnored(true);
    m_titlePanel->addChild(m_titleWidget, 0.f, 0);
    if (m_titleLabel) m_titleLabel->setText("");
    layoutTitleBar();
}

void GUIWindow2::setTitleColor(const cocos2d::ccColor3B& colour) {
    if (m_titleLabel) m_titleLabel->setColor(colour);
}

int GUIWindow2::addTitleButton(const std::string& text, std::function<void()> action) {
    // Bold in light yellow: the small gradient's yellow reads at 4:1 on the green face.
    auto label = GUILabel::create(text, Gui::getSmallBoldFontPath(), 0, 0, false);
    label->setColor(Gui::getNamedColor("lightYellow"));
    Gui::Button::TextForm form{label, true, false, 0, S(20.f), 0, S(20.f), 0};
    auto button = Gui::Default::Button::Detail::ButtonWithTextImplFrame::create(
        label, std::nullopt, std::move(action), kTitleButtonFace, cocos2d::ccColor3B{191, 191, 191}, form);
    m_titleButtons->addChild(button, 0.f, 0);
    m_titleButtons->setVisible(true);
    layoutTitleBar();
    // The new button is the last child, so its index is the count less one. Indices hold until
    // hideTitleExtra empties the row, after which numbering starts again at 0.
    return m_titleButtons->getChildCount() - 1;
}

std::shared_ptr<GUIWindow2::TitleButton> GUIWindow2::getTitleButton(int index) {
    // Yields null when the child is not a TitleButton.
    return std::dynamic_pointer_cast<TitleButton>(m_titleButtons->getChildAt(index));
}

void GUIWindow2::hideTitleExtra() {
    m_titleButtons->removeAllChildren(true);
    m_titleButtons->setVisible(false);
}

// The same sum that layoutTitleBar builds up in its used variable: hidden buttons count as 0.
int GUIWindow2::getTitleButtonsWidth() const {
    int width = 0;
    if (m_closeButton->isVisible()) width += m_closeButton->getWidth();
    if (m_helpButton->isVisible()) width += m_helpButton->getWidth();
    if (m_titleButtons->isVisible()) width += m_titleButtons->getWidth();
    return width;
}

int GUIWindow2::getTitleBarsHeight() const {
    return (m_superTitlePanel ? m_superTitlePanel->getInnerHeight() : 0) +
           (m_titlePanel ? m_titlePanel->getInnerHeight() : 0);
}

// ---- screen fitting -----------------------------------------------------------------------------

void GUIWindow2::fitToScreen(float aspect) {
    auto gui = WidgetServices::get().getScreen();
    if (!gui) return;
    const int W = gui->getWidth();
    const int H = gui->getHeight();
    int rise = m_superTitleRise;
    // Windows with a ribbon also leave a gap of S(36) between the ribbon's top and the screen's
    // top edge.
    if (hasRibbon(m_kind)) rise += S(36.f);
    // The side margin also clears what the screen keeps free at its sides (the main screen's
    // menu column), so that a window fitted to the screen never covers the column's captions.
    const int margin = std::max({S(120.f), gui->getPaddingLeft(), gui->getPaddingRight()});
    const int available = W - margin - margin;
    const int top = H - rise;
    // The whole S(148) is left free below the window, since the window hangs from top.
    const int height = top - S(148.f);
    int width = static_cast<int>(static_cast<float>(height) * aspect);
    // Only the width gives way when the sides are tight; the height stays, so the aspect is then
    // not kept. For a height of 900 and an aspect of 1.5 the width would be 1350, but with 1260
    // available the window becomes 1260 by 900.
    if (available < width) width = available;
    setSize(width, height);
    setPosition(W / 2, top, kCentreTop);
}

void GUIWindow2::fillScreen() {
    auto gui = WidgetServices::get().getScreen();
    if (!gui) return;
    const int W = gui->getWidth();
    const int H = gui->getHeight();
    // Lowering the top by the rise lets the ribbon end exactly at the screen's top edge; without a
    // ribbon the window takes the full height.
    setSize(W, H - m_superTitleRise);
    setPosition(W / 2, H - m_superTitleRise, kCentreTop);
}

// ---- overrides ----------------------------------------------------------------------------------

void GUIWindow2::setSize(int width, int height) {
    const int oldWidth = getWidth();
    const int oldHeight = getHeight();
    GUIFrame::setSize(width, height);
    // Compares the sizes the frame reports before and after, not the arguments, so the title bar
    // follows what the base really applied and an unchanged size costs no new layout.
    if (getWidth() != oldWidth || getHeight() != oldHeight) layoutTitleBar();
}

// Extends the box upwards by the rise so that the ribbon counts as part of the window: a 400 by
// 300 window with a rise of 40 gives 400 by 340 before the transform to the parent's space.
cocos2d::CCRect GUIWindow2::getBoundingBox() {
    const cocos2d::CCSize& size = getContentSize();
    return cocos2d::applyAffineToRect(
        cocos2d::CCRect(0.f, 0.f, size.width, size.height + static_cast<float>(m_superTitleRise)),
        getParentTransform());
}

// A window of kind 0 has neither area, so this refuses every drag there even though the
// constructor sets it draggable.
bool GUIWindow2::canStartDragAt(const cocos2d::CCPoint& point) {
    if (m_superTitlePanel && m_superTitlePanel->isPointInside(point)) return true;
    return m_titlePanel && m_titlePanel->isPointInside(point);
}

// Reacts only to a click from the help button itself, checked by both sender and id; everything
// else is dropped without a call to the base.
void GUIWindow2::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& /*point*/) {
    if (code == kUiClicked && sender == m_helpButton.get() && eventId == kHelpButtonId &&
        !m_helpTopic.empty())
        WidgetServices::get().startTutorial(m_helpTopic, true);
}

// The format must hold exactly one string placeholder, which receives the window's name.
void GUIWindow2::announce(int busEvent, const char* format) {
    EventParams params;
    params["module"] = getName();
    params["id"] = getTag();
    Model::getInstance()->post(busEvent, params);
    Varnok::Log::Logger::getInstance()->write(2, "GUIWindow2", formatString(format, getName()));
}

void GUIWindow2::onOpen() {
    // The base runs first, so its own opening work is done before the event goes out; onClose
    // keeps the same order.
    GUIFrame::onOpen();
    announce(BusEvent::kWindowOpened, "onOpen: %s");
}

void GUIWindow2::onClose() {
    GUIFrame::onClose();
    announce(BusEvent::kWindowClosed, "onClose: %s");
}
