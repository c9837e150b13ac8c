#include "core/utils/Compression.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace Utils {

namespace {
constexpr std::size_t kChunk = 1000;

// Feeds the whole input to an initialised stream and collects its output, in chunks, while
// step() answers Z_OK; ends the stream and throws `failure` unless it reached Z_STREAM_END.
template <class Step, class End>
std::string runStream(z_stream& zs, const std::string& data, Step step, End end, const char* failure) {
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    int ret;
    char out[kChunk];
    std::string result;
    do {
        zs.next_out = reinterpret_cast<Bytef*>(out);
        zs.avail_out = sizeof out;
        ret = step(&zs);
        if (result.size() < zs.total_out) result.append(out, zs.total_out - result.size());
    } while (ret == Z_OK);
    const std::string msg = zs.msg ? zs.msg : "";
    end(&zs);
    if (ret != Z_STREAM_END)
        throw std::runtime_error(std::string(failure) + ": (" + std::to_string(ret) + ") " + msg);
    return result;
}
}  // namespace

std::string zlibCompress(const std::string& data, int level) {
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (deflateInit(&zs, level) != Z_OK)
        throw std::runtime_error("Unable to init defalte during compression");
    return runStream(
        zs, data, [](z_stream* s) { return deflate(s, Z_FINISH); }, deflateEnd,
        "Error during zlib compression");
}

std::string zlibDecompress(const std::string& data) {
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (inflateInit(&zs) != Z_OK) throw std::runtime_error("Unable to init defalte during decompression");
    return runStream(
        zs, data, [](z_stream* s) { return inflate(s, 0); }, inflateEnd,
        "Exceptoin during zlib decompression");
}

}  // namespace Utils
