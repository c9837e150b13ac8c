#pragma once
// What happens when the desktop cannot open an address in its browser.

#include <functional>
#include <string>

namespace Platform {

/// Runs on the main thread with an accepted URL the desktop could not open (no opener, or the
/// opener ended with an error), so that the player can be told.
void setUrlFailureHandler(std::function<void(const std::string& url)> handler);
/// Reports the URL to the failure handler as not opened (an opener that failed).
void reportUrlNotOpened(const std::string& url);

}  // namespace Platform
