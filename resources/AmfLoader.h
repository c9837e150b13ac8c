#pragma once
// The game-loading step of the static data tables: registers every table the server
// configuration offers (key, container type and World setter come from world/StaticTables.def),
// holds the game start while they load, and runs the client version check once all are in.
// Main thread only.

#include <string>

#include <boost/optional.hpp>

#include "resources/AmfLoaderBase.h"

class World;

class AmfLoader : public AmfLoaderBase {
public:
    /// Caption "Мир обновляется".
    AmfLoader();

    /// Registers the tables, sets the world's game-start hold, then requests every registered
    /// file. With no table to load the version check runs at once.
    void start() override;
    void onAllLoaded() override { checkVersion(); }

    /// Compares the client version with "clientMin" and "clientCurrent" of the mobile-versions
    /// record: an older client keeps the hold and gets the update alert; otherwise the hold falls.
    /// Without a main screen nothing happens.
    void checkVersion();

    /// Registers one table of container type T: its URL (makeTableUrl without forcing), then
    /// addLoader.
    template <class T>
    void registerTable(const std::string& key, void (World::*setter)(T&&));
    template <class T>
    void registerTable(const std::string& key, void (World::*setter)(T&&, const std::string&));

    /// Enters the table's parse and apply functions under the URL; no URL, nothing.
    template <class T>
    void addLoader(const boost::optional<std::string>& url, void (World::*setter)(T&&));
    template <class T>
    void addLoader(const boost::optional<std::string>& url, void (World::*setter)(T&&, const std::string&));
};
