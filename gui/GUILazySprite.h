#pragma once
// Sprites whose image may still have to be read: shown at once when the atlas frame or the
// texture is loaded, otherwise read through the screen (WidgetServices::readPicture: the resource
// manager's read) and shown when its completion (bus event 293) arrives; and the sprite button,
// which darkens while pressed or hovered, plays "button" on a click, shows "tap_uni" on a press and
// runs its action from the main-thread queue.
// Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "gui/GUISprite.h"

class GUILazySprite : public GUISprite {
public:
    GUILazySprite() = default;
    GUILazySprite(const std::string& path, float delay);

    static std::shared_ptr<GUILazySprite> create(const std::string& path, float delay);

    /// True when the image is shown at once (always for an empty path); false when it is read
    /// (after delay seconds of updates when the delay is not 0). A new load replaces a pending one.
    bool load(const std::string& path, float delay);
    const std::string& getPath() const { return m_path; }

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

private:
    void requestRead();

    std::string m_path;
};

class GUISpriteButton : public GUILazySprite {
public:
    GUISpriteButton();
    explicit GUISpriteButton(const std::string& path);

    static std::shared_ptr<GUISpriteButton> create(const std::string& path);
    static std::shared_ptr<GUISpriteButton> create();

    /// The action of a click; the button becomes its own event target.
    void setAction(std::function<void()> action);

    /// A click on the button itself queues a copy of the action on the main-thread queue.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

private:
    void setUpButton();

    std::function<void()> m_action;
};
