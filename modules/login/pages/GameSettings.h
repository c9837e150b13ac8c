#pragma once
// The login page "Настройки игры": the choice of the HTTP game connection.

#include <memory>

#include "modules/login/pages/PageBase.h"

namespace Modules::Login::Page::GameSettings {

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);

    /// Builds the page once; the box shows the stored setting as it is now.
    void setupWidgets();
    /// The base sizing, then the spacer takes the free height again.
    void relayout() override;

    const std::shared_ptr<GUIFrame>& getSpacer() const { return m_spacer; }

private:
    std::shared_ptr<GUIFrame> m_spacer;
};

}  // namespace Modules::Login::Page::GameSettings
