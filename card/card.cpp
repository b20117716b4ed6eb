/*
 * Checks names, renders the card canvas through FirstPicture, encodes stills and recovers the
 * parameters a picture draws without rendering it. RenderCard and RenderScaledCard call
 * RequireValid before any drawing. DrawCardInfo replays start-up's draws in order on a fresh
 * HeadlessWindow and reads the results from its PictureState. InfoJson then writes a CardInfo out
 * as one JSON object.
 */
#include "card/card.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "core/base/name_words.h"
#include "core/flow/flow.h"
#include "core/params/params.h"
#include "core/base/bmp.h"
#include "core/base/png.h"
#include "core/flow/first_picture.h"

namespace gc::card {
namespace {

void AppendNumber(std::string& out, const char* key, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, ", \"%s\": %.17g", key, v);
  out += buf;
}

void AppendJsonString(std::string& out, const std::string& s) {
  out += '"';
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace

void RequireValid(const std::string& name) {
  const NameCheck check = CheckName(name);
  if (!check.ok) throw std::invalid_argument("invalid name " + Quote(name) + ": " + DescribeProblem(check));
}

Canvas RenderCard(const std::string& name, int year, FontShelf* fonts) {
  RequireValid(name);
  return FirstPicture(name, year, false, fonts);
}

Canvas RenderScaledCard(const std::string& name, int scale, int year, FontShelf* fonts) {
  RequireValid(name);
  if (scale < kMinScale || scale > kMaxScale) throw std::invalid_argument("the scale must be 1 to 8");
  // At scale 1 this is exactly RenderCard's call, so the scaled path is taken only for 2 and
  // above.
  return scale == 1 ? FirstPicture(name, year, false, fonts) : FirstPictureScaled(name, scale, year, true, false, fonts);
}

std::vector<std::uint8_t> EncodeCard(const Canvas& card, Format format) {
  if (format == Format::Webp) throw std::invalid_argument("a WebP card is an animation, not a still picture");
  if (format == Format::Pdf) throw std::invalid_argument("a PDF card is a page, made by PrintPdf");
  // Only Bmp and Png get this far, and any format that is not Bmp is encoded as PNG.
  return format == Format::Bmp ? EncodeBmp(card) : EncodePng(card);
}

CardInfo DrawCardInfo(const std::string& name) {
  RequireValid(name);
  auto window = std::make_unique<HeadlessWindow>(name);
  Form1& f = window->form;
  // The draws of start-up and NewPicture up to the scan, then the scan's
  // first two, in the same order and with the same formulas.
  SeedFromName(f);
  BuildRamp(f);
  DrawParameters(f);
  // These three draws are thrown away, but they keep the generator in step with the picture's own
  // sequence. Without them, rr and nac would come from the wrong draws.
  for (int k = 0; k < 3; ++k) f.rnd.Draw();
  PictureState& s = f.st;
  // The scan's first two draws, in the picture's order and with its formulas: rr first, then nac.
  LetSng(s.rr, Num(f.rnd.Draw()) * 22 + 3);
  LetSng(s.nac, Floor(Num(f.rnd.Draw()) * 18 + 1));
  std::string seed_form;
  // The codes are read from index 1 to dolz, one char per code, so this loop is 1-based.
  for (int k = 1; k <= s.dolz; ++k) seed_form += static_cast<char>(s.codes[k]);
  // Aggregate initialisation follows CardInfo's field order, with s.t filling name. Reordering
  // either side would silently swap values.
  return {s.t, seed_form, s.seed, s.tip1, s.tip2, s.tip3, s.pozic0, s.fi0, s.r0,
          s.fak1, s.fak2, s.fak3, s.rr, s.nac};
}

std::string InfoJson(const CardInfo& info) {
  std::string out = "{\"name\": ";
  AppendJsonString(out, info.name);
  out += ", \"seed_form\": ";
  AppendJsonString(out, info.seed_form);
  AppendNumber(out, "seed", info.seed);
  AppendNumber(out, "tip1", info.tip1);
  AppendNumber(out, "tip2", info.tip2);
  AppendNumber(out, "tip3", info.tip3);
  AppendNumber(out, "pozic0", info.pozic0);
  AppendNumber(out, "fi0", info.fi0);
  AppendNumber(out, "r0", info.r0);
  AppendNumber(out, "fak1", info.fak1);
  AppendNumber(out, "fak2", info.fak2);
  AppendNumber(out, "fak3", info.fak3);
  AppendNumber(out, "rr", info.rr);
  AppendNumber(out, "nac", info.nac);
  return out + "}";
}

}  // namespace gc::card
