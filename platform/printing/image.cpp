// Pictures for the page: JPEG and BMP files decoded with stb_image.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// A picture is refused before any decoding when its header claims more than
// this: a logo or a signature never needs more, and a hostile 70-byte file can
// claim 16384 x 16384 pixels (a gigabyte decoded).
constexpr int kMaxSide = 8000;
constexpr long long kMaxPixels = 16'000'000;  // 64 MB decoded at four bytes a pixel
constexpr std::size_t kMaxFile = 64u << 20;
constexpr std::size_t kHeaderBytes = 1u << 20;  // enough for a JPEG's frame header after its EXIF

std::vector<unsigned char> readBytes(const std::string& path, std::size_t limit) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes;
  if (!in) return bytes;
  bytes.resize(limit);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// Why the picture whose first bytes these are is too large to draw ("" when it
// is not, or when its header cannot be read: such a file is simply left out).
std::string sizeFault(const std::vector<unsigned char>& bytes) {
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n)) return {};
  if (w > kMaxSide || h > kMaxSide || static_cast<long long>(w) * h > kMaxPixels)
    return "it claims " + std::to_string(w) + " x " + std::to_string(h) +
           " pixels, more than the " + std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide) +
           " (and 16 million pixels) a picture may have";
  return {};
}

}  // namespace

std::string pictureFault(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return {};  // a missing picture is simply left out
  if (size > kMaxFile) return "the file is larger than 64 MB";
  return sizeFault(readBytes(path, kHeaderBytes));
}

bool pictureDrawable(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size == 0 || !pictureFault(path).empty()) return false;
  const std::vector<unsigned char> header = readBytes(path, kHeaderBytes);
  int w = 0, h = 0, n = 0;
  return stbi_info_from_memory(header.data(), static_cast<int>(header.size()), &w, &h, &n) && w > 0 && h > 0;
}

std::optional<Image> loadImage(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size == 0 || size > kMaxFile) return std::nullopt;
  if (!pictureFault(path).empty()) return std::nullopt;  // checked before anything is decoded
  std::vector<unsigned char> bytes = readBytes(path, static_cast<std::size_t>(size));
  if (bytes.empty()) return std::nullopt;

  const auto* data = bytes.data();
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &n) || w <= 0 || h <= 0 || !sizeFault(bytes).empty())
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
