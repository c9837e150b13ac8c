#pragma once
// Send sinks for tests: every command the client sends is kept. recordSentCommands, for tests that
// drive the real readers, also files each as pending under a sequence number of its own, so that a
// reply delivered for it through CommandSender::onResponse finds its command as one from the server
// does; keepSentCommands only keeps them.

#include <vector>

#include "core/amf/Amf.h"
#include "game/sender/CommandSender.h"

namespace qm::test {

/// Installs the sink; `sent` receives the commands in order (it must outlive the sink, which
/// CommandSender::setSendSink(nullptr) removes).
inline void recordSentCommands(std::vector<core::Amf>& sent) {
    CommandSender::setSendSink([&sent](const core::Amf& command, bool silent) {
        sent.push_back(command);
        const int seq = static_cast<int>(sent.size()) + 100;
        CommandSender::getInstance()->addPending(seq, command, silent);
        return seq;
    });
}

/// Installs a sink that keeps the commands in `sent`, in order, each taken as sent under the
/// number 1 and none filed as pending (`sent` must outlive the sink).
inline void keepSentCommands(std::vector<core::Amf>& sent) {
    CommandSender::setSendSink([&sent](const core::Amf& command, bool) {
        sent.push_back(command);
        return 1;
    });
}

}  // namespace qm::test
