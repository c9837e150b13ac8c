#pragma once
// The sea-battle scene of the main location screen: set up from the location's front movie while
// a sea battle runs, it takes the clicks on the location (in world coordinates) while it is
// ready. Showing the scene is its visibility. Main thread only.

#include <memory>
#include <vector>

#include "engine/base/CCGeometry.h"
#include "gui/GUIFrame.h"

class TSWFDefinition;

class AreaSeaFight : public GUIFrame {
public:
    AreaSeaFight() = default;
    ~AreaSeaFight() override;

    /// Keeps the location movie the scene is built from; the scene is then ready.
    void setup(const std::shared_ptr<TSWFDefinition>& definition);
    /// Drops the movie and the scene's objects; not ready.
    void reset();
    /// Removes the scene's objects (the movie stays).
    void clearObjects();
    /// A click on the location at the point (world coordinates).
    void handleTouch(const cocos2d::CCPoint& point);
    bool isReady() const { return m_ready; }

    const std::shared_ptr<TSWFDefinition>& getDefinition() const { return m_definition; }
    /// The clicks handed over since the last setup.
    const std::vector<cocos2d::CCPoint>& getTouches() const { return m_touches; }
    int getClearCount() const { return m_clearCount; }

private:
    std::shared_ptr<TSWFDefinition> m_definition;
    std::vector<cocos2d::CCPoint> m_touches;
    bool m_ready = false;
    int m_clearCount = 0;
};
