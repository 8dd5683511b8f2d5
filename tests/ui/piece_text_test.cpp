// The results view's characters in pieces: against a plain QString over long random walks of
// edits with pieces of a few characters (so that every edit and search crosses borders), with
// characters of every width: Latin-1, beyond it, surrogate pairs and lone surrogates.
#include <random>
#include <vector>

#include <QTest>

#include "ui/piece_text.h"

namespace {

// Empty when `text` holds `plain`, else what differs.
QString differences(const PieceText& text, const QString& plain) {
    if (text.length() != plain.size())
        return QStringLiteral("length %1 instead of %2").arg(text.length()).arg(plain.size());
    if (text.mid(0, text.length()) != plain)
        return QStringLiteral("text '%1' instead of '%2'").arg(text.mid(0, text.length()), plain);
    for (qsizetype p = 0; p < plain.size(); ++p) {
        if (text.at(p) != plain.at(p))
            return QStringLiteral("at(%1)").arg(p);
    }
    if (text.utf8(0, text.length()) != plain.toUtf8())
        return QStringLiteral("UTF-8 of '%1'").arg(plain);
    const bool latin1 =
        std::all_of(plain.begin(), plain.end(), [](QChar c) { return c.unicode() < 0x100; });
    if (text.isLatin1() != latin1)
        return QStringLiteral("isLatin1() is %1").arg(text.isLatin1());
    return {};
}

// Searches for `needle` from some forty positions spread over the text, both ways and with and
// without case, against QString's own.
QString searchDifferences(const PieceText& text, const QString& plain, const QString& needle) {
    const qsizetype step = std::max<qsizetype>(1, plain.size() / 40);
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (qsizetype from = 0; from <= plain.size(); from += step) {
            const qsizetype forward = QStringView(plain).indexOf(needle, from, cs);
            if (text.findForward(needle, from, cs) != forward)
                return QStringLiteral("'%1' forward from %2 in '%3': %4 instead of %5 (%6)")
                    .arg(needle)
                    .arg(from)
                    .arg(plain)
                    .arg(text.findForward(needle, from, cs))
                    .arg(forward)
                    .arg(cs);
            const qsizetype back =
                from >= needle.size()
                    ? QStringView(plain).first(from).lastIndexOf(needle, from - needle.size(), cs)
                    : -1;
            if (text.findBackward(needle, from, cs) != back)
                return QStringLiteral("'%1' backward to %2 in '%3'")
                    .arg(needle)
                    .arg(from)
                    .arg(plain);
        }
    }
    return {};
}

} // namespace

class PieceTextTest : public QObject {
    Q_OBJECT

  private slots:
    void randomEditsMatchAPlainString_data() {
        QTest::addColumn<int>("pieceSize");
        QTest::newRow("pieces of 1") << 1;
        QTest::newRow("pieces of 2") << 2;
        QTest::newRow("pieces of 3") << 3;
        QTest::newRow("pieces of 7") << 7;
        QTest::newRow("the view's pieces") << int{PieceText::PIECE_SIZE};
    }
    void randomEditsMatchAPlainString() {
        QFETCH(int, pieceSize);
        std::mt19937 random(static_cast<unsigned>(20261212 + pieceSize));
        const QString pieces[] = {
            QStringLiteral("a"),
            QStringLiteral("\n"),
            QStringLiteral("Line\n"),
            QStringLiteral("Ren\u00e9"),
            QStringLiteral("\u03a9mega"),
            QStringLiteral("\U0001F511"),
            QString(QChar(0xD83D)),
            QString(QChar(0xDD11)),
            QStringLiteral("\u5c71\u7530 <t@x>\n"),
            QStringLiteral("User ID - Sigur\u00f0ur \u0141ukasz \U0001F511 <s@x>\n")};
        const QByteArray ascii[] = {"Old: Tag 6\n", "x", "\tVer 4 - new\n"};
        PieceText text(pieceSize);
        QString plain;
        for (int step = 0; step < 2500; ++step) {
            const qsizetype length = plain.size();
            const unsigned op = random() % 10;
            if (op < 2) {
                const QByteArray& s = ascii[random() % std::size(ascii)];
                text.appendAscii(s.constData(), s.size());
                plain += QLatin1StringView(s);
            } else if (op < 6) {
                const qsizetype pos =
                    op == 2 ? length : static_cast<qsizetype>(random() % (length + 1));
                const QString& s = pieces[random() % std::size(pieces)];
                text.insert(pos, s);
                plain.insert(pos, s);
            } else if (op < 9 && length > 0) {
                const qsizetype from = static_cast<qsizetype>(random() % length);
                const qsizetype to =
                    from + 1 +
                    static_cast<qsizetype>(random() % std::min<qsizetype>(length - from, 12));
                text.remove(from, to);
                plain.remove(from, to - from);
            } else if (op == 9 && random() % 50 == 0) {
                text.remove(0, length);
                plain.clear();
            }
            QString wrong = differences(text, plain);
            if (wrong.isEmpty() && step % 25 == 0 && plain.size() > 2) {
                // A needle cut from the text (so it is there at least once), of up to six
                // characters, crossing borders wherever it stands; whole characters, as one
                // types them, with no lone surrogate (Qt's own search treats a lone surrogate in a
                // needle differently by what stands around the match).
                qsizetype at = static_cast<qsizetype>(random() % (plain.size() - 1));
                qsizetype end = std::min<qsizetype>(at + 1 + random() % 6, plain.size());
                if (plain[at].isLowSurrogate())
                    ++at;
                if (end < plain.size() && plain[end].isLowSurrogate())
                    ++end;
                const QString needle = plain.mid(at, end - at).toUpper();
                if (!needle.isEmpty() && QString::fromUtf8(needle.toUtf8()) == needle)
                    wrong = searchDifferences(text, plain, needle);
            }
            if (!wrong.isEmpty())
                QFAIL(qPrintable(QStringLiteral("step %1: %2").arg(step).arg(wrong)));
        }
    }

    void aPairBroughtTogetherAcrossABorderStaysOneCharacter() {
        // A lone high surrogate ends one piece and a lone low one starts the next: once they
        // stand side by side they are one character, in UTF-8 too.
        PieceText text(2);
        text.insert(0, u"ab");
        text.insert(2, QString(QChar(0xD83D)));
        text.insert(3, u"c");
        text.insert(4, QString(QChar(0xDD11)));
        text.remove(3, 4);
        QCOMPARE(text.mid(0, text.length()), QStringLiteral("ab\U0001F511"));
        QCOMPARE(text.utf8(0, text.length()), QStringLiteral("ab\U0001F511").toUtf8());
    }

    void aMatchAcrossPiecesIsFound_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("at");
        QTest::newRow("ASCII across two borders") << "xxxCLOSING FILEyy"
                                                  << "closing file" << 3;
        QTest::newRow("beyond Latin-1 across a border") << "ab\u0416\u0417\u0418cd"
                                                        << "\u0417\u0418c" << 3;
        QTest::newRow("from a Latin-1 piece into a UTF-8 one") << "Ren\u00e9 \u03a9"
                                                               << "\u00c9 \u03c9" << 3;
    }
    void aMatchAcrossPiecesIsFound() {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(int, at);
        PieceText held(4);
        held.insert(0, text);
        QCOMPARE(held.findForward(needle, 0, Qt::CaseInsensitive), at);
        QCOMPARE(held.findBackward(needle, held.length(), Qt::CaseInsensitive), at);
        QCOMPARE(held.findForward(needle, at + 1, Qt::CaseInsensitive), -1);
        QCOMPARE(held.findBackward(needle, at + needle.size() - 1, Qt::CaseInsensitive), -1);
    }
};

QTEST_MAIN(PieceTextTest)
#include "piece_text_test.moc"
