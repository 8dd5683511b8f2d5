// The find bar: Ctrl+F, Enter and F3 forward, Shift+F3 back, the match selected and in sight,
// the wrap and not-found notes, case folded unless asked; and the search it runs on.
#include <memory>
#include <random>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "ui/find_bar.h"
#include "ui/results_view.h"
#include "ui/text_search.h"
#include "ui/vevoda_dlg.h"
#include "ui_test_support.h"

namespace {

// The span of a selection in the view as character offsets, start included and end excluded, as
// selectionOf derives it.
struct Selection {
    qsizetype start;
    qsizetype end;
};

// Digits and letters, a little longer than the 65536 characters of a search's piece.
QString longWord() {
    // The fixed seed gives the same word on every call, so the word written into the text and the
    // needles of the data rows are one word, and its toUpper form is its case-folded twin.
    std::mt19937 random(3);
    QString word;
    // 65540 characters: four more than a piece, so a needle of this length can never fit inside
    // one piece.
    for (int i = 0; i < 65540; ++i)
        word += QLatin1Char("0123456789xyz"[random() % 13]);
    return word;
}

// Derives the selection from the caret, taking the caret to stand at the selection's end: "KEY"
// selected at 6 leaves the caret at 9 with 3 characters selected, giving {6, 9}.
Selection selectionOf(const CQORRichEdit* view) {
    const qsizetype caret = view->cursorPosition();
    const qsizetype length = view->selectedText().size();
    return {caret - length, caret};
}

} // namespace

class FindTest : public QObject {
    Q_OBJECT

  private slots:
    // Each test gets its own TempConfigHome and dialog; the window must be active before key
    // clicks and focus checks can be relied on.
    void init() {
        home_ = std::make_unique<TempConfigHome>();
        dialog_ = std::make_unique<CVEVOdaDlg>();
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
        view_ = dialog_->resultsView();
    }
    void cleanup() {
        // The dialog is destroyed first, while the config home it was made under still exists.
        dialog_.reset();
        home_.reset();
    }

    void searchMatchesTheLibrarysOwn_data() {
        QTest::addColumn<int>("caseSensitive");
        QTest::newRow("without case") << 0;
        QTest::newRow("with case") << 1;
    }
    void searchMatchesTheLibrarysOwn() {
        // Random texts over a few letters, needles at every offset of the 8-character steps.
        QFETCH(int, caseSensitive);
        const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        std::mt19937 random(7);
        // Besides plain letters, the text holds '@' and '`', which differ only in bit 0x20 as 'A'
        // and 'a' do but are not letters; the Kelvin sign U+212A, which Unicode folds to 'k'; é;
        // and a space.
        const QString letters = QStringLiteral("aAbB@`k\u212A\u00e9 ");
        for (int round = 0; round < 300; ++round) {
            QString text;
            // Texts of 0 to 69 characters, so the empty text is covered as well.
            const int n = static_cast<int>(random() % 70);
            for (int i = 0; i < n; ++i)
                text += letters[static_cast<int>(random() % letters.size())];
            QString needle;
            // Needles of 1 to 3 characters, drawn from the first six letters.
            const int m = 1 + static_cast<int>(random() % 3);
            for (int i = 0; i < m; ++i)
                needle += letters[static_cast<int>(random() % 6)]; // ASCII only
            // from runs up to and including text.size(), the position after the last character.
            for (qsizetype from = 0; from <= text.size(); ++from) {
                qsizetype expected = QStringView(text).indexOf(needle, from, cs);
                QCOMPARE(findForward(text, needle, from, cs), expected);
                // A backward search reports the last match ending at or before from: the library
                // call sees only the first from characters and starts no later than from -
                // needle.size. With from 5 and a 2-character needle, the match can start at 3 at
                // most; a from shorter than the needle leaves no room, so -1.
                qsizetype back = from >= needle.size() ? QStringView(text).first(from).lastIndexOf(
                                                             needle, from - needle.size(), cs)
                                                       : -1;
                QCOMPARE(findBackward(text, needle, from, cs), back);
            }
        }
    }

    void latin1SearchMatchesUtf16_data() {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("caseSensitive");
        // The scan (an ASCII first letter without case) and the piece by piece search (the
        // rest) over words set across the borders of the 65536-character pieces.
        QTest::newRow("ASCII without case") << "XYZZY" << 0;
        QTest::newRow("ASCII with case") << "xyzzy" << 1;
        QTest::newRow("ASCII with case, other case") << "XYZZY" << 1;
        QTest::newRow("Latin-1 first without case") << "\u00c9QQ" << 0;
        QTest::newRow("Latin-1 first with case") << "\u00e9qq" << 1;
        QTest::newRow("beyond Latin-1 without case") << "\u212a\u00e9" << 0;
        QTest::newRow("beyond Latin-1 with case") << "\u212a" << 1;
        QTest::newRow("one letter without case") << "B" << 0;
        QTest::newRow("longer than a piece") << longWord() << 1;
        QTest::newRow("longer than a piece without case") << longWord().toUpper() << 0;
    }
    // The wide text is 4 × 65536 + 100 characters, so it spans five pieces.
    void latin1SearchMatchesUtf16() {
        QFETCH(QString, needle);
        QFETCH(int, caseSensitive);
        const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        std::mt19937 random(11);
        const QString letters = QStringLiteral("aAbB`k\u00e9\u00c9\u00ff ");
        QString wide;
        for (int i = 0; i < 4 * 65536 + 100; ++i)
            wide += letters[static_cast<int>(random() % letters.size())];
        // Each replacement keeps the length, and each planted word crosses or nears a border:
        // "xyzzy" at 65534 covers 65534 to 65538, "éqq" at 131071 crosses 131072, the long word
        // starts at 131172 and crosses 196608, and "xYzZy" at 262142 crosses 262144.
        wide.replace(100, 3, QStringLiteral("\u00e9qq"));
        wide.replace(65534, 5, QStringLiteral("xyzzy"));
        wide.replace(2 * 65536 - 1, 3, QStringLiteral("\u00e9qq"));
        wide.replace(2 * 65536 + 100, longWord().size(), longWord());
        wide.replace(4 * 65536 - 2, 5, QStringLiteral("xYzZy"));
        const QByteArray held = wide.toLatin1();
        // A character that Latin-1 cannot hold would not come back unchanged, so this proves that
        // held and wide hold the same text.
        QCOMPARE(QString::fromLatin1(held), wide);
        const QLatin1StringView latin1(held);
        // Starting points at 0, beside each planted word, on both sides of each 65536 border and
        // at the text's end.
        const qsizetype froms[] = {0,      1,      101,    65533,  65534,           65535,
                                   65536,  65537,  131070, 131071, 131072,          196640,
                                   262142, 262143, 262144, 262148, wide.size() - 5, wide.size()};
        for (qsizetype from : froms) {
            // The Latin-1 bytes and the UTF-16 copy must give the same answer in both directions,
            // whether found or not.
            QCOMPARE(findForward(latin1, needle, from, cs), findForward(wide, needle, from, cs));
            QCOMPARE(findBackward(latin1, needle, from, cs), findBackward(wide, needle, from, cs));
        }
    }

    void ctrlFEnterAndF3GoThroughTheMatches() {
        // The three lines put KEY at 6, key at 19 and Key at 33 in the 43-character text.
        view_->append("alpha KEY one\nbeta key two\ngamma Key three\n", 43);
        view_->setFocus();
        view_->setSelection(0, 0);
        QTest::keyClick(view_, Qt::Key_F, Qt::ControlModifier); // the view lets it through
        CFindBar* bar = dialog_->findBar();
        QVERIFY(bar->isVisible());
        auto* edit = control<QLineEdit>(*bar, "findEdit");
        QCOMPARE(QApplication::focusWidget(), edit);
        QTest::keyClicks(edit, QStringLiteral("key"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(view_->selectedText(), QStringLiteral("KEY")); // without case by default
        QCOMPARE(selectionOf(view_).start, 6);
        QVERIFY(!dialog_->isRunning()); // Enter finds; it does not press "Read File"
        QTest::keyClick(edit, Qt::Key_F3);
        QCOMPARE(selectionOf(view_).start, 19);
        QTest::keyClick(view_, Qt::Key_F3); // F3 from the view as well
        QCOMPARE(selectionOf(view_).start, 33);
        QCOMPARE(bar->note(), QString());
        // No match lies after the one at 33, so F3 wraps to the top and says so in the note.
        QTest::keyClick(edit, Qt::Key_F3);
        QCOMPARE(selectionOf(view_).start, 6);
        QCOMPARE(bar->note(), QStringLiteral("Passed the end; went on from the top"));
        // Going back from 6 likewise wraps, this time to the last match at 33.
        QTest::keyClick(edit, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(selectionOf(view_).start, 33);
        QCOMPARE(bar->note(), QStringLiteral("Passed the top; went on from the end"));
        // A find that does not wrap clears the note again.
        QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(selectionOf(view_).start, 19);
        QCOMPARE(bar->note(), QString());

        // Match case: only the "key" of the second line is left, found again from the top.
        clickControl(controlNamed(*bar, "findCaseBox"));
        // With case, no "key" follows 33, so Enter wraps round to the only one, at 19.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(selectionOf(view_).start, 19);
        QCOMPARE(bar->note(), QStringLiteral("Passed the end; went on from the top"));
        // selectAll before typing makes the new word replace the old one in the edit.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Key"));
        QTest::keyClick(edit, Qt::Key_Return);
        // From 19, "Key" with case comes next at 33 with no wrap, so the note is empty.
        QCOMPARE(selectionOf(view_).start, 33);
        QCOMPARE(bar->note(), QString());

        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("delta"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(bar->note(), QStringLiteral("Not found"));
        QCOMPARE(selectionOf(view_).start, 33); // the selection stays

        // Escape hides only the bar; the dialog stays open.
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
        QVERIFY(dialog_->isVisible());
    }

    void aMatchFarDownIsScrolledIntoSight() {
        std::string text;
        for (int i = 0; i < 20000; ++i)
            text += "line " + std::to_string(i) + "\n";
        text += "the needle\n";
        view_->append(text.data(), text.size());
        view_->setSelection(0, 0);
        QCOMPARE(view_->firstVisibleLine(), 0);
        dialog_->openFind();
        QTest::keyClicks(control<QLineEdit>(*dialog_->findBar(), "findEdit"),
                         QStringLiteral("NEEDLE"));
        // The uppercase "NEEDLE" finds the lowercase "needle" because case is folded unless the
        // box is ticked.
        dialog_->findNext(true);
        QCOMPARE(view_->selectedText(), QStringLiteral("needle"));
        // The found line must be in sight: the first visible line has moved to within 100 lines
        // before it, and not past it.
        QVERIFY(view_->firstVisibleLine() > 19900);
        QVERIFY(view_->firstVisibleLine() <= 20000);
    }

  private:
    std::unique_ptr<TempConfigHome> home_;
    std::unique_ptr<CVEVOdaDlg> dialog_;
    // Points into dialog_ and is set in init, so it is valid only while dialog_ lives.
    CQORRichEdit* view_ = nullptr;
};

QTEST_MAIN(FindTest)
#include "find_test.moc"
