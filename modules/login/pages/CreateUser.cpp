#include "modules/login/pages/CreateUser.h"

#include "engine/platform/Platform.h"

namespace Modules::Login::Page::CreateUser {

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Новый персонаж")) {}

}  // namespace Modules::Login::Page::CreateUser
