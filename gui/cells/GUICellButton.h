#pragma once
// One action button of an item cell: an icon button, an outer caption button, or a bare hit area
// (the default button). Its parameters name the action it stands for. Main thread only.

#include <memory>

#include "core/amf/Amf.h"
#include "gui/GUIFrame.h"

class GUICellButton : public GUIFrame {
public:
    GUICellButton();
    ~GUICellButton() override;

    /// Made and set up with the parameters.
    static std::shared_ptr<GUICellButton> create(const core::Amf& params);
    void setup(const core::Amf& params);

    const core::Amf& getParams() const { return m_params; }
    bool isOuter() const { return m_outer; }
    /// "default" present and true.
    bool isDefault() const;

private:
    core::Amf m_params;
    bool m_outer = false;
};
