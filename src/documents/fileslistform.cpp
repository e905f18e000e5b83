/*
 * Builds the attached-files page of a document list, refreshes it with the list's current row, and
 * closes a shared dbhouse dataset when the window closes.
 */
#include "documents/fileslistform.h"
#include "core/dbhouse.h"

#include <QCloseEvent>

void TFilesListForm::addFilesPage(const AttachmentKind& kind)
{
    // The lambda asks for currentKey() each time it is called, so the page reads the row current
    // at that moment.
    files_ = new AttachmentPage(PageControl1, kind, [this] { return currentKey(); });
    // These members stay null until addFilesPage runs.
    spSkinButton10 = files_->spSkinButton10;
    spSkinButton11 = files_->spSkinButton11;
    spSkinButton12 = files_->spSkinButton12;
    spSkinButton13 = files_->spSkinButton13;
    DBGrid1 = files_->DBGrid1;
}

void TFilesListForm::showLines()
{
    TListForm::showLines();
    // Runs after the base lines so both use the same current key.
    files_->showFiles(currentKey());
}

void TFilesListForm::closeEvent(QCloseEvent* e)
{
    TListForm::closeEvent(e);
    dbhouse->qddwjcx.close();
}
