// The tag list and the tag boxes: each follows the other, the boxes give the set a run dumps
// and stores, and the stored set is shown again at the next start.
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "settings/stored_settings.h"
#include "ui/tag_selection.h"
#include "ui/vevoda_dlg.h"
#include "ui_test_support.h"

using Dialog = std::unique_ptr<CVEVOdaDlg>;

namespace {

// These texts are compared whole against the list's current text.
const char* const ENTRY_TAG_13 = "Tag 13  - User ID Packet";
const char* const ENTRY_MULTIPLE_TEXT = "TagS    - Multiple Tags Selected";

Dialog openDialog() {
    auto dialog = std::make_unique<CVEVOdaDlg>();
    dialog->show();
    return dialog;
}

// The set is stored before the dialog is built, so the dialog reads it as it starts.
Dialog openDialogWithStoredSet(uint32_t set) {
    DialogSettings stored;
    stored.selectedTags = set;
    storeSettings(stored);
    return openDialog();
}

// Boxes are found by the object name "tagBox" followed by the tag, as in tagBox13.
QCheckBox* tagBox(const CVEVOdaDlg& d, int tag) {
    return control<QCheckBox>(d, QStringLiteral("tagBox%1").arg(tag).toLatin1().constData());
}

QComboBox* tagList(const CVEVOdaDlg& d) {
    return control<QComboBox>(d, "tagList");
}

// The tags of the checked boxes, in box order.
QList<int> checkedTags(const CVEVOdaDlg& d) {
    QList<int> tags;
    // Box b stands for bit 1 << b of the set, as the list test checks.
    for (int b = 0; b < TAG_BOX_COUNT; ++b)
        if (d.tags()->box(b)->isChecked())
            tags << TAG_BOXES[b].tag;
    return tags;
}

// The tags come in box order, so the result equals checkedTags() when every box is checked.
QList<int> allTags() {
    QList<int> tags;
    for (const TagBoxInfo& box : TAG_BOXES)
        tags << box.tag;
    return tags;
}

// A run on the keyring fixture stores the set gathered from the boxes, and the set is then read
// back from the stored settings.
uint32_t runAndLoadStoredSet(CVEVOdaDlg& d) {
    control<QLineEdit>(d, "pathEdit")->setText(fixturePath("keyring.gpg"));
    readFile(d);
    return loadSettings().selectedTags;
}

} // namespace

class TagSelectionTest : public QObject {
    Q_OBJECT

  private slots:
    // A new temporary home for each test keeps a set stored by one test from showing at the next
    // start.
    void init() { home_ = std::make_unique<TempConfigHome>(); }
    void cleanup() { home_.reset(); }

    void listHoldsTheEntriesInOrder() {
        Dialog d = openDialog();
        QComboBox* list = tagList(*d);
        // There are 24 entries: 0 is "No Tags", 22 is "ALL" and 23 is "TagS". The loop below ties
        // each box to the entry that owns its bit.
        QCOMPARE(list->count(), 24);
        QVERIFY(!list->isEditable());
        for (int i = 0; i < TAG_LIST_ENTRIES; ++i) {
            QCOMPARE(list->itemText(i), QString::fromLatin1(TAG_LIST[i].text));
            QCOMPARE(list->itemData(i).value<uint32_t>(), TAG_LIST[i].value);
        }
        QCOMPARE(list->itemText(0), QStringLiteral("No Tags - No Tags have been selected"));
        QCOMPARE(list->itemText(22), QStringLiteral("ALL     - Process all Tags"));
        for (int b = 0; b < TAG_BOX_COUNT; ++b) {
            QCOMPARE(d->tags()->box(b)->text(), QStringLiteral("Tag %1").arg(TAG_BOXES[b].tag));
            QVERIFY(list->itemText(entryOfBox(b)).startsWith(d->tags()->box(b)->text() + " "));
            QCOMPARE(TAG_LIST[entryOfBox(b)].value, 1u << b);
        }
    }

    void storedSetIsShown_data() {
        QTest::addColumn<uint>("stored");
        QTest::addColumn<QList<int>>("checked");
        QTest::addColumn<int>("entry"); // -1: no entry selected
        // 0x1000 is bit 12, the Tag 13 box. Adding bit 24 (0x1000000) switches the list to TagS.
        // 0x200000 is bit 21, which matches no box and no entry. 0x11FFFFF is bits 0 to 20 plus
        // bit 24. 0x4004 is bits 2 and 14, which are Tags 3 and 17, and with bit 24 clear the list
        // shows the lower box's entry.
        QTest::newRow("0x1000: Tag 13") << 0x1000u << QList<int>{13} << 13;
        QTest::newRow("0x1000 with bit 24: TagS") << 0x1001000u << QList<int>{13} << 23;
        QTest::newRow("0x200000: no box, no entry") << 0x200000u << QList<int>{} << -1;
        QTest::newRow("0: No Tags") << 0u << QList<int>{} << 0;
        QTest::newRow("all boxes") << 0x11FFFFFu << allTags() << 23;
        QTest::newRow("Tag 60 alone") << 0x20000u << QList<int>{60} << 18;
        QTest::newRow("two boxes, bit 24 clear: the lower box")
            << 0x4004u << QList<int>{3, 17} << 3;
    }
    void storedSetIsShown() {
        QFETCH(uint, stored);
        QFETCH(QList<int>, checked);
        QFETCH(int, entry);
        Dialog d = openDialogWithStoredSet(stored);
        QCOMPARE(checkedTags(*d), checked);
        QCOMPARE(tagList(*d)->currentIndex(), entry);
    }

    void choosingAnEntry_data() {
        QTest::addColumn<uint>("stored");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QList<int>>("checked");
        QTest::addColumn<int>("shown");
        // A single-tag entry, No Tags or ALL overrides the stored boxes. Choosing TagS moves to a
        // box's entry only when exactly one box is checked; with none or two it leaves boxes and
        // list as they were.
        QTest::newRow("ALL checks every box") << 0x1000u << 22 << allTags() << 22;
        QTest::newRow("No Tags clears every box") << 0x1001004u << 0 << QList<int>{} << 0;
        QTest::newRow("a single tag leaves only its box")
            << 0x1010007u << 13 << QList<int>{13} << 13;
        QTest::newRow("Tag 63") << 0x1000u << 21 << QList<int>{63} << 21;
        QTest::newRow("TagS with one box moves to its entry")
            << 0x1000u << 23 << QList<int>{13} << 13;
        QTest::newRow("TagS with two boxes changes nothing")
            << 0x1001001u << 23 << QList<int>{1, 13} << 23;
        QTest::newRow("TagS with no box changes nothing") << 0u << 23 << QList<int>{} << 23;
    }
    void choosingAnEntry() {
        QFETCH(uint, stored);
        QFETCH(int, choice);
        QFETCH(QList<int>, checked);
        QFETCH(int, shown);
        Dialog d = openDialogWithStoredSet(stored);
        chooseEntry(tagList(*d), choice);
        QCOMPARE(checkedTags(*d), checked);
        QCOMPARE(tagList(*d)->currentIndex(), shown);
    }

    void clickingBoxes_data() {
        QTest::addColumn<uint>("stored");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QList<int>>("checked");
        QTest::addColumn<QString>("shown");
        // Clicks toggle boxes in the order given. Starting from Tag 13, a click on 2 gives two
        // boxes and TagS, and a second click on 13 leaves Tag 2 alone with its entry.
        QTest::newRow("a second box switches to TagS")
            << 0x1000u << QList<int>{2} << QList<int>{2, 13} << ENTRY_MULTIPLE_TEXT;
        QTest::newRow("clearing one of two shows the other")
            << 0x1000u << QList<int>{2, 13} << QList<int>{2} << "Tag 2   - Signature Packet";
        QTest::newRow("clearing one of three keeps TagS")
            << 0x1000u << QList<int>{2, 60, 13} << QList<int>{2, 60} << ENTRY_MULTIPLE_TEXT;
        QTest::newRow("the only box checked shows its entry")
            << 0u << QList<int>{19} << QList<int>{19}
            << "Tag 19  - Modification Detection Code Packet";
        QTest::newRow("clearing the last box shows No Tags")
            << 0x1000u << QList<int>{13} << QList<int>{} << "No Tags - No Tags have been selected";
    }
    void clickingBoxes() {
        QFETCH(uint, stored);
        QFETCH(QList<int>, clicks);
        QFETCH(QList<int>, checked);
        QFETCH(QString, shown);
        Dialog d = openDialogWithStoredSet(stored);
        for (int tag : clicks)
            clickControl(tagBox(*d, tag));
        QCOMPARE(checkedTags(*d), checked);
        QCOMPARE(tagList(*d)->currentText(), shown);
    }

    void gatheredSetIsStoredByARun_data() {
        QTest::addColumn<QList<int>>("choices"); // entries to choose, then tag boxes to click
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<uint>("gathered");
        QTest::addColumn<QString>("shownAtNextStart");
        // A gathered set adds bit 24 when more than one box is checked. Tag 1 and Tag 60 give 0x1
        // | 0x20000 | 0x1000000 = 0x1020001. With nothing stored, the dialog starts with Tag 13
        // alone, 0x1000.
        QTest::newRow("ALL") << QList<int>{22} << QList<int>{} << 0x11FFFFFu << ENTRY_MULTIPLE_TEXT;
        QTest::newRow("Tag 1 and Tag 60")
            << QList<int>{1} << QList<int>{60} << 0x1020001u << ENTRY_MULTIPLE_TEXT;
        QTest::newRow("No Tags") << QList<int>{0} << QList<int>{} << 0u
                                 << "No Tags - No Tags have been selected";
        QTest::newRow("Tag 13") << QList<int>{} << QList<int>{} << 0x1000u << ENTRY_TAG_13;
    }
    void gatheredSetIsStoredByARun() {
        QFETCH(QList<int>, choices);
        QFETCH(QList<int>, clicks);
        QFETCH(uint, gathered);
        QFETCH(QString, shownAtNextStart);
        QList<int> checked;
        {
            // In this scope the first dialog is destroyed before `next` opens, so only the stored
            // settings carry the set across.
            Dialog d = openDialog();
            for (int entry : choices)
                chooseEntry(tagList(*d), entry);
            for (int tag : clicks)
                clickControl(tagBox(*d, tag));
            checked = checkedTags(*d);
            uint32_t set = 0;
            QVERIFY(d->tags()->gatherSet(&set));
            QCOMPARE(set, static_cast<uint32_t>(gathered));
            QCOMPARE(runAndLoadStoredSet(*d), static_cast<uint32_t>(gathered));
        }
        Dialog next = openDialog();
        QCOMPARE(checkedTags(*next), checked);
        QCOMPARE(tagList(*next)->currentText(), shownAtNextStart);
    }

    void boxWithoutItsEntryReportsAndStaysChecked_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("message");
        // Each message is compared character for character, so each row carries the exact text
        // expected for its tag.
        QTest::newRow("Tag 1")
            << 1 << "Error Matching Tag 1 With Name in Combo Box, Combo Entry will be Wrong!";
        QTest::newRow("Tag 4")
            << 4 << "Error Matching Tag 4 With Name in COmbob Box, Combo Entry will be Wrong!";
        QTest::newRow("Tag 5")
            << 5 << "Error Matching Tag 5 With Name in COmbob Box, Combo Entry will be Wrong!";
        QTest::newRow("Tag 63")
            << 63 << "Error Matching Tag 63 With Name in Combo Box, Combo Entry will be Wrong!";
    }
    void boxWithoutItsEntryReportsAndStaysChecked() {
        QFETCH(int, tag);
        QFETCH(QString, message);
        MessageBoxRecorder boxes;
        Dialog d = openDialog();
        QComboBox* list = tagList(*d);
        // The trailing space in "Tag %1 " keeps "Tag 1 " from matching "Tag 13".
        list->removeItem(list->findText(QStringLiteral("Tag %1 ").arg(tag), Qt::MatchStartsWith));
        // The index is kept so the test can show that the list did not move after the error.
        int shown = list->currentIndex();
        clickControl(tagBox(*d, tag));
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].text, message);
        QCOMPARE(boxes.boxes[0].icon, BoxIcon::Stop);
        QVERIFY(boxes.boxes[0].topmost);
        QVERIFY(tagBox(*d, tag)->isChecked());
        QCOMPARE(list->currentIndex(), shown);
    }

    void entryWithoutDataReports() {
        MessageBoxRecorder boxes;
        Dialog d = openDialog();
        // The added item has no data and lands at index 24, after the 24 entries. Choosing it
        // reports the error and leaves the start-up box, Tag 13, checked.
        tagList(*d)->addItem(QStringLiteral("Tag 99  - no value"));
        chooseEntry(tagList(*d), 24);
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].text,
                 QStringLiteral("Failed to Retrieve Selected Tag Data, Cannot Continue!"));
        QCOMPARE(boxes.boxes[0].icon, BoxIcon::Exclamation);
        QCOMPARE(checkedTags(*d), QList<int>{13});
    }

    void missingResultLocationsAreRefused() {
        MessageBoxRecorder boxes;
        Dialog d = openDialog();
        // Each null result location is refused with its own numbered message, in the order of the
        // calls.
        QVERIFY(!d->tags()->countOtherChecked(nullptr, nullptr));
        QVERIFY(!d->tags()->gatherSet(nullptr));
        QCOMPARE(boxes.boxes.size(), 2);
        QCOMPARE(boxes.boxes[0].text, QStringLiteral("Internal Parameter Error #1450"));
        QCOMPARE(boxes.boxes[1].text, QStringLiteral("Internal Parameter Error #1558"));
    }

    void countOtherChecked() {
        // 0x1003 is bits 0, 1 and 12, which are Tags 1, 2 and 13.
        Dialog d = openDialogWithStoredSet(0x1003); // Tag 1, 2, 13
        int count = -1;
        QVERIFY(d->tags()->countOtherChecked(nullptr, &count));
        QCOMPARE(count, 3);
        // The box passed in is left out of the count, so 3 becomes 2.
        QVERIFY(d->tags()->countOtherChecked(tagBox(*d, 2), &count));
        QCOMPARE(count, 2);
        d->tags()->setAllBoxes(false);
        // With no box checked, the call returns false but still writes 0 to the count.
        QVERIFY(!d->tags()->countOtherChecked(nullptr, &count));
        QCOMPARE(count, 0);
        // With every box clear there is no checked entry to select, so the call returns false.
        QVERIFY(!d->tags()->selectFirstCheckedEntry());
    }

  private:
    std::unique_ptr<TempConfigHome> home_;
};

QTEST_MAIN(TagSelectionTest)
#include "tag_selection_test.moc"
