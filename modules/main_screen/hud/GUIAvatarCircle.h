#pragma once
// The round portrait of a character: either a fixed picture, or a base image chosen by gender,
// kind and level stage with the head frames of the worn look parts over it (each part arrives as
// a downloaded archive holding a texture atlas). Around it a ring, and in modes 1 and 2 a level
// badge and a rank badge. The picture is cut to a disc by a mask.

#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>

#include "gui/GUIFrame.h"
#include "user/UserLooks.h"

class GUILabel;
class GUILazySprite;
class GUISprite;
namespace cocos2d {
class CCData;
class CCRenderTexture;
class CCTexture2D;
}  // namespace cocos2d

class GUIAvatarCircle : public GUIFrame {
public:
    /// 0 the player panel (no badges), 1 badges on the right, 2 mirrored with badges on the left.
    enum Mode { kModePlayer = 0, kModeInfo = 1, kModeOpponent = 2 };

    explicit GUIAvatarCircle(int mode) : m_mode(mode) {}
    ~GUIAvatarCircle() override;

    /// The circle around the background (its first child); it takes the background's size.
    static std::shared_ptr<GUIAvatarCircle> create(const std::shared_ptr<GUISprite>& background, int mode);

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void setPressed(bool on) override;
    void setHovered(bool on) override;

    /// Picture mode: the picture at path.
    void setImage(const std::string& path, int level, int rank, int ringIndex, bool nativeScale);
    /// Looks mode: the base image of the gender, kind and level stage with the worn look parts.
    void setLooks(const UserLooks& looks, int level, int rank, int gender, int kind);
    void setLevelAndRank(int level, int rank);
    /// The circle as drawn now, cached until the picture changes; null when it cannot be made.
    std::shared_ptr<cocos2d::CCTexture2D> createSnapshot();

    /// The stage of the base image for a level: 1 to 4.
    static int stageForLevel(int level);
    /// The texture key of a part archive's atlas: the URL without its query, then "/atlas.pvr.ccz".
    static std::string textureKeyForUrl(const std::string& url);

    /// Replaces the resource manager's read of part archives (tests record the requests); null
    /// restores it.
    using ReadHook = std::function<void(const std::string& url)>;
    static void setReadHook(ReadHook hook);

    int getMode() const { return m_mode; }
    int getLevel() const { return m_level; }
    int getRank() const { return m_rank; }
    int getRingIndex() const { return m_ringIndex; }
    bool isShown() const { return m_shown; }
    bool isBaseLoaded() const { return m_baseLoaded; }
    bool isLooksMode() const { return m_looksMode; }
    const std::string& getImagePath() const { return m_imagePath; }
    const std::set<std::string>& getPending() const { return m_pending; }
    int getHairColor() const { return m_hairColor; }
    int getSkinColor() const { return m_skinColor; }
    const std::shared_ptr<GUILazySprite>& getBaseImage() const { return m_baseImage; }
    const std::shared_ptr<GUISprite>& getRingSprite() const { return m_ringSprite; }
    const std::shared_ptr<GUIFrame>& getPartsFrame() const { return m_partsFrame; }
    const std::list<std::shared_ptr<GUISprite>>& getParts() const { return m_parts; }
    const std::shared_ptr<GUILabel>& getLevelLabel() const { return m_levelLabel; }
    const std::shared_ptr<GUILazySprite>& getRankIcon() const { return m_rankIcon; }

private:
    void build(const std::shared_ptr<GUISprite>& background);
    void onPartArrived(const std::string& url, const std::shared_ptr<cocos2d::CCData>& data);
    void buildPart(const std::string& url, const std::shared_ptr<cocos2d::CCData>& data);
    void onBaseArrived();
    void pruneParts();
    void showIfReady();
    void attachParts();
    void tintPart(const std::shared_ptr<GUISprite>& part);
    void updateTint();
    void showRing();
    int findLookIdByUrl(const std::string& url) const;
    void requestPart(const std::string& url);

    int m_mode;
    int m_level = 0;
    int m_rank = 0;
    int m_gender = 0;
    int m_kind = 0;
    int m_ringIndex = 0;
    std::shared_ptr<GUILabel> m_levelLabel;
    std::shared_ptr<GUILazySprite> m_rankIcon;
    std::shared_ptr<GUILazySprite> m_baseImage;
    std::shared_ptr<GUISprite> m_ringSprite;
    std::shared_ptr<GUIFrame> m_partsFrame;
    std::list<std::shared_ptr<GUISprite>> m_parts;
    std::string m_imagePath;
    bool m_baseLoaded = false;
    std::set<std::string> m_pending;
    int m_hairColor = 0;
    int m_skinColor = 0;
    UserLooks m_looks;
    float m_headX = 0.f;
    float m_headY = 0.f;
    float m_partX = 0.f;
    float m_partY = 0.f;
    std::shared_ptr<cocos2d::CCRenderTexture> m_snapshot;
    bool m_looksMode = false;
    bool m_shown = false;
    bool m_nativeScale = false;
    bool m_busListening = false;
};
