#pragma once
#include "platform/report/reporttemplate.h"

#include <QStringList>
#include <vector>

// The report templates shipped in report/: the forms of every document,
// statement, voucher and loan slip. They are generated from one description
// per document family, so that the paper sizes and the column variants of a
// family stay alike; the generated files are committed beside the sources.
struct ShippedTemplate {
    QString name;  // file name without ".rmf"
    ReportTemplate form;
};

std::vector<ShippedTemplate> shippedTemplates();

// Writes every shipped template into the folder as <name>.rmf and returns
// the files written.
QStringList writeShippedTemplates(const QString& dir);
