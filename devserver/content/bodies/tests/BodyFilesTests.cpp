// The body-file writer: ustar archives read back by the system's tar, and the byte layout of
// ".baf" files and PVR atlases.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

#include "devserver/content/bodies/BodyFiles.h"

namespace {

using namespace qm::devcontent::bodies;

// Returns what the command prints to standard output, or an empty string if the pipe cannot be
// opened. Appending by length keeps NUL bytes, so binary members can be compared whole.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

}  // namespace

TEST(BodyFilesTest, TarReadsTheArchiveMembersBack) {
    if (access("/usr/bin/tar", X_OK) != 0 && access("/bin/tar", X_OK) != 0) GTEST_SKIP() << "no tar";
    char dir[] = "/tmp/qm_bodies_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/body.tar";
    Bytes big(1500);
    // Multiplying by 7 and keeping the low byte runs through all 256 byte values, zeros included.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<unsigned char>(i * 7);
    // The sizes cover three padding cases: 3 bytes within one block, 1500 bytes ending partway
    // through a third, and no data at all.
    const Bytes archive = ustarArchive({{"actions.baf", {1, 2, 3}}, {"atlas.pvr.ccz", big}, {"empty", {}}});
    EXPECT_EQ(archive.size() % 512, 0u);
    {
        // The inner scope closes the stream, so the bytes are on file before tar opens it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(archive.data()),
                  static_cast<std::streamsize>(archive.size()));
    }
    // Merging standard error into the output makes a tar warning fail the comparison too.
    EXPECT_EQ(run("tar -tf " + path + " 2>&1"), "actions.baf\natlas.pvr.ccz\nempty\n");
    EXPECT_EQ(run("tar -xOf " + path + " actions.baf"), std::string("\1\2\3"));
    EXPECT_EQ(run("tar -xOf " + path + " atlas.pvr.ccz"), std::string(big.begin(), big.end()));
    // The file goes first because rmdir removes only an empty directory.
    std::remove(path.c_str());
    rmdir(dir);
    EXPECT_THROW(ustarArchive({{std::string(101, 'a'), {}}}), std::invalid_argument);
}

TEST(BodyFilesTest, BafAndPvrLayouts) {
    BafDescription d;
    d.actionNames = {{"stand", 1}};
    BafRecord r;
    r.bodyImage = -2;
    // Two different bytes, so a swapped byte order would show.
    r.step = 0x0102;
    d.actions = {{1, {{3, {r}}}}};
    const Bytes baf = writeBaf(d);
    // tables (2 + 2+2+5, 2, 2), action count, track count, action id, frame count, part id, record
    ASSERT_EQ(baf.size(), 11u + 2 + 2 + 2 + 2 + 2 + 2 + 2 + 31);
    // The only record is the last thing written, so its offsets are counted from the end of the
    // file.
    const std::size_t at = baf.size() - 31;
    EXPECT_EQ(baf[at + 26], 0xFE);  // bodyImage -2, little-endian
    EXPECT_EQ(baf[at + 27], 0xFF);
    EXPECT_EQ(baf[at + 29], 0x02);  // step at the odd offset
    EXPECT_EQ(baf[at + 30], 0x01);

    // Every input byte is non-zero, so a zero in the result can only come from padding.
    const Bytes pvr = pvrRgba8888(3, 5, Bytes(3 * 5 * 4, 0xAB));
    ASSERT_EQ(pvr.size(), 52u + 4 * 8 * 4);  // sides padded to 4 x 8
    EXPECT_EQ(std::memcmp(pvr.data() + 44, "PVR!", 4), 0);
    EXPECT_EQ(pvr[52], 0xAB);
    EXPECT_EQ(pvr[52 + 3 * 4], 0);  // the padding column
    const Bytes ccz = cczContainer(pvr);
    EXPECT_EQ(std::memcmp(ccz.data(), "CCZ!", 4), 0);
}
