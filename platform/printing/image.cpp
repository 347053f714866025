// Pictures for the page: JPEG and BMP files decoded with stb_image.
#include <cstdio>
#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "platform/printing/printing_internal.h"

namespace qv::printing::detail {

namespace {
constexpr int kMaxSide = 16384;          // larger pictures are refused, not decoded
constexpr std::size_t kMaxFile = 64u << 20;
}  // namespace

std::optional<Image> loadImage(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty() || bytes.size() > kMaxFile) return std::nullopt;

  const auto* data = bytes.data();
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &n) || w <= 0 || h <= 0 || w > kMaxSide ||
      h > kMaxSide)
    return std::nullopt;
  unsigned char* rgba = stbi_load_from_memory(data, len, &w, &h, &n, 4);
  if (!rgba) return std::nullopt;

  Image image;
  image.width = w;
  image.height = h;
  image.argb.resize(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < image.argb.size(); ++i) {
    const unsigned char* p = rgba + 4 * i;
    const unsigned a = p[3];
    auto pre = [a](unsigned c) { return (c * a + 127) / 255; };
    image.argb[i] = a << 24 | pre(p[0]) << 16 | pre(p[1]) << 8 | pre(p[2]);
  }
  stbi_image_free(rgba);
  if (bytes.size() > 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) image.jpeg = std::move(bytes);
  return image;
}

}  // namespace qv::printing::detail
