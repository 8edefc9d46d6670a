// SPDX-License-Identifier: GPL-3.0-or-later
// Serves the list pages from the program's Qt resources under the kinfold: scheme.
#include "finder/gui/listpagescheme.h"

#include <QBuffer>
#include <QFile>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace tessaly {
namespace {

class ListPageHandler : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

  void requestStarted(QWebEngineUrlRequestJob* job) override {
    // The path is the resource number: kinfold:/205.
    bool ok = false;
    int number = job->requestUrl().path().mid(1).toInt(&ok);
    QByteArray page = ok ? listPageResource(number) : QByteArray();
    if (page.isEmpty()) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    auto* buffer = new QBuffer(job);
    buffer->setData(page);
    buffer->open(QIODevice::ReadOnly);
    job->reply("text/html", buffer);
  }
};

}  // namespace

void registerListPageScheme() {
  QWebEngineUrlScheme scheme(kListPageScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  // Local access lets the page show the icons of the program folder and link to the
  // found documents.
  scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
  QWebEngineUrlScheme::registerScheme(scheme);
}

void installListPageHandler(QWebEngineProfile* profile) {
  if (profile->urlSchemeHandler(kListPageScheme) != nullptr) {
    return;
  }
  profile->installUrlSchemeHandler(kListPageScheme, new ListPageHandler(profile));
}

QUrl listPageUrl(int resourceNumber) {
  return QUrl(QString("%1:/%2").arg(kListPageScheme).arg(resourceNumber));
}

QByteArray listPageResource(int resourceNumber) {
  QFile file(QString(":/finder/page%1.html").arg(resourceNumber));
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  return file.readAll();
}

}  // namespace tessaly
