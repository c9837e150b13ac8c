/*
 * Keeps a load counter in an AMF file that each call reads anew, converting an older yes/no entry
 * to a count on the way.
 */
#include "engine/platform/GameLoadLog.h"

#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"

namespace {

std::string logPath() {
    std::string root = Platform::getWritablePath();
    if (!root.empty() && root.back() != '/') root += '/';
    return root + "settings/log.amf";
}

}  // namespace

namespace GameLoadLog {

std::u16string getFilePath() {
    return utf8ToUtf16(logPath());
}

int getGameLoadCount() {
    const std::string path = logPath();
    core::Amf root;
    if (!root.loadFromFile(path) || !root.isArray()) return 0;
    const core::Amf* version = root.find("version");
    // The kind is checked as well as the value, so a version stored as text or as a floating-point
    // number is rejected.
    if (!version || version->kind != core::AmfKind::Integer || version->toInt() != 0) return 0;
    const core::Amf* found = root.find("data");
    if (!found || !found->isArray()) return 0;
    core::Amf& data = root["data"];
    // The old entry wins over a stored count. Erasing it makes the conversion happen once,
    // provided the save succeeds.
    if (data.hasKey("isFirstGameLoad")) {
        const bool first = data.get("isFirstGameLoad").toBool();
        data["gameLoadCount"] = first ? 0 : 1;
        data.erase("isFirstGameLoad");
        root.saveToFile(path);
    }
    return data.get("gameLoadCount").toInt();
}

void setGameLoadCount(int count) {
    const std::string path = logPath();
    core::Amf root;
    if (!root.loadFromFile(path) || !root.isArray()) root = core::Amf(core::AmfKind::Array);
    root["version"] = 0;
    core::Amf& data = root["data"];
    if (!data.isArray()) data = core::Amf(core::AmfKind::Array);
    data["gameLoadCount"] = count;
    // A leftover old entry would make the next getGameLoadCount replace this count with 0 or 1.
    data.erase("isFirstGameLoad");
    root.saveToFile(path);
}

}  // namespace GameLoadLog
