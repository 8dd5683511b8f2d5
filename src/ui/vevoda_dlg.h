// CVEVOdaDlg: the main dialog. It collects the options of a mapping run, the path of the
// input file and the selected tags, starts runs, and shows their maps in the results view.
#pragma once

#include <cstdint>
#include <memory>

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

#include "settings/stored_settings.h"
#include "ui/dialog_units.h"
#include "ui/run_worker.h"
#include "ui/version_info.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QShortcut;
class QTimer;
class CQORRichEdit;
class CQORToolTip;
class CTagSelection;
class CFindBar;

// Commands of the dialog's own menu.
constexpr int IDM_ABOUTBOX = 16;

class CVEVOdaDlg : public QDialog {
  public:
    explicit CVEVOdaDlg(QWidget* parent = nullptr);
    ~CVEVOdaDlg() override;

    const DialogSettings& options() const { return options_; }
    const DialogUnits& units() const { return units_; }
    CQORRichEdit* resultsView() const { return view_; }
    CQORToolTip* toolTip() const { return toolTip_.get(); }
    CTagSelection* tags() const { return tags_; }
    const CQORVersionInfo& versionInfo() const { return versionInfo_; }

    // The Process command: copies the radio groups into the option state and starts a run on
    // a thread of its own; while a run goes, the same button cancels it.
    void onProcess();
    bool isRunning() const { return worker_ != nullptr; }
    // Puts `path` in File Name and starts a run once the dialog shows (the command line's FILE).
    void mapWhenShown(const QString& path);
    void cancelRun();
    CFindBar* findBar() const { return findBar_; }
    // Ctrl+F: opens the find bar; F3 and Shift+F3: the next and the previous match.
    void openFind();
    void findNext(bool forward);
    // "Save As..." and Ctrl+S: the results view's text to a file the user chooses.
    void saveAs();
    // The most octets of map a run may put into the view (a share of physical memory).
    void setMapLimit(uint64_t octets) { mapLimit_ = octets; }
    void onBrowse();
    void onSystemCommand(int id);
    // The minimum size of the window's client area: 470 by 452 units less the frame.
    QSize minimumClientSize() const;

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // A file dropped anywhere on the window: its path goes to File Name and a run starts.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    // Escape: cancels a run that goes, and closes the dialog otherwise.
    void reject() override;
    // Every way the dialog closes: the window's place and size are stored for the next start.
    void done(int result) override;

  private:
    void createControls();
    void initDialog();
    void setUpToolTips();
    void exchangeRadioGroups();
    void showDebugMask();
    void onDebugAllClicked();
    void onDebugBoxClicked(QCheckBox* box, int bit);
    void layoutControls(int width, int height);
    void updateMinimumSize();
    // The running map: takes its text into the view, shows its messages and progress.
    void pollRun();
    void finishRun();
    // Cancels a run and waits up to `ms` for it to end; a run that does not is left behind.
    void stopRun(int ms);
    void showProgress();
    void updateDialogKeys();
    void placeFindBar();
    // The window's place and size from the last session; a place off every screen is ignored.
    void restoreWindowPlace();

    DialogUnits units_;
    std::unique_ptr<CQORToolTip> toolTip_;
    CQORVersionInfo versionInfo_;
    DialogSettings options_; // the option state that runs read and the settings keep
    bool layoutReady_ = false;
    bool framed_ = false; // the window manager's frame has been seen

    QButtonGroup* typeGroup_;
    QButtonGroup* dumpGroup_;
    QRadioButton* typeButtons_[4];
    QRadioButton* dumpButtons_[3];
    CTagSelection* tags_;
    QCheckBox* debugAll_;
    QCheckBox* debugHeaders_;
    QCheckBox* debugProcessing_;
    QCheckBox* debugIo_;
    QCheckBox* modernBox_;  // "ModernOption"
    QCheckBox* inflateBox_; // "InflateOption"
    QLabel* newerNotice_;   // says when a run without "ModernOption" met the newer formats
    QLineEdit* pathEdit_;
    QPushButton* browseButton_;
    CQORRichEdit* view_;
    QFrame* separator_;
    QPushButton* readButton_;
    QPushButton* doneButton_;
    QProgressBar* progress_;
    QShortcut* cancelKey_;
    CFindBar* findBar_;

    std::unique_ptr<RunWorker> worker_; // the run that goes, if any
    RunWorker::Taken taken_;
    DialogSettings runSettings_; // what the run stores once its file opens
    std::string runPath_;
    QString mappedPath_; // the file of the last run, which "Save As..." names the map after
    QTimer* runTimer_;
    QElapsedTimer runClock_;
    uint64_t mapLimit_;
    bool polling_ = false;
    bool mapWhenShown_ = false;
    bool sizeRestored_ = false; // the stored size stands; the template's size does not apply
};
