#include "resources/LocaleAtlasPreloader.h"

#include <utility>

LocaleAtlasPreloader::LocaleAtlasPreloader(std::string language)
    : LoadItemInterface("Зарождается жизнь", false, boost::none, boost::none, false),
      m_language(std::move(language)) {}
