// A play-like field, built from the game's own pictures at the window size
// (640 x 1068): about 145 sprites with running actions (90 walkers animated
// through speed wrappers, 40 spinning coins, shots, the god, the humans, the
// top bar), 40 labels of which four change every frame, rain and two particle
// bursts, a per-frame hit test and the play scene's timers; 213 nodes.
//
// Reports
//  - the frame step (scheduler, actions, release; nothing drawn): median and
//    99th percentile per frame, with and without the per-frame label changes;
//  - drawing the field through OpenGL (a hidden offscreen window, llvmpipe
//    here) and through the software renderer: ms per frame, draw calls,
//    quads;
//  - allocations per frame (this program replaces the global operator new);
//  - one setString of a 9-character counter, plain and outlined.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <SDL.h>

#include <benchmark/benchmark.h>

#include "bench/Offscreen.h"
#include "engine/actions/Action.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/display/Animate.h"
#include "engine/display/Animation.h"
#include "engine/display/Label.h"
#include "engine/display/ParticleRain.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/SdlRenderer.h"
#include "engine/display/Sprite.h"
#include "engine/display/SurfaceRenderer.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemImage.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

// --- allocation counter ----------------------------------------------------------

namespace {
std::atomic<unsigned long long> gAllocations{0};
} // namespace

// The replacements pair malloc with free themselves; GCC cannot see that
// through the inlined calls.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using namespace zx;
using Steady = std::chrono::steady_clock;

constexpr int kWidth = 640, kHeight = 1068;
constexpr float kFrame = 1.0f / 60;

std::string grouped(unsigned long long value) {
    std::string digits = std::to_string(value);
    std::string out;
    const std::size_t first = digits.size() % 3;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (i - first) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

int countNodes(const Node* node) {
    int n = 1;
    for (const auto& child : node->getChildren())
        n += countNodes(child.get());
    return n;
}

// The play layer of the field: its timers, per-frame update, counters and hit
// test stand for the play scene's.
class FieldLayer final : public Layer {
public:
    static FieldLayer* create() { return autoreleased(new FieldLayer()); }

    void build();
    void setCountersChange(bool on) { countersChange_ = on; }

    void update(float) override {
        if (countersChange_) {
            ++frame_;
            coins_->setString(grouped(1234567 + frame_ * 7));
            score_->setString(grouped(998877 + frame_ * 13));
            kills_->setString(std::to_string(100 + frame_ % 900));
            clock_->setString(std::to_string(60 - (frame_ / 60) % 60) + "." +
                              std::to_string(frame_ % 60 / 6));
        }
        // The shots against every walker, as the play scene's hit pass does:
        // each box worked out once a frame.
        walkerBoxes_.clear();
        for (Sprite* walker : walkers_)
            walkerBoxes_.push_back(walker->boundingBox());
        int hits = 0;
        for (Sprite* shot : shots_) {
            const Rect box = shot->boundingBox();
            for (const Rect& walker : walkerBoxes_)
                hits += box.intersectsRect(walker);
        }
        hits_ += hits;
    }
    void makeMonster(float) { ++monsterTicks_; }
    void heartbeat(float) { ++heartbeats_; }
    void burst(float) {
        for (ParticleSystem* p : bursts_)
            p->resetSystem();
    }
    unsigned long long hits() const { return hits_; }

private:
    Sprite* addSprite(Node* parent, const char* name, float x, float y, int z = 0) {
        Sprite* s = Sprite::create(name);
        if (!s) {
            std::fprintf(stderr, "field: no picture %s\n", name);
            std::exit(1);
        }
        s->setPosition(x, y);
        parent->addChild(s, z);
        return s;
    }
    Animation* animation(const std::vector<std::string>& frames, float delay) {
        Animation* a = Animation::create();
        for (const std::string& f : frames)
            a->addSpriteFrameWithFileName(f);
        a->setDelayPerUnit(delay);
        return a;
    }
    Label* addLabel(const std::string& text, const char* font, float size, float x, float y,
                    bool outline) {
        Label* l = Label::create(text, font, size);
        if (outline)
            l->enableStroke({40, 20, 0}, 1.5f);
        l->setPosition(x, y);
        addChild(l, 20);
        return l;
    }

    bool countersChange_ = true;
    unsigned long long frame_ = 0;
    unsigned long long hits_ = 0;
    int monsterTicks_ = 0, heartbeats_ = 0;
    Label *coins_ = nullptr, *score_ = nullptr, *kills_ = nullptr, *clock_ = nullptr;
    std::vector<Sprite*> walkers_;
    std::vector<Rect> walkerBoxes_;
    std::vector<Sprite*> shots_;
    std::vector<ParticleSystem*> bursts_;
};

void FieldLayer::build() {
    std::uint32_t seed = 20240613;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };

    // Scenery: sky, ground, a drifting cloud strip, the god's cloud
    // and the foreground over the lanes' feet.
    addSprite(this, "Bg_Sky.png", 160, 267, -10);
    addSprite(this, "Bg_Ground.png", 160, 100, -8);
    Sprite* cloud = addSprite(this, "Bg_Sky_Flowcloud.png", 160, 440, -7);
    cloud->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(20, {-160, 0}), MoveBy::create(0, {160, 0}))));
    addSprite(this, "Bg_Sky_Godcloud.png", 160, 420, -6);
    addSprite(this, "Bg_Gr_House.png", 160, 75, 8);

    // The god and its glow.
    Sprite* glow = addSprite(this, "God_Bright.png", 160, 470, -5);
    glow->runAction(RepeatForever::create(
        Sequence::create(FadeTo::create(0.8f, 120), FadeTo::create(0.8f, 255))));
    Sprite* god = addSprite(this, "God01_stand01.png", 160, 465, -4);
    god->runAction(RepeatForever::create(
        Animate::create(animation({"God01_stand01.png", "God01_stand02.png"}, 0.4f))));

    // The humans by the magic circle, with their guns.
    Sprite* circle = addSprite(this, "Magic_circle_01.png", 60, 150, 1);
    circle->runAction(RepeatForever::create(Animate::create(
        animation({"Magic_circle_01.png", "Magic_circle_02.png", "Magic_circle_03.png"}, 0.2f))));
    const char* humans[] = {"last_man.png", "last_women.png"};
    for (int i = 0; i < 2; ++i) {
        Sprite* h = addSprite(this, humans[i], 40.0f + 40 * i, 175, 2);
        h->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, {0, 2}), MoveBy::create(0.5f, {0, -2}))));
    }

    // 90 walkers on three lanes: the walk animation inside a speed wrapper
    // (tag 700, as the play scene speeds enemies up) and a walk across.
    Animation* walks[4];
    for (int k = 0; k < 4; ++k) {
        const std::string stem = "S1_jombie0" + std::to_string(k + 1) + "_0";
        walks[k] =
            animation({stem + "1.png", stem + "2.png", stem + "3.png", stem + "2.png"}, 0.15f);
    }
    const float lanes[] = {160, 195, 220};
    for (int i = 0; i < 90; ++i) {
        const int kind = i % 4;
        const float lane = lanes[i % 3];
        const std::string first = "S1_jombie0" + std::to_string(kind + 1) + "_01.png";
        const float x = 100.0f + static_cast<float>(next() % 220);
        Sprite* w = addSprite(this, first.c_str(), x, lane, 5 - i % 3);
        Speed* walk = Speed::create(RepeatForever::create(Animate::create(walks[kind])),
                                    0.8f + 0.01f * static_cast<float>(next() % 40));
        walk->setTag(700);
        w->runAction(walk);
        w->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(6 + static_cast<float>(next() % 4), {-(x - 90), 0}),
                             Place::create({x, lane}))));
        walkers_.push_back(w);
    }

    // 40 coins spinning where they fell.
    const char* coins[] = {"coin_1.png", "coin_5.png", "coin_10.png", "coin_50.png"};
    for (int i = 0; i < 40; ++i) {
        Sprite* c = addSprite(this, coins[i % 4], 90.0f + static_cast<float>(next() % 220),
                              150.0f + static_cast<float>(next() % 90), 6);
        c->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.3f, 0.1f, 1), ScaleTo::create(0.3f, 1, 1))));
    }

    // Shots from the god: missiles animated on their way down.
    Animation* missile = animation({"misile1_1.png", "misile1_2.png"}, 0.1f);
    for (int i = 0; i < 6; ++i) {
        const float x = 110.0f + 35 * i;
        Sprite* m = addSprite(this, "misile1_1.png", x, 430, 7);
        m->runAction(RepeatForever::create(Animate::create(missile)));
        m->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(1.2f, {0, -260}), Place::create({x, 430}))));
        shots_.push_back(m);
    }

    // The top bar: counters' plates and icons, the house's hit points.
    addSprite(this, "Wt_GoldBar.png", 70, 511, 10);
    addSprite(this, "Wt_Zombie_Bar.png", 200, 511, 10);
    Sprite* coinIcon = addSprite(this, "coin.png", 11, 511, 11);
    coinIcon->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, 1.1f), ScaleTo::create(0.5f, 1))));
    Sprite* face = addSprite(this, "Wt_Zombieface.png", 165, 511, 11);
    face->runAction(RepeatForever::create(RotateBy::create(2, 360)));
    Sprite* hp = addSprite(this, "Hp_bar1.png", 60, 172, 10);
    hp->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(1, 0.5f, 1), ScaleTo::create(1, 1, 1))));

    // The deck: five buttons with the skill holders on the centre one.
    Menu* deck = Menu::create();
    deck->setPosition(0, 0);
    const char* buttons[][2] = {{"Main_Btn_weapon.png", "Main_Btn_t_weapon.png"},
                                {"Main_Btn_magic.png", "Main_Btn_t_magic.png"},
                                {"Main_Sb_Bt_Red.png", "Main_Sb_Bt_t_Red.png"},
                                {"Main_Btn_invest.png", "Main_Btn_t_invest.png"},
                                {"Main_Btn_tresure.png", "Main_Btn_t_tresure.png"}};
    for (int i = 0; i < 5; ++i) {
        MenuItemImage* item = MenuItemImage::create(buttons[i][0], buttons[i][1]);
        item->setPosition(34.0f + 62.5f * i, 32);
        deck->addChild(item);
    }
    addChild(deck, 12);
    Sprite* ball = addSprite(this, "Magic_Ball_1.png", 160, 52, 14);
    ball->runAction(RepeatForever::create(RotateBy::create(3, 360)));

    // Labels: four counters that change every frame, the rest still.
    coins_ = addLabel("1,234,567", "DejaVuSans", 23, 60, 511, false);
    score_ = addLabel("998,877", "DejaVuSans-Bold", 20, 160, 490, true);
    kills_ = addLabel("100", "DejaVuSans", 18, 215, 511, false);
    clock_ = addLabel("60.0", "DejaVuSans-Bold", 18, 290, 511, true);
    const char* captions[] = {"Weapon", "Magic", "Invest", "Treasure", "WAVE", "Stage 1",
                              "Best",   "x2",    "Lv 12",  "Lv 7",     "900G", "1,200G"};
    for (int i = 0; i < 36; ++i) {
        const char* text = captions[i % 12];
        addLabel(text, i % 2 ? "DejaVuSans-Bold" : "DejaVuSans", 11.0f + static_cast<float>(i % 4),
                 20.0f + static_cast<float>(next() % 280), 60.0f + static_cast<float>(next() % 400),
                 i % 3 == 0);
    }

    // Rain over everything and two bursts that go off every two seconds.
    addChild(ParticleRain::create(), 15);
    for (const char* plist : {"ExplodingRing.plist", "Flower.plist"}) {
        ParticleSystem* p = ParticleSystem::create(plist);
        if (!p) {
            std::fprintf(stderr, "field: no particles %s\n", plist);
            std::exit(1);
        }
        p->setPosition(120.0f + 80 * static_cast<float>(bursts_.size()), 200);
        addChild(p, 16);
        bursts_.push_back(p);
    }

    scheduleUpdate();
    schedule(&FieldLayer::makeMonster, 1.0f);
    schedule(&FieldLayer::heartbeat, 1.0f);
    schedule(&FieldLayer::burst, 2.0f);
}

// The running field: the director reset, the game's resources and scale, the
// scene entered and settled for two seconds of game time.
struct Field {
    RefPtr<Scene> scene;
    FieldLayer* layer = nullptr;

    explicit Field(bool countersChange = true) {
        zx::Clock::useVirtual(0);
        Director* director = Director::getInstance();
        director->reset();
        director->setRenderer(nullptr);
        director->setContentScaleFactor(2);
        director->setDesignResolutionSize(320, 534, ResolutionPolicy::ExactFit);
        FileUtils* files = FileUtils::getInstance();
        files->setResourceRoot(ZX_BENCH_RESOURCES);
        files->setSearchPaths({"hd", "data"});
        scene = Scene::create();
        layer = FieldLayer::create();
        layer->build();
        layer->setCountersChange(countersChange);
        scene->addChild(layer);
        director->runWithScene(scene);
        director->stepSeconds(2);
    }
    ~Field() {
        Director::getInstance()->setRenderer(nullptr);
        Director::getInstance()->reset();
        scene = nullptr;
        AutoreleasePool::instance().drain();
    }
    int nodes() const { return countNodes(scene.get()); }
};

double percentile(std::vector<double> v, double q) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto at = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(at, v.size() - 1)];
}

void reportTimes(benchmark::State& state, const std::vector<double>& seconds) {
    state.counters["median_us"] = percentile(seconds, 0.5) * 1e6;
    state.counters["p99_us"] = percentile(seconds, 0.99) * 1e6;
}

void stepFrames(benchmark::State& state, bool countersChange) {
    Field field(countersChange);
    Director* director = Director::getInstance();
    std::vector<double> times;
    times.reserve(1 << 16);
    unsigned long long allocations = 0;
    for (auto _ : state) {
        const unsigned long long before = gAllocations.load(std::memory_order_relaxed);
        const auto start = Steady::now();
        director->mainLoop(kFrame);
        const double elapsed = std::chrono::duration<double>(Steady::now() - start).count();
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        state.SetIterationTime(elapsed);
        if (times.size() < times.capacity())
            times.push_back(elapsed);
    }
    reportTimes(state, times);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.counters["nodes"] = field.nodes();
}

void BM_FieldStep(benchmark::State& state) {
    stepFrames(state, true);
}
void BM_FieldStepNoLabelChanges(benchmark::State& state) {
    stepFrames(state, false);
}
BENCHMARK(BM_FieldStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(BM_FieldStepNoLabelChanges)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2);

// Each iteration steps a frame (not timed) and draws it (timed): the scene
// visited, every quad sent to SDL and one pixel read back so that the GPU's
// work is counted.
void drawFrames(benchmark::State& state, SdlRenderer& renderer) {
    Director* director = Director::getInstance();
    std::vector<double> times;
    times.reserve(1 << 14);
    unsigned long long allocations = 0;
    std::uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    for (auto _ : state) {
        director->setRenderer(nullptr);
        director->mainLoop(kFrame);
        director->setRenderer(&renderer);
        const unsigned long long before = gAllocations.load(std::memory_order_relaxed);
        const auto start = Steady::now();
        director->drawScene();
        SDL_RenderReadPixels(renderer.getSdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        const double elapsed = std::chrono::duration<double>(Steady::now() - start).count();
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(pixel);
        state.SetIterationTime(elapsed);
        if (times.size() < times.capacity())
            times.push_back(elapsed);
    }
    director->setRenderer(nullptr);
    reportTimes(state, times);
    state.counters["calls"] = renderer.getDrawCallCount();
    state.counters["quads"] = renderer.getQuadCount();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}

void BM_FieldDrawOpenGL(benchmark::State& state) {
    bench::OffscreenGl gl("field", kWidth, kHeight);
    if (!gl.renderer()) {
        state.SkipWithError(gl.error().c_str());
        return;
    }
    {
        Field field;
        SdlRenderer renderer(gl.renderer(), false);
        drawFrames(state, renderer);
    }
    state.SetLabel(gl.name());
}

void BM_FieldDrawSoftware(benchmark::State& state) {
    Field field;
    auto renderer = SurfaceRenderer::create(kWidth, kHeight);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    drawFrames(state, *renderer);
    state.SetLabel("software");
}
BENCHMARK(BM_FieldDrawOpenGL)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FieldDrawSoftware)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// One setString of a 9-character counter at the game's scale, the text
// changing every time (as the coin counter does).
void setStrings(benchmark::State& state, bool outline) {
    Field field;
    Label* label = Label::create("1,234,567", "DejaVuSans", 23);
    if (outline)
        label->enableStroke({40, 20, 0}, 1.5f);
    RefPtr<Label> keep(label);
    unsigned long long value = 1234567;
    std::vector<double> times;
    times.reserve(1 << 16);
    for (auto _ : state) {
        const std::string text = grouped(++value);
        const auto start = Steady::now();
        label->setString(text);
        const double elapsed = std::chrono::duration<double>(Steady::now() - start).count();
        state.SetIterationTime(elapsed);
        if (times.size() < times.capacity())
            times.push_back(elapsed);
        // One change per frame: what the label let go leaves at the frame's end.
        AutoreleasePool::instance().drain();
    }
    reportTimes(state, times);
}
void BM_LabelSetStringPlain(benchmark::State& state) {
    setStrings(state, false);
}
void BM_LabelSetStringOutlined(benchmark::State& state) {
    setStrings(state, true);
}
BENCHMARK(BM_LabelSetStringPlain)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabelSetStringOutlined)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return zx::bench::runBenchmarks(argc, argv);
}
