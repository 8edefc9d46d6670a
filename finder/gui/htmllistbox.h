// SPDX-License-Identifier: GPL-3.0-or-later
// HtmlListBox: a list whose items are HTML fragments, shown in a web view that loads
// page resource 205: the Qt ListPane. It keeps the item count and the selection and turns
// the page's mouse events into notifications to its parent; the parent styles items and
// unfolds their details through setItemClass and callItemFunction.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <string>

#include "finder/hlnotify.h"
#include "finder/listpane.h"

class QWebEngineView;
class QWebChannel;

namespace tessaly {

class ListBridge;

// Every operation runs on the GUI thread. Page changes (items, classes, expand and
// collapse) go to the page in call order; notifications are sent synchronously. The
// page's text takes the family and pixel size of the widget's font at construction.
// Files dragged over the view are left to the parent window. The std::string texts of
// the ListPane calls are in the system's 8-bit encoding (QString::fromLocal8Bit); the
// QString and literal forms take Qt's own texts.
class HtmlListBox : public QWidget, public ListPane {
 public:
  // Opens the address of a link clicked in the page.
  using LinkOpener = std::function<void(const QUrl&)>;

  HtmlListBox(int controlId, QWidget* parent);
  ~HtmlListBox() override;

  int controlId() const override { return controlId_; }
  void setNotifyHandler(NotifyHandler handler) override { notify_ = std::move(handler); }
  void setLinkOpener(LinkOpener opener) { openLink_ = std::move(opener); }

  // Loads page resource `resourceNumber`; kHlnReady follows when it has loaded. False
  // when there is no such page.
  bool Attach(int resourceNumber) override;
  // True once the page has reported ready (kHlnReady was sent).
  bool isReady() const override { return ready_; }

  // Appends an item around `html` and sends kHlnItemAdded; gives its position, or -1
  // while the page is not ready.
  int AddString(const QString& html);
  int AddString(const std::string& html) override { return AddString(QString::fromLocal8Bit(html)); }
  int AddString(const char* html) { return AddString(QString::fromUtf8(html)); }
  // Removes all items and the notice; the selection becomes -1. No notification.
  void ResetContent() override;
  // Shows `text` as a line of its own below the items (not an item: no index, no
  // notification, not counted); an empty text removes it. Ignored while not ready.
  void setNotice(const QString& text);
  void setNotice(const std::string& text) override { setNotice(QString::fromLocal8Bit(text)); }
  void setNotice(const char* text) { setNotice(QString::fromUtf8(text)); }
  int GetCount() const override { return count_; }
  // The selected position, -1 for none.
  int GetCurSel() const override { return selection_; }
  // Selects `select` (-1 for none) after asking the parent with kHlnSelChanging, then
  // sends kHlnSelChanged, also when the position does not change. Gives the previous
  // selection; a refused or out-of-range request changes nothing and gives -1.
  int SetCurSel(int select) override;

  // Sets the class name of item `index` (ITEMSEL, ITEMNORMAL, ITEMUP, ITEMOVER).
  void setItemClass(int index, const QString& className);
  void setItemClass(int index, const std::string& className) override {
    setItemClass(index, QString::fromLocal8Bit(className));
  }
  void setItemClass(int index, const char* className) {
    setItemClass(index, QString::fromUtf8(className));
  }
  // Calls the page function stored on the document (OnItemExpanding or
  // OnItemCollapsing) with item `index`.
  void callItemFunction(const QString& name, int index);
  void callItemFunction(const std::string& name, int index) override {
    callItemFunction(QString::fromLocal8Bit(name), index);
  }
  void callItemFunction(const char* name, int index) {
    callItemFunction(QString::fromUtf8(name), index);
  }

  // Runs `script` in the page after every change sent before it; `done` gets its
  // result. For tests and the screenshot.
  void evaluate(const QString& script, std::function<void(const QVariant&)> done);
  QWebEngineView* view() const { return view_; }

  // The page's window.external calls (see ListBridge).
  void externalCall(const QString& method, const QString& index);

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  int sendNotify(int code, int oldIndex, int newIndex);
  void runInPage(const QString& script);

  int controlId_;
  QWebEngineView* view_;
  QWebChannel* channel_;
  ListBridge* bridge_;
  NotifyHandler notify_;
  LinkOpener openLink_;
  bool ready_ = false;
  int count_ = 0;
  int selection_ = -1;
};

}  // namespace tessaly
