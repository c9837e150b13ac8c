/*
 * Shows a sprite from its path at once if the image is loaded, otherwise asks for a read and waits
 * on the Model bus for the answer. The path stored by load is the shared state: the deferred
 * request, the event filter and the final setImage all use its current value, so an answer for a
 * replaced path is ignored. The button variant adds click handling on top and hands its action to
 * the main-thread queue.
 */
#include "gui/GUILazySprite.h"

#include <vector>

#include <boost/any.hpp>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "engine/cache/ImageService.h"
#include "gui/WidgetServices.h"
#include "net/download/ResourcePath.h"

namespace {

constexpr int kReadData = BusEvent::kResourceDataRead;

}  // namespace

// ---- GUILazySprite -----------------------------------------------------------------------------

GUILazySprite::GUILazySprite(const std::string& path, float delay) {
    load(path, delay);
}

std::shared_ptr<GUILazySprite> GUILazySprite::create(const std::string& path, float delay) {
    auto sprite = std::make_shared<GUILazySprite>(path, delay);
    sprite->init();
    return sprite;
}

bool GUILazySprite::load(const std::string& path, float delay) {
    m_path = path;
    // Drops the wait for an earlier path first, so an image shown at once leaves no listener
    // behind.
    Model::getInstance()->removeListener(kReadData, this);
    if (setImage(path, true)) return true;
    if (delay != 0.f) {
        // The deferred request reads the path current when it runs.
        addDeferredAction(delay, [this] { requestRead(); });
        return false;
    }
    requestRead();
    return false;
}

void GUILazySprite::requestRead() {
    if (m_path.empty()) return;
    // Listens before asking for the read, so an answer sent during the readPicture call is caught
    // too.
    Model::getInstance()->addListener(kReadData, this);
    WidgetServices::get().readPicture(m_path);
}

void GUILazySprite::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == kReadData && !m_path.empty()) {
        auto urlIt = params.find("url");
        // The pointer form of any_cast gives null for a value of another type instead of throwing,
        // so such an event is simply not matched.
        const std::string* url =
            urlIt == params.end() ? nullptr : boost::any_cast<std::string>(&urlIt->second);
        // The resource manager reports the requested text.
        if (url && (*url == m_path || *url == ResourcePath(m_path).getFullUrl())) {
            // One answer ends the wait; a later event for the same path is not expected until load
            // asks again.
            Model::getInstance()->removeListener(kReadData, this);
            auto successIt = params.find("success");
            const bool* success =
                successIt == params.end() ? nullptr : boost::any_cast<bool>(&successIt->second);
            if (success && *success) {
                auto dataIt = params.find("data");
                const auto* data = dataIt == params.end()
                                       ? nullptr
                                       : boost::any_cast<std::shared_ptr<cocos2d::CCData>>(&dataIt->second);
                // The texture is made under m_path before setImage asks for that same path. After
                // a failed read or without data this step is skipped and setImage still runs.
                if (data && *data) Image::createTexture(m_path, *data, false);
            }
            setImage(m_path, false);
        }
    }
    GUISprite::onEvent(eventId, sender, params);
}

// ---- GUISpriteButton ---------------------------------------------------------------------------

GUISpriteButton::GUISpriteButton() {
    setUpButton();
}

GUISpriteButton::GUISpriteButton(const std::string& path) {
    setUpButton();
    load(path, 0.f);
}

void GUISpriteButton::setUpButton() {
    setStateTinting(true);
    setIgnoreInput(false);
    setEventSound(kUiClicked, "button");
    setEventEffect(kUiPressed, "tap_uni");
}

std::shared_ptr<GUISpriteButton> GUISpriteButton::create(const std::string& path) {
    auto button = std::make_shared<GUISpriteButton>(path);
    button->init();
    return button;
}

std::shared_ptr<GUISpriteButton> GUISpriteButton::create() {
    auto button = std::make_shared<GUISpriteButton>();
    button->init();
    return button;
}

// Clicks reach onWidgetEvent only through the target set here. An empty action leaves the target
// in place, and clicks then do nothing.
void GUISpriteButton::setAction(std::function<void()> action) {
    m_action = std::move(action);
    setTarget(this, 0);
}

void GUISpriteButton::onWidgetEvent(GUIWidget* sender, int, int code, const UiEventPoint&) {
    if (code != kUiClicked || sender != this || !m_action) return;
    // The queue holds its own copy, so the action may replace m_action or release the button while
    // it runs.
    MainThreadQueue::getInstance()->post(std::function<void()>(m_action));
}
