#include "shell/mainform.h"
#include "shell/core.h"
#include "windowkit/mdiform.h"
#include "core/dbcopy.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "core/sharedglobals.h"
#include "platform/apppaths.h"
#include "platform/errorreport.h"
#include "platform/filewrite.h"
#include "platform/db/dberror.h"
#include "platform/ui/msg.h"
#include "shell/tsfm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

TFormmain* Formmain = nullptr;

namespace {
constexpr int kPanelWidth = 146;  // the navigation panel unrolled
}

std::function<void(TFormmain*)>& TFormmain::loginRunner()
{
    static std::function<void(TFormmain*)> f;
    return f;
}

std::function<void(TFormmain*)>& TFormmain::menuBuilder()
{
    static std::function<void(TFormmain*)> f;
    return f;
}

TFormmain::TFormmain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Formmain"));
    setWindowTitle(ProgramName);

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("Image1"));
    mdi_->setBackground(QBrush(QColor(0x3a, 0x6e, 0xa5)));

    menu_ = new QMenuBar(this);
    menu_->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(menu_);

    // Navigation panel on the left with its roll button.
    exPanel_ = new QFrame(this);
    exPanel_->setObjectName(QStringLiteral("ExPanel1"));
    exPanel_->setFrameShape(QFrame::StyledPanel);
    exPanel_->setFixedWidth(kPanelWidth);
    auto* exLayout = new QVBoxLayout(exPanel_);
    exLayout->setContentsMargins(2, 2, 2, 2);
    auto* captionBar = new QFrame(exPanel_);
    captionBar->setStyleSheet(QStringLiteral("background: #dbe6f3;"));
    auto* captionLayout = new QHBoxLayout(captionBar);
    captionLayout->setContentsMargins(4, 2, 2, 2);
    auto* title = new QLabel(QStringLiteral("导航向导"), captionBar);
    title->setObjectName(QStringLiteral("ExPanel1Caption"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-weight: bold; padding: 2px;"));
    captionLayout->addWidget(title, 1);
    // The roll button folds the panel away to the button itself and out again.
    auto* roll = new QToolButton(captionBar);
    roll->setObjectName(QStringLiteral("ExPanel1Roll"));
    roll->setAutoRaise(true);
    roll->setArrowType(Qt::LeftArrow);
    roll->setToolTip(QStringLiteral("收起"));
    captionLayout->addWidget(roll);
    exLayout->addWidget(captionBar);
    pcssz_ = new QFrame(exPanel_);
    pcssz_->setObjectName(QStringLiteral("Pcssz"));
    new QVBoxLayout(pcssz_);
    exLayout->addWidget(pcssz_, 1);
    exLayout->addStretch(0);
    // Rolled up, the panel keeps only its roll button, a narrow column, and
    // the work area takes the rest of its width.
    connect(roll, &QToolButton::clicked, this, [this, roll, title, captionLayout] {
        const bool rolled = !pcssz_->isHidden();
        pcssz_->setVisible(!rolled);
        title->setVisible(!rolled);
        captionLayout->setContentsMargins(rolled ? 0 : 4, 2, rolled ? 0 : 2, 2);
        exPanel_->setFixedWidth(rolled ? roll->sizeHint().width() + 6 : kPanelWidth);
        roll->setArrowType(rolled ? Qt::RightArrow : Qt::LeftArrow);
        roll->setToolTip(rolled ? QStringLiteral("展开") : QStringLiteral("收起"));
    });
    // The panel sits left of the MDI area.
    auto* central = new QWidget(this);
    auto* h = new QHBoxLayout(central);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(exPanel_);
    h->addWidget(mdi_, 1);
    setCentralWidget(central);

    sb1_ = new QStatusBar(this);
    sb1_->setObjectName(QStringLiteral("sb1"));
    const char* texts[4] = {"操作员名", "", "日期", ""};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(QString::fromUtf8(texts[i]), sb1_);
        panels_[i]->setObjectName(QStringLiteral("sb1_panel%1").arg(i));
        panels_[i]->setFixedWidth(200);
        if (i % 2 == 0) {
            panels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            panels_[i]->setFrameShape(QFrame::Panel);
            panels_[i]->setFrameShadow(QFrame::Raised);
        }
        sb1_->addWidget(panels_[i]);
    }
    setStatusBar(sb1_);

    timer3_ = new QTimer(this);
    timer3_->setObjectName(QStringLiteral("Timer3"));
    timer3_->setInterval(1000);
    timer3_->setSingleShot(true);
    connect(timer3_, &QTimer::timeout, this, &TFormmain::Timer3Timer);

    if (menuBuilder())
        menuBuilder()(this);
    FormCreate();
    SetWorkArea(mdi_);
}

TFormmain::~TFormmain()
{
    if (Formmain == this)
        Formmain = nullptr;
    if (WorkArea() == mdi_)
        SetWorkArea(nullptr);
}

void TFormmain::setPanelText(int panel, const QString& text)
{
    if (panel >= 0 && panel < 4)
        panels_[panel]->setText(text);
}

QString TFormmain::panelText(int panel) const
{
    return panel >= 0 && panel < 4 ? panels_[panel]->text() : QString();
}

void TFormmain::FormCreate()
{
    // Dates are shown as "yyyy-MM-dd" by the program's own date helper; the
    // system locale is left as it is.
    timer3_->start();
}

void TFormmain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

namespace {

// What the start says of a restore that was cut off, found as it found it
// and left as it left it: where the data are, and what it could not do
// with what the clerk can do about it, when the data folder took no change
// (a read-only disk). Empty when there was no such restore.
QString cutRestoreNote(DbCopy::CutRestore found, const QString& database, const QString& key)
{
    const QString folder = QFileInfo(database).absolutePath();
    const auto why = [&] {
        const int refusal = FileWrite::folderRefusalOf(folder);
        return refusal ? FileWrite::reasonOf(refusal) : QStringLiteral("文件不能改动。");
    };
    const QString cut = QStringLiteral("上次的数据恢复没有做完就被打断了（程序被关掉或电脑断了电）");
    if (!QFileInfo::exists(database)) {
        const QString aside = DbCopy::dataAside(database, key);
        if (aside.isEmpty())
            return {};
        return QStringLiteral("%1，数据库文件不在原处：您的数据在“%2”里。\n"
                              "程序没能把它放回原处：%3\n"
                              "请让数据文件夹“%4”可以写入以后再启动程序，程序会把它放回原处；"
                              "也可以把这个文件复制一份，改名为 %5 放在原处。")
            .arg(cut, QDir::toNativeSeparators(aside), why(), QDir::toNativeSeparators(folder), QFileInfo(database).fileName());
    }
    QStringList left;
    for (const QString& file : DbCopy::restoreLeftovers(database))
        if (QFileInfo::exists(file))
            left << QFileInfo(file).fileName();
    switch (found) {
    case DbCopy::CutRestore::Finished:
        if (left.isEmpty())
            return QStringLiteral("上次的数据恢复在最后一步被打断了（程序被关掉或电脑断了电），这次启动时已经把它做完：\n"
                                  "现在的数据是恢复进来的备份里的数据。");
        return QStringLiteral("上次的数据恢复在最后一步被打断了（程序被关掉或电脑断了电）：\n现在的数据是恢复进来的备份里的数据。\n"
                              "恢复留下的文件没能删除（%1）：%2\n请让数据文件夹“%3”可以写入以后再启动程序，程序会删除它们。")
            .arg(left.join(QStringLiteral("、")), why(), QDir::toNativeSeparators(folder));
    case DbCopy::CutRestore::Undone:
        if (left.isEmpty())
            return cut + QStringLiteral("，这次启动时已经把它撤销：\n"
                                        "现在的数据仍是恢复以前的数据，备份里的数据没有恢复进来。要恢复请在“数据备份与恢复”里重新恢复一次。");
        return cut + QStringLiteral("：\n现在的数据仍是恢复以前的数据，备份里的数据没有恢复进来。\n"
                                    "恢复留下的文件没能删除（%1）：%2\n请让数据文件夹“%3”可以写入以后再启动程序，程序会删除它们；"
                                    "要恢复请在那以后到“数据备份与恢复”里重新恢复一次。")
                         .arg(left.join(QStringLiteral("、")), why(), QDir::toNativeSeparators(folder));
    case DbCopy::CutRestore::None:
        break;
    }
    return {};
}

} // namespace

void TFormmain::tellWhatWaits()
{
    for (const QString& note : std::exchange(notes_, {}))
        Msg::box(note, QStringLiteral("提示"), Msg::Ok, Msg::Information);
    ErrorReport::showWaiting(std::exchange(waitingErrors_, {}));
}

void TFormmain::FormShow()
{
    // What goes wrong before the main window is drawn waits for the login
    // step: a box shown now would lie under the login.
    ErrorReport::Held held;
    const auto handOver = [&] {
        for (std::exception_ptr& e : held.take())
            waitingErrors_.push_back(std::move(e));
    };
    // A restore cut off at the last start is finished or undone first.
    const QString said = cutRestoreNote(DbCopy::finishInterruptedRestore(AppPaths::databaseFile(), Global->dbPassword),
                                        AppPaths::databaseFile(), Global->dbPassword);
    if (!said.isEmpty())
        notes_ << said;
    // What writes cut off left in any folder goes.
    FileWrite::clearLeftovers();
    dbhouse->setDatabase(AppPaths::databaseFile(), Global->dbPassword);
    auto fail = [this, &handOver, &said](const QString& message) {
        // No login and no backup on this path, and no settings written at
        // the end: the start changes nothing. What it found of a restore cut
        // off is said with why it ends, in one box.
        timer3_->stop();
        closed_ = true;
        if (Global)
            Global->leaveFileUnwritten();
        handOver();
        notes_.removeOne(said);
        tellWhatWaits();
        Msg::show(said.isEmpty() ? message : message + QStringLiteral("\n\n") + said);
        // Tied to the main window: the end is asked of the program this
        // window belongs to, not of whatever runs after it is gone.
        QTimer::singleShot(0, this, [] { QApplication::exit(1); });
    };
    // The Part's line first, then why, in the words of the errors during
    // work (another program holding the file among them), and the file:
    // the start ends before anything was read or written.
    const QString shownFile = QDir::toNativeSeparators(AppPaths::databaseFile());
    const QStringList namesOfTheFile{shownFile, AppPaths::databaseFile(),
                                     QDir::toNativeSeparators(QFileInfo(AppPaths::databaseFile()).canonicalFilePath())};
    auto failure = [&](const std::exception& e, const QString& first) {
        const auto* busy = dynamic_cast<const DbBusyError*>(&e);
        const QString reason = busy ? busy->reason() : ErrorReport::textOf(e);
        QString text = first + QLatin1Char('\n') + reason;
        if (std::none_of(namesOfTheFile.begin(), namesOfTheFile.end(),
                         [&reason](const QString& name) { return !name.isEmpty() && reason.contains(name); }))
            text += QStringLiteral("\n数据库文件：%1").arg(shownFile);
        return text + QStringLiteral("\n程序没有启动，数据库中的数据没有任何改动。");
    };
    try {
        dbhouse->adoconn.close();
        dbhouse->adoconn.open();
    } catch (const std::exception& e) {
        fail(failure(e, QStringLiteral("bd_data error")));
        return;
    }
    try {
        dbhouse->adobd.close();
        dbhouse->adobd.open();
    } catch (const std::exception& e) {
        fail(failure(e, QStringLiteral("bd_data2 error")));
        return;
    }
    try {
        if (!dbhouse->schemaUpToDate()) {
            // An older program's database gains its indexes over years of
            // lines: seconds in which the box says why nothing else happens,
            // and the login waits. An upgrade that does not finish changes
            // nothing (it is one unit) and ends the start: no clerk works on
            // a file this version cannot read.
            struct LoginWaits {
                QTimer* timer;
                bool due = timer->isActive();
                ~LoginWaits()
                {
                    if (due)
                        timer->start();
                }
            } loginWaits{timer3_};
            timer3_->stop();
            // On a handle of its own: the windows' connections stay open beside it.
            const QString file = dbhouse->adoconn.databasePath(), key = Global->dbPassword;
            RunWithProgressBox(QStringLiteral("系统正在升级数据库,请稍候..."),
                               [file, key] { Tdbhouse::bringFileUpToDate(file, key); });
        }
    } catch (const std::exception& e) {
        dbhouse->closeAll();
        fail(failure(e, QStringLiteral("数据库升级没有完成。")));
        return;
    }
    dbOpen_ = true;
    if (Global->strautopath.isEmpty())
        Global->strautopath = AppPaths::programDir() + QStringLiteral("backup");
    Global->SaveSettings();
    handOver();
}

void TFormmain::Timer3Timer()
{
    timer3_->stop();
    tellWhatWaits();
    if (!loginRunner())
        return;  // no login dialog in this build
    loginRunner()(this);
    if (!LoginSucceeded)
        close();
}

void TFormmain::closeEvent(QCloseEvent* e)
{
    // Not while the database is being upgraded or copied.
    if (tsfm && tsfm->working()) {
        e->ignore();
        return;
    }
    tellWhatWaits();
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    e->accept();
    QMainWindow::closeEvent(e);
}

void TFormmain::FormClose()
{
    if (dbhouse)
        dbhouse->closeAll();
    // A database of years takes seconds to copy: the box says why the
    // program has not gone yet. A copy that fails is told; the program
    // still ends.
    const QString database = AppPaths::databaseFile(), folder = Global->strautopath;
    const QDateTime now = QDateTime::currentDateTime();
    try {
        RunWithProgressBox(QStringLiteral("系统正在退出，正在自动备份数据,请稍候..."),
                           [database, folder, now] { makeExitBackup(database, folder, now); });
    } catch (const std::exception& e) {
        Msg::box(QStringLiteral("退出时的自动备份没有做成！\n原因：%1\n备份文件夹：%2\n数据库文件本身没有受影响，数据都还在%3")
                     .arg(ErrorReport::textOf(e), QDir::toNativeSeparators(folder),
                          QDir(folder).exists() ? QStringLiteral("；备份文件夹里以前的备份也都还在。") : QStringLiteral("。")),
                 QStringLiteral("提示"), Msg::Ok, Msg::Warning);
    }
}

QString TFormmain::makeExitBackup(const QString& databaseFile, const QString& folder, const QDateTime& now)
{
    return DbCopy::exitCopyTo(databaseFile, folder, now, ExitBackupsKept);
}
