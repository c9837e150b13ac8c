#pragma once
// A badge with its count. Main thread only.

#include <map>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUILabel;

class GUIBadge : public GUIFrame {
public:
    /// The pictures of a badge template: on a normal and on a big badge.
    struct Pictures {
        std::string normal;
        std::string big;
    };
    /// The badge templates' pictures by badge id, as the game hands them over whenever its badge
    /// templates load; none until then. A badge made afterwards shows them.
    static void setPictures(std::map<int, Pictures> pictures);

    /// Empty (no children) without a badge template or with a negative count.
    GUIBadge(int badgeId, int count, bool big);
    ~GUIBadge() override;
    static std::shared_ptr<GUIBadge> create(int badgeId, int count, bool big);
    void setCount(int count);
    std::shared_ptr<GUILabel> getLabel() const { return m_label; }

private:
    std::shared_ptr<GUILabel> m_label;
};
