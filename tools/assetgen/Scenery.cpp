// Backgrounds and their layers. Every stage has its palette and ground; the
// lanes stand at 160, 195 and 220 points above the bottom edge, the god on a
// cloud near 430, so skies stay quiet at the top and grounds are lit where the
// enemies walk. Pictures are drawn top-down: y = 534 - (height above bottom).

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Pictures.h"

namespace zx::assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Colours are kept as hex text and parsed with rgb() while drawing. The table in themes() fills
// the fields by position, so a new or moved field means changing every row there.
struct Theme {
    const char* skyTop;
    const char* skyLow;
    const char* far;    // hills, walls, buildings, trees
    const char* farLit; // their lit side
    const char* ground;
    const char* path;
    const char* accent; // flowers, snow caps, windows ...
};

// Built on the first call and only read afterwards. C++ guards the initialisation of a local
// static, so several threads may ask for it at once.
const std::map<std::string, Theme>& themes() {
    static const std::map<std::string, Theme> t = {
        {"meadow", {"#6ec6f0", "#d6f1fb", "#8fcf6a", "#b4e08a", "#74bd52", "#e3c98e", "#ffd84a"}},
        {"title", {"#5aa9e6", "#ffe9b8", "#8fcf6a", "#b4e08a", "#74bd52", "#e3c98e", "#ffd84a"}},
        {"nightriver",
         {"#141a3e", "#36427e", "#24334f", "#34486a", "#2e4a3c", "#8a7256", "#fff3b0"}},
        {"canyon", {"#f0a860", "#ffe0a8", "#b5603a", "#d98a52", "#c58a58", "#e6bc84", "#5fb8e8"}},
        {"dusk", {"#2c1f5a", "#f0906a", "#43356a", "#5e4a84", "#566848", "#a8906a", "#fff0c0"}},
        {"swamp", {"#7f9a8a", "#cdd8b4", "#2c4436", "#3d5a46", "#4c6638", "#77734a", "#9fd36a"}},
        {"snow", {"#9cc2ea", "#eaf2fc", "#a9bfdc", "#dce7f5", "#d2deec", "#bccbe0", "#ffffff"}},
        {"desert", {"#f5b95a", "#fff1c4", "#e0a85e", "#f0c47c", "#e9c27c", "#d6a45a", "#5f9a4a"}},
        {"ruins", {"#9aa6bc", "#e2e4ea", "#8a90a0", "#a2a8b6", "#777166", "#9c9282", "#ffcf6a"}},
        {"forest", {"#5fae86", "#d2ebc2", "#2f6440", "#407a50", "#4b7a3a", "#8e6d4a", "#f07a5a"}},
        {"void", {"#1a1030", "#3a2060", "#2a1a40", "#3a2a50", "#3a3048", "#5a4a60", "#c58bff"}},
    };
    return t;
}

// An unknown theme gets the meadow colours. The drawing functions read the theme's name again for
// their own choices, so farLayer finds no branch for such a name and draws nothing.
const Theme& themeOf(const PictureRecipe& r) {
    const auto it = themes().find(r.str("theme", "meadow"));
    return it == themes().end() ? themes().at("meadow") : it->second;
}

// Commas around both strings make only whole entries match: "sky,far" becomes ",sky,far,", which
// holds ",far," but not ",fa,". Spaces are not trimmed, so "sky, far" does not contain "far".
bool hasPart(const PictureRecipe& r, const std::string& part, const std::string& fallback) {
    const std::string parts = "," + r.str("parts", fallback) + ",";
    return parts.find("," + part + ",") != std::string::npos;
}

// Fills the path the caller has already built and uses it up. Beyond y0 and y1 the end colours
// simply carry on, because linear patterns in cairo pad by default. The source keeps its own
// reference, so the pattern can be released here.
void verticalGradient(cairo_t* cr, double y0, double y1, Color top, Color low) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, low.r, low.g, low.b, low.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void cloud(cairo_t* cr, double x, double y, double w, Color c, bool outlined = true) {
    // drawn opaque in a group and laid down with the colour's alpha, so the
    // lobes do not show through each other
    const double h = w * 0.42;
    cairo_push_group(cr);
    cairo_new_sub_path(cr);
    ellipsePath(cr, x + w * 0.28, y + h * 0.62, w * 0.26, h * 0.38);
    ellipsePath(cr, x + w * 0.52, y + h * 0.42, w * 0.26, h * 0.42);
    ellipsePath(cr, x + w * 0.74, y + h * 0.64, w * 0.22, h * 0.34);
    roundRect(cr, x + w * 0.06, y + h * 0.6, w * 0.88, h * 0.4, h * 0.2);
    // Under the even-odd rule the places where two lobes overlap would be left as holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    if (outlined) {
        // Stroking uses up the path, so a copy is put back for the fill. The fill then hides the
        // inner half of the stroke and the lines between lobes, which is why the stroke is twice
        // the wanted width.
        cairo_path_t* path = cairo_copy_path(cr);
        setColor(cr, mix(kInk, c, 0.55));
        cairo_set_line_width(cr, lineWidth() * 2);
        cairo_stroke(cr);
        cairo_append_path(cr, path);
        cairo_path_destroy(path);
    }
    fillFlat(cr, withAlpha(c, 1.0), 0.0);
    ellipsePath(cr, x + w * 0.5, y + h * 0.35, w * 0.16, h * 0.14);
    setColor(cr, withAlpha(lighter(c, 0.6), 1.0));
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, c.a);
}

// Drawn in its own units with the origin at the middle of the foot and up being negative. The
// roof's peak is at -58, so a scale of 0.9 makes the house about 52 points tall. Save and restore
// keep the move and the scale from reaching the caller.
void cottage(cairo_t* cr, double cx, double baseY, double scale, const Theme& t,
             const std::string& theme) {
    cairo_save(cr);
    cairo_translate(cr, cx, baseY);
    cairo_scale(cr, scale, scale);
    const bool snowy = theme == "snow";
    const bool dark = theme == "nightriver" || theme == "dusk" || theme == "void";
    const Color wall = theme == "desert"   ? rgb("#f3ddb0")
                       : theme == "ruins"  ? rgb("#c8c0b0")
                       : theme == "forest" ? rgb("#d8b888")
                                           : rgb("#f6e7c8");
    const Color roof = theme == "snow" ? rgb("#c0504a") : rgb("#d0603e");
    // chimney, walls, roof, door, windows
    roundRect(cr, 12, -52, 7, 14, 1.5);
    fillShape(cr, rgb("#a8765a"));
    roundRect(cr, -26, -34, 52, 34, 3);
    fillShape(cr, wall);
    cairo_move_to(cr, -33, -31);
    cairo_line_to(cr, 0, -58);
    cairo_line_to(cr, 33, -31);
    cairo_close_path(cr);
    fillShape(cr, roof);
    // The snow follows the slopes a little inside the roof, and its lower edge rises to -50 in the
    // middle, so a band of roof colour stays visible below it.
    if (snowy) {
        cairo_move_to(cr, -30, -33.5);
        cairo_line_to(cr, 0, -57);
        cairo_line_to(cr, 30, -33.5);
        cairo_line_to(cr, 20, -38);
        cairo_line_to(cr, 0, -50);
        cairo_line_to(cr, -20, -38);
        cairo_close_path(cr);
        fillFlat(cr, rgb("#ffffff"));
    }
    roundRect(cr, -6, -20, 12, 20, 5);
    fillShape(cr, rgb("#8a5a3a"));
    const Color glass = dark ? rgb("#ffd86a") : rgb("#9fd8f4");
    // The sides give windows at -21..-11 and 11..21, clear of the door at -6..6 and inside the
    // walls at -26..26.
    for (int side = -1; side <= 1; side += 2) {
        roundRect(cr, side * 16 - 5, -26, 10, 10, 2);
        fillShape(cr, glass, 0.3);
        // Dark themes have warm panes, and the halo laid over each one makes it look lit.
        if (dark) {
            glow(cr, side * 16, -21, 12, withAlpha(glass, 0.35));
        }
    }
    (void)t;
    cairo_restore(cr);
}

// The fort in the forest: a palisade of pointed logs along the right of the
// horizon and a watchtower where the archers keep their post.
void arrowFort(cairo_t* cr, double W, double horizon) {
    const Color wood = rgb("#8a6a42"), dark = rgb("#5f4630");
    const double towerX = 262;
    // Legs and braces are drawn before the cabin. The legs reach up to 80 above the horizon and
    // the cabin starts at 78, so it hides their ends.
    for (int side = -1; side <= 1; side += 2) {
        limb(cr, towerX + side * 11, horizon + 2, towerX + side * 8, horizon - 80, 3.4, dark);
    }
    cairo_move_to(cr, towerX - 9, horizon - 30);
    cairo_line_to(cr, towerX + 9, horizon - 60);
    cairo_move_to(cr, towerX + 9, horizon - 30);
    cairo_line_to(cr, towerX - 9, horizon - 60);
    setColor(cr, dark);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundRect(cr, towerX - 15, horizon - 96, 30, 18, 2);
    fillShape(cr, wood, 0.2);
    for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, towerX - 10 + i * 8, horizon - 92, 4, 6);
    }
    setColor(cr, rgb("#2a2018"));
    cairo_fill(cr);
    cairo_move_to(cr, towerX - 19, horizon - 95);
    cairo_line_to(cr, towerX, horizon - 114);
    cairo_line_to(cr, towerX + 19, horizon - 95);
    cairo_close_path(cr);
    fillShape(cr, rgb("#a8482a"), 0.2);
    // Logs are 8.4 wide and stand 9 apart. Their height varies by a formula on x instead of a
    // Scatter: x = 176 gives 4.8 extra points, x = 185 gives 0.5. The fort therefore takes nothing
    // from the random sequence of the trees around it.
    for (double x = 176; x < W + 6; x += 9) {
        const double top = horizon - 30 - std::fmod(x * 7.3, 5.0);
        cairo_move_to(cr, x - 4.2, horizon + 6);
        cairo_line_to(cr, x - 4.2, top + 5);
        cairo_line_to(cr, x, top);
        cairo_line_to(cr, x + 4.2, top + 5);
        cairo_line_to(cr, x + 4.2, horizon + 6);
        cairo_close_path(cr);
        // Steps of 9 against a period of 18 make the shades alternate: 176 leaves 14 and is dark,
        // 185 leaves 5 and is plain.
        fillShape(cr, std::fmod(x, 18.0) < 9 ? wood : darker(wood, 0.1), 0.15);
    }
    roundRect(cr, 172, horizon - 14, W - 168, 4, 1.5);
    fillShape(cr, dark, 0.0);
}

// Draws what stands on the horizon, one branch per theme. Outlines usually run 4 points past the
// sides and 5 to 10 below the horizon, so their edges fall off the picture or under the ground,
// which has to be drawn afterwards.
void farLayer(cairo_t* cr, const PictureRecipe& r, const Theme& t, double horizon) {
    const std::string theme = r.str("theme", "meadow");
    const double W = r.width;
    // Every draw from s moves the sequence on, so a call added or removed in a branch shifts all
    // scattered details that come after it in that picture.
    Scatter s(nameSeed(r.name));
    const Color far = rgb(t.far), lit = rgb(t.farLit), accent = rgb(t.accent);
    if (theme == "meadow" || theme == "title") {
        if (theme == "meadow") {
            glow(cr, W - 60, 70, 55, withAlpha(rgb("#fff6c0"), 0.8));
            ellipsePath(cr, W - 60, 70, 20, 20);
            fillShape(cr, rgb("#ffe36a"), 0.3);
        }
        for (int i = 0; i < 3; ++i) {
            cloud(cr, 20 + i * 110 + s.range(-10, 10), 110 + s.range(-20, 30), 70 + s.range(0, 30),
                  {1, 1, 1, 0.85});
        }
        cairo_move_to(cr, -4, horizon);
        cairo_curve_to(cr, 60, horizon - 50, 120, horizon - 40, 170, horizon - 15);
        cairo_curve_to(cr, 220, horizon - 55, 280, horizon - 60, W, horizon - 20);
        cairo_line_to(cr, W + 4, horizon + 10);
        cairo_line_to(cr, -4, horizon + 10);
        cairo_close_path(cr);
        fillShape(cr, lit, 0.15);
    } else if (theme == "nightriver" || theme == "dusk" || theme == "void") {
        // Stars reach down to 40 above the horizon while the peaks rise as high as 80, so the
        // ridge is drawn later and covers the low ones.
        for (int i = 0; i < 60; ++i) {
            const double x = s.range(0, W), y = s.range(0, horizon - 40);
            const double rr = s.range(0.4, 1.3);
            ellipsePath(cr, x, y, rr, rr);
            setColor(cr, withAlpha(accent, s.range(0.5, 1.0)));
            cairo_fill(cr);
        }
        if (theme == "nightriver") {
            glow(cr, 70, 90, 50, withAlpha(rgb("#fff6d0"), 0.5));
            ellipsePath(cr, 70, 90, 18, 18);
            fillShape(cr, rgb("#fff3c0"), 0.2);
            // A smaller disc in the sky's top colour, moved 7 right and 5 up, hides part of the
            // moon and leaves a crescent open to the upper right.
            ellipsePath(cr, 77, 85, 15, 15);
            setColor(cr, rgb(t.skyTop));
            cairo_fill(cr);
        }
        cairo_move_to(cr, -4, horizon);
        // Each step adds a peak and then a valley half a step further on. Peaks are at least 30
        // high and valleys at most 25, so the line keeps its zigzag whatever is drawn. The first
        // peak lies left of the picture.
        for (int i = 0; i <= 8; ++i) {
            const double x = i * W / 8;
            cairo_line_to(cr, x - W / 16, horizon - s.range(30, 80));
            cairo_line_to(cr, x, horizon - s.range(5, 25));
        }
        cairo_line_to(cr, W + 4, horizon + 10);
        cairo_line_to(cr, -4, horizon + 10);
        cairo_close_path(cr);
        fillShape(cr, far, 0.2);
    } else if (theme == "canyon") {
        // a narrow wall on the left, a broad one on the right that the
        // waterfall (placed at 225..295, 57..207 from the top) pours down
        const double walls[2][6][2] = {
            {{-4, 70}, {60, 86}, {75, 150}, {100, 170}, {112, 0}, {-4, 0}},
            {{W + 4, 40}, {W - 140, 48}, {W - 150, 150}, {W - 170, 172}, {W - 180, 0}, {W + 4, 0}}};
        // Points 0 to 3 trace the top and inner edge of a wall, measured from the picture's top.
        // Of points 4 and 5 only x is used: the foot goes down to horizon + 10, wherever that is.
        for (int side = 0; side < 2; ++side) {
            const auto& p = walls[side];
            cairo_move_to(cr, p[0][0], p[0][1]);
            for (int i = 1; i < 4; ++i) {
                cairo_line_to(cr, p[i][0], p[i][1]);
            }
            cairo_line_to(cr, p[4][0], horizon + 10);
            cairo_line_to(cr, p[5][0], horizon + 10);
            cairo_close_path(cr);
            fillShape(cr, side == 0 ? far : lit, 0.2);
            // Cracks start at the outer edge and run inward, so the right wall counts backwards.
            // On the left they end at x 46, 58, 70 and 82, longer the lower they are.
            const double dir = side == 0 ? 1 : -1;
            for (int b = 0; b < 4; ++b) {
                cairo_move_to(cr, p[0][0] + dir * 8, 110 + b * 38);
                cairo_line_to(cr, p[0][0] + dir * (50 + b * 12), 116 + b * 38);
            }
            setColor(cr, withAlpha(darker(far, 0.3), 0.6));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, 100, horizon);
        cairo_line_to(cr, 140, horizon - 60);
        cairo_line_to(cr, 170, horizon - 45);
        cairo_line_to(cr, 190, horizon);
        cairo_close_path(cr);
        fillShape(cr, lighter(far, 0.25), 0.1);
        // the wet rock the fall runs down (the water itself is laid over it at
        // 225..295, 57..207 from the top), the lip it pours over, the plunge
        // pool on the ledge at its foot and the stream down to the ground
        roundRect(cr, 233, 56, 54, 156, 10);
        fillFlat(cr, withAlpha(darker(lit, 0.35), 0.9), 0.0);
        // a still picture of the fall, for where the backdrop is shown alone
        roundRect(cr, 240, 57, 40, 140, 5);
        fillShape(cr, rgb("#6cc6f0"), 0.3);
        // Four streaks 9 apart, each starting 11 lower and 6 longer than the last, so their ends
        // do not line up.
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(cr, 246 + i * 9, 62 + i * 11);
            cairo_line_to(cr, 246 + i * 9, 120 + i * 17);
        }
        setColor(cr, withAlpha(rgb("#ffffff"), 0.7));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        // The lip comes after the fall and hides its top edge at y = 57.
        cairo_move_to(cr, 220, 62);
        cairo_line_to(cr, 226, 52);
        cairo_line_to(cr, 244, 49);
        cairo_line_to(cr, 262, 52);
        cairo_line_to(cr, 280, 48);
        cairo_line_to(cr, 296, 53);
        cairo_line_to(cr, 302, 63);
        cairo_curve_to(cr, 290, 60, 232, 60, 220, 62);
        cairo_close_path(cr);
        fillShape(cr, darker(lit, 0.12), 0.3);
        for (int b = 0; b < 3; ++b) {
            cairo_move_to(cr, 296 - b * 2, 96 + b * 36);
            cairo_line_to(cr, 318, 100 + b * 36);
            cairo_move_to(cr, 224 + b * 2, 110 + b * 34);
            cairo_line_to(cr, 196 + b * 4, 116 + b * 34);
        }
        setColor(cr, withAlpha(darker(far, 0.3), 0.6));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        const Color water = rgb(t.accent);
        // The fall, the pool and the start of the stream have fixed places from the top; only the
        // stream's foot follows the horizon. A different horizon stretches or squeezes this one
        // shape and leaves the rest where it is.
        cairo_move_to(cr, 232, 214);
        cairo_curve_to(cr, 226, 226, 200, 232, 176, horizon + 6);
        cairo_line_to(cr, 222, horizon + 6);
        cairo_curve_to(cr, 236, 236, 262, 228, 286, 214);
        cairo_close_path(cr);
        fillShape(cr, water, 0.25);
        ellipsePath(cr, 259, 211, 52, 9);
        fillShape(cr, water, 0.35);
        // The foam has a seed of its own, so it looks the same in every canyon picture and takes
        // nothing from s.
        Scatter foam(nameSeed("pool"));
        for (int i = 0; i < 9; ++i) {
            ellipsePath(cr, 259 + foam.range(-40, 40), 210 + foam.range(-3, 3), foam.range(3, 6),
                        foam.range(1.5, 2.5));
            setColor(cr, {1, 1, 1, 0.85});
            cairo_fill(cr);
        }
    } else if (theme == "swamp") {
        // the dead trees stay low and a mist lies over them, so the light sky
        // behind the wave banner stays clear
        for (int i = 0; i < 8; ++i) {
            const double x = s.range(0, W), h = s.range(60, 95);
            limb(cr, x, horizon + 5, x + s.range(-8, 8), horizon - h, 7, far);
            // Branches go left, right, left, 25 points apart. On a tree only 60 high the last one
            // starts at the horizon itself.
            for (int b = 0; b < 3; ++b) {
                const double by = horizon - h + 10 + b * 25;
                limb(cr, x, by, x + (b % 2 ? 18 : -18), by - 12, 3, far);
            }
            cairo_move_to(cr, x - 6, horizon - h + 30);
            cairo_curve_to(cr, x - 10, horizon - h + 50, x - 4, horizon - h + 60, x - 8,
                           horizon - h + 75);
            setColor(cr, withAlpha(rgb("#7a9a6a"), 0.8));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        // The glowing dots are placed before the mist, so it veils them along with the trees.
        for (int i = 0; i < 12; ++i) {
            ellipsePath(cr, s.range(0, W), s.range(horizon - 90, horizon - 10), 1.4, 1.4);
            setColor(cr, withAlpha(accent, 0.9));
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, horizon - 110, W, 110);
        // The mist starts from nothing 110 above the horizon, is thickest 44 above it and thins
        // again towards the ground, so its upper edge does not show.
        cairo_pattern_t* mist = cairo_pattern_create_linear(0, horizon - 110, 0, horizon);
        cairo_pattern_add_color_stop_rgba(mist, 0, 0.9, 0.94, 0.86, 0.0);
        cairo_pattern_add_color_stop_rgba(mist, 0.6, 0.9, 0.94, 0.86, 0.4);
        cairo_pattern_add_color_stop_rgba(mist, 1, 0.9, 0.94, 0.86, 0.1);
        cairo_set_source(cr, mist);
        cairo_fill(cr);
        cairo_pattern_destroy(mist);
    } else if (theme == "snow") {
        // The peaks have fixed x positions up to 300 and only the last stretch follows W, so a
        // much wider picture would get one long slope on the right.
        cairo_move_to(cr, -4, horizon);
        cairo_line_to(cr, 60, horizon - 110);
        cairo_line_to(cr, 110, horizon - 40);
        cairo_line_to(cr, 180, horizon - 140);
        cairo_line_to(cr, 260, horizon - 50);
        cairo_line_to(cr, 300, horizon - 90);
        cairo_line_to(cr, W, horizon - 60);
        cairo_line_to(cr, W + 4, horizon + 10);
        cairo_line_to(cr, -4, horizon + 10);
        cairo_close_path(cr);
        fillShape(cr, far, 0.3);
        for (int i = 0; i < 8; ++i) {
            const double x = 15 + i * 42 + s.range(-6, 6);
            cairo_move_to(cr, x, horizon - 48);
            cairo_line_to(cr, x - 10, horizon + 2);
            cairo_line_to(cr, x + 10, horizon + 2);
            cairo_close_path(cr);
            fillShape(cr, rgb("#4f7a6a"), 0.1);
        }
        // Flakes come last and fall in front of the mountains and firs as well as the sky.
        for (int i = 0; i < 50; ++i) {
            ellipsePath(cr, s.range(0, W), s.range(0, horizon), 1.2, 1.2);
            setColor(cr, {1, 1, 1, 0.9});
            cairo_fill(cr);
        }
    } else if (theme == "desert") {
        glow(cr, 230, 90, 70, withAlpha(rgb("#fff3b0"), 0.9));
        ellipsePath(cr, 230, 90, 28, 28);
        fillShape(cr, rgb("#ffe27a"), 0.2);
        // The far dune is drawn first. The second starts 15 lower and ends 25 lower in the lit
        // colour, so a strip of the first shows behind it.
        for (int i = 0; i < 2; ++i) {
            cairo_move_to(cr, 0, horizon - 20 + i * 15);
            cairo_curve_to(cr, 90, horizon - 70 + i * 20, 170, horizon - 10, W,
                           horizon - 50 + i * 25);
            cairo_line_to(cr, W + 4, horizon + 10);
            cairo_line_to(cr, -4, horizon + 10);
            cairo_close_path(cr);
            fillShape(cr, i == 0 ? far : lit, 0.15);
        }
        for (int i = 0; i < 3; ++i) {
            const double x = 60 + i * 100, y = horizon - 5;
            limb(cr, x, y, x, y - 30, 6, accent);
            limb(cr, x, y - 14, x - 8, y - 20, 3.5, accent);
            limb(cr, x - 8, y - 20, x - 8, y - 27, 3.5, accent);
        }
    } else if (theme == "ruins") {
        for (int i = 0; i < 9; ++i) {
            // a hazy skyline kept low, so the wave banner reads on the sky
            const double x = i * 38 + s.range(-5, 5), w = s.range(24, 36);
            const double h = s.range(50, 110);
            cairo_move_to(cr, x, horizon + 5);
            cairo_line_to(cr, x, horizon - h);
            cairo_line_to(cr, x + w * 0.4, horizon - h + s.range(5, 20));
            cairo_line_to(cr, x + w * 0.7, horizon - h - s.range(0, 8));
            cairo_line_to(cr, x + w, horizon - h + s.range(10, 30));
            cairo_line_to(cr, x + w, horizon + 5);
            cairo_close_path(cr);
            fillShape(cr, i % 2 ? far : lit, 0.1);
            // The number of window rows follows the height: a building of 50 gets one and one of
            // 110 gets four. The fourth row ends 98 below the top, still above the horizon.
            for (int wy = 0; wy < std::min(5, static_cast<int>((h - 30) / 22) + 1); ++wy) {
                for (int wx = 0; wx < 2; ++wx) {
                    // One number is drawn for each possible window, lit or not, so the height of a
                    // building also decides where the later ones stand.
                    if (s.next() < 0.35) {
                        cairo_rectangle(cr, x + 5 + wx * (w / 2), horizon - h + 25 + wy * 22, 5, 7);
                        setColor(cr, withAlpha(accent, 0.8));
                        cairo_fill(cr);
                    }
                }
            }
        }
    } else if (theme == "forest") {
        for (int layer = 0; layer < 2; ++layer) {
            for (int i = 0; i < 9; ++i) {
                // The second row is shifted by 20, half the spacing, so it fills the gaps of the
                // first. It is 30 shorter, which lets the tops behind show.
                const double x = i * 40 + layer * 20 + s.range(-6, 6);
                const double h = s.range(90, 150) - layer * 30;
                const double base = horizon + 5;
                limb(cr, x, base, x, base - h * 0.4, 6, rgb("#6a4a32"));
                // Three overlapping tiers from the top down. The first runs from h to 0.45 h above
                // the base and is 44 wide; the last runs from 0.64 h to 0.21 h and is 36 wide.
                for (int k = 0; k < 3; ++k) {
                    cairo_move_to(cr, x, base - h + k * h * 0.18);
                    cairo_line_to(cr, x - 22 + k * 2, base - h * 0.45 + k * h * 0.12);
                    cairo_line_to(cr, x + 22 - k * 2, base - h * 0.45 + k * h * 0.12);
                    cairo_close_path(cr);
                    fillShape(cr, layer == 0 ? far : lit, 0.15);
                }
            }
            // Between the two rows, so the front trees stand before the palisade and the back
            // trees rise behind it.
            if (layer == 0) {
                arrowFort(cr, W, horizon);
            }
        }
    }
}

// The ground from the horizon down, with a lit path where the lanes run. The
// path's shade is laid in screen space (every ground picture stands on the
// screen's bottom edge), so a near-ground picture over a far one meets it
// without a seam.
void groundLayer(cairo_t* cr, const PictureRecipe& r, const Theme& t, double top) {
    const double W = r.width, H = r.height;
    const std::string theme = r.str("theme", "meadow");
    const Color ground = rgb(t.ground), path = rgb(t.path);
    // The path spans 236 to 150 above the bottom edge, wider than the lanes by 16 at the top and
    // 10 below. In a picture 534 tall that is y 298 to 384.
    const double laneTop = H - 236, laneLow = H - 150;
    // a near ground whose path reaches its top edge is covered to that edge
    const bool pathAtTop = laneTop - 6 < 0 && laneLow > top;
    // With top at 14 this holds for heights from 165 to 241. At 220 the path would begin at y =
    // -16, above the picture, so there is no ground edge to draw.
    if (pathAtTop) {
        cairo_rectangle(cr, -4, -4, W + 8, H + 8);
        fillFlat(cr, ground, 0.0);
    } else {
        // the outline shows only along the top edge: the rest lies off the picture
        cairo_move_to(cr, -4, top);
        cairo_curve_to(cr, W * 0.3, top - 8, W * 0.7, top + 6, W + 4, top - 4);
        cairo_line_to(cr, W + 4, H + 4);
        cairo_line_to(cr, -4, H + 4);
        cairo_close_path(cr);
        fillShape(cr, ground, 0.12);
    }
    // the lane path: lanes at 160..220 above the bottom edge, feet lit
    if (laneLow > top) {
        if (pathAtTop) {
            cairo_move_to(cr, -4, -4);
            cairo_line_to(cr, W + 4, -4);
        } else {
            // On a ground whose top lies below laneTop the start of the path is pushed down to
            // stay 4 points under the edge; in a backdrop 534 tall laneTop is the larger and
            // decides.
            cairo_move_to(cr, -4, std::max(top + 4, laneTop));
            cairo_curve_to(cr, W * 0.35, laneTop - 6, W * 0.65, laneTop + 4, W + 4, laneTop - 2);
        }
        cairo_line_to(cr, W + 4, laneLow);
        cairo_curve_to(cr, W * 0.6, laneLow + 6, W * 0.3, laneLow - 4, -4, laneLow + 2);
        cairo_close_path(cr);
        const Color base = theme == "swamp" ? withAlpha(path, 0.9) : path;
        const Color lit = lighter(base, theme == "swamp" ? 0.1 : 0.12);
        // The blend from lit to plain takes 0.7 of the path's 98 points with margins, about 69,
        // and the plain colour carries on below. All of it is measured from the bottom edge.
        cairo_pattern_t* shade = cairo_pattern_create_linear(
            0, laneTop - 6, 0, laneTop - 6 + 0.7 * (laneLow - laneTop + 12));
        cairo_pattern_add_color_stop_rgba(shade, 0, lit.r, lit.g, lit.b, lit.a);
        cairo_pattern_add_color_stop_rgba(shade, 1, base.r, base.g, base.b, base.a);
        cairo_set_source(cr, shade);
        cairo_fill(cr);
        cairo_pattern_destroy(shade);
        // Pebbles, pools and tufts use the name's seed with 7, 3 and nothing added. Changing the
        // number of one kind leaves the others in place.
        Scatter s(nameSeed(r.name) + 7);
        for (int i = 0; i < 40; ++i) {
            const double x = s.range(0, W), y = s.range(laneTop + 6, laneLow - 4);
            ellipsePath(cr, x, y, s.range(1.0, 3.0), s.range(0.6, 1.4));
            setColor(cr, withAlpha(darker(path, 0.18), 0.6));
            cairo_fill(cr);
        }
    }
    if (theme == "swamp") {
        // dark pools with lily pads off the path
        Scatter pools(nameSeed(r.name) + 3);
        // Odd pools lie below the path and even ones between the ground's edge and the path. On a
        // short ground that upper band can turn upside down: height 220 and top 14 give 22 to -22.
        // Pools that land too near an edge are left out.
        for (int i = 0; i < 6; ++i) {
            const double x = pools.range(10, W - 10);
            const double y =
                i % 2 ? pools.range(laneLow + 14, H - 10) : pools.range(top + 8, laneTop - 6);
            if (y < top + 6 || y > H - 4) {
                continue;
            }
            const double rx = pools.range(14, 26);
            ellipsePath(cr, x, y, rx, rx * 0.28);
            fillShape(cr, rgb("#2f4a44"), 0.2);
            ellipsePath(cr, x - rx * 0.3, y - rx * 0.06, rx * 0.5, rx * 0.08);
            setColor(cr, withAlpha(rgb("#9fc0a8"), 0.5));
            cairo_fill(cr);
            ellipsePath(cr, x + rx * 0.35, y + rx * 0.02, rx * 0.22, rx * 0.09);
            fillShape(cr, rgb("#5f9a4a"), 0.1);
        }
    }
    Scatter s(nameSeed(r.name));
    for (int i = 0; i < 60; ++i) {
        const double x = s.range(0, W), y = s.range(top + 6, H);
        // Tufts that fall on the path are dropped, not moved, so fewer than 60 appear and the path
        // stays bare. Four points of room keep the tips of the blades off it at its lower edge.
        if (y > laneTop - 2 && y < laneLow + 2) {
            continue;
        }
        if (theme == "snow") {
            ellipsePath(cr, x, y, 3, 1);
            setColor(cr, rgb("#eef4fb"));
            cairo_fill(cr);
        } else if (theme == "desert" || theme == "canyon") {
            ellipsePath(cr, x, y, 2.2, 1.2);
            setColor(cr, withAlpha(darker(ground, 0.2), 0.7));
            cairo_fill(cr);
        } else {
            // Two blades in one shape, 4.5 wide. Filling closes the outline along the ground by
            // itself.
            cairo_move_to(cr, x - 2, y);
            cairo_line_to(cr, x - 1, y - 4);
            cairo_line_to(cr, x, y);
            cairo_line_to(cr, x + 1.5, y - 3.5);
            cairo_line_to(cr, x + 2.5, y);
            setColor(cr, withAlpha(darker(ground, 0.22), 0.8));
            cairo_fill(cr);
            if (s.next() < 0.2) {
                ellipsePath(cr, x, y - 4.5, 1.3, 1.3);
                setColor(cr, rgb(t.accent));
                cairo_fill(cr);
            }
        }
    }
}

// Parts go from back to front, since each covers the lower edge of the one before. A recipe can
// name only some of them, which lets layers be separate pictures. The horizon is a height above
// the bottom edge, so 290 in a picture 534 tall means y = 244.
void drawBackdrop(cairo_t* cr, const PictureRecipe& r) {
    const Theme& t = themeOf(r);
    const double W = r.width, H = r.height;
    const double horizon = H - r.num("horizon", 290);
    setLineWidth(1.2);
    if (hasPart(r, "sky", "sky,far,ground,house")) {
        // The rectangle covers the full height though the gradient ends at the horizon, so below
        // it the low sky colour fills the picture even when no ground is asked for.
        cairo_rectangle(cr, 0, 0, W, H);
        verticalGradient(cr, 0, horizon, rgb(t.skyTop), rgb(t.skyLow));
    }
    if (hasPart(r, "far", "sky,far,ground,house")) {
        farLayer(cr, r, t, horizon);
    }
    if (hasPart(r, "ground", "sky,far,ground,house")) {
        groundLayer(cr, r, t, horizon);
    }
    if (hasPart(r, "house", "sky,far,ground,house")) {
        // The heal item floats at 260..286 above the bottom edge, at x 55..125
        // on a one-sided run and 125..195 on a two-sided one: the house at the
        // left stands at the screen's edge beside it, the house in the middle
        // on the horizon above it, so the item lies on open ground.
        const std::string at = r.str("house", "center");
        if (at == "left") {
            // Centred at 14, the walls run from -12 to 40 and the picture's edge cuts the house.
            // Its foot is on the top edge of the lane path.
            cottage(cr, 14, H - 236, 1.0, t, r.str("theme", "meadow"));
        } else if (at != "none") {
            // The foot never sinks below 290 above the bottom edge. A horizon of 290 gives exactly
            // that, and one of 320 puts the house at 318.
            cottage(cr, 160, std::min(horizon + 2, H - 290), 0.9, t, r.str("theme", "meadow"));
        }
    }
}

// Here top is counted down from the picture's top edge, unlike the backdrop's horizon, which is
// counted up from the bottom.
void drawGround(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.2);
    groundLayer(cr, r, themeOf(r), r.num("top", 14));
}

// Trees and bushes come first so that the cottage stands before them. Its scale follows the height
// to keep the roof inside: a picture 84 tall gives 1.0 and a peak at y = 6, and from 90 upwards
// the scale stays at 1.1.
void drawHouse(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.2);
    const Theme& t = themeOf(r);
    const double W = r.width, H = r.height;
    // hedges and two round trees beside the cottage
    for (int side = -1; side <= 1; side += 2) {
        const double tx = W / 2 + side * 70;
        limb(cr, tx, H - 2, tx, H - 26, 5, rgb("#8a5a3a"));
        ellipsePath(cr, tx, H - 38, 17, 16);
        fillShape(cr, rgb(t.far), 0.2);
    }
    // low bushes along the yard
    for (int i = 0; i < 8; ++i) {
        // Bushes stand every 39 points, except within 45 of the middle, where the house is. At
        // width 320 those at 141 and 180 are left out and six remain.
        const double bx = 24 + i * 39.0;
        if (bx > W / 2 - 45 && bx < W / 2 + 45) {
            continue;
        }
        ellipsePath(cr, bx, H - 7, 12, 7);
        fillShape(cr, darker(rgb(t.far), 0.08), 0.2);
    }
    // the cottage stands 20 up, on the horizon of the sky picture behind, above
    // the heal item
    cottage(cr, W / 2, H - 20, std::min(1.1, (H - 24) / 60.0), t, r.str("theme", "meadow"));
}

// A foreground strip drawn over the lanes' feet: grass, water, rubble or reeds
// rising to a soft uneven top edge.
void drawForeground(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.2);
    const Theme& t = themeOf(r);
    // A style that matches none of the branches leaves the picture empty.
    const std::string style = r.str("style", "lawn");
    const double W = r.width, H = r.height;
    Scatter s(nameSeed(r.name));
    const double top = r.num("top", 10);
    if (style == "lawn") {
        cairo_move_to(cr, -4, top + 4);
        // Even points lie 5 lower than odd ones, give or take 1, so the edge stays a row of points
        // and never flattens out.
        for (int i = 0; i <= 32; ++i) {
            cairo_line_to(cr, i * W / 32, top + (i % 2 ? 0 : 5) + s.range(-1, 1));
        }
        cairo_line_to(cr, W + 4, H + 4);
        cairo_line_to(cr, -4, H + 4);
        cairo_close_path(cr);
        fillShape(cr, darker(rgb(t.ground), 0.08), 0.18);
        // a low fence along the front
        for (int i = 0; i < 11; ++i) {
            roundRect(cr, 6 + i * 30, top + 14, 7, 26, 3);
            fillShape(cr, rgb("#f2e2c0"), 0.2);
        }
        // The rail crosses in front of the pickets, which reach from top + 14 to top + 40.
        roundRect(cr, 0, top + 22, W, 5, 2);
        fillShape(cr, rgb("#e6d2aa"), 0.2);
        for (int i = 0; i < 24; ++i) {
            // Flowers start 48 below top, under the fence, so the strip has to be tall enough to
            // leave room for them.
            const double x = s.range(0, W), y = s.range(top + 48, H - 6);
            ellipsePath(cr, x, y, 2.2, 2.2);
            setColor(cr, s.next() < 0.5 ? rgb("#ffd84a") : rgb("#ff8fa8"));
            cairo_fill(cr);
        }
    } else if (style == "water") {
        cairo_move_to(cr, 0, top);
        // Each step ends back at top, with one control point 3 above and the next 3 below, which
        // gives a repeated small wave. The first step ends at x = 0 and adds only a loop off the
        // picture.
        for (int i = 0; i <= 16; ++i) {
            cairo_curve_to(cr, i * W / 16 - W / 48, top - 3, i * W / 16 - W / 96, top + 3,
                           i * W / 16, top);
        }
        cairo_line_to(cr, W + 4, H + 4);
        cairo_line_to(cr, -4, H + 4);
        cairo_close_path(cr);
        fillShape(cr, rgb("#2d5f94"), 0.25);
        for (int i = 0; i < 26; ++i) {
            const double x = s.range(0, W), y = s.range(top + 10, H - 4);
            cairo_move_to(cr, x - 6, y);
            cairo_curve_to(cr, x - 3, y - 2, x + 3, y - 2, x + 6, y);
            setColor(cr, withAlpha(rgb("#bfe4ff"), 0.6));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
        for (int i = 0; i < 10; ++i) {
            const double x = s.range(0, W);
            limb(cr, x, top + 14, x + s.range(-3, 3), top - 12, 1.6, rgb("#3e6a4a"));
        }
    } else if (style == "rubble") {
        for (int i = 0; i < 14; ++i) {
            const double x = s.range(-10, W), w = s.range(20, 46), h = s.range(10, 22);
            const double y = top + s.range(0, 20);
            cairo_move_to(cr, x, y + h);
            cairo_line_to(cr, x + w * 0.2, y);
            cairo_line_to(cr, x + w * 0.7, y + s.range(0, 4));
            cairo_line_to(cr, x + w, y + h);
            cairo_close_path(cr);
            fillShape(cr, s.next() < 0.5 ? rgb("#8a8478") : rgb("#6f6a62"), 0.2);
        }
        // The slab comes after the stones and hides what reaches below top + 26, so they look half
        // buried.
        cairo_rectangle(cr, -4, top + 26, W + 8, H - top - 22);
        fillShape(cr, rgb("#5f5a52"), 0.15);
        for (int i = 0; i < 6; ++i) {
            // Bent rods start inside the slab and lean up to 12 either way, drawn over both slab
            // and stones.
            const double x = s.range(0, W);
            limb(cr, x, top + 30, x + s.range(-12, 12), top + 8, 2.5, rgb("#9a6a4a"));
        }
    } else if (style == "reeds") {
        // This style does not use top; it is measured from the bottom edge. Stems start 40 up and
        // rise 30 to 70 more, so their tips lie 70 to 110 above the bottom.
        cairo_rectangle(cr, -4, H - 60, W + 8, 64);
        fillShape(cr, withAlpha(rgb("#35584a"), 0.95), 0.2);
        for (int i = 0; i < 30; ++i) {
            const double x = s.range(0, W), h = s.range(30, 70);
            cairo_move_to(cr, x, H - 40);
            cairo_curve_to(cr, x - 3, H - 40 - h / 2, x + 4, H - 40 - h * 0.8, x + s.range(-6, 6),
                           H - 40 - h);
            // The same path is stroked twice, first wide in ink and then narrower in green, which
            // leaves 1 point of outline on each side.
            setColor(cr, kInk);
            cairo_set_line_width(cr, 4.2);
            cairo_stroke_preserve(cr);
            setColor(cr, s.next() < 0.5 ? rgb("#5f8a4a") : rgb("#4a7a48"));
            cairo_set_line_width(cr, 2.2);
            cairo_stroke(cr);
            if (s.next() < 0.3) {
                roundRect(cr, x - 2, H - 40 - h * 0.8, 4, 10, 2);
                fillShape(cr, rgb("#7a5232"), 0.0);
            }
        }
    }
}

// The width is shared into count slots with one cloud in each, so they stay spread out. A cloud up
// to 100 wide is 42 tall and keeps 10 points free above and below, so the strip should be at least
// 62 tall. The colour's alpha fades each cloud as a whole.
void drawCloudStrip(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.0);
    Scatter s(nameSeed(r.name));
    const Color c = r.color("color", "#ffffffdd");
    const int n = r.integer("count", 4);
    for (int i = 0; i < n; ++i) {
        const double w = s.range(60, 100);
        cloud(cr, i * r.width / n + s.range(-5, 15), s.range(10, r.height - w * 0.42 - 10), w, c);
    }
}

// A low cloud to stand on: its lobes rise only 18 points from the bottom, so
// a figure placed 7 points above the cloud's foot stands in it to the shins,
// not to the chest.
void drawGodCloud(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.3);
    const double W = r.width, H = r.height;
    cairo_new_sub_path(cr);
    ellipsePath(cr, W * 0.2, H - 9, W * 0.15, 7);
    ellipsePath(cr, W * 0.42, H - 11, W * 0.17, 8);
    ellipsePath(cr, W * 0.62, H - 10.5, W * 0.16, 7.5);
    ellipsePath(cr, W * 0.82, H - 8, W * 0.13, 6);
    roundRect(cr, W * 0.06, H - 10, W * 0.88, 8.5, 4);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // As in cloud, the path is put back after the stroke, and the fill covers the inner half of
    // the 2.6 line, leaving 1.3 of ink around the outside and none between the lobes.
    cairo_path_t* path = cairo_copy_path(cr);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    fillFlat(cr, r.color("color", "#ffffff"), 0.0);
    // A bluish shade along the foot and a small white spot on a lobe give the flat shape some
    // volume.
    ellipsePath(cr, W * 0.5, H - 4.5, W * 0.4, 2.4);
    setColor(cr, withAlpha(rgb("#d6e6f8"), 0.9));
    cairo_fill(cr);
    ellipsePath(cr, W * 0.4, H - 15, W * 0.07, 2.2);
    setColor(cr, {1, 1, 1, 1});
    cairo_fill(cr);
}

// Twinkling stars: each frame lights a different third of them.
void drawStarfield(cairo_t* cr, const PictureRecipe& r) {
    // The seed does not come from the picture's name, so frames with different names still put
    // their stars in the same places. For that they must also share seed, count and size.
    Scatter s(nameSeed(r.str("seed", "stars")));
    const int frame = r.integer("frame", 1);
    const Color c = r.color("color", "#fff6c8");
    for (int i = 0; i < r.integer("count", 36); ++i) {
        const double x = s.range(4, r.width - 4), y = s.range(4, r.height - 4);
        const double size = s.range(1.5, 3.5);
        const int phase = i % 3;
        // Frames count from 1. In frame 1 the stars numbered 0, 3, 6 are full, 1, 4, 7 are at 0.55
        // and the rest at 0.25. A star of the second group goes 0.55, 1.0, 0.25 over three frames.
        const double bright = phase == (frame - 1) % 3 ? 1.0 : phase == frame % 3 ? 0.55 : 0.25;
        glow(cr, x, y, size * 2.5 * bright, withAlpha(c, 0.4 * bright));
        sparkle(cr, x, y, size * (0.6 + 0.6 * bright), withAlpha(c, 0.5 + 0.5 * bright));
    }
}

void drawWaterfall(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.2);
    const double W = r.width, H = r.height;
    const int frame = r.integer("frame", 1);
    roundRect(cr, W * 0.2, 0, W * 0.6, H - 14, 6);
    fillShape(cr, rgb("#6cc6f0"), 0.3);
    for (int i = 0; i < 6; ++i) {
        const double x = W * 0.26 + i * W * 0.09;
        // Each frame moves the dashes 11 down, and the columns are shifted by 17 against each
        // other so they do not fall in step. In frame 2 the first column has an offset of 22.
        const double off = std::fmod(i * 17.0 + frame * 11.0, 30.0);
        // Starting one period higher brings in the dash that is cut by the top edge. With an
        // offset of 22 it would begin at -8 and is drawn from 0 to 8; the next runs from 22 to 38.
        for (double y = off - 30; y < H - 20; y += 30) {
            cairo_move_to(cr, x, std::max(0.0, y));
            cairo_line_to(cr, x, std::min(H - 16, y + 16));
        }
        setColor(cr, withAlpha(rgb("#ffffff"), 0.7));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    Scatter s(nameSeed(r.name));
    for (int i = 0; i < 8; ++i) {
        const double x = W * 0.15 + s.range(0, W * 0.7);
        // Frame 2 swells the foam by 1.5, which makes it pulse as the frames alternate.
        const double rr = s.range(4, 8) + (frame == 2 ? 1.5 : 0);
        ellipsePath(cr, x, H - 10 + s.range(-3, 3), rr, rr * 0.7);
        setColor(cr, {1, 1, 1, 0.9});
        cairo_fill(cr);
    }
}

// The stage-2 bridge the lanes cross the river on, with the house in the middle.
void drawBridge(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.2);
    // In a picture 534 tall the deck begins at y = 298, the same line as the top of the path in
    // groundLayer, so the two must be changed together. A picture under 300 tall shows the bridge
    // alone, with its deck at 0.4 of the height.
    const double W = r.width, H = r.height;
    // the deck carries the lanes (160..220 above the bottom) on a full screen
    const double deck = H >= 300 ? H - 236 : H * 0.4;
    const Theme& t = themeOf(r);
    // the house stands on the far bank, above the heal item over the rail
    cottage(cr, 160, deck - 58, 0.85, t, "nightriver");
    // The deck is 92 deep, enough to cover the whole lane path, and is drawn after the cottage so
    // that nothing of the house can lie over it.
    cairo_rectangle(cr, -4, deck, W + 8, 92);
    fillShape(cr, rgb("#7a5e44"), 0.15);
    for (int i = 0; i < 16; ++i) {
        // Each joint between planks leans 4 points to the left on its way down, which gives the
        // deck some depth.
        cairo_move_to(cr, i * 20 + 10, deck + 2);
        cairo_line_to(cr, i * 20 + 6, deck + 90);
    }
    setColor(cr, withAlpha(darker(rgb("#7a5e44"), 0.35), 0.8));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // the rail along the far side of the deck
    roundRect(cr, -4, deck - 16, W + 8, 5, 2);
    fillShape(cr, rgb("#9a7654"), 0.2);
    for (int i = 0; i < 11; ++i) {
        roundRect(cr, i * 30 + 12, deck - 20, 5, 22, 2);
        fillShape(cr, rgb("#9a7654"), 0.2);
    }
    for (int i = 0; i < 4; ++i) {
        roundRect(cr, 20 + i * 90, deck + 90, 14, 40, 3);
        fillShape(cr, rgb("#5f4a3a"), 0.1);
    }
}

void drawFill(cairo_t* cr, const PictureRecipe& r) {
    // The gradient helper fills and uses up this rectangle too, so both branches start from the
    // same path and leave none behind.
    cairo_rectangle(cr, 0, 0, r.width, r.height);
    if (r.has("color2")) {
        verticalGradient(cr, 0, r.height, r.color("color", "#000000"),
                         r.color("color2", "#000000"));
    } else {
        setColor(cr, r.color("color", "#000000"));
        cairo_fill(cr);
    }
    // Sparkles go on before the card, which hides those that fall under it.
    if (r.integer("sparkles", 0) > 0) {
        Scatter s(nameSeed(r.name));
        for (int i = 0; i < r.integer("sparkles", 0); ++i) {
            sparkle(cr, s.range(0, r.width), s.range(0, r.height), s.range(2, 5),
                    withAlpha(r.color("sparkle", "#ffffff"), s.range(0.3, 0.8)));
        }
    }
    // Giving cardw is what turns the card on; the other card values have defaults and do nothing
    // without it.
    if (r.has("cardw")) {
        // a light card on the dim, where a full-screen menu puts its buttons
        setLineWidth(1.5);
        roundRect(cr, r.num("cardx", 20), r.num("cardy", 100), r.num("cardw", 280),
                  r.num("cardh", 200), 16);
        setColor(cr, r.color("cardrim", "#d08a3a"));
        cairo_fill_preserve(cr);
        strokeInk(cr, 1.5);
        // The inner panel lies 4 inside the rim on each side, so a card 280 wide has a panel of
        // 272. The smaller radius keeps the rim about as thick round the corners.
        roundRect(cr, r.num("cardx", 20) + 4, r.num("cardy", 100) + 4, r.num("cardw", 280) - 8,
                  r.num("cardh", 200) - 8, 13);
        fillFlat(cr, r.color("cardcolor", "#fff3d6"), 0.12);
    }
    // Here frame is a switch for a border, not the number of an animation step as in the starfield
    // or the waterfall.
    if (r.integer("frame", 0) > 0) {
        setLineWidth(2.0);
        roundRect(cr, 3, 3, r.width - 6, r.height - 6, 14);
        setColor(cr, r.color("rim", "#ffe7a8"));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

// Sand boiling up where a plant rises.
void drawSand(cairo_t* cr, const PictureRecipe& r) {
    setLineWidth(1.1);
    const int frame = r.integer("frame", 1);
    const double W = r.width, H = r.height;
    ellipsePath(cr, W / 2, H * 0.7, W * 0.46, H * 0.28);
    fillShape(cr, rgb("#d8aa62"), 0.25);
    // The frame number is part of the seed, so the grains jump to new places in each frame while
    // the mound stays still. The picture's name plays no part.
    Scatter s(nameSeed("sand") + frame);
    for (int i = 0; i < 9; ++i) {
        const double x = s.range(W * 0.1, W * 0.9), y = s.range(2, H * 0.6);
        const double rr = s.range(1.2, 2.6);
        ellipsePath(cr, x, y, rr, rr);
        fillShape(cr, rgb("#e9c27c"), 0.0);
    }
}

} // namespace

// Appends to the list and leaves what is already there. The first string is the kind a recipe asks
// for, so changing it breaks the manifests that use it; the last lists the keys its function reads
// and has to be kept in step by hand.
void addSceneryKinds(std::vector<PictureKind>& kinds) {
    kinds.push_back({"backdrop", drawBackdrop,
                     "stage background: theme parts(sky,far,ground,house) house(center|left|none) "
                     "horizon"});
    kinds.push_back({"ground", drawGround, "near ground with the lane path: theme top"});
    kinds.push_back({"house", drawHouse, "the cottage on the horizon with trees: theme"});
    kinds.push_back({"foreground", drawForeground,
                     "strip over the lanes' feet: style(lawn|water|rubble|reeds) "
                     "theme top"});
    kinds.push_back({"cloudstrip", drawCloudStrip, "drifting clouds: color count"});
    kinds.push_back({"godcloud", drawGodCloud, "the cloud the god stands on: color"});
    kinds.push_back({"starfield", drawStarfield, "twinkling stars: frame count color seed"});
    kinds.push_back({"waterfall", drawWaterfall, "falling water: frame"});
    kinds.push_back({"bridge", drawBridge, "the river bridge with the house: theme"});
    kinds.push_back({"fill", drawFill,
                     "a flat or two-stop fill: color color2 sparkles frame rim, card: cardx cardy "
                     "cardw cardh cardcolor cardrim"});
    kinds.push_back({"sand", drawSand, "sand boiling up: frame"});
}

} // namespace zx::assetgen
