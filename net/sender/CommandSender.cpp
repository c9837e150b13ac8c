/*
 * Hands each command to the one sink installed for the whole process and passes its result back,
 * or answers -1 while none is installed.
 */
#include "net/sender/CommandSender.h"

#include <utility>

namespace {

CommandSender* g_instance = nullptr;

CommandSender::SendSink& sendSink()
{
    static CommandSender::SendSink sink;
    return sink;
}

} // namespace

CommandSender* CommandSender::getInstance()
{
    if (!g_instance)
        g_instance = new CommandSender();
    return g_instance;
}

int CommandSender::send(const core::Amf& command, bool silent)
{
    if (sendSink())
        return sendSink()(command, silent);
    // Not entered into the game: nothing is sent.
    return -1;
}

void CommandSender::setSendSink(SendSink sink)
{
    // Moving in an empty function uninstalls the sink.
    sendSink() = std::move(sink);
}
