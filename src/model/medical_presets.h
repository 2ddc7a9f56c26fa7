// The fixed table of medical and condition presets: what a preset code writes into a person's
// Display/Colors/Gender (quarter fills or an outline colour) and which bars it draws through the
// symbol. Editing applies them (edit/presets.h); legends and toolbar glyphs read the same rows.
#pragma once

#include <array>
#include <string_view>

namespace rw {

enum class PresetGroup { illness, condition };

struct MedicalPreset {
  int code;
  std::string_view label;
  PresetGroup group;
  // A fill preset: the Mask, the colours of the quarters in the order top left, top right,
  // bottom left, bottom right (empty where the quarter is not filled), the fill's Pattern and the
  // flag letters it switches on. Zero for an outline preset.
  int mask;
  std::array<std::string_view, 4> quarters;
  std::string_view pattern;
  std::string_view flags;
  // An outline preset: the colour of the symbol's outline. Empty for a fill preset.
  std::string_view symbol;

  constexpr bool hasFill() const { return mask != 0; }
  constexpr bool hasOutline() const { return !symbol.empty(); }
};

inline constexpr std::string_view kPresetBlack = "#000000";
inline constexpr std::string_view kPresetGrey = "#C0C0C0";

// Every preset, each group in ascending code order (the order menus and legends list them in).
inline constexpr std::array<MedicalPreset, 24> kMedicalPresets{{
    {790, "Physical or mental illness", PresetGroup::illness, 5, {kPresetBlack, "", kPresetBlack, ""}, "", "", ""},
    {791, "Alcohol or drug abuse", PresetGroup::illness, 12, {"", "", kPresetBlack, kPresetBlack}, "", "", ""},
    {792, "Suspected alcohol or drug abuse", PresetGroup::illness, 12, {"", "", kPresetGrey, kPresetGrey}, "Diagonal", "", ""},
    {793, "In recovery from illness", PresetGroup::illness, 4, {"", "", kPresetBlack, ""}, "", "V", ""},
    {794, "In recovery from alcohol or drug abuse", PresetGroup::illness, 4, {"", "", kPresetBlack, ""}, "", "H", ""},
    {795, "In recovery from abuse and illness", PresetGroup::illness, 4, {"", "", kPresetBlack, ""}, "", "VH", ""},
    {796, "Illness and alcohol or drug abuse", PresetGroup::illness, 13, {kPresetBlack, "", kPresetBlack, kPresetBlack}, "", "", ""},
    {797, "In recovery from abuse, having illness", PresetGroup::illness, 5, {kPresetBlack, "", kPresetBlack, ""}, "", "H", ""},
    {798, "In recovery from illness, having abuse problem", PresetGroup::illness, 12, {"", "", kPresetBlack, kPresetBlack}, "", "V", ""},
    {771, "Gambling", PresetGroup::condition, 0, {}, "", "", "#FF0080"},
    {772, "Drug abuse", PresetGroup::condition, 0, {}, "", "", "#FF8000"},
    {773, "Alcoholism", PresetGroup::condition, 0, {}, "", "", "#0000FE"},
    {774, "Depression", PresetGroup::condition, 1, {"#0000FE", "", "", ""}, "", "", ""},
    {775, "Obesity", PresetGroup::condition, 1, {"#008000", "", "", ""}, "", "", ""},
    {776, "Heart disease", PresetGroup::condition, 1, {"#FE0000", "", "", ""}, "", "", ""},
    {777, "Hypertension", PresetGroup::condition, 1, {"#C00000", "", "", ""}, "", "", ""},
    {778, "HIV / AIDS", PresetGroup::condition, 1, {"#FFC000", "", "", ""}, "", "", ""},
    {779, "STD", PresetGroup::condition, 1, {"#FFFF00", "", "", ""}, "", "", ""},
    {780, "Diabetes", PresetGroup::condition, 1, {"#800080", "", "", ""}, "", "", ""},
    {781, "Hepatitis", PresetGroup::condition, 1, {"#00FF00", "", "", ""}, "", "", ""},
    {782, "Autism", PresetGroup::condition, 1, {"#00FFFF", "", "", ""}, "", "", ""},
    {783, "Arthritis", PresetGroup::condition, 1, {"#939FBB", "", "", ""}, "", "", ""},
    {784, "Alzheimer's / dementia", PresetGroup::condition, 1, {"#359AFF", "", "", ""}, "", "", ""},
    {785, "Cancer", PresetGroup::condition, 1, {"#FF00FF", "", "", ""}, "", "", ""},
}};

// The preset with that code; null for any other code (0 in particular), which clears.
const MedicalPreset* medicalPreset(int code);

}  // namespace rw
