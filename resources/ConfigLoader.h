#pragma once
// The game-loading step of the server configuration: fetches the file the login record's
// "config" names and hands it to World::setServerConfig. Main thread only.

#include <string>

#include "resources/AmfLoaderBase.h"

class ConfigLoader : public AmfLoaderBase {
public:
    /// Caption "Отступает Изначальный Хаос".
    ConfigLoader();

    void start() override;
    /// False without a configuration URL: there is nothing to fetch again.
    bool retry() override;

private:
    std::string m_url;
};
