#pragma once
// The base of the steps that fetch AMF3 files ("Config.amf", "Settings.amf", the data-file
// lists, the static data tables): a map of pending files, from URL to what the resource manager
// is to make of the file and the function that applies the result. Not throttled, no message,
// no button label, failures not skippable. Main thread only.

#include <functional>
#include <string>
#include <unordered_map>

#include <boost/any.hpp>
#include <boost/optional.hpp>

#include "resources/LoadItemInterface.h"

class AmfLoaderBase : public LoadItemInterface {
public:
    /// Applies a parse result; its arguments are the value and the file's URL.
    using ApplyFunction = std::function<void(const boost::any&, const std::string&)>;
    /// Turns the decoded file into the value handed to the apply function (may run on another
    /// thread: it must touch only its input and what it creates).
    using ParseFunction = std::function<boost::any(core::Amf&&)>;

    struct LoaderEntry {
        ResourcesNeedData needData;
        ApplyFunction apply;
    };

    explicit AmfLoaderBase(const std::string& caption);

    /// One request per pending entry (each with a copy of its need), then the totals.
    void start() override;
    /// Applies and forgets a pending URL's result, then counts the file. An apply function that
    /// throws leaves the entry pending and takes the failure path instead.
    void onFileLoaded(const std::string& url, const LoadedData& data,
                      const boost::optional<std::size_t>& size) override;
    /// False with nothing pending; otherwise requests every pending file once more, counting afresh.
    bool retry() override;

    /// Registers a file: no URL, nothing; a URL already pending keeps its first entry.
    void addEntry(const boost::optional<std::string>& url, ParseFunction parse, ApplyFunction apply);

    const std::unordered_map<std::string, LoaderEntry>& getEntries() const { return m_loaders; }

protected:
    std::unordered_map<std::string, LoaderEntry> m_loaders;
};
