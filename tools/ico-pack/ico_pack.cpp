// Writes a Windows icon file (.ico) whose images are PNG files, one per size, made from one
// square RGBA picture. Built for the build machine and run at build time, also in the
// Windows cross build (the icon goes into the client's resource script).
//
//   quentessal-ico-pack --out app.ico --sizes 16,24,32,48,64,128 picture.png
//
// Sizes larger than the picture are left out (no blurred enlargement). Windows Vista and
// later read PNG entries of every size. Any error ends the tool with a message and status 1.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

Picture Load(const std::string& path) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
    if (data == nullptr)
        throw std::runtime_error("cannot read the picture " + path);
    p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 4);
    stbi_image_free(data);
    if (p.width != p.height)
        throw std::runtime_error("the picture is not square: " + path);
    return p;
}

void AppendPng(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// The picture at size x size as PNG bytes; colour resampled in sRGB with alpha weighting.
std::string PngAt(const Picture& source, int size) {
    std::vector<unsigned char> scaled(static_cast<std::size_t>(size) * size * 4);
    if (size == source.width) {
        scaled = source.rgba;
    } else if (stbir_resize_uint8_srgb(source.rgba.data(), source.width, source.height, 0,
                                       scaled.data(), size, size, 0, 4, 3, 0) == 0) {
        throw std::runtime_error("cannot scale the picture to " + std::to_string(size));
    }
    std::string png;
    if (stbi_write_png_to_func(AppendPng, &png, size, size, 4, scaled.data(), size * 4) == 0)
        throw std::runtime_error("cannot encode the picture at " + std::to_string(size));
    return png;
}

void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::vector<int> ParseSizes(const std::string& text) {
    std::vector<int> sizes;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const int size = std::stoi(item);
        if (size < 1 || size > 256)
            throw std::runtime_error("bad icon size " + item);
        sizes.push_back(size);
    }
    return sizes;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::string out;
        std::string input;
        std::vector<int> sizes;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--out" && i + 1 < argc)
                out = argv[++i];
            else if (arg == "--sizes" && i + 1 < argc)
                sizes = ParseSizes(argv[++i]);
            else if (input.empty() && arg.rfind("--", 0) != 0)
                input = arg;
            else
                throw std::runtime_error("usage: quentessal-ico-pack --out FILE --sizes N,... PNG");
        }
        if (out.empty() || input.empty() || sizes.empty())
            throw std::runtime_error("usage: quentessal-ico-pack --out FILE --sizes N,... PNG");
        const Picture picture = Load(input);
        std::vector<std::pair<int, std::string>> images;
        for (const int size : sizes) {
            if (size <= picture.width)
                images.emplace_back(size, PngAt(picture, size));
        }
        if (images.empty())
            throw std::runtime_error("no size fits the picture");
        // ICONDIR, then one ICONDIRENTRY per image, then the images.
        std::string ico;
        PutLe(ico, 0, 2);
        PutLe(ico, 1, 2);  // an icon, not a cursor
        PutLe(ico, static_cast<std::uint32_t>(images.size()), 2);
        std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
        for (const auto& [size, png] : images) {
            PutLe(ico, size == 256 ? 0 : size, 1);  // 0 stands for 256
            PutLe(ico, size == 256 ? 0 : size, 1);
            PutLe(ico, 0, 1);   // no palette
            PutLe(ico, 0, 1);   // reserved
            PutLe(ico, 1, 2);   // colour planes
            PutLe(ico, 32, 2);  // bits per pixel
            PutLe(ico, static_cast<std::uint32_t>(png.size()), 4);
            PutLe(ico, offset, 4);
            offset += static_cast<std::uint32_t>(png.size());
        }
        for (const auto& image : images)
            ico += image.second;
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        file.write(ico.data(), static_cast<std::streamsize>(ico.size()));
        if (!file)
            throw std::runtime_error("cannot write " + out);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quentessal-ico-pack: %s\n", e.what());
        return 1;
    }
}
