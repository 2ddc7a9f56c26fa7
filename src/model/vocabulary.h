// The enumerated values of GenoPro documents: collections, relation keys and their numbers,
// pedigree link types, emotional and social relationship keys, and size codes.
#pragma once

#include <array>
#include <string_view>

namespace rw {

// One collection of the document: its element under the root, the element of its objects, and
// the identifier prefix of those objects (empty when they carry no identifier).
struct CollectionInfo {
  std::string_view collection;
  std::string_view element;
  std::string_view idPrefix;
};

inline constexpr std::array<CollectionInfo, 15> kCollections{{
    {"Individuals", "Individual", "ind"},
    {"Families", "Family", "fam"},
    {"PedigreeLinks", "PedigreeLink", ""},
    {"Twins", "Twin", "twin"},
    {"EmotionalRelationships", "EmotionalRelationship", ""},
    {"SocialRelationships", "SocialRelationship", ""},
    {"SocialEntities", "SocialEntity", "entity"},
    {"Labels", "Label", ""},
    {"Shapes", "Shape", ""},
    {"Households", "Household", ""},
    {"SpecialSymbols", "SpecialSymbol", "SpecialSymbol"},
    {"Secrets", "Secret", "Secret"},
    {"GenoMaps", "GenoMap", ""},
    {"Pictures", "Picture", "pic"},
    {"Bookmarks", "Bookmark", "bookmark"},
}};

// The collection whose element is that tag, or null.
const CollectionInfo* collectionOfElement(std::string_view elementTag);
// The collection with that tag, or null.
const CollectionInfo* collectionInfo(std::string_view collectionTag);

struct RelationKey {
  std::string_view key;
  int number;
};

// In the order they are offered to the user.
inline constexpr std::array<RelationKey, 26> kRelationKeys{{
    {"Marriage", 1},
    {"Separation", 2},
    {"SeparationLegal", 3},
    {"Divorce", 4},
    {"Nullity", 5},
    {"Widowed", 6},
    {"Engagement", 7},
    {"EngagementAndCohabitation", 8},
    {"EngagementAndSeparation", 9},
    {"LegalCohabitation", 11},
    {"LegalCohabitationAndSeparation", 12},
    {"LegalCohabitationAndLegalSeparation", 13},
    {"Cohabitation", 15},
    {"CohabitationAndSeparation", 16},
    {"NonSentimentalCohabitation", 18},
    {"NonSentimentalCohabitationAndSeparation", 19},
    {"CommittedRelationship", 21},
    {"CommittedRelationshipAndSeparation", 22},
    {"CasualRelationship", 23},
    {"CasualRelationshipAndSeparation", 24},
    {"TemporaryRelation", 26},
    {"LoveAffair", 27},
    {"LoveAffairAndSeparation", 28},
    {"Rape", 29},
    {"Other", 30},
    {"Liaison", 31},
}};

// The relation number of a key; 0 for an unknown or empty key.
int relationNumber(std::string_view key);

// Pedigree link types with their numbers: Parent 1, Biological 2, Adopted 3, Foster 4.
inline constexpr std::array<std::string_view, 4> kPedigreeLinkTypes{{"Parent", "Biological", "Adopted", "Foster"}};
// The number of a link type; 2 (biological) for anything unknown.
int linkTypeNumber(std::string_view type);
// Any type but "Parent", absence included, makes the person a child of the family.
inline bool isParentLink(std::string_view type) { return type == "Parent"; }

inline constexpr std::array<std::string_view, 38> kEmotionalKeys{{
    "Plain", "Indifferent", "Distant", "Cutoff", "CutoffRepaired", "Discord", "Hate", "Harmony",
    "Friendship", "Intimacy", "Love", "InLove", "Psyritual", "Fused", "Distrust", "Hostile",
    "HostileDistant", "HostileClose", "HostileFused", "Violence", "ViolenceDistant", "ViolenceClose",
    "ViolenceFused", "Abuse", "AbusePhysical", "AbuseEmotional", "AbuseSexual", "AbuseNeglect",
    "Manipulative", "Controlling", "Jealous", "FocusedOn", "FocusedOnNegatively", "Fan", "Limerence",
    "NeverMet", "Other", "Caretaker",
}};

inline constexpr std::array<std::string_view, 30> kSocialKeys{{
    "Acquaintance", "Advisor", "Associate", "Attending", "Babysitter", "Caretaker", "Competitor",
    "Customer", "Director", "Employee", "Funding", "Godparent", "Investor", "Know", "LivesWith",
    "Member", "Manager", "NamedAfter", "Neighbor", "Pupil", "Relative", "Reporting",
    "Representative", "Roommate", "Subordinate", "Supervisor", "Teacher", "WorkAt", "WorkWith",
    "Other",
}};

struct SizeCode {
  std::string_view code;
  int number;
  int half;
};

inline constexpr std::array<SizeCode, 8> kSizeCodes{{
    {"T", 3, 4}, {"S", 5, 6}, {"M", 7, 8}, {"L", 9, 12}, {"X", 11, 16}, {"XX", 12, 24}, {"XXX", 13, 36}, {"XXXX", 14, 72},
}};

inline constexpr int kDefaultSizeNumber = 7;  // `M`

// The size number of a code; 7 for an absent or unknown code.
int sizeNumber(std::string_view code);
// Half the width of a person symbol for a size number; 8 for numbers not in the table.
int halfSize(int sizeNumber);

// A flag attribute or text is set only by "Y".
inline bool isFlag(std::string_view value) { return value == "Y"; }

}  // namespace rw
