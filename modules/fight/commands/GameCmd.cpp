/*
 * Logs the step's description before handing over to BaseCmd::start(), so this line precedes
 * anything that the start itself logs.
 */
#include "modules/fight/commands/GameCmd.h"

#include "core/log/Logger.h"

void GameCmd::start() {
    if (m_logStart) {
        Varnok::Log::Logger::getInstance()->log([&](Varnok::Log::Record& record) {
            record.setCategory(Varnok::Log::Category::kFightGame);
            record.setSourceString(">> GAME: " + describe());
            record.setMessage(std::string());
        });
    }
    BaseCmd::start();
}
