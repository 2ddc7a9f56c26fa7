/*
 * Grows a selection along kinship. selectRelated turns the keyed objects into person numbers from
 * Kinship and looks up the named operation in kOperations. It builds a base set from closures
 * under relation bits, optionally adds one step along further relations, and maps the people back
 * to keys along with the families whose parents are all among them. People keeps both membership
 * and insertion order, and Relatives walks a person's families as child and as parent for both
 * closures and steps. invertSelection lists the unselected individuals and families of a map.
 */
#include "edit/select_related.h"

#include <algorithm>
#include <array>
#include <span>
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
  // Up to two closures whose union forms the base; kNone in the first slot makes the base the
  // starting people themselves, and kNone slots add nothing.
  std::array<unsigned, 2> closures;
  bool keepBase;
  // Relations of one step taken from every base person; its result is added whether or not the
  // base is kept.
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

// A set of people by number, with the members in the order they were added.
class People {
 public:
  explicit People(std::size_t count) : in_(count, 0) {}
  bool add(int person) {
    // person must lie below the count given at construction; a repeat returns false and leaves the
    // order unchanged.
    if (in_[static_cast<std::size_t>(person)]) return false;
    in_[static_cast<std::size_t>(person)] = 1;
    members_.push_back(person);
    return true;
  }
  void addAll(const People& other) {
    for (int person : other.members_) add(person);
  }
  // Negative numbers count as absent rather than indexing the vector.
  bool contains(int person) const { return person >= 0 && in_[static_cast<std::size_t>(person)]; }
  const std::vector<int>& members() const { return members_; }

 private:
  std::vector<char> in_;
  std::vector<int> members_;
};

class Relatives {
 public:
  explicit Relatives(const Kinship& kin) : kin_(kin) {}

  // Calls add(other) for every individual related to the person by one of the relations.
  template <class Add>
  void forEachRelated(int person, unsigned relations, Add&& add) const {
    // Skips the person itself and numbers with no individual element, so a person is never counted
    // as its own mate or sibling.
    const auto others = [&](std::span<const int> people) {
      for (int other : people)
        if (other != person && kin_.individual(other)) add(other);
    };
    // One pass over the families the person is a child of serves both parents and siblings; the
    // families it is a parent of serve both children and mates, which are the other parents there.
    if (relations & (kParents | kSiblings)) {
      for (int family : kin_.familiesAsChild(person)) {
        if (relations & kParents) others(kin_.parents(family));
        if (relations & kSiblings) others(kin_.children(family));
      }
    }
    if (relations & (kChildren | kMates)) {
      for (int family : kin_.familiesAsParent(person)) {
        if (relations & kChildren) others(kin_.children(family));
        if (relations & kMates) others(kin_.parents(family));
      }
    }
  }

  // The people related to any of the given people by one step.
  People step(const People& people, unsigned relations) const {
    People out(kin_.personCount());
    for (int person : people.members()) forEachRelated(person, relations, [&](int other) { out.add(other); });
    return out;
  }

  // The people and everyone reached from them along the relations.
  People closure(const People& people, unsigned relations) const {
    People reached = people;
    // Scanned by index because the member list grows during the loop; add refuses repeats, so the
    // loop ends once no new person appears.
    for (std::size_t next = 0; next < reached.members().size(); ++next)
      forEachRelated(reached.members()[next], relations, [&](int other) { reached.add(other); });
    return reached;
  }

 private:
  const Kinship& kin_;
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
  // An unknown name returns the selection as it came, not an empty one.
  if (!op) return selection;
  const Kinship kin(doc);
  const Relatives relatives(kin);

  People start(kin.personCount());
  for (const FoundObject& found : findObjects(doc, selection)) {
    const XmlElement& e = *found.object;
    if (e.tag == "Individual") {
      const int person = kin.personOf(e.attr("ID"));
      // Counted only when the numbered individual is this very element.
      if (person >= 0 && kin.individual(person) == &e) start.add(person);
    } else if (e.tag == "Family") {
      // A selected family stands for those of its parents that are individuals.
      for (int parent : kin.parents(kin.familyOf(e.attr("ID"))))
        if (kin.individual(parent)) start.add(parent);
    }
  }

  People base(kin.personCount());
  // For example, `ancestors` has closures {kParents, kNone}, so base is the closure of start under
  // parents, start included; the step then adds mates and siblings of every base person.
  if (op->closures[0] == kNone) base = start;
  for (unsigned relations : op->closures)
    if (relations != kNone) base.addAll(relatives.closure(start, relations));
  // For the four single-step operations keepBase is false, so a starting person appears only if
  // the step reaches it from another one.
  People result = op->keepBase ? base : People(kin.personCount());
  if (op->then != kNone) result.addAll(relatives.step(base, op->then));

  // People and families are numbered in document order, those of elements first.
  std::vector<std::string> keys;
  // Stops at the first number without an individual element, since element-backed people are
  // numbered first.
  for (int person = 0; person < static_cast<int>(kin.personCount()) && kin.individual(person); ++person)
    if (result.contains(person)) keys.emplace_back(kin.personId(person));
  for (int family = 0; family < static_cast<int>(kin.familyCount()) && kin.family(family); ++family) {
    const std::span<const int> parents = kin.parents(family);
    // A family with no parents, or with any parent outside the result, is left out.
    if (!parents.empty() && std::all_of(parents.begin(), parents.end(), [&](int p) { return result.contains(p); }))
      keys.emplace_back(kin.familyId(family));
  }
  return keys;
}

std::vector<std::string> invertSelection(const GenogramDocument& doc, const std::vector<std::string>& selection,
                                         std::string_view map) {
  std::unordered_set<const XmlElement*> selected;
  // Compared by element address, so several keys that reach the same object count once.
  for (const FoundObject& found : findObjects(doc, selection)) selected.insert(found.object);
  const ObjectKeys keysOf(doc);
  std::vector<std::string> keys;
  for (const auto& objects : {doc.individuals(), doc.families()})
    for (const XmlElement* object : objects)
      if (doc.onMap(object, map) && !selected.count(object)) keys.push_back(keysOf.key(object));
  return keys;
}

}  // namespace rw
