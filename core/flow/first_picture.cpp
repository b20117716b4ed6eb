#include "core/flow/first_picture.h"

#include <memory>

#include "core/flow/flow.h"

namespace gc {

Canvas FirstPicture(const std::string& name) {
  auto window = std::make_unique<HeadlessWindow>(name);
  Form_Load(window->form);
  return std::move(window->form.Picture1);
}

}  // namespace gc
