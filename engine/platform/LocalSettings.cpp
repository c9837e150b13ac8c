/*
 * Reads and writes one AMF document whose settings lie under "data" beside a "version" number.
 * Getters parse it through a Document and may write a default back, while setters use load, change
 * one key and save everything. The running screen scale fraction is held in memory instead:
 * applyScreenScale takes it from the file, and getScreenScale falls back to it.
 */
#include "engine/platform/LocalSettings.h"

#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "core/utils/Random.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

float g_screenScaleFraction = 0.75f;

std::string settingsPath() {
    std::string root = Platform::getWritablePath();
    if (!root.empty() && root.back() != '/') root += '/';
    return root + "settings/settings.amf";
}

// One read of the settings file.
struct Document {
    core::Amf root;
    bool readable = false;

    Document() {
        readable = root.loadFromFile(settingsPath());
        // Drops whatever a failed read may have left in root.
        if (!readable) root = core::Amf();
    }

    // The stored value under "data", or null when the key (or "data") is missing.
    const core::Amf* value(const char* key) const {
        if (!readable) return nullptr;
        const core::Amf* data = root.find("data");
        if (!data || !data->isArray()) return nullptr;
        const core::Amf* v = data->find(key);
        // An undefined or null entry counts as missing, so a getter that stores defaults
        // overwrites it.
        if (!v || v->isUndefined() || v->isNull()) return nullptr;
        return v;
    }

    // Stores the value under "data" and saves the whole document; a failed save is ignored.
    void store(const char* key, const core::Amf& v) {
        // A new document needs version 0 at once, because load empties one without it. A readable
        // array keeps its version and its other keys.
        if (!readable || !root.isArray()) {
            root = core::Amf(core::AmfKind::Array);
            root["version"] = 0;
        }
        core::Amf& data = root["data"];
        if (!data.isArray()) data = core::Amf(core::AmfKind::Array);
        data[key] = v;
        root.saveToFile(settingsPath());
    }
};

// The flag matters only for an unreadable file: true creates a new document holding the default,
// false leaves the disk alone. In a readable file a missing key is filled with false either way.
bool boolSetting(const char* key, bool storeWhenUnreadable) {
    Document doc;
    if (const core::Amf* v = doc.value(key)) return v->toBool();
    if (doc.readable || storeWhenUnreadable) doc.store(key, core::Amf(false));
    return false;
}

// Setter: load (version check), set one key, save.
void setValue(const char* key, const core::Amf& v) {
    const std::string path = settingsPath();
    core::Amf root;
    // load empties a document of another version, so the save below then writes just the version
    // and this key.
    LocalSettings::load(root, path);
    core::Amf& data = root["data"];
    if (!data.isArray()) data = core::Amf(core::AmfKind::Array);
    data[key] = v;
    root.saveToFile(path);
}

double nowSeconds() {
    return static_cast<double>(std::time(nullptr));
}

}  // namespace

namespace LocalSettings {

std::u16string getFilePath() {
    return utf8ToUtf16(settingsPath());
}

void load(core::Amf& value, const std::string& path) {
    const bool ok = value.loadFromFile(path);
    // The version is looked up only after a good read of an array. In all other cases the pointer
    // stays null and the value is replaced by an empty array.
    const core::Amf* version = ok && value.isArray() ? value.find("version") : nullptr;
    if (!version || version->kind != core::AmfKind::Integer || version->toInt() != 0)
        value = core::Amf(core::AmfKind::Array);
    value["version"] = 0;
}

std::string getCcid() {
    Document doc;
    if (const core::Amf* v = doc.value("ccid")) {
        std::string text = v->toString();
        // An empty stored id is treated like a missing one and replaced. Since store ignores a
        // failed save, the id lasts beyond this call only if the file could be written.
        if (!text.empty()) return text;
    }
    const std::string ccid = randomHexString(16);
    doc.store("ccid", core::Amf(ccid));
    return ccid;
}

bool isFullscreen() {
    return boolSetting("fullscreen", false);
}

// The stored number is returned unclamped; applyScreenScale does the clamping. The fallback is
// rounded because a float product may land just below the whole number: 0.75 gives 75.
int getScreenScale() {
    Document doc;
    if (const core::Amf* v = doc.value("screenScale")) return v->toInt();
    return static_cast<int>(std::lround(g_screenScaleFraction * 100.0f));
}

bool isTcpDisabled() {
    Document doc;
    if (!doc.readable) return true;
    // The stored flag means "allowed": setTcpDisabled(true) writes false, which is turned back
    // into true here.
    if (const core::Amf* v = doc.value("tcpDisabled")) return !v->toBool();
    doc.store("tcpDisabled", core::Amf(true));
    return false;
}

std::optional<double> getTcpTemporaryDisabledTime() {
    Document doc;
    if (const core::Amf* v = doc.value("tcpTemporaryDisabledTimeInSeconds")) return v->toDouble();
    return std::nullopt;
}

bool useBackgroundDownloader() {
    return boolSetting("useBackgroundDownloader", true);
}

bool isForceBackgroundDownloadOn3g() {
    return boolSetting("forceBackgroundDownloadOn3g", true);
}

bool needToClearCache() {
    return boolSetting("needToClearCache", false);
}

bool isCacheOnSd() {
    return boolSetting("cacheOnSd", false);
}

bool isTcpTemporarilyDisabled() {
    const std::optional<double> stamp = getTcpTemporaryDisabledTime();
    // With a stamp of 1000 the answer is true at 87399 (86399 seconds later) and false from 87400
    // on. A future stamp gives a negative difference, which also passes.
    return stamp && (nowSeconds() - *stamp) < 86400.0;
}

bool isBackgroundDownloadEnabled() {
    // When the first setting is true the second is not read, so its default is not stored either.
    return useBackgroundDownloader() || isForceBackgroundDownloadOn3g();
}

void applyScreenScale() {
    // A stored 30 becomes 50, a fraction of 0.5, and 50 is written back. With nothing stored, the
    // current fraction passes through and is saved as a percentage.
    const int v = std::clamp(getScreenScale(), 50, 100);
    g_screenScaleFraction = static_cast<float>(v) / 100.0f;
    setScreenScale(v);
}

float getScreenScaleFraction() {
    return g_screenScaleFraction;
}

void setFullscreen(bool value) {
    setValue("fullscreen", core::Amf(value));
}
void setScreenScale(int value) {
    setValue("screenScale", core::Amf(value));
}
void setTcpDisabled(bool disabled) {
    setValue("tcpDisabled", core::Amf(!disabled));
}

void setTcpTemporaryDisabledTime(bool on) {
    if (on) {
        setValue("tcpTemporaryDisabledTimeInSeconds", core::Amf(nowSeconds()));
        return;
    }
    const std::string path = settingsPath();
    core::Amf root;
    load(root, path);
    core::Amf& data = root["data"];
    if (!data.isArray()) data = core::Amf(core::AmfKind::Array);
    // The key is removed rather than set to 0, so that getTcpTemporaryDisabledTime finds nothing.
    // setValue can only write a key, hence the separate load and save.
    data.erase("tcpTemporaryDisabledTimeInSeconds");
    root.saveToFile(path);
}

void setUseBackgroundDownloader(bool value) {
    setValue("useBackgroundDownloader", core::Amf(value));
}
void setForceBackgroundDownloadOn3g(bool value) {
    setValue("forceBackgroundDownloadOn3g", core::Amf(value));
}
void setNeedToClearCache(bool value) {
    setValue("needToClearCache", core::Amf(value));
}

}  // namespace LocalSettings

std::string randomHexString(int length) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // Zero and negative lengths give an empty text, before the cast below could turn a negative
    // one into a huge size.
    if (length <= 0) return out;
    out.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) out += kDigits[Utils::rand() % 16];
    return out;
}
