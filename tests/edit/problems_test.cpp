// The problem spotter: documents against the problem lines they give on a fixed day, and the day
// numbers its date checks count with.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "edit/day_numbers.h"
#include "edit/gedcom_import.h"
#include "edit/problems.h"

namespace rw {
namespace {

// ---- Building small documents ----

struct Person {
  // The element ID, which also supplies the shown name "<id>-name" that every expected message
  // below quotes.
  std::string id;
  std::string gender = {};
  std::string birth = {};
  std::string death = {};
  int y = 0;                 // parents at 0, above their family's line at -60
  std::string extra = {};    // more children of the Individual
  std::string attrs = {};    // more attributes of the Individual
};

std::string individual(const Person& p) {
  // attrs goes straight into the opening tag, so any value passed there must begin with a space,
  // as " IsLabel=\"Y\"" does.
  std::string s = "<Individual ID=\"" + p.id + "\"" + p.attrs + "><Name><First>" + p.id + "-name</First></Name>";
  if (!p.gender.empty()) s += "<Gender>" + p.gender + "</Gender>";
  if (!p.birth.empty()) s += "<Birth><Date>" + p.birth + "</Date></Birth>";
  if (!p.death.empty()) s += "<Death><Date>" + p.death + "</Date></Death>";
  // extra lands after the dates and before Position; IsDead, an empty Death element and other
  // children go in this way.
  return s + p.extra + "<Position>0," + std::to_string(p.y) + "</Position></Individual>";
}

// A family whose line is at y = -60: parents at 0 are above it, children at -110 below it.
std::string family(const std::string& id, int y = -60) {
  // The default -60 is the line that Person.y is measured against: 0 is above it and -110 below
  // it.
  return "<Family ID=\"" + id + "\"><Position>0," + std::to_string(y) + "</Position></Family>";
}

std::string link(const std::string& type, const std::string& family, const std::string& individual,
                 const std::string& twin = "") {
  // The Twin attribute is written only for a non-empty group, so an empty twin gives an ordinary
  // link.
  std::string s = "<PedigreeLink PedigreeLink=\"" + type + "\" Family=\"" + family + "\" Individual=\"" + individual + "\"";
  if (!twin.empty()) s += " Twin=\"" + twin + "\"";
  return s + "/>";
}

// Every document in this file is built from these pieces, either in order or through the helpers
// below.
struct Parts {
  std::vector<Person> people;
  std::vector<std::string> families = {};
  std::vector<std::string> links = {};
  std::string more = {};  // further collections
};

// All three collections are always written, even when they are empty. Extra collections such as
// relationships or Twins follow the pedigree links.
std::string documentXml(const Parts& parts) {
  std::string s = "<GenoPro><Individuals>";
  for (const Person& p : parts.people) s += individual(p);
  s += "</Individuals><Families>";
  for (const std::string& f : parts.families) s += f;
  s += "</Families><PedigreeLinks>";
  for (const std::string& l : parts.links) s += l;
  return s + "</PedigreeLinks>" + parts.more + "</GenoPro>";
}

// A couple fam1 of mother ind1 and father ind2 with the given birth (and death) dates, both
// deceased (so that parents born long ago are not reported as too old to be alive).
Parts couple(const std::string& motherBirth, const std::string& fatherBirth, const std::string& motherDeath = "",
             const std::string& fatherDeath = "") {
  const std::string dead = "<IsDead>Y</IsDead>";
  // Positional Person fields: id, gender, birth, death, y, extra. The mother comes first and the
  // father second, and tests rely on that order when they change people[0] and people[1].
  return Parts{{{"ind1", "F", motherBirth, motherDeath, 0, dead}, {"ind2", "M", fatherBirth, fatherDeath, 0, dead}},
               {family("fam1")},
               {link("Parent", "fam1", "ind1"), link("Parent", "fam1", "ind2")}};
}

// Each child is moved below the line and linked to fam1 with the same type. To give children
// different types, call this again, as sameSexOne does.
Parts withChildren(Parts parts, const std::vector<Person>& children, const std::string& type = "Biological") {
  for (const Person& child : children) {
    Person c = child;
    c.y = -110;
    parts.people.push_back(c);
    parts.links.push_back(link(type, "fam1", c.id));
  }
  return parts;
}

// The problems as lines; every case also checks that the checks' count alone agrees.
std::vector<std::string> problemLines(const std::string& xml, int today) {
  // Each case checks the counting path against the listing path, so a check that one path skips
  // but the other reports makes every affected case fail.
  const GenogramDocument doc = GenogramDocument::parse(xml);
  std::vector<std::string> lines;
  for (const Problem& p : findProblems(doc, today)) lines.push_back(problemLine(p));
  EXPECT_EQ(countProblems(doc, today), lines.size()) << "counted without the messages";
  return lines;
}

// value() throws on a string parseIsoDay rejects, so a badly written test date fails loudly
// instead of turning into a number.
int day(const char* iso) { return parseIsoDay(iso).value(); }

// The calendar date of a day number, as "YYYY-MM-DD" (for dates a given number of days apart).
std::string isoOfDay(int days) {
  // The shift makes 0000-03-01 day zero, matching daysFromCivil(0, 3, 1) == -719468 in the tests
  // below. It puts each leap day at the end of a March-based year.
  int z = days + 719468;
  // 146097 is the number of days in 400 Gregorian years. Subtracting 146096 first makes the
  // division round down for negative z, so days before 0000-03-01 fall in era -1.
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int dayOfEra = z - era * 146097;
  // Removes the leap days within the era before dividing by 365. Trace for day 0: z = 719468, era
  // 4, dayOfEra 135080, yearOfEra (135080 - 92 + 3 - 0) / 365 = 369.
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  // For day 0 this is 135080 - (134685 + 92 - 3) = 306 days into the March-based year.
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months count from March, so 0 is March and 11 is February. For day 0, (5 * 306 + 2) / 153
  // gives 10, which is January.
  const int shiftedMonth = (5 * dayOfYear + 2) / 153;
  // For day 0 this is 306 - 1532 / 5 + 1 = 1.
  const int dayOfMonth = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  const int month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  // January and February belong to the next civil year because the shifted year starts in March.
  // Day 0 gives 369 + 1600 + 1 = 1970, and so 1970-01-01.
  const int year = yearOfEra + era * 400 + (month <= 2);
  // 48 bytes hold three formatted ints of any value, so snprintf never truncates the result.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, dayOfMonth);
  return buf;
}

// Builds ISO dates an exact number of days apart, so boundary cases such as 3287 or 301 days do
// not depend on hand-counted calendars.
std::string daysAfter(const char* iso, int days) { return isoOfDay(day(iso) + days); }

// A fixed day keeps every age in the expected messages stable. For example, a person born "1900"
// is counted from 1900-07-01, which is 46187 days, or 126 years.
const int kToday = day("2026-12-14");

// ---- The table ----

struct Case {
  const char* what;
  std::string xml;
  std::vector<std::string> expected;
  // The age checks measure against this day. Only one case overrides it.
  int today = kToday;
};

void expectCases(const std::vector<Case>& cases) {
  // The case's text names the failure. A mismatch shows the whole list of lines, in the order
  // findProblems returns them.
  for (const Case& c : cases) EXPECT_EQ(problemLines(c.xml, c.today), c.expected) << c.what;
}

// "1900" counts as 1900-07-01, which makes the person 126 on kToday but 125 on 2026-03-01. The
// alive-age limit sits between 43830 days (120 years with 30 leap days from 1906-12-14) and 43831.
// Marking someone dead with IsDead Y or an empty Death element silences the age check, while
// IsDead N does not.
TEST(FindProblems, DatesOfOnePerson) {
  // A document with a single person, who is not reported as unlinked because nobody else exists.
  auto one = [](Person p) { return documentXml(Parts{{p}}); };
  expectCases({
      {"a month without a year is not invalid", one({"ind1", "F", "Mar"}), {}},
      {"a word beginning with a month is not invalid", one({"ind1", "F", "Marching season"}), {}},
      {"unreadable birth and death dates",
       one({"ind1", "F", "unknown", "some day"}),
       {"data\tind1\tThe date 'unknown' is invalid for the birth of ind1-name",
        "data\tind1\tThe date 'some day' is invalid for the death of ind1-name"}},
      {"a month inside a word does not save a date", one({"ind1", "F", "12Mar"}),
       {"data\tind1\tThe date '12Mar' is invalid for the birth of ind1-name"}},
      {"unvalidated keys still count as days: 1950-13-45 is 1951-02-14",
       one({"ind1", "F", "1950-13-45", "1951-02-14"}), {}},
      {"died before being born", one({"ind1", "M", "1950", "1949"}), {"data\tind1\tind1-name died before being born"}},
      {"died the day of the birth", one({"ind1", "M", "3 Mar 1950", "3 Mar 1950"}), {}},
      {"born 1900, alive on 14 Dec 2026", one({"ind1", "F", "1900"}),
       {"data\tind1\tind1-name is 126 years old and still alive"}},
      {"born 1900, alive on 1 Mar 2026", one({"ind1", "F", "1900"}),
       {"data\tind1\tind1-name is 125 years old and still alive"}, day("2026-03-01")},
      {"born 1900, IsDead", one({"ind1", "F", "1900", "", 0, "<IsDead>Y</IsDead>"}), {}},
      {"born 1900, an empty Death element", one({"ind1", "F", "1900", "", 0, "<Death/>"}), {}},
      {"IsDead other than Y is alive", one({"ind1", "F", "1900", "", 0, "<IsDead>N</IsDead>"}),
       {"data\tind1\tind1-name is 126 years old and still alive"}},
      {"exactly 43830 days old", one({"ind1", "F", "1906-12-14"}), {}},
      {"43831 days old", one({"ind1", "F", "1906-12-13"}), {"data\tind1\tind1-name is 120 years old and still alive"}},
  });
}

// The name in messages comes from First and Last when present, otherwise from the ID. Without an
// ID it is the object key "Individuals#<index in the collection>". Born 1 Jan 1800, ind7 is 226 on
// kToday.
TEST(FindProblems, NamesAndKeys) {
  expectCases({
      {"no name: the id",
       "<GenoPro><Individuals><Individual ID=\"ind7\"><Birth><Date>1 Jan 1800</Date></Birth></Individual>"
       "</Individuals></GenoPro>",
       {"data\tind7\tind7 is 226 years old and still alive"}},
      {"the display name",
       "<GenoPro><Individuals><Individual ID=\"ind7\"><Name><First>Anna</First><Last>Berg</Last></Name>"
       "<Birth><Date>unknown</Date></Birth></Individual></Individuals></GenoPro>",
       {"data\tind7\tThe date 'unknown' is invalid for the birth of Anna Berg"}},
      {"no ID: the object key",
       "<GenoPro><Individuals><Individual/><Individual><Birth><Date>x</Date></Birth></Individual>"
       "</Individuals></GenoPro>",
       {"data\tIndividuals#0\tIndividuals#0 is not linked to anyone in the family tree",
        "data\tIndividuals#1\tThe date 'x' is invalid for the birth of Individuals#1",
        "data\tIndividuals#1\tIndividuals#1 is not linked to anyone in the family tree"}},
  });
}

TEST(FindProblems, Links) {
  // Emotional and social relationships each link their individuals. entity1 is no individual, so
  // only ind3 gains a link from the social one.
  const std::string relationships =
      "<EmotionalRelationships><EmotionalRelationship Entity1=\"ind1\" Entity2=\"ind2\"/></EmotionalRelationships>"
      "<SocialRelationships><SocialRelationship Entity1=\"entity1\" Entity2=\"ind3\"/></SocialRelationships>";
  // ind1 to ind3 are linked by relationships. ind4 is a hyperlink copy of ind5, which links both.
  // ind6 is a label. That leaves only ind7 reported.
  expectCases({
      {"a single unlinked individual", documentXml(Parts{{{"ind1"}}}), {}},
      {"two unlinked individuals", documentXml(Parts{{{"ind1"}, {"ind2"}}}),
       {"data\tind1\tind1-name is not linked to anyone in the family tree",
        "data\tind2\tind2-name is not linked to anyone in the family tree"}},
      {"linked otherwise, hyperlink copies and label persons",
       documentXml(Parts{{{"ind1"},
                          {"ind2"},
                          {"ind3"},
                          {"ind4", "", "", "", 0, "", " IndividualInternalHyperlink=\"ind5\""},
                          {"ind5"},
                          {"ind6", "", "", "", 0, "", " IsLabel=\"Y\""},
                          {"ind7"}},
                         {},
                         {},
                         relationships}),
       {"data\tind7\tind7-name is not linked to anyone in the family tree"}},
      {"two biological families",
       documentXml(Parts{{{"ind1", "M", "", "", 0}, {"ind2", "F", "", "", 0}, {"ind3", "", "", "", -110}},
                         {family("fam1"), family("fam2")},
                         {link("Parent", "fam1", "ind1"), link("Parent", "fam2", "ind2"),
                          link("Biological", "fam1", "ind3"), link("Biological", "fam2", "ind3")}}),
       {"data\tind3\tind3-name is linked to 2 biological families"}},
      {"a pet with a biological family",
       documentXml(withChildren(couple("", ""), {{"ind3", "P"}})),
       {"data\tind3\tA pet is always 'adopted' by a family (ind3-name)"}},
      {"an adopted pet", documentXml(withChildren(couple("", ""), {{"ind3", "P"}}, "Adopted")), {}},
  });
}

// Families here use the line at -60. Parents must sit above it (y > -60) and children below it (y
// < -60). A position exactly on the line is reported for neither.
TEST(FindProblems, FamilyStructure) {
  // A third Parent link, to a woman, makes three parents.
  Parts three = couple("", "");
  three.people.push_back({"ind3", "F"});
  three.links.push_back(link("Parent", "fam1", "ind3"));
  // The father becomes a woman, and a Parent link to ind9 is added, though nobody has that ID. The
  // missing person still raises the parent count to 3. The two women left still give "Same sex
  // parents".
  Parts missingParent = withChildren(couple("", ""), {{"ind3"}});
  missingParent.people[1].gender = "F";
  missingParent.links.push_back(link("Parent", "fam1", "ind9"));
  // No family has a Parent link. ind1 is Biological in both families, and ind2 is Foster in fam2,
  // so fam2 counts 2 children: foster children count here.
  Parts orphans{{{"ind1", "", "", "", -110}, {"ind2", "", "", "", -110}}, {family("fam1"), family("fam2")},
                {link("Biological", "fam1", "ind1"), link("Biological", "fam2", "ind1"), link("Foster", "fam2", "ind2")}};
  // Two women with two biological children.
  Parts sameSex = withChildren(couple("", ""), {{"ind3"}, {"ind4"}});
  sameSex.people[1].gender = "F";
  // Two men, ind1 changed to M, with one Biological and one Adopted child. Only the biological
  // child is counted in the message.
  Parts sameSexOne = withChildren(couple("", ""), {{"ind3"}});
  sameSexOne = withChildren(sameSexOne, {{"ind4"}}, "Adopted");
  sameSexOne.people[0].gender = "M";
  // Empty genders on both parents mean no same-sex finding.
  Parts unknownGenders = withChildren(couple("", ""), {{"ind3"}});
  unknownGenders.people[0].gender = unknownGenders.people[1].gender = "";
  Parts misplaced = withChildren(couple("", ""), {{"ind3"}, {"ind4"}});
  misplaced.people[1].y = -61;  // the father below the line
  misplaced.people[2].y = -59;  // the first child above it
  misplaced.people[3].y = -60;  // on it: neither
  // ind3 ends up with both a Biological and an Adopted link to fam1.
  Parts twice = withChildren(couple("", ""), {{"ind3"}});
  twice.links.push_back(link("Adopted", "fam1", "ind3"));
  expectCases({
      {"three parents", documentXml(three), {"data\tfam1\tThe family has 3 parents"}},
      {"a parent that does not exist counts among the parents, not among the existing two",
       documentXml(missingParent),
       {"data\tfam1\tThe family has 3 parents", "data\tfam1\tSame sex parents with 1 biological child"}},
      {"children without parents", documentXml(orphans),
       {"data\tind1\tind1-name is linked to 2 biological families",
        "data\tfam1\tThe family has one child however without parents",
        "data\tfam2\tThe family has 2 children however without parents"}},
      {"two mothers, two biological children", documentXml(sameSex),
       {"data\tfam1\tSame sex parents with 2 biological children"}},
      {"two fathers, one biological and one adopted child", documentXml(sameSexOne),
       {"data\tfam1\tSame sex parents with 1 biological child"}},
      {"two parents of unknown gender", documentXml(unknownGenders), {}},
      {"parents above and children below the line", documentXml(misplaced),
       {"display\tind2\tThe parent ind2-name should appear above the family line",
        "display\tind3\tThe child ind3-name should appear below the family line"}},
      {"two links of one child", documentXml(twice),
       {"data\tind3\tTwo pedigree links are connecting the same individual with the family"}},
  });
}

TEST(FindProblems, ChildAndParentDates) {
  // Shadows the file-level family() helper inside this test. Here it builds a whole couple with
  // one daughter ind3 of the given link type.
  auto family = [](const std::string& motherBirth, const std::string& fatherBirth, const std::string& childBirth,
                   const std::string& type = "Biological", const std::string& motherDeath = "",
                   const std::string& fatherDeath = "") {
    // Both parents are marked dead, so parents born long ago are not reported as too old to be
    // alive.
    return documentXml(
        withChildren(couple(motherBirth, fatherBirth, motherDeath, fatherDeath), {{"ind3", "F", childBirth}}, type));
  };
  // Boundaries: a mother at 3287 days is reported and at 3650 is not. A mother is reported past
  // 21900 days (60 * 365) and a father past 29200 (80 * 365). The father may have died up to 300
  // days before the birth, while the mother only on the day itself. Adoption exempts the child
  // from the mother's age and death checks, but not from being born before a parent.
  expectCases({
      {"born 3287 days after the mother", family("2000-01-01", "1990", daysAfter("2000-01-01", 3287)),
       {"data\tind3\tind3-name was born when the mother was 9 years old"}},
      {"adopted 3287 days after the mother", family("2000-01-01", "1990", daysAfter("2000-01-01", 3287), "Adopted"), {}},
      {"born 3650 days after the mother", family("2000-01-01", "1990", daysAfter("2000-01-01", 3650)), {}},
      {"born before both parents", family("1960", "1955", "1950"),
       {"data\tind3\tind3-name was born 10 years before her/his mother",
        "data\tind3\tind3-name was born 5 years before her/his father"}},
      {"adopted before the mother still", family("1960", "1900", "1950", "Adopted"),
       {"data\tind3\tind3-name was born 10 years before her/his mother"}},
      {"a mother of exactly 60 times 365 days", family("1900-01-01", "1930", daysAfter("1900-01-01", 21900)), {}},
      {"a mother one day older", family("1900-01-01", "1930", daysAfter("1900-01-01", 21901)),
       {"data\tind3\tind3-name was born when the mother was 59 years old"}},
      {"a father of exactly 80 times 365 days", family("1950", "1900-01-01", daysAfter("1900-01-01", 29200)), {}},
      {"a father one day older", family("1950", "1900-01-01", daysAfter("1900-01-01", 29201)),
       {"data\tind3\tind3-name was born when the father was 79 years old"}},
      {"200 days after the father's death", family("1950", "1950", "2000-01-01", "Biological", "", daysAfter("2000-01-01", -200)), {}},
      {"300 days after the father's death", family("1950", "1950", "2000-01-01", "Biological", "", daysAfter("2000-01-01", -300)), {}},
      {"301 days after the father's death", family("1950", "1950", "2000-01-01", "Biological", "", daysAfter("2000-01-01", -301)),
       {"data\tind3\tind3-name was born 301 days after her/his father died"}},
      {"the day the mother died", family("1950", "1950", "2000-01-01", "Biological", "2000-01-01"), {}},
      {"a day after the mother died", family("1950", "1950", "2000-01-01", "Biological", "1999-12-31"),
       {"data\tind3\tind3-name was born 1 days after her/his mother died"}},
      {"adopted after the mother died", family("1950", "1950", "2000-01-01", "Adopted", "1990"), {}},
      {"a child without a birth date", family("1960", "1955", ""), {}},
  });
}

// With no IsDead, ind3 is alive, and born "1800" she is 226 on kToday.
TEST(FindProblems, MotherAndFatherAreTheFirstWomanAndMan) {
  // Three parents: the first woman is the mother, the first man the father; the second woman's
  // dates do not count. 1 Jul 1800 to 1 Jul 1975 is 63917 days: "174 years".
  Parts parts = withChildren(couple("1950", "1950"), {{"ind4", "M", "1975"}});
  // ind3 is placed first among the people and her Parent link first among the links, so she is the
  // first woman whichever order the check reads.
  parts.people.insert(parts.people.begin(), {"ind3", "F", "1800", "", 0});
  parts.links.insert(parts.links.begin(), link("Parent", "fam1", "ind3"));
  EXPECT_EQ(problemLines(documentXml(parts), kToday),
            (std::vector<std::string>{"data\tind3\tind3-name is 226 years old and still alive",
                                      "data\tfam1\tThe family has 3 parents",
                                      "data\tind4\tind4-name was born when the mother was 174 years old"}));
}

// couple() contributes two Parent links, so children's links start at index 2. Children are
// compared in birth order, each with the one before: 12 Mar to 1 Jun 1980 is 81 days. The gap
// limit lies between 239 (reported) and 240. Dates given only as a year or month take no part.
TEST(FindProblems, Siblings) {
  auto siblings = [](const std::vector<Person>& children, const std::vector<std::string>& twins = {}) {
    Parts parts = withChildren(couple("1950", "1950"), children);
    for (std::size_t i = 0; i < twins.size(); ++i)
      if (!twins[i].empty()) parts.links[2 + i] = link("Biological", "fam1", children[i].id, twins[i]);
    return documentXml(parts);
  };
  expectCases({
      {"the same day, not twins", siblings({{"ind3", "F", "12 Mar 1980"}, {"ind4", "M", "12 Mar 1980"}}),
       {"data\tind4\tChildren having the same date of birth should be twins"}},
      {"the same day, twins", siblings({{"ind3", "F", "12 Mar 1980"}, {"ind4", "M", "12 Mar 1980"}}, {"twin1", "twin1"}), {}},
      {"the same day, different twin groups",
       siblings({{"ind3", "F", "12 Mar 1980"}, {"ind4", "M", "12 Mar 1980"}}, {"twin1", "twin2"}),
       {"data\tind4\tChildren having the same date of birth should be twins"}},
      {"81 days apart, sorted by birth", siblings({{"ind3", "F", "1 Jun 1980"}, {"ind4", "M", "12 Mar 1980"}}),
       {"data\tind3\tind3-name was born 81 days after an older sibling"}},
      {"239 days apart", siblings({{"ind3", "F", "1980-01-01"}, {"ind4", "M", daysAfter("1980-01-01", 239)}}),
       {"data\tind4\tind4-name was born 239 days after an older sibling"}},
      {"240 days apart", siblings({{"ind3", "F", "1980-01-01"}, {"ind4", "M", daysAfter("1980-01-01", 240)}}), {}},
      {"only the years", siblings({{"ind3", "F", "1980"}, {"ind4", "M", "1980"}}), {}},
      {"only the month", siblings({{"ind3", "F", "Mar 1980"}, {"ind4", "M", "Mar 1980"}}), {}},
      {"one exact, one not", siblings({{"ind3", "F", "1980"}, {"ind4", "M", "2 Jul 1980"}}), {}},
      {"each compared with the one before",
       siblings({{"ind3", "F", "1 Jan 1980"}, {"ind4", "M", "1 Jan 1980"}, {"ind5", "M", "1 Feb 1980"}}),
       {"data\tind4\tChildren having the same date of birth should be twins",
        "data\tind5\tind5-name was born 31 days after an older sibling"}},
  });
}

// All three children share twin group twin1. The third child's birth defaults to empty, and an
// empty date does not break the same-day check. "1980" and "Mar 1980" become different days
// (1980-07-01 and 1980-03-15), so they are reported. "12 Mar 1980" and "1980-03-12" are the same
// day.
TEST(FindProblems, Twins) {
  auto twins = [](const std::string& first, const std::string& second, const std::string& third = "") {
    std::vector<Person> children{{"ind3", "F", first}, {"ind4", "M", second}, {"ind5", "M", third}};
    Parts parts = withChildren(couple("1950", "1950"), children);
    for (int i = 0; i < 3; ++i) parts.links[2 + i] = link("Biological", "fam1", children[i].id, "twin1");
    // twin2 has no Family and no members, and the tests expect no finding for it.
    parts.more = "<Twins><Twin ID=\"twin1\" Family=\"fam1\"/><Twin ID=\"twin2\"/></Twins>";
    return documentXml(parts);
  };
  expectCases({
      {"the same date", twins("12 Mar 1980", "12 Mar 1980"), {}},
      {"different dates (twins are not reported as close siblings)", twins("12 Mar 1980", "14 Mar 1980"),
       {"data\ttwin1\tAll twins should have the same date of birth"}},
      {"the same day written differently", twins("12 Mar 1980", "1980-03-12"), {}},
      {"the same year written with and without a month", twins("1980", "Mar 1980"),
       {"data\ttwin1\tAll twins should have the same date of birth"}},
      {"an unreadable date is a date of its own", twins("12 Mar 1980", "12 Mar 1980", "soon"),
       {"data\tind5\tThe date 'soon' is invalid for the birth of ind5-name",
        "data\ttwin1\tAll twins should have the same date of birth"}},
  });
}

// Links without a type, links to missing families or individuals, and a Twin with no family
// produce no findings. Digit-only dates give mixed results: "0000-00-00" and "9999-99-99" are
// accepted, while "99999" and "0-0-0" are reported.
TEST(FindProblems, OddDocumentsGiveNoErrors) {
  expectCases({
      {"an empty root", "<GenoPro/>", {}},
      {"links to nothing",
       "<GenoPro><Families><Family ID=\"fam1\"/></Families><PedigreeLinks><PedigreeLink Family=\"fam9\" "
       "Individual=\"ind9\"/><PedigreeLink PedigreeLink=\"Parent\" Family=\"fam1\" Individual=\"ind8\"/>"
       "<PedigreeLink Family=\"fam1\"/></PedigreeLinks><Twins><Twin ID=\"twin1\"/></Twins></GenoPro>",
       {}},
      {"an individual whose ID an earlier object carries is read from itself",
       "<GenoPro><Families><Family ID=\"x1\"><Position>0,-60</Position></Family></Families><Individuals>"
       "<Individual ID=\"x1\"><Birth><Date>unknown</Date></Birth></Individual></Individuals></GenoPro>",
       {"data\tx1\tThe date 'unknown' is invalid for the birth of x1"}},
      {"dates made of digits only",
       documentXml(Parts{{{"ind1", "", "99999", "0000-00-00"}, {"ind2", "", "9999-99-99", "0-0-0"}}}),
       {"data\tind1\tThe date '99999' is invalid for the birth of ind1-name",
        "data\tind1\tind1-name is not linked to anyone in the family tree",
        "data\tind2\tThe date '0-0-0' is invalid for the death of ind2-name",
        "data\tind2\tind2-name is not linked to anyone in the family tree"}},
  });
}

// Each fixture goes through the GEDCOM reader and is checked with both paths on one day.
// RW_FIXTURES must name the fixtures directory at build time.
TEST(CountProblems, AgreesWithTheListOnRealDocuments) {
  const int today = day("2026-06-14");
  std::size_t found = 0;
  for (const char* name : {"IvarKingOfDublin.ged", "kennedy.ged", "EnglishTudorRoyalFamily.ged", "bach.ged",
                           "washington.ged", "Harry-Potter-Family-Tree.ged"}) {
    // Binary mode hands the reader the file's bytes unchanged.
    std::ifstream in(std::string(RW_FIXTURES) + "/gedcom/" + name, std::ios::binary);
    const GenogramDocument doc = readGedcom(std::string(std::istreambuf_iterator<char>(in), {}));
    const std::size_t listed = findProblems(doc, today).size();
    EXPECT_EQ(countProblems(doc, today), listed) << name;
    found += listed;
  }
  // Requiring more than 10 findings in total keeps the comparison from passing only because every
  // fixture is clean.
  EXPECT_GT(found, 10u) << "documents with findings, so that the count is put to the test";
  EXPECT_EQ(countProblems(GenogramDocument(), today), 0u) << "no document";
}

// Tabs separate the three fields, so tabs, CR and LF inside a field become spaces: "A\tB\r\nC"
// becomes "A B  C". ESC, DEL and 0x01 also become spaces, while the UTF-8 "é" survives.
TEST(ProblemLine, KeepsEachProblemOnOneLine) {
  EXPECT_EQ(problemLine({ProblemCategory::display, "ind1", "The child A\tB\r\nC should appear below the family line"}),
            "display\tind1\tThe child A B  C should appear below the family line");
  EXPECT_EQ(problemLine({ProblemCategory::data, "a\nb", "\x1b[2J\x7f\x01 café"}), "data\ta b\t [2J   café");
}

// Day numbers count from 1970-01-01 as day 0, with negative numbers before it.
TEST(DayNumbers, CountFromTheEpoch) {
  EXPECT_EQ(daysFromCivil(1970, 1, 1), 0);
  EXPECT_EQ(daysFromCivil(1969, 12, 31), -1);
  EXPECT_EQ(daysFromCivil(2000, 3, 1), 11017);
  EXPECT_EQ(daysFromCivil(2026, 12, 14) - daysFromCivil(1900, 7, 1), 46187);
  EXPECT_EQ(daysFromCivil(0, 3, 1), -719468);
  // Months and days beyond their ends carry over.
  EXPECT_EQ(daysFromCivil(1950, 13, 45), daysFromCivil(1951, 2, 14));
  // Month 99 is 8 years and 3 months past 1950, so March 1958. Day 99 is 98 days after its 1st.
  EXPECT_EQ(daysFromCivil(1950, 99, 99), daysFromCivil(1958, 3, 1) + 98);
  // A round trip through isoOfDay and the strict parser. -719162 is 0001-01-01, because 306 days
  // separate 0000-03-01 from it.
  for (int d : {-719162, -1, 0, 59, 11016, 20000, 2932896}) EXPECT_EQ(day(isoOfDay(d).c_str()), d) << d;
}

// A year alone stands for 1 July, and a month and year for the 15th, both inexact. A zero month
// gives 7 July, also inexact. A leading word such as "about" is ignored. Empty text, a word or a
// bare month yield no record.
TEST(DayNumbers, RecordsOfDateTexts) {
  struct Case {
    const char* text;
    std::optional<int> day;
    bool exact;
  } cases[] = {
      {"1900", daysFromCivil(1900, 7, 1), false},
      {"Mar 1950", daysFromCivil(1950, 3, 15), false},
      {"12 Mar 1950", daysFromCivil(1950, 3, 12), true},
      {"1950-3-7", daysFromCivil(1950, 3, 7), true},
      {"1950-0-7", daysFromCivil(1950, 7, 7), false},
      {"about 1880", daysFromCivil(1880, 7, 1), false},
      {"", std::nullopt, false},
      {"unknown", std::nullopt, false},
      {"Mar", std::nullopt, false},
  };
  for (const Case& c : cases) {
    const std::optional<DayRecord> record = dayRecordOf(c.text);
    // ASSERT stops the test here, so *c.day below is never read from an empty optional.
    ASSERT_EQ(record.has_value(), c.day.has_value()) << c.text;
    if (!record) continue;
    EXPECT_EQ(record->day, *c.day) << c.text;
    EXPECT_EQ(record->exact, c.exact) << c.text;
  }
}

// Unlike the lenient date records, this parser rejects impossible days: 29 Feb in 2026 and in
// 1900, a century year that is not a leap year. It also rejects month 13, zero months or days,
// single-digit fields, trailing text, missing dashes and empty input.
TEST(DayNumbers, StrictIsoDates) {
  EXPECT_EQ(parseIsoDay("2024-02-29"), daysFromCivil(2024, 2, 29));
  EXPECT_EQ(parseIsoDay("1970-01-01"), 0);
  for (const char* bad : {"2026-02-29", "2026-13-01", "2026-00-10", "2026-01-00", "2026-1-01", "2026-01-01x",
                          "20260101", "", "abcd-ef-gh", "1900-02-29"})
    EXPECT_FALSE(parseIsoDay(bad).has_value()) << bad;
}

}  // namespace
}  // namespace rw
