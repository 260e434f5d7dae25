/*
 * Encodes a picture as PNG with stb_image_write, which hands its output to a callback: one appends
 * to a byte vector, the other writes to an open file. Pictures without a positive width and height
 * are refused before encoding, and before a file is created.
 */
#include "host/image/RgbImage.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <cstdio>
#include <memory>

namespace vornimage {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The callback has no way to report a short write; the stream's error flag keeps it for WritePng
// to test.
void WriteChunk(void* context, void* data, int size) {
    auto* file = static_cast<std::FILE*>(context);
    std::fwrite(data, 1, static_cast<size_t>(size), file);
}

void AppendChunk(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    const auto* first = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), first, first + size);
}

}  // namespace

std::vector<uint8_t> EncodePng(const RgbImage& image) {
    std::vector<uint8_t> bytes;
    if (image.width <= 0 || image.height <= 0) return bytes;
    // Rows are packed without padding, so the stride is three bytes a pixel: 1920 for a width of
    // 640.
    if (stbi_write_png_to_func(AppendChunk, &bytes, image.width, image.height, 3, image.pixels.data(),
                               image.width * 3) == 0) {
        bytes.clear();
    }
    return bytes;
}

bool WritePng(const std::string& path, const RgbImage& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    // Through a callback so that the path goes to our fopen, which takes it as
    // bytes on every platform.
    const int written = stbi_write_png_to_func(WriteChunk, file.get(), image.width, image.height, 3,
                                               image.pixels.data(), image.width * 3);
    // Flushing first brings out errors of still buffered bytes, such as a full disk, which the
    // closer would drop.
    return written != 0 && std::fflush(file.get()) == 0 && !std::ferror(file.get());
}

}  // namespace vornimage
