// CVEVOdaDlg: the main dialog. It collects the options of a mapping run, the path of the
// input file and the selected tags, starts runs, and shows their maps in the results view.
#pragma once

#include <cstdint>
#include <memory>

#include <QDialog>
#include <QString>

#include "settings/stored_settings.h"
#include "ui/dialog_units.h"
#include "ui/version_info.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class CQORRichEdit;
class CQORToolTip;
class CTagSelection;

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

    // The Process command: copies the radio groups into the option state and starts a run.
    void onProcess();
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
};
