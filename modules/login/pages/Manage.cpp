#include "modules/login/pages/Manage.h"

#include "engine/platform/Platform.h"

namespace Modules::Login::Page::Manage {

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Управление аккаунтом")) {}

}  // namespace Modules::Login::Page::Manage
