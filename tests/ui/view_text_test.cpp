// The results view's text model: its line index and colour runs against a plain string with a
// colour per character, over fixed cases and a long random walk of edits.
#include <random>
#include <vector>

#include <QTest>

#include "ui/line_starts.h"
#include "ui/view_text.h"

namespace {

// The plain model: every character with its colours.
struct Plain {
    // text and colours keep the same length: one colour per QChar, at the same index.
    QString text;
    std::vector<int> colours;

    // Inserts s at pos and as many copies of c at the same index, so every later character keeps
    // its colour as it moves along.
    void insert(qsizetype pos, const QString& s, int c) {
        text.insert(pos, s);
        colours.insert(colours.begin() + pos, static_cast<size_t>(s.size()), c);
    }
    // Removes the half-open range [from, to) from both the text and the colours.
    void remove(qsizetype from, qsizetype to) {
        text.remove(from, to - from);
        colours.erase(colours.begin() + from, colours.begin() + to);
    }
};

// Empty when the model matches the plain one, else what differs.
QString differences(const ViewText& model, const Plain& plain) {
    // Checks text, line count, each line's start, text and lineOf mapping, the longest line, the
    // run structure and then the colour of each character, in that order, and reports only the
    // first mismatch.
    if (model.text() != plain.text)
        return QStringLiteral("text '%1' instead of '%2'").arg(model.text(), plain.text);
    // split yields one more part than there are breaks, so "a\nb\n" gives three lines, the last
    // one empty, and "" gives one empty line.
    const QStringList lines = plain.text.split(QLatin1Char('\n'));
    if (model.lineCount() != lines.size())
        return QStringLiteral("%1 lines instead of %2").arg(model.lineCount()).arg(lines.size());
    qsizetype start = 0;
    qsizetype longest = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (model.lineStart(i) != start || model.line(i) != lines[i])
            return QStringLiteral("line %1 wrong").arg(i);
        for (qsizetype p = start; p <= start + lines[i].size() && p <= plain.text.size(); ++p) {
            if (model.lineOf(p) != i)
                return QStringLiteral("lineOf(%1) is %2, not %3")
                    .arg(p)
                    .arg(model.lineOf(p))
                    .arg(i);
        }
        longest = std::max(longest, lines[i].size());
        // The +1 steps over the '\n' that split removed.
        start += lines[i].size() + 1;
    }
    // longestLine only has to be at least the real longest line, so a model may keep a larger
    // value after that line is shortened or removed.
    if (model.longestLine() < longest)
        return QStringLiteral("longest line %1 below %2").arg(model.longestLine()).arg(longest);
    const std::vector<ColourRun>& runs = model.runs();
    // The model must hold runs exactly when it holds text.
    if (plain.text.isEmpty() != runs.empty())
        return QStringLiteral("runs and text disagree on emptiness");
    for (size_t i = 0; i < runs.size(); ++i) {
        // The first run starts at 0, starts strictly increase, and neighbouring runs must differ
        // in colours, so equal neighbours must have been merged into one run.
        if (i == 0 ? runs[i].start != 0
                   : runs[i].start <= runs[i - 1].start || runs[i].colours == runs[i - 1].colours)
            return QStringLiteral("run %1 out of order or not merged").arg(i);
    }
    for (qsizetype p = 0; p < plain.text.size(); ++p) {
        if (model.coloursAt(p) != plain.colours[static_cast<size_t>(p)])
            return QStringLiteral("colours at %1").arg(p);
    }
    return {};
}

} // namespace

class ViewTextTest : public QObject {
    Q_OBJECT

  private slots:
    // Fixed texts for the line index: empty, no break, a trailing break, only breaks, and empty
    // lines in between, each appended in colour 1.
    void linesOfFixedTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("one line without a break") << "abc";
        QTest::newRow("ends with a break") << "a\nb\n";
        QTest::newRow("only breaks") << "\n\n\n";
        QTest::newRow("empty lines between") << "one\n\ntwo\n\n";
    }
    void linesOfFixedTexts() {
        QFETCH(QString, text);
        ViewText model;
        Plain plain;
        model.append(text, 1);
        plain.insert(0, text, 1);
        QCOMPARE(differences(model, plain), QString());
    }

    // Each row is a string of space-separated steps applied to both models, then the final text
    // and the colours as digits are checked. "+0:aa:0 +2:bb:1 +4:cc:0 -1:5" builds "aabbcc" in
    // 001100, removes [1,5) and leaves "ac" in 00.
    void editsKeepLinesAndColours_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colours");
        // Steps: "+pos:text:colours" inserts, "-from:to" removes, "*c" colours all.
        QTest::newRow("insert before the first run") << "+0:abc:0 +0:xy:1"
                                                     << "xyabc"
                                                     << "11000";
        QTest::newRow("insert inside a run, other colours") << "+0:abcd:0 +2:\n:1"
                                                            << "ab\ncd"
                                                            << "00100";
        QTest::newRow("remove across runs") << "+0:aa:0 +2:bb:1 +4:cc:0 -1:5"
                                            << "ac"
                                            << "00";
        QTest::newRow("remove the start of a run") << "+0:aa:0 +2:bb:1 -2:3"
                                                   << "aab"
                                                   << "001";
        QTest::newRow("remove everything") << "+0:a\nb:0 +3:c:1 -0:4"
                                           << ""
                                           << "";
        QTest::newRow("remove a line break joins two lines") << "+0:one\ntwo\nthree:0 -3:4"
                                                             << "onetwo\nthree"
                                                             << "000000000000";
        QTest::newRow("colour everything") << "+0:ab:0 +2:cd:1 *1"
                                           << "abcd"
                                           << "1111";
        QTest::newRow("the same colours merge") << "+0:ab:1 +1:x:1"
                                                << "axb"
                                                << "111";
    }
    void editsKeepLinesAndColours() {
        QFETCH(QString, steps);
        QFETCH(QString, text);
        QFETCH(QString, colours);
        ViewText model;
        Plain plain;
        for (const QString& step : steps.split(QLatin1Char(' '))) {
            // Dropping the step's first character leaves its fields: "+2:bb:1" gives 2, bb and 1,
            // "-1:5" gives 1 and 5, and "*1" gives 1.
            const QStringList parts = step.mid(1).split(QLatin1Char(':'));
            if (step.startsWith(QLatin1Char('+'))) {
                QString s = parts[1];
                model.insert(parts[0].toInt(), s, parts[2].toInt());
                plain.insert(parts[0].toInt(), s, parts[2].toInt());
            } else if (step.startsWith(QLatin1Char('-'))) {
                model.remove(parts[0].toInt(), parts[1].toInt());
                plain.remove(parts[0].toInt(), parts[1].toInt());
            } else {
                model.setAllColours(parts[0].toInt());
                std::fill(plain.colours.begin(), plain.colours.end(), parts[0].toInt());
            }
        }
        QCOMPARE(model.text(), text);
        QString shown;
        for (qsizetype p = 0; p < model.length(); ++p)
            shown += QString::number(model.coloursAt(p));
        QCOMPARE(shown, colours);
        QCOMPARE(differences(model, plain), QString());
    }

    // Text taken out with its runs and put back must restore both. "red\nblack\nred" has 13
    // characters; removing [2,12) takes "d\nblack\nre" and leaves "red", all in colour 0.
    void takenOutTextGoesBackWithItsColours() {
        ViewText model;
        model.append(u"red\n", 0);
        model.append(u"black\n", 1);
        model.append(u"red", 0);
        // The runs and text are taken before remove, while the range still exists.
        const std::vector<ColourRun> runs = model.runsIn(2, 12);
        const QString taken = model.mid(2, 12);
        const std::vector<ColourRun> before = model.runs();
        model.remove(2, 12);
        QCOMPARE(model.text(), QStringLiteral("red"));
        model.insert(2, taken, runs);
        QCOMPARE(model.text(), QStringLiteral("red\nblack\nred"));
        // The runs must equal those from before, so the colour-1 run comes back and the colour-0
        // parts around it end up as the same two runs, neither merged nor split further.
        QVERIFY(model.runs() == before);
        QCOMPARE(model.lineCount(), 3);
    }

    // Each step is "pos|text|colours" or "-from|to", and latin1 is the model's storage mode after
    // the last step. The model stays Latin-1 while every character is at most U+00FF and leaves it
    // once a wider one arrives; in the last row the removal empties the model and the plain text
    // appended after it brings Latin-1 back.
    void aCharacterBeyondLatin1KeepsTheTextExact_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("latin1");
        // Steps: "pos|text|colours" inserts (pos "end": appends as UTF-8, as a run does),
        // "-from|to" removes.
        QTest::newRow("ASCII stays Latin-1")
            << QStringList{"end|Old: Tag 6\n|0", "end|x\n|1"} << true;
        QTest::newRow("Latin-1 letters stay Latin-1")
            << QStringList{"end|User ID - Ren\u00e9\n|0", "3|\u00ff|1"} << true;
        QTest::newRow("beyond Latin-1 mid-run")
            << QStringList{"end|Old: Tag 6\nUser ID - |0", "end|\u03a9mega \U0001F511 <o@x>\n|1",
                           "end|after\n|0"}
            << false;
        QTest::newRow("beyond Latin-1 typed in the middle")
            << QStringList{"end|one\ntwo\nthree|0", "5|\u20ac\n|1", "0|\u00e9|0"} << false;
        QTest::newRow("emptied goes back to Latin-1")
            << QStringList{"end|a\u0416b\n|0", "-0|4", "end|plain\n|1"} << true;
    }
    // After every step the model must match the plain one; at the end the text read back as UTF-8
    // and each QChar read with at must equal the plain text, whatever storage the model chose.
    void aCharacterBeyondLatin1KeepsTheTextExact() {
        QFETCH(QStringList, steps);
        QFETCH(bool, latin1);
        ViewText model;
        Plain plain;
        for (const QString& step : steps) {
            const QStringList parts = step.split(QLatin1Char('|'));
            if (step.startsWith(QLatin1Char('-'))) {
                // parts[0] still holds the leading '-', so mid(1) takes the number.
                model.remove(parts[0].mid(1).toInt(), parts[1].toInt());
                plain.remove(parts[0].mid(1).toInt(), parts[1].toInt());
                continue;
            }
            const int colours = parts[2].toInt();
            if (parts[0] == QLatin1String("end")) {
                const QByteArray utf8 = parts[1].toUtf8();
                // "end" steps hand the model raw UTF-8 bytes, so its decoding is checked too; a
                // character outside the BMP, such as U+1F511, counts as two positions in both
                // models because the plain text holds it as a surrogate pair.
                model.appendUtf8(utf8.constData(), utf8.size(), colours);
                plain.insert(plain.text.size(), parts[1], colours);
            } else {
                model.insert(parts[0].toInt(), parts[1], colours);
                plain.insert(parts[0].toInt(), parts[1], colours);
            }
            QCOMPARE(differences(model, plain), QString());
        }
        QCOMPARE(model.isLatin1(), latin1);
        QCOMPARE(model.utf8(0, model.length()), plain.text.toUtf8());
        for (qsizetype p = 0; p < plain.text.size(); ++p)
            QCOMPARE(model.at(p), plain.text.at(p));
    }

    void aMapIsHeldInOneAndAHalfItsSize_data() {
        // Lines as long as a map's (some thirty characters on average); a user ID beyond
        // Latin-1 on every key, or in one place only, must not widen the rest of the map.
        QTest::addColumn<QString>("userId");
        // The int column says how often the given user ID replaces the ASCII one: 1 on every key,
        // 10 on every tenth key, and 1000000 in practice only on key 0, since a 4 MiB map holds
        // far fewer keys.
        QTest::addColumn<int>("everyNthKey");
        QTest::newRow("ASCII") << "Alice <alice@example.org>" << 1;
        QTest::newRow("Latin-1 user IDs") << "Ren\u00e9 M\u00fcller <rene@example.org>" << 1;
        QTest::newRow("a Japanese user ID on every key")
            << "\u5c71\u7530\u592a\u90ce <taro@example.jp>" << 1;
        QTest::newRow("one Greek letter in the whole map") << "\u03a9 <o@example.org>" << 1000000;
        QTest::newRow("a key emoji on every tenth key") << "Key \U0001F511 <k@example.org>" << 10;
    }
    void aMapIsHeldInOneAndAHalfItsSize() {
        QFETCH(QString, userId);
        QFETCH(int, everyNthKey);
        // Seven fixed lines of one key record; each pass of the loop adds them and then one user
        // ID line.
        const QByteArray key[] = {"Old: Public Key Packet(tag 6)(269 bytes)\n",
                                  "\tVer 4 - new\n",
                                  "\tPublic key creation time - Sat Dec 12 21:40:00 UTC 2026\n",
                                  "\tPub alg - RSA Encrypt or Sign(pub 1)\n",
                                  "\n",
                                  "\t\tRSA e(17 bits) - ...\n",
                                  "Old: User ID Packet(tag 13)(25 bytes)\n"};
        const QByteArray asciiId = "\tUser ID - Alice <alice@example.org>\n";
        const QByteArray ownId = "\tUser ID - " + userId.toUtf8() + "\n";
        QByteArray map;
        // Keys are added until the map reaches 4 << 20 = 4194304 bytes; key 0 always takes ownId
        // because 0 % n is 0 for every n.
        for (int keys = 0; map.size() < (4 << 20); ++keys) {
            for (const QByteArray& line : key)
                map += line;
            map += keys % everyNthKey == 0 ? ownId : asciiId;
        }
        // Handed over in the pieces a run appends.
        ViewText model;
        for (qsizetype at = 0; at < map.size();) {
            // Pieces are at most 65536 bytes; a byte of the form 10xxxxxx continues a UTF-8
            // character, so the cut moves back until the next piece begins on a character's first
            // byte.
            qsizetype n = std::min<qsizetype>(65536, map.size() - at);
            while (at + n < map.size() && (map[at + n] & 0xC0) == 0x80)
                --n; // a run hands over whole characters
            model.appendUtf8(map.constData() + at, n, 0);
            at += n;
        }
        model.squeeze();
        // The '\n' count plus one, since the text after the last break, here empty, is one more
        // line.
        QCOMPARE(model.lineCount(), map.count('\n') + 1);
        QCOMPARE(model.utf8(0, model.length()), map);
        // The held size may be at most one and a half times the map, 6291456 bytes for a map of
        // exactly 4194304; the map is slightly larger because the loop stops only after passing 4
        // MiB.
        QVERIFY2(
            model.heldBytes() <= map.size() * 3 / 2,
            qPrintable(
                QStringLiteral("%1 bytes held for %2").arg(model.heldBytes()).arg(map.size())));
    }

    // upperBound(x) counts the starts at or below x: with starts 0 and 7, 6 gives 1 and 7 gives 2.
    // A LineStarts begins holding the single start 0, as reset and starts[0] show.
    void lineStartsPastFourGiB() {
        // Starts are 32 bits wide until one passes 4 Gi; they widen without changing.
        const qsizetype big = qsizetype{5} << 30;
        LineStarts narrow;
        narrow.push_back(7);
        QCOMPARE(narrow.upperBound(6), 1);
        QCOMPARE(narrow.upperBound(7), 2);
        QCOMPARE(narrow.upperBound(big), 2);

        LineStarts starts;
        starts.push_back(10);
        starts.push_back(20);
        // shift(1, big) adds big to every start from index 1 on, so 10 and 20 become big + 10 and
        // big + 20, past 4 Gi, while starts[0] stays 0.
        starts.shift(1, big);
        QCOMPARE(starts.size(), 3);
        QCOMPARE(starts[0], 0);
        QCOMPARE(starts[1], big + 10);
        QCOMPARE(starts[2], big + 20);
        QCOMPARE(starts.upperBound(big + 10), 2);
        QCOMPARE(starts.upperBound(15), 1);
        // big − 1 goes in before big + 10; erase(1, 2) then removes just that entry, so shifting
        // back by big gives 10 and 20 again.
        starts.insert(1, {big - 1});
        QCOMPARE(starts[1], big - 1);
        QCOMPARE(starts[2], big + 10);
        starts.erase(1, 2);
        starts.shift(1, -big);
        QCOMPARE(starts[1], 10);
        QCOMPARE(starts[2], 20);
        // reset returns to the single start 0, and a wide start is pushed straight onto it.
        starts.reset();
        QCOMPARE(starts.size(), 1);
        starts.push_back(big);
        QCOMPARE(starts[1], big);
    }

    // PIECE_SIZE is the view's own piece size; pieces of 3 characters make most inserts and
    // removals cross piece boundaries.
    void randomEditsMatchThePlainModel_data() {
        QTest::addColumn<int>("pieceSize");
        QTest::newRow("the view's pieces") << int{PieceText::PIECE_SIZE};
        QTest::newRow("pieces of 3 characters") << 3;
    }
    void randomEditsMatchThePlainModel() {
        QFETCH(int, pieceSize);
        // The fixed seed makes the 3000 steps the same on every run, so a failing step can be
        // replayed.
        std::mt19937 random(20261212);
        // The snippets mix letters, single and double breaks, a Latin-1 letter, a Greek letter and
        // a surrogate pair, so edits split and join lines and switch the model out of Latin-1.
        const QString pieces[] = {QStringLiteral("a"),
                                  QStringLiteral("\n"),
                                  QStringLiteral("line\n"),
                                  QStringLiteral("two\nbreaks\n"),
                                  QStringLiteral("x\xE4y"),
                                  QStringLiteral("\n\n"),
                                  QStringLiteral("\u03a9\n\U0001F511")};
        ViewText model(pieceSize);
        Plain plain;
        for (int step = 0; step < 3000; ++step) {
            const qsizetype length = plain.text.size();
            // op 0 inserts at the end, 1 to 4 at a random position up to the end, 5 to 8 remove
            // when there is text, and 9 recolours everything one time in ten; otherwise the step
            // changes nothing.
            const unsigned op = random() % 10;
            if (op < 5) {
                const qsizetype pos =
                    op == 0 ? length : static_cast<qsizetype>(random() % (length + 1));
                const QString& s = pieces[random() % std::size(pieces)];
                const int c = static_cast<int>(random() % 2);
                model.insert(pos, s, c);
                plain.insert(pos, s, c);
            } else if (op < 9 && length > 0) {
                const qsizetype from = static_cast<qsizetype>(random() % length);
                // Removes 1 to 8 characters, never past the end: with length 5 and from 3 the
                // bound is 2, so to is 4 or 5.
                const qsizetype to =
                    from + 1 +
                    static_cast<qsizetype>(random() % std::min<qsizetype>(length - from, 8));
                model.remove(from, to);
                plain.remove(from, to);
            } else if (op == 9 && random() % 10 == 0) {
                const int c = static_cast<int>(random() % 2);
                model.setAllColours(c);
                std::fill(plain.colours.begin(), plain.colours.end(), c);
            }
            // Checked after every step, so the failure names the first step at which the models
            // diverged.
            const QString wrong = differences(model, plain);
            if (!wrong.isEmpty())
                QFAIL(qPrintable(QStringLiteral("step %1: %2").arg(step).arg(wrong)));
        }
    }
};

QTEST_MAIN(ViewTextTest)
#include "view_text_test.moc"
