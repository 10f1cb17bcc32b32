// The enemies: zombies and their stage cousins (animals, archers, throwers,
// skeletons), bosses, the stage-7 plants and their boss, and the dogs.
// Zombies face left (they mostly come from the right), dogs face right.
//
// A zombie is a rig: one of three bodies (the upright walker, the lanky
// lurcher with long dangling arms, the stocky brute with fists), a head, a
// headwear, a torso dressing, a face detail and something in the hands. Every
// picture of a character is fitted with the union of its frames, so no frame
// loses a hand, a hat or a bow at the canvas edge.

#include <algorithm>
#include <cmath>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Pictures.h"

namespace zx::assetgen {

namespace {

// Paints zombies, plants, a plant boss and dogs as cairo vector pictures, each described by a
// PictureRecipe of named settings. addEnemyKinds registers one draw function per kind; that
// function picks a design box and the frames to fit, and hands drawFitted a design function that
// paints a single frame. For zombies the recipe becomes a Look, rigFor turns it into measurements,
// handsFor places the hands, and drawZombieDesign paints the parts from back to front. The
// functions share no state but the cairo context, so call order decides what covers what, and a
// transform, clip or path left on it carries into the next call.
constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------
// Zombies

struct Look {
    // The accent colour serves hats, torso dressings, the shield and the spear's binding at once,
    // so changing it in a recipe recolours them together.
    Color skin, cloth, pants, eye, hair, accent;
    // Plain names compared as strings further down. A hat, extra, face or weapon that no branch
    // knows draws nothing, an unknown body falls back to the walker, and an unknown build gets the
    // normal proportions.
    std::string body, build, hat, extra, head, weapon, face;
    // Frames 1 to 3 are the walk, 4 is the wind-up of an attack and 5 the strike or release.
    int frame = 1;
    bool big = false;
};

// Turns the loosely typed recipe into a Look, filling in a default for each missing key. The other
// zombie functions work from the Look, so a new setting needs a field, a line here and a mention
// in the help text of addEnemyKinds.
Look readLook(const PictureRecipe& r) {
    Look k;
    k.skin = r.color("skin", "#8fb07a");
    k.cloth = r.color("cloth", "#4f6a8c");
    k.pants = r.color("pants", "#4a4560");
    k.eye = r.color("eye", "#ffe14d");
    k.hair = r.color("hair", "#3b3a2e");
    k.accent = r.color("accent", "#a23a3a");
    k.body = r.str("body", "walker");
    k.build = r.str("build", "normal");
    k.hat = r.str("hat", "hair");
    k.extra = r.str("extra", "none");
    k.head = r.str("head", "human");
    k.weapon = r.str("weapon", "none");
    k.face = r.str("face", "none");
    // Clamped so that later code can treat f >= 4 as "either 4 or 5": a recipe asking for frame 0
    // gets 1, and one asking for 9 gets 5.
    k.frame = std::clamp(r.integer("frame", 1), 1, 5);
    k.big = r.integer("big", 0) != 0;
    return k;
}

// A hat brim: a flat ellipse across the head.
void brim(cairo_t* cr, double cx, double y, double halfWidth, double thick, Color c) {
    // Here thick is the vertical radius, so the brim comes out twice that high: the hard hat
    // passes hr * 0.16 and gets a brim hr * 0.32 tall.
    ellipsePath(cr, cx, y, halfWidth, thick);
    fillShape(cr, c, 0.15);
}

// Measures everything from the head centre (hx, hy) in multiples of the head radius hr, so one hat
// fits the different head sizes that rigFor hands out. Negative x is the front of the face and
// negative y is up. The branches exclude each other, and a name that matches none leaves the head
// bare.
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
    } else if (hat == "cap" || hat == "police") {
        // Cairo's y axis points down, so the sweep from kPi to 2 * kPi runs over the top of the
        // head; closing the path adds the flat lower edge.
        cairo_arc(cr, hx + 0.5, hy - hr * 0.2, hr * 0.95, kPi, 2 * kPi);
        cairo_close_path(cr);
        fillShape(cr, k.accent);
        // The visor reaches from hx - 1.55 hr to hx - 0.35 hr, so it sticks out over the face on
        // the left. The police cap shares it and adds its crown afterwards.
        roundRect(cr, hx - hr * 1.55, hy - hr * 0.35, hr * 1.2, hr * 0.32, hr * 0.15);
        fillShape(cr, darker(k.accent, 0.2));
        if (hat == "police") {
            // a taller crown with a badge
            roundRect(cr, hx - hr * 0.95, hy - hr * 1.45, hr * 1.95, hr * 0.7, hr * 0.2);
            fillShape(cr, k.accent);
            starPath(cr, hx - hr * 0.1, hy - hr * 1.05, hr * 0.28, hr * 0.13, 5);
            fillShape(cr, rgb("#f0c83a"), 0.3);
        }
    } else if (hat == "helmet") {
        cairo_arc(cr, hx, hy - hr * 0.1, hr * 1.08, kPi * 1.02, kPi * 1.98);
        cairo_close_path(cr);
        fillShape(cr, k.accent, 0.35);
        for (int i = 0; i < 3; ++i) {
            ellipsePath(cr, hx - hr * 0.6 + i * hr * 0.6, hy - hr * 0.35, hr * 0.09, hr * 0.09);
            setColor(cr, lighter(k.accent, 0.5));
            cairo_fill(cr);
        }
    } else if (hat == "hardhat") {
        cairo_arc(cr, hx, hy - hr * 0.3, hr * 0.98, kPi, 2 * kPi);
        cairo_close_path(cr);
        fillShape(cr, k.accent, 0.35);
        roundRect(cr, hx - hr * 0.18, hy - hr * 1.3, hr * 0.36, hr * 1.0, hr * 0.15);
        fillShape(cr, lighter(k.accent, 0.25), 0.0);
        brim(cr, hx - hr * 0.1, hy - hr * 0.3, hr * 1.35, hr * 0.16, darker(k.accent, 0.1));
    } else if (hat == "kettle") {
        // an iron kettle helmet with a wide brim and a rivet band
        cairo_arc(cr, hx, hy - hr * 0.35, hr * 0.85, kPi, 2 * kPi);
        cairo_close_path(cr);
        fillShape(cr, k.accent, 0.4);
        brim(cr, hx, hy - hr * 0.32, hr * 1.5, hr * 0.22, darker(k.accent, 0.12));
        for (int i = 0; i < 4; ++i) {
            ellipsePath(cr, hx - hr * 0.6 + i * hr * 0.4, hy - hr * 0.55, hr * 0.07, hr * 0.07);
            setColor(cr, lighter(k.accent, 0.55));
            cairo_fill(cr);
        }
    } else if (hat == "hood") {
        // A three-quarter circle, open at the bottom where the neck is. drawZombieHead calls this
        // branch before painting the head, so the face lands on top of the hood.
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
    } else if (hat == "bucket" || hat == "fisher") {
        // Both hats are the same tapered shape. The soft one is lower (1.25 hr against 1.55 hr),
        // has a curved top in place of a flat one, and gets a brim and a fly.
        const bool soft = hat == "fisher";
        cairo_move_to(cr, hx - hr * 0.95, hy - hr * 0.3);
        cairo_line_to(cr, hx - hr * (soft ? 0.75 : 0.7), hy - hr * (soft ? 1.25 : 1.55));
        if (soft) {
            cairo_curve_to(cr, hx - hr * 0.3, hy - hr * 1.45, hx + hr * 0.4, hy - hr * 1.45,
                           hx + hr * 0.8, hy - hr * 1.25);
        } else {
            cairo_line_to(cr, hx + hr * 0.8, hy - hr * 1.55);
        }
        cairo_line_to(cr, hx + hr * 1.05, hy - hr * 0.3);
        cairo_close_path(cr);
        fillShape(cr, k.accent, 0.35);
        if (soft) {
            brim(cr, hx, hy - hr * 0.32, hr * 1.4, hr * 0.2, darker(k.accent, 0.12));
            // a fishing fly hooked in the band
            limb(cr, hx + hr * 0.55, hy - hr * 0.9, hx + hr * 0.7, hy - hr * 0.6, hr * 0.12,
                 rgb("#f07a3a"));
        }
    } else if (hat == "straw") {
        cairo_move_to(cr, hx - hr * 0.75, hy - hr * 0.5);
        cairo_curve_to(cr, hx - hr * 0.7, hy - hr * 1.35, hx + hr * 0.7, hy - hr * 1.35,
                       hx + hr * 0.75, hy - hr * 0.5);
        cairo_close_path(cr);
        fillShape(cr, k.accent, 0.3);
        roundRect(cr, hx - hr * 0.76, hy - hr * 0.78, hr * 1.52, hr * 0.24, hr * 0.1);
        fillShape(cr, rgb("#c0504a"), 0.0);
        brim(cr, hx, hy - hr * 0.45, hr * 1.65, hr * 0.22, k.accent);
        for (int i = 0; i < 5; ++i) {
            cairo_move_to(cr, hx - hr * 1.45 + i * hr * 0.7, hy - hr * 0.45);
            cairo_line_to(cr, hx - hr * 1.35 + i * hr * 0.7, hy - hr * 0.3);
        }
        strokeInk(cr, lineWidth() * 0.6);
    } else if (hat == "lily") {
        // a lily pad worn like a cap, notched at the back, with a pink flower
        cairo_save(cr);
        cairo_translate(cr, hx, hy - hr * 0.8);
        cairo_scale(cr, 1.0, 0.36);
        cairo_move_to(cr, 0, 0);
        // The sweep covers 1.84 pi, which leaves a wedge of 0.16 pi open around the upward
        // direction. Starting from the centre is what turns that gap into a notch.
        cairo_arc(cr, 0, 0, hr * 1.35, -kPi * 0.42, kPi * 1.42);
        cairo_close_path(cr);
        // The path outlives cairo_restore, so the pad keeps its flattened shape while the outline
        // is drawn in the unscaled space. Filling before the restore would squash the ink line to
        // 0.36 of its height as well.
        cairo_restore(cr);
        fillShape(cr, k.accent, 0.25);
        for (int i = 0; i < 5; ++i) {
            cairo_save(cr);
            cairo_translate(cr, hx + hr * 0.35, hy - hr * 1.1);
            cairo_rotate(cr, i * 2 * kPi / 5);
            ellipsePath(cr, 0, -hr * 0.28, hr * 0.16, hr * 0.3);
            fillShape(cr, rgb("#f6a6c8"), 0.0);
            cairo_restore(cr);
        }
        ellipsePath(cr, hx + hr * 0.35, hy - hr * 1.1, hr * 0.13, hr * 0.13);
        fillShape(cr, rgb("#ffe14d"), 0.0);
    } else if (hat == "chef") {
        cairo_new_sub_path(cr);
        ellipsePath(cr, hx - hr * 0.45, hy - hr * 1.45, hr * 0.55, hr * 0.5);
        ellipsePath(cr, hx + hr * 0.1, hy - hr * 1.65, hr * 0.6, hr * 0.55);
        ellipsePath(cr, hx + hr * 0.6, hy - hr * 1.4, hr * 0.5, hr * 0.48);
        roundRect(cr, hx - hr * 0.8, hy - hr * 1.35, hr * 1.65, hr * 0.8, hr * 0.15);
        // The puffs overlap one another and the band. The winding rule keeps areas covered twice
        // in the same direction filled, where an even-odd rule would punch holes in them.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        fillShape(cr, rgb("#f6f4ee"), 0.1);
        roundRect(cr, hx - hr * 0.85, hy - hr * 0.72, hr * 1.75, hr * 0.32, hr * 0.12);
        fillShape(cr, rgb("#e6e2d8"), 0.0);
    } else if (hat == "beanie") {
        cairo_arc(cr, hx, hy - hr * 0.15, hr * 1.0, kPi, 2 * kPi);
        cairo_close_path(cr);
        fillShape(cr, k.accent);
        roundRect(cr, hx - hr * 1.05, hy - hr * 0.4, hr * 2.1, hr * 0.4, hr * 0.18);
        fillShape(cr, lighter(k.accent, 0.35));
        ellipsePath(cr, hx + hr * 0.1, hy - hr * 1.2, hr * 0.32, hr * 0.32);
        fillShape(cr, rgb("#f4f1ea"));
    } else if (hat == "horns") {
        // Multiplying each x offset by side mirrors one horn into the other; the bear, ape and
        // wolf ears in drawZombieHead use the same trick.
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, hx + side * hr * 0.35, hy - hr * 0.85);
            cairo_curve_to(cr, hx + side * hr * 0.6, hy - hr * 1.5, hx + side * hr * 1.0,
                           hy - hr * 1.6, hx + side * hr * 1.25, hy - hr * 1.75);
            cairo_curve_to(cr, hx + side * hr * 1.0, hy - hr * 1.2, hx + side * hr * 0.9,
                           hy - hr * 0.85, hx + side * hr * 0.8, hy - hr * 0.55);
            cairo_close_path(cr);
            fillShape(cr, rgb("#e9dfc4"));
        }
    } else if (hat == "crown") {
        cairo_move_to(cr, hx - hr * 0.8, hy - hr * 0.65);
        for (int i = 0; i < 5; ++i) {
            const double x = hx - hr * 0.8 + i * hr * 0.4;
            // The tips alternate in height with i: 1.55, 1.2, 1.55, 1.2, 1.55 times hr above the
            // head centre, with dips at 0.95 hr between them.
            cairo_line_to(cr, x + hr * 0.2, hy - hr * (i % 2 == 0 ? 1.55 : 1.2));
            cairo_line_to(cr, x + hr * 0.4, hy - hr * 0.95);
        }
        cairo_line_to(cr, hx + hr * 0.8, hy - hr * 0.65);
        cairo_close_path(cr);
        fillShape(cr, rgb("#8a7d3c"), 0.3);
    } else if (hat == "leaf") {
        cairo_move_to(cr, hx, hy - hr * 0.9);
        cairo_curve_to(cr, hx - hr * 0.2, hy - hr * 1.7, hx + hr * 0.9, hy - hr * 2.0,
                       hx + hr * 1.1, hy - hr * 1.6);
        cairo_curve_to(cr, hx + hr * 0.8, hy - hr * 1.1, hx + hr * 0.3, hy - hr * 0.9, hx,
                       hy - hr * 0.9);
        cairo_close_path(cr);
        fillShape(cr, k.accent);
    } else if (hat == "moss") {
        // wet strands hanging over the brow and down the back
        cairo_move_to(cr, hx - hr * 0.95, hy - hr * 0.1);
        cairo_curve_to(cr, hx - hr * 0.9, hy - hr * 1.25, hx + hr * 0.9, hy - hr * 1.3,
                       hx + hr * 1.05, hy + hr * 0.2);
        // Walks the lower edge from back to front. Even steps hang to 0.35 hr below the head
        // centre and odd ones stop 0.15 hr above it, with a return to 0.35 hr above after each, so
        // long and short strands alternate.
        for (int i = 0; i < 6; ++i) {
            const double x = hx + hr * (1.0 - i * 0.35);
            cairo_line_to(cr, x - hr * 0.12, hy + hr * (i % 2 ? -0.15 : 0.35));
            cairo_line_to(cr, x - hr * 0.3, hy - hr * 0.35);
        }
        cairo_close_path(cr);
        fillShape(cr, k.hair, 0.2);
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

// Runs after the eyes are painted, so the details lie over them, and before any hat except the
// hood, so a hat may cover their upper edge. An unknown name, or "none", adds nothing.
void drawFaceDetail(cairo_t* cr, const Look& k, double hx, double hy, double hr) {
    if (k.face == "glasses") {
        for (int i = 0; i < 2; ++i) {
            // The lens centres use the x offsets of the eyes in drawZombieHead, -0.5 hr and +0.15
            // hr. Moving the eyes means moving these too.
            ellipsePath(cr, hx - hr * 0.5 + i * hr * 0.65, hy - hr * 0.07, hr * 0.32, hr * 0.28);
            setColor(cr, withAlpha(rgb("#dff2ff"), 0.35));
            cairo_fill_preserve(cr);
            strokeInk(cr, lineWidth() * 0.8);
        }
        cairo_move_to(cr, hx - hr * 0.18, hy - hr * 0.1);
        cairo_line_to(cr, hx - hr * 0.03, hy - hr * 0.12);
        strokeInk(cr, lineWidth() * 0.8);
    } else if (k.face == "patch") {
        // Same centre as the front eye, with a radius of 0.3 hr against at most 0.25 hr for the
        // eye, so the patch reaches past its edge.
        ellipsePath(cr, hx - hr * 0.5, hy - hr * 0.05, hr * 0.3, hr * 0.28);
        setColor(cr, kInk);
        cairo_fill(cr);
        cairo_move_to(cr, hx - hr * 0.95, hy - hr * 0.45);
        cairo_line_to(cr, hx + hr * 0.9, hy + hr * 0.15);
        strokeInk(cr, lineWidth() * 0.8);
    } else if (k.face == "bandage") {
        cairo_save(cr);
        cairo_translate(cr, hx + hr * 0.2, hy - hr * 0.55);
        cairo_rotate(cr, -0.35);
        roundRect(cr, -hr * 0.7, -hr * 0.14, hr * 1.4, hr * 0.28, hr * 0.08);
        fillShape(cr, rgb("#f2ead6"), 0.0);
        cairo_restore(cr);
    }
}

// Builds the head from back to front: ears, hood, skull, muzzle, mouth, eyes, brow, face detail,
// hat. The ears come first so that the head ellipse hides their roots. The animal ears are still
// drawn under a hat.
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
    // The hood wraps around the head and must lie behind it; the other hats sit on top and wait
    // until the end of the function. The two tests on k.hat are complements, so headwear is drawn
    // once.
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
            // The sockets are wider than the glowing eyes painted later at nearly the same spots
            // (0.3 hr against 0.25 hr), so a dark rim stays visible around each eye.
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
    // These three heads have a mouth, teeth or tusk of their own. The bear and the ape do get this
    // mouth, painted over their pale muzzle.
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
        // The ear, at the back edge of the head because the face looks left.
        ellipsePath(cr, hx + hr * 0.95, hy + hr * 0.05, hr * 0.2, hr * 0.28);
        fillShape(cr, darker(k.skin, 0.1), 0.0);
    }
    // The eyes of a big zombie are smaller in proportion to its head. The rear eye is shrunk by a
    // further tenth and set slightly higher, which gives the face its turn to the left.
    const double eyeR = hr * (k.big ? 0.22 : 0.25);
    brightEye(cr, hx - hr * 0.5, hy - hr * 0.05, eyeR, k.eye);
    brightEye(cr, hx + hr * 0.15, hy - hr * 0.12, eyeR * 0.9, k.eye);
    // a heavy brow
    cairo_move_to(cr, hx - hr * 0.85, hy - hr * 0.42);
    cairo_line_to(cr, hx + hr * 0.35, hy - hr * 0.5);
    strokeInk(cr, lineWidth() * 1.1);
    drawFaceDetail(cr, k, hx, hy, hr);
    if (k.hat != "hood") {
        drawHeadwear(cr, k, hx, hy, hr);
    }
}

// The box (x, y, w, h) comes from the rig, before the lean is seen by this function: the caller
// has already rotated the context. Dressings are placed as fractions of that box, so they follow
// fat, slim and stretched bodies.
void drawTorso(cairo_t* cr, const Look& k, double x, double y, double w, double h) {
    const bool furry = k.head != "human" && k.head != "skull";
    const double radius = std::min(w, h) * 0.32;
    roundRect(cr, x, y, w, h, radius);
    fillShape(cr, k.cloth);
    // A head that is neither human nor skull makes the torso furry. The early return means that
    // animals get a pale belly and no dressing, and also no studded pad when k.big is set.
    if (furry) {
        ellipsePath(cr, x + w * 0.42, y + h * 0.58, w * 0.3, h * 0.3);
        fillFlat(cr, lighter(k.cloth, 0.3));
        return;
    }
    const std::string& e = k.extra;
    // dressings clipped to the torso: stripes, checks, patches
    const auto clipped = [&](auto paint) {
        // Clips to the torso outline, paints, then lifts the clip and inks the outline again,
        // because the paint covers the inner half of the first ink line. The paint callback has to
        // consume its own path: a path is not undone by cairo_restore and would join the new
        // outline.
        cairo_save(cr);
        roundRect(cr, x, y, w, h, radius);
        cairo_clip(cr);
        paint();
        cairo_restore(cr);
        roundRect(cr, x, y, w, h, radius);
        strokeInk(cr);
    };
    if (e == "tie") {
        cairo_move_to(cr, x + w * 0.42, y + 1);
        cairo_line_to(cr, x + w * 0.3, y + h * 0.55);
        cairo_line_to(cr, x + w * 0.42, y + h * 0.7);
        cairo_line_to(cr, x + w * 0.54, y + h * 0.55);
        cairo_close_path(cr);
        fillShape(cr, k.accent);
    } else if (e == "stripes") {
        clipped([&] {
            // Stripes are 1.8 thick at a fixed pitch of 4.5 design units, so a longer torso gets
            // more stripes and not wider ones. With y = 24 they start at 27, 31.5, 36 and so on.
            for (double sy = y + 3; sy < y + h; sy += 4.5) {
                cairo_rectangle(cr, x, sy, w, 1.8);
            }
            setColor(cr, withAlpha(k.accent, 0.9));
            cairo_fill(cr);
        });
    } else if (e == "plaid") {
        clipped([&] {
            for (double sx = x + 2; sx < x + w; sx += 4.2) {
                cairo_rectangle(cr, sx, y, 1.5, h);
            }
            for (double sy = y + 2; sy < y + h; sy += 4.2) {
                cairo_rectangle(cr, x, sy, w, 1.5);
            }
            // Both sets of bars are collected in one path and filled once. Two separate fills at
            // this alpha would make the crossings darker than the bars.
            setColor(cr, withAlpha(k.accent, 0.55));
            cairo_fill(cr);
        });
    } else if (e == "torn") {
        cairo_move_to(cr, x, y + h - 2);
        for (int i = 0; i <= 6; ++i) {
            // A ragged hem in six steps: odd points hang 2.5 below the torso and even ones stop 1
            // short of its bottom. Filled in the cloth colour, it reads as part of the shirt.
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
    } else if (e == "overalls") {
        roundRect(cr, x + w * 0.18, y + h * 0.35, w * 0.64, h * 0.72, 2);
        fillShape(cr, k.accent, 0.15);
        for (int side = 0; side < 2; ++side) {
            const double sx = x + w * (side ? 0.66 : 0.22);
            limb(cr, sx, y + 0.5, sx + (side ? 0.5 : -0.5), y + h * 0.38, 1.4, k.accent);
            ellipsePath(cr, sx, y + h * 0.4, 0.9, 0.9);
            setColor(cr, rgb("#e8c040"));
            cairo_fill(cr);
        }
    } else if (e == "vest") {
        // a hi-vis vest over the shirt
        cairo_move_to(cr, x + w * 0.08, y + h * 0.1);
        cairo_line_to(cr, x + w * 0.36, y + h * 0.05);
        cairo_line_to(cr, x + w * 0.5, y + h * 0.5);
        cairo_line_to(cr, x + w * 0.64, y + h * 0.05);
        cairo_line_to(cr, x + w * 0.92, y + h * 0.1);
        cairo_line_to(cr, x + w * 0.95, y + h);
        cairo_line_to(cr, x + w * 0.05, y + h);
        cairo_close_path(cr);
        fillShape(cr, k.accent, 0.2);
        cairo_rectangle(cr, x + w * 0.06, y + h * 0.62, w * 0.88, h * 0.1);
        setColor(cr, rgb("#eef2f4"));
        cairo_fill(cr);
    } else if (e == "coat") {
        // an open white coat with a pocket and a pen
        cairo_move_to(cr, x + w * 0.5, y + 1);
        cairo_line_to(cr, x + w * 0.38, y + h + 3);
        strokeInk(cr, lineWidth() * 0.8);
        roundRect(cr, x + w * 0.6, y + h * 0.35, w * 0.22, h * 0.22, 1);
        strokeInk(cr, lineWidth() * 0.7);
        limb(cr, x + w * 0.7, y + h * 0.22, x + w * 0.7, y + h * 0.4, 0.9, rgb("#3f8fd6"));
        // The hem uses the cloth colour, as the torso itself does. The coat is therefore white
        // just when the recipe's cloth is; this branch adds nothing but the opening, pocket, pen
        // and hem.
        roundRect(cr, x + w * 0.12, y + h * 0.78, w * 0.76, 4, 2);
        fillShape(cr, k.cloth, 0.0);
    } else if (e == "armor") {
        // a leather cuirass with studs and a shoulder plate
        roundRect(cr, x + w * 0.06, y + h * 0.12, w * 0.88, h * 0.72, 2.5);
        fillShape(cr, k.accent, 0.25);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 2; ++j) {
                ellipsePath(cr, x + w * (0.25 + i * 0.25), y + h * (0.3 + j * 0.3), 0.75, 0.75);
                setColor(cr, rgb("#e0c070"));
                cairo_fill(cr);
            }
        }
        ellipsePath(cr, x + w * 0.78, y + 2, w * 0.26, h * 0.14);
        fillShape(cr, lighter(k.accent, 0.2), 0.3);
    } else if (e == "moss") {
        clipped([&] {
            // The seed depends on nothing but the torso width, which is the same in each frame of
            // a character, so the patches stay put while it walks. A normal walker, 16 wide, adds
            // 160 to the name's seed.
            Scatter s(nameSeed("moss") + static_cast<unsigned>(w * 10));
            for (int i = 0; i < 5; ++i) {
                ellipsePath(cr, x + s.range(0, w), y + s.range(0, h), s.range(2, 4),
                            s.range(1.5, 3));
                setColor(cr, withAlpha(k.accent, 0.85));
                cairo_fill(cr);
            }
        });
        // The three strands hang 3, 4 and 5 units below the torso. They are outside the clipped
        // part because the clip would cut them off at the hem.
        for (int i = 0; i < 3; ++i) {
            const double dx = x + w * (0.2 + i * 0.3);
            limb(cr, dx, y + h - 1, dx + 0.5, y + h + 3 + i, 1.3, k.accent);
        }
    } else if (e == "seaweed") {
        for (int i = 0; i < 3; ++i) {
            const double sx = x + w * (0.2 + i * 0.3);
            cairo_move_to(cr, sx, y + 0.5);
            cairo_curve_to(cr, sx - 2, y + h * 0.3, sx + 2, y + h * 0.6, sx - 1, y + h + 2);
            // The strand is stroked twice along the same path: ink at 2.6, then colour at 1.3,
            // which leaves 0.65 of ink showing on each side. The preserve call keeps the path for
            // the second stroke.
            setColor(cr, kInk);
            cairo_set_line_width(cr, 2.6);
            cairo_stroke_preserve(cr);
            setColor(cr, k.accent);
            cairo_set_line_width(cr, 1.3);
            cairo_stroke(cr);
        }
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
    // Independent of the dressing, so it can sit on top of an apron, a cape or plain cloth.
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

// The three bodies: where the hips, torso, head and shoulders sit, in the
// 40 x 56 design box (feet on 54).
struct Rig {
    // hipY is both the top of the legs and the pivot for the lean of the upper body.
    double hipY, legW;
    // Left edge, width, top and height of the torso box.
    double tx, tw, ty, th;
    // Centre and radius of the head.
    double hx, hy, hr;
    // Far means the arm behind the torso, near the one in front of it. The near shoulder is set
    // one unit lower than shoulderY by drawZombieDesign.
    double farShoulderX, nearShoulderX, shoulderY;
    double armW;
    // Despite its name, knees bends the arms as well as the legs. neck adds a limb between head
    // and torso, needed where the head hangs forward of the body.
    bool knees = false, neck = false;
};

// Stretch raises the torso top, and the head and shoulders with it, while the hips stay put, so a
// tall picture lengthens the torso and not the legs. Build changes the measurements of the walker
// alone; the lanky and stocky bodies have fixed ones.
Rig rigFor(const Look& k, double stretch) {
    Rig g;
    if (k.body == "lanky") {
        g.hipY = 35.5;
        g.legW = 4.2;
        g.tx = 14.5;
        g.tw = 11;
        g.ty = 20 - stretch;
        g.hr = 7.8;
        g.hx = 11.5;
        g.hy = g.ty - 4.5;
        g.farShoulderX = 22;
        g.nearShoulderX = 17;
        g.armW = 3.5;
        g.knees = true;
        g.neck = true;
    } else if (k.body == "stocky") {
        g.hipY = 45.5;
        g.legW = 7.0;
        g.tx = 6.5;
        g.tw = 27;
        g.ty = 27 - stretch;
        g.hr = 8.2;
        g.hx = 15.5;
        g.hy = g.ty + 0.5;
        g.farShoulderX = 27;
        g.nearShoulderX = 13;
        g.armW = 5.4;
    } else {
        const bool fat = k.build == "fat";
        const bool slim = k.build == "slim" || k.build == "tall";
        g.hipY = 41.0;
        g.legW = fat ? 6.0 : 5.2;
        g.tx = fat ? 9.0 : slim ? 13.5 : 12.0;
        // Keeps the walker's torso centred on x = 20. A normal build has tx = 12 and width 16, a
        // fat one 9 and 22, a slim one 13.5 and 13.
        g.tw = 40.0 - 2 * g.tx;
        g.ty = (slim ? 22.0 : 24.0) - stretch;
        g.hr = fat ? 9.0 : slim ? 8.5 : 9.5;
        g.hx = (k.build == "hunch") ? 16.0 : 19.0;
        // Sets the head so that its chin dips a little into the torso and no gap shows. For a
        // normal build without stretch, ty = 24 and hr = 9.5 give hy = 16 and a chin near 25.1.
        g.hy = g.ty - g.hr + 1.5;
        g.farShoulderX = 23;
        g.nearShoulderX = 18;
        g.armW = 4.5;
    }
    // The torso runs 1.5 past the hips so that it overlaps the legs, which matters once the upper
    // body leans and they do not. A normal walker gets 41 + 1.5 - 24 = 18.5.
    g.th = g.hipY + 1.5 - g.ty;
    g.shoulderY = g.ty + 4;
    return g;
}

struct Point {
    // Design units, given before the lean; the rotated context moves hands, arms and weapons
    // together.
    double x, y;
};

// Where the far and near hands are in this frame, by body and weapon.
void handsFor(const Look& k, const Rig& g, int f, double phase, Point& farHand, Point& nearHand) {
    // Body poses are set first and weapon poses override them afterwards, so a weapon with no rule
    // of its own keeps the body's pose. Heights are measured from the torso top, which lets the
    // hands rise with a stretched body.
    const bool attack = f >= 4;
    const double ty = g.ty;
    if (k.body == "lanky") {
        // Opposite signs of phase swing the two arms against each other; at phase 0 both rest in
        // mid swing.
        farHand = {13 + 3 * phase, ty + 19};
        nearHand = {9 - 3 * phase, ty + 20};
        if (f == 4) {
            farHand = {8, ty - 9};
            nearHand = {4, ty - 6};
        } else if (f == 5) {
            farHand = {3, ty + 14};
            nearHand = {1.5, ty + 11};
        }
    } else if (k.body == "stocky") {
        farHand = {4 + phase, ty + 15};
        nearHand = {8 - 1.5 * phase, ty + 20};
        if (f == 4) {
            farHand = {13, ty - 9};
            nearHand = {17, ty - 11};
        } else if (f == 5) {
            farHand = {3, ty + 18};
            nearHand = {5.5, ty + 19.5};
        }
    } else {
        farHand = {5, ty + 3 + 1.5 * phase};
        nearHand = {4, ty + 7 - 1.5 * phase};
        if (attack) {
            farHand = f == 4 ? Point{9, ty - 8} : Point{2, ty + 2};
            nearHand = f == 4 ? Point{14, ty - 11} : Point{0, ty + 5};
        }
    }
    // Frame 4 cocks the near hand behind the head at x = 27 with the far hand forward. Frame 5
    // swaps them, so the near hand ends at x = 3 in front.
    if (attack && k.weapon == "snowball") {
        farHand = f == 4 ? Point{7, ty + 6} : Point{29, ty + 11};
        nearHand = f == 4 ? Point{27, ty - 14} : Point{3, ty + 10};
    } else if (attack && k.weapon == "bow") {
        farHand = {4, ty + 4};
        // In frame 4 the near hand is 13 units behind the bow hand and level with it, which is
        // exactly where bow() puts the drawn string (pull = 13). Change one and the other must
        // follow, or the hand leaves the string.
        nearHand = f == 4 ? Point{17, ty + 4} : Point{11, ty + 7};
    } else if (!attack && (k.weapon == "club" || k.weapon == "axe")) {
        // While walking, the near hand goes back to x = 25 so that the weapon drawn by
        // shoulderWeapon lies over the shoulder.
        nearHand = {25, ty + 13 - 1.5 * phase};
    } else if (k.weapon == "spear" || k.weapon == "pitchfork") {
        // The pole hand holds for attack frames too, because this branch does not test attack.
        nearHand = {8, ty + 9 - phase};
    }
}

// An arm from the shoulder to the hand: straight, or bent at the elbow on the
// lanky body, whose long arms hang bare from the elbow down.
void arm(cairo_t* cr, const Rig& g, Point shoulder, Point hand, double width, Color c, Color bare) {
    if (g.knees) {
        // The elbow is the midpoint pushed back by 2.5 and down by 1.5. A shoulder at (17, 25) and
        // a hand at (9, 40) give an elbow at (15.5, 34).
        const Point elbow{(shoulder.x + hand.x) / 2 + 2.5, (shoulder.y + hand.y) / 2 + 1.5};
        // The forearm goes first so that the end of the sleeve covers its top at the elbow.
        limb(cr, elbow.x, elbow.y, hand.x, hand.y, width * 0.8, bare);
        limb(cr, shoulder.x, shoulder.y, elbow.x, elbow.y, width, c);
    } else {
        limb(cr, shoulder.x, shoulder.y, hand.x, hand.y, width, c);
    }
}

void leg(cairo_t* cr, const Rig& g, double hipX, double footX, Color c) {
    if (g.knees) {
        // The knee is pushed 2.5 forward, to the left, and sits halfway between hip and ankle: for
        // the lanky hip at 35.5 that is (35.5 + 52.5) / 2 = 44. The ankle stops at 52.5 to leave
        // room for the shoe, centred on 54.
        const double kneeX = (hipX + footX) / 2 - 2.5, kneeY = (g.hipY + 52.5) / 2;
        limb(cr, hipX, g.hipY, kneeX, kneeY, g.legW, c);
        limb(cr, kneeX, kneeY, footX, 52.5, g.legW * 0.9, c);
    } else {
        limb(cr, hipX, g.hipY, footX, 52.5, g.legW, c);
    }
}

void hand(cairo_t* cr, const Look& k, const Rig& g, Point at) {
    // Stocky bodies get fists, nearly half as large again as other hands.
    const double r = k.body == "stocky" ? 3.8 : 2.7;
    ellipsePath(cr, at.x, at.y, r, r);
    fillShape(cr, k.skin, 0.0);
    if (k.body == "lanky") {
        // claws
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, at.x - 1.6 + i * 1.4, at.y + 1.8);
            cairo_line_to(cr, at.x - 2.2 + i * 1.4, at.y + 4.2);
        }
        strokeInk(cr, lineWidth() * 0.8);
    }
    (void)g;
}

void bow(cairo_t* cr, int f, Point at) {
    // the bow in the far hand, the string pulled (4) or let go (5)
    cairo_move_to(cr, at.x + 1, at.y - 11);
    cairo_curve_to(cr, at.x - 5, at.y - 5, at.x - 5, at.y + 5, at.x + 1, at.y + 11);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 3.4);
    cairo_stroke_preserve(cr);
    setColor(cr, rgb("#9a6b3a"));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    // Frame 4 draws the string back to the near hand. Otherwise the string's middle is 1.5 from
    // the hand against 1 at the bow tips, so it looks almost straight.
    const double pull = f == 4 ? 13 : 1.5;
    cairo_move_to(cr, at.x + 1, at.y - 11);
    cairo_line_to(cr, at.x + pull, at.y);
    cairo_line_to(cr, at.x + 1, at.y + 11);
    setColor(cr, rgb("#efe6d0"));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    // The arrow exists in the drawn frame alone; once the string is let go it is gone from the
    // picture.
    if (f == 4) {
        cairo_move_to(cr, at.x + pull, at.y);
        cairo_line_to(cr, at.x - 4, at.y);
        setColor(cr, rgb("#6b4a2a"));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_move_to(cr, at.x - 6, at.y);
        cairo_line_to(cr, at.x - 3, at.y - 1.8);
        cairo_line_to(cr, at.x - 3, at.y + 1.8);
        cairo_close_path(cr);
        fillShape(cr, rgb("#c9c9d4"), 0.0);
    }
}

// The big weapons carried over the shoulder by the near hand.
void shoulderWeapon(cairo_t* cr, const Look& k, Point at, double phase) {
    cairo_save(cr);
    cairo_translate(cr, at.x, at.y);
    // The origin is now the hand and the weapon is built upwards from it. A positive angle turns
    // clockwise, so the head of the weapon leans back over the shoulder, swaying between 0.2 and
    // 0.4 radians with the step.
    cairo_rotate(cr, 0.3 + 0.1 * phase);
    if (k.weapon == "axe") {
        roundRect(cr, -1.6, -24, 3.6, 26, 1.6);
        fillShape(cr, rgb("#7a5a3a"));
        cairo_move_to(cr, 1.5, -23);
        cairo_curve_to(cr, 9, -26, 11, -16, 9, -12);
        cairo_curve_to(cr, 6, -14, 3, -15, 1.5, -14);
        cairo_close_path(cr);
        fillShape(cr, rgb("#c9ccd8"), 0.4);
        cairo_move_to(cr, -1.5, -22);
        cairo_line_to(cr, -5.5, -19);
        cairo_line_to(cr, -1.5, -16);
        cairo_close_path(cr);
        fillShape(cr, rgb("#a8acb8"), 0.0);
    } else {
        roundRect(cr, -2.2, -21, 5.2, 23, 2.5);
        fillShape(cr, rgb("#8a6440"));
        roundRect(cr, -3.4, -24, 7.6, 11, 3.5);
        fillShape(cr, rgb("#7a5a3a"));
        for (int i = 0; i < 3; ++i) {
            for (int side = -1; side <= 1; side += 2) {
                // The two side edges of the club's head, which starts at -3.4 and is 7.6 wide. The
                // spikes grow outwards from there, so resizing the head means changing these
                // numbers.
                const double base = side > 0 ? 4.2 : -3.4;
                cairo_move_to(cr, base, -22 + i * 3.6);
                cairo_line_to(cr, base + side * 2.8, -21 + i * 3.6);
                cairo_line_to(cr, base, -19.6 + i * 3.6);
                cairo_close_path(cr);
                fillShape(cr, rgb("#e9e2d0"), 0.0);
            }
        }
    }
    cairo_restore(cr);
}

// A long weapon held upright in the near hand, leaning forward.
void poleWeapon(cairo_t* cr, const Look& k, Point at) {
    cairo_save(cr);
    cairo_translate(cr, at.x, at.y);
    // Negative turns anticlockwise, which tips the point to the left, the way the zombie walks.
    // The shaft runs from 12 below the hand to 20 above it.
    cairo_rotate(cr, -0.22);
    limb(cr, 0, 12, 0, -20, 1.8, rgb("#8a6440"));
    if (k.weapon == "pitchfork") {
        cairo_move_to(cr, -3, -25);
        cairo_line_to(cr, -3, -20);
        cairo_line_to(cr, 3, -20);
        cairo_line_to(cr, 3, -25);
        cairo_move_to(cr, 0, -20);
        cairo_line_to(cr, 0, -25.5);
        setColor(cr, kInk);
        cairo_set_line_width(cr, 2.6);
        // The three tines are a single path, inked wide and then stroked in steel, so the ink of
        // one tine does not cross the metal of another.
        cairo_stroke_preserve(cr);
        setColor(cr, rgb("#b8bcc8"));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    } else {
        cairo_move_to(cr, 0, -27);
        cairo_line_to(cr, 2.4, -20.5);
        cairo_line_to(cr, -2.4, -20.5);
        cairo_close_path(cr);
        fillShape(cr, rgb("#c9ccd8"), 0.4);
        limb(cr, -1.5, -19.5, 1.5, -19.5, 1.0, k.accent);
    }
    cairo_restore(cr);
}

void lantern(cairo_t* cr, Point at) {
    limb(cr, at.x, at.y + 1, at.x, at.y + 4, 0.6, kInk);
    // Painted before the lantern's body so that the light spreads from behind it.
    glow(cr, at.x, at.y + 8, 7.5, withAlpha(rgb("#ffd86a"), 0.55));
    roundRect(cr, at.x - 2.6, at.y + 4, 5.2, 7.5, 1.4);
    fillShape(cr, rgb("#ffe27a"), 0.4);
    roundRect(cr, at.x - 3.2, at.y + 3.2, 6.4, 1.6, 0.6);
    fillShape(cr, rgb("#5a4a3a"), 0.0);
    roundRect(cr, at.x - 3.2, at.y + 11, 6.4, 1.6, 0.6);
    fillShape(cr, rgb("#5a4a3a"), 0.0);
}

void shield(cairo_t* cr, const Look& k, Point at) {
    // The centre is one unit right of and below the far hand, so the shield hides the hand that
    // holds it.
    ellipsePath(cr, at.x + 1, at.y + 1, 8.5, 9.5);
    fillShape(cr, k.accent, 0.3);
    ellipsePath(cr, at.x + 1, at.y + 1, 6.2, 7.2);
    setColor(cr, withAlpha(darker(k.accent, 0.35), 0.9));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    ellipsePath(cr, at.x + 1, at.y + 1, 2.2, 2.2);
    fillShape(cr, rgb("#d8c89a"), 0.4);
}

// Draws one frame of a zombie in the 40 x designH box, feet on the bottom.
void drawZombieDesign(cairo_t* cr, const PictureRecipe& r) {
    const Look k = readLook(r);
    // 1.4 is the 56 by 40 proportion of the design box. A picture twice as high as wide gets 56 *
    // 2 / 1.4 = 80 units, hence a stretch of 24; anything squatter than 1.4 keeps 56. drawZombie
    // repeats this formula for the fit, and the two must agree.
    const double designH = 56.0 * std::max(1.0, (r.height / r.width) / 1.4);
    const double stretch = designH - 56.0;
    // Moves the feet to the bottom of the taller box. rigFor subtracts the same stretch from the
    // torso top, so a normal walker's torso still starts 24 below the top edge of the picture.
    cairo_translate(cr, 0, stretch);
    if (k.build == "small") {
        // Scales around (20, 56), the middle of the ground line, so that a small zombie shrinks
        // towards its feet and does not float.
        cairo_translate(cr, 20, 56);
        cairo_scale(cr, 0.86, 0.86);
        cairo_translate(cr, -20, -56);
    }
    const int f = k.frame;
    // Frames 1 and 3 are opposite ends of the step and 2 is the middle. The attack frames also get
    // 0, so nothing swings in them.
    const double phase = f == 1 ? -1.0 : f == 3 ? 1.0 : 0.0;
    const bool attack = f >= 4;
    // Positive leans back for the wind-up, negative leans forward into the strike. Hunched and
    // lanky figures add -0.12 throughout, so a lanky one stands straight in frame 4 and reaches
    // -0.26 in frame 5.
    double lean = f == 4 ? 0.12 : f == 5 ? -0.14 : 0.0;
    if (k.build == "hunch" || k.body == "lanky") {
        lean -= 0.12;
    }
    const Rig g = rigFor(k, stretch);
    // The legs stand upright; the upper body leans about the hips.
    const double stride = k.body == "stocky" ? 2.4 : 3.2;
    // With a stride of 3.2 the feet are at 18.8 and 20.2 in frame 1, almost together, and at 25.2
    // and 13.8 in frame 3, well apart.
    double backFoot = 22 + stride * phase, frontFoot = 17 - stride * phase;
    // Both attack frames share one wide stance, so the feet do not slide between wind-up and
    // strike.
    if (attack) {
        backFoot = 26;
        frontFoot = 12;
    }
    // Applied after the attack stance as well, giving a stocky attacker feet at 29 and 9.
    if (k.body == "stocky") {
        backFoot += 3;
        frontFoot -= 3;
    }
    const double farHip = k.body == "stocky" ? 25 : 22.5, nearHip = k.body == "stocky" ? 14 : 17.5;
    leg(cr, g, farHip, backFoot, darker(k.pants, 0.2));
    ellipsePath(cr, backFoot - 1.5, 54.0, 3.3, 1.9);
    fillShape(cr, darker(k.pants, 0.5), 0.0);
    leg(cr, g, nearHip, frontFoot, k.pants);
    ellipsePath(cr, frontFoot - 1.5, 54.0, 3.3, 1.9);
    fillShape(cr, darker(k.pants, 0.45), 0.0);

    // Rotates about the hips by moving them to the origin and back. The legs are already painted
    // and stay upright; whatever follows, weapons included, leans with the body. The transform is
    // not undone here.
    cairo_translate(cr, 20, g.hipY);
    cairo_rotate(cr, lean);
    cairo_translate(cr, -20, -g.hipY);

    Point farHand, nearHand;
    handsFor(k, g, f, phase, farHand, nearHand);
    const Point farShoulder{g.farShoulderX, g.shoulderY};
    const Point nearShoulder{g.nearShoulderX, g.shoulderY + 1};

    // the far arm, then the body, the head and the near arm
    arm(cr, g, farShoulder, farHand, g.armW * 0.96, darker(k.cloth, 0.15), darker(k.skin, 0.12));
    hand(cr, k, g, farHand);
    // Drawn before the torso and head, so the body covers the part of the string that is pulled
    // back across it.
    if (attack && k.weapon == "bow") {
        bow(cr, f, farHand);
    }
    drawTorso(cr, k, g.tx, g.ty, g.tw, g.th);
    if (g.neck) {
        limb(cr, g.hx + 2.5, g.hy + g.hr * 0.6, g.tx + 3, g.ty + 2, 3.6, k.skin);
    }
    // the stocky head sits down between the shoulders, over the near arm
    const bool headOverArm = k.body == "stocky" && !attack;
    if (!headOverArm) {
        drawZombieHead(cr, k, g.hx, g.hy, g.hr);
    }
    // Comes after the torso and head but before the near arm, so the shield covers the body while
    // the near arm can pass in front of it.
    if (k.weapon == "shield") {
        shield(cr, k, farHand);
    }
    // Drawn before the near arm, so that arm and hand close over the handle. In attack frames
    // neither weapon is painted, and handsFor gives the hands the body's own pose.
    if (!attack && (k.weapon == "club" || k.weapon == "axe")) {
        shoulderWeapon(cr, k, nearHand, phase);
    }
    arm(cr, g, nearShoulder, nearHand, g.armW, k.cloth, k.skin);
    if (headOverArm) {
        drawZombieHead(cr, k, g.hx, g.hy, g.hr);
    }
    // The pole lies over the sleeve, and the hand painted next covers the shaft so that it looks
    // gripped.
    if (k.weapon == "spear" || k.weapon == "pitchfork") {
        poleWeapon(cr, k, nearHand);
    }
    hand(cr, k, g, nearHand);
    if (k.weapon == "lantern") {
        lantern(cr, nearHand);
    }
    if (attack && k.weapon == "snowball" && f == 4) {
        ellipsePath(cr, nearHand.x + 1, nearHand.y - 3.5, 4.2, 4.2);
        fillShape(cr, rgb("#e4eef8"), 0.0);
    }
    // Short strokes above an empty attacking hand. Lanky bodies are left out; their hands already
    // carry claws from hand().
    if (attack && k.weapon == "none" && k.body != "lanky") {
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, nearHand.x - 1 + i, nearHand.y - 2.5);
            cairo_line_to(cr, nearHand.x - 2 + i * 1.5, nearHand.y - 5.5);
        }
        strokeInk(cr, lineWidth() * 0.8);
    }
}

// The frames the game swaps in place: walkers 1-3, throwers and archers 1-5.
std::vector<Variant> zombieFrames(const PictureRecipe& r) {
    // The returned frames are what the picture is fitted to. A weapon that gains attack frames
    // swapped in place belongs in this test; otherwise its raised or outstretched hands have no
    // part in the fit.
    const std::string weapon = r.str("weapon", "none");
    if (weapon == "snowball" || weapon == "bow") {
        return frameVariants({1, 2, 3, 4, 5});
    }
    return frameVariants({1, 2, 3});
}

void drawZombie(cairo_t* cr, const PictureRecipe& r) {
    // Has to match the height worked out in drawZombieDesign, or the feet would miss the bottom of
    // the fitted box.
    const double designH = 56.0 * std::max(1.0, (r.height / r.width) / 1.4);
    drawFitted(cr, r, 40, designH, zombieFrames(r), drawZombieDesign, r.num("outline", 1.3));
}

// ---------------------------------------------------------------------------
// Stage 7 plants and their boss

void drawPlantBody(cairo_t* cr, double w, double h, const PictureRecipe& r, double headR,
                   bool bossy) {
    const Color stem = r.color("stem", "#5f7f3a");
    const Color leaf = r.color("leaf", "#6f9a45");
    const Color head = r.color("head", "#7f6aa8");
    const Color eye = r.color("eye", "#ffdf3d");
    // Unlike the zombie and dog frames this one is not clamped: 2 opens the mouth and leans the
    // head left, 3 sways it right, and any other value gives the resting pose.
    const int frame = r.integer("frame", 1);
    const bool open = frame == 2;
    const double sway = frame == 2 ? -2.0 : frame == 3 ? 2.0 : 0.0;
    const double cx = w / 2;
    // The "tall" setting adds petals and lowers the head to make room for them; it does not change
    // the picture's height.
    const bool crowned = r.integer("tall", 0) != 0 || bossy;
    // the head sits low enough for its crown of petals
    const double headY = headR * (crowned ? 1.75 : 1.0) + 3 + (open ? 1.5 : 0.0);
    // leaves at the foot
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * 2, h - 3);
        // Each leaf is built pointing straight up from the foot and then tilted about one radian
        // to its side, a little further in frame 3.
        cairo_rotate(cr, side * (1.0 + (frame == 3 ? 0.15 : 0.0)));
        ellipsePath(cr, 0, -w * 0.2, w * 0.12, w * 0.22);
        fillShape(cr, leaf);
        cairo_move_to(cr, 0, -w * 0.05);
        cairo_line_to(cr, 0, -w * 0.36);
        setColor(cr, withAlpha(darker(leaf, 0.3), 0.8));
        cairo_set_line_width(cr, lineWidth() * 0.6);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // the stem
    cairo_move_to(cr, cx, h - 1);
    // The stem ends 0.6 of a radius below the head's centre, inside the head, which is painted
    // later and hides the open end.
    cairo_curve_to(cr, cx + 5, h * 0.7, cx - 5 + sway, headY + headR * 1.2, cx + sway,
                   headY + headR * 0.6);
    setColor(cr, kInk);
    // Twice the line width is added so that one line width of ink shows on each side once the
    // colour is stroked over it.
    cairo_set_line_width(cr, (bossy ? 9.0 : 5.5) + 2 * lineWidth());
    cairo_stroke_preserve(cr);
    setColor(cr, stem);
    cairo_set_line_width(cr, bossy ? 9.0 : 5.5);
    cairo_stroke(cr);
    if (crowned) {
        const int petals = bossy ? 9 : 7;
        for (int i = 0; i < petals; ++i) {
            // Spreads the petals evenly, 40 degrees apart for the boss's nine. An open mouth turns
            // the whole crown by 0.2 radians.
            const double a = i * 2 * kPi / petals + (open ? 0.2 : 0.0);
            cairo_save(cr);
            cairo_translate(cr, cx + sway, headY);
            cairo_rotate(cr, a);
            // The inner end of a petal lies at 0.65 of the head radius, so the head painted
            // afterwards covers it and the petals seem to grow from behind.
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

void drawPlantDesign(cairo_t* cr, const PictureRecipe& r) {
    // The smaller limit wins, so the head fits narrow and squat pictures alike: at 40 by 50 the
    // choice is between 14.4 and 12, and 12 is used.
    drawPlantBody(cr, r.width, r.height, r, std::min(r.width * 0.36, r.height * 0.24), false);
}

void drawPlantBossDesign(cairo_t* cr, const PictureRecipe& r) {
    // thorny vines on both sides, ending in hooked thorns
    for (int side = -1; side <= 1; side += 2) {
        // The tips stop at 8 percent of the width from either edge: 8 and 92 in a picture 100
        // wide.
        const double tipX = r.width / 2 + side * r.width * 0.42, tipY = r.height * 0.4;
        cairo_move_to(cr, r.width / 2, r.height - 2);
        cairo_curve_to(cr, r.width / 2 + side * r.width * 0.45, r.height * 0.85,
                       r.width / 2 + side * r.width * 0.33, r.height * 0.5, tipX, tipY);
        setColor(cr, kInk);
        cairo_set_line_width(cr, 4.5 + 2 * lineWidth());
        cairo_stroke_preserve(cr);
        setColor(cr, r.color("stem", "#5f7f3a"));
        cairo_set_line_width(cr, 4.5);
        cairo_stroke(cr);
        for (int i = 0; i < 3; ++i) {
            // The thorns sit at fixed fractions of the picture and are not computed from the
            // curve, so reshaping the vine means placing them again.
            const double ty = r.height * (0.55 + i * 0.13);
            const double tx = r.width / 2 + side * r.width * (0.38 + (i == 1 ? 0.03 : 0.0));
            cairo_move_to(cr, tx, ty - 2);
            cairo_line_to(cr, tx + side * 4, ty - 4);
            cairo_line_to(cr, tx, ty + 2);
            cairo_close_path(cr);
            fillShape(cr, rgb("#e9e2c0"), 0.0);
        }
    }
    // Painted last, so the stem and the foot leaves cover the place where both vines start.
    drawPlantBody(cr, r.width, r.height, r, r.width * 0.24, true);
}

void drawPlant(cairo_t* cr, const PictureRecipe& r) {
    // Plants use the picture's own size as their design box, so their measurements are fractions
    // of it, unlike the fixed boxes of zombies and dogs.
    drawFitted(cr, r, r.width, r.height, frameVariants({1, 2}), drawPlantDesign, 1.3);
}

void drawPlantBoss(cairo_t* cr, const PictureRecipe& r) {
    drawFitted(cr, r, r.width, r.height, frameVariants({1, 2}), drawPlantBossDesign, 1.6);
}

// ---------------------------------------------------------------------------
// Dogs (face right)

void drawDogDesign(cairo_t* cr, const PictureRecipe& r) {
    // Works in a fixed box of 52 by 34 and paints far legs, tail, body, markings, near legs and
    // head in that order. A style without a branch, such as the default "hound", gives a plain
    // dog.
    const Color fur = r.color("fur", "#6d6a7a");
    const Color eye = r.color("eye", "#ff4a3d");
    const std::string style = r.str("style", "hound");
    const int f = std::clamp(r.integer("frame", 1), 1, 3);
    // Frames 1 and 2 are opposite strides and frame 3 stands with straight legs.
    const double stride = f == 1 ? 1.0 : f == 2 ? -1.0 : 0.0;
    // Lifts the whole dog by 1.5 in frame 2, which gives the run its bounce.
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
    // Rounds the tip of the tail. The setting stays on the context after this stroke.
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
            // The default accent differs between the spiky, patched and collar styles, so a recipe
            // without one still gets a fitting colour.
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
    // The tip gets the rise again on top of the lift of the whole dog, and shifts against the
    // stride: in frame 2 it goes to (37, -0.5) while the ear's root stays, so the ear perks up.
    cairo_line_to(cr, 36 - stride, 1 + rise);
    cairo_line_to(cr, 41, 5.5);
    cairo_close_path(cr);
    fillShape(cr, far);
    brightEye(cr, 43.5, 9.5, 1.9, eye);
    // Handled apart from the other styles because the collar has to lie over both body and head,
    // and so must be painted after them.
    if (style == "collar") {
        roundRect(cr, 34.5, 15, 5, 7.5, 2);
        fillShape(cr, r.color("accent", "#b03030"), 0.0);
    }
}

void drawDog(cairo_t* cr, const PictureRecipe& r) {
    drawFitted(cr, r, 52, 34, frameVariants({1, 2, 3}), drawDogDesign, r.num("outline", 1.3));
}

} // namespace

// Appends to the list and leaves entries already in it alone. Each entry holds the kind's name,
// its draw function and a line describing the settings.
void addEnemyKinds(std::vector<PictureKind>& kinds) {
    // The description is plain text that nothing here compares with the code, so a new body,
    // weapon or head has to be added to it by hand.
    kinds.push_back({"zombie", drawZombie,
                     "walker facing left: skin cloth pants eye hair accent "
                     "body(walker|lanky|stocky) build(normal|fat|slim|tall|hunch|small) hat extra "
                     "head(human|skull|bear|wolf|boar|ape) face(glasses|patch|bandage) "
                     "weapon(none|snowball|bow|club|axe|spear|pitchfork|lantern|shield) "
                     "frame(1-3 walk, 4-5 attack) big"});
    kinds.push_back({"plant", drawPlant, "spitting plant: stem leaf head petal eye tall frame"});
    kinds.push_back({"plantboss", drawPlantBoss, "the big plant: stem leaf head petal eye frame"});
    kinds.push_back({"dog", drawDog, "dog facing right: fur eye accent style frame(1-3)"});
}

} // namespace zx::assetgen
