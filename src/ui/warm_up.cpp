/*
 * Writes a GEDCOM text for a family grown generation by generation from one couple, then runs it
 * through import, XML writing, XML reading and drawing, and gives the drawing's size. Each
 * person's number also picks the person's name and dates, so the same arguments always give the
 * same text.
 */
#include "ui/warm_up.h"

#include <string>
#include <vector>

#include "edit/gedcom_import.h"
#include "model/document.h"

namespace rw::ui {

std::string sampleGedcom(int generations, int children) {
  static const char* const given[] = {"Ada", "Brian", "Ciara", "Declan", "Eimear", "Fergus", "Grainne", "Hugh"};
  static const char* const surnames[] = {"Byrne", "Walsh", "Kelly", "Murphy", "Ryan", "Doyle"};
  std::string people, families;
  int personCount = 0, familyCount = 0;
  // The person's number n picks the name, the birth day and a year offset. For example, n = 9 in
  // generation 1 gives Brian /Murphy/, born 10 MAR 1877 (1850 + 25 + 9 % 7).
  auto addPerson = [&](char sex, int generation) {
    const int n = ++personCount;
    const int born = 1850 + 25 * generation + n % 7;
    people += "0 @I" + std::to_string(n) + "@ INDI\n";
    people += std::string("1 NAME ") + given[n % 8] + " /" + surnames[n % 6] + "/\n";
    people += std::string("1 SEX ") + sex + "\n";
    people += "1 BIRT\n2 DATE " + std::to_string(1 + n % 28) + " MAR " + std::to_string(born) + "\n2 PLAC Dublin, Ireland\n";
    // Only generations 0 and 1 get a death, 70 years after birth.
    if (generation < 2) people += "1 DEAT\n2 DATE " + std::to_string(born + 70) + "\n2 PLAC Cork, Ireland\n";
    people += "1 NOTE Generated person " + std::to_string(n) + " of the warm-up family.\n";
    return n;
  };
  // Couples of the current generation: (husband, wife).
  std::vector<std::pair<int, int>> couples{{addPerson('M', 0), addPerson('F', 0)}};
  // Each pass gives every current couple a family and `children` children. The loop also ends
  // early when no couple is left, as with children = 0.
  for (int generation = 1; generation < generations && !couples.empty(); ++generation) {
    std::vector<std::pair<int, int>> next;
    for (const auto& [husband, wife] : couples) {
      families += "0 @F" + std::to_string(++familyCount) + "@ FAM\n1 HUSB @I" + std::to_string(husband) +
                  "@\n1 WIFE @I" + std::to_string(wife) + "@\n1 MARR\n2 DATE 1900\n";
      for (int c = 0; c < children; ++c) {
        const bool son = c % 2 == 0;
        const int child = addPerson(son ? 'M' : 'F', generation);
        families += "1 CHIL @I" + std::to_string(child) + "@\n";
        // The last generation gets no spouses, so no couples come after it. With 4 generations and
        // 3 children there are 1, 3 and 9 families in generations 1 to 3.
        if (generation + 1 < generations) {
          const int spouse = addPerson(son ? 'F' : 'M', generation);
          // Couples are stored husband first, so a daughter becomes the wife and her added spouse
          // the husband.
          next.emplace_back(son ? child : spouse, son ? spouse : child);
        }
      }
    }
    couples = std::move(next);
  }
  return "0 HEAD\n1 CHAR UTF-8\n" + people + families + "0 TRLR\n";
}

std::size_t exerciseDocumentPaths(const RenderOptions& options) {
  // This sample holds 53 people (2 + 6 + 18 + 27) in 13 families.
  const GenogramDocument imported = readGedcom(sampleGedcom(4, 3));
  // Reads back the XML just written, so the reading path runs on what the writing path produced.
  const GenogramDocument reread = GenogramDocument::parse(imported.toXml());
  return SvgRenderer(reread, reread.activeMap(), {}, options).render().size();
}

}  // namespace rw::ui
