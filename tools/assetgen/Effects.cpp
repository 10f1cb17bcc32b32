// Projectiles, god-skill objects, glows and particle textures. Player-side
// effects are warm and bright; enemy projectiles (arrows, snowballs, beans)
// keep the enemies' outline so they read as something to shoot down.

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Pictures.h"

namespace zx::assetgen {

namespace {

// Draws the effect pictures with cairo, one function per kind, and registers them by name in
// addEffectKinds at the end. A draw function takes its canvas size and options from the recipe,
// lays soft glows down first, then builds paths and paints them from back to front, so later
// shapes hide the joints of earlier ones. Random detail comes from Scatter objects seeded by a
// name and often the frame, not by a clock. The outline width is shared state outside the cairo
// context: setLineWidth must run before helpers that read lineWidth(), such as glowingStroke and
// crystal. The giant and the dragon use fixed design coordinates and go through drawFitted.
constexpr double kPi = 3.14159265358979323846;

// Sizes follow s, the shorter side, so a canvas that is not square still holds a round missile.
// The recipe's level adds points to the star and its frame gives the spin.
void drawMissile(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.0);
    const double W = r.width, H = r.height, s = std::min(W, H);
    const Color c = r.color("color", "#ffd84a");
    const int frame = r.integer("frame", 1);
    const int level = r.integer("level", 1);
    glow(cr, W / 2, H / 2, s * 0.5, withAlpha(c, 0.6));
    cairo_save(cr);
    // The origin moves to the centre so that the star turns about itself. The restore below ends
    // this, and the core and sparkles are placed in canvas coordinates again.
    cairo_translate(cr, W / 2, H / 2);
    cairo_rotate(cr, frame == 2 ? kPi / 8 : 0);
    // Integer division adds a point at every second level: level 1 gives 4 points, levels 2 and 3
    // give 5, level 4 gives 6.
    const int points = 4 + level / 2;
    starPath(cr, 0, 0, s * 0.42, s * 0.2, points);
    fillShape(cr, c, 0.4);
    cairo_restore(cr);
    ellipsePath(cr, W / 2, H / 2, s * 0.16, s * 0.16);
    setColor(cr, {1, 1, 1, 1});
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        // The three sparkles stand 120 degrees apart, and frame 2 moves them on by 60, so they
        // land midway between their places in frame 1 and seem to twinkle.
        const double a = i * 2 * kPi / 3 + (frame == 2 ? kPi / 3 : 0);
        sparkle(cr, W / 2 + std::cos(a) * s * 0.4, H / 2 + std::sin(a) * s * 0.4, s * 0.1,
                {1, 1, 1, 0.9});
    }
}

// The glow's radius is half the shorter side, so it just reaches the nearer canvas edges. The pale
// core is painted over it without an outline, and no option of the recipe but the size is read.
void drawBullet(cairo_t* cr, const PictureRecipe& r) {
    const double W = r.width, H = r.height, s = std::min(W, H);
    glow(cr, W / 2, H / 2, s / 2, withAlpha(rgb("#ffb03a"), 0.8));
    ellipsePath(cr, W / 2, H / 2, s * 0.26, s * 0.26);
    setColor(cr, rgb("#fff6c0"));
    cairo_fill(cr);
}

// The shaft is painted first and the head and feathers over its ends. The head spans x = 1.0 to
// 4.8 and the shaft starts at 3.8, so the last pixel of wood is hidden under the metal.
void drawArrow(cairo_t* cr, const PictureRecipe& r) {
    // The outline is thinner than in the other pictures here that set one, as an arrow is only a
    // few pixels high and a heavier line would swallow the fill.
    setLineWidth(0.6);
    const double W = r.width, H = r.height;
    const double m = 0.8; // clear of the canvas on every side
    // flies left, towards the house
    limb(cr, m + 3, H / 2, W - m - 2.5, H / 2, 0.8, rgb("#8a5a2a"));
    cairo_move_to(cr, m + 0.2, H / 2);
    cairo_line_to(cr, m + 4, m + 0.3);
    cairo_line_to(cr, m + 4, H - m - 0.3);
    cairo_close_path(cr);
    fillShape(cr, rgb("#c9ccd8"), 0.0);
    // The feathers form a notched shape: the third point, on the centre line, lies 1.3 pixels left
    // of the two outer tips, which cuts the V into the tail.
    cairo_move_to(cr, W - m - 4.5, H / 2);
    cairo_line_to(cr, W - m - 0.3, m + 0.3);
    cairo_line_to(cr, W - m - 1.6, H / 2);
    cairo_line_to(cr, W - m - 0.3, H - m - 0.3);
    cairo_close_path(cr);
    fillShape(cr, rgb("#b04a6a"), 0.0);
}

// Style "snow", also the default, draws a snowball; any other value falls through to the bean. The
// color option is read by the bean alone.
void drawBall(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(0.9);
    const double W = r.width, H = r.height, s = std::min(W, H);
    const std::string style = r.str("style", "snow");
    if (style == "snow") {
        // packed snow with a blue-grey shade, so it reads on a snowfield
        const double rr = s / 2 - 1.4;
        ellipsePath(cr, W / 2, H / 2, rr, rr);
        fillShape(cr, rgb("#dde8f4"), 0.25);
        cairo_save(cr);
        ellipsePath(cr, W / 2, H / 2, rr - 0.4, rr - 0.4);
        // The clip holds the shade inside the ball, since that ellipse is pushed down and right
        // past the rim. It is 0.4 smaller than the ball so the outline is not painted over. A
        // cairo clip can only shrink, so the save and restore around it are what open the canvas
        // again for the highlight.
        cairo_clip(cr);
        ellipsePath(cr, W / 2 + rr * 0.35, H / 2 + rr * 0.4, rr * 0.9, rr * 0.75);
        setColor(cr, rgb("#a9bdd6"));
        cairo_fill(cr);
        cairo_restore(cr);
        ellipsePath(cr, W / 2 - rr * 0.35, H / 2 - rr * 0.35, rr * 0.3, rr * 0.22);
        setColor(cr, rgb("#ffffff"));
        cairo_fill(cr);
    } else {
        // a bean, green or purple
        cairo_save(cr);
        cairo_translate(cr, W / 2, H / 2);
        cairo_rotate(cr, 0.5);
        ellipsePath(cr, 0, 0, s * 0.42, s * 0.3);
        fillShape(cr, r.color("color", "#7fbf4a"), 0.4);
        cairo_move_to(cr, -s * 0.15, -s * 0.05);
        cairo_curve_to(cr, -s * 0.05, s * 0.08, s * 0.05, s * 0.08, s * 0.15, -s * 0.05);
        strokeInk(cr, 0.8);
        cairo_restore(cr);
        // The eye comes after the restore, so its place is measured on the upright canvas and not
        // along the tilted bean.
        brightEye(cr, W * 0.42, H * 0.42, s * 0.07, rgb("#ffe14d"));
    }
}

// A stroke drawn in three passes: the ink outline, the colour, a bright core.
void glowingStroke(cairo_t* cr, double width, Color c, Color core) {
    // cairo_stroke clears the path, so a copy is kept and appended again for the second and third
    // pass. The copy belongs to this function and has to be destroyed at the end.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, kInk);
    // A stroke is centred on its path, so the ink needs one line width extra on both sides. For
    // the main bolt, width 5 and line width 1.1 give 7.2 of ink, 5 of colour and a core of 1.9.
    cairo_set_line_width(cr, width + 2 * lineWidth());
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    setColor(cr, core);
    cairo_set_line_width(cr, width * 0.38);
    cairo_stroke(cr);
    cairo_path_destroy(path);
}

// One unbroken bolt from a flash near the top down to the strike at the
// bottom, with a short fork; each frame zigzags its own way. The glows fade to
// nothing inside the canvas.
void drawBolt(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.1);
    const double W = r.width, H = r.height;
    const int frame = r.integer("frame", 1);
    Scatter s(nameSeed("bolt") + frame);
    const double reach = W / 2 - 1.5;
    glow(cr, W / 2, H * 0.16, reach, withAlpha(rgb("#fff3a0"), 0.75));
    // Centre and radius use the same 0.55 * reach, so this glow ends exactly at the bottom edge of
    // the canvas and is not cut off there.
    glow(cr, W / 2, H - reach * 0.55, reach * 0.55, withAlpha(rgb("#fff8d0"), 0.7));
    const int nodes = 7;
    double xs[nodes + 1], ys[nodes + 1];
    for (int i = 0; i <= nodes; ++i) {
        // Heights are evenly spaced from 8 at the first node to H - 1 at the last, which leaves
        // room at the top for the flash and brings the strike down to the ground.
        ys[i] = 8 + (H - 9) * i / nodes;
        // Odd nodes swing right and even ones left by 12 to 24 percent of the width, which
        // guarantees a zigzag whatever the random values are. The two ends ignore the swing and
        // stay on the centre line, so the bolt starts in the flash and strikes in the middle.
        const double swing = (i % 2 ? 1 : -1) * W * s.range(0.12, 0.24);
        xs[i] = i == 0 || i == nodes ? W / 2 : W / 2 + swing;
    }
    cairo_move_to(cr, xs[0], ys[0]);
    for (int i = 1; i <= nodes; ++i) {
        cairo_line_to(cr, xs[i], ys[i]);
    }
    glowingStroke(cr, 5.0, rgb("#ffe14d"), rgb("#ffffff"));
    // the fork leaves the main bolt at a knee and dies out
    const int knee = 2 + frame % 3;
    // The fork heads back across the centre line, away from the side its knee is on, which keeps
    // it inside the canvas. Frame 1 uses knee 3, an odd node on the right, so its fork goes left.
    const double dir = xs[knee] > W / 2 ? -1 : 1;
    cairo_move_to(cr, xs[knee], ys[knee]);
    cairo_line_to(cr, xs[knee] + dir * W * 0.16, ys[knee] + H * 0.07);
    cairo_line_to(cr, xs[knee] + dir * W * 0.08, ys[knee] + H * 0.13);
    glowingStroke(cr, 2.4, rgb("#ffe14d"), rgb("#fffbe0"));
    sparkle(cr, xs[0], ys[0], 6, {1, 1, 0.92, 1});
}

// A flame of several tongues licking up from a rounded base: the tips lean
// with lick (frames sway), their heights come from the seed.
void jaggedFlame(cairo_t* cr, double cx, double base, double w, double h, double lick,
                 unsigned seed, int tongues = 5) {
    Scatter s(seed);
    const double left = cx - w / 2, right = cx + w / 2;
    cairo_move_to(cr, left + w * 0.08, base - h * 0.3);
    double x = left + w * 0.08;
    for (int i = 0; i < tongues; ++i) {
        const double cell = (w * 0.84) / tongues;
        // Despite its name this is 0 at the middle tongue and almost 1 at the outer ones: with
        // five tongues it runs 0.995, 0.498, 0, 0.498, 0.995. The added 0.01 keeps the divisor
        // above zero when there is a single tongue.
        const double middle = std::abs(i - (tongues - 1) / 2.0) / ((tongues - 1) / 2.0 + 0.01);
        // Outer tips come to about 55 percent of the middle one before the random cut. Even the
        // lowest tip stays above its highest valley: at the edge that is 0.45 h against 0.26 h, so
        // a tongue never turns into a dent.
        const double tip = h * (1.0 - 0.45 * middle) * s.range(0.82, 1.0);
        const double valley = h * (0.42 - 0.18 * middle) * s.range(0.85, 1.1);
        // The lean works in full on the middle tongue and at about half strength on the outer
        // ones. Only the tips move while the valleys stay put, so the flame sways without sliding
        // sideways.
        const double tipX = x + cell * 0.5 + lick * (1.0 - middle * 0.5);
        cairo_curve_to(cr, x + cell * 0.1, base - tip * 0.55, tipX - cell * 0.1, base - tip * 0.8,
                       tipX, base - tip);
        cairo_curve_to(cr, tipX + cell * 0.05, base - tip * 0.75, x + cell * 0.8,
                       base - valley * 1.2, x + cell, base - valley);
        x += cell;
    }
    cairo_curve_to(cr, right + w * 0.02, base - h * 0.2, right - w * 0.05, base, cx, base);
    cairo_curve_to(cr, left + w * 0.05, base, left - w * 0.02, base - h * 0.2, left + w * 0.08,
                   base - h * 0.3);
    cairo_close_path(cr);
}

// Three nested layers of flame: the outlined red-orange body, an orange heart
// and a yellow core.
void layeredFlame(cairo_t* cr, double cx, double base, double w, double h, double lick,
                  unsigned seed, Color outer) {
    jaggedFlame(cr, cx, base, w, h, lick, seed);
    fillShape(cr, outer, 0.25);
    jaggedFlame(cr, cx, base - h * 0.04, w * 0.68, h * 0.72, -lick * 0.7, seed + 1, 4);
    fillFlat(cr, rgb("#ffb03a"), 0.15);
    jaggedFlame(cr, cx, base - h * 0.06, w * 0.38, h * 0.42, lick * 0.5, seed + 2, 3);
    fillFlat(cr, rgb("#ffef8a"), 0.2);
}

void drawFlame(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.1);
    const double W = r.width, H = r.height;
    const int frame = r.integer("frame", 1);
    // Frame 2 burns upright; frames 1 and 3 lean left and right by 6 percent of the width.
    const double lick = (frame - 2) * W * 0.06;
    // The centre sits half a width above the bottom and the radius is one pixel less, so the glow
    // stops one pixel inside the left, right and bottom edges.
    glow(cr, W / 2, H - W * 0.5, W / 2 - 1, withAlpha(rgb("#ff8a3a"), 0.55));
    layeredFlame(cr, W / 2, H - 1.5, W * 0.86, H * 0.9, lick, nameSeed("flame") + frame,
                 r.color("color", "#ff6a2a"));
    for (int i = 0; i < 3; ++i) {
        // The step of 7 per frame is larger than the three embers, so no ember of one frame shares
        // its seed with one of another, and the sparks jump about between frames.
        Scatter s(nameSeed("ember") + frame * 7 + i);
        sparkle(cr, s.range(W * 0.2, W * 0.8), s.range(H * 0.1, H * 0.35), W * 0.05,
                {1, 0.95, 0.6, 0.9});
    }
}

void drawSun(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.2);
    const double W = r.width, H = r.height, s = std::min(W, H);
    const int frame = r.integer("frame", 1);
    glow(cr, W / 2, H / 2, s / 2, withAlpha(rgb("#ffb03a"), 0.8));
    // Twelve points stand 30 degrees apart, so turning by 15 in frame 2 puts the rays exactly in
    // the gaps of frame 1. Two frames are enough to make the sun seem to spin.
    starPath(cr, W / 2, H / 2, s * 0.46, s * 0.3, 12, frame == 2 ? kPi / 12 : 0);
    fillShape(cr, rgb("#ff9a2a"), 0.3);
    ellipsePath(cr, W / 2, H / 2, s * 0.26, s * 0.26);
    fillShape(cr, rgb("#ffe14d"), 0.4);
}

// The body is one closed path: up the long back to the crest, over the lip, back under the curl
// and down the front. The foam is scattered over the upper part afterwards, and the streaks along
// the back are painted last.
void drawWave(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.5);
    const double W = r.width, H = r.height;
    const int frame = r.integer("frame", 1);
    // The crest shifts by -8, 0 or 8 pixels in frames 1 to 3. Only points near the top use it, so
    // the foot stays anchored at both bottom corners while the wave rocks.
    const double crest = (frame - 2) * 8;
    cairo_move_to(cr, 0, H);
    cairo_curve_to(cr, W * 0.2, H * 0.6, W * 0.45, H * 0.15, W * 0.72 + crest, H * 0.08);
    cairo_curve_to(cr, W * 0.95 + crest, H * 0.05, W, H * 0.3, W * 0.88, H * 0.42);
    cairo_curve_to(cr, W * 0.82, H * 0.28, W * 0.72, H * 0.3, W * 0.7, H * 0.5);
    cairo_curve_to(cr, W * 0.7, H * 0.75, W * 0.85, H * 0.85, W, H);
    cairo_close_path(cr);
    fillShape(cr, rgb("#5fc0f0"), 0.35);
    Scatter s(nameSeed("wave") + frame);
    for (int i = 0; i < 14; ++i) {
        const double x = s.range(W * 0.3, W * 0.95), y = s.range(H * 0.05, H * 0.4);
        ellipsePath(cr, x, y, s.range(2, 5), s.range(2, 4));
        setColor(cr, {1, 1, 1, 0.9});
        cairo_fill(cr);
    }
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, W * (0.15 + i * 0.15), H * (0.9 - i * 0.12));
        cairo_curve_to(cr, W * (0.3 + i * 0.15), H * (0.7 - i * 0.12), W * (0.4 + i * 0.12),
                       H * (0.6 - i * 0.12), W * (0.5 + i * 0.1), H * (0.55 - i * 0.12));
        setColor(cr, withAlpha(rgb("#e8f8ff"), 0.8));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

void drawDrop(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.1);
    const double W = r.width, H = r.height;
    cairo_move_to(cr, W / 2, 1);
    cairo_curve_to(cr, W * 0.6, H * 0.3, W - 2, H * 0.5, W - 2, H * 0.68);
    cairo_curve_to(cr, W - 2, H * 0.9, W * 0.75, H - 1, W / 2, H - 1);
    cairo_curve_to(cr, W * 0.25, H - 1, 2, H * 0.9, 2, H * 0.68);
    cairo_curve_to(cr, 2, H * 0.5, W * 0.4, H * 0.3, W / 2, 1);
    cairo_close_path(cr);
    fillShape(cr, rgb("#4fb8f0"), 0.4);
    ellipsePath(cr, W * 0.38, H * 0.62, W * 0.1, H * 0.12);
    setColor(cr, {1, 1, 1, 0.9});
    cairo_fill(cr);
}

// A stack of seven flat rings forms the funnel, from 80 percent of the width at the top to 28
// percent at the bottom. They are painted downwards, so each overlaps the one above it.
void drawWind(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.2);
    const double W = r.width, H = r.height;
    const int frame = r.integer("frame", 1);
    for (int i = 0; i < 7; ++i) {
        const double t = i / 6.0;
        const double y = H * (0.1 + 0.82 * t);
        const double w = W * (0.8 - 0.52 * t);
        // The angle grows down the stack, which bends the funnel into an S, and the frame shifts
        // that bend so the column writhes.
        const double sway = std::sin(t * 5 + frame * 2.1) * W * 0.05;
        ellipsePath(cr, W / 2 + sway, y, w / 2, H * 0.05);
        setColor(cr, kInk);
        cairo_set_line_width(cr, 3.6);
        cairo_stroke(cr);
        // The ellipse is built again because cairo_stroke cleared it. Ink 3.6 wide under colour
        // 2.2 wide leaves a 0.7 outline on both sides of the ring.
        ellipsePath(cr, W / 2 + sway, y, w / 2, H * 0.05);
        setColor(cr, i % 2 ? rgb("#e8f8ff") : rgb("#a8e0d0"));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
    Scatter s(nameSeed("wind") + frame);
    for (int i = 0; i < 5; ++i) {
        // Leaves keep 8 pixels from the edges, more than the 4 of their half length, so they fit
        // at whatever angle they get.
        const double x = s.range(8, W - 8), y = s.range(8, H - 8);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, s.range(0, kPi));
        ellipsePath(cr, 0, 0, 4, 2);
        fillShape(cr, rgb("#8fcf6a"), 0.0);
        cairo_restore(cr);
    }
}

void drawMoon(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.4);
    const double W = r.width, H = r.height, s = std::min(W, H);
    // phase 1..9: a crescent growing to the full moon (5) and waning again
    const int phase = std::clamp(r.integer("phase", 5), 1, 9);
    const double cx = W / 2, cy = H / 2, rr = s * 0.4;
    glow(cr, cx, cy, s / 2, withAlpha(rgb("#c8b8ff"), 0.6));
    ellipsePath(cr, cx, cy, rr, rr);
    fillShape(cr, rgb("#f8f0c8"), 0.2);
    if (phase != 5) {
        // the shadow disc slides off as the moon fills: a thin crescent at 1
        // and 9, nearly full at 4 and 6, waxing from the left
        const double side = phase < 5 ? -1.0 : 1.0;
        // The shadow is a disc of the moon's own size, moved sideways. Phase 1 gives -0.3 rr,
        // which leaves a thin lit crescent on the right; phase 4 gives -1.8 rr, which darkens just
        // a sliver on the left. Phases 6 to 9 mirror 4 to 1.
        const double cut = side * 2.0 * rr * (1.0 - (std::abs(5 - phase) - 0.6) / 4.0);
        cairo_save(cr);
        ellipsePath(cr, cx, cy, rr - 0.5, rr - 0.5);
        cairo_clip(cr);
        ellipsePath(cr, cx + cut, cy, rr, rr);
        setColor(cr, withAlpha(rgb("#4a3a7a"), 0.92));
        cairo_fill(cr);
        cairo_restore(cr);
        // The outline is inked once more, because the shadow reaches over the inner half of the
        // line that fillShape drew.
        ellipsePath(cr, cx, cy, rr, rr);
        strokeInk(cr);
    } else {
        for (int i = 0; i < 3; ++i) {
            ellipsePath(cr, cx - rr * 0.3 + i * rr * 0.3, cy - rr * 0.2 + (i % 2) * rr * 0.4,
                        rr * 0.12, rr * 0.1);
            setColor(cr, withAlpha(rgb("#d8c890"), 0.8));
            cairo_fill(cr);
        }
    }
}

void drawSword(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.2);
    const double W = r.width, H = r.height;
    const int n = r.integer("number", 1);
    static const char* gems[] = {"#ff5a4a", "#ffd84a", "#5fd0a0", "#4fc3f7", "#b07af0",
                                 "#ff8bd0", "#ff9a2a", "#7ed957", "#ffffff"};
    // Numbers count from 1 while the array counts from 0. Past 9 the colours repeat: 10 gets the
    // first gem again.
    const Color gem = rgb(gems[(n - 1) % 9]);
    // The glow takes a lighter tint of the gem, so swords that differ only by number can be told
    // apart at a distance too.
    glow(cr, W / 2, H * 0.55, W / 2 - 1, withAlpha(lighter(gem, 0.4), 0.45));
    // blade pointing down
    cairo_move_to(cr, W / 2 - W * 0.16, H * 0.28);
    cairo_line_to(cr, W / 2 + W * 0.16, H * 0.28);
    cairo_line_to(cr, W / 2 + W * 0.14, H * 0.88);
    cairo_line_to(cr, W / 2, H - 1);
    cairo_line_to(cr, W / 2 - W * 0.14, H * 0.88);
    cairo_close_path(cr);
    fillShape(cr, rgb("#e8eef8"), 0.4);
    cairo_move_to(cr, W / 2, H * 0.3);
    cairo_line_to(cr, W / 2, H * 0.9);
    setColor(cr, withAlpha(rgb("#a8b4c8"), 0.9));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The guard covers the blade's flat top at 0.28 H, as it spans 0.24 H to 0.29 H. The grip then
    // overlaps the guard by a pixel and the pommel hides the top of the grip, so no gaps show
    // between the parts.
    roundRect(cr, 2.5, H * 0.24, W - 5, H * 0.05, 2);
    fillShape(cr, rgb("#ffc83a"), 0.3);
    roundRect(cr, W / 2 - 3, 8, 6, H * 0.24 - 7, 3);
    fillShape(cr, rgb("#8a5a3a"), 0.1);
    ellipsePath(cr, W / 2, 7, 4.2, 4.2);
    fillShape(cr, gem, 0.4);
}

// Works on a fixed sheet of 120 by 200 units with x = 60 as the axis. Legs come first, then the
// torso over their tops, the arms over the torso, and the head last.
void drawGiantDesign(cairo_t* cr, const PictureRecipe& r) {
    // a stone guardian of the player's side, stamping (frames 1..3)
    const int f = r.integer("frame", 1);
    const double lift = f == 1 ? 0 : f == 2 ? -8 : 4;
    const Color stone = rgb("#c9b48a");
    // The min keeps the standing foot on the ground line at 195, so one foot rises at a time. In
    // frame 2 lift is -8 and the left foot goes to 187; in frame 3 it is 4 and the right foot goes
    // to 191.
    limb(cr, 45, 140, 40, 195 + std::min(0.0, lift), 22, darker(stone, 0.15));
    limb(cr, 75, 140, 80, 195 + std::min(0.0, -lift), 22, darker(stone, 0.15));
    roundRect(cr, 20, 70, 80, 80, 20);
    fillShape(cr, stone, 0.25);
    // cracks and moss on the stone
    cairo_move_to(cr, 30, 95);
    cairo_line_to(cr, 36, 104);
    cairo_line_to(cr, 33, 114);
    cairo_move_to(cr, 88, 128);
    cairo_line_to(cr, 82, 136);
    strokeInk(cr, lineWidth() * 0.7);
    roundRect(cr, 45, 90, 30, 30, 8);
    fillShape(cr, rgb("#ffd84a"), 0.4);
    glow(cr, 60, 105, 26, withAlpha(rgb("#fff3a0"), 0.6));
    for (int side = -1; side <= 1; side += 2) {
        // Each hand moves with the foot of its own side. In frame 2 the left hand rises to 122 and
        // the right drops to 138, which gives the stamp its sway.
        const double handX = 60 + side * 52, handY = 130 - side * lift;
        limb(cr, 60 + side * 35, 85, handX, handY, 18, stone);
        ellipsePath(cr, handX, handY + 4, 12, 11);
        fillShape(cr, darker(stone, 0.06), 0.25);
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(cr, handX - 7 + k * 5, handY + 9);
            cairo_line_to(cr, handX - 6 + k * 5, handY + 13);
        }
        strokeInk(cr, lineWidth() * 0.7);
    }
    ellipsePath(cr, 60, 50, 28, 26);
    fillShape(cr, stone, 0.3);
    for (int i = 0; i < 2; ++i) {
        ellipsePath(cr, 48 + i * 24, 50, 6, 5);
        setColor(cr, rgb("#4fc3f7"));
        cairo_fill(cr);
        glow(cr, 48 + i * 24, 50, 10, withAlpha(rgb("#bfeaff"), 0.8));
    }
    cairo_move_to(cr, 40, 30);
    cairo_line_to(cr, 60, 18);
    cairo_line_to(cr, 80, 30);
    strokeInk(cr, 3);
}

void drawGiant(cairo_t* cr, const PictureRecipe& r) {
    // The 120 by 200 must agree with the coordinates written into drawGiantDesign, and the frame
    // list with the poses it tells apart. Changing the design's extent or adding a pose means
    // changing this call too.
    drawFitted(cr, r, 120, 200, frameVariants({1, 2, 3}), drawGiantDesign, 2.0);
}

// A claw of three hooked white talons at (x, y), pointing along angle.
void claws(cairo_t* cr, double x, double y, double angle, double size) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, i * size * 0.55, 0);
        cairo_curve_to(cr, i * size * 0.6, size * 0.6, i * size * 0.5 + size * 0.2, size * 0.9,
                       i * size * 0.45 + size * 0.05, size * 1.15);
        cairo_curve_to(cr, i * size * 0.4, size * 0.8, i * size * 0.3, size * 0.5,
                       i * size * 0.55 - size * 0.25, 0);
        cairo_close_path(cr);
        fillShape(cr, rgb("#fbf6e8"), 0.0);
    }
    cairo_restore(cr);
}

// A tapering limb or neck: a filled band along a curve, from width w0 to w1.
void taperedCurve(cairo_t* cr, const double (&p)[4][2], double w0, double w1, Color c) {
    const int steps = 16;
    double left[steps + 1][2], right[steps + 1][2];
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1 - t;
        const double x = u * u * u * p[0][0] + 3 * u * u * t * p[1][0] + 3 * u * t * t * p[2][0] +
                         t * t * t * p[3][0];
        const double y = u * u * u * p[0][1] + 3 * u * u * t * p[1][1] + 3 * u * t * t * p[2][1] +
                         t * t * t * p[3][1];
        const double dx = 3 * u * u * (p[1][0] - p[0][0]) + 6 * u * t * (p[2][0] - p[1][0]) +
                          3 * t * t * (p[3][0] - p[2][0]);
        const double dy = 3 * u * u * (p[1][1] - p[0][1]) + 6 * u * t * (p[2][1] - p[1][1]) +
                          3 * t * t * (p[3][1] - p[2][1]);
        // The lower bound avoids dividing by zero where the curve has no direction, for instance
        // at an end whose two control points coincide. The offset is then zero and the band
        // pinches to a point there.
        const double len = std::max(1e-6, std::hypot(dx, dy));
        // Half the width, changing evenly along the curve: the tail goes from 16 to 5, so halfway
        // it is 10.5 wide and reaches 5.25 to either side.
        const double half = (w0 + (w1 - w0) * t) / 2;
        left[i][0] = x - dy / len * half;
        left[i][1] = y + dx / len * half;
        right[i][0] = x + dy / len * half;
        right[i][1] = y - dx / len * half;
    }
    cairo_move_to(cr, left[0][0], left[0][1]);
    for (int i = 1; i <= steps; ++i) {
        cairo_line_to(cr, left[i][0], left[i][1]);
    }
    for (int i = steps; i >= 0; --i) {
        cairo_line_to(cr, right[i][0], right[i][1]);
    }
    cairo_close_path(cr);
    fillShape(cr, c, 0.2);
}

// One function serves both wings: x values are distances from the axis at 160, multiplied by side
// (-1 left, 1 right). The shoulder and the inner root lie inside the body ellipse, so the body has
// to be painted after the wings to hide where they join.
void dragonWing(cairo_t* cr, double side, double flap, Color membrane, Color bone) {
    // shoulder (160 + side * 28, 78); four finger bones fan out to the tips
    const double sx = 160 + side * 28, sy = 78;
    // The flap moves the outermost finger in full and the others less and less, so the wing bends
    // instead of shifting as a whole. Between flap -6 and 22 the first tip goes from y 10 to 38,
    // the last only from 94.5 to 101.5.
    const double tips[4][2] = {
        {150, 16 + flap}, {128, 34 + flap * 0.8}, {100, 64 + flap * 0.5}, {70, 96 + flap * 0.25}};
    const double wristX = 160 + side * 92, wristY = 34 + flap * 0.9;
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, wristX, wristY);
    cairo_line_to(cr, 160 + side * tips[0][0], tips[0][1]);
    for (int i = 1; i < 4; ++i) {
        // the membrane scallops in between the fingers
        const double px = 160 + side * tips[i - 1][0], py = tips[i - 1][1];
        const double qx = 160 + side * tips[i][0], qy = tips[i][1];
        // The control points are pulled 6 units towards the body, which makes the edge between two
        // fingertips curve inwards like stretched skin.
        const double mx = (px + qx) / 2 - side * 6, my = (py + qy) / 2 + 2;
        cairo_curve_to(cr, mx, my - 2, mx, my + 4, qx, qy);
    }
    cairo_curve_to(cr, 160 + side * 58, 104, 160 + side * 40, 100, sx - side * 2, sy + 24);
    cairo_close_path(cr);
    fillShape(cr, membrane, 0.25);
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, wristX, wristY);
        cairo_line_to(cr, 160 + side * tips[i][0], tips[i][1]);
    }
    setColor(cr, kInk);
    cairo_set_line_width(cr, 3.6);
    // The path is preserved so the same four bones can be stroked again, narrower, in their own
    // colour; 3.6 under 2.0 leaves a 0.8 outline. The thick arm drawn next covers the spot where
    // they all meet.
    cairo_stroke_preserve(cr);
    setColor(cr, bone);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    limb(cr, sx, sy, wristX, wristY, 6, bone);
    // the thumb claw at the wrist
    cairo_move_to(cr, wristX - side * 1, wristY - 3);
    cairo_line_to(cr, wristX + side * 4, wristY - 10);
    cairo_line_to(cr, wristX + side * 4, wristY + 1);
    cairo_close_path(cr);
    fillShape(cr, rgb("#fbf6e8"), 0.0);
}

// Uses a sheet of 320 by 200 units with the axis at x = 160. The order of painting is what joins
// the parts: wings, tail and hind legs run in under the body, and the neck's lower end, the horns
// and the frills under the head. Moving a block up or down would expose those ends.
void drawDragonDesign(cairo_t* cr, const PictureRecipe& r) {
    // The friendly golden dragon comes down over the field and breathes on it:
    // wings spread (up in frame 1, down in 2), tail curling aside, and its
    // head at the bottom of the picture on a long neck, where the fire starts.
    const int f = r.integer("frame", 1);
    const double flap = f == 1 ? -6 : 22;
    const Color body = rgb("#e8a83a"), belly = rgb("#f8dc8a");
    const Color membrane = rgb("#d0603e"), bone = rgb("#a8482a");
    for (int side = -1; side <= 1; side += 2) {
        dragonWing(cr, side, flap, membrane, bone);
    }
    // the tail, curling out to the right and up, with a spade at its tip
    const double tail[4][2] = {{178, 112}, {232, 150}, {262, 140}, {262, 108}};
    taperedCurve(cr, tail, 16, 5, body);
    cairo_move_to(cr, 262, 96);
    cairo_line_to(cr, 272, 112);
    cairo_line_to(cr, 262, 108);
    cairo_line_to(cr, 252, 112);
    cairo_close_path(cr);
    fillShape(cr, membrane, 0.2);
    // hind legs with their claws
    for (int side = -1; side <= 1; side += 2) {
        ellipsePath(cr, 160 + side * 24, 118, 12, 15);
        fillShape(cr, darker(body, 0.08), 0.2);
        claws(cr, 160 + side * 27, 130, side * -0.2, 4.5);
    }
    // the body and its belly plates
    ellipsePath(cr, 160, 92, 34, 36);
    fillShape(cr, body, 0.25);
    cairo_save(cr);
    ellipsePath(cr, 160, 96, 20, 30);
    // The ellipse is both clip and shape: preserving it lets the belly be filled with the same
    // path. The plate lines run from 138 to 182, past the belly's 140 to 180, and the clip trims
    // them to its curve.
    cairo_clip_preserve(cr);
    fillFlat(cr, belly, 0.1);
    for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, 138, 74 + i * 9);
        cairo_line_to(cr, 182, 74 + i * 9);
    }
    setColor(cr, withAlpha(darker(belly, 0.3), 0.7));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_restore(cr);
    // the forelegs reach down beside the neck, claws open
    for (const double side : {-1.0, 1.0}) {
        const double arm[4][2] = {{160 + side * 24, 88},
                                  {160 + side * 42, 104},
                                  {160 + side * 42, 122},
                                  {160 + side * 34, 136}};
        taperedCurve(cr, arm, 11, 8, body);
        claws(cr, 160 + side * 34, 136, side * 0.25, 5);
    }
    // the neck bends down to the head, spikes along its back
    const double sway = f == 1 ? -4 : 4;
    // The two inner control points move in opposite directions, which gives the neck a slight S
    // that flips between the frames, while its ends at the body and the head stay where they are.
    const double neck[4][2] = {{160, 96}, {160 + sway, 128}, {160 - sway, 146}, {160, 162}};
    for (int i = 0; i < 4; ++i) {
        const double y = 112 + i * 12;
        cairo_move_to(cr, 160 - 5, y);
        cairo_line_to(cr, 160, y - 9);
        cairo_line_to(cr, 160 + 5, y);
        cairo_close_path(cr);
        fillShape(cr, membrane, 0.0);
    }
    taperedCurve(cr, neck, 22, 16, body);
    for (int i = 0; i < 4; ++i) {
        ellipsePath(cr, 160 + sway * (i % 2 ? -0.3 : 0.3), 118 + i * 11, 6, 2.4);
        setColor(cr, withAlpha(belly, 0.9));
        cairo_fill(cr);
    }
    // the head, seen from above its brow: horns swept back, bright eyes,
    // the open jaw at the bottom
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 160 + side * 9, 160);
        cairo_curve_to(cr, 160 + side * 18, 150, 160 + side * 26, 146, 160 + side * 34, 140);
        cairo_curve_to(cr, 160 + side * 26, 152, 160 + side * 20, 158, 160 + side * 13, 166);
        cairo_close_path(cr);
        fillShape(cr, rgb("#fdf6e4"), 0.0);
        // the frill behind the cheek
        cairo_move_to(cr, 160 + side * 14, 168);
        cairo_line_to(cr, 160 + side * 27, 164);
        cairo_line_to(cr, 160 + side * 18, 176);
        cairo_close_path(cr);
        fillShape(cr, membrane, 0.1);
    }
    cairo_move_to(cr, 160, 156);
    cairo_curve_to(cr, 181, 156, 184, 174, 172, 186);
    cairo_line_to(cr, 148, 186);
    cairo_curve_to(cr, 136, 174, 139, 156, 160, 156);
    cairo_close_path(cr);
    fillShape(cr, body, 0.3);
    for (int side = -1; side <= 1; side += 2) {
        brightEye(cr, 160 + side * 9, 166, 3.4, rgb("#7fe0ff"));
        ellipsePath(cr, 160 + side * 4, 182, 1.4, 1.0);
        setColor(cr, kInk);
        cairo_fill(cr);
    }
    // the open mouth, teeth and the first lick of fire
    cairo_move_to(cr, 150, 186);
    cairo_curve_to(cr, 152, 196, 168, 196, 170, 186);
    cairo_close_path(cr);
    fillShape(cr, rgb("#7a1f2a"), 0.0);
    // The four teeth are gathered in one path and filled together, without ink, since outlines
    // would fill up triangles only four units wide.
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 152 + i * 5, 186);
        cairo_line_to(cr, 154 + i * 5, 190);
        cairo_line_to(cr, 156 + i * 5, 186);
        cairo_close_path(cr);
    }
    setColor(cr, rgb("#fbf6e8"));
    cairo_fill(cr);
    // The flame's base is at 199, the last unit of the sheet, and its tips reach up into the
    // mouth. The lean and the seed change with the frame, so it flickers.
    jaggedFlame(cr, 160, 199, 14, 9, f == 1 ? 1.5 : -1.5, nameSeed("lick") + f, 3);
    fillShape(cr, rgb("#ffb03a"), 0.3);
}

void drawDragon(cairo_t* cr, const PictureRecipe& r) {
    // The sheet size has to match the coordinates in drawDragonDesign, and the frame list the two
    // wing positions it knows.
    drawFitted(cr, r, 320, 200, frameVariants({1, 2}), drawDragonDesign, 1.6, 2.0);
}

// The cone of the dragon's breath, from a rounded mouth end at (cx, top)
// widening to half-width spread at y bottom, its edges rippling (phase sways
// them per frame).
void breathCone(cairo_t* cr, double cx, double top, double bottom, double mouth, double spread,
                double phase) {
    const int steps = 14;
    // The exponent above 1 holds the jet narrow near the mouth and lets it flare later: halfway
    // down it has made about 41 percent of its widening, not 50.
    const auto halfAt = [&](double t) { return mouth + (spread - mouth) * std::pow(t, 1.3); };
    // The ripple grows from nothing at the mouth to 6 pixels at the bottom, so the edges meet the
    // arc without a step. The two sides are 2 radians out of phase, so the jet swells and narrows
    // instead of only swaying.
    const auto wobble = [&](double t, double side) {
        return std::sin(t * 9 + phase + side) * 6 * t;
    };
    cairo_move_to(cr, cx - mouth, top + mouth);
    cairo_arc(cr, cx, top + mouth, mouth, kPi, 2 * kPi);
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        cairo_line_to(cr, cx + halfAt(t) + wobble(t, 1), top + mouth + (bottom - top - mouth) * t);
    }
    // Stops at 1, not 0, because the path began at the left end of the arc and closing it draws
    // that last piece.
    for (int i = steps; i >= 1; --i) {
        const double t = static_cast<double>(i) / steps;
        cairo_line_to(cr, cx - halfAt(t) + wobble(t, -1), top + mouth + (bottom - top - mouth) * t);
    }
    cairo_close_path(cr);
}

// The dragon's fire: a cone from the mouth near the top, pouring down and
// spreading into a wall of flame tongues on the ground. The solid form is the
// ground fire alone, the part that burns the lanes.
void drawBreath(cairo_t* cr, const PictureRecipe& r) {
    const double W = r.width, H = r.height;
    setLineWidth(1.4);
    const int f = r.integer("frame", 1);
    const bool ground = r.integer("solid", 0) != 0;
    const unsigned seed = nameSeed("breath") + f * 31 + (ground ? 7 : 0);
    const double lick = (f == 1 ? -1 : 1) * 4.0;
    const double phase = f * 1.7;
    // the ground fire: a row of tongues across the width, tallest in the middle
    struct Tongue {
        double x, w, h;
    };
    std::vector<Tongue> tongues;
    const double groundH = ground ? H - 6 : H * 0.4;
    const int columns = 8;
    // Eight columns share the width less 4 pixels at either side. Tongues are 1.35 columns wide,
    // so neighbours overlap and close up into a wall.
    const double cell = (W - 8) / columns;
    for (int i = 0; i < columns; ++i) {
        Scatter sc(seed + 100 + i);
        // Here the value is high in the middle: 0.94 for the two central tongues and 0.56 for the
        // outer ones. Before the random cut that makes heights of 0.975 and 0.825 of groundH.
        const double middle = 1.0 - std::abs(i - (columns - 1) / 2.0) / columns;
        tongues.push_back({4 + cell * (i + 0.5), cell * 1.35,
                           groundH * (0.6 + 0.4 * middle) * sc.range(0.85, 1.0)});
    }
    const auto outlinePieces = [&](double scale, bool outline, Color c) {
        if (!ground) {
            // Smaller scales narrow the cone and start it lower, which leaves the outer colour
            // showing around the mouth: at 0.45 the top moves from 5 to 16. The bottom lies 2
            // pixels below the canvas, so its closing edge and ink are cut off and the fire seems
            // to stand on the ground.
            breathCone(cr, W / 2, 5 + (1 - scale) * 20, H + 2, 9 * scale, W * 0.3 * scale, phase);
            if (outline) {
                // Half of a stroke falls inside its shape, where the fill goes later. Doubling the
                // width leaves a full line width, 1.4, on the outside.
                strokeInk(cr, 2 * lineWidth());
            } else {
                fillFlat(cr, c, 0.1);
            }
        }
        for (size_t i = 0; i < tongues.size(); ++i) {
            const Tongue& t = tongues[i];
            // the outer tongues keep clear of the picture's sides
            const double w = std::min({t.w * scale, 2 * (t.x - 4), 2 * (W - 4 - t.x)});
            jaggedFlame(cr, t.x, H + 2, w, t.h * scale, lick * scale,
                        seed + i * 3 + (outline ? 0 : 1));
            if (outline) {
                strokeInk(cr, 2 * lineWidth());
            } else {
                fillFlat(cr, c, 0.12);
            }
        }
    };
    // every piece outlined first, then all filled: only the outer outline shows
    outlinePieces(1.0, true, kInk);
    outlinePieces(1.0, false, rgb("#f0582a"));
    outlinePieces(0.72, false, rgb("#ffa23a"));
    outlinePieces(0.45, false, rgb("#ffe66a"));
    Scatter s(nameSeed(r.name));
    for (int i = 0; i < 14; ++i) {
        sparkle(cr, s.range(W * 0.1, W * 0.9), s.range(H * 0.35, H * 0.9), s.range(2.5, 5),
                {1, 1, 0.88, 0.9});
    }
}

// A faceted ice crystal: a six-sided prism seen from the side, its three
// visible faces lit, mid and shaded, with a pyramid tip.
void crystal(cairo_t* cr, double cx, double base, double w, double h, double angle, Color c) {
    cairo_save(cr);
    cairo_translate(cr, cx, base);
    cairo_rotate(cr, angle);
    const double tip = w * 0.9;
    const double xs[4] = {-w / 2, -w / 6, w / 6, w / 2};
    const Color faces[3] = {lighter(c, 0.55), lighter(c, 0.15), darker(c, 0.18)};
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, xs[i], 0);
        // The inner edges end higher than the outer ones, which makes the prism look round towards
        // the viewer. With w = 30 and h = 60 the tip is 27 high: the outer shoulders lie at -33,
        // the inner ones at about -43.
        cairo_line_to(cr, xs[i], -h + tip * (i == 0 ? 1.0 : 0.62));
        cairo_line_to(cr, 0, -h);
        cairo_line_to(cr, xs[i + 1], -h + tip * (i == 2 ? 1.0 : 0.62));
        cairo_line_to(cr, xs[i + 1], 0);
        cairo_close_path(cr);
        setColor(cr, withAlpha(faces[i], 0.92));
        cairo_fill(cr);
    }
    // the silhouette, the facet edges and a glint
    cairo_move_to(cr, -w / 2, 0);
    cairo_line_to(cr, -w / 2, -h + tip);
    cairo_line_to(cr, 0, -h);
    cairo_line_to(cr, w / 2, -h + tip);
    cairo_line_to(cr, w / 2, 0);
    strokeInk(cr);
    for (int i = 1; i < 3; ++i) {
        cairo_move_to(cr, xs[i], -2);
        cairo_line_to(cr, xs[i], -h + tip * 0.62);
        cairo_line_to(cr, 0, -h);
    }
    setColor(cr, withAlpha(darker(c, 0.45), 0.6));
    cairo_set_line_width(cr, lineWidth() * 0.7);
    cairo_stroke(cr);
    cairo_move_to(cr, -w * 0.36, -h * 0.15);
    cairo_line_to(cr, -w * 0.36, -h + tip * 1.05);
    setColor(cr, withAlpha(rgb("#ffffff"), 0.85));
    cairo_set_line_width(cr, w * 0.07);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The ice pillar that sweeps the lanes: a cluster of crystals with frost
// sparkles and a cold glow that fades inside the canvas.
void drawIce(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.2);
    const double W = r.width, H = r.height;
    const Color c = r.color("color", "#bfe4ff");
    for (int i = 0; i < 3; ++i) {
        // Three round glows are stacked at 35, 60 and 85 percent of the height, because a single
        // circle no wider than the canvas could not light a tall pillar.
        glow(cr, W / 2, H * (0.35 + i * 0.25), W / 2 - 1, withAlpha(lighter(c, 0.4), 0.45));
    }
    crystal(cr, W * 0.36, H, W * 0.24, H * 0.5, -0.12, darker(c, 0.05));
    crystal(cr, W * 0.68, H, W * 0.24, H * 0.4, 0.13, darker(c, 0.08));
    crystal(cr, W * 0.5, H, W * 0.42, H - 6, 0.0, c);
    crystal(cr, W * 0.4, H, W * 0.18, H * 0.28, -0.08, lighter(c, 0.1));
    Scatter s(nameSeed(r.name));
    for (int i = 0; i < 8; ++i) {
        sparkle(cr, s.range(W * 0.2, W * 0.8), s.range(H * 0.1, H * 0.9), s.range(2, 4),
                {1, 1, 1, 0.95});
    }
}

void drawBlackhole(cairo_t* cr, const PictureRecipe& r) {
    const double W = r.width, H = r.height;
    setLineWidth(1.5);
    const int f = r.integer("frame", 1);
    glow(cr, W / 2, H / 2, std::min(W, H) / 2, withAlpha(rgb("#b07af0"), 0.7));
    cairo_save(cr);
    cairo_translate(cr, W / 2, H / 2);
    // From here on drawing is done in a square of side W that is squashed to the canvas height, so
    // a turning arm follows an oval. Strokes are squashed as well: on a canvas half as high as
    // wide, a level line comes out half as thick.
    cairo_scale(cr, 1.0, H / W);
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        // The four arms are a quarter turn apart and frame 2 adds an eighth, which places them in
        // the gaps of frame 1. The save inside the loop stops the turns from adding up.
        cairo_rotate(cr, i * kPi / 2 + (f == 2 ? kPi / 4 : 0));
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, W * 0.2, -W * 0.05, W * 0.35, W * 0.1, W * 0.42, W * 0.02);
        setColor(cr, kInk);
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, W * 0.2, -W * 0.05, W * 0.35, W * 0.1, W * 0.42, W * 0.02);
        setColor(cr, i % 2 ? rgb("#c58bff") : rgb("#7a4ad0"));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    // The core is drawn after the restore, in canvas units, and covers the point where the arms
    // start.
    ellipsePath(cr, W / 2, H / 2, W * 0.14, H * 0.18);
    fillShape(cr, rgb("#120a20"), 0.0);
    ellipsePath(cr, W / 2, H / 2, W * 0.14, H * 0.18);
    setColor(cr, rgb("#ffe0ff"));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void drawRaindrop(cairo_t* cr, const PictureRecipe& r) {
    const double W = r.width, H = r.height;
    // The color option tints just the glow; the small core stays pale, so the drop still looks hot
    // in the middle whatever the tint.
    glow(cr, W / 2, H / 2, std::min(W, H) / 2, withAlpha(r.color("color", "#ff9a3a"), 0.9));
    ellipsePath(cr, W / 2, H / 2, W * 0.18, H * 0.18);
    setColor(cr, rgb("#fff6c0"));
    cairo_fill(cr);
}

void drawCircle(cairo_t* cr, const PictureRecipe& r) {
    // the magic circle: an ellipse of runes that turns a step per frame
    const double W = r.width, H = r.height;
    const int f = r.integer("frame", 1);
    const Color c = r.color("color", "#ffd84a");
    cairo_save(cr);
    cairo_translate(cr, W / 2, H / 2);
    // The circle is designed flat in a square of side W and squashed to the canvas height, so it
    // seems to lie on the ground. The glow, rings and runes all sit inside this transform and stay
    // in proportion.
    cairo_scale(cr, 1.0, H / W);
    glow(cr, 0, 0, W / 2, withAlpha(c, 0.35));
    for (int ring = 0; ring < 2; ++ring) {
        cairo_arc(cr, 0, 0, W * (ring ? 0.34 : 0.47), 0, 2 * kPi);
        setColor(cr, withAlpha(kInk, 0.5));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_arc(cr, 0, 0, W * (ring ? 0.34 : 0.47), 0, 2 * kPi);
        setColor(cr, c);
        cairo_set_line_width(cr, 2.6);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 12; ++i) {
        // The twelve runes stand 30 degrees apart and move on 10 per frame, so after three frames
        // they cover their old places. Their radius, 0.405 W, is midway between the rings at 0.34
        // and 0.47.
        const double a = i * kPi / 6 + f * kPi / 18;
        starPath(cr, std::cos(a) * W * 0.405, std::sin(a) * W * 0.405, 4.5, 2, 4, a);
        setColor(cr, lighter(c, 0.5));
        cairo_fill(cr);
    }
    starPath(cr, 0, 0, W * 0.3, W * 0.12, 6, f * kPi / 18);
    setColor(cr, withAlpha(c, 0.6));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawHealPad(cairo_t* cr, const PictureRecipe& r) {
    const double W = r.width, H = r.height;
    setLineWidth(1.1);
    glow(cr, W / 2, H / 2, W / 2, withAlpha(rgb("#9fffa0"), 0.55));
    ellipsePath(cr, W / 2, H / 2, W * 0.4, H * 0.32);
    setColor(cr, withAlpha(rgb("#5fd06a"), 0.7));
    // The ellipse is kept after filling so that the white rim can follow the same path.
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(rgb("#ffffff"), 0.9));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    roundRect(cr, W / 2 - 3.5, H / 2 - 9, 7, 18, 2);
    fillShape(cr, rgb("#ffffff"), 0.0);
    roundRect(cr, W / 2 - 9, H / 2 - 3.5, 18, 7, 2);
    fillShape(cr, rgb("#ffffff"), 0.0);
    // The two bars above were outlined one by one, so ink crosses the middle of the plus sign.
    // This cross, smaller by one pixel on each side and without an outline, paints that ink away
    // and leaves only the outer contour.
    roundRect(cr, W / 2 - 2.5, H / 2 - 8, 5, 16, 1.5);
    roundRect(cr, W / 2 - 8, H / 2 - 2.5, 16, 5, 1.5);
    setColor(cr, rgb("#ffffff"));
    cairo_fill(cr);
}

void drawGlow(cairo_t* cr, const PictureRecipe& r) {
    const double W = r.width, H = r.height;
    const Color c = r.color("color", "#fff3a0");
    glow(cr, W / 2, H / 2, std::min(W, H) / 2, withAlpha(c, r.num("alpha", 0.9)));
    const int rays = r.integer("rays", 0);
    if (rays > 0) {
        cairo_save(cr);
        cairo_translate(cr, W / 2, H / 2);
        for (int i = 0; i < rays; ++i) {
            cairo_move_to(cr, 0, 0);
            // The arc adds a line from the centre to its start, which makes a wedge. A wedge fills
            // a quarter of its step: with 8 rays they are 45 degrees apart and 11.25 wide. They
            // are filled as one path, so the translucent colour does not build up at the centre.
            cairo_arc(cr, 0, 0, std::min(W, H) * 0.48, i * 2 * kPi / rays,
                      i * 2 * kPi / rays + kPi / rays * 0.5);
            cairo_close_path(cr);
        }
        setColor(cr, withAlpha(lighter(c, 0.5), 0.35));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void drawPuff(cairo_t* cr, const PictureRecipe& r) {
    const double W = r.width, H = r.height, s = std::min(W, H);
    setLineWidth(1.0);
    const int f = r.integer("frame", 1);
    // The seed leaves out the frame on purpose of motion: both frames get the same six directions,
    // so the lumps fly straight outwards instead of jumping.
    Scatter sc(nameSeed("puff"));
    // From frame 1 to 2 the lumps move out, shrink and grow fainter. Distance plus radius is 0.42
    // s and then 0.48 s, so both stay within the canvas half of 0.5 s.
    const double spread = f == 1 ? 0.22 : 0.34;
    for (int i = 0; i < 6; ++i) {
        const double a = i * kPi / 3 + sc.range(-0.3, 0.3);
        const double rr = s * (f == 1 ? 0.2 : 0.14);
        ellipsePath(cr, W / 2 + std::cos(a) * s * spread, H / 2 + std::sin(a) * s * spread, rr, rr);
        fillShape(cr, withAlpha(rgb("#e8e0f0"), f == 1 ? 0.95 : 0.7), 0.2);
    }
    if (f == 1) {
        starPath(cr, W / 2, H / 2, s * 0.3, s * 0.14, 8);
        fillShape(cr, rgb("#fff3a0"), 0.2);
    }
}

// Fills the current path (a leaf shape drawn about the origin, inside a
// cairo_save) and strokes a darker vein down its middle, from top * s to
// bottom * s; then restores.
void filledWithVein(cairo_t* cr, const Color& c, double s, double top, double bottom, double darken,
                    double alpha) {
    setColor(cr, c);
    cairo_fill(cr);
    cairo_move_to(cr, 0, s * top);
    cairo_line_to(cr, 0, s * bottom);
    setColor(cr, withAlpha(darker(c, darken), alpha));
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Particle textures: white or tinted soft shapes the emitters colour.
void drawParticle(cairo_t* cr, const PictureRecipe& r) {
    const double W = r.width, H = r.height, s = std::min(W, H);
    const std::string shape = r.str("shape", "soft");
    const Color c = r.color("color", "#ffffff");
    if (shape == "soft") {
        glow(cr, W / 2, H / 2, s / 2, c);
    } else if (shape == "petal") {
        cairo_save(cr);
        cairo_translate(cr, W / 2, H / 2);
        cairo_rotate(cr, 0.6);
        cairo_move_to(cr, 0, -s * 0.45);
        cairo_curve_to(cr, s * 0.4, -s * 0.2, s * 0.3, s * 0.35, 0, s * 0.45);
        cairo_curve_to(cr, -s * 0.3, s * 0.35, -s * 0.4, -s * 0.2, 0, -s * 0.45);
        cairo_close_path(cr);
        filledWithVein(cr, c, s, -0.3, 0.35, 0.25, 0.6);
    } else if (shape == "ring") {
        cairo_arc(cr, W / 2, H / 2, s * 0.38, 0, 2 * kPi);
        setColor(cr, c);
        // The stroke reaches 0.06 s to either side of radius 0.38 s, so the ring ends at 0.44 s,
        // inside the canvas. The faint glow over it softens its edges.
        cairo_set_line_width(cr, s * 0.12);
        cairo_stroke(cr);
        glow(cr, W / 2, H / 2, s / 2, withAlpha(c, 0.3));
    } else if (shape == "spark") {
        glow(cr, W / 2, H / 2, s / 2, withAlpha(c, 0.5));
        sparkle(cr, W / 2, H / 2, s * 0.48, c);
    } else if (shape == "feather") {
        cairo_save(cr);
        cairo_translate(cr, W / 2, H / 2);
        cairo_rotate(cr, -0.5);
        ellipsePath(cr, 0, 0, s * 0.18, s * 0.46);
        // The vein runs down to 0.48 s while the feather itself ends at 0.46 s, so a bit of quill
        // sticks out below.
        filledWithVein(cr, c, s, -0.45, 0.48, 0.3, 0.7);
    } else if (shape == "bubble") {
        cairo_arc(cr, W / 2, H / 2, s * 0.4, 0, 2 * kPi);
        setColor(cr, withAlpha(c, 0.35));
        // The disc's path is kept for the rim. A faint inside, a full-strength rim and a small
        // highlight at the upper left make it read as a hollow bubble.
        cairo_fill_preserve(cr);
        setColor(cr, c);
        cairo_set_line_width(cr, s * 0.08);
        cairo_stroke(cr);
        ellipsePath(cr, W * 0.38, H * 0.36, s * 0.1, s * 0.07);
        setColor(cr, c);
        cairo_fill(cr);
    }
}

} // namespace

// Appends to the caller's list and leaves what is already there. The draw functions have internal
// linkage, so these entries are how other code reaches them. An entry holds the kind's name, its
// function and a help text that lists the options the function reads; keep that text in step when
// a function gains or loses an option.
void addEffectKinds(std::vector<PictureKind>& kinds) {
    kinds.push_back({"missile", drawMissile, "the god's missile: color level frame"});
    kinds.push_back({"bullet", drawBullet, "a gun bullet"});
    kinds.push_back({"arrow", drawArrow, "an archer's arrow flying left"});
    kinds.push_back({"ball", drawBall, "thrown things: style(snow|bean) color"});
    kinds.push_back({"bolt", drawBolt, "a thunder bolt: frame"});
    kinds.push_back({"flame", drawFlame, "a flame: color frame"});
    kinds.push_back({"sun", drawSun, "the fire sun: frame"});
    kinds.push_back({"wave", drawWave, "the tidal wave: frame"});
    kinds.push_back({"drop", drawDrop, "a water drop"});
    kinds.push_back({"wind", drawWind, "a whirlwind: frame"});
    kinds.push_back({"moon", drawMoon, "a moon: phase 1-9 (5 full)"});
    kinds.push_back({"sword", drawSword, "a falling sword: number 1-9"});
    kinds.push_back({"giant", drawGiant, "the stone guardian: frame"});
    kinds.push_back({"dragon", drawDragon, "the golden dragon: frame"});
    kinds.push_back({"breath", drawBreath, "dragon fire: frame solid"});
    kinds.push_back({"blackhole", drawBlackhole, "the black hole: frame"});
    kinds.push_back({"ice", drawIce, "the ice pillar: faceted crystals, color"});
    kinds.push_back({"raindrop", drawRaindrop, "a glowing drop for the rain emitter: color"});
    kinds.push_back({"circle", drawCircle, "the magic circle: color frame"});
    kinds.push_back({"healpad", drawHealPad, "the heal item"});
    kinds.push_back({"glow", drawGlow, "a soft glow: color alpha rays"});
    kinds.push_back({"puff", drawPuff, "the destruction puff: frame"});
    kinds.push_back({"particle", drawParticle,
                     "particle texture: shape(soft|petal|ring|spark|feather|bubble) "
                     "color"});
}

} // namespace zx::assetgen
