/*
 * Runs the programmer's main window. It lays out controls in dialog units, finds the programmer
 * and fills the device list in OnInitDialog, then handles the buttons. Each transfer handler
 * checks for a file name and a selected device, loads the file into the shared MemoryImage and
 * asks about data past the memory's end. It then runs the CLowIO transfer under an Operation,
 * which switches the lamp and controls off and restores them at whichever ending the transfer
 * reaches. OnInitDialog must run before any handler, since it creates m_io. The file name and the
 * device are kept in profile_.
 */
#include "programmerdlg.h"

#include "aboutdlg.h"
#include "burnet_icon.h"
#include "enciphered_image.h"
#include "hex_file.h"
#include "hex_writer.h"
#include "programming_rules.h"

#include "programmer/link/device_select.h"
#include "programmer/link/programmer_types.h"

#include "platform/timing/scheduler.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>

#include <algorithm>

namespace burnet {

namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

const QString kMessageCaption = QStringLiteral("Burnet");

// Messages.
const QString kNoProgrammer = QStringLiteral("没有发现编程器目标板！   \nBurnet 1.37 汉化版 ");
const QString kNoDevice = QStringLiteral("错误:没有选择目标芯片!      ");
const QString kCannotRead = QStringLiteral("不能读取输入文件         ");
const QString kCannotOpen = QStringLiteral("不能打开输入文件         ");
const QString kCannotCreate = QStringLiteral("不能建立输出文件            ");
const QString kNotHex = QStringLiteral("您指定的文件不是一个有效的 Intel HEX 格式文件!  ");
const QString kNoData = QStringLiteral("您指定的 Intel HEX 文件中没有数据!  ");
const QString kBadChecksum = QStringLiteral("Checksum not valid in Intel HEX file\nProceed?");
const QString kOverwrite = QStringLiteral("%1\n这个文件已经存在.        \n覆盖这个文件吗?       ");
const QString kFlashTooBigToWrite = QStringLiteral("文件中数据的大小不适合写入该 Flash.  \n是否写入所适合的那部分数据?            ");
const QString kFlashTooBigToVerify = QStringLiteral("文件中数据的大小不适合写入该 Flash.  \n是否校验所适合的那部分数据?           ");
const QString kEepromTooBigToWrite = QStringLiteral("文件中数据的大小不适合写入该 EEPROM.  \n是否写入所适合的那部分数据?            ");
const QString kEepromTooBigToVerify = QStringLiteral("文件中数据的大小不适合写入该 EEPROM.  \n是否校验所适合的那部分数据?            ");
const QString kEntersBoot = QStringLiteral("Code enters BOOT area. Proceed??");
const QString kTruncateAtBoot = QStringLiteral("Truncate at BOOT limit ??");
const QString kProgramFailed = QStringLiteral("编程失败          ");
const QString kReadFailed = QStringLiteral("读取失败   ");
const QString kEepromProgramFailed = QStringLiteral("EEPROM 编程失败         ");

// Status line texts.
const QString kEraseFailed = QStringLiteral("擦除失败    ");
const QString kErasing = QStringLiteral("擦除芯片...      ");
const QString kProgramming = QStringLiteral("编程...       ");
const QString kVerifying = QStringLiteral("检验...     ");
const QString kFailed = QStringLiteral("失败  ");
const QString kOk = QStringLiteral("OK");
const QString kCanceled = QStringLiteral("Canceled");
const QString kVerifyingFlash = QStringLiteral("校验 Flash...     ");
const QString kReadingFlash = QStringLiteral("读取 Flash...   ");
const QString kWritingEeprom = QStringLiteral("写入 EEPROM...       ");
const QString kVerifyingEeprom = QStringLiteral("校验 EEPROM...     ");
const QString kReadingEeprom = QStringLiteral("读取 EEPROM   ...");
const QString kNoEepromFile = QStringLiteral("没有EEPROM文件");

// The browse dialog.
const QString kBrowseCaption = QStringLiteral("浏览  ");
// In Qt's filter syntax ';;' separates the two filters, and the first one is selected when the
// dialog opens.
const QString kBrowseFilter = QStringLiteral("Hex files (*.hex *.eep *.zb7);;所有文件  (*)");
// A read's output typed without a suffix still turns up under the Hex filter next time.
const QString kBrowseSuffix = QStringLiteral("hex");

// The default delay before the status line clears itself; OnInitDialog replaces it with the
// profile's setting.
constexpr int kHelpTimeOutMs = 3000;

// The wait cursor for as long as a transfer blocks the window.
class WaitCursor {
public:
    // Qt stacks override cursors, so each WaitCursor restores only the cursor it set. Copying is
    // forbidden so that each set is undone exactly once.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Dialog units of the window's font, as dialog templates measure.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font) {
        const QFontMetrics fm(font);
        const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // Half the average character width, rounded. For an alphabet 364 pixels wide, 364/26 = 14,
        // then (14+1)/2 = 7, so px(176) = 176 × 7 / 4 = 308 pixels.
        baseX_ = (fm.horizontalAdvance(alphabet) / 26 + 1) / 2;
        // py(8) is one full font height; integer division truncates both conversions.
        baseY_ = fm.height();
    }
    QRect rect(int x, int y, int w, int h) const { return QRect(px(x), py(y), px(w), py(h)); }
    int px(int dlu) const { return dlu * baseX_ / 4; }
    int py(int dlu) const { return dlu * baseY_ / 8; }

private:
    int baseX_;
    int baseY_;
};

// Object names are the numeric control ids as text, such as "1014" for the progress bar.
QString name(int id) { return QString::number(id); }

}  // namespace

// The progress bar (1014) as the transfers drive it.
class CProgrammerDlg::ProgressBar : public ProgressControl {
public:
    explicit ProgressBar(QProgressBar* bar) : bar_(bar) {}
    void setRange(int low, int high) override { bar_->setRange(low, high); }
    void setPosition(int position) override { bar_->setValue(position); }

private:
    QProgressBar* bar_;
};

CProgrammerDlg::CProgrammerDlg(const Services& services, Profile& profile, QWidget* parent)
    : QDialog(parent),
      services_(services),
      profile_(profile),
      m_statusTimer(services.scheduler, kHelpTimeOutMs, [this] { StatusTimerTimer(); }) {
    setObjectName(QStringLiteral("102"));
    setWindowTitle(kCaption);
    setWindowIcon(burnetIcon());
    QFont font;
    // Qt uses the first of these families that is present on the system.
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC")});
    font.setPointSize(9);
    setFont(font);
    // The controls are built after the font is set, because DialogUnits measures the window's
    // font.
    buildControls();

    m_aboutAction = new QAction(QStringLiteral("关于 Burnet(&A)..."), this);
    m_aboutAction->setObjectName(QStringLiteral("16"));
    connect(m_aboutAction, &QAction::triggered, this, [this] { OnAbout(); });
}

CProgrammerDlg::~CProgrammerDlg() = default;

void CProgrammerDlg::buildControls() {
    const DialogUnits du(font());
    setFixedSize(du.px(kWidthDlu), du.py(kHeightDlu));

    auto group = [&](const QString& text, int id, QRect r) {
        auto* g = new QGroupBox(text, this);
        if (id) g->setObjectName(name(id));
        g->setGeometry(r);
        return g;
    };
    auto button = [&](const QString& text, int id, QRect r, void (CProgrammerDlg::*handler)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name(id));
        b->setGeometry(r);
        // Not auto-default, so focusing a button does not make it the dialog's default for Enter.
        b->setAutoDefault(false);
        // The member pointer is captured by value, and each click calls that handler on this
        // window.
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };

    // Group boxes first, so that the controls inside lie above them.
    m_fileGroup = group(QStringLiteral("INTEL Hex 格式文件"), 0, du.rect(7, 4, 176, 36));
    m_flashGroup = group(QStringLiteral("Flash 程序存储区"), 1025, du.rect(7, 70, 84, 80));
    m_eepromGroup = group(QStringLiteral("EEPROM 数据存储区"), 1026, du.rect(99, 70, 84, 80));
    m_deviceGroup = group(QStringLiteral("目标芯片"), 0, du.rect(7, 156, 176, 46));

    m_fileNameLabel = new QLabel(this);
    m_fileNameLabel->setObjectName(name(1018));
    m_fileNameLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_fileNameLabel->setGeometry(du.rect(14, 18, kFileNameWidthDlu, 14));
    m_browse = button(QStringLiteral("浏览(&B)..."), 1000, du.rect(136, 18, 42, 14), &CProgrammerDlg::OnBrowse);

    m_status = new QLabel(this);
    m_status->setObjectName(name(1016));
    m_status->setGeometry(du.rect(7, 45, 176, 10));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(name(1014));
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setGeometry(du.rect(7, 57, 176, 9));

    m_programFlash = button(QStringLiteral("编程(&P)"), 1001, du.rect(19, 85, 60, 16), &CProgrammerDlg::OnProgramFlash);
    m_verifyFlashButton = button(QStringLiteral("校验(&V)"), 1002, du.rect(19, 106, 60, 16), &CProgrammerDlg::OnVerifyFlash);
    m_readFlash = button(QStringLiteral("读取(&R)"), 1021, du.rect(19, 127, 60, 16), &CProgrammerDlg::OnReadFlash);
    m_programEeprom = button(QStringLiteral("编程(&M)"), 1020, du.rect(111, 85, 60, 16), &CProgrammerDlg::OnProgramEeprom);
    m_verifyEepromButton = button(QStringLiteral("校验(&E)"), 1022, du.rect(111, 106, 60, 16), &CProgrammerDlg::OnVerifyEeprom);
    m_readEeprom = button(QStringLiteral("读取(&D)"), 1019, du.rect(111, 127, 60, 16), &CProgrammerDlg::OnReadEeprom);

    m_deviceList = new QComboBox(this);
    m_deviceList->setObjectName(name(1003));
    m_deviceList->setGeometry(du.rect(14, 172, 112, 14));
    connect(m_deviceList, &QComboBox::activated, this, [this] { OnSelchangeDevice(); });
    m_advanced = button(QStringLiteral("高级(&A)..."), 1015, du.rect(132, 171, 46, 16), &CProgrammerDlg::OnAdvanced);
    // The button is disabled when no advanced dialog was supplied in the services.
    m_advanced->setEnabled(static_cast<bool>(services_.advanced));

    m_programmerTypes = new QComboBox(this);
    m_programmerTypes->setObjectName(name(1004));
    // Hidden: the list only holds the programmer types read in OnInitDialog.
    m_programmerTypes->hide();
}

void CProgrammerDlg::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(m_aboutAction);
    menu.exec(event->globalPos());
}

void CProgrammerDlg::OnAbout() {
    // The about box is created on first use and kept as a child; open() shows it window-modal and
    // returns at once.
    if (!m_about) m_about = new CAboutDlg(this);
    m_about->open();
}

bool CProgrammerDlg::OnInitDialog() {
    // m_io exists only from this point, and every handler uses it, so no handler may run before
    // OnInitDialog.
    m_io = std::make_unique<CLowIO>(services_.ports, services_.scheduler, services_.dialogs);
    m_progressControl = std::make_unique<ProgressBar>(m_progress);
    m_io->setProgressControl(m_progressControl.get());
    m_io->setDialogParent(this);
    bool found = false;
    {
        // The braces end the wait cursor's scope, so the cursor is restored before any message box
        // appears.
        WaitCursor wait;
        found = m_io->FindProgrammer();
    }
    if (!found) {
        Message(kNoProgrammer);
        return false;
    }

    m_fileName = profile_.GetProfileString(settings::kFile, settings::kName, QString());
    ShowFileName();

    ProgrammerDevices offer;
    offer.codes = m_io->ReadDeviceList();
    // A programmer that lists its device codes uses parameter version 0. With a single code the
    // list is disabled, since there is nothing to choose.
    if (!offer.codes.isEmpty()) {
        m_paramVersion = 0;
        if (offer.codes.size() == 1) m_deviceList->setEnabled(false);
    } else {
        const QByteArray types = m_io->ReadProgrammerTypeList();
        // A reply starting with '?' means there is no type list, and m_programmerTypeMask keeps
        // its value.
        if (!types.startsWith('?')) {
            const auto typeRows = FindProgrammerTypes(types);
            for (const ProgrammerTypeRow* t : typeRows) m_programmerTypes->addItem(QString::fromLatin1(t->name));
            if (!typeRows.empty()) {
                m_programmerTypes->setCurrentIndex(0);
                // The first matching type is selected on the programmer, and its mask limits which
                // devices are offered.
                m_io->SelectProgrammerType(typeRows.front()->letter);
                m_programmerTypeMask = typeRows.front()->mask;
            }
        }
        m_paramVersion = m_io->ReadParamVersion();
        offer.paramVersion = m_paramVersion;
        offer.typeMask = m_programmerTypeMask;
    }
    m_io->ReadBlockSupport();

    const DeviceChoice choice =
        ChooseDeviceRows(offer, profile_.GetProfileString(settings::kDevice, settings::kName, QString()));
    {
        // Signals are blocked while the list fills; the device handler is then called once,
        // explicitly, below.
        const QSignalBlocker quiet(m_deviceList);
        for (const DeviceListEntry& entry : choice.entries)
            m_deviceList->addItem(entry.name, static_cast<int>(entry.row));
        m_deviceList->setCurrentIndex(choice.selected);
    }
    // When selected is -1, the handler does not run, so the image stays empty and HaveDevice
    // refuses every operation until the user picks a device.
    if (choice.selected >= 0) OnSelchangeDevice();

    // The settings are stored as integers, and any value above 0 means on. Flash and EEPROM
    // verification default to on; ignoring checksums defaults to off.
    m_verifyFlash = profile_.GetProfileInt(settings::kSettings, settings::kVerifyFlash, 1) > 0;
    m_verifyEeprom = profile_.GetProfileInt(settings::kSettings, settings::kVerifyEeprom, 1) > 0;
    m_ignoreChecksum = profile_.GetProfileInt(settings::kSettings, settings::kIgnoreChecksum, 0) > 0;
    // A negative delay from the profile is clamped to 0.
    m_statusTimer.setInterval(std::max(0, profile_.GetProfileInt(settings::kSettings, settings::kHelpTimeOut, kHelpTimeOutMs)));
    return true;
}

void CProgrammerDlg::OnSelchangeDevice() {
    const int entry = m_deviceList->currentIndex();
    if (entry < 0) return;
    // m_device takes the DeviceTable row named by the chosen item's data.
    m_device = DeviceTable()[static_cast<std::size_t>(m_deviceList->itemData(entry).toInt())];
    profile_.WriteProfileString(settings::kDevice, settings::kName, QString::fromLatin1(m_device.name));
    // A new image the size of the flash replaces the old one; the EEPROM operations load into this
    // same image.
    m_image.allocate(m_device.flashSize);
    EnableControls(true);
    m_io->SelectDevice(m_device, m_paramVersion);
}

void CProgrammerDlg::EnableControls(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_flashGroup, m_programFlash, m_verifyFlashButton, m_readFlash})
        w->setEnabled(on);
    // EEPROM controls stay off on a device whose EEPROM size is 0.
    const bool eeprom = on && m_device.eepromSize > 0;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_eepromGroup, m_programEeprom, m_verifyEepromButton, m_readEeprom})
        w->setEnabled(eeprom);
    m_advanced->setEnabled(on && services_.advanced);
    m_browse->setEnabled(on);
}

void CProgrammerDlg::SetStatus(const QString& text) {
    // Setting new text stops any pending clear, so an earlier timer cannot wipe the new text.
    m_statusTimer.stop();
    m_status->setText(text);
}

// Appending leaves the timer running.
void CProgrammerDlg::AppendStatus(const QString& text) { m_status->setText(m_status->text() + text); }

void CProgrammerDlg::StartClearing() { m_statusTimer.start(); }

void CProgrammerDlg::StatusTimerTimer() {
    m_statusTimer.stop();
    m_status->setText(QString());
}

// Lets the window repaint the status before a blocking transfer. Keyboard and mouse input stays
// queued, so no second operation can start meanwhile.
void CProgrammerDlg::Pump() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void CProgrammerDlg::ShowFileName() { m_fileNameLabel->setText(AbbreviatePath(m_fileName, kFileNameChars)); }

Answer CProgrammerDlg::Message(const QString& text, Icon icon, Buttons buttons) {
    return services_.dialogs.message(this, kMessageCaption, text, icon, buttons);
}

// Only Yes counts as agreement; No, or any other way of closing the box, counts as refusal.
bool CProgrammerDlg::Ask(const QString& text, Icon icon) { return Message(text, icon, Buttons::YesNo) == Answer::Yes; }

void CProgrammerDlg::OnBrowse() {
    // The dialog starts at the current file, and a name typed without a suffix gets .hex.
    const auto path = services_.dialogs.openFileOrNew(this, kBrowseCaption, kBrowseFilter, m_fileName, kBrowseSuffix);
    if (!path) return;
    m_fileName = *path;
    // The name is saved at once, before any operation uses it.
    profile_.WriteProfileString(settings::kFile, settings::kName, m_fileName);
    ShowFileName();
}

bool CProgrammerDlg::HaveFileName() {
    // An empty name opens the browse dialog first; cancelling it leaves the name empty, and the
    // caller stops.
    if (m_fileName.isEmpty()) OnBrowse();
    return !m_fileName.isEmpty();
}

// Every operation needs the image of a selected device (and its sizes).
bool CProgrammerDlg::HaveDevice() {
    // The image stays empty until a device is selected, since OnSelchangeDevice is what allocates
    // it.
    if (!m_image.bytes.empty()) return true;
    Message(kNoDevice);
    return false;
}

bool CProgrammerDlg::LoadHex(QFile& file) {
    // Both passes read from the start of the file, because each builds a Pieces that seeks to 0.
    if (!IsHexFile(file)) {
        Message(kNotHex);
        return false;
    }
    const HexLoadResult result = burnet::LoadHex(file, m_image);
    // Nothing to write: the chip would be erased and the operation pass.
    if (result.dataBytes == 0) {
        Message(kNoData);
        return false;
    }
    // Data from a file with bad records is still used if the settings ignore checksums or the user
    // agrees. Every kind of bad record, syntax included, gets the checksum question.
    return result.valid || m_ignoreChecksum || Ask(kBadChecksum, Icon::Question);
}

bool CProgrammerDlg::LoadHexFile(const QString& cannotOpen) {
    QFile file(m_fileName);
    // The file opens in text mode; Pieces folds CR LF as well, so the lines come out the same
    // either way.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Message(cannotOpen);
        return false;
    }
    return LoadHex(file);
}

bool CProgrammerDlg::LoadEncipheredFile() {
    QFile file(m_fileName);
    // Opened in binary mode, unlike the HEX files.
    if (!file.open(QIODevice::ReadOnly)) {
        Message(kCannotRead);
        return false;
    }
    // Bytes of an earlier file must not be programmed along with the image.
    m_image.erase();
    if (LoadEnciphered(file, m_image) != EncipheredError::None) {
        Message(kCannotRead);
        return false;
    }
    return true;
}

// The busy lamp and the controls off for as long as the operation runs, then one of the
// endings every operation shares.
class CProgrammerDlg::Operation {
public:
    // Built only after the file is loaded and the size question is answered, so refusing either
    // leaves the lamp and controls untouched.
    explicit Operation(CProgrammerDlg& window) : w_(window) {
        w_.m_io->ShowStatus(CLowIO::Status::Busy);
        w_.EnableControls(false);
    }
    // The passed lamp and "OK"; the status line clears itself after a while.
    void Passed() {
        w_.m_io->ShowStatus(CLowIO::Status::Passed);
        w_.EnableControls(true);
        w_.AppendStatus(kOk);
        w_.StartClearing();
    }
    // The failed lamp, `tail` at the end of the status line and the box, if any. A transfer
    // that stopped half-way left the programmer in programming mode.
    void Failed(const QString& box = QString(), const QString& tail = kFailed) {
        w_.m_io->ShowStatus(CLowIO::Status::Failed);
        w_.AppendStatus(tail);
        if (!box.isEmpty()) w_.Message(box);
        w_.m_io->LeaveProgMode();
        // Controls return last, after any box has been dismissed.
        w_.EnableControls(true);
    }
    // Nothing was written yet: the status says so and clears itself; no lamp.
    void EraseFailed() {
        w_.SetStatus(kEraseFailed);
        w_.StartClearing();
        w_.m_io->LeaveProgMode();
        w_.EnableControls(true);
    }

private:
    CProgrammerDlg& w_;
};

void CProgrammerDlg::OnProgramFlash() {
    if (!HaveFileName() || !HaveDevice()) return;
    // The file name alone picks the loader: enciphered image or HEX.
    const bool enciphered = IsEncipheredImageName(m_fileName);
    if (!(enciphered ? LoadEncipheredFile() : LoadHexFile(kCannotRead))) return;
    const std::uint32_t size = m_device.flashSize;
    // An address equal to the size is already outside: with 8192 bytes of flash the last byte is
    // 8191, so address 8192 asks the question.
    if (m_image.highestAddress >= size && !Ask(kFlashTooBigToWrite, Icon::Question)) return;

    Operation operation(*this);
    // The device is selected again before each transfer, as every handler here does.
    m_io->SelectDevice(m_device, m_paramVersion);
    bool erased = false;
    {
        WaitCursor wait;
        erased = m_io->ChipErase();
    }
    if (!erased) return operation.EraseFailed();
    // The erasing and programming texts appear together after the erase, and the event pump shows
    // them.
    SetStatus(kErasing);
    AppendStatus(kProgramming);
    Pump();

    // The last byte to program is the file's highest address, capped at the last flash byte:
    // 0x2100 on 8192-byte flash gives 0x1FFF.
    std::uint32_t highest = std::min(m_image.highestAddress, size - 1);
    if (m_device.bootSizeRule != BootSizeRule::None) {
        std::uint8_t fuseHigh = 0;
        // Only some rules take the boot size from the high fuse bits; every other rule passes
        // fuseHigh 0.
        if (BootSizeFromFuses(m_device.bootSizeRule)) {
            // Unread fuses count as the largest boot section.
            if (!m_io->ReadFuseHighBits(fuseHigh)) fuseHigh = 0;
            // Programming mode is left after the fuse read.
            m_io->LeaveProgMode();
        }
        const std::uint32_t bootWords = BootSectionWords(m_device.bootSizeRule, fuseHigh);
        // The questions come only when the data reaches the boot section. No to the first cancels,
        // with the chip already erased. Yes and then Yes trims highest to the boot limit; Yes and
        // then No writes everything.
        if (EntersBootArea(size, bootWords, highest)) {
            if (!Ask(kEntersBoot, Icon::None)) return operation.Failed(QString(), kCanceled);
            if (Ask(kTruncateAtBoot, Icon::None)) highest = BootLimit(size, bootWords);
        }
    }

    bool programmed = false;
    {
        WaitCursor wait;
        // ProgramFlash receives the whole image, the last address to write and the device's page
        // size.
        programmed = m_io->ProgramFlash(m_image.bytes, highest, m_device.pageSize);
    }
    if (!programmed) return operation.Failed(kProgramFailed);
    if (m_verifyFlash) {
        services_.scheduler.sleep(kVerifyPauseMs);
        AppendStatus(kVerifying);
        bool verified = false;
        {
            WaitCursor wait;
            verified = m_io->VerifyFlash(m_image.bytes, highest);
        }
        if (!verified) return operation.Failed();
    }
    // Only enciphered images lock the chip, and only on devices marked for it.
    if (enciphered && m_device.lockAfterEnciphered) {
        // Whether the lock took is not looked at; programming mode is left as after any
        // fuse or lock write.
        m_io->WriteLockBits(kLockAfterEnciphered);
        m_io->LeaveProgMode();
    }
    operation.Passed();
}

void CProgrammerDlg::OnVerifyFlash() { VerifyMemory(CLowIO::Memory::Flash); }

void CProgrammerDlg::OnVerifyEeprom() { VerifyMemory(CLowIO::Memory::Eeprom); }

void CProgrammerDlg::VerifyMemory(CLowIO::Memory memory) {
    // The file is always read as HEX, whatever its name, and a file that cannot be opened reports
    // kCannotOpen.
    if (!HaveFileName() || !HaveDevice() || !LoadHexFile(kCannotOpen)) return;
    const bool flash = memory == CLowIO::Memory::Flash;
    const std::uint32_t size = flash ? m_device.flashSize : m_device.eepromSize;
    // A memory of size 0 returns without a word; the check also keeps size - 1 below from wrapping
    // round.
    if (size == 0) return;
    if (m_image.highestAddress >= size &&
        !Ask(flash ? kFlashTooBigToVerify : kEepromTooBigToVerify, Icon::Question))
        return;
    Operation operation(*this);
    SetStatus(flash ? kVerifyingFlash : kVerifyingEeprom);
    m_io->SelectDevice(m_device, m_paramVersion);
    Pump();
    bool verified = false;
    {
        WaitCursor wait;
        // Compares up to the same capped last address that a write would use.
        const std::uint32_t last = std::min(m_image.highestAddress, size - 1);
        verified = flash ? m_io->VerifyFlash(m_image.bytes, last)
                         : m_io->VerifyEeprom(m_image.bytes, last);
    }
    verified ? operation.Passed() : operation.Failed();
}

void CProgrammerDlg::OnReadFlash() { ReadMemory(CLowIO::Memory::Flash); }

void CProgrammerDlg::OnReadEeprom() { ReadMemory(CLowIO::Memory::Eeprom); }

void CProgrammerDlg::ReadMemory(CLowIO::Memory memory) {
    if (!HaveFileName() || !HaveDevice()) return;
    // The save dialog does not ask about an existing file, so the question is asked here; No
    // leaves the file untouched.
    if (QFileInfo::exists(m_fileName) && !Ask(kOverwrite.arg(m_fileName), Icon::Question)) return;
    // The file is replaced only by a complete read.
    QSaveFile out(m_fileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    if (!out.open(QIODevice::WriteOnly)) {
        Message(kCannotCreate);
        return;
    }
    const bool flash = memory == CLowIO::Memory::Flash;
    Operation operation(*this);
    SetStatus(flash ? kReadingFlash : kReadingEeprom);
    m_io->SelectDevice(m_device, m_paramVersion);
    if (flash) m_io->SelectDevice(m_device, m_paramVersion);
    Pump();
    bool read = false;
    {
        WaitCursor wait;
        // The sink writes HEX records into the QSaveFile as the read delivers its lines.
        burnet::HexRecordSink hex(out);
        read = flash ? m_io->ReadFlash(hex) : m_io->ReadEeprom(hex);
    }
    // A good read whose commit fails reports kCannotCreate; a failed read reports kReadFailed.
    if (read && out.commit()) return operation.Passed();
    // Any earlier file of that name stays as it was.
    out.cancelWriting();
    operation.Failed(read ? kCannotCreate : kReadFailed);
}

void CProgrammerDlg::OnProgramEeprom() {
    if (!HaveFileName() || !HaveDevice()) return;
    QFile file(m_fileName);
    // A file that cannot be opened only shows a status note and pauses: no box and no operation.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        SetStatus(kNoEepromFile);
        services_.scheduler.sleep(kNoEepromFilePauseMs);
        return;
    }
    if (!LoadHex(file)) return;
    const std::uint32_t size = m_device.eepromSize;
    // No EEPROM: returns without a word, and size - 1 below cannot wrap.
    if (size == 0) return;
    if (m_image.highestAddress >= size && !Ask(kEepromTooBigToWrite, Icon::Question)) return;
    Operation operation(*this);
    SetStatus(kWritingEeprom);
    m_io->SelectDevice(m_device, m_paramVersion);
    Pump();
    const std::uint32_t highest = std::min(m_image.highestAddress, size - 1);
    bool programmed = false;
    {
        WaitCursor wait;
        programmed = m_io->ProgramEeprom(m_image.bytes, highest);
    }
    // Skipped verification counts as passed.
    bool verified = true;
    if (programmed && m_verifyEeprom) {
        AppendStatus(kVerifying);
        WaitCursor wait;
        verified = m_io->VerifyEeprom(m_image.bytes, highest);
    }
    if (programmed && verified) return operation.Passed();
    // A failed verify shows no box, only the failed tail; a failed write also shows
    // kEepromProgramFailed.
    operation.Failed(programmed ? QString() : kEepromProgramFailed);
    // Unlike the flash, the EEPROM's failure clears itself too.
    StartClearing();
}

void CProgrammerDlg::OnAdvanced() {
    // Does nothing when no advanced dialog was supplied.
    if (!services_.advanced) return;
    // The device is selected on the programmer first, so the advanced dialog works on the chip
    // chosen in this window.
    m_io->SelectDevice(m_device, m_paramVersion);
    services_.advanced(this, *m_io, m_device, m_paramVersion);
}

}  // namespace burnet
