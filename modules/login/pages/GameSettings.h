#pragma once
// The login page "Настройки игры".

#include <cstddef>
#include <string>

#include "modules/login/pages/PageBase.h"

namespace Modules::Login::Page::GameSettings {

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);
};

}  // namespace Modules::Login::Page::GameSettings
