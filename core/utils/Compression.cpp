#include "core/utils/Compression.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace Utils {

namespace {
constexpr std::size_t kChunk = 1000;
}

std::string zlibCompress(const std::string& data, int level) {
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (deflateInit(&zs, level) != Z_OK) throw std::runtime_error("Unable to init defalte during compression");
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    int ret;
    char out[kChunk];
    std::string result;
    do {
        zs.next_out = reinterpret_cast<Bytef*>(out);
        zs.avail_out = sizeof out;
        ret = deflate(&zs, Z_FINISH);
        if (result.size() < zs.total_out) result.append(out, zs.total_out - result.size());
    } while (ret == Z_OK);
    const std::string msg = zs.msg ? zs.msg : "";
    deflateEnd(&zs);
    if (ret != Z_STREAM_END)
        throw std::runtime_error("Error during zlib compression: (" + std::to_string(ret) + ") " + msg);
    return result;
}

std::string zlibDecompress(const std::string& data) {
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (inflateInit(&zs) != Z_OK) throw std::runtime_error("Unable to init defalte during decompression");
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    int ret;
    char out[kChunk];
    std::string result;
    do {
        zs.next_out = reinterpret_cast<Bytef*>(out);
        zs.avail_out = sizeof out;
        ret = inflate(&zs, 0);
        if (result.size() < zs.total_out) result.append(out, zs.total_out - result.size());
    } while (ret == Z_OK);
    const std::string msg = zs.msg ? zs.msg : "";
    inflateEnd(&zs);
    if (ret != Z_STREAM_END)
        throw std::runtime_error("Exceptoin during zlib decompression: (" + std::to_string(ret) + ") " + msg);
    return result;
}

}  // namespace Utils
