/*
 * Declares a row frame that keeps a pointer to its number label alone, for setValue to rewrite;
 * the icon is added as a child without a member.
 */
#pragma once
// Experience with its icon. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUILabel;

class GUIExp : public GUIFrame {
public:
    GUIExp(bool big, const std::string& fontPath);
    ~GUIExp() override;
    static std::shared_ptr<GUIExp> create(bool big);
    static std::shared_ptr<GUIExp> create(bool big, const std::string& fontPath);
    void setValue(int value);
    std::shared_ptr<GUILabel> getLabel() const { return m_label; }

private:
    std::shared_ptr<GUILabel> m_label;
};
