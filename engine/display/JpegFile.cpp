/*
 * Encodes an SDL surface into a JPEG file through libjpeg. WriteJpeg finds the colour space
 * matching the surface's bytes, converting to RGB24 when there is none, then opens the file and
 * hands both to Compress. A libjpeg error jumps back into Compress, which returns false with a
 * message, so logging, closing the file and freeing the converted copy all stay in WriteJpeg.
 */
#include "engine/display/JpegFile.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "engine/base/Log.h"

namespace zx {
namespace {

// libjpeg's colour space for the bytes of a pixel format, or JCS_UNKNOWN.
J_COLOR_SPACE ByteOrderOf(Uint32 format, int& bytesPerPixel) {
    bytesPerPixel = 4;
    switch (format) {
    case SDL_PIXELFORMAT_RGBA32:
        return JCS_EXT_RGBX;
    case SDL_PIXELFORMAT_BGRA32:
        return JCS_EXT_BGRX;
    case SDL_PIXELFORMAT_ARGB32:
        return JCS_EXT_XRGB;
    case SDL_PIXELFORMAT_ABGR32:
        return JCS_EXT_XBGR;
    case SDL_PIXELFORMAT_RGB24:
        bytesPerPixel = 3;
        return JCS_RGB;
    case SDL_PIXELFORMAT_BGR24:
        bytesPerPixel = 3;
        return JCS_EXT_BGR;
    default:
        return JCS_UNKNOWN;
    }
}

// The manager has to stay the first member: libjpeg passes back a pointer to it alone, which
// Escape casts to the whole struct.
struct ErrorExit {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return, hence the jump.
[[noreturn]] void Escape(j_common_ptr info) {
    auto* error = reinterpret_cast<ErrorExit*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->escape, 1);
}

void NoMessage(j_common_ptr) {}

// Only plain data lives in this frame, which libjpeg may leave by longjmp.
bool Compress(const SDL_Surface* picture, J_COLOR_SPACE space, int bytesPerPixel, int quality,
              std::FILE* file, char (&message)[JMSG_LENGTH_MAX]) {
    jpeg_compress_struct info;
    ErrorExit error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = Escape;
    error.manager.output_message = NoMessage;
    error.message[0] = '\0';
    // Gives 0 when armed and 1 after a jump from Escape; it must precede the libjpeg calls that
    // can fail.
    if (setjmp(error.escape)) {
        jpeg_destroy_compress(&info);
        std::memcpy(message, error.message, sizeof message);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(picture->w);
    info.image_height = static_cast<JDIMENSION>(picture->h);
    info.in_color_space = space;
    info.input_components = bytesPerPixel;
    // The defaults depend on in_color_space and reset the quality, so this goes between the two.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are pitch bytes apart, which may include padding: 5 RGB24 pixels take 15 bytes, but
        // SDL usually pads the row to 16.
        JSAMPROW row = static_cast<JSAMPLE*>(picture->pixels) +
                       static_cast<std::size_t>(info.next_scanline) * picture->pitch;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool WriteJpeg(const SDL_Surface* picture, const std::string& path, int quality) {
    if (!picture || !picture->pixels || picture->w <= 0 || picture->h <= 0 ||
        SDL_MUSTLOCK(picture)) {
        ZX_LOGE("WriteJpeg: no picture to write to \"%s\"", path.c_str());
        return false;
    }
    int bytesPerPixel = 0;
    J_COLOR_SPACE space = ByteOrderOf(picture->format->format, bytesPerPixel);
    SDL_Surface* converted = nullptr;
    if (space == JCS_UNKNOWN) {
        converted =
            SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(picture), SDL_PIXELFORMAT_RGB24, 0);
        if (!converted) {
            ZX_LOGE("WriteJpeg: cannot convert the picture for \"%s\": %s", path.c_str(),
                    SDL_GetError());
            return false;
        }
        picture = converted;
        // The second lookup sees RGB24, so it gives JCS_RGB and 3 bytes.
        space = ByteOrderOf(picture->format->format, bytesPerPixel);
    }
    bool ok = false;
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        char message[JMSG_LENGTH_MAX] = "";
        ok = Compress(picture, space, bytesPerPixel, quality, file, message);
        if (!ok)
            ZX_LOGE("WriteJpeg: cannot encode \"%s\": %s", path.c_str(), message);
        // Read before fclose, which ends the stream's life and can itself fail while flushing. An
        // encoding failure is already logged, so only a new one is reported.
        const bool written = !std::ferror(file);
        if (std::fclose(file) != 0 || !written) {
            if (ok)
                ZX_LOGE("WriteJpeg: cannot write \"%s\": %s", path.c_str(), std::strerror(errno));
            ok = false;
        }
    } else {
        ZX_LOGE("WriteJpeg: cannot write \"%s\": %s", path.c_str(), std::strerror(errno));
    }
    // Still null when nothing was converted, which SDL_FreeSurface ignores.
    SDL_FreeSurface(converted);
    return ok;
}

} // namespace zx
