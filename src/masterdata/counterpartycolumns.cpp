/*
 * Builds the grid columns of the customer and supplier windows and pickers from three sources: the
 * master kind's code and name fields, the caller's address field and titles, and fixed column
 * names for the rest.
 */
#include "masterdata/counterpartycolumns.h"

namespace {
// The title is read as UTF-8, so the callers' Chinese literals keep their text; the field name is
// used as given.
GridColumn column(const QString& field, const char* title, int width)
{
    GridColumn c;
    c.fieldName = field;
    c.title = QString::fromUtf8(title);
    c.width = width;
    return c;
}
} // namespace

std::vector<GridColumn> CounterpartyWindowColumns(const MasterKind& kind, const char* codeTitle, const char* addressField,
                                                  const char* bankTitle)
{
    return {column(kind.codeField, codeTitle, 90),
            column(kind.nameField, "名称", 180),
            column(QLatin1String(addressField), "地址", 200),
            column(QStringLiteral("lxr"), "联系人", 80),
            column(QStringLiteral("lxdh"), "联系方式", 110),
            column(QStringLiteral("czhm"), "传真号", 100),
            column(QStringLiteral("khyh"), bankTitle, 120),
            column(QStringLiteral("gszh"), "公司帐号", 130),
            column(QStringLiteral("gssh"), "税号", 130),
            column(QStringLiteral("bzsm"), "备注说明", 150),
            column(QStringLiteral("pyzjh"), "拼音助记符", 90)};
}

// A narrower list than the window's: it has no fax, bank, account or tax columns, and the note
// comes after the initials.
std::vector<GridColumn> CounterpartyPickerColumns(const MasterKind& kind, const char* codeTitle, const char* addressField)
{
    return {column(kind.codeField, codeTitle, 90),
            column(kind.nameField, "名称", 170),
            column(QLatin1String(addressField), "地址", 180),
            column(QStringLiteral("lxr"), "联系人", 70),
            column(QStringLiteral("lxdh"), "联系方式", 110),
            column(QStringLiteral("pyzjh"), "拼音助记符", 80),
            column(QStringLiteral("bzsm"), "备注说明", 120)};
}
