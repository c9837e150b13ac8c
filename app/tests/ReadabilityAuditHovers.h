#pragma once
// The readability audit's states under the pointer: a window's widgets that show a tooltip are
// hovered as a player does (the pointer moved over the widget, the client's frames run until the
// tooltip shows), and what the player then reads is measured on the drawn frame: the widget in its
// hover state (a cell's hover label), the tooltip (its title, body and figures; the comparison
// beside an item's), and a button held down. One widget of each kind (its class and its tooltip's
// kind) is hovered per window, the first one met on each of its pages.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/tests/ReadabilityAuditSession.h"
#include "gui/tooltips/GUIAltManager.h"
#include "gui/tooltips/GUIBaseAlt.h"

namespace readability_audit {

namespace hover {

/// The pointer moved to the window point (y up), as the player's window gives it.
inline void pointAt(const cocos2d::CCPoint& at) {
    World::getInstance()->onTouchHover(std::make_shared<cocos2d::CCTouch>(at.x, static_cast<float>(kHeight) - at.y));
}

/// The pointer away in the screen's corner, over nothing that has a tooltip.
inline void pointAway() {
    pointAt(cocos2d::CCPoint(2.f, static_cast<float>(kHeight) - 2.f));
}

/// The client's frames, each a quarter second of its time (the time a tooltip waits for under a
/// still pointer), until `done` holds; false when `seconds` of it went by first.
inline bool stepUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0.f; t < seconds; t += 0.25f) {
        if (done()) return true;
        cocos2d::CCDirector::getInstance()->mainLoop(0.25f);
        if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GL_SwapWindow(window);
    }
    return done();
}

/// The tooltip on show: the manager's, when it is drawn.
inline std::shared_ptr<GUIBaseAlt> shownTooltip() {
    auto manager = Session::gui()->getAltManager();
    auto alt = manager ? manager->getAlt() : nullptr;
    return alt && alt->isVisible() && !alt->isHidden() ? alt : nullptr;
}

/// The widget's centre on the screen (y up); false when it is off the screen.
inline bool centreOf(GUIWidget& widget, cocos2d::CCPoint& at) {
    at = widget.nodeToWorld(
        cocos2d::CCPoint(static_cast<float>(widget.getWidth()) / 2.f, static_cast<float>(widget.getHeight()) / 2.f));
    return at.x >= 1 && at.y >= 1 && at.x < kWidth - 1 && at.y < kHeight - 1;
}

/// The kind a widget's tooltip is of ("text", "cell", ...).
inline std::string tooltipKind(const GUIWidget& widget) {
    const auto& params = widget.getAltParams();
    const auto found = params.find("type");
    if (found == params.end()) return std::string();
    if (const auto* kind = boost::any_cast<std::string>(&found->second)) return *kind;
    return std::string();
}

/// The visible, interactive widgets under the root that show a tooltip, in drawing order.
inline void withTooltips(cocos2d::CCNode& node, std::vector<std::weak_ptr<GUIWidget>>& out) {
    auto* widget = dynamic_cast<GUIWidget*>(&node);
    if (widget && (widget->isOutOfSight() || !widget->isVisible() || widget->isHidden())) return;
    if (!widget && !node.isVisible()) return;
    if (widget && widget->hasFlags(GUIWidget::kFlagAltEnabled) && widget->isInteractive() &&
        !tooltipKind(*widget).empty())
        out.push_back(widget->getSharedPtr());
    for (const auto& child : node.cocos2d::CCNode::getChildren()) withTooltips(*child, out);
}

/// Whether a visible label with a text lies under the widget.
inline bool hasTexts(cocos2d::CCNode& node) {
    if (auto* widget = dynamic_cast<GUIWidget*>(&node))
        if (widget->isOutOfSight()) return false;
    if (auto* label = dynamic_cast<GUILabel*>(&node)) return !audit::detail::blank(label->getText());
    for (const auto& child : node.cocos2d::CCNode::getChildren())
        if (hasTexts(*child)) return true;
    return false;
}

/// How a hovered widget is named in a row: its class, and its own text where it has one.
inline std::string nameOf(GUIWidget& widget) {
    std::string name = qm::test::loop::className(widget);
    std::string text;
    const std::function<void(cocos2d::CCNode&)> first = [&](cocos2d::CCNode& node) {
        if (!text.empty()) return;
        if (auto* label = dynamic_cast<GUILabel*>(&node)) {
            if (!audit::detail::blank(label->getText())) text = label->getText();
            return;
        }
        for (const auto& child : node.cocos2d::CCNode::getChildren()) first(*child);
    };
    first(widget);
    if (text.size() > 40) text = text.substr(0, 40);
    return text.empty() ? name : name + " \"" + text + "\"";
}

}  // namespace hover

/// What the pointer shows over one widget: measured under `state` (rows appended to `rows`). The
/// widget is hovered and measured in its hover state (what it shows under the pointer: a cell's
/// hover label), then the tooltip once it shows; a button is then held down and measured pressed
/// (released away from it: no click). False when the widget did not take the pointer (something
/// else lies over its centre) or showed no tooltip.
inline bool measureUnderPointer(const std::string& state, GUIWidget& widget, std::vector<audit::Failure>& rows,
                                bool pressed) {
    cocos2d::CCPoint at;
    if (!hover::centreOf(widget, at)) return false;
    hover::pointAt(at);
    frame();
    if (!widget.isHovered()) {
        hover::pointAway();
        frame();
        return false;
    }
    const std::string name = state + ": " + hover::nameOf(widget);
    frames(2);
    if (hover::hasTexts(widget)) {
        auto hovered = audit::measure(name + " под указателем", widget);
        rows.insert(rows.end(), hovered.begin(), hovered.end());
    }
    const bool shown = hover::stepUntil([] { return hover::shownTooltip() != nullptr; }, 2.f);
    if (shown) {
        frames(2);  // the tooltip takes its place beside the pointer
        if (auto alt = hover::shownTooltip()) {
            auto tip = audit::measure(name + ": подсказка " + hover::tooltipKind(widget), *alt);
            if (audit::lastMeasuredCount() == 0) {
                audit::Failure f;
                f.window = name + ": подсказка " + hover::tooltipKind(widget);
                f.what = "no text in the tooltip";
                tip.push_back(f);
            }
            rows.insert(rows.end(), tip.begin(), tip.end());
        }
    }
    if (pressed && shown && hover::hasTexts(widget)) {
        auto touch = std::make_shared<cocos2d::CCTouch>(at.x, static_cast<float>(kHeight) - at.y);
        World::getInstance()->onTouchesBegan({touch});
        frames(2);
        if (widget.isPressed()) {
            auto held = audit::measure(name + " нажата", widget);
            rows.insert(rows.end(), held.begin(), held.end());
        }
        auto away = std::make_shared<cocos2d::CCTouch>(2.f, 2.f);
        World::getInstance()->onTouchesMoved({away});
        World::getInstance()->onTouchesEnded({away});
        frame();
    }
    hover::pointAway();
    frames(2);
    return shown;
}

/// The kinds of widget already hovered in each window (its class and its tooltip's kind).
inline std::set<std::string>& hoveredKinds() {
    static std::set<std::string> kinds;
    return kinds;
}

/// Every kind of widget with a tooltip in the window on show, not hovered in this window yet, is
/// hovered once (measureUnderPointer); a kind whose first widget is covered or shows nothing is
/// tried on its next one. `window` names the window for the kinds already hovered.
inline std::vector<audit::Failure> measureHovers(const std::string& state, const std::string& window,
                                                 GUIWidget& root) {
    // What the state's own measure read stays the last measure's (its checks read it).
    struct Keep {
        std::vector<audit::detail::Measured> measured = audit::detail::g_measured;
        std::vector<std::string> unread = audit::detail::g_unread;
        int count = audit::detail::g_lastCount;
        ~Keep() {
            audit::detail::g_measured = measured;
            audit::detail::g_unread = unread;
            audit::detail::g_lastCount = count;
        }
    } keep;
    std::vector<std::weak_ptr<GUIWidget>> widgets;
    hover::withTooltips(root, widgets);
    std::vector<audit::Failure> rows;
    std::map<std::string, int> tries;
    for (const auto& held : widgets) {
        const std::shared_ptr<GUIWidget> widget = held.lock();
        if (!widget || widget->isOutOfSight()) continue;  // gone with what another hover did
        const std::string cls = qm::test::loop::className(*widget);
        const std::string kind = window + "|" + cls + "|" + hover::tooltipKind(*widget);
        if (hoveredKinds().count(kind) || ++tries[kind] > 3) continue;
        // A button's pressed state is read with its tooltip.
        const bool button = cls.find("Button") != std::string::npos;
        if (measureUnderPointer(state, *widget, rows, button)) hoveredKinds().insert(kind);
    }
    return rows;
}

/// A window on show that covers the main screen's menu column (its buttons and captions stand at
/// the screen's side whatever window is open): a row naming the window, with the overlap.
inline std::vector<audit::Failure> menuColumnCovered(const std::string& state, GUIWidget& window) {
    std::vector<audit::Failure> rows;
    const auto& column = Session::gui()->getButtonPanel();
    if (!column || column->isOutOfSight() || window.isOutOfSight()) return rows;
    const auto box = [](GUIWidget& w) {
        return audit::detail::layoutBox(w, w.getWidth(), w.getHeight());
    };
    const audit::detail::Box overlap = box(window).cut(box(*column));
    if (overlap.x1 - overlap.x0 < 1.0 || overlap.y1 - overlap.y0 < 1.0) return rows;
    audit::Failure f;
    f.window = state;
    f.text = "меню";
    f.what = "covers the menu column";
    f.needed = 0.0;
    f.x = int(overlap.x0), f.width = int(overlap.x1 - overlap.x0);
    f.y = kHeight - int(overlap.y1), f.height = int(overlap.y1 - overlap.y0);
    rows.push_back(f);
    return rows;
}

}  // namespace readability_audit
