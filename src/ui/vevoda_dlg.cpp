/*
 * Builds the main dialog, sizing and placing its controls in dialog units, loads the saved
 * options, and drives one mapping run at a time on a RunWorker. onProcess copies the controls into
 * a RunRequest and a snapshot of the options, starts the worker and a 15 ms timer. pollRun then
 * moves the worker's text, messages and flags into the view and options until finishRun, or
 * stopRun on closing, ends the run. While worker_ is set, the Read button reads Cancel, Escape
 * cancels, drops are refused, and Escape joins the keys the view leaves to the dialog. The
 * window's place and size come from settings, and its minimum is corrected once the window
 * manager's frame is known.
 */
#include "ui/vevoda_dlg.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QUrl>

#include "run/mapping_run.h"
#include "ui/about_dlg.h"
#include "ui/app_icon.h"
#include "ui/fifo_wake.h"
#include "ui/find_bar.h"
#include "ui/memory_budget.h"
#include "ui/modal_boxes.h"
#include "ui/results_view.h"
#include "ui/save_map.h"
#include "ui/tag_selection.h"
#include "ui/tool_tip.h"

namespace {

// Beside the results label after a run that met what "Newer OpenPGP (RFC 9580)" maps.
const char* const NEWER_NOTICE = "Newer formats seen: \"Newer OpenPGP\" maps them";

// Each widget keeps its template id in the "controlId" property and its name as object name. Its
// geometry is already in pixels, converted by DialogUnits.
void place(QWidget* control, int id, const char* name, const QRect& where) {
    control->setObjectName(QString::fromLatin1(name));
    control->setProperty("controlId", id);
    control->setGeometry(where);
}

// Group boxes, labels and the separator: no id of their own where the template has none.
QGroupBox* groupBox(QWidget* parent, int id, const char* name, const char* text,
                    const QRect& where) {
    auto* box = new QGroupBox(QString::fromLatin1(text), parent);
    place(box, id, name, where);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QLabel* staticText(QWidget* parent, const char* name, const char* text, const QRect& where) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    // Labels get -1 as their id.
    place(label, -1, name, where);
    return label;
}

QRadioButton* radio(QWidget* parent, QButtonGroup* group, int index, int id, const char* name,
                    const char* text, const QRect& where) {
    auto* button = new QRadioButton(QString::fromLatin1(text), parent);
    place(button, id, name, where);
    button->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    group->addButton(button, index);
    return button;
}

QCheckBox* checkBox(QWidget* parent, int id, const char* name, const char* text,
                    const QRect& where) {
    auto* box = new QCheckBox(QString::fromLatin1(text), parent);
    place(box, id, name, where);
    return box;
}

QPushButton* pushButton(QWidget* parent, int id, const char* name, const char* text,
                        const QRect& where) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    place(button, id, name, where);
    return button;
}

// Once per process: why the settings file is not saved to (damaged, read-only, ...).
void tellSettingsProblem(QWidget* parent) {
    // An empty string means there is nothing to tell.
    std::string problem = takeSettingsProblem();
    if (!problem.empty())
        showMessageBox(parent, QString::fromStdString(problem), BoxIcon::Exclamation, true);
}

const char* const READ_TEXT = "&Read File";
const char* const CANCEL_TEXT = "&Cancel";
constexpr int POLL_MS = 15;            // how often the view takes a running map's text
constexpr int PROGRESS_AFTER_MS = 500; // runs shorter than this show no progress
constexpr int STOP_WAIT_MS = 3000;     // how long closing waits for a cancelled run to end

} // namespace

// units_ turns template coordinates into pixels for the dialog font. Every u.rect in
// createControls and layoutControls depends on it.
CVEVOdaDlg::CVEVOdaDlg(QWidget* parent)
    : QDialog(parent), units_(dialogFont()), toolTip_(std::make_unique<CQORToolTip>()),
      mapLimit_(viewMapLimit()) {
    // The tooltip exists before the dialog's window: a free-standing pop-up.
    toolTip_->create();
    setObjectName(QStringLiteral("vevodaDialog"));
    setProperty("controlId", 102);
    setFont(dialogFont());
    setSizeGripEnabled(false);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    createControls();
    setAcceptDrops(true);
    pathEdit_->setAcceptDrops(false); // a file dropped on File Name is the window's drop
    // This is the template's size in dialog units. It is later replaced by a stored size, or
    // corrected once the frame is known.
    resize(units_.size(459, 428));
    initDialog();
    // Restoring after initDialog lets a stored size override the template's size set above.
    restoreWindowPlace();
}

void CVEVOdaDlg::restoreWindowPlace() {
    const WindowPlace place = loadWindowPlace();
    if (!place.valid)
        return;
    // expandedTo keeps a stored size from falling below the minimum set in initDialog.
    const QSize size = QSize(place.width, place.height).expandedTo(minimumSize());
    resize(size);
    sizeRestored_ = true;
    const QRect where(QPoint(place.x, place.y), size);
    // The stored position is used only when it overlaps some screen's available area. Otherwise
    // the size is kept but the window stays where the platform puts it.
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(where)) {
            move(where.topLeft());
            return;
        }
    }
}

void CVEVOdaDlg::done(int result) {
    // A running map is stopped (up to 3 seconds) before the window's place is stored.
    stopRun(STOP_WAIT_MS);
    const QPoint at = pos();
    storeWindowPlace({at.x(), at.y(), width(), height(), true});
    QDialog::done(result);
}

CVEVOdaDlg::~CVEVOdaDlg() {
    // stopRun returns at once when no run is going, so the destructor is harmless after done().
    stopRun(STOP_WAIT_MS);
    versionInfo_.release();
}

void CVEVOdaDlg::createControls() {
    const DialogUnits& u = units_;
    groupBox(this, 1003, "typeGroup", "Type Options", u.rect(7, 7, 118, 69));
    typeGroup_ = new QButtonGroup(this);
    // The index given to each radio is its id in the group. checkedId() later gives 0–3 for
    // fileTypeIndex.
    typeButtons_[0] =
        radio(this, typeGroup_, 0, 1010, "dynamicRadio", "Dynamic", u.rect(15, 20, 91, 10));
    typeButtons_[1] =
        radio(this, typeGroup_, 1, 1004, "binaryRadio", "Binary Data", u.rect(14, 33, 91, 10));
    typeButtons_[2] = radio(this, typeGroup_, 2, 1005, "base64Radio", "BASE64  --armor option",
                            u.rect(15, 47, 91, 10));
    typeButtons_[3] =
        radio(this, typeGroup_, 3, 1006, "hexRadio", "Hex Chars", u.rect(15, 61, 91, 10));

    groupBox(this, 1043, "outputGroup", "Output Length", u.rect(7, 78, 122, 56));
    dumpGroup_ = new QButtonGroup(this);
    dumpButtons_[0] = radio(this, dumpGroup_, 0, 1014, "dump2048Radio", "Dump first 2048 (Default)",
                            u.rect(14, 90, 99, 10));
    dumpButtons_[1] = radio(this, dumpGroup_, 1, 1008, "dump256Radio", "Only Dump first 256",
                            u.rect(15, 105, 79, 10));
    dumpButtons_[2] =
        radio(this, dumpGroup_, 2, 1009, "dumpAllRadio", "Dump All Data", u.rect(15, 120, 61, 10));

    groupBox(this, 1007, "dataGroup", "Data Options", u.rect(135, 7, 317, 93));
    staticText(this, "tagsLabel", "Tags:", u.rect(144, 22, 19, 8));
    tags_ = new CTagSelection(this, u);

    groupBox(this, 1015, "debugGroup", "Debug Options", u.rect(135, 103, 317, 31));
    debugAll_ = checkBox(this, 1017, "debugAllBox", "Debug All", u.rect(144, 116, 46, 10));
    debugHeaders_ =
        checkBox(this, 1018, "debugHeadersBox", "PGP Headers", u.rect(231, 116, 57, 10));
    debugProcessing_ =
        checkBox(this, 1019, "debugProcessingBox", "Processing", u.rect(319, 116, 50, 10));
    debugIo_ = checkBox(this, 1020, "debugIoBox", "I/O", u.rect(408, 116, 27, 10));
    // These handlers use clicked, which setChecked does not emit, so the handlers checking each
    // other's boxes never re-enter.
    connect(debugAll_, &QCheckBox::clicked, this, [this] { onDebugAllClicked(); });
    // The three boxes own bits 1, 2 and 4 of the debug mask. All three together make 7.
    connect(debugHeaders_, &QCheckBox::clicked, this,
            [this] { onDebugBoxClicked(debugHeaders_, 1); });
    connect(debugProcessing_, &QCheckBox::clicked, this,
            [this] { onDebugBoxClicked(debugProcessing_, 2); });
    connect(debugIo_, &QCheckBox::clicked, this, [this] { onDebugBoxClicked(debugIo_, 4); });

    groupBox(this, 1022, "pathGroup", "File Path", u.rect(7, 138, 445, 36));
    staticText(this, "fileNameLabel", "File Name:", u.rect(19, 154, 34, 8));
    pathEdit_ = new QLineEdit(this);
    place(pathEdit_, 1023, "pathEdit", u.rect(60, 153, 354, 12));
    browseButton_ = pushButton(this, 1024, "browseButton", "...", u.rect(419, 152, 13, 14));
    connect(browseButton_, &QPushButton::clicked, this, &CVEVOdaDlg::onBrowse);

    staticText(this, "resultsLabel", "Results:", u.rect(9, 179, 27, 8));
    // The opt-in options sit on the results label's row, right-aligned with the view.
    modernBox_ =
        checkBox(this, 1070, "modernBox", "Newer OpenPGP (RFC 9580)", u.rect(240, 177, 108, 10));
    inflateBox_ =
        checkBox(this, 1071, "inflateBox", "Map compressed contents", u.rect(350, 177, 102, 10));
    newerNotice_ = staticText(this, "newerNotice", "", u.rect(40, 179, 196, 8));
    view_ = new CQORRichEdit(this);
    place(view_, 1013, "resultsView", u.rect(7, 188, 445, 203));
    separator_ = new QFrame(this);
    place(separator_, 1025, "separatorLine", u.rect(7, 395, 445, 1));
    separator_->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    if (separator_->height() < 2)
        separator_->resize(separator_->width(), 2); // an etched line needs two pixels

    readButton_ = pushButton(this, 1, "readFileButton", READ_TEXT, u.rect(161, 402, 105, 19));
    readButton_->setDefault(true);
    connect(readButton_, &QPushButton::clicked, this, &CVEVOdaDlg::onProcess);
    // Done stops any run and then calls QDialog::reject directly, skipping this class's reject(),
    // which only cancels while a run goes.
    doneButton_ = pushButton(this, 2, "doneButton", "&Done", u.rect(402, 407, 50, 14));
    connect(doneButton_, &QPushButton::clicked, this, [this] {
        stopRun(STOP_WAIT_MS);
        QDialog::reject();
    });

    // Octets read of the file's size, beside the button, while a long run goes.
    progress_ = new QProgressBar(this);
    place(progress_, -1, "runProgress", u.rect(7, 404, 145, 14));
    // 0–1000 gives the bar steps of a tenth of a percent.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(true);
    progress_->hide();
    runTimer_ = new QTimer(this);
    runTimer_->setInterval(POLL_MS);
    connect(runTimer_, &QTimer::timeout, this, &CVEVOdaDlg::pollRun);
    // Escape cancels a run even where the results view keeps every other key.
    cancelKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut is enabled only while a run goes, by onProcess, and disabled again by finishRun
    // and stopRun.
    cancelKey_->setEnabled(false);
    connect(cancelKey_, &QShortcut::activated, this, &CVEVOdaDlg::cancelRun);

    findBar_ = new CFindBar(this);
    findBar_->onFind = [this](bool forward) { findNext(forward); };
    // Makes a dialog-wide shortcut that calls `slot`.
    auto shortcut = [this](const QKeySequence& keys, auto slot) {
        auto* key = new QShortcut(keys, this);
        connect(key, &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), [this] { openFind(); });
    shortcut(QKeySequence(Qt::Key_F3), [this] { findNext(true); });
    shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { findNext(false); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { saveAs(); });
    view_->onSaveAs = [this] { saveAs(); };

    // The results view is bound to its control: it sets its first font once events run.
    view_->bind();
}

void CVEVOdaDlg::initDialog() {
    // The list is filled before the saved tag set is shown in it.
    tags_->fillList();

    // If read fails, fileVersion stays empty from reset() and the title ends in a blank. left(255)
    // caps the title's length.
    versionInfo_.read();
    setWindowTitle(QStringLiteral("VEVoda Packet Mapper %1")
                       .arg(CQORVersionInfo::text(versionInfo_.fileVersion))
                       .left(255));

    options_ = loadSettings();
    tellSettingsProblem(this);
    tags_->setBoxesFromSet(options_.selectedTags);
    tags_->showSetInList(options_.selectedTags);

    pathEdit_->setText(QString::fromStdU16String(options_.path));
    showDebugMask();
    modernBox_->setChecked(options_.modern);
    inflateBox_->setChecked(options_.inflate);

    // The window's system menu has no counterpart here: "&About VEVOda..." is on the
    // dialog's own context menu and on F1.
    auto* about = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(about, &QShortcut::activated, this, [this] { onSystemCommand(IDM_ABOUTBOX); });

    QIcon icon = applicationIcon();
    setWindowIcon(icon);

    setUpToolTips();

    // A stored index out of range falls back to 0, the first button of its group.
    int type =
        options_.fileTypeIndex >= 0 && options_.fileTypeIndex <= 3 ? options_.fileTypeIndex : 0;
    int dump = options_.dumpIndex >= 0 && options_.dumpIndex <= 2 ? options_.dumpIndex : 0;
    typeButtons_[type]->setChecked(true);
    dumpButtons_[dump]->setChecked(true);

    // The window is not shown yet, so this only sets the minimum; the one-time frame correction
    // waits for showEvent.
    updateMinimumSize();
    updateDialogKeys();
    // Set last, so resizeEvent does no layout for the resizes made while the dialog is built, such
    // as the one in the constructor.
    layoutReady_ = true;
    tags_->list()->setFocus();
}

void CVEVOdaDlg::setUpToolTips() {
    CQORToolTip& tip = *toolTip_;
    tip.setTipBkColor(QColor(58, 110, 165));
    tip.setTipTextColor(Qt::white);
    tip.setMaxTipWidth(400);
    tip.setAutoPopDelay(20000);
    tip.addTool(pathEdit_, "Enter name of exported key file");
    tip.addTool(browseButton_, "Click on this button to search for a key file");
    tip.addTool(debugAll_, "Turns on all debug information");
    tip.addTool(debugHeaders_, "Debug PGP Header procession");
    tip.addTool(debugProcessing_, "Debug PGP processing");
    tip.addTool(debugIo_, "Debug I/O processing");
    tip.addTool(typeButtons_[0], "File Type is to be determined Dynamically");
    tip.addTool(typeButtons_[1], "File Type is Binary");
    tip.addTool(typeButtons_[2], "File type is Base64 encoded (used --armor option)");
    tip.addTool(typeButtons_[3], "File Type is hexadecimal characters");
    tip.addTool(view_, "Results Output Here, Right-click of options");
    tip.addTool(readButton_, "Open File and process contents");
    tip.addTool(doneButton_, "Exit Program");
    tip.addTool(tags_->list(), "Select the Tag to Decode/Process");
    // Each tag box's tip is its packet name from the tag list.
    for (int b = 0; b < TAG_BOX_COUNT; ++b)
        tip.addTool(tags_->box(b), tagBoxPacketName(b).toLatin1().constData());
    tip.addTool(dumpButtons_[0], "Dump First 2048 Bytes of the Data");
    tip.addTool(dumpButtons_[1], "Dump only the first 256 Bytes of the Data");
    tip.addTool(dumpButtons_[2], "Dump All of the Data");
    tip.addTool(modernBox_, "Map elliptic-curve keys, fingerprints and the newer packets");
    tip.addTool(inflateBox_, "Map the packets inside compressed data");
    tip.activate(true);
}

void CVEVOdaDlg::showDebugMask() {
    int mask = options_.debugMask;
    // A mask outside 1–7 clears every box. For example, 5 checks PGP Headers and I/O, and 7 also
    // checks Debug All.
    bool some = mask >= 1 && mask <= 7;
    debugAll_->setChecked(mask == 7);
    debugHeaders_->setChecked(some && (mask & 1));
    debugProcessing_->setChecked(some && (mask & 2));
    debugIo_->setChecked(some && (mask & 4));
}

void CVEVOdaDlg::onDebugAllClicked() {
    bool on = debugAll_->isChecked();
    debugHeaders_->setChecked(on);
    debugProcessing_->setChecked(on);
    debugIo_->setChecked(on);
    options_.debugMask = on ? 7 : 0;
}

void CVEVOdaDlg::onDebugBoxClicked(QCheckBox* box, int bit) {
    // Unchecking one box always unchecks Debug All and clears its bit. From 7, unchecking
    // Processing leaves 5.
    if (!box->isChecked()) {
        debugAll_->setChecked(false);
        options_.debugMask &= ~bit;
        return;
    }
    // Checking the last of the three unchecked boxes also checks Debug All and sets the mask to 7.
    if (debugHeaders_->isChecked() && debugProcessing_->isChecked() && debugIo_->isChecked()) {
        debugAll_->setChecked(true);
        options_.debugMask = 7;
    } else {
        options_.debugMask |= bit;
    }
}

void CVEVOdaDlg::exchangeRadioGroups() {
    options_.fileTypeIndex = typeGroup_->checkedId();
    options_.dumpIndex = dumpGroup_->checkedId();
}

void CVEVOdaDlg::onProcess() {
    // While a run goes, this button acts as Cancel.
    if (worker_) {
        cancelRun();
        return;
    }
    exchangeRadioGroups();

    RunRequest request;
    request.path = pathEdit_->text().toStdString();
    request.fileTypeIndex = options_.fileTypeIndex;
    request.dumpIndex = options_.dumpIndex;
    request.debugIo = debugIo_->isChecked();
    request.debugHeaders = debugHeaders_->isChecked();
    request.debugProcessing = debugProcessing_->isChecked();
    request.modern = modernBox_->isChecked();
    request.inflate = inflateBox_->isChecked();
    uint32_t tagSet = 0;
    // gatherSet writes the boxes' and list's selection into tagSet.
    tags_->gatherSet(&tagSet);
    request.tagSet = tagSet;

    request.outputLimit = mapLimit_;

    // Stored from the run's thread once the file opens, as the option state stands now.
    runSettings_ = options_;
    runSettings_.path = pathEdit_->text().toStdU16String();
    runSettings_.selectedTags = tagSet;
    runSettings_.modern = request.modern;
    runSettings_.inflate = request.inflate;
    runPath_ = request.path;
    mappedPath_ = pathEdit_->text();

    newerNotice_->clear();
    view_->applyRunColours();
    // The map goes into the view in large pieces as the run writes it.
    view_->beginBatch();
    worker_ = std::make_unique<RunWorker>();
    worker_->start(request, runSettings_);
    runClock_.start();
    readButton_->setText(QString::fromLatin1(CANCEL_TEXT));
    cancelKey_->setEnabled(true);
    updateDialogKeys();
    // The timer starts after worker_ is set, because pollRun does nothing without it.
    runTimer_->start();
}

void CVEVOdaDlg::cancelRun() {
    if (!worker_)
        return;
    worker_->cancel();
    // The FIFO reader is woken with the run's path, since a cancel alone may not reach a run
    // blocked there. pollRun and stopRun repeat this.
    wakeFifoReader(runPath_);
}

void CVEVOdaDlg::pollRun() {
    if (!worker_ || polling_)
        return;
    polling_ = true; // a message box below runs its own event loop
    // After take, taken_ carries this poll's text, messages and the opened, newerSeen and ended
    // flags. Each is acted on in the order below.
    worker_->take(taken_);
    if (!taken_.text.empty()) {
        view_->append(taken_.text.data(), taken_.text.size());
        view_->flushComplete();
    }
    // The run's path, tags, newer-format and inflate choices become the current options only now
    // that its file opened.
    if (taken_.opened) {
        options_.path = runSettings_.path;
        options_.selectedTags = runSettings_.selectedTags;
        options_.modern = runSettings_.modern;
        options_.inflate = runSettings_.inflate;
        tellSettingsProblem(this);
    }
    if (taken_.newerSeen)
        newerNotice_->setText(QString::fromLatin1(NEWER_NOTICE));
    for (const std::string& message : taken_.messages)
        showMessageBox(this, QString::fromUtf8(message.c_str()), BoxIcon::Exclamation, true);
    if (worker_->cancelling())
        wakeFifoReader(runPath_); // the run may have reached the FIFO's open only now
    // The run is finished only once the worker reports its end. Until then the progress bar is
    // updated.
    if (taken_.ended)
        finishRun();
    else
        showProgress();
    polling_ = false;
}

void CVEVOdaDlg::showProgress() {
    // Runs shorter than 500 ms never show the bar.
    if (runClock_.elapsed() < PROGRESS_AFTER_MS)
        return;
    const uint64_t done = worker_->octetsDone();
    const uint64_t total = worker_->octetsTotal();
    if (total > 0) {
        progress_->setRange(0, 1000);
        // Example: 3,000,000 of 12,000,000 octets gives 250, which is 25.0%. min() caps the value
        // at 1000 should done pass total.
        progress_->setValue(static_cast<int>(std::min<uint64_t>(done, total) * 1000 / total));
        progress_->setFormat(QStringLiteral("%1 of %2 octets").arg(done).arg(total));
    } else {
        // A range of 0 to 0 makes the bar a busy indicator with no percentage.
        progress_->setRange(0, 0); // a pipe or a device: how much is to come is not known
        progress_->setFormat(QStringLiteral("%1 octets").arg(done));
    }
    progress_->show();
}

void CVEVOdaDlg::finishRun() {
    runTimer_->stop();
    // The worker has reported its end, so this wait is bounded by 3 seconds before it is
    // destroyed.
    worker_->waitFor(STOP_WAIT_MS);
    worker_.reset();
    view_->endBatch();
    progress_->hide();
    readButton_->setText(QString::fromLatin1(READ_TEXT));
    cancelKey_->setEnabled(false);
    updateDialogKeys();
}

void CVEVOdaDlg::stopRun(int ms) {
    if (!worker_)
        return;
    worker_->cancel();
    QElapsedTimer waited;
    waited.start();
    // Waits in 50 ms slices, waking the FIFO reader each time, until the run ends or `ms` passes.
    while (!worker_->waitFor(50)) {
        wakeFifoReader(runPath_);
        if (waited.elapsed() >= ms) {
            // Blocked in a read nothing can interrupt (a silent writer on a FIFO): the thread
            // is left to the end of the program, and its worker with it.
            worker_->abandon();
            (void)worker_.release();
            runTimer_->stop();
            view_->endBatch();
            progress_->hide();
            readButton_->setText(QString::fromLatin1(READ_TEXT));
            cancelKey_->setEnabled(false);
            updateDialogKeys();
            return;
        }
    }
    // Cleared so that the final poll runs even when stopRun is reached from inside a poll's
    // message box. That poll takes the rest of the text and, on the ended flag, calls finishRun.
    polling_ = false;
    pollRun(); // the rest of its text and its last line
}

void CVEVOdaDlg::openFind() {
    placeFindBar();
    findBar_->setNote(QString());
    findBar_->open();
}

void CVEVOdaDlg::findNext(bool forward) {
    // The find keys open the bar first. With no needle remembered there is nothing to search yet.
    if (!findBar_->isVisible()) {
        openFind();
        if (findBar_->needle().isEmpty())
            return;
    }
    const QString needle = findBar_->needle();
    if (needle.isEmpty())
        return;
    bool wrapped = false;
    // view_->find sets `wrapped` when the search went past one end and on from the other. The note
    // tells which.
    if (!view_->find(needle, forward, findBar_->caseSensitivity(), &wrapped))
        findBar_->setNote(QStringLiteral("Not found"));
    else if (wrapped)
        findBar_->setNote(forward ? QStringLiteral("Passed the end; went on from the top")
                                  : QStringLiteral("Passed the top; went on from the end"));
    else
        findBar_->setNote(QString());
}

void CVEVOdaDlg::saveAs() {
    const QString suggested =
        suggestedMapPath(mappedPath_.isEmpty() ? pathEdit_->text() : mappedPath_);
    SaveFileRequest request;
    request.parent = this;
    // The split is at the last '/'. "/data/key.txt" gives directory "/data/" and name "key.txt";
    // with no slash, the directory is empty and the whole text is the name.
    const int slash = suggested.lastIndexOf(QLatin1Char('/'));
    request.directory = slash >= 0 ? suggested.left(slash + 1) : QString();
    request.fileName = suggested.mid(slash + 1);
    request.filters = {QStringLiteral("Text(*.txt)"), QStringLiteral("All(*)")};
    const QString path = askSaveFileName(request);
    if (path.isEmpty())
        return;
    view_->flushComplete(); // what the user sees, a running map's text so far included
    QString error;
    if (!writeMapText(path, view_->content(), &error))
        showMessageBox(this, QStringLiteral("The map was not saved to %1: %2").arg(path, error),
                       BoxIcon::Stop, true);
}

void CVEVOdaDlg::placeFindBar() {
    // Over the bottom of the results view, as wide as the view.
    const QRect v = view_->geometry();
    const int h = findBar_->sizeHint().height();
    // The bar's bottom edge is aligned with the view's bottom edge: its top is v.bottom() + 1 - h.
    findBar_->setGeometry(v.left(), v.bottom() + 1 - h, v.width(), h);
}

void CVEVOdaDlg::updateDialogKeys() {
    QList<QKeySequence> keys = {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::Key_F3),
                                QKeySequence(Qt::SHIFT | Qt::Key_F3),
                                QKeySequence(Qt::CTRL | Qt::Key_S)};
    // Escape goes to the dialog only while a run goes, matching cancelKey_.
    if (worker_)
        keys << QKeySequence(Qt::Key_Escape);
    view_->setDialogKeys(keys);
}

void CVEVOdaDlg::reject() {
    // Escape or the window's reject during a run only cancels it. The dialog closes on the next
    // reject.
    if (worker_) {
        cancelRun();
        return;
    }
    QDialog::reject();
}

void CVEVOdaDlg::closeEvent(QCloseEvent* e) {
    // Closing the window stops a run (up to 3 seconds) before the dialog closes.
    stopRun(STOP_WAIT_MS);
    QDialog::closeEvent(e);
}

void CVEVOdaDlg::onBrowse() {
    // The field's text is cut to 259 characters before it seeds the file dialog.
    QString text = pathEdit_->text().left(259);
    int slash = text.lastIndexOf(QLatin1Char('/'));
    OpenFileRequest request;
    request.parent = this;
    request.directory = slash >= 0 ? text.left(slash + 1) : QString();
    request.fileName = text;
    request.filters = {QStringLiteral("All PGP Files(*.pgp *.asc)"),
                       QStringLiteral("PGP Files(*.pgp)"), QStringLiteral("Armor(*.asc)"),
                       QStringLiteral("All(*)")};
    QString chosen = askOpenFileName(request);
    if (!chosen.isEmpty())
        pathEdit_->setText(chosen);
}

void CVEVOdaDlg::onSystemCommand(int id) {
    if (id != IDM_ABOUTBOX)
        return;
    CAboutDlg about(this);
    runModal(about);
}

void CVEVOdaDlg::contextMenuEvent(QContextMenuEvent* e) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("dialogMenu"));
    QAction* about = menu.addAction(QStringLiteral("&About VEVOda..."));
    about->setData(IDM_ABOUTBOX);
    // runPopupMenu returns the chosen action, or null when the menu was dismissed.
    QAction* chosen = runPopupMenu(menu, e->globalPos());
    if (chosen != nullptr)
        onSystemCommand(chosen->data().toInt());
}

QSize CVEVOdaDlg::minimumClientSize() const {
    // The frame is the window's outer size minus its client size. Before the window manager frames
    // the window it is zero, and the minimum is the full 470×452 units.
    QSize frame = frameGeometry().size() - size();
    return units_.size(470, 452) - frame;
}

void CVEVOdaDlg::updateMinimumSize() {
    setMinimumSize(minimumClientSize());
    const QSize frame = frameGeometry().size() - size();
    // Only the first call made while visible, with a known frame, goes on to the one-time resize.
    if (framed_ || !isVisible() || frame.isEmpty())
        return;
    // Until the window manager framed the window, its minimum counted no frame and held the
    // window above the template's size; now that the frame is known, it opens at that size.
    framed_ = true;
    // A size restored from settings is kept; only the template size is reapplied.
    if (!sizeRestored_)
        resize(units_.size(459, 428).expandedTo(minimumSize()));
}

void CVEVOdaDlg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    updateMinimumSize();
    if (mapWhenShown_) {
        mapWhenShown_ = false;
        // Posted with zero delay so that mapping starts after showing completes. worker_ is
        // checked again because a drop may have started a run meanwhile.
        QTimer::singleShot(0, this, [this] {
            if (!worker_)
                onProcess();
        });
    }
}

void CVEVOdaDlg::mapWhenShown(const QString& path) {
    pathEdit_->setText(path);
    mapWhenShown_ = true;
}

namespace {

// The local file a drop carries: the first URL's path, when it names a local file.
QString droppedFile(const QMimeData* data) {
    // Only the first URL of a drop counts, and only if it is a local file.
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty())
        return QString();
    const QUrl url = data->urls().first();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

void CVEVOdaDlg::dragEnterEvent(QDragEnterEvent* e) {
    // Drops are refused while a run goes.
    if (!worker_ && !droppedFile(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void CVEVOdaDlg::dropEvent(QDropEvent* e) {
    const QString path = droppedFile(e->mimeData());
    if (worker_ || path.isEmpty())
        return;
    e->acceptProposedAction();
    pathEdit_->setText(path);
    // A dropped file is mapped at once, with the options as they stand.
    onProcess();
}

void CVEVOdaDlg::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // A window is framed by the time it is first activated.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        updateMinimumSize();
}

void CVEVOdaDlg::moveEvent(QMoveEvent* e) {
    QDialog::moveEvent(e);
    // The frame is known once the window manager has framed the window.
    if (isVisible())
        updateMinimumSize();
}

void CVEVOdaDlg::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Resizes before initDialog finishes do no layout.
    if (layoutReady_)
        layoutControls(e->size().width(), e->size().height());
}

void CVEVOdaDlg::layoutControls(int width, int height) {
    const DialogUnits& u = units_;
    int left = u.x(7);
    int top = u.y(188);
    // The view fills the width less 7 units on each side, and runs from 188 units down to 38 units
    // above the bottom.
    view_->setGeometry(left, top, width - 2 * left, height - top - u.y(38));

    int lineTop = view_->geometry().bottom() + 1 + u.x(4);
    separator_->setGeometry(u.x(7), lineTop, width - u.x(14), separator_->height());

    QSize read = readButton_->size();
    // Read is centred and Done is right-aligned 7 units from the edge. The progress bar runs from
    // the left to 7 units short of Read.
    readButton_->move(width / 2 - read.width() / 2, lineTop + u.x(7));
    QSize done = doneButton_->size();
    doneButton_->move(width - done.width() - u.x(7), lineTop + u.y(12));
    progress_->setGeometry(u.x(7), lineTop + u.y(9), readButton_->x() - 2 * u.x(7),
                           progress_->height());
    // The find bar follows the view's new geometry.
    placeFindBar();
}
