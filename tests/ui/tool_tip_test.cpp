// The dialog's tooltips: the colours and width, every control's tip, none on the group boxes
// and labels, and the codes of the tooltip control.
#include <memory>

#include <QCheckBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>

#include "ui/tag_selection.h"
#include "ui/tool_tip.h"
#include "ui/vevoda_dlg.h"
#include "ui_test_support.h"

namespace {

// The mouse rests on `widget`: the platform sends it a tooltip event.
void restMouseOn(QWidget* widget) {
    // The point is the widget's centre in its own coordinates; the event carries both that local
    // point and its global position from mapToGlobal, as a real hover does.
    QPoint at(widget->width() / 2, widget->height() / 2);
    QHelpEvent rest(QEvent::ToolTip, at, widget->mapToGlobal(at));
    // sendEvent delivers synchronously, so the tip's reaction is visible to the very next check
    // without running the event loop.
    QApplication::sendEvent(widget, &rest);
}

} // namespace

// Qt Test calls init before and cleanup after every slot, so each test gets a new dialog in a new
// config folder; the last three tests build their own CQORToolTip and use neither.
class ToolTipTest : public QObject {
    Q_OBJECT

  private slots:
    // The config home is made before the dialog, so any settings the dialog reads or writes land
    // in the temporary folder.
    void init() {
        home_ = std::make_unique<TempConfigHome>();
        dialog_ = std::make_unique<CVEVOdaDlg>();
        dialog_->show();
    }
    // This is the reverse order of init: the dialog goes while XDG_CONFIG_HOME still points at the
    // temporary folder, then TempConfigHome restores the variable.
    void cleanup() {
        dialog_.reset();
        home_.reset();
    }

    // A created tip with error code 0 must be a top-level window with no parent, with the given
    // window and text colours and the 400-pixel maximum width that later tests bound the shown tip
    // by.
    void appearance() {
        CQORToolTip* tip = dialog_->toolTip();
        QVERIFY(tip->created());
        QCOMPARE(tip->lastError(), 0u);
        QVERIFY(tip->isWindow());
        QCOMPARE(tip->parentWidget(), nullptr); // free-standing, no owner window
        QCOMPARE(tip->palette().color(QPalette::Window), QColor(58, 110, 165));
        QCOMPARE(tip->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(tip->maximumWidth(), 400);
    }

    // Each row pairs a control's object name with its exact tip text; the row name only labels the
    // row in the test log. Only tag boxes 1, 14, 17, 18 and 63 are sampled here;
    // everyTagBoxShowsItsPacketName checks every box.
    void everyControlShowsItsTip_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::newRow("path edit") << "pathEdit"
                                   << "Enter name of exported key file";
        QTest::newRow("...") << "browseButton"
                             << "Click on this button to search for a key file";
        QTest::newRow("Debug All") << "debugAllBox"
                                   << "Turns on all debug information";
        QTest::newRow("PGP Headers") << "debugHeadersBox"
                                     << "Debug PGP Header procession";
        QTest::newRow("Processing") << "debugProcessingBox"
                                    << "Debug PGP processing";
        QTest::newRow("I/O") << "debugIoBox"
                             << "Debug I/O processing";
        QTest::newRow("Dynamic") << "dynamicRadio"
                                 << "File Type is to be determined Dynamically";
        QTest::newRow("Binary Data") << "binaryRadio"
                                     << "File Type is Binary";
        QTest::newRow("BASE64") << "base64Radio"
                                << "File type is Base64 encoded (used --armor option)";
        QTest::newRow("Hex Chars") << "hexRadio"
                                   << "File Type is hexadecimal characters";
        QTest::newRow("results view") << "resultsView"
                                      << "Results Output Here, Right-click of options";
        QTest::newRow("Read File") << "readFileButton"
                                   << "Open File and process contents";
        QTest::newRow("Done") << "doneButton"
                              << "Exit Program";
        QTest::newRow("tag list") << "tagList"
                                  << "Select the Tag to Decode/Process";
        QTest::newRow("Tag 1") << "tagBox1"
                               << "Public-Key Encrypted Session Key Packet";
        QTest::newRow("Tag 14") << "tagBox14"
                                << "Public-Subkey Packet";
        QTest::newRow("Tag 17") << "tagBox17"
                                << "User Attribute Packet";
        QTest::newRow("Tag 18") << "tagBox18"
                                << "Sym. Encrypted and Integrity Protected Data Packet";
        QTest::newRow("Tag 63") << "tagBox63"
                                << "Private or Experimental Values 4";
        QTest::newRow("Dump first 2048") << "dump2048Radio"
                                         << "Dump First 2048 Bytes of the Data";
        QTest::newRow("Only Dump first 256") << "dump256Radio"
                                             << "Dump only the first 256 Bytes of the Data";
        QTest::newRow("Dump All Data") << "dumpAllRadio"
                                       << "Dump All of the Data";
    }
    // The registered text is checked first, then the shown tip: resting the mouse must make it
    // visible, record the control it belongs to, show the same text and stay within 400 pixels,
    // and a Leave event must hide it again.
    void everyControlShowsItsTip() {
        QFETCH(QString, control);
        QFETCH(QString, text);
        // controlNamed stops the whole process with qFatal when no child has this object name, so
        // a renamed control ends the run rather than failing one row.
        QWidget* c = controlNamed(*dialog_, control.toLatin1().constData());
        CQORToolTip* tip = dialog_->toolTip();
        QCOMPARE(tip->toolText(c), text);
        restMouseOn(c);
        QVERIFY(tip->isVisible());
        QCOMPARE(tip->shownFor(), c);
        QCOMPARE(tip->text(), text);
        QVERIFY(tip->width() <= 400);
        // Leave is sent to the control itself, the event a widget receives when the pointer moves
        // off it.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(c, &leave);
        QVERIFY(!tip->isVisible());
    }

    // The expected text comes from TAG_LIST: entryOfBox maps box b to its list entry, and
    // section("- ", 1) keeps everything after the first "- ", so "14 - Public-Subkey Packet" would
    // give "Public-Subkey Packet".
    void everyTagBoxShowsItsPacketName() {
        CQORToolTip* tip = dialog_->toolTip();
        for (int b = 0; b < TAG_BOX_COUNT; ++b) {
            QString name = QString::fromLatin1(TAG_LIST[entryOfBox(b)].text).section("- ", 1);
            QCOMPARE(tip->toolText(dialog_->tags()->box(b)), name);
        }
    }

    // Collects the widgets that must stay silent: every group box at any depth, the labels that
    // are direct children of the dialog, and the separator line. For each, no tip text may be
    // registered, hovering must not show the tip, and Qt's own toolTip property must be empty too.
    void noTipOnGroupBoxesAndLabels() {
        CQORToolTip* tip = dialog_->toolTip();
        QList<QWidget*> silent;
        for (QGroupBox* box : dialog_->findChildren<QGroupBox*>())
            silent << box;
        // The template's labels; the find bar's own are not the dialog's controls.
        for (QLabel* label : dialog_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            silent << label;
        silent << controlNamed(*dialog_, "separatorLine");
        // The count pins the set to 5 group boxes, 4 labels and one line, so adding a group box or
        // a direct-child label changes the count and fails here.
        QCOMPARE(silent.size(), 5 + 4 + 1); // labels: tags, file name, results, newer notice
        for (QWidget* w : silent) {
            QCOMPARE(tip->toolText(w), QString());
            restMouseOn(w);
            // The object name in the failure message tells which widget showed a tip.
            QVERIFY2(!tip->isVisible(), qPrintable(w->objectName()));
            QVERIFY(w->toolTip().isEmpty());
        }
    }

    // A stand-alone tip goes through create, setMaxTipWidth, addTool and activate; the text is 40
    // repeats of an 11-character phrase, 440 characters, and the shown tip must be exactly 400
    // pixels wide and taller than three lines of its font, so it wrapped.
    void aLongTipWrapsAtTheMaximumWidth() {
        CQORToolTip tip;
        QVERIFY(tip.create());
        tip.setMaxTipWidth(400);
        QWidget control;
        control.resize(50, 20);
        control.show();
        QByteArray text;
        for (int i = 0; i < 40; ++i)
            text += "a long tip ";
        QVERIFY(tip.addTool(&control, text.constData()));
        tip.activate(true);
        restMouseOn(&control);
        QVERIFY(tip.isVisible());
        QCOMPARE(tip.width(), 400);
        QVERIFY(tip.height() > 3 * tip.fontMetrics().height());
    }

    // Before create, addTool fails with TT_NOT_CREATED; after create, a null control or null text
    // fails with TT_INVALID_PARAMETER; a successful call sets lastError back to 0 and toolText
    // returns the registered text.
    void codes() {
        CQORToolTip tip;
        QWidget control;
        QVERIFY(!tip.created());
        QVERIFY(!tip.addTool(&control, "text"));
        QCOMPARE(tip.lastError(), TT_NOT_CREATED);
        QVERIFY(tip.create());
        QVERIFY(tip.created());
        QCOMPARE(tip.lastError(), 0u);
        // Comes after create, so TT_INVALID_PARAMETER rather than TT_NOT_CREATED is what these
        // checks see.
        QVERIFY(!tip.addTool(nullptr, "text"));
        QCOMPARE(tip.lastError(), TT_INVALID_PARAMETER);
        QVERIFY(!tip.addTool(&control, nullptr));
        QCOMPARE(tip.lastError(), TT_INVALID_PARAMETER);
        QVERIFY(tip.addTool(&control, "text"));
        QCOMPARE(tip.lastError(), 0u);
        QCOMPARE(tip.toolText(&control), QStringLiteral("text"));
    }

    // Without activate(true), a created tip with a registered control stays hidden on hover;
    // create and addTool results are left unchecked here because codes covers them.
    void noTipBeforeActivation() {
        CQORToolTip tip;
        tip.create();
        QWidget control;
        control.show();
        tip.addTool(&control, "text");
        restMouseOn(&control);
        QVERIFY(!tip.isVisible());
    }

  private:
    std::unique_ptr<TempConfigHome> home_;
    std::unique_ptr<CVEVOdaDlg> dialog_;
};

QTEST_MAIN(ToolTipTest)
#include "tool_tip_test.moc"
