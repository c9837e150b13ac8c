/*
 * Encrypts text with AES-256-GCM and decrypts it again, under a working key derived from a random
 * key file and the machine id. protectForUser creates the key file when none can be used, while
 * unprotectForUser only reads it. Both use the same layout: format byte, nonce, encrypted text,
 * tag. The context is covered by the tag but not stored, so decryption needs the very same
 * context. A failing step yields an empty vector or none, never a partial result.
 */
#include "engine/platform/UserDataProtection.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <iterator>

#include "base/PlatformFiles.h"

namespace Platform {

namespace {

constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
// Written as the first byte and required on reading, so a changed layout needs a new value.
constexpr std::uint8_t kFormat = 0x01;
// Part of the key derivation: another text gives another working key, and data encrypted earlier
// would no longer open.
constexpr const char* kKeyInfo = "quillmoor user data protection";

using Key = std::array<unsigned char, kKeySize>;

bool readKeyFile(const std::string& path, Key& key) {
    // O_NOFOLLOW makes the open fail when the path itself is a symbolic link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // The checks use the open descriptor, so they describe the very file that is read below. It
    // must be a regular file of this user with mode exactly 0600 and 32 bytes long.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
              (st.st_mode & 07777) == 0600 && st.st_size == static_cast<off_t>(kKeySize);
    if (ok) ok = ::read(fd, key.data(), kKeySize) == static_cast<ssize_t>(kKeySize);
    ::close(fd);
    return ok;
}

// Replaces whatever is at the path, after which data encrypted under an earlier key cannot be
// decrypted. Call it only once readKeyFile has failed.
bool makeKeyFile(const std::string& path, Key& key) {
    if (RAND_bytes(key.data(), static_cast<int>(kKeySize)) != 1) return false;
    ::unlink(path.c_str());  // a link or a file of the wrong kind goes; its target stays untouched
    // O_EXCL makes the call fail if something has appeared at the path since the removal.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The umask can take bits away from the mode given to open, and readKeyFile accepts nothing
    // but 0600.
    bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, key.data(), kKeySize) == static_cast<ssize_t>(kKeySize);
    // fsync stands first so that it runs even after a failed write.
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    // An incomplete key file must not stay behind.
    if (!ok) ::unlink(path.c_str());
    return ok;
}

// Returns the first line, or an empty text when the file cannot be read. A changed id leads to a
// different working key.
std::string machineId() {
    std::ifstream in("/etc/machine-id");
    std::string id;
    std::getline(in, id);
    return id;
}

/// The working key: HKDF-SHA256 of the file's key with the machine id as salt.
bool workingKey(bool create, Key& out) {
    const std::string folder = ownerOnlySettingsFolder();
    if (folder.empty()) return false;
    const std::string path = folder + "login.key";
    Key fileKey{};
    // An existing usable key is preferred; a new one is made only if the caller allows it.
    if (!readKeyFile(path, fileKey) && !(create && makeKeyFile(path, fileKey))) return false;
    const std::string salt = machineId();
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr);
    std::size_t length = out.size();
    const bool ok =
        ctx && EVP_PKEY_derive_init(ctx) > 0 && EVP_PKEY_CTX_set_hkdf_md(ctx, EVP_sha256()) > 0 &&
        EVP_PKEY_CTX_set1_hkdf_salt(ctx, reinterpret_cast<const unsigned char*>(salt.data()),
                                    static_cast<int>(salt.size())) > 0 &&
        EVP_PKEY_CTX_set1_hkdf_key(ctx, fileKey.data(), static_cast<int>(fileKey.size())) > 0 &&
        EVP_PKEY_CTX_add1_hkdf_info(ctx, reinterpret_cast<const unsigned char*>(kKeyInfo),
                                    static_cast<int>(std::char_traits<char>::length(kKeyInfo))) > 0 &&
        EVP_PKEY_derive(ctx, out.data(), &length) > 0 && length == out.size();
    EVP_PKEY_CTX_free(ctx);
    // Unlike a plain memset, this wipe is not optimized away.
    OPENSSL_cleanse(fileKey.data(), fileKey.size());
    return ok;
}

}  // namespace

std::string ownerOnlySettingsFolder() {
    const std::string writable = getWritablePath();
    const std::string folder = writable + "settings";
    ::mkdir(writable.c_str(), 0700);
    // A folder that already exists is fine. The result of creating the parent is ignored, because
    // a missing parent makes this call fail.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
    struct stat st;
    // lstat looks at the entry itself, so a symbolic link named "settings" is refused.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::string();
    if (st.st_uid == ::geteuid() && (st.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0)
        return std::string();
    return folder + "/";
}

std::vector<std::uint8_t> protectForUser(const std::string& plain, const std::string& context) {
    Key key{};
    if (!workingKey(true, key)) return {};
    // A text of 5 bytes takes 1 + 12 + 5 + 16 = 34 bytes: nonce at 1, encrypted text at 13, tag at
    // 18.
    std::vector<std::uint8_t> out(1 + kNonceSize + plain.size() + kTagSize);
    out[0] = kFormat;
    unsigned char* nonce = out.data() + 1;
    unsigned char* cipher = nonce + kNonceSize;
    // Each call needs a fresh nonce, since GCM loses its protection when one repeats under the
    // same key.
    bool ok = RAND_bytes(nonce, static_cast<int>(kNonceSize)) == 1;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int length = 0, tail = 0;
    // The order matters: the nonce length is set before the nonce, the context goes in (with no
    // output buffer) before the text, and the tag exists only after the final step.
    ok = ok && ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
         EVP_EncryptInit_ex(ctx, nullptr, nullptr, key.data(), nonce) == 1 &&
         EVP_EncryptUpdate(ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(context.data()),
                           static_cast<int>(context.size())) == 1 &&
         EVP_EncryptUpdate(ctx, cipher, &length, reinterpret_cast<const unsigned char*>(plain.data()),
                           static_cast<int>(plain.size())) == 1 &&
         EVP_EncryptFinal_ex(ctx, cipher + length, &tail) == 1 &&
         static_cast<std::size_t>(length + tail) == plain.size() &&
         EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), cipher + plain.size()) ==
             1;
    EVP_CIPHER_CTX_free(ctx);
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok) return {};
    return out;
}

boost::optional<std::string> unprotectForUser(const std::vector<std::uint8_t>& bytes,
                                              const std::string& context) {
    // At least 29 bytes are needed, which is an encrypted empty text. This also keeps the size
    // subtraction below from wrapping around.
    if (bytes.size() < 1 + kNonceSize + kTagSize || bytes[0] != kFormat) return boost::none;
    Key key{};
    // No key is created here, as a new one could not open existing data.
    if (!workingKey(false, key)) return boost::none;
    const unsigned char* nonce = bytes.data() + 1;
    const unsigned char* cipher = nonce + kNonceSize;
    const std::size_t size = bytes.size() - 1 - kNonceSize - kTagSize;
    // The tag is copied because the control call takes a pointer to non-const data.
    std::vector<unsigned char> tag(cipher + size, cipher + size + kTagSize);
    std::string plain(size, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int length = 0, tail = 0;
    // The tag is set before the final step, which compares it and fails if the key, context, nonce
    // or text differs.
    const bool ok =
        ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
        EVP_DecryptInit_ex(ctx, nullptr, nullptr, key.data(), nonce) == 1 &&
        EVP_DecryptUpdate(ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(context.data()),
                          static_cast<int>(context.size())) == 1 &&
        EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(&plain[0]), &length, cipher,
                          static_cast<int>(size)) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) == 1 &&
        EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(&plain[0]) + length, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    OPENSSL_cleanse(key.data(), key.size());
    // The buffer already holds decrypted bytes at this point, but they are handed out only when
    // the tag matched.
    if (!ok) return boost::none;
    return plain;
}

}  // namespace Platform
