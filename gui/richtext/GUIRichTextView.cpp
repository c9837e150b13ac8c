/*
 * Turns a string with markup into nested widgets: the view holds one content frame, the content
 * holds lines, and the lines hold word labels and inline widgets. setText drives a build: tokenize
 * cuts the text, addSegment picks a handler for each piece, and the handlers place their widgets
 * through addToLine or change the style stack. The open line, the style stack and the link list
 * are shared by all handlers, so pieces must be handled in text order. During a build the layouts
 * are held back; afterwards they run from the inside out, first the lines, then the content, and
 * the link rectangles are read last.
 */
#include "gui/richtext/GUIRichTextView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <utility>

#include <boost/any.hpp>

#include "base/PlatformFiles.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/WidgetServices.h"

namespace {

/// A line frame. Words arrive in text order with equal orders, so a child whose order is not
/// above the last child's is appended at once (the frame's own rule, without its scan): a long
/// line stays linear to build.
///
/// Its flow places the words at the pen positions of the font: the widths of words and of the
/// blank are cut to whole pixels, and at small font scales those cuts add up to most of a blank
/// per word, so the row would run its words together. Each row keeps the frame's wrapping and
/// alignment; only the x of its children follows the exact widths.
class RichTextLine : public GUIFrame {
public:
    /// The exact width of one blank in the line's font (negative: plain flow).
    void setWordGap(float gap) { m_wordGap = gap; }
    float getWordGap() const { return m_wordGap; }
    /// The word continues the one before it without a blank (the rest of a hyphenated word):
    /// it may start a new row, but within a row it stands right after its first part.
    void markJoined(const GUIWidget* word) { m_joined.insert(word); }
    bool isJoined(const GUIWidget* word) const { return m_joined.count(word) != 0; }

    // The frame's own flow runs first and decides the rows with whole-pixel widths; the second
    // pass only shifts children sideways, so it never changes which row a word is in.
    void layoutGrid(int spacing) override {
        GUIFrame::layoutGrid(spacing);
        if (m_wordGap < 0.f) return;
        const auto children = laidOutChildren();
        std::size_t begin = 0;
        float right = 0.f;
        while (begin < children.size()) {
            // A row ends where a child does not stand right of the one before it (a wrap).
            std::size_t end = begin + 1;
            while (end < children.size() && children[end]->getLeft() > children[end - 1]->getLeft()) ++end;
            // The rows may end at different places, so the widest one decides how much width the
            // line needs.
            right = std::max(right, placeRow(children, begin, end));
            begin = end;
        }
        // A line that takes its own width holds its words at their exact pen positions too.
        const int needed = static_cast<int>(std::ceil(right)) + getPaddingRight();
        // Only ever widens. With a right end of 120.3 and a right padding of 4 the line needs 121
        // + 4 = 125 pixels, so a width of 122 becomes 125 and a width of 130 stays.
        if (isAutoWidth() && needed > getWidth()) GUIWidget::setSize(needed, getHeight());
    }

    using GUIFrame::addChild;
    // The short path takes only a child that has no parent yet, with an order that is not negative
    // and not above the last child's. Everything else, null included, goes to the frame's version.
    // addToLine gives each word the order 0, so words meet the order condition.
    GUIFrame* addChild(const std::shared_ptr<GUIWidget>& child, float z, int order) override {
        if (!child || order < 0 || child.get() == this || child->getParentFrame() || child->getParent() ||
            (!m_children.empty() && m_children.back()->getOrder() < order))
            return GUIFrame::addChild(child, z, order);
        child->setParentFrame(this);
        child->setOrder(order);
        m_children.push_back(child);
        cocos2d::CCNode::addChild(child, z);
        // A hidden or ignored child takes no room, so adding one leaves the placing of the others
        // as it is.
        if (!child->isLayoutIgnored() && child->isVisible()) updateLayout();
        return this;
    }

private:
    // Only labels know a fractional width; images and other widgets count with their whole-pixel
    // width.
    static float exactWidth(const GUIWidget& widget) {
        const auto* label = dynamic_cast<const GUILabel*>(&widget);
        return label ? label->getExactWidth() : static_cast<float>(widget.getWidth());
    }

    /// Returns the right end of the row's last word.
    float placeRow(const std::vector<std::shared_ptr<GUIWidget>>& row, std::size_t begin, std::size_t end) {
        const GUIWidget& first = *row[begin];
        const GUIWidget& last = *row[end - 1];
        float exact = 0.f;
        // The first word of a row gets no gap, even when it is the joined rest of a hyphenated
        // word that wrapped. Words of 20.6 and 30.7 with a gap of 4.5 give 55.8.
        for (std::size_t i = begin; i < end; ++i) exact += exactWidth(*row[i]) + (i > begin ? gapBefore(i, row) : 0.f);
        const float placed = static_cast<float>(last.getLeft() + last.getWidth() - first.getLeft());
        float pen = static_cast<float>(first.getLeft());
        // The frame aligned the row by its whole-pixel extent, so the start moves by the
        // difference. With 55.8 exact and 54 placed, a centred row starts 0.9 further left and a
        // right-aligned one 1.8, which keeps the centre or the right edge where the frame put it.
        // A left-aligned row keeps its start.
        if (m_layoutAlign & kAlignCenterX)
            pen -= (exact - placed) / 2.f;
        else if (m_layoutAlign & kAlignRight)
            pen -= exact - placed;
        for (std::size_t i = begin; i < end; ++i) {
            GUIWidget& child = *row[i];
            if (i > begin) pen += gapBefore(i, row);
            // Only the position handed to the child is rounded; the pen keeps its fraction, so
            // rounding errors do not add up along the row. From 0, with widths 20.6 and 30.7 and a
            // gap of 4.5, the next two words stand at 25 (25.1) and 60 (60.3).
            child.setPosition(static_cast<int>(std::lround(pen)), child.getBottom(), kAlignDefault);
            pen += exactWidth(child);
        }
        // The pen started at the first word's left, so this is an x inside the line and not a
        // width.
        return pen;
    }

    float gapBefore(std::size_t i, const std::vector<std::shared_ptr<GUIWidget>>& row) const {
        return isJoined(row[i].get()) ? 0.f : m_wordGap;
    }

    float m_wordGap = -1.f;
    // The pointers serve as identities for the lookup and are never dereferenced through this set.
    std::unordered_set<const GUIWidget*> m_joined;
};

// Creates the output list only when there is something to put in, so a null list keeps meaning "no
// widgets". The source list is left unchanged.
void append(WidgetList& out, const WidgetList& more) {
    if (!more || more->empty()) return;
    if (!out) out = std::make_shared<std::vector<std::shared_ptr<GUIWidget>>>();
    out->insert(out->end(), more->begin(), more->end());
}

WidgetList listOf(const std::shared_ptr<GUIWidget>& widget) {
    auto out = std::make_shared<std::vector<std::shared_ptr<GUIWidget>>>();
    out->push_back(widget);
    return out;
}

// A text shorter than the prefix simply compares unequal; starting at 0 is valid for an empty text
// too.
bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

// The deepest nesting of addMarkup reached so far, shared by all views; a new build does not reset
// it.
int GUIRichTextView::s_maxMarkupDepth = 0;

// Either list may be null. The result is a new list, the first one's widgets before the second's,
// or null when both hold nothing.
WidgetList joinWidgetLists(const WidgetList& first, const WidgetList& second) {
    WidgetList out;
    append(out, first);
    append(out, second);
    return out;
}

// ---- RichTextLink ----

RichTextLink::RichTextLink(const std::shared_ptr<GUIWidget>& widget, const EventParams& params)
    : m_widget(widget), m_params(params) {
    updateRect();
    const auto alt = m_params.find("altdata");
    if (alt == m_params.end() || !m_widget) return;
    // The pointer form of any_cast gives null for a value of another type instead of throwing, so
    // such an "altdata" entry leaves the widget as it was.
    if (const EventParams* altParams = boost::any_cast<EventParams>(&alt->second)) {
        m_widget->setAltEnabled(true);
        m_widget->setAltParams(*altParams);
        m_widget->setIgnoreInput(false);
    }
}

// Stores a copy of the widget's place, shifted by its parent frame: a word at x 40 in a line at x
// 10 gives 50. The copy does not follow later moves, so this must run again after each layout.
// Without a widget the old values stay.
void RichTextLink::updateRect() {
    if (!m_widget) return;
    m_x = m_widget->getLeft();
    m_y = m_widget->getBottom();
    m_width = m_widget->getWidth();
    m_height = m_widget->getHeight();
    if (const GUIFrame* parent = m_widget->getParentFrame()) {
        m_x += parent->getLeft();
        m_y += parent->getBottom();
    }
}

// ---- GUIRichTextView ----

GUIRichTextView::GUIRichTextView() : GUIFrame(0, 0) {
    initLayout();
}

GUIRichTextView::GUIRichTextView(float width, float height, const cocos2d::CCPoint& position)
    : GUIFrame(static_cast<int>(width), static_cast<int>(height)) {
    GUIWidget::setPosition(static_cast<int>(position.x), static_cast<int>(position.y),
                           kAlignLeft | kAlignBottom);
    initLayout();
}

std::shared_ptr<GUIRichTextView> GUIRichTextView::create(const std::string& text) {
    auto view = std::make_shared<GUIRichTextView>();
    view->init();
    view->setText(text, 0, false);
    return view;
}

void GUIRichTextView::initLayout() {
    setAutoWidth(false);
    // A height of 0 means that the view follows its content, so the size has to be set before this
    // runs.
    setAutoHeight(getHeight() == 0);
    setLayout(kLayoutVertical, 0);
    m_content.reset();
    m_currentLine.reset();
    // The base style at the bottom of the stack; popStyle never removes it.
    m_styles.emplace_back();
}

// A closing tag without an opening one changes nothing, because the last style always stays.
void GUIRichTextView::popStyle() {
    if (m_styles.size() >= 2) m_styles.pop_back();
}

// The comparison uses the text as given, before line breaks are replaced. Equal text without force
// returns at once, so a new line spacing alone is not applied either.
void GUIRichTextView::setText(const std::string& text, int lineSpacing, bool force) {
    if (text == m_text && !force) return;
    m_text = text;
    // Line breaks reach the tag handling as "<br />".
    const std::string work = Utils::replaceAll(Utils::replaceAll(text, "\r\n", "\n"), "\n", "<br />");

    // Read before any tag of the new text can push a style, so the view and the content frame
    // align by the style in force at the start.
    const std::uint32_t align = currentStyle().getLayoutAlign();
    setLayoutAlign(align);
    auto content = GUIFrame::create();
    // No layout while lines are being added, otherwise each added line could trigger another pass
    // over all the earlier ones.
    content->setLayout(kLayoutNone, 0);
    content->setSize(getWidth(), getHeight());
    content->setAutoHeight(isAutoHeight());
    content->setAutoWidth(isAutoWidth());
    content->setLayoutAlign(align);
    // The open line and the links belong to the previous content. Without the reset, the first new
    // word would go into an old line.
    m_currentLine.reset();
    m_links.clear();

    m_building = true;
    // Asked once per build and reused by makeWordLabel for each word.
    m_buildingTrueType = Platform::isCjkLanguage();
    m_pendingLines.clear();
    addMarkup(content, work);
    m_building = false;
    // The lines lay their words out once, now that they hold them all.
    for (const auto& line : m_pendingLines) line->setLayout(kLayoutGrid, line->getSpacing());
    m_pendingLines.clear();

    // The content can stack its lines only after they have wrapped and know their heights, so this
    // follows the loop above.
    content->setLayout(kLayoutVertical, lineSpacing);
    // The links took their rectangles when they were made, before the words were placed, so they
    // are read again here.
    for (RichTextLink& link : m_links) link.updateRect();

    // The layout is off while the old content is exchanged for the new one; setting it to vertical
    // at the end places the finished content.
    setLayout(kLayoutNone, 0);
    if (m_content) removeChild(m_content, true);
    m_content = content;
    addChild(m_content, 0.f, 0);
    setLayout(kLayoutVertical, 0);
}

// Cuts the text into bracketed pieces and the text between them; joined again, the pieces give the
// input. "a <b>x" becomes "a ", "<b>" and "x". Brackets do not nest: a piece ends at the first
// closer of its kind, so "{a{b}c}" becomes "{a{b}" and "c}".
std::vector<std::string> GUIRichTextView::tokenize(const std::string& text) {
    static const char kOpeners[] = "{<(";
    static const char kClosers[] = "}>)";
    std::vector<std::string> segments;
    // The next closer of each kind found so far: the search for a closer never goes over the
    // same text twice, so unmatched openers cost nothing extra.
    std::size_t nextCloser[3] = {0, 0, 0};
    bool searched[3] = {false, false, false};
    std::size_t p = 0;
    while (p < text.size()) {
        const std::size_t open = text.find_first_of(kOpeners, p);
        if (open == std::string::npos) {
            segments.push_back(text.substr(p));
            break;
        }
        if (open > p) segments.push_back(text.substr(p, open - p));
        // The opener's index also selects its closer, so both tables must keep the same order.
        const int kind = static_cast<int>(std::char_traits<char>::find(kOpeners, 3, text[open]) - kOpeners);
        // Searches again only when the remembered closer lies before this opener. Once a search
        // has found none, none can follow further on either, and the result npos is kept for good.
        if (!searched[kind] || (nextCloser[kind] != std::string::npos && nextCloser[kind] <= open)) {
            nextCloser[kind] = text.find(kClosers[kind], open + 1);
            searched[kind] = true;
        }
        const std::size_t close = nextCloser[kind];
        if (close != std::string::npos) {
            segments.push_back(text.substr(open, close - open + 1));
            p = close + 1;
        } else {
            // An opener without a closer becomes a piece of one character, too short for the
            // bracket tests in addSegment.
            segments.push_back(text.substr(open, 1));
            p = open + 1;
        }
    }
    return segments;
}

// Recursive: applyTag and addUrl send parts of a piece back in here. The returned list holds the
// widgets made, in text order, or is null when there were none.
WidgetList GUIRichTextView::addMarkup(const std::shared_ptr<GUIFrame>& container, const std::string& text) {
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) {
            ++depth;
            s_maxMarkupDepth = std::max(s_maxMarkupDepth, depth);
        }
        // Runs on every way out of the function, so the depth count stays balanced.
        ~Depth() { --depth; }
    } depth(m_markupDepth);
    WidgetList out;
    for (const std::string& segment : tokenize(text)) {
        WidgetList made = addSegment(container, segment);
        // Every operation returns a list of its own, so the first one can be taken over.
        if (!out && made && !made->empty())
            out = std::move(made);
        else
            append(out, made);
    }
    return out;
}

WidgetList GUIRichTextView::addSegment(const std::shared_ptr<GUIFrame>& container,
                                       const std::string& segment) {
    const std::size_t n = segment.size();
    if (n >= 2) {
        const char first = segment.front();
        const char last = segment.back();
        if (first == '{' && last == '}') return addElement(container, segment.substr(1, n - 2));
        if (first == '<' && last == '>') return applyTag(container, segment.substr(1, n - 2));
        // With smiles switched off, a piece in round brackets goes on to the tests below with its
        // brackets still in place.
        if (currentStyle().m_smilesAllowed && first == '(' && last == ')')
            return addSmile(container, segment.substr(1, n - 2));
    }
    if (isUrl(segment)) return addUrl(container, segment);
    // The colour mark counts only at the start of a piece, that is at the start of the text or
    // right after a bracketed piece.
    if (n >= 2 && segment[0] == '*' && segment[1] == '#') return addColoredRun(container, segment);
    return addPlainText(container, segment);
}

const RichTextVocabulary* GUIRichTextView::getVocabulary() {
    return WidgetServices::get().getRichTextVocabulary();
}

// Debug builds stop here; in release builds the call does nothing and returns, so callers still
// need their own fallback.
void GUIRichTextView::vocabularyNotInstalled(const std::string& what) {
#ifndef NDEBUG
    std::fprintf(stderr, "RichTextVocabulary is not installed: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
#else
    (void)what;
#endif
}

bool GUIRichTextView::isUrl(const std::string& segment) {
    // Text without a scheme leaves here, so plain text needs neither the vocabulary nor the split
    // into words.
    if (segment.find("http://") == std::string::npos && segment.find("https://") == std::string::npos)
        return false;
    const RichTextVocabulary* vocabulary = getVocabulary();
    if (!vocabulary) {
        vocabularyNotInstalled("the game site");
        return false;
    }
    const std::string site = vocabulary->gameSite ? vocabulary->gameSite() : std::string();
    // An empty site would match every address in the comparison below.
    if (site.empty()) return false;
    // A word that starts with a scheme and then the site's address, ended by the word's end or
    // by "/", "?" or "#": "https://other.example/?u=<site>" or "https://<site>.evil.example/" are
    // not addresses of the site.
    for (const std::string& word : Utils::split(segment, ' ')) {
        std::size_t schemeLength = 0;
        if (startsWith(word, "http://"))
            schemeLength = 7;
        else if (startsWith(word, "https://"))
            schemeLength = 8;
        else
            continue;
        if (word.compare(schemeLength, site.size(), site) != 0) continue;
        const std::size_t end = schemeLength + site.size();
        if (end == word.size() || word[end] == '/' || word[end] == '?' || word[end] == '#') return true;
    }
    return false;
}

WidgetList GUIRichTextView::addUrl(const std::shared_ptr<GUIFrame>& container, const std::string& segment) {
    const std::vector<std::string> parts = Utils::split(segment, ' ');
    // A lone address becomes a link element. In a piece of several words each word goes through
    // the markup again by itself, so the words around the address stay ordinary text.
    if (parts.size() == 1) {
        const std::string caption = localizeCopy("ссылка") + " ";
        return addElement(container, formatString("link %s,%s", caption, segment));
    }
    WidgetList out;
    for (const std::string& part : parts) append(out, addMarkup(container, part + " "));
    return out;
}

// Expects "*#" and six digits, then the text: "*#ff0000Hi" gives the colour "#ff0000" and the word
// "Hi". The style stays on the stack after the run, so later pieces keep the colour until a
// closing tag pops it. The mark alone only changes the style and returns null.
WidgetList GUIRichTextView::addColoredRun(const std::shared_ptr<GUIFrame>& container,
                                          const std::string& segment) {
    RichTextStyle style = currentStyle();
    style.m_color = Utils::colorFromInt(Utils::parseColor(segment.substr(1, 7)));
    pushStyle(style);
    if (segment.size() > 8) return addPlainText(container, segment.substr(8));
    return nullptr;
}

// Makes one label per word, as rows can break only between widgets. "well-known fact" gives
// "well-", "known" and "fact", with "known" joined to the word before it.
WidgetList GUIRichTextView::addPlainText(const std::shared_ptr<GUIFrame>& container,
                                         const std::string& segment) {
    const RichTextStyle style = currentStyle();
    WidgetList out;
    std::u16string word;
    // The word after a hyphen goes on as a word of its own (a row may break there) with no blank.
    bool afterHyphen = false;
    auto flush = [&](bool atHyphen) {
        if (word.empty()) return;
        auto label = makeWordLabel(utf16ToUtf8(word), style.m_fontPath);
        word.clear();
        const bool joined = afterHyphen;
        // The flag is read before it is overwritten: the old value says whether this word
        // continues the previous one, the new value is meant for the next word.
        afterHyphen = atHyphen;
        if (!label) return;
        label->setColor(style.m_color);
        addToLine(container, label);
        // The open line is looked up after addToLine, which may just have created it.
        if (joined)
            if (auto* line = dynamic_cast<RichTextLine*>(m_currentLine.get())) line->markJoined(label.get());
        if (!out) out = std::make_shared<std::vector<std::shared_ptr<GUIWidget>>>();
        out->push_back(label);
    };
    for (const char16_t unit : utf8ToUtf16(segment)) {
        // Blanks, tabs and other control characters separate words. Surrogates lie far above this
        // limit, so a pair is never split.
        if (unit < 33) {
            flush(false);
            // Needed besides the flush, which returns early on an empty word. In "well- known" the
            // hyphen has already flushed "well-", so without this line "known" would be joined
            // across the blank.
            afterHyphen = false;
            continue;
        }
        word.push_back(unit);
        if (unit == u'-') flush(true);
    }
    flush(false);
    return out;
}

// Makes no widget; addMarkup takes the null list as nothing to add.
WidgetList GUIRichTextView::addElement(const std::shared_ptr<GUIFrame>& /*container*/,
                                       const std::string& /*inner*/) {
    return nullptr;
}

WidgetList GUIRichTextView::addSmile(const std::shared_ptr<GUIFrame>& /*container*/,
                                     const std::string& /*code*/) {
    return nullptr;
}

WidgetList GUIRichTextView::applyTag(const std::shared_ptr<GUIFrame>& container, const std::string& inner) {
    const std::vector<std::string> parts = Utils::split(inner, ' ');
    const std::string word = parts.empty() ? std::string() : Utils::toLower(parts.front());
    if (word == "b") {
        RichTextStyle style = currentStyle();
        style.setBold(true);
        pushStyle(style);
        return nullptr;
    }
    // Both closing tags pop the top style, whichever tag or colour mark pushed it.
    if (word == "/b" || word == "/font") {
        popStyle();
        return nullptr;
    }
    // "<br />", the form setText produces, is split at the blank and arrives as "br"; "<br/>"
    // arrives as "br/".
    if (word == "br" || word == "br/") return addLineBreak(container);
    if (word == "font") {
        // Each colour attribute pushes a style of its own. In "<font color=#ff0000>" the second
        // part splits at "=" and its second piece is the colour. The tag name is matched in any
        // case, the attribute only in lower case.
        for (const std::string& part : parts) {
            if (part.find("color=") == std::string::npos) continue;
            std::vector<std::string> pieces = Utils::split(part, '=');
            if (pieces.size() < 2) continue;
            RichTextStyle style = currentStyle();
            style.m_color = Utils::colorFromInt(Utils::parseColor(Utils::trim(pieces[1])));
            pushStyle(style);
        }
        return nullptr;
    }
    // An unknown tag shows its words.
    return addMarkup(container, inner);
}

std::shared_ptr<GUILabel> GUIRichTextView::makeWordLabel(const std::string& text,
                                                         const std::string& fontPath) const {
    const bool trueType = m_building ? m_buildingTrueType : Platform::isCjkLanguage();
    return GUILabel::create(text, fontPath, 0, 0, false, trueType, 0.f);
}

// The first break after a word only closes the open line; a break with no open line adds an empty
// one. "a<br /><br />b" gives three lines: "a", a blank one and "b".
WidgetList GUIRichTextView::addLineBreak(const std::shared_ptr<GUIFrame>& container) {
    WidgetList out;
    if (!m_currentLine) {
        // An empty line keeps the height of the font.
        if (auto blank = makeWordLabel(" ", currentStyle().m_fontPath)) {
            addToLine(container, blank);
            out = listOf(blank);
        }
    }
    // Closes the line: the container keeps the frame, and the next widget opens a new one.
    m_currentLine.reset();
    return out;
}

// The container matters only when a new line is opened; while a line is open, the widget goes
// there.
void GUIRichTextView::addToLine(const std::shared_ptr<GUIFrame>& container,
                                const std::shared_ptr<GUIWidget>& widget) {
    if (!container || !widget) return;
    if (!m_currentLine) {
        const RichTextStyle& style = currentStyle();
        auto blank = makeWordLabel(" ", style.m_fontPath);
        // The blank is measured twice: its whole-pixel width is the spacing by which the frame
        // wraps, its exact width the gap at which placeRow sets the words.
        const int wordSpacing = blank ? blank->getWidth() : 0;
        auto line = std::make_shared<RichTextLine>();
        line->init();
        if (blank) line->setWordGap(blank->getExactWidth());
        line->setLayoutAlign(style.getLayoutAlign());
        line->setAutoHeight(true);
        line->setAutoWidth(container->isAutoWidth());
        // In a container of fixed width the line takes that width and wraps; otherwise it grows
        // with its words.
        if (!container->isAutoWidth()) line->setWidth(container->getWidth());
        if (m_building) {
            // Laid out by setText once the text is complete.
            line->setLayout(kLayoutNone, wordSpacing);
            m_pendingLines.push_back(line);
        } else {
            line->setLayout(kLayoutGrid, wordSpacing);
        }
        // The child count as order numbers the lines in the sequence of their creation, which
        // getDrawnLines later sorts by.
        container->addChild(line, 1.f, container->getChildCount());
        m_currentLine = line;
    }
    m_currentLine->addChild(widget, 0.f, 0);
}

// Reads the text back from the placed words, one entry per visible row, so it reflects the last
// layout. A widget that is not a label appears as "#".
std::vector<GUIRichTextView::DrawnLine> GUIRichTextView::getDrawnLines() const {
    std::vector<DrawnLine> out;
    if (!m_content) return out;
    std::vector<std::shared_ptr<GUIFrame>> lines;
    for (const auto& child : m_content->getChildren())
        if (auto line = std::dynamic_pointer_cast<GUIFrame>(child)) lines.push_back(line);
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a->getOrder() < b->getOrder(); });
    for (const auto& line : lines) {
        const auto* flow = dynamic_cast<const RichTextLine*>(line.get());
        const float blank =
            flow && flow->getWordGap() > 0.f ? flow->getWordGap() : static_cast<float>(line->getSpacing());
        const GUIWidget* previous = nullptr;
        for (const auto& word : line->getChildren()) {
            if (!word->isVisible() || word->isLayoutIgnored()) continue;
            const auto* label = dynamic_cast<const GUILabel*>(word.get());
            const int left = line->getLeft() + word->getLeft();
            // A word left of the one before it starts a new row of a wrapped line.
            if (!previous || word->getLeft() <= previous->getLeft()) {
                out.push_back(DrawnLine{std::string(), left, left});
            } else if (!(flow && flow->isJoined(word.get())) &&
                       static_cast<float>(word->getLeft() - previous->getRight()) >= blank / 2.f) {
                // Half a blank is enough, as whole-pixel positions can make the gap smaller than
                // the exact blank: at 4.5 the limit is 2.25, so a gap of 4 counts as a blank and a
                // gap of 1 does not.
                out.back().text += ' ';
            }
            out.back().text += label ? label->getStoredText() : std::string("#");
            out.back().right = left + word->getWidth();
            previous = word.get();
        }
    }
    return out;
}

// The widget stands in the row like a word, with a blank before it, and wraps as a whole.
WidgetList GUIRichTextView::addInlineWidget(const std::shared_ptr<GUIFrame>& container,
                                            const std::shared_ptr<GUIWidget>& widget) {
    addToLine(container, widget);
    return listOf(widget);
}

WidgetList GUIRichTextView::addImage(const std::shared_ptr<GUIFrame>& container, const std::string& path) {
    return addInlineWidget(container, GUILazySprite::create(path, 0.f));
}

void GUIRichTextView::setWidth(int width) {
    // Clamped before the comparison, so a negative width on a view of width 0 counts as no change.
    width = std::max(width, 0);
    if (width == getWidth()) return;
    if (m_currentLine) {
        // The open line must stop following its words, otherwise it would grow past the new width
        // instead of wrapping.
        m_currentLine->setAutoWidth(false);
        m_currentLine->setWidth(width);
    }
    for (RichTextLink& link : m_links) link.updateRect();
    GUIFrame::setWidth(width);
}
