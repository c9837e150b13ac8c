#pragma once
// The login page "Новый аккаунт".

#include <cstddef>
#include <string>

#include "modules/login/pages/PageBase.h"

namespace Modules::Login::Page::CreateAccount {

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);
};

}  // namespace Modules::Login::Page::CreateAccount
