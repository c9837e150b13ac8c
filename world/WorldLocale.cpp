// The world's languages: the translation table, locale paths and the server configuration.

#include "world/World.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/props/ParamAccess.h"
#include "core/utils/MD5.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "protocol/session/SessionDescriptor.h"
#include "resources/ResourceManager.h"

namespace {

// The languages of the client; only these reach locale paths and the translation list.
constexpr std::array<const char*, 5> kClientLanguages{{"en", "de", "ru", "ja", "ko"}};

// Compares the text, exactly and with case: "de" passes, while "DE" and "de_DE" do not.
bool isClientLanguage(const std::string& language) {
    return std::any_of(kClientLanguages.begin(), kClientLanguages.end(),
                       [&](const char* code) { return language == code; });
}

}  // namespace

// The table is keyed by the MD5 hex digest of the source text, so changing even one character of a
// source string loses its translation and the text itself is shown.
std::string World::translate(const std::string& text) const {
    if (text.empty()) return text;
    auto it = m_translation.find(md5Hex(text));
    return it != m_translation.end() ? it->second : text;
}

std::string World::translate(std::string&& text) const {
    if (text.empty()) return std::move(text);
    // The digest is taken before the text can be moved from; the move happens only when there is
    // no translation.
    auto it = m_translation.find(md5Hex(text));
    return it != m_translation.end() ? it->second : std::move(text);
}

void World::readStoredTranslation() {
    // Tables are recorded under the client languages only, so the device language could miss a
    // downloaded one.
    const std::string path = ResourceManager::getInstance()->getTranslationsPath(getCurrentLanguage());
    core::Amf stored;
    // When there is no path or the file fails to load, the table in use stays as it is.
    if (!path.empty() && stored.loadFromFile(path)) {
        AmfMap<std::string> table;
        static_cast<std::map<std::string, std::string>&>(table) = amfToStringMap(stored);
        // The empty path makes the stored table take effect at once and records no file.
        setTranslation(std::move(table), std::string());
    }
}

// An empty path replaces the table in use; any other path marks a table for the game load in
// progress.
void World::setTranslation(AmfMap<std::string>&& table, const std::string& path) {
    auto& plain = static_cast<std::map<std::string, std::string>&>(table);
    if (path.empty()) {
        m_translation = std::move(plain);
        return;
    }
    // Held back until onGameLoaded swaps it in, so translate keeps using the old table while
    // loading runs.
    m_pendingTranslation = std::move(plain);
    // Without a session there is no language to record the path under, but the pending table is
    // kept.
    if (!CommandSender::getInstance()->getSession()) return;
    const std::string language = getSessionLanguage();
    ResourceManager::getInstance()->setTranslationsPath(language, path);
}

std::string World::getLocalePath(const std::string& fileName) const {
    // The override is set when a game load ends with a session, and from then on it wins over the
    // current language. With "de" and "a.png" the result is "static/data/locale_de/a.png".
    const std::string& language = m_languageOverride ? *m_languageOverride : getCurrentLanguage();
    return "static/data/locale_" + language + "/" + fileName;
}

std::string World::getSessionLanguage() const {
    const auto& session = CommandSender::getInstance()->getSession();
    // Empty means no session, which startGameLoading takes as no change of language.
    if (!session) return std::string();
    std::string language = session->getString(SessionDescriptor::Lang);
    return isClientLanguage(language) ? language : getCurrentLanguage();
}

void World::setServerConfig(core::Amf&& config) {
    m_serverConfig = std::move(config);
    // A configuration without settings, or without one of the two keys below, leaves the earlier
    // offset or language list in force.
    if (!m_serverConfig.hasKey("settings")) return;
    core::Amf& settings = m_serverConfig["settings"];
    if (settings.hasKey("timezoneOffset")) m_timezoneOffset = settings["timezoneOffset"].toInt();
    if (settings.hasKey("langs")) m_langs = amfToStringMap(settings["langs"]);
}
