#pragma once
// zlib compression of whole byte strings (zlib stream format with header and checksum).

#include <string>

namespace Utils {

/// Deflates the bytes at the level (0..9). Throws std::runtime_error on failure.
std::string zlibCompress(const std::string& data, int level);
/// Inflates a zlib stream. Throws std::runtime_error for data that is not a complete stream.
std::string zlibDecompress(const std::string& data);

}  // namespace Utils
