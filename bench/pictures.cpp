// Decoding the atlas pages, on one core: the parts of the map pages that a
// headless screenshot at the map reads, and whole pages as the window decodes
// them when a scene loads its pictures. Each is measured on the built files,
// which are written in bands, and on the same files without their band chunk,
// which the engine then decodes as any other PNG (row by row with libpng for
// parts, IMG_Load for a whole page).
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include <benchmark/benchmark.h>

#include "engine/display/PngRects.h"
#include "engine/platform/FileUtils.h"

namespace {

using namespace zx;

std::string Page(const std::string& name) {
    std::string file;
    FileUtils::readFile(std::string(ZX_BENCH_RESOURCES) + "/hd/atlas/" + name, file);
    return file;
}

// The same picture without its band chunk: a PNG like any other.
std::string WithoutBands(const std::string& file) {
    std::string out = file.substr(0, 8);
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(file.data() + at);
        const std::size_t length = std::size_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3];
        if (file.compare(at + 4, 4, "zxBD") != 0)
            out += file.substr(at, 12 + length);
        at += 12 + length;
    }
    return out;
}

// What the first screenshot at the map reads of its two pages.
const std::vector<SDL_Rect> kMapParts = {{0, 0, 643, 563},      {644, 1064, 303, 513},
                                         {644, 1576, 787, 243}, {1248, 1064, 303, 513},
                                         {564, 1818, 115, 142}, {642, 0, 323, 533}};
const std::vector<SDL_Rect> kMap2Parts = {{0, 1024, 263, 242}};

void MapShotParts(benchmark::State& state, bool bands) {
    const std::string map = bands ? Page("map.png") : WithoutBands(Page("map.png"));
    const std::string map2 = bands ? Page("map-2.png") : WithoutBands(Page("map-2.png"));
    for (auto _ : state) {
        for (const auto& [file, rects] : {std::pair{&map, &kMapParts}, {&map2, &kMap2Parts}}) {
            const std::vector<SDL_Surface*> parts = DecodePngRects(*file, *rects);
            if (parts.size() != rects->size())
                state.SkipWithError("the map pages do not decode");
            for (SDL_Surface* s : parts)
                SDL_FreeSurface(s);
        }
    }
}
BENCHMARK_CAPTURE(MapShotParts, bands, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MapShotParts, libpng, false)->Unit(benchmark::kMillisecond);

const char* const kPages[] = {"map.png",     "map-2.png",     "field.png",   "deck.png",
                              "effects.png", "effects-2.png", "popups.png",  "windows.png",
                              "title.png",   "story.png",     "story-2.png", "story-3.png"};

void WholePages(benchmark::State& state, bool bands) {
    std::vector<std::string> files;
    for (const char* name : kPages)
        files.push_back(bands ? Page(name) : WithoutBands(Page(name)));
    for (auto _ : state) {
        for (const std::string& file : files) {
            SDL_Surface* whole = nullptr;
            if (bands) {
                whole = DecodeWholePngInBands(file);
            } else {
                SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
                whole = IMG_Load_RW(rw, 1);
            }
            if (!whole)
                state.SkipWithError("a page does not decode");
            SDL_FreeSurface(whole);
        }
    }
}
BENCHMARK_CAPTURE(WholePages, bands, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholePages, img_load, false)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
