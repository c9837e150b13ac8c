#pragma once
// Bus event ids by name.

namespace BusEvent {

constexpr int kResourceDataLoaded =
    293;  // a requested file's bytes {"url", "success", "data" | "error_condition"}
constexpr int kResourceAmfLoaded =
    294;  // a requested file decoded {"url", "success", "amfData" | "error_condition"}
constexpr int kResourceFileLoaded =
    295;  // a requested file is on disk {"url", "success", "fullPath" | "error_condition"}
constexpr int kGameReconnected = 387;  // the game connection came back after a reconnect {}

}  // namespace BusEvent
