/*
 * Builds a single self-contained HTML page for a genogram document. `htmlReport` creates a
 * `ReportWriter`, which indexes the document once through `DocumentIndex` and then writes in a
 * fixed order: the head with its security policy and style sheet, a counts line, one picture
 * section per GenoMap, and then the people, families and relationships tables. All output goes
 * through `HtmlWriter` into one string reserved up front. Table headings and labels pass through
 * `reportPhrase`, so the user's wording overrides the defaults. Cells that point at people use
 * `link`, which resolves a record to its real record and caches display names in `names_`.
 */
#include "render/html_report.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/document_index.h"
#include "model/vocabulary.h"
#include "platform/services.h"
#include "render/export_picture.h"
#include "render/html_writer.h"
#include "render/notation.h"

namespace rw {

namespace {

// The defaults, keyed by phrase; `reportPhrase` searches these in order and `reportPhrases`
// exposes them.
constexpr std::array<ReportPhrase, 16> kPhrases{{
    {"Individuals", "Individuals"},
    {"Families", "Families"},
    {"Relationships", "Relationships"},
    {"Name", "Name"},
    {"Gender", "Gender"},
    {"Birth", "Birth"},
    {"Death", "Death"},
    {"Occupation", "Occupation"},
    {"Parents", "Parents"},
    {"Partners", "Partners"},
    {"Children", "Children"},
    {"Notes", "Notes"},
    {"Relation", "Relation"},
    {"From", "From"},
    {"To", "To"},
    {"Confidential", "Confidential: contains personal health information."},
}};

// This is written as a meta tag near the top of the head.
constexpr std::string_view kContentSecurityPolicy = "default-src 'none'; img-src data:; style-src 'unsafe-inline'";

// The style sheet, one rule group per line.
constexpr std::array<std::string_view, 6> kStyleSheet{{
    "body{font:14px/1.45 system-ui,-apple-system,\"Segoe UI\",Arial,sans-serif;color:#17171c;margin:0 auto;"
    "max-width:1200px;padding:24px 16px}",
    "h1{margin:0 0 4px}h2{margin:28px 0 10px;font-size:18px}.meta{color:#666;margin:0 0 20px}",
    ".map svg{width:100%;height:auto;border:1px solid #ddd;border-radius:8px}",
    "table{border-collapse:collapse;width:100%;font-size:13px}th,td{text-align:left;vertical-align:top;"
    "padding:6px 8px;border-bottom:1px solid #e5e5ea}",
    "th{background:#f4f5f8;position:sticky;top:0}a{color:#1d4ed8}.wrap{overflow-x:auto}",
    "@media print{.map{page-break-after:always}th{position:static}}",
}};

constexpr std::string_view kUnnamed = "(unnamed)";
// Written in the partners cell of a family with no partners.
constexpr std::string_view kEmDash = "\xE2\x80\x94";

// Birth or death: the non-empty texts of Date and Place joined by ", ".
std::string eventText(const XmlElement* person, std::string_view event) {
  const XmlElement* element = firstChild(person, event);
  // With no such event element, both texts come out empty and so does the result.
  std::string text = pathText(element, "Date");
  const std::string place = pathText(element, "Place");
  // The separator goes in only when both parts exist: "1900" and "Oslo" give "1900, Oslo", and
  // "Oslo" alone gives "Oslo".
  if (!text.empty() && !place.empty()) text += ", ";
  return text + place;
}

std::string_view genderWord(std::string_view gender) {
  if (gender == "M") return "Male";
  if (gender == "F") return "Female";
  if (gender == "P") return "Pet";
  // Every other code, the empty one included, is written as unknown.
  return "Unknown";
}

// One run of the report over a document: the identifiers and pedigree links indexed once, so that
// the cost grows with the document's size.
class ReportWriter {
 public:
  // Building `index_` here indexes the document once for the whole run; `out` is held by reference
  // and written in place.
  ReportWriter(const GenogramDocument& doc, const RenderOptions& options, const UserPhrases& phrases, std::string& out)
      : doc_(doc), options_(options), phrases_(phrases), index_(doc), html_(out) {}

  void write(std::string_view title, std::string_view timeStamp) {
    const std::vector<XmlElement*> people = doc_.people();
    const std::vector<XmlElement*> families = doc_.familiesNotLabels();
    const std::vector<MapPicture> pictures = mapPictures();
    // One allocation for the whole page: the pictures and a generous share per row (a large page
    // grown step by step spends much of its time copying and faulting in fresh memory).
    std::size_t expected = 8192 + 512 * people.size() + 256 * families.size();
    for (const MapPicture& picture : pictures) expected += picture.svg.size() + picture.name.size() + 64;
    html_.out().reserve(html_.out().size() + expected);
    html_.doctype()
        .open("html", {{"lang", "en"}})
        .open("head")
        .open("meta", {{"charset", "utf-8"}})
        .open("meta", {{"name", "viewport"}, {"content", "width=device-width,initial-scale=1"}})
        .newLine();
    html_.open("meta", {{"http-equiv", "Content-Security-Policy"}, {"content", kContentSecurityPolicy}}).newLine();
    html_.element("title", title).open("style").newLine();
    for (std::string_view rules : kStyleSheet) html_.markup(rules).newLine();
    html_.close("style").close("head").open("body").newLine();
    html_.element("h1", title)
        .open("p", {{"class", "meta"}})
        .text(std::to_string(people.size()))
        .text(" people \xC2\xB7 ")
        .text(std::to_string(families.size()))
        .text(" families \xC2\xB7 generated ")
        .text(timeStamp)
        .text(" by Rootweaver. ")
        .text(phrase("Confidential"))
        .close("p")
        .newLine();
    mapSections(pictures);
    html_.newLine();
    // Each entry of this list is a phrase key, translated by `table`, and the cells `personRow`
    // writes follow the same order.
    table("Individuals", {"Name", "Gender", "Birth", "Death", "Occupation", "Parents", "Partners", "Children", "Notes"},
          [&] {
            for (const XmlElement* person : people) personRow(*person);
          });
    html_.newLine();
    table("Families", {"Partners", "Relation", "Children"}, [&] {
      for (const XmlElement* family : families) familyRow(*family);
    });
    html_.newLine();
    relationshipTable();
    html_.newLine();
    html_.close("body").close("html");
  }

 private:
  // The user's wording when it is given and not empty, else the default.
  std::string phrase(std::string_view key) const { return reportPhrase(key, phrases_); }

  // ---- Maps ----

  struct MapPicture {
    std::string name;
    std::string svg;
  };

  // The picture of every GenoMap on which an individual lies (label people included), in order;
  // the active GenoMap when the document lists none.
  std::vector<MapPicture> mapPictures() const {
    std::vector<std::string> maps;
    for (const XmlElement* genoMap : doc_.genoMaps()) maps.emplace_back(genoMap->attr("Name"));
    // The active map stands in so that a document with no GenoMap list still gets one picture.
    if (maps.empty()) maps.push_back(doc_.activeMap());
    const std::vector<XmlElement*> individuals = doc_.individuals();
    std::vector<MapPicture> pictures;
    for (std::string& map : maps) {
      const OnMap onMap(doc_, map);
      // A map that holds no individual gets no section and is never drawn.
      if (std::none_of(individuals.begin(), individuals.end(), onMap)) continue;
      std::string svg = exportPicture(doc_, map, options_).svg;
      // The map name is moved into the picture, since `maps` is not used again.
      pictures.push_back({std::move(map), std::move(svg)});
    }
    return pictures;
  }

  void mapSections(const std::vector<MapPicture>& pictures) {
    for (const MapPicture& picture : pictures) {
      html_.open("section", {{"class", "map"}}).element("h2", picture.name);
      // The picture goes in as markup, with its fixed size removed so that the page stylesheet's
      // width and height rules scale it.
      appendWithoutPictureSize(html_.out(), picture.svg);
      html_.close("section");
    }
  }

  // ---- Tables ----

  template <class Rows>
  void table(std::string_view heading, std::initializer_list<std::string_view> headers, Rows rows) {
    // Both the heading and each header are phrase keys, so the user's wording applies to them.
    html_.element("h2", phrase(heading)).open("div", {{"class", "wrap"}}).open("table").open("thead").open("tr");
    for (std::string_view header : headers) html_.element("th", phrase(header));
    html_.close("tr").close("thead").open("tbody");
    // The rows are written by the caller's function between the body's opening and closing tags.
    rows();
    html_.close("tbody").close("table").close("div");
  }

  void personRow(const XmlElement& person) {
    const std::string_view id = person.attr("ID");
    std::vector<std::string> parents, partners, children;
    for (const XmlElement* link : index_.individualLinks(id)) {
      const std::string_view family = link->attr("Family");
      // A link that is not a parent link adds the family's parents to this person's parents; a
      // parent link adds the other parents as partners and the family's children as children.
      if (!isParentLink(link->attr("PedigreeLink"))) {
        // The names are moved out of the vector that `parentsOf` returned; the same person can
        // appear once for each family that lists them.
        for (std::string& parent : index_.parentsOf(family)) parents.push_back(std::move(parent));
        continue;
      }
      for (std::string& partner : index_.parentsOf(family))
        if (partner != id) partners.push_back(std::move(partner));
      for (std::string& child : index_.childrenOf(family)) children.push_back(std::move(child));
    }
    std::string death = eventText(&person, "Death");
    // An empty death event with the IsDead flag set still shows that the person died.
    if (death.empty() && isFlag(pathText(&person, "IsDead"))) death = "Deceased";
    // The row's id is the person's ID, the target of the "#ID" links that `link` writes.
    html_.open("tr", {{"id", id}});
    html_.element("td", nameOf(person));
    html_.element("td", genderWord(doc_.gender(&person, &index_.ids())));
    html_.element("td", eventText(&person, "Birth"));
    html_.element("td", death);
    html_.element("td", pathText(&person, "Occupation"));
    linkCell(parents, ", ");
    linkCell(partners, ", ");
    linkCell(children, ", ");
    html_.open("td").lines(pathText(&person, "Comment")).close("td");
    html_.close("tr");
  }

  void familyRow(const XmlElement& family) {
    const std::string_view id = family.attr("ID");
    const std::vector<std::string> partners = index_.parentsOf(id);
    html_.open("tr");
    if (partners.empty())
      html_.element("td", kEmDash);
    else
      linkCell(partners, " & ");
    const std::string relation = pathText(&family, "Relation");
    // A family with no Relation text is shown as a marriage.
    html_.element("td", splitCamelCase(relation.empty() ? "Marriage" : relation, true));
    linkCell(index_.childrenOf(id), ", ");
    html_.close("tr");
  }

  // Emotional, then social relationships, without those that start at a label person; no table
  // when there are none.
  void relationshipTable() {
    struct Row {
      std::string_view from, to;
      std::string kind;
    };
    std::vector<Row> rows;
    auto add = [&](const XmlElement* relationship, std::string kind) {
      const XmlElement* from = index_.byId(relationship->attr("Entity1"));
      // Only an Individual carrying the IsLabel flag is left out; an unknown Entity1 is still
      // listed.
      if (from && from->tag == "Individual" && isFlag(from->attr("IsLabel"))) return;
      // The views point into the relationship's attributes, which stay in the document while the
      // rows are written.
      rows.push_back({relationship->attr("Entity1"), relationship->attr("Entity2"), std::move(kind)});
    };
    for (const XmlElement* relationship : doc_.emotional())
      add(relationship, splitCamelCase(relationship->attr("EmotionalLink"), true));
    for (const XmlElement* relationship : doc_.socialRel()) {
      const std::string_view connection = relationship->attr("Connection");
      add(relationship, splitCamelCase(connection.empty() ? "Other" : connection, true));
    }
    // Returning here leaves out even the heading.
    if (rows.empty()) return;
    table("Relationships", {"From", "Relationships", "To"}, [&] {
      for (const Row& row : rows) {
        html_.open("tr").open("td");
        link(row.from);
        html_.close("td").element("td", row.kind).open("td");
        link(row.to);
        html_.close("td").close("tr");
      }
    });
  }

  // ---- Links between people ----

  void linkCell(const std::vector<std::string>& ids, std::string_view separator) {
    html_.open("td");
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // The separator goes between links only, never before the first or after the last.
      if (i > 0) html_.text(separator);
      link(ids[i]);
    }
    html_.close("td");
  }

  // A link to the row of the object's real record, named by its display name; the identifier as
  // plain text when no object has it.
  void link(std::string_view id) {
    const XmlElement* object = index_.byId(id);
    if (!object) {
      html_.text(id);
      return;
    }
    // The link goes to the real record's row and carries the real record's name, even when the ID
    // belongs to some other object.
    const XmlElement* real = doc_.real(object, &index_.ids());
    const std::string target = "#" + std::string(real->attr("ID"));
    html_.element("a", nameOf(*real), {{"href", target}});
  }

  // The display name of a real record, "(unnamed)" when it is empty; each person's name is made
  // once, however many rows link to it.
  const std::string& nameOf(const XmlElement& real) {
    // `try_emplace` adds an empty name only on the first call for a record, so the display name is
    // made once; the map's entries keep their place when it grows, so the returned reference stays
    // valid.
    auto [entry, added] = names_.try_emplace(&real);
    if (added) {
      entry->second = doc_.displayName(&real, &index_.ids());
      if (entry->second.empty()) entry->second = kUnnamed;
    }
    return entry->second;
  }

  const GenogramDocument& doc_;
  const RenderOptions& options_;
  const UserPhrases& phrases_;
  DocumentIndex index_;
  HtmlWriter html_;
  // Cached display names, keyed by real record.
  std::unordered_map<const XmlElement*, std::string> names_;
};

}  // namespace

std::span<const ReportPhrase> reportPhrases() { return kPhrases; }

std::string reportPhrase(std::string_view key, const UserPhrases& userPhrases) {
  // An entry with empty text counts as absent, so clearing a phrase brings back the default.
  if (auto user = userPhrases.find(std::string(key)); user != userPhrases.end() && !user->second.empty())
    return user->second;
  for (const ReportPhrase& phrase : kPhrases)
    if (phrase.key == key) return std::string(phrase.wording);
  // An unknown key is shown as it stands.
  return std::string(key);
}

void appendWithoutPictureSize(std::string& out, std::string_view svg) {
  // Only the opening tag is searched; with no '>', the whole text counts as the tag.
  const std::string_view tag = svg.substr(0, svg.find('>'));
  // The attributes to leave out, as [start, end) ranges of the opening tag, in order.
  std::array<std::pair<std::size_t, std::size_t>, 2> skipped{};
  std::size_t count = 0;
  // The leading blank makes the match a whole attribute name and also removes the blank.
  for (std::string_view attribute : {std::string_view(" width=\""), std::string_view(" height=\"")}) {
    const std::size_t at = tag.find(attribute);
    if (at == std::string_view::npos) continue;
    const std::size_t close = tag.find('"', at + attribute.size());
    if (close == std::string_view::npos) continue;
    skipped[count++] = {at, close + 1};
  }
  // Sorting the ranges by start lets the copy below run left to right; height can come first in
  // the tag.
  if (count == 2 && skipped[1].first < skipped[0].first) std::swap(skipped[0], skipped[1]);
  std::size_t from = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // For `<svg width="10" height="5" viewBox="0 0 10 5">`, this copies `<svg`, then the gap
    // between the ranges, then the rest, giving `<svg viewBox="0 0 10 5">`.
    out.append(svg.substr(from, skipped[i].first - from));
    from = skipped[i].second;
  }
  out.append(svg.substr(from));
}

std::string withoutPictureSize(std::string_view svg) {
  std::string out;
  appendWithoutPictureSize(out, svg);
  return out;
}

std::string htmlReport(const GenogramDocument& doc, std::string_view title, const RenderOptions& options,
                       const UserPhrases& userPhrases, std::string_view timeStamp) {
  std::string out;
  ReportWriter(doc, options, userPhrases, out).write(title, timeStamp);
  return out;
}

std::string htmlReport(const GenogramDocument& doc, std::string_view title, const RenderOptions& options,
                       const UserPhrases& userPhrases) {
  const auto& clock = platform::services().localTime;
  // With no clock service, the page carries an empty time stamp.
  return htmlReport(doc, title, options, userPhrases, clock ? clock->now() : std::string());
}

}  // namespace rw
