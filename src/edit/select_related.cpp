#include "edit/select_related.h"

#include <array>
#include <unordered_set>

#include "edit/kinship.h"

namespace rw {

namespace {

// The relations a step or a closure follows, as bits.
enum Relation : unsigned { kNone = 0, kParents = 1, kChildren = 2, kMates = 4, kSiblings = 8 };

// An operation: the union of closures of the people under each relation set (the people
// themselves when there is none), kept or not, together with one step along `then` from it.
struct RelatedOperation {
  std::string_view name;
  std::array<unsigned, 2> closures;
  bool keepBase;
  unsigned then;
};

constexpr std::array<RelatedOperation, 11> kOperations{{
    {"parents", {kNone, kNone}, false, kParents},
    {"children", {kNone, kNone}, false, kChildren},
    {"mates", {kNone, kNone}, false, kMates},
    {"siblings", {kNone, kNone}, false, kSiblings},
    {"generation", {kNone, kNone}, true, kParents | kMates | kChildren},
    {"entire", {kParents | kMates | kChildren | kSiblings, kNone}, true, kNone},
    {"directAncestors", {kParents, kNone}, true, kNone},
    {"directDescendants", {kChildren, kNone}, true, kNone},
    {"direct", {kParents, kChildren}, true, kNone},
    {"ancestors", {kParents, kNone}, true, kMates | kSiblings},
    {"descendants", {kChildren, kNone}, true, kMates},
}};

using People = std::unordered_set<std::string_view>;

class Relatives {
 public:
  explicit Relatives(const GenogramDocument& doc) : kin_(doc) {}

  const Kinship& kin() const { return kin_; }

  // Calls add(id) for every person related to the person by one of the relations.
  template <class Add>
  void forEachRelated(std::string_view person, unsigned relations, Add&& add) const {
    const auto others = [&](const Kinship::Ids& ids) {
      for (std::string_view id : ids)
        if (id != person) add(id);
    };
    if (relations & (kParents | kSiblings)) {
      for (std::string_view family : kin_.familiesAsChild(person)) {
        if (relations & kParents) others(kin_.parents(family));
        if (relations & kSiblings) others(kin_.children(family));
      }
    }
    if (relations & (kChildren | kMates)) {
      for (std::string_view family : kin_.familiesAsParent(person)) {
        if (relations & kChildren) others(kin_.children(family));
        if (relations & kMates) others(kin_.parents(family));
      }
    }
  }

  // The people related to any of the given people by one step.
  People step(const People& people, unsigned relations) const {
    People out;
    for (std::string_view person : people)
      forEachRelated(person, relations, [&](std::string_view id) {
        if (kin_.individual(id)) out.insert(id);
      });
    return out;
  }

  // The people and everyone reached from them along the relations.
  People closure(const People& people, unsigned relations) const {
    People reached = people;
    std::vector<std::string_view> pending(people.begin(), people.end());
    while (!pending.empty()) {
      const std::string_view person = pending.back();
      pending.pop_back();
      forEachRelated(person, relations, [&](std::string_view id) {
        if (kin_.individual(id) && reached.insert(id).second) pending.push_back(id);
      });
    }
    return reached;
  }

 private:
  Kinship kin_;
};

const RelatedOperation* operationNamed(std::string_view name) {
  for (const RelatedOperation& op : kOperations)
    if (op.name == name) return &op;
  return nullptr;
}

}  // namespace

std::vector<std::string> selectRelated(const GenogramDocument& doc, const std::vector<std::string>& selection,
                                       std::string_view operation) {
  const RelatedOperation* op = operationNamed(operation);
  if (!op) return selection;
  const Relatives relatives(doc);
  const Kinship& kin = relatives.kin();

  People start;
  for (const FoundObject& found : findObjects(doc, selection)) {
    const XmlElement& e = *found.object;
    if (e.tag == "Individual" && kin.individual(e.attr("ID")) == &e) start.insert(e.attr("ID"));
    if (e.tag == "Family")
      for (std::string_view parent : kin.parents(e.attr("ID")))
        if (kin.individual(parent)) start.insert(parent);
  }

  People base;
  if (op->closures[0] == kNone) base = start;
  for (unsigned relations : op->closures)
    if (relations != kNone) base.merge(relatives.closure(start, relations));
  People result = op->keepBase ? base : People{};
  if (op->then != kNone) result.merge(relatives.step(base, op->then));

  std::vector<std::string> keys;
  for (const XmlElement* person : doc.individuals())
    if (kin.individual(person->attr("ID")) == person && result.count(person->attr("ID"))) keys.emplace_back(person->attr("ID"));
  for (const XmlElement* family : doc.families()) {
    const Kinship::Ids& parents = kin.parents(family->attr("ID"));
    if (kin.family(family->attr("ID")) != family || parents.empty()) continue;
    bool all = true;
    for (std::string_view parent : parents) all = all && result.count(parent);
    if (all) keys.emplace_back(family->attr("ID"));
  }
  return keys;
}

std::vector<std::string> invertSelection(const GenogramDocument& doc, const std::vector<std::string>& selection,
                                         std::string_view map) {
  std::unordered_set<const XmlElement*> selected;
  for (const FoundObject& found : findObjects(doc, selection)) selected.insert(found.object);
  const ObjectKeys keysOf(doc);
  std::vector<std::string> keys;
  for (const auto& objects : {doc.individuals(), doc.families()})
    for (const XmlElement* object : objects)
      if (doc.onMap(object, map) && !selected.count(object)) keys.push_back(keysOf.key(object));
  return keys;
}

}  // namespace rw
