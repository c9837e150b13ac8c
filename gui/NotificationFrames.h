#pragma once
// The notification list of the main screen and the base of its items. Narrow form: the list
// keeps its items in order of arrival and knows how many it shows at once.

#include <memory>
#include <vector>

#include "gui/GUIFrame.h"

namespace Gui::Notification {

namespace Item {
/// One item of the notification list; each notification kind derives from it.
class Frame : public GUIFrame {
public:
    Frame() = default;
};
}  // namespace Item

class ItemsFrame : public GUIFrame {
public:
    explicit ItemsFrame(int maxShown) : m_maxShown(maxShown) {}
    int getMaxShown() const { return m_maxShown; }
    void addItem(const std::shared_ptr<Item::Frame>& item) {
        if (item) m_items.push_back(item);
    }
    const std::vector<std::shared_ptr<Item::Frame>>& getItems() const { return m_items; }

private:
    int m_maxShown = 0;
    std::vector<std::shared_ptr<Item::Frame>> m_items;
};

}  // namespace Gui::Notification
