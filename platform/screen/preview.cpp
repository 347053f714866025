// The print preview in the window: a PDF file's pages drawn by poppler onto cairo
// image surfaces, which the window device's page viewer shows.
#include "platform/screen/state.h"

#include <cairo.h>
#include <glib.h>
#include <poppler.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace qv::screen {
using detail::state;

namespace {

class PdfPages final : public detail::PageSource {
 public:
  explicit PdfPages(PopplerDocument* document) : document_(document) {}
  ~PdfPages() override { g_object_unref(document_); }
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  int pageCount() const override { return poppler_document_get_n_pages(document_); }

  PixelSize pagePoints(int page) const override {
    PopplerPage* p = poppler_document_get_page(document_, page);
    if (!p) return {595, 842};
    double w = 0, h = 0;
    poppler_page_get_size(p, &w, &h);
    g_object_unref(p);
    return {static_cast<int>(w), static_cast<int>(h)};
  }

  void render(int page, double scale, unsigned char* pixels, int width, int height, int stride) const override {
    PopplerPage* p = poppler_document_get_page(document_, page);
    if (!p) return;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
    cairo_t* cr = cairo_create(surface);
    // The text goes where the PDF puts each glyph: advances rounded to whole
    // pixels spread the letters of a word unevenly at the fitted size.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_scale(cr, scale, scale);
    poppler_page_render(p, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    g_object_unref(p);
  }

 private:
  PopplerDocument* document_;
};

std::unique_ptr<PdfPages> openPdf(const std::string& path) {
  GError* error = nullptr;
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
  if (!uri) {
    g_clear_error(&error);
    return nullptr;
  }
  PopplerDocument* document = poppler_document_new_from_file(uri, nullptr, &error);
  g_free(uri);
  if (!document) {
    g_clear_error(&error);
    return nullptr;
  }
  return std::make_unique<PdfPages>(document);
}

}  // namespace

namespace detail {

PreviewAreas previewAreas(int clientHeight, int lineHeight) {
  const int strip = std::max(0, std::min(clientHeight / 2, std::max(lineHeight, 8) + 6));
  return {clientHeight - strip, clientHeight - strip};
}

}  // namespace detail

bool showDocument(const std::string& pdfPath) {
  auto& s = state();
  if (!s.backend || s.backend->device() != Device::Window) return false;
  const auto pages = openPdf(pdfPath);
  if (!pages || pages->pageCount() <= 0) return false;
  detail::flush(true);  // the prompt row's message shows while the viewer is up
  std::string title = pdfPath.substr(pdfPath.find_last_of('/') + 1);
  if (title.size() > 4 && title.compare(title.size() - 4, 4, ".pdf") == 0) title.resize(title.size() - 4);
  return s.backend->showPages(*pages, title);
}

}  // namespace qv::screen
