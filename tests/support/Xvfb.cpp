/*
 * Runs a private X server for window tests, sends input to the windows in it and turns their
 * screenshots into pixels. A successful start sets the display name that every later command and
 * Xlib connection uses, so it has to come first. findWindow then yields the window id, as decimal
 * text, that pressKey, requestClose and dumpWindow take. The file written by dumpWindow goes
 * through readXwd into a Picture, which can be measured with litFraction or kept with savePng.
 */
#include "tests/support/Xvfb.h"

#include <chrono>
#include <cstring>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>

#include <X11/Xlib.h>

namespace zx::test {
namespace {

using Clock = std::chrono::steady_clock;

// Joins four bytes with the highest first, whatever the byte order of the machine: 0, 0, 1, 4
// gives 260. Each byte is widened before the shift so that the top one cannot run into a sign bit.
std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

// Counts the zero bits below a colour mask, which is how far a masked value must move down:
// 0xFF0000 gives 16. An empty mask gives 0 instead of looping without end.
int shiftOf(std::uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

} // namespace

std::string XvfbServer::missingTool() {
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        if (shell(std::string("command -v ") + tool) != 0)
            return tool;
    return {};
}

bool XvfbServer::start(const std::string& logPath) {
    // The server picks a free display itself and says which once it listens,
    // so parallel tests never meet on one display.
    const std::string numberFile = logPath + ".display";
    ChildSpec spec;
    spec.argv = {"Xvfb", "-displayfd", "1", "-screen", "0", "800x1200x24", "-nolisten", "tcp"};
    spec.stdoutPath = numberFile;
    spec.stderrPath = logPath;
    if (!server_.start(spec))
        return false;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline && !server_.finished()) {
        const std::string said = readFile(numberFile);
        // The closing newline shows that the whole number has been written. Without that check a
        // read between two digits could turn display 101 into 10; "101\n" becomes ":101".
        if (!said.empty() && said.back() == '\n') {
            display_ = ":" + said.substr(0, said.size() - 1);
            // A first command proves that the server answers clients and that xdotool can reach
            // it.
            return xdotool("getdisplaygeometry") == 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

int XvfbServer::xdotool(const std::string& args, std::string* out) const {
    // The limit of 20 seconds ends a hung command, which then counts as a failure through its
    // non-zero exit status.
    return shell(displayVariable() + " timeout 20 xdotool " + args, out);
}

std::string XvfbServer::findWindow(const std::string& name) const {
    // Only a window that is mapped (viewable) takes pointer and key events
    // and shows in a dump; a window that merely exists may not be up yet.
    const std::string search = "search --sync --onlyvisible --name '^" + name + "$'";
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    std::string found;
    // The search itself waits for a match but is cut off after 20 seconds, so it is repeated until
    // the deadline. The deadline is looked at only after a failed try, so the last try may run
    // past it.
    while (xdotool(search, &found) != 0 || found.empty()) {
        if (Clock::now() >= deadline)
            return {};
    }
    // Several matches come one to a line and the first is kept. Output without a newline is
    // returned whole, since substr then runs to the end.
    return found.substr(0, found.find('\n'));
}

bool XvfbServer::requestClose(const std::string& window) const {
    Display* x = XOpenDisplay(display_.c_str());
    if (!x)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(window);
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    // Format 32 means the data is read as longs, which is why the atom and the time go into
    // data.l.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(x, event.xclient.window, False, NoEventMask, &event) != 0;
    // Waits until the server has handled the message, so it is not lost in the output buffer when
    // the connection closes.
    XSync(x, False);
    XCloseDisplay(x);
    return sent;
}

namespace {

// Whether the server refused the request with the watched serial; refusals
// of other requests are let pass (Xlib's own handler would end the test
// program instead).
unsigned long gWatchedSerial = 0;
bool gWatchedRefused = false;

// Xlib gives an error handler no argument of the caller's, so the serial and the result pass
// through the two globals. Two key presses must therefore not run at the same time.
int noteRefusal(Display*, XErrorEvent* error) {
    if (error->serial == gWatchedSerial)
        gWatchedRefused = true;
    return 0;
}

} // namespace

bool XvfbServer::pressKey(const std::string& window, const std::string& key) const {
    Display* x = XOpenDisplay(display_.c_str());
    if (!x)
        return false;
    const KeySym sym = XStringToKeysym(key.c_str());
    // A name that Xlib does not know, or a key missing from this server's keyboard map, ends as
    // code 0 and is reported as failure before anything is sent.
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(x, sym);
    if (code == 0) {
        XCloseDisplay(x);
        return false;
    }
    XKeyEvent event{};
    event.display = x;
    event.window = std::stoul(window);
    event.root = DefaultRootWindow(x);
    event.time = CurrentTime;
    event.x = event.y = event.x_root = event.y_root = 1;
    event.keycode = code;
    event.same_screen = True;
    const auto previous = XSetErrorHandler(noteRefusal);
    // A key that closes the window (the back key) may have closed it before
    // the release arrives: the window got the key all the same, so only a
    // refused press is a failure. xdotool's key command exits 1 on the
    // refused release, the more often the busier the machine.
    gWatchedSerial = NextRequest(x);
    // Nothing may be requested on this connection between taking the serial and sending the press,
    // or the serial would name another request.
    gWatchedRefused = false;
    event.type = KeyPress;
    bool sent = XSendEvent(x, event.window, True, KeyPressMask, reinterpret_cast<XEvent*>(&event));
    event.type = KeyRelease;
    XSendEvent(x, event.window, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&event));
    // Errors arrive later than the requests that caused them. This round trip brings them in while
    // noteRefusal is still installed; only then is the flag meaningful.
    XSync(x, False);
    sent = sent && !gWatchedRefused;
    XSetErrorHandler(previous);
    XCloseDisplay(x);
    return sent;
}

double Picture::litFraction() const {
    // A picture without pixels counts as dark, which also avoids dividing by zero.
    if (rgb.empty())
        return 0;
    std::size_t lit = 0;
    for (std::uint32_t p : rgb)
        if (p != 0)
            ++lit;
    return static_cast<double>(lit) / static_cast<double>(rgb.size());
}

bool readXwd(const std::string& path, Picture& out, std::string& why) {
    const std::string data = readFile(path);
    const auto* d = reinterpret_cast<const unsigned char*>(data.data());
    if (data.size() < 100) {
        why = "file too short";
        return false;
    }
    // The header is a row of 32-bit fields, highest byte first, so field i starts at byte 4 * i.
    auto field = [&](int i) { return be32(d + 4 * i); };
    const std::uint32_t headerSize = field(0), format = field(2), width = field(4),
                        height = field(5), byteOrder = field(7), bpp = field(11),
                        bytesPerLine = field(12), redMask = field(14), greenMask = field(15),
                        blueMask = field(16), colours = field(19);
    if (field(1) != 7 || format != 2 || (bpp != 32 && bpp != 24)) {
        why = "not a 24/32-bit ZPixmap dump";
        return false;
    }
    // The colour table lies between header and pixels at 12 bytes an entry: a header of 104 bytes
    // and 256 colours put the first pixel at 3176.
    const std::size_t pixels = headerSize + std::size_t(colours) * 12;
    if (data.size() < pixels + std::size_t(bytesPerLine) * height) {
        why = "pixel data cut short";
        return false;
    }
    // The picture is touched only after all checks have passed, so a failed read leaves the
    // caller's old contents in place.
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgb.resize(std::size_t(width) * height);
    const unsigned bytes = bpp / 8;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Rows are found by bytesPerLine, not by width, because a row may be padded at its
            // end.
            const unsigned char* p = d + pixels + std::size_t(y) * bytesPerLine + x * bytes;
            std::uint32_t v = 0;
            for (unsigned b = 0; b < bytes; ++b)
                v |= std::uint32_t(p[b]) << (byteOrder == 0 ? 8 * b : 8 * (bytes - 1 - b));
            // Masked values are moved down but not scaled, so the packing below relies on channels
            // of eight bits.
            const std::uint32_t r = (v & redMask) >> shiftOf(redMask);
            const std::uint32_t g = (v & greenMask) >> shiftOf(greenMask);
            const std::uint32_t b = (v & blueMask) >> shiftOf(blueMask);
            out.rgb[std::size_t(y) * width + x] = (r << 16) | (g << 8) | b;
        }
    }
    return true;
}

bool dumpWindow(const XvfbServer& server, const std::string& window, const std::string& path) {
    return shell(server.displayVariable() + " timeout 20 xwd -silent -id " + window + " -out " +
                 path) == 0;
}

bool savePng(const Picture& picture, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32,
                                                    SDL_PIXELFORMAT_XRGB8888);
    if (!s)
        return false;
    // Rows are copied one at a time because the surface's pitch may be larger than width * 4. The
    // pixels need no conversion: both sides hold 0xRRGGBB in 32 bits.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(static_cast<unsigned char*>(s->pixels) + y * s->pitch,
                    &picture.rgb[static_cast<std::size_t>(y) * picture.width],
                    static_cast<std::size_t>(picture.width) * 4);
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

} // namespace zx::test
