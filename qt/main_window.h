// The window Form1: its own client area (a canvas), the visible canvas
// Picture1 and the three buttons, wired to the picture flow's handlers.
#pragma once

#include <QImage>
#include <QPushButton>
#include <QWidget>
#include <optional>
#include <string>

#include "core/base/shown_rows.h"
#include "core/flow/form1.h"
#include "core/flow/layout.h"
#include "core/flow/screen_picture.h"

namespace gc {

// Converts the packed colours (red + 256 green + 65536 blue) of `area` into
// the same pixels of `image` (Format_RGB32, the canvas's size, made so if
// needed), ignoring whatever the top byte holds.
void CanvasToImage(const Canvas& canvas, QImage& image, const QRect& area);

// A push button that also answers Enter and Return when focused.
class FormButton final : public QPushButton {
  Q_OBJECT
 public:
  FormButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// Shows Picture1, drawn at the screen's scale, in the same logical pixels;
// takes focus like any control in the tab order.
class CanvasView final : public QWidget {
  Q_OBJECT
 public:
  CanvasView(ScreenPicture& picture, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ScreenPicture& picture_;
  QImage image_;
};

class MainWindow final : public QWidget {
  Q_OBJECT
 public:
  explicit MainWindow(Form1& f);

  // Runs start-up. Returns the exit status when the program has to end
  // (exit or close during the first picture), nothing to go on idle.
  std::optional<int> Start();

  // Runs one button handler as the window does on a click: the other
  // buttons are disabled meanwhile; returns the exit status when the
  // program has to end.
  std::optional<int> Run(void (*handler)(Form1&));

  // Paints what changed on both canvases to the screen now. Picture1 is a
  // child widget with its own paint: repainting the window alone leaves it
  // stale.
  void RepaintNow();

  bool building() const { return building_; }
  // The scale Picture1 is drawn at: set from the screen's device pixel
  // ratio when a picture begins (start-up and "repeat").
  int picture_scale() const { return screen_picture_.scale(); }
  CanvasView* picture1() const { return picture1_; }
  FormButton* repeat_button() const { return repeat_; }
  FormButton* save_button() const { return save_; }
  FormButton* exit_button() const { return exit_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Click(void (*handler)(Form1&));
  void OnExit();
  void SetBuilding(bool building);
  void ReportRuntimeError(const std::string& text);

  Form1& f_;
  ScreenPicture screen_picture_{f_};
  QImage surface_image_;
  ShownRows shown_surface_, shown_picture1_;
  CanvasView* picture1_;
  FormButton* repeat_;
  FormButton* save_;
  FormButton* exit_;
  bool building_ = false;
};

// Where saves go: C:\wimgx\ on Windows, $HOME/wimgx/ elsewhere.
std::string DefaultSaveFolder();

}  // namespace gc
