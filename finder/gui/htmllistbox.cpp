// SPDX-License-Identifier: GPL-3.0-or-later
// HtmlListBox on QWebEngineView: the page is served by the list page scheme, the page's
// window.external reaches the list through a web channel, and every page change is a
// script run in call order.
#include "finder/gui/htmllistbox.h"

#include <QDesktopServices>
#include <QChildEvent>
#include <QFile>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "finder/gui/listbridge.h"
#include "finder/gui/listpagescheme.h"

namespace tessaly {
namespace {

// A JavaScript string literal for `text` (JSON is valid JavaScript).
QString jsString(const QString& text) {
  QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QString itemExpression(int index) {
  return QString("document.getElementById('inner').children[%1]").arg(index);
}

// The page refuses to navigate away from its list page: links go to the program's
// opener instead, so the list stays on screen.
class ListPage : public QWebEnginePage {
 public:
  ListPage(QWebEngineProfile* profile, HtmlListBox::LinkOpener* opener, QObject* parent)
      : QWebEnginePage(profile, parent), opener_(opener) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (url.scheme() == kListPageScheme) {
      return true;
    }
    if (type == NavigationTypeLinkClicked && isMainFrame && *opener_) {
      (*opener_)(url);
    }
    return false;
  }

 private:
  HtmlListBox::LinkOpener* opener_;
};

QWebEngineScript bridgeScript() {
  QString source;
  QFile channelScript(":/qtwebchannel/qwebchannel.js");
  if (channelScript.open(QIODevice::ReadOnly)) {
    source += QString::fromUtf8(channelScript.readAll());
  }
  QFile bridge(":/finder/external_bridge.js");
  if (bridge.open(QIODevice::ReadOnly)) {
    source += QString::fromUtf8(bridge.readAll());
  }
  QWebEngineScript script;
  script.setName("kinfold-external");
  script.setSourceCode(source);
  // At document creation, so window.external is in place before the page's own script.
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  return script;
}

}  // namespace

HtmlListBox::HtmlListBox(int controlId, QWidget* parent)
    : QWidget(parent),
      controlId_(controlId),
      view_(new QWebEngineView(this)),
      channel_(nullptr),
      bridge_(new ListBridge(this)),
      openLink_([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);

  QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
  installListPageHandler(profile);
  auto* page = new ListPage(profile, &openLink_, view_);
  page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  page->scripts().insert(bridgeScript());
  channel_ = new QWebChannel(page);
  channel_->registerObject("hostList", bridge_);
  page->setWebChannel(channel_, QWebEngineScript::MainWorld);
  // Links with target="_blank" ask for a new window; they open outside as well.
  QObject::connect(page, &QWebEnginePage::newWindowRequested, page,
                   [this](QWebEngineNewWindowRequest& request) {
                     if (openLink_) {
                       openLink_(request.requestedUrl());
                     }
                   });
  // The page text in the desktop's font and size, as the widgets around it.
  const QFontInfo font(this->font());
  page->settings()->setFontFamily(QWebEngineSettings::StandardFont, font.family());
  page->settings()->setFontSize(QWebEngineSettings::DefaultFontSize, font.pixelSize());
  view_->setPage(page);
  view_->setContextMenuPolicy(Qt::NoContextMenu);
  // Files dropped onto a pane are meant for the window, not for the page: the view and
  // the widget it renders into (made later) leave drops to their parents.
  view_->setAcceptDrops(false);
  view_->installEventFilter(this);
}

bool HtmlListBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::ChildPolished) {
    auto* child = static_cast<QChildEvent*>(event)->child();
    if (child->isWidgetType()) {
      static_cast<QWidget*>(child)->setAcceptDrops(false);
    }
  }
  return QWidget::eventFilter(watched, event);
}

HtmlListBox::~HtmlListBox() {
  // The page may still deliver a queued call while it is torn down; the bridge must
  // not reach this half-destroyed list then.
  notify_ = nullptr;
  channel_->deregisterObject(bridge_);
  delete bridge_;
}

bool HtmlListBox::Attach(int resourceNumber) {
  if (listPageResource(resourceNumber).isEmpty()) {
    return false;
  }
  ready_ = false;
  count_ = 0;
  selection_ = -1;
  view_->page()->load(listPageUrl(resourceNumber));
  return true;
}

int HtmlListBox::AddString(const QString& html) {
  if (!ready_) {
    return -1;
  }
  QString item = QString("<DIV INDEX=%1").arg(count_) +
                 " onclick=\"window.external.OnClick(this)\" onmouseover=\"window.external."
                 "OnMouseOver(this)\" onmouseout=\"window.external.OnMouseOut(this)\"  "
                 "onmousemove=\"window.external.OnMouseMove(this)\">" +
                 html + "</DIV>";
  runInPage("document.getElementById('inner').insertAdjacentHTML('beforeend', " +
            jsString(item) + ");");
  ++count_;
  sendNotify(kHlnItemAdded, -1, count_ - 1);
  return count_ - 1;
}

void HtmlListBox::ResetContent() {
  if (ready_) {
    runInPage("document.getElementById('inner').innerHTML = '';"
              "document.getElementById('notice').textContent = '';");
  }
  count_ = 0;
  selection_ = -1;
}

void HtmlListBox::setNotice(const QString& text) {
  if (ready_) {
    runInPage("document.getElementById('notice').textContent = " + jsString(text) + ";");
  }
}

int HtmlListBox::SetCurSel(int select) {
  if (select < -1 || select >= count_) {
    return -1;
  }
  int previous = selection_;
  if (sendNotify(kHlnSelChanging, previous, select) != 0) {
    return -1;
  }
  selection_ = select;
  sendNotify(kHlnSelChanged, previous, select);
  return previous;
}

void HtmlListBox::setItemClass(int index, const QString& className) {
  if (index < 0 || index >= count_) {
    return;
  }
  runInPage("{ var el = " + itemExpression(index) + "; if (el) el.className = " +
            jsString(className) + "; }");
}

void HtmlListBox::callItemFunction(const QString& name, int index) {
  if (index < 0 || index >= count_) {
    return;
  }
  runInPage("{ var f = document[" + jsString(name) + "]; var el = " + itemExpression(index) +
            "; if (typeof f === 'function' && el) f(el); }");
}

void HtmlListBox::evaluate(const QString& script, std::function<void(const QVariant&)> done) {
  view_->page()->runJavaScript(script, QWebEngineScript::MainWorld,
                               [done = std::move(done)](const QVariant& result) {
                                 if (done) {
                                   done(result);
                                 }
                               });
}

void HtmlListBox::externalCall(const QString& method, const QString& index) {
  if (method == "OnInitialize") {
    ready_ = true;
    sendNotify(kHlnReady, -1, -1);
    return;
  }
  bool ok = false;
  int position = index.toInt(&ok);
  if (!ok || position < 0 || position >= count_) {
    return;  // not one of our items (or one removed since the event left the page)
  }
  if (method == "OnClick") {
    if (sendNotify(kHlnClick, -1, position) == 0 && position != selection_) {
      SetCurSel(position);
    }
  } else if (method == "OnMouseOver") {
    sendNotify(kHlnMouseOver, -1, position);
  } else if (method == "OnMouseOut") {
    sendNotify(kHlnMouseOut, -1, position);
  } else if (method == "OnMouseMove") {
    sendNotify(kHlnMouseMove, -1, position);
  }
}

int HtmlListBox::sendNotify(int code, int oldIndex, int newIndex) {
  if (!notify_) {
    return 0;
  }
  return notify_(makeHlNotify(controlId_, code, oldIndex, newIndex));
}

void HtmlListBox::runInPage(const QString& script) {
  view_->page()->runJavaScript(script, QWebEngineScript::MainWorld);
}

}  // namespace tessaly
