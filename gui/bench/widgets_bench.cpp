// Costs of the widget toolkit: filling a vertical frame (one layout per addition, quadratic by
// design), routing pointer moves through a tree of 300 widgets (every interactive widget reached
// queues a pointer event; the tree is updated every 10 moves), and one update of 300 idle widgets.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/director/CCDirector.h"
#include "engine/nodes/CCTouch.h"
#include "gui/GUIFrame.h"

namespace {

// 10 columns of 29 widgets in vertical frames under one horizontal frame: 301 widgets in all.
std::shared_ptr<GUIFrame> makeTree(const std::shared_ptr<cocos2d::CCNode>& root) {
    auto top = GUIFrame::create(1000, 700);
    top->setLayout(GUIFrame::kLayoutHorizontal, 2);
    for (int column = 0; column < 10; ++column) {
        auto frame = GUIFrame::create(90, 690);
        frame->setLayout(GUIFrame::kLayoutVertical, 2);
        for (int row = 0; row < 29; ++row) {
            auto w = GUIWidget::create();
            w->setSize(80, 20);
            w->setTarget(frame.get(), row);  // a button reporting to its column
            frame->addChild(w);
        }
        top->addChild(frame);
    }
    root->addChild(top);
    return top;
}

void BM_AddChildToVerticalFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto frame = GUIFrame::create(100, 100);
        frame->setLayout(GUIFrame::kLayoutVertical, 1);
        frame->setAutoHeight(true);
        for (int i = 0; i < 1000; ++i) {
            auto w = GUIWidget::create();
            w->setSize(50, 10);
            frame->addChild(w);
        }
        benchmark::DoNotOptimize(frame->getHeight());
    }
}
BENCHMARK(BM_AddChildToVerticalFrame)->Unit(benchmark::kMillisecond);

void BM_RoutePointerMoves(benchmark::State& state) {
    cocos2d::CCDirector::getInstance()->setWinSize(cocos2d::CCSize(1000, 700));
    auto root = cocos2d::CCNode::create();
    auto top = makeTree(root);
    benchmark::DoNotOptimize(top->countWidgets());
    auto touch = std::make_shared<cocos2d::CCTouch>();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            touch->setLocation(
                cocos2d::CCPoint(static_cast<float>(i % 1000), static_cast<float>((i * 7) % 700)));
            benchmark::DoNotOptimize(top->onMouseMove(touch));
            if (i % 10 == 9) root->updateTree(0.f);  // a frame drains the queued pointer events
        }
    }
}
BENCHMARK(BM_RoutePointerMoves)->Unit(benchmark::kMillisecond);

void BM_UpdateIdleWidgets(benchmark::State& state) {
    auto root = cocos2d::CCNode::create();
    auto top = makeTree(root);
    benchmark::DoNotOptimize(top->countWidgets());
    for (auto _ : state) root->updateTree(0.016f);
}
BENCHMARK(BM_UpdateIdleWidgets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
