/*
 * Shows notification rows, each with an optional icon, a content area and a close button, and
 * limits how many are visible at once. The close button and an expired lifetime both end in
 * close(), whose onClose() takes the row out of its list, after which the list decides again which
 * rows to show. The list holds the rows as children, while a row refers back to it only weakly.
 * Visibility passes through setShown(), which also steers the row's clock.
 */
#include "gui/NotificationFrames.h"

#include <algorithm>

#include "gui/GuiUnits.h"

#include "engine/platform/Platform.h"
#include "gui/GUILazySprite.h"
#include "gui/RemainingSpace.h"
#include "gui/Tileset.h"

namespace Gui::Notification {

namespace {

using Gui::Units::S;

}  // namespace

namespace Item {

Frame::Frame(Lifetime lifetime, const std::string& iconPath) : m_lifetime(lifetime) {
    build(iconPath);
}

// With clockOnlyWhileShown the clock starts stopped and waits for setShown(true); otherwise it
// runs from construction.
Frame::Frame(std::function<void()> onCloseAction, Lifetime lifetime, bool clockOnlyWhileShown,
             const std::string& iconPath)
    : m_onCloseAction(std::move(onCloseAction)),
      m_lifetime(lifetime),
      m_clockOnlyWhileShown(clockOnlyWhileShown),
      m_clockRunning(!clockOnlyWhileShown) {
    build(iconPath);
}

// Matters when the row goes before its icon image has arrived: sizeIcon() has not yet unregistered
// it, and an icon that outlives the row would keep a pointer to it.
Frame::~Frame() {
    if (m_icon) m_icon->removeListener(GUISprite::kImageChangedEvent, this);
}

void Frame::build(const std::string& iconPath) {
    setLayout(kLayoutHorizontal, S(10));
    setLayoutAlign(kAlignLeft | kAlignCenterY);
    setSize(S(1400), S(100));
    setPadding(S(16), S(16), S(16), S(16));
    if (auto panel = Tileset::create(0, "static/data/gui/tilesets/notification/notification_base_", 8))
        addDecoration(panel);

    std::shared_ptr<GUIFrame> iconFrame;
    if (!iconPath.empty()) {
        auto background = GUISprite::create("static/data/gui/icons/notification/iconbg.png");
        // Background and icon are both left out of the layout so that they can overlap. The frame
        // therefore takes its size from the background, and the icon is centred by hand.
        background->setLayoutIgnored(true);
        iconFrame = GUIFrame::create();
        iconFrame->setSize(background->getWidth(), background->getHeight());
        m_icon = GUILazySprite::create("", 0.f);
        m_icon->setLayoutIgnored(true);
        m_icon->setPosition(iconFrame->getWidth() / 2, iconFrame->getHeight() / 2,
                            kAlignCenterX | kAlignCenterY);
        iconFrame->addChild(background);
        iconFrame->addChild(m_icon);
        // Registered before load(), so an image that is ready at once still reaches sizeIcon().
        m_icon->addListener(GUISprite::kImageChangedEvent, this);
        m_icon->load(iconPath, 0.f);
    }

    m_content = GUIFrame::create();
    m_content->setLayout(kLayoutVertical, 0);
    m_content->setLayoutAlign(kAlignLeft | kAlignTop);

    m_closeButton = GUISpriteButton::create("static/data/gui/notification/close_button.png");
    m_closeButton->setTarget(this, 0);

    if (iconFrame) addChild(iconFrame, 0.f, 0);
    addChild(m_content, 0.f, 0);
    addChild(m_closeButton, 0.f, 0);
    // Comes last, when the icon frame and the close button are already siblings of the content.
    Gui::fillRemainingSize(m_content);
}

// Hiding resets the clock, so a row with a 5 second lifetime hidden after 4 gets the full 5 when
// shown again. Showing a row that is already visible leaves the elapsed time alone, so repeated
// visibility passes do not prolong it.
void Frame::setShown(bool shown) {
    if (m_clockOnlyWhileShown) m_clockRunning = shown;
    if (!shown) m_elapsed = 0.f;
    setVisible(shown);
}

void Frame::removeFromList() {
    if (auto list = m_list.lock()) list->removeItem(std::static_pointer_cast<Frame>(getSharedPtr()));
}

void Frame::update(float dt) {
    if (m_lifetime.enabled) {
        if (m_clockRunning) m_elapsed += dt;
        // The comparison is strict: a row whose elapsed time exactly equals its lifetime stays
        // until a later update.
        if (m_elapsed > m_lifetime.seconds) close();
    }
    GUIWidget::update(dt);
}

void Frame::onClose() {
    GUIFrame::onClose();
    removeFromList();
}

void Frame::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked || !sender || sender != m_closeButton.get()) return;
    if (m_onCloseAction) {
        // The local copy keeps the callable alive during the call, even if the action replaces or
        // clears the member.
        const std::function<void()> action = m_onCloseAction;
        action();
    }
    close();
}

void Frame::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == GUISprite::kImageChangedEvent && m_icon && sender == m_icon.get()) sizeIcon();
    GUIWidget::onEvent(eventId, sender, params);
}

void Frame::sizeIcon() {
    const int width = m_icon->getImageWidth();
    // Scales by width alone: at a screen scale of 1 an image 140 pixels wide gets factor 0.5. An
    // image without width gets a fixed factor instead of a division by zero.
    m_icon->setScale(width != 0 ? scaleToScreen(70.f) / static_cast<float>(width) : scaleToScreen(2.f));
    // Only the first image change sets the scale; later ones no longer reach this row.
    m_icon->removeListener(GUISprite::kImageChangedEvent, this);
}

}  // namespace Item

ItemsFrame::ItemsFrame(int maxVisible) : m_maxVisible(maxVisible) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCenterX | kAlignBottom);
}

ItemsFrame::~ItemsFrame() = default;

// The list must itself be held by a shared pointer, because the row is given one to find its way
// back on closing.
void ItemsFrame::addItem(const std::shared_ptr<Item::Frame>& item) {
    if (!item) return;
    addChild(item, 0.f, 0);
    item->setIgnoreInput(false);
    item->setList(std::static_pointer_cast<ItemsFrame>(getSharedPtr()));
    const auto& children = getChildren();
    if (children.empty() || children.back() != item) {
        updateVisibility();  // not appended (held by another frame): the whole pass
        return;
    }
    // The visibility pass narrowed to the two items an append can change: the new one, and in
    // the recent mode the one it pushes out of the newest maxVisible. A long list fills in
    // linear time.
    if (m_mode == kModeHidden) {
        item->setShown(false);
    } else if (m_mode == kModeRecent) {
        const std::size_t count = children.size();
        if (m_maxVisible >= 0 && count > static_cast<std::size_t>(m_maxVisible)) {
            // With 3 visible and 5 children after the append, index 5 - 1 - 3 = 1 is hidden and 2
            // to 4 remain. With a maximum of 0 the index is that of the new row itself.
            const auto& pushedOut = children[count - 1 - static_cast<std::size_t>(m_maxVisible)];
            if (auto old = std::dynamic_pointer_cast<Item::Frame>(pushedOut)) old->setShown(false);
        }
        item->setShown(m_maxVisible > 0);
    }
}

void ItemsFrame::updateLayout() {
    // The visibility passes show at most the newest maxVisible items: the layout is given them
    // alone, rather than walking the whole list at every item added.
    const std::size_t count = m_children.size();
    // A negative maximum is raised to 0 before the cast, which would otherwise turn it into a huge
    // count.
    const std::size_t shown =
        m_mode == kModeRecent ? std::min(count, static_cast<std::size_t>(std::max(m_maxVisible, 0))) : 0;
    if (shown == count) {
        GUIFrame::updateLayout();
        return;
    }
    std::vector<std::shared_ptr<GUIWidget>> all;
    // The base layout works on m_children, so the list is swapped for its tail during the call: of
    // 10 rows with 3 visible it sees indexes 7 to 9. The swap back restores the full list and
    // discards any change made to m_children meanwhile.
    all.swap(m_children);
    m_children.assign(all.end() - static_cast<std::ptrdiff_t>(shown), all.end());
    GUIFrame::updateLayout();
    m_children.swap(all);
}

// The full pass lets an older hidden row move into the place that has become free.
void ItemsFrame::removeItem(const std::shared_ptr<Item::Frame>& item) {
    if (item) removeChild(std::shared_ptr<GUIWidget>(item), true);
    updateVisibility();
}

void ItemsFrame::showRecent() {
    m_mode = kModeRecent;
    const std::vector<std::shared_ptr<GUIWidget>> children = getChildren();
    const int count = static_cast<int>(children.size());
    // 5 children and a maximum of 3 give start 2; with fewer children than the maximum all rows
    // are shown. A negative maximum puts start beyond the end, so none are.
    const int start = count >= m_maxVisible ? count - m_maxVisible : 0;
    for (int i = 0; i < count; ++i)
        if (auto item = std::dynamic_pointer_cast<Item::Frame>(children[static_cast<std::size_t>(i)]))
            item->setShown(i >= start);
}

// The mode persists, so rows added later also start hidden until showRecent() is called.
void ItemsFrame::hideAll() {
    m_mode = kModeHidden;
    const std::vector<std::shared_ptr<GUIWidget>> children = getChildren();
    for (const auto& child : children)
        if (auto item = std::dynamic_pointer_cast<Item::Frame>(child)) item->setShown(false);
}

void ItemsFrame::updateVisibility() {
    if (m_mode == kModeRecent)
        showRecent();
    else if (m_mode == kModeHidden)
        hideAll();
}

}  // namespace Gui::Notification
