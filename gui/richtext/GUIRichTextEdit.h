#pragma once
// The text input field. Idle, it shows its text (or its placeholder) rendered as rich text; while
// the player edits it, it is the IME dispatcher's current delegate and shows the raw text in a
// label with a caret and a selection. Multi-line fields wrap and take Enter as a line break;
// single-line fields scroll sideways and take Enter and Tab as a submission. The content is held
// as UTF-16: the caret, the selection and the maximum length count UTF-16 units. The content is
// never written to the log. Main thread only.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/CCGeometry.h"
#include "engine/ime/CCIMEDispatcher.h"
#include "gui/GUIFrame.h"
#include "gui/richtext/RichTextStyle.h"

class GUICustomRichTextView;
class GUILabelWithCurssor;
class Tileset;

class GUIRichTextEdit : public GUIFrame, public cocos2d::CCIMEDelegate {
public:
    // UI events sent to the target, with the point (0, 0, 1.0).
    static constexpr int kUiEditingStarted = 333;
    static constexpr int kUiEditingEnded = 334;
    static constexpr int kUiSubmitted = 335;

    /// A multi-line field; a height of 0 follows the content.
    GUIRichTextEdit(const std::string& fontPath, int width, int height);
    /// A single-line field in the style.
    GUIRichTextEdit(const cocos2d::CCSize& size, bool detachOnSubmit, const RichTextStyle& style);
    ~GUIRichTextEdit() override;

    static std::shared_ptr<GUIRichTextEdit> create(const std::string& fontPath, int width, int height);
    /// The last argument is not used.
    static std::shared_ptr<GUIRichTextEdit> create(const cocos2d::CCSize& size, bool detachOnSubmit,
                                                   const RichTextStyle& style, bool unused = true);
    /// The one-line name field of the rename windows, as wide as given: the small edit-field
    /// background, large bold text in "title", as tall as the background's borders and never too
    /// low for one line of the text.
    static std::shared_ptr<GUIRichTextEdit> createNameField(int width);

    // ---- overrides of the widget slots ----
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void setSize(int width, int height) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    // ---- own virtual operations, in slot order ----
    /// After every change of the content and every refresh.
    virtual void onTextChanged() {}
    /// Sizes the inner frame to the field.
    virtual void fitContent();

    // ---- the IME delegate ----
    bool attachWithIME() override;
    bool detachWithIME() override;
    bool canAttachWithIME() override;
    void didAttachWithIME() override;
    bool canDetachWithIME() override { return true; }
    void didDetachWithIME() override;
    void insertText(const char* text, int length) override;
    void deleteBackward() override;
    void deleteForward() override;
    const char* getContentText() override;
    void replaceText(const char* text, int length) override;

    // ---- content ----
    /// UTF-8; cut to the maximum length.
    void setText(const std::string& text);
    void setWideText(const std::u16string& text);
    std::string getText() const;
    const std::u16string& getWideText() const { return m_text; }
    void setPlaceholder(const std::u16string& text);
    const std::u16string& getPlaceholder() const { return m_placeholder; }
    /// Removes the selection; false when there is none (or in password mode).
    bool deleteSelection();
    /// The selection as UTF-8; empty without one.
    std::string getSelectedText() const;
    /// Enter or Tab of a single-line field: the next field takes the input, else 335.
    void submit();

    // ---- settings ----
    void setPassword(bool on) { m_password = on; }
    void setMaxLength(int length) { m_maxLength = length; }
    /// 1: decimal digits only; anything else: any text.
    void setInputMode(int mode) { m_inputMode = mode; }
    /// Held weakly; null (or a field that is gone) restores the submission to the target.
    void setNextEdit(const std::shared_ptr<GUIRichTextEdit>& next) { m_nextEdit = next; }
    void setDetachOnOutsidePress(bool on) { m_detachOnOutsidePress = on; }
    /// The on-screen keyboard kind handed to the GL view.
    void setKeyboardKind(int kind) { m_keyboardKind = kind; }

    // ---- looks ----
    /// The idle background, decoration key 0.
    void setBackground(const std::shared_ptr<Tileset>& background);
    /// The editing background, decoration key 1; hidden until editing.
    void setFocusBackground(const std::shared_ptr<Tileset>& background);
    /// The dark yellow panel in the inner frame, shown while editing; re-fits label and view.
    void applyPanelStyle();

    // ---- state ----
    bool isAttached() const { return m_attached; }
    bool isSingleLine() const { return m_singleLine; }
    bool isPassword() const { return m_password; }
    int getMaxLength() const { return m_maxLength; }
    int getInputMode() const { return m_inputMode; }
    int getKeyboardKind() const { return m_keyboardKind; }
    int getCaret() const { return m_caret; }
    int getSelectionEnd() const { return m_selectionEnd; }
    std::shared_ptr<GUIRichTextEdit> getNextEdit() const { return m_nextEdit.lock(); }
    const std::shared_ptr<GUICustomRichTextView>& getView() const { return m_view; }
    const std::shared_ptr<GUILabelWithCurssor>& getLabel() const { return m_label; }
    const std::shared_ptr<GUIFrame>& getInnerFrame() const { return m_frame; }
    const RichTextStyle& getStyle() const { return m_style; }
    bool isRevealing() const { return m_revealing; }

    /// The concatenation of the runs of ASCII digits that end the lines of the text.
    static std::u16string filterDigits(const std::u16string& text);
    /// The field that last gave up the keyboard, when it did so within the time and still exists.
    static std::shared_ptr<GUIRichTextEdit> releasedWithin(std::chrono::milliseconds time);
    /// How many times a field gave up the keyboard so far.
    static std::uint64_t releaseSerial();
    /// The field that last gave up the keyboard, when it did so after the count was `serial` and
    /// still exists.
    static std::shared_ptr<GUIRichTextEdit> releasedSince(std::uint64_t serial);

protected:
    void setAttached(bool on);
    void refreshText();
    /// Places label and view in a single-line field, then keeps the caret in sight.
    void positionContent();
    void scrollToCaret();
    /// The label shows the content: masked in password mode (the last unit in clear when
    /// asked); its caret follows.
    void showContentInLabel(bool lastInClear);
    void clearSelectionState();
    void placeCaretAt(const UiEventPoint& point, bool extend);

    std::shared_ptr<GUICustomRichTextView> m_view;
    std::shared_ptr<GUILabelWithCurssor> m_label;
    bool m_attached = false;
    bool m_detachOnOutsidePress = true;
    std::u16string m_text;
    std::string m_contentUtf8;
    int m_caret = 0;
    int m_selectionEnd = -1;
    bool m_singleLine = false;
    std::weak_ptr<GUIRichTextEdit> m_nextEdit;
    int m_keyboardKind = 0;
    bool m_detachOnSubmit = true;
    std::shared_ptr<GUIFrame> m_frame;
    std::u16string m_placeholder;
    bool m_password = false;
    std::shared_ptr<Tileset> m_background;
    std::shared_ptr<Tileset> m_focusBackground;
    int m_inputMode = 0;
    int m_maxLength = 0;
    RichTextStyle m_style;
    float m_revealTime = 0.f;
    bool m_revealing = false;

private:
    void buildInnerFrame();
    int contentLength() const { return static_cast<int>(m_text.size()); }
};
