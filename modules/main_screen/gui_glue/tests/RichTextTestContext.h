#pragma once
// The display fixture of the rich-text tests: the toolkit's screen and atlas, a "smiles" table
// of two smiles (pictures from the test atlas), an optional game entry whose site is
// "https://quillmoor.example/", a recorder of bus event 353, and a view that records what its
// element dispatcher hands on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/BusEventIds.h"
#include "game/sender/CommandSender.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/tests/RichTextDump.h"
#include "protocol/session/SessionDescriptor.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "tests/support/world/PictureReads.h"
#include "world/World.h"

namespace qm::test {

/// A custom view that records the name and arguments of every element it dispatches.
class RecordingRichTextView : public GUICustomRichTextView {
public:
    using GUICustomRichTextView::GUICustomRichTextView;
    static std::shared_ptr<RecordingRichTextView> create(float width, float height) {
        auto view = std::make_shared<RecordingRichTextView>(width, height);
        view->init();
        return view;
    }
    std::vector<ElementCall> calls;

protected:
    bool dispatchElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                         const std::string& name, const std::vector<std::string>& args) override {
        calls.push_back(ElementCall{name, args});
        return GUICustomRichTextView::dispatchElement(container, widgets, name, args);
    }
};

class RichTextTest : public MainScreenToolkitTest {
protected:
    static constexpr const char* kSmilePicture = "static/data/gui/icons/notification/iconbg.png";
    static constexpr const char* kSite = "https://quillmoor.example/";

    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        qm::test::recordPictureReads([this](const std::string& path) { reads.push_back(path); });
        AmfMap<Smile> smiles;
        smiles["(sm)"] = smile(1, "Улыбка", "(sm)");
        smiles["(ok)"] = smile(2, "Хорошо", "(ok)");
        World::getInstance()->setSmiles(std::move(smiles));
        GUIRichTextView::resetMaxMarkupDepth();
    }
    void TearDown() override {
        CommandSender::getInstance()->setSession(nullptr);
        World::getInstance()->setSmiles(AmfMap<Smile>());
        qm::test::recordPictureReads(nullptr);
        MainScreenToolkitTest::TearDown();
    }

    static Smile smile(int id, const std::string& title, const std::string& code) {
        Smile record;
        record.m_fields[0] = id;
        record.m_fields[1] = title;
        record.m_fields[2] = code;
        record.m_fields[5] = std::string(kSmilePicture);
        return record;
    }

    /// Enters the game with the site address (field 5 of the entry data).
    static void enterGame(const std::string& site = kSite) {
        auto session = std::make_unique<SessionDescriptor>();
        (*session)[SessionDescriptor::InfoDomain] = site;
        CommandSender::getInstance()->setSession(std::move(session));
    }

    /// A custom view of the width (0: auto width) showing the text.
    static std::shared_ptr<RecordingRichTextView> show(const std::string& text, float width = 0.f) {
        auto view = RecordingRichTextView::create(width, 0.f);
        if (width == 0.f) view->setAutoWidth(true);
        view->setText(text);
        return view;
    }

    std::vector<std::string> reads;
};

}  // namespace qm::test
