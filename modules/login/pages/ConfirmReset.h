#pragma once
// The login page "Смена пароля".

#include <cstddef>
#include <string>

#include "modules/login/pages/PageBase.h"

namespace Modules::Login::Page::ConfirmReset {

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);
};

}  // namespace Modules::Login::Page::ConfirmReset
