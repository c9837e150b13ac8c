#pragma once
// Rich-text views. A view is a frame whose only child is a content frame of line frames; each
// line holds one widget per word, picture or element and wraps them at the view's width.
//
// The markup: "{name args}" elements, "<tag>" tags (b, /b, br, font color=..., /font),
// "(code)" smiles, "*#RRGGBB" coloured runs at the start of a segment, addresses of the game's
// site, and plain words. There is no nesting and no escape: "{", "<" and "(" always open a
// segment that ends at the first matching closer, so peer text is passed through the
// markupPlain / markupNick / markupMessage rewrites (gui/richtext/MarkupText.h) first.
//
// GUIRichTextView drops elements and smiles; GUICustomRichTextView dispatches elements to their
// handlers, shows smiles and posts clicks on links as bus event 353. The game's elements, its
// smiles and its site's address are the vocabulary its screen speaks (RichTextVocabulary, from
// WidgetServices::getRichTextVocabulary); the toolkit's own elements need nothing of it. Main
// thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/events/EventParams.h"
#include "engine/base/CCGeometry.h"
#include "gui/GUIFrame.h"
#include "gui/richtext/RichTextStyle.h"

class GUILabel;
struct RichTextVocabulary;

/// The widgets one markup operation made, in creation order; null means none.
using WidgetList = std::shared_ptr<std::vector<std::shared_ptr<GUIWidget>>>;

/// The widgets of the first list, then those of the second (a null list counts as empty).
WidgetList joinWidgetLists(const WidgetList& first, const WidgetList& second);

/// A piece of a view that reacts to the mouse: its widget, what a click reports, and the hit
/// rectangle in the coordinates of the view's content frame.
struct RichTextLink {
    std::shared_ptr<GUIWidget> m_widget;
    EventParams m_params;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;

    /// Computes the rectangle; "altdata" (an EventParams) in the parameters switches the
    /// widget's tooltip on with those tooltip parameters and lets it take input.
    RichTextLink(const std::shared_ptr<GUIWidget>& widget, const EventParams& params);
    /// The widget's edges plus those of its parent frame (its line).
    void updateRect();
};

class GUIRichTextView : public GUIFrame {
public:
    GUIRichTextView();
    /// A view of the size with its bottom-left corner at the position; a height of 0 follows
    /// the text.
    GUIRichTextView(float width, float height, const cocos2d::CCPoint& position = cocos2d::CCPoint());

    static std::shared_ptr<GUIRichTextView> create(const std::string& text);

    // ---- overrides ----
    /// Below 0 counts as 0; the open line and the link rectangles follow.
    void setWidth(int width) override;

    // ---- own virtual operations, in slot order ----
    /// Shows the text; the same text again is not rebuilt unless forced. lineSpacing: pixels
    /// between lines.
    virtual void setText(const std::string& text, int lineSpacing = 0, bool force = false);
    virtual WidgetList addColoredRun(const std::shared_ptr<GUIFrame>& container, const std::string& segment);
    virtual WidgetList addUrl(const std::shared_ptr<GUIFrame>& container, const std::string& segment);
    virtual WidgetList addPlainText(const std::shared_ptr<GUIFrame>& container, const std::string& segment);
    /// Elements are dropped here; GUICustomRichTextView shows them.
    virtual WidgetList addElement(const std::shared_ptr<GUIFrame>& container, const std::string& inner);
    virtual WidgetList applyTag(const std::shared_ptr<GUIFrame>& container, const std::string& inner);
    /// Smiles are dropped here; GUICustomRichTextView shows them.
    virtual WidgetList addSmile(const std::shared_ptr<GUIFrame>& container, const std::string& code);

    /// Tokenises the markup and adds every segment to the container.
    WidgetList addMarkup(const std::shared_ptr<GUIFrame>& container, const std::string& text);
    /// Places the widget on the current line, opening one when none is open.
    void addToLine(const std::shared_ptr<GUIFrame>& container, const std::shared_ptr<GUIWidget>& widget);
    /// addToLine, and a list of just that widget.
    WidgetList addInlineWidget(const std::shared_ptr<GUIFrame>& container,
                               const std::shared_ptr<GUIWidget>& widget);
    /// A lazily loaded picture placed inline.
    WidgetList addImage(const std::shared_ptr<GUIFrame>& container, const std::string& path);
    void addLink(const RichTextLink& link) { m_links.push_back(link); }

    const std::string& getText() const { return m_text; }
    /// One line of the text as it is drawn: its words (a widget that is not a label reads as
    /// "#") joined with one blank wherever the layout leaves at least half a blank of the line's
    /// font between two of them, and the x of its first word's left and its last word's right
    /// edge in the content frame.
    struct DrawnLine {
        std::string text;
        int left = 0;
        int right = 0;
    };
    /// The lines top to bottom (a wrapped line gives one entry per row).
    std::vector<DrawnLine> getDrawnLines() const;
    const std::vector<RichTextLink>& getLinks() const { return m_links; }
    std::shared_ptr<GUIFrame> getContent() const { return m_content; }
    std::shared_ptr<GUIFrame> getCurrentLine() const { return m_currentLine; }

    const RichTextStyle& currentStyle() const { return m_styles.back(); }
    void pushStyle(const RichTextStyle& style) { m_styles.push_back(style); }
    /// Removes the top style; the bottom one stays.
    void popStyle();

    /// The segments of the markup, left to right (linear in the text's length).
    static std::vector<std::string> tokenize(const std::string& text);
    /// Whether the segment holds an address of the game's site (the screen's vocabulary's).
    static bool isUrl(const std::string& segment);

    /// The vocabulary of the screen's texts (WidgetServices::getRichTextVocabulary), null when it
    /// has none. Where assertions are on (the test build), a view that needs it while there is none
    /// stops, naming what it needed; otherwise it shows the element or smile as written, and no
    /// address is the site's.
    static const RichTextVocabulary* getVocabulary();

    /// The deepest addMarkup nesting reached since the last reset (for tests of hostile input).
    static int getMaxMarkupDepth() { return s_maxMarkupDepth; }
    static void resetMaxMarkupDepth() { s_maxMarkupDepth = 0; }

protected:
    /// Where a view needs the vocabulary and the screen has none: with assertions on, prints
    /// "RichTextVocabulary is not installed: <what>" and aborts; otherwise nothing.
    static void vocabularyNotInstalled(const std::string& what);

    void initLayout();
    /// Routes one segment to its operation.
    WidgetList addSegment(const std::shared_ptr<GUIFrame>& container, const std::string& segment);
    /// Ends the current line; an empty one first gets a blank of the current font.
    WidgetList addLineBreak(const std::shared_ptr<GUIFrame>& container);

    std::vector<RichTextLink> m_links;
    std::string m_text;
    std::shared_ptr<GUIFrame> m_currentLine;
    std::shared_ptr<GUIFrame> m_content;
    std::deque<RichTextStyle> m_styles;

private:
    /// A label of one word (or blank) in the font: TrueType in a CJK language. While setText
    /// builds, the language read at its start holds for every word.
    std::shared_ptr<GUILabel> makeWordLabel(const std::string& text, const std::string& fontPath) const;

    int m_markupDepth = 0;
    /// True while setText builds a content frame: its lines lay out once at the end.
    bool m_building = false;
    bool m_buildingTrueType = false;
    std::vector<std::shared_ptr<GUIFrame>> m_pendingLines;
    static int s_maxMarkupDepth;
};

class GUICustomRichTextView : public GUIRichTextView {
public:
    /// An element handler: true when it has consumed the element (also when it showed nothing),
    /// false to show the element as its text in braces. A member of the view or a function of the
    /// game given the view.
    using ElementHandler =
        std::function<bool(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                           WidgetList& widgets, const std::vector<std::string>& args)>;
    /// The picture path of a static record by id; empty without a record.
    using IconLookup = std::string (*)(int id);
    struct ElementEntry {
        const char* name;
        ElementHandler handler;
        /// Set for the template icon elements, whose handler is addTemplateIconElement.
        IconLookup lookup;
    };
    /// An element's name (trimmed, ASCII lower case) and its arguments as written.
    struct ElementCall {
        std::string name;
        std::vector<std::string> args;
    };

    GUICustomRichTextView(float width, float height);

    /// A view of the size at (0, 0), its own event target; a height of 0 follows the text.
    static std::shared_ptr<GUICustomRichTextView> create(float width, float height);

    // ---- overrides ----
    /// The smile count restarts even when the text is unchanged.
    void setText(const std::string& text, int lineSpacing = 0, bool force = false) override;
    WidgetList addElement(const std::shared_ptr<GUIFrame>& container, const std::string& inner) override;
    WidgetList addSmile(const std::shared_ptr<GUIFrame>& container, const std::string& code) override;
    /// A click (310) of the view on a link posts bus event 353.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void setSmileTooltips(bool on) { m_smileTooltips = on; }
    bool hasSmileTooltips() const { return m_smileTooltips; }
    /// The money and real elements of the texts set from now on stand on their plate
    /// (`GUIMoney::addPlate`): for a text on a light face beside dark words.
    void setPlatedMoney(bool on) { m_platedMoney = on; }
    int getSmileCount() const { return m_smileCount; }
    int getSmileLimit() const { return m_smileLimit; }

    /// The first link whose rectangle holds the point (bounds inclusive); null when none.
    const RichTextLink* findLinkAt(const cocos2d::CCPoint& point) const;

    /// Name and arguments of an element's inner text.
    static ElementCall parseElement(const std::string& inner);
    /// The toolkit's own element names with their handlers, in the order names are matched; the
    /// names of the screen's vocabulary are matched after them.
    static const std::vector<ElementEntry>& getElementTable();

    // ---- the helpers of the handlers ----
    /// A styled-text element: the text read as markup in the style, then, with parameters, one
    /// link with its own copy of them per widget made. The widgets made.
    WidgetList addStyledText(const std::shared_ptr<GUIFrame>& container, const RichTextStyle& style,
                             const std::string& text, const EventParams* linkParams);
    /// userinfo and selfnick: the nick in the named colour "link", linked as "userinfo".
    bool addUserInfoLink(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                         const std::string& nick);
    /// The picture of the path the look-up gives for the first argument's id, inline; false (the
    /// braces) without a path.
    bool addTemplateIconElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                const std::vector<std::string>& args, IconLookup getIconPathForId);

    // ---- element handlers ----
    bool addModuleElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                          const std::vector<std::string>& args);
    bool addClearElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                         const std::vector<std::string>& args);
    bool addBankElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                        const std::vector<std::string>& args);
    bool addMoneyElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                         const std::vector<std::string>& args);
    bool addRealElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                        const std::vector<std::string>& args);
    bool addShipElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                        const std::vector<std::string>& args);
    bool addSysElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                       const std::vector<std::string>& args);
    bool addInvisElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                         const std::vector<std::string>& args);
    bool addFightElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                         const std::vector<std::string>& args);
    bool addUserInfoElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                            const std::vector<std::string>& args);
    bool addUsersElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                         const std::vector<std::string>& args);
    bool addPrivateUsersElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                const std::vector<std::string>& args);
    bool addInfoElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                        const std::vector<std::string>& args);
    bool addLinkElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                        const std::vector<std::string>& args);
    bool addPeriodElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                          const std::vector<std::string>& args);
    bool addPartyElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                         const std::vector<std::string>& args);

protected:
    /// Calls the handler of the first entry with that name, the toolkit's table first, then the
    /// screen's vocabulary's; false when no entry has it or the handler declines.
    virtual bool dispatchElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                 const std::string& name, const std::vector<std::string>& args);

    int m_smileCount = 0;
    int m_smileLimit = 3;
    bool m_smileTooltips = false;
    bool m_platedMoney = false;

private:
    /// users and privateusers: the arrow with its one link; it is placed but not reported.
    bool addNickSetElement(const std::shared_ptr<GUIFrame>& container, const std::vector<std::string>& args,
                           bool isPrivate);
};

/// A smile as a text shows it: its picture, and the title and text of its tooltip.
struct RichTextSmile {
    std::string picturePath;
    std::string title;
    std::string description;
};

/// What the game adds to the toolkit's markup, as its screen's services give it
/// (WidgetServices::getRichTextVocabulary): its elements, its smiles and the address of its site.
struct RichTextVocabulary {
    /// Matched after the toolkit's own, in this order.
    std::vector<GUICustomRichTextView::ElementEntry> elements;
    /// The smile of a code as written with its brackets ("(sm)"); none when there is no such smile.
    std::function<std::optional<RichTextSmile>(const std::string& code)> findSmile;
    /// The game site without its scheme and final "/" ("" without a session).
    std::function<std::string()> gameSite;
};

/// The small arrow button frame of the user-list elements.
class PrivateMsgArrow : public GUIFrame {
public:
    /// drop: the drop-down arrow (mirrored vertically); else the chat arrow (mirrored
    /// horizontally).
    PrivateMsgArrow(const std::set<std::string>& nicks, bool drop);
    ~PrivateMsgArrow() override;

    static std::shared_ptr<PrivateMsgArrow> create(const std::set<std::string>& nicks, bool drop);

    std::set<std::string> m_nicks;
};
