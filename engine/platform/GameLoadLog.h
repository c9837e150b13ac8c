#pragma once
// Load statistics in "settings/log.amf" under the writable folder. Main thread only.

#include <string>

namespace GameLoadLog {

/// The writable folder joined with "settings/log.amf".
std::u16string getFilePath();

/// Completed full game loads; 0 when the file is unreadable or not version 0. An old
/// "isFirstGameLoad" entry is converted (true -> 0, false -> 1) and the file saved.
int getGameLoadCount();
/// Stores the count (keeping the rest of a readable file), version 0, without "isFirstGameLoad".
void setGameLoadCount(int count);

}  // namespace GameLoadLog
