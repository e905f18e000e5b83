/*
 * Lets an administrator pick an operator code and grant or revoke that operator's menu rights,
 * using three lists: main functions (funk, opened from fcd), sub-functions (subfunk) and the
 * operator's current rights (yhgrant, from yhqxb). Choosing a code reloads yhgrant for it and
 * shows the operator's name. Focusing or clicking a list turns its label red and enables either
 * the grant pair (SB1, sb2) or the revoke pair (SB3, SB4). SB1 then acts on whichever list was
 * marked last, and double-clicks reach the same grant and revoke paths through the event filter.
 * closeEvent closes the three datasets and sets the tooltip colour back to white.
 */
#include "shell/yhsqglfm.h"
#include "core/dbhouse.h"
#include "core/sharedglobals.h"
#include "shell/data/operators.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

// Global instance pointer. The destructor clears it only while it still points at this window, so
// it never clears a pointer that was set to another instance.
Tyhsqglfm* yhsqglfm = nullptr;

namespace {
// Changes the application-wide tooltip palette, so every tooltip in the program takes this colour
// until it is changed again.
void setHintColour(const QColor& c)
{
    QPalette p = QToolTip::palette();
    p.setColor(QPalette::ToolTipBase, c);
    QToolTip::setPalette(p);
}
} // namespace

Tyhsqglfm::Tyhsqglfm(QWidget* parent) : MdiForm(parent)
{
    setObjectName(QStringLiteral("yhsqglfm"));
    setWindowTitle(QStringLiteral("用户授权管理"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    resize(760, 480);
    // The hints on the three lists show on this colour while the window is open; closeEvent sets
    // it back to white.
    setHintColour(QColor(221, 26, 99));

    auto* v = new QVBoxLayout(this);
    auto* title = named(new QLabel(QStringLiteral("用户授权管理"), this), "Label6");
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    v->addWidget(title);

    auto* who = new QHBoxLayout;
    who->addWidget(named(new QLabel(QStringLiteral("代号"), this), "Label4"));
    comboBox1_ = new QComboBox(this);
    comboBox1_->setObjectName(QStringLiteral("ComboBox1"));
    comboBox1_->setMinimumWidth(140);
    who->addWidget(comboBox1_);
    who->addWidget(named(new QLabel(QStringLiteral("姓名"), this), "Label3"));
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    who->addWidget(edit1_);
    who->addStretch(1);
    v->addLayout(who);

    auto* lists = new QGridLayout;
    label1_ = named(new QLabel(QStringLiteral("主要功能"), this), "Label1");
    label5_ = named(new QLabel(QStringLiteral("相关子功能"), this), "Label5");
    label2_ = named(new QLabel(QStringLiteral("当前使用功能"), this), "Label2");
    look1_ = new DbListBox(this);
    look1_->setObjectName(QStringLiteral("Look1"));
    look1_->setToolTip(QStringLiteral("双击此框一项，此功能所有子项被选中"));
    look3_ = new DbListBox(this);
    look3_->setObjectName(QStringLiteral("look3"));
    look3_->setToolTip(QStringLiteral("双击此框一项，该功能即被选择"));
    look2_ = new DbListBox(this);
    look2_->setObjectName(QStringLiteral("Look2"));
    look2_->setToolTip(QStringLiteral("双击此框一项，该功能既被撤消"));
    lists->addWidget(label1_, 0, 0);
    lists->addWidget(label5_, 0, 1);
    lists->addWidget(label2_, 0, 3);
    lists->addWidget(look1_, 1, 0);
    lists->addWidget(look3_, 1, 1);
    lists->addWidget(look2_, 1, 3);
    auto* commands = new QVBoxLayout;
    sb1_ = named(new QPushButton(QStringLiteral("&S  授 权 "), this), "SB1");
    sb2_ = named(new QPushButton(QStringLiteral("&A 全部授权"), this), "sb2");
    sb3_ = named(new QPushButton(QStringLiteral(" 撤 消   &Q"), this), "SB3");
    sb4_ = named(new QPushButton(QStringLiteral("全部撤消 &N"), this), "SB4");
    commands->addStretch(1);
    // All four command buttons start disabled. Only the Enter handlers enable them, once a list
    // has been focused.
    for (QPushButton* b : {sb1_, sb2_, sb3_, sb4_}) {
        b->setEnabled(false);
        commands->addWidget(b);
    }
    commands->addStretch(1);
    lists->addLayout(commands, 1, 2);
    v->addLayout(lists, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(named(new QLabel(QStringLiteral("注：权限设置好后，请重新登录系统！"), this), "Label7"));
    bottom->addStretch(1);
    auto* close = named(new QPushButton(QStringLiteral("关闭[&C]"), this), "BitBtn1");
    bottom->addWidget(close);
    v->addLayout(bottom);

    // The lists are bound to the data sources of funk, subfunk and yhgrant; the grant paths read
    // the current rows of funk and subfunk through chosenRight.
    look1_->setDataSource(&dbhouse->funk_s, QStringLiteral("ownerename"), QStringLiteral("ownercname"));
    look3_->setDataSource(&dbhouse->subfunk_s, QStringLiteral("funcename"), QStringLiteral("funccname"));
    look2_->setDataSource(&dbhouse->yhgrant_s, QStringLiteral("funcename"), QStringLiteral("funccname"));
    // The filter goes on both the list and its viewport because focus events reach the list, while
    // mouse presses and double-clicks reach the viewport.
    for (DbListBox* l : {look1_, look3_, look2_}) {
        l->installEventFilter(this);
        l->viewport()->installEventFilter(this);
    }
    // The combo gets the filter only for its FocusOut, which runs ComboBox1Exit.
    comboBox1_->installEventFilter(this);
    connect(comboBox1_, &QComboBox::currentTextChanged, this, &Tyhsqglfm::ComboBox1Change);
    connect(sb1_, &QPushButton::clicked, this, &Tyhsqglfm::SB1Click);
    connect(sb2_, &QPushButton::clicked, this, &Tyhsqglfm::sb2Click);
    connect(sb3_, &QPushButton::clicked, this, &Tyhsqglfm::SB3Click);
    connect(sb4_, &QPushButton::clicked, this, &Tyhsqglfm::SB4Click);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

Tyhsqglfm::~Tyhsqglfm()
{
    if (yhsqglfm == this)
        yhsqglfm = nullptr;
}

void Tyhsqglfm::closeEvent(QCloseEvent* e)
{
    MdiForm::closeEvent(e);
    // Closing the three datasets releases them. FormShow reopens funk and subfunk, and yhgrant is
    // reopened only once a code is chosen.
    dbhouse->funk.close();
    dbhouse->subfunk.close();
    dbhouse->yhgrant.close();
    setHintColour(Qt::white);
}

bool Tyhsqglfm::eventFilter(QObject* o, QEvent* e)
{
    // The three lists: focus (or a click, which focuses) marks the list and
    // sets the buttons; a double-click grants or revokes.
    struct ListHandlers {
        DbListBox* list;
        void (Tyhsqglfm::*enter)();
        void (Tyhsqglfm::*dblClick)();
    };
    // Ties each list to its Enter and double-click handlers, so one loop serves all three.
    const ListHandlers lists[] = {
        {look1_, &Tyhsqglfm::Look1Enter, &Tyhsqglfm::Look1DblClick},
        {look3_, &Tyhsqglfm::look3Enter, &Tyhsqglfm::look3DblClick},
        {look2_, &Tyhsqglfm::Look2Enter, &Tyhsqglfm::Look2DblClick},
    };
    for (const ListHandlers& h : lists) {
        if (o == h.list && e->type() == QEvent::FocusIn)
            (this->*h.enter)();
        // A press on an unfocused list focuses it and runs Enter here. Enter only marks the label
        // and sets the buttons, so a second run from the FocusIn that setFocus raises leaves the
        // same state.
        if (o == h.list->viewport() && e->type() == QEvent::MouseButtonPress && !h.list->hasFocus()) {
            h.list->setFocus(Qt::MouseFocusReason);
            (this->*h.enter)();
        }
        // Returning true consumes the double-click, so the list itself does not also act on it.
        if (o == h.list->viewport() && e->type() == QEvent::MouseButtonDblClick) {
            (this->*h.dblClick)();
            return true;
        }
    }
    // Leaving the combo reloads the rights for whatever code it shows.
    if (o == comboBox1_ && e->type() == QEvent::FocusOut)
        ComboBox1Exit();
    return MdiForm::eventFilter(o, e);
}

void Tyhsqglfm::FormShow()
{
    // Puts the sub-window at the shared child-window origin.
    if (subWindow())
        subWindow()->move(ChildFormLeft, ChildFormTop);
    comboBox1_->setFocus();

    // The first operator's code is stored without surrounding blanks.
    TrimFirstOperatorCode();

    // funk is reloaded with every main function; subfunk opens with the query it already has.
    dbhouse->funk.reopen(QStringLiteral("select * from fcd "));
    dbhouse->subfunk.open();

    // Signals are blocked while the codes are added, so filling the combo does not run
    // ComboBox1Change. Index -1 leaves no code chosen, so Look1Enter and look3Enter, which both
    // need a code, keep the grant buttons off.
    const QSignalBlocker block(comboBox1_);
    comboBox1_->addItems(OperatorCodes());
    comboBox1_->setCurrentIndex(-1);
}

// The combo's text exactly as shown, untrimmed. sb2Click and refuseAdmin trim it, and the other
// paths do not.
QString Tyhsqglfm::chosenCode() const { return comboBox1_->currentText(); }

// Binds the code to the named parameter. Each caller passes its own parameter name, which must
// match the placeholder in its SQL.
void Tyhsqglfm::reopenRights(const QString& sql, const QString& param, const QString& code)
{
    dbhouse->yhgrant.reopen(sql, {{param, code}});
}

void Tyhsqglfm::ComboBox1Change()
{
    const QString code = chosenCode();
    // With an empty code nothing reloads, and the previous rights list and name stay on screen.
    if (code.isEmpty())
        return;
    reopenRights(QStringLiteral("select * from yhqxb where loginuser= :tj "), QStringLiteral("tj"), code);
    // The chosen operator's own row (the code as a whole, not as a prefix).
    const std::optional<Operator> chosen = FindOperator(code);
    // If no operator matches the code, the name box is cleared.
    edit1_->setText(chosen ? chosen->loginuser : QString());
}

void Tyhsqglfm::ComboBox1Exit()
{
    const QString code = chosenCode();
    if (!code.isEmpty())
        reopenRights(QStringLiteral("select * from yhqxb where loginuser= :dde"), QStringLiteral("dde"), code);
}

// Exactly one of the three labels is red. marked_ decides which list SB1 grants from.
void Tyhsqglfm::markList(QLabel* label)
{
    for (QLabel* l : {label1_, label5_, label2_})
        l->setStyleSheet(l == label ? QStringLiteral("color: #ff0000;") : QStringLiteral("color: #000000;"));
    marked_ = label;
}

// The grant and revoke pairs are always opposite: enabling one pair disables the other.
void Tyhsqglfm::setGrantButtons(bool grant)
{
    sb1_->setEnabled(grant);
    sb2_->setEnabled(grant);
    sb3_->setEnabled(!grant);
    sb4_->setEnabled(!grant);
}

void Tyhsqglfm::Look1Enter()
{
    // yhgrant is active only after a code has been chosen, so this also stays off before the first
    // choice.
    if (dbhouse->yhgrant.active() && !chosenCode().isEmpty())
        setGrantButtons(true);
    markList(label1_);
}

void Tyhsqglfm::look3Enter()
{
    if (!chosenCode().isEmpty())
        setGrantButtons(true);
    markList(label5_);
}

void Tyhsqglfm::Look2Enter()
{
    // funk is active once FormShow has run, so revoking is enabled even with no code chosen; SB3
    // and SB4 then refuse with a message.
    if (dbhouse->funk.active())
        setGrantButtons(false);
    markList(label2_);
}

bool Tyhsqglfm::refuseWithoutCode()
{
    if (!chosenCode().isEmpty())
        return false;
    Msg::show(QStringLiteral("代号不能为空！"));
    return true;
}

bool Tyhsqglfm::refuseAdmin()
{
    // admin keeps its rights whatever the letter case or blanks.
    if (chosenCode().trimmed().toUpper() != QLatin1String("ADMIN"))
        return false;
    Msg::show(QStringLiteral("超级用户不能修改!"));
    return true;
}

// Checks the code first, so a missing code is always reported with a message. A missing row, or a
// disabled SB1 (for example after Look2Enter), gives an error only for a double-click; the button
// fails silently.
bool Tyhsqglfm::canGrant(bool fromDoubleClick, bool needsSubRow)
{
    if (refuseWithoutCode())
        return false;
    const Query& funk = dbhouse->funk;
    const Query& subfunk = dbhouse->subfunk;
    // A sub-function row is required only for a single sub-function grant. An empty main-function
    // list blocks both kinds of grant.
    const bool noRow = !funk.active() || funk.isEmpty() || (needsSubRow && (!subfunk.active() || subfunk.isEmpty()));
    if (noRow || !sb1_->isEnabled()) {
        if (fromDoubleClick)
            Msg::error(QStringLiteral("没有选择权限等级，操作无效!"), QStringLiteral("提示"));
        return false;
    }
    return true;
}

Right Tyhsqglfm::chosenRight(Source s) const
{
    // Returns the key as a string and the caption as the raw field value.
    if (s == Source::Main)
        return {dbhouse->funk.field(QStringLiteral("ownerename")).asString(), dbhouse->funk.field(QStringLiteral("ownercname")).value()};
    return {dbhouse->subfunk.field(QStringLiteral("funcename")).asString(), dbhouse->subfunk.field(QStringLiteral("funccname")).value()};
}

void Tyhsqglfm::grantMainWithSubs()
{
    Query& subfunk = dbhouse->subfunk;
    subfunk.first();
    // The main function comes first, then every sub-function row from first to end: with 3
    // sub-function rows, 4 rights are granted. The loop leaves subfunk positioned past its last
    // row.
    std::vector<Right> rights{chosenRight(Source::Main)};
    for (subfunk.first(); !subfunk.eof(); subfunk.next())
        rights.push_back(chosenRight(Source::Sub));
    GrantRights(chosenCode(), rights);  // the menu and all of its functions, or nothing
    // Reloads yhgrant so the current-rights list shows the new grants.
    reopenRights(QStringLiteral("select * from yhqxb where loginuser=:iddifjd"), QStringLiteral("iddifjd"), chosenCode());
}

void Tyhsqglfm::grantOneSub()
{
    // A single sub-function is always granted together with its main function, as two rights.
    GrantRights(chosenCode(), {chosenRight(Source::Main), chosenRight(Source::Sub)});
    reopenRights(QStringLiteral("select * from yhqxb where loginuser=:iddifjd"), QStringLiteral("iddifjd"), chosenCode());
}

void Tyhsqglfm::SB1Click()
{
    // When the rights list was marked last, neither branch matches and SB1 does nothing.
    if (marked_ == label1_) {
        if (canGrant(false, false))
            grantMainWithSubs();
    } else if (marked_ == label5_) {
        if (canGrant(false, true))
            grantOneSub();
    }
}

void Tyhsqglfm::Look1DblClick()
{
    if (canGrant(true, false))
        grantMainWithSubs();
}

void Tyhsqglfm::look3DblClick()
{
    if (canGrant(true, true))
        grantOneSub();
}

// Grants the whole catalogue without going through canGrant, so no list row or enabled SB1 is
// needed, only a code.
void Tyhsqglfm::sb2Click()
{
    if (refuseWithoutCode())
        return;
    const QString code = chosenCode().trimmed();
    GrantWholeCatalogue(code);
    reopenRights(QStringLiteral("select * from yhqxb where loginuser=:iddifjd"), QStringLiteral("iddifjd"), code);
}

void Tyhsqglfm::SB3Click()
{
    if (refuseWithoutCode() || refuseAdmin())
        return;
    // Revokes the current yhgrant row, using that row's own loginuser and funcename rather than
    // the combo's code.
    Query& g = dbhouse->yhgrant;
    if (!g.active() || g.isEmpty())
        return;
    const int row = g.row();
    RevokeRight(g.field(QStringLiteral("loginuser")).asString(), g.field(QStringLiteral("funcename")).asString());
    // Reopens yhgrant with its current query, then keeps the cursor near the removed row. Counting
    // rows from 0, removing row 4 of 5 leaves 4 rows, and qMin(4, 3) puts the cursor on the new
    // last row.
    g.close();
    g.open();
    if (!g.isEmpty())
        g.setRow(qMin(row, g.recordCount() - 1));
}

// A double-click on the rights list revokes exactly as SB3 does, with the same code and admin
// checks.
void Tyhsqglfm::Look2DblClick() { SB3Click(); }

void Tyhsqglfm::SB4Click()
{
    if (refuseWithoutCode() || refuseAdmin())
        return;
    RevokeAllRights(chosenCode());
    // The success message shows before the rights list reloads.
    Msg::show(QStringLiteral("用户权限删除成功！"));
    dbhouse->yhgrant.close();
    dbhouse->yhgrant.open();
}
