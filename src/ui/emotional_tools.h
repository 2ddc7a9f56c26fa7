// The emotional relationship types the Emotional Relationships toolbar offers, in its order. The
// inspector's list of types ends with those the notation's own list lacks.
#pragma once

#include <array>
#include <string_view>

namespace rw::ui {

inline constexpr std::array<std::string_view, 36> kEmotionalToolTypes{
    "Indifferent", "Distant",        "Discord",        "Hate",          "Cutoff",         "CutoffRepaired",
    "Harmony",     "Friendship",     "Intimacy",       "Love",          "InLove",         "Fused",
    "Distrust",    "Hostile",        "HostileDistant", "HostileClose",  "HostileFused",   "Violence",
    "ViolenceDistant", "ViolenceClose", "ViolenceFused", "Abuse",       "AbuseEmotional", "AbusePhysical",
    "AbuseSexual", "AbuseNeglect",   "Manipulative",   "Controlling",   "Jealous",        "Fan",
    "Limerence",   "FocusedOn",      "Plain",          "NeverMet",      "Other",          "Psyritual",
};

}  // namespace rw::ui
