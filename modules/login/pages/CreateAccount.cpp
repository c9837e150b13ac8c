#include "modules/login/pages/CreateAccount.h"

#include "engine/platform/Platform.h"

namespace Modules::Login::Page::CreateAccount {

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Новый аккаунт")) {}

}  // namespace Modules::Login::Page::CreateAccount
