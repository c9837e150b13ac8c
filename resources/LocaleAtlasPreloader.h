#pragma once
// The texture atlases of one language's locale folder.

#include <string>

#include "resources/LoadItemInterface.h"

class LocaleAtlasPreloader : public LoadItemInterface {
public:
    /// Caption "Зарождается жизнь".
    explicit LocaleAtlasPreloader(std::string language);

    const std::string& getLanguage() const { return m_language; }

private:
    std::string m_language;
};
