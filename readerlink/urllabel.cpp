// SPDX-License-Identifier: GPL-3.0-or-later
// CUrlLabel: colours by state, hover through mouse capture, fit to text, opening.
#include "readerlink/urllabel.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>

#include "readerlink/linkopen.h"

namespace tessaly {

// Turns a QLabel into a clickable link whose look follows two flags, hovered and visited. A mouse
// move sets the hovered flag and grabs the mouse, a left release inside the label runs the opener,
// and the opener's outcome decides the visited flag. After a flag changes, applyLook puts the
// colour picked by currentColor into the palette. The opener and the reporter can be replaced; the
// defaults open the target on the platform and show a modal box.
CUrlLabel::CUrlLabel(QWidget* parent) : QLabel(parent) {
  hoverColor_ = QApplication::palette().color(QPalette::Highlight);
  opener_ = [](const QString& target) {
    return openLinkTarget(target.toStdString(), platformLinkOpenOperations());
  };
  report_ = [](QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text, QMessageBox::Ok,
                    parent);
    box.exec();
  };
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
}

CUrlLabel* CUrlLabel::attach(QLabel* label) {
  auto* link = new CUrlLabel(label->parentWidget());
  link->setGeometry(label->geometry());
  link->setFont(label->font());
  link->setAlignment(label->alignment());
  link->setObjectName(label->objectName());
  QString text = label->text();
  // The text has been copied out by now; nothing of the label may be used after this.
  delete label;
  if (link->target_.isEmpty()) link->target_ = text;
  link->setText(text.isEmpty() ? link->target_ : text);
  QFont font = link->font();
  // The underline goes in before fitToText, which measures with the label's current font.
  font.setUnderline(link->underline_);
  link->setFont(font);
  link->setToolTip(link->target_);
  link->applyLook();
  link->fitToText();
  // A child added to a parent that is already visible stays hidden until it is shown.
  link->show();
  return link;
}

void CUrlLabel::setTarget(const QString& target) {
  target_ = target;
  fitToText();
  setToolTip(target_);
}

QColor CUrlLabel::currentColor() const {
  if (over_) return hoverColor_;
  return visited_ ? visitedColor_ : linkColor_;
}

void CUrlLabel::applyLook() {
  QPalette look = palette();
  look.setColor(QPalette::WindowText, currentColor());
  setPalette(look);
  setAutoFillBackground(false);  // transparent: the dialog shows through
  repaint();
}

void CUrlLabel::fitToText() {
  if (!fit_) return;
  QRect place = geometry();
  QSize text(fontMetrics().horizontalAdvance(this->text()), fontMetrics().height());
  Qt::Alignment align = alignment();
  if (align & Qt::AlignVCenter) {
    place.adjust(0, (place.height() - text.height()) / 2, 0, -(place.height() - text.height()) / 2);
  } else {
    place.setHeight(text.height());
  }
  // Halving drops an odd pixel: 200 wide with a text of 91 takes 54 off each side and leaves 92.
  if (align & Qt::AlignHCenter) {
    int shrink = (place.width() - text.width()) / 2;
    place.adjust(shrink, 0, -shrink, 0);
  } else if (align & Qt::AlignRight) {
    // QRect::right() is left + width - 1, hence the + 1: left 10 and width 200 give right 209, and
    // a text of 90 moves left to 120.
    place.setLeft(place.right() - text.width() + 1);
  } else {
    place.setWidth(text.width());
  }
  setGeometry(place);
}

void CUrlLabel::mouseMoveEvent(QMouseEvent* event) {
  // The capture lets the link see the mouse leave, so the hover colour goes with it.
  if (!over_) {
    over_ = true;
    applyLook();
    grabMouse();
  } else if (!rect().contains(event->position().toPoint())) {
    over_ = false;
    releaseMouse();
    applyLook();
  }
  QLabel::mouseMoveEvent(event);
}

void CUrlLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }

void CUrlLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A press that is dragged off the link and released outside opens nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    openTarget();
  }
  event->accept();
}

void CUrlLabel::openTarget() {
  // Without an opener the outcome is 0, which counts as a failure.
  int outcome = opener_ ? opener_(target_) : 0;
  if (outcome > 32) {
    visited_ = true;
    applyLook();
    return;
  }
  visited_ = false;
  if (over_) {
    // The message box must get the mouse; the link looks unhovered meanwhile.
    over_ = false;
    releaseMouse();
  }
  applyLook();
  QApplication::beep();
  if (report_) report_(this, QString::fromStdString(openErrorMessage(outcome)));
}

}  // namespace tessaly
