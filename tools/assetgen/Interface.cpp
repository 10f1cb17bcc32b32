// The interface: buttons (a rounded plate with a darker rim and a light top
// edge; the pressed "_t" form sits 1 point lower and darker), panels, rows,
// bars, counters, icons, coins and keys, map cards, word pictures (logos and
// labels, the only pictures with letters) and vignettes that compose other
// recipes into one picture (story pages, map pictures).

#include <algorithm>
#include <cmath>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Pictures.h"

namespace zx::assetgen {

namespace {

// Paints the interface pictures: each painter reads its settings and size from a PictureRecipe and
// layers plates, icons and text from back to front. The icon helpers, most of them reached by name
// through drawIcon, take a centre and a side length, so the same symbol serves buttons, rows and
// whole pictures. The outline width is shared state outside the cairo context, so painters set it
// before using it, and code that scales has to put it back by hand. drawVignette goes one level
// up: it finds other painters through pictureKinds() and runs them on recipes assembled from its
// own prefixed settings. addInterfaceKinds publishes the painters under their kind names.
constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------
// Icons, drawn centred at (cx, cy) within a square of side s.

void iconCoinStack(cairo_t* cr, double cx, double cy, double s) {
    // The stack grows from the bottom: each coin sits 0.16 s higher and 0.05 s further right and
    // overlaps the one below. The round coin is painted last and stands in front.
    for (int i = 0; i < 3; ++i) {
        ellipsePath(cr, cx - s * 0.12 + i * s * 0.05, cy + s * 0.25 - i * s * 0.16, s * 0.3,
                    s * 0.11);
        fillShape(cr, rgb("#ffc83a"), 0.3);
    }
    ellipsePath(cr, cx + s * 0.18, cy - s * 0.05, s * 0.2, s * 0.2);
    fillShape(cr, rgb("#ffd84a"), 0.35);
}

// The bow sits up and left of the centre. Shaft and teeth are laid out in a turned frame, where
// the shaft simply runs along x from 0 to 0.46 s; a positive angle turns clockwise on screen, so
// kPi / 4 sends it to the lower right.
void iconKey(cairo_t* cr, double cx, double cy, double s, Color c) {
    ellipsePath(cr, cx - s * 0.2, cy - s * 0.14, s * 0.2, s * 0.2);
    fillShape(cr, c, 0.35);
    // The hole is a dot of ink and not an opening, so the background does not show through the
    // key.
    ellipsePath(cr, cx - s * 0.2, cy - s * 0.14, s * 0.08, s * 0.08);
    setColor(cr, kInk);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - s * 0.05, cy);
    cairo_rotate(cr, kPi / 4);
    roundRect(cr, 0, -s * 0.06, s * 0.46, s * 0.12, s * 0.05);
    fillShape(cr, c, 0.3);
    roundRect(cr, s * 0.28, 0, s * 0.08, s * 0.16, s * 0.03);
    fillShape(cr, c, 0.0);
    roundRect(cr, s * 0.38, 0, s * 0.08, s * 0.12, s * 0.03);
    fillShape(cr, c, 0.0);
    cairo_restore(cr);
}

// The crown's middle tip reaches cy - 0.5 s, higher than the hair, so a crowned face needs more
// room above. drawIconPicture allows for it by drawing the king smaller and further down than the
// plain face.
void iconZombieFace(cairo_t* cr, double cx, double cy, double s, bool crown) {
    ellipsePath(cr, cx, cy + s * 0.06, s * 0.36, s * 0.34);
    fillShape(cr, rgb("#8fb07a"));
    brightEye(cr, cx - s * 0.14, cy + s * 0.0, s * 0.08, rgb("#ffe14d"));
    brightEye(cr, cx + s * 0.12, cy - s * 0.02, s * 0.07, rgb("#ffe14d"));
    cairo_move_to(cr, cx - s * 0.18, cy + s * 0.22);
    cairo_line_to(cr, cx - s * 0.05, cy + s * 0.26);
    cairo_line_to(cr, cx + s * 0.05, cy + s * 0.2);
    cairo_line_to(cr, cx + s * 0.16, cy + s * 0.25);
    strokeInk(cr);
    if (crown) {
        cairo_move_to(cr, cx - s * 0.28, cy - s * 0.2);
        cairo_line_to(cr, cx - s * 0.3, cy - s * 0.46);
        cairo_line_to(cr, cx - s * 0.15, cy - s * 0.32);
        cairo_line_to(cr, cx, cy - s * 0.5);
        cairo_line_to(cr, cx + s * 0.15, cy - s * 0.32);
        cairo_line_to(cr, cx + s * 0.3, cy - s * 0.46);
        cairo_line_to(cr, cx + s * 0.28, cy - s * 0.2);
        cairo_close_path(cr);
        fillShape(cr, rgb("#ffc83a"), 0.4);
    } else {
        cairo_move_to(cr, cx - s * 0.3, cy - s * 0.1);
        cairo_curve_to(cr, cx - s * 0.25, cy - s * 0.4, cx + s * 0.25, cy - s * 0.4, cx + s * 0.32,
                       cy - s * 0.08);
        cairo_line_to(cr, cx + s * 0.1, cy - s * 0.2);
        cairo_line_to(cr, cx - s * 0.05, cy - s * 0.12);
        cairo_close_path(cr);
        fillShape(cr, rgb("#3b3a2e"));
    }
}

// Laid out pointing right and turned about its centre. As y points down, kPi / 2 makes it point
// down and -kPi / 2 up.
void iconArrow(cairo_t* cr, double cx, double cy, double s, double angle, Color c) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, s * 0.36, 0);
    cairo_line_to(cr, -s * 0.02, -s * 0.32);
    cairo_line_to(cr, -s * 0.02, -s * 0.13);
    cairo_line_to(cr, -s * 0.34, -s * 0.13);
    cairo_line_to(cr, -s * 0.34, s * 0.13);
    cairo_line_to(cr, -s * 0.02, s * 0.13);
    cairo_line_to(cr, -s * 0.02, s * 0.32);
    cairo_close_path(cr);
    fillShape(cr, c, 0.3);
    cairo_restore(cr);
}

void iconStar(cairo_t* cr, double cx, double cy, double s, Color c) {
    starPath(cr, cx, cy + s * 0.04, s * 0.42, s * 0.19, 5);
    fillShape(cr, c, 0.35);
}

// Three ellipses and a rounded base share one path. The stroke is twice the usual width and the
// fill comes afterwards, hiding its inner half along with the seams between the lumps, so just the
// outer contour remains.
void iconCloud(cairo_t* cr, double cx, double cy, double s, Color c) {
    cairo_new_sub_path(cr);
    ellipsePath(cr, cx - s * 0.18, cy + s * 0.05, s * 0.2, s * 0.17);
    ellipsePath(cr, cx + s * 0.02, cy - s * 0.08, s * 0.22, s * 0.22);
    ellipsePath(cr, cx + s * 0.22, cy + s * 0.06, s * 0.17, s * 0.15);
    roundRect(cr, cx - s * 0.34, cy + s * 0.02, s * 0.68, s * 0.2, s * 0.1);
    // cairo_stroke clears the path, so a copy is kept and appended again for the fill. The copy
    // belongs to the caller and has to be released with cairo_path_destroy.
    cairo_path_t* path = cairo_copy_path(cr);
    setColor(cr, kInk);
    cairo_set_line_width(cr, lineWidth() * 2);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    fillFlat(cr, c, 0.0);
}

void iconSpeaker(cairo_t* cr, double cx, double cy, double s, bool muted) {
    cairo_move_to(cr, cx - s * 0.3, cy - s * 0.1);
    cairo_line_to(cr, cx - s * 0.15, cy - s * 0.1);
    cairo_line_to(cr, cx + s * 0.05, cy - s * 0.28);
    cairo_line_to(cr, cx + s * 0.05, cy + s * 0.28);
    cairo_line_to(cr, cx - s * 0.15, cy + s * 0.1);
    cairo_line_to(cr, cx - s * 0.3, cy + s * 0.1);
    cairo_close_path(cr);
    fillShape(cr, rgb("#ffffff"), 0.0);
    // Two sound waves with radii 0.15 s and 0.28 s, opening to the right. Each arc is built twice
    // because a stroke uses up its path: 0.09 s of ink below 0.05 s of white leaves a rim of 0.02
    // s on either side.
    for (int i = 1; i <= 2; ++i) {
        cairo_arc(cr, cx + s * 0.05, cy, s * 0.13 * i + s * 0.02, -0.8, 0.8);
        setColor(cr, kInk);
        cairo_set_line_width(cr, s * 0.09);
        cairo_stroke(cr);
        cairo_arc(cr, cx + s * 0.05, cy, s * 0.13 * i + s * 0.02, -0.8, 0.8);
        setColor(cr, rgb("#ffffff"));
        cairo_set_line_width(cr, s * 0.05);
        cairo_stroke(cr);
    }
    // Muting does not remove the waves; the slash is laid across speaker and waves, so it has to
    // be painted last.
    if (muted) {
        cairo_move_to(cr, cx - s * 0.36, cy - s * 0.36);
        cairo_line_to(cr, cx + s * 0.36, cy + s * 0.36);
        setColor(cr, kInk);
        cairo_set_line_width(cr, s * 0.14);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - s * 0.36, cy - s * 0.36);
        cairo_line_to(cr, cx + s * 0.36, cy + s * 0.36);
        setColor(cr, rgb("#ff5a4a"));
        cairo_set_line_width(cr, s * 0.08);
        cairo_stroke(cr);
    }
}

// Declared ahead because drawIcon uses it for the magic icon, while its body stands with the skill
// pictures further down. The two parameter lists must stay equal, or the call would refer to a
// function that has no body.
void iconSkillBook(cairo_t* cr, double cx, double cy, double s, Color c, int level);

// A name that matches no branch draws nothing and reports nothing, so a misspelt icon shows up as
// an empty plate. Names such as star, badge, king or ring are not known here; drawIconPicture
// deals with them before it calls this.
void drawIcon(cairo_t* cr, const std::string& icon, double cx, double cy, double s) {
    const Color white = rgb("#ffffff");
    if (icon == "weapon") {
        limb(cr, cx - s * 0.28, cy + s * 0.3, cx + s * 0.2, cy - s * 0.22, s * 0.09,
             rgb("#a0703a"));
        ellipsePath(cr, cx + s * 0.22, cy - s * 0.24, s * 0.14, s * 0.14);
        fillShape(cr, rgb("#4fc3f7"), 0.5);
        sparkle(cr, cx + s * 0.32, cy - s * 0.36, s * 0.12, white);
    } else if (icon == "magic") {
        iconSkillBook(cr, cx, cy, s * 0.8, rgb("#8a5ad0"), 3);
    } else if (icon == "invest") {
        cairo_save(cr);
        cairo_translate(cr, cx - s * 0.36, cy - s * 0.2);
        // The gun has units of its own, each 0.034 s long, so its 18 units of width from x = 2 to
        // 20 take up about 0.61 s.
        cairo_scale(cr, s * 0.034, s * 0.034);
        const double keep = lineWidth();
        // The scale would widen the outline too, so the width is divided by it: at s = 40 the
        // factor is 1.36, and a width of 1.2 becomes 0.88 gun units, again 1.2 on the picture. The
        // old value is put back by hand, since the coins drawn afterwards use it and cairo_restore
        // does not cover it.
        setLineWidth(keep / (s * 0.034));
        roundRect(cr, 6, 3.2, 14, 3.4, 1.2);
        fillShape(cr, rgb("#6d7480"));
        roundRect(cr, 2, 2.5, 9, 5, 1.8);
        fillShape(cr, rgb("#8a8f9c"));
        cairo_move_to(cr, 3.5, 6.5);
        cairo_line_to(cr, 7.5, 6.5);
        cairo_line_to(cr, 6.5, 11);
        cairo_line_to(cr, 3, 11);
        cairo_close_path(cr);
        fillShape(cr, rgb("#7a5234"));
        setLineWidth(keep);
        cairo_restore(cr);
        iconCoinStack(cr, cx + s * 0.12, cy + s * 0.18, s * 0.55);
    } else if (icon == "treasure") {
        roundRect(cr, cx - s * 0.32, cy - s * 0.05, s * 0.64, s * 0.34, s * 0.05);
        fillShape(cr, rgb("#b0703a"));
        cairo_move_to(cr, cx - s * 0.32, cy - s * 0.03);
        cairo_curve_to(cr, cx - s * 0.3, cy - s * 0.34, cx + s * 0.3, cy - s * 0.34, cx + s * 0.32,
                       cy - s * 0.03);
        cairo_close_path(cr);
        fillShape(cr, rgb("#c8844a"));
        roundRect(cr, cx - s * 0.06, cy - s * 0.1, s * 0.12, s * 0.16, s * 0.03);
        fillShape(cr, rgb("#ffd84a"), 0.3);
    } else if (icon == "skull" || icon == "zombie") {
        iconZombieFace(cr, cx, cy, s, false);
    } else if (icon == "judgment") {
        glow(cr, cx, cy, s * 0.45, withAlpha(rgb("#fff3a0"), 0.8));
        cairo_move_to(cr, cx + s * 0.05, cy - s * 0.4);
        cairo_line_to(cr, cx - s * 0.2, cy + s * 0.05);
        cairo_line_to(cr, cx, cy + s * 0.05);
        cairo_line_to(cr, cx - s * 0.08, cy + s * 0.4);
        cairo_line_to(cr, cx + s * 0.22, cy - s * 0.08);
        cairo_line_to(cr, cx + s * 0.02, cy - s * 0.08);
        cairo_close_path(cr);
        fillShape(cr, rgb("#ffe14d"), 0.4);
    } else if (icon == "pause") {
        roundRect(cr, cx - s * 0.22, cy - s * 0.26, s * 0.15, s * 0.52, s * 0.05);
        fillShape(cr, white, 0.0);
        roundRect(cr, cx + s * 0.07, cy - s * 0.26, s * 0.15, s * 0.52, s * 0.05);
        fillShape(cr, white, 0.0);
    } else if (icon == "share") {
        // Corner points as fractions of s, shared by the links and the dots. The links are stroked
        // in ink and then white before the dots are added, so the dots cover the line ends.
        const double pts[3][2] = {{0.22, -0.24}, {-0.22, 0}, {0.22, 0.24}};
        cairo_move_to(cr, cx + s * pts[0][0], cy + s * pts[0][1]);
        cairo_line_to(cr, cx + s * pts[1][0], cy + s * pts[1][1]);
        cairo_line_to(cr, cx + s * pts[2][0], cy + s * pts[2][1]);
        setColor(cr, kInk);
        cairo_set_line_width(cr, s * 0.12);
        cairo_stroke(cr);
        cairo_move_to(cr, cx + s * pts[0][0], cy + s * pts[0][1]);
        cairo_line_to(cr, cx + s * pts[1][0], cy + s * pts[1][1]);
        cairo_line_to(cr, cx + s * pts[2][0], cy + s * pts[2][1]);
        setColor(cr, white);
        cairo_set_line_width(cr, s * 0.06);
        cairo_stroke(cr);
        for (const auto& p : pts) {
            ellipsePath(cr, cx + s * p[0], cy + s * p[1], s * 0.11, s * 0.11);
            fillShape(cr, white, 0.0);
        }
    } else if (icon == "game") {
        roundRect(cr, cx - s * 0.36, cy - s * 0.18, s * 0.72, s * 0.38, s * 0.17);
        fillShape(cr, white, 0.0);
        // The two bars overlap in the middle. Under cairo's default winding rule the shared square
        // is filled as well, so one fill gives a solid cross.
        cairo_rectangle(cr, cx - s * 0.24, cy - s * 0.03, s * 0.16, s * 0.06);
        cairo_rectangle(cr, cx - s * 0.19, cy - s * 0.08, s * 0.06, s * 0.16);
        setColor(cr, kInk);
        cairo_fill(cr);
        ellipsePath(cr, cx + s * 0.14, cy - s * 0.03, s * 0.04, s * 0.04);
        ellipsePath(cr, cx + s * 0.22, cy + s * 0.05, s * 0.04, s * 0.04);
        setColor(cr, rgb("#e0574f"));
        cairo_fill(cr);
    } else if (icon == "cloud" || icon == "cloudup" || icon == "clouddown") {
        iconCloud(cr, cx, cy - s * 0.02, s, white);
        if (icon != "cloud") {
            iconArrow(cr, cx, cy + s * 0.05, s * 0.5, icon == "cloudup" ? -kPi / 2 : kPi / 2,
                      rgb("#4f9ae0"));
        }
    } else if (icon == "sound" || icon == "mute") {
        iconSpeaker(cr, cx, cy, s, icon == "mute");
    } else if (icon == "review") {
        iconStar(cr, cx, cy, s, rgb("#ffd84a"));
    } else if (icon == "other") {
        for (int i = 0; i < 4; ++i) {
            // i % 2 is the column and i / 2 the row, so 0 to 3 fill a two by two grid. Tiles are
            // 0.26 s wide at a spacing of 0.3 s, which leaves a gap of 0.04 s.
            roundRect(cr, cx - s * 0.28 + (i % 2) * s * 0.3, cy - s * 0.28 + (i / 2) * s * 0.3,
                      s * 0.26, s * 0.26, s * 0.07);
            fillShape(cr, white, 0.0);
        }
    } else if (icon == "close" || icon == "x") {
        // Both diagonals go into one path, so all the ink is down before the white starts.
        // Finishing them one at a time would lay the second line's ink across the first line's
        // white.
        for (int i = 0; i < 2; ++i) {
            cairo_move_to(cr, cx - s * 0.22, cy + (i ? s * 0.22 : -s * 0.22));
            cairo_line_to(cr, cx + s * 0.22, cy + (i ? -s * 0.22 : s * 0.22));
        }
        setColor(cr, kInk);
        cairo_set_line_width(cr, s * 0.2);
        // The cap is part of the cairo state, so it holds for the white stroke below as well and
        // both layers end in the same round shape.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        for (int i = 0; i < 2; ++i) {
            cairo_move_to(cr, cx - s * 0.22, cy + (i ? s * 0.22 : -s * 0.22));
            cairo_line_to(cr, cx + s * 0.22, cy + (i ? -s * 0.22 : s * 0.22));
        }
        setColor(cr, white);
        cairo_set_line_width(cr, s * 0.11);
        cairo_stroke(cr);
    } else if (icon == "up" || icon == "down" || icon == "left" || icon == "right") {
        const double a = icon == "up"     ? -kPi / 2
                         : icon == "down" ? kPi / 2
                         : icon == "left" ? kPi
                                          : 0;
        iconArrow(cr, cx, cy, s, a, white);
    } else if (icon == "do") {
        glow(cr, cx, cy, s * 0.45, withAlpha(rgb("#fff3a0"), 0.7));
        iconStar(cr, cx, cy, s * 0.9, white);
    } else if (icon == "lock") {
        // From kPi to 2 * kPi an arc runs over the top, because angles grow clockwise on screen.
        // The shackle is painted before the body, whose upper edge at cy - 0.1 s then hides the
        // open ends at cy - 0.08 s.
        cairo_arc(cr, cx, cy - s * 0.08, s * 0.18, kPi, 2 * kPi);
        setColor(cr, kInk);
        cairo_set_line_width(cr, s * 0.14);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy - s * 0.08, s * 0.18, kPi, 2 * kPi);
        setColor(cr, rgb("#c9ccd8"));
        cairo_set_line_width(cr, s * 0.08);
        cairo_stroke(cr);
        roundRect(cr, cx - s * 0.27, cy - s * 0.1, s * 0.54, s * 0.42, s * 0.08);
        fillShape(cr, rgb("#ffc83a"), 0.35);
        ellipsePath(cr, cx, cy + s * 0.08, s * 0.06, s * 0.07);
        setColor(cr, kInk);
        cairo_fill(cr);
    } else if (icon == "play") {
        cairo_move_to(cr, cx - s * 0.2, cy - s * 0.28);
        cairo_line_to(cr, cx + s * 0.3, cy);
        cairo_line_to(cr, cx - s * 0.2, cy + s * 0.28);
        cairo_close_path(cr);
        fillShape(cr, white, 0.0);
    } else if (icon == "coins") {
        iconCoinStack(cr, cx, cy, s);
    } else if (icon == "key") {
        iconKey(cr, cx, cy, s, rgb("#ffc83a"));
    } else if (icon == "rank") {
        for (int i = 0; i < 3; ++i) {
            // From left to right the bars are 0.40 s, 0.50 s and 0.30 s high, like a winners'
            // podium. Taking h off the common foot at cy + 0.28 s makes them grow upwards.
            const double h = s * (0.25 + (i == 1 ? 0.25 : i == 0 ? 0.15 : 0.05));
            roundRect(cr, cx - s * 0.3 + i * s * 0.2, cy + s * 0.28 - h, s * 0.18, h, s * 0.03);
            fillShape(cr, i == 1 ? rgb("#ffd84a") : white, 0.2);
        }
        iconStar(cr, cx - s * 0.01, cy - s * 0.26, s * 0.34, rgb("#ffd84a"));
    } else if (icon == "achieve") {
        ellipsePath(cr, cx, cy - s * 0.06, s * 0.22, s * 0.22);
        fillShape(cr, rgb("#ffd84a"), 0.35);
        cairo_move_to(cr, cx - s * 0.12, cy + s * 0.1);
        cairo_line_to(cr, cx - s * 0.2, cy + s * 0.36);
        cairo_line_to(cr, cx, cy + s * 0.26);
        cairo_line_to(cr, cx + s * 0.2, cy + s * 0.36);
        cairo_line_to(cr, cx + s * 0.12, cy + s * 0.1);
        cairo_close_path(cr);
        fillShape(cr, rgb("#e0574f"), 0.2);
        iconStar(cr, cx, cy - s * 0.06, s * 0.26, white);
    } else if (icon == "login") {
        ellipsePath(cr, cx, cy - s * 0.14, s * 0.14, s * 0.14);
        fillShape(cr, white, 0.0);
        // The upper half of a circle, closed along its diameter, makes the shoulders below the
        // head.
        cairo_arc(cr, cx, cy + s * 0.3, s * 0.26, kPi, 2 * kPi);
        cairo_close_path(cr);
        fillShape(cr, white, 0.0);
    } else if (icon == "gold") {
        iconCoinStack(cr, cx, cy + s * 0.05, s * 0.9);
        sparkle(cr, cx - s * 0.3, cy - s * 0.3, s * 0.12, white);
        sparkle(cr, cx + s * 0.35, cy - s * 0.32, s * 0.09, white);
    }
}

// ---------------------------------------------------------------------------
// Buttons and plates

struct PlateStyle {
    // The one colour a caller chooses. drawPlate derives the rim, the pressed tone and the
    // disabled tone from it, and the two flags may be set together.
    Color face;
    bool pressed = false;
    bool disabled = false;
    std::string shape;
};

// All layers of a plate take their outline from here, so shadow, rim, face and highlight keep the
// same form at each inset. Any name other than circle or pill, the empty one included, gives
// rounded corners with a radius of 0.24 of the shorter side, or 9.6 for a side of 40.
void platePath(cairo_t* cr, const std::string& shape, double x, double y, double w, double h) {
    if (shape == "circle") {
        ellipsePath(cr, x + w / 2, y + h / 2, w / 2, h / 2);
    } else {
        roundRect(cr, x, y, w, h, shape == "pill" ? h / 2 : std::min(w, h) * 0.24);
    }
}

// Plate in the box (x, y, w, h): rim 2 points darker, a light top edge; the
// pressed form sits 1 point lower, darker, with a thinner rim.
void drawPlate(cairo_t* cr, double x, double y, double w, double h, const PlateStyle& p) {
    Color face = p.face;
    if (p.disabled) {
        // The brightness of the face as a grey, with weights for red, green and blue that add up
        // to 1. Blending with it mutes the hue, and alpha is unchanged because both colours carry
        // the same one. This runs before the pressed darkening, so that acts on the muted colour.
        const double g = face.r * 0.3 + face.g * 0.59 + face.b * 0.11;
        face = mix(face, {g, g, g, face.a}, 0.85);
    }
    // Rim and face move down together by this amount. drawButton and drawPriceButton shift their
    // icons by the same 1.0, so a change here has to be made there too.
    const double drop = p.pressed ? 1.0 : 0.0;
    if (p.pressed) {
        face = darker(face, 0.16);
    }
    // a soft shadow under the plate (omitted when pressed: it sits on it)
    if (!p.pressed) {
        platePath(cr, p.shape, x + 0.5, y + 1.5, w - 1, h - 1.5);
        setColor(cr, withAlpha(kInk, 0.35));
        cairo_fill(cr);
    }
    // The height without the 1.5 kept at the bottom for the shadow. A pressed plate moves into
    // that reserve and still ends inside the box: its rim stops at y + h - 0.5, against y + h -
    // 1.5 when released.
    const double ph = h - 1.5;
    platePath(cr, p.shape, x + 0.5, y + 0.5 + drop, w - 1, ph - 0.5);
    setColor(cr, darker(face, 0.32));
    cairo_fill_preserve(cr);
    strokeInk(cr, 1.0);
    // The face is inset by 2 from the rim on all four sides, and that margin is the visible rim.
    platePath(cr, p.shape, x + 2.5, y + 2.5 + drop, w - 5, ph - 4.5);
    fillFlat(cr, face, p.pressed ? 0.06 : 0.2);
    if (!p.pressed) {
        // the light top edge
        cairo_save(cr);
        // The face's outline becomes the clip, and the same outline moved up by 82 percent of its
        // height is filled with faint white. What is left is a light strip over the top 18 percent
        // whose lower edge follows the plate's form. Without the clip the moved copy would spill
        // out above the plate, and without the restore it would cut off the icon and caption drawn
        // later.
        platePath(cr, p.shape, x + 2.5, y + 2.5, w - 5, ph - 4.5);
        cairo_clip(cr);
        platePath(cr, p.shape, x + 2.5, y + 2.5 - (ph - 4.5) * 0.82, w - 5, ph - 4.5);
        setColor(cr, withAlpha({1, 1, 1, 1}, 0.35));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// Plate, icon and caption share the same drop, so the content sinks with the plate. By default the
// icon sits at 46 percent of the height and is sized from the shorter side: on a button of 60 by
// 40 it is 24.8 large and centred at y = 18.4, or 19.4 when pressed.
void drawButton(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.2);
    PlateStyle p;
    p.face = r.color("color", "#f0a43a");
    p.pressed = r.integer("pressed", 0) != 0;
    p.disabled = r.integer("disabled", 0) != 0;
    p.shape = r.str("shape", "round");
    drawPlate(cr, 0, 0, r.width, r.height, p);
    const double drop = p.pressed ? 1.0 : 0.0;
    const std::string icon = r.str("icon", "none");
    const double iconArea = r.num("iconsize", std::min(r.width, r.height) * 0.62);
    const double iy = r.height * r.num("icony", 0.46) + drop;
    const double ix = r.width * r.num("iconx", 0.5);
    if (icon != "none") {
        if (p.pressed) {
            // A pressed icon is drawn into a group of its own and then painted as a whole at 85
            // percent. Fading each shape separately would let an icon's lower layers show through
            // the upper ones. The same flag guards push and pop, which keeps them balanced.
            cairo_push_group(cr);
        }
        drawIcon(cr, icon, ix, iy, iconArea);
        if (p.pressed) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, 0.85);
        }
    }
    // The caption stays centred whether or not there is an icon, so a recipe that has both uses
    // iconx, icony and iconsize to move the icon out of the way.
    if (r.has("caption")) {
        drawText(cr, r.text("caption"), r.width / 2, r.height * 0.48 + drop,
                 r.num("textsize", r.height * 0.42), rgb("#ffffff"), Align::Center, true, 1.4);
    }
}

// A round button over a price tag: the plate fills the picture's width at the
// top; the tag below it carries a key and leaves room, right of the key, for
// the price the game writes centred on the button, 4 right of its middle and
// 28 below it (the picture is 14 taller than wide for that).
void drawPriceButton(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.2);
    const double W = r.width, H = r.height;
    const bool pressed = r.integer("pressed", 0) != 0;
    // The round plate takes a square of side W at the top, and the tag gets the remaining height:
    // W = 44 and H = 58 leave 14. The tag's shape starts 6 higher than that, at W - 6, so the
    // plate painted later overlaps it and no gap opens between them.
    const double tagH = H - W;
    roundRect(cr, 5, H - tagH - 6, W - 10, tagH + 5, (tagH + 5) / 2);
    fillShape(cr, r.color("tag", "#fff3d0"), 0.2);
    iconKey(cr, 14, H - tagH / 2 - 1.5, 13, rgb("#ffc83a"));
    PlateStyle p;
    p.face = r.color("color", "#8a6ad8");
    p.pressed = pressed;
    p.shape = "circle";
    drawPlate(cr, 0, 0, W, W, p);
    drawIcon(cr, r.str("icon", "lock"), W / 2, W * 0.46 + (pressed ? 1.0 : 0.0),
             r.num("iconsize", W * 0.6));
}

// The layers go from rim to face, band, corner stars and film holes, and the last three are off by
// default. The rim shape is inset by 1 and the face by 5, so 4 points of rim show; the face's
// radius is 3 smaller, which keeps the corners nearly parallel.
void drawPanel(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.5);
    const double W = r.width, H = r.height;
    const Color face = r.color("color", "#fff3d6");
    const Color rim = r.color("rim", "#d08a3a");
    const double radius = r.num("radius", 14);
    roundRect(cr, 1, 1, W - 2, H - 2, radius);
    setColor(cr, rim);
    cairo_fill_preserve(cr);
    strokeInk(cr, 1.5);
    roundRect(cr, 5, 5, W - 10, H - 10, radius - 3);
    fillFlat(cr, face, 0.12);
    const double band = r.num("band", 0);
    if (band > 0) {
        // The band is a plain rectangle whose upper corners would stick out over the rounded rim,
        // so it is clipped to the face. Its lower line is drawn inside the same clip, and the
        // restore frees the stars and holes that follow.
        cairo_save(cr);
        roundRect(cr, 5, 5, W - 10, H - 10, radius - 3);
        cairo_clip(cr);
        cairo_rectangle(cr, 5, 5, W - 10, band);
        fillFlat(cr, r.color("bandcolor", "#f7c35a"), 0.25);
        cairo_move_to(cr, 5, 5 + band);
        cairo_line_to(cr, W - 5, 5 + band);
        strokeInk(cr, 1.0);
        cairo_restore(cr);
    }
    const std::string deco = r.str("deco", "none");
    if (deco == "corners") {
        for (int i = 0; i < 4; ++i) {
            // i % 2 chooses left or right and i / 2 top or bottom, so four passes visit the four
            // corners, each 13 in from both edges.
            const double x = (i % 2) ? W - 13 : 13, y = (i / 2) ? H - 13 : 13;
            iconStar(cr, x, y, 12, rgb("#ffd84a"));
        }
    }
    if (r.integer("holes", 0) != 0) {
        // a film strip: sprocket holes along both long edges
        for (double x = 12; x < W - 8; x += 16) {
            // Holes are 8 wide at steps of 16, so gaps and holes are equally long. The loop's
            // limit of W - 8 makes the last hole end inside the picture.
            roundRect(cr, x, 3, 8, 5, 1.5);
            roundRect(cr, x, H - 8, 8, 5, 1.5);
        }
        setColor(cr, rgb("#fdf6e4"));
        cairo_fill(cr);
        // CLEAR removes pixels inside the path instead of painting them, which cuts a transparent
        // window through everything drawn so far, the face included. The operator stays in the
        // context until changed, so it has to return to OVER, or whatever is drawn next would
        // erase as well.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        roundRect(cr, 10, 10, W - 20, H - 20, 4);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
}

void drawRow(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.2);
    const double W = r.width, H = r.height;
    // Rows stand at x 0 in the 320-wide window, whose rim is 5 wide: the plate
    // starts 5 in, so it sits inside the window's face instead of on its rim.
    const double left = 5;
    // the cover is laid over a row to lock it, so it is the shade alone
    if (r.integer("cover", 0) == 0) {
        // The plate runs from x = 5 to W - 1 and from y = 1 to H - 1. The thin line inside keeps 3
        // away from each of its edges, so both outlines must be moved together.
        roundRect(cr, left, 1, W - left - 1, H - 2, 10);
        fillShape(cr, r.color("color", "#fff8e6"), 0.1);
        roundRect(cr, left + 3, 4, W - left - 7, H - 8, 8);
        setColor(cr, withAlpha(r.color("rim", "#e8c890"), 0.9));
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    } else {
        // The shade reaches half a point further than the row's plate on each side, from x = 4.5
        // to W - 0.5, so the straight edges of the row below do not show as a light line. Being
        // partly transparent, it leaves the row visible.
        roundRect(cr, left - 0.5, 0.5, W - left, H - 1, 10);
        setColor(cr, {0.08, 0.06, 0.12, 0.62});
        cairo_fill(cr);
        drawIcon(cr, "lock", W - 30, H / 2, 30);
    }
}

void drawBar(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.2);
    const double W = r.width, H = r.height;
    // Each radius is half the height of its own shape, which gives fully round ends. With H = 24
    // the outer shape is 22.4 high with a radius of 11.2, the inner one 18 high with a radius of
    // 9.
    roundRect(cr, 0.8, 0.8, W - 1.6, H - 1.6, H / 2 - 0.8);
    setColor(cr, r.color("rim", "#8a5a2a"));
    cairo_fill_preserve(cr);
    strokeInk(cr, 1.0);
    roundRect(cr, 3, 3, W - 6, H - 6, H / 2 - 3);
    fillFlat(cr, r.color("color", "#fff3d0"), 0.25);
    // The presence of the setting turns the slot on, and its number is the x of the slot's centre,
    // so slot=0 would still draw one, at the left edge.
    if (r.has("slot")) {
        ellipsePath(cr, r.num("slot", 14), H / 2, H / 2 - 3.5, H / 2 - 3.5);
        setColor(cr, withAlpha(r.color("rim", "#8a5a2a"), 0.25));
        cairo_fill(cr);
    }
}

// Hit-point bars: the frame, the maximum (drawn light: the game tints it red)
// and the fill, whose colour steps up with the investment level.
void drawHp(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.0);
    const std::string part = r.str("part", "bar");
    const int level = std::clamp(r.integer("level", 1), 1, 7);
    const double W = r.width, H = r.height;
    // One colour per level, read as level - 1 after the clamp to 1..7; the clamp and the number of
    // entries have to agree.
    static const char* fills[] = {"#7ed957", "#5fd0a0", "#4fc3f7", "#7a8cf0",
                                  "#b07af0", "#f07ad0", "#ffc83a"};
    if (part == "bg") {
        // All parts use this same outer outline, so frame, maximum and fill made at one size lie
        // exactly over each other.
        roundRect(cr, 0.5, 0.5, W - 1, H - 1, H / 2 - 0.5);
        setColor(cr, rgb("#3a2a3a"));
        cairo_fill_preserve(cr);
        strokeInk(cr, 1.0);
        roundRect(cr, 2, 2, W - 4, H - 4, H / 2 - 2);
        setColor(cr, rgb("#1e1622"));
        cairo_fill(cr);
    } else if (part == "max") {
        roundRect(cr, 0.5, 0.5, W - 1, H - 1, H / 2 - 0.5);
        fillFlat(cr, rgb("#ffd0d0"), 0.3);
        for (int i = 1; i < level + 2; ++i) {
            // The ticks cut the bar into level + 2 equal parts, which takes level + 1 lines. For
            // level 1 and a width of 60 they stand at 20 and 40. W is a double, so the division
            // does not round.
            const double x = W * i / (level + 2);
            cairo_move_to(cr, x, 1.5);
            cairo_line_to(cr, x, H - 1.5);
        }
        setColor(cr, withAlpha(rgb("#ffffff"), 0.7));
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    } else {
        // Any part other than bg and max ends up here, the default bar among them. The second,
        // flatter shape along the top is a gloss that is laid over the fill.
        roundRect(cr, 0.5, 0.5, W - 1, H - 1, H / 2 - 0.5);
        fillFlat(cr, rgb(fills[level - 1]), 0.35);
        roundRect(cr, 2, 1.2, W - 4, H * 0.3, H * 0.15);
        setColor(cr, withAlpha(rgb("#ffffff"), 0.5));
        cairo_fill(cr);
    }
}

void drawCoin(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.0);
    const double W = r.width, H = r.height;
    const double cx = W / 2, cy = H / 2, rr = std::min(W, H) / 2 - 1;
    // a slight turn: the coin is caught a little edge-on, so a shower of them
    // reads as spinning
    const double turn = r.num("turn", 0.88);
    // A darker disc moved slightly right and down shows behind the front as the coin's thickness,
    // so it has to be painted first. turn narrows the width only: 1 gives a full circle and
    // smaller values turn the coin further away.
    ellipsePath(cr, cx + rr * 0.06, cy + rr * 0.05, rr * turn, rr);
    fillShape(cr, darker(r.color("color", "#ffc83a"), 0.25), 0.0);
    ellipsePath(cr, cx, cy, rr * turn, rr);
    fillShape(cr, r.color("color", "#ffc83a"), 0.35);
    ellipsePath(cr, cx, cy, rr * turn * 0.72, rr * 0.72);
    setColor(cr, withAlpha(darker(r.color("color", "#ffc83a"), 0.3), 0.6));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    if (r.has("value")) {
        const std::string v = r.str("value");
        // Longer values get smaller type: 1.15 of the radius for one character or none, 0.95 for
        // two and 0.72 from three on. size() counts bytes, which for digits is the same as
        // characters.
        const double size = rr * (v.size() <= 1 ? 1.15 : v.size() == 2 ? 0.95 : 0.72);
        drawText(cr, v, cx, cy + 0.2, size, rgb("#8a4a10"), Align::Center, true);
    } else {
        iconStar(cr, cx, cy, rr * 1.0, lighter(r.color("color", "#ffc83a"), 0.35));
    }
    sparkle(cr, cx - rr * 0.45, cy - rr * 0.5, rr * 0.35, {1, 1, 1, 0.9});
}

void drawKeyPicture(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.1);
    const double s = std::min(r.width, r.height);
    if (r.integer("bubble", 0) != 0) {
        // The bubble is a half-transparent disc with a bright rim and a small reflection. The key
        // is painted over it at 0.7 s, against 1.05 s without a bubble, so that it fits inside.
        ellipsePath(cr, r.width / 2, r.height / 2, s / 2 - 1, s / 2 - 1);
        setColor(cr, withAlpha(rgb("#bfe8ff"), 0.45));
        cairo_fill_preserve(cr);
        setColor(cr, withAlpha(rgb("#ffffff"), 0.9));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        ellipsePath(cr, r.width * 0.34, r.height * 0.3, s * 0.1, s * 0.07);
        setColor(cr, {1, 1, 1, 0.9});
        cairo_fill(cr);
        iconKey(cr, r.width / 2, r.height / 2, s * 0.7, rgb("#ffc83a"));
    } else {
        iconKey(cr, r.width / 2, r.height / 2, s * 1.05, rgb("#ffc83a"));
    }
}

void drawPocket(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.1);
    const double W = r.width, H = r.height;
    // Body, tie and ruffle use fractions of W and H separately, so the pouch stretches with a
    // picture that is not square. The star on it is sized from H alone.
    cairo_move_to(cr, W * 0.3, H * 0.28);
    cairo_curve_to(cr, W * 0.02, H * 0.5, W * 0.05, H * 0.95, W * 0.5, H * 0.95);
    cairo_curve_to(cr, W * 0.95, H * 0.95, W * 0.98, H * 0.5, W * 0.7, H * 0.28);
    cairo_close_path(cr);
    fillShape(cr, r.color("color", "#c8844a"), 0.25);
    roundRect(cr, W * 0.28, H * 0.2, W * 0.44, H * 0.12, H * 0.05);
    fillShape(cr, rgb("#8a5a2a"), 0.0);
    cairo_move_to(cr, W * 0.35, H * 0.2);
    cairo_curve_to(cr, W * 0.3, H * 0.02, W * 0.45, H * 0.1, W * 0.5, H * 0.2);
    cairo_curve_to(cr, W * 0.55, H * 0.1, W * 0.7, H * 0.02, W * 0.65, H * 0.2);
    cairo_close_path(cr);
    fillShape(cr, r.color("color", "#c8844a"), 0.2);
    ellipsePath(cr, W * 0.5, H * 0.62, W * 0.16, H * 0.16);
    fillShape(cr, rgb("#ffd84a"), 0.3);
    iconStar(cr, W * 0.5, H * 0.62, H * 0.22, lighter(rgb("#ffd84a"), 0.4));
}

void drawIconPicture(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(r.num("outline", 1.1));
    const double s = std::min(r.width, r.height);
    // The names tested below are drawn here, several of them with settings of this recipe such as
    // color, caption or alpha. The rest go to drawIcon with the shorter side as their size.
    const std::string icon = r.str("icon", "star");
    // The disc is a backing for whichever icon follows, so it is painted first, and it appears
    // only if the recipe gives its colour.
    if (r.has("disc")) {
        ellipsePath(cr, r.width / 2, r.height / 2, s / 2 - 1, s / 2 - 1);
        fillShape(cr, r.color("disc", "#4f9ae0"), 0.25);
    }
    if (icon == "star") {
        iconStar(cr, r.width / 2, r.height / 2, s, r.color("color", "#ffd84a"));
    } else if (icon == "badge") {
        ellipsePath(cr, r.width / 2, r.height / 2, s / 2 - 1, s / 2 - 1);
        fillShape(cr, r.color("color", "#ff4a3d"), 0.35);
        drawText(cr, "!", r.width / 2, r.height / 2, s * 0.62, rgb("#ffffff"));
    } else if (icon == "face") {
        iconZombieFace(cr, r.width / 2, r.height / 2 + s * 0.04, s * 1.1, false);
    } else if (icon == "king") {
        iconZombieFace(cr, r.width / 2, r.height / 2 + s * 0.08, s * 0.95, true);
    } else if (icon == "holder") {
        ellipsePath(cr, r.width / 2, r.height / 2, s / 2 - 0.8, s / 2 - 0.8);
        setColor(cr, rgb("#7a1f1f"));
        cairo_fill_preserve(cr);
        strokeInk(cr, 1.0);
        // The inner disc has a radius 1.8 smaller and sits 0.6 lower, so the rim is 2.4 thick at
        // the top and 1.2 at the bottom, which makes the holder look hollow.
        ellipsePath(cr, r.width / 2, r.height / 2 + 0.6, s / 2 - 2.6, s / 2 - 2.6);
        setColor(cr, rgb("#3a0e12"));
        cairo_fill(cr);
    } else if (icon == "ring") {
        ellipsePath(cr, r.width / 2, r.height / 2, s / 2 - 2, s / 2 - 2);
        setColor(cr, withAlpha(rgb("#ffffff"), r.num("alpha", 0.25)));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else if (icon == "age") {
        roundRect(cr, 1, 1, r.width - 2, r.height - 2, 4);
        fillShape(cr, rgb("#f0a43a"), 0.2);
        drawText(cr, r.text("caption", "12"), r.width / 2, r.height / 2, r.height * 0.55,
                 rgb("#ffffff"), Align::Center, true, 1.0);
    } else if (icon == "bar") {
        roundRect(cr, 0, 0, r.width, r.height, r.height / 2);
        setColor(cr, r.color("color", "#ffffff"));
        cairo_fill(cr);
    } else {
        drawIcon(cr, icon, r.width / 2, r.height / 2, s);
    }
}

// Skill books and balls: one colour per skill, deepening with its number.
const char* skillColor(int level) {
    // Eleven entries, read as level - 1 after a clamp to 1..11, so level 0 gives the first colour
    // and level 20 the last. The bound and the table must grow together. The result points at a
    // string literal, so callers have nothing to free.
    static const char* colors[] = {"#ffd84a", "#ff7a3a", "#7fd8ff", "#4fa8f0", "#a8f0c0", "#ff5a4a",
                                   "#c0b8ff", "#e8eef8", "#f0a060", "#ff6a9a", "#8a5ad0"};
    return colors[std::clamp(level, 1, 11) - 1];
}

void iconSkillBook(cairo_t* cr, double cx, double cy, double s, Color c, int level) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A small turn counter-clockwise around the book's middle; cover, pages and star are all
    // placed relative to that middle and lean together.
    cairo_rotate(cr, -0.12);
    roundRect(cr, -s * 0.34, -s * 0.4, s * 0.68, s * 0.8, s * 0.08);
    fillShape(cr, c, 0.25);
    roundRect(cr, s * 0.22, -s * 0.36, s * 0.09, s * 0.72, s * 0.04);
    fillShape(cr, rgb("#fdf6e4"), 0.0);
    // From level 6 on the star has 8 points instead of 5. The magic icon in drawIcon passes 3 and
    // so shows the five-pointed one.
    starPath(cr, -s * 0.05, 0, s * 0.2, s * 0.09, level >= 6 ? 8 : 5);
    fillShape(cr, rgb("#ffe88a"), 0.3);
    cairo_restore(cr);
}

void drawSkillBook(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.2);
    // No clamp is needed at this point: skillColor limits the level itself, and iconSkillBook only
    // compares it with 6.
    const int level = r.integer("level", 1);
    const double s = std::min(r.width, r.height);
    glow(cr, r.width / 2, r.height / 2, s * 0.5, withAlpha(rgb(skillColor(level)), 0.35));
    // Book and glow start from the same skill colour. The book takes a darker tone of it, so it
    // stands out from its own light.
    iconSkillBook(cr, r.width / 2, r.height / 2, s * 0.9, darker(rgb(skillColor(level)), 0.25),
                  level);
}

void drawSkillBall(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(0.8);
    const int level = r.integer("level", 1);
    const double s = std::min(r.width, r.height);
    const double cx = r.width / 2, cy = r.height / 2;
    ellipsePath(cr, cx, cy, s / 2 - 0.6, s / 2 - 0.6);
    fillShape(cr, rgb(skillColor(level)), 0.45);
    // a mark that differs per skill, so the three balls read apart
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Gives 3 to 7 points and repeats after five levels: 1, 6 and 11 all get 4. The last argument
    // of starPath and the ball's colour also depend on the level, which keeps such skills apart.
    const int points = 3 + (level % 5);
    starPath(cr, 0, 0, s * 0.28, s * 0.12, points, level * 0.3);
    setColor(cr, withAlpha(rgb("#ffffff"), 0.85));
    cairo_fill(cr);
    cairo_restore(cr);
    ellipsePath(cr, cx - s * 0.17, cy - s * 0.2, s * 0.1, s * 0.07);
    setColor(cr, {1, 1, 1, 0.9});
    cairo_fill(cr);
}

void drawStopwatch(cairo_t* cr, const PictureRecipe& r) {
    const double W = r.width, H = r.height;
    const double s = std::min(W, H * 0.86);
    // The outline grows with the watch, 1 at a size of 60 and 2 at 120, so its weight looks the
    // same at each size.
    setLineWidth(s / 60.0);
    // The dial is placed from the lower edge, its centre s / 2 + 2 above it. Spare height
    // therefore collects at the top, where the button is.
    const double cx = W / 2, cy = H - s / 2 - 2;
    roundRect(cr, cx - s * 0.09, cy - s * 0.62, s * 0.18, s * 0.14, s * 0.04);
    fillShape(cr, rgb("#c9ccd8"), 0.3);
    ellipsePath(cr, cx, cy - s * 0.65, s * 0.13, s * 0.06);
    fillShape(cr, rgb("#e0574f"), 0.3);
    ellipsePath(cr, cx, cy, s * 0.48, s * 0.48);
    fillShape(cr, rgb("#ffc83a"), 0.3);
    ellipsePath(cr, cx, cy, s * 0.4, s * 0.4);
    fillShape(cr, rgb("#fffdf4"), 0.0);
    for (int i = 0; i < 12; ++i) {
        // Twelve marks, 30 degrees apart, each from 0.33 s to 0.37 s from the centre and so inside
        // the face's radius of 0.4 s. They are collected in one path and inked together after the
        // loop.
        const double a = i * kPi / 6;
        cairo_move_to(cr, cx + std::cos(a) * s * 0.33, cy + std::sin(a) * s * 0.33);
        cairo_line_to(cr, cx + std::cos(a) * s * 0.37, cy + std::sin(a) * s * 0.37);
    }
    strokeInk(cr, s / 50);
    // the hands stay clear of the middle, where the game prints the countdown
    cairo_move_to(cr, cx, cy - s * 0.2);
    cairo_line_to(cr, cx, cy - s * 0.34);
    strokeInk(cr, s / 30);
}

void drawChest(cairo_t* cr, const PictureRecipe& r) {
    const double W = r.width, H = r.height;
    const double s = std::min(W, H);
    setLineWidth(1.2);
    // Only frame 2 opens the chest; any other number draws it shut.
    const bool open = r.integer("frame", 1) == 2;
    const double cx = W / 2;
    if (open) {
        // The light comes first so that box, lid and coins stand in front of it.
        glow(cr, cx, H * 0.42, s * 0.5, withAlpha(rgb("#fff3a0"), 0.9));
    }
    roundRect(cr, cx - s * 0.42, H * 0.45, s * 0.84, H * 0.5, s * 0.08);
    fillShape(cr, rgb("#b0703a"), 0.2);
    cairo_rectangle(cr, cx - s * 0.42, H * 0.6, s * 0.84, H * 0.06);
    fillShape(cr, rgb("#ffc83a"), 0.0);
    if (open) {
        // The open lid narrows from 0.84 s at the hinge to 0.72 s at the top, which makes it look
        // tilted back. The coins follow after it and the box, so they lie in front of both.
        cairo_move_to(cr, cx - s * 0.42, H * 0.45);
        cairo_line_to(cr, cx - s * 0.36, H * 0.12);
        cairo_line_to(cr, cx + s * 0.36, H * 0.12);
        cairo_line_to(cr, cx + s * 0.42, H * 0.45);
        cairo_close_path(cr);
        fillShape(cr, rgb("#6a3f22"), 0.1);
        iconCoinStack(cr, cx, H * 0.4, s * 0.5);
        sparkle(cr, cx - s * 0.25, H * 0.15, s * 0.08, {1, 1, 1, 1});
        sparkle(cr, cx + s * 0.28, H * 0.22, s * 0.06, {1, 1, 1, 1});
    } else {
        cairo_move_to(cr, cx - s * 0.42, H * 0.47);
        cairo_curve_to(cr, cx - s * 0.4, H * 0.12, cx + s * 0.4, H * 0.12, cx + s * 0.42, H * 0.47);
        cairo_close_path(cr);
        fillShape(cr, rgb("#c8844a"), 0.25);
    }
    // The lock plate is painted in both states and last, so it stays on top of the lid's lower
    // edge or the coins.
    roundRect(cr, cx - s * 0.07, H * 0.42, s * 0.14, H * 0.18, s * 0.03);
    fillShape(cr, rgb("#ffd84a"), 0.3);
}

// ---------------------------------------------------------------------------
// Words: logos and labels

void drawWord(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.4);
    const double W = r.width, H = r.height;
    // title has a layout of its own and returns early. ribbon, tag and burst put a plate behind
    // the text, and any other style, label included, gets the text alone. The running sparkle of
    // frame applies to these and not to title.
    const std::string style = r.str("style", "label");
    const std::string text = r.text("caption", "ZUMBRELIX");
    const std::string family = r.str("font", "DejaVu Sans");
    const Color fillC = r.color("color", "#ffd84a");
    const Color plate = r.color("plate", "#e0574f");
    if (style == "title") {
        // The game's name over a sunburst, with a zombie hand rising from it.
        // Everything is laid in the picture's top H - clear points: the title
        // menu puts a button over the bottom of the picture.
        const double Hc = H - r.num("clear", 0);
        // Vertical positions in the title come from Hc and not from H, so a larger clear moves
        // disc, hand, title and subtitle up together. With H = 200 and clear = 40, Hc is 160 and
        // the middle lies at 80.
        const double cy = Hc * 0.5;
        const double reach = std::min(W / 2, Hc / 2) - 2;
        // rays that fade out to nothing before the picture's edge
        const Color burst = r.color("burst", "#fff3b0");
        // The gradient ends at the length of the rays with alpha 0, so they have no hard outer
        // edge. The stops differ in alpha only, which keeps the colour steady while it fades.
        cairo_pattern_t* fade = cairo_pattern_create_radial(W / 2, cy, 0, W / 2, cy, reach);
        cairo_pattern_add_color_stop_rgba(fade, 0, burst.r, burst.g, burst.b, 0.7);
        cairo_pattern_add_color_stop_rgba(fade, 0.6, burst.r, burst.g, burst.b, 0.45);
        cairo_pattern_add_color_stop_rgba(fade, 1, burst.r, burst.g, burst.b, 0.0);
        // The wedges start kPi / 8 apart and are kPi / 16 wide, so sixteen rays and sixteen equal
        // gaps fill the circle. They share one path and are filled once.
        for (int i = 0; i < 16; ++i) {
            cairo_move_to(cr, W / 2, cy);
            cairo_arc(cr, W / 2, cy, reach, i * kPi / 8, i * kPi / 8 + kPi / 16);
            cairo_close_path(cr);
        }
        cairo_set_source(cr, fade);
        cairo_fill(cr);
        // cairo_set_source holds a reference of its own, so the pattern made above can be released
        // here; without this call it would leak.
        cairo_pattern_destroy(fade);
        if (r.has("disc")) {
            ellipsePath(cr, W / 2, cy - Hc * 0.03, Hc * 0.36, Hc * 0.36);
            fillShape(cr, r.color("disc", "#e0574f"), 0.2);
        }
        // the hand
        cairo_save(cr);
        // The hand has its own tilted frame. Its place follows the picture's size, but palm and
        // fingers have fixed measurements, so the hand itself does not grow with the picture.
        cairo_translate(cr, W * 0.8, Hc * 0.3);
        cairo_rotate(cr, 0.25);
        roundRect(cr, -6, -4, 12, 26, 5);
        fillShape(cr, rgb("#8fb07a"));
        for (int i = 0; i < 4; ++i) {
            // Fingers are 3.2 wide at steps of 3.4. The first and the last start 3 lower than the
            // middle two, which gives the uneven row of a hand.
            roundRect(cr, -6 + i * 3.4, -13 + (i == 0 || i == 3 ? 3 : 0), 3.2, 11, 1.6);
            fillShape(cr, rgb("#8fb07a"), 0.0);
        }
        cairo_restore(cr);
        const double size = r.num("textsize", Hc * 0.3);
        // A subtitle pushes the title up from 50 to 44 percent of Hc, making room for the ribbon
        // that starts at 70 percent.
        const double textY = r.has("subtitle") ? Hc * 0.44 : cy;
        // The first pass is a shadow in plain ink, 2 to the right and 3 down; the second lays the
        // coloured, outlined title over it. Size and family have to be the same in both, or the
        // shadow would not match.
        drawText(cr, text, W / 2 + 2, textY + 3, size, kInk, Align::Center, true, 0, kInk,
                 family.c_str());
        drawText(cr, text, W / 2, textY, size, fillC, Align::Center, true, 2.2, kInk,
                 family.c_str());
        if (r.has("subtitle")) {
            const std::string sub = r.text("subtitle");
            const std::string subFamily = r.str("subfont", "DejaVu Sans");
            const double subSize = std::min(H * 0.11, Hc * 0.13);
            // The ribbon is as wide as the measured text plus 12 on each side. The measurement
            // uses the same size, flag and family as the drawText call below; if they differed,
            // the words could run past the ribbon's ends.
            const double sw = textWidth(cr, sub, subSize, true, subFamily.c_str()) + 24;
            const double ribbonH = subSize * 1.6;
            const double ribbonY = Hc * 0.7;
            roundRect(cr, W / 2 - sw / 2, ribbonY, sw, ribbonH, ribbonH / 2);
            fillShape(cr, plate, 0.2);
            drawText(cr, sub, W / 2, ribbonY + ribbonH / 2, subSize, rgb("#ffffff"), Align::Center,
                     true, 0.0, kInk, subFamily.c_str());
        }
        return;
    }
    if (style == "ribbon" || style == "tag") {
        // The depth of the notch cut into both ends of a ribbon, a quarter of the height: for H =
        // 40 it reaches in to x = 11.
        const double inset = style == "ribbon" ? H * 0.25 : 0;
        cairo_move_to(cr, 1, H * 0.2);
        cairo_line_to(cr, inset + 1, H * 0.5);
        cairo_line_to(cr, 1, H * 0.8);
        cairo_line_to(cr, W - 1, H * 0.8);
        cairo_line_to(cr, W - 1 - inset, H * 0.5);
        cairo_line_to(cr, W - 1, H * 0.2);
        cairo_close_path(cr);
        if (style == "tag") {
            // Drops the ribbon outline just built, so a tag is filled as a rounded plate only.
            cairo_new_path(cr);
            roundRect(cr, 1, 1, W - 2, H - 2, H * 0.3);
        }
        fillShape(cr, plate, 0.25);
    } else if (style == "burst") {
        starPath(cr, W / 2, H / 2, std::min(W, H) / 2 - 1, std::min(W, H) * 0.38, 14);
        fillShape(cr, plate, 0.25);
    }
    const int frame = r.integer("frame", 0);
    // Frames count from 1, and 0 or a missing setting means no sparkle. Each frame moves it by 19
    // percent of the width, so frames 1 to 5 stand at 0.12, 0.31, 0.50, 0.69 and 0.88. The smaller
    // one runs the other way near the lower edge, and the text painted afterwards covers both.
    if (frame > 0) {
        // the sparkle that runs along the label, one step per frame
        const double x = W * (0.12 + 0.19 * (frame - 1));
        sparkle(cr, x, H * 0.25, H * 0.22, {1, 1, 1, 1});
        sparkle(cr, W - x, H * 0.78, H * 0.14, {1, 1, 0.8, 1});
    }
    const double size = r.num("textsize", H * 0.48);
    drawText(cr, text, W / 2, H * 0.5, size, fillC, Align::Center, true, 1.6, kInk, family.c_str());
}

// Hints of the command window: a numbered pointer.
// A hint lies across the command button it points at (the window centres
// both at the same height), so its middle stays clear: the button shows
// through between a plate with the step's number at the left and a hand
// pointing in from the right, with a glow behind the button's edges.
void drawHint(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.3);
    const double W = r.width, H = r.height;
    const double clear = H * 0.8; // half the width left clear, a button's and some
    glow(cr, W / 2 - clear + 4, H / 2, H * 0.45, withAlpha(rgb("#ffd84a"), 0.6));
    glow(cr, W / 2 + clear - 4, H / 2, H * 0.45, withAlpha(rgb("#ffd84a"), 0.6));
    // Both end plates come from this lambda and differ only in x and width. It reads cr and H from
    // the function around it. The fill keeps the path, so the gold line follows the same outline.
    auto plate = [&](double x, double w) {
        roundRect(cr, x, 6, w, H - 12, (H - 12) / 2);
        setColor(cr, withAlpha(rgb("#1e1630"), 0.75));
        cairo_fill_preserve(cr);
        setColor(cr, withAlpha(rgb("#ffd84a"), 0.9));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    };
    // What remains of each half after the clear space and a margin. For 160 by 40, clear is 32 and
    // each plate 44 wide, so the plates cover 2 to 46 and 114 to 158 and leave 68 open for the
    // button.
    const double plateW = W / 2 - clear - 4;
    plate(2, plateW);
    plate(W - 2 - plateW, plateW);
    ellipsePath(cr, 2 + plateW / 2, H / 2, H * 0.3, H * 0.3);
    fillShape(cr, rgb("#ffd84a"), 0.3);
    drawText(cr, r.str("number", "1"), 2 + plateW / 2, H / 2, H * 0.38, kInk);
    // the hand, its finger pointing left at the button
    const double hx = W - 2 - plateW / 2 + 3, hy = H / 2;
    // Palm first, then the finger, which spans hx - 15 to hx - 3. The palm begins at hx - 5, so
    // the two overlap by 2 and no gap shows.
    roundRect(cr, hx - 5, hy - 6, 12, 12, 4);
    fillShape(cr, rgb("#f6d2ae"), 0.2);
    roundRect(cr, hx - 15, hy - 5, 12, 5, 2.5);
    fillShape(cr, rgb("#f6d2ae"), 0.2);
}

// ---------------------------------------------------------------------------
// Map

void drawMapCard(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.4);
    const double W = r.width, H = r.height;
    const Color face = r.color("color", "#fff3d6");
    const Color rim = r.color("rim", "#d08a3a");
    roundRect(cr, 1, 1, W - 2, H - 2, 12);
    setColor(cr, rim);
    cairo_fill_preserve(cr);
    strokeInk(cr, 1.4);
    roundRect(cr, 5, 5, W - 10, H - 10, 9);
    fillFlat(cr, face, 0.15);
    // the name plate: the game sets the stage name's foot at 198 above the
    // bottom, just over the picture (centred, 7 up: its top is at 194.5)
    roundRect(cr, 12, H - 222, W - 24, 26, 13);
    // The plate is measured from the bottom and spans H - 222 to H - 196. It therefore keeps its
    // place under the stage name when the card's height changes.
    fillShape(cr, lighter(face, 0.5), 0.0);
    // corner studs
    for (int i = 0; i < 2; ++i) {
        ellipsePath(cr, i ? W - 14 : 14, 14, 3, 3);
        fillShape(cr, rgb("#ffd84a"), 0.3);
    }
    // The seed is taken from the picture's name and not from a clock or a shared counter, so
    // drawing other cards first has no influence on this one's sparkles.
    Scatter s(nameSeed(r.name));
    for (int i = 0; i < 3; ++i) {
        sparkle(cr, s.range(16, W - 16), s.range(H - 50, H - 12), 2.5, withAlpha(rim, 0.8));
    }
}

// The highlight around the chosen card (the card sits 5 in from every side):
// a bright gold rim hugging the card's edge, a glow fading outwards and
// sparkles at the corners, plain to see on any card.
void drawMapGlow(cairo_t* cr, const PictureRecipe& r) {
    const double W = r.width, H = r.height;
    const Color c = r.color("color", "#ffd23a");
    // Four thin outlines, each 1 further in, with alpha rising from 0.15 outside to 0.60 inside: a
    // fade without a gradient. The radius shrinks by 1 at each step, so the corners stay
    // concentric.
    for (int i = 0; i < 4; ++i) {
        roundRect(cr, 1 + i, 1 + i, W - 2 - 2 * i, H - 2 - 2 * i, 15 - i);
        setColor(cr, withAlpha(lighter(c, 0.4), 0.15 + 0.15 * i));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // The rim is one outline stroked three times, each narrower: 4.6 of ink, 3.0 of gold and 1.0
    // of near-white, which leaves 0.8 of ink and 1.0 of gold on either side. The path is rebuilt
    // each time because cairo_stroke clears it.
    roundRect(cr, 4, 4, W - 8, H - 8, 12);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 4.6);
    cairo_stroke(cr);
    roundRect(cr, 4, 4, W - 8, H - 8, 12);
    setColor(cr, c);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    roundRect(cr, 4, 4, W - 8, H - 8, 12);
    setColor(cr, withAlpha(rgb("#fffbe0"), 0.9));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        const double x = (i % 2) ? W - 7 : 7, y = (i / 2) ? H - 7 : 7;
        sparkle(cr, x, y, 6.5, {1, 1, 0.9, 1});
    }
    sparkle(cr, W / 2, 4.5, 4.5, {1, 1, 0.9, 1});
}

void drawTape(cairo_t* cr, const PictureRecipe& r) {
    const double W = r.width, H = r.height;
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        // Each strip is drawn around its own middle near an upper corner and turned by the same
        // angle in opposite directions, so the pair is symmetrical. The frame line follows later
        // and crosses over the tape.
        cairo_translate(cr, i ? W - 10 : 10, 8);
        cairo_rotate(cr, i ? 0.6 : -0.6);
        cairo_rectangle(cr, -14, -5, 28, 10);
        setColor(cr, withAlpha(rgb("#f4e8b0"), 0.85));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    roundRect(cr, 1.5, 1.5, W - 3, H - 3, 4);
    setColor(cr, withAlpha(kInk, 0.9));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    (void)H;
}

// ---------------------------------------------------------------------------
// Vignettes: up to eight other recipes drawn into one framed picture. A figure
// is given by settings with its letter as prefix: a.kind=zombie a.x=10 a.y=20
// a.w=40 a.h=56 a.flip=1 a.skin=#8fb07a ...; bg=<theme> draws the backdrop
// of that theme behind them.

void drawVignette(cairo_t* cr, const PictureRecipe& r) {
    const double W = r.width, H = r.height;
    const bool framed = r.integer("frame", 1) != 0;
    cairo_save(cr);
    if (framed) {
        // The clip lasts until the restore after the figures, so the backdrop and figures that
        // overrun the rounded frame are cut at its edge. With frame=0 neither this clip nor the
        // closing outline is used.
        roundRect(cr, 1, 1, W - 2, H - 2, 8);
        cairo_clip(cr);
    }
    if (r.has("bgcolor")) {
        cairo_rectangle(cr, 0, 0, W, H);
        setColor(cr, r.color("bgcolor", "#fff3d6"));
        cairo_fill(cr);
    }
    if (r.has("bg")) {
        // The backdrop gets a recipe of its own at its full size of 320 by 534, and only theme and
        // house are handed on. The suffix keeps its name different from the vignette's and from
        // those of the figures, which end in a letter.
        PictureRecipe bg;
        bg.kind = "backdrop";
        bg.name = r.name + ":bg";
        bg.width = 320;
        bg.height = 534;
        bg.params["theme"] = r.str("bg");
        bg.params["house"] = r.str("house", "none");
        // By default the 320-wide backdrop is scaled to fill the width, so W = 160 gives 0.5.
        const double scale = r.num("bgscale", W / 320.0);
        // show the band from the horizon down to the lanes
        const double top = r.num("bgtop", 534 - 330);
        cairo_save(cr);
        cairo_scale(cr, scale, scale);
        // This follows the scale, so it counts in backdrop units. The first term centres the
        // backdrop: zero at the default scale, -80 for W = 160 at bgscale=1. The second brings the
        // row at top, 204 by default, to the picture's upper edge.
        cairo_translate(cr, (W / scale - 320) / 2, -top);
        // The painter is found by its kind name at drawing time. If no entry has that name, the
        // scene simply stays without a backdrop.
        for (const PictureKind& k : pictureKinds()) {
            if (std::string(k.name) == "backdrop") {
                k.draw(cr, bg);
            }
        }
        cairo_restore(cr);
    }
    // The letters are also the depth order: a is painted first and ends up at the back, h in
    // front. Gaps are allowed, because a letter without a kind is skipped.
    for (const char* letter : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
        const std::string p = std::string(letter) + ".";
        const std::string kind = r.str(p + "kind");
        // A vignette inside a vignette is skipped as well, which keeps this function from calling
        // itself through the table.
        if (kind.empty() || kind == "vignette") {
            continue;
        }
        PictureRecipe sub;
        sub.kind = kind;
        sub.name = r.name + ":" + letter;
        sub.width = r.num(p + "w", 40);
        sub.height = r.num(p + "h", 56);
        for (const auto& [key, value] : r.params) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test. a.skin becomes skin in the figure's recipe, and a.x or a.flip are
            // copied in the same way. The prefix includes the dot, so a plain setting that begins
            // with the same letter is not taken for the figure's.
            if (key.rfind(p, 0) == 0) {
                sub.params[key.substr(p.size())] = value;
            }
        }
        for (const PictureKind& k : pictureKinds()) {
            if (kind == k.name) {
                cairo_save(cr);
                cairo_translate(cr, r.num(p + "x", 0), r.num(p + "y", 0));
                if (sub.integer("flip", 0) != 0) {
                    // Moving by the width before mirroring keeps the figure in its box: a point at
                    // x lands at width - x, so in a 40-wide figure 10 becomes 30. Mirroring alone
                    // would throw it to the left of its place.
                    cairo_translate(cr, sub.width, 0);
                    cairo_scale(cr, -1, 1);
                }
                // Set anew for each figure, because the painter before it may have left another
                // width behind. A painter that sets its own width overrides the outline given
                // here.
                setLineWidth(sub.num("outline", 1.2));
                k.draw(cr, sub);
                cairo_restore(cr);
            }
        }
    }
    // The clip has to end before the frame is drawn: the frame's line is centred on the clip's
    // outline, so its outer half would be cut away.
    cairo_restore(cr);
    // The cover dims the finished scene. The mark comes after it and keeps its full colours, and
    // the frame line is last and stays undimmed too.
    if (r.has("cover")) {
        roundRect(cr, 0, 0, W, H, framed ? 8 : 0);
        setColor(cr, r.color("cover", "#00000080"));
        cairo_fill(cr);
    }
    if (r.has("mark")) {
        drawIcon(cr, r.str("mark"), W / 2, H / 2, std::min(W, H) * 0.5);
    }
    if (framed) {
        roundRect(cr, 1, 1, W - 2, H - 2, 8);
        strokeInk(cr, 1.6);
    }
}

} // namespace

// Appends one entry per painter and leaves the entries already in the list alone. The names are
// what recipes and a vignette's kind settings refer to, so renaming one breaks the recipes that
// use it. The help texts are written by hand and have to follow the settings each painter reads.
void addInterfaceKinds(std::vector<PictureKind>& kinds) {
    kinds.push_back({"button", drawButton,
                     "plate button: color shape(round|pill|circle) icon iconsize iconx icony "
                     "pressed disabled caption textsize"});
    kinds.push_back({"pricebutton", drawPriceButton,
                     "round button over a price tag with a key: color tag icon iconsize pressed"});
    kinds.push_back({"panel", drawPanel, "window: color rim radius band bandcolor deco holes"});
    kinds.push_back({"row", drawRow, "list row: color rim cover"});
    kinds.push_back({"bar", drawBar, "counter plate: color rim slot"});
    kinds.push_back({"hp", drawHp, "hit points: part(bg|max|bar) level"});
    kinds.push_back({"coin", drawCoin, "coin: value color turn"});
    kinds.push_back({"key", drawKeyPicture, "key: bubble"});
    kinds.push_back({"pocket", drawPocket, "money pouch: color"});
    kinds.push_back({"icon", drawIconPicture,
                     "single icon: icon(star|badge|face|king|holder|ring|age|bar|...) color disc"});
    kinds.push_back({"skillbook", drawSkillBook, "skill book: level 1-11"});
    kinds.push_back({"skillball", drawSkillBall, "skill ball: level 1-11"});
    kinds.push_back({"stopwatch", drawStopwatch, "the heal-mode stopwatch"});
    kinds.push_back({"chest", drawChest, "treasure chest: frame 1 shut, 2 open"});
    kinds.push_back({"word", drawWord,
                     "a picture that is a word: style(title|ribbon|tag|burst|label) caption color "
                     "plate font textsize subtitle subfont disc burst clear frame"});
    kinds.push_back({"hint", drawHint, "command hint: number"});
    kinds.push_back({"mapcard", drawMapCard, "stage card with a name plate at 198: color rim"});
    kinds.push_back({"mapglow", drawMapGlow, "highlight around a card: color"});
    kinds.push_back({"tape", drawTape, "photo tape and frame"});
    kinds.push_back({"vignette", drawVignette,
                     "framed scene: bg(theme) bgcolor bgtop bgscale house cover mark frame, "
                     "figures a. to h. (kind x y w h flip + their settings)"});
}

} // namespace zx::assetgen
