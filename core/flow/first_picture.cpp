#include "core/flow/first_picture.h"

#include <memory>

#include "core/flow/flow.h"

namespace gc {

Canvas FirstPicture(const std::string& name, int year) {
  auto window = std::make_unique<HeadlessWindow>(name);
  window->form.caption_year = year;
  Form_Load(window->form);
  return std::move(window->form.Picture1);
}

}  // namespace gc
