#pragma once
// The login page "Выберите фракцию и пол".

#include <cstddef>
#include <string>

#include "modules/login/pages/PageBase.h"

namespace Modules::Login::Page::KindSelect {

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);
};

}  // namespace Modules::Login::Page::KindSelect
