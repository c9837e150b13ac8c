#pragma once
// Machine-local settings in "settings/settings.amf" under the writable folder. Every getter
// reads the file anew and every setter rewrites it at once; nothing is cached. A missing or
// corrupt file never fails a call: each getter answers its documented fallback.
// Main thread only.

#include <optional>
#include <string>

namespace core {
class Amf;
}

namespace LocalSettings {

/// The writable folder joined with "settings/settings.amf".
std::u16string getFilePath();

/// Reads the file into the value; its content is kept only when "version" is the integer 0,
/// otherwise the value is made empty. "version" is then set to 0 in every case.
void load(core::Amf& value, const std::string& path);

/// The installation id: 16 random hex digits, created and saved on first read.
std::string getCcid();
/// Stored value; missing: false is stored. Unreadable file: false, nothing written.
bool isFullscreen();
/// Stored percentage; missing or unreadable: the current screen scale fraction x 100.
int getScreenScale();
/// "tcpDisabled" is stored inverted (true = TCP allowed). Missing: true is stored, answer false.
/// Unreadable file: true (connect over HTTP).
bool isTcpDisabled();
/// The time TCP was last disabled for a day (seconds since 1970), if any.
std::optional<double> getTcpTemporaryDisabledTime();
/// Stored value; missing or unreadable: false is stored.
bool useBackgroundDownloader();
/// Stored value; missing or unreadable: false is stored.
bool isForceBackgroundDownloadOn3g();
/// Stored value; missing: false is stored. Unreadable file: false, nothing written.
bool needToClearCache();
/// Stored value; missing: false is stored. Unreadable file: false, nothing written.
bool isCacheOnSd();

/// True while a stamp is stored and less than a day old (a stamp in the future counts too).
bool isTcpTemporarilyDisabled();
/// Background downloads are on (the desktop counts as an unmetered network).
bool isBackgroundDownloadEnabled();
/// Clamps the stored screen scale to 50..100, makes it the running fraction and stores it.
void applyScreenScale();
/// The screen scale fraction of this run (0.5..1.0; 0.75 before applyScreenScale).
float getScreenScaleFraction();

void setFullscreen(bool value);
void setScreenScale(int value);
/// Stores the inverse: "tcpDisabled" = !disabled.
void setTcpDisabled(bool disabled);
/// On: stores the current time; off: removes the stamp.
void setTcpTemporaryDisabledTime(bool on);
void setUseBackgroundDownloader(bool value);
void setForceBackgroundDownloadOn3g(bool value);
void setNeedToClearCache(bool value);

}  // namespace LocalSettings

/// length characters from "0123456789ABCDEF", picked with the project's random source.
std::string randomHexString(int length);
