#include "platform/DeepPng.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace Platform {

namespace {

const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);

struct SSource
{
    const QByteArray* data;
    qsizetype offset;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<SSource*>(png_get_io_ptr(png));
    if (qsizetype(count) > source->data->size() - source->offset)
        png_error(png, "the file ends early");
    std::memcpy(out, source->data->constData() + source->offset, count);
    source->offset += qsizetype(count);
}

// libpng's complaints are the caller's null picture; nothing for the terminal.
void Warn(png_structp, png_const_charp) {}
[[noreturn]] void Fail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

/// The rows into image, which has the picture's size and a format of 32 bits; false when
/// libpng stopped at a damage. Nothing here may own memory: libpng leaves by longjmp.
bool ReadRows(png_structp png, png_infop info, QImage* image)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    const int colour = png_get_color_type(png, info);
    png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    // QImage's 32-bit formats are B, G, R, A in memory on a little-endian machine.
    png_set_bgr(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_size_t(image->width()) * 4)
        return false;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < image->height(); ++y)
            png_read_row(png, image->scanLine(y), nullptr);
    }
    return true;
}

} // namespace

bool IsDeepPng(const QByteArray& data)
{
    // The signature, IHDR's length and type, width and height, then the bit depth.
    return data.size() > 24 && data.startsWith(kSignature) && data.mid(12, 4) == "IHDR" &&
           quint8(data.at(24)) == 16;
}

QImage ReadDeepPng(const QByteArray& data)
{
    if (!IsDeepPng(data) || data.size() < 33)
        return {};
    const auto number = [&](int at) {
        return (quint32(quint8(data.at(at))) << 24) | (quint32(quint8(data.at(at + 1))) << 16) |
               (quint32(quint8(data.at(at + 2))) << 8) | quint32(quint8(data.at(at + 3)));
    };
    const quint32 width = number(16), height = number(20);
    const int colour = quint8(data.at(25));
    if (width == 0 || height == 0 || width > 1u << 20 || height > 1u << 20)
        return {};
    // Transparency is an alpha channel, or a tRNS chunk before the pixel data.
    const bool alpha =
        (colour & PNG_COLOR_MASK_ALPHA) != 0 || data.left(data.indexOf("IDAT")).contains("tRNS");
    QImage image(int(width), int(height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Warn);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    SSource source{&data, 0};
    bool read = false;
    if (info) {
        png_set_read_fn(png, &source, ReadBytes);
        read = ReadRows(png, info, &image);
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return read ? image : QImage();
}

} // namespace Platform
