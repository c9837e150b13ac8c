#include "modules/main_screen/WindowRegistry.h"

#include <algorithm>

WindowRegistry::~WindowRegistry() {
    for (auto it = m_teardowns.rbegin(); it != m_teardowns.rend(); ++it) (*it)();
    // Then the actions go, the last first: the windows whose last owners they were are
    // destroyed in the reverse order of their making.
    while (!m_teardowns.empty()) m_teardowns.pop_back();
}

void WindowRegistry::addTeardown(std::function<void()> action) {
    m_teardowns.push_back(std::move(action));
}

bool WindowRegistry::holds(const void* window) const {
    return std::find(m_windows.begin(), m_windows.end(), window) != m_windows.end();
}
