/*
 * Maps each shipped template file name to what its print reads: the report datasets, the buffer
 * tables behind them and the columns the print writes. Seven TemplateKind constants in an
 * anonymous namespace hold that data. templateNames lists the file names and kindOf picks a
 * constant for a name. Because kindOf returns references to these static constants, callers can
 * compare kinds by address, as the render test does to pick out the document forms.
 */
#include "templatekinds.h"

namespace {

// Splits on each single space, so a list must hold no leading, trailing or doubled spaces, or an
// empty column name would land in the result and never match.
QStringList cols(const char* list) { return QString::fromLatin1(list).split(QLatin1Char(' ')); }

// The header and line columns that the document prints fill (stock-in,
// stock-out, purchase and their returns; entry windows and batch prints).
const TemplateKind documents{
    {QStringLiteral("qkhdb_s"), QStringLiteral("tb_khb"),
     cols("ddbh khbh khmc khdz lxr lxdh ywy ddsl ddje drq czy bzsm htbh zdjh jedx gsmc gsdh gsdz")},
    {QStringLiteral("qdddb_s"), QStringLiteral("tb_mxb"),
     cols("ddbh khbh khmc khdz khpyzjh lxr lxdh ywy spbh spmc xhgg sppyzjh dw ddsl dj ddje czy drq bzsm jhdj zdjh "
          "ixh scrq qx qxdw yxrq ph pzwh")}};

// A transfer fills no counterparty, price or amount; the line remark holds
// the manufacturer.
const TemplateKind transfer{
    {QStringLiteral("qkhdb_s"), QStringLiteral("tb_khb"), cols("ddbh ddsl drq czy zdjh gsmc gsdh gsdz drckmc dcckmc")},
    {QStringLiteral("qdddb_s"), QStringLiteral("tb_mxb"),
     cols("spbh spmc xhgg dw ph pzwh ddsl czy drq bzsm zdjh ixh scrq yxrq")}};

// Write-off forms read the same datasets and tables as documents, but the header fills no
// counterparty columns and the lines carry the batch and date columns.
const TemplateKind writeOff{
    {QStringLiteral("qkhdb_s"), QStringLiteral("tb_khb"), cols("ddbh ddsl ddje drq czy bzsm zdjh jedx gsmc gsdh gsdz")},
    {QStringLiteral("qdddb_s"), QStringLiteral("tb_mxb"),
     cols("ddbh spbh spmc xhgg sppyzjh dw ddsl dj ddje czy bzsm jhdj zdjh qxdw ph pzwh drq ixh scrq yxrq qx")}};

// Per-counterparty statements: one header per counterparty, lines without
// a line number.
const TemplateKind counterpartyStatement{
    {QStringLiteral("qkhdbd_s"), QStringLiteral("tb_khb"),
     cols("ddbh khbh khmc khdz lxr lxdh ywy ddsl ddje drq czy bzsm htbh jedx gsmc gsdh gsdz")},
    {QStringLiteral("qddddb_s"), QStringLiteral("tb_mxb"),
     cols("ddbh khbh khmc khdz khpyzjh lxr lxdh ywy spbh spmc xhgg sppyzjh dw ddsl dj ddje czy drq bzsm jhdj zdjh "
          "scrq qx qxdw")}};

// Period statements: the statement's own lines, with payments and balances.
const TemplateKind periodStatement{
    {QStringLiteral("qkhdzdb_s"), QStringLiteral("tb_khb"),
     cols("khbh khmc lxr lxdh ddsl ddje drq czy bzsm zdjh gsmc gsdh gsdz")},
    {QStringLiteral("qdddzdb_s"), QStringLiteral("tb_mxb"),
     cols("strdrq ddbh khbh khmc spmc xhgg dw ddsl dj ddje drq bzsm zdjh ixh yfkje qkje ye")}};

// Vouchers and loan slips read a master dataset only; the value-initialised detail leaves its
// dataset empty, which the tests take to mean the template has no detail band.
const TemplateKind voucher{
    {QStringLiteral("qkdst2_s"), QStringLiteral("x_hkdyb"), cols("drq dwmc skfs je jedx zy czy cn djh gsmc gsdz gsdh")}, {}};

const TemplateKind loanSlip{{QStringLiteral("qjzd_s"), QStringLiteral("x_jzddy"), cols("dwmc jbr jkr drq jedx djh gsmc gsdz gsdh")}, {}};

} // namespace

// All 45 names sit in one space-separated string. The template tests compare this list as a set,
// both with the generator's names and with the .rmf files in report/, so its order does not matter
// but a duplicate or a missing name fails them.
QStringList templateNames()
{
    return cols("bs db jzd sdgcg sdgcg1 sdgcg1w sdgcg2 sdgcg2w sdgcgw sdgck sdgck1 sdgck1t sdgck1w sdgck1w_dj "
                "sdgck1wdj sdgck1wt sdgck2 sdgck2t sdgck2w sdgck2w_dj sdgck2w_dz sdgck2w_dzf sdgck2wdj sdgck2wt "
                "sdgckt sdgckw sdgckw_dj sdgckwdj sdgckwt sdgdz sdgdzr sdgrk sdgrk1 sdgrk1t sdgrk1w sdgrk1wt sdgrk2 "
                "sdgrk2t sdgrk2w sdgrk2wt sdgrkt sdgrkw sdgrkwt stpt stptf");
}

// The checks run in order, exact names first and then prefixes. For example, "sdgck2w_dz" and
// "sdgck2w_dzf" both match the prefix check, while "sdgck2w_dj" does not and falls through to
// documents. Any name not matched, unknown ones included, gets the documents kind.
const TemplateKind& kindOf(const QString& name)
{
    if (name == QLatin1String("db"))
        return transfer;
    if (name == QLatin1String("bs"))
        return writeOff;
    if (name == QLatin1String("sdgdz") || name == QLatin1String("sdgdzr"))
        return counterpartyStatement;
    if (name.startsWith(QLatin1String("sdgck2w_dz")))
        return periodStatement;
    if (name.startsWith(QLatin1String("stpt")))
        return voucher;
    if (name == QLatin1String("jzd"))
        return loanSlip;
    return documents;
}
