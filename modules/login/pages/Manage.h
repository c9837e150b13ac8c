#pragma once
// The login page "Управление аккаунтом".

#include <cstddef>
#include <string>

#include "modules/login/pages/PageBase.h"

namespace Modules::Login::Page::Manage {

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);
};

}  // namespace Modules::Login::Page::Manage
