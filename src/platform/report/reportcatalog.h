#pragma once
#include <QStringList>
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

    // The columns of a dataset: those of the open dataset, or read by opening
    // it and closing it again. Empty when it is unknown or cannot be opened.
    std::vector<ReportColumn> columns(const QString& dataset) const;
    QStringList names() const { return datasetNames ? datasetNames() : QStringList(); }
    QString captionOf(const QString& dataset) const;
    QString captionOf(const QString& dataset, const QString& column) const;
};

ReportCatalog& reportCatalog();
void setReportCatalog(ReportCatalog c);
