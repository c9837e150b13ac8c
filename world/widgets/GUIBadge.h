#pragma once
// A badge with its count. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUILabel;

class GUIBadge : public GUIFrame {
public:
    /// Empty (no children) without the badge in the world's "badges" table or with a negative count.
    GUIBadge(int badgeId, int count, bool big);
    ~GUIBadge() override;
    static std::shared_ptr<GUIBadge> create(int badgeId, int count, bool big);
    void setCount(int count);
    std::shared_ptr<GUILabel> getLabel() const { return m_label; }

private:
    std::shared_ptr<GUILabel> m_label;
};
