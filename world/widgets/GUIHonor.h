/*
 * Declares a row frame whose label is kept for later setValue calls, while the icon is chosen
 * once, at construction.
 */
#pragma once
// Honor (or the second honor) with its icon. Main thread only.

#include <memory>

#include "gui/GUIFrame.h"
#include "gui/richtext/RichTextStyle.h"

class GUILabel;

class GUIHonor : public GUIFrame {
public:
    GUIHonor(bool big, bool second, const RichTextStyle& style);
    ~GUIHonor() override;
    static std::shared_ptr<GUIHonor> create(bool big, bool second);
    static std::shared_ptr<GUIHonor> create(bool big, bool second, const RichTextStyle& style);
    void setValue(int value);
    std::shared_ptr<GUILabel> getLabel() const { return m_label; }

private:
    std::shared_ptr<GUILabel> m_label;
    // Own copy of the caller's style; the constructor reads its font path and colour.
    RichTextStyle m_style;
};
