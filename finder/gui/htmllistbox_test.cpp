// SPDX-License-Identifier: GPL-3.0-or-later
// HtmlListBox in a real web view: readiness, items and INDEX, selection notifications
// and their refusal, classes and unfolding, and the notifications of real mouse clicks.
#include "finder/gui/htmllistbox.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <vector>

#include "finder/gui/testsupport/guisupport.h"
#include "finder/itemmarkup.h"

using tessaly::HlNotify;
using tessaly::HtmlListBox;
using tessaly::testing::evaluateNow;
using tessaly::testing::inputWidget;
using tessaly::testing::itemPoint;
using tessaly::testing::kPageTimeoutMs;

class HtmlListBoxTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<HtmlListBox> list_;
  std::vector<HlNotify> notes_;
  int refuseSelection_ = 0;
  std::vector<QUrl> opened_;

  std::vector<int> codes() const {
    std::vector<int> result;
    for (const HlNotify& note : notes_) {
      result.push_back(note.code);
    }
    return result;
  }
  // Codes of the notifications other than pointer movement, which a real pointer
  // sends whenever it crosses an item.
  std::vector<int> codesWithoutHover() const {
    std::vector<int> result;
    for (int code : codes()) {
      if (code != tessaly::kHlnMouseMove && code != tessaly::kHlnMouseOver &&
          code != tessaly::kHlnMouseOut) {
        result.push_back(code);
      }
    }
    return result;
  }
  void addItems(int n) {
    for (int i = 0; i < n; ++i) {
      QString n = QString::number(i);
      list_->AddString("<IMG SRC=\"x\" WIDTH=16 HEIGHT=16><SPAN>&nbsp;Item " + n +
                       "</SPAN><DIV CLASS=\"INFODIV\" STYLE=\"display:none\">details " + n +
                       " <A HREF=\"file:///tmp/a%20b.txt\" target=\"_blank\">link</A></DIV>");
    }
  }

 private slots:
  void init() {
    notes_.clear();
    opened_.clear();
    refuseSelection_ = 0;
    list_ = std::make_unique<HtmlListBox>(1001, nullptr);
    list_->resize(300, 400);
    list_->setNotifyHandler([this](const HlNotify& note) {
      notes_.push_back(note);
      return note.code == tessaly::kHlnSelChanging ? refuseSelection_ : 0;
    });
    list_->setLinkOpener([this](const QUrl& url) { opened_.push_back(url); });
    list_->show();
    QCOMPARE(list_->AddString("early"), -1);  // not ready yet: refused
    QVERIFY(list_->Attach(205));
    QTRY_VERIFY_WITH_TIMEOUT(list_->isReady(), kPageTimeoutMs);
    QCOMPARE(codes(), std::vector<int>{tessaly::kHlnReady});
    QCOMPARE(notes_[0].controlId, 1001);
    notes_.clear();
  }
  void cleanup() { list_.reset(); }

  void unknownResourceIsRefused() { QVERIFY(!list_->Attach(206)); }

  void itemsGetConsecutiveIndexesAndAnAddedNotification() {
    QCOMPARE(list_->AddString("<SPAN>a</SPAN>"), 0);
    QCOMPARE(list_->AddString("<SPAN>b</SPAN>"), 1);
    QCOMPARE(list_->AddString("<SPAN>c</SPAN>"), 2);
    QCOMPARE(codes(), (std::vector<int>{tessaly::kHlnItemAdded, tessaly::kHlnItemAdded,
                                        tessaly::kHlnItemAdded}));
    QCOMPARE(notes_[2].newIndex, 2);
    QVERIFY(notes_[2].hasNewItem);
    QVERIFY(!notes_[2].hasOldItem);
    QCOMPARE(evaluateNow(*list_, "Array.from(document.getElementById('inner').children)"
                                 ".map(e => e.getAttribute('INDEX') + e.textContent).join(',')")
                 .toString(),
             QString("0a,1b,2c"));
    // The wrapper carries the four mouse handlers.
    QCOMPARE(evaluateNow(*list_, "document.getElementById('inner').children[1]"
                                 ".getAttribute('onmousemove')")
                 .toString(),
             QString("window.external.OnMouseMove(this)"));

    list_->SetCurSel(1);
    list_->ResetContent();
    QCOMPARE(list_->GetCurSel(), -1);
    QCOMPARE(list_->GetCount(), 0);
    QCOMPARE(list_->AddString("<SPAN>d</SPAN>"), 0);
    QCOMPARE(evaluateNow(*list_, "document.getElementById('inner').innerHTML").toString(),
             QString("<div index=\"0\" onclick=\"window.external.OnClick(this)\" "
                     "onmouseover=\"window.external.OnMouseOver(this)\" "
                     "onmouseout=\"window.external.OnMouseOut(this)\" "
                     "onmousemove=\"window.external.OnMouseMove(this)\"><span>d</span></div>"));
  }

  void setCurSelNotifiesEvenWithoutChangeAndCanBeRefused() {
    addItems(3);
    notes_.clear();
    QCOMPARE(list_->SetCurSel(2), -1);  // gives the previous selection: none
    QCOMPARE(list_->SetCurSel(2), 2);   // same position: notified again
    QCOMPARE(codes(), (std::vector<int>{tessaly::kHlnSelChanging, tessaly::kHlnSelChanged,
                                        tessaly::kHlnSelChanging, tessaly::kHlnSelChanged}));
    QVERIFY(!notes_[0].hasOldItem);
    QCOMPARE(notes_[0].oldIndex, 0);
    QCOMPARE(notes_[3].oldIndex, 2);
    QCOMPARE(notes_[3].newIndex, 2);

    notes_.clear();
    refuseSelection_ = 1;
    QCOMPARE(list_->SetCurSel(0), -1);
    QCOMPARE(list_->GetCurSel(), 2);
    QCOMPARE(codes(), std::vector<int>{tessaly::kHlnSelChanging});

    refuseSelection_ = 0;
    QCOMPARE(list_->SetCurSel(3), -1);  // out of range: nothing happens
    QCOMPARE(list_->GetCurSel(), 2);
    QCOMPARE(list_->SetCurSel(-1), 2);
    QCOMPARE(list_->GetCurSel(), -1);
    QVERIFY(!notes_.back().hasNewItem);
  }

  void classesAndUnfoldingReachThePage() {
    addItems(2);
    list_->setItemClass(1, "ITEMSEL");
    list_->callItemFunction("OnItemExpanding", 1);
    QCOMPARE(evaluateNow(*list_, "var i=document.getElementById('inner').children[1];"
                                 "i.className + ' ' + i.children[2].style.display + ' ' +"
                                 "getComputedStyle(i).fontWeight")
                 .toString(),
             QString("ITEMSEL block 700"));
    list_->callItemFunction("OnItemCollapsing", 1);
    QCOMPARE(evaluateNow(*list_, "document.getElementById('inner').children[1].children[2]"
                                 ".style.display")
                 .toString(),
             QString("none"));
  }

  void mouseClicksSendClickAndSelectionNotifications() {
    addItems(3);
    QPoint second = itemPoint(*list_, 1);
    QVERIFY(second.x() >= 0);
    notes_.clear();
    QTest::mouseClick(inputWidget(*list_), Qt::LeftButton, {}, second);
    QTRY_VERIFY_WITH_TIMEOUT(list_->GetCurSel() == 1, kPageTimeoutMs);
    QCOMPARE(codesWithoutHover(), (std::vector<int>{tessaly::kHlnClick, tessaly::kHlnSelChanging,
                                                    tessaly::kHlnSelChanged}));
    const HlNotify& changed = notes_.back();
    QVERIFY(!changed.hasOldItem);
    QCOMPARE(changed.newIndex, 1);

    // A click on the selected item is only a click.
    notes_.clear();
    QTest::mouseClick(inputWidget(*list_), Qt::LeftButton, {}, second);
    QTRY_VERIFY_WITH_TIMEOUT(!codesWithoutHover().empty(), kPageTimeoutMs);
    // Give a wrongly sent selection notification the time to arrive: wait for a page
    // round trip, which comes back only after every event the click produced.
    evaluateNow(*list_, "1");
    QCOMPARE(codesWithoutHover(), std::vector<int>{tessaly::kHlnClick});

    // Another item: click, changing (old 1, new 0), changed.
    notes_.clear();
    QTest::mouseClick(inputWidget(*list_), Qt::LeftButton, {}, itemPoint(*list_, 0));
    QTRY_VERIFY_WITH_TIMEOUT(list_->GetCurSel() == 0, kPageTimeoutMs);
    QCOMPARE(codesWithoutHover(), (std::vector<int>{tessaly::kHlnClick, tessaly::kHlnSelChanging,
                                                    tessaly::kHlnSelChanged}));
    QCOMPARE(notes_.back().oldIndex, 1);
    QVERIFY(notes_.back().hasOldItem);
  }

  void pointerMovesSendOverMoveAndOut() {
    addItems(2);
    QPoint first = itemPoint(*list_, 0);
    QPoint second = itemPoint(*list_, 1);
    notes_.clear();
    QTest::mouseMove(inputWidget(*list_), first);
    QTRY_VERIFY_WITH_TIMEOUT(!notes_.empty(), kPageTimeoutMs);
    QTest::mouseMove(inputWidget(*list_), second);
    QTRY_VERIFY_WITH_TIMEOUT(notes_.back().code == tessaly::kHlnMouseMove &&
                                 notes_.back().newIndex == 1,
                             kPageTimeoutMs);
    std::vector<int> seen = codes();
    auto firstOf = [&](int code, int index) {
      for (size_t i = 0; i < notes_.size(); ++i) {
        if (notes_[i].code == code && notes_[i].newIndex == index) return int(i);
      }
      return -1;
    };
    QVERIFY(firstOf(tessaly::kHlnMouseOver, 0) >= 0);
    QVERIFY(firstOf(tessaly::kHlnMouseOut, 0) > firstOf(tessaly::kHlnMouseOver, 0));
    QVERIFY(firstOf(tessaly::kHlnMouseOver, 1) > firstOf(tessaly::kHlnMouseOut, 0));
  }

  void linkClicksGoToTheOpenerAndTheListStays() {
    addItems(1);
    list_->callItemFunction("OnItemExpanding", 0);
    QVariant r = evaluateNow(*list_, "var a=document.querySelector('#inner a');"
                                     "var r=a.getBoundingClientRect();"
                                     "[Math.round(r.left+r.width/2), Math.round(r.top+r.height/2)]");
    QVariantList xy = r.toList();
    QCOMPARE(xy.size(), 2);
    QTest::mouseClick(inputWidget(*list_), Qt::LeftButton, {}, QPoint(xy[0].toInt(), xy[1].toInt()));
    QTRY_VERIFY_WITH_TIMEOUT(!opened_.empty(), kPageTimeoutMs);
    QCOMPARE(opened_.front().toLocalFile(), QString("/tmp/a b.txt"));
    QCOMPARE(evaluateNow(*list_, "document.getElementById('inner').children.length").toInt(), 1);
  }

  // The hit markup's file and folder links, clicked, must name the document and
  // its folder exactly, also when the names hold characters special in addresses.
  void hitLinksOpenTheirFileAndFolderWhateverTheirNames() {
    const std::string folder = "/tmp/C# 100%?";
    const std::string file = folder + "/a#b %41?&c.txt";
    tessaly::RankEntry hit;
    hit.vote = "70";
    hit.link = file;
    const tessaly::ItemLabels labels{"Ordner", "Datum", "[Zusammenfassung]", "[Datei]", "[Ordner]"};
    QCOMPARE(list_->AddString(QString::fromStdString(tessaly::hitItemMarkup(hit, "/opt", labels))), 0);
    list_->callItemFunction("OnItemExpanding", 0);
    for (int link = 0; link < 2; ++link) {
      opened_.clear();
      QVariant r = evaluateNow(*list_, QString("var a=document.querySelectorAll('#inner a')[%1];"
                                               "var r=a.getBoundingClientRect();"
                                               "[Math.round(r.left+r.width/2), Math.round(r.top+r.height/2)]")
                                           .arg(link));
      QVariantList xy = r.toList();
      QCOMPARE(xy.size(), 2);
      QTest::mouseClick(inputWidget(*list_), Qt::LeftButton, {}, QPoint(xy[0].toInt(), xy[1].toInt()));
      QTRY_VERIFY_WITH_TIMEOUT(!opened_.empty(), kPageTimeoutMs);
      QCOMPARE(opened_.front().toLocalFile(), QString::fromStdString(link == 0 ? file : folder));
    }
  }
};

TESSALY_GUI_TEST_MAIN(HtmlListBoxTest)
#include "htmllistbox_test.moc"
