// The PDF writer: operations of the grid drawn with cairo, text laid out with
// pango (fonts are embedded as subsets by cairo's PDF surface).
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <stdexcept>

#include "platform/printing/printing_internal.h"

namespace qv::printing::detail {

namespace {

struct Rgb {
  double r, g, b;
};

// Splits a non-negative value into bytes: rgb(255, 128, 0) is 33023 and gives 1, 0.502 and 0.
// Negative values without a case, Normal among them, come out black, so None has to be tested
// before coming here, as frame fills and text backgrounds do.
Rgb rgbOf(int colour) {
  switch (colour) {
    case colour::Blue: return {0, 0, 0.8};
    case colour::Green: return {0, 0.5, 0};
    case colour::White: return {1, 1, 1};
    case colour::Warning: return {0.85, 0, 0};
    case colour::Yellow: return {1, 0.85, 0};
    case colour::LightGrey: return {0.85, 0.85, 0.85};
    case colour::DarkGrey: return {0.35, 0.35, 0.35};
    case colour::Grey: return {0.6, 0.6, 0.6};
    default: break;
  }
  if (colour < 0) return {0, 0, 0};
  return {(colour & 255) / 255.0, ((colour >> 8) & 255) / 255.0, ((colour >> 16) & 255) / 255.0};
}

void setColour(cairo_t* cr, int colour) {
  const Rgb c = rgbOf(colour);
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// A short write becomes a cairo error that stays in the surface's status, where finish() picks it
// up. Drawing calls therefore need no checks of their own.
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length
             ? CAIRO_STATUS_SUCCESS
             : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

struct PdfWriter::Impl {
  Page page;
  std::FILE* file = nullptr;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;

  // Cleans up a document that was never finished. The order matters: destroying the surface can
  // still write through writeToFile, so the file is closed last.
  ~Impl() {
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
    if (file) std::fclose(file);
  }

  // The grid comes from the operation, not from the writer, so operations with different grids can
  // share a page.
  double x(const Operation& op, double col) const { return page.x(col, op.gridCols); }
  double y(const Operation& op, double row) const { return page.y(row, op.gridRows); }

  void text(const Operation& op);
  void line(const Operation& op);
  void frame(const Operation& op);
  void bitmap(const Operation& op);
};

// Throws when the file or the surface cannot be created. impl_ is complete by then, so its
// destructor releases whatever had been opened.
PdfWriter::PdfWriter(const std::string& path, const Page& page, const std::string& title)
    : impl_(std::make_unique<Impl>()) {
  impl_->page = page;
  impl_->file = std::fopen(path.c_str(), "wb");
  if (!impl_->file) throw std::runtime_error(std::strerror(errno));
  // The stream keeps the raw FILE pointer, so the file must stay open for as long as the surface
  // exists.
  impl_->surface = cairo_pdf_surface_create_for_stream(writeToFile, impl_->file, page.width, page.height);
  if (cairo_surface_status(impl_->surface) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(cairo_status_to_string(cairo_surface_status(impl_->surface)));
  cairo_pdf_surface_set_metadata(impl_->surface, CAIRO_PDF_METADATA_TITLE, pdfText(title).c_str());
  cairo_pdf_surface_set_metadata(impl_->surface, CAIRO_PDF_METADATA_CREATOR, "Quorvel");
  impl_->cr = cairo_create(impl_->surface);
}

PdfWriter::~PdfWriter() = default;

void PdfWriter::draw(const Operation& op) {
  // Text and pictures move, rotate or scale the coordinates; without the save and restore those
  // changes would pile up on the next operation.
  cairo_save(impl_->cr);
  switch (op.kind) {
    case Operation::Kind::Text: impl_->text(op); break;
    case Operation::Kind::Line: impl_->line(op); break;
    case Operation::Kind::Frame: impl_->frame(op); break;
    case Operation::Kind::Bitmap: impl_->bitmap(op); break;
  }
  cairo_restore(impl_->cr);
}

void PdfWriter::newPage() { cairo_show_page(impl_->cr); }

// Ends the last page and closes everything in order, keeping the first error met. It can be called
// once, and nothing can be drawn afterwards because the context is gone.
bool PdfWriter::finish(std::string& error) {
  cairo_show_page(impl_->cr);
  cairo_destroy(impl_->cr);
  impl_->cr = nullptr;
  cairo_surface_finish(impl_->surface);
  // Read after cairo_surface_finish, which writes the rest of the PDF and can itself fail, and
  // before the surface is destroyed.
  const cairo_status_t status = cairo_surface_status(impl_->surface);
  cairo_surface_destroy(impl_->surface);
  impl_->surface = nullptr;
  bool ok = status == CAIRO_STATUS_SUCCESS;
  if (!ok) error = cairo_status_to_string(status);
  // The flush comes before the test of ok, so it runs in any case but does not overwrite an
  // earlier message.
  if (std::fflush(impl_->file) != 0 && ok) {
    ok = false;
    error = std::strerror(errno);
  }
  if (std::fclose(impl_->file) != 0 && ok) {
    ok = false;
    error = std::strerror(errno);
  }
  // Cleared, like cr and surface above, so that the destructor does not release it a second time.
  impl_->file = nullptr;
  return ok;
}

void PdfWriter::Impl::text(const Operation& op) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, fontFamily(op.font.name).c_str());
  // The surface's unit is the point, so an absolute size is already in points: 7.5 becomes 7.5 *
  // 1024 = 7680 Pango units. The non-absolute setter would scale by the font map's resolution,
  // making the text larger at the usual 96 dpi.
  pango_font_description_set_absolute_size(desc, op.font.size * PANGO_SCALE);
  pango_font_description_set_weight(desc, op.font.style & style::Bold ? PANGO_WEIGHT_BOLD
                                                                      : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(desc, op.font.style & style::Italic ? PANGO_STYLE_ITALIC
                                                                       : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  if (op.font.style & (style::Heading | style::Strike)) {
    PangoAttrList* attrs = pango_attr_list_new();
    if (op.font.style & style::Heading) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (op.font.style & style::Strike) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    // The layout takes its own reference to the list, and the list owns the attributes put into
    // it, so the single unref below is enough.
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  const std::string utf8 = pdfText(op.text);
  pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));

  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  const double width = static_cast<double>(logical.width) / PANGO_SCALE;
  const double height = static_cast<double>(logical.height) / PANGO_SCALE;

  // The anchor is the column; the text's left edge is found from it.
  double dx = 0;
  // For a text 40 points wide, dx is 0 for Left, -40 for Right and -20 for Centre.
  switch (op.justify) {
    case Justify::Left: break;
    case Justify::Right: dx = -width; break;
    case Justify::Centre: dx = -width / 2; break;
    case Justify::Decimal: {
      const auto sep = op.text.find(op.decimalSep);
      if (sep == std::string::npos) {
        dx = -width;
      } else {
        // Byte index of the separator in the UTF-8 text.
        const std::string before = pdfText(op.text.substr(0, sep));
        // The layout counts UTF-8 bytes, so the position in the code page text will not do: in "€
        // 1.50" the point is at 3 there but at 5 in UTF-8. The x of that index is the width before
        // the separator, and shifting left by it puts the separator on the column.
        PangoRectangle pos;
        pango_layout_index_to_pos(layout, static_cast<int>(before.size()), &pos);
        dx = -static_cast<double>(pos.x) / PANGO_SCALE;
      }
      break;
    }
  }
  const double ax = x(op, op.col);
  const double ay = y(op, op.row);
  // Centres the text vertically in its cell: 9 points of text in a 12-point cell start 1.5 below
  // the top. Taller text gives a negative dy and sticks out evenly on both sides.
  const double dy = (page.cellHeight(op.gridRows) - height) / 2;
  cairo_translate(cr, ax, ay);
  // The origin is already at the anchor, so the text turns about it. Cairo's y axis points down
  // and positive angles turn clockwise, hence the minus for anticlockwise degrees.
  if (op.angle != 0) cairo_rotate(cr, -op.angle * std::numbers::pi / 180);
  if (op.background != colour::None) {
    setColour(cr, op.background);
    // Drawn in the rotated coordinates and before the text, so the box turns with the text and
    // lies behind it.
    cairo_rectangle(cr, dx, dy, width, height);
    cairo_fill(cr);
  }
  setColour(cr, op.font.colour);
  cairo_move_to(cr, dx, dy);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

void PdfWriter::Impl::line(const Operation& op) {
  setColour(cr, op.borderColour);
  // A thickness of zero or less still gives a thin line here, whereas in frame() it means no
  // border.
  cairo_set_line_width(cr, op.thickness > 0 ? op.thickness : 0.25);
  cairo_move_to(cr, x(op, op.col), y(op, op.row));
  cairo_line_to(cr, x(op, op.right), y(op, op.bottom));
  cairo_stroke(cr);
}

void PdfWriter::Impl::frame(const Operation& op) {
  const double left = x(op, op.col), top = y(op, op.row);
  const double w = x(op, op.right) - left, h = y(op, op.bottom) - top;
  // The radius is capped at half the shorter side so that the arcs cannot overlap: a 40 x 10 frame
  // with corner 8 gets 5. The absolute values cover edges given in reverse order, where w or h is
  // negative.
  const double r = std::min({op.corner, std::abs(w) / 2, std::abs(h) / 2});
  if (r > 0) {
    cairo_new_sub_path(cr);
    // The arcs run clockwise from the top right corner; cairo joins each to the next with a
    // straight line, and closing the path adds the top edge.
    cairo_arc(cr, left + w - r, top + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cr, left + w - r, top + h - r, r, 0, std::numbers::pi / 2);
    cairo_arc(cr, left + r, top + h - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, left + r, top + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
  } else {
    cairo_rectangle(cr, left, top, w, h);
  }
  if (op.fillColour != colour::None) {
    setColour(cr, op.fillColour);
    // Keeps the path for the border, which is stroked over the edge of the fill.
    cairo_fill_preserve(cr);
  }
  if (op.borderColour != colour::None && op.thickness > 0) {
    setColour(cr, op.borderColour);
    cairo_set_line_width(cr, op.thickness);
    cairo_stroke(cr);
  }
  // Without a border the path is still there, and cairo_restore does not remove it, so it would
  // become part of the next shape.
  cairo_new_path(cr);
}

void PdfWriter::Impl::bitmap(const Operation& op) {
  auto image = loadImage(op.text);
  if (!image) return;
  // The surface owns its pixels and the JPEG bytes, so cairo may keep them for
  // as long as the page needs.
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image->width, image->height);
  if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(picture);
    return;
  }
  unsigned char* pixels = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  // Copied row by row because cairo's stride may be longer than width * 4 bytes.
  for (int row = 0; row < image->height; ++row)
    std::memcpy(pixels + static_cast<std::ptrdiff_t>(row) * stride,
                image->argb.data() + static_cast<std::size_t>(row) * image->width,
                static_cast<std::size_t>(image->width) * 4);
  // Cairo has to be told that the pixels were changed behind its back before it uses the surface.
  cairo_surface_mark_dirty(picture);
  // With the original JPEG attached, cairo's PDF output can embed those bytes instead of
  // compressing the pixels anew. If the allocation fails, the picture is still drawn from its
  // pixels.
  if (!image->jpeg.empty()) {
    auto* bytes = static_cast<unsigned char*>(std::malloc(image->jpeg.size()));
    if (bytes) {
      std::memcpy(bytes, image->jpeg.data(), image->jpeg.size());
      cairo_surface_set_mime_data(picture, CAIRO_MIME_TYPE_JPEG, bytes, image->jpeg.size(), std::free,
                                  bytes);
    }
  }
  const double left = x(op, op.col), top = y(op, op.row);
  double sx = (x(op, op.right) - left) / image->width;
  double sy = sx;
  // Without a bottom below the top, the height follows the width's scale. With one, keepAspect
  // takes the smaller scale: a 200 x 100 picture in a 100 x 100 point box has scales 0.5 and 1,
  // and is drawn 100 x 50 from the top left corner.
  if (op.bottom > op.row) {
    sy = (y(op, op.bottom) - top) / image->height;
    if (op.keepAspect) sx = sy = std::min(sx, sy);
  }
  cairo_translate(cr, left, top);
  cairo_scale(cr, sx, sy);
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_paint(cr);
  // Drops this function's reference; cairo holds its own for as long as it needs the picture.
  cairo_surface_destroy(picture);
}

}  // namespace qv::printing::detail
