#include "modules/login/pages/KindSelect.h"

#include "engine/platform/Platform.h"

namespace Modules::Login::Page::KindSelect {

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Выберите фракцию и пол")) {}

}  // namespace Modules::Login::Page::KindSelect
