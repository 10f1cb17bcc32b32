#pragma once

// Renders the picture manifest: every recipe is drawn with cairo at twice its
// design size and written as <outdir>/hd/<name>. Output is deterministic: no
// clock, every scattered detail comes from a seed made of the picture's name,
// and the parallel workers each write their own files.
//
// Kinds are registered by the drawing files (Figures.cpp, Enemies.cpp,
// Scenery.cpp, Interface.cpp, Effects.cpp); `assetgen kinds` lists them.

#include <string>
#include <vector>

#include <cairo.h>

#include "tools/assetgen/PictureManifest.h"

namespace zx::assetgen {

// Draws one recipe into cr, in design points (y down, origin top-left).
using DrawFunction = void (*)(cairo_t* cr, const PictureRecipe& recipe);

struct PictureKind {
    const char* name;
    DrawFunction draw;
    const char* about;
};

bool isPictureKind(const std::string& kind);
std::vector<PictureKind> pictureKinds();

// Each drawing file adds its kinds through one of these.
void addFigureKinds(std::vector<PictureKind>& kinds);
void addEnemyKinds(std::vector<PictureKind>& kinds);
void addSceneryKinds(std::vector<PictureKind>& kinds);
void addInterfaceKinds(std::vector<PictureKind>& kinds);
void addEffectKinds(std::vector<PictureKind>& kinds);

// A new ARGB surface of recipe size x kPixelsPerPoint holding the drawing.
// drawStatus, when given, receives cairo's state after drawing (anything but
// success means the picture is not to be trusted).
cairo_surface_t* renderPicture(const PictureRecipe& recipe, cairo_status_t* drawStatus = nullptr);

// Reads and parses a manifest file; errors as parsePictureManifest, or
// "<path>: cannot read" when the file cannot be opened.
bool loadPictureManifest(const std::string& path, std::vector<PictureRecipe>& out,
                         std::string& error);

// Frees cairo's and fontconfig's process-wide caches (fonts, patterns) so a
// leak checker sees a clean exit. Call with no cairo object alive.
void releaseDrawingCaches();

// `assetgen pictures <manifest> <outdir>`: exit code; errors go to stderr.
int runPicturesCommand(const std::string& manifestPath, const std::string& outDir);
// `assetgen sheet <manifest> <sheet.png> [--zoom=N] [name-prefix ...]`: a contact sheet
// of every picture (or those whose name starts with a prefix), each with its
// name and size, on a checkerboard.
int runSheetCommand(const std::string& manifestPath, const std::string& sheetPath,
                    const std::vector<std::string>& filters);

// `assetgen screen <manifest> <layout> <out.png>`: a whole screen put together
// from the manifest's pictures as the layout places them (Screens.cpp tells
// the layout's lines).
int runScreenCommand(const std::string& manifestPath, const std::string& layoutPath,
                     const std::string& outPath);

} // namespace zx::assetgen
