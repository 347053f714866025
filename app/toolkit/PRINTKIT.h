// The printing-kit operations as the program calls them: a thin layer over
// platform/printing's one kit, with the program's numbers for devices (1 printer,
// 2 preview, 3 PDF file), page sizes (1 letter, 9 A4), orientations (1 portrait,
// 2 landscape), justification (0 left, 1 right, 2 centre, 3 decimal separator),
// font styles (0 plain, 1 bold, 4 heading, 5 both) and colours (below 0 the kit's
// palette: -1 normal, -5 warning, -255 none; others RGB). Printers count from 1.
// Positions are grid rows and columns (unit 8); the kit keeps four decimals.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/printing/printing.h"

namespace qv {

using printing::Value;

// Reads the printers and connects the preview to the user's viewer and the
// printer dialog to the text window: 0 ready,
// 1 no printer installed (PDF and preview still work).
int PSINIT();
void PSSETPWSTATE(int state);
std::vector<std::string> PSGETPRINTERS();
int PSGETDEFAULTPRINTER();          // from 1; 0 when there is no printer
int PSSETPRINTER(int printer);      // answers the previous number
void PSSETPAGESIZE(int size);
void PSSETORIENTATION(int orientation);
void PSSETDEVICE(int device);
bool PSPRINTDIALOG();
void PSSETFILENAME(const std::string& path);
// Title, then (unless a printer dialog was confirmed) printer, paper,
// orientation and copies, then the document begins; false when it could not.
bool PSBEGINDOC(int printer, const std::string& title, int orientation, int copies, int pageSize);
bool PSENDDOC();
void PSNEWPAGE();
void PSSETUNIT(int unit);
void PSSETROWCOL(double rows, double cols);

printing::Font PSSETFONT(const std::string& name, int style, double size);  // the previous font
std::string PSSETFONTNAME(const std::string& name);
double PSSETFONTSIZE(double points);
double PSGETFONTSIZE();
int PSSETFONTSTYLE(int style);
int PSSETFONTFCOLOR(int colour);
int PSGETFONTCOUNT();
std::string PSGETFONTNAMES(int number);   // from 1; empty outside the list

void PSSETFILL(int colour, int pattern);
double PSSETBORDER(double thickness);
int PSSETBORDERCOLOR(int colour);
void PSSETDECIMALSEP(const std::string& separator);

// The value formatted with the picture, placed by the justification. No row or
// column: the current position. The last six arguments are optional overrides.
void PSTEXTOUT(std::optional<double> row, std::optional<double> col, const Value& value,
               const std::string& picture = {}, int justify = 0,
               const std::optional<std::string>& font = {}, std::optional<double> size = {},
               std::optional<int> style = {}, std::optional<int> colour = {},
               int background = printing::colour::None, double angle = 0);
// The value drawn from the column in the current font.
void PSTEXTOUTEX(double row, double col, const Value& value, const std::string& picture = {});
void PSLINEEX(double top, double left, double bottom, double right);
void PSLINE(double top, double left, double bottom, double right, double thickness, int colour);
void PSFRAMEEX(double top, double left, double bottom, double right, double corner = 0);
void PSFRAME(double top, double left, double bottom, double right, double thickness, int border,
             int fill, int pattern, double corner);
// The picture file scaled into the width from left to right (bottom 0: its own
// proportions); nothing when the file does not exist.
void PSBITMAP(double top, double left, double bottom, double right, const std::string& file,
              int flags = -16, bool keepAspect = true);
std::string PSGETVERSION();

}  // namespace qv
