#pragma once
#include "platform/report/reporttemplate.h"

#include <QHash>
#include <QStringList>
#include <optional>
#include <functional>
#include <vector>

class Query;

// A column of a report dataset as the designer offers it.
struct ReportColumn {
    QString name;     // lower case, as templates write it
    QString caption;  // what it means, for the user (may be empty)
};

// The report datasets a template may read, by their fixed names, with the
// meaning of their columns. The data module fills the program's catalog at
// start-up; the designer lists its datasets and columns, the preview reads
// the datasets through it.
struct ReportCatalog {
    std::function<Query*(const QString& name)> dataset;  // nullptr when unknown
    std::function<QStringList()> datasetNames;           // every dataset offered
    std::function<QString(const QString& dataset)> datasetCaption;
    std::function<QString(const QString& dataset, const QString& column)> columnCaption;
    // The datasets the program's prints of a template fill, by the
    // template's file name without suffix ("sdgrk2w"); empty for a name no
    // print loads.
    std::function<QStringList(const QString& templateName)> printedFrom;

    // The columns of a dataset: those of the open dataset, or read by opening
    // it and closing it again. Empty when it is unknown or cannot be opened.
    std::vector<ReportColumn> columns(const QString& dataset) const;
    QStringList names() const { return datasetNames ? datasetNames() : QStringList(); }
    QString captionOf(const QString& dataset) const;
    QString captionOf(const QString& dataset, const QString& column) const;

    // The datasets a form prints from: those its prints fill (by the file
    // name of `templatePath`), else the template's master and detail, else
    // (a template of neither) every dataset offered. Lower case.
    QStringList formDatasets(const ReportTemplate& t, const QString& templatePath) const;

    // What a template names that its form's data do not have, one message
    // each ("数据集 qkhdb_s 没有字段 nosuch", "数据集 nosuch 不存在", or a
    // dataset another form prints from): a template with any fails every
    // print, or would print another form's data. Datasets whose columns
    // cannot be read are taken as they are; texts that do not parse are left
    // to the template's own check.
    QStringList unknownNames(const ReportTemplate& t, const QString& templatePath = QString()) const;

    // The same, each where it is named: an element of a section, or the
    // section itself (its dataset or group column: element -1). `cache`
    // keeps the datasets' columns from one check to the next (the designer
    // checks after every change); none when a dataset is unknown.
    struct NameFault {
        ReportSectionKind section;
        int element;
        QString message;
    };
    using ColumnCache = QHash<QString, std::optional<QStringList>>;
    std::vector<NameFault> nameFaults(const ReportTemplate& t, const QString& templatePath = QString(),
                                      ColumnCache* cache = nullptr) const;
};

// The message naming a dataset that another form prints from; `own` are
// the datasets of this form.
QString foreignDatasetMessage(const QString& dataset, const QStringList& own);

ReportCatalog& reportCatalog();
void setReportCatalog(ReportCatalog c);
