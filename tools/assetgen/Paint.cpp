/*
 * Draws the cairo shapes, eyes, glows and captions that pictures are composed of, and fits whole
 * figures to their picture. The path helpers append to the current path and the fill and stroke
 * helpers consume it, so a path has to be built before the call that paints it. The outline width
 * lives in a per-thread variable outside the cairo context, so cairo_save and cairo_restore leave
 * it alone and drawFitted sets it again after changing the scale.
 */
#include "tools/assetgen/Paint.h"

#include <algorithm>
#include <cmath>

namespace zx::assetgen {

namespace {
// Thread-local because pictures are rendered on several threads at once, each with its own outline
// width.
thread_local double tlLineWidth = 1.2;
constexpr double kPi = 3.14159265358979323846;
} // namespace

// Text that does not parse leaves c at its default, opaque black.
Color rgb(const char* hex) {
    Color c;
    parseColor(hex, c);
    return c;
}

// Linear blend of all four channels, alpha included: t = 0 gives a, t = 1 gives b. t is not
// clamped.
Color mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color lighter(Color c, double t) {
    // The white target carries c's own alpha, so blending changes the colour but not the opacity.
    // A channel of 0.5 with t = 0.22 becomes 0.61.
    return mix(c, {1, 1, 1, c.a}, t);
}
Color darker(Color c, double t) {
    return mix(c, {0, 0, 0, c.a}, t);
}
Color withAlpha(Color c, double a) {
    return {c.r, c.g, c.b, a};
}

void setColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void setLineWidth(double width) {
    tlLineWidth = width;
}
double lineWidth() {
    return tlLineWidth;
}

void fillFlat(cairo_t* cr, Color base, double shade) {
    if (shade <= 0.0) {
        setColor(cr, base);
        cairo_fill(cr);
        return;
    }
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    // The gradient spans the top 70% of the path's height; below that the last stop continues. For
    // a path from y = 10 to y = 30 it runs from 10 to 24, and the rest is plain base.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y1, 0, y1 + (y2 - y1) * 0.7);
    const Color top = lighter(base, shade);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, base.r, base.g, base.b, base.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void fillShape(cairo_t* cr, Color base, double shade) {
    // cairo_fill clears the path, so a copy is kept and appended again for strokeInk to outline
    // the same shape.
    cairo_path_t* path = cairo_copy_path(cr);
    fillFlat(cr, base, shade);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    strokeInk(cr);
}

void strokeInk(cairo_t* cr, double width) {
    setColor(cr, kInk);
    // Zero or a negative width, such as the default -1, selects the thread's current outline
    // width.
    cairo_set_line_width(cr, width > 0 ? width : tlLineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side, so opposite corners cannot overlap: a 20 x 10
    // box asked for r = 8 gets 5.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Starts a fresh subpath, otherwise cairo_arc would join the previous point to the first
    // corner with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale factor would put the cairo context into an error state, so a degenerate ellipse
    // adds no path at all.
    if (rx <= 0 || ry <= 0) {
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    // Restoring before anything is stroked keeps the pen round; the path already holds its
    // transformed points.
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        // Vertices alternate between the outer and inner radius, starting straight up when
        // rotation is 0. Five points give ten vertices, 36 degrees apart.
        const double a = rotation - kPi / 2 + i * kPi / points;
        const double x = cx + r * std::cos(a);
        const double y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void limb(cairo_t* cr, double x1, double y1, double x2, double y2, double width, Color c) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    setColor(cr, kInk);
    // The same line is stroked twice, ink first and colour on top. With width 6 and outline 1.2
    // the ink is 8.4 wide, which leaves 1.2 showing on each side.
    cairo_set_line_width(cr, width + 2 * tlLineWidth);
    cairo_stroke(cr);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void glow(cairo_t* cr, double cx, double cy, double radius, Color c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    // The rim keeps the colour and drops its alpha to 0, so the glow fades out without shifting in
    // hue.
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void brightEye(cairo_t* cr, double x, double y, double r, Color c) {
    glow(cr, x, y, r * 2.2, withAlpha(c, 0.45));
    ellipsePath(cr, x, y, r, r);
    setColor(cr, c);
    // Preserves the path because strokeInk outlines this same circle next.
    cairo_fill_preserve(cr);
    strokeInk(cr, tlLineWidth * 0.7);
    ellipsePath(cr, x - r * 0.3, y - r * 0.3, r * 0.35, r * 0.35);
    setColor(cr, {1, 1, 1, 0.95});
    cairo_fill(cr);
}

void dotEye(cairo_t* cr, double x, double y, double r) {
    ellipsePath(cr, x, y, r * 0.8, r);
    setColor(cr, kInk);
    cairo_fill(cr);
    ellipsePath(cr, x - r * 0.25, y - r * 0.35, r * 0.3, r * 0.3);
    setColor(cr, {1, 1, 1, 1});
    cairo_fill(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double r, Color c) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - r);
    // Both control points coincide close to the centre, which pulls each side inwards and leaves
    // four thin tips. A factor larger than 0.15 would make the arms fatter.
    cairo_curve_to(cr, cx + r * 0.15, cy - r * 0.15, cx + r * 0.15, cy - r * 0.15, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.15, cy + r * 0.15, cx + r * 0.15, cy + r * 0.15, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.15, cy + r * 0.15, cx - r * 0.15, cy + r * 0.15, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.15, cy - r * 0.15, cx - r * 0.15, cy - r * 0.15, cx, cy - r);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
}

std::vector<Variant> frameVariants(const std::vector<int>& frames) {
    std::vector<Variant> family;
    for (int frame : frames) {
        family.push_back({{"frame", std::to_string(frame)}});
    }
    return family;
}

// Measures the ink of the whole family first, then draws r once with a scale and offset that suit
// every variant, so swapping frames does not make the figure jump. It leaves cr transformed and
// the thread's outline width changed; renderPicture restores the former and resets the latter for
// each picture.
void drawFitted(cairo_t* cr, const PictureRecipe& r, double dw, double dh,
                const std::vector<Variant>& family, DesignDrawing draw, double outline,
                double margin) {
    const double designScale = std::min(r.width / dw, r.height / dh);
    double left = 1e9, top = 1e9, right = -1e9;
    for (const Variant& variant : family) {
        PictureRecipe twin = r;
        for (const auto& [key, value] : variant) {
            twin.params[key] = value;
        }
        // A recording surface without extents is unbounded, so ink outside the design box is
        // measured too, in design units.
        cairo_surface_t* ink = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        cairo_t* c = cairo_create(ink);
        setLineWidth(outline / designScale);
        draw(c, twin);
        cairo_destroy(c);
        double x, y, w, h;
        cairo_recording_surface_ink_extents(ink, &x, &y, &w, &h);
        cairo_surface_destroy(ink);
        if (w > 0 && h > 0) {
            left = std::min(left, x);
            right = std::max(right, x + w);
            top = std::min(top, y);
        }
    }
    double s = designScale;
    if (right > left) {
        s = std::min(s, (r.width - 2 * margin) / (right - left));
        // Height is counted from the topmost ink down to the ground line dh, not to the lowest
        // ink.
        s = std::min(s, (r.height - margin) / (dh - top));
    } else {
        // No variant left any ink, or the family is empty: fall back to the design box.
        left = 0;
        right = dw;
    }
    // the design box centred, then nudged until the ink is inside
    double tx = (r.width - dw * s) / 2;
    // With a 50 x 60 picture, a 100 x 120 box, s = 0.5 and ink from x = 20 to 110, the centred tx
    // is 0. The right limit then gives 50 - 1 - 55 = -6, which puts the ink's right edge at 49.
    tx = std::max(tx, margin - left * s);
    tx = std::min(tx, r.width - margin - right * s);
    cairo_translate(cr, tx, r.height - dh * s);
    cairo_scale(cr, s, s);
    setLineWidth(outline / s);
    draw(cr, r);
}

static void selectFont(cairo_t* cr, double size, bool bold, const char* family) {
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double textWidth(cairo_t* cr, const std::string& text, double size, bool bold, const char* family) {
    selectFont(cr, size, bold, family);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Returns the advance, which counts side bearings and trailing blanks, unlike the ink width
    // that drawText aligns by.
    return ext.x_advance;
}

void drawText(cairo_t* cr, const std::string& text, double x, double y, double size, Color fill,
              Align align, bool bold, double outlineWidth, Color outline, const char* family) {
    selectFont(cr, size, bold, family);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Subtracting the bearing places the visible ink, rather than the pen origin, at x.
    double left = x - ext.x_bearing;
    if (align == Align::Center) {
        left = x - ext.width / 2 - ext.x_bearing;
    } else if (align == Align::Right) {
        left = x - ext.width - ext.x_bearing;
    }
    // Centres the ink box on y. With height 10 and y_bearing -8 the baseline is y + 3 and the ink
    // spans y - 5 to y + 5.
    const double baseline = y - ext.height / 2 - ext.y_bearing;
    cairo_move_to(cr, left, baseline);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        setColor(cr, outline);
        // The stroke straddles the glyph edge and the fill then covers its inner half, so doubling
        // the width leaves outlineWidth visible outside.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill);
    cairo_fill(cr);
}

double Scatter::next() {
    state_ = state_ * 1664525u + 1013904223u;
    // Unsigned arithmetic wraps modulo 2^32. The low 8 bits, the least random ones of such a
    // generator, are dropped, and 24 bits over 2^24 give a value from 0 up to but not including 1.
    return (state_ >> 8) / 16777216.0;
}

// FNV-1a hash: the same name gives the same seed in every run, which std::hash does not promise.
// Reading bytes as unsigned char avoids sign extension for non-ASCII text.
unsigned nameSeed(const std::string& text) {
    unsigned h = 2166136261u;
    for (unsigned char c : text) {
        h = (h ^ c) * 16777619u;
    }
    return h;
}

} // namespace zx::assetgen
