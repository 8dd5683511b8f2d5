/*
 * Builds a tag list and the tag checkboxes on a dialog, placed in dialog units, and keeps the two
 * in step. The boxes hold the set: bit b stands for box b. A chosen list entry goes through
 * onListSelectionChanged to applyListValue, which sets the boxes. A clicked box goes through
 * onBoxClicked, which selects the list entry that now sums up the boxes. setChecked and
 * setCurrentIndex emit neither clicked nor activated, so each path does not set off the other.
 */
#include "ui/tag_selection.h"

#include <QCheckBox>
#include <QComboBox>

#include "ui/dialog_units.h"
#include "ui/modal_boxes.h"

CTagSelection::CTagSelection(QWidget* dialog, const DialogUnits& units)
    : QObject(dialog), dialog_(dialog) {
    list_ = new QComboBox(dialog);
    list_->setObjectName(QStringLiteral("tagList"));
    list_->setProperty("controlId", 1012);
    list_->setEditable(false);
    list_->setMaxVisibleItems(TAG_LIST_ENTRIES);
    // Only the position and width come from dialog units; the height is the combo box's own size
    // hint.
    QRect where = units.rect(168, 20, 273, 30);
    where.setHeight(list_->sizeHint().height());
    list_->setGeometry(where);
    connect(list_, &QComboBox::activated, this, &CTagSelection::onListSelectionChanged);

    for (int b = 0; b < TAG_BOX_COUNT; ++b) {
        const TagBoxInfo& info = TAG_BOXES[b];
        auto* box = new QCheckBox(tagBoxLabel(b), dialog);
        box->setObjectName(QStringLiteral("tagBox%1").arg(info.tag));
        box->setProperty("controlId", info.controlId);
        box->setGeometry(units.rect(info.x, info.y, info.width, info.height));
        // Each lambda captures its box index, so a click reports which box changed.
        connect(box, &QCheckBox::clicked, this, [this, b] { onBoxClicked(b); });
        boxes_[b] = box;
    }
}

bool CTagSelection::fillList() {
    for (const TagListEntry& entry : TAG_LIST) {
        int before = list_->count();
        list_->addItem(QString::fromLatin1(entry.text), QVariant::fromValue(entry.value));
        // A count that did not grow by one means the entry was refused.
        if (list_->count() != before + 1)
            return false;
    }
    list_->setCurrentIndex(-1); // nothing is selected until the stored set is shown
    return true;
}

void CTagSelection::setBoxesFromSet(uint32_t set) {
    // Only sets boxes; a clear bit never unchecks a box.
    for (int b = 0; b < TAG_BOX_COUNT; ++b)
        if (set & (1u << b))
            boxes_[b]->setChecked(true);
}

bool CTagSelection::showSetInList(uint32_t set) {
    // The checks go in this order: empty set, then the several-tags flag, then the lowest set bit.
    // For example, bits 1 and 3 without TAGS_MULTIPLE select box 1's entry.
    if (set == TAGS_NONE) {
        selectEntryByIndex(ENTRY_NO_TAGS);
    } else if (set & TAGS_MULTIPLE) {
        selectEntryByIndex(ENTRY_MULTIPLE);
    } else {
        for (int b = 0; b < TAG_BOX_COUNT; ++b) {
            if (set & (1u << b)) {
                selectEntryByIndex(entryOfBox(b));
                break;
            }
        }
    }
    return true;
}

bool CTagSelection::selectEntryByIndex(int index) {
    if (index < 0 || index >= TAG_LIST_ENTRIES)
        return false;
    // The entry is found by its text rather than by list index, so false comes back if that text
    // is not in the list.
    int found = list_->findText(QString::fromLatin1(TAG_LIST[index].text), Qt::MatchExactly);
    if (found < 0)
        return false;
    list_->setCurrentIndex(found);
    return true;
}

bool CTagSelection::countOtherChecked(const QCheckBox* except, int* count) {
    if (count == nullptr) {
        showMessageBox(dialog_, QStringLiteral("Internal Parameter Error #%1").arg(1450),
                       BoxIcon::Exclamation, false);
        return false;
    }
    *count = 0;
    for (QCheckBox* box : boxes_)
        if (box != except && box->isChecked())
            ++*count;
    return *count != 0;
}

bool CTagSelection::gatherSet(uint32_t* set) {
    if (set == nullptr) {
        showMessageBox(dialog_, QStringLiteral("Internal Parameter Error #%1").arg(1558),
                       BoxIcon::Exclamation, false);
        return false;
    }
    uint32_t bits = 0;
    int checked = 0;
    for (int b = 0; b < TAG_BOX_COUNT; ++b) {
        if (boxes_[b]->isChecked()) {
            bits |= 1u << b;
            ++checked;
        }
    }
    // One checked box gives just its bit; boxes 0, 2 and 5 checked give those three bits plus
    // TAGS_MULTIPLE.
    if (checked >= 2)
        bits |= TAGS_MULTIPLE;
    *set = bits;
    return true;
}

bool CTagSelection::selectFirstCheckedEntry() {
    for (int b = 0; b < TAG_BOX_COUNT; ++b)
        if (boxes_[b]->isChecked())
            return selectEntryByIndex(entryOfBox(b));
    return false;
}

void CTagSelection::setAllBoxes(bool checked) {
    for (QCheckBox* box : boxes_)
        box->setChecked(checked);
}

void CTagSelection::applyListValue(uint32_t value) {
    if (value == TAGS_NONE) {
        setAllBoxes(false);
    } else if (value == TAGS_ALL) {
        setAllBoxes(true);
    } else if (value == TAGS_MULTIPLE) {
        int count = 0;
        // A null except counts every box. With exactly one checked, the several-tags entry gives
        // way to that box's entry; with none or two or more, the list is left as it is.
        countOtherChecked(nullptr, &count);
        if (count == 1)
            selectFirstCheckedEntry();
    } else if ((value & TAG_BOX_BITS) == value && (value & (value - 1)) == 0) {
        setAllBoxes(false);
        for (int b = 0; b < TAG_BOX_COUNT; ++b)
            if (value == 1u << b)
                boxes_[b]->setChecked(true);
    }
}

void CTagSelection::onListSelectionChanged(int index) {
    if (index < 0) {
        showMessageBox(dialog_, QStringLiteral("Failed to Retrieve Selected Tag, Cannot Continue!"),
                       BoxIcon::Exclamation, true);
        return;
    }
    QVariant data = list_->itemData(index);
    if (!data.isValid()) {
        showMessageBox(dialog_,
                       QStringLiteral("Failed to Retrieve Selected Tag Data, Cannot Continue!"),
                       BoxIcon::Exclamation, true);
        return;
    }
    applyListValue(data.value<uint32_t>());
}

void CTagSelection::onBoxClicked(int b) {
    QCheckBox* box = boxes_[b];
    int others = 0;
    // A box just checked selects the several-tags entry if another box is checked, and its own
    // entry otherwise. If its entry text is missing, a stop message is shown and nothing changes.
    if (box->isChecked()) {
        int entry =
            list_->findText(QString::fromLatin1(TAG_LIST[entryOfBox(b)].text), Qt::MatchExactly);
        if (entry < 0) {
            showMessageBox(dialog_, tagBoxErrorMessage(b), BoxIcon::Stop, true);
            return;
        }
        if (countOtherChecked(box, &others))
            selectEntryByIndex(ENTRY_MULTIPLE);
        else
            list_->setCurrentIndex(entry);
        return;
    }
    // A box just unchecked: one box left selects that box's entry, none left selects "No Tags",
    // and two or more leave the several-tags entry.
    countOtherChecked(box, &others);
    if (others == 1)
        selectFirstCheckedEntry();
    else if (others == 0)
        selectEntryByIndex(ENTRY_NO_TAGS); // the set is empty now
}
