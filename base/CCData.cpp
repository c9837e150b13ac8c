/*
 * Builds byte buffers whose mode decides who releases the bytes. The factories pair each pointer
 * with its mode, and the destructor acts on that mode alone, so a wrong pairing would release
 * memory the wrong way.
 */
#include "base/CCData.h"

#include <cstdlib>
#include <cstring>

#include "base/PlatformFiles.h"

namespace cocos2d {

CCData::CCData(int mode, void* bytes, std::size_t size, std::shared_ptr<const void> owner)
    : m_mode(mode), m_bytes(bytes), m_size(size), m_owner(std::move(owner)) {}

CCData::~CCData() {
    // Borrowed and shared bytes match neither branch; shared ones go when the owner is dropped
    // below, if no one else holds the vector.
    if (m_bytes) {
        if (m_mode == kFree)
            std::free(m_bytes);
        else if (m_mode == kDelete)
            delete[] static_cast<unsigned char*>(m_bytes);
    }
    m_bytes = nullptr;
    m_owner.reset();
}

std::shared_ptr<CCData> CCData::create() {
    return std::make_shared<CCData>();
}

std::shared_ptr<CCData> CCData::createWithCopy(const void* bytes, std::size_t length) {
    if (!bytes || length == 0) return create();
    unsigned char* copy = new unsigned char[length];
    std::memcpy(copy, bytes, length);
    return std::make_shared<CCData>(kDelete, copy, length);
}

std::shared_ptr<CCData> CCData::createWithBuffer(void* bytes, std::size_t length, int mode) {
    return std::make_shared<CCData>(mode, bytes, length);
}

std::shared_ptr<CCData> CCData::createWithVector(const std::shared_ptr<std::vector<unsigned char>>& vec) {
    if (!vec) return std::make_shared<CCData>(kShared, nullptr, 0, nullptr);
    // The pointer and size are taken once, so the vector must not be resized while this buffer is
    // in use.
    return std::make_shared<CCData>(kShared, vec->data(), vec->size(), vec);
}

std::shared_ptr<CCData> CCData::createWithVector(const std::shared_ptr<std::vector<char>>& vec) {
    if (!vec) return std::make_shared<CCData>(kShared, nullptr, 0, nullptr);
    return std::make_shared<CCData>(kShared, vec->data(), vec->size(), vec);
}

std::shared_ptr<CCData> CCData::createWithFile(const std::string& path) {
    std::size_t size = 0;
    std::unique_ptr<unsigned char[]> data = Platform::getFileData(path, "rb", &size);
    // Null means the file could not be read; an empty file gives a buffer of size 0 instead.
    if (!data) return nullptr;
    // getFileData's array was made with new[]: adopt it as the mode-2 copy.
    return std::make_shared<CCData>(kDelete, data.release(), size);
}

}  // namespace cocos2d
