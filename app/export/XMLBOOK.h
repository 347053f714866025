// Spreadsheet workbooks in the XML Spreadsheet 2003 format: a workbook built in
// memory (document properties, named cell styles, sheets of cells with column
// widths, row heights and merged areas) and written to one file in one call.
// This module owns the file's text; callers reach it through SAVEWORKBOOK
// (XMLSAVE.h), which also erases an older file and opens the new one.
//
//     XmlWorkbook book("my file.xml");
//     book.docTitle("Stock Reports 31/03/2024");
//     XmlWorkbook_Style& money = book.addStyle("dec_style");
//     money.setNumberFormat("#,##0.00;-#,##0.00;#");
//     XmlWorkbook_Sheet& sheet = book.addSheet("Prices");
//     sheet.columnWidth(2, 100);
//     sheet.writeString(1, 2, "Best Bitter");
//     sheet.writeNumber(1, 3, 3.95, money);
//     sheet.writeFormula("Number", 1, 4, "=R1C3*2", money);
//     book.writeData(PDFLOCATION() + "Prices.xml");
//
// Text is code page 1252 as the program holds it and goes out as UTF-8, escaped;
// numbers go out in the C locale whatever the program's locale. Rows and columns
// count from 1.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/export/XMLSTYLE.h"
#include "platform/date/date.h"

namespace qv {

// The style of a cell: a workbook's style, its identifier, or none (also for an
// empty identifier).
class StyleRef {
 public:
  StyleRef() = default;
  StyleRef(const XmlWorkbook_Style& style) : id_(style.getID()) {}
  StyleRef(const std::string& id) : id_(id) {}
  StyleRef(const char* id) : id_(id) {}
  const std::string& id() const { return id_; }

 private:
  std::string id_;
};

// Receives the file's text piece by piece; false when the piece could not be
// written (the writer then stops).
using XmlSink = std::function<bool(std::string_view)>;

class XmlWorkbook_Sheet {
 public:
  explicit XmlWorkbook_Sheet(std::string id);

  const std::string& getID() const { return id_; }
  // Error notes under "sheet", "function" and "message"; a later note replaces
  // the earlier one.
  void addError(std::string_view function, std::string_view message);
  const std::map<std::string, std::string>& getErrors() const { return formatErrors_; }

  // A String cell with empty data and the formula (R1C1 references).
  void writeFormula(std::string_view type, int row, int col, std::string_view formula, StyleRef style = {});
  void writeString(int row, int col, std::string_view text, StyleRef style = {});
  // A Number cell holding the value with 6 decimals (12.5 as 12.500000), in full
  // however large.
  void writeNumber(int row, int col, double value, StyleRef style = {});
  void writeNumber(int row, int col, std::string_view text, StyleRef style = {});  // a String cell
  // A DateTime cell (yyyy-mm-ddT00:00:00.000, the form spreadsheets read); the
  // empty date gives an empty String cell.
  void writeDateTime(int row, int col, Date date, StyleRef style = {});
  void writeDateTime(int row, int col, std::string_view text, StyleRef style = {});  // a String cell
  // Stores the cell (type "String", "Number" or "DateTime"), replacing what was
  // at that row and column and keeping the row's other cells.
  void writeData(std::string_view type, int row, int col, std::string_view data, StyleRef style = {},
                 std::string_view formula = {});

  void displayRightToLeft() { rightToLeft_ = true; }

  // Column widths and row heights in points.
  void columnWidth(int col, double width = 48);
  void cellWidth(int row, int col, double width = 48);  // the row is not used
  void setRowHeight(int row, double height = 12.5);
  void cellHeight(int row, int col, double height = 12.5);  // the column is not used
  // A merged area anchored at the cell: `across` more cells to the right and
  // `down` more below.
  void cellMerge(int row, int col, int across, int down);
  // Kept with the sheet; the file format here does not carry comments.
  void addComment(int row, int col, std::string_view comment, std::string_view author);

  // Writes the sheet's lines: the column list in one piece, then each row in one
  // piece. False when the sink refused a piece.
  bool getSheetXML(const XmlSink& sink) const;

 private:
  struct Cell {
    std::string type, style, data, formula;
  };
  struct Merge {
    int across = 0, down = 0;
  };
  struct Comment {
    std::string text, author;
  };
  std::string rowXML(int row, const std::map<int, Cell>& cells) const;

  std::string id_;
  std::map<int, std::map<int, Cell>> cells_;
  std::map<int, double> colWidth_;
  std::map<int, double> rowHeight_;
  std::map<int, std::map<int, Merge>> mergeCells_;
  std::map<int, std::map<int, Comment>> comments_;
  std::map<std::string, std::string> formatErrors_;
  bool rightToLeft_ = false;
};

class XmlWorkbook {
 public:
  // The style "Default" (named Normal, bottom-aligned) comes first. An empty
  // file name is kept as "file.xml".
  explicit XmlWorkbook(std::string_view fileName = {});

  void setOverwriteFile(bool overwrite) { overwriteFile_ = overwrite; }
  void showErrorSheet(bool show) { showErrorSheet_ = show; }  // kept; the file is the same
  void addError(std::string_view function, std::string_view message);
  const std::map<std::string, std::string>& getErrors() const { return formatErrors_; }

  XmlWorkbook_Style& getDefaultStyle() { return styles_.front(); }
  // A blank identifier, or one in use, becomes "CustomStyle<n>" from the run's
  // style counter.
  XmlWorkbook_Style& addStyle(std::string_view id);
  // No identifier, or one in use, becomes "Sheet<n>" from the run's sheet counter.
  XmlWorkbook_Sheet& addSheet(std::optional<std::string_view> id = {});
  bool checkSheetID(std::string_view id) const;
  bool checkStyleID(std::string_view id) const;

  void docTitle(std::string_view text) { docTitle_ = text; }
  void docSubject(std::string_view text) { docSubject_ = text; }
  void docAuthor(std::string_view text) { docAuthor_ = text; }
  void docManager(std::string_view text) { docManager_ = text; }
  void docCompany(std::string_view text) { docCompany_ = text; }
  const std::string& docFileName() const { return docFileName_; }

  // Writes the workbook to `path` (code page 1252, as the program names files)
  // through a part-file beside it (platform/files), synced, then renamed over
  // it, so that a failure leaves no half file. False, with a message box that
  // names the file and the reason, when there is no path, when the file exists
  // and overwriting is off, or when the file cannot be written; the part-file is
  // then removed.
  bool writeData(const std::string& path);

 private:
  bool writeTo(const XmlSink& sink);
  bool refuse(const std::string& message);

  std::deque<XmlWorkbook_Style> styles_;
  std::map<std::string, std::string> formatErrors_;
  std::deque<XmlWorkbook_Sheet> sheets_;
  bool showErrorSheet_ = false;
  bool overwriteFile_ = false;
  std::string docFileName_;
  std::string docTitle_, docSubject_, docAuthor_, docCreated_, docManager_, docCompany_;
  std::string docVersion_ = "11.9999";
};

// The run's style and sheet counters back at 1: for tests, which expect the
// names a fresh run gives.
void RESETWORKBOOKCOUNTERS();

}  // namespace qv
