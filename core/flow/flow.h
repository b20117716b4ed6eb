// The picture flow: start-up, one picture, seeding from the name, saving,
// and the three button handlers. Talks to the platform only through
// Form1's services, so the window and the headless renderer share it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/base/name.h"
#include "core/flow/form1.h"

namespace gc {

void Form_Load(Form1& f);
// The fixed geometry start-up sets: the canvas loops' last column and row,
// and the world window they map onto.
void SetGeometry(PictureState& s);
void NewPicture(Form1& f);
void SeedFromName(Form1& f);
void SavePictureFile(Form1& f);

void Command5_Click(Form1& f);  // "repeat"
void Command3_Click(Form1& f);  // "save on C:\wimgx"
// "exit": asks the host to end the program at once (Form1::end_requested);
// the host's event pump throws ProgramEnd when it returns into a picture.
void Command2_Click(Form1& f);

// Where the save writes: folder + imeslike + ".bmp".
std::string SavePath(const Form1& f);
}  // namespace gc
