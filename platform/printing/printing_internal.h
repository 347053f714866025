// Internals of the printing kit, shared by its source files only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/printing/printing.h"

namespace qv::printing::detail {

// Code page 1252 text as the PDF's UTF-8, control bytes as blanks (they would
// upset the layout).
std::string pdfText(const std::string& cp1252);

// The font family that prints a font name ("Arial" -> "Liberation Sans").
std::string fontFamily(const std::string& name);
std::vector<std::string> installedFamilies();

// A decoded picture: premultiplied ARGB rows as cairo wants them, and the file's
// own bytes when it is a JPEG (embedded unchanged in the PDF).
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
  std::vector<unsigned char> jpeg;
};
std::optional<Image> loadImage(const std::string& path);
// Why a picture file is not drawn (see pictureFault in printing.h).
std::string pictureFault(const std::string& path);
bool pictureDrawable(const std::string& path);

// Page geometry: the printable area divided into the grid's cells.
struct Page {
  double width = 0, height = 0;   // points
  double margin = 18;             // points on every side
  double x(double col, double cols) const { return margin + (col - 1) * (width - 2 * margin) / cols; }
  double y(double row, double rows) const { return margin + (row - 1) * (height - 2 * margin) / rows; }
  double cellHeight(double rows) const { return (height - 2 * margin) / rows; }
};
Page pageOf(PageSize size, Orientation orientation);

// Draws operations onto the pages of one PDF file (cairo and pango).
class PdfWriter {
 public:
  // Opens `path` for writing; throws std::runtime_error with the reason on failure.
  PdfWriter(const std::string& path, const Page& page, const std::string& title);
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  void draw(const Operation& op);
  void newPage();
  // Writes the last page and closes the file; false with `error` set on failure.
  bool finish(std::string& error);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qv::printing::detail
