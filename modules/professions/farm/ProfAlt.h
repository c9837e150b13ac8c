#pragma once
// The farm point tooltip ("profAlt"): what a farm point yields, its state and countdowns,
// watering, improvement, the resource left, the player's mastery and free slots, and one action
// button. A click on a ripe, dead or waterable point acts at once instead of showing it. The same
// window fills tooltip lists (fillContainer), with a summary for ids that cannot be shown one by
// one. It rebuilds on the bus events of its point (142, 143) and takes up its watering reply
// (211) by its own seq. Main thread.

#include <list>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "core/utils/Countdown.h"
#include "engine/base/CCGeometry.h"
#include "modules/main_screen/RecordableWindow.h"

struct Farm;
struct FarmPoint;
struct BotTpl;
class GUICustomRichTextView;
class GUIFrame;
class GUILabel;
class GUILazySprite;
class GUISprite;

class GUIProfAlt : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    /// UI id of the action button.
    static constexpr int kActionButtonId = -148;
    /// (quality, text) entries of the resources section, lowest quality first.
    using ResourceList = std::set<std::pair<int, std::string>>;

    GUIProfAlt();
    ~GUIProfAlt() override;
    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Shows the tooltip of the point beside the position (world coordinates), or runs the
    /// point's action at once (gather, clear, water) and shows nothing.
    void showFor(int farmPointId, const cocos2d::CCPoint& point);
    /// The tooltip of the farm point, without showing it.
    void setFarmPointId(int farmPointId) { m_pointId = farmPointId; }
    int getFarmPointId() const { return m_pointId; }

    /// Fills the container with one tooltip per id (no action buttons), a summary first when an
    /// id cannot be shown, in one to three columns by their number.
    static void fillContainer(GUIFrame* container, const std::list<int>& ids);
    static void fillContainer(const std::shared_ptr<GUIFrame>& container, const std::list<int>& ids) {
        fillContainer(container.get(), ids);
    }

    /// Rebuilds every section for the point; false when there is nothing to show.
    bool setup();
    /// One tooltip summing up the points (title, caption and resources of the first ones).
    bool setupSummary(const std::list<int>& ids);
    /// The point's action: gather, clear or water; true when one was sent.
    bool runAction();
    void clearSections();

    // Section builders; an end time is a server time in whole seconds (0: no countdown).
    void setHeader(const std::string& icon, const std::string& title, const std::string& caption, int endTime);
    void setResources(const std::string& caption, const ResourceList& resources, const BotTpl* bot);
    void setImprovement(const std::string& text, int endTime);
    void setStatus(const std::string& text, bool highlighted, const cocos2d::ccColor3B& colour, int endTime);
    void setQuantity(const std::string& text);
    void setNote(const std::string& text);
    void setActionButton(const std::string& caption);

    // ---- for views and tests ----
    void setInList(bool inList, bool compact) {
        m_inList = inList;
        m_compact = compact;
    }
    const std::string& getStateName() const { return m_stateName; }
    bool canWater() const { return m_canWater; }
    int getWaterSeq() const { return m_waterSeq; }
    bool isInList() const { return m_inList; }
    const std::shared_ptr<GUIFrame>& getHeader() const { return m_header; }
    const std::shared_ptr<GUIFrame>& getResources() const { return m_resources; }
    const std::shared_ptr<GUIFrame>& getImprovement() const { return m_improvement; }
    const std::shared_ptr<GUIFrame>& getStatus() const { return m_status; }
    const std::shared_ptr<GUIFrame>& getQuantity() const { return m_quantity; }
    const std::shared_ptr<GUIFrame>& getNote() const { return m_note; }
    const std::shared_ptr<GUIFrame>& getActionButton() const { return m_button; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUILabel>& getCaptionLabel() const { return m_captionLabel; }
    const std::shared_ptr<GUILabel>& getStatusLabel() const { return m_statusLabel; }
    const std::shared_ptr<GUILabel>& getButtonLabel() const { return m_buttonLabel; }
    const std::shared_ptr<GUICustomRichTextView>& getResourcesText() const { return m_resourcesText; }
    const std::shared_ptr<GUICustomRichTextView>& getNoteText() const { return m_noteText; }
    const std::shared_ptr<GUICustomRichTextView>& getQuantityText() const { return m_quantityText; }
    const std::shared_ptr<GUICustomRichTextView>& getImprovementText() const { return m_improvementText; }
    const std::shared_ptr<GUILazySprite>& getIcon() const { return m_icon; }
    const std::shared_ptr<GUISprite>& getAvatarCircle() const { return m_circle; }
    const std::string& getIconPath() const { return m_iconPath; }

private:
    std::shared_ptr<GUIFrame> makeSection();
    void dropSection(std::shared_ptr<GUIFrame>& section);
    std::shared_ptr<GUICustomRichTextView> makeText(GUIFrame& section, const std::string& text);
    void listen(bool on);
    void placeIcon();
    void maskIcon();

    int m_pointId = 0;
    std::string m_stateName;
    bool m_canWater = false;
    int m_waterSeq = -1;
    bool m_inList = false;
    bool m_compact = false;
    std::string m_netItemId;
    std::string m_iconPath;

    std::shared_ptr<GUILazySprite> m_icon;
    std::shared_ptr<GUISprite> m_circle;
    std::shared_ptr<GUIFrame> m_header, m_resources, m_improvement, m_status, m_quantity, m_note, m_button;
    std::shared_ptr<GUILabel> m_captionLabel, m_titleLabel, m_statusLabel, m_buttonLabel;
    std::shared_ptr<GUICustomRichTextView> m_resourcesText, m_noteText, m_quantityText, m_improvementText;
    Utils::Countdown m_headerCountdown, m_statusCountdown, m_improvementCountdown;
};
