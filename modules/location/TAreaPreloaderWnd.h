#pragma once
// The location preloader: an illustration from the preloader's movie, a random caption of its
// record and a "Продолжить" button, shown over the screen while the player enters a location.
// Main thread only.

#include <memory>
#include <optional>

#include "data/AchievementToItemRecords.h"
#include "effects/swf/TSWFLoader.h"
#include "gui/GUIFrame.h"

class GUICustomRichTextView;
class GUIFrameButton;
class GUISprite;
class TSWFDefinition;

class TAreaPreloaderWnd : public GUIFrame {
public:
    TAreaPreloaderWnd();
    ~TAreaPreloaderWnd() override;

    void update(float dt) override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Builds the window from the movie's "object" and the record, and opens it. A movie without
    /// "object" shows the button alone.
    void show(const std::shared_ptr<TSWFDefinition>& definition, const AreaPreloader& preloader);
    /// Loads and shows the preloader of that id, only when the player's global setting
    /// "showLocationPreloader" is present and true.
    void showById(int preloaderId);
    void onMovieLoaded();
    /// Drops the content and the loader's movie.
    void clear();

    const std::shared_ptr<GUISprite>& getPicture() const { return m_picture; }
    const std::shared_ptr<GUIFrameButton>& getContinueButton() const { return m_continueButton; }
    const std::shared_ptr<GUICustomRichTextView>& getCaption() const { return m_caption; }
    const std::shared_ptr<TSWFDefinition>& getMovie() const { return m_movie; }
    const AreaPreloader* getPreloader() const { return m_preloader ? &*m_preloader : nullptr; }

private:
    std::shared_ptr<TSWFDefinition> m_movie;
    /// A copy: the movie's load ends after frames in which the table may be stored again.
    std::optional<AreaPreloader> m_preloader;
    std::shared_ptr<GUISprite> m_picture;
    std::shared_ptr<GUIFrameButton> m_continueButton;
    std::shared_ptr<GUICustomRichTextView> m_caption;
    TSWFLoader m_loader;
    bool m_calledBack = false;
};
