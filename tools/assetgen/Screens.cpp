// Screens: a whole phone screen put together from the manifest's pictures at
// the places the game gives them, to look at a picture where it sits (over its
// background, beside its neighbours, under the labels the game writes on it).
//
// A layout is a text file, one placement per line, in design points with the
// origin at the bottom left, as the game places its sprites:
//
//   size <w> <h>                       the screen (default 320 534)
//   pic <name> <x> <y> [options]       a picture by its manifest name, its
//                                      anchor point at (x, y)
//       ax=0..1 ay=0..1  anchor (default 0 0: the bottom-left corner)
//       scale=s sx=s sy=s alpha=a flip=1
//       on=<name>  x and y are inside the last placement of that picture
//   text <x> <y> <size> <#rrggbb> "<caption>" [options]
//       ax= ay= as for pictures (the label's box is its ink's height);
//       font=<family> (default DejaVu Sans) outline=<points>
//   include <file>                     another layout, relative to this one
//
// Blank lines and lines starting with '#' are skipped.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include <cairo.h>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Pictures.h"

namespace zx::assetgen {

namespace {

namespace fs = std::filesystem;

// The box a picture ends up with once scale and anchor are applied, in screen coordinates, so a
// later on= can add its own offsets straight to the corner.
struct Placed {
    double x = 0, y = 0, w = 0, h = 0; // bottom-left corner and size, in points
};

// Runs a layout line by line and draws as it goes, so order in the file is paint order. Included
// layouts share the same screen, size and placed boxes, so a line can refer to a picture that an
// earlier include placed. Call run() first, then write().
class Composer {
public:
    Composer(const std::vector<PictureRecipe>& recipes) {
        for (const PictureRecipe& r : recipes) {
            // Keeps a pointer into the caller's vector, which must therefore outlive the Composer
            // and not grow or be reordered. If two recipes share a name, the later one wins.
            recipes_[r.name] = &r;
        }
    }
    ~Composer() {
        if (cr_) {
            cairo_destroy(cr_);
        }
        if (screen_) {
            cairo_surface_destroy(screen_);
        }
    }

    // Recurses through step() for include lines. Each level puts its own file name and line in
    // front of the error, so a failure in an included file reads outermost first, as in
    // "main.txt:3: parts.txt:7: bad size".
    bool run(const fs::path& layout, std::string& error) {
        // The first layout runs at depth 0, so a chain of nine open files is accepted and the
        // tenth refused. This is also what stops a layout that includes itself.
        if (depth_ > 8) {
            error = layout.string() + ": includes nest too deep";
            return false;
        }
        std::ifstream in(layout, std::ios::binary);
        if (!in) {
            error = layout.string() + ": cannot read";
            return false;
        }
        ++depth_;
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (!step(layout, line, error)) {
                error = layout.filename().string() + ":" + std::to_string(number) + ": " + error;
                --depth_;
                return false;
            }
        }
        --depth_;
        return true;
    }

    bool write(const std::string& path, std::string& error) {
        // A layout that places nothing has not made the screen yet, so without this there would be
        // no surface to write.
        ensureScreen();
        const cairo_status_t status = cairo_surface_write_to_png(screen_, path.c_str());
        if (status != CAIRO_STATUS_SUCCESS) {
            error = path + ": cannot write (" + cairo_status_to_string(status) + ")";
            return false;
        }
        return true;
    }

private:
    // Made at the first drawing rather than in the constructor, so a size line can still change w_
    // and h_. The default 320 by 534 points gives 640 by 1068 pixels.
    void ensureScreen() {
        if (screen_) {
            return;
        }
        screen_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(w_ * 2),
                                             static_cast<int>(h_ * 2));
        cr_ = cairo_create(screen_);
        cairo_set_source_rgb(cr_, 1, 0, 1); // what no picture covers shows loudly
        cairo_paint(cr_);
        // From here on callers draw in points, but with cairo's origin at the top left and y
        // growing downwards, so they must turn layout heights over themselves.
        cairo_scale(cr_, kPixelsPerPoint, kPixelsPerPoint);
    }

    // Splits on spaces outside quotes and drops the quotes themselves. The any flag tells an empty
    // quoted caption, which is a token, from a run of spaces, which is not.
    static std::vector<std::string> tokens(const std::string& line) {
        std::vector<std::string> out;
        std::string current;
        bool quoted = false, any = false;
        for (char c : line) {
            if (c == '"') {
                quoted = !quoted;
                any = true;
            } else if (c == ' ' && !quoted) {
                if (any) {
                    out.push_back(current);
                }
                current.clear();
                any = false;
            } else {
                current += c;
                any = true;
            }
        }
        if (any) {
            out.push_back(current);
        }
        return out;
    }

    // The whole text must be a number: "12px" fails, though out is then already set to 12. Callers
    // must not use out after a false return.
    static bool number(const std::string& text, double& out) {
        char* end = nullptr;
        out = std::strtod(text.c_str(), &end);
        return !text.empty() && end && *end == '\0';
    }

    bool options(const std::vector<std::string>& t, size_t from,
                 std::map<std::string, std::string>& out, std::string& error) {
        for (size_t i = from; i < t.size(); ++i) {
            const size_t eq = t[i].find('=');
            if (eq == std::string::npos || eq == 0) {
                error = "option '" + t[i] + "' is not key=value";
                return false;
            }
            // Splits at the first '=', so a value may contain more of them. A repeated key keeps
            // its last value.
            out[t[i].substr(0, eq)] = t[i].substr(eq + 1);
        }
        return true;
    }

    double opt(const std::map<std::string, std::string>& o, const char* key, double fallback) {
        double value = fallback;
        const auto it = o.find(key);
        // Returns the fallback itself on failure, because number() may have overwritten value with
        // the part it could read.
        return it != o.end() && number(it->second, value) ? value : fallback;
    }

    bool step(const fs::path& layout, const std::string& raw, std::string& error) {
        std::string line = raw;
        // The file is opened in binary mode, so Windows line ends leave a '\r' that would
        // otherwise stick to the last token.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::vector<std::string> t = tokens(line);
        if (t.empty() || t[0][0] == '#') {
            return true;
        }
        // Size is accepted only until the first pic or text creates the screen, since the surface
        // cannot change its dimensions afterwards.
        if (t[0] == "size" && t.size() == 3 && !screen_) {
            if (number(t[1], w_) && number(t[2], h_) && w_ > 0 && h_ > 0 && w_ <= kMaxPictureSide &&
                h_ <= kMaxPictureSide) {
                return true;
            }
            error = "bad size";
            return false;
        }
        if (t[0] == "include" && t.size() == 2) {
            return run(layout.parent_path() / t[1], error);
        }
        if (t[0] == "pic" && t.size() >= 4) {
            return picture(t, error);
        }
        if (t[0] == "text" && t.size() >= 6) {
            return label(t, error);
        }
        error = "expected size, pic, text or include";
        return false;
    }

    // Reads two neighbouring tokens starting at xAt. With on=, they count from the parent's
    // bottom-left corner in plain points, not scaled with the parent: 10 5 on a picture at (40,
    // 100) gives (50, 105).
    bool anchorPoint(const std::vector<std::string>& t, size_t xAt,
                     const std::map<std::string, std::string>& o, double& x, double& y,
                     std::string& error) {
        if (!number(t[xAt], x) || !number(t[xAt + 1], y)) {
            error = "bad position '" + t[xAt] + " " + t[xAt + 1] + "'";
            return false;
        }
        if (const auto on = o.find("on"); on != o.end()) {
            const auto parent = placed_.find(on->second);
            if (parent == placed_.end()) {
                error = "'" + on->second + "' is not placed yet";
                return false;
            }
            x += parent->second.x;
            y += parent->second.y;
        }
        return true;
    }

    bool picture(const std::vector<std::string>& t, std::string& error) {
        const auto found = recipes_.find(t[1]);
        if (found == recipes_.end()) {
            error = "no picture '" + t[1] + "' in the manifest";
            return false;
        }
        std::map<std::string, std::string> o;
        double x = 0, y = 0;
        // The on= lookup happens before placed_ is updated below, so a picture can be placed
        // relative to its own previous placement.
        if (!options(t, 4, o, error) || !anchorPoint(t, 2, o, x, y, error)) {
            return false;
        }
        ensureScreen();
        const PictureRecipe& r = *found->second;
        const double scale = opt(o, "scale", 1.0);
        // scale sets both axes, and sx or sy overrides it for one of them.
        const double sx = opt(o, "sx", scale), sy = opt(o, "sy", scale);
        const double w = r.width * sx, h = r.height * sy;
        // The anchor is a fraction of the scaled size: x=160 with ax=0.5 and a width of 100 puts
        // the left edge at 110.
        const double left = x - opt(o, "ax", 0.0) * w;
        const double bottom = y - opt(o, "ay", 0.0) * h;
        placed_[r.name] = {left, bottom, w, h};
        cairo_surface_t* pic = renderPicture(r);
        cairo_save(cr_);
        // Moves the origin to the picture's top-left corner. On a 534-point screen, a picture 50
        // high with its bottom at 100 has its top at 384 in cairo's terms.
        cairo_translate(cr_, left, h_ - bottom - h);
        if (opt(o, "flip", 0) != 0) {
            // Mirroring alone would throw the picture to the left of its box. Shifting by the
            // width first keeps it in the same place, and this must come before the scaling below
            // because w is in points.
            cairo_translate(cr_, w, 0);
            cairo_scale(cr_, -1, 1);
        }
        // Dividing cancels the screen's own points-to-pixels scale, so at sx=1 one pixel of the
        // rendered surface covers one pixel of the screen.
        cairo_scale(cr_, sx / kPixelsPerPoint, sy / kPixelsPerPoint);
        cairo_set_source_surface(cr_, pic, 0, 0);
        cairo_paint_with_alpha(cr_, opt(o, "alpha", 1.0));
        cairo_restore(cr_);
        cairo_surface_destroy(pic);
        return true;
    }

    // Unlike a picture, a label leaves no box in placed_, so nothing can be placed on it.
    bool label(const std::vector<std::string>& t, std::string& error) {
        std::map<std::string, std::string> o;
        double x = 0, y = 0, size = 0;
        Color color;
        if (!options(t, 6, o, error) || !anchorPoint(t, 1, o, x, y, error)) {
            return false;
        }
        if (!number(t[3], size) || size <= 0 || !parseColor(t[4], color)) {
            error = "bad text size or colour";
            return false;
        }
        // Needed before measuring as well as drawing, since textWidth takes the screen's context.
        ensureScreen();
        const std::string family = o.count("font") ? o["font"] : "DejaVu Sans";
        const std::string& caption = t[5];
        const double w = textWidth(cr_, caption, size, false, family.c_str());
        const double h = size * 0.75; // the height of capitals and digits
        const double left = x - opt(o, "ax", 0.0) * w;
        // Vertical centre of the box: size 20 gives a height of 15, so y=100 with ay=0 has its
        // middle at 107.5, and with ay=0.5 at 100.
        const double middle = y - opt(o, "ay", 0.0) * h + h / 2;
        // Aligned left because ax has already been worked into the left edge.
        drawText(cr_, caption, left, h_ - middle, size, color, Align::Left, false,
                 opt(o, "outline", 0.0), kInk, family.c_str());
        return true;
    }

    std::map<std::string, const PictureRecipe*> recipes_;
    // Holds the latest box for each picture name; placing the same picture again replaces it.
    std::map<std::string, Placed> placed_;
    double w_ = 320, h_ = 534;
    cairo_surface_t* screen_ = nullptr;
    cairo_t* cr_ = nullptr;
    int depth_ = 0;
};

} // namespace

int runScreenCommand(const std::string& manifestPath, const std::string& layoutPath,
                     const std::string& outPath) {
    std::vector<PictureRecipe> recipes;
    std::string error;
    if (!loadPictureManifest(manifestPath, recipes, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    // Declared after recipes, so it is destroyed before the vector its pointers lead into. The
    // image is written only if the whole layout ran without error.
    Composer composer(recipes);
    if (!composer.run(layoutPath, error) || !composer.write(outPath, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}

} // namespace zx::assetgen
