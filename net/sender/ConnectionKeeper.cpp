/*
 * Turns a connection failure into one log line and ignores bus events; the connection itself is
 * not touched here.
 */
#include "net/sender/ConnectionKeeper.h"

#include "core/log/Logger.h"

#include <string>

namespace {

constexpr int kLogErrors = 1;

}  // namespace

void ConnectionKeeper::onEvent(int eventId, EventDispatcher* sender, const EventParams& params)
{
    (void)eventId;
    (void)sender;
    (void)params;
}

void ConnectionKeeper::onNetworkError(const std::error_condition& condition)
{
    // The category name comes first because the same number can occur in several categories.
    Varnok::Log::Logger::getInstance()->write(
        kLogErrors, "ConnectionKeeper::onNetworkError",
        std::string(condition.category().name()) + ", " + std::to_string(condition.value()) + ": " +
            condition.message());
}
