#pragma once
// The login page "Выберите сервер".

#include <cstddef>
#include <string>

#include "modules/login/pages/PageBase.h"

namespace Modules::Login::Page::Shards {

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);
    /// Rebuilds the shard buttons from the shard list.
    void rebuild() { ++m_rebuilds; }
    int getRebuildCount() const { return m_rebuilds; }

private:
    int m_rebuilds = 0;
};

}  // namespace Modules::Login::Page::Shards
