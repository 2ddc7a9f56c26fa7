#include "ui/pointer.h"

namespace rw::ui {

std::optional<PointerPhase> pointerPhaseNamed(std::string_view name) {
  if (name == "down") return PointerPhase::down;
  if (name == "move") return PointerPhase::move;
  if (name == "up") return PointerPhase::up;
  if (name == "cancel") return PointerPhase::cancel;
  return std::nullopt;
}

PointerType pointerTypeNamed(std::string_view name) {
  if (name == "pen") return PointerType::pen;
  if (name == "touch") return PointerType::touch;
  return PointerType::mouse;
}

}  // namespace rw::ui
