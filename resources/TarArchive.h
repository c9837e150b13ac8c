#pragma once
// A tar archive held in memory (POSIX tar, 512-byte blocks): its regular file members by name.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace cocos2d {
class CCData;
}

class TarArchive {
public:
    /// Keeps the data and parses it when it holds at least one header block. A member whose
    /// size does not fit in the bytes left ends the parse; the members before it stay.
    explicit TarArchive(std::shared_ptr<cocos2d::CCData> data);

    /// A new block with a copy of the member's bytes; null when there is no such member.
    std::shared_ptr<cocos2d::CCData> getFileCopy(const std::string& name) const;
    /// A block pointing at the member's bytes inside the archive, valid only while the archive
    /// lives; null when there is no such member.
    std::shared_ptr<cocos2d::CCData> getFileView(const std::string& name) const;

    /// Member name to (start of its bytes, size in bytes).
    const std::map<std::string, std::pair<const unsigned char*, std::uint64_t>>& getEntries() const {
        return m_entries;
    }

private:
    void parse();

    std::shared_ptr<cocos2d::CCData> m_data;
    std::map<std::string, std::pair<const unsigned char*, std::uint64_t>> m_entries;
};
