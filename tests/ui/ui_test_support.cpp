/*
 * Implements the shared test helpers: a temporary XDG_CONFIG_HOME, scoped recorders for message
 * boxes, pop-up menus and modal dialogs, a flattening of menus into MenuEntry trees and a compact
 * string, and helpers to find, click and drive the dialog's controls and wait for a run. Each
 * recorder installs its own handler when built and puts back the handler it replaced when
 * destroyed. Recorders of one kind therefore restore correctly only when destroyed in reverse
 * order of creation.
 */
#include "ui_test_support.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QTest>

#include "ui/results_view.h"
#include "ui/vevoda_dlg.h"

// Both the old value and whether it was set at all are kept, because an unset variable and an
// empty one differ and the destructor must restore the right one.
TempConfigHome::TempConfigHome()
    : previous_(qgetenv("XDG_CONFIG_HOME")),
      hadPrevious_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
    // dir_ is constructed before the body runs, so its folder exists here; it is removed after the
    // destructor body has restored the variable.
    qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
}

TempConfigHome::~TempConfigHome() {
    if (hadPrevious_)
        qputenv("XDG_CONFIG_HOME", previous_);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

MessageBoxRecorder::MessageBoxRecorder() {
    // The lambda captures this, so boxes are appended only while the recorder lives; previous_
    // holds whatever handler was active before.
    previous_ = setMessageBoxHandler([this](const MessageBoxRequest& r) { boxes.append(r); });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    setMessageBoxHandler(previous_);
}

QList<MenuEntry> describeMenu(const QMenu& menu) {
    QList<MenuEntry> entries;
    for (QAction* action : menu.actions()) {
        // A separator gets empty text, so menuToString prints it as "-"; the command number is
        // read from the action's data, and toInt gives 0 when it holds none.
        MenuEntry entry{action->isSeparator() ? QString() : action->text(),
                        action->data().toInt(),
                        action->isChecked(),
                        {}};
        if (action->menu() != nullptr)
            entry.subMenu = describeMenu(*action->menu());
        entries.append(entry);
    }
    return entries;
}

QString menuToString(const QList<MenuEntry>& entries) {
    QStringList parts;
    for (const MenuEntry& e : entries) {
        // An entry prints as "-" only when it has neither text nor sub-menu. For example text
        // "Copy", command 5 and checked print "Copy(5)*", and a sub-menu "View" holding "A(1)" and
        // a separator prints "View[A(1) -]".
        QString part = e.text.isEmpty() && e.subMenu.isEmpty() ? QStringLiteral("-") : e.text;
        if (e.command != 0)
            part += QStringLiteral("(%1)").arg(e.command);
        if (e.checked)
            part += QStringLiteral("*");
        if (!e.subMenu.isEmpty())
            part += QStringLiteral("[") + menuToString(e.subMenu) + QStringLiteral("]");
        parts.append(part);
    }
    return parts.join(QStringLiteral(" "));
}

namespace {

// Searches depth first, entering each sub-menu before looking at later entries, and returns the
// first non-separator action whose data equals command, or nullptr when none does.
QAction* findCommand(const QMenu& menu, int command) {
    for (QAction* action : menu.actions()) {
        if (action->menu() != nullptr) {
            if (QAction* found = findCommand(*action->menu(), command))
                return found;
        } else if (!action->isSeparator() && action->data().toInt() == command) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

PopupMenuRecorder::PopupMenuRecorder() {
    previous_ = setPopupMenuHandler([this](QMenu& menu, const QPoint&) -> QAction* {
        menus.append(describeMenu(menu));
        // Returning nullptr means no entry was chosen, so with choose left at 0 the menu is only
        // recorded.
        return choose != 0 ? findCommand(menu, choose) : nullptr;
    });
}

PopupMenuRecorder::~PopupMenuRecorder() {
    setPopupMenuHandler(previous_);
}

ModalDialogRecorder::ModalDialogRecorder(std::function<void(QDialog&)> inspect) {
    previous_ = setModalDialogHandler([this, inspect](QDialog& dialog) {
        ++count;
        inspect(dialog);
        // Every intercepted dialog counts once, is shown to inspect, and is reported to the caller
        // as returning 1.
        return 1;
    });
}

ModalDialogRecorder::~ModalDialogRecorder() {
    setModalDialogHandler(previous_);
}

QString viewText(const CQORRichEdit* view) {
    return view->text();
}

QString shownText(const QByteArray& bytes) {
    QByteArray lines = bytes;
    lines.replace("\r\n", "\n");
    // The "\r\n" pass runs first so a pair becomes one break, not two; then any lone "\r" also
    // becomes a break: "a\r\nb\rc" becomes "a\nb\nc".
    lines.replace('\r', '\n');
    return QString::fromUtf8(lines);
}

QByteArray cliMap(const QStringList& arguments) {
    QProcess map;
    map.setProcessChannelMode(QProcess::SeparateChannels);
    map.start(QStringLiteral(VEVODA_MAP_PATH), arguments);
    // Waits up to 120000 ms; on timeout only a warning is logged and whatever standard output was
    // produced is returned.
    if (!map.waitForFinished(120000))
        qWarning("vevoda-map did not finish");
    return map.readAllStandardOutput();
}

QString fixturePath(const char* name) {
    return QStringLiteral(VEVODA_UI_FIXTURES "/") + QString::fromLatin1(name);
}

QWidget* controlNamed(const QWidget& dialog, const char* name) {
    auto* found = dialog.findChild<QWidget*>(QString::fromLatin1(name));
    if (found == nullptr)
        qFatal("no control named %s", name);
    return found;
}

void clickControl(QWidget* control) {
    auto* button = qobject_cast<QAbstractButton*>(control);
    // A checkable button is clicked 6 pixels from its left edge at half height, where the header
    // places the box of a check box or radio button; anything else gets QTest's default click in
    // the middle.
    if (button != nullptr && button->isCheckable())
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
    else
        QTest::mouseClick(control, Qt::LeftButton);
}

bool waitForRun(CVEVOdaDlg& dialog, int ms) {
    QElapsedTimer waited;
    waited.start();
    // Polls every 2 ms and returns false once more than ms milliseconds have passed with the run
    // still going.
    while (dialog.isRunning()) {
        if (waited.elapsed() > ms)
            return false;
        QTest::qWait(2);
    }
    // One more pass of the event loop so that events posted as the run ended are handled before
    // the caller checks the dialog.
    QCoreApplication::processEvents();
    return true;
}

void readFile(CVEVOdaDlg& dialog) {
    clickControl(controlNamed(dialog, "readFileButton"));
    // A run that does not end in time stops the whole test process through qFatal.
    if (!waitForRun(dialog))
        qFatal("the run did not end");
}

void chooseEntry(QComboBox* list, int index) {
    // The popup is opened first so that Return goes to its item view, which takes the current
    // index as the chosen entry.
    list->showPopup();
    QAbstractItemView* view = list->view();
    view->setCurrentIndex(list->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
}
