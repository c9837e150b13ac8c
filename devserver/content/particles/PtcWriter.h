#pragma once
// Writes particle effect files (".ptc", version 1) for the generated content and the tests.
// It writes what it is given: checking the rules is the reader's job, so tests can write broken
// files on purpose.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qm::devcontent {

struct PtcWriter {
    struct Frame {
        int x = 0, y = 0;           // in the static atlas
        int width = 1, height = 1;  // both kinds
        std::string png;            // embedded picture (files without a static atlas)
    };
    struct Type {
        int frame = 0xFFFF;  // 0xFFFF: untextured
        float rate = 0.f;
        int burst = 0;
        int maxAlive = 64;
        float lifeMin = 0.5f, lifeMax = 0.5f;
        float speedMin = 0.f, speedMax = 0.f;
        float spread = 0.f;
        float gravityX = 0.f, gravityY = 0.f;
        float sizeStart = 8.f, sizeEnd = 8.f;
        float spin = 0.f;
        std::array<std::uint8_t, 4> colorStart{{255, 255, 255, 255}};
        std::array<std::uint8_t, 4> colorEnd{{255, 255, 255, 255}};
        std::array<std::uint8_t, 6> stage{{3, 2, 1, 3, 2, 1}};
        int flags = 0;
    };
    struct Emitter {
        std::string name;
        std::uint32_t duration = 0;
        int positionMode = 0, directionMode = 0;
        float x = 0.f, y = 0.f, direction = 90.f;
        int blend = 0, wrapU = 2, wrapV = 2;
        std::vector<Type> types;
    };
    struct Folder {
        std::string name;
        std::vector<Emitter> emitters;
        std::vector<Folder> folders;
    };

    std::string atlas;  // static atlas file name, empty for embedded frames
    std::vector<Frame> frames;
    Folder root;
    std::uint16_t version = 1;

    /// The file's bytes, its length field set to their size.
    std::string write() const;
};

}  // namespace qm::devcontent
