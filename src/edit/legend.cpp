/*
 * Builds a legend on a GenoMap: framed sections of label objects (sample people, sample couples,
 * emotional links and captions) that explain symbols, couple relations, emotional links and
 * medical presets. MapFacts reads the map's people, relations and links once, and Tally keeps
 * counts in first-seen order. LegendBuilder then lays the sections down from a starting point, and
 * each section returns the y below itself for the next. The legend kind decides which sections
 * appear and whether they list every known name or only what the map uses, with counts from
 * MapFacts. The IDs of created people and couples are returned in creation order.
 */
#include "edit/legend.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <unordered_set>
#include <utility>

#include "edit/create.h"
#include "edit/presets.h"
#include "model/medical_presets.h"
#include "model/vocabulary.h"
#include "render/markup.h"

namespace rw {

namespace {

constexpr std::string_view kMiddleDot = "\xC2\xB7";

// Texts counted in the order they were first met.
class Tally {
 public:
  // A linear search keeps entries in first-seen order, which texts() returns and the legend rows
  // follow.
  void add(std::string_view text) {
    for (auto& [seen, count] : counts_)
      if (seen == text) {
        ++count;
        return;
      }
    counts_.emplace_back(std::string(text), 1);
  }
  int count(std::string_view text) const {
    for (const auto& [seen, count] : counts_)
      if (seen == text) return count;
    return 0;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& entry : counts_) out.push_back(entry.first);
    return out;
  }

 private:
  std::vector<std::pair<std::string, int>> counts_;
};

// What the legend reads of the GenoMap: its people (no label people, no hyperlinks), their couple
// relations and emotional links.
struct MapFacts {
  std::vector<const XmlElement*> people;
  // Views the people's ID attributes, so it is valid only while those elements stay unchanged.
  std::unordered_set<std::string_view> ids;
  Tally relations;  // couples on the map that are not label objects, by Relation
  Tally links;      // emotional relationships from a person on the map, by link ("Plain" when unset)

  MapFacts(const GenogramDocument& doc, std::string_view map) {
    // Runs while the builder is constructed, before any sample is added, so the legend's own
    // objects are never counted.
    const OnMap onMap(doc, std::string(map));
    for (const XmlElement* person : doc.people())
      if (onMap(person)) {
        people.push_back(person);
        ids.insert(person->attr("ID"));
      }
    for (const XmlElement* family : doc.familiesNotLabels())
      if (onMap(family)) relations.add(pathText(family, "Relation"));
    for (const XmlElement* relationship : doc.emotional())
      if (ids.count(relationship->attr("Entity1"))) {
        const std::string_view link = relationship->attr("EmotionalLink");
        links.add(link.empty() ? "Plain" : link);
      }
  }

  bool anyChildLinkOfKind(const GenogramDocument& doc, std::string_view kind) const {
    // True when some pedigree link of the kind ends at a person on the map, whichever map its
    // family is on.
    for (const XmlElement* link : doc.links())
      if (link->attr("PedigreeLink") == kind && ids.count(link->attr("Individual"))) return true;
    return false;
  }
  bool anyDead() const {
    return std::any_of(people.begin(), people.end(), [](const XmlElement* person) {
      // A person counts as dead through an IsDead flag or through any Death element.
      return isFlag(pathText(person, "IsDead")) || firstChild(person, "Death");
    });
  }
  bool anyGender(const GenogramDocument& doc, std::string_view gender) const {
    return std::any_of(people.begin(), people.end(),
                       [&](const XmlElement* person) { return doc.gender(person) == gender; });
  }
  std::vector<const XmlElement*> wearing(const MedicalPreset& preset) const {
    // Map people wearing the preset, in the order they were read. presetsSection calls this for
    // selection and again for the count and the caption comment.
    std::vector<const XmlElement*> out;
    for (const XmlElement* person : people)
      if (wearsPreset(*person, preset)) out.push_back(person);
    return out;
  }
};

// "The count " before a caption when the map has any, else nothing.
std::string countPrefix(int count) { return count > 0 ? std::to_string(count) + " " : std::string(); }

// A sample person of the symbols section: gender, caption, extra elements and the kind of its
// link to the sample couple.
struct Sample {
  std::string_view gender;
  std::string_view caption;
  std::vector<std::unique_ptr<XmlElement>> extras;
  // Samples link to the sample couple as Biological children unless they name another kind.
  std::string_view childKind = "Biological";
};

// Wraps one element as a sample's extras, since a braced initializer list cannot move unique_ptrs.
std::vector<std::unique_ptr<XmlElement>> extra(std::unique_ptr<XmlElement> element) {
  std::vector<std::unique_ptr<XmlElement>> out;
  out.push_back(std::move(element));
  return out;
}

// An element holding the text (nothing for the empty text) and then the children.
template <class... Children>
std::unique_ptr<XmlElement> textElement(std::string tag, const XmlAttrList& attrs, std::string_view text,
                                        Children&&... children) {
  auto element = makeElement(std::move(tag), attrs, std::forward<Children>(children)...);
  setText(*element, text);
  return element;
}

std::unique_ptr<XmlElement> deathCause(std::string_view cause) {
  // A Death element with a Cause, used for the pregnancy-outcome samples.
  return makeElement("Death", {}, makeElement("Cause", {}, std::string(cause)));
}

// Builds one legend: every object it adds lies on the map, and the ids of sample people and
// couples are kept in creation order.
class LegendBuilder {
 public:
  LegendBuilder(GenogramDocument& doc, std::string_view map, Notation notation)
      : doc_(doc), map_(map), notation_(notation), facts_(doc, map),
        mapAttribute_(!doc.genoMaps().empty() && map != doc.firstMapName()) {}

  std::vector<std::string> build(LegendKind kind, double x, double y,
                                 std::span<const std::string_view> emotionalLinkNames,
                                 std::span<const std::string_view> relationNames) {
    // Sections stack downward. Each takes the cursor and returns a lower y, so a skipped or empty
    // section leaves no gap.
    double cursor = y;
    if (kind == LegendKind::analyze || kind == LegendKind::common) cursor = symbolsSection(kind, x, cursor);
    if (kind == LegendKind::analyze || kind == LegendKind::family) cursor = relationsSection(kind, x, cursor, relationNames);
    if (kind == LegendKind::analyze || kind == LegendKind::emotional)
      cursor = emotionalSection(kind, x, cursor, emotionalLinkNames);
    if (kind == LegendKind::analyze || kind == LegendKind::illness || kind == LegendKind::conditions)
      presetsSection(kind, x, cursor);
    // Moving the IDs out empties the builder's list, so each builder serves one build.
    return std::move(ids_);
  }

 private:
  // ---- Sections; each gives the cursor below itself ----

  double symbolsSection(LegendKind kind, double x, double c) {
    const bool common = kind == LegendKind::common;
    std::vector<Sample> samples;
    // Male and Female always appear. The other samples appear for the common kind, or when the map
    // has such a person; for example, analyze on a map with one adopted child and nobody dead
    // shows Male, Female and Adopted Child.
    samples.push_back({"M", "Male", {}});
    samples.push_back({"F", "Female", {}});
    if (common || facts_.anyChildLinkOfKind(doc_, "Adopted")) samples.push_back({"F", "Adopted Child", {}, "Adopted"});
    if (common || facts_.anyChildLinkOfKind(doc_, "Foster")) samples.push_back({"M", "Foster Child", {}, "Foster"});
    if (common || facts_.anyDead()) samples.push_back({"M", "Death", extra(makeElement("IsDead", {}, "Y"))});
    // An empty gender stands for unknown, and such samples get no Gender element.
    if (common || facts_.anyGender(doc_, "")) samples.push_back({"", "Unknown", {}});
    if (common || facts_.anyGender(doc_, "N"))
      samples.push_back({"", "Nonbinary", extra(makeElement("GenderIdentity", {}, "NonBinary"))});
    if (common) {
      samples.push_back({"", "Pregnancy", extra(makeElement("Display", {}, makeElement("Flags", {{"Enable", "p"}})))});
      samples.push_back({"", "Miscarriage", extra(deathCause("Miscarriage"))});
      samples.push_back({"", "Termination", extra(deathCause("Abortion"))});
      samples.push_back({"M", "Stillbirth", extra(deathCause("Stillbirth"))});
      if (notation_ == Notation::nsgc)
        samples.push_back({"M", "Carrier (hatched half)",
                           extra(makeElement("Display", {}, makeElement("Medical", {{"Symbol", "Carrier"}})))});
    }
    // The width grows by 65 per sample above a 300 minimum: 4 samples give max(300, 300) = 300,
    // and 6 give 430.
    const double width = std::max(300.0, 40.0 + 65.0 * static_cast<double>(samples.size()));
    frame(x, c, width, 180, std::string("Genogram Symbols ") + std::string(kMiddleDot) + " " + std::string(symbolsTitle()));
    const double manX = x + width / 2 - 40, womanX = x + width / 2 + 40;
    const XmlElement& man = person(manX, c - 55, "M", "");
    const XmlElement& woman = person(womanX, c - 55, "F", "");
    XmlElement& family = couple({{&man, manX}, {&woman, womanX}}, c - 85, "Marriage");
    for (std::size_t k = 0; k < samples.size(); ++k) {
      Sample& sample = samples[k];
      // Sample k sits at x + 45 + 65k, so the samples fit within the width computed above.
      XmlElement& child = person(x + 45 + 65 * static_cast<double>(k), c - 120, sample.gender, sample.caption,
                                 std::move(sample.extras));
      newLink(doc_, family.attr("ID"), child.attr("ID"), sample.childKind);
    }
    // The section takes 180 of height and leaves 20 before the next.
    return c - 200;
  }

  double relationsSection(LegendKind kind, double x, double c, std::span<const std::string_view> relationNames) {
    std::vector<std::string> relations;
    // The family kind lists the empty relation first, then every known name. Other kinds list only
    // the relations the map uses, in first-seen order.
    if (kind == LegendKind::family) {
      relations.emplace_back();
      for (std::string_view name : relationNames) relations.emplace_back(name);
    } else {
      relations = facts_.relations.texts();
    }
    if (relations.empty()) return c;
    const double rows = static_cast<double>(relations.size());
    // Rows are 50 apart. With 3 relations the frame is 40 + 150 = 190 high, and the cursor drops
    // 60 + 150 = 210.
    frame(x, c, 300, 40 + 50 * rows, "Family Relationships");
    for (std::size_t k = 0; k < relations.size(); ++k) {
      const double r = c - 45 - 50 * static_cast<double>(k);
      const XmlElement& man = person(x + 30, r, "M", "");
      const XmlElement& woman = person(x + 90, r, "F", "");
      couple({{&man, x + 30}, {&woman, x + 90}}, r - 25, relations[k]);
      // Counts come from the map in every kind, so a listed relation the map lacks shows no
      // number.
      caption(x + 125, r, 165, countPrefix(facts_.relations.count(relations[k])) + relationLabel(relations[k]).label);
    }
    return c - 60 - 50 * rows;
  }

  double emotionalSection(LegendKind kind, double x, double c, std::span<const std::string_view> linkNames) {
    std::vector<std::string> links;
    // The emotional kind lists every given name; other kinds list only the links the map uses.
    if (kind == LegendKind::emotional)
      links.assign(linkNames.begin(), linkNames.end());
    else
      links = facts_.links.texts();
    if (links.empty()) return c;
    const double rows = static_cast<double>(links.size());
    frame(x, c, 300, 40 + 40 * rows,
          std::string("Emotional Relationships ") + std::string(kMiddleDot) + " " +
              (notation_ == Notation::genopro ? "GenoPro" : "MFI 2023 + named extensions"));
    for (std::size_t k = 0; k < links.size(); ++k) {
      // Rows are 40 apart. With 2 links the frame is 40 + 80 = 120 high, and the cursor drops 50 +
      // 80 = 130.
      const double r = c - 40 - 40 * static_cast<double>(k);
      XmlElement& first = person(x + 25, r, "M", "");
      XmlElement& second = person(x + 135, r, "M", "");
      newEmotionalRelationship(doc_, first.attr("ID"), second.attr("ID"), links[k]);
      std::string text = countPrefix(facts_.links.count(links[k])) + emotionalLabel(links[k]);
      // In notations other than genopro, a link that is not among the clinical styles gets a
      // marker after its caption.
      if (notation_ != Notation::genopro && !isClinicalLink(links[k])) text += " (GenoPro)";
      caption(x + 160, r, 135, text);
    }
    return c - 50 - 40 * rows;
  }

  void presetsSection(LegendKind kind, double x, double c) {
    std::vector<const MedicalPreset*> presets;
    for (const MedicalPreset& preset : kMedicalPresets) {
      // illness and conditions list every preset of their group; analyze lists only the presets
      // someone on the map wears.
      const bool listed = kind == LegendKind::illness      ? preset.group == PresetGroup::illness
                          : kind == LegendKind::conditions ? preset.group == PresetGroup::condition
                                                           : !facts_.wearing(preset).empty();
      if (listed) presets.push_back(&preset);
    }
    if (presets.empty()) return;
    // A stable sort by code keeps kMedicalPresets order among presets with equal codes.
    std::stable_sort(presets.begin(), presets.end(),
                     [](const MedicalPreset* a, const MedicalPreset* b) { return a->code < b->code; });
    const std::string_view title = kind == LegendKind::conditions ? "Medical Conditions"
                                   : kind == LegendKind::illness  ? "Addictions and Illnesses"
                                                                  : "";
    const double rows = static_cast<double>(presets.size());
    frame(x, c, 300, 25 + 35 * rows, title);
    // For analyze the title is empty and the first row starts 25 below the frame's y instead of
    // 40. This is the last section, so no cursor is returned.
    const double first = kind == LegendKind::analyze ? 25 : 40;
    for (std::size_t k = 0; k < presets.size(); ++k) {
      const MedicalPreset& preset = *presets[k];
      const double r = c - first - 35 * static_cast<double>(k);
      XmlElement& man = person(x + 30, r, "M", "");
      // The sample wears the preset, and the caption's comment names each wearer on the map with
      // its ID.
      wear(man, preset);
      const std::vector<const XmlElement*> wearers = facts_.wearing(preset);
      caption(x + 55, r, 240, countPrefix(static_cast<int>(wearers.size())) + std::string(preset.label),
              wearersComment(wearers));
    }
  }

  // ---- Pieces ----

  std::string_view symbolsTitle() const {
    // Cases without their own title, including mcgoldrick, break out to the default after the
    // switch.
    switch (notation_) {
      case Notation::nsgc: return "NSGC 2022 / corrected 2025";
      case Notation::genopro: return "GenoPro";
      case Notation::mcgoldrick: break;
    }
    return "McGoldrick / MFI 2023";
  }

  static bool isClinicalLink(std::string_view link) {
    const auto clinical = clinicalEmotionalStyles();
    return std::any_of(clinical.begin(), clinical.end(), [&](const EmotionalStyleRow& row) { return row.link == link; });
  }

  // "The following 2 Individuals share those colors:" and a line per person; empty for nobody.
  std::string wearersComment(const std::vector<const XmlElement*>& wearers) const {
    if (wearers.empty()) return {};
    // Chooses the singular wording for exactly one wearer; the list ends with a line feed after
    // each person.
    std::string text = "The following " + std::to_string(wearers.size()) +
                       (wearers.size() == 1 ? " Individual shares" : " Individuals share") + " those colors:\n";
    for (const XmlElement* wearer : wearers)
      text += doc_.displayName(wearer) + " (" + std::string(wearer->attr("ID")) + ")\n";
    return text;
  }

  // A point as "x,y", each number in its shortest form (a half where a width was odd).
  static std::string pointText(double x, double y) {
    std::string text;
    appendNumber(text, x);
    text.push_back(',');
    appendNumber(text, y);
    return text;
  }

  std::unique_ptr<XmlElement> position(std::string_view text, const XmlAttrList& attrs = {}) const {
    auto element = textElement("Position", attrs, text);
    // Every legend position passes through here, so all legend objects land on the chosen map.
    if (mapAttribute_) element->setAttr("GenoMap", map_);
    return element;
  }

  void frame(double x, double y, double width, double height, std::string_view title) {
    auto label = makeElement("Label");
    // Frames are written at z 40 with their width and height as attributes, and the title is
    // aligned to the top.
    label->append(position(pointText(x, y),
                           {{"z", "40"}, {"Size", "X"}, {"Width", formatNumber(width)}, {"Height", formatNumber(height)}}));
    label->append(textElement("Text", {{"Padding", "10"}}, title, makeElement("Alignment", {{"Vertical", "Top"}})));
    label->append(makeElement("Display", {},
                              makeElement("Color", {{"Text", "#000000"}, {"Fill", "#FFFFE0"}, {"Border", "#000000"}}),
                              makeElement("Border", {{"Width", "T"}})));
    doc_.coll("Labels").append(std::move(label));
  }

  // A caption centred on the row at y, its left edge at x.
  void caption(double x, double y, double width, std::string_view text, std::string_view comment = {}) {
    auto label = makeElement("Label");
    label->append(position(pointText(x, y + 10), {{"Width", formatNumber(width)}, {"Height", "20"}}));
    label->append(textElement("Text", {{"Padding", "0"}}, text, makeElement("Alignment", {{"Horizontal", "Left"}})));
    label->append(makeElement(
        "Display", {}, makeElement("Color", {{"Text", "#000000"}, {"Fill", "Transparent"}, {"Border", "Transparent"}})));
    // A Comment element is written only when there is text, which for presets means at least one
    // wearer.
    if (!comment.empty()) label->append(textElement("Comment", {}, comment));
    doc_.coll("Labels").append(std::move(label));
  }

  XmlElement& person(double x, double y, std::string_view gender, std::string_view captionText,
                     std::vector<std::unique_ptr<XmlElement>> extras = {}) {
    // Sample people are marked IsLabel with fresh IDs, so they stay apart from the real people
    // that MapFacts reads.
    auto sample = makeElement("Individual", {{"ID", doc_.newId("ind", "Individuals", "Individual")}, {"IsLabel", "Y"}});
    XmlElement& name = sample->append(textElement("Name", {}, captionText));
    name.append(textElement("Display", {{"Lines", "2"}}, captionText));
    // Name and its Display are written even for an empty caption; First only when there is text.
    if (!captionText.empty()) name.append(textElement("First", {}, captionText));
    sample->append(position(pointText(x, y)));
    XmlElement& display = sample->append(makeElement(
        "Display", {},
        makeElement("Colors", {},
                    makeElement("Label", {}, makeElement("Fill", {{"Top", "Transparent"}, {"Bottom", "Transparent"}})))));
    // No Gender element for an empty gender, as used by the unknown, nonbinary and several outcome
    // samples.
    if (!gender.empty()) sample->append(textElement("Gender", {}, gender));
    // Extras other than Display are appended whole. A Display extra is merged by moving its
    // children into the sample's existing Display, so the sample keeps one Display element.
    for (std::unique_ptr<XmlElement>& element : extras) {
      if (element->tag != "Display") {
        sample->append(std::move(element));
        continue;
      }
      for (std::unique_ptr<XmlElement>& child : element->takeKids([](const XmlElement&) { return true; }))
        display.append(std::move(child));
    }
    XmlElement& added = doc_.coll("Individuals").append(std::move(sample));
    // The IDs are recorded in creation order for the caller.
    ids_.emplace_back(added.attr("ID"));
    return added;
  }

  // A parent of a sample couple and the x it was placed at (the document reads positions back as
  // whole numbers, and a frame of odd width puts the parents on halves).
  struct Parent {
    const XmlElement* person;
    double x;
  };

  XmlElement& couple(std::initializer_list<Parent> parents, double y, std::string_view relation) {
    // The couple line spans from the leftmost to the rightmost parent and is centred between them:
    // parents at 30 and 90 give centre 60. At least one parent is required, since the first one
    // seeds the span.
    double left = parents.begin()->x, right = left;
    for (const Parent& parent : parents) {
      left = std::min(left, parent.x);
      right = std::max(right, parent.x);
    }
    auto family = makeElement("Family", {{"ID", doc_.newId("fam", "Families", "Family")}, {"IsLabel", "Y"}});
    auto geometry = position(pointText((left + right) / 2, y));
    geometry->append(makeElement("Top", {}, makeElement("Left", {}, pointText(left, y)),
                                 makeElement("Right", {}, pointText(right, y))));
    family->append(std::move(geometry));
    family->append(textElement("Relation", {}, relation));
    XmlElement& added = doc_.coll("Families").append(std::move(family));
    ids_.emplace_back(added.attr("ID"));
    // The parent links are added after the family is appended, so they can name its ID.
    for (const Parent& parent : parents) newLink(doc_, added.attr("ID"), parent.person->attr("ID"), "Parent");
    return added;
  }

  // Dresses a sample person in the preset: the outline colour or the fill, and the bars.
  static void wear(XmlElement& person, const MedicalPreset& preset) {
    XmlElement& colors = ensurePath(person, "Display/Colors");
    // An outline preset only sets the symbol colour and stops there. A fill preset sets the Gender
    // fill and, when it has flags, enables them on Display.
    if (preset.hasOutline()) {
      colors.append(makeElement("Gender", {{"Symbol", std::string(preset.symbol)}}));
      return;
    }
    colors.append(makeElement("Gender", {}, presetFill(preset)));
    if (!preset.flags.empty())
      ensurePath(person, "Display").append(makeElement("Flags", {{"Enable", std::string(preset.flags)}}));
  }

  GenogramDocument& doc_;
  std::string map_;
  Notation notation_;
  MapFacts facts_;
  bool mapAttribute_;
  std::vector<std::string> ids_;
};

}  // namespace

std::optional<LegendKind> legendKind(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, LegendKind>, 6> kKinds{{
      {"analyze", LegendKind::analyze},
      {"common", LegendKind::common},
      {"family", LegendKind::family},
      {"emotional", LegendKind::emotional},
      {"illness", LegendKind::illness},
      {"conditions", LegendKind::conditions},
  }};
  // A linear lookup over the six names; any other name gives nothing.
  for (const auto& [key, kind] : kKinds)
    if (key == name) return kind;
  return std::nullopt;
}

std::vector<std::string> makeLegend(GenogramDocument& doc, LegendKind kind, double x, double y, std::string_view map,
                                    std::span<const std::string_view> emotionalLinkNames,
                                    std::span<const std::string_view> relationNames, Notation notation) {
  // A fresh builder per call, so the map facts are read from the document as it is when the legend
  // is made.
  return LegendBuilder(doc, map, notation).build(kind, x, y, emotionalLinkNames, relationNames);
}

}  // namespace rw
