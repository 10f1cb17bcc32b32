// The action manager and scheduler under the heaviest field the game makes:
// every node runs a forever-repeating sequence of moves, fades and tints, and
// has a timer. Reports the cost per node per frame.
#include <benchmark/benchmark.h>

#include "engine/actions/ActionInterval.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using namespace zx;

class Walker : public Node {
public:
    static Walker* create() { return autoreleased(new Walker()); }
    void tick(float) { ++ticks; }
    int ticks = 0;
};

void BM_ActionsAndTimersPerFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Clock::useVirtual(0);
    Director* director = Director::getInstance();
    director->reset();
    RefPtr<Scene> scene = Scene::create();
    director->runWithScene(scene);
    for (int i = 0; i < count; ++i) {
        Walker* w = Walker::create();
        scene->addChild(w);
        w->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, {10, 0}), FadeTo::create(0.3f, 100),
                             TintTo::create(0.4f, 200, 50, 50), MoveBy::create(0.5f, {-10, 0}),
                             FadeTo::create(0.3f, 255), TintTo::create(0.4f, 255, 255, 255))));
        w->schedule(&Walker::tick, 0.5f + 0.001f * static_cast<float>(i % 100));
    }
    AutoreleasePool::instance().drain();
    for (auto _ : state)
        director->mainLoop(1.0f / 60);
    // Seconds per node per frame, printed with an SI prefix ("95n" = 95 ns).
    state.counters["per_node"] = benchmark::Counter(static_cast<double>(count),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    scene = nullptr;
    director->reset();
}
BENCHMARK(BM_ActionsAndTimersPerFrame)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
