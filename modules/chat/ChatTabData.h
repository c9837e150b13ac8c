#pragma once
// The settings of one chat tab: which channels it shows and which system lines it hides.

#include <cstdint>
#include <string>
#include <vector>

struct ChatTabData {
    /// Bits of the "chatChannels" records the tab shows.
    std::uint32_t m_channelMask = 0;
    /// System keys ("system" of a message) whose lines the tab hides ("sysOff").
    std::vector<std::string> m_sysOff;
};
