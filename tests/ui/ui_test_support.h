// Shared helpers of the dialog tests: a private settings store, recorded message boxes and
// menus, the text of the results view, and the map that vevoda-map prints.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "ui/modal_boxes.h"

// The build's version (the CMake project version), as the product names it and as its file
// version reads with dots.
inline QString buildVersion() {
    return QStringLiteral(VEVODA_TEST_VERSION);
}
inline QString buildDottedVersion() {
    return QStringLiteral(VEVODA_TEST_DOTTED_VERSION);
}

class QComboBox;
class QMenu;
class CQORRichEdit;
class QWidget;

// Points XDG_CONFIG_HOME at a fresh temporary folder while it lives, so that every test starts
// with no stored settings and leaves the user's own alone.
class TempConfigHome {
  public:
    TempConfigHome();
    ~TempConfigHome();
    QString path() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};

// Message boxes are recorded instead of shown while it lives.
class MessageBoxRecorder {
  public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    QList<MessageBoxRequest> boxes;

  private:
    MessageBoxHandler previous_;
};

// One entry of a pop-up menu as the user sees it.
struct MenuEntry {
    QString text; // empty for a separator
    int command;  // the entry's command number, 0 for a separator or a sub-menu
    bool checked;
    QList<MenuEntry> subMenu;
    bool operator==(const MenuEntry&) const = default;
};
QList<MenuEntry> describeMenu(const QMenu& menu);
QString menuToString(const QList<MenuEntry>& entries);

// Pop-up menus are recorded instead of shown while it lives; each one chooses the entry with
// the command set in `choose` (0: none, the menu is dismissed).
class PopupMenuRecorder {
  public:
    PopupMenuRecorder();
    ~PopupMenuRecorder();
    QList<QList<MenuEntry>> menus;
    int choose = 0;

  private:
    PopupMenuHandler previous_;
};

// Modal dialogs (the about box) are handed to `inspect` instead of being run while it lives.
class ModalDialogRecorder {
  public:
    explicit ModalDialogRecorder(std::function<void(QDialog&)> inspect);
    ~ModalDialogRecorder();
    int count = 0;

  private:
    ModalDialogHandler previous_;
};

// The text of the view, with each line break as "\n".
QString viewText(const CQORRichEdit* view);
// What the view shows for a map's bytes: UTF-8, with "\r\n" as one line break.
QString shownText(const QByteArray& bytes);
// The map that vevoda-map prints for these arguments.
QByteArray cliMap(const QStringList& arguments);
QString fixturePath(const char* name);

// The dialog's control with this object name; the test fails when there is none.
QWidget* controlNamed(const QWidget& dialog, const char* name);
template <class T> T* control(const QWidget& dialog, const char* name) {
    return static_cast<T*>(controlNamed(dialog, name));
}
// A user's click: on the box of a check box or radio button, in the middle of anything else.
void clickControl(QWidget* control);
// A user's choice of a list entry: opens the list, moves to the entry and presses Enter.
void chooseEntry(QComboBox* list, int index);
