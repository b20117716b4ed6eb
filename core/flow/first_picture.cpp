/*
 * Draws a card's first picture without a screen: a HeadlessWindow is made for the name, the form's
 * options are set, Form_Load draws, and the canvas is moved out. The scaled form also points the
 * form at a larger ScaledCanvas before Form_Load and returns that canvas instead.
 */
#include "core/flow/first_picture.h"

#include <memory>

#include "core/flow/flow.h"

namespace gc {

Canvas FirstPicture(const std::string& name, int year, bool scan_ahead, FontShelf* fonts) {
  auto window = std::make_unique<HeadlessWindow>(name, fonts);
  window->form.caption_year = year;
  window->form.scan_ahead = scan_ahead;
  Form_Load(window->form);
  return std::move(window->form.Picture1);
}

Canvas FirstPictureScaled(const std::string& name, int scale, int year, bool caption, bool scan_ahead,
                          FontShelf* fonts) {
  auto window = std::make_unique<HeadlessWindow>(name, fonts);
  auto big = std::make_unique<ScaledCanvas>(kCanvasWidth, kCanvasHeight, scale);
  window->form.caption_year = year;
  window->form.scan_ahead = scan_ahead;
  // Set before Form_Load so the drawing reaches it; big outlives the load and its canvas is moved
  // out before big is destroyed.
  window->form.big = big.get();
  window->form.big_caption = caption;
  Form_Load(window->form);
  return std::move(big->canvas());
}

}  // namespace gc
