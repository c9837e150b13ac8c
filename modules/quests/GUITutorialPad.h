#pragma once
// The tutorial overlay of the main screen: the text window of the record shown (a bobbing hero
// picture with a speech panel), the highlight blocks of its tips, a darkening mask with soft holes
// under the shape blocks and the "Коснитесь экрана" prompt. Items are revealed one by one; presses
// act on the targets and end the step through the tutorial manager. Main thread only.

#include <list>
#include <map>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "modules/main_screen/RecordableWindow.h"
#include "records/Tutorial.h"

namespace cocos2d {
class CCRenderTexture;
}
class GUICustomRichTextView;
class GUILabel;
class GUILazySprite;
class GUITutorialBaseBlock;
struct TutorialTip;

/// The text window: the hero picture bobbing at its centre and the speech panel beside it.
class GUITutorialMainWindow : public GUIFrame {
public:
    explicit GUITutorialMainWindow(const Tutorial& record);

    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;

    const std::shared_ptr<GUIFrame>& getTextPanel() const { return m_textPanel; }
    const std::shared_ptr<GUILazySprite>& getPicture() const { return m_picture; }
    const std::shared_ptr<GUICustomRichTextView>& getText() const { return m_text; }
    float getBobPhase() const { return m_bobPhase; }

    static constexpr const char* kHeroPicture = "static/data/gui/tutorial/tutorialHero.png";
    static constexpr const char* kPanelTileset = "static/data/gui/tilesets/tutorial/tutorial_panel_";

private:
    void placeTextPanel();

    /// A copy: the window shows over frames in which the table may be stored again.
    const Tutorial m_record;
    std::shared_ptr<GUIFrame> m_textPanel;
    std::shared_ptr<GUICustomRichTextView> m_text;
    std::shared_ptr<GUILazySprite> m_picture;
    float m_bobPhase = 0.f;
    float m_bobSpeed = 2.f;
    float m_bobAmplitude = 12.f;
    bool m_hideBubble = false;
};

class GUITutorialPad : public MainScreen::RecordableWindow<GUIFrame> {
public:
    static constexpr const char* kTapPanelImage = "static/data/gui/cells/deck_glow.png";
    static constexpr const char* kTapFont = "static/data/font/huge_bold.fnt";
    static constexpr const char* kMaskName = "TutorialMask";
    static constexpr float kRevealInterval = 0.5f;

    GUITutorialPad();

    void init() override;
    void draw() override;
    void update(float dt) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Shows the record's text window (revealed first) and the prompt, and opens the pad.
    void showTutorial(const Tutorial& record);
    /// Adds the tip's block (revealed after the items before it); a code already shown is ignored.
    void addTip(const TutorialTip& tip);
    /// Forgets everything shown and closes the pad.
    void clear();
    /// Removes the text window, hides the prompt and closes the pad.
    void closeMainWindow();
    /// The front of the reveal queue becomes the item being revealed.
    void revealNext();
    /// The first block (code order) with that action; null when none.
    std::shared_ptr<GUITutorialBaseBlock> findBlockByAction(const std::string& action) const;
    /// Places the block on its target widget or location link.
    void positionBlock(GUITutorialBaseBlock& block);

    /// The "order" of a tip.
    static int tipOrder(const TutorialTip& tip);

    const std::shared_ptr<GUIFrame>& getBlocksFrame() const { return m_blocksFrame; }
    const std::shared_ptr<GUITutorialMainWindow>& getMainWindow() const { return m_mainWindow; }
    const std::shared_ptr<GUIWidget>& getCurrentItem() const { return m_currentItem; }
    const std::shared_ptr<GUIFrame>& getTapPanel() const { return m_tapPanel; }
    const std::shared_ptr<GUILabel>& getTapLabel() const { return m_tapLabel; }
    const std::map<std::string, std::shared_ptr<GUITutorialBaseBlock>>& getBlocks() const { return m_blocks; }
    const std::shared_ptr<cocos2d::CCRenderTexture>& getMask() const { return m_mask; }
    float getMaskAlpha() const { return m_maskAlpha; }
    /// Makes the mask while the pad is open (and its alpha is above 0) and lets it go when closed.
    void syncMask();

private:
    std::shared_ptr<GUIFrame> m_blocksFrame;
    std::shared_ptr<GUITutorialMainWindow> m_mainWindow;
    std::shared_ptr<GUIWidget> m_currentItem;
    std::shared_ptr<GUIFrame> m_tapPanel;
    std::shared_ptr<GUILabel> m_tapLabel;
    std::map<std::string, std::shared_ptr<GUITutorialBaseBlock>> m_blocks;
    std::list<std::shared_ptr<GUIWidget>> m_revealQueue;
    float m_revealTimer = 0.f;
    std::shared_ptr<cocos2d::CCRenderTexture> m_mask;
    float m_maskAlpha = 0.f;  // the mask colour is (0, 0, 0, m_maskAlpha)
};
