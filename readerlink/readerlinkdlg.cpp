// SPDX-License-Identifier: GPL-3.0-or-later
// The reader-download dialog: the template's arrangement (picture left, text, link and
// button right) in the desktop's font, sized to the text so none of it is cut off.
#include "readerlink/readerlinkdlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTranslator>
#include <algorithm>

#include "readerlink/urllabel.h"

static void initReaderLinkResources() { Q_INIT_RESOURCE(readerlink); }

namespace tessaly {
namespace {

// Dialog units of the dialog font: a quarter of the average letter width across, an
// eighth of the line height down.
struct Units {
  explicit Units(const QFont& font) {
    QFontMetrics metrics(font);
    width = (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    height = metrics.height();
  }
  int x(int units) const { return units * width / 4; }
  int y(int units) const { return units * height / 8; }
  QRect rect(int left, int top, int w, int h) const { return QRect(x(left), y(top), x(w), y(h)); }
  int width;
  int height;
};

QString text(const char* source) { return QCoreApplication::translate("readerlink", source); }

}  // namespace

QTranslator* installReaderLinkTranslator(const QLocale& locale) {
  if (locale.language() == QLocale::German) {
    return nullptr;
  }
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(":/i18n/readerlink_en.qm") ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  return translator;
}

CReaderLinkDlg::CReaderLinkDlg(const QString& target, QWidget* parent) : QDialog(parent) {
  initReaderLinkResources();
  // The template's 177 x 89 dialog units were measured for one font; in the desktop's
  // font the text column keeps its template width and takes the height its text needs.
  const Units du(QApplication::font());
  setWindowTitle("Tessaly");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);

  auto* picture = new QLabel(this);
  picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  picture->setPixmap(QPixmap(":/readerlink/reader.png"));
  picture->setAlignment(Qt::AlignCenter);
  QRect pictureRect = du.rect(2, 4, 34, 82);
  const QSize pictureNeeds = picture->pixmap().size() + QSize(2, 2) * picture->frameWidth();
  pictureRect.setSize(pictureRect.size().expandedTo(pictureNeeds));
  picture->setGeometry(pictureRect);

  message_ = new QLabel(text(QT_TRANSLATE_NOOP(
                            "readerlink",
                            "Zum Lesen der Tessaly Dokumentationen benötigen Sie einen "
                            "PDF-Reader.\n\nFalls Sie noch keinen PDF-Reader installiert haben, "
                            "so können Sie über folgenden Link den Download des Adobe Acrobat "
                            "Reader starten.")),
                        this);
  message_->setWordWrap(true);
  message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const int textLeft = pictureRect.right() + 1 + du.x(5);
  const int textWidth = du.x(131);
  message_->setGeometry(textLeft, du.y(4), textWidth, message_->heightForWidth(textWidth));

  // Below the text: the link on the left, "Beenden" at the right edge of the text column,
  // as in the template (text ends at 59, the row starts at 72 dialog units).
  quit_ = new QPushButton(text(QT_TRANSLATE_NOOP("readerlink", "Beenden")), this);
  quit_->setDefault(true);
  connect(quit_, &QPushButton::clicked, this, &QDialog::accept);
  QRect quitRect = du.rect(0, 0, 41, 14);
  quitRect.setWidth(std::max(quitRect.width(), quit_->sizeHint().width()));
  quitRect.setHeight(std::max(quitRect.height(), quit_->sizeHint().height()));
  quitRect.moveTopRight(QPoint(textLeft + textWidth - 1, message_->geometry().bottom() + 1 + du.y(13)));
  quit_->setGeometry(quitRect);

  auto* linkText = new QLabel(text(QT_TRANSLATE_NOOP("readerlink", "Download starten")), this);
  linkText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const int lineHeight = QFontMetrics(linkText->font()).height();
  linkText->setGeometry(textLeft, quitRect.center().y() - lineHeight / 2,
                        quitRect.left() - textLeft - du.x(4), lineHeight);

  setFixedSize(textLeft + textWidth + du.x(5),
               std::max(pictureRect.bottom(), quitRect.bottom()) + 1 + du.y(3));

  link_ = CUrlLabel::attach(linkText);
  link_->setTarget(target);
}

}  // namespace tessaly
