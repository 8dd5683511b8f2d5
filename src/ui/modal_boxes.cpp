/*
 * Routes each modal interaction through a handler kept in a function-local static. When that
 * handler is empty, the real Qt box, file dialog, dialog or menu runs; otherwise the handler
 * answers in its place. Each set function swaps a handler in and returns the old one, so a caller
 * can put the old one back afterwards.
 */
#include "ui/modal_boxes.h"

#include <utility>

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

namespace {

MessageBoxHandler& messageBoxHandler() {
    // A function-local static is built on first use, so each handler exists before any caller
    // reaches it, whatever the order of static initialisation.
    static MessageBoxHandler handler;
    return handler;
}

OpenFileHandler& openFileHandler() {
    static OpenFileHandler handler;
    return handler;
}

SaveFileHandler& saveFileHandler() {
    static SaveFileHandler handler;
    return handler;
}

ModalDialogHandler& modalDialogHandler() {
    static ModalDialogHandler handler;
    return handler;
}

PopupMenuHandler& popupMenuHandler() {
    static PopupMenuHandler handler;
    return handler;
}

void realMessageBox(const MessageBoxRequest& request) {
    // Stop maps to a critical box, and any other icon to a warning.
    QMessageBox box(request.icon == BoxIcon::Stop ? QMessageBox::Critical : QMessageBox::Warning,
                    request.caption, request.text, QMessageBox::Ok, request.parent);
    // The flag is set on the box's own window only.
    if (request.topmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

// The file chosen in a file dialog of the given modes, opened as `request` says (both kinds of
// request carry the same fields), or empty when none was chosen.
template <typename Request>
QString chosenFile(const Request& request, QFileDialog::FileMode mode,
                   QFileDialog::AcceptMode accept) {
    QFileDialog dialog(request.parent);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    dialog.setNameFilters(request.filters);
    if (!request.filters.isEmpty())
        dialog.selectNameFilter(request.filters.first());
    // An empty directory leaves the dialog at the platform's default folder.
    if (!request.directory.isEmpty())
        dialog.setDirectory(request.directory);
    dialog.selectFile(request.fileName);
    // A dialog accepted with nothing selected counts as cancelled, the same as Cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString realOpenFileName(const OpenFileRequest& request) {
    return chosenFile(request, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
}

QString realSaveFileName(const SaveFileRequest& request) {
    return chosenFile(request, QFileDialog::AnyFile, QFileDialog::AcceptSave);
}

} // namespace

QString applicationTitle() {
    // completeBaseName drops only the last extension, so a file named a.b.c gives a.b.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void showMessageBox(QWidget* parent, const QString& text, BoxIcon icon, bool topmost) {
    // The request is built before the handler check, so a test handler sees the same caption the
    // real box would show.
    MessageBoxRequest request{parent, applicationTitle(), text, icon, topmost};
    if (messageBoxHandler())
        messageBoxHandler()(request);
    else
        realMessageBox(request);
}

QString askOpenFileName(const OpenFileRequest& request) {
    if (openFileHandler())
        return openFileHandler()(request);
    return realOpenFileName(request);
}

QString askSaveFileName(const SaveFileRequest& request) {
    if (saveFileHandler())
        return saveFileHandler()(request);
    return realSaveFileName(request);
}

int runModal(QDialog& dialog) {
    if (modalDialogHandler())
        return modalDialogHandler()(dialog);
    return dialog.exec();
}

QAction* runPopupMenu(QMenu& menu, const QPoint& globalPos) {
    if (popupMenuHandler())
        return popupMenuHandler()(menu, globalPos);
    return menu.exec(globalPos);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler) {
    // std::exchange stores the new handler and returns the previous one; passing an empty handler
    // brings back the real box.
    return std::exchange(messageBoxHandler(), std::move(handler));
}

OpenFileHandler setOpenFileHandler(OpenFileHandler handler) {
    return std::exchange(openFileHandler(), std::move(handler));
}

SaveFileHandler setSaveFileHandler(SaveFileHandler handler) {
    return std::exchange(saveFileHandler(), std::move(handler));
}

ModalDialogHandler setModalDialogHandler(ModalDialogHandler handler) {
    return std::exchange(modalDialogHandler(), std::move(handler));
}

PopupMenuHandler setPopupMenuHandler(PopupMenuHandler handler) {
    return std::exchange(popupMenuHandler(), std::move(handler));
}
