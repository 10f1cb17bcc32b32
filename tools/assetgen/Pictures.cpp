/*
 * Renders the manifest's pictures, either as one PNG each for the game or together on a labelled
 * contact sheet. Both commands load and validate the whole manifest before drawing, then call
 * renderPicture, which looks up the recipe's kind in a shared table and runs its draw function on
 * a fresh surface. The build command spreads the pictures over threads and collects failures under
 * a lock; it clears out old files only when every picture was written. Both return 0 on success
 * and 1 after printing an error.
 */
#include "tools/assetgen/Pictures.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <fontconfig/fontconfig.h>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/PngFile.h"

namespace zx::assetgen {

namespace {

// Image surfaces start out transparent, so drawing nothing gives the fully transparent picture.
void drawBlank(cairo_t*, const PictureRecipe&) {}

const std::vector<PictureKind>& kindTable() {
    // Built once on first use; C++ makes the initialisation of a local static thread-safe, and the
    // table is not modified afterwards, so workers can read it without a lock.
    static const std::vector<PictureKind> table = [] {
        std::vector<PictureKind> kinds{{"blank", drawBlank, "fully transparent"}};
        addFigureKinds(kinds);
        addEnemyKinds(kinds);
        addSceneryKinds(kinds);
        addInterfaceKinds(kinds);
        addEffectKinds(kinds);
        // Sorting by name makes the listing independent of the order in which the groups were
        // added.
        std::sort(kinds.begin(), kinds.end(), [](const PictureKind& a, const PictureKind& b) {
            return std::string(a.name) < b.name;
        });
        return kinds;
    }();
    return table;
}

// The pointer refers to the static table and stays valid for the rest of the run; null means the
// kind is unknown.
const PictureKind* findKind(const std::string& kind) {
    for (const PictureKind& k : kindTable()) {
        if (kind == k.name) {
            return &k;
        }
    }
    return nullptr;
}

int pixels(double points) {
    // Manifest sizes are multiples of half a point, so the product is already whole and rounding
    // only absorbs the conversion.
    return static_cast<int>(std::lround(points * kPixelsPerPoint));
}

// Runs job(i) for i in [0, count) on a few threads; each job writes only its
// own output, so the order of completion cannot change any file.
template <typename Job>
void forEachParallel(size_t count, Job job) {
    // hardware_concurrency may return 0 when the count is unknown, hence the lower limit of one
    // thread; the upper limit is eight.
    const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            // Each fetch of the atomic counter hands out a different index, so no job runs twice
            // and a slow picture does not hold up the other workers.
            for (size_t i = next++; i < count; i = next++) {
                job(i);
            }
        });
    }
    // The workers capture locals by reference, so all of them have to finish before this function
    // returns.
    for (std::thread& t : threads) {
        t.join();
    }
}

std::string manifestLabel(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

} // namespace

bool isPictureKind(const std::string& kind) {
    return findKind(kind) != nullptr;
}

std::vector<PictureKind> pictureKinds() {
    return kindTable();
}

// Meant for the end of drawing, when no cairo object is in use any more. Cairo's caches hold
// fontconfig objects, so they are dropped before FcFini shuts that library down.
void releaseDrawingCaches() {
    cairo_debug_reset_static_data();
    FcFini();
}

// Returns a surface the caller must destroy. It measures twice the recipe's size in pixels, while
// the draw function works in points.
cairo_surface_t* renderPicture(const PictureRecipe& recipe, cairo_status_t* drawStatus) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels(recipe.width),
                                                          pixels(recipe.height));
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kPixelsPerPoint, kPixelsPerPoint);
    // Set anew for every picture, because the worker thread still holds the width left by its
    // previous one.
    setLineWidth(recipe.num("outline", 1.2));
    if (const PictureKind* kind = findKind(recipe.kind)) {
        cairo_save(cr);
        kind->draw(cr, recipe);
        cairo_restore(cr);
    }
    // A recipe that puts cairo into an error state draws nothing more; say so
    // rather than write a blank or half-drawn picture.
    if (drawStatus)
        *drawStatus = cairo_status(cr);
    // The status had to be read before this point: cairo errors stick to the context, which goes
    // away here.
    cairo_destroy(cr);
    // Completes pending drawing so the pixels can be read directly.
    cairo_surface_flush(surface);
    return surface;
}

bool loadPictureManifest(const std::string& path, std::vector<PictureRecipe>& out,
                         std::string& error) {
    // Binary mode leaves line ends as they are; the parser strips the '\r' itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The temporary string lives until the parse returns, which is enough because recipes hold
    // their own copies of the text. Parse errors carry just the file name, while the read error
    // above gives the full path.
    return parsePictureManifest(text.str(), manifestLabel(path), out, error);
}

namespace {

// Pictures left from manifest lines that are gone would hide a missing
// picture from the checks of an incremental build; only what the manifest
// names stays.
void removeStalePictures(const std::filesystem::path& hd,
                         const std::vector<PictureRecipe>& recipes) {
    std::set<std::string> wanted;
    for (const PictureRecipe& r : recipes)
        wanted.insert(r.name);
    std::error_code ec;
    // With the error_code overload an unreadable folder gives an empty loop rather than an
    // exception, and a failed removal is ignored too. Files with other extensions are left alone.
    for (const auto& entry : std::filesystem::directory_iterator(hd, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".png" && !wanted.count(name))
            std::filesystem::remove(entry.path(), ec);
    }
}

} // namespace

// A picture that fails does not stop the others; every failure is reported at the end.
int runPicturesCommand(const std::string& manifestPath, const std::string& outDir) {
    std::vector<PictureRecipe> recipes;
    std::string error;
    if (!loadPictureManifest(manifestPath, recipes, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    const std::filesystem::path hd = std::filesystem::path(outDir) / "hd";
    std::error_code ec;
    std::filesystem::create_directories(hd, ec);
    if (ec) {
        std::cerr << hd.string() << ": cannot create (" << ec.message() << ")\n";
        return 1;
    }
    std::mutex errorLock;
    std::vector<std::string> failures;
    // Each job touches its own recipe, surface and file. Names are unique within a manifest, so no
    // two jobs write the same path; only failures is shared and needs the lock.
    forEachParallel(recipes.size(), [&](size_t i) {
        const PictureRecipe& recipe = recipes[i];
        cairo_status_t drawn = CAIRO_STATUS_SUCCESS;
        cairo_surface_t* surface = renderPicture(recipe, &drawn);
        const std::string file = (hd / recipe.name).string();
        // A drawing error skips the write and is passed on as the status, and drawn later tells
        // which of the two messages applies.
        const cairo_status_t status =
            drawn == CAIRO_STATUS_SUCCESS ? WriteGamePng(surface, file) : drawn;
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS) {
            std::lock_guard<std::mutex> lock(errorLock);
            failures.push_back(manifestLabel(manifestPath) + ":" + std::to_string(recipe.line) +
                               (drawn == CAIRO_STATUS_SUCCESS ? ": cannot write " + file
                                                              : ": cannot draw " + recipe.name) +
                               " (" + cairo_status_to_string(status) + ")");
        }
    });
    if (!failures.empty()) {
        std::sort(failures.begin(), failures.end());
        for (const std::string& f : failures) {
            std::cerr << f << "\n";
        }
        return 1;
    }
    // Comes after the failure check, so a failed run leaves old pictures in place.
    removeStalePictures(hd, recipes);
    return 0;
}

int runSheetCommand(const std::string& manifestPath, const std::string& sheetPath,
                    const std::vector<std::string>& filters) {
    // "--zoom=N" among the filters draws the sheet N times larger.
    double zoom = 1.0;
    std::vector<std::string> prefixes;
    for (const std::string& f : filters) {
        if (f.rfind("--zoom=", 0) == 0) {
            // Skips the seven characters of "--zoom=". Text that is not a number reads as 0 and is
            // clamped to 0.25; when the option is repeated, the last one counts.
            zoom = std::clamp(std::atof(f.c_str() + 7), 0.25, 4.0);
        } else {
            prefixes.push_back(f);
        }
    }
    std::vector<PictureRecipe> all;
    std::string error;
    if (!loadPictureManifest(manifestPath, all, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::vector<PictureRecipe> recipes;
    for (const PictureRecipe& r : all) {
        // Filters match the start of the picture name, and without any filter every picture is
        // shown.
        const bool wanted =
            prefixes.empty() || std::any_of(prefixes.begin(), prefixes.end(), [&](auto& p) {
                return r.name.compare(0, p.size(), p) == 0;
            });
        if (wanted) {
            recipes.push_back(r);
        }
    }
    // Cells are laid out in points at 1x; a picture larger than a cell is
    // shrunk to fit, a smaller one keeps its phone size so sizes compare.
    constexpr double kCellW = 112, kCellH = 128, kLabelH = 18;
    // Fewer than eight pictures share one row; otherwise there are twelve columns. The row count
    // rounds up: 30 pictures give (30 + 11) / 12 = 3 rows.
    const int columns = recipes.size() < 8 ? std::max<int>(1, recipes.size()) : 12;
    const int rows = static_cast<int>((recipes.size() + columns - 1) / columns);
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(columns * kCellW * zoom),
                                   static_cast<int>(rows * kCellH * zoom));
    cairo_t* cr = cairo_create(sheet);
    cairo_scale(cr, zoom, zoom);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_paint(cr);
    for (size_t i = 0; i < recipes.size(); ++i) {
        const PictureRecipe& r = recipes[i];
        const double cx = (i % columns) * kCellW;
        const double cy = (i / columns) * kCellH;
        // The picture box is 104 x 104 points, which leaves the bottom of the cell for the name
        // and the size.
        const double boxW = kCellW - 8, boxH = kCellH - kLabelH - 6;
        for (int ty = 0; ty < boxH; ty += 8) {
            for (int tx = 0; tx < boxW; tx += 8) {
                // A checkerboard behind the picture makes its transparent parts visible.
                const bool dark = ((tx / 8) + (ty / 8)) % 2 == 0;
                cairo_set_source_rgb(cr, dark ? 0.78 : 0.86, dark ? 0.78 : 0.86,
                                     dark ? 0.80 : 0.88);
                cairo_rectangle(cr, cx + 4 + tx, cy + 4 + ty, std::min(8.0, boxW - tx),
                                std::min(8.0, boxH - ty));
                cairo_fill(cr);
            }
        }
        cairo_surface_t* pic = renderPicture(r);
        // The 1.0 prevents enlargement. A 320 x 534 picture gets 104 / 534, about 0.195, and is
        // drawn about 62 x 104 points.
        const double fit = std::min({1.0, boxW / r.width, boxH / r.height});
        const double w = r.width * fit, h = r.height * fit;
        cairo_save(cr);
        cairo_translate(cr, cx + 4 + (boxW - w) / 2, cy + 4 + (boxH - h) / 2);
        // The rendered surface has two pixels per point, so the division brings it back to point
        // size before fit applies.
        cairo_scale(cr, fit / kPixelsPerPoint, fit / kPixelsPerPoint);
        cairo_set_source_surface(cr, pic, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(pic);
        // The manifest parser guarantees the ".png" ending that is cut off here.
        std::string label = r.name.substr(0, r.name.size() - 4);
        // Names of up to 20 characters are shown whole; longer ones keep 19 and end in "~", so the
        // label stays within 20.
        if (label.size() > 20) {
            label = label.substr(0, 19) + "~";
        }
        drawText(cr, label, cx + kCellW / 2, cy + kCellH - kLabelH + 2, 8.5, {0.1, 0.1, 0.15, 1},
                 Align::Center, false);
        std::ostringstream size;
        size << r.width << "x" << r.height;
        drawText(cr, size.str(), cx + kCellW / 2, cy + kCellH - 6, 7, {0.35, 0.35, 0.45, 1},
                 Align::Center, false);
    }
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(sheet, sheetPath.c_str());
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::cerr << sheetPath << ": cannot write (" << cairo_status_to_string(status) << ")\n";
        return 1;
    }
    return 0;
}

} // namespace zx::assetgen
