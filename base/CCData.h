#pragma once
// cocos2d::CCData: the shared, immutable byte buffer in which file bytes travel.
// Always owned through std::shared_ptr (carried in boost::any as std::shared_ptr<CCData>).

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {

class CCData {
public:
    /// Ownership modes.
    enum Mode : int {
        kBorrowed = 0,  ///< bytes are never released here
        kFree = 1,      ///< released with free() (bytes allocated with malloc)
        kDelete = 2,    ///< released with delete[] (bytes allocated with new unsigned char[]); default
        kShared = 3,    ///< bytes belong to the shared vector held in the owner field
    };

    /// Empty buffer, mode 2.
    static std::shared_ptr<CCData> create();
    /// A copy of [bytes, bytes + length) made with new[], mode 2. Null bytes or length 0 give an empty buffer.
    static std::shared_ptr<CCData> createWithCopy(const void* bytes, std::size_t length);
    /// Adopts the pointer with the given mode (0 lend, 1 malloc'd, 2 new[]'d).
    static std::shared_ptr<CCData> createWithBuffer(void* bytes, std::size_t length, int mode);
    /// Mode 3: bytes and size are the vector's; the buffer keeps the vector alive.
    static std::shared_ptr<CCData> createWithVector(const std::shared_ptr<std::vector<unsigned char>>& vec);
    /// The same over a vector of char (downloaded bytes): shared, not copied.
    static std::shared_ptr<CCData> createWithVector(const std::shared_ptr<std::vector<char>>& vec);
    /// The whole file (Platform::getFileData, "rb", path unchanged) in a mode-2 buffer; null when unreadable.
    static std::shared_ptr<CCData> createWithFile(const std::string& path);

    CCData() = default;
    /// owner: whatever keeps the bytes of a mode-3 buffer alive.
    CCData(int mode, void* bytes, std::size_t size, std::shared_ptr<const void> owner = nullptr);
    ~CCData();
    CCData(const CCData&) = delete;
    CCData& operator=(const CCData&) = delete;

    unsigned char* getBytes() const { return static_cast<unsigned char*>(m_bytes); }
    std::size_t getSize() const { return m_size; }
    int getMode() const { return m_mode; }

private:
    int m_mode = kDelete;
    void* m_bytes = nullptr;
    std::size_t m_size = 0;
    std::shared_ptr<const void> m_owner;
};

}  // namespace cocos2d
