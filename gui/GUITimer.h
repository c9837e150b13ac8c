#pragma once
// Widgets that show time or progress: a counting timer label, a time period in localized units,
// a round gauge, the belt gauge (occupied slots against the belt size) and an item card's enchant
// slot. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "gui/richtext/RichTextStyle.h"

class GUILabel;
class GUIProgressBar;
class GUISprite;

class GUITimer : public GUIWidget {
public:
    GUITimer(const std::string& prefix, const std::string& fontPath);
    ~GUITimer() override;
    static std::shared_ptr<GUITimer> create(const std::string& prefix, const std::string& fontPath);

    void update(float dt) override;

    void start(bool countdown);
    void stop() { m_running = false; }
    void setTime(double seconds);
    /// 0 "1d, 2h" / "3h, 4m" / "5m, 6s"; 1 seconds of the minute; 2 mm:ss; 3 hh:mm:ss; 4 hh:mm.
    void setMode(int mode);
    void setTextColor(const cocos2d::ccColor3B& colour);
    void setTextOpacity(std::uint8_t opacity);

    bool isRunning() const { return m_running; }
    double getTime() const { return m_seconds; }
    std::shared_ptr<GUILabel> getLabel() const { return m_label; }

private:
    void redraw();

    bool m_running = false;
    double m_seconds = 0.0;
    int m_mode = 0;
    bool m_countdown = true;
    std::string m_prefix;
    std::string m_font;
    std::shared_ptr<GUILabel> m_label;
};

class GUITimePeriod : public GUIFrame {
public:
    GUITimePeriod(int seconds, const RichTextStyle& style);
    ~GUITimePeriod() override;
    static std::shared_ptr<GUITimePeriod> create(int seconds, const RichTextStyle& style);

    void setPeriod(int seconds);
    /// The period as localized unit parts, largest first ("1ч. 1м. 1с. "); 0 gives "0с. ".
    static std::string formatPeriod(int seconds);
    std::shared_ptr<GUILabel> getLabel() const { return m_label; }

private:
    RichTextStyle m_style;
    std::shared_ptr<GUILabel> m_label;
};

class GUICircleProgressBar : public GUIFrame {
public:
    GUICircleProgressBar(const std::string& picture, const std::string& overlay, const std::string& knob,
                         const cocos2d::ccColor3B& fillColour);
    ~GUICircleProgressBar() override;
    static std::shared_ptr<GUICircleProgressBar> create(const std::string& picture,
                                                        const std::string& overlay, const std::string& knob,
                                                        const cocos2d::ccColor3B& fillColour);

    void draw() override;
    void setProgress(float progress, bool clockwise);
    float getProgress() const { return m_progress; }
    std::shared_ptr<GUISprite> getKnob() const { return m_knob; }

private:
    float m_progress = 0.f;
    int m_segments = 20;
    cocos2d::ccColor3B m_fillColour;
    std::shared_ptr<GUISprite> m_knob;
    bool m_clockwise = false;
};

class GUIBeltProgress : public GUIFrame {
public:
    GUIBeltProgress();
    ~GUIBeltProgress() override;
    static std::shared_ptr<GUIBeltProgress> create();

    /// Nothing when total is 0.
    void setProgress(int used, int total);
    /// Gives the bar the room left; the count, then the caption, give way when it is short.
    void relayout(float width);

    std::shared_ptr<GUIProgressBar> getBar() const { return m_bar; }
    std::shared_ptr<GUILabel> getCaption() const { return m_caption; }
    std::shared_ptr<GUILabel> getCountLabel() const { return m_countLabel; }

private:
    std::shared_ptr<GUIProgressBar> m_bar;
    std::shared_ptr<GUILabel> m_caption;
    std::shared_ptr<GUILabel> m_countLabel;
    float m_minBarWidth;
};

class GUIEnchantSlot : public GUIFrame {
public:
    GUIEnchantSlot(const std::string& key, float scale);
    ~GUIEnchantSlot() override;
    static std::shared_ptr<GUIEnchantSlot> create(const std::string& key, float scale);

    /// The gem shows for any id but 0, tinted by the colour of the template's quality when both
    /// are known.
    void setItem(int itemTplId);
    /// The gems' colours by item quality id (the quality's reputation rank colour, 0xRRGGBB), as
    /// the game hands them over whenever its qualities load; none until then.
    static void setGemColours(std::map<int, std::uint32_t> colours);
    const std::string& getKey() const { return m_key; }
    int getItemTplId() const { return m_itemTplId; }
    std::shared_ptr<GUISprite> getGem() const { return m_gem; }
    std::shared_ptr<GUISprite> getSocket() const { return m_socket; }

private:
    std::shared_ptr<GUISprite> m_socket;
    std::shared_ptr<GUISprite> m_gem;
    std::string m_key;
    int m_itemTplId = 0;
};
