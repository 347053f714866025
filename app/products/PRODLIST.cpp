/*
 * Reads the product area into memory, filters it and prints it as a paged list for a house, a
 * product master or a description master. PRODLIST offers the reports and runs PRIPRODU, which
 * asks for a category when the list is not full, reads the lines, picks the columns from the
 * settings and hands both to ListPrinter. Reading is over before the print job is opened, so an
 * empty result opens none. One ListShape carries the choices through reading, titles and printing,
 * and a column number of 0 means that the column is not printed.
 */
#include "app/products/PRODLIST.h"

#include <algorithm>
#include <cstdio>

#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/products/PRODMENU.h"
#include "app/products/PRODRULE.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "fields/MASTMSTR.h"
#include "fields/PRODMSTR.h"
#include "platform/date/date.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace tb = tables;
namespace prod = qv::fields::prod;
namespace mast = qv::fields::mast;

namespace {

constexpr int kLeft = 0, kRight = 1, kCentre = 2, kDecimal = 3;
constexpr int kMargin = 3;  // the left margin of the 10 characters per inch grid
// Without gaps a page takes 56 lines, rows 9 to 64; the foot stands below them on rows 66 and 67.
constexpr int kFirstRow = 9, kLastRow = 64;

}  // namespace

// The fifth, sixth and seventh columns hold cost, yield and quantity per barrel, or with newCost
// the old cost and the new cost, the seventh then being 0. A quantity column needs stock type 1,
// short descriptions, yields and barrels together.
ListColumns LISTCOLUMNS(bool newCost, int stockType, bool yields, bool barrels, bool longDesc, bool supplier) {
  ListColumns c;
  const bool full = stockType == 1 && !longDesc;
  if (newCost) {
    if (full) c = {12, 14, 19, 47, 53, 62, 0};
    else if (longDesc) c = {10, 0, 15, 52, 60, 68, 0};
    else c = {16, 0, 23, 47, 55, 63, 0};
  } else if (full) {
    c = {9, 11, 16, 44, 50, yields ? 59 : 0, yields && barrels ? 68 : 0};
  } else if (yields) {
    c = longDesc ? ListColumns{10, 0, 15, 51, 59, 68, 0} : ListColumns{14, 0, 21, 45, 53, 62, 0};
  } else {
    c = longDesc ? ListColumns{14, 0, 19, 56, 64, 0, 0} : ListColumns{20, 0, 27, 51, 59, 0, 0};
  }
  // Cleared before the margin is added, so that 0 stays 0 and still tests as absent. In the full
  // new cost layout a supplier column of 14 becomes 17, while the description stands at 14 + 5 + 3
  // = 22 with or without it.
  if (!supplier) c.supp = 0;
  for (int* col : {&c.code, &c.supp, &c.desc, &c.size, &c.fifth, &c.sixth, &c.seventh})
    if (*col) *col += kMargin;
  return c;
}

void PRINTTOPLINE(const std::string& title, const std::string& bar) {
  PRINTHOUSENAME(bar, "", true);
  PSSETFONTSTYLE(4);
  PSTEXTOUT(1, 66, trim(title), "", kCentre);
  PSSETFONTSTYLE(0);
  SAYNAME1(true);
}

namespace {

// `group` is used only when `full` is false. For a description master figures() is false, and then
// supplier, costs, yield and quantity are neither read nor printed.
struct ListShape {
  bool newCost, full;
  ListFile file;
  std::string masterName, group;
  bool figures() const { return file != ListFile::DescriptionMaster; }
  bool master() const { return file != ListFile::House; }
};

// Whether the file keeps yields and quantities per barrel: a house by its stock
// type, a product master by what it controls.
struct FileColumns {
  bool yields, barrels, supplier;
};

FileColumns fileColumns(ListFile file) {
  switch (file) {
    case ListFile::House: return {KEEPSYIELDS(), STOCKTYPE() == 1, DIRECTPURC()};
    case ListFile::ProductMaster: {
      // The master's settings record stands in the categories' area while its lists run.
      const tb::AreaGuard keep;
      // Without an open settings table that has the yield field, both answers are false. The test
      // stands before the reads, and the supplier column does not depend on it.
      tb::SELECT(Area::Grou);
      const bool settings = tb::USED() && tb::FIELDEXISTS(mast::MASTERYIEL);
      return {settings && tb::FIELDL(mast::MASTERYIEL), settings && tb::FIELDL(mast::MASTERQTYP), true};
    }
    case ListFile::DescriptionMaster: break;
  }
  return {false, false, false};
}

// The products of the list, each cleaned up on the way; code 0 is left out
// of a house's list (and marked deleted by the clean-up).
std::vector<ListLine> readLines(const ListShape& shape) {
  std::vector<ListLine> lines;
  const tb::AreaGuard keep;
  tb::SELECT(Area::Prod);
  tb::REINDEX();
  tb::GOTOP();
  while (!tb::ISEOF()) {
    // The clean-up can move to another record, which shows as a changed record number. The loop
    // then goes round without SKIP, or the product now current would be passed over.
    const int at = tb::RECNO();
    if (shape.file != ListFile::DescriptionMaster) {
      CODEVALIDATE();
      if (tb::RECNO() != at) continue;  // a product without a code: marked, and the next one is current
    }
    ListLine l;
    l.code = tb::FIELDC(prod::ITEMCODE);
    l.group = tb::FIELDC(prod::GROUP);
    l.keep = tb::FIELDC(prod::KEEP);
    l.desc = tb::FIELDC(prod::DESC);
    l.size = tb::FIELDC(prod::SIZE);
    if (shape.figures()) {
      l.supplier = tb::FIELDC(prod::SUPPLIER);
      l.cost = tb::FIELDN(prod::COST);
      l.oldcost = tb::FIELDN(prod::OLDCOST);
      l.yield = tb::FIELDN(prod::YIELD);
      l.qtypb = tb::FIELDN(prod::QTYPB);
    }
    // Moves on before the filters, since each `continue` below would otherwise meet the same
    // record again for ever. The filters work on the copy in `l`.
    tb::SKIP();
    const bool zero = l.code == "000000";
    // Code 000000 is kept only on the full list of a master; a category list leaves it out there
    // too.
    if (zero && !(shape.master() && shape.full)) continue;
    if (!shape.full && l.group != shape.group) continue;
    // Heading lines are not exempt: one whose two costs are equal is left out of a new cost list
    // like any product.
    if (shape.newCost && l.oldcost == l.cost) continue;
    lines.push_back(l);
  }
  tb::COMMIT();
  return lines;
}

// A house's new cost list for category 12 gives " Product List for Category 12 (New Cost Prices)",
// with a leading blank because "Master" is absent.
std::string documentTitle(const ListShape& s) {
  std::string title = s.master() ? "Master" : "";
  title += s.file == ListFile::DescriptionMaster ? " Description" : " Product";
  title += " List";
  if (!s.full) title += " for Category " + s.group;
  if (s.newCost) title += " (New Cost Prices)";
  return title;
}

// Holds the shape by reference, so the shape must outlive the printer. The start time is taken
// once, so that every page foot shows the same one.
class ListPrinter {
 public:
  ListPrinter(const ListShape& shape, const ListColumns& columns)
      : s_(shape), c_(columns), started_(TODAYSDATE().dmy() + " at " + clockNow("%H:%M")) {}

  void print(const std::vector<ListLine>& lines) {
    heading();
    std::string lastGroup;
    for (const ListLine& l : lines) {
      const bool isHeading = trim(l.keep) == "H";
      // A blank row goes before a heading line and before a change of category, but never at the
      // top of a page.
      const bool gap = row_ > kFirstRow && (isHeading || l.group != lastGroup);
      // The gap counts towards the room needed: at row 64 a line without a gap still fits, but one
      // with a gap would land on 65, so it opens a new page at row 9 and the gap is dropped.
      if (row_ + (gap ? 1 : 0) > kLastRow) {
        foot(false);
        PSNEWPAGE();
        heading();
      } else if (gap) {
        ++row_;
      }
      line(l, isHeading);
      lastGroup = l.group;
      // Heading lines are counted too, so the total in the last foot is that of the lines printed.
      ++count_;
      ++row_;
    }
    foot(true);
  }

 private:
  void heading() {
    ++page_;
    row_ = kFirstRow;
    if (s_.master()) masterTop();
    else {
      std::string title = "PRODUCT FILE";
      if (!s_.full) title += " (CATEGORY " + s_.group + ")";
      if (s_.newCost) title += " (New Cost Prices)";
      PRINTTOPLINE(title);
    }
    SAYNAME2(true);
    // masterTop() leaves 17 characters per inch set, so the pitch goes back to 10 here, before the
    // column heads and lines that are placed on that grid.
    QVSQSETLPICPI(6, 10);
    PSFRAMEEX(4, 5, 8, 77);
    PSTEXTOUT(5, c_.code, "Item", "", kRight);
    PSTEXTOUT(6, c_.code, "Code", "", kRight);
    if (c_.supp) PSTEXTOUT(6, c_.supp, "Sup");
    PSTEXTOUT(6, c_.desc, "Description");
    PSTEXTOUT(6, c_.size, "Size", "", kRight);
    if (!s_.figures()) return;
    if (s_.newCost) {
      // The figures are aligned on their decimal point and run on to the right of the column, so
      // the right-justified heads are set two further along.
      twoRows(c_.fifth + 2, "Old", "Price", kRight);
      twoRows(c_.sixth + 2, "New", "Price", kRight);
      return;
    }
    twoRows(c_.fifth + 2, "Cost", "Price", kRight);
    if (c_.sixth) PSTEXTOUT(6, c_.sixth + 1, "Yield", "", kRight);
    if (c_.seventh) twoRows(c_.seventh - 1, "Quantity", "per barrel", kCentre);
  }

  static void twoRows(int col, const char* top, const char* bottom, int justify) {
    PSTEXTOUT(5, col, top, "", justify);
    PSTEXTOUT(6, col, bottom, "", justify);
  }

  void masterTop() {
    QVSQSETLPICPI(6, 17);
    const std::string kind = s_.file == ListFile::DescriptionMaster ? "DESCRIPTION" : "PRODUCT";
    // HOUSE() must have at least two characters here, as substr(2) throws on a shorter string.
    const std::string id = s_.file == ListFile::DescriptionMaster
                               ? "Master Description File " + HOUSE().substr(2)
                               : HOUSE() + "  " + trim(s_.masterName);
    const std::string text = s_.full ? id + "      MASTER " + kind + " FILE     "
                                     : id + "  MASTER " + kind + " FILE (CATEGORY " + s_.group + ")";
    PSTEXTOUTEX(1, 6, text);
    SAYNAME1(true);
  }

  void line(const ListLine& l, bool isHeading) {
    PSTEXTOUT(row_, c_.code, SAYCODE(l.code), "", kRight);
    PSTEXTOUT(row_, c_.code, l.keep);
    // A heading line ends after its description: no supplier, size or figures, whatever the
    // product holds.
    if (isHeading) {
      PSSETFONTSTYLE(4);
      PRINTDESC(l.desc, row_, c_.desc);
      PSSETFONTSTYLE(0);
      return;
    }
    if (c_.supp) PSTEXTOUT(row_, c_.supp, l.supplier);
    PRINTDESC(l.desc, row_, c_.desc);
    PSTEXTOUT(row_, c_.size, l.size, "", kRight);
    if (!s_.figures()) return;
    if (s_.newCost) {
      PSTEXTOUT(row_, c_.fifth, l.oldcost, "@Z 99999.999", kDecimal);
      PSTEXTOUT(row_, c_.sixth, l.cost, "@Z 99999.999", kDecimal);
      return;
    }
    PSTEXTOUT(row_, c_.fifth, l.cost, "@Z 99999.999", kDecimal);
    if (c_.sixth) PSTEXTOUT(row_, c_.sixth, l.yield, "@Z 9999.9", kDecimal);
    if (c_.seventh) PSTEXTOUT(row_, c_.seventh, l.qtypb, "@Z 9999.9", kDecimal);
  }

  void foot(bool last) {
    QVSQSETLPICPI(6, 17);
    PSLINEEX(66, 7, 66, 135);
    char page[16];
    std::snprintf(page, sizeof page, "%3d", page_);
    PSTEXTOUTEX(67, 8, "Produced on " + started_);
    if (last) {
      PSTEXTOUTEX(67, 40, "PRODUCTS = " + std::to_string(count_));
      PSTEXTOUTEX(67, 111, "Page " + std::string(page) + "   END OF LIST");
    } else {
      PSTEXTOUTEX(67, 111, "Page " + std::string(page) + "  Continued ...");
    }
    // Needed before the next page, because heading() prints a house's title before it sets the
    // pitch itself.
    QVSQSETLPICPI(6, 10);
  }

  const ListShape& s_;
  const ListColumns c_;
  const std::string started_;
  int page_ = 0, row_ = kFirstRow, count_ = 0;
};

}  // namespace

void PRIPRODU(bool newCost, bool full, ListFile file, const std::string& masterName) {
  QV_TRACE("PRIPRODU");
  ListShape shape{newCost, full, file, masterName, ""};
  std::string heading = full ? "Full " : "Category ";
  heading += file == ListFile::DescriptionMaster ? "Desc " : "Product ";
  heading += shape.master() ? "Master" : "List";
  if (newCost) heading += " (New Cost Prices)";
  HEADING(heading);
  if (!full) {
    shape.group = GETCATEGORY();
    if (shape.group == "99") return;
  }
  const std::vector<ListLine> lines = readLines(shape);
  // Leaves before INITPRINT, so nothing has to be closed. From there on, a document that fails to
  // begin still needs ENDPRINT, with false.
  if (lines.empty()) return;
  const FileColumns fc = fileColumns(file);
  const bool longDesc = PLONGDESC();
  const ListColumns columns = LISTCOLUMNS(newCost, STOCKTYPE(), fc.yields, fc.barrels, longDesc, fc.supplier);
  const std::string title = documentTitle(shape);
  if (!INITPRINT(title)) return;
  if (!BEGINDOCUMENT(1, !shape.master(), title)) {
    ENDPRINT(false);
    return;
  }
  ListPrinter(shape, columns).print(lines);
  ENDPRINT(true);
  tb::COMMITALL();
}

void PRODLIST(ListFile file, const std::string& masterName) {
  QV_TRACE("PRODLIST");
  const bool house = file == ListFile::House;
  const std::string title = std::string(file == ListFile::DescriptionMaster ? "Description" : "Product") + " " +
                            (house ? "List" : "Master") + " Reports";
  const MenuItems items = {"Full Product List", "Category Product List",
                           house ? std::optional<std::string>("New Cost Prices (Full List)") : std::nullopt,
                           house ? std::optional<std::string>("New Cost Prices (Category)") : std::nullopt,
                           file != ListFile::DescriptionMaster ? std::optional<std::string>("Zero Cost Price Check")
                                                               : std::nullopt};
  // The items offered, in menu order: what each runs.
  std::vector<int> actions;
  // DISPMENU's answer is taken as a position among the items offered, not in `items`. A product
  // master has items 0, 1 and 4, so choice 3 finds actions[2] = 4, the zero cost check; a house
  // reaches the same check with choice 5.
  for (int n = 0; n < static_cast<int>(items.size()); ++n)
    if (items[static_cast<std::size_t>(n)]) actions.push_back(n);
  int choice = 1;
  for (;;) {
    HEADING(title);
    // The last choice is passed back in, so the menu comes up again from it; an answer outside the
    // offered items ends the loop.
    choice = DISPMENU(choice, items);
    if (choice < 1 || choice > static_cast<int>(actions.size())) break;
    switch (actions[static_cast<std::size_t>(choice - 1)]) {
      case 0: PRIPRODU(false, true, file, masterName); break;
      case 1: PRIPRODU(false, false, file, masterName); break;
      case 2: PRIPRODU(true, true, file, masterName); break;
      case 3: PRIPRODU(true, false, file, masterName); break;
      default: PRODMASS(PRODUCTFIELDS(!house, file == ListFile::ProductMaster), false, false, true); break;
    }
  }
  SCRCLEAR(house ? 1 : 0);
}

}  // namespace qv
