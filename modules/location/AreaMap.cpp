#include "modules/location/AreaMap.h"

#include "engine/audio/MusicPlayer.h"
#include "game/script/ScriptClient.h"
#include "world/World.h"

void AreaMap::startAreaChangeDelay() {
    const int delay = World::getInstance()->getSettings().m_fields.getInt(34);
    m_areaChangeDelayEnd = getServerTime() + delay;
}

void AreaMap::clearSoundState() {
    m_music.clear();
    m_ambient.clear();
    m_nextMusic.clear();
    m_nextAmbient.clear();
    MusicPlayer::getInstance()->stopMusic(false);
}
