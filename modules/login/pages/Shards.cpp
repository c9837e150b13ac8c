#include "modules/login/pages/Shards.h"

#include "engine/platform/Platform.h"

namespace Modules::Login::Page::Shards {

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Выберите сервер")) {}

}  // namespace Modules::Login::Page::Shards
