/*
 * Puts the name prompt and the warning box behind the Prompt interface as modal Qt dialogs. Ask
 * builds a new dialog on each call, so no earlier answer carries over. It moves the dialog to the
 * given twips position, clamped into the primary screen's usable area, and runs it modally. It
 * returns the field's text as UTF-8, or an empty string on Cancel. Both Ask and ShowMessage clear
 * the upper vector state once Qt hands control back.
 */
#include "qt/name_prompt.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>

#include "qt/qt_event_pump.h"

namespace gc {

NamePromptDialog::NamePromptDialog(const std::string& message, QWidget* parent)
    : QDialog(parent), label_(new QLabel(this)), field_(new QLineEdit(this)) {
  setWindowTitle(QGuiApplication::applicationDisplayName());
  setModal(true);
  QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
  // Each carriage return in the message becomes a line break, and the plain-text format keeps any
  // markup-like characters literal.
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  label_->setTextFormat(Qt::PlainText);
  label_->setText(text);
  label_->setWordWrap(true);
  field_->setMaxLength(kMaxInput);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  layout->addWidget(field_);
  layout->addWidget(buttons);
  field_->setFocus();
}

std::string QtPrompt::Ask(const std::string& message, int left_twips, int top_twips) {
  NamePromptDialog dialog(message, parent_);
  dialog.adjustSize();
  QPoint at(TwipsToPixels(left_twips), TwipsToPixels(top_twips));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect room = screen->availableGeometry();
    // For example, with a usable area from x 0 to 1919 and a 400-pixel-wide frame, 30000 twips
    // gives 2000 pixels, which is clamped to 1520. If the frame is wider than the area, the outer
    // max wins, so the left edge stays on screen.
    at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - dialog.frameGeometry().width())));
    at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - dialog.frameGeometry().height())));
  }
  dialog.move(at);
  const bool confirmed = dialog.exec() == QDialog::Accepted;
  // exec ran Qt's event loop, so the AVX state is cleared here before the scan's code runs again.
  ClearUpperVectorState();
  // Cancel and closing the dialog both give the same empty string as an OK with an empty field.
  if (!confirmed) return {};
  return dialog.field()->text().toStdString();
}

void QtPrompt::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                  QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                  QMessageBox::Ok, parent_);
  box.exec();
  ClearUpperVectorState();
}

}  // namespace gc
