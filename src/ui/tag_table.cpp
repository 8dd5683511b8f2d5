/*
 * Holds the tag selector's data: the list's 24 entries (no tags, one per tag, all, multiple) and
 * where each of the 21 tag boxes sits in the dialog. The boxes and the tag entries share one
 * order, so box b indexes TAG_BOXES directly and TAG_LIST through entryOfBox, which is b + 1. The
 * three functions below build a box's label, packet name and error message from these two tables.
 * Entries 0, 22 and 23 belong to no box.
 */
#include "ui/tag_table.h"

// A tag entry's value is tagBoxBit of its tag number, not of its box index. For example, entry 15
// is box 14 and carries tagBoxBit(17). Entry 0 carries 0, and the last two carry TAGS_ALL and
// TAGS_MULTIPLE. Reordering these rows breaks the entry 1 + b pairing with TAG_BOXES.
const TagListEntry TAG_LIST[TAG_LIST_ENTRIES] = {
    {"No Tags - No Tags have been selected", 0},
    {"Tag 1   - Public-Key Encrypted Session Key Packet", tagBoxBit(1)},
    {"Tag 2   - Signature Packet", tagBoxBit(2)},
    {"Tag 3   - Symmetric-Key Encrypted Session Key Packet", tagBoxBit(3)},
    {"Tag 4   - One-Pass Signature Packet", tagBoxBit(4)},
    {"Tag 5   - Secret-Key Packet", tagBoxBit(5)},
    {"Tag 6   - Public-Key Packet", tagBoxBit(6)},
    {"Tag 7   - Secret-Subkey Packet", tagBoxBit(7)},
    {"Tag 8   - Compressed Data Packet", tagBoxBit(8)},
    {"Tag 9   - Symmetrically Encrypted Data Packet", tagBoxBit(9)},
    {"Tag 10  - Marker Packet", tagBoxBit(10)},
    {"Tag 11  - Literal Data Packet", tagBoxBit(11)},
    {"Tag 12  - Trust Packet", tagBoxBit(12)},
    {"Tag 13  - User ID Packet", tagBoxBit(13)},
    {"Tag 14  - Public-Subkey Packet", tagBoxBit(14)},
    {"Tag 17  - User Attribute Packet", tagBoxBit(17)},
    {"Tag 18  - Sym. Encrypted and Integrity Protected Data Packet", tagBoxBit(18)},
    {"Tag 19  - Modification Detection Code Packet", tagBoxBit(19)},
    {"Tag 60  - Private or Experimental Values 1", tagBoxBit(60)},
    {"Tag 61  - Private or Experimental Values 2", tagBoxBit(61)},
    {"Tag 62  - Private or Experimental Values 3", tagBoxBit(62)},
    {"Tag 63  - Private or Experimental Values 4", tagBoxBit(63)},
    {"ALL     - Process all Tags", TAGS_ALL},
    {"TagS    - Multiple Tags Selected", TAGS_MULTIPLE},
};

// Each row gives the tag, control id, x, y, width and height in dialog units, and the message
// flag. The boxes stand in three rows at y 43, 63 and 83, seven to a row, with x going from 144 to
// 408. Row order must match the tag entries of TAG_LIST.
const TagBoxInfo TAG_BOXES[TAG_BOX_COUNT] = {
    {1, 1032, 144, 43, 34, 10, false},  {2, 1033, 188, 43, 34, 10, false},
    {3, 1034, 231, 43, 34, 10, false},  {4, 1035, 275, 43, 34, 10, true},
    {5, 1036, 319, 43, 34, 10, true},   {6, 1037, 364, 43, 34, 10, false},
    {7, 1038, 408, 43, 34, 10, false},  {8, 1039, 144, 63, 34, 10, false},
    {9, 1040, 188, 63, 34, 10, false},  {10, 1041, 231, 63, 38, 10, false},
    {11, 1042, 275, 63, 38, 10, false}, {12, 1044, 319, 63, 38, 10, false},
    {13, 1045, 364, 63, 38, 10, false}, {14, 1046, 408, 62, 38, 10, false},
    {17, 1049, 144, 83, 38, 10, false}, {18, 1060, 188, 83, 38, 10, false},
    {19, 1061, 231, 83, 38, 10, false}, {60, 1050, 275, 83, 38, 10, false},
    {61, 1051, 319, 83, 38, 10, false}, {62, 1052, 364, 83, 38, 10, false},
    {63, 1053, 408, 83, 38, 10, false},
};

QString tagBoxLabel(int box) {
    // The label carries the tag number, not the box index. For example, box 14 gives "Tag 17".
    return QStringLiteral("Tag %1").arg(TAG_BOXES[box].tag);
}

QString tagBoxPacketName(int box) {
    QString text = QString::fromLatin1(TAG_LIST[entryOfBox(box)].text);
    // Keeps the text after the first "- ". For box 0 (entry 1), "Tag 1   - Public-Key Encrypted
    // Session Key Packet" gives "Public-Key Encrypted Session Key Packet".
    return text.mid(text.indexOf(QStringLiteral("- ")) + 2);
}

QString tagBoxErrorMessage(int box) {
    // The box's flag picks one of two fixed formats. %1 becomes the box's tag number.
    const char* format =
        TAG_BOXES[box].comboTypo
            ? "Error Matching Tag %1 With Name in COmbob Box, Combo Entry will be Wrong!"
            : "Error Matching Tag %1 With Name in Combo Box, Combo Entry will be Wrong!";
    return QString::fromLatin1(format).arg(TAG_BOXES[box].tag);
}
