// The player's side: the gods, the last humans, the angels and the weapons
// they hold (the enemies are in Enemies.cpp). Humans and angels face right,
// gods face the player.

#include <algorithm>
#include <cmath>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Pictures.h"

namespace zx::assetgen {

namespace {

// Paints gods, survivors, angels, guns and the god's staff as cairo vector art, taking colours,
// pose, frame and level from a PictureRecipe. Each figure has a design function in fixed
// coordinates, which a thin wrapper passes to drawFitted with the design's size, its variants and
// the outline width; the guns and the staff work out their own scale from the recipe's size.
// Within a design the order of calls is the depth order, since later shapes cover earlier ones.
// addFigureKinds hands the painters out under the kind names by which recipes select them.
constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------
// Gods (front view)

void drawGodDesign(cairo_t* cr, const PictureRecipe& r) {
    // The coordinates fill a space of 60 by 66, the size drawGod passes on, with x = 30 as the
    // body's middle. Paired parts such as wings, eyes and raised hands are mirrored around that
    // line.
    const Color robe = r.color("robe", "#f6f1e4");
    const Color trim = r.color("trim", "#e3b23c");
    const Color skin = r.color("skin", "#f3cfa8");
    const Color hair = r.color("hair", "#f4f4f4");
    const Color gem = r.color("gem", "#4fc3f7");
    const bool up = r.str("pose", "stand") == "up";
    // Frames outside the range are pulled to its ends, so 0 draws as 1 and 7 draws as 2, and the
    // tests below only have to tell 1 from 2.
    const int f = std::clamp(r.integer("frame", 1), 1, 2);
    // Only the halo uses the level, with a half width of 8 + level * 0.4, so level 5 gives 10. A
    // crown replaces the halo, which makes crowned gods look the same at each level.
    const int level = r.integer("level", 1);
    // The y axis points down, so the second standing frame lifts the whole figure, staff included,
    // by 1.5. With raised arms the hands, wings and glow carry the motion instead.
    const double bob = (!up && f == 2) ? -1.5 : 0.0;
    cairo_translate(cr, 0, bob);
    if (up) {
        glow(cr, 30, 32, f == 1 ? 25 : 28, withAlpha(lighter(gem, 0.4), f == 1 ? 0.45 : 0.65));
    }
    if (r.integer("wings", 0) != 0) {
        // side takes the values -1 and 1, and each x is 30 + side * offset, which turns one
        // outline into a mirrored pair. The tips land at x = 1 and x = 59, just inside the 60-wide
        // space.
        for (int side = -1; side <= 1; side += 2) {
            // flap is added to the points of the upper edge only. The root and the lower edge stay
            // put, so a raised wing stretches upwards without coming off the shoulder.
            const double flap = up ? (f == 1 ? -3 : -6) : 0;
            cairo_move_to(cr, 30 + side * 6, 33);
            cairo_curve_to(cr, 30 + side * 18, 20 + flap, 30 + side * 28, 18 + flap, 30 + side * 29,
                           26 + flap);
            cairo_curve_to(cr, 30 + side * 26, 32, 30 + side * 24, 36, 30 + side * 20, 40);
            cairo_curve_to(cr, 30 + side * 17, 41, 30 + side * 12, 42, 30 + side * 6, 40);
            cairo_close_path(cr);
            fillShape(cr, r.color("wing", "#ffffff"), 0.1);
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, 30 + side * (12 + i * 5), 30 + flap * 0.5 + i);
                cairo_line_to(cr, 30 + side * (14 + i * 5), 37 + i);
            }
            strokeInk(cr, lineWidth() * 0.6);
        }
    }
    // robe
    cairo_move_to(cr, 21, 30);
    cairo_curve_to(cr, 24, 27.5, 36, 27.5, 39, 30);
    cairo_line_to(cr, 46, 63);
    cairo_curve_to(cr, 38, 65.5, 22, 65.5, 14, 63);
    cairo_close_path(cr);
    fillShape(cr, robe);
    // The hem band follows the robe's slanted sides: at y = 58.5 the robe's left edge is near x =
    // 15, and the band starts at 15.2. If the robe's outline changes, these points have to follow.
    cairo_move_to(cr, 15.2, 58.5);
    cairo_curve_to(cr, 22, 61, 38, 61, 44.8, 58.5);
    cairo_line_to(cr, 45.6, 62.3);
    cairo_curve_to(cr, 38, 64.5, 22, 64.5, 14.4, 62.3);
    cairo_close_path(cr);
    fillShape(cr, trim, 0.1);
    // sash
    cairo_move_to(cr, 23, 30);
    cairo_line_to(cr, 27, 30);
    cairo_line_to(cr, 38, 58);
    cairo_line_to(cr, 34, 58);
    cairo_close_path(cr);
    fillShape(cr, r.color("sash", "#e3b23c"), 0.1);
    // arms
    const Color sleeve = darker(robe, 0.06);
    // Hand positions, left and right. Both branches must set all four values, because the sleeves,
    // staff, glows and hands are placed from them.
    double lx, ly, rx, ry;
    if (up) {
        lx = f == 1 ? 13 : 11;
        ly = f == 1 ? 22 : 13;
        // Mirrors the left hand around x = 30: frame 1 gives 13 and 47, frame 2 gives 11 and 49.
        rx = 60 - lx;
        ry = ly;
    } else {
        lx = 17;
        ly = 47 + (f == 2 ? -1 : 0);
        rx = 44;
        ry = 45;
    }
    limb(cr, 23, 33, lx, ly, 6, sleeve);
    limb(cr, 37, 33, rx, ry, 6, sleeve);
    // the staff in the right hand while standing
    if (!up) {
        limb(cr, rx + 2, 22, rx + 2, 63, 2.2, rgb("#a0703a"));
        ellipsePath(cr, rx + 2, 21, 3.6, 3.6);
        fillShape(cr, gem, 0.45);
        glow(cr, rx + 2, 21, 7, withAlpha(lighter(gem, 0.5), 0.5));
    } else {
        glow(cr, lx, ly - 3, 7, withAlpha(lighter(gem, 0.5), 0.8));
        glow(cr, rx, ry - 3, 7, withAlpha(lighter(gem, 0.5), 0.8));
        sparkle(cr, lx - 1, ly - 6, f == 1 ? 3.5 : 5, {1, 1, 0.9, 1});
        sparkle(cr, rx + 1, ry - 6, f == 1 ? 3.5 : 5, {1, 1, 0.9, 1});
    }
    // The hands come after the staff, so the right one, reaching from x = 41.2 to 46.8, overlaps
    // the shaft at 46 and seems to grip it.
    ellipsePath(cr, lx, ly, 2.8, 2.8);
    fillShape(cr, skin, 0.0);
    ellipsePath(cr, rx, ry, 2.8, 2.8);
    fillShape(cr, skin, 0.0);
    // head
    ellipsePath(cr, 30, 19, 9.5, 9.5);
    fillShape(cr, skin);
    // The outline goes over the skull and returns along a flatter curve, which leaves the face
    // open. Its ends, 20.5 and 39.5, are the outermost points of the head circle, 30 - 9.5 and 30
    // + 9.5.
    cairo_move_to(cr, 20.5, 18);
    cairo_curve_to(cr, 21, 8, 39, 8, 39.5, 18);
    cairo_curve_to(cr, 36, 13.5, 24, 13.5, 20.5, 18);
    cairo_close_path(cr);
    fillShape(cr, hair);
    if (r.integer("beard", 0) != 0) {
        cairo_move_to(cr, 22.5, 22);
        cairo_curve_to(cr, 24, 33, 36, 33, 37.5, 22);
        cairo_curve_to(cr, 34, 25, 26, 25, 22.5, 22);
        cairo_close_path(cr);
        fillShape(cr, hair);
    }
    dotEye(cr, 26.5, 19, 1.6);
    dotEye(cr, 33.5, 19, 1.6);
    ellipsePath(cr, 24.3, 22.5, 1.8, 1.1);
    setColor(cr, rgb("#f29a9a"));
    cairo_fill(cr);
    ellipsePath(cr, 35.7, 22.5, 1.8, 1.1);
    // No colour is set for the second cheek: cairo_fill clears the path but keeps the source, so
    // the pink still applies. A differently coloured shape put in between would change it.
    cairo_fill(cr);
    cairo_move_to(cr, 28, 23.5);
    cairo_curve_to(cr, 29, 24.7, 31, 24.7, 32, 23.5);
    strokeInk(cr, lineWidth() * 0.8);
    // halo or crown
    if (r.integer("crown", 0) != 0) {
        cairo_move_to(cr, 23, 11.5);
        cairo_line_to(cr, 23.5, 4);
        cairo_line_to(cr, 26.7, 8);
        cairo_line_to(cr, 30, 2.5);
        cairo_line_to(cr, 33.3, 8);
        cairo_line_to(cr, 36.5, 4);
        cairo_line_to(cr, 37, 11.5);
        cairo_close_path(cr);
        fillShape(cr, trim, 0.4);
        ellipsePath(cr, 30, 8.5, 1.4, 1.4);
        fillShape(cr, gem, 0.3);
    } else {
        ellipsePath(cr, 30, 6.5, 8 + level * 0.4, 2.4);
        setColor(cr, kInk);
        // One path stroked twice gives an outlined ring: 3.2 wide in ink, then 1.8 wide in gold,
        // which leaves 0.7 of ink on either side. The preserving stroke keeps the path for the
        // second pass.
        cairo_set_line_width(cr, 3.2);
        cairo_stroke_preserve(cr);
        setColor(cr, rgb("#ffd84a"));
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    }
}

// Standing and raising its arms, the god keeps one size: the four pictures fit
// together.
void drawGod(cairo_t* cr, const PictureRecipe& r) {
    // The list names each combination of pose and frame that drawGodDesign tells apart. A new pose
    // in the design needs its entries here too, or it has no share in the common size.
    drawFitted(cr, r, 60, 66,
               {{{"pose", "stand"}, {"frame", "1"}},
                {{"pose", "stand"}, {"frame", "2"}},
                {{"pose", "up"}, {"frame", "1"}},
                {{"pose", "up"}, {"frame", "2"}}},
               drawGodDesign, r.num("outline", 1.3));
}

// ---------------------------------------------------------------------------
// The last humans (face right)

void drawHumanDesign(cairo_t* cr, const PictureRecipe& r) {
    const bool woman = r.str("who", "man") == "woman";
    const int f = std::clamp(r.integer("frame", 1), 1, 2);
    const Color skin = r.color("skin", "#f1c9a0");
    const Color hair = r.color("hair", woman ? "#a8522a" : "#4a3020");
    const Color shirt = r.color("shirt", woman ? "#e0574f" : "#3f8fd6");
    const Color pants = r.color("pants", woman ? "#6b4aa0" : "#3c4f7a");
    // Half a stride with a sign. The legs use it in opposite directions, so the feet stand at x =
    // 12.5 and 15.5 in frame 1 and at 9.5 and 18.5 in frame 2: closed, then spread.
    const double step = f == 2 ? 1.5 : -1.5;
    cairo_translate(cr, 0, f == 2 ? -0.8 : 0.0);
    limb(cr, 12, 31, 11 - step, 42, 4.2, darker(pants, 0.15));
    limb(cr, 16, 31, 17 + step, 42, 4.2, pants);
    // The shoe's centre is 1 right of the leg's end, 12 - step against 11 - step, which points the
    // toes in the walking direction.
    ellipsePath(cr, 12 - step, 43, 3, 1.5);
    fillShape(cr, rgb("#4a3a30"), 0.0);
    ellipsePath(cr, 18 + step, 43, 3, 1.5);
    fillShape(cr, rgb("#4a3a30"), 0.0);
    if (woman) {
        // ponytail behind
        ellipsePath(cr, 7, 11 + (f == 2 ? 1 : 0), 3.2, 5.5);
        fillShape(cr, hair);
        cairo_move_to(cr, 9, 17);
        cairo_line_to(cr, 19, 17);
        cairo_line_to(cr, 22, 34);
        cairo_line_to(cr, 6, 34);
        cairo_close_path(cr);
        fillShape(cr, shirt);
    } else {
        roundRect(cr, 8, 17, 12, 16, 4);
        fillShape(cr, shirt);
        cairo_rectangle(cr, 8.2, 29, 11.6, 2.5);
        fillFlat(cr, darker(pants, 0.2));
    }
    // arms reach forward to the gun at the middle of the figure
    limb(cr, 12, 20, 20, 23 + (f == 2 ? 0.5 : 0), 3.6, darker(shirt, 0.1));
    ellipsePath(cr, 20.5, 23, 2.1, 2.1);
    fillShape(cr, skin, 0.0);
    // head
    ellipsePath(cr, 14, 10, 7, 7);
    fillShape(cr, skin);
    cairo_move_to(cr, 7, 10);
    // The hair comes down to y = 12 at the back of the head but ends at 8 in front, leaving the
    // right side free for the eye and mouth.
    cairo_curve_to(cr, 7, 1.5, 21, 1.5, 21, 8);
    cairo_curve_to(cr, 17, 6, 12, 6, 9.5, 9);
    cairo_curve_to(cr, 9, 11, 8, 12, 7, 12);
    cairo_close_path(cr);
    fillShape(cr, hair);
    dotEye(cr, 17.5, 10, 1.3);
    cairo_move_to(cr, 16.5, 13.5);
    cairo_curve_to(cr, 17.5, 14.3, 18.5, 14.3, 19.5, 13.3);
    strokeInk(cr, lineWidth() * 0.7);
    ellipsePath(cr, 15, 12.5, 1.3, 0.8);
    setColor(cr, rgb("#f29a9a"));
    cairo_fill(cr);
}

void drawHuman(cairo_t* cr, const PictureRecipe& r) {
    drawFitted(cr, r, 28, 44, frameVariants({1, 2}), drawHumanDesign, r.num("outline", 1.3));
}

// ---------------------------------------------------------------------------
// Angels (face right)

void drawAngelDesign(cairo_t* cr, const PictureRecipe& r) {
    // Only the exact word attack selects the dark colours and the sword; any other style gives the
    // light angel with a star.
    const bool dark = r.str("style", "heal") == "attack";
    const int f = std::clamp(r.integer("frame", 1), 1, 2);
    const Color robe = dark ? rgb("#4a3a6a") : rgb("#fdf8ec");
    const Color wing = dark ? rgb("#6a5a8a") : rgb("#ffffff");
    const double flap = f == 1 ? -5 : 2;
    // The far wing comes first, rooted at x = 19 and a shade darker, and the near one at 23
    // overlaps it. Both trail to the left, behind the figure, and the robe painted next covers
    // where they join the back.
    for (int side = 0; side < 2; ++side) {
        const double wx = side == 0 ? 19 : 23;
        cairo_move_to(cr, wx, 24);
        cairo_curve_to(cr, wx - 10, 12 + flap, wx - 16, 10 + flap, wx - 18, 14 + flap);
        cairo_curve_to(cr, wx - 16, 22, wx - 12, 28, wx - 2, 30);
        cairo_close_path(cr);
        fillShape(cr, side == 0 ? darker(wing, 0.1) : wing, 0.1);
    }
    cairo_move_to(cr, 19, 22);
    cairo_curve_to(cr, 24, 20, 30, 20, 33, 23);
    cairo_line_to(cr, 36, 44);
    cairo_curve_to(cr, 30, 46.5, 22, 46.5, 15, 44);
    cairo_close_path(cr);
    fillShape(cr, robe);
    const Color skin = rgb("#f6d2ae");
    if (dark) {
        // a bright little sword held forward
        limb(cr, 33, 30, 46, 22, 2.2, rgb("#e8eef8"));
        limb(cr, 33.5, 27.5, 35.5, 32.5, 1.6, rgb("#e3b23c"));
    } else {
        starPath(cr, 40, 27, 5, 2.4, 5);
        fillShape(cr, rgb("#ffd84a"), 0.3);
    }
    // Arm and hand follow the sword or star, so the hand overlaps the item and appears to hold it.
    limb(cr, 29, 28, 36, 29, 3.2, darker(robe, 0.08));
    ellipsePath(cr, 36.5, 29, 2, 2);
    fillShape(cr, skin, 0.0);
    ellipsePath(cr, 27, 14, 8, 7.5);
    fillShape(cr, skin);
    cairo_move_to(cr, 19, 13);
    cairo_curve_to(cr, 19, 4, 35, 4, 35, 12);
    cairo_curve_to(cr, 31, 9, 24, 9, 19, 13);
    cairo_close_path(cr);
    fillShape(cr, dark ? rgb("#2a2238") : rgb("#f4c542"));
    dotEye(cr, 30, 14, 1.4);
    dotEye(cr, 25, 14, 1.4);
    ellipsePath(cr, 31.5, 17, 1.5, 0.9);
    setColor(cr, rgb("#f29a9a"));
    cairo_fill(cr);
    ellipsePath(cr, 27, 3.5, 7, 2);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 2.8);
    cairo_stroke_preserve(cr);
    setColor(cr, dark ? rgb("#ff6a6a") : rgb("#ffd84a"));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

void drawAngel(cairo_t* cr, const PictureRecipe& r) {
    drawFitted(cr, r, 50, 50, frameVariants({1, 2}), drawAngelDesign, r.num("outline", 1.3));
}

// ---------------------------------------------------------------------------
// Guns of the humans (face right) and their shop badges

void gunShape(cairo_t* cr, int level, Color body, Color accent) {
    // a barrel, a body and a grip, growing and gaining parts with the level
    const double len = 12 + level * 1.2;
    // The barrel starts at x0 + 4 = 6 and is len long, so it ends at 19.2 for level 1 and at 26.4
    // for level 7. Both callers repeat this sum as 12 + level * 1.2 + 6 and must change along with
    // it.
    const double x0 = 2;
    roundRect(cr, x0 + 4, 3.2, len, 3.4, 1.2);
    fillShape(cr, darker(body, 0.1));
    // The parts are tested with >=, so a gun keeps what lower levels gained: a second barrel from
    // 3, a top strip from 4, a gem and a muzzle glow from 5.
    if (level >= 3) {
        roundRect(cr, x0 + 6, 6.2, len - 4, 1.8, 0.8);
        fillShape(cr, darker(body, 0.25), 0.0);
    }
    roundRect(cr, x0, 2.5, 9, 5, 1.8);
    fillShape(cr, body);
    cairo_move_to(cr, x0 + 1.5, 6.5);
    cairo_line_to(cr, x0 + 5.5, 6.5);
    cairo_line_to(cr, x0 + 4.5, 11);
    cairo_line_to(cr, x0 + 1, 11);
    cairo_close_path(cr);
    fillShape(cr, rgb("#7a5234"));
    if (level >= 5) {
        ellipsePath(cr, x0 + 6.5, 4.5, 1.4, 1.4);
        fillShape(cr, accent, 0.5);
        glow(cr, x0 + 4 + len, 5, 2.8, withAlpha(accent, 0.8));
    }
    if (level >= 4) {
        roundRect(cr, x0 + 5, 1, 5, 1.6, 0.8);
        fillShape(cr, accent, 0.0);
    }
}

struct GunColors {
    const char* body;
    const char* accent;
};
// Read as level - 1. The seven entries match the clamp to 1..7 in drawGun and drawGunBadge, so a
// higher limit there needs more entries here first.
constexpr GunColors kGunColors[] = {
    {"#8a8f9c", "#ffd24a"}, {"#6d7480", "#ffd24a"}, {"#5a6b7a", "#ffb04a"}, {"#4c7aa8", "#7fe0ff"},
    {"#6b5aa8", "#c58bff"}, {"#a84c6b", "#ff8bd0"}, {"#d9a830", "#fff2a0"},
};

void drawGun(cairo_t* cr, const PictureRecipe& r) {
    const int level = std::clamp(r.integer("level", 1), 1, 7);
    // Fits a 22 by 12 box without distortion and centres it. A picture of 44 by 30 gives s =
    // min(2, 2.5) = 2, and the 6 spare points of height are split into 3 above and 3 below.
    const double s = std::min(r.width / 22.0, r.height / 12.0);
    cairo_translate(cr, (r.width - 22 * s) / 2, (r.height - 12 * s) / 2);
    cairo_scale(cr, s, s);
    setLineWidth(0.8 / std::max(1.0, s * 0.7));
    const double len = 12 + level * 1.2 + 6;
    // Guns longer than 21 are shrunk to stay in the box: level 2 needs 20.4 and keeps its size,
    // level 7 needs 26.4 and is scaled by about 0.8.
    const double fit = std::min(1.0, 21.0 / len);
    cairo_scale(cr, fit, fit);
    gunShape(cr, level, rgb(kGunColors[level - 1].body), rgb(kGunColors[level - 1].accent));
}

void drawGunBadge(cairo_t* cr, const PictureRecipe& r) {
    const int level = std::clamp(r.integer("level", 1), 1, 7);
    const double w = r.width, h = r.height;
    setLineWidth(1.3);
    ellipsePath(cr, w / 2, h / 2, w / 2 - 2, h / 2 - 2);
    fillShape(cr, r.color("plate", "#ffe7a8"), 0.3);
    ellipsePath(cr, w / 2, h / 2, w / 2 - 6, h / 2 - 6);
    setColor(cr, withAlpha(rgb("#ffffff"), 0.5));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, w * 0.12, h * 0.32);
    const double s = w * 0.76 / 22.0;
    cairo_scale(cr, s, s);
    setLineWidth(1.3 / s);
    const double len = 12 + level * 1.2 + 6;
    const double fit = std::min(1.0, 21.0 / len);
    cairo_scale(cr, fit, fit);
    gunShape(cr, level, rgb(kGunColors[level - 1].body), rgb(kGunColors[level - 1].accent));
    cairo_restore(cr);
    // setLineWidth takes no cairo context, so cairo_restore does not bring the former width back;
    // the stars need their own value set here.
    setLineWidth(1.0);
    for (int i = 0; i < level; ++i) {
        // Centres the row for each count: level 3 puts stars at -6.2, 0 and 6.2 from the middle,
        // level 2 at -3.1 and 3.1.
        const double x = w / 2 + (i - (level - 1) / 2.0) * 6.2;
        starPath(cr, x, h - 10, 3, 1.3, 5);
        fillShape(cr, rgb("#ffc83a"), 0.3);
    }
}

// The god's weapon for the shop rows: a staff whose head grows with the level.
void drawStaff(cairo_t* cr, const PictureRecipe& r) {
    const int level = std::clamp(r.integer("level", 1), 1, 8);
    const double s = std::min(r.width, r.height) / 50.0;
    cairo_translate(cr, (r.width - 50 * s) / 2, (r.height - 50 * s) / 2);
    cairo_scale(cr, s, s);
    setLineWidth(1.3 / s);
    const Color gem = r.color("gem", "#4fc3f7");
    limb(cr, 10, 44, 34, 16, 3.4, rgb("#a0703a"));
    limb(cr, 12.5, 41, 15.5, 37.5, 4.4, rgb("#e3b23c"));
    // Glow, prongs, star and gem are stacked around (36, 14) in this order. At level 8 the gem's
    // radius is 7.3 against the star's 9, so the star's tips still show behind it.
    glow(cr, 36, 14, 10 + level, withAlpha(lighter(gem, 0.4), 0.6));
    if (level >= 3) {
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, 33, 17);
            cairo_curve_to(cr, 33 + side * 7, 17 - 7, 36 + side * 4, 6, 36 + side * 9 * 0.5, 4);
            strokeInk(cr, 2.6);
        }
    }
    if (level >= 6) {
        starPath(cr, 36, 14, 9, 4, 8);
        fillShape(cr, rgb("#ffd84a"), 0.3);
    }
    ellipsePath(cr, 36, 14, 4.5 + level * 0.35, 4.5 + level * 0.35);
    fillShape(cr, gem, 0.5);
    sparkle(cr, 42, 7, 3 + level * 0.3, {1, 1, 0.9, 1});
    sparkle(cr, 29, 9, 2, {1, 1, 0.9, 0.9});
}

} // namespace

// Each entry holds the kind name, the painter and a line of help. Nothing ties the help to the
// settings a painter reads, so a new setting has to be added in both places.
void addFigureKinds(std::vector<PictureKind>& kinds) {
    kinds.push_back({"god", drawGod,
                     "god: robe trim sash skin hair gem wing level pose(stand|up) frame "
                     "wings crown beard"});
    kinds.push_back({"human", drawHuman, "survivor facing right: who(man|woman) frame"});
    kinds.push_back({"angel", drawAngel, "angel facing right: style(heal|attack) frame"});
    kinds.push_back({"gun", drawGun, "the humans' gun: level 1-7"});
    kinds.push_back({"gunbadge", drawGunBadge, "investment badge: level 1-7 plate"});
    kinds.push_back({"staff", drawStaff, "the god's staff: level 1-8 gem"});
}

} // namespace zx::assetgen
