#include "model/medical_presets.h"

namespace rw {

namespace {

// A fill's Mask has one bit per quarter, in the order of the quarter colours (1 top left, 2 top
// right, 4 bottom left, 8 bottom right); every fill preset colours exactly the quarters of its
// mask.
constexpr bool maskMatchesQuarters(const MedicalPreset& preset) {
  if (!preset.hasFill()) return true;
  for (int quarter = 0; quarter < 4; ++quarter)
    if (((preset.mask >> quarter) & 1) != (preset.quarters[quarter].empty() ? 0 : 1)) return false;
  return true;
}

constexpr bool everyMaskMatchesItsQuarters() {
  for (const MedicalPreset& preset : kMedicalPresets)
    if (!maskMatchesQuarters(preset) || preset.hasFill() == preset.hasOutline()) return false;
  return true;
}
static_assert(everyMaskMatchesItsQuarters(), "a preset is either a fill of its mask's quarters or an outline");

}  // namespace

const MedicalPreset* medicalPreset(int code) {
  for (const MedicalPreset& preset : kMedicalPresets)
    if (preset.code == code) return &preset;
  return nullptr;
}

}  // namespace rw
