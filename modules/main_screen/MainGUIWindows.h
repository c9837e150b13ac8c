#pragma once
// The main screen's window helpers (MainGUI's own sources only).

#include <type_traits>
#include <utility>

#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowRegistry.h"

namespace MainScreen {

/// A factory that makes T with the arguments and initialises it.
template <class T, class... Args>
auto makeWindow(Args... args) {
    return [args...] {
        auto window = std::make_shared<T>(args...);
        window->init();
        return window;
    };
}

/// The first y of the button panel (aligned at its right bottom corner): scaled 40, plus the chat
/// panel's height while it is open, plus the bottom panel's height; the sum truncated.
int buttonPanelTop(const GUIWidget* chatPanel, const GUIWidget* bottomPanel);

}  // namespace MainScreen

template <class T, class Factory>
std::shared_ptr<T> MainGUI::obtainWindow(std::shared_ptr<T>& slot, Factory&& factory, int z, int order) {
    if (slot || !m_registry) return slot;
    if (std::shared_ptr<void> kept = takeKeptWindow(&slot))
        m_registry->create(slot, [&kept] { return std::static_pointer_cast<T>(kept); }, z, order);
    else
        m_registry->create(slot, std::forward<Factory>(factory), z, order);
    return slot;
}

template <class T, class Factory>
std::shared_ptr<T> MainGUI::obtainWindowOrMake(std::shared_ptr<T>& slot, Factory&& factory, int z) {
    if (slot) return slot;
    if (m_registry) {
        obtainWindow(slot, std::forward<Factory>(factory), z, 0);
    } else {
        slot = factory();
        addChild(slot, static_cast<float>(z), 0);
    }
    return slot;
}

template <class T, class Factory>
void MainGUI::resetWindow(std::shared_ptr<T>& slot, Factory&& factory, int z) {
    const bool existed = static_cast<bool>(slot);
    obtainWindow(slot, std::forward<Factory>(factory), z);
    if (!slot) return;
    // A window that waits for the fight's end to open keeps its state in the world view.
    if (existed && m_state != kStateFight && slot->isDeferOpenDuringFight()) return;
    slot->close();
}

template <class T, class Factory>
void MainGUI::keepWindow(std::shared_ptr<T>& slot, Factory&& factory, int z) {
    obtainWindow(slot, std::forward<Factory>(factory), z);
}
