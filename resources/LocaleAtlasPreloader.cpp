/*
 * Queues the two files of one language's texture atlas when the loading step starts, and asks for
 * both as plain bytes.
 */
#include "resources/LocaleAtlasPreloader.h"

#include <utility>

#include "engine/platform/Platform.h"

LocaleAtlasPreloader::LocaleAtlasPreloader(std::string language)
    : AtlasPreloaderBase(localize("Зарождается жизнь")), m_language(std::move(language)) {}

void LocaleAtlasPreloader::start() {
    // The language becomes part of a resource path: only the client's own codes pass.
    static const char* const kLanguages[] = {"en", "de", "ru", "ja", "ko"};
    bool known = false;
    for (const char* language : kLanguages) known = known || m_language == language;
    // With no request added both file counters stay 0, so isFinished() is true at once and the
    // phase moves on.
    if (!known) return;
    const std::string atlas = "static/data/atlas_locale_" + m_language;
    addRequest(LoadFileInfo(atlas + ".plist", ResourcesNeedData::Yes{}), false, false);
    // Built by texturePath so that the requested text equals the picture's cache key.
    addRequest(LoadFileInfo(texturePath(m_language), ResourcesNeedData::Yes{}), false, false);
}

std::string LocaleAtlasPreloader::texturePath(const std::string& language) {
    return "static/data/atlas_locale_" + language + ".png";
}
