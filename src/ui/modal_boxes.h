// The dialog's modal boxes: message boxes, the open-file dialog and modal dialogs such as the
// about box. Each goes through a replaceable handler, so that tests can answer them without
// a screen; an empty handler shows the real box.
#pragma once

#include <functional>

#include <QString>
#include <QStringList>

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QWidget;

enum class BoxIcon { Exclamation, Stop };

struct MessageBoxRequest {
    QWidget* parent;
    QString caption;
    QString text;
    BoxIcon icon;
    bool topmost;
};

struct OpenFileRequest {
    QWidget* parent;
    QString directory; // empty: the platform's default folder
    QString fileName;
    QStringList filters; // the first is selected
};

struct SaveFileRequest {
    QWidget* parent;
    QString directory; // where the dialog starts
    QString fileName;  // the name it offers
    QStringList filters;
};

using MessageBoxHandler = std::function<void(const MessageBoxRequest&)>;
using OpenFileHandler = std::function<QString(const OpenFileRequest&)>; // empty: cancelled
using SaveFileHandler = std::function<QString(const SaveFileRequest&)>; // empty: cancelled
using ModalDialogHandler = std::function<int(QDialog&)>;
using PopupMenuHandler = std::function<QAction*(QMenu&, const QPoint& globalPos)>;

// The caption of every message box: the executable's file name without its extension.
QString applicationTitle();

// A message box with an OK button.
void showMessageBox(QWidget* parent, const QString& text, BoxIcon icon, bool topmost);
// The chosen path of an existing file, or an empty text when the user cancelled.
QString askOpenFileName(const OpenFileRequest& request);
// The path the user chose to save to, or an empty text when the user cancelled.
QString askSaveFileName(const SaveFileRequest& request);
// Runs a dialog modally and returns its result.
int runModal(QDialog& dialog);
// Shows a pop-up menu at a screen position; returns the chosen entry, or null.
QAction* runPopupMenu(QMenu& menu, const QPoint& globalPos);

// Each returns the handler it replaces.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);
OpenFileHandler setOpenFileHandler(OpenFileHandler handler);
SaveFileHandler setSaveFileHandler(SaveFileHandler handler);
ModalDialogHandler setModalDialogHandler(ModalDialogHandler handler);
PopupMenuHandler setPopupMenuHandler(PopupMenuHandler handler);
