// Quorvel: stock audits for pubs, bars, clubs, hotels and kitchens.
#include <cstdio>

int main() {
  std::puts("Quorvel - stock audit. The program is being built; nothing to run yet.");
  return 0;
}
