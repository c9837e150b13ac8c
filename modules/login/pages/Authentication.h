#pragma once
// The login page "Авторизация".

#include <cstddef>
#include <string>

#include "modules/login/pages/PageBase.h"

namespace Modules::Login::Page::Authentication {

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);
    /// The saved login could not be used (the form is shown for typing).
    void setSavedLoginFailed(bool failed) { m_savedLoginFailed = failed; }
    /// A login reply arrived: a later sign-in asks again.
    void setReauthenticate(bool on) { m_reauthenticate = on; }
    /// The page's content is hidden while a start-up request is in flight.
    void setPageHidden(bool hidden) { m_pageHidden = hidden; }
    /// The shard directory changed.
    void refreshShardButtons() { ++m_shardRefreshes; }

    bool isSavedLoginFailed() const { return m_savedLoginFailed; }
    bool isReauthenticate() const { return m_reauthenticate; }
    bool isPageHidden() const { return m_pageHidden; }
    int getShardRefreshCount() const { return m_shardRefreshes; }

private:
    bool m_savedLoginFailed = false;
    bool m_reauthenticate = false;
    bool m_pageHidden = false;
    int m_shardRefreshes = 0;
};

}  // namespace Modules::Login::Page::Authentication
