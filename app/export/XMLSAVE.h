// The last step every workbook report shares: erase the older file of the same
// name, write the workbook, and open it in the user's program for it. The
// reports differ only in the box they show when the older file cannot be erased.
#pragma once

#include <string>

#include "app/export/XMLBOOK.h"

namespace qv {

// The box a report shows when its older workbook cannot be erased (a stop icon
// and OK): the text, and the title that the error number follows, right-aligned
// in ten places ("Error " gives "Error          5").
struct EraseRefusal {
  std::string text;
  std::string title;
};

// Erases `path` (code page 1252) when it exists; when that fails, shows the box
// and writes nothing, leaving the older file as it was. Otherwise writes the
// workbook (a failure has its own box) and opens the file only when it was
// written. True when the workbook was written.
bool SAVEWORKBOOK(XmlWorkbook& book, const std::string& path, const EraseRefusal& refusal);

// The title of an erase-refusal box: `title` and the number in ten places.
std::string ERASEREFUSALTITLE(const std::string& title, int error);

}  // namespace qv
