#pragma once
// The picture paths and atlas frame names the toolkit's sprites and tilesets ask for. A test
// installs an observer to learn every picture a window asks for and whether it was there: an atlas
// frame or a picture read before (a lazy sprite asks again once its read has ended), and whether a
// sprite shows it whole or it is a piece of a frame or bar drawn of several (a tileset's nine, a
// batch sprite's layers and mirrored halves). Main thread only.

#include <functional>
#include <string>

namespace Gui::Pictures {

enum class Use { Picture, Piece };
using RequestObserver = std::function<void(const std::string& path, bool found, Use use)>;
/// Null removes the observer.
void setRequestObserver(RequestObserver observer);
/// Tells the observer, when there is one, of a request.
void noteRequest(const std::string& path, bool found, Use use);

}  // namespace Gui::Pictures
