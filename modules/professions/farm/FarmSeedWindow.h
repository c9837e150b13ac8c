#pragma once
// The farm seed window ("farmSeedWindow"): what the player puts on one farm point of the
// location, a seed (first tab) or, on farms that allow it, a fertiliser (second tab), each offer
// a requirement cell; below them the net set on the point and, on the contested points, the
// resource left. Each setup rebuilds the content, each closing empties it. The window and its parts
// keep the ids of the point and its offers and read the records by id, so a table stored again
// while the window exists frees nothing they read. Main thread.

#include <list>
#include <memory>
#include <optional>
#include <string>

#include "gui/widgets/GUIPropertyPage.h"
#include "modules/main_screen/RecordableWindow.h"

struct FarmPoint;
struct FarmSeed;
struct FarmImprove;
class GUICurrentNetFrame;
class GUILabel;
class GUIPropertySheet;
class UserFarmPointVO;

/// The lower template "quality" first, then the byte-wise smaller template "title"; a record whose
/// template is missing after those with one.
template <class Record>
bool compareFarmRecordsByQuality(const Record* a, const Record* b);

class GUIFarmSeedWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIFarmSeedWindow();
    ~GUIFarmSeedWindow() override;
    void init() override;
    void onClose() override;

    /// Fills the window for the point and opens it; a null point opens it unchanged.
    void setup(const FarmPoint* point);
    void setup(const FarmPoint& point) { setup(&point); }
    /// Sizes the window for n item columns (at least 4).
    void setColumnCount(int n);
    /// Moves the window down, keeping its x, so that its top lies below the world height `limit`,
    /// when its bottom then stays above `floor`; else it stays where it is.
    void placeBelow(float limit, float floor);

    const std::shared_ptr<GUICurrentNetFrame>& getNetFrame() const { return m_netFrame; }
    const std::shared_ptr<GUIFrame>& getContentFrame() const { return m_content; }
    const std::shared_ptr<GUIPropertySheet>& getSheet() const { return m_sheet; }
    const std::shared_ptr<GUILabel>& getResourceLabel() const { return m_resourceLabel; }
    const std::shared_ptr<GUILabel>& getDescriptionLabel() const { return m_description; }

private:
    std::shared_ptr<GUICurrentNetFrame> m_netFrame;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIPropertySheet> m_sheet;
    std::shared_ptr<GUILabel> m_resourceLabel;
    std::shared_ptr<GUILabel> m_description;
};

/// A row of requirement cells for the seeds of a point.
class GUISeedsAssortmentLine : public GUIFrame {
public:
    GUISeedsAssortmentLine(int width, int taskGoalId);
    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void set(const FarmPoint* point, std::list<const FarmSeed*> records);
    void fill();
    void clear();
    /// The offers set, in their order, as the table holds them now.
    std::list<const FarmSeed*> getRecords() const;

private:
    std::optional<int> m_pointId;
    std::list<int> m_recordIds;
    int m_taskGoalId;
};

/// A row of requirement cells for the fertilisers of a point.
class GUIImproveAssortmentLine : public GUIFrame {
public:
    explicit GUIImproveAssortmentLine(int width);
    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void set(const FarmPoint* point, std::list<const FarmImprove*> records);
    void fill();
    void clear();
    /// The offers set, in their order, as the table holds them now.
    std::list<const FarmImprove*> getRecords() const;

private:
    std::optional<int> m_pointId;
    std::list<int> m_recordIds;
};

class GUISeedPage : public GUIPropertyPage {
public:
    GUISeedPage(const FarmPoint* point, const std::string& caption, const std::string& icon,
                std::shared_ptr<GUILabel> description, int width);
    void init() override;
    void onPageShown() override;
    void onPageHidden() override;
    const std::shared_ptr<GUISeedsAssortmentLine>& getLine() const { return m_line; }
    /// The text the page last gave the description label.
    const std::string& getShownText() const { return m_shown; }

private:
    void show(const std::string& text);

    std::optional<int> m_pointId;
    std::string m_shown;
    std::string m_descriptionText;
    std::shared_ptr<GUILabel> m_description;
    std::shared_ptr<GUISeedsAssortmentLine> m_line;
    int m_width;
};

class GUIImprovePage : public GUIPropertyPage {
public:
    GUIImprovePage(const FarmPoint* point, const std::string& caption, const std::string& icon,
                   std::shared_ptr<GUILabel> description, int width);
    void init() override;
    void onPageShown() override;
    void onPageHidden() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;

    void refresh(bool force);
    void updateCurrentImprove(bool force);
    const std::shared_ptr<GUIImproveAssortmentLine>& getLine() const { return m_line; }
    /// The text the page last gave the description label.
    const std::string& getShownText() const { return m_shown; }

private:
    void show(const std::string& text);

    std::optional<int> m_pointId;
    std::string m_shown;
    std::string m_descriptionText;
    std::shared_ptr<GUILabel> m_description;
    std::shared_ptr<GUIImproveAssortmentLine> m_line;
    // As the model holds it: the server replaces records while the page is shown.
    std::shared_ptr<UserFarmPointVO> m_record;
    std::string m_improveTitle;
    int m_width;
};
