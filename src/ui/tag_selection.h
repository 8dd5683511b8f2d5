// The tag list and the 21 tag boxes: the boxes hold the selected-tag set, the list summarises
// them (one tag, several, none or all), and choosing an entry sets the boxes.
#pragma once

#include <cstdint>

#include <QObject>

#include "ui/tag_table.h"

class QCheckBox;
class QComboBox;
class QWidget;
class DialogUnits;

class CTagSelection : public QObject {
  public:
    // Creates the list and then the boxes on `dialog`, in tab order.
    CTagSelection(QWidget* dialog, const DialogUnits& units);

    QComboBox* list() const { return list_; }
    QCheckBox* box(int b) const { return boxes_[b]; }

    // Adds the 24 entries with their values; stops at the first one the list refuses.
    bool fillList();
    // Checks the boxes whose bits are set; leaves the others as they are.
    void setBoxesFromSet(uint32_t set);
    // Selects the entry that stands for `set`: "No Tags", "TagS" or the lowest box's entry.
    bool showSetInList(uint32_t set);
    bool selectEntryByIndex(int index);
    // Counts the checked boxes other than `except` (may be null) into *count; returns whether
    // there is any. A null `count` is refused with a message box.
    bool countOtherChecked(const QCheckBox* except, int* count);
    // The set from the boxes: their bits, and TAGS_MULTIPLE with two or more checked.
    bool gatherSet(uint32_t* set);
    bool selectFirstCheckedEntry();
    void setAllBoxes(bool checked);
    void applyListValue(uint32_t value);

    // The user's own choices.
    void onListSelectionChanged(int index);
    void onBoxClicked(int b);

  private:
    QWidget* dialog_;
    QComboBox* list_;
    QCheckBox* boxes_[TAG_BOX_COUNT];
};
