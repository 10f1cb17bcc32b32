// Characters: zombies and their stage cousins (animals, archers, throwers,
// plants), bosses, dogs, the gods, the last humans, angels and the weapons they
// hold. Enemies face left (they mostly come from the right), dogs, humans and
// angels face right, gods face the player.

#include <algorithm>
#include <cmath>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Pictures.h"

namespace zx::assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Scales a figure designed in a dw x dh box to the picture, feet on the bottom
// edge and centred, keeping the outline at about 1.3 points.
double fitFigure(cairo_t* cr, const PictureRecipe& r, double dw, double dh) {
    const double s = std::min(r.width / dw, r.height / dh);
    cairo_translate(cr, (r.width - dw * s) / 2, r.height - dh * s);
    cairo_scale(cr, s, s);
    setLineWidth(r.num("outline", 1.3) / s);
    return s;
}

// ---------------------------------------------------------------------------
// Zombies

struct Look {
    Color skin, cloth, pants, eye, hair, accent;
    std::string build, hat, extra, head, weapon;
    int frame = 1;
    bool big = false;
};

Look readLook(const PictureRecipe& r) {
    Look k;
    k.skin = r.color("skin", "#8fb07a");
    k.cloth = r.color("cloth", "#4f6a8c");
    k.pants = r.color("pants", "#4a4560");
    k.eye = r.color("eye", "#ffe14d");
    k.hair = r.color("hair", "#3b3a2e");
    k.accent = r.color("accent", "#a23a3a");
    k.build = r.str("build", "normal");
    k.hat = r.str("hat", "hair");
    k.extra = r.str("extra", "none");
    k.head = r.str("head", "human");
    k.weapon = r.str("weapon", "none");
    k.frame = std::clamp(r.integer("frame", 1), 1, 5);
    k.big = r.integer("big", 0) != 0;
    return k;
}

void drawHeadwear(cairo_t* cr, const Look& k, double hx, double hy, double hr) {
    const std::string& hat = k.hat;
    if (hat == "hair") {
        cairo_move_to(cr, hx - hr * 0.9, hy - hr * 0.35);
        cairo_curve_to(cr, hx - hr * 0.7, hy - hr * 1.3, hx + hr * 0.8, hy - hr * 1.35,
                       hx + hr * 0.95, hy - hr * 0.2);
        cairo_line_to(cr, hx + hr * 0.5, hy - hr * 0.55);
        cairo_line_to(cr, hx + hr * 0.3, hy - hr * 0.3);
        cairo_line_to(cr, hx, hy - hr * 0.7);
        cairo_line_to(cr, hx - hr * 0.35, hy - hr * 0.45);
        cairo_close_path(cr);
        fillShape(cr, k.hair);
    } else if (hat == "cap") {
        cairo_arc(cr, hx + 0.5, hy - hr * 0.2, hr * 0.95, kPi, 2 * kPi);
        cairo_close_path(cr);
        fillShape(cr, k.accent);
        roundRect(cr, hx - hr * 1.55, hy - hr * 0.35, hr * 1.2, hr * 0.32, hr * 0.15);
        fillShape(cr, darker(k.accent, 0.2));
    } else if (hat == "helmet") {
        cairo_arc(cr, hx, hy - hr * 0.1, hr * 1.08, kPi * 1.02, kPi * 1.98);
        cairo_close_path(cr);
        fillShape(cr, k.accent, 0.35);
        for (int i = 0; i < 3; ++i) {
            ellipsePath(cr, hx - hr * 0.6 + i * hr * 0.6, hy - hr * 0.35, hr * 0.09, hr * 0.09);
            setColor(cr, lighter(k.accent, 0.5));
            cairo_fill(cr);
        }
    } else if (hat == "hood") {
        cairo_arc(cr, hx + hr * 0.1, hy, hr * 1.22, kPi * 0.75, kPi * 2.25);
        cairo_close_path(cr);
        fillShape(cr, k.accent);
        ellipsePath(cr, hx - hr * 0.2, hy + hr * 0.15, hr * 0.82, hr * 0.8);
        setColor(cr, k.skin);
        cairo_fill(cr);
    } else if (hat == "bandana") {
        roundRect(cr, hx - hr * 1.0, hy - hr * 0.62, hr * 2.0, hr * 0.42, hr * 0.15);
        fillShape(cr, k.accent);
        cairo_move_to(cr, hx + hr * 0.9, hy - hr * 0.45);
        cairo_line_to(cr, hx + hr * 1.6, hy - hr * 0.1);
        cairo_line_to(cr, hx + hr * 1.45, hy + hr * 0.3);
        cairo_close_path(cr);
        fillShape(cr, k.accent);
    } else if (hat == "bucket") {
        cairo_move_to(cr, hx - hr * 0.95, hy - hr * 0.3);
        cairo_line_to(cr, hx - hr * 0.7, hy - hr * 1.55);
        cairo_line_to(cr, hx + hr * 0.8, hy - hr * 1.55);
        cairo_line_to(cr, hx + hr * 1.05, hy - hr * 0.3);
        cairo_close_path(cr);
        fillShape(cr, k.accent, 0.35);
    } else if (hat == "beanie") {
        cairo_arc(cr, hx, hy - hr * 0.15, hr * 1.0, kPi, 2 * kPi);
        cairo_close_path(cr);
        fillShape(cr, k.accent);
        roundRect(cr, hx - hr * 1.05, hy - hr * 0.4, hr * 2.1, hr * 0.4, hr * 0.18);
        fillShape(cr, lighter(k.accent, 0.35));
        ellipsePath(cr, hx + hr * 0.1, hy - hr * 1.2, hr * 0.32, hr * 0.32);
        fillShape(cr, rgb("#f4f1ea"));
    } else if (hat == "horns" || hat == "crown") {
        if (hat == "horns") {
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, hx + side * hr * 0.35, hy - hr * 0.85);
                cairo_curve_to(cr, hx + side * hr * 0.6, hy - hr * 1.5, hx + side * hr * 1.0,
                               hy - hr * 1.6, hx + side * hr * 1.25, hy - hr * 1.75);
                cairo_curve_to(cr, hx + side * hr * 1.0, hy - hr * 1.2, hx + side * hr * 0.9,
                               hy - hr * 0.85, hx + side * hr * 0.8, hy - hr * 0.55);
                cairo_close_path(cr);
                fillShape(cr, rgb("#e9dfc4"));
            }
        } else {
            cairo_move_to(cr, hx - hr * 0.8, hy - hr * 0.65);
            for (int i = 0; i < 5; ++i) {
                const double x = hx - hr * 0.8 + i * hr * 0.4;
                cairo_line_to(cr, x + hr * 0.2, hy - hr * (i % 2 == 0 ? 1.55 : 1.2));
                cairo_line_to(cr, x + hr * 0.4, hy - hr * 0.95);
            }
            cairo_line_to(cr, hx + hr * 0.8, hy - hr * 0.65);
            cairo_close_path(cr);
            fillShape(cr, rgb("#8a7d3c"), 0.3);
        }
    } else if (hat == "leaf") {
        cairo_move_to(cr, hx, hy - hr * 0.9);
        cairo_curve_to(cr, hx - hr * 0.2, hy - hr * 1.7, hx + hr * 0.9, hy - hr * 2.0,
                       hx + hr * 1.1, hy - hr * 1.6);
        cairo_curve_to(cr, hx + hr * 0.8, hy - hr * 1.1, hx + hr * 0.3, hy - hr * 0.9, hx,
                       hy - hr * 0.9);
        cairo_close_path(cr);
        fillShape(cr, k.accent);
    } else if (hat == "mohawk") {
        cairo_move_to(cr, hx - hr * 0.6, hy - hr * 0.7);
        for (int i = 0; i < 4; ++i) {
            cairo_line_to(cr, hx - hr * 0.5 + i * hr * 0.4, hy - hr * 1.7);
            cairo_line_to(cr, hx - hr * 0.3 + i * hr * 0.4, hy - hr * 0.9);
        }
        cairo_close_path(cr);
        fillShape(cr, k.accent);
    }
}

void drawZombieHead(cairo_t* cr, const Look& k, double hx, double hy, double hr) {
    const std::string& head = k.head;
    if (head == "bear" || head == "ape") {
        for (int side = -1; side <= 1; side += 2) {
            ellipsePath(cr, hx + side * hr * 0.72, hy - hr * 0.78, hr * 0.36, hr * 0.36);
            fillShape(cr, k.skin);
        }
    } else if (head == "wolf") {
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, hx + side * hr * 0.2, hy - hr * 0.8);
            cairo_line_to(cr, hx + side * hr * 0.55, hy - hr * 1.55);
            cairo_line_to(cr, hx + side * hr * 0.9, hy - hr * 0.5);
            cairo_close_path(cr);
            fillShape(cr, k.skin);
        }
    } else if (head == "boar") {
        cairo_move_to(cr, hx + hr * 0.3, hy - hr * 0.75);
        cairo_line_to(cr, hx + hr * 0.75, hy - hr * 1.3);
        cairo_line_to(cr, hx + hr * 0.95, hy - hr * 0.45);
        cairo_close_path(cr);
        fillShape(cr, k.skin);
    }
    if (k.hat == "hood") {
        drawHeadwear(cr, k, hx, hy, hr);
    }
    ellipsePath(cr, hx, hy, hr, hr * 0.96);
    fillShape(cr, k.skin);
    // Features face left.
    if (head == "bear" || head == "ape") {
        ellipsePath(cr, hx - hr * 0.45, hy + hr * 0.3, hr * 0.5, hr * 0.38);
        fillShape(cr, lighter(k.skin, 0.35), 0.0);
        ellipsePath(cr, hx - hr * 0.75, hy + hr * 0.15, hr * 0.16, hr * 0.12);
        setColor(cr, kInk);
        cairo_fill(cr);
    } else if (head == "wolf") {
        cairo_move_to(cr, hx - hr * 0.3, hy);
        cairo_line_to(cr, hx - hr * 1.45, hy + hr * 0.3);
        cairo_line_to(cr, hx - hr * 0.2, hy + hr * 0.7);
        cairo_close_path(cr);
        fillShape(cr, lighter(k.skin, 0.2));
        ellipsePath(cr, hx - hr * 1.35, hy + hr * 0.3, hr * 0.15, hr * 0.13);
        setColor(cr, kInk);
        cairo_fill(cr);
    } else if (head == "boar") {
        ellipsePath(cr, hx - hr * 0.95, hy + hr * 0.3, hr * 0.3, hr * 0.36);
        fillShape(cr, rgb("#d99a9a"));
        cairo_move_to(cr, hx - hr * 0.6, hy + hr * 0.55);
        cairo_line_to(cr, hx - hr * 0.95, hy + hr * 0.05);
        cairo_line_to(cr, hx - hr * 0.4, hy + hr * 0.45);
        cairo_close_path(cr);
        fillShape(cr, rgb("#f4efdf"));
    } else if (head == "skull") {
        for (int i = 0; i < 2; ++i) {
            ellipsePath(cr, hx - hr * 0.45 + i * hr * 0.62, hy - hr * 0.05, hr * 0.3, hr * 0.34);
            setColor(cr, kInk);
            cairo_fill(cr);
        }
        for (int i = 0; i < 3; ++i) {
            cairo_rectangle(cr, hx - hr * 0.6 + i * hr * 0.28, hy + hr * 0.5, hr * 0.2, hr * 0.25);
        }
        setColor(cr, kInk);
        cairo_fill(cr);
    }
    if (head != "skull" && head != "wolf" && head != "boar") {
        // a crooked mouth with one tooth
        cairo_move_to(cr, hx - hr * 0.85, hy + hr * 0.5);
        cairo_line_to(cr, hx - hr * 0.5, hy + hr * 0.62);
        cairo_line_to(cr, hx - hr * 0.2, hy + hr * 0.48);
        cairo_line_to(cr, hx + hr * 0.1, hy + hr * 0.6);
        strokeInk(cr);
        cairo_move_to(cr, hx - hr * 0.5, hy + hr * 0.6);
        cairo_line_to(cr, hx - hr * 0.4, hy + hr * 0.82);
        cairo_line_to(cr, hx - hr * 0.3, hy + hr * 0.56);
        cairo_close_path(cr);
        setColor(cr, rgb("#f4efdf"));
        cairo_fill(cr);
    }
    if (head == "human") {
        // a stitched scar on the back cheek
        cairo_move_to(cr, hx + hr * 0.3, hy + hr * 0.25);
        cairo_line_to(cr, hx + hr * 0.75, hy + hr * 0.1);
        for (int i = 0; i < 3; ++i) {
            const double sx = hx + hr * (0.38 + i * 0.15);
            cairo_move_to(cr, sx, hy + hr * 0.08);
            cairo_line_to(cr, sx + hr * 0.04, hy + hr * 0.34);
        }
        strokeInk(cr, lineWidth() * 0.6);
        ellipsePath(cr, hx + hr * 0.95, hy + hr * 0.05, hr * 0.2, hr * 0.28);
        fillShape(cr, darker(k.skin, 0.1), 0.0);
    }
    const double eyeR = hr * (k.big ? 0.22 : 0.25);
    brightEye(cr, hx - hr * 0.5, hy - hr * 0.05, eyeR, k.eye);
    brightEye(cr, hx + hr * 0.15, hy - hr * 0.12, eyeR * 0.9, k.eye);
    // a heavy brow
    cairo_move_to(cr, hx - hr * 0.85, hy - hr * 0.42);
    cairo_line_to(cr, hx + hr * 0.35, hy - hr * 0.5);
    strokeInk(cr, lineWidth() * 1.1);
    if (k.hat != "hood") {
        drawHeadwear(cr, k, hx, hy, hr);
    }
}

void drawTorso(cairo_t* cr, const Look& k, double x, double y, double w, double h) {
    const bool furry = k.head != "human" && k.head != "skull";
    roundRect(cr, x, y, w, h, std::min(w, h) * 0.32);
    fillShape(cr, k.cloth);
    if (furry) {
        ellipsePath(cr, x + w * 0.42, y + h * 0.58, w * 0.3, h * 0.3);
        fillFlat(cr, lighter(k.cloth, 0.3));
        return;
    }
    const std::string& e = k.extra;
    if (e == "tie") {
        cairo_move_to(cr, x + w * 0.42, y + 1);
        cairo_line_to(cr, x + w * 0.3, y + h * 0.55);
        cairo_line_to(cr, x + w * 0.42, y + h * 0.7);
        cairo_line_to(cr, x + w * 0.54, y + h * 0.55);
        cairo_close_path(cr);
        fillShape(cr, k.accent);
    } else if (e == "stripes") {
        cairo_save(cr);
        roundRect(cr, x, y, w, h, std::min(w, h) * 0.32);
        cairo_clip(cr);
        for (double sy = y + 3; sy < y + h; sy += 4.5) {
            cairo_rectangle(cr, x, sy, w, 1.8);
        }
        setColor(cr, withAlpha(k.accent, 0.9));
        cairo_fill(cr);
        cairo_restore(cr);
        roundRect(cr, x, y, w, h, std::min(w, h) * 0.32);
        strokeInk(cr);
    } else if (e == "torn") {
        cairo_move_to(cr, x, y + h - 2);
        for (int i = 0; i <= 6; ++i) {
            cairo_line_to(cr, x + w * i / 6.0, y + h + ((i % 2) ? 2.5 : -1.0));
        }
        cairo_line_to(cr, x + w, y + h - 2);
        cairo_close_path(cr);
        fillShape(cr, k.cloth, 0.0);
        ellipsePath(cr, x + w * 0.65, y + h * 0.4, w * 0.12, h * 0.1);
        fillFlat(cr, darker(k.cloth, 0.35));
    } else if (e == "scarf") {
        roundRect(cr, x - 1, y - 1.5, w + 2, 4.5, 2);
        fillShape(cr, k.accent);
        roundRect(cr, x + w * 0.62, y + 1, 3.2, h * 0.45, 1.5);
        fillShape(cr, k.accent);
    } else if (e == "ribs") {
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, x + w * 0.2, y + h * (0.3 + i * 0.2));
            cairo_curve_to(cr, x + w * 0.4, y + h * (0.22 + i * 0.2), x + w * 0.6,
                           y + h * (0.22 + i * 0.2), x + w * 0.8, y + h * (0.3 + i * 0.2));
        }
        setColor(cr, rgb("#ece3c9"));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    } else if (e == "apron") {
        roundRect(cr, x + w * 0.15, y + h * 0.25, w * 0.7, h * 0.8, 2);
        fillShape(cr, k.accent);
    } else if (e == "belt") {
        cairo_rectangle(cr, x, y + h * 0.68, w, h * 0.15);
        fillShape(cr, darker(k.pants, 0.3), 0.0);
        cairo_rectangle(cr, x + w * 0.4, y + h * 0.66, w * 0.2, h * 0.19);
        fillShape(cr, rgb("#d8b040"), 0.0);
    } else if (e == "cape") {
        cairo_move_to(cr, x + w * 0.6, y + 1);
        cairo_line_to(cr, x + w + 4, y + h + 6);
        cairo_line_to(cr, x + w * 0.9, y + h + 3);
        cairo_close_path(cr);
        fillShape(cr, k.accent);
    }
    if (k.big) {
        // studded shoulder pad
        ellipsePath(cr, x + w * 0.75, y + 2, w * 0.28, h * 0.16);
        fillShape(cr, rgb("#5b5466"), 0.3);
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, x + w * (0.6 + i * 0.13), y - 0.5);
            cairo_line_to(cr, x + w * (0.64 + i * 0.13), y - 4.5);
            cairo_line_to(cr, x + w * (0.7 + i * 0.13), y);
            cairo_close_path(cr);
            fillShape(cr, rgb("#d9d3c3"), 0.0);
        }
    }
}

void drawZombie(cairo_t* cr, const PictureRecipe& r) {
    const Look k = readLook(r);
    // The figure is designed in a 40 x 56 box; taller pictures of the same
    // kind (archers, bosses) get a stretched body rather than a bigger head.
    const double designH = 56.0 * std::max(1.0, (r.height / r.width) / 1.4);
    fitFigure(cr, r, 40, designH);
    const double stretch = designH - 56.0;
    cairo_translate(cr, 0, stretch);
    if (k.build == "small") {
        cairo_translate(cr, 20, 56);
        cairo_scale(cr, 0.86, 0.86);
        cairo_translate(cr, -20, -56);
    }
    const int f = k.frame;
    const double phase = f == 1 ? -1.0 : f == 3 ? 1.0 : 0.0;
    const bool attack = f >= 4;
    double lean = 0.0;
    if (f == 4) {
        lean = 0.12;
    } else if (f == 5) {
        lean = -0.14;
    }
    if (k.build == "hunch") {
        lean -= 0.12;
    }
    cairo_translate(cr, 20, 56);
    cairo_rotate(cr, lean);
    cairo_translate(cr, -20, -56);

    const bool fat = k.build == "fat";
    const bool slim = k.build == "slim" || k.build == "tall";
    double tx = fat ? 9.0 : slim ? 13.5 : 12.0;
    double tw = 40.0 - 2 * tx;
    const double ty = (slim ? 22.0 : 24.0) - stretch;
    const double hipY = 41.0;
    const double th = hipY + 1.5 - ty;
    const double hr = fat ? 9.0 : slim ? 8.5 : 9.5;
    const double hx = (k.build == "hunch") ? 16.0 : 19.0;
    const double hy = ty - hr + 1.5;

    // Legs: the far leg first, darker.
    const double legW = fat ? 6.0 : 5.2;
    double backFoot = 22 + 3.2 * phase, frontFoot = 17 - 3.2 * phase;
    if (attack) {
        backFoot = 26;
        frontFoot = 12;
    }
    limb(cr, 22.5, hipY, backFoot, 52.5, legW, darker(k.pants, 0.2));
    ellipsePath(cr, backFoot - 1.5, 54.0, 3.3, 1.9);
    fillShape(cr, darker(k.pants, 0.5), 0.0);
    limb(cr, 17.5, hipY, frontFoot, 52.5, legW, k.pants);
    ellipsePath(cr, frontFoot - 1.5, 54.0, 3.3, 1.9);
    fillShape(cr, darker(k.pants, 0.45), 0.0);

    // The far arm, reaching forward.
    const Color sleeve = darker(k.cloth, 0.15);
    const double shoulderY = ty + 4;
    double bhx = 5, bhy = ty + 3 + 1.5 * phase;
    if (attack && k.weapon == "snowball") {
        bhx = f == 4 ? 7 : 29;
        bhy = f == 4 ? ty + 6 : ty + 11;
    } else if (attack && k.weapon == "bow") {
        bhx = 4;
        bhy = ty + 4;
    } else if (attack) {
        bhx = f == 4 ? 9 : 2;
        bhy = f == 4 ? ty - 8 : ty + 2;
    }
    limb(cr, 23, shoulderY, bhx, bhy, 4.4, sleeve);
    ellipsePath(cr, bhx, bhy, 2.6, 2.6);
    fillShape(cr, k.skin, 0.0);
    if (attack && k.weapon == "bow") {
        // the bow in the far hand, the string pulled (4) or let go (5)
        cairo_move_to(cr, bhx + 1, bhy - 11);
        cairo_curve_to(cr, bhx - 5, bhy - 5, bhx - 5, bhy + 5, bhx + 1, bhy + 11);
        setColor(cr, kInk);
        cairo_set_line_width(cr, 3.4);
        cairo_stroke_preserve(cr);
        setColor(cr, rgb("#9a6b3a"));
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
        const double pull = f == 4 ? 13 : 1.5;
        cairo_move_to(cr, bhx + 1, bhy - 11);
        cairo_line_to(cr, bhx + pull, bhy);
        cairo_line_to(cr, bhx + 1, bhy + 11);
        setColor(cr, rgb("#efe6d0"));
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
        if (f == 4) {
            cairo_move_to(cr, bhx + pull, bhy);
            cairo_line_to(cr, bhx - 4, bhy);
            setColor(cr, rgb("#6b4a2a"));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            cairo_move_to(cr, bhx - 6, bhy);
            cairo_line_to(cr, bhx - 3, bhy - 1.8);
            cairo_line_to(cr, bhx - 3, bhy + 1.8);
            cairo_close_path(cr);
            fillShape(cr, rgb("#c9c9d4"), 0.0);
        }
    }

    drawTorso(cr, k, tx, ty, tw, th);
    drawZombieHead(cr, k, hx, hy, hr);

    // The near arm.
    double fhx = 4, fhy = ty + 7 - 1.5 * phase;
    if (attack && k.weapon == "snowball") {
        fhx = f == 4 ? 27 : 3;
        fhy = f == 4 ? ty - 14 : ty + 10;
    } else if (attack && k.weapon == "bow") {
        fhx = f == 4 ? 4 + 13 : 11;
        fhy = ty + 4 + (f == 4 ? 0 : 3);
    } else if (attack) {
        fhx = f == 4 ? 14 : 0;
        fhy = f == 4 ? ty - 11 : ty + 5;
    }
    if (k.weapon == "club" && !attack) {
        // the near hand carries a spiked club over the shoulder
        fhx = 25;
        fhy = ty + 13 - 1.5 * phase;
        cairo_save(cr);
        cairo_translate(cr, fhx, fhy);
        cairo_rotate(cr, 0.3 + 0.1 * phase);
        roundRect(cr, -2.2, -21, 5.2, 23, 2.5);
        fillShape(cr, rgb("#8a6440"));
        roundRect(cr, -3.4, -24, 7.6, 11, 3.5);
        fillShape(cr, rgb("#7a5a3a"));
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, 4.2, -22 + i * 3.6);
            cairo_line_to(cr, 7.0, -21 + i * 3.6);
            cairo_line_to(cr, 4.2, -19.6 + i * 3.6);
            cairo_close_path(cr);
            fillShape(cr, rgb("#e9e2d0"), 0.0);
            cairo_move_to(cr, -3.4, -22 + i * 3.6);
            cairo_line_to(cr, -6.2, -21 + i * 3.6);
            cairo_line_to(cr, -3.4, -19.6 + i * 3.6);
            cairo_close_path(cr);
            fillShape(cr, rgb("#e9e2d0"), 0.0);
        }
        cairo_restore(cr);
    }
    limb(cr, 18, shoulderY + 1, fhx, fhy, 4.6, k.cloth);
    ellipsePath(cr, fhx, fhy, 2.8, 2.8);
    fillShape(cr, k.skin, 0.0);
    if (attack && k.weapon == "snowball" && f == 4) {
        ellipsePath(cr, fhx + 1, fhy - 3.5, 4.2, 4.2);
        fillShape(cr, rgb("#f2f7ff"), 0.0);
    }
    if (attack && k.weapon == "none") {
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, fhx - 1 + i, fhy - 2.5);
            cairo_line_to(cr, fhx - 2 + i * 1.5, fhy - 5.5);
        }
        strokeInk(cr, lineWidth() * 0.8);
    }
}

// ---------------------------------------------------------------------------
// Stage 7 plants and their boss

void drawPlantBody(cairo_t* cr, double w, double h, const PictureRecipe& r, double headR,
                   bool bossy) {
    const Color stem = r.color("stem", "#5f7f3a");
    const Color leaf = r.color("leaf", "#6f9a45");
    const Color head = r.color("head", "#7f6aa8");
    const Color eye = r.color("eye", "#ffdf3d");
    const int frame = r.integer("frame", 1);
    const bool open = frame == 2;
    const double sway = frame == 2 ? -2.0 : frame == 3 ? 2.0 : 0.0;
    const double cx = w / 2;
    const double headY = headR + 3 + (open ? 1.5 : 0.0);
    // leaves at the foot
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * 2, h - 3);
        cairo_rotate(cr, side * (1.0 + (frame == 3 ? 0.15 : 0.0)));
        ellipsePath(cr, 0, -w * 0.2, w * 0.12, w * 0.22);
        fillShape(cr, leaf);
        cairo_restore(cr);
    }
    // the stem
    cairo_move_to(cr, cx, h - 1);
    cairo_curve_to(cr, cx + 5, h * 0.7, cx - 5 + sway, headY + headR * 1.2, cx + sway,
                   headY + headR * 0.6);
    setColor(cr, kInk);
    cairo_set_line_width(cr, (bossy ? 9.0 : 5.5) + 2 * lineWidth());
    cairo_stroke_preserve(cr);
    setColor(cr, stem);
    cairo_set_line_width(cr, bossy ? 9.0 : 5.5);
    cairo_stroke(cr);
    if (r.integer("tall", 0) != 0 || bossy) {
        // a crown of petals
        const int petals = bossy ? 9 : 7;
        for (int i = 0; i < petals; ++i) {
            const double a = i * 2 * kPi / petals + (open ? 0.2 : 0.0);
            cairo_save(cr);
            cairo_translate(cr, cx + sway, headY);
            cairo_rotate(cr, a);
            ellipsePath(cr, 0, -headR * 1.15, headR * 0.32, headR * 0.5);
            fillShape(cr, r.color("petal", "#b8436a"));
            cairo_restore(cr);
        }
    }
    ellipsePath(cr, cx + sway, headY, headR * 1.05, headR);
    fillShape(cr, head);
    // spots
    for (int i = 0; i < 3; ++i) {
        ellipsePath(cr, cx + sway + headR * (0.1 + 0.3 * i), headY - headR * (0.5 - 0.35 * i),
                    headR * 0.12, headR * 0.1);
        setColor(cr, lighter(head, 0.3));
        cairo_fill(cr);
    }
    // the spitting mouth faces left
    const double mx = cx + sway - headR * 0.55, my = headY + headR * 0.25;
    if (open) {
        ellipsePath(cr, mx, my, headR * 0.5, headR * 0.42);
        fillShape(cr, rgb("#3a1a2a"), 0.0);
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, mx - headR * 0.35 + i * headR * 0.28, my - headR * 0.36);
            cairo_line_to(cr, mx - headR * 0.22 + i * headR * 0.28, my - headR * 0.12);
            cairo_line_to(cr, mx - headR * 0.1 + i * headR * 0.28, my - headR * 0.36);
            cairo_close_path(cr);
        }
        setColor(cr, rgb("#f4efdf"));
        cairo_fill(cr);
    } else {
        ellipsePath(cr, mx - headR * 0.1, my, headR * 0.42, headR * 0.16);
        fillShape(cr, rgb("#3a1a2a"), 0.0);
    }
    brightEye(cr, cx + sway - headR * 0.3, headY - headR * 0.35, headR * 0.2, eye);
    brightEye(cr, cx + sway + headR * 0.25, headY - headR * 0.42, headR * 0.17, eye);
    if (bossy) {
        brightEye(cr, cx + sway - headR * 0.02, headY - headR * 0.68, headR * 0.14, eye);
    }
}

void drawPlant(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.3);
    drawPlantBody(cr, r.width, r.height, r, std::min(r.width * 0.36, r.height * 0.24), false);
}

void drawPlantBoss(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.6);
    // thorny vines on both sides
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, r.width / 2, r.height - 2);
        cairo_curve_to(cr, r.width / 2 + side * r.width * 0.45, r.height * 0.85,
                       r.width / 2 + side * r.width * 0.35, r.height * 0.45,
                       r.width / 2 + side * r.width * 0.46, r.height * 0.38);
        setColor(cr, kInk);
        cairo_set_line_width(cr, 7);
        cairo_stroke_preserve(cr);
        setColor(cr, r.color("stem", "#5f7f3a"));
        cairo_set_line_width(cr, 4.5);
        cairo_stroke(cr);
    }
    drawPlantBody(cr, r.width, r.height, r, r.width * 0.3, true);
}

// ---------------------------------------------------------------------------
// Dogs (face right)

void drawDog(cairo_t* cr, const PictureRecipe& r) {
    fitFigure(cr, r, 52, 34);
    const Color fur = r.color("fur", "#6d6a7a");
    const Color eye = r.color("eye", "#ff4a3d");
    const std::string style = r.str("style", "hound");
    const int f = std::clamp(r.integer("frame", 1), 1, 3);
    const double stride = f == 1 ? 1.0 : f == 2 ? -1.0 : 0.0;
    const double rise = f == 2 ? -1.5 : 0.0;
    cairo_translate(cr, 0, rise);
    const Color far = darker(fur, 0.22);
    // far legs
    limb(cr, 14, 22, 14 - 5 * stride, 31, 3.8, far);
    limb(cr, 35, 22, 35 + 5 * stride, 31, 3.8, far);
    // tail
    cairo_move_to(cr, 10, 16);
    cairo_curve_to(cr, 5, 14, 3, 9 - 2 * stride, 2, 6 - 2 * stride);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 4.2 + 2 * lineWidth());
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, fur);
    cairo_set_line_width(cr, 4.2);
    cairo_stroke(cr);
    // body
    ellipsePath(cr, 24, 18, 15.5, style == "fat" ? 9.5 : 8);
    fillShape(cr, fur);
    if (style == "spiky") {
        for (int i = 0; i < 5; ++i) {
            cairo_move_to(cr, 14 + i * 4.5, 11.5);
            cairo_line_to(cr, 16 + i * 4.5, 6.5);
            cairo_line_to(cr, 18 + i * 4.5, 11);
            cairo_close_path(cr);
            fillShape(cr, r.color("accent", "#3a3546"), 0.0);
        }
    } else if (style == "bony") {
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, 18 + i * 5, 13);
            cairo_curve_to(cr, 16 + i * 5, 17, 16 + i * 5, 20, 18 + i * 5, 23);
        }
        setColor(cr, rgb("#ece3c9"));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    } else if (style == "patched") {
        ellipsePath(cr, 20, 15, 5, 3.5);
        fillFlat(cr, r.color("accent", "#4a3f3a"));
    }
    // near legs
    limb(cr, 17, 22, 17 + 5 * stride, 31.5, 4.2, fur);
    limb(cr, 32, 22, 32 - 5 * stride, 31.5, 4.2, fur);
    // head
    ellipsePath(cr, 41, 12, 7.5, 7);
    fillShape(cr, fur);
    roundRect(cr, 42, 11.5, 9, 6, 3);
    fillShape(cr, lighter(fur, 0.15));
    ellipsePath(cr, 50, 13.2, 1.6, 1.3);
    setColor(cr, kInk);
    cairo_fill(cr);
    // teeth
    cairo_move_to(cr, 44, 17.3);
    cairo_line_to(cr, 45, 19.3);
    cairo_line_to(cr, 46, 17.3);
    cairo_move_to(cr, 47.5, 17.3);
    cairo_line_to(cr, 48.5, 19.0);
    cairo_line_to(cr, 49.5, 17.3);
    setColor(cr, rgb("#f4efdf"));
    cairo_fill(cr);
    // ear
    cairo_move_to(cr, 37, 7);
    cairo_line_to(cr, 36 - stride, 1 + rise);
    cairo_line_to(cr, 41, 5.5);
    cairo_close_path(cr);
    fillShape(cr, far);
    brightEye(cr, 43.5, 9.5, 1.9, eye);
    if (style == "collar") {
        roundRect(cr, 34.5, 15, 5, 7.5, 2);
        fillShape(cr, r.color("accent", "#b03030"), 0.0);
    }
}

// ---------------------------------------------------------------------------
// Gods (front view)

void drawGod(cairo_t* cr, const PictureRecipe& r) {
    fitFigure(cr, r, 60, 66);
    const Color robe = r.color("robe", "#f6f1e4");
    const Color trim = r.color("trim", "#e3b23c");
    const Color skin = r.color("skin", "#f3cfa8");
    const Color hair = r.color("hair", "#f4f4f4");
    const Color gem = r.color("gem", "#4fc3f7");
    const bool up = r.str("pose", "stand") == "up";
    const int f = std::clamp(r.integer("frame", 1), 1, 2);
    const int level = r.integer("level", 1);
    const double bob = (!up && f == 2) ? -1.5 : 0.0;
    cairo_translate(cr, 0, bob);
    if (up) {
        glow(cr, 30, 32, f == 1 ? 26 : 30, withAlpha(lighter(gem, 0.4), f == 1 ? 0.45 : 0.65));
    }
    if (r.integer("wings", 0) != 0) {
        for (int side = -1; side <= 1; side += 2) {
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
    double lx, ly, rx, ry;
    if (up) {
        lx = f == 1 ? 13 : 11;
        ly = f == 1 ? 22 : 13;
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
    ellipsePath(cr, lx, ly, 2.8, 2.8);
    fillShape(cr, skin, 0.0);
    ellipsePath(cr, rx, ry, 2.8, 2.8);
    fillShape(cr, skin, 0.0);
    // head
    ellipsePath(cr, 30, 19, 9.5, 9.5);
    fillShape(cr, skin);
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
        cairo_set_line_width(cr, 3.2);
        cairo_stroke_preserve(cr);
        setColor(cr, rgb("#ffd84a"));
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    }
}

// ---------------------------------------------------------------------------
// The last humans (face right)

void drawHuman(cairo_t* cr, const PictureRecipe& r) {
    fitFigure(cr, r, 28, 44);
    const bool woman = r.str("who", "man") == "woman";
    const int f = std::clamp(r.integer("frame", 1), 1, 2);
    const Color skin = r.color("skin", "#f1c9a0");
    const Color hair = r.color("hair", woman ? "#a8522a" : "#4a3020");
    const Color shirt = r.color("shirt", woman ? "#e0574f" : "#3f8fd6");
    const Color pants = r.color("pants", woman ? "#6b4aa0" : "#3c4f7a");
    const double step = f == 2 ? 1.5 : -1.5;
    cairo_translate(cr, 0, f == 2 ? -0.8 : 0.0);
    limb(cr, 12, 31, 11 - step, 42, 4.2, darker(pants, 0.15));
    limb(cr, 16, 31, 17 + step, 42, 4.2, pants);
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

// ---------------------------------------------------------------------------
// Angels (face right)

void drawAngel(cairo_t* cr, const PictureRecipe& r) {
    fitFigure(cr, r, 50, 50);
    const bool dark = r.str("style", "heal") == "attack";
    const int f = std::clamp(r.integer("frame", 1), 1, 2);
    const Color robe = dark ? rgb("#4a3a6a") : rgb("#fdf8ec");
    const Color wing = dark ? rgb("#6a5a8a") : rgb("#ffffff");
    const double flap = f == 1 ? -5 : 2;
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

// ---------------------------------------------------------------------------
// Guns of the humans (face right) and their shop badges

void gunShape(cairo_t* cr, int level, Color body, Color accent) {
    // a barrel, a body and a grip, growing and gaining parts with the level
    const double len = 12 + level * 1.2;
    const double x0 = 2;
    roundRect(cr, x0 + 4, 3.2, len, 3.4, 1.2);
    fillShape(cr, darker(body, 0.1));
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
constexpr GunColors kGunColors[] = {
    {"#8a8f9c", "#ffd24a"}, {"#6d7480", "#ffd24a"}, {"#5a6b7a", "#ffb04a"}, {"#4c7aa8", "#7fe0ff"},
    {"#6b5aa8", "#c58bff"}, {"#a84c6b", "#ff8bd0"}, {"#d9a830", "#fff2a0"},
};

void drawGun(cairo_t* cr, const PictureRecipe& r) {
    const int level = std::clamp(r.integer("level", 1), 1, 7);
    const double s = std::min(r.width / 22.0, r.height / 12.0);
    cairo_translate(cr, (r.width - 22 * s) / 2, (r.height - 12 * s) / 2);
    cairo_scale(cr, s, s);
    setLineWidth(0.8 / std::max(1.0, s * 0.7));
    const double len = 12 + level * 1.2 + 6;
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
    setLineWidth(1.0);
    for (int i = 0; i < level; ++i) {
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

void addFigureKinds(std::vector<PictureKind>& kinds) {
    kinds.push_back({"zombie", drawZombie,
                     "walker facing left: skin cloth pants eye hair accent build hat extra head "
                     "weapon(none|snowball|bow|club) frame(1-3 walk, 4-5 attack) big"});
    kinds.push_back({"plant", drawPlant, "spitting plant: stem leaf head petal eye tall frame"});
    kinds.push_back({"plantboss", drawPlantBoss, "the big plant: stem leaf head petal eye frame"});
    kinds.push_back({"dog", drawDog, "dog facing right: fur eye accent style frame(1-3)"});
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
