// The help window: the tree in help order, the chosen chapter and part, the pane's texts, the
// clicks on part and chapter headers and the choice while the window is open.

#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/service/help/GUIHelpWindow.h"
#include "modules/store/GUIAuctionButton.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {
namespace {

class HelpWindowTest : public UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
        // Part 3 comes first by order; part 2 has no chapters.
        setParts({{1, "Бой", 2}, {2, "Пусто", 3}, {3, "Начало", 1}});
        // Chapters 5 and 4 of part 1 have equal orders: 4 first.
        setChapters({{5, "Пятая", 1, 1, "Подпись", "Текст <b>пятой</b>"},
                     {4, "Четвёртая", 1, 1, "", ""},
                     {6, "Шестая", 0, 3, "Подпись шестой", "Описание"}});
        setSections({{1, "Второй", 2, 5, "Раздел два"}, {2, "Первый", 1, 5, "Раздел один"}, {3, "", 0, 5, ""}});
    }
    void TearDown() override {
        if (window && window->isOpen()) window->close();
        window.reset();
        World* world = World::getInstance();
        world->setHelpParts(AmfLongMap<HelpPart>());
        world->setHelpChapters(AmfLongMap<HelpChapter>());
        world->setHelpSections(AmfLongMap<HelpSection>());
        gui->setState(MainGUI::kStateTornDown);
        UserModelFixture::TearDown();
    }
    struct PartRow {
        int id;
        std::string title;
        int order;
    };
    struct ChapterRow {
        int id;
        std::string title;
        int order;
        int part;
        std::string caption;
        std::string description;
    };
    struct SectionRow {
        int id;
        std::string title;
        int order;
        int chapter;
        std::string description;
    };
    static void setParts(std::initializer_list<PartRow> rows) {
        AmfLongMap<HelpPart> table;
        for (const PartRow& r : rows)
            table[r.id] = HelpPart(object({{"id", r.id}, {"title", r.title}, {"order", r.order}, {"picture", ""}}));
        World::getInstance()->setHelpParts(std::move(table));
    }
    static void setChapters(std::initializer_list<ChapterRow> rows) {
        AmfLongMap<HelpChapter> table;
        for (const ChapterRow& r : rows)
            table[r.id] = HelpChapter(object({{"id", r.id},
                                              {"title", r.title},
                                              {"order", r.order},
                                              {"helpPartId", r.part},
                                              {"caption", r.caption},
                                              {"description", r.description},
                                              {"icon", ""}}));
        World::getInstance()->setHelpChapters(std::move(table));
    }
    static void setSections(std::initializer_list<SectionRow> rows) {
        AmfLongMap<HelpSection> table;
        for (const SectionRow& r : rows)
            table[r.id] = HelpSection(object({{"id", r.id},
                                              {"title", r.title},
                                              {"order", r.order},
                                              {"helpChaptId", r.chapter},
                                              {"description", r.description}}));
        World::getInstance()->setHelpSections(std::move(table));
    }
    void make() {
        window = std::make_shared<GUIHelpWindow>();
        window->init();
    }
    std::vector<GUIHelpGroupItem*> parts() const {
        std::vector<GUIHelpGroupItem*> out;
        // The list keeps its items last-added first; they read top down in adding order.
        for (int i = window->getList()->getItemCount() - 1; i >= 0; --i)
            out.push_back(dynamic_cast<GUIHelpGroupItem*>(window->getList()->getItemAt(i).get()));
        return out;
    }
    std::vector<int> partIds() const {
        std::vector<int> out;
        for (auto* part : parts()) out.push_back(part ? part->getPartId() : -1);
        return out;
    }
    std::vector<int> expanded() const {
        std::vector<int> out;
        for (auto* part : parts())
            if (part->isExpanded() && part->getContainer()->isVisible()) out.push_back(part->getPartId());
        return out;
    }
    GUIHelpSubgroupItem* chapterItem(int id) const {
        for (auto* part : parts())
            for (const auto& child : part->getContainer()->getChildren())
                if (auto* item = dynamic_cast<GUIHelpSubgroupItem*>(child.get()); item && item->getChapterId() == id)
                    return item;
        return nullptr;
    }
    /// The pane's texts in list order: labels as they are, rich texts prefixed "rt:".
    std::vector<std::string> paneTexts() const {
        std::vector<std::string> out;
        auto list = window->getInfo()->getList();
        if (!list) return out;
        for (int i = list->getItemCount() - 1; i >= 0; --i) {
            auto item = list->getItemAt(i);
            if (auto* label = dynamic_cast<GUILabel*>(item.get())) out.push_back(label->getStoredText());
            if (auto* view = dynamic_cast<GUIRichTextView*>(item.get())) out.push_back("rt:" + view->getText());
        }
        return out;
    }
    static void click(GUIWidget& item, const std::shared_ptr<GUIAuctionButton>& header) {
        item.onWidgetEvent(header.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        flush();
    }
    std::shared_ptr<GUIHelpWindow> window;
};

TEST_F(HelpWindowTest, EmptyPartsGiveAnEmptyTreeAndPane) {
    setParts({});
    make();
    window->showChapter(0, 0);
    flush();
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->getName(), "helpInfo");
    EXPECT_EQ(window->getList()->getItemCount(), 0);
    EXPECT_EQ(window->getChapterId(), 0);
    EXPECT_FALSE(window->getInfo()->getList());
}

TEST_F(HelpWindowTest, TreeInHelpOrderOpensOnTheFirstChapter) {
    make();
    EXPECT_EQ(partIds(), (std::vector<int>{3, 1, 2}));
    // Equal orders by ascending id; the last chapter ends the tree line.
    const auto& container = parts().at(1)->getContainer()->getChildren();
    ASSERT_EQ(container.size(), 2u);
    auto* top = chapterItem(4);
    auto* bottom = chapterItem(5);
    ASSERT_TRUE(top && bottom);
    EXPECT_GT(top->getPosition().y, bottom->getPosition().y);
    EXPECT_TRUE(top->getConnector()->isVisible());
    EXPECT_FALSE(bottom->getConnector()->isVisible());
    EXPECT_TRUE(bottom->getEndConnector()->isVisible());

    window->showChapter(0, 0);
    EXPECT_EQ(window->getPartId(), 3);
    EXPECT_EQ(window->getChapterId(), 6);
    EXPECT_EQ(expanded(), (std::vector<int>{3}));
    EXPECT_EQ(paneTexts(), (std::vector<std::string>{"Шестая", "Подпись шестой", "rt:Описание"}));
}

TEST_F(HelpWindowTest, ChosenChapterShowsItsTextsAndSections) {
    make();
    window->showChapter(3, 5);
    // The chapter wins over the part; sections in help order; empty texts add nothing.
    EXPECT_EQ(window->getPartId(), 1);
    EXPECT_EQ(window->getChapterId(), 5);
    EXPECT_EQ(expanded(), (std::vector<int>{1}));
    EXPECT_EQ(paneTexts(), (std::vector<std::string>{"Пятая", "Подпись", "rt:Текст <b>пятой</b>", "Первый",
                                                      "rt:Раздел один", "Второй", "rt:Раздел два"}));
    EXPECT_TRUE(chapterItem(5)->getHeader()->isToggled());
    EXPECT_FALSE(chapterItem(4)->getHeader()->isToggled());
}

TEST_F(HelpWindowTest, ChoicesByPartAndUnknownChapter) {
    struct Case {
        int part, chapter;
        int wantPart, wantChapter;
        std::vector<int> wantExpanded;
        std::size_t wantTexts;
    };
    // Each case starts from the stored choice 1/4 (chapter 4 has a title only).
    const std::vector<Case> cases = {
        {1, 0, 1, 4, {1}, 1},    // a part: its first chapter
        {2, 0, 2, 4, {2}, 1},    // a part without chapters keeps the chapter, unfolds itself
        {0, 99, 1, 99, {1}, 0},  // an unknown chapter: an empty pane, the stored part unfolded
        {0, 0, 1, 4, {1}, 1},    // nothing given: the stored choice
    };
    for (const Case& c : cases) {
        make();
        window->showChapter(1, 4);
        window->close();
        window->showChapter(c.part, c.chapter);
        SCOPED_TRACE(std::to_string(c.part) + "/" + std::to_string(c.chapter));
        EXPECT_EQ(window->getPartId(), c.wantPart);
        EXPECT_EQ(window->getChapterId(), c.wantChapter);
        EXPECT_EQ(expanded(), c.wantExpanded);
        EXPECT_EQ(paneTexts().size(), c.wantTexts);
        window->close();
    }
}

TEST_F(HelpWindowTest, ClicksOnHeaders) {
    make();
    window->showChapter(1, 5);
    // A part header folds and unfolds only.
    GUIHelpGroupItem* first = parts().at(0);
    click(*first, first->getHeader());
    EXPECT_EQ(expanded(), (std::vector<int>{3, 1}));
    EXPECT_EQ(window->getChapterId(), 5);
    // A chapter header chooses it: every other part folds, the pane follows.
    GUIHelpSubgroupItem* four = chapterItem(4);
    click(*four, four->getHeader());
    EXPECT_EQ(window->getChapterId(), 4);
    EXPECT_EQ(expanded(), (std::vector<int>{1}));
    EXPECT_EQ(paneTexts(), (std::vector<std::string>{"Четвёртая"}));
    // The shown chapter again: posted again, the pane keeps its widgets.
    auto before = window->getInfo()->getList();
    click(*four, four->getHeader());
    EXPECT_EQ(window->getInfo()->getList(), before);
}

TEST_F(HelpWindowTest, ChoiceOnAnOpenWindowShowsAtOnce) {
    make();
    window->showChapter(1, 5);
    window->showChapter(0, 6);
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->getPartId(), 3);
    EXPECT_EQ(expanded(), (std::vector<int>{3}));
    EXPECT_EQ(paneTexts().front(), "Шестая");
    // Closing keeps the choice for the next opening.
    window->close();
    window->showChapter(0, 0);
    EXPECT_EQ(paneTexts().front(), "Шестая");
}

}  // namespace
}  // namespace qm::test
