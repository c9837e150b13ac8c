#pragma once
// The texture atlas of one interface language ("static/data/atlas_locale_" + language, .plist
// and .png). A language outside the client's languages queues nothing.

#include <string>

#include "resources/AtlasPreloaderBase.h"

class LocaleAtlasPreloader : public AtlasPreloaderBase {
public:
    /// Caption "Зарождается жизнь".
    explicit LocaleAtlasPreloader(std::string language);

    void start() override;

    const std::string& getLanguage() const { return m_language; }
    /// The key of the language's atlas picture in the texture cache.
    static std::string texturePath(const std::string& language);

private:
    std::string m_language;
};
