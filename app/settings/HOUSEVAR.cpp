/*
 * Defines the one shared copy of the house globals, resets them in a single pass, and converts
 * between category numbers and two-digit codes. The initial values here and the assignments in
 * CLEARHOUSEVARS describe the same start-up state, so a variable added or changed in one place
 * must be matched in the other.
 */
#include "app/settings/HOUSEVAR.h"

namespace qv {

std::string HNAME;
std::string LOCTN;
Date ODATE;
Date CDATE;
double NNODAYS = 0;
double REFNO = 0;
std::string INITIALS;
double SALERATIO = 0;
double CALCBARREL = 0;
std::string CONSEXCLUDE;
std::string MASTER;
bool MASTERPROD = false;
std::string DMASTER;
bool MASTERDESC = false;

OneBased<std::string, kCategoryCount> AGROUPNAME;
OneBased<double, kCategoryCount> ATAX;
OneBased<double, kCategoryCount> ATAX2;
OneBased<double, kCategoryCount> DISPLDAYS;
OneBased<double, kCategoryCount> FRACTION;
OneBased<bool, kCategoryCount> CONTAINER;
OneBased<double, kCategoryCount> ATARGETGP;

OneBased<std::string, kBarListSize> ABAR;
double BARTOTAL = 0;

void CLEARHOUSEVARS() {
  HNAME.clear();
  LOCTN.clear();
  ODATE = Date();
  CDATE = Date();
  NNODAYS = 0;
  REFNO = 0;
  INITIALS.clear();
  SALERATIO = 0;
  CALCBARREL = 0;
  CONSEXCLUDE.clear();
  MASTER.clear();
  MASTERPROD = false;
  DMASTER.clear();
  MASTERDESC = false;
  AGROUPNAME.fill(std::string());
  ATAX.fill(0);
  ATAX2.fill(0);
  DISPLDAYS.fill(0);
  FRACTION.fill(0);
  CONTAINER.fill(false);
  ATARGETGP.fill(0);
  ABAR.fill(std::string());
  BARTOTAL = 0;
}

int CATEGORYNO(const std::string& group) {
  // Exactly two digits are required: "05" gives 5, while "5" and " 5" give 0.
  if (group.size() != 2 || group[0] < '0' || group[0] > '9' || group[1] < '0' || group[1] > '9')
    return 0;
  const int n = (group[0] - '0') * 10 + (group[1] - '0');
  // "00" comes out as 0 and "21" is past the limit, so 0 must be tested for before indexing a
  // OneBased array, which throws on it.
  return n <= kCategoryCount ? n : 0;
}

std::string CATEGORYCODE(int category) {
  return std::string{static_cast<char>('0' + category / 10 % 10), static_cast<char>('0' + category % 10)};
}

}  // namespace qv
