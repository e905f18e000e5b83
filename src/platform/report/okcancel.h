/*
 * Builds the right-aligned OK and Cancel row for a dialog. The buttons are parented to the dialog,
 * but the returned layout has no parent, so the caller must add it to the dialog's layout.
 */
#pragma once
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

// The 确定/取消 row of the report dialogs: OK runs accept(), Cancel reject().
inline QHBoxLayout* okCancelRow(QDialog* d, QPushButton*& ok, QPushButton*& cancel)
{
    ok = new QPushButton(QStringLiteral("确定"), d);
    ok->setObjectName(QStringLiteral("btnOk"));
    // OK is the default button, so Enter in the dialog accepts it.
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("取消"), d);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}
