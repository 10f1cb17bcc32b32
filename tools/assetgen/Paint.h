#pragma once

// Small drawing vocabulary shared by every picture recipe: the house look is
// flat rounded shapes with a dark outline and one soft two-stop shade, so every
// shape goes through fillShape() and the outline width is set once per picture.

#include <string>
#include <vector>

#include <cairo.h>

#include "tools/assetgen/PictureManifest.h"

namespace zx::assetgen {

// The outline ink: a dark plum, softer than black on every palette.
constexpr Color kInk{0.17, 0.13, 0.20, 1.0};

Color rgb(const char* hex);
Color mix(Color a, Color b, double t);
Color lighter(Color c, double t);
Color darker(Color c, double t);
Color withAlpha(Color c, double a);

void setColor(cairo_t* cr, Color c);

// The outline width used by fillShape and limb, in user units. A recipe that
// scales its figure up sets it so the outline stays 1-1.5 points on screen.
void setLineWidth(double width);
double lineWidth();

// Fills the current path with base (a lighter top edge fading to base) and
// outlines it with the ink; the path is consumed.
void fillShape(cairo_t* cr, Color base, double shade = 0.22);
// Same, without outline.
void fillFlat(cairo_t* cr, Color base, double shade = 0.0);
// Outline only, in the ink (or the given colour).
void strokeInk(cairo_t* cr, double width = -1.0);

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation = 0.0);

// A rounded limb from (x1,y1) to (x2,y2), outlined.
void limb(cairo_t* cr, double x1, double y1, double x2, double y2, double width, Color c);
// A soft radial glow.
void glow(cairo_t* cr, double cx, double cy, double radius, Color c);
// A bright enemy eye with a white glint.
void brightEye(cairo_t* cr, double x, double y, double r, Color c);
// A warm friendly eye (dark dot with glint).
void dotEye(cairo_t* cr, double x, double y, double r);
// A small four-pointed sparkle.
void sparkle(cairo_t* cr, double cx, double cy, double r, Color c);

// Settings that make one frame of a figure's family (for most figures just
// {{"frame", "2"}}; a god also changes its pose).
using Variant = std::vector<std::pair<std::string, std::string>>;
std::vector<Variant> frameVariants(const std::vector<int>& frames);

// Draws a figure designed in a dw x dh box, its ground at dh, so that every
// variant of its family (the frames the game swaps in place) fits the picture
// with margin points clear on the left, right and top: the design scale (the
// box fitted to the picture) holds unless the union of the variants' ink needs
// less; the feet stay on the bottom edge and the figure moves sideways only as
// far as it must. draw gets the recipe itself and draws in design units with
// the outline set to about outline points on the picture.
using DesignDrawing = void (*)(cairo_t* cr, const PictureRecipe& r);
void drawFitted(cairo_t* cr, const PictureRecipe& r, double dw, double dh,
                const std::vector<Variant>& family, DesignDrawing draw, double outline = 1.3,
                double margin = 1.0);

enum class Align { Left, Center, Right };
// Draws text with its baseline centred vertically on y (so y is the text's
// visual middle), with an outline in outlineColor when outlineWidth > 0.
void drawText(cairo_t* cr, const std::string& text, double x, double y, double size, Color fill,
              Align align = Align::Center, bool bold = true, double outlineWidth = 0.0,
              Color outline = kInk, const char* family = "DejaVu Sans");
double textWidth(cairo_t* cr, const std::string& text, double size, bool bold = true,
                 const char* family = "DejaVu Sans");

// A deterministic pseudo-random sequence (for scattered stars, grass, bricks).
class Scatter {
public:
    explicit Scatter(unsigned seed) : state_(seed * 2654435761u + 12345u) {}
    double next(); // 0..1
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    unsigned state_;
};

unsigned nameSeed(const std::string& text);

} // namespace zx::assetgen
