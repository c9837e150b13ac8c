#pragma once
// The picture paths and atlas frame names the toolkit's sprites and tilesets ask for. A test
// installs an observer to learn every picture a window asks for and whether it was there: an atlas
// frame or a picture read before (a lazy sprite asks again once its read has ended). Main thread
// only.

#include <functional>
#include <string>

namespace Gui::Pictures {

using RequestObserver = std::function<void(const std::string& path, bool found)>;
/// Null removes the observer.
void setRequestObserver(RequestObserver observer);
/// Tells the observer, when there is one, of a request.
void noteRequest(const std::string& path, bool found);

}  // namespace Gui::Pictures
