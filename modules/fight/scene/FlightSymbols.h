#pragma once
// A floating number over a fighter: a row of images (sign and digits of the hit points, or an
// icon for a dodge, block, reflection, mastery or stun) that climbs, drifts sideways and fades
// out over 42 steps of 1/26 s, following two fixed tables. Symbols that pile up on one target
// spread out: a process-wide count of the live symbols per target widens their drift and speeds
// them up. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "gui/GUIFrame.h"

class GUILazySprite;

class FlightSymbols : public GUIFrame {
public:
    static constexpr int kFrameCount = 42;
    /// Where the images are: numbers folder + prefix ("" or "s_") + colour + sign or digit + ".png".
    static constexpr const char* kNumbersFolder = "static/data/gui/fight/nums/";

    /// The made symbol, frame 0 applied and counted for its target.
    static std::shared_ptr<FlightSymbols> create(const core::Amf& hit, int facing, float baseHeight);

    FlightSymbols(const core::Amf& hit, int facing, float baseHeight);
    ~FlightSymbols() override;

    void update(float dt) override;
    bool isFinished() const { return m_finished; }

    /// Empties the counts of live symbols per target.
    static void clearCounts();
    /// Live symbols counted for the target.
    static int getCount(int targetId);

    // Read by the owner and the tests.
    const std::vector<std::string>& getImagePaths() const { return m_imagePaths; }
    const std::shared_ptr<GUIFrame>& getRow() const { return m_row; }
    const std::shared_ptr<GUILazySprite>& getDamageIcon() const { return m_damageIcon; }
    int getFrame() const { return m_frame; }
    float getSpeed() const { return m_speed; }
    float getTargetX() const { return m_targetX; }
    float getHealX() const { return m_healX; }
    int getTargetId() const { return m_targetId; }
    int getFacing() const { return m_facing; }
    /// The hit description the symbol was made from.
    const core::Amf& getHit() const { return m_hit; }

private:
    void build(const core::Amf& hit);
    void addImage(const std::string& path);
    void applyFrame();
    void uncount();

    static std::map<int, int>& counts();

    std::vector<float> m_rise;
    std::vector<float> m_opacity;
    std::shared_ptr<GUIFrame> m_row;
    std::shared_ptr<GUILazySprite> m_damageIcon;
    int m_frame = 0;
    float m_speed = 1.f;
    float m_approach = 0.25f;
    float m_targetX = 0.f;
    float m_healX = 0.f;
    float m_baseHeight = 0.f;
    float m_frameTimer = 0.f;
    bool m_finished = false;
    bool m_counted = false;
    int m_targetId = 0;
    int m_facing = 1;
    std::vector<std::string> m_imagePaths;
    core::Amf m_hit;
};
