// The picture behind the chart and its PNG output through libpng.

#include "canvas.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>

canvas make_canvas(int width, int height, rgb background)
{
    canvas pic{width, height, std::vector<std::uint8_t>(size_t(width) * size_t(height) * 3)};
    fill_rect(pic, 0, 0, width, height, background);
    return pic;
}

void fill_rect(canvas &pic, int x, int y, int w, int h, rgb colour)
{
    int x0 = std::max(x, 0), x1 = std::min(x + w, pic.width);
    int y0 = std::max(y, 0), y1 = std::min(y + h, pic.height);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            std::uint8_t *p = &pic.pixels[(size_t(py) * size_t(pic.width) + size_t(px)) * 3];
            p[0] = colour.r, p[1] = colour.g, p[2] = colour.b;
        }
}

namespace {

// libpng reports errors by long jump back into the writer; the writer holds
// nothing that needs a destructor across it.
bool encode(FILE *file, const canvas &pic)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(pic.width), png_uint_32(pic.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < pic.height; ++y)
        png_write_row(png, &pic.pixels[size_t(y) * size_t(pic.width) * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_png(const std::string &path, const canvas &pic)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = encode(file, pic);
    ok = std::fclose(file) == 0 && ok;
    return ok;
}
