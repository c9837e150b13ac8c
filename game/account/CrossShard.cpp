/*
 * Fetches the directory of game shards, from a main or a test host, and answers questions about
 * domains, nicks and languages from it. A load asks for an address, and the answer comes back as a
 * bus event that onEvent recognises by that address. Success stores the data and runs the
 * callback; failure clears the data and offers a retry. The free functions work on a ShardList
 * built from the stored data when first needed and then cached. That cache has to be dropped
 * whenever the data or the chosen directory changes, or old shards would still be served.
 */
#include "game/account/CrossShard.h"

#include <list>
#include <stdexcept>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/utils/Hooks.h"
#include "engine/platform/LaunchArguments.h"
#include "engine/platform/Platform.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "records/FieldReaders.h"
#include "resources/ResourceManager.h"
#include "world/World.h"

// Hosts of the two shard directories: settings of the build.
#ifndef QM_SHARD_DIRECTORY_HOST
#define QM_SHARD_DIRECTORY_HOST "www.quillmoor.ru"
#endif
#ifndef QM_SHARD_TEST_DIRECTORY_HOST
#define QM_SHARD_TEST_DIRECTORY_HOST "test.quillmoor.ru"
#endif

namespace {

// Both directories have the same path and differ only in the host.
std::string directoryAddress(const std::string& host) {
    return "https://" + host + "/shared/data/crossshard.amf";
}

// Returns a reference to a static built on first use, so it is ready even during start-up and
// setShardDirectoryHosts can assign to it.
std::string& mainAddress() {
    static std::string address = directoryAddress(QM_SHARD_DIRECTORY_HOST);
    return address;
}

std::string& testAddress() {
    static std::string address = directoryAddress(QM_SHARD_TEST_DIRECTORY_HOST);
    return address;
}

// Chooses which directory the cached list is built from; it does not decide which one gets loaded.
bool g_testDirectorySource = false;
// Null means that the next getShardList call has to build the list.
std::unique_ptr<ShardList> g_shardList;

// Ties each field number to its key in the directory and to the reader for its type. A new field
// needs a row here to be filled from the data.
const records::FieldSpec kDescriptionFields[] = {
    {Varnok::Shard::Description::kCode, "code", records::readString},
    {Varnok::Shard::Description::kDescription, "description", records::readString},
    {Varnok::Shard::Description::kGameDomain, "game_domain", records::readString},
    {Varnok::Shard::Description::kInfoDomain, "info_domain", records::readString},
    {Varnok::Shard::Description::kFbGameDomain, "fb_game_domain", records::readString},
    {Varnok::Shard::Description::kLangs, "langs", records::readInt},
    {Varnok::Shard::Description::kNick, "nick", records::readString},
    {Varnok::Shard::Description::kTitle, "title", records::readString},
};

// The data is null before the first successful load and again after a failed one, so callers test
// it.
std::shared_ptr<core::Amf> directoryData(bool testDirectory) {
    CrossShard* crossShard = CrossShard::getInstance();
    return testDirectory ? crossShard->getSecondShardData() : crossShard->getShardData();
}

// The result points into the list, so it is valid only as long as that list exists.
const Varnok::Shard::Description* findShard(const ShardList& list, const std::string& code) {
    const auto it = list.getShards().find(code);
    return it == list.getShards().end() ? nullptr : &it->second;
}

}  // namespace

// ---- Description ---------------------------------------------------------------------------

namespace Varnok {
namespace Shard {

Description::Description(const core::Amf& value) {
    records::readFields(m_fields, value, kDescriptionFields);
}

const std::string& Description::getString(std::uint8_t field) const {
    return m_fields.getString(field);
}

}  // namespace Shard
}  // namespace Varnok

// ---- ShardList -----------------------------------------------------------------------------

ShardList::ShardList(bool testDirectory, const boost::optional<std::string>& language) {
    const std::string systemLanguage = getDeviceLanguage();
    // The selected shard follows the device language even when the caller passes another one; that
    // argument only decides which set of descriptions is read.
    m_selectedCode = getShardForLanguage(testDirectory, systemLanguage);

    const std::shared_ptr<core::Amf> data = directoryData(testDirectory);
    // Without data the list stays empty and so does the selected code, so getSelected will throw.
    if (!data) return;
    const std::string lang = language ? *language : systemLanguage;

    if (data->hasKey("shards")) {
        const core::Amf& shards = data->get("shards");
        // Falls back to English when the directory has no section for the language. English may be
        // absent too, hence the second check.
        const char* member = shards.hasKey(lang) ? lang.c_str() : "en";
        if (shards.hasKey(member)) {
            for (auto& entry : AmfMap<Varnok::Shard::Description>(shards.get(member)))
                m_shards.insert_or_assign(entry.first, std::move(entry.second));
        }
        // A "shards" entry takes precedence: deploy_url is not looked at even if no section
        // matched.
        return;
    }
    // A directory that names a single server gets one made-up shard. The info domain is the game
    // domain with its first "game." cut out, five characters, so "game.host" gives "host"; without
    // that part the two are equal.
    if (data->hasKey("deploy_url")) {
        const std::string gameDomain = data->get("deploy_url").toString();
        std::string infoDomain = gameDomain;
        const std::size_t at = infoDomain.find("game.");
        if (at != std::string::npos) infoDomain.erase(at, 5);
        // Overrides the code found for the device language, so that getSelected finds the only
        // entry.
        m_selectedCode = "this";
        // Built as a value with the directory's own keys, so it is read through the same field
        // table as a downloaded shard.
        core::Amf shard;
        shard["code"].setString("this");
        shard["description"].setString("auto generated from deploy_url");
        shard["nick"].setString("This");
        shard["title"].setString("This server");
        shard["game_domain"].setString(gameDomain);
        shard["info_domain"].setString(infoDomain);
        m_shards.insert_or_assign("this", Varnok::Shard::Description(shard));
    }
}

// Throws if the selected code has no entry, as with an empty list or a language table that names
// an unknown shard. The reference belongs to this list and ends with it.
const Varnok::Shard::Description& ShardList::getSelected() const {
    const auto it = m_shards.find(m_selectedCode);
    if (it == m_shards.end()) throw std::out_of_range("invalid map<K, T> key");
    return it->second;
}

// ---- CrossShard ----------------------------------------------------------------------------

CrossShard* CrossShard::getInstance() {
    // Created on the first call, which also registers the listener, so any load made through the
    // instance is already being listened for.
    static CrossShard instance;
    return &instance;
}

CrossShard::CrossShard() {
    Model::getInstance()->addListener(BusEvent::kResourceAmfRead, this);
}

void CrossShard::load(std::function<void()> callback) {
    start(false, std::move(callback));
}

void CrossShard::loadSecond(std::function<void()> callback) {
    start(true, std::move(callback));
}

// Common path of both loads. The callback is stored before the check for a running request, so a
// second load during the first sends nothing new, and only the latest callback is run.
void CrossShard::start(bool testDirectory, std::function<void()> callback) {
    Directory& dir = directory(testDirectory);
    dir.callback = std::move(callback);
    if (dir.inFlight) return;
    dir.inFlight = true;

    const std::string& address = getShardDirectoryAddress(testDirectory);
    const std::string& launchDomain = getLaunchGameDomain();
    if (!launchDomain.empty()) {
        // The directory of the one host given on the command line; it arrives at the next bus
        // flush like a downloaded one.
        auto data = std::make_shared<core::Amf>();
        (*data)["deploy_url"].setString(launchDomain);
        // The values must have exactly the types onEvent and onLoaded cast to, a std::string, a
        // bool and a shared pointer to Amf; anything else is ignored or counts as a failure.
        EventParams params;
        params["url"] = address;
        params["success"] = true;
        params["amfData"] = data;
        // Posted for later, so the callback does not run inside load itself, just as with a real
        // download.
        Model::getInstance()->post(BusEvent::kResourceAmfRead, params);
        return;
    }
    ResourceManager::getInstance()->readCrossShard(address);
}

void CrossShard::onEvent(int eventId, EventDispatcher*, const EventParams& params) {
    if (eventId != BusEvent::kResourceAmfRead) return;
    const auto url = params.find("url");
    const auto success = params.find("success");
    if (url == params.end() || success == params.end()) return;
    // The pointer form of any_cast gives null for a wrong type instead of throwing, so a malformed
    // event is passed over.
    const std::string* urlText = boost::any_cast<std::string>(&url->second);
    const bool* ok = boost::any_cast<bool>(&success->second);
    if (!urlText || !ok) return;

    bool testDirectory;
    // The event is not specific to shard directories, so the address is the only sign that it is
    // meant for this class. Any other address is left alone.
    if (*urlText == getShardDirectoryAddress(false))
        testDirectory = false;
    else if (*urlText == getShardDirectoryAddress(true))
        testDirectory = true;
    else
        return;

    if (*ok)
        onLoaded(testDirectory, params);
    else
        onFailed(testDirectory);
}

// Takes a successful answer: stores it, discards the cached list, logs a dump and then runs the
// callback.
void CrossShard::onLoaded(bool testDirectory, const EventParams& params) {
    std::shared_ptr<core::Amf> data;
    const auto amfData = params.find("amfData");
    if (amfData != params.end()) {
        if (const auto* value = boost::any_cast<std::shared_ptr<core::Amf>>(&amfData->second)) data = *value;
    }
    if (!data) {
        // A success without a directory value is a failed load.
        onFailed(testDirectory);
        return;
    }

    Directory& dir = directory(testDirectory);
    dir.data = data;
    // Has to happen before the callback, which may ask for shards at once and must see the new
    // data.
    dropShardList();
    const char* source = testDirectory ? "CrossShard test dump: " : "CrossShard dump: ";
    std::string text = data->dump();
    Varnok::Log::Logger::getInstance()->log([source, &text](Varnok::Log::Record& record) {
        record.setCategory(0);
        record.setSource(source);
        record.setMessage(std::move(text));
    });
    // Cleared before the callback runs; otherwise a load started from inside it would be taken for
    // one already in progress and send no request.
    dir.inFlight = false;
    if (dir.callback) {
        // A copy: the callback may load again and replace the stored one.
        const std::function<void()> callback = dir.callback;
        callback();
    }
}

// Drops any earlier data too, so a failed reload leaves no directory at all. The callback is not
// run but stays stored for the retry button.
void CrossShard::onFailed(bool testDirectory) {
    Directory& dir = directory(testDirectory);
    // Has to be cleared, or the retry would stop at the check in start.
    dir.inFlight = false;
    dir.data.reset();
    dropShardList();

    std::list<GUIAlertButtonWithTag> buttons;
    buttons.emplace_back(
        [testDirectory]() {
            CrossShard* crossShard = CrossShard::getInstance();
            // Looked up when the button is pressed, so a callback set in the meantime is used. It
            // is copied because start assigns to the very slot it comes from.
            std::function<void()> callback = crossShard->directory(testDirectory).callback;
            if (testDirectory)
                crossShard->loadSecond(std::move(callback));
            else
                crossShard->load(std::move(callback));
        },
        Utils::localizeText("Повторить"), "Green", 0, 0);
    const std::string title = Utils::localizeText("Ошибка");
    const std::string text = Utils::localizeText(
        "Не получен файл настроек авторизации\nПроверьте подключение к сети интернет и повторите попытку");

    if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI()) {
        gui->showAlert(title, text, buttons, true, true, std::function<void()>());
        return;
    }
    // No main screen to ask the player: the failure stays visible in the log.
    Varnok::Log::Logger::getInstance()->write(
        1, "CrossShard", "shard directory not received: " + getShardDirectoryAddress(testDirectory));
}

// Forgets the data, callbacks and running requests of both directories. The hosts and the chosen
// directory are kept.
void CrossShard::reset() {
    m_main = Directory();
    m_test = Directory();
    m_lobbyEntered = false;
    dropShardList();
}

// ---- free functions ------------------------------------------------------------------------

const std::string& getShardDirectoryAddress(bool testDirectory) {
    return testDirectory ? testAddress() : mainAddress();
}

// Answers are matched against the current address, so the hosts should be set before a load is
// started.
void setShardDirectoryHosts(const std::string& mainHost, const std::string& testHost) {
    mainAddress() = directoryAddress(mainHost);
    testAddress() = directoryAddress(testHost);
}

// Tries the exact language, then the "*" entry, and returns an empty string if there is neither or
// no data. With "ru" set to a and "*" to b, "ru" gives a and "de" gives b.
std::string getShardForLanguage(bool testDirectory, const std::string& language) {
    const std::shared_ptr<core::Amf> data = directoryData(testDirectory);
    if (!data || !data->hasKey("shardForLang")) return std::string();
    const core::Amf& table = data->get("shardForLang");
    if (table.hasKey(language)) return table.get(language).toString();
    if (table.hasKey("*")) return table.get("*").toString();
    return std::string();
}

// Builds the list in the device language if there is none. The reference lasts only until the list
// is dropped or rebuilt, so it should not be kept across a load.
const ShardList& getShardList() {
    if (!g_shardList) g_shardList = std::make_unique<ShardList>(g_testDirectorySource);
    return *g_shardList;
}

// Replaces the list with one in the given language. The choice lives in that list alone: after the
// next drop, getShardList goes back to the device language.
void rebuildShardList(const boost::optional<std::string>& language) {
    g_shardList = std::make_unique<ShardList>(g_testDirectorySource, language);
}

void dropShardList() {
    g_shardList.reset();
}

bool getShardDirectorySource() {
    return g_testDirectorySource;
}

void setShardDirectorySource(bool testDirectory) {
    // Setting the same source again keeps the cached list, and with it the language it was rebuilt
    // for.
    if (g_testDirectorySource == testDirectory) return;
    g_testDirectorySource = testDirectory;
    dropShardList();
}

// An unknown code gives an empty string, and so does every code while no directory is loaded. The
// result is a copy and outlives the list.
std::string getShardGameDomain(const std::string& code) {
    const Varnok::Shard::Description* shard = findShard(getShardList(), code);
    return shard ? shard->getString(Varnok::Shard::Description::kGameDomain) : std::string();
}

std::string getShardInfoDomain(const std::string& code) {
    const Varnok::Shard::Description* shard = findShard(getShardList(), code);
    return shard ? shard->getString(Varnok::Shard::Description::kInfoDomain) : std::string();
}

std::string getShardNickLower(const std::string& code) {
    // Reads the English section through a temporary list, so the nick does not vary with the
    // player's language and the cached list is left as it is.
    const ShardList list(g_testDirectorySource, std::string("en"));
    const Varnok::Shard::Description* shard = findShard(list, code);
    if (!shard) return std::string();
    std::string nick = shard->getString(Varnok::Shard::Description::kNick);
    for (char& c : nick) {
        // Lowers only the ASCII letters, independent of the locale; the bytes of other UTF-8
        // characters pass through unchanged.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return nick;
}

const std::vector<std::pair<std::string, int>>& getShardLanguages() {
    // The numbers are separate bits, so a set of languages fits in one int: "ru" and "de" together
    // are 1 + 4 = 5. A further language would need the next free bit, 32.
    static const std::vector<std::pair<std::string, int>> languages = {
        {"ru", 1}, {"en", 2}, {"de", 4}, {"ko", 8}, {"ja", 16}};
    return languages;
}
