// What a scene change leaves behind: the heaviest field (see PlayField.h) is
// left for the title scene the way a run is left (Game::GoBack), and once the
// title has settled the texture cache should hold only what the title draws.
// Reports the cached textures while the run played and after the change, how
// many of those the title's own nodes draw, the rest ("left over"), and the
// pixel memory of the atlas pages the title draws from.
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/Offscreen.h"
#include "bench/PlayField.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextureCache.h"

namespace {

using namespace zx;
using bench::PlayField;

// Every texture the nodes under node draw, with the pages they draw from.
void DrawnTextures(const Node* node, std::set<const Texture2D*>& drawn) {
    const Texture2D* texture = nullptr;
    if (const auto* sprite = dynamic_cast<const Sprite*>(node))
        texture = sprite->getTexture();
    else if (const auto* particles = dynamic_cast<const ParticleSystem*>(node))
        texture = particles->getTexture();
    if (texture) {
        drawn.insert(texture);
        drawn.insert(texture->getPage());
    }
    for (const auto& child : node->getChildren())
        DrawnTextures(child.get(), drawn);
}

// The pixel memory of the atlas pages now cached, in MB (each page's pixels
// kept as straight RGBA).
double CachedPagesMegabytes() {
    std::ifstream list(std::string(ZX_BENCH_RESOURCES) + "/hd/atlas.tsv");
    std::set<std::string> pages;
    for (std::string line; std::getline(list, line);) {
        std::istringstream fields(line);
        std::string name, page;
        if (line.empty() || line[0] == '#' || !std::getline(fields, name, '\t') ||
            !std::getline(fields, page, '\t'))
            continue;
        pages.insert(page);
    }
    double bytes = 0;
    for (const std::string& page : pages)
        if (const Texture2D* texture = TextureCache::getInstance()->textureForKey(page))
            bytes += 4.0 * texture->getPixelsWide() * texture->getPixelsHigh();
    return bytes / (1024.0 * 1024.0);
}

void BM_TexturesAfterSceneChange(benchmark::State& state) {
    PlayField field(PlayField::Kind::Heaviest);
    field.StartMeasuring();
    for (int f = 0; f < 600; ++f)
        field.Step();
    TextureCache* cache = TextureCache::getInstance();
    const std::size_t playing = cache->count();
    const double playingPages = CachedPagesMegabytes();
    for (auto _ : state) {
        field.Leave();
        Director* director = Director::getInstance();
        for (int f = 0; f < 3 * 60; ++f)
            director->mainLoop(bench::kFrame);
    }
    Scene* title = Director::getInstance()->getRunningScene();
    std::set<const Texture2D*> drawn;
    if (title)
        DrawnTextures(title, drawn);
    std::size_t drawnCached = 0;
    double pageBytes = 0;
    for (const Texture2D* texture : drawn) {
        if (cache->textureForKey(texture->getName()) == texture)
            ++drawnCached;
        if (texture->getPage() == texture)
            pageBytes += 4.0 * texture->getPixelsWide() * texture->getPixelsHigh();
    }
    const std::size_t after = cache->count();
    state.counters["textures_playing"] = static_cast<double>(playing);
    state.counters["textures_after"] = static_cast<double>(after);
    state.counters["textures_drawn"] = static_cast<double>(drawnCached);
    state.counters["textures_left_over"] =
        static_cast<double>(after - std::min(after, drawnCached));
    state.counters["drawn_pages_mb"] = pageBytes / (1024.0 * 1024.0);
    state.counters["pages_mb_playing"] = playingPages;
    state.counters["pages_mb_after"] = CachedPagesMegabytes();
}
BENCHMARK(BM_TexturesAfterSceneChange)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return zx::bench::runBenchmarks(argc, argv);
}
