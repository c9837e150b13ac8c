#include "gui/Tileset.h"

std::shared_ptr<Tileset> Tileset::create(int key, int capacity) {
    auto tileset = std::make_shared<Tileset>(key);
    tileset->m_capacity = capacity;
    return tileset;
}

std::shared_ptr<Tileset> Tileset::createSingle(const std::string& picturePath) {
    auto tileset = std::make_shared<Tileset>();
    tileset->m_picturePath = picturePath;
    tileset->m_single = true;
    return tileset;
}
