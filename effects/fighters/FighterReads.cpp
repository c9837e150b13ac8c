/*
 * Passes each non-empty path to the installed reader if there is one, otherwise to the resource
 * manager; the reader lives in one function-local static.
 */
#include "effects/fighters/FighterReads.h"

#include "resources/ResourceManager.h"

namespace FighterReads {

namespace {

Reader& installed() {
    static Reader reader;
    return reader;
}

}  // namespace

void read(const std::string& path) {
    if (path.empty()) return;
    if (installed()) {
        installed()(path);
        return;
    }
    ResourceManager::getInstance()->read(path, getDefaultLoadParams());
}

void setReader(Reader reader) {
    installed() = std::move(reader);
}

}  // namespace FighterReads
