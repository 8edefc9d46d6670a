// The reader-download dialog laid out from its template (177 x 89 dialog units).
#include "readerlink/readerlinkdlg.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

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
  QRect rect(int x, int y, int w, int h) const {
    return QRect(x * width / 4, y * height / 8, w * width / 4, h * height / 8);
  }
  int width;
  int height;
};

}  // namespace

CReaderLinkDlg::CReaderLinkDlg(const QString& target, QWidget* parent) : QDialog(parent) {
  initReaderLinkResources();
  QFont font("MS Sans Serif", 10);
  setFont(font);
  Units du(font);
  setWindowTitle("Tessaly");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(du.rect(0, 0, 177, 89).size());

  quit_ = new QPushButton("Beenden", this);
  quit_->setGeometry(du.rect(131, 72, 41, 14));
  quit_->setDefault(true);
  connect(quit_, &QPushButton::clicked, this, &QDialog::accept);

  auto* linkText = new QLabel("Download starten", this);
  linkText->setGeometry(du.rect(41, 73, 74, 9));
  linkText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  message_ = new QLabel(QString::fromUtf8(
                            "Zum Lesen der Tessaly Dokumentationen ben\xC3\xB6tigen Sie einen "
                            "PDF-Reader.\n\nFalls Sie noch keinen PDF-Reader installiert haben, so "
                            "k\xC3\xB6nnen Sie \xC3\xBC" "ber folgenden Link den Download des Adobe "
                            "Acrobat Reader starten."),
                        this);
  message_->setGeometry(du.rect(41, 4, 131, 55));
  message_->setWordWrap(true);
  message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* picture = new QLabel(this);
  picture->setGeometry(du.rect(2, 4, 34, 82));
  picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  picture->setPixmap(QPixmap(":/readerlink/reader.png"));
  picture->setAlignment(Qt::AlignCenter);

  link_ = CUrlLabel::attach(linkText);
  link_->setTarget(target);
}

}  // namespace tessaly
