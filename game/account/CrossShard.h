#pragma once
// The shard directory: which game servers (shards) exist, their hosts and names, and which one
// a player of a given language is offered first. Two directory files ("crossshard.amf"), the
// main one and a test one, are fetched through the resource manager when the login screen is
// shown; a flag chooses which one the shard list is built from. Started with "--game_domain=",
// no file is fetched: the directory is made up from that host alone. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/optional.hpp>

#include "core/events/EventListener.h"
#include "core/props/PropertyBag.h"

namespace core {
class Amf;
}

namespace Varnok {
namespace Shard {

/// One shard of the directory. Every field is optional; strings are stored as std::string,
/// "langs" as int.
class Description {
public:
    enum Field : std::uint8_t {
        kCode = 0,
        kDescription = 1,
        kGameDomain = 2,
        kInfoDomain = 3,
        kFbGameDomain = 4,
        kLangs = 5,  // bit mask, see getShardLanguages
        kNick = 6,
        kTitle = 7,
    };

    Description() = default;
    explicit Description(const core::Amf& value);

    /// The string under that index, or a shared empty string when absent. Field 5 (an int)
    /// throws boost::bad_any_cast.
    const std::string& getString(std::uint8_t field) const;
    /// "langs", 0 when absent.
    int getLangs() const { return m_fields.getInt(kLangs); }

    PropertyBag m_fields;
};

}  // namespace Shard
}  // namespace Varnok

/// The shards of one directory, keyed (and iterated) by their key in the directory, and the
/// code of the preselected shard.
class ShardList {
public:
    using Shards = std::map<std::string, Varnok::Shard::Description>;

    /// Builds the list from the test or main directory for the language (the system language
    /// when none is given).
    explicit ShardList(bool testDirectory, const boost::optional<std::string>& language = boost::none);

    /// The shard of the selected code; std::out_of_range "invalid map<K, T> key" when the list
    /// has none under that code.
    const Varnok::Shard::Description& getSelected() const;
    const std::string& getSelectedCode() const { return m_selectedCode; }
    const Shards& getShards() const { return m_shards; }

private:
    Shards m_shards;
    std::string m_selectedCode;
};

class CrossShard : public EventListener {
public:
    /// The one instance, created on first use; subscribes to event 294 on the global bus.
    static CrossShard* getInstance();

    /// Stores the callback as the main directory's completion callback (replacing an earlier
    /// one) and starts the fetch unless one is in flight.
    void load(std::function<void()> callback);
    /// The same for the test directory.
    void loadSecond(std::function<void()> callback);

    /// The decoded directory; empty before it arrived and after a failed load.
    std::shared_ptr<core::Amf> getShardData() const { return m_main.data; }
    std::shared_ptr<core::Amf> getSecondShardData() const { return m_test.data; }

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// Forgets both directories, their callbacks and in-flight flags and the lobby-entered flag
    /// (tests; a fresh start).
    void reset();

    /// Whether the main screen has entered the lobby once (false at start).
    bool isLobbyEntered() const { return m_lobbyEntered; }
    void setLobbyEntered(bool entered) { m_lobbyEntered = entered; }

private:
    struct Directory {
        std::function<void()> callback;
        std::shared_ptr<core::Amf> data;
        bool inFlight = false;
    };

    CrossShard();
    ~CrossShard() override = default;
    CrossShard(const CrossShard&) = delete;
    CrossShard& operator=(const CrossShard&) = delete;

    void start(bool testDirectory, std::function<void()> callback);
    Directory& directory(bool testDirectory) { return testDirectory ? m_test : m_main; }
    void onLoaded(bool testDirectory, const EventParams& params);
    void onFailed(bool testDirectory);

    Directory m_main;
    Directory m_test;
    bool m_lobbyEntered = false;
};

/// The directory addresses: "https://" + host + "/shared/data/crossshard.amf".
const std::string& getShardDirectoryAddress(bool testDirectory);
/// The hosts of the two directories (build settings; the defaults come from the build). Tests
/// point them at a local server.
void setShardDirectoryHosts(const std::string& mainHost, const std::string& testHost);

/// The shard preselected for the language in the chosen directory: its own entry of
/// "shardForLang", else "*", else empty (also when the directory is missing).
std::string getShardForLanguage(bool testDirectory, const std::string& language);
/// The cached shard list, built on first use with the current directory source and the system
/// language. The reference stays valid until the list is dropped or rebuilt.
const ShardList& getShardList();
/// Builds a new cached list with the current directory source and that language.
void rebuildShardList(const boost::optional<std::string>& language);
/// Forgets the cached list; the next getShardList builds a new one.
void dropShardList();
bool getShardDirectorySource();
/// true: the test directory. A change drops the cached list; the same value does nothing.
void setShardDirectorySource(bool testDirectory);
/// "game_domain" / "info_domain" of the shard in getShardList(); empty when not listed.
std::string getShardGameDomain(const std::string& code);
std::string getShardInfoDomain(const std::string& code);
/// "nick" of the shard, lower case, from a list built for "en"; empty when not listed.
std::string getShardNickLower(const std::string& code);
/// (language code, bit of "langs"): ("ru", 1), ("en", 2), ("de", 4), ("ko", 8), ("ja", 16).
const std::vector<std::pair<std::string, int>>& getShardLanguages();
