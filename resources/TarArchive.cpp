#include "resources/TarArchive.h"

#include <cstring>

#include "base/CCData.h"

namespace {

constexpr std::uint64_t kBlock = 512;
constexpr std::size_t kNameLength = 100;
constexpr std::size_t kSizeOffset = 124;
constexpr std::size_t kSizeLength = 12;
constexpr std::size_t kTypeOffset = 156;

// Octal digits of the size field, read only within its 12 bytes; anything else ends the number.
// A value too large for any archive is returned as the maximum, so it never fits.
std::uint64_t readSize(const unsigned char* field) {
    std::size_t i = 0;
    while (i < kSizeLength && field[i] == ' ') ++i;
    std::uint64_t value = 0;
    for (; i < kSizeLength && field[i] >= '0' && field[i] <= '7'; ++i) {
        if (value > (UINT64_MAX >> 3)) return UINT64_MAX;
        value = (value << 3) | static_cast<std::uint64_t>(field[i] - '0');
    }
    return value;
}

}  // namespace

TarArchive::TarArchive(std::shared_ptr<cocos2d::CCData> data) : m_data(std::move(data)) {
    if (m_data && m_data->getBytes() && m_data->getSize() >= kBlock) parse();
}

void TarArchive::parse() {
    const unsigned char* bytes = m_data->getBytes();
    const std::uint64_t total = m_data->getSize();
    std::uint64_t offset = 0;
    while (total - offset >= kBlock) {
        const unsigned char* header = bytes + offset;
        const std::size_t nameLength = strnlen(reinterpret_cast<const char*>(header), kNameLength);
        std::string name(reinterpret_cast<const char*>(header), nameLength);
        if (name.empty()) break;
        if (name.compare(0, 2, "./") == 0) name.erase(0, 2);
        const std::uint64_t size = readSize(header + kSizeOffset);
        const std::uint64_t left = total - offset - kBlock;
        if (size > left) break;  // a member (of any type) cut short ends the archive
        const unsigned char type = header[kTypeOffset];
        if ((type == '0' || type == '\0') && !name.empty()) m_entries[name] = {header + kBlock, size};
        const std::uint64_t padded = size + (kBlock - size % kBlock) % kBlock;
        if (padded > left) break;  // the last member's padding is missing: nothing follows
        offset += kBlock + padded;
    }
}

std::shared_ptr<cocos2d::CCData> TarArchive::getFileCopy(const std::string& name) const {
    const auto it = m_entries.find(name);
    if (it == m_entries.end()) return nullptr;
    return cocos2d::CCData::createWithCopy(it->second.first, static_cast<std::size_t>(it->second.second));
}

std::shared_ptr<cocos2d::CCData> TarArchive::getFileView(const std::string& name) const {
    const auto it = m_entries.find(name);
    if (it == m_entries.end()) return nullptr;
    return cocos2d::CCData::createWithBuffer(const_cast<unsigned char*>(it->second.first),
                                             static_cast<std::size_t>(it->second.second),
                                             cocos2d::CCData::kBorrowed);
}
