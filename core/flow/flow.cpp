#include "core/flow/flow.h"

#include <cstdint>
#include <string_view>

#include "core/overlays/overlays.h"
#include "core/params/params.h"
#include "core/base/bmp.h"
#include "core/base/name.h"
#include "core/base/name_words.h"
#include "core/render/render.h"

namespace gc {
namespace {

constexpr Colour kWhite = 0xFFFFFF;

}  // namespace

void SetGeometry(PictureState& s) {
  s.sir = 700;
  s.vis = 525;
  // The world window is 12 by 9 units.
  s.polx = 12.0 / 2;
  s.poly = 9.0 / 2;
  s.dx = s.sir / 12;
  s.dy = s.vis / 9;
}

void Form_Load(Form1& f) {
  PictureState& s = f.st;
  f.rnd.Seed(SecondsSinceMidnight(f.os.clock.Now()));
  // From here on a failing step is skipped and start-up goes on.
  f.os.files.CreateFolder(f.os.folder);  // an existing folder is fine
  s.t1 = "enter your name and surname";
  s.t2 = std::string(kNameRule);
  f.surface.Cls();
  f.Picture1.fill_style = FillStyle::Solid;
  f.surface.SetBackColor(0);
  SetGeometry(s);
  SkipFailure([&] { SeedFromName(f); });
  SkipFailure([&] { BuildRamp(f); });
  SkipFailure([&] { NewPicture(f); });
}

void NewPicture(Form1& f) {
  f.Picture1.fill_style = FillStyle::Solid;
  DrawParameters(f);
  for (int k = 0; k < 3; ++k) f.rnd.Draw();  // advances the sequence only
  RenderField(f);
  ReadBackPass(f);
  DrawOrnaments(f);
  PrintGreeting(f);
}

void SeedFromName(Form1& f) {
  PictureState& s = f.st;
  std::string refused;  // why the last answer was refused, shown with the prompt
  for (;;) {
    double sum = 0;
    const std::string answer = f.os.prompt.Ask(s.t1 + "\r" + s.t2 + refused, 500, 8700);
    const NameCheck check = CheckName(answer);
    if (!check.ok) {
      refused = "\r" + Quote(answer, false) + ": " + DescribeProblem(check);
      continue;
    }
    // The caption prints the name as typed; the picture is made from its
    // seed form, one code a letter or space.
    NameForms forms = FormsOf(answer);
    s.t = std::move(forms.caption);
    s.dolz = static_cast<double>(forms.seed_form.size());
    for (int k = 1; k <= s.dolz; ++k) s.codes[k] = static_cast<unsigned char>(forms.seed_form[k - 1]);
    s.seed = 4396645;
    for (int k = 1; k <= s.dolz; ++k) sum = sum + s.codes[k] + s.dolz;
    s.seed = s.seed + sum * s.dolz;
    f.rnd.Reset(-1);
    f.rnd.Seed(s.seed);
    return;
  }
}

std::string SavePath(const Form1& f) { return f.os.folder + f.st.imeslike + ".bmp"; }

void SavePictureFile(Form1& f) {
  PictureState& s = f.st;
  for (s.i = 0; s.i <= s.sir; ++s.i) {
    const auto x = static_cast<float>(s.i);
    for (s.j = 0; s.j <= s.vis; ++s.j) {
      s.col = f.Picture1.Point(x, static_cast<float>(s.j));
      f.Picture2.PSet(x, static_cast<float>(s.j), static_cast<Colour>(s.col));
    }
    f.surface.Line(x + 31, 560, x + 31, 567, kWhite);
    f.surface.Line(x + 29, 560, x + 29, 567, 0);
  }
  // A save that cannot be written is reported and the program goes on with
  // its picture; the folder is made again if it went missing meanwhile.
  const std::string path = SavePath(f);
  f.os.files.CreateFolder(f.os.folder);
  const FileResult written = f.os.files.WriteFileAtomically(path, EncodeBmp(f.Picture2));
  if (!written.ok()) {
    f.os.prompt.ShowMessage("The picture could not be saved.\n\nFile: " + path + "\nError " +
                            std::to_string(written.number) + ": " + written.description);
  }
}

void Command5_Click(Form1& f) {
  ++f.handlers_run;
  SeedFromName(f);
  BuildRamp(f);
  NewPicture(f);
}

void Command3_Click(Form1& f) {
  ++f.handlers_run;
  SavePictureFile(f);
}

void Command2_Click(Form1& f) {
  ++f.handlers_run;
  f.end_requested = true;
}

}  // namespace gc
