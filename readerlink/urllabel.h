// SPDX-License-Identifier: GPL-3.0-or-later
// CUrlLabel: a static text drawn as a web link that opens its target when clicked. Blue
// until opened, purple once opened, the highlight colour while the mouse is over it; it
// shrinks to its text, shows a hand cursor and the target as its tooltip.
#pragma once

#include <QColor>
#include <QLabel>
#include <QString>
#include <functional>

namespace tessaly {

class CUrlLabel : public QLabel {
 public:
  // Opens a target; the outcome is greater than 32 on success, else an error number.
  using Opener = std::function<int(const QString& target)>;
  // Shows the error message box of a failed open.
  using ErrorReporter = std::function<void(QWidget* parent, const QString& text)>;

  explicit CUrlLabel(QWidget* parent = nullptr);

  // Takes over a label's place, text and font: the label becomes this link and is
  // deleted. When no target is set yet the text becomes the target; an empty text
  // becomes the target. Returns the link, owned by the label's parent.
  static CUrlLabel* attach(QLabel* label);

  void setTarget(const QString& target);
  QString target() const { return target_; }
  void setOpener(Opener opener) { opener_ = std::move(opener); }
  void setErrorReporter(ErrorReporter reporter) { report_ = std::move(reporter); }

  bool isOver() const { return over_; }
  bool isVisited() const { return visited_; }
  // The colour the text is drawn in now.
  QColor currentColor() const;

  // Opens the target as a click does: visited on success; on failure not visited, a
  // warning beep and the error message box.
  void openTarget();

  QColor linkColor() const { return linkColor_; }
  QColor visitedColor() const { return visitedColor_; }
  QColor hoverColor() const { return hoverColor_; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void applyLook();
  void fitToText();

  QColor linkColor_{0, 0, 238};
  QColor visitedColor_{85, 26, 139};
  QColor hoverColor_;
  bool over_ = false;
  bool visited_ = false;
  bool underline_ = true;
  bool fit_ = true;
  QString target_;
  Opener opener_;
  ErrorReporter report_;
};

}  // namespace tessaly
