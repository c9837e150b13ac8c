#pragma once
// The notification stack of the main screen and the base of its items. The stack shows its
// newest items (up to a fixed number) in a column resting on its bottom edge, oldest lowest; an
// item counts its lifetime only while it is shown, closes when the lifetime is over or its close
// button is clicked, and then leaves the stack, which brings the next older item back into view.
// Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUILazySprite;
class GUISpriteButton;

namespace Gui::Notification {

class ItemsFrame;

namespace Item {

/// How long an item stays once shown: closes after `seconds` of being shown when enabled.
struct Lifetime {
    bool enabled = true;
    float seconds = 15.f;
};

/// The base of every notification kind: panel, optional icon, content frame and close button.
class Frame : public GUIFrame {
public:
    Frame(Lifetime lifetime, const std::string& iconPath);
    /// With the close listener and the countdown rule: when the countdown is not left to the list,
    /// the clock runs from construction on, shown or not.
    Frame(std::function<void()> onCloseAction, Lifetime lifetime, bool clockOnlyWhileShown,
          const std::string& iconPath);
    /// The standard lifetime and no icon.
    Frame() : Frame(Lifetime{}, std::string()) {}
    ~Frame() override;

    /// The standard lifetime of an item: 15 seconds.
    static float defaultLifetime() { return 15.f; }

    /// The frame the kind fills with its texts and buttons.
    std::shared_ptr<GUIFrame> getContent() const { return m_content; }
    /// Shows or hides the item; hiding also sets its clock back to 0.
    void setShown(bool shown);
    void setList(const std::shared_ptr<ItemsFrame>& list) { m_list = list; }
    /// Takes the item out of its stack while the stack lives.
    virtual void removeFromList();

    /// Run once when the close button is clicked.
    void setOnCloseAction(std::function<void()> action) { m_onCloseAction = std::move(action); }
    /// Off: the clock runs from now on whether the item is shown or not (hiding still resets it).
    void setClockOnlyWhileShown(bool on) {
        m_clockOnlyWhileShown = on;
        if (!on) m_clockRunning = true;
    }
    bool isClockOnlyWhileShown() const { return m_clockOnlyWhileShown; }

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const Lifetime& getLifetime() const { return m_lifetime; }
    float getElapsed() const { return m_elapsed; }
    bool isClockRunning() const { return m_clockRunning; }
    std::shared_ptr<GUILazySprite> getIcon() const { return m_icon; }
    std::shared_ptr<GUISpriteButton> getCloseButton() const { return m_closeButton; }
    std::shared_ptr<ItemsFrame> getList() const { return m_list.lock(); }

protected:
    void build(const std::string& iconPath);

private:
    void sizeIcon();

    std::function<void()> m_onCloseAction;
    Lifetime m_lifetime;
    bool m_clockOnlyWhileShown = true;
    bool m_clockRunning = false;
    std::weak_ptr<ItemsFrame> m_list;
    float m_elapsed = 0.f;
    std::shared_ptr<GUILazySprite> m_icon;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUISpriteButton> m_closeButton;
};

}  // namespace Item

/// The stack: its children are the items, oldest first.
class ItemsFrame : public GUIFrame {
public:
    /// Mode 0: the newest maxVisible items are shown; mode 1: every item is hidden.
    static constexpr int kModeRecent = 0;
    static constexpr int kModeHidden = 1;

    explicit ItemsFrame(int maxVisible);
    ~ItemsFrame() override;

    /// Appends the item (an empty pointer does nothing) and runs the visibility pass.
    void addItem(const std::shared_ptr<Item::Frame>& item);
    /// Takes the item out without closing it.
    void removeItem(const std::shared_ptr<Item::Frame>& item);
    void showRecent();
    void hideAll();
    void updateVisibility();

    /// The oldest item of the kind whose getKey() equals the key; empty when none matches.
    template <class Kind, class Key>
    std::shared_ptr<Kind> findItem(const Key& key) const {
        return findItemIf<Kind>([&key](const Kind& item) { return item.getKey() == key; });
    }
    /// The oldest item of the kind.
    template <class Kind>
    std::shared_ptr<Kind> findItem() const {
        return findItemIf<Kind>([](const Kind&) { return true; });
    }
    /// The oldest item of the kind that the predicate accepts.
    template <class Kind, class Pred>
    std::shared_ptr<Kind> findItemIf(Pred matches) const {
        for (const auto& child : getChildren())
            if (auto item = std::dynamic_pointer_cast<Kind>(child))
                if (matches(*item)) return item;
        return nullptr;
    }

    int getMaxVisible() const { return m_maxVisible; }
    int getMode() const { return m_mode; }

    void updateLayout() override;

private:
    int m_maxVisible;
    int m_mode = kModeHidden;
};

}  // namespace Gui::Notification
