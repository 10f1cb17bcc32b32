// Projectiles, god-skill objects, glows and particle textures. Player-side
// effects are warm and bright; enemy projectiles (arrows, snowballs, beans)
// keep the enemies' outline so they read as something to shoot down.

#include <algorithm>
#include <cmath>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Pictures.h"

namespace zx::assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

void drawMissile(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.0);
    const double W = r.width, H = r.height, s = std::min(W, H);
    const Color c = r.color("color", "#ffd84a");
    const int frame = r.integer("frame", 1);
    const int level = r.integer("level", 1);
    glow(cr, W / 2, H / 2, s * 0.5, withAlpha(c, 0.6));
    cairo_save(cr);
    cairo_translate(cr, W / 2, H / 2);
    cairo_rotate(cr, frame == 2 ? kPi / 8 : 0);
    const int points = 4 + level / 2;
    starPath(cr, 0, 0, s * 0.42, s * 0.2, points);
    fillShape(cr, c, 0.4);
    cairo_restore(cr);
    ellipsePath(cr, W / 2, H / 2, s * 0.16, s * 0.16);
    setColor(cr, {1, 1, 1, 1});
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        const double a = i * 2 * kPi / 3 + (frame == 2 ? kPi / 3 : 0);
        sparkle(cr, W / 2 + std::cos(a) * s * 0.4, H / 2 + std::sin(a) * s * 0.4, s * 0.1,
                {1, 1, 1, 0.9});
    }
}

void drawBullet(cairo_t* cr, const PictureRecipe& r) {
    const double W = r.width, H = r.height, s = std::min(W, H);
    glow(cr, W / 2, H / 2, s / 2, withAlpha(rgb("#ffb03a"), 0.8));
    ellipsePath(cr, W / 2, H / 2, s * 0.26, s * 0.26);
    setColor(cr, rgb("#fff6c0"));
    cairo_fill(cr);
}

void drawArrow(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(0.7);
    const double W = r.width, H = r.height;
    // flies left, towards the house
    limb(cr, 3, H / 2, W - 3, H / 2, 0.9, rgb("#8a5a2a"));
    cairo_move_to(cr, 0.3, H / 2);
    cairo_line_to(cr, 4.5, 0.5);
    cairo_line_to(cr, 4.5, H - 0.5);
    cairo_close_path(cr);
    fillShape(cr, rgb("#c9ccd8"), 0.0);
    cairo_move_to(cr, W - 5, H / 2);
    cairo_line_to(cr, W - 0.5, 0.3);
    cairo_line_to(cr, W - 2, H / 2);
    cairo_line_to(cr, W - 0.5, H - 0.3);
    cairo_close_path(cr);
    fillShape(cr, rgb("#b04a6a"), 0.0);
}

void drawBall(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(0.9);
    const double W = r.width, H = r.height, s = std::min(W, H);
    const std::string style = r.str("style", "snow");
    if (style == "snow") {
        ellipsePath(cr, W / 2, H / 2, s / 2 - 0.8, s / 2 - 0.8);
        fillShape(cr, rgb("#f2f7ff"), 0.0);
        ellipsePath(cr, W * 0.6, H * 0.62, s * 0.18, s * 0.14);
        setColor(cr, rgb("#c8dcf0"));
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
        brightEye(cr, W * 0.42, H * 0.42, s * 0.07, rgb("#ffe14d"));
    }
}

void drawBolt(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.3);
    const double W = r.width, H = r.height;
    const int frame = r.integer("frame", 1);
    Scatter s(nameSeed("bolt") + frame);
    glow(cr, W / 2, H * 0.12, W * 0.6, withAlpha(rgb("#fff3a0"), 0.7));
    cairo_move_to(cr, W / 2 + 4, 0);
    double x = W / 2 + 4;
    for (int i = 1; i <= 6; ++i) {
        x = W / 2 + s.range(-W * 0.35, W * 0.35);
        cairo_line_to(cr, x + (i % 2 ? 5 : -5), H * i / 6.5);
    }
    cairo_line_to(cr, x, H);
    for (int i = 6; i >= 1; --i) {
        cairo_line_to(cr, W / 2 + (i % 2 ? -2 : 2) + (x - W / 2) * i / 6.0, H * i / 6.5 - 4);
    }
    cairo_close_path(cr);
    fillShape(cr, rgb("#ffe14d"), 0.5);
    ellipsePath(cr, W / 2, H * 0.1, W * 0.36, H * 0.07);
    fillShape(cr, rgb("#fff8d0"), 0.0);
}

void flameShape(cairo_t* cr, double cx, double base, double w, double h, double lick) {
    cairo_move_to(cr, cx, base);
    cairo_curve_to(cr, cx - w * 0.6, base, cx - w * 0.55, base - h * 0.5, cx - w * 0.15 + lick,
                   base - h);
    cairo_curve_to(cr, cx - w * 0.05, base - h * 0.6, cx + w * 0.2, base - h * 0.65,
                   cx + w * 0.3 - lick, base - h * 0.85);
    cairo_curve_to(cr, cx + w * 0.6, base - h * 0.45, cx + w * 0.55, base, cx, base);
    cairo_close_path(cr);
}

void drawFlame(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.2);
    const double W = r.width, H = r.height;
    const int frame = r.integer("frame", 1);
    const double lick = (frame - 2) * W * 0.08;
    glow(cr, W / 2, H * 0.65, W * 0.6, withAlpha(rgb("#ff8a3a"), 0.6));
    flameShape(cr, W / 2, H - 2, W * 0.9, H * 0.92, lick);
    fillShape(cr, r.color("color", "#ff7a2a"), 0.3);
    flameShape(cr, W / 2, H - 4, W * 0.5, H * 0.55, -lick);
    fillFlat(cr, rgb("#ffe14d"));
}

void drawSun(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.2);
    const double W = r.width, H = r.height, s = std::min(W, H);
    const int frame = r.integer("frame", 1);
    glow(cr, W / 2, H / 2, s / 2, withAlpha(rgb("#ffb03a"), 0.8));
    starPath(cr, W / 2, H / 2, s * 0.46, s * 0.3, 12, frame == 2 ? kPi / 12 : 0);
    fillShape(cr, rgb("#ff9a2a"), 0.3);
    ellipsePath(cr, W / 2, H / 2, s * 0.26, s * 0.26);
    fillShape(cr, rgb("#ffe14d"), 0.4);
}

void drawWave(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.5);
    const double W = r.width, H = r.height;
    const int frame = r.integer("frame", 1);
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

void drawWind(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.2);
    const double W = r.width, H = r.height;
    const int frame = r.integer("frame", 1);
    for (int i = 0; i < 7; ++i) {
        const double t = i / 6.0;
        const double y = H * (0.1 + 0.82 * t);
        const double w = W * (0.9 - 0.6 * t);
        const double sway = std::sin(t * 5 + frame * 2.1) * W * 0.08;
        ellipsePath(cr, W / 2 + sway, y, w / 2, H * 0.05);
        setColor(cr, kInk);
        cairo_set_line_width(cr, 3.6);
        cairo_stroke(cr);
        ellipsePath(cr, W / 2 + sway, y, w / 2, H * 0.05);
        setColor(cr, i % 2 ? rgb("#e8f8ff") : rgb("#a8e0d0"));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
    Scatter s(nameSeed("wind") + frame);
    for (int i = 0; i < 5; ++i) {
        const double x = s.range(4, W - 4), y = s.range(4, H - 4);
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
        const double cut = side * 2.0 * rr * (1.0 - (std::abs(5 - phase) - 0.6) / 4.0);
        cairo_save(cr);
        ellipsePath(cr, cx, cy, rr - 0.5, rr - 0.5);
        cairo_clip(cr);
        ellipsePath(cr, cx + cut, cy, rr, rr);
        setColor(cr, withAlpha(rgb("#4a3a7a"), 0.92));
        cairo_fill(cr);
        cairo_restore(cr);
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
    const Color gem = rgb(gems[(n - 1) % 9]);
    glow(cr, W / 2, H * 0.55, W * 0.7, withAlpha(lighter(gem, 0.4), 0.45));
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
    roundRect(cr, 1, H * 0.24, W - 2, H * 0.05, 2);
    fillShape(cr, rgb("#ffc83a"), 0.3);
    roundRect(cr, W / 2 - 3, 4, 6, H * 0.2, 3);
    fillShape(cr, rgb("#8a5a3a"), 0.1);
    ellipsePath(cr, W / 2, 4, 4.5, 4.5);
    fillShape(cr, gem, 0.4);
}

void drawGiant(cairo_t* cr, const PictureRecipe& r) {
    // a stone guardian of the player's side, stamping (frames 1..3)
    const double W = r.width, H = r.height;
    const double s = std::min(W / 120.0, H / 200.0);
    cairo_translate(cr, (W - 120 * s) / 2, H - 200 * s);
    cairo_scale(cr, s, s);
    setLineWidth(2.0);
    const int f = r.integer("frame", 1);
    const double lift = f == 1 ? 0 : f == 2 ? -8 : 4;
    const Color stone = rgb("#c9b48a");
    limb(cr, 45, 140, 40, 195 + std::min(0.0, lift), 22, darker(stone, 0.15));
    limb(cr, 75, 140, 80, 195 + std::min(0.0, -lift), 22, darker(stone, 0.15));
    roundRect(cr, 20, 70, 80, 80, 20);
    fillShape(cr, stone, 0.25);
    roundRect(cr, 45, 90, 30, 30, 8);
    fillShape(cr, rgb("#ffd84a"), 0.4);
    glow(cr, 60, 105, 26, withAlpha(rgb("#fff3a0"), 0.6));
    limb(cr, 25, 85, 8, 130 + lift, 18, stone);
    limb(cr, 95, 85, 112, 130 - lift, 18, stone);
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

void drawDragon(cairo_t* cr, const PictureRecipe& r) {
    // a friendly golden dragon seen from the front, wings up (1) or down (2)
    const double W = r.width, H = r.height;
    setLineWidth(1.8);
    const int f = r.integer("frame", 1);
    const double flap = f == 1 ? -18 : 10;
    const Color body = rgb("#e8a83a");
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, W / 2 + side * 30, H * 0.45);
        cairo_curve_to(cr, W / 2 + side * 80, H * 0.2 + flap, W / 2 + side * 130, H * 0.1 + flap,
                       W / 2 + side * 155, H * 0.2 + flap);
        cairo_line_to(cr, W / 2 + side * 130, H * 0.45 + flap * 0.5);
        cairo_line_to(cr, W / 2 + side * 110, H * 0.4 + flap * 0.5);
        cairo_line_to(cr, W / 2 + side * 85, H * 0.58);
        cairo_line_to(cr, W / 2 + side * 60, H * 0.55);
        cairo_close_path(cr);
        fillShape(cr, rgb("#d0603e"), 0.2);
    }
    ellipsePath(cr, W / 2, H * 0.55, 36, 42);
    fillShape(cr, body, 0.25);
    ellipsePath(cr, W / 2, H * 0.6, 22, 30);
    fillFlat(cr, rgb("#f8dc8a"));
    ellipsePath(cr, W / 2, H * 0.26, 30, 24);
    fillShape(cr, body, 0.3);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, W / 2 + side * 14, H * 0.16);
        cairo_line_to(cr, W / 2 + side * 26, H * 0.02);
        cairo_line_to(cr, W / 2 + side * 24, H * 0.18);
        cairo_close_path(cr);
        fillShape(cr, rgb("#fdf6e4"), 0.0);
        brightEye(cr, W / 2 + side * 12, H * 0.24, 4, rgb("#7fe0ff"));
    }
    ellipsePath(cr, W / 2, H * 0.36, 16, 8);
    fillShape(cr, rgb("#f0c060"), 0.0);
    ellipsePath(cr, W / 2 - 5, H * 0.35, 2, 1.5);
    ellipsePath(cr, W / 2 + 5, H * 0.35, 2, 1.5);
    setColor(cr, kInk);
    cairo_fill(cr);
}

void drawBreath(cairo_t* cr, const PictureRecipe& r) {
    // the fire that pours from the dragon to the ground (frames sway)
    const double W = r.width, H = r.height;
    setLineWidth(1.4);
    const int f = r.integer("frame", 1);
    const bool solid = r.integer("solid", 0) != 0;
    cairo_move_to(cr, W / 2 - 20, 0);
    cairo_curve_to(cr, W * 0.3 + f * 6, H * 0.4, W * 0.05, H * 0.7, 0, H);
    cairo_line_to(cr, W, H);
    cairo_curve_to(cr, W * 0.95, H * 0.7, W * 0.7 - f * 6, H * 0.4, W / 2 + 20, 0);
    cairo_close_path(cr);
    fillShape(cr, withAlpha(rgb("#ff7a2a"), solid ? 1.0 : 0.85), 0.35);
    cairo_move_to(cr, W / 2 - 8, 0);
    cairo_curve_to(cr, W * 0.4, H * 0.5, W * 0.25, H * 0.8, W * 0.2, H);
    cairo_line_to(cr, W * 0.8, H);
    cairo_curve_to(cr, W * 0.75, H * 0.8, W * 0.6, H * 0.5, W / 2 + 8, 0);
    cairo_close_path(cr);
    fillFlat(cr, withAlpha(rgb("#ffe14d"), 0.9));
    Scatter s(nameSeed(r.name));
    for (int i = 0; i < 12; ++i) {
        sparkle(cr, s.range(W * 0.1, W * 0.9), s.range(H * 0.3, H), s.range(3, 6),
                {1, 1, 0.9, 0.9});
    }
}

void drawBlackhole(cairo_t* cr, const PictureRecipe& r) {
    const double W = r.width, H = r.height;
    setLineWidth(1.5);
    const int f = r.integer("frame", 1);
    glow(cr, W / 2, H / 2, std::min(W, H) / 2, withAlpha(rgb("#b07af0"), 0.7));
    cairo_save(cr);
    cairo_translate(cr, W / 2, H / 2);
    cairo_scale(cr, 1.0, H / W);
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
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
    ellipsePath(cr, W / 2, H / 2, W * 0.14, H * 0.18);
    fillShape(cr, rgb("#120a20"), 0.0);
    ellipsePath(cr, W / 2, H / 2, W * 0.14, H * 0.18);
    setColor(cr, rgb("#ffe0ff"));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void drawBeam(cairo_t* cr, const PictureRecipe& r) {
    // a standing column of light that sweeps the lanes
    const double W = r.width, H = r.height;
    setLineWidth(1.3);
    glow(cr, W / 2, H / 2, std::max(W, H) * 0.45, withAlpha(r.color("color", "#bfeaff"), 0.4));
    roundRect(cr, W * 0.15, 2, W * 0.7, H - 4, W * 0.35);
    fillShape(cr, withAlpha(r.color("color", "#bfeaff"), 0.85), 0.4);
    roundRect(cr, W * 0.38, 6, W * 0.24, H - 12, W * 0.12);
    setColor(cr, {1, 1, 1, 0.9});
    cairo_fill(cr);
}

void drawRaindrop(cairo_t* cr, const PictureRecipe& r) {
    const double W = r.width, H = r.height;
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
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(rgb("#ffffff"), 0.9));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    roundRect(cr, W / 2 - 3.5, H / 2 - 9, 7, 18, 2);
    fillShape(cr, rgb("#ffffff"), 0.0);
    roundRect(cr, W / 2 - 9, H / 2 - 3.5, 18, 7, 2);
    fillShape(cr, rgb("#ffffff"), 0.0);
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
    Scatter sc(nameSeed("puff"));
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
        filledWithVein(cr, c, s, -0.45, 0.48, 0.3, 0.7);
    } else if (shape == "bubble") {
        cairo_arc(cr, W / 2, H / 2, s * 0.4, 0, 2 * kPi);
        setColor(cr, withAlpha(c, 0.35));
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
    kinds.push_back({"beam", drawBeam, "a column of light: color"});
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
