/*
 * Holds a workbook in memory and turns it into spreadsheet XML. A sheet's write methods only fill
 * maps keyed by row and column, so cells may be set in any order and still come out ascending.
 * writeData checks the path, opens a part-file and hands writeTo a sink; writeTo sends the
 * properties and styles, then has each sheet send its rows, and the first refused piece stops the
 * rest. Styles and sheets sit in deques, so the references addStyle and addSheet answer stay valid
 * as more are added.
 */
#include "app/export/XMLBOOK.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "app/export/XMLTEXT.h"
#include "platform/arith/ARITH.h"
#include "platform/files/files.h"
#include "platform/text/CODEPAGE.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

// The next generated style and sheet numbers: for the whole run, not per workbook.
int nextStyleNumber = 1;
int nextSheetNumber = 1;

constexpr std::string_view kLineEnd = "\r\n";

// A number in the C locale with `decimals` places, in full however large (the
// digits of the double itself, correctly rounded).
std::string fixed(double value, int decimals) {
  // The largest double has 309 digits before the point. With a sign, the point and 6 decimals, the
  // most used here, that makes 317 characters, so the conversion cannot run out of room and its
  // error code is not looked at.
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return std::string(text, result.ptr);
}

// ROUND decides the rounding and fixed then prints a whole number. Left to itself, to_chars would
// take a tie to the even neighbour, 2.5 to 2.
std::string whole(double value) { return fixed(ROUND(value, 0), 0); }

std::string attr(std::string_view name, int value) { return XMLATTR(name, std::to_string(value)); }

}  // namespace

// Names already given are kept. A reset cannot cause duplicates inside a workbook, because
// addStyle and addSheet test a generated name against that workbook too.
void RESETWORKBOOKCOUNTERS() {
  nextStyleNumber = 1;
  nextSheetNumber = 1;
}

// ---------------------------------------------------------------- sheet

XmlWorkbook_Sheet::XmlWorkbook_Sheet(std::string id) : id_(std::move(id)) {}

void XmlWorkbook_Sheet::addError(std::string_view function, std::string_view message) {
  formatErrors_["sheet"] = id_;
  formatErrors_["function"] = function;
  formatErrors_["message"] = message;
}

// The type argument is ignored: the cell is stored as an empty String and the spreadsheet works
// out the value from the formula. Note that writeData takes the formula after the style.
void XmlWorkbook_Sheet::writeFormula(std::string_view, int row, int col, std::string_view formula,
                                     StyleRef style) {
  writeData("String", row, col, "", style, formula);
}

void XmlWorkbook_Sheet::writeString(int row, int col, std::string_view text, StyleRef style) {
  writeData("String", row, col, text, style);
}

void XmlWorkbook_Sheet::writeNumber(int row, int col, double value, StyleRef style) {
  writeData("Number", row, col, fixed(value, 6), style);
}

void XmlWorkbook_Sheet::writeNumber(int row, int col, std::string_view text, StyleRef style) {
  writeData("String", row, col, text, style);
}

void XmlWorkbook_Sheet::writeDateTime(int row, int col, Date date, StyleRef style) {
  if (date.empty()) {
    writeData("String", row, col, "", style);
    return;
  }
  // The text is 23 characters for a four-digit year, so 32 leaves room for the closing null.
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT00:00:00.000", date.year(), date.month(), date.day());
  writeData("DateTime", row, col, text, style);
}

void XmlWorkbook_Sheet::writeDateTime(int row, int col, std::string_view text, StyleRef style) {
  writeData("String", row, col, text, style);
}

// Only the style's identifier is stored, so later changes to the style still reach the cell, and
// nothing here checks that the workbook has such a style. The whole cell is replaced: text written
// over a formula cell drops the formula.
void XmlWorkbook_Sheet::writeData(std::string_view type, int row, int col, std::string_view data,
                                  StyleRef style, std::string_view formula) {
  cells_[row][col] = Cell{std::string(type), style.id(), std::string(data), std::string(formula)};
}

void XmlWorkbook_Sheet::columnWidth(int col, double width) { colWidth_[col] = width; }
void XmlWorkbook_Sheet::cellWidth(int, int col, double width) { columnWidth(col, width); }
void XmlWorkbook_Sheet::setRowHeight(int row, double height) { rowHeight_[row] = height; }
void XmlWorkbook_Sheet::cellHeight(int row, int, double height) { setRowHeight(row, height); }

// Merges are kept apart from the cells, so the merge may be set before or after its cell is
// written and survives a rewrite of it. rowXML puts it out only as attributes of a cell stored at
// the anchor.
void XmlWorkbook_Sheet::cellMerge(int row, int col, int across, int down) {
  mergeCells_[row][col] = Merge{across, down};
}

void XmlWorkbook_Sheet::addComment(int row, int col, std::string_view comment, std::string_view author) {
  comments_[row] = {{col, Comment{std::string(comment), std::string(author)}}};
}

// <Row ss:Index="7" ss:AutoFitHeight="0" ss:Height="12.50" > (or two blanks
// before the ">" without a height), then three lines a cell:
//          <Cell ss:StyleID="s" ss:Index="3"  ss:MergeAcross="1" ss:MergeDown="0" ss:Formula="=R1C1">
//             <Data ss:Type="String">text</Data>
//          </Cell>
// where each absent attribute leaves its separating blanks.
std::string XmlWorkbook_Sheet::rowXML(int row, const std::map<int, Cell>& cells) const {
  std::string out = "      <Row " + attr("ss:Index", row) + " ";
  // Automatic fitting is switched off so that the given height holds. Rows without a stored height
  // leave both attributes out.
  if (const auto height = rowHeight_.find(row); height != rowHeight_.end())
    out += attr("ss:AutoFitHeight", 0) + " " + XMLATTR("ss:Height", fixed(ROUND(height->second, 2), 2));
  out += " >";
  out += kLineEnd;
  const auto merges = mergeCells_.find(row);
  for (const auto& [col, cell] : cells) {
    out += "         <Cell ";
    if (!cell.style.empty()) out += XMLATTR("ss:StyleID", cell.style);
    // The explicit index lets empty columns be skipped: cells in columns 2 and 5 need nothing
    // written for 3 and 4.
    out += " " + attr("ss:Index", col) + "  ";
    if (merges != mergeCells_.end()) {
      if (const auto m = merges->second.find(col); m != merges->second.end())
        out += attr("ss:MergeAcross", m->second.across) + " " + attr("ss:MergeDown", m->second.down);
    }
    out += " ";
    if (!cell.formula.empty()) out += XMLATTR("ss:Formula", cell.formula);
    out += ">";
    out += kLineEnd;
    out += "            <Data " + XMLATTR("ss:Type", cell.type) + ">" + XMLESCAPE(cell.data) + "</Data>";
    out += kLineEnd;
    out += "         </Cell>";
    out += kLineEnd;
  }
  out += "      </Row>";
  out += kLineEnd;
  return out;
}

// The columns go before the rows because the format wants them in that order inside a table. Rows
// that have only a height or a merge, and no cell, are not written.
bool XmlWorkbook_Sheet::getSheetXML(const XmlSink& sink) const {
  std::string head = "<Worksheet " + XMLATTR("ss:Name", id_) + " ";
  if (rightToLeft_) head += XMLATTR("ss:RightToLeft", "1");
  head += ">";
  head += kLineEnd;
  head += "   <Table>";
  head += kLineEnd;
  for (const auto& [col, width] : colWidth_) {
    head += "      <Column " + attr("ss:Index", col) + " " + attr("ss:AutoFitWidth", 0) + " " +
            XMLATTR("ss:Width", whole(width)) + "/>";
    head += kLineEnd;
  }
  // Rows go to the sink one at a time, so the XML text of a big sheet is never held in memory as a
  // whole.
  if (!sink(head)) return false;
  for (const auto& [row, cells] : cells_)
    if (!sink(rowXML(row, cells))) return false;
  std::string tail = "   </Table>";
  tail += kLineEnd;
  tail += "</Worksheet>";
  tail += kLineEnd;
  return sink(tail);
}

// ---------------------------------------------------------------- workbook

XmlWorkbook::XmlWorkbook(std::string_view fileName) : docFileName_(fileName.empty() ? "file.xml" : fileName) {
  XmlWorkbook_Style& normal = styles_.emplace_back("Default");
  normal.setName("Normal");
  normal.alignVertical("Bottom");
  // Taken when the workbook is constructed, not when it is written, and in UTC because the stamp
  // ends in Z, as in 20240331T14:05:09Z.
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H:%M:%SZ", &utc);
  docCreated_ = stamp;
}

void XmlWorkbook::addError(std::string_view function, std::string_view message) {
  formatErrors_["function"] = function;
  formatErrors_["message"] = message;
}

// True means the identifier is still free. The comparison is exact, so names differing only in
// case count as different.
bool XmlWorkbook::checkStyleID(std::string_view id) const {
  for (const auto& style : styles_)
    if (style.getID() == id) return false;
  return true;
}

bool XmlWorkbook::checkSheetID(std::string_view id) const {
  for (const auto& sheet : sheets_)
    if (sheet.getID() == id) return false;
  return true;
}

XmlWorkbook_Style& XmlWorkbook::addStyle(std::string_view id) {
  std::string name(id);
  // Generated names go round the loop as well, so one that a caller has already used is passed
  // over. Adding "dec_style" twice names the second style "CustomStyle1" on a fresh counter; cells
  // that ask for "dec_style" by name still get the first one.
  while (name.find_first_not_of(' ') == std::string::npos || !checkStyleID(name))
    name = "CustomStyle" + std::to_string(nextStyleNumber++);
  return styles_.emplace_back(std::move(name));
}

XmlWorkbook_Sheet& XmlWorkbook::addSheet(std::optional<std::string_view> id) {
  std::string name(id.value_or(""));
  // An empty name that is given explicitly is kept if free; only an absent one is generated at
  // once. Setting id inside the loop merely marks that a name now exists, since the later tests
  // look at name.
  while (!id || !checkSheetID(name)) {
    name = "Sheet" + std::to_string(nextSheetNumber++);
    id = name;
  }
  return sheets_.emplace_back(std::move(name));
}

bool XmlWorkbook::writeTo(const XmlSink& sink) {
  std::string head;
  const auto line = [&head](std::string_view text) {
    head += text;
    head += kLineEnd;
  };
  line("<?xml version=\"1.0\"?>");
  // This instruction tells Windows to open the .xml file in Excel rather than in the program set
  // for plain XML.
  line("<?mso-application progid=\"Excel.Sheet\"?>");
  line("<Workbook");
  line("xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"");
  line("xmlns:o=\"urn:schemas-microsoft-com:office:office\"");
  line("xmlns:x=\"urn:schemas-microsoft-com:office:excel\"");
  line("xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"");
  line("xmlns:html=\"http://www.w3.org/TR/REC-html40\">");
  line("<DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">");
  const std::pair<const char*, const std::string*> properties[] = {
      {"Title", &docTitle_},     {"Subject", &docSubject_}, {"Author", &docAuthor_},
      {"Created", &docCreated_}, {"Manager", &docManager_}, {"Company", &docCompany_}};
  for (const auto& [element, text] : properties)
    if (!text->empty())
      line("   <" + std::string(element) + ">" + XMLESCAPE(*text) + "</" + element + ">");
  line("   <Version>" + XMLESCAPE(docVersion_) + "</Version>");
  line("</DocumentProperties>");
  line("<ExcelWorkbook xmlns=\"urn:schemas-microsoft-com:office:excel\" />");
  line("<Styles>");
  for (const auto& style : styles_) head += style.getStyleXML();
  line("</Styles>");
  if (!sink(head)) return false;

  // A workbook needs at least one sheet to open. The added sheet stays in the workbook and uses up
  // a number of the run's counter, which is why this method is not const.
  if (sheets_.empty()) addSheet();
  for (const auto& sheet : sheets_)
    if (!sheet.getSheetXML(sink)) return false;
  return sink("</Workbook>");
}

// Notes the message, shows it and answers false, so that a caller can return its result directly.
bool XmlWorkbook::refuse(const std::string& message) {
  addError("writeData", message);
  windows::messageBox(message, "Error", windows::Buttons::Ok, windows::Icon::Stop);
  return false;
}

bool XmlWorkbook::writeData(const std::string& path) {
  if (path.empty()) return refuse("No file name given for the XML file");
  const std::string& target = path;
  const std::string shown = text::shownName(path);
  struct stat existing {};
  // lstat looks at the name itself, so a symbolic link counts as existing even when its target is
  // gone.
  if (!overwriteFile_ && ::lstat(target.c_str(), &existing) == 0)
    return refuse(shown + " exists and overwriteFile is set to false");

  // Through a part-file beside the target: a reader never sees a half-written
  // workbook under the real name, and a failure leaves an older file alone.
  files::PartFile file;
  if (const int error = file.open(target))
    return refuse("Not able to open " + shown + " for writing\r\n\r\n" + files::errorText(error));
  // Shared by the sink and the commit. writeTo stops only when the sink reports false, and by then
  // error is set, so zero after both steps means that everything was written and put in place.
  int error = 0;
  const auto sink = [&file, &error](std::string_view text) {
    // Writing at the current size appends each piece after the one before.
    error = file.write(file.size(), text.data(), text.size());
    return error == 0;
  };
  if (writeTo(sink)) error = file.commit();
  if (error == 0) return true;
  // Done before the message box, so the part-file does not lie about while the box waits for an
  // answer.
  file.abandon();
  return refuse("Not able to write " + shown + "\r\n\r\n" + files::errorText(error));
}

}  // namespace qv
