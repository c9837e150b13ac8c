// SDL input and window events: touches through the GL view, text to the IME dispatcher, and
// events on the bus.

#include <cstring>
#include <memory>
#include <string>

#include "app/DesktopApp.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "engine/director/CCDirector.h"
#include "engine/director/CCGLView.h"
#include "engine/ime/CCIMEDispatcher.h"
#include "engine/nodes/CCTouch.h"

namespace {

// sendTouch() receives these as plain numbers, and tick() passes a literal 0 for its hover. kHover
// must therefore stay first.
enum TouchKind { kHover, kBegin, kMove, kEnd, kWheel };

void post(int eventId, EventParams params = EventParams()) {
    Model::getInstance()->post(eventId, params);
}

void dispatchNow(int eventId) {
    Model::getInstance()->dispatch(eventId, EventParams());
}

// "keyCode" holds the scancode, the physical key position, and not the character of the current
// layout. Listeners that need more find the whole SDL event beside it.
EventParams keyParams(const SDL_Event& event) {
    EventParams params;
    params["keyCode"] = static_cast<int>(event.key.keysym.scancode);
    params["event"] = event;
    return params;
}

// "button" is present only for presses and releases; moves and the wheel leave it out.
EventParams positionParams(int x, int y, bool withButton) {
    EventParams params;
    if (withButton) params["button"] = 1;
    params["x"] = x;
    params["y"] = y;
    return params;
}

// Caps Lock and Num Lock are not tested, so Enter still counts as plain while either is on.
bool hasPlainModifiers(Uint16 mod) {
    return (mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0;
}

}  // namespace

// Sends one touch at the last stored mouse position, in output pixels. A caller with a new
// position must store it first.
void DesktopApp::sendTouch(int kind, float wheelDelta, bool doubleClick) {
    auto touch =
        std::make_shared<cocos2d::CCTouch>(static_cast<float>(m_mouseX), static_cast<float>(m_mouseY));
    touch->setDelta(wheelDelta);
    touch->setDoubleClick(doubleClick);
    const cocos2d::TouchSet touches{touch};
    cocos2d::CCGLView* view = cocos2d::CCGLView::getInstance();
    switch (kind) {
        case kHover:
            view->handleTouchesHover(touches);
            break;
        case kBegin:
            view->handleTouchesBegin(touches);
            break;
        case kMove:
            view->handleTouchesMove(touches);
            break;
        case kEnd:
            view->handleTouchesEnd(touches);
            break;
        case kWheel:
            view->handleTouchesWheel(touches);
            break;
        default:
            break;
    }
}

void DesktopApp::handleEvent(const SDL_Event& event) {
    // Converts window coordinates to output pixels and cuts off the fraction: with a scale of 1.5,
    // 101 becomes 151.
    auto storeMouse = [this](int x, int y) {
        m_mouseX = static_cast<int>(static_cast<float>(x) * m_scaleX);
        m_mouseY = static_cast<int>(static_cast<float>(y) * m_scaleY);
    };

    switch (event.type) {
        case SDL_QUIT:
            // Only clears the flag: the remaining queued events and the current frame are still
            // completed.
            m_running = false;
            break;

        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Refreshes the scale at once, so mouse events later in the same queue are
                    // converted with the new one.
                    updateViewSize(true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    cocos2d::CCDirector::getInstance()->pause();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    cocos2d::CCDirector::getInstance()->resume();
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                case SDL_WINDOWEVENT_FOCUS_LOST: {
                    EventParams params;
                    params["evt"] = std::string("lost_mouse_focus");
                    post(BusEvent::kMouseFocusLost, params);
                    break;
                }
                default:
                    break;
            }
            break;

        case SDL_KEYDOWN: {
            const SDL_Keysym& key = event.key.keysym;
            if (key.sym == 0) break;
            const bool ctrl = (key.mod & KMOD_CTRL) != 0;
            const bool shift = (key.mod & KMOD_SHIFT) != 0;
            const bool alt = (key.mod & KMOD_ALT) != 0;
            // The shortcuts compare scancodes, so they stay on the same physical keys in every
            // layout. Each one breaks out early, and no kKeyDown follows for it.
            if (key.scancode == SDL_SCANCODE_V && ctrl) {
                EventParams params;
                params["text"] = Platform::getClipboardText();
                post(BusEvent::kPaste, params);
                break;
            }
            if (key.scancode == SDL_SCANCODE_C && ctrl) {
                post(BusEvent::kCopy);
                break;
            }
            if (key.scancode == SDL_SCANCODE_L && ctrl && alt && shift) {
                post(BusEvent::kLogWindowShortcut);
                break;
            }
            auto ime = cocos2d::CCIMEDispatcher::getInstance();
            // Enter, Tab and the delete keys arrive as key presses and not as SDL text input, so
            // they are passed to the IME here. With a text field attached, Enter inserts a line
            // break whatever the modifiers; otherwise only a plain Enter is announced.
            if (key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER) {
                if (ime->getCurrentDelegate() != nullptr)
                    ime->dispatchInsertText("\n", 1);
                else if (hasPlainModifiers(key.mod))
                    dispatchNow(BusEvent::kEnterPressed);
            } else if (key.scancode == SDL_SCANCODE_TAB) {
                ime->dispatchInsertText("\t", 1);
            } else if (key.sym == SDLK_BACKSPACE) {
                ime->dispatchDeleteBackward();
            } else if (key.sym == SDLK_DELETE) {
                ime->dispatchDeleteForward();
            }
            // Posted after the text has been edited, and also for the Enter, Tab and delete keys
            // handled above.
            post(BusEvent::kKeyDown, keyParams(event));
            break;
        }

        case SDL_KEYUP: {
            const SDL_Keysym& key = event.key.keysym;
            // Escape acts on release, not on press, and its kKeyUp is posted as well.
            if (key.scancode == SDL_SCANCODE_ESCAPE)
                post(BusEvent::kEscape);
            else if ((key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER) &&
                     hasPlainModifiers(key.mod))
                dispatchNow(BusEvent::kEnterReleased);
            post(BusEvent::kKeyUp, keyParams(event));
            break;
        }

        case SDL_TEXTINPUT: {
            // Passwords are typed into the same fields: the log gets the length only.
            const int length = static_cast<int>(std::strlen(event.text.text));
            Varnok::Log::Logger::getInstance()->write(0, "SDL_TEXTINPUT:", std::to_string(length) + " bytes");
            // The length counts UTF-8 bytes, not characters: a single "é" is passed as 2.
            cocos2d::CCIMEDispatcher::getInstance()->dispatchInsertText(event.text.text, length);
            EventParams params;
            params["event"] = event;
            post(BusEvent::kTextInput, params);
            break;
        }

        case SDL_MOUSEMOTION:
            storeMouse(event.motion.x, event.motion.y);
            // The state is a mask of all held buttons, and equality asks for the left one alone.
            // Left and right together give 5, not 1, so no move touch is sent then.
            if (event.motion.state == SDL_BUTTON_LMASK) sendTouch(kMove, 0.f, false);
            post(BusEvent::kMouseMove, positionParams(m_mouseX, m_mouseY, false));
            break;

        case SDL_MOUSEBUTTONDOWN:
            storeMouse(event.button.x, event.button.y);
            // The other buttons still update the stored position, but send no touch and post
            // nothing.
            if (event.button.button != SDL_BUTTON_LEFT) break;
            // The click count goes on rising in a quick series, so a third click is marked as a
            // double click too.
            sendTouch(kBegin, 0.f, event.button.clicks > 1);
            post(BusEvent::kMouseDown, positionParams(m_mouseX, m_mouseY, true));
            break;

        case SDL_MOUSEBUTTONUP:
            storeMouse(event.button.x, event.button.y);
            if (event.button.button != SDL_BUTTON_LEFT) break;
            sendTouch(kEnd, 0.f, false);
            post(BusEvent::kMouseUp, positionParams(m_mouseX, m_mouseY, true));
            break;

        case SDL_MOUSEWHEEL:
            // Wheel events carry scroll amounts, not a position, so the touch uses the last stored
            // one. Both axes are added: x 0 and y -1 give a delta of -1.
            sendTouch(kWheel, static_cast<float>(event.wheel.x + event.wheel.y), false);
            // Here "x" and "y" are the scroll amounts, unlike in the other mouse events.
            post(BusEvent::kMouseWheel, positionParams(event.wheel.x, event.wheel.y, false));
            break;

        default:
            break;
    }
}
