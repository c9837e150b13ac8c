#pragma once
// A one-line number field: a label, optionally inside an edit frame. The text is kept as given
// and parsed on demand. A framed field reacts to the wheel and tints its frame while pressed;
// its target does the editing. A framed field of fixed size clips its text to itself.
// Main thread only.

#include <memory>
#include <string>

#include "gui/GUIWidget.h"

class GUILabel;

class GUIInputNumber : public GUIWidget {
public:
    /// A field showing the text, sized to it.
    GUIInputNumber(const std::string& text, const std::string& fontPath, const cocos2d::ccColor3B& colour,
                   bool framed);
    /// An empty field of the size; a framed one takes the frame's height instead.
    GUIInputNumber(float width, float height, const std::string& fontPath, const cocos2d::ccColor3B& colour,
                   bool framed);
    ~GUIInputNumber() override;

    static std::shared_ptr<GUIInputNumber> create(const std::string& text, const std::string& fontPath,
                                                  const cocos2d::ccColor3B& colour, bool framed);
    static std::shared_ptr<GUIInputNumber> createSized(float width, float height, const std::string& fontPath,
                                                       const cocos2d::ccColor3B& colour, bool framed);

    void visit() override;
    void setPressed(bool on) override;

    /// Stores and shows the text; resizes when autoSize is set.
    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    /// Re-applies the size rule when resize is true, then centres the label.
    void updateSize(bool resize);
    /// The text as an integer (0 when empty).
    int getInt() const;
    /// The text as a number (0 when empty).
    double getFloat() const;
    bool isTextVisible() const;
    void setTextVisible(bool visible);

    std::shared_ptr<GUILabel> getLabel() const { return m_label; }
    bool isFramed() const { return m_framed; }
    int getSideInset() const { return m_sideInset; }

    /// The width follows the text on every setText; owners set it, then call updateSize(true).
    bool autoSize = false;

private:
    void addFrame();
    void makeLabel(const std::string& text, const cocos2d::ccColor3B& colour);
    void applySizeRule();
    void centreLabel();

    std::shared_ptr<GUILabel> m_label;
    std::string m_text;
    bool m_framed;
    int m_sideInset = 0;
    int m_minWidth = 0;
    std::string m_font;
};
