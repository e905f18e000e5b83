/*
 * Builds the operator window over the query dbhouse->quserk and its data source quserk_s, and
 * keeps the window's edit mode in step with that query. Each visible button only clicks a hidden
 * twin in a hidden panel, and the handlers hang on the twins, so Enter in the id edit and the
 * context menu reach the same code as the buttons. Three flags carry the mode: editing_ (the
 * buttons and read-only states), started_ (a 新增 or 修改 is waiting for its 保存) and typed_ (the user
 * typed into the pending row). storedCode_ and the two choice boxes follow the selected stored row
 * through the query's signals. A save checks the fields, asks for a password, drops the pending
 * row and writes through SaveOperator, then reopens the list.
 */
#include "shell/userfm.h"
#include "windowkit/numkeyfilter.h"
#include "core/dbhouse.h"
#include "shell/dialogfm.h"
#include "windowkit/dialogkit.h"
#include "shell/fdts.h"
#include "windowkit/choicelists.h"
#include "shell/fwts.h"
#include "core/global.h"
#include "shell/mmlr1_fm.h"
#include "shell/data/operators.h"
#include "core/password.h"
#include "core/sharedglobals.h"
#include "shell/xgxm.h"
#include "platform/db/dberror.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/formkit.h"
#include "platform/ui/heldinput.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/msg.h"
#include "platform/ui/taborder.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// Reset to null by the destructor, but only while it still points at the window being destroyed.
Tuserfm* userfm = nullptr;

namespace {
const QString kAdmin = QStringLiteral("ADMIN");

// Trims and upper-cases before comparing, so " admin" and "Admin " both count as the admin
// operator.
bool isAdminCode(const QString& code) { return code.trimmed().toUpper() == kAdmin; }

void selectText(QComboBox* box, const QString& text)
{
    // A fixed-string, case-sensitive search; text not in the list gives -1, which clears the box,
    // and the save then refuses an empty scope or branch.
    box->setCurrentIndex(box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

// The skinned buttons and the hidden buttons they click.
struct ButtonPair {
    // Object name of the visible button in the top row.
    const char* skinned;
    // Object name of the twin in the hidden panel, which carries the handler.
    const char* hidden;
    const char* skinnedText;
    // The & marks the mnemonic letter in Qt button text.
    const char* hiddenText;
};
// setButton finds a pair by its hidden name and switches both buttons of that pair together.
const ButtonPair kPairs[] = {
    {"spSkinButton1", "BitBtn5", "新增", "新增&I"},
    {"spSkinButton2", "BitBtn2", "修改", "修改&E"},
    {"spSkinButton3", "BitBtn3", "删除", "删除&D"},
    {"spSkinButton4", "BitBtn6", "取消", "取消&U"},
    {"spSkinButton5", "BitBtn1", "保存", "保存&S"},
    {"spSkinButton6", "BitBtn7", "密码修改", "密码修改"},
    {"spSkinButton7", "BitBtn4", "返回", "关闭&X"},
};
} // namespace

// Fills comboBox1 in this order; the save stores the chosen text in grant1.
QStringList Tuserfm::scopes() { return {QStringLiteral("所有"), QStringLiteral("自已输入的数据")}; }

Tuserfm::Tuserfm(QWidget* parent) : MdiForm(parent)
{
    setObjectName(QStringLiteral("userfm"));
    setWindowTitle(QStringLiteral("用户管理"));
    resize(720, 520);
    auto* v = new QVBoxLayout(this);

    auto* buttons = new QHBoxLayout;
    auto* panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto* hiddenRow = new QHBoxLayout(panel1);
    for (const ButtonPair& p : kPairs) {
        auto* skinned = new QPushButton(QString::fromUtf8(p.skinnedText), this);
        skinned->setObjectName(QLatin1String(p.skinned));
        auto* hidden = new QPushButton(QString::fromUtf8(p.hiddenText), panel1);
        hidden->setObjectName(QLatin1String(p.hidden));
        hiddenRow->addWidget(hidden);
        buttons->addWidget(skinned);
        // The visible click calls click() on the twin, so every handler connected to the twin runs
        // whichever button was pressed.
        connect(skinned, &QPushButton::clicked, hidden, &QPushButton::click);
    }
    buttons->addStretch(1);
    // The panel only holds the twins; code reaches them through findChild by name.
    panel1->hide();
    v->addLayout(buttons);
    v->addWidget(panel1);

    auto* form = new QGridLayout;
    form->addWidget(named(new QLabel(QStringLiteral("用户代号:"), this), "Label1"), 0, 0);
    dbEdit1_ = new DbEdit(this);
    dbEdit1_->setObjectName(QStringLiteral("DBEdit1"));
    form->addWidget(dbEdit1_, 0, 1);
    form->addWidget(named(new QLabel(QStringLiteral("用户姓名:"), this), "Label2"), 1, 0);
    dbEdit2_ = new DbEdit(this);
    dbEdit2_->setObjectName(QStringLiteral("DBEdit2"));
    form->addWidget(dbEdit2_, 1, 1);
    auto* rename = new QPushButton(QStringLiteral("修改操作员姓名"), this);
    rename->setObjectName(QStringLiteral("spSkinButton11"));
    form->addWidget(rename, 1, 2);
    form->addWidget(named(new QLabel(QStringLiteral("用户ID"), this), "Label3"), 2, 0);
    dbEdit3_ = new DbEdit(this);
    dbEdit3_->setObjectName(QStringLiteral("DBEdit3"));
    form->addWidget(dbEdit3_, 2, 1);
    form->addWidget(named(new QLabel(QStringLiteral("注：用户ID号不能有重复！"), this), "Label4"), 2, 2);
    form->addWidget(named(new QLabel(QStringLiteral("数据管理范围"), this), "Label7"), 3, 0);
    comboBox1_ = new QComboBox(this);
    comboBox1_->setObjectName(QStringLiteral("ComboBox1"));
    comboBox1_->addItems(scopes());
    // No scope shows until a row or a new row sets one.
    comboBox1_->setCurrentIndex(-1);
    form->addWidget(comboBox1_, 3, 1);
    auto* scope = new QPushButton(QStringLiteral("修改管理范围"), this);
    scope->setObjectName(QStringLiteral("spSkinButton8"));
    form->addWidget(scope, 3, 2);
    form->addWidget(named(new QLabel(QStringLiteral("分店名称"), this), "Label8"), 4, 0);
    comboBox2_ = new QComboBox(this);
    comboBox2_->setObjectName(QStringLiteral("ComboBox2"));
    form->addWidget(comboBox2_, 4, 1);
    auto* branch = new QPushButton(QStringLiteral("修改所在分店"), this);
    branch->setObjectName(QStringLiteral("spSkinButton9"));
    form->addWidget(branch, 4, 2);
    form->setColumnStretch(1, 1);
    v->addLayout(form);
    auto* label5 = named(new QLabel(QStringLiteral("admin用户是系统默认用户,用户代号不能删除和修改，密码可以修改"), this), "Label5");
    label5->setStyleSheet(QStringLiteral("color: #b00000;"));
    v->addWidget(label5);
    v->addWidget(named(new QLabel(QStringLiteral("输入用户ID后请直接回车或点上面的“保存”按钮！"), this), "Label6"));
    v->addWidget(named(new QLabel(QStringLiteral("提示：设置好后，请先退出软件，再进入设置生效！"), this), "Label9"));

    grid_ = new DbGrid(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSource(&dbhouse->quserk_s);
    grid_->addColumn(QStringLiteral("dm"), QStringLiteral("用户代码"), 100);
    grid_->addColumn(QStringLiteral("loginuser"), QStringLiteral("用户姓名"), 120);
    grid_->addColumn(QStringLiteral("userid"), QStringLiteral("用户ID"), 70);
    grid_->addColumn(QStringLiteral("grant1"), QStringLiteral("管理数据范围"), 120);
    grid_->addColumn(QStringLiteral("ckmc"), QStringLiteral("分店名称"), 120);
    grid_->setRowSelect(true);
    // Stays read-only until setEditing(true) unlocks it.
    grid_->setGridReadOnly(true);
    v->addWidget(grid_, 1);

    dbEdit1_->setDataSource(&dbhouse->quserk_s, QStringLiteral("dm"));
    dbEdit2_->setDataSource(&dbhouse->quserk_s, QStringLiteral("loginuser"));
    dbEdit3_->setDataSource(&dbhouse->quserk_s, QStringLiteral("userid"));
    // Qt emits textEdited only for user typing, not for setText or rebinding, so showing another
    // row leaves typed_ as it was.
    for (DbEdit* e : {dbEdit1_, dbEdit2_, dbEdit3_})
        connect(e, &QLineEdit::textEdited, this, [this] { typed_ = true; });
    // The shown row's code as stored, kept while nothing is typed into it:
    // a save that changes the code takes the operator's rights along.
    // The choices, which no field binds, follow the row as well: a save
    // reads them, and one left from another row would give it that row's
    // scope and branch.
    auto keepCode = [this] {
        Query& q = dbhouse->quserk;
        // In Insert or Edit the edits show the pending row, so storedCode_ keeps the code the row
        // had before editing, which the save uses to find that row.
        if (q.state() != Query::Browse)
            return;
        // A list with no rows leaves storedCode_ empty.
        storedCode_ = q.isEmpty() ? QString() : q.field(QStringLiteral("dm")).asString();
        showRowChoices();
    };
    Query* users = &dbhouse->quserk;
    // Together the four signals cover a move, a change of row data, the reset that follows a
    // reopen, and the return to Browse after a cancel or a post.
    connect(users, &Query::currentChanged, this, keepCode);
    connect(users, &Query::rowChanged, this, keepCode);
    connect(users, &Query::layoutReset, this, keepCode);
    connect(users, &Query::stateChanged, this, keepCode);

    // The pop-up menu with 密码修改.
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* n1 = popup->addAction(QStringLiteral("密码修改"));
    n1->setObjectName(QStringLiteral("N1"));
    addAction(n1);
    // A right click on the window shows the window's own actions, here only N1.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(n1, &QAction::triggered, this, &Tuserfm::N1Click);

    // Looks a twin up by the object name given to it from kPairs.
    auto hidden = [this](const char* name) { return findChild<QPushButton*>(QLatin1String(name)); };
    connect(hidden("BitBtn5"), &QPushButton::clicked, this, &Tuserfm::spSkinButton1Click);
    connect(hidden("BitBtn2"), &QPushButton::clicked, this, &Tuserfm::BitBtn2Click);
    connect(hidden("BitBtn3"), &QPushButton::clicked, this, &Tuserfm::BitBtn3Click);
    connect(hidden("BitBtn6"), &QPushButton::clicked, this, &Tuserfm::BitBtn6Click);
    connect(hidden("BitBtn1"), &QPushButton::clicked, this, &Tuserfm::BitBtn1Click);
    // The 密码修改 button and the context menu both end in N1Click.
    connect(hidden("BitBtn7"), &QPushButton::clicked, n1, &QAction::trigger);
    connect(hidden("BitBtn4"), &QPushButton::clicked, this, &QWidget::close);
    connect(scope, &QPushButton::clicked, this, &Tuserfm::spSkinButton8Click);
    connect(branch, &QPushButton::clicked, this, &Tuserfm::spSkinButton9Click);
    connect(rename, &QPushButton::clicked, this, &Tuserfm::spSkinButton11Click);
    connect(grid_, &DbGrid::cellClick, this, &Tuserfm::DBGrid1CellClick);

    // Keys: Enter walks code, name, id; Enter in the id saves.
    OnEnter(dbEdit1_, [this] { dbEdit2_->setFocus(); });
    OnEnter(dbEdit2_, [this] { dbEdit3_->setFocus(); });
    // Restricts the id edit to plain number keys.
    InstallNumKeyFilter(dbEdit3_, NumberKeys::Plain);
    // Enter in the id edit clicks the hidden 保存 twin, so it runs BitBtn1Click with the same
    // started_ check as the button.
    OnEnter(dbEdit3_, [this] { findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click(); });
    // Runs on every text change, so a row that shows the admin code locks the code edit at once.
    connect(dbEdit1_, &QLineEdit::textChanged, this, &Tuserfm::guardCode);
    // Focus changes on the code edit, and clicks on the grid, go through eventFilter.
    dbEdit1_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    connect(grid_, &DbGrid::keyPress, this, [this](QKeyEvent* e, bool* handled) {
        static const int moves[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        // Blocks only the keys that move the current row; other keys reach the grid.
        if (std::find(std::begin(moves), std::end(moves), e->key()) != std::end(moves) && pendingChangeBlocksMove())
            *handled = true;
    });
    // Starts read-only; FormShow switches to editing on a new row.
    setEditing(false);
    TabInReadingOrder(this);
}

Tuserfm::~Tuserfm()
{
    if (userfm == this)
        userfm = nullptr;
}

void Tuserfm::closeEvent(QCloseEvent* e)
{
    // The query closes after the base close handling.
    MdiForm::closeEvent(e);
    dbhouse->quserk.close();
}

bool Tuserfm::eventFilter(QObject* o, QEvent* e)
{
    // Re-applies the admin lock whenever the code edit gains or loses focus.
    if (o == dbEdit1_ && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
        guardCode();
    const bool click = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease
        || e->type() == QEvent::MouseButtonDblClick;
    // Returning true swallows the click before the grid sees it; an untouched pending row is
    // cancelled here first, so the click then moves normally.
    if (o == grid_->viewport() && click)
        return pendingChangeBlocksMove();
    return MdiForm::eventFilter(o, e);
}

bool Tuserfm::pendingChangeBlocksMove()
{
    Query& q = dbhouse->quserk;
    // Browse and the other states have no pending row to guard.
    if (q.state() != Query::Insert && q.state() != Query::Edit)
        return false;
    // Moving would store the row without the save's checks and password.
    if (typed_)
        return true;
    // Only an untouched row gets here, so nothing typed is lost.
    q.cancel();
    started_ = false;  // the untouched new row is dropped, not saved later
    return false;
}

void Tuserfm::FormShow()
{
    // Places the sub-window at the shared child position.
    if (subWindow())
        subWindow()->move(ChildFormLeft, ChildFormTop);
    // Also resets typed_.
    reopenUsers();
    FillBranchNames(comboBox2_);
    setEditing(true);
    // The window opens on a new, empty row; started_ lets 保存 take it without a 新增 first.
    dbhouse->quserk.append();
    showNewRowChoices();
    typed_ = false;
    started_ = true;
}

void Tuserfm::showRowChoices()
{
    // Leaves the boxes alone during Insert or Edit, so the choices made for a pending row stay
    // when the query signals.
    if (!rowAvailable() || dbhouse->quserk.state() != Query::Browse)
        return;
    Query& q = dbhouse->quserk;
    // Stored trimmed and upper-case, the form BitBtn2Click compares with kAdmin.
    SelectedUserCode = q.field(QStringLiteral("dm")).asString().trimmed().toUpper();
    selectText(comboBox1_, q.field(QStringLiteral("grant1")).asString());
    selectText(comboBox2_, q.field(QStringLiteral("ckmc")).asString());
}

void Tuserfm::showNewRowChoices()
{
    // A new operator's scope is chosen for it; its branch starts as the
    // setting's, as the window opens.
    SelectedUserCode.clear();
    comboBox1_->setCurrentIndex(-1);
    // When the setting's branch is not in the list, the box stays empty and the save refuses.
    selectText(comboBox2_, Global->str_ckmc);
}

void Tuserfm::setButton(const char* hiddenName, bool enabled)
{
    // A name that is in no pair changes nothing.
    for (const ButtonPair& p : kPairs) {
        if (qstrcmp(p.hidden, hiddenName) != 0)
            continue;
        findChild<QPushButton*>(QLatin1String(p.hidden))->setEnabled(enabled);
        findChild<QPushButton*>(QLatin1String(p.skinned))->setEnabled(enabled);
    }
}

void Tuserfm::setEditing(bool editing)
{
    editing_ = editing;
    // Editing enables only 取消 and 保存; browsing enables only 新增, 修改 and 删除.
    setButton("BitBtn5", !editing);
    setButton("BitBtn2", !editing);
    setButton("BitBtn3", !editing);
    setButton("BitBtn6", editing);
    setButton("BitBtn1", editing);
    dbEdit1_->setReadOnly(!editing);
    dbEdit2_->setReadOnly(!editing);
    // The id edit is locked outside editing too, so that nothing is typed
    // into a row that no save will check.
    dbEdit3_->setReadOnly(!editing);
    grid_->setGridReadOnly(!editing);
    // Runs last, so the admin lock survives the unlocking of the code edit above.
    guardCode();
}

void Tuserfm::guardCode()
{
    // Example: with editing_ true, "admin" makes the edit read-only and "u01" leaves it writable;
    // outside editing any non-empty code is read-only.
    const QString code = dbEdit1_->text();
    if (!code.isEmpty())
        dbEdit1_->setReadOnly(!editing_ || isAdminCode(code));
    else if (editing_)
        dbEdit1_->setReadOnly(false);
}

void Tuserfm::reopenUsers()
{
    Query& q = dbhouse->quserk;
    // Closing and reopening reloads the list from the table; typed_ starts again from false for
    // the fresh list.
    q.close();
    q.open();
    typed_ = false;
}

bool Tuserfm::rowAvailable() const
{
    const Query& q = dbhouse->quserk;
    // False for a closed query or one with no rows, which every per-row action checks first.
    return q.active() && !q.isEmpty();
}

void Tuserfm::DBGrid1CellClick()
{
    if (!rowAvailable())
        return;
    Query& q = dbhouse->quserk;
    // Does the same as showRowChoices, but in any query state, and also locks the code edit when
    // the clicked row is admin.
    SelectedUserCode = q.field(QStringLiteral("dm")).asString().trimmed().toUpper();
    if (SelectedUserCode == kAdmin)
        dbEdit1_->setReadOnly(true);
    selectText(comboBox1_, q.field(QStringLiteral("grant1")).asString());
    selectText(comboBox2_, q.field(QStringLiteral("ckmc")).asString());
}

void Tuserfm::spSkinButton1Click()
{
    // The buttons switch before the pending row is replaced.
    setEditing(true);
    Query& q = dbhouse->quserk;
    // A change that was not saved is dropped, not stored past the checks.
    q.cancel();
    // The cancel comes first, so an append never follows a pending row still open.
    q.append();
    showNewRowChoices();
    typed_ = false;
    started_ = true;
    // The code edit stays writable as well; the focus only starts at the name.
    dbEdit2_->setFocus();
}

void Tuserfm::BitBtn2Click()
{
    // Refuses when either the shown code or the last selected code is admin.
    if ((!dbEdit1_->text().isEmpty() && isAdminCode(dbEdit1_->text())) || SelectedUserCode == kAdmin) {
        dbEdit1_->setReadOnly(true);
        Msg::info(QStringLiteral("超级用户不能修改！"));
        return;
    }
    // Unlike setEditing, this leaves 修改 and 删除 as they were and also enables 新增, and it does not
    // change the query's state; BitBtn1Click takes "adding" from that state.
    editing_ = true;
    started_ = true;
    setButton("BitBtn5", true);
    setButton("BitBtn6", true);
    setButton("BitBtn1", true);
    dbEdit1_->setReadOnly(false);
    dbEdit2_->setReadOnly(false);
    dbEdit3_->setReadOnly(false);
    grid_->setGridReadOnly(false);
    // Puts the admin lock back if the shown code is admin.
    guardCode();
}

void Tuserfm::BitBtn3Click()
{
    Query& q = dbhouse->quserk;
    // With a single operator the message shows and nothing is deleted; started_ keeps its value.
    if (OperatorCount() == 1) {
        Msg::info(QStringLiteral("系统至少要有一条用户登录记录!"));
    } else if (!q.active() || (q.isEmpty() && q.state() != Query::Insert)) {
        Msg::info(QStringLiteral("没有数据记录可删除了!"));
        return;
    } else if (Msg::confirmDestructive(QStringLiteral("您确定要删除该记录吗？!"), QStringLiteral("提示"))) {
        if (q.state() == Query::Insert) {
            q.cancel();  // a row being added is only discarded
        } else {
            q.cancel();  // the row as stored goes, not what was typed into it
            // Read after the cancel, so the code is the stored one even if a new code was typed.
            const QString code = q.field(QStringLiteral("dm")).asString();
            if (isAdminCode(code)) {
                Msg::info(QStringLiteral("超级用户，不能删除!"));
                return;
            }
            const int row = q.row();
            DeleteOperator(code);
            reopenUsers();
            if (!q.isEmpty())
                q.setRow(qMin(row, q.recordCount() - 1));  // the row after it, as a grid delete leaves it
        }
        started_ = false;  // a save now would change some other row
    }
}

void Tuserfm::BitBtn6Click()
{
    // Locks before the cancel, then setEditing(false) applies the full browsing state.
    dbEdit1_->setReadOnly(true);
    dbEdit2_->setReadOnly(true);
    grid_->setGridReadOnly(true);
    dbhouse->quserk.cancel();
    typed_ = false;
    started_ = false;
    setEditing(false);
    // After the cancel, an empty code or name edit, as with no row shown, is left writable.
    if (dbEdit1_->text().isEmpty())
        dbEdit1_->setReadOnly(false);
    if (dbEdit2_->text().isEmpty())
        dbEdit2_->setReadOnly(false);
}

void Tuserfm::BitBtn1Click()
{
    // Only a row that 新增 or 修改 opened is saved: after a cancelled or
    // refused change the edits show some stored row (admin, say), which a
    // save would give a new password.
    if (!started_)
        return;
    auto refuse = [](const char* text) { Msg::info(QString::fromUtf8(text)); };
    auto refuseAt = [&](QWidget* w, const char* text) {
        refuse(text);
        w->setFocus();
    };
    // The checks run in this order, and the first failure refuses the save; the later ones also
    // put the focus on the field at fault.
    if (comboBox1_->currentText().isEmpty())
        return refuse("数据管理范围不能为空!");
    if (comboBox2_->currentText().isEmpty())
        return refuse("分店名称不能为空!");
    const QString code = dbEdit1_->text().trimmed();
    if (code.isEmpty())
        return refuseAt(dbEdit1_, "请输入用户代号!");
    if (dbEdit2_->text().isEmpty())
        return refuseAt(dbEdit2_, "请输入用户姓名!");
    const QString id = dbEdit3_->text();
    if (id.isEmpty())
        return refuseAt(dbEdit3_, "请输入用户ID号!");
    // Example: "12" and "1234" are refused and "012" passes; size() counts characters.
    if (id.size() != 3)
        return refuseAt(dbEdit3_, "输入用户ID号长度应为3位!");

    Query& q = dbhouse->quserk;
    // Only a new row is checked for a duplicate id.
    const bool adding = q.state() == Query::Insert;
    if (adding && OperatorIdTaken(id)) {
        Msg::show(QStringLiteral("用户ID不能重复！"));
        return;
    }

    TDialogfm dialog(this);
    dialog.Label2()->setText(QStringLiteral("用户代号：") + code);
    // The dialog shows the operator's code and asks for the new password.
    const bool confirmed = Msg::exec(dialog) == mrOk;
    // Cancelled: the operator keeps its password; a new operator is not
    // stored without one.
    if (!confirmed && adding)
        return;
    OperatorSave o;
    if (confirmed) {
        // Also kept in the global NewUserPassword.
        NewUserPassword = dialog.Edit1()->text();
        // The login refuses an empty password: the operator would be locked out.
        if (NewUserPassword.isEmpty()) {
            Msg::info(QStringLiteral("密码不能为空!"));
            return;
        }
        // The busy box lasts until the hash is made, at the end of this block.
        const LongWork busy(QStringLiteral("正在保存密码，请稍候..."));
        o.passwordHash = Password::hash(NewUserPassword);
    }

    // The row as the edits left it (修改 without typing: as shown), with
    // the choices; for a changed code the rights go along.
    o.dm = code;
    // Name and id come from the query's current fields; code, scope and branch come from the
    // window's controls.
    o.loginuser = q.field(QStringLiteral("loginuser")).value();
    o.userid = q.field(QStringLiteral("userid")).value();
    o.grant1 = comboBox1_->currentText();
    o.ckmc = comboBox2_->currentText();
    // The values are read first, then the pending row is dropped, so that only SaveOperator writes
    // the row.
    q.cancel();
    try {
        // An empty old code means a new operator; otherwise storedCode_ locates the stored row,
        // even when the code was changed.
        SaveOperator(o, adding ? QString() : storedCode_);
    } catch (const DbError&) {
        // Every DbError is shown as a duplicate; with started_ cleared, 保存 does nothing more until
        // 新增 or 修改.
        Msg::info(QStringLiteral("用户重复，请重新输入!"));
        started_ = false;
        return;
    }
    started_ = false;
    dbEdit1_->setReadOnly(true);
    dbEdit2_->setReadOnly(true);
    grid_->setGridReadOnly(true);
    // Reloads the list before switching back to browsing.
    reopenUsers();
    setEditing(false);
}

void Tuserfm::N1Click()
{
    // The code as the edit shows it, untrimmed, is the one checked and changed.
    const QString code = dbEdit1_->text();
    // A wrong old password is told while the dialog stays open with what was typed.
    // Checking and making a password's hash takes the time that keeps it
    // from being guessed, seconds on a slow computer: a box says so and
    // the input is held meanwhile, so that nothing typed then runs after.
    auto matches = [&code](const QString& oldPassword) {
        const LongWork busy(QStringLiteral("正在核对原密码，请稍候..."));
        // An unknown code counts as a wrong password.
        const std::optional<Operator> o = FindOperator(code);
        return o && Password::verify(o->pd, oldPassword);
    };
    // The dialog calls matches itself each time the old password is to be checked.
    Tmmlr1_fm dialog(this, matches);
    if (Msg::exec(dialog) != mrOk)
        return;  // only a confirmed dialog changes the password
    bool changed = false;
    {
        const LongWork busy(QStringLiteral("正在更改密码，请稍候..."));
        // Passes the globals OldPasswordInput and NewPasswordInput; a false result is reported as
        // a wrong old password.
        changed = ChangePassword(code, OldPasswordInput, NewPasswordInput);
    }
    if (!changed) {
        Msg::info(QStringLiteral("原密码输入不对！"));
        return;
    }
    Msg::info(QStringLiteral("密码成功更改！"));
}

void Tuserfm::updateShownUser(void (*change)(const QString& code, const QString& value), const QString& value)
{
    // The current row's code goes in untrimmed; the list reloads afterwards to show the change.
    change(dbhouse->quserk.field(QStringLiteral("dm")).asString(), value);
    reopenUsers();
}

void Tuserfm::spSkinButton8Click()
{
    if (!rowAvailable())
        return;
    TFormfwts dialog(this);
    // The dialog opens on the stored scope; only a Yes result writes the new one.
    selectText(dialog.ComboBox1(), dbhouse->quserk.field(QStringLiteral("grant1")).asString());
    if (Msg::exec(dialog) == mrYes)
        updateShownUser(SetOperatorScope, dialog.ComboBox1()->currentText());
}

void Tuserfm::spSkinButton9Click()
{
    if (!rowAvailable())
        return;
    TFormfdts dialog(this);
    // This button is clicked first, then the stored branch is selected in the box as that click
    // left it.
    dialog.findChild<QPushButton*>(QStringLiteral("ini"))->click();
    selectText(dialog.ComboBox1(), dbhouse->quserk.field(QStringLiteral("ckmc")).asString());
    if (Msg::exec(dialog) == mrYes)
        updateShownUser(SetOperatorBranch, dialog.ComboBox1()->currentText());
}

void Tuserfm::spSkinButton11Click()
{
    if (!rowAvailable())
        return;
    Query& q = dbhouse->quserk;
    TFormxgxm dialog(this);
    // The code edit is read-only in the dialog; only the name edited in Edit2 is written back.
    dialog.Edit1()->setText(q.field(QStringLiteral("dm")).asString());
    dialog.Edit2()->setText(q.field(QStringLiteral("loginuser")).asString());
    if (Msg::exec(dialog) == mrYes)
        updateShownUser(RenameOperator, dialog.Edit2()->text());
}
