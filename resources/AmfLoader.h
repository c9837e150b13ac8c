#pragma once
// The game-loading step of the static data tables: registers every table the server
// configuration offers (key, container type and World setter come from world/StaticTables.def),
// holds the game start while they load, and runs the client version check once all are in.
// Main thread only.

#include <string>

#include "resources/AmfLoaderBase.h"

namespace core {
class Amf;
}

class AmfLoader : public AmfLoaderBase {
public:
    /// Caption "Мир обновляется".
    AmfLoader();

    /// Registers the tables, sets the world's game-start hold, then requests every registered
    /// file. With no table to load the version check runs at once.
    void start() override;
    void onAllLoaded() override { checkVersion(); }

    /// Reads the decoded file of the static table of that key with the table's reader and stores
    /// it in the world, as a download of the table does (the URL for the tables that keep one);
    /// false for a key of no static table.
    static bool storeTable(const std::string& key, core::Amf&& value, const std::string& url = std::string());

    /// Compares the client version with "clientMin" and "clientCurrent" of the mobile-versions
    /// record: an older client keeps the hold and gets the update alert; otherwise the hold falls.
    /// Without a main screen nothing happens.
    void checkVersion();
};
