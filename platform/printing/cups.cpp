// The print system through CUPS: the installed queues, the default queue, and
// documents (our PDFs) submitted to a queue.
#include <cups/cups.h>

#include "platform/printing/printing.h"

namespace qv::printing {

namespace {

// Each call asks CUPS afresh and keeps nothing between calls, and frees what CUPS allocated before
// it returns.
class CupsSpooler final : public Spooler {
 public:
  std::vector<std::string> printers() override {
    std::vector<std::string> names;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    // Entries with an instance are saved option sets of a queue that is listed anyway; skipping
    // them names each queue once.
    for (int i = 0; i < count; ++i)
      if (!dests[i].instance) names.emplace_back(dests[i].name);
    cupsFreeDests(count, dests);
    return names;
  }

  std::string defaultPrinter() override {
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::string name;
    // Null for both name and instance asks for the default. With none set the result stays empty;
    // the name is copied because d points into the list freed next.
    if (cups_dest_t* d = cupsGetDest(nullptr, nullptr, count, dests)) name = d->name;
    cupsFreeDests(count, dests);
    return name;
  }

  bool submit(const PrintJob& job, std::string& error) override {
    cups_option_t* options = nullptr;
    int n = 0;
    // Each call may reallocate the array and returns the new count, so both are passed on. Copies
    // of 0 or less become 1.
    n = cupsAddOption("copies", std::to_string(job.copies < 1 ? 1 : job.copies).c_str(), n, &options);
    n = cupsAddOption("media", job.pageSize == PageSize::Letter ? "Letter" : "A4", n, &options);
    const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, job.printer.c_str(), job.file.c_str(),
                                  job.title.c_str(), n, options);
    cupsFreeOptions(n, options);
    // A job id is positive and 0 means failure; error is written only then.
    if (id > 0) return true;
    error = cupsLastErrorString();
    return false;
  }
};

}  // namespace

std::unique_ptr<Spooler> makeCupsSpooler() { return std::make_unique<CupsSpooler>(); }

}  // namespace qv::printing
