/*
 * Builds the backup-and-restore window. A backup copies the database file into the default or a
 * chosen folder, and a restore, offered to admin only, checks a chosen backup file, stages a copy
 * beside the database and swaps it in. The file work runs through runInProgress, which keeps the
 * progress box drawn and rethrows what the work threw, so every failure ends in refuse or
 * refuseRestore, which close the box before showing the message. The visible 备份 and 恢复 buttons
 * click hidden twins that carry the handlers. The automatic backup folder lives in
 * Global->strautopath and is saved when chosen and when the window closes.
 */
#include "shell/xtbf.h"
#include "core/dbcopy.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "shell/qdlj.h"
#include "shell/qdlj2.h"
#include "core/sharedglobals.h"
#include "shell/tsfm.h"
#include "platform/apppaths.h"
#include "platform/db/dberror.h"
#include "platform/errorreport.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

// OpenBackupWindow opens a new window only while this is null.
TFormxtbf* Formxtbf = nullptr;

namespace {

const QString kCaption = QStringLiteral("提示");

void showProgress(const QString& text)
{
    // Without the box, nothing is shown.
    if (tsfm)
        tsfm->showText(text);
}

void closeProgress()
{
    if (tsfm)
        tsfm->close();
}

// The copies and checks of whole files run while the box stays drawn and
// its bar moves.
void runInProgress(const QString& text, const std::function<void()>& work)
{
    if (tsfm)
        tsfm->runShown(text, work);
    else
        work();
}

// Refuses the action: the progress box goes, the message comes.
void refuse(const QString& text, Msg::Icon icon = Msg::NoIcon)
{
    // The box holds every window while it is shown, so it goes first, or the message would sit
    // behind it.
    closeProgress();
    Msg::box(text, kCaption, Msg::Ok, icon);
}

// The message's own first line, the reason beneath it.
QString withReason(const QString& text, const std::exception& e)
{
    return text + QLatin1Char('\n') + ErrorReport::textOf(e);
}

// A restore that failed on its way: the database is as it was. A copy the
// disk had no room for says which copy and where, another program's write
// that did not end in time says so; anything else beneath the window's
// own line.
void refuseRestore(const std::exception& e, const QString& source)
{
    const QString untouched = QStringLiteral("现在的数据没有任何改动。");
    // A copy that ran out of disk space is reported with the backup file and the database folder,
    // so the user knows which disk needs room.
    if (const auto* full = dynamic_cast<const DbCopy::NoRoom*>(&e)) {
        // The wording depends on whether the copy was being upgraded from an older version when it
        // ran out of space.
        const QString what = full->upgrading()
            ? QStringLiteral("数据恢复出错：备份文件是以前版本的，它在数据库文件夹里的副本升级到本版本时没有写完。")
            : QStringLiteral("数据恢复出错：备份文件在数据库文件夹里的副本没有写完。");
        refuse(what + QLatin1Char('\n') + full->message()
                   + QStringLiteral("\n备份文件：%1\n数据库文件夹：%2\n")
                         .arg(QDir::toNativeSeparators(source),
                              QDir::toNativeSeparators(QFileInfo(AppPaths::databaseFile()).absolutePath()))
                   + untouched + QStringLiteral("请在数据库文件夹所在的磁盘上腾出空间后再恢复。"),
               Msg::Information);
    } else if (const auto* busy = dynamic_cast<const DbBusyError*>(&e)) {
        // The busy error carries its own reason text.
        refuse(busy->reason() + QStringLiteral("\n数据没有恢复，") + untouched, Msg::Information);
    } else {
        refuse(withReason(QStringLiteral("出错!系统恢复数据时,应关闭所有数据表,建议您先退出本系统,再登录进行恢复!"), e),
               Msg::Information);
    }
}

QString defaultBackupFolder() { return AppPaths::programDir() + QStringLiteral("backup"); }

QString startFolder(const QString& wanted)
{
    // Example: " D:\bk " names an existing folder and gives "D:\bk"; an empty or missing folder
    // gives the program folder.
    return !wanted.trimmed().isEmpty() && QDir(wanted.trimmed()).exists() ? wanted.trimmed()
                                                                          : AppPaths::programDir();
}

} // namespace

TFormxtbf::TFormxtbf(QWidget* parent) : MdiForm(parent)
{
    setObjectName(QStringLiteral("Formxtbf"));
    setWindowTitle(QStringLiteral("数据备份与恢复"));

    RadioButton1 = named(new QRadioButton(QStringLiteral("备份到系统默认路径"), this), "RadioButton1");
    // The default choice keeps the path edit and its "..." disabled, since the path is fixed.
    RadioButton1->setChecked(true);
    RadioButton2 = named(new QRadioButton(QStringLiteral("备份到指定路径"), this), "RadioButton2");
    Label1 = named(new QLabel(QStringLiteral("路径:"), this), "Label1");
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setEnabled(false);
    // With the input method off, typed text arrives as key presses, which eventFilter checks.
    Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);
    Edit1->installEventFilter(this);
    BitBtn4 = named(new QPushButton(QStringLiteral("..."), this), "BitBtn4");
    BitBtn4->setEnabled(false);
    rb3 = named(new QRadioButton(QStringLiteral("数据恢复时需选择的源数据路径(备份时的路径)"), this), "rb3");
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit2->setEnabled(false);
    BitBtn5 = named(new QPushButton(QStringLiteral("..."), this), "BitBtn5");
    BitBtn1 = named(new QPushButton(QStringLiteral("备份"), this), "BitBtn1");
    // The hidden twin holds the backup handler; spb1 clicks it.
    BitBtn1->hide();
    BitBtn2 = named(new QPushButton(QStringLiteral("恢复"), this), "BitBtn2");
    BitBtn2->hide();
    spb1 = named(new QPushButton(QStringLiteral("备份"), this), "spb1");
    spb2 = named(new QPushButton(QStringLiteral("恢复"), this), "spb2");
    spSkinButton3 = named(new QPushButton(QStringLiteral("返回"), this), "spSkinButton3");
    GroupBox44 = named(new QGroupBox(QStringLiteral("自动备份目录设置(退出软件时，会自动备份到指定的目录下)"), this), "GroupBox44");
    Label237 = named(new QLabel(QStringLiteral("自动备份目录"), GroupBox44), "Label237");
    Edit213 = named(new QLineEdit(GroupBox44), "Edit213");
    BitBtn151 = named(new QPushButton(QStringLiteral("选择备份目录"), GroupBox44), "BitBtn151");

    auto* ga = new QGridLayout(GroupBox44);
    ga->addWidget(Label237, 0, 0);
    ga->addWidget(Edit213, 0, 1);
    ga->addWidget(BitBtn151, 0, 2);

    auto* g = new QGridLayout(this);
    g->addWidget(RadioButton1, 0, 0, 1, 3);
    g->addWidget(RadioButton2, 1, 0, 1, 3);
    g->addWidget(Label1, 2, 0);
    g->addWidget(Edit1, 2, 1);
    g->addWidget(BitBtn4, 2, 2);
    g->addWidget(rb3, 3, 0, 1, 3);
    g->addWidget(Edit2, 4, 1);
    g->addWidget(BitBtn5, 4, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(spb1);
    buttons->addWidget(spb2);
    buttons->addWidget(spSkinButton3);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    g->addLayout(buttons, 5, 0, 1, 3);
    g->addWidget(GroupBox44, 6, 0, 1, 3);
    g->setColumnStretch(1, 1);
    resize(560, 300);

    // Each handler runs only for the button being checked; the three radio buttons share a parent,
    // so checking one unchecks the others.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButton2Click(); });
    connect(rb3, &QRadioButton::toggled, this, [this](bool on) { if (on) rb3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, &TFormxtbf::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormxtbf::BitBtn5Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormxtbf::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormxtbf::BitBtn2Click);
    connect(spb1, &QPushButton::clicked, this, &TFormxtbf::spb1Click);
    connect(spb2, &QPushButton::clicked, this, &TFormxtbf::spb2Click);
    connect(spSkinButton3, &QPushButton::clicked, this, &TFormxtbf::spSkinButton3Click);
    connect(BitBtn151, &QPushButton::clicked, this, &TFormxtbf::BitBtn151Click);
}

bool TFormxtbf::restoreAllowed(const QString& loginCode)
{
    // Trimmed and upper-cased, so " admin" also qualifies.
    return loginCode.trimmed().toUpper() == QLatin1String("ADMIN");
}

void TFormxtbf::FormShow()
{
    // Each show resets the backup path to the default folder.
    Edit1->setText(defaultBackupFolder());
    // The restore's controls, its "..." included, stay shown for admin: a
    // clerk whose first choice was refused chooses again.
    const bool admin = restoreAllowed(LoginCode);
    // Hides or shows the restore button, its radio button, the source edit and its "..." together.
    for (QWidget* w : {static_cast<QWidget*>(spb2), static_cast<QWidget*>(rb3), static_cast<QWidget*>(Edit2),
                       static_cast<QWidget*>(BitBtn5)})
        w->setVisible(admin);
    // An empty setting becomes the default folder and is saved straight away.
    if (Global->strautopath.isEmpty())
        Global->strautopath = defaultBackupFolder();
    Edit213->setText(Global->strautopath);
    Global->SaveSettings();
}

void TFormxtbf::closeEvent(QCloseEvent* e)
{
    // closed_ makes FormClose run once, even if the close event comes again.
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    MdiForm::closeEvent(e);
}

void TFormxtbf::FormClose()
{
    // A folder typed into the edit takes effect here, unchecked.
    if (!Edit213->text().isEmpty()) {
        Global->strautopath = Edit213->text();
        Global->SaveSettings();
    }
}

bool TFormxtbf::eventFilter(QObject* watched, QEvent* e)
{
    // The folder edit takes digits, letters A-Z and a-z and editing keys;
    // any other character is refused with a beep.
    if (watched == Edit1 && e->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        // Keys with no text, or with non-printable text such as Backspace or the arrows, pass
        // through.
        if (!t.isEmpty() && t.at(0).isPrint()) {
            const QChar c = t.at(0);
            // Example: "a" and "7" pass, while "_" or "é" beeps and is swallowed.
            const bool allowed = t.size() == 1 && c.unicode() < 128 && c.isLetterOrNumber();
            if (!allowed) {
                QApplication::beep();
                return true;
            }
        }
    }
    return MdiForm::eventFilter(watched, e);
}

void TFormxtbf::RadioButton1Click()
{
    // Puts the default folder back, dropping any path typed while the other choice was on.
    Edit1->setText(defaultBackupFolder());
    Edit1->setEnabled(false);
    Edit2->setEnabled(false);
    BitBtn4->setEnabled(false);
}

void TFormxtbf::RadioButton2Click()
{
    Edit1->setEnabled(true);
    BitBtn4->setEnabled(true);
    Edit2->setEnabled(false);
    Edit1->setFocus();
}

void TFormxtbf::rb3Click()
{
    // Restore mode disables the backup path edit, and BitBtn1Click refuses a backup while rb3 is
    // checked.
    Edit2->setEnabled(true);
    Edit2->setFocus();
    Edit1->setEnabled(false);
}

void TFormxtbf::BitBtn4Click()
{
    Tqdljfm dlg(this);
    dlg.openFolder(startFolder(Edit1->text()));
    if (Msg::exec(dlg) == 6)
        Edit1->setText(dlg.folder());
}

void TFormxtbf::BitBtn5Click()
{
    const QString f = Msg::openFileName(QStringLiteral("选择需恢复的备份文件"), defaultBackupFolder(),
                                        QStringLiteral("数据库文件 (*.mdb);;mdb文件 (*.mdb)"));
    // A cancelled file dialog returns an empty name and leaves the edit unchanged.
    if (!f.isEmpty())
        Edit2->setText(f);
}

void TFormxtbf::BitBtn151Click()
{
    TFormqdlj2 dlg(this);
    dlg.openFolder(startFolder(Edit213->text()));
    if (Msg::exec(dlg) != 6)
        return;
    // The chosen folder is saved at once, not only when the window closes.
    Edit213->setText(dlg.folder());
    Global->strautopath = dlg.folder();
    Global->SaveSettings();
}

void TFormxtbf::spb1Click() { BitBtn1->click(); }
void TFormxtbf::spb2Click() { BitBtn2->click(); }
void TFormxtbf::spSkinButton3Click() { close(); }

void TFormxtbf::BitBtn1Click()
{
    if (rb3->isChecked()) {
        Msg::show(QStringLiteral("请您先选择备份路径！"));
        return;
    }
    const QString text = QStringLiteral("系统正在进行数据备份,请稍候...");
    // The box shows before the checks; refuse closes it again on every early return.
    showProgress(text);
    const QString folder = Edit1->text().trimmed();
    if (folder.isEmpty() || !QDir(folder).exists()) {
        refuse(QStringLiteral("路径不存在，不能备份！"));
        return;
    }
    // A copy into the database's own folder would land on the database.
    if (DbCopy::isDatabaseFolder(folder, AppPaths::databaseFile())) {
        refuse(QStringLiteral("备份路径不对，不能备份！"));
        return;
    }
    try {
        // Read on this thread before the work starts; the lambda captures them by reference, which
        // holds because runInProgress returns only after the work has ended.
        const QString database = AppPaths::databaseFile(), key = Global->dbPassword;
        runInProgress(text, [&] { DbCopy::backupTo(database, folder, key); });
    } catch (const std::exception& e) {
        // The message names the backup file the copy was writing in that folder.
        refuse(withReason(QStringLiteral("数据备份出错，请确定退出了所有应用程序！"), e)
                   + QStringLiteral("\n备份文件：%1\n数据库文件本身没有受影响；这个文件夹里以前的备份也还在。")
                         .arg(QDir::toNativeSeparators(QDir(folder).filePath(DbCopy::backupFileName()))),
               Msg::Information);
        return;
    }
    closeProgress();
    Msg::box(QStringLiteral("数据备份完毕"), kCaption, Msg::Ok, Msg::Information);
    // The window closes after a successful backup.
    close();
}

void TFormxtbf::BitBtn2Click()
{
    const QString source = Edit2->text();
    if (!rb3->isChecked() || source.isEmpty()) {
        Msg::show(QStringLiteral("请您先选择需恢复的源数据路径！"));
        return;
    }
    if (!Msg::confirmDestructive(QStringLiteral("您确定要恢复数据吗?数据如果被恢复,则原有的数据将被覆盖,且不可重新恢复!"), kCaption))
        return;
    const QString text = QStringLiteral("系统正在进行数据恢复,请稍候...");
    showProgress(text);
    const QString key = Global->dbPassword, database = AppPaths::databaseFile();
    // Stays Ok when the work throws; the catch then returns before the switch.
    auto check = DbCopy::SourceCheck::Ok;
    QString staged;
    try {
        // The tables the file must hold are read here, on the windows'
        // connection. Then the whole file is read and copied beside the
        // database through handles of the work's own; only the swap that
        // follows touches the open database.
        const QSet<QString> tables = DbCopy::tablesOf(dbhouse->adoconn);
        runInProgress(text, [&] {
            check = DbCopy::checkRestoreSource(source, key, tables);
            // A file is staged only when the check passed; every other result returns through the
            // switch below, with nothing staged.
            if (check == DbCopy::SourceCheck::Ok)
                staged = DbCopy::stageRestore(database, source, key);
        });
    } catch (const std::exception& e) {
        refuseRestore(e, source);
        return;
    }
    switch (check) {
    case DbCopy::SourceCheck::Missing:
        refuse(QStringLiteral("以前备份的路径或文件找不到,不能恢复！"));
        return;
    case DbCopy::SourceCheck::NotOpenable:
        refuse(QStringLiteral("所选文件不是本系统的数据库，或数据库密码不同，不能恢复！"), Msg::Warning);
        return;
    case DbCopy::SourceCheck::ForeignDatabase:
        refuse(QStringLiteral("所选文件不是本系统的数据库，不能恢复！"), Msg::Warning);
        return;
    case DbCopy::SourceCheck::Damaged:
        refuse(QStringLiteral("所选文件已经损坏或不完整，不能恢复！\n%1").arg(source), Msg::Warning);
        return;
    case DbCopy::SourceCheck::Ok:
        break;
    }
    try {
        // The swap runs on this thread after the work, since it touches the open database through
        // dbhouse.
        DbCopy::swapIn(*dbhouse, staged, key);
    } catch (const std::exception& e) {
        refuseRestore(e, source);
        return;
    }
    closeProgress();
    Msg::box(QStringLiteral("数据已经恢复!"), kCaption, Msg::Ok, Msg::Information);
    close();
}

void OpenBackupWindow()
{
    if (Formxtbf)
        return;
    // Opens the window and sets Formxtbf.
    OpenWorkWindow(Formxtbf, false);
    // A single border without system menu, minimise or close box.
    if (QMdiSubWindow* sub = Formxtbf->subWindow()) {
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        // Changing the window flags hides the sub-window in Qt, so it is shown again.
        sub->show();
    }
}
